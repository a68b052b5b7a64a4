#include "attendance/Register5000B.h"

#include "attendance/ClockFiling.h"
#include "data/Unitdata.h"
#include "platform/store/DataSource.h"
#include "platform/store/Filter.h"

#include <QHash>

#include <algorithm>

namespace kv::attendance {

using namespace filing;
using store::Table;

namespace {

const QString kNommer = QStringLiteral("Nommer");

MomentSlots readMoments(store::DataSet &reg)
{
    MomentSlots day;
    for (int k = 0; k < 10; ++k) {
        const store::Field &in = reg.FieldByName(slotNames().in[size_t(k)]);
        const store::Field &out = reg.FieldByName(slotNames().out[size_t(k)]);
        if (!in.IsNull())
            day.in[size_t(k)] = in.AsDateTime();
        if (!out.IsNull())
            day.out[size_t(k)] = out.AsDateTime();
    }
    return day;
}

using MomentRegister = EmployeeRegister<QDateTime>;

// Clears what an earlier run filed from `from` on: the slots of those days
// and the OUTs of those days that closed a pair of an earlier day.
void unfileFrom(MomentRegister &r, const QDate &from)
{
    for (size_t i = 0; i < r.days.size(); ++i) {
        if (r.dates[i] >= from) {
            r.days[i] = MomentSlots{};
            continue;
        }
        for (std::optional<QDateTime> &out : r.days[i].out)
            if (out && out->date() >= from)
                out.reset();
    }
}

struct FilingRun {
    ClockTables &t;
    const MomentFiling &filing;
    const std::vector<Punch> &punches;
    const ClockIndex &byClock;
    DetailRows &detailRows;
    RegisterRows &reg;
    SheetFields &sheet;
    FilingReport &report;
};

void fileSheet(FilingRun &run)
{
    const MomentFiling &filing = run.filing;
    const int number = run.sheet.number();
    MomentRegister r = run.reg.read<QDateTime>(number);
    const std::array<int, 4> counts = refileEmployeePunches(
        run.t.detail, number, filing.from, r.dates, filing.piecework, run.punches,
        punchesOf(run.byClock, run.sheet.clock(), run.sheet.secondClock()), run.detailRows, run.report,
        [&] { unfileFrom(r, filing.from); },
        [&](size_t row, const Punch &punch) {
            fileMoment(r.days, row, punch.status, wallMoment(punch.date, punch.time));
        });
    noteLongShifts(run.report, number, run.sheet.name(), longShifts(r.dates, r.days), filing.from);
    run.reg.writeChanged(r);
    run.t.sheets.Edit();
    for (size_t i = 0; i < r.days.size(); ++i)
        if (store::Field *target = run.sheet.dayField(r.dagno[i]))
            target->SetAsFloat(clockedHours(r.days[i]));
    for (size_t i = 0; i < counts.size(); ++i)
        if (store::Field *quantity = run.sheet.piecework(i))
            quantity->SetAsFloat(counts[i]);
    run.t.sheets.Post();
}

}  // namespace

// ---------------------------------------------------------------- rules

bool fileMoment(std::vector<MomentSlots> &days, size_t i, const QString &status, const QDateTime &at)
{
    MomentSlots &day = days[i];
    if (status == QLatin1String("IN"))
        return fileIn(day, at);
    if (status != QLatin1String("OUT"))
        return false;
    if (!day.in[0] && i > 0) {
        MomentSlots &before = days[i - 1];
        for (size_t k = 0; k < before.in.size(); ++k)
            if (before.in[k] && !before.out[k]) {
                before.out[k] = at;
                return true;
            }
    }
    return fileOut(day, at);
}

QDate selectionStart(const QDate &firstPunch, const QDate &from, const ClockPeriod &period)
{
    if (firstPunch.isValid() && firstPunch < period.first && from.isValid())
        return std::max(from, period.first);
    return period.first;
}

QString registerDayField(const QString &dagno, bool foldWeekSix)
{
    if (!foldWeekSix && dagno.startsWith(QLatin1Char('6')))
        return QString();
    return dayField(dagno);
}

QString clockRangeFilter(const QString &from, const QString &to)
{
    return QStringLiteral("(Magneetnr >= ") + store::QuotedFilterText(from) + QStringLiteral(") and (Magneetnr <= ")
           + store::QuotedFilterText(to) + QLatin1Char(')');
}

// ---------------------------------------------------------------- the register

void register2CalcFields(store::DataSet &reg)
{
    reg.FieldByName(QStringLiteral("Ure")).SetAsFloat(clockedHours(readMoments(reg)));
}

std::unique_ptr<Table> openRegister2(const QString &payrollFolder, store::DataSource *sheets)
{
    auto reg = std::make_unique<Table>(QStringLiteral("Tableregister"));
    reg->SetDatabaseName(payrollFolder);
    reg->SetTableName(QStringLiteral("register2"));
    // A payroll made before this form was used has no register of it yet.
    if (!reg->Exists())
        reg->CreateTable();
    reg->SetIndexFieldNames(QStringLiteral("No;Date"));
    reg->SetMasterFields(kNommer);
    reg->SetMasterSource(sheets);
    reg->OnCalcFields = register2CalcFields;
    reg->Open();
    return reg;
}

ClockTables tablesWithRegister(data::TFormdata &fd, Table &reg)
{
    return {*fd.Table16,    reg,         *fd.Tableklokdetail, *fd.TableBSUre,
            *fd.Tablekdata, *fd.Table27, *fd.Tablemagt,       *fd.Table6};
}

// ---------------------------------------------------------------- processing

FilingReport fileMoments(ClockTables &t, const ClockPeriod &period, const MomentFiling &filing, const Step &step)
{
    requirePeriod(period);
    MomentFiling f = filing;
    f.from = std::max(filing.from.isValid() ? filing.from : period.first, period.first);
    const std::vector<Punch> punches = readPunches(t.punches, f.from, period);
    const ClockIndex byClock = indexByClock(punches);
    FilingReport report;
    report.from = f.from;
    report.last = period.last;
    report.inPeriod = int(punches.size());
    store::ControlsOff quietDetail(t.detail), quietRegister(t.reg);
    inOneTransaction(t, [&] {
        DetailRows detailRows(t.detail);
        RegisterRows reg(t.reg);
        SheetFields sheet(t.sheets, f.piecework,
                          [fold = f.foldWeekSix](const QString &dagno) { return registerDayField(dagno, fold); });
        FilingRun run{t, f, punches, byClock, detailRows, reg, sheet, report};
        // The register and the clock detail are read and written by row;
        // their cursors fetch the rows once, at the end.
        eachSheet(
            t, Scope::All, step, [&] { fileSheet(run); }, false);
        detailRows.finish();
        t.reg.Refresh();
    });
    return report;
}

QDate firstPunchDate(ClockTables &t)
{
    store::OpenFor open(t.punches);
    t.punches.First();
    return t.punches.Eof() ? QDate() : t.punches.FieldByName(QStringLiteral("Datum")).AsDate();
}

int deletePunchesTo(ClockTables &t, const QDate &last)
{
    int deleted = 0;
    store::ControlsOff quiet(t.punches);
    inOneTransaction(t, [&] {
        for (t.punches.First(); !t.punches.Eof() && t.punches.FieldByName(QStringLiteral("Datum")).AsDate() <= last;
             ++deleted)
            t.punches.Delete();
    });
    t.punches.First();
    return deleted;
}

}  // namespace kv::attendance
