/*
 * Builds two Bank Windhoek payment files from pay sheets: an XML credit-transfer message and a
 * file of fixed-width records. The XML needs two stages, because its group header states the
 * number of transactions and a control sum ahead of the transactions: the walk checks each pay
 * sheet and keeps it as a Creditor, and the lines are then written from that list. The fixed-width
 * file needs a single walk, as its count and total stand in the trailer. In both, problems are
 * added to the returned BankFile while the building goes on.
 */
#include "output/bank/Windhoek.h"

#include "output/bank/Formatters.h"
#include "output/bank/StandardBank.h"

#include <algorithm>
#include <utility>

namespace kv::bank {

namespace {

using Wide = unsigned __int128;

QString wideText(Wide value)
{
    QString digits;
    // Takes the digits from the low end and puts each in front: 305 gives 5, then 05, then 305.
    // The loop runs at least once, so 0 gives "0" and not an empty text.
    do {
        digits.prepend(QChar(u'0' + char16_t(value % 10)));
        value /= 10;
    } while (value != 0);
    return digits;
}

// The text must hold only the digits 0 to 9, which the caller makes sure of with plainDigits;
// another character would be added as a false value. Leading zeros add nothing, so "0012" counts
// as 12. In 128 bits every number of up to 38 digits fits, where 64 bits hold every number of up
// to 19.
Wide wideValue(const QString &digits)
{
    Wide value = 0;
    for (const QChar c : digits)
        value = value * 10 + Wide(c.unicode() - u'0');
    return value;
}

QString escaped(const QString &value)
{
    QString out;
    out.reserve(value.size());
    // Each character is looked at once, so the ampersands that the replacements bring in are not
    // escaped again. Quotation marks stay as they are: the result fits between tags, not inside an
    // attribute.
    for (const QChar c : value) {
        if (c == QLatin1Char('&'))
            out += QLatin1String("&amp;");
        else if (c == QLatin1Char('<'))
            out += QLatin1String("&lt;");
        else if (c == QLatin1Char('>'))
            out += QLatin1String("&gt;");
        else
            out += c;
    }
    return out;
}

QString tabs(int count)
{
    return QString(count, QLatin1Char('\t'));
}

// One line of the message: tabs, then the element with its value.
QString element(int depth, const QString &name, const QString &value)
{
    // Only the value is escaped. The name goes in as markup and has to be a fixed element name.
    return tabs(depth) + QLatin1Char('<') + name + QLatin1Char('>') + escaped(value) + QLatin1String("</") + name +
           QLatin1Char('>');
}

QString tag(int depth, const QString &text)
{
    // The text is written as markup, without escaping, so texts from the boxes or pay sheets
    // belong in element instead.
    return tabs(depth) + text;
}

// An account number the control sum adds: digits only.
bool plainDigits(const QString &text)
{
    // An empty text needs its own test, because all_of is true for an empty range. The comparison
    // with 0 to 9 is narrower than QChar::isDigit, which also accepts digits of other scripts that
    // wideValue would misread.
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
}

// The XML carries account numbers as typed and the control sum adds them
// as numbers: only digits may stand in them.
void checkPlainAccount(FileChecks &checks, const QString &where, const QString &account)
{
    if (account.isEmpty())
        checks.problems().add(where, QStringLiteral("account number"), QStringLiteral("is empty"));
    else if (!plainDigits(account))
        checks.problems().add(where, QStringLiteral("account number"),
                              QStringLiteral("holds \"%1\"; only digits may stand in it, as the control sum adds it "
                                             "as a number")
                                  .arg(account));
}

// One payment, kept from the walk until its lines are written. The pay sheet is only pointed to,
// not owned: the sheets that the walk hands out have to stay alive and in place until the last
// transaction is written.
struct Creditor {
    const BankPaySheet *sheet;
    qint64 cents;
};

const QString kSourceReferenceBox = QStringLiteral("Source Ref (TxId):");
const QString kBicBox = QStringLiteral("BIC Code:");
constexpr int kMaxIdLength = 35;  // ISO 20022 Max35Text

// Each transaction's own TxId: the "Source Ref (TxId):" box, a dash and the
// employee number, unique within the file as the pay sheets' numbers are.
QString transactionId(const QString &sourceReference, const BankPaySheet &sheet)
{
    return sourceReference + QLatin1Char('-') + QString::number(sheet.number);
}

// The longest TxId must still fit its 35 characters.
void checkTransactionIds(FileChecks &checks, const QString &sourceReference, const std::vector<Creditor> &creditors)
{
    // Only the longest TxId is judged, so a box that is too long is listed once and not for each
    // employee. A reference of 31 characters still fits with employee 123, as 31 + 1 + 3 = 35, but
    // employee 1234 makes it 36. Without creditors the text stays empty and nothing is listed.
    QString longest;
    for (const Creditor &c : creditors) {
        const QString id = transactionId(sourceReference, *c.sheet);
        if (id.size() > longest.size())
            longest = id;
    }
    if (longest.size() > kMaxIdLength)
        checks.problems().add(boxWhere(kSourceReferenceBox), QString(),
                              QStringLiteral("is too long: with a dash and the employee number a transaction's TxId "
                                             "becomes \"%1\", %2 characters, and a TxId holds at most %3")
                                  .arg(longest)
                                  .arg(longest.size())
                                  .arg(kMaxIdLength));
}

// A name or code the message must carry: an empty one is listed.
void checkPresent(FileChecks &checks, const QString &where, const QString &field, const QString &value)
{
    // A value of blanks alone counts as empty. For a box the field name is left empty, since the
    // place already names it.
    if (value.trimmed().isEmpty())
        checks.problems().add(where, field, QStringLiteral("is empty"));
}

const QString kBicForm =
    QStringLiteral("(4 letters of the bank, 2 of the country and 2 letters or digits, such as BWLINANX)");

// The creditor's agent is the first 8 characters of the employee's bank,
// which must make a BIC: a bank's name there ("Bank Windhoek") would send
// the payment to no bank.
void checkCreditorBic(FileChecks &checks, const QString &where, const QString &bank)
{
    const QString field = QStringLiteral("bank (BIC)");
    if (bank.trimmed().isEmpty()) {
        checks.problems().add(where, field, QStringLiteral("is empty"));
        // Stops here, so that a missing bank is not listed a second time as being no BIC.
        return;
    }
    // The same cut as in transaction, so the text that is tested is the text that is written.
    // "Bank Windhoek" gives "Bank Win", which the blank rules out; BWLINANXXXX is judged as
    // BWLINANX.
    const QString bic = bank.left(8);
    if (!IsBic(bic))
        checks.problems().add(
            where, field,
            QStringLiteral("holds \"%1\", and its first 8 characters \"%2\" are no BIC %3").arg(bank, bic, kBicForm));
}

// The debtor's agent is the "BIC Code:" box as typed, so the box must be a
// BIC itself; an empty box is listed by the check of the required texts.
void checkDebtorBic(FileChecks &checks, const QString &bic)
{
    // The box is tested uncut because every transaction carries it uncut.
    if (!bic.trimmed().isEmpty() && !IsBic(bic))
        checks.problems().add(boxWhere(kBicBox), QString(),
                              QStringLiteral("holds \"%1\", which is no BIC %2").arg(bic, kBicForm));
}

// Returns one payment as lines, from its opening to its closing tag. The nesting is written out by
// hand: the depth sets only the tabs, and each opened element needs its own closing line. ISO
// 20022 schemas fix the order of the elements, so a new one cannot go just anywhere. Nothing is
// checked here; the checks have to run before.
QStringList transaction(const WindhoekXmlBoxes &boxes, const BankCompany &company, const Creditor &c)
{
    const BankPaySheet &s = *c.sheet;
    // The amount below goes through tag because element writes no attributes, and the currency is
    // one. Its digits and point need no escaping.
    return {tag(2, QStringLiteral("<CdtTrfTxInf>")),
            tag(3, QStringLiteral("<PmtId>")),
            element(4, QStringLiteral("TxId"), transactionId(boxes.sourceReference, s)),
            tag(3, QStringLiteral("</PmtId>")),
            tag(3, QStringLiteral("<PmtTpInf>")),
            tag(4, QStringLiteral("<ClrChanl>ENCR</ClrChanl>")),
            tag(3, QStringLiteral("</PmtTpInf>")),
            tag(3, QStringLiteral("<IntrBkSttlmAmt Ccy=\"NAD\">") + CentsTwoDecimals(c.cents) +
                       QStringLiteral("</IntrBkSttlmAmt>")),
            element(3, QStringLiteral("IntrBkSttlmDt"), boxes.payment.toString(QStringLiteral("yyyy-MM-dd"))),
            tag(3, QStringLiteral("<Dbtr>")),
            element(4, QStringLiteral("Nm"), company.name),
            tag(3, QStringLiteral("</Dbtr>")),
            tag(3, QStringLiteral("<DbtrAcct>")),
            tag(4, QStringLiteral("<Id>")),
            tag(5, QStringLiteral("<Othr>")),
            element(6, QStringLiteral("Id"), company.account),
            tag(5, QStringLiteral("</Othr>")),
            tag(4, QStringLiteral("</Id>")),
            tag(4, QStringLiteral("<Tp>")),
            tag(5, QStringLiteral("<Prtry>1</Prtry>")),
            tag(4, QStringLiteral("</Tp>")),
            tag(3, QStringLiteral("</DbtrAcct>")),
            tag(3, QStringLiteral("<DbtrAgt>")),
            tag(4, QStringLiteral("<FinInstnId>")),
            element(5, QStringLiteral("BICFI"), boxes.bic),
            tag(4, QStringLiteral("</FinInstnId>")),
            tag(3, QStringLiteral("</DbtrAgt>")),
            tag(3, QStringLiteral("<CdtrAgt>")),
            tag(4, QStringLiteral("<FinInstnId>")),
            element(5, QStringLiteral("BICFI"), s.bank.left(8)),
            tag(4, QStringLiteral("</FinInstnId>")),
            tag(3, QStringLiteral("</CdtrAgt>")),
            tag(3, QStringLiteral("<Cdtr>")),
            element(4, QStringLiteral("Nm"), s.accountHolder),
            tag(3, QStringLiteral("</Cdtr>")),
            tag(3, QStringLiteral("<CdtrAcct>")),
            tag(4, QStringLiteral("<Id>")),
            tag(5, QStringLiteral("<Othr>")),
            element(6, QStringLiteral("Id"), s.account),
            tag(5, QStringLiteral("</Othr>")),
            tag(4, QStringLiteral("</Id>")),
            tag(4, QStringLiteral("<Tp>")),
            element(5, QStringLiteral("Prtry"), windhoekAccountType(s.accountType)),
            tag(4, QStringLiteral("</Tp>")),
            tag(4, QStringLiteral("<Prxy>")),
            tag(5, QStringLiteral("<Tp/>")),
            tag(4, QStringLiteral("</Prxy>")),
            tag(3, QStringLiteral("</CdtrAcct>")),
            tag(3, QStringLiteral("<Purp>")),
            tag(4, QStringLiteral("<Prtry>61</Prtry>")),
            tag(3, QStringLiteral("</Purp>")),
            tag(3, QStringLiteral("<RmtInf>")),
            element(4, QStringLiteral("Ustrd"), boxes.employeeBankRef),
            tag(4, QStringLiteral("<Strd>")),
            element(5, QStringLiteral("AddtlRmtInf"), boxes.ownReference),
            tag(4, QStringLiteral("</Strd>")),
            tag(3, QStringLiteral("</RmtInf>")),
            tag(2, QStringLiteral("</CdtTrfTxInf>"))};
}

void checkXmlTexts(FileChecks &checks, const WindhoekXmlBoxes &boxes, const BankCompany &company)
{
    const std::pair<const char *, const QString *> texts[] = {
        {"Source Ref (TxId):", &boxes.sourceReference},
        {"BIC Code:", &boxes.bic},
        {"Employee Bank Ref:", &boxes.employeeBankRef},
        {"Own Ref:", &boxes.ownReference},
    };
    // Called for the problems alone: the returned texts are dropped, and the message writes the
    // values of the boxes themselves, escaped.
    for (const auto &[box, value] : texts)
        checks.text(boxWhere(QString::fromLatin1(box)), QString(), *value);
    checks.text(companyWhere(), QStringLiteral("name"), company.name);
    checkPlainAccount(checks, companyWhere(), company.account);
}

}  // namespace

QString windhoekAccountType(const QString &accountType)
{
    // The Afrikaans and the English name of an account type share a code: "Verbandrekening" and
    // "Bond account" both give "4". The match is exact, case included.
    static const std::pair<const char *, const char *> kCodes[] = {
        {"Lopende rekening", "1"},    {"Current account", "1"},     {"Spaarrekening", "2"},
        {"Savings account", "2"},     {"Transmissierekening", "3"}, {"Transmission account", "3"},
        {"Verbandrekening", "4"},     {"Bond account", "4"},        {"Andele rekening", "6"},
        {"Subscription Share account", "6"},
    };
    for (const auto &[text, code] : kCodes) {
        if (accountType == QLatin1String(text))
            return QString::fromLatin1(code);
    }
    // An unknown or empty type gets the same code as a savings account, and no problem is listed
    // for it.
    return QStringLiteral("2");
}

BankFile buildWindhoekXml(const QString &payrollFolder, const WindhoekXmlBoxes &boxes, const BankCompany &company,
                          const PaySheetWalk &walk)
{
    BankFile file;
    // Has to agree with the encoding that the XML declaration names in the first line.
    file.encoding = FileEncoding::Utf8;
    file.path = bankFilePath(payrollFolder, boxes.fileName + QStringLiteral(".dat"));
    FileChecks checks(file.problems, TextKind::Xml);
    checks.required(kSourceReferenceBox, boxes.sourceReference);
    checks.required(QStringLiteral("Filename : eg SalaryAug2019"), boxes.fileName);
    // A box that is empty or holds only blanks is listed here, and checkDebtorBic passes over it.
    checkPresent(checks, boxWhere(kBicBox), QString(), boxes.bic);
    checkDebtorBic(checks, boxes.bic);
    checkPresent(checks, companyWhere(), QStringLiteral("name"), company.name);
    checkXmlTexts(checks, boxes, company);

    // The first pass: the count and the control sum, the account numbers
    // and the net pays added exactly.
    std::vector<Creditor> creditors;
    // Starts at zero and takes in the account numbers during the walk; the net pays are added
    // afterwards from file.totalCents.
    Wide accountSum = 0;
    // This message takes the net pay as it stands, whereas the bureau file takes it rounded to
    // cents.
    forEachPayment(file, checks, walk, NetPay::AsItStands, [&](const BankPaySheet &sheet, qint64 cents) {
        const QString where = sheet.where();
        checkPlainAccount(checks, where, sheet.account);
        checkCreditorBic(checks, where, sheet.bank);
        checkPresent(checks, where, QStringLiteral("account holder"), sheet.accountHolder);
        checks.text(where, QStringLiteral("account holder"), sheet.accountHolder);
        // wideValue needs pure digits. An account that fails this test has been listed by
        // checkPlainAccount and stays out of the sum.
        if (plainDigits(sheet.account))
            accountSum += wideValue(sheet.account);
        creditors.push_back({&sheet, cents});
    });
    // Has to follow the walk, since the longest TxId depends on the employee numbers of all
    // creditors.
    checkTransactionIds(checks, boxes.sourceReference, creditors);
    // Accounts 1001 and 2002 with a total of 150075 cents give 3003 + 1500 = 4503, then the 75
    // cents: "4503.75". The cents are filled to two digits, so 5 cents are written as ".05". Wide
    // is unsigned, so the sum presumes a total that is not negative.
    const QString controlSum =
        wideText(accountSum + Wide(file.totalCents) / 100) + QLatin1Char('.') +
        QStringLiteral("%1").arg(file.totalCents % 100, 2, 10, QLatin1Char('0'));

    // The one moment of creation gives both the message's id and its time. At 09:05 the id carries
    // "0905" between its fixed parts. The fraction and the offset "+02:00" are fixed text and not
    // taken from the value, so the time has to be local time two hours ahead of UTC.
    const QDateTime &at = boxes.creation;
    file.lines << QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>")
               << QStringLiteral("<Document xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
                                 "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns=\"") +
                      kWindhoekNamespace + QStringLiteral("\">")
               << tag(1, QStringLiteral("<FIToFICstmrCdtTrf>")) << tag(2, QStringLiteral("<GrpHdr>"))
               << element(3, QStringLiteral("MsgId"),
                          at.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("/7888/") +
                              at.toString(QStringLiteral("HHmm")) + QStringLiteral("/2"))
               << element(3, QStringLiteral("CreDtTm"),
                          at.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")) + QStringLiteral(".11111+02:00"))
               << element(3, QStringLiteral("BtchBookg"), QString::number(boxes.batchBooking))
               << element(3, QStringLiteral("NbOfTxs"), QString::number(file.count))
               << element(3, QStringLiteral("CtrlSum"), controlSum) << tag(3, QStringLiteral("<SttlmInf>"))
               << tag(4, QStringLiteral("<SttlmMtd>SINGL</SttlmMtd>")) << tag(3, QStringLiteral("</SttlmInf>"))
               << tag(2, QStringLiteral("</GrpHdr>"));
    // Goes over the kept list and not through the walk again, so the count, total and problems
    // stay as the header has used them. The transactions come in the order of the walk.
    for (const Creditor &c : creditors)
        file.lines << transaction(boxes, company, c);
    file.lines << tag(1, QStringLiteral("</FIToFICstmrCdtTrf>")) << QStringLiteral("</Document>");
    return file;
}

BankFile buildWindhoekBureauFile(const QString &payrollFolder, const WindhoekBureauBoxes &boxes,
                                 const BankCompany &company, const PaySheetWalk &walk)
{
    BankFile file;
    file.path = bankFilePath(payrollFolder, boxes.fileName);
    FileChecks checks(file.problems, TextKind::Fixed);
    checks.required(QStringLiteral("User Code"), boxes.userCode);
    checks.required(QStringLiteral("Reference on Worker Statement"), boxes.reference);
    checks.required(QStringLiteral("Filename : eg SalaryAug2019"), boxes.fileName);
    // An empty box has just been listed as required, so 0 stands in for it without a second
    // message. The upper limit of 9999 matches the four columns of the header: 123 is written as
    // 0123.
    const qint64 userCode = boxes.userCode.isEmpty() ? 0 : checks.wholeNumber(QStringLiteral("User Code"), boxes.userCode, 0, 9999);
    // Repeated in every payment record, so it is checked once here. It gets 10 digits, against 19
    // for an employee's account.
    const QString companyAccount =
        checks.accountDigits(companyWhere(), QStringLiteral("bank account"), company.account, 10);
    // Padded to its 20 columns and checked once, so a bad character is not listed again for each
    // employee.
    const QString reference = checks.text(boxWhere(QStringLiteral("Reference on Worker Statement")), QString(),
                                          PadField(20, boxes.reference));
    const QString payment = boxes.payment.toString(QStringLiteral("yyyyMMdd"));
    // 3 + 4 + 20 + 14 + 8 + 101 = 150 characters; the payment and trailer records have the same
    // length.
    file.lines << QStringLiteral("HDR") + IntZeroFill(4, userCode) +
                      checks.text(companyWhere(), QStringLiteral("name"), PadField(20, company.name)) +
                      QStringLiteral("00000003000000") + boxes.creation.toString(QStringLiteral("yyyyMMdd")) +
                      PadField(101, QString());
    forEachPayment(file, checks, walk, NetPay::RoundedToCents, [&](const BankPaySheet &sheet, qint64 cents) {
        const QString where = sheet.where();
        // 3 + 30 + 2 + 6 + 10 + 6 + 19 + 1 + 11 + 8 + 20 + 4 + 30 = 150. The count already
        // includes this payment, so the sequence numbers start at 1.
        file.lines << QStringLiteral("PAY") +
                          checks.text(where, QStringLiteral("surname and initials"), PadField(30, sheet.surnameInitials)) +
                          QStringLiteral("03") + checks.number(where, QStringLiteral("sequence number"), file.count, 6) +
                          companyAccount + checks.accountDigits(where, QStringLiteral("branch code"), sheet.branch, 6) +
                          checks.accountDigits(where, QStringLiteral("account number"), sheet.account, 19) +
                          QStringLiteral("2") +
                          RightAlignFill(checks.amount(where, QStringLiteral("net pay"), CentsText(cents), 11), 11,
                                         QLatin1Char('0')) +
                          payment + reference + QStringLiteral("S100") + PadField(30, QStringLiteral("Custom data"));
    });
    const QString where = QStringLiteral("Trailer");
    // 3 + 6 + 11 + 13 + 8 + 109 = 150. Written after the walk, when the count and total are
    // complete. The total has 11 columns, no more than a single net pay, so it is the first amount
    // to outgrow its field.
    file.lines << QStringLiteral("ZZZ") + checks.number(where, QStringLiteral("count"), file.count, 6) +
                      RightAlignFill(checks.amount(where, QStringLiteral("total"), CentsText(file.totalCents), 11), 11,
                                     QLatin1Char('0')) +
                      PadField(13, QString()) + QStringLiteral("03999999") + PadField(109, QString());
    return file;
}

}  // namespace kv::bank
