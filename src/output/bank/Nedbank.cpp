/*
 * Builds two comma-separated payment files in memory. Each builder sets the path, ties a
 * FileChecks to the file's own problem list, checks the boxes once and then lets forEachPayment
 * hand over the pay sheets, appending one joined line for each. A failed check only adds to the
 * problem list: the line is built all the same, so one run gathers the problems of the whole file.
 */
#include "output/bank/Nedbank.h"

#include "output/bank/Formatters.h"

namespace kv::bank {

namespace {

QString zeroFilledAmount(FileChecks &checks, const BankPaySheet &sheet, qint64 cents, int width)
{
    // The amount is checked before it is filled, against the same width, so one that is too long
    // is listed under the employee. amount() returns its text unchanged either way, and the zeros
    // come from here.
    return RightAlignFill(checks.amount(sheet.where(), QStringLiteral("net pay"), CentsTwoDecimals(cents), width),
                          width, QLatin1Char('0'));
}

}  // namespace

BankFile buildNedbankFile(const QString &folder, const NedbankBoxes &boxes, const BankCompany &company,
                          const PaySheetWalk &walk, CommaRule commas)
{
    BankFile file;
    file.path = bankFilePath(folder, boxes.fileName);
    FileChecks checks(file.problems, TextKind::Csv, commas);
    checks.required(QStringLiteral("File name"), boxes.fileName);
    // The company's fields are the same on each line, so they are checked once here; inside the
    // loop the same problem would be listed again for each payment.
    const QString companyAccount =
        checks.accountDigits(companyWhere(), QStringLiteral("bank account"), company.account, 11);
    // Padding comes first and the check second. text() swaps a comma for a single blank, so the
    // padded length stays as it was.
    const QString companyName = checks.text(companyWhere(), QStringLiteral("name"), PadField(30, company.name), true);
    const QString companyDescription =
        checks.text(boxWhere(QStringLiteral("Company bank statement description")), QString(),
                    PadField(30, boxes.companyDescription), true);
    // The fallback is the company name already checked and padded above, so a problem in it is not
    // listed a second time.
    const QString employeeDescription =
        boxes.employeeDescription.isEmpty()
            ? companyName
            : checks.text(boxWhere(QStringLiteral("Employee bank statement description")), QString(),
                          PadField(30, boxes.employeeDescription), true);
    forEachPayment(file, checks, walk, NetPay::RoundedToCents, [&](const BankPaySheet &sheet, qint64 cents) {
        const QString where = sheet.where();
        // Padded and checked at 100 places. The first 30 are reused below when the company
        // description box is empty, and they need no check of their own.
        const QString name = checks.text(where, QStringLiteral("surname and initials"),
                                         PadField(100, sheet.surnameInitials), true);
        // The column order is the file's layout. A comma inside a field would shift the columns
        // after it, which is why names and descriptions pass through text() first.
        file.lines << QStringList{companyAccount,
                                  companyName,
                                  boxes.companyDescription.isEmpty() ? name.left(30) : companyDescription,
                                  checks.accountDigits(where, QStringLiteral("account number"), sheet.account, 16),
                                  QStringLiteral(" "),
                                  checks.accountDigits(where, QStringLiteral("branch code"), sheet.branch, 6),
                                  name,
                                  employeeDescription,
                                  zeroFilledAmount(checks, sheet, cents, 16)}
                          .join(QLatin1Char(','));
    });
    return file;
}

BankFile buildPayAccSysFile(const QString &folder, const PayAccSysBoxes &boxes, const PaySheetWalk &walk,
                            CommaRule commas)
{
    BankFile file;
    file.path = bankFilePath(folder, boxes.fileName);
    FileChecks checks(file.problems, TextKind::Csv, commas);
    checks.required(QStringLiteral("Batch description"), boxes.batchDescription);
    checks.required(QStringLiteral("Employee Statement reference"), boxes.employeeReference);
    checks.required(QStringLiteral("Company Statement Reference"), boxes.companyReference);
    checks.required(QStringLiteral("File name"), boxes.fileName);
    // Checked even when each pay sheet has its own reference, so a comma here is listed although
    // no line may use the box.
    const QString boxReference = checks.text(boxWhere(QStringLiteral("Employee Statement reference")), QString(),
                                             PadField(30, boxes.employeeReference), true);
    forEachPayment(file, checks, walk, NetPay::RoundedToCents, [&](const BankPaySheet &sheet, qint64 cents) {
        const QString where = sheet.where();
        const QString reference =
            sheet.reference.isEmpty()
                ? boxReference
                : checks.text(where, QStringLiteral("reference (Verw20)"), PadField(30, sheet.reference), true);
        // Widths differ from the Nedbank line: 15 places for the amount and 13 for the account. An
        // employee number has 3 places, so 1000 is listed as not fitting.
        file.lines << QStringList{checks.number(where, QStringLiteral("employee number"), sheet.number, 3),
                                  checks.text(where, QStringLiteral("surname and initials"),
                                              PadField(30, sheet.surnameInitials), true),
                                  zeroFilledAmount(checks, sheet, cents, 15),
                                  checks.accountDigits(where, QStringLiteral("account number"), sheet.account, 13),
                                  checks.accountDigits(where, QStringLiteral("branch code"), sheet.branch, 6),
                                  reference}
                          .join(QLatin1Char(','));
    });
    return file;
}

}  // namespace kv::bank
