// The files that bring punches in, read without tables: the fingerprint
// clock's log in its variants with its control lines and stop rule, the
// vendor layouts, RECORDS.DAT, the mobile clock file with its distance, and
// the refusal of a bad line naming the file and the line.

#include "attendance/capture/PunchFiles.h"

#include "platform/rtl/Regional.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kv::attendance;

namespace {

class PunchFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        kv::rtl::RegionalSettings settings = kv::rtl::regional();
        settings.shortDateFormat = QStringLiteral("yyyy/MM/dd");
        settings.decimalSeparator = QLatin1Char(',');  // files with "." are read the same
        m_regional = std::make_unique<kv::rtl::RegionalOverride>(settings);
    }

    QString write(const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(QStringLiteral("clock%1.txt").arg(++m_files));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

private:
    QTemporaryDir m_dir;
    int m_files = 0;
    std::unique_ptr<kv::rtl::RegionalOverride> m_regional;
};

// A log line: the clock number right-aligned in `width` columns, a
// separator, the date and time, `gap` and the status text.
QByteArray logLine(const char *clock, int width, const char *gap, const char *status,
                   const char *when = "2025-03-05 07:58:45")
{
    return QByteArray(clock).rightJustified(width, ' ') + '\t' + when + gap + status;
}

void expectPunch(const PunchRow &p, const QString &clock, const QDate &date, const QTime &time, const QString &status,
                 const QString &name = QString())
{
    EXPECT_EQ(p.clockNumber, clock);
    EXPECT_EQ(p.date, date);
    EXPECT_EQ(p.time, time);
    EXPECT_EQ(p.status, status);
    EXPECT_EQ(p.name, name);
}

struct LogCase {
    ClockLog variant;
    QByteArray line;
    const char *clock;
    const char *status;
};

TEST_F(PunchFiles, EachLogVariantReadsItsColumns)
{
    const LogCase cases[] = {
        {ClockLog::Download, logLine("15", 5, "\t1\t", "0\t0"), "15", "IN"},
        {ClockLog::Download, logLine("1 01", 5, "\t1\t", "1"), "1 01", "OUT"},
        {ClockLog::Download, logLine("15 ", 5, "\t1\t", "2"), "15 ", "BO5"},
        {ClockLog::Download, logLine("15", 5, "\t1\t", "3"), "15", "BI6"},
        {ClockLog::Download, logLine("15", 5, "\t1\t", "4"), "15", "OI7"},
        {ClockLog::Download, logLine("15", 5, "\t1\t", "5"), "15", "OO8"},
        {ClockLog::Download, logLine("15", 5, "\t1\t", "7"), "15", "7"},
        {ClockLog::Download, logLine("15", 5, "\t1\t", "A"), "15", "A"},
        {ClockLog::Download, logLine("15", 5, "", ""), "15", ""},       // 25 characters
        {ClockLog::Download, logLine("15", 5, "\t1\t", ""), "15", ""},  // 28 characters
        {ClockLog::Backup, logLine("15", 5, "\t1\t", "1"), "15", "OUT"},
        {ClockLog::Download2, logLine("123456789", 9, "\t1\t", "1"), "123456789", "OUT"},
        {ClockLog::Download3, logLine("101", 9, "\t1\t\t", "4"), "101", "OI7"},
        {ClockLog::Download4, logLine("12345678901234", 14, "\t1\t", "0"), "12345678901234", "IN"},
    };
    for (const LogCase &c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        const PunchFile file = readClockLog(write(c.line + "\r\n"), c.variant);
        ASSERT_EQ(file.punches.size(), 1u);
        expectPunch(file.punches[0], QString::fromLatin1(c.clock), QDate(2025, 3, 5), QTime(7, 58, 45),
                    QString::fromLatin1(c.status));
        EXPECT_EQ(file.stopLine, 0);
    }
}

