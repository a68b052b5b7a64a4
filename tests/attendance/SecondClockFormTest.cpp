// The second clock form driven as the clerk drives it: the settings it
// keeps, the refusals without the current period, the questions that go on
// only after a Yes, Reset and Process over a night shift and a double
// clocking, Process sel. Data twice, Reset all data, the flash-drive log
// with its backup copy and a bad log, a backup file with a stop line and
// one with a bad line, the clock-number range and the clock history file,
// the coin clock through the clock reader's files and through the tests'
// own clock-reader library, the Detail page's searches, the allowance asked
// again, the menu's page commands and the pay-sheet form's launcher.

#include "ClockFixture.h"

#include "app/PayRunCommands.h"
#include "attendance/Register5000B.h"
#include "attendance/Unit5000B.h"
#include "attendance/capture/ClockDriver.h"
#include "data/Globals.h"
#include "paysheet/Bstate.h"
#include "platform/ini/IniFile.h"
#include "platform/report/Preview.h"
#include "platform/rtl/Regional.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/DataSource.h"
#include "platform/store/Table.h"
#include "platform/ui/DataControls.h"
#include "support/UrlRecorder.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimeEdit>

#include <functional>

namespace kv::attendance::test {
namespace {

const QDate kMon(2025, 3, 3), kTue(2025, 3, 4), kWed(2025, 3, 5);

class SecondClockForm : public ClockData {
protected:
    void SetUp() override
    {
        ClockData::SetUp();
        rtl::RegionalSettings settings = rtl::regional();
        settings.shortDateFormat = QStringLiteral("yyyy/MM/dd");
        m_regional = std::make_unique<rtl::RegionalOverride>(settings);
        std::unique_ptr<store::Table> reg = openRegister2(data::payrollFolder(), fd().DataSource16);
        reg->EmptyTable();
    }
    void TearDown() override
    {
        m_regional.reset();
        ClockData::TearDown();
    }

