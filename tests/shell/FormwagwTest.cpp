// The user list: the level check of its command, passwords typed into the
// form, the re-created level-5 user and the log-in that closing it asks for.

#include "support/LoginFixture.h"

#include "data/login/PasswordHash.h"
#include "data/login/SecuritySettings.h"
#include "data/login/UserRules.h"
#include "platform/rtl/Errors.h"
#include "shell/Formwagw.h"
#include "shell/PasswordDlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>

#include <functional>

using namespace kv;
using namespace kv::data;
using namespace kv::shell;

namespace {

// Works the user list as a clerk would, starting from Anna at level 3 and Bert at level 5. runList
// installs one handler for the two modal forms that openUserList brings up, the list and then the
// log-in, and notes in the fixture's fields what it saw. A test passes in the work to do in the
// list and the password to log in with, then looks at the stored users, the main window and the
// dialogs. The last three tests build the form or call the level-5 rule directly, without the
// command.
class FormwagwTest : public test::LoginTest {
protected:
    FormwagwTest()
    {
        UserLevel = 5;
        setUsers({{"Anna", "Anna1pw", 3}, {"Bert", "Bert2pw", 5}});
    }

    // Opens the list through its command; `drive` works the list, and the
    // log-in that follows types `password` (Cancel when empty).
    void runList(const std::function<void(TFormwagw &)> &drive, const QString &password)
    {
        // The handler keeps drive and password by reference, so it serves only modal forms shown
        // before runList returns. A form that is neither the list nor the log-in makes the
        // reference cast throw.
        payroll.onModal([&](ui::Form &form) -> int {
            if (auto *list = dynamic_cast<TFormwagw *>(&form)) {
                ++listsShown;
                drive(*list);
                // Read after drive has run, so false means the work done there closed the list.
                listStillOpen = list->isVisible();
                return ui::mrNone;
            }
            auto &dlg = dynamic_cast<TPasswordDlg &>(form);
            ++logInsShown;
            // isHidden() tells whether the label itself was hidden; isVisible() would also be
            // false while its dialog is not showing.
            hintShown = !dlg.Label2->isHidden();
            if (password.isEmpty()) {
                dlg.CancelBtn->click();
            } else {
                dlg.Wagwoord->setText(password);
                dlg.OKBtn->click();
            }
            return ui::mrNone;
        });
        openUserList();
    }

    // setText clears the modified flag, so it is set again to make the text count as typed by the
    // user.
    static void type(QLineEdit &edit, const QString &text)
    {
        edit.setText(text);
        edit.setModified(true);
    }

    int listsShown = 0;
    int logInsShown = 0;
    bool listStillOpen = false;
    bool hintShown = false;
};

TEST_F(FormwagwTest, BelowLevel5TheListDoesNotOpen)
{
    for (bool english : {false, true}) {
        window.eng = english;
        UserLevel = 3;
        payroll.dialogs().clear();
        runList([](TFormwagw &) {}, QString());
        EXPECT_EQ(listsShown, 0);
        EXPECT_EQ(payroll.dialogs().texts(),
                  QStringList(english ? "Access level too low" : "Toegangsvlak te laag"));
        EXPECT_EQ(payroll.dialogs().last().type, ui::mtError);
    }
}

TEST_F(FormwagwTest, DeletingEveryUserRecreatesGebruiker5WithTheInitialPassword)
{
    setInitialPassword(QStringLiteral("Ini9Qzw"));
    payroll.dialogs().answer(ui::mrOk, "Delete record?").answer(ui::mrOk, "Delete record?");
    runList(
        [](TFormwagw &list) {
            list.DBNavigator1->BtnClick(ui::nbDelete);
            list.DBNavigator1->BtnClick(ui::nbDelete);
            list.BitBtn1->click();
        },
        QStringLiteral("Ini9Qzw"));
    EXPECT_EQ(payroll.dialogs().problems(), "");
    EXPECT_FALSE(listStillOpen);
    const QList<test::UserRow> stored = storedUsers();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].name, "Gebruiker5");
    EXPECT_EQ(stored[0].level, 5);
    EXPECT_EQ(stored[0].password, initialPasswordHash());
    // The label shows here, where the initial password is in force, and stays hidden in the next
    // test, where the clerk chose the password.
    EXPECT_TRUE(hintShown);
    EXPECT_EQ(window.gebruiker, "Gebruiker5");
    EXPECT_EQ(UserLevel, 5);
    EXPECT_EQ(window.closedPayroll, 0);
}

