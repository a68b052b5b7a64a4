// The readers of outside files against hostile ones: each file is written
// into a temporary folder and read by its reader in a process of its own,
// which prints what the reader said and how long it took; the parent adds
// the process's peak memory (its maximum resident set, as /usr/bin/time -v
// shows it). Beside the hostile files stand files at the bounds, which are
// read, to show the most memory a file that is taken can cost.
//
//   readers_bench [--keep] [name ...]   every case, or the named ones
//   readers_bench --read KIND PATH      one file: KIND workbook, text or exchange
//
// Target: every hostile file refused within a second or two and every
// process below 512 MB.

#include "employees/ExchangeFiles.h"
#include "platform/excel/WorkbookValues.h"
#include "platform/rtl/TextFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <zip.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <tuple>
#include <vector>

// Builds the case files, has each one read in a fresh copy of this same program, and judges the
// run by peak memory. Control goes from main to runCases, which walks the table from cases(): a
// case's make function writes the file, then readInChild starts the program again with --read,
// where readOne does the reading. The workbook packages are streamed from generator functions
// through libzip, so a huge part is produced while it is being compressed. The exit code depends
// on each chosen file being written and on its peak memory; times and outcomes are only printed.
extern char **environ;

namespace {

using namespace kv;

// 2^20 bytes, so 15 * kMegabyte is 15,728,640.
constexpr qint64 kMegabyte = qint64(1) << 20;

// ---- the files

// A zip entry whose data a function writes piece by piece, so that a part
// of a gigabyte never stands in memory.
class GeneratedSource {
public:
    using Piece = std::function<QByteArray(qint64 index)>;  // empty at the end

    explicit GeneratedSource(Piece piece) : m_piece(std::move(piece)) {}

    // Hands libzip a raw pointer to this object, so the object must neither move nor die until
    // zip_close has returned.
    zip_source_t *source(zip_t *zip) { return zip_source_function(zip, &GeneratedSource::callback, this); }

private:
    // Answers libzip's commands. Read returns the number of bytes delivered, and 0 means the end
    // of the data; -1 reports a command that is not handled.
    static zip_int64_t callback(void *state, void *data, zip_uint64_t length, zip_source_cmd_t command)
    {
        auto *self = static_cast<GeneratedSource *>(state);
        switch (command) {
        case ZIP_SOURCE_OPEN:
            // Opening starts again at piece 0, so the same data comes out if the source is opened
            // more than once.
            self->m_index = 0;
            self->m_buffer.clear();
            self->m_at = 0;
            return 0;
        case ZIP_SOURCE_READ: {
            zip_uint64_t written = 0;
            // Pieces and reads need not line up: a read may take several pieces, and a piece may
            // last several reads. With length 8192 and pieces of 3000 bytes, it copies 3000, 3000
            // and 2192, and the 808 bytes left over wait in m_buffer for the next call.
            while (written < length) {
                if (self->m_at == self->m_buffer.size()) {
                    self->m_buffer = self->m_piece(self->m_index++);
                    self->m_at = 0;
                    // The end leaves an empty buffer with m_at at 0, so a further read asks for
                    // the next index again. A Piece must therefore keep returning empty once it
                    // has ended.
                    if (self->m_buffer.isEmpty())
                        break;
                }
                const qsizetype take = std::min<qsizetype>(self->m_buffer.size() - self->m_at, qsizetype(length - written));
                memcpy(static_cast<char *>(data) + written, self->m_buffer.constData() + self->m_at, size_t(take));
                self->m_at += take;
                written += zip_uint64_t(take);
            }
            return zip_int64_t(written);
        }
        case ZIP_SOURCE_CLOSE: return 0;
        case ZIP_SOURCE_STAT: {
            auto *st = static_cast<zip_stat_t *>(data);
            // Only the initialised structure is returned, with no field marked valid, so libzip is
            // not told the size beforehand and has to find it by reading.
            zip_stat_init(st);
            return sizeof(*st);
        }
        case ZIP_SOURCE_ERROR: return 2 * sizeof(int);
        // Nothing is released here, because the object belongs to the parts vector in writeXlsx.
        case ZIP_SOURCE_FREE: return 0;
        case ZIP_SOURCE_SUPPORTS:
            // The list must end with -1. Seek and tell are not offered, so the data can only be
            // read forward from an open.
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                  ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
        default: return -1;
        }
    }

