// Permanent removal: the remove-employee form for the current employee, the
// search form's multi-remove of the marked rows and the batch removal of the
// inactive employees. A removed employee leaves no row under the number in
// any table (employment periods, duties, fingerprints and clock rows
// included); nobody else loses a row; a failure leaves the employee whole.

#include "employees/IndiensTest.h"

#include "data/EmployeeRows.h"
#include "employees/UitwisF.h"
#include "platform/store/Database.h"
#include "support/TestMainWindow.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace kv::employees::test {
namespace {

using store::Table;

// Each test seeds a known set of rows per employee, drives a removal through scripted dialogs,
// then compares row counts. Both the counting and the injected failures work on the database
// behind the employee table, so they see what was really stored and not what a form displays.
class Removal : public EmployeeFormTest {
protected:
    store::Database &db() { return staff().database(); }

    // Gives an existing employee one or more rows in the tables keyed by number. The column
    // holding that number differs per table (Nommer, No, Klok, Persoon, Kloknr), so a removal that
    // knows only one of these names leaves rows behind. SKULD1 gets two rows, which also catches a
    // delete that stops after the first match.
    void addRowsOf(int no)
    {
        store::Transaction transaction(db());
        for (const char *sql : {"INSERT INTO main.Ontslag (Nommer) VALUES (?)",
                                "INSERT INTO main.PligVer (No, Plig) VALUES (?, 'x')",
                                "INSERT INTO main.fingerprints (No) VALUES (?)",
                                "INSERT INTO main.register (No) VALUES (?)",
                                "INSERT INTO main.ETIReport (No, Month) VALUES (?, 3)",
                                "INSERT INTO main.Tax4 (Nommer) VALUES (?)",
                                "INSERT INTO main.Trsaksie (Klok, Periode) VALUES (?, 1)",
                                "INSERT INTO main.SKULD1 (Klok, Rekening) VALUES (?, 13)",
                                "INSERT INTO main.SKULD1 (Klok, Rekening) VALUES (?, 14)",
                                "INSERT INTO main.SKULD2 (Klok, Rekening) VALUES (?, 14)",
                                "INSERT INTO main.Bstaat1 (Nommer, Periode) VALUES (?, 2)",
                                "INSERT INTO main.BSTAAT (Nommer) VALUES (?)",
                                "INSERT INTO main.PROJEKTE (Persoon, Projek) VALUES (?, 'Dak')",
                                "INSERT INTO main.EIENSKAP (Persoon, Projek) VALUES (?, 'Dak')",
                                "INSERT INTO main.AANSTEL1 (Kloknr) VALUES (?)"})
            db().exec(QString::fromLatin1(sql), {no});
        transaction.commit();
        // The rows went in by SQL, past the open Table objects, so these are refreshed once the
        // commit is done.
        fd().refreshOpenTables();
    }
    // Sums the per-table counts from data::rowsOfEmployee. Zero therefore means that no table it
    // looks at still holds the number.
    int rows(int no)
    {
        int n = 0;
        for (const auto &[table, count] : data::rowsOfEmployee(db(), no))
            n += count;
        return n;
    }
    // The 15 inserts of addRowsOf plus the employee's own record make 16. A statement added to or
    // dropped from that list must change this number too.
    static constexpr int kRowsEach = 16;  // the record and the rows above

