// The employee form itself: the per-slot account table it fills, the pay
// sheet brought up to date after a saved employee, showing and closing,
// the position pick, the duplicate-ID check, the bank branch codes, the
// level check of the employee file and the English captions.

#include "employees/IndiensTest.h"

#include "data/PayRun.h"
#include "data/TableRules.h"
#include "platform/ini/IniFile.h"
#include "platform/rtl/Regional.h"
#include "platform/rtl/TextFile.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace kv::employees::test {
namespace {

using store::Table;

// ---------------------------------------------------------------- pay-sheet slots

class PaySheetSlots : public EmployeeFormTest {
protected:
    // Keeps accounts 1 to `count` of the template chart, each described by
    // its number, with the given `Natura` per account (default 1).
    void keepAccounts(int count, const QMap<int, int> &natura)
    {
        Table &accounts = *fd().Table1;
        accounts.First();
        while (!accounts.Eof()) {
            const int no = accounts.FieldByName("No").AsInteger();
            if (no > count) {
                accounts.Delete();
                continue;
            }
            accounts.Edit();
            accounts.FieldByName("Beskrywing").SetAsString(QStringLiteral("Rek %1").arg(no));
            accounts.FieldByName("Natura").SetAsInteger(natura.value(no, 1));
            accounts.FieldByName("Vaste").SetAsInteger(no);
            accounts.FieldByName("Bel").SetAsFloat(no * 10);
            accounts.Post();
            accounts.Next();
        }
    }
};

TEST_F(PaySheetSlots, FewerThanTwentyAccountsRepeatTheLastAndOnlyNatura1IsMoney)
{
    keepAccounts(5, {{3, 2}, {4, 0}});
    data::PaySheetColumns = {};
    form();
    const struct {
        int slot;
        QString description;
        int moneyFlag;
        int resetRule;
    } cases[] = {{1, "Rek 1", 1, 1}, {3, "Rek 3", 0, 3}, {4, "Rek 4", 0, 4}, {5, "Rek 5", 1, 5},
                 {6, "Rek 5", 1, 5}, {20, "Rek 5", 1, 5}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.slot);
        EXPECT_EQ(data::PaySheetColumns.descriptions[c.slot - 1], c.description);
        EXPECT_EQ(data::PaySheetColumns[c.slot].moneyFlag, c.moneyFlag);
        EXPECT_EQ(data::PaySheetColumns[c.slot].resetRule, c.resetRule);
        EXPECT_DOUBLE_EQ(data::PaySheetColumns.taxPercentages[c.slot - 1], std::min(c.slot, 5) * 10.0);
    }
}

TEST_F(PaySheetSlots, WhileThePaySheetFormIsOpenTheSlotsAreLeftAlone)
{
    data::PaySheetColumns = {};
    data::PaySheetColumns.descriptions[0] = QStringLiteral("kept");
    data::PaySheetOpen = true;
    form().FormActivate();
    EXPECT_EQ(data::PaySheetColumns.descriptions[0], "kept");
}

// ---------------------------------------------------------------- pay-sheet update

class PaySheetUpdate : public EmployeeFormTest {
protected:
    PaySheetUpdate()
    {
        addEmployees({{1, "Botha A"}, {2, "Cele B"}});
        addPaySheet(1, "Old name");
        form();
    }
    Table &sheets() { return *fd().Table16; }
    void saveEmployee(int no, const QString &name, const QString &alpha, const QString &language)
    {
        goTo(no);
        staff().Edit();
        staff().FieldByName("Van & voorletters").SetAsString(name);
        staff().FieldByName("Alfanommer").SetAsString(alpha);
        staff().FieldByName("Taalvoorkeur").SetAsString(language);
        staff().Post();
    }
};

