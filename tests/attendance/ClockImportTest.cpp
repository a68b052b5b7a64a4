// Punches brought in through the clock form: the flash-drive log with its
// backup copy and counter, a bad line that writes nothing, a failure while
// the backup is written that takes the rows back, and the coin clock read
// through the tests' own clock-reader library (FakeClockDriver.cpp): its
// download, its failures, a driver name with a folder, and the coin number
// that is stored only when one was read.

#include "ClockFixture.h"

#include "attendance/Unit5000A.h"
#include "attendance/capture/ClockDriver.h"
#include "data/Globals.h"
#include "platform/ini/IniFile.h"
#include "platform/os/Os.h"
#include "platform/rtl/Regional.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Table.h"
#include "platform/ui/ErrorDisplay.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include <functional>

namespace kv::attendance::test {
namespace {

const QString kFakeDriver = QStringLiteral("libfake_clock_driver.so");

class ClockImport : public ClockData {
protected:
    void SetUp() override
    {
        ClockData::SetUp();
        rtl::RegionalSettings settings = rtl::regional();
        settings.shortDateFormat = QStringLiteral("yyyy/MM/dd");
        m_regional = std::make_unique<rtl::RegionalOverride>(settings);
        for (const char *name : {"FAKE_CLOCK_RECORDS", "FAKE_CLOCK_NUMBER", "FAKE_CLOCK_FAIL"})
            qunsetenv(name);
        qputenv("FAKE_CLOCK_NUMBER_FILE", QFile::encodeName(m_dir.filePath(QStringLiteral("coin.txt"))));
        for (const QString &name : QDir(program()).entryList({"*.dat", "*.DAT", "PKLOK.INI"}, QDir::Files))
            QFile::remove(QDir(program()).filePath(name));
    }
    void TearDown() override
    {
        m_regional.reset();
        ClockData::TearDown();
    }

