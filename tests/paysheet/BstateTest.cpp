// The pay-sheet form's creation, showing and closing: settings files, the
// numbering of the pay sheets, the removal of a pay sheet without number,
// the date check, English captions, the setup panel and the commands that
// are not built yet.

#include "BstateTestFixture.h"

#include "app/PayRunCommands.h"

#include "data/Globals.h"
#include "data/PayRun.h"
#include "data/TableRules.h"
#include "data/Unitdata.h"
#include "platform/ini/IniFile.h"
#include "platform/rtl/Errors.h"
#include "platform/store/ClientDataSet.h"
#include "platform/store/Table.h"
#include "platform/ui/DataControls.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace kv::paysheet::test {
namespace {

class Lifecycle : public PaySheetForm {
protected:
    void SetUp() override
    {
        PaySheetForm::SetUp();
        addEmployee(4, QStringLiteral("Dlamini S"), {{"Posbenaming", "Klerk"}, {"Geslag", "Vroulik"}});
        addSheet(4, QStringLiteral("Dlamini S"), {{"Volgnr", 9}});
        addSheet(9, QStringLiteral("Pieterse K"), {{"Volgnr", 2}, {"Posnaam", "Drywer"}});
    }

    static QString resetValue(const QString &section, const QString &key)
    {
        return ini::IniFile(payrollFile(QStringLiteral("RESET.INI")))
            .ReadString(section, key, QStringLiteral("(none)"));
    }

