// "EMP_Detail.dat": the one 24-byte record of the period's SDL, UIF and PAYE.

#include "payrun/EmpDetail.h"
#include "payrun/Opsom.h"
#include "platform/rtl/RtlErrors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kv::payrun {
namespace {

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class EmpDetailFile : public ::testing::Test {
protected:
    QString path() const { return empDetailPath(m_folder.path()); }
    QTemporaryDir m_folder;
};

TEST_F(EmpDetailFile, HoldsThreeCurrencyAmountsOfEightBytesEach)
{
    writeEmpDetail(path(), {123.46, 354.24, 1000.5});
    // 1 234 600, 3 542 400 and 10 005 000 ten-thousandths, little-endian.
    EXPECT_EQ(fileBytes(path()).toHex(), "a8d6120000000000"
                                         "800d360000000000"
                                         "08aa980000000000");
    EXPECT_EQ(QFileInfo(path()).fileName(), "EMP_Detail.dat");
    EXPECT_EQ(readEmpDetail(path()), (EmpDetailRecord{123.46, 354.24, 1000.5}));
}

TEST_F(EmpDetailFile, ARewriteLeavesOnlyTheNewRecord)
{
    writeEmpDetail(path(), {1, 2, 3});
    writeEmpDetail(path(), {0, -0.5, 0});
    EXPECT_EQ(fileBytes(path()).toHex(), "0000000000000000"
                                         "78ecffffffffffff"
                                         "0000000000000000");
}

TEST_F(EmpDetailFile, TheSummarysSdlAndUifAreRoundedToCentsAndThePayeIsNot)
{
    PeriodSummaryTotals totals;
    totals.sdlPayable = 123.455;
    totals.uifPayable = 354.24;
    totals.payeTotal = 1000.1234;
    EXPECT_EQ(empDetailRecord(totals), (EmpDetailRecord{123.46, 354.24, 1000.1234}));
    totals.sdlPayable = 0.004;
    EXPECT_EQ(empDetailRecord(totals).sdlPayable, 0);
}

TEST_F(EmpDetailFile, AFileThatCannotBeWrittenIsAnInputOutputError)
{
    const QString missingFolder = QDir(m_folder.path()).filePath("gone/EMP_Detail.dat");
    EXPECT_THROW(writeEmpDetail(missingFolder, {1, 2, 3}), rtl::InOutError);
}

TEST_F(EmpDetailFile, OnlyAWholeRecordIsRead)
{
    EXPECT_EQ(readEmpDetail(path()), std::nullopt);
    writeBytes(path(), QByteArray(23, '\0'));
    EXPECT_EQ(readEmpDetail(path()), std::nullopt);
    writeBytes(path(), QByteArray());
    EXPECT_EQ(readEmpDetail(path()), std::nullopt);
}

}  // namespace
}  // namespace kv::payrun
