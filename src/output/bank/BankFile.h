#pragma once
// A bank or wallet file as a writer builds it: its records, the problems
// its checks found, and its count and total; and the one way such a file
// reaches the disk. Nothing is written while a problem is listed; the file
// is written completely under a temporary name beside its place and then
// renamed over the old one, so a failure leaves the old file as it was.

#include "output/bank/PaySheets.h"
#include "output/bank/Problems.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace kv::bank {

enum class FileEncoding {
    Windows1252,  // each record followed by CR LF
    Utf8,         // each line followed by CR LF, no byte-order mark
};

struct BankFile {
    QString path;
    QStringList lines;
    FileEncoding encoding = FileEncoding::Windows1252;
    Problems problems;
    int count = 0;          // detail records (the writer's count)
    qint64 totalCents = 0;  // their total

    bool writable() const { return problems.empty(); }
    QByteArray bytes() const;
};

// How a file writes the net pay: rounded to whole cents first
// (data::RoundToCents), or as it stands (only its two decimals written).
enum class NetPay { RoundedToCents, AsItStands };

// The whole cents a file writes for a net pay.
qint64 netCents(double net, NetPay rule);

// Calls `write(sheet, cents)` for each included pay sheet in the order of
// the walk, after counting it and adding its net pay in cents to the
// file's total; a pay sheet without its employee is listed instead.
template <typename Write>
void forEachPayment(BankFile &file, FileChecks &checks, const PaySheetWalk &walk, NetPay rule, Write write)
{
    for (const BankPaySheet &sheet : walk.included) {
        if (!employeeFound(checks, sheet))
            continue;
        const qint64 cents = netCents(sheet.net, rule);
        ++file.count;
        file.totalCents += cents;
        write(sheet, cents);
    }
}

// The path of a typed file name: a bare or relative name lands in `folder`
// (the open payroll's folder), an absolute one is taken as it stands.
QString bankFilePath(const QString &folder, const QString &typedName);

// Writes the bytes to a temporary file beside `path` and renames it over
// `path`. Throws rtl::InOutError naming the file, with nothing changed at
// `path`, when the folder is missing or not writable, the file is
// read-only, or a write or the rename fails.
void replaceFileWith(const QString &path, const QByteArray &bytes);

// Writes a file whose problem list is empty; see replaceFileWith.
void writeBankFile(const BankFile &file);

// Tests make a write fail after the temporary file is complete and before
// it replaces the old one; an empty function ends that.
void setWriteFaultForTests(std::function<void(const QString &path)> fault);

}  // namespace kv::bank
