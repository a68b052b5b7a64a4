// The end of a restore: the swap of the payroll folder with its shared rows
// under failures at each step and under a kill at each step (a process of
// its own, killed there), the working folders left behind, and archives too
// large to restore.

#include "data/Globals.h"
#include "data/PayrollFolders.h"
#include "data/open/PayrollArchive.h"
#include "platform/ini/IniFile.h"
#include "platform/rtl/Errors.h"
#include "platform/rtl/RtlErrors.h"
#include "platform/store/Database.h"
#include "support/TestPayroll.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStorageInfo>

#include <gtest/gtest.h>
#include <zip.h>

namespace kv::data {
namespace {

const QStringList kOldRows{"ANDER 3601 7.0", "TOETS 3601 250.0"};
const QStringList kArchiveRows{"ANDER 3601 7.0", "TOETS 3601 100.0"};

// TOETS backed up as company "Voor" with 100 declared, then changed to "Na"
// with 250; another payroll's row stays 7 throughout.
class RestoreSwapTest : public ::testing::Test {
protected:
    RestoreSwapTest()
    {
        setCompany("Voor");
        execProgram("INSERT INTO %1.EMP_Detail (Inc, Payroll, Code, Amount) VALUES (1, 'TOETS', '3601', 100), "
                    "(2, 'ANDER', '3601', 7)");
        writePayrollArchive(archive(), folder(), program());
        setOld();
    }

    QString program() const { return m_payroll.programFolder(); }
    QString folder() const { return m_payroll.payrollFolder(); }
    QString archive() const { return QDir(program()).filePath(QStringLiteral("TOETS.ZIP")); }

    // The payroll as it was before any restore.
    void setOld()
    {
        setCompany("Na");
        execProgram("UPDATE %1.EMP_Detail SET Amount = 250 WHERE Payroll = 'TOETS'");
    }

    void setCompany(const char *name)
    {
        auto db = store::Session::instance().database(folder());
        db->exec(QStringLiteral("DELETE FROM FIRMA"));
        db->exec(QStringLiteral("INSERT INTO FIRMA (FirmaNaam) VALUES (?)"), {QString::fromLatin1(name)});
    }

    QString company() const
    {
        return store::Database::openFolder(folder())->scalar(QStringLiteral("SELECT FirmaNaam FROM FIRMA")).toString();
    }

    static void execProgramIn(const QString &program, const char *sql)
    {
        const store::Session::Location location = store::Session::instance().resolve(program);
        location.db->exec(QString::fromLatin1(sql).arg(store::quoteIdent(location.schema)));
    }
    void execProgram(const char *sql) const { execProgramIn(program(), sql); }

    // The declaration rows of the program folder: "payroll code amount".
    QStringList declarations() const
    {
        const store::Session::Location location = store::Session::instance().resolve(program());
        store::StatementLease st = location.db->prepare(
            QStringLiteral("SELECT Payroll, Code, Amount FROM %1.EMP_Detail ORDER BY Payroll, Code")
                .arg(store::quoteIdent(location.schema)));
        QStringList rows;
        while (st.step())
            rows << QStringLiteral("%1 %2 %3").arg(st.columnText(0), st.columnText(1), st.columnText(2));
        st.reset();
        return rows;
    }

    QStringList workFolders() const
    {
        return QDir(program()).entryList({QStringLiteral(".kovaldi-restore-*")}, QDir::AllEntries | QDir::Hidden);
    }

    bool listed() const
    {
        for (const PayrollFolderEntry &entry : payrollFolders(program()))
            if (entry.name == QLatin1String("TOETS"))
                return true;
        return false;
    }

    void expectOld() const
    {
        EXPECT_EQ(company(), "Na");
        EXPECT_EQ(declarations(), kOldRows);
    }
    void expectRestored() const
    {
        EXPECT_EQ(company(), "Voor");
        EXPECT_EQ(declarations(), kArchiveRows);
    }

