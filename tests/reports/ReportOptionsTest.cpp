// The report options form and its six reports over a small payment history
// and a few posted pay sheets: the controls of each choice, the ranges it
// keeps in the company record, the figures each report writes and the
// laid-out pages of its preview.

#include "AccountSummaryFixture.h"

#include "platform/report/Document.h"
#include "platform/rtl/DateText.h"
#include "platform/report/Preview.h"
#include "platform/ui/DataControls.h"
#include "payrun/Opsom.h"
#include "reports/Detailrep.h"
#include "reports/Kriteria.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace kv::reports::test {
namespace {

using report::BandKind;
using store::Table;

// One posted pay sheet of Bstaat1.
struct PostedSheet {
    int nommer;
    int period;
    // Compared exactly by the report of days and hours: "Betaal" counts a sheet, while "Betaal
    // nie" and the lower-case "betaal" leave it out.
    const char *betaal;
    double hoev1, hoev2, hoev3, ureGewerk;
};

// Each test fills the history or pay sheet tables, stores its ranges in the company record and
// generates a report through the options form. The modal hook set in the constructor catches the
// preview that the report opens, and the transcript helpers turn its pages into lines of text to
// compare. What a report writes back to the tables is read from storage instead. The tables and
// the ranges must be set before the report is generated, as the form works from what is stored.
class ReportOptions : public AccountSummaryFixture {
protected:
    ReportOptions()
    {
        setCompany(QStringLiteral("Acme Boerdery"));
        // The calendar has periods 1 to 4, one a month from March 2026, so period 2 begins on 1
        // April and period 3 ends on 31 May.
        setPeriods(1, 4);
        setAccounts(24);
        setEmployees({{3, QStringLiteral("Botha J")}, {5, QStringLiteral("Cele T")}, {7, QStringLiteral("Dube S")}});
        // Stands in for the clerk at every modal form. The document is stored by value, so a test
        // can read it after the preview has closed. A form of another kind fails the test but is
        // still answered, so the run goes on to its end.
        m_payroll.onModal([this](ui::Form &form) {
            if (auto *preview = qobject_cast<report::TPreviewForm *>(&form))
                previews.push_back(preview->document());
            else
                ADD_FAILURE() << "unexpected form " << form.objectName().toStdString();
            return int(ui::mrCancel);
        });
    }

    // Puts the ranges straight into the first company record, past the controls of the form, so
    // that a test can also store reversed ends or a period that the calendar lacks. The account
    // range may be left out for reports that do not use it; it is then stored as 0 to 0, not kept
    // from before.
    static void setRanges(int bPeriode, int ePeriode, int bKlok, int eKlok, int bRek = 0, int eRek = 0)
    {
        Table &company = *fd().Tablemagt;
        store::OpenFor open(company);
        company.First();
        company.Edit();
        const std::pair<const char *, int> values[] = {{"BPeriode", bPeriode}, {"EPeriode", ePeriode}, {"BKlok", bKlok},
                                                       {"EKlok", eKlok},       {"BRek", bRek},         {"ERek", eRek}};
        for (const auto &[field, value] : values)
            company.FieldByName(QString::fromLatin1(field)).SetAsInteger(value);
        company.Post();
    }

    static void setEmployeeField(int nommer, const char *field, const QVariant &value)
    {
        Table &staff = *fd().Table12;
        store::OpenFor open(staff);
        // A fatal assertion returns from this helper alone, not from the test that called it. An
        // unknown employee is therefore reported and nothing is edited.
        ASSERT_TRUE(staff.Locate(QStringLiteral("Nommer"), nommer));
        staff.Edit();
        staff.FieldByName(QString::fromLatin1(field)).SetValue(value);
        staff.Post();
    }

    // Looks the employee up by number in the payroll folder's AANSTEL table rather than through
    // the Table12 cursor, so the tests compare what was really stored and do not depend on where
    // that cursor stands.
    static QVariant employeeField(int nommer, const char *field)
    {
        return kv::test::storedValue(data::payrollFolder(), QStringLiteral("AANSTEL"), QStringLiteral("Nommer"), nommer,
                                     QString::fromLatin1(field));
    }

    static void setPosted(const std::vector<PostedSheet> &sheets)
    {
        // A table object of its own, bound to the payroll folder by name, since the posted sheets
        // are not reached through the shared data module here. The old rows are replaced, so an
        // empty list leaves no posted sheets.
        Table posted;
        posted.SetDatabaseName(data::payrollFolder());
        posted.SetTableName(QStringLiteral("Bstaat1"));
        refill(posted, [&](Table &t) {
            for (const PostedSheet &s : sheets) {
                t.Append();
                t.FieldByName(QStringLiteral("Nommer")).SetAsInteger(s.nommer);
                t.FieldByName(QStringLiteral("Periode")).SetAsInteger(s.period);
                t.FieldByName(QStringLiteral("Betaal")).SetAsString(QString::fromLatin1(s.betaal));
                t.FieldByName(QStringLiteral("Hoev1")).SetAsFloat(s.hoev1);
                t.FieldByName(QStringLiteral("Hoev2")).SetAsFloat(s.hoev2);
                t.FieldByName(QStringLiteral("Hoev3")).SetAsFloat(s.hoev3);
                t.FieldByName(QStringLiteral("UreGewerk")).SetAsFloat(s.ureGewerk);
                t.Post();
            }
        });
    }

