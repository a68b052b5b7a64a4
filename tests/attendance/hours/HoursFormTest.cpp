// The hours form through its handlers: Reset, Process and the posts into
// the pay sheets and the leave file of a payroll made from the template.

#include "attendance/hours/UreF.h"

#include "data/Globals.h"
#include "data/Unitdata.h"
#include "platform/rtl/Errors.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Database.h"
#include "platform/store/Table.h"
#include "platform/ui/DataControls.h"
#include "support/TestMainWindow.h"
#include "support/TestPayroll.h"

#include <QDate>
#include <QTabWidget>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

namespace kv::attendance::hours {
namespace {

using store::Table;
using Values = std::initializer_list<std::pair<const char *, QVariant>>;

class HoursForm : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_payroll = new kv::test::TestPayroll(); }
    static void TearDownTestSuite()
    {
        delete s_payroll;
        s_payroll = nullptr;
    }

    void SetUp() override
    {
        data::mainWindow().SetStelsel(QStringLiteral("TOETS"));
        fd().closeAll();
        fd().Table16->SetIndexName(QStringLiteral("Numeries"));
        for (store::Table *t : {fd().Table16, fd().Table34}) {
            store::OpenFor open(*t);
            t->EmptyTable();
        }
        withTable(QStringLiteral("Ure"), [](Table &t) { t.EmptyTable(); });
        setSetup({9, 9, 9, 9, 9, 0, 0});
        store::OpenFor open(*fd().Tablemagt);
        fd().Tablemagt->First();
        fd().Tablemagt->Edit();
        fd().Tablemagt->FieldByName(QStringLiteral("BPerDatum")).SetValue(QDate(2025, 3, 1));
        fd().Tablemagt->FieldByName(QStringLiteral("EPerDatum")).SetValue(QDate(2025, 3, 31));
        fd().Tablemagt->Post();
        dialogs().clear();
    }

    void TearDown() override
    {
        fd().Table16->BeforePost = m_savedBeforePost;
        fd().closeAll();
        EXPECT_EQ(dialogs().problems(), QString());
    }

    static data::TFormdata &fd() { return s_payroll->formdata(); }
    static ui::ScriptedDialogs &dialogs() { return s_payroll->dialogs(); }

    static void withTable(const QString &name, const std::function<void(Table &)> &work)
    {
        Table t(name);
        t.SetDatabaseName(s_payroll->payrollFolder());
        t.SetTableName(name);
        store::OpenFor open(t);
        work(t);
    }

    static void setSetup(const std::array<double, 7> &normal, int holiday = -1)
    {
        withTable(QStringLiteral("UreOpstel"), [&](Table &t) {
            int day = 0;
            for (t.First(); !t.Eof(); t.Next(), ++day) {
                t.Edit();
                t.FieldByName(QStringLiteral("Normale")).SetAsFloat(normal[size_t(day)]);
                t.FieldByName(QStringLiteral("Vakansie")).SetAsBoolean(day == holiday);
                t.Post();
            }
        });
    }

    static void addSheet(int number, const QString &name, Values values = {})
    {
        store::OpenFor open(*fd().Table16);
        Table &sheets = *fd().Table16;
        sheets.Append();
        sheets.FieldByName(QStringLiteral("Nommer")).SetAsInteger(number);
        sheets.FieldByName(QStringLiteral("Naam")).SetAsString(name);
        for (const auto &[field, value] : values)
            sheets.FieldByName(QString::fromLatin1(field)).SetValue(value);
        sheets.Post();
    }

    // Changes the hours row of `number` as the clerk types it.
    static void typeHours(TUreForm &form, int number, Values values)
    {
        Table &hours = form.UreTable;
        ASSERT_TRUE(hours.Locate(QStringLiteral("No"), number)) << number;
        hours.Edit();
        for (const auto &[field, value] : values)
            hours.FieldByName(QString::fromLatin1(field)).SetValue(value);
        hours.Post();
    }

    static double hoursOf(TUreForm &form, int number, const char *field)
    {
        EXPECT_TRUE(form.UreTable.Locate(QStringLiteral("No"), number)) << number;
        return form.UreTable.FieldByName(QString::fromLatin1(field)).AsFloat();
    }

