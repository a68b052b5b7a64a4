// The register printing form over a payroll made from the template: the
// captions file, "Done" against the close box, the dates of the headings,
// the registers each command previews and the period workbook.

#include "attendance/registers/BRegist.h"

#include "attendance/registers/PeriodWorkbook.h"
#include "data/Unitdata.h"
#include "platform/excel/Cells.h"
#include "platform/excel/WorkbookValues.h"
#include "platform/report/Preview.h"
#include "platform/rtl/Regional.h"
#include "platform/rtl/RtlErrors.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Table.h"
#include "support/TestMainWindow.h"
#include "support/TestPayroll.h"
#include "support/UrlRecorder.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kv::attendance::registers {
namespace {

using store::Table;

// Drives the printing form against a real payroll folder. The payroll is shared by the whole suite
// while the fixture's members are new for each test, so SetUp has to put back whatever a test may
// have changed in the tables, the captions file or the dialogs.
class RegisterPrintForm : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_payroll = new kv::test::TestPayroll(); }
    static void TearDownTestSuite()
    {
        delete s_payroll;
        s_payroll = nullptr;
    }

    void SetUp() override
    {
        fd().closeAll();
        // A captions file left by an earlier test would be loaded in place of the defaults.
        QFile::remove(QDir(s_payroll->payrollFolder()).filePath(QStringLiteral("Begindag.ini")));
        // Exports go to this test's own temporary folder, so a count of the files there sees only
        // the workbooks of this test.
        reports::ExportSheet::setExportFolder(QDir(m_exports.path()).filePath(QStringLiteral("Exports")));
        refill(*fd().Table16, [](Table &t) {
            const struct {
                int number;
                const char *name, *workgroup;
                // The groups overlap so that each option lists other names: work group Bou has
                // Anna and Cara, pay group 2 has Ben and Cara.
                int payGroup;
            } sheets[] = {{1, "Anna", "Bou", 1}, {2, "Ben", "Tuin", 2}, {3, "Cara", "Bou", 2}};
            for (const auto &s : sheets) {
                t.Append();
                t.FieldByName(QStringLiteral("Nommer")).SetAsInteger(s.number);
                t.FieldByName(QStringLiteral("Naam")).SetAsString(QString::fromLatin1(s.name));
                t.FieldByName(QStringLiteral("Werkspan")).SetAsString(QString::fromLatin1(s.workgroup));
                t.FieldByName(QStringLiteral("BetaalGrp")).SetAsInteger(s.payGroup);
                t.Post();
            }
        });
        fd().Table16->SetIndexName(QStringLiteral("Numeries"));
        // The company points to its period by number. The 3 here and the 3 given to setCompany
        // must agree, or the headings have no dates.
        setPeriod(3, QDate(2024, 2, 1), QDate(2024, 2, 29));
        setCompany(3, QStringLiteral("Bou"));
        dialogs().clear();
        // Runs in place of the user whenever a form is shown modally. A preview has its document
        // stored and is then cancelled, so a command that previews returns at once. A test that
        // sets its own handler replaces this one and records no previews.
        s_payroll->onModal([this](ui::Form &form) {
            if (auto *preview = qobject_cast<report::TPreviewForm *>(&form))
                m_previews.push_back(preview->document());
            return int(ui::mrCancel);
        });
    }

    void TearDown() override
    {
        fd().closeAll();
        // The folder set in SetUp is removed together with m_exports, right after this, so the
        // setting must not go on pointing to it.
        reports::ExportSheet::setExportFolder(QString());
        // Problems noted by the scripted dialogs fail the test here, even if its own checks
        // passed.
        EXPECT_EQ(dialogs().problems(), QString());
    }

    static data::TFormdata &fd() { return s_payroll->formdata(); }
    static ui::ScriptedDialogs &dialogs() { return s_payroll->dialogs(); }
    static QString captionsPath() { return QDir(s_payroll->payrollFolder()).filePath(QStringLiteral("Begindag.ini")); }

    // Replaces the contents of a table: the guard opens it, the old rows go, and fill adds the new
    // ones. The callback has to post its own rows. The tables belong to the shared payroll, so
    // rows not removed here would stay for later tests.
    template <typename Fill>
    static void refill(Table &table, Fill fill)
    {
        store::OpenFor open(table);
        table.EmptyTable();
        fill(table);
    }

    // The table holds just this one period afterwards. Calling it with 9 therefore removes period
    // 3, which is how the tests get a company whose period does not exist.
    static void setPeriod(int number, const QDate &begin, const QDate &end)
    {
        refill(*fd().Table6, [&](Table &t) {
            t.Append();
            t.FieldByName(QStringLiteral("Periodenr")).SetAsInteger(number);
            t.FieldByName(QStringLiteral("Begindatum")).SetValue(begin);
            t.FieldByName(QStringLiteral("Einddatum")).SetValue(end);
            t.Post();
        });
    }

    // Edits the first company record in place instead of refilling the table, so its other fields
    // keep the values of the template.
    static void setCompany(int period, const QString &workgroup)
    {
        Table &company = *fd().Tablemagt;
        store::OpenFor open(company);
        company.First();
        company.Edit();
        company.FieldByName(QStringLiteral("Periode")).SetAsInteger(period);
        company.FieldByName(QStringLiteral("FirmaNaam")).SetAsString(QStringLiteral("Toets Bpk"));
        company.FieldByName(QStringLiteral("BWspan")).SetAsString(workgroup);
        company.Post();
    }

    // The names of the pay sheets that the preview's register lists.
    static QStringList names(const report::Document &doc)
    {
        QStringList out;
        // The name is in the second cell of the data row, except in the two-weekly register, where
        // the line number comes second and the name third. The test for a band of 0 or more must
        // come first, since a negative index cast to size_t would read outside page.bands.
        for (const report::Page &page : doc.pages)
            for (const report::PlacedItem &item : page.items)
                if (item.band >= 0 && page.bands[size_t(item.band)].kind == report::BandKind::MasterData
                    && item.name
                           == QStringLiteral("Cell%1").arg(doc.title.startsWith(QLatin1String("FR_TwoWeekly")) ? 3 : 2))
                    out << item.text;
        return out;
    }

    // Counts from 1 like the item names, and expects each heading asked for to exist, as the
    // result of find is used unchecked.
    static QStringList headings(const report::Page &page, int from, int count)
    {
        QStringList out;
        for (int i = from; i < from + count; ++i)
            out << page.find(QStringLiteral("Heading%1").arg(i))->text;
        return out;
    }

    rtl::RegionalOverride m_regional{{QLatin1Char('.'), QLatin1Char(','), QStringLiteral("yyyy/MM/dd")}};
    kv::test::TestMainWindow m_window{true};
    QTemporaryDir m_exports;
    kv::test::UrlRecorder m_desktop;
    // The documents in the order in which they were previewed; the tests index them by the order
    // of their clicks.
    std::vector<report::Document> m_previews;

    static kv::test::TestPayroll *s_payroll;
};

