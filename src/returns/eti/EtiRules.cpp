#include "returns/eti/EtiRules.h"

#include "platform/rtl/NumberParse.h"
#include "platform/rtl/Rounding.h"

#include <algorithm>
#include <cmath>

namespace kv::returns::eti {

namespace {

constexpr qint64 rand(qint64 r)
{
    return r * kUnitsPerRand;
}
constexpr double kDaysPerYear = 365.25;
constexpr double kFullTimeHours = 160;
constexpr double kYoungest = 18, kOldest = 29, kOldestRelief = 65;

// The ordinary sets. The thresholds are the first rand of each piece: a
// gross below T1 takes the rising piece, T1 up to T2 the maximum, T2 up to
// T3 the falling piece, T3 and above nothing.
const QList<BandSet> kOrdinary = {
    {"ETI Calc R6000 Limit",
     "the R6 000 rule of the ETI form (before March 2019)",
     QDate(2013, 10, 1),
     rand(2000),
     rand(4000),
     rand(6000),
     {rand(1000), 5000, 5000},
     {rand(500), 2500, 2500}},
    {"Process ETI ",
     "SARS, ETI table from March 2019",
     QDate(2019, 3, 1),
     rand(2000),
     rand(4500),
     rand(6500),
     {rand(1000), 5000, 5000},
     {rand(500), 2500, 2500}},
    {"Process ETI from Mar 2022",
     "SARS and Nexia 2024, ETI table from 1 March 2022",
     QDate(2022, 3, 1),
     rand(2000),
     rand(4500),
     rand(6500),
     {rand(1500), 7500, 7500},
     {rand(750), 3750, 3750}},
    {"ETI from 1 April 2025",
     "SARS, ETI amendments from 1 April 2025; Profmark 2025",
     QDate(2025, 4, 1),
     rand(2500),
     rand(5500),
     rand(7500),
     {rand(1500), 6000, 7500},
     {rand(750), 3000, 3750}},
};

// The sets among which the current rule chooses by month.
const QList<BandSet> kCurrent = {kOrdinary[2], kOrdinary[3]};

const BandSet kReliefBase = {"relief 750-band",
                             "the relief rules of the ETI form (COVID-19 relief, 2020 and 2021)",
                             QDate(2020, 4, 1),
                             rand(2000),
                             rand(4500),
                             rand(6500),
                             {rand(750), 3750, 3750},
                             {rand(750), 3750, 3750}};
const BandSet kReliefYouth = {"relief youth",
                              "the relief rules of the ETI form: the 2019 set plus the 750-band",
                              QDate(2020, 4, 1),
                              rand(2000),
                              rand(4500),
                              rand(6500),
                              {rand(1750), 8750, 8750},
                              {rand(1250), 6250, 6250}};

QDate lastDayOfMonth(const QDate &day)
{
    return QDate(day.year(), day.month(), day.daysInMonth());
}

const BandSet &ruleSet(Rule rule, const QDate &perEndDate)
{
    switch (rule) {
    case Rule::Current: return bandSetOn(perEndDate.isValid() ? lastDayOfMonth(perEndDate) : QDate(), kCurrent);
    case Rule::From2019: return kOrdinary[1];
    case Rule::Limit6000: return kOrdinary[0];
    default: return kReliefYouth;
    }
}

// The amount of a band after the scale-back of reduced hours, in units.
qint64 bandResult(const BandSet &set, const Band &band, qint64 g, const MonthFigures &row, bool reduced)
{
    const Wide scaled = bandAmountScaled(set, band, g);
    if (!reduced)
        return divideHalfEven(scaled, kUnitsPerRand);
    if (g == 0)
        return 0;
    if (g >= row.gross)
        return divideHalfEven(scaled * row.gross, Wide(kUnitsPerRand) * g);
    return divideHalfEven(scaled, kUnitsPerRand);
}

bool startsInTime(const QDate &startDate)
{
    return startDate.isValid() && startDate >= kEtiStart;
}

// The employee of the row is one the ordinary rule claims for, whatever the
// month number.
bool ordinaryCandidate(Rule rule, const MonthFigures &row, const EmployeeFacts &employee)
{
    const double age = ageOn(employee.birthDate, row.perEndDate);
    return age >= kYoungest && age <= kOldest && startsInTime(row.startDate) && !row.disqualified
           && (rule != Rule::Current || employee.firstAfterStart);
}

RuleResult ordinaryRule(Rule rule, const MonthFigures &row, const EmployeeFacts &employee)
{
    const bool reduced = reducedHours(row, employee);
    const qint64 g = fullTimeGross(row, employee);
    const double m = row.monthNumber;
    const BandSet &set = ruleSet(rule, row.perEndDate);
    const bool qualifies = ordinaryCandidate(rule, row, employee);
    qint64 eti = 0;
    if (qualifies && m > 12 && m <= 24)
        eti = bandResult(set, set.secondYear, g, row, reduced);
    else if (qualifies && m > 0 && m <= 12)
        eti = bandResult(set, set.firstYear, g, row, reduced);
    if (g >= set.t3 || m > 24)
        eti = 0;
    return {true, g, eti};
}

RuleResult reliefRule(Rule rule, const MonthFigures &row, const EmployeeFacts &employee)
{
    const int first = rule == Rule::ReliefApr2020 ? 4 : 8;
    if (row.month < first || row.month > first + 3)
        return {false, row.grossM, row.etiM};
    const bool reduced = reducedHours(row, employee);
    const qint64 g = fullTimeGross(row, employee);
    const double age = ageOn(employee.birthDate, row.perEndDate);
    const double m = row.monthNumber;
    if (age < kYoungest || age > kOldestRelief || row.disqualified)
        return {true, g, row.etiM};
    const BandSet &youth = kReliefYouth;
    qint64 eti = 0;
    if (age <= kOldest && startsInTime(row.startDate) && m <= 24) {
        if (m > 12)
            eti = bandResult(youth, youth.secondYear, g, row, reduced);
        else if (m > 0)
            eti = bandResult(youth, youth.firstYear, g, row, reduced);
    } else {
        eti = bandResult(kReliefBase, kReliefBase.firstYear, g, row, reduced);
    }
    if (g >= youth.t3)
        eti = 0;
    return {true, g, eti};
}

}  // namespace

const QList<BandSet> &ordinaryBandSets()
{
    return kOrdinary;
}
const BandSet &reliefBaseSet()
{
    return kReliefBase;
}
const BandSet &reliefYouthSet()
{
    return kReliefYouth;
}

const BandSet &bandSetOn(const QDate &day, const QList<BandSet> &sets)
{
    const BandSet *found = &sets.front();
    for (const BandSet &set : sets)
        if (day.isValid() && set.from <= day)
            found = &set;
    return *found;
}

Wide bandAmountScaled(const BandSet &set, const Band &band, qint64 g)
{
    if (g < set.t1)
        return Wide(g) * band.risingRate;
    if (g < set.t2)
        return Wide(band.maximum) * kUnitsPerRand;
    if (g < set.t3)
        return Wide(band.maximum) * kUnitsPerRand - Wide(g - set.t2) * band.fallingRate;
    return 0;
}

qint64 divideHalfEven(Wide numerator, Wide denominator)
{
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    const bool negative = numerator < 0;
    const Wide n = negative ? -numerator : numerator;
    Wide q = n / denominator;
    const Wide twice = (n % denominator) * 2;
    if (twice > denominator || (twice == denominator && q % 2 == 1))
        ++q;
    return qint64(negative ? -q : q);
}

// ---- the month-to-period map --------------------------------------------

namespace {

// A month counts only its periods that are processed: it ends at its last
// posted period, and a month none of whose periods is posted has none (the
// next period, which posting adds to the calendar, holds no pay yet).
void keepProcessedPeriods(MonthMap &map, int month, const QList<PayPeriod> &periods)
{
    int last = 0;
    for (const PayPeriod &p : periods)
        if (p.posted && p.number >= map.start[month] && p.number <= map.end[month])
            last = std::max(last, p.number);
    if (last == 0)
        map.start[month] = 0;
    map.end[month] = last;
}

}  // namespace

MonthMap monthMap(const QList<PayPeriod> &periods)
{
    MonthMap map;
    if (periods.isEmpty())
        return map;
    const int base = periods.front().number - 1;
    for (const PayPeriod &p : periods) {
        const int m = p.end.month();
        if (m < 1)
            continue;
        if (map.start[m] == 0)
            map.start[m] = p.number;
        if (m != 3 || p.number - map.end[3] < base + 7)
            map.end[m] = p.number;
    }
    int lastPosted = 0;
    for (int i = 0; i < periods.size(); ++i)
        if (periods[i].posted)
            lastPosted = i;
    for (int i = int(periods.size()) - 1; i >= lastPosted; --i)
        if (periods[i].end.month() == 3 && periods.size() >= 12)
            map.end[2] = periods[i].number;
    for (int m = 1; m <= 12; ++m)
        keepProcessedPeriods(map, m, periods);
    return map;
}

// ---- employment facts ----------------------------------------------------

qint64 daysBetween(const QDate &from, const QDate &to)
{
    return (from.isValid() ? from : kZeroDate).daysTo(to.isValid() ? to : kZeroDate);
}

int monthsOf(qint64 days)
{
    return int(std::trunc(double(days) / kDaysPerYear * 12 + 1));
}

namespace {

int etiMonthsOf(const ServicePeriod &s)
{
    if (!s.end.isValid() || s.end < kEtiStart)
        return 0;
    if (s.start.isValid() && s.start > kEtiStart)
        return monthsOf(daysBetween(s.start, s.end));
    return monthsOf(daysBetween(kEtiStart, s.end));
}

}  // namespace

MonthEmployment monthEmployment(const QList<ServicePeriod> &services, const QDate &perEndDate)
{
    MonthEmployment result;
    int earlier = 0;
    int inForce = -1;
    for (int i = int(services.size()) - 1; i >= 0 && inForce < 0; --i)
        if (daysBetween(services[i].start, perEndDate) >= 0)
            inForce = i;
    if (inForce >= 0) {
        result.startDate = services[inForce].start;
        for (int i = 0; i < inForce; ++i)
            earlier += etiMonthsOf(services[i]);
    } else if (!services.isEmpty()) {
        result.startDate = services.front().start;
    }
    result.monthNumber = monthsOf(daysBetween(result.startDate, perEndDate)) + earlier;
    return result;
}

int earlierEtiMonths(const QList<ServicePeriod> &services)
{
    if (services.isEmpty())
        return 0;
    const ServicePeriod &last = services.back();
    int total = 0;
    for (const ServicePeriod &s : services)
        if (s.start != last.start || s.end != last.end)
            total += etiMonthsOf(s);
    return total;
}

QDate chosenStartDate(const QList<ServicePeriod> &services, StartChoice choice)
{
    if (services.isEmpty())
        return QDate();
    switch (choice) {
    case StartChoice::First: return services.front().start;
    case StartChoice::Last: return services.back().start;
    case StartChoice::FirstAfterStart: break;
    }
    for (const ServicePeriod &s : services)
        if (s.start.isValid() && s.start >= kEtiStart)
            return s.start;
    return services.back().start;
}

bool dismissedWithin(const QList<ServicePeriod> &services, const QDate &from, const QDate &to)
{
    for (const ServicePeriod &s : services)
        if (s.end.isValid() && s.end >= from && s.end <= to)
            return true;
    return false;
}

bool firstEmployedAfterStart(const QList<ServicePeriod> &services)
{
    return !services.isEmpty() && services.front().start.isValid() && services.front().start > kEtiStart;
}

// ---- the amount rules ----------------------------------------------------

double ageOn(const QDate &birthDate, const QDate &day)
{
    return double(daysBetween(birthDate, day)) / kDaysPerYear;
}

bool reducedHours(const MonthFigures &row, const EmployeeFacts &employee)
{
    return row.hours < kFullTimeHours || employee.partTime;
}

qint64 fullTimeGross(const MonthFigures &row, const EmployeeFacts &employee)
{
    if (!reducedHours(row, employee))
        return row.gross;
    if (row.hours == 0)
        return row.grossM;
    return qint64(rtl::roundHalfEven((long double)row.gross * kFullTimeHours / (long double)row.hours));
}

bool qualifies(Rule rule, const MonthFigures &row, const EmployeeFacts &employee)
{
    const bool relief = rule == Rule::ReliefApr2020 || rule == Rule::ReliefAug2021;
    return !relief && ordinaryCandidate(rule, row, employee) && row.monthNumber > 0 && row.monthNumber <= 24;
}

qint64 grossLimit(Rule rule, const QDate &perEndDate)
{
    return ruleSet(rule, perEndDate).t3;
}

RuleResult applyRule(Rule rule, const MonthFigures &row, const EmployeeFacts &employee)
{
    if (rule == Rule::ReliefApr2020 || rule == Rule::ReliefAug2021)
        return reliefRule(rule, row, employee);
    return ordinaryRule(rule, row, employee);
}

std::optional<qint64> readMinimumWage(const QString &text)
{
    double value = 0;
    if (!rtl::TryPointStrToFloat(text.trimmed(), value) && !rtl::TryStrToFloat(text, value))
        return std::nullopt;
    if (!std::isfinite(value) || value < 0)
        return std::nullopt;
    const auto units = rtl::TryToCurrency(value);
    if (!units)
        return std::nullopt;
    return units->units();
}

}  // namespace kv::returns::eti
