/*
 * Exercises ZipArchive, MatchesMask and SafeEntryPath against real files on disk. The archive
 * tests usually follow one path: create source files, queue them with addFiles, call write, then
 * read the archive back through entries or extractAll. The base folder has to be set before either
 * step that depends on it, since it decides both entry names and where extraction lands. Archives
 * that ZipArchive would not produce itself are built directly with libzip, and in one case patched
 * byte by byte afterwards. Failures are expected as InOutError, and the tests then look at the
 * disk to see what was left behind.
 */
#include "platform/zip/Zip.h"

#include "platform/rtl/RtlErrors.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <zip.h>

#include <tuple>

using kv::rtl::InOutError;
using kv::zip::MatchesMask;
using kv::zip::SafeEntryPath;
using kv::zip::ZipArchive;

namespace {

// GoogleTest constructs a new fixture for each TEST_F, so tests never see one another's files and
// may reuse names such as backup.zip.
class ZipTest : public ::testing::Test {
protected:
    QString path(const QString &relative) const { return m_dir.filePath(relative); }

    // Creates missing parent folders and replaces an existing file, then returns the full path.
    // The data reaches the disk when `out` is destroyed on return, so callers can use the file at
    // once.
    QString write(const QString &relative, const QByteArray &data) const
    {
        const QString file = path(relative);
        QDir().mkpath(QFileInfo(file).path());
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(data);
        return file;
    }

    static QByteArray read(const QString &file)
    {
        QFile in(file);
        // The marker keeps a file that cannot be opened apart from an empty one; otherwise the
        // check on empty.dat would pass even if it had never been extracted.
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("<missing>");
    }

    static QStringList names(const ZipArchive &zip)
    {
        QStringList result;
        // Reads the list through entries(), so it shows what is in the archive on disk, in archive
        // order, and not what is still pending.
        for (const auto &entry : zip.entries())
            result.append(entry.name);
        return result;
    }

    // Every file below the test folder, relative to it, sorted.
    QStringList allFiles() const
    {
        QStringList files;
        // Hidden files are included so that a leftover temporary file with a dot name would show
        // up too. Folders are not listed, so an empty one goes unnoticed.
        QDirIterator it(m_dir.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            files.append(QDir(m_dir.path()).relativeFilePath(it.next()));
        files.sort();
        return files;
    }

    // An archive written with libzip itself, holding whatever names we like.
    QString rawArchive(const QString &relative, const QList<std::pair<QByteArray, QByteArray>> &entries) const
    {
        const QString file = path(relative);
        int error = 0;
        // ZIP_TRUNCATE drops the contents of an earlier archive, which lets a loop reuse the same
        // file name.
        zip_t *zip = zip_open(QFile::encodeName(file).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        EXPECT_NE(zip, nullptr);
        for (const auto &[name, data] : entries) {
            // With the last argument 0 libzip neither copies nor frees the buffer. It reads the
            // bytes only in zip_close, so `entries` must stay alive and unchanged until then.
            zip_source_t *source = zip_source_buffer(zip, data.constData(), zip_uint64_t(data.size()), 0);
            EXPECT_GE(zip_file_add(zip, name.constData(), source, ZIP_FL_ENC_UTF_8), 0) << name.constData();
        }
        EXPECT_EQ(zip_close(zip), 0);
        return file;
    }

    QTemporaryDir m_dir;
};

QByteArray binaryData()
{
    QByteArray data;
    // Since 31 is odd, each full run of 256 bytes holds every byte value once, and i / 256 shifts
    // the pattern from run to run: byte 0 is 0, byte 256 is 1. Lost, swapped or text-converted
    // blocks therefore change the comparison. The final NUL makes 300001 bytes.
    for (int i = 0; i < 300000; ++i)
        data.append(char((i * 31 + i / 256) & 0xFF));
    data.append('\0');
    return data;
}

TEST_F(ZipTest, RoundTripKeepsFoldersBytesAndTimes)
{
    const QByteArray binary = binaryData();
    const QString text = write("src/Aanstel.txt", "one\r\ntwo\r\n");
    write("src/sub/deep/data.bin", binary);
    write("src/sub/empty.dat", {});
    write(QStringLiteral("src/sub/L\u00f6n \u00e9.txt"), "accents");
    // Classic ZIP time fields count in steps of two seconds, so an even second survives the round
    // trip exactly.
    const QDateTime stamp(QDate(2020, 3, 4), QTime(10, 20, 30));
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(stamp, QFileDevice::FileModificationTime));
    }