    // The payroll's calendar opened on two periods, March and April 2025.
    void openTwoPeriodCalendar(store::Table &calendar)
    {
        calendar.SetDatabaseName(payroll().payrollFolder());
        calendar.SetTableName(QStringLiteral("PERIODES"));
        calendar.Open();
        calendar.EmptyTable();
        for (int n = 1; n <= 2; ++n) {
            calendar.Append();
            calendar.FieldByName(QStringLiteral("Periodenr")).SetAsInteger(n);
            calendar.FieldByName(QStringLiteral("Begindatum")).SetValue(QDate(2025, 2 + n, 1));
            calendar.FieldByName(QStringLiteral("Einddatum")).SetValue(QDate(2025, 3 + n, 1).addDays(-1));
            calendar.Post();
        }
    }
};

// The main window's fields with the English and deduction-transactions flags.
class TestWindow : public data::MainWindowFields {
public:
    TestWindow(bool english, bool deductions) : m_english(english), m_deductions(deductions)
    {
        data::setMainWindow(this);
    }
    ~TestWindow() override { data::setMainWindow(nullptr); }
    QString Stelsel() const override { return QStringLiteral("TOETS"); }
    void SetStelsel(const QString &) override {}
    QString Gebruiker() const override { return {}; }
    void SetGebruiker(const QString &) override {}
    bool Eng() const override { return m_english; }
    bool LabourCosting() const override { return false; }
    void SetLabourCosting(bool) override {}
    bool DeductionReport() const override { return m_deductions; }
    void SetDeductionReport(bool) override {}
    void ClosePayroll() override {}
    void SwitchToPayrollOpen(const QString &) override {}
    void Repaint() override {}

private:
    bool m_english;
    bool m_deductions;
};

// The flag is set once the form exists and cleared when it closes; the
// employee table follows the pay sheet from then on.
TEST_F(Lifecycle, OpensNumbersThePaySheetsAndLinksTheEmployee)
{
    EXPECT_FALSE(data::PaySheetOpen);
    {
        TFormbstaat form;
        EXPECT_TRUE(data::PaySheetOpen);
        EXPECT_EQ(form.Caption(), QStringLiteral("Doen Lone"));
        EXPECT_EQ(fd().Table12->MasterSource(), fd().DataSource16);
        showAndDrive(form, [&](TFormbstaat &f) {
            EXPECT_EQ(f.PageControl7->currentIndex(), 3);
            EXPECT_FALSE(f.Panel1->isVisible());
            EXPECT_EQ(fd().Table12->FieldByName(QStringLiteral("Van & voorletters")).AsString(),
                      QStringLiteral("Dlamini S"));
            f.Volgendewerker1Click();
            EXPECT_TRUE(fd().Table12->IsEmpty());  // no employee record for number 9
        });
        EXPECT_FALSE(data::PaySheetOpen);
    }
    EXPECT_EQ(stored(4, QStringLiteral("Volgnr")).toInt(), 1);
    EXPECT_EQ(stored(9, QStringLiteral("Volgnr")).toInt(), 2);
    EXPECT_EQ(stored(4, QStringLiteral("Posnaam")).toString(), QStringLiteral("Klerk"));
    EXPECT_EQ(stored(4, QStringLiteral("Geslag")).toString(), QStringLiteral("Vroulik"));
    // A pay sheet without employee keeps its job title.
    EXPECT_EQ(stored(9, QStringLiteral("Posnaam")).toString(), QStringLiteral("Drywer"));
    EXPECT_FALSE(fd().Table16->Active());
}

// After the first opening the pay sheets keep their numbers: a later one
// stores only a pay sheet whose number, job title or gender changes.
TEST_F(Lifecycle, ALaterOpeningStoresOnlyThePaySheetsWhoseNumberingChanged)
{
    addEmployee(7, QStringLiteral("Mokoena T"), {{"Posbenaming", "Voorman"}, {"Geslag", "Manlik"}});
    addSheet(7, QStringLiteral("Mokoena T"));
    addEmployee(8, QStringLiteral("Nel A"), {{"Posbenaming", "Klerk"}, {"Geslag", "Vroulik"}});
    addSheet(8, QStringLiteral("Nel A"));
    addEmployee(10, QStringLiteral("Zulu B"), {{"Posbenaming", ""}, {"Geslag", "Manlik"}});  // no job title
    addSheet(10, QStringLiteral("Zulu B"));
    {
        TFormbstaat form;
        showAndDrive(form, [](TFormbstaat &) {});
    }
    {
        store::Table staff;
        staff.SetDatabaseName(fd().Table12->DatabaseName());
        staff.SetTableName(QStringLiteral("AANSTEL"));
        staff.Open();
        ASSERT_TRUE(staff.Locate(QStringLiteral("Nommer"), 7));
        staff.Edit();
        staff.FieldByName(QStringLiteral("Geslag")).SetAsString(QStringLiteral("Vroulik"));
        staff.Post();
    }
    QList<int> stores;
    const auto rule = fd().Table16->BeforePost;
    fd().Table16->BeforePost = [&stores, rule](store::DataSet &ds) {
        stores << ds.FieldByName(QStringLiteral("Nommer")).AsInteger();
        rule(ds);
    };
    {
        TFormbstaat form;
        showAndDrive(form, [](TFormbstaat &) {});
    }
    EXPECT_TRUE(stores.contains(7));
    EXPECT_FALSE(stores.contains(8));
    EXPECT_FALSE(stores.contains(9));
    // With nothing changed since, no pay sheet of the numbering is stored.
    stores.clear();
    {
        TFormbstaat form;
        showAndDrive(form, [](TFormbstaat &) {});
    }
    // Pay sheet 4, shown first, is worked out and stored at every opening.
    stores.removeAll(4);
    // Compared by emptiness: equality of two empty lists hands memcmp a null pointer.
    EXPECT_TRUE(stores.isEmpty()) << stores.size() << " rows stored";
    // A new pay sheet moves the numbers of those after it: those are stored.
    addSheet(5, QStringLiteral("Botha L"));
    stores.clear();
    {
        TFormbstaat form;
        showAndDrive(form, [](TFormbstaat &) {});
    }
    fd().Table16->BeforePost = rule;
    stores.removeAll(4);
    EXPECT_EQ(stores, (QList<int>{5, 7, 8, 9, 10}));
    EXPECT_EQ(stored(7, QStringLiteral("Geslag")).toString(), QStringLiteral("Vroulik"));
    EXPECT_EQ(stored(7, QStringLiteral("Posnaam")).toString(), QStringLiteral("Voorman"));
    int number = 0;
    for (int n : {4, 5, 7, 8, 9, 10})
        EXPECT_EQ(stored(n, QStringLiteral("Volgnr")).toInt(), ++number) << n;
}

// Every widget of the form belongs to it: once the form is gone no window
// of its own is left behind, however many times it was opened.
TEST_F(Lifecycle, LeavesNoWidgetOfItsOwnBehind)
{
    const auto windows = [] {
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QStringList names;
        for (const QWidget *w : QApplication::topLevelWidgets())
            names << QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + w->objectName();
        names.sort();
        return names.join(QStringLiteral(", ")).toStdString();
    };
    const std::string before = windows();
    for (int opened = 0; opened < 2; ++opened) {
        TFormbstaat form;
        showAndDrive(form, [](TFormbstaat &f) { f.Volgendewerker1Click(); });
    }
    EXPECT_EQ(windows(), before);
}

// The numbering is one store: when a pay sheet cannot be stored half-way,
// none keeps a new number.
TEST_F(Lifecycle, ANumberingThatFailsHalfWayLeavesEveryPaySheetAsItWas)
{
    addSheet(2, QStringLiteral("Botha J"), {{"Volgnr", 5}});
    int posts = 0;
    const auto rule = fd().Table16->BeforePost;
    fd().Table16->BeforePost = [&posts, rule](store::DataSet &ds) {
        if (++posts == 2)
            throw kv::KovaldiError(QStringLiteral("disk full"));
        rule(ds);
    };
    EXPECT_THROW(TFormbstaat form, kv::KovaldiError);
    fd().Table16->BeforePost = rule;
    EXPECT_EQ(stored(2, QStringLiteral("Volgnr")).toInt(), 5);
    EXPECT_EQ(stored(4, QStringLiteral("Volgnr")).toInt(), 9);
    EXPECT_TRUE(stored(4, QStringLiteral("Posnaam")).isNull());
    EXPECT_EQ(stored(9, QStringLiteral("Volgnr")).toInt(), 2);
    EXPECT_FALSE(data::PaySheetOpen);
}

// What the main window's wage-run command prepares is enough for the form,
// and the form leaves the data module as the command expects to find it.
TEST_F(Lifecycle, OpensAfterTheWageRunPreparation)
{
    setCompany({{"Periode", 1}});
    ASSERT_TRUE(app::preparePayRun(app::PayRunVariant::WageRun));
    {
        TFormbstaat form;
        showAndDrive(form, [&](TFormbstaat &f) {
            EXPECT_EQ(f.NaamText->text(), QStringLiteral("Dlamini S"));
            f.Laastewerknemer1Click();
            EXPECT_EQ(f.NaamText->text(), QStringLiteral("Pieterse K"));
        });
    }
    app::finishPayRun();
    for (store::Table *t : {fd().Table16, fd().Table12, fd().Table1, fd().Tablemagt, fd().Table6, fd().Table43})
        EXPECT_FALSE(t->Active()) << t->Name().toStdString();
    EXPECT_FALSE(data::PaySheetOpen);
}

// Coming back to the form (after the account setup, for instance) takes
// the slots from the chart of accounts again, and the totals follow.
TEST_F(Lifecycle, ActivationRefillsTheSlotsFromTheChartOfAccounts)
{
    addSheet(30, QStringLiteral("Zulu M"), {{"Hoev3", 2.0}, {"Tarief3", 25.0}});
    TFormbstaat form;
    showAndDrive(form, [&](TFormbstaat &f) {
        f.NommerEdit->setText(QStringLiteral("30"));
        EXPECT_DOUBLE_EQ(current("Kontver"), 50);
        store::Table &accounts = *fd().Table1;
        ASSERT_TRUE(accounts.Locate(QStringLiteral("No"), 3));
        accounts.Edit();
        accounts.FieldByName(QStringLiteral("Natura")).SetAsInteger(0);
        accounts.FieldByName(QStringLiteral("Eenh")).SetAsString(QStringLiteral("Uur"));
        accounts.Post();
        f.FormActivate();
        EXPECT_EQ(f.EditUnit[2]->text(), QStringLiteral("Uur"));
        EXPECT_TRUE(f.EarningCheck[2]->isChecked());
        EXPECT_FALSE(f.EarningCheck[2]->isEnabled());
        EXPECT_DOUBLE_EQ(current("TotVerd"), 50);
        EXPECT_DOUBLE_EQ(current("Kontver"), 0);
        EXPECT_EQ(fd().Table12->MasterSource(), fd().DataSource16);
    });
}

// A clerk at level 1 may open the form: the first pay sheet without number
// is removed without the access check that guards deleting pay sheets.
TEST_F(Lifecycle, LevelOneOpensTheFormAndTheSheetWithoutNumberGoes)
{
    data::UserLevel = 1;
    addSheetWithoutNumber(QStringLiteral("Leeg"));
    ASSERT_EQ(storedCount(), 3);
    TFormbstaat form;
    showAndDrive(form, [&](TFormbstaat &f) {
        EXPECT_EQ(fd().Table16->RecordCount(), 2);
        EXPECT_EQ(fd().Table16->FieldByName(QStringLiteral("Nommer")).AsInteger(), 4);
        EXPECT_EQ(f.NaamText->text(), QStringLiteral("Dlamini S"));
    });
    EXPECT_EQ(storedCount(), 2);
    EXPECT_EQ(stored(4, QStringLiteral("Volgnr")).toInt(), 1);
    EXPECT_EQ(dialogs().shown().size(), 0u);
}

// The deduction-transactions command may open the form on a payroll
// without pay sheets; it opens on the account prints of the setup panel.
TEST_F(Lifecycle, DeductionTransactionsOpenWithoutPaySheetsOnTheAccountPrints)
{
    fd().Table16->Open();
    fd().Table16->EmptyTable();
    fd().Table16->Close();
    TestWindow deductions(false, true);
    TFormbstaat form;
    showAndDrive(form, [&](TFormbstaat &f) {
        EXPECT_TRUE(f.Panel1->isVisible());
        EXPECT_EQ(f.PageControl1->currentWidget(), f.TabSheet3);
        EXPECT_TRUE(fd().Table16->IsEmpty());
        f.Volgendewerker1Click();
        f.NaamEdit->setText(QStringLiteral("x"));
    });
    EXPECT_EQ(storedCount(), 0);
}

TEST_F(Lifecycle, DefaultSettingsAreReadAndTheFourKeysWrittenBack)
{
    {
        TFormbstaat form;
        EXPECT_DOUBLE_EQ(data::HoursFactor, 1);  // tariff 1 is an hourly tariff
        EXPECT_EQ(form.LeerEdit->text(), QStringLiteral("Cashfocus.txt"));
        EXPECT_EQ(form.Edit11->text(), QStringLiteral("Salary/Wage"));
        EXPECT_EQ(form.Edit55->text(), QStringLiteral("4055"));
        EXPECT_FALSE(form.CheckBox11->isChecked());
        // Without PieceWorkSetup.ini slots 1 to 3 and piecework count as leave hours.
        EXPECT_EQ(data::PayRunParams, (std::array<qint32, 11>{1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0}));
        showAndDrive(form, [&](TFormbstaat &f) {
            f.CheckBox11->setChecked(true);
            f.Edit55->setText(QStringLiteral("7788"));
        });
    }
    EXPECT_EQ(resetValue(QStringLiteral("RESET"), QStringLiteral("KLOKKAART")), QStringLiteral("JA"));
    EXPECT_EQ(resetValue(QStringLiteral("CASHFOCUS"), QStringLiteral("LEERNAAM")), QStringLiteral("Cashfocus.txt"));
    EXPECT_EQ(resetValue(QStringLiteral("CASHFOCUS"), QStringLiteral("BANKSTAAT")), QStringLiteral("Salary/Wage"));
    EXPECT_EQ(resetValue(QStringLiteral("FNBCAPTURE"), QStringLiteral("CLIENTCODE")), QStringLiteral("7788"));
    EXPECT_EQ(resetValue(QStringLiteral("RESET"), QStringLiteral("DEELTAL")), QStringLiteral("(none)"));
}

TEST_F(Lifecycle, StoredSettingsAreRead)
{
    writeSetting(QStringLiteral("RESET.INI"), QStringLiteral("RESET"), QStringLiteral("DEELTAL"),
                 QStringLiteral("8.5"));
    writeSetting(QStringLiteral("RESET.INI"), QStringLiteral("OverTimeCalc"), QStringLiteral("TimeWorkPaidPer"),
                 QStringLiteral("Day"));
    writeSetting(QStringLiteral("RESET.INI"), QStringLiteral("RESET"), QStringLiteral("KLOKKAART"),
                 QStringLiteral("ja"));
    writeSetting(QStringLiteral("RESET.INI"), QStringLiteral("CASHFOCUS"), QStringLiteral("LEERNAAM"),
                 QStringLiteral("Bank.txt"));
    writeSetting(QStringLiteral("PieceWorkSetup.ini"), QStringLiteral("PieceWork"), QStringLiteral("2"),
                 QStringLiteral("0"));
    writeSetting(QStringLiteral("PieceWorkSetup.ini"), QStringLiteral("PieceWork"), QStringLiteral("11"),
                 QStringLiteral("1"));
    writeSetting(QStringLiteral("PieceWorkSetup.ini"), QStringLiteral("PieceWork"), QStringLiteral("12"),
                 QStringLiteral("0"));
    writeSetting(QStringLiteral("PaySlipSettings.ini"), QStringLiteral("Balance"), QStringLiteral("3"),
                 QStringLiteral("1"));
    TFormbstaat form;
    EXPECT_DOUBLE_EQ(data::HoursFactor, 8.5);
    EXPECT_TRUE(form.CheckBox11->isChecked());  // anything but "NEE"
    EXPECT_EQ(form.LeerEdit->text(), QStringLiteral("Bank.txt"));
    EXPECT_EQ(data::PayRunParams, (std::array<qint32, 11>{0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 1}));
    EXPECT_TRUE(form.CDS_PayslipBalance->FieldByName(QStringLiteral("3")).AsBoolean());
    EXPECT_FALSE(form.CDS_PayslipBalance->FieldByName(QStringLiteral("4")).AsBoolean());
    EXPECT_TRUE(dialogs().shown().empty());
}

// The hours in tariff 1's unit follow how time work is paid: by the hour
// unless the overtime setup, or else account 1's unit, says by the day or
// period. A quantity of slot 1 counts that many hours: 45 hours by the hour
// are 45 hours worked, not 405.
TEST_F(Lifecycle, TheHoursOfTariffOnesUnitFollowHowTimeWorkIsPaid)
{
    struct Case {
        const char *paidPer;
        const char *accountUnit;
        const char *deeltal;
        double factor;
    } const cases[] = {
        {"", "", "9", 1},        {"", "Uur", "9", 1},           {"Hour", "Dag", "8.5", 1},
        {"Day", "", "8.5", 8.5}, {"Period", "Uur", "195", 195}, {"", "Dag", "8", 8},
        {"", " dae ", "8", 8},   {"", "Day", "8", 8},           {"", "Periode", "195", 195},
    };
    addSheet(12, QStringLiteral("Mokoena T"), {{"Hoev1", 45.0}, {"Tarief1", 30.0}});
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("'%1' '%2' %3").arg(c.paidPer, c.accountUnit, c.deeltal).toStdString());
        writeSetting(QStringLiteral("RESET.INI"), QStringLiteral("OverTimeCalc"), QStringLiteral("TimeWorkPaidPer"),
                     QString::fromLatin1(c.paidPer));
        writeSetting(QStringLiteral("RESET.INI"), QStringLiteral("RESET"), QStringLiteral("DEELTAL"),
                     QString::fromLatin1(c.deeltal));
        setAccount(1, {{"Eenh", QString::fromLatin1(c.accountUnit)}});
        TFormbstaat form;
        EXPECT_DOUBLE_EQ(data::HoursFactor, c.factor);
        ASSERT_TRUE(fd().Table16->Locate(QStringLiteral("Nommer"), 12));
        EXPECT_DOUBLE_EQ(current(QStringLiteral("LeaveHrs")), 45 * c.factor);
    }
    EXPECT_TRUE(dialogs().shown().empty());
}

