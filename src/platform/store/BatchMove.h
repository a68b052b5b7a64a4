#pragma once
// Copies every row of a source dataset into a destination table without the
// destination's dataset events (the original's batch move).

#include "platform/store/DataSet.h"
#include "platform/store/Table.h"

namespace kv::store {

enum class BatchMode {
    Append,  // add the rows to what the destination holds
    Copy,    // empty the destination first
};

enum class BatchMapping {
    ByPosition,  // the n-th stored field of the source to the n-th of the destination
    ByName,      // fields of the same name (ignoring case); others stay NULL
};

// Returns the number of rows copied. Runs in one transaction on the
// destination's database; on error nothing of the copy remains.
int BatchMove(DataSet &source, Table &destination, BatchMode mode, BatchMapping mapping);

}  // namespace kv::store
