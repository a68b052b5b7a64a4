/*
 * Tests adding employees from the plain functions up to the whole wizard. A typed line is first
 * split into an optional number and a name, and a list of such entries is then planned against the
 * numbers already taken, giving either a complete plan or a refusal. The wizard tests fill its
 * pages in order, press Next or Finish, and read back the employee, pay sheet, ledger, service
 * period and duty rows. The fixture's employees 1, 2 and 4 and the leftover period under 5 decide
 * which numbers the tests expect, so a change there shifts results in many of them.
 */
#include "employees/ByvoegWizF.h"

#include "EmployeePaySheetTest.h"
#include "employees/EmployeePaySheet.h"

#include <QWidget>

namespace kv::employees {
namespace {

using toolstest::EmployeeTablesTest;

// ---- reading a typed line ----------------------------------------------------

TEST(NameEntryParsing, NumberBeforeTheFirstSpace)
{
    // The text is split at the first space if what stands before it reads as a whole number; if
    // not, all of it is the name, blanks included. $1F gives 1 * 16 + 15 = 31. The parser judges
    // neither the range nor an empty name, so "12 " comes through as number 12 with no name.
    const struct {
        QString typed;
        std::optional<int> number;
        QString name;
    } cases[] = {
        {"12 Ben", 12, "Ben"},
        {"12 Ben van Wyk", 12, "Ben van Wyk"},
        {"12  Ben", 12, " Ben"},  // the rest after the first space, as typed
        {"12a Ben", std::nullopt, "12a Ben"},
        {"Ben", std::nullopt, "Ben"},
        {"12", std::nullopt, "12"},  // no space: a name
        {" 12 Ben", std::nullopt, " 12 Ben"},
        {"Ben 12", std::nullopt, "Ben 12"},
        {"+12 Ben", 12, "Ben"},
        {"-3 Ben", -3, "Ben"},             // read here, refused as out of range
        {"40000 Ben", 40000, "Ben"},       // likewise
        {"$1F Ben", 31, "Ben"},            // the platform's whole numbers include hexadecimal
        {"99999999999 Ben", std::nullopt, "99999999999 Ben"},  // not a 32-bit number
        {"12 ", 12, ""},
    };
    for (const auto &c : cases) {
        const NameEntry entry = parseNameEntry(c.typed);
        EXPECT_EQ(entry.number, c.number) << c.typed.toStdString();
        EXPECT_EQ(entry.name, c.name) << c.typed.toStdString();
    }
}

// ---- numbers of a list ----------------------------------------------------------

QSet<int> oneTo(int last)
{
    // A set without gaps, so the smallest free number after it is last + 1.
    QSet<int> all;
    for (int n = 1; n <= last; ++n)
        all.insert(n);
    return all;
}

// Planning takes two passes over the list: entries with a number come first, in list order, then
// those without one, each with the smallest number still free. With 1, 2 and 4 taken and the list
// A, 3 B, C, B takes 3 first; A then finds 3 and 4 in use and gets 5, and C gets 6.
TEST(NumberPlanning, TypedNumbersFirstThenTheSmallestFree)
{
    // An empty pair of braces as the first argument means that no number was typed.
    const auto entry = [](std::optional<int> number, const char *name) { return NameEntry{number, name}; };
    const struct {
        const char *what;
        QSet<int> taken;
        std::vector<NameEntry> entries;
        std::vector<std::pair<int, QString>> planned;
    } cases[] = {
        {"beside 1, 2 and 4",
         {1, 2, 4},
         {entry({}, "A"), entry({}, "B"), entry({}, "C")},
         {{3, "A"}, {5, "B"}, {6, "C"}}},
        {"a typed number fills a gap before the free ones are taken",
         {1, 2, 4},
         {entry({}, "A"), entry(3, "B"), entry({}, "C")},
         {{3, "B"}, {5, "A"}, {6, "C"}}},
        {"typed rows keep their list order", {}, {entry(9, "A"), entry({}, "B"), entry(2, "C")},
         {{9, "A"}, {2, "C"}, {1, "B"}}},
        {"the last number", oneTo(32766), {entry(32767, "A")}, {{32767, "A"}}},
        {"an empty list", {1}, {}, {}},
    };
    for (const auto &c : cases) {
        const NumberPlan plan = planEmployeeNumbers(c.entries, c.taken);
        EXPECT_TRUE(plan.refusal.isEmpty()) << c.what;
        // Copied into pairs so that one comparison covers numbers, names and order.
        std::vector<std::pair<int, QString>> planned;
        for (const PlannedEmployee &e : plan.employees)
            planned.emplace_back(e.number, e.name);
        EXPECT_EQ(planned, c.planned) << c.what;
    }
}

// One bad entry refuses the whole list. A number repeated within the list and a number already on
// file have different messages. In the last case the typed 32767 uses up the range, so nothing is
// left for B.
TEST(NumberPlanning, RefusesAListThatCannotBeWritten)
{
    const struct {
        QSet<int> taken;
        std::vector<NameEntry> entries;
        QString refusal;
    } cases[] = {
        {{}, {{12, "A"}, {std::nullopt, "B"}, {12, "C"}}, "Number 12 is already in the list"},
        {{2}, {{std::nullopt, "A"}, {2, "B"}}, "Nommer 2 bestaan reeds"},
        {{}, {{0, "A"}}, "Number 0 is not between 1 and 32767"},
        {{}, {{-1, "A"}}, "Number -1 is not between 1 and 32767"},
        {{}, {{32768, "A"}}, "Number 32768 is not between 1 and 32767"},
        {oneTo(32766), {{32767, "A"}, {std::nullopt, "B"}}, "There is no free employee number left"},
    };
    for (const auto &c : cases) {
        const NumberPlan plan = planEmployeeNumbers(c.entries, c.taken);
        EXPECT_EQ(plan.refusal, c.refusal);
        // Even the good entries are dropped, such as A with number 12 in the first case, so a
        // caller cannot write half a list.
        EXPECT_TRUE(plan.employees.empty()) << c.refusal.toStdString();
    }
}

// With all of 1 to 32767 taken the function returns 32768, one past the range, so the caller must
// check the result before using it.
TEST(NumberPlanning, SmallestFreeNumber)
{
    EXPECT_EQ(smallestFreeNumber({}), 1);
    EXPECT_EQ(smallestFreeNumber({1, 2, 4}), 3);
    EXPECT_EQ(smallestFreeNumber({2, 3}), 1);
    EXPECT_EQ(smallestFreeNumber(oneTo(32767)), 32768);
}

// ---- the wizard -----------------------------------------------------------------------

class AddWizard : public EmployeeTablesTest {
protected:
    // Leaves 3 as the first free number and 5 as the second. Operateur has duties and benefits,
    // Skoonmaker has neither, so the tests can tell what was copied from the chosen position.
    AddWizard()
    {
        // Kantoor is added before Fabriek on purpose: the wizard's alphabetical list then differs
        // from the order of entry.
        addRow(*fd().Table4, {{"Werkspan", "Kantoor"}});
        addRow(*fd().Table4, {{"Werkspan", "Fabriek"}});
        addRow(*fd().Table10, {{"Posbenaming", "Operateur"}, {"Ure", 195.0}, {"Uurtarief", 42.5},
                               {"Voordele", "Mediese fonds\r\nPensioen"}});
        addRow(*fd().Table10, {{"Posbenaming", "Skoonmaker"}, {"Ure", 22.0}, {"Uurtarief", 180.0}});
        // The duty rows below name no position, so Table10 must first stand on the one they belong
        // to. The cursor would otherwise be wherever adding Skoonmaker left it.
        EXPECT_TRUE(fd().Table10->Locate("Posbenaming", QStringLiteral("Operateur")));
        addRow(*fd().Table58, {{"Plig", "Masjiene skoonmaak"}});
        addRow(*fd().Table58, {{"Plig", "Verslag skryf"}});
        for (int number : {1, 2, 4})
            addEmployee(number, QStringLiteral("Bestaande %1").arg(number));
        // A period left behind under number 5 by an earlier employee.
        store::Table orphan;
        // No employee has number 5, so the number counts as free and the wizard gives it out in
        // spite of this row.
        orphan.SetDatabaseName(m_payroll.payrollFolder());
        orphan.SetTableName(QStringLiteral("Ontslag"));
        orphan.Open();
        addRow(orphan, {{"Nommer", 5}, {"Indiensdatum", QDate(2001, 1, 1)}, {"Ontslagdatum", QDate(2002, 1, 1)}});
    }

