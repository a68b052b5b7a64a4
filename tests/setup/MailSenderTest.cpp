/*
 * Checks how mail passwords are stored, how the configured method picks a server, and what happens
 * when a backup is mailed to support. Settings are written as ini files into the fixture's program
 * folder and passwords go to its secret folder, after which the sender is called with the program
 * folder as its source of configuration. Messages go to a local SmtpTestServer, whose record of
 * sender, recipients and attachments is compared with what was asked for. The dialogs shown are
 * checked as well, since they are how the backup mail reports its outcome.
 */
#include "payslips/MailSender.h"

#include "MailFixture.h"

#include "platform/rtl/Errors.h"

#include <sys/stat.h>

namespace kv::setup::test {
namespace {

using kv::test::SmtpTestServer;

// The server's names are plain char constants, while the settings and the received messages use
// QString.
const QString kUser = QString::fromLatin1(SmtpTestServer::kUser);
const QString kPassword = QString::fromLatin1(SmtpTestServer::kPassword);

// Returns the permission bits alone, without the file type, or -1 when the path cannot be
// examined, which matches no real mode.
int modeOf(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

class MailSender : public MailFixture {};

TEST_F(MailSender, ASecretIsKeptInAPrivateFileAndReadBack)
{
    // Starts as true, so the check below proves that readSecret() sets it to false for an unknown
    // name.
    bool found = true;
    EXPECT_EQ(secrets::readSecret(QStringLiteral("none"), &found), QString());
    EXPECT_FALSE(found);

    secrets::storeSecret(QStringLiteral("a"), QStringLiteral("pässwörd 1"));
    secrets::storeSecret(QStringLiteral("b"), QStringLiteral("other"));
    // Storing under a name already in use replaces the value, so three calls leave two files. The
    // non-ASCII letters check that the text survives the round trip.
    secrets::storeSecret(QStringLiteral("a"), QStringLiteral("pässwörd 2"));
    EXPECT_EQ(secrets::readSecret(QStringLiteral("a"), &found), QStringLiteral("pässwörd 2"));
    EXPECT_TRUE(found);
    EXPECT_EQ(secrets::readSecret(QStringLiteral("b")), QStringLiteral("other"));

    const QDir folder(secrets::secretFolder());
    // The folder and the files must be open to their owner alone: 0700 for the folder, 0600 for
    // each file.
    EXPECT_EQ(modeOf(folder.path()), 0700);
    const QStringList files = folder.entryList(QDir::Files | QDir::Hidden);
    ASSERT_EQ(files.size(), 2) << files.join(' ').toStdString();
    for (const QString &file : files)
        EXPECT_EQ(modeOf(folder.filePath(file)), 0600) << file.toStdString();

    // Removing "a" must also delete its file, which leaves the one of "b".
    secrets::storeSecret(QStringLiteral("a"), QString());  // empty removes
    EXPECT_EQ(secrets::readSecret(QStringLiteral("a"), &found), QString());
    EXPECT_FALSE(found);
    EXPECT_EQ(folder.entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST_F(MailSender, APasswordLeftInClearTextIsReadAndMovedToTheSecretStore)
{
    // The starting point is a password standing in the ini file itself, which the reader still has
    // to accept.
    write("CoustomEmail.ini", "Password", QStringLiteral("legacy-Pw"));
    EXPECT_EQ(payslips::ReadCustomMailSettings(programFolder()).Password, QStringLiteral("legacy-Pw"));
    payslips::writeMailPassword(programFolder(), QStringLiteral("CoustomEmail.ini"), QStringLiteral("legacy-Pw"));
    EXPECT_EQ(read("CoustomEmail.ini", "Password"), QStringLiteral("<none>"));
    // The secret folder lies outside the program folder, so this search covers the ini files and
    // must find nothing once the password has moved.
    EXPECT_TRUE(filesHolding(QStringLiteral("legacy-Pw")).isEmpty());
    EXPECT_EQ(payslips::ReadCustomMailSettings(programFolder()).Password, QStringLiteral("legacy-Pw"));
}

TEST_F(MailSender, TheStoredMethodChoosesTheServerAndBadSettingsRaise)
{
    const payslips::OutgoingMail mail{QStringLiteral("clerk@test.local"), QStringLiteral("S"), QStringLiteral("B"), {}};
    // No method, an unknown method, and the readers' default port "PortNumber".
    EXPECT_THROW(payslips::SendMailByMethod(programFolder(), mail), KovaldiError);
    write("Method.ini", "Method", QStringLiteral("5"));
    EXPECT_THROW(payslips::SendMailByMethod(programFolder(), mail), KovaldiError);
    write("Method.ini", "Method", QStringLiteral("1"));
    // EXPECT_THROW cannot look at the message, so the exception is caught here. With no port
    // stored the default text "PortNumber" is taken, and the error has to quote it.
    try {
        payslips::SendMailByMethod(programFolder(), mail);
        ADD_FAILURE() << "sent without a port";
    } catch (const KovaldiError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("PortNumber"))) << e.message().toStdString();
    }

    SmtpTestServer server;
    // This overwrites the method and server settings of the failed attempts above with ones that
    // work.
    setUpCustomMail(server, kUser, kPassword);
    EXPECT_FALSE(payslips::SendMailByMethod(programFolder(), mail).tlsRaised);
    // The mail must still go out, with the raised version reported in the result instead of as an
    // error.
    write("CoustomEmail.ini", "Method", QStringLiteral("0"));  // TLS 1.0 asked for: 1.2 used
    EXPECT_TRUE(payslips::SendMailByMethod(programFolder(), mail).tlsRaised);

    // The provider's account, its server being a setting of the installation.
    write("Method.ini", "Method", QStringLiteral("0"));
    // The provider's address comes from Kovaldi.ini, which lets the test point method 0 at the
    // local server too.
    write("Kovaldi.ini", "ProviderHost", server.host(), "Mail");
    write("Kovaldi.ini", "ProviderPort", QString::number(server.port()), "Mail");
    write("Kovaldi.ini", "ProviderCAFile", server.caFile(), "Mail");
    write("Gmail.ini", "Username", kUser);
    payslips::writeMailPassword(programFolder(), QStringLiteral("Gmail.ini"), kPassword);
    payslips::SendMailByMethod(programFolder(), mail);

    const auto received = server.messages();
    // Two mails by the custom account and one by the provider's. The attempts that raised came
    // before the server was started.
    ASSERT_EQ(received.size(), 3u);
    for (const auto &m : received) {
        EXPECT_EQ(m.mailFrom, kUser);
        EXPECT_EQ(m.rcptTos, QStringList{QStringLiteral("clerk@test.local")});
    }
}

// Adds an archive to send; the rest of the setup is that of the mail tests.
class BackupMail : public MailSender {
protected:
    QString writeArchive()
    {
        const QString path = programFile(QStringLiteral("TOETS.ZIP"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The array's length is given explicitly. The file holds 5004 bytes, mostly outside ASCII,
        // so an attachment altered on the way would not compare equal.
        file.write(QByteArray("PK\x03\x04", 4) + QByteArray(5000, '\x9c'));
        return path;
    }
};

TEST_F(BackupMail, TheArchiveJustWrittenGoesToSupportAndACopyToTheAccount)
{
    SmtpTestServer server;
    setUpCustomMail(server, kUser, kPassword);
    write("Emails.ini", "Kovaldi", QStringLiteral("support@test.local"));
    const QString archive = writeArchive();

    // One call makes two deliveries, to support and then to the sending account, and reports on
    // each separately.
    const auto result = payslips::EmailBackupToSupport(programFolder(), QStringLiteral("Anna"),
                                                       QStringLiteral("The totals differ"), archive);
    EXPECT_TRUE(result.sent);
    EXPECT_TRUE(result.copySent);
    EXPECT_EQ(m_dialogs.texts(),
              QStringList({QStringLiteral("The backup was sent to support@test.local."), QStringLiteral("Sent CC")}));

    QFile file(archive);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Read back from disk, so the attachments are compared with the archive as it was written.
    const QByteArray bytes = file.readAll();
    const auto received = server.messages();
    ASSERT_EQ(received.size(), 2u);
    // The order matters: support's mail arrives first and the copy second.
    EXPECT_EQ(received[0].rcptTos, QStringList{QStringLiteral("support@test.local")});
    EXPECT_EQ(received[1].rcptTos, QStringList{kUser});
    for (const auto &m : received) {
        EXPECT_EQ(m.subject, QStringLiteral("Backup Support"));
        // The body joins the name and the message with " : ". It is trimmed because line ends may
        // be added in transit.
        EXPECT_EQ(m.body.trimmed(), QStringLiteral("Anna : The totals differ"));
        ASSERT_EQ(m.attachments.size(), 1u);
        EXPECT_EQ(m.attachments[0].fileName, QStringLiteral("TOETS.ZIP"));
        EXPECT_EQ(m.attachments[0].bytes, bytes);
    }
}

TEST_F(BackupMail, EachOutcomeIsShown)
{
    // No method: nothing is sent.
    auto result = payslips::EmailBackupToSupport(programFolder(), QStringLiteral("A"), QStringLiteral("B"), writeArchive());
    // With no method stored one dialog asks for it, and neither delivery is attempted.
    EXPECT_FALSE(result.sent || result.copySent);
    EXPECT_EQ(m_dialogs.texts(), QStringList{QStringLiteral("Please select an email Method in Company Information,")});

    // A refused login: both sends fail and say why.
    SmtpTestServer server;
    // The server is set up correctly except for the account, so the failure comes from the login.
    setUpCustomMail(server, QString::fromLatin1(SmtpTestServer::kRefusedUser), kPassword);
    write("Emails.ini", "Kovaldi", QStringLiteral("support@test.local"));
    // Drops the text of the previous case, so the count below covers this one alone.
    m_dialogs.clear();
    result = payslips::EmailBackupToSupport(programFolder(), QStringLiteral("A"), QStringLiteral("B"), writeArchive());
    EXPECT_FALSE(result.sent || result.copySent);
    const QStringList texts = m_dialogs.texts();
    ASSERT_EQ(texts.size(), 2);
    // 535 is the SMTP reply to a failed login. Its presence shows that the server's own reason
    // reaches the user.
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("Didnt send.\n\n")) && texts[0].contains(QStringLiteral("535")))
        << texts[0].toStdString();
    EXPECT_TRUE(texts[1].startsWith(QStringLiteral("Didnt send CC.\n\n"))) << texts[1].toStdString();

    // No archive written: nothing to send, and it says so.
    setUpCustomMail(server, kUser, kPassword);
    m_dialogs.clear();
    // The mail settings are valid again, so the empty path is the sole reason not to send.
    result = payslips::EmailBackupToSupport(programFolder(), QStringLiteral("A"), QStringLiteral("B"), QString());
    EXPECT_FALSE(result.sent);
    // One text in all: without an archive there is no second message about the copy.
    EXPECT_EQ(m_dialogs.texts(), QStringList{QStringLiteral("Didnt send.\n\nNo backup archive was written.")});
    // The server has run since the refused login, so this also shows that no mail got through
    // then.
    EXPECT_TRUE(server.messages().empty());
}

}  // namespace
}  // namespace kv::setup::test
