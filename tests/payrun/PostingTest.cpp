// Posting a period: every row written for a small payroll against rows worked
// out by hand, the refusals that write nothing, a failure half-way that
// leaves every table as it was, the employer amounts' own savepoint, the
// next period of the calendar and the balance slots.

#include "payrun/Posting.h"
#include "payrun/PostingRows.h"
#include "payrun/PostedCorrections.h"

#include "data/Globals.h"
#include "data/PayRun.h"
#include "data/PeriodDates.h"
#include "data/Unitdata.h"
#include "data/login/AccessCode.h"
#include "data/login/PasswordHash.h"
#include "payrun/EmpDetail.h"
#include "platform/rtl/Errors.h"
#include "platform/rtl/Regional.h"
#include "platform/rtl/Rounding.h"
#include "platform/rtl/RtlErrors.h"
#include "platform/store/Database.h"
#include "platform/store/Table.h"
#include "platform/ui/ProgressForm.h"
#include "support/TestMainWindow.h"
#include "support/TestPayroll.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVariantMap>

#include <gtest/gtest.h>

// GoogleTest finds this overload by argument-dependent lookup, so it stands in the global
// namespace beside QString. A failed comparison of two QStringLists prints its elements through it
// as well, which keeps the row texts below readable.
static void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace kv::payrun::test {
namespace {

// The dataset has to be in edit or append state already, and the caller posts. A QVariantMap is
// sorted by key, so the fields are set in the order of their names and not in the order written in
// the braces.
void setAll(store::DataSet &ds, const QVariantMap &values)
{
    for (auto it = values.begin(); it != values.end(); ++it)
        ds.FieldByName(it.key()).SetValue(it.value());
}

// The period under test is a whole calendar month, so the monthly period after it is expected to
// be 1 to 30 April.
const QDate kBegin(2025, 3, 1);
const QDate kEnd(2025, 3, 31);

// Each test starts on a payroll of its own with period 1 (March 2025) current, in the calendar and
// not yet posted. A test adds pay sheets, queues the answers to the questions it expects, posts,
// and then reads the tables back as text through rows().
class Posting : public ::testing::Test {
protected:
    // The current folder is noted here, before the body changes it. The regional settings are
    // pinned so that the texts compared below do not depend on the machine's own.
    Posting() : m_previous(QDir::currentPath()), m_regional({QLatin1Char('.'), QLatin1Char(','), "dd/MM/yyyy"})
    {
        QDir::setCurrent(m_payroll.payrollFolder());
        m_window.gebruiker = QStringLiteral("Klerk");
        // Level 3 is one that posting accepts; the refusal test shows levels 1 and 4 being turned
        // away.
        data::UserLevel = 3;
        // A global that outlives the fixture. Without this line a test could pass on the success
        // of the test before it.
        data::PostingSucceeded = false;
        for (store::Table *t : {fd().Tablemagt, fd().Table1, fd().Table6, fd().Table16, fd().Table12})
            t->Open();
        // Periode has to name a row of the calendar, which addPeriod supplies below; a company
        // pointing at a period that is not there is refused.
        setCompany({{"Afronding", "01c"}, {"Afronding1", "Na Bo"}, {"Periode", 1}, {"BPerDatum", kBegin},
                    {"EPerDatum", kEnd}, {"BetaalPeriode", "Maandeliks"}});
        data::fillPayRunState(fd());
        addPeriod(1, kBegin, kEnd);
        // One record of zeros, there to be removed: a successful posting has to delete the file,
        // and a failed one has to leave it. The tests look at its existence and not at its
        // content.
        QFile dat(empDetailPath(m_payroll.payrollFolder()));
        dat.open(QIODevice::WriteOnly);
        dat.write(QByteArray(kEmpDetailRecordSize, '\0'));
    }
    // The body runs before the members are destroyed, so the tables are closed and the folder is
    // left while m_payroll still exists. The globals are put back because the next test shares
    // them.
    ~Posting() override
    {
        data::resetPayRunState();
        data::UserLevel = 0;
        fd().closeAll();
        QDir::setCurrent(m_previous);
    }

    data::TFormdata &fd() { return *data::Formdata; }
    ui::ScriptedDialogs &dialogs() { return m_payroll.dialogs(); }
    void onModal(ui::ModalHook hook) { m_payroll.onModal(std::move(hook)); }

    // Edits the one company row and leaves the fields not named in values as they are. Tests also
    // use it after a posting to make period 1 current again, since posting moves Periode on.
    void setCompany(const QVariantMap &values)
    {
        fd().Tablemagt->First();
        fd().Tablemagt->Edit();
        setAll(*fd().Tablemagt, values);
        fd().Tablemagt->Post();
    }
    // Opdateer says whether the period has been posted: "NEE" until then, "JA" afterwards. Adding
    // a period does not make it the current one; that is the company's Periode.
    void addPeriod(int number, QDate begin, QDate end, const QString &updated = QStringLiteral("NEE"))
    {
        store::Table &c = *fd().Table6;
        c.Append();
        setAll(c, {{"Periodenr", number}, {"Begindatum", begin}, {"Einddatum", end}, {"Opdateer", updated}});
        c.Post();
    }
    // Stores a personnel record and a pay sheet under the same number. The birth date is counted
    // back from today and not from the period, with the part of a day cut off: age 70 gives 70 *
    // 365.25 = 25567.5, so 25567 days ago.
    void addSheet(int number, const QVariantMap &sheet, double age)
    {
        store::Table &staff = *fd().Table12;
        staff.Append();
        setAll(staff, {{"Nommer", number}, {"Van & voorletters", QStringLiteral("Employee %1").arg(number)},
                       {"Geboortedatum", QDate::currentDate().addDays(-qint64(age * 365.25))}});
        staff.Post();
        store::Table &s = *fd().Table16;
        s.Append();
        setAll(s, {{"Nommer", number}, {"Naam", QStringLiteral("Employee %1").arg(number)}, {"Betaal", "Betaal"},
                   {"Betaalmetode", "Kontantuitbetaling"}});
        // Set after the defaults above so that a test can override them, as the unpaid sheet does
        // with "Betaal nie".
        setAll(s, sheet);
        s.Post();
    }
    // Two paid pay sheets and an unpaid one.
    void addSmallPayroll()
    {
        // Earnings 5000 + 300 = 5300, and slot 5 comes to 2 * 0 = 0, which must leave no history
        // row. The deduction of -50 is a refund, so Bal1 grows: 200 - (-50) = 250. Bal9 drops from
        // 1000 to 600 by the 400 in slot 1. Age 70 puts the medical row under code 4493.
        addSheet(1,
                 {{"Hoev1", 1.0}, {"Tarief1", 5000.0}, {"Beskr1", "Basic"}, {"Kode01", "3601"}, {"Ind1", "J"},
                  {"Hoev4", 1.0}, {"Tarief4", 300.0}, {"Beskr4", "Medical"}, {"Kode04", "3810"},
                  {"Hoev5", 2.0}, {"Tarief5", 0.0}, {"Bedrag1", 400.0}, {"ABeskr1", "PAYE"}, {"Kode11", "4102"},
                  {"Bedrag3", -50.0}, {"ABeskr3", "Loan refund"}, {"Klaring3", "L-77"}, {"SDLAmount", 53.0},
                  {"Medcapped", 364.0}, {"ETI", 120.0}, {"Verlofink", 1.25}, {"Bal9", 1000.0}, {"Bal1", 200.0},
                  {"WVF", "Geregistreer"}},
                 70);
        // Earnings 2000 - 20 + 150 = 2130, with a negative earning that must stay one. Bal10 goes
        // below zero: 5 - 20 = -15. Age 60 gives medical code 4474, and the ETI of 80 is expected
        // to leave no row 25.
        addSheet(2,
                 {{"Hoev1", 1.0}, {"Tarief1", 2000.0}, {"Beskr1", "Basic"}, {"Hoev2", 1.0}, {"Tarief2", -20.0},
                  {"Beskr2", "Correction"}, {"Hoev3", 1.0}, {"Tarief3", 150.0}, {"Kode03", "3810"},
                  {"Bedrag2", 20.0}, {"ABeskr2", "UIF"}, {"Kode12", "4141"}, {"ETI", 80.0}, {"Bal10", 5.0},
                  {"WVF", "Geregistreer"}},
                 60);
        // The unpaid sheet: no history, ledger or leave rows, and Bal1 stays 900 in spite of the
        // deduction of 100. It is still copied to Bstaat1 and counted in NrWkn. Its net of 1000 -
        // 100 = 900 is positive, because a negative net stops the posting even on an unpaid sheet.
        addSheet(3, {{"Hoev1", 1.0}, {"Tarief1", 1000.0}, {"Bedrag3", 100.0}, {"Bal1", 900.0}, {"Betaal", "Betaal nie"}},
                 40);
    }

    // UIF, PAYE and SDL in that order, as the EMP_Detail rows show. They are handed in and not
    // worked out from the sheets: the UIF of 240 differs on purpose from the 40 expected in the
    // calendar, so a mix-up of the two sources would show.
    EmpAmounts emp() const { return {240.0, 400.0, 53.0, QStringLiteral("2025"), QStringLiteral("Mar"), kBegin}; }
    // Posts with the last warning answered Yes.
    void post()
    {
        // The answer is queued first because postPeriod asks its question before it returns.
        dialogs().answer(ui::mrYes, QStringLiteral("LAST WARNING"));
        postPeriod(emp(), {});
    }

    // One text per row, the cells joined by "|" and a null shown as "-", so that null and an empty
    // text can be told apart. A statement without a result, such as DELETE or UPDATE, is carried
    // out by the first step() and gives an empty list; several tests use it that way.
    QStringList rows(const QString &sql)
    {
        // The connection of the open tables, so the tests see what those tables stored, and the
        // "prog." prefix reaches the database that holds EMP_Detail.
        store::Database &db = fd().Table16->database();
        store::StatementLease st = db.prepare(sql);
        QStringList out;
        while (st.step()) {
            QStringList cells;
            for (int i = 0; i < st.columnCount(); ++i)
                cells << (st.columnIsNull(i) ? QStringLiteral("-") : st.column(i).toString());
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
    // A COUNT(*) gives one row; value(0) turns an empty list into an empty text, which reads as 0
    // rather than failing.
    int count(const QString &table) { return rows(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).value(0).toInt(); }
    // Everything posting writes, as text, to compare before and after.
    QStringList snapshot()
    {
        // Sorted by rowid, so that two snapshots differ when a row was added, removed or changed,
        // and not because of the order in which the rows happened to be read. A test compares
        // snapshots taken on either side of the call it checks.
        QStringList all;
        for (const char *t : {"Trsaksie", "SKULD2", "LEAVE", "PERIODES", "FIRMA", "BSTAAT", "Bstaat1", "REKENING",
                              "prog.EMP_Detail"})
            all << rows(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(QString::fromLatin1(t)));
        return all;
    }

private:
    // Members are built in this order and destroyed in reverse: the regional settings stand before
    // the window and the payroll are made, and outlast both.
    QString m_previous;
    rtl::RegionalOverride m_regional;
    kv::test::TestMainWindow m_window{false};
    kv::test::TestPayroll m_payroll;
};

// Account numbers follow the slots: earnings 1 to 10 keep their number, deductions get 10 more, so
// Bedrag3 is account 13; the employer rows and credits follow from 21. An earning goes to Krediet
// with its sign (-20 stays -20). A deduction goes to Debiet, and a negative one to Krediet without
// its sign (-50 becomes 50).
TEST_F(Posting, WritesEveryRowAsWorkedOutByHand)
{
    addSmallPayroll();
    post();
    ASSERT_TRUE(data::PostingSucceeded) << dialogs().problems().toStdString();

    // Klok, Rekening, Hoev, Tarief, Beskrywing, Kode, Debiet, Krediet, Ind, Klaringno
    EXPECT_EQ(rows("SELECT Klok, Rekening, Hoev, Tarief, Beskrywing, Kode, Debiet, Krediet, Ind, Klaringno "
                   "FROM Trsaksie ORDER BY Klok, Rekening"),
              QStringList({"1|1|1|5000|Basic|3601|0|5000|J|-", "1|4|1|300|Medical|3810|0|300|-|-",
                           "1|11|1|400|PAYE|4102|400|0|-|-", "1|13|1|-50|Loan refund|-|0|50|-|L-77",
                           "1|21|1|53|Employer SDL contribution|4142|53|0|-|-",
                           "1|22|1|300|Employer med contribution|4493|300|0|-|-",
                           "1|23|1|0|Medical Tax Credit|4116|364|0|-|-",
                           "1|25|1|0|Additional Med Tax Credit|4120|120|0|-|-",
                           "2|1|1|2000|Basic|-|0|2000|-|-", "2|2|1|-20|Correction|-|0|-20|-|-",
                           "2|3|1|150|-|3810|0|150|-|-", "2|12|1|20|UIF|4141|20|0|-|-",
                           "2|22|1|150|Employer med contribution|4474|150|0|-|-"}));
    // DISTINCT folds the 13 rows into one, which proves that they all carry the same period, date,
    // reference and user.
    EXPECT_EQ(rows("SELECT DISTINCT Periode, Datum, Verwysing, Bygewerk FROM Trsaksie"),
              QStringList({"1|2025-03-31|GEGENEREER|Klerk"}));

    // The ledger takes the deduction slots alone, with the sides opposite to the history: the 400
    // stands in Krediet here and the refund of 50 in Debiet. Balans stays null.
    EXPECT_EQ(rows("SELECT Datum, Verw, Besonderhede, Debiet, Krediet, Balans, Bygewerk, Rekening, Klok "
                   "FROM SKULD2 ORDER BY Klok, Rekening"),
              QStringList({"2025-03-31|GEGENEREER|Betaling/Aftrekking|0|400|-|Klerk|11|1",
                           "2025-03-31|GEGENEREER|Betaling/Aftrekking|50|0|-|Klerk|13|1",
                           "2025-03-31|GEGENEREER|Betaling/Aftrekking|0|20|-|Klerk|12|2"}));
    // One row for each paid sheet. Sheet 2 has no Verlofink and no leave figures, and these nulls
    // must arrive as 0.
    EXPECT_EQ(rows("SELECT KlokNr, BDatum, EDatum, Inkrement, BV, OV, SV, MV, ASV, VerlofRede FROM LEAVE ORDER BY KlokNr"),
              QStringList({"1|2025-03-01|2025-03-31|1.25|0|0|0|0|0|Normale verlof inkrement",
                           "2|2025-03-01|2025-03-31|0|0|0|0|0|0|Normale verlof inkrement"}));
    // The amounts come from emp(). Sorting by Inc also fixes the order in which the rows are
    // written: SDL, UIF, PAYE.
    EXPECT_EQ(rows("SELECT Month, Code, Payroll, Amount, BPer, EPer, FinYear, BDate, EDate, Declared, Reason "
                   "FROM prog.EMP_Detail ORDER BY Inc"),
              QStringList({"Mar|SDL|TOETS|53|1|1|2025|2025-03-01|2025-03-31|-|-",
                           "Mar|UIF|TOETS|240|1|1|2025|2025-03-01|2025-03-31|-|-",
                           "Mar|PAYE|TOETS|400|1|1|2025|2025-03-01|2025-03-31|-|-"}));

    // The posted period with the summary of the paid sheets; the next one appended 30 days on. The
    // one UIF contributor is employee 2 (employee 1 is registered but charged none), whose earnings
    // of 2 130 are all remuneration.
    EXPECT_EQ(rows("SELECT Periodenr, Begindatum, Einddatum, Opdateer, NrWkn, NrUif, NrSdl, PayableUIF, PayableSDL, "
                   "LeviableUIF, LeviableSDL, PAYE, NrETI, ETI FROM PERIODES ORDER BY Periodenr"),
              QStringList({"1|2025-03-01|2025-03-31|JA|3|1|0|40|53|2130|0|400|0|0",
                           "2|2025-04-01|2025-04-30|NEE|-|-|-|-|-|-|-|-|-|-"}));
    // Posting moves Periode to 2 but leaves the company's two dates on March.
    EXPECT_EQ(rows("SELECT Periode, BPerDatum, EPerDatum FROM FIRMA"), QStringList({"2|2025-03-01|2025-03-31"}));

    // Balances after the deductions; the unpaid sheet keeps its own.
    EXPECT_EQ(rows("SELECT Nommer, Bal9, Bal10, Bal1 FROM BSTAAT ORDER BY Nommer"),
              QStringList({"1|600|-|250", "2|-|-15|-", "3|-|-|900"}));
    // One copy of every pay sheet, the unpaid one with its amounts, the balances after posting.
    EXPECT_EQ(rows("SELECT Periode, Nommer, Betaal, Bedr1, Bedrag3, Totverd, Bal1, Alfanommer FROM Bstaat1 ORDER BY Nommer"),
              QStringList({"1|1|Betaal|5000|-50|5300|250|-", "1|2|Betaal|2000|-|2130|-|-",
                           "1|3|Betaal nie|1000|100|1000|900|-"}));
    EXPECT_FALSE(QFile::exists(empDetailPath(fd().Table16->DatabaseName())));  // stale for the next period
    EXPECT_TRUE(dialogs().problems().isEmpty()) << dialogs().problems().toStdString();
}

// Both cursors are opened before posting and not reopened, so they have to learn of rows that were
// written while they stood open. Their counts are 13 history rows (8 for employee 1, 5 for
// employee 2) and 3 sheet copies, the unpaid one included.
TEST_F(Posting, CursorsOpenAcrossThePostingShowTheNewRowsInTheirOrder)
{
    addSmallPayroll();
    store::Table &history = *fd().Table21;
    store::Table &copies = *fd().Table25;
    history.Open();
    copies.Open();
    post();
    ASSERT_TRUE(data::PostingSucceeded);
    EXPECT_EQ(history.RecordCount(), 13);
    EXPECT_EQ(copies.RecordCount(), 3);
    QStringList keys;
    // Walks the cursor itself, so that its own order is compared with the order the SQL below
    // gives.
    for (history.First(); !history.Eof(); history.Next())
        keys << history["Klok"].AsString() + '/' + history["Rekening"].AsString();
    EXPECT_EQ(keys, rows("SELECT Klok || '/' || Rekening FROM Trsaksie ORDER BY Klok, Rekening, Periode"));
    history.Close();
    copies.Close();
}

// The history's cursor declares every field but the row number; the table
// numbers its rows all the same, on from the highest number it holds.
TEST_F(Posting, EveryHistoryRowGetsTheNextRowNumber)
{
    addSmallPayroll();
    store::Database &db = fd().Table16->database();
    // A row of another period and employee with a number well above the row count. Numbering that
    // began at 1, or at the count of rows, would not give 41 next.
    db.exec("INSERT INTO Trsaksie (Nr, Periode, Klok, Rekening) VALUES (40, 0, 9, 1)");
    post();
    ASSERT_TRUE(data::PostingSucceeded);
    QStringList expected{"40"};
    // The 13 rows of the small payroll follow on from 40, so the last of them is 53.
    for (int n = 41; n <= 53; ++n)
        expected << QString::number(n);
    EXPECT_EQ(rows("SELECT Nr FROM Trsaksie ORDER BY rowid"), expected);
    EXPECT_EQ(rows("SELECT COUNT(DISTINCT Nr) FROM Trsaksie"), QStringList({"14"}));
}

// The cases run one after another on the same payroll, so each of them sets the level, the
// calendar row and the unpaid sheet afresh; otherwise the cause of one refusal would still be
// there in the next case.
TEST_F(Posting, RefusalsShowTheirMessageAndWriteNothing)
{
    struct Case {
        const char *name;
        int level;
        // With 0 no answer is queued: the level is checked before the question is put.
        int lastWarning;       // answer, or 0 when the question is not reached
        bool negativeUnpaid;   // an unpaid pay sheet with a negative net
        bool alreadyPosted;    // the period's Opdateer is "JA"; the repeat is declined
        bool missingPeriod;
        const char *message;
    };
    // The order of the checks shows in the answers. A low level stops before the last warning,
    // while a negative net, a declined repeat and a missing period come after it has been answered
    // Yes.
    const Case cases[] = {
        {"level 4", 4, 0, false, false, false, "Wagwoord vlak te laag"},
        {"level 1", 1, 0, false, false, false, "Wagwoord vlak te laag"},
        {"warning No", 5, ui::mrNo, false, false, false, "LAST WARNING"},
        {"negative net unpaid", 3, ui::mrYes, true, false, false, "There are negative payments - Please correct"},
        {"repeat declined", 3, ui::mrYes, false, true, false, "This period has already been updated."},
        {"period missing", 3, ui::mrYes, false, false, true, "Period 1 is not in the pay-period calendar."},
    };
    addSmallPayroll();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        data::UserLevel = c.level;
        // The calendar holds one row throughout, as no refusal appends another, so First() finds
        // it whatever number the case before gave it.
        fd().Table6->First();
        fd().Table6->Edit();
        fd().Table6->FieldByName("Opdateer").SetAsString(c.alreadyPosted ? "JA" : "NEE");
        // The company stays on period 1, so a calendar whose one row is numbered 7 has no row for
        // it.
        fd().Table6->FieldByName("Periodenr").SetAsInteger(c.missingPeriod ? 7 : 1);
        fd().Table6->Post();
        fd().Table16->Locate("Nommer", 3);
        fd().Table16->Edit();
        // Net of sheet 3: 1000 - 100 - 1000.01 = -100.01. In the other cases the 0 takes the
        // amount out again.
        fd().Table16->FieldByName("Bedrag4").SetAsFloat(c.negativeUnpaid ? 1000.01 : 0);
        fd().Table16->Post();
        // Taken after the edits of this case, so that any difference is the work of postPeriod.
        const QStringList before = snapshot();
        dialogs().clear();
        if (c.lastWarning)
            dialogs().answer(c.lastWarning, "LAST WARNING");
        if (c.alreadyPosted)
            dialogs().answer(ui::mrNo, "already been updated");
        // Set to true beforehand: the refusal has to clear it, and a flag merely left alone would
        // fail the next check.
        data::PostingSucceeded = true;
        postPeriod(emp(), {});
        EXPECT_FALSE(data::PostingSucceeded);
        // For "warning No" the text looked for is the question itself, as no further message is
        // expected.
        EXPECT_TRUE(dialogs().texts().join('\n').contains(c.message)) << dialogs().texts().join('\n').toStdString();
        EXPECT_EQ(snapshot(), before);
        // No answer may be left over. One that was not used would mean that its question was not
        // asked and the refusal came from an earlier check.
        EXPECT_EQ(dialogs().pending(), 0);
    }
}

// RAISE(ABORT) in SQLite undoes the failing INSERT alone and keeps the rows written before it.
// That the snapshot matches again is therefore due to the posting undoing its own work, and it
// also leaves the tables empty for the next case.
TEST_F(Posting, AFailureHalfWayLeavesEveryTableAsItWas)
{
    addSmallPayroll();
    const QStringList before = snapshot();
    struct Case {
        const char *name;
        const char *table;
        int failAt;  // the row whose store fails
    };
    // The trigger counts the rows present before the insert, so failAt 5 fires when 4 are there.
    // The three points lie in different tables: inside the rows of employee 1, at the leave row of
    // employee 2, and at the copy of the unpaid sheet 3.
    const Case cases[] = {{"history", "Trsaksie", 5}, {"leave", "LEAVE", 2}, {"copies", "Bstaat1", 3}};
    store::Database &db = fd().Table16->database();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The table itself refuses the row, however it is written.
        db.exec(QStringLiteral("CREATE TRIGGER fails BEFORE INSERT ON %1 WHEN (SELECT COUNT(*) FROM %1) = %2 "
                               "BEGIN SELECT RAISE(ABORT, 'disk full'); END")
                    .arg(QString::fromLatin1(c.table))
                    .arg(c.failAt - 1));
        dialogs().answer(ui::mrYes, "LAST WARNING");
        // The employee whose row failed is named; the error keeps its kind.
        // The first employee books the first eight history rows.
        const int employee = QLatin1String(c.table) == QLatin1String("Trsaksie") ? 1 : c.failAt;
        try {
            postPeriod(emp(), {});
            ADD_FAILURE() << "the posting went ahead";
        } catch (const kv::DatabaseError &e) {
            // One arg() fills both places marked %1, the number and the name, because addSheet
            // names each employee after the number. The cause has to follow unchanged.
            EXPECT_EQ(e.message(), QStringLiteral("Werknemer %1 - Employee %1: disk full").arg(employee));
        }
        // The trigger goes before the next case creates one under the same name.
        db.exec(QStringLiteral("DROP TRIGGER fails"));
        EXPECT_FALSE(data::PostingSucceeded);
        EXPECT_EQ(snapshot(), before);
        // The file is removed by a posting that succeeds, so after a failure it has to be there
        // still.
        EXPECT_TRUE(QFile::exists(empDetailPath(fd().Table16->DatabaseName())));
    }
}

// A figure beyond what the store holds (a net of 1e20 from 1e10 hours at
// 1e10) stops the posting naming the employee, the table and the field,
// and nothing is posted.
TEST_F(Posting, AnAmountTheStoreRefusesNamesTheEmployeeTableAndFieldAndPostsNothing)
{
    addSmallPayroll();
    // The quantity and the tariff are each within range; it is their product, 1e10 * 1e10 = 1e20,
    // that the amount field cannot take.
    addSheet(4, {{"Hoev1", 1e10}, {"Tarief1", 1e10}, {"Beskr1", "Basic"}}, 30);
    const QStringList before = snapshot();
    dialogs().answer(ui::mrYes, QStringLiteral("LAST WARNING"));
    try {
        postPeriod(emp(), {});
        ADD_FAILURE() << "the posting went ahead";
    } catch (const rtl::ConversionError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Werknemer 4 - Employee 4: '1E20' is not a valid value for field "
                                              "'Bedrag' of table BSTAAT. The allowed range is %1")
                                   .arg(rtl::CurrencyRangeText()));
    }
    EXPECT_FALSE(data::PostingSucceeded);
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(QFile::exists(empDetailPath(fd().Table16->DatabaseName())));
}

