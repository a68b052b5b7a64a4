#pragma once
// Posting the monthly ETI: for the chosen employees and calendar months one
// payment-history row of account 24 (code "4118") for the difference
// between the ETI booked by the pay runs (`ETI`) and the ETI worked out by
// the month's rule (`ETI_m`), the months settled in the work tables, the
// month summary rebuilt and the month's ETI total recorded as the payroll's
// EMP201 row of the program-wide `EMP_Detail`.
//
// Everything is one transaction over the payroll's database and the
// attached program-folder database: a failure leaves the history, the
// work tables and `EMP_Detail` as they were. The differences file
// "ETI_Verskille.<n>" is written whole before the commit (and removed
// again when the commit fails); the counter [ETI] `FileNr` of ETIini.ini
// moves on only after the commit.

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace kv::data {
class TFormdata;
}

namespace kv::returns::eti {

struct PostingChoice {
    int fromMonth = 0, toMonth = 0;
    int fromEmployee = 0, toEmployee = 0;
    bool correction = false;  // "Correction on ETI"
};

struct PostingContext {
    QString payrollFolder;  // holds ETIini.ini and the differences file
    QString payrollName;    // EMP_Detail `Payroll`
    QString user;           // `Bygewerk`
    QDate today;
    QDateTime stamp;
    // Tests: called inside the transaction after the history rows.
    std::function<void()> afterHistoryRows;
};

struct PostingResult {
    int fileNumber = 0;
    QString filePath;
    int rowsPosted = 0;
    int monthsRecorded = 0;
};

// [ETI] FileNr of ETIini.ini: "1" when missing; nothing when it is no
// whole number of at least 1.
std::optional<int> readFileNumber(const QString &iniPath);
QString etiIniPath(const QString &payrollFolder);

// The differences file's lines for the choice (without posting anything).
QStringList differenceLines(data::TFormdata &module, const PostingChoice &choice, const QDate &today);

// The chosen months (1 to 12) in which no pay period ends.
QList<int> monthsWithoutPeriods(data::TFormdata &module, const PostingChoice &choice);

// Posts the choice; refuses, before anything changes, a FileNr that is no
// whole number and a chosen month without pay periods.
PostingResult postEtiDifferences(data::TFormdata &module, const PostingChoice &choice, const PostingContext &context);

}  // namespace kv::returns::eti
