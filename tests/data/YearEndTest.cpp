// The year end without its dialog: the checks of the new name, a small
// payroll carried into the new year table by table, and runs that must leave
// no new payroll behind.

#include "data/PayrollFolders.h"
#include "data/payrolls/YearEnd.h"
#include "platform/ini/IniFile.h"
#include "platform/rtl/Errors.h"
#include "platform/rtl/RtlErrors.h"
#include "platform/store/Database.h"
#include "support/TestPayroll.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace kv::data {
namespace {

// One row of the name check: the name typed, the language of the message and the message expected.
// An empty problem means that the name is accepted.
struct NameCase {
    const char *name;
    bool english;
    const char *problem;
};

// Nine characters with blanks in them, "A B C D E", must be called too long, which shows that the
// length is checked before the characters. "Wage2026" has exactly eight and passes.
TEST(YearEndNames, AreCheckedForEmptinessLengthAndSpecialCharactersInThatOrder)
{
    const char *special = "The company name is incorrect. Do not include special characters.";
    const char *tooLong = "The company name is too long - 8 characters max.";
    const NameCase cases[] = {
        {"", true, "The company name for the new year is not completed. "},
        {"", false, "Vul eers die naam van die firma in vir die volgende jaar. "},
        {"Wage2026", true, ""},
        {"W_26", true, ""},
        {"Wage20261", true, tooLong},
        {"A B C D E", true, tooLong},
        {"W-26", true, special}, {"W 26", true, special}, {"W.26", true, special}, {"W,26", true, special},
        {"W/26", true, special}, {"W\\26", true, special}, {"W\"26", true, special}, {"W;26", true, special},
        {"W:26", true, special},
    };
    for (const NameCase &c : cases)
        EXPECT_EQ(yearEndNameProblem(QString::fromLatin1(c.name), c.english), QString::fromLatin1(c.problem))
            << "\"" << c.name << "\"";
}

// Each test gets its own payroll, seeded as an old year standing at period 3. The seeds are chosen
// so that a value carried over differs from one that is reset.
class YearEndTest : public ::testing::Test {
protected:
    YearEndTest()
    {
        // The periods are cleared first so that the old year holds exactly the three added here,
        // which the tests count again after the run.
        exec("DELETE FROM PERIODES");
        // For n = 2 the dates are 2026-02-01 and 2026-02-28. The zero before the month is fixed
        // text, so this pattern holds for one-digit periods only.
        for (int n = 1; n <= 3; ++n)
            exec("INSERT INTO PERIODES (Periodenr, Opdateer, Begindatum, Einddatum) VALUES (?, 'JA', ?, ?)",
                 {n, QStringLiteral("2026-0%1-01").arg(n), QStringLiteral("2026-0%1-28").arg(n)});
        exec("UPDATE FIRMA SET Periode = 3, Belastingjaar = 2026, BetaalPeriode = 'Maandeliks'");
        for (int n : {1, 2})
            exec("INSERT INTO AANSTEL (Nommer, \"Van & voorletters\") VALUES (?, ?)", {n, QStringLiteral("E%1").arg(n)});
        // The second employee gets no row here, so the counts expected later differ: two in
        // AANSTEL, one in BSTAAT.
        exec("INSERT INTO BSTAAT (Nommer, Naam, Bedrag3) VALUES (1, 'E1', 25)");
        // This row and the next belong to period 3; their tables must arrive in the new year
        // empty.
        exec("INSERT INTO Bstaat1 (Periode, Nommer) VALUES (3, 1)");
        exec("INSERT INTO Trsaksie (Periode, Klok, Rekening, Krediet) VALUES (3, 1, 1, 100)");
        // Debit and credit stand on separate rows with the other column left null. SUM skips
        // nulls, so the carried table must add up to 40 + 15 = 55.
        exec("INSERT INTO SKULD2 (Klok, Rekening, Debiet) VALUES (1, 13, 40)");
        exec("INSERT INTO SKULD2 (Klok, Rekening, Krediet) VALUES (2, 14, 15)");
        // One row of defaults is enough here: a count of 0 in the new year then means emptied and
        // 1 means carried.
        exec("INSERT INTO PWMain DEFAULT VALUES");
        exec("INSERT INTO PWDetail DEFAULT VALUES");
        exec("INSERT INTO Activities DEFAULT VALUES");
        exec("INSERT INTO MToedeel DEFAULT VALUES");
        exec("INSERT INTO Klokstel DEFAULT VALUES");  // not on the list: stays behind
        // The two keys tell a reset from a copy: FileNr must go from 7 back to 1, while Other must
        // keep its x.
        ini::IniFile(oldFile("ETIini.ini")).WriteString(QStringLiteral("ETI"), QStringLiteral("FileNr"), QStringLiteral("7"));
        ini::IniFile(oldFile("ETIini.ini")).WriteString(QStringLiteral("ETI"), QStringLiteral("Other"), QStringLiteral("x"));
        ini::IniFile(oldFile("verwerk.ini")).WriteString(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"));
    }

    // The params are bound to the question marks in the order given.
    void exec(const char *sql, const QVariantList &params = {})
    {
        store::Session::instance().database(m_payroll.payrollFolder())->exec(QString::fromUtf8(sql), params);
    }
    // Builds the path only; the file need not exist, as with the JOERNAAL.DB expected in the
    // missing list.
    QString oldFile(const char *name) const { return QDir(m_payroll.payrollFolder()).filePath(QLatin1String(name)); }
    // Matches the default name in yearEnd(); a run given another name has to be looked up
    // elsewhere.
    QString newFolder() const { return QDir(m_payroll.programFolder()).filePath(QStringLiteral("NEW26")); }

    // The two dates become the begin and end of the new year's single period.
    YearEndRun yearEnd(const QString &name = QStringLiteral("NEW26")) const
    {
        return {m_payroll.programFolder(), QStringLiteral("TOETS"), name, QDate(2026, 3, 1), QDate(2026, 3, 31)};
    }

    // Rows of a table in a folder, through a connection of the test's own.
    static int rows(const QString &folder, const char *table)
    {
        auto db = store::Database::openFolder(folder);
        // A table that is absent gives -1, so the tests can tell it from one carried over empty,
        // which gives 0.
        if (!db->tableExists(QStringLiteral("main"), QLatin1String(table)))
            return -1;
        return db->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toInt();
    }
    static QVariant value(const QString &folder, const char *sql)
    {
        return store::Database::openFolder(folder)->scalar(QString::fromUtf8(sql));
    }

    // Nothing but the program folder's own entries and the old payroll.
    QStringList programFolderEntries() const
    {
        // Hidden folders are listed because a year end's working folder starts with a dot; without
        // the flag one left behind would go unnoticed. Plain files are not compared.
        return QDir(m_payroll.programFolder()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    test::TestPayroll m_payroll;
};

TEST_F(YearEndTest, TheNewYearCarriesTheTablesAndRestartsAtPeriodOne)
{
    // A table absent from the old year must not stop the run; it is reported in the missing list
    // instead.
    exec("DROP TABLE JOERNAAL");
    QStringList missing;
    runYearEnd(yearEnd(), missing);
    const QString n = newFolder();

    struct Expected {
        const char *table;
        int rows;
    } const tables[] = {
        {"AANSTEL", 2}, {"BSTAAT", 1},   {"Bstaat1", 0},    {"Trsaksie", 0}, {"MToedeel", 0},
        {"PWMain", 0},  {"PWDetail", 0}, {"Activities", 1}, {"PERIODES", 1}, {"FIRMA", 1},
        {"SKULD2", 2},  {"Klokstel", -1}, {"JOERNAAL", -1},
    };
    for (const Expected &t : tables)
        EXPECT_EQ(rows(n, t.table), t.rows) << t.table;
    // In SQLite joining a null to text gives null, so this one comparison also fails when any of
    // the four fields was left unfilled.
    EXPECT_EQ(value(n, "SELECT Periodenr || ' ' || Opdateer || ' ' || Begindatum || ' ' || Einddatum FROM PERIODES"),
              QStringLiteral("1 NEE 2026-03-01 2026-03-31"));
    // The cast keeps a year stored as a real number from reading 2026.0.
    EXPECT_EQ(value(n, "SELECT Periode || ' ' || CAST(Belastingjaar AS INTEGER) FROM FIRMA").toString(), QStringLiteral("1 2026"));
    EXPECT_EQ(value(n, "SELECT SUM(Debiet) + SUM(Krediet) FROM SKULD2").toDouble(), 55);
    EXPECT_EQ(value(n, "SELECT Bedrag3 FROM BSTAAT").toDouble(), 25);
    // The indexes come along with the tables.
    EXPECT_EQ(value(n, "SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND tbl_name = 'Trsaksie'"),
              value(m_payroll.payrollFolder(), "SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND tbl_name = 'Trsaksie'"));

    EXPECT_EQ(ini::IniFile(QDir(n).filePath(QStringLiteral("ETIini.ini"))).ReadString(QStringLiteral("ETI"), QStringLiteral("FileNr"), {}),
              QStringLiteral("1"));
    EXPECT_EQ(ini::IniFile(QDir(n).filePath(QStringLiteral("ETIini.ini"))).ReadString(QStringLiteral("ETI"), QStringLiteral("Other"), {}),
              QStringLiteral("x"));
    EXPECT_TRUE(QFile::exists(QDir(n).filePath(QStringLiteral("verwerk.ini"))));
    for (const QString &marker : QDir(m_payroll.payrollFolder()).entryList({QStringLiteral("Ver20*.txt")}))
        EXPECT_TRUE(QFile::exists(QDir(n).filePath(marker))) << marker.toStdString();
    EXPECT_EQ(missing, QStringList{oldFile("JOERNAAL.DB")});

    // The old year is only read.
    const QString o = m_payroll.payrollFolder();
    // The counts are those the fixture seeded, so emptying or renumbering the old tables instead
    // of the copies would show here.
    EXPECT_EQ(rows(o, "Trsaksie"), 1);
    EXPECT_EQ(rows(o, "PERIODES"), 3);
    EXPECT_EQ(value(o, "SELECT Periode FROM FIRMA").toInt(), 3);
    EXPECT_EQ(ini::IniFile(oldFile("ETIini.ini")).ReadString(QStringLiteral("ETI"), QStringLiteral("FileNr"), {}),
              QStringLiteral("7"));
}

TEST_F(YearEndTest, WithoutAnEtiFileTheCounterStillStartsAtOneAndTheEtiTablesFollowTheReport)
{
    QFile::remove(oldFile("ETIini.ini"));
    exec("DROP TABLE ETIReport");
    QStringList missing;
    runYearEnd(yearEnd(), missing);
    EXPECT_EQ(ini::IniFile(QDir(newFolder()).filePath(QStringLiteral("ETIini.ini"))).ReadString(QStringLiteral("ETI"), QStringLiteral("FileNr"), {}),
              QStringLiteral("1"));
    // Carried only when the old year holds ETIReport, whatever their own files.
    EXPECT_EQ(rows(newFolder(), "ETIMaand"), -1);
    // ETI_split is expected empty but present, so it does not depend on ETIReport as the two
    // tables before it do.
    EXPECT_EQ(rows(newFolder(), "ETIReport1"), -1);
    EXPECT_EQ(rows(newFolder(), "ETI_split"), 0);
    // Unlike JOERNAAL, the dropped ETIReport is not reported as missing.
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QLatin1Char(' ')).toStdString();
}

TEST_F(YearEndTest, ARunThatFailsHalfWayLeavesNoNewPayrollAndTheOldOneIntact)
{
    const QStringList before = programFolderEntries();
    QStringList missing;
    QStringList seen;
    // The run calls this with the name of each item it reaches, and an exception thrown from it
    // ends the run. That stands in for a disk filling up partway.
    const auto failAtLedger = [&seen](const QString &item) {
        seen << item;
        if (item == QLatin1String("SKULD1"))
            throw rtl::InOutError(QStringLiteral("disk full"), QStringLiteral("SKULD1"));
    };
    EXPECT_THROW(runYearEnd(yearEnd(), missing, failAtLedger), rtl::InOutError);
    // Shows that the run had got as far as AANSTEL before it failed; otherwise there might have
    // been nothing to undo.
    EXPECT_TRUE(seen.contains(QStringLiteral("AANSTEL")));
    EXPECT_FALSE(QDir(newFolder()).exists());
    EXPECT_EQ(programFolderEntries(), before);  // no temporary folder left either
    EXPECT_EQ(rows(m_payroll.payrollFolder(), "Trsaksie"), 1);
    EXPECT_EQ(value(m_payroll.payrollFolder(), "SELECT Periode FROM FIRMA").toInt(), 3);

    // The new-year step failing after every copy is undone the same way.
    EXPECT_THROW(runYearEnd(yearEnd(), missing,
                            [](const QString &item) {
                                if (item == QLatin1String("new year"))
                                    throw KovaldiError(QStringLiteral("stop"));
                            }),
                 KovaldiError);
    EXPECT_EQ(programFolderEntries(), before);
}

// The process's file-creation mask for a test's length.
class ScopedUmask {
public:
    // umask sets the new mask and returns the previous one, so a single call both saves and
    // replaces it. The mask belongs to the whole process, not to one thread.
    explicit ScopedUmask(mode_t mask) : m_old(::umask(mask)) {}
    // The destructor also runs when a failed ASSERT returns from the test early, so later tests
    // get their own mask back.
    ~ScopedUmask() { ::umask(m_old); }
    // A copy would put the old mask back a second time, perhaps over one set since.
    ScopedUmask(const ScopedUmask &) = delete;
    ScopedUmask &operator=(const ScopedUmask &) = delete;

private:
    mode_t m_old;
};

TEST_F(YearEndTest, TheNewPayrollFolderHasThePermissionsOfEveryPayrollFolder)
{
    // Fixes the outcome whatever mask the tests are started with: a folder asked for with 0777
    // becomes 0777 less 022, which is 0755.
    const ScopedUmask mask(022);
    QStringList missing;
    runYearEnd(yearEnd(), missing);
    // Made as the payroll creation makes a payroll's folder.
    const QDir program(m_payroll.programFolder());
    ASSERT_TRUE(program.mkdir(QStringLiteral("MADE")));
    const QFile::Permissions made = QFileInfo(program.filePath(QStringLiteral("MADE"))).permissions();

    EXPECT_EQ(QFileInfo(newFolder()).permissions(), made);
    // Equality alone would also hold if both folders were closed to others, so reading and
    // entering are checked separately.
    EXPECT_TRUE(made.testFlag(QFile::ReadOther) && made.testFlag(QFile::ExeOther));
}

// What the start runs: the folder of a killed year end goes, that of the
// year end running stays.
TEST_F(YearEndTest, AKilledYearEndsFolderIsRemovedAndARunningOnesIsNot)
{
    const QDir program(m_payroll.programFolder());
    // The folder inside makes the leftover non-empty, so it has to be removed with its contents.
    ASSERT_TRUE(program.mkpath(QStringLiteral(".yearend-k1ll3d/Verslae")));
    QStringList missing;
    // Starts with an entry so that the check for an empty list fails if the callback never reached
    // the recovery.
    QStringList problems{QStringLiteral("not run")};
    // The recovery is called from inside the run, at its "new year" step, while the working folder
    // of that run is still in use.
    runYearEnd(yearEnd(), missing, [&](const QString &item) {
        if (item == QLatin1String("new year"))
            problems = recoverInterruptedWork(m_payroll.programFolder());
    });
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
    // The run could finish only because the recovery left its folder alone.
    EXPECT_EQ(rows(newFolder(), "PERIODES"), 1);
    // Neither folder may remain: the recovery removes the killed one, and the finished run leaves
    // none of its own.
    EXPECT_TRUE(program.entryList({QStringLiteral(".yearend-*")}, QDir::Dirs | QDir::Hidden).isEmpty());
}

TEST_F(YearEndTest, ANameThatExistsInAnyLetterCaseIsRefused)
{
    // An empty folder is enough to take a name; it need not hold a payroll.
    QDir(m_payroll.programFolder()).mkdir(QStringLiteral("Wage26"));
    const QStringList before = programFolderEntries();
    for (const char *name : {"TOETS", "toets", "WAGE26", "wage26"}) {
        QStringList missing;
        try {
            runYearEnd(yearEnd(QString::fromLatin1(name)), missing);
            // Records the failure without leaving the loop, so the remaining names are still
            // tried.
            ADD_FAILURE() << name << " accepted";
        } catch (const KovaldiError &e) {
            EXPECT_EQ(e.message(), kYearEndNameInvalid) << name;
        }
        EXPECT_TRUE(missing.isEmpty());
    }
    EXPECT_EQ(programFolderEntries(), before);
    // A free name must be reported as free, or a check that refuses everything would pass this
    // test.
    EXPECT_FALSE(yearEndNameTaken(m_payroll.programFolder(), QStringLiteral("Wage27")));
}

}  // namespace
}  // namespace kv::data
