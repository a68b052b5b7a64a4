// The start checks of the main window: the version line and the
// notification fetched over HTTPS or FTPS from the addresses of the
// settings, what the start page shows of them, the blinking notification,
// and the downloads that fail.

#include "support/FtpTestServer.h"
#include "support/HttpsTestServer.h"
#include "support/TestPayroll.h"

#include "app/Main.h"
#include "app/VersionNotice.h"
#include "data/Globals.h"
#include "platform/ini/IniFile.h"
#include "platform/secrets/SecretStore.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace kv;

namespace {

TEST(VersionLine, IsCutAtTheFirstCaretAndStar)
{
    struct Case {
        const char *line, *version, *label, *message;
    } cases[] = {
        {"2025n^May release*Please update before the year end", "2025n", "May release",
         "Please update before the year end"},
        {"2025n^May*", "2025n", "May", ""},
        {"2025n^May* ", "2025n", "May", " "},
        {"no caret*the notice", "", "no caret", "the notice"},
        {"2025n^no star", "2025n", "", "2025n^no star"},
        {"a*b^c", "a*b", "", "b^c"},
        {"", "", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        const app::VersionLine v = app::splitVersionLine(QString::fromUtf8(c.line));
        EXPECT_EQ(v.version, c.version);
        EXPECT_EQ(v.label, c.label);
        EXPECT_EQ(v.message, c.message);
    }
}

TEST(VersionLine, ComparesByCharacterCode)
{
    struct Case {
        const char *version;
        int order;
    } cases[] = {{"2025n", 1}, {"2026", 1}, {"2025m", 0}, {"2025", -1}, {"2025a", -1}, {"2025M", -1}, {"", -1}};
    for (const Case &c : cases) {
        const int order = app::compareVersions(c.version, app::kVersionLabel);
        EXPECT_EQ((order > 0) - (order < 0), c.order) << c.version;
    }
    EXPECT_EQ(app::collapseBlankPairs("a    b   c d"), "a  b  c d");
}

class StartChecksTest : public ::testing::Test {
protected:
    StartChecksTest() { secrets::setSecretFolder(QDir(m_secrets.path()).filePath("store")); }
    ~StartChecksTest() override
    {
        secrets::setSecretFolder(QString());
        // Closing the main window makes the program folder, removed with the
        // fixture, the current folder.
        QDir::setCurrent(m_startFolder);
    }

    QString program() const { return payroll.programFolder(); }
    QString programFile(const QString &name) const { return QDir(program()).filePath(name); }

    void setting(const char *key, const QString &value)
    {
        ini::IniFile(programFile("Kovaldi.ini")).WriteString("Updates", key, value);
    }

    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    static QByteArray readFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    void serve(test::HttpsTestServer &server, const QByteArray &version, const QByteArray &notification)
    {
        writeFile(QDir(server.root()).filePath("kovaldiweergawe.txt"), version);
        writeFile(QDir(server.root()).filePath("notifications.txt"), notification);
        setting("VersionAddress", server.url("kovaldiweergawe.txt"));
        setting("NotificationAddress", server.url("notifications.txt"));
        setting("CAFile", server.caFile());
    }

    QString m_startFolder = QDir::currentPath();
    test::TestPayroll payroll;
    QTemporaryDir m_secrets;
    QTemporaryDir m_marker;
};

TEST_F(StartChecksTest, TheFetchedVersionAndNotificationDriveTheStartPage)
{
    test::HttpsTestServer server;
    serve(server, "2025n^May release*<b>Please</b> update\r\n", "Year end  notice    here\nsecond line\n");
    app::TMainForm form({{}, m_marker.path()});

    form.show();

    EXPECT_EQ(payroll.dialogs().texts(),
              QStringList{"A new update for KOVALDI is available. Please close KOVALDI before running the UPDATE."});
    EXPECT_EQ(form.Label10->text(), "PLEASE CLOSE KOVALDI AND UPDATE TO 2025n : May release");
    EXPECT_EQ(form.Label10->textFormat(), Qt::PlainText);
    EXPECT_EQ(form.Edit1->text(), "<b>Please</b> update");
    EXPECT_TRUE(form.Edit1->isVisibleTo(&form) && form.Label5->isVisibleTo(&form));
    EXPECT_TRUE(form.BitBtn3->isEnabled() && form.BitBtn6->isEnabled());
    EXPECT_TRUE(form.StaticText2->isVisibleTo(&form));
    EXPECT_TRUE(form.Timer1->isActive());
    EXPECT_FALSE(app::notificationRead(program()));
    EXPECT_EQ(readFile(programFile("notifications.txt")), "Year end  notice    here\nsecond line\n");
    EXPECT_FALSE(QFile::exists(programFile("notifications1.txt")));
    const bool shown = form.Image4->isVisibleTo(&form);
    form.Timer1Timer();
    EXPECT_NE(form.Image4->isVisibleTo(&form), shown);

    form.StaticText2Click();

    EXPECT_FALSE(form.Timer1->isActive());
    EXPECT_FALSE(form.Image4->isVisibleTo(&form));
    EXPECT_TRUE(form.Memo1->isVisibleTo(&form));
    EXPECT_EQ(form.Memo1->toPlainText(), "Year end notice  here\nsecond line\n");
    EXPECT_TRUE(app::notificationRead(program()));
    form.close();

    // The next start: the same notification stays read, a notice of one
    // blank hides the notice, and the same version is the latest.
    serve(server, "2025m^May release* ", "Year end  notice    here\nchanged below the first line\n");
    payroll.dialogs().clear();
    app::TMainForm again({{}, m_marker.path()});
    again.show();
    EXPECT_TRUE(payroll.dialogs().shown().empty());
    EXPECT_EQ(again.Label10->text(), "YOU ARE CURRENTLY WORKING ON THE LATEST VERSION OF KOVALDI");
    EXPECT_FALSE(again.Edit1->isVisibleTo(&again) || again.Label5->isVisibleTo(&again));
    EXPECT_TRUE(again.StaticText2->isVisibleTo(&again));
    EXPECT_FALSE(again.Timer1->isActive());
    again.close();
}

TEST_F(StartChecksTest, WithoutAddressesNothingIsFetchedOrSaid)
{
    writeFile(programFile("kovaldiweergawe.txt"), "2099^old copy*stale\n");
    app::TMainForm form({{}, m_marker.path()});
    form.show();
    EXPECT_TRUE(payroll.dialogs().shown().empty());
    EXPECT_EQ(form.Label10->text(), "");
    EXPECT_FALSE(form.StaticText2->isVisibleTo(&form));
    EXPECT_TRUE(form.BitBtn3->isEnabled());
    form.close();
}

TEST_F(StartChecksTest, AVersionFileThatCannotBeReadLeavesTheStatusAndTheStartGoesOn)
{
    int stoppedPort = 0;
    {
        const test::HttpsTestServer stopped;
        stoppedPort = stopped.port();
    }
    setting("VersionAddress", QStringLiteral("https://127.0.0.1:%1/kovaldiweergawe.txt").arg(stoppedPort));
    app::TMainForm form({{}, m_marker.path()});

    form.show();

    EXPECT_EQ(payroll.dialogs().texts(), QStringList{"Connection failed!"});
    EXPECT_EQ(form.Label10->text(), "CHECKING FOR NEW UPDATES PLEASE WAIT...");
    EXPECT_TRUE(form.BitBtn3->isEnabled() && form.BitBtn9->isEnabled() && form.BitBtn6->isEnabled());
    EXPECT_FALSE(form.StaticText2->isVisibleTo(&form));
    form.close();
}

TEST_F(StartChecksTest, AFailedDownloadKeepsTheOldCopiesAndSaysSoOnce)
{
    test::HttpsTestServer server;
    test::HttpsTestServer otherServer;
    test::FtpTestServer ftp;
    int stoppedPort = 0;
    {
        const test::HttpsTestServer stopped;
        stoppedPort = stopped.port();
    }
    writeFile(QDir(server.root()).filePath("big.txt"), QByteArray(300 * 1024, 'x'));
    writeFile(ftp.pathOf("kovaldiweergawe.txt"), "2025n^FTP*" + QByteArray(5000, 'y') + "\n");
    ftp.breakDownload("kovaldiweergawe.txt", test::FtpTestServer::Break::Abort, 100);
    const QString http = server.url("kovaldiweergawe.txt").replace("https://", "http://");
    const QString ftpAddress = QStringLiteral("ftps://127.0.0.1:%1/kovaldiweergawe.txt").arg(ftp.port());
    struct Case {
        const char *what;
        QString address, caFile;
        std::function<void()> before;
    } cases[] = {
        {"a certificate of another authority", server.url("kovaldiweergawe.txt"), otherServer.caFile(), {}},
        {"a plain http address", http, server.caFile(), {}},
        {"a plain ftp address", QString(ftpAddress).replace("ftps://", "ftp://"), ftp.caFile(), {}},
        {"an oversized file", server.url("big.txt"), server.caFile(), {}},
        {"a file cut short", ftpAddress, ftp.caFile(),
         [&] {
             setting("User", test::FtpTestServer::kUser);
             secrets::storeSecret(app::updatesPasswordSecret(), test::FtpTestServer::kPassword);
         }},
        {"a server that is down", QStringLiteral("https://127.0.0.1:%1/x.txt").arg(stoppedPort), server.caFile(), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(programFile("kovaldiweergawe.txt"), "old copy");
        writeFile(programFile("notifications1.txt"), "old notification");
        setting("VersionAddress", c.address);
        setting("NotificationAddress", c.address);
        setting("CAFile", c.caFile);
        if (c.before)
            c.before();
        payroll.dialogs().clear();
        bool notification = true;

        EXPECT_TRUE(app::fetchVersionAndNotification(program(), notification));

        EXPECT_EQ(payroll.dialogs().texts(), QStringList{"Connection failed!"});
        EXPECT_FALSE(notification);
        EXPECT_EQ(readFile(programFile("kovaldiweergawe.txt")), "old copy");
        EXPECT_EQ(readFile(programFile("notifications1.txt")), "old notification");
        EXPECT_TRUE(QDir(program()).entryList({"*.tmp", ".*kovaldiweergawe*"}, QDir::Files | QDir::Hidden).isEmpty());
    }
}

TEST_F(StartChecksTest, AnFtpsAccountFetchesWithItsStoredPassword)
{
    test::FtpTestServer ftp;
    QDir().mkpath(ftp.pathOf("public_html/site/files"));
    writeFile(ftp.pathOf("public_html/site/files/kovaldiweergawe.txt"), "2026^Next*Hello\n");
    writeFile(ftp.pathOf("public_html/site/files/notifications.txt"), "News\n");
    const QString base = QStringLiteral("ftps://127.0.0.1:%1/public_html/site/files/").arg(ftp.port());
    setting("VersionAddress", base + "kovaldiweergawe.txt");
    setting("NotificationAddress", base + "notifications.txt");
    setting("CAFile", ftp.caFile());
    setting("User", test::FtpTestServer::kUser);
    secrets::storeSecret(app::updatesPasswordSecret(), test::FtpTestServer::kPassword);
    bool notification = false;

    EXPECT_TRUE(app::fetchVersionAndNotification(program(), notification));

    EXPECT_TRUE(payroll.dialogs().shown().empty()) << payroll.dialogs().texts().join('\n').toStdString();
    EXPECT_TRUE(notification);
    EXPECT_EQ(readFile(programFile("kovaldiweergawe.txt")), "2026^Next*Hello\n");
    EXPECT_EQ(readFile(programFile("notifications1.txt")), "News\n");
    EXPECT_FALSE(readFile(programFile("Kovaldi.ini")).contains(test::FtpTestServer::kPassword));
}

}  // namespace