    static QString program() { return payroll().programFolder(); }
    static void setDriver(const QString &key, const QString &value)
    {
        ini::IniFile(QDir(program()).filePath(kClockDriverIni)).WriteString("KLOK", key, value);
    }
    QString file(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    void showClock(const std::function<void(TForm5000A &)> &drive)
    {
        payroll().onModal([&](ui::Form &shown) {
            // As the form's buttons run a handler: an error is shown.
            if (auto *form = dynamic_cast<TForm5000A *>(&shown))
                ui::guarded(form, [&] { drive(*form); });
            return int(ui::mrCancel);
        });
        showClockForm();
        payroll().onModal({});
    }
    static QString punchText()
    {
        store::Table &t = *fd().Tablekdata;
        if (!t.Active())
            t.Open();
        QStringList rows;
        for (t.First(); !t.Eof(); t.Next())
            rows << QStringList{t.FieldByName("Datum").AsDate().toString(Qt::ISODate),
                                t.FieldByName("Tyd").AsTime().toString(), t.FieldByName("Magneetnr").AsString(),
                                t.FieldByName("Naam").AsString(), t.FieldByName("Status").AsString()}
                        .join(QLatin1Char(' '));
        return rows.join(QLatin1Char('\n'));
    }

    QTemporaryDir m_dir;

private:
    std::unique_ptr<rtl::RegionalOverride> m_regional;
};

const QByteArray kLog = "   15\t2025-03-05 07:58:45\t1\t0\t0\r\n"
                        "CH clock header\r\n"
                        "   15\t2025-03-05 17:01:00\t1\t1\t0\r\n";

TEST_F(ClockImport, ADownloadTakesTheLogWithItsBackupAndCounterAndSaysWhatItTook)
{
    addSheet(1, "Anna", "15");
    const QString log = file("1_attlog.dat", kLog);
    dialogs().openFile(log);
    int counter = 0;
    showClock([&](TForm5000A &form) {
        form.Edit3->setText("99");
        form.N5000ADownloadfromflashdrive1Click();
        counter = form.Edit3->text().toInt();
    });
    EXPECT_EQ(dialogs().problems(), "");
    EXPECT_EQ(counter, 1);
    EXPECT_EQ(punchText(), "2025-03-05 07:58:45 15 Anna IN\n2025-03-05 17:01:00 15 Anna OUT");
    const QString backup = QDir(program()).filePath(backupFileName(QDate::currentDate(), 1));
    QFile copy(backup);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), "   15\t2025-03-05 07:58:45\t1\t0\t0\r\n   15\t2025-03-05 17:01:00\t1\t1\t0\r\n");
    EXPECT_EQ(dialogs().texts().last(), "Done\n\n2 punches were imported from " + QDir::toNativeSeparators(log) + ".");
}

TEST_F(ClockImport, ABadLineWritesNothingAndNamesFileAndLine)
{
    const QString log = file("2_attlog.dat", kLog + "   16\t2025-13-05 07:58:45\t1\t0\t0\r\n");
    dialogs().openFile(log);
    int counter = 0;
    showClock([&](TForm5000A &form) {
        form.Edit3->setText("7");
        ui::guarded(&form, [&] { form.N5000ADownloadfromflashdrive1Click(); });
        counter = form.Edit3->text().toInt();
    });
    EXPECT_EQ(counter, 7);
    EXPECT_EQ(punchCount(), 0);
    EXPECT_FALSE(QFile::exists(QDir(program()).filePath(backupFileName(QDate::currentDate(), 8))));
    const QString shown = dialogs().texts().last();
    EXPECT_TRUE(shown.contains(QDir::toNativeSeparators(log) + " is not imported: line 4 ")) << shown.toStdString();
    EXPECT_FALSE(shown.contains("Done"));
}

TEST_F(ClockImport, ABackupThatCannotBeWrittenTakesTheRowsBack)
{
    punch("9", QDate(2025, 3, 1), QTime(8, 0), "IN");
    // A folder in the backup's place: the copy fails after the rows were appended.
    ASSERT_TRUE(QDir(program()).mkpath(backupFileName(QDate::currentDate(), 2)));
    dialogs().openFile(file("3_attlog.dat", kLog));
    showClock([&](TForm5000A &form) {
        form.Edit3->setText("1");
        form.BitBtn1Click();
    });
    QDir(QDir(program()).filePath(backupFileName(QDate::currentDate(), 2))).removeRecursively();
    EXPECT_EQ(punchCount(), 1);
    EXPECT_FALSE(dialogs().texts().last().contains("Done"));
}

TEST_F(ClockImport, NamesAreFilledOnlyAfterTheCsvAndAWholeZKTecoLog)
{
    addSheet(1, "Anna", "101");
    using Import = void (TForm5000A::*)();
    struct Case {
        const char *what;
        Import import;
        QByteArray text;
        const char *name;  // of the punch taken
    };
    const Case cases[] = {
        {"Horus H1 keeps the names it brings", &TForm5000A::ImportHorusH11Click,
         "No,Name,Dept,Date,Time,Kind,Device\r\n101,Anna Clock,x,2025/03/05,06:08:52,Check In,1\r\n", "Anna Clock"},
        {"the generic CSV", &TForm5000A::Button4Click, "2025/03/05,06:08:52,1,101,Anna Clock,101,User\r\n", "Anna"},
        {"a whole ZKTeco log", &TForm5000A::ImportZKTeco8001Click, "101\t2025/03/05 06:08:52\t1\t0\t0\t0\r\n", "Anna"},
        {"a ZKTeco log ended by a short line", &TForm5000A::ImportZKTeco8001Click,
         "101\t2025/03/05 06:08:52\t1\t0\t0\t0\r\n\r\n", ""},
        {"FA7000", &TForm5000A::Button5Click,
         "heading\r\nABCDEF 1 0000000101 aaaaaaaaaaaaaaaa bbb ccc 2025/03/05  06:08:52\r\n", ""},
        {"FA7000 Update", &TForm5000A::Button6Click, "heading\r\n1\t2\t101\t4\t5\t6\t2025/03/05 06:08:52\r\n", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        {
            store::Table &punches = *fd().Tablekdata;
            store::OpenFor open(punches);
            punches.EmptyTable();
        }
        dialogs().clear();
        dialogs()
            .answer(ui::mrYes, "Import clock data to Kovaldi - are you sure?")
            .openFile(file("vendor.txt", c.text));
        showClock([&](TForm5000A &form) { (form.*c.import)(); });
        EXPECT_EQ(dialogs().problems(), "");
        ASSERT_EQ(punchCount(), 1);
        store::Table &punches = *fd().Tablekdata;
        store::OpenFor open(punches);
        punches.First();
        EXPECT_EQ(punches.FieldByName("Naam").AsString(), c.name);
    }
}

TEST_F(ClockImport, AMobileFileIsTakenWithItsPositionsAndAMobiBackup)
{
    const QString path = file("mobile.txt", "15,2025-03-05 07:58:45,IN,-33.870,18.620\r\n");
    dialogs().openFile(path);
    showClock([&](TForm5000A &form) {
        form.Edit3->setText("4");
        form.Edit12->setText("-33.866");
        form.Edit13->setText("18.623");
        form.BitBtn18Click();
    });
    store::Table &t = *fd().Tablekdata;
    t.Open();
    t.First();
    ASSERT_EQ(punchCount(), 1);
    EXPECT_DOUBLE_EQ(t.FieldByName("Lat").AsFloat(), -33.87);
    EXPECT_DOUBLE_EQ(t.FieldByName("Distance").AsFloat(), 0.005);
    EXPECT_TRUE(QFile::exists(QDir(program()).filePath(backupFileName(QDate::currentDate(), 5, "Mobi_"))));
}

TEST_F(ClockImport, TheCoinDownloadTakesRecordsThroughTheLibraryOnce)
{
    addSheet(1, "Anna", "1234");
    setDriver("HUIDIGEDLL", kFakeDriver);
    qputenv("FAKE_CLOCK_RECORDS", "1234,5/3/25,07:58:00\n1234,5/3/99,17:00:00");
    showClock([](TForm5000A &form) { form.Button2Click(); });
    EXPECT_EQ(punchText(), "2025-03-05 07:58:00 1234 Anna \n2099-03-05 17:00:00 1234 Anna ");
    EXPECT_FALSE(QFile::exists(QDir(program()).filePath(kClockRecordsFile)));
    EXPECT_TRUE(dialogs().texts().last().startsWith("Done\n\n2 punches were imported from "));
}

TEST_F(ClockImport, EveryCoinDownloadFailureIsReportedWithoutDoneAndImportsNothing)
{
    struct Case {
        const char *what;
        const char *library;
        bool fail;
        const char *records;
        const char *message;
    };
    const Case cases[] = {
        {"no reader set up", "", false, "", "No clock reader is set up"},
        {"a library name with a folder", "../attendance/libfake_clock_driver.so", false, "", "is refused"},
        {"an absolute library path", "/tmp/libfake_clock_driver.so", false, "", "is refused"},
        {"a library that is not there", "libno_such_driver.so", false, "", "could not be loaded"},
        {"the library's download fails", "libfake_clock_driver.so", true, "", "reported a failure of Clock_Download"},
        {"a bad record", "libfake_clock_driver.so", false, "1234,5/x/25,07:58:00", "line 1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        dialogs().clear();
        setDriver("HUIDIGEDLL", QString::fromLatin1(c.library));
        qputenv("FAKE_CLOCK_RECORDS", c.records);
        if (c.fail)
            qputenv("FAKE_CLOCK_FAIL", "1");
        else
            qunsetenv("FAKE_CLOCK_FAIL");
        showClock([](TForm5000A &form) { form.Button2Click(); });
        ASSERT_FALSE(dialogs().texts().isEmpty());
        const QString shown = dialogs().texts().last();
        EXPECT_TRUE(shown.contains(QString::fromLatin1(c.message))) << shown.toStdString();
        EXPECT_FALSE(shown.contains("Done")) << shown.toStdString();
        EXPECT_EQ(punchCount(), 0);
    }
    // The bad record's file stays for the clerk to look at.
    EXPECT_TRUE(QFile::exists(QDir(program()).filePath(kClockRecordsFile)));
}

TEST_F(ClockImport, ACoinNumberIsStoredOnlyWhenOneWasRead)
{
    addSheet(1, "Anna", "15", {{"Alfanommer", "A1"}});
    setDriver("HUIDIGEDLL", kFakeDriver);
    const auto readCoin = [&](const char *number, bool second) {
        qputenv("FAKE_CLOCK_NUMBER", number);
        dialogs().clear();
        dialogs()
            .answer(ui::mrYes, "Read coin and replace coin number?")
            .answer(ui::mrYes, "Final warning - Read coin and replace coin number?");
        showClock([&](TForm5000A &form) {
            goTo(1);
            second ? form.ReadCoin2Click() : form.ReadCoin1Click();
        });
    };
    readCoin("", false);
    EXPECT_EQ(sheet(1, "Magneetnr").toString(), "15");
    EXPECT_TRUE(dialogs().texts().last().contains("No coin number was read")) << dialogs().texts().last().toStdString();
    readCoin("4711", false);
    EXPECT_EQ(sheet(1, "Magneetnr").toString(), "4711");
    readCoin("815", true);
    EXPECT_EQ(sheet(1, "Alfanommer").toString(), "815");
    EXPECT_EQ(sheet(1, "Magneetnr").toString(), "4711");
}

TEST(ClockDriverFiles, WithoutALibraryTheClocksOwnFilesAreRead)
{
    QTemporaryDir dir;
    QFile number(dir.filePath("number.txt"));
    ASSERT_TRUE(number.open(QIODevice::WriteOnly));
    number.write(" 4711 \r\nmore\r\n");
    number.close();
    QFile records(dir.filePath("clock.csv"));
    ASSERT_TRUE(records.open(QIODevice::WriteOnly));
    records.close();
    const ClockDriver files({QString(), "clock.csv", "number.txt"}, dir.path(), os::ExecutableFolder());
    EXPECT_EQ(files.readNumber(), "4711");
    EXPECT_EQ(files.downloadRecords(), dir.filePath("clock.csv"));
    EXPECT_EQ(files.header(), "");
    const ClockDriver library({kFakeDriver, {}, {}}, dir.path(), os::ExecutableFolder());
    EXPECT_EQ(library.header(), "Kovaldi test clock");
    const ClockDriver missing({QString(), "gone.csv", "gone.txt"}, dir.path(), os::ExecutableFolder());
    EXPECT_THROW(missing.readNumber(), ClockDriverError);
    EXPECT_THROW(missing.downloadRecords(), ClockDriverError);
}

}  // namespace
}  // namespace kv::attendance::test
