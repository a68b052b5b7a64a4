// The clock form's exchange with the mobile app: the app's records, the
// notifications file, the lists the app reads, the mobile numbers, and the
// download and upload against a real FTPS server (tests/support): an
// exchange end to end; a commit that another copy's lock refuses, and a take
// killed before its commit, both leaving punches and notes as they were and
// the claimed file taken once on the next run; other copies of the program
// in processes of their own: two taking at once, one killed between its
// commit and the delete on the server, one adding notes while the form is
// open; a delete refused after the commit; notes that cannot replace
// Atten.txt after the commit; the failures that leave the server file and
// the punches as they were; and the mobile clock file's size bound.

#include "ClockFixture.h"

#include "attendance/ClockExchange.h"
#include "attendance/Unit5000A.h"
#include "data/ExchangeServer.h"
#include "data/Globals.h"
#include "platform/ini/IniFile.h"
#include "platform/net/ServerClaim.h"
#include "platform/rtl/Regional.h"
#include "platform/rtl/TextFile.h"
#include "platform/secrets/SecretStore.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Database.h"
#include "platform/store/Table.h"
#include "platform/ui/ErrorDisplay.h"
#include "support/FtpTestServer.h"
#include "support/KilledChild.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <functional>

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kv::attendance::test {
namespace {

using kv::test::FtpTestServer;

const QString kSite = QStringLiteral("kovaldi.example");
const QString kCompany = QStringLiteral("Plaas1");

// A file that cannot be opened reads as "<no file>" and not as empty bytes, so a comparison with
// expected content fails with a readable reason, and a missing file is never mistaken for an empty
// one.
QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
}

// Creates the parent folders and replaces what the file held. A failed assertion returns from this
// helper only: the calling test is marked as failed but runs on.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The app writes its dates as 2025/03/05, so the tests set the short date format to match and
// don't depend on the machine's own setting. The override lives as long as the fixture object.
class YearMonthDay : public ::testing::Test {
protected:
    void SetUp() override
    {
        rtl::RegionalSettings settings = rtl::regional();
        settings.shortDateFormat = QStringLiteral("yyyy/MM/dd");
        m_regional = std::make_unique<rtl::RegionalOverride>(settings);
    }
    QTemporaryDir m_dir;

private:
    std::unique_ptr<rtl::RegionalOverride> m_regional;
};

using AppFiles = YearMonthDay;

// A leading 0 gives way to the country's prefix, so 0821234567 becomes +27821234567; spaces are
// dropped, and a number without the 0 gets the prefix in front. A number that already starts with
// + keeps its own prefix whatever the country, and an empty one stays empty instead of becoming a
// bare prefix.
TEST(MobileNumbers, ThePrefixFollowsTheTaxCountry)
{
    const struct {
        const char *mobile, *country, *expected;
    } cases[] = {
        {"0821234567", "R.S.A.", "+27821234567"},    {"0811234567", "Namibia", "+264811234567"},
        {"076123456", "Swaziland", "+26876123456"},  {"082 123 4567", "R.S.A.", "+27821234567"},
        {"+27821234567", "Namibia", "+27821234567"}, {"", "R.S.A.", ""},
        {"821234567", "R.S.A.", "+27821234567"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(mobileClockNumber(c.mobile, c.country), c.expected) << c.mobile << " " << c.country;
}

// A list that already names the open payroll gives nullopt, even with the unknown GONE in it.
// Otherwise GONE is dropped, A stays and TOETS is appended; the open payroll is listed even when
// no folder is known.
TEST(PayrollList, UnknownFoldersGoAndTheOpenPayrollComesLast)
{
    EXPECT_EQ(updatedPayrollList({"GONE", "TOETS"}, {"TOETS", "A"}, "TOETS"), std::nullopt);
    EXPECT_EQ(updatedPayrollList({"GONE", "A"}, {"TOETS", "A"}, "TOETS"), (QStringList{"A", "TOETS"}));
    EXPECT_EQ(updatedPayrollList({}, {}, "TOETS"), QStringList{"TOETS"});
}

// The fifth field decides the kind: C is a punch and A a notification. The N record and the short
// line "abc" are passed over without an error, so other kinds of line don't stop the reading.
TEST_F(AppFiles, TheKindsOfAttendanceRecords)
{
    const QString path = m_dir.filePath("a.txt");
    writeBytes(path, "x,15,Anna,x,C,2025/03/05,07:58:45,IN\r\n"
                     "x,7,Ben Bok,x,A,2025/03/06,x,x,Sick,Flu, a bad one\r\n"
                     "x,9,Carl,x,N,2025/03/06\r\n"
                     "abc\r\n");
    const AppAttendance a = readAppAttendance(path);
    ASSERT_EQ(a.punches.size(), 1u);
    EXPECT_EQ(a.punches[0].clockNumber, "15");
    EXPECT_EQ(a.punches[0].name, "Anna");
    EXPECT_EQ(a.punches[0].date, QDate(2025, 3, 5));
    // The seconds are dropped, not rounded: 07:58:45 is kept as 07:58.
    EXPECT_EQ(a.punches[0].time, QTime(7, 58));
    EXPECT_EQ(a.punches[0].status, "IN");
    ASSERT_EQ(a.notifications.size(), 1u);
    EXPECT_EQ(a.notifications[0].number, 7);
    EXPECT_EQ(a.notifications[0].attendance, "Sick");
    EXPECT_EQ(a.notifications[0].notes, "Flu");  // a comma ends the last field too

    // An employee number that isn't a number fails the whole file, although its first line is
    // good, and the error names the line.
    writeBytes(path, "x,15,Anna,x,C,2025/03/05,07:58:45,IN\r\nx,seven,Ben,x,A,2025/03/06,x,x,Sick,Flu\r\n");
    try {
        readAppAttendance(path);
        ADD_FAILURE() << "a bad employee number was taken";
    } catch (const PunchFileError &e) {
        EXPECT_TRUE(e.message().contains("line 2 ")) << e.message().toStdString();
    }
}

// A text that starts with =, - or @ gets an apostrophe in front, and a quote inside a field is
// doubled. The reader must undo both, so the names and notes come back exactly as they were; a
// comma within the quotes stays part of its field, unlike in the app's own records.
TEST_F(AppFiles, NotificationsAreQuotedAgainstFormulasAndReadBack)
{
    const std::vector<Notification> notes{{QDate(2025, 3, 6), 7, "=HYPERLINK(\"x\")", "Sick", "Flu, bad"},
                                          {QDate(2025, 3, 7), 8, "Ben", "-", "@home"}};
    const QStringList lines = notificationLines(notes);
    EXPECT_EQ(lines, (QStringList{R"_("2025/03/06","7","'=HYPERLINK(""x"")","Sick","Flu, bad")_",
                                  R"_("2025/03/07","8","Ben","'-","'@home")_"}));
    const QString path = m_dir.filePath(kNotificationsFile);
    rtl::WriteTextFile(path, lines);
    const std::vector<Notification> back = readNotifications(path);
    ASSERT_EQ(back.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(back[i].date, notes[i].date);
        EXPECT_EQ(back[i].number, notes[i].number);
        EXPECT_EQ(back[i].name, notes[i].name);
        EXPECT_EQ(back[i].attendance, notes[i].attendance);
        EXPECT_EQ(back[i].notes, notes[i].notes);
    }
}

// Another copy of the program, started as a child of this test
// (AppExchange::runAsAnotherCopy), standing ready to take once it said so.
class AnotherCopy {
public:
    explicit AnotherCopy(const QMap<QString, QString> &values) : m_process(kv::test::startChild("copy", values)) {}
    // A test that leaves early through a failed ASSERT still ends its child here, so no copy goes
    // on working on the payroll after the test.
    ~AnotherCopy()
    {
        if (m_process->state() != QProcess::NotRunning) {
            m_process->kill();
            m_process->waitForFinished();
        }
    }
    AnotherCopy(const AnotherCopy &) = delete;
    AnotherCopy &operator=(const AnotherCopy &) = delete;

    // Waits (up to 30 s) until the copy has said `text` or ended.
    bool said(const char *text)
    {
        // The output is gathered in m_output over all calls, so a text that arrived together with
        // an earlier one is still found. The short waits of 100 ms let the loop notice a child
        // that ended without saying anything.
        QElapsedTimer waited;
        waited.start();
        while (!m_output.contains(text) && m_process->state() != QProcess::NotRunning && waited.elapsed() < 30000) {
            m_process->waitForReadyRead(100);
            m_output += m_process->readAll();
        }
        return m_output.contains(text);
    }
    void take()
    {
        // The child sits in fgets until a whole line comes, so the line end is needed. The wait
        // pushes the bytes into the pipe, since no event loop runs here to send them.
        m_process->write("go\n");
        m_process->waitForBytesWritten();
    }
    // Waits for the end of its take; true when it ended well.
    bool ended()
    {
        m_process->waitForFinished(30000);
        m_output += m_process->readAll();
        return m_process->exitStatus() == QProcess::NormalExit && m_process->exitCode() == 0;
    }
    std::string output() const { return m_output.toStdString(); }

private:
    std::unique_ptr<QProcess> m_process;
    QByteArray m_output;
};

// Serves both the test and the child processes it starts. The parent owns the FTPS server and the
// payroll; a child runs the same test, but branches off into runAsAnotherCopy and works on the
// parent's data through the values of copyValues.
class AppExchange : public ClockData {
protected:
    void SetUp() override
    {
        ClockData::SetUp();
        rtl::RegionalSettings settings = rtl::regional();
        settings.shortDateFormat = QStringLiteral("yyyy/MM/dd");
        m_regional = std::make_unique<rtl::RegionalOverride>(settings);
        // Going on here would let the child start a second server. In a child m_ownServer stays
        // null, so it must not call server() or the path helpers built on it.
        if (!kv::test::childCase().isEmpty())
            return;  // another copy, which works on its parent's payroll and server
        // The server must run before setUpServer, which writes its host, port and CA file into the
        // settings the program reads.
        m_ownServer = std::make_unique<FtpTestServer>();
        setUpServer(QString::fromLatin1(FtpTestServer::kPassword));
        ini::IniFile(QDir(data::ProgramFolder).filePath(QStringLiteral("Upload.ini")))
            .WriteString(QStringLiteral("Upload"), QStringLiteral("Folder"), kCompany);
        QDir().mkpath(serverPath());
        const QDir payrollFolder(data::payrollFolder());
        // The pattern also catches files staged beside Atten.txt, which a killed take may leave;
        // notesFiles would count them in the next test.
        for (const QString &name : payrollFolder.entryList({kNotificationsFile + "*"}, QDir::Files))
            QFile::remove(payrollFolder.filePath(name));
        forgetTakes();
    }
    // The payroll forgets the files it took.
    static void forgetTakes()
    {
        // Many tests lay the same kAttendance bytes on the server. With the row of an earlier take
        // still there, the file would be reported as imported already and no punch would be
        // stored.
        store::Session::instance().database(data::payrollFolder())->exec(QStringLiteral("DELETE FROM AppTakes"));
    }
    void TearDown() override
    {
        // The hook is global and may hold a lambda that refers to this fixture, so it must be gone
        // before the fixture is destroyed, even when a test left early.
        net::setBeforeReleaseHook({});
        m_regional.reset();
        ClockData::TearDown();
    }

    // The password is a parameter so that a test can store a wrong one and later put the right one
    // back. It goes to the secret store under a name derived from the program folder, not into the
    // exchange settings. The timeouts of 5 s keep a failing connection from holding up the run.
    void setUpServer(const QString &password)
    {
        data::ExchangeServer exchange;
        exchange.host = server().host();
        exchange.port = server().port();
        exchange.user = QString::fromLatin1(FtpTestServer::kUser);
        exchange.siteFolder = kSite;
        exchange.caFile = server().caFile();
        exchange.connectTimeoutSeconds = 5;
        exchange.stallTimeoutSeconds = 5;
        data::writeExchangeServer(data::ProgramFolder, exchange);
        secrets::storeSecret(data::exchangePasswordSecret(data::ProgramFolder), password);
    }
    // The place on disk behind the server's folder, so tests lay and check files directly, without
    // a transfer. Without a name it gives the folder itself.
    QString serverPath(const QString &name = QString()) const
    {
        const QString folder = server().pathOf(QStringLiteral("public_html/%1/clientuploads/%2").arg(kSite, kCompany));
        return name.isEmpty() ? folder : QDir(folder).filePath(name);
    }
    QString attendanceOnServer() const { return serverPath(appAttendanceName(data::mainWindow().Stelsel())); }
    // A take moves the app's file to this name (the same with ".claimed" added) before it
    // downloads it. The app can then write a new file under the old name without touching the one
    // being taken.
    QString claimedOnServer() const { return net::ServerClaim::claimNameOf(attendanceOnServer()); }
    static QString local(const QString &name) { return QDir(data::payrollFolder()).filePath(name); }

    // Shows the clock form with `drive` in the place of the user, then cancels it. When this
    // returns the form has closed, so checks after it also see what closing saved, while checks
    // inside `drive` see the state before that. Modal forms of other kinds are cancelled without
    // being driven.
    void showClock(const std::function<void(TForm5000A &)> &drive)
    {
        payroll().onModal([&](ui::Form &shown) {
            if (auto *form = dynamic_cast<TForm5000A *>(&shown))
                ui::guarded(form, [&] { drive(*form); });
            return int(ui::mrCancel);
        });
        showClockForm();
        // The handler refers to `drive` and must not outlive this call.
        payroll().onModal({});
    }
    void download()
    {
        showClock([](TForm5000A &form) { form.MobileAppDownload1Click(); });
    }

    // Static, with the port and CA file passed in, because a child process has no server object to
    // ask and gets both as values from its parent.
    static net::FtpSettings ftpSettings(int port, const QString &caFile)
    {
        net::FtpSettings settings;
        settings.host = QStringLiteral("127.0.0.1");
        settings.port = port;
        settings.user = QString::fromLatin1(FtpTestServer::kUser);
        settings.password = QString::fromLatin1(FtpTestServer::kPassword);
        settings.caFile = caFile;
        return settings;
    }
    // The same folder as serverPath(), but in parts as seen from the server's root; the two must
    // be changed together.
    static net::RemoteFolder companyFolder() { return {"public_html", kSite, "clientuploads", kCompany}; }

    // Another copy of the program on this payroll, in a process of its own:
    // it takes the app's file as the form does. A "copy" says READY and
    // waits for a line on its input before it takes; a "killed" copy waits
    // to be killed between its commit and the delete on the server.
    [[noreturn]] void runAsAnotherCopy()
    {
        const QString program = kv::test::childValue("PROGRAM"), folder = kv::test::childValue("PAYROLL");
        // The child's own SetUp opened tables on its own payroll. They are closed before the
        // folders change, so that everything opened below belongs to the parent's payroll.
        fd().closeAll();
        data::ProgramFolder = program;
        fd().pointAt(folder, program);
        ClockTables t = tables();
        t.sheets.Open();
        t.punches.Open();
        if (kv::test::childCase() == "killed") {
            // The hook runs after the commit and before the delete on the server, which is the gap
            // this case is about. This copy takes at once, without the READY exchange.
            net::setBeforeReleaseHook([] { kv::test::waitToBeKilled(); });
        } else {
            say("READY");
            char line[8];
            // No line means the parent closed its end, so the copy leaves without taking anything.
            if (!std::fgets(line, sizeof line, stdin))
                std::_Exit(2);
            say("TAKING");
        }
        try {
            net::FtpClient ftp(ftpSettings(kv::test::childValue("PORT").toInt(), kv::test::childValue("CA")));
            // The payroll name forms part of the file's name on the server, so it must equal the
            // parent's Stelsel(), or the copy would look for another file.
            const AppDownloadResult r = downloadAppAttendance(t, ftp, companyFolder(), folder, "TOETS");
            say(QStringLiteral("found=%1 before=%2 punches=%3").arg(r.found).arg(r.takenBefore).arg(r.punches));
            // _Exit skips destructors and the fixture's TearDown, which would otherwise clean up
            // in the parent's folders. The exit codes tell the cases apart: 2 for no start line, 3
            // for a take that failed, 4 for a take that was stored but whose file could not be
            // removed from the server.
            std::_Exit(r.releaseFault.isEmpty() ? 0 : 4);
        } catch (const KovaldiError &e) {
            say(e.message());
            std::_Exit(3);
        }
    }
    static void say(const QString &line)
    {
        // The line end in front keeps the text apart from unfinished output of the test runner.
        // The flush is needed because stdout is a pipe here: the parent would wait for text still
        // in the buffer, and _Exit would discard it.
        std::printf("\n%s\n", qPrintable(line));
        std::fflush(stdout);
    }
    QMap<QString, QString> copyValues() const
    {
        return {{"PROGRAM", data::ProgramFolder},
                {"PAYROLL", data::payrollFolder()},
                {"PORT", QString::number(server().port())},
                {"CA", server().caFile()}};
    }

    std::unique_ptr<FtpTestServer> m_ownServer;
    FtpTestServer &server() const { return *m_ownServer; }

private:
    std::unique_ptr<rtl::RegionalOverride> m_regional;
};

// One record of each sort: a punch, a notification and a Q line that is to be ignored. The second
// field of the punch is the clock number 15, that of the notification the employee number 1; both
// belong to Anna.
const QByteArray kAttendance = "x,15,Anna,x,C,2025/03/05,07:58:45,IN\r\n"
                               "x,1,Anna,x,A,2025/03/06,x,x,Sick,Flu\r\n"
                               "x,1,Anna,x,Q,2025/03/06,x,x\r\n";

TEST_F(AppExchange, AClockingANoteAndAnotherLineEndToEnd)
{
    addSheet(1, "Anna", "15");
    writeBytes(attendanceOnServer(), kAttendance);
    download();
    EXPECT_EQ(dialogs().texts().last(), "Done\n\n1 punch and 1 notification were imported.");
    EXPECT_EQ(punchCount(), 1);
    EXPECT_EQ(bytesOf(local(kNotificationsFile)), "\"2025/03/06\",\"1\",\"Anna\",\"Sick\",\"Flu\"\r\n");
    // After a complete take neither name is left: the file was claimed and then deleted under its
    // claimed name.
    EXPECT_FALSE(QFile::exists(attendanceOnServer()));
    EXPECT_FALSE(QFile::exists(claimedOnServer()));

    dialogs().clear();
    download();  // nothing new on the server
    EXPECT_EQ(dialogs().texts().last(), "Done\n\nThe server holds no attendance file of this payroll.");
    EXPECT_EQ(punchCount(), 1);
    // A download that finds nothing must not rewrite the notes or add Anna's a second time.
    EXPECT_EQ(bytesOf(local(kNotificationsFile)), "\"2025/03/06\",\"1\",\"Anna\",\"Sick\",\"Flu\"\r\n");
}

// Another copy of the program on the punches' database (the program
// folder's): a reading transaction, whose lock the commit waits for, or a
// writing one, whose lock the first write waits for; held until destroyed.
class OtherCopy {
public:
    OtherCopy(const QString &folder, const char *transaction)
    {
        const QString file = QDir(folder).filePath(store::databaseFileName());
        EXPECT_EQ(sqlite3_open(QFile::encodeName(file).constData(), &m_db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(m_db, transaction, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(m_db);
    }
    ~OtherCopy()
    {
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(m_db);
    }
    OtherCopy(const OtherCopy &) = delete;
    OtherCopy &operator=(const OtherCopy &) = delete;

private:
    sqlite3 *m_db = nullptr;
};

// BEGIN alone takes no lock; the SELECT takes the read lock, which then lasts until the rollback.
// BEGIN IMMEDIATE takes the write lock at once, without writing anything.
const char *const kReading = "BEGIN; SELECT COUNT(*) FROM sqlite_master;";
const char *const kWriting = "BEGIN IMMEDIATE;";

// Both notes have the exact form the program writes, with quotes and CRLF, so the expected
// Atten.txt is simply the notes joined in order.
const QByteArray kEarlierNote = "\"2025/03/01\",\"2\",\"Ben\",\"Leave\",\"x\"\r\n";
const QByteArray kAnnasNote = "\"2025/03/06\",\"1\",\"Anna\",\"Sick\",\"Flu\"\r\n";

// Atten.txt and whatever else of its name lies beside it, with the bytes of each.
QMap<QString, QByteArray> notesFiles()
{
    QMap<QString, QByteArray> files;
    const QDir folder(data::payrollFolder());
    for (const QString &name : folder.entryList({kNotificationsFile + "*"}, QDir::Files))
        files.insert(name, bytesOf(folder.filePath(name)));
    return files;
}

TEST_F(AppExchange, ACommitThatAnotherCopyRefusesTakesNothingAndTheClaimedFileIsTakenOnceOnTheNextRun)
{
    const struct {
        const char *what, *transaction;
    } cases[] = {{"the commit waits for another copy's read", kReading},
                 {"the first write waits for another copy's write", kWriting}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        {
            // Both cases run in one test, so each round starts from no punches, no claimed file,
            // no remembered take and one earlier note.
            store::OpenFor open(*fd().Tablekdata);
            fd().Tablekdata->EmptyTable();
        }
        QFile::remove(claimedOnServer());
        forgetTakes();
        writeBytes(local(kNotificationsFile), kEarlierNote);
        writeBytes(attendanceOnServer(), kAttendance);
        // The connection would wait much longer for the other copy's lock; 300 ms makes the
        // refusal come quickly. The longer wait is put back below, before the take that must
        // succeed.
        sqlite3_busy_timeout(fd().Tablekdata->database().handle(), 300);
        QMap<QString, QByteArray> afterTake;
        {
            const OtherCopy other(data::ProgramFolder, c.transaction);
            dialogs().clear();
            showClock([&](TForm5000A &form) {
                form.MobileAppDownload1Click();
                afterTake = notesFiles();  // before the form saves its list on closing
            });
        }
        sqlite3_busy_timeout(fd().Tablekdata->database().handle(), 10000);
        ASSERT_FALSE(dialogs().texts().isEmpty());
        EXPECT_TRUE(dialogs().texts().last().startsWith("Error Downloading."))
            << dialogs().texts().last().toStdString();
        EXPECT_EQ(punchCount(), 0);
        EXPECT_EQ(afterTake, (QMap<QString, QByteArray>{{kNotificationsFile, kEarlierNote}}));
        // Closing the form saves its list, and that must not bring in notes of the take that was
        // refused.
        EXPECT_EQ(notesFiles(), afterTake);
        EXPECT_TRUE(QFile::exists(claimedOnServer()));

        // The app writes again meanwhile.
        writeBytes(attendanceOnServer(), "x,16,Ben,x,C,2025/03/07,08:00:00,IN\r\n");
        dialogs().clear();
        // The claimed file goes first: this run imports Anna's punch and note and leaves the app's
        // newer file alone. The run after it takes that file, so the punches go from 1 to 2.
        download();
        EXPECT_EQ(dialogs().texts().last(), "Done\n\n1 punch and 1 notification were imported.");
        EXPECT_EQ(punchCount(), 1);
        EXPECT_EQ(notesFiles(), (QMap<QString, QByteArray>{{kNotificationsFile, kEarlierNote + kAnnasNote}}));
        EXPECT_FALSE(QFile::exists(claimedOnServer()));
        EXPECT_TRUE(QFile::exists(attendanceOnServer()));
        download();
        EXPECT_EQ(punchCount(), 2);
    }
}

TEST_F(AppExchange, ATakeKilledBeforeItsCommitAndTakenAgainGivesWhatOneTakeGives)
{
    addSheet(1, "Anna", "15");
    writeBytes(local(kNotificationsFile), kEarlierNote);
    writeBytes(attendanceOnServer(), kAttendance);
    const QMap<QString, QByteArray> before = notesFiles();
    const net::FtpSettings settings = ftpSettings(server().port(), server().caFile());

    // The child takes the file as the form does; its commit waits for the
    // other copy's read, and it is killed once the notes are written.
    int go[2];
    // The pipe holds the child back until the parent has its read lock. Without it the child could
    // commit first and end with 4, and there would be nothing left to kill.
    ASSERT_EQ(pipe(go), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        char byte = 0;
        if (read(go[0], &byte, 1) != 1)
            _exit(2);
        try {
            ClockTables t = tables();
            net::FtpClient ftp(settings);
            downloadAppAttendance(t, ftp, companyFolder(), data::payrollFolder(), data::mainWindow().Stelsel());
        } catch (...) {
            // The child must not return or throw into the test runner, which would run the rest of
            // the tests twice. _exit also leaves the buffers and exit handlers copied from the
            // parent alone.
            _exit(3);
        }
        _exit(4);  // committed: the other copy's lock did not hold it
    }
    // Ends the child when an ASSERT leaves the test early. The pid is set to 0 once the child has
    // been waited for, since the system may give the number to another process.
    struct Reaper {
        pid_t pid;
        ~Reaper()
        {
            if (pid > 0 && kill(pid, SIGKILL) == 0)
                waitpid(pid, nullptr, 0);
        }
    } reaper{child};
    int status = 0;
    {
        const OtherCopy other(data::ProgramFolder, kReading);
        ASSERT_EQ(write(go[1], "g", 1), 1);
        QElapsedTimer waited;
        waited.start();
        bool ended = false;
        // A staged notes file makes notesFiles() differ from `before`, which shows that the take
        // has got as far as its notes. WNOHANG looks for an early end of the child without
        // blocking the loop.
        while (!ended && notesFiles() == before && waited.elapsed() < 30000) {
            ended = waitpid(child, &status, WNOHANG) == child;
            QThread::msleep(20);
        }
        if (!ended) {
            QThread::msleep(500);  // the rest of the notes, then the wait for the commit
            kill(child, SIGKILL);
            ASSERT_EQ(waitpid(child, &status, 0), child);
        }
        reaper.pid = 0;
    }
    close(go[0]);
    close(go[1]);
    // Only a death by the signal proves that the take was cut off; a child that ended by itself
    // would make the checks below meaningless.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended by itself: " << status;
    // The punch was written but never committed, so it doesn't count, and the new notes stood only
    // in the staged file. The claimed file on the server is what lets the next take start over.
    EXPECT_EQ(punchCount(), 0);
    EXPECT_EQ(bytesOf(local(kNotificationsFile)), kEarlierNote);
    EXPECT_TRUE(QFile::exists(claimedOnServer()));

    dialogs().clear();
    download();
    EXPECT_EQ(dialogs().texts().last(), "Done\n\n1 punch and 1 notification were imported.");
    EXPECT_EQ(punchCount(), 1);
    EXPECT_EQ(bytesOf(local(kNotificationsFile)), kEarlierNote + kAnnasNote);
    EXPECT_FALSE(QFile::exists(claimedOnServer()));
    EXPECT_FALSE(QFile::exists(attendanceOnServer()));
}

// A staged Atten.txt beside the real one: a take stands at its commit.
bool aTakeStandsAtItsCommit()
{
    return notesFiles().size() > 1;
}

TEST_F(AppExchange, TwoCopiesTakingTheFileAtOnceStoreItOnce)
{
    // The child processes run this same test; they leave it here, as runAsAnotherCopy never
    // returns.
    if (!kv::test::childCase().isEmpty())
        runAsAnotherCopy();
    addSheet(1, "Anna", "15");
    writeBytes(local(kNotificationsFile), kEarlierNote);
    writeBytes(attendanceOnServer(), kAttendance);
    AnotherCopy first(copyValues()), second(copyValues());
    // Both copies have started and opened their tables before either takes, so their starting time
    // plays no part in the overlap.
    ASSERT_TRUE(first.said("READY")) << first.output();
    ASSERT_TRUE(second.said("READY")) << second.output();
    {
        // A reader holds both commits back: the first copy takes the file
        // and waits at its commit while the second starts its take.
        const OtherCopy reader(data::ProgramFolder, kReading);
        first.take();
        QElapsedTimer waited;
        waited.start();
        while (!aTakeStandsAtItsCommit() && waited.elapsed() < 30000)
            QThread::msleep(20);
        ASSERT_TRUE(aTakeStandsAtItsCommit()) << first.output();
        second.take();
        ASSERT_TRUE(second.said("TAKING")) << second.output();
        // TAKING only says that the second copy is about to begin. The pause gives it time to
        // reach the server while the first still waits at its commit.
        QThread::msleep(500);  // the second's listing and download
    }
    EXPECT_TRUE(first.ended()) << first.output();
    EXPECT_TRUE(second.ended()) << second.output();
    // Whichever way the two interleave, the punch and the note must be stored once and both copies
    // must end without an error.
    EXPECT_EQ(punchCount(), 1);
    EXPECT_EQ(notesFiles(), (QMap<QString, QByteArray>{{kNotificationsFile, kEarlierNote + kAnnasNote}}));
    EXPECT_FALSE(QFile::exists(claimedOnServer()));
    EXPECT_FALSE(QFile::exists(attendanceOnServer()));
}

TEST_F(AppExchange, ATakeKilledBetweenItsCommitAndTheDeleteLeavesAFileTheNextTakeOnlyDeletes)
{
    if (!kv::test::childCase().isEmpty())
        runAsAnotherCopy();
    addSheet(1, "Anna", "15");
    writeBytes(local(kNotificationsFile), kEarlierNote);
    writeBytes(attendanceOnServer(), kAttendance);
    const kv::test::KilledChild child = kv::test::killAtPoint("killed", copyValues());
    ASSERT_TRUE(child.reachedPoint) << child.output.toStdString();
    EXPECT_EQ(punchCount(), 1);
    EXPECT_EQ(bytesOf(local(kNotificationsFile)), kEarlierNote + kAnnasNote);
    // The child died before the delete, so the punches are stored and the file still stands on the
    // server. Only the remembered take can keep the next run from importing it again.
    ASSERT_TRUE(QFile::exists(claimedOnServer()));

    // The app writes again meanwhile: that file waits for the take after.
    writeBytes(attendanceOnServer(), "x,16,Ben,x,C,2025/03/07,08:00:00,IN\r\n");
    // This take deals with the claimed file alone: it deletes it without importing and leaves the
    // app's new file for the following download, which brings the count to 2.
    download();
    EXPECT_EQ(dialogs().texts().last(), "Done\n\nThe attendance file on the server had been imported already: "
                                        "nothing was imported again. It is removed from the server now.");
    EXPECT_EQ(punchCount(), 1);
    EXPECT_EQ(notesFiles(), (QMap<QString, QByteArray>{{kNotificationsFile, kEarlierNote + kAnnasNote}}));
    EXPECT_FALSE(QFile::exists(claimedOnServer()));
    download();
    EXPECT_EQ(dialogs().texts().last(), "Done\n\n1 punch and 0 notifications were imported.");
    EXPECT_EQ(punchCount(), 2);
}

TEST_F(AppExchange, NotesAnotherCopyAddedWhileTheFormWasOpenSurviveTheFormsTakeAndItsClosing)
{
    if (!kv::test::childCase().isEmpty())
        runAsAnotherCopy();
    addSheet(1, "Anna", "15");
    const QByteArray bensNote = "\"2025/03/07\",\"2\",\"Ben\",\"Leave\",\"x\"\r\n";
    const QByteArray carlsNote = "\"2025/03/08\",\"3\",\"Carl\",\"Sick\",\"x\"\r\n";
    writeBytes(local(kNotificationsFile), kEarlierNote);
    // Two copies are needed, since each takes once and then ends. One takes before the form's own
    // take and the other after it.
    AnotherCopy before(copyValues()), after(copyValues());
    ASSERT_TRUE(before.said("READY")) << before.output();
    ASSERT_TRUE(after.said("READY")) << after.output();
    showClock([&](TForm5000A &form) {
        // The form has read its list by now and knows only the earlier note. Its take must
        // therefore join its notes to what Atten.txt holds at that moment, not to the list it read
        // on opening.
        writeBytes(attendanceOnServer(), "x,2,Ben,x,A,2025/03/07,x,x,Leave,x\r\n");
        before.take();
        ASSERT_TRUE(before.ended()) << before.output();
        writeBytes(attendanceOnServer(), kAttendance);
        form.MobileAppDownload1Click();
        EXPECT_EQ(bytesOf(local(kNotificationsFile)), kEarlierNote + bensNote + kAnnasNote);
        EXPECT_EQ(form.notifications().size(), 3u);
        // Carl's note comes after the form's last take, so the form's list of three lacks it.
        // Closing must not write that list over the file.
        writeBytes(attendanceOnServer(), "x,3,Carl,x,A,2025/03/08,x,x,Sick,x\r\n");
        after.take();
        ASSERT_TRUE(after.ended()) << after.output();
    });  // the form closes
    EXPECT_EQ(bytesOf(local(kNotificationsFile)), kEarlierNote + bensNote + kAnnasNote + carlsNote);
}

TEST_F(AppExchange, ADeleteRefusedAfterTheCommitSaysWhatWasImportedAndTheNextTakeOnlyDeletes)
{
    addSheet(1, "Anna", "15");
    writeBytes(attendanceOnServer(), kAttendance);
    net::setBeforeReleaseHook([&] {
        // The server cannot delete what now stands under the claimed name.
        QFile::remove(claimedOnServer());
        // A folder with something in it now stands under the claimed name, so deleting it as a
        // file fails although the import is already committed.
        QDir().mkpath(claimedOnServer() + "/in the way");
    });
    download();
    const QString said = dialogs().texts().join("\n");
    EXPECT_TRUE(said.startsWith("1 punch and 1 notification were imported.\n\nThe attendance file could not be "
                                "removed from the server ("))
        << said.toStdString();
    EXPECT_TRUE(said.endsWith("The next \"Mobile App Download\" removes it without importing it again."))
        << said.toStdString();
    EXPECT_EQ(punchCount(), 1);
    EXPECT_EQ(bytesOf(local(kNotificationsFile)), kAnnasNote);

    // With the hook still set, the second download would put the folder in the way again.
    net::setBeforeReleaseHook({});
    QDir(claimedOnServer()).removeRecursively();
    // The same bytes under the same name are recognised as a file already taken, although the file
    // was written anew.
    writeBytes(claimedOnServer(), kAttendance);  // the claimed file as the server kept it
    dialogs().clear();
    download();
    EXPECT_EQ(dialogs().texts().last(), "Done\n\nThe attendance file on the server had been imported already: "
                                        "nothing was imported again. It is removed from the server now.");
    EXPECT_EQ(punchCount(), 1);
    EXPECT_EQ(bytesOf(local(kNotificationsFile)), kAnnasNote);
    EXPECT_FALSE(QFile::exists(claimedOnServer()));
}

TEST_F(AppExchange, NotesThatCannotTakeAttenTxtsPlaceRefuseTheTakeBeforeItsCommitAndTheNextTakeTakesItOnce)
{
    writeBytes(attendanceOnServer(), kAttendance);
    showClock([&](TForm5000A &form) {
        // The folder is made once the form is open and removed before it closes, so it hinders
        // only the take and not the form's own saving.
        ASSERT_TRUE(QDir().mkpath(local(kNotificationsFile)));  // a folder in its place
        form.MobileAppDownload1Click();
        QDir(local(kNotificationsFile)).removeRecursively();
    });
    EXPECT_EQ(punchCount(), 0);
    const QString shownTexts = dialogs().texts().join("\n");
    EXPECT_TRUE(shownTexts.contains("a folder of that name stands there")) << shownTexts.toStdString();
    EXPECT_TRUE(shownTexts.contains("Nothing was imported")) << shownTexts.toStdString();

    // The refused take left its file on the server and stored nothing, so this one imports it in
    // full, once.
    download();
    EXPECT_EQ(punchCount(), 1);
    EXPECT_EQ(bytesOf(local(kNotificationsFile)), kAnnasNote);
    EXPECT_FALSE(QFile::exists(claimedOnServer()));
}

TEST_F(AppExchange, AMobileClockFileIsDownloadedUpToTheImportsBoundAndRefusedPastIt)
{
    const QString name = QStringLiteral("mobile.txt");
    ini::IniFile(local(QStringLiteral("RESET.INI"))).WriteString("MOBILE_CLOCK", "FILENAME", name);
    const QString onServer = server().pathOf(QStringLiteral("public_html/%1/files/%2").arg(kSite, name));
    // The limit is read from the text reader's own default, so the test follows it when it
    // changes; the expected message, however, names 16 MB and would have to be changed too.
    const qint64 bound = rtl::TextFileBounds{}.maxBytes;
    for (const qint64 size : {bound, bound + 1}) {
        SCOPED_TRACE(size);
        writeBytes(onServer, QByteArray(size, 'x'));
        // Without this the file of the first round would still lie there in the second, and a
        // refused download would seem to have left one.
        QFile::remove(local(name));
        dialogs().clear();
        showClock([](TForm5000A &form) { form.BitBtn17Click(); });
        ASSERT_FALSE(dialogs().texts().isEmpty());
        // The pattern also finds a partial download under a longer name; a refused file must leave
        // nothing behind.
        const QStringList beside = QDir(data::payrollFolder()).entryList({name + "*"}, QDir::Files);
        if (size == bound) {
            EXPECT_EQ(dialogs().texts().last(), "Done");
            EXPECT_EQ(QFileInfo(local(name)).size(), bound);
            EXPECT_EQ(beside, QStringList{name});
        } else {
            EXPECT_EQ(dialogs().texts().last(),
                      "The mobile clock file \"mobile.txt\" on the server is larger than 16 MB, more than \"Mobile "
                      "Import\" reads, so it was not downloaded.");
            EXPECT_EQ(beside, QStringList{});
        }
    }
    QFile::remove(onServer);
    QFile::remove(local(name));
}

TEST_F(AppExchange, AFailedTransferImportsNothingAndKeepsTheServerFile)
{
    struct Case {
        const char *what;
        std::function<void()> arrange;
        const char *message;
    };
    const Case cases[] = {
        {"a wrong password", [&] { setUpServer("wrong"); }, "Error Downloading."},
        {"no company folder on the server", [&] { QDir(serverPath()).removeRecursively(); }, "Error Downloading."},
        {"the server stops in the middle of the file",
         [&] {
             // The break is set on the claimed name because that is the one the take downloads;
             // the app's own name is only renamed.
             server().breakDownload(QStringLiteral("public_html/%1/clientuploads/%2/%3.claimed")
                                        .arg(kSite, kCompany, appAttendanceName(data::mainWindow().Stelsel())),
                                    FtpTestServer::Break::Abort, 20);
         },
         "Error Downloading."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The file is laid before the case is arranged, since one case removes the company folder
        // together with the file. Writing it also makes that folder again for the next case.
        writeBytes(attendanceOnServer(), kAttendance);
        c.arrange();
        dialogs().clear();
        download();
        ASSERT_FALSE(dialogs().texts().isEmpty());
        EXPECT_TRUE(dialogs().texts().last().startsWith(c.message)) << dialogs().texts().last().toStdString();
        EXPECT_EQ(punchCount(), 0);
        EXPECT_FALSE(QFile::exists(local(kNotificationsFile)));
        if (QDir(serverPath()).exists()) {
            // Either name will do: a wrong password stops the take before it claims the file, a
            // broken transfer only afterwards. With the folder itself gone there is nothing to
            // look for.
            EXPECT_TRUE(QFile::exists(attendanceOnServer()) || QFile::exists(claimedOnServer()));
        }
        // Puts the right password back, or the wrong one would make the later cases fail for the
        // wrong reason.
        setUpServer(QString::fromLatin1(FtpTestServer::kPassword));
    }
}

TEST_F(AppExchange, UploadSendsTheListsInTheAppsLayoutAndSaysWhichNamesLostAComma)
{
    addSheet(1, "Smith, Anna", "15", {{"Werkspan", "A"}});
    addSheet(2, "=Ben", "16", {{"Werkspan", "B"}});
    showClock([](TForm5000A &form) { form.SpeedButton11Click(); });
    const QString payroll = data::mainWindow().Stelsel();
    // The app's list has no quoting, so the comma in a name becomes a space: "Smith, Anna" has two
    // spaces after it, the comma's and its own. "=Ben" goes out without the apostrophe that
    // Atten.txt would get.
    EXPECT_EQ(bytesOf(serverPath(workersListName(payroll))), "1,Smith  Anna,A\r\n2,=Ben,B\r\n");
    EXPECT_EQ(bytesOf(serverPath(kPayrollListFile)), payroll.toLatin1() + "\r\n");
    EXPECT_TRUE(dialogs().texts().last().startsWith("Done\n\n")) << dialogs().texts().last().toStdString();
    // The message gives the number and the name as they stand in the payroll, so the user can find
    // the entry that was changed.
    EXPECT_TRUE(dialogs().texts().last().contains("1 Smith, Anna"));
}

TEST_F(AppExchange, WithoutTheUploadFolderNothingIsSent)
{
    ini::IniFile(QDir(data::ProgramFolder).filePath(QStringLiteral("Upload.ini")))
        .WriteString(QStringLiteral("Upload"), QStringLiteral("Folder"), QString());
    // A list from an earlier upload is removed first, so its absence at the end shows that the
    // upload stopped before writing even the local file.
    QFile::remove(local(workersListName(data::mainWindow().Stelsel())));
    showClock([](TForm5000A &form) { form.SpeedButton11Click(); });
    EXPECT_EQ(dialogs().texts().last(), "Do Upload Setup first.");
    EXPECT_FALSE(QFile::exists(local(workersListName(data::mainWindow().Stelsel()))));
}

TEST_F(AppExchange, SecondClockNumbersFromMobileNumbersTakeTheTaxCountrysPrefix)
{
    addSheet(1, "Anna", "15", {{"Alfanommer", "A1"}});
    addSheet(2, "Ben", "16", {{"Alfanommer", "B2"}});
    store::Table &employees = *fd().Table12;
    if (!employees.Active())
        employees.Open();
    employees.EmptyTable();
    // Employee 2 has no mobile number, so it must keep its second clock number B2 and be counted
    // in the closing message.
    for (const auto &[number, cell] : {std::pair<int, const char *>{1, "0811234567"}, {2, ""}}) {
        employees.Append();
        employees.FieldByName("Nommer").SetAsInteger(number);
        employees.FieldByName("Cell").SetAsString(cell);
        employees.Post();
    }
    store::Table &company = *fd().Tablemagt;
    company.First();
    company.Edit();
    // The prefix comes from the company's tax country, here Namibia: 0811234567 loses its 0 and
    // becomes +264811234567.
    company.FieldByName("BelastingTabelle").SetAsString("Namibia");
    company.Post();
    // The answer must be ready before the form is driven, because the question comes up during the
    // click.
    dialogs().answer(ui::mrYes, "Autocreate a clocknumber from mobile no.");
    showClock([](TForm5000A &form) { form.AutocreateMobilenumberasclocknumber1Click(); });
    EXPECT_EQ(sheet(1, "Alfanommer").toString(), "+264811234567");
    EXPECT_EQ(sheet(2, "Alfanommer").toString(), "B2");  // no number, no prefix
    EXPECT_TRUE(dialogs().texts().last().startsWith("1 employee has no mobile number"));
    employees.EmptyTable();
}

}  // namespace
}  // namespace kv::attendance::test