    // The current pay sheets: number, name and sick leave taken.
    static void setPaySheets(const std::vector<std::tuple<int, QString, double>> &sheets)
    {
        refill(*fd().Table16, [&](Table &t) {
            for (const auto &[no, name, sv] : sheets) {
                t.Append();
                t.FieldByName(QStringLiteral("Nommer")).SetAsInteger(no);
                t.FieldByName(QStringLiteral("Naam")).SetAsString(name);
                t.FieldByName(QStringLiteral("SV")).SetAsFloat(sv);
                // 999 marks a sheet as untouched. A run that stores the days worked replaces it,
                // even with 0, so a test can tell "written as zero" from "not written".
                t.FieldByName(QStringLiteral("TotHoev1")).SetAsFloat(999);
                t.Post();
            }
        });
    }

    // Generates the report of `choice` with the form as the clerk left it.
    void generate(ReportChoice choice, const std::function<void(TFormkrit &)> &prepare = {})
    {
        // A new form for each run, so no state of the controls carries over from an earlier
        // report; what does carry over is the ranges in the company record. An exception from the
        // button passes through to the caller, which the tests of failing runs rely on.
        TFormkrit form(choice);
        // An empty std::function tests false and must not be called, as that would throw
        // std::bad_function_call.
        if (prepare)
            prepare(form);
        form.BitBtn1Click();
    }

    // "Band: text|text" per printed band of the page, in print order.
    static QStringList transcript(const report::Page &page, std::initializer_list<BandKind> kinds)
    {
        QStringList lines;
        // Walked by index because the items name their band by its position in the page, not by a
        // pointer or a name.
        for (size_t b = 0; b < page.bands.size(); ++b) {
            if (std::find(kinds.begin(), kinds.end(), page.bands[b].kind) == kinds.end())
                continue;
            QStringList texts;
            // Lines and other items without text are passed over, but a text item that is empty
            // still gives its place between the bars. A row without identity number and reference
            // thus reads "3|Botha J|||15.50".
            for (const report::PlacedItem &item : page.items)
                if (item.band == int(b) && item.isText())
                    texts << item.text;
            // The name of the band leads the line, as several bands can share one kind:
            // DetailData1 and DetailData2 are both asked for as BandKind::DetailData.
            lines << page.bands[b].name + QStringLiteral(": ") + texts.join(QLatin1Char('|'));
        }
        return lines;
    }

    // The lines one a line, so that a failure shows them as text.
    static std::string lines(const QStringList &list) { return list.join(QLatin1Char('\n')).toStdString(); }

    std::string lastLines(std::initializer_list<BandKind> kinds) const { return lines(lastTranscript(kinds)); }

    QStringList lastTranscript(std::initializer_list<BandKind> kinds) const
    {
        // The order of the two tests matters, since back() of an empty vector is undefined. The
        // marker text also keeps a report that showed nothing apart from one that printed no such
        // bands, which gives an empty list.
        if (previews.empty() || previews.back().pages.empty())
            return {QStringLiteral("<no preview>")};
        QStringList lines;
        for (const report::Page &page : previews.back().pages)
            lines << transcript(page, kinds);
        return lines;
    }

    // The first page of the newest preview. There is no check here: a preview with at least one
    // page must have been shown before the call.
    const report::Page &lastPage() const { return previews.back().pages.front(); }

