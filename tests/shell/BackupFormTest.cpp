// The backup and restore wizard: generations of the backups, restoring any
// of them (the automatic ones too) with or without the payroll's shared
// rows, refused archives, and the mail of the backups to support.

#include "OpenFixture.h"

#include "data/open/AutoBackup.h"
#include "data/open/PayrollArchive.h"
#include "payslips/MailSender.h"
#include "platform/ini/IniFile.h"
#include "platform/secrets/SecretStore.h"
#include "shell/BackupForm.h"
#include "support/SmtpTestServer.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTemporaryDir>

using namespace kv;

namespace {

using shell::TBackupForm;

// The tests drive TBackupForm through its buttons, mostly by clicking VoortButton from page to
// page. Replies to questions are set before the click that asks them, and the results are read
// from the archives, the companies and the rows of EMP_Detail. The helpers hold the usual ways
// through the wizard, one for backing up and one for restoring.
class BackupFormTest : public test::OpenFixture {
protected:
    // Ticks the row whose first column is exactly `name`. A failed ASSERT leaves just this helper,
    // not the calling test, which then goes on with nothing ticked.
    static void tick(QTreeWidget *list, const QString &name)
    {
        const QList<QTreeWidgetItem *> rows = list->findItems(name, Qt::MatchExactly, 0);
        ASSERT_EQ(rows.size(), 1) << name.toStdString();
        rows.first()->setCheckState(0, Qt::Checked);
    }

    // Through the wizard: a backup of TOETS on the installation folder.
    void backUp(bool mail = false)
    {
        // A new form for each run, so the wizard starts at its first page.
        TBackupForm form;
        form.VoortButton->click();
        form.VoortButton->click();  // backup is chosen
        tick(form.StelselList, "TOETS");
        form.VoortButton->click();
        form.VoortButton->click();  // the installation folder
        ASSERT_EQ(form.page(), TBackupForm::BackupPage);
        // Drops earlier messages, so the comparison below sees those of this run alone.
        payroll.dialogs().clear();
        // The reply is tied to a part of the question's text, not to the whole of it.
        payroll.dialogs().answer(mail ? ui::mrYes : ui::mrNo, "Kovaldi Support?");
        form.VoortButton->click();
        EXPECT_EQ(payroll.dialogs().texts(),
                  (QStringList{"Backup complete", "Do you want to forward the backup to Kovaldi Support?"}));
        // The newest backup has the plain name; older ones carry a number, as in TOETS_1.ZIP.
        EXPECT_EQ(form.writtenArchives(), QStringList{programFile("TOETS.ZIP")});
    }

    // Through the wizard: restores `archive` of the installation folder;
    // `sharedRows` answers the question about the shared rows. `failure`:
    // the start of the one error the restore is to report.
    void restore(const QString &archive, int sharedRows = ui::mrNo, const QString &failure = QString())
    {
        TBackupForm form;
        form.VoortButton->click();
        // Ticking this turns the wizard to restoring, so the pages that follow differ from those
        // of a backup.
        form.HerwinCheck->setChecked(true);
        EXPECT_TRUE(form.Label13->isVisibleTo(&form));
        form.VoortButton->click();
        ASSERT_EQ(form.page(), TBackupForm::WaarPage);
        form.VoortButton->click();
        ASSERT_EQ(form.page(), TBackupForm::BackupsPage);
        tick(form.BackupList, archive);
        form.VoortButton->click();
        // The button's caption shows that the next click starts the restore itself.
        ASSERT_EQ(form.VoortButton->text(), "Finish");
        payroll.dialogs().clear();
        payroll.dialogs().answer(sharedRows, "declaration and reconciliation");
        form.VoortButton->click();
        const QStringList texts = payroll.dialogs().texts();
        // Two texts are the question about the shared rows and the closing message. A failure puts
        // its exception between them, which makes three.
        ASSERT_EQ(texts.size(), failure.isEmpty() ? 2 : 3) << texts.join('\n').toStdString();
        if (!failure.isEmpty()) {
            // Only the start of the exception is given by the caller; the rest is taken from the
            // message itself and must come back in the summary.
            EXPECT_TRUE(texts[1].startsWith("Exception: " + failure)) << texts[1].toStdString();
            // A restore that failed is not reported as done.
            const QString reason = texts[1].mid(QStringLiteral("Exception: ").size());
            EXPECT_TRUE(texts.last().startsWith("The restore is not complete.\nRestored: none\nNot restored:\n"))
                << texts.last().toStdString();
            EXPECT_TRUE(texts.last().endsWith(": " + reason)) << texts.last().toStdString();
            EXPECT_EQ(payroll.dialogs().shown().back().type, ui::mtWarning);
            // A failed restore ends here, as its last message is the summary and not "Restore
            // completed".
            return;
        }
        EXPECT_EQ(texts.last(), "Restore completed");
    }