    // Fills the pages up to the name page or the single-name page.
    void fillUpToNames(TByvoegWizForm &wizard, bool many)
    {
        (many ? wizard.MeerWerknemers : wizard.EenWerknemer)->setChecked(true);
        // The first of four Next clicks; each one leaves a page, so the entries of a page must be
        // set before its click.
        wizard.VolgendeButtonClick();
        // Finds the row by its text, since the list is sorted and the index depends on the other
        // work groups.
        wizard.WerkspanList->setCurrentRow(wizard.WerkspanList->row(
            wizard.WerkspanList->findItems(QStringLiteral("Fabriek"), Qt::MatchExactly).at(0)));
        wizard.VolgendeButtonClick();
        // Two of the registrations are set here. The others keep the wizard's default, which the
        // three-name test expects to be registered.
        wizard.WVF.notRegistered->setChecked(true);
        wizard.Vakbond.registered->setChecked(true);
        wizard.VolgendeButtonClick();
        // Choosing the position also fills in hours and tariff, so only the leave increment has to
        // be typed.
        wizard.PosList->setCurrentRow(0);  // Operateur
        wizard.BetaalCombo->setCurrentText(QStringLiteral("Bankoorplasing"));
        wizard.TaalCombo->setCurrentText(QStringLiteral("Engels"));
        wizard.VerlofEdit->setText(QStringLiteral("1.25"));
        wizard.DatumPicker->setDate(QDate(2024, 3, 1));
        wizard.VolgendeButtonClick();
        // A failure here ends the helper but not the test, which goes on from the wrong page.
        ASSERT_EQ(wizard.ActivePage(), many ? TByvoegWizForm::Name : TByvoegWizForm::EnkelNaam);
    }

