// Reading workbooks that other programs wrote: CSV files, .xlsx from
// openpyxl and from a package put together by hand, .xls from xlwt; and
// refusing damaged files whole.

#include "platform/excel/Workbook.h"
#include "platform/excel/WorkbookValues.h"
#include "platform/rtl/RtlErrors.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <zip.h>

#include <functional>

namespace kv::excel {

void PrintTo(const CellValue &v, std::ostream *os);

namespace {

using Entries = std::vector<std::pair<QByteArray, QByteArray>>;

// Debian's interpreter holds python3-openpyxl and python3-xlwt; another
// python3 on the PATH may not.
QString python()
{
    return QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3") : QStringLiteral("python3");
}

class WorkbookReadTest : public ::testing::Test {
protected:
    QString path(const QString &name) const { return m_dir.filePath(name); }

    QString writeFile(const QString &name, const QByteArray &bytes) const
    {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path(name);
    }

    static QByteArray readFile(const QString &file)
    {
        QFile in(file);
        EXPECT_TRUE(in.open(QIODevice::ReadOnly));
        return in.readAll();
    }

    // The zip file with the uncompressed size of one entry changed, in its
    // local header and in the directory alike, as a crafted file would.
    static QByteArray withDeclaredSize(QByteArray zip, const QByteArray &entry, quint32 size)
    {
        const auto patch = [&](const char *signature, int nameAt, int sizeAt) {
            for (qsizetype at = zip.indexOf(signature); at >= 0; at = zip.indexOf(signature, at + 1)) {
                if (zip.mid(at + nameAt, entry.size()) != entry)
                    continue;
                for (int i = 0; i < 4; ++i)
                    zip[at + sizeAt + i] = char((size >> (8 * i)) & 0xFF);
                return true;
            }
            return false;
        };
        EXPECT_TRUE(patch("PK\x03\x04", 30, 22)) << "local header of " << entry.constData();
        EXPECT_TRUE(patch("PK\x01\x02", 46, 24)) << "directory entry of " << entry.constData();
        return zip;
    }

    QString writeZip(const QString &name, const Entries &entries) const
    {
        int error = 0;
        zip_t *zip = zip_open(QFile::encodeName(path(name)).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        EXPECT_NE(zip, nullptr);
        for (const auto &[entry, data] : entries) {
            zip_source_t *source = zip_source_buffer(zip, data.constData(), zip_uint64_t(data.size()), 0);
            EXPECT_GE(zip_file_add(zip, entry.constData(), source, ZIP_FL_ENC_UTF_8), 0) << entry.constData();
        }
        EXPECT_EQ(zip_close(zip), 0);
        return path(name);
    }

    // A workbook written by another program, through make_fixture.py.
    QString fixture(const QString &kind) const
    {
        const QString file = path(QStringLiteral("fixture.") + kind);
        QProcess process;
        process.start(python(), {QStringLiteral(KOVALDI_EXCEL_FIXTURE_SCRIPT), kind, file});
        EXPECT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitCode(), 0) << "make_fixture.py " << kind.toStdString()
                                         << " failed (scripts/setup installs python3-openpyxl and python3-xlwt): "
                                         << process.readAllStandardError().toStdString();
        return file;
    }

    // A package made by hand, with what neither writer above puts in a
    // file: shared strings with runs, phonetic runs and escapes, cells and
    // rows without references, prefixed element names, dates as text.
    Entries handmadePackage(const QByteArray &sheet) const
    {
        return {
            {"_rels/.rels",
             R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
                <Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>
                </Relationships>)"},
            {"xl/workbook.xml",
             R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
                <bookViews><workbookView/></bookViews>
                <sheets><sheet name="Handmade" sheetId="1" r:id="rIdA"/><sheet name="Chart" sheetId="2" r:id="rIdB"/></sheets>
                </workbook>)"},
            {"xl/_rels/workbook.xml.rels",
             R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
                <Relationship Id="rIdA" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/../worksheets/data.xml"/>
                <Relationship Id="rIdB" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/chartsheet" Target="chartsheets/sheet1.xml"/>
                <Relationship Id="rIdS" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="/xl/sharedStrings.xml"/>
                <Relationship Id="rIdL" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink" Target="https://example.com" TargetMode="External"/>
                </Relationships>)"},
            {"xl/sharedStrings.xml",
             R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="2" uniqueCount="2">
                <si><t>Line_x000D_break_x005F_x000D_</t></si>
                <si><r><t xml:space="preserve">Rich </t></r><r><rPr><b/></rPr><t>text</t></r><rPh sb="0" eb="1"><t>PHONETIC</t></rPh></si>
                </sst>)"},
            {"xl/worksheets/data.xml", sheet},
        };
    }

