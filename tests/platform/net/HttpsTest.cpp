/*
 * Runs httpsGet and httpsDownload against an HttpsTestServer and checks both what arrives and what
 * is refused. Each test writes the file to be served into server.root(), takes its options from
 * optionsFor() and then compares bytes or error text. Errors pass through failureOf(), which gives
 * an empty string on success, so a non-empty result is the proof of a refusal. The download tests
 * also look at the local folder afterwards, because a failed transfer must leave it as it was.
 */
#include "platform/net/Https.h"

#include "NetTestFiles.h"
#include "support/HttpsTestServer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kv::net {
namespace {

using test::failureOf;
using test::read;
using test::write;
using test::HttpsTestServer;

// The CA file has to come from the same server the test talks to, or the certificate check refuses
// the connection. The two-second limits keep a stuck transfer from holding up the run.
HttpsOptions optionsFor(const HttpsTestServer &server)
{
    HttpsOptions options;
    options.caFile = server.caFile();
    options.connectTimeoutSeconds = 2;
    options.stallTimeoutSeconds = 2;
    return options;
}

const QByteArray kVersionLine = "2025n^May release*Please update before the year end\r\n";

TEST(Https, ASmallFileArrivesAsSentAndReplacesTheLocalCopy)
{
    HttpsTestServer server;
    write(QDir(server.root()).filePath(QStringLiteral("kovaldiweergawe.txt")), kVersionLine);
    EXPECT_EQ(httpsGet(server.url(QStringLiteral("kovaldiweergawe.txt")), optionsFor(server)), kVersionLine);

    QTemporaryDir local;
    const QString copy = QDir(local.path()).filePath(QStringLiteral("kovaldiweergawe.txt"));
    // The old content differs from kVersionLine, so the read after the download shows a real
    // replacement.
    write(copy, "2024a^old*");
    httpsDownload(server.url(QStringLiteral("kovaldiweergawe.txt")), local.path(),
                  QStringLiteral("kovaldiweergawe.txt"), optionsFor(server));
    EXPECT_EQ(read(copy), kVersionLine);

    // A file the server lacks quotes its status and leaves the copy alone.
    const QString error = failureOf([&] {
        httpsDownload(server.url(QStringLiteral("missing.txt")), local.path(), QStringLiteral("kovaldiweergawe.txt"),
                      optionsFor(server));
    });
    EXPECT_TRUE(error.contains(QStringLiteral("The server said: HTTP/1.0 404"))) << error.toStdString();
    EXPECT_EQ(read(copy), kVersionLine);
    // Hidden files are counted too, so a partial download left beside the copy would make this 2.
    EXPECT_EQ(QDir(local.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST(Https, TheServersCertificateAndNameAreVerified)
{
    {
        // The right CA file is still given here, which leaves the name as the ground for the
        // refusal.
        HttpsTestServer otherName(QStringLiteral("www.example.invalid"));
        write(QDir(otherName.root()).filePath(QStringLiteral("a.txt")), "a");
        EXPECT_FALSE(
            failureOf([&] { httpsGet(otherName.url(QStringLiteral("a.txt")), optionsFor(otherName)); }).isEmpty());
    }
    HttpsTestServer server;
    write(QDir(server.root()).filePath(QStringLiteral("a.txt")), "a");
    HttpsOptions untrusted = optionsFor(server);
    untrusted.caFile.clear();  // the system's roots do not know the throw-away CA
    EXPECT_FALSE(failureOf([&] { httpsGet(server.url(QStringLiteral("a.txt")), untrusted); }).isEmpty());
}

TEST(Https, OnlyHttpsAddressesAndSmallRepliesAreTaken)
{
    HttpsTestServer server;
    write(QDir(server.root()).filePath(QStringLiteral("big.txt")), QByteArray(5000, 'x'));
    HttpsOptions small = optionsFor(server);
    // The limit is inclusive: 5000 bytes fail against 4096 but pass below, where maxBytes is
    // exactly 5000.
    small.maxBytes = 4096;
    EXPECT_TRUE(failureOf([&] { httpsGet(server.url(QStringLiteral("big.txt")), small); })
                    .contains(QStringLiteral("larger than 4096 bytes")));
    small.maxBytes = 5000;
    EXPECT_EQ(httpsGet(server.url(QStringLiteral("big.txt")), small).size(), 5000);

    const QString plain = QStringLiteral("http://127.0.0.1:%1/big.txt").arg(server.port());
    // The fourth address is https but carries a user and password, and the last has no scheme;
    // both get the same message as the other schemes.
    for (const QString &url : {plain, QStringLiteral("ftp://127.0.0.1/big.txt"), QStringLiteral("file:///etc/passwd"),
                               QStringLiteral("https://user:pw@127.0.0.1/big.txt"), QStringLiteral("big.txt")})
        EXPECT_TRUE(
            failureOf([&] { httpsGet(url, optionsFor(server)); }).contains(QStringLiteral("not an https address")))
            << url.toStdString();

    QTemporaryDir local;
    EXPECT_TRUE(failureOf([&] {
                    // big.txt exists on the server, so only the local name, which climbs out of
                    // the folder, can cause the failure.
                    httpsDownload(server.url(QStringLiteral("big.txt")), local.path(), QStringLiteral("../big.txt"),
                                  optionsFor(server));
                }).contains(QStringLiteral("not a plain file name")));
    EXPECT_TRUE(QDir(local.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

}  // namespace
}  // namespace kv::net
