/*
 * Reads and writes the mail settings kept as INI files in the program folder and sends mail with
 * them over SMTP. The stored method number decides the path: SendMailByMethod reads it, loads the
 * account that belongs to it, builds a net::SmtpServer and hands that with the message to
 * net::sendMail. Settings are read again for each send, so a saved change counts from the next
 * one. Failures travel up as KovaldiError, and EmailBackupToSupport turns them into messages for
 * the user.
 */
#include "payslips/MailSender.h"

#include "platform/ini/IniFile.h"
#include "platform/rtl/Errors.h"
#include "platform/secrets/SecretStore.h"
#include "platform/ui/Dialogs.h"

#include <QDir>

namespace kv::payslips {

namespace {

// These are the names on disk, so a changed spelling, even of "CoustomEmail.ini", makes settings
// saved earlier read as missing.
const QString kEmail = QStringLiteral("Email");
const QString kPassword = QStringLiteral("Password");
const QString kMethodFile = QStringLiteral("Method.ini");
const QString kGmailFile = QStringLiteral("Gmail.ini");
const QString kCustomFile = QStringLiteral("CoustomEmail.ini");
const QString kAddressFile = QStringLiteral("Emails.ini");
const QString kMail = QStringLiteral("Mail");
const QString kMethod = QStringLiteral("Method");
const QString kUsername = QStringLiteral("Username");

ini::IniFile settingsFile(const QString &programFolder, const QString &fileName)
{
    return ini::IniFile(mailSettingsFile(programFolder, fileName));
}

ini::IniFile programSettings(const QString &programFolder)
{
    return ini::IniFile(QDir(programFolder).filePath(QStringLiteral("Kovaldi.ini")));
}

QString gmailUsername(const QString &programFolder)
{
    return settingsFile(programFolder, kGmailFile).ReadString(kEmail, kUsername, {});
}

QString customUsername(const QString &programFolder, const QString &defaultValue)
{
    return settingsFile(programFolder, kCustomFile).ReadString(kEmail, kUsername, defaultValue);
}

// Placeholder texts for missing keys. As "PortNumber" is no number, a custom server whose port was
// never saved fails in net::parsePort, before net::sendMail is called.
CustomMailSettings senderDefaults()
{
    CustomMailSettings s;
    s.Server = QStringLiteral("Server");
    s.Port = QStringLiteral("PortNumber");
    s.Username = kEmail;
    s.Password = kPassword;
    return s;
}

void showFailure(const QString &text, const QString &reason)
{
    ui::ShowMessage(reason.isEmpty() ? text : text + QStringLiteral("\n\n") + reason);
}

// Sends and says why it did not: empty when the mail went out.
QString trySend(const QString &programFolder, const OutgoingMail &mail)
{
    // Only KovaldiError becomes a reason; an exception of another type passes on to the caller.
    // The SendResult is dropped, because a return without an exception counts as sent.
    try {
        SendMailByMethod(programFolder, mail);
        return {};
    } catch (const KovaldiError &e) {
        return e.message();
    }
}

}  // namespace

QString mailSettingsFile(const QString &programFolder, const QString &fileName)
{
    return QDir(programFolder).filePath(fileName);
}

int ReadMailMethod(const QString &programFolder)
{
    return settingsFile(programFolder, kMethodFile).ReadInteger(kEmail, kMethod, NoMailMethod);
}

void WriteMailMethod(const QString &programFolder, int method)
{
    settingsFile(programFolder, kMethodFile).WriteInteger(kEmail, kMethod, method);
}

// A method added here also needs its own case in SendMailByMethod and in SendingAccount.
bool IsBuiltMailMethod(int method)
{
    return method == GmailMethod || method == CustomMailMethod;
}

// The folder is made absolute, so a relative and an absolute spelling of it give one name, such as
// "C:/Pay/Gmail.ini [Email] Password". The path is part of the name, so a password stored before
// the program folder was moved is not found afterwards.
QString mailPasswordSecret(const QString &programFolder, const QString &fileName)
{
    return QStringLiteral("%1 [Email] Password").arg(QDir(QDir(programFolder).absolutePath()).filePath(fileName));
}

QString readMailPassword(const QString &programFolder, const QString &fileName, const QString &defaultValue)
{
    // Tells a stored empty password from none at all: the empty one is returned as it is and the
    // file is not consulted.
    bool found = false;
    const QString secret = secrets::readSecret(mailPasswordSecret(programFolder, fileName), &found);
    if (found)
        return secret;
    return settingsFile(programFolder, fileName).ReadString(kEmail, kPassword, defaultValue);
}

void writeMailPassword(const QString &programFolder, const QString &fileName, const QString &password)
{
    // Stored before the clear value is deleted: if storing raises, the old password can still be
    // read from the file.
    secrets::storeSecret(mailPasswordSecret(programFolder, fileName), password);
    ini::IniFile file = settingsFile(programFolder, fileName);
    if (file.ValueExists(kEmail, kPassword))
        file.DeleteKey(kEmail, kPassword);
}

net::TlsVersion tlsVersionOfIndex(int index)
{
    switch (index) {
    case 0:
        return net::TlsVersion::Tls1_0;
    case 1:
        return net::TlsVersion::Tls1_1;
    // Covers index 2 and also -1, the value of a setting that was never saved.
    default:
        return net::TlsVersion::Tls1_2;
    }
}

CustomMailSettings ReadCustomMailSettings(const QString &programFolder)
{
    return ReadCustomMailSettings(programFolder, senderDefaults());
}

CustomMailSettings ReadCustomMailSettings(const QString &programFolder, const CustomMailSettings &defaults)
{
    const ini::IniFile file = settingsFile(programFolder, kCustomFile);
    CustomMailSettings s;
    s.Server = file.ReadString(kEmail, QStringLiteral("Server"), defaults.Server);
    s.Port = file.ReadString(kEmail, QStringLiteral("Port"), defaults.Port);
    s.Method = file.ReadInteger(kEmail, kMethod, defaults.Method);
    s.Connection = file.ReadInteger(kEmail, QStringLiteral("Connection"), defaults.Connection);
    // Read through the helper that SendingAccount uses too, so the sender and the address for the
    // backup copy come from the same key.
    s.Username = customUsername(programFolder, defaults.Username);
    s.Password = readMailPassword(programFolder, kCustomFile, defaults.Password);
    s.CAFile = file.ReadString(kEmail, QStringLiteral("CAFile"), defaults.CAFile);
    return s;
}

void WriteCustomMailSettings(const QString &programFolder, const CustomMailSettings &settings)
{
    ini::IniFile file = settingsFile(programFolder, kCustomFile);
    file.WriteString(kEmail, QStringLiteral("Server"), settings.Server);
    file.WriteString(kEmail, QStringLiteral("Port"), settings.Port);
    file.WriteInteger(kEmail, kMethod, settings.Method);
    file.WriteInteger(kEmail, QStringLiteral("Connection"), settings.Connection);
    file.WriteString(kEmail, QStringLiteral("CAFile"), settings.CAFile);
    file.WriteString(kEmail, kUsername, settings.Username);
    // Comes last, so the other fields are already written if the secret store raises.
    writeMailPassword(programFolder, kCustomFile, settings.Password);
}

// A missing user name reads as empty here, not as a placeholder text like the custom server's.
GmailSettings ReadGmailSettings(const QString &programFolder)
{
    return {gmailUsername(programFolder), readMailPassword(programFolder, kGmailFile, {})};
}

void WriteGmailSettings(const QString &programFolder, const GmailSettings &settings)
{
    settingsFile(programFolder, kGmailFile).WriteString(kEmail, kUsername, settings.Username);
    writeMailPassword(programFolder, kGmailFile, settings.Password);
}

MailAddresses ReadMailAddresses(const QString &programFolder)
{
    // Each key falls back on its own, so a file that holds only one address still gets the other
    // from the installation.
    const MailAddresses defaults = InstallationMailAddresses(programFolder);
    const ini::IniFile file = settingsFile(programFolder, kAddressFile);
    return {file.ReadString(kEmail, QStringLiteral("UIF"), defaults.UIF),
            file.ReadString(kEmail, QStringLiteral("Kovaldi"), defaults.Kovaldi)};
}

MailAddresses InstallationMailAddresses(const QString &programFolder)
{
    const ini::IniFile installation = programSettings(programFolder);
    return {installation.ReadString(kMail, QStringLiteral("UIFAddress"), {}),
            installation.ReadString(kMail, QStringLiteral("SupportAddress"), {})};
}

// Both addresses are written, including one that was only read from the installation's defaults;
// once saved, it no longer follows a later change there.
void WriteMailAddresses(const QString &programFolder, const MailAddresses &addresses)
{
    ini::IniFile file = settingsFile(programFolder, kAddressFile);
    file.WriteString(kEmail, QStringLiteral("UIF"), addresses.UIF);
    file.WriteString(kEmail, QStringLiteral("Kovaldi"), addresses.Kovaldi);
}

net::SmtpServer providerServer(const QString &programFolder)
{
    const ini::IniFile settings = programSettings(programFolder);
    // The account is left unset here and filled in by SendMailGmail; minimumTls keeps the default
    // of net::SmtpServer.
    net::SmtpServer server;
    server.host = settings.ReadString(kMail, QStringLiteral("ProviderHost"), QStringLiteral("smtp.gmail.com"));
    server.port = net::parsePort(settings.ReadString(kMail, QStringLiteral("ProviderPort"), QStringLiteral("587")));
    server.mode = net::TlsMode::StartTls;
    server.caFile = settings.ReadString(kMail, QStringLiteral("ProviderCAFile"), {});
    return server;
}

net::SmtpServer customServer(const CustomMailSettings &settings)
{
    net::SmtpServer server;
    server.host = settings.Server.trimmed();
    server.port = net::parsePort(settings.Port);
    // An explicit choice wins over the port. With -1, port 465 gives implicit TLS and 587 gives
    // STARTTLS; with 0 even port 465 uses STARTTLS, and with 1 every port starts with TLS.
    const bool implicit = settings.Connection == 1 || (settings.Connection == -1 && server.port == 465);
    server.mode = implicit ? net::TlsMode::Implicit : net::TlsMode::StartTls;
    server.minimumTls = tlsVersionOfIndex(settings.Method);
    server.user = settings.Username;
    server.password = settings.Password;
    server.caFile = settings.CAFile;
    return server;
}

net::SendResult SendMailCustom(const CustomMailSettings &settings, const OutgoingMail &mail)
{
    return net::sendMail(customServer(settings),
                         {settings.Username, mail.Recipient, mail.Subject, mail.Body, mail.Attachments});
}

net::SendResult SendMailGmail(const QString &programFolder, const QString &account, const QString &password,
                              const OutgoingMail &mail)
{
    net::SmtpServer server = providerServer(programFolder);
    server.user = account;
    server.password = password;
    return net::sendMail(server, {account, mail.Recipient, mail.Subject, mail.Body, mail.Attachments});
}

net::SendResult SendMailByMethod(const QString &programFolder, const OutgoingMail &mail)
{
    // The number comes from the file unchecked, so a value such as 2 ends in the default branch,
    // which names it in the message.
    switch (const int method = ReadMailMethod(programFolder)) {
    case GmailMethod: {
        const GmailSettings account = ReadGmailSettings(programFolder);
        return SendMailGmail(programFolder, account.Username, account.Password, mail);
    }
    case CustomMailMethod:
        return SendMailCustom(ReadCustomMailSettings(programFolder), mail);
    case NoMailMethod:
        throw KovaldiError(QStringLiteral("Please select an email Method in Company Information,"));
    default:
        throw KovaldiError(QStringLiteral("The mail method %1 in \"Method.ini\" is not one that Kovaldi sends with.")
                               .arg(method));
    }
}

QString SendingAccount(const QString &programFolder)
{
    switch (ReadMailMethod(programFolder)) {
    case GmailMethod:
        return gmailUsername(programFolder);
    case CustomMailMethod:
        // Takes the same fallback as the send itself, so without a stored user name both use
        // "Email".
        return customUsername(programFolder, senderDefaults().Username);
    default:
        return {};
    }
}

BackupMailResult EmailBackupToSupport(const QString &programFolder, const QString &senderName,
                                      const QString &problem, const QString &archivePath)
{
    // An empty path has to become an empty list: a list with one empty string would pass the check
    // for archives and reach the send.
    return EmailBackupToSupport(programFolder, senderName, problem,
                                archivePath.isEmpty() ? QStringList() : QStringList{archivePath});
}

BackupMailResult EmailBackupToSupport(const QString &programFolder, const QString &senderName,
                                      const QString &problem, const QStringList &archivePaths)
{
    BackupMailResult result;
    // Read first, so that an unset method ends with one message instead of a failure for each of
    // the two mails.
    const int method = ReadMailMethod(programFolder);
    if (method == NoMailMethod) {
        ui::ShowMessage(QStringLiteral("Please select an email Method in Company Information,"));
        return result;
    }
    OutgoingMail mail{ReadMailAddresses(programFolder).Kovaldi, QStringLiteral("Backup Support"),
                      senderName + QStringLiteral(" : ") + problem, archivePaths};
    // The first check that fails gives the reason, so trySend runs only with an archive and a
    // recipient that is not blank. From here on an empty reason means success.
    QString reason;
    if (archivePaths.isEmpty())
        reason = QStringLiteral("No backup archive was written.");
    else if (mail.Recipient.trimmed().isEmpty())
        reason = QStringLiteral("No support address is set up in Company Information.");
    else
        reason = trySend(programFolder, mail);
    result.sent = reason.isEmpty();
    if (result.sent)
        ui::ShowMessage(QStringLiteral("The backup was sent to %1.").arg(mail.Recipient));
    else
        showFailure(QStringLiteral("Didnt send."), reason);
    // The copy does not depend on the first mail: it is tried even when the support address is
    // missing or that send failed. It is left out without an archive and for a method such as 5,
    // which has no sending account.
    if (!IsBuiltMailMethod(method) || archivePaths.isEmpty())
        return result;

    // Only the recipient changes, so the copy goes from the account to itself with the same
    // subject, text and archives.
    mail.Recipient = SendingAccount(programFolder);
    const QString copyReason = trySend(programFolder, mail);
    result.copySent = copyReason.isEmpty();
    if (result.copySent)
        ui::ShowMessage(QStringLiteral("Sent CC"));
    else
        showFailure(QStringLiteral("Didnt send CC."), copyReason);
    return result;
}

}  // namespace kv::payslips
