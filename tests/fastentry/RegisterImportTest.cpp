// Register hours from a CSV file, an .xlsx workbook (written by the
// program's own workbook layer) and an .xls workbook (written by
// python3-xlwt) into the listed pay sheets, paired by employee number.

#include "FastEntryFixture.h"

#include "fastentry/RegisterImport.h"
#include "platform/excel/Workbook.h"
#include "platform/rtl/RtlErrors.h"
#include "platform/rtl/TextFile.h"
#include "platform/store/Table.h"

#include <QPushButton>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringEncoder>
#include <QTemporaryDir>

namespace kv::fastentry::test {
namespace {

enum class Kind { Csv, Xlsx, Xls };
const Kind kKinds[] = {Kind::Csv, Kind::Xlsx, Kind::Xls};

const char *kindName(Kind kind)
{
    return kind == Kind::Csv ? "csv" : kind == Kind::Xlsx ? "xlsx" : "xls";
}

// A row of cells from column A: numbers, texts, or nothing (an empty cell).
using Row = QVariantList;

// The 42 day cells: `value` on every day, or the given cells first.
Row daysOf(double value, const QVariantList &first = {})
{
    Row days = first;
    while (days.size() < kRegisterDays)
        days << value;
    return days;
}

Row registerRow(const QVariant &number, const QString &name, const Row &days)
{
    return Row{number, name} + days;
}

class RegisterImport : public FastEntry {
protected:
    void SetUp() override
    {
        FastEntry::SetUp();
        addPerson(1, QStringLiteral("Cloete A"), {{"1M", 1.0}, {"7M", 77.0}, {"8Su", 88.0}, {"W1tot", 40.0}});
        addPerson(2, QStringLiteral("Adams B"), {{"1M", 1.0}, {"Werkspan", "Span B"}});
        addPerson(3, QStringLiteral("Botha C"), {{"1M", 1.0}, {"Werkspan", "Span B"}});
        openAsPaySheetForm();
    }

    QString write(Kind kind, const QList<Row> &rows)
    {
        const QString path = m_dir.filePath(QStringLiteral("register.%1").arg(QLatin1String(kindName(kind))));
        QFile::remove(path);
        switch (kind) {
        case Kind::Csv: writeCsv(path, rows); break;
        case Kind::Xlsx: writeXlsx(path, rows); break;
        case Kind::Xls: writeXls(path, rows); break;
        }
        return path;
    }

    static QString text(const QVariant &cell)
    {
        return cell.isNull() ? QString() : cell.toString();
    }

    static QStringList csvLines(const QList<Row> &rows)
    {
        QStringList lines{QStringLiteral("Register,week 1"), QString(), QString(), QStringLiteral("Number,Name")};
        for (const Row &row : rows) {
            QStringList cells;
            for (const QVariant &cell : row)
                cells << (text(cell).contains(QLatin1Char(',')) ? QLatin1Char('"') + text(cell) + QLatin1Char('"')
                                                                 : text(cell));
            lines << cells.join(QLatin1Char(','));
        }
        return lines;
    }

    static void writeCsv(const QString &path, const QList<Row> &rows)
    {
        rtl::WriteTextFile(path, csvLines(rows));
    }

    // The CSV file in an encoding of its own, as the bytes of `encode` give it.
    QString writeEncodedCsv(const char *name, const QList<Row> &rows, QStringConverter::Encoding encoding)
    {
        const QString path = m_dir.filePath(QString::fromLatin1(name));
        QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
        const QByteArray bytes = encoder.encode(csvLines(rows).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }

    static void writeXlsx(const QString &path, const QList<Row> &rows)
    {
        excel::Workbook book;
        excel::Sheet &sheet = book.addSheet(QStringLiteral("Register"));
        sheet.setText(1, 1, QStringLiteral("Register"));
        sheet.setText(4, 1, QStringLiteral("Number"));
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < rows[r].size(); ++c) {
                const QVariant &cell = rows[r][c];
                if (cell.isNull())
                    continue;
                if (cell.typeId() == QMetaType::QString)
                    sheet.setText(5 + r, 1 + c, cell.toString());
                else
                    sheet.setNumber(5 + r, 1 + c, cell.toDouble());
            }
        book.save(path);
    }

