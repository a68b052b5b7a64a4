/*
 * Checks the pay-period functions on the calendar and company tables of a test payroll, with
 * scripted answers in place of a user at the dialogs. One payroll serves the whole fixture, so
 * SetUp empties the calendar, resets the company record and clears the dialogs before each of its
 * tests. A test then adds rows, places the calendar on one of them, calls a function and reads
 * back the rows, the company's dates and the dialogs shown. The calendar's position is part of the
 * input, because the date and status functions work on the current row.
 */
#include "paysheet/PayPeriods.h"

#include "data/Globals.h"
#include "data/PeriodDates.h"
#include "platform/store/Table.h"
#include "support/TestPayroll.h"

#include <QDate>

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace kv::paysheet {
namespace {

using store::Table;
using ui::ShownDialog;

// The main window's fields with a settable English flag.
class Window : public data::MainWindowFields {
public:
    QString Stelsel() const override { return {}; }
    void SetStelsel(const QString &) override {}
    QString Gebruiker() const override { return {}; }
    void SetGebruiker(const QString &) override {}
    bool Eng() const override { return english; }
    bool LabourCosting() const override { return false; }
    void SetLabourCosting(bool) override {}
    bool DeductionReport() const override { return false; }
    void SetDeductionReport(bool) override {}
    void ClosePayroll() override {}
    void SwitchToPayrollOpen(const QString &) override {}
    void Repaint() override {}
    bool english = false;
};

struct Period {
    QVariant no;  // null: no period number
    QDate begin;
    QDate end;
    // The default is part of several expectations: Period{8, begin, end} also demands that the
    // row's status is NEE.
    QString status = QStringLiteral("NEE");
    bool operator==(const Period &) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Period. An invalid date prints as nothing, since QDate::toString returns an empty string for it.
void PrintTo(const Period &p, std::ostream *os)
{
    *os << "{" << (p.no.isNull() ? std::string("-") : p.no.toString().toStdString()) << ", "
        << p.begin.toString(Qt::ISODate).toStdString() << " .. " << p.end.toString(Qt::ISODate).toStdString()
        << ", " << p.status.toStdString() << "}";
}

void setDate(store::Field &field, const QDate &date)
{
    date.isValid() ? field.SetValue(date) : field.Clear();
}

QDate d(int y, int m, int day)
{
    return QDate(y, m, day);
}

// The calendar and company record of a test payroll, open, with an empty
// calendar and the company in period 1 with no dates; access level 5.
class PayPeriods : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_payroll = new test::TestPayroll(); }
    static void TearDownTestSuite()
    {
        delete s_payroll;
        s_payroll = nullptr;
    }

    void SetUp() override
    {
        data::setMainWindow(&m_window);
        // A global that one test lowers to 4; setting it here keeps that from reaching the tests
        // after it.
        data::UserLevel = 5;
        dialogs().clear();
        calendar().Open();
        calendar().EmptyTable();
        company().Open();
        setCompany(QStringLiteral("Weekliks"), 1);
    }

    void TearDown() override
    {
        calendar().Close();
        company().Close();
        // m_window dies with the fixture object while the payroll lives on, so the global pointer
        // must not keep pointing at it.
        data::setMainWindow(nullptr);
        EXPECT_EQ(dialogs().problems(), QString());
    }

    Table &calendar() { return *s_payroll->formdata().Table6; }
    Table &company() { return *s_payroll->formdata().Tablemagt; }
    ui::ScriptedDialogs &dialogs() { return s_payroll->dialogs(); }

    // Empties both dates as well, so a date found in the company record later was put there by the
    // function under test.
    void setCompany(const QString &frequency, int current)
    {
        company().First();
        company().Edit();
        company()["BetaalPeriode"].SetAsString(frequency);
        company()["Periode"].SetAsInteger(current);
        company()["BPerDatum"].Clear();
        company()["EPerDatum"].Clear();
        company().Post();
    }

    // Leaves the calendar on the row just posted; the status tests rely on that and call their
    // function without a Locate.
    void addPeriod(const Period &p)
    {
        calendar().Append();
        calendar()["Periodenr"].SetValue(p.no);
        setDate(calendar()["Begindatum"], p.begin);
        setDate(calendar()["Einddatum"], p.end);
        calendar()["Opdateer"].SetAsString(p.status);
        calendar().Post();
    }

    // The calendar in key order.
    std::vector<Period> periods()
    {
        // The loop moves the calendar to its end, so current() has to be read before this is
        // called.
        std::vector<Period> out;
        for (calendar().First(); !calendar().Eof(); calendar().Next())
            out.push_back({calendar()["Periodenr"].Value(), calendar()["Begindatum"].AsDate(),
                           calendar()["Einddatum"].AsDate(), calendar()["Opdateer"].AsString()});
        return out;
    }

    Period current() { return {calendar()["Periodenr"].Value(), calendar()["Begindatum"].AsDate(),
                               calendar()["Einddatum"].AsDate(), calendar()["Opdateer"].AsString()}; }

    std::pair<QDate, QDate> companyDates()
    {
        return {company()["BPerDatum"].AsDate(), company()["EPerDatum"].AsDate()};
    }

    static test::TestPayroll *s_payroll;
    Window m_window;
};

test::TestPayroll *PayPeriods::s_payroll = nullptr;

// ---- adding the next period ---------------------------------------------------

TEST_F(PayPeriods, APeriodIsAppendedByEachPayFrequency)
{
    // Each begin is the day after lastEnd, and the length counts both its first and last day:
    // weekly from 1 February ends on 1 + 6 = 7 February. A monthly period ends the day before the
    // same day of the next month, so 26 January runs to 25 February. A yearly one from 1 January
    // 2024 ends 364 days later, on 30 December.
    struct Case {
        const char *frequency;
        QDate lastEnd;
        QDate begin;
        QDate end;
    } const cases[] = {
        {"Daagliks", d(2025, 1, 31), d(2025, 2, 1), d(2025, 2, 1)},
        {"Weekliks", d(2025, 1, 31), d(2025, 2, 1), d(2025, 2, 7)},
        {"Twee Weekliks", d(2025, 1, 31), d(2025, 2, 1), d(2025, 2, 14)},
        {"Drie Weekliks", d(2025, 1, 31), d(2025, 2, 1), d(2025, 2, 21)},
        {"Vier Weekliks", d(2025, 1, 31), d(2025, 2, 1), d(2025, 2, 28)},
        {"Maandeliks", d(2025, 1, 31), d(2025, 2, 1), d(2025, 2, 28)},  // a calendar month, not 30 days
        {"Maandeliks", d(2025, 2, 28), d(2025, 3, 1), d(2025, 3, 31)},
        {"Maandeliks", d(2025, 1, 25), d(2025, 1, 26), d(2025, 2, 25)},
        {"Jaarliks", d(2023, 12, 31), d(2024, 1, 1), d(2024, 12, 30)},  // 365 days in a leap year
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.frequency);
        calendar().EmptyTable();
        // The company is in period 6 while the calendar goes up to 7, so the expected number 8
        // follows from the last row and not from the company.
        setCompany(QString::fromUtf8(c.frequency), 6);
        // Stored out of key order: the last period by number is the one that counts.
        addPeriod({7, c.lastEnd.addDays(-6), c.lastEnd});
        // Posted last, so the calendar stands on period 6 when the function is called. A row
        // continued from this one would get number 7 and begin seven days too early.
        addPeriod({6, c.lastEnd.addDays(-13), c.lastEnd.addDays(-7), QStringLiteral("JA")});
        dialogs().clear();
        dialogs().answer(ui::mrYes);

        EXPECT_TRUE(addNextPeriod(calendar(), company()));

        // Read before periods() moves the calendar: the function has to leave the new row current,
        // with status NEE.
        EXPECT_EQ(current(), (Period{8, c.begin, c.end}));
        EXPECT_EQ(periods().size(), 3u);
        EXPECT_EQ(company()["Periode"].AsInteger(), 6);
        EXPECT_EQ(companyDates(), std::make_pair(QDate(), QDate()));
        ASSERT_EQ(dialogs().shown().size(), 1u);
        EXPECT_EQ(dialogs().last().text, "Voeg volgende periode by ?");
        EXPECT_EQ(dialogs().last().type, ui::mtInformation);
        EXPECT_EQ(dialogs().last().buttons, ui::mbYesNo);
    }
}

