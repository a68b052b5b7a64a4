// The pay-sheet imports read real files with bad lines among good ones:
// every line is checked first, bad lines are reported by number and
// reason, the good ones are written in one transaction, and a failure while
// writing leaves every pay sheet as it was.

#include "ToolsFixture.h"

#include "data/Unitdata.h"
#include "paysheet/ImportFormatF.h"
#include "paysheet/PaySheetImports.h"
#include "platform/rtl/Regional.h"
#include "platform/rtl/Errors.h"
#include "platform/store/Table.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QPushButton>

namespace kv::paysheet::test {
namespace {

class Imports : public ToolsFixture {
protected:
    void SetUp() override
    {
        ToolsFixture::SetUp();
        addSheet(104, QStringLiteral("Dlamini"),
                 {{"Hoev1", 1.0}, {"Hoev4", 1.0}, {"Hoev5", 55.0}, {"Hoev6", 66.0}, {"Bedrag5", 5.0}, {"Bedrag6", 6.0}});
        addSheet(105, QStringLiteral("Pieterse"), {{"Hoev5", 55.0}});
    }

    static void trigger(TFormbstaat &form, const char *action)
    {
        QAction *item = form.findChild<QAction *>(QString::fromLatin1(action));
        ASSERT_NE(item, nullptr) << action;
        item->trigger();
    }

    static double value(int number, const char *field) { return stored(number, QString::fromLatin1(field)).toDouble(); }