kv::test::TestPayroll *RegisterPrintForm::s_payroll = nullptr;

// Created and never shown, the form leaves the four tables open, the pay
// sheets on the first, and the captions file with its defaults.
TEST_F(RegisterPrintForm, CreatingTheFormWritesTheDefaultCaptions)
{
    // Without this, finding the file later would not show that the form wrote it.
    ASSERT_FALSE(QFile::exists(captionsPath()));
    {
        // The table is left on its last row, sheet 3, so that finding sheet 1 below shows that
        // creating the form moved it to the first.
        fd().Table16->Open();
        fd().Table16->Last();
        TAboutBox form;
        EXPECT_EQ(form.Caption(), QStringLiteral("Bywoningsregisters"));
        EXPECT_TRUE(QFile::exists(captionsPath()));
        EXPECT_EQ(form.Edit3->text(), QStringLiteral("Wen"));
        EXPECT_EQ(form.Edit8->text(), QStringLiteral("07h00 to 17h00"));
        EXPECT_EQ(form.Edit9->text(), QStringLiteral("13h00 to 14h00"));
        for (Table *t : {fd().Tablemagt, fd().Table4, fd().Table16, fd().Table6})
            EXPECT_TRUE(t->Active()) << t->Name().toStdString();
        EXPECT_EQ(fd().Table16->FieldByName(QStringLiteral("Nommer")).AsInteger(), 1);
        // The pickers stay disabled until "Alternative Dates" is ticked; until then their date is
        // only the one the form starts with.
        EXPECT_FALSE(form.DateTimePicker1->isEnabled());
        EXPECT_EQ(form.DateTimePicker1->date(), QDate(2002, 9, 27));
    }
    EXPECT_EQ(loadCaptions(s_payroll->payrollFolder()), RegisterCaptions());
}

