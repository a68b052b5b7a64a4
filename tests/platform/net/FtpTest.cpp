#include "platform/net/Ftp.h"

#include "platform/net/ServerNames.h"
#include "platform/rtl/RtlErrors.h"
#include "NetTestFiles.h"
#include "support/FtpTestServer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kv::net {
namespace {

using test::failureOf;
using test::read;
using test::write;
using test::FtpTestServer;

FtpSettings settingsFor(const FtpTestServer &server, const QString &password = FtpTestServer::kPassword)
{
    FtpSettings settings;
    settings.host = server.host();
    settings.port = server.port();
    settings.user = QString::fromLatin1(FtpTestServer::kUser);
    settings.password = password;
    settings.caFile = server.caFile();
    settings.connectTimeoutSeconds = 2;
    settings.stallTimeoutSeconds = 2;
    return settings;
}

// Every byte value, CR LF and lone LF among them, so that a text-mode
// transfer would show; larger than one buffer of the server.
QByteArray binaryContent(int rounds = 400)
{
    QByteArray bytes;
    for (int round = 0; round < rounds; ++round)
        for (int b = 0; b < 256; ++b)
            bytes.append(char((b + round) % 256));
    return bytes + "\r\n\n\r";
}

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

TEST(Ftp, AFileGoesUpIsListedComesBackIsRenamedAndDeletedOverFtps)
{
    FtpTestServer server;
    QTemporaryDir local;
    FtpClient ftp(settingsFor(server));
    const RemoteFolder folder{QStringLiteral("public_html"), QStringLiteral("client uploads")};

    ftp.makeFolder({}, folder[0]);
    ftp.makeFolder({folder[0]}, folder[1]);
    ASSERT_TRUE(QFileInfo(server.pathOf(QStringLiteral("public_html/client uploads"))).isDir());

    const QString source = QDir(local.path()).filePath(QStringLiteral("source.bin"));
    write(source, "an older upload");
    ftp.upload(source, folder, QStringLiteral("Uur lys #7 ?100%.xlsx"));
    write(source, binaryContent());
    ftp.upload(source, folder, QStringLiteral("Uur lys #7 ?100%.xlsx"));  // replaces the first
    EXPECT_EQ(read(server.pathOf(QStringLiteral("public_html/client uploads/Uur lys #7 ?100%.xlsx"))), binaryContent());
    write(source, "log");
    ftp.upload(source, folder, QStringLiteral("LogFile.txt"));
    EXPECT_EQ(ftp.listNames(folder), QStringList({"LogFile.txt", "Uur lys #7 ?100%.xlsx"}));

    const QString received = QDir(local.path()).filePath(QStringLiteral("received"));
    QDir().mkpath(received);
    ftp.download(folder, QStringLiteral("Uur lys #7 ?100%.xlsx"), received);
    ftp.download(folder, QStringLiteral("LogFile.txt"), received, QStringLiteral("LogFile1.txt"));
    EXPECT_EQ(read(QDir(received).filePath(QStringLiteral("Uur lys #7 ?100%.xlsx"))), binaryContent());
    EXPECT_EQ(read(QDir(received).filePath(QStringLiteral("LogFile1.txt"))), QByteArray("log"));
    EXPECT_EQ(filesIn(received), QStringList({"LogFile1.txt", "Uur lys #7 ?100%.xlsx"}));

    ftp.rename(folder, QStringLiteral("Uur lys #7 ?100%.xlsx"), QStringLiteral("klaar ü.xlsx"));
    EXPECT_EQ(ftp.listNames(folder), QStringList({"LogFile.txt", "klaar ü.xlsx"}));
    ftp.remove(folder, QStringLiteral("klaar ü.xlsx"));
    EXPECT_EQ(ftp.listNames(folder), QStringList({"LogFile.txt"}));

    // A second connection finds what the first one left.
    FtpClient other(settingsFor(server));
    EXPECT_EQ(other.listNames({folder[0]}), QStringList({"client uploads"}));
    EXPECT_TRUE(other.listNames({}).contains(QStringLiteral("public_html")));
}

TEST(Ftp, WhatTheServerRefusesRaisesWithItsOwnReply)
{
    FtpTestServer server;
    QTemporaryDir local;
    QDir(server.root()).mkpath(QStringLiteral("in"));
    FtpClient ftp(settingsFor(server));
    const struct {
        const char *what;
        std::function<void()> operation;
    } cases[] = {
        {"a missing file", [&] { ftp.download({QStringLiteral("in")}, QStringLiteral("none.txt"), local.path()); }},
        {"a missing folder", [&] { ftp.listNames({QStringLiteral("in"), QStringLiteral("nowhere")}); }},
        {"deleting a missing file", [&] { ftp.remove({QStringLiteral("in")}, QStringLiteral("none.txt")); }},
        {"renaming a missing file",
         [&] { ftp.rename({QStringLiteral("in")}, QStringLiteral("none.txt"), QStringLiteral("x.txt")); }},
        {"a folder that exists", [&] { ftp.makeFolder({}, QStringLiteral("in")); }},
    };
    for (const auto &c : cases) {
        const QString error = failureOf(c.operation);
        EXPECT_TRUE(error.contains(QStringLiteral("The server said: 550"))) << c.what << ": " << error.toStdString();
    }
    EXPECT_TRUE(filesIn(local.path()).isEmpty());
    // The connection still serves after the refusals.
    EXPECT_EQ(ftp.listNames({}), QStringList({"in"}));
}

TEST(Ftp, TheServersCertificateAndNameAreVerified)
{
    QTemporaryDir local;
    const QString source = QDir(local.path()).filePath(QStringLiteral("source.txt"));
    write(source, "secret hours");
    const auto refuses = [&](const FtpTestServer &server, const FtpSettings &settings) {
        FtpClient ftp(settings);
        EXPECT_FALSE(failureOf([&] { ftp.upload(source, {}, QStringLiteral("up.txt")); }).isEmpty());
        EXPECT_FALSE(failureOf([&] { ftp.listNames({}); }).isEmpty());
        EXPECT_FALSE(QFileInfo::exists(server.pathOf(QStringLiteral("up.txt"))));
    };
    {
        FtpTestServer otherName(FtpTestServer::Tls::Explicit, QStringLiteral("ftp.example.invalid"));
        refuses(otherName, settingsFor(otherName));
    }
    FtpTestServer server;
    FtpSettings untrusted = settingsFor(server);
    untrusted.caFile.clear();  // the system's roots do not know the throw-away CA
    refuses(server, untrusted);
}

TEST(Ftp, PlainFtpIsUsedOnlyWhenTheSettingSaysSo)
{
    FtpTestServer server(FtpTestServer::Tls::None);
    QTemporaryDir local;
    write(server.pathOf(QStringLiteral("a.txt")), "plain");

    FtpSettings settings = settingsFor(server);
    EXPECT_FALSE(passwordTravelsOpen(settings));
    {
        FtpClient ftp(settings);
        const QString error = failureOf([&] { ftp.download({}, QStringLiteral("a.txt"), local.path()); });
        EXPECT_TRUE(error.contains(QStringLiteral("AUTH"))) << error.toStdString();
        EXPECT_TRUE(error.contains(QStringLiteral("does not offer TLS"))) << error.toStdString();
        EXPECT_TRUE(filesIn(local.path()).isEmpty());
    }
    settings.security = FtpSecurity::Plain;
    EXPECT_TRUE(passwordTravelsOpen(settings));
    EXPECT_TRUE(plainFtpWarning().contains(QStringLiteral("password")));
    FtpClient ftp(settings);
    ftp.download({}, QStringLiteral("a.txt"), local.path());
    EXPECT_EQ(read(QDir(local.path()).filePath(QStringLiteral("a.txt"))), QByteArray("plain"));
}

TEST(Ftp, ARefusedLoginGivesTheServersReplyAtOnceAndNotThePassword)
{
    FtpTestServer server;
    FtpClient ftp(settingsFor(server, QStringLiteral("wrong-Pass")));
    QElapsedTimer clock;
    clock.start();
    const QString error = failureOf([&] { ftp.listNames({}); });
    EXPECT_LT(clock.elapsed(), 2000);
    EXPECT_TRUE(error.contains(QStringLiteral("The server said: 530 Authentication failed."))) << error.toStdString();
    EXPECT_FALSE(error.contains(QStringLiteral("wrong-Pass")));
}

TEST(Ftp, AServerThatIsGoneOrSilentFailsWithinTheTimeOut)
{
    FtpTestServer stopped;
    FtpSettings gone = settingsFor(stopped);
    stopped.stop();

    QTcpServer silent;  // accepts the connection and never greets
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    FtpSettings mute = gone;
    mute.port = silent.serverPort();
    mute.connectTimeoutSeconds = 1;

    for (const FtpSettings &settings : {gone, mute}) {
        FtpClient ftp(settings);
        QElapsedTimer clock;
        clock.start();
        const QString error = failureOf([&] { ftp.listNames({}); });
        EXPECT_LT(clock.elapsed(), 2500) << error.toStdString();
        EXPECT_TRUE(error.contains(QStringLiteral("127.0.0.1:%1").arg(settings.port))) << error.toStdString();
    }
}

TEST(Ftp, ABrokenDownloadLeavesNoFileAndTheEarlierOneIntact)
{
    FtpTestServer server;
    QTemporaryDir local;
    write(server.pathOf(QStringLiteral("hours.xlsx")), binaryContent(1200));
    write(server.pathOf(QStringLiteral("new.xlsx")), binaryContent(1200));
    const QString earlier = QDir(local.path()).filePath(QStringLiteral("hours.xlsx"));
    write(earlier, "last week's hours");

    const struct {
        FtpTestServer::Break how;
        const char *expected;
    } cases[] = {{FtpTestServer::Break::Abort, "bytes remaining"}, {FtpTestServer::Break::Stall, "in time"}};
    for (const auto &c : cases) {
        server.breakDownload(QStringLiteral("hours.xlsx"), c.how, 100000);
        server.breakDownload(QStringLiteral("new.xlsx"), c.how, 100000);
        FtpSettings settings = settingsFor(server);
        settings.stallTimeoutSeconds = 1;
        FtpClient ftp(settings);
        QElapsedTimer clock;
        clock.start();
        for (const char *name : {"hours.xlsx", "new.xlsx"}) {
            const QString error = failureOf([&] { ftp.download({}, QString::fromLatin1(name), local.path()); });
            EXPECT_TRUE(error.contains(QLatin1String(c.expected), Qt::CaseInsensitive)) << error.toStdString();
        }
        EXPECT_LT(clock.elapsed(), 5000);
        EXPECT_EQ(read(earlier), QByteArray("last week's hours"));
        EXPECT_EQ(filesIn(local.path()), QStringList({"hours.xlsx"}));
    }
}

const char *const kHostileNames[] = {
    "..", ".", "", "../Kovaldi.ini", "/etc/passwd", "sub/hours.xlsx", "..\\Kovaldi.ini", "C:\\Windows\\x.dll",
    "hours.xlsx\r\nDELE LogFile.txt",
};

TEST(Ftp, ANameThatIsNotABareFileNameIsRefusedBeforeAnythingIsWritten)
{
    FtpTestServer server;
    QTemporaryDir local;
    const QString inner = QDir(local.path()).filePath(QStringLiteral("program"));
    QDir().mkpath(inner);
    QDir(server.root()).mkpath(QStringLiteral("in/sub"));
    write(server.pathOf(QStringLiteral("in/sub/hours.xlsx")), "hours");
    write(server.pathOf(QStringLiteral("in/good.xlsx")), "good");
    write(server.pathOf(QStringLiteral("LogFile.txt")), "log");

    // A listing can carry any name but an empty one or one with a line break.
    QStringList listed{QStringLiteral("good.xlsx")};
    for (const char *name : kHostileNames)
        if (*name && !QByteArray(name).contains('\n'))
            listed << QString::fromLatin1(name);
    server.scriptListing(QStringLiteral("in"), listed);
    FtpClient ftp(settingsFor(server));
    const RemoteFolder in{QStringLiteral("in")};
    ASSERT_EQ(ftp.listNames(in), listed);
    for (const QString &name : listed.mid(1)) {
        const QString error = failureOf([&] { ftp.download(in, name, inner); });
        EXPECT_TRUE(error.contains(QStringLiteral("not a plain file name"))) << name.toStdString();
    }

    for (const char *name : kHostileNames) {
        const QString hostile = QString::fromLatin1(name);
        if (!hostile.isEmpty()) {  // an empty local name means the server's name
            EXPECT_FALSE(failureOf([&] { ftp.download(in, QStringLiteral("good.xlsx"), inner, hostile); }).isEmpty())
                << name;
        }
        EXPECT_FALSE(failureOf([&] { ftp.download({hostile}, QStringLiteral("good.xlsx"), inner); }).isEmpty())
            << name;
        EXPECT_FALSE(failureOf([&] { ftp.remove({}, hostile); }).isEmpty()) << name;
        EXPECT_FALSE(failureOf([&] { ftp.rename({}, QStringLiteral("LogFile.txt"), hostile); }).isEmpty()) << name;
    }
    EXPECT_TRUE(filesIn(inner).isEmpty());
    EXPECT_TRUE(filesIn(local.path()).isEmpty());
    EXPECT_TRUE(QFileInfo::exists(server.pathOf(QStringLiteral("LogFile.txt"))));
    EXPECT_TRUE(QFileInfo::exists(server.pathOf(QStringLiteral("in/sub/hours.xlsx"))));

    // The names refused, the good one still comes.
    ftp.download(in, QStringLiteral("good.xlsx"), inner);
    EXPECT_EQ(filesIn(inner), QStringList({"good.xlsx"}));
}

TEST(ServerNames, OnlyBareFileNamesPass)
{
    for (const char *name : kHostileNames) {
        EXPECT_FALSE(isBareFileName(QString::fromLatin1(name))) << name;
        EXPECT_THROW(localPathFor(QStringLiteral("/opt/kovaldi"), QString::fromLatin1(name)), KovaldiError) << name;
    }
    const QStringList controls{QStringLiteral("x\tz"), QStringLiteral("nul") + QChar(0), QStringLiteral("a\u0085b")};
    for (const QString &name : controls)
        EXPECT_FALSE(isBareFileName(name)) << name.toStdString();
    for (const QString &name : {QStringLiteral("LogFile.txt"), QStringLiteral("Uur lys 2024, week 3.xlsx"),
                                QStringLiteral("..."), QStringLiteral("a..b"), QStringLiteral(".hidden"),
                                QStringLiteral("Müller ü.txt")})
        EXPECT_TRUE(isBareFileName(name)) << name.toStdString();
    EXPECT_EQ(localPathFor(QStringLiteral("/opt/kovaldi"), QStringLiteral("LogFile.txt")),
              QStringLiteral("/opt/kovaldi/LogFile.txt"));
    // The refusal quotes the name without its line breaks.
    try {
        requireBareFileName(QStringLiteral("a\r\nb/c"));
        FAIL();
    } catch (const KovaldiError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("\"a??b/c\""))) << e.message().toStdString();
    }
}

