/*
 * Runs the payslip mail dialog on a test payroll and a local SMTP server, then checks the PDFs,
 * the mails, the mail list and the texts shown. The fixture fills the tables and swaps two
 * process-wide settings, the secret folder and the opener of the PDF folder, until the test ends.
 * A mail test starts its server first, because the running server's port goes into the settings
 * that the dialog reads. The dialog's button handler then does the run, and disk, mailbox and
 * dialog texts are compared with the employees set up. Two plain tests check file naming and list
 * text without a payroll.
 */
#include "payslips/PayslipMail.h"

#include "PayslipFixture.h"
#include "data/Globals.h"
#include "payslips/MailSender.h"
#include "platform/ini/IniFile.h"
#include "platform/rtl/Errors.h"
#include "platform/rtl/TextFile.h"
#include "platform/secrets/SecretStore.h"
#include "support/SmtpTestServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <map>

namespace kv::payslips::test {
namespace {

using kv::test::SmtpTestServer;

// A file that cannot be opened gives an empty array, so a missing PDF shows up as a failed
// comparison and not as a stopped test.
QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}


// Five employees are set up so that three get a PDF and two of those three a mail. The constructor
// replaces process-wide state, so the destructor has to put it back, or a later caller would run a
// lambda whose fixture is gone.
class PayslipMailTest : public PayslipTest {
protected:
    PayslipMailTest()
    {
        secrets::setSecretFolder(m_secrets.path());
        // The installed hook is saved before it is overwritten, as the destructor restores from
        // this copy. The replacement just records the folder.
        m_previousOpen = OpenPdfFolder;
        OpenPdfFolder = [this](const QString &folder) { opened << folder; };
        // Employees 3 and 7 share a name; 5 is not paid; 9 has no address
        // and a slash in the name; 12 lies beyond the employee range.
        setCompany({{"EKlok", 10}});
        // The tariff is 100 times the number, 300 for employee 3 and 700 for employee 7, so the
        // two people of one name have different pay sheets.
        staff(3, "Smit J", "jan@test.local");
        staff(5, "Botha P", "piet@test.local", "Betaal nie");
        staff(7, "Smit J", "johan@test.local");
        staff(9, "de Wet/Botha", "");
        staff(12, "Late L", "late@test.local");
    }
    ~PayslipMailTest() override
    {
        // The destructor body runs before the members are destroyed, so the hook is gone before
        // the list it appends to.
        OpenPdfFolder = m_previousOpen;
        secrets::setSecretFolder(QString());
    }

    // Writes the two records that belong together, the employee and the pay sheet under the same
    // number. Passing "Betaal nie" as the last argument keeps the employee out of the run.
    void staff(int number, const char *name, const char *email, const char *paid = "Betaal")
    {
        addEmployee(number, {{"Van & voorletters", name}, {"Epos", email}});
        addSheet(number, {{"Betaal", paid}, {"Beskr1", "Wages"}, {"Hoev1", 1.0}, {"Tarief1", 100.0 * number}});
    }
    void setEmail(int number, const QString &email)
    {
        store::Table &t = *fd().Table12;
        // Edit() changes the current record, so the cursor must stand on the employee first. If
        // the number is not found, the assertion leaves this helper before anything is changed.
        ASSERT_TRUE(t.Locate(QStringLiteral("Nommer"), number));
        t.Edit();
        t.FieldByName(QStringLiteral("Epos")).SetAsString(email);
        t.Post();
    }

    QString programFolder() const { return m_payroll.programFolder(); }
    QString pdfFolder() const { return QDir(m_payroll.payrollFolder()).filePath(QStringLiteral("PDFPayslips")); }
    // The list lies inside the PDF folder, so a check that the folder does not exist covers the
    // list too.
    QString mailList() const { return QDir(pdfFolder()).filePath(QStringLiteral("MailList.txt")); }

