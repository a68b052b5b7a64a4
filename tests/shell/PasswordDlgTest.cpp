// The log-in dialog: the technician setting, the first matching user row,
// wrong passwords and the initial-password hint.

#include "support/LoginFixture.h"

#include "data/login/PasswordHash.h"
#include "data/login/SecuritySettings.h"
#include "shell/PasswordDlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

using namespace kv;
using namespace kv::data;
using namespace kv::shell;

namespace {

class PasswordDlgTest : public test::LoginTest {
protected:
    // Shows the dialog and types each attempt in turn, pressing OK, while it
    // stays open; then presses Cancel when `cancel` and it is still open.
    // Returns the dialog's Tag.
    qint64 logIn(const QStringList &attempts, bool cancel = true)
    {
        payroll.onModal([&](ui::Form &form) {
            auto &dlg = dynamic_cast<TPasswordDlg &>(form);
            hintShown = !dlg.Label2->isHidden();
            for (const QString &attempt : attempts) {
                if (!dlg.isVisible())
                    break;
                dlg.Wagwoord->setText(attempt);
                dlg.OKBtn->click();
                if (dlg.isVisible())
                    fieldAfterRefusal = dlg.Wagwoord->text();
            }
            if (cancel && dlg.isVisible())
                dlg.CancelBtn->click();
            return int(ui::mrNone);
        });
        TPasswordDlg dlg;
        dlg.ShowModal();
        return dlg.Tag();
    }

    bool hintShown = false;
    QString fieldAfterRefusal = QStringLiteral("untouched");
};

TEST_F(PasswordDlgTest, EachUserRowLogsInWithItsNameAndLevel)
{
    // A level outside 1 to 5 is taken over as it stands.
    const QList<test::UserRow> rows{{"Klerk", "een1", 1},     {"Personeel", "twee2", 2}, {"Meester", "drie3", 3},
                                    {"Bestuurder", "vier4", 4}, {"Opsteller", "vyf5", 5}, {"Vreemd", "sewe7", 7}};
    setUsers(rows);
    for (const test::UserRow &row : rows) {
        window.repaints = 0;
        EXPECT_EQ(logIn({row.password}), 1) << row.name.toStdString();
        EXPECT_EQ(UserLevel, row.level);
        EXPECT_EQ(window.gebruiker, row.name);
        EXPECT_GT(window.repaints, 0);
    }
    EXPECT_TRUE(payroll.dialogs().shown().empty());
}

TEST_F(PasswordDlgTest, TheFirstRowWithThePasswordWins)
{
    setUsers({{"Anna", "gedeel", 2}, {"Bert", "gedeel", 5}, {"Cor", "ander", 3}});
    EXPECT_EQ(logIn({"gedeel"}), 1);
    EXPECT_EQ(window.gebruiker, "Anna");
    EXPECT_EQ(UserLevel, 2);
}

TEST_F(PasswordDlgTest, TechnicianPasswordLogsInAtLevel5WithoutAUserRow)
{
    setUsers({});
    setTechnicianPassword(QStringLiteral("tegnies"));
    EXPECT_EQ(logIn({"tegnies"}), 1);
    EXPECT_EQ(UserLevel, 5);
    EXPECT_EQ(window.gebruiker, "Kovaldi Technician");
    // It is checked before the rows: a user with the same password loses.
    setUsers({{"Anna", "tegnies", 2}});
    EXPECT_EQ(logIn({"tegnies"}), 1);
    EXPECT_EQ(window.gebruiker, "Kovaldi Technician");
}

TEST_F(PasswordDlgTest, WithoutTheSettingNoTechnicianAndNoEmptyPassword)
{
    // The template's first user has an empty password field: it never matches.
    setUsers({{"Gebruiker5", "", 5}});
    EXPECT_EQ(logIn({"", "tegnies"}), 2);
    EXPECT_EQ(UserLevel, 0);
    EXPECT_EQ(payroll.dialogs().texts(), QStringList({"Ongeldige wagwoord", "Ongeldige wagwoord"}));
}

TEST_F(PasswordDlgTest, AWrongPasswordIsRefusedAndTheDialogStaysForAnotherTry)
{
    setUsers({{"Anna", "Abc", 3}});
    for (bool english : {false, true}) {
        window.eng = english;
        payroll.dialogs().clear();
        // Letter case counts; the field is emptied after a refusal.
        EXPECT_EQ(logIn({"abc"}), 2);
        ASSERT_EQ(payroll.dialogs().shown().size(), 1u);
        const ui::ShownDialog &shown = payroll.dialogs().last();
        EXPECT_EQ(shown.text, english ? "Invalid password" : "Ongeldige wagwoord");
        EXPECT_EQ(shown.type, ui::mtError);
        EXPECT_EQ(shown.buttons, ui::MsgDlgButtons(ui::mbOK));
        EXPECT_EQ(fieldAfterRefusal, "");
        EXPECT_EQ(UserLevel, 0);
    }
    EXPECT_EQ(logIn({"abc", "Abc"}), 1);
    EXPECT_EQ(window.gebruiker, "Anna");
}

TEST_F(PasswordDlgTest, CancelGivesTag2AndClosingBeforeATryTag0)
{
    setUsers({{"Anna", "Abc", 3}});
    EXPECT_EQ(logIn({}), 2);
    EXPECT_EQ(logIn({}, false), 0);
    EXPECT_TRUE(payroll.dialogs().shown().empty());
    EXPECT_EQ(UserLevel, 0);
    EXPECT_EQ(window.gebruiker, "");
}

TEST_F(PasswordDlgTest, TheHintShowsWhileARowHoldsTheInitialPassword)
{
    setInitialPassword(QStringLiteral("Ini9Qz"));
    setUsers({{"Anna", "Abc", 3}, {"Bert", "Ini9Qz", 5}});  // a hash of its own, not the setting's
    logIn({});
    EXPECT_FALSE(hintShown);

    store::Table &users = *Formdata->Tablewagwd;
    users.Open();
    users.Last();
    users.Edit();
    users["Wagwoord"].SetAsString(initialPasswordHash());
    users.Post();
    users.Close();
    logIn({});
    EXPECT_TRUE(hintShown);

    TPasswordDlg dlg;
    EXPECT_EQ(dlg.Label2->text(), "A user still has the initial password - change it in the user list");
    EXPECT_FALSE(dlg.Label2->text().contains("Ini9Qz"));
    EXPECT_EQ(dlg.Caption(), "Security");
    EXPECT_EQ(dlg.Wagwoord->maxLength(), 10);
    EXPECT_EQ(dlg.Wagwoord->echoMode(), QLineEdit::Password);
    EXPECT_EQ(dlg.Wagwoord->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, dlg.Wagwoord), '#');
}

TEST_F(PasswordDlgTest, TheDialogOpensAndClosesTheUserTable)
{
    setUsers({{"Anna", "Abc", 3}});
    {
        TPasswordDlg dlg;
        EXPECT_TRUE(Formdata->Tablewagwd->Active());
    }
    EXPECT_FALSE(Formdata->Tablewagwd->Active());
}

}  // namespace
