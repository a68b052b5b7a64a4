#pragma once
// The Employment Tax Incentive of one employee and calendar month, worked
// out without tables: the band sets of the incentive's history held as
// data, the month-to-period map of a pay-period calendar, the employment
// facts of a month (start in force, month number, dismissal within the
// month) and the five amount rules of the ETI form.
//
// Amounts are counted in ten-thousandths of a rand (the currency type's
// units) and every division rounds half to even on the exact quotient, so
// that a rule's amount is right to the ten-thousandth; the ETI claimed is
// stored rounded to the cent (`claimedUnits` of EtiColumns.h).

#include <QDate>
#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace kv::returns::eti {

inline constexpr qint64 kUnitsPerRand = 10000;
// An empty date in the day arithmetic of the month figures.
inline const QDate kZeroDate(1899, 12, 30);
// The first day of the incentive.
inline const QDate kEtiStart(2013, 10, 1);

// One age band: the maximum and the rates, each in ten-thousandths (0.75
// is 7500). The rising rate applies below the first threshold, the
// falling rate from the second threshold on.
struct Band {
    qint64 maximum = 0;  // units
    int risingRate = 0;
    int fallingRate = 0;
};

struct BandSet {
    const char *name;
    const char *source;
    QDate from;                     // first day in force
    qint64 t1 = 0, t2 = 0, t3 = 0;  // thresholds, units
    Band firstYear;                 // months 1 to 12
    Band secondYear;                // months 13 to 24
};

// The sets the ordinary rules use, oldest first.
const QList<BandSet> &ordinaryBandSets();
// The set in force on `day`; the earliest set before it.
const BandSet &bandSetOn(const QDate &day, const QList<BandSet> &sets);
// The 750-band of the two relief rules (every age from 18 to 65).
const BandSet &reliefBaseSet();
// The youth amounts of the relief rules: the 2019 set plus the 750-band.
const BandSet &reliefYouthSet();

// The band's amount for a gross of `g` units, times 10000 (exact).
__extension__ typedef __int128 Wide;
Wide bandAmountScaled(const BandSet &set, const Band &band, qint64 g);

// numerator / denominator rounded half to even; denominator > 0.
qint64 divideHalfEven(Wide numerator, Wide denominator);

// ---- the month-to-period map --------------------------------------------

struct PayPeriod {
    int number = 0;
    QDate begin, end;
    bool posted = false;  // `Opdateer` "JA"
};

// First and last pay period of each calendar month (index 1 to 12); 0
// where a month has none. A period belongs to the month of its last day;
// the periods of the March after the tax year count to February. A month
// counts its posted periods only: it ends at the last of them, and has none
// while none is posted.
struct MonthMap {
    std::array<int, 13> start{};
    std::array<int, 13> end{};
};
MonthMap monthMap(const QList<PayPeriod> &periods);

// ---- employment facts ----------------------------------------------------

struct ServicePeriod {
    QDate start, end;  // invalid when empty
};

// Whole months of a day difference: Int(days / 365.25 * 12 + 1).
int monthsOf(qint64 days);
qint64 daysBetween(const QDate &from, const QDate &to);  // empty reads as the zero date

struct MonthEmployment {
    QDate startDate;         // the employment in force at the month's end
    double monthNumber = 0;  // MNo
};
// `services` in the order entered. `perEndDate` invalid for a month
// without pay periods.
MonthEmployment monthEmployment(const QList<ServicePeriod> &services, const QDate &perEndDate);
// Whether an employment ended between `from` and `to`, both included.
bool dismissedWithin(const QList<ServicePeriod> &services, const QDate &from, const QDate &to);
// "EMonth" of "Calc EMonth": the ETI months of every employment period
// but those with the latest period's two dates.
int earlierEtiMonths(const QList<ServicePeriod> &services);
// The start dates of the start-date commands: the first period's, the
// last period's, and the earliest on or after 1 October 2013 (the last
// period's when none); invalid without periods.
enum class StartChoice { First, Last, FirstAfterStart };
QDate chosenStartDate(const QList<ServicePeriod> &services, StartChoice choice);
// Whether the first employment began after 1 October 2013.
bool firstEmployedAfterStart(const QList<ServicePeriod> &services);

// ---- the amount rules ----------------------------------------------------

enum class Rule {
    Current,        // "Process ETI from Mar 2022": the bands of each month
    From2019,       // "Process ETI "
    Limit6000,      // "ETI Calc R6000 Limit"
    ReliefApr2020,  // months 4 to 7
    ReliefAug2021,  // months 8 to 11
};

struct EmployeeFacts {
    QDate birthDate;
    bool partTime = false;         // `Bklere0`
    bool firstAfterStart = false;  // `Bklere9`
};

struct MonthFigures {
    int month = 0;
    qint64 gross = 0;  // units
    double hours = 0;
    QDate startDate, perEndDate;
    bool disqualified = false;
    double monthNumber = 0;
    qint64 grossM = 0;  // as stored before the rule
    qint64 etiM = 0;    // as stored before the rule
};

struct RuleResult {
    bool touched = false;  // the row is written
    qint64 grossM = 0;
    qint64 etiM = 0;
};

double ageOn(const QDate &birthDate, const QDate &day);
bool reducedHours(const MonthFigures &row, const EmployeeFacts &employee);
qint64 fullTimeGross(const MonthFigures &row, const EmployeeFacts &employee);
RuleResult applyRule(Rule rule, const MonthFigures &row, const EmployeeFacts &employee);
// Whether an ordinary rule claims for the row: aged 18 to 29 at its end,
// employed from 1 October 2013 (first employed after it, for the current
// rule), not marked as not qualifying, in the first 24 months. False under
// the relief rules.
bool qualifies(Rule rule, const MonthFigures &row, const EmployeeFacts &employee);
// The full-time gross from which the rule's bands give nothing, in units.
qint64 grossLimit(Rule rule, const QDate &perEndDate);

// Reads the minimum wage box: a decimal number of at least 0 with "." or
// the regional separator, no thousands separator. Nothing for a bad text.
std::optional<qint64> readMinimumWage(const QString &text);

}  // namespace kv::returns::eti
