#pragma once
// The mail sender of the program: the two ways of sending that the company
// dialog sets up ("Method.ini" [Email] Method: 0 the public provider's
// account of "Gmail.ini", 1 the custom server of "CoustomEmail.ini"), the
// account settings and their passwords, and the backup mail to support.
//
// Every settings file lies in the program folder, section [Email]. The
// passwords are kept through the secret store (platform/secrets) under
// mailPasswordSecret(); a password that an older installation left in an
// INI file's `Password` key is still read, and is moved into the secret
// store at the next save (writeMailPassword).
//
// The senders raise kv::KovaldiError on any failure (a port that is not a
// number, a missing attachment, connection, TLS, login); callers catch it
// and report.
//
// Callers:
//   payslips::OutgoingMail mail{address, subject, body, {pdfPath}};
//   payslips::SendMailByMethod(data::ProgramFolder, mail);      // one payslip
//   payslips::EmailBackupToSupport(data::ProgramFolder, name, problem, zipPath);

#include "platform/net/Smtp.h"

#include <QString>
#include <QStringList>

namespace kv::payslips {

enum MailMethod { NoMailMethod = -1, GmailMethod = 0, CustomMailMethod = 1 };

// This unit is the one reader and writer of the mail settings files: the
// company dialog's mail pages load and save them through the functions
// below.

// "Method.ini" [Email] Method; -1 when the file or key is missing.
int ReadMailMethod(const QString &programFolder);
void WriteMailMethod(const QString &programFolder, int method);
// True for the methods this program sends with (0 and 1).
bool IsBuiltMailMethod(int method);

// The full path of one of the mail settings files ("Gmail.ini", ...).
QString mailSettingsFile(const QString &programFolder, const QString &fileName);

// The name under which the password of "Gmail.ini" or "CoustomEmail.ini"
// is kept: "<program folder>/<file> [Email] Password".
QString mailPasswordSecret(const QString &programFolder, const QString &fileName);
// The stored password: the secret store's, else a clear value an older
// installation left in the file, else `defaultValue`.
QString readMailPassword(const QString &programFolder, const QString &fileName, const QString &defaultValue);
// Keeps the password in the secret store and removes any clear value from the file.
void writeMailPassword(const QString &programFolder, const QString &fileName, const QString &password);

// The TLS list of "CoustomEmail.ini" Method: 0 TLS 1.0, 1 TLS 1.1, 2 TLS 1.2.
// It is a minimum; 1.0 and 1.1 are raised to 1.2 (net::effectiveMinimumTls),
// and any other value means TLS 1.2.
net::TlsVersion tlsVersionOfIndex(int index);

// "CoustomEmail.ini" [Email]: the custom server and its account.
struct CustomMailSettings {
    QString Server;
    QString Port;           // text; checked when sending
    int Method = -1;        // the TLS list's position
    int Connection = -1;    // 0 STARTTLS, 1 TLS from the first byte; -1: by the port (465 implicit)
    QString Username;       // also the sender address
    QString Password;
    QString CAFile;         // certificate authorities trusted for this server; empty: the system's
};
// With the sender's defaults for what is missing: "Server", "PortNumber",
// -1, -1, "Email", "Password".
CustomMailSettings ReadCustomMailSettings(const QString &programFolder);
// With `defaults` for what is missing.
CustomMailSettings ReadCustomMailSettings(const QString &programFolder, const CustomMailSettings &defaults);
// Every field into the file, the password into the secret store.
void WriteCustomMailSettings(const QString &programFolder, const CustomMailSettings &settings);

// "Gmail.ini" [Email]: the public provider's account.
struct GmailSettings {
    QString Username;
    QString Password;
};
GmailSettings ReadGmailSettings(const QString &programFolder);
// The user name into the file, the password into the secret store.
void WriteGmailSettings(const QString &programFolder, const GmailSettings &settings);

// "Emails.ini" [Email]: the mailboxes of the UIF office and of support. A
// missing key reads as the installation's default in "Kovaldi.ini" [Mail]
// (UIFAddress, SupportAddress).
struct MailAddresses {
    QString UIF;
    QString Kovaldi;
};
MailAddresses ReadMailAddresses(const QString &programFolder);
// The installation's defaults alone.
MailAddresses InstallationMailAddresses(const QString &programFolder);
void WriteMailAddresses(const QString &programFolder, const MailAddresses &addresses);

// The public provider's service, from the program-wide "Kovaldi.ini" [Mail]:
// ProviderHost (default "smtp.gmail.com"), ProviderPort (587, STARTTLS),
// ProviderCAFile (empty: the system's roots).
net::SmtpServer providerServer(const QString &programFolder);
// The custom server as the settings give it; raises for a port that is no number.
net::SmtpServer customServer(const CustomMailSettings &settings);

struct OutgoingMail {
    QString Recipient;  // one address or several separated by commas
    QString Subject;
    QString Body;
    QStringList Attachments;
};

// Sends through the custom server, the account being the sender.
net::SendResult SendMailCustom(const CustomMailSettings &settings, const OutgoingMail &mail);
// Sends through the public provider with the account and password given.
net::SendResult SendMailGmail(const QString &programFolder, const QString &account, const QString &password,
                              const OutgoingMail &mail);

// Sends with the stored method and account. Raises when no method is set up,
// when the method is not one that is built, and on every failure of the send.
net::SendResult SendMailByMethod(const QString &programFolder, const OutgoingMail &mail);
// The sending account of the stored method (the Username of its file); empty
// when no built method is set up.
QString SendingAccount(const QString &programFolder);

struct BackupMailResult {
    bool sent = false;      // to the support mailbox
    bool copySent = false;  // the copy to the sending account
};

// The backup form's mail to support: subject "Backup Support", the body
// "<sender> : <problem>", the archives just written attached; sent to the
// support mailbox ("Emails.ini" [Email] `Kovaldi`, default "Kovaldi.ini"
// [Mail] SupportAddress) and then once more to the sending account. Each
// outcome is shown as a message and returned.
BackupMailResult EmailBackupToSupport(const QString &programFolder, const QString &senderName,
                                      const QString &problem, const QStringList &archivePaths);
BackupMailResult EmailBackupToSupport(const QString &programFolder, const QString &senderName,
                                      const QString &problem, const QString &archivePath);

}  // namespace kv::payslips