    static void writeXls(const QString &path, const QList<Row> &rows)
    {
        QStringList arguments{QStringLiteral(KOVALDI_REGISTER_SCRIPT), path};
        for (const Row &row : rows) {
            QStringList cells;
            for (const QVariant &cell : row)
                cells << text(cell);
            arguments << cells.join(QLatin1Char('|'));
        }
        QProcess process;
        process.start(QStringLiteral("/usr/bin/python3"), arguments);
        ASSERT_TRUE(process.waitForFinished(30000));
        ASSERT_EQ(process.exitCode(), 0) << "make_register.py (python3-xlwt): "
                                         << process.readAllStandardError().toStdString();
    }

    QTemporaryDir m_dir;
};

// The count is of the pay sheets whose hours changed: the first kind of file
// changes all three, the same hours from the other kinds change none.
TEST_F(RegisterImport, EachKindOfFileWritesTheDaysOfWeeksOneToSixOfThePairedPaySheets)
{
    for (Kind kind : kKinds) {
        SCOPED_TRACE(kindName(kind));
        const QList<Row> rows{registerRow(1, QStringLiteral("Cloete A"), daysOf(8, {QVariant(), 7.5})),
                              registerRow(2, QStringLiteral("Adams B"), daysOf(2, {24.0, 0.25})),
                              registerRow(3, QStringLiteral("Botha C"), daysOf(0, {9.0}) + Row{QStringLiteral("notes")})};
        EXPECT_EQ(importRegisterFile(*fd().Table16, write(kind, rows)), kind == Kind::Csv ? 3 : 0);
        EXPECT_EQ(stored(1, QStringLiteral("1M")).toDouble(), 0);    // an empty cell writes 0
        EXPECT_EQ(stored(1, QStringLiteral("1T")).toDouble(), 7.5);
        EXPECT_EQ(stored(1, QStringLiteral("6Su")).toDouble(), 8);
        EXPECT_EQ(stored(2, QStringLiteral("4Th")).toDouble(), 2);
        EXPECT_EQ(stored(3, QStringLiteral("1M")).toDouble(), 9);
        // Weeks 7 and 8 and the week splits keep their values.
        EXPECT_EQ(stored(1, QStringLiteral("7M")).toDouble(), 77);
        EXPECT_EQ(stored(1, QStringLiteral("8Su")).toDouble(), 88);
        EXPECT_EQ(stored(1, QStringLiteral("W1tot")).toDouble(), 40);
    }
}

// A sheet that does not pair with the listed pay sheets, or holds a row that
// cannot be read, is refused whole, naming the first row at fault; nothing
// is written, not even its good rows.
TEST_F(RegisterImport, ASheetThatDoesNotPairChangesNothingAndNamesTheRow)
{
    const struct {
        const char *name;
        QList<Row> rows;
        const char *message;
    } cases[] = {
        {"out of order",
         {registerRow(1, "Cloete A", daysOf(5)), registerRow(3, "Botha C", daysOf(5)), registerRow(2, "Adams B", daysOf(5))},
         "Row 6 holds employee 3, but the pay sheet listed in its place is employee 2 (Adams B)."},
        {"more rows than pay sheets",
         {registerRow(1, "", daysOf(5)), registerRow(2, "", daysOf(5)), registerRow(3, "", daysOf(5)),
          registerRow(4, "", daysOf(5))},
         "Row 8 holds employee 4, but only 3 pay sheets are listed."},
        {"a day that is no number",
         {registerRow(1, "", daysOf(5)), registerRow(2, "", daysOf(5, {4.0, 4.0, QStringLiteral("7,5")}))},
         "Row 6, column E (1W) holds \"7,5\", which is not a number of hours."},
        {"more hours than a day has",
         {registerRow(1, "", daysOf(5)), registerRow(2, "", daysOf(5, {4.0, 24.5}))},
         "Row 6, column D (1T) holds 24.5 hours; a day holds from 0 to 24 hours."},
        {"hours below 0",
         {registerRow(1, "", daysOf(-1))},
         "Row 5, column C (1M) holds -1 hours; a day holds from 0 to 24 hours."},
        {"a blank row between employees",
         {registerRow(1, "", daysOf(5)), registerRow(2, "", daysOf(5)), Row{}, registerRow(3, "", daysOf(5))},
         "Row 7 is blank, but rows follow it"},
        {"a row without a number, only a name and hours",
         {registerRow(1, "", daysOf(5)), registerRow(QVariant(), "Adams B", daysOf(5))},
         "Row 6 holds no employee number in column A."},
        {"a totals row at the end",
         {registerRow(1, "", daysOf(5)), registerRow(2, "", daysOf(5)), registerRow(QStringLiteral("Totals"), "", daysOf(10))},
         "Row 7, column A holds \"Totals\", which is not an employee number."},
        {"a number with a fraction",
         {registerRow(1, "", daysOf(5)), registerRow(2.5, "", daysOf(5))},
         "Row 6, column A holds \"2.5\", which is not an employee number."},
        {"a heading in row 5", {Row{QStringLiteral("Number"), QStringLiteral("Name")}},
         "Row 5, column A holds \"Number\", which is not an employee number."},
    };
    for (Kind kind : kKinds) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(kindName(kind)) + ": " + c.name);
            try {
                importRegisterFile(*fd().Table16, write(kind, c.rows));
                ADD_FAILURE() << "imported";
            } catch (const RegisterSheetError &e) {
                EXPECT_TRUE(e.message().startsWith(QString::fromUtf8(c.message))) << e.message().toStdString();
                EXPECT_TRUE(e.message().endsWith(QStringLiteral("Nothing was imported."))) << e.message().toStdString();
            }
            EXPECT_EQ(storedColumn(QStringLiteral("1M")), (QStringList{"1", "1", "1"}));
            EXPECT_EQ(storedColumn(QStringLiteral("2M")), (QStringList{"", "", ""}));
            EXPECT_EQ(fd().Table16->State(), store::DataSetState::Browse);
        }
    }
}

