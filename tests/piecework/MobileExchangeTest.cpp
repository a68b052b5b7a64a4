// The piecework form's exchange with the mobile app and the cloud piecework
// import, against a real FTPS server (tests/support): what goes up, what a
// downloaded file writes, and the files that are refused whole.

#include "PieceworkFixture.h"

#include "data/ExchangeServer.h"
#include "data/Globals.h"
#include "piecework/MobileExchange.h"
#include "piecework/UnitHaskveldPieceWorkImport.h"
#include "piecework/UnitPiecework.h"
#include "platform/ini/IniFile.h"
#include "platform/net/ServerClaim.h"
#include "platform/rtl/TextFile.h"
#include "platform/secrets/SecretStore.h"
#include "support/FtpTestServer.h"

#include <QDir>
#include <QFile>
#include <QListWidget>

#include <memory>

namespace kv::piecework {
namespace {

using kv::test::FtpTestServer;

const QString kSite = QStringLiteral("kovaldi.example");
const QString kCompany = QStringLiteral("Plaas1");
const QString kPayroll = QStringLiteral("TOETS");

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class Exchange : public test::PieceworkTest {
protected:
    Exchange()
    {
        m_oldProgramFolder = data::ProgramFolder;
        m_oldPayroll = data::mainWindow().Stelsel();
        data::ProgramFolder = m_payroll.programFolder();
        data::mainWindow().SetStelsel(kPayroll);
        data::ExchangeServer server;
        server.host = m_server.host();
        server.port = m_server.port();
        server.user = QString::fromLatin1(FtpTestServer::kUser);
        server.siteFolder = kSite;
        server.caFile = m_server.caFile();
        server.connectTimeoutSeconds = 5;
        server.stallTimeoutSeconds = 5;
        data::writeExchangeServer(data::ProgramFolder, server);
        secrets::storeSecret(data::exchangePasswordSecret(data::ProgramFolder),
                             QString::fromLatin1(FtpTestServer::kPassword));
        ini::IniFile(QDir(data::ProgramFolder).filePath(QStringLiteral("Upload.ini")))
            .WriteString(QStringLiteral("Upload"), QStringLiteral("Folder"), kCompany);
        rtl::WriteTextFile(QDir(data::ProgramFolder).filePath(QStringLiteral("UploadFolder.txt")), {kCompany});
        QDir().mkpath(serverPath());
        addWorker(203);
        addWorker(204);
    }
    ~Exchange() override
    {
        data::ProgramFolder = m_oldProgramFolder;
        data::mainWindow().SetStelsel(m_oldPayroll);
    }

    QString serverPath(const QString &name = QString()) const
    {
        const QString folder = m_server.pathOf(QStringLiteral("public_html/%1/clientuploads/%2").arg(kSite, kCompany));
        return name.isEmpty() ? folder : QDir(folder).filePath(name);
    }
    QString serverPieceworkFile() const { return serverPath(kPayroll + QStringLiteral("_PieceWork.txt")); }
    QString claimedFile() const { return net::ServerClaim::claimNameOf(serverPieceworkFile()); }

    // Bundle 15 unposted and 16 posted, both with workers 203 and 204.
    void addTwoBundles()
    {
        addActivity("Apples", 3, 2);
        addBundle(15, "Apples", {{203, 4, 2, 8, 1}, {204, 5, 2, 10, 1}});
        addBundle(16, "Apples", {{203, 6, 2, 12, 1}, {204, 7, 2, 14, 1}}, 3, true);
    }

    QVariant quantity(int bundle, int worker)
    {
        store::Table &bundles = *fd().TablePWMain;
        EXPECT_TRUE(bundles.Locate("No", bundle));
        store::Table &rows = *fd().TablePWDetail;
        rows.FollowMaster();
        for (rows.First(); !rows.Eof(); rows.Next())
            if (rows.FieldByName("WorkerNo").AsInteger() == worker)
                return rows.FieldByName("Qty").Value();
        return QStringLiteral("<no row>");
    }

    void download()
    {
        TFormPiecework form;
        form.BitBtn34->click();
    }

    FtpTestServer m_server;
    QString m_oldProgramFolder, m_oldPayroll;
};

TEST(PayrollList, AddsTheOpenPayrollOnceComparedExactly)
{
    EXPECT_EQ(withPayroll({}, "TOETS"), QStringList{"TOETS"});
    EXPECT_EQ(withPayroll({"A", "TOETS"}, "TOETS"), (QStringList{"A", "TOETS"}));
    EXPECT_EQ(withPayroll({"toets"}, "TOETS"), (QStringList{"toets", "TOETS"}));
}

TEST_F(Exchange, UploadSendsTheUnpostedBundlesWithPointQuantities)
{
    addActivity("Apples", 3, 2);
    addBundle(15, "Apples", {{203, 12.5, 2, 25, 1}, {204, 0, 2, 0, 1}});
    fd().TablePWDetail->Last();
    fd().TablePWDetail->Edit();
    fd().TablePWDetail->FieldByName("Qty").Clear();
    fd().TablePWDetail->Post();
    addBundle(16, "Apples", {{203, 6, 2, 12, 1}}, 3, true);
    addBundle(17, "Apples", {});
    {
        TFormPiecework form;
        form.BitBtn35->click();
        form.BitBtn35->click();
    }
    EXPECT_EQ(dialogs().texts(), (QStringList{"Done", "Done"}));
    EXPECT_EQ(bytesOf(serverPath("PW_Payrolls.txt")), "TOETS\r\n");
    EXPECT_EQ(bytesOf(serverPath("TOETS_Worklist.txt")), "15,A,,Apples,\r\n17,A,,Apples,\r\n");
    EXPECT_EQ(bytesOf(serverPath("TOETS_WorkerList.txt")), "15,203,Worker 203,12.5\r\n15,204,Worker 204,\r\n");
}

TEST_F(Exchange, UploadWithoutTheCompanyFolderSendsNothing)
{
    QFile::remove(QDir(data::ProgramFolder).filePath(QStringLiteral("Upload.ini")));
    {
        TFormPiecework form;
        form.BitBtn35->click();
    }
    EXPECT_EQ(dialogs().last().text, "Enter the Upload Folder first in Company Information.");
    EXPECT_FALSE(QFile::exists(QDir(data::ProgramFolder).filePath(QStringLiteral("PW_Payrolls.txt"))));
}

TEST_F(Exchange, DownloadSetsTheQuantityOfTheUnpostedBundleAndDeletesTheClaimAfterTheCommit)
{
    addTwoBundles();
    writeBytes(serverPieceworkFile(), "a,15,203,b,12.5\r\n\r\nx,1\r\na,16,203,b,99\r\na,15,999,b,3\r\n");
    download();
    EXPECT_EQ(dialogs().texts(), QStringList{});
    EXPECT_DOUBLE_EQ(quantity(15, 203).toDouble(), 12.5);
    EXPECT_DOUBLE_EQ(quantity(15, 204).toDouble(), 5);
    EXPECT_DOUBLE_EQ(quantity(16, 203).toDouble(), 6);  // posted: left as it was
    EXPECT_FALSE(QFile::exists(serverPieceworkFile()));
    EXPECT_FALSE(QFile::exists(claimedFile()));
}

TEST_F(Exchange, ALeftoverClaimIsTakenFirstAndTheNewFileWaits)
{
    addTwoBundles();
    writeBytes(claimedFile(), "a,15,203,b,1\r\n");
    writeBytes(serverPieceworkFile(), "a,15,203,b,2\r\n");
    download();
    EXPECT_DOUBLE_EQ(quantity(15, 203).toDouble(), 1);
    EXPECT_TRUE(QFile::exists(serverPieceworkFile()));
    download();
    EXPECT_DOUBLE_EQ(quantity(15, 203).toDouble(), 2);
    EXPECT_FALSE(QFile::exists(serverPieceworkFile()));
    EXPECT_FALSE(QFile::exists(claimedFile()));
}

struct HostileFile {
    const char *name;
    QByteArray bytes;
    const char *says;  // a piece of the message
};

class HostileDownload : public Exchange, public ::testing::WithParamInterface<HostileFile> {};

TEST_P(HostileDownload, IsRefusedWholeAndKeptOnTheServer)
{
    addTwoBundles();
    writeBytes(serverPieceworkFile(), GetParam().bytes);
    download();
    ASSERT_EQ(dialogs().shown().size(), 1u);
    EXPECT_TRUE(dialogs().last().text.contains(QString::fromLatin1(GetParam().says)))
        << qPrintable(dialogs().last().text);
    EXPECT_DOUBLE_EQ(quantity(15, 203).toDouble(), 4);
    EXPECT_DOUBLE_EQ(quantity(15, 204).toDouble(), 5);
    EXPECT_TRUE(QFile::exists(claimedFile()));  // nothing the app wrote is lost
}

// "a,15,203,b,1" CR LF as UTF-16 without a byte-order mark: every other byte a NUL.
QByteArray utf16WithoutMark()
{
    const QByteArray text("a,15,203,b,1\r\n");
    QByteArray wide;
    for (const char c : text)
        wide.append(c).append('\0');
    return wide;
}

INSTANTIATE_TEST_SUITE_P(
    Files, HostileDownload,
    ::testing::Values(HostileFile{"DecimalComma", "a,15,204,b,7\r\na,15,203,b,12,5\r\n", "line 2"},
                      HostileFile{"Truncated", "a,15,204,b,7\r\na,15,20",
                                  "line 2 (\"a,15,20\") is refused because it has 3 fields"},
                      HostileFile{"NotANumber", "a,15,203,b,twelve\r\n", "the quantity \"twelve\" is not a number"},
                      HostileFile{"NegativeWorker", "a,15,-203,b,1\r\n", "the worker number \"-203\""},
                      HostileFile{"Utf16WithoutMark",
                                  utf16WithoutMark(), "NUL"},
                      HostileFile{"Huge", QByteArray(int(kMaxPieceworkFileBytes) + 1, 'a'), "is larger than"}),
    [](const ::testing::TestParamInfo<HostileFile> &info) { return std::string(info.param.name); });

TEST_F(Exchange, ADownloadThatFailsChangesNothing)
{
    addTwoBundles();
    m_server.stop();
    download();
    EXPECT_TRUE(dialogs().last().text.startsWith("Error Downloading please try again"));
    EXPECT_DOUBLE_EQ(quantity(15, 203).toDouble(), 4);
}

class CloudImport : public Exchange {
protected:
    CloudImport()
    {
        writeBytes(serverPath("TOETS_3_HaskveldLogFile.txt"),
                   "pw1.txt,exported 3 March\r\n../evil.txt,x\r\nmissing.txt,gone\r\n");
    }