    void setMethod(int method)
    {
        // Changes one key and leaves the server settings alone, so it can be called after
        // useServer() to switch to another method.
        ini::IniFile(QDir(programFolder()).filePath(QStringLiteral("Method.ini")))
            .WriteInteger(QStringLiteral("Email"), QStringLiteral("Method"), method);
    }
    // The custom server: the local test server with `user`'s login.
    void useServer(const SmtpTestServer &server, const QString &user = SmtpTestServer::kUser)
    {
        setMethod(CustomMailMethod);
        ini::IniFile ini(QDir(programFolder()).filePath(QStringLiteral("CoustomEmail.ini")));
        const QString e = QStringLiteral("Email");
        ini.WriteString(e, QStringLiteral("Server"), QStringLiteral("localhost"));
        // The port comes from the running server object, so the server has to be created before
        // this call.
        ini.WriteString(e, QStringLiteral("Port"), QString::number(server.port()));
        ini.WriteInteger(e, QStringLiteral("Method"), 2);
        ini.WriteInteger(e, QStringLiteral("Connection"), 0);
        // Only the user name varies between tests. With kRefusedUser the password stays the same,
        // so the refusal hangs on the name.
        ini.WriteString(e, QStringLiteral("Username"), user);
        ini.WriteString(e, QStringLiteral("CAFile"), server.caFile());
        // The password is not among the keys written above; it is stored through its own function,
        // under the name of the same ini file.
        writeMailPassword(programFolder(), QStringLiteral("CoustomEmail.ini"),
                          QString::fromLatin1(SmtpTestServer::kPassword));
    }

    // Presses "Send" / "Create" on the dialog; returns its modal result.
    int runDialog(PayslipRunMode mode)
    {
        sources();  // the test's employees visible to fresh cursors
        // The dialog is not run modally: its button handler is called directly, and ModalResult
        // then tells a finished run (mrOk) from a refused one (mrNone).
        TEMailPayslips dialog(fd(), mode, parts());
        dialog.Subject->setText(QStringLiteral("Payslip March"));
        dialog.Body->setPlainText(QStringLiteral("Your payslip is attached."));
        dialog.Button2Click();
        EXPECT_FALSE(dialog.LoadingPanel->isVisible());
        return dialog.ModalResult();
    }
    // The texts pile up over the whole test, so after several runs a check has to look at the last
    // entry or compare with an earlier count.
    QStringList shown() { return m_payroll.dialogs().texts(); }
    QStringList pdfsOnDisk() const
    {
        // Sorting by name is case-sensitive, which puts "Smit J" before "de Wet", and '.' sorts
        // before '_', which puts "Smit J_3.pdf" before "Smit J_3_1.pdf". The expected lists rely
        // on this.
        return QDir(pdfFolder()).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
    }