    Piece m_piece;
    // The next piece to ask for, not the one now in m_buffer.
    qint64 m_index = 0;
    QByteArray m_buffer;
    // Bytes of m_buffer already handed out; when it equals the buffer's size, the next piece is
    // fetched.
    qsizetype m_at = 0;
};

GeneratedSource::Piece fixed(const QByteArray &bytes)
{
    // The bytes are captured by value, so the function can outlive the caller's array.
    return [bytes](qint64 index) { return index == 0 ? bytes : QByteArray(); };
}

// Opening, `pieces` pieces of body, closing.
GeneratedSource::Piece repeated(const QByteArray &opening, const std::function<QByteArray(qint64)> &body, qint64 pieces,
                                const QByteArray &closing)
{
    // With pieces = 3, index 0 gives the opening, 1 to 3 give body(0) to body(2), 4 gives the
    // closing and 5 onwards is empty. The body must not return an empty array, since that would
    // end the entry before the closing. Everything is captured by copy, because the function runs
    // long after this call.
    return [=](qint64 index) {
        if (index == 0)
            return opening;
        if (index <= pieces)
            return body(index - 1);
        return index == pieces + 1 ? closing : QByteArray();
    };
}

const QByteArray kSheetOpening = R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)";
const QByteArray kSheetClosing = "</sheetData></worksheet>";

// A workbook package: `sheets` sheets that each use `sheetPart`, and the
// shared strings when given.
bool writeXlsx(const QString &path, int sheets, GeneratedSource::Piece sheetPart, GeneratedSource::Piece strings = {})
{
    QByteArray book = R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
                      R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets>)";
    // Each listed sheet has its own name and sheetId but the same rId1, so ten sheets cost one
    // part in the package while a reader meets ten. QString::arg fills both %1 places with the
    // same number.
    for (int s = 1; s <= sheets; ++s)
        book += QStringLiteral(R"(<sheet name="S%1" sheetId="%1" r:id="rId1"/>)").arg(s).toUtf8();
    book += "</sheets></workbook>";
    QByteArray relations = R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
                           R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)";
    // The relationship and the part itself hang on the same test, so the package never points to a
    // shared strings part that it lacks.
    if (strings)
        relations += R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>)";
    relations += "</Relationships>";
    // Owns the sources until the function returns. It must be filled completely before the loop
    // below hands out pointers to its elements, as growing the vector would move them.
    std::vector<std::pair<const char *, GeneratedSource>> parts;
    parts.emplace_back("_rels/.rels",
                       GeneratedSource(fixed(R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
                                             R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>)"
                                             "</Relationships>")));
    parts.emplace_back("xl/workbook.xml", GeneratedSource(fixed(book)));
    parts.emplace_back("xl/_rels/workbook.xml.rels", GeneratedSource(fixed(relations)));
    parts.emplace_back("xl/worksheets/sheet1.xml", GeneratedSource(std::move(sheetPart)));
    if (strings)
        parts.emplace_back("xl/sharedStrings.xml", GeneratedSource(std::move(strings)));
    int error = 0;
    // ZIP_TRUNCATE discards whatever an existing file at this path held.
    zip_t *zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip)
        return false;
    for (auto &[name, source] : parts) {
        const zip_int64_t index = zip_file_add(zip, name, source.source(zip), ZIP_FL_ENC_UTF_8);
        if (index < 0)
            return false;
        // The repeated rows shrink to a small fraction under deflate, which is how a small file on
        // disk unpacks to a gigabyte.
        zip_set_file_compression(zip, zip_uint64_t(index), ZIP_CM_DEFLATE, 9);
    }
    // libzip reads the sources and writes the file here, not in zip_file_add, so this is where the
    // generators run and where most write errors appear.
    return zip_close(zip) == 0;
}

