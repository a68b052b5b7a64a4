#pragma once
// The rules of the UI19 declaration and the work schedule that need no
// tables: the calendar year of a row of the month-to-period table (whose
// rows and cleaning the returns share, returns/common/MonthPeriods.h), the
// hours of a month, the figures of an employee, the employment span of the
// month and the reason codes the forms print.

#include "returns/common/MonthPeriods.h"
#include "returns/uif/UifReturn.h"

#include <QDate>
#include <QHash>
#include <QString>

#include <optional>
#include <vector>

namespace kv::returns {

// The twelve months of the tax year as the month-to-period table and the
// options dialog name them.
QStringList ui19MonthNames();

// The calendar year of a month whose first period begins on `firstBegin`
// and whose last period ends on `lastEnd` (an invalid date counts as year
// 0): the year of both when they agree, else the first year when its 31
// December lies more than 16 days after `firstBegin`, else the later one.
int monthRowYear(const QDate &firstBegin, const QDate &lastEnd);
int monthRowYear(const MonthPeriods &row, const PeriodCalendar &periods);

// The hours of a month: none when `deeltal` is 0, else the recorded hours,
// or the basic-wage quantity times `deeltal` when none were recorded.
double hoursWorked(double basicQuantity, double recordedHours, double deeltal);

// RESET.INI [RESET] DEELTAL: its first five characters as a number in the
// regional format. Raises, naming the setting and `path`, when they are not.
double ui19Deeltal(const QString &text, const QString &path);

// One line of the employment history (`Ontslag`).
struct ServiceRecord {
    QDate employed, dismissed;  // dismissed: invalid while employed
    QString reason;             // `RedeVirOntslag`
};

// The span of the month: the first record whose span holds `reference`
// (an open one runs to the day after it), else the last one; for an
// employee without records, empty dates and reasons.
struct ChosenSpan {
    QDate employed;
    QDate dismissed;  // invalid for an open span
    QString line1, line2;
};
ChosenSpan chooseSpan(const std::vector<ServiceRecord> &records, const QDate &reference);

// `ReasonCode` of a schedule row: the first reason line, "#", and for a
// non-contributor the second line.
QString scheduleReasonCode(const ChosenSpan &span, bool contributor);
// The termination reason code the UI19 forms print: the first two
// characters before the first "#".
QString terminationReasonCode(const QString &reasonCode);
// The non-contributor reason code of a work-schedule line: the first two
// characters after the first "#".
QString nonContributorReasonCode(const QString &reasonCode);

// The three layouts of the month's UI19 declaration.
enum class Ui19Layout { Portrait, PerWorker, Landscape };

// An employee-number range typed into an options dialog.
struct EmployeeRange {
    int from = 1, to = 9999;
    bool contains(int number) const { return number >= from && number <= to; }
};

}  // namespace kv::returns