// With a filter and the name order, the rows pair with the pay sheets as
// the form lists them; the ones it hides are neither counted nor written.
TEST_F(RegisterImport, RowsPairWithTheListedPaySheetsInTheFormsOrder)
{
    store::Table &sheets = *fd().Table16;
    sheets.SetFilter(QStringLiteral("(Werkspan = 'Span B')"));
    sheets.SetFiltered(true);
    sheets.SetIndexName(QStringLiteral("Alfabeties"));
    const QList<Row> all{registerRow(1, "", daysOf(3)), registerRow(2, "", daysOf(3)), registerRow(3, "", daysOf(3))};
    EXPECT_THROW(importRegisterFile(sheets, write(Kind::Csv, all)), RegisterSheetError);
    const QList<Row> byName{registerRow(2, "Adams B", daysOf(4)), registerRow(3, "Botha C", daysOf(6))};
    EXPECT_EQ(importRegisterFile(sheets, write(Kind::Xlsx, byName)), 2);
    EXPECT_EQ(storedColumn(QStringLiteral("3F")), (QStringList{"", "4", "6"}));
    // Fewer rows than listed pay sheets: the rows there are import.
    EXPECT_EQ(importRegisterFile(sheets, write(Kind::Xls, {registerRow(2, "", daysOf(1))})), 1);
    EXPECT_EQ(storedColumn(QStringLiteral("3F")), (QStringList{"", "1", "6"}));
}