    // The earnings file of the format box, with bad lines among the good.
    static QByteArray earningsFile()
    {
        return "104,8.5,3,1,4,,0,7,8,9,10\r\n"
               "Nommer,Ure,OT1\r\n"            // a header: the number is a word
               "105,6,6,7,7,5,6,7,8,8,5,,\r\n"   // empty fields after the last, as a spreadsheet pads its rows
               "\r\n"                          // an empty line is neither imported nor reported
               "105,-1,2\r\n"                  // a sign
               "105,1 ,2\r\n"                  // a blank
               "10.5,1,2\r\n"                  // a point in the number
               "999,1,2\r\n"                   // no pay sheet
               "104,1.2.3\r\n"                 // two points
               "104,1,1,1,1,1,1,1,1,1,1,99\r\n"; // a twelfth field that holds a value is not cut off
    }
};

// The line of the format box, and the lines after it, under a comma as the
// regional decimal separator: the point is read whatever the settings.
TEST_F(Imports, EarningsFromAFileWithBadLines)
{
    const rtl::RegionalOverride comma({QLatin1Char(','), QLatin1Char(' '), QStringLiteral("dd/MM/yyyy")});
    writeFile(QStringLiteral("import.txt"), earningsFile());
    TFormbstaat form;
    dialogs().answer(ui::mrYes, QStringLiteral("Import clock data to Kovaldi - are you sure?"))
        .openFile(payrollFile(QStringLiteral("import.txt")));
    trigger(form, "eksler1");

    const std::pair<const char *, double> first[] = {{"Hoev1", 8.5}, {"Hoev2", 3},  {"Hoev3", 1},  {"Hoev4", 4},
                                                     {"Hoev5", 55},  {"Hoev6", 0},  {"Hoev7", 7},  {"Hoev8", 8},
                                                     {"Hoev9", 9},   {"Hoev10", 10}, {"UreGewerk", 12.5}};
    for (const auto &[field, expected] : first)
        EXPECT_DOUBLE_EQ(value(104, field), expected) << field;
    EXPECT_DOUBLE_EQ(value(105, "Hoev1"), 6);
    EXPECT_DOUBLE_EQ(value(105, "Hoev10"), 5);
    EXPECT_DOUBLE_EQ(value(105, "UreGewerk"), 19);
    EXPECT_EQ(dialogs().last().text.toStdString(),
              QStringLiteral("Successfully transferred\n\nImported: 2\nSkipped: 7\n"
                             "  line 2: employee number \"Nommer\" is not a number; value 1 \"Ure\" is not a number; "
                             "value 2 \"OT1\" is not a number\n"
                             "  line 5: value 1 \"-1\" is not a number\n"
                             "  line 6: value 1 \"1 \" is not a number\n"
                             "  line 7: employee number \"10.5\" is not a whole number\n"
                             "  line 8: employee 999 has no pay sheet\n"
                             "  line 9: value 1 \"1.2.3\" is not a number\n"
                             "  line 10: field 12 holds \"99\", but a line has 11 fields")
                  .toStdString());
}

// An employee number alone: the earnings import sets slots 1 to 3 and the
// hours to 0, the deductions import changes nothing; empty fields keep
// their values, zeros replace them.
TEST_F(Imports, EmptyFieldsKeepValuesAndZerosReplaceThem)
{
    TFormbstaat form;
    importSlotValues(*fd().Table16, {QStringLiteral("105")}, SlotValues::Earnings);
    EXPECT_DOUBLE_EQ(value(105, "Hoev5"), 55);
    EXPECT_DOUBLE_EQ(value(105, "UreGewerk"), 0);
    EXPECT_FALSE(stored(105, QStringLiteral("Hoev1")).isNull());

    const ImportReport report =
        importSlotValues(*fd().Table16,
                         {QStringLiteral("104,104.12,30,25.24,254,,0,54,58,5,68"), QStringLiteral("105")},
                         SlotValues::Deductions);
    EXPECT_EQ(report.imported, 2);
    EXPECT_TRUE(report.skipped.isEmpty());
    const std::pair<const char *, double> amounts[] = {{"Bedrag1", 104.12}, {"Bedrag2", 30}, {"Bedrag3", 25.24},
                                                       {"Bedrag4", 254},    {"Bedrag5", 5},  {"Bedrag6", 0},
                                                       {"Bedrag10", 68}};
    for (const auto &[field, expected] : amounts)
        EXPECT_DOUBLE_EQ(value(104, field), expected) << field;
    EXPECT_DOUBLE_EQ(value(104, "Hoev1"), 1);  // the deductions import touches no quantity
}

// Two lines for one employee: the later wins, in the earnings import for
// slots 1 to 3 always.
TEST_F(Imports, TheLaterLineForAnEmployeeWins)
{
    TFormbstaat form;
    importSlotValues(*fd().Table16, {QStringLiteral("104,1,2,3,4,5"), QStringLiteral("104,,,,9")},
                     SlotValues::Earnings);
    EXPECT_DOUBLE_EQ(value(104, "Hoev1"), 0);
    EXPECT_DOUBLE_EQ(value(104, "Hoev4"), 9);
    EXPECT_DOUBLE_EQ(value(104, "Hoev5"), 5);
    EXPECT_DOUBLE_EQ(value(104, "UreGewerk"), 0);
}

// A failure while writing (here the second pay sheet refused) leaves the
// first one as it was too; No and a cancelled file dialog read nothing.
TEST_F(Imports, AFailureWhileWritingOrARefusalChangesNothing)
{
    TFormbstaat form;
    store::Table &sheets = *fd().Table16;
    const auto rule = sheets.BeforePost;
    sheets.BeforePost = [rule](store::DataSet &ds) {
        if (ds.FieldByName(QStringLiteral("Nommer")).AsInteger() == 105)
            throw kv::DataSetError(QStringLiteral("Record locked by another user"));
        rule(ds);
    };
    EXPECT_THROW(importSlotValues(sheets, {QStringLiteral("104,9"), QStringLiteral("105,9")}, SlotValues::Earnings),
                 kv::DataSetError);
    sheets.BeforePost = rule;
    EXPECT_DOUBLE_EQ(value(104, "Hoev1"), 1);
    EXPECT_EQ(sheets.State(), store::DataSetState::Browse);

    writeFile(QStringLiteral("import.txt"), "104,9\r\n");
    dialogs().answer(ui::mrNo);
    trigger(form, "ImportDeductions1");
    dialogs().answer(ui::mrYes).openFile(QString());
    trigger(form, "ImportDeductions1");
    EXPECT_DOUBLE_EQ(value(104, "Bedrag1"), 0);
    // Two questions and the file dialog; nothing was imported.
    EXPECT_EQ(dialogs().texts(), (QStringList{QStringLiteral("Import clock data to Kovaldi - are you sure?"),
                                              QStringLiteral("Import clock data to Kovaldi - are you sure?"),
                                              QString()}));
}

// The packing tracker: slots named in the file hold only the file's work
// afterwards; a tariff follows from the amounts; bad records are reported
// and the others imported; a piece that leaves its slot at 0 is skipped.
TEST_F(Imports, PackingTrackerAddsThePiecesOfEachSlot)
{
    writeFile(QStringLiteral("PacketTracker.dat"),
              "Nommer,Slot,Hoev,Bedrag,Hoev,Bedrag,Slot\r\n"
              "104,5,10,250,0,0,0\r\n"
              "104,5,30,450,2,30,6\r\n"
              "105,3,1,1,5,100,11\r\n"  // slots 3 and 11 are out of reach
              "105,4,1,1\r\n"           // four fields
              "\r\n"                   // an empty line is neither imported nor reported
              "105,7,x,10,0,0,0\r\n"    // a quantity that is no number
              "105,8,5,50,-5,0,8\r\n"   // the second piece leaves slot 8 at 0
              "999,4,1,1,0,0,0\r\n");
    TFormbstaat form;
    trigger(form, "ImportdatafromPackingTracker1");
    EXPECT_DOUBLE_EQ(value(104, "Hoev5"), 40);
    EXPECT_DOUBLE_EQ(value(104, "Tarief5"), 17.5);
    EXPECT_DOUBLE_EQ(value(104, "Hoev6"), 2);
    EXPECT_DOUBLE_EQ(value(104, "Tarief6"), 15);
    EXPECT_DOUBLE_EQ(value(105, "Hoev5"), 55);  // not named for 105
    EXPECT_DOUBLE_EQ(value(105, "Hoev8"), 5);
    EXPECT_DOUBLE_EQ(value(105, "Tarief8"), 10);
    EXPECT_EQ(fd().Table16->FieldByName(QStringLiteral("Nommer")).AsInteger(), 104);  // on the first pay sheet
    EXPECT_EQ(dialogs().last().text,
              QStringLiteral("Data imported successfully\n\nImported: 4\nSkipped: 6\n"
                             "  line 4: piece 1: slot 3 is not 4 to 10\n"
                             "  line 4: piece 2: slot 11 is not 4 to 10\n"
                             "  line 5: 4 fields instead of seven\n"
                             "  line 7: piece 1: quantity \"x\" is not a number\n"
                             "  line 8: a piece leaves the quantity of slot 8 at 0\n"
                             "  line 9: employee 999 has no pay sheet"));

    // The same file again gives the same pay sheets.
    trigger(form, "ImportdatafromPackingTracker1");
    EXPECT_DOUBLE_EQ(value(104, "Hoev5"), 40);
    EXPECT_DOUBLE_EQ(value(104, "Tarief5"), 17.5);
}

TEST_F(Imports, PackingTrackerWithoutFileOrWithOnlyItsHeader)
{
    TFormbstaat form;
    trigger(form, "ImportdatafromPackingTracker1");
    writeFile(QStringLiteral("PacketTracker.dat"), "header only\r\n");
    trigger(form, "ImportdatafromPackingTracker1");
    EXPECT_EQ(dialogs().texts(), (QStringList{QStringLiteral("No Data found"),
                                              QStringLiteral("Data imported successfully\n\nImported: 0\nSkipped: 0")}));
    EXPECT_DOUBLE_EQ(value(104, "Hoev5"), 55);
}

// The piecework file sets one slot per line; the special file sets every
// tariff, the descriptions from its header and `Bedrag9` from column 14.
TEST_F(Imports, PieceworkAndSpecialFiles)
{
    writeFile(QStringLiteral("import.txt"),
              "104,4,Appels pluk in die boord,100,1.5\r\n"
              "104,4,Pere,20,2\r\n"      // replaces the line before
              "105,4,,10,1\r\n"          // an empty description
              "105,11,Druiwe,1,1\r\n"    // slot 11
              "105,2,Druiwe,1,1\r\n"
              "105,3,Druiwe,1,1,extra\r\n");  // a sixth field is refused, not cut off
    TFormbstaat form;
    dialogs().openFile(payrollFile(QStringLiteral("import.txt")));
    trigger(form, "ImportFromFile1");
    EXPECT_EQ(stored(104, QStringLiteral("Beskr4")).toString(), QStringLiteral("Pere"));
    EXPECT_DOUBLE_EQ(value(104, "Hoev4"), 20);
    EXPECT_DOUBLE_EQ(value(104, "Tarief4"), 2);
    EXPECT_DOUBLE_EQ(value(105, "Hoev2"), 1);
    EXPECT_TRUE(dialogs().last().text.contains(QStringLiteral("line 3: not all five fields are filled in")));
    EXPECT_TRUE(dialogs().last().text.contains(QStringLiteral("line 4: slot 11 is not 1 to 10")));
    EXPECT_TRUE(dialogs().last().text.contains(QStringLiteral("line 6: field 6 holds \"extra\", but a line has 5 fields")));
    EXPECT_TRUE(stored(105, QStringLiteral("Beskr3")).toString().isEmpty());

    writeFile(QStringLiteral("import.txt"),
              "Nr,Werker,Basic Wage,Overtime Normal,Sunday Overtime,Rate Six,Rate Seven,Rate Eight,Piece Rate,"
              "Piece Bonus,Rate Ten,Rate Four,Rate Five,Advance Payback\r\n"
              "skipped,second,line\r\n"
              "1,104,100,,3,6,7,8,12.5,7.5,10,4,5,150\r\n"
              "2,,1,1,1,1,1,1,1,1,1,1,1,1\r\n"      // no employee number
              "3,105,1,x,1,1,1,1,1,1,1,1,1,1\r\n"   // a value that is no number
              "4,105,1,2,3,4,5,6,7,8,9,10,11,-150\r\n");
    dialogs().openFile(payrollFile(QStringLiteral("import.txt")));
    trigger(form, "SpecialImport1");
    const std::pair<const char *, double> tariffs[] = {{"Tarief1", 100}, {"Tarief2", 0}, {"Tarief3", 3},
                                                       {"Tarief4", 4},   {"Tarief5", 5}, {"Tarief6", 6},
                                                       {"Tarief8", 8},   {"Tarief9", 20}, {"Tarief10", 10},
                                                       {"Bedrag9", -150}};
    for (const auto &[field, expected] : tariffs)
        EXPECT_DOUBLE_EQ(value(104, field), expected) << field;
    EXPECT_DOUBLE_EQ(value(105, "Bedrag9"), 150);
    EXPECT_DOUBLE_EQ(value(104, "Hoev4"), 20);  // quantities stay
    const std::pair<const char *, const char *> descriptions[] = {
        {"Beskr1", "Wage"},           {"Beskr2", "Normal"},         {"Beskr3", "Overtime"},
        {"Beskr4", "Four"},           {"Beskr9", "Rate and Bonus"}, {"Beskr10", "Ten"},
        {"ABeskr9", "Payback"}};
    for (const auto &[field, expected] : descriptions)
        EXPECT_EQ(stored(104, QString::fromLatin1(field)).toString(), QString::fromLatin1(expected)) << field;
    EXPECT_TRUE(dialogs().last().text.contains(QStringLiteral("Imported: 2\nSkipped: 2")));
    EXPECT_TRUE(dialogs().last().text.contains(QStringLiteral("line 4: no employee number in column 2")));
    EXPECT_TRUE(dialogs().last().text.contains(QStringLiteral("line 5: column 4 \"x\" is not a number")));
}

TEST(SpecialTitles, WithoutTheirFirstWord)
{
    EXPECT_EQ(withoutFirstWord(QStringLiteral("Overtime Normal")), QStringLiteral("Normal"));
    EXPECT_EQ(withoutFirstWord(QStringLiteral("Sunday Overtime Rate")), QStringLiteral("Overtime Rate"));
    EXPECT_EQ(withoutFirstWord(QStringLiteral("Wage")), QStringLiteral("Wage"));
    EXPECT_EQ(withoutFirstWord(QString()), QString());
}

TEST_F(Imports, TheFormatBoxShowsTheFileLayouts)
{
    TFormbstaat form;
    QStringList shown;
    {
        const ui::ScopedModalHook box([&](ui::Form &f) {
            auto &formats = dynamic_cast<TFormImportFormat &>(f);
            shown = formats.Memo5->toPlainText().split(QLatin1Char('\n'));
            EXPECT_EQ(formats.windowTitle(), QStringLiteral("Formats"));
            formats.Button1->click();
            return int(ui::mrOk);
        });
        trigger(form, "ekslerFormat1");
    }
    ASSERT_EQ(shown.size(), 42);
    EXPECT_EQ(shown[7], QStringLiteral("104,8.5,3,1,4,,0,7,8,9,10"));
    EXPECT_EQ(shown[4], QString(164, QLatin1Char('-')));
    EXPECT_EQ(shown[41], QString(133, QLatin1Char('-')));
    EXPECT_TRUE(shown[1].endsWith(QStringLiteral("seperated ")));
    EXPECT_TRUE(shown[2].endsWith(QStringLiteral("comma  ")));
}

}  // namespace
}  // namespace kv::paysheet::test