    void showForm(const std::function<void(TForm5000B &)> &drive)
    {
        payroll().onModal([&](ui::Form &shown) {
            if (auto *form = dynamic_cast<TForm5000B *>(&shown))
                drive(*form);
            return int(ui::mrCancel);
        });
        showSecondClockForm();
        payroll().onModal({});
    }
    QString resetIni(const QString &section, const QString &key)
    {
        return ini::IniFile(QDir(payroll().payrollFolder()).filePath(QStringLiteral("RESET.INI")))
            .ReadString(section, key, QStringLiteral("<none>"));
    }
    QString payrollFile(const QString &name) { return QDir(payroll().payrollFolder()).filePath(name); }
    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // The register row's hours of the employee and day, or -1 without a row.
    static double ureOf(TForm5000B &form, int number, const QDate &date)
    {
        goTo(number);
        store::Table &reg = form.registerTable();
        reg.FollowMaster();
        return reg.Locate(QStringLiteral("Date"), date) ? reg.FieldByName(QStringLiteral("Ure")).AsFloat() : -1;
    }
    static int rowsOf(TForm5000B &form, int number)
    {
        goTo(number);
        form.registerTable().FollowMaster();
        return form.registerTable().RecordCount();
    }
    static QString registerText(TForm5000B &form)
    {
        QStringList out;
        store::Table &reg = form.registerTable();
        for (fd().Table16->First(); !fd().Table16->Eof(); fd().Table16->Next()) {
            reg.FollowMaster();
            for (reg.First(); !reg.Eof(); reg.Next())
                for (const QString &name : reg.FieldNames())
                    out << name + QLatin1Char('=') + reg.FieldByName(name).AsString();
        }
        return out.join(QLatin1Char(' ')) + QLatin1Char('\n') + snapshot();
    }

private:
    std::unique_ptr<rtl::RegionalOverride> m_regional;
};

TEST_F(SecondClockForm, ItKeepsItsOwnKeysAndLeavesTheFirstFormsOthersAlone)
{
    ini::IniFile ini(QDir(payroll().payrollFolder()).filePath("RESET.INI"));
    ini.WriteString("KLOK", "V_IN3", "05:00:00");
    ini.WriteString("KLOK", "V_UIT1", "16:30:00");
    ini.WriteString("KLOK", "V_IN2", "9h00");
    ini.WriteString("KLOK", "DOUBLE", "8");
    showForm([](TForm5000B &form) {
        EXPECT_EQ(form.windowTitle(), "5000B BIOMETRIESE KLOK");
        EXPECT_EQ(form.PageControl1->currentWidget(), form.TabSheet2);
        EXPECT_EQ(form.Edit8->text(), "9");
        EXPECT_EQ(form.Edit4->text(), "60");
        EXPECT_EQ(form.Edit6->text(), "45");
        EXPECT_EQ(form.DateTimePicker3->time(), QTime(7, 0));
        EXPECT_EQ(form.DateTimePicker4->time(), QTime(9, 0));  // the default, with a warning
        EXPECT_EQ(form.DateTimePicker5->time(), QTime(16, 30));
        EXPECT_EQ(form.Edit7->text(), "1");
        EXPECT_EQ(form.Edit9->text(), "9999");
        form.Edit4->setText("30");
        form.DateTimePicker6->setTime(QTime(19, 0));
        form.CheckBox[1]->setChecked(true);
    });
    EXPECT_EQ(dialogs().texts(), QStringList{"RESET.INI [KLOK] V_IN2: '9h00' is not a valid time; 09:00:00 is used."});
    const std::pair<const char *, const char *> written[] = {
        {"ETETEE", "30"},      {"MINURE", "5"}, {"V_IN2", "09:00:00"},   {"V_UIT2", "19:00:00"},
        {"V_IN3", "05:00:00"}, {"DOUBLE", "8"}, {"ALLOWINCE", "<none>"}, {"HOLIDAY", "<none>"},
    };
    for (const auto &[key, value] : written)
        EXPECT_EQ(resetIni("KLOK", key), value) << key;
    EXPECT_EQ(resetIni("MOBILE_CLOCK", "LATITUDE"), "<none>");
    EXPECT_TRUE(ini::IniFile(payrollFile("verwerk.ini")).ReadBool("BIOKLOK", "STUKW2", false));
}

TEST_F(SecondClockForm, WithoutTheCurrentPeriodTheFormSaysSoAndAsksNothingMore)
{
    addSheet(1, "Anna", "15");
    punch("15", kMon, QTime(8, 0), "IN");
    punch("15", kMon, QTime(8, 1), "IN");
    fd().Tablemagt->First();
    fd().Tablemagt->Edit();
    fd().Tablemagt->FieldByName("Periode").SetAsInteger(9);
    fd().Tablemagt->Post();
    showForm([](TForm5000B &form) {
        form.BitBtn3->click();
        form.BitBtn9->click();
        form.BitBtn5->click();
        form.BitBtn6->click();
    });
    EXPECT_EQ(dialogs().texts(), QStringList(5, unknownPeriodMessage()));
    EXPECT_EQ(punchCount(), 2);  // not even the double clocking went
}

TEST_F(SecondClockForm, ResetAndProcessAsksOnOnlyAfterYesAndCountsTheNightShiftOnMonday)
{
    addSheet(1, "Anna", "15", {{"2W", 4.0}});
    punch("15", kMon, QTime(18, 0, 0), "IN");
    punch("15", kMon, QTime(18, 5, 59), "IN");  // 5:59 after: a double clocking
    punch("15", kTue, QTime(6, 0, 0), "OUT");
    punch("15", kTue, QTime(6, 6, 0), "OUT");  // 6:00 after: a punch of its own
    dialogs().answer(ui::mrNo, "Process clock data?");
    showForm([](TForm5000B &form) { form.BitBtn3->click(); });
    EXPECT_EQ(dialogs().texts(), QStringList{"Process clock data?"});
    EXPECT_EQ(punchCount(), 4);
    EXPECT_EQ(sheet(1, "2W").toDouble(), 4);

    dialogs().clear();
    dialogs()
        .answer(ui::mrYes, "Process clock data?")
        .answer(ui::mrYes, "Reset all weeks of register?")
        .answer(ui::mrYes, "Reset the attendance register?");
    showForm([](TForm5000B &form) {
        form.BitBtn3->click();
        EXPECT_EQ(rowsOf(form, 1), 31);
        EXPECT_EQ(ureOf(form, 1, kMon), 12);
        EXPECT_EQ(ureOf(form, 1, kTue), 0);  // its own OUT at 06:06 pairs with no IN
    });
    EXPECT_EQ(dialogs().pending(), 0);
    EXPECT_EQ(dialogs().texts().size(), 3);  // no closing message
    EXPECT_EQ(punchCount(), 3);
    EXPECT_EQ(sheet(1, "2M").toDouble(), 12);
    EXPECT_EQ(sheet(1, "2T").toDouble(), 0);
    EXPECT_EQ(sheet(1, "2W").toDouble(), 0);
    EXPECT_EQ(detailRows(1), 3);
}

TEST_F(SecondClockForm, ProcessSelDataTwiceGivesTheSameRegisterAndPaySheets)
{
    addSheet(1, "Anna", "15");
    punch("15", QDate(2025, 2, 27), QTime(8, 0), "IN");  // before the period: the FROM date counts
    for (const QDate &d : {kMon, kTue, kWed}) {
        punch("15", d, QTime(7, 30), "IN");
        punch("15", d, QTime(16, 30), "OUT");
    }
    for (int run = 0; run < 2; ++run)
        dialogs()
            .answer(ui::mrYes, "Process clock data?")
            .answer(ui::mrYes, "The punches are filed again from 2025/03/04: the IN and OUT times");
    showForm([](TForm5000B &form) {
        ClockTables &t = form.tables();
        resetAllRegisters(t, form.period());
        fileMoments(t, form.period(), {form.period().first});
        form.DateTimePicker2->setDate(kTue);
        form.BitBtn9->click();
        const QString once = registerText(form);
        form.BitBtn9->click();
        EXPECT_EQ(registerText(form), once);
        EXPECT_EQ(ureOf(form, 1, kTue), 9);
    });
    EXPECT_EQ(detailRows(1), 6);
    EXPECT_EQ(sheet(1, "2W").toDouble(), 9);
}

// The OUT closes the day before's open pair with its own moment: an OUT
// and the next day's IN forgotten give Monday 33 hours, shown before they
// reach the pay sheets. No leaves everything as it was; Yes files them.
TEST_F(SecondClockForm, AShiftTooLongForADayIsShownAndNoWritesNothing)
{
    addSheet(1, "Anna", "15");
    punch("15", kMon, QTime(8, 0), "IN");
    punch("15", kTue, QTime(17, 0), "OUT");
    punch("15", kTue, QTime(17, 2), "OUT");  // a double clocking
    const auto answers = [](int longShift) {
        dialogs()
            .answer(ui::mrYes, "Process clock data?")
            .answer(ui::mrYes, "The punches are filed again from 2025/03/01")
            .answer(longShift, "1 Anna, 2025/03/03: 33.00 hours");
    };
    answers(ui::mrNo);
    QString before;
    showForm([&](TForm5000B &form) {
        resetAllRegisters(form.tables(), form.period());
        before = registerText(form);
        form.BitBtn9->click();
        EXPECT_EQ(registerText(form), before);
    });
    EXPECT_EQ(dialogs().pending(), 0);
    EXPECT_EQ(punchCount(), 3);

    answers(ui::mrYes);
    showForm([](TForm5000B &form) {
        form.BitBtn9->click();
        EXPECT_EQ(ureOf(form, 1, kMon), 33);
    });
    EXPECT_EQ(dialogs().pending(), 0);
    EXPECT_EQ(punchCount(), 2);
    EXPECT_EQ(sheet(1, "2M").toDouble(), 33);
}

TEST_F(SecondClockForm, ResetAllDataEmptiesThePunchesTheRegisterAndTheDetailOnYesOnly)
{
    addSheet(1, "Anna", "15");
    punch("15", kMon, QTime(8, 0), "IN");
    dialogs().answer(ui::mrNo, "Reset clock data?").answer(ui::mrYes, "Reset clock data?");
    showForm([](TForm5000B &form) {
        ClockTables &t = form.tables();
        resetAllRegisters(t, form.period());
        fileMoments(t, form.period(), {form.period().first});
        form.BitBtn4->click();
        EXPECT_EQ(punchCount(), 1);
        EXPECT_EQ(rowsOf(form, 1), 31);
        form.BitBtn4->click();
        EXPECT_EQ(rowsOf(form, 1), 0);
    });
    EXPECT_EQ(punchCount(), 0);
    EXPECT_EQ(detailRows(1), 0);
    EXPECT_EQ(dialogs().texts().size(), 2);  // no closing message
}

TEST_F(SecondClockForm, TheFlashDriveLogComesInWithItsBackupCopyAndABadLogTakesNothing)
{
    addSheet(1, "Anna", "15");
    const QDir program(payroll().programFolder());
    for (int counter : {1, 2})
        QFile::remove(program.filePath(backupFileName(QDate::currentDate(), counter)));
    const QString log = payrollFile("1_attlog.dat"), bad = payrollFile("2_attlog.dat");
    const QByteArray lines = "   15 2025/03/03 07:58:45   0\r\n"
                             "   15 2025/03/03 17:01:00   1\r\n"
                             "\r\n"  // no clock number: the punches end here, the copy goes on
                             "   15 2025/03/04 07:58:45   0\r\n";
    writeFile(log, lines);
    // This form reads every line as a punch, so a header line is a bad line.
    writeFile(bad, "   15 2025/03/05 07:58:45   0\r\nCH clock header\r\n");
    dialogs()
        .openFile(log)
        .answer(ui::mrYes, "Fill in the names?")
        .openFile(bad)
        .openFile(QString())
        .answer(ui::mrNo, "Fill in the names?");
    showForm([&](TForm5000B &form) {
        form.Edit3->setText("99");
        form.BitBtn1->click();
        EXPECT_EQ(form.Edit3->text(), "1");
        form.BitBtn1->click();
        EXPECT_EQ(form.Edit3->text(), "1");  // nothing taken, no number used
        EXPECT_EQ(punchCount(), 2);
        QAction *menu = nullptr;
        for (QAction *a : form.findChildren<QAction *>())
            if (a->text() == "&Download from flashdrive")
                menu = a;
        ASSERT_TRUE(menu);
        menu->trigger();  // cancelled: only the name fill
    });
    EXPECT_EQ(dialogs().pending(), 0);
    const QStringList texts = dialogs().texts();
    ASSERT_EQ(texts.size(), 7);
    EXPECT_EQ(texts.at(0), "Get 5000A Datafile");
    EXPECT_EQ(texts.at(1), "2 punches were imported from " + QDir::toNativeSeparators(log)
                               + ".\nThe import stopped at line 3: it has no clock number, so no line from there on "
                                 "was imported.");
    EXPECT_TRUE(texts.at(4).contains(QDir::toNativeSeparators(bad) + " is not imported: line 2"))
        << texts.at(4).toStdString();
    EXPECT_FALSE(texts.contains("Done"));
    QFile copy(program.filePath(backupFileName(QDate::currentDate(), 1)));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), lines);
    EXPECT_FALSE(QFile::exists(program.filePath(backupFileName(QDate::currentDate(), 2))));
    EXPECT_EQ(ini::IniFile(program.filePath("klok.ini")).ReadInteger("COUNTER", "TELLER", 0), 1);
    store::Table &punches = *fd().Tablekdata;
    store::OpenFor open(punches);
    QStringList taken;
    for (punches.First(); !punches.Eof(); punches.Next())
        taken << punches.FieldByName("Datum").AsDate().toString(Qt::ISODate) + " "
                     + punches.FieldByName("Tyd").AsTime().toString() + " " + punches.FieldByName("Naam").AsString()
                     + " " + punches.FieldByName("Status").AsString();
    EXPECT_EQ(taken, QStringList({"2025-03-03 07:58:45 Anna IN", "2025-03-03 17:01:00 Anna OUT"}));
}

