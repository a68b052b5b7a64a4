#include "setup/PeriodeVerwyderF.h"

#include "CalendarFixture.h"

#include "platform/rtl/DateText.h"

namespace kv::setup::test {
namespace {

std::unique_ptr<store::Table> payrollTable(const QString &name);

// Three weekly periods, the company in period 3. Periods 2 and 3 are
// posted: history rows, posted pay sheets, generated ledger lines and leave
// rows; beside them rows entered by hand on the same days.
class RemovePeriod : public CalendarFixture {
protected:
    void SetUp() override
    {
        CalendarFixture::SetUp();
        calendar().Open();
        company().Open();
        setCompany(QStringLiteral("Weekliks"), 3);
        addPeriod({1, d(2025, 3, 1), d(2025, 3, 7), QStringLiteral("JA")});
        addPeriod({2, d(2025, 3, 8), d(2025, 3, 14), QStringLiteral("JA")});
        addPeriod({3, d(2025, 3, 15), d(2025, 3, 21)});
        calendar().Close();
        company().Close();
        for (const char *name : {"Trsaksie", "Bstaat1", "SKULD2", "LEAVE"}) {
            store::Table t;
            t.SetDatabaseName(s_payroll->payrollFolder());
            t.SetTableName(QString::fromUtf8(name));
            t.Open();
            t.EmptyTable();
        }
        for (int period : {1, 2, 2, 3})
            add("Trsaksie", {{"Klok", 1}, {"Periode", period}, {"Verwysing", "GEGENEREER"}});
        for (int period : {2, 2, 3})
            add("Bstaat1", {{"Nommer", 1}, {"Periode", period}});
        for (int period : {2, 3}) {
            const QDate end = periodEnd(period);
            add("SKULD2", {{"Klok", 1}, {"Verw", "GEGENEREER"}, {"Datum", end}, {"Besonderhede", "gen"}});
            add("SKULD2", {{"Klok", 1}, {"Verw", "Hand"}, {"Datum", end}, {"Besonderhede", "hand"}});
            add("LEAVE", {{"KlokNr", 1}, {"BDatum", end.addDays(-6)}, {"EDatum", end}, {"VerlofRede", "gen"}});
            add("LEAVE", {{"KlokNr", 1}, {"BDatum", end.addDays(-2)}, {"EDatum", end}, {"VerlofRede", "hand"}});
            add("LEAVE", {{"KlokNr", 1}, {"BDatum", end.addDays(-6)}, {"EDatum", end},
                          {"VerlofRede", period == 2 ? "Gekonsolideer" : "Consolidated"}});
        }
        add("SKULD2", {{"Klok", 1}, {"Verw", "GEGENEREER"}, {"Datum", d(2025, 3, 7)}, {"Besonderhede", "gen"}});
    }

    static QDate periodEnd(int period) { return d(2025, 3, 7).addDays(7 * (period - 1)); }

    static void add(const char *table, std::initializer_list<std::pair<const char *, QVariant>> values)
    {
        const auto owned = payrollTable(QString::fromUtf8(table));
        store::Table &t = *owned;
        t.Append();
        for (const auto &[field, value] : values)
            t[QString::fromUtf8(field)].SetValue(value);
        t.Post();
    }

    // The periods of the table's rows (`field`), in table order.
    static std::vector<int> column(const char *table, const char *field)
    {
        const auto owned = payrollTable(QString::fromUtf8(table));
        store::Table &t = *owned;
        std::vector<int> out;
        for (t.First(); !t.Eof(); t.Next())
            out.push_back(t[QString::fromUtf8(field)].AsInteger());
        return out;
    }

    // "<period end day>:<text>" for each row of a ledger or leave table.
    static QStringList marks(const char *table, const char *dateField, const char *textField)
    {
        const auto owned = payrollTable(QString::fromUtf8(table));
        store::Table &t = *owned;
        QStringList out;
        for (t.First(); !t.Eof(); t.Next())
            out << QStringLiteral("%1:%2").arg(t[QString::fromUtf8(dateField)].AsDate().day())
                       .arg(t[QString::fromUtf8(textField)].AsString());
        return out;
    }

    static std::vector<int> calendarNumbers()
    {
        std::vector<int> out;
        for (const Period &p : periods())
            out.push_back(p.no);
        return out;
    }