TEST_F(PaySheetUpdate, SavingAnEmployeeCopiesNameNumberAndLanguageToThePaySheet)
{
    const QString longName = QStringLiteral("Bothanielsenkowskiwitz Alexander Jnr");
    saveEmployee(1, longName, "A-001", "Engels");
    ASSERT_TRUE(sheets().FindKey({1}));
    EXPECT_EQ(sheets().FieldByName("Naam").AsString(), longName.left(30));
    EXPECT_EQ(sheets().FieldByName("Alfanommer").AsString(), "A-001");
    EXPECT_EQ(sheets().FieldByName("Taal").AsString(), "Engels");
}

TEST_F(PaySheetUpdate, AnEmployeeWithoutPaySheetChangesNoPaySheet)
{
    saveEmployee(2, "Cele Bongani", "B-002", "Engels");
    EXPECT_EQ(sheets().RecordCount(), 1);
    ASSERT_TRUE(sheets().FindKey({1}));
    EXPECT_EQ(sheets().FieldByName("Naam").AsString(), "Old name");
}

TEST_F(PaySheetUpdate, OnceTheFormIsGoneSavingLeavesThePaySheetAlone)
{
    closeForm();
    saveEmployee(1, "Botha Anna", "A-001", "Engels");
    ASSERT_TRUE(sheets().FindKey({1}));
    EXPECT_EQ(sheets().FieldByName("Naam").AsString(), "Old name");
}

// ---------------------------------------------------------------- showing and closing

TEST_F(EmployeeFormTest, ShowingTellsTheFingerprintProgramsThePayrollAndStartsOnTheNameList)
{
    addEmployees({{3, "Dube C"}, {1, "Botha A"}});
    goTo(3);
    TFormIndiens &f = form();
    EXPECT_EQ(ini::IniFile(fingerIniPath()).ReadString("FIND", "DIR", ""), "TOETS");
    EXPECT_TRUE(fd().TableFPrints->Active());
    EXPECT_EQ(current(), 1);  // the first employee in the order
    EXPECT_TRUE(f.ShowPaySheetMessages);
    EXPECT_EQ(f.PageControl1->currentIndex(), 0);
    EXPECT_EQ(f.Edit2->text(), "TOETS");
}

TEST_F(EmployeeFormTest, ClosingDropsTheActiveFilterPostsTheEditAndClosesTheFingerprints)
{
    addEmployees({{1, "Botha A"}, {2, "Cele B", "Onaktief"}});
    TFormIndiens &f = form();
    f.CheckBox1->click();
    EXPECT_EQ(numbersInOrder(), QList<int>({1}));
    staff().First();
    staff().Edit();
    staff().FieldByName("Kwalifikasie").SetAsString("BCom");
    f.BitBtn1Click();
    closeForm();
    EXPECT_FALSE(staff().Filtered());
    EXPECT_EQ(staff().State(), store::DataSetState::Browse);
    EXPECT_EQ(numbersInOrder(), QList<int>({1, 2}));
    goTo(1);
    EXPECT_EQ(staff().FieldByName("Kwalifikasie").AsString(), "BCom");
    EXPECT_FALSE(fd().TableFPrints->Active());
}

// `Ouderdom1` shows with one decimal, read-only. On 1 June 2025: 15 225
// days are 41.6837782340862 years; one born on 1 December 1960 is 65.24 on
// 28 February 2026; an empty birth date gives 0.
TEST_F(EmployeeFormTest, TheAgeShowsWithOneDecimal)
{
    struct Today {
        Today() { data::setRulesToday(QDate(2025, 6, 1)); }
        ~Today() { data::setRulesToday(QDate()); }
    } today;
    addEmployees({{1, "Botha A"}, {2, "Cele B"}, {3, "Dube C"}});
    const struct {
        int no;
        QVariant born;
        const char *shown;
    } cases[] = {{1, QDate(2025, 6, 1).addDays(-15225), "41.7"}, {2, QDate(1960, 12, 1), "65.2"}, {3, QVariant(), "0.0"}};
    for (const auto &c : cases) {
        goTo(c.no);
        staff().Edit();
        staff().FieldByName("Geboortedatum").SetValue(c.born);
        staff().Post();
    }
    TFormIndiens &f = form();
    for (const auto &c : cases) {
        goTo(c.no);
        EXPECT_EQ(f.DBEdit7->text(), QLatin1String(c.shown)) << c.no;
        EXPECT_TRUE(f.DBEdit7->isReadOnly());
    }
}