TEST_F(SecondClockForm, TheCoinClockLibraryIsLoadedFromTheProgramsOwnFolderAndEveryFailureIsSaid)
{
    addSheet(1, "Anna", "1234");
    const QDir program(payroll().programFolder());
    const QString records = program.filePath(kClockRecordsFile);
    QFile::remove(records);
    ini::IniFile(program.filePath(kClockDriverIni)).WriteString("KLOK", "HUIDIGEDLL", "libfake_clock_driver.so");
    const QTemporaryDir numbers;
    qputenv("FAKE_CLOCK_NUMBER_FILE", QFile::encodeName(numbers.filePath("coin.txt")));
    struct Case {
        const char *what;
        const char *records;
        bool fail;
        int punches;  // after the download
        const char *message;
    };
    const Case cases[] = {
        {"the library's download fails", "", true, 0, "reported a failure of Clock_Download"},
        {"a bad record", "1234,5/3/25,07:58:00\n1234,5/x/25,07:58:00", false, 0, "line 2"},
        {"two records, 99 as 2099", "1234,5/3/25,07:58:00\n1234,5/3/99,17:00:00", false, 2,
         "2 punches were imported from "},
    };
    QString header;
    showForm([&](TForm5000B &form) {
        header = form.Label71->text();
        for (const Case &c : cases) {
            SCOPED_TRACE(c.what);
            dialogs().clear();
            qputenv("FAKE_CLOCK_RECORDS", c.records);
            if (c.fail)
                qputenv("FAKE_CLOCK_FAIL", "1");
            else
                qunsetenv("FAKE_CLOCK_FAIL");
            if (c.punches > 0)
                dialogs().answer(ui::mrYes, "Fill in the names?");
            form.Button2->click();
            ASSERT_FALSE(dialogs().texts().isEmpty());
            const QString shown = dialogs().texts().first();
            EXPECT_TRUE(shown.contains(QString::fromLatin1(c.message))) << shown.toStdString();
            EXPECT_EQ(punchCount(), c.punches);
            EXPECT_EQ(QFile::exists(records), c.punches == 0 && !c.fail);  // a bad file stays to be looked at
        }
        dialogs().clear();
        dialogs()
            .answer(ui::mrYes, "Read coin and replace coin number?")
            .answer(ui::mrYes, "Final warning - Read coin and replace coin number?");
        qputenv("FAKE_CLOCK_NUMBER", "4711");
        goTo(1);
        form.ReadCoin2Click();
    });
    for (const char *name : {"FAKE_CLOCK_RECORDS", "FAKE_CLOCK_FAIL", "FAKE_CLOCK_NUMBER", "FAKE_CLOCK_NUMBER_FILE"})
        qunsetenv(name);
    QFile::remove(program.filePath(kClockDriverIni));
    EXPECT_EQ(header, "Kovaldi test clock");
    EXPECT_EQ(dialogs().pending(), 0);
    EXPECT_EQ(sheet(1, "Alfanommer").toString(), "4711");
    store::Table &punches = *fd().Tablekdata;
    store::OpenFor open(punches);
    punches.Last();
    EXPECT_EQ(punches.FieldByName("Datum").AsDate(), QDate(2099, 3, 5));
    EXPECT_EQ(punches.FieldByName("Naam").AsString(), "Anna");
}

