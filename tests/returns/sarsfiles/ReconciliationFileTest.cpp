// The employer reconciliation file byte for byte, its fault list, the
// certificate numbers it issues and what it writes back.

#include "data/Globals.h"
#include "platform/rtl/Errors.h"
#include "platform/store/Table.h"
#include "returns/Joernl.h"
#include "platform/ui/DataControls.h"
#include "returns/sarsfiles/CertificateRegister.h"
#include "returns/sarsfiles/CreatorInfoPage.h"
#include "returns/sarsfiles/ReconciliationFile.h"
#include "returns/sarsfiles/RegistrationBundle.h"
#include "returns/sarsfiles/RegistrationFile.h"
#include "returns/sarsfiles/SarsFilePage.h"
#include "support/TableRows.h"
#include "support/TestMainWindow.h"
#include "support/TestPayroll.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <tuple>

// Runs the writers of the reconciliation file, the registration file and the registration bundle
// on one shared test payroll, and compares file bytes, fault lines, written-back tables and dialog
// texts with fixed expectations. The tests share the tables behind s_payroll, so SetUp empties or
// rewrites them before each test, and loops that add an employee per case call it again. Data
// flows from the table rows through a request to a writer, then back out as a result, a file on
// disk and changed tables. PrintTo sits in the global namespace beside QString, where GoogleTest's
// argument-dependent lookup finds it, so failures show readable text.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace kv::returns::test {

namespace {

using kv::test::putRow;
using kv::test::rowsOf;

// Owned by the test suite: made in SetUpTestSuite, deleted and set back to null in
// TearDownTestSuite. The helpers below dereference it without a check, so they may run only
// between those two calls, not from a static initialiser.
kv::test::TestPayroll *s_payroll = nullptr;

// Reads the folder from s_payroll on each call instead of keeping a copy, because the payroll does
// not exist yet when the statics of this file are initialised.
QString folder()
{
    return s_payroll->payrollFolder();
}

// Clears one table between tests while keeping its structure. A table that is not there counts as
// empty, so the names passed need not exist in the payroll.
void emptyTable(const QString &name)
{
    store::Table table;
    table.SetDatabaseName(folder());
    table.SetTableName(name);
    // Checked before Open, so that a table which has not been made yet ends the helper quietly and
    // the test can go on.
    if (!table.Exists())
        return;
    table.Open();
    table.EmptyTable();
}

// Sets fields of the first row of a one-row table.
void setFirstRow(const QString &name, const QVariantMap &values)
{
    // Only the fields named in the map change; the others keep what an earlier test left in them.
    // A test that sets a further field of FIRMA or Skepper must therefore have that field added to
    // SetUp, or its value leaks into the tests that follow.
    store::Table table;
    table.SetDatabaseName(folder());
    table.SetTableName(name);
    table.Open();
    table.First();
    // Covers both states of a one-row table: an empty one gets its row, a filled one has its row
    // edited. Two calls in succession, as SetUp makes for FIRMA, therefore still leave a single
    // row.
    if (table.IsEmpty())
        table.Append();
    else
        table.Edit();
    // A map value of QVariant() carries no value and stands for an empty field, while an empty
    // string is stored as text. The tests use both forms, since the writers have to treat either
    // one as not filled in.
    for (auto it = values.begin(); it != values.end(); ++it)
        table.FieldByName(it.key()).SetValue(it.value());
    table.Post();
}

// The faults of the employees: the fixture's company has no city (2066),
// which every run reports.
QStringList employeeFaults(const QStringList &faults)
{
    QStringList result = faults;
    // Removes the exact text only and keeps the order of the rest, so the expectations below check
    // the order of the faults as well. Where a test fills in the city, nothing matches and the
    // list comes back unchanged.
    result.removeAll(QStringLiteral(
        "2066 - Mandatory field / Employer Physical Address: City / Town/Company or Employer Information"));
    return result;
}

// Gives a text that no writer produces when the file cannot be opened, so a missing file and an
// empty file compare differently. The bytes are read without text translation, which keeps the CR
// LF line ends visible to the comparison.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
}

// The employer record that the values of SetUp lead to, without its line end. The contact "J
// Smith" is split over 2025 and 2036. There is no 2022 or 2024 because both reference fields are
// empty, and no 2066 because the address has no city. A change to the company or creator values in
// SetUp has to be made here too.
const QString kEmployer =
    QStringLiteral("2010,\"Toets Boerdery\",2015,\"LIVE\",2020,7123456784,2025,\"J\",2036,\"Smith\",2038,"
                   "\"Clerk\",2026,\"0211234567\",2040,\"0211234568\",2028,\"Kovaldi\",2029,\"Kovaldi\",2030,2026,"
                   "2031,202602,2082,\"01110\",2037,\"N\",2064,\"Kerkstraat\",2080,7600,2081,\"ZA\",9999");

// The employee of most cases: an IRP5 with ETI months, monthly pay.
QVariantMap firstEmployee()
{
    // A record complete enough that a plain run reports no fault about this employee, so a test
    // can change one field and see only the faults of that change. The identity number begins
    // 000101, which agrees with the birth date 2000-01-01. The tax number is stored as the number
    // 123456789 and written with ten digits, as 0123456789.
    return {{"Nommer", 1},
            {"Certificate", "IRP5"},
            {"AardPersoon", "A - Individual"},
            {"ETI", "Y"},
            {"Handelsnaam", "Botha"},
            {"Volle voorname", "Jan Piet"},
            {"Voorletters", "JP"},
            {"ID nommer", "0001015009085"},
            {"Geboortedatum", QDate(2000, 1, 1)},
            {"Belasting nr", 123456789.0},
            {"SIC", "01110"},
            {"Werktel", "0211234567"},
            {"BusStreet", "Kerkstraat"},
            {"BusSuburb", "Sentraal"},
            {"BusCity", "Stellenbosch"},
            {"BusPostal", "7600"},
            {"CountryCode", "ZA"},
            {"Betaalpergewerk", 12.0},
            {"ResStreet", "Kerkstraat"},
            {"ResCity", "Stellenbosch"},
            {"ResPostal", "7600"},
            {"CCodeRes", "ZA"},
            {"PostalisCO", "N"},
            {"Postal3218", "4"},
            {"Posadreslyn1", "Posbus 1"},
            {"Poskode", "7599"},
            {"CCodePostal", "ZA"},
            {"AccountType", 1},
            {"Bankrekeningnr", "62000000001"},
            {"Taknommer", "250655"},
            {"Bank", "FNB"},
            {"Branchname", "Stellenbosch"},
            {"AccountHolder", "J Botha"},
            {"HolderRelation", 1}};
}

// One certificate row to be: the code stays text, so that a test can also pass codes such as "ABC"
// that are no numbers.
struct Amount {
    const char *code;
    double amount;
};

// Puts one employee into the four tables a run reads: the pay sheet, the employee record, the
// spells of employment and the certificate amounts. They are tied together by "Nommer" from the
// record. payName goes on the pay sheet and is the name the fault lines show, for example "Meyer
// A/2", whatever surname the record holds. Nothing replaces an older row, so a second call with
// the same number adds a duplicate.
void addEmployee(const QVariantMap &record, const QString &payName, const QList<QPair<QDate, QDate>> &spells,
                 std::initializer_list<Amount> amounts)
{
    const int number = record.value(QStringLiteral("Nommer")).toInt();
    putRow(folder(), QStringLiteral("BSTAAT"), {{"Nommer", number}, {"Naam", payName}});
    putRow(folder(), QStringLiteral("AANSTEL"), record);
    // An invalid QDate becomes an empty field. A spell without an end is thus employment that
    // still runs, and one without a start is the case AnEmptyStartDateIsWrittenEmptyAndReported
    // needs. An empty list writes no spell at all, as the registration tests do.
    for (const auto &[start, end] : spells)
        putRow(folder(), QStringLiteral("Ontslag"),
               {{"Nommer", number},
                {"Indiensdatum", start.isValid() ? QVariant(start) : QVariant()},
                {"Ontslagdatum", end.isValid() ? QVariant(end) : QVariant()}});
    // All amounts go in under group 1, in the order given, and the certificate line shows its
    // codes in that same order. Tests of other groups write their "Tax" rows themselves.
    for (const Amount &a : amounts)
        putRow(folder(), QStringLiteral("Tax"),
               {{"Nommer", number}, {"Grp", 1}, {"Kode", a.code}, {"Bedrag", a.amount}});
}

// Stores one month of the employment tax incentive for an employee. The row's own "Minimum" is
// 2000, yet 7003 in the file follows the minimum wage of the request: with "R2000" in the request
// 7003 is left out although this row still holds 2000.
void addEtiMonth(int number, int month, double eti, double gross, double hours, double monthCount)
{
    // The tax year runs from March to February, so months 3 to 12 fall in 2025 and months 1 and 2
    // in 2026. September gives 2025-09-28 and February 2026-02-28. Day 28 exists in every month,
    // so each date is valid.
    putRow(folder(), QStringLiteral("ETIReport"),
           {{"No", number},
            {"Month", month},
            {"ETI", eti},
            {"Gross", gross},
            {"Minimum", 2000.0},
            {"Hrs", hours},
            {"MNo", monthCount},
            {"StartDate", QDate(2020, 3, 1)},
            {"PerEndDate", QDate(month >= 3 ? 2025 : 2026, month, 28)},
            {"DisQ", false}});
}

// The program folder the returns dialog's help file lies in, put back
// when the test is done.
class HelpFolder {
public:
    // Saves the global program folder before changing it, then puts an empty IRP5.hlp there. The
    // check is an EXPECT because GoogleTest's ASSERT macros return from the function and cannot be
    // used in a constructor.
    HelpFolder() : m_saved(data::ProgramFolder)
    {
        data::ProgramFolder = s_payroll->programFolder();
        QFile help(QDir(data::ProgramFolder).filePath(QStringLiteral("IRP5.hlp")));
        EXPECT_TRUE(help.open(QIODevice::WriteOnly));
    }
    // Puts the global back even when a test leaves early through a failed ASSERT, since the
    // destructor runs on the way out.
    ~HelpFolder() { data::ProgramFolder = m_saved; }

private:
    QString m_saved;
};

// The returns dialog on the fixture's payroll, shown as the main window
// opens it.
class ShownReturnsDialog {
public:
    // By the time this body runs the members below have been built in their declared order: help
    // folder, main window, flag and then the dialog. The dialog's pages are set up before it is
    // shown.
    ShownReturnsDialog() : m_dialog(std::make_unique<TTabbedJoernaalDlg>(m_exitPayRoll))
    {
        m_dialog->showReturnsPages();
        m_dialog->show();
    }
    // Hides the dialog while the main window and the help folder still exist; the members are
    // destroyed only after this body.
    ~ShownReturnsDialog() { m_dialog->hide(); }
    TTabbedJoernaalDlg *operator->() const { return m_dialog.get(); }
    TTabbedJoernaalDlg &operator*() const { return *m_dialog; }

private:
    // The order of these members matters. They are destroyed in reverse, so the dialog goes first,
    // then the window, and the program folder is put back last. Moving m_dialog up would build it
    // before the folder and window it is shown with.
    HelpFolder m_folder;
    kv::test::TestMainWindow m_window{true};
    // Declared before m_dialog so that it already holds false when the dialog's constructor
    // receives it, and outlives the dialog.
    bool m_exitPayRoll = false;
    std::unique_ptr<TTabbedJoernaalDlg> m_dialog;
};

}  // namespace