    QStringList opened;

private:
    QTemporaryDir m_secrets;
    std::function<void(const QString &)> m_previousOpen;
};

TEST(PayslipPdfNames, UnsafeCharactersBecomeUnderscoresAndTakenNamesGetANumber)
{
    // Ten characters are replaced one for one, the tab among them, so the length of the name stays
    // the same.
    EXPECT_EQ(fileNameSafe(QStringLiteral("a/b\\c:d*e?f\"g<h>i|j\tk")), QStringLiteral("a_b_c_d_e_f_g_h_i_j_k"));
    // Umlauts, hyphens, spaces and dots are kept.
    EXPECT_EQ(fileNameSafe(QStringLiteral("Müller-Smit J.")), QStringLiteral("Müller-Smit J."));
    QTemporaryDir dir;
    const QString first = freePayslipPdfPath(dir.path(), QStringLiteral("Smit J"), 7);
    EXPECT_EQ(QFileInfo(first).fileName(), QStringLiteral("Smit J_7.pdf"));
    // The function only proposes a path. Creating an empty file is what makes the name taken for
    // the next call.
    QFile(first).open(QIODevice::WriteOnly);
    const QString second = freePayslipPdfPath(dir.path(), QStringLiteral("Smit J"), 7);
    EXPECT_EQ(QFileInfo(second).fileName(), QStringLiteral("Smit J_7_1.pdf"));
    QFile(second).open(QIODevice::WriteOnly);
    EXPECT_EQ(QFileInfo(freePayslipPdfPath(dir.path(), QStringLiteral("Smit J"), 7)).fileName(),
              QStringLiteral("Smit J_7_2.pdf"));
}

TEST(PayslipMailList, HeaderThenOneLineARowWithTheAddressCutTo25)
{
    // The last value of a row, here "535", does not appear in the list.
    const std::vector<MailListRow> rows{{"3", "Smit J", "a.very.long.address@example.co.za", {}},
                                        {"7", "Botha P", "p@test.local", "535"}};
    // "a.very.long.address" has 19 characters, the @ is the 20th and "examp" fills up to 25. The
    // header line is not cut.
    EXPECT_EQ(mailListLines(rows), QStringList({"EmployeeNr, EmployeeName, EmployeeEMail",
                                                "3, Smit J, a.very.long.address@examp", "7, Botha P, p@test.local"}));
}

TEST_F(PayslipMailTest, PdfModeWritesOnePayslipPerPaidEmployeeAndPutsThePaySheetsBack)
{
    store::Table &sheets = *fd().Table16;
    // The table gets an order, a filter and a position that differ from what the run needs. The
    // filter even hides employee 3, whose PDF is expected all the same, so the run cannot simply
    // read the table as it stands.
    sheets.SetIndexFieldNames(QStringLiteral("Naam"));
    sheets.SetFilter(QStringLiteral("Nommer >= 5"));
    sheets.SetFiltered(true);
    ASSERT_TRUE(sheets.Locate(QStringLiteral("Nommer"), 7));

    EXPECT_EQ(runDialog(PayslipRunMode::Pdf), ui::mrOk);
    // The 3 is the same for the whole run and not an employee number, as employee 9's file carries
    // it too. Employee 7 therefore collides with employee 3 and gets the extra _1.
    EXPECT_EQ(pdfsOnDisk(), QStringList({"Smit J_3.pdf", "Smit J_3_1.pdf", "de Wet_Botha_3.pdf"}));
    for (const QString &name : pdfsOnDisk())
        EXPECT_TRUE(bytesOf(QDir(pdfFolder()).filePath(name)).startsWith("%PDF")) << name.toStdString();
    EXPECT_EQ(shown(), QStringList({"Done creating the PDF files."}));
    EXPECT_EQ(opened, QStringList({pdfFolder()}));
    EXPECT_FALSE(QFileInfo::exists(mailList()));

    EXPECT_EQ(sheets.IndexFieldNames(), QStringLiteral("Naam"));
    EXPECT_EQ(sheets.Filter(), QStringLiteral("Nommer >= 5"));
    EXPECT_TRUE(sheets.Filtered());
    EXPECT_EQ(sheets.FieldByName(QStringLiteral("Nommer")).AsInteger(), 7);
    EXPECT_TRUE(CDS_PayrolNature.IsEmpty());

    // A second run of the period keeps the earlier files.
    runDialog(PayslipRunMode::Pdf);
    // Three files from each run. The second finds "Smit J_3" and "Smit J_3_1" taken and goes on
    // with _2 and _3.
    EXPECT_EQ(pdfsOnDisk().size(), 6);
    EXPECT_TRUE(pdfsOnDisk().contains(QStringLiteral("Smit J_3_2.pdf")));
}

TEST_F(PayslipMailTest, AnErrorWritingAPdfStillPutsThePaySheetsBack)
{
    // A name far beyond what a file name can hold.
    addEmployee(8, {{"Van & voorletters", QString(110, QChar(0x20AC))}});
    // The name is 110 euro signs of three UTF-8 bytes each, 330 bytes, where common Linux file
    // systems allow 255. Number 8 is below the limit of 10, so the run does reach this employee.
    addSheet(8, {});
    store::Table &sheets = *fd().Table16;
    ASSERT_TRUE(sheets.Locate(QStringLiteral("Nommer"), 3));
    // Needed here because the run is called directly and not through runDialog(), which does this
    // itself.
    sources();
    PayslipRunInput input;
    input.pdfFolder = pdfFolder();
    input.parts = parts();
    // The error has to reach the caller, and the table must already be restored by then.
    EXPECT_THROW(runPayslipPdfs(fd(), input), KovaldiError);
    EXPECT_TRUE(sheets.Filter().isEmpty());
    EXPECT_FALSE(sheets.Filtered());
    // Back on the record that was current before the run, not on the one that failed.
    EXPECT_EQ(sheets.FieldByName(QStringLiteral("Nommer")).AsInteger(), 3);
    EXPECT_TRUE(CDS_PayrolNature.IsEmpty());
}

TEST_F(PayslipMailTest, EachEmployeeWithAnAddressIsMailedHisOwnPdf)
{
    SmtpTestServer server;
    useServer(server);
    EXPECT_EQ(runDialog(PayslipRunMode::EMail), ui::mrOk);
    EXPECT_EQ(shown(), QStringList({"Created pdf files and emailed them."}));
    // After full success the list exists only as an attachment, and the file is gone from disk.
    EXPECT_FALSE(QFileInfo::exists(mailList()));
    EXPECT_EQ(pdfsOnDisk().size(), 3);  // employee 9 has no address but a PDF

    const auto received = server.messages();
    // Two employees with an address, plus the list sent to the sender.
    ASSERT_EQ(received.size(), 3u);
    // Both are called "Smit J", so the address alone decides which of the two files is the right
    // one. An address outside this map makes at() throw and fails the test.
    const std::map<QString, QString> pdfOf{{"jan@test.local", "Smit J_3.pdf"},
                                           {"johan@test.local", "Smit J_3_1.pdf"}};
    for (std::size_t i = 0; i < 2; ++i) {
        const auto &mail = received[i];
        ASSERT_EQ(mail.rcptTos.size(), 1);
        const QString pdf = pdfOf.at(mail.rcptTos.front());
        EXPECT_EQ(mail.mailFrom, SmtpTestServer::kUser);
        EXPECT_EQ(mail.subject, QStringLiteral("Payslip March"));
        EXPECT_EQ(mail.body.trimmed(), QStringLiteral("Your payslip is attached."));
        ASSERT_EQ(mail.attachments.size(), 1u);
        EXPECT_EQ(mail.attachments[0].fileName, pdf);
        EXPECT_EQ(mail.attachments[0].bytes, bytesOf(QDir(pdfFolder()).filePath(pdf)));
    }
    EXPECT_EQ(received[0].rcptTos, QStringList({"jan@test.local"}));  // pay-sheet order

    const auto &list = received[2];
    // The list goes to the account that sent the payslips.
    EXPECT_EQ(list.rcptTos, QStringList({SmtpTestServer::kUser}));
    EXPECT_EQ(list.subject, QStringLiteral("List of Payslips EMailed"));
    EXPECT_EQ(list.body.trimmed(), QStringLiteral("See the employees that an EMail was sent to in the file above."));
    ASSERT_EQ(list.attachments.size(), 1u);
    EXPECT_EQ(list.attachments[0].fileName, QStringLiteral("MailList.txt"));
    EXPECT_EQ(list.attachments[0].bytes, QByteArray("EmployeeNr, EmployeeName, EmployeeEMail\r\n"
                                                    "3, Smit J, jan@test.local\r\n7, Smit J, johan@test.local\r\n"));
}

TEST_F(PayslipMailTest, ARefusedLoginIsReportedPerEmployeeAndTheListIsKept)
{
    SmtpTestServer server;
    useServer(server, SmtpTestServer::kRefusedUser);
    // Longer than 25 characters, so the full address in the dialog can be told from the cut one in
    // the list.
    setEmail(3, QStringLiteral("jan.van.der.merwe@example.co.za"));
    runDialog(PayslipRunMode::EMail);
    // With the login refused, not even the list is mailed.
    EXPECT_TRUE(server.messages().empty());
    EXPECT_EQ(pdfsOnDisk().size(), 3);

    ASSERT_EQ(shown().size(), 1);
    const QString text = shown().front();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Error sending Emails."))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Created pdf files and emailed them.")));
    for (const char *line : {"3, Smit J, jan.van.der.merwe@example.co.za: ", "7, Smit J, johan@test.local: "})
        EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << line;
    // 535 is the SMTP reply for failed authentication. It is expected at least once for each of
    // the two employees.
    EXPECT_GE(text.count(QStringLiteral("535")), 2) << text.toStdString();
    EXPECT_FALSE(text.contains(QString::fromLatin1(SmtpTestServer::kPassword)));

    // "jan.van.der.merwe@example" is exactly 25 characters. The file holds the employees whose
    // mail failed.
    EXPECT_EQ(bytesOf(mailList()), QByteArray("EmployeeNr, EmployeeName, EmployeeEMail\r\n"
                                              "3, Smit J, jan.van.der.merwe@example\r\n"
                                              "7, Smit J, johan@test.local\r\n"));
    EXPECT_TRUE(text.contains(QDir::toNativeSeparators(mailList())));
}

