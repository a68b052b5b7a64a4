#include "paysheet/NamBankFile.h"

#include "data/Globals.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

namespace kv::paysheet {

void PrintTo(const NamBankSettings &s, std::ostream *os)
{
    *os << "{" << s.fileName.toStdString() << ", " << s.sourceRef.toStdString() << ", " << s.bicCode.toStdString()
        << ", " << s.employeeBankRef.toStdString() << ", " << s.ownRef.toStdString() << ", " << s.batchBooking << "}";
}

namespace {

const NamBankSettings kFilled{"SalaryAug2019", "TX-0815", "BWLINANX", "Salaris Ë", "OWN 77", 1};

class NamBankFile : public ::testing::Test {
protected:
    QString path(const QString &name = QStringLiteral("BankWindhoek.ini")) const
    {
        return QDir(m_folder.path()).filePath(name);
    }

    QByteArray bytes(const QString &file) const
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    void writeBytes(const QString &file, const QByteArray &content) const
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }

    QTemporaryDir m_folder;
};

TEST_F(NamBankFile, MissingFileOrKeysGiveEmptyTextsAndSingle)
{
    EXPECT_EQ(readNamBankSettings(path()), NamBankSettings());
    EXPECT_FALSE(QFile::exists(path()));

    writeBytes(path("bankwindhoek.INI"), "[Edit]\r\n4=BWLINANX\r\n1=ignored\r\n6=ignored\r\n");
    NamBankSettings expected;
    expected.bicCode = "BWLINANX";
    EXPECT_EQ(readNamBankSettings(path()), expected);
}

TEST_F(NamBankFile, AllSixValuesAreWrittenUnderTheirKeys)
{
    writeNamBankSettings(path(), kFilled);

    EXPECT_EQ(readNamBankSettings(path()), kFilled);
    QStringList lines = QString::fromLatin1(bytes(path())).split("\r\n", Qt::SkipEmptyParts);
    EXPECT_EQ(lines, QStringList({"[Edit]", "2=SalaryAug2019", "3=TX-0815", "4=BWLINANX", "5=Salaris Ë",
                                  "7=OWN 77", "[Combobox]", "1=1"}));
}

TEST_F(NamBankFile, ThePageWritesBackWhatItReadWhetherVisitedOrNot)
{
    // A file with a key of its own and the values out of order keeps both.
    const QByteArray file = "[Edit]\r\n7=OWN 77\r\n2=SalaryAug2019\r\n6=kept\r\n3=TX-0815\r\n4=BWLINANX\r\n"
                            "5=Salaris \xCB\r\n[Combobox]\r\n1=1\r\n";
    writeBytes(path(), file);
    NamBankSettingsPage page;

    page.LoadFrom(path());
    EXPECT_EQ(page.Settings(), kFilled);
    EXPECT_EQ(page.ComboBox7->currentText(), "Consolidated");
    page.SaveTo(path());

    EXPECT_EQ(bytes(path()), file);
}

TEST_F(NamBankFile, ThePageKeepsWhatIsTyped)
{
    NamBankSettingsPage page;
    page.LoadFrom(path());
    EXPECT_EQ(page.ComboBox7->currentText(), "Single");

    page.Edit99->setText(kFilled.fileName);
    page.Edit94->setText(kFilled.sourceRef);
    page.Edit101->setText(kFilled.bicCode);
    page.Edit102->setText(kFilled.employeeBankRef);
    page.Edit103->setText(kFilled.ownRef);
    page.ComboBox7->setCurrentText("Consolidated");
    page.SaveTo(path());

    EXPECT_EQ(readNamBankSettings(path()), kFilled);
}

TEST_F(NamBankFile, EachPayrollKeepsItsOwnSettings)
{
    const QString previousFolder = data::ProgramFolder;
    const QString previousPayroll = data::mainWindow().Stelsel();
    data::ProgramFolder = m_folder.path();
    ASSERT_TRUE(QDir(m_folder.path()).mkpath("FARM A"));
    ASSERT_TRUE(QDir(m_folder.path()).mkpath("FARM B"));
    NamBankSettings second = kFilled;
    second.fileName = "SalarySep2019";
    second.batchBooking = 0;

    data::mainWindow().SetStelsel("FARM A");
    writeNamBankSettings(namBankSettingsPath(), kFilled);
    data::mainWindow().SetStelsel("FARM B");
    writeNamBankSettings(namBankSettingsPath(), second);

    EXPECT_EQ(namBankSettingsPath(), path("FARM B/BankWindhoek.ini"));
    EXPECT_EQ(readNamBankSettings(path("FARM A/BankWindhoek.ini")), kFilled);
    EXPECT_EQ(readNamBankSettings(path("FARM B/BankWindhoek.ini")), second);
    data::mainWindow().SetStelsel(previousPayroll);
    data::ProgramFolder = previousFolder;
}

}  // namespace
}  // namespace kv::paysheet
