// Renumbering from the employee form: one employee or all of them, behind
// the installation's access code. Every move carries the number into every
// table that holds it (the subjects, duties, fingerprints and history
// included), is refused before any change when it cannot be done, and is
// undone whole when a write fails half-way.

#include "employees/IndiensTest.h"

#include "data/EmployeeRows.h"
#include "data/login/AccessCode.h"
#include "data/login/PasswordHash.h"
#include "employees/EmployeeRenumber.h"
#include "platform/store/Database.h"
#include "platform/ui/ProgressForm.h"

#include <QLineEdit>
#include <QPushButton>

namespace kv::employees::test {
namespace {

using store::Table;

class Renumbering : public EmployeeFormTest {
protected:
    Renumbering()
    {
        data::setHashIterationsForTests(1000);
        data::setAccessCode(QStringLiteral("2468"));
    }
    ~Renumbering() override { data::setAccessCode(QString()); }

    store::Database &db() { return staff().database(); }

    void typeCode(const QString &code)
    {
        onModal([code](ui::Form &box) {
            EXPECT_EQ(box.objectName(), "PasswordInputBox");
            EXPECT_EQ(box.Caption(), "Input");
            box.findChild<QLineEdit *>(QStringLiteral("PasswordEdit"))->setText(code);
            box.findChild<QPushButton *>(QStringLiteral("OK"))->click();
            return int(ui::mrNone);
        });
    }

    void addGroup(const QString &group)
    {
        Table &groups = *fd().Table4;
        groups.Append();
        groups.FieldByName("Werkspan").SetAsString(group);
        groups.Post();
    }

    void setField(int no, const char *field, const QVariant &value)
    {
        goTo(no);
        staff().Edit();
        staff().FieldByName(field).SetValue(value);
        staff().Post();
    }

    // One row in tables the old renumbering left behind, and in the history.
    void addRowsOf(int no)
    {
        store::Transaction transaction(db());
        for (const char *sql : {"INSERT INTO main.AANSTEL1 (Kloknr, Onderwerp) VALUES (?, 'x')",
                                "INSERT INTO main.PligVer (No, Plig) VALUES (?, 'x')",
                                "INSERT INTO main.fingerprints (No) VALUES (?)",
                                "INSERT INTO main.Klokdetail (No) VALUES (?)",
                                "INSERT INTO main.ETI_split (Klok) VALUES (?)",
                                "INSERT INTO main.Tax (Nommer) VALUES (?)",
                                "INSERT INTO main.Trsaksie (Klok, Periode) VALUES (?, 1)",
                                "INSERT INTO main.SKULD1 (Klok, Rekening) VALUES (?, 13)",
                                "INSERT INTO main.SKULD2 (Klok, Rekening) VALUES (?, 13)",
                                "INSERT INTO main.Bstaat1 (Nommer, Periode) VALUES (?, 1)",
                                "INSERT INTO main.Ontslag (Nommer) VALUES (?)",
                                "INSERT INTO main.LEAVE (KlokNr) VALUES (?)"})
            db().exec(QString::fromLatin1(sql), {no});
        transaction.commit();
        fd().refreshOpenTables();
    }

    // The numbers of the employees by name.
    QMap<QString, int> numbersByName()
    {
        QMap<QString, int> out;
        for (const EmployeeKey &e : readEmployeeKeys(db()))
            out[e.name] = e.number;
        return out;
    }
    int rows(int no)
    {
        int n = 0;
        for (const auto &[table, count] : data::rowsOfEmployee(db(), no))
            n += table == QLatin1String("AANSTEL") ? 0 : count;
        return n;
    }

