// Labour costing written into a farm database the test builds: the payroll
// matched by its folder as a path (the last row wins, case counts, "\" or
// "/" and a trailing separator do not),
// only that payroll's workers written, the refusals that write nothing, and
// a missing file that is not created.

#include "piecework/HaskveldCosting.h"
#include "piecework/UnitLabourCosting.h"

#include "PieceworkFixture.h"

#include "platform/store/Database.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sqlite3.h>

namespace kv::piecework {
namespace {

class FarmDatabase : public ::testing::Test {
protected:
    FarmDatabase()
    {
        exec("CREATE TABLE Payrolls (No INTEGER PRIMARY KEY, Payroll_Folder TEXT(200))");
        exec("CREATE TABLE Workers (Nr INTEGER PRIMARY KEY AUTOINCREMENT, Name TEXT(40), Payroll INTEGER, "
             "PayrollNo INTEGER, HrTariff REAL, WorkGroup TEXT(40), CostingAmount REAL, Sync BOOLEAN)");
        exec("INSERT INTO Payrolls VALUES (3, '/pay/TOETS/')");
        exec("INSERT INTO Payrolls VALUES (4, '/pay/TOETS/')");  // the later row wins
        exec("INSERT INTO Payrolls VALUES (5, '/pay/ANDER/')");
        exec("INSERT INTO Payrolls VALUES (6, '/pay/toets/')");
        exec("INSERT INTO Workers (Payroll, PayrollNo, CostingAmount) VALUES (4, 7, 1), (4, 7, 2), (4, 9, 3), "
             "(5, 7, 4), (3, 7, 5)");
    }

