// The registration bundle byte for byte, its fault list, the certificate
// numbers it takes from the register and what it writes back.

#include "data/Globals.h"
#include "platform/rtl/Errors.h"
#include "platform/ui/DataControls.h"
#include "returns/Joernl.h"
#include "returns/certificates/CertificatePages.h"
#include "returns/sarsfiles/CreatorInfoPage.h"
#include "returns/sarsfiles/RegistrationBundle.h"
#include "returns/sarsfiles/SarsFields.h"
#include "returns/sarsfiles/SarsFilePage.h"
#include "../ReconFixture.h"
#include "support/TableRows.h"
#include "support/TestMainWindow.h"
#include "support/TestPayroll.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

namespace kv::returns::test {

namespace {

using kv::test::putRow;
using kv::test::rowsOf;
using kv::test::storedValue;

// Built by SetUpTestSuite and deleted by TearDownTestSuite, so it is null outside the suite. The
// helpers below reach it through folder() and may be called only from within a test or its SetUp.
kv::test::TestPayroll *s_payroll = nullptr;

QString folder()
{
    return s_payroll->payrollFolder();
}

// The employer record for the FIRMA and Skepper rows that SetUp writes; change either and this
// text must follow. Its codes add up to 34533, the closing 9999 included. Fields whose columns are
// null in SetUp have no code here at all, not even an empty one.
const char kEmployer[] = "2010,\"Toets Boerdery\",2015,\"TEST\",2020,7123456784,2025,\"J Smith\",2026,\"0211234567\","
                         "2028,\"Kovaldi\",2082,\"01110\",2083,\"ZAR\",2035,0045,2064,\"Kerkstraat\",2066,"
                         "\"Stellenbosch\",2080,7600,9999";

// Born in 2003, a box at the post office, paid into a joint account.
QVariantMap firstEmployee()
{
    // Several values are not in the form the bundle carries: "A - Individual" goes out as "A",
    // "Botha, Jr" loses its comma and raises a fault, and 123456789.0 is padded to 0123456789.
    // ResSuburb is missing on purpose, so the record goes from 3214 straight to 3216.
    return {{"Nommer", 1},
            {"Certificate", "ITREG"},
            {"AardPersoon", "A - Individual"},
            {"Handelsnaam", "Botha, Jr"},
            {"Volle voorname", "Jan Piet"},
            {"Voorletters", "JP"},
            {"ID nommer", "0303055009086"},
            {"Geboortedatum", QDate(2003, 3, 5)},
            {"Belasting nr", 123456789.0},
            {"Werktel", "0211234567"},
            {"BusStreet", "Kerkstraat"},
            {"BusSuburb", "Sentraal"},
            {"BusCity", "Stellenbosch"},
            {"BusPostal", "7600"},
            {"Betaalpergewerk", 52.0},
            {"ResStreetnr", "12"},
            {"ResStreet", "Kerkstraat"},
            {"ResCity", "Stellenbosch"},
            {"ResPostal", "7600"},
            {"PostalisStreet", "N"},
            {"PostalisBox", "X"},
            {"PostalBoxNo", "34"},
            {"POBranch", "Stellenbosch"},
            {"Poskode", "7599"},
            {"AccountType", 1},
            {"Bankrekeningnr", "62000000001"},
            {"Taknommer", "250655"},
            {"Bank", "FNB"},
            {"Branchname", "Stellenbosch"},
            {"AccountHolder", "J Botha"},
            {"HolderRelation", 2}};
}

// Born in 1983, employed for part of the year, postal address the
// residential one, paid in cash; a suburb the file carries in one byte a
// letter (Windows-1252).
QVariantMap secondEmployee()
{
    // With Postal3218 set and AccountType 0, the record ends 3218,"X",3240,0,9999, with no postal
    // or bank fields in between. There is no ResStreetnr either, so 3213 is left out. Nothing here
    // raises a fault.
    return {{"Nommer", 2},
            {"Certificate", "ITREG"},
            {"AardPersoon", "A"},
            {"Handelsnaam", "Meyer"},
            {"Volle voorname", "Anna"},
            {"Voorletters", "A"},
            {"ID nommer", "8303055009088"},
            {"Geboortedatum", QDate(1983, 3, 5)},
            {"Belasting nr", 987654321.0},
            {"Werktel", "0219876543"},
            {"BusStreet", "Hoofweg"},
            {"BusSuburb", "Noord"},
            {"BusCity", "Paarl"},
            {"BusPostal", "7646"},
            {"Betaalpergewerk", 20.0},
            {"ResStreet", "Dorpstraat"},
            {"ResSuburb", "Môreson"},
            {"ResCity", "Paarl"},
            {"ResPostal", "7646"},
            {"Postal3218", "X"},
            {"AccountType", 0}};
}

// An employee is one row in each of three tables, joined by Nommer. payName is the name that fault
// lines quote, as in "Botha J/1", and is separate from the Handelsnaam in the record. Leave out
// end for someone still employed.
void addEmployee(const QVariantMap &record, const QString &payName, const QDate &start, const QDate &end = QDate())
{
    const int number = record.value(QStringLiteral("Nommer")).toInt();
    putRow(folder(), QStringLiteral("BSTAAT"), {{"Nommer", number}, {"Naam", payName}});
    putRow(folder(), QStringLiteral("AANSTEL"), record);
    // An invalid date is stored as null, which is how the table shows that the employment has not
    // ended.
    putRow(folder(), QStringLiteral("Ontslag"),
           {{"Nommer", number}, {"Indiensdatum", start}, {"Ontslagdatum", end.isValid() ? QVariant(end) : QVariant()}});
}

// Works on its own copy, so the base employee stays as it was. A change to QVariant() does not
// remove the key but sets it to null, which clears that column in the row.
QVariantMap changed(QVariantMap record, const QVariantMap &change)
{
    for (auto it = change.begin(); it != change.end(); ++it)
        record.insert(it.key(), it.value());
    return record;
}

// The code total as the tax authority adds it: every field's code and
// each record's 9999.
qint64 codeTotal(const QStringList &records)
{
    // Codes stand at the even positions and values at the odd ones, so the loop steps by two. This
    // holds only while no value contains a comma; the bundle drops the one in "Botha, Jr". An
    // empty value, as in "3247,,", still takes up its place in the split.
    qint64 total = 0;
    for (const QString &record : records) {
        const QStringList parts = record.split(QLatin1Char(','));
        for (int i = 0; i < parts.size(); i += 2) {
            total += parts[i].toLongLong();
            // 9999 closes a record and has no value after it, so the pairing of code and value
            // ends here, once it has been added.
            if (parts[i] == QLatin1String("9999"))
                break;
        }
    }
    return total;
}

}  // namespace

// All tests share one payroll on disk, and a run writes back into it: numbers, pay periods, dates
// and split tables. SetUp therefore restores the tables to a known state, and tests with several
// cases call it again before each case.
class RegistrationBundle : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_payroll = new kv::test::TestPayroll(); }
    static void TearDownTestSuite()
    {
        delete s_payroll;
        s_payroll = nullptr;
    }

    void SetUp() override
    {
        s_payroll->formdata().closeAll();
        // The split tables and the register are emptied as well, because a run fills them. Rows
        // left in CertificateNumbers would make the next run go on from them instead of starting
        // at 01000001.
        for (const char *table :
             {"BSTAAT", "AANSTEL", "Ontslag", "Tax", "Tax1", "Tax2", "Tax3", "Tax4", "CertificateNumbers"})
            emptyTableOf(folder(), table);
        // putFirstRow changes the columns it is given and leaves the others alone, so the columns
        // to be empty are listed with a null. Without Adreslyn4 here, a test that clears the city
        // would pass that on to the next one.
        putFirstRow(folder(), "FIRMA",
                    {{"FirmaNaam", "Toets Boerdery"},
                     {"LBSnommer", 7123456784.0},
                     {"SDLRefNo", QVariant()},
                     {"UIFRefNo", QVariant()},
                     {"Epos", QVariant()},
                     {"Belastingjaar", 2026.0},
                     {"SIC", "01110"},
                     {"ComplexNo", QVariant()},
                     {"Complex", QVariant()},
                     {"Adreslyn1", QVariant()},
                     {"Adreslyn2", "Kerkstraat"},
                     {"Adreslyn3", QVariant()},
                     {"Adreslyn4", "Stellenbosch"},
                     {"Poskode", "7600"},
                     {"IRP5NO", "01000001"},
                     {"BetaalPeriode", "Weekliks"},
                     {"TradeClass", 45}});
        // Datum and FindatumLaaste are written by the bundle run itself and Kontakpersoon is
        // edited in the page test, so all three have to be put back.
        putFirstRow(folder(), "Skepper",
                    {{"Indikator", "TEST"},
                     {"Kontakpersoon", "J Smith"},
                     {"Telefoon", "0211234567"},
                     {"Datum", QVariant()},
                     {"FindatumEerste", QDate(2025, 3, 1)},
                     {"FindatumLaaste", QDate(2026, 2, 28)}});
        // Some tests check that no bundle was written, and a file left by an earlier test would
        // make them fail.
        QFile::remove(QDir(folder()).filePath(QStringLiteral("IRP5.15F")));
    }

    // The clock is fixed through now, so the creator's date can be compared exactly: a run stores
    // 2026-03-10. The period is year and month as text, and an empty one is refused.
    static RegistrationBundleRequest request(const QString &period = QStringLiteral("202602"))
    {
        RegistrationBundleRequest r;
        r.payrollFolder = folder();
        r.period = period;
        r.fileName = QStringLiteral("IRP5.15F");
        r.english = true;
        r.now = QDateTime(QDate(2026, 3, 10), QTime(9, 30));
        return r;
    }

    // The employee record of a run with the first employee changed.
    static QString firstRecordWith(const QVariantMap &change, const QString &period = QStringLiteral("202602"))
    {
        addEmployee(changed(firstEmployee(), change), QStringLiteral("Botha J"), QDate(2020, 3, 1));
        return writeRegistrationBundle(request(period)).lines.value(1);
    }
};

