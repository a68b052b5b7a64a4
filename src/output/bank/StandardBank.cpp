/*
 * Builds three fixed-width payment files for Standard Bank as text lines in a BankFile. Each
 * builder checks the page's boxes first, writes a header, lets forEachPayment hand it the pay
 * sheets one at a time, and closes with records that use the count and total gathered on the way.
 * The CATS and NAMPAY files share their header, contra and trailer records and the first 96
 * characters of a detail record. Problems go to the file's own list through FileChecks and do not
 * stop the building, so the lines alone do not tell whether a file is fit to use.
 */
#include "output/bank/StandardBank.h"

#include "output/bank/Formatters.h"

namespace kv::bank {

namespace {

// Captions for the problem messages. The required check and the text check of a box take the same
// constant, so both name the box alike.
const QString kBatchDescription = QStringLiteral("Batch description");
const QString kEmployeeReference = QStringLiteral("Employee Statement reference");
const QString kCompanyReference = QStringLiteral("Company Statement Reference");
const QString kFileName = QStringLiteral("File name");

QString spaces(int count)
{
    return PadField(count, QString());
}

QString boxText(FileChecks &checks, const QString &box, const QString &value, int width)
{
    // Pads first and checks afterwards, so the check sees the very characters that go into the
    // record. The field name stays empty because the box itself is the place of the problem.
    return checks.text(boxWhere(box), QString(), PadField(width, value));
}

QString date8(const QDate &date)
{
    return date.toString(QStringLiteral("yyyyMMdd"));
}

// "SD", "001", the sequence number, "C", the employee's branch, account and
// name, 16 spaces and the amount: the first 96 characters of a CATS or
// NAMPAY detail record.
QString detailStart(FileChecks &checks, const BankPaySheet &sheet, qint64 sequence, qint64 cents)
{
    const QString where = sheet.where();
    // The widths add up as 5 + 10 + 1 + 6 + 13 + 30 + 16 + 15 = 96. Changing one of them moves the
    // later columns of both the CATS and the NAMPAY detail record.
    return QStringLiteral("SD001") + checks.number(where, QStringLiteral("sequence number"), sequence, 10) +
           QStringLiteral("C") + checks.accountDigits(where, QStringLiteral("branch code"), sheet.branch, 6) +
           checks.accountDigits(where, QStringLiteral("account number"), sheet.account, 13) +
           checks.text(where, QStringLiteral("surname and initials"), PadField(30, sheet.surnameInitials)) +
           spaces(16) +
           RightAlignFill(checks.amount(where, QStringLiteral("net pay"), CentsText(cents), 15), 15,
                          QLatin1Char('0'));
}

}  // namespace


void checkCatsBoxes(FileChecks &checks, const CatsBoxes &boxes)
{
    checks.required(kBatchDescription, boxes.batchDescription);
    checks.required(kEmployeeReference, boxes.employeeReference);
    checks.required(kCompanyReference, boxes.companyReference);
    checks.required(kFileName, boxes.fileName);
    // date8 turns an invalid date into an empty string, not into 8 blanks, which would leave the
    // header at 135 characters instead of 143.
    if (!boxes.actionDate.isValid())
        checks.problems().add(boxWhere(QStringLiteral("Action date")), QString(), QStringLiteral("is no date"));
}

QString catsHeader(FileChecks &checks, const CatsBoxes &boxes)
{
    // 2 + 8 + 30 + 103 = 143 characters.
    return QStringLiteral("SB") + date8(boxes.actionDate) +
           boxText(checks, kBatchDescription, boxes.batchDescription, 30) + spaces(103);
}

QString catsReference(FileChecks &checks, const CatsBoxes &boxes)
{
    // Called once per file, ahead of the walk: if catsDetail did this check, a bad reference would
    // be listed again for each employee.
    return boxText(checks, kEmployeeReference, boxes.employeeReference, 30);
}

QString catsDetail(FileChecks &checks, const QString &reference, const BankPaySheet &sheet, qint64 sequence,
                   qint64 cents)
{
    // 96 characters from detailStart, 30 of reference and 17 blanks make 143. The reference must
    // arrive padded, as catsReference returns it, since nothing here pads it.
    return detailStart(checks, sheet, sequence, cents) + reference + spaces(17);
}

QString catsContra(FileChecks &checks, const CatsBoxes &boxes, const BankCompany &company)
{
    const QString where = companyWhere();
    // 5 + 30 + 1 + 6 + 13 + 30 + 30 + 28 = 143. The company's own account is marked "D" where the
    // detail records carry "C".
    return QStringLiteral("SC001") + PadField(30, QStringLiteral("Salaries and Wages")) + QStringLiteral("D") +
           checks.accountDigits(where, QStringLiteral("branch code"), company.branch, 6) +
           checks.accountDigits(where, QStringLiteral("bank account"), company.account, 13) +
           boxText(checks, kCompanyReference, boxes.companyReference, 30) +
           checks.text(where, QStringLiteral("name"), PadField(30, company.name)) + spaces(28);
}

QString catsTrailer(FileChecks &checks, qint64 count, qint64 totalCents)
{
    const QString where = QStringLiteral("Trailer");
    const QString total =
        RightAlignFill(checks.amount(where, QStringLiteral("total"), CentsText(totalCents), 15), 15, QLatin1Char('0'));
    // 9 + 7 + 3 + 15 + 15 + 94 = 143; the same total fills two neighbouring fields.
    return QStringLiteral("ST0000001") + checks.number(where, QStringLiteral("count"), count, 7) +
           QStringLiteral("001") + total + total + spaces(94);
}

BankFile buildCatsFile(const QString &folder, const CatsBoxes &boxes, const BankCompany &company,
                       const PaySheetWalk &walk)
{
    BankFile file;
    file.path = bankFilePath(folder, boxes.fileName);
    // Tied to this file's own problem list, so what the checks find goes back to the caller inside
    // the returned BankFile.
    FileChecks checks(file.problems, TextKind::Fixed);
    checkCatsBoxes(checks, boxes);
    file.lines << catsHeader(checks, boxes);
    const QString reference = catsReference(checks, boxes);
    // file.count already includes the current payment when the callback runs, so the first
    // employee gets sequence number 1.
    forEachPayment(file, checks, walk, NetPay::RoundedToCents, [&](const BankPaySheet &sheet, qint64 cents) {
        file.lines << catsDetail(checks, reference, sheet, file.count, cents);
    });
    // These two records have to wait for the end of the walk, because file.count and
    // file.totalCents are complete only then.
    file.lines << catsContra(checks, boxes, company) << catsTrailer(checks, file.count, file.totalCents);
    return file;
}

BankFile buildDomesticFile(const QString &folder, const DomesticBoxes &boxes, const BankCompany &company,
                           const PaySheetWalk &walk)
{
    BankFile file;
    file.path = bankFilePath(folder, boxes.fileName);
    FileChecks checks(file.problems, TextKind::Fixed);
    checks.required(kBatchDescription, boxes.batchDescription);
    checks.required(kEmployeeReference, boxes.employeeReference);
    checks.required(kCompanyReference, boxes.companyReference);
    checks.required(kFileName, boxes.fileName);
    // The codes from here on are written without padding, so a value that is too short would pull
    // the columns behind it to the left.
    checks.exactLength(QStringLiteral("Company Code"), boxes.companyCode, 4);
    checks.exactDigits(QStringLiteral("Entry Class"), boxes.entryClass, 2);
    checks.exactDigits(QStringLiteral("Batch number"), boxes.batchNumber, 2);
    // The choice is written whole into the last four columns of the header. An empty choice is
    // listed too.
    if (boxes.testLive != QLatin1String("TEST") && boxes.testLive != QLatin1String("LIVE"))
        checks.problems().add(boxWhere(QStringLiteral("TEST / LIVE")), QString(),
                              QStringLiteral("choose \"TEST\" or \"LIVE\""));
    checks.exactLength(QStringLiteral("Payment method"), boxes.paymentMethod, 1);
    checks.exactLength(QStringLiteral("Account Type"), boxes.accountType, 1);
    // An empty box is refused as well: the indicator has a column of its own, and without its
    // blank the detail record would end at 95 characters.
    if (boxes.rtgs != QLatin1String(" ") && boxes.rtgs != QLatin1String("Y"))
        checks.problems().add(boxWhere(QStringLiteral("RTGS indicator")), QString(),
                              QStringLiteral("must be a space or \"Y\", not \"%1\"").arg(boxes.rtgs));
    // Cut to the column width, so that an overlong code, already listed above, cannot push the
    // later columns. It is checked once here because the header, the details and the trailer all
    // repeat it.
    const QString code = checks.text(boxWhere(QStringLiteral("Company Code")), QString(), boxes.companyCode.left(4));
    const QString method =
        checks.text(boxWhere(QStringLiteral("Payment method")), QString(), boxes.paymentMethod.left(1));
    const QString type = checks.text(boxWhere(QStringLiteral("Account Type")), QString(), boxes.accountType.left(1));
    const QString employeeReference = boxText(checks, kEmployeeReference, boxes.employeeReference, 15);

    // The + operators bind tighter than <<, so all of this is one line: 1 + 4 + 40 + 8 + 1 + 8 +
    // 15 + 1 + 2 + 1 + 9 + 2 + 4 = 96.
    file.lines << QStringLiteral("*") + code + checks.text(companyWhere(), QStringLiteral("name"),
                                                           PadField(40, company.name)) +
                      date8(boxes.actionDate) + QStringLiteral("Y") + spaces(8) +
                      boxText(checks, kCompanyReference, boxes.companyReference, 15) + QStringLiteral("+") +
                      boxes.entryClass.left(2) + QStringLiteral("0") + spaces(9) + boxes.batchNumber.left(2) +
                      boxes.testLive;
    forEachPayment(file, checks, walk, NetPay::RoundedToCents, [&](const BankPaySheet &sheet, qint64 cents) {
        const QString where = sheet.where();
        // 1 + 4 + 6 + 7 + 19 + 1 + 1 + 11 + 20 + 10 + 15 + 1 = 96.
        file.lines << method + code + checks.accountDigits(where, QStringLiteral("branch code"), sheet.branch, 6) +
                          checks.number(where, QStringLiteral("employee number"), sheet.number, 7) +
                          checks.accountDigits(where, QStringLiteral("account number"), sheet.account, 19) +
                          QStringLiteral(" ") + type +
                          RightAlignFill(checks.amount(where, QStringLiteral("net pay"), CentsText(cents), 11), 11,
                                         QLatin1Char('0')) +
                          checks.text(where, QStringLiteral("surname and initials"),
                                      PadField(20, sheet.surnameInitials)) +
                          spaces(10) + employeeReference + boxes.rtgs.left(1);
    });
    const QString where = QStringLiteral("Trailer");
    // 1 + 4 + 1 + 30 + 13 + 14 + 7 + 26 = 96.
    file.lines << QStringLiteral("2") + code + QStringLiteral("T") + spaces(30) +
                      RightAlignFill(checks.amount(where, QStringLiteral("total"), CentsText(file.totalCents), 13),
                                     13, QLatin1Char('0')) +
                      spaces(14) + checks.number(where, QStringLiteral("count"), file.count, 7) + spaces(26);
    return file;
}

BankFile buildNampayFile(const QString &folder, const CatsBoxes &boxes, const NampayBoxes &nampay,
                         const BankCompany &company, const PaySheetWalk &walk)
{
    BankFile file;
    file.path = bankFilePath(folder, boxes.fileName);
    FileChecks checks(file.problems, TextKind::Fixed);
    checkCatsBoxes(checks, boxes);
    // The same for every employee, so it is built and checked once, before the walk. Its 2 + 2 + 6
    // + 20 + 83 + 2 + 2 = 117 characters follow the 96 of detailStart and make 213. The employee
    // reference gets 20 characters here, against 30 in a CATS detail record.
    const QString nampayFields =
        QStringLiteral("SB") + boxText(checks, QStringLiteral("#PISP Code"), nampay.pispCode, 2) +
        boxText(checks, QStringLiteral("#Registered Short Name"), nampay.shortName, 6) +
        boxText(checks, kEmployeeReference, boxes.employeeReference, 20) + spaces(83) + QStringLiteral("61") +
        boxText(checks, QStringLiteral("#Tracking Period (01 - 14)"), nampay.trackingPeriod, 2);
    file.lines << catsHeader(checks, boxes);
    forEachPayment(file, checks, walk, NetPay::RoundedToCents, [&](const BankPaySheet &sheet, qint64 cents) {
        file.lines << detailStart(checks, sheet, file.count, cents) + nampayFields;
    });
    file.lines << catsContra(checks, boxes, company) << catsTrailer(checks, file.count, file.totalCents);
    return file;
}

}  // namespace kv::bank
