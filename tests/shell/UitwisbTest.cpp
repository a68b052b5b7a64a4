/*
 * Drives the delete dialog through its own controls and checks both what it says and what is left
 * on disk. The fixture builds a payroll with a known password; deleteEntry then shows the dialog
 * under a handler that also meets the log-in form, so one call runs from selection to result.
 * Answers to message boxes are queued before deleteEntry is called, because it returns after the
 * whole exchange is over. The tests then read the recorded dialogs, the logins counter and the
 * folders, covering a full deletion, refusals, a deletion that stops halfway, and entries that are
 * not payroll folders.
 */
#include "shell/Uitwisb.h"

#include "PayrollTestHelpers.h"
#include "data/TemplateSet.h"
#include "data/login/PasswordHash.h"
#include "support/TestPayroll.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kv::test {
namespace {

using shell::TUitwisDlg;
using ui::Form;

// The capital matters: one of the cases below logs in with the same letters in lower case and must
// be refused.
const QString kPassword = QStringLiteral("Geheim7");

// Missing parent folders are made first, so a nested path can be given in one go. A failed ASSERT
// here leaves this helper but not the test that called it.
void writeFile(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
}

// The payroll TOETS with one user whose password is kPassword.
class UitwisbTest : public ::testing::Test {
protected:
    UitwisbTest()
    {
        // The update has no WHERE, so it sets the password of whatever rows the table holds. The
        // members are built before this body runs, so the payroll already exists.
        execIn(payroll.payrollFolder(), QStringLiteral("UPDATE %schema.\"WAGWOORD\" SET \"Wagwoord\" = ?"),
               {data::hashPassword(kPassword)});
    }

    // Shows the dialog, selects `name` and presses Delete; the log-in dialog,
    // when it comes, gets `password`. Returns ShowModal's result.
    int deleteEntry(const QString &name, const QString &password = kPassword)
    {
        TUitwisDlg dlg;
        // The handler holds `name` and `password` by reference, so it is good only until this call
        // returns.
        payroll.onModal([&](Form &f) {
            auto *uitwis = dynamic_cast<TUitwisDlg *>(&f);
            // A form that is not the delete dialog is taken for the log-in, so `logins` counts how
            // often one was shown.
            if (!uitwis) {
                ++logins;
                return logIn(f, password);
            }
            const QList<QListWidgetItem *> items = uitwis->ListBox1->findItems(name, Qt::MatchExactly);
            // An ASSERT cannot be used in a lambda that returns a value, so the failure is
            // recorded and the dialog cancelled.
            if (items.isEmpty()) {
                ADD_FAILURE() << name.toStdString() << " is not listed";
                return int(ui::mrCancel);
            }
            // The selection must come before the click: the button is disabled without one, and
            // click() does nothing on a disabled button.
            uitwis->ListBox1->setCurrentItem(items.front());
            uitwis->OKButton->click();
            // The click has already settled the outcome; mrNone adds no result of its own, which
            // is how a test can still see mrOk.
            return int(ui::mrNone);
        });
        return dlg.ShowModal();
    }

    static int logIn(Form &f, const QString &password)
    {
        // Looks for the field by name first and falls back on the first line edit found in the
        // form.
        auto *edit = f.findChild<QLineEdit *>(QStringLiteral("Wagwoord"));
        if (!edit)
            edit = f.findChild<QLineEdit *>();
        if (!edit) {
            ADD_FAILURE() << "the log-in dialog has no password field";
            return int(ui::mrCancel);
        }
        edit->setText(password);
        for (QPushButton *b : f.findChildren<QPushButton *>()) {
            if (b->isDefault()) {
                b->click();
                break;
            }
        }
        if (f.isVisible())
            f.Close();  // a refused password leaves it open: the user gives up
        return int(ui::mrNone);
    }

    QString inProgram(const QString &name) const { return QDir(payroll.programFolder()).filePath(name); }
    ui::ScriptedDialogs &dialogs() { return payroll.dialogs(); }

