// Importing an employee from another payroll of the same program folder:
// two real payroll folders, the source attached to the open payroll's
// connection while the dialog stands on its second page. What is copied,
// what is forced, what the source keeps or loses, the number proposal, the
// refusals on bad input, and a failure half-way that leaves both payrolls
// as they were.

#include "employees/IndiensTest.h"

#include "data/EmployeeRows.h"
#include "data/TemplateSet.h"
#include "employees/UnitEmployeeImport.h"
#include "platform/store/Database.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>

namespace kv::employees::test {
namespace {

using store::Table;

const QDate kTransfer(2025, 7, 1);

// A cursor on a table of a folder, open for its life.
class Cursor {
public:
    // Opens the table of the given folder on construction, so the folder and its tables must exist
    // first. A test can point one cursor at the source payroll and another at the open payroll
    // under the same table name.
    Cursor(const QString &folder, const QString &table)
    {
        m_table.SetDatabaseName(folder);
        m_table.SetTableName(table);
        m_table.Open();
    }
    ~Cursor() { m_table.Close(); }
    Table &operator*() { return m_table; }
    Table *operator->() { return &m_table; }

    // Adds one row with just the named fields set. The row is written by the Post at the end,
    // after all the values are in.
    void append(std::initializer_list<std::pair<const char *, QVariant>> values)
    {
        m_table.Append();
        for (const auto &[field, value] : values)
            m_table.FieldByName(QString::fromLatin1(field)).SetValue(value);
        m_table.Post();
    }
    // Counts by walking the whole table, so it moves the cursor and leaves it at the end. Position
    // the cursor again with First, Last or locate before calling value.
    int count(const char *field, int number)
    {
        int n = 0;
        for (m_table.First(); !m_table.Eof(); m_table.Next())
            n += m_table.FieldByName(QString::fromLatin1(field)).AsInteger() == number ? 1 : 0;
        return n;
    }
    // Moves to the matching row and returns false when there is none. value reads whatever row the
    // cursor stands on, so tests assert this result before they read.
    bool locate(const char *field, int number) { return m_table.Locate(QString::fromLatin1(field), number); }
    QVariant value(const char *field) { return m_table.FieldByName(QString::fromLatin1(field)).Value(); }

private:
    Table m_table;
};

// Sets up two payrolls on disk: the open one from the base fixture, with employees 5, 6 and 7, and
// a source called BRON with 12 and 13. The tests drive the real dialog through its widgets, then
// open fresh cursors on both folders to see what changed on each side.
class Import : public EmployeeFormTest {
protected:
    Import()
    {
        m_source = QDir(programFolder()).filePath("BRON");
        QDir().mkpath(m_source);
        // The folder has to exist before the template tables go in, and the tables have to be
        // there before fillSource opens cursors on them.
        data::copyTemplateSet(programFolder(), m_source);
        fillSource();
        addEmployees({{5, "Aanwesig A"}, {6, "Aanwesig B"}, {7, "Aanwesig C"}});
        // The work group that importWith selects in the dialog. It is added through a separate
        // table object, so Table4 is refreshed afterwards to pick up the new row.
        Cursor groups(fd().Table4->DatabaseName(), "WSPAN");
        groups.append({{"Werkspan", "Bou"}});
        fd().Table4->Refresh();
        form();  // fills the pay-sheet slots from the chart, as the employee form does when it opens
    }

