#include "paysheet/LedgerCheck.h"

#include "platform/rtl/Errors.h"
#include "platform/store/Database.h"
#include "platform/store/Table.h"
#include "support/TestPayroll.h"

#include <QApplication>
#include <QDate>

#include <gtest/gtest.h>

#include <vector>

namespace kv::paysheet {
namespace {

using Row = QStringList;  // a ledger line's values as text, in field order

const QString kFailureFound =
    QStringLiteral("Foute op SKULD2.DB lêer gevind. Kovaldi gaan die fout outomaties probeer herstel");
const QString kRepaired = QStringLiteral("Die fout is suksesvol herstel");
const QStringList kFields{"Datum", "Verw", "Besonderhede", "Debiet", "Krediet",
                          "Balans", "Bygewerk", "Rekening", "Klok"};

enum class Damage { RefusesRows, RefusesDeletes, LacksAColumn, Missing };

class LedgerCheck : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_payroll = new test::TestPayroll(); }
    static void TearDownTestSuite()
    {
        delete s_payroll;
        s_payroll = nullptr;
    }

    void SetUp() override { freshLedger(); }

    // An empty, sound SKULD2 and no SKULD3.
    void freshLedger()
    {
        dialogs().clear();
        db().dropTable("main", "SKULD3");
        db().dropTable("main", "SKULD2");
        db().createTable("main", *store::Table::knownLayout("SKULD2"));
    }

    void TearDown() override
    {
        s_payroll->formdata().closeAll();
        EXPECT_EQ(dialogs().problems(), QString());
    }

    const QString &folder() { return s_payroll->payrollFolder(); }
    store::Database &db() { return *store::Session::instance().database(folder()); }
    ui::ScriptedDialogs &dialogs() { return s_payroll->dialogs(); }

    void addLine(int account, int employee, const QString &reference, double debit, double credit)
    {
        store::Table lines;
        lines.SetDatabaseName(folder());
        lines.SetTableName("SKULD2");
        lines.Open();
        lines.Append();
        lines["Datum"].SetValue(QDate(2025, 3, 1).addDays(lines.RecordCount()));
        lines["Verw"].SetAsString(reference);
        lines["Besonderhede"].SetAsString("Lening " + reference);
        lines["Debiet"].SetAsFloat(debit);
        lines["Krediet"].SetAsFloat(credit);
        lines["Balans"].SetAsFloat(debit - credit);
        lines["Bygewerk"].SetAsString("Klerk");
        lines["Rekening"].SetAsInteger(account);
        lines["Klok"].SetAsInteger(employee);
        lines.Post();
    }

    void addLines()
    {
        addLine(14, 7, "A1", 500, 0);
        addLine(14, 7, "A2", 0, 125.25);
        addLine(15, 3, "B1", 80, 0);
    }

    void damage(Damage kind)
    {
        switch (kind) {
        case Damage::RefusesRows:
            db().exec("CREATE TRIGGER \"SKULD2_damaged\" BEFORE INSERT ON \"SKULD2\" "
                      "BEGIN SELECT RAISE(ABORT, 'damaged'); END");
            break;
        case Damage::RefusesDeletes:
            db().exec("CREATE TRIGGER \"SKULD2_damaged\" BEFORE DELETE ON \"SKULD2\" "
                      "BEGIN SELECT RAISE(ABORT, 'damaged'); END");
            break;
        case Damage::LacksAColumn:
            db().exec("CREATE TABLE \"Old\" AS SELECT \"Datum\", \"Verw\", \"Besonderhede\", \"Debiet\", "
                      "\"Krediet\", \"Balans\", \"Rekening\", \"Klok\" FROM \"SKULD2\"");
            db().dropTable("main", "SKULD2");
            db().exec("ALTER TABLE \"Old\" RENAME TO \"SKULD2\"");
            break;
        case Damage::Missing: db().dropTable("main", "SKULD2"); break;
        }
    }

    bool exists(const QString &table) { return db().tableExists("main", table); }

    // The rows of a table in storage order; fields it lacks read as "".
    std::vector<Row> rows(const QString &table)
    {
        const QStringList columns = db().columnNames("main", table);
        std::vector<Row> out;
        store::StatementLease st = db().prepare(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table));
        while (st.step()) {
            Row row;
            for (const QString &f : kFields) {
                const int c = int(columns.indexOf(f));
                row << (c < 0 ? QString() : st.column(c).toString());
            }
            out.push_back(row);
        }
        st.reset();
        return out;
    }

    void expectTablesOpen()
    {
        EXPECT_TRUE(s_payroll->formdata().Table1->Active());
        EXPECT_TRUE(s_payroll->formdata().Table18->Active());
        EXPECT_TRUE(s_payroll->formdata().Table19->Active());
    }

    static test::TestPayroll *s_payroll;
};