// Changed captions are kept by "Done" and dropped by the close box; either
// way the form closes its tables, and a work group chosen on it is never
// posted.
TEST_F(RegisterPrintForm, DoneSavesTheCaptionsTheCloseBoxDoesNot)
{
    // The order matters. The captions file is not reset between the rounds, so the close box has
    // to come first: after "Done" the file would hold "Maandag" and the check for "Mon" would
    // fail.
    for (const bool done : {false, true}) {
        SCOPED_TRACE(done ? "Done" : "close box");
        // Takes the place of the handler from SetUp and plays the user while the form is shown.
        // The cast to a reference throws if some other form appears.
        s_payroll->onModal([done](ui::Form &shown) {
            auto &form = dynamic_cast<TAboutBox &>(shown);
            form.Edit1->setText(QStringLiteral("Maandag"));
            form.Edit9->setText(QStringLiteral("12h00 to 12h30"));
            // Leaves the company record in edit with a changed work group and no Post. Closing the
            // form must drop that edit, in both rounds.
            fd().Tablemagt->Edit();
            fd().Tablemagt->FieldByName(QStringLiteral("BWspan")).SetAsString(QStringLiteral("Tuin"));
            if (done)
                form.Button3->click();
            else
                form.close();
            EXPECT_FALSE(form.isVisible());
            // The form has already been closed by the button or by close(), so there is no result
            // to pass on.
            return int(ui::mrNone);
        });
        showRegisterPrinting(nullptr);
        const RegisterCaptions saved = loadCaptions(s_payroll->payrollFolder());
        EXPECT_EQ(saved.days[0], done ? QStringLiteral("Maandag") : QStringLiteral("Mon"));
        EXPECT_EQ(saved.timeOff, done ? QStringLiteral("12h00 to 12h30") : QStringLiteral("13h00 to 14h00"));
        for (Table *t : {fd().Tablemagt, fd().Table4, fd().Table16, fd().Table6})
            EXPECT_FALSE(t->Active()) << t->Name().toStdString();
        // Reads the value from the stored table and not through the data module, so an edit that
        // had been posted would be seen. "Bou" is what SetUp wrote.
        EXPECT_EQ(kv::test::storedValue(s_payroll->payrollFolder(), QStringLiteral("FIRMA"), QString(), {},
                                        QStringLiteral("BWspan")),
                  QVariant(QStringLiteral("Bou")));
    }
}

// The monthly register's weekday headings follow its first day: the
// period's when "Alternative Dates" is clear, the first picker's when
// ticked; both from 1 February 2024 end on "Fr", "Sa" (1 and 2 March).
TEST_F(RegisterPrintForm, AMonthlyRegisterFromFirstFebruary2024)
{
    TAboutBox form;
    const QString notice = QStringLiteral(
        "The monthly list only works correctly if the first alternative date is selected from the first day of the "
        "relevant month!");
    // The box is clear, so this first register takes its dates from period 3, which SetUp made
    // February 2024.
    form.Button2Click();
    form.CheckBox1->click();
    form.DateTimePicker1->setDate(QDate(2024, 2, 1));
    form.DateTimePicker2->setDate(QDate(2024, 2, 29));
    form.Button2Click();
    // Only the first date moves; the second stays at 29 February, before the new start. The
    // register is still previewed, and its weekdays depend on the first date alone.
    form.DateTimePicker1->setDate(QDate(2024, 3, 1));
    form.Button2Click();
    ASSERT_EQ(m_previews.size(), 3u);
    // The notice comes with each of the three commands, also when the dates are those of the
    // period or do start on the first of a month.
    EXPECT_EQ(dialogs().texts(), QStringList(3, notice));
    for (int k = 0; k < 2; ++k) {
        const report::Page &page = m_previews[size_t(k)].pages[0];
        EXPECT_EQ(m_previews[size_t(k)].title, QStringLiteral("FR_Maandliks"));
        // Headings 1 and 2 are the number and the name, so day n stands under heading n + 2.
        EXPECT_EQ(headings(page, 3, 3), (QStringList{"Th", "Fr", "Sa"}));
        EXPECT_EQ(headings(page, 32, 2), (QStringList{"Fr", "Sa"}));  // days 30 and 31
        EXPECT_EQ(page.find(QStringLiteral("Period"))->text, QStringLiteral("2024/02/01 To 2024/02/29"));
    }
    EXPECT_EQ(headings(m_previews[2].pages[0], 3, 3), (QStringList{"Fr", "Sa", "Su"}));
}

