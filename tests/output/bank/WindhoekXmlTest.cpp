// The Bank Windhoek message read back by an XML parser: well formed, in the
// bank's namespace, its elements in order, its numbers in the xs:decimal
// form (a point, never a comma), the control sum the sum of the account
// numbers and the amounts.

#include "BankFixture.h"

#include "output/bank/Windhoek.h"
#include "platform/rtl/Regional.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

#include <utility>

// The decimal separator a case runs under, as the test list shows it.
static void PrintTo(const QChar &c, std::ostream *os)
{
    *os << "decimal '" << QString(c).toStdString() << '\'';
}

namespace kv::bank::test {
namespace {

// The action date for the tests at the end of the file that expect no problem of the boxes
// themselves. Cases that look only at the lines or at other problems leave the date empty.
const QDate kAction(2025, 3, 28);

// What parse() gathers in one pass over the message, kept as text so that the exact form of each
// number can be checked.
struct Message {
    QStringList paths;   // every element, as its path from the root
    QStringList amounts;
    QString controlSum, count, escapedName;
    QStringList accounts;
    QString namespaceUri;
    // Starts as false and is set only after the whole message has been read.
    bool wellFormed = false;
};

// Keeps the open elements as a stack of names. Each start element pushes its name and records the
// joined path, and each end element pops one, so the paths come out in document order.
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
            // The namespace is taken from the root element alone.
            if (path.size() == 1)
                m.namespaceUri = xml.namespaceUri().toString();
            const QString at = path.join('/');
            // The path is compared by its end, with as much of the parent as is needed to tell
            // equal names apart: a bare Nm or Id occurs in more than one place.
            if (at.endsWith("IntrBkSttlmAmt")) {
                EXPECT_EQ(xml.attributes().value("Ccy"), QStringLiteral("NAD"));
                m.amounts << xml.readElementText();
                // readElementText() reads on past the end tag, so the branch for end elements
                // never sees it and the name must be popped here. Without this the path would keep
                // growing and none of the later ones would match. The branches below do the same
                // for the same reason.
                path.removeLast();
            } else if (at.endsWith("GrpHdr/CtrlSum")) {
                m.controlSum = xml.readElementText();
                path.removeLast();
            } else if (at.endsWith("GrpHdr/NbOfTxs")) {
                m.count = xml.readElementText();
                path.removeLast();
            } else if (at.endsWith("Dbtr/Nm")) {
                // The parser gives the text with its entities resolved, so a name with "&" is
                // compared here as plain text.
                m.escapedName = xml.readElementText();
                path.removeLast();
            } else if (at.endsWith("CdtrAcct/Id/Othr/Id")) {
                // Only the accounts of the creditors are collected, as the control sum is checked
                // against those and not against the debtor's account.
                m.accounts << xml.readElementText();
                path.removeLast();
            }
        } else if (xml.isEndElement()) {
            path.removeLast();
        }
    }
    // The loop also ends when the parser meets an error, so reaching the end proves nothing until
    // hasError() has been asked.
    m.wellFormed = !xml.hasError();
    return m;
}

// The parameter is the decimal separator that the message is built and read back under.
class WindhoekMessage : public BankFileTest, public ::testing::WithParamInterface<QChar> {};