TEST_F(PunchFiles, ControlLinesAndTheStopRuleOfTheLog)
{
    const QByteArray a = logLine("15", 5, "\t1\t", "0"), b = logLine("16", 5, "\t1\t", "1");
    struct Case {
        const char *what;
        ClockLog variant;
        QByteArray text;
        int punches;
        QStringList backup;
        int stopLine;
    };
    const Case cases[] = {
        {"a CH line is skipped, not copied, and the import goes on",
         ClockLog::Download,
         a + "\r\nCH header\r\n" + b + "\r\n",
         2,
         {a, b},
         0},
        {"an SN line gives its place to the next, taken untested",
         ClockLog::Download,
         "SN 99\r\n" + a + "\r\nSN 1\r\n" + b + "\r\n",
         2,
         {a, b},
         0},
        {"SN as the last line: an empty line copied, and the import stops",
         ClockLog::Download,
         a + "\r\nSN 99\r\n",
         1,
         {a, ""},
         2},
        {"an empty first line imports nothing, every line still copied",
         ClockLog::Download,
         "\r\n" + a + "\r\n" + b + "\r\n",
         0,
         {"", a, b},
         1},
        {"a blank clock number stops the rows, not the copy",
         ClockLog::Download2,
         logLine("15", 9, "\t1\t", "0") + "\r\n" + logLine("", 9, "\t1\t", "0") + "\r\n"
             + logLine("16", 9, "\t1\t", "0"),
         1,
         {logLine("15", 9, "\t1\t", "0"), logLine("", 9, "\t1\t", "0"), logLine("16", 9, "\t1\t", "0")},
         2},
        {"a backup is read without control lines", ClockLog::Backup, a + "\n" + b + "\n", 2, {a, b}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const PunchFile file = readClockLog(write(c.text), c.variant);
        EXPECT_EQ(int(file.punches.size()), c.punches);
        EXPECT_EQ(file.backupLines, c.backup);
        EXPECT_EQ(file.stopLine, c.stopLine);
        if (c.stopLine != 0) {
            EXPECT_TRUE(importSummary(file).contains(QStringLiteral("stopped at line %1").arg(c.stopLine)))
                << importSummary(file).toStdString();
        }
    }
}

TEST_F(PunchFiles, ABadLineRefusesTheWholeFileNamingFileAndLine)
{
    struct Case {
        const char *what;
        ClockLog variant;
        QByteArray bad;
        const char *reason;
    };
    const Case cases[] = {
        {"a month that is no number", ClockLog::Download, logLine("15", 5, "\t1\t", "0", "2025-x3-05 07:58:45"),
         "'x3' is not a valid integer value"},
        {"no such day", ClockLog::Download, logLine("15", 5, "\t1\t", "0", "2025-02-30 07:58:45"), "no date"},
        {"no such time", ClockLog::Download, logLine("15", 5, "\t1\t", "0", "2025-03-05 24:00:00"), "no time"},
        {"Download 4 takes a CH line for a punch", ClockLog::Download4, "CH header line of the clock log file",
         "not a valid integer value"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray good = c.variant == ClockLog::Download4 ? logLine("15", 14, "\t1\t", "0")
                                                                 : logLine("15", 5, "\t1\t", "0");
        const QString path = write(good + "\r\n" + c.bad + "\r\n" + good + "\r\n");
        try {
            readClockLog(path, c.variant);
            ADD_FAILURE() << "the file was taken";
        } catch (const PunchFileError &e) {
            EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(path))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("line 2 "))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QString::fromLatin1(c.reason))) << e.message().toStdString();
        }
    }
}

PunchRow row(const QDate &date, const QTime &time, const char *clock, const char *name, const char *status)
{
    PunchRow p;
    p.date = date;
    p.time = time;
    p.clockNumber = QString::fromLatin1(clock);
    p.name = QString::fromLatin1(name);
    p.status = QString::fromLatin1(status);
    return p;
}

struct VendorCase {
    const char *what;
    VendorFile format;
    QByteArray text;
    std::vector<PunchRow> expected;
    int stopLine;
};