    void renumberCurrent(const QString &typed)
    {
        typeCode(QStringLiteral("2468"));
        dialogs().answer(ui::mrYes, "Verander die nommer van die huidige persoon").input(typed, "Lees die nuwe verlangde nommer in .");
        form().menuAction("Renumber current employee")->trigger();
    }
    void renumberAll()
    {
        typeCode(QStringLiteral("2468"));
        dialogs()
            .answer(ui::mrYes, "Is 'n betroubare rugsteun gedoen ?")
            .answer(ui::mrYes, "Skep nuwe nommers kronologies en per werkspan");
        form().menuAction("Renumber all employees - make backup beforehand")->trigger();
    }
};

TEST_F(Renumbering, AllEmployeesAreNumberedByWorkGroupActiveFromOneInactiveFrom5001)
{
    // The groups are listed with the quoted name first.
    addGroup("O'Neill");
    addGroup("Bou");
    addEmployees({{3, "Cele B"}, {7, "Botha A", "Onaktief"}, {9, "Dube C"}});
    setField(3, "Werkspan", "Bou");
    setField(7, "Werkspan", "O'Neill");
    setField(9, "Werkspan", "O'Neill");
    for (int no : {3, 7, 9})
        addRowsOf(no);
    const int rowsEach = rows(3);
    renumberAll();
    EXPECT_EQ(dialogs().problems(), "");
    const QMap<QString, int> expected{{"Dube C", 1}, {"Cele B", 2}, {"Botha A", 5001}};
    EXPECT_EQ(numbersByName(), expected);
    for (int no : {1, 2, 5001})
        EXPECT_EQ(rows(no), rowsEach) << no;
    for (int no : {3, 7, 9})
        EXPECT_EQ(rows(no), 0) << no;
    EXPECT_TRUE(data::rowsWithoutEmployee(db()).isEmpty());
    EXPECT_EQ(numbersInOrder(), (QList<int>{1, 2, 5001}));
    EXPECT_FALSE(form().ProgressBar1->isVisible());
}

TEST_F(Renumbering, RenumberingAllIsRefusedBeforeAnyChange)
{
    addGroup("Bou");
    addEmployees({{3, "Cele B"}, {7, "Botha A"}});
    setField(3, "Werkspan", "Bou");
    const struct {
        const char *why;
        const char *group7;
        const char *message;
    } cases[] = {
        {"an employee without a work group", "", "Koppel eers alle werknemers aan 'n werkspan"},
        {"a work group that is not listed", "Skof", "7 Botha A (Skof)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        setField(7, "Werkspan", QString::fromUtf8(c.group7));
        dialogs().clear();
        renumberAll();
        EXPECT_TRUE(dialogs().last().text.contains(QString::fromUtf8(c.message))) << dialogs().last().text.toStdString();
        EXPECT_EQ(numbersByName(), (QMap<QString, int>{{"Cele B", 3}, {"Botha A", 7}}));
    }
}

TEST_F(Renumbering, TheLimitsOfRenumberingAll)
{
    const auto employees = [](int active, int inactive, int highest) {
        QList<EmployeeKey> list;
        for (int i = 1; i <= active + inactive; ++i)
            list.append({i == active + inactive ? highest : i, "W", "A", i <= active ? "Aktief" : "Onaktief", ""});
        return list;
    };
    const struct {
        const char *why;
        QList<EmployeeKey> list;
        RenumberAllCheck check;
    } cases[] = {
        {"2000 inactive pass", employees(10, 2000, 2010), RenumberAllCheck::Fine},
        {"2001 inactive", employees(10, 2001, 2011), RenumberAllCheck::TooMany},
        {"4999 records pass", employees(4999, 0, 4999), RenumberAllCheck::Fine},
        {"5000 records", employees(5000, 0, 5000), RenumberAllCheck::TooMany},
        {"highest 24999 passes", employees(3, 0, 24999), RenumberAllCheck::Fine},
        {"highest 25000", employees(3, 0, 25000), RenumberAllCheck::TooMany},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(planRenumberAll(c.list, {"A"}).check, c.check);
    }
    // The last active employee and the last inactive one of a full file.
    const RenumberAllPlan plan = planRenumberAll(employees(10, 2000, 2010), {"A"});
    EXPECT_EQ(plan.moves[9], (QPair<int, int>{10, 10}));
    EXPECT_EQ(plan.moves.back(), (QPair<int, int>{2010, 7000}));
}

TEST_F(Renumbering, TheCurrentEmployeeTakesAFreeNumberWithAllItsRows)
{
    addEmployees({{4, "Botha A"}, {5, "Cele B"}});
    addRowsOf(4);
    addRowsOf(5);
    const int rowsEach = rows(4);
    goTo(4);
    renumberCurrent("12");
    EXPECT_EQ(dialogs().problems(), "");
    EXPECT_EQ(numbersByName(), (QMap<QString, int>{{"Botha A", 12}, {"Cele B", 5}}));
    EXPECT_EQ(rows(12), rowsEach);
    EXPECT_EQ(rows(4), 0);
    EXPECT_EQ(rows(5), rowsEach);
    EXPECT_EQ(current(), 12);
    EXPECT_TRUE(data::rowsWithoutEmployee(db()).isEmpty());
}

TEST_F(Renumbering, ABadNewNumberIsRefusedAndNothingChanges)
{
    addEmployees({{4, "Botha A"}, {5, "Cele B"}});
    addRowsOf(4);
    const struct {
        const char *typed;
        const char *message;
    } cases[] = {
        {"abc", "Ongeldige nommer!"}, {"", "Ongeldige nommer!"},  {"40000", "Ongeldige nommer!"},
        {"0", "Ongeldige nommer!"},   {"5", "Die nommer bestaan reeds!"}, {"4", "Die nommer bestaan reeds!"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        goTo(4);
        dialogs().clear();
        renumberCurrent(QString::fromUtf8(c.typed));
        EXPECT_EQ(dialogs().last().text, QString::fromUtf8(c.message));
        EXPECT_EQ(numbersByName(), (QMap<QString, int>{{"Botha A", 4}, {"Cele B", 5}}));
        EXPECT_EQ(rows(4), 12);
    }
}

TEST_F(Renumbering, AWrongCodeOrANoRenumbersNothing)
{
    addEmployees({{4, "Botha A"}});
    goTo(4);
    typeCode(QStringLiteral("1111"));
    form().menuAction("Renumber current employee")->trigger();
    EXPECT_EQ(dialogs().last().text, "Invalid Password please call Kovaldi Support");
    typeCode(QStringLiteral("1111"));
    form().menuAction("Renumber all employees - make backup beforehand")->trigger();
    EXPECT_EQ(dialogs().last().text, "Invalid Password please call Kovaldi Support.");
    typeCode(QStringLiteral("2468"));
    dialogs().answer(ui::mrNo, "Verander die nommer van die huidige persoon");
    form().menuAction("Renumber current employee")->trigger();
    EXPECT_EQ(dialogs().problems(), "");
    EXPECT_EQ(current(), 4);
    EXPECT_EQ(staff().IndexFieldNames(), employeeOrderFields(EmployeeOrder::Numeries));
}

TEST_F(Renumbering, AWriteFailingHalfWayLeavesEveryNumberAsItWas)
{
    addGroup("Bou");
    addEmployees({{3, "Cele B"}, {9, "Dube C"}});
    setField(3, "Werkspan", "Bou");
    setField(9, "Werkspan", "Bou");
    addRowsOf(3);
    addRowsOf(9);
    db().exec("CREATE TRIGGER main.fail_here BEFORE UPDATE ON \"Trsaksie\" BEGIN SELECT RAISE(ABORT, 'injected failure'); END");
    renumberAll();
    EXPECT_TRUE(dialogs().last().text.contains("injected failure"));
    goTo(3);
    renumberCurrent("30");
    EXPECT_TRUE(dialogs().last().text.contains("injected failure"));
    EXPECT_EQ(numbersByName(), (QMap<QString, int>{{"Cele B", 3}, {"Dube C", 9}}));
    EXPECT_EQ(rows(3), 12);
    EXPECT_EQ(rows(9), 12);
    EXPECT_EQ(staff().RecordCount(), 2);
    EXPECT_FALSE(db().inTransaction());
}

}  // namespace
}  // namespace kv::employees::test
