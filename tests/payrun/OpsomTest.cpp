// The summary form: the period summary by pay method with its check, the
// accounts it leaves alone, its all-or-nothing write, and the summary per
// employee over a range of posted periods.

#include "ReportsFixture.h"

#include "payrun/Opsom.h"
#include "platform/ui/DataControls.h"

#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace kv::payrun::test {
namespace {

class PeriodSummary : public ReportsTest {
protected:
    PeriodSummaryTotals runSummary(TFormOpsom &form)
    {
        form.SpeedButton1Click();
        return form.Totals();
    }

    PeriodSummaryTotals runSummary()
    {
        TFormOpsom form({SummaryOpening::PeriodSummary});
        return runSummary(form);
    }
};

TEST_F(PeriodSummary, TotalsThePaySheetsIntoTheAccountsAndThePaymentsByMethod)
{
    addBalancedSheets();
    TFormOpsom form({SummaryOpening::PeriodSummary});
    const PeriodSummaryTotals totals = runSummary(form);

    EXPECT_DOUBLE_EQ(account(1, "Krediet"), 12000.37);
    EXPECT_DOUBLE_EQ(account(11, "Debiet"), 1000);
    EXPECT_DOUBLE_EQ(account(12, "Debiet"), 120);
    EXPECT_DOUBLE_EQ(account(13, "Debiet"), 100);
    EXPECT_DOUBLE_EQ(account(2, "Krediet"), 0);
    EXPECT_DOUBLE_EQ(sheetValue(1, "Bedrag"), 3065);  // the net rounded down to the Rand
    EXPECT_DOUBLE_EQ(sheetValue(3, "Bedrag"), 4250);

    EXPECT_DOUBLE_EQ(company("Gnote").toDouble(), 3065);
    EXPECT_DOUBLE_EQ(company("Tjek").toDouble(), 1485);
    EXPECT_DOUBLE_EQ(company("Bankoorp").toDouble(), 6230);  // the transfer and the ProCard
    EXPECT_NEAR(company("Net").toDouble(), 0.37, 1e-9);
    EXPECT_DOUBLE_EQ(company("Knt").toDouble(), 12000.37);
    EXPECT_EQ(company("FBoodsk").toString(), "    0.0000");

    EXPECT_EQ(totals.uifContributors, 3);
    EXPECT_EQ(totals.sdlContributors, 2);
    EXPECT_EQ(totals.etiCount, 2);
    EXPECT_DOUBLE_EQ(totals.etiTotal, 375.5);
    EXPECT_DOUBLE_EQ(totals.payeTotal, 1000);
    EXPECT_DOUBLE_EQ(totals.uifPayable, 240);  // the employees' UIF twice
    EXPECT_DOUBLE_EQ(totals.uifLeviable, 10000.37);
    EXPECT_DOUBLE_EQ(totals.sdlPayable, 85.0037);  // summed to four decimals
    EXPECT_EQ(totals.uifPayableText, "      240.00");
    EXPECT_EQ(totals.uifLeviableText, "    10000.37");
    EXPECT_EQ(totals.sdlPayableText, "       85.00");
    EXPECT_EQ(totals.sdlLeviableText, "     8500.37");
    EXPECT_EQ(totals.etiTotalText, "      375.50");
    EXPECT_EQ(form.Edit1->text(), "     1220.00");
    EXPECT_EQ(form.Edit2->text(), "    12000.37");
}

// An employee registered for the levy in the spelling older records hold
// counts among the SDL contributors; one not registered in it does not.
TEST_F(PeriodSummary, TheOldSpellingOfTheLevyRegistrationCounts)
{
    addSheet({1, "Bankoorplasing", 1000, 0, 0, 0, {{"SDLAmount", 10.0}}}, {{"SkillsDev", "Gerigistreer"}});
    addSheet({2, "Bankoorplasing", 1000}, {{"SkillsDev", "Ongerigistreer"}});
    addSheet({3, "Bankoorplasing", 1000, 0, 0, 0, {{"SDLAmount", 10.0}}}, {{"SkillsDev", "Geregistreer"}});
    filterToRange();
    EXPECT_EQ(runSummary().sdlContributors, 2);
}

// The leviable amount is each contributor's remuneration within the
// ceiling of the period, summed: a weekly payroll's workers at R30, R60 and
// R250 an hour for 45 hours, the last above the weekly ceiling of
// R4 087.38 (R17 712 x 3 / 13), whose contributions 13.50, 27.00 and 40.87
// come to 81.37. An earning on an account without a UIF percentage is no
// remuneration, and an employee registered but charged nothing is no
// contributor.
TEST_F(PeriodSummary, TheUifLeviableIsEachContributorsRemunerationWithinTheCeiling)
{
    const QString registered = QStringLiteral("Geregistreer");
    setCompany({{"BetaalPeriode", "Weekliks"}});
    setAccount(2, {{"WVF", 0.0}});
    addSheet({1, "Kontantuitbetaling", 1350, 0, 13.50, 0, {{"WVF", registered}, {"Hoev2", 1.0}, {"Tarief2", 500.0}}});
    addSheet({2, "Kontantuitbetaling", 2700, 0, 27, 0, {{"WVF", registered}}});
    addSheet({3, "Kontantuitbetaling", 11250, 0, 40.87, 0, {{"WVF", registered}}});
    addSheet({4, "Kontantuitbetaling", 0, 0, 0, 0, {{"WVF", registered}}});
    filterToRange();
    const PeriodSummaryTotals totals = runSummary();

    EXPECT_EQ(totals.uifContributors, 3);
    EXPECT_DOUBLE_EQ(totals.uifPayable, 162.74);
    EXPECT_DOUBLE_EQ(totals.uifLeviable, 8137.38);
    EXPECT_EQ(totals.uifLeviableText, "     8137.38");
}

// Namibian social security at 0.9 % within the N$9 000 ceiling.
TEST_F(PeriodSummary, TheUifLeviableKeepsToTheCeilingOfTheChart)
{
    const QString registered = QStringLiteral("Geregistreer");
    setCompany({{"BelastingTabelle", "Namibia"}});
    for (int account = 1; account <= 10; ++account)
        setAccount(account, {{"WVF", 0.9}});
    setAccount(12, {{"Vloer", 2.7}, {"Plafon", 9000.0}});
    addSheet({1, "Kontantuitbetaling", 8000, 0, 72, 0, {{"WVF", registered}}});
    addSheet({2, "Kontantuitbetaling", 25000, 3875, 81, 0, {{"WVF", registered}}});
    addSheet({3, "Kontantuitbetaling", 90000, 23216.67, 81, 0, {{"WVF", registered}}});
    filterToRange();
    const PeriodSummaryTotals totals = runSummary();

    EXPECT_EQ(totals.uifContributors, 3);
    EXPECT_DOUBLE_EQ(totals.uifPayable, 468);
    EXPECT_DOUBLE_EQ(totals.uifLeviable, 26000);
}

// Eswatini has neither UIF nor the skills levy: employees registered for
// both, with a leviable amount worked out and a stray UIF amount typed, are
// no contributors and make no leviable amount.
TEST_F(PeriodSummary, AnEswatiniPayrollHasNoUifOrSdlContributors)
{
    const QString registered = QStringLiteral("Geregistreer");
    const QVariantMap levy{{"SkillsDev", registered}};
    setCompany({{"BelastingTabelle", "Swaziland"}});
    addSheet({1, "Kontantuitbetaling", 20000, 0, 0, 0, {{"WVF", registered}, {"SDLCalcTot", 20000.0}}}, levy);
    addSheet({2,
              "Kontantuitbetaling",
              25000,
              0,
              10,
              0,
              {{"WVF", registered}, {"SDLCalcTot", 25000.0}, {"SDLAmount", 250.0}}},
             levy);
    filterToRange();
    const PeriodSummaryTotals totals = runSummary();

    EXPECT_EQ(totals.uifContributors, 0);
    EXPECT_EQ(totals.sdlContributors, 0);
    EXPECT_DOUBLE_EQ(totals.uifLeviable, 0);
    EXPECT_DOUBLE_EQ(totals.sdlLeviable, 0);
    EXPECT_EQ(totals.sdlLeviableText, "        0.00");
}

TEST_F(PeriodSummary, ThePaymentCheckInBothLanguages)
{
    struct Case {
        bool english;
        double eWalletNet;  // paid by eWallet, which no payment total holds
        const char *coin;
        const char *check;
    };
    const Case cases[] = {
        {true, 0, "R1", "    0.0000"},
        {true, 100, "R1", "Payments is not the same as totals"},
        {false, 0, "R1", "    0.0000"},
        {false, 100, "R1", "Uitbetalings klop nie met totaal nie"},
        {true, 0.01, "01c", "Payments is not the same as totals"},  // a cent is not below 0.009
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1, eWallet %2").arg(c.english ? "English" : "Afrikaans").arg(c.eWalletNet).toStdString());
        sheets().SetFiltered(false);
        sheets().EmptyTable();
        fd().Table12->EmptyTable();
        m_window.english = c.english;
        addBalancedSheets();
        setCompany({{"Afronding", c.coin}});
        addSheet({5, "eWallet", c.eWalletNet});
        const PeriodSummaryTotals totals = runSummary();
        EXPECT_EQ(totals.check, c.check);
        EXPECT_EQ(company("FBoodsk").toString(), c.check);
    }
}

TEST_F(PeriodSummary, AccountsNumberedAbove20AreLeftOutAndTheSummaryCompletes)
{
    setAccount(21, {{"Beskrywing", "Pension fund"}, {"Debiet", 12.5}, {"Krediet", 0.0}});
    setAccount(23, {{"Beskrywing", "Medical credit"}, {"Debiet", 77.0}, {"Krediet", 88.0}});
    addBalancedSheets();
    const PeriodSummaryTotals totals = runSummary();

    EXPECT_DOUBLE_EQ(account(21, "Debiet"), 12.5);
    EXPECT_DOUBLE_EQ(account(23, "Debiet"), 77);
    EXPECT_DOUBLE_EQ(account(23, "Krediet"), 88);
    EXPECT_DOUBLE_EQ(totals.totalDebit, 1220);
    EXPECT_DOUBLE_EQ(totals.totalCredit, 12000.37);
    // The company record is written after the accounts, and the check does
    // not count the accounts without a slot.
    EXPECT_DOUBLE_EQ(company("Knt").toDouble(), 12000.37);
    EXPECT_EQ(company("FBoodsk").toString(), "    0.0000");
}

// What the form does when first shown is what its creator opened it for:
// the period summary runs only when asked for, and the report "Main
// Summary" swaps the employee's print for its own.
TEST_F(PeriodSummary, TheOpeningGivenDecidesWhatTheFirstShowingDoes)
{
    addBalancedSheets();
    const struct {
        const char *name;
        SummaryOptions options;
        bool summed;
        bool mainSummaryPrint;
    } cases[] = {
        {"plain", {SummaryOpening::Plain, false}, false, false},
        {"main summary", {SummaryOpening::Plain, true}, false, true},
        {"period summary", {SummaryOpening::PeriodSummary, false}, true, false},
    };
    for (const auto &c : cases) {
        bool shown = false;
        recordPreviews([&](ui::Form &shownForm) {
            auto &form = static_cast<TFormOpsom &>(shownForm);
            shown = true;
            EXPECT_EQ(form.Edit2->text(), c.summed ? "    12000.37" : "") << c.name;
            EXPECT_FALSE(form.Button1->isVisibleTo(&form)) << c.name;
            EXPECT_EQ(form.SpeedButton2->isVisibleTo(&form), c.mainSummaryPrint) << c.name;
            EXPECT_EQ(form.SpeedButton3->isVisibleTo(&form), !c.mainSummaryPrint) << c.name;
            return int(ui::mrOk);
        });
        TFormOpsom form(c.options);
        form.ShowModal();
        EXPECT_TRUE(shown) << c.name;
    }
}

TEST_F(PeriodSummary, AFailedWriteKeepsNothingOfTheSummary)
{
    setAccount(1, {{"Krediet", 5.0}});
    setCompany({{"Knt", 1.23}, {"FBoodsk", "old"}});
    addBalancedSheets();
    // The company record takes the payment totals, then refuses the check.
    store::Table &firma = *fd().Tablemagt;
    const store::DataSetEvent rules = firma.BeforePost;
    int posts = 0;
    firma.BeforePost = [&posts](store::DataSet &) {
        if (++posts == 2)
            throw KovaldiError(QStringLiteral("The disk is full"));
    };
    EXPECT_THROW(runSummary(), KovaldiError);
    firma.BeforePost = rules;

    EXPECT_EQ(posts, 2);
    EXPECT_DOUBLE_EQ(account(1, "Krediet"), 5);
    EXPECT_DOUBLE_EQ(account(11, "Debiet"), 0);
    EXPECT_DOUBLE_EQ(sheetValue(1, "Bedrag"), 0);
    EXPECT_DOUBLE_EQ(company("Knt").toDouble(), 1.23);
    EXPECT_EQ(company("FBoodsk").toString(), "old");
    EXPECT_EQ(firma.State(), store::DataSetState::Browse);
}

// ---- the summary per employee

class EmployeeSummary : public ReportsTest {
protected:
    EmployeeSummary()
    {
        setCompany({{"BPeriode", 2}, {"EPeriode", 3}, {"BKlok", 5}, {"EKlok", 6}});
        store::Table &calendar = *fd().Table6;
        calendar.EmptyTable();
        for (int period = 1; period <= 4; ++period) {
            calendar.Append();
            calendar.FieldByName("Periodenr").SetAsInteger(period);
            calendar.FieldByName("Begindatum").SetValue(QDate(2025, period, 1));
            calendar.FieldByName("Einddatum").SetValue(QDate(2025, period, 1).addMonths(1).addDays(-1));
            calendar.Post();
        }
        for (int number : {4, 5, 6, 7})
            addSheet({number, "Kontantuitbetaling", 0});
        setAccount(11, {{"Beskrywing", "Belasting"}});
        // Employee 5: rows of the range in accounts 1 and 11, and rows before and after it.
        addHistory(5, 1, 2, 0, 100);
        addHistory(5, 1, 3, 0, 50);
        addHistory(5, 11, 2, 20, 0);
        addHistory(5, 1, 1, 0, 999);
        addHistory(5, 1, 4, 0, 999);
        addHistory(6, 1, 3, 0, 7);
        addHistory(4, 1, 2, 0, 999);
    }

