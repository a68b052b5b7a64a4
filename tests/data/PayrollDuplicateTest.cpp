// The copy of a payroll for the reconciliation, made while the payroll is
// open: what the copy holds, names that are taken, and copies that fail
// half-way and must leave nothing behind.

#include "data/PayrollFolders.h"
#include "data/payrolls/PayrollDuplicate.h"
#include "platform/rtl/Errors.h"
#include "platform/rtl/RtlErrors.h"
#include "platform/store/Database.h"
#include "support/TestPayroll.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>

#include <functional>

#include <gtest/gtest.h>

namespace kv::data {
namespace {

class PayrollDuplicateTest : public ::testing::Test {
protected:
    PayrollDuplicateTest()
    {
        exec("INSERT INTO AANSTEL (Nommer, \"Van & voorletters\") VALUES (1, 'Botha JP')");
        exec("INSERT INTO Trsaksie (Periode, Klok, Rekening, Krediet) VALUES (3, 1, 1, 100)");
        write("VERWERK.INI", "[IRP5]\r\nRECONPER=202508\r\n");
        write("Verslae/lys.txt", "one\r\ntwo\r\n");
        write("Verslae/Ou/2025.txt", "old");
        write(".notes", "hidden");
        write("Verslae/kopie.sqlite-journal", "left by a crash");
        QDir(payroll()).mkdir(QStringLiteral("Leeg"));
        // A link to a folder outside: the copy keeps the link, not the folder.
        QDir(program()).mkdir(QStringLiteral("Buite"));
        QFile::link(QDir(program()).filePath(QStringLiteral("Buite")),
                    QDir(payroll()).filePath(QStringLiteral("Skakel")));
    }