    static void choose(TPeriodeVerwyderForm &form, int period)
    {
        form.ComboBox1->setCurrentIndex(period - 1);
    }
};

std::unique_ptr<store::Table> payrollTable(const QString &name)
{
    auto t = std::make_unique<store::Table>();
    t->SetDatabaseName(data::payrollFolder());
    t->SetTableName(name);
    t->Open();
    return t;
}

TEST_F(RemovePeriod, ListsEveryPeriodAndChoosesTheLast)
{
    TPeriodeVerwyderForm form;
    ASSERT_EQ(form.ComboBox1->count(), 3);
    EXPECT_EQ(form.ComboBox1->itemText(0),
              QStringLiteral("1 - %1 tot %2").arg(rtl::DateToStr(d(2025, 3, 1)), rtl::DateToStr(d(2025, 3, 7))));
    EXPECT_EQ(form.ComboBox1->currentIndex(), 2);
    EXPECT_EQ(form.Caption(), "Verwyder 'n periode");
    for (QCheckBox *box : {form.CheckBox1, form.CheckBox2, form.CheckBox3})
        EXPECT_TRUE(box->isChecked());
}

// Each box removes its own rows and nothing else; generated rows only.
TEST_F(RemovePeriod, EachBoxRemovesOnlyTheRowsPostingGeneratedForThePeriod)
{
    const QStringList allLedger{"14:gen", "14:hand", "21:gen", "21:hand", "7:gen"};
    const QStringList allLeave{"14:gen", "14:hand", "14:Gekonsolideer", "21:gen", "21:hand", "21:Consolidated"};
    struct Case {
        const char *name;
        int period;
        bool ledger, history, leave;
        std::vector<int> history_, posted, calendar;
        QStringList ledgerLeft, leaveLeft;
    } const cases[] = {
        {"past period, all boxes", 2, true, true, true, {1, 3}, {3}, {1, 3},
         {"14:hand", "21:gen", "21:hand", "7:gen"},
         {"14:hand", "14:Gekonsolideer", "21:gen", "21:hand", "21:Consolidated"}},
        {"current period keeps its calendar row", 3, true, true, true, {1, 2, 2}, {2, 2}, {1, 2, 3},
         {"14:gen", "14:hand", "21:hand", "7:gen"},
         {"14:gen", "14:hand", "14:Gekonsolideer", "21:hand", "21:Consolidated"}},
        {"Transaksies only", 2, true, false, false, {1, 2, 2, 3}, {2, 2, 3}, {1, 2, 3},
         {"14:hand", "21:gen", "21:hand", "7:gen"}, allLeave},
        {"Betaalgeskiedenis only", 2, false, true, false, {1, 3}, {3}, {1, 3}, allLedger, allLeave},
        {"Verlof only", 2, false, false, true, {1, 2, 2, 3}, {2, 2, 3}, {1, 2, 3}, allLedger,
         {"14:hand", "14:Gekonsolideer", "21:gen", "21:hand", "21:Consolidated"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        TPeriodeVerwyderForm form;
        choose(form, c.period);
        form.CheckBox1->setChecked(c.ledger);
        form.CheckBox2->setChecked(c.history);
        form.CheckBox3->setChecked(c.leave);
        dialogs().answer(ui::mrYes, QStringLiteral("PERIODE GAAN PERMANENT VERWYDER WORD - GAAN VOORT ?"));

        form.BitBtn1Click();

        EXPECT_EQ(dialogs().last().type, ui::mtWarning);
        EXPECT_EQ(column("Trsaksie", "Periode"), c.history_);
        EXPECT_EQ(column("Bstaat1", "Periode"), c.posted);
        EXPECT_EQ(calendarNumbers(), c.calendar);
        EXPECT_EQ(marks("SKULD2", "Datum", "Besonderhede"), c.ledgerLeft);
        EXPECT_EQ(marks("LEAVE", "EDatum", "VerlofRede"), c.leaveLeft);
        EXPECT_EQ(form.ModalResult(), ui::mrOk);
        EXPECT_EQ(form.ProgressBar1->value(), 0);
    }
}

TEST_F(RemovePeriod, NoToTheWarningOrCancelChangesNothing)
{
    TPeriodeVerwyderForm form;
    choose(form, 2);
    dialogs().answer(ui::mrNo);
    form.BitBtn1Click();
    form.BitBtn2Click();
    EXPECT_EQ(column("Trsaksie", "Periode"), (std::vector<int>{1, 2, 2, 3}));
    EXPECT_EQ(calendarNumbers(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(marks("LEAVE", "EDatum", "VerlofRede").size(), 6);
    EXPECT_EQ(form.ModalResult(), ui::mrCancel);
}

TEST_F(RemovePeriod, AnEmptyCalendarGivesAnInvalidPeriodNumber)
{
    calendar().Open();
    calendar().EmptyTable();
    calendar().Close();
    TPeriodeVerwyderForm form;
    dialogs().answer(ui::mrYes);
    form.BitBtn1Click();
    EXPECT_EQ(dialogs().last().text, "Periode nommer is ongeldig");
    EXPECT_EQ(dialogs().last().type, ui::mtError);
    EXPECT_EQ(column("Trsaksie", "Periode").size(), 4u);
}

}  // namespace
}  // namespace kv::setup::test