// The date employed typed on the "Service Record" page and saved with the
// navigator is the date of the last period of employment listed beside it.
TEST_F(EmployeeFormTest, TheDateEmployedTypedOnTheServicePageMovesTheLastPeriod)
{
    rtl::RegionalOverride regional({QLatin1Char('.'), QLatin1Char(','), QStringLiteral("yyyy/MM/dd")});
    addEmployees({{1, "Botha A"}, {2, "Cele B"}});
    store::Table &periods = *fd().TableOntslag;
    for (const int no : {1, 2}) {
        goTo(no);
        periods.Append();
        periods.FieldByName("Indiensdatum").SetValue(QDate(2025, 6, 1));  // the day the two were added
        periods.Post();
    }
    TFormIndiens &f = form();
    QApplication::setActiveWindow(&f);
    goTo(1);
    auto *engaged = f.findChild<QLineEdit *>("DBEdit10");
    ASSERT_NE(engaged, nullptr);
    f.PageControl1->setCurrentIndex(3);  // "Service Record"
    ASSERT_TRUE(engaged->isVisible());
    engaged->setFocus();
    engaged->selectAll();
    QTest::keyClicks(engaged, "2025/03/01");
    f.DBNavigator2->BtnClick(ui::nbPost);

    EXPECT_EQ(staff().State(), store::DataSetState::Browse);
    EXPECT_EQ(staff().FieldByName("Datum indiens").AsDate(), QDate(2025, 3, 1));
    ASSERT_EQ(periods.RecordCount(), 1);
    EXPECT_EQ(periods.FieldByName("Indiensdatum").AsDate(), QDate(2025, 3, 1));
    goTo(2);
    EXPECT_EQ(periods.FieldByName("Indiensdatum").AsDate(), QDate(2025, 6, 1));
}

// The SDL registration is offered in the spelling that the pay run counts
// and the add wizard writes: the one the clerk picks is what is stored.
TEST_F(EmployeeFormTest, TheSdlRegistrationIsStoredInTheSpellingThePayRunCounts)
{
    addEmployees({{1, "Botha A"}});
    TFormIndiens &f = form();
    EXPECT_EQ(f.b9->count(), 2);
    for (const QString &choice : {QStringLiteral("Geregistreer"), QStringLiteral("Ongeregistreer")}) {
        const int index = f.b9->findText(choice);
        ASSERT_GE(index, 0) << choice.toStdString();
        f.b9->setCurrentIndex(index);
        emit f.b9->activated(index);
        staff().Post();
        EXPECT_EQ(staff().FieldByName("SkillsDev").AsString(), choice);
    }
}

TEST_F(EmployeeFormTest, TheCommandLevelCheckLetsLevelsTwoToFiveIn)
{
    for (int level = 1; level <= 5; ++level) {
        SCOPED_TRACE(level);
        data::UserLevel = level;
        dialogs().clear();
        EXPECT_EQ(employeeFileAllowed(), level >= 2);
        if (level == 1) {
            ASSERT_EQ(dialogs().shown().size(), 1u);
            EXPECT_EQ(dialogs().last().text, "Te lae wagwoord");
            EXPECT_EQ(dialogs().last().type, ui::mtError);
        } else {
            EXPECT_TRUE(dialogs().shown().empty());
        }
    }
}