TEST_F(SecondClockForm, TheDetailPageFindsAnEmployeeByNumberOrPartOfTheNameAndShowsTheirPunches)
{
    addSheet(1, "Zoe Annandale", "15");
    addSheet(2, "Anna Bok", "16");
    addSheet(3, "Carl", "17");
    punch("15", kMon, QTime(8, 0), "IN");
    for (const QTime &t : {QTime(8, 0), QTime(17, 0)})
        punch("16", kMon, t, t.hour() < 12 ? "IN" : "OUT");
    const struct {
        const char *number, *name;
        int expected;
    } cases[] = {{"2", nullptr, 2},   {"x", nullptr, 3},   {"8", nullptr, 3}, {nullptr, "ANNA", 1},
                 {nullptr, "bok", 2}, {nullptr, "zzz", 1}, {nullptr, "", 1}};
    const int detailRowsOf[] = {0, 1, 2, 0};  // by employee number
    showForm([&](TForm5000B &form) {
        resetAllRegisters(form.tables(), form.period());
        fileMoments(form.tables(), form.period(), {form.period().first});
        form.Detail1Click();
        for (const auto &c : cases) {
            SCOPED_TRACE(c.number ? c.number : c.name);
            // The employees in name order, on the third: a search goes by number.
            fd().Table16->SetIndexName("Alfabeties");
            goTo(3);
            if (c.number) {
                form.Edit1->setText(QString::fromLatin1(c.number));
            } else {
                form.Edit2->setText("?");
                form.Edit2->setText(QString::fromLatin1(c.name));
            }
            EXPECT_EQ(fd().Table16->IndexName(), "Numeries");
            EXPECT_EQ(fd().Table16->FieldByName("Nommer").AsInteger(), c.expected);
            QApplication::processEvents();
            EXPECT_EQ(form.DBGrid4->model()->rowCount(), detailRowsOf[c.expected]);
            EXPECT_EQ(form.findChild<QLabel *>("DBTextNaam")->text(), fd().Table16->FieldByName("Naam").AsString());
        }
    });
}