    static QVariant stored(int number, const char *field)
    {
        return kv::test::storedValue(s_payroll->payrollFolder(), QStringLiteral("BSTAAT"), QStringLiteral("Nommer"),
                                     number, QString::fromLatin1(field));
    }

    // Every leave row as "KlokNr BV OV SV MV ASV BDatum EDatum Reason".
    static QStringList leaveRows()
    {
        QStringList rows;
        withTable(QStringLiteral("LEAVE"), [&](Table &t) {
            for (t.First(); !t.Eof(); t.Next()) {
                QStringList row;
                for (const char *f : {"KlokNr", "BV", "OV", "SV", "MV", "ASV"})
                    row << QString::number(t.FieldByName(QString::fromLatin1(f)).AsFloat(), 'g', 15);
                for (const char *f : {"BDatum", "EDatum"})
                    row << t.FieldByName(QString::fromLatin1(f)).AsDate().toString(Qt::ISODate);
                row << t.FieldByName(QStringLiteral("VerlofRede")).AsString();
                rows << row.join(QLatin1Char('|'));
            }
        });
        return rows;
    }

    // Every stored row of a table in row order, a line each, as "rowid:
    // column=value ..." with only the columns that hold a value, each value with its storage
    // class (i integer, r real, t text), so that any row, field or type a
    // command writes differently shows.
    static std::string storedRows(const QString &table)
    {
        QString rows;
        withTable(table, [&](Table &t) {
            store::Database &db = t.database();
            const QStringList names = db.columnNames(t.schema(), table);
            store::StatementLease st =
                db.prepare(QStringLiteral("SELECT rowid, * FROM %1 ORDER BY rowid").arg(t.qualifiedName()));
            while (st.step()) {
                QString row = QString::number(st.columnInt(0)) + QLatin1Char(':');
                for (int i = 1; i < st.columnCount(); ++i) {
                    const QVariant v = st.column(i);
                    if (v.isNull())
                        continue;
                    const char kind = v.typeId() == QMetaType::LongLong ? 'i'
                                      : v.typeId() == QMetaType::Double ? 'r'
                                                                        : 't';
                    row += QLatin1Char(' ') + names[i - 1] + QLatin1Char('=') + QLatin1Char(kind)
                           + (kind == 'r' ? QString::number(v.toDouble(), 'g', 17) : v.toString());
                }
                rows += row + QLatin1Char('\n');
            }
            st.reset();
        });
        return rows.toStdString();
    }

    // `rows` (a line each) numbered "n: " from `first` on, as storedRows
    // shows them.
    static std::string numbered(const std::string &rows, int first)
    {
        std::string out;
        size_t at = 0;
        for (int n = first; at < rows.size(); ++n) {
            const size_t end = rows.find('\n', at);
            out += std::to_string(n) + ": " + rows.substr(at, end + 1 - at);
            at = end + 1;
        }
        return out;
    }

    // The example week: Monday to Friday 9 hours, worked 10, 7, 9, 9, 9 and
    // 12 hours of sick leave; processed.
    void exampleWeek(TUreForm &form)
    {
        addSheet(1, QStringLiteral("Adams"));
        addSheet(2, QStringLiteral("Botha"));
        form.SpeedButton1Click();
        typeHours(form, 1, {{"Ma", 10.0}, {"Di", 7.0}, {"SV", 12.0}});
        form.SpeedButton2Click();
    }

    store::DataSetEvent m_savedBeforePost = fd().Table16->BeforePost;

private:
    static kv::test::TestPayroll *s_payroll;
};

kv::test::TestPayroll *HoursForm::s_payroll = nullptr;

