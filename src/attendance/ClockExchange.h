#pragma once
// The clock form's exchange with the mobile clocking app through the
// company's exchange folder on the server (data/ExchangeServer.h); the
// files exchanged are read and written in capture/AppFiles.h:
//
// "Upload" sends the payroll list "PayrollC.txt" (program folder) and the
// open payroll's workers list "<payroll>_KVWorkers.txt" (employee number,
// name, work group). A comma inside a name becomes a blank and the clerk is
// told whose.
//
// "Mobile App Download" claims "<payroll>_KVAttendance.txt" on the server
// (net/ServerClaim.h), downloads it into the payroll folder, checks it whole
// and then appends its clockings ("C" records) to the punches and its
// attendance notes ("A" records) to the notifications in one transaction,
// which holds the write lock from its start: the notes are added to those
// Atten.txt holds on disk at that moment (another copy may have added some
// since this one read the file), and the new Atten.txt is written under a
// temporary name beside it before the commit and moved into its place after
// it, so that a take that fails or is killed before the commit leaves the
// punches and the notes as they were. The same transaction records the
// file's SHA-256 in the payroll's `AppTakes`: a claimed file that was
// stored already (a take killed, or a server gone, between its commit and
// the delete) stores nothing again, and its take only deletes it. The
// claimed file is deleted from the server only after the commit, and a
// claimed file that an earlier run left is taken first. A bad line refuses
// the file, naming it and the line, and nothing is written.

#include "attendance/ClockRegister.h"
#include "attendance/capture/AppFiles.h"
#include "platform/net/Ftp.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace kv::store {
class Table;
}

namespace kv::attendance {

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
    bool found = false;        // the server held a file (or an earlier claim)
    bool takenBefore = false;  // its punches and notes were stored by an earlier take
    int punches = 0;
    int notifications = 0;
    // Atten.txt's list with the new notes, when the take brought some.
    std::optional<std::vector<Notification>> notificationList;
    // Why Atten.txt could not take the new notes after the commit (they
    // are in `notificationList` all the same); empty when it did.
    QString notesFault;
    // Why the claimed file could not be deleted from the server after the
    // commit; the next take deletes it without storing it again. Empty
    // when it was deleted.
    QString releaseFault;
};
// Claims, downloads and takes the app's attendance file. Throws
// PunchFileError for a refused file (or an Atten.txt that cannot be read)
// and KovaldiError for a failed transfer or a refused commit; either way
// nothing is written and the server file stays.
AppDownloadResult downloadAppAttendance(ClockTables &t, net::FtpClient &ftp, const net::RemoteFolder &folder,
                                        const QString &payrollFolder, const QString &payroll);

// The largest attendance file the download accepts.
constexpr qint64 kMaxAppAttendanceBytes = qint64(8) << 20;

}  // namespace kv::attendance
