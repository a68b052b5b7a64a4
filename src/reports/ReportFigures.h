#pragma once
// The figures of the report options' reports, worked out from the payment
// history (Trsaksie) and the posted pay sheets (Bstaat1) of the open
// payroll, without a dialog:
//
// - the main summary: each account's debit and credit over a period range,
//   written into the chart of accounts;
// - the summary per account: one account's net amount per employee, written
//   into the employee records (`Bedrag`, `Verwysing`);
// - days and hours worked: the posted quantities per employee of the paid
//   sheets;
// - sick leave: the days worked of the paid sheets, written into the
//   current pay sheets (`TotHoev1`);
// - the detail report's three levels (employee, account, history rows),
//   built in memory for one run.
//
// Every range is bound into its statement as a value; the rows a report
// writes are written in one transaction, so a failure keeps none of them.
// Money is summed exactly in four-decimal currency.

#include "platform/store/ClientDataSet.h"
#include "platform/store/DataSource.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace kv::data {
class TFormdata;
}

namespace kv::reports {

// The ranges of the company record (`BPeriode`..`EPeriode`, `BKlok`..`EKlok`,
// `BRek`..`ERek`); a blank field counts 0.
struct ReportRanges {
    int firstPeriod = 0;
    int lastPeriod = 0;
    int firstEmployee = 0;
    int lastEmployee = 0;
    int firstAccount = 0;
    int lastAccount = 0;

    static ReportRanges ofCompany(data::TFormdata &fd);
};

// What the reports print at their head: the company's name (`FirmaNaam`),
// the open payroll's name, the period range and the start date of its first
// and the end date of its last period (invalid when that period is not in
// the calendar).
struct ReportHeading {
    QString companyName;
    QString payrollName;
    int firstPeriod = 0;
    int lastPeriod = 0;
    QDate beginDate;
    QDate endDate;

    static ReportHeading ofCompany(data::TFormdata &fd);
};

// The other accounts of the summary per account, as the list offers them.
QStringList otherAccountTexts();

// The account the summary per account sums and its heading: with "Use
// other" the number in the first two characters of the other-account
// text and that text; otherwise `BRek` and its description. Throws
// KovaldiError, naming the list, when "Use other" is ticked and no other
// account is chosen.
struct AccountSummaryChoice {
    int account = 0;
    QString heading;  // cut to 20 characters
};
AccountSummaryChoice accountSummaryChoice(data::TFormdata &fd, bool useOther, const QString &otherText, int brek);

// Main summary: every account of the chart gets as `Debiet` and `Krediet`
// the sums of the history rows of its number in the period range.
void postMainSummary(data::TFormdata &fd, const ReportRanges &ranges);

// Summary per account: for each employee of the range (by number) `Bedrag`
// is debit - credit of the account over the periods when `BRek` is 11 or
// more, else credit - debit; `Verwysing` is the employee's `Verw11` ..
// `Verw20` for `BRek` 11 to 20 and empty for any other. `rows` is created
// with one row per employee of the range: Nommer, "Van & voorletters",
// "ID nommer", Verwysing, Bedrag.
void postAccountSummary(data::TFormdata &fd, const ReportRanges &ranges, int account, store::ClientDataSet &rows);

// Days and hours worked: `rows` (CDS_AantalDae) is created with one row per
// employee of the range: Nommer, Naam, TotHoev1, Tothoev2, TotHoev3,
// TotUreGewerk, the sums of Hoev1, Hoev2, Hoev3 and UreGewerk of the
// employee's posted pay sheets in the periods marked exactly "Betaal".
void fillHoursWorked(data::TFormdata &fd, const ReportRanges &ranges, store::ClientDataSet &rows);

// Sick leave: every pay sheet of the employee range gets as `TotHoev1` the
// sum of Hoev1 of the employee's posted pay sheets in the periods marked
// exactly "Betaal". `rows` is created with the pay sheets as the report
// prints them: Nommer, Naam, TotHoev1, SickCalc, SV, SickBal.
void postSickLeaveDays(data::TFormdata &fd, const ReportRanges &ranges, store::ClientDataSet &rows);

// The detail report's levels: the employees of the range by number, under
// each the accounts of the range in the chart's order, under each account
// the employee's history rows of that account in the periods. The walks end
// after the employee `EKlok` and after the account `ERek`; names are cut to
// 40 characters. Each level is a detail of the one above through the table
// engine's link.
class DetailLevels {
public:
    DetailLevels();
    DetailLevels(const DetailLevels &) = delete;
    DetailLevels &operator=(const DetailLevels &) = delete;

    void build(data::TFormdata &fd, const ReportRanges &ranges);

    store::ClientDataSet employees{QStringLiteral("Repdet1")};  // Nommer, Naam
    store::ClientDataSet accounts{QStringLiteral("Repdet2")};   // Nr, Nommer, Rekening, Beskrywing
    store::ClientDataSet history{QStringLiteral("Trsaksie")};   // the history rows of Table24's fields
    store::DataSource employeeSource{&employees};
    store::DataSource accountSource{&accounts};

private:
    void create();
    void addAccounts(data::TFormdata &fd, const ReportRanges &ranges, int employee, int &nr);
    void addHistory(data::TFormdata &fd, const ReportRanges &ranges);
};

}  // namespace kv::reports
