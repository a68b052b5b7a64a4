#pragma once
// The layouts of the processing reports: the coin analysis for the bank,
// the pay-period summary, the payroll summary and the payment lists. Each
// builder reads the data module's tables as the caller has opened, filtered
// and positioned them; the company record (`Tablemagt`) gives the headings.

#include "platform/report/Report.h"

#include <QHash>
#include <QString>

#include <functional>
#include <memory>

namespace kv::data {
class TFormdata;
}
namespace kv::store {
class DataSet;
}

namespace kv::payrun {

// "WAGES COIN ANALYSIS": the letter to the bank with the notes and coins to
// draw, from the company record as the coin breakdown left it.
std::unique_ptr<report::Report> coinAnalysisReport(data::TFormdata &fd, const QString &payrollName);

// "PAY PERIOD SUMMARY": the accounts 1 to 20 of `Table1`, the payment totals
// of the company record and the six texts of `summaryTexts` (`teluif`,
// `telsdl`, `spayuif`, `spaysdl`, `slevuif`, `slevsdl`).
std::unique_ptr<report::Report> payPeriodSummaryReport(data::TFormdata &fd, const QString &payrollName,
                                                       kv::store::DataSet &summaryTexts);

// "Payroll Summary": every pay sheet of `Table16` as filtered by the caller.
std::unique_ptr<report::Report> payrollSummaryReport(data::TFormdata &fd);

enum class PaymentList { EWallet, Cheque, Cash, CashWithoutNet };
// A list over one of the pay-list queries (number, name, work group, `Bedrag`).
std::unique_ptr<report::Report> paymentListReport(PaymentList list, data::TFormdata &fd, kv::store::DataSet &rows,
                                                  const QString &payrollName);

// An employee's bank details as the transfer list prints them.
struct EmployeeBankDetails {
    QString bank;         // `Bank`
    QString branch;       // `Taknommer`
    QString account;      // `Bankrekeningnr`
    QString accountType;  // "Tipe rekening"
};
using EmployeeBanks = QHash<int, EmployeeBankDetails>;  // by employee number

// "LIST OF BANK TRANSFERS" over `Table16` as filtered by the caller, headed
// with `bankName`; `include` chooses the pay sheets by their employee's
// bank details.
std::unique_ptr<report::Report> transferListReport(data::TFormdata &fd, const QString &payrollName,
                                                   const QString &bankName, const EmployeeBanks &banks,
                                                   std::function<bool(const EmployeeBankDetails &)> include);

}  // namespace kv::payrun
