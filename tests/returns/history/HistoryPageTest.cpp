// The "Payment history" page of the history and returns dialog: the filter
// boxes, the editing behind a level 3 or 5 password, the repairs, the merge
// panel and the exports, driven through the page.

#include "data/Globals.h"
#include "data/Unitdata.h"
#include "data/login/PasswordHash.h"
#include "platform/store/Database.h"
#include "platform/store/Table.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/ScriptedDialogs.h"
#include "returns/Joernl.h"
#include "returns/common/PayrollFiles.h"
#include "returns/history/JoernlHistory.h"
#include "returns/uif/UifReturn.h"
#include "support/TestMainWindow.h"
#include "support/TestPayroll.h"
#include "support/UrlRecorder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace kv::returns::test {

namespace {

class HistoryPage : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_payroll = new kv::test::TestPayroll(); }
    static void TearDownTestSuite()
    {
        delete s_payroll;
        s_payroll = nullptr;
    }

    void SetUp() override
    {
        m_programFolder = data::ProgramFolder;
        m_payrollName = data::mainWindow().Stelsel();
        data::ProgramFolder = s_payroll->programFolder();
        // The open payroll's name puts VERWERK.INI and the exports in this
        // process's own payroll folder, not in the working folder that
        // every test process shares.
        data::mainWindow().SetStelsel(QDir(s_payroll->payrollFolder()).dirName());
        fd().closeAll();
        data::setHashIterationsForTests(1000);
        QFile help(QDir(data::ProgramFolder).filePath(QStringLiteral("IRP5.hlp")));
        ASSERT_TRUE(help.open(QIODevice::WriteOnly));
        help.write("Help\r\n");
        help.close();
        db().exec(QStringLiteral("DELETE FROM main.Trsaksie"));
        db().exec(QStringLiteral("DELETE FROM main.WAGWOORD"));
        const struct {
            const char *user, *password;
            int level;
        } users[] = {{"Clerk", "one", 1}, {"Payroll", "three", 3}};
        for (const auto &user : users)
            db().exec(QStringLiteral("INSERT INTO main.WAGWOORD (Gebruiker, Wagwoord, Toegang) VALUES (?, ?, ?)"),
                      {QString::fromLatin1(user.user), data::hashPassword(QString::fromLatin1(user.password)),
                       user.level});
        int nr = 0;
        for (const auto &[period, number, account, debit, credit] :
             {std::tuple{5, 1, 1, 0.0, 100.0}, {5, 2, 11, 100.5, 0.0}, {5, 2, 11, 0.0, 0.5}, {6, 1, 1, 0.0, 200.0}})
            db().exec(QStringLiteral("INSERT INTO main.Trsaksie (Nr, Periode, Klok, Rekening, Debiet, Krediet) "
                                     "VALUES (?, ?, ?, ?, ?, ?)"),
                      {++nr, period, number, account, debit, credit});
        dialogs().clear();
        m_dialog = std::make_unique<TTabbedJoernaalDlg>(m_exitPayRoll);
        m_dialog->show();
        m_dialog->PageControl3->setCurrentWidget(m_dialog->TabSheet10);
        dialogs().clear();
    }

    void TearDown() override
    {
        m_dialog.reset();
        fd().closeAll();
        data::setHashIterationsForTests(0);
        data::mainWindow().SetStelsel(m_payrollName);
        data::ProgramFolder = m_programFolder;
        EXPECT_TRUE(dialogs().problems().isEmpty()) << dialogs().problems().toStdString();
    }

    static data::TFormdata &fd() { return s_payroll->formdata(); }
    static ui::ScriptedDialogs &dialogs() { return s_payroll->dialogs(); }
    static store::Database &db() { return *store::Session::instance().database(s_payroll->payrollFolder()); }
    HistoryJournalPage &page() { return *m_dialog->HistoryPage; }

    static int rows(const QString &where = QStringLiteral("1"))
    {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM main.Trsaksie WHERE ") + where).toInt();
    }

    void typePassword(const QString &password)
    {
        s_payroll->onModal([password](ui::Form &box) {
            EXPECT_EQ(box.objectName(), "PasswordInputBox");
            box.findChild<QLineEdit *>(QStringLiteral("PasswordEdit"))->setText(password);
            box.findChild<QPushButton *>(QStringLiteral("OK"))->click();
            return int(ui::mrNone);
        });
    }

    void tickPeriod(const QString &text)
    {
        page().Edit5->setText(text);
        page().CheckBox2->click();
    }

    QAction *menuItem(const char *name) { return m_dialog->Options1->findChild<QAction *>(QString::fromLatin1(name)); }

    static kv::test::TestPayroll *s_payroll;
    QString m_programFolder, m_payrollName;
    bool m_exitPayRoll = true;
    std::unique_ptr<TTabbedJoernaalDlg> m_dialog;
};

