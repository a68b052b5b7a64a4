#pragma once
// The clock form's exchange with the mobile clocking app through the
// company's exchange folder on the server (data/ExchangeServer.h):
//
// "Upload" sends the payroll list "PayrollC.txt" (program folder) and the
// open payroll's workers list "<payroll>_KVWorkers.txt" (employee number,
// name, work group). The app reads these files in its own layout, fields
// separated by commas without quotes: a comma inside a name becomes a blank
// and the clerk is told whose.
//
// "Mobile App Download" claims "<payroll>_KVAttendance.txt" on the server
// (net/ServerClaim.h), downloads it into the payroll folder, checks it whole
// and then appends its clockings ("C" records) to the punches and its
// attendance notes ("A" records) to the notifications in one transaction:
// the new Atten.txt is written under a temporary name beside it before the
// commit and moved into its place after it, so that a take that fails or is
// killed before the commit leaves the punches and the notes as they were.
// The claimed file is deleted from the server only after the commit, and a
// claimed file that an earlier run left is taken first. A bad line refuses
// the file, naming it and the line, and nothing is written.
//
// "Atten.txt" (payroll folder) keeps the notifications: date, employee
// number, name, attendance, notes, each field quoted, with an apostrophe
// before a text that begins with "=", "+", "-" or "@".

#include "attendance/ClockRegister.h"
#include "attendance/PunchFiles.h"
#include "platform/net/Ftp.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace kv::store {
class Table;
}

namespace kv::attendance {

inline const QString kPayrollListFile = QStringLiteral("PayrollC.txt");
inline const QString kNotificationsFile = QStringLiteral("Atten.txt");
QString workersListName(const QString &payroll);
QString appAttendanceName(const QString &payroll);

struct Notification {
    QDate date;
    int number = 0;  // Nr: the employee number
    QString name, attendance, notes;
};

struct AppAttendance {
    std::vector<PunchRow> punches;            // "C" records
    std::vector<Notification> notifications;  // "A" records
};
// The app's attendance file; throws PunchFileError naming the file and line.
AppAttendance readAppAttendance(const QString &path);

// Atten.txt: the lines to write, and the notifications read back (an
// absent file gives none); throws PunchFileError for a line that is not one.
QStringList notificationLines(const std::vector<Notification> &notifications);
std::vector<Notification> readNotifications(const QString &path);

// A field of a file the app reads: a comma becomes a blank.
QString appField(const QString &text);

// The payroll list after the open payroll's upload, or nothing when the
// file stays as it is: the lines that name none of `folders` go, and the
// payroll is added at the end when it is not in the list.
std::optional<QStringList> updatedPayrollList(const QStringList &lines, const QStringList &folders,
                                              const QString &payroll);

// The second clock number made from a mobile number: the country's
// prefix (+27 South Africa, +264 Namibia, +268 Eswatini, after the company's
// tax tables "R.S.A.", "Namibia", "Swaziland") before the national number
// without its leading 0; a number given with "+" stays as it is; no number
// gives none.
QString mobileClockNumber(const QString &mobile, const QString &taxTables);
// Every pay sheet's second clock number (Alfanommer) made from its
// employee's mobile number (`employees`: AANSTEL, field Cell), in one
// transaction; a pay sheet whose employee has no mobile number keeps its
// own. Returns how many kept theirs.
int autocreateMobileClockNumbers(ClockTables &t, store::Table &employees, const QString &taxTables);

struct UploadResult {
    QStringList renamed;  // "12 Smith, Anna": employees whose name lost a comma
};
// Writes the two lists and sends them to `folder`.
UploadResult uploadWorkerLists(ClockTables &t, net::FtpClient &ftp, const net::RemoteFolder &folder,
                               const QString &programFolder, const QString &payrollFolder, const QString &payroll);

struct AppDownloadResult {
    bool found = false;  // the server held a file (or an earlier claim)
    int punches = 0;
    int notifications = 0;
    // Why Atten.txt could not take the new notes after the commit (they
    // are in `notifications` all the same); empty when it did.
    QString notesFault;
};
// Claims, downloads and takes the app's attendance file; `notifications`
// receives the new ones after the commit. Throws PunchFileError for a
// refused file and KovaldiError for a failed transfer; either way nothing
// is written and the server file stays.
AppDownloadResult downloadAppAttendance(ClockTables &t, std::vector<Notification> &notifications, net::FtpClient &ftp,
                                        const net::RemoteFolder &folder, const QString &payrollFolder,
                                        const QString &payroll);

// The largest attendance file the download accepts.
constexpr qint64 kMaxAppAttendanceBytes = qint64(8) << 20;

}  // namespace kv::attendance
