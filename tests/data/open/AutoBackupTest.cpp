// The automatic backup written when a payroll is opened: the counter in
// "Autobackup.ini", the archive's name and what the archive holds.

#include "OpenFixture.h"

#include "platform/ini/IniFile.h"
#include "platform/zip/Zip.h"

#include <QTemporaryDir>

using namespace kv;

namespace {

class AutoBackupTest : public test::OpenFixture {
protected:
    ini::IniFile settings() const { return ini::IniFile(programFile("Autobackup.ini")); }
    int teller() const { return settings().ReadInteger("AUTOBACKUP", "TELLER", -1); }
};

TEST_F(AutoBackupTest, CounterGivesTheNextArchiveNumber)
{
    struct Case {
        const char *teller;  // nullptr: no counter yet
        int number;
    } cases[] = {{nullptr, 10}, {"99", 1}, {"100", 101}, {"1", 2}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.teller ? c.teller : "none");
        QFile::remove(programFile("Autobackup.ini"));
        settings().WriteString("AUTOBACKUP", "STELSEL", "TOETS");
        if (c.teller)
            settings().WriteString("AUTOBACKUP", "TELLER", c.teller);
        data::TOpenBoxdir dialog;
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
    data::TOpenBoxdir dialog;
    dialog.BitBtn1Click();

    const QStringList texts = payroll.dialogs().texts();
    ASSERT_EQ(texts.size(), 2);
    EXPECT_TRUE(texts[0].startsWith("Exception: ")) << texts[0].toStdString();
    EXPECT_EQ(texts[1], "Auto backup complete");
    EXPECT_EQ(teller(), 10);
    EXPECT_FALSE(QFile::exists(programFile("TEST_autobk_10.zip")));
}

TEST_F(AutoBackupTest, ArchiveHoldsDatabaseSnapshotsUnderTheirPathsFromTheRoot)
{
    const QString folder = payroll.payrollFolder();
    setCompanies(folder, {"Voor die rugsteun"});
    QDir().mkpath(folder + "/Verslae");
    writeFile(folder + "/Verslae/lys.txt", "lys");
    writeFile(folder + "/Verslae/ou.db-journal", "joernaal");
    settings().WriteString("AUTOBACKUP", "STELSEL", "TOETS");
    data::TOpenBoxdir dialog;
    dialog.BitBtn1Click();

    zip::ZipArchive archive(programFile("TOETS_autobk_10.zip"));
    QStringList names;
    for (const zip::ZipEntry &entry : archive.entries())
        names << entry.name;
    const QString payrollEntry = folder.mid(1) + "/kovaldi.sqlite";  // the path without its leading '/'
    const QString programEntry = program().mid(1) + "/kovaldi.sqlite";
    EXPECT_TRUE(names.contains(payrollEntry)) << names.join(' ').toStdString();
    EXPECT_TRUE(names.contains(programEntry));
    EXPECT_TRUE(names.contains(folder.mid(1) + "/Verslae/lys.txt"));
    EXPECT_TRUE(names.filter("-journal").isEmpty());

    QTemporaryDir out;
    archive.setBaseFolder(out.path());
    archive.extractAll();
    const QString copy = out.filePath(folder.mid(1));
    EXPECT_TRUE(data::isPayrollFolder(copy));
    EXPECT_EQ(store::Session::instance().database(copy)->scalar("PRAGMA integrity_check").toString(), "ok");
    EXPECT_EQ(companies(copy), QStringList{"Voor die rugsteun"});
    EXPECT_TRUE(tableExists(out.filePath(program().mid(1)), "EMP_Detail"));
}

}  // namespace