    QString file() const { return QDir(m_dir.path()).filePath(QStringLiteral("FarmDataFiles.db")); }
    void exec(const char *sql)
    {
        store::SqliteHandle db(file(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        ASSERT_EQ(sqlite3_exec(db.get(), sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    }
    std::vector<double> amounts()
    {
        store::SqliteHandle db(file(), SQLITE_OPEN_READONLY);
        store::Statement st(db.get(), QStringLiteral("SELECT CostingAmount FROM Workers ORDER BY Nr"));
        std::vector<double> out;
        while (st.step())
            out.push_back(st.columnDouble(0));
        return out;
    }

    QTemporaryDir m_dir;
};

TEST_F(FarmDatabase, ThePayrollsWorkersGetTheirAmounts)
{
    const FarmExport done = exportToFarm(m_dir.path(), payrollKey("/pay/TOETS"), {{7, 1000}, {8, 50}, {9, 12.5}});
    EXPECT_EQ(done.message, "Done");
    EXPECT_EQ(done.updated, 3);
    // Both rows of worker 7 of payroll 4; payroll 5's and 3's worker 7 untouched.
    EXPECT_EQ(amounts(), (std::vector<double>{1000, 1000, 12.5, 4, 5}));
}

TEST(PayrollFolders, AreComparedAsPaths)
{
    struct Case {
        const char *stored;
        bool same;
    } const cases[] = {
        {"/pay/TOETS/", true},
        {"/pay/TOETS", true},
        {"\\pay\\TOETS\\", true},
        {"\\pay\\TOETS", true},
        {"/pay\\TOETS/", true},
        {"/pay//TOETS//", true},
        {"/pay/toets/", false},
        {"/pay/TOETS2/", false},
        {"/pay/", false},
        {"/pay/TOETS/x/", false},
        {"", false},
        {"TOETS/", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(samePayrollFolder(QString::fromLatin1(c.stored), "/pay/TOETS/"), c.same) << c.stored;
}

TEST_F(FarmDatabase, AFolderStoredWithBackslashesFindsItsPayroll)
{
    exec("UPDATE Payrolls SET Payroll_Folder = '\\pay\\ANDER' WHERE No = 5");
    const FarmExport done = exportToFarm(m_dir.path(), payrollKey("/pay/ANDER"), {{7, 70}});
    EXPECT_EQ(done.message, "Done");
    EXPECT_EQ(amounts(), (std::vector<double>{1, 2, 3, 70, 5}));
}

TEST_F(FarmDatabase, RefusalsWriteNothing)
{
    struct Case {
        const char *key;
        const char *message;
    } const cases[] = {
        {"/pay/TOETS/2/", "Please do the Payroll setup in Haskveld First."},
        {"/pay/Toets/", "Please do the Payroll setup in Haskveld First."},
        {"/pay/toets/", "Synchronize the workers in Haskveld first, and make sure the payroll setup is correct in "
                        "Haskveld."},
    };
    for (const Case &c : cases)
        EXPECT_EQ(exportToFarm(m_dir.path(), c.key, {{7, 1000}}).message, c.message) << c.key;
    EXPECT_EQ(amounts(), (std::vector<double>{1, 2, 3, 4, 5}));

    exec("ALTER TABLE Workers RENAME COLUMN CostingAmount TO Amount");
    const FarmExport wrong = exportToFarm(m_dir.path(), "/pay/TOETS/", {{7, 1000}});
    EXPECT_TRUE(wrong.message.contains("has no Workers.CostingAmount")) << wrong.message.toStdString();
}

TEST(FarmDatabaseMissing, AWrongFolderIsAMessageAndCreatesNothing)
{
    QTemporaryDir dir;
    for (const QString &folder : {dir.path(), QString()}) {
        const FarmExport missing = exportToFarm(folder, "/pay/TOETS/", {{7, 1000}});
        EXPECT_TRUE(missing.message.startsWith("The Haskveld database")) << missing.message.toStdString();
        EXPECT_EQ(missing.updated, 0);
    }
    EXPECT_FALSE(QFileInfo::exists(QDir(dir.path()).filePath("FarmDataFiles.db")));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty());
}

// The form over the test payroll: the ticked slots make the costing amount
// while it is shown, the export writes it, closing ends the costing mode.
class LabourCostingForm : public test::PieceworkTest {
protected:
    LabourCostingForm()
    {
        addWorker(7, {{"Hoev1", 10}, {"Tarief1", 100}, {"Hoev2", 1}, {"Tarief2", 5}, {"Beskr1", "Wages"}});
        const QString file = QDir(m_farm.path()).filePath(QStringLiteral("FarmDataFiles.db"));
        store::SqliteHandle db(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        const QString sql =
            QStringLiteral("CREATE TABLE Payrolls (No INTEGER, Payroll_Folder TEXT);"
                           "CREATE TABLE Workers (Nr INTEGER PRIMARY KEY, Payroll INTEGER, PayrollNo INTEGER, "
                           "CostingAmount REAL);"
                           "INSERT INTO Payrolls VALUES (4, '%1/'), (5, '/elsewhere/');"
                           "INSERT INTO Workers (Payroll, PayrollNo, CostingAmount) VALUES (4, 7, 0), (5, 7, 0);")
                .arg(m_payroll.payrollFolder());
        EXPECT_EQ(sqlite3_exec(db.get(), sql.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    }
    double workerAmount(int payroll)
    {
        store::SqliteHandle db(QDir(m_farm.path()).filePath(QStringLiteral("FarmDataFiles.db")), SQLITE_OPEN_READONLY);
        store::Statement st(db.get(), QStringLiteral("SELECT CostingAmount FROM Workers WHERE Payroll = ?"));
        st.bindAll({payroll});
        return st.step() ? st.columnDouble(0) : -1;
    }

    QTemporaryDir m_farm;
};

TEST_F(LabourCostingForm, TheTickedSlotsAreExportedToTheFarm)
{
    {
        TFormLabourCosting form;
        form.show();
        EXPECT_EQ(form.CheckBoxes[0]->text(), "Wages");
        EXPECT_TRUE(data::mainWindow().LabourCosting());
        form.Edit1->setText(m_farm.path());
        form.CheckBoxes[0]->click();
        fd().Table16->First();
        EXPECT_EQ(fd().Table16->FieldByName("CostingAmount").AsFloat(), 1000);
        dialogs().answer(ui::mrYes, "Before you export");
        form.SpeedButton1Click();
        EXPECT_EQ(dialogs().last().text, "Done");
        form.done(ui::mrOk);
    }
    EXPECT_EQ(workerAmount(4), 1000);
    EXPECT_EQ(workerAmount(5), 0);  // another payroll's worker 7
    EXPECT_FALSE(data::mainWindow().LabourCosting());
    fd().Table16->Refresh();
    EXPECT_TRUE(fd().Table16->FieldByName("CostingAmount").IsNull());

    // The folder and the ticks come back with the next showing.
    TFormLabourCosting again;
    EXPECT_EQ(again.Edit1->text(), m_farm.path());
    EXPECT_TRUE(again.CheckBoxes[0]->isChecked());
    EXPECT_FALSE(again.CheckBoxes[1]->isChecked());
    again.Edit1->setText(QDir(m_farm.path()).filePath("wrong"));
    dialogs().answer(ui::mrYes);
    again.SpeedButton1Click();
    EXPECT_TRUE(dialogs().last().text.startsWith("The Haskveld database")) << dialogs().last().text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(QDir(m_farm.path()).filePath("wrong")));
}

}  // namespace
}  // namespace kv::piecework
