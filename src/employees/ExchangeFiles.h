#pragma once
// What the exchange files of the employee file share (the tax-number and
// tax-certificate files, the service records, the general equity list and
// the black list): comma-separated lines in Windows-1252 ended by CR LF
// (read with LF too), a field holding a comma or a double quote in double
// quotes, dates as yyyy/mm/dd whatever the computer's short date, so that
// another computer reads them back.
//
// An import checks every line before it changes anything; a line it
// cannot take stops it with ImportRefused, which names the file and the
// line, and nothing is imported.

#include "platform/rtl/Errors.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "platform/store/Database.h"
#include "platform/store/Table.h"

namespace kv::employees {

class ImportRefused : public KovaldiError {
public:
    ImportRefused(const QString &path, int line, const QString &why);
    int line() const { return m_line; }

private:
    int m_line;
};

// "yyyy/mm/dd"; "" for no date (the zero date 1899/12/30 of older tables too).
QString exchangeDate(const QDate &date);
// yyyy/mm/dd (also with '-' or '.'), else the computer's short date.
bool readExchangeDate(const QString &text, QDate &date);

// The text of a field in a file: a date as exchangeDate, a boolean as
// "True" or "False", a number in plain digits, "" for an empty field.
QString exchangeText(const store::Field &field);

// The value a field takes from a file's text ("" empties it). Throws
// ImportRefused naming the line and the field when the text is no value
// of the field: not a date, not a number, a whole number beyond the field,
// a text longer than the field holds.
QVariant exchangeValue(const store::Field &field, const QString &text, const QString &path, int line);

// The lines of a file (CR LF or LF), each split into its fields.
struct FileLine {
    int number;  // from 1
    QString text;
    QStringList fields;
};
// Throws InOutError when the file cannot be read and ImportRefused for a
// line whose quoted field is not closed. Empty lines are left out.
QList<FileLine> readExchangeFile(const QString &path);

// A file of that name in the folder of the table (the payroll's folder).
QString fileBeside(const store::Table &table, const QString &name);

// Runs `work` in one transaction of the table's database; when it fails, a
// pending edit of `table` is cancelled and nothing it wrote is kept.
template <typename Work>
void inOneTransaction(store::Table &table, Work work)
{
    store::Transaction transaction(table.database());
    try {
        work();
    } catch (...) {
        if (table.State() != store::DataSetState::Browse)
            table.Cancel();
        throw;
    }
    transaction.commit();
}

}  // namespace kv::employees
