#pragma once
// The lists of the pay-sheet form's menu "Verslae slegs vir huidige
// periode", over the current period's pay sheets: the spreadsheet-like
// summaries of earnings and of deductions, the quantities of earning slots
// 1 to 5 and 6 to 10, the balances of deduction slots 3 to 10 and the name
// list of the contributors to account 13. Each filters the pay sheets for
// its preview and puts the table's filter back on every way out.

#include <QDateTime>
#include <QString>

#include <array>
#include <functional>
#include <memory>

class QWidget;

namespace kv::report {
class Report;
struct Document;
}  // namespace kv::report

namespace kv::store {
class ClientDataSet;
class DataSet;
}  // namespace kv::store

namespace kv::payslips {

enum class SummaryReport { Earnings, Deductions, Quantities1, Quantities2, Balances, Account13 };

// The layout's name, also the title of its preview.
QString layoutName(SummaryReport report);

// The pay sheets a list shows: for the first five the paid pay sheets of
// the company's work-group and employee-number ranges (the work groups
// quoted as text, so that any name selects its own pay sheets), for the
// account-13 list the paid pay sheets with a deduction in slot 3.
QString summaryFilter(SummaryReport report, kv::store::DataSet &company);

// The heading row of the two summaries (`CDS_SumEarnings`): for column c
// the first ten characters of the description of account c (earnings) or
// 10 + c (deductions) in `Label`(2 + c) and characters 11 to 20 in
// `Label`(18 + c); the work-group range in `Label14` and `Label18`.
// `descriptions` are those of accounts 1 to 20.
std::unique_ptr<kv::store::ClientDataSet> summaryHeadings(SummaryReport report,
                                                          const std::array<QString, 20> &descriptions,
                                                          const QString &fromWorkgroup, const QString &toWorkgroup);

struct SummarySources {
    kv::store::DataSet *sheets = nullptr;     // the pay sheets, filtered by the caller
    kv::store::DataSet *company = nullptr;    // the company record, on its record
    kv::store::DataSet *employees = nullptr;  // an employee cursor of its own (account-13 list)
    kv::store::DataSet *headings = nullptr;   // the heading row (summaries)
    QString payrollName;
    QDateTime printDateTime;  // invalid: the moment of preparing
};

std::unique_ptr<kv::report::Report> summaryReport(SummaryReport report, const SummarySources &sources);
// Laid out from the first pay sheet, so that the first page's headings
// show its descriptions.
kv::report::Document prepareSummaryReport(SummaryReport report, const SummarySources &sources);

// What the commands are given by the pay-sheet form.
struct SummaryCommand {
    QWidget *form = nullptr;
    kv::store::ClientDataSet *options = nullptr;  // the form's CDS_BSOpsies, closed after a summary
    // Shows the print options dialog modally (the summaries only).
    std::function<void()> showOptions;
    QString payrollName;  // from the form's payroll-name row
};

// "Sigblad verdienstes", "Sigblad aftrekkings", "Hoeveelhede 1-5",
// "Hoeveelhede 6 -10", "Skuld Balanse" and "Rekening nommer 13". The data
// module's pay sheets, company record and employees must be open.
void printSummaryReport(SummaryReport report, const SummaryCommand &command);

}  // namespace kv::payslips