// The fixture resets the shared payroll to one known company and offers two ways to run: request()
// for tests that fill the tables themselves, and runWith() for a single changed employee.
// GoogleTest makes a new fixture object per test, but the payroll behind it is the same for the
// whole suite.
class ReconciliationFile : public ::testing::Test {
protected:
    // Makes the payroll once for the suite. The tests therefore see each other's leftovers except
    // for what SetUp resets.
    static void SetUpTestSuite() { s_payroll = new kv::test::TestPayroll(); }
    // Clears the pointer after the delete, so that it never points at a payroll that is gone.
    static void TearDownTestSuite()
    {
        delete s_payroll;
        s_payroll = nullptr;
    }

    // Brings the tables back to the state kEmployer describes. It is also called by hand inside
    // loops. Without that call a second case would find the employee of the first still on the pay
    // sheet, and its certificate numbers still in the register.
    void SetUp() override
    {
        // Comes before the tables are emptied and rewritten, because an earlier test may have
        // shown a dialog on this same payroll.
        s_payroll->formdata().closeAll();
        // Covers the inputs addEmployee and addEtiMonth write as well as the outputs of a run: the
        // split tables Tax1 to Tax4 and the register of issued numbers. With the register empty,
        // numbering starts again from the company's "IRP5NO".
        for (const char *table : {"BSTAAT", "AANSTEL", "Ontslag", "Tax", "Tax1", "Tax2", "Tax3", "Tax4",
                                  "ETIReport", "CertificateNumbers"})
            emptyTable(QString::fromLatin1(table));
        // Lists the fields that the tests change, also where the value is empty, because
        // setFirstRow leaves unnamed fields alone. "IRP5NO" 01000001 is the first certificate
        // number a test sees. "EKlok" 4999 is the upper bound that keeps employee 5000 out of the
        // registration file. "Maandeliks" gives 12 pay periods for a February return.
        setFirstRow(QStringLiteral("FIRMA"),
                    {{"FirmaNaam", "Toets Boerdery"},
                     {"LBSnommer", 7123456784.0},
                     {"SDLRefNo", QVariant()},
                     {"UIFRefNo", QVariant()},
                     {"Position", "Clerk"},
                     {"Fax", "0211234568"},
                     {"Epos", QVariant()},
                     {"Belastingjaar", 2026.0},
                     {"SIC", "01110"},
                     {"Diplomatic", "N"},
                     {"ComplexNo", QVariant()},
                     {"Complex", QVariant()},
                     {"Adreslyn1", QVariant()},
                     {"Adreslyn2", "Kerkstraat"},
                     {"Adreslyn3", QVariant()},
                     {"Adreslyn4", QVariant()},
                     {"Poskode", "7600"},
                     {"Diplomatiek", "ZA"},
                     {"IRP5NO", "01000001"},
                     {"BetaalPeriode", "Maandeliks"},
                     {"TradeClass", 45},
                     {"BWspan", ""},
                     {"EWspan", "ZZZ"},
                     {"BKlok", 0},
                     {"EKlok", 4999}});
        // The company's contact, which the files take where the creator has none.
        setFirstRow(
            QStringLiteral("FIRMA"),
            {{"Vraesteller", QVariant()}, {"Telefoon", QVariant()}, {"Faks", QVariant()}, {"Surname", QVariant()}});
        // "FindatumEerste" and "FindatumLaaste" span the tax year of period 202602. The contact
        // here comes before the company's own, which is why kEmployer shows Smith and 0211234567.
        setFirstRow(QStringLiteral("Skepper"), {{"Indikator", "LIVE"},
                                                {"Kontakpersoon", "J Smith"},
                                                {"Telefoon", "0211234567"},
                                                {"FindatumEerste", QDate(2025, 3, 1)},
                                                {"FindatumLaaste", QDate(2026, 2, 28)}});
        // A file left by an earlier test would hide that a refused run wrote nothing:
        // AStartingNumberWithoutARunningNumberIsRefused expects to find no file under this name.
        QFile::remove(QDir(folder()).filePath(QStringLiteral("IRP5.26F")));
    }

    // A request with fixed inputs, so that the output is the same on each run and day. Only the
    // period varies by argument; the other members are changed on the returned copy. The file name
    // does not follow the period here: a run for 202508 still writes IRP5.26F, because the name is
    // an input of the writer.
    ReconciliationRequest request(const QString &period = QStringLiteral("202602")) const
    {
        ReconciliationRequest r;
        r.payrollFolder = folder();
        r.period = period;
        r.fileName = QStringLiteral("IRP5.26F");
        // The leading blank is deliberate input: the byte-for-byte test still expects 2000.00 in
        // 7003, so blanks around the number must be accepted.
        r.minimumWage = QStringLiteral(" 2000");
        r.english = true;
        // A fixed clock instead of the current time. Its date is what the run stores in "Datum" of
        // Skepper, which ThreeCertificatesByteForByte reads back as 2026-03-10.
        r.now = QDateTime(QDate(2026, 3, 10), QTime(9, 30));
        return r;
    }

    // The certificate line of a run with the first employee changed by
    // `change`, and the run's faults.
    ReconciliationResult runWith(const QVariantMap &change, std::initializer_list<Amount> amounts,
                                 const QString &period = QStringLiteral("202602"))
    {
        QVariantMap record = firstEmployee();
        // QVariantMap::insert replaces the value of a key that is already there, so a change
        // overrides the standard employee. A change to QVariant() empties the field and does not
        // remove the key.
        for (auto it = change.begin(); it != change.end(); ++it)
            record.insert(it.key(), it.value());
        addEmployee(record, QStringLiteral("Botha J"), {{QDate(2020, 3, 1), QDate()}}, amounts);
        return writeReconciliationFile(request(period));
    }
};

// The smallest file: no one is on a pay sheet, and the run still succeeds, with an employer
// record, a totals record and the one fault of the company.
TEST_F(ReconciliationFile, EmptyPaySheetsGiveTheEmployerAndTotalsRecords)
{
    const ReconciliationResult result = writeReconciliationFile(request());
    // The totals can be followed by hand. 6010 is 1, for the employer record alone. 6020 is the
    // sum of that record's codes with its closing 9999: the 17 codes from 2010 to 2081 add up to
    // 34672, and 34672 + 9999 = 44671. The totals record's own codes are not in it. 6030 is 0.00
    // since no amount was written.
    EXPECT_EQ(fileBytes(result.filePath), (kEmployer + QStringLiteral("\r\n6010,1,6020,44671,6030,0.00,9999\r\n")).toLatin1());
    const QString missingCity = QStringLiteral(
        "2066 - Mandatory field / Employer Physical Address: City / Town/Company or Employer Information");
    EXPECT_EQ(result.faults, QStringList({missingCity}));
    // The fault list on disk holds the same lines as the result, each ended with CR LF.
    EXPECT_EQ(fileBytes(result.faultPath), missingCity.toLatin1() + "\r\n");
    EXPECT_EQ(result.certificates, 0);
}

