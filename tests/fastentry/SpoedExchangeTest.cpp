// The company's exchange folder on a real FTPS server (tests/support): the
// upload log listed, a workbook fetched and imported, hostile names in the
// log refused, the name list and its log sent, and the failures said in
// the form's words within the time-out.

#include "FastEntryFixture.h"

#include "data/ExchangeServer.h"
#include "data/Globals.h"
#include "fastentry/ImportEmployeeWorkHoursUnit.h"
#include "fastentry/NameList.h"
#include "platform/excel/Workbook.h"
#include "platform/rtl/TextFile.h"
#include "platform/secrets/SecretStore.h"
#include "platform/store/Database.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Table.h"
#include "support/FtpTestServer.h"
#include "support/UrlRecorder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

namespace kv::fastentry::test {
namespace {

using kv::test::FtpTestServer;

// The settings and exchangePath both use these two names, so the form and the checks on the
// server's disk meet in the same folder, public_html/kovaldi.example/clientuploads/Plaas1.
const QString kSite = QStringLiteral("kovaldi.example");
const QString kCompany = QStringLiteral("Plaas1");
// The import window's failure text and, below it, the upload button's. Tests compare them with
// startsWith, because the server's own reason follows and may vary.
const QString kProblem = QStringLiteral("Problem connecting with server.");
const QString kUploadError = QStringLiteral("Error connecting to the server please try again.");

// Every test starts with a fresh server and a complete set-up that points at it. The form reaches
// the folder over the network, while the tests prepare and inspect the same folder directly on
// disk through exchangePath.
class SpoedExchange : public FastEntry {
protected:
    void SetUp() override
    {
        FastEntry::SetUp();
        ASSERT_TRUE(m_secrets.isValid());
        // Must come before setUpExchange, which stores the password: the secret then lands in this
        // test's temporary folder.
        secrets::setSecretFolder(m_secrets.filePath(QStringLiteral("store")));
        // One person with a workgroup and one without, so the name list has both a filled and an
        // empty last field.
        addPerson(7, QStringLiteral("Worker A"), {{"Werkspan", "Span 1"}});
        addPerson(12, QStringLiteral("Worker B"));
        QDir().mkpath(exchangePath());
        // Leftovers of an earlier test would spoil the checks on what was fetched. The settings
        // file goes before setUpExchange writes new settings.
        QDir(programFile(QStringLiteral("Downloads"))).removeRecursively();
        QFile::remove(programFile(QStringLiteral("Kovaldi.ini")));
        setUpExchange(m_server.port(), QString::fromLatin1(FtpTestServer::kPassword));
    }

    void TearDown() override
    {
        // The secret folder is a global setting that outlives the test object, so it is reset
        // before m_secrets deletes the directory behind it.
        secrets::setSecretFolder(QString());
        FastEntry::TearDown();
    }

    // Tests call this again halfway to change one part, the password or the company. It does not
    // create the company's folder on the server, so a new company name gives a login that works
    // and a folder that is not there.
    void setUpExchange(int port, const QString &password, const QString &company = kCompany)
    {
        data::ExchangeServer server;
        server.host = m_server.host();
        server.port = port;
        server.user = QString::fromLatin1(FtpTestServer::kUser);
        server.siteFolder = kSite;
        server.caFile = m_server.caFile();
        // Two seconds each keep a failing step well under the 8000 ms that the failure test
        // allows.
        server.connectTimeoutSeconds = 2;
        server.stallTimeoutSeconds = 2;
        data::writeExchangeServer(data::ProgramFolder, server);
        // The password is kept apart from the server settings, in the secret store, under a key
        // made from the program folder.
        secrets::storeSecret(data::exchangePasswordSecret(data::ProgramFolder), password);
        // The company folder lives in its own settings file, so it can be missing while the server
        // settings are complete, and the other way round.
        writeSetting(programFile(QStringLiteral("Upload.ini")), QStringLiteral("Upload"), QStringLiteral("Folder"), company);
    }

