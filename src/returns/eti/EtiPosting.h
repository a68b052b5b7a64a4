#pragma once
// Posting the monthly ETI: for the chosen employees and calendar months one
// payment-history row of account 24 (code "4118") for the difference
// between the ETI booked by the pay runs (`ETI`) and the ETI worked out by
// the month's rule (`ETI_m`, first rounded to whole cents, as the claim is
// made), the months settled in the work tables, the month summary rebuilt
// and the month's ETI total recorded as the payroll's EMP201 row of the
// program-wide `EMP_Detail`.
//
// Everything is one transaction over the payroll's database and the
// attached program-folder database: a failure leaves the history, the
// work tables and `EMP_Detail` as they were. The differences file
// "ETI_Verskille.<n>" stands or falls with its posting: it is written
// whole under a temporary name in the same folder before the commit and
// committed with the posting (store::StagedFiles), then moved into place; a
// failed posting removes it. Of a posting whose program was killed, the next
// posting (or the opening of the payroll) puts the file in place when the
// posting had committed, else removes it, so no number is used by a posting
// that did not stand and none of one that did is given again. The counter
// [ETI] `FileNr` of ETIini.ini moves on only after the file is in place. An existing differences file is never
// replaced: when the counter could not be moved after a posting, the next run takes the next free number.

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
    // Tests: called inside the transaction after the history rows, and
    // once the differences file is written, just before the commit.
    std::function<void()> afterHistoryRows, beforeCommit;
};

struct PostingResult {
    int fileNumber = 0;
    QString filePath;
    int rowsPosted = 0;
    int monthsRecorded = 0;
    // Set when the posting stands but its differences file could not be
    // moved into place (the reason), or FileNr could not be written.
    QString fileError, counterError;
};

// [ETI] FileNr of ETIini.ini: "1" when missing; nothing when it is no
// whole number of at least 1.
std::optional<int> readFileNumber(const QString &iniPath);
QString etiIniPath(const QString &payrollFolder);
// The first number from `number` on with no differences file, in place or
// on its way there.
int freeFileNumber(const QString &payrollFolder, int number);

// The differences file's lines for the choice (without posting anything).
QStringList differenceLines(data::TFormdata &module, const PostingChoice &choice, const QDate &today);

// The chosen months (1 to 12) in which no posted pay period ends.
QList<int> monthsWithoutPeriods(data::TFormdata &module, const PostingChoice &choice);

// Posts the choice; refuses, before anything changes, a FileNr that is no
// whole number and a chosen month without posted pay periods.
PostingResult postEtiDifferences(data::TFormdata &module, const PostingChoice &choice, const PostingContext &context);

// "Post ETI" of one month (1 to 12): for every pay sheet paid in the
// current period, the month's whole worked-out ETI (`ETI_m`, in whole
// cents) as one history row in the month's last posted pay period, in one
// transaction. No differences file, no settling, no summary, no EMP201 row.
// Refuses a month without posted pay periods; a month outside 1 to 12 posts
// nothing.
int postMonthEti(data::TFormdata &module, int month, const PostingContext &context);

}  // namespace kv::returns::eti
