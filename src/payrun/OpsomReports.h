#pragma once
// The two reports of the summary form over the chart of accounts as the
// summary left it: "MAIN SALARY AND WAGE SUMMARY" and, for one employee,
// "EMPLOYEE SALARY/WAGE SUMMARY". Headings come from the company record
// and the payroll-name table; the dates are the caller's.

#include "platform/report/Report.h"

#include <QDate>

#include <memory>

namespace kv::data {
class TFormdata;
}
namespace kv::store {
class DataSet;
}

namespace kv::payrun {

// Every account of `Table1` with its debit and credit, and their totals.
// `payrollName` is a dataset whose current record holds `StelselNaam`.
std::unique_ptr<report::Report> mainSalarySummaryReport(data::TFormdata &fd, kv::store::DataSet &payrollName,
                                                        const QDate &from, const QDate &to);
// The same for the employee whose `Nommer` and `Naam` are the current
// record of `employee`.
std::unique_ptr<report::Report> employeeSalarySummaryReport(data::TFormdata &fd, kv::store::DataSet &payrollName,
                                                            kv::store::DataSet &employee, const QDate &from,
                                                            const QDate &to);

}  // namespace kv::payrun
