#include "employees/EmployeePaySheet.h"

#include "EmployeePaySheetTest.h"

namespace kv::employees {
namespace {

using toolstest::EmployeeTablesTest;

struct NameCase {
    QString name;
    QString expected;
};

TEST(PaySheetName, KeepsThirtyCharacters)
{
    const QString thirty = QStringLiteral("Abrahamse-van der Westhuizen J");
    ASSERT_EQ(thirty.size(), 30);
    const NameCase cases[] = {
        {QString(), QString()},
        {QStringLiteral("Dlamini T"), QStringLiteral("Dlamini T")},
        {thirty.left(29), thirty.left(29)},
        {thirty, thirty},
        {thirty + QStringLiteral("K"), thirty},
        {QString(120, QLatin1Char('x')), QString(30, QLatin1Char('x'))},
        // Letters beyond ASCII count as one character each.
        {QStringLiteral("Bézuidenhoût-Ëlstêr van Rênsbûrg"), QStringLiteral("Bézuidenhoût-Ëlstêr van Rênsbû")},
        {QStringLiteral(" Leading blank kept and cut at thirty"), QStringLiteral(" Leading blank kept and cut at")},
    };
    for (const NameCase &c : cases)
        EXPECT_EQ(paySheetName(c.name), c.expected) << c.name.toStdString();
}

class PaySheetCreation : public EmployeeTablesTest {
protected:
    PaySheetCreation()
    {
        setAccount(1, {{"Beskrywing", "Basies"}, {"Vaste", 6}, {"Kode", "3601"}, {"Indikator", "A"}});
        setAccount(11, {{"Klaringno", "K11"}});
        setAccount(20, {{"Beskrywing", "Afronding"}, {"Vaste", 5}, {"Kode", "4497"}, {"Klaringno", "K20"}});
        // A gap below 21 and an account beyond the twenty slots.
        EXPECT_TRUE(fd().Table1->FindKey({7}));
        fd().Table1->Delete();
        addRow(*fd().Table1, {{"No", 21}, {"Beskrywing", "Ekstra"}, {"Indikator", "Z"}, {"Klaringno", "K21"}});
        setAccount(8, {{"Beskrywing", "Agt"}, {"Vaste", 4}, {"Kode", "3605"}, {"Indikator", "H"}});
        data::fillPaySheetColumns(*fd().Table1);
        addEmployee(5, QStringLiteral("Mokoena-Abrahamse van Niekerk TJ"),
                    {{"Werkspan", "Fabriek"}, {"Taalvoorkeur", "Engels"}, {"Werksure", 195.0}, {"Uurtarief", 42.5},
                     {"Verlofinkrement", 1.25}, {"LBS", "Geregistreer"}, {"WVF", "Ongeregistreer"},
                     {"Vakbond", "Geregistreer"}, {"Magneetnr", "M77"}, {"Posbenaming", "Operateur"},
                     {"Geslag", "Vroulik"}, {"Betaalmetode", "Bankoorplasing"}});
        goToEmployee(5);
    }

