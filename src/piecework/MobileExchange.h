#pragma once
// The piecework form's exchange with the mobile app through the company's
// exchange folder on the server (data/ExchangeServer.h):
//
// "Upload Data" writes the open payroll's unposted bundles (as the bundle
// list shows them) as "<payroll>_Worklist.txt" (number, workgroup, costing
// account, activity, date) and their worker rows as "<payroll>_WorkerList.txt"
// (bundle, worker, name, quantity), adds the payroll to "PW_Payrolls.txt" of
// the program folder, and sends the three files.
//
// "Download Data" claims "<payroll>_PieceWork.txt" on the server
// (net/ServerClaim.h), downloads it into the payroll folder and writes each
// line's quantity (fields: any, bundle, worker, any, quantity) into the
// worker rows of that number in the unposted bundles of that number, all in
// one transaction; the claimed file is deleted from the server only after
// the commit. The file is checked whole first: a line that is not five
// fields with whole bundle and worker numbers and a quantity refuses the
// file, naming the line, and nothing is written. Lines of fewer than five
// characters are passed over.
//
// Quantities are written and read with "." as the decimal separator on
// every computer, so that a comma only ever separates fields.

#include "platform/net/Ftp.h"
#include "platform/rtl/Errors.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace kv::data {
class TFormdata;
}

namespace kv::piecework {

// The server files of a payroll.
QString workListName(const QString &payroll);
QString workerListName(const QString &payroll);
QString pieceworkFileName(const QString &payroll);
inline const QString kPayrollListFile = QStringLiteral("PW_Payrolls.txt");

// The payroll list with `payroll` added at the end unless it is there
// already (compared exactly).
QStringList withPayroll(QStringList payrolls, const QString &payroll);

struct ExchangeLists {
    QStringList work;
    QStringList workers;
};
// The lines of the unposted bundles the bundle list shows; leaves the list
// on its last bundle.
ExchangeLists exchangeLists(data::TFormdata &fd);

// A quantity as the lists write it: up to 15 significant digits, ".".
QString pointNumber(double value);

struct QuantityLine {
    int line = 0;  // from 1
    int bundle = 0;
    int worker = 0;
    double quantity = 0;
};

// Raised for a piecework file that is refused, with the message to show.
class ExchangeFileError : public KovaldiError {
public:
    using KovaldiError::KovaldiError;
};

// The quantity lines of the downloaded file at `path`; throws
// ExchangeFileError naming the file and, for a bad line, its number.
std::vector<QuantityLine> readQuantityLines(const QString &path);

// Writes the quantities into the unposted bundles' worker rows in one
// transaction; returns how many rows were set.
int applyQuantities(data::TFormdata &fd, const std::vector<QuantityLine> &lines);

// The largest piecework file the download accepts.
constexpr qint64 kMaxPieceworkFileBytes = qint64(4) << 20;

// Writes the three files into the program and payroll folders and sends
// them to `folder`.
void uploadExchange(data::TFormdata &fd, net::FtpClient &ftp, const net::RemoteFolder &folder,
                    const QString &programFolder, const QString &payrollFolder, const QString &payroll);

// Claims, downloads and applies the payroll's piecework file; returns the
// rows set, -1 when the server holds no file for the payroll. Throws
// ExchangeFileError for a refused file (the claimed file then stays on the
// server) and KovaldiError for a failed transfer.
int downloadExchange(data::TFormdata &fd, net::FtpClient &ftp, const net::RemoteFolder &folder,
                     const QString &payrollFolder, const QString &payroll);

}  // namespace kv::piecework