TEST_F(HoursForm, TheExampleWeekSplitsAndPostsResetAtEightHoursADay)
{
    TUreForm form;
    exampleWeek(form);
    EXPECT_DOUBLE_EQ(hoursOf(form, 1, "N"), 43);
    EXPECT_DOUBLE_EQ(hoursOf(form, 1, "O1"), 1);
    EXPECT_DOUBLE_EQ(hoursOf(form, 1, "O2"), 0);
    EXPECT_DOUBLE_EQ(hoursOf(form, 1, "ASV"), 2);
    EXPECT_DOUBLE_EQ(hoursOf(form, 2, "N"), 45);
    EXPECT_DOUBLE_EQ(hoursOf(form, 2, "ASV"), 0);

    dialogs().input(QStringLiteral("8"), QStringLiteral("Gemiddelde ure per dag"));
    form.SpeedButton3Click();
    EXPECT_DOUBLE_EQ(stored(1, "Hoev1").toDouble(), 43);
    EXPECT_DOUBLE_EQ(stored(1, "Hoev2").toDouble(), 1);
    EXPECT_DOUBLE_EQ(stored(1, "Hoev3").toDouble(), 0);
    EXPECT_DOUBLE_EQ(stored(2, "Hoev1").toDouble(), 45);
    // Only the employee with leave or absence gets a row, in days, unrounded.
    EXPECT_EQ(leaveRows(), QStringList{"1|0|0|1.5|0|0.25|2025-03-01|2025-03-31|"});
    EXPECT_EQ(dialogs().last().caption, QStringLiteral("Kovaldi"));
    EXPECT_EQ(dialogs().last().value, QStringLiteral("8"));

    // Reset again replaces the quantities; the leave would repeat, so it asks.
    dialogs().input(QStringLiteral("8")).answer(ui::mrNo, QStringLiteral("Nee pos net die ure"));
    form.SpeedButton3Click();
    EXPECT_DOUBLE_EQ(stored(1, "Hoev1").toDouble(), 43);
    EXPECT_EQ(leaveRows().size(), 1);
}

TEST_F(HoursForm, PostAddTwiceDoublesTheHoursAndAsksOnceBeforeRepeatingTheLeave)
{
    TUreForm form;
    exampleWeek(form);
    dialogs().input(QStringLiteral("8"));
    form.SpeedButton4Click();
    EXPECT_EQ(dialogs().shown().size(), 1u);  // nothing to repeat yet: no question

    dialogs().input(QStringLiteral("8")).answer(ui::mrNo, QStringLiteral("Voeg die verlof weer by?"));
    form.SpeedButton4Click();
    EXPECT_DOUBLE_EQ(stored(1, "Hoev1").toDouble(), 86);
    EXPECT_DOUBLE_EQ(stored(1, "Hoev2").toDouble(), 2);
    EXPECT_EQ(leaveRows().size(), 1);

    dialogs().input(QStringLiteral("8")).answer(ui::mrYes);
    form.SpeedButton4Click();
    EXPECT_DOUBLE_EQ(stored(1, "Hoev1").toDouble(), 129);
    EXPECT_EQ(leaveRows().size(), 2);

    // The close box posts nothing at all.
    dialogs().input(QStringLiteral("8")).closeWindow();
    form.SpeedButton4Click();
    EXPECT_DOUBLE_EQ(stored(1, "Hoev1").toDouble(), 129);
    EXPECT_EQ(leaveRows().size(), 2);

    // Other hours per day give other days: not the same leave, no question.
    dialogs().input(QStringLiteral("6"));
    form.SpeedButton4Click();
    EXPECT_EQ(leaveRows().size(), 3);
    EXPECT_EQ(leaveRows().last(), QStringLiteral("1|0|0|2|0|0.333333333333333|2025-03-01|2025-03-31|"));
}

TEST_F(HoursForm, ARefusedHoursPerDayWritesNothing)
{
    TUreForm form;
    exampleWeek(form);
    for (const char *answer : {"-8", "0", "7.5"}) {
        dialogs().input(QString::fromLatin1(answer));
        form.SpeedButton3Click();
        EXPECT_EQ(dialogs().last().type, ui::mtError) << answer;
    }
    dialogs().cancelInput();
    form.BitBtnWeekClick(1);
    EXPECT_TRUE(stored(1, "Hoev1").isNull());
    EXPECT_TRUE(stored(1, "1M").isNull());
    EXPECT_TRUE(leaveRows().isEmpty());
}

TEST_F(HoursForm, AWeekButtonWritesOnlyTheDayHoursOfItsWeek)
{
    addSheet(1, QStringLiteral("Adams"), {{"Hoev1", 5.0}, {"2M", 3.0}});
    TUreForm form;
    form.SpeedButton1Click();
    typeHours(form, 1, {{"Ma", 10.0}, {"So", 2.5}});
    dialogs().input(QStringLiteral("8"));
    form.BitBtnWeekClick(3);
    EXPECT_DOUBLE_EQ(stored(1, "3M").toDouble(), 10);
    EXPECT_DOUBLE_EQ(stored(1, "3T").toDouble(), 9);
    EXPECT_DOUBLE_EQ(stored(1, "3S").toDouble(), 0);
    EXPECT_DOUBLE_EQ(stored(1, "3Su").toDouble(), 2.5);
    EXPECT_DOUBLE_EQ(stored(1, "2M").toDouble(), 3);
    EXPECT_DOUBLE_EQ(stored(1, "Hoev1").toDouble(), 5);
    EXPECT_TRUE(stored(1, "4M").isNull());
    // Unprocessed: no ASV, no leave.
    EXPECT_TRUE(leaveRows().isEmpty());
}

