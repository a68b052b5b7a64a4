// The "Grou&p" menu's bulk corrections on a small file: each command with
// the active-only filter off (every employee changes) and on (the inactive
// one keeps its values); dates of birth from ID numbers and their century;
// a failure that names the employee and changes nobody; the consolidation
// of employees entered twice under one ID number; the form's scale.

#include "employees/IndiensTest.h"

#include "data/EmployeeRows.h"
#include "employees/EmployeeCorrections.h"
#include "platform/rtl/Errors.h"
#include "platform/store/Database.h"

#include <QCheckBox>

namespace kv::employees::test {
namespace {

using Values = QList<QPair<QString, QVariant>>;

class GroupCommands : public EmployeeFormTest {
protected:
    GroupCommands()
    {
        // 1 is the current employee; 2 is active, 3 inactive.
        addEmployees({{1, "Botha A"}, {2, "Cele B"}, {3, "Dube C", "Onaktief"}});
        form();
    }

    void set(int no, const Values &values)
    {
        goTo(no);
        staff().Edit();
        for (const auto &[field, value] : values)
            staff().FieldByName(field).SetValue(value);
        staff().Post();
    }
    QVariant get(int no, const QString &field) { return kv::test::storedValue(staff().DatabaseName(), "AANSTEL", "Nommer", no, field); }