    // Employee 12 (active) and 13 (inactive), each with three service
    // records, a pay sheet, leave rows and a ledger on account 13.
    void fillSource()
    {
        Cursor staff(m_source, "AANSTEL");
        // Several values are chosen to differ from what the import should produce: the dismissed
        // status, the UIF code, the old work group and the job title must not come across, while
        // the name, ID number, rate and bank must.
        staff.append({{"Nommer", 12}, {"Van & voorletters", "Mokoena T"}, {"ID nommer", "8001015009087"},
                      {"Uurtarief", 85.5}, {"Bank", "ABSA"}, {"Aktief", "Aktief"}, {"Diensstatus", "04 = Dismissed"},
                      {"UIFRedekode", "05 = Other"}, {"Werkspan", "Oud"}, {"Posbenaming", "Ou pos"}});
        staff.append({{"Nommer", 13}, {"Van & voorletters", "Ndlovu S"}, {"Aktief", "Onaktief"}});
        Cursor periods(m_source, "Ontslag");
        Cursor sheets(m_source, "BSTAAT");
        Cursor leave(m_source, "LEAVE");
        Cursor heads(m_source, "SKULD1");
        Cursor lines(m_source, "SKULD2");
        for (int no : {12, 13}) {
            // None of the three records has an end date, so a test can tell which of them the
            // import closed.
            for (int year : {2015, 2018, 2021})
                periods.append({{"Nommer", no}, {"Indiensdatum", QDate(year, 1, 1)}, {"RedeVirOntslag", "r"}});
            // The sheet carries no balance, so a balance found on the imported sheet must have
            // come from somewhere else, namely the ledger.
            sheets.append({{"Nommer", no}, {"Naam", "x"}});
            leave.append({{"KlokNr", no}, {"BV", 1.5}, {"VerlofRede", "Vakansie"}});
            leave.append({{"KlokNr", no}, {"BV", 2.0}});
            heads.append({{"Klok", no}, {"Rekening", 13}, {"Balans", 300.40}});
            // The two lines agree with the head above: 500.40 debit less 200.00 credit leaves
            // 300.40.
            lines.append({{"Klok", no}, {"Rekening", 13}, {"Debiet", 500.40}, {"Balans", 500.40}});
            lines.append({{"Klok", no}, {"Rekening", 13}, {"Krediet", 200.0}, {"Balans", 300.40}});
        }
    }

    std::unique_ptr<TFormEmployeeImport> openDialog()
    {
        // The dialog is really shown because isVisible on a child widget is false while its window
        // is hidden, and one test relies on that check.
        auto dialog = std::make_unique<TFormEmployeeImport>(&form());
        dialog->show();
        return dialog;
    }
    // A failed ASSERT returns from this helper only, not from the test that called it. That macro
    // is also why the helper returns void.
    static void choosePayroll(TFormEmployeeImport &dialog, const QString &name)
    {
        const QList<QListWidgetItem *> items = dialog.ListBox1->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << name.toStdString();
        dialog.ListBox1->setCurrentItem(items.front());
        dialog.SpeedButton1->click();
    }
    static void chooseEmployee(TFormEmployeeImport &dialog, int number)
    {
        const int index = dialog.DBLookupComboBox1->findData(number);
        ASSERT_GE(index, 0) << number;
        dialog.DBLookupComboBox1->setCurrentIndex(index);
        // Setting the index from code opens no popup, so the close-up handler that a user's choice
        // would trigger is called by hand.
        dialog.DBLookupComboBox1CloseUp();
    }
    // Runs a whole import from opening the dialog to the final button. It checks no outcome
    // itself; callers read the recorded messages and the tables. The dialog is destroyed on
    // return, before they do so.
    void importWith(int source, const QString &number, bool payslip, bool leave, bool accounts)
    {
        auto dialog = openDialog();
        choosePayroll(*dialog, "BRON");
        chooseEmployee(*dialog, source);
        // Must come after the employee is chosen, because that choice fills in the employee's own
        // number and would overwrite this one.
        dialog->Edit1->setText(number);
        dialog->DBLookupComboBox2->SetKeyValue(QStringLiteral("Bou"));
        dialog->DateTimePicker1->setDate(kTransfer);
        dialog->CheckBox1->setChecked(payslip);
        // setChecked does not emit clicked, so the click handler is run explicitly, before the
        // leave and account boxes are set.
        dialog->CheckBox1Click();
        dialog->CheckBox2->setChecked(leave);
        dialog->CheckBox3->setChecked(accounts);
        dialog->SpeedButton5->click();
    }

