#include "output/bank/Fnb.h"

#include "output/bank/Formatters.h"
#include "output/bank/StandardBank.h"

#include <QDate>

#include <algorithm>

namespace kv::bank {

namespace {

const QString kUserCode = QStringLiteral("Clients User Code (4 characters): ");
const QString kGeneration = QStringLiteral("Generation nr (0001 to 9999 or TEST) :");
const QString kCreation = QStringLiteral("Creation date (yymmdd) :");
const QString kFirst = QStringLiteral("First action date (yymmdd) :");
const QString kLast = QStringLiteral("Last action date (yymmdd) :");
const QString kEntryClass = QStringLiteral("AccountType / Entry class :");
const QString kService = QStringLiteral("Type of service :");

QString zeros(int count)
{
    return RepeatText(count, QStringLiteral("0"));
}

QString spaces(int count)
{
    return PadField(count, QString());
}

void checkDate(FileChecks &checks, const QString &box, const QString &value)
{
    bool digits = value.size() == 6;
    for (const QChar c : value)
        digits = digits && c.isDigit() && c.unicode() < 0x80;
    const QDate date = digits ? QDate(2000 + value.left(2).toInt(), value.mid(2, 2).toInt(), value.mid(4, 2).toInt())
                              : QDate();
    if (!date.isValid())
        checks.problems().add(boxWhere(box), QString(),
                              QStringLiteral("must be a date of six digits, yymmdd, not \"%1\"").arg(value));
}

void checkGeneration(FileChecks &checks, const QString &value)
{
    if (value == QLatin1String("TEST"))
        return;
    const bool digits = value.size() == 4 && std::all_of(value.begin(), value.end(), [](QChar c) {
                            return c >= QLatin1Char('0') && c <= QLatin1Char('9');
                        });
    if (!digits || value == QLatin1String("0000"))
        checks.problems().add(boxWhere(kGeneration), QString(),
                              QStringLiteral("must be 0001 to 9999 or TEST, not \"%1\"").arg(value));
}

// The boxes of the offline-capture files (PACS and Enterprise).
void checkCaptureBoxes(FileChecks &checks, const FnbBoxes &boxes)
{
    checks.required(QStringLiteral("File name :"), boxes.fileName);
    checks.exactLength(kUserCode, boxes.userCode, 4);
    checks.text(boxWhere(kUserCode), QString(), boxes.userCode);
    checkGeneration(checks, boxes.generation);
    checkDate(checks, kCreation, boxes.creationDate);
    checkDate(checks, kFirst, boxes.firstActionDate);
    checkDate(checks, kLast, boxes.lastActionDate);
    checks.exactDigits(kEntryClass, boxes.entryClass, 2);
    if (boxes.typeOfService.size() != 10)
        checks.problems().add(boxWhere(kService), QString(), QStringLiteral("choose a type of service"));
}

struct Accounts {
    QString companyBranch, companyAccount;
};

Accounts companyAccounts(FileChecks &checks, const BankCompany &company)
{
    return {checks.accountDigits(companyWhere(), QStringLiteral("branch code"), company.branch, 6),
            checks.accountDigits(companyWhere(), QStringLiteral("bank account"), company.account, 11)};
}

QString installationRecord(const QString &type, const FnbBoxes &boxes)
{
    return type + QStringLiteral("1001") + spaces(8) + boxes.userCode.left(4) + QStringLiteral("0021") +
           boxes.creationDate.left(6) + boxes.lastActionDate.left(6) + QStringLiteral("000118000180MAGTAPE") +
           spaces(3);
}

QStringList captureHeaders(const FnbBoxes &boxes)
{
    return {installationRecord(QStringLiteral("02"), boxes) + spaces(124),
            QStringLiteral("04") + boxes.userCode.left(4) + boxes.creationDate.left(6) +
                boxes.lastActionDate.left(6) + boxes.firstActionDate.left(6) + boxes.lastActionDate.left(6) +
                QStringLiteral("000001") + boxes.generation.left(4) + boxes.typeOfService + spaces(130)};
}

// Positions 1 to 70 of a capture detail record: everything up to the user
// reference.
QString captureDetailStart(FileChecks &checks, const FnbBoxes &boxes, const Accounts &company,
                           const BankPaySheet &sheet, qint64 sequence, qint64 cents)
{
    const QString where = sheet.where();
    return QStringLiteral("10") + company.companyBranch + company.companyAccount + boxes.userCode.left(4) +
           checks.number(where, QStringLiteral("sequence number"), sequence, 6) +
           checks.accountDigits(where, QStringLiteral("branch code"), sheet.branch, 6) +
           checks.accountDigits(where, QStringLiteral("account number"), sheet.account, 11) + QStringLiteral("1") +
           RightAlignFill(checks.amount(where, QStringLiteral("net pay"), CentsText(cents), 11), 11,
                          QLatin1Char(' ')) +
           boxes.firstActionDate.left(6) + boxes.entryClass.left(2) + QStringLiteral("0000");
}

QString captureDetailEnd()
{
    return zeros(20) + spaces(16) + QStringLiteral("21") + spaces(12);
}

QString name(FileChecks &checks, const BankPaySheet &sheet, int width)
{
    return checks.text(sheet.where(), QStringLiteral("surname and initials"), PadField(width, sheet.surnameInitials));
}

QString reference(FileChecks &checks, const QString &box, const QString &value, int width)
{
    return checks.text(boxWhere(box), QString(), PadField(width, value.toUpper()));
}

BankFile newFile(const QString &folder, const FnbBoxes &boxes)
{
    BankFile file;
    file.path = bankFilePath(folder, boxes.fileName);
    return file;
}

}  // namespace

BankFile buildFnbPacsFile(const QString &folder, const FnbBoxes &boxes, const BankCompany &company,
                          const PaySheetWalk &walk)
{
    BankFile file = newFile(folder, boxes);
    FileChecks checks(file.problems, TextKind::Fixed);
    checkCaptureBoxes(checks, boxes);
    const Accounts accounts = companyAccounts(checks, company);
    const QString companyName = checks.text(companyWhere(), QStringLiteral("name"), PadField(30, company.name));
    const QString own = reference(checks, QStringLiteral("Own Reference :"), boxes.ownReference, 10);
    file.lines = captureHeaders(boxes);
    AccountHash hash;
    forEachPayment(file, checks, walk, NetPay::RoundedToCents, [&](const BankPaySheet &sheet, qint64 cents) {
        const QString start = captureDetailStart(checks, boxes, accounts, sheet, file.count, cents);
        hash.add(DigitsZeroFill(11, sheet.account));
        file.lines << start + companyName.left(10) + own + name(checks, sheet, 10) + name(checks, sheet, 30) +
                          captureDetailEnd();
    });
    const qint64 contraSequence = file.count + 1;
    hash.add(accounts.companyAccount);
    const QString where = QStringLiteral("Trailer");
    const QString total = RightAlignFill(
        checks.amount(where, QStringLiteral("total"), CentsText(file.totalCents), 11), 11, QLatin1Char(' '));
    const QString sequence = checks.number(where, QStringLiteral("contra sequence number"), contraSequence, 6);
    file.lines << QStringLiteral("12") + accounts.companyBranch + accounts.companyAccount + boxes.userCode.left(4) +
                      sequence + accounts.companyBranch + accounts.companyAccount + QStringLiteral("1") + total +
                      boxes.firstActionDate.left(6) + QStringLiteral("100000") + companyName.left(10) +
                      QStringLiteral("CONTRA") + spaces(14) + companyName + spaces(50);
    const QString total12 = RightAlignFill(CentsText(file.totalCents), 12, QLatin1Char(' '));
    file.lines << QStringLiteral("92") + boxes.userCode.left(4) + QStringLiteral("000001") + sequence +
                      boxes.firstActionDate.left(6) + boxes.lastActionDate.left(6) + QStringLiteral("000001") +
                      checks.number(where, QStringLiteral("count"), file.count, 6) + QStringLiteral("000001") +
                      total12 + total12 + hash.text() + spaces(96);
    file.lines << installationRecord(QStringLiteral("94"), boxes) + QStringLiteral("000003") +
                      checks.number(where, QStringLiteral("record count"), file.count + 5, 6) +
                      QStringLiteral("000004") + spaces(106);
    return file;
}

BankFile buildFnbEnterpriseFile(const QString &folder, const FnbBoxes &boxes, const BankCompany &company,
                                const PaySheetWalk &walk)
{
    BankFile file = newFile(folder, boxes);
    FileChecks checks(file.problems, TextKind::Fixed);
    checkCaptureBoxes(checks, boxes);
    const Accounts accounts = companyAccounts(checks, company);
    const QString recipient = reference(checks, QStringLiteral("Recipient Reference :"), boxes.recipientReference, 30);
    file.lines = captureHeaders(boxes);
    forEachPayment(file, checks, walk, NetPay::RoundedToCents, [&](const BankPaySheet &sheet, qint64 cents) {
        file.lines << captureDetailStart(checks, boxes, accounts, sheet, sheet.visit, cents) + recipient +
                          name(checks, sheet, 15) + spaces(15) + captureDetailEnd();
    });
    for (const char *type : {"12", "92", "94"})
        file.lines << QString::fromLatin1(type) + zeros(178);
    return file;
}

BankFile buildFnbAcbFile(const QString &folder, const FnbBoxes &boxes, const BankCompany &company,
                         const PaySheetWalk &walk)
{
    BankFile file = newFile(folder, boxes);
    FileChecks checks(file.problems, TextKind::Fixed);
    checks.required(QStringLiteral("File name :"), boxes.fileName);
    checkDate(checks, kCreation, boxes.creationDate);
    checks.exactDigits(kEntryClass, boxes.entryClass, 1);
    const Accounts accounts = companyAccounts(checks, company);
    const QString recipient = reference(checks, QStringLiteral("Recipient Reference :"), boxes.recipientReference, 20);
    file.lines << QStringLiteral("02") + zeros(178)
               << QStringLiteral("04") + zeros(16) + boxes.creationDate.left(6) + zeros(156);
    forEachPayment(file, checks, walk, NetPay::RoundedToCents, [&](const BankPaySheet &sheet, qint64 cents) {
        const QString where = sheet.where();
        file.lines << QStringLiteral("10") + accounts.companyBranch + accounts.companyAccount +
                          checks.number(where, QStringLiteral("sequence number"), sheet.visit, 10) +
                          checks.accountDigits(where, QStringLiteral("branch code"), sheet.branch, 6) +
                          checks.accountDigits(where, QStringLiteral("account number"), sheet.account, 11) +
                          boxes.entryClass.left(1) +
                          RightAlignFill(checks.amount(where, QStringLiteral("net pay"), CentsText(cents), 11), 11,
                                         QLatin1Char('0')) +
                          zeros(12) + recipient + zeros(10) + name(checks, sheet, 15) + zeros(15) + zeros(20) +
                          zeros(30);
    });
    const QString total = checks.amount(QStringLiteral("Trailer"), QStringLiteral("total"), CentsText(file.totalCents), 12);
    file.lines << QStringLiteral("12") + zeros(178)
               << QStringLiteral("92") + zeros(70) + RightAlignFill(total, 12, QLatin1Char(' ')) + zeros(96)
               << QStringLiteral("94") + zeros(178);
    return file;
}

}  // namespace kv::bank
