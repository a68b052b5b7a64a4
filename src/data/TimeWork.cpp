/*
 * Settles the unit in which earning slot 1 is paid and turns its quantities into hours. The word
 * saved by the overtime setup decides first and account 1's unit is the fallback; the unit then
 * picks the two factors that a QuantityHours carries. unitHoursOfEmployee skips that path: it
 * takes HoursFactor and PeriodHours as they stand and looks up just the employee's usual quantity.
 */
#include "data/TimeWork.h"

#include "data/Globals.h"
#include "data/PayRun.h"
#include "data/Unitdata.h"
#include "platform/ini/IniFile.h"
#include "platform/rtl/NumberParse.h"
#include "platform/store/Database.h"
#include "platform/store/Table.h"

#include <QDir>
#include <QStringList>

#include <cmath>

namespace kv::data {

namespace {

bool among(const QString &text, const QStringList &words)
{
    return words.contains(text.trimmed(), Qt::CaseInsensitive);
}

QString accountOneUnit(TFormdata &module)
{
    store::Table &chart = *module.Table1;
    return chart.database()
        .scalar(QStringLiteral("SELECT Eenh FROM %1 WHERE No = 1 LIMIT 1").arg(chart.qualifiedName()))
        .toString();
}

}  // namespace

TimeWorkUnit timeWorkUnit(const QString &paidPer, const QString &accountUnit)
{
    // The saved word must match exactly: "day" in lower case falls through to account 1's unit,
    // where case and outer spaces don't matter.
    if (paidPer == QLatin1String("Hour"))
        return TimeWorkUnit::Hour;
    if (paidPer == QLatin1String("Day"))
        return TimeWorkUnit::Day;
    if (paidPer == QLatin1String("Period"))
        return TimeWorkUnit::Period;
    if (among(accountUnit,
              {QStringLiteral("Day"), QStringLiteral("Days"), QStringLiteral("Dag"), QStringLiteral("Dae")}))
        return TimeWorkUnit::Day;
    if (among(accountUnit, {QStringLiteral("Period"), QStringLiteral("Periode")}))
        return TimeWorkUnit::Period;
    return TimeWorkUnit::Hour;
}

TimeWorkUnit payrollTimeWorkUnit(TFormdata &module)
{
    const ini::IniFile reset(QDir(payrollFolder()).filePath(QStringLiteral("RESET.INI")));
    return timeWorkUnit(reset.ReadString(QStringLiteral("OverTimeCalc"), QStringLiteral("TimeWorkPaidPer"), QString()),
                        accountOneUnit(module));
}

double tariffUnitHours(TimeWorkUnit unit, double deeltal)
{
    return unit == TimeWorkUnit::Hour ? 1.0 : deeltal;
}

double QuantityHours::ofEmployee(double usualQuantity) const
{
    // With perUnit 1 and perPeriod 195, a usual quantity of 1 gives 195 hours and one of 45 gives
    // 1.
    return perPeriod > 0 && usualQuantity == 1 ? perPeriod : perUnit;
}

QuantityHours quantityHours(TimeWorkUnit unit, double deeltal, double periodHours)
{
    return {tariffUnitHours(unit, deeltal), unit == TimeWorkUnit::Hour ? periodHours : 0.0};
}

double unitHoursOfEmployee(TFormdata &module, const QVariant &number)
{
    store::Table &staff = *module.Table12;
    const QVariant usual = staff.database().scalar(
        QStringLiteral("SELECT Werksure FROM %1 WHERE Nommer = ? LIMIT 1").arg(staff.qualifiedName()), {number});
    return QuantityHours(HoursFactor, PeriodHours).ofEmployee(usual.toDouble());
}

std::optional<double> readPeriodHours(const QString &text)
{
    double value = 0;
    // NaN is not below 0, so the sign test alone would let it through; isfinite refuses it. Zero
    // is accepted.
    if (!rtl::TryStrToFloat(text.trimmed(), value) || !std::isfinite(value) || value < 0)
        return std::nullopt;
    return value;
}

}  // namespace kv::data
