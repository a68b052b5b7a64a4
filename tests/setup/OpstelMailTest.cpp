/*
 * Drives the mail settings pages without showing them: a test fills the boxes, saves, and then
 * looks at the ini files, at the secret store and at what a second set of pages or the mail sender
 * reads back. Passwords are checked in two directions, present when read through the program and
 * absent from the files of the program folder. The test mail buttons run against a local
 * SmtpTestServer with values that are on the pages but not saved. The last test follows an
 * employer signature from the chosen picture into the payroll folder and out of the settings
 * again.
 */
#include "setup/OpstelMail.h"

#include "MailFixture.h"

#include "data/ExchangeServer.h"

#include <QImage>

namespace kv::setup::test {
namespace {

using kv::test::SmtpTestServer;

// Offers two ways to fill the pages: fill() with made-up values for saving and reloading, and
// pointCustomPageAt() with values that reach a running test server.
class MailSettingsForm : public MailFixture {
protected:
    // Fills every box of the form with values of its own.
    static void fill(TOpstelMailPages &p)
    {
        // The values differ from one another and from the defaults, so a box saved under the wrong
        // key or not saved at all shows up in the checks. The TLS choice, for instance, is 1 where
        // a new installation shows 2.
        p.EditUpload->setText(QStringLiteral("CUST042"));
        p.ComboBoxMethod->setCurrentIndex(1);
        p.EditUIF->setText(QStringLiteral("uif@test.local"));
        p.EditKovaldi->setText(QStringLiteral("help@test.local"));
        p.EditGmailEmail->setText(QStringLiteral("firm@test.local"));
        p.EditGmailPassword->setText(QStringLiteral("gm-Secret-1"));
        p.EditServer->setText(QStringLiteral("mail.test.local"));
        p.EditPort->setText(QStringLiteral("465"));
        p.ComboBoxTls->setCurrentIndex(1);
        p.ComboBoxConnection->setCurrentIndex(1);
        p.EditCAFile->setText(QStringLiteral("/etc/firm-ca.pem"));
        p.EditCustomEmail->setText(QStringLiteral("payroll@firm.test"));
        p.EditCustomPassword->setText(QStringLiteral("cu-Secret-2"));
    }