// Unlike a failure in the history or the leave, this one must not leave postPeriod. It is shown as
// a message, and the period is still posted and moved on.
TEST_F(Posting, EmployerAmountsThatFailAreReportedAndTheRestIsPosted)
{
    addSmallPayroll();
    int posts = 0;
    fd().EMP_Detail->BeforePost = [&posts](store::DataSet &) {
        // The second of three records fails, when the first is already stored. A count of 0 below
        // therefore proves that the first was taken back too, and not just that the writing
        // stopped.
        if (++posts == 2)
            throw kv::KovaldiError(QStringLiteral("table locked"));
    };
    post();
    // The hook refers to the local posts, so it is taken off before that variable goes out of
    // scope.
    fd().EMP_Detail->BeforePost = nullptr;
    EXPECT_TRUE(data::PostingSucceeded);
    EXPECT_EQ(count("prog.EMP_Detail"), 0);
    EXPECT_EQ(count("Trsaksie"), 13);  // the same rows as a posting without the failure
    EXPECT_EQ(rows("SELECT Periode FROM FIRMA"), QStringList({"2"}));
    const QString message = dialogs().last().text;
    EXPECT_TRUE(message.contains("table locked")) << message.toStdString();
    // The message has to carry both the cause and the name of the step that failed.
    EXPECT_TRUE(message.contains("\"EMP Post\"")) << message.toStdString();
}

