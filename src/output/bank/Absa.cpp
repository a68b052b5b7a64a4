#include "output/bank/Absa.h"

#include "output/bank/Formatters.h"

namespace kv::bank {

namespace {

// The description as every ABSA line carries it: its first 19 characters,
// laid left in 20, so the 20th is always a space.
QString description(FileChecks &checks, const AbsaBoxes &boxes)
{
    return checks.text(boxWhere(QStringLiteral("Bankstaat beskrywing")), QString(),
                       LeftAlignFill(boxes.description.left(19), 20, QLatin1Char(' ')));
}

QString date6(const QDate &date)
{
    return date.toString(QStringLiteral("yyMMdd"));
}

QString amount11(FileChecks &checks, const BankPaySheet &sheet)
{
    return RightAlignFill(checks.amount(sheet.where(), QStringLiteral("net pay"), AmountToCents(sheet.net), 11), 11,
                          QLatin1Char(' '));
}

QString account16(FileChecks &checks, const BankPaySheet &sheet)
{
    return checks.accountDigits(sheet.where(), QStringLiteral("account number"), sheet.account, 16);
}

QString branch6(FileChecks &checks, const BankPaySheet &sheet)
{
    return checks.accountDigits(sheet.where(), QStringLiteral("branch code"), sheet.branch, 6);
}

QString cashfocusLine(FileChecks &checks, const QString &description, const QString &date, const BankPaySheet &sheet)
{
    return account16(checks, sheet) +
           checks.text(sheet.where(), QStringLiteral("surname and initials"), PadField(30, sheet.surnameInitials)) +
           branch6(checks, sheet) + description + date + amount11(checks, sheet);
}

QString integratorLine(FileChecks &checks, const QString &description, const QString &date,
                       const BankPaySheet &sheet)
{
    const QString where = sheet.where();
    return checks.text(where, QStringLiteral("Business Online Integrator reference"),
                       LeftAlignFill(sheet.reference.left(13), 13, QLatin1Char(' '))) +
           checks.text(where, QStringLiteral("surname and initials"),
                       LeftAlignFill(sheet.surnameInitials.left(30), 30, QLatin1Char(' '))) +
           amount11(checks, sheet) + account16(checks, sheet) + branch6(checks, sheet) + description + date;
}

using LineBuilder = QString (*)(FileChecks &, const QString &, const QString &, const BankPaySheet &);

BankFile buildAbsaFile(const QString &folder, const AbsaBoxes &boxes, const PaySheetWalk &walk, LineBuilder line)
{
    BankFile file;
    file.path = bankFilePath(folder, boxes.fileName);
    FileChecks checks(file.problems, TextKind::Fixed);
    checks.required(QStringLiteral("Bankstaat beskrywing"), boxes.description);
    checks.required(QStringLiteral("Lêer naam"), boxes.fileName);
    const QString text = description(checks, boxes);
    const QString date = date6(boxes.today);
    forEachPayment(file, checks, walk, NetPay::AsItStands,
                   [&](const BankPaySheet &sheet, qint64) { file.lines << line(checks, text, date, sheet); });
    return file;
}

}  // namespace

BankFile buildCashfocusFile(const QString &folder, const AbsaBoxes &boxes, const PaySheetWalk &walk)
{
    return buildAbsaFile(folder, boxes, walk, cashfocusLine);
}

BankFile buildBusinessIntegratorFile(const QString &folder, const AbsaBoxes &boxes, const PaySheetWalk &walk)
{
    return buildAbsaFile(folder, boxes, walk, integratorLine);
}

QStringList cashfocusCheckList(const AbsaBoxes &boxes, const PaySheetWalk &walk)
{
    Problems problems;
    FileChecks checks(problems, TextKind::Fixed);
    const QString text = description(checks, boxes);
    const QString date = date6(boxes.today);
    QStringList lines;
    for (const BankPaySheet &sheet : walk.included) {
        if (employeeFound(checks, sheet))
            lines << cashfocusLine(checks, text, date, sheet);
    }
    if (!problems.empty())
        lines << QStringLiteral("These stop the file from being written:") << problems.lines();
    return lines;
}

QStringList cashfocusFieldLines(const AbsaBoxes &boxes, const BankPaySheet &sheet)
{
    Problems ignored;
    FileChecks checks(ignored, TextKind::Fixed);
    const QString date = date6(boxes.today);
    return {QStringLiteral("BankRekeningNr : ") + account16(checks, sheet),
            QStringLiteral("Van en voorletters : ") + PadField(30, sheet.surnameInitials),
            QStringLiteral("Taknommer : ") + branch6(checks, sheet),
            QStringLiteral("Datum : ") + date,
            QStringLiteral("Bedrag : ") + amount11(checks, sheet),
            cashfocusLine(checks, description(checks, boxes), date, sheet)};
}

}  // namespace kv::bank