TEST_F(EmployeeFormTest, InEnglishTheListedCaptionsChange)
{
    struct EnglishWindow : data::MainWindowFields {
        QString Stelsel() const override { return "TOETS"; }
        void SetStelsel(const QString &) override {}
        QString Gebruiker() const override { return {}; }
        void SetGebruiker(const QString &) override {}
        bool Eng() const override { return true; }
        bool LabourCosting() const override { return false; }
        void SetLabourCosting(bool) override {}
        bool DeductionReport() const override { return false; }
        void SetDeductionReport(bool) override {}
        void ClosePayroll() override {}
        void SwitchToPayrollOpen(const QString &) override {}
        void Repaint() override {}
    } english;
    data::setMainWindow(&english);
    {
        TFormIndiens f;
        EXPECT_EQ(f.Caption(), "EMPLOYEE PERSONAL DETAILS");
        EXPECT_EQ(f.BitBtn1->text(), "E&xit");
        EXPECT_EQ(f.PageControl2->tabText(0), "Other");
        EXPECT_EQ(f.PageControl3->tabText(0), "Bankers");
        EXPECT_EQ(f.i4->text(), "Print report for current person");
        EXPECT_EQ(f.PageControl1->tabText(1), "Personal Info");  // not in the list: as designed
    }
    data::setMainWindow(nullptr);
    TFormIndiens f;
    EXPECT_EQ(f.Caption(), "KOVALDI - EMPLOYEE INFORMATION");
    EXPECT_EQ(f.PageControl2->tabText(0), "Ander");
}

// In a Namibian payroll the clock-card box is the social-security number
// that the social-security file declares, and its caption says so.
TEST_F(EmployeeFormTest, InANamibianPayrollTheClockCardBoxIsTheSocialSecurityNumber)
{
    const struct {
        const char *country;
        QString caption;
        bool note;
    } cases[] = {{"Namibia", "Social security number (clock card)", true},
                 {"R.S.A.", "Clock card number", false},
                 {"Swaziland", "Clock card number", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.country);
        Table &company = *fd().Tablemagt;
        company.First();
        company.Edit();
        company.FieldByName("BelastingTabelle").SetAsString(c.country);
        company.Post();
        TFormIndiens f;
        QString caption;
        for (const QLabel *label : f.findChildren<QLabel *>())
            if (label->buddy() == f.DBEdit1)
                caption = label->text();
        EXPECT_EQ(caption, c.caption);
        EXPECT_EQ(f.DBEdit1->toolTip().contains("social-security number"), c.note);
    }
}

// ---------------------------------------------------------------- position pick

class PositionPick : public EmployeeFormTest {
protected:
    PositionPick()
    {
        addEmployees({{1, "Botha A"}, {2, "Cele B"}});
        addPaySheet(1);
        Table &positions = *fd().Table10;
        positions.Append();
        positions.FieldByName("Posbenaming").SetAsString("Klerk");
        positions.FieldByName("Ure").SetAsFloat(180);
        positions.FieldByName("Uurtarief").SetAsFloat(55.5);
        positions.FieldByName("Voordele").SetAsString("Medical aid");
        positions.Post();
        for (const char *duty : {"Filing", "Typing"}) {
            fd().Table58->Append();
            fd().Table58->FieldByName("Plig").SetAsString(duty);
            fd().Table58->Post();
        }
        form();
    }
    QStringList dutiesOfCurrent()
    {
        QStringList duties;
        for (fd().Table56->First(); !fd().Table56->Eof(); fd().Table56->Next())
            duties << fd().Table56->FieldByName("Plig").AsString();
        return duties;
    }
    void addDuty(const QString &duty)
    {
        fd().Table56->Append();
        fd().Table56->FieldByName("Plig").SetAsString(duty);
        fd().Table56->Post();
    }
};

TEST_F(PositionPick, YesTwiceTakesTariffDutiesAndBenefitsOfThePosition)
{
    goTo(1);
    addDuty("Old duty");
    dialogs().answer(ui::mrYes, "Verander die tarief").answer(ui::mrYes, "Pligte en Voordele");
    form().b2CloseUp();
    EXPECT_EQ(dialogs().problems(), "");
    EXPECT_DOUBLE_EQ(staff().FieldByName("Werksure").AsFloat(), 180);
    EXPECT_DOUBLE_EQ(staff().FieldByName("Uurtarief").AsFloat(), 55.5);
    EXPECT_EQ(staff().FieldByName("Voordele").AsString(), "Medical aid");
    EXPECT_EQ(staff().State(), store::DataSetState::Browse);
    EXPECT_EQ(dutiesOfCurrent(), QStringList({"Filing", "Typing"}));
    ASSERT_TRUE(fd().Table16->FindKey({1}));
    EXPECT_DOUBLE_EQ(fd().Table16->FieldByName("Tarief1").AsFloat(), 55.5);
}