    // One document for each preview shown, in the order of the runs. Empty after a refused or
    // failed run, which is how the tests see that no report came up.
    std::vector<report::Document> previews;
};

// ---- the form

TEST_F(ReportOptions, EachChoiceEnablesItsControls)
{
    struct Case {
        ReportChoice choice;
        // The controls expected to be usable: the employee boxes, the start and the end account,
        // and the accounts group as a whole. The group has its own column because the summary per
        // account keeps it enabled while its end account is off.
        bool employees, startAccount, endAccount, accountGroup;
    };
    const Case cases[] = {
        {ReportChoice::MainSummary, false, false, false, false},
        {ReportChoice::SummaryPerEmployee, true, false, false, false},
        {ReportChoice::DetailedEmployee, true, true, true, true},
        {ReportChoice::SummaryPerAccount, true, true, false, true},
        {ReportChoice::DaysAndHours, true, false, false, false},
        {ReportChoice::SickLeave, false, false, false, false},
    };
    const QColor silver(192, 192, 192);
    for (const Case &c : cases) {
        TFormkrit form(c.choice);
        const std::string what = "choice " + std::to_string(int(c.choice));
        EXPECT_EQ(form.Caption(), QStringLiteral("Report options")) << what;
        EXPECT_EQ(form.GroupBox1->title(), QStringLiteral(" Periods ")) << what;
        EXPECT_EQ(form.GroupBox3->title(), QStringLiteral(" Accounts ")) << what;
        EXPECT_TRUE(form.DBLookupComboBox1->isEnabled()) << what;
        EXPECT_EQ(form.GroupBox2->isEnabled(), c.employees) << what;
        EXPECT_EQ(form.Edit1->isEnabled() && form.GroupBox2->isEnabled(), c.employees) << what;
        // A lookup counts as usable if both it and its group are enabled, so the check holds
        // whether the form switches off the single control or the group around it.
        EXPECT_EQ(form.DBLookupComboBox5->isEnabled() && form.GroupBox3->isEnabled(), c.startAccount) << what;
        EXPECT_EQ(form.DBLookupComboBox6->isEnabled() && form.GroupBox3->isEnabled(), c.endAccount) << what;
        EXPECT_EQ(form.GroupBox3->isEnabled(), c.accountGroup) << what;
        // Sick leave also has its employees group switched off, but the colour of its box is not
        // asserted. For the other five choices Edit1 is silver exactly when the employees cannot
        // be chosen.
        if (c.choice != ReportChoice::SickLeave) {
            EXPECT_EQ(form.Edit1->palette().color(QPalette::Base) == silver, !c.employees) << what;
        }
    }
}

// The cases run in order on one form, and each expects the range that the earlier ones left. From
// 3 to 7, "5" moves the start to 5, and "7x", "4" and the empty text leave it there. "3" in the
// second box then moves the end to 3, so a reversed range of 5 to 3 is accepted, and "1e2" does
// not count as a number.
TEST_F(ReportOptions, SearchBoxesTakeWholeNumbersOfEmployeesOnly)
{
    setRanges(1, 4, 3, 7);
    TFormkrit form(ReportChoice::DaysAndHours);
    const struct {
        QLineEdit *box;
        const char *text;
        int bKlok, eKlok;
    } cases[] = {
        {form.Edit1, "5", 5, 7}, {form.Edit1, "7x", 5, 7}, {form.Edit1, "4", 5, 7},  // 4 is nobody
        {form.Edit1, "", 5, 7},  {form.Edit2, "3", 5, 3},  {form.Edit2, "1e2", 5, 3},
    };
    for (const auto &c : cases) {
        // Setting the text is enough to store the number; no exit or button handler is called. The
        // range is read from the company record again after each case.
        c.box->setText(QString::fromLatin1(c.text));
        const ReportRanges ranges = ReportRanges::ofCompany(fd());
        EXPECT_EQ(ranges.firstEmployee, c.bKlok) << c.text;
        EXPECT_EQ(ranges.lastEmployee, c.eKlok) << c.text;
    }
}

TEST_F(ReportOptions, LeavingAPeriodLookupStoresItsDate)
{
    // Both ends start at period 1, so the 2 and the 3 found below can come only from the lookups.
    setRanges(1, 1, 3, 7);
    TFormkrit form(ReportChoice::MainSummary);
    form.DBLookupComboBox1->SetKeyValue(2);
    // Called by hand, because setting the key moves no focus and so causes no exit. The start
    // lookup stores the first day of its period and the end lookup the last day.
    form.DBLookupComboBox1Exit();
    form.DBLookupComboBox2->SetKeyValue(3);
    form.DBLookupComboBox2Exit();
    Table &company = *fd().Tablemagt;
    EXPECT_EQ(company.FieldByName("BPeriode").AsInteger(), 2);
    EXPECT_EQ(company.FieldByName("BPerDatum").AsDate(), QDate(2026, 4, 1));
    EXPECT_EQ(company.FieldByName("EPeriode").AsInteger(), 3);
    EXPECT_EQ(company.FieldByName("EPerDatum").AsDate(), QDate(2026, 5, 31));
}

// ---- choice 1

TEST_F(ReportOptions, MainSummaryTotalsEachAccountOverThePeriodsToTheCent)
{
    // A row holds employee, period, account, debit and credit. Account 1 gets 0.10 + 0.20 +
    // 1000.006 = 1000.306 in credit, without the 77 of period 4, and prints as 1,000.31. The
    // credit of all accounts is 1000.306 + 0.30 + 0.02 = 1000.626, printed as 1,000.63.
    setHistory({{3, 1, 1, 0, 0.10},
                {5, 2, 1, 0, 0.20},
                {7, 3, 1, 0, 1000.006},
                {3, 4, 1, 0, 77},  // 4: outside
                {3, 2, 11, 12.34, 0},
                {5, 3, 11, 0.01, 0.02},
                {5, 2, 2, 0, 0.1},
                {5, 2, 2, 0, 0.2}});
    // The employee range is 0 to 0, yet the amounts of employees 3, 5 and 7 are all expected: this
    // report does not look at that range.
    setRanges(1, 3, 0, 0);
    generate(ReportChoice::MainSummary);

    Table &chart = *fd().Table1;
    store::OpenFor open(chart);
    const struct {
        int account;
        double debit, credit;
    } expected[] = {{1, 0, 1000.306}, {2, 0, 0.3}, {11, 12.35, 0.02}, {12, 0, 0}};
    for (const auto &e : expected) {
        ASSERT_TRUE(chart.Locate(QStringLiteral("No"), e.account));
        // Both sides are turned into currency first, so the binary rest of a sum such as 0.1 + 0.2
        // does not fail the comparison, while the third decimal of 1000.306 still counts.
        EXPECT_EQ(rtl::ToCurrency(chart.FieldByName("Debiet").AsFloat()), rtl::ToCurrency(e.debit)) << e.account;
        EXPECT_EQ(rtl::ToCurrency(chart.FieldByName("Krediet").AsFloat()), rtl::ToCurrency(e.credit)) << e.account;
    }
    ASSERT_EQ(previews.size(), 1u);
    const QStringList printed = lastTranscript({BandKind::MasterData, BandKind::Summary});
    ASSERT_EQ(printed.size(), 25);  // every account and the totals
    EXPECT_EQ(lines(printed.mid(0, 2)), lines({QStringLiteral("MasterData: 1|Account 1|0.00|1,000.31"),
                                               QStringLiteral("MasterData: 2|Account 2|0.00|0.30")}));
    // Accounts print in order of number, without gaps, so account 11 is at index 10. The totals
    // follow the 24 accounts at index 24.
    EXPECT_EQ(lines(printed.mid(10, 1)), "MasterData: 11|Account 11|12.35|0.02");
    EXPECT_EQ(lines(printed.mid(24)), "Summary: Totals :|12.35|1,000.63");
    EXPECT_EQ(lastPage().find(QStringLiteral("BeginDate"))->text, rtl::DateToStr(QDate(2026, 3, 1)));
    EXPECT_EQ(lastPage().find(QStringLiteral("EndDate"))->text, rtl::DateToStr(QDate(2026, 5, 31)));
    EXPECT_TRUE(lastPage().findText(QStringLiteral("TOETS")));
    EXPECT_TRUE(lastPage().findText(QStringLiteral("Acme Boerdery")));
}

// The only history row lies in period 2. The range 3 to 9 leaves it out, and so must 3 to 2: if
// the ends were swapped, the row would be taken in and the totals would be 5.00. An end period
// without a calendar record gives an empty date, not an error.
TEST_F(ReportOptions, AReversedPeriodRangeGivesZerosAndNoDatesForMissingPeriods)
{
    setHistory({{3, 2, 1, 5, 5}});
    setRanges(3, 9, 0, 0);  // 9 is not in the calendar
    generate(ReportChoice::MainSummary);
    EXPECT_EQ(lastLines({BandKind::Summary}), lines(QStringList{QStringLiteral("Summary: Totals :|0.00|0.00")}));
    EXPECT_EQ(lastPage().find(QStringLiteral("EndDate"))->text, QString());
    setRanges(3, 2, 0, 0);
    generate(ReportChoice::MainSummary);
    EXPECT_EQ(lastLines({BandKind::Summary}), lines(QStringList{QStringLiteral("Summary: Totals :|0.00|0.00")}));
}

// ---- choice 2

TEST_F(ReportOptions, SummaryPerEmployeeOpensThePeriodSummaryWithItsEmployeePrint)
{
    setRanges(2, 3, 5, 7);
    bool shown = false;
    // Replaces the fixture's hook, which would report this form as unexpected. The flag proves
    // that the hook ran at all; without it, a report that opened nothing would pass.
    m_payroll.onModal([&](ui::Form &form) {
        auto *summary = dynamic_cast<payrun::TFormOpsom *>(&form);
        // EXPECT and not ASSERT, as a fatal assertion cannot be used in a function that returns a
        // value. The test below it guards the use of the pointer instead.
        EXPECT_NE(summary, nullptr);
        if (summary) {
            shown = true;
            EXPECT_EQ(summary->options().opening, payrun::SummaryOpening::PerEmployee);
            // isVisibleTo asks whether the button would show if the form did, so the answer does
            // not depend on the form being on the screen.
            EXPECT_FALSE(summary->SpeedButton1->isVisibleTo(summary));
            EXPECT_FALSE(summary->SpeedButton2->isVisibleTo(summary));
            EXPECT_TRUE(summary->SpeedButton3->isVisibleTo(summary));
            EXPECT_EQ(summary->DateFrom, QDate(2026, 4, 1));
            EXPECT_EQ(summary->DateTo, QDate(2026, 5, 31));
        }
        return int(ui::mrCancel);
    });
    generate(ReportChoice::SummaryPerEmployee);
    EXPECT_TRUE(shown);
}

// ---- choice 4

TEST_F(ReportOptions, SummaryPerAccountNetsEachEmployeeWithHisReference)
{
    // Account 11 nets debit less credit over periods 1 to 3. Employee 3 has 100.10 - 0.05 + 0.005
    // = 100.055, printed as 100.06; his 9 on account 12 stays out. Employee 7 has 1 - 3 = -2,
    // without the 50 of period 4. That amount is stored but gets no line, and the printed total
    // does not include it.
    setHistory({{3, 1, 11, 100.10, 0.05},
                {3, 2, 11, 0.005, 0},
                {5, 2, 11, 0.004, 0},
                {7, 2, 11, 1, 3},
                {7, 4, 11, 50, 0},
                {3, 2, 12, 9, 0}});
    setEmployeeField(3, "Verw11", QStringLiteral("POL-3"));
    setEmployeeField(3, "ID nommer", QStringLiteral("8001015009087"));
    setEmployeeField(5, "Verw11", QStringLiteral("POL-5"));
    setRanges(1, 3, 3, 7, 11, 11);
    generate(ReportChoice::SummaryPerAccount);

    EXPECT_EQ(rtl::ToCurrency(employeeField(3, "Bedrag").toDouble()), rtl::ToCurrency(100.055));
    EXPECT_EQ(employeeField(3, "Verwysing").toString(), QStringLiteral("POL-3"));
    EXPECT_EQ(rtl::ToCurrency(employeeField(5, "Bedrag").toDouble()), rtl::ToCurrency(0.004));  // written, not printed
    EXPECT_EQ(rtl::ToCurrency(employeeField(7, "Bedrag").toDouble()), rtl::ToCurrency(-2));
    EXPECT_EQ(lastLines({BandKind::MasterData, BandKind::Summary}),
              lines(QStringList({QStringLiteral("MasterData: 3|Botha J|8001015009087|POL-3|100.06"),
                                 QStringLiteral("Summary: Total :|100.06")})));
    EXPECT_EQ(lastPage().find(QStringLiteral("Rekopskrif"))->text, QStringLiteral("Account 11"));
}

// Account 5 nets credit less debit, the other way round from account 11: 25.5 - 10 = 15.5.
// Employee 5 has 0.009, which would round to 0.01 but still prints no line, so the choice of rows
// is made on the amount before rounding.
TEST_F(ReportOptions, SummaryPerAccountSignFollowsTheStartAccount)
{
    setHistory({{3, 2, 5, 10, 25.5}, {5, 2, 5, 0, 0.009}});
    // An old reference is put in first, so that the empty one found afterwards shows that the run
    // cleared it.
    setEmployeeField(3, "Verwysing", QStringLiteral("old"));
    setRanges(1, 3, 3, 5, 5, 5);
    generate(ReportChoice::SummaryPerAccount);
    EXPECT_EQ(rtl::ToCurrency(employeeField(3, "Bedrag").toDouble()), rtl::ToCurrency(15.5));
    EXPECT_EQ(employeeField(3, "Verwysing").toString(), QString());  // outside 11 to 20: empty
    EXPECT_EQ(lastLines({BandKind::MasterData}), lines(QStringList{QStringLiteral("MasterData: 3|Botha J|||15.50")}));
}

// With "Use other" ticked the amount comes from the account picked in the list, while the
// reference comes from start account 11. Employee 3 gets 80 - 30 = 50 from account 23 with his
// Verw11, and the 1000 on account 11 is not added.
TEST_F(ReportOptions, UseOtherSumsTheOtherAccountWithTheFirstReference)
{
    setHistory({{3, 2, 23, 80, 30}, {3, 2, 11, 1000, 0}, {5, 2, 21, 40, 0}});
    setEmployeeField(3, "Verw11", QStringLiteral("MED-3"));
    setRanges(1, 3, 3, 7, 2, 2);
    generate(ReportChoice::SummaryPerAccount, [](TFormkrit &form) {
        form.CheckBox2->setChecked(true);
        // The click handler is called directly, as setChecked does not emit clicked. It moves the
        // start account in the company record from 2 to 11, which the next line checks before the
        // report runs.
        form.CheckBox2Click();
        EXPECT_EQ(ReportRanges::ofCompany(fd()).firstAccount, 11);
        form.ComboBox1->setCurrentIndex(2);  // "23 - Medical Tax Credit"
    });
    EXPECT_EQ(rtl::ToCurrency(employeeField(3, "Bedrag").toDouble()), rtl::ToCurrency(50));
    EXPECT_EQ(employeeField(3, "Verwysing").toString(), QStringLiteral("MED-3"));
    EXPECT_EQ(lastLines({BandKind::MasterData}),
              lines(QStringList{QStringLiteral("MasterData: 3|Botha J||MED-3|50.00")}));
    // The heading keeps the first 20 characters of the list entry, so "Credit" is cut to "Cre".
    EXPECT_EQ(lastPage().find(QStringLiteral("Rekopskrif"))->text, QStringLiteral("23 - Medical Tax Cre"));

    generate(ReportChoice::SummaryPerAccount, [](TFormkrit &form) {
        form.CheckBox2->setChecked(true);
        // The first entry is account 21, where only employee 5 has an amount. He has no Verw11, so
        // his reference prints empty.
        form.ComboBox1->setCurrentIndex(0);
    });
    EXPECT_EQ(lastPage().find(QStringLiteral("Rekopskrif"))->text, QStringLiteral("21 - Employer SDL Co"));
    EXPECT_EQ(lastLines({BandKind::MasterData}), lines(QStringList{QStringLiteral("MasterData: 5|Cele T|||40.00")}));
}

// The box is ticked but no account is picked in the list. The refusal must come before any write:
// the 1.5 put in beforehand is still there and no preview was shown.
TEST_F(ReportOptions, UseOtherWithoutAnOtherAccountIsRefusedAndWritesNothing)
{
    setHistory({{3, 2, 11, 10, 0}});
    setEmployeeField(3, "Bedrag", 1.5);
    setRanges(1, 3, 3, 7, 11, 11);
    TFormkrit form(ReportChoice::SummaryPerAccount);
    form.CheckBox2->setChecked(true);
    form.CheckBox2Click();
    // Caught by hand instead of with EXPECT_THROW, as the text of the message is checked too: it
    // has to name the option concerned.
    try {
        form.BitBtn1Click();
        ADD_FAILURE() << "no refusal";
    } catch (const KovaldiError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("\"Use other\""))) << e.message().toStdString();
    }
    EXPECT_EQ(employeeField(3, "Bedrag").toDouble(), 1.5);
    EXPECT_TRUE(previews.empty());
}

