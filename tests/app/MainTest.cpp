// The main window: the single-instance marker, the English flag, the status
// panels and the access checks of its commands.

#include "support/TestPayroll.h"

#include "app/Main.h"
#include "data/Globals.h"
#include "platform/os/Os.h"
#include "platform/rtl/TextFile.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kv;
using app::StartOptions;
using app::TMainForm;

namespace {

class MainWindowTest : public ::testing::Test {
protected:
    StartOptions options(QStringList args = {}) { return StartOptions{args, markerDir.path()}; }
    QString markerFile() const { return QDir(markerDir.path()).filePath(os::ComputerName() + "_Open.kv"); }

    test::TestPayroll payroll;
    QTemporaryDir markerDir;
};

TEST_F(MainWindowTest, WritesTheMarkerAndRemovesItOnClose)
{
    {
        TMainForm form(options());
        EXPECT_TRUE(form.startAllowed());
        ASSERT_TRUE(QFile::exists(markerFile()));
        EXPECT_EQ(rtl::ReadTextFile(markerFile()), QStringList{"Open"});
        form.close();
    }
    EXPECT_FALSE(QFile::exists(markerFile()));
    EXPECT_TRUE(payroll.dialogs().shown().empty());
}

TEST_F(MainWindowTest, SecondCopyMeetsTheMarkerDialog)
{
    rtl::WriteTextFile(markerFile(), {"Open"});
    payroll.dialogs().answer(ui::mrClose, "Please wait. The programme is already open in the background.");
    {
        TMainForm form(options());
        EXPECT_FALSE(form.startAllowed());
    }
    EXPECT_TRUE(QFile::exists(markerFile()));  // Close leaves the marker

    payroll.dialogs().answer(ui::mrIgnore);
    TMainForm form(options());
    EXPECT_TRUE(form.startAllowed());
    EXPECT_FALSE(QFile::exists(markerFile()));  // Ignore deletes it and writes none
    EXPECT_EQ(payroll.dialogs().last().type, ui::mtConfirmation);
    EXPECT_EQ(payroll.dialogs().last().buttons, ui::MsgDlgButtons(ui::mbIgnore | ui::mbClose));
    EXPECT_TRUE(payroll.dialogs().problems().isEmpty()) << payroll.dialogs().problems().toStdString();
}

TEST_F(MainWindowTest, EnglishOnlyWhenTheFirstArgumentIsEng)
{
    struct Case {
        QStringList args;
        bool eng;
    } cases[] = {{{}, false}, {{"/ENG"}, true}, {{"/eng"}, true}, {{"x", "/ENG"}, false}, {{"/ENGX"}, false}};
    for (const Case &c : cases) {
        TMainForm form(options(c.args));
        EXPECT_EQ(form.Eng(), c.eng) << c.args.join(' ').toStdString();
        EXPECT_EQ(data::mainWindow().Eng(), c.eng);
        form.close();
    }
}

TEST_F(MainWindowTest, StelselAndGebruikerGoToTheirStatusPanels)
{
    TMainForm form(options());
    form.SetStelsel("LONE2026");
    form.SetGebruiker("Anna");
    EXPECT_EQ(form.StatusPanels[2]->text(), "LONE2026");
    EXPECT_EQ(form.StatusPanels[1]->text(), "Anna");
    form.SwitchToPayrollOpen("Plaas Bpk");
    EXPECT_EQ(form.windowTitle(), "Plaas Bpk");
    EXPECT_FALSE(form.ButtonPanel->isHidden());
    EXPECT_TRUE(form.MainPanel->isHidden());
    form.ClosePayroll1Click();
    EXPECT_TRUE(form.Stelsel().isEmpty());
    EXPECT_TRUE(form.StatusPanels[1]->text().isEmpty());
    EXPECT_TRUE(form.ButtonPanel->isHidden());
    form.close();
}

struct AccessCase {
    const char *command;
    void (TMainForm::*handler)();
    int level;
    // The first dialog the command shows: its text and type; "" for none.
    const char *text;
    ui::DialogType type;
};

TEST_F(MainWindowTest, CommandsRefuseTheLevelsTheyDoNotAllow)
{
    const char *tooLow = "Te lae wagwoord";
    const AccessCase cases[] = {
        {"enrolment", &TMainForm::Indiensneming1Click, 1, tooLow, ui::mtError},
        {"enrolment", &TMainForm::Indiensneming1Click, 2, "", ui::mtCustom},  // opens the employee form
        {"company", &TMainForm::OpstelButtonClick, 1, "", ui::mtCustom},
        {"company", &TMainForm::OpstelButtonClick, 2, "", ui::mtCustom},
        {"company", &TMainForm::OpstelButtonClick, 4, "", ui::mtCustom},  // opens the company dialog
        {"UIF", &TMainForm::IRP5ButtonClick, 4, tooLow, ui::mtError},
        {"UIF", &TMainForm::IRP5ButtonClick, 3, "", ui::mtCustom},  // no payroll open: nothing to declare
        {"IRP5", &TMainForm::SpeedButton10Click, 4, tooLow, ui::mtError},
        {"year end", &TMainForm::JaarafsluitButtonClick, 4, tooLow, ui::mtInformation},
        {"year end", &TMainForm::JaarafsluitButtonClick, 5, "", ui::mtCustom},  // opens the year-end dialog
        {"wage run", &TMainForm::DoenLone1Click, 2, "Password too low", ui::mtError},
        {"wage run", &TMainForm::DoenLone1Click, 4, "Password too low", ui::mtError},
        {"wage run", &TMainForm::DoenLone1Click, 1, "No paysheets available - please enrol employees", ui::mtCustom},
        {"clock data", &TMainForm::SpeedButton9Click, 2, "Password too low", ui::mtError},
        {"excel", &TMainForm::SpeedButton6Click, 2, "", ui::mtCustom},           // opens the export form
        {"monthly ETI", &TMainForm::SpeedButton7Click, 1, "", ui::mtCustom},     // opens the ETI form
        {"excel summary", &TMainForm::ExcelSummary1Click, 1, "", ui::mtCustom},  // opens the summary form
        {"evaluation", &TMainForm::EvalueerButtonClick, 3, tooLow, ui::mtError},
        {"evaluation", &TMainForm::EvalueerButtonClick, 4, "", ui::mtCustom},  // opens the evaluation dialog
        {"evaluation", &TMainForm::EvalueerButtonClick, 5, "", ui::mtCustom},
    };
    TMainForm form(options());
    int formsShown = 0;
    ui::ScopedModalHook hook([&](ui::Form &) {
        ++formsShown;
        return int(ui::mrCancel);
    });
    for (const AccessCase &c : cases) {
        payroll.dialogs().clear();
        data::UserLevel = c.level;
        (form.*c.handler)();
        const std::string what = std::string(c.command) + " at level " + std::to_string(c.level);
        if (QString(c.text).isEmpty()) {
            EXPECT_TRUE(payroll.dialogs().shown().empty()) << what;
            continue;
        }
        (void)formsShown;
        ASSERT_EQ(payroll.dialogs().shown().size(), 1u) << what;
        EXPECT_TRUE(payroll.dialogs().last().text.contains(c.text)) << what;
        EXPECT_EQ(payroll.dialogs().last().type, c.type) << what;
    }
    // The six reports refuse level 2 silently and open the report options
    // at the others.
    for (int level : {1, 2, 3, 4, 5}) {
        payroll.dialogs().clear();
        data::UserLevel = level;
        const int before = formsShown;
        form.reportLauncher(3);
        EXPECT_TRUE(payroll.dialogs().shown().empty()) << level;
        EXPECT_EQ(formsShown - before, level == 2 ? 0 : 1) << level;
        EXPECT_EQ(form.MenuReportKind, 3);
    }
    form.close();
}

TEST_F(MainWindowTest, ReportsMenuShowsOnceAPayrollIsOpen)
{
    TMainForm form(options());
    EXPECT_FALSE(form.Reports1Action->isVisible());
    EXPECT_TRUE(form.Blacklist1->isVisible());
    form.SwitchToPayrollOpen("X");
    EXPECT_TRUE(form.Reports1Action->isVisible());
    form.ClosePayroll1Click();
    EXPECT_TRUE(form.Reports1Action->isVisible());
    form.close();
}

TEST_F(MainWindowTest, PersonnelMenuOpensTheEvaluationWhileAPayrollIsOpen)
{
    TMainForm form(options());
    EXPECT_FALSE(form.Personnel1Action->isVisible());
    form.SwitchToPayrollOpen("X");
    EXPECT_TRUE(form.Personnel1Action->isVisible());
    QString opened;
    ui::ScopedModalHook hook([&](ui::Form &dialog) {
        opened = dialog.objectName();
        return int(ui::mrOk);
    });
    data::UserLevel = 4;
    form.Evaluation1->trigger();
    EXPECT_EQ(opened, "TabbedevalueerDlg");
    form.ClosePayroll1Click();
    EXPECT_FALSE(form.Personnel1Action->isVisible());
    form.close();
}

TEST_F(MainWindowTest, ADuplicatePayrollMadeOnTheReturnsDialogClosesThePayroll)
{
    const QString programFolder = data::ProgramFolder;
    data::ProgramFolder = payroll.programFolder();
    TMainForm form(options());
    form.SetStelsel("TOETS");
    form.SwitchToPayrollOpen("TOETS");
    data::UserLevel = 5;
    payroll.dialogs().answer(ui::mrYes, "Make Duplicate Payroll for the IRP5 Reconciliation - are you sure?");
    ui::ScopedModalHook hook([](ui::Form &dialog) {
        dialog.findChild<QPushButton *>("Button13")->click();
        return int(ui::mrCancel);
    });
    form.SpeedButton10Click();
    EXPECT_TRUE(QDir(payroll.programFolder()).exists("TOETS_IRP5AUG"));
    EXPECT_EQ(form.Stelsel(), QString());
    form.close();
    data::ProgramFolder = programFolder;
}

}  // namespace