    const QString &source() const { return m_source; }
    QString target() const { return data::Formdata->Table12->DatabaseName(); }
    store::Database &db() { return staff().database(); }

private:
    QString m_source;
};

TEST_F(Import, WithoutAPayslipTheRecordAndServiceRecordsComeAndTheSourceIsUntouched)
{
    importWith(12, "40", false, false, false);
    EXPECT_EQ(dialogs().problems(), "");
    EXPECT_EQ(dialogs().last().text, "Done");
    EXPECT_EQ(current(), 40);
    {
        Cursor staff(target(), "AANSTEL");
        ASSERT_TRUE(staff.locate("Nommer", 40));
        // The first five values equal the source row. The two status codes are reset, the work
        // group is the one picked in the dialog, and the job title ends up null.
        const struct {
            const char *field;
            QVariant value;
        } expected[] = {
            {"Van & voorletters", "Mokoena T"}, {"ID nommer", "8001015009087"}, {"Uurtarief", 85.5},
            {"Bank", "ABSA"},                   {"Aktief", "Aktief"},          {"Diensstatus", "01 = Aktief"},
            {"UIFRedekode", "00 = Bydraer"},    {"Werkspan", "Bou"},           {"Posbenaming", QVariant()},
        };
        for (const auto &e : expected)
            EXPECT_EQ(staff.value(e.field), e.value) << e.field;
        Cursor periods(target(), "Ontslag");
        // Three copied records plus a new one that starts on the transfer date.
        EXPECT_EQ(periods.count("Nommer", 40), 4);
        // count left the cursor at the end, and no filter is set, so this is the last row of the
        // whole table.
        periods->Last();
        EXPECT_EQ(periods.value("Indiensdatum").toDate(), kTransfer);
        for (const auto &[table, field] : {std::pair{"BSTAAT", "Nommer"}, std::pair{"LEAVE", "KlokNr"},
                                           std::pair{"SKULD1", "Klok"}, std::pair{"SKULD2", "Klok"}}) {
            Cursor rows(target(), QString::fromLatin1(table));
            EXPECT_EQ(rows.count(field, 40), 0) << table;
        }
    }
    Cursor sourceStaff(source(), "AANSTEL");
    ASSERT_TRUE(sourceStaff.locate("Nommer", 12));
    EXPECT_EQ(sourceStaff.value("Aktief"), "Aktief");
    Cursor sourceSheets(source(), "BSTAAT");
    EXPECT_EQ(sourceSheets.count("Nommer", 12), 1);
    EXPECT_TRUE(data::rowsWithoutEmployee(db()).isEmpty());
}

TEST_F(Import, WithAPayslipAnActiveEmployeeLeavesTheSourceAndBringsLeaveAndLedger)
{
    importWith(12, "12", true, true, true);
    EXPECT_EQ(dialogs().problems(), "");
    {
        Cursor sheets(target(), "BSTAAT");
        ASSERT_TRUE(sheets.locate("Nommer", 12));
        // The source sheet had no balance, so 300.40 shows that the ledger balance was carried
        // into the sheet.
        EXPECT_DOUBLE_EQ(sheets.value("Bal1").toDouble(), 300.40);  // account 13's balance slot
        Cursor heads(target(), "SKULD1");
        EXPECT_EQ(heads.count("Klok", 12), 20);  // every account of the chart
        heads->SetFilter("Klok = 12 and Rekening = 13");
        heads->SetFiltered(true);
        EXPECT_DOUBLE_EQ(heads.value("Balans").toDouble(), 300.40);
        Cursor lines(target(), "SKULD2");
        EXPECT_EQ(lines.count("Klok", 12), 2);
        lines->Last();
        EXPECT_DOUBLE_EQ(lines.value("Balans").toDouble(), 300.40);
        Cursor leave(target(), "LEAVE");
        EXPECT_EQ(leave.count("KlokNr", 12), 2);
    }
    Cursor staff(source(), "AANSTEL");
    ASSERT_TRUE(staff.locate("Nommer", 12));
    EXPECT_EQ(staff.value("Aktief"), "Onaktief");
    Cursor sheets(source(), "BSTAAT");
    EXPECT_EQ(sheets.count("Nommer", 12), 0);
    // Employee 13's sheet must survive, which shows that the removal was limited to the imported
    // employee.
    EXPECT_EQ(sheets.count("Nommer", 13), 1);
    Cursor periods(source(), "Ontslag");
    // Without the filter, First and Last would range over employee 13's records as well.
    periods->SetFilter("Nommer = 12");
    periods->SetFiltered(true);
    periods->Last();
    // The day before the transfer date of 1 July. Only the latest record is closed; the oldest
    // one, read below, stays open.
    EXPECT_EQ(periods.value("Ontslagdatum").toDate(), QDate(2025, 6, 30));
    EXPECT_EQ(periods.value("EquityReason"), "Transferred to payroll TOETS");
    periods->First();
    EXPECT_TRUE(periods.value("Ontslagdatum").isNull());
    // The copies in the open payroll: the last one ends the day before the transfer too.
    Cursor copies(target(), "Ontslag");
    copies->SetFilter("Nommer = 12");
    copies->SetFiltered(true);
    EXPECT_EQ(copies->RecordCount(), 4);
    copies->Last();
    // The last of the four is the new record, so one step back is the copy of the 2021 record.
    copies->Prior();
    EXPECT_EQ(copies.value("Ontslagdatum").toDate(), QDate(2025, 6, 30));
}

TEST_F(Import, WithAPayslipAnInactiveEmployeeLeavesTheSourceAsItWas)
{
    importWith(13, "14", true, false, false);
    EXPECT_EQ(dialogs().problems(), "");
    {
        Cursor sheets(target(), "BSTAAT");
        EXPECT_EQ(sheets.count("Nommer", 14), 1);
        Cursor lines(target(), "SKULD2");
        // The accounts box was off: no ledger lines come across, and account 13 shows zero instead
        // of the source's 300.40.
        EXPECT_EQ(lines.count("Klok", 14), 0);
        Cursor heads(target(), "SKULD1");
        heads->SetFilter("Klok = 14 and Rekening = 13");
        heads->SetFiltered(true);
        EXPECT_DOUBLE_EQ(heads.value("Balans").toDouble(), 0);
    }
    Cursor sheets(source(), "BSTAAT");
    EXPECT_EQ(sheets.count("Nommer", 13), 1);
    Cursor periods(source(), "Ontslag");
    periods->SetFilter("Nommer = 13");
    periods->SetFiltered(true);
    periods->Last();
    EXPECT_TRUE(periods.value("Ontslagdatum").isNull());
}

TEST_F(Import, TheNumberCheckProposesTheLowestFreeNumberAndBadNumbersAreRefused)
{
    auto dialog = openDialog();
    choosePayroll(*dialog, "BRON");
    chooseEmployee(*dialog, 12);
    EXPECT_EQ(dialog->DBLookupComboBox1->itemText(0), "12  Mokoena T");
    EXPECT_EQ(dialog->Edit1->text(), "12");
    EXPECT_EQ(dialog->NameLabel->text(), "Mokoena T");
    // Employees 5 to 7 are taken, so typing either 5 or 7 gives 8. Numbers 1 to 4 are unused here
    // as well, yet 8 is the expected proposal.
    const struct {
        const char *typed;
        const char *message;
    } cases[] = {
        {"5", "Number already in use, next available number is 8."},
        {"7", "Number already in use, next available number is 8."},
        {"8", "Number is available"},
        {"abc", "Enter a whole number from 1 to 32767."},
        {"40000", "Enter a whole number from 1 to 32767."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        dialog->Edit1->setText(QString::fromUtf8(c.typed));
        dialog->SpeedButton4->click();
        EXPECT_EQ(dialogs().last().text, QString::fromUtf8(c.message));
    }
    // A taken number or a bad one imports nothing.
    for (const char *typed : {"6", "40000", "x"}) {
        SCOPED_TRACE(typed);
        dialog->Edit1->setText(QString::fromUtf8(typed));
        dialog->SpeedButton5->click();
        EXPECT_FALSE(dialogs().last().text.isEmpty());
        EXPECT_EQ(numbersInOrder(), (QList<int>{5, 6, 7}));
    }
}

TEST_F(Import, TheSourceMustBeAnotherPayrollWithEveryTableTheImportReads)
{
    // A payroll whose name has a dot is not offered; one without the
    // debt ledger is refused on "Next".
    for (const char *name : {"OUD.2024", "KORT"}) {
        const QString folder = QDir(programFolder()).filePath(QString::fromUtf8(name));
        QDir().mkpath(folder);
        data::copyTemplateSet(programFolder(), folder);
    }
    store::Session::instance().database(QDir(programFolder()).filePath("KORT"))->dropTable("main", "SKULD2");
    auto dialog = openDialog();
    QStringList offered;
    for (int i = 0; i < dialog->ListBox1->count(); ++i)
        offered << dialog->ListBox1->item(i)->text();
    // The open payroll, TOETS, is in the list too; it is refused only when "Next" is pressed.
    EXPECT_EQ(offered, (QStringList{"BRON", "KORT", "TOETS"}));

    dialog->ListBox1->setCurrentRow(0, QItemSelectionModel::NoUpdate);  // the focus frame alone chooses nothing
    dialog->SpeedButton1->click();
    EXPECT_EQ(dialogs().last().text, "Select a Payroll first.");
    choosePayroll(*dialog, "TOETS");
    EXPECT_EQ(dialogs().last().text, "Can't select the same payroll.");
    choosePayroll(*dialog, "KORT");
    EXPECT_TRUE(dialogs().last().text.contains("SKULD2")) << dialogs().last().text.toStdString();
    // After a refusal the dialog stays on its first page and holds no source, so another payroll
    // can be picked straight away.
    EXPECT_EQ(dialog->Notebook1->currentIndex(), 0);
    EXPECT_TRUE(dialog->sourcePayroll().isEmpty());
    choosePayroll(*dialog, "BRON");
    EXPECT_EQ(dialog->Notebook1->currentIndex(), 1);
    EXPECT_FALSE(dialog->Edit1->isVisible());  // until an employee is chosen
    dialog->SpeedButton2->click();               // back: the source is let go
    EXPECT_EQ(dialog->Notebook1->currentIndex(), 0);
    EXPECT_TRUE(db().attachedFolders().filter("BRON").isEmpty());
}

TEST_F(Import, AFailureHalfWayLeavesBothPayrollsAsTheyWere)
{
    // The trigger sits on the open payroll's leave table and makes any insert there fail. The
    // leave box must therefore be ticked in the import below for the failure to occur.
    db().exec("CREATE TRIGGER main.fail_here BEFORE INSERT ON \"LEAVE\" BEGIN SELECT RAISE(ABORT, 'injected failure'); END");
    importWith(12, "12", true, true, true);
    EXPECT_TRUE(dialogs().last().text.contains("injected failure"));
    EXPECT_EQ(numbersInOrder(), (QList<int>{5, 6, 7}));
    EXPECT_TRUE(data::rowsOfEmployee(db(), 12).isEmpty());
    Cursor staff(source(), "AANSTEL");
    ASSERT_TRUE(staff.locate("Nommer", 12));
    // Active status, pay sheet and open last service record are the three things a successful
    // import of this employee changes in the source, so each is checked.
    EXPECT_EQ(staff.value("Aktief"), "Aktief");
    Cursor sheets(source(), "BSTAAT");
    EXPECT_EQ(sheets.count("Nommer", 12), 1);
    Cursor periods(source(), "Ontslag");
    periods->SetFilter("Nommer = 12");
    periods->SetFiltered(true);
    periods->Last();
    EXPECT_TRUE(periods.value("Ontslagdatum").isNull());
}

TEST_F(Import, TheEmployeeFormOpensTheDialog)
{
    // The handler inspects the dialog while it is open and answers with cancel, so nothing is
    // imported. It is registered before the menu action is triggered.
    onModal([](ui::Form &dialog) {
        EXPECT_EQ(dialog.Caption(), "Import Employee");
        EXPECT_NE(dynamic_cast<TFormEmployeeImport *>(&dialog), nullptr);
        return int(ui::mrCancel);
    });
    form().menuAction("Import employee from other payroll")->trigger();
    EXPECT_EQ(dialogs().problems(), "");
}

}  // namespace
}  // namespace kv::employees::test