kv::test::TestPayroll *HistoryPage::s_payroll = nullptr;

}  // namespace

TEST_F(HistoryPage, TheOptionsMenuFollowsThePage)
{
    EXPECT_TRUE(m_dialog->Options1->menuAction()->isVisible());
    EXPECT_TRUE(page().DBGrid2->ReadOnly());
    EXPECT_FALSE(page().DBNavigator2->isVisible());
    m_dialog->PageControl3->setCurrentWidget(m_dialog->TabSheet11);
    EXPECT_FALSE(m_dialog->Options1->menuAction()->isVisible());
}

// SQL in the period box is refused by name; the view and a following
// delete keep to the filter that was in force (none: the delete refuses).
TEST_F(HistoryPage, BadFilterBoxLeavesTheFilterAndTheHistory)
{
    tickPeriod(QStringLiteral("5) OR (1=1"));
    ASSERT_EQ(dialogs().texts().size(), 1);
    EXPECT_TRUE(dialogs().texts().first().contains(QLatin1String("\"Periode\"")))
        << dialogs().texts().first().toStdString();
    EXPECT_TRUE(page().filter().isEmpty());
    EXPECT_EQ(fd().Table21->RecordCount(), 4);
    dialogs().answer(ui::mrYes).answer(ui::mrYes).answer(ui::mrYes);
    menuItem("DeletewholePeriodhistory1")->trigger();
    EXPECT_EQ(rows(), 4);
    EXPECT_TRUE(dialogs().texts().last().contains(QLatin1String("\"Periode\"")))
        << dialogs().texts().last().toStdString();
}

TEST_F(HistoryPage, PeriodFilterThenDeleteKeepsTheOtherPeriods)
{
    tickPeriod(QStringLiteral("5"));
    EXPECT_EQ(fd().Table21->RecordCount(), 3);
    dialogs().answer(ui::mrYes).answer(ui::mrYes).answer(ui::mrYes);
    menuItem("DeletewholePeriodhistory1")->trigger();
    EXPECT_EQ(rows(), 1);
    EXPECT_FALSE(page().CheckBox2->isChecked());
    EXPECT_EQ(fd().Table21->RecordCount(), 1);
}

TEST_F(HistoryPage, RenumberingTakesAWholeNumber)
{
    tickPeriod(QStringLiteral("5"));
    dialogs().answer(ui::mrYes).answer(ui::mrYes).answer(ui::mrYes).input(QStringLiteral("abc"));
    menuItem("Renumberaperiod1")->trigger();
    EXPECT_EQ(dialogs().texts().last(), "Invalid Number.");
    EXPECT_EQ(rows(QStringLiteral("Periode = 5")), 3);
    dialogs().answer(ui::mrYes).answer(ui::mrYes).answer(ui::mrYes).input(QStringLiteral("9"));
    menuItem("Renumberaperiod1")->trigger();
    EXPECT_EQ(rows(QStringLiteral("Periode = 9")), 3);
    EXPECT_FALSE(page().CheckBox2->isChecked());
}