// The update of employee 5 fails while employee 3 has an amount of his own to be written. The old
// 1.5 of employee 3 must survive, so the run has to store all its amounts or none.
TEST_F(ReportOptions, AFailedSummaryPerAccountKeepsNoAmount)
{
    setHistory({{3, 2, 11, 10, 0}, {5, 2, 11, 20, 0}});
    setEmployeeField(3, "Bedrag", 1.5);
    setRanges(1, 3, 3, 7, 11, 11);
    store::Database &db = fd().Table12->database();
    // A temporary trigger exists only on the connection that made it, so it is set on the database
    // object that Table12 uses. ABORT undoes just the failing statement; updates made by earlier
    // statements have to be taken back by the run itself.
    db.exec(QStringLiteral("CREATE TEMP TRIGGER full_disk BEFORE UPDATE ON main.AANSTEL WHEN NEW.Nommer = 5 "
                           "BEGIN SELECT RAISE(ABORT, 'the disk is full'); END"));
    EXPECT_THROW(generate(ReportChoice::SummaryPerAccount), KovaldiError);
    // Dropped before the checks, so that later updates of employee 5 on this connection work
    // again.
    db.exec(QStringLiteral("DROP TRIGGER temp.full_disk"));
    EXPECT_EQ(employeeField(3, "Bedrag").toDouble(), 1.5);
    EXPECT_TRUE(previews.empty());
}