// The widest test of the certificate: an employee with tax and incentive months, one on an IT3(a)
// who worked part of the year, and a passport holder with a post box address. It fixes field
// order, quoting, padding and totals, then checks what the run wrote back to the tables.
TEST_F(ReconciliationFile, ThreeCertificatesByteForByte)
{
    // With both references present the employer record gains 2022 and 2024, and the certificates
    // may carry 4141 and 4142.
    setFirstRow(QStringLiteral("FIRMA"), {{"SDLRefNo", "L123456784"}, {"UIFRefNo", "U123456784"}});
    // The amounts carry more decimals than the file shows. 120000.567 under 3601 is written as
    // 120000, in whole rands and not rounded up to 120001, while 1200.004 under 4142 becomes
    // 1200.00.
    addEmployee(firstEmployee(), QStringLiteral("Botha J"), {{QDate(2020, 3, 1), QDate()}},
                {{"3601", 120000.567},
                 {"3699", 120000},
                 {"4102", 12000.5},
                 {"4141", 1200},
                 {"4142", 1200.004},
                 {"4149", 14400.5}});
    // 170 hours are written as 160.0000 in 7007, the cap on the hours of a month. The gross of
    // 4000 is written unchanged in 7002 and 7008.
    addEtiMonth(1, 3, 1000, 4000, 170, 5);
    // 100 hours lie below the cap and are written as they are. Month count 11 still gives 1 in
    // 7005, as 5 did.
    addEtiMonth(1, 9, 500, 4500.5, 100, 11);
    // A month whose incentive is 0 keeps its block, with the month 02 in 7006, but the values
    // after it are all zero: neither the gross of 3000 nor the 80 hours reaches the file.
    addEtiMonth(1, 2, 0, 3000, 80, 12);
    // Has no tax number and no work telephone, which leads to the two faults for Meyer. The single
    // spell lies within the tax year, so 3170 and 3180 show its own dates, 20250601 and 20251130.
    // Without tax the reason must follow, and 4150 takes only the digits 02 of the stored text.
    addEmployee({{"Nommer", 2},
                 {"Certificate", "IT3(a)"},
                 {"AardPersoon", "A"},
                 {"ETI", "N"},
                 {"Handelsnaam", "Meyer"},
                 {"Volle voorname", "Anna"},
                 {"Voorletters", "A"},
                 {"ID nommer", "8001015009087"},
                 {"Geboortedatum", QDate(1980, 1, 1)},
                 {"SIC", "01110"},
                 {"BusStreet", "Hoofweg"},
                 {"BusSuburb", "Noord"},
                 {"BusCity", "Paarl"},
                 {"BusPostal", "7646"},
                 {"CountryCode", "ZA"},
                 {"Betaalpergewerk", 6.0},
                 {"ResStreet", "Dorpstraat"},
                 {"ResCity", "Paarl"},
                 {"ResPostal", "7646"},
                 {"CCodeRes", "ZA"},
                 {"PostalisCO", "N"},
                 {"Postal3218", "1"},
                 {"AccountType", 0},
                 {"RedeKode", "02 - Earnings below the tax threshold"}},
                QStringLiteral("Meyer A"), {{QDate(2025, 6, 1), QDate(2025, 11, 30)}}, {{"3601", 30000}});
    // Has a passport and no identity number, so 3070 and 3075 stand where 3060 would. The three
    // identity faults are expected all the same. The record has no "ETI" value, so there is no
    // 3026 and no incentive block. "Posbus" in "BoxOrBag" sends the post address through 3249,
    // 3262, 3253 and 3254.
    addEmployee({{"Nommer", 3},
                 {"Certificate", "IRP5"},
                 {"AardPersoon", "A"},
                 {"Handelsnaam", "Silva"},
                 {"Volle voorname", "Pedro"},
                 {"Voorletters", "P"},
                 {"Paspoortno", "P1234567"},
                 {"PasspCountry", "PRT"},
                 {"Geboortedatum", QDate(1990, 5, 6)},
                 {"Belasting nr", 987654321.0},
                 {"SIC", "01110"},
                 {"Werktel", "0219876543"},
                 {"BusStreet", "Wynweg"},
                 {"BusSuburb", "Suid"},
                 {"BusCity", "Paarl"},
                 {"BusPostal", "7620"},
                 {"CountryCode", "ZA"},
                 {"Betaalpergewerk", 12.0},
                 {"ResStreet", "Wynweg"},
                 {"ResCity", "Paarl"},
                 {"ResPostal", "7620"},
                 {"CCodeRes", "ZA"},
                 {"PostalisCO", "N"},
                 {"Postal3218", "2"},
                 {"BoxOrBag", "Posbus"},
                 {"PostalBoxNo", "12"},
                 {"POBranch", "Paarl"},
                 {"Poskode", "7620"},
                 {"CCodePostal", "ZA"},
                 {"AccountType", 7}},
                QStringLiteral("Silva P"), {{QDate(2024, 1, 15), QDate()}},
                {{"3601", 60000}, {"4102", 6000}, {"4141", 600}, {"4142", 600}});

    const ReconciliationResult result = writeReconciliationFile(request());

    // Builds the expected line from kEmployer by placing the two references straight after the
    // PAYE number, where the writer puts them.
    const QString employer = QString(kEmployer).replace(
        QStringLiteral("2020,7123456784,"), QStringLiteral("2020,7123456784,2022,\"L123456784\",2024,\"U123456784\","));
    const QStringList expected{
        employer,
        QStringLiteral(
            "3010,\"712345678420260200000001000001\",3015,\"IRP5\",3020,\"A\",3025,2026,3026,\"Y\",3030,\"Botha\","
            "3040,\"Jan Piet\",3050,\"JP\",3060,0001015009085,3080,20000101,3100,0123456789,3263,\"01110\",3264,,"
            "3136,\"0211234567\",3147,\"Kerkstraat\",3148,\"Sentraal\",3149,\"Stellenbosch\",3150,\"7600\",3151,"
            "\"ZA\",3160,\"1\",3170,20250301,3180,20260228,3190,20200301,3195,\"N\",3200,12.0000,3210,12.0000,3220,"
            "\"N\",3214,\"Kerkstraat\",3216,\"Stellenbosch\",3217,\"7600\",3285,\"ZA\",3279,\"N\",3288,\"4\",3289,"
            "\"Posbus 1\",3293,\"7599\",3294,\"ZA\",3240,1,3241,62000000001,3242,250655,3243,\"FNB\",3244,"
            "\"Stellenbosch\",3245,\"J Botha\",3246,1,3601,120000,3699,120000,4102,12000.50,4141,1200.00,4142,"
            "1200.00,4149,14400.50,7006,03,7005,1,7007,160.0000,7002,4000.00,7003,2000.00,7008,4000.00,7004,"
            "1000.00,7006,09,7005,1,7007,100.0000,7002,4500.50,7003,2000.00,7008,4500.50,7004,500.00,7006,02,7005,"
            "0,7007,0.0000,7002,0.00,7003,0.00,7008,0.00,7004,0.00,9999"),
        QStringLiteral(
            "3010,\"712345678420260200000001000002\",3015,\"IT3(a)\",3020,\"A\",3025,2026,3026,\"N\",3030,"
            "\"Meyer\",3040,\"Anna\",3050,\"A\",3060,8001015009087,3080,19800101,3263,\"01110\",3147,\"Hoofweg\","
            "3148,\"Noord\",3149,\"Paarl\",3150,\"7646\",3151,\"ZA\",3160,\"2\",3170,20250601,3180,20251130,3190,"
            "20250601,3200,12.0000,3210,6.0000,3214,\"Dorpstraat\",3216,\"Paarl\",3217,\"7646\",3285,\"ZA\",3279,"
            "\"N\",3288,\"1\",3240,0,3601,30000,4150,02,9999"),
        QStringLiteral(
            "3010,\"712345678420260200000001000003\",3015,\"IRP5\",3020,\"A\",3025,2026,3030,\"Silva\",3040,"
            "\"Pedro\",3050,\"P\",3070,\"P1234567\",3075,\"PRT\",3080,19900506,3100,0987654321,3263,\"01110\","
            "3264,,3136,\"0219876543\",3147,\"Wynweg\",3148,\"Suid\",3149,\"Paarl\",3150,\"7620\",3151,\"ZA\",3160,"
            "\"3\",3170,20250301,3180,20260228,3190,20240115,3195,\"N\",3200,12.0000,3210,12.0000,3220,\"N\",3214,"
            "\"Wynweg\",3216,\"Paarl\",3217,\"7620\",3285,\"ZA\",3279,\"N\",3288,\"2\",3249,\"Posbus\",3262,\"12\","
            "3253,\"Paarl\",3254,\"7620\",3286,\"ZA\",3240,7,3601,60000,4102,6000.00,4141,600.00,4142,600.00,9999"),
        QStringLiteral("6010,4,6020,624559,6030,388502.00,9999"),
    };
    // Joining puts CR LF between the records, and the last one needs its own added: this file ends
    // with a line end, unlike the registration file.
    EXPECT_EQ(fileBytes(result.filePath), (expected.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
    // The faults come in the order of the employees and, within one, in the order the fields are
    // checked. Botha has none, so a new fault for a complete record shows up here.
    EXPECT_EQ(employeeFaults(result.faults), QStringList({
                                 QStringLiteral("3100 - LBSVERWYSINGSNOMMER IS NIE INGEVUL NIE/Meyer A/2"),
                                 QStringLiteral("3136 - Mandatory field / Employee Bus Tel No/Meyer A/2"),
                                 QStringLiteral("3060 - IDNo of employee is invalid/Silva P/3"),
                                 QStringLiteral("3060 - Value is too short.  Please correct/Identity number/Silva P/3"),
                                 QStringLiteral("IDnommer korrespondeer nie met die geboortedatum nie /Silva P / 3"),
                             }));
    // Compared as one tuple, so the total and its split into 2 IRP5 and 1 IT3(a) are checked
    // together.
    EXPECT_EQ(std::tuple(result.certificates, result.irp5, result.it3a), std::tuple(3, 2, 1));

    // Written back: the numbers and pay periods, the register, the split tables.
    EXPECT_EQ(kv::test::storedValue(folder(), QStringLiteral("AANSTEL"), QStringLiteral("Nommer"), 3,
                                    QStringLiteral("IRP5")),
              QVariant(QStringLiteral("01000003")));
    // Meyer worked 6 periods, but what is stored in "Betaalper" is the 12 periods of the year, the
    // value of 3200 and not that of 3210.
    EXPECT_EQ(kv::test::storedValue(folder(), QStringLiteral("AANSTEL"), QStringLiteral("Nommer"), 2,
                                    QStringLiteral("Betaalper"))
                  .toDouble(),
              12.0);
    // The size is asserted first, because the rows are then read by index and a shorter list would
    // be read past its end.
    const auto issued = rowsOf(folder(), QStringLiteral("CertificateNumbers"));
    ASSERT_EQ(issued.size(), 3u);
    EXPECT_EQ(issued[1].value(QStringLiteral("Certificate")), QVariant(QStringLiteral("712345678420260200000001000002")));
    EXPECT_EQ(issued[1].value(QStringLiteral("Employee")).toInt(), 2);
    EXPECT_EQ(issued[1].value(QStringLiteral("Period")), QVariant(QStringLiteral("202602")));
    // The 11 rows are the group 1 amounts of the three employees: 6 for Botha, 1 for Meyer and 4
    // for Silva.
    EXPECT_EQ(rowsOf(folder(), QStringLiteral("Tax1")).size(), 11u);
    // The run stamps the creator record with the date of the request, not with that of the
    // computer's clock.
    EXPECT_EQ(kv::test::storedValue(folder(), QStringLiteral("Skepper"), QString(), QVariant(), QStringLiteral("Datum"))
                  .toDate(),
              QDate(2026, 3, 10));
}

// The split tables take the rows of the employees on a pay sheet, in
// pay-sheet order and in the order of the certificate rows within one
// employee, numbered from 1: groups 1 to 4, 5, 6, and the rest up to 8
// (an empty group among them).
TEST_F(ReconciliationFile, TheSplitTablesFollowTheGroupsInPaySheetOrder)
{
    // Employee 2 is added before employee 1, so the expected order cannot come from the order of
    // insertion: Botha with number 1 comes before Venter with number 2 in the split tables.
    QVariantMap second = firstEmployee();
    second.insert(QStringLiteral("Nommer"), 2);
    addEmployee(second, QStringLiteral("Venter K"), {{QDate(2020, 3, 1), QDate()}}, {});
    addEmployee(firstEmployee(), QStringLiteral("Botha J"), {{QDate(2020, 3, 1), QDate()}}, {});
    struct Line {
        int employee;
        QVariant group;
        const char *code;
        const char *description;
    };
    // The rows are mixed on purpose over employees and groups. Employee 9 is on no pay sheet and
    // group 9 lies above 8, so neither row may appear. The empty group of "one-none" belongs with
    // the rest, in Tax4.
    const Line lines[] = {{2, 5, "3701", "two-five"}, {1, 1, "3601", "one-one"},   {1, 6, "4001", "one-six"},
                          {9, 1, "3601", "not paid"}, {1, {}, "3605", "one-none"}, {2, 7, "4102", "two-seven"},
                          {1, 9, "4150", "one-nine"}, {1, 4, "3699", "one-four"},  {2, 8, "4141", "two-eight"}};
    for (const Line &l : lines)
        putRow(folder(), QStringLiteral("Tax"),
               {{"Nommer", l.employee},
                {"Grp", l.group},
                {"Kode", l.code},
                {"Bedrag", 100.0},
                {"IndKlaring", "Y"},
                {"Beskrywing", l.description}});
    writeReconciliationFile(request());

    // Turns each row of a split table into one text, so that a single comparison covers its
    // number, employee, code, amount, flag and description as well as the order of the rows.
    auto split = [](int table) {
        QStringList rows;
        for (const auto &row : rowsOf(folder(), QStringLiteral("Tax%1").arg(table)))
            rows << QStringLiteral("%1:%2:%3:%4:%5:%6")
                        .arg(row.value(QStringLiteral("Nr")).toInt())
                        .arg(row.value(QStringLiteral("Nommer")).toInt())
                        .arg(row.value(QStringLiteral("Kode")).toString(),
                             row.value(QStringLiteral("Bedrag")).toString(),
                             row.value(QStringLiteral("IndKlaring")).toString(),
                             row.value(QStringLiteral("Beskrywing")).toString());
        return rows;
    };
    // Groups 1 and 4 share this table. "one-one" was stored before "one-four" and keeps its place,
    // and the numbers 1 and 2 are given afresh in each table.
    EXPECT_EQ(split(1), QStringList({"1:1:3601:100:Y:one-one", "2:1:3699:100:Y:one-four"}));
    EXPECT_EQ(split(2), QStringList({"1:2:3701:100:Y:two-five"}));
    EXPECT_EQ(split(3), QStringList({"1:1:4001:100:Y:one-six"}));
    // Employee 1's row without a group comes first, then groups 7 and 8 of employee 2. "Nr" runs
    // on from one employee to the next: 1, 2, 3.
    EXPECT_EQ(split(4),
              QStringList({"1:1:3605:100:Y:one-none", "2:2:4102:100:Y:two-seven", "3:2:4141:100:Y:two-eight"}));
}

// Certificate numbers are never given out twice. A run without a chosen start goes on after the
// highest number in the register, and a chosen start at or below that number is refused before
// anything changes.
TEST_F(ReconciliationFile, ARerunIssuesNewNumbersAndAnIssuedStartIsRefused)
{
    addEmployee(firstEmployee(), QStringLiteral("Botha J"), {{QDate(2020, 3, 1), QDate()}},
                {{"3601", 1000}, {"4102", 100}});
    const ReconciliationResult first = writeReconciliationFile(request());
    EXPECT_EQ(first.firstNumber, 1000001);
    // The same payroll unchanged: the register now holds 01000001, so the new run issues 01000002
    // although the company record still gives 01000001 as its start.
    const ReconciliationResult second = writeReconciliationFile(request());
    EXPECT_EQ(second.firstNumber, 1000002);
    EXPECT_TRUE(second.lines.value(1).startsWith(QStringLiteral("3010,\"712345678420260200000001000002\",")));
    // Kept to show further down that the refused run did not touch the file of the last good one.
    const QByteArray written = fileBytes(second.filePath);

    ReconciliationRequest again = request();
    again.firstNumber = 1000002;
    // Written as a try block and not as EXPECT_THROW because the message is checked too.
    // ADD_FAILURE is reached only if the call returns, that is when an issued start is accepted.
    try {
        writeReconciliationFile(again);
        ADD_FAILURE() << "an issued start was taken";
    } catch (const KovaldiError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Certificate number 01000002 has been issued already: the highest "
                                              "issued is 01000002. Start above it."));
    }
    // Still the two rows of the first two runs: the refusal adds nothing to the register.
    EXPECT_EQ(rowsOf(folder(), QStringLiteral("CertificateNumbers")).size(), 2u);
    EXPECT_EQ(fileBytes(second.filePath), written);

    again.firstNumber = 2000001;  // a new series above the highest
    // Skips the five characters of "3010," and takes 32: the 30 digits and their two quotation
    // marks.
    EXPECT_EQ(writeReconciliationFile(again).lines.value(1).mid(5, 32),
              QStringLiteral("\"712345678420260200000002000001\""));
}