// Totals of the earlier update plus those of this one: NrWkn 3 + 3 = 6 and PAYE 100 + 400 = 500.
// NrETI and ETI stay at 2 and 55.
TEST_F(Posting, ARepeatedUpdateAddsToTheTotalsAndKeepsTheEti)
{
    addSmallPayroll();
    fd().Table6->First();
    fd().Table6->Edit();
    setAll(*fd().Table6, {{"Opdateer", "JA"}, {"NrWkn", 3}, {"PAYE", 100.0}, {"NrETI", 2}, {"ETI", 55.0}});
    fd().Table6->Post();
    // With period 2 in the calendar already, the repeat must not append another; its columns stay
    // null.
    addPeriod(2, QDate(2025, 4, 1), QDate(2025, 4, 30));
    // Two questions in this order: the last warning, then the one about the repeat.
    dialogs().answer(ui::mrYes, "LAST WARNING").answer(ui::mrYes, "already been updated");
    postPeriod(emp(), {});
    EXPECT_TRUE(data::PostingSucceeded);
    EXPECT_EQ(rows("SELECT Periodenr, NrWkn, PAYE, NrETI, ETI FROM PERIODES ORDER BY Periodenr"),
              QStringList({"1|6|500|2|55", "2|-|-|-|-"}));  // the next period was there: nothing appended
    EXPECT_EQ(rows("SELECT Periode FROM FIRMA"), QStringList({"2"}));
}