// The employee records the summary per account writes hold what posting
// each record through the employee cursor stores, column by column and
// with the same storage types: four decimals, an empty reference null, the
// records outside the range and every other column as they were.
TEST_F(ReportOptions, SummaryPerAccountWritesWhatTheCursorWouldPost)
{
    // Employees 2 and 9 lie just outside the range 3 to 7 on either side. Both have history on
    // account 12, so a range that reaches too far would show in their records.
    setEmployees({{2, QStringLiteral("Adams K")},
                  {3, QStringLiteral("Botha J")},
                  {5, QStringLiteral("Cele T")},
                  {7, QStringLiteral("Dube S")},
                  {9, QStringLiteral("Els P")}});
    // Account 12 nets debit less credit: 100.1234 - 0.05 = 100.0734 for employee 3, -7.5 for
    // employee 5 and 0.0004 for employee 7. Account 5 nets the other way: 25.5 - 10 = 15.5, then
    // 0.009, and 0 for employee 7, who has no rows there.
    setHistory({{3, 1, 12, 100.1234, 0.05},
                {5, 2, 12, 0, 7.5},
                {7, 3, 12, 0.0004, 0},
                {2, 2, 12, 9, 0},
                {9, 2, 12, 4, 0},
                {3, 2, 11, 1000, 0},
                {3, 2, 5, 10, 25.5},
                {5, 2, 5, 0, 0.009}});
    setEmployeeField(3, "Verw12", QStringLiteral("POL-3"));
    setEmployeeField(7, "Verw12", QStringLiteral("A reference of thirty letters."));
    // Called before the report and again before the cursor posts, so both start from the same
    // records. An employee that one of them skips then keeps 1.25 and "old" and stands out in the
    // comparison.
    const auto setEveryone = [](const QVariant &amount, const QVariant &reference) {
        for (int no : {2, 3, 5, 7, 9}) {
            setEmployeeField(no, "Bedrag", amount);
            setEmployeeField(no, "Verwysing", reference);
        }
    };
    const auto stored = [] {
        store::Database &db = fd().Table12->database();
        QStringList columns;
        // typeof tells an integer 0 from a real 0.0, and quote writes null as the word NULL and an
        // empty text as ''. A plain null would also turn the whole joined row into null.
        for (const QString &c : db.columnNames(QStringLiteral("main"), QStringLiteral("AANSTEL")))
            columns << QStringLiteral("typeof(%1) || ':' || quote(%1)").arg(store::quoteIdent(c));
        QStringList rows;
        store::StatementLease st = db.prepare(QStringLiteral("SELECT %1 FROM main.AANSTEL ORDER BY Nommer")
                                                  .arg(columns.join(QStringLiteral(" || '|' || "))));
        while (st.step())
            rows << st.columnText(0);
        return rows;
    };
    // Each case gives the account, then the amounts and the references of employees 3, 5 and 7 in
    // that order. Account 5 has no reference column to draw on, so its three references are empty.
    for (const auto &[account, amounts, references] : std::vector<std::tuple<int, std::vector<double>, QStringList>>{
             {12,
              {100.0734, -7.5, 0.0004},
              {QStringLiteral("POL-3"), QString(), QStringLiteral("A reference of thirty letters.")}},
             {5, {15.5, 0.009, 0}, {QString(), QString(), QString()}}}) {
        setEveryone(1.25, QStringLiteral("old"));
        setRanges(1, 3, 3, 7, account, account);
        generate(ReportChoice::SummaryPerAccount);
        const QStringList written = stored();

        setEveryone(1.25, QStringLiteral("old"));
        Table &staff = *fd().Table12;
        store::OpenFor open(staff);
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(staff.Locate(QStringLiteral("Nommer"), std::array{3, 5, 7}[size_t(i)]));
            staff.Edit();
            staff.FieldByName(QStringLiteral("Bedrag")).SetAsCurrency(amounts[size_t(i)]);
            staff.FieldByName(QStringLiteral("Verwysing")).SetAsString(references[i]);
            staff.Post();
        }
        EXPECT_EQ(lines(written), lines(stored())) << "account " << account;
    }
}

