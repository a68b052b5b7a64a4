#pragma once
// The files that bring punches in, read without touching a table: the
// fingerprint clock's fixed-column log in its variants and its backups, the
// vendor exports (Horus H1, ZKTeco 800, the generic CSV, FA7000 in its two
// layouts), the clock reader's RECORDS.DAT and the mobile clock file.
//
// A file is read whole before anything is written: a line that cannot be
// read raises PunchFileError naming the file, the line's number and why, so
// that the import writes nothing. A stop rule (a log line without a clock
// number, a ZKTeco line of fewer than five characters) ends the punches
// taken; the result says at which line and why.

#include "platform/rtl/Errors.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>

#include <functional>
#include <optional>
#include <vector>

namespace kv::attendance {

struct PunchRow {
    QDate date;
    QTime time;
    QString clockNumber;  // Magneetnr
    QString name;         // Naam
    QString status;       // Status
    // Lat, Lon and Distance of a mobile punch; empty for every other punch.
    std::optional<double> latitude, longitude, distance;
};

class PunchFileError : public KovaldiError {
public:
    using KovaldiError::KovaldiError;
};

struct PunchFile {
    QString path;
    std::vector<PunchRow> punches;
    // The lines the backup copy receives, as read (the logs and the mobile file).
    QStringList backupLines;
    // The line at which a stop rule ended the punches taken (0: none did) and why.
    int stopLine = 0;
    QString stopReason;
};

// The fingerprint clock's log: "5000A : Download from flashdrive" and its
// variants 2, 3 and 4, "Load clockdata from harddisk" of a backup, and the
// second clock form's download, which reads the log as a backup is read
// (no control lines) and writes a backup copy.
enum class ClockLog { Download, Download2, Download3, Download4, Backup, SecondForm };
PunchFile readClockLog(const QString &path, ClockLog variant);
// Whether the variant advances the backup counter and writes a backup copy.
bool writesBackup(ClockLog variant);

// The generic CSV's date is read as year/month/day, the form the import
// format box shows (2023/01/01, or with dashes), and otherwise in the
// regional short date form.
enum class VendorFile { HorusH1, ZKTeco800, Csv, FA7000, FA7000Update };
PunchFile readVendorFile(const QString &path, VendorFile format);

// RECORDS.DAT: clock number, day/month/two-digit year (99 is 2099), time.
PunchFile readClockRecords(const QString &path);

// The mobile clock file: clock number, date and time in fixed places after
// the first comma, status, latitude and longitude in decimal degrees with
// "." on every computer; the distance from the reference point in degrees,
// rounded to three decimals. A position that cannot be read gives 0 for the
// position and the distance.
PunchFile readMobileClockFile(const QString &path, const QString &referenceLatitude, const QString &referenceLongitude);

// The plane distance in degrees between the two points, rounded to three decimals.
double mobileDistance(double latitude, double longitude, double referenceLatitude, double referenceLongitude);

// A time of day as the clocks write it: hours, minutes and optionally
// seconds, separated by ":" (7:58, 07:58:00).
bool TryClockTextToTime(const QString &text, QTime &time);

// For the readers of other files: reads every line through `read`; a line
// that `read` refuses with refuseLine(reason) ("is refused because ...")
// becomes a PunchFileError naming the file, the line and the reason.
void readPunchLines(const QString &path, const std::function<void(const QString &line, int number)> &read);
[[noreturn]] void refuseLine(const QString &reason);
// A date by the regional short date format, a time as TryClockTextToTime
// reads it; a text that is none refuses the line.
QDate punchShortDate(const QString &text);
QTime punchTime(const QString &text);

// The backup counter after one more download: 1 to 99, 100 becoming 1.
int nextBackupCounter(int counter);
// "202537_12.dat" for 7 March 2025 and counter 12; "Mobi_" before it for
// the mobile file's backups.
QString backupFileName(const QDate &today, int counter, const QString &prefix = QString());

// The clerk's message after an import: how many punches were taken from
// which file and, when a stop rule ended them, where and why.
QString importSummary(const PunchFile &file);

}  // namespace kv::attendance