TEST(PeriodDates, TheNextPeriodByPayFrequency)
{
    // The last day counts as part of the period, so 7 days from 1 February end on the 7th. An
    // unknown text gives 0 days, and the end falls one day before the begin. February 2025 has 28
    // days, so the monthly and the four-weekly case agree here; the next test tells them apart.
    const QDate end(2025, 1, 31);
    const struct {
        const char *frequency;
        QDate begin, last;
    } cases[] = {
        {"Weekliks", QDate(2025, 2, 1), QDate(2025, 2, 7)},
        {"Twee Weekliks", QDate(2025, 2, 1), QDate(2025, 2, 14)},
        {"Drie Weekliks", QDate(2025, 2, 1), QDate(2025, 2, 21)},
        {"Vier Weekliks", QDate(2025, 2, 1), QDate(2025, 2, 28)},
        {"Maandeliks", QDate(2025, 2, 1), QDate(2025, 2, 28)},  // a calendar month
        {"Jaarliks", QDate(2025, 2, 1), QDate(2026, 1, 31)},
        {"Daagliks", QDate(2025, 2, 1), QDate(2025, 2, 1)},
        {"maandeliks", QDate(2025, 2, 1), QDate(2025, 1, 31)},  // any other text: 0 days
    };
    for (const auto &c : cases) {
        const data::PeriodDates next = data::nextPeriodDates(end, QString::fromLatin1(c.frequency));
        EXPECT_EQ(next.begin, c.begin) << c.frequency;
        EXPECT_EQ(next.end, c.last) << c.frequency;
    }
}