    // Without a name this gives the folder itself. It stays on kCompany even after setUpExchange
    // was called with another company.
    QString exchangePath(const QString &name = QString()) const
    {
        const QString folder = m_server.pathOf(QStringLiteral("public_html/%1/clientuploads/%2").arg(kSite, kCompany));
        return name.isEmpty() ? folder : QDir(folder).filePath(name);
    }

    // Replaces the whole log. Each line is one entry: the file name, a comma, then free text.
    void writeLog(const QStringList &lines) const
    {
        rtl::WriteTextFile(exchangePath(QStringLiteral("LogFile.txt")), lines);
    }

    // Fills the register layout: number in column 1, hours in columns 3 to 44, which is 42 cells
    // or six weeks of seven days. Number 7 goes in row 5 and 12 in row 6, the order of the pay
    // sheets, which the import requires.
    void writeHoursWorkbook(const QString &name, double hours) const
    {
        excel::Workbook book;
        excel::Sheet &sheet = book.addSheet(QStringLiteral("Register"));
        int row = 5;
        for (int number : {7, 12}) {
            sheet.setNumber(row, 1, number);
            for (int column = 3; column <= 44; ++column)
                sheet.setNumber(row, column, hours);
            ++row;
        }
        book.save(exchangePath(name));
    }

    // Opens the cloud import window from the form and runs `drive` in it.
    void inImportWindow(const std::function<void(TFormImport &)> &drive)
    {
        // Runs in place of the user while the form has the second window open. The cast is to a
        // reference, so any other kind of window throws instead of being driven by mistake.
        otherForm = [&](ui::Form &shown) {
            drive(dynamic_cast<TFormImport &>(shown));
            // A successful import has already closed the window; after a refusal it is still open
            // and has to be closed here.
            if (shown.isVisible())
                shown.Close();
            return int(ui::mrNone);
        };
        showSpoed(kDeductions, [&](TSpoedForm &form) { form.BitBtn9->click(); });
        // Exactly one window may have opened. The record is cleared so that a test can call this
        // helper several times.
        EXPECT_EQ(otherForms, QStringList{"FormImport"});
        otherForms.clear();
    }

    static QStringList items(const TFormImport &window)
    {
        QStringList out;
        for (int i = 0; i < window.ListBox1->count(); ++i)
            out << window.ListBox1->item(i)->text();
        return out;
    }

    // Selecting the row first matters: the button works on the current row and asks for a file
    // when there is none.
    static void choose(TFormImport &window, int row)
    {
        window.ListBox1->setCurrentRow(row);
        window.Button1->click();
    }

