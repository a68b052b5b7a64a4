// The master batch file over three payrolls of 2, 3 and 4 included pay
// sheets: created, added to and finalised, each step against its golden
// file and with the batch's state in RESET.INI; a step that fails keeps
// the file and the state.

#include "BankFixture.h"

#include "output/bank/MasterBatch.h"
#include "platform/ini/IniFile.h"
#include "platform/rtl/RtlErrors.h"

#include <QFile>

namespace kv::bank::test {
namespace {

// Holds just what a payment in the batch differs by, so that a payroll can be written below as a
// short table.
struct Row {
    int number;
    const char *name, *account, *branch;
    double net;
};

// Turns the rows into a walk in which each sheet visited is also included. The visit number
// therefore equals the place in the list, and the employee number may still jump, as with 1, 5 and
// 9 in Farm B.
PaySheetWalk walkOf(std::initializer_list<Row> rows)
{
    PaySheetWalk walk;
    for (const Row &r : rows) {
        BankPaySheet s;
        s.visit = ++walk.visited;
        s.number = r.number;
        s.net = r.net;
        // Set for each row, since the rows stand for sheets whose employee was found.
        s.hasEmployee = true;
        s.surnameInitials = r.name;
        s.account = r.account;
        s.branch = r.branch;
        walk.included.push_back(s);
    }
    return walk;
}

// In cents this payroll is 10000 + 20050 = 30050, the total expected after the create step.
const PaySheetWalk kFarmA = walkOf({{1, "ALPHA A", "1000000001", "051001", 100.00},
                                    {2, "BRAVO B", "1000000002", "051001", 200.50}});
// In cents 30000 + 101 + 1 = 30102: each sheet is rounded by itself, and 1.005 counts as 1.01.
const PaySheetWalk kFarmB = walkOf({{1, "CHARLIE C", "2000000001", "632005", 300.00},
                                    {5, "DELTA D", "2000000002", "632005", 1.005},
                                    {9, "ECHO E", "2000000003", "632005", 0.01}});
// In cents 1000099, which brings the whole batch to 30050 + 30102 + 1000099 = 1060251.
const PaySheetWalk kFarmC = walkOf({{1, "FOXTROT F", "3000000001", "470010", 1000},
                                    {2, "GOLF G", "3000000002", "470010", 2000},
                                    {3, "HOTEL H", "3000000003", "470010", 3000},
                                    {4, "INDIA I", "3000000004", "470010", 4000.99}});

// Only the employee's reference changes from payroll to payroll; the date and the other texts stay
// the same for the whole batch.
CatsBoxes boxes(const char *employeeReference)
{
    return {QDate(2025, 3, 28), "Group March", employeeReference, "Group salaries", "Cats.txt"};
}

const BankCompany kFarmCCompany{"Farm C (Pty) Ltd", "1234567890", "470010"};

class MasterBatchFile : public BankFileTest {
protected:
    // The fault is set through a free function and so outlives the test object; left in place it
    // would make the writes of later tests fail.
    void TearDown() override { setWriteFaultForTests({}); }

    // The base class is constructed before this member, so its folder() can already be called
    // here.
    MasterBatch batch{folder()};