    void setAccount(int account, const QVariantMap &values)
    {
        store::Table &accounts = *fd().Table1;
        ASSERT_TRUE(accounts.FindKey({account}));
        accounts.Edit();
        for (auto it = values.begin(); it != values.end(); ++it)
            accounts.FieldByName(it.key()).SetValue(it.value());
        accounts.Post();
    }
};

TEST_F(PaySheetCreation, NewPaySheetTakesTheEmployeeAndTheChart)
{
    EXPECT_EQ(ensurePaySheet(fd(), false), PaySheetOutcome::Created);
    EXPECT_TRUE(dialogs().shown().empty());

    const QVariantMap sheet = paySheetOf(5);
    EXPECT_EQ(sheet.value("Naam").toString(), QStringLiteral("Mokoena-Abrahamse van Niekerk "));
    const std::pair<const char *, QVariant> copied[] = {
        {"Werkspan", "Fabriek"},       {"Betaal", "Betaal"},      {"Taal", "Engels"},
        {"Hoev1", 195.0},              {"Tarief1", 42.5},         {"Verlofink", 1.25},
        {"LBS", "Geregistreer"},       {"WVF", "Ongeregistreer"}, {"Vakbond", "Geregistreer"},
        {"Magneetnr", "M77"},          {"Posnaam", "Operateur"},  {"Geslag", "Vroulik"},
        {"Betaalmetode", "Bankoorplasing"}, {"Opstelling", false}};
    for (const auto &[field, value] : copied)
        EXPECT_EQ(sheet.value(field), value) << field;
    for (int n = 2; n <= 10; ++n) {
        for (const char *prefix : {"Hoev", "Tarief", "Bedrag"})
            EXPECT_EQ(sheet.value(prefix + QString::number(n)).toDouble(), 0.0) << prefix << n;
    }
    for (int n = 1; n <= 10; ++n)
        EXPECT_EQ(sheet.value("Bal" + QString::number(n)).toDouble(), 0.0) << n;

    // Slot 7 follows the seventh account in number order (8); its indicator
    // is looked up by number and stays empty, as account 7 is gone.
    EXPECT_EQ(sheet.value("Vas1").toInt(), 6);
    EXPECT_EQ(sheet.value("Beskr1").toString(), QStringLiteral("Basies"));
    EXPECT_EQ(sheet.value("Kode01").toString(), QStringLiteral("3601"));
    EXPECT_EQ(sheet.value("Ind1").toString(), QStringLiteral("A"));
    EXPECT_EQ(sheet.value("Vas7").toInt(), 4);
    EXPECT_EQ(sheet.value("Beskr7").toString(), QStringLiteral("Agt"));
    EXPECT_EQ(sheet.value("Kode07").toString(), QStringLiteral("3605"));
    EXPECT_TRUE(sheet.value("Ind7").isNull());
    EXPECT_EQ(sheet.value("Ind8").toString(), QStringLiteral("H"));
    // Slot 20 is the twentieth account in order (21); the clearing numbers by number.
    EXPECT_EQ(sheet.value("ABeskr10").toString(), QStringLiteral("Ekstra"));
    EXPECT_EQ(sheet.value("Klaring1").toString(), QStringLiteral("K11"));
    EXPECT_EQ(sheet.value("Klaring10").toString(), QStringLiteral("K20"));
    EXPECT_EQ(sheet.value("A_Vas1").toInt(), 2);  // the template's PAYE account

    // A debt-ledger row on every account, account 21 included.
    std::vector<int> expected = accountsOneTo(21);
    expected.erase(expected.begin() + 6);
    EXPECT_EQ(ledgerAccountsOf(5), expected);
}

TEST_F(PaySheetCreation, ExistingPaySheetIsKeptAndTheLedgerCompleted)
{
    addPaySheet(5, {{"Naam", "Ou naam"}, {"Tarief1", 30.0}});
    addRow(*fd().Table18, {{"Klok", 5}, {"Rekening", 3}, {"Balans", 120.0}});
    goToEmployee(5);

    EXPECT_EQ(ensurePaySheet(fd(), true), PaySheetOutcome::AlreadyThere);

    ASSERT_EQ(dialogs().shown().size(), 1u);
    EXPECT_EQ(dialogs().last().text, QStringLiteral("Daar bestaan reeds 'n betaallêer"));
    EXPECT_EQ(dialogs().last().type, ui::mtError);
    EXPECT_EQ(paySheetOf(5).value("Naam").toString(), QStringLiteral("Ou naam"));
    EXPECT_EQ(paySheetOf(5).value("Tarief1").toDouble(), 30.0);
    const auto ledger = rowsOf(QStringLiteral("SKULD1"), QStringLiteral("Klok"), 5);
    EXPECT_EQ(ledger.size(), 20u);
    int balancesKept = 0;
    for (const QVariantMap &row : ledger)
        balancesKept += row.value("Rekening").toInt() == 3 && row.value("Balans").toDouble() == 120.0;
    EXPECT_EQ(balancesKept, 1);
}

TEST_F(PaySheetCreation, MessagesFollowTheLanguage)
{
    {
        toolstest::EnglishWindow english;
        ensurePaySheet(fd(), true);
        ensurePaySheet(fd(), true);
    }
    ensurePaySheet(fd(), true);
    EXPECT_EQ(dialogs().texts(), QStringList({QStringLiteral("A new pay sheet has been created for this person"),
                                              QStringLiteral("A pay sheet already exists for this employee"),
                                              QStringLiteral("Daar bestaan reeds 'n betaallêer")}));
    EXPECT_EQ(dialogs().shown().front().type, ui::mtInformation);
}

TEST_F(PaySheetCreation, DirectCommandNeverMakesASecondPaySheet)
{
    EXPECT_TRUE(createPayFileCommand(fd()));
    EXPECT_TRUE(dialogs().shown().empty());
    EXPECT_TRUE(ledgerAccountsOf(5).empty());  // the direct command makes the pay sheet only

    goToEmployee(5);
    EXPECT_FALSE(createPayFileCommand(fd()));
    EXPECT_EQ(dialogs().texts(), QStringList{QStringLiteral("Daar bestaan reeds 'n betaallêer")});
    EXPECT_EQ(rowsOf(QStringLiteral("BSTAAT"), QStringLiteral("Nommer"), 5).size(), 1u);
    EXPECT_EQ(sheets().State(), store::DataSetState::Browse);
}

// ---- re-employment ------------------------------------------------------------

class Reappointment : public EmployeeTablesTest {
protected:
    Reappointment()
    {
        addEmployee(3, QStringLiteral("Nkosi B"),
                    {{"Aktief", "Onaktief"}, {"Diensstatus", "06 = Resigned"}, {"UIFRedekode", "03 = Bedank"},
                     {"Datum indiens", QDate(2019, 1, 7)}, {"Werksure", 160.0}, {"Uurtarief", 31.0}});
        addPeriod(3, QDate(2019, 1, 7), QDate(2023, 6, 30));
        goToEmployee(3);
    }
    const QString question = QStringLiteral(
        "Nkosi B word heraangestel - is u seker? . Die persoon se betaallêer word geskep en op aktief gestel. "
        "Die indiensdatum sal geag word as vandag se datum maar kan geredigeer word.");
};

TEST_F(Reappointment, InactiveEmployeeGetsAPeriodStatusAndPaySheet)
{
    dialogs().answer(ui::mrYes, question);
    EXPECT_TRUE(reappointEmployee(fd(), true));

    const auto history = rowsOf(QStringLiteral("Ontslag"), QStringLiteral("Nommer"), 3);
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history[0].value("Ontslagdatum").toDate(), QDate(2023, 6, 30));
    EXPECT_EQ(history[1].value("Indiensdatum").toDate(), QDate::currentDate());
    EXPECT_TRUE(history[1].value("Ontslagdatum").isNull());
    goToEmployee(3);
    EXPECT_EQ(employees().FieldByName("Aktief").AsString(), QStringLiteral("Aktief"));
    EXPECT_EQ(employees().FieldByName("Datum indiens").AsDate(), QDate::currentDate());
    EXPECT_EQ(employees().FieldByName("Diensstatus").AsString(), QStringLiteral("01 = Aktief"));
    EXPECT_EQ(employees().FieldByName("UIFRedekode").AsString(), QStringLiteral("00 = Bydraer"));
    EXPECT_EQ(paySheetOf(3).value("Hoev1").toDouble(), 160.0);
    EXPECT_EQ(ledgerAccountsOf(3), accountsOneTo(20));
    EXPECT_EQ(dialogs().last().text, QStringLiteral("'n Nuwe betaallêer is geskep."));
    EXPECT_EQ(dialogs().last().type, ui::mtInformation);
    EXPECT_EQ(dialogs().shown().front().type, ui::mtWarning);
}

TEST_F(Reappointment, DismissedEmployeeWithAPaySheetIsToldItExists)
{
    addPaySheet(3, {{"Tarief1", 99.0}});
    goToEmployee(3);
    dialogs().answer(ui::mrYes);
    reappointEmployee(fd(), true);

    EXPECT_EQ(rowsOf(QStringLiteral("Ontslag"), QStringLiteral("Nommer"), 3).size(), 2u);
    EXPECT_EQ(dialogs().last().text, QStringLiteral("Daar bestaan reeds 'n betaallêer"));
    EXPECT_EQ(paySheetOf(3).value("Tarief1").toDouble(), 99.0);
}

TEST_F(Reappointment, ActiveEmployeeOnlyGetsWhatIsMissing)
{
    addEmployee(4, QStringLiteral("Botha C"), {{"Aktief", "Aktief"}, {"Diensstatus", "01 = Aktief"},
                                              {"Datum indiens", QDate(2020, 2, 3)}});
    goToEmployee(4);
    dialogs().answer(ui::mrYes);
    reappointEmployee(fd(), false);

    EXPECT_TRUE(rowsOf(QStringLiteral("Ontslag"), QStringLiteral("Nommer"), 4).empty());
    goToEmployee(4);
    EXPECT_EQ(employees().FieldByName("Datum indiens").AsDate(), QDate(2020, 2, 3));
    paySheetOf(4);
    EXPECT_EQ(ledgerAccountsOf(4), accountsOneTo(20));
    EXPECT_EQ(dialogs().shown().size(), 1u);  // the question only
}

TEST_F(Reappointment, NoChangesNothing)
{
    dialogs().answer(ui::mrNo);
    EXPECT_FALSE(reappointEmployee(fd(), true));
    EXPECT_EQ(rowsOf(QStringLiteral("Ontslag"), QStringLiteral("Nommer"), 3).size(), 1u);
    EXPECT_TRUE(rowsOf(QStringLiteral("BSTAAT"), QStringLiteral("Nommer"), 3).empty());
    goToEmployee(3);
    EXPECT_EQ(employees().FieldByName("Aktief").AsString(), QStringLiteral("Onaktief"));
}

}  // namespace
}  // namespace kv::employees