// One bad setting must not keep the form from opening for the rest of the run.
TEST_F(Lifecycle, HoursPerDayThatIsNoPositiveNumberIsTakenAsNineWithAWarning)
{
    writeSetting(QStringLiteral("RESET.INI"), QStringLiteral("OverTimeCalc"), QStringLiteral("TimeWorkPaidPer"),
                 QStringLiteral("Day"));
    for (const char *text : {"abc", "0", "-4", "", "9,5"}) {
        dialogs().clear();
        data::HoursFactor = 3;
        writeSetting(QStringLiteral("RESET.INI"), QStringLiteral("RESET"), QStringLiteral("DEELTAL"),
                     QString::fromLatin1(text));
        TFormbstaat form;
        EXPECT_TRUE(data::PaySheetOpen) << text;
        EXPECT_DOUBLE_EQ(data::HoursFactor, 9) << text;
        ASSERT_EQ(dialogs().shown().size(), 1u) << text;
        EXPECT_EQ(dialogs().last().type, ui::mtWarning);
        EXPECT_TRUE(dialogs().last().text.contains(QStringLiteral("DEELTAL"))) << dialogs().last().text.toStdString();
    }
}

TEST_F(Lifecycle, ShowingChecksTheComputerDateAndSetsTheRoundingUp)
{
    const QString warning = QStringLiteral("Computer date is not within current pay period.");
    const std::pair<QDate, bool> cases[] = {
        {QDate(2025, 3, 1), false},
        {QDate(2025, 4, 1), false},  // the day after the period's end
        {QDate(2025, 4, 2), true},
        {QDate(2025, 2, 28), true},
    };
    for (const auto &[day, warned] : cases) {
        dialogs().clear();
        data::setRulesToday(day);
        TFormbstaat form;
        showAndDrive(form, [&](TFormbstaat &f) { EXPECT_EQ(f.DateTimePicker2->date(), day); });
        EXPECT_EQ(dialogs().texts().join('\n').contains(warning), warned) << day.toString().toStdString();
    }
    store::Table &company = *fd().Tablemagt;
    company.Open();
    EXPECT_EQ(company.FieldByName(QStringLiteral("Afronding1")).AsString(), QStringLiteral("Na Bo"));
    company.Close();
}

