// How a bank file reaches the disk: complete under a temporary name, then
// renamed over the old file. A missing or read-only folder, a read-only
// file and a write that fails part-way each raise one error naming the
// file, and the old file stays as it was, with no temporary file left.

#include "BankFixture.h"

#include "output/bank/StandardBank.h"
#include "platform/rtl/RtlErrors.h"

#include <QDir>
#include <QFile>

namespace kv::bank::test {
namespace {

class FileWrite : public BankFileTest {
protected:
    void TearDown() override
    {
        // The fault hook is set through a free function and outlives the test that set it. It
        // holds a reference to that test's local variable, so it must be cleared before another
        // file is written.
        setWriteFaultForTests({});
        // A folder left without write permission could not be emptied, and the temporary folder is
        // removed after this method has run.
        QFile::setPermissions(folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    BankFile cats(const QString &name = "Cats.txt") const
    {
        return buildCatsFile(folder(), {QDate(2025, 3, 28), "March", "Salary", "March", name}, fixtureCompany(),
                             fixtureWalk());
    }
    void writeOld(const QString &name) const
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old file\r\n");
    }
    // Hidden and system files are included so that a left-over temporary file shows up even under
    // a dotted name.
    QStringList entries() const { return QDir(folder()).entryList(QDir::Files | QDir::Hidden | QDir::System); }
    void expectRefused(const BankFile &file, const char *reason) const
    {
        try {
            writeBankFile(file);
            // Reached when the writer returned without an error. An exception of another type is
            // not caught here and fails the test as well.
            ADD_FAILURE() << "written";
        } catch (const rtl::InOutError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("The file \"%1\" could not be written: %2").arg(file.path, reason));
        }
    }
};

TEST_F(FileWrite, ReplacesTheOldFileWhole)
{
    writeOld("Cats.txt");
    writeBankFile(cats());
    // cats() is built a second time for the comparison, so equal input must give equal bytes.
    EXPECT_EQ(fileBytes(path("Cats.txt")), cats().bytes());
    EXPECT_EQ(entries(), QStringList("Cats.txt"));
}

TEST_F(FileWrite, AMissingFolderIsRefused)
{
    expectRefused(cats("missing/Cats.txt"), "the folder does not exist");
    EXPECT_TRUE(entries().isEmpty());
}

TEST_F(FileWrite, AReadOnlyFolderKeepsTheOldFile)
{
    writeOld("Cats.txt");
    // Read and execute stay on, so the folder can still be listed and the old file read by the
    // checks below.
    ASSERT_TRUE(QFile::setPermissions(folder(), QFile::ReadOwner | QFile::ExeOwner));
    expectRefused(cats(), "the folder is read-only");
    EXPECT_EQ(fileBytes(path("Cats.txt")), "old file\r\n");
    EXPECT_EQ(entries(), QStringList("Cats.txt"));
}

TEST_F(FileWrite, AReadOnlyFileIsKept)
{
    writeOld("Cats.txt");
    // On POSIX systems a rename needs write permission on the folder, not on the file it replaces,
    // so the writer has to refuse a read-only file by itself.
    ASSERT_TRUE(QFile::setPermissions(path("Cats.txt"), QFile::ReadOwner | QFile::ReadGroup));
    expectRefused(cats(), "the file is read-only");
    EXPECT_EQ(fileBytes(path("Cats.txt")), "old file\r\n");
}

TEST_F(FileWrite, AFolderOfTheFilesNameIsRefused)
{
    ASSERT_TRUE(QDir(folder()).mkdir("Cats.txt"));
    expectRefused(cats(), "a folder has that name");
}

TEST_F(FileWrite, AWriteThatFailsPartWayKeepsTheOldFileAndLeavesNoTemporaryFile)
{
    writeOld("Cats.txt");
    bool failed = false;
    setWriteFaultForTests([&](const QString &target) {
        // Proves that the hook ran, so the exception is known to come from the write and not from
        // an earlier check.
        failed = true;
        throw rtl::InOutError("No space left on device", target);
    });
    EXPECT_THROW(writeBankFile(cats()), rtl::InOutError);
    EXPECT_TRUE(failed);
    EXPECT_EQ(fileBytes(path("Cats.txt")), "old file\r\n");
    EXPECT_EQ(entries(), QStringList("Cats.txt"));
}

TEST_F(FileWrite, AFileWithProblemsIsNeverWritten)
{
    BankFile file = cats();
    // The file is good when built; the problem added by hand is the sole reason for the refusal.
    file.problems.add("Employee 1", "account number", "is empty");
    expectRefused(file, "its checks listed problems");
    EXPECT_TRUE(entries().isEmpty());
}

TEST_F(FileWrite, ABareNameLandsInTheFolderAnAbsoluteOneWhereItSays)
{
    EXPECT_EQ(bankFilePath(folder(), "Cats.txt"), path("Cats.txt"));
    // A backslash counts as a folder separator on every platform, so a path typed the Windows way
    // lands in the subfolder.
    EXPECT_EQ(bankFilePath(folder(), "sub\\Cats.txt"), path("sub/Cats.txt"));
    EXPECT_EQ(bankFilePath(folder(), "/tmp/Cats.txt"), "/tmp/Cats.txt");
}

}  // namespace
}  // namespace kv::bank::test