// ---- choices 5 and 6

TEST_F(ReportOptions, DaysAndHoursSumsThePaidSheetsAndLeavesOutZeroRows)
{
    // Employee 3 sums periods 1 and 2: 8.25 + 8 = 16.25 and 9.75 + 10 = 19.75 hours worked.
    // Employee 5 has no paid sheet and gets no row. For employee 7 the sheet marked "betaal" is
    // not counted, or he would show 4.01; the 0.01 that is left is enough to keep his row.
    setPosted({{3, 1, "Betaal", 8.25, 1.5, 0, 9.75},
               {3, 2, "Betaal", 8, 0, 2, 10},
               {3, 3, "Betaal nie", 100, 100, 100, 100},
               {3, 4, "Betaal", 50, 0, 0, 50},
               {5, 2, "Betaal nie", 7, 0, 0, 7},
               {7, 2, "betaal", 4, 0, 0, 4},
               {7, 3, "Betaal", 0.01, 0, 0, 0}});
    setRanges(1, 3, 3, 7);
    generate(ReportChoice::DaysAndHours);
    EXPECT_EQ(lastLines({BandKind::MasterData, BandKind::Summary}),
              lines(QStringList({QStringLiteral("MasterData: 3|Botha J|16.25|1.50|2.00|19.75"),
                                 QStringLiteral("MasterData: 7|Dube S|0.01|0.00|0.00|0.00"),
                                 QStringLiteral("Summary: Totals :|16.26|1.50|2.00|19.75")})));
    EXPECT_EQ(lastPage().find(QStringLiteral("BPeriode"))->text, QStringLiteral("1"));
}

