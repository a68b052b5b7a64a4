// The fast-entry form's page exports, read back byte for byte: the weekly
// register and the quantities, tariffs, earnings, deductions, summary and
// leave files, with a comma in a name and in a description, a quote in a
// name, and on a computer that writes decimals with a comma. A recorder
// stands in for the desktop's spreadsheet program.

#include "FastEntryFixture.h"

#include "support/UrlRecorder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace kv::fastentry::test {
namespace {

// Two pay sheets in "Span A" and one outside it.
class SpoedExport : public FastEntry {
protected:
    void SetUp() override
    {
        FastEntry::SetUp();
        for (const char *name : {"Register.csv", "Hoeveelhede.csv", "Tariffs.csv", "Earnings.csv", "Deductions.csv",
                                 "Summary.csv", "Verlof.csv"}) {
            const QString path = payrollFile(QString::fromLatin1(name));
            // A test below leaves a directory named Register.csv, so both kinds are cleared:
            // removeRecursively takes a directory, remove takes a plain file.
            QDir(path).removeRecursively();
            QFile::remove(path);
        }
        // Values chosen so that results can be followed: 8.5 x 180 gives 1530 earned, less 12.25
        // gives 1517.75 nett, and 8.5 + 9 gives the stored week total of 17.5. A 0.0 is a stored
        // zero, unlike the fields left out. TotUreGewerk is 99, which no expected file contains,
        // so picking that field for the hours columns would show.
        addPerson(1, QStringLiteral("Botha, J"),
                  {{"Werkspan", "Span A"}, {"Beskr1", "Basies"}, {"Beskr2", "Oortyd, 1.5"}, {"ABeskr3", "Lening"},
                   {"Hoev1", 8.5}, {"Hoev2", 0.0}, {"Tarief1", 180.0}, {"Tarief2", 27.5}, {"Betaal", "Betaal"},
                   {"Bedrag3", 12.25}, {"UreGewerk", 76.5}, {"UreOpgehoop", 120.0}, {"TotUreGewerk", 99.0},
                   {"Verlofbal", 12.5}, {"Verlofink", 1.25}, {"BV", 1.0}, {"Opmerking", "Siek"}, {"3M", 8.5},
                   {"3T", 9.0}, {"3Th", 0.0}, {"W3tot", 17.5}, {"2M", 7.25}},
                  {{"Werkspan", "Span A"}, {"ID nommer", "7501015800087"}});
        // The quotes in the name must come out doubled and the remark with a comma quoted. No day
        // hours are set, so this register row is blank after the name, while 21 x 10 gives 210
        // earned.
        addPerson(2, QString::fromUtf8("Smit \"Oom\" P"),
                  {{"Werkspan", "Span A"}, {"Hoev1", 21.0}, {"Tarief1", 10.0}, {"Opmerking", "siek, 2 dae"}},
                  {{"Werkspan", "Span A"}});
        // Outside the chosen group: a row for number 3 in any file means that the export ignored
        // the form's filter.
        addPerson(3, QStringLiteral("Adams K"), {{"Werkspan", "Span B"}, {"Hoev1", 5.0}}, {{"Werkspan", "Span B"}});
    }

    // Opens the form filtered on one group. The text is added before it is looked up, since
    // findText gives -1 for a missing item and that would select nothing; the check box then
    // switches the filter on.
    void onSpanA(const std::function<void(TSpoedForm &)> &drive)
    {
        showSpoed(kQuantities, [&](TSpoedForm &form) {
            form.ComboBox4->addItem(QStringLiteral("Span A"));
            form.ComboBox4->setCurrentIndex(form.ComboBox4->findText(QStringLiteral("Span A")));
            form.CheckBox1->setChecked(true);
            drive(form);
        });
    }