TEST_F(SecondClockForm, ABackupFileStopsAtALineWithoutNumberAndABadLineWritesNothing)
{
    addSheet(1, "Anna", "7");
    const QString good = payrollFile("backup.txt"), bad = payrollFile("backup-bad.txt");
    writeFile(good, "   15 2025/03/03 08:00:00   0\r\n"
                    "    7 2025/03/03 17:00:00   1\r\n"
                    "    7 2025/03/04 12:00:00   9\r\n"
                    "\r\n"
                    "   15 2025/99/99 08:00:00   0\r\n");
    writeFile(bad, "   15 2025/03/03 08:00:00   0\r\n"
                   "   15 2025/02/30 08:00:00   0\r\n");
    dialogs()
        .openFile(good)
        .answer(ui::mrYes, "Fill in the names?")
        .openFile(bad)
        .openFile(QString())
        .answer(ui::mrNo, "Fill in the names?");
    showForm([](TForm5000B &form) {
        form.BitBtn11->click();
        EXPECT_EQ(punchCount(), 3);
        form.BitBtn11->click();
        EXPECT_EQ(punchCount(), 3);
        form.BitBtn11->click();  // cancelled: only the name fill
    });
    EXPECT_EQ(dialogs().pending(), 0);
    const QStringList texts = dialogs().texts();
    ASSERT_EQ(texts.size(), 7);
    EXPECT_TRUE(texts.at(1).startsWith("3 punches were imported from " + QDir::toNativeSeparators(good)));
    EXPECT_TRUE(texts.at(1).contains("stopped at line 4")) << texts.at(1).toStdString();
    EXPECT_TRUE(texts.at(4).contains(QDir::toNativeSeparators(bad))) << texts.at(4).toStdString();
    EXPECT_TRUE(texts.at(4).contains("line 2")) << texts.at(4).toStdString();
    store::Table &punches = *fd().Tablekdata;
    store::OpenFor open(punches);
    punches.First();
    EXPECT_EQ(punches.FieldByName("Magneetnr").AsString(), "15");
    EXPECT_EQ(punches.FieldByName("Status").AsString(), "IN");
    punches.Next();
    EXPECT_EQ(punches.FieldByName("Status").AsString(), "OUT");
    EXPECT_EQ(punches.FieldByName("Naam").AsString(), "Anna");
    punches.Next();
    EXPECT_EQ(punches.FieldByName("Status").AsString(), "9");
}