// Without the employer's SDL or UIF reference the contributions are left out
// of the file while 4149 still counts them: the clerk is told which reference
// to enter, and only while a certificate carries such an amount.
TEST_F(ReconciliationFile, ContributionsLeftOutForWantOfAReferenceAreReported)
{
    // Cuts each line down to its first nine words, up to "EMPTY:", so the test does not depend on
    // the advice that follows them. section() counts from 0, hence 0 to 8.
    const auto referenceFaults = [](const QStringList &faults) {
        QStringList found;
        for (const QString &line : faults)
            if (line.startsWith(QLatin1String("2022 -")) || line.startsWith(QLatin1String("2024 -")))
                found << line.section(QLatin1Char(' '), 0, 8);
        return found;
    };
    // 4149 is the total of the others: 6000 + 600 + 600 = 7200. It keeps that value when 4141 and
    // 4142 are left out, and so the clerk has to be told.
    addEmployee(firstEmployee(), QStringLiteral("Botha J"), {{QDate(2020, 3, 1), QDate()}},
                {{"3601", 60000}, {"4102", 6000}, {"4141", 600}, {"4142", 600}, {"4149", 7200}});
    const ReconciliationResult bare = writeReconciliationFile(request());
    EXPECT_EQ(referenceFaults(bare.faults), QStringList({"2022 - SDL REFERENCE NUMBER OF EMPLOYER IS EMPTY:",
                                                         "2024 - UIF REFERENCE NUMBER OF EMPLOYER IS EMPTY:"}));
    // The advice names the box on the form that the clerk has to fill in, so its label is part of
    // what is checked.
    EXPECT_TRUE(bare.faults.join(QLatin1Char('\n')).contains(QLatin1String("\"2024:UIF Reference Nr\"")));
    EXPECT_FALSE(bare.lines.value(1).contains(QLatin1String(",4141,")));

    // The same employee with both references filled in: the faults go and the two contributions
    // appear. The second run gets a new certificate number, which this test does not look at.
    setFirstRow(QStringLiteral("FIRMA"), {{"SDLRefNo", "L123456784"}, {"UIFRefNo", "U123456784"}});
    const ReconciliationResult registered = writeReconciliationFile(request());
    EXPECT_TRUE(referenceFaults(registered.faults).isEmpty());
    EXPECT_TRUE(registered.lines.value(1).contains(QLatin1String(",4141,600.00,4142,600.00,")));
}

// Each reference needs its own leading character and exactly ten
// characters: a PAYE number the authority would refuse is reported.
TEST_F(ReconciliationFile, ReferencesTheAuthorityRefusesAreReported)
{
    // The PAYE cases fail on a first digit of 4 and on eleven digits. The other two references
    // fail when L and U are exchanged, when one has nine characters, and when one has ten of which
    // one is the letter X. An empty reference is not reported as invalid.
    const QString paye = QStringLiteral("2020 - PAYE REFERENCE NUMBER OF EMPLOYER IS INVALID");
    const QString sdl = QStringLiteral("2022 - SDL REFERENCE NUMBER OF EMPLOYER IS INVALID");
    const QString uif = QStringLiteral("2024 - UIF REFERENCE NUMBER OF EMPLOYER IS INVALID");
    const struct {
        double paye;
        const char *sdl, *uif;
        QStringList faults;
    } cases[] = {
        {7123456784.0, "L123456784", "U123456784", {}},
        {4123456784.0, "", "", {paye}},
        {71234567849.0, "", "", {paye}},
        {7123456784.0, "U123456784", "L123456784", {sdl, uif}},
        {7123456784.0, "L12345678", "U1234567X4", {sdl, uif}},
    };
    for (const auto &c : cases) {
        // Format 'f' with no decimals writes the number out in full. The default format would give
        // 7.12346e+09, and the traces of different cases could not be told apart.
        SCOPED_TRACE(QString::number(c.paye, 'f', 0).toStdString() + " " + c.sdl + " " + c.uif);
        setFirstRow(QStringLiteral("FIRMA"), {{"LBSnommer", c.paye},
                                              {"SDLRefNo", QString::fromLatin1(c.sdl)},
                                              {"UIFRefNo", QString::fromLatin1(c.uif)}});
        // Keeps only the lines on invalid references; the missing city is reported in each of
        // these runs too.
        QStringList found;
        for (const QString &line : writeReconciliationFile(request()).faults)
            if (line.endsWith(QLatin1String(" IS INVALID")))
                found << line;
        EXPECT_EQ(found, c.faults);
    }
}

// A payroll made by the create wizard holds its contact person, telephone and
// fax on the company record: the employer record takes them where the creator
// record and the company's own fax field are empty, and the clerk's own
// values where they are set.
TEST_F(ReconciliationFile, TheContactComesFromTheCompanyWhereTheCreatorHasNone)
{
    setFirstRow(QStringLiteral("FIRMA"),
                {{"Vraesteller", "A Botha"}, {"Telefoon", "0218870000"}, {"Faks", "0218870001"}, {"Fax", QVariant()}});
    // One field has no value and the other holds an empty string: the fallback to the company has
    // to work for both.
    setFirstRow(QStringLiteral("Skepper"), {{"Kontakpersoon", QVariant()}, {"Telefoon", ""}});
    const ReconciliationResult fallback = writeReconciliationFile(request());
    EXPECT_TRUE(fallback.lines.value(0).contains(
        QLatin1String("2025,\"A\",2036,\"Botha\",2038,\"Clerk\",2026,\"0218870000\",2040,\"0218870001\",")))
        << fallback.lines.value(0).toStdString();
    EXPECT_EQ(employeeFaults(fallback.faults), QStringList());
    EXPECT_TRUE(kv::test::storedValue(folder(), QStringLiteral("Skepper"), QString(), QVariant(),
                                      QStringLiteral("Kontakpersoon"))
                    .toString()
                    .isEmpty());  // only read, never written back

    // Sets the creator's values and the company's "Fax" again but leaves "Vraesteller", "Telefoon"
    // and "Faks" filled. That the line equals kEmployer proves the order of preference, not merely
    // that the company's values are missing.
    setFirstRow(QStringLiteral("FIRMA"), {{"Fax", "0211234568"}});
    setFirstRow(QStringLiteral("Skepper"), {{"Kontakpersoon", "J Smith"}, {"Telefoon", "0211234567"}});
    const ReconciliationResult own = writeReconciliationFile(request());
    EXPECT_EQ(own.lines.value(0), kEmployer);
}

// The company record as the create wizard leaves it: one box for the
// contact person, the address typed as on an envelope, and no position,
// fax, industry code or diplomatic indemnity asked. The employer record
// splits the name and the street line, takes the city from the last line,
// writes "N" and "ZA", and leaves the fields without a value out while the
// fault list names them.
TEST_F(ReconciliationFile, TheEmployerRecordOfAPayrollTheCreateWizardMade)
{
    // "Diplomatiek" holds "Nee" here, an answer and not a country code, so 2081 must fall back to
    // "ZA". The post code 0002 has to keep its leading zeros.
    setFirstRow(QStringLiteral("FIRMA"), {{"Vraesteller", "Anna Klerk"},
                                          {"Telefoon", "0123456789"},
                                          {"Faks", QVariant()},
                                          {"Fax", QVariant()},
                                          {"Position", QVariant()},
                                          {"SIC", QVariant()},
                                          {"Diplomatic", QVariant()},
                                          {"Diplomatiek", "Nee"},
                                          {"Adreslyn1", "12 Kerkstraat"},
                                          {"Adreslyn2", "Pretoria"},
                                          {"Poskode", "0002"}});
    setFirstRow(QStringLiteral("Skepper"), {{"Kontakpersoon", QVariant()}, {"Telefoon", QVariant()}});
    const ReconciliationResult result = writeReconciliationFile(request());
    // "12 Kerkstraat" is divided into 2063 and 2064, and "Pretoria", the last filled line, becomes
    // the city in 2066. 2038, 2040 and 2082 are absent with code and value, not written empty.
    EXPECT_EQ(result.lines.value(0),
              QStringLiteral("2010,\"Toets Boerdery\",2015,\"LIVE\",2020,7123456784,2025,\"Anna\",2036,\"Klerk\",2026,"
                             "\"0123456789\",2028,\"Kovaldi\",2029,\"Kovaldi\",2030,2026,2031,202602,2037,\"N\",2063,"
                             "\"12\",2064,\"Kerkstraat\",2066,\"Pretoria\",2080,0002,2081,\"ZA\",9999"));
    const QString employer = QStringLiteral("/Company or Employer Information");
    // Compared without employeeFaults: the city is filled in here, so these three lines must be
    // the whole list.
    EXPECT_EQ(result.faults,
              QStringList({QStringLiteral("2038 - Mandatory field / Employer Contact Person Position") + employer,
                           QStringLiteral("2040 - Mandatory field / Employer Contact Fax Number") + employer,
                           QStringLiteral("2082 - Mandatory field / Employer SIC Code") + employer}));
    // The check total follows the fields written. From the 44671 of kEmployer the codes 2038, 2040
    // and 2082 drop out and 2063 and 2066 come in: 44671 - 6160 + 4129 = 42640.
    EXPECT_TRUE(result.lines.value(1).endsWith(QStringLiteral(",6020,42640,6030,0.00,9999")))
        << result.lines.value(1).toStdString();
}

// The contact person's name in first names (2025) and surname (2036): the
// surname box of "Creator info" where filled, else the name's last word.
TEST_F(ReconciliationFile, TheContactPersonIsWrittenAsFirstNamesAndSurname)
{
    const QString noSurname =
        QStringLiteral("2036 - Mandatory field / Employer Contact Person Surname/Company or Employer Information");
    // The cases in turn: the last word becomes the surname; extra blanks vanish; a surname of
    // several words in its own box is taken off the end of the name; a surname that is not part of
    // the name leaves the name whole; and a single word counts as a first name, so 2036 is left
    // out and reported.
    const struct Case {
        const char *person, *surname, *written;
        QString fault;
    } cases[] = {
        {"Anna Maria Klerk", "", "2025,\"Anna Maria\",2036,\"Klerk\",", {}},
        {"  Anna   Klerk ", "", "2025,\"Anna\",2036,\"Klerk\",", {}},
        {"Piet van der Merwe", "van der Merwe", "2025,\"Piet\",2036,\"van der Merwe\",", {}},
        {"Piet", "Pompies", "2025,\"Piet\",2036,\"Pompies\",", {}},
        {"Anna", "", "2025,\"Anna\",2038,", noSurname},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.person);
        setFirstRow(QStringLiteral("FIRMA"), {{"Surname", QString::fromLatin1(c.surname)}});
        setFirstRow(QStringLiteral("Skepper"), {{"Kontakpersoon", QString::fromLatin1(c.person)}});
        const ReconciliationResult result = writeReconciliationFile(request());
        EXPECT_TRUE(result.lines.value(0).contains(QString::fromLatin1(c.written)))
            << result.lines.value(0).toStdString();
        // Filters on the code because only this field is of interest; the missing city is in the
        // list as well.
        EXPECT_EQ(result.faults.filter(QStringLiteral("2036")),
                  c.fault.isEmpty() ? QStringList() : QStringList{c.fault});
    }
}