    ZipArchive out(path("backup.zip"));
    out.setBaseFolder(path("src"));
    EXPECT_EQ(out.addFiles(path("src"), "*.*", true), 4);
    out.write();

    ZipArchive in(path("backup.zip"));
    const auto entries = in.entries();
    ASSERT_EQ(entries.size(), 4);
    for (const auto &entry : entries) {
        if (entry.name == "sub/deep/data.bin") {
            EXPECT_EQ(entry.size, binary.size());
        }
        if (entry.name == "Aanstel.txt") {
            EXPECT_EQ(entry.modified, stamp);
        }
    }

    // This text is longer than the 10 bytes that replace it, so overwriting without truncating
    // would leave a visible tail.
    write("restore/Aanstel.txt", "an older, longer file that must be replaced");
    in.setBaseFolder(path("restore"));
    in.extractAll();
    EXPECT_EQ(read(path("restore/Aanstel.txt")), "one\r\ntwo\r\n");
    EXPECT_EQ(read(path("restore/sub/deep/data.bin")), binary);
    EXPECT_EQ(read(path("restore/sub/empty.dat")), QByteArray());
    EXPECT_EQ(read(path(QStringLiteral("restore/sub/L\u00f6n \u00e9.txt"))), "accents");
    EXPECT_EQ(QFileInfo(path("restore/Aanstel.txt")).lastModified(), stamp);
}

TEST(ZipMask, WildcardsIgnoreCaseAndFollowWindows)
{
    // The less obvious rows: "*.*" also takes names without a dot, and "trsaksie.*" takes
    // "Trsaksie", as on Windows. For "abcbc" with "a*bc" the first "bc" leaves text over, so the
    // star has to be stretched to "bc" before the mask fits.
    const std::tuple<const char *, const char *, bool> cases[] = {
        {"DATA.DB", "*.db", true},       {"data.db", "*.DB", true},        {"data.dbx", "*.db", false},
        {"db", "*.db", false},           {"README", "*.*", true},          {"README", "*", true},
        {".hidden", "*.*", true},        {"LOON01.DAT", "loon??.dat", true}, {"LOON1.DAT", "loon??.dat", false},
        {"a.b.c", "*.c", true},          {"abcbc", "a*bc", true},          {"ab", "a*b*c", false},
        {"Trsaksie", "trsaksie.*", true}, {"x*y", "x*y", true},            {"", "*", true},
    };
    for (const auto &[name, mask, expected] : cases)
        EXPECT_EQ(MatchesMask(name, mask), expected) << name << " / " << mask;
}

TEST_F(ZipTest, AddFilesTakesTheMaskAndSkipsTheArchiveItself)
{
    write("pay/A.DB", "a");
    write("pay/b.db", "b");
    write("pay/c.txt", "c");
    write("pay/sub/d.Db", "d");
    write("pay/backup.db", "an older backup kept in the same folder");

    ZipArchive flat(path("pay/backup.db"));
    flat.addFiles(path("pay"), "*.db");
    // backup.db fits the mask as well, but it is the archive being written and must stay out.
    // Without the third argument sub/d.Db is not reached.
    EXPECT_EQ(flat.pendingEntries(), QStringList({"A.DB", "b.db"}));

    ZipArchive deep(path("pay/backup.db"));
    deep.addFiles(path("pay"), "*.DB", true);
    deep.write();
    EXPECT_EQ(names(deep), QStringList({"A.DB", "b.db", "sub/d.Db"}));
}

TEST_F(ZipTest, EntriesAreNamedRelativeToTheBaseFolder)
{
    write("root/Payroll1/x.db", "x");
    write("root/Payroll1/sub/y.db", "y");
    const QString notes = write("elsewhere/notes.txt", "n");

    ZipArchive zip(path("out.zip"));
    zip.setBaseFolder(path("root"));
    zip.addFiles(path("root/Payroll1"), "*", true);
    // The backslash becomes a slash in the entry name, and the next call's "./" is dropped, so
    // both calls end up as extra/notes.txt.
    zip.addFile(notes, "extra\\notes.txt");
    zip.addFile(notes, "./extra/notes.txt");  // the same entry again: replaced, not doubled
    EXPECT_EQ(zip.pendingEntries(), QStringList({"Payroll1/sub/y.db", "Payroll1/x.db", "extra/notes.txt"}));

    EXPECT_THROW(zip.addFile(notes, "../notes.txt"), InOutError);
    EXPECT_THROW(zip.addFile(notes, "/notes.txt"), InOutError);
    // No name relative to root exists for this folder without climbing out through "..", so the
    // call is refused.
    EXPECT_THROW(zip.addFiles(path("elsewhere"), "*"), InOutError);  // outside the base folder
    EXPECT_THROW(zip.addFile(path("missing.txt"), "missing.txt"), InOutError);
}

TEST_F(ZipTest, WriteReplacesAnOlderArchiveOnlyWhenComplete)
{
    write("src/old.txt", "old");
    ZipArchive first(path("backup.zip"));
    first.addFiles(path("src"), "*");
    first.write();

    QFile::remove(path("src/old.txt"));
    write("src/new.txt", "new");
    ZipArchive second(path("backup.zip"));
    second.addFiles(path("src"), "*");
    second.write();
    // The second write starts from nothing: old.txt is gone, not merged with the new entry.
    EXPECT_EQ(names(second), QStringList({"new.txt"}));

    const QString vanishing = write("src/vanishing.txt", "gone before the write");
    ZipArchive failing(path("backup.zip"));
    failing.addFiles(path("src"), "*");
    // The file is removed after it was queued, so the failure comes in write() and not in
    // addFiles().
    QFile::remove(vanishing);
    try {
        failing.write();
        FAIL() << "a file that vanished was written";
    } catch (const InOutError &e) {
        // The error's path is the archive, while its message must also name the source file that
        // caused the failure.
        EXPECT_EQ(e.path(), path("backup.zip"));
        EXPECT_TRUE(e.message().contains(vanishing)) << e.message().toStdString();
    }
    EXPECT_EQ(names(failing), QStringList({"new.txt"}));
    EXPECT_EQ(allFiles(), QStringList({"backup.zip", "src/new.txt"}));  // no temporary file left

    ZipArchive empty(path("backup.zip"));
    empty.write();
    // entries() throws for a missing archive, so this also requires that writing with nothing
    // pending leaves a readable, empty archive.
    EXPECT_TRUE(names(empty).isEmpty());
}

TEST(ZipNames, SafeEntryPathNormalisesOrRefuses)
{
    // An empty expected value means refused. "a/../b.txt" never rises above its start and becomes
    // b.txt, while "a/../../x" drops one level below it. "a/.." is refused because no name
    // remains, and dots inside a longer name, as in "..a", are ordinary characters.
    const std::pair<const char *, const char *> cases[] = {
        {"a.txt", "a.txt"},       {"a/./b/../c", "a/c"},   {"dir/", "dir"},        {"a//b", "a/b"},
        {"a/../b.txt", "b.txt"},  {"..a/b..", "..a/b.."},  {"../evil.txt", ""},    {"/abs.txt", ""},
        {"a/../../x", ""},        {"a/..", ""},            {"C:/x.txt", ""},       {"c:x.txt", ""},
        {"..\\x.txt", ""},        {"a\\b.txt", ""},        {"\\\\server\\s", ""},  {"", ""},
        {".", ""},                {"sub/../../../x", ""},
    };
    for (const auto &[name, expected] : cases)
        EXPECT_EQ(SafeEntryPath(name), QString(expected)) << name;
}

TEST_F(ZipTest, HostileEntriesRefuseTheWholeArchive)
{
    const char *hostile[] = {"../evil.txt", "/abs.txt", "a/../../x", "C:/drive.txt", "..\\back.txt",
                             "sub/../../../up.txt"};
    for (const char *name : hostile) {
        // The good entry comes first, so extraction that checked names one at a time would already
        // have written it before reaching the bad one.
        const QString archive = rawArchive("hostile.zip", {{"good.txt", "fine"}, {name, "bad"}});
        ZipArchive zip(archive);
        EXPECT_TRUE(names(zip).contains(name));  // libzip stored the name as given
        // Two levels deep on purpose: "sub/../../../up.txt" would land directly in the test
        // folder, where allFiles can still see it.
        zip.setBaseFolder(path("base/target"));
        EXPECT_THROW(zip.extractAll(), InOutError) << name;
        EXPECT_EQ(allFiles(), QStringList({"hostile.zip"})) << name;  // not even the good entry
    }
}

TEST_F(ZipTest, ExtractionDoesNotFollowALinkOutOfTheFolder)
{
    QDir().mkpath(path("outside"));
    QDir().mkpath(path("base"));
    ASSERT_TRUE(QFile::link(path("outside"), path("base/link")));
    // "link/escaped.txt" has no ".." and is a proper relative name, so only looking at the folders
    // on disk reveals that it leads outside. first.txt must not appear either, which means the
    // check precedes all writing.
    const QString archive = rawArchive("linked.zip", {{"first.txt", "1"}, {"link/escaped.txt", "bad"}});

    ZipArchive zip(archive);
    zip.setBaseFolder(path("base"));
    EXPECT_THROW(zip.extractAll(), InOutError);
    EXPECT_TRUE(QDir(path("outside")).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path("base/first.txt")));
}