TEST_F(PayslipMailTest, OneFailedMailKeepsTheSuccessMessageBackAndListsOnlyThatEmployee)
{
    SmtpTestServer server;
    useServer(server);
    setEmail(3, QStringLiteral(","));  // no address in it: refused before connecting
    runDialog(PayslipRunMode::EMail);

    const auto received = server.messages();
    // One payslip for employee 7 and one list. The mailed list names those who were reached, while
    // the file left on disk names those who were not.
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].rcptTos, QStringList({"johan@test.local"}));
    EXPECT_EQ(received[1].attachments.at(0).bytes,
              QByteArray("EmployeeNr, EmployeeName, EmployeeEMail\r\n7, Smit J, johan@test.local\r\n"));

    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown().front().startsWith(QStringLiteral("Error sending Emails.")));
    // The line reads number, name, address, then a colon and the reason. The address is the comma
    // itself, hence the two commas.
    EXPECT_TRUE(shown().front().contains(QStringLiteral("\n3, Smit J, ,: ")));
    EXPECT_FALSE(shown().front().contains(QStringLiteral("\n7, ")));
    EXPECT_EQ(rtl::ReadTextFile(mailList()), QStringList({"EmployeeNr, EmployeeName, EmployeeEMail", "3, Smit J, ,"}));
}