// Ticking "Alternative Dates" puts today in both pickers: the heading reads
// it twice. Clearing the box leaves the dates and takes the period again.
TEST_F(RegisterPrintForm, AlternativeDatesStartAtToday)
{
    TAboutBox form;
    form.CheckBox1->click();
    EXPECT_TRUE(form.DateTimePicker1->isEnabled() && form.DateTimePicker2->isEnabled());
    form.SpeedButton5Click();
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd"));
    // Clearing the box disables the pickers without resetting them, and the next register reads
    // the period again.
    form.CheckBox1->click();
    EXPECT_FALSE(form.DateTimePicker1->isEnabled());
    EXPECT_EQ(form.DateTimePicker1->date(), QDate::currentDate());
    form.SpeedButton5Click();
    setPeriod(9, QDate(2024, 3, 1), QDate(2024, 3, 31));  // the company's period 3 is gone
    form.SpeedButton5Click();
    ASSERT_EQ(m_previews.size(), 3u);
    EXPECT_EQ(m_previews[0].pages[0].find(QStringLiteral("Period"))->text, today + QStringLiteral(" To ") + today);
    EXPECT_EQ(m_previews[1].pages[0].find(QStringLiteral("Period"))->text, QStringLiteral("2024/02/01 To 2024/02/29"));
    // The company still names period 3 while the table has only period 9. The register is
    // previewed all the same, with an empty period.
    EXPECT_EQ(m_previews[2].pages[0].find(QStringLiteral("Period"))->text, QString()) << "no period, no dates";
}

// Each command previews its layout for the option chosen, listing the pay
// sheets of the option; the weekly register asks for landscape.
TEST_F(RegisterPrintForm, EachCommandPreviewsItsLayoutForTheOption)
{
    TAboutBox form;
    // Only "Per Group" uses this pay group. The work group comes from the company record, which
    // SetUp set to "Bou".
    form.Edit10->setText(QStringLiteral("2"));
    const struct {
        RegisterOption option;
        const char *suffix;
        QStringList listed;
    } options[] = {
        {RegisterOption::Everyone, "", {"Anna", "Ben", "Cara"}},
        {RegisterOption::PerWorkgroup, "2", {"Anna", "Cara"}},
        {RegisterOption::PerGroup, "3", {"Ben", "Cara"}},
    };
    for (const auto &o : options) {
        form.setOption(o.option);
        // Starts each option with no previews, so that the positions used below count from its own
        // first click.
        m_previews.clear();
        // The weekly command is clicked twice and asks each time: the first answer gives the
        // landscape layout, whose name ends in L, and the second the portrait one.
        dialogs()
            .answer(ui::mrYes, QStringLiteral("Print Landscape?"))
            .answer(ui::mrNo, QStringLiteral("Print Landscape?"));
        form.SpeedButton3Click();
        form.SpeedButton3Click();
        form.SpeedButton4Click();
        form.SpeedButton5Click();
        form.SpeedButton1Click();
        QStringList titles;
        for (const report::Document &doc : m_previews) {
            titles << doc.title;
            EXPECT_EQ(names(doc), o.listed) << doc.title.toStdString();
        }
        // The layouts of "Everyone" are the unnumbered ones, except the
        // weekly register's, whose "Everyone" is its second.
        const QString n = QString::fromLatin1(o.suffix);
        const QString weekly = o.option == RegisterOption::Everyone       ? QStringLiteral("2")
                               : o.option == RegisterOption::PerWorkgroup ? QString()
                                                                          : QStringLiteral("3");
        EXPECT_EQ(titles, (QStringList{"FR_WeeklyReg" + weekly + "L", "FR_WeeklyReg" + weekly, "FR_TwoWeekly" + n,
                                       "FR_Naamlys" + n, "FR_RegWCom" + n}));
        // Index 3 is the name list, after the two weekly registers and the two-weekly one. The
        // work group is named in the heading only when the option selects by it.
        const QString workgroup = m_previews[3].pages[0].find(QStringLiteral("Workgroup"))->text;
        EXPECT_EQ(workgroup, o.option == RegisterOption::PerWorkgroup ? QStringLiteral("Workgroup : Bou") : QString());
    }
}