TEST_F(SecondClockForm, TheCoinClockComesInThroughTheReaderAndAnEmptyReadChangesNothing)
{
    addSheet(1, "Anna", "15");
    const QDir program(payroll().programFolder());
    QFile::remove(program.filePath("PKLOK.INI"));
    dialogs()
        .answer(ui::mrYes, "Fill in the names?")
        .answer(ui::mrYes, "Read coin and replace coin number?")
        .answer(ui::mrYes, "Final warning - Read coin and replace coin number?")
        .answer(ui::mrYes, "Read coin and replace coin number?")
        .answer(ui::mrYes, "Final warning - Read coin and replace coin number?")
        .answer(ui::mrYes, "Read coin and replace coin number?")
        .answer(ui::mrNo, "Final warning - Read coin and replace coin number?");
    showForm([&](TForm5000B &form) {
        form.Button2->click();  // no reader set up: said so, nothing imported
        EXPECT_EQ(punchCount(), 0);
        ini::IniFile ini(program.filePath("PKLOK.INI"));
        ini.WriteString("KLOK", "RECORDSFILE", "RECORDS.DAT");
        ini.WriteString("KLOK", "NUMBERFILE", "coin.txt");
        writeFile(program.filePath("RECORDS.DAT"), "15,3/3/25,07:45:00\r\n15,3/3/25,16:00\r\n");
        form.Button2->click();
        EXPECT_EQ(punchCount(), 2);
        EXPECT_FALSE(QFile::exists(program.filePath("RECORDS.DAT")));
        writeFile(program.filePath("coin.txt"), "\r\n");
        QAction *magneetnr = form.findChild<QAction *>("ReadCoin1");
        QAction *alfanommer = form.findChild<QAction *>("ReadCoin2");
        ASSERT_TRUE(magneetnr && alfanommer);
        magneetnr->trigger();  // no number read: the stored one stays
        EXPECT_EQ(sheet(1, "Magneetnr").toString(), "15");
        writeFile(program.filePath("coin.txt"), "4711\r\n");
        magneetnr->trigger();
        alfanommer->trigger();  // No to the final warning
    });
    QFile::remove(program.filePath("PKLOK.INI"));
    EXPECT_EQ(dialogs().pending(), 0);
    const QStringList texts = dialogs().texts();
    EXPECT_TRUE(texts.first().startsWith("No clock reader is set up")) << texts.first().toStdString();
    EXPECT_TRUE(texts.contains("2 punches were imported from "
                               + QDir::toNativeSeparators(program.filePath("RECORDS.DAT")) + "."));
    EXPECT_TRUE(texts.contains("No coin number was read: the number file "
                               + QDir::toNativeSeparators(program.filePath("coin.txt"))
                               + " is empty. Nothing was changed."));
    EXPECT_FALSE(texts.contains("Done"));
    EXPECT_EQ(sheet(1, "Magneetnr").toString(), "4711");
    EXPECT_TRUE(sheet(1, "Alfanommer").isNull() || sheet(1, "Alfanommer").toString().isEmpty());
    store::Table &punches = *fd().Tablekdata;
    store::OpenFor open(punches);
    punches.First();
    EXPECT_EQ(punches.FieldByName("Naam").AsString(), "Anna");
    EXPECT_EQ(punches.FieldByName("Datum").AsDate(), kMon);
    EXPECT_EQ(punches.FieldByName("Tyd").AsTime(), QTime(7, 45));
}