// Two paid sheets of 13 give employee 3 26 days, which earn 1.00 day; less the 0.50 taken, 0.50 is
// left. Employee 5 has only an unpaid sheet: 0 is stored over the 999, and unlike in the report of
// days and hours his row of zeros is printed. Employee 7 is outside the range and has no line.
TEST_F(ReportOptions, SickLeaveStoresTheDaysWorkedAndPrintsWhatTheyEarn)
{
    setPosted({{3, 1, "Betaal", 13, 0, 0, 0},
               {3, 2, "Betaal", 13, 0, 0, 0},
               {5, 2, "Betaal nie", 20, 0, 0, 0},
               {7, 2, "Betaal", 52, 0, 0, 0}});
    setPaySheets(
        {{3, QStringLiteral("Botha J"), 0.5}, {5, QStringLiteral("Cele T"), 0}, {7, QStringLiteral("Dube S"), 0}});
    setRanges(1, 3, 3, 5);  // the range stored: 7 stays as it was
    generate(ReportChoice::SickLeave);
    const auto stored = [](int no) {
        return kv::test::storedValue(data::payrollFolder(), QStringLiteral("BSTAAT"), QStringLiteral("Nommer"), no,
                                     QStringLiteral("TotHoev1"))
            .toDouble();
    };
    EXPECT_EQ(stored(3), 26);
    EXPECT_EQ(stored(5), 0);
    EXPECT_EQ(stored(7), 999);
    EXPECT_EQ(lastLines({BandKind::MasterData}),
              lines(QStringList({QStringLiteral("MasterData: 3|Botha J|26.00|1.00|0.50|0.50"),
                                 QStringLiteral("MasterData: 5|Cele T|0.00|0.00|0.00|0.00")})));
}

// Posting the sheet of employee 5 fails, and the 999 of employee 3 must also stand afterwards,
// although his own post does not fail. The filter set by the caller would hide employee 3 from the
// run, and it has to be back in place even when the run ends with an exception.
TEST_F(ReportOptions, AFailedSickLeaveRunKeepsNoDaysAndThePaySheetsFilterStands)
{
    setPosted({{3, 2, "Betaal", 13, 0, 0, 0}, {5, 2, "Betaal", 20, 0, 0, 0}});
    setPaySheets({{3, QStringLiteral("Botha J"), 0}, {5, QStringLiteral("Cele T"), 0}});
    setRanges(1, 3, 3, 5);
    Table &sheets = *fd().Table16;
    // Opened before the filter is set, so the run meets a table that is already open and filtered
    // by its caller.
    store::OpenFor open(sheets);
    sheets.SetFilter(QStringLiteral("(Nommer = 5)"));
    sheets.SetFiltered(true);
    sheets.BeforePost = [](store::DataSet &ds) {
        if (ds.FieldByName(QStringLiteral("Nommer")).AsInteger() == 5)
            throw KovaldiError(QStringLiteral("the disk is full"));
    };
    EXPECT_THROW(generate(ReportChoice::SickLeave), KovaldiError);
    // The table belongs to the shared data module, so the failing handler would otherwise stay on
    // it for later posts.
    sheets.BeforePost = nullptr;
    EXPECT_EQ(sheets.Filter(), QStringLiteral("(Nommer = 5)"));  // the caller's filter stands again
    EXPECT_TRUE(sheets.Filtered());
    const auto stored = [](int no) {
        return kv::test::storedValue(data::payrollFolder(), QStringLiteral("BSTAAT"), QStringLiteral("Nommer"), no,
                                     QStringLiteral("TotHoev1"))
            .toDouble();
    };
    EXPECT_EQ(stored(3), 999);
    EXPECT_EQ(stored(5), 999);
    EXPECT_TRUE(previews.empty());
}