// The four address lines as the company setup means them (street number,
// street, suburb, city) or as typed on an envelope; a part too long for its
// field is named in the fault list.
TEST_F(ReconciliationFile, TheAddressLinesBecomeTheFieldsOfThePhysicalAddress)
{
    // The cases cover a number in its own line, behind the street name, as a range such as 3-5,
    // and not at all. The last filled line is the city, except when it is the only line: then it
    // is the street and the city is reported missing. "Sir Lowry Road Industrial Park" has 30
    // characters and is cut to 26, which leaves a blank at the end.
    const struct Case {
        const char *lines[4];
        const char *written;  // from 2037's value to 2080
        const char *fault;    // "" for none
    } cases[] = {
        {{"12", "Kerkstraat", "Sentraal", "Pretoria"},
         "\"N\",2063,\"12\",2064,\"Kerkstraat\",2065,\"Sentraal\",2066,\"Pretoria\",2080",
         ""},
        {{"Kerkstraat 12A", "Arcadia", "Pretoria", ""},
         "\"N\",2063,\"12A\",2064,\"Kerkstraat\",2065,\"Arcadia\",2066,\"Pretoria\",2080",
         ""},
        {{"", "3-5 Hoofweg", "", "Paarl"}, "\"N\",2063,\"3-5\",2064,\"Hoofweg\",2066,\"Paarl\",2080", ""},
        {{"Plaas Rietvlei", "Stellenbosch", "", ""}, "\"N\",2064,\"Plaas Rietvlei\",2066,\"Stellenbosch\",2080", ""},
        {{"Kerkstraat", "", "", ""},
         "\"N\",2064,\"Kerkstraat\",2080",
         "2066 - Mandatory field / Employer Physical Address: City / Town/Company or Employer Information"},
        {{"7 Sir Lowry Road Industrial Park", "Kaapstad", "", ""},
         "\"N\",2063,\"7\",2064,\"Sir Lowry Road Industrial \",2066,\"Kaapstad\",2080",
         "2064 - Value is too long.  Please correct (30 > 26)/Employer Physical Address: Street / Name of Farm/Company "
         "or Employer Information"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.lines[0]);
        setFirstRow(QStringLiteral("FIRMA"), {{"Adreslyn1", QString::fromLatin1(c.lines[0])},
                                              {"Adreslyn2", QString::fromLatin1(c.lines[1])},
                                              {"Adreslyn3", QString::fromLatin1(c.lines[2])},
                                              {"Adreslyn4", QString::fromLatin1(c.lines[3])}});
        const ReconciliationResult result = writeReconciliationFile(request());
        const QString line = result.lines.value(0);
        // The 5 skips "2037," itself, so the slice starts at its value. It ends before ",7600,",
        // the post code from SetUp, and so contains the address fields and the code 2080 whose
        // value that is.
        const qsizetype from = line.indexOf(QLatin1String("2037,")) + 5;
        EXPECT_EQ(line.mid(from, line.indexOf(QLatin1String(",7600,")) - from), QString::fromLatin1(c.written));
        // An empty text in the table stands for no fault; the pointer itself must not be null, as
        // its first character is read.
        EXPECT_EQ(result.faults, *c.fault ? QStringList{QString::fromLatin1(c.fault)} : QStringList());
    }
}

// Diplomatic indemnity from the Y/N box, else the create wizard's Ja/Nee,
// else "N"; the country code the company setup's, else "ZA".
TEST_F(ReconciliationFile, DiplomaticIndemnityAndCountryCodeAlwaysHaveAValue)
{
    // "Diplomatiek" can hold either a country code or an answer. "Ja" and "Nee" settle the
    // indemnity and leave the country at "ZA", while "na" is a code and is written in capitals.
    // Where the Y/N box is filled it decides, in either letter case.
    const struct Case {
        const char *diplomatic, *diplomatiek, *indemnity, *country;
    } cases[] = {
        {"", "", "N", "ZA"},    {"", "Ja", "Y", "ZA"},  {"", "Nee", "N", "ZA"},
        {"Y", "ZA", "Y", "ZA"}, {"n", "na", "N", "NA"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.diplomatic) + "/" + c.diplomatiek);
        setFirstRow(QStringLiteral("FIRMA"), {{"Diplomatic", QString::fromLatin1(c.diplomatic)},
                                              {"Diplomatiek", QString::fromLatin1(c.diplomatiek)}});
        const ReconciliationResult result = writeReconciliationFile(request());
        const QString line = result.lines.value(0);
        EXPECT_TRUE(line.contains(QStringLiteral(",2037,\"%1\",").arg(QLatin1String(c.indemnity))))
            << line.toStdString();
        EXPECT_TRUE(line.endsWith(QStringLiteral(",2081,\"%1\",9999").arg(QLatin1String(c.country))))
            << line.toStdString();
        EXPECT_EQ(employeeFaults(result.faults), QStringList());
    }
}

// A run that fails on the file must not use up certificate numbers. If the register, the split
// tables or the employee's number were changed before the file is known to be written, one of the
// checks here would fail.
TEST_F(ReconciliationFile, AFileThatCannotBeWrittenLeavesTheTablesAsTheyWere)
{
    addEmployee(firstEmployee(), QStringLiteral("Botha J"), {{QDate(2020, 3, 1), QDate()}},
                {{"3601", 1000}, {"4102", 100}});
    ReconciliationRequest r = request();
    // The folder in this name does not exist, so the file cannot be opened for writing.
    r.fileName = QStringLiteral("no such folder/IRP5.26F");
    EXPECT_THROW(writeReconciliationFile(r), KovaldiError);
    EXPECT_TRUE(rowsOf(folder(), QStringLiteral("CertificateNumbers")).empty());
    EXPECT_TRUE(rowsOf(folder(), QStringLiteral("Tax1")).empty());
    EXPECT_TRUE(
        kv::test::storedValue(folder(), QStringLiteral("AANSTEL"), QStringLiteral("Nommer"), 1, QStringLiteral("IRP5"))
            .toString()
            .isEmpty());
}