// A pay group that is no number ends the command before any question or
// report; an empty one under "Per Group" lists the pay sheets without one.
TEST_F(RegisterPrintForm, APayGroupThatIsNoNumberStopsBeforeAnyReport)
{
    TAboutBox form;
    form.setOption(RegisterOption::PerGroup);
    form.Edit10->setText(QStringLiteral("twee"));
    // The weekly command would ask about landscape; the check on the recorded dialogs below shows
    // that the conversion fails before that question.
    EXPECT_THROW(form.SpeedButton3Click(), rtl::ConversionError);
    EXPECT_THROW(form.SpeedButton5Click(), rtl::ConversionError);
    EXPECT_TRUE(m_previews.empty());
    EXPECT_TRUE(dialogs().texts().isEmpty());
    // An empty pay group is not an error but means the pay sheets without one. The three sheets of
    // SetUp each have a pay group, so the register is previewed with no names.
    form.Edit10->clear();
    form.SpeedButton5Click();
    ASSERT_EQ(m_previews.size(), 1u);
    EXPECT_TRUE(names(m_previews[0]).isEmpty());
}

// "Period" writes the workbook of the period's days with every pay sheet,
// whatever the option; without dates it says so and writes nothing.
TEST_F(RegisterPrintForm, ThePeriodWorkbookListsEveryPaySheet)
{
    setPeriod(3, QDate(2024, 3, 1), QDate(2024, 3, 31));
    TAboutBox form;
    // With this option a register would list only Anna and Cara; the workbook must still have
    // three rows.
    form.setOption(RegisterOption::PerWorkgroup);
    form.Button4Click();
    // The command opens its workbook through the desktop. The recorder keeps the URL, which leads
    // to the file to read.
    ASSERT_EQ(m_desktop.opened.size(), 1);
    const excel::SheetValues s = excel::ReadWorkbook(m_desktop.opened[0].toLocalFile()).sheet(0);
    EXPECT_EQ(s.cell(1, 1).toText(), QStringLiteral("Attendance Register: 2024/03/01 To 2024/03/31"));
    EXPECT_EQ(s.cell(2, 1).toText(), QStringLiteral("Toets Bpk"));
    // Cells are given as row and column. The days start in the third column, after the number and
    // the name, so day 31 is in column 33, AG, and the second "Nr" follows in AH.
    EXPECT_EQ(s.cell(6, excel::ColumnNumber(QStringLiteral("AH"))).toText(), QStringLiteral("Nr"));
    EXPECT_EQ(s.cell(5, excel::ColumnNumber(QStringLiteral("AG"))).toText(), QStringLiteral("31"));
    // The three pay sheets take rows 7 to 9 in order of number, so Cara is in the last used row.
    EXPECT_EQ(s.cell(9, 2).toText(), QStringLiteral("Cara"));
    EXPECT_EQ(s.usedRange().lastRow, 9);
    // After the export the pay sheets are back on the first record, although each of them was
    // written out.
    EXPECT_EQ(fd().Table16->FieldByName(QStringLiteral("Nommer")).AsInteger(), 1);

    setPeriod(9, QDate(2024, 3, 1), QDate(2024, 3, 31));
    EXPECT_THROW(form.Button4Click(), NoRegisterDates);
    // Still the one workbook from the first click: the failed command neither opened nor left a
    // file.
    EXPECT_EQ(m_desktop.opened.size(), 1);
    EXPECT_EQ(QDir(reports::ExportSheet::exportFolder()).entryList(QDir::Files).size(), 1);
}

}  // namespace
}  // namespace kv::attendance::registers