// A monthly period ends a calendar month after the last one: on the month's
// last day after a month end, else on the same day, within a shorter month.
TEST(PeriodDates, AMonthlyPeriodFollowsTheCalendarMonths)
{
    // Whether the last end was a month end decides the case. 30 March is not one, so the day is
    // kept and gives 30 April. That is a month end, so the period after it runs to 31 May, as the
    // row for 30 April shows.
    const struct {
        QDate lastEnd, begin, end;
    } cases[] = {
        {QDate(2025, 1, 31), QDate(2025, 2, 1), QDate(2025, 2, 28)},
        {QDate(2024, 1, 31), QDate(2024, 2, 1), QDate(2024, 2, 29)},    // leap year
        {QDate(2025, 2, 28), QDate(2025, 3, 1), QDate(2025, 3, 31)},    // 28 February ends its month
        {QDate(2024, 2, 28), QDate(2024, 2, 29), QDate(2024, 3, 28)},   // ... but not in a leap year
        {QDate(2024, 2, 29), QDate(2024, 3, 1), QDate(2024, 3, 31)},
        {QDate(2025, 4, 30), QDate(2025, 5, 1), QDate(2025, 5, 31)},
        {QDate(2025, 1, 25), QDate(2025, 1, 26), QDate(2025, 2, 25)},
        {QDate(2025, 1, 30), QDate(2025, 1, 31), QDate(2025, 2, 28)},   // the same day, clamped
        {QDate(2025, 3, 30), QDate(2025, 3, 31), QDate(2025, 4, 30)},   // lands on a month end
        {QDate(2025, 12, 31), QDate(2026, 1, 1), QDate(2026, 1, 31)},   // into the next year
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.lastEnd.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(data::nextPeriodDates(c.lastEnd, "Maandeliks"), (data::PeriodDates{c.begin, c.end}));
    }

    // Twelve periods from March keep to the tax year and end on 28 February.
    QDate end(2025, 3, 31);
    // Each end is fed into the next call, so a drift would add up: keeping the day alone would
    // turn 30 April into 30 May. Eleven steps from the end of March reach February.
    for (int month = 1; month < 12; ++month) {
        const data::PeriodDates next = data::nextPeriodDates(end, "Maandeliks");
        EXPECT_EQ(next.begin.day(), 1) << month;
        EXPECT_EQ(next.end, QDate(next.begin.year(), next.begin.month(), next.begin.daysInMonth())) << month;
        end = next.end;
    }
    EXPECT_EQ(end, QDate(2026, 2, 28));
}