    static QByteArray file(const char *name)
    {
        QFile f(payrollFile(QString::fromLatin1(name)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }
    // Every line ends in a carriage return and line feed, the last one too, so a missing final
    // line end fails the comparison.
    static QByteArray lines(std::initializer_list<const char *> text)
    {
        QByteArray out;
        for (const char *line : text)
            out += QByteArray(line) + "\r\n";
        return out;
    }
    static QUrl url(const char *name) { return QUrl::fromLocalFile(payrollFile(QString::fromLatin1(name))); }
};

// The title carries the first and the last date of the whole day table in
// the regional short date; the hours take the regional decimal separator,
// and a value holding the separator is quoted.
TEST_F(SpoedExport, TheRegisterOfOneWeekUnderTheDatesOfTheDayTable)
{
    // One computer's regional settings with the register expected for week 3 and for week 2.
    struct Case {
        rtl::RegionalSettings regional;
        std::initializer_list<const char *> week3;
        std::initializer_list<const char *> week2;
    };
    // Fields stay separated by commas under both settings, so 8.5 becomes "8,5" in quotes while 9
    // stays bare. A stored zero prints 0 and an unset day prints nothing. The total is the stored
    // field and not a sum: week 2 has 7.25 on its first day and still an empty W2TOT. The heading
    // line ends with an extra comma that the rows do not have.
    const Case cases[] = {
        {{QLatin1Char('.'), QLatin1Char(','), QStringLiteral("yyyy/MM/dd")},
         {"Attendance Register - WEEK 3 - PERIODE VANAF 2025/02/24 TOT 2025/04/06",
          "Nommer,Naam,3M,3T,3W,3Th,3F,3S,3SU,W3TOT,W3N,W3O1,W3O2,", "1,\"Botha, J\",8.5,9,,0,,,,17.5,,,",
          "2,\"Smit \"\"Oom\"\" P\",,,,,,,,,,,"},
         {"Attendance Register - WEEK 2 - PERIODE VANAF 2025/02/24 TOT 2025/04/06",
          "Nommer,Naam,2M,2T,2W,2Th,2F,2S,2SU,W2TOT,W2N,W2O1,W2O2,", "1,\"Botha, J\",7.25,,,,,,,,,,",
          "2,\"Smit \"\"Oom\"\" P\",,,,,,,,,,,"}},
        {{QLatin1Char(','), QLatin1Char(' '), QStringLiteral("dd.MM.yyyy")},
         {"Attendance Register - WEEK 3 - PERIODE VANAF 24.02.2025 TOT 06.04.2025",
          "Nommer,Naam,3M,3T,3W,3Th,3F,3S,3SU,W3TOT,W3N,W3O1,W3O2,", "1,\"Botha, J\",\"8,5\",9,,0,,,,\"17,5\",,,",
          "2,\"Smit \"\"Oom\"\" P\",,,,,,,,,,,"},
         {"Attendance Register - WEEK 2 - PERIODE VANAF 24.02.2025 TOT 06.04.2025",
          "Nommer,Naam,2M,2T,2W,2Th,2F,2S,2SU,W2TOT,W2N,W2O1,W2O2,", "1,\"Botha, J\",\"7,25\",,,,,,,,,,",
          "2,\"Smit \"\"Oom\"\" P\",,,,,,,,,,,"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.regional.shortDateFormat.toStdString());
        // Must be in force before the form opens and exports, and lasts for this pass alone. The
        // recorder is new each time too, so it counts just this pass's openings.
        const rtl::RegionalOverride regional(c.regional);
        const kv::test::UrlRecorder desktop;
        onSpanA([&](TSpoedForm &form) {
            form.menuAction(QStringLiteral("Week33"))->trigger();
            EXPECT_EQ(dialogs().shown().size(), 0u);  // the register files say nothing
            EXPECT_EQ(file("Register.csv"), lines(c.week3));
            // Each week replaces the file.
            form.menuAction(QStringLiteral("Week23"))->trigger();
            // Comparing the whole file shows that nothing of week 3 was left in front or behind.
            EXPECT_EQ(file("Register.csv"), lines(c.week2));
        });
        // Both exports open the same path, once each.
        EXPECT_EQ(desktop.opened, (QList<QUrl>{url("Register.csv"), url("Register.csv")}));
    }
}

TEST_F(SpoedExport, EachPageFileByteForByteWithEitherDecimalSeparator)
{
    // A menu action, the file it writes, and the expected contents under either decimal separator.
    struct Case {
        const char *item;
        const char *file;
        std::initializer_list<const char *> point;  // the lines with a full stop for decimals
        std::initializer_list<const char *> comma;  // and with a comma
    };
    // Headings use the pay sheet's descriptions where there are any and a numbered field name
    // elsewhere, as in Hoev3. "Oortyd, 1.5" is text, so its full stop stays even where numbers
    // take a comma. Quantities, tariffs and deductions leave unset fields blank, but earnings are
    // calculated and print 0. In the summary, 1530 less 12.25 gives 1517.75, or "1517,75" in
    // quotes with a decimal comma.
    const Case cases[] = {
        {"Exportpasheet1",
         "Hoeveelhede.csv",
         {"PAYSHEET QUANTITIES",
          "Number,Name,Basies,\"Oortyd, 1.5\",Hoev3,Hoev4,Hoev5,Hoev6,Hoev7,Hoev8,Hoev9,Hoev10,ETI Hrs,Hrs accum.",
          "1,\"Botha, J\",8.5,0,,,,,,,,,76.5,120", "2,\"Smit \"\"Oom\"\" P\",21,,,,,,,,,,,"},
         {"PAYSHEET QUANTITIES",
          "Number,Name,Basies,\"Oortyd, 1.5\",Hoev3,Hoev4,Hoev5,Hoev6,Hoev7,Hoev8,Hoev9,Hoev10,ETI Hrs,Hrs accum.",
          "1,\"Botha, J\",\"8,5\",0,,,,,,,,,\"76,5\",120", "2,\"Smit \"\"Oom\"\" P\",21,,,,,,,,,,,"}},
        {"ExporttoExcel2",
         "Tariffs.csv",
         {"PAYSHEET TARIFFS",
          "Number,Inc,Name,Basies,\"Oortyd, 1.5\",Tarief3,Tarief4,Tarief5,Tarief6,Tarief7,Tarief8,Tarief9,Tarief10,"
          "Betaal,ID number",
          "1,1,\"Botha, J\",180,27.5,,,,,,,,,Betaal,7501015800087",
          "2,2,\"Smit \"\"Oom\"\" P\",10,,,,,,,,,,Betaal,"},
         {"PAYSHEET TARIFFS",
          "Number,Inc,Name,Basies,\"Oortyd, 1.5\",Tarief3,Tarief4,Tarief5,Tarief6,Tarief7,Tarief8,Tarief9,Tarief10,"
          "Betaal,ID number",
          "1,1,\"Botha, J\",180,\"27,5\",,,,,,,,,Betaal,7501015800087",
          "2,2,\"Smit \"\"Oom\"\" P\",10,,,,,,,,,,Betaal,"}},
        {"ExportearningstoExcel1",
         "Earnings.csv",
         {"PAYSHEET EARNINGS",
          "Number,Name,Basies,\"Oortyd, 1.5\",Bedr3,Bedr4,Bedr5,Bedr6,Bedr7,Bedr8,Bedr9,Bedr10,Gross,Cash portion",
          "1,\"Botha, J\",1530,0,0,0,0,0,0,0,0,0,1530,1530", "2,\"Smit \"\"Oom\"\" P\",210,0,0,0,0,0,0,0,0,0,210,210"},
         {"PAYSHEET EARNINGS",
          "Number,Name,Basies,\"Oortyd, 1.5\",Bedr3,Bedr4,Bedr5,Bedr6,Bedr7,Bedr8,Bedr9,Bedr10,Gross,Cash portion",
          "1,\"Botha, J\",1530,0,0,0,0,0,0,0,0,0,1530,1530", "2,\"Smit \"\"Oom\"\" P\",210,0,0,0,0,0,0,0,0,0,210,210"}},
        {"ExportdeductionstoExcel1",
         "Deductions.csv",
         {"PAYSHEET DEDUCTIONS",
          "Number,Name,Bedrag1,Bedrag2,Lening,Bedrag4,Bedrag5,Bedrag6,Bedrag7,Bedrag8,Bedrag9,Bedrag10,Total deduction",
          "1,\"Botha, J\",,,12.25,,,,,,,,12.25", "2,\"Smit \"\"Oom\"\" P\",,,,,,,,,,,0"},
         {"PAYSHEET DEDUCTIONS",
          "Number,Name,Bedrag1,Bedrag2,Lening,Bedrag4,Bedrag5,Bedrag6,Bedrag7,Bedrag8,Bedrag9,Bedrag10,Total deduction",
          "1,\"Botha, J\",,,\"12,25\",,,,,,,,\"12,25\"", "2,\"Smit \"\"Oom\"\" P\",,,,,,,,,,,0"}},
        {"ExporttoExcel3",
         "Summary.csv",
         {"PAYSHEET SUMMARY",
          "Number,Name,NO,Tariff,Qty,Basies,\"Oortyd, 1.5\",Bedr3,Lening,Bedrag4,Bedrag5,Gross,Tot deduct,Nett",
          "1,\"Botha, J\",1,180,8.5,1530,0,0,12.25,,,1530,12.25,1517.75",
          "2,\"Smit \"\"Oom\"\" P\",2,10,21,210,0,0,,,,210,0,210"},
         {"PAYSHEET SUMMARY",
          "Number,Name,NO,Tariff,Qty,Basies,\"Oortyd, 1.5\",Bedr3,Lening,Bedrag4,Bedrag5,Gross,Tot deduct,Nett",
          "1,\"Botha, J\",1,180,\"8,5\",1530,0,0,\"12,25\",,,1530,\"12,25\",\"1517,75\"",
          "2,\"Smit \"\"Oom\"\" P\",2,10,21,210,0,0,,,,210,0,210"}},
        {"ExporttoExcel4",
         "Verlof.csv",
         {"LEAVE FOR THIS PERIOD", "Number,Name,Balance,Inc,AWOL,PL,UL,SL,CL,Remarks",
          "1,\"Botha, J\",12.5,1.25,,1,,,,Siek", "2,\"Smit \"\"Oom\"\" P\",,,,,,,,\"siek, 2 dae\""},
         {"LEAVE FOR THIS PERIOD", "Number,Name,Balance,Inc,AWOL,PL,UL,SL,CL,Remarks",
          "1,\"Botha, J\",\"12,5\",\"1,25\",,1,,,,Siek", "2,\"Smit \"\"Oom\"\" P\",,,,,,,,\"siek, 2 dae\""}},
    };
    // The whole set runs twice, first with full stops and then with commas.
    for (bool commas : {false, true}) {
        const rtl::RegionalOverride regional(
            {commas ? QLatin1Char(',') : QLatin1Char('.'), commas ? QLatin1Char(' ') : QLatin1Char(','),
             QStringLiteral("yyyy/MM/dd")});
        const kv::test::UrlRecorder desktop;
        // One open form makes all six files in a row, so an export that disturbed the filter or
        // the rows would spoil the next file.
        onSpanA([&](TSpoedForm &form) {
            for (const Case &c : cases) {
                SCOPED_TRACE(std::string(c.item) + (commas ? " with commas" : " with full stops"));
                form.menuAction(QString::fromLatin1(c.item))->trigger();
                // Unlike the register, these exports name their file in a message.
                EXPECT_EQ(dialogs().last().text, QStringLiteral("Filename: ") + QString::fromLatin1(c.file));
                EXPECT_EQ(file(c.file), lines(commas ? c.comma : c.point));
            }
        });
        // The expected openings are built from the same table, so order and number both count: one
        // for each file, in the order of the menu actions.
        QList<QUrl> opened;
        for (const Case &c : cases)
            opened << url(c.file);
        EXPECT_EQ(desktop.opened, opened);
        // The second pass starts with no messages, so it cannot pass on one left from the first.
        dialogs().clear();
    }
}

// A filter that leaves no pay sheet gives the title and the heading only;
// a file that cannot be written is said, and nothing is opened.
TEST_F(SpoedExport, NoPaySheetsAndAFileThatCannotBeWritten)
{
    const kv::test::UrlRecorder desktop;
    showSpoed(kQuantities, [&](TSpoedForm &form) {
        // No pay sheet belongs to this group, so the filter leaves nothing to write below the
        // heading.
        form.ComboBox4->addItem(QStringLiteral("Span C"));
        form.ComboBox4->setCurrentIndex(form.ComboBox4->findText(QStringLiteral("Span C")));
        form.CheckBox1->setChecked(true);
        form.menuAction(QStringLiteral("ExporttoExcel4"))->trigger();
        EXPECT_EQ(file("Verlof.csv"), lines({"LEAVE FOR THIS PERIOD", "Number,Name,Balance,Inc,AWOL,PL,UL,SL,CL,Remarks"}));

        // A directory with the file's name stops the export from writing there. SetUp clears it
        // again before the next test. A failed ASSERT here leaves the lambda, not the whole test.
        ASSERT_TRUE(QDir().mkpath(payrollFile(QStringLiteral("Register.csv"))));
        form.menuAction(QStringLiteral("Week13"))->trigger();
        EXPECT_EQ(dialogs().last().type, ui::mtError);
        EXPECT_TRUE(dialogs().last().text.contains(QStringLiteral("Register.csv"))) << dialogs().last().text.toStdString();
    });
    // The leave file from the first half is the single opening; the failed register adds none.
    EXPECT_EQ(desktop.opened, QList<QUrl>{url("Verlof.csv")});
    EXPECT_TRUE(QFileInfo(payrollFile(QStringLiteral("Register.csv"))).isDir());
}

// A folder that takes no new file (immutable, which holds for root too):
// the export is said, the old file keeps its bytes, and nothing is opened.
TEST_F(SpoedExport, AFileThatCannotBeReplacedKeepsItsOldBytes)
{
    // Number 9 is not among the pay sheets, so these bytes cannot be confused with what the export
    // would have written.
    const QByteArray old = lines({"LEAVE FOR THIS PERIOD", "Number,Name,Balance,Inc,AWOL,PL,UL,SL,CL,Remarks", "9,Oud,1,,,,,,,"});
    {
        // The inner block closes the file, and so writes it out, before the folder is locked.
        QFile f(payrollFile(QStringLiteral("Verlof.csv")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(old);
    }
    // Made immutable for the export only, and writable again whatever happens.
    struct Immutable {
        QString folder;
        // The last state known to hold; a failed command leaves it as it was.
        bool on = false;
        // Runs chattr with +i or -i on the folder and returns whether the wanted state now holds.
        // If locking fails, the command's result is not 0, the flag stays false, and set(true)
        // returns false. The flag locks the folder's entries: none can be added, renamed or
        // removed, though an existing file could still be written in place. So the error expected
        // below depends on the export making a new file and putting it in place of the old one.
        bool set(bool value)
        {
            on = QProcess::execute(QStringLiteral("chattr"), {value ? QStringLiteral("+i") : QStringLiteral("-i"), folder})
                         == 0
                     ? value
                     : on;
            return on == value;
        }
        // Covers every way out of the test, such as a failed ASSERT. A folder left locked would
        // keep SetUp of the next test from removing its files.
        ~Immutable()
        {
            if (on)
                set(false);
        }
    } immutable{QFileInfo(payrollFile(QStringLiteral("Verlof.csv"))).absolutePath()};
    // The command needs special rights and a file system that supports the flag, so the test is
    // skipped where it fails.
    if (!immutable.set(true))
        GTEST_SKIP() << "chattr cannot make the payroll folder immutable here";
    const kv::test::UrlRecorder desktop;
    onSpanA([&](TSpoedForm &form) {
        form.menuAction(QStringLiteral("ExporttoExcel4"))->trigger();
        EXPECT_EQ(dialogs().last().type, ui::mtError);
        EXPECT_TRUE(dialogs().last().text.contains(QStringLiteral("Verlof.csv"))) << dialogs().last().text.toStdString();
    });
    // Unlocked by hand so that a failure to do so is reported. The flag is then off and the
    // destructor has nothing left to do.
    EXPECT_TRUE(immutable.set(false));
    EXPECT_EQ(file("Verlof.csv"), old);
    EXPECT_TRUE(desktop.opened.isEmpty());
}

}  // namespace
}  // namespace kv::fastentry::test
