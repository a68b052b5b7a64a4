#include "setup/UnitPayperiods.h"
#include "setup/Password.h"

#include "CalendarFixture.h"

#include "data/login/AccessCode.h"
#include "data/login/PasswordHash.h"
#include "platform/rtl/Errors.h"

#include <QLineEdit>
#include <QPushButton>

namespace kv::setup::test {
namespace {

using data::accessCodeMatches;
using setup::changeAccessCode;
using data::isFourDigitCode;
using data::setAccessCode;

class PayPeriodsForm : public CalendarFixture {
protected:
    // A calendar ending with period 7 on `lastEnd`, the company on `frequency`.
    void prepare(const QString &frequency, const QDate &lastEnd)
    {
        calendar().Open();
        company().Open();
        setCompany(frequency, 6);
        addPeriod({7, lastEnd.addDays(-6), lastEnd});
        addPeriod({6, lastEnd.addDays(-13), lastEnd.addDays(-7), QStringLiteral("JA")});
    }

    // Answers the next password box with `code` (OK) or cancels it (no code).
    void typePassword(std::optional<QString> code)
    {
        s_payroll->onModal([code](ui::Form &box) {
            EXPECT_EQ(box.objectName(), "PasswordInputBox");
            EXPECT_EQ(box.Caption(), "Password");
            if (!code)
                return int(ui::mrCancel);
            box.findChild<QLineEdit *>(QStringLiteral("PasswordEdit"))->setText(*code);
            box.findChild<QPushButton *>(QStringLiteral("OK"))->click();
            return int(ui::mrNone);
        });
    }
};

// The next-period rule by pay frequency: a month is a calendar month, a
// year 365 days, and each period starts the day after the last one ends.
TEST_F(PayPeriodsForm, AddNextPeriodAppendsOnePeriodOfThePayFrequency)
{
    struct Case {
        const char *frequency;
        QDate lastEnd;
        QDate begin;
        QDate end;
    } const cases[] = {
        {"Jaarliks", d(2023, 2, 28), d(2023, 3, 1), d(2024, 2, 28)},  // no leap day counted
        {"Jaarliks", d(2024, 2, 28), d(2024, 2, 29), d(2025, 2, 27)},
        {"Maandeliks", d(2025, 1, 31), d(2025, 2, 1), d(2025, 2, 28)},  // a calendar month, not 30 days
        {"Maandeliks", d(2025, 4, 30), d(2025, 5, 1), d(2025, 5, 31)},
        {"Vier Weekliks", d(2025, 1, 31), d(2025, 2, 1), d(2025, 2, 28)},
        {"Drie Weekliks", d(2025, 1, 31), d(2025, 2, 1), d(2025, 2, 21)},
        {"Twee Weekliks", d(2025, 12, 25), d(2025, 12, 26), d(2026, 1, 8)},
        {"Weekliks", d(2025, 1, 31), d(2025, 2, 1), d(2025, 2, 7)},
        {"Daagliks", d(2025, 3, 2), d(2025, 3, 3), d(2025, 3, 3)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.frequency);
        SetUp();
        prepare(QString::fromUtf8(c.frequency), c.lastEnd);
        TFormPayPeriods form;
        dialogs().answer(ui::mrYes, QStringLiteral("Add next period?"));

        form.Button1Click();

        const std::vector<Period> rows = periods();
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_EQ(rows.back(), (Period{8, c.begin, c.end}));
        EXPECT_EQ(dialogs().last().type, ui::mtInformation);
        EXPECT_EQ(dialogs().last().buttons, ui::mbYesNo);
        EXPECT_EQ(companyDates(), std::make_pair(QDate(), QDate()));  // the current period is not touched
    }
}

TEST_F(PayPeriodsForm, AddNextPeriodRefusesWithoutAFirstRowOrAPayFrequency)
{
    struct Case {
        const char *name;
        int answer;
        bool firstRow;
        const char *frequency;
        const char *warning;  // nullptr: none
    } const cases[] = {
        {"declined", ui::mrNo, true, "Weekliks", nullptr},
        {"empty calendar", ui::mrYes, false, "Weekliks", "First enter the first line"},
        {"no pay frequency", ui::mrYes, true, "", "First select the pay period, eg. Weekly"},
        {"unknown pay frequency", ui::mrYes, true, "Elke maand", "Unknown pay period \"Elke maand\""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        calendar().Open();
        company().Open();
        setCompany(QString::fromUtf8(c.frequency), 1);
        if (c.firstRow)
            addPeriod({1, d(2025, 3, 1), d(2025, 3, 7)});
        const std::vector<Period> before = periods();
        TFormPayPeriods form;
        dialogs().answer(c.answer);

        form.Button1Click();

        EXPECT_EQ(periods(), before);
        if (c.warning) {
            EXPECT_TRUE(dialogs().last().text.startsWith(QString::fromUtf8(c.warning))) << dialogs().last().text.toStdString();
            EXPECT_EQ(dialogs().last().type, ui::mtWarning);
        } else {
            EXPECT_EQ(dialogs().shown().size(), 1u);
        }
    }
}

TEST_F(PayPeriodsForm, PickingAStartDateOnAnEmptyCalendarCreatesPeriodOne)
{
    TFormPayPeriods form;
    form.DateTimePicker1->setDate(d(2025, 3, 1));
    form.DateTimePicker1CloseUp();
    form.DateTimePicker2->setDate(d(2025, 3, 7));
    form.DateTimePicker2CloseUp();

    EXPECT_EQ(periods(), (std::vector<Period>{{1, d(2025, 3, 1), d(2025, 3, 7)}}));
    // Period 1 is the company's current period: its dates follow.
    EXPECT_EQ(companyDates(), std::make_pair(d(2025, 3, 1), d(2025, 3, 7)));

    dialogs().answer(ui::mrYes);
    form.Button1Click();
    EXPECT_EQ(periods().back(), (Period{2, d(2025, 3, 8), d(2025, 3, 14)}));
}

TEST_F(PayPeriodsForm, EditingAnotherPeriodsDatesLeavesTheCompanyDates)
{
    prepare(QStringLiteral("Weekliks"), d(2025, 3, 14));  // current period 6
    TFormPayPeriods form;
    calendar().Locate(QStringLiteral("Periodenr"), 7);
    form.Button3Click();
    EXPECT_EQ(form.DateTimePicker1->date(), d(2025, 3, 8));
    EXPECT_EQ(form.DateTimePicker2->date(), d(2025, 3, 14));

    form.DateTimePicker2->setDate(d(2025, 3, 15));
    form.DateTimePicker2CloseUp();
    EXPECT_EQ(periods().back(), (Period{7, d(2025, 3, 8), d(2025, 3, 15)}));
    EXPECT_EQ(companyDates(), std::make_pair(QDate(), QDate()));

    calendar().Locate(QStringLiteral("Periodenr"), 6);
    form.DateTimePicker1->setDate(d(2025, 2, 28));
    form.DateTimePicker1CloseUp();
    EXPECT_EQ(companyDates().first, d(2025, 2, 28));
}

TEST_F(PayPeriodsForm, ChoosingTheCurrentPeriodCopiesItsDatesAndCloseStoresIt)
{
    prepare(QStringLiteral("Weekliks"), d(2025, 3, 14));
    TFormPayPeriods form;
    form.Button6Click();
    const int row = form.DBLookupComboBox1->findText(QStringLiteral("7"));
    ASSERT_GE(row, 0);
    form.DBLookupComboBox1->setCurrentIndex(row);
    emit form.DBLookupComboBox1->activated(row);
    form.CurrentPeriodCloseClick();

    EXPECT_EQ(company()["Periode"].AsInteger(), 7);
    EXPECT_EQ(companyDates(), std::make_pair(d(2025, 3, 8), d(2025, 3, 14)));
    EXPECT_FALSE(form.PanelCurrentPeriod->isVisible());
}

TEST_F(PayPeriodsForm, OnePanelAtATimeCentredOnTheForm)
{
    TFormPayPeriods form;
    form.show();
    form.Button4Click();
    EXPECT_TRUE(form.PanelHelp->isVisible());
    EXPECT_EQ(form.Memo1->toPlainText().split('\n').size(), 4);
    form.Button5Click();
    EXPECT_FALSE(form.PanelHelp->isVisible());
    EXPECT_TRUE(form.PanelPayPeriod->isVisible());
    const QRect client = form.contentsRect();
    EXPECT_EQ(form.PanelPayPeriod->x(), (client.width() - form.PanelPayPeriod->width()) / 2);
    EXPECT_EQ(form.PanelPayPeriod->y(), (client.height() - form.PanelPayPeriod->height()) / 2);

    form.DBComboBox1->setCurrentText(QStringLiteral("Maandeliks"));
    form.PayPeriodCloseClick();
    EXPECT_FALSE(form.PanelPayPeriod->isVisible());
    store::Table stored;
    stored.SetDatabaseName(s_payroll->payrollFolder());
    stored.SetTableName(QStringLiteral("FIRMA"));
    stored.Open();
    EXPECT_EQ(stored["BetaalPeriode"].AsString(), "Maandeliks");
}

TEST_F(PayPeriodsForm, EditTableNeedsTheInstallationsAccessCode)
{
    data::setHashIterationsForTests(1000);
    setAccessCode(QString());
    TFormPayPeriods form;
    typePassword(QStringLiteral("1234"));
    form.Button7Click();  // no code set: nothing matches
    EXPECT_EQ(dialogs().last().text, "Incorrect Password");
    EXPECT_TRUE(form.DBGrid1->ReadOnly());

    setAccessCode(QStringLiteral("4821"));
    dialogs().clear();
    typePassword(std::nullopt);
    form.Button7Click();  // cancelled: silent
    EXPECT_TRUE(dialogs().shown().empty());
    typePassword(QStringLiteral("4822"));
    form.Button7Click();
    EXPECT_EQ(dialogs().last().text, "Incorrect Password");
    EXPECT_TRUE(form.DBGrid1->ReadOnly());

    typePassword(QStringLiteral("4821"));
    form.Button7Click();
    EXPECT_FALSE(form.DBGrid1->ReadOnly());
    setAccessCode(QString());
}

TEST_F(PayPeriodsForm, ClosingTheFormClosesBothTablesAndDropsAnUnpostedCompanyChange)
{
    {
        TFormPayPeriods form;
        EXPECT_TRUE(calendar().Active());
        EXPECT_TRUE(company().Active());
        form.Button5Click();
        form.DBComboBox1->setCurrentText(QStringLiteral("Daagliks"));
        form.DBComboBox1->UpdateRecord();
        form.SetModalResult(ui::mrCancel);
        form.done(ui::mrCancel);
        EXPECT_FALSE(calendar().Active());
        EXPECT_FALSE(company().Active());
    }
    company().Open();
    EXPECT_EQ(company()["BetaalPeriode"].AsString(), "Weekliks");
}

// ---- the access code --------------------------------------------------------

TEST(AccessCode, IsFourDigitsStoredAsAHashAndChangedAtLevelFiveOnly)
{
    kv::test::TestPayroll payroll;
    data::ProgramFolder = payroll.programFolder();
    data::setHashIterationsForTests(1000);
    for (const char *bad : {"123", "12345", "12a4", " 123", ""})
        EXPECT_FALSE(isFourDigitCode(QString::fromUtf8(bad))) << bad;
    EXPECT_THROW(setAccessCode(QStringLiteral("12a4")), KovaldiError);

    setAccessCode(QStringLiteral("0042"));
    EXPECT_TRUE(accessCodeMatches(QStringLiteral("0042")));
    EXPECT_FALSE(accessCodeMatches(QStringLiteral("42")));
    QFile settings(data::programSettingsPath());
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    EXPECT_FALSE(settings.readAll().contains("0042"));

    data::UserLevel = 4;
    EXPECT_FALSE(changeAccessCode());
    EXPECT_EQ(payroll.dialogs().last().text, "Access too low");
    data::UserLevel = 5;
    payroll.dialogs().input(QStringLiteral("7777")).input(QStringLiteral("7777"));
    EXPECT_TRUE(changeAccessCode());
    EXPECT_TRUE(accessCodeMatches(QStringLiteral("7777")));
    payroll.dialogs().input(QStringLiteral("8888")).input(QStringLiteral("8889"));
    EXPECT_FALSE(changeAccessCode());
    EXPECT_TRUE(accessCodeMatches(QStringLiteral("7777")));
    EXPECT_EQ(payroll.dialogs().problems(), QString());
}

}  // namespace
}  // namespace kv::setup::test
