// The clock form driven as the clerk drives it: its settings read and
// written, the refusals without the current period, Reset and Process with
// its PDF, Summarize with its date dialog, the holiday slot and a bad
// setting, and the pay-sheet form's launcher.

#include "ClockFixture.h"

#include "app/PayRunCommands.h"
#include "attendance/DayGridDelegate.h"
#include "attendance/Unit5000A.h"
#include "attendance/UnitAttendanceOptions.h"
#include "attendance/UnitDateSelect.h"
#include "attendance/UnitImportFormatForm5000A.h"
#include "paysheet/Bstate.h"
#include "platform/report/Preview.h"
#include "platform/ini/IniFile.h"
#include "platform/rtl/Regional.h"
#include "platform/store/Table.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/ProgressForm.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimeEdit>

#include <functional>

namespace kv::attendance::test {
namespace {

// The import-format box, line by line (three rule lines end in a blank).
const QString kCsvImportFormat =
    QStringList{
        "This InfoBox shows the format of the import and export files.",
        "1. The file must be plain text.  2. Each line represents one record  3. Each ",
        "field in a record must be seperated with a comma 4. The Fields itself must ",
        "not contain a comma  5. The last field should not be followed by a comma  ",
        "6. Do not put spaces between the lines",
        QString(108, '-'),
        "CSV Import",
        "File Exaple :",
        "2023/01/01,06:08:52,1,101,Johan,101,User",
        "",
        "First Record :",
        "2023/01/01 = Clock Date",
        "06:08:52 = Clock Time",
        "1 = Terminal Id",
        "101 = User Id",
        "Johan = Employee Name",
        "101 = Employee ID",
        "User = Class (Type of User)",
    }
        .join('\n');

class ClockForm : public ClockData {
protected:
    void SetUp() override
    {
        ClockData::SetUp();
        rtl::RegionalSettings settings = rtl::regional();
        settings.shortDateFormat = QStringLiteral("yyyy/MM/dd");
        m_regional = std::make_unique<rtl::RegionalOverride>(settings);
        QDir(QDir(payroll().payrollFolder()).filePath(QStringLiteral("PDFKlokDetail"))).removeRecursively();
    }
    void TearDown() override
    {
        m_regional.reset();
        ClockData::TearDown();
    }

    // Shows the clock form through the modal path, runs `drive` while it is
    // shown and closes it; other forms (the date dialog, the preview) go to
    // `otherForm`, or are cancelled.
    void showClock(const std::function<void(TForm5000A &)> &drive)
    {
        payroll().onModal([&](ui::Form &shown) {
            if (auto *form = dynamic_cast<TForm5000A *>(&shown)) {
                drive(*form);
                return int(ui::mrCancel);
            }
            if (otherForm)
                return otherForm(shown);
            return int(ui::mrCancel);
        });
        showClockForm();
        payroll().onModal({});
    }
    QString resetIni(const QString &section, const QString &key)
    {
        return ini::IniFile(QDir(payroll().payrollFolder()).filePath(QStringLiteral("RESET.INI")))
            .ReadString(section, key, QStringLiteral("<none>"));
    }
    QString pdf(const QString &name) { return QDir(payroll().payrollFolder()).filePath("PDFKlokDetail/" + name); }