// Every row from row 5 down to the last that holds anything in columns A to
// AR is read; blank rows after it, and notes beyond AR, are not.
TEST_F(RegisterImport, TheRowsRunToTheLastRowThatHoldsAnythingInColumnsAToAr)
{
    Row notesOnly(kRegisterFirstDayColumn + kRegisterDays + 1);
    notesOnly << QStringLiteral("checked by the foreman");
    const QList<Row> rows{registerRow(1, "", daysOf(2)), registerRow(2, "", daysOf(2) + Row{QVariant(), "late"}),
                          registerRow(QStringLiteral("3"), "", daysOf(2)), Row{}, Row{}, notesOnly};
    for (Kind kind : kKinds) {
        SCOPED_TRACE(kindName(kind));
        EXPECT_EQ(importRegisterFile(*fd().Table16, write(kind, rows)), kind == Kind::Csv ? 3 : 0);
        EXPECT_EQ(storedColumn(QStringLiteral("6Su")), (QStringList{"2", "2", "2"}));
    }
    // A sheet without data rows changes nothing.
    EXPECT_EQ(importRegisterFile(*fd().Table16, write(Kind::Csv, {})), 0);
}

// A CSV file written as UTF-8 or UTF-16 with its byte order mark reads as
// the same sheet; without the mark UTF-16 is no text of the register.
TEST_F(RegisterImport, UnicodeFilesWithAByteOrderMarkAreRead)
{
    const QList<Row> rows{registerRow(1, QStringLiteral("Cloete Ä"), daysOf(3)), registerRow(2, "", daysOf(4)),
                          registerRow(3, "", daysOf(5))};
    const struct {
        const char *name;
        QStringConverter::Encoding encoding;
        double hours;
    } files[] = {{"utf8.csv", QStringConverter::Utf8, 1}, {"utf16le.csv", QStringConverter::Utf16LE, 2},
                 {"utf16be.csv", QStringConverter::Utf16BE, 3}};
    for (const auto &f : files) {
        SCOPED_TRACE(f.name);
        const QList<Row> these{registerRow(1, "Cloete Ä", daysOf(f.hours)), rows[1], rows[2]};
        EXPECT_EQ(importRegisterFile(*fd().Table16, writeEncodedCsv(f.name, these, f.encoding)), f.hours == 1 ? 3 : 1);
        EXPECT_EQ(storedColumn(QStringLiteral("3W")), (QStringList{QString::number(f.hours), "4", "5"}));
    }
    QFile bare(m_dir.filePath(QStringLiteral("bare utf16.csv")));
    ASSERT_TRUE(bare.open(QIODevice::WriteOnly));
    bare.write(QStringEncoder(QStringConverter::Utf16LE).encode(csvLines(rows).join(QStringLiteral("\r\n"))));
    bare.close();
    try {
        importRegisterFile(*fd().Table16, bare.fileName());
        ADD_FAILURE() << "imported";
    } catch (const rtl::InOutError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("line 1 holds a NUL character"))) << e.message().toStdString();
    }
}

// "Import from File": a cancelled chooser does nothing, a refused sheet is
// named without "Done", a sheet that pairs ends with "Done" and the count of
// pay sheets it changed.
TEST_F(RegisterImport, TheFormsImportFromFileSaysDoneOnlyForASheetThatPairs)
{
    const QString swapped = write(Kind::Xls, {registerRow(2, "Adams B", daysOf(5))});
    const QString good = write(Kind::Csv, {registerRow(1, "Cloete A", daysOf(6)), registerRow(2, "Adams B", daysOf(6))});
    showSpoed(kDeductions, [&](TSpoedForm &form) {
        dialogs().openFile(QString());
        form.Button1->click();
        EXPECT_EQ(dialogs().shown().size(), 1u);
        dialogs().openFile(swapped);
        form.Button1->click();
        EXPECT_TRUE(dialogs().last().text.startsWith(QStringLiteral("Row 5 holds employee 2")));
        EXPECT_EQ(dialogs().last().type, ui::mtError);
        dialogs().openFile(good);
        form.Button1->click();
        EXPECT_EQ(dialogs().last().text, QStringLiteral("Done: 2 pay sheets changed."));
    });
    EXPECT_EQ(storedColumn(QStringLiteral("5Su")), (QStringList{"6", "6", ""}));
}

}  // namespace
}  // namespace kv::fastentry::test
