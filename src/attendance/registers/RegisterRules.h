#pragma once
// The attendance register's rules, without tables or a dialog: the weekday
// names, the normal hours of a week-template row, the hours of a day's three
// begin and end pairs and their split into normal hours, overtime, double
// hours and double days, the hours per day typed on the week page, and the
// settings in VERWERK.INI [REGISTER].
//
// The daily split, with N the day's normal hours (-1 marks a Sunday or a
// public holiday), W the hours worked and U the hours per day; the first
// matching line wins:
//   N = -1, Sunday     W <= 0: nothing;  0 < W < 1: double hours 1;
//                      1 <= W < 2: double hours W;  2 <= W <= 5: normal U;
//                      5 < W <= U: double days 1;  else double hours W
//   N = -1, weekday    W <= 0: normal U;  0 < W <= 1: normal U - 1 and
//                      double hours 1;  1 < W < 2: normal U - W and double
//                      hours W;  2 <= W <= U or W <= 5: double days 1;
//                      else double hours W
//   otherwise          W > N: normal N, overtime W - N;  W < N: normal W,
//                      absent N - W - leave;  W = N: normal W
// A result of exactly 0 is left empty; nothing is rounded.

#include <QDate>
#include <QString>
#include <QTime>

#include <array>
#include <optional>

namespace kv::attendance::registers {

// The weekday name of a date, "Sondag" to "Saterdag".
QString weekdayName(const QDate &date);
// The names in the week template's order, Sunday first.
const std::array<QString, 7> &weekdayNames();

// The hours of one begin and end pair: 0 unless both are set; negative when
// the end lies before the begin, unless `acrossMidnight`, when the end then
// falls on the next day.
double pairHours(const QTime &begin, const QTime &end, bool acrossMidnight = false);

// A week-template row's normal hours: -1 on a Sunday ("Sondag" or "Sunday"
// in any case), else the sum of its two stretches, unrounded.
double weekNormal(const QString &day, const QTime &begin1, const QTime &end1, const QTime &begin2, const QTime &end2);

// The times worked on one register day; the third pair may cross midnight.
struct DayTimes {
    std::array<QTime, 3> begin;
    std::array<QTime, 3> end;
};
double hoursWorked(const DayTimes &times);

// One register day's calculated fields; an empty optional is a field left
// without a value.
struct DaySplit {
    std::optional<double> worked;       // UreGewerk
    std::optional<double> normal;       // Oortyd0, "Uurloon"
    std::optional<double> overtime;     // Oortyd 1, "Oortyd"
    std::optional<double> doubleHours;  // Oortyd 2, "UurX2"
    std::optional<double> doubleDays;   // Oortyd3, "DagX2"
    std::optional<double> absent;       // ASV
};

// `normalHours` is the day's `Normale Ure` (empty reads 0), `leave` the sum
// of its BV, OV, SV and MV, `hoursPerDay` the week page's U. The date
// counts only on a special overtime day (N = -1).
DaySplit splitDay(const QDate &date, double normalHours, double worked, double leave, double hoursPerDay);

// A register row's stored values as the split reads them (empty numbers
// read 0).
struct RegisterDay {
    QDate date;
    double normalHours = 0;
    DayTimes times;
    std::array<double, 4> leave{};  // BV, OV, SV, MV
};
DaySplit splitDay(const RegisterDay &day, double hoursPerDay);

// The hours per day as the calculations read the week page's text: the
// number in the regional format, 0 when it is none.
double hoursPerDayOf(const QString &text);
// Empty when the text is a number above 0; otherwise the message that
// refuses it, before anything is written.
QString hoursPerDayProblem(const QString &text);

// The carried quantities of a register: the sums of every row's fields.
struct RegisterSums {
    long double worked = 0, normal = 0, overtime = 0, doubleHours = 0, doubleDays = 0;
    void add(const DaySplit &day);
};

// VERWERK.INI [REGISTER], which the fast-entry form's leave page reads too.
struct RegisterSettings {
    QString hoursPerDay = QStringLiteral("9");  // UREPERDAG
    bool leaveInDays = true;                    // OMSKAKEL
};
RegisterSettings readRegisterSettings(const QString &iniPath);
void writeRegisterSettings(const QString &iniPath, const RegisterSettings &settings);

}  // namespace kv::attendance::registers
