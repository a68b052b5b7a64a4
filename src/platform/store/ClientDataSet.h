#pragma once
// An in-memory dataset whose fields are defined at run time (the original's
// client dataset): the same cursor as a table, over a private in-memory
// database, so ordering, ranges, filters and events work alike.

#include "platform/store/Table.h"

namespace kv::store {

class ClientDataSet : public Table {
public:
    explicit ClientDataSet(const QString &name = QString());
    ~ClientDataSet() override;

    // Its rows are in a private table of a made-up name: messages name the
    // dataset itself.
    QString tableTitle() const override { return Name(); }

    TableLayout &FieldDefs() { return m_defs; }
    // Creates the in-memory table from FieldDefs and opens the dataset.
    void CreateDataSet();
    void EmptyDataSet();

private:
    TableLayout m_defs;
    std::shared_ptr<Database> m_memory;
};

}  // namespace kv::store
