#pragma once
// The blank attendance registers that the register printing form prints for
// filling in by hand, one report layout per register: the weekly register
// (portrait, or landscape on request), the two-weekly and the monthly
// register, the name list and the register with comments. Each lists the
// pay sheets its option chooses (everyone, one work group, one pay group)
// in the pay sheets' own order; the columns, widths, heights, margins and
// texts of each are data below.
//
// Also the captions the registers carry, kept in "Begindag.ini" in the
// payroll's folder, and the headings filled at the start of every print.

#include "platform/report/Report.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <memory>
#include <vector>

namespace kv::store {
class DataSet;
}

namespace kv::attendance::registers {

// ---- captions ("Begindag.ini")

struct RegisterCaptions {
    std::array<QString, 7> days{QStringLiteral("Mon"), QStringLiteral("Tue"), QStringLiteral("Wen"),
                                QStringLiteral("Thu"), QStringLiteral("Fri"), QStringLiteral("Sat"),
                                QStringLiteral("Sun")};
    QString timeWorked = QStringLiteral("07h00 to 17h00");
    QString timeOff = QStringLiteral("13h00 to 14h00");

    bool operator==(const RegisterCaptions &) const = default;
};

// "Begindag.ini" in the folder.
QString captionsFile(const QString &folder);
// Writes the defaults into the file first when it does not exist, then
// reads the nine captions (each with its default).
RegisterCaptions loadCaptions(const QString &folder);
void saveCaptions(const QString &folder, const RegisterCaptions &captions);

// ---- headings

// The two-letter English weekday of start + offset - 1 ("Su", "Mo", "Tu",
// "We", "Th", "Fr", "Sa"); offset 1 is the start date itself.
QString DayAbbreviation(int offset, const QDate &start);
// The monthly register's 31 day headings from its first day.
QStringList monthHeadings(const QDate &start);

enum class RegisterOption { Everyone = 0, PerWorkgroup = 1, PerGroup = 2 };

// Which pay sheets a register lists.
struct SheetChoice {
    RegisterOption option = RegisterOption::Everyone;
    QString workgroup;  // "Per Workgroup": the company record's work group
    QVariant payGroup;  // "Per Group": a number, or null when none was typed
};
// The choice as a filter expression over the pay sheets, values quoted for
// the table engine ("" lists every pay sheet). A pay group left empty lists
// the pay sheets without one.
QString sheetFilter(const SheetChoice &choice);

// What the headings of every register show; an empty text prints nothing.
struct RegisterHeading {
    QString period;  // "<start> To <end>"
    QString company;
    QString timeWorked;  // "Time Worked : 07h00 to 17h00"
    QString timeOff;     // "Time Off : 13h00 to 14h00"
    QString workgroup;   // "Workgroup : A"
    // The weekly and two-weekly registers: the seven day captions; the
    // monthly register: the 31 weekday headings; the register with
    // comments: the fifteen headings of five days.
    QStringList captions;
};

// The heading texts: the period in short date format (empty when either
// date is missing), the working and time-off texts (empty when not typed),
// the work group only for "Per Workgroup".
RegisterHeading headingFor(const QDate &start, const QDate &end, const RegisterCaptions &captions,
                           const QString &company, const SheetChoice &choice);
// The register with comments' fifteen headings: each of the first five day
// captions followed by "A" and "B".
QStringList commentHeadings(const RegisterCaptions &captions);

// ---- layouts

enum class RegisterKind { Weekly, WeeklyLandscape, TwoWeekly, Monthly, NameList, WithComments };

// The layout's own name ("FR_WeeklyReg2", ...).
QString layoutName(RegisterKind kind, RegisterOption option);

// The register over the pay sheets (open; fields Nommer, Naam, Werkspan,
// BetaalGrp), listing those of the choice.
std::unique_ptr<report::Report> registerReport(RegisterKind kind, const SheetChoice &choice,
                                               const RegisterHeading &heading, store::DataSet &sheets);

}  // namespace kv::attendance::registers
