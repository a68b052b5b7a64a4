#pragma once
// Every table layout of a payroll folder and of the program folder, declared
// field by field. Table names are the original file names without extension;
// lookups ignore letter case.

#include "platform/store/Layout.h"

#include <QList>
#include <QString>

namespace kv::data {

using store::FieldType;
using store::TableLayout;
using store::seq;

// A cursor of the data module whose fields differ from its table's full
// layout (a subset, another order, or calculated fields of its own).
struct ComponentLayout {
    QString component;   // e.g. "Table29"
    TableLayout layout;  // named after the table, e.g. "BSTAAT"
};

struct LayoutSet {
    QList<TableLayout> tables;
    QList<ComponentLayout> components;
};

// Each group adds its tables and component layouts.
void addCompanyTables(LayoutSet &set);     // company, accounts, periods, users, lookups
void addEmployeeTables(LayoutSet &set);    // employee master and its details
void addPaySheetTables(LayoutSet &set);    // current and posted pay sheets
void addHistoryTables(LayoutSet &set);     // history, ledger and return tables
void addOtherTables(LayoutSet &set);       // attendance, piecework, contracts, the rest

const LayoutSet &allLayouts();
const TableLayout *findTableLayout(const QString &table);
// The characters a plain edit that fills a String field of a table may
// take: the field's declared size (32767, a line edit's own limit, when the
// table has no such String field).
int typedTextLimit(const QString &table, const QString &field);
// The component's own layout when it has one, else its table's.
const TableLayout *findComponentLayout(const QString &component, const QString &table);

}  // namespace kv::data
