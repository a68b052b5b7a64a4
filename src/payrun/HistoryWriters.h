#pragma once
// Appending posted rows: a payment-history row (`Trsaksie`) or a debt-ledger
// line (`SKULD2`) of PostingRows.h with the fields every row of one action
// shares. A reference longer than the table's field keeps its first
// characters, as the field holds them.

#include "payrun/PostingRows.h"

#include <QDate>
#include <QHash>
#include <QString>

#include <vector>

namespace kv::store {
class Field;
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

private:
    store::Table &m_t;
    std::vector<store::Field *> m_f;
};

class LedgerWriter {
public:
    explicit LedgerWriter(store::Table &ledger);
    void write(const RowStamp &stamp, int employee, const LedgerLine &line);

private:
    store::Table &m_t;
    std::vector<store::Field *> m_f;
};

}  // namespace kv::payrun