    // The declaration rows of the program folder: "payroll code amount".
    QStringList declarations()
    {
        // The program folder's database is reached through a connection and a schema name, so the
        // query has to name the schema.
        const store::Session::Location location = store::Session::instance().resolve(program());
        store::StatementLease st = location.db->prepare(
            QStringLiteral("SELECT Payroll, Code, Amount FROM %1.EMP_Detail ORDER BY Payroll, Code")
                .arg(store::quoteIdent(location.schema)));
        QStringList rows;
        while (st.step())
            rows << QStringLiteral("%1 %2 %3").arg(st.columnText(0), st.columnText(1), st.columnText(2));
        // Ends the read, so that the statement does not hold the database while the wizard works
        // on it.
        st.reset();
        return rows;
    }

    void declare(const QString &payrollName, const QString &code, double amount)
    {
        // exec() fills in %1 with the schema itself, so the first argument puts "%1" back in its
        // place. One arg() call replaces all four at once and leaves that text alone. Inc becomes
        // the highest number plus one, or 1 in an empty table.
        exec(program(), QStringLiteral("INSERT INTO %1.EMP_Detail (Inc, Payroll, Code, Amount) VALUES "
                                       "((SELECT coalesce(max(Inc), 0) + 1 FROM %1.EMP_Detail), '%2', '%3', %4)")
                            .arg("%1", payrollName, code, QString::number(amount)));
    }