// A period set to begin or end on a day: for a month, the calendar month
// that begins or ends there; for the others, their days counted from it.
TEST(PeriodDates, APeriodThatBeginsOrEndsOnADay)
{
    // Starting on 15 March, a month ends the day before 15 April; ending on 15 March, it begins
    // the day after 15 February. An end on the last day of a month takes the whole month: 30 April
    // gives 1 April, where counting from 30 March would give 31 March. A start has no such rule:
    // 28 February runs to 27 March.
    const struct {
        const char *frequency;
        QDate day;
        data::PeriodDates starting, ending;
    } cases[] = {
        {"Maandeliks", QDate(2025, 2, 1), {QDate(2025, 2, 1), QDate(2025, 2, 28)}, {QDate(2025, 1, 2), QDate(2025, 2, 1)}},
        {"Maandeliks", QDate(2025, 3, 15), {QDate(2025, 3, 15), QDate(2025, 4, 14)},
         {QDate(2025, 2, 16), QDate(2025, 3, 15)}},
        {"Maandeliks", QDate(2025, 2, 28), {QDate(2025, 2, 28), QDate(2025, 3, 27)},
         {QDate(2025, 2, 1), QDate(2025, 2, 28)}},
        {"Maandeliks", QDate(2025, 3, 30), {QDate(2025, 3, 30), QDate(2025, 4, 29)},
         {QDate(2025, 3, 1), QDate(2025, 3, 30)}},   // no 30 February: from the month's start
        {"Maandeliks", QDate(2025, 4, 30), {QDate(2025, 4, 30), QDate(2025, 5, 29)},
         {QDate(2025, 4, 1), QDate(2025, 4, 30)}},
        {"Weekliks", QDate(2025, 3, 15), {QDate(2025, 3, 15), QDate(2025, 3, 21)}, {QDate(2025, 3, 9), QDate(2025, 3, 15)}},
        {"Jaarliks", QDate(2025, 3, 15), {QDate(2025, 3, 15), QDate(2026, 3, 14)}, {QDate(2024, 3, 16), QDate(2025, 3, 15)}},
        {"Daagliks", QDate(2025, 3, 15), {QDate(2025, 3, 15), QDate(2025, 3, 15)}, {QDate(2025, 3, 15), QDate(2025, 3, 15)}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.frequency) + " " + c.day.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(data::periodStartingOn(c.day, c.frequency), c.starting);
        EXPECT_EQ(data::periodEndingOn(c.day, c.frequency), c.ending);
    }
}

// The first posting appends 14 days from 1 April. The second runs with a weekly frequency, so had
// it appended or rewritten period 2, the end would read 7 April instead of 14 April.
TEST_F(Posting, TheNextPeriodIsAppendedByFrequencyOnlyAfterTheLast)
{
    addSheet(1, {{"Hoev1", 1.0}, {"Tarief1", 100.0}}, 30);
    setCompany({{"BetaalPeriode", "Twee Weekliks"}});
    post();
    // Posting has moved the company to period 2; it is set back so that the same period is posted
    // again.
    setCompany({{"Periode", 1}, {"BetaalPeriode", "Weekliks"}});
    dialogs().answer(ui::mrYes, "LAST WARNING").answer(ui::mrYes, "already been updated");
    postPeriod(emp(), {});  // period 2 exists now: nothing is appended
    EXPECT_EQ(rows("SELECT Periodenr, Begindatum, Einddatum, Opdateer FROM PERIODES ORDER BY Periodenr"),
              QStringList({"1|2025-03-01|2025-03-31|JA", "2|2025-04-01|2025-04-14|NEE"}));
}

// Each deduction has its own amount, 10 times its slot, so a wrong pairing changes the result:
// slot 3 takes 30 from Bal1 and leaves 970, slot 1 takes 10 from Bal9 and leaves 990. Together
// they are 550 against earnings of 10000, so the net stays positive and the posting is not
// refused.
TEST_F(Posting, EachBalanceSlotIsReducedByItsPairedDeduction)
{
    QVariantMap sheet{{"Hoev1", 1.0}, {"Tarief1", 10000.0}};
    for (int k = 1; k <= 10; ++k) {
        sheet.insert(QStringLiteral("Bedrag%1").arg(k), 10.0 * k);
        sheet.insert(QStringLiteral("Bal%1").arg(k), 1000.0);
    }
    addSheet(1, sheet, 30);
    post();
    // Deduction slot 1 -> Bal9, 2 -> Bal10, 3..10 -> Bal1..Bal8.
    EXPECT_EQ(rows("SELECT Bal1, Bal2, Bal3, Bal4, Bal5, Bal6, Bal7, Bal8, Bal9, Bal10 FROM BSTAAT"),
              QStringList({"970|960|950|940|930|920|910|900|990|980"}));
    // The copy is expected to hold the balances after the reduction, so it has to be made after
    // them.
    EXPECT_EQ(rows("SELECT Bal1, Bal9 FROM Bstaat1"), QStringList({"970|990"}));
}

}  // namespace
}  // namespace kv::payrun::test

namespace kv::payrun::test {
namespace {

// The same columns as the list taken after posting, so that the two can be compared as they are.
// The limit to period 1 keeps out the row planted for period 2, and rowid settles the order of
// rows that share an account.
const char *kRowFields = "SELECT Klok, Rekening, Hoev, Tarief, Beskrywing, Kode, Debiet, Krediet, Ind, Klaringno "
                         "FROM Trsaksie WHERE Periode = 1 ORDER BY Klok, Rekening, rowid";

TEST_F(Posting, ARebuildFromThePostedPaySheetsWritesWhatPostingWroteUpToAccount22)
{
    addSmallPayroll();
    post();
    ASSERT_TRUE(data::PostingSucceeded) << dialogs().problems().toStdString();
    // Employee 1 has 6 rows up to account 22 and employee 2 has 5. The two credit rows of employee
    // 1 make up the difference to the 13 that posting wrote.
    const QStringList posted = rows(QStringLiteral("SELECT Klok, Rekening, Hoev, Tarief, Beskrywing, Kode, Debiet, "
                                                   "Krediet, Ind, Klaringno FROM Trsaksie WHERE Rekening <= 22 "
                                                   "ORDER BY Klok, Rekening"));
    ASSERT_EQ(posted.size(), 11);  // the small payroll's rows without the credits of 23 and 25
    rows(QStringLiteral("DELETE FROM Trsaksie"));
    // The rows of the next period, which the rebuild leaves alone.
    rows(QStringLiteral("INSERT INTO Trsaksie (Periode, Klok, Rekening) VALUES (2, 1, 1)"));

    // Returns the number of rows it wrote. Nothing was left of period 1, so the rows compared next
    // can come from the posted sheets alone.
    EXPECT_EQ(rebuildPeriodHistory(fd(), 1, kEnd, QStringLiteral("Herbou")), 11);
    EXPECT_EQ(rows(QString::fromLatin1(kRowFields)), posted);
    EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT Periode, Datum, Verwysing, Bygewerk FROM Trsaksie WHERE Periode = 1")),
              QStringList({"1|2025-03-31|Generated |Herbou"}));
    // Run twice, the rows double; nothing is removed. The steps: one per
    // posted pay sheet, the unpaid one too.
    int steps = 0;
    rebuildPeriodHistory(fd(), 1, kEnd, QStringLiteral("Herbou"), [&steps] { ++steps; });
    // Twice 11: the second run adds its rows to the first instead of replacing them.
    EXPECT_EQ(historyRowCount(fd(), 1), 22);
    EXPECT_EQ(historyRowCount(fd(), 2), 1);
    // The steps follow the sheets read and not the rows written: the unpaid sheet gives no row but
    // still takes a step.
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(postedSheetCount(fd(), 1), 3);
    EXPECT_EQ(postedSheetCount(fd(), 2), 0);
}

// In the first two cases row 22 carries the 450 of slot 5, neither the 300 of slot 2 nor the sum
// of 750. In the third the 0 in slot 5 wins, so there is no row at all although slot 2 holds 300.
TEST_F(Posting, TheEmployerMedicalRowOfARebuildFollowsTheHighestSlotAndTheAge)
{
    // Slots 2 and 5 coded "3810": the higher slot wins, also when it is 0.
    // The age is the employee's `Ouderdom1` (65 by the end of the tax year
    // counts), as posting takes it.
    struct Case {
        int number;
        double slot5;
        double age;
        const char *row22;  // "" for none
    } const cases[] = {{1, 450, 64.2, "22|450|450|4474"}, {2, 450, 65.01, "22|450|450|4493"}, {3, 0, 40, ""}};
    for (const Case &c : cases)
        addSheet(c.number,
                 {{"Hoev2", 1.0}, {"Tarief2", 300.0}, {"Kode02", "3810"}, {"Hoev5", 1.0}, {"Tarief5", c.slot5},
                  {"Kode05", "3810"}},
                 c.age);
    post();
    ASSERT_TRUE(data::PostingSucceeded) << dialogs().problems().toStdString();
    rows(QStringLiteral("DELETE FROM Trsaksie"));
    // Posting's own rows are gone by now, so the row 22 checked below is the rebuild's. Joining
    // the result lets an employee without the row compare as an empty text, and a second row would
    // spoil the match.
    rebuildPeriodHistory(fd(), 1, kEnd, QStringLiteral("Herbou"));
    for (const Case &c : cases)
        EXPECT_EQ(rows(QStringLiteral("SELECT Rekening, Tarief, Debiet, Kode FROM Trsaksie WHERE Klok = %1 AND "
                                      "Rekening = 22")
                           .arg(c.number))
                      .join(QString()),
                  QLatin1String(c.row22))
            << c.number;
}

// Adds a stored access code to the posting fixture, for the commands that work on a period already
// posted.
class Corrections : public Posting {
protected:
    Corrections()
    {
        data::setHashIterationsForTests(1000);
        data::setAccessCode(QStringLiteral("2468"));
    }
    // An empty code stands for none stored. This runs before the base destructor, so the payroll
    // is still in place when the code is taken away.
    ~Corrections() override { data::setAccessCode(QString()); }