TEST_F(SecondClockForm, TheClockNumberRangeComparesTextAndTheHistoryIsQuotedAgainstFormulas)
{
    punch("10000", kMon, QTime(8, 0), "IN");
    punch("99999", kMon, QTime(8, 1), "IN");
    punch("5", kMon, QTime(8, 2), "OUT");
    {
        store::Table &punches = *fd().Tablekdata;
        store::OpenFor open(punches);
        const std::pair<const char *, QString> names[] = {
            {"10000", "=SUM(A1)"}, {"5", QString::fromUtf8("Smith, \"Jé\"")}, {"99999", "-1"}};
        for (const auto &[clock, name] : names) {
            ASSERT_TRUE(punches.Locate("Magneetnr", QString::fromLatin1(clock)));
            punches.Edit();
            punches.FieldByName("Naam").SetAsString(name);
            punches.Post();
        }
    }
    const kv::test::UrlRecorder desktop;
    showForm([](TForm5000B &form) {
        form.CheckBox7->click();
        EXPECT_EQ(fd().Tablekdata->RecordCount(), 2);  // "10000" lies between "1" and "9999", "99999" not
        form.Button1->click();
        EXPECT_FALSE(form.CheckBox7->isChecked());
        EXPECT_EQ(fd().Tablekdata->RecordCount(), 3);
    });
    QFile file(payrollFile("Klok_geskiedenis.csv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("Clock Data History\r\n"
                                         "Date,Time,ClockNr,Name,Status\r\n"
                                         "\"2025/03/03\",\"08:00:00\",\"10000\",\"'=SUM(A1)\",\"IN\"\r\n"
                                         "\"2025/03/03\",\"08:02:00\",\"5\",\"Smith, \"\"J\xe9\"\"\",\"OUT\"\r\n"));
    ASSERT_EQ(desktop.opened.size(), 1);
    EXPECT_EQ(desktop.opened.first().toLocalFile(), payrollFile("Klok_geskiedenis.csv"));
}

