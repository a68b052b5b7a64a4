#pragma once
// The clock form's two reports: the clock times of every pay sheet in scope
// with its register rows (FR_PDFKlokDetail, saved as "Clk_..." PDFs in the
// payroll's "PDFKlokDetail" folder) and the weekly hours (FR_KlokReport).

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