    // Has to be called before the command that shows the box. The hook runs after this method has
    // returned, so it holds copies of the code and the title. It checks that the right box came
    // up, types the code and clicks OK.
    void typeCode(const QString &code, const QString &title)
    {
        onModal([code, title](ui::Form &box) {
            EXPECT_EQ(box.objectName(), "PasswordInputBox");
            EXPECT_EQ(box.Caption(), title);
            box.findChild<QLineEdit *>(QStringLiteral("PasswordEdit"))->setText(code);
            box.findChild<QPushButton *>(QStringLiteral("OK"))->click();
            return int(ui::mrNone);
        });
    }
    // The posted period 1 as the current one again, with tax differences on
    // the pay sheets: 120.00, a refund of 80.00, and an unpaid sheet's.
    void postedWithDifferences()
    {
        addSmallPayroll();
        post();
        ASSERT_TRUE(data::PostingSucceeded) << dialogs().problems().toStdString();
        // Posting made period 2 current, but the differences belong to a period that has been
        // posted.
        setCompany({{"Periode", 1}, {"EPerDatum", kEnd}});
        // Written to all three sheets, so that the unpaid one also has a difference, 50, which the
        // command must pass over. The description and the code are set as well because sheet 2 has
        // none in this slot.
        rows(QStringLiteral("UPDATE BSTAAT SET Bedrag1 = CASE Nommer WHEN 1 THEN 120 WHEN 2 THEN -80 ELSE 50 END, "
                            "ABeskr1 = 'PAYE', Kode11 = '4102'"));
        // Emptied so that every row found afterwards was written by the correction.
        rows(QStringLiteral("DELETE FROM Trsaksie"));
        rows(QStringLiteral("DELETE FROM SKULD2"));
        dialogs().clear();
    }
    // The command asks these one after the other; a No to either stops it before anything is
    // written.
    void answerBothQuestions()
    {
        dialogs().answer(ui::mrYes, QStringLiteral("Pos net BELASTING")).answer(ui::mrYes, QStringLiteral("HUIDIGE"));
    }
};

// The sign picks the side, and the two tables are opposite: 120 is Debiet in the history and
// Krediet in the ledger, the refund of 80 the other way round. Tarief keeps the sign, -80. The 50
// on the unpaid sheet gives no row in either table.
TEST_F(Corrections, TaxDifferencesArePostedAsHistoryAndLedgerRowsOfTheCurrentPeriod)
{
    postedWithDifferences();
    answerBothQuestions();
    postTaxDifferencesCommand();
    EXPECT_EQ(rows(QStringLiteral("SELECT Periode, Klok, Rekening, Verwysing, Datum, Bygewerk, Tarief, Hoev, "
                                  "Beskrywing, Kode, Debiet, Krediet, Ind, Klaringno FROM Trsaksie ORDER BY Klok")),
              QStringList({"1|1|11|BELASTING |2025-03-31|Klerk|120|1|PAYE|4102|120|0|-|-",
                           "1|2|11|BELASTING |2025-03-31|Klerk|-80|1|PAYE|4102|0|80|-|-"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT Klok, Rekening, Verw, Datum, Besonderhede, Bygewerk, Krediet, Debiet, Balans "
                                  "FROM SKULD2 ORDER BY Klok")),
              QStringList({"1|11|BELASTING |2025-03-31|Betaling/Aftrekking|Klerk|120|0|-",
                           "2|11|BELASTING |2025-03-31|Betaling/Aftrekking|Klerk|0|80|-"}));
    EXPECT_EQ(dialogs().last().text, QStringLiteral("Done!"));

    // Again: the clerk is told the period holds such rows already; No writes nothing.
    answerBothQuestions();
    // The count in the question is that of the rows the first run wrote. After a Yes both tables
    // hold 4, as the new rows are added beside the old ones.
    dialogs().answer(ui::mrNo, QStringLiteral("reeds 2 rye"));
    postTaxDifferencesCommand();
    EXPECT_EQ(count(QStringLiteral("Trsaksie")), 2);
    answerBothQuestions();
    dialogs().answer(ui::mrYes, QStringLiteral("reeds 2 rye"));
    postTaxDifferencesCommand();
    EXPECT_EQ(count(QStringLiteral("Trsaksie")), 4);
    EXPECT_EQ(count(QStringLiteral("SKULD2")), 4);
    EXPECT_TRUE(dialogs().problems().isEmpty()) << dialogs().problems().toStdString();
}

// One snapshot serves all four refusals. It includes the company row, so the period has to be back
// at 1 before the final comparison.
TEST_F(Corrections, TaxDifferencesAreRefusedAtLevel4AndOnAnUnpostedPeriod)
{
    postedWithDifferences();
    const QStringList before = snapshot();
    data::UserLevel = 4;
    postTaxDifferencesCommand();
    EXPECT_EQ(dialogs().last().text, QStringLiteral("Wagwoord vlak te laag"));
    data::UserLevel = 5;
    setCompany({{"Periode", 2}});  // appended by the posting, not posted
    postTaxDifferencesCommand();
    EXPECT_TRUE(dialogs().last().text.startsWith(QStringLiteral("Periode 2 is nog nie gepos nie.")));
    // Either question answered No.
    setCompany({{"Periode", 1}});
    // The first question alone gets an answer here, as a No ends the command before the second.
    dialogs().answer(ui::mrNo, QStringLiteral("Pos net BELASTING"));
    postTaxDifferencesCommand();
    dialogs().answer(ui::mrYes, QStringLiteral("Pos net BELASTING")).answer(ui::mrNo, QStringLiteral("HUIDIGE"));
    postTaxDifferencesCommand();
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(dialogs().problems().isEmpty()) << dialogs().problems().toStdString();
}

// A level that is too low is refused without showing the box. With the box shown, the code has to
// match exactly: a blank before or after it is not trimmed, and an empty entry fails.
TEST_F(Corrections, TheAccessCodeGuardsByLevelAndCodeAnd7046StandsUntilOneIsStored)
{
    const QString title = QStringLiteral("Authorization Code");
    struct Case {
        int level;
        const char *typed;  // nullptr: no box is shown
        bool given;
        const char *message;
    } const cases[] = {
        {4, nullptr, false, "Password level too low"},
        {1, nullptr, false, "Password level too low"},
        {3, "2468", true, ""},
        {5, "2468", true, ""},
        {5, "1357", false, "Invalid code!"},
        {5, " 2468", false, "Invalid code!"},
        {5, "2468 ", false, "Invalid code!"},
        {5, "", false, "Invalid code!"},
        {5, "7046", false, "Invalid code!"},  // the stored code replaces 7046
    };
    // Makes the messages English for this test; the window of the fixture was made with false, and
    // the other tests expect the Afrikaans text for a low level.
    kv::test::TestMainWindow english(true);
    for (const Case &c : cases) {
        dialogs().clear();
        data::UserLevel = c.level;
        // Where no box is expected, none is prepared for.
        if (c.typed)
            typeCode(QString::fromLatin1(c.typed), title);
        EXPECT_EQ(correctionCodeGiven(title), c.given) << c.level << " " << (c.typed ? c.typed : "-");
        // All texts shown are joined, so an empty message means that nothing at all was shown.
        EXPECT_EQ(dialogs().texts().join(QString()), QLatin1String(c.message)) << c.level;
    }
    // A new installation, no code stored yet: 7046.
    data::setAccessCode(QString());
    // With the stored code cleared, 2468 no longer works and 7046 does, again without trimming.
    // The level is still 5 from the last case above.
    for (const auto &[typed, given] : {std::pair{"7046", true}, {"2468", false}, {" 7046", false}}) {
        dialogs().clear();
        typeCode(QString::fromLatin1(typed), title);
        EXPECT_EQ(correctionCodeGiven(title), given) << typed;
        EXPECT_EQ(dialogs().texts().join(QString()), given ? QString() : QStringLiteral("Invalid code!")) << typed;
    }
}

// Each shared progress form shown while it lives: its status and its
// maximum, then the last position of its bar.
class ProgressWatch : public QObject {
public:
    // Installed on the application, the filter sees the events of every object, so the progress
    // form need not be known beforehand; the command makes and shows it while it runs.
    ProgressWatch() { qApp->installEventFilter(this); }
    ~ProgressWatch() override { qApp->removeEventFilter(this); }
    QStringList shown;
    // Stays -1 when no bar has moved, which sets that apart from a bar left at 0.
    int lastPosition = -1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Null for any object that is not a progress form; those events pass through untouched.
        auto *form = qobject_cast<ui::TProgressForm *>(watched);
        if (form && event->type() == QEvent::Show) {
            // Read at the moment of showing, so the command has to set the status and the maximum
            // before it shows the form.
            shown << QStringLiteral("%1 / %2").arg(form->StatusLabel->text()).arg(form->Progress->Max());
            // With this as the context object, the connection ends when the watch is destroyed,
            // and the lambda cannot write to a member that is gone.
            connect(form->Progress, &QProgressBar::valueChanged, this, [this](int value) { lastPosition = value; });
        }
        // False lets the event go on to its receiver; true would swallow it.
        return false;
    }
};