// The employee's age shows with one decimal: 15 225 days before today are
// 41.6837782340862 years.
TEST_F(Lifecycle, TheSetupPanelShowsTheAgeWithOneDecimal)
{
    {
        store::Table &staff = *fd().Table12;
        staff.Open();
        ASSERT_TRUE(staff.Locate(QStringLiteral("Nommer"), 4));
        staff.Edit();
        staff.FieldByName(QStringLiteral("Geboortedatum")).SetValue(today().addDays(-15225));
        staff.Post();
        staff.Close();
    }
    TFormbstaat form;
    showAndDrive(form, [&](TFormbstaat &f) {
        auto *age = f.findChild<QLineEdit *>(QStringLiteral("EditOuderdom"));
        ASSERT_NE(age, nullptr);
        EXPECT_NEAR(fd().Table12->FieldByName(QStringLiteral("Ouderdom1")).AsFloat(), 41.6837782340862, 1e-9);
        EXPECT_EQ(age->text(), QStringLiteral("41.7"));
    });
}

TEST_F(Lifecycle, EnglishCaptionsReplaceTheListedOnes)
{
    TestWindow english(true, false);
    TFormbstaat form;
    EXPECT_EQ(form.Caption(), QStringLiteral("Do Wages"));
    EXPECT_EQ(form.Label21->text(), QStringLiteral("Calculated"));
    EXPECT_EQ(form.Label4->text(), QStringLiteral("Net Payment"));
    EXPECT_EQ(form.TerugButton->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(form.PageControl1->tabText(form.PageControl1->indexOf(form.TabSheet12)),
              QStringLiteral("Bank Transfers"));
    EXPECT_EQ(form.PageControl4->tabText(form.PageControl4->indexOf(form.TabSheet7)), QStringLiteral("Period"));
    for (QLabel *emptied : {form.Label72, form.Label81, form.Label84, form.Label85})
        EXPECT_TRUE(emptied->text().isEmpty()) << emptied->objectName().toStdString();
    // A label outside the list keeps its Afrikaans text.
    EXPECT_EQ(form.Label46->text(), QStringLiteral("Balans / YTD"));
    EXPECT_EQ(form.DBGrid8->dataSetModel()->columns()[3].title, QStringLiteral("Complete"));
    EXPECT_EQ(form.DBGrid8->dataSetModel()->columns()[4].title, QStringLiteral("No of Employees"));
}

// The balance choices of the payslip follow the check boxes, whose
// captions are the deduction descriptions of the pay sheet shown.
TEST_F(Lifecycle, PayslipBalanceChoicesAreKeptAcrossClosing)
{
    addSheet(2, QStringLiteral("Adams B"), {{"ABeskr1", "Belasting"}, {"Abeskr8", "Lening"}});
    writeSetting(QStringLiteral("PaySlipSettings.ini"), QStringLiteral("Balance"), QStringLiteral("1"),
                 QStringLiteral("1"));
    {
        TFormbstaat form;
        showAndDrive(form, [&](TFormbstaat &f) {
            f.Setup1Click();
            EXPECT_TRUE(f.Panel1->isVisible());
            EXPECT_EQ(f.PageControl4->currentWidget(), f.TabSheet7);
            f.PageControl4->setCurrentWidget(f.TabSheet50);
            EXPECT_EQ(f.BalanceCheck[0]->text(), QStringLiteral("Belasting"));
            EXPECT_EQ(f.BalanceCheck[7]->text(), QStringLiteral("Lening"));
            EXPECT_TRUE(f.BalanceCheck[1]->text().isEmpty());
            EXPECT_TRUE(f.BalanceCheck[0]->isChecked());
            f.SpeedButton41Click();
            f.BalanceCheck[4]->setChecked(false);
            EXPECT_FALSE(f.CDS_PayslipBalance->FieldByName(QStringLiteral("5")).AsBoolean());
            EXPECT_TRUE(f.CDS_PayslipBalance->FieldByName(QStringLiteral("10")).AsBoolean());
            f.Button5->click();
            EXPECT_FALSE(f.Panel1->isVisible());
        });
    }
    const ini::IniFile settings(payrollFile(QStringLiteral("PaySlipSettings.ini")));
    for (int n = 1; n <= 10; ++n)
        EXPECT_EQ(settings.ReadString(QStringLiteral("Balance"), QString::number(n), QString()),
                  n == 5 ? QStringLiteral("0") : QStringLiteral("1"))
            << n;
    EXPECT_TRUE(QFile::exists(payrollFile(QStringLiteral("BankWindhoek.ini"))));
}

// Any change of setup page locks the period grid again.
TEST_F(Lifecycle, ChangingSetupPageLocksThePeriodGrid)
{
    TFormbstaat form;
    showAndDrive(form, [&](TFormbstaat &f) {
        f.Setup1Click();
        f.BitBtn36->click();
        EXPECT_FALSE(f.DBGrid8->ReadOnly());
        EXPECT_TRUE(f.DateTimePicker2->isEnabled());
        f.PageControl4->setCurrentWidget(f.TabSheet6);
        f.PageControl4->setCurrentWidget(f.TabSheet7);
        EXPECT_TRUE(f.DBGrid8->ReadOnly());
    });
}

// A date typed into a period picker is stored as a date picked from its
// calendar: once the clerk presses Enter or leaves the picker, into the
// current calendar row and, for the company's current period, into the
// company record. A picker that was not typed into stores nothing.
TEST_F(Lifecycle, ADateTypedIntoAPeriodPickerIsStoredAsAPickedOne)
{
    store::Table calendar;
    openTwoPeriodCalendar(calendar);
    calendar.Close();
    const auto stored = [&](int period, const char *field) {
        calendar.Open();
        calendar.First();
        while (!calendar.Eof() && calendar.FieldByName(QStringLiteral("Periodenr")).AsInteger() != period)
            calendar.Next();
        const QDate date = calendar.FieldByName(QString::fromLatin1(field)).AsDate();
        calendar.Close();
        return date;
    };
    QDate typedStart, typedEnd, companyStart, companyEnd;
    TFormbstaat form;
    showAndDrive(form, [&](TFormbstaat &f) {
        f.Setup1Click();
        f.PageControl4->setCurrentWidget(f.TabSheet7);
        f.BitBtn36->click();
        store::Table &periods = *fd().Table6;
        periods.First();  // period 1, the company's current one
        // Moving through the picker without changing it stores nothing.
        QTest::keyClick(f.DateTimePicker3, Qt::Key_Right);
        QTest::keyClick(f.DateTimePicker3, Qt::Key_Return);
        EXPECT_EQ(stored(1, "Einddatum"), QDate(2025, 3, 31));
        // A typed start, stored on Enter.
        QTest::keyClick(f.DateTimePicker2, Qt::Key_Up);
        typedStart = f.DateTimePicker2->date();
        QTest::keyClick(f.DateTimePicker2, Qt::Key_Return);
        // A typed end of the second period, stored when the clerk leaves the picker.
        periods.Next();
        f.DateTimePicker3->setFocus();
        QTest::keyClick(f.DateTimePicker3, Qt::Key_Down);
        typedEnd = f.DateTimePicker3->date();
        f.BitBtn36->setFocus();
        store::Table &company = *fd().Tablemagt;
        company.First();
        companyStart = company.FieldByName(QStringLiteral("BPerDatum")).AsDate();
        companyEnd = company.FieldByName(QStringLiteral("EPerDatum")).AsDate();
    });
    ASSERT_NE(typedStart, today());
    EXPECT_EQ(stored(1, "Begindatum"), typedStart);
    EXPECT_EQ(stored(1, "Einddatum"), QDate(2025, 3, 31));
    EXPECT_EQ(companyStart, typedStart);
    EXPECT_EQ(companyEnd, QDate(2025, 3, 31));
    ASSERT_NE(typedEnd, today());
    EXPECT_EQ(stored(2, "Einddatum"), typedEnd);
    EXPECT_EQ(stored(2, "Begindatum"), QDate(2025, 4, 1));
}

// "Jaarlikse bonus" opens the annual-bonus dialog and "Verwyder 'n periode",
// once "Redigeer" has unlocked it, the period-removal form; the calendar is
// read again when that form has closed.
TEST_F(Lifecycle, TheAnnualBonusAndThePeriodRemovalOpenTheirForms)
{
    store::Table calendar;
    openTwoPeriodCalendar(calendar);
    QStringList opened;
    TFormbstaat form;
    app::handOpenersTo(form);  // as the main window creates it
    showAndDrive(form, [&](TFormbstaat &f) {
        const ui::ScopedModalHook forms([&](ui::Form &shown) {
            opened << QString::fromLatin1(shown.metaObject()->className());
            if (opened.size() == 2) {  // the removal form removes the second period
                calendar.Last();
                calendar.Delete();
            }
            return int(ui::mrCancel);
        });
        QAction *bonus = f.findChild<QAction *>(QStringLiteral("Jaarliksebonus1"));
        ASSERT_NE(bonus, nullptr);
        bonus->trigger();
        EXPECT_FALSE(f.Button3->isEnabled());  // locked until "Redigeer"
        f.Setup1Click();
        f.BitBtn36->click();
        EXPECT_EQ(fd().Table6->RecordCount(), 2);
        f.Button3->click();
        EXPECT_EQ(fd().Table6->RecordCount(), 1);
    });
    EXPECT_EQ(opened, (QStringList{QStringLiteral("kv::payrun::TBonusBerekeningForm"),
                                   QStringLiteral("kv::setup::TPeriodeVerwyderForm")}));
    EXPECT_TRUE(dialogs().texts().isEmpty()) << dialogs().texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(Lifecycle, CommandsOfLaterWorkSayTheyAreNotBuilt)
{
    // The account form belongs to the setup area; here only the hand-over is checked.
    int accountOpened = 0;
    TFormbstaat form;
    form.OpenAccountSetup = [&](int account, PaySheetSlots &sheet) {
        accountOpened = account;
        EXPECT_EQ(sheet.slotsWidget(), &form);
    };
    showAndDrive(form, [&](TFormbstaat &f) {
        auto *clock = f.findChild<QAction *>(QStringLiteral("N5000ABiometrieseKlok1"));
        ASSERT_NE(clock, nullptr);
        EXPECT_TRUE(clock->isVisible());
        clock->trigger();
        // A double click on a description opens the account setup of its slot.
        QTest::mouseDClick(f.EditABeskr[2], Qt::LeftButton);
        EXPECT_EQ(accountOpened, 13);
        auto *exit = f.findChild<QAction *>(QStringLiteral("EXIT1"));
        ASSERT_NE(exit, nullptr);
    });
    EXPECT_EQ(dialogs().texts(),
              (QStringList{QStringLiteral("\"5000A Biometric Clock\" is not built yet in this version of Kovaldi.")}));
    EXPECT_EQ(dialogs().shown()[0].type, ui::mtInformation);
}

}  // namespace
}  // namespace kv::paysheet::test