TEST_F(HoursForm, AFailureMidPostLeavesPaySheetsAndLeaveFileAsTheyWere)
{
    TUreForm form;
    exampleWeek(form);
    typeHours(form, 2, {{"BV", 9.0}});
    // The second pay sheet's write fails in the database, after the first
    // pay sheet and its leave row were written.
    store::Database &db = fd().Table16->database();
    db.exec(QStringLiteral("CREATE TEMP TRIGGER injected BEFORE UPDATE ON %1 WHEN OLD.\"Nommer\" = 2 "
                           "BEGIN SELECT RAISE(ABORT, 'injected'); END")
                .arg(fd().Table16->qualifiedName()));
    dialogs().input(QStringLiteral("8"));
    EXPECT_THROW(form.SpeedButton3Click(), KovaldiError);
    db.exec(QStringLiteral("DROP TRIGGER temp.injected"));
    EXPECT_TRUE(stored(1, "Hoev1").isNull());
    EXPECT_TRUE(stored(2, "Hoev1").isNull());
    EXPECT_TRUE(leaveRows().isEmpty());
}

TEST_F(HoursForm, ASetupOfEightRowsIsRefusedBeforeResetEmptiesTheHours)
{
    addSheet(1, QStringLiteral("Adams"));
    TUreForm form;
    form.SpeedButton1Click();
    typeHours(form, 1, {{"Ma", 11.0}});
    withTable(QStringLiteral("UreOpstel"), [](Table &t) {
        t.Append();
        t.FieldByName(QStringLiteral("Dag")).SetAsString(QStringLiteral("Ex"));
        t.Post();
    });
    form.OpstelTable.Refresh();
    EXPECT_THROW(form.SpeedButton1Click(), KovaldiError);
    EXPECT_THROW(form.SpeedButton2Click(), KovaldiError);
    EXPECT_DOUBLE_EQ(hoursOf(form, 1, "Ma"), 11);
    EXPECT_TRUE(form.UreTable.FieldByName(QStringLiteral("N")).IsNull());
    withTable(QStringLiteral("UreOpstel"), [](Table &t) {
        t.Last();
        t.Delete();
    });
}

TEST_F(HoursForm, ARowWithoutAPaySheetStillBooksItsLeaveAndALongReasonIsCut)
{
    addSheet(1, QStringLiteral("Adams"));
    TUreForm form;
    form.SpeedButton1Click();
    const QString reason = QString(60, QLatin1Char('r'));
    form.UreTable.Append();
    form.UreTable.FieldByName(QStringLiteral("No")).SetAsInteger(7);
    form.UreTable.FieldByName(QStringLiteral("OV")).SetAsFloat(4);
    form.UreTable.FieldByName(QStringLiteral("MV")).SetAsFloat(-4);
    form.UreTable.Post();
    typeHours(form, 1, {{"MV", 8.0}, {"Rede", reason}});
    dialogs().input(QStringLiteral("8"));
    form.SpeedButton3Click();
    // Number 7's leave cancels out to 0: no row; number 1's reason is cut.
    EXPECT_EQ(leaveRows(), QStringList{QStringLiteral("1|0|0|0|1|0|2025-03-01|2025-03-31|") + reason.left(50)});
    dialogs().input(QStringLiteral("8")).answer(ui::mrNo);
    form.SpeedButton4Click();
    EXPECT_EQ(leaveRows().size(), 1);
}

TEST_F(HoursForm, DesignedCaptionsAndTheSetupPageFirst)
{
    TUreForm form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Ure"));
    EXPECT_EQ(form.SpeedButton3->text(), QStringLiteral("POS net ure en verlof  totale - Reset eers"));
    EXPECT_EQ(form.PageControl1->currentWidget(), form.TabSheet3);
}