    // Problems are counted apart from error messages: the tests of refused archives expect none
    // here although an error was shown.
    void expectNoProblems() { EXPECT_TRUE(payroll.dialogs().problems().isEmpty()) << payroll.dialogs().problems().toStdString(); }
};

TEST_F(BackupFormTest, ANewBackupShiftsTheGenerationsUpToTheFirstGap)
{
    // With 0, 1 and 3 present, 1 moves to 2 and 0 to 1. The gap at 2 takes up the shift, so 3
    // stays and no backup is lost. With 0 to 8 present there is no gap: the old 8 is dropped and
    // nine files become eight. Without a 0 nothing has to move.
    struct Case {
        const char *what;
        QList<int> before;  // generations present, 0 the newest backup
        // generation -> the generation whose bytes it holds afterwards
        QList<std::pair<int, int>> after;
        int files;  // afterwards
    } cases[] = {
        {"a gap at _2", {0, 1, 3}, {{1, 0}, {2, 1}, {3, 3}}, 3},
        {"the whole chain to _8",
         {0, 1, 2, 3, 4, 5, 6, 7, 8},
         {{1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 4}, {6, 5}, {7, 6}, {8, 7}},
         8},
        {"_1 to _7 without _8", {0, 1, 2, 3, 4, 5, 6, 7}, {{1, 0}, {2, 1}, {7, 6}, {8, 7}}, 8},
        {"_1 without the newest", {1}, {{1, 1}}, 1},
        {"no backup at all", {}, {}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir folder;
        // Each file holds its own number as content, so its bytes tell afterwards where it came
        // from.
        for (int g : c.before)
            writeFile(data::backupArchivePath(folder.path(), "ABC", g), QByteArray::number(g));

        data::shiftBackupGenerations(folder.path(), "ABC");

        // The place of the newest backup must be free in every case, ready for the archive to be
        // written.
        EXPECT_FALSE(QFile::exists(data::backupArchivePath(folder.path(), "ABC", 0)));
        for (const auto &[generation, from] : c.after)
            EXPECT_EQ(readFile(data::backupArchivePath(folder.path(), "ABC", generation)), QByteArray::number(from))
                << "generation " << generation;
        // The count finds files that the list of generations does not mention, such as a leftover
        // copy.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), c.files);
    }
}

TEST_F(BackupFormTest, ThreeBackupsThenTheOldestIsRestored)
{
    const QString folder = payroll.payrollFolder();
    // Each pass pushes the earlier backups on by one: at the end TOETS.ZIP holds "Drie",
    // TOETS_1.ZIP "Twee" and TOETS_2.ZIP "Een".
    for (const char *name : {"Een", "Twee", "Drie"}) {
        setCompanies(folder, {name});
        backUp();
    }
    expectNoProblems();
    EXPECT_TRUE(QFile::exists(programFile("TOETS_2.ZIP")));
    EXPECT_FALSE(QFile::exists(programFile("TOETS_3.ZIP")));
    // The file names the newest archive alone, its full path straight after the letters ZIP.
    EXPECT_EQ(readFile(programFile("SendData.inf")).trimmed(), ("ZIP" + programFile("TOETS.ZIP")).toUtf8());
    // A fourth state that is in no backup, so a restore that did nothing could not pass.
    setCompanies(folder, {"Vier"});

    restore("TOETS_2.ZIP");

    expectNoProblems();
    EXPECT_EQ(companies(folder), QStringList{"Een"});
}

TEST_F(BackupFormTest, AnAutomaticBackupIsListedAndRestored)
{
    const QString folder = payroll.payrollFolder();
    setCompanies(folder, {"By die oopmaak"});
    // Written directly with number 12, so the test needs neither the opening dialog nor its
    // counter.
    data::writePayrollArchive(data::autoBackupArchivePath(program(), "TOETS", 12), folder, program());
    setCompanies(folder, {"Later"});

    restore("TOETS_autobk_12.zip");

    expectNoProblems();
    EXPECT_EQ(companies(folder), QStringList{"By die oopmaak"});
}

TEST_F(BackupFormTest, OnlyThisPayrollsSharedRowsComeBackAndOnlyWhenAsked)
{
    const QString folder = payroll.payrollFolder();
    // A second payroll shares the table, to show that its rows are left as they are.
    addPayroll("ANDER");
    declare("TOETS", "3601", 100);
    declare("ANDER", "3601", 7);
    data::writePayrollArchive(programFile("TOETS.ZIP"), folder, program());
    // After the backup: this payroll's amounts change and another payroll
    // declares more.
    exec(program(), "UPDATE %1.EMP_Detail SET Amount = 250 WHERE Payroll = 'TOETS'");
    // The new code 3605 is in neither payroll's part of the archive, so the restore shows what
    // happens to rows added after the backup.
    declare("TOETS", "3605", 40);
    declare("ANDER", "3605", 8);
    const QStringList changed{"ANDER 3601 7.0", "ANDER 3605 8.0", "TOETS 3601 250.0", "TOETS 3605 40.0"};
    // Checks the starting point, as both restores below are compared with it.
    ASSERT_EQ(declarations(), changed);

    // The answer No brings back the payroll's own data and leaves the shared table as it stands.
    restore("TOETS.ZIP", ui::mrNo);
    expectNoProblems();
    EXPECT_EQ(declarations(), changed);

    // The same archive again, now with Yes. TOETS goes from 250 back to 100 and loses its later
    // 3605, while ANDER keeps its 3605 of 8 although the archive does not know it.
    restore("TOETS.ZIP", ui::mrYes);
    expectNoProblems();
    EXPECT_EQ(declarations(), (QStringList{"ANDER 3601 7.0", "ANDER 3605 8.0", "TOETS 3601 100.0"}));
    const store::Session::Location location = store::Session::instance().resolve(program());
    // Three rows and three different values of Inc: a row brought back must not take a number that
    // another payroll's row holds by now.
    EXPECT_EQ(location.db->scalar(QStringLiteral("SELECT count(DISTINCT Inc) FROM %1.EMP_Detail")
                                      .arg(store::quoteIdent(location.schema)))
                  .toInt(),
              3);
}

TEST_F(BackupFormTest, ARefusedArchiveIsReportedAndChangesNothing)
{
    const QString folder = payroll.payrollFolder();
    const QString other = addPayroll("ANDER");
    // The two payrolls hold different companies, so a restore from the wrong archive would show in
    // TOETS.
    setCompanies(other, {"Ander"});
    setCompanies(folder, {"Toets"});
    declare("TOETS", "3601", 100);
    // The archives are written inside the loop because both cases use the same file name.
    struct Case {
        const char *what;
        std::function<void()> write;
        QString failure;
    } cases[] = {
        {"another payroll's archive under this payroll's name",
         [&] { data::writePayrollArchive(programFile("TOETS.ZIP"), other, program()); }, "The archive"},
        {"an entry leaving the folder",
         [&] {
             // The first two names are those a real archive has, so it is the third, which climbs
             // out of the folder, that causes the refusal.
             writeRawZip(programFile("TOETS.ZIP"), {{"kovaldi.sqlite", "x"}, {"TOETS/kovaldi.sqlite", "x"},
                                                    {"../buite.txt", "x"}});
         },
         "Cannot extract the archive"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.write();
        payroll.dialogs().clear();

        // The shared rows are asked for as well, so the check of the declarations shows that a
        // refusal holds them back too.
        restore("TOETS.ZIP", ui::mrYes, c.failure);

        expectNoProblems();
        EXPECT_EQ(companies(folder), QStringList{"Toets"});
        EXPECT_EQ(declarations(), (QStringList{"TOETS 3601 100.0"}));
        // Looks beside the program folder, where the third entry would have landed.
        EXPECT_FALSE(QFile::exists(QDir(program()).filePath("../buite.txt")));
    }
}

TEST_F(BackupFormTest, ABackupRunSaysWhichPayrollsWereBackedUpAndWhichFailed)
{
    const QString other = addPayroll("ANDER");
    // Damages one payroll, so that a run can fail in part or as a whole.
    damageDatabase(other, QString());
    const QString damaged = "The database " + QDir(other).filePath("kovaldi.sqlite") + " is damaged: ";
    // ANDER alone fails and leaves nothing to mail. With TOETS ticked too, the run goes on after
    // the failure and one archive is there to be forwarded. The order matters: the first case
    // expects no TOETS.ZIP, and the second writes one that stays.
    const struct {
        QStringList ticked;
        QString backedUp;
        bool mailAsked;
    } cases[] = {
        {{"ANDER"}, "none", false},
        {{"ANDER", "TOETS"}, "TOETS", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.ticked.join(' ').toStdString());
        TBackupForm form;
        form.VoortButton->click();
        form.VoortButton->click();
        for (const QString &name : c.ticked)
            tick(form.StelselList, name);
        form.VoortButton->click();
        form.VoortButton->click();
        payroll.dialogs().clear();
        // Set in both cases; the number of messages below shows whether the question was asked.
        payroll.dialogs().answer(ui::mrNo, "Kovaldi Support?");

        form.VoortButton->click();

        const QStringList texts = payroll.dialogs().texts();
        // The exception and the summary make two, the question about mailing the third.
        ASSERT_EQ(texts.size(), c.mailAsked ? 3 : 2) << texts.join('\n').toStdString();
        ASSERT_TRUE(texts[0].startsWith("Exception: " + damaged)) << texts[0].toStdString();
        // The summary repeats the reason from the exception word for word, behind the payroll's
        // name.
        EXPECT_EQ(texts[1], "The backup is not complete.\nBacked up: " + c.backedUp + "\nNot backed up:\nANDER: "
                                + texts[0].mid(QStringLiteral("Exception: ").size()));
        EXPECT_EQ(payroll.dialogs().shown()[1].type, ui::mtWarning);
        // The run counts as carried out even when payrolls failed; the messages tell the user
        // which.
        EXPECT_EQ(form.ModalResult(), ui::mrOk);
        EXPECT_EQ(QFile::exists(programFile("TOETS.ZIP")), c.mailAsked);
        EXPECT_FALSE(QFile::exists(programFile("ANDER.ZIP")));
    }
}

TEST_F(BackupFormTest, MissingChoicesKeepTheWizardOnItsPage)
{
    TBackupForm form;
    // There is no page before the first one.
    EXPECT_FALSE(form.TerugButton->isEnabled());
    form.VoortButton->click();
    form.VoortButton->click();
    ASSERT_EQ(form.page(), TBackupForm::StelselPage);
    // Nothing is ticked yet, so the click brings a message and the page stays.
    form.VoortButton->click();
    EXPECT_EQ(payroll.dialogs().texts(), QStringList{"First select a payroll before proceeding"});
    EXPECT_EQ(form.page(), TBackupForm::StelselPage);
    tick(form.StelselList, "TOETS");
    form.VoortButton->click();
    // Choosing another drive enables the list, but no drive is picked in it, so going on is
    // refused.
    form.HDD2check->setChecked(true);
    EXPECT_TRUE(form.DiskList->isEnabled());
    payroll.dialogs().clear();
    form.VoortButton->click();
    EXPECT_EQ(payroll.dialogs().texts(), QStringList{"First select the drive where the backup is to be made"});
    EXPECT_EQ(form.page(), TBackupForm::WaarPage);
    // Going back stays possible after a refusal and leads to the page with the payrolls.
    form.TerugButton->click();
    EXPECT_EQ(form.page(), TBackupForm::StelselPage);
    EXPECT_EQ(form.VoortButton->text(), "Continue");
    expectNoProblems();
}

// Adds a mail server on the test's side and a secret folder of its own, so that the stored mail
// password goes into a temporary directory.
class BackupMailTest : public BackupFormTest {
protected:
    // The member m_secrets already exists when the constructor's body runs, so its path can be
    // used here.
    BackupMailTest() { secrets::setSecretFolder(QDir(m_secrets.path()).filePath("store")); }
    // The body runs before m_secrets is destroyed, so the setting is changed while the directory
    // still exists.
    ~BackupMailTest() override { secrets::setSecretFolder(QString()); }

    void setUpMail(const test::SmtpTestServer &server, const QString &user)
    {
        // Opens the file for each value. The values spread over three files, but all stand in the
        // section "Email".
        const auto write = [this](const char *file, const char *key, const QString &value) {
            ini::IniFile(programFile(file)).WriteString("Email", key, value);
        };
        write("Method.ini", "Method", "1");
        write("CoustomEmail.ini", "Server", server.host());
        write("CoustomEmail.ini", "Port", QString::number(server.port()));
        write("CoustomEmail.ini", "Method", "2");
        write("CoustomEmail.ini", "CAFile", server.caFile());
        write("CoustomEmail.ini", "Username", user);
        write("Emails.ini", "Kovaldi", "support@test.local");
        // The password does not go through `write` like the other values but through the mail
        // code's own function, which is where sending looks for it.
        payslips::writeMailPassword(program(), "CoustomEmail.ini", test::SmtpTestServer::kPassword);
    }

    // Backs up TOETS, answers Yes to forwarding it and sends.
    QString sendThroughWizard()
    {
        TBackupForm form;
        form.VoortButton->click();
        form.VoortButton->click();
        tick(form.StelselList, "TOETS");
        form.VoortButton->click();
        form.VoortButton->click();
        // Yes makes the wizard go on to its mail page instead of ending after the backup.
        payroll.dialogs().answer(ui::mrYes, "Kovaldi Support?");
        form.VoortButton->click();
        EXPECT_EQ(form.page(), TBackupForm::StuurEpos);
        form.Edit1->setText("Anna");
        // Drops the messages of the backup, so that the one about the missing description stands
        // alone.
        payroll.dialogs().clear();
        form.VoortButton->click();  // no description: stays
        EXPECT_EQ(payroll.dialogs().texts(), QStringList{"Provide brief description of error or problem"});
        EXPECT_EQ(form.page(), TBackupForm::StuurEpos);
        form.Memo1->setPlainText("Totals differ");
        form.VoortButton->click();
        // The last page is reached whether or not the mail went out; its label tells which, and
        // that is what the callers compare.
        EXPECT_EQ(form.page(), TBackupForm::EposBoodskap);
        return form.SentLabel->text();
    }

    QTemporaryDir m_secrets;
};

TEST_F(BackupMailTest, TheMailCarriesTheBackupJustWrittenAndSaysWhatHappened)
{
    test::SmtpTestServer server;
    setUpMail(server, test::SmtpTestServer::kUser);
    // An archive left from before this run is not sent.
    writeFile(programFile("OUD.ZIP"), "oud");

    EXPECT_EQ(sendThroughWizard(), "THE EMAIL WAS SENT");

    const auto received = server.messages();
    // Two messages reach the server. The first is the one to support, and the checks below look at
    // that one.
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].rcptTos, QStringList{"support@test.local"});
    ASSERT_EQ(received[0].attachments.size(), 1u);
    EXPECT_EQ(received[0].attachments[0].fileName, "TOETS.ZIP");
    // Comparing the bytes shows that the archive arrived whole, not just under the right name.
    EXPECT_EQ(received[0].attachments[0].bytes, readFile(programFile("TOETS.ZIP")));
    // The name from Edit1 and the description from Memo1, joined by " : ".
    EXPECT_EQ(received[0].body.trimmed(), "Anna : Totals differ");
}

TEST_F(BackupMailTest, AMailThatFailsIsNotReportedAsSent)
{
    test::SmtpTestServer server;
    // The server turns this user down, so the backup succeeds and just the sending fails.
    setUpMail(server, test::SmtpTestServer::kRefusedUser);

    EXPECT_EQ(sendThroughWizard(), "THE EMAIL WAS NOT SENT");
    // The server's own list confirms the label: nothing was delivered before the refusal.
    EXPECT_TRUE(server.messages().empty());
}

}  // namespace
