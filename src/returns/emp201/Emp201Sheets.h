#pragma once
// The workbooks and the file of the EMP201 reconciliation: the comparison of
// a year's payrolls side by side ("Compare Report"), the year sheet of the
// annual report ("Annual Report") and its fallback "Annual_Report.csv". The
// sheets are written as .xlsx files into the exports folder
// (reports::ExportSheet::exportFolder) and opened with the desktop's program,
// unsaved work of the clerk's from there on. Every formula is written with
// the value it gives, so a reader that does not recalculate shows the
// figures too.

#include "returns/emp201/Emp201Rules.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace kv::excel {
class Workbook;
}

namespace kv::returns::emp201 {

// The money format of the comparison's amount cells.
inline const QString kCompareMoneyFormat = QStringLiteral("R# ##0.00;-R# ##0.00");

// "Compare Report" over the year's rows of every payroll: a block of seven
// columns per payroll (in the order the payrolls are first met), and from
// two payrolls on a block of their combined totals and one of the declared
// totals against them. Columns are named without limit (excel::ColumnName).
void buildCompareSheet(excel::Workbook &book, store::DataSet &empDetail, const QString &finYear);

// "Annual Report": the twelve months' amounts, declared amounts and
// differences by code, the year totals and the ETI carried over.
void buildYearSheet(excel::Workbook &book, const QString &company, const QString &finYear,
                    const std::vector<AnnualMonth> &months);

// The lines of "Annual_Report.csv": the company and the year, the heading,
// one line a month. A field holding the separator is quoted.
QStringList annualCsvLines(const QString &company, const QString &finYear, const std::vector<AnnualMonth> &months);

// Build, write and open: the comparison workbook, and the year sheet or,
// when that cannot be written, "Annual_Report.csv" in the program folder.
// Each returns the path written.
QString exportCompareReport(store::DataSet &empDetail, const QString &finYear);
QString exportAnnualReport(const QString &company, const QString &finYear, const std::vector<AnnualMonth> &months);

}  // namespace kv::returns::emp201