TEST_F(HoursForm, EnglishCaptionsAndColumnTitlesButNotTheWeekButtons)
{
    kv::test::TestMainWindow english(true);
    TUreForm form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Hours"));
    EXPECT_EQ(form.Button1->text(), QStringLiteral("Done"));
    EXPECT_EQ(form.SpeedButton2->text(), QStringLiteral("Process"));
    EXPECT_EQ(form.SpeedButton3->text(), QStringLiteral("Post - Reset"));
    EXPECT_EQ(form.SpeedButton4->text(), QStringLiteral("Post - Add"));
    EXPECT_EQ(form.PageControl1->tabText(1), QStringLiteral("Absent"));
    QStringList titles;
    for (const ui::GridColumn &column : form.DBGrid2->dataSetModel()->columns())
        titles << column.title;
    EXPECT_EQ(titles, (QStringList{"No", "Name", "AWOL", "PL", "UL", "HL", "ML", "Reason"}));
    EXPECT_EQ(form.BitBtn[2]->text(), QStringLiteral("Pos ure vir elke dag en verlof totale vir week3"));
}

// Every row that Reset, Process and each post write, compared whole, on pay
// sheets shown through a work-group filter: a sheet the filter hides gets
// no hours row and no hours, an hours row without a shown sheet still
// books its leave, and the other fields of a sheet stay as they were.
TEST_F(HoursForm, EachCommandWritesExactlyTheseRows)
{
    setSetup({9, 9, 9, 9, 9, 4, 0}, 5);  // Saturday a holiday of 4 normal hours
    addSheet(1, QStringLiteral("Adams"), {{"Werkspan", "A"}, {"Hoev1", 5.0}, {"2M", 3.0}, {"Tarief1", 12.5}});
    addSheet(2, QStringLiteral("Botha"), {{"Werkspan", "A"}});
    addSheet(3, QStringLiteral("Cele"), {{"Werkspan", "B"}, {"Hoev2", 7.0}});
    const std::string sheetsBefore = storedRows(QStringLiteral("BSTAAT"));
    Table &sheets = *fd().Table16;
    store::OpenFor open(sheets);
    store::KeepFilter shown(sheets, QStringLiteral("Werkspan = 'A'"));
    TUreForm form;

    form.SpeedButton1Click();
    EXPECT_EQ(storedRows(QStringLiteral("Ure")), "1: No=i1 Naam=tAdams Ma=r9 Di=r9 Wo=r9 Do=r9 Vr=r9 Sa=r4 So=r0\n"
                                                 "2: No=i2 Naam=tBotha Ma=r9 Di=r9 Wo=r9 Do=r9 Vr=r9 Sa=r4 So=r0\n");
    EXPECT_EQ(storedRows(QStringLiteral("BSTAAT")), sheetsBefore);

    typeHours(form, 1, {{"Ma", 10.5}, {"Di", 7.0}, {"Sa", 6.0}, {"SV", 12.0}, {"Rede", "Griep"}});
    typeHours(form, 2, {{"So", 3.0}, {"BV", 9.0}});
    form.UreTable.Append();
    form.UreTable.FieldByName(QStringLiteral("No")).SetAsInteger(3);
    form.UreTable.FieldByName(QStringLiteral("Ma")).SetAsFloat(8);
    form.UreTable.FieldByName(QStringLiteral("OV")).SetAsFloat(4);
    form.UreTable.Post();
    form.SpeedButton2Click();
    const std::string processed =
        "1: No=i1 Naam=tAdams Ma=r10.5 Di=r7 Wo=r9 Do=r9 Vr=r9 Sa=r6 So=r0 N=r43 O1=r1.5 O2=r6 ASV=r6 SV=r12 "
        "Rede=tGriep\n"
        "2: No=i2 Naam=tBotha Ma=r9 Di=r9 Wo=r9 Do=r9 Vr=r9 Sa=r4 So=r3 N=r45 O1=r3 O2=r4 ASV=r4 BV=r9\n"
        "3: No=i3 Ma=r8 N=r8 O1=r0 O2=r0 ASV=r41 OV=r4\n";
    EXPECT_EQ(storedRows(QStringLiteral("Ure")), processed);

    const std::string sheet3 = "3: Nommer=i3 Naam=tCele Werkspan=tB Betaal=tBetaal Hoev2=r7 Opstelling=i0\n";
    const std::string leaveAtEight =
        "BDatum=t2025-03-01 EDatum=t2025-03-31 BV=r0 OV=r0 SV=r1.5 MV=r0 ASV=r0.75 VerlofRede=tGriep KlokNr=i1\n"
        "BDatum=t2025-03-01 EDatum=t2025-03-31 BV=r1.125 OV=r0 SV=r0 MV=r0 ASV=r0.5 KlokNr=i2\n"
        "BDatum=t2025-03-01 EDatum=t2025-03-31 BV=r0 OV=r0.5 SV=r0 MV=r0 ASV=r5.125 KlokNr=i3\n";
    sheets.First();
    dialogs().input(QStringLiteral("8"));
    form.SpeedButton3Click();
    // The pay-sheet cursor stays on its row and shows it as it now stands.
    EXPECT_EQ(sheets.FieldByName(QStringLiteral("Nommer")).AsInteger(), 1);
    EXPECT_DOUBLE_EQ(sheets.FieldByName(QStringLiteral("Hoev1")).AsFloat(), 43);
    EXPECT_EQ(storedRows(QStringLiteral("BSTAAT")),
              "1: Nommer=i1 Naam=tAdams Werkspan=tA Betaal=tBetaal Hoev1=r43 Hoev2=r1.5 Hoev3=r6 Tarief1=r12.5 "
              "Opstelling=i0 2M=r3\n"
              "2: Nommer=i2 Naam=tBotha Werkspan=tA Betaal=tBetaal Hoev1=r45 Hoev2=r3 Hoev3=r4 Opstelling=i0\n"
                  + sheet3);
    EXPECT_EQ(storedRows(QStringLiteral("LEAVE")), numbered(leaveAtEight, 1));

    dialogs().input(QStringLiteral("8")).answer(ui::mrYes);
    form.SpeedButton4Click();
    EXPECT_EQ(storedRows(QStringLiteral("BSTAAT")),
              "1: Nommer=i1 Naam=tAdams Werkspan=tA Betaal=tBetaal Hoev1=r86 Hoev2=r3 Hoev3=r12 Tarief1=r12.5 "
              "Opstelling=i0 2M=r3\n"
              "2: Nommer=i2 Naam=tBotha Werkspan=tA Betaal=tBetaal Hoev1=r90 Hoev2=r6 Hoev3=r8 Opstelling=i0\n"
                  + sheet3);
    EXPECT_EQ(storedRows(QStringLiteral("LEAVE")), numbered(leaveAtEight + leaveAtEight, 1));

    dialogs().input(QStringLiteral("6"));
    form.BitBtnWeekClick(2);
    EXPECT_EQ(storedRows(QStringLiteral("BSTAAT")),
              "1: Nommer=i1 Naam=tAdams Werkspan=tA Betaal=tBetaal Hoev1=r86 Hoev2=r3 Hoev3=r12 Tarief1=r12.5 "
              "Opstelling=i0 2M=r10.5 2T=r7 2W=r9 2Th=r9 2F=r9 2S=r6 2Su=r0\n"
              "2: Nommer=i2 Naam=tBotha Werkspan=tA Betaal=tBetaal Hoev1=r90 Hoev2=r6 Hoev3=r8 Opstelling=i0 "
              "2M=r9 2T=r9 2W=r9 2Th=r9 2F=r9 2S=r4 2Su=r3\n"
                  + sheet3);
    EXPECT_EQ(storedRows(QStringLiteral("LEAVE")),
              numbered(leaveAtEight + leaveAtEight
                           + "BDatum=t2025-03-01 EDatum=t2025-03-31 BV=r0 OV=r0 SV=r2 MV=r0 ASV=r1 "
                             "VerlofRede=tGriep KlokNr=i1\n"
                             "BDatum=t2025-03-01 EDatum=t2025-03-31 BV=r1.5 OV=r0 SV=r0 MV=r0 "
                             "ASV=r0.66666666666666663 KlokNr=i2\n"
                             "BDatum=t2025-03-01 EDatum=t2025-03-31 BV=r0 OV=r0.66666666666666663 SV=r0 MV=r0 "
                             "ASV=r6.833333333333333 KlokNr=i3\n",
                       1));
    EXPECT_EQ(storedRows(QStringLiteral("Ure")), processed);
}

