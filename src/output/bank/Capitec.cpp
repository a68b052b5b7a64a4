#include "output/bank/Capitec.h"

#include "output/bank/Formatters.h"
#include "output/bank/StandardBank.h"

namespace kv::bank {

namespace {

const QString kOpening = QStringLiteral("ACB   ");
const QString kDescription = QStringLiteral("Description worker statement :");
const QString kEmployerReference = QStringLiteral("Employer Reference :");

QString spaces(int count)
{
    return PadField(count, QString());
}

QString zeroFilled(FileChecks &checks, const QString &where, const QString &field, qint64 cents, int width)
{
    return RightAlignFill(checks.amount(where, field, CentsText(cents), width), width, QLatin1Char('0'));
}

// The branch code or account number as the batch file writes it: as typed
// when it has `width` characters (up to `longest`), else "0"-filled on the
// left to `width`.
QString zeroPrepended(const QString &value, int width)
{
    return value.size() >= width ? value : QString(width - value.size(), QLatin1Char('0')) + value;
}

}  // namespace

QString capitecAccountType(const QString &accountType)
{
    const QChar first = accountType.isEmpty() ? QChar() : accountType.front();
    if (first == QLatin1Char('L') || first == QLatin1Char('C'))
        return QStringLiteral("1");
    if (first == QLatin1Char('T'))
        return QStringLiteral("3");
    return QStringLiteral("2");
}

BankFile buildCapitecFile(const QString &folder, const CapitecBoxes &boxes, const BankCompany &company,
                          const PaySheetWalk &walk)
{
    BankFile file;
    file.path = bankFilePath(folder, boxes.fileName);
    FileChecks checks(file.problems, TextKind::Fixed);
    checks.required(kDescription, boxes.description);
    checks.required(kEmployerReference, boxes.employerReference);
    checks.required(QStringLiteral("File name :"), boxes.fileName);
    const qint64 cycle = checks.wholeNumber(QStringLiteral("File cycle number :"), boxes.cycleNumber, 1, 999999);
    const QString account11 = checks.accountDigits(companyWhere(), QStringLiteral("bank account"), company.account, 11);
    const QString account13 = DigitsZeroFill(13, company.account);
    const QString description =
        checks.text(boxWhere(kDescription), QString(), PadField(20, boxes.description.toUpper()));
    const QString action = boxes.actionDate.toString(QStringLiteral("yyMMdd"));

    file.lines << kOpening + QStringLiteral("019610") + IntZeroFill(6, cycle) +
                      boxes.sendDate.toString(QStringLiteral("yyyyMMddHHmmss")) + QStringLiteral("00") + spaces(196) +
                      QStringLiteral("0");
    AccountHash hash;
    forEachPayment(file, checks, walk, NetPay::RoundedToCents, [&](const BankPaySheet &sheet, qint64 cents) {
        const QString where = sheet.where();
        const QString account = checks.accountDigits(where, QStringLiteral("account number"), sheet.account, 13);
        file.lines << kOpening + QStringLiteral("10470010") + account11 + QStringLiteral("9610") +
                          checks.number(where, QStringLiteral("sequence number"), file.count, 6) +
                          checks.accountDigits(where, QStringLiteral("branch code"), sheet.branch, 6) + account +
                          capitecAccountType(sheet.accountType) +
                          zeroFilled(checks, where, QStringLiteral("net pay"), cents, 11) + action +
                          QStringLiteral("610000CAPITEC   ") + description +
                          checks.text(where, QStringLiteral("surname and initials"),
                                      PadField(30, sheet.surnameInitials)) +
                          spaces(36) + QStringLiteral("21") + RepeatText(42, QStringLiteral("0")) + spaces(12) +
                          QStringLiteral("0");
        hash.add(account);
    });
    hash.add(account11);
    const QString where = QStringLiteral("Trailer");
    const QString last = checks.number(where, QStringLiteral("contra sequence number"), file.count + 1, 6);
    file.lines << kOpening + QStringLiteral("50470010") + account11 + QStringLiteral("9610") + last +
                      QStringLiteral("470010") + account13 + QStringLiteral("1") +
                      zeroFilled(checks, where, QStringLiteral("total"), file.totalCents, 11) + action +
                      QStringLiteral("100000") +
                      checks.text(boxWhere(kEmployerReference), QString(),
                                  PadField(30, boxes.employerReference.toUpper())) +
                      spaces(122) + QStringLiteral("0");
    const QString total12 = RightAlignFill(CentsText(file.totalCents), 12, QLatin1Char('0'));
    file.lines << kOpening + QStringLiteral("99") + last + total12 + total12 + hash.text() + spaces(180) +
                      QStringLiteral("0");
    return file;
}

BankFile buildCapitecBusinessFile(const QString &folder, const CapitecBusinessBoxes &boxes, const PaySheetWalk &walk,
                                  CommaRule commas)
{
    BankFile file;
    file.path = bankFilePath(folder, boxes.fileName);
    FileChecks checks(file.problems, TextKind::Csv, commas);
    checks.required(QStringLiteral("Worker statement :"), boxes.workerStatement);
    checks.required(kEmployerReference, boxes.employerReference);
    checks.required(QStringLiteral("File name :"), boxes.fileName);
    for (const auto &[box, value] : {std::pair{QStringLiteral("Worker statement :"), &boxes.workerStatement},
                                     std::pair{kEmployerReference, &boxes.employerReference}}) {
        if (value->size() > 16)
            checks.problems().add(boxWhere(box), QString(),
                                  QStringLiteral("has %1 characters; the file holds 16").arg(value->size()));
    }
    const QString worker = checks.text(boxWhere(QStringLiteral("Worker statement :")), QString(),
                                       boxes.workerStatement, true);
    const QString employer = checks.text(boxWhere(kEmployerReference), QString(), boxes.employerReference, true);
    forEachPayment(file, checks, walk, NetPay::AsItStands, [&](const BankPaySheet &sheet, qint64 cents) {
        const QString where = sheet.where();
        const QString branch = checks.accountAsTyped(where, QStringLiteral("branch code"), sheet.branch, 6);
        const QString account = checks.accountAsTyped(where, QStringLiteral("account number"), sheet.account, 16);
        file.lines << QStringList{zeroPrepended(branch, 6),
                                  zeroPrepended(account, 11),
                                  CentsTwoDecimals(cents),
                                  worker,
                                  employer,
                                  checks.text(where, QStringLiteral("first names"), sheet.firstNames.left(16), true)}
                          .join(QLatin1Char(','));
    });
    return file;
}

}  // namespace kv::bank