// ---- choice 3

TEST_F(ReportOptions, DetailReportListsEachAccountUnderEachEmployee)
{
    // Two rows count for employee 3 on account 1: 100.50 + 0.25 = 100.75. The other rows fall
    // outside the periods 2 to 3, the employees 3 to 5 or the accounts 1 to 2. The name of 50
    // letters is there to be cut to 40.
    setEmployees({{3, QStringLiteral("Botha J")}, {5, QString(50, QLatin1Char('N'))}, {7, QStringLiteral("Dube S")}});
    setHistory({{3, 2, 1, 0, 100.5},
                {3, 3, 1, 0, 0.25},
                {3, 4, 1, 0, 999},
                {3, 2, 3, 0, 7},
                {5, 1, 2, 0, 1},
                {7, 2, 1, 0, 5}});
    setRanges(2, 3, 3, 5, 1, 2);
    generate(ReportChoice::DetailedEmployee);
    const QString name40(40, QLatin1Char('N'));
    // Every employee in the range gets a heading for each account in the range, even without any
    // history. The footer with the total comes only after an account that has lines, so account 2
    // of employee 3 and both accounts of employee 5 have none.
    EXPECT_EQ(lastLines({BandKind::MasterData, BandKind::DetailData, BandKind::DetailFooter}),
              lines(QStringList({
                  QStringLiteral("MasterData: 3|Botha J"),
                  QStringLiteral("DetailData1: Account :|1|Account 1|Period|Date|Reference|Amount|Debit|Credit|"
                                 "Tariff|Description|Updated"),
                  QStringLiteral("DetailData2: 2|||||100.50|||"),
                  QStringLiteral("DetailData2: 3|||||0.25|||"),
                  QStringLiteral("DetailFooter2: Total :|0|0.00|100.75"),
                  QStringLiteral("DetailData1: Account :|2|Account 2|Period|Date|Reference|Amount|Debit|Credit|"
                                 "Tariff|Description|Updated"),
                  QStringLiteral("MasterData: 5|") + name40,
                  QStringLiteral("DetailData1: Account :|1|Account 1|Period|Date|Reference|Amount|Debit|Credit|"
                                 "Tariff|Description|Updated"),
                  QStringLiteral("DetailData1: Account :|2|Account 2|Period|Date|Reference|Amount|Debit|Credit|"
                                 "Tariff|Description|Updated"),
              })));
    EXPECT_EQ(lastPage().orientation, report::Orientation::Landscape);
}

// Employees 7 to 3 select nobody, though employee 3 has a row that fits the periods and accounts.
// The report still lays out one page with its title and page number, and the empty transcript
// differs from the marker for no preview.
TEST_F(ReportOptions, DetailReportOfAReversedRangePrintsHeadingsOnly)
{
    setHistory({{3, 2, 1, 0, 100.5}});
    setRanges(2, 3, 7, 3, 1, 2);
    generate(ReportChoice::DetailedEmployee);
    EXPECT_EQ(lastLines({BandKind::MasterData, BandKind::DetailData}), lines(QStringList()));
    EXPECT_TRUE(lastPage().findText(QStringLiteral("DETAILED REPORT OF EARNINGS AND DEDUCTIONS")));
    EXPECT_TRUE(lastPage().findText(QStringLiteral("Page Nr : 1")));
}

// Two detail forms are alive at once with different ranges. The first must keep its three
// employees after the second has filled its own with one, so neither may work through a common
// table.
TEST_F(ReportOptions, DetailLevelsStayInMemoryAndLeaveTheSharedTablesAlone)
{
    Table repdet1;
    repdet1.SetDatabaseName(data::payrollFolder());
    repdet1.SetTableName(QStringLiteral("Repdet1"));
    refill(repdet1, [](Table &t) {
        t.Append();
        // A record that no run would make, as there is no employee 99. The count of 1 at the end
        // shows that the forms added nothing to the table on disk and did not empty it.
        t.FieldByName(QStringLiteral("Nommer")).SetAsInteger(99);
        t.Post();
    });
    setRanges(1, 3, 3, 7, 1, 1);
    TFormdetail first(ReportHeading::ofCompany(fd()));
    first.FormActivate();
    // Changed only after the first form has filled its levels, since a form takes its employees
    // from the range stored at that time.
    setRanges(1, 3, 5, 5, 1, 1);
    TFormdetail second(ReportHeading::ofCompany(fd()));
    second.FormActivate();
    EXPECT_EQ(first.levels.employees.RecordCount(), 3);
    EXPECT_EQ(second.levels.employees.RecordCount(), 1);
    store::OpenFor open(repdet1);
    EXPECT_EQ(repdet1.RecordCount(), 1);
}

}  // namespace
}  // namespace kv::reports::test