TEST_F(PositionPick, NoTwiceChangesNothing)
{
    goTo(1);
    addDuty("Old duty");
    dialogs().answer(ui::mrNo).answer(ui::mrNo);
    form().b2CloseUp();
    EXPECT_DOUBLE_EQ(staff().FieldByName("Uurtarief").AsFloat(), 0);
    EXPECT_EQ(dutiesOfCurrent(), QStringList({"Old duty"}));
    ASSERT_TRUE(fd().Table16->FindKey({1}));
    EXPECT_DOUBLE_EQ(fd().Table16->FieldByName("Tarief1").AsFloat(), 0);
}

TEST_F(PositionPick, AnEmployeeWithoutPaySheetGetsOnlyHoursAndTariff)
{
    goTo(2);
    dialogs().answer(ui::mrYes).answer(ui::mrNo);
    form().b2CloseUp();
    staff().Post();
    goTo(2);
    EXPECT_DOUBLE_EQ(staff().FieldByName("Uurtarief").AsFloat(), 55.5);
    EXPECT_EQ(fd().Table16->RecordCount(), 1);
    ASSERT_TRUE(fd().Table16->FindKey({1}));
    EXPECT_DOUBLE_EQ(fd().Table16->FieldByName("Tarief1").AsFloat(), 0);
}

// ---------------------------------------------------------------- duplicate ID numbers

TEST_F(EmployeeFormTest, OnlyThirteenCharacterIdsAreFoundTwiceEachNamingTheFirst)
{
    addEmployees({{1, "A", "Aktief", "8001015009087"},
                  {2, "B", "Aktief", "800101500908"},
                  {3, "C", "Aktief", "8001015009087"},
                  {4, "D", "Aktief", "800101500908"},
                  {5, "E", "Aktief", "80010150090871"},
                  {6, "F", "Aktief", "80010150090871"},
                  {7, "G", "Aktief", ""},
                  {8, "H", "Aktief", ""},
                  {9, "I", "Aktief", "8001015009087"}});
    form().Button2->click();
    EXPECT_EQ(dialogs().texts(), QStringList({"8001015009087,1 / 8001015009087,3", "8001015009087,1 / 8001015009087,9"}));
    EXPECT_EQ(rtl::ReadTextFile(workFile("IDCheck.txt")),
              QStringList({"8001015009087,1", "800101500908,2", "800101500908,4", "80010150090871,5",
                           "80010150090871,6"}));
}

// ---------------------------------------------------------------- bank branch codes

class BankBranch : public EmployeeFormTest {
protected:
    BankBranch()
    {
        for (const char *bank : {"ABSA", "FNB", "ABSA"}) {
            fd().Table7->Append();
            fd().Table7->FieldByName("Bank").SetAsString(bank);
            fd().Table7->Post();
        }
        addEmployees({{1, "A"}, {2, "B"}, {3, "C"}});
        for (auto [no, bank] : {std::pair{1, "ABSA"}, {2, "FNB"}, {3, "ABSA"}}) {
            goTo(no);
            staff().Edit();
            staff().FieldByName("Bank").SetAsString(bank);
            staff().FieldByName("Taknommer").SetAsString("old");
            staff().Post();
        }
    }
    QStringList branches()
    {
        QStringList list;
        for (int no : numbersInOrder()) {
            goTo(no);
            list << staff().FieldByName("Taknommer").AsString();
        }
        return list;
    }
};