    void pointCustomPageAt(TOpstelMailPages &p, const SmtpTestServer &server, const char *user)
    {
        // Sets the custom account's boxes alone. The sending method and the TLS choice stay as
        // LoadSettings() left them.
        p.EditServer->setText(server.host());
        p.EditPort->setText(QString::number(server.port()));
        p.ComboBoxConnection->setCurrentIndex(0);
        p.EditCAFile->setText(server.caFile());
        p.EditCustomEmail->setText(QString::fromLatin1(user));
        p.EditCustomPassword->setText(QString::fromLatin1(SmtpTestServer::kPassword));
    }
};

TEST_F(MailSettingsForm, ANewInstallationShowsTheDefaultsAndSavingWritesTheFiles)
{
    // Addresses supplied with the installation. The pages must offer them while Emails.ini does
    // not exist yet.
    write("Kovaldi.ini", "SupportAddress", QStringLiteral("support@maker.test"), "Mail");
    write("Kovaldi.ini", "UIFAddress", QStringLiteral("declarations@uif.test"), "Mail");
    {
        TOpstelMailPages p;
        p.LoadSettings();
        // No method is selected at first, and saving stores that as -1 below.
        EXPECT_EQ(p.ComboBoxMethod->currentIndex(), -1);
        EXPECT_EQ(p.EditGmailEmail->text(), QString());
        EXPECT_EQ(p.EditServer->text(), QString());
        EXPECT_EQ(p.ComboBoxTls->currentIndex(), 2);  // TLS 1.2 unless chosen otherwise
        // The pages are not shown on screen, so isVisible() would be false in either case.
        // isVisibleTo() tells whether the label would appear together with its parent.
        EXPECT_FALSE(p.LabelTlsNote->isVisibleTo(p.LabelTlsNote->parentWidget()));
        EXPECT_EQ(p.EditKovaldi->text(), QStringLiteral("support@maker.test"));
        EXPECT_EQ(p.EditUIF->text(), QStringLiteral("declarations@uif.test"));
        p.SaveSettings();
    }
    for (const char *file : {"Upload.ini", "Method.ini", "Emails.ini", "Gmail.ini", "CoustomEmail.ini"})
        EXPECT_TRUE(QFile::exists(programFile(QString::fromLatin1(file)))) << file;
    EXPECT_EQ(read("Method.ini", "Method"), QStringLiteral("-1"));
    EXPECT_EQ(read("CoustomEmail.ini", "Method"), QStringLiteral("2"));
    // Saving unchanged pages turns the supplied address into a stored one.
    EXPECT_EQ(read("Emails.ini", "Kovaldi"), QStringLiteral("support@maker.test"));
}

TEST_F(MailSettingsForm, SettingsAreSavedAndReloadedWithThePasswordsKeptSecret)
{
    {
        // These pages are destroyed before the files are read, so the checks below rest on the
        // files alone.
        TOpstelMailPages pages;
        pages.LoadSettings();
        fill(pages);
        pages.SaveSettings();
    }
    EXPECT_EQ(read("Upload.ini", "Folder", "Upload"), QStringLiteral("CUST042"));
    EXPECT_EQ(read("Method.ini", "Method"), QStringLiteral("1"));
    EXPECT_EQ(read("Emails.ini", "UIF"), QStringLiteral("uif@test.local"));
    EXPECT_EQ(read("Gmail.ini", "Username"), QStringLiteral("firm@test.local"));
    EXPECT_EQ(read("CoustomEmail.ini", "Server"), QStringLiteral("mail.test.local"));
    EXPECT_EQ(read("CoustomEmail.ini", "Port"), QStringLiteral("465"));
    EXPECT_EQ(read("CoustomEmail.ini", "Method"), QStringLiteral("1"));
    EXPECT_EQ(read("CoustomEmail.ini", "Connection"), QStringLiteral("1"));
    EXPECT_EQ(read("CoustomEmail.ini", "Username"), QStringLiteral("payroll@firm.test"));
    // The password key must be missing altogether, not merely empty.
    for (const char *file : {"Gmail.ini", "CoustomEmail.ini"})
        EXPECT_EQ(read(file, "Password"), QStringLiteral("<none>")) << file;
    // Searches the bytes of the files in the program folder, so a password stored under another
    // key or in another file would be found too.
    for (const char *password : {"gm-Secret-1", "cu-Secret-2"})
        EXPECT_EQ(filesHolding(QString::fromLatin1(password)), QStringList()) << password;

    // New pages have to fetch everything from the files and the secret store, the passwords
    // included.
    TOpstelMailPages p;
    p.LoadSettings();
    EXPECT_EQ(p.EditUpload->text(), QStringLiteral("CUST042"));
    EXPECT_EQ(p.ComboBoxMethod->currentIndex(), 1);
    EXPECT_EQ(p.EditKovaldi->text(), QStringLiteral("help@test.local"));
    EXPECT_EQ(p.EditGmailPassword->text(), QStringLiteral("gm-Secret-1"));
    EXPECT_EQ(p.EditPort->text(), QStringLiteral("465"));
    EXPECT_EQ(p.ComboBoxTls->currentIndex(), 1);
    EXPECT_TRUE(p.LabelTlsNote->isVisibleTo(p.LabelTlsNote->parentWidget()));  // raised to 1.2: the form says so
    EXPECT_EQ(p.ComboBoxConnection->currentIndex(), 1);
    EXPECT_EQ(p.EditCAFile->text(), QStringLiteral("/etc/firm-ca.pem"));
    EXPECT_EQ(p.EditCustomEmail->text(), QStringLiteral("payroll@firm.test"));
    EXPECT_EQ(p.EditCustomPassword->text(), QStringLiteral("cu-Secret-2"));
}

TEST_F(MailSettingsForm, TheSenderReadsWhatThePagesSaveAndKeepsItsOwnDefaultsForTheRest)
{
    // Nothing saved yet: the pages show empty boxes, the sender its defaults.
    const payslips::CustomMailSettings unsaved = payslips::ReadCustomMailSettings(programFolder());
    // The sender answers with these words where a setting is missing, while the pages show an
    // empty box for the same setting.
    EXPECT_EQ(unsaved.Server, QStringLiteral("Server"));
    EXPECT_EQ(unsaved.Port, QStringLiteral("PortNumber"));
    // The missing TLS choice reads as -1 here, whereas the pages preselect entry 2.
    EXPECT_EQ(unsaved.Method, -1);
    EXPECT_EQ(unsaved.Username, QStringLiteral("Email"));
    EXPECT_EQ(unsaved.Password, QStringLiteral("Password"));
    {
        TOpstelMailPages pages;
        pages.LoadSettings();
        fill(pages);
        pages.SaveSettings();
    }
    const QString folder = programFolder();
    EXPECT_EQ(payslips::ReadMailMethod(folder), payslips::CustomMailMethod);
    // The custom method is the one chosen, so its user name is the sending account and not the
    // Gmail one.
    EXPECT_EQ(payslips::SendingAccount(folder), QStringLiteral("payroll@firm.test"));
    const payslips::MailAddresses addresses = payslips::ReadMailAddresses(folder);
    EXPECT_EQ(addresses.UIF, QStringLiteral("uif@test.local"));
    EXPECT_EQ(addresses.Kovaldi, QStringLiteral("help@test.local"));
    // The Gmail settings are stored and readable although the other method is in use.
    const payslips::GmailSettings gmail = payslips::ReadGmailSettings(folder);
    EXPECT_EQ(gmail.Username, QStringLiteral("firm@test.local"));
    EXPECT_EQ(gmail.Password, QStringLiteral("gm-Secret-1"));
    const payslips::CustomMailSettings custom = payslips::ReadCustomMailSettings(folder);
    EXPECT_EQ(custom.Server, QStringLiteral("mail.test.local"));
    EXPECT_EQ(custom.Port, QStringLiteral("465"));
    EXPECT_EQ(custom.Method, 1);
    EXPECT_EQ(custom.Connection, 1);
    EXPECT_EQ(custom.CAFile, QStringLiteral("/etc/firm-ca.pem"));
    EXPECT_EQ(custom.Username, QStringLiteral("payroll@firm.test"));
    EXPECT_EQ(custom.Password, QStringLiteral("cu-Secret-2"));
}

// The exchange server of "Upload Setup": kept in Kovaldi.ini [Exchange] with
// its password in the secret store only; choosing plain FTP shows that the
// password travels open; a port that is no port keeps the one stored.
TEST_F(MailSettingsForm, TheExchangeServerIsKeptWithItsPasswordInTheSecretStore)
{
    {
        TOpstelMailPages p;
        p.LoadSettings();
        // Port 21 and no plain FTP are what the pages show with nothing stored.
        EXPECT_EQ(p.EditExchangePort->text(), QStringLiteral("21"));
        EXPECT_FALSE(p.CheckBoxPlainFtp->isChecked());
        EXPECT_TRUE(p.LabelPlainFtp->isHidden());
        // The spaces around the host are deliberate: the stored name is checked without them.
        p.EditExchangeHost->setText(QStringLiteral(" ftp.maker.test "));
        p.EditExchangePort->setText(QStringLiteral("2121"));
        p.EditExchangeUser->setText(QStringLiteral("firm42"));
        p.EditExchangePassword->setText(QStringLiteral("ex-Secret-3"));
        p.EditExchangeSite->setText(QStringLiteral("maker.test"));
        p.CheckBoxPlainFtp->setChecked(true);
        // The warning has to appear as soon as the box is ticked, before anything is saved.
        EXPECT_FALSE(p.LabelPlainFtp->isHidden());
        EXPECT_TRUE(p.LabelPlainFtp->text().contains(QStringLiteral("password")));
        p.SaveSettings();
    }
    EXPECT_EQ(read("Kovaldi.ini", "Host", "Exchange"), QStringLiteral("ftp.maker.test"));
    EXPECT_EQ(read("Kovaldi.ini", "Port", "Exchange"), QStringLiteral("2121"));
    EXPECT_EQ(read("Kovaldi.ini", "SiteFolder", "Exchange"), QStringLiteral("maker.test"));
    EXPECT_EQ(read("Kovaldi.ini", "PlainFtp", "Exchange"), QStringLiteral("1"));
    EXPECT_EQ(filesHolding(QStringLiteral("ex-Secret-3")), QStringList());
    // The secret's name is derived from the program folder, and the store must return the password
    // under it.
    EXPECT_EQ(secrets::readSecret(data::exchangePasswordSecret(programFolder())), QStringLiteral("ex-Secret-3"));
    {
        TOpstelMailPages p;
        p.LoadSettings();
        EXPECT_EQ(p.EditExchangeUser->text(), QStringLiteral("firm42"));
        EXPECT_EQ(p.EditExchangePassword->text(), QStringLiteral("ex-Secret-3"));
        EXPECT_TRUE(p.CheckBoxPlainFtp->isChecked());
        EXPECT_FALSE(p.LabelPlainFtp->isHidden());
        // A port that is not a number, entered together with a valid change, to see that the one
        // is refused and the other kept.
        p.EditExchangePort->setText(QStringLiteral("ftp"));
        p.CheckBoxPlainFtp->setChecked(false);
        p.SaveSettings();
    }
    // The earlier port is still there, while PlainFtp has gone from 1 to 0 in the same save.
    EXPECT_EQ(read("Kovaldi.ini", "Port", "Exchange"), QStringLiteral("2121"));
    EXPECT_EQ(read("Kovaldi.ini", "PlainFtp", "Exchange"), QStringLiteral("0"));
}

TEST_F(MailSettingsForm, TheTestMailsGoOutWithTheValuesOnTheScreenAndStoreNothing)
{
    SmtpTestServer server;
    TOpstelMailPages pages;
    pages.LoadSettings();
    // Three test mails follow: a custom account that works, one whose login is refused, and the
    // provider's account.
    pointCustomPageAt(pages, server, SmtpTestServer::kUser);
    pages.Button2Click();
    pointCustomPageAt(pages, server, SmtpTestServer::kRefusedUser);
    pages.Button2Click();

    // Written after LoadSettings(), so the provider's server has to be read when its test button
    // is pressed.
    write("Kovaldi.ini", "ProviderHost", server.host(), "Mail");
    write("Kovaldi.ini", "ProviderPort", QString::number(server.port()), "Mail");
    write("Kovaldi.ini", "ProviderCAFile", server.caFile(), "Mail");
    pages.EditGmailEmail->setText(QString::fromLatin1(SmtpTestServer::kUser));
    pages.EditGmailPassword->setText(QString::fromLatin1(SmtpTestServer::kPassword));
    pages.Button1Click();

    const QStringList texts = m_dialogs.texts();
    // The texts follow the order of the clicks, so the refused login is the middle one.
    ASSERT_EQ(texts.size(), 3);
    EXPECT_EQ(texts[0], QStringLiteral("Sent Test Email."));
    EXPECT_TRUE(texts[1].startsWith(QStringLiteral("Didnt send.\n\n")) && texts[1].contains(QStringLiteral("535")))
        << texts[1].toStdString();
    EXPECT_EQ(texts[2], QStringLiteral("Sent Test Email."));

    const auto received = server.messages();
    // The refused attempt delivers nothing, which leaves two mails for three clicks.
    ASSERT_EQ(received.size(), 2u);
    for (const auto &m : received) {
        // A test mail goes to the account it is sent from.
        EXPECT_EQ(m.rcptTos, QStringList{QString::fromLatin1(SmtpTestServer::kUser)});
        EXPECT_EQ(m.subject, QStringLiteral("Test Email from Kovaldi"));
        EXPECT_EQ(m.body.trimmed(), QStringLiteral("This is a Test Email sent from Kovaldi"));
        EXPECT_TRUE(m.attachments.empty());
    }
    // Kovaldi.ini is not in this list because the test wrote it itself.
    for (const char *file : {"Method.ini", "Gmail.ini", "CoustomEmail.ini"})
        EXPECT_FALSE(QFile::exists(programFile(QString::fromLatin1(file)))) << file;
    // Even the secret store's folder must not appear, so the passwords typed on the pages were
    // used without being stored.
    EXPECT_FALSE(QDir(secrets::secretFolder()).exists());
}

TEST_F(MailSettingsForm, TheSignatureIsCopiedIntoThePayrollAndCleared)
{
    // The signature belongs to the payroll, so its settings lie in the payroll's folder and not in
    // the program folder.
    const QString settings = QDir(payrollFolder()).filePath(QStringLiteral("SignatureSettings.ini"));
    TOpstelMailPages pages;
    pages.ClearSignatureClick();
    EXPECT_FALSE(QFile::exists(settings));  // nothing to clear creates nothing

    const QString picture = programFile(QStringLiteral("Sign.PNG"));
    // A real picture is needed, because the pages load it as an image later on.
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(picture, "PNG"));
    // Ticked before the import, which then stores UseSignature as 1 along with the path.
    pages.CheckBoxUseSignature->setChecked(true);
    // The answer to the file dialog has to be queued before the click that opens it.
    m_dialogs.openFile(picture);
    pages.ImportSignatureClick();
    const QString copy = QDir(payrollFolder()).filePath(QStringLiteral("EmployerSignature.PNG"));
    EXPECT_TRUE(QFile::exists(copy));
    // The stored path is that of the copy, so the picture originally chosen is not needed
    // afterwards.
    EXPECT_EQ(ini::IniFile(settings).ReadString(QStringLiteral("Signature"), QStringLiteral("Path"), {}), copy);
    EXPECT_EQ(ini::IniFile(settings).ReadString(QStringLiteral("Signature"), QStringLiteral("UseSignature"), {}),
              QStringLiteral("1"));
    EXPECT_EQ(m_dialogs.last().filter, QStringLiteral("Image Files|*.bmp;*.jpg;*.jpeg;*.png;*.gif|All Files|*.*"));

    // Fresh pages load the signature from the settings, which shows that the picture can be read
    // back from the copy.
    TOpstelMailPages shown;
    shown.LoadSignature();
    EXPECT_TRUE(shown.CheckBoxUseSignature->isChecked());
    EXPECT_FALSE(shown.ImageSignature->pixmap().isNull());
    shown.ClearSignatureClick();
    // Clearing removes the path key itself, while UseSignature stays and is set to "0".
    EXPECT_FALSE(ini::IniFile(settings).ValueExists(QStringLiteral("Signature"), QStringLiteral("Path")));
    EXPECT_EQ(ini::IniFile(settings).ReadString(QStringLiteral("Signature"), QStringLiteral("UseSignature"), {}),
              QStringLiteral("0"));
    EXPECT_FALSE(shown.CheckBoxUseSignature->isChecked());
    EXPECT_TRUE(QFile::exists(copy));  // the copy stays in the folder
}

}  // namespace
}  // namespace kv::setup::test