// Gives the entry another uncompressed size in its local header and in the
// directory, as a crafted file does.
bool claimSize(const QString &path, const QByteArray &entry, quint32 size)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    QByteArray zip = file.readAll();
    int patched = 0;
    // The name and the uncompressed size stand at bytes 30 and 22 of a local file header, and at
    // 46 and 24 of a central directory header.
    for (const auto &[signature, nameAt, sizeAt] : {std::tuple{"PK\x03\x04", 30, 22}, std::tuple{"PK\x01\x02", 46, 24}}) {
        // The signature can also turn up by chance inside compressed data, or belong to another
        // entry, so a match counts only when the entry's name follows at its fixed place.
        for (qsizetype at = zip.indexOf(signature); at >= 0; at = zip.indexOf(signature, at + 1)) {
            if (zip.mid(at + nameAt, entry.size()) != entry)
                continue;
            // ZIP numbers are little-endian: 1 MB, 0x00100000, is written as 00 00 10 00.
            for (int i = 0; i < 4; ++i)
                zip[at + sizeAt + i] = char((size >> (8 * i)) & 0xFF);
            ++patched;
            break;
        }
    }
    file.seek(0);
    // Both headers must have been found, otherwise nothing is written. The patch keeps the length,
    // so writing from position 0 replaces the whole file.
    return patched == 2 && file.write(zip) == zip.size();
}

// A text file of `bytes` bytes: `line` again and again.
bool writeText(const QString &path, const QByteArray &line, qint64 bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // Whole lines are gathered to at least 1 MB, so that writing takes few calls. The line must
    // not be empty, or this loop would never end.
    QByteArray block;
    while (block.size() < kMegabyte)
        block += line;
    // The last block is cut to reach the exact size, which may fall inside a line. For 15 MB of
    // the 6-byte "SMITH,", a block is 1,048,578 bytes: 14 go out whole and the last is cut to
    // 1,048,548.
    for (qint64 written = 0; written < bytes; written += block.size())
        if (file.write(block.left(qsizetype(std::min<qint64>(block.size(), bytes - written)))) < 0)
            return false;
    return true;
}

// `sheets` .xls sheets each declaring the whole sheet of the format
// (65 536 rows by 256 columns), through python3-xlwt.
bool writeWideXls(const QString &path, int sheets)
{
    // Two cells in opposite corners are enough to stretch the sheet's declared range over all
    // 65,536 rows and 256 columns. Path and count travel as arguments, so the path needs no
    // quoting inside the script.
    const QString script = QStringLiteral("import sys, xlwt\n"
                                          "book = xlwt.Workbook()\n"
                                          "for s in range(int(sys.argv[2])):\n"
                                          "    sheet = book.add_sheet('S%d' % s)\n"
                                          "    sheet.write(0, 0, 'first')\n"
                                          "    sheet.write(65535, 255, 'last')\n"
                                          "book.save(sys.argv[1])\n");
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, path, QString::number(sheets)});
    // Gives Python two minutes. If it cannot start, or xlwt is not installed, the result is false
    // and the case is reported as one that cannot be written.
    return python.waitForFinished(120000) && python.exitCode() == 0;
}

QByteArray irp5Line(qint64 n)
{
    // Only the first field changes with n; the line ends in CR LF.
    return QStringLiteral("%1,SMITH J,SMITH,JOHN PETER,JP,Married,Male,1980/01/01,8001015009087,,A,1234567890,"
                          "ABSA,632005,4071234567,1,SMITH J,PRETORIA,1\r\n")
        .arg(n)
        .toUtf8();
}