    // Runs the whole single removal for the table's current row, so call goTo first. The hook and
    // the answer must be in place before the menu action is triggered, because the form and the
    // question appear while it runs.
    void removeCurrent(int answer)
    {
        onModal([](ui::Form &form) {
            // The cast to a reference throws if the menu action opens some other form, so a wrong
            // form cannot pass unnoticed.
            auto &removal = dynamic_cast<TUitwisForm &>(form);
            // For a single removal the choice is fixed: the list is disabled and each entry is
            // already ticked.
            EXPECT_FALSE(removal.List->isEnabled());
            for (int i = 0; i < removal.List->count(); ++i)
                EXPECT_EQ(removal.List->item(i)->checkState(), Qt::Checked) << i;
            removal.OKButton->click();
            // If the click left no modal result, the hook reports a cancel, so the modal call
            // still gets a definite answer.
            return removal.ModalResult() == ui::mrNone ? int(ui::mrCancel) : removal.ModalResult();
        });
        dialogs().answer(answer, "Verwyder persoon permanent - is u seker? ");
        form().menuAction("Delete current employee")->trigger();
    }
};

TEST_F(Removal, TheCurrentEmployeeGoesWithEveryRowAndNobodyElseLosesOne)
{
    addEmployees({{4, "Botha A"}, {5, "Cele B"}});
    addRowsOf(4);
    addRowsOf(5);
    // Checks the seeding itself; without it, a count of 0 after the removal could simply mean that
    // nothing was ever there.
    ASSERT_EQ(rows(4), kRowsEach);
    goTo(4);
    removeCurrent(ui::mrYes);
    EXPECT_EQ(dialogs().problems(), "");
    EXPECT_EQ(rows(4), 0);
    EXPECT_EQ(rows(5), kRowsEach);
    EXPECT_TRUE(data::rowsWithoutEmployee(db()).isEmpty());
    EXPECT_EQ(numbersInOrder(), QList<int>{5});
}

TEST_F(Removal, NoOrAFailureHalfWayLeavesTheEmployeeWhole)
{
    addEmployees({{4, "Botha A"}});
    addRowsOf(4);
    goTo(4);
    removeCurrent(ui::mrNo);
    EXPECT_EQ(rows(4), kRowsEach);
    // The trigger fires per deleted row, so it needs the Trsaksie row from addRowsOf. ABORT undoes
    // only the failing DELETE statement in SQLite; rows deleted earlier come back only if the
    // removal rolls back its transaction, which the count of 16 below proves.
    db().exec("CREATE TRIGGER main.fail_here BEFORE DELETE ON \"Trsaksie\" BEGIN SELECT RAISE(ABORT, 'injected failure'); END");
    dialogs().clear();
    removeCurrent(ui::mrYes);
    EXPECT_TRUE(dialogs().last().text.contains("injected failure"));
    EXPECT_EQ(rows(4), kRowsEach);
    EXPECT_EQ(numbersInOrder(), QList<int>{4});
}

TEST_F(Removal, TheFormSpeaksTheInterfacesLanguage)
{
    addEmployees({{4, "Botha A"}});
    const struct {
        bool english;
        const char *caption, *button, *warning;
    } cases[] = {{false, "Werknemer uitwis", "Verwyder", "WAARSKUWING"}, {true, "Remove employees", "Remove", "WARNING"}};
    for (const auto &c : cases) {
        // The window sets the interface language and must exist before the form is built, as the
        // captions are checked straight after construction. Both are local to the loop body, so
        // each language starts afresh.
        kv::test::TestMainWindow window(c.english);
        TUitwisForm removal;
        EXPECT_EQ(removal.Caption(), c.caption);
        EXPECT_EQ(removal.OKButton->text(), c.button);
        EXPECT_EQ(removal.Panel1->text(), c.warning);
        EXPECT_FALSE(removal.ProgressLabel->isVisible());
        const QColor before = removal.Panel1->palette().color(QPalette::Window);
        // Calling the timer handler directly gives one blink step without waiting for the timer.
        removal.Timer1Timer();
        EXPECT_NE(removal.Panel1->palette().color(QPalette::Window), before);  // it blinks
    }
}

TEST_F(Removal, TheBatchRemovesEveryInactiveEmployeeWithTheEmploymentPeriods)
{
    // Three inactive employees stand between an active one and one whose Aktief is empty, so the
    // batch has to select by value and go on past its first hit.
    addEmployees({{2, "Aktief A"}, {3, "Onaktief B", "Onaktief"}, {6, "Onaktief C", "Onaktief"},
                  {8, "Onaktief D", "Onaktief"}, {9, "Leeg E", ""}});
    for (int no : {2, 3, 6, 8, 9})
        addRowsOf(no);
    dialogs()
        .answer(ui::mrYes, "Hierdie prosedure moet slegs na jaarafsluting gedoen word")
        .answer(ui::mrYes, "Het u 'n rugsteun gemaak?")
        .answer(ui::mrYes, "Alle data van die onaktiewe persone word permanent verwyder")
        .answer(ui::mrYes, "LAASTE WAARSKUWING - Verwyder almal");
    form().menuAction("Remove inactive employees")->trigger();
    EXPECT_EQ(dialogs().problems(), "");
    EXPECT_EQ(dialogs().last().text, "Voltooi");
    for (int no : {3, 6, 8})
        EXPECT_EQ(rows(no), 0) << no;
    EXPECT_EQ(rows(2), kRowsEach);
    EXPECT_EQ(rows(9), kRowsEach);  // only "Onaktief" exactly is inactive
    // 9 comes before 2, so this order is not by ascending number alone; the empty Aktief of 9
    // sorts ahead of "Aktief".
    EXPECT_EQ(numbersInOrder(), (QList<int>{9, 2}));
    EXPECT_TRUE(data::rowsWithoutEmployee(db()).isEmpty());
    EXPECT_EQ(staff().IndexFieldNames(), employeeOrderFields(EmployeeOrder::Numeries));
}

// The batch is atomic per employee, not as a whole: 3 is gone for good, 6 fails and is restored,
// and 8 is never reached although the trigger would not block it.
TEST_F(Removal, ABatchStoppedByAFailureLeavesWholeEmployees)
{
    addEmployees({{3, "Onaktief B", "Onaktief"}, {6, "Onaktief C", "Onaktief"}, {8, "Onaktief D", "Onaktief"}});
    for (int no : {3, 6, 8})
        addRowsOf(no);
    // The second employee's history cannot be deleted.
    db().exec("CREATE TRIGGER main.fail_here BEFORE DELETE ON \"Trsaksie\" WHEN OLD.Klok = 6 BEGIN "
              "SELECT RAISE(ABORT, 'injected failure'); END");
    for (int i = 0; i < 4; ++i)
        dialogs().answer(ui::mrYes);
    form().menuAction("Remove inactive employees")->trigger();
    EXPECT_TRUE(dialogs().last().text.contains("injected failure"));
    EXPECT_EQ(rows(3), 0);
    EXPECT_EQ(rows(6), kRowsEach);
    EXPECT_EQ(rows(8), kRowsEach);
    EXPECT_TRUE(data::rowsWithoutEmployee(db()).isEmpty());
}

TEST_F(Removal, ANoToAnyBatchQuestionRemovesNothing)
{
    addEmployees({{3, "Onaktief B", "Onaktief"}});
    // The value of no is how many questions get a yes before the no: 0 refuses the first question,
    // 2 answers yes, yes, no, and 3 refuses the last warning.
    for (int no = 0; no < 4; ++no) {
        SCOPED_TRACE(no);
        dialogs().clear();
        for (int i = 0; i < no; ++i)
            dialogs().answer(ui::mrYes);
        dialogs().answer(ui::mrNo);
        form().menuAction("Remove inactive employees")->trigger();
        EXPECT_EQ(dialogs().problems(), "");
        EXPECT_EQ(numbersInOrder(), QList<int>{3});
    }
}

TEST_F(Removal, TheSearchFormRemovesTheMarkedEmployeesWithoutTheSingleQuestion)
{
    addEmployees({{2, "Botha A"}, {4, "Cele B"}, {7, "Dube C"}});
    for (int no : {2, 4, 7})
        addRowsOf(no);
    TNaamZoemForm search(&form());
    search.show();
    QItemSelectionModel *marks = search.DBGrid1->selectionModel();
    const auto mark = [&](int row) {
        // Select adds to the existing selection, so the second call keeps the first mark; Rows
        // widens it from the one cell to the full row.
        marks->select(search.DBGrid1->model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    };
    mark(0);  // 2
    mark(2);  // 7
    // Only the two questions about the marked group are scripted. The question that removeCurrent
    // answers is left out on purpose, since it must not appear once per employee here.
    dialogs()
        .answer(ui::mrYes, "Alle data van die gemerkte persone word permanent verwyder")
        .answer(ui::mrYes, "LAASTE WAARSKUWING : Alle inligting van die gemerkte persone");
    search.BitBtn14->click();
    EXPECT_EQ(dialogs().problems(), "");
    // The first question must name exactly the marked employees, by number and name, so the user
    // can see who will go; 4 is absent.
    EXPECT_TRUE(dialogs().shown().front().text.endsWith("\n\n2  Botha A\n7  Dube C"))
        << dialogs().shown().front().text.toStdString();
    EXPECT_EQ(dialogs().last().text, "Voltooi");
    EXPECT_EQ(rows(2), 0);
    EXPECT_EQ(rows(7), 0);
    EXPECT_EQ(rows(4), kRowsEach);
    EXPECT_FALSE(search.Label3->isVisible());

    // Nothing marked: nothing goes, and it still ends with "Voltooi".
    search.DBGrid1->clearSelection();
    // Clearing the record first makes the "Voltooi" checked below come from this second run and
    // not from the one before.
    dialogs().clear();
    dialogs().answer(ui::mrYes).answer(ui::mrYes);
    search.BitBtn14->click();
    EXPECT_EQ(dialogs().last().text, "Voltooi");
    EXPECT_EQ(rows(4), kRowsEach);
}

}  // namespace
}  // namespace kv::employees::test