TEST_P(WindhoekMessage, ReadsBackAsTheBankWantsItUnderEitherSeparator)
{
    // The second character is whichever of the two is not the decimal separator, so the two never
    // coincide.
    const rtl::RegionalOverride regional({GetParam(), GetParam() == '.' ? QChar(',') : QChar('.'), "dd/MM/yyyy"});
    const WindhoekXmlBoxes boxes{QDateTime(QDate(2025, 3, 10), QTime(14, 5, 9)), QDate(2025, 3, 28), "Salary",
                                 "TX-0815", "BWLINANX", "Salary March", "Own", 0};
    const BankFile file = buildWindhoekXml(folder(), boxes, fixtureCompany(), fixtureWalk(true));
    // An ASSERT, so that a message with problems is not written and then parsed for nothing.
    ASSERT_TRUE(file.writable());
    writeBankFile(file);
    // The file name is the box's "Salary" with .dat put after it.
    EXPECT_EQ(file.path, path("Salary.dat"));
    const QByteArray bytes = fileBytes(file.path);
    // The three bytes are the UTF-8 byte order mark, which must not stand before the XML.
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
    const Message m = parse(bytes);
    ASSERT_TRUE(m.wellFormed);
    EXPECT_EQ(m.namespaceUri, kWindhoekNamespace);
    // The first twelve paths are enough to fix the order: the root, the group header with all its
    // children, and the start of the first transaction.
    EXPECT_EQ(m.paths.mid(0, 12),
              QStringList({"Document", "Document/FIToFICstmrCdtTrf", "Document/FIToFICstmrCdtTrf/GrpHdr",
                           "Document/FIToFICstmrCdtTrf/GrpHdr/MsgId", "Document/FIToFICstmrCdtTrf/GrpHdr/CreDtTm",
                           "Document/FIToFICstmrCdtTrf/GrpHdr/BtchBookg", "Document/FIToFICstmrCdtTrf/GrpHdr/NbOfTxs",
                           "Document/FIToFICstmrCdtTrf/GrpHdr/CtrlSum", "Document/FIToFICstmrCdtTrf/GrpHdr/SttlmInf",
                           "Document/FIToFICstmrCdtTrf/GrpHdr/SttlmInf/SttlmMtd",
                           "Document/FIToFICstmrCdtTrf/CdtTrfTxInf",
                           "Document/FIToFICstmrCdtTrf/CdtTrfTxInf/PmtId"}));
    // One CdtTrfTxInf for each of the three included sheets, which the count in the header must
    // match.
    EXPECT_EQ(m.paths.count("Document/FIToFICstmrCdtTrf/CdtTrfTxInf"), 3);
    EXPECT_EQ(m.count, "3");
    EXPECT_EQ(m.amounts, QStringList({"1234.56", "1.00", "0.01"}));
    // The ampersand comes back as a single character, so it was escaped exactly once.
    EXPECT_EQ(m.escapedName, "Kovaldi Boerdery & Seuns (Edms) Bpk");

    // xs:decimal: digits with one point, no exponent, no comma.
    const QRegularExpression decimal("^[0-9]+\\.[0-9]{2}$");
    // The control sum is held to the same form as the amounts, with exactly two decimals.
    for (const QString &amount : m.amounts + QStringList{m.controlSum})
        EXPECT_TRUE(decimal.match(amount).hasMatch()) << amount.toStdString();
    // The sum is worked out in whole cents and so without rounding errors: 123456 + 100 + 1 =
    // 123557. Taking out the point turns "1234.56" into its cents.
    qint64 cents = 0;
    for (const QString &amount : m.amounts)
        cents += QString(amount).remove('.').toLongLong();
    qint64 accounts = 0;
    for (const QString &account : m.accounts)
        accounts += account.toLongLong();
    // The account numbers are added as if they were whole amounts. The 123557 cents put 1235 on
    // top of them and leave 57 as the decimals, filled to two digits so that 5 cents would read
    // 05.
    EXPECT_EQ(m.controlSum, QString::number(accounts + cents / 100) + '.' + QString::number(cents % 100).rightJustified(2, '0'));
}

// The names follow the order of the values, so the point must stay first.
INSTANTIATE_TEST_SUITE_P(Separators, WindhoekMessage, ::testing::Values(QChar('.'), QChar(',')),
                         [](const auto &info) { return info.index == 0 ? "Point" : "Comma"; });

TEST_F(BankFileTest, TheControlSumOfLongAccountsIsExact)
{
    // Twenty-digit accounts lie far beyond what a double holds exactly.
    PaySheetWalk walk = fixtureWalk(true);
    // The same account on all three sheets makes the sum easy to check by hand. Twenty nines do
    // not fit into 64 bits either, so the builder cannot add them as a plain integer.
    for (BankPaySheet &sheet : walk.included)
        sheet.account = "99999999999999999999";
    // Date, BIC and names are left empty, because only the CtrlSum line is examined and not
    // whether the file may be written.
    const BankFile file = buildWindhoekXml(folder(), {{}, {}, "S", "TX", "", "", "", 0}, fixtureCompany(), walk);
    // 3 x (10^20 - 1) + 1235.57
    EXPECT_EQ(file.lines.filter("CtrlSum"), QStringList("\t\t\t<CtrlSum>300000000000000001232.57</CtrlSum>"));
}