    // Declared before the payroll, so it is built first and destroyed last.
    RecordingMainWindow window;
    TestPayroll payroll;
    int logins = 0;
};

TEST_F(UitwisbTest, ListsTheEntriesWithoutExtensionInEnglishWithDeleteEnabledBySelection)
{
    // Of the five entries made here, the three with a dot in the name (A.B, .verborge and
    // nota.txt) must stay out of the list. LEESMY is a plain file and is listed all the same.
    QDir(payroll.programFolder()).mkdir(QStringLiteral("Ander"));
    QDir(payroll.programFolder()).mkdir(QStringLiteral("A.B"));
    QDir(payroll.programFolder()).mkdir(QStringLiteral(".verborge"));
    writeFile(inProgram(QStringLiteral("LEESMY")));
    writeFile(inProgram(QStringLiteral("nota.txt")));

    // Built after the entries are on disk, since the list is read without ShowModal being called.
    TUitwisDlg dlg;
    QStringList listed;
    for (int i = 0; i < dlg.ListBox1->count(); ++i)
        listed << dlg.ListBox1->item(i)->text();
    EXPECT_EQ(listed, (QStringList{"Ander", "LEESMY", "TOETS"}));
    EXPECT_EQ(window.closed, 1);  // no payroll stays open behind the dialog
    EXPECT_EQ(dlg.Caption(), QStringLiteral("Select the company to delete"));
    EXPECT_EQ(dlg.OKButton->text(), QStringLiteral("Delete"));
    EXPECT_EQ(dlg.Panel2->text(), QStringLiteral("WAARSKUWING"));

    EXPECT_FALSE(dlg.OKButton->isEnabled());
    // Row 2 is TOETS, the last of the three names checked above.
    dlg.ListBox1->setCurrentRow(2);
    EXPECT_TRUE(dlg.OKButton->isEnabled());
    dlg.ListBox1->clearSelection();
    EXPECT_FALSE(dlg.OKButton->isEnabled());
    // Called directly, because click() on the disabled button would not reach the handler.
    dlg.OKButtonClick();  // nothing selected: nothing happens
    EXPECT_TRUE(dialogs().shown().empty());

    EXPECT_TRUE(dlg.Timer1->isActive());
    EXPECT_EQ(dlg.Timer1->interval(), 400);
    // The ticks are called by hand instead of waiting 400 ms for each: the first turns the panel
    // red with white text, the second brings back the colour kept here.
    const QColor first = dlg.Panel2->palette().color(QPalette::Window);
    dlg.Timer1Timer();
    EXPECT_EQ(dlg.Panel2->palette().color(QPalette::Window), QColor(Qt::red));
    EXPECT_EQ(dlg.Panel2->palette().color(QPalette::WindowText), QColor(Qt::white));
    dlg.Timer1Timer();
    EXPECT_EQ(dlg.Panel2->palette().color(QPalette::Window), first);
}

TEST_F(UitwisbTest, DeletesThePayrollWithItsPdfFoldersAfterItsOwnLogIn)
{
    const QString folder = payroll.payrollFolder();
    writeFile(QDir(folder).filePath(QStringLiteral("PDFPayslips/1001.pdf")));
    // Nested by year and month, so the deletion has to go down more than one level.
    writeFile(QDir(folder).filePath(QStringLiteral("PDFKlokDetail/2025/03/1001.pdf")));
    dialogs().answer(ui::mrYes, QStringLiteral("Delete 'TOETS' permanently?"));

    EXPECT_EQ(deleteEntry(QStringLiteral("TOETS")), ui::mrOk);
    ASSERT_EQ(dialogs().problems(), QString());
    EXPECT_EQ(logins, 1);
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_EQ(dialogs().last().text, QStringLiteral("'TOETS' was successfully deleted"));
    EXPECT_EQ(dialogs().last().type, ui::mtInformation);

    // A payroll made again under that name gets a database file of its own.
    ASSERT_TRUE(QDir().mkpath(folder));
    data::copyTemplateSet(payroll.programFolder(), folder);
    EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath(QLatin1String(store::databaseFileName()))));
    // The row is read through the same path as the deleted database, so the new file must answer
    // for itself.
    EXPECT_EQ(tableRows(folder, QStringLiteral("WAGWOORD")).size(), 1);
}

TEST_F(UitwisbTest, NothingIsDeletedWithoutYesOrWithoutTheLogIn)
{
    struct Case {
        const char *what;
        int answer;
        QString password;
        int logins;
    };
    // No ends the matter before any log-in, hence 0. The other two reach the log-in once; with the
    // empty password logIn still presses the default button and then closes the form if it is
    // still open.
    const Case cases[] = {
        {"No to the question", ui::mrNo, kPassword, 0},
        {"wrong password", ui::mrYes, QStringLiteral("geheim7"), 1},
        {"cancelled log-in", ui::mrYes, QString(), 1},
    };
    // Taken once for all cases, as none of them may change the folder.
    const QStringList before = entriesOf(payroll.payrollFolder());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        dialogs().clear();
        // The fixture is shared by the cases; without this reset the third would count 2 log-ins
        // instead of 1.
        logins = 0;
        dialogs().answer(c.answer, QStringLiteral("Delete 'TOETS' permanently?"));
        EXPECT_NE(deleteEntry(QStringLiteral("TOETS"), c.password), ui::mrOk);
        EXPECT_EQ(logins, c.logins);
        EXPECT_EQ(entriesOf(payroll.payrollFolder()), before);
        EXPECT_FALSE(dialogs().texts().contains(QStringLiteral("'TOETS' was successfully deleted")));
        // The queued answer was used up, so the question really was asked, also where no log-in
        // followed.
        EXPECT_EQ(dialogs().pending(), 0);
    }
}

