// The payment history's rules: the filter of the four boxes, the level
// check, the repairs in one transaction each, the merge of another payroll's
// history and the export lines.

#include "data/Globals.h"
#include "data/TableLayouts.h"
#include "data/Unitdata.h"
#include "data/login/PasswordHash.h"
#include "platform/rtl/Errors.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Database.h"
#include "platform/store/Table.h"
#include "returns/history/HistoryJournal.h"
#include "support/TestMainWindow.h"
#include "support/TestPayroll.h"

#include <QDir>

#include <gtest/gtest.h>

namespace kv::returns::test {

namespace {

// One history row: period, employee, account, debit, credit, code, description.
struct Row {
    int period;
    int number;
    int account;
    double debit = 0;
    double credit = 0;
    QString code = {};
    QString description = {};
};

class HistoryJournal : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_payroll = new kv::test::TestPayroll(); }
    static void TearDownTestSuite()
    {
        delete s_payroll;
        s_payroll = nullptr;
    }

    void SetUp() override
    {
        m_programFolder = data::ProgramFolder;
        data::ProgramFolder = s_payroll->programFolder();
        fd().closeAll();
        data::setHashIterationsForTests(1000);
        db().exec(QStringLiteral("DELETE FROM main.Trsaksie"));
        db().exec(QStringLiteral("DELETE FROM main.BSTAAT"));
    }

    void TearDown() override
    {
        setHistoryWriteHookForTests({});
        applyHistoryFilter(*fd().Table21, HistoryFilter{});
        fd().closeAll();
        data::setHashIterationsForTests(0);
        data::ProgramFolder = m_programFolder;
    }

    static data::TFormdata &fd() { return s_payroll->formdata(); }
    static store::Database &db() { return *store::Session::instance().database(s_payroll->payrollFolder()); }