    static QByteArray handmadeSheet()
    {
        return R"(<x:worksheet xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><x:sheetData>
            <x:row><x:c t="s"><x:v>0</x:v></x:c><x:c t="s" s="3"><x:v>1</x:v></x:c><x:c s="2"/><x:c><x:v>1.5E-3</x:v></x:c></x:row>
            <x:row r="3"><x:c r="B3" t="str"><x:f>A1&amp;""</x:f><x:v>computed</x:v></x:c><x:c t="e"><x:v>#DIV/0!</x:v></x:c></x:row>
            <x:row><x:c r="A4" t="d"><x:v>2024-02-29</x:v></x:c><x:c r="B4" t="d"><x:v>2024-03-01T06:00:00</x:v></x:c>
              <x:c r="C4" t="b"><x:v>true</x:v></x:c>
              <x:c r="D4" t="inlineStr"><x:is><x:r><x:t>in</x:t></x:r><x:r><x:rPr><x:b/></x:rPr><x:t xml:space="preserve">line </x:t></x:r></x:is></x:c>
              <x:c r="E4"><x:f>1/0</x:f></x:c></x:row>
            </x:sheetData></x:worksheet>)";
    }

    QTemporaryDir m_dir;
};

using Grid = std::vector<std::vector<CellValue>>;

CellValue n(double v) { return CellValue::number(v); }
CellValue t(const char *text) { return CellValue::text(QString::fromUtf8(text)); }
const CellValue e;

void expectGrid(const WorkbookValues &book, int sheet, const Grid &grid, const std::string &what)
{
    for (size_t r = 0; r < grid.size(); ++r) {
        for (size_t c = 0; c < grid[r].size(); ++c)
            EXPECT_EQ(book.cell(sheet, int(r) + 1, int(c) + 1), grid[r][c])
                << what << ": " << CellRange::cell(int(r) + 1, int(c) + 1).toString().toStdString();
    }
}

TEST_F(WorkbookReadTest, CsvFieldsAsTheSpreadsheetOpensThem)
{
    struct Case {
        const char *what;
        QByteArray bytes;
        char separator;
        bool numbers;
        Grid expected;
        CellRange used;
    };
    const std::vector<Case> cases{
        {"plain lines", "Nr,Name\r\n7,Worker A\r\n12,Worker B,\r\n", ',', true,
         {{t("Nr"), t("Name")}, {n(7), t("Worker A")}, {n(12), t("Worker B"), e}}, CellRange(1, 1, 3, 2)},
        {"quoted separators, quotes and line breaks", "\"a,b\",\"say \"\"hi\"\"\",\"two\r\nlines\"\n\"\",x\n", ',', true,
         {{t("a,b"), t("say \"hi\""), t("two\nlines")}, {e, t("x")}}, CellRange(1, 1, 2, 3)},
        {"text around a quote is kept", "ab\"c\",\"q\"r,  \"s\"\n", ',', true, {{t("ab\"c\""), t("qr"), t("  \"s\"")}},
         CellRange(1, 1, 1, 3)},
        {"Windows-1252 letters", "Caf\xE9,\x80 5\n", ',', true, {{t("Café"), t("€ 5")}}, CellRange(1, 1, 1, 2)},
        {"UTF-8 with its byte order mark", "\xEF\xBB\xBF" "Caf\xC3\xA9,\xE2\x82\xAC\n", ',', true, {{t("Café"), t("€")}},
         CellRange(1, 1, 1, 2)},
        {"UTF-16 with its byte order mark, a quoted line break", QByteArray("\xFF\xFE" "7\0,\0\"\0a\0\r\0\n\0\xe9\0\"\0\n\0", 20),
         ',', true, {{n(7), t("a\né")}}, CellRange(1, 1, 1, 2)},
        {"numbers and what only looks like one", "-3.5, 7 ,1e3,.5,+2,12a,1.2.3,0x10,1,5\n", ',', true,
         {{n(-3.5), n(7), n(1000), n(0.5), n(2), t("12a"), t("1.2.3"), t("0x10"), n(1), n(5)}}, CellRange(1, 1, 1, 10)},
        {"a decimal comma is text", "7,5;\"8.25\";x\n", ';', true, {{t("7,5"), n(8.25), t("x")}}, CellRange(1, 1, 1, 3)},
        {"numbers left as text", "007;-1.5\n", ';', false, {{t("007"), t("-1.5")}}, CellRange(1, 1, 1, 2)},
        {"tab separated", "a\tb\t\tc", '\t', true, {{t("a"), t("b"), e, t("c")}}, CellRange(1, 1, 1, 4)},
        {"blank lines are empty rows, no final line break", "\n\nx,\n\ny", ',', true, {{e}, {e}, {t("x"), e}, {e}, {t("y")}},
         CellRange(3, 1, 5, 1)},
        {"lone CR ends a line", "a\rb\r", ',', true, {{t("a")}, {t("b")}}, CellRange(1, 1, 2, 1)},
        {"empty file", "", ',', true, {{e}}, CellRange()},
    };
    for (const Case &c : cases) {
        const QString file = writeFile(QStringLiteral("Register.csv"), c.bytes);
        ReadOptions options;
        options.csvSeparator = QLatin1Char(c.separator);
        options.csvNumbers = c.numbers;
        const WorkbookValues book = ReadWorkbook(file, options);
        EXPECT_EQ(book.sheetNames(), QStringList{QStringLiteral("Register")}) << c.what;
        expectGrid(book, 0, c.expected, c.what);
        EXPECT_EQ(book.usedRange(0), c.used) << c.what;
    }
}

TEST_F(WorkbookReadTest, AnXlsxWrittenByOpenpyxl)
{
    const WorkbookValues book = ReadWorkbook(fixture(QStringLiteral("xlsx")));
    EXPECT_EQ(book.sheetNames(), (QStringList{"Register", "Second", "Empty"}));
    EXPECT_EQ(book.activeSheet(), 1);
    expectGrid(book, 0,
               {{t("Employee"), n(7), n(7.25), n(-0.1)},
                {n(1), n(0), n(45351), n(45352.25)},
                {e, t("  spaced  "), t("Employee"), t("Ñandú € naïve")}},
               "Register");
    EXPECT_EQ(book.cell(0, 50, 44), n(42));
    EXPECT_EQ(book.usedRange(0), CellRange(1, 1, 50, 44));
    EXPECT_EQ(book.sheet(QStringLiteral("SECOND")).cell(2, 2), t("on the second sheet"));
    EXPECT_EQ(book.usedRange(book.sheetIndex(QStringLiteral("Second"))), CellRange::cell(2, 2));
    EXPECT_TRUE(book.usedRange(2).isEmpty());
    EXPECT_EQ(book.sheetIndex(QStringLiteral("None")), -1);
    EXPECT_THROW(book.sheet(QStringLiteral("None")), rtl::InOutError);
}

TEST_F(WorkbookReadTest, AnXlsxPutTogetherByHand)
{
    const WorkbookValues book = ReadWorkbook(writeZip(QStringLiteral("hand.xlsx"), handmadePackage(handmadeSheet())));
    EXPECT_EQ(book.sheetNames(), (QStringList{"Handmade", "Chart"}));
    EXPECT_EQ(book.activeSheet(), 0);
    expectGrid(book, 0,
               {{t("Line\rbreak_x000D_"), t("Rich text"), e, n(0.0015)},
                {e},
                {e, t("computed"), t("#DIV/0!")},
                {n(45351), n(45352.25), n(1), t("inline "), e}},
               "Handmade");
    EXPECT_EQ(book.usedRange(0), CellRange(1, 1, 4, 4));
    EXPECT_TRUE(book.usedRange(1).isEmpty()) << "a chart sheet holds no cells";
}

TEST_F(WorkbookReadTest, AnXlsWrittenByXlwt)
{
    const WorkbookValues book = ReadWorkbook(fixture(QStringLiteral("xls")));
    EXPECT_EQ(book.sheetNames(), (QStringList{"Hours", "Other"}));
    EXPECT_EQ(book.activeSheet(), 0);
    expectGrid(book, 0,
               {{t("Employee"), n(7), n(7.25), n(-1234567.891)},
                {n(1), n(0), n(45351), n(45352.25)},
                {e, t("  spaced  "), e, t("Ñandú € naïve")}},
               "Hours");
    EXPECT_EQ(book.cell(0, 50, 44), n(42));
    EXPECT_EQ(book.usedRange(0), CellRange(1, 1, 50, 44));
    EXPECT_EQ(book.sheet(QStringLiteral("Other")).cell(2, 2), t("on the second sheet"));
}

TEST_F(WorkbookReadTest, TheFormatIsTakenFromTheContentWhateverTheName)
{
    Workbook written;
    written.addSheet(QStringLiteral("S")).setNumber(1, 1, 5);
    written.save(path(QStringLiteral("really an xlsx.xls")));
    EXPECT_EQ(ReadWorkbook(path(QStringLiteral("really an xlsx.xls"))).cell(0, 1, 1), n(5));

    QFile::copy(fixture(QStringLiteral("xls")), path(QStringLiteral("really an xls.csv")));
    EXPECT_EQ(ReadWorkbook(path(QStringLiteral("really an xls.csv"))).sheetNames().first(), QStringLiteral("Hours"));

    writeFile(QStringLiteral("hours.dat"), "1,2\n");
    ReadOptions asCsv;
    asCsv.format = WorkbookFormat::Csv;
    EXPECT_EQ(ReadWorkbook(path(QStringLiteral("hours.dat")), asCsv).cell(0, 1, 2), n(2));
    EXPECT_THROW(ReadWorkbook(path(QStringLiteral("hours.dat"))), rtl::InOutError) << "neither workbook nor .csv";
}

TEST_F(WorkbookReadTest, ADamagedFileIsRefusedWholeNamingTheFile)
{
    Workbook written;
    Sheet &sheet = written.addSheet(QStringLiteral("S"));
    for (int row = 1; row <= 200; ++row)
        sheet.setText(row, 1, QStringLiteral("row %1 of a sheet that compresses to something").arg(row));
    written.save(path(QStringLiteral("good.xlsx")));
    const QByteArray good = readFile(path(QStringLiteral("good.xlsx")));
    const QByteArray xls = readFile(fixture(QStringLiteral("xls")));

    // The sheet's compressed data with one byte changed.
    QByteArray flipped = good;
    const qsizetype header = flipped.indexOf("xl/worksheets/sheet1.xml") - 30;
    ASSERT_EQ(flipped.mid(header, 4), QByteArray("PK\x03\x04"));
    const int nameLength = uchar(flipped[header + 26]) | uchar(flipped[header + 27]) << 8;
    const int extraLength = uchar(flipped[header + 28]) | uchar(flipped[header + 29]) << 8;
    flipped[header + 30 + nameLength + extraLength + 40] = char(flipped[header + 30 + nameLength + extraLength + 40] ^ 0x5A);

    const auto handmade = [&](const QByteArray &sheetXml) { return handmadePackage(sheetXml); };
    const auto withRow = [](const char *row) {
        return QByteArray(R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)") + row
               + "</sheetData></worksheet>";
    };
    struct Case {
        const char *what;
        std::function<QString()> make;
        const char *reason = "";  // a part of the message, where it matters
    };
    // A text file, or one that claims the size but holds nothing.
    const auto sparse = [&](const QString &name, qint64 size) {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(size));
        return path(name);
    };
    const std::vector<Case> cases{
        {"truncated xlsx", [&] { return writeFile(QStringLiteral("truncated.xlsx"), good.left(good.size() / 2)); }},
        {"xlsx with a damaged part", [&] { return writeFile(QStringLiteral("flipped.xlsx"), flipped); }},
        {"zip that is no workbook",
         [&] { return writeZip(QStringLiteral("notes.xlsx"), {{"readme.txt", "no workbook here"}}); }},
        {"empty zip", [&] { return writeFile(QStringLiteral("empty zip.xlsx"), QByteArray("PK\x05\x06", 4) + QByteArray(18, 0)); }},
        {"workbook part missing",
         [&] {
             Entries entries = handmade(handmadeSheet());
             entries.erase(entries.begin() + 1);
             return writeZip(QStringLiteral("no book.xlsx"), entries);
         }},
        {"sheet part missing",
         [&] {
             Entries entries = handmade(handmadeSheet());
             entries.pop_back();
             return writeZip(QStringLiteral("no sheet.xlsx"), entries);
         }},
        {"sheet that is no XML", [&] { return writeZip(QStringLiteral("bad xml.xlsx"), handmade(withRow("<row><c><v>1</v></row>"))); }},
        {"shared string that does not exist",
         [&] { return writeZip(QStringLiteral("bad string.xlsx"), handmade(withRow(R"(<row><c t="s"><v>2</v></c></row>)"))); }},
        {"number that is none",
         [&] { return writeZip(QStringLiteral("bad number.xlsx"), handmade(withRow("<row><c><v>12,5</v></c></row>"))); }},
        {"cell outside the sheet",
         [&] { return writeZip(QStringLiteral("bad ref.xlsx"), handmade(withRow(R"(<row><c r="XFE1"><v>1</v></c></row>)"))); }},
        {"unknown cell type",
         [&] { return writeZip(QStringLiteral("bad type.xlsx"), handmade(withRow(R"(<row><c t="q"><v>1</v></c></row>)"))); }},
        {"truncated xls", [&] { return writeFile(QStringLiteral("truncated.xls"), xls.left(xls.size() / 2)); }},
        {"xls that is text", [&] { return writeFile(QStringLiteral("text.xls"), "this is not a workbook at all"); }},
        {"empty xlsx", [&] { return writeFile(QStringLiteral("empty.xlsx"), QByteArray()); }},
        {"missing file", [&] { return path(QStringLiteral("missing.xlsx")); }},
        {"CSV with a quote never closed", [&] { return writeFile(QStringLiteral("open quote.csv"), "a,b\n\"c,d\ne\n"); }},
        // Files beyond the bounds of what a reader takes.
        {"xlsx whose directory declares a sheet of 1 GB",
         [&] { return writeFile(QStringLiteral("declared.xlsx"), withDeclaredSize(good, "xl/worksheets/sheet1.xml", 1u << 30)); },
         "the part xl/worksheets/sheet1.xml holds 1024 MB uncompressed, beyond the 64 MB"},
        {"xlsx whose sheet inflates beyond the size it declares",
         [&] { return writeFile(QStringLiteral("lying.xlsx"), withDeclaredSize(good, "xl/worksheets/sheet1.xml", 600)); },
         "the part xl/worksheets/sheet1.xml is damaged"},
        {"sheet whose range lies beyond any sheet",
         [&] {
             return writeZip(QStringLiteral("wide.xlsx"),
                             handmade(R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
                                      R"(<dimension ref="A1:XFE1048577"/><sheetData/></worksheet>)"));
         },
         "the sheet's range \"A1:XFE1048577\" lies outside any sheet"},
        {"row beyond the last of a sheet",
         [&] { return writeZip(QStringLiteral("deep.xlsx"), handmade(withRow(R"(<row r="1048577"><c><v>1</v></c></row>)"))); }},
        {"xls whose sheet declares more cells than are read", [&] { return fixture(QStringLiteral("xls-wide")); },
         "it holds more than 2500000 cells"},
        {"workbook of 65 MB", [&] { return sparse(QStringLiteral("huge.xlsx"), qint64(65) << 20); },
         "it is larger than 64 MB"},
        {"CSV of 65 MB", [&] { return sparse(QStringLiteral("huge.csv"), qint64(65) << 20); }, "it is larger than 64 MB"},
        {"CSV with a NUL", [&] { return writeFile(QStringLiteral("nul.csv"), QByteArray("a,b\nc,\0d\n", 9)); },
         "line 2 holds a NUL character"},
        {"CSV with a line of more than a million characters",
         [&] { return writeFile(QStringLiteral("long.csv"), "a\n" + QByteArray((1 << 20) + 1, 'x') + "\n"); },
         "line 2 is longer than 1048576 characters"},
    };
    for (const Case &c : cases) {
        const QString file = c.make();
        try {
            ReadWorkbook(file);
            ADD_FAILURE() << c.what << " was read";
        } catch (const rtl::InOutError &error) {
            EXPECT_EQ(error.path(), file) << c.what;
            EXPECT_TRUE(error.message().startsWith(QStringLiteral("Cannot read the workbook ") + file))
                << c.what << ": " << error.message().toStdString();
            EXPECT_TRUE(error.message().contains(QString::fromUtf8(c.reason))) << c.what << ": " << error.message().toStdString();
        }
    }
    EXPECT_NO_THROW(ReadWorkbook(path(QStringLiteral("good.xlsx"))));
}