    // Both members are built anew for each test before SetUp runs, so the server's port is known
    // there, and the temporary folder is deleted with the test object.
    QTemporaryDir m_secrets;
    FtpTestServer m_server;
};

TEST_F(SpoedExchange, AWorkbookFromTheLogIsFetchedImportedAndTheWindowCloses)
{
    writeHoursWorkbook(QStringLiteral("week 10.xlsx"), 8.5);
    // The file name has a space and the text after the comma has more words, so the name must be
    // cut at the comma and not at a space.
    writeLog({QStringLiteral("week 10.xlsx, uploaded 2025/03/10 09:12 by the app"), QStringLiteral("old.xlsx, done")});
    bool closed = false;
    inImportWindow([&](TFormImport &window) {
        EXPECT_EQ(items(window), (QStringList{"week 10.xlsx, uploaded 2025/03/10 09:12 by the app", "old.xlsx, done"}));
        // Pressed with no row selected first: this gives the message and leaves the window open
        // for the real choice.
        window.Button1->click();
        EXPECT_EQ(dialogs().texts().last(), QStringLiteral("Pleas select a file."));
        choose(window, 0);
        // Noted inside the window, because inImportWindow closes any window still open and a later
        // look could not tell the two apart.
        closed = !window.isVisible();
    });
    EXPECT_TRUE(closed);
    // A day in the middle for one person and the last day for the other show that both rows and
    // the full width were imported.
    EXPECT_EQ(stored(7, QStringLiteral("3W")).toDouble(), 8.5);
    EXPECT_EQ(stored(12, QStringLiteral("6Su")).toDouble(), 8.5);
    EXPECT_TRUE(QFile::exists(programFile(QStringLiteral("Downloads/week 10.xlsx"))));
    EXPECT_TRUE(QFile::exists(programFile(QStringLiteral("Downloads/LogFile.txt"))));
    EXPECT_TRUE(QFile::exists(exchangePath(QStringLiteral("week 10.xlsx"))));  // the exchange folder is only read
    // The one message is from the press without a selection, so a successful import says nothing.
    EXPECT_EQ(dialogs().texts(), QStringList{"Pleas select a file."});
}

TEST_F(SpoedExchange, NamesInTheLogThatAreNoBareWorkbookNameAreRefused)
{
    // All three named files really exist on the server, so a refusal cannot come from a missing
    // file.
    rtl::WriteTextFile(m_server.pathOf(QStringLiteral("public_html/%1/clientuploads/x").arg(kSite)), {"7,1"});
    // The folder name differs from the local one, so the check below would notice if this file
    // replaced the program's own.
    rtl::WriteTextFile(exchangePath(QStringLiteral("Upload.ini")), {"[Upload]", "Folder=elsewhere"});
    rtl::WriteTextFile(exchangePath(QStringLiteral("libTaxtables.so")), {"not a library"});
    writeLog({QStringLiteral("../x,evil"), QStringLiteral("Upload.ini,settings"), QStringLiteral("libTaxtables.so,lib")});
    inImportWindow([&](TFormImport &window) {
        for (int row = 0; row < 3; ++row) {
            choose(window, row);
            EXPECT_TRUE(dialogs().last().text.endsWith(QStringLiteral("Nothing was fetched."))) << row;
            EXPECT_TRUE(window.isVisible());
        }
    });
    // The log itself is the one file that was fetched.
    EXPECT_EQ(QDir(programFile(QStringLiteral("Downloads"))).entryList(QDir::Files), QStringList{"LogFile.txt"});
    EXPECT_EQ(readSetting(programFile(QStringLiteral("Upload.ini")), QStringLiteral("Upload"), QStringLiteral("Folder")),
              kCompany);
    EXPECT_FALSE(QFile::exists(programFile(QStringLiteral("libTaxtables.so"))));
    // Seen from Downloads, "../x" is a file x in the program folder, so that is where a followed
    // path would have put it.
    EXPECT_FALSE(QFile::exists(programFile(QStringLiteral("x"))));
}

// A workbook whose rows do not pair with the pay sheets changes nothing and
// the window stays open.
TEST_F(SpoedExchange, AWorkbookThatDoesNotPairIsRefusedAndTheWindowStays)
{
    excel::Workbook book;
    excel::Sheet &sheet = book.addSheet(QStringLiteral("Register"));
    // Row 5 belongs to the first pay sheet, number 7, but holds 12. Pairing by position alone
    // would give the 4 hours to the wrong person.
    sheet.setNumber(5, 1, 12);
    sheet.setNumber(5, 3, 4);
    book.save(exchangePath(QStringLiteral("swapped.xlsx")));
    writeLog({QStringLiteral("swapped.xlsx,from the web site")});
    inImportWindow([&](TFormImport &window) {
        choose(window, 0);
        EXPECT_TRUE(window.isVisible());
        EXPECT_TRUE(dialogs().last().text.startsWith(QStringLiteral("Row 5 holds employee 12")));
    });
    // An empty value, not 0 or 4: nothing was stored for the person whose row was swapped.
    EXPECT_EQ(stored(7, QStringLiteral("1M")), QVariant());
}

TEST_F(SpoedExchange, TheNameListAndItsLogAreUploaded)
{
    const kv::test::UrlRecorder desktop;
    showSpoed(kDeductions, [&](TSpoedForm &form) {
        // The button sends a list that was exported before and does not make one itself, so the
        // first press gives the hint.
        form.Button2->click();
        EXPECT_EQ(dialogs().texts().last(),
                  QStringLiteral("Right click on the table by week 1 and 2 and export the namelist first."));
        form.menuAction(QStringLiteral("Employeenamesandno1"))->trigger();
        form.Button2->click();
        EXPECT_EQ(dialogs().texts().last(), QStringLiteral("Uploaded"));
    });
    const QString list = payrollFile(QStringLiteral("TOETS_NameList.csv"));
    // One opening in all: exporting opens the list, uploading does not.
    EXPECT_EQ(desktop.opened, QList<QUrl>{QUrl::fromLocalFile(list)});
    QFile local(list), remote(exchangePath(QStringLiteral("TOETS_NameList.csv")));
    ASSERT_TRUE(local.open(QIODevice::ReadOnly) && remote.open(QIODevice::ReadOnly));
    EXPECT_EQ(remote.readAll(), QByteArray("NameList,TOETS\r\nNumber,Name,Workgroup\r\n7,Worker A,Span 1\r\n12,Worker B,\r\n"));
    const QStringList log = rtl::ReadTextFile(exchangePath(QStringLiteral("NameListLogFile.txt")));
    ASSERT_EQ(log.size(), 1);
    // The rest of the log line varies, so just the file name and separator are compared here; the
    // local copy must then match the whole line.
    EXPECT_TRUE(log[0].startsWith(QStringLiteral("TOETS_NameList.csv, "))) << log[0].toStdString();
    EXPECT_EQ(rtl::ReadTextFile(programFile(QStringLiteral("NameListLogFile.txt"))), log);
}

// A name with a comma is listed first; Cancel writes no list.
TEST_F(SpoedExchange, ANameTheListCannotHoldIsShownFirst)
{
    addPerson(20, QStringLiteral("Smit, J"));
    const kv::test::UrlRecorder desktop;
    showSpoed(kDeductions, [&](TSpoedForm &form) {
        // The answer is set before the menu action, because the dialog comes up and is answered
        // inside that call.
        dialogs().answer(ui::mrCancel, QStringLiteral("20 Smit, J / "));
        form.menuAction(QStringLiteral("Employeenamesandno1"))->trigger();
        EXPECT_FALSE(QFile::exists(payrollFile(QStringLiteral("TOETS_NameList.csv"))));
        dialogs().answer(ui::mrOk);
        form.menuAction(QStringLiteral("Employeenamesandno1"))->trigger();
    });
    // The comma becomes a space and the space after it stays, so "Smit, J" turns into "Smit  J"
    // with two spaces and the row keeps its three fields.
    EXPECT_EQ(rtl::ReadTextFile(payrollFile(QStringLiteral("TOETS_NameList.csv"))).last(), QStringLiteral("20,Smit  J,"));
}

// A pay sheet without an employee number cannot be paired with hours: it is
// left out of the list (never written as "0"), and the clerk is told which.
TEST_F(SpoedExchange, APaySheetWithoutANumberIsLeftOutAndNamed)
{
    {
        // Stored by an older program or an import: the table's own rule
        // refuses to post a pay sheet without a number.
        store::OpenFor open(*fd().Table16);
        fd().Table16->database().prepare(QStringLiteral("INSERT INTO BSTAAT (Naam) VALUES ('Sonder Nommer')")).step();
    }
    const kv::test::UrlRecorder desktop;
    showSpoed(kDeductions, [&](TSpoedForm &form) {
        // The form does list the third pay sheet; it is the export that drops it.
        ASSERT_EQ(listed(QStringLiteral("Naam")).size(), 3);
        form.menuAction(QStringLiteral("Employeenamesandno1"))->trigger();
        EXPECT_EQ(dialogs().texts(),
                  QStringList("These pay sheets have no employee number and are not in the name list:\n\nSonder Nommer"));
    });
    EXPECT_EQ(rtl::ReadTextFile(payrollFile(QStringLiteral("TOETS_NameList.csv"))),
              QStringList({"NameList,TOETS", "Number,Name,Workgroup", "7,Worker A,Span 1", "12,Worker B,"}));
    EXPECT_EQ(desktop.opened.size(), 1);
}

// Each failure says the form's words (with the server's reason below) in
// time, and "Uploaded" appears only when both files were sent.
TEST_F(SpoedExchange, FailuresAreSaidWithinTheTimeOut)
{
    // With an entry in the log, an empty list box proves that the log was not read, not that it
    // was empty.
    writeLog({QStringLiteral("a.xlsx,one")});
    const auto importWindowSays = [&](const QString &expected) {
        QElapsedTimer clock;
        clock.start();
        inImportWindow([&](TFormImport &window) { EXPECT_EQ(window.ListBox1->count(), 0); });
        EXPECT_LT(clock.elapsed(), 8000);
        EXPECT_TRUE(dialogs().last().text.startsWith(expected)) << dialogs().last().text.toStdString();
        dialogs().clear();
    };
    // The list is exported before the clock starts, so the press gets as far as the server instead
    // of stopping at the hint to export first.
    const auto uploadSays = [&](const QString &expected) {
        showSpoed(kDeductions, [&](TSpoedForm &form) {
            form.menuAction(QStringLiteral("Employeenamesandno1"))->trigger();
            dialogs().clear();
            QElapsedTimer clock;
            clock.start();
            form.Button2->click();
            EXPECT_LT(clock.elapsed(), 8000);
        });
        EXPECT_TRUE(dialogs().last().text.startsWith(expected)) << dialogs().last().text.toStdString();
        EXPECT_FALSE(dialogs().texts().contains(QStringLiteral("Uploaded")));
        dialogs().clear();
    };
    const kv::test::UrlRecorder desktop;

    setUpExchange(m_server.port(), QStringLiteral("wrong-Pass"));
    importWindowSays(kProblem);
    uploadSays(kUploadError);

    // The login succeeds here, but the server has no such company folder.
    setUpExchange(m_server.port(), QString::fromLatin1(FtpTestServer::kPassword), QStringLiteral("Nowhere"));
    importWindowSays(kProblem);
    uploadSays(kUploadError);

    // The list goes, its log cannot: no "Uploaded".
    setUpExchange(m_server.port(), QString::fromLatin1(FtpTestServer::kPassword));
    // A directory with the log's name blocks the second file, while the first still goes through.
    QDir().mkpath(exchangePath(QStringLiteral("NameListLogFile.txt")));
    uploadSays(kUploadError);
    EXPECT_TRUE(QFile::exists(exchangePath(QStringLiteral("TOETS_NameList.csv"))));

    // Stopped last, since the cases above need a server that answers.
    m_server.stop();
    importWindowSays(kProblem);
    uploadSays(kUploadError);
}

TEST_F(SpoedExchange, WithoutTheSetUpNothingIsAskedOfTheServer)
{
    writeSetting(programFile(QStringLiteral("Upload.ini")), QStringLiteral("Upload"), QStringLiteral("Folder"), QString());
    inImportWindow([&](TFormImport &window) { EXPECT_EQ(window.ListBox1->count(), 0); });
    EXPECT_EQ(dialogs().texts().last(), QStringLiteral("Please do the Upload Setup in Company information first."));
    // No list was exported in this test, yet the set-up message appears: the set-up is checked
    // before the list.
    showSpoed(kDeductions, [&](TSpoedForm &form) { form.Button2->click(); });
    EXPECT_EQ(dialogs().texts().last(), QStringLiteral("Please do the Upload Setup in Company information first."));

    dialogs().clear();
    setUpExchange(m_server.port(), QString::fromLatin1(FtpTestServer::kPassword));
    // Now the company folder is set and the server settings are gone, the opposite half of the
    // set-up.
    QFile::remove(programFile(QStringLiteral("Kovaldi.ini")));
    showSpoed(kDeductions, [&](TSpoedForm &form) { form.Button2->click(); });
    EXPECT_EQ(dialogs().texts(), QStringList{data::exchangeNotSetUpMessage()});
}

}  // namespace
}  // namespace kv::fastentry::test