TEST_F(FormwagwTest, LoweringTheOnlyLevel5UserAddsGebruiker5AndARefusedLogInClosesThePayroll)
{
    payroll.dialogs().input("Vyf5Kwm");
    runList(
        [](TFormwagw &list) {
            store::Table &users = *Formdata->Tablewagwd;
            // The last row is Bert, the only user at level 5. OK has to post his pending change
            // before it looks for a level-5 user; otherwise it would still find him and add
            // nobody.
            users.Last();
            users.Edit();
            users["Toegang"].SetAsInteger(4);  // still pending when OK is pressed
            list.BitBtn1->click();
        },
        QString());
    EXPECT_EQ(payroll.dialogs().problems(), "");
    const QList<test::UserRow> stored = storedUsers();
    ASSERT_EQ(stored.size(), 3);
    EXPECT_EQ(stored[1].level, 4);
    EXPECT_EQ(stored[2].name, "Gebruiker5");
    EXPECT_TRUE(verifyPassword("Vyf5Kwm", stored[2].password));
    EXPECT_FALSE(hintShown);
    EXPECT_EQ(logInsShown, 1);
    EXPECT_EQ(window.closedPayroll, 1);
}

TEST_F(FormwagwTest, AnExistingLevel5UserSuppressesTheNewOneAndTheLogInReplacesTheUser)
{
    window.gebruiker = "Bert";
    // Only a password is typed at the log-in, so the password alone tells who it is: Anna1pw turns
    // Bert at level 5 into Anna at level 3. Two users sharing one could not be told apart.
    runList([](TFormwagw &list) { list.BitBtn1->click(); }, QStringLiteral("Anna1pw"));
    EXPECT_EQ(storedUsers().size(), 2);
    EXPECT_EQ(window.gebruiker, "Anna");
    EXPECT_EQ(UserLevel, 3);
    EXPECT_EQ(window.closedPayroll, 0);
}

TEST_F(FormwagwTest, ANewPasswordIsTypedMaskedAndPostedAsAHash)
{
    QString shownInGrid;
    // Starts as a text the form would not give, so the empty value expected later shows that the
    // box was read after the post and found cleared.
    QString editAfterPost = QStringLiteral("untouched");
    bool editAfterRefusal = false;
    runList(
        [&](TFormwagw &list) {
            store::Table &users = *Formdata->Tablewagwd;
            users.First();
            type(*list.NewPassword, QStringLiteral("Nuw3pwd"));
            list.DBNavigator1->BtnClick(ui::nbPost);
            editAfterPost = list.NewPassword->text();
            const QModelIndex cell = list.DBGrid1->model()->index(0, 1);
            auto *mask = dynamic_cast<QStyledItemDelegate *>(list.DBGrid1->itemDelegateForColumn(1));
            shownInGrid = mask->displayText(cell.data(), QLocale());
            // Another user's password is refused on post and the row stays in edit.
            type(*list.NewPassword, QStringLiteral("Bert2pw"));
            list.DBNavigator1->BtnClick(ui::nbPost);
            editAfterRefusal = users.State() == store::DataSetState::Edit;
            list.DBNavigator1->BtnClick(ui::nbCancel);
            // The form is left only through OK.
            list.close();
            EXPECT_TRUE(list.isVisible());
            list.BitBtn1->click();
        },
        QStringLiteral("Nuw3pwd"));
    EXPECT_EQ(editAfterPost, "");
    // Six marks for a password of seven characters: their number does not give its length.
    EXPECT_EQ(shownInGrid, "######");
    EXPECT_TRUE(editAfterRefusal);
    EXPECT_EQ(payroll.dialogs().texts(), QStringList(sharedPasswordMessage()));
    const QList<test::UserRow> stored = storedUsers();
    EXPECT_TRUE(verifyPassword("Nuw3pwd", stored[0].password));
    EXPECT_TRUE(verifyPassword("Bert2pw", stored[1].password));
    EXPECT_EQ(window.gebruiker, "Anna");
    EXPECT_TRUE(filesHolding(QStringLiteral("Nuw3pwd")).isEmpty());
}