TEST_F(PayslipMailTest, AMailMethodThatIsNotBuiltOrNotSetUpIsRefusedBeforeAnythingIsWritten)
{
    SmtpTestServer server;
    useServer(server);
    const struct {
        int method;  // -1: "Method.ini" removed
        const char *message;
    } cases[] = {{-1, "Please setup Email in the Company Information Form on the Main Menu."},
                 {2, "The mail method 2 in \"Method.ini\" is not one that Kovaldi sends with."},
                 {7, "The mail method 7 in \"Method.ini\" is not one that Kovaldi sends with."}};
    // The first case deletes "Method.ini" and the next one creates it again through setMethod(),
    // so the cases do not depend on a file being there.
    for (const auto &c : cases) {
        if (c.method == -1)
            QFile::remove(QDir(programFolder()).filePath(QStringLiteral("Method.ini")));
        else
            setMethod(c.method);
        const int before = int(shown().size());
        // mrNone leaves the dialog open, so the settings can be corrected and the button pressed
        // again.
        EXPECT_EQ(runDialog(PayslipRunMode::EMail), ui::mrNone) << c.method;
        ASSERT_EQ(shown().size(), before + 1);
        EXPECT_TRUE(shown().back().startsWith(QString::fromUtf8(c.message))) << shown().back().toStdString();
    }
    // A custom server whose port is no number would fail every mail alike.
    useServer(server);
    // useServer() has to come first: the loop left the method at 7, and it would also overwrite
    // this port with the valid one.
    ini::IniFile(QDir(programFolder()).filePath(QStringLiteral("CoustomEmail.ini")))
        .WriteString(QStringLiteral("Email"), QStringLiteral("Port"), QStringLiteral("smtp"));
    EXPECT_EQ(runDialog(PayslipRunMode::EMail), ui::mrNone);
    EXPECT_TRUE(shown().back().startsWith(QStringLiteral("The Custom Email settings in the Company Information Form "
                                                         "are not complete: \"smtp\" is not a valid port number.")))
        << shown().back().toStdString();
    // Four refused runs have passed by now, and not even the folder was created.
    EXPECT_FALSE(QFileInfo::exists(pdfFolder()));
    EXPECT_TRUE(server.messages().empty());
    EXPECT_TRUE(opened.isEmpty());
}

}  // namespace
}  // namespace kv::payslips::test