QByteArray cellsRow(int cells, const QByteArray &cell)
{
    // Neither the row nor the cells passed in by the cases carry a reference, so their position
    // follows from their order alone. The length is 11 bytes plus the cells: 64 cells of 15 bytes
    // make 971.
    QByteArray row = "<row>";
    for (int c = 0; c < cells; ++c)
        row += cell;
    return row + "</row>";
}

// The name is both what the command line selects by and what runCases derives the file suffix
// from, so a new case needs a fitting prefix. A make that returns false fails the run.
struct Case {
    const char *name;
    const char *kind;  // how --read reads it
    const char *what;
    std::function<bool(const QString &path)> make;
};

// Only builds the table; no file is written until a case's make is called. The functions outlive
// this call, so they capture by value.
std::vector<Case> cases()
{
    const auto bomb = [](qint64 megabytes) {
        // A row is 971 bytes, so 1000 MB gives 1,048,576,000 / 971 = 1,079,892 rows, or about 69
        // million cells. The division rounds down, which leaves the sheet slightly under the
        // stated size.
        const QByteArray row = cellsRow(64, "<c><v>1</v></c>");
        return repeated(kSheetOpening, [row](qint64) { return row; }, megabytes * kMegabyte / row.size(), kSheetClosing);
    };
    return {
        {"xlsx-1000MB-declared", "workbook", "a sheet of 1000 MB, its size recorded in the directory",
         [=](const QString &path) { return writeXlsx(path, 1, bomb(1000)); }},
        {"xlsx-1000MB-lying", "workbook", "the same, the directory claiming 1 MB",
         [=](const QString &path) {
             return writeXlsx(path, 1, bomb(1000)) && claimSize(path, "xl/worksheets/sheet1.xml", quint32(kMegabyte));
         }},
        {"xlsx-sheet-10-times", "workbook", "a sheet of 40 MB without values, listed as ten sheets",
         [](const QString &path) {
             const QByteArray row = cellsRow(200, "<c/>");
             return writeXlsx(path, 10,
                              repeated(kSheetOpening, [row](qint64) { return row; }, 40 * kMegabyte / row.size(), kSheetClosing));
         }},
        {"xlsx-3M-cells", "workbook", "3 000 000 numbers in 60 MB",
         [](const QString &path) {
             // 40 cells in each of 75,000 rows make the 3,000,000.
             const QByteArray row = cellsRow(40, "<c><v>7.5</v></c>");
             return writeXlsx(path, 1, repeated(kSheetOpening, [row](qint64) { return row; }, 75000, kSheetClosing));
         }},
        {"xlsx-3M-strings", "workbook", "3 000 000 shared texts",
         [](const QString &path) {
             // The sheet is left empty, so the cost measured is that of the shared strings alone.
             return writeXlsx(path, 1, fixed(kSheetOpening + kSheetClosing),
                              repeated("<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">",
                                       [](qint64) { return QByteArray("<si><t>w</t></si>"); }, 3000000, "</sst>"));
         }},
        {"xlsx-2.4M-cells", "workbook", "at the bounds: 2 400 000 numbers and texts of a shared 1 000",
         [](const QString &path) {
             QByteArray row = "<row>";
             // Odd columns hold a number, even ones an index into the shared strings. The
             // remainder keeps each index below the 1,000 entries written: column 2 gives 74,
             // column 28 gives 1036 % 1000 = 36.
             for (int c = 0; c < 40; ++c)
                 row += c % 2 ? QByteArray("<c><v>7.5</v></c>")
                              : QStringLiteral("<c t=\"s\"><v>%1</v></c>").arg(c * 37 % 1000).toUtf8();
             row += "</row>";
             return writeXlsx(path, 1, repeated(kSheetOpening, [row](qint64) { return row; }, 60000, kSheetClosing),
                              repeated("<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">",
                                       [](qint64 i) { return QStringLiteral("<si><t>Werker %1</t></si>").arg(i).toUtf8(); },
                                       1000, "</sst>"));
         }},
        {"xls-20-whole-sheets", "workbook", "20 sheets of a few cells, each declaring 65 536 x 256 cells",
         [](const QString &path) { return writeWideXls(path, 20); }},
        {"csv-200MB", "workbook", "200 MB of register lines",
         [](const QString &path) { return writeText(path, "1,Worker,8,8,8,8,8,0,0,8,8,8,8,8,0,0\r\n", 200 * kMegabyte); }},
        {"csv-60MB-one-line", "workbook", "60 MB without a line break",
         [](const QString &path) { return writeText(path, "1,2,3,4,5,6,7,8,9,", 60 * kMegabyte); }},
        {"csv-60MB-cells", "workbook", "60 MB of short fields, 30 000 000 of them",
         [](const QString &path) {
             QByteArray line;
             for (int c = 0; c < 50; ++c)
                 line += "1,";
             // Turns the last comma into the line break, so that a line has 50 fields and not a
             // 51st empty one.
             line[line.size() - 1] = '\n';
             return writeText(path, line, 60 * kMegabyte);
         }},
        {"csv-2.4M-texts", "workbook", "at the bounds: 2 400 000 texts of ten letters",
         [](const QString &path) {
             QByteArray line;
             for (int c = 0; c < 40; ++c)
                 line += QStringLiteral("Werker%1,").arg(1000 + c).toUtf8();
             line[line.size() - 1] = '\n';
             // Forty texts of 11 bytes with their separator make a line of 440 bytes. Asking for
             // 60,000 times that gives 2,400,000 texts and ends exactly at a line end.
             return writeText(path, line, 60000 * line.size());
         }},
        {"exchange-200MB", "exchange", "200 MB of tax-certificate lines",
         [](const QString &path) { return writeText(path, irp5Line(1), 200 * kMegabyte); }},
        {"exchange-15MB-one-line", "exchange", "15 MB without a line break",
         [](const QString &path) { return writeText(path, "SMITH,", 15 * kMegabyte); }},
        {"exchange-15MB-empty-lines", "exchange", "15 MB of empty lines",
         [](const QString &path) { return writeText(path, "\r\n", 15 * kMegabyte); }},
        {"exchange-binary", "exchange", "15 MB of a database file (NUL bytes)",
         [](const QString &path) { return writeText(path, QByteArray("SQLite format 3\0\0\0\0", 20), 15 * kMegabyte); }},
        {"exchange-15MB", "exchange", "at the bounds: 15 MB of tax-certificate lines",
         [](const QString &path) { return writeText(path, irp5Line(12345), 15 * kMegabyte); }},
    };
}