test::TestPayroll *LedgerCheck::s_payroll = nullptr;

TEST_F(LedgerCheck, AHealthyLedgerIsLeftAsItWas)
{
    addLines();
    const std::vector<Row> before = rows("SKULD2");
    s_payroll->formdata().Table19->Open();

    checkLedgerTable(s_payroll->formdata());

    EXPECT_EQ(rows("SKULD2"), before);
    EXPECT_FALSE(exists("SKULD3"));
    EXPECT_TRUE(dialogs().shown().empty());
    expectTablesOpen();
}

TEST_F(LedgerCheck, ADamagedLedgerIsRebuiltWithItsRowsOnce)
{
    struct Case {
        const char *name;
        Damage damage;
    } const cases[] = {
        {"refuses new rows", Damage::RefusesRows},
        {"refuses to delete rows", Damage::RefusesDeletes},
        {"lacks a column", Damage::LacksAColumn},
        {"is missing", Damage::Missing},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        freshLedger();
        addLines();
        damage(c.damage);
        const std::vector<Row> damaged = exists("SKULD2") ? rows("SKULD2") : std::vector<Row>{};
        ASSERT_FALSE(ledgerTableWritable(folder()));

        checkLedgerTable(s_payroll->formdata());

        EXPECT_EQ(dialogs().texts(), QStringList({kFailureFound, kRepaired}));
        EXPECT_EQ(rows("SKULD2"), damaged);  // the saved rows, each once
        EXPECT_EQ(exists("SKULD3"), c.damage != Damage::Missing);
        if (exists("SKULD3")) {
            EXPECT_EQ(rows("SKULD3"), damaged);
        }
        EXPECT_TRUE(ledgerTableWritable(folder()));
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        expectTablesOpen();
        s_payroll->formdata().closeAll();
    }
}

TEST_F(LedgerCheck, ARepeatedRebuildReplacesTheEarlierCopy)
{
    addLines();
    damage(Damage::RefusesRows);
    checkLedgerTable(s_payroll->formdata());
    addLine(16, 9, "C1", 42, 0);
    const std::vector<Row> second = rows("SKULD2");
    damage(Damage::RefusesRows);
    dialogs().clear();

    checkLedgerTable(s_payroll->formdata());

    EXPECT_EQ(rows("SKULD2"), second);
    EXPECT_EQ(rows("SKULD3"), second);
    EXPECT_EQ(dialogs().texts(), QStringList({kFailureFound, kRepaired}));
}

TEST_F(LedgerCheck, AFailedRebuildLeavesBothTablesAsTheyWere)
{
    addLines();
    damage(Damage::RefusesRows);
    checkLedgerTable(s_payroll->formdata());  // an earlier rebuild's copy
    const std::vector<Row> earlierCopy = rows("SKULD3");
    addLine(16, 9, "C1", 42, 0);
    damage(Damage::RefusesRows);
    const std::vector<Row> damaged = rows("SKULD2");
    // The fresh table cannot be made: another table holds its index names.
    QStringList indexes;
    store::StatementLease st = db().prepare("SELECT name FROM sqlite_master WHERE type='index' AND tbl_name='SKULD2'");
    while (st.step())
        indexes << st.columnText(0);
    st.reset();
    ASSERT_FALSE(indexes.isEmpty());
    for (const QString &name : indexes) {
        db().exec(QStringLiteral("DROP INDEX \"%1\"").arg(name));
        db().exec(QStringLiteral("CREATE INDEX \"%1\" ON \"SKULD1\" (\"Klok\")").arg(name));
    }
    dialogs().clear();

    EXPECT_THROW(checkLedgerTable(s_payroll->formdata()), DatabaseError);

    EXPECT_EQ(rows("SKULD2"), damaged);
    EXPECT_EQ(rows("SKULD3"), earlierCopy);
    EXPECT_FALSE(ledgerTableWritable(folder()));
    EXPECT_EQ(dialogs().texts(), QStringList({kFailureFound}));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(s_payroll->formdata().Table19->Active());
    for (const QString &name : indexes)
        db().exec(QStringLiteral("DROP INDEX \"%1\"").arg(name));
}

TEST_F(LedgerCheck, TheTestRowLeavesNoTrace)
{
    addLines();
    const std::vector<Row> before = rows("SKULD2");

    EXPECT_TRUE(ledgerTableWritable(folder()));
    damage(Damage::RefusesDeletes);  // the test row is posted, then cannot be deleted
    EXPECT_FALSE(ledgerTableWritable(folder()));

    EXPECT_EQ(rows("SKULD2"), before);
}

}  // namespace
}  // namespace kv::paysheet