// The faults the older file let through unreported, and the published
// rules stricter than the layout: what the certificate shows and the line.
TEST_F(ReconciliationFile, FaultsOfTheCertificateAreReportedAndTheFileStaysReadable)
{
    // An initializer_list only refers to its values. They live as long as the array the cases are
    // declared in, so a Case must not be handed out of this function.
    struct Case {
        const char *name;
        QVariantMap change;
        std::initializer_list<Amount> amounts;
        const char *shows;   // in the certificate line
        const char *hidden;  // not in it ("" for no check)
        std::initializer_list<const char *> faults;
    };
    // Each case changes one thing on the complete employee, so its faults are the whole expected
    // list. Some values to follow: an empty birth date stays empty and does not become a day;
    // removing the comma, quotes and bar from the name leaves two blanks before "Sons"; an
    // identity number of 14 digits is cut to 13, while one of 12 is written as it is; codes that
    // are no codes are dropped, and the rest of the certificate is still written.
    const Case cases[] = {
        {"empty birth date",
         {{"Geboortedatum", QVariant()}},
         {{"3601", 1000}, {"4102", 100}},
         ",3080,,",
         "19991230",
         {"IDnommer korrespondeer nie met die geboortedatum nie /Botha J / 1",
          "3080 - Mandatory field / Date of birth/Botha J/1",
          "3080 - Value is too short.  Please correct/Date of birth/Botha J/1"}},
        {"quote and comma in a name",
         {{"Handelsnaam", "Botha, \"Jr\" | Sons"}},
         {{"3601", 1000}, {"4102", 100}},
         ",3030,\"Botha Jr  Sons\",",
         "",
         {"3030 - Character that breaks the record removed: ,\"|/Employee surname or trading name/Botha J/1"}},
        {"a 4101 amount",
         {},
         {{"3601", 1000}, {"4101", 500}},
         ",4101,500.00,",
         "",
         {"4101 - SITE is not used since 2014: the tax authority takes PAYE under 4102/Botha J/1"}},
        {"a 4102 row of 0",
         {},
         {{"4102", 0}, {"3601", 1000}},
         ",3601,1000,",
         ",4150,",
         {"4150 - None of 4101, 4102 or 4115 is above zero, and no reason code is written/Botha J/1",
          "3015 - An IRP5 needs 4101, 4102 or 4115 above zero/Botha J/1"}},
        {"more periods worked than the year has",
         {{"Betaalpergewerk", 13.0}},
         {{"3601", 1000}, {"4102", 100}},
         ",3200,12.0000,3210,13.0000,",
         "",
         {"3210 - Pay periods worked are more than the pay periods in the year/Botha J/1"}},
        {"an ID of 12 digits",
         {{"ID nommer", "000101500908"}},
         {{"3601", 1000}, {"4102", 100}},
         ",3060,000101500908,",
         "",
         {"3060 - IDNo of employee is invalid/Botha J/1",
          "3060 - Value is too short.  Please correct/Identity number/Botha J/1"}},
        {"an ID of 14 digits",
         {{"ID nommer", "00010150090851"}},
         {{"3601", 1000}, {"4102", 100}},
         ",3060,0001015009085,",
         "",
         {"3060 - IDNo of employee is invalid/Botha J/1", "3060 - Value is too long./Identity number/Botha J/1"}},
        {"codes that are no codes",
         {},
         {{"ABC", 10}, {"12345", 20}, {"3601", 1000}, {"4102", 100}},
         ",4102,100.00,",
         ",12345,",
         {"Certificate code \"ABC\" is not a code from 1 to 9999: left out/Botha J/1",
          "Certificate code \"12345\" is not a code from 1 to 9999: left out/Botha J/1"}},
        {"tax without income",
         {},
         {{"4102", 100}},
         ",4102,100.00,",
         ",3601,",
         {"3601 - No income above zero (codes 3601 to 3999): the tax authority refuses the certificate. Tax without "
          "income is usually an amount posted to the wrong account: check the employee's payment history/Botha J/1"}},
        {"an IT3(a) with tax",
         {{"Certificate", "IT3(a)"}},
         {{"3601", 1000}, {"4102", 100}},
         ",4102,100.00,",
         ",4150,",
         {"3015 - An IT3(a) may carry none of 4101, 4102 or 4115 above zero/Botha J/1"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the tables again, so that each case has one employee and certificate number
        // 01000001.
        SetUp();
        const ReconciliationResult result = runWith(c.change, c.amounts);
        const QString line = result.lines.value(1);
        EXPECT_TRUE(line.contains(QString::fromUtf8(c.shows))) << line.toStdString();
        // An empty text means there is nothing to look for. The test is needed because a line
        // contains the empty string by definition, and the check would then fail.
        if (*c.hidden) {
            EXPECT_FALSE(line.contains(QString::fromUtf8(c.hidden))) << line.toStdString();
        }
        QStringList expected;
        for (const char *fault : c.faults)
            expected << QString::fromUtf8(fault);
        EXPECT_EQ(employeeFaults(result.faults), expected);
    }
}

// The nature of person is one the tax authority takes for the year of the
// certificate: C (directors) only up to 2019, M and R (asylum seekers and
// refugees) as the others.
TEST_F(ReconciliationFile, TheNatureOfPersonIsOneTheYearTakes)
{
    // Only the first letter of the stored text counts, and it is written to 3020 even where it is
    // reported. "C" passes for 2019 and is refused for 2026 with the same text.
    const struct Case {
        const char *nature;
        double year;
        const char *fault;  // "" for none
    } cases[] = {
        {"A = Individual with an identity or passport number", 2026, ""},
        {"M = Asylum seeker", 2026, ""},
        {"R", 2026, ""},
        {"C = Director of a private company / member of a close corporation", 2019, ""},
        {"C = Director of a private company / member of a close corporation", 2026,
         "3020 - The nature of person \"C\" is not taken for the tax year 2026, only A, B, D, E, F, G, H, M, N, R: choose "
         "one on the employee form's page \"IRP5\"/Botha J/1"},
        {"X", 2026,
         "3020 - The nature of person \"X\" is not taken for the tax year 2026, only A, B, D, E, F, G, H, M, N, R: choose "
         "one on the employee form's page \"IRP5\"/Botha J/1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.nature) + " " + std::to_string(int(c.year)));
        SetUp();
        // The year that decides comes from the company record: the period of the request stays
        // 202602 in the 2019 case, and "C" is accepted there.
        setFirstRow(QStringLiteral("FIRMA"), {{"Belastingjaar", c.year}});
        const ReconciliationResult result = runWith({{"AardPersoon", QString::fromLatin1(c.nature)}},
                                                    {{"3601", 1000}, {"4102", 100}});
        EXPECT_TRUE(result.lines.value(1).contains(QStringLiteral(",3020,\"%1\",").arg(QLatin1Char(c.nature[0]))));
        EXPECT_EQ(result.faults.filter(QStringLiteral("3020")),
                  *c.fault ? QStringList{QString::fromLatin1(c.fault)} : QStringList());
    }
}

// A spell without dates must not stop the file. The end falls back to the last day of the period,
// 20260228, but a start cannot be made up, so 3170 and 3190 stay empty and each gets its own fault
// line.
TEST_F(ReconciliationFile, AnEmptyStartDateIsWrittenEmptyAndReported)
{
    addEmployee(firstEmployee(), QStringLiteral("Botha J"), {{QDate(), QDate()}}, {{"3601", 1000}, {"4102", 100}});
    const ReconciliationResult result = writeReconciliationFile(request());
    EXPECT_TRUE(result.lines.value(1).contains(QStringLiteral(",3170,,3180,20260228,3190,,")))
        << result.lines.value(1).toStdString();
    EXPECT_EQ(employeeFaults(result.faults),
              QStringList({QStringLiteral("3170 - Mandatory field / Date Employed From/Botha J/1"),
                           QStringLiteral("3190 - Mandatory field / Date First Employed/Botha J/1")}));
}

// The reason of a certificate without tax: its two digits are written as
// stored; a code that is no reason of an IT3(a), and words that say another
// reason than the digits mean (the employee form once offered 02 as
// "Independent contractor"), are reported.
TEST_F(ReconciliationFile, TheReasonOfAnIt3aIsOneTheTaxAuthorityKnows)
{
    // These are the three ways a reason can fail. It is missing, which includes 00; its digits are
    // not among 02, 03 and 04; or its digits are known but the words beside them mean another
    // reason. The words may be English or Afrikaans, and digits alone, as in "04", are accepted.
    const QString mandatory = QStringLiteral("4150 - Verpligte veld want belasting afgetrek is nul/Botha J");
    const QString unknown = QStringLiteral("4150 - The reason \"%1\" is none of the reasons 02, 03, 04: choose one on "
                                           "the employee form's page \"IRP5\"/Botha J/1");
    const QString disagrees = QStringLiteral("4150 - The reason \"%1\" is written as code %2, which the tax authority "
                                             "reads as \"%3\": choose the reason again on the employee form's page "
                                             "\"IRP5\"/Botha J/1");
    const struct Case {
        const char *stored;
        const char *written;
        QString fault;  // "" for none
    } cases[] = {
        {"02 - Earnings below the tax threshold", "02", {}},
        {"02 - Vergoeding is minder as belastingdrempel", "02", {}},
        {"03 - Independent contractor", "03", {}},
        {"04", "04", {}},
        {"", "", mandatory},
        {"00 - Not applicable", "00", mandatory},
        {"01 - Earnings below the tax threshold", "01",
         unknown.arg(QStringLiteral("01 - Earnings below the tax threshold"))},
        {"05 - Directive received for no tax", "05", unknown.arg(QStringLiteral("05 - Directive received for no tax"))},
        {"02 - Independent contractor", "02",
         disagrees.arg(QStringLiteral("02 - Independent contractor"), QStringLiteral("02"),
                       QStringLiteral("Earnings below the tax threshold"))},
        {"04 - Exempt foreign employment income", "04",
         disagrees.arg(QStringLiteral("04 - Exempt foreign employment income"), QStringLiteral("04"),
                       QStringLiteral("Non-taxable earnings (including nil directives)"))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        SetUp();
        // An IT3(a) with income and no tax, so that a reason is required in each case.
        const ReconciliationResult result =
            runWith({{"Certificate", "IT3(a)"}, {"RedeKode", QString::fromUtf8(c.stored)}}, {{"3601", 1000}});
        EXPECT_TRUE(result.lines.value(1).contains(QStringLiteral(",4150,%1,").arg(QLatin1String(c.written))))
            << result.lines.value(1).toStdString();
        // The digits are written in each case, also where they are reported, so this filter on
        // 4150 is what tells a good reason from a bad one.
        const QStringList faults = employeeFaults(result.faults).filter(QStringLiteral("4150"));
        EXPECT_EQ(faults, c.fault.isEmpty() ? QStringList() : QStringList{c.fault});
    }
}

// A payroll whose company, creator and employee records are all but empty:
// every fault line of every file names the field it means.
TEST_F(ReconciliationFile, EveryFaultLineNamesItsField)
{
    setFirstRow(QStringLiteral("FIRMA"), {{"FirmaNaam", ""},
                                          {"Position", ""},
                                          {"Fax", ""},
                                          {"SIC", ""},
                                          {"Diplomatic", ""},
                                          {"Adreslyn2", ""},
                                          {"Poskode", "76a"},
                                          {"Diplomatiek", ""}});
    setFirstRow(QStringLiteral("Skepper"), {{"Kontakpersoon", ""}, {"Telefoon", ""}});
    // Three differing sets of gaps, so that as many mandatory fields as possible are reported:
    // "Postal3218" runs through 2, 3 and 4, and the certificate types and natures of person
    // differ. "76a" and "80A" add values that are present but malformed.
    const QVariantMap employees[] = {
        {{"Nommer", 1}, {"Certificate", "IRP5"}, {"AardPersoon", "M"}, {"Postal3218", "2"}, {"AltID", "x"}},
        {{"Nommer", 2},
         {"Certificate", "IT3(a)"},
         {"AardPersoon", "A"},
         {"Postal3218", "3"},
         {"PostalisCO", "Y"},
         {"AccountType", 1},
         {"ID nommer", "80A"}},
        {{"Nommer", 3}, {"Certificate", "IRP5"}, {"AardPersoon", "B"}, {"Postal3218", "4"}},
    };
    for (const QVariantMap &record : employees)
        addEmployee(record, QStringLiteral("Botha J"), {{QDate(), QDate()}}, {{"3601", 1000}, {"4102", 100}});
    RegistrationBundleRequest bundle;
    bundle.payrollFolder = folder();
    bundle.period = QStringLiteral("202602");
    bundle.fileName = QStringLiteral("IRP5.15F");
    bundle.now = QDateTime(QDate(2026, 3, 10), QTime(9, 30));
    // The writers run here, in the order listed and on the same tables, and not inside the loop;
    // the loop only reads the fault lists they returned.
    const std::pair<const char *, QStringList> files[] = {
        {"reconciliation", writeReconciliationFile(request()).faults},
        {"registration", writeRegistrationFile(folder(), true, QDate(2026, 3, 10)).faults},
        {"bundle", writeRegistrationBundle(bundle).faults},
    };
    for (const auto &[name, faults] : files) {
        SCOPED_TRACE(name);
        // Makes sure there is something to check: with a short or empty list the loop below would
        // pass without proving anything.
        EXPECT_GT(faults.size(), 20);
        // The parts of a fault line are separated by slashes, so a field without a name shows as
        // two slashes with at most a blank between them, or as a slash at the end.
        for (const QString &fault : faults)
            EXPECT_FALSE(fault.contains(QLatin1String("/ /")) || fault.contains(QLatin1String("//"))
                         || fault.endsWith(QLatin1Char('/')))
                << fault.toStdString();
    }
}

// The ETI months of the return, and the minimum wage read as a number.
TEST_F(ReconciliationFile, EtiBlocksCoverTheMonthsOfTheReturn)
{
    struct Case {
        const char *period;
        const char *wage;
        const char *months;  // the 7006 values in order
        std::initializer_list<const char *> faults;
    };
    // The August return covers March to August, so of months 3, 9 and 2 it takes only 3. "R2000"
    // does not stop the run: the blocks are written without 7003, and one line says so for the
    // whole file.
    const Case cases[] = {
        {"202602", "2000", "03 09 02", {}},
        {"202508", "2000", "03", {}},
        {"202602", "R2000", "03 09 02",
         {"7003 - Minimum wage pm \"R2000\" is not a number: 7003 is left out"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.period) + " " + c.wage);
        SetUp();
        QVariantMap halfYear = firstEmployee();
        // The August return has only 6 monthly pay periods. With the usual 12 periods worked, the
        // 202508 case would report more periods worked than the year has.
        halfYear.insert(QStringLiteral("Betaalpergewerk"), 6.0);
        addEmployee(halfYear, QStringLiteral("Botha J"), {{QDate(2020, 3, 1), QDate()}},
                    {{"3601", 1000}, {"4102", 100}});
        addEtiMonth(1, 3, 1000, 4000, 170, 5);
        addEtiMonth(1, 9, 500, 4500.5, 100, 11);
        addEtiMonth(1, 2, 200, 3000, 80, 12);
        ReconciliationRequest r = request(QString::fromLatin1(c.period));
        r.minimumWage = QString::fromLatin1(c.wage);
        const ReconciliationResult result = writeReconciliationFile(r);
        QStringList months;
        const QStringList fields = result.lines.value(1).split(QLatin1Char(','));
        // Stops one field early because the value is read from the next position. Splitting at
        // commas works since the writer removes commas from the texts it writes.
        for (int i = 0; i + 1 < fields.size(); ++i)
            if (fields[i] == QLatin1String("7006"))
                months << fields[i + 1];
        EXPECT_EQ(months.join(QLatin1Char(' ')), QString::fromLatin1(c.months));
        // Expects one 7003 for each block when the wage is a number and none at all when it is
        // not.
        EXPECT_EQ(result.lines.value(1).count(QStringLiteral(",7003,2000.00,")),
                  QString::fromLatin1(c.wage) == QLatin1String("2000") ? months.size() : 0);
        QStringList expected;
        for (const char *fault : c.faults)
            expected << QString::fromUtf8(fault);
        EXPECT_EQ(employeeFaults(result.faults), expected);
    }
}

TEST_F(ReconciliationFile, PayPeriodsInTheYearByFrequencyAndReturn)
{
    struct Case {
        const char *frequency;
        double february;
        double august;
    };
    // The August figure is for half a year: 53 weeks give 26.5. "Drie Weekliks" is held to four
    // decimals, and because the doubles are compared exactly, the function has to return the
    // rounded values themselves. A word it does not know, such as the misspelt "Maandelik", gives
    // 0 and no error.
    const Case cases[] = {{"Weekliks", 53, 26.5},     {"Twee Weekliks", 26, 13}, {"Drie Weekliks", 17.3333, 8.6667},
                          {"Vier Weekliks", 13, 6.5}, {"Jaarliks", 1, 0.5},      {"Daagliks", 365, 182.5},
                          {"Maandeliks", 12, 6},      {"Maandelik", 0, 0},       {"", 0, 0}};
    for (const Case &c : cases) {
        EXPECT_EQ(payPeriodsInYear(QString::fromLatin1(c.frequency), false), c.february) << c.frequency;
        EXPECT_EQ(payPeriodsInYear(QString::fromLatin1(c.frequency), true), c.august) << c.frequency;
    }
    setFirstRow(QStringLiteral("FIRMA"), {{"BetaalPeriode", "Weekliks"}});
    // Follows one frequency through a whole run: the 26.5 appears in 3200 with four decimals, is
    // stored with the employee, and the period ends on the last day of August.
    const ReconciliationResult weekly = runWith({}, {{"3601", 1000}, {"4102", 100}}, QStringLiteral("202508"));
    EXPECT_TRUE(weekly.lines.value(1).contains(QStringLiteral(",3200,26.5000,"))) << weekly.lines.value(1).toStdString();
    EXPECT_TRUE(weekly.lines.value(1).contains(QStringLiteral(",3180,20250831,")));
    EXPECT_EQ(kv::test::storedValue(folder(), QStringLiteral("AANSTEL"), QStringLiteral("Nommer"), 1,
                                    QStringLiteral("Betaalper"))
                  .toDouble(),
              26.5);
}

// In 01000000 the digits after the series 01 are all zero, so there is no number to begin with.
// The run must stop before it writes the file or the register.
TEST_F(ReconciliationFile, AStartingNumberWithoutARunningNumberIsRefused)
{
    setFirstRow(QStringLiteral("FIRMA"), {{"IRP5NO", "01000000"}});
    addEmployee(firstEmployee(), QStringLiteral("Botha J"), {{QDate(2020, 3, 1), QDate()}},
                {{"3601", 1000}, {"4102", 100}});
    EXPECT_THROW(writeReconciliationFile(request()), KovaldiError);
    EXPECT_TRUE(rowsOf(folder(), QStringLiteral("CertificateNumbers")).empty());
    EXPECT_EQ(fileBytes(QDir(folder()).filePath(QStringLiteral("IRP5.26F"))), QByteArray("<no file>"));
}

// The registration file takes its employees from the pay sheet as well, but needs neither amounts
// nor spells. This test fixes its bytes, who is left out, and that it empties Tax1.
TEST_F(ReconciliationFile, RegistrationFileByteForByte)
{
    addEmployee(firstEmployee(), QStringLiteral("Botha J"), {}, {});
    // A tax number of 0 counts as missing: 3100 is left out and reported. Account type 7 asks for
    // no bank fields, so none are written and none are missed.
    addEmployee({{"Nommer", 2},
                 {"AardPersoon", "B"},
                 {"Handelsnaam", "Nkosi"},
                 {"Volle voorname", "Sipho"},
                 {"Voorletters", "S"},
                 {"ID nommer", "8001015009087"},
                 {"Geboortedatum", QDate(1980, 1, 1)},
                 {"BusPostal", "2000"},
                 {"ResPostal", "2001"},
                 {"AccountType", 7},
                 {"Belasting nr", 0.0}},  // no tax number: none is zero
                QStringLiteral("Nkosi S"), {}, {});
    // Number 5000 lies above the 4999 of "EKlok" in SetUp. This employee gets no line and no
    // fault, and is not in the count.
    addEmployee({{"Nommer", 5000}, {"AardPersoon", "A"}, {"Handelsnaam", "Buite"}}, QStringLiteral("Buite B"), {},
                {});
    // A leftover row that the run has to clear; the last check of this test looks for it.
    putRow(folder(), QStringLiteral("Tax1"), {{"Nommer", 1}, {"Grp", 1}, {"Kode", "3601"}, {"Bedrag", 10.0}});

    const RegistrationResult result = writeRegistrationFile(folder(), true, QDate(2026, 3, 10));

    // Differs from the reconciliation file in several ways: 2025 holds the whole contact name,
    // 2035 shows trade class 45 as 0045, and there is no line end after the totals. Nkosi has no
    // passport country, and 3075 is then "ZNC". 6010 is 3, the employer and two employees.
    EXPECT_EQ(fileBytes(result.filePath),
              QByteArray("2010,\"Toets Boerdery\",2015,\"LIVE\",2020,7123456784,2025,\"J Smith\",2026,\"0211234567\","
                         "2028,\"Kovaldi\",2035,0045,2064,\"Kerkstraat\",2080,7600,9999\r\n"
                         "3015,\"ITREG\",3020,\"A\",3030,\"Botha\",3040,\"Jan Piet\",3050,\"JP\",3060,0001015009085,"
                         "3080,20000101,3100,0123456789,3136,\"0211234567\",3147,\"Kerkstraat\",3148,\"Sentraal\","
                         "3149,\"Stellenbosch\",3150,\"7600\",3160,\"1\",3214,\"Kerkstraat\",3216,\"Stellenbosch\","
                         "3217,\"7600\",3240,1,3241,62000000001,3242,250655,3243,\"FNB\",3244,\"Stellenbosch\",3245,"
                         "\"J Botha\",3246,1,9999\r\n"
                         "3015,\"ITREG\",3020,\"B\",3030,\"Nkosi\",3040,\"Sipho\",3050,\"S\",3060,8001015009087,3075,"
                         "\"ZNC\",3080,19800101,3150,\"2000\",3160,\"2\",3217,\"2001\",3240,7,9999\r\n"
                         "6010,3,6020,161070,6030,0.00,9999"));
    EXPECT_EQ(employeeFaults(result.faults),
              QStringList({QStringLiteral("3100 - LBSVERWYSINGSNOMMER IS NIE INGEVUL NIE/Nkosi S/2"),
                           QStringLiteral("3136 - Mandatory field / Employee Bus Tel No/Nkosi S/2"),
                           QStringLiteral("3148 - Mandatory field / Employee Address Details - Business: "
                                          "Suburb/District/Nkosi S/2"),
                           QStringLiteral("3214 - Mandatory field / Employee Address Details - Residential: "
                                          "Street/Name of Farm/Nkosi S/2"),
                           QStringLiteral("3216 - Mandatory field / Employee Address Details - Residential: "
                                          "City/Town/Nkosi S/2")}));
    EXPECT_EQ(result.employees, 2);
    EXPECT_TRUE(rowsOf(folder(), QStringLiteral("Tax1")).empty());
}

// A passport takes the place of the identity number in the line, through 3070 and 3075, but the
// missing identity number is reported all the same.
TEST_F(ReconciliationFile, RegistrationOfAPassportHolder)
{
    addEmployee({{"Nommer", 3},
                 {"AardPersoon", "A"},
                 {"Handelsnaam", "Silva"},
                 {"Volle voorname", "Pedro"},
                 {"Voorletters", "P"},
                 {"Paspoortno", "P1234567"},
                 {"PasspCountry", "PRT"},
                 {"Geboortedatum", QDate(2004, 5, 6)},
                 {"Belasting nr", 987654321.0}},
                QStringLiteral("Silva P"), {}, {});
    const RegistrationResult result = writeRegistrationFile(folder(), true, QDate(2026, 3, 10));
    EXPECT_TRUE(result.lines.value(1).startsWith(
        QStringLiteral("3015,\"ITREG\",3020,\"A\",3030,\"Silva\",3040,\"Pedro\",3050,\"P\",3070,\"P1234567\",3075,"
                       "\"PRT\",3080,20040506,3100,0987654321,")))
        << result.lines.value(1).toStdString();
    // Looks at the first three faults only; the record has no address or telephone, and the faults
    // for those come after.
    EXPECT_EQ(employeeFaults(result.faults).mid(0, 3),
              QStringList({QStringLiteral("3060 - IDNo of employee is invalid/Silva P/3"),
                           QStringLiteral("3060 - Value is too short.  Please correct/Identity number/Silva P/3"),
                           QStringLiteral("IDnommer korrespondeer nie met die geboortedatum nie /Silva P / 3")}));
}

// An employee with neither a birth date nor an identity number: the
// birth date does not answer to the number, and every file says so.
TEST_F(ReconciliationFile, NeitherBirthDateNorIdentityNumberIsAMismatchInEveryFile)
{
    const QString mismatch = QStringLiteral("IDnommer korrespondeer nie met die geboortedatum nie /Botha J / 1");
    // Holds functions and not results, because each writer has to run after its own SetUp and
    // addEmployee in the loop below.
    const std::pair<const char *, std::function<QStringList()>> files[] = {
        {"reconciliation", [this] { return writeReconciliationFile(request()).faults; }},
        {"registration", [] { return writeRegistrationFile(folder(), true, QDate(2026, 3, 10)).faults; }},
        {"bundle",
         [] {
             RegistrationBundleRequest r;
             r.payrollFolder = folder();
             r.period = QStringLiteral("202602");
             r.fileName = QStringLiteral("IRP5.15F");
             r.now = QDateTime(QDate(2026, 3, 10), QTime(9, 30));
             return writeRegistrationBundle(r).faults;
         }},
    };
    for (const auto &[name, write] : files) {
        SCOPED_TRACE(name);
        SetUp();
        QVariantMap record = firstEmployee();
        // Both values are emptied together. A comparison of two blanks could pass as equal, and
        // this test demands the mismatch line for that case.
        record.insert(QStringLiteral("ID nommer"), QVariant());
        record.insert(QStringLiteral("Geboortedatum"), QVariant());
        record.insert(QStringLiteral("Paspoortno"), QStringLiteral("P1234567"));
        record.insert(QStringLiteral("PasspCountry"), QStringLiteral("PRT"));
        addEmployee(record, QStringLiteral("Botha J"), {{QDate(2020, 3, 1), QDate()}}, {{"3601", 1000}, {"4102", 100}});
        // Expects exactly one, so a writer that reports the mismatch twice for the same employee
        // fails as well.
        EXPECT_EQ(write().count(mismatch), 1);
    }
}

// The page's button asks, writes the file and shows it with its faults;
// No leaves everything as it was.
TEST_F(ReconciliationFile, TheCreateSarsFilePageWritesAndShowsTheFile)
{
    // Kept by hand and put back at the end. The dialog lives in an inner block, so it is gone
    // before the folder changes back.
    const QString programFolder = data::ProgramFolder;
    data::ProgramFolder = s_payroll->programFolder();
    QFile help(QDir(data::ProgramFolder).filePath(QStringLiteral("IRP5.hlp")));
    ASSERT_TRUE(help.open(QIODevice::WriteOnly));
    help.close();
    // Removed before the dialog is made, so that no file name or period saved by another test
    // decides what it shows.
    QFile::remove(QDir(folder()).filePath(QStringLiteral("VERWERK.INI")));
    addEmployee(firstEmployee(), QStringLiteral("Botha J"), {{QDate(2020, 3, 1), QDate()}},
                {{"3601", 1000}, {"4102", 100}});
    {
        kv::test::TestMainWindow window{true};
        bool exitPayRoll = false;
        TTabbedJoernaalDlg dialog(exitPayRoll);
        dialog.showReturnsPages();
        dialog.show();
        ui::ScriptedDialogs &dialogs = s_payroll->dialogs();
        dialogs.clear();
        // Choosing the return also sets the file name in Edit16, so the path is read only after
        // this.
        dialog.ComboBox3->setCurrentIndex(dialog.ComboBox3->findText(QStringLiteral("202502")));
        const QString path = QDir(folder()).filePath(dialog.Edit16->text());
        QFile::remove(path);

        // The answer is laid down before the click, because the question is asked while click() is
        // still running.
        dialogs.answer(ui::mrNo, QStringLiteral("Generate SARS file - Are you sure ?"));
        dialog.SarsFile->SpeedButton4->click();
        EXPECT_FALSE(QFile::exists(path));
        EXPECT_TRUE(rowsOf(folder(), QStringLiteral("CertificateNumbers")).empty());

        // The fixture's company has no city: the file is written, and the
        // clerk is sent to its fault list.
        dialog.SarsFile->Edit15->setText(QStringLiteral("abc"));
        dialogs.answer(ui::mrYes, QStringLiteral("Generate SARS file - Are you sure ?"));
        dialog.SarsFile->SpeedButton4->click();
        const QString holds = QDir::toNativeSeparators(path)
                              + QStringLiteral(" holds 1 certificate (1 IRP5, 0 IT3(a))");
        EXPECT_EQ(dialogs.last().type, ui::mtWarning);
        EXPECT_EQ(dialogs.last().text,
                  holds
                      + QStringLiteral(". Its fault list holds 1 fault: read it on the \"Warnings\" page and correct "
                                       "it before the file goes to the tax authority."));
        const QByteArray written = fileBytes(path);
        EXPECT_TRUE(written.startsWith("2010,\"Toets Boerdery\","));
        // The memo separates its lines with a plain line feed and has none at the end, so both are
        // made up before it is compared with the bytes of the file.
        EXPECT_EQ(dialog.Memo2->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")).toLatin1() + "\r\n",
                  written);
        EXPECT_EQ(employeeFaults(dialog.Memo1->toPlainText().split(QLatin1Char('\n'))), QStringList());
        EXPECT_EQ(rowsOf(folder(), QStringLiteral("CertificateNumbers")).size(), 1u);

        // With the city filled in, the fault list is empty and the message changes from the
        // warning to "Done". The count stays at 1 certificate, since it is that of this run and
        // not of the register.
        setFirstRow(QStringLiteral("FIRMA"), {{"Adreslyn4", "Stellenbosch"}});
        dialogs.answer(ui::mrYes, QStringLiteral("Generate SARS file - Are you sure ?"));
        dialog.SarsFile->SpeedButton4->click();
        EXPECT_EQ(dialogs.last().text, QStringLiteral("Done: ") + holds + QLatin1Char('.'));
        EXPECT_TRUE(dialog.Memo1->toPlainText().isEmpty());

        dialogs.answer(ui::mrYes, QStringLiteral("Generate Registration file - Are you sure ?"));
        // The button is not visible, but Qt's click() works on a hidden button as long as it is
        // enabled, so what it does can still be tested.
        EXPECT_FALSE(dialog.SarsFile->Button6->isVisible());
        dialog.SarsFile->Button6->click();
        EXPECT_TRUE(dialog.Memo2->toPlainText().startsWith(QStringLiteral("2010,\"Toets Boerdery\",2015,\"LIVE\",")));
        EXPECT_TRUE(QFile::exists(QDir(folder()).filePath(QStringLiteral("ITReg.txt"))));
        dialog.hide();
        EXPECT_TRUE(dialogs.problems().isEmpty()) << dialogs.problems().toStdString();
    }
    data::ProgramFolder = programFolder;
}

// The file's name follows the return chosen, as the tax year's two digits
// and "F" for February or "A" for August, whatever name an earlier return
// left in VERWERK.INI; a name the clerk typed of his own stays.
TEST_F(ReconciliationFile, TheFileNameFollowsTheReturnChosen)
{
    // Has to be on disk before the dialog is made. The saved name is for August and the saved
    // period for February 2027, so the two disagree and the period must win: the dialog opens with
    // IRP5.27F.
    QFile verwerk(QDir(folder()).filePath(QStringLiteral("VERWERK.INI")));
    ASSERT_TRUE(verwerk.open(QIODevice::WriteOnly));
    verwerk.write("[FileName]\r\nCREATE=IRP5.26A\r\n[IRP5]\r\nRECONPER=202702\r\n");
    verwerk.close();
    addEmployee(firstEmployee(), QStringLiteral("Botha J"), {{QDate(2020, 3, 1), QDate()}},
                {{"3601", 1000}, {"4102", 100}});
    {
        ShownReturnsDialog dialog;
        EXPECT_EQ(dialog->Edit16->text(), QStringLiteral("IRP5.27F"));
        // An August return belongs to the tax year that ends in the next February, so its digits
        // are one above its own year: 202608 gives 27A and 201608 gives 17A. A February return
        // keeps its year, as 202502 gives 25F.
        const std::pair<const char *, const char *> returns[] = {
            {"202608", "IRP5.27A"}, {"202502", "IRP5.25F"}, {"201608", "IRP5.17A"}, {"202702", "IRP5.27F"}};
        for (const auto &[period, name] : returns) {
            dialog->ComboBox3->setCurrentIndex(dialog->ComboBox3->findText(QString::fromLatin1(period)));
            EXPECT_EQ(dialog->Edit16->text(), QString::fromLatin1(name)) << period;
        }
        ui::ScriptedDialogs &dialogs = s_payroll->dialogs();
        dialogs.clear();
        const QString path = QDir(folder()).filePath(QStringLiteral("IRP5.27F"));
        QFile::remove(path);
        dialogs.answer(ui::mrYes, QStringLiteral("Generate SARS file - Are you sure ?"));
        dialog->SarsFile->SpeedButton4->click();
        // Checks that the run itself uses the name shown, and not the IRP5.26A still named in the
        // saved settings.
        EXPECT_TRUE(fileBytes(path).startsWith("2010,\"Toets Boerdery\","));
        EXPECT_TRUE(dialogs.last().text.contains(QDir::toNativeSeparators(path))) << dialogs.last().text.toStdString();

        // A name that does not have the form of the generated ones is taken as the clerk's own,
        // and choosing another return leaves it alone.
        dialog->Edit16->setText(QStringLiteral("Werkgewer.txt"));
        dialog->ComboBox3->setCurrentIndex(dialog->ComboBox3->findText(QStringLiteral("202602")));
        EXPECT_EQ(dialog->Edit16->text(), QStringLiteral("Werkgewer.txt"));
        EXPECT_TRUE(dialogs.problems().isEmpty()) << dialogs.problems().toStdString();
    }
    // Done after the dialog's block has ended, so that a dialog in a later test does not start
    // from this name and period.
    QFile::remove(QDir(folder()).filePath(QStringLiteral("VERWERK.INI")));
}

// "Creator info" shows in its empty contact boxes what the file writes in
// their place: the company's contact split into first names and surname,
// its telephone and fax; a name the clerk types there is split the same.
TEST_F(ReconciliationFile, TheCreatorInfoPageShowsTheContactTheFileWrites)
{
    setFirstRow(
        QStringLiteral("FIRMA"),
        {{"Vraesteller", "Anna Klerk"}, {"Telefoon", "0123456789"}, {"Faks", "0123456780"}, {"Fax", QVariant()}});
    setFirstRow(QStringLiteral("Skepper"), {{"Kontakpersoon", QVariant()}, {"Telefoon", QVariant()}});
    ShownReturnsDialog dialog;
    // Qt gives the keyboard focus only to a widget in the active window. Without this, and without
    // turning to the page first, the typing and the change of focus further down would have no
    // effect.
    QApplication::setActiveWindow(&*dialog);
    dialog->PageControl3->setCurrentWidget(dialog->TabSheet12);
    CreatorInfoPage &page = *dialog->CreatorInfo;
    // Puts a box's placeholder in brackets and its real text without them, so one comparison shows
    // both the value and whether it is stored or merely suggested.
    const auto shown = [&page] {
        QStringList boxes;
        for (ui::DBEdit *edit : {page.DBEditContact, page.DBEditSurname, page.DBEditTelephone, page.DBEditFax})
            boxes << (edit->text().isEmpty() ? QStringLiteral("(") + edit->placeholderText() + QLatin1Char(')')
                                             : edit->text());
        return boxes.join(QLatin1Char(' '));
    };
    EXPECT_EQ(shown(), QStringLiteral("(Anna) (Klerk) (0123456789) (0123456780)"));
    // Runs the writer on the same tables, so the suggestions on the page and the values in the
    // file are held against each other.
    EXPECT_TRUE(writeReconciliationFile(request()).lines.value(0).contains(
        QStringLiteral("2025,\"Anna\",2036,\"Klerk\",2038,\"Clerk\",2026,\"0123456789\",2040,\"0123456780\",")));

    page.DBEditContact->setFocus();
    QTest::keyClicks(page.DBEditContact, "Piet Pompies");
    // Moving the focus away ends the entry in the contact box. Only then does the surname box
    // suggest "Pompies", the last word of the name typed.
    page.DBEditTelephone->setFocus();
    EXPECT_EQ(shown(), QStringLiteral("Piet Pompies (Pompies) (0123456789) (0123456780)"));
    // The writer reads the table and not the boxes, so the typed name has to be stored before the
    // next run.
    page.save();
    EXPECT_TRUE(
        writeReconciliationFile(request()).lines.value(0).contains(QStringLiteral("2025,\"Piet\",2036,\"Pompies\",")));
    EXPECT_TRUE(s_payroll->dialogs().problems().isEmpty()) << s_payroll->dialogs().problems().toStdString();
}

// A file without a single employee's record, for a payroll without pay
// sheets, ends with a warning that says so, not with "Done".
TEST_F(ReconciliationFile, AFileWithoutAnEmployeeSaysSo)
{
    const QString programFolder = data::ProgramFolder;
    data::ProgramFolder = s_payroll->programFolder();
    QFile help(QDir(data::ProgramFolder).filePath(QStringLiteral("IRP5.hlp")));
    ASSERT_TRUE(help.open(QIODevice::WriteOnly));
    help.close();
    {
        // An inner block, so that the dialog and the window are destroyed before the program
        // folder is put back.
        kv::test::TestMainWindow window{true};
        bool exitPayRoll = false;
        TTabbedJoernaalDlg dialog(exitPayRoll);
        dialog.showReturnsPages();
        dialog.show();
        dialog.ComboBox3->setCurrentIndex(dialog.ComboBox3->findText(QStringLiteral("202502")));
        ui::ScriptedDialogs &dialogs = s_payroll->dialogs();
        // Two buttons ask the same question but write different files, so the warning speaks of
        // certificates in one case and of employee records in the other.
        const std::pair<QPushButton *, const char *> buttons[] = {
            {dialog.SarsFile->SpeedButton4, "The file holds no certificate, only the employer and the totals records"},
            {dialog.SarsFile->BitBtn30, "The file holds no employee record, only the employer and the totals records"}};
        for (const auto &[button, says] : buttons) {
            // Drops the dialogs of the previous button, so that last() is the message of this
            // click.
            dialogs.clear();
            dialogs.answer(ui::mrYes, QStringLiteral("Generate SARS file - Are you sure ?"));
            button->click();
            EXPECT_EQ(dialogs.last().type, ui::mtWarning);
            EXPECT_TRUE(dialogs.last().text.startsWith(QString::fromLatin1(says))) << dialogs.last().text.toStdString();
        }
        dialog.hide();
        EXPECT_TRUE(dialogs.problems().isEmpty()) << dialogs.problems().toStdString();
    }
    data::ProgramFolder = programFolder;
}

// The amount total adds the amounts as the file shows them, in cents.
TEST_F(ReconciliationFile, TheAmountTotalIsTheSumOfTheAmountsShown)
{
    for (int number = 1; number <= 3; ++number) {
        QVariantMap record = firstEmployee();
        record.insert(QStringLiteral("Nommer"), number);
        record.insert(QStringLiteral("ETI"), "N");
        // Both amounts are chosen to change when they are rounded: 0.105 is shown as 0.11 and
        // 9.999 as 10. The incentive is off so that only these two codes count, and 4102 stands
        // first to show that the line keeps the order of the rows.
        addEmployee(record, QStringLiteral("Botha J"), {{QDate(2020, 3, 1), QDate()}}, {{"4102", 0.105}, {"3601", 9.999}});
    }
    const ReconciliationResult result = writeReconciliationFile(request());
    EXPECT_TRUE(result.lines.value(1).contains(QStringLiteral(",4102,0.11,3601,10,"))) << result.lines.value(1).toStdString();
    EXPECT_TRUE(result.lines.value(4).endsWith(QStringLiteral(",6030,30.33,9999"))) << result.lines.value(4).toStdString();
}

}  // namespace kv::returns::test