TEST_F(SecondClockForm, AnAllowanceThatIsNoNumberIsAskedForAgainAndTheHoursAreSplit)
{
    addSheet(1, "Anna", "15");
    punch("15", kMon, QTime(7, 0), "IN");
    punch("15", kMon, QTime(17, 30), "OUT");  // 10.5 hours: 9.5 after lunch, 8 normal
    const QString question = "Bring into account - unpaid lunch hours + holidays + allowance? ";
    dialogs()
        .answer(ui::mrYes, question)
        .input("1,5x", "Clock allowance time in minutes")
        .answer(ui::mrYes, question)
        .input("90", "Clock allowance time in minutes")
        .answer(ui::mrYes, question)
        .input("0", "Clock allowance time in minutes");
    showForm([](TForm5000B &form) {
        ClockTables &t = form.tables();
        resetAllRegisters(t, form.period());
        fileMoments(t, form.period(), {form.period().first});
        form.Calcworkinghours1->trigger();
        EXPECT_EQ(sheet(1, "Hoev2").toDouble(), 0);  // 1.5 hours over lie within 90 minutes
        EXPECT_EQ(sheet(1, "Hoev1").toDouble(), 8);
        form.Calcworkinghours1->trigger();
    });
    EXPECT_EQ(dialogs().pending(), 0);
    EXPECT_EQ(dialogs().texts().at(2), "\"1,5x\" is not a valid integer value");
    EXPECT_EQ(sheet(1, "Hoev1").toDouble(), 8);
    EXPECT_EQ(sheet(1, "Hoev2").toDouble(), 1.5);
    EXPECT_EQ(sheet(1, "UreGewerk").toDouble(), 9.5);
    EXPECT_EQ(sheet(1, "2M").toDouble(), 9.5);
}

TEST_F(SecondClockForm, TheMenusPageCommandsBringUpTheClockDataPage)
{
    showForm([](TForm5000B &form) {
        form.Setup1Click();
        EXPECT_EQ(form.PageControl1->currentWidget(), form.TabSheet4);
        form.Filter1Click();
        EXPECT_EQ(form.PageControl1->currentWidget(), form.TabSheet1);
        form.Detail1Click();
        form.SelectFROMdate1Click();
        EXPECT_EQ(form.PageControl1->currentWidget(), form.TabSheet1);
        EXPECT_FALSE(form.BitBtn8->isVisibleTo(&form));
        form.Resetthecounter1->trigger();
        EXPECT_TRUE(form.BitBtn8->isVisibleTo(&form));
    });
}

TEST_F(SecondClockForm, DetailOnTheAttendancePageOnlyAsksForAPrinter)
{
    showForm([](TForm5000B &form) {
        int asked = 0;
        const report::ScopedPrintDialogHook hook([&](QPrinter &, int, QWidget *) {
            ++asked;
            return true;
        });
        form.BitBtn12->click();
        EXPECT_EQ(asked, 1);
        EXPECT_TRUE(dialogs().texts().isEmpty());
    });
}

TEST_F(SecondClockForm, ThePaySheetFormsMenuOpensIt)
{
    for (store::Table *t : {fd().Table12, fd().Table1, fd().TableOntslag})
        t->Open();
    bool opened = false;
    payroll().onModal([&](ui::Form &shown) {
        if (auto *sheetForm = dynamic_cast<paysheet::TFormbstaat *>(&shown)) {
            sheetForm->findChild<QAction *>(QStringLiteral("N5000BBiometrieseKlok1"))->trigger();
            sheetForm->BitBtn1->click();
        } else if (auto *clock = dynamic_cast<TForm5000B *>(&shown)) {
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