// ---- reading one file, in the child

int readOne(const QString &kind, const QString &path)
{
    QElapsedTimer timer;
    timer.start();
    QString outcome;
    try {
        if (kind == QLatin1String("workbook")) {
            const excel::WorkbookValues book = excel::ReadWorkbook(path);
            qint64 cells = 0;
            for (int s = 0; s < book.sheetCount(); ++s) {
                const excel::CellRange used = book.usedRange(s);
                // First and last are both inclusive, hence the + 1: rows 0 to 65535 by columns 0
                // to 255 count as 16,777,216 cells. The cast on the first factor makes the product
                // 64-bit.
                cells += used.isEmpty() ? 0 : qint64(used.lastRow - used.firstRow + 1) * (used.lastColumn - used.firstColumn + 1);
            }
            outcome = QStringLiteral("read: %1 sheets, %2 cells in their used ranges").arg(book.sheetCount()).arg(cells);
        } else if (kind == QLatin1String("text")) {
            outcome = QStringLiteral("read: %1 lines").arg(rtl::ReadTextFile(path).size());
        } else {
            // Any kind other than workbook and text is read as an exchange file.
            outcome = QStringLiteral("read: %1 lines").arg(employees::readExchangeFile(path).size());
        }
    } catch (const KovaldiError &e) {
        // A refusal is a normal outcome and the child still returns 0. Line breaks in the message
        // become spaces to keep the report on one line.
        outcome = QStringLiteral("refused: ") + QString(e.message()).replace(QLatin1Char('\n'), QLatin1Char(' '));
    }
    // The workbook has gone out of scope by now, so its time includes counting the cells and
    // freeing the book.
    std::printf("   %.2f s  %s\n", double(timer.nsecsElapsed()) / 1e9, qPrintable(outcome));
    std::fflush(stdout);
    return 0;
}