TEST_F(FormwagwTest, ATypedPasswordOutlivesTheGridReadingRowsButNotAMove)
{
    TFormwagw list;
    store::Table &users = *Formdata->Tablewagwd;
    type(*list.NewPassword, QStringLiteral("Half"));
    {
        // The visit walks the cursor over both rows and puts it back when it ends, so the checks
        // wait until the inner block is left. Only a real move, the Next below, clears the text;
        // otherwise half a password typed for Anna would still stand in the box on Bert's row.
        ui::CursorVisit visit(users);
        visit.forRows(0, users.RecordCount() - 1, [](int) {});
    }
    EXPECT_EQ(list.NewPassword->text(), "Half");
    EXPECT_EQ(list.LevelDescription->text(), "Betaalmeester");
    users.Next();
    EXPECT_EQ(list.NewPassword->text(), "");
    EXPECT_EQ(list.LevelDescription->text(), "Program opsteller");
}

TEST_F(FormwagwTest, TheListGuardsTheTableOnlyWhileItIsOpen)
{
    {
        TFormwagw list;
        EXPECT_TRUE(Formdata->Tablewagwd->Active());
        EXPECT_TRUE(Formdata->Tabletoegangd->Active());
        EXPECT_EQ(list.Caption(), "User access levels");
        // The level list and the current row's level name come from TOEGANG.
        auto *levels = dynamic_cast<QStyledItemDelegate *>(list.DBLookupComboBox1->itemDelegate());
        EXPECT_EQ(levels->displayText(QStringLiteral("5"), QLocale()), "5  Program opsteller");
        EXPECT_EQ(list.LevelDescription->text(), "Betaalmeester");
        EXPECT_EQ(list.Memo1->isHidden(), true);
        list.SpeedButton1->click();
        EXPECT_FALSE(list.Memo1->isHidden());
    }
    EXPECT_FALSE(Formdata->Tablewagwd->Active());
    EXPECT_FALSE(Formdata->Tabletoegangd->Active());
    // With the handler gone, a later post to this shared table no longer calls into a form that
    // has been destroyed.
    EXPECT_FALSE(bool(Formdata->Tablewagwd->BeforePost));
}

TEST_F(FormwagwTest, WithoutTheInitialSettingTheClerkTypesTheLevel5Password)
{
    store::Table &users = *Formdata->Tablewagwd;
    users.Open();
    UserTableRules rules{users};
    users.Last();
    users.Delete();
    // The first call uses three answers: the empty one and the one of eleven characters are asked
    // again, and Anna's password gets as far as the post, which refuses it. The fourth is left for
    // the second call.
    payroll.dialogs().input("").input("12345678901").input("Anna1pw").input("Vyf5Kwm");
    // The shared password is refused on post: the new row stays to be put right.
    EXPECT_THROW(ensureLevel5User(rules, askLevel5Password), KovaldiError);
    // Drops the refused row still in edit, so that the second call starts with Anna alone.
    users.Cancel();
    EXPECT_TRUE(ensureLevel5User(rules, askLevel5Password));
    EXPECT_EQ(payroll.dialogs().problems(), "");
    const QString prompt = payroll.dialogs().shown()[0].text;
    EXPECT_TRUE(prompt.contains("Gebruiker5"));
    // Four questions and two messages: the shared password adds no message here, since that
    // refusal leaves as an exception.
    EXPECT_EQ(payroll.dialogs().texts(),
              QStringList({prompt, emptyPasswordMessage(), prompt, passwordTooLongMessage(), prompt, prompt}));
    users.Close();
    const QList<test::UserRow> stored = storedUsers();
    ASSERT_EQ(stored.size(), 2);
    EXPECT_TRUE(verifyPassword("Vyf5Kwm", stored[1].password));

    // Cancelling the question adds nothing and ends silently.
    users.Open();
    users.Last();
    users.Delete();
    payroll.dialogs().cancelInput();
    EXPECT_THROW(ensureLevel5User(rules, askLevel5Password), AbortError);
    // Anna is the one row left: Gebruiker5 was deleted just above, and the cancelled question put
    // nobody in that place.
    EXPECT_EQ(users.RecordCount(), 1);
}

}  // namespace