    static void add(store::Database &into, const Row &row)
    {
        const qint64 nr =
            into.scalar(QStringLiteral("SELECT COALESCE(MAX(Nr), 0) + 1 FROM main.Trsaksie")).toLongLong();
        into.exec(QStringLiteral("INSERT INTO main.Trsaksie (Nr, Periode, Klok, Rekening, Debiet, Krediet, Kode, "
                                 "Beskrywing) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                  {nr, row.period, row.number, row.account, row.debit, row.credit, row.code, row.description});
    }
    static void add(const Row &row) { add(db(), row); }

    static void addPaySheet(int number)
    {
        db().exec(QStringLiteral("INSERT INTO main.BSTAAT (Nommer) VALUES (?)"), {number});
    }

    // Every row as "period/employee/account debit credit code description",
    // in number order: what a test compares before and after.
    static QStringList history(store::Database &of)
    {
        store::StatementLease rows = of.prepare(QStringLiteral(
            "SELECT Periode, Klok, Rekening, COALESCE(Debiet, 0), COALESCE(Krediet, 0), COALESCE(Kode, ''), "
            "COALESCE(Beskrywing, ''), COALESCE(Klaringno, ''), COALESCE(Ind, '') FROM main.Trsaksie ORDER BY Nr"));
        QStringList result;
        while (rows.step())
            result << QStringLiteral("%1/%2/%3 %4 %5|%6|%7|%8|%9")
                          .arg(rows.columnInt(0))
                          .arg(rows.columnInt(1))
                          .arg(rows.columnInt(2))
                          .arg(rows.columnDouble(3), 0, 'f', 2)
                          .arg(rows.columnDouble(4), 0, 'f', 2)
                          .arg(rows.columnText(5), rows.columnText(6), rows.columnText(7), rows.columnText(8));
        return result;
    }
    static QStringList history() { return history(db()); }

    static HistoryFilter periodFilter(int period)
    {
        HistoryFilter filter;
        filter.period = period;
        return filter;
    }

    static kv::test::TestPayroll *s_payroll;
    QString m_programFolder;
};

kv::test::TestPayroll *HistoryJournal::s_payroll = nullptr;

QList<HistoryFilterBox> boxes(const QString &period, const QString &number, const QString &account, const QString &code)
{
    const auto box = [](const char *caption, const QString &text) {
        return HistoryFilterBox{QString::fromLatin1(caption), !text.isNull(), text};
    };
    return {box("Periode", period), box("Nommer", number), box("Rekening", account), box("Kode", code)};
}

}  // namespace

// The terms follow the box order whatever was ticked first; the code is a
// text value, the numbers whole numbers.
TEST_F(HistoryJournal, FilterOfTheBoxes)
{
    struct Case {
        QString period, number, account, code;
        QString text;
    };
    const Case cases[] = {
        {{}, {}, {}, {}, ""},
        {"3", "12", {}, {}, "(Periode = 3)AND(Klok = 12)"},
        {{}, {}, {}, "4102", "(Kode = '4102')"},
        {" 5 ", {}, "21", "O'B", "(Periode = 5)AND(Rekening = 21)AND(Kode = 'O''B')"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(parseHistoryFilter(boxes(c.period, c.number, c.account, c.code)).text(), c.text)
            << c.text.toStdString();
}

// What a box cannot hold is refused, naming the box: SQL in the period box
// widens nothing.
TEST_F(HistoryJournal, BadFilterBoxesAreRefusedByName)
{
    struct Case {
        QList<HistoryFilterBox> boxes;
        const char *box;
    };
    const Case cases[] = {
        {boxes("5) OR (1=1", {}, {}, {}), "\"Periode\""},
        {boxes("abc", {}, {}, {}), "\"Periode\""},
        {boxes({}, "", {}, {}), "\"Nommer\""},
        {boxes({}, {}, "99999", {}), "\"Rekening\""},
        {boxes({}, {}, {}, ""), "\"Kode\""},
        {boxes({}, {}, {}, "410200"), "\"Kode\""},
    };
    for (const Case &c : cases) {
        try {
            parseHistoryFilter(c.boxes);
            ADD_FAILURE() << "accepted a bad " << c.box;
        } catch (const KovaldiError &error) {
            EXPECT_TRUE(QString::fromUtf8(error.what()).contains(QLatin1String(c.box))) << error.what();
        }
    }
}

TEST_F(HistoryJournal, FilterShowsOnlyItsRowsInTheCursor)
{
    add({3, 12, 1, 0, 100});
    add({3, 13, 1, 0, 200});
    add({4, 12, 1, 0, 300});
    store::Table &rows = *fd().Table21;
    store::OpenFor open(rows);
    applyHistoryFilter(rows, parseHistoryFilter(boxes("3", "12", {}, {})));
    EXPECT_EQ(rows.RecordCount(), 1);
    EXPECT_EQ(rows.FieldByName(QStringLiteral("Krediet")).AsFloat(), 100);
    applyHistoryFilter(rows, HistoryFilter{});
    EXPECT_EQ(rows.RecordCount(), 3);
}

// Only a user of level 3 or 5 unlocks, and nobody is logged in by it.
TEST_F(HistoryJournal, EditingUnlocksForLevelsThreeAndFiveOnly)
{
    db().exec(QStringLiteral("DELETE FROM main.WAGWOORD"));
    const struct {
        const char *user;
        const char *password;
        int level;
    } users[] = {{"Clerk", "one", 1}, {"Payroll", "three", 3}, {"Boss", "five", 5}, {"Four", "four", 4}};
    for (const auto &user : users)
        db().exec(QStringLiteral("INSERT INTO main.WAGWOORD (Gebruiker, Wagwoord, Toegang) VALUES (?, ?, ?)"),
                  {QString::fromLatin1(user.user), data::hashPassword(QString::fromLatin1(user.password)), user.level});
    data::UserLevel = 1;
    const struct {
        const char *typed;
        bool unlocks;
    } cases[] = {{"one", false}, {"three", true}, {"five", true}, {"four", false}, {"", false}, {"Boss", false}};
    for (const auto &c : cases)
        EXPECT_EQ(unlocksHistoryEditing(db(), QString::fromLatin1(c.typed)), c.unlocks) << c.typed;
    EXPECT_EQ(data::UserLevel, 1);
}

// Re-coding takes the codes of the account setup for the rows in view of
// accounts 1 to 20; other accounts and other periods keep theirs.
TEST_F(HistoryJournal, RecodingFollowsTheAccountSetup)
{
    db().exec(QStringLiteral("DELETE FROM main.REKENING WHERE No IN (1, 2, 21)"));
    db().exec(QStringLiteral("INSERT INTO main.REKENING (No, Kode, Klaringno, Indikator) VALUES (1, ?, ?, ?)"),
              {QStringLiteral("3601"), QStringLiteral("C1"), QStringLiteral("Y")});
    db().exec(QStringLiteral("INSERT INTO main.REKENING (No) VALUES (2)"));
    db().exec(QStringLiteral("INSERT INTO main.REKENING (No, Kode) VALUES (21, '9999')"));
    add({3, 12, 1, 0, 100, "old"});
    add({3, 12, 2, 0, 100, "old"});
    add({3, 12, 21, 1, 0, "4142"});
    add({4, 12, 1, 0, 100, "old"});
    EXPECT_EQ(recodeHistory(db(), periodFilter(3)), 2);
    EXPECT_EQ(history(), QStringList({"3/12/1 0.00 100.00|3601||C1|Y", "3/12/2 0.00 100.00||||",
                                      "3/12/21 1.00 0.00|4142|||", "4/12/1 0.00 100.00|old|||"}));
}

// SDL brought in: a hundredth of the period's earnings credits, 0 for an
// employee without earnings, nothing without rows; a second run adds none.
TEST_F(HistoryJournal, SdlRowsAreAddedOncePerEmployeeAndPeriod)
{
    for (int number : {1, 2, 3})
        addPaySheet(number);
    add({5, 1, 1, 0, 6000});
    add({5, 1, 10, 0, 4000});
    add({5, 1, 11, 500, 0});
    add({5, 2, 11, 100, 0});
    add({5, 9, 1, 0, 5000});  // not on the pay sheets
    EXPECT_EQ(addSdlRows(db(), 5, 6, false), 2);
    const QStringList once = history();
    EXPECT_EQ(once.mid(5),
              QStringList({"5/1/21 100.00 0.00|4142|SDL contribution||", "5/2/21 0.00 0.00|4142|SDL contribution||"}));
    EXPECT_EQ(addSdlRows(db(), 5, 6, false), 0);
    EXPECT_EQ(addSdlRows(db(), 5, 6, true), 0);
    EXPECT_EQ(history(), once);
}

TEST_F(HistoryJournal, UifZeroRowsOnlyForTheWorkerRangeAndOnce)
{
    add({5, 1, 1, 0, 100});
    add({5, 2, 1, 0, 100});
    add({6, 1, 12, 3, 0});
    EXPECT_EQ(addUifZeroRows(db(), 1, 12, 1, 1), 1);
    EXPECT_EQ(history().last(), "5/1/12 0.00 0.00|4141|UIF contribution||");
    EXPECT_EQ(addUifZeroRows(db(), 1, 12, 1, 1), 0);
}

TEST_F(HistoryJournal, RemovingSdlAndPayeWorksOnTheRowsInView)
{
    add({5, 1, 21, 10, 0});
    add({5, 1, 3, 0, 7, "4142"});
    add({5, 1, 4, 0, 7, "", "SDL contribution"});
    add({5, 1, 11, 50, 0});
    add({6, 1, 21, 10, 0});
    add({6, 1, 11, 60, 0});
    EXPECT_EQ(removeSdlRows(db(), periodFilter(5)), 3);
    EXPECT_EQ(removePayeValues(db(), periodFilter(5)), 1);
    EXPECT_EQ(history(), QStringList({"5/1/11 0.00 0.00||Value removed - not a tax amount||", "6/1/21 10.00 0.00||||",
                                      "6/1/11 60.00 0.00||||"}));
}

// Without one period in the filter a delete or renumber would take the
// whole history: it is refused.
TEST_F(HistoryJournal, PeriodCommandsNeedOnePeriodFiltered)
{
    add({5, 1, 1, 0, 100});
    HistoryFilter byEmployee;
    byEmployee.number = 1;
    EXPECT_THROW(deletePeriod(db(), HistoryFilter{}, false), KovaldiError);
    EXPECT_THROW(deletePeriod(db(), byEmployee, true), KovaldiError);
    EXPECT_THROW(renumberPeriod(db(), byEmployee, 3), KovaldiError);
    EXPECT_EQ(history().size(), 1);
}

TEST_F(HistoryJournal, DeletingAndRenumberingAPeriod)
{
    add({5, 1, 1, 0, 100});
    add({5, 1, 24, 0, 50});
    add({5, 2, 1, 0, 100});
    add({13, 1, 1, 0, 70});
    add({13, 2, 1, 0, 80});
    EXPECT_EQ(deletePeriod(db(), periodFilter(5), true), 2);
    EXPECT_EQ(history(), QStringList({"5/1/24 0.00 50.00||||", "13/1/1 0.00 70.00||||", "13/2/1 0.00 80.00||||"}));
    HistoryFilter oneEmployee = periodFilter(13);
    oneEmployee.number = 2;
    EXPECT_EQ(renumberPeriod(db(), oneEmployee, 1), 1);
    EXPECT_EQ(renumberPeriod(db(), periodFilter(13), 1), 1);
    EXPECT_EQ(history(), QStringList({"5/1/24 0.00 50.00||||", "1/1/1 0.00 70.00||||", "1/2/1 0.00 80.00||||"}));
    EXPECT_EQ(deletePeriod(db(), periodFilter(1), false), 2);
    EXPECT_EQ(history(), QStringList({"5/1/24 0.00 50.00||||"}));
}

TEST_F(HistoryJournal, NewPeriodNumberMustBeWhole)
{
    EXPECT_EQ(periodNumber(QStringLiteral("7")), 7);
    for (const char *bad : {"", "abc", "1.5", "-1", "40000", "1; DROP"})
        EXPECT_FALSE(periodNumber(QString::fromLatin1(bad))) << bad;
}

// A failure before the commit leaves every row as it was.
TEST_F(HistoryJournal, FailedRepairChangesNothing)
{
    addPaySheet(1);
    add({5, 1, 1, 0, 10000});
    add({5, 1, 21, 1, 0});
    add({5, 1, 11, 5, 0});
    add({6, 1, 1, 0, 100});
    const QStringList before = history();
    setHistoryWriteHookForTests([] { throw KovaldiError(QStringLiteral("disk full")); });
    const std::function<int()> commands[] = {
        [] { return recodeHistory(db(), HistoryFilter{}); },
        [] { return addSdlRows(db(), 1, 12, false); },
        [] { return addUifZeroRows(db(), 1, 12, 1, 5); },
        [] { return removeSdlRows(db(), HistoryFilter{}); },
        [] { return removePayeValues(db(), HistoryFilter{}); },
        [] { return renumberPeriod(db(), periodFilter(5), 9); },
        [] { return deletePeriod(db(), periodFilter(5), false); },
    };
    for (const auto &command : commands) {
        EXPECT_THROW(command(), KovaldiError);
        EXPECT_EQ(history(), before);
        EXPECT_FALSE(db().inTransaction());
    }
}

// ------------------------------------------------------------------ merging

class HistoryMerge : public HistoryJournal {
protected:
    void SetUp() override
    {
        HistoryJournal::SetUp();
        m_other = QDir(data::ProgramFolder).filePath(QStringLiteral("ANDER"));
        QDir(m_other).removeRecursively();
        QDir().mkpath(m_other);
        auto source = store::Database::openFolder(m_other);
        source->createTable(QStringLiteral("main"), *data::findTableLayout(QStringLiteral("Trsaksie")));
        add(*source, {3, 7, 1, 0, 100, "3601"});
        add(*source, {4, 7, 11, 20, 0, "4102"});
        add(*source, {4, 8, 1, 0, 300, "3601"});
        add({1, 1, 1, 0, 50});
    }
    void TearDown() override
    {
        QDir(m_other).removeRecursively();
        HistoryJournal::TearDown();
    }

    QStringList sourceHistory()
    {
        auto source = store::Database::openFolder(m_other);
        return history(*source);
    }

    QString m_other;
};

TEST_F(HistoryMerge, FolderMustBeAPayrollDirectlyUnderTheProgramFolder)
{
    QDir().mkpath(QDir(data::ProgramFolder).filePath(QStringLiteral("LEEG")));
    const char *bad[] = {"../ANDER", "ANDER/../ANDER", "..", "", " ", "a\\b", "ONBEKEND", "LEEG", "TOETS"};
    for (const char *name : bad)
        EXPECT_THROW(mergeSourceFolder(data::ProgramFolder, QString::fromLatin1(name), s_payroll->payrollFolder()),
                     KovaldiError)
            << name;
    EXPECT_EQ(mergeSourceFolder(data::ProgramFolder, QStringLiteral("ANDER"), s_payroll->payrollFolder()), m_other);
}

TEST_F(HistoryMerge, CopiesTheWholeHistoryOrOnePeriod)
{
    const QStringList source = sourceHistory();
    EXPECT_EQ(mergeHistory(db(), m_other, 4), 2);
    EXPECT_EQ(history(),
              QStringList({"1/1/1 0.00 50.00||||", "4/7/11 20.00 0.00|4102|||", "4/8/1 0.00 300.00|3601|||"}));
    EXPECT_EQ(mergeHistory(db(), m_other, 99), 0);
    EXPECT_EQ(mergeHistory(db(), m_other, std::nullopt), 3);
    EXPECT_EQ(history().size(), 6);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(DISTINCT Nr) FROM main.Trsaksie")).toInt(), 6);
    EXPECT_EQ(sourceHistory(), source);
}

// While the copy runs the other payroll cannot be written through the
// open payroll's connection.
TEST_F(HistoryMerge, SourceIsAttachedReadOnly)
{
    bool refused = false;
    setHistoryWriteHookForTests([&refused] {
        try {
            db().exec(QStringLiteral("DELETE FROM mergesource.Trsaksie"));
        } catch (const std::exception &) {
            refused = true;
        }
    });
    const QStringList source = sourceHistory();
    EXPECT_EQ(mergeHistory(db(), m_other, std::nullopt), 3);
    EXPECT_TRUE(refused);
    EXPECT_EQ(sourceHistory(), source);
}

TEST_F(HistoryMerge, FailedMergeCopiesNothing)
{
    const QStringList before = history();
    setHistoryWriteHookForTests([] { throw KovaldiError(QStringLiteral("disk full")); });
    EXPECT_THROW(mergeHistory(db(), m_other, std::nullopt), KovaldiError);
    EXPECT_EQ(history(), before);
    setHistoryWriteHookForTests({});
    EXPECT_EQ(mergeHistory(db(), m_other, 3), 1);  // the source was let go
}

// ------------------------------------------------------------------ exports

TEST_F(HistoryJournal, NumberFormatsOfTheExports)
{
    EXPECT_EQ(fixedNumber(1, 8, 1), "     1.0");
    EXPECT_EQ(fixedNumber(12.5, 10, 2), "     12.50");
    EXPECT_EQ(fixedNumber(12.5, 8, 2), "   12.50");
    EXPECT_EQ(fixedNumber(123456789.5, 8, 2), "123456789.50");
    EXPECT_EQ(generalNumber(0), "0");
    EXPECT_EQ(generalNumber(100), "100");
    EXPECT_EQ(generalNumber(0.1 + 0.2), "0.3");
    EXPECT_EQ(generalNumber(-12.5), "-12.5");
}

TEST_F(HistoryJournal, HistoryAndPastelLines)
{
    db().exec(QStringLiteral("INSERT INTO main.Trsaksie (Nr, Periode, Klok, Rekening, Verwysing, Hoev, Tarief, "
                             "Debiet, Krediet, Beskrywing, Kode) VALUES (1, 3, 12, 1, 'R1', 1, 12.5, 0, 12.5, "
                             "'Overtime, \"double\"', '3601')"));
    add({3, 12, 11, 5, 0, "4102"});
    store::Table &rows = *fd().Table21;
    store::OpenFor open(rows);
    const QStringList all = historyExportLines(rows);
    ASSERT_EQ(all.size(), 4);
    EXPECT_EQ(all[1], "Period,EmployeeNr,Account,Date,Reference,Quantity,Rate,Debit,Credit,Description,Admin,Code,"
                      "Ind,Klaring");
    EXPECT_EQ(all[2], "3,12,1,,R1,     1.0,     12.50,      0.00,     12.50,\"Overtime, \"\"double\"\"\",,3601,,");
    EXPECT_EQ(pastelExportLines(rows), QStringList({"PASTEL EXPORT DATA",
                                                    "Employee nr,Transaction Code,Job Code,Cost Centre,Quantity,"
                                                    "Rate,Amount,Override",
                                                    "12,1,001,002,     1.0,   12.50,   12.50,N"}));
}

// The range of numbers comes from the rows in view, the totals from the
// whole history of the account.
TEST_F(HistoryJournal, PerEmployeeTotalsFromZeroToTheHighest)
{
    add({3, 2, 11, 100.5, 0});
    add({4, 2, 11, 0, 0.5});
    add({4, 3, 11, 10, 0});
    add({4, 3, 12, 7, 0});
    EXPECT_EQ(perEmployeeLines(db(), periodFilter(3), payePerEmployee()),
              QStringList({"PAYE Per Employee", "Number,PAYE", "0,0", "1,0", "2,100", "TOTAL = ,100"}));
    EXPECT_EQ(perEmployeeLines(db(), periodFilter(8), uifPerEmployee()),
              QStringList({"UIF Per Employee", "Number,UIF", "0,0", "TOTAL = ,0"}));
    add({4, -1, 21, 2.5, 0});
    EXPECT_EQ(perEmployeeLines(db(), HistoryFilter{}, sdlPerEmployee()),
              QStringList({"SDL Per Employee", "Number,SDL", "-1,2.5", "0,0", "1,0", "2,0", "3,0", "TOTAL = ,2.5"}));
}

}  // namespace kv::returns::test
