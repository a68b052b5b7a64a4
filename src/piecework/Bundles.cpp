#include "piecework/Bundles.h"

#include "piecework/BundleCalc.h"

#include "data/Unitdata.h"
#include "platform/rtl/NumberParse.h"
#include "platform/store/Database.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Table.h"

#include <algorithm>
#include <limits>

namespace kv::piecework {

namespace {

using store::Table;

double number(const Table &t, const char *field)
{
    const store::Field &f = const_cast<Table &>(t).FieldByName(QString::fromLatin1(field));
    return f.IsNull() ? 0 : f.AsFloat();
}

int bundleNo(Table &bundles)
{
    return bundles.FieldByName(QStringLiteral("No")).AsInteger();
}

// Every field of the dataset in edit is set and stored; an error leaves the
// row as it was.
template <typename Change>
void editRow(Table &t, Change &&change)
{
    t.Edit();
    try {
        change();
        t.Post();
    } catch (...) {
        t.Cancel();
        throw;
    }
}

// Runs `work` in one transaction of the bundles' database; an error rolls
// every write back.
template <typename Work>
void inOneTransaction(data::TFormdata &fd, Work &&work)
{
    store::Transaction transaction(fd.TablePWMain->database());
    work();
    transaction.commit();
}

std::optional<int> parseInteger(const QString &text)
{
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    if (!ok || value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

std::vector<WorkerRow> readRows(Table &lines, bool withNormalTariff)
{
    std::vector<WorkerRow> rows;
    for (lines.First(); !lines.Eof(); lines.Next()) {
        WorkerRow row;
        row.qty = number(lines, "Qty");
        row.tariff = number(lines, "Tariff");
        row.hrsWorked = number(lines, "HrsWorked");
        row.adjQty = number(lines, "AdjQty");
        row.adjTariff = number(lines, "AdjTariff");
        row.subTot = number(lines, "SubTot");
        const store::Field &hourly = lines.FieldByName(QStringLiteral("HrTariff"));
        if (!hourly.IsNull())
            row.hrTariff = hourly.AsFloat();
        if (withNormalTariff) {
            const store::Field &normal = lines.FieldByName(QStringLiteral("NormalHrTariff"));
            if (!normal.IsNull())
                row.normalHrTariff = normal.AsFloat();
        }
        rows.push_back(row);
    }
    return rows;
}

void setOptional(Table &t, const char *field, const std::optional<double> &value)
{
    if (value)
        t.FieldByName(QString::fromLatin1(field)).SetAsFloat(*value);
    else
        t.FieldByName(QString::fromLatin1(field)).Clear();
}

// What the sliding scale of the current bundle reads.
ScaleLimits scaleLimits(const Table &bundles)
{
    ScaleLimits limits;
    limits.slidingScale = static_cast<int>(number(bundles, "SlidingScale"));
    limits.lowerLimit = number(bundles, "SS_LowerLimit");
    limits.upperLimit = number(bundles, "SS_UpperLimit");
    limits.lowTariff = number(bundles, "SS_LowTariff");
    limits.highTariff = number(bundles, "SS_HighTariff");
    limits.groupQty = number(bundles, "SS_GroupQty");
    limits.stdLowerLimit = number(bundles, "Std_LowerLimit");
    limits.stdUpperLimit = number(bundles, "Std_UpperLimit");
    return limits;
}

// The first refusal that every operation on the current bundle shares.
QString currentBundleRefusal(data::TFormdata &fd)
{
    Table &bundles = *fd.TablePWMain;
    if (bundles.FieldByName(QStringLiteral("Posted")).AsBoolean())
        return QStringLiteral("Bundle has been posted before.");
    if (fd.TablePWDetail->IsEmpty())
        return bundleWithoutWorkersText(bundleNo(bundles));
    return {};
}

QString setEveryRow(data::TFormdata &fd, const QString &text, const char *field, bool shared)
{
    double value = 0;
    if (!rtl::TryStrToFloat(text, value))
        return QStringLiteral("The value entered is not a valid number.");
    Table &lines = *fd.TablePWDetail;
    if (lines.IsEmpty())
        return bundleWithoutWorkersText(bundleNo(*fd.TablePWMain));
    const double each = shared ? value / lines.RecordCount() : value;
    store::ControlsOff quiet(lines);
    store::NoCalcOnEdit noCalc({&lines});
    inOneTransaction(fd, [&] {
        for (lines.First(); !lines.Eof(); lines.Next())
            editRow(lines, [&] { lines.FieldByName(QString::fromLatin1(field)).SetAsFloat(each); });
    });
    lines.First();
    return {};
}

// The pay sheets that give a bundle of `workgroup` its workers.
bool paidMember(Table &sheets, const QString &workgroup)
{
    return sheets.FieldByName(QStringLiteral("Werkspan")).AsString() == workgroup
           && sheets.FieldByName(QStringLiteral("Betaal")).AsString() == QLatin1String("Betaal");
}

bool workgroupHasPaidSheets(Table &sheets, const QString &workgroup)
{
    for (sheets.First(); !sheets.Eof(); sheets.Next())
        if (paidMember(sheets, workgroup))
            return true;
    return false;
}

void addWorkerRows(data::TFormdata &fd, const QString &workgroup, bool timework, double activityTariff)
{
    Table &sheets = *fd.Table16;
    Table &lines = *fd.TablePWDetail;
    store::ControlsOff quiet(sheets);
    for (sheets.First(); !sheets.Eof(); sheets.Next()) {
        if (!paidMember(sheets, workgroup))
            continue;
        lines.Append();
        lines.FieldByName(QStringLiteral("WorkerNo")).SetValue(sheets.FieldByName(QStringLiteral("Nommer")).Value());
        lines.FieldByName(QStringLiteral("Name")).SetAsString(sheets.FieldByName(QStringLiteral("Naam")).AsString());
        lines.FieldByName(QStringLiteral("Tariff")).SetAsFloat(timework ? number(sheets, "Tarief1") : activityTariff);
        lines.Post();
    }
}

QString missingInput(Table &bundles, const NewBundle &input)
{
    if (input.number.trimmed().isEmpty())
        return QStringLiteral("No Number given to the Bundle");
    const std::pair<const char *, const char *> required[] = {
        {"Workgroup", "No Workgroup selected"},
        {"Activity", "No Activity selected"},
        {"CostingAccount", "No Costing Account selected"},
    };
    for (const auto &[field, warning] : required)
        if (bundles.FieldByName(QString::fromLatin1(field)).AsString().isEmpty())
            return QString::fromLatin1(warning);
    if (input.type < 0)
        return QStringLiteral("No Type selected");
    return {};
}

}  // namespace

QString bundleWithoutWorkersText(int bundle)
{
    return QStringLiteral("Bundle %1 has no workers.").arg(bundle);
}

int nextBundleNumber(const std::vector<int> &numbers)
{
    if (numbers.empty())
        return 1;
    int next = static_cast<int>(numbers.size());
    while (std::find(numbers.begin(), numbers.end(), next) != numbers.end())
        ++next;
    return next;
}

int nextBundleNumber(Table &bundles)
{
    store::Database &db = bundles.database();
    const QString table = bundles.qualifiedName();
    const int count = db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt();
    if (count == 0)
        return 1;
    int next = count;
    while (bundleNumberInUse(bundles, next))
        ++next;
    return next;
}

bool bundleNumberInUse(Table &bundles, int number)
{
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE No = ?").arg(bundles.qualifiedName());
    return bundles.database().scalar(sql, {number}).toInt() > 0;
}

QString dayName(const QDate &date)
{
    static const char *const names[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    return date.isValid() ? QString::fromLatin1(names[date.dayOfWeek() - 1]) : QString();
}

QString saveNewBundle(data::TFormdata &fd, const NewBundle &input)
{
    Table &bundles = *fd.TablePWMain;
    if (const QString missing = missingInput(bundles, input); !missing.isEmpty())
        return missing;
    const std::optional<int> bundleNumber = parseInteger(input.number);
    if (!bundleNumber)
        return QStringLiteral("The bundle number %1 is not a whole number the table can hold.").arg(input.number);
    if (bundleNumberInUse(bundles, *bundleNumber))
        return QStringLiteral("Bundle number %1 is already in use. Give the bundle another number.").arg(*bundleNumber);
    std::optional<int> week;
    if (!input.weekNo.trimmed().isEmpty()) {
        week = parseInteger(input.weekNo);
        if (!week)
            return QStringLiteral("The week number %1 is not a whole number the table can hold.").arg(input.weekNo);
    }
    const QString workgroup = bundles.FieldByName(QStringLiteral("Workgroup")).AsString();
    if (!workgroupHasPaidSheets(*fd.Table16, workgroup))
        return QStringLiteral("Workgroup %1 has no paid employees: the bundle would have no workers.").arg(workgroup);

    const QString activity = bundles.FieldByName(QStringLiteral("Activity")).AsString();
    const bool timework = input.type == 1;
    double activityTariff = 0;
    if (fd.TableActivities->Locate(QStringLiteral("Activity"), activity))
        activityTariff = number(*fd.TableActivities, "Tariff");

    inOneTransaction(fd, [&] {
        bundles.FieldByName(QStringLiteral("No")).SetAsInteger(*bundleNumber);
        bundles.FieldByName(QStringLiteral("Posted")).SetAsBoolean(false);
        bundles.FieldByName(QStringLiteral("Period")).SetAsInteger(input.period);
        bundles.FieldByName(QStringLiteral("Date")).SetValue(input.date);
        bundles.FieldByName(QStringLiteral("DayOfWeek")).SetAsString(dayName(input.date));
        if (week)
            bundles.FieldByName(QStringLiteral("WeekNo")).SetAsInteger(*week);
        bundles.FieldByName(QStringLiteral("Type"))
            .SetAsString(timework ? QStringLiteral("Timework") : QStringLiteral("Piecework"));
        bundles.FieldByName(QStringLiteral("SlidingScale")).SetAsInteger(input.slidingScale);
        bundles.Post();
        addWorkerRows(fd, workgroup, timework, activityTariff);
    });
    return {};
}

int takeOverActivity(data::TFormdata &fd, const QString &activity)
{
    Table &activities = *fd.TableActivities;
    if (!activities.Locate(QStringLiteral("Activity"), activity))
        return 0;
    Table &bundles = *fd.TablePWMain;
    const std::pair<const char *, const char *> limits[] = {
        {"HighTariff", "SS_HighTariff"},
        {"LowTariff", "SS_LowTariff"},
        {"HighQty", "SS_UpperLimit"},
        {"LowQty", "SS_LowerLimit"},
    };
    for (const auto &[from, to] : limits) {
        const store::Field &value = activities.FieldByName(QString::fromLatin1(from));
        if (!value.IsNull())
            bundles.FieldByName(QString::fromLatin1(to)).SetValue(value.Value());
    }
    const store::Field &scale = activities.FieldByName(QStringLiteral("SlidingScale"));
    return scale.IsNull() ? 0 : scale.AsInteger();
}

void deleteCurrentBundle(data::TFormdata &fd)
{
    Table &bundles = *fd.TablePWMain;
    Table &lines = *fd.TablePWDetail;
    if (bundles.IsEmpty())
        return;
    inOneTransaction(fd, [&] {
        while (!lines.IsEmpty()) {
            lines.First();
            lines.Delete();
        }
        bundles.Delete();
    });
}

QString shareQuantity(data::TFormdata &fd, const QString &total)
{
    return setEveryRow(fd, total, "Qty", true);
}

QString enterHoursForAll(data::TFormdata &fd, const QString &hours)
{
    return setEveryRow(fd, hours, "HrsWorked", false);
}

QString calculateCurrentBundle(data::TFormdata &fd)
{
    Table &bundles = *fd.TablePWMain;
    Table &lines = *fd.TablePWDetail;
    const int scale = static_cast<int>(number(bundles, "SlidingScale"));
    if (scale < 0 || scale > kLastSlidingScale)
        return QStringLiteral("Make sure the Bundle has a selected Sliding Scale between 0 and 5.");
    if (const QString refused = currentBundleRefusal(fd); !refused.isEmpty())
        return refused;
    const ScaleLimits limits = scaleLimits(bundles);
    store::ControlsOff quiet(lines);
    std::vector<WorkerRow> rows = readRows(lines, false);
    const BundleTotals t = calculateRows(limits, rows);
    store::NoCalcOnEdit noCalc({&lines, &bundles});
    inOneTransaction(fd, [&] {
        auto row = rows.begin();
        for (lines.First(); !lines.Eof(); lines.Next(), ++row) {
            editRow(lines, [&] {
                lines.FieldByName(QStringLiteral("Qty")).SetAsFloat(row->qty);
                lines.FieldByName(QStringLiteral("HrsWorked")).SetAsFloat(row->hrsWorked);
                lines.FieldByName(QStringLiteral("AdjQty")).SetAsFloat(row->adjQty);
                lines.FieldByName(QStringLiteral("AdjTariff")).SetAsFloat(row->adjTariff);
                lines.FieldByName(QStringLiteral("SubTot")).SetAsFloat(row->subTot);
                if (row->hrsWorked != 0)
                    setOptional(lines, "HrTariff", row->hrTariff);
            });
        }
        editRow(bundles, [&] {
            const std::pair<const char *, double> values[] = {
                {"TotQty", t.totQty},
                {"AvgQty", t.avgQty},
                {"MinQty", t.minQty},
                {"MaxQty", t.maxQty},
                {"WorkerQty", t.workerQty},
                {"HrsWorked", t.hrsWorked},
                {"Cost", t.cost},
                {"AvgTariff", t.avgTariff},
                {"NW_LowerLimit", t.low},
                {"NW_BetweenLimit", t.between},
                {"NW_HigherLimit", t.high},
                {"NW_LowerLimitPercent", t.lowPercent},
                {"NW_BetweenLimitPercent", t.betweenPercent},
                {"NW_HigherLimitPercent", t.highPercent},
            };
            for (const auto &[field, value] : values)
                bundles.FieldByName(QString::fromLatin1(field)).SetAsFloat(value);
        });
    });
    lines.First();
    return {};
}

bool currentBundleAsPriced(data::TFormdata &fd)
{
    Table &lines = *fd.TablePWDetail;
    store::ControlsOff quiet(lines);
    const ScaleLimits limits = scaleLimits(*fd.TablePWMain);
    {
        // Rows as the calculation left them need no normal hourly tariff,
        // which each row looks up in its pay sheet; only a top-up does.
        store::NoCalcFields plain({&lines});
        if (rowsAsPriced(limits, readRows(lines, false)))
            return true;
    }
    return rowsAsPriced(limits, readRows(lines, true));
}

QString searchCurrentBundleBand(data::TFormdata &fd)
{
    Table &bundles = *fd.TablePWMain;
    if (const QString refused = currentBundleRefusal(fd); !refused.isEmpty())
        return refused;
    std::vector<double> quantities;
    for (const WorkerRow &row : readRows(*fd.TablePWDetail, false))
        quantities.push_back(row.qty);
    const double avg = number(bundles, "AvgQty");
    const BandResult band = searchBand(quantities, number(bundles, "MinQty"), number(bundles, "MaxQty"), avg);
    fd.TablePWDetail->First();
    inOneTransaction(fd, [&] {
        editRow(bundles, [&] {
            if (number(bundles, "SlidingScale") != 5)
                bundles.FieldByName(QStringLiteral("SS_GroupQty")).Clear();
            bundles.FieldByName(QStringLiteral("Std_PercentWithin")).SetAsFloat(band.percentWithin);
            bundles.FieldByName(QStringLiteral("Std_Dev")).SetAsFloat(band.width);
            bundles.FieldByName(QStringLiteral("Std_UpperLimit")).SetAsFloat(avg + band.width);
            bundles.FieldByName(QStringLiteral("Std_LowerLimit")).SetAsFloat(avg - band.width);
        });
    });
    return {};
}

bool hoursPerDayUsable(const QString &hoursPerDay)
{
    if (hoursPerDay.isEmpty())
        return true;
    double value = 0;
    return rtl::TryStrToFloat(hoursPerDay, value) && value > 0;
}

QString applyMinimumWage(data::TFormdata &fd, const QString &hoursPerDay)
{
    if (const QString refused = currentBundleRefusal(fd); !refused.isEmpty())
        return refused;
    if (!hoursPerDayUsable(hoursPerDay))
        return QStringLiteral("The hours per day of the payroll's settings (RESET.INI, [RESET] DEELTAL) "
                              "is \"%1\", not a number above 0: no minimum wage can be worked out.")
            .arg(hoursPerDay);
    Table &bundles = *fd.TablePWMain;
    Table &lines = *fd.TablePWDetail;
    store::ControlsOff quiet(lines);
    std::vector<WorkerRow> rows = readRows(lines, true);
    int position = 0;
    for (lines.First(); !lines.Eof(); lines.Next(), ++position) {
        if (needsTopUp(rows[position]) && rows[position].adjQty == 0)
            return QStringLiteral("Worker %1 (%2) of bundle %3 has no adjusted quantity: calculate the bundle "
                                  "before the minimum wage is applied.")
                .arg(lines.FieldByName(QStringLiteral("WorkerNo")).AsString(),
                     lines.FieldByName(QStringLiteral("Name")).AsString())
                .arg(bundleNo(bundles));
    }
    std::vector<bool> raised;
    for (const WorkerRow &row : rows)
        raised.push_back(needsTopUp(row));
    const TopUpTotals totals = topUpRows(rows);
    store::NoCalcOnEdit noCalc({&lines, &bundles});
    inOneTransaction(fd, [&] {
        std::size_t i = 0;
        for (lines.First(); !lines.Eof(); lines.Next(), ++i) {
            if (!raised[i])
                continue;
            editRow(lines, [&] {
                lines.FieldByName(QStringLiteral("SubTot")).SetAsFloat(rows[i].subTot);
                lines.FieldByName(QStringLiteral("AdjTariff")).SetAsFloat(rows[i].adjTariff);
                setOptional(lines, "HrTariff", rows[i].hrTariff);
            });
        }
        editRow(bundles, [&] {
            bundles.FieldByName(QStringLiteral("Cost")).SetAsFloat(totals.cost);
            bundles.FieldByName(QStringLiteral("AvgTariff")).SetAsFloat(totals.avgTariff);
        });
    });
    lines.First();
    return {};
}

}  // namespace kv::piecework