    void activeOnly(bool on)
    {
        form().CheckBox1->setChecked(on);
        form().CheckBox1Click();
    }
    void run(const QString &menu, int yes = 1)
    {
        for (int i = 0; i < yes; ++i)
            dialogs().answer(ui::mrYes);
        form().menuAction(menu)->trigger();
    }
};

// A copy command's fields get "C" (or 3) on the current employee and "O"
// (or 1) on the others.
struct CopyCase {
    const char *menu;
    QStringList fields;
};

const CopyCase kCopies[] = {
    {"Work Address", {"BusUnitnr", "BusComplex", "BusStreetnr", "BusStreet", "BusSuburb", "BusPostal", "BusCity", "CountryCode"}},
    {"Box or Bag Postal Address", {"BoxOrBag", "PostalisBag", "Postal3251", "Postal3280", "POBranch", "Poskode", "PostalBoxNo", "CCodePostal"}},
    {"Residential Address", {"ResUnitnr", "ResComplex", "ResStreetnr", "ResStreet", "ResSuburb", "ResPostal", "ResCity", "CCodeRes"}},
    {"WorkTelephone and Fax", {"Werktel", "Fax"}},
    {"Postal Unstructured", {"Posadreslyn1", "Posadreslyn2", "Posadreslyn3", "Posadreslyn4", "Poskode", "CCodePostal"}},
    {"Postal Physical", {"Posadreslyn1", "Posadreslyn4", "PoskodeRes", "CCodePostal", "PostalUnitNo", "PostalComplex", "CCodeStreet"}},
    {"Postal Indicator", {"Postal3218"}},
    {"Postal Care of indicator", {"PostalisCO", "CareOfPerson"}},
    {"Copy Bank Account Type", {"AccountType"}},
    {"Copy Account Holder Relationship", {"HolderRelation"}},
    {"Copy All Banking Details", {"HolderRelation", "AccountType", "AccountHolder", "Branchname", "Bankrekeningnr", "Taknommer", "Bank"}},
    {"Copy SIC7 code", {"SIC"}},
};

bool numberField(const QString &field)
{
    return field == QLatin1String("AccountType") || field == QLatin1String("HolderRelation");
}

TEST_F(GroupCommands, CopiesGiveEveryEmployeeShownTheCurrentEmployeesValues)
{
    for (bool filtered : {false, true}) {
        for (const CopyCase &c : kCopies) {
            SCOPED_TRACE(std::string(c.menu) + (filtered ? ", active only" : ", all"));
            Values mine, others;
            for (const QString &f : c.fields) {
                mine.append({f, numberField(f) ? QVariant(3) : QVariant("C")});
                others.append({f, numberField(f) ? QVariant(1) : QVariant("O")});
            }
            activeOnly(false);
            set(2, others);
            set(3, others);
            set(1, mine);
            activeOnly(filtered);
            goTo(1);
            dialogs().clear();
            run(QString::fromUtf8(c.menu));
            EXPECT_EQ(dialogs().problems(), "");
            EXPECT_EQ(dialogs().last().type, ui::mtInformation);
            for (int i = 0; i < mine.size(); ++i) {
                const auto &[field, value] = mine[i];
                EXPECT_EQ(get(1, field), value) << field.toStdString();
                EXPECT_EQ(get(2, field), value) << field.toStdString();
                EXPECT_EQ(get(3, field), filtered ? others[i].second : value) << field.toStdString();
            }
        }
    }
}

// `before` holds every field that `after` names: what the employee keeps
// when the command does not reach it.
struct FieldCase {
    const char *menu;
    Values before;
    Values after;
    int questions = 1;
};

const FieldCase kFieldCases[] = {
    {"Remove spaces in ID numbers", {{"ID nommer", "800101 5009 087"}}, {{"ID nommer", "8001015009087"}}},
    {"Remove spaces and fullstops in Initials", {{"Voorletters", "J. P."}}, {{"Voorletters", "JP"}}},
    {"Set OVER DEDUCTION  and FIXED RATE", {{"Ooraftrekking", "Ja"}, {"Vastekoers", "Ja"}},
     {{"Ooraftrekking", "Nee"}, {"Vastekoers", "Nee"}}},
    {"Reset Reason code", {{"RedeKode", "05"}}, {{"RedeKode", "00 - Not applicable"}}},
    {"Reset Certificate to ITReg", {{"Certificate", "IRP5"}}, {{"Certificate", "ITREG"}}},
    {"Reset Account type to \"0\" for all", {{"AccountType", 2}}, {{"AccountType", 0}}},
    {"Account Holder", {{"Voorletters", "AB"}, {"Handelsnaam", "Botha"}, {"AccountHolder", "x"}},
     {{"AccountHolder", "AB Botha"}}},
    {"Set Nature of Person according to IDnrs and Passpnrs completed",
     {{"ID nommer", ""}, {"Paspoortno", ""}, {"AardPersoon", "x"}},
     {{"AardPersoon", "B = Individual without an identity or passport number"}}},
    {"Set Nature of Person according to IDnrs and Passpnrs completed",
     {{"ID nommer", ""}, {"Paspoortno", "P123"}, {"AardPersoon", "x"}},
     {{"AardPersoon", "A = Individual with an identity or passport number"}}},
    {"Enter DOB from IDno", {{"ID nommer", "8001015009087"}, {"Geboortedatum", QDate(1970, 5, 5)}},
     {{"Geboortedatum", QDate(1980, 1, 1)}}},
    {"Enter DOB from IDno", {{"ID nommer", "800101500908"}, {"Geboortedatum", QDate(1970, 5, 5)}},
     {{"Geboortedatum", QDate(1970, 5, 5)}}},
    {"Remove DOB - RSA ID not available", {{"ID nommer", ""}, {"Geboortedatum", QDate(1970, 5, 5)}},
     {{"Geboortedatum", QVariant()}}},
    {"Remove DOB - RSA ID not available", {{"ID nommer", "8001015009087"}, {"Geboortedatum", QDate(1970, 5, 5)}},
     {{"Geboortedatum", QDate(1970, 5, 5)}}},
    {"Clear ID Numbers", {{"ID nommer", "8001015009087"}}, {{"ID nommer", QVariant()}}, 2},
    {"Clear ID Number if Passport Number is filled", {{"ID nommer", "8001015009087"}, {"Paspoortno", "P1"}},
     {{"ID nommer", QVariant()}}},
    {"Clear ID Number if Passport Number is filled", {{"ID nommer", "8001015009087"}, {"Paspoortno", ""}},
     {{"ID nommer", "8001015009087"}}},
};

// A value as the table gives it back: empty text is kept as no value.
QVariant kept(const Values &before, const QString &field)
{
    for (const auto &[f, v] : before)
        if (f == field)
            return v.userType() == QMetaType::QString && v.toString().isEmpty() ? QVariant() : v;
    return QVariant();
}

TEST_F(GroupCommands, EachCorrectionChangesTheEmployeesShownWhereItsConditionHolds)
{
    for (bool filtered : {false, true}) {
        for (const FieldCase &c : kFieldCases) {
            SCOPED_TRACE(std::string(c.menu) + (filtered ? ", active only" : ", all"));
            activeOnly(false);
            set(2, c.before);
            set(3, c.before);
            activeOnly(filtered);
            dialogs().clear();
            run(QString::fromUtf8(c.menu), c.questions);
            EXPECT_EQ(dialogs().problems(), "");
            for (const auto &[field, value] : c.after) {
                EXPECT_EQ(get(2, field), value) << field.toStdString();
                EXPECT_EQ(get(3, field), filtered ? kept(c.before, field) : value) << field.toStdString();
            }
        }
    }
}

TEST_F(GroupCommands, CountryCodesGoToPassportHoldersAndACancelledPromptChangesNothing)
{
    set(1, {{"Paspoortno", ""}, {"PasspCountry", "ZAF"}});
    set(2, {{"Paspoortno", "P1"}, {"PasspCountry", "ZAF"}});
    dialogs().answer(ui::mrYes, "Fill Country Codes in for wokers with a Passport Number").cancelInput("Country Code");
    form().menuAction("Fill Country Codes for Employees with Passport Numbers")->trigger();
    EXPECT_EQ(get(2, "PasspCountry"), "ZAF");
    dialogs().answer(ui::mrYes).input("ZWE", "Country Code");
    form().menuAction("Fill Country Codes for Employees with Passport Numbers")->trigger();
    EXPECT_EQ(dialogs().problems(), "");
    EXPECT_EQ(get(1, "PasspCountry"), "ZAF");
    EXPECT_EQ(get(2, "PasspCountry"), "ZWE");
    EXPECT_EQ(current(), 1);  // the table returns to its first employee
}

TEST_F(GroupCommands, ANoChangesNothing)
{
    set(2, {{"ID nommer", "8001 01"}});
    dialogs().answer(ui::mrNo, "Remove spaces in IDnr?");
    form().menuAction("Remove spaces in ID numbers")->trigger();
    dialogs().answer(ui::mrYes, "Clear ID Numbers?").answer(ui::mrNo, "Are you sure?");
    form().menuAction("Clear ID Numbers")->trigger();
    EXPECT_EQ(dialogs().problems(), "");
    EXPECT_EQ(get(2, "ID nommer"), "8001 01");
}

TEST_F(GroupCommands, AnImpossibleIdDateNamesTheEmployeeAndChangesNobody)
{
    set(1, {{"ID nommer", "8001015009087"}, {"Geboortedatum", QDate(1970, 5, 5)}});
    set(2, {{"ID nommer", "8013015009087"}, {"Geboortedatum", QDate(1971, 5, 5)}});
    run("Enter DOB from IDno");
    EXPECT_TRUE(dialogs().last().text.contains("Employee 2 Cele B")) << dialogs().last().text.toStdString();
    EXPECT_TRUE(dialogs().last().text.contains("Nothing has been changed"));
    EXPECT_EQ(get(1, "Geboortedatum"), QDate(1970, 5, 5));
    EXPECT_EQ(get(2, "Geboortedatum"), QDate(1971, 5, 5));
}

TEST(BirthDateFromId, TheCenturyComesFromTodayAndOnlyThirteenCharactersCount)
{
    const struct {
        const char *id;
        QDate today;
        std::optional<QDate> born;
    } cases[] = {
        {"2501015009087", QDate(2025, 6, 1), QDate(2025, 1, 1)},
        {"2601015009087", QDate(2025, 6, 1), QDate(1926, 1, 1)},
        {"3001315009087", QDate(2030, 1, 1), QDate(2030, 1, 31)},
        {"3101315009087", QDate(2030, 1, 1), QDate(1931, 1, 31)},
        {"0002295009087", QDate(2025, 1, 1), QDate(2000, 2, 29)},
        {"000229500908", QDate(2025, 1, 1), std::nullopt},
        {"00022950090871", QDate(2025, 1, 1), std::nullopt},
        {"", QDate(2025, 1, 1), std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(birthDateFromId(QString::fromLatin1(c.id), c.today), c.born) << c.id;
    const struct {
        const char *id;
        QDate today;
    } impossible[] = {
        {"8013015009087", QDate(2025, 1, 1)}, {"8001005009087", QDate(2025, 1, 1)},
        {"80AB015009087", QDate(2025, 1, 1)}, {"8002305009087", QDate(2025, 1, 1)},
        {"3002295009087", QDate(2030, 1, 1)},  // no 29 February in 2030
    };
    for (const auto &c : impossible)
        EXPECT_THROW(birthDateFromId(QString::fromLatin1(c.id), c.today), KovaldiError) << c.id;
}

TEST(Corrections, InitialsAndNatureOfPerson)
{
    EXPECT_EQ(cleanedInitials("J. P. ."), "JP");
    EXPECT_EQ(cleanedInitials("ABC"), "ABC");
    EXPECT_EQ(withoutSpaces(" 80 01 "), "8001");
    EXPECT_TRUE(natureOfPerson("", "").startsWith("B ="));
    EXPECT_TRUE(natureOfPerson("x", "").startsWith("A ="));
    EXPECT_TRUE(natureOfPerson("", "x").startsWith("A ="));
}

// ---------------------------------------------------------------- consolidation

class Consolidation : public EmployeeFormTest {
protected:
    store::Database &db() { return staff().database(); }
    void addRows(int no)
    {
        store::Transaction transaction(db());
        for (const char *sql : {"INSERT INTO main.LEAVE (KlokNr) VALUES (?)", "INSERT INTO main.PligVer (No) VALUES (?)",
                                "INSERT INTO main.Trsaksie (Klok, Periode) VALUES (?, 1)",
                                "INSERT INTO main.Bstaat1 (Nommer, Periode) VALUES (?, ?)"})
            db().exec(QString::fromLatin1(sql), QString::fromLatin1(sql).contains("Bstaat1") ? QVariantList{no, no}
                                                                                               : QVariantList{no});
        transaction.commit();
        data::Formdata->refreshOpenTables();
    }
    int rows(int no)
    {
        int n = 0;
        for (const auto &[table, count] : data::rowsOfEmployee(db(), no))
            n += table == QLatin1String("AANSTEL") ? 0 : count;
        return n;
    }
    QVariant get(int no, const QString &field) { return kv::test::storedValue(staff().DatabaseName(), "AANSTEL", "Nommer", no, field); }
    void consolidate()
    {
        dialogs().answer(ui::mrYes, "The maximum employee number must not exceed 9999").answer(ui::mrYes, "made a backup?");
        form().menuAction("Consolidate workers with same ID")->trigger();
    }
};

TEST_F(Consolidation, LaterRecordsOfAnIdGoIntoTheFirstAndMoveAsideFrom10000)
{
    const QString id = "8001015009087";
    addEmployees({{4, "Botha A", "Onaktief", id}, {5, "Leeg B", "Aktief", ""}, {6, "Leeg C", "Aktief", ""},
                  {9, "Botha A", "Onaktief", id}, {10000, "Ou skuif", "Onaktief", "1"}, {12, "Botha A", "Onaktief", id}});
    for (int no : {4, 9, 12})
        addRows(no);
    consolidate();
    EXPECT_EQ(dialogs().problems(), "");
    EXPECT_TRUE(dialogs().last().text.startsWith("Afgehandel. Verwyder asb alle personeelleggers"));
    EXPECT_EQ(rows(4), 12);
    for (int no : {9, 12, 10001, 10002})
        EXPECT_EQ(rows(no), 0) << no;
    for (int no : {10001, 10002}) {
        EXPECT_EQ(get(no, "Krimrekord"), "Verskuif na 4") << no;
        EXPECT_EQ(get(no, "Aktief"), "Aktief") << no;
        EXPECT_EQ(get(no, "ID nommer"), id) << no;
    }
    EXPECT_EQ(get(10000, "Van & voorletters"), "Ou skuif");
    EXPECT_EQ(get(5, "Nommer"), 5);  // empty ID numbers are never merged
    EXPECT_EQ(get(6, "Nommer"), 6);
    EXPECT_TRUE(data::rowsWithoutEmployee(db()).isEmpty());
    EXPECT_EQ(staff().IndexFieldNames(), employeeOrderFields(EmployeeOrder::Numeries));
}

TEST_F(Consolidation, FourNineAndTwelveBecomeFourTenThousandAndTenThousandAndOne)
{
    const QString id = "6001015009080";
    addEmployees({{4, "Botha A", "Aktief", id}, {9, "Botha A", "Onaktief", id}, {12, "Botha A", "Onaktief", id}});
    consolidate();
    EXPECT_EQ(numbersInOrder(), (QList<int>{4, 10000, 10001}));
    for (int no : {10000, 10001})
        EXPECT_EQ(get(no, "Krimrekord"), "Verskuif na 4") << no;
    EXPECT_FALSE(dialogs().last().text.contains("Nie saamgevoeg nie"));
}

TEST_F(Consolidation, APairWithTwoPaySheetsStaysApartAndIsListed)
{
    const QString id = "7001015009087";
    addEmployees({{4, "Botha A", "Aktief", id}, {9, "Botha A", "Aktief", id}, {12, "Botha A", "Onaktief", id}});
    addPaySheet(4);
    addPaySheet(9);
    for (int no : {4, 9, 12})
        addRows(no);
    consolidate();
    EXPECT_TRUE(dialogs().last().text.contains("9 en 4: BSTAAT")) << dialogs().last().text.toStdString();
    EXPECT_EQ(get(9, "Nommer"), 9);
    EXPECT_EQ(rows(9), 5);  // its own rows and the pay sheet
    EXPECT_EQ(rows(4), 9);  // its own, its pay sheet and 12's
    EXPECT_EQ(get(10000, "Krimrekord"), "Verskuif na 4");
    EXPECT_TRUE(data::rowsWithoutEmployee(db()).isEmpty());
}

// The fonts follow the factors exactly; the window as far as its layout lets it.
TEST_F(GroupCommands, TheScaleGrowsAndShrinksTheFormAndCompounds)
{
    const QSize start = form().size();
    const qreal points = form().font().pointSizeF();
    form().menuAction("Increase")->trigger();
    EXPECT_NEAR(form().font().pointSizeF(), points * 1.1, 0.01);
    EXPECT_EQ(form().size(), start * 110 / 100);
    form().menuAction("Increase")->trigger();
    const QSize grown = form().size();
    form().menuAction("Decrease")->trigger();
    EXPECT_NEAR(form().font().pointSizeF(), points * 1.1 * 1.1 * 0.9, 0.01);
    EXPECT_LT(form().width(), grown.width());
}

}  // namespace
}  // namespace kv::employees::test
