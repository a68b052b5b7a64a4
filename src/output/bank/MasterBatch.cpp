#include "output/bank/MasterBatch.h"

#include "output/bank/Formatters.h"
#include "platform/ini/IniFile.h"
#include "platform/rtl/Paths.h"
#include "platform/rtl/TextFile.h"

#include <QFile>

#include <algorithm>

namespace kv::bank {

namespace {

const QString kSection = QStringLiteral("OORPLASING");
const QString kState = QStringLiteral("STAAT");
const QString kOpen = QStringLiteral("OPEN");
const QString kClosed = QStringLiteral("CLOSED");
const QString kCount = QStringLiteral("AANTAL");
const QString kTotal = QStringLiteral("TOTAALSENTE");
const QString kPayrolls = QStringLiteral("STELSELS");

QString payrollKey(int n)
{
    return QStringLiteral("STELSEL%1").arg(n);
}

QString periodKey(int n)
{
    return QStringLiteral("PERIODE%1").arg(n);
}

QString batchWhere()
{
    return QStringLiteral("Master batch file");
}

// What is wrong with the open batch's file, or "" when it holds the SB
// header and exactly the SD records the state counts, numbered on and
// adding up to its total.
QString disagreement(const QByteArray &bytes, const MasterBatchState &state)
{
    if (!bytes.endsWith("\r\n"))
        return QStringLiteral("its last record is incomplete");
    const QStringList lines = rtl::fromWindows1252(bytes.chopped(2)).split(QStringLiteral("\r\n"));
    if (!lines.first().startsWith(QLatin1String("SB")) || lines.first().size() != 143)
        return QStringLiteral("it does not begin with its SB header");
    qint64 total = 0;
    for (int i = 1; i < lines.size(); ++i) {
        const QString &line = lines[i];
        if (!line.startsWith(QLatin1String("SD")) || line.size() != 143)
            return QStringLiteral("record %1 is no SD record").arg(i + 1);
        if (line.mid(5, 10).toLongLong() != i)
            return QStringLiteral("record %1 is not numbered %2").arg(i + 1).arg(i);
        total += line.mid(81, 15).toLongLong();
    }
    const int count = int(lines.size()) - 1;
    if (count != state.count || total != state.totalCents)
        return QStringLiteral("it holds %1 payments of %2 cents, its settings %3 of %4")
            .arg(count)
            .arg(total)
            .arg(state.count)
            .arg(state.totalCents);
    return QString();
}

// Appends one SD record per included pay sheet, numbered on from the
// batch's count.
void addDetails(BankFile &file, FileChecks &checks, const CatsBoxes &boxes, const PaySheetWalk &walk)
{
    const QString reference = catsReference(checks, boxes);
    forEachPayment(file, checks, walk, NetPay::RoundedToCents, [&](const BankPaySheet &sheet, qint64 cents) {
        file.lines << catsDetail(checks, reference, sheet, file.count, cents);
    });
}

}  // namespace

bool MasterBatchState::holds(const BatchEntry &entry) const
{
    return std::find(added.begin(), added.end(), entry) != added.end();
}

MasterBatch::MasterBatch(const QString &programFolder) : m_folder(programFolder) {}

QString MasterBatch::filePath() const
{
    return rtl::JoinPath(m_folder, QStringLiteral("BankTransfer.txt"));
}

QString MasterBatch::settingsPath() const
{
    return rtl::JoinPath(m_folder, QStringLiteral("RESET.INI"));
}

MasterBatchState MasterBatch::state() const
{
    const ini::IniFile ini(settingsPath());
    MasterBatchState s;
    s.open = ini.ReadString(kSection, kState, kClosed) == kOpen;
    s.count = ini.ReadInteger(kSection, kCount, 0);
    s.totalCents = ini.ReadString(kSection, kTotal, QStringLiteral("0")).toLongLong();
    const int payrolls = ini.ReadInteger(kSection, kPayrolls, 0);
    for (int n = 1; n <= payrolls; ++n)
        s.added.push_back({ini.ReadString(kSection, payrollKey(n), QString()), ini.ReadInteger(kSection, periodKey(n), 0)});
    return s;
}

BankFile MasterBatch::buildCreate(const CatsBoxes &boxes, const PaySheetWalk &walk) const
{
    BankFile file;
    file.path = filePath();
    FileChecks checks(file.problems, TextKind::Fixed);
    checkCatsBoxes(checks, boxes);
    file.lines << catsHeader(checks, boxes);
    addDetails(file, checks, boxes, walk);
    // The trailer's count and total must fit; the trailer itself comes with the finalise.
    catsTrailer(checks, file.count, file.totalCents);
    return file;
}

BankFile MasterBatch::buildAdd(const CatsBoxes &boxes, const BankCompany &company, const PaySheetWalk &walk,
                               bool finalise) const
{
    const MasterBatchState batch = state();
    BankFile file;
    file.path = filePath();
    FileChecks checks(file.problems, TextKind::Fixed);
    checkCatsBoxes(checks, boxes);
    if (!batch.open) {
        checks.problems().add(batchWhere(), QString(), QStringLiteral("no master batch file is open"));
        return file;
    }
    QFile old(file.path);
    if (!old.open(QIODevice::ReadOnly)) {
        checks.problems().add(batchWhere(), QString(),
                              QStringLiteral("\"%1\" cannot be read: %2").arg(file.path, old.errorString()));
        return file;
    }
    const QByteArray bytes = old.readAll();
    const QString wrong = disagreement(bytes, batch);
    if (!wrong.isEmpty()) {
        checks.problems().add(batchWhere(), QString(),
                              QStringLiteral("\"%1\" does not match the open batch: %2").arg(file.path, wrong));
        return file;
    }
    file.lines = rtl::fromWindows1252(bytes.chopped(2)).split(QStringLiteral("\r\n"));
    file.count = batch.count;
    file.totalCents = batch.totalCents;
    addDetails(file, checks, boxes, walk);
    const QString trailer = catsTrailer(checks, file.count, file.totalCents);
    if (finalise)
        file.lines << catsContra(checks, boxes, company) << trailer;
    return file;
}

void MasterBatch::commit(const BankFile &file, BatchStep step, const BatchEntry &entry)
{
    writeBankFile(file);
    MasterBatchState next;
    if (step != BatchStep::Finalise) {
        if (step == BatchStep::Add)
            next = state();
        next.added.push_back(entry);
        next.open = true;
        next.count = file.count;
        next.totalCents = file.totalCents;
    }
    writeState(next);
}

void MasterBatch::writeState(const MasterBatchState &s)
{
    ini::IniFile ini(settingsPath());
    const int before = ini.ReadInteger(kSection, kPayrolls, 0);
    ini.WriteInteger(kSection, kCount, s.count);
    ini.WriteString(kSection, kTotal, QString::number(s.totalCents));
    ini.WriteInteger(kSection, kPayrolls, int(s.added.size()));
    for (int n = 1; n <= int(s.added.size()); ++n) {
        ini.WriteString(kSection, payrollKey(n), s.added[n - 1].payroll);
        ini.WriteInteger(kSection, periodKey(n), s.added[n - 1].period);
    }
    for (int n = int(s.added.size()) + 1; n <= before; ++n) {
        ini.DeleteKey(kSection, payrollKey(n));
        ini.DeleteKey(kSection, periodKey(n));
    }
    ini.WriteString(kSection, kState, s.open ? kOpen : kClosed);
}

}  // namespace kv::bank
