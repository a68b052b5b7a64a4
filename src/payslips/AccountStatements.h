#pragma once
// The prints of the pay-sheet form's account page ("Rekening uitdrukke"):
// the ledger of one debt account (account detail) and the period's amounts
// of every selected employee on one account (account summary).
//
// The account detail prints either the plain-text statement RSTAAT.TXT,
// sent raw to the printer of LPT1 or LPT2, when the company prints text pay
// sheets, or a report-engine layout: `FR_RekDrukDet` with every ledger row
// of the account, or `FR_RekDrukDet2` with the current employee's. A pay
// sheet without a ledger row on the account shows a balance of 0 and no
// lines. The account summary prints `FR_DrukrekOps`.

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QWidget;

namespace kv::report {
class Report;
struct Document;
}  // namespace kv::report

namespace kv::store {
class ClientDataSet;
class DataSet;
class Table;
}  // namespace kv::store

namespace kv::payslips {

// Whether the company's layout `Koevert` takes the text statement: exactly
// "A5 Teksstaat", or "URB FORMAAT" in any letter case.
bool isTextStatementLayout(const QString &koevert);

// ---- the ledger of one account

struct LedgerLine {
    QDate date;           // `Datum`
    QString reference;    // `Verw`
    QString details;      // `Besonderhede`
    double debit = 0;     // `Debiet`
    double credit = 0;    // `Krediet`
};

struct LedgerRow {
    int employee = 0;      // `Klok`
    double balance = 0;    // `Balans`
    std::vector<LedgerLine> lines;  // in the ledger's order
};

// The balance rows (SKULD1) and lines (SKULD2) of one account, read once
// through cursors of their own and found by employee number.
class AccountLedger {
public:
    AccountLedger(const kv::store::Table &balances, const kv::store::Table &lines, int account);

    // The employee's ledger row (the first when there are several); null
    // when the employee has none on this account.
    const LedgerRow *rowOf(int employee) const;
    const std::vector<LedgerRow> &rows() const { return m_rows; }

private:
    std::vector<LedgerRow> m_rows;
    QHash<int, std::size_t> m_first;
};

// ---- the statement file

// A pay sheet a statement is written for.
struct StatementSheet {
    int employee = 0;  // `Nommer`
    QString name;      // `Naam`
};

// The lines of RSTAAT.TXT: the company and account heads, then per pay
// sheet its employee line, the column header, its ledger lines and two
// filler lines. `all` gives the employee line of "Print all ?" Yes (number
// and name filled to their columns), otherwise the one without filling.
QStringList statementLines(const QString &companyName, const QString &accountName,
                           const std::vector<StatementSheet> &sheets, const AccountLedger &ledger, bool all,
                           bool english);

// ---- the layouts

struct AccountReportSources {
    kv::store::DataSet *company = nullptr;    // the company record, on its record
    kv::store::DataSet *employees = nullptr;  // an employee cursor of its own
    QString title;                            // the account list's text (`ReportTitle`)
    QDateTime printDateTime;                  // invalid: the moment of preparing
};

// `FR_RekDrukDet`: every ledger row of the account with its lines, a row's
// debits and credits summed under them.
kv::report::Document prepareAccountDetail(const kv::store::Table &balances, const kv::store::Table &lines,
                                          int account, const AccountReportSources &sources);
// `FR_RekDrukDet2`: the ledger of one employee on the account; without a
// ledger row, the employee with a balance of 0 and no lines.
kv::report::Document prepareEmployeeLedger(const AccountLedger &ledger, int employee,
                                           const AccountReportSources &sources);

// An employee's amount on an account and the reference printed beside it.
struct AccountAmount {
    double amount = 0;
    QString reference;
};
// The amounts of the pay sheets on `account`, by employee number: accounts
// 1 to 10 the line amount `Bedr`n with no reference, 11 to 20 the deduction
// `Bedrag`(n - 10) with the employee's reference `Verw`n; any other account
// none. Every pay sheet of `sheets` in its order counts, whatever filter the
// layout then shows.
std::map<int, AccountAmount> accountAmounts(kv::store::DataSet &sheets, kv::store::DataSet &employees, int account);

// `FR_DrukrekOps` over the pay sheets of `sheets` (filtered by the caller),
// each with its amount and reference, and their total.
kv::report::Document prepareAccountSummary(kv::store::DataSet &sheets, const std::map<int, AccountAmount> &amounts,
                                           const AccountReportSources &sources);

// ---- the commands

// What the commands are given by the pay-sheet form.
struct AccountCommand {
    QWidget *form = nullptr;
    QString accountText;  // the account list's text; empty: none chosen
    int account = 0;      // the number of the account chosen in the list
    kv::store::ClientDataSet *options = nullptr;  // the form's CDS_BSOpsies, closed after the summary
    std::function<void()> showOptions;   // the print options (summary)
    std::function<void()> showLedger;    // the ledger dialog shown for the detail's length
    std::function<void()> hideLedger;
    QString settingsPath;  // the settings file with [RawPrinters]; empty: the program's
};

// "Druk Rekening Detail". A failure to reach the printer or to write
// RSTAAT.TXT raises kv::rtl::InOutError after the ledger dialog is hidden.
void PrintAccountDetail(const AccountCommand &command);
// "Druk Rekening opsomming".
void PrintAccountSummary(const AccountCommand &command);

// The path of RSTAAT.TXT in the open payroll's folder.
QString statementFilePath();

}  // namespace kv::payslips
