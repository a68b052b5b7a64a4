#pragma once
// Appending posted rows: a payment-history row (`Trsaksie`) or a debt-ledger
// line (`SKULD2`) of PostingRows.h with the fields every row of one action
// shares. The rows are appended past the component's cursor (the history
// keeps many rows a period, and a cursor's row list would grow with every
// one); finish() makes an open component fetch its rows again. A reference
// longer than the table's field keeps its first characters, as the field
// holds them. Each row sets its own link fields (account and employee).

#include "payrun/PostingRows.h"
#include "platform/store/TableWriter.h"

#include <QDate>
#include <QHash>
#include <QString>

#include <vector>

namespace kv::store {
class Table;
}  // namespace kv::store

namespace kv::payrun {

// Each employee's age (`Ouderdom1`) by number, read once through a cursor
// of its own on the table of `staffComponent` instead of following the
// personnel record of every pay sheet.
QHash<int, double> employeeAges(const store::Table &staffComponent);

// What every row of one action carries.
struct RowStamp {
    int period = 0;
    QDate date;
    QString user;
    QString reference;
};

class HistoryWriter {
public:
    explicit HistoryWriter(store::Table &history);
    void write(const RowStamp &stamp, int employee, const HistoryRow &row);
    void finish() { m_w.finish(); }

private:
    store::TableWriter m_w;
    std::vector<int> m_f;
};

class LedgerWriter {
public:
    explicit LedgerWriter(store::Table &ledger);
    void write(const RowStamp &stamp, int employee, const LedgerLine &line);
    void finish() { m_w.finish(); }

private:
    store::TableWriter m_w;
    std::vector<int> m_f;
};

}  // namespace kv::payrun
