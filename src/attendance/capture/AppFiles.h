#pragma once
// The files of the exchange with the mobile clocking app, read and written
// without touching a table (the exchange itself: ClockExchange.h):
//
// The payroll list "PayrollC.txt" (program folder) and a payroll's workers
// list "<payroll>_KVWorkers.txt" (employee number, name, work group) are
// read by the app in its own layout, fields separated by commas without
// quotes: a comma inside a field becomes a blank.
//
// The app's attendance file "<payroll>_KVAttendance.txt" holds clockings
// ("C" records) and attendance notes ("A" records). A bad line refuses the
// file, naming it and the line.
//
// "Atten.txt" (payroll folder) keeps the notifications: date, employee
// number, name, attendance, notes, each field quoted, with an apostrophe
// before a text that begins with "=", "+", "-" or "@".

#include "attendance/capture/PunchFiles.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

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

}  // namespace kv::attendance
