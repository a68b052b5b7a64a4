#pragma once
// Finds the field names that the source gives a cursor as literals
// (FieldByName, FindField, operator[], Locate, the order, detail and master
// field lists, filter texts, the field helpers of the units, report cells and
// report fields) and checks each against the layout of the table its cursor
// reads. A misspelt name otherwise fails only when its line runs.
//
// The cursor is told from the source where it can be: a data-module
// component reached through a TFormdata (`fd.Table16->`, `*m.Tablemagt`), a
// local bound to one (`Table &company = *fd.Tablemagt`), a table pointed at
// a table by name (`t.SetTableName(QStringLiteral("AANSTEL"))`,
// `OwnTable sheets(folder, QStringLiteral("BSTAAT"))`), a function that
// returns one, a parameter whose every call in the unit passes one, a lambda
// given to a call on one. Where it cannot, the name must be a field of some
// layout, of an in-memory dataset the source defines, or a column name an
// SQL text gives. The scan reads the text, not the program: it is a net
// that catches what it can tell, never a proof.

#include "platform/store/Layout.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace kv::test {

struct FieldNameRegistry {
    // Data-module component name -> its table name.
    QHash<QString, QString> componentTables;
    // The layout the component reads (its own, else its table's).
    std::function<const store::TableLayout *(const QString &component, const QString &table)> componentLayout;
    // The registered layout of a table (any letter case); null when none.
    std::function<const store::TableLayout *(const QString &table)> tableLayout;
    // Every field name of every registered layout, case-folded.
    QSet<QString> allFields;
};

struct FieldUse {
    QString file;
    int line = 0;
    QString field;
    QString component;   // the data-module component read, if known
    QStringList tables;  // the tables the cursor may read; empty: unknown
};

class FieldNameScan {
public:
    explicit FieldNameScan(FieldNameRegistry registry);
    ~FieldNameScan();

    // Every file is added before the check: a constant, a helper or an
    // in-memory field defined in one file is known in the others.
    void addFile(const QString &name, const QString &text);
    // The literal field names found, with the cursor each is given to.
    QList<FieldUse> uses() const;
    // "file:line: field "X" not in <table>", one per name that is not there.
    QStringList misses() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace kv::test