    void addHistory(int employee, int account, int period, double debit, double credit)
    {
        store::Table &history = *fd().Table21;
        history.Append();
        history.FieldByName("Klok").SetAsInteger(employee);
        history.FieldByName("Rekening").SetAsInteger(account);
        history.FieldByName("Periode").SetAsInteger(period);
        history.FieldByName("Debiet").SetAsFloat(debit);
        history.FieldByName("Krediet").SetAsFloat(credit);
        history.Post();
    }

    // Shows the form modally; `drive` works it while it is shown.
    void show(const std::function<void(TFormOpsom &)> &drive)
    {
        recordPreviews([&](ui::Form &form) {
            drive(static_cast<TFormOpsom &>(form));
            return int(ui::mrNone);
        });
        TFormOpsom form({SummaryOpening::PerEmployee});
        m_result = form.ShowModal();
    }

    int m_result = ui::mrNone;
};

TEST_F(EmployeeSummary, SumsTheEmployeesHistoryOfTheRangeAndStepsThroughTheEmployees)
{
    show([&](TFormOpsom &form) {
        EXPECT_EQ(form.Caption(), "EMPLOYEE SUMMARY");
        EXPECT_EQ(form.Label2->text(), "From 01/02/2025 to 31/03/2025");
        EXPECT_EQ(form.Label4->text(), "5");
        EXPECT_EQ(form.Label3->text(), "Employee 5");
        EXPECT_DOUBLE_EQ(account(1, "Krediet"), 150);
        EXPECT_DOUBLE_EQ(account(11, "Debiet"), 20);
        EXPECT_EQ(form.Edit1->text(), "       20.00");
        EXPECT_EQ(form.Edit2->text(), "      150.00");
        const QAbstractItemModel &accounts = *form.DBGrid1->model();
        EXPECT_EQ(accounts.index(0, 0).data().toString(), "1");
        EXPECT_EQ(accounts.index(0, 3).data().toString(), "150.00");  // the grid shows the cents too
        EXPECT_TRUE(form.Button1->isVisibleTo(&form));
        EXPECT_FALSE(form.SpeedButton1->isVisibleTo(&form));

        form.Button1Click();
        EXPECT_EQ(form.Label4->text(), "6");
        EXPECT_DOUBLE_EQ(account(1, "Krediet"), 7);
        EXPECT_DOUBLE_EQ(account(11, "Debiet"), 0);
        EXPECT_TRUE(form.isVisible());

        form.Button1Click();  // employee 7 lies past the range
        EXPECT_FALSE(form.isVisible());
    });
    EXPECT_EQ(m_result, ui::mrCancel);
}

TEST_F(EmployeeSummary, PreviousBeforeTheRangeClosesTheFormAndTheCaptionsFollowTheLanguage)
{
    m_window.english = false;
    show([&](TFormOpsom &form) {
        EXPECT_EQ(form.Caption(), "WERKNEMER OPSOMMING");
        EXPECT_EQ(form.Label2->text(), "Van 01/02/2025 tot 31/03/2025");
        form.Button2Click();  // employee 4 lies before the range
        EXPECT_FALSE(form.isVisible());
    });
    EXPECT_EQ(m_result, ui::mrCancel);
}

TEST_F(EmployeeSummary, PrintsTheEmployeesAccountsUnderTheirNumberAndName)
{
    show([&](TFormOpsom &form) {
        form.SpeedButton3Click();
        EXPECT_TRUE(form.CDS_ListForm6->IsEmpty());
        form.BitBtn1Click();
    });
    ASSERT_EQ(previews.size(), 1u);
    const report::Page &page = previews[0].pages.at(0);
    EXPECT_EQ(previews[0].title, "EMPLOYEE SALARY/WAGE SUMMARY");
    EXPECT_EQ(lineOf(page, itemNamed(page, "EmployeeNumber")), (QStringList{"5", "Employee 5"}));
    EXPECT_EQ(lineOf(page, itemWithText(page, "Date from:")),
              (QStringList{"Date from:", "01/02/2025", "to", "31/03/2025"}));
    EXPECT_EQ(lineOf(page, itemWithText(page, "Account")), (QStringList{"No", "Account", "Credit", "Debit"}));
    const std::vector<QStringList> lines = dataLines(page);
    ASSERT_EQ(lines.size(), 20u);
    EXPECT_EQ(lines[0], (QStringList{"1", "Salaris/Salary", "150.00", "0.00"}));
    EXPECT_EQ(lines[10], (QStringList{"11", "Belasting", "0.00", "20.00"}));
    EXPECT_EQ(lineOf(page, itemWithText(page, "Totals:")), (QStringList{"Totals:", "150.00", "20.00"}));
    EXPECT_EQ(m_result, ui::mrOk);
}

}  // namespace
}  // namespace kv::payrun::test
