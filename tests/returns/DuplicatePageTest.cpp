// The "Duplicate Payroll" page of the history and returns dialog, driven
// through its two buttons: the copy made, the dialog closed and the main
// window told to close the payroll; a question answered No, a name that is
// taken and a copy that fails leave the payroll open and no new folder.

#include "data/Globals.h"
#include "data/PayrollFolders.h"
#include "data/payrolls/PayrollDuplicate.h"
#include "data/Unitdata.h"
#include "platform/store/Database.h"
#include "platform/store/Table.h"
#include "platform/ui/ScriptedDialogs.h"
#include "returns/Joernl.h"
#include "support/TestPayroll.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <functional>

namespace kv::returns::test {

namespace {

const QString kQuestion = QStringLiteral("Make Duplicate Payroll for the IRP5 Reconciliation - are you sure?");

class DuplicatePage : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_programFolder = data::ProgramFolder;
        m_payrollName = data::mainWindow().Stelsel();
        data::ProgramFolder = m_payroll.programFolder();
        data::mainWindow().SetStelsel(QStringLiteral("TOETS"));
        QFile help(QDir(data::ProgramFolder).filePath(QStringLiteral("IRP5.hlp")));
        ASSERT_TRUE(help.open(QIODevice::WriteOnly));
        help.close();
        m_dialog = std::make_unique<TTabbedJoernaalDlg>(m_exitPayRoll);
        m_dialog->show();
        m_payroll.dialogs().clear();
    }

    void TearDown() override
    {
        m_dialog.reset();
        m_payroll.formdata().closeAll();
        data::mainWindow().SetStelsel(m_payrollName);
        data::ProgramFolder = m_programFolder;
        EXPECT_TRUE(dialogs().problems().isEmpty()) << dialogs().problems().toStdString();
    }

