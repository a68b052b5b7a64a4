// The whole road of a payroll through the main window: create it through
// the seven pages, open it (which writes the automatic backup), log in,
// close it and delete it, each through the real forms.

#include "ShellRoad.h"
#include "support/TestPayroll.h"

#include "app/Main.h"
#include "data/Globals.h"
#include "data/PayrollFolders.h"
#include "data/Unitdata.h"
#include "paysheet/Bstate.h"
#include "reports/Verjaarsdag.h"
#include "setup/URekOpstel.h"
#include "shell/OpenBoxdir.h"
#include "shell/PasswordDlg.h"
#include "shell/Skep.h"
#include "shell/Uitwisb.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace kv;

namespace {

const QString kPassword = QStringLiteral("Sleutel9");

class ShellFlow : public ::testing::Test {
protected:
    ShellFlow() : mainForm(app::StartOptions{{}, markerDir.path()}) {}
    ~ShellFlow() override { mainForm.close(); }

    void createPayroll(const QString &name)
    {
        program.dialogs().clear();
        test::createPayroll(mainForm, name, kPassword);
    }

    void openPayroll(const QString &name, const QString &password, QStringList *shownForms = nullptr)
    {
        test::openPayroll(mainForm, name, password, shownForms);
    }

    QTemporaryDir markerDir;
    test::TestPayroll program{"BESTAAN"};
    app::TMainForm mainForm;
};

TEST_F(ShellFlow, CreateOpenLogInCloseAndDelete)
{
    program.dialogs().answer(ui::mrOk, "Nuwe stelsel is suksesvol geskep");
    createPayroll("LONE2026");
    const QString folder = QDir(data::ProgramFolder).filePath("LONE2026");
    ASSERT_TRUE(data::isPayrollFolder(folder)) << program.dialogs().problems().toStdString();

    // A wrong password opens nothing, and no birthday list follows.
    program.dialogs().clear();
    QStringList shown;
    openPayroll("LONE2026", "verkeerd", &shown);
    EXPECT_TRUE(data::mainWindow().Stelsel().isEmpty());
    EXPECT_TRUE(program.dialogs().texts().contains("Ongeldige wagwoord"));
    EXPECT_FALSE(shown.contains("kv::reports::TFormVerjaarsdag"));

    // The birthday list greets the payroll once the payroll dialog is done.
    program.dialogs().clear();
    shown.clear();
    openPayroll("LONE2026", kPassword, &shown);
    EXPECT_EQ(shown, (QStringList{"kv::shell::TOpenBoxdir", "kv::shell::TPasswordDlg", "kv::reports::TFormVerjaarsdag"}));
    EXPECT_EQ(mainForm.Stelsel(), "LONE2026");
    EXPECT_EQ(mainForm.windowTitle(), test::kCompanyName);  // the name the wizard asked
    EXPECT_EQ(mainForm.Gebruiker(), "Anna");
    EXPECT_EQ(data::UserLevel, 5);
    EXPECT_FALSE(mainForm.ButtonPanel->isHidden());
    EXPECT_TRUE(program.dialogs().texts().contains("Auto backup complete"));
    // Every open writes the next automatic backup; a new installation starts at 10.
    const QStringList backups = QDir(data::ProgramFolder).entryList({"LONE2026_autobk_*.zip"});
    EXPECT_FALSE(backups.isEmpty());

    mainForm.ClosePayroll1Click();
    EXPECT_TRUE(mainForm.Stelsel().isEmpty());
    EXPECT_TRUE(mainForm.ButtonPanel->isHidden());

    // Deleting asks for the payroll's own log-in.
    program.dialogs().clear();
    program.dialogs().answer(ui::mrYes);
    program.dialogs().answer(ui::mrOk);
    {
        ui::ScopedModalHook hook([&](ui::Form &f) -> int {
            if (dynamic_cast<shell::TPasswordDlg *>(&f))
                return test::logIn(f, kPassword);
            auto &dlg = dynamic_cast<shell::TUitwisDlg &>(f);
            const auto items = dlg.ListBox1->findItems("LONE2026", Qt::MatchExactly);
            EXPECT_EQ(items.size(), 1);
            if (items.isEmpty())
                return ui::mrCancel;
            dlg.ListBox1->setCurrentItem(items.first());
            dlg.OKButton->click();
            return ui::mrNone;
        });
        mainForm.BitBtn4Click();
    }
    EXPECT_FALSE(QDir(folder).exists()) << program.dialogs().texts().join(" | ").toStdString();
}

TEST_F(ShellFlow, NoPasswordIsStoredInTheClear)
{
    program.dialogs().answer(ui::mrOk);
    createPayroll("GEHEIM");
    program.dialogs().clear();
    openPayroll("GEHEIM", kPassword);
    ASSERT_EQ(mainForm.Stelsel(), "GEHEIM");
    mainForm.ClosePayroll1Click();
    QDirIterator it(data::ProgramFolder, QDir::Files, QDirIterator::Subdirectories);
    const QByteArray plain = kPassword.toUtf8();
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_FALSE(f.readAll().contains(plain)) << path.toStdString();
    }
}

}  // namespace

namespace {

TEST_F(ShellFlow, TheWageRunOpensThePaySheetFormOfTheOpenPayroll)
{
    program.dialogs().answer(ui::mrOk);
    createPayroll("LOON");
    program.dialogs().clear();
    openPayroll("LOON", kPassword);
    ASSERT_EQ(mainForm.Stelsel(), "LOON");
    data::TFormdata &fd = *data::Formdata;
    fd.Table16->Open();
    fd.Table16->Append();
    fd.Table16->FieldByName("Nommer").SetAsInteger(1);
    fd.Table16->FieldByName("Naam").SetAsString("Dlamini T");
    fd.Table16->Post();
    program.dialogs().clear();
    QString shownName;
    QList<int> accountForms;
    {
        ui::ScopedModalHook hook([&](ui::Form &f) -> int {
            if (auto *account = dynamic_cast<setup::TFRekOpstel *>(&f)) {
                accountForms << account->account();
                account->BitBtn1Click();  // "&Kanselleer en &Uitgang"
                return ui::mrNone;
            }
            auto &form = dynamic_cast<paysheet::TFormbstaat &>(f);
            shownName = data::Formdata->Table16->FieldByName("Naam").AsString();
            EXPECT_TRUE(data::PaySheetOpen);
            // The main window handed the form the setup area's account form.
            form.EditBeskrDblClick(3);
            form.SetModalResult(ui::mrOk);
            return ui::mrNone;
        });
        mainForm.DoenLone1Click();
    }
    EXPECT_EQ(shownName, "Dlamini T");
    EXPECT_EQ(accountForms, QList<int>{3});
    EXPECT_FALSE(data::PaySheetOpen);
    EXPECT_TRUE(program.dialogs().texts().first().startsWith("The current period is: "));
    mainForm.ClosePayroll1Click();
}

}  // namespace