// The creditor's agent is the first 8 characters of the employee's bank; they
// must make a BIC, or the employee is named and nothing is written.
TEST_F(BankFileTest, TheCreditorAgentIsTheFirstEightCharactersOfTheBankWhenTheyMakeABic)
{
    PaySheetWalk walk = fixtureWalk(true);
    // A single sheet leaves a single creditor, so the lines and problems checked below can only
    // come from the bank set in each case.
    walk.included.resize(1);
    // What follows the eighth character does not count, so both an eleven-character BIC and a text
    // of twelve letters pass. NEDSNAN1 shows that a digit is allowed in the last two places.
    for (const auto &[bank, bic] : {std::pair{"BWLINANX", "BWLINANX"}, std::pair{"FIRNNANXXXX", "FIRNNANX"},
                                    std::pair{"NEDSNAN1", "NEDSNAN1"}, std::pair{"ABCDEFGHIJKL", "ABCDEFGH"}}) {
        walk.included[0].bank = bank;
        const BankFile file = buildWindhoekXml(folder(), {{}, {}, "S", "TX", "BWLINANX", "", "", 0}, fixtureCompany(),
                                               walk);
        EXPECT_TRUE(file.writable()) << bank << ": " << file.problems.lines().join(" | ").toStdString();
        EXPECT_TRUE(file.lines.contains(QStringLiteral("\t\t\t\t\t<BICFI>%1</BICFI>").arg(bic))) << bank;
    }
    // Each value breaks the pattern in its own way: a bank's name with small letters and a blank,
    // three characters only, a blank inside, small letters throughout, a digit in the country,
    // digits in the bank's letters, and a dash at the end.
    for (const char *bank : {"Bank Windhoek", "BWL", "SBNM NA", "bwlinanx", "BWLI1ANX", "12CDNANX", "BWLINA-X"}) {
        walk.included[0].bank = bank;
        const BankFile file = buildWindhoekXml(folder(), {{}, {}, "S", "TX", "BWLINANX", "", "", 0}, fixtureCompany(),
                                               walk);
        EXPECT_FALSE(file.writable()) << bank;
        // The message quotes the bank as stored and the part that was tested. For "Bank Windhoek"
        // that part is "Bank Win"; for "BWL", shorter than eight, both are the same.
        EXPECT_EQ(file.problems.lines(),
                  QStringList(QStringLiteral("Employee 1 (VAN WYK A), bank (BIC): holds \"%1\", and its first 8 "
                                             "characters \"%2\" are no BIC (4 letters of the bank, 2 of the country "
                                             "and 2 letters or digits, such as BWLINANX)")
                                  .arg(bank, QString::fromLatin1(bank).left(8))));
    }
}