TEST_F(WorkbookReadTest, SerialsAndDatesConvertBothWays)
{
    const std::vector<std::pair<QDate, double>> cases{
        {QDate(1900, 1, 1), 1},      {QDate(1900, 2, 28), 59},    {QDate(1900, 3, 1), 61},
        {QDate(1999, 12, 31), 36525}, {QDate(2024, 2, 29), 45351}, {QDate(9999, 12, 31), 2958465},
    };
    for (const auto &[date, serial] : cases) {
        EXPECT_EQ(SerialFromDate(date), serial) << date.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(DateFromSerial(serial), date) << serial;
        EXPECT_EQ(DateFromSerial(serial + 0.75), date) << "the time of day is dropped";
    }
    EXPECT_EQ(SerialFromDate(QDate(1899, 12, 31)), 0);
    EXPECT_EQ(SerialFromDate(QDate()), 0);
    for (const double serial : {0.0, -1.0, 60.0, 2958466.0})
        EXPECT_FALSE(DateFromSerial(serial).isValid()) << serial;
}

TEST_F(WorkbookReadTest, CellNamesAndRanges)
{
    const std::vector<std::pair<int, QString>> columns{{1, "A"}, {26, "Z"}, {27, "AA"}, {44, "AR"}, {702, "ZZ"},
                                                        {703, "AAA"}, {kMaxColumns, "XFD"}};
    for (const auto &[number, name] : columns) {
        EXPECT_EQ(ColumnName(number), name);
        EXPECT_EQ(ColumnNumber(name), number);
        EXPECT_EQ(ColumnNumber(name.toLower()), number);
    }
    for (const char *none : {"", "XFE", "A1", "ÄB", "AAAA"})
        EXPECT_EQ(ColumnNumber(QString::fromUtf8(none)), 0) << none;

    EXPECT_EQ(ParseRange(QStringLiteral("A1:E1")), CellRange(1, 1, 1, 5));
    EXPECT_EQ(ParseRange(QStringLiteral("e3:b1")), CellRange(1, 2, 3, 5));
    EXPECT_EQ(ParseRange(QStringLiteral("XFD1048576")), CellRange::cell(kMaxRows, kMaxColumns));
    EXPECT_EQ(CellRange(3, 5, 1, 2).toString(), QStringLiteral("B1:E3"));
    for (const char *bad : {"", "A", "1", "A0", "A01", "A1:", "A1:B2:C3", "A1048577", "XFE1", "A-1", "A 1", "$A$1"})
        EXPECT_THROW(ParseRange(QString::fromUtf8(bad)), rtl::ConversionError) << bad;
}

}  // namespace
}  // namespace kv::excel