    std::function<int(ui::Form &)> otherForm;

private:
    std::unique_ptr<rtl::RegionalOverride> m_regional;
};

TEST_F(ClockForm, APayrollWithoutItsSettingsOpensWithTheDefaultsAndClosingWritesThem)
{
    showClock([](TForm5000A &form) {
        EXPECT_EQ(form.windowTitle(), "5000A BIOMETRIC CLOCK DOWNLOAD");
        EXPECT_EQ(form.Edit8->text(), "9");
        EXPECT_EQ(form.Edit4->text(), "60");
        EXPECT_EQ(form.Edit5->text(), "5");
        EXPECT_EQ(form.Edit6->text(), "45");
        EXPECT_EQ(form.Edit14->text(), "6");
        EXPECT_EQ(form.Edit16->text(), "30");
        EXPECT_EQ(form.DateTimePicker11->time(), QTime(8, 0));
        EXPECT_EQ(form.SlotPickers[0]->time(), QTime(7, 0));
        EXPECT_EQ(form.SlotPickers[5]->time(), QTime(18, 0));
        EXPECT_EQ(form.ComboBox4->currentText(), "No");
        EXPECT_FALSE(form.CheckBox9->isChecked());
        EXPECT_EQ(form.Edit3->text(), "1");
        EXPECT_EQ(form.bd(), QDate(2025, 3, 1));
    });
    const std::pair<const char *, const char *> written[] = {
        {"DEELTAL", "9"},
        {"ETETEE", "60"},
        {"VOLURE", "45"},
        {"DOUBLE", "6"},
        {"ALLOWINCE", "30"},
        {"HOLIDAY", "0"},
        {"HOLIDAYACC", "0"},
        {"CLOCKLUNCH", "0"},
        {"STARTINGTIME", "08:00:00"},
        {"CLOSINGTIME", "17:00:00"},
        {"V_IN1", "07:00:00"},
        {"V_UIT4", "18:00:00"},
    };
    for (const auto &[key, value] : written) {
        const QString section = QString::fromLatin1(key) == "DEELTAL" ? "RESET" : "KLOK";
        EXPECT_EQ(resetIni(section, key), value) << key;
    }
    EXPECT_EQ(resetIni("MOBILE_CLOCK", "LATITUDE"), "-33.866");
}

TEST_F(ClockForm, ABadStoredTimeGetsItsDefaultAndAWarningWhileTheOtherSettingsAreRead)
{
    ini::IniFile ini(QDir(payroll().payrollFolder()).filePath("RESET.INI"));
    ini.WriteString("KLOK", "STARTINGTIME", "8h30");
    ini.WriteString("KLOK", "V_IN1", "06:30:00");
    ini.WriteString("KLOK", "ALLOWINCE", "20");
    showClock([](TForm5000A &form) {
        EXPECT_EQ(form.DateTimePicker11->time(), QTime(8, 0));
        EXPECT_EQ(form.SlotPickers[0]->time(), QTime(6, 30));
        EXPECT_EQ(form.Edit16->text(), "20");
    });
    EXPECT_EQ(dialogs().texts(),
              QStringList{"RESET.INI [KLOK] STARTINGTIME: '8h30' is not a valid time; 08:00:00 is used."});
    EXPECT_EQ(resetIni("KLOK", "V_IN1"), "06:30:00");  // not overwritten by design values
    EXPECT_EQ(resetIni("KLOK", "ALLOWINCE"), "20");
}

TEST_F(ClockForm, WithoutTheCurrentPeriodTheFormSaysSoAndTheCommandsRefuse)
{
    addSheet(1, "Anna", "15");
    punch("15", QDate(2025, 2, 1), QTime(8, 0), "IN");
    fd().Tablemagt->First();
    fd().Tablemagt->Edit();
    fd().Tablemagt->FieldByName("Periode").SetAsInteger(9);
    fd().Tablemagt->Post();
    showClock([](TForm5000A &form) {
        form.TrimButton->click();
        form.BitBtn3->click();
        form.BitBtn5->click();
    });
    EXPECT_EQ(dialogs().texts(), QStringList(4, unknownPeriodMessage()));
    EXPECT_EQ(punchCount(), 1);
    EXPECT_EQ(registerRows(1), 0);
}

TEST_F(ClockForm, ResetAndProcessFillsTheRegisterAndThePaySheetsAndSavesTheRawPdf)
{
    addSheet(1, "Anna", "15");
    punch("15", QDate(2025, 3, 3), QTime(8, 0), "IN");
    punch("15", QDate(2025, 3, 3), QTime(8, 2), "IN");  // a double clocking
    punch("15", QDate(2025, 3, 3), QTime(17, 0), "OUT");
    dialogs()
        .answer(ui::mrYes, "Process clock data?")
        .answer(ui::mrYes, "Reset all weeks of register?")
        .answer(ui::mrYes, "Reset the attendance register?");
    showClock([](TForm5000A &form) { form.BitBtn3->click(); });
    EXPECT_EQ(dialogs().pending(), 0);
    EXPECT_EQ(dialogs().texts().last(), "Done\n\n2 IN/OUT punches filed on 1 day of 1 employee.");
    EXPECT_EQ(punchCount(), 2);
    EXPECT_EQ(registerRows(1), 31);
    EXPECT_DOUBLE_EQ(sheet(1, "2M").toDouble(), 9);
    EXPECT_TRUE(QFile::exists(pdf("Clk_20250301_20250331_RAW.pdf")));
    // The full hours became the period's normal hours: 21 weekdays of 8 hours
    // after lunch and 5 Saturdays of 5.
    EXPECT_EQ(resetIni("KLOK", "VOLURE"), "193");
}

TEST_F(ClockForm, AResetAndProcessThatFilesNothingSaysWhy)
{
    addSheet(1, "Anna", "15");
    const QDate mon(2025, 3, 3);
    const struct {
        const char *clock;
        QDate date;
        const char *status;
        bool resetRegister;
        const char *why;
    } cases[] = {
        {"15", QDate(2025, 4, 1), "IN", true, "The clock data has no punch from 2025/03/01 to 2025/03/31."},
        {"99", mon, "IN", true, "No punch from 2025/03/01 to 2025/03/31 carries the clock number of a pay sheet"},
        {"15", mon, "", true, "No punch has an IN/OUT status yet: set the statuses first."},
        {"15", mon, "OUT", false, "The attendance register has no day of the punches"},
    };
    for (const auto &c : cases) {
        for (store::Table *t : {fd().Tablekdata, fd().TableRegister}) {
            t->Open();  // the form closed them
            t->EmptyTable();
        }
        punch(c.clock, c.date, QTime(8, 0), c.status);
        dialogs().clear();
        dialogs()
            .answer(ui::mrYes, "Process clock data?")
            .answer(ui::mrNo, "Reset all weeks of register?")
            .answer(c.resetRegister ? ui::mrYes : ui::mrNo, "Reset the attendance register?");
        if (!c.resetRegister)
            dialogs().answer(ui::mrYes, "hand corrections of them are lost");
        showClock([](TForm5000A &form) { form.BitBtn3->click(); });
        EXPECT_EQ(dialogs().pending(), 0) << c.why;
        EXPECT_EQ(dialogs().last().type, ui::mtWarning) << c.why;
        EXPECT_TRUE(dialogs().last().text.startsWith("Nothing was filed. ")) << dialogs().last().text.toStdString();
        EXPECT_TRUE(dialogs().last().text.contains(c.why)) << dialogs().last().text.toStdString();
    }
}

// Filing again from a date (Process sel. Data, or Reset and Process without
// the register reset) empties the register's times from that date, hand
// corrections included: only after a Yes that names the date.
TEST_F(ClockForm, FilingAgainEmptiesHandCorrectionsOnlyAfterAYesNamingTheDate)
{
    const QDate mon(2025, 3, 3), tue(2025, 3, 4);
    addSheet(1, "Anna", "15");
    for (const QDate &d : {mon, tue}) {
        punch("15", d, QTime(8, 0), "IN");
        punch("15", d, QTime(17, 0), "OUT");
    }
    resetAndProcess();
    goTo(1);
    ASSERT_TRUE(fd().TableRegister->Locate("Date", tue));
    fd().TableRegister->Edit();
    fd().TableRegister->FieldByName("Out0").SetValue(QTime(16, 0));  // corrected by hand
    fd().TableRegister->Post();
    punch("15", tue, QTime(17, 1), "OUT");  // a double clocking
    const QString corrected = snapshot();
    const QString question = "hand corrections of them are lost";
    dialogs()
        .answer(ui::mrYes, "Process clock data?")
        .answer(ui::mrNo, question)
        .answer(ui::mrYes, "Process clock data?")
        .answer(ui::mrNo, "Reset all weeks of register?")
        .answer(ui::mrNo, "Reset the attendance register?")
        .answer(ui::mrNo, question);
    showClock([](TForm5000A &form) {
        form.DateTimePicker2->setDate(QDate(2025, 3, 4));
        form.BitBtn9->click();
        form.BitBtn3->click();
    });
    EXPECT_EQ(dialogs().pending(), 0);
    EXPECT_TRUE(dialogs().shown()[1].text.contains("from 2025/03/04 on")) << dialogs().shown()[1].text.toStdString();
    EXPECT_TRUE(dialogs().shown()[5].text.contains("from 2025/03/01 on")) << dialogs().shown()[5].text.toStdString();
    EXPECT_EQ(snapshot(), corrected);
    EXPECT_EQ(punchCount(), 5);
    EXPECT_FALSE(QFile::exists(pdf("Clk_20250301_20250331_RAW2.pdf")));

    dialogs().clear();
    dialogs().answer(ui::mrYes, "Process clock data?").answer(ui::mrYes, question);
    showClock([](TForm5000A &form) {
        form.DateTimePicker2->setDate(QDate(2025, 3, 4));
        form.BitBtn9->click();
    });
    EXPECT_EQ(dayOf(1, tue).out[0], QTime(17, 0));
    EXPECT_DOUBLE_EQ(sheet(1, "2T").toDouble(), 9);
    EXPECT_EQ(punchCount(), 4);
    EXPECT_EQ(dialogs().texts().last(), "Done!\n\n2 IN/OUT punches filed on 1 day of 1 employee.");
}

// An OUT and the next day's IN forgotten give one shift of 33 hours through
// the carry-over past midnight: the clerk sees it before the hours reach
// the pay sheets, and No leaves everything as it was.
TEST_F(ClockForm, AShiftTooLongForADayIsShownAndNoWritesNothing)
{
    const QDate mon(2025, 3, 3), tue(2025, 3, 4);
    addSheet(1, "Anna", "15", {{"2M", 4.0}});
    punch("15", mon, QTime(8, 0), "IN");
    punch("15", mon, QTime(8, 1), "IN");  // a double clocking
    punch("15", tue, QTime(17, 0), "OUT");
    const QString before = snapshot();
    const auto answers = [](int longShift) {
        dialogs()
            .answer(ui::mrYes, "Process clock data?")
            .answer(ui::mrYes, "Reset all weeks of register?")
            .answer(ui::mrYes, "Reset the attendance register?")
            .answer(longShift, "longer than 14 hours");
    };
    answers(ui::mrNo);
    showClock([](TForm5000A &form) { form.BitBtn3->click(); });
    EXPECT_EQ(dialogs().pending(), 0);
    EXPECT_TRUE(dialogs().last().text.contains("1 Anna, 2025/03/03: 32.99 hours"))
        << dialogs().last().text.toStdString();
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(punchCount(), 3);
    EXPECT_FALSE(QFile::exists(pdf("Clk_20250301_20250331_RAW.pdf")));

    dialogs().clear();
    answers(ui::mrYes);
    showClock([](TForm5000A &form) { form.BitBtn3->click(); });
    EXPECT_EQ(dialogs().pending(), 0);
    EXPECT_NEAR(sheet(1, "2M").toDouble(), 15.9904, 1e-9);
    EXPECT_DOUBLE_EQ(sheet(1, "2T").toDouble(), 17);
    EXPECT_EQ(punchCount(), 2);
    EXPECT_EQ(dialogs().texts().last(), "Done\n\n2 IN/OUT punches filed on 2 days of 1 employee.");
}

TEST_F(ClockForm, SummarizeWorksFromTheChosenDateAndTheDialogsCloseBoxCancels)
{
    addSheet(1, "Anna", "15");
    punch("15", QDate(2025, 3, 3), QTime(8, 0), "IN");
    punch("15", QDate(2025, 3, 3), QTime(18, 0), "OUT");
    resetAndProcess();
    const QString before = snapshot();
    const QString question = "Bring into account - unpaid lunch hours + holidays + allowance? ";
    dialogs().answer(ui::mrYes, question).answer(ui::mrYes, question);
    int dialogsShown = 0;
    otherForm = [&](ui::Form &shown) {
        auto *dates = dynamic_cast<TFormDateSelect *>(&shown);
        EXPECT_NE(dates, nullptr);
        if (dates && ++dialogsShown == 2) {
            EXPECT_EQ(dates->DateTimePicker1->date(), QDate(2025, 3, 1));
            dates->BitBtn9->click();
        }
        return int(ui::mrNone);  // the first: closed by its close box
    };
    showClock([&](TForm5000A &form) {
        form.BitBtn20->click();
        EXPECT_EQ(snapshot(), before);
        form.BitBtn20->click();
    });
    EXPECT_EQ(dialogsShown, 2);
    EXPECT_DOUBLE_EQ(sheet(1, "Hoev1").toDouble(), 8);
    EXPECT_DOUBLE_EQ(sheet(1, "Hoev2").toDouble(), 1);
    EXPECT_DOUBLE_EQ(sheet(1, "UreGewerk").toDouble(), 9);
    EXPECT_TRUE(QFile::exists(pdf("Clk_20250301_20250331.pdf")));
}

TEST_F(ClockForm, ABadSettingOrAMissingHolidaySlotRefusesBeforeAnyRowChanges)
{
    addSheet(1, "Anna", "15");
    punch("15", QDate(2025, 3, 3), QTime(8, 0), "IN");
    punch("15", QDate(2025, 3, 3), QTime(18, 0), "OUT");
    resetAndProcess();
    const QString before = snapshot();
    const QString question = "Bring into account - unpaid lunch hours + holidays + allowance? ";
    dialogs().answer(ui::mrYes, question).answer(ui::mrYes, question).answer(ui::mrYes, question);
    showClock([&](TForm5000A &form) {
        form.Edit16->setText("3a");
        form.CalcButton->click();
        form.Edit16->setText("30");
        form.Edit5->setText("x");
        form.CalcButton->click();
        form.Edit5->setText("5");
        form.CheckBox9->setChecked(true);
        form.CalcButton->click();
    });
    EXPECT_EQ(dialogs().pending(), 0);
    EXPECT_EQ(dialogs().texts(), (QStringList{question, "\"3a\" is not a valid integer value.", question,
                                              "'x' is not a valid floating point value.", question,
                                              "Please choose a holiday account and try again."}));
    EXPECT_EQ(snapshot(), before);
}

TEST_F(ClockForm, TheDayGridShowsTheDaysOfThePeriodInBold)
{
    showClock([](TForm5000A &form) {
        auto *look = dynamic_cast<DayGridDelegate *>(form.DBGrid5->itemDelegate());
        ASSERT_NE(look, nullptr);
        QAbstractItemModel *model = form.DBGrid5->model();
        const int hours = form.DBGrid5->dataSetModel()->columnOf("Nhrs");
        const QStyleOptionViewItem before = look->optionFor(model->index(4, hours));  // Friday 28 February
        const QStyleOptionViewItem first = look->optionFor(model->index(5, hours));   // Saturday 1 March
        const QStyleOptionViewItem last = look->optionFor(model->index(35, 0));       // Monday 31 March
        const QStyleOptionViewItem after = look->optionFor(model->index(36, 0));
        EXPECT_FALSE(before.font.bold());
        EXPECT_TRUE(first.font.bold());
        EXPECT_EQ(first.text, "  5.00");
        EXPECT_TRUE(last.font.bold());
        EXPECT_FALSE(after.font.bold());
    });
}

TEST_F(ClockForm, TheDetailStatusFilterWorksUntilTheTabChanges)
{
    addSheet(1, "Anna", "15");
    punch("15", QDate(2025, 3, 3), QTime(8, 0), "IN");
    punch("15", QDate(2025, 3, 3), QTime(12, 0), "OUT");
    punch("15", QDate(2025, 3, 3), QTime(17, 0), "OUT");
    resetAndProcess();
    showClock([](TForm5000A &form) {
        store::Table &detail = *fd().Tableklokdetail;
        form.PageControl1->setCurrentIndex(4);
        ASSERT_EQ(detail.RecordCount(), 3);
        form.ComboBox1->setCurrentIndex(form.ComboBox1->findText("OUT"));
        form.ComboBox1Change();
        EXPECT_EQ(detail.RecordCount(), 3);  // the box is not ticked yet
        form.CheckBox5->click();
        EXPECT_EQ(detail.RecordCount(), 2);
        form.ComboBox1->setCurrentIndex(form.ComboBox1->findText("IN"));
        form.ComboBox1Change();
        EXPECT_EQ(detail.RecordCount(), 1);
        form.PageControl1->setCurrentIndex(3);
        EXPECT_FALSE(form.CheckBox5->isChecked());
        EXPECT_EQ(detail.Filter(), QString());
        EXPECT_EQ(detail.RecordCount(), 3);
    });
}

TEST_F(ClockForm, TheSmallCommandsOfThePopUpsAndTheSetupMenu)
{
    addSheet(1, "Anna", "15", {{"Werkspan", "A"}, {"Hoev1", -5.0}, {"Hoev2", 3.0}});
    addSheet(2, "Ben", "22", {{"Werkspan", "B"}, {"Hoev1", 40.0}, {"Hoev2", 8.0}});
    const QString autocreate =
        "Autocreate a clocknumber from employeenr. Are you sure - current clocknumbers will be replaced?";
    const QString secondPass = "Recalc overtime - normal time not exceeding full normal hours? ";
    dialogs().answer(ui::mrYes, autocreate).answer(ui::mrYes, secondPass);
    showClock([&](TForm5000A &form) {
        // The counter's pop-up only shows the hidden "Reset Counter".
        EXPECT_TRUE(form.ResetCounterButton->isHidden());
        form.Resetthecounter1->trigger();
        EXPECT_FALSE(form.ResetCounterButton->isHidden());
        EXPECT_EQ(form.Edit3->text(), "1");
        // "EditTable" unlocks the day table's Day and Date.
        EXPECT_TRUE(form.DBGrid5->Column("Day").readOnly);
        form.EditTable1Click();
        EXPECT_FALSE(form.DBGrid5->Column("Day").readOnly);
        EXPECT_FALSE(form.DBGrid5->Column("Date").readOnly);
        // Autocreate: every pay sheet, the workgroup filter switched off, no message.
        form.Box1->addItem("A");
        form.Box1->setCurrentIndex(form.Box1->count() - 1);
        form.CheckBox6->click();
        ASSERT_EQ(fd().Table16->RecordCount(), 1);
        form.Autocreateclocknumber1->trigger();
        EXPECT_FALSE(form.CheckBox6->isChecked());
        // The hidden second pass only: the negative normal hours stay.
        EXPECT_FALSE(form.Recalchavethenormaltimenotexceededfulltime1->isVisible());
        EXPECT_FALSE(form.Recalchavethenormaltimenotexceededfulltime1->isEnabled());
        form.Recalchavethenormaltimenotexceededfulltime1Click();
    });
    EXPECT_EQ(dialogs().pending(), 0);
    EXPECT_EQ(dialogs().texts(), (QStringList{autocreate, secondPass}));
    EXPECT_EQ(sheet(1, "Magneetnr").toString(), "1");
    EXPECT_EQ(sheet(2, "Magneetnr").toString(), "2");
    EXPECT_DOUBLE_EQ(sheet(1, "Hoev1").toDouble(), -5);  // both passes would give -2 and 0
    EXPECT_DOUBLE_EQ(sheet(1, "Hoev2").toDouble(), 3);
    EXPECT_DOUBLE_EQ(sheet(2, "Hoev1").toDouble(), 45);
    EXPECT_DOUBLE_EQ(sheet(2, "Hoev2").toDouble(), 3);
}

TEST_F(ClockForm, DetailStoresTheChosenRangeAndPreviewsItsPaySheetsWithoutTheWorkgroupFilter)
{
    addSheet(1, "Anna", "15", {{"Werkspan", "A"}});
    addSheet(2, "Ben", "22", {{"Werkspan", "B"}});
    addSheet(3, "Carl", "23", {{"Werkspan", "A"}});
    punch("22", QDate(2025, 3, 3), QTime(8, 0), "IN");
    punch("22", QDate(2025, 3, 3), QTime(17, 0), "OUT");
    resetAndProcess();
    QStringList sheets, days;
    int dayRows = 0;
    otherForm = [&](ui::Form &form) {
        if (auto *options = dynamic_cast<TFormAttendanceOptions *>(&form)) {
            EXPECT_EQ(options->Label1->text(), "From");
            EXPECT_EQ(options->Label2->text(), "to");
            const auto choose = [](ui::DBLookupComboBox *box, const QString &number) {
                const int entry = box->findText(number);
                ASSERT_GE(entry, 0) << number.toStdString();
                box->setCurrentIndex(entry);
                emit box->activated(entry);
            };
            // Every pay sheet is offered: the work-group filter is off.
            EXPECT_EQ(options->DBLookupComboBox1->count(), 3);
            EXPECT_EQ(options->DBLookupComboBox1->ListTexts(1), (QStringList{"2", "Ben"}));
            choose(options->DBLookupComboBox1, "2");
            choose(options->DBLookupComboBox2, "3");
            options->BitBtn1->click();
        } else if (auto *preview = qobject_cast<report::TPreviewForm *>(&form)) {
            for (const report::Page &page : preview->document().pages) {
                sheets << page.texts(report::BandKind::MasterData);
                days << page.texts(report::BandKind::DetailData).join('|');
                for (const report::PlacedBand &band : page.bands)
                    dayRows += band.kind == report::BandKind::DetailData ? 1 : 0;
            }
        } else
            ADD_FAILURE() << "unexpected form";
        return int(ui::mrCancel);
    };
    showClock([&](TForm5000A &form) {
        ASSERT_EQ(form.BitBtn12->text(), "Detail");
        form.Box1->addItem("A");
        form.Box1->setCurrentIndex(form.Box1->count() - 1);
        form.CheckBox6->click();
        ASSERT_EQ(fd().Table16->RecordCount(), 2);
        form.BitBtn12->click();
        EXPECT_FALSE(form.CheckBox6->isChecked());  // the box says the filter is gone
        EXPECT_FALSE(fd().Table16->Filtered());
        EXPECT_EQ(fd().Table16->RecordCount(), 3);
    });
    // Ben and Carl, of two work groups, with a register row for every day of March.
    const QString headings = "Date|Normal|Overtime|Double|Holiday|IN|OUT|IN|OUT|IN|OUT|IN|OUT";
    EXPECT_EQ(sheets.join('|'), "2|Ben|" + headings + "|3|Carl|" + headings);
    EXPECT_EQ(dayRows, 62);
    EXPECT_TRUE(days.join('|').contains("|2025/03/03|||||08:00:00|17:00:00||||||")) << days.join('|').toStdString();
    EXPECT_EQ(kv::test::storedValue(payroll().payrollFolder(), "FIRMA", "Periode", 1, "BKlok").toInt(), 2);
    EXPECT_EQ(kv::test::storedValue(payroll().payrollFolder(), "FIRMA", "Periode", 1, "EKlok").toInt(), 3);
}

TEST_F(ClockForm, TheMenusOpenTheirTabsAndTheMobileSettingsAreKept)
{
    const auto item = [](QMenu *menu, const QString &caption) -> QAction * {
        for (QAction *a : menu->actions())
            if (a->text() == caption)
                return a;
        return nullptr;
    };
    QString formatBox;
    otherForm = [&](ui::Form &shown) {
        auto *box = dynamic_cast<TFormImportFormatForm5000A *>(&shown);
        EXPECT_NE(box, nullptr);
        if (box) {
            EXPECT_EQ(box->windowTitle(), "Import Format");
            EXPECT_TRUE(box->Memo1->isReadOnly());
            formatBox = box->Memo1->toPlainText();
            EXPECT_EQ(box->Button1->text(), "Close");
            box->Button1->click();
        }
        return int(ui::mrNone);
    };
    showClock([&](TForm5000A &form) {
        EXPECT_EQ(form.Edit11->text(), "");
        EXPECT_EQ(form.Edit12->text(), "-33.866");
        EXPECT_EQ(form.Edit13->text(), "18.623");
        form.Edit11->setText("clock_17.txt");
        emit form.Attendancemenu1->aboutToShow();
        EXPECT_EQ(form.PageControl1->currentWidget(), form.AttendancePage);
        emit form.Clockdatamenu1->aboutToShow();
        EXPECT_EQ(form.PageControl1->currentWidget(), form.ClockDataPage);
        QAction *csv = item(form.Clockdatamenu1, "Import CSV File Format");
        ASSERT_NE(csv, nullptr);
        csv->trigger();
        EXPECT_EQ(formatBox, kCsvImportFormat);
        EXPECT_FALSE(form.openManual("5000A_MountedScanner.pdf"));  // no manual: nothing happens
        ASSERT_NE(form.EditTable1, nullptr);
        form.EditTable1->trigger();
        EXPECT_FALSE(form.DBGrid5->Column("Day").readOnly);
    });
    EXPECT_EQ(dialogs().texts(), QStringList{});
    EXPECT_EQ(resetIni("MOBILE_CLOCK", "FILENAME"), "clock_17.txt");
    EXPECT_EQ(resetIni("MOBILE_CLOCK", "LONGITUDE"), "18.623");
}

TEST_F(ClockForm, ThePaySheetFormsMenuOpensTheClockForm)
{
    for (store::Table *t : {fd().Table12, fd().Table1, fd().TableOntslag})
        t->Open();
    bool opened = false;
    payroll().onModal([&](ui::Form &shown) {
        if (auto *sheetForm = dynamic_cast<paysheet::TFormbstaat *>(&shown)) {
            sheetForm->findChild<QAction *>(QStringLiteral("N5000ABiometrieseKlok1"))->trigger();
            sheetForm->BitBtn1->click();
        } else if (auto *clock = dynamic_cast<TForm5000A *>(&shown)) {
            opened = clock->parentWidget() && clock->parentWidget()->objectName() == QStringLiteral("Formbstaat");
            return int(ui::mrCancel);
        }
        return int(ui::mrNone);
    });
    {
        paysheet::TFormbstaat form;
        app::handOpenersTo(form);  // as the main window creates it
        form.ShowModal();
    }
    EXPECT_TRUE(opened);
}

}  // namespace
}  // namespace kv::attendance::test
