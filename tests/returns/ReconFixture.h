#pragma once
// Rows of the reconciliation's tables put into a payroll folder directly.

#include "platform/store/Database.h"
#include "platform/store/Table.h"
#include "support/TableRows.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QVariant>

#include <initializer_list>
#include <utility>

namespace kv::returns::test {

using FieldValues = std::initializer_list<std::pair<const char *, QVariant>>;

inline void emptyTableOf(const QString &folder, const char *name)
{
    store::Table table;
    table.SetDatabaseName(folder);
    table.SetTableName(QString::fromLatin1(name));
    table.Open();
    table.EmptyTable();
}

inline void putValues(const QString &folder, const char *table, FieldValues values)
{
    QVariantMap row;
    for (const auto &[field, value] : values)
        row.insert(QString::fromLatin1(field), value);
    kv::test::putRow(folder, QString::fromLatin1(table), row);
}

// Sets fields of the first row of a one-row table (appended when empty).
inline void putFirstRow(const QString &folder, const char *name, FieldValues values)
{
    store::Table table;
    table.SetDatabaseName(folder);
    table.SetTableName(QString::fromLatin1(name));
    table.Open();
    table.First();
    if (table.IsEmpty())
        table.Append();
    else
        table.Edit();
    for (const auto &[field, value] : values)
        table.FieldByName(QString::fromLatin1(field)).SetValue(value);
    table.Post();
}

// Gives the payroll in `folder` the mark "Duplicate Payroll" puts on its
// copy for a return (data/payrolls/PayrollDuplicate.h), or takes it away:
// the certificate run works only in a marked payroll.
inline void markReturnCopy(const QString &folder, bool copy = true)
{
    store::Database &db = *store::Session::instance().database(folder);
    db.exec(
        QStringLiteral("CREATE TABLE IF NOT EXISTS ReturnCopy (Payroll TEXT, Source TEXT, Suffix TEXT, Made TEXT)"));
    db.exec(QStringLiteral("DELETE FROM ReturnCopy"));
    if (copy)
        db.exec(QStringLiteral("INSERT INTO ReturnCopy (Payroll, Source, Suffix) VALUES (?, 'TOETS', '_IRP5FEB')"),
                {QFileInfo(folder).fileName()});
}

inline QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
}

// The pay periods 1 to `count`, a calendar month each from March 2025.
inline void putMonthlyPeriods(const QString &folder, int count)
{
    for (int number = 1; number <= count; ++number) {
        const QDate begin = QDate(2025, 3, 1).addMonths(number - 1);
        putValues(folder, "PERIODES",
                  {{"Periodenr", number}, {"Begindatum", begin}, {"Einddatum", begin.addMonths(1).addDays(-1)}});
    }
}

}  // namespace kv::returns::test
