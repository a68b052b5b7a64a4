#pragma once
// The summary form over the chart of accounts (`TFormOpsom`), in two modes:
//
// - the period summary (SpeedButton1Click): totals the current pay sheets
//   (the pay-sheet table in its filter and order) into the accounts' debit
//   and credit, totals the paid amounts by pay method into the company
//   record, counts the UIF and SDL contributors (those charged), totals UIF,
//   SDL and ETI and checks that the payments add up to the cash earnings.
//   The processing wizard and the posting create the form for the period
//   summary, call SpeedButton1Click without showing the form, read Totals()
//   and free it.
// - the summary per employee over the company record's period range
//   (Wknopsom), stepped through the employees with Previous and Next; the
//   report-criteria form creates the form for it and shows it modally.
//
// Usage by the wizard and the posting:
//     kv::payrun::TFormOpsom summary({kv::payrun::SummaryOpening::PeriodSummary});
//     summary.SpeedButton1Click();
//     const kv::payrun::PeriodSummaryTotals &totals = summary.Totals();
//
// The pay sheets' `Bedrag`, the accounts' `Debiet` and `Krediet` and the
// company record's payment totals are written in one transaction: when any
// write fails, none of them is kept.
//
// The form works on the data module's tables as the caller left them open:
// the company record (`Tablemagt`), the chart of accounts (`Table1`), the
// pay sheets (`Table16`) and, for the summary per employee, the employee
// master (`Table12`) and the period calendar (`Table6`).

#include "platform/ui/Forms.h"

#include <QDate>
#include <QString>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kv::data {
class TFormdata;
}
namespace kv::store {
class ClientDataSet;
}
namespace kv::ui {
class DBGrid;
class DBNavigator;
class TProgressForm;
}  // namespace kv::ui

namespace kv::payrun {

// The accounts the period summary fills: 1 to 10 the earning slots, 11 to 20
// the deduction slots. Accounts numbered outside are left as they are.
inline constexpr int kSummaryAccounts = 20;

// What the period summary worked out: the values the processing reports and
// "EMP_Detail.dat" read. The texts are the amounts with two decimals and a
// decimal point, right-aligned in 12 characters.
struct PeriodSummaryTotals {
    // A contributor is a pay sheet on which the contribution is charged, in
    // a country that has it (Eswatini has neither UIF nor the skills levy).
    int uifContributors = 0;  // `WVF` "Geregistreer" and a UIF (`Bedrag2`) charged
    int sdlContributors = 0;  // the employee's `SkillsDev` "Geregistreer" and an `SDLAmount` charged
    int etiCount = 0;         // pay sheets with an ETI above zero
    double uifPayable = 0;    // twice the employees' UIF (account 12)
    // The UIF contributors' remuneration, each within the ceiling: the
    // earnings on the accounts with a UIF percentage, at most account 12's
    // monthly `Plafon` scaled to the company's pay period.
    double uifLeviable = 0;
    double sdlPayable = 0;    // the sum of `SDLAmount`
    double sdlLeviable = 0;   // the sum of the SDL contributors' `SDLCalcTot`
    double etiTotal = 0;
    double payeTotal = 0;     // the debit of account 11
    double totalDebit = 0;    // over the accounts 1 to 20
    double totalCredit = 0;
    QString uifPayableText, uifLeviableText, sdlPayableText, sdlLeviableText, etiTotalText;
    // The outcome of the check as stored in the company record's `FBoodsk`.
    QString check;
};

// The amount with `decimals` decimals and a decimal point (whatever the
// regional separator), right-aligned in `width` characters: "      354.24".
QString pointFixedText(double value, int decimals, int width);

// The period summary over the data module's pay-sheet table as it stands
// (`Table16`, open, in its filter and order), the chart of accounts
// (`Table1`) and the company record (`Tablemagt`), all open. The progress
// form, when given, is stepped once a pay sheet. The check's message is
// English when `english` is set. Throws when a table cannot be read or a
// write fails; then nothing of the summary is kept.
PeriodSummaryTotals runPeriodSummary(data::TFormdata &fd, bool english, ui::TProgressForm *progress = nullptr);

// The summary of one employee over the company record's periods `BPeriode`
// to `EPeriode`: each account's `Debiet` and `Krediet` become the sums of
// the employee's payment-history rows of that account (every account of the
// chart, whatever its number). Returns the total debit and credit.
struct EmployeeSummaryTotals {
    double debit = 0;
    double credit = 0;
};
EmployeeSummaryTotals runEmployeeSummary(data::TFormdata &fd, int employeeNumber);

// What the summary form does when it is first shown, given by its creator.
enum class SummaryOpening {
    Plain,          // the chart's debit and credit as they stand; Previous and Next hidden
    PerEmployee,    // the summary per employee, from the first employee of the company's range
    PeriodSummary,  // the period summary of the current pay sheets (processing, posting)
};

struct SummaryOptions {
    SummaryOpening opening = SummaryOpening::Plain;
    // Opened for the report "Main Summary": its print button shows and the
    // employee's print is hidden.
    bool mainSummary = false;
};

class TFormOpsom : public kv::ui::Form {
    Q_OBJECT
public:
    // FormCreate: the captions, the print buttons of `options`, the
    // payroll's name for the headings.
    explicit TFormOpsom(SummaryOptions options, QWidget *parent = nullptr);
    ~TFormOpsom() override;

