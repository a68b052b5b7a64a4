#pragma once
// The report engine's layout of the employee reports (EmployeeReports.h):
// the title and heading lines, the column captions on every page, each
// section's heading as a group header with its lines below it, and the page
// footer. The texts are values, never layout text, so a name holding
// "[...]" prints as it is.
//
// previewEmployeeReport lays every employee report out so and shows the
// engine's preview.

#include "employees/EmployeeReports.h"

#include <memory>

namespace kv::store {
class ClientDataSet;
}

namespace kv::report {
class Report;
}

namespace kv::employees {

// Fills `rows` (created here) with one record per line of each section,
// and one blank record for a section without lines, so that its heading
// prints: Section, Blank, Head1..Head4, Col1..ColN.
void fillEmployeeReportRows(const EmployeeReport &report, store::ClientDataSet &rows);

// The layout over rows filled by fillEmployeeReportRows.
std::unique_ptr<report::Report> employeeReportLayout(const EmployeeReport &report, store::ClientDataSet &rows);

// Lays the report out and shows the preview modally.
void showEmployeeReport(const EmployeeReport &report);

}  // namespace kv::employees