    // A refused line stays in the edit; the next call simply overwrites it.
    void type(TByvoegWizForm &wizard, const QString &line)
    {
        wizard.NaamEdit->setText(line);
        wizard.AddButtonClick();
    }

    // Gives "number|name" for each row. A row typed without a number starts with the bar, because
    // its number is not chosen before Finish.
    QStringList listed(TByvoegWizForm &wizard)
    {
        QStringList rows;
        for (int i = 0; i < wizard.NaamList->topLevelItemCount(); ++i)
            rows << wizard.NaamList->topLevelItem(i)->text(0) + QLatin1Char('|')
                        + wizard.NaamList->topLevelItem(i)->text(1);
        return rows;
    }

    // Fails unless exactly one employee has the number. With none it returns an empty map, so the
    // test goes on and reports the missing fields instead of reading from an empty list.
    QVariantMap employee(int number)
    {
        const auto rows = rowsOf(QStringLiteral("AANSTEL"), QStringLiteral("Nommer"), number);
        EXPECT_EQ(rows.size(), 1u) << number;
        return rows.empty() ? QVariantMap() : rows.front();
    }

    // Runs the wizard modally, driven by `drive`, beside a hidden employee form.
    int runModal(const std::function<void(TByvoegWizForm &)> &drive)
    {
        // Must be set before ShowModal, which runs this in place of a user. The callback itself
        // answers mrNone, so the mrOk or mrCancel that the tests expect has to come from the
        // wizard's own buttons.
        m_payroll.onModal([&](ui::Form &form) {
            drive(dynamic_cast<TByvoegWizForm &>(form));
            return int(ui::mrNone);
        });
        TByvoegWizForm wizard(&m_employeeForm);
        return wizard.ShowModal();
    }

