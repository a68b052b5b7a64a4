// The one list of the tables keyed by the employee number, and moving,
// merging and deleting an employee's rows through it: on a payroll whose
// every listed table holds rows of three employees, each row is followed by
// its row id, so that a row given to the wrong person or left behind shows.

#include "support/TestPayroll.h"

#include "data/EmployeeRows.h"
#include "data/TableLayouts.h"
#include "platform/rtl/Errors.h"
#include "platform/store/Database.h"

#include <QMap>
#include <QSet>

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::data;

namespace {

// table -> row id -> employee number
using Owners = QMap<QString, QMap<qint64, int>>;

// Table and field are compared without regard to case, as the lists and the layouts may write the
// same name differently.
bool listedAsEmployeeNumber(const QString &table, const QString &field)
{
    for (const EmployeeNumberField &f : employeeNumberFields())
        if (f.table.compare(table, Qt::CaseInsensitive) == 0 && f.field.compare(field, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool listedAsOther(const QString &table, const QString &field)
{
    for (const OtherNumberField &f : otherNumberFields())
        if (f.table.compare(table, Qt::CaseInsensitive) == 0 && f.field.compare(field, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

TEST(EmployeeNumberFields, EveryFieldOfAnEmployeeNumberNameIsOnExactlyOneList)
{
    for (const TableLayout &layout : allLayouts().tables)
        for (const store::FieldDef &f : layout.fieldDefs()) {
            // Calculated fields are passed over because they hold no stored number that could be
            // moved or deleted.
            if (f.calculated || !employeeNumberFieldNames().contains(f.name, Qt::CaseInsensitive))
                continue;
            const bool number = listedAsEmployeeNumber(layout.name(), f.name);
            const bool other = listedAsOther(layout.name(), f.name);
            // The two answers must differ. Equal answers mean either that nobody decided about the
            // field or that two lists claim it, and the message says which.
            EXPECT_TRUE(number != other) << layout.name().toStdString() << "." << f.name.toStdString()
                                         << (number ? " is on both lists" : " is on neither list");
        }
}

TEST(EmployeeNumberFields, EveryListedFieldIsAFieldOfADeclaredTable)
{
    QSet<QString> seen;
    for (const EmployeeNumberField &f : employeeNumberFields()) {
        const TableLayout *layout = findTableLayout(f.table);
        ASSERT_NE(layout, nullptr) << f.table.toStdString();
        EXPECT_NE(layout->findField(f.field), nullptr) << f.table.toStdString() << "." << f.field.toStdString();
        for (const QString &per : f.perFields)
            EXPECT_NE(layout->findField(per), nullptr) << f.table.toStdString() << "." << per.toStdString();
        // A table may appear once only: the operations go by this list, and the tests below expect
        // one step and one set of rows per table.
        EXPECT_FALSE(seen.contains(f.table.toLower())) << "listed twice: " << f.table.toStdString();
        seen.insert(f.table.toLower());
    }
    for (const OtherNumberField &f : otherNumberFields()) {
        const TableLayout *layout = findTableLayout(f.table);
        ASSERT_NE(layout, nullptr) << f.table.toStdString();
        EXPECT_NE(layout->findField(f.field), nullptr) << f.table.toStdString() << "." << f.field.toStdString();
    }
    // The employee record itself has to come first in the list.
    EXPECT_TRUE(employeeNumberFields().front().isEmployeeRecord());
}

// Employees 1, 2 and 3; employee n has n rows in every listed table of the
// payroll that allows several and one where one is allowed, each unique row
// on its own period, month or account. (The clock's register copies are
// not in a new payroll yet; the operations pass over a missing table.)
class EmployeeRows : public ::testing::Test {
protected:
    // `payroll` is declared before `db` and so is built first, which this initializer relies on.
    // `db` is a plain reference to the session's database and is valid only while the session
    // keeps that database open.
    EmployeeRows() : db(store::Session::instance().resolve(payroll.payrollFolder()).db.operator*())
    {
        store::Transaction transaction(db);
        for (int n : {1, 2, 3})
            addRows(n);
        transaction.commit();
    }

    void addRows(int n)
    {
        for (const EmployeeNumberField &f : employeeNumberFields()) {
            if (!db.tableExists("main", f.table))
                continue;
            // Employee 3 gets three rows in a table that allows several and one elsewhere. The
            // differing counts make a row credited to the wrong employee visible.
            const int count = f.oneRow == OneRow::No ? n : 1;
            for (int i = 0; i < count; ++i) {
                QStringList columns{store::quoteIdent(f.field)};
                QVariantList values{n};
                for (const QString &per : f.perFields) {
                    columns << store::quoteIdent(per);
                    // Where only one row is allowed, i stays 0 and every employee gets the value
                    // 10. Employees 1 and 2 therefore stand on the same period, month or account,
                    // which the collision test depends on.
                    values << 10 + i;
                }
                // One question mark per value: with one extra field the list is "?,?", for the
                // employee number and the 10.
                const QString marks = QStringList(QList<QString>(values.size(), QStringLiteral("?"))).join(',');
                db.exec(QStringLiteral("INSERT INTO main.%1 (%2) VALUES (%3)")
                            .arg(store::quoteIdent(f.table), columns.join(','), marks),
                        values);
            }
        }
    }

    Owners owners()
    {
        Owners out;
        for (const EmployeeNumberField &f : employeeNumberFields()) {
            if (!db.tableExists("main", f.table))
                continue;
            store::Statement &q = db.prepare(QStringLiteral("SELECT rowid, %1 FROM main.%2")
                                                 .arg(store::quoteIdent(f.field), store::quoteIdent(f.table)));
            // The row id is the key, so a row can be followed while its number changes. A table
            // gets an entry only when it has a row, so the size of the result is the number of
            // tables that hold rows.
            while (q.step())
                out[f.table][q.columnInt(0)] = int(q.columnInt(1));
            q.reset();
        }
        return out;
    }

    static Owners moved(Owners before, const QMap<int, int> &moves)
    {
        // Each number is looked up once in the moves, so they act at the same moment. With 1 to 3
        // and 3 to 7, a row of employee 1 ends at 3 and does not travel on to 7.
        for (auto &rows : before)
            for (auto it = rows.begin(); it != rows.end(); ++it)
                it.value() = moves.value(it.value(), it.value());
        return before;
    }

    void failOnUpdateOf(const QString &table)
    {
        // The trigger makes SQLite abort the first update of a row in the given table. Tables
        // handled earlier have been changed by then, so the test can see whether they are put
        // back.
        db.exec(QStringLiteral("CREATE TRIGGER main.fail_here BEFORE UPDATE ON %1 BEGIN "
                               "SELECT RAISE(ABORT, 'injected failure'); END")
                    .arg(store::quoteIdent(table)));
    }

    test::TestPayroll payroll;
    store::Database &db;
};

TEST_F(EmployeeRows, RenumberingMovesEveryRowOfEveryListedTableToItsOwner)
{
    const Owners before = owners();
    QStringList steps;
    // The moves form a chain: 3 is taken by 1 while its owner goes to 7, and 1 is taken by 2. Done
    // one after another without care, the rows of two employees would run together.
    renumberEmployees(db, {{1, 3}, {3, 7}, {2, 1}}, [&](const EmployeeNumberField &f) { steps << f.table; });
    EXPECT_EQ(owners(), moved(before, {{1, 3}, {3, 7}, {2, 1}}));
    // The callback must report each table that holds rows exactly once.
    EXPECT_EQ(steps.size(), owners().size());
    EXPECT_TRUE(rowsWithoutEmployee(db).isEmpty());
}

TEST_F(EmployeeRows, ARenumberingThatCannotBeDoneChangesNothing)
{
    const Owners before = owners();
    const struct {
        // Each case breaks one rule: the target belongs to an employee who is not moving, two
        // employees share a target, or the target lies outside the permitted numbers.
        const char *why;
        QList<QPair<int, int>> moves;
    } refused[] = {
        {"a number another employee keeps", {{1, 2}}},
        {"two employees onto one number", {{1, 9}, {2, 9}}},
        {"above the range", {{1, 40000}}},
        {"zero", {{1, 0}}},
    };
    for (const auto &r : refused) {
        SCOPED_TRACE(r.why);
        EXPECT_THROW(renumberEmployees(db, r.moves), KovaldiError);
        EXPECT_EQ(owners(), before);
    }
    // These moves are valid in themselves, so the failure comes from the database halfway through.
    // The rows must be restored and no transaction may stay open.
    failOnUpdateOf("Trsaksie");
    EXPECT_THROW(renumberEmployees(db, {{1, 5}, {2, 6}}), DatabaseError);
    EXPECT_EQ(owners(), before);
    EXPECT_FALSE(db.inTransaction());
}

TEST_F(EmployeeRows, DeletingAnEmployeeLeavesNoRowUnderTheNumberAndTouchesNoOtherEmployee)
{
    Owners expected = owners();
    // The expected picture is the old one without the rows of employee 2. Since employees 1 and 3
    // have rows in every table, no table becomes empty and the two maps keep the same keys.
    for (auto &rows : expected)
        for (auto it = rows.begin(); it != rows.end();)
            it = it.value() == 2 ? rows.erase(it) : std::next(it);
    deleteEmployeeRows(db, 2);
    EXPECT_TRUE(rowsOfEmployee(db, 2).isEmpty());
    EXPECT_EQ(owners(), expected);
    EXPECT_TRUE(rowsWithoutEmployee(db).isEmpty());
}

TEST_F(EmployeeRows, AFailedDeletionLeavesTheEmployeeWhole)
{
    const Owners before = owners();
    // The trigger stops the deletion at the LEAVE table, so rows that had already gone from other
    // tables must come back.
    db.exec("CREATE TRIGGER main.fail_here BEFORE DELETE ON \"LEAVE\" BEGIN SELECT RAISE(ABORT, 'injected'); END");
    EXPECT_THROW(deleteEmployeeRows(db, 3), DatabaseError);
    EXPECT_EQ(owners(), before);
}

TEST_F(EmployeeRows, RowsUnderANumberNobodyHasAreFound)
{
    // Two rows under the same unknown number are reported as one entry with a count of 2, not as
    // two entries.
    db.exec("INSERT INTO main.PligVer (No) VALUES (8)");
    db.exec("INSERT INTO main.PligVer (No) VALUES (8)");
    const QList<StrayRows> stray = rowsWithoutEmployee(db);
    ASSERT_EQ(stray.size(), 1);
    EXPECT_EQ(stray.front().table, "PligVer");
    EXPECT_EQ(stray.front().number, 8);
    EXPECT_EQ(stray.front().rows, 2);
}

TEST_F(EmployeeRows, CollidingTablesAreThoseWhereBothEmployeesHoldTheOneAllowedRow)
{
    // Employees 1 and 2 each hold the one allowed row of every such table,
    // on the same period, month and account.
    QStringList refusing;
    // The employee record is left out: both employees always have one, and that is no obstacle to
    // a merge. The order of the list matters too, as the result is compared as a whole.
    for (const EmployeeNumberField &f : employeeNumberFields())
        if (f.oneRow == OneRow::Refuse && !f.isEmployeeRecord() && db.tableExists("main", f.table))
            refusing << f.table;
    EXPECT_EQ(collidingTables(db, 2, 1), refusing);
    const Owners before = owners();
    EXPECT_THROW(mergeEmployeeRows(db, 2, 1), KovaldiError);
    EXPECT_EQ(owners(), before);

    // On another period, month and account there is no collision.
    for (const EmployeeNumberField &f : employeeNumberFields())
        if (f.oneRow != OneRow::No && !f.isEmployeeRecord() && db.tableExists("main", f.table)) {
            // Without extra fields the row of employee 1 can only be removed. With them, it moves
            // to 99 while employee 2 stays on 10, so the rows no longer share a key.
            if (f.perFields.isEmpty())
                db.exec(QStringLiteral("DELETE FROM main.%1 WHERE %2 = 1").arg(store::quoteIdent(f.table), f.field));
            else
                db.exec(QStringLiteral("UPDATE main.%1 SET %2 = 99 WHERE %3 = 1")
                            .arg(store::quoteIdent(f.table), f.perFields.front(), f.field));
        }
    EXPECT_TRUE(collidingTables(db, 2, 1).isEmpty());
}

class Merging : public ::testing::Test {
protected:
    Merging() : db(store::Session::instance().resolve(payroll.payrollFolder()).db.operator*())
    {
        // Only the two employee records exist at first. Each test adds just the rows it needs, so
        // its sums can be checked by hand.
        for (int n : {4, 9})
            db.exec("INSERT INTO main.AANSTEL (Nommer) VALUES (?)", {n});
    }
    // A NULL becomes 0 here, since an empty QVariant converts to 0.
    double value(const QString &sql, const QVariantList &params = {}) { return db.scalar(sql, params).toDouble(); }

    test::TestPayroll payroll;
    store::Database &db;
};

TEST_F(Merging, LedgerHeadRowsOfOneAccountAddUpAndThePaySheetShowsTheMergedBalance)
{
    // 4 keeps the pay sheet; both owe on account 13 (balance slot Bal1,
    // deducted through Bedrag3); only 9 owes on account 15 (Bal3, Bedrag5).
    db.exec("INSERT INTO main.BSTAAT (Nommer, Bedrag3, Bedrag5) VALUES (4, 100.10, 0)");
    db.exec("INSERT INTO main.SKULD1 (Klok, Rekening, Balans) VALUES (4, 13, 500.25), (9, 13, 250.05), (9, 15, 80)");
    db.exec("INSERT INTO main.SKULD2 (Klok, Rekening, Debiet) VALUES (4, 13, 500.25), (9, 13, 250.05), (9, 15, 80)");
    db.exec("INSERT INTO main.LEAVE (KlokNr, BV) VALUES (9, 3)");
    // Employee 9 goes into 4. The heads on account 13 add up to 500.25 + 250.05 = 750.30, and slot
    // Bal1 shows that less the deduction of 100.10, which is 650.20. Account 15 simply changes
    // owner, and with a deduction of 0 its slot shows 80.
    mergeEmployeeRows(db, 9, 4);
    EXPECT_EQ(value("SELECT COUNT(*) FROM main.SKULD1 WHERE Klok = 4 AND Rekening = 13"), 1);
    EXPECT_DOUBLE_EQ(value("SELECT Balans FROM main.SKULD1 WHERE Klok = 4 AND Rekening = 13"), 750.30);
    EXPECT_DOUBLE_EQ(value("SELECT Balans FROM main.SKULD1 WHERE Klok = 4 AND Rekening = 15"), 80);
    // Ledger lines are moved one by one and not added together, so all three are still there.
    EXPECT_EQ(value("SELECT COUNT(*) FROM main.SKULD2 WHERE Klok = 4"), 3);
    EXPECT_DOUBLE_EQ(value("SELECT Bal1 FROM main.BSTAAT WHERE Nommer = 4"), 650.20);
    EXPECT_DOUBLE_EQ(value("SELECT Bal3 FROM main.BSTAAT WHERE Nommer = 4"), 80);
    EXPECT_TRUE(rowsOfEmployee(db, 9).contains({QStringLiteral("AANSTEL"), 1}));
    EXPECT_EQ(rowsOfEmployee(db, 9).size(), 1);  // the record itself stays for its caller
    // An employee cannot be merged into himself; the call must refuse.
    EXPECT_THROW(mergeEmployeeRows(db, 4, 4), KovaldiError);
}

TEST_F(Merging, AFailureHalfWayLeavesBothEmployeesAsTheyWere)
{
    db.exec("INSERT INTO main.SKULD1 (Klok, Rekening, Balans) VALUES (4, 13, 10), (9, 13, 20)");
    db.exec("INSERT INTO main.Trsaksie (Klok, Rekening) VALUES (9, 1)");
    db.exec("CREATE TRIGGER main.fail_here BEFORE UPDATE ON \"Trsaksie\" BEGIN SELECT RAISE(ABORT, 'x'); END");
    EXPECT_THROW(mergeEmployeeRows(db, 9, 4), DatabaseError);
    // The balances must still be 10 and 20. A head of 30 would mean that the addition outlived the
    // failure in the other table.
    EXPECT_DOUBLE_EQ(value("SELECT Balans FROM main.SKULD1 WHERE Klok = 4"), 10);
    EXPECT_DOUBLE_EQ(value("SELECT Balans FROM main.SKULD1 WHERE Klok = 9"), 20);
    EXPECT_EQ(value("SELECT COUNT(*) FROM main.Trsaksie WHERE Klok = 9"), 1);
}

}  // namespace