TEST_F(PunchFiles, EachVendorLayoutReadsItsFields)
{
    const QDate d(2023, 1, 1);
    const QTime t(6, 8, 52);
    const VendorCase cases[] = {
        {"Horus H1: the heading skipped, the kinds compared exactly",
         VendorFile::HorusH1,
         "No,Name,Dept,Date,Time,Kind,Device\r\n"
         "101,Anna,x,2023/01/01,06:08:52,Check In,1\r\n"
         "102,Ben,x,2023-01-01,06:08:52,Check Out,1\r\n"
         "103,Carl,x,2023/01/01,06:08,check in,1\r\n",
         {row(d, t, "101", "Anna", "IN"), row(d, t, "102", "Ben", "OUT"), row(d, QTime(6, 8), "103", "Carl", "")},
         0},
        {"Horus H1 with only its heading", VendorFile::HorusH1, "No,Name,Dept,Date,Time,Kind,Device\r\n", {}, 0},
        {"ZKTeco 800: every blank of the number goes; a short line ends the log",
         VendorFile::ZKTeco800,
         "  1 01\t2023-01-01 06:08:52\t1\t0\t0\t0\r\n"
         "7\t2023/01/01 06:08:52\t1\t1\t0\t0\r\n"
         "\r\n"
         "8\t2023/01/01 06:08:52\t1\t1\t0\t0\r\n",
         {row(d, t, "101", "", "IN"), row(d, t, "7", "", "OUT")},
         3},
        {"generic CSV: heading lines skipped anywhere, leading zeros of the ID dropped",
         VendorFile::Csv,
         "Date,Time,Terminal,User,Name,ID,Class\r\n"
         "2023-01-01,06:08:52,1,101,Anna,0101,User\r\n"
         "Date,Time,Terminal,User,Name,ID,Class\r\n"
         "2023/01/01,06:08:52,1,7,Ben,7,User\r\n",
         {row(d, t, "101", "Anna", ""), row(d, t, "7", "Ben", "")},
         0},
        {"FA7000: fixed columns, the zeros before the number dropped",
         VendorFile::FA7000,
         "heading\r\n"
         "ABCDEF 1 0000000101 aaaaaaaaaaaaaaaa bbb ccc 2023/01/01  06:08:52\r\n"
         "ABCDEF 1 0000000000 aaaaaaaaaaaaaaaa bbb ccc 2023/01/01  06:08:52\r\n",
         {row(d, t, "101", "", ""), row(d, t, "", "", "")},
         0},
        {"FA7000 Update: tab-separated",
         VendorFile::FA7000Update,
         "heading\r\n"
         "1\t2\t0101\t4\t5\t6\t2023/01/01 06:08:52\r\n",
         {row(d, t, "0101", "", "")},
         0},
    };
    for (const VendorCase &c : cases) {
        SCOPED_TRACE(c.what);
        const PunchFile file = readVendorFile(write(c.text), c.format);
        ASSERT_EQ(file.punches.size(), c.expected.size());
        for (size_t i = 0; i < c.expected.size(); ++i) {
            SCOPED_TRACE(i);
            const PunchRow &e = c.expected[i];
            expectPunch(file.punches[i], e.clockNumber, e.date, e.time, e.status, e.name);
        }
        EXPECT_EQ(file.stopLine, c.stopLine);
    }
}

TEST_F(PunchFiles, AnEmptyLineInsideACsvOrFa7000FileRefusesIt)
{
    const std::pair<VendorFile, QByteArray> files[] = {
        {VendorFile::Csv, "2023/01/01,06:08:52,1,7,Ben,7,User\r\n\r\n2023/01/01,06:08:52,1,7,Ben,7,User\r\n"},
        {VendorFile::FA7000, "heading\r\n\r\n"},
        {VendorFile::HorusH1, "heading\r\n101,Anna,x,2023/01/01,06:08:52,Check In,1\r\n\r\n"},
    };
    for (const auto &[format, text] : files) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_THROW(readVendorFile(write(text), format), PunchFileError);
    }
}

