// The field writers and record builders of the UIF declaration file and the
// Namibian social-security file, on plain figures.

#include "returns/uif/UifDeclaration.h"
#include "returns/uif/UifFields.h"

#include <gtest/gtest.h>

namespace kv::returns::test {

namespace {

TEST(UifFields, DigitsOnlyKeepsDigitsCutsAndPads)
{
    struct Case {
        int count;
        const char *text;
        const char *expected;
    };
    const Case cases[] = {
        {8, "U1234-56/7", "01234567"},
        {9, "U1234-56/7", "001234567"},
        {3, "", "000"},
        {4, "123456", "1234"},
        {13, "80A01015009087", "8001015009087"},
        {5, "abc", "00000"},
        {16, "8001015009087", "0008001015009087"},
        {0, "123", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DigitsOnly(c.count, QString::fromLatin1(c.text)), QString::fromLatin1(c.expected))
            << c.count << " " << c.text;
}

TEST(UifFields, AccountTypeWindowsTakeTheLastMatch)
{
    struct Case {
        const char *type;
        const char *code;
    };
    const Case cases[] = {
        {"Current", "01"},
        {"Lopende", "01"},
        {"savings", "02"},
        {"Spaar", "02"},
        {"Transmission", "03"},
        {"Verband", "04"},
        {"Bond ", "04"},
        {"Bond", ""},
        {"Aandele", "06"},
        {"Share", "06"},
        {"", ""},
        // A cheque account is a current account: the employee form offers "Cheque".
        {"Cheque", "01"},
        {"Tjekrekening", "01"},
        // The windows start at positions 1 to 5 only.
        {"  Savings", "02"},
        {"     Savings", ""},
        // A later match replaces an earlier one.
        {"Transhare", "06"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(accountTypeCode(QString::fromLatin1(c.type)), QString::fromLatin1(c.code)) << c.type;
}

TEST(UifFields, DatesOnOrBeforeTheOldEmptyDateAreEmpty)
{
    EXPECT_EQ(declarationDate(QDate()), QString());
    EXPECT_EQ(declarationDate(QDate(1899, 12, 30)), QString());
    EXPECT_EQ(declarationDate(QDate(1900, 12, 14)), QString());
    EXPECT_EQ(declarationDate(QDate(1900, 12, 15)), QStringLiteral("19001215"));
    EXPECT_EQ(declarationDate(QDate(2025, 2, 3)), QStringLiteral("20250203"));
}

TEST(UifFields, AmountsHaveTwoDecimalsAndASign)
{
    EXPECT_EQ(declarationAmount(20000), QStringLiteral("20000.00"));
    EXPECT_EQ(declarationAmount(354.24), QStringLiteral("354.24"));
    EXPECT_EQ(declarationAmount(-12.345), QStringLiteral("-12.35"));
    EXPECT_EQ(declarationAmount(2.675), QStringLiteral("2.68"));
    EXPECT_EQ(declarationAmount(-0.004), QStringLiteral("0.00"));
    EXPECT_EQ(declarationAmount(1234567.5), QStringLiteral("1234567.50"));
}

TEST(UifFields, StoredCodesAreTheFirstTwoCharacters)
{
    EXPECT_EQ(storedCode(QStringLiteral("01 = Aktief")), QStringLiteral("01"));
    EXPECT_EQ(storedCode(QStringLiteral("16 = Voluntary severance packa")), QStringLiteral("16"));
    EXPECT_EQ(storedCode(QStringLiteral("00 = Bydraer")), QString());
    EXPECT_EQ(storedCode(QString()), QString());
}

// Each writer's result, fault line and verdict, in both languages.
TEST(UifFields, WritersReportAndRejectByTheirRule)
{
    struct Case {
        bool english;
        bool number;  // TEKSGETAL, else TEKSSTRING
        const char *caption;
        const char *value;
        bool mandatory;
        int maxLength;
        const char *result;
        const char *fault;  // "" for none
        bool rejected;
    };
    const Case cases[] = {
        {true, false, "Van", "Botha", true, 120, "\"Botha\"", "", false},
        {true, false, "Van", "  Botha ", true, 120, "\"Botha\"", "", false},
        {true, false, "Van", "  Botha ", false, 120, "\"  Botha \"", "", false},
        {true, false, "Epos adres", "abcdef", false, 4, "\"abcd\"", "", false},
        {true, false, "Kontakpersoon", " ", true, 30, "",
         "Kontakpersoon - Required field is empty or starts with a space/Botha J/12", false},
        {false, false, "Kontakpersoon", "", true, 30, "",
         "Kontakpersoon - Verpligte veld is leeg of begin met 'n spasie/Botha J/12", false},
        {true, false, "Verwerp agv Rekord tipe", "", true, 4, "",
         "Verwerp agv Rekord tipe - Required field is empty or starts with a space/Botha J/12", true},
        {false, false, "Verwerp agv Rekord tipe", "", true, 4, "",
         "Verwerp agv Rekord tipe - Verpligte veld is leeg of begin met 'n spasie/Botha J/12", true},
        {true, true, "Taknommer", "250655", false, 8, "250655", "", false},
        {true, true, "Taknommer", "250-655", false, 8, "", "Taknommer - Numeric field that has letters in it", false},
        {false, true, "Taknommer", "250-655", false, 8, "", "Taknommer - Numeriese veld maar bevat alfa karakters",
         false},
        {true, true, "Verwerp agv Betaalmaand", "20A502", true, 6, "",
         "Aborted - Verwerp agv Betaalmaand - Numeric field that has letters in it/Botha J", true},
        {false, true, "Diensstatus", "0x", true, 2, "",
         "Verwerp agv alfakarakters - Diensstatus - Numeriese veld maar bevat alfa karakters/Botha J", true},
        {true, true, "Abort code", "1a", false, 2, "", "Abort code - Numeric field that has letters in it", true},
        {true, true, "Diensstatus", "", true, 2, "",
         "Diensstatus - Required field is empty or starts with a space/Botha J/12", false},
        {true, true, "Taknommer", "123456789", false, 8, "12345678",
         "Taknommer - Value is too long.  Please correct/Botha J", false},
        {false, true, "Verwerp agv Ontslagdatum", "123456789", false, 8, "12345678",
         "Verwerp agv Ontslagdatum - Getal is te lank. Stel reg/Botha J", true},
        {true, true, "Verwerp agv Ontslagdatum", "", true, 8, "",
         "Verwerp agv Ontslagdatum - Required field is empty or starts with a space/Botha J/12", true},
    };
    for (const Case &c : cases) {
        DeclarationFields fields(c.english, QLatin1Char(','));
        fields.setRecord(QStringLiteral("Botha J"), 12);
        const QString caption = QString::fromLatin1(c.caption);
        const QString value = QString::fromLatin1(c.value);
        const QString result = c.number ? fields.TEKSGETAL(c.maxLength, caption, value, c.mandatory)
                                        : fields.TEKSSTRING(c.maxLength, 12, caption, value, c.mandatory);
        SCOPED_TRACE(std::string(c.caption) + " '" + c.value + "'");
        EXPECT_EQ(result, QString::fromLatin1(c.result));
        const QStringList expected = *c.fault ? QStringList{QString::fromLatin1(c.fault)} : QStringList{};
        EXPECT_EQ(fields.faults(), expected);
        EXPECT_EQ(fields.rejected(), c.rejected);
    }
}

TEST(UifFields, CharactersThatBreakTheRecordAreReportedAndRemoved)
{
    DeclarationFields uif(true, QLatin1Char(','));
    uif.setRecord(QStringLiteral("O\"Neil P"), 7);
    EXPECT_EQ(uif.TEKSSTRING(120, 7, QStringLiteral("Van"), QStringLiteral("O\"Neil, Jr"), true),
              QStringLiteral("\"ONeil, Jr\""));
    EXPECT_EQ(uif.faults(),
              QStringList{QStringLiteral("Van - Character that breaks the record removed: \"/O\"Neil P/7")});
    EXPECT_FALSE(uif.rejected());

    DeclarationFields namibian(false, QLatin1Char('|'));
    namibian.setRecord(QStringLiteral("Smit A"), 3);
    EXPECT_EQ(namibian.TEKSSTRING(30, 3, QStringLiteral("Van"), QStringLiteral("Smit|Jones"), true),
              QStringLiteral("\"SmitJones\""));
    EXPECT_EQ(namibian.faults(),
              QStringList{QStringLiteral("Van - Karakter wat die rekord breek verwyder: |/Smit A/3")});
    // A value that is nothing but such characters is then an empty mandatory field.
    DeclarationFields rejected(true, QLatin1Char(','));
    EXPECT_EQ(rejected.TEKSSTRING(4, 0, QStringLiteral("Verwerp agv Indikator"), QStringLiteral("\""), true),
              QString());
    EXPECT_EQ(rejected.faults().size(), 2);
    EXPECT_TRUE(rejected.rejected());
}

DeclarationCompany fixtureCompany()
{
    DeclarationCompany company;
    company.uifReference = QStringLiteral("U1234-56/7");
    company.indicator = QStringLiteral("LIVE");
    company.contact = QStringLiteral("J Smith");
    company.telephone = QStringLiteral("0211234567");
    company.totalGross = 20000;
    company.totalUif = 17712;
    company.totalContribution = 354.24;
    return company;
}

DeclarationEmployee fixtureEmployee()
{
    DeclarationEmployee e;
    e.number = 12;
    e.nameAndInitials = QStringLiteral("Botha JP");
    e.idNumber = QStringLiteral("8001015009087");
    e.socialSecurity = QStringLiteral("20142014");
    e.surname = QStringLiteral("Botha");
    e.firstNames = QStringLiteral("Jan Piet");
    e.born = QDate(1980, 1, 1);
    e.employed = QDate(2020, 3, 1);
    e.active = true;
    e.status = QStringLiteral("01 = Aktief");
    e.reason = QStringLiteral("00 = Bydraer");
    e.gross = 20000;
    e.uif = 17712;
    e.contribution = 354.24;
    e.branch = QStringLiteral("250655");
    e.account = QStringLiteral("62000000001");
    e.accountType = QStringLiteral("Current");
    e.registered = true;
    return e;
}

TEST(UifRecords, RecordsOfBothFiles)
{
    const DeclarationFile uif = buildDeclaration(DeclarationKind::Uif, fixtureCompany(), QStringLiteral("202502"),
                                                 {fixtureEmployee()}, true);
    EXPECT_EQ(
        uif.lines,
        (QStringList{QStringLiteral("\"UICR\",\"U2\",\"E03\",001234567,\"LIVE\",\"J Smith\",\"0211234567\",,202502"),
                     QStringLiteral("\"UIWK\",001234567,8001015009087,,\"12\",\"Botha\",\"Jan Piet\",19800101,"
                                    "20200301,,01,,20000.00,17712.00,354.24,250655,62000000001,01"),
                     QStringLiteral("\"UIEM\",001234567,,20000.00,17712.00,354.24,1,")}));
    EXPECT_EQ(uif.faults, QStringList());
    EXPECT_FALSE(uif.rejected);
    EXPECT_EQ(uif.employees, 1);

    const DeclarationFile namibian = buildDeclaration(DeclarationKind::Namibian, fixtureCompany(),
                                                      QStringLiteral("202502"), {fixtureEmployee()}, true);
    EXPECT_EQ(
        namibian.lines,
        (QStringList{QStringLiteral("\"SSCR\"|\"S1\"|\"V01\"|001234567|\"LIVE\"|\"J Smith\"|\"0211234567\"||202502"),
                     QStringLiteral("\"SSCC\"|\"U1234-56\"|\"20142014\"|0008001015009087||\"Botha\"|\"Jan Piet\"|"
                                    "19800101|20200301||01||20000.00|17712.00|354.24|250655|62000000001|01"),
                     QStringLiteral("\"SSCM\"|\"U1234-56\"||20000.00|17712.00|354.24|1|")}));
    EXPECT_EQ(namibian.faults, QStringList());
    EXPECT_FALSE(namibian.rejected);
}

// The office knows a contributor by the social-security number alone: one
// that is empty, holds anything but digits or is longer than its field
// rejects the file, naming the employee; blanks around it are no fault.
TEST(UifRecords, ASocialSecurityNumberOfOneToEightDigitsOrTheNamibianFileIsRejected)
{
    struct Case {
        const char *number;
        const char *field;  // field 3 of the employee record
        const char *fault;  // "" for none
    };
    const Case cases[] = {
        {"20142014", "\"20142014\"", ""},
        {"7", "\"7\"", ""},
        {" 1234567 ", "\"1234567\"", ""},
        {"", "", "Verwerp agv SS Nommer Employee - Required field is empty or starts with a space/Botha JP/12"},
        {"   ", "", "Verwerp agv SS Nommer Employee - Required field is empty or starts with a space/Botha JP/12"},
        {"123456789", "\"12345678\"",
         "Verwerp agv SS Nommer Employee - Not a number of 1 to 8 digits: 123456789/Botha JP/12"},
        {"2014-2014", "\"2014-201\"",
         "Verwerp agv SS Nommer Employee - Not a number of 1 to 8 digits: 2014-2014/Botha JP/12"},
        {"A1234567", "\"A1234567\"",
         "Verwerp agv SS Nommer Employee - Not a number of 1 to 8 digits: A1234567/Botha JP/12"},
        {"1234 567", "\"1234 567\"",
         "Verwerp agv SS Nommer Employee - Not a number of 1 to 8 digits: 1234 567/Botha JP/12"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string("'") + c.number + "'");
        DeclarationEmployee e = fixtureEmployee();
        e.socialSecurity = QString::fromLatin1(c.number);
        const DeclarationFile file = buildDeclaration(DeclarationKind::Namibian, fixtureCompany(),
                                                      QStringLiteral("202502"), {e}, true);
        EXPECT_EQ(file.lines[1].split(QLatin1Char('|')).value(2), QString::fromLatin1(c.field));
        const QStringList expected = *c.fault ? QStringList{QString::fromLatin1(c.fault)} : QStringList{};
        EXPECT_EQ(file.faults, expected);
        EXPECT_EQ(file.rejected, !expected.isEmpty());
    }
    DeclarationEmployee e = fixtureEmployee();
    e.socialSecurity = QStringLiteral("12AB");
    const DeclarationFile afrikaans = buildDeclaration(DeclarationKind::Namibian, fixtureCompany(),
                                                       QStringLiteral("202502"), {e}, false);
    EXPECT_EQ(afrikaans.faults, QStringList{QStringLiteral("Verwerp agv SS Nommer Employee - Nie 'n nommer van 1 "
                                                           "tot 8 syfers nie: 12AB/Botha JP/12")});
    EXPECT_TRUE(afrikaans.rejected);
}

TEST(UifRecords, AnInactiveEmployeeWithoutADismissalDateRejectsTheFile)
{
    DeclarationEmployee gone = fixtureEmployee();
    gone.active = false;
    gone.status = QStringLiteral("06 = Resigned");
    for (const QDate &empty : {QDate(), QDate(1899, 12, 30)}) {
        gone.dismissed = empty;
        const DeclarationFile file = buildDeclaration(DeclarationKind::Uif, fixtureCompany(), QStringLiteral("202502"),
                                                      {gone}, false);
        EXPECT_TRUE(file.lines[1].contains(QStringLiteral(",20200301,,06,,")));
        EXPECT_EQ(file.faults,
                  QStringList{QStringLiteral(
                      "Verwerp agv Ontslagdatum - Verpligte veld is leeg of begin met 'n spasie/Botha JP/12")});
        EXPECT_TRUE(file.rejected);
    }
    gone.dismissed = QDate(2025, 2, 14);
    const DeclarationFile file = buildDeclaration(DeclarationKind::Uif, fixtureCompany(), QStringLiteral("202502"),
                                                  {gone}, false);
    EXPECT_TRUE(file.lines[1].contains(QStringLiteral(",20200301,20250214,06,,")));
    EXPECT_FALSE(file.rejected);
}

TEST(UifRecords, SelectionAndBadReferences)
{
    DeclarationEmployee excluded = fixtureEmployee();
    excluded.excluded = true;
    DeclarationEmployee unpaid = fixtureEmployee();
    unpaid.number = 13;
    unpaid.gross = unpaid.uif = unpaid.contribution = 0;
    for (DeclarationKind kind : {DeclarationKind::Uif, DeclarationKind::Namibian}) {
        const DeclarationFile file = buildDeclaration(kind, fixtureCompany(), QStringLiteral("202502"),
                                                      {excluded, unpaid}, true);
        EXPECT_EQ(file.lines.size(), 2);
        EXPECT_EQ(file.employees, 0);
        EXPECT_TRUE(file.lines[1].contains(QStringLiteral("354.24") + file.lines[1].at(file.lines[1].size() - 1)))
            << "the totals stay those of processing";
    }
    // The Namibian file says why the excluded employee is missing.
    const DeclarationFile namibian = buildDeclaration(DeclarationKind::Namibian, fixtureCompany(),
                                                      QStringLiteral("202502"), {excluded}, true);
    EXPECT_EQ(namibian.faults,
              QStringList{QStringLiteral("Excluded from the declaration: left out of the file/Botha JP/12")});

    DeclarationCompany lettered = fixtureCompany();
    lettered.uifReference = QStringLiteral("U12A4-56/7");
    const DeclarationFile file = buildDeclaration(DeclarationKind::Uif, lettered, QStringLiteral("202502"),
                                                  {fixtureEmployee()}, true);
    EXPECT_TRUE(file.rejected);
    EXPECT_EQ(file.faults.value(0),
              QStringLiteral("Aborted - Verwerp agv WVF nommer - Numeric field that has letters in it/"));
}

// The office knows a worker by the identity number, or else by a passport
// or other number, and by the names: a record without them rejects the
// file, naming the employee, and a missing identity number is written
// empty, never as zeros.
TEST(UifRecords, AWorkerTheOfficeCannotKnowRejectsTheFile)
{
    const QString idFault = QStringLiteral("Verwerp agv ID nommer of Paspoortnr - Required field is empty or starts "
                                           "with a space/Botha JP/12");
    struct Case {
        const char *id, *passport, *surname, *firstNames;
        const char *written;  // fields 3 to 7 of the UIF record
        QStringList faults;
    };
    const Case cases[] = {
        {"8001015009087", "", "Botha", "Jan Piet", "8001015009087,,\"12\",\"Botha\",\"Jan Piet\"", {}},
        {"", "A1234567", "Botha", "Jan Piet", ",\"A1234567\",\"12\",\"Botha\",\"Jan Piet\"", {}},
        {"", "", "Botha", "Jan Piet", ",,\"12\",\"Botha\",\"Jan Piet\"", {idFault}},
        {"0000000000000", "  ", "Botha", "Jan Piet", ",\"  \",\"12\",\"Botha\",\"Jan Piet\"", {idFault}},
        {"n/a", "", "Botha", "Jan Piet", ",,\"12\",\"Botha\",\"Jan Piet\"", {idFault}},
        {"8001015009087",
         "",
         " ",
         "",
         "8001015009087,,\"12\",,",
         {QStringLiteral("Verwerp agv Van - Required field is empty or starts with a space/Botha JP/12"),
          QStringLiteral("Verwerp agv Eerste twee name - Required field is empty or starts with a space/Botha JP/12")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string("'") + c.id + "' '" + c.passport + "' '" + c.surname + "' '" + c.firstNames + "'");
        DeclarationEmployee e = fixtureEmployee();
        e.idNumber = QString::fromLatin1(c.id);
        e.passport = QString::fromLatin1(c.passport);
        e.surname = QString::fromLatin1(c.surname);
        e.firstNames = QString::fromLatin1(c.firstNames);
        const DeclarationFile file = buildDeclaration(DeclarationKind::Uif, fixtureCompany(), QStringLiteral("202502"),
                                                      {e}, true);
        EXPECT_TRUE(file.lines[1].startsWith(QStringLiteral("\"UIWK\",001234567,") + QString::fromLatin1(c.written)
                                             + QStringLiteral(",19800101,")))
            << file.lines[1].toStdString();
        EXPECT_EQ(file.faults, c.faults);
        EXPECT_EQ(file.rejected, !c.faults.isEmpty());
    }

    // The Namibian file knows the worker by the social-security number, and
    // by the names all the same.
    DeclarationEmployee unnamed = fixtureEmployee();
    unnamed.idNumber.clear();
    unnamed.surname.clear();
    const DeclarationFile namibian = buildDeclaration(DeclarationKind::Namibian, fixtureCompany(),
                                                      QStringLiteral("202502"), {unnamed}, false);
    EXPECT_EQ(namibian.faults, QStringList{QStringLiteral("Verwerp agv Van - Verpligte veld is leeg of begin met 'n "
                                                          "spasie/Botha JP/12")});
    EXPECT_TRUE(namibian.rejected);
}

// Every type the employee form offers has its code in both files; a type
// without one is written empty and named on the fault list, a warning.
TEST(UifRecords, EveryAccountTypeOfTheEmployeeFormHasItsCode)
{
    const std::pair<const char *, const char *> types[] = {
        {"Cheque", "01"}, {"Savings", "02"}, {"Transmission", "03"}, {"", ""}, {"Credit card", ""}};
    for (const auto &[type, code] : types) {
        SCOPED_TRACE(type);
        DeclarationEmployee e = fixtureEmployee();
        e.accountType = QString::fromLatin1(type);
        const DeclarationFile uif = buildDeclaration(DeclarationKind::Uif, fixtureCompany(), QStringLiteral("202502"),
                                                     {e}, true);
        const DeclarationFile namibian = buildDeclaration(DeclarationKind::Namibian, fixtureCompany(),
                                                          QStringLiteral("202502"), {e}, true);
        EXPECT_TRUE(uif.lines[1].endsWith(QStringLiteral(",62000000001,") + QString::fromLatin1(code)));
        EXPECT_TRUE(namibian.lines[1].endsWith(QStringLiteral("|62000000001|") + QString::fromLatin1(code)));
        const QStringList faults =
            QString::fromLatin1(type) == QLatin1String("Credit card")
                ? QStringList{QStringLiteral("Tipe rekening - Account type without a code, written empty: Credit "
                                             "card/Botha JP/12")}
                : QStringList{};
        EXPECT_EQ(uif.faults, faults);
        EXPECT_EQ(namibian.faults, faults);
        EXPECT_FALSE(uif.rejected);
    }
}

// The file declares by the month's figures, not by the registration for
// UIF the pay run charges by, and names on the fault list the employees it
// leaves out whom the clerk may look for.
TEST(UifRecords, TheFileDeclaresByTheFiguresAndNamesWhomItLeavesOut)
{
    auto employee = [](int number, const char *name, double gross, double contribution, const char *reason) {
        DeclarationEmployee e = fixtureEmployee();
        e.number = number;
        e.nameAndInitials = QString::fromLatin1(name);
        e.gross = e.uif = gross;
        e.contribution = contribution;
        e.reason = QString::fromLatin1(reason);
        return e;
    };
    DeclarationEmployee temporary = employee(14, "Temp T", 900, 0,
                                             "01 = Tydelike werknemer (minder as 24 uur per maand)");
    temporary.registered = false;
    DeclarationEmployee gone = employee(16, "Gone G", 0, 0, "00 = Bydraer");
    gone.active = false;
    DeclarationEmployee notRegistered = employee(17, "Never N", 0, 0, "");
    notRegistered.registered = false;
    DeclarationEmployee excluded = employee(18, "Out O", 5000, 100, "00 = Bydraer");
    excluded.excluded = true;
    const std::vector<DeclarationEmployee> employees{
        employee(12, "Botha JP", 20000, 354.24, "00 = Bydraer"),
        employee(13, "Smit A", 0.5, 0, "06 = Geen inkomste betaal vir die tydperk"),
        temporary,
        employee(15, "Stale S", 3000, 0, "00 = Bydraer"),
        gone,
        notRegistered,
        excluded,
        employee(19, "Jonk J", 0, 0, "00 = Bydraer"),
    };
    const DeclarationFile file = buildDeclaration(DeclarationKind::Uif, fixtureCompany(), QStringLiteral("202502"),
                                                  employees, true);
    QStringList numbers;
    for (const QString &line : file.lines.mid(1, file.lines.size() - 2))
        numbers << line.section(QLatin1Char(','), 4, 4);
    EXPECT_EQ(numbers, (QStringList{"\"12\"", "\"14\""}));
    EXPECT_EQ(file.employees, 2);
    EXPECT_EQ(file.faults,
              (QStringList{QStringLiteral("2 employees without remuneration this month are not declared: Smit A "
                                          "(13), Jonk J (19)"),
                           QStringLiteral("1 employee paid without a contribution is not declared, the reason code "
                                          "being \"00 = Bydraer\": Stale S (15). Give the reason for no contribution "
                                          "on the name list, or register for UIF on the employee form whoever "
                                          "contributes.")}));
    EXPECT_FALSE(file.rejected);

    const DeclarationFile afrikaans = buildDeclaration(DeclarationKind::Namibian, fixtureCompany(),
                                                       QStringLiteral("202502"), {employees[1]}, false);
    EXPECT_EQ(afrikaans.faults, QStringList{QStringLiteral("1 werknemer sonder besoldiging hierdie maand word nie "
                                                           "verklaar nie: Smit A (13)")});
}

TEST(UifRecords, FileNameFromTheReference)
{
    EXPECT_EQ(declarationFileName(QStringLiteral("U1234-56/7"), QStringLiteral("003")), QStringLiteral("01234567.003"));
    EXPECT_EQ(declarationFileName(QStringLiteral("1234567890"), QStringLiteral("001")), QStringLiteral("12345678.001"));
}

}  // namespace

}  // namespace kv::returns::test