    test::TestPayroll m_payroll;
};

RestoreStepHook failAt(RestoreStep failing)
{
    return [failing](RestoreStep step) {
        if (step == failing)
            throw rtl::InOutError(QStringLiteral("no room on the disk"), QString());
    };
}

TEST_F(RestoreSwapTest, AFailureAtAnyStepLeavesTheOldPayrollWithItsRows)
{
    for (const RestoreStep step : {RestoreStep::MoveAside, RestoreStep::MoveIn, RestoreStep::ReplaceRows}) {
        SCOPED_TRACE(int(step));
        try {
            restorePayrollArchive(archive(), folder(), {}, SharedRows::Replace, failAt(step));
            ADD_FAILURE() << "restored";
        } catch (const KovaldiError &e) {
            EXPECT_EQ(e.message(), "no room on the disk");
        }
        expectOld();
        EXPECT_TRUE(workFolders().isEmpty()) << workFolders().join(' ').toStdString();
        EXPECT_TRUE(listed());
    }

    restorePayrollArchive(archive(), folder(), {}, SharedRows::Replace);
    expectRestored();
    EXPECT_TRUE(workFolders().isEmpty());
}

// The old folder cannot go back at once (it went missing for a moment): the
// working folder keeps the swap for the next list, which puts it back.
TEST_F(RestoreSwapTest, AFolderThatCannotBePutBackIsSetRightByTheNextList)
{
    const QString stash = QDir(program()).filePath(QStringLiteral("stash"));
    QString aside;
    const auto loseTheOldFolder = [&](RestoreStep step) {
        if (step != RestoreStep::MoveIn)
            return;
        aside = QDir(program()).filePath(workFolders().value(0) + QStringLiteral("/old"));
        ASSERT_TRUE(QDir().rename(aside, stash));
        throw rtl::InOutError(QStringLiteral("no room on the disk"), QString());
    };
    try {
        restorePayrollArchive(archive(), folder(), {}, SharedRows::Replace, loseTheOldFolder);
        ADD_FAILURE() << "restored";
    } catch (const KovaldiError &e) {
        EXPECT_TRUE(e.message().startsWith("no room on the disk. The payroll folder " + folder() + " cannot be put back"))
            << e.message().toStdString();
        EXPECT_TRUE(e.message().endsWith("it is set right the next time the payrolls are listed"));
    }
    ASSERT_EQ(workFolders().size(), 1);
    EXPECT_FALSE(QFileInfo::exists(folder()));
    ASSERT_TRUE(QDir().rename(stash, aside));

    EXPECT_TRUE(listed());
    expectOld();
    EXPECT_TRUE(workFolders().isEmpty());
}

// Killed just before each step, the next list finds the old payroll (the
// restored one had not moved in) or the restored one with the archive's
// rows (it had), and no working folder.
TEST_F(RestoreSwapTest, AKilledRestoreIsFinishedOrUndoneByTheNextList)
{
    const struct {
        const char *step;
        bool payrollInPlace;  // before the list sets it right
        bool restored;        // after
    } cases[] = {
        {"MoveAside", true, false},
        {"MoveIn", false, false},
        {"ReplaceRows", true, true},
        {"Finish", true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.step);
        setOld();
        store::Session::instance().closeAll();
        QProcess helper;
        helper.start(QStringLiteral(RESTORE_KILL_HELPER),
                     {program(), archive(), folder(), QString::fromLatin1(c.step)});
        ASSERT_TRUE(helper.waitForStarted());
        QByteArray output;
        while (!output.contains("paused") && helper.waitForReadyRead(20000))
            output += helper.readAllStandardOutput();
        ASSERT_TRUE(output.contains("paused")) << output.constData() << helper.readAllStandardError().constData();
        helper.kill();
        ASSERT_TRUE(helper.waitForFinished());

        EXPECT_EQ(QFileInfo::exists(folder()), c.payrollInPlace);
        EXPECT_EQ(workFolders().size(), 1);
        EXPECT_TRUE(listed());
        if (c.restored)
            expectRestored();
        else
            expectOld();
        EXPECT_TRUE(workFolders().isEmpty()) << workFolders().join(' ').toStdString();
    }
}

// The list during a restore (its old folder is aside) leaves the restore's
// working folder alone, and the restore goes through.
TEST_F(RestoreSwapTest, TheListLeavesARunningRestoreAlone)
{
    bool listedMidway = true;
    restorePayrollArchive(archive(), folder(), {}, SharedRows::Replace, [&](RestoreStep step) {
        if (step == RestoreStep::MoveIn)
            listedMidway = listed();
    });
    EXPECT_FALSE(listedMidway);
    expectRestored();
    EXPECT_TRUE(workFolders().isEmpty());
}

TEST_F(RestoreSwapTest, LeftWorkingFoldersAreRemovedButOneWithAnUnreadableMarkerIsKept)
{
    const QDir dir(program());
    ASSERT_TRUE(dir.mkpath(QStringLiteral(".kovaldi-restore-left/archive/TOETS")));
    QFile database(dir.filePath(QStringLiteral(".kovaldi-restore-left/archive/TOETS/kovaldi.sqlite")));
    ASSERT_TRUE(database.open(QIODevice::WriteOnly));
    database.close();
    ASSERT_TRUE(dir.mkpath(QStringLiteral(".kovaldi-restore-odd/old")));
    QFile marker(dir.filePath(QStringLiteral(".kovaldi-restore-odd/restore.json")));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.write(R"({"target": "../elsewhere", "restored": "archive/TOETS"})");
    marker.close();

    const QStringList problems = recoverInterruptedWork(program());

    EXPECT_EQ(workFolders(), QStringList{".kovaldi-restore-odd"});
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems[0].contains("cannot be read")) << problems[0].toStdString();
    expectOld();
}

// Sets the size that the central directory declares for every entry whose
// name begins with `prefix`.
void declareSizes(const QString &archive, const QByteArray &prefix, quint32 size)
{
    QFile file(archive);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    for (qsizetype at = bytes.indexOf("PK\x01\x02"); at >= 0; at = bytes.indexOf("PK\x01\x02", at + 4)) {
        const int nameLength = quint8(bytes[at + 28]) | quint8(bytes[at + 29]) << 8;
        if (!bytes.mid(at + 46, nameLength).startsWith(prefix))
            continue;
        for (int i = 0; i < 4; ++i)
            bytes[at + 24 + i] = char((size >> (8 * i)) & 0xFF);
    }
    file.seek(0);
    file.write(bytes);
}

void addEntries(const QString &archive, int count, const QByteArray &prefix)
{
    zip_t *zip = zip_open(QFile::encodeName(archive).constData(), 0, nullptr);
    ASSERT_NE(zip, nullptr);
    static const char byte = 'x';
    for (int i = 0; i < count; ++i) {
        zip_source_t *source = zip_source_buffer(zip, &byte, 1, 0);
        ASSERT_GE(zip_file_add(zip, (prefix + QByteArray::number(i)).constData(), source, 0), 0);
    }
    ASSERT_EQ(zip_close(zip), 0);
}

TEST_F(RestoreSwapTest, AnArchiveLargerThanTheSettingOrTheDiskIsRefusedBeforeAnythingIsWritten)
{
    ini::IniFile settings(programSettingsPath());
    // 20 MB of zeros, some 20 KB in the archive.
    QFile big(QDir(folder()).filePath(QStringLiteral("groot.bin")));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    ASSERT_TRUE(big.resize(20'000'000));
    big.close();
    setCompany("Voor");
    const QString bomb = QDir(program()).filePath(QStringLiteral("GROOT.ZIP"));
    writePayrollArchive(bomb, folder(), program());
    ASSERT_LT(QFileInfo(bomb).size(), 1'000'000);
    ASSERT_TRUE(big.remove());
    // More entries of 4 GiB each than the disk has room for.
    const QString full = QDir(program()).filePath(QStringLiteral("VOL.ZIP"));
    ASSERT_TRUE(QFile::copy(archive(), full));
    const qint64 free = QStorageInfo(program()).bytesAvailable();
    addEntries(full, int(free / 0xFFFFFFFE) + 2, "vul/");
    declareSizes(full, "vul/", 0xFFFFFFFE);
    setOld();

    const struct {
        const char *what;
        QString archive;
        const char *limit;  // "" leaves the setting out
        const char *refusal;
    } cases[] = {
        {"over the setting", bomb, "10000000", "more than a restore may write"},
        {"over the free space", full, "9223372036854775807", "free on the disk of"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        settings.WriteString(QStringLiteral("Backup"), QStringLiteral("MaxRestoreBytes"), QString::fromLatin1(c.limit));
        try {
            restorePayrollArchive(c.archive, folder(), {}, SharedRows::Replace);
            ADD_FAILURE() << "restored";
        } catch (const KovaldiError &e) {
            EXPECT_TRUE(e.message().startsWith("The archive " + c.archive)) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(c.refusal)) << e.message().toStdString();
        }
        EXPECT_TRUE(workFolders().isEmpty());
        expectOld();
    }

    // Within the default limit the same archive restores.
    settings.DeleteKey(QStringLiteral("Backup"), QStringLiteral("MaxRestoreBytes"));
    restorePayrollArchive(bomb, folder(), {}, SharedRows::Replace);
    EXPECT_EQ(company(), "Voor");
    EXPECT_EQ(QFileInfo(QDir(folder()).filePath(QStringLiteral("groot.bin"))).size(), 20'000'000);
}

TEST_F(RestoreSwapTest, TheRestoreLimitIsReadFromTheSettingsWithItsDefault)
{
    const std::pair<const char *, qint64> cases[] = {
        {nullptr, kDefaultMaxRestoreBytes}, {"123456", 123456},
        {"0", kDefaultMaxRestoreBytes},     {"-5", kDefaultMaxRestoreBytes},
        {"8G", kDefaultMaxRestoreBytes},
    };
    ini::IniFile settings(programSettingsPath());
    for (const auto &[text, bytes] : cases) {
        if (text)
            settings.WriteString(QStringLiteral("Backup"), QStringLiteral("MaxRestoreBytes"), QString::fromLatin1(text));
        EXPECT_EQ(maxRestoreBytes(), bytes) << (text ? text : "missing");
    }
    EXPECT_EQ(kDefaultMaxRestoreBytes, qint64(8) * 1024 * 1024 * 1024);
}

}  // namespace
}  // namespace kv::data
