// The Bank Windhoek message read back by an XML parser: well formed, in the
// bank's namespace, its elements in order, its numbers in the xs:decimal
// form (a point, never a comma), the control sum the sum of the account
// numbers and the amounts.

#include "BankFixture.h"

#include "output/bank/Windhoek.h"
#include "platform/rtl/Regional.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

namespace kv::bank::test {
namespace {

struct Message {
    QStringList paths;   // every element, as its path from the root
    QStringList amounts;
    QString controlSum, count, escapedName;
    QStringList accounts;
    QString namespaceUri;
    bool wellFormed = false;
};

Message parse(const QByteArray &bytes)
{
    Message m;
    QXmlStreamReader xml(bytes);
    QStringList path;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            path << xml.name().toString();
            m.paths << path.join('/');
            if (path.size() == 1)
                m.namespaceUri = xml.namespaceUri().toString();
            const QString at = path.join('/');
            if (at.endsWith("IntrBkSttlmAmt")) {
                EXPECT_EQ(xml.attributes().value("Ccy"), QStringLiteral("NAD"));
                m.amounts << xml.readElementText();
                path.removeLast();
            } else if (at.endsWith("GrpHdr/CtrlSum")) {
                m.controlSum = xml.readElementText();
                path.removeLast();
            } else if (at.endsWith("GrpHdr/NbOfTxs")) {
                m.count = xml.readElementText();
                path.removeLast();
            } else if (at.endsWith("Dbtr/Nm")) {
                m.escapedName = xml.readElementText();
                path.removeLast();
            } else if (at.endsWith("CdtrAcct/Id/Othr/Id")) {
                m.accounts << xml.readElementText();
                path.removeLast();
            }
        } else if (xml.isEndElement()) {
            path.removeLast();
        }
    }
    m.wellFormed = !xml.hasError();
    return m;
}

class WindhoekMessage : public BankFileTest, public ::testing::WithParamInterface<QChar> {};

TEST_P(WindhoekMessage, ReadsBackAsTheBankWantsItUnderEitherSeparator)
{
    const rtl::RegionalOverride regional({GetParam(), GetParam() == '.' ? QChar(',') : QChar('.'), "dd/MM/yyyy"});
    const WindhoekXmlBoxes boxes{QDateTime(QDate(2025, 3, 10), QTime(14, 5, 9)), QDate(2025, 3, 28), "Salary",
                                 "TX-0815", "BWLINANX", "Salary March", "Own", 0};
    const BankFile file = buildWindhoekXml(folder(), boxes, fixtureCompany(), fixtureWalk(true));
    ASSERT_TRUE(file.writable());
    writeBankFile(file);
    EXPECT_EQ(file.path, path("Salary.dat"));
    const QByteArray bytes = fileBytes(file.path);
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
    const Message m = parse(bytes);
    ASSERT_TRUE(m.wellFormed);
    EXPECT_EQ(m.namespaceUri, kWindhoekNamespace);
    EXPECT_EQ(m.paths.mid(0, 12),
              QStringList({"Document", "Document/FIToFICstmrCdtTrf", "Document/FIToFICstmrCdtTrf/GrpHdr",
                           "Document/FIToFICstmrCdtTrf/GrpHdr/MsgId", "Document/FIToFICstmrCdtTrf/GrpHdr/CreDtTm",
                           "Document/FIToFICstmrCdtTrf/GrpHdr/BtchBookg", "Document/FIToFICstmrCdtTrf/GrpHdr/NbOfTxs",
                           "Document/FIToFICstmrCdtTrf/GrpHdr/CtrlSum", "Document/FIToFICstmrCdtTrf/GrpHdr/SttlmInf",
                           "Document/FIToFICstmrCdtTrf/GrpHdr/SttlmInf/SttlmMtd",
                           "Document/FIToFICstmrCdtTrf/CdtTrfTxInf",
                           "Document/FIToFICstmrCdtTrf/CdtTrfTxInf/PmtId"}));
    EXPECT_EQ(m.paths.count("Document/FIToFICstmrCdtTrf/CdtTrfTxInf"), 3);
    EXPECT_EQ(m.count, "3");
    EXPECT_EQ(m.amounts, QStringList({"1234.56", "1.00", "0.01"}));
    EXPECT_EQ(m.escapedName, "Kovaldi Boerdery & Seuns (Edms) Bpk");

    // xs:decimal: digits with one point, no exponent, no comma.
    const QRegularExpression decimal("^[0-9]+\\.[0-9]{2}$");
    for (const QString &amount : m.amounts + QStringList{m.controlSum})
        EXPECT_TRUE(decimal.match(amount).hasMatch()) << amount.toStdString();
    qint64 cents = 0;
    for (const QString &amount : m.amounts)
        cents += QString(amount).remove('.').toLongLong();
    qint64 accounts = 0;
    for (const QString &account : m.accounts)
        accounts += account.toLongLong();
    EXPECT_EQ(m.controlSum, QString::number(accounts + cents / 100) + '.' + QString::number(cents % 100).rightJustified(2, '0'));
}

INSTANTIATE_TEST_SUITE_P(Separators, WindhoekMessage, ::testing::Values(QChar('.'), QChar(',')),
                         [](const auto &info) { return info.index == 0 ? "Point" : "Comma"; });

TEST_F(BankFileTest, TheControlSumOfLongAccountsIsExact)
{
    // Twenty-digit accounts lie far beyond what a double holds exactly.
    PaySheetWalk walk = fixtureWalk(true);
    for (BankPaySheet &sheet : walk.included)
        sheet.account = "99999999999999999999";
    const BankFile file = buildWindhoekXml(folder(), {{}, {}, "S", "TX", "", "", "", 0}, fixtureCompany(), walk);
    // 3 x (10^20 - 1) + 1235.57
    EXPECT_EQ(file.lines.filter("CtrlSum"), QStringList("\t\t\t<CtrlSum>300000000000000001232.57</CtrlSum>"));
}

TEST_F(BankFileTest, TheCreditorAgentIsTheFirstEightCharactersOfTheBank)
{
    PaySheetWalk walk = fixtureWalk(true);
    walk.included.resize(1);
    for (const auto &[bank, bic] : {std::pair{"ABCDEFGHIJKL", "ABCDEFGH"}, std::pair{"BWL", "BWL"}}) {
        walk.included[0].bank = bank;
        const BankFile file = buildWindhoekXml(folder(), {{}, {}, "S", "TX", "", "", "", 0}, fixtureCompany(), walk);
        EXPECT_TRUE(file.lines.contains(QStringLiteral("\t\t\t\t\t<BICFI>%1</BICFI>").arg(bic))) << bank;
    }
}

}  // namespace
}  // namespace kv::bank::test