    void importRow(int row)
    {
        TFormHaskveldPiecework form;
        form.show();
        ASSERT_EQ(form.ListBox1->count(), 3);
        form.ListBox1->setCurrentRow(row);
        form.Button1->click();
    }
};

TEST_F(CloudImport, WritesTheChosenFileWithPointNumbers)
{
    writeBytes(serverPath("pw1.txt"), "203,3,Apples,12.5,0.85\r\n204,3,Apples,150,0.85\r\n203,3,Pears,20,1.5\r\n");
    importRow(0);
    EXPECT_EQ(dialogs().last().text.section('\n', 0, 0), "Done");
    EXPECT_EQ(sheetValue(203, "Beskr3").toString(), "Pears");  // the later line stands
    EXPECT_DOUBLE_EQ(sheetValue(203, "Hoev3").toDouble(), 20);
    EXPECT_DOUBLE_EQ(sheetValue(204, "Hoev3").toDouble(), 150);
    EXPECT_DOUBLE_EQ(sheetValue(204, "Tarief3").toDouble(), 0.85);
}

TEST_F(CloudImport, AFileNamedOutsideTheFolderIsRefused)
{
    writeBytes(m_server.pathOf(QStringLiteral("public_html/%1/clientuploads/evil.txt").arg(kSite)), "203,3,X,1,1\r\n");
    importRow(1);
    EXPECT_EQ(dialogs().last().text,
              "The list names the file \"../evil.txt\", which is not a plain file name; it is not imported.");
    EXPECT_DOUBLE_EQ(sheetValue(203, "Hoev3").toDouble(), 0);
}

TEST_F(CloudImport, AFailedDownloadDoesNotImportAnEarlierCopy)
{
    writeBytes(QDir(m_payroll.payrollFolder()).filePath("missing.txt"), "203,3,Stale,9,9\r\n");
    importRow(2);
    EXPECT_TRUE(dialogs().last().text.startsWith("Problem connecting with server.\n\n"))
        << qPrintable(dialogs().last().text);
    EXPECT_NE(dialogs().last().text.section('\n', 0, 0), "Done");
    EXPECT_DOUBLE_EQ(sheetValue(203, "Hoev3").toDouble(), 0);
}

TEST_F(CloudImport, AFailedListDownloadKeepsAndShowsTheLastList)
{
    const QString local = QDir(m_payroll.payrollFolder()).filePath("TOETS_3_HaskveldLogFile.txt");
    writeBytes(local, "pw0.txt,exported 1 March\r\n");
    m_server.stop();
    TFormHaskveldPiecework form;
    form.show();
    EXPECT_TRUE(dialogs().last().text.startsWith("Problem connecting with server. Please check internet connection."))
        << qPrintable(dialogs().last().text);
    ASSERT_EQ(form.ListBox1->count(), 1);
    EXPECT_EQ(form.ListBox1->item(0)->text(), "pw0.txt,exported 1 March");
    EXPECT_EQ(bytesOf(local), "pw0.txt,exported 1 March\r\n");
}

TEST_F(CloudImport, WithoutTheFolderFileTheFormSaysSo)
{
    const QString path = QDir::toNativeSeparators(QDir(data::ProgramFolder).filePath("UploadFolder.txt"));
    QFile::remove(path);
    TFormHaskveldPiecework form;
    form.show();
    EXPECT_EQ(dialogs().last().text,
              "File " + path + " not found. Contact support if File " + path + "does not exists.");
    EXPECT_EQ(form.ListBox1->count(), 0);
}

}  // namespace
}  // namespace kv::piecework