TEST(Ftp, LocalFilesThatCannotBeUsedRaiseNamingTheFile)
{
    FtpTestServer server;
    write(server.pathOf(QStringLiteral("a.txt")), "a");
    FtpClient ftp(settingsFor(server));
    const QString missing = QStringLiteral("/nonexistent/kovaldi/Upload.txt");
    try {
        ftp.upload(missing, {}, QStringLiteral("Upload.txt"));
        FAIL();
    } catch (const rtl::InOutError &e) {
        EXPECT_EQ(e.path(), missing);
    }
    try {
        ftp.download({}, QStringLiteral("a.txt"), QStringLiteral("/nonexistent/kovaldi"));
        FAIL();
    } catch (const rtl::InOutError &e) {
        EXPECT_EQ(e.path(), QStringLiteral("/nonexistent/kovaldi/a.txt"));
    }
    EXPECT_EQ(ftp.listNames({}), QStringList({"a.txt"}));
}

TEST(Ftp, AServerNameThatCouldBendTheAddressIsRefused)
{
    for (const char *host : {"", "evil.example/..", "user@host", "host:21", "a b", "host\r\n"}) {
        FtpSettings settings;
        settings.host = QString::fromLatin1(host);
        FtpClient ftp(settings);
        EXPECT_FALSE(failureOf([&] { ftp.listNames({}); }).isEmpty()) << host;
    }
}

}  // namespace
}  // namespace kv::net