    ui::ScriptedDialogs &dialogs() { return m_payroll.dialogs(); }
    QStringList entries() const
    {
        return QDir(m_payroll.programFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    QString folder(const char *name) const { return QDir(m_payroll.programFolder()).filePath(QLatin1String(name)); }

    kv::test::TestPayroll m_payroll;
    QString m_programFolder, m_payrollName;
    bool m_exitPayRoll = true;
    std::unique_ptr<TTabbedJoernaalDlg> m_dialog;
};

// A socket in the payroll folder: an entry that no file copy can read.
void makeSocket(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(size_t(name.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(socket, 0);
    EXPECT_EQ(::bind(socket, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
    ::close(socket);
}

TEST_F(DuplicatePage, TheCopyIsMadeTheDialogClosesAndThePayrollIsToBeClosed)
{
    EXPECT_FALSE(m_exitPayRoll);  // cleared when the dialog is made
    EXPECT_EQ(m_dialog->Button13->text(), QStringLiteral("Create Duplicate Payroll for End of August"));
    EXPECT_EQ(m_dialog->Button14->text(), QStringLiteral("Create Duplicate Payroll for End of February"));
    // A change of the company record not yet posted goes into the copy.
    store::Table &company = *m_payroll.formdata().Tablemagt;
    company.Edit();
    company.FieldByName(QStringLiteral("FirmaNaam")).SetAsString(QStringLiteral("Acme Boerdery"));

    dialogs().answer(ui::mrYes, kQuestion);
    m_dialog->Button14->click();

    const QString made = folder("TOETS_IRP5FEB");
    EXPECT_EQ(dialogs().texts(),
              (QStringList{kQuestion, QStringLiteral("Close this payroll and open ") + QDir::toNativeSeparators(made)
                                          + QStringLiteral(" just created to run the IRP5 reconciliation!")}));
    EXPECT_EQ(dialogs().shown().front().type, ui::mtInformation);
    EXPECT_TRUE(m_exitPayRoll);
    EXPECT_FALSE(m_dialog->isVisible());
    EXPECT_TRUE(data::isPayrollFolder(made));
    EXPECT_EQ(store::Database::openFolder(made)->scalar(QStringLiteral("SELECT FirmaNaam FROM FIRMA")).toString(),
              QStringLiteral("Acme Boerdery"));
}

TEST_F(DuplicatePage, NoATakenNameOrAFailedCopyLeaveThePayrollOpenAndNoNewFolder)
{
    const QString failed = QStringLiteral("Incorrect source path or destination path\n\nCannot copy ")
                           + QDir::toNativeSeparators(folder("TOETS/zz.sock"));
    struct Case {
        const char *name;
        std::function<void()> arrange;
        int answer;
        QString message;  // the start of the one message after the question; "" for none
    } const cases[] = {
        {"no", [] {}, ui::mrNo, QString()},
        {"failed", [this] { makeSocket(folder("TOETS/zz.sock")); }, ui::mrYes, failed},
        {"taken", [this] { QDir(m_payroll.programFolder()).mkdir(QStringLiteral("toets_irp5aug")); }, ui::mrYes,
         QStringLiteral("The name of the new payroll already exists: ") + folder("toets_irp5aug")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        const QStringList before = entries();
        dialogs().clear();
        dialogs().answer(c.answer, kQuestion);
        m_dialog->Button13->click();

        ASSERT_EQ(dialogs().shown().size(), c.message.isEmpty() ? 1u : 2u);
        if (!c.message.isEmpty()) {
            EXPECT_TRUE(dialogs().last().text.startsWith(c.message)) << dialogs().last().text.toStdString();
            EXPECT_EQ(dialogs().last().type, ui::mtError);
        }
        EXPECT_EQ(entries(), before);  // no copy, not half of one
        EXPECT_FALSE(m_exitPayRoll);
        EXPECT_TRUE(m_dialog->isVisible());
        EXPECT_TRUE(m_payroll.formdata().Tablemagt->Active());
    }
}

// A second copy of the same return names what lies under its name and
// says how to go on: open the copy or remove it from the main menu when it
// is the copy made here; only with care when it is a payroll of its own.
TEST_F(DuplicatePage, ASecondCopySaysWhichCopyExistsAndHowToOpenOrRemoveIt)
{
    const QString path = folder("TOETS_IRP5AUG");
    const QString open = QStringLiteral("To work in it, close this payroll (\"Back to MAIN MENU\") and open "
                                        "TOETS_IRP5AUG with \"Select a payroll to work in\". ");
    const QString nothing = QStringLiteral("\n\nNothing was copied; this payroll stays open.");
    const struct Case {
        const char *name;
        std::function<void()> arrange;
        std::function<QString()> advice;
    } cases[] = {
        {"the copy made here",
         [&] {
             data::duplicatePayroll(m_payroll.programFolder(), QStringLiteral("TOETS"), data::kAugustDuplicateSuffix);
         },
         [&] {
             const QString made =
                 store::Database::openFolder(path)->scalar(QStringLiteral("SELECT Made FROM ReturnCopy")).toString();
             return QStringLiteral("TOETS_IRP5AUG is the copy of TOETS made on %1 for the August return. ")
                        .arg(QDateTime::fromString(made, Qt::ISODate).toString(QStringLiteral("yyyy-MM-dd HH:mm")))
                    + open
                    + QStringLiteral("To make the copy afresh, remove TOETS_IRP5AUG first with \"Delete a payroll\" "
                                     "on the main menu.")
                    + nothing;
         }},
        // The February copy renamed by hand: its mark names another payroll.
        {"a payroll of its own",
         [&] {
             data::duplicatePayroll(m_payroll.programFolder(), QStringLiteral("TOETS"), data::kFebruaryDuplicateSuffix);
             ASSERT_TRUE(QDir().rename(folder("TOETS_IRP5FEB"), path));
         },
         [&] {
             return QStringLiteral("TOETS_IRP5AUG is a payroll without the mark of a copy made on this page (a payroll "
                                   "of its own, or a copy made by an earlier version). ")
                    + open
                    + QStringLiteral("Remove it with \"Delete a payroll\" on the main menu only if it is no longer "
                                     "needed.")
                    + nothing;
         }},
        {"no payroll", [&] { QFile(path).open(QIODevice::WriteOnly); },
         [&] {
             return QStringLiteral("TOETS_IRP5AUG is no payroll: move or rename it, then make the copy again.")
                    + nothing;
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(path).removeRecursively();
        QFile::remove(path);
        c.arrange();
        const QStringList before = entries();
        dialogs().clear();
        dialogs().answer(ui::mrYes, kQuestion);
        m_dialog->Button13->click();

        ASSERT_EQ(dialogs().shown().size(), 2u);
        EXPECT_EQ(dialogs().last().type, ui::mtError);
        EXPECT_EQ(dialogs().last().text, QStringLiteral("The name of the new payroll already exists: ")
                                             + QDir::toNativeSeparators(path) + QStringLiteral("\n\n") + c.advice());
        EXPECT_EQ(entries(), before);
        EXPECT_FALSE(m_exitPayRoll);
    }
}

}  // namespace

}  // namespace kv::returns::test

namespace kv::returns::test {

// The help text of the returns pages is the program folder's own copy, or
// else the one that comes beside the program; without either the dialog
// says so and opens with an empty help text.
TEST_F(DuplicatePage, TheHelpTextComesFromBesideTheProgramWhenTheProgramFolderHasNone)
{
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("IRP5.hlp"));
    QFile::remove(QDir(data::ProgramFolder).filePath(QStringLiteral("IRP5.hlp")));
    m_dialog.reset();
    {
        QFile help(beside);
        ASSERT_TRUE(help.open(QIODevice::WriteOnly));
        help.write("The steps of a return\r\n");
    }
    {
        TTabbedJoernaalDlg dialog(m_exitPayRoll);
        EXPECT_EQ(dialog.RichEdit1->toPlainText(), QStringLiteral("The steps of a return"));
        EXPECT_TRUE(dialogs().texts().isEmpty());
    }
    QFile::remove(beside);
    {
        TTabbedJoernaalDlg dialog(m_exitPayRoll);
        EXPECT_TRUE(dialog.RichEdit1->toPlainText().isEmpty());
        EXPECT_EQ(dialogs().texts(), QStringList{QStringLiteral("Hulpl\u00eaer kan nie gevind word nie!")});
    }
    dialogs().clear();
}

}  // namespace kv::returns::test
