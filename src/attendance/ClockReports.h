#pragma once
// The clock form's reports: the clock times of every pay sheet in scope
// with its register rows (FR_PDFKlokDetail, saved as "Clk_..." PDFs in the
// payroll's "PDFKlokDetail" folder), the same for a range of employees in
// the preview ("Detail", FR_KlokReport2) and the weekly hours (FR_KlokReport).

#include "platform/report/Document.h"
#include "platform/report/Report.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace kv::attendance {

struct ClockTables;
struct WeeklyHeading;

// The clock-times report over the pay sheets (under their filter) and
// their register rows.
std::unique_ptr<report::Report> clockTimesReport(ClockTables &tables);
// "Detail": the clock times of the pay sheets in scope with the days' hours
// and the first four IN/OUT pairs of each register row, on A4 landscape.
std::unique_ptr<report::Report> clockDetailReport(ClockTables &tables);
// The pay-sheet filter of "Detail": employee numbers from `first` to `last`
// (none when `first` is the greater).
QString detailRangeFilter(int first, int last);
// Lays "Detail" out over the pay sheets of the company record's range
// (BKlok to EKlok), which replaces the pay sheets' filter; afterwards, an
// error included, the pay sheets are left without a filter.
report::Document prepareClockDetail(ClockTables &tables);
// The folder the clock-times PDFs go to, created when missing.
QString clockPdfFolder(const QString &payrollFolder);
// Writes the clock-times report as `fileName` in `folder`; returns its path.
QString saveClockTimesPdf(ClockTables &tables, const QString &folder, const QString &fileName);

// The weekly hours report over the weekly hours table.
struct WeeklyReportTitle {
    QString companyName;
    QString workgroup;  // the group filtered on, or "All workgroups"
};
std::unique_ptr<report::Report> weeklyHoursReport(ClockTables &tables, const WeeklyHeading &heading,
                                                  const WeeklyReportTitle &title);

}  // namespace kv::attendance