// ---- the cases, each in a child process

// Runs `--read kind path` in a new process; its peak memory in megabytes,
// or -1 when it could not run.
double readInChild(const char *kind, const QString &path)
{
    // These arrays must stay alive as named variables, because argv below points into them.
    const QByteArray self = QFile::encodeName(QCoreApplication::applicationFilePath());
    const QByteArray file = QFile::encodeName(path);
    char *argv[] = {const_cast<char *>(self.constData()), const_cast<char *>("--read"), const_cast<char *>(kind),
                    const_cast<char *>(file.constData()), nullptr};
    pid_t child = 0;
    // Without file actions or attributes the child inherits standard output, so its line appears
    // between the two that the parent prints. posix_spawn returns an error number, not -1.
    if (posix_spawn(&child, self.constData(), nullptr, nullptr, argv, environ) != 0)
        return -1;
    int status = 0;
    rusage usage{};
    // wait4 gives the usage of this one child. getrusage for all children would give the largest
    // peak so far, and a heavy case would hide the lighter ones after it. A child ended by a
    // signal yields -1.
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status))
        return -1;
    return double(usage.ru_maxrss) / 1024.0;  // Linux gives kilobytes
}

int runCases(const QStringList &only, bool keep)
{
    QTemporaryDir folder;
    // With --keep the folder and its files stay on disk after the run.
    folder.setAutoRemove(!keep);
    bool allWell = true;
    for (const Case &c : cases()) {
        // No names means every case; otherwise a case runs only if its full name was given.
        if (!only.isEmpty() && !only.contains(QLatin1String(c.name)))
            continue;
        // "xlsx" has to be tested before "xls", since every name that starts with the first also
        // starts with the second.
        const QString path = folder.filePath(QString::fromLatin1(c.name)
                                             + (QByteArray(c.name).startsWith("xlsx") ? ".xlsx"
                                                : QByteArray(c.name).startsWith("xls") ? ".xls"
                                                : QByteArray(c.name).startsWith("csv") ? ".csv" : ".txt"));
        if (!c.make(path)) {
            std::printf("%s: cannot be written\n", c.name);
            allWell = false;
            continue;
        }
        std::printf("%s: %s (%.1f MB on disk)\n", c.name, c.what, double(QFileInfo(path).size()) / double(kMegabyte));
        // Flushed before the child starts; otherwise, with output going to a pipe, the child's
        // line could come out ahead of this heading.
        std::fflush(stdout);
        const double peak = readInChild(c.kind, path);
        std::printf("   peak memory %.0f MB\n", peak);
        // A peak of -1 fails the run, and so does exactly 512. One bad case does not stop the ones
        // after it.
        allWell = allWell && peak >= 0 && peak < 512;
        // Removed at once, so that only one case's file takes up disk space at a time.
        if (!keep)
            QFile::remove(path);
    }
    if (keep)
        std::printf("files kept in %s\n", qPrintable(folder.path()));
    return allWell ? 0 : 1;
}

}  // namespace

int main(int argc, char **argv)
{
    // Must exist before readInChild, which asks it for the path of the program to start.
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    // Tested first, so a child goes straight to reading and cannot start the cases again.
    if (args.size() == 3 && args[0] == QLatin1String("--read"))
        return readOne(args[1], args[2]);
    // Takes the flag out of the list wherever it stands, leaving only case names.
    const bool keep = args.removeAll(QStringLiteral("--keep")) > 0;
    return runCases(args, keep);
}