    void exec(const char *sql) { store::Session::instance().database(payroll())->exec(QString::fromUtf8(sql)); }
    void write(const char *name, const QByteArray &bytes) const
    {
        const QString path = QDir(payroll()).filePath(QLatin1String(name));
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    const QString &program() const { return m_payroll.programFolder(); }
    const QString &payroll() const { return m_payroll.payrollFolder(); }
    QString folder(const char *name) const { return QDir(program()).filePath(QLatin1String(name)); }

    // The program folder's own entries, hidden ones included.
    QStringList programEntries() const
    {
        return QDir(program()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    QString buildingFolder() const
    {
        const QStringList found = QDir(program()).entryList({QStringLiteral(".duplicate-*")},
                                                            QDir::Dirs | QDir::Hidden);
        return found.isEmpty() ? QString() : QDir(program()).filePath(found.first());
    }

    // Every file and folder below `root` with its bytes ("<folder>" for a
    // folder), the database and the connections' in-use file left out.
    static QMap<QString, QByteArray> tree(const QString &root)
    {
        QMap<QString, QByteArray> out;
        QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString relative = QDir(root).relativeFilePath(path);
            if (relative == QLatin1String(store::databaseFileName())
                || relative == QLatin1String(store::inUseFileName()))
                continue;
            QFile file(path);
            out[relative] = it.fileInfo().isDir() ? QByteArray("<folder>")
                                                  : (file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
        }
        return out;
    }

    static QVariant value(const QString &folder, const char *sql)
    {
        return store::Database::openFolder(folder)->scalar(QString::fromUtf8(sql));
    }

    test::TestPayroll m_payroll;
};

TEST_F(PayrollDuplicateTest, TheCopyHoldsEveryFileAndSubFolderAndTheDatabaseAsItWas)
{
    const QMap<QString, QByteArray> before = tree(payroll());
    const QString made = duplicatePayroll(program(), QStringLiteral("TOETS"), kAugustDuplicateSuffix);
    EXPECT_EQ(made, folder("TOETS_IRP5AUG"));
    // The work after the press does not reach the copy.
    exec("INSERT INTO AANSTEL (Nommer, \"Van & voorletters\") VALUES (2, 'Smit A')");

    QMap<QString, QByteArray> expected = before;
    expected.remove(QStringLiteral("Verslae/kopie.sqlite-journal"));  // a journal is no file of the payroll
    EXPECT_EQ(tree(made), expected);
    EXPECT_TRUE(expected.contains(QStringLiteral("Leeg")) && expected.contains(QStringLiteral(".notes")));
    EXPECT_EQ(QFileInfo(QDir(made).filePath(QStringLiteral("Skakel"))).symLinkTarget(), folder("Buite"));
    EXPECT_TRUE(isPayrollFolder(made));
    EXPECT_EQ(value(made, "SELECT COUNT(*) || ' ' || MIN(\"Van & voorletters\") FROM AANSTEL").toString(),
              QStringLiteral("1 Botha JP"));
    EXPECT_EQ(value(made, "SELECT SUM(Krediet) FROM Trsaksie").toDouble(), 100);
    EXPECT_EQ(value(payroll(), "SELECT COUNT(*) FROM AANSTEL").toInt(), 2);
    EXPECT_EQ(tree(payroll()), before);  // the payroll is only read
    EXPECT_TRUE(buildingFolder().isEmpty());
}

// The copy knows it is the copy for a return, and of which payroll; the
// payroll does not, nor does the copy once it lies under another name.
// Files still being written, or left half-written by a killed program,
// stay out of the copy; a staged file of a transaction that never
// committed, which nobody holds, is removed from the payroll too.
TEST_F(PayrollDuplicateTest, TheCopyLeavesOutHalfWrittenFiles)
{
    write("IRP5.26F.staged.0badf00d.tmp", "never committed");
    write("Verslae/lys.xlsx.1234abcd.tmp", "being written");
    const QString copy = duplicatePayroll(program(), "TOETS", kFebruaryDuplicateSuffix);
    const QStringList copied = tree(copy).keys();
    EXPECT_TRUE(copied.filter(".tmp").isEmpty()) << copied.join(' ').toStdString();
    EXPECT_TRUE(copied.contains("Verslae/lys.txt"));
    EXPECT_FALSE(QFile::exists(QDir(payroll()).filePath("IRP5.26F.staged.0badf00d.tmp")));
    EXPECT_TRUE(QFile::exists(QDir(payroll()).filePath("Verslae/lys.xlsx.1234abcd.tmp")));
}

// A file whose transaction a killed program committed, and which it never
// moved into place, is placed first and goes into the copy with its tables.
TEST_F(PayrollDuplicateTest, TheCopyTakesAFileAKilledProgramCommittedButNeverPlaced)
{
    write("IRP5.26F.staged.0badf00d.tmp", "committed");
    exec("CREATE TABLE StagedFiles (Seq INTEGER PRIMARY KEY, Place TEXT, Temporary TEXT)");
    exec("INSERT INTO StagedFiles (Place, Temporary) VALUES ('IRP5.26F', 'IRP5.26F.staged.0badf00d.tmp')");
    const QString copy = duplicatePayroll(program(), "TOETS", kFebruaryDuplicateSuffix);
    EXPECT_EQ(tree(copy).value("IRP5.26F"), QByteArray("committed"));
    EXPECT_EQ(tree(payroll()).value("IRP5.26F"), QByteArray("committed"));
}

// Such a file that cannot be placed (a folder stands in its place) stops the
// copy before anything is copied: the copy would go without it.
TEST_F(PayrollDuplicateTest, AFileThatCannotBePlacedStopsTheCopy)
{
    write("IRP5.26F.staged.0badf00d.tmp", "committed");
    ASSERT_TRUE(QDir(payroll()).mkdir("IRP5.26F"));
    exec("CREATE TABLE StagedFiles (Seq INTEGER PRIMARY KEY, Place TEXT, Temporary TEXT)");
    exec("INSERT INTO StagedFiles (Place, Temporary) VALUES ('IRP5.26F', 'IRP5.26F.staged.0badf00d.tmp')");
    const QStringList before = programEntries();
    try {
        duplicatePayroll(program(), "TOETS", kFebruaryDuplicateSuffix);
        ADD_FAILURE() << "the copy was made";
    } catch (const KovaldiError &e) {
        EXPECT_TRUE(e.message().contains("could not be put in place")) << e.message().toStdString();
    }
    EXPECT_EQ(programEntries(), before);
}

TEST_F(PayrollDuplicateTest, TheCopyIsMarkedAsTheCopyForTheReturnAndThePayrollIsNot)
{
    const QString made = duplicatePayroll(program(), QStringLiteral("TOETS"), kFebruaryDuplicateSuffix);
    const std::optional<ReturnCopyMark> mark = returnCopyMark(made);
    ASSERT_TRUE(mark.has_value());
    EXPECT_EQ(mark->payroll, QStringLiteral("TOETS_IRP5FEB"));
    EXPECT_EQ(mark->source, QStringLiteral("TOETS"));
    EXPECT_EQ(mark->suffix, kFebruaryDuplicateSuffix);
    EXPECT_TRUE(mark->made.isValid());
    EXPECT_FALSE(returnCopyMark(payroll()).has_value());

    store::Session::instance().close(made);
    ASSERT_TRUE(QDir().rename(made, folder("ANDER")));
    EXPECT_FALSE(returnCopyMark(folder("ANDER")).has_value());
}

TEST_F(PayrollDuplicateTest, AugustAndFebruaryLieSideBySideAndASecondCopyIsRefusedInAnyLetterCase)
{
    const QString august = duplicatePayroll(program(), QStringLiteral("TOETS"), kAugustDuplicateSuffix);
    const QString february = duplicatePayroll(program(), QStringLiteral("TOETS"), kFebruaryDuplicateSuffix);
    EXPECT_TRUE(isPayrollFolder(august) && isPayrollFolder(february));
    QFile mark(QDir(august).filePath(QStringLiteral("recon.txt")));
    ASSERT_TRUE(mark.open(QIODevice::WriteOnly));
    mark.close();
    const QMap<QString, QByteArray> firstCopy = tree(august);

    // A second copy, an entry of the name in other letters, a file of it.
    QDir(program()).mkdir(QStringLiteral("ander_irp5aug"));
    QFile(folder("Ander_IRP5FEB")).open(QIODevice::WriteOnly);
    struct Case {
        const char *payroll;
        const QString &suffix;
        const char *existing;
    } const cases[] = {
        {"TOETS", kAugustDuplicateSuffix, "TOETS_IRP5AUG"},
        {"toets", kFebruaryDuplicateSuffix, "TOETS_IRP5FEB"},
        {"Ander", kAugustDuplicateSuffix, "ander_irp5aug"},
        {"Ander", kFebruaryDuplicateSuffix, "Ander_IRP5FEB"},
    };
    const QStringList entries = programEntries();
    for (const Case &c : cases) {
        try {
            duplicatePayroll(program(), QLatin1String(c.payroll), c.suffix);
            ADD_FAILURE() << c.payroll << c.suffix.toStdString() << " accepted";
        } catch (const DuplicateNameTaken &e) {
            EXPECT_EQ(e.existing(), folder(c.existing));
            EXPECT_EQ(e.message(), kDuplicateNameExists + QStringLiteral(": ") + folder(c.existing));
        }
    }
    EXPECT_EQ(programEntries(), entries);  // nothing made, not even the hidden folder
    EXPECT_EQ(tree(august), firstCopy);
}

TEST_F(PayrollDuplicateTest, ACopyThatFailsHalfWayLeavesNoFolderAndThePayrollAsItWas)
{
    const QMap<QString, QByteArray> payrollBefore = tree(payroll());
    const QStringList before = programEntries();
    // The database, every entry but the journal, the rename.
    const int steps = int(payrollBefore.size()) - 1 + 2;
    using Fault = std::function<void()>;
    const auto stop = [] { throw rtl::InOutError(QStringLiteral("disk full"), QString()); };
    // A folder where the copy of the file is to go: the file cannot be written.
    const auto block = [this] { QDir(buildingFolder()).mkpath(QStringLiteral("Verslae/lys.txt")); };
    struct Case {
        const char *at;
        Fault fault;
        const char *error;  // the start of the message
    } const cases[] = {
        {"kovaldi.sqlite", stop, "disk full"},
        {"Verslae/Ou/2025.txt", stop, "disk full"},
        {"Verslae/lys.txt", block, "Cannot copy "},
        {"rename", stop, "disk full"},
    };
    for (const Case &c : cases) {
        QStringList seen;
        int lastDone = -1, total = 0;
        try {
            duplicatePayroll(program(), QStringLiteral("TOETS"), kFebruaryDuplicateSuffix,
                             [&](const QString &item, int done, int of) {
                                 seen << item;
                                 lastDone = done;
                                 total = of;
                                 if (item == QLatin1String(c.at))
                                     c.fault();
                             });
            ADD_FAILURE() << c.at << ": no failure";
        } catch (const KovaldiError &e) {
            EXPECT_TRUE(e.message().startsWith(QLatin1String(c.error))) << c.at << ": " << e.message().toStdString();
        }
        EXPECT_EQ(seen.last(), QLatin1String(c.at));
        EXPECT_EQ(lastDone, seen.size() - 1) << c.at;
        EXPECT_EQ(total, steps) << c.at;
        EXPECT_EQ(programEntries(), before) << c.at;
        EXPECT_EQ(tree(payroll()), payrollBefore) << c.at;
    }
    EXPECT_EQ(value(payroll(), "SELECT COUNT(*) FROM AANSTEL").toInt(), 1);
}

TEST_F(PayrollDuplicateTest, ANameTakenWhileTheCopyRanIsRefusedAndTheOtherFolderStays)
{
    const QString target = folder("TOETS_IRP5AUG");
    EXPECT_THROW(duplicatePayroll(program(), QStringLiteral("TOETS"), kAugustDuplicateSuffix,
                                  [&](const QString &item, int, int) {
                                      if (item == QLatin1String("rename"))
                                          QDir().mkpath(QDir(target).filePath(QStringLiteral("Other")));
                                  }),
                 DuplicateNameTaken);
    EXPECT_TRUE(QDir(QDir(target).filePath(QStringLiteral("Other"))).exists());
    EXPECT_FALSE(QFile::exists(QDir(target).filePath(QLatin1String(store::databaseFileName()))));
    EXPECT_TRUE(buildingFolder().isEmpty());
}

// What the start runs: the folder of a killed copy goes, that of the copy
// running stays.
TEST_F(PayrollDuplicateTest, AKilledCopysFolderIsRemovedAndARunningOnesIsNot)
{
    ASSERT_TRUE(QDir(program()).mkpath(QStringLiteral(".duplicate-k1ll3d/Verslae")));
    QStringList problems{QStringLiteral("not run")};
    duplicatePayroll(program(), QStringLiteral("TOETS"), kAugustDuplicateSuffix, [&](const QString &item, int, int) {
        if (item == QLatin1String("rename"))
            problems = recoverInterruptedWork(program());
    });
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(isPayrollFolder(folder("TOETS_IRP5AUG")));
    EXPECT_TRUE(buildingFolder().isEmpty());
}

}  // namespace
}  // namespace kv::data