// The debtor's BIC, the company's and each creditor's name are required
// (the bank refuses an empty element), and the "BIC Code:" box goes into
// the message as typed, so it must be a BIC as the employees' banks must;
// each problem is listed and nothing is written.
TEST_F(BankFileTest, AnEmptyOrWrongBicOrNameIsListedAndNothingIsWritten)
{
    // Quotes the box as typed, so a blank at the end stays visible in the expected message.
    const auto noBic = [](const char *bic) {
        return QStringList(QStringLiteral("Box \"BIC Code:\": holds \"%1\", which is no BIC (4 letters of the bank, "
                                          "2 of the country and 2 letters or digits, such as BWLINANX)")
                               .arg(QString::fromLatin1(bic)));
    };
    // Boxes that give no problem by themselves; each case copies them and replaces only the BIC.
    const WindhoekXmlBoxes filled{{}, kAction, "S", "TX", "BWLINANX", "", "", 0};
    // An empty problem list stands for a message that may be written. Blanks alone count as empty,
    // but a blank after a good BIC is not trimmed away and makes it wrong. Eleven characters with
    // a branch are accepted.
    struct Case {
        const char *name;
        const char *bic;
        const char *holder;  // of the second pay sheet
        const char *company;
        QStringList problems;
    } const cases[] = {
        {"all there", "BWLINANX", "J du Toit", "Kovaldi", {}},
        {"no BIC", "", "J du Toit", "Kovaldi", {"Box \"BIC Code:\": is empty"}},
        {"a BIC of blanks", "   ", "J du Toit", "Kovaldi", {"Box \"BIC Code:\": is empty"}},
        {"a BIC with a branch", "BWLINANXXXX", "J du Toit", "Kovaldi", {}},
        {"a bank's name for a BIC", "Bank Win", "J du Toit", "Kovaldi", noBic("Bank Win")},
        {"a BIC in small letters", "bwlinanx", "J du Toit", "Kovaldi", noBic("bwlinanx")},
        {"a BIC with a blank after it", "BWLINANX ", "J du Toit", "Kovaldi", noBic("BWLINANX ")},
        {"a BIC cut short", "BWLINA", "J du Toit", "Kovaldi", noBic("BWLINA")},
        {"no account holder", "BWLINANX", "", "Kovaldi", {"Employee 4 (DU TOIT J), account holder: is empty"}},
        {"an account holder of blanks",
         "BWLINANX",
         "  ",
         "Kovaldi",
         {"Employee 4 (DU TOIT J), account holder: is empty"}},
        {"no company name", "BWLINANX", "J du Toit", "", {"Company, name: is empty"}},
    };
    for (const Case &c : cases) {
        // Names the case in the report of both checks below, which would otherwise look alike for
        // each round of the loop.
        SCOPED_TRACE(c.name);
        WindhoekXmlBoxes boxes = filled;
        boxes.bic = c.bic;
        PaySheetWalk walk = fixtureWalk(true);
        // Index 1 is employee 4, the one the expected messages name.
        walk.included[1].accountHolder = c.holder;
        BankCompany company = fixtureCompany();
        company.name = c.company;
        const BankFile file = buildWindhoekXml(folder(), boxes, company, walk);
        EXPECT_EQ(file.problems.lines(), c.problems);
        // A file may be written exactly when its problem list is empty.
        EXPECT_EQ(file.writable(), c.problems.isEmpty());
    }
}

// Every transaction has a TxId of its own, the box's reference and the
// employee number, within the 35 characters of an ISO 20022 identifier.
TEST_F(BankFileTest, EachTransactionHasItsOwnTxIdWithinThirtyFiveCharacters)
{
    const PaySheetWalk walk = fixtureWalk(true);  // employees 1, 4 and 125
    // Builds the message for one reference and returns the bare TxIds together with the problems,
    // so each check below can take the half it needs.
    const auto ids = [&](const QString &reference) {
        const BankFile file = buildWindhoekXml(folder(), {{}, kAction, "S", reference, "BWLINANX", "", "", 0},
                                               fixtureCompany(), walk);
        QStringList out;
        // Only the lines with the tag are kept, and tabs and tags are stripped to leave the
        // identifier itself.
        for (const QString &line : file.lines.filter("<TxId>"))
            out << QString(line).remove("\t").remove("<TxId>").remove("</TxId>");
        return std::pair{out, file.problems.lines()};
    };
    EXPECT_EQ(ids("SAL0325").first, QStringList({"SAL0325-1", "SAL0325-4", "SAL0325-125"}));
    // The longest employee number in the walk decides: 31 for the reference, one dash and three
    // digits of 125 make 35.
    const QString longest(31, 'R');  // with "-125", 35 characters
    EXPECT_TRUE(ids(longest).second.isEmpty());
    // With 32 characters only employee 125 goes over, at 32 + 4 = 36; employees 1 and 4 reach 34.
    // The fault is put on the box and not on the employee, since the reference is what has to be
    // shortened.
    EXPECT_EQ(ids(longest + "R").second,
              QStringList("Box \"Source Ref (TxId):\": is too long: with a dash and the employee number a "
                          "transaction's TxId becomes \"" + longest + "R-125\", 36 characters, and a TxId holds at "
                          "most 35"));
}

}  // namespace
}  // namespace kv::bank::test