TEST_F(ZipTest, ProgressReportsEachFileInOrder)
{
    write("src/a.txt", "a");
    write("src/b.txt", "b");
    write("src/sub/c.txt", "c");
    QStringList calls;
    // Both archives report into the same `calls` list, captured by reference, so it is cleared
    // between writing and extracting. The index starts at 1.
    const auto record = [&](const QString &name, int index, int total) {
        calls.append(QStringLiteral("%1 %2/%3").arg(name).arg(index).arg(total));
    };
    const QStringList expected{"a.txt 1/3", "b.txt 2/3", "sub/c.txt 3/3"};

    ZipArchive out(path("backup.zip"));
    out.setProgress(record);
    out.addFiles(path("src"), "*", true);
    out.write();
    EXPECT_EQ(calls, expected);

    calls.clear();
    ZipArchive in(path("backup.zip"));
    in.setProgress(record);
    in.setBaseFolder(path("restore"));
    in.extractAll();
    EXPECT_EQ(calls, expected);

    // A callback that throws cancels the write and keeps the older archive.
    write("src/d.txt", "d");
    ZipArchive cancelled(path("backup.zip"));
    cancelled.setProgress([](const QString &, int index, int) {
        // Stops at the second of four files, when the new archive is under way but incomplete; the
        // three older entries must still be there.
        if (index == 2)
            kv::Abort();
    });
    cancelled.addFiles(path("src"), "*", true);
    EXPECT_THROW(cancelled.write(), kv::AbortError);
    EXPECT_EQ(names(cancelled), QStringList({"a.txt", "b.txt", "sub/c.txt"}));
}