TEST_F(BankBranch, ThePanelListsEachBankOnceAndFillsTheChosenBanksEmployees)
{
    TFormIndiens &f = form();
    f.FillinBankBranchCodeforall1Click();
    f.FillinBankBranchCodeforall1Click();
    ASSERT_EQ(f.ComboBox1->count(), 2);
    EXPECT_EQ(f.ComboBox1->itemText(0), "ABSA");
    EXPECT_TRUE(f.Panel25->isVisible());
    f.ComboBox1->setCurrentIndex(0);
    f.Edit7->setText("632005");
    f.BitBtn3->click();
    EXPECT_FALSE(f.Panel25->isVisible());
    EXPECT_EQ(branches(), QStringList({"632005", "old", "632005"}));
}

TEST_F(BankBranch, FillWithoutABankWarnsAndChangesNothing)
{
    TFormIndiens &f = form();
    f.FillinBankBranchCodeforall1Click();
    f.Edit7->setText("632005");
    f.BitBtn3->click();
    ASSERT_EQ(dialogs().shown().size(), 1u);
    EXPECT_EQ(dialogs().last().text, "Please select a Bank first.");
    EXPECT_EQ(dialogs().last().type, ui::mtWarning);
    EXPECT_TRUE(f.Panel25->isVisible());
    EXPECT_EQ(branches(), QStringList({"old", "old", "old"}));
    f.BitBtn4->click();
    EXPECT_FALSE(f.Panel25->isVisible());
    EXPECT_EQ(f.ComboBox1->count(), 0);
    EXPECT_TRUE(f.Edit7->text().isEmpty());
}

}  // namespace
}  // namespace kv::employees::test

namespace kv::employees::test {

// The reason picker offers the reasons of a certificate without tax as the
// certificate run and the reconciliation file read them; a reason stored
// before shows as it is stored and keeps its digits.
TEST_F(EmployeeFormTest, TheReasonCodesAreTheOnesTheCertificatesRead)
{
    addEmployees({{1, "Botha A"}});
    goTo(1);
    staff().Edit();
    staff().FieldByName("RedeKode").SetAsString(QStringLiteral("01 - Earnings below the tax threshold"));
    staff().Post();
    TFormIndiens &f = form();
    QStringList items;
    for (int i = 0; i < f.c2->count(); ++i)
        items << f.c2->itemText(i);
    EXPECT_EQ(items,
              QStringList({"00 - Not applicable", "02 - Earnings below the tax threshold",
                           "03 - Independent contractor", "04 - Non-taxable earnings (including nil directives)"}));
    EXPECT_EQ(f.c2->currentText(), QStringLiteral("01 - Earnings below the tax threshold"));
    closeForm();
    goTo(1);
    EXPECT_EQ(staff().FieldByName("RedeKode").AsString(), QStringLiteral("01 - Earnings below the tax threshold"));
}

}  // namespace kv::employees::test

namespace kv::employees::test {

// The nature-of-person picker offers the natures the reconciliation file
// takes for the tax years to come, asylum seekers (M) and refugees (R)
// among them and directors (C, taken only up to 2019) no longer; a C stored
// before shows as it is stored and stays.
TEST_F(EmployeeFormTest, TheNaturesOfPersonAreTheOnesTheFileTakes)
{
    const QString director = QStringLiteral("C = Director of a private company / member of a close corporation");
    addEmployees({{1, "Botha A"}});
    goTo(1);
    staff().Edit();
    staff().FieldByName("AardPersoon").SetAsString(director);
    staff().Post();
    TFormIndiens &f = form();
    QString letters;
    for (int i = 0; i < f.c1->count(); ++i)
        letters += f.c1->itemText(i).left(1);
    EXPECT_EQ(letters, QStringLiteral("ABDEFGHMNR"));
    EXPECT_EQ(f.c1->itemText(f.c1->findText(QStringLiteral("R"), Qt::MatchStartsWith)), QStringLiteral("R = Refugee"));
    EXPECT_EQ(f.c1->currentText(), director);
    closeForm();
    goTo(1);
    EXPECT_EQ(staff().FieldByName("AardPersoon").AsString(), director);
}

}  // namespace kv::employees::test