// The posts write the pay sheets through their edit and post rules. A
// deduction that a rule works out from the quantities (here the test's
// rule: Bedrag4 is twice Hoev1) follows the hours posted, and the pay
// sheet's own rule moves the balance by the deduction's change. A pay sheet
// that a rule refuses silently keeps its values; the others are posted.
TEST_F(HoursForm, ThePostsGoThroughThePaySheetsRules)
{
    addSheet(1, QStringLiteral("Adams"), {{"Bal2", 100.0}, {"Bedrag4", 10.0}});
    addSheet(2, QStringLiteral("Botha"), {{"Bal2", 50.0}});
    addSheet(3, QStringLiteral("Cele"), {{"Hoev1", 7.0}});
    TUreForm form;
    form.SpeedButton1Click();
    form.SpeedButton2Click();  // 45 normal hours each, nobody absent
    fd().Table16->BeforePost = [rule = m_savedBeforePost](store::DataSet &ds) {
        if (ds.FieldByName(QStringLiteral("Nommer")).AsInteger() == 3)
            Abort();
        ds.FieldByName(QStringLiteral("Bedrag4")).SetAsFloat(2 * ds.FieldByName(QStringLiteral("Hoev1")).AsFloat());
        if (rule)
            rule(ds);
    };
    dialogs().input(QStringLiteral("8"));
    form.SpeedButton3Click();
    const struct {
        int number;
        double hoev1, bedrag4, bal2;
    } reset[] = {{1, 45, 90, 100 + 10 - 90}, {2, 45, 90, 50 - 90}, {3, 7, 0, 0}};
    for (const auto &r : reset) {
        EXPECT_DOUBLE_EQ(stored(r.number, "Hoev1").toDouble(), r.hoev1) << r.number;
        EXPECT_DOUBLE_EQ(stored(r.number, "Bedrag4").toDouble(), r.bedrag4) << r.number;
        EXPECT_DOUBLE_EQ(stored(r.number, "Bal2").toDouble(), r.bal2) << r.number;
    }
    dialogs().input(QStringLiteral("8"));
    form.SpeedButton4Click();
    EXPECT_DOUBLE_EQ(stored(1, "Hoev1").toDouble(), 90);
    EXPECT_DOUBLE_EQ(stored(1, "Bedrag4").toDouble(), 180);
    EXPECT_DOUBLE_EQ(stored(1, "Bal2").toDouble(), 20 + 90 - 180);
}