TEST_F(Corrections, ANewInstallationRebuildsWith7046)
{
    addSmallPayroll();
    post();
    ASSERT_TRUE(data::PostingSucceeded);
    data::setAccessCode(QString());
    dialogs().clear();
    typeCode(QStringLiteral("7046"), QStringLiteral("Authorization Code"));
    dialogs().answer(ui::mrYes, QStringLiteral("Period 1 holds 13 history rows now."));
    rebuildHistoryCommand(1, kEnd);
    // The 13 rows of the posting stay and the rebuild adds its 11.
    EXPECT_EQ(count(QStringLiteral("Trsaksie")), 24);
    EXPECT_EQ(dialogs().texts().last(), QStringLiteral("Update complete"));
    EXPECT_TRUE(dialogs().problems().isEmpty()) << dialogs().problems().toStdString();
}

// The code is asked for on each run, before the question with the row count, so it is prepared
// twice. The No leaves the 13 rows alone; the Yes adds 11.
TEST_F(Corrections, TheRebuildCommandSaysHowManyRowsThePeriodHoldsAndNoWritesNothing)
{
    addSmallPayroll();
    post();
    ASSERT_TRUE(data::PostingSucceeded);
    dialogs().clear();
    typeCode(QStringLiteral("2468"), QStringLiteral("Authorization Code"));
    dialogs().answer(ui::mrNo, QStringLiteral("Period 1 holds 13 history rows now."));
    rebuildHistoryCommand(1, kEnd);
    EXPECT_EQ(count(QStringLiteral("Trsaksie")), 13);
    typeCode(QStringLiteral("2468"), QStringLiteral("Authorization Code"));
    dialogs().answer(ui::mrYes, QStringLiteral("Period 1 holds 13 history rows now."));
    // Made after the declined run, so it records the form of the second run alone.
    ProgressWatch progress;
    rebuildHistoryCommand(1, kEnd);
    EXPECT_EQ(count(QStringLiteral("Trsaksie")), 24);
    // The progress of the three posted pay sheets, shown while they are read.
    EXPECT_EQ(progress.shown,
              QStringList("Rebuilding the history of period 1 from its posted pay sheets ... / 3"));
    // The bar ends at its maximum, one step for each of the three posted sheets, the unpaid one
    // among them.
    EXPECT_EQ(progress.lastPosition, 3);
    EXPECT_EQ(dialogs().texts().last(), QStringLiteral("Update complete"));
    EXPECT_TRUE(dialogs().problems().isEmpty()) << dialogs().problems().toStdString();
}

}  // namespace
}  // namespace kv::payrun::test
