/*
 * Turns the unposted bundles and their worker rows into comma-separated lists, and turns a
 * returned file of quantities back into edits of those rows. The upload walks the bundle table
 * once to build both lists, writes the local files and then sends them. The download claims the
 * server's file, parses it whole into memory, applies it in one transaction and only then releases
 * the claim. Both directions move the cursors of the shared bundle and worker-row tables and end
 * on the last bundle, so the caller's current bundle is not kept.
 */
#include "piecework/MobileExchange.h"

#include "data/Unitdata.h"
#include "platform/net/ServerClaim.h"
#include "platform/net/ServerNames.h"
#include "platform/rtl/DateText.h"
#include "platform/rtl/NumberParse.h"
#include "platform/rtl/TextFile.h"
#include "platform/store/Database.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Table.h"

#include <QDir>
#include <QFile>
#include <QHash>

namespace kv::piecework {

namespace {

using store::Table;

constexpr int kFields = 5;
// The shortest line that can pass the checks has 7 characters, such as ",1,2,,3". Anything under
// 5, such as four bare commas, is skipped without an error.
constexpr int kShortestLine = 5;

QString text(Table &t, const char *field)
{
    return t.FieldByName(QString::fromLatin1(field)).AsString();
}

// A null number becomes an empty field, so the reader of the list can tell it from a real 0.
QString numberText(Table &t, const char *field)
{
    const store::Field &f = t.FieldByName(QString::fromLatin1(field));
    return f.IsNull() ? QString() : QString::number(f.AsInteger());
}

QString workLine(Table &bundle)
{
    const store::Field &date = bundle.FieldByName(QStringLiteral("Date"));
    return QStringList{numberText(bundle, "No"), text(bundle, "Workgroup"), text(bundle, "CostingAccount"),
                       text(bundle, "Activity"), date.IsNull() ? QString() : rtl::DateToStr(date.AsDate())}
        .join(QLatin1Char(','));
}

QString workerLine(Table &row)
{
    const store::Field &qty = row.FieldByName(QStringLiteral("Qty"));
    return QStringList{numberText(row, "BundleNo"), numberText(row, "WorkerNo"), text(row, "Name"),
                       qty.IsNull() ? QString() : pointNumber(qty.AsFloat())}
        .join(QLatin1Char(','));
}

// Only the digits 0 to 9 get as far as the conversion, so "-3", "+3" and " 3" are refused here.
// TryStrToInt then decides whether the digits fit an int.
bool wholeNumber(const QString &field, int &value)
{
    if (field.isEmpty())
        return false;
    for (const QChar c : field)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return rtl::TryStrToInt(field, value);
}

// Returns an empty string for a good line. `out` is filled field by field, so after a fault it may
// be half set and must not be used. Fields 0 and 3 are not looked at.
QString lineFault(const QStringList &fields, QuantityLine &out)
{
    if (fields.size() < kFields)
        return QStringLiteral("it has %1 fields, not five").arg(fields.size());
    // Trailing commas are accepted, but a decimal comma is caught: "1,7,3,x,12,5" splits into six
    // fields and the sixth, "5", is not empty.
    for (qsizetype i = kFields; i < fields.size(); ++i)
        if (!fields[i].isEmpty())
            return QStringLiteral("it has more than five fields (a quantity is written with a \".\")");
    if (!wholeNumber(fields[1], out.bundle))
        return QStringLiteral("the bundle number \"%1\" is not a whole number").arg(fields[1]);
    if (!wholeNumber(fields[2], out.worker))
        return QStringLiteral("the worker number \"%1\" is not a whole number").arg(fields[2]);
    if (!rtl::TryPointStrToFloat(fields[4], out.quantity))
        return QStringLiteral("the quantity \"%1\" is not a number").arg(fields[4]);
    return {};
}

void writeList(const QString &folder, const QString &name, const QStringList &lines)
{
    rtl::WriteTextFile(net::localPathFor(folder, name), lines);
}

}  // namespace

QString workListName(const QString &payroll)
{
    return payroll + QStringLiteral("_Worklist.txt");
}

QString workerListName(const QString &payroll)
{
    return payroll + QStringLiteral("_WorkerList.txt");
}

QString pieceworkFileName(const QString &payroll)
{
    return payroll + QStringLiteral("_PieceWork.txt");
}

QStringList withPayroll(QStringList payrolls, const QString &payroll)
{
    if (!payrolls.contains(payroll))
        payrolls << payroll;
    return payrolls;
}

// QString::number ignores the computer's locale, which keeps the point fixed. Fifteen digits hide
// binary rounding, so 0.1 + 0.2 gives "0.3"; from 1e15 upwards the result has an exponent.
QString pointNumber(double value)
{
    return QString::number(value, 'g', 15);
}

ExchangeLists exchangeLists(data::TFormdata &fd)
{
    Table &bundles = *fd.TablePWMain;
    Table &rows = *fd.TablePWDetail;
    store::ControlsOff quietBundles(bundles), quietRows(rows);
    ExchangeLists lists;
    for (bundles.First(); !bundles.Eof(); bundles.Next()) {
        if (bundles.FieldByName(QStringLiteral("Posted")).AsBoolean())
            continue;
        lists.work << workLine(bundles);
        // The worker rows are brought to the current bundle before they are walked; otherwise the
        // lines could come from another bundle's rows.
        rows.FollowMaster();
        for (rows.First(); !rows.Eof(); rows.Next())
            lists.workers << workerLine(rows);
    }
    bundles.Last();
    return lists;
}

std::vector<QuantityLine> readQuantityLines(const QString &path)
{
    const QString name = QDir::toNativeSeparators(path);
    std::vector<QuantityLine> out;
    rtl::TextFileBounds bounds;
    bounds.maxBytes = kMaxPieceworkFileBytes;
    bounds.maxLineLength = 1024;
    try {
        rtl::ReadTextLines(
            path,
            [&](const QString &line, int number) {
                if (line.size() < kShortestLine)
                    return;
                QuantityLine q;
                q.line = number;
                const QString fault = lineFault(line.split(QLatin1Char(',')), q);
                // The line and the fault go into one arg() call, so a "%4" inside the file's own
                // text is not taken for a placeholder. The exception is not a FileReadError and so
                // passes the catch below unchanged.
                if (!fault.isEmpty())
                    throw ExchangeFileError(QStringLiteral("The piecework file %1 is not imported: line %2 (\"%3\") "
                                                           "is refused because %4. Nothing was changed.")
                                                .arg(name)
                                                .arg(number)
                                                .arg(line, fault));
                out.push_back(q);
            },
            bounds);
    } catch (const rtl::FileReadError &e) {
        throw ExchangeFileError(
            QStringLiteral("The piecework file %1 is not imported: %2. Nothing was changed.").arg(name, e.reason()));
    }
    return out;
}

// Bundle and worker numbers that match no row are passed over silently. The result counts rows,
// not lines: two lines for worker 3 of bundle 5, with 10 and then 12, set one matching row to 12
// and count 1.
int applyQuantities(data::TFormdata &fd, const std::vector<QuantityLine> &lines)
{
    QHash<int, QHash<int, double>> byBundle;  // the later line for a worker stands
    for (const QuantityLine &q : lines)
        byBundle[q.bundle][q.worker] = q.quantity;
    Table &bundles = *fd.TablePWMain;
    Table &rows = *fd.TablePWDetail;
    store::ControlsOff quietBundles(bundles), quietRows(rows);
    int changed = 0;
    // An exception in the loop leaves this scope before commit(), so the edits made so far are not
    // committed.
    store::Transaction transaction(bundles.database());
    for (bundles.First(); !bundles.Eof(); bundles.Next()) {
        const auto found = byBundle.constFind(bundles.FieldByName(QStringLiteral("No")).AsInteger());
        if (found == byBundle.cend() || bundles.FieldByName(QStringLiteral("Posted")).AsBoolean())
            continue;
        rows.FollowMaster();
        for (rows.First(); !rows.Eof(); rows.Next()) {
            const auto quantity = found->constFind(rows.FieldByName(QStringLiteral("WorkerNo")).AsInteger());
            if (quantity == found->cend())
                continue;
            rows.Edit();
            rows.FieldByName(QStringLiteral("Qty")).SetAsFloat(*quantity);
            rows.Post();
            ++changed;
        }
    }
    transaction.commit();
    bundles.Last();
    return changed;
}

void uploadExchange(data::TFormdata &fd, net::FtpClient &ftp, const net::RemoteFolder &folder,
                    const QString &programFolder, const QString &payrollFolder, const QString &payroll)
{
    // Both names are checked before any file is written, because the payroll name becomes part of
    // a local path and of a server name.
    const QString work = net::requireBareFileName(workListName(payroll));
    const QString workers = net::requireBareFileName(workerListName(payroll));
    const QString payrollList = net::localPathFor(programFolder, kPayrollListFile);
    QStringList payrolls;
    // A payroll list that does not exist yet counts as empty, and the write below creates it.
    if (QFile::exists(payrollList))
        rtl::ReadTextLines(payrollList, [&](const QString &line, int) { payrolls << line; });
    const QStringList updated = withPayroll(payrolls, payroll);
    if (updated != payrolls || !QFile::exists(payrollList))
        rtl::WriteTextFile(payrollList, updated);
    // The lists are built and all local files written before the first transfer, so a failure up
    // to that point sends nothing.
    const ExchangeLists lists = exchangeLists(fd);
    writeList(payrollFolder, work, lists.work);
    writeList(payrollFolder, workers, lists.workers);
    ftp.upload(payrollList, folder, kPayrollListFile);
    ftp.upload(net::localPathFor(payrollFolder, work), folder, work);
    ftp.upload(net::localPathFor(payrollFolder, workers), folder, workers);
}

int downloadExchange(data::TFormdata &fd, net::FtpClient &ftp, const net::RemoteFolder &folder,
                     const QString &payrollFolder, const QString &payroll)
{
    const QString name = net::requireBareFileName(pieceworkFileName(payroll));
    const QString local = net::localPathFor(payrollFolder, name);
    net::ServerClaim claim(ftp, folder, name);
    if (!claim.take(payrollFolder, name, kMaxPieceworkFileBytes))
        return -1;
    // The file is parsed as an argument, so a bad line throws before applyQuantities() touches a
    // table. A result of 0 means that a file was there but no row matched, unlike the -1 above.
    const int changed = applyQuantities(fd, readQuantityLines(local));
    claim.release();
    return changed;
}

}  // namespace kv::piecework