    const SummaryOptions &options() const { return m_options; }

    void FormCreate();
    // By the opening: Plain hides Previous and Next; PerEmployee sets up the
    // summary per employee and runs it for the first employee of the
    // company's range; PeriodSummary runs the period summary. Runs when the
    // form is first shown.
    void FormActivate();
    void FormClose();
    // "Calculate": the period summary; the sender is not used.
    void SpeedButton1Click(QObject *sender = nullptr);
    // The summary of the current employee record (`Table12`).
    void Wknopsom(QObject *sender = nullptr);
    void Button1Click();  // Next
    void Button2Click();  // Previous
    // "Print": preview "MAIN SALARY AND WAGE SUMMARY".
    void SpeedButton2Click();
    // "Print": preview "EMPLOYEE SALARY/WAGE SUMMARY" of the employee shown.
    void SpeedButton3Click();
    void BitBtn1Click();  // "Done"

    // The results of the last period summary run on this form.
    const PeriodSummaryTotals &Totals() const { return m_totals; }

    // The dates of the report headings, set by the report-criteria form; in
    // the summary per employee they default to the company's period range.
    QDate DateFrom;
    QDate DateTo;

    kv::ui::DBGrid *DBGrid1 = nullptr;
    kv::ui::DBNavigator *DBNavigator1 = nullptr;
    QLabel *Label1 = nullptr;  // "TOTALS"
    QLabel *Label2 = nullptr;  // the dates
    QLabel *Label3 = nullptr;  // the employee's name
    QLabel *Label4 = nullptr;  // the employee's number
    QLineEdit *Edit1 = nullptr;  // total debit
    QLineEdit *Edit2 = nullptr;  // total credit
    QPushButton *SpeedButton1 = nullptr;
    QPushButton *SpeedButton2 = nullptr;
    QPushButton *SpeedButton3 = nullptr;
    QPushButton *Button1 = nullptr;  // "Next"
    QPushButton *Button2 = nullptr;  // "Previous"
    QPushButton *BitBtn1 = nullptr;  // "Done"
    std::unique_ptr<kv::store::ClientDataSet> CDS_StelselInfo;  // `StelselNaam`
    std::unique_ptr<kv::store::ClientDataSet> CDS_ListForm6;    // `Nommer`, `Naam`

protected:
    void showEvent(QShowEvent *event) override;

private:
    void createControls();
    void showTotals(double debit, double credit);
    void startEmployeeSummary();
    bool employeeInRange(bool forward) const;

    SummaryOptions m_options;
    PeriodSummaryTotals m_totals;
    bool m_activated = false;
};

}  // namespace kv::payrun
