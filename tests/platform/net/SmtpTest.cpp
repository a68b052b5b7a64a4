/*
 * Sends mails through sendMail() to an SmtpTestServer and compares what the server recorded with
 * what was put in. serverFor() and plainMessage() build a valid pair of arguments, and each test
 * changes just the fields it is about. Successful sends are read back with server.messages(), as
 * parsed fields and as raw text; failures go through failureOf(), which turns the error into its
 * message. The parameterised suite repeats one full mail over both TLS modes, while the last tests
 * need no server at all.
 */
#include "platform/net/Smtp.h"

#include "platform/rtl/Errors.h"
#include "support/SmtpTestServer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <iterator>

#include <gtest/gtest.h>

namespace kv::net {
namespace {

using test::SmtpTestServer;

// The mode must match the one the test server was started with. Passing another user, such as
// kRefusedUser, keeps the password and everything else valid, so the login alone can fail.
SmtpServer serverFor(const SmtpTestServer &test, TlsMode mode, const QString &user = SmtpTestServer::kUser)
{
    SmtpServer server;
    server.host = test.host();
    server.port = test.port();
    server.mode = mode;
    server.user = user;
    server.password = QString::fromLatin1(SmtpTestServer::kPassword);
    server.caFile = test.caFile();
    return server;
}

MailMessage plainMessage(const QString &to = QStringLiteral("clerk@test.local"))
{
    MailMessage message;
    message.from = QString::fromLatin1(SmtpTestServer::kUser);
    message.recipients = to;
    message.subject = QStringLiteral("Test");
    message.body = QStringLiteral("Hello");
    return message;
}

// Catches KovaldiError only; an exception of another type reaches GoogleTest and fails the test.
// An empty string means the mail was sent.
QString failureOf(const SmtpServer &server, const MailMessage &message)
{
    try {
        sendMail(server, message);
    } catch (const KovaldiError &e) {
        return e.message();
    }
    return QString();
}

// Every byte value, and a long line, so that the transfer encoding shows.
QByteArray binaryContent()
{
    QByteArray bytes;
    for (int round = 0; round < 40; ++round)
        for (int b = 0; b < 256; ++b)
            bytes.append(char(b));
    // The content is 40 * 256 + 3000 + 5 = 13245 bytes. Its last five are the sequence that ends
    // the data in SMTP, so an attachment sent without encoding would be cut off there.
    return bytes + QByteArray(3000, 'x') + "\r\n.\r\n";
}

// Pairs the server's TLS mode with the client's; the two have to agree for a connection to
// succeed.
struct ModeCase {
    const char *name;
    SmtpTestServer::Tls serverTls;
    TlsMode mode;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ModeCase. Without it a failure would print the struct's raw bytes.
void PrintTo(const ModeCase &c, std::ostream *os)
{
    *os << c.name;
}

class SmtpModes : public ::testing::TestWithParam<ModeCase> {};

TEST_P(SmtpModes, AMailToTwoRecipientsWithAnAttachmentArrivesExactly)
{
    SmtpTestServer server(GetParam().serverTls);
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("Smit J_7.pdf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(binaryContent());
    // Closing flushes the buffered bytes, which sendMail() reads back from the path.
    file.close();

    // The spaces around the addresses and the empty entry after the last comma must vanish: two
    // recipients remain, and the To header joins them with a comma and a space.
    MailMessage message = plainMessage(QStringLiteral(" one@test.local ,two@test.local,"));
    message.subject = QStringLiteral("Payslip for period 7 – Müller");
    // The line that begins with a dot matters because SMTP gives a leading dot a meaning of its
    // own; it must arrive with exactly one dot.
    message.body = QStringLiteral("Dear employee,\nyour payslip is attached.\n. a dot line\nRand: R1 234,56 ü");
    message.attachments = {path};
    const SendResult result = sendMail(serverFor(server, GetParam().mode), message);
    EXPECT_FALSE(result.tlsRaised);

    const auto received = server.messages();
    ASSERT_EQ(received.size(), 1u);
    const auto &mail = received.front();
    EXPECT_EQ(mail.mailFrom, SmtpTestServer::kUser);
    EXPECT_EQ(mail.rcptTos, QStringList({"one@test.local", "two@test.local"}));
    EXPECT_EQ(mail.to, QStringLiteral("one@test.local, two@test.local"));
    EXPECT_EQ(mail.subject, message.subject);
    // trimmed() allows for line breaks at the end of the received body; everything between must
    // match exactly.
    EXPECT_EQ(mail.body.trimmed(), message.body);
    ASSERT_EQ(mail.attachments.size(), 1u);
    EXPECT_EQ(mail.attachments[0].fileName, QStringLiteral("Smit J_7.pdf"));
    EXPECT_EQ(mail.attachments[0].contentType, QStringLiteral("application/pdf"));
    EXPECT_EQ(mail.attachments[0].bytes, binaryContent());
}

// The last argument turns each case's name into the end of the test name, as in .../StartTls.
// GoogleTest wants these names unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Tls, SmtpModes,
                         ::testing::Values(ModeCase{"StartTls", SmtpTestServer::Tls::StartTls, TlsMode::StartTls},
                                           ModeCase{"Implicit", SmtpTestServer::Tls::Implicit, TlsMode::Implicit}),
                         [](const auto &info) { return std::string(info.param.name); });

// The header block of a raw message, line by line.
QList<QByteArray> headerLines(const QByteArray &raw)
{
    // The split is at '\n' only, so each line but the last keeps its '\r'. Callers that measure a
    // line must trim it first.
    return raw.left(raw.indexOf("\r\n\r\n")).split('\n');
}

// Header names are case-insensitive, hence the lower case on both sides. The colon keeps a longer
// name that merely begins with `name` from matching.
bool startsAHeader(const QList<QByteArray> &lines, const QByteArray &name)
{
    return std::any_of(lines.begin(), lines.end(), [&](const QByteArray &line) {
        return line.toLower().startsWith(name.toLower() + ':');
    });
}

// A line break in a subject or a file name must not start a header of its
// own; other control characters go too; text beyond ASCII is encoded, the
// subject in words short enough for a line, a file name in the RFC 2231
// form beside a plain ASCII stand-in.
TEST(Smtp, HeaderValuesCannotAddHeadersAndTextBeyondAsciiIsEncoded)
{
    const struct {
        QString onDisk;
        QString shown;
        QString plain;
    } names[] = {
        {"Smit\r\nBcc: spy@evil.test.pdf", "Smit  Bcc: spy@evil.test.pdf", "Smit  Bcc: spy@evil.test.pdf"},
        {"Tab\tEsc\x1b\x7f.pdf", "Tab Esc  .pdf", "Tab Esc  .pdf"},
        {"Müller Ł_7.pdf", "Müller Ł_7.pdf", "Muller __7.pdf"},
        {"Ndlovu \"T\\M\" 50%.pdf", "Ndlovu \"T\\M\" 50%.pdf", "Ndlovu _T_M_ 50%.pdf"},
        {"工资 😀.pdf", "工资 😀.pdf", "__ _.pdf"},
    };
    SmtpTestServer server;
    QTemporaryDir dir;
    MailMessage message = plainMessage();
    for (const auto &name : names) {
        const QString path = QDir(dir.path()).filePath(name.onDisk);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name.shown.toStdString();
        // Each file holds its own shown name, so the byte check further down also proves that
        // names and contents were not swapped.
        file.write(name.shown.toUtf8());
        message.attachments << path;
    }
    // Forty ü take 80 bytes in UTF-8, more than a single encoded word of at most 75 characters can
    // carry, so the subject has to spread over several lines.
    const QString accents = QString(40, QChar(0xFC));
    message.subject = QStringLiteral("Payslip\r\nBcc: spy@evil.test\t– %1 😀😀").arg(accents);
    sendMail(serverFor(server, TlsMode::StartTls), message);

    const auto received = server.messages();
    ASSERT_EQ(received.size(), 1u);
    const auto &mail = received.front();
    EXPECT_EQ(mail.rcptTos, QStringList({"clerk@test.local"}));
    EXPECT_EQ(mail.subject, QStringLiteral("Payslip  Bcc: spy@evil.test – %1 😀😀").arg(accents));
    EXPECT_FALSE(mail.headerNames.contains(QStringLiteral("Bcc"), Qt::CaseInsensitive)) << mail.headerNames.join(',').toStdString();
    const QList<QByteArray> lines = headerLines(mail.raw);
    EXPECT_FALSE(startsAHeader(lines, "Bcc"));
    // The subject's lines, the first and those that continue it, within
    // the 76 characters of a line that holds encoded words.
    bool inSubject = false;
    int subjectLines = 0;
    for (const QByteArray &line : lines) {
        // A header continues on lines that start with a space. The flag is switched on by
        // "Subject:", stays on through such lines and goes off at the next header.
        inSubject = line.startsWith("Subject:") || (inSubject && line.startsWith(' '));
        if (!inSubject)
            continue;
        ++subjectLines;
        EXPECT_LE(line.trimmed().size(), 76) << line.toStdString();
    }
    EXPECT_GT(subjectLines, 1);

    // Must stop the test on a mismatch, as the loop indexes both lists with the same i.
    ASSERT_EQ(mail.attachments.size(), std::size(names));
    for (size_t i = 0; i < std::size(names); ++i) {
        const auto &attachment = mail.attachments[i];
        EXPECT_EQ(attachment.fileName, names[i].shown);
        EXPECT_EQ(attachment.plainFileName, names[i].plain);
        // Sorted because the order of the headers does not matter. The exact list of three means
        // that a file name which broke out into a header of its own would show up as a fourth.
        QStringList headers = attachment.headerNames;
        headers.sort();
        EXPECT_EQ(headers, QStringList({"Content-Disposition", "Content-Transfer-Encoding", "Content-Type"}))
            << names[i].shown.toStdString();
        EXPECT_EQ(attachment.bytes, names[i].shown.toUtf8());
    }
    // headerLines() covers only the mail's top block; this search also reaches the headers of the
    // attachment parts.
    EXPECT_FALSE(mail.raw.contains("\nBcc"));
}

TEST(Smtp, ARefusedLoginRaisesWithTheServersText)
{
    SmtpTestServer server;
    const QString error =
        failureOf(serverFor(server, TlsMode::StartTls, SmtpTestServer::kRefusedUser), plainMessage());
    EXPECT_TRUE(error.contains(QStringLiteral("535"))) << error.toStdString();
    // The error text may be shown to a user or logged, so it must quote the server's reply but not
    // the password.
    EXPECT_FALSE(error.contains(QString::fromLatin1(SmtpTestServer::kPassword)));
    EXPECT_TRUE(server.messages().empty());
}

TEST(Smtp, TheCertificateIsVerified)
{
    {
        // The CA file is the right one, so the certificate's name is what must stop the mail
        // before it is handed over.
        SmtpTestServer otherName(SmtpTestServer::Tls::StartTls, QStringLiteral("mail.example.invalid"));
        const QString error = failureOf(serverFor(otherName, TlsMode::StartTls), plainMessage());
        EXPECT_FALSE(error.isEmpty());
        EXPECT_TRUE(otherName.messages().empty());
    }
    SmtpTestServer server(SmtpTestServer::Tls::Implicit);
    SmtpServer untrusted = serverFor(server, TlsMode::Implicit);
    untrusted.caFile.clear();  // the system's roots do not know the throw-away CA
    EXPECT_FALSE(failureOf(untrusted, plainMessage()).isEmpty());
    EXPECT_TRUE(server.messages().empty());
}

TEST(Smtp, ATlsSettingBelowOneTwoIsRaised)
{
    const struct {
        TlsVersion requested;
        TlsVersion used;
        bool raised;
    } cases[] = {{TlsVersion::Tls1_0, TlsVersion::Tls1_2, true},
                 {TlsVersion::Tls1_1, TlsVersion::Tls1_2, true},
                 {TlsVersion::Tls1_2, TlsVersion::Tls1_2, false},
                 {TlsVersion::Tls1_3, TlsVersion::Tls1_3, false}};
    for (const auto &c : cases) {
        // Starts as the opposite of the expected value, so a call that never writes through the
        // pointer fails the check.
        bool raised = !c.raised;
        EXPECT_EQ(effectiveMinimumTls(c.requested, &raised), c.used);
        EXPECT_EQ(raised, c.raised);
    }
    SmtpTestServer server;
    SmtpServer old = serverFor(server, TlsMode::StartTls);
    old.minimumTls = TlsVersion::Tls1_0;
    // An old setting does not stop the mail: it is sent under the raised minimum, and the result
    // reports the change.
    EXPECT_TRUE(sendMail(old, plainMessage()).tlsRaised);
    EXPECT_EQ(server.messages().size(), 1u);
}

TEST(Smtp, BadInputFailsBeforeConnecting)
{
    SmtpServer nowhere;
    nowhere.host = QStringLiteral("127.0.0.1");
    nowhere.port = 1;  // nothing listens; each case must fail on its own grounds first
    MailMessage missing = plainMessage();
    missing.attachments = {QStringLiteral("/nonexistent/Backup.ZIP")};
    EXPECT_TRUE(failureOf(nowhere, missing).contains(QStringLiteral("/nonexistent/Backup.ZIP")));
    // Both entries of " , " are blank and dropped, which leaves an empty list rather than an empty
    // address.
    EXPECT_TRUE(failureOf(nowhere, plainMessage(QStringLiteral(" , "))).contains(QStringLiteral("no recipient")));
    EXPECT_TRUE(failureOf(nowhere, plainMessage(QStringLiteral("a@b.c\r\nBcc: x@y.z")))
                    .contains(QStringLiteral("line break")));
    // Tab, escape and DEL have a message of their own, apart from the one for line breaks.
    for (const char *address : {"a@b.c\tx", "a\x1b@b.c", "a@b.c\x7f"})
        EXPECT_TRUE(failureOf(nowhere, plainMessage(QString::fromLatin1(address))).contains(QStringLiteral("control character")))
            << address;
    MailMessage badSender = plainMessage();
    badSender.from = QStringLiteral("payroll@test.local\r\nBcc: x@y.z");
    EXPECT_TRUE(failureOf(nowhere, badSender).contains(QStringLiteral("line break")));
}

TEST(Smtp, PortsAreWholeNumbersUpTo65535)
{
    EXPECT_EQ(parsePort(QStringLiteral("587")), 587);
    EXPECT_EQ(parsePort(QStringLiteral(" 465 ")), 465);
    EXPECT_EQ(parsePort(QStringLiteral("65535")), 65535);
    // Signs, fractions and a hex prefix are refused even where a number could be read from them,
    // and 65536 is the first value past the range.
    for (const char *bad : {"PortNumber", "", "65536", "-1", "25.0", "+25", "0x19"})
        EXPECT_THROW(parsePort(QString::fromLatin1(bad)), KovaldiError) << bad;
}

}  // namespace
}  // namespace kv::net