// Sets the uncompressed size that the archive's headers give the entry
// `name`, at both places it is written (its local header and the central
// directory).
void declareSize(const QString &archive, const QByteArray &name, quint32 size)
{
    QFile file(archive);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    // Reads a two-byte little-endian number, the form in which ZIP headers store the name length.
    const auto field = [&](qsizetype at) { return quint8(bytes[at]) | quint8(bytes[at + 1]) << 8; };
    const struct {
        QByteArray signature;
        int nameLengthAt, nameAt, sizeAt;
    } headers[] = {{QByteArray("PK\x03\x04", 4), 26, 30, 22}, {QByteArray("PK\x01\x02", 4), 28, 46, 24}};
    for (const auto &header : headers) {
        qsizetype at = bytes.indexOf(header.signature);
        // Several entries share a signature, so the name behind it is compared, and the search
        // resumes after the 4 signature bytes when it differs.
        while (at >= 0 && bytes.mid(at + header.nameAt, field(at + header.nameLengthAt)) != name)
            at = bytes.indexOf(header.signature, at + 4);
        ASSERT_GE(at, 0) << name.constData();
        for (int i = 0; i < 4; ++i)
            bytes[at + header.sizeAt + i] = char((size >> (8 * i)) & 0xFF);
    }
    // readAll left the position at the end. The length has not changed, so writing from the start
    // replaces the old bytes exactly.
    file.seek(0);
    file.write(bytes);
}