TEST_F(RegistrationBundle, AnEmptyPaySheetGivesTheEmployerAndEndRecords)
{
    // Clears the city after SetUp has filled it. The run still writes the file: a missing
    // mandatory field is left out of the record and reported in the fault list.
    putFirstRow(folder(), "FIRMA", {{"Adreslyn4", QVariant()}});
    const RegistrationBundleResult result = writeRegistrationBundle(request());
    // 6010 counts the records before the end record, here just the employer. 6020 is the code
    // total: the full employer record gives 34533, and without 2066 that is 32467. The last record
    // also ends in a line break.
    EXPECT_EQ(fileBytes(result.filePath),
              QString(QString::fromLatin1(kEmployer) + QStringLiteral("\r\n6010,1,6020,32467,6030,0.00,9999\r\n"))
                  .replace(QStringLiteral("2066,\"Stellenbosch\","), QString())
                  .toLatin1());
    EXPECT_EQ(result.faults, QStringList({QStringLiteral("2066 - Mandatory field / Employer Physical Address: City / "
                                                         "Town/Company or Employer Information")}));
    EXPECT_EQ(result.employees, 0);
}

TEST_F(RegistrationBundle, TwoEmployeesByteForByte)
{
    addEmployee(firstEmployee(), QStringLiteral("Botha J"), QDate(2020, 3, 1));
    addEmployee(secondEmployee(), QStringLiteral("Meyer A"), QDate(2025, 6, 1), QDate(2025, 11, 30));
    // The amounts in Tax play no part in the bundle, and 6030 stays 0.00. These rows are here for
    // the split tables checked at the end.
    putRow(folder(), QStringLiteral("Tax"), {{"Nommer", 1}, {"Grp", 1}, {"Kode", "3601"}, {"Bedrag", 10.0}});
    putRow(folder(), QStringLiteral("Tax"), {{"Nommer", 2}, {"Grp", 9}, {"Kode", "9999"}, {"Bedrag", 1.0}});

    const RegistrationBundleResult result = writeRegistrationBundle(request());

    // Field 3170 is the later of the start of the tax year and the start of employment: 20250301
    // for the employee who started in 2020, 20250601 for the other. Field 3180 is 20251130 for the
    // one who left, but 3200 is 53.0000 for both.
    const QStringList records{
        QString::fromLatin1(kEmployer),
        QStringLiteral("3015,\"ITREG\",3020,\"A\",3030,\"Botha Jr\",3040,\"Jan Piet\",3050,\"JP\",3060,0303055009086,"
                       "3080,20030305,3100,0123456789,3136,\"0211234567\",3147,\"Kerkstraat\",3148,\"Sentraal\",3149,"
                       "\"Stellenbosch\",3150,\"7600\",3160,\"1\",3170,20250301,3180,20260228,3200,53.0000,3210,"
                       "52.0000,3213,\"12\",3214,\"Kerkstraat\",3216,\"Stellenbosch\",3217,\"7600\",3247,\"N\",3249,"
                       "\"X\",3253,\"Stellenbosch\",3254,\"7599\",3262,\"34\",3240,1,3241,62000000001,3242,250655,3243,"
                       "\"FNB\",3244,\"Stellenbosch\",3245,\"J Botha\",3246,2,3287,\"ZAF\",9999"),
        QStringLiteral("3015,\"ITREG\",3020,\"A\",3030,\"Meyer\",3040,\"Anna\",3050,\"A\",3060,8303055009088,3080,"
                       "19830305,3100,0987654321,3136,\"0219876543\",3147,\"Hoofweg\",3148,\"Noord\",3149,\"Paarl\","
                       "3150,\"7646\",3160,\"2\",3170,20250601,3180,20251130,3200,53.0000,3210,20.0000,3214,"
                       "\"Dorpstraat\",3215,\"Môreson\",3216,\"Paarl\",3217,\"7646\",3218,\"X\",3240,0,9999")};
    // 6010 is 3: the employer and two employees. The end record is left out of both the count and
    // the code total.
    const QString end = QStringLiteral("6010,3,6020,%1,6030,0.00,9999").arg(codeTotal(records));
    EXPECT_EQ(
        fileBytes(result.filePath),
        (records.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n") + end + QStringLiteral("\r\n")).toLatin1());
    // The whole list is compared, so this also proves that the second employee and the employer
    // raise no fault. The description comes from SarsCodeDescription, so a change of its wording
    // does not break the test.
    EXPECT_EQ(result.faults,
              QStringList({QStringLiteral("3030 - Character that breaks the record removed: ,/")
                           + SarsCodeDescription(QStringLiteral("3030")) + QStringLiteral("/Botha J/1")}));
    EXPECT_EQ(fileBytes(result.faultPath), result.faults.first().toLatin1() + "\r\n");

    // Written back: the numbers, the pay periods, the creator's date and
    // the split tables (group 9 is in none of them).
    const QStringList issued{
        storedValue(folder(), QStringLiteral("AANSTEL"), QStringLiteral("Nommer"), 1, QStringLiteral("IRP5"))
            .toString(),
        storedValue(folder(), QStringLiteral("AANSTEL"), QStringLiteral("Nommer"), 2, QStringLiteral("IRP5"))
            .toString()};
    // Stored as text of eight digits with the leading zero kept, beginning with the IRP5NO of the
    // FIRMA row itself and not the number after it.
    EXPECT_EQ(issued, QStringList({QStringLiteral("01000001"), QStringLiteral("01000002")}));
    EXPECT_EQ(storedValue(folder(), QStringLiteral("AANSTEL"), QStringLiteral("Nommer"), 2, QStringLiteral("Betaalper"))
                  .toDouble(),
              53.0);
    EXPECT_EQ(storedValue(folder(), QStringLiteral("Skepper"), QString(), 0, QStringLiteral("Datum")).toDate(),
              QDate(2026, 3, 10));
    EXPECT_EQ(rowsOf(folder(), QStringLiteral("Tax1")).size(), 1u);
    EXPECT_TRUE(rowsOf(folder(), QStringLiteral("Tax4")).empty());
}

// The register keeps the numbers: a second run takes the next ones, where
// the starting number alone would give the same numbers again.
TEST_F(RegistrationBundle, EveryRunTakesNewNumbersFromTheRegister)
{
    addEmployee(firstEmployee(), QStringLiteral("Botha J"), QDate(2020, 3, 1));
    addEmployee(secondEmployee(), QStringLiteral("Meyer A"), QDate(2025, 6, 1));
    const RegistrationBundleResult first = writeRegistrationBundle(request());
    const RegistrationBundleResult second = writeRegistrationBundle(request());
    // The result holds plain numbers, so the leading zero of 01000001 is gone here, while the IRP5
    // column keeps it.
    EXPECT_EQ(std::pair(first.firstNumber, first.lastNumber), std::pair(qint64(1000001), qint64(1000002)));
    EXPECT_EQ(std::pair(second.firstNumber, second.lastNumber), std::pair(qint64(1000003), qint64(1000004)));
    EXPECT_EQ(storedValue(folder(), QStringLiteral("AANSTEL"), QStringLiteral("Nommer"), 2, QStringLiteral("IRP5")),
              QVariant(QStringLiteral("01000004")));
    // The register holds one row for each number and not for each run: two runs of two employees
    // give four.
    EXPECT_EQ(rowsOf(folder(), QStringLiteral("CertificateNumbers")).size(), 4u);
    // The certificate numbers are not part of the records, so two runs over the same data give the
    // same text although the numbers differ.
    EXPECT_EQ(first.lines, second.lines);
}

// A passport instead of an identity number: the passport fields are
// written, 3060 is left out, and the identity checks still report.
TEST_F(RegistrationBundle, APassportHolderIsReportedWithoutAnIdentityNumber)
{
    addEmployee(changed(firstEmployee(), {{"Handelsnaam", "Silva"},
                                          {"ID nommer", QVariant()},
                                          {"Paspoortno", "P1234567"},
                                          {"PasspCountry", "PRT"}}),
                QStringLiteral("Silva P"), QDate(2020, 3, 1));
    // Writes the bundle itself rather than through firstRecordWith, since the fault list is needed
    // too and the pay name in it is "Silva P".
    const RegistrationBundleResult result = writeRegistrationBundle(request());
    EXPECT_TRUE(result.lines.value(1).startsWith(
        QStringLiteral("3015,\"ITREG\",3020,\"A\",3030,\"Silva\",3040,\"Jan Piet\",3050,\"JP\",3070,\"P1234567\","
                       "3075,\"PRT\",3080,20030305,3100,0123456789,")))
        << result.lines.value(1).toStdString();
    // The one missing number is reported three times, in this order: as invalid, as not matching
    // the birth date and as too short. A passport does not switch these checks off.
    EXPECT_EQ(result.faults,
              QStringList({QStringLiteral("3060 - IDNo of employee is invalid/Silva P/1"),
                           QStringLiteral("IDnommer korrespondeer nie met die geboortedatum nie /Silva P / 1"),
                           QStringLiteral("3060 - Value is too short.  Please correct/Identity number/Silva P/1")}));
}

TEST_F(RegistrationBundle, PostalAndBankFieldsByAddressAndAccount)
{
    // The bank fields, which follow 3240 for account types 1 and 2. Types 0 and 7 leave them out,
    // though the employee row still holds the account.
    const QString account = QStringLiteral("3241,62000000001,3242,250655,3243,\"FNB\",3244,\"Stellenbosch\",3245,"
                                           "\"J Botha\",");
    struct Case {
        const char *name;
        QVariantMap change;
        QString tail;  // the record after 3217
    };
    // Each case changes firstEmployee, so its box address and account remain unless overwritten.
    // Postal3218 wins over the box. PostalisStreet "Y" leaves out the box number still in the row.
    // When it is null, 3247 is empty and both groups are written, with Poskode going out twice, as
    // 3254 and 3261. Field 3287 is missing for relation 1 and present for 0, 2 and 3.
    const Case cases[] = {
        {"same as residential, type 0",
         {{"Postal3218", "X"}, {"AccountType", 0}},
         QStringLiteral("3218,\"X\",3240,0,9999")},
        {"street address, type 7",
         {{"PostalisStreet", "Y"},
          {"PostalisBox", QVariant()},
          {"Posadreslyn2", "Kerkstraat 12"},
          {"Posadreslyn4", "Stellenbosch"},
          {"Poskode", "7600"},
          {"AccountType", 7}},
         QStringLiteral("3247,\"Y\",3258,\"Kerkstraat 12\",3260,\"Stellenbosch\",3261,\"7600\",3240,7,9999")},
        {"private bag, third party",
         {{"PostalisBox", QVariant()},
          {"PostalisBag", "X"},
          {"PostalBoxNo", "9"},
          {"POBranch", "Paarl"},
          {"Poskode", "7620"},
          {"HolderRelation", 3}},
         QStringLiteral("3247,\"N\",3250,\"X\",3253,\"Paarl\",3254,\"7620\",3262,\"9\",3240,1,") + account
             + QStringLiteral("3246,3,3287,\"ZAF\",9999")},
        {"box number before the street lines, own account",
         {{"PostalisStreet", QVariant()},
          {"PostalBoxNo", "5"},
          {"Posadreslyn2", "Hoofweg"},
          {"Poskode", "7600"},
          {"AccountType", 2},
          {"HolderRelation", 1}},
         QStringLiteral("3247,,3249,\"X\",3254,\"7600\",3262,\"5\",3258,\"Hoofweg\",3261,\"7600\",3240,2,") + account
             + QStringLiteral("3246,1,9999")},
        {"no relationship", {{"HolderRelation", 0}}, QStringLiteral("3246,,3287,\"ZAF\",9999")},
    };
    for (const Case &c : cases) {
        // GoogleTest calls SetUp once for the whole test. Without this call each case would add
        // another row for employee 1 to the tables.
        SetUp();
        const QString record = firstRecordWith(c.change);
        // Used for the failure message alone: 12 is the length of the text searched for, so the
        // message shows what follows 3217. The check itself is endsWith, which lets the last case
        // name just the closing fields.
        const qsizetype at = record.indexOf(QStringLiteral("3217,\"7600\","));
        EXPECT_TRUE(record.endsWith(c.tail)) << c.name << ": " << record.mid(at + 12).toStdString();
    }
}

TEST_F(RegistrationBundle, PayPeriodsByFrequencyAndReturn)
{
    struct Case {
        const char *frequency;
        const char *period;
        const char *fields;  // 3180 to 3200
    };
    // The 202508 return covers half the year, so its figures are half those of 202602: 26.5
    // against 53 and 6 against 12. Three-weekly pay gives 8.6667, which is 26 weeks divided by
    // three and not a third of 26.5. An empty frequency gives zero and a fault, but the record is
    // still written.
    const Case cases[] = {
        {"Weekliks", "202602", "3180,20260228,3200,53.0000,"},
        {"Weekliks", "202508", "3180,20250831,3200,26.5000,"},
        {"Maandeliks", "202602", "3180,20260228,3200,12.0000,"},
        {"Maandeliks", "202508", "3180,20250831,3200,6.0000,"},
        {"Drie Weekliks", "202508", "3180,20250831,3200,8.6667,"},
        {"", "202602", "3180,20260228,3200,0.0000,"},
    };
    for (const Case &c : cases) {
        SetUp();
        // Has to come after SetUp, which sets the frequency back to "Weekliks".
        putFirstRow(folder(), "FIRMA", {{"BetaalPeriode", c.frequency}});
        addEmployee(firstEmployee(), QStringLiteral("Botha J"), QDate(2020, 3, 1));
        const RegistrationBundleResult result = writeRegistrationBundle(request(QString::fromLatin1(c.period)));
        EXPECT_TRUE(result.lines.value(1).contains(QString::fromLatin1(c.fields)))
            << c.frequency << " " << c.period << ": " << result.lines.value(1).toStdString();
        // Checks both ways: the fault must be there for the empty frequency and must not be there
        // for the others.
        EXPECT_EQ(result.faults.contains(QStringLiteral("3200 - Betaal periodes is nie opgestel nie")),
                  QString::fromLatin1(c.frequency).isEmpty())
            << c.frequency;
    }
    EXPECT_EQ(storedValue(folder(), QStringLiteral("Skepper"), QString(), 0, QStringLiteral("FindatumLaaste")).toDate(),
              QDate(2026, 2, 28));
    // SetUp already stores the February date, so the check above could pass without a write. This
    // run moves the date to 2025-08-31, which shows that it follows the period.
    writeRegistrationBundle(request(QStringLiteral("202508")));
    EXPECT_EQ(storedValue(folder(), QStringLiteral("Skepper"), QString(), 0, QStringLiteral("FindatumLaaste")).toDate(),
              QDate(2025, 8, 31));
}

// Refused runs leave every table and file as they were.
TEST_F(RegistrationBundle, ARefusedRunWritesNothing)
{
    addEmployee(firstEmployee(), QStringLiteral("Botha J"), QDate(2020, 3, 1));
    RegistrationBundleRequest noPeriod = request(QString());
    RegistrationBundleRequest noFolder = request();
    // A name with a folder that does not exist, so the file cannot be created. The run has to find
    // this out before it takes numbers, or the register would lose some to a bundle that was never
    // written.
    noFolder.fileName = QStringLiteral("no such folder/IRP5.15F");
    // There is no SetUp between the two runs: the second starts from what the first left, so
    // anything the first had written would show up in both rounds.
    for (const RegistrationBundleRequest &r : {noPeriod, noFolder}) {
        EXPECT_THROW(writeRegistrationBundle(r), KovaldiError) << r.fileName.toStdString();
        EXPECT_TRUE(rowsOf(folder(), QStringLiteral("CertificateNumbers")).empty());
        EXPECT_TRUE(storedValue(folder(), QStringLiteral("AANSTEL"), QStringLiteral("Nommer"), 1,
                                QStringLiteral("IRP5"))
                        .toString()
                        .isEmpty());
        EXPECT_TRUE(storedValue(folder(), QStringLiteral("Skepper"), QString(), 0, QStringLiteral("Datum")).isNull());
        EXPECT_FALSE(QFile::exists(QDir(folder()).filePath(QStringLiteral("IRP5.15F"))));
    }
}

// The clerk edits the creator record on "Creator info", which is saved
// when the page is left, and the page's button writes the bundle with it.
TEST_F(RegistrationBundle, TheCreatorInfoPageEditsTheRecordAndWritesTheBundle)
{
    // A global that other tests in the same program read, so it is kept here and put back at the
    // end, after the dialog is gone.
    const QString programFolder = data::ProgramFolder;
    data::ProgramFolder = s_payroll->programFolder();
    QFile help(QDir(data::ProgramFolder).filePath(QStringLiteral("IRP5.hlp")));
    ASSERT_TRUE(help.open(QIODevice::WriteOnly));
    help.close();
    // SetUp does not touch this file, and the payroll folder is shared, so one left by an earlier
    // test is removed.
    QFile::remove(QDir(folder()).filePath(QStringLiteral("VERWERK.INI")));
    addEmployee(firstEmployee(), QStringLiteral("Botha J"), QDate(2020, 3, 1));
    const QString path = QDir(folder()).filePath(QStringLiteral("IRP5.15F"));
    {
        kv::test::TestMainWindow window{true};
        bool exitPayRoll = false;
        TTabbedJoernaalDlg dialog(exitPayRoll);
        dialog.showReturnsPages();
        dialog.show();
        // Qt gives a widget the keyboard focus only in the active window, and the edits below need
        // it for the typed keys.
        QApplication::setActiveWindow(&dialog);
        ui::ScriptedDialogs &dialogs = s_payroll->dialogs();
        dialogs.clear();
        dialog.PageControl3->setCurrentWidget(dialog.TabSheet12);
        CreatorInfoPage &page = *dialog.CreatorInfo;
        EXPECT_EQ(page.DBEditContact->text(), QStringLiteral("J Smith"));
        EXPECT_TRUE(page.DBTextCreated->text().isEmpty());
        // selectAll makes the typed text replace the old value instead of being added to it.
        for (ui::DBEdit *edit : {page.DBEditContact, page.DBEditGeneration}) {
            edit->setFocus();
            edit->selectAll();
            QTest::keyClicks(edit, edit == page.DBEditContact ? "P Nel" : "7");
        }
        // Leaving the page is the step that saves. The table is read straight after it, before any
        // bundle is written, so the edit cannot have been stored by the button.
        dialog.PageControl3->setCurrentWidget(dialog.TabSheet13);
        EXPECT_EQ(storedValue(folder(), QStringLiteral("Skepper"), QString(), 0, QStringLiteral("Kontakpersoon")),
                  QVariant(QStringLiteral("P Nel")));
        EXPECT_EQ(storedValue(folder(), QStringLiteral("Skepper"), QString(), 0, QStringLiteral("Generasie")).toInt(),
                  7);

        dialog.PageControl3->setCurrentWidget(dialog.TabSheet12);
        QPushButton *button = dialog.SarsFile->BitBtn30;
        EXPECT_EQ(button->text(), QStringLiteral("Bundle Registration"));
        EXPECT_TRUE(button->isVisible());
        // The answer is set before the click because the question is asked, and answered, while
        // click() is still running.
        dialogs.answer(ui::mrNo, QStringLiteral("Generate SARS file - Are you sure ?"));
        button->click();
        // With no period selected the question still comes first and is answered with yes; the
        // refusal follows it. The checks after this click cover both attempts: neither the "no"
        // nor the missing period may leave a file or take a number.
        dialog.ComboBox3->setCurrentIndex(-1);
        dialogs.answer(ui::mrYes, QStringLiteral("Generate SARS file - Are you sure ?"));
        button->click();
        EXPECT_EQ(dialogs.last().text,
                  QStringLiteral("No reconciliation period has been selected - see combobox above"));
        EXPECT_FALSE(QFile::exists(path));
        EXPECT_TRUE(rowsOf(folder(), QStringLiteral("CertificateNumbers")).empty());

        dialog.ComboBox3->setCurrentIndex(dialog.ComboBox3->findText(QStringLiteral("202502")));
        dialogs.answer(ui::mrYes, QStringLiteral("Generate SARS file - Are you sure ?"));
        button->click();
        // A warning because the fault list is not empty: the comma in "Botha, Jr" gives the one
        // fault.
        EXPECT_EQ(dialogs.last().type, ui::mtWarning);
        EXPECT_EQ(dialogs.last().text,
                  QDir::toNativeSeparators(path)
                      + QStringLiteral(" holds 1 employee record. Its fault list holds 1 fault: read it on the "
                                       "\"Warnings\" page and correct it before the file goes to the tax authority."));
        const QByteArray written = fileBytes(path);
        // 2025 is the field code of the contact person and not the tax year; the name after it is
        // the one typed on the page.
        EXPECT_TRUE(written.contains(",2025,\"P Nel\",")) << written.constData();
        // The memo holds the bundle with plain line feeds and no final line break, so both are
        // turned back into the form of the file before comparing.
        EXPECT_EQ(dialog.Memo2->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")).toLatin1() + "\r\n",
                  written);
        EXPECT_TRUE(dialog.Memo1->toPlainText().startsWith(QStringLiteral("3030 - Character that breaks the record")));
        EXPECT_FALSE(page.DBTextCreated->text().isEmpty());
        EXPECT_TRUE(dialog.CertificateExports->SpeedButton3->isEnabled());
        // One employee and one successful run out of three clicks give one number.
        EXPECT_EQ(rowsOf(folder(), QStringLiteral("CertificateNumbers")).size(), 1u);
        dialog.hide();
        EXPECT_TRUE(dialogs.problems().isEmpty()) << dialogs.problems().toStdString();
    }
    data::ProgramFolder = programFolder;
}

}  // namespace kv::returns::test