TEST_F(UitwisbTest, AnOtherSubFolderStopsTheDeletionWithItsNameAfterTheFilesBeforeIt)
{
    for (const bool eng : {false, true}) {
        window.eng = eng;
        dialogs().clear();
        const QString sub = QDir(payroll.payrollFolder()).filePath(QStringLiteral("Zwerk"));
        writeFile(QDir(sub).filePath(QStringLiteral("lys.txt")));
        // No question text is given, so the same line serves both languages.
        dialogs().answer(ui::mrYes);
        EXPECT_NE(deleteEntry(QStringLiteral("TOETS")), ui::mrOk);
        // The message names the full path of the sub-folder that stopped the deletion, not the
        // entry that was chosen.
        const QString expected = (eng ? QStringLiteral("An error accurred while attempting to delete '")
                                      : QStringLiteral("Daar was 'n fout met die uitwis van '"))
                                 + sub + QLatin1Char('\'');
        EXPECT_EQ(dialogs().last().text, expected);
        EXPECT_EQ(dialogs().last().type, ui::mtError);
        // The files listed before it are gone; the sub-folder and the folder stay.
        EXPECT_EQ(entriesOf(payroll.payrollFolder()), QStringList{QStringLiteral("Zwerk")});
        EXPECT_EQ(entriesOf(sub), QStringList{QStringLiteral("lys.txt")});
        // The payroll again, for the next language.
        data::copyTemplateSet(payroll.programFolder(), payroll.payrollFolder());
        // The fresh copy brings its own password table, so the password is set again as in the
        // constructor; otherwise the second pass could not count on kPassword at the log-in.
        execIn(payroll.payrollFolder(), QStringLiteral("UPDATE %schema.\"WAGWOORD\" SET \"Wagwoord\" = ?"),
               {data::hashPassword(kPassword)});
    }
}

TEST_F(UitwisbTest, OnlyAFolderDirectlyInTheProgramFolderIsEverRemoved)
{
    QTemporaryDir outside;
    writeFile(QDir(outside.path()).filePath(QStringLiteral("kovaldi.sqlite")));
    // The link lies directly in the program folder but leads to a folder elsewhere that holds a
    // file with a database's name.
    ASSERT_TRUE(QFile::link(outside.path(), inProgram(QStringLiteral("SKAKEL"))));
    writeFile(inProgram(QStringLiteral("LEESMY")));
    for (const QString &name : {QStringLiteral("SKAKEL"), QStringLiteral("LEESMY")}) {
        SCOPED_TRACE(name.toStdString());
        dialogs().clear();
        EXPECT_NE(deleteEntry(name), ui::mrOk);
        // One dialog in all, the error: the refusal comes before the question, which is why no
        // answer is queued.
        ASSERT_EQ(dialogs().shown().size(), 1u);
        EXPECT_EQ(dialogs().last().type, ui::mtError);
        EXPECT_EQ(dialogs().last().text,
                  QStringLiteral("'%1' is nie 'n loonstelsel in die programvouer nie en kan nie uitgewis word nie")
                      .arg(name));
        EXPECT_EQ(logins, 0);
    }
    // Both ends are checked: the link itself is still there, and the folder it leads to has kept
    // its file.
    EXPECT_TRUE(QFileInfo(inProgram(QStringLiteral("SKAKEL"))).isSymLink());
    EXPECT_EQ(entriesOf(outside.path()), QStringList{QStringLiteral("kovaldi.sqlite")});
    EXPECT_TRUE(QFileInfo::exists(inProgram(QStringLiteral("LEESMY"))));
}

TEST_F(UitwisbTest, TheOpgFolderIsEmptiedSubFolderBySubFolderWithoutALogIn)
{
    // Opg may hold sub-folders of any name, unlike a payroll, where Zwerk stops the deletion. A
    // file beside them must go too.
    const QString opg = inProgram(QStringLiteral("Opg"));
    writeFile(QDir(opg).filePath(QStringLiteral("Eerste/a.txt")));
    writeFile(QDir(opg).filePath(QStringLiteral("Tweede/b.txt")));
    writeFile(QDir(opg).filePath(QStringLiteral("c.txt")));
    dialogs().answer(ui::mrYes, QStringLiteral("Delete 'Opg' permanently?"));
    EXPECT_EQ(deleteEntry(QStringLiteral("Opg")), ui::mrOk);
    EXPECT_EQ(dialogs().problems(), QString());
    EXPECT_EQ(logins, 0);
    EXPECT_FALSE(QFileInfo::exists(opg));
    EXPECT_EQ(dialogs().last().text, QStringLiteral("'Opg' was successfully deleted"));
    EXPECT_TRUE(QFileInfo::exists(payroll.payrollFolder()));
}

}  // namespace
}  // namespace kv::test