TEST_F(ZipTest, AnEntryThatInflatesPastItsDeclaredSizeIsStopped)
{
    const QByteArray data(100000, 'z');
    for (const zip_int32_t method : {ZIP_CM_STORE, ZIP_CM_DEFLATE}) {
        SCOPED_TRACE(method == ZIP_CM_STORE ? "stored" : "deflated");
        const QString archive = rawArchive("lying.zip", {{"small.txt", "ok"}, {"big.txt", data}});
        {
            zip_t *zip = zip_open(QFile::encodeName(archive).constData(), 0, nullptr);
            ASSERT_NE(zip, nullptr);
            // Index 1 is big.txt, the second entry added. The archive must be closed before its
            // headers are patched, because zip_close writes them.
            ASSERT_EQ(zip_set_file_compression(zip, 1, method, 0), 0);
            ASSERT_EQ(zip_close(zip), 0);
        }
        declareSize(archive, "big.txt", 1000);
        ZipArchive zip(archive);
        // 2 bytes for small.txt plus the declared 1000, not the real 100000: the total comes from
        // the headers.
        EXPECT_EQ(zip.uncompressedTotal(), 1002);
        zip.setBaseFolder(path("out"));
        try {
            zip.extractAll();
            // Unlike FAIL, ADD_FAILURE does not return, so the cleanup and the other compression
            // method still run.
            ADD_FAILURE() << "extracted past the declared size";
        } catch (const InOutError &e) {
            EXPECT_TRUE(e.message().contains("more than the 1000 bytes it declares")) << e.message().toStdString();
        }
        EXPECT_FALSE(QFileInfo::exists(path("out/big.txt")));
        QDir(path("out")).removeRecursively();
    }
}

TEST_F(ZipTest, ReadErrorsNameTheArchive)
{
    const QString notZip = write("notes.zip", "this is no zip archive");
    for (const QString &archive : {notZip, path("missing.zip")}) {
        // Constructing the object does not throw even when the archive is missing or is no ZIP;
        // the error appears on first use, in extractAll or entries.
        ZipArchive zip(archive);
        zip.setBaseFolder(path("out"));
        try {
            zip.extractAll();
            FAIL() << "extracted " << archive.toStdString();
        } catch (const InOutError &e) {
            EXPECT_EQ(e.path(), archive);
            EXPECT_TRUE(e.message().contains(archive));
        }
        EXPECT_THROW(zip.entries(), InOutError);
    }
}

}  // namespace
