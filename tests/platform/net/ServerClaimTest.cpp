// The claim of a file another program leaves on the server: two takes into
// one local folder one after the other, and takes on two computers that
// both applied the claimed file, where the one that deletes it second meets
// no failure.

#include "platform/net/ServerClaim.h"

#include "NetTestFiles.h"
#include "support/FtpTestServer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

namespace kv::net {
namespace {

using test::FtpTestServer;
using test::read;
using test::write;

const QString kName = QStringLiteral("A_KVAttendance.txt");

class Claim : public ::testing::Test {
protected:
    FtpSettings settings() const
    {
        FtpSettings s;
        s.host = m_server.host();
        s.port = m_server.port();
        s.user = QString::fromLatin1(FtpTestServer::kUser);
        s.password = QString::fromLatin1(FtpTestServer::kPassword);
        s.caFile = m_server.caFile();
        return s;
    }
    QString onServer(const QString &name) const { return m_server.pathOf(name); }

    FtpTestServer m_server;
};

TEST_F(Claim, ASecondTakeIntoTheSameFolderWaitsForTheFirstsReleaseAndFindsWhatItLeft)
{
    QTemporaryDir local;
    write(onServer(kName), "the app's lines\r\n");
    FtpClient firstFtp(settings());
    ServerClaim first(firstFtp, {}, kName);
    ASSERT_TRUE(first.take(local.path(), kName, 1000));

    std::atomic<bool> secondDone = false;
    bool secondFound = true;
    std::thread second([&] {
        FtpClient ftp(settings());
        ServerClaim claim(ftp, {}, kName);
        secondFound = claim.take(local.path(), kName, 1000);
        secondDone = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(secondDone) << "the second take did not wait";
    EXPECT_EQ(read(QDir(local.path()).filePath(kName)), "the app's lines\r\n");
    first.release();
    second.join();
    EXPECT_FALSE(secondFound);
    EXPECT_EQ(QDir(m_server.root()).entryList(QDir::Files), QStringList{});
}

TEST_F(Claim, AClaimedFileThatAnotherComputersTakeDeletedFirstIsReleasedWithoutAFailure)
{
    QTemporaryDir here, there;  // two computers: no lock between them
    write(onServer(kName), "the app's lines\r\n");
    FtpClient hereFtp(settings()), thereFtp(settings());
    ServerClaim mine(hereFtp, {}, kName), theirs(thereFtp, {}, kName);
    ASSERT_TRUE(mine.take(here.path(), kName, 1000));
    ASSERT_TRUE(theirs.take(there.path(), kName, 1000));  // the claim as an unfinished take left it
    theirs.release();
    EXPECT_NO_THROW(mine.release());
    EXPECT_EQ(QDir(m_server.root()).entryList(QDir::Files), QStringList{});
}

}  // namespace
}  // namespace kv::net