// Only a level 3 or 5 password unlocks, and the logged-in user stays.
TEST_F(HistoryPage, EditingAsksForALevelThreeOrFivePassword)
{
    data::UserLevel = 1;
    data::mainWindow().SetGebruiker(QStringLiteral("Clerk"));
    typePassword(QStringLiteral("one"));
    page().BitBtn2->click();
    EXPECT_TRUE(page().DBGrid2->ReadOnly());
    EXPECT_EQ(dialogs().texts().size(), 1);
    typePassword(QStringLiteral("three"));
    page().BitBtn2->click();
    EXPECT_FALSE(page().DBGrid2->ReadOnly());
    EXPECT_TRUE(page().DBNavigator2->isVisibleTo(m_dialog.get()));
    EXPECT_EQ(data::UserLevel, 1);
    EXPECT_EQ(data::mainWindow().Gebruiker(), "Clerk");

    typePassword(QStringLiteral("one"));
    m_dialog->TaxCodes->Redigeer1Click();
    EXPECT_TRUE(m_dialog->TaxCodes->DBGrid3->ReadOnly());
    typePassword(QStringLiteral("three"));
    m_dialog->TaxCodes->Redigeer1Click();
    EXPECT_FALSE(m_dialog->TaxCodes->DBGrid3->ReadOnly());
}

TEST_F(HistoryPage, SdlBroughtInOnceThroughThePanel)
{
    db().exec(QStringLiteral("DELETE FROM main.BSTAAT"));
    db().exec(QStringLiteral("INSERT INTO main.BSTAAT (Nommer) VALUES (1)"));
    menuItem("BringSDLpaymentsintoaccount1")->trigger();
    EXPECT_TRUE(page().PanelSdl->isVisible());
    page().EditSdlTo->setText(QStringLiteral("x"));
    dialogs().answer(ui::mrYes);
    page().SpeedButton23->click();
    EXPECT_TRUE(dialogs().texts().last().contains(QLatin1String("\"To Period:\"")))
        << dialogs().texts().last().toStdString();
    EXPECT_EQ(rows(), 4);
    page().EditSdlTo->setText(QStringLiteral("12"));
    for (int run = 0; run < 2; ++run) {
        dialogs().answer(ui::mrYes);
        page().SpeedButton23->click();
    }
    EXPECT_EQ(rows(QStringLiteral("Rekening = 21")), 2);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT SUM(Debiet) FROM main.Trsaksie WHERE Rekening = 21")).toDouble(), 3.0);
}

TEST_F(HistoryPage, MergeFolderMustBeAPayroll)
{
    menuItem("MergeCompany1")->trigger();
    EXPECT_TRUE(page().Panel5->isVisible());
    EXPECT_TRUE(page().Edit17->isReadOnly());
    page().Edit18->setText(QStringLiteral("../TOETS"));
    page().SpeedButton7->click();
    EXPECT_EQ(rows(), 4);
    ASSERT_EQ(dialogs().texts().size(), 1);
    EXPECT_TRUE(dialogs().texts().first().contains(QLatin1String("../TOETS")))
        << dialogs().texts().first().toStdString();
}

// The per-employee file keeps the clerk's filter, starts at 0 and nets the
// debits and credits of the account.
TEST_F(HistoryPage, PerEmployeeExportByteForByte)
{
    kv::test::UrlRecorder desktop;
    tickPeriod(QStringLiteral("5"));
    page().findChild<QAction *>(QStringLiteral("ExportPAYEUIFSDLperemploye1"))->trigger();
    QFile file(payrollFile(QStringLiteral("PAYEPerEmployee.csv")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "PAYE Per Employee\r\nNumber,PAYE\r\n0,0\r\n1,0\r\n2,100\r\nTOTAL = ,100\r\n");
    EXPECT_EQ(dialogs().texts().last(), "Filename: PAYEPerEmployee.csv");
    EXPECT_EQ(desktop.opened.size(), 1);
    EXPECT_TRUE(page().CheckBox2->isChecked());
    EXPECT_EQ(fd().Table21->RecordCount(), 3);
}

}  // namespace kv::returns::test
