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
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <zip.h>
#include <zlib.h>

#include <cmath>
#include <iostream>
#include <random>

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
        {"entries that declare more than the disk holds", full, "9223372036854775807", "more than a backup inflates"},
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

// ---- how far an archive may inflate

// Sizes measured on generated payroll databases of 2,000 employees with five
// years of monthly history (1.5 million history rows, 120,000 posted pay
// sheets, 261 MB): 4 times with the history, some 600 times once the
// history was emptied (its pages freed and zeroed), 51 times for the empty
// tables of a new payroll; PDFs do not shrink. Deflate packs zeros some
// 1,030 times.
constexpr qint64 kMB = 1000 * 1000;
constexpr qint64 kGiB = qint64(1) << 30;

zip::ZipEntry entry(const char *name, qint64 size, qint64 compressed)
{
    zip::ZipEntry e;
    e.name = QString::fromLatin1(name);
    e.size = size;
    e.compressedSize = compressed;
    return e;
}

TEST(RestoreSizeRule, ARealBackupRestoresAndABombOrAFullDiskIsRefused)
{
    const qint64 plenty = qint64(500) * kGiB;
    const zip::ZipEntry program = entry("kovaldi.sqlite", 2 * kMB, 40'000);
    QList<zip::ZipEntry> pdfs;
    for (int i = 0; i < 300; ++i)
        pdfs << entry("LONE/PDFPayslips/slip.pdf", 100'000, 98'000);
    const auto with = [&](QList<zip::ZipEntry> entries) {
        entries.prepend(program);
        return entries;
    };
    const struct {
        const char *what;
        QList<zip::ZipEntry> entries;
        qint64 archiveBytes, limit, free;
        const char *refusal;  // "" when it restores
    } cases[] = {
        {"years of history", with({entry("LONE/kovaldi.sqlite", 261 * kMB, 65 * kMB)}) + pdfs, 100 * kMB,
         kDefaultMaxRestoreBytes, plenty, ""},
        {"a new payroll", with({entry("LONE/kovaldi.sqlite", 800'000, 16'000)}), 60'000, kDefaultMaxRestoreBytes,
         plenty, ""},
        {"the history emptied", with({entry("LONE/kovaldi.sqlite", 261 * kMB, 430'000)}) + pdfs, 31 * kMB,
         kDefaultMaxRestoreBytes, plenty, ""},
        // 20,000 weekly employees: a year of history freed in the new year's payroll.
        {"a large payroll's year freed", with({entry("LONE/kovaldi.sqlite", 2200 * kMB, 3'600'000)}), 4 * kMB,
         kDefaultMaxRestoreBytes, plenty, ""},
        {"4 GiB of zeros",
         with({entry("LONE/kovaldi.sqlite", 2 * kMB, 400'000), entry("LONE/nul.bin", 4 * kGiB, 4'170'000)}), 18 * kMB,
         kDefaultMaxRestoreBytes, plenty, "more than a backup inflates"},
        {"4 GiB of zeros packed less tightly",
         with({entry("LONE/kovaldi.sqlite", 2 * kMB, 400'000), entry("LONE/nul.bin", 4 * kGiB, 17 * kMB)}), 18 * kMB,
         kDefaultMaxRestoreBytes, plenty, "more than a backup inflates"},
        {"many small bombs", with(QList<zip::ZipEntry>(100, entry("LONE/nul.bin", 64 * kMB, 62'000))), 7 * kMB,
         kDefaultMaxRestoreBytes, plenty, "more than a backup inflates"},
        {"entries that share their data",
         with({entry("LONE/kovaldi.sqlite", 261 * kMB, 65 * kMB), entry("LONE/kopie.sqlite", 261 * kMB, 65 * kMB)}),
         66 * kMB, kDefaultMaxRestoreBytes, plenty, "is damaged"},
        {"over the setting", with({entry("LONE/kovaldi.sqlite", 261 * kMB, 65 * kMB)}), 66 * kMB, 200 * kMB, plenty,
         "more than a restore may write"},
        {"over the free space", with({entry("LONE/kovaldi.sqlite", 261 * kMB, 65 * kMB)}), 66 * kMB,
         kDefaultMaxRestoreBytes, 250 * kMB, "free on the disk of"},
        {"into the reserve", with({entry("LONE/kovaldi.sqlite", 261 * kMB, 65 * kMB)}), 66 * kMB,
         kDefaultMaxRestoreBytes, 280 * kMB, "free on the disk of"},
        {"within the free space less the reserve", with({entry("LONE/kovaldi.sqlite", 261 * kMB, 65 * kMB)}), 66 * kMB,
         kDefaultMaxRestoreBytes, 300 * kMB, ""},
        {"a free space not known", with({entry("LONE/kovaldi.sqlite", 261 * kMB, 65 * kMB)}), 66 * kMB,
         kDefaultMaxRestoreBytes, -1, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString refusal = restoreSizeRefusal(QStringLiteral("/b/LONE.ZIP"), c.entries, c.archiveBytes, c.limit,
                                                   "/prog", c.free);
        if (!*c.refusal) {
            EXPECT_EQ(refusal, QString());
        } else {
            EXPECT_TRUE(refusal.startsWith("The archive /b/LONE.ZIP")) << refusal.toStdString();
            EXPECT_TRUE(refusal.contains(QString::fromLatin1(c.refusal))) << refusal.toStdString();
            EXPECT_TRUE(refusal.endsWith("Nothing was restored")) << refusal.toStdString();
        }
    }
    EXPECT_EQ(restoreReserve(300 * kMB), 30 * kMB);
    EXPECT_EQ(restoreReserve(500 * kGiB), kGiB);
}

// A zip archive written byte by byte, so that an entry can hold data the
// archiver would take an age to pack: deflated zeros, repeated.
class HandMadeZip {
public:
    void add(const QByteArray &name, const QByteArray &data, quint32 size, quint32 crc, quint16 method)
    {
        m_entries.push_back({name, quint32(m_bytes.size()), quint32(data.size()), size, crc, method});
        m_bytes += header(0x04034b50, m_entries.back(), false) + name + data;
    }
    void addStored(const QByteArray &name, const QByteArray &data)
    {
        add(name, data, quint32(data.size()),
            quint32(crc32(0, reinterpret_cast<const Bytef *>(data.constData()), uInt(data.size()))), 0);
    }
    bool write(const QString &path) const
    {
        QByteArray directory;
        for (const Entry &e : m_entries)
            directory += header(0x02014b50, e, true) + e.name;
        QByteArray end;
        put32(end, 0x06054b50);
        put16(end, 0);
        put16(end, 0);
        put16(end, quint16(m_entries.size()));
        put16(end, quint16(m_entries.size()));
        put32(end, quint32(directory.size()));
        put32(end, quint32(m_bytes.size()));
        put16(end, 0);
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(m_bytes + directory + end) > 0;
    }

private:
    struct Entry {
        QByteArray name;
        quint32 offset, compressed, size, crc;
        quint16 method;
    };
    static void put16(QByteArray &b, quint16 v) { b.append(char(v & 0xFF)).append(char(v >> 8)); }
    static void put32(QByteArray &b, quint32 v)
    {
        put16(b, quint16(v & 0xFFFF));
        put16(b, quint16(v >> 16));
    }
    static QByteArray header(quint32 signature, const Entry &e, bool central)
    {
        QByteArray b;
        put32(b, signature);
        if (central)
            put16(b, 20);  // made by
        put16(b, 20);      // needed
        put16(b, 0);       // flags
        put16(b, e.method);
        put16(b, 0);                                         // time
        put16(b, quint16((2025 - 1980) << 9 | 1 << 5 | 1));  // date
        put32(b, e.crc);
        put32(b, e.compressed);
        put32(b, e.size);
        put16(b, quint16(e.name.size()));
        put16(b, 0);  // extra
        if (central) {
            put16(b, 0);  // comment
            put16(b, 0);  // disk
            put16(b, 0);  // internal attributes
            put32(b, 0);  // external attributes
            put32(b, e.offset);
        }
        return b;
    }

    QByteArray m_bytes;
    std::vector<Entry> m_entries;
};

// Raw deflate of `size` zeros, as zlib packs them at its best, and their CRC.
std::pair<QByteArray, quint32> deflatedZeros(quint32 size)
{
    constexpr quint32 kChunk = 1 << 20;
    const QByteArray zeros(kChunk, '\0');
    const auto pack = [&](quint32 bytes, int flush) {
        z_stream z{};
        deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
        QByteArray out(int(deflateBound(&z, bytes)) + 64, '\0');
        z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(zeros.constData()));
        z.avail_in = bytes;
        z.next_out = reinterpret_cast<Bytef *>(out.data());
        z.avail_out = uInt(out.size());
        deflate(&z, flush);
        out.resize(out.size() - int(z.avail_out));
        deflateEnd(&z);
        return out;
    };
    // Each full flush ends on a byte with the window forgotten, so the
    // chunks follow one another as one stream; the last one finishes it.
    const QByteArray chunk = pack(kChunk, Z_FULL_FLUSH);
    const quint32 chunkCrc = quint32(crc32(0, reinterpret_cast<const Bytef *>(zeros.constData()), kChunk));
    QByteArray stream;
    quint32 crc = 0;
    quint32 left = size;
    for (; left > kChunk; left -= kChunk) {
        stream += chunk;
        crc = quint32(crc32_combine(crc, chunkCrc, kChunk));
    }
    stream += pack(left, Z_FINISH);
    crc = quint32(crc32_combine(crc, crc32(0, reinterpret_cast<const Bytef *>(zeros.constData()), left), left));
    return {stream, crc};
}

// A backup of the payroll holding besides its own files an entry of 4 GiB
// of zeros: refused at once, before anything is written.
TEST_F(RestoreSwapTest, AZipBombIsRefusedBeforeAnythingIsWritten)
{
    setCompany("Voor");
    writePayrollArchive(archive(), folder(), program());
    HandMadeZip bomb;
    {
        zip_t *zip = zip_open(QFile::encodeName(archive()).constData(), ZIP_RDONLY, nullptr);
        ASSERT_NE(zip, nullptr);
        for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
            zip_stat_t st;
            ASSERT_EQ(zip_stat_index(zip, zip_uint64_t(i), 0, &st), 0);
            QByteArray data(qsizetype(st.size), '\0');
            zip_file_t *file = zip_fopen_index(zip, zip_uint64_t(i), 0);
            ASSERT_NE(file, nullptr);
            ASSERT_EQ(zip_fread(file, data.data(), st.size), zip_int64_t(st.size));
            zip_fclose(file);
            bomb.addStored(st.name, data);
        }
        zip_close(zip);
    }
    const auto [zeros, crc] = deflatedZeros(0xFFFFFFFE);  // 4 GiB less 2 bytes, no Zip64 needed
    bomb.add("TOETS/nul.bin", zeros, 0xFFFFFFFE, crc, 8);
    const QString path = QDir(program()).filePath(QStringLiteral("BOM.ZIP"));
    ASSERT_TRUE(bomb.write(path));
    ASSERT_LT(QFileInfo(path).size(), 20 * kMB);
    setOld();

    int extracted = 0;
    try {
        restorePayrollArchive(
            path, folder(),
            [&](const QString &, int, int) {
                if (++extracted == 1)  // should the bomb pass, nothing more of it is written
                    throw rtl::InOutError(QStringLiteral("extraction began"), QString());
            },
            SharedRows::Replace);
        ADD_FAILURE() << "restored";
    } catch (const KovaldiError &e) {
        EXPECT_TRUE(e.message().contains("alone inflates")) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("nul.bin")) << e.message().toStdString();
    }
    EXPECT_EQ(extracted, 0);
    EXPECT_TRUE(workFolders().isEmpty());
    expectOld();
    EXPECT_FALSE(QFileInfo::exists(QDir(folder()).filePath(QStringLiteral("nul.bin"))));
}

// A payroll with three years of history and its PDFs restores, and so does
// the same payroll once its history has been emptied, whose freed pages
// inflate far more than the rest.
TEST_F(RestoreSwapTest, ALargeRealPayrollBackupRestoresWithItsHistoryOrWithoutIt)
{
    constexpr int kEmployees = 1000, kPeriods = 36;
    {
        auto db = store::Database::openFolder(folder());
        db->exec(QStringLiteral("PRAGMA secure_delete = ON"));  // freed pages zeroed, as the installed SQLite does
        store::Transaction transaction(*db);
        store::StatementLease history = db->prepare(
            QStringLiteral("INSERT INTO Trsaksie (Nr, Klok, Rekening, Periode, Datum, Verwysing, Beskrywing, Hoev, "
                           "Tarief, Debiet, Krediet, Bygewerk, Kode) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        store::StatementLease sheet = db->prepare(QStringLiteral(
            "INSERT INTO Bstaat1 (Nr, Periode, Nommer, Naam, Werkspan, Betaal, Betaalmetode, Hoev1, Tarief1, Bedrag1) "
            "VALUES (?, ?, ?, ?, ?, 'Betaal', 'Bankoorplasing', 1, ?, ?)"));
        const struct {
            int account;
            const char *name, *code;
        } accounts[] = {{1, "Salaris/Salary", "3601"},   {5, "Toelae/Allowance", "3713"},
                        {11, "Belasting/Tax", "4102"},   {12, "WVF/UIF", "4141"},
                        {14, "Pensioen", "4001"},        {15, "Mediese fonds", "4005"},
                        {21, "UIF werkgewer", "4142"},   {22, "SDL", "4149"},
                        {23, "Mediese krediet", "4116"}, {25, "Pensioen werkgewer", "4472"}};
        std::mt19937 random(7);
        qint64 nr = 0;
        for (int period = 1; period <= kPeriods; ++period) {
            const QString day = QDate(2022, 3, 25).addMonths(period - 1).toString(Qt::ISODate);
            for (int employee = 1; employee <= kEmployees; ++employee) {
                const double salary = 4000 + (employee * 7919 % 56000) + period * 10;
                for (const auto &a : accounts) {
                    const double amount = std::round((a.account == 1 ? salary : salary * a.account / 400.0) * 100)
                                          / 100;
                    history.bindAll({++nr, employee, a.account, period, day, QStringLiteral("Periode %1").arg(period),
                                     QString::fromLatin1(a.name), a.account == 1 ? 1.0 : 0.0,
                                     a.account == 1 ? salary : 0.0, a.account > 10 ? amount : 0.0,
                                     a.account <= 10 ? amount : 0.0, QStringLiteral("Anna"),
                                     QString::fromLatin1(a.code)});
                    history.step();
                    history.reset();
                }
                sheet.bindAll({period * kEmployees + employee, period, employee,
                               QStringLiteral("WERKNEMER %1").arg(employee, 5, 10, QLatin1Char('0')),
                               QString(QChar(u'A' + employee % 5)), salary, salary});
                sheet.step();
                sheet.reset();
            }
        }
        transaction.commit();
        // The payslips mailed out, as PDF files do not shrink.
        QDir(folder()).mkpath(QStringLiteral("PDFPayslips"));
        for (int i = 0; i < 20; ++i) {
            QFile pdf(QDir(folder()).filePath(QStringLiteral("PDFPayslips/%1.pdf").arg(i)));
            ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
            QByteArray bytes(200'000, '\0');
            for (char &b : bytes)
                b = char(random());
            pdf.write(bytes);
        }
    }
    const auto historyRows = [&] {
        return store::Database::openFolder(folder())
            ->scalar(QStringLiteral("SELECT count(*) FROM Trsaksie"))
            .toLongLong();
    };
    const qint64 rows = historyRows();
    ASSERT_EQ(rows, qint64(kEmployees) * kPeriods * 10);
    const auto databaseEntry = [&](const QString &path) {
        for (const zip::ZipEntry &e : zip::ZipArchive(path).entries())
            if (e.name == QLatin1String("TOETS/kovaldi.sqlite"))
                return e;
        return zip::ZipEntry{};
    };

    const QString withHistory = QDir(program()).filePath(QStringLiteral("MET.ZIP"));
    writePayrollArchive(withHistory, folder(), program());
    const zip::ZipEntry full = databaseEntry(withHistory);
    EXPECT_GT(full.size, 50 * kMB);

    // The history emptied, as the new year's payroll starts: the file keeps
    // the freed pages, the backup's copy of it leaves them out and inflates
    // no more than any backup may.
    {
        auto db = store::Database::openFolder(folder());
        db->exec(QStringLiteral("PRAGMA secure_delete = ON"));
        db->exec(QStringLiteral("DELETE FROM Trsaksie"));
        db->exec(QStringLiteral("DELETE FROM Bstaat1"));
    }
    store::Session::instance().close(folder());
    const QString liveFile = QDir(folder()).filePath(QLatin1String(store::databaseFileName()));
    EXPECT_GE(QFileInfo(liveFile).size(), full.size);
    const QString emptied = QDir(program()).filePath(QStringLiteral("SONDER.ZIP"));
    writePayrollArchive(emptied, folder(), program());
    const zip::ZipEntry freed = databaseEntry(emptied);
    EXPECT_LT(freed.size, full.size / 10);
    EXPECT_LE(freed.size, kMaxInflation * freed.compressedSize);

    // An archive of the file itself, freed pages and all, as the backups of
    // earlier versions were: past an allowance lowered below its freed pages
    // it is refused, naming the setting, and the setting lets it in.
    const QString older = QDir(program()).filePath(QStringLiteral("OUER.ZIP"));
    {
        QTemporaryDir snapshot;
        snapshotDatabase(program(), snapshot.filePath(QStringLiteral("program.sqlite")));
        zip::ZipArchive archive(older);
        archive.addFile(liveFile, QStringLiteral("TOETS/kovaldi.sqlite"));
        archive.addFile(snapshot.filePath(QStringLiteral("program.sqlite")), QStringLiteral("kovaldi.sqlite"));
        archive.write();
    }
    EXPECT_GT(databaseEntry(older).size, kMaxInflation * databaseEntry(older).compressedSize + 16 * kMB);
    ini::IniFile settings(programSettingsPath());
    settings.WriteString(QStringLiteral("Backup"), QStringLiteral("MaxInflationBytes"), QString::number(16 * kMB));
    try {
        restorePayrollArchive(older, folder());
        ADD_FAILURE() << "restored";
    } catch (const KovaldiError &e) {
        EXPECT_TRUE(e.message().contains("[Backup] MaxInflationBytes")) << e.message().toStdString();
    }

    restorePayrollArchive(withHistory, folder());
    EXPECT_EQ(historyRows(), rows);
    EXPECT_EQ(QDir(QDir(folder()).filePath(QStringLiteral("PDFPayslips"))).entryList(QDir::Files).size(), 20);
    restorePayrollArchive(emptied, folder());
    EXPECT_EQ(historyRows(), 0);
    settings.WriteString(QStringLiteral("Backup"), QStringLiteral("MaxInflationBytes"), QString::number(kGiB));
    restorePayrollArchive(older, folder());
    EXPECT_EQ(historyRows(), 0);
    std::cout << "[ figures  ] database with history " << full.size << " bytes in " << full.compressedSize << " (ratio "
              << double(full.size) / full.compressedSize << "); history emptied " << freed.size << " bytes in "
              << freed.compressedSize << " (ratio " << double(freed.size) / freed.compressedSize << ")\n";
}

TEST_F(RestoreSwapTest, TheRestoreLimitsAreReadFromTheSettingsWithTheirDefaults)
{
    const std::pair<const char *, qint64> cases[] = {
        {nullptr, 0}, {"123456", 123456}, {"0", 0}, {"-5", 0}, {"8G", 0},
    };
    ini::IniFile settings(programSettingsPath());
    for (const auto &[text, bytes] : cases) {
        if (text) {
            settings.WriteString(QStringLiteral("Backup"), QStringLiteral("MaxRestoreBytes"), QString::fromLatin1(text));
            settings.WriteString(QStringLiteral("Backup"), QStringLiteral("MaxInflationBytes"),
                                 QString::fromLatin1(text));
        }
        EXPECT_EQ(maxRestoreBytes(), bytes ? bytes : kDefaultMaxRestoreBytes) << (text ? text : "missing");
        EXPECT_EQ(maxInflationBytes(), bytes ? bytes : kInflationAllowance) << (text ? text : "missing");
    }
    EXPECT_EQ(kDefaultMaxRestoreBytes, qint64(8) * 1024 * 1024 * 1024);
    EXPECT_EQ(kInflationAllowance, qint64(2) * 1024 * 1024 * 1024);
}

}  // namespace
}  // namespace kv::data
