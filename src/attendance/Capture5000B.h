#pragma once
// The second clock form's punches from and to files, without dialogs: the
// backup data files an earlier flash-drive download left on the hard disk,
// read whole before one row is written, and the clock history written as a
// CSV file that a spreadsheet opens without taking a name for a formula.

#include "attendance/ClockRegister.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>

#include <vector>

namespace kv::attendance {

struct BackupPunch {
    QDate date;
    QTime time;
    QString clock;
    QString status;
};

// The status of a backup line's digit: 0 "IN", 1 "OUT", 2 "BO5", 3 "BI6",
// 4 "OI7", 5 "OO8"; any other character as it stands.
QString backupStatus(QChar digit);

// A backup file read to its end, or to the first line without a clock
// number, which ends the punches (`stopLine`, 0 when none did).
struct BackupFile {
    std::vector<BackupPunch> punches;
    int stopLine = 0;
};
// Columns 1-5 the clock number (leading blanks dropped), 7-10, 12-13 and
// 15-16 year, month and day, 18-19, 21-22 and 24-25 hour, minute and
// second, 29 the status digit (none on a shorter line). A line whose
// numbers are no digits or make no date and time throws a ConversionError
// naming the file and the line.
BackupFile readBackupFile(const QString &path);
// The clerk's closing message of an import: the punches taken, and where
// and why the reading stopped before the end.
QString backupMessage(const QString &path, const BackupFile &file);

// The coin clock's RECORDS.DAT: per line the clock number (as it stands,
// blanks included), a comma, day/month/year with a two-digit year (99 is
// 2099), a comma and the time of day ("7:45:00", "07:45"; an empty time
// gives a punch without one). No status. A line without its commas and
// slashes, or whose numbers make no date or time, throws a ConversionError
// naming the file and the line.
std::vector<BackupPunch> readRecordsFile(const QString &path);

// Appends the punches to the punch table in one transaction; returns how many.
int appendPunches(ClockTables &t, const std::vector<BackupPunch> &punches);

// A field of the clock history: between double quotes (those inside
// doubled), an apostrophe before a leading "=", "+", "-" or "@".
QString historyField(const QString &text);
// "Clock Data History", the heading, then Datum, Tyd, Magneetnr, Naam and
// Status of each punch in the cursor's order (under its filter).
QStringList clockHistoryLines(store::Table &punches);
// Writes "Klok_geskiedenis.csv" (Windows-1252, CR LF) into the folder and
// returns its path. Throws InOutError when it cannot be written.
QString writeClockHistory(store::Table &punches, const QString &folder);

}  // namespace kv::attendance