TEST_F(PayPeriods, NothingIsAppendedWhenRefusedOrDeclined)
{
    // Open is the same row as Ended but with an empty end date, from which no next begin can be
    // derived.
    enum Last { None, Ended, Open };  // the calendar's last period
    // The question comes before the checks, so a case that expects a warning has to answer Yes to
    // reach it. The frequency is matched exactly: "weekliks" with a small letter is refused as
    // unknown, while an empty one gets a message of its own.
    struct Case {
        const char *name;
        bool english;
        int answer;
        Last last;
        const char *frequency;
        const char *warning;  // nullptr: none
    } const cases[] = {
        {"declined", false, ui::mrNo, Ended, "Weekliks", nullptr},
        {"window closed", false, -1, Ended, "Weekliks", nullptr},
        {"empty calendar", false, ui::mrYes, None, "Weekliks", "Vul eers self die eerste reël"},
        {"empty calendar, English", true, ui::mrYes, None, "Weekliks", "First enter the first line"},
        {"no frequency", false, ui::mrYes, Ended, "", "Kies eers die betaal periode, bv. weekliks"},
        {"no frequency, English", true, ui::mrYes, Ended, "", "First select the pay period, eg. Weekly"},
        {"frequency in another case", false, ui::mrYes, Ended, "weekliks",
         "Onbekende betaal periode \"weekliks\". Kies eers die betaal periode, bv. weekliks"},
        {"unknown frequency, English", true, ui::mrYes, Ended, "Kwartaalliks",
         "Unknown pay period \"Kwartaalliks\". First select the pay period, eg. Weekly"},
        {"last period without an end", false, ui::mrYes, Open, "Weekliks", "Vul eers die einddatum van periode 4 in"},
        {"last period without an end, English", true, ui::mrYes, Open, "Weekliks",
         "First enter the end date of period 4"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_window.english = c.english;
        calendar().EmptyTable();
        setCompany(QString::fromUtf8(c.frequency), 1);
        if (c.last != None)
            addPeriod({4, d(2025, 1, 25), c.last == Ended ? d(2025, 1, 31) : QDate()});
        const std::vector<Period> before = periods();
        dialogs().clear();
        c.answer < 0 ? dialogs().closeWindow() : dialogs().answer(c.answer);

        EXPECT_FALSE(addNextPeriod(calendar(), company()));

        EXPECT_EQ(periods(), before);
        const QStringList texts = dialogs().texts();
        EXPECT_EQ(texts.value(0), c.english ? "Add next period ?" : "Voeg volgende periode by ?");
        if (c.warning) {
            ASSERT_EQ(texts.size(), 2);
            EXPECT_EQ(texts[1], QString::fromUtf8(c.warning));
            EXPECT_EQ(dialogs().last().type, ui::mtWarning);
            EXPECT_EQ(dialogs().last().buttons, ui::mbOK);
        } else {
            EXPECT_EQ(texts.size(), 1);
        }
    }
}

// ---- today as start or end ----------------------------------------------------

TEST_F(PayPeriods, TodayAsStartOrEndSetsTheWholePeriod)
{
    // The other date is derived from today, 15 March 2025. As a monthly end it gives a begin of 16
    // February, the day after 15 February; as a yearly end it gives 16 March 2024, 364 days back.
    // The row's old dates play no part and may be empty, and a status of JA goes back to NEE.
    struct Case {
        const char *name;
        bool start;  // false: the end item
        const char *frequency;
        Period before;  // no number: the row has none; invalid begin: empty calendar
        Period after;
    } const cases[] = {
        {"end, monthly", false, "Maandeliks", {3, d(2025, 1, 1), d(2025, 1, 30), "JA"},
         {3, d(2025, 2, 16), d(2025, 3, 15)}},
        {"start, monthly", true, "Maandeliks", {3, d(2025, 1, 1), d(2025, 1, 30)}, {3, d(2025, 3, 15), d(2025, 4, 14)}},
        {"start, weekly", true, "Weekliks", {3, d(2025, 1, 1), d(2025, 1, 7)}, {3, d(2025, 3, 15), d(2025, 3, 21)}},
        {"start, daily", true, "Daagliks", {3, d(2025, 1, 1), d(2025, 1, 1)}, {3, d(2025, 3, 15), d(2025, 3, 15)}},
        {"end, yearly", false, "Jaarliks", {3, {}, {}, "JA"}, {3, d(2024, 3, 16), d(2025, 3, 15)}},
        {"row without number", true, "Twee Weekliks", {QVariant(), d(2025, 1, 1), d(2025, 1, 14)},
         {1, d(2025, 3, 15), d(2025, 3, 28)}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        calendar().EmptyTable();
        setCompany(QString::fromUtf8(c.frequency), 3);
        // Row 9 sorts after row 3, so the numbered cases show that the current row is changed and
        // not the last.
        addPeriod({9, d(2024, 12, 1), d(2024, 12, 31)});
        if (c.before.no.isNull()) {
            // A row that lost its number can only be there from outside the calendar's own rules.
            calendar().database().exec("UPDATE \"PERIODES\" SET \"Periodenr\"=NULL, \"Begindatum\"=?, "
                                       "\"Einddatum\"=? WHERE \"Periodenr\"=9",
                                       {c.before.begin.toString(Qt::ISODate), c.before.end.toString(Qt::ISODate)});
            // The UPDATE went round the open table, which has to be read again to show it.
            calendar().Refresh();
        } else {
            addPeriod(c.before);
        }
        // Row 9 itself became the row without a number, so it is the only row and First finds it.
        // No number is left to continue from, and the expected new one is 1.
        if (c.before.no.isNull())
            calendar().First();
        else
            ASSERT_TRUE(calendar().Locate("Periodenr", c.before.no));
        const QDate today(2025, 3, 15);

        EXPECT_TRUE(c.start ? periodStartsOn(calendar(), company(), today) : periodEndsOn(calendar(), company(), today));

        EXPECT_EQ(current(), c.after);
        // Row 3 is the company's current period, yet its dates are not passed on here, unlike with
        // setPeriodStart and setPeriodEnd.
        EXPECT_EQ(companyDates(), std::make_pair(QDate(), QDate()));
        EXPECT_TRUE(dialogs().shown().empty());
    }
}

TEST_F(PayPeriods, TodayOnAnEmptyCalendarMakesTheFirstPeriod)
{
    EXPECT_TRUE(periodStartsOn(calendar(), company(), d(2025, 3, 3)));

    EXPECT_EQ(periods(), (std::vector<Period>{{1, d(2025, 3, 3), d(2025, 3, 9)}}));
}

TEST_F(PayPeriods, TodayIsRefusedForAnUnknownFrequency)
{
    setCompany(QStringLiteral("Kwartaalliks"), 1);
    // The status is JA because a successful call would reset it to NEE, so even a partial change
    // would show.
    addPeriod({1, d(2025, 1, 1), d(2025, 1, 7), QStringLiteral("JA")});

    EXPECT_FALSE(periodStartsOn(calendar(), company(), d(2025, 3, 15)));
    EXPECT_FALSE(periodEndsOn(calendar(), company(), d(2025, 3, 15)));

    EXPECT_EQ(periods(), (std::vector<Period>{{1, d(2025, 1, 1), d(2025, 1, 7), "JA"}}));
    EXPECT_EQ(dialogs().texts(),
              QStringList(2, "Onbekende betaal periode \"Kwartaalliks\". Kies eers die betaal periode, bv. weekliks"));
}

// ---- the date pickers and the current period --------------------------------

TEST_F(PayPeriods, APickedDateReachesTheCompanyOnlyForTheCurrentPeriod)
{
    addPeriod({1, d(2025, 1, 1), d(2025, 1, 7)});
    addPeriod({2, d(2025, 1, 8), d(2025, 1, 14)});
    setCompany(QStringLiteral("Weekliks"), 2);

    ASSERT_TRUE(calendar().Locate("Periodenr", 1));
    // The setters store the date as picked. Period 1 becomes 30 December to 9 January, eleven days
    // under a weekly frequency and overlapping period 2, and neither call recalculates the other
    // date.
    setPeriodStart(calendar(), company(), d(2024, 12, 30));
    setPeriodEnd(calendar(), company(), d(2025, 1, 9));
    EXPECT_EQ(current(), (Period{1, d(2024, 12, 30), d(2025, 1, 9)}));
    EXPECT_EQ(companyDates(), std::make_pair(QDate(), QDate()));

    ASSERT_TRUE(calendar().Locate("Periodenr", 2));
    setPeriodStart(calendar(), company(), d(2025, 1, 10));
    EXPECT_EQ(current(), (Period{2, d(2025, 1, 10), d(2025, 1, 14)}));
    // Only the date just picked is copied: the end of 14 January is in the row but not in the
    // company record.
    EXPECT_EQ(companyDates(), std::make_pair(d(2025, 1, 10), QDate()));
    setPeriodEnd(calendar(), company(), d(2025, 1, 16));
    EXPECT_EQ(current(), (Period{2, d(2025, 1, 10), d(2025, 1, 16)}));
    EXPECT_EQ(companyDates(), std::make_pair(d(2025, 1, 10), d(2025, 1, 16)));
}

TEST_F(PayPeriods, TheCurrentPeriodsDatesAreCopiedToTheCompany)
{
    addPeriod({1, d(2025, 1, 1), d(2025, 1, 7)});
    addPeriod({2, d(2025, 1, 8), d(2025, 1, 14)});
    setCompany(QStringLiteral("Weekliks"), 2);

    ASSERT_TRUE(calendar().Locate("Periodenr", 1));
    copyCurrentPeriodDates(calendar(), company());
    EXPECT_EQ(companyDates(), std::make_pair(QDate(), QDate()));

    ASSERT_TRUE(calendar().Locate("Periodenr", 2));
    copyCurrentPeriodDates(calendar(), company());
    EXPECT_EQ(companyDates(), std::make_pair(d(2025, 1, 8), d(2025, 1, 14)));
}

// ---- the update status ----------------------------------------------------------

TEST_F(PayPeriods, TheUpdateStatusTogglesAtLevelFive)
{
    // An empty status turns to NEE, just as JA does.
    const std::pair<const char *, const char *> cases[] = {{"JA", "NEE"}, {"NEE", "JA"}, {"", "NEE"}};
    for (const auto &[before, after] : cases) {
        SCOPED_TRACE(before);
        calendar().EmptyTable();
        addPeriod({1, d(2025, 1, 1), d(2025, 1, 7), QString::fromUtf8(before)});

        toggleUpdateStatus(calendar());

        EXPECT_EQ(current().status, after);
    }
    EXPECT_TRUE(dialogs().shown().empty());
}

TEST_F(PayPeriods, TheUpdateStatusIsRefusedBelowLevelFive)
{
    addPeriod({1, d(2025, 1, 1), d(2025, 1, 7), QStringLiteral("JA")});
    for (const bool english : {false, true}) {
        m_window.english = english;
        // One below the level needed. The status has to stay JA in both rounds, so a toggle in
        // either would show.
        data::UserLevel = 4;

        toggleUpdateStatus(calendar());

        EXPECT_EQ(current().status, "JA");
        EXPECT_EQ(dialogs().last().text, english ? "Access too low" : "Wagwoord te laag");
        EXPECT_EQ(dialogs().last().type, ui::mtWarning);
    }
}

TEST(PayFrequencies, TheBoxListsEveryFrequencyLongestFirst)
{
    // After the same day, a longer period ends later (a month after February's
    // end is 31 days, four weeks 28).
    const QDate lastEnd(2025, 2, 28);
    // Two years on lies after the end of even a yearly period, so the first comparison has
    // something to pass against.
    QDate previous = lastEnd.addYears(2);
    for (const QString &f : payFrequencies()) {
        ASSERT_TRUE(data::isPayFrequency(f)) << f.toStdString();
        // By the lengths in the append test, the ends after 28 February 2025 are 28 February 2026,
        // then 31, 28, 21, 14, 7 and 1 March. The strict comparison also rules out a frequency
        // listed twice.
        const QDate end = data::nextPeriodDates(lastEnd, f).end;
        EXPECT_LT(end, previous) << f.toStdString();
        previous = end;
    }
    EXPECT_EQ(payFrequencies().size(), 7);
    EXPECT_FALSE(data::isPayFrequency(QString()));
    EXPECT_FALSE(data::isPayFrequency(QStringLiteral("Weekliks ")));
    EXPECT_FALSE(data::isPayFrequency(QStringLiteral("maandeliks")));
}

}  // namespace
}  // namespace kv::paysheet
