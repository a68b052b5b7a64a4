/*
 * Lays out the period register as a sheet: the heading's two date texts become a run of days, the
 * days become columns, and the pay sheets become rows. The dates are parsed and the column count
 * checked before the sheet is opened, so a failure there leaves the sheet untouched. The number of
 * days fixes where the closing "Nr" column falls, and the row counter kept during the walk fixes
 * how far down the borders reach.
 */
#include "attendance/registers/PeriodWorkbook.h"

#include "platform/excel/Cells.h"
#include "platform/rtl/DateText.h"
#include "platform/store/DataSet.h"
#include "platform/store/DataSetGuards.h"
#include "reports/ExportSheet.h"

#include <QStringList>

#include <cstdlib>

namespace kv::attendance::registers {

namespace {

constexpr int kFirstDayColumn = 3;
constexpr int kDayRow = 5;
constexpr int kHeadingRow = 6;
constexpr int kHeadingWidth = 12;  // the title rows are merged over A to L

// Needs a valid date: Qt gives 0 as the weekday of an invalid one, which would index before the
// list.
QString weekdayName(const QDate &date)
{
    static const QStringList names{"Mon", "Tue", "Wen", "Thu", "Fri", "Sat", "Sun"};  // by Qt's 1 = Monday
    return names.at(date.dayOfWeek() - 1);
}

// Blank text is caught first, so a missing period gives the message that tells the user what to do
// instead of a conversion error.
QDate headingDate(const QString &text)
{
    if (text.trimmed().isEmpty())
        throw NoRegisterDates();
    return rtl::StrToDate(text);
}

// The text goes into column A because a merged range shows its upper left cell.
void writeMerged(reports::ExportSheet &sheet, int row, const QString &text)
{
    sheet.WriteText(row, 1, text);
    sheet.MergeRange(sheet.SheetRange(row, 1, row, kHeadingWidth));
}

}  // namespace

NoRegisterDates::NoRegisterDates()
    : KovaldiError(QStringLiteral("The period register has no dates: the current period is not in the period "
                                  "calendar. Tick \"Alternative Dates\" and choose the dates, or set up the "
                                  "period."))
{
}

std::vector<PeriodDay> periodDays(const QDate &from, const QDate &to)
{
    // The 1st to the 7th are 6 days apart, so the loop runs from 0 to 6 and gives 7 entries, both
    // ends included.
    const qint64 n = std::llabs(from.daysTo(to));
    std::vector<PeriodDay> days;
    days.reserve(size_t(n + 1));
    for (qint64 i = 0; i <= n; ++i) {
        const QDate date = from.addDays(i);
        // Padded with a zero to two digits: the 5th becomes "05".
        days.push_back({date, weekdayName(date), QStringLiteral("%1").arg(date.day(), 2, 10, QLatin1Char('0'))});
    }
    return days;
}

void writePeriodRegister(reports::ExportSheet &sheet, const PeriodHeading &heading, store::DataSet &sheets)
{
    const std::vector<PeriodDay> days = periodDays(headingDate(heading.start), headingDate(heading.end));
    // Seven days fill columns 3 to 9 (C to I), so "Nr" lands in 3 + 7 = 10, column J.
    const int last = kFirstDayColumn + int(days.size());  // the "Nr" column
    if (last > excel::kMaxColumns)
        throw KovaldiError(QStringLiteral("The period register of %1 days does not fit on a sheet of %2 columns.")
                               .arg(days.size())
                               .arg(excel::kMaxColumns));

    sheet.OpenExportSheet(QStringLiteral("Attendance Register"));
    writeMerged(sheet, 1, QStringLiteral("Attendance Register: %1 To %2").arg(heading.start, heading.end));
    writeMerged(sheet, 2, heading.company);
    writeMerged(sheet, 3,
                QStringLiteral("Time Worked: ") + heading.timeWorked + QStringLiteral(" Time Off: ") + heading.timeOff);
    sheet.WriteText(kHeadingRow, 1, QStringLiteral("Number"));
    sheet.WriteText(kHeadingRow, 2, QStringLiteral("Name"));
    for (size_t i = 0; i < days.size(); ++i) {
        sheet.WriteText(kDayRow, kFirstDayColumn + int(i), days[i].day);
        sheet.WriteText(kHeadingRow, kFirstDayColumn + int(i), days[i].weekday);
    }
    sheet.WriteText(kHeadingRow, last, QStringLiteral("Nr"));

    // Starts on the heading row and is raised before each write, so the first pay sheet goes to
    // row 7 with running number 7 - 6 = 1. Without pay sheets it stays 6 and the borders close
    // under the headings.
    int row = kHeadingRow;
    {
        // Both guards last for this block alone and end with it, also when reading a field throws.
        const store::ControlsOff off(sheets);
        const store::NoCalcFields plain({&sheets});
        for (sheets.First(); !sheets.Eof(); sheets.Next()) {
            ++row;
            sheet.WriteText(row, 1, sheets.FieldByName(QStringLiteral("Nommer")).AsString());
            sheet.WriteText(row, 2, sheets.FieldByName(QStringLiteral("Naam")).AsString());
            sheet.WriteText(row, last, QString::number(row - kHeadingRow));
        }
    }
    // Every edge of every cell from A5 to the "Nr" column of the last row.
    sheet.SetBorders(sheet.SheetRange(QStringLiteral("A%1").arg(kDayRow),
                                      excel::ColumnName(last) + QString::number(row)));
}

}  // namespace kv::attendance::registers