TEST_F(PunchFiles, ACsvDateIsReadAsTheFormatBoxShowsItOrInTheRegionalForm)
{
    struct Case {
        const char *regional, *date;
        QDate expected;  // invalid: the file is refused
    };
    const Case cases[] = {
        {"dd/MM/yyyy", "2023/01/02", QDate(2023, 1, 2)},
        {"dd/MM/yyyy", "2023-1-2", QDate(2023, 1, 2)},
        {"dd/MM/yyyy", "02/01/2023", QDate(2023, 1, 2)},
        {"MM/dd/yyyy", "01/02/2023", QDate(2023, 1, 2)},
        {"MM/dd/yyyy", "2023/01/02", QDate(2023, 1, 2)},
        // Both readings fit: the format box's year/month/day wins.
        {"yyyy/dd/MM", "2023/01/02", QDate(2023, 1, 2)},
        // In the box's shape but no date that way: refused, not read the other way.
        {"yyyy/dd/MM", "2023/13/01", QDate()},
        {"dd/MM/yyyy", "2023/02/30", QDate()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.regional) + " " + c.date);
        kv::rtl::RegionalSettings settings = kv::rtl::regional();
        settings.shortDateFormat = QString::fromLatin1(c.regional);
        const kv::rtl::RegionalOverride regional(settings);
        const QString path = write(QByteArray(c.date) + ",06:08:52,1,101,Anna,101,User\r\n");
        if (!c.expected.isValid()) {
            EXPECT_THROW(readVendorFile(path, VendorFile::Csv), PunchFileError);
            continue;
        }
        try {
            const PunchFile file = readVendorFile(path, VendorFile::Csv);
            ASSERT_EQ(file.punches.size(), 1u);
            EXPECT_EQ(file.punches[0].date, c.expected);
        } catch (const PunchFileError &e) {
            ADD_FAILURE() << e.message().toStdString();
        }
    }
}

TEST_F(PunchFiles, ClockRecordsGiveTheYear2000PlusTwoDigits)
{
    const PunchFile file = readClockRecords(write("1234,5/3/25,07:58:00\r\n7,31/12/99,17:05:09\r\n"));
    ASSERT_EQ(file.punches.size(), 2u);
    expectPunch(file.punches[0], "1234", QDate(2025, 3, 5), QTime(7, 58), "");
    expectPunch(file.punches[1], "7", QDate(2099, 12, 31), QTime(17, 5, 9), "");
    EXPECT_TRUE(readClockRecords(write("")).punches.empty());

    const char *bad[] = {
        "1234,5/3/25,07:58:00,extra",  // everything after the second comma is the time
        "1234,x/3/25,07:58:00",
        "1234,30/2/25,07:58:00",
        "1234 5/3/25 07:58:00",
    };
    for (const char *line : bad) {
        SCOPED_TRACE(line);
        EXPECT_THROW(readClockRecords(write(QByteArray("1,1/1/25,08:00:00\r\n") + line + "\r\n")), PunchFileError);
    }
}

TEST_F(PunchFiles, TheMobileFileGivesPositionAndDistanceReadWithAPoint)
{
    const PunchFile file = readMobileClockFile(write("15,2025-03-05 07:58:45,IN,-33.870,18.620\r\n"
                                                     "16,2025-03-05 08:01:02,OUT\r\n"
                                                     ",2025-03-05 08:01:02,OUT,1,1\r\n"
                                                     "17,2025-03-05 08:01:02,OUT,1,1\r\n"),
                                               QStringLiteral("-33.866"), QStringLiteral("18.623"));
    ASSERT_EQ(file.punches.size(), 2u);
    expectPunch(file.punches[0], "15", QDate(2025, 3, 5), QTime(7, 58, 45), "IN");
    EXPECT_DOUBLE_EQ(*file.punches[0].latitude, -33.87);
    EXPECT_DOUBLE_EQ(*file.punches[0].longitude, 18.62);
    EXPECT_DOUBLE_EQ(*file.punches[0].distance, 0.005);
    for (const std::optional<double> &v :
         {file.punches[1].latitude, file.punches[1].longitude, file.punches[1].distance})
        EXPECT_EQ(v, 0.0);
    EXPECT_EQ(file.stopLine, 3);
    EXPECT_EQ(file.backupLines.size(), 4);
}

TEST(BackupNames, CounterAndDateWithoutLeadingZeros)
{
    EXPECT_EQ(backupFileName(QDate(2025, 3, 7), 12), "202537_12.dat");
    EXPECT_EQ(backupFileName(QDate(2025, 11, 11), 3), "20251111_3.dat");
    EXPECT_EQ(backupFileName(QDate(2025, 3, 7), 12, QStringLiteral("Mobi_")), "Mobi_202537_12.dat");
    EXPECT_EQ(nextBackupCounter(1), 2);
    EXPECT_EQ(nextBackupCounter(98), 99);
    EXPECT_EQ(nextBackupCounter(99), 1);
}

}  // namespace