    // A failed ASSERT leaves only this helper, not the test that called it. The build comes before
    // the commit, because commit takes the built file and then puts both the file and the state in
    // place.
    void create()
    {
        const BankFile file = batch.buildCreate(boxes("Salary A"), kFarmA);
        ASSERT_TRUE(file.writable()) << file.problems.lines().join('\n').toStdString();
        batch.commit(file, BatchStep::Create, {"FARM A", 3});
    }
    // The false means that the batch stays open for further payrolls. Needs an open batch, so
    // create() must have run before it.
    void add()
    {
        const BankFile file = batch.buildAdd(boxes("Salary B"), {"Farm B", "1", "1"}, kFarmB, false);
        ASSERT_TRUE(file.writable()) << file.problems.lines().join('\n').toStdString();
        batch.commit(file, BatchStep::Add, {"FARM B", 3});
    }
    // Reads the file anew at each call, so a test can compare it before and after a step.
    QByteArray onDisk() const { return fileBytes(batch.filePath()); }
};

TEST_F(MasterBatchFile, ThreePayrollsMakeOneBatchNumberedOnThenItCloses)
{
    create();
    EXPECT_EQ(onDisk(), golden("master_1_create.txt"));
    MasterBatchState s = batch.state();
    EXPECT_TRUE(s.open);
    EXPECT_EQ(s.count, 2);
    EXPECT_EQ(s.totalCents, 30050);
    EXPECT_EQ(s.added, std::vector<BatchEntry>({{"FARM A", 3}}));

    add();
    EXPECT_EQ(onDisk(), golden("master_2_add.txt"));
    s = batch.state();
    EXPECT_EQ(s.count, 5);
    // The three amounts of Farm B are added one by one, to show that 1.005 enters the total as 101
    // cents.
    EXPECT_EQ(s.totalCents, 30050 + 30000 + 101 + 1);
    EXPECT_EQ(s.added, std::vector<BatchEntry>({{"FARM A", 3}, {"FARM B", 3}}));

    const BankFile last = batch.buildAdd(boxes("Salary C"), kFarmCCompany, kFarmC, true);
    ASSERT_TRUE(last.writable()) << last.problems.lines().join('\n').toStdString();
    // The built file speaks for the whole batch and not for the payroll just added: 5 payments
    // from before and 4 of Farm C make 9.
    EXPECT_EQ(last.count, 9);
    EXPECT_EQ(last.totalCents, 1060251);
    batch.commit(last, BatchStep::Finalise, {"FARM C", 3});
    EXPECT_EQ(onDisk(), golden("master_3_finalise.txt"));
    // The name is qualified because the variable being declared already hides the function records
    // within its own initialiser.
    const QStringList records = test::records(onDisk());
    // The header is index 0, so the ninth payment stands at index 9. Its number carries on from
    // the earlier payrolls and does not start again at 1. The contra and the trailer follow only
    // now that the batch is closed.
    EXPECT_EQ(slice(records[9], 6, 10), "0000000009");
    EXPECT_EQ(slice(records[10], 1, 2), "SC");
    EXPECT_EQ(slice(records[11], 10, 7), "0000009");

    s = batch.state();
    EXPECT_FALSE(s.open);
    EXPECT_EQ(s.count, 0);
    EXPECT_EQ(s.totalCents, 0);
    EXPECT_TRUE(s.added.empty());
    const ini::IniFile ini(batch.settingsPath());
    // Closing leaves the keys in the section with zeros and CLOSED, and does not remove them. The
    // whole section is compared, so an entry left over from one of the three payrolls would be
    // noticed too.
    EXPECT_EQ(ini.ReadSectionValues("OORPLASING"),
              QStringList({"AANTAL=0", "TOTAALSENTE=0", "STELSELS=0", "STAAT=CLOSED"}));
}

TEST_F(MasterBatchFile, AnAddWithoutAnOpenBatchIsRefused)
{
    // Closing with the last payroll needs an open batch just as a plain add does.
    for (bool finalise : {false, true}) {
        const BankFile file = batch.buildAdd(boxes("Salary B"), kFarmCCompany, kFarmB, finalise);
        EXPECT_EQ(file.problems.lines(), QStringList("Master batch file: no master batch file is open"));
    }
    EXPECT_FALSE(QFile::exists(batch.filePath()));
}

TEST_F(MasterBatchFile, TheBatchKnowsThePayrollsAndPeriodsAdded)
{
    create();
    // A payroll counts as added only when both its name and its period match: FARM A with period 4
    // is still free.
    EXPECT_TRUE(batch.state().holds({"FARM A", 3}));
    EXPECT_FALSE(batch.state().holds({"FARM A", 4}));
    EXPECT_FALSE(batch.state().holds({"FARM B", 3}));
}

TEST_F(MasterBatchFile, AFailureMidAppendKeepsTheFileAndTheState)
{
    create();
    const QByteArray before = onDisk();
    const QStringList settings = ini::IniFile(batch.settingsPath()).ReadSectionValues("OORPLASING");
    // The fault throws while the file is being written. It is set before buildAdd, which must pass
    // all the same, because building only reads; the error may come from commit alone.
    setWriteFaultForTests([](const QString &path) { throw rtl::InOutError("No space left on device", path); });
    const BankFile file = batch.buildAdd(boxes("Salary B"), kFarmCCompany, kFarmB, true);
    EXPECT_THROW(batch.commit(file, BatchStep::Finalise, {"FARM B", 3}), rtl::InOutError);
    // The file is compared byte for byte and the settings line by line, because a half-done step
    // in either would leave the two at odds and block the next add.
    EXPECT_EQ(onDisk(), before);
    EXPECT_EQ(ini::IniFile(batch.settingsPath()).ReadSectionValues("OORPLASING"), settings);

    setWriteFaultForTests({});
    add();  // the batch goes on where it stood
    // The same golden file as without a failure, so the failed attempt left neither a record nor a
    // number behind.
    EXPECT_EQ(onDisk(), golden("master_2_add.txt"));
}

TEST_F(MasterBatchFile, AFileThatNoLongerMatchesTheBatchIsRefused)
{
    create();
    {
        // The inner block closes the file at its end, so that the added record is on disk before
        // buildAdd reads it.
        QFile f(batch.filePath());
        ASSERT_TRUE(f.open(QIODevice::Append));
        // Index 3 is the first payment of Farm B, 300.00. With it the file holds 3 payments of
        // 30050 + 30000 = 60050 cents while the settings still say 2 of 30050. The split takes the
        // line end away, so it is put back.
        f.write(golden("master_2_add.txt").split('\n')[3] + '\n');  // one SD record more
    }
    const BankFile file = batch.buildAdd(boxes("Salary B"), kFarmCCompany, kFarmB, false);
    ASSERT_EQ(file.problems.size(), 1);
    EXPECT_EQ(file.problems.lines()[0],
              QStringLiteral("Master batch file: \"%1\" does not match the open batch: it holds 3 payments of 60050 "
                             "cents, its settings 2 of 30050")
                  .arg(batch.filePath()));

    // A missing file gets a message of its own, although the settings still call the batch open.
    QFile::remove(batch.filePath());
    EXPECT_TRUE(batch.buildAdd(boxes("Salary B"), kFarmCCompany, kFarmB, false)
                    .problems.lines()[0]
                    .startsWith("Master batch file: \"" + batch.filePath() + "\" cannot be read"));
}

TEST_F(MasterBatchFile, ACreateOverAnOpenBatchStartsANewOne)
{
    create();
    add();
    // The second create replaces the file and the state, so neither the records of Farm B nor its
    // entry remain and the count falls from 5 back to 2.
    create();
    EXPECT_EQ(onDisk(), golden("master_1_create.txt"));
    EXPECT_EQ(batch.state().added, std::vector<BatchEntry>({{"FARM A", 3}}));
    EXPECT_EQ(batch.state().count, 2);
}

TEST_F(MasterBatchFile, AStepWithAProblemWritesNothing)
{
    PaySheetWalk bad = kFarmA;
    // Index 1 is employee 2, the one the message must name. One letter in the account is enough to
    // refuse the whole payroll.
    bad.included[1].account = "12X";
    EXPECT_EQ(batch.buildCreate(boxes("Salary A"), bad).problems.lines(),
              QStringList("Employee 2 (BRAVO B), account number: holds \"X\"; only digits, blanks and dashes may "
                          "stand in it"));
    // The refused file is never committed, so these two lines show that building alone opens no
    // batch and makes no file.
    EXPECT_FALSE(batch.state().open);
    EXPECT_FALSE(QFile::exists(batch.filePath()));
}

}  // namespace
}  // namespace kv::bank::test
