#pragma once
// The printed reports of the EMP201 form. Each lays out over the dataset the
// form hands it, as it stands: the grid's filter of the stored rows, or the
// month range of the annual report, decides what prints. Every report opens
// with the company's name and its title (the year's reports add "Financial
// Year: " and the year) and closes each page with the moment of printing and
// the page number. Amounts and sums print with two decimals and "." as the
// decimal separator; the sums are taken to the four-decimal currency type
// before they print.

#include "platform/report/Report.h"

#include <QString>

#include <memory>

namespace kv::store {
class DataSet;
}

namespace kv::returns {

// "EMP Information", landscape: one line per row of `EMP_Detail`, with a
// line "Reason" under a row that gives one, and the totals of the amounts.
std::unique_ptr<report::Report> FR_EMPDetail(store::DataSet &empDetail, const QString &company);
// "Annual Report": one block per month of the annual report, each of its
// amounts under its field name.
std::unique_ptr<report::Report> FR_MontlyReport(store::DataSet &annualReport, const QString &company,
                                                const QString &finYear);
// "Annual Summary": the year's totals per code.
std::unique_ptr<report::Report> FR_AnnualSummary(store::DataSet &annualSummary, const QString &company,
                                                 const QString &finYear);
// "Recon Detail": the rows of `Recon_Detail` and the totals of both amounts.
std::unique_ptr<report::Report> FR_ReconDetail(store::DataSet &reconDetail, const QString &company);
// "Recon Summary": per code, the reconciled totals beside the declared total.
std::unique_ptr<report::Report> FR_ReconSummary(store::DataSet &reconSummary, const QString &company,
                                                const QString &finYear);

// The filter of the annual report's rows from one month to another, by
// their places 0 (March) to 11 (February).
QString monthRangeFilter(int fromMonth, int toMonth);

}  // namespace kv::returns