// An empty pay sheet without a number (left by an old payroll) gets an
// hours row but no hours, and does not stop the post of the others.
TEST_F(HoursForm, AnEmptyPaySheetWithoutANumberIsLeftAloneByThePost)
{
    addSheet(1, QStringLiteral("Adams"));
    withTable(QStringLiteral("BSTAAT"), [](Table &t) {
        t.Append();
        t.FieldByName(QStringLiteral("Naam")).SetAsString(QStringLiteral("Leeg"));
        t.Post();
    });
    TUreForm form;
    form.SpeedButton1Click();
    EXPECT_EQ(form.UreTable.RecordCount(), 2);
    form.SpeedButton2Click();
    dialogs().input(QStringLiteral("8"));
    form.SpeedButton3Click();
    EXPECT_DOUBLE_EQ(stored(1, "Hoev1").toDouble(), 45);
    withTable(QStringLiteral("BSTAAT"), [](Table &t) {
        ASSERT_TRUE(t.Locate(QStringLiteral("Naam"), QStringLiteral("Leeg")));
        EXPECT_TRUE(t.FieldByName(QStringLiteral("Hoev1")).IsNull());
    });
}

TEST_F(HoursForm, ProcessTwiceGivesTheSameSplit)
{
    TUreForm form;
    exampleWeek(form);
    form.SpeedButton2Click();
    EXPECT_DOUBLE_EQ(hoursOf(form, 1, "N"), 43);
    EXPECT_DOUBLE_EQ(hoursOf(form, 1, "O1"), 1);
    EXPECT_DOUBLE_EQ(hoursOf(form, 1, "ASV"), 2);
    EXPECT_DOUBLE_EQ(hoursOf(form, 1, "SV"), 12);  // the leave columns are not touched
}

}  // namespace
}  // namespace kv::attendance::hours