    // Never shown by the tests. That it is visible after the wizard closes is therefore the
    // wizard's doing, both after Finish and after Cancel.
    QWidget m_employeeForm;
};

// Smit keeps the typed 12. Jansen gets 3, the first gap, and Mokoena gets 5, as 4 is taken.
TEST_F(AddWizard, ThreeNamesBesideExistingNumbers)
{
    const int result = runModal([&](TByvoegWizForm &wizard) {
        fillUpToNames(wizard, true);
        EXPECT_EQ(wizard.VolgendeButton->text(), QStringLiteral("FINISH"));
        type(wizard, QStringLiteral("Jansen P"));
        type(wizard, QStringLiteral("12 Smit K"));
        type(wizard, QStringLiteral("Mokoena-Abrahamse van Niekerk TJ"));
        EXPECT_EQ(listed(wizard), QStringList({"|Jansen P", "12|Smit K", "|Mokoena-Abrahamse van Niekerk TJ"}));
        wizard.VolgendeButtonClick();
    });

    EXPECT_EQ(result, ui::mrOk);
    // A successful Finish shows no dialog at all.
    EXPECT_TRUE(dialogs().shown().empty()) << dialogs().texts().join('\n').toStdString();
    EXPECT_TRUE(m_employeeForm.isVisible());
    const std::pair<int, QString> added[] = {
        {3, "Jansen P"}, {12, "Smit K"}, {5, "Mokoena-Abrahamse van Niekerk TJ"}};
    for (const auto &[number, name] : added) {
        const QVariantMap record = employee(number);
        EXPECT_EQ(record.value("Van & voorletters").toString(), name);
        // The values come from three sources: the wizard's pages (work group, language, leave,
        // payment), the chosen position (hours, tariff, benefits) and defaults that no page
        // changed, such as LBS and SkillsDev.
        const std::pair<const char *, QVariant> fields[] = {
            {"Werkspan", "Fabriek"},        {"Taalvoorkeur", "Engels"},        {"Aktief", "Aktief"},
            {"Diensstatus", "01 = Aktief"}, {"UIFRedekode", "00 = Bydraer"},   {"Posbenaming", "Operateur"},
            {"Werksure", 195.0},            {"Uurtarief", 42.5},               {"Verlofinkrement", 1.25},
            {"LBS", "Geregistreer"},        {"WVF", "Ongeregistreer"},         {"Vakbond", "Geregistreer"},
            {"SkillsDev", "Geregistreer"},  {"Betaalmetode", "Bankoorplasing"},
            {"Voordele", "Mediese fonds\r\nPensioen"}};
        for (const auto &[field, value] : fields)
            EXPECT_EQ(record.value(field), value) << number << " " << field;

        const QVariantMap sheet = paySheetOf(number);
        EXPECT_EQ(sheet.value("Naam").toString(), paySheetName(name));
        EXPECT_EQ(sheet.value("Hoev1").toDouble(), 195.0);
        EXPECT_EQ(sheet.value("Tarief1").toDouble(), 42.5);
        EXPECT_EQ(sheet.value("Taal").toString(), QStringLiteral("Engels"));
        EXPECT_EQ(ledgerAccountsOf(number), accountsOneTo(20)) << number;

        const auto periods = rowsOf(QStringLiteral("Ontslag"), QStringLiteral("Nommer"), number);
        // Number 5 is the telling one: a second row, or the discharge date of 2002, would mean
        // that the old period had survived.
        ASSERT_EQ(periods.size(), 1u) << number;  // under 5 the old period was replaced
        EXPECT_EQ(periods[0].value("Indiensdatum").toDate(), QDate(2024, 3, 1));
        EXPECT_TRUE(periods[0].value("Ontslagdatum").isNull());
        // The employee form shows the period's date as the date employed.
        EXPECT_EQ(record.value("Datum indiens").toDate(), QDate(2024, 3, 1)) << number;

        // The duties of the position are copied to the employee, in the position's order.
        QStringList duties;
        for (const QVariantMap &row : rowsOf(QStringLiteral("PligVer"), QStringLiteral("No"), number))
            duties << row.value("Plig").toString();
        EXPECT_EQ(duties, QStringList({"Masjiene skoonmaak", "Verslag skryf"})) << number;
    }
    // The pay sheet keeps 30 characters of the name. The full name has 32, so the cut falls after
    // the blank and TJ is lost, while the employee record above holds all of it.
    EXPECT_EQ(paySheetOf(5).value("Naam").toString(), QStringLiteral("Mokoena-Abrahamse van Niekerk "));
    // Employees who were there before get no pay sheet from the run and keep their names.
    for (int existing : {1, 2, 4}) {
        EXPECT_TRUE(rowsOf(QStringLiteral("BSTAAT"), QStringLiteral("Nommer"), existing).empty());
        EXPECT_EQ(employee(existing).value("Van & voorletters").toString(),
                  QStringLiteral("Bestaande %1").arg(existing));
    }
}

TEST_F(AddWizard, ANumberTakenMeanwhileRefusesTheWholeList)
{
    // Number 12 is free when it is typed and taken before Finish, so the check on the name page is
    // not enough: Finish has to look at the table again.
    TByvoegWizForm wizard;
    fillUpToNames(wizard, true);
    type(wizard, QStringLiteral("Jansen P"));
    type(wizard, QStringLiteral("12 Smit K"));
    addEmployee(12, QStringLiteral("Iemand anders"));  // another user was quicker
    wizard.VolgendeButtonClick();
    EXPECT_EQ(dialogs().texts(), QStringList{QStringLiteral("Nommer 12 bestaan reeds")});

    EXPECT_EQ(wizard.ActivePage(), TByvoegWizForm::Name);
    EXPECT_EQ(wizard.ModalResult(), ui::mrNone);
    // Number 3 was free for Jansen, yet he is not written either: the refusal comes before the
    // first row is stored.
    EXPECT_TRUE(rowsOf(QStringLiteral("AANSTEL"), QStringLiteral("Nommer"), 3).empty());
    EXPECT_TRUE(rowsOf(QStringLiteral("BSTAAT"), QStringLiteral("Nommer"), 12).empty());
}

TEST_F(AddWizard, NamePageRefusesNumbersThatCannotBeGiven)
{
    TByvoegWizForm wizard;
    fillUpToNames(wizard, true);
    // A valid row first, so that typing 12 again meets a number in the list and not one on file.
    type(wizard, QStringLiteral("12 Smit K"));
    const struct {
        QString typed;
        QString message;
    } cases[] = {
        {"2 Taken", "Nommer 2 bestaan reeds"},
        {"12 Again", "Number 12 is already in the list"},
        {"40000 Big", "Number 40000 is not between 1 and 32767"},
        {"0 Zero", "Number 0 is not between 1 and 32767"},
        {"7 ", "Enter the name of the employee first"},
    };
    for (const auto &c : cases) {
        type(wizard, c.typed);
        EXPECT_EQ(dialogs().last().text, c.message);
        EXPECT_EQ(dialogs().last().type, ui::mtWarning);
        // The refused line stays in the edit, and the list keeps its one row.
        EXPECT_EQ(wizard.NaamEdit->text(), c.typed);  // kept for correcting
        EXPECT_EQ(listed(wizard), QStringList{"12|Smit K"}) << c.typed.toStdString();
    }
    // Typed again because the last case left another line in the edit. The number is selected, so
    // that typing replaces it and keeps the name.
    type(wizard, QStringLiteral("2 Taken"));
    EXPECT_EQ(wizard.NaamEdit->selectedText(), QStringLiteral("2"));
}

TEST_F(AddWizard, AddAndRemoveFollowTheEditAndTheSelection)
{
    TByvoegWizForm wizard;
    fillUpToNames(wizard, true);
    EXPECT_FALSE(wizard.AddButton->isEnabled());
    wizard.NaamEdit->setText(QStringLiteral("x"));
    EXPECT_TRUE(wizard.AddButton->isEnabled());
    wizard.NaamEdit->clear();
    EXPECT_FALSE(wizard.AddButton->isEnabled());

    type(wizard, QStringLiteral("Jansen P"));
    type(wizard, QStringLiteral("8 Smit K"));
    EXPECT_TRUE(wizard.NaamEdit->text().isEmpty());
    // Having rows is not enough: Remove stays off until one of them is current.
    EXPECT_FALSE(wizard.RemoveButton->isEnabled());
    wizard.NaamList->setCurrentItem(wizard.NaamList->topLevelItem(1));
    EXPECT_TRUE(wizard.RemoveButton->isEnabled());

    // The question names the row by its number, 8, not by the employee's name. No must leave both
    // rows in place.
    dialogs().answer(ui::mrNo, QStringLiteral("Verwyder '8' uit naamlys ?"));
    wizard.RemoveButtonClick();
    EXPECT_EQ(listed(wizard).size(), 2);
    dialogs().answer(ui::mrYes, QStringLiteral("Verwyder '8' uit naamlys ?"));
    wizard.RemoveButtonClick();
    EXPECT_EQ(listed(wizard), QStringList{"|Jansen P"});
    EXPECT_EQ(dialogs().last().type, ui::mtConfirmation);
}

TEST_F(AddWizard, PagesRefuseMissingOrUnreadableEntries)
{
    TByvoegWizForm wizard;
    EXPECT_EQ(wizard.Caption(), QStringLiteral("Add employee"));
    EXPECT_FALSE(wizard.VorigeButton->isEnabled());
    EXPECT_EQ(wizard.WerkspanList->count(), 2);
    EXPECT_EQ(wizard.WerkspanList->item(0)->text(), QStringLiteral("Fabriek"));  // alphabetical
    // The first click leaves the opening page, where nothing has to be entered; the second is
    // refused because no work group is selected.
    wizard.VolgendeButtonClick();
    wizard.VolgendeButtonClick();
    EXPECT_EQ(dialogs().last().text, QStringLiteral("First select a work group"));
    EXPECT_EQ(wizard.ActivePage(), TByvoegWizForm::Werkspan);
    EXPECT_TRUE(wizard.VorigeButton->isEnabled());

    wizard.WerkspanList->setCurrentRow(0);
    // Two clicks again, this time past the registration page, which accepts its defaults.
    wizard.VolgendeButtonClick();
    wizard.VolgendeButtonClick();
    ASSERT_EQ(wizard.ActivePage(), TByvoegWizForm::Pos);
    wizard.VolgendeButtonClick();
    EXPECT_EQ(dialogs().last().text, QStringLiteral("First select a position"));
    // The refused click has already rewritten the empty edits, so they show 0 and do not cause an
    // error of their own.
    EXPECT_EQ(wizard.UreEdit->text(), QStringLiteral("0"));  // empty edits read as 0
    EXPECT_EQ(wizard.VerlofEdit->text(), QStringLiteral("0"));

    // Selecting a position replaces the zeros with that position's hours and tariff.
    wizard.PosList->setCurrentRow(1);  // Skoonmaker
    EXPECT_EQ(wizard.UreEdit->text(), QStringLiteral("22"));
    EXPECT_EQ(wizard.TariefEdit->text(), QStringLiteral("180"));
    const struct {
        QLineEdit *edit;
        QString message;
    } cases[] = {
        {wizard.VerlofEdit, "'1,25x' is not a valid leave increment"},
        {wizard.UreEdit, "'1,25x' is not a valid number of hours"},
        {wizard.TariefEdit, "'1,25x' is not a valid tariff"},
    };
    for (const auto &c : cases) {
        // The good value is put back after each case, so that the next message is due to its own
        // edit alone.
        const QString kept = c.edit->text();
        c.edit->setText(QStringLiteral("1,25x"));
        wizard.VolgendeButtonClick();
        EXPECT_EQ(dialogs().last().text, c.message);
        EXPECT_EQ(dialogs().last().type, ui::mtError);
        EXPECT_EQ(wizard.ActivePage(), TByvoegWizForm::Pos);
        c.edit->setText(kept);
    }
    wizard.VolgendeButtonClick();
    EXPECT_EQ(wizard.ActivePage(), TByvoegWizForm::EnkelNaam);
    wizard.VolgendeButtonClick();
    EXPECT_EQ(dialogs().last().text, QStringLiteral("Enter the name of the employee first"));
    // Six dialogs in all: work group, position, the three unreadable values and the missing name.
    // No other step may show one.
    EXPECT_EQ(dialogs().shown().size(), 6u);
}

TEST_F(AddWizard, BackKeepsTheEntries)
{
    TByvoegWizForm wizard;
    fillUpToNames(wizard, true);
    type(wizard, QStringLiteral("Jansen P"));
    wizard.VorigeButtonClick();
    EXPECT_EQ(wizard.ActivePage(), TByvoegWizForm::Pos);
    // The button reads FINISH on the name page and must change back when that page is left.
    EXPECT_EQ(wizard.VolgendeButton->text(), QStringLiteral("Next >"));
    EXPECT_EQ(wizard.VerlofEdit->text(), QStringLiteral("1.25"));
    // Three more steps back, over the registration and work group pages to the first one.
    wizard.VorigeButtonClick();
    wizard.VorigeButtonClick();
    wizard.VorigeButtonClick();
    EXPECT_EQ(wizard.ActivePage(), TByvoegWizForm::Hoeveel);
    EXPECT_FALSE(wizard.VorigeButton->isEnabled());
    EXPECT_TRUE(wizard.MeerWerknemers->isChecked());
    // Four clicks reach the name page without filling anything in again, which works only if every
    // page kept its entries.
    for (int page = 0; page < 4; ++page)
        wizard.VolgendeButtonClick();
    EXPECT_EQ(wizard.ActivePage(), TByvoegWizForm::Name);
    EXPECT_EQ(listed(wizard), QStringList{"|Jansen P"});
}

TEST_F(AddWizard, SingleEmployeeNumberChecks)
{
    TByvoegWizForm wizard;
    fillUpToNames(wizard, false);
    // The name is valid throughout, so the refusals below are about the number alone.
    wizard.EnkelNaamEdit->setText(QStringLiteral("Dube S"));
    const struct {
        QString typed;
        QString message;
        ui::DialogType type;
    } cases[] = {
        {"4", "Number 4 already exists", ui::mtWarning},
        {"12a", "12a is not a valid number", ui::mtError},
        {"40000", "Number 40000 is not between 1 and 32767", ui::mtWarning},
        {"-2", "Number -2 is not between 1 and 32767", ui::mtWarning},
    };
    // A number that can be read but not used gives a warning, an unreadable one an error. In both
    // cases the wizard stays open with mrNone.
    for (const auto &c : cases) {
        wizard.NommerEdit->setText(c.typed);
        wizard.VolgendeButtonClick();
        EXPECT_EQ(dialogs().last().text, c.message);
        EXPECT_EQ(dialogs().last().type, c.type) << c.typed.toStdString();
        EXPECT_EQ(wizard.ModalResult(), ui::mrNone);
    }
    EXPECT_EQ(rowsOf(QStringLiteral("BSTAAT"), QStringLiteral("Nommer"), 4).size(), 0u);
    // 12 is what "12a" would give if the reading stopped at the letter; no employee may come of
    // it.
    for (int number : {12, 40000})
        EXPECT_TRUE(rowsOf(QStringLiteral("AANSTEL"), QStringLiteral("Nommer"), number).empty());

    wizard.NommerEdit->setText(QStringLiteral("30"));
    wizard.VolgendeButtonClick();
    EXPECT_EQ(employee(30).value("Van & voorletters").toString(), QStringLiteral("Dube S"));
    paySheetOf(30);
    // Still the four refusals from the loop: adding number 30 showed nothing.
    EXPECT_EQ(dialogs().shown().size(), 4u);
}

// The smallest free number counts every employee on file, also those the
// employee form's "active only" filter hides.
TEST_F(AddWizard, SingleEmployeeWithoutNumberTakesTheSmallestFree)
{
    // Employee 3 fills the gap but is inactive, so the filter hides him. A search through the
    // filtered table would offer 3 and collide with him; counting everyone on file gives 5.
    addEmployee(3, QStringLiteral("Onaktief D"), {{"Aktief", "Onaktief"}});
    employees().SetFilter(QStringLiteral("Aktief = 'Aktief'"));
    employees().SetFiltered(true);
    TByvoegWizForm wizard;
    fillUpToNames(wizard, false);
    wizard.EnkelNaamEdit->setText(QStringLiteral("Dube S"));
    wizard.VolgendeButtonClick();
    employees().SetFiltered(false);

    EXPECT_EQ(wizard.ModalResult(), ui::mrOk);
    EXPECT_EQ(employee(5).value("Van & voorletters").toString(), QStringLiteral("Dube S"));
    EXPECT_EQ(employee(3).value("Van & voorletters").toString(), QStringLiteral("Onaktief D"));
}

TEST_F(AddWizard, PositionWithoutDutiesWritesNone)
{
    TByvoegWizForm wizard;
    fillUpToNames(wizard, false);
    // Goes back and changes the position after Operateur had been chosen, so hours, benefits or
    // duties left over from the first choice would show up below.
    wizard.VorigeButtonClick();
    wizard.PosList->setCurrentRow(1);  // Skoonmaker: no duties, no benefits
    wizard.VolgendeButtonClick();
    wizard.EnkelNaamEdit->setText(QStringLiteral("Dube S"));
    wizard.NommerEdit->setText(QStringLiteral("9"));
    wizard.VolgendeButtonClick();

    EXPECT_TRUE(rowsOf(QStringLiteral("PligVer"), QStringLiteral("No"), 9).empty());
    // Null, not the benefits text of Operateur.
    EXPECT_TRUE(employee(9).value("Voordele").isNull());
    EXPECT_EQ(employee(9).value("Werksure").toDouble(), 22.0);
    EXPECT_EQ(employee(9).value("Posbenaming").toString(), QStringLiteral("Skoonmaker"));
}

TEST_F(AddWizard, CancelAsksAndWritesNothing)
{
    const int result = runModal([&](TByvoegWizForm &wizard) {
        fillUpToNames(wizard, true);
        type(wizard, QStringLiteral("Jansen P"));
        dialogs().answer(ui::mrNo, QStringLiteral("Leave wizard ?"));
        // Answering No must leave the wizard open with its entries; the same button is then
        // pressed again and answered with Yes.
        wizard.Button2Click();
        EXPECT_TRUE(wizard.isVisible());
        dialogs().answer(ui::mrYes, QStringLiteral("Leave wizard ?"));
        wizard.Button2Click();
    });
    EXPECT_EQ(result, ui::mrCancel);
    EXPECT_TRUE(m_employeeForm.isVisible());
    // Jansen would have been given 3, the first free number, so this row would exist if Cancel had
    // stored the list.
    EXPECT_TRUE(rowsOf(QStringLiteral("AANSTEL"), QStringLiteral("Nommer"), 3).empty());
    EXPECT_EQ(dialogs().last().type, ui::mtConfirmation);
}

}  // namespace
}  // namespace kv::employees
