/*
 * Builds comma-separated card and wallet files from the pay sheets, and copies wallet references
 * into employee records. Each builder writes its heading lines, where the format has them, then
 * lets forEachPayment hand over one pay sheet at a time; Fields checks that sheet's texts and
 * returns what goes into the line. Values are joined without quotes, so the columns depend on the
 * checks and on the point as decimal separator. Problems collect in the returned BankFile.
 * transferWalletSetup stands apart: it writes to the database, and shares with the smart-card file
 * the test that decides whether a slot goes to a wallet.
 */
#include "output/bank/Wallets.h"

#include "data/Money.h"
#include "output/bank/Formatters.h"
#include "platform/rtl/NumberText.h"
#include "platform/rtl/Regional.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Database.h"
#include "platform/store/Table.h"
#include "data/Unitdata.h"

namespace kv::bank {

namespace {

const QDate kDayZero(1899, 12, 30);

// The amount rounded to cents in its shortest decimal form with a point.
QString shortestAmount(double amount)
{
    // FloatToStr writes the regional decimal separator. Where that is a comma, 1234,5 would read
    // as two fields in a comma-separated line, so it becomes 1234.5.
    QString text = rtl::FloatToStr(data::RoundToCents(amount));
    const QChar separator = rtl::regional().decimalSeparator;
    if (separator != QLatin1Char('.'))
        text.replace(separator, QLatin1Char('.'));
    return text;
}

QString csv(const QStringList &fields)
{
    // Nothing is quoted or escaped here, so a comma inside a value would start a new field. Texts
    // have to pass the checks before they come here.
    return fields.join(QLatin1Char(','));
}

// A pay sheet's texts for one comma-separated line, each checked: names
// may become blanks, other texts only be listed.
class Fields {
public:
    // Keeps a reference to the checks, so it must not outlive them. The builders make one for each
    // pay sheet inside the callback, which puts every problem under that sheet's own place.
    Fields(FileChecks &checks, const BankPaySheet &sheet) : m_checks(checks), m_where(sheet.where()) {}
    QString name(const char *field, const QString &value) { return m_checks.text(m_where, label(field), value, true); }
    QString text(const char *field, const QString &value) { return m_checks.text(m_where, label(field), value); }
    QString card(const QString &value)
    {
        return m_checks.accountAsTyped(m_where, QStringLiteral("card number"), value, 0);
    }
    QString birthDate(const QDate &date, const QString &format)
    {
        // An invalid date is listed, and toString then returns an empty string: the column stays
        // in the line with nothing in it.
        if (!date.isValid())
            m_checks.problems().add(m_where, QStringLiteral("date of birth"), QStringLiteral("is empty"));
        return date.toString(format);
    }

private:
    static QString label(const char *field) { return QString::fromUtf8(field); }
    FileChecks &m_checks;
    QString m_where;
};

QString boxText(FileChecks &checks, const QString &box, const QString &value)
{
    // The last argument treats a box text like a name, so it may be changed to hold blanks. The
    // caller must write the returned text, not the box's own.
    return checks.text(boxWhere(box), QString(), value, true);
}

// Characters 2 to 4 of a telephone number, and the number from its fourth
// character on.
QString areaCode(const QString &phone)
{
    return phone.mid(1, 3);
}

QString localNumber(const QString &phone)
{
    return phone.mid(3);
}

// Right-aligned in 12 with spaces; a longer amount is written whole.
QString amount12(const QString &amount)
{
    // An amount of 1500.50 has 7 characters and gets 5 leading spaces.
    return amount.size() >= 12 ? amount : RightAlignFill(amount, 12, QLatin1Char(' '));
}

QString ethnicGroup(const QString &designation)
{
    static const char *const kGroups[] = {"White", "Indian", "Coloured", "African"};
    // The position in kGroups is the code written to the file, so the list must keep its order.
    // The match is exact, case included; any other text, an empty one too, falls through to "4".
    for (int n = 0; n < 4; ++n) {
        if (designation == QLatin1String(kGroups[n]))
            return QString::number(n);
    }
    return QStringLiteral("4");
}

}  // namespace

QString KryWalletnr(const QString &walletName)
{
    // The 9 is the length of kWalletNames and has to change with it. The position in that list is
    // the wallet number: "Hotel Wallet" gives "3".
    for (int n = 0; n < 9; ++n) {
        if (walletName == QLatin1String(kWalletNames[n]))
            return QString::number(n);
    }
    // This is also the number of "Primary Wallet". A reference such as "Other Wallet" passes
    // routedToWallet, is not in the list, and so comes out as wallet 0.
    return QStringLiteral("0");
}

bool routedToWallet(const QString &slotReference)
{
    // Case counts: "Fuel Wallet" is routed, "Fuel wallet" is not.
    return slotReference.endsWith(QLatin1String("Wallet"));
}

QString dayNumberText(const QDate &day)
{
    // Negative for a day before day zero; daysTo gives 0 when the day is invalid. The sign is
    // written separately, so the digits are taken from the absolute value.
    const qint64 number = kDayZero.daysTo(day);
    const QString digits = QString::number(qAbs(number));
    // The digits after the first, filled with zeros and cut to 14 places: 45960 gives 5960 and ten
    // zeros.
    const QString mantissa = (digits.mid(1) + QString(14, QLatin1Char('0'))).left(14);
    // The exponent of a whole number is its digit count less one: 45960 has five digits, so 4,
    // written as 0004. It cannot be negative, which is why the "E+" below is fixed text.
    const int exponent = number == 0 ? 0 : int(digits.size()) - 1;
    return (number < 0 ? QStringLiteral("-") : QStringLiteral(" ")) + digits.left(1) + QLatin1Char('.') + mantissa +
           QStringLiteral("E+") + QStringLiteral("%1").arg(exponent, 4, 10, QLatin1Char('0'));
}

BankFile buildSmartCardFile(const QString &folder, const QString &fileName, const PaySheetWalk &walk,
                            CommaRule commas)
{
    BankFile file;
    file.path = bankFilePath(folder, fileName + QStringLiteral(".csv"));
    FileChecks checks(file.problems, TextKind::Csv, commas);
    checks.required(QStringLiteral("Filename"), fileName);
    // The cents of the walk are not used: shortestAmount rounds the net pay itself, in the same
    // way as the deductions, which come only as sheet amounts.
    forEachPayment(file, checks, walk, NetPay::RoundedToCents, [&](const BankPaySheet &sheet, qint64) {
        Fields f(checks, sheet);
        const QString number = QString::number(sheet.number);
        // Built once per pay sheet, so that a bad name or card number is listed once although the
        // text can end up in eleven lines, ten slots and the net pay.
        const QString tail = QLatin1Char(',') + f.name("first names", sheet.firstNames) + QLatin1Char(',') +
                             f.name("surname", sheet.surname) + QLatin1Char(',') + f.card(sheet.account) +
                             QLatin1Char(',');
        for (int slot = 0; slot < 10; ++slot) {
            const QString &wallet = sheet.slotReferences[slot];
            // Only the reference decides: a routed slot gets its line even when its deduction is
            // 0.
            if (routedToWallet(wallet))
                file.lines << number + QLatin1Char(',') + shortestAmount(sheet.deductions[slot]) + tail +
                                  KryWalletnr(wallet);
        }
        // The net pay comes last and goes to wallet 0. Employee 12 with 200 routed to "Fuel
        // Wallet" and a net pay of 1500.50 gets a line starting 12,200 and ending in 1, then one
        // starting 12,1500.5 and ending in 0.
        file.lines << number + QLatin1Char(',') + shortestAmount(sheet.net) + tail + QStringLiteral("0");
    });
    return file;
}

BankFile buildProcardPayrollFile(const QString &folder, const ProcardBoxes &boxes, const PaySheetWalk &walk,
                                 CommaRule commas)
{
    BankFile file;
    file.path = bankFilePath(folder, boxes.fileName);
    FileChecks checks(file.problems, TextKind::Csv, commas);
    checks.required(QStringLiteral("File name"), boxes.fileName);
    // The same text for every employee, so it is padded and checked once, before the walk.
    const QString description =
        boxText(checks, QStringLiteral("Employee bank statement description"), PadField(30, boxes.description));
    file.lines << QStringLiteral("keyfield,net,description");
    forEachPayment(file, checks, walk, NetPay::RoundedToCents, [&](const BankPaySheet &sheet, qint64 cents) {
        // The amount is checked against the 16 columns before the zeros are added: 150050 cents
        // become 0000000001500.50.
        const QString amount = checks.amount(sheet.where(), QStringLiteral("net pay"), CentsTwoDecimals(cents), 16);
        file.lines << csv({QString::number(sheet.number), RightAlignFill(amount, 16, QLatin1Char('0')), description});
    });
    return file;
}

BankFile buildProcardHolderFile(const QString &folder, const ProcardBoxes &boxes, const PaySheetWalk &walk,
                                CommaRule commas)
{
    BankFile file;
    file.path = bankFilePath(folder, boxes.fileName);
    FileChecks checks(file.problems, TextKind::Csv, commas);
    checks.required(QStringLiteral("File name"), boxes.fileName);
    // These are 26 column names. The list in the callback has to give 26 values in the same order,
    // with an empty string for each column that stays blank.
    file.lines << QStringLiteral("UDF1,UDF2,UDF3,EMPID,KEYFIELD,TITLE,FIRSTNAME,INITIALS,SURNAME,CARDNUMBER,CARDID,"
                                 "ADDRESS,ADDRESS2,CITY,PROVINCE,POSTALCODE,EMAIL,PHONE,MOBILE,DOB,COUNTRY,GOVID,"
                                 "GOVIDTYPE,GOVIDISSUER,LANGUAGEINDICATOR,PASSPORTEXP");
    forEachPayment(file, checks, walk, NetPay::RoundedToCents, [&](const BankPaySheet &sheet, qint64) {
        Fields f(checks, sheet);
        const PersonalDetails &p = sheet.personal;
        // The ID number comes first, and the passport is used only when there is none. The
        // conditional operator evaluates just the side it picks, so the document that is not
        // written is not checked either.
        const bool id = !p.idNumber.isEmpty();
        // A braced list is evaluated from left to right, so the problems of a pay sheet are listed
        // in column order.
        file.lines << csv({QString(), QString(), QString(), QString(), QString::number(sheet.number),
                           QStringLiteral("other"), f.name("first names", sheet.firstNames),
                           f.name("initials", sheet.initials), f.name("surname", sheet.surname),
                           f.card(sheet.account), QString(), f.text("postal address line 1", p.postal1),
                           f.text("postal address line 2", p.postal2), f.text("city", p.city),
                           QStringLiteral("Western Cape"), f.text("postal code", p.postalCode),
                           f.text("e-mail address", p.email), f.text("work telephone", p.workPhone),
                           f.text("cell number", p.cell), f.birthDate(p.birthDate, QStringLiteral("dd/MM/yyyy")),
                           QStringLiteral("za"),
                           id ? f.text("ID number", p.idNumber) : f.text("passport number", p.passport),
                           id ? QStringLiteral("sai") : QStringLiteral("passport"),
                           p.passportCountry.isEmpty() ? QStringLiteral("South Africa")
                                                       : f.text("passport country", p.passportCountry),
                           QStringLiteral("en"), QString()});
    });
    return file;
}

BankFile buildEWalletProFile(const QString &folder, const EWalletBoxes &boxes, const PaySheetWalk &walk,
                             CommaRule commas)
{
    BankFile file;
    file.path = bankFilePath(folder, boxes.proFileName);
    FileChecks checks(file.problems, TextKind::Csv, commas);
    checks.required(QStringLiteral("Pro File name"), boxes.proFileName);
    const QString pinMailer = checks.text(boxWhere(QStringLiteral("Pin Mailer Number")), QString(), boxes.pinMailer);
    // Only "Y" selects the cellphone. With "N" or no choice the card-and-pin column gets "Y",
    // while the cellphone column repeats the box as it stands.
    const bool viaCell = boxes.payToCell == QLatin1String("Y");
    // Two fixed lines and one line of 31 column names come before the employees; each employee's
    // list below must hold 31 values in that order.
    file.lines << QStringLiteral("Pay Wallet Import File") << QStringLiteral("Ver 1.0")
               << QStringLiteral(
                      "Sequence Number,Pay Wallet Name,Title,Initials,First Name,Middle Name,Surname,Type of ID,ID "
                      "Number / Passport Number,Country of Issue,Nationality,Date of Birth,Home Tel Number "
                      "(code),Home Tel Number,Cellphone Number (code),Cellphone Number,C/O Building,Street Address/ "
                      "PO Box,Suburb,Area code,Country,Ehtnic Group,Gender,Document Status,Access Pay Wallet via "
                      "Cellphone,Access Pay Wallet via Card and Pin,Cellphone Number code,Cellphone Number,Pin "
                      "number,Card Number,Pin Mailer Number");
    forEachPayment(file, checks, walk, NetPay::RoundedToCents, [&](const BankPaySheet &sheet, qint64) {
        Fields f(checks, sheet);
        const PersonalDetails &p = sheet.personal;
        // Any other text, an empty one included, is written as "Me" and "F".
        const bool male = p.sex == QLatin1String("Manlik");
        const bool id = !p.idNumber.isEmpty();
        // Fills two columns, the country of issue and the nationality. Like the telephone numbers
        // and the card below, it is checked once and kept, so that a problem is not listed again
        // for each column that uses it.
        const QString country = p.passportCountry.isEmpty() ? QStringLiteral("ZA")
                                                            : f.text("passport country", p.passportCountry);
        const QString phone = f.text("work telephone", p.workPhone);
        const QString cell = f.text("cell number", p.cell);
        // A post-office box takes the place of the street address: the address column then holds
        // the box and the suburb column its post office. Without one they hold street number with
        // street, and suburb.
        const bool box = !p.poBox.isEmpty();
        const QString card = f.card(sheet.account);
        file.lines << csv({QString::number(file.count), QString::number(sheet.number),
                           male ? QStringLiteral("Mr") : QStringLiteral("Me"), f.name("initials", sheet.initials),
                           f.name("first names", sheet.firstNames), QString(), f.name("surname", sheet.surname),
                           id ? QStringLiteral("RSAID") : QStringLiteral("PASSPT"),
                           id ? f.text("ID number", p.idNumber) : f.text("passport number", p.passport), country,
                           country, f.birthDate(p.birthDate, QStringLiteral("yyyyMMdd")),
                           QLatin1Char('0') + areaCode(phone), localNumber(phone), QLatin1Char('0') + areaCode(cell),
                           localNumber(cell), QString(),
                           box ? QStringLiteral("PO BOX ") + f.text("post-office box", p.poBox)
                               : f.text("street number", p.streetNumber) + QLatin1Char(' ') +
                                     f.text("street", p.street),
                           box ? f.text("post office", p.poBranch) : f.text("suburb", p.suburb),
                           f.text("postal code", p.postalCode), QStringLiteral("ZA"), ethnicGroup(p.designation),
                           male ? QStringLiteral("M") : QStringLiteral("F"), QStringLiteral("X"), boxes.payToCell,
                           viaCell ? QStringLiteral("N") : QStringLiteral("Y"), QStringLiteral("27") + areaCode(cell),
                           localNumber(cell), card, card, pinMailer});
    });
    return file;
}

BankFile buildEWalletPaymentFile(const QString &folder, const EWalletBoxes &boxes, const BankCompany &company,
                                 const PaySheetWalk &walk, CommaRule commas)
{
    BankFile file;
    file.path = bankFilePath(folder, boxes.paymentFileName);
    FileChecks checks(file.problems, TextKind::Csv, commas);
    checks.required(QStringLiteral("Payment File name"), boxes.paymentFileName);
    // Both references are the same in every payment line, so they are checked once, ahead of the
    // walk.
    const QString companyReference = boxText(checks, QStringLiteral("Company Reference"), boxes.companyReference);
    const QString recipientReference =
        boxText(checks, QStringLiteral("Recipient Reference"), boxes.recipientReference);
    // Four lines stand before the payments: the format's name, the day number, the company's
    // account and the column names.
    file.lines << QStringLiteral("BinSol - U ver 1.00") << dayNumberText(boxes.today)
               << checks.accountAsTyped(companyWhere(), QStringLiteral("bank account"), company.account, 0)
               << QStringLiteral(
                      "RECIPIENT NAME,RECIPIENT ACCOUNT,RECIPIENT ACCOUNT TYPE,BRANCHCODE,AMOUNT,OWN "
                      "REFERENCE,RECIPIENT REFERENCE,EMAIL 1 NOTIFY,EMAIL 1 ADDRESS,EMAIL 1 SUBJECT,EMAIL 2 "
                      "NOTIFY,EMAIL 2 ADDRESS,EMAIL 2 SUBJECT,EMAIL 3 NOTIFY,EMAIL 3 ADDRESS,EMAIL 3 SUBJECT,EMAIL 4 "
                      "NOTIFY,EMAIL 4 ADDRESS,EMAIL 4 SUBJECT,EMAIL 5 NOTIFY,EMAIL 5 ADDRESS,EMAIL 5 SUBJECT,FAX 1 "
                      "NOTIFY,FAX 1 CODE,FAX 1 NUMBER,FAX 1 SUBJECT,FAX 2 NOTIFY,FAX 2 CODE,FAX 2 NUMBER,FAX 2 "
                      "SUBJECT,SMS 1 NOTIFY,SMS 1 CODE,SMS 1 NUMBER,SMS 1 SUBJECT,SMS 2 NOTIFY,SMS 2 CODE,SMS 2 "
                      "NUMBER,SMS 2 SUBJECT");
    const QString empty18 = QString(18, QLatin1Char(','));
    forEachPayment(file, checks, walk, NetPay::RoundedToCents, [&](const BankPaySheet &sheet, qint64 cents) {
        Fields f(checks, sheet);
        file.lines << csv({f.name("surname and initials", sheet.surnameInitials), f.card(sheet.account),
                           QStringLiteral("D"),
                           checks.accountAsTyped(sheet.where(), QStringLiteral("branch code"), sheet.branch, 0),
                           amount12(CentsTwoDecimals(cents)), companyReference,
                           recipientReference}) +
                          empty18;
    });
    return file;
}

int transferWalletSetup(data::TFormdata &module, const std::array<QString, 10> &setup)
{
    store::Table &sheets = *module.Table16;
    store::Table &staff = *module.Table12;
    // Neither table may be in the middle of an edit when the loop starts to move through their
    // rows.
    sheets.CheckBrowseMode();
    staff.CheckBrowseMode();
    int given = 0;
    {
        store::ControlsOff quiet(sheets);
        // Opened on the database of the staff table, the only table written here. The commit comes
        // after the whole loop, so an exception on the way never reaches it.
        store::Transaction transaction(staff.database());
        // Both fields are looked up once and read again on each pass, where they give the values
        // of the row the loop stands on.
        store::Field &method = sheets.FieldByName(QStringLiteral("Betaalmetode"));
        store::Field &number = sheets.FieldByName(QStringLiteral("Nommer"));
        for (sheets.First(); !sheets.Eof(); sheets.Next()) {
            if (method.AsString() != kSmartCard)
                continue;
            // A staff table tied to a master is brought in line with it; otherwise the employee is
            // searched by number, and a pay sheet without an employee is skipped.
            if (staff.MasterSource())
                staff.FollowMaster();
            else if (!staff.Locate(QStringLiteral("Nommer"), number.AsInteger()))
                continue;
            // FollowMaster gives no result to test, so the number is compared before anything is
            // edited. Without this the texts could land in another employee's record.
            if (staff.IsEmpty() || staff.FieldByName(QStringLiteral("Nommer")).AsInteger() != number.AsInteger())
                continue;
            staff.Edit();
            for (int slot = 0; slot < 10; ++slot) {
                // Slot 0 goes to Verw11 and slot 9 to Verw20.
                if (routedToWallet(setup[slot]))
                    staff.FieldByName(QStringLiteral("Verw%1").arg(11 + slot)).SetAsString(setup[slot]);
            }
            staff.Post();
            // Counts each record that was posted, even when no slot of the setup is routed to a
            // wallet and its values stayed the same.
            ++given;
        }
        transaction.commit();
        // Stays inside the block so that the move back to the first row is still covered by the
        // ControlsOff guard.
        sheets.First();
    }
    return given;
}

}  // namespace kv::bank
