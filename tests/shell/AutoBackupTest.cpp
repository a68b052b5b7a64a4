// The automatic backup written when a payroll is opened: the counter in
// "Autobackup.ini", the archive's name and what the archive holds.

#include "OpenFixture.h"

#include "platform/ini/IniFile.h"
#include "platform/zip/Zip.h"

#include <QTemporaryDir>

using namespace kv;

namespace {

// Each test runs the backup by calling BitBtn1Click of a TOpenBoxdir, then checks the messages,
// the archive in the program folder and the counter TELLER. STELSEL in the same settings file
// names the payroll to back up.
class AutoBackupTest : public test::OpenFixture {
protected:
    // Opens the file anew at each call, so a test sees what the dialog has just written.
    ini::IniFile settings() const { return ini::IniFile(programFile("Autobackup.ini")); }
    // The -1 means that no counter is stored; the counters written here lie from 1 to 99.
    int teller() const { return settings().ReadInteger("AUTOBACKUP", "TELLER", -1); }
};

TEST_F(AutoBackupTest, CounterGivesTheNextArchiveNumber)
{
    // The next number is the counter plus one, within 1 to 99. So 9 gives TOETS_autobk_10.zip, 99
    // starts again at 1, and so does a counter outside the range. No counter gives 10. The last
    // two values would overflow a 32-bit int, one when increased and the other already when read.
    struct Case {
        const char *teller;  // nullptr: no counter yet
        int number;
    } cases[] = {{nullptr, 10}, {"9", 10},   {"1", 2},          {"98", 99},         {"99", 1},
                 {"100", 1},    {"0", 1},    {"-3", 1},         {"2147483647", 1},  {"99999999999", 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.teller ? c.teller : "none");
        // Removes the counter of the pass before, which the case without one would otherwise find.
        QFile::remove(programFile("Autobackup.ini"));
        settings().WriteString("AUTOBACKUP", "STELSEL", "TOETS");
        if (c.teller)
            settings().WriteString("AUTOBACKUP", "TELLER", c.teller);
        shell::TOpenBoxdir dialog;
        payroll.dialogs().clear();

        dialog.BitBtn1Click();

        EXPECT_EQ(payroll.dialogs().texts(), QStringList{"Auto backup complete"});
        EXPECT_TRUE(QFile::exists(programFile(QString("TOETS_autobk_%1.zip").arg(c.number))));
        EXPECT_EQ(teller(), c.number);
    }
}

TEST_F(AutoBackupTest, FailureIsReportedAndTheCounterStillAdvances)
{
    // A new installation: the default payroll "TEST" does not exist here.
    shell::TOpenBoxdir dialog;
    dialog.BitBtn1Click();

    const QStringList texts = payroll.dialogs().texts();
    // The error comes first, and the closing message is still shown after it.
    ASSERT_EQ(texts.size(), 2);
    EXPECT_TRUE(texts[0].startsWith("Exception: ")) << texts[0].toStdString();
    EXPECT_EQ(texts[1], "Auto backup complete");
    // With no counter stored the number is 10, and it is used up although no archive came of it.
    EXPECT_EQ(teller(), 10);
    EXPECT_FALSE(QFile::exists(programFile("TEST_autobk_10.zip")));
}

TEST_F(AutoBackupTest, ArchiveHoldsDatabaseSnapshotsUnderTheirPathsFromTheProgramFolder)
{
    const QString folder = payroll.payrollFolder();
    setCompanies(folder, {"Voor die rugsteun"});
    QDir().mkpath(folder + "/Verslae");
    // One plain file that belongs in the archive and one journal that must be left out.
    writeFile(folder + "/Verslae/lys.txt", "lys");
    writeFile(folder + "/Verslae/ou.db-journal", "joernaal");
    settings().WriteString("AUTOBACKUP", "STELSEL", "TOETS");
    shell::TOpenBoxdir dialog;
    dialog.BitBtn1Click();

    // The settings held no counter, so the first archive has number 10.
    zip::ZipArchive archive(programFile("TOETS_autobk_10.zip"));
    QStringList names;
    for (const zip::ZipEntry &entry : archive.entries())
        names << entry.name;
    EXPECT_TRUE(names.contains("TOETS/kovaldi.sqlite")) << names.join(' ').toStdString();
    EXPECT_TRUE(names.contains("kovaldi.sqlite"));
    EXPECT_TRUE(names.contains("TOETS/Verslae/lys.txt"));
    EXPECT_TRUE(names.filter("-journal").isEmpty());
    // Nothing of where this program folder lies on this machine.
    EXPECT_TRUE(names.filter(program().mid(1)).isEmpty()) << names.join(' ').toStdString();

    // Unpacks into a folder of its own, so that the checks open the copies and not the live
    // databases.
    QTemporaryDir out;
    archive.setBaseFolder(out.path());
    archive.extractAll();
    const QString copy = out.filePath("TOETS");
    EXPECT_TRUE(data::isPayrollFolder(copy));
    EXPECT_EQ(store::Session::instance().database(copy)->scalar("PRAGMA integrity_check").toString(), "ok");
    EXPECT_EQ(companies(copy), QStringList{"Voor die rugsteun"});
    // EMP_Detail belongs to the program folder's database, which lands at the top of the unpacked
    // folder.
    EXPECT_TRUE(tableExists(out.path(), "EMP_Detail"));
}

TEST_F(AutoBackupTest, DamagedDatabaseIsNotBackedUpAndIsNamed)
{
    struct Case {
        const char *what;
        QString folder;  // whose database is damaged
        QString table;   // the table whose page is overwritten
    } cases[] = {
        {"the payroll's", payroll.payrollFolder(), "Trsaksie"},
        {"the program folder's", program(), "EMP_Detail"},
    };
    settings().WriteString("AUTOBACKUP", "STELSEL", "TOETS");
    // The archive that the damaged copy would replace.
    writeFile(programFile("TOETS_autobk_10.zip"), "ou argief");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString database = QDir(c.folder).filePath("kovaldi.sqlite");
        // Kept to undo the damage at the end of the pass, so that each case has one damaged
        // database.
        const QByteArray sound = readFile(database);
        damageDatabase(c.folder, c.table);
        shell::TOpenBoxdir dialog;
        payroll.dialogs().clear();

        dialog.BitBtn1Click();

        // A single message: unlike a payroll that does not exist, damage stops the run before
        // "Auto backup complete".
        ASSERT_EQ(payroll.dialogs().shown().size(), 1u) << payroll.dialogs().texts().join('\n').toStdString();
        EXPECT_EQ(payroll.dialogs().last().type, ui::mtError);
        const QString text = payroll.dialogs().last().text;
        EXPECT_TRUE(text.contains(QDir::toNativeSeparators(database) + " is damaged")) << text.toStdString();
        EXPECT_EQ(readFile(programFile("TOETS_autobk_10.zip")), "ou argief");
        EXPECT_EQ(teller(), -1);  // no archive was written, so no number was used

        // The connections must be closed before the file is replaced under them; otherwise the
        // next pass could work with old pages.
        store::Session::instance().closeAll();
        writeFile(database, sound);
    }
}

}  // namespace
