// The fast-entry form through the program's modal path: how it opens, the
// filter bar and the numbering, the keys, the settings and notes it keeps,
// the English captions and the employee table's two modes.

#include "FastEntryFixture.h"

#include "app/PayRunCommands.h"
#include "data/Globals.h"
#include "paysheet/Bstate.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Table.h"
#include "platform/ui/DataControls.h"
#include "support/TestMainWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace kv::fastentry::test {
namespace {

// Works the fast-entry form against four employees with pay sheets and checks what reaches the
// tables, the settings files and the message boxes. All but the test of the pay-sheet form's
// openers hand showSpoed a first page and a callback that uses the open form. Checks inside the
// callback see the live form and tables; checks after the call see what closing left behind, such
// as the final numbering. Tests that change the people or the company period do so before the form
// is shown.
class SpoedForm : public FastEntry {
protected:
    // The four people overlap so that every filter gives a list of its own: Span A holds 4 and 9,
    // the men are 9, 12 and 15, pay group 2 holds 4 and 12. Name order (9, 12, 4, 15) differs from
    // number order, so a sort shows. Each Volgnr starts at ten times the number, which no
    // numbering from 1 to 4 can produce, so a value nobody renumbered stands out. Changing a
    // person here shifts the expected lists in many tests.
    void SetUp() override
    {
        FastEntry::SetUp();
        addPerson(4, QStringLiteral("Dlamini S"),
                  {{"Werkspan", "Span A"}, {"Geslag", "Vroulik"}, {"BetaalGrp", 2}, {"Volgnr", 40}});
        addPerson(9, QStringLiteral("Adams P"),
                  {{"Werkspan", "Span A"}, {"Geslag", "Manlik"}, {"BetaalGrp", 3}, {"Volgnr", 90}});
        addPerson(12, QStringLiteral("Botha J"),
                  {{"Werkspan", "Span B"}, {"Geslag", "Manlik"}, {"BetaalGrp", 2}, {"Volgnr", 120}},
                  {{"Werkspan", "Span B"}});
        // The apostrophe in the workgroup makes the filter quote its text properly. Without a
        // BetaalGrp this pay sheet falls outside both pay group 2 and pay group 3.
        addPerson(15, QStringLiteral("O'Brien K"),
                  {{"Werkspan", "O'Brien"}, {"Geslag", "Manlik"}, {"Volgnr", 150}}, {{"Werkspan", "O'Brien"}});
    }

    // Picks an entry as a user would, adding it first when the list lacks it, because the template
    // data fills no workgroups.
    static void choose(QComboBox *list, const QString &text)
    {
        const int index = list->findText(text);
        if (index < 0)
            list->addItem(text);
        list->setCurrentIndex(list->findText(text));
        // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so it is
        // sent by hand. It also goes out when the text was already the current one, where no index
        // change would be signalled.
        emit list->activated(list->currentIndex());
    }
};

TEST_F(SpoedForm, TheFormOpensOnThePageItIsGiven)
{
    const struct {
        SpoedPage firstPage;
        const char *page;
    } cases[] = {{kDeductions, "Aftrekkings"}, {kLeave, "Verlof"}, {kQuantities, "Hoeveelhede"}, {kSummary, "Opsomming"}};
    // The form is opened anew for each case, so a page left current by the round before cannot
    // satisfy the next check.
    for (const auto &c : cases) {
        showSpoed(c.firstPage, [&](TSpoedForm &form) {
            EXPECT_EQ(form.PageControl1->tabText(form.PageControl1->currentIndex()), QString::fromLatin1(c.page))
                << c.page;
            EXPECT_EQ(form.windowTitle(), QStringLiteral("Spoed Inskrywings"));
        });
    }
}

// The pay-sheet form's openers: "SPOED" and "Speed Entries" open on the
// deductions, "Enter Leave Taken" on the leave page.
TEST_F(SpoedForm, ThePaySheetFormOpensItOnTheDeductionsOrTheLeavePage)
{
    QStringList opened;
    // The handler runs for the pay-sheet form and again, nested inside its own clicks, for each
    // fast-entry form those clicks open. The branches therefore tell the two form types apart, and
    // the fast-entry branch must close its form or the next click on the pay sheet would never be
    // reached.
    payroll().onModal([&](ui::Form &shown) {
        if (auto *sheet = dynamic_cast<paysheet::TFormbstaat *>(&shown)) {
            sheet->findChild<QAction *>(QStringLiteral("SPOED1"))->trigger();
            sheet->SpeedButton45->click();
            sheet->BitBtn42->click();
            // The last click opens no fast-entry form: three entries are expected in the list for
            // the three clicks before it.
            sheet->BitBtn1->click();
        } else if (auto *spoed = dynamic_cast<TSpoedForm *>(&shown)) {
            opened << spoed->PageControl1->tabText(spoed->PageControl1->currentIndex());
            // The parent is checked because the form must belong to the pay-sheet form that opened
            // it, not to the main window.
            EXPECT_EQ(spoed->parentWidget()->objectName(), QStringLiteral("Formbstaat"));
            spoed->VoltooiButton->click();
        }
        return int(ui::mrNone);
    });
    {
        paysheet::TFormbstaat form;
        // The openers have to be in place before ShowModal, since the handler presses the buttons
        // while that call is still running.
        app::handOpenersTo(form);  // as the main window creates it
        form.ShowModal();
    }
    // The order of the entries follows the order of the clicks: the menu action, then
    // SpeedButton45, then BitBtn42 for the leave page.
    EXPECT_EQ(opened, (QStringList{"Aftrekkings", "Aftrekkings", "Verlof"}));
}

TEST_F(SpoedForm, TheFilterBarSelectsThePaySheetsAndNumbersThoseItLeaves)
{
    showSpoed(kDeductions, [&](TSpoedForm &form) {
        store::Table &sheets = *fd().Table16;
        store::Table &staff = *fd().Table12;
        EXPECT_EQ(form.ComboBox4->count(), 0);  // the template has no workgroups
        // The value is chosen before its box is ticked, so the filter is complete the moment it is
        // switched on.
        choose(form.ComboBox4, QStringLiteral("Span A"));
        form.CheckBox1->setChecked(true);
        choose(form.ComboBox1, QStringLiteral("Manlik"));
        form.CheckBox3->setChecked(true);
        // Ticked conditions are joined without spaces around AND, and the comparison is on the
        // exact text. The employee table gets the same conditions behind its own Aktief condition.
        // Span A leaves 4 and 9, and of those only 9 is Manlik.
        EXPECT_EQ(sheets.Filter(), QStringLiteral("(Werkspan = 'Span A')AND(Geslag = 'Manlik')"));
        EXPECT_EQ(staff.Filter(), QStringLiteral("(Aktief = 'Aktief') And (Werkspan = 'Span A')AND(Geslag = 'Manlik')"));
        EXPECT_EQ(listed(QStringLiteral("Nommer")), QStringList{"9"});

        // Each untick renumbers whatever is then listed, which sets up the stored numbers checked
        // further on: first the men get 9=1, 12=2, 15=3, then with no filter 4=1, 9=2, 12=3, 15=4.
        form.CheckBox1->setChecked(false);
        form.CheckBox3->setChecked(false);
        form.Edit1->setText(QStringLiteral("2"));
        form.CheckBox2->setChecked(true);
        EXPECT_EQ(sheets.Filter(), QStringLiteral("(BetaalGrp = 2)"));
        // The pay group narrows the pay sheets only; the employee filter carries no BetaalGrp
        // condition and falls back to the active employees.
        EXPECT_EQ(staff.Filter(), QStringLiteral("(Aktief = 'Aktief')"));
        EXPECT_EQ(listed(QStringLiteral("Nommer")), (QStringList{"4", "12"}));
        EXPECT_EQ(listed(QStringLiteral("Volgnr")), (QStringList{"1", "2"}));
        EXPECT_EQ(sheets.FieldByName(QStringLiteral("Nommer")).AsInteger(), 4);  // the first becomes current
        // F3 in the pay-group box numbers only the pay sheets of group 2;
        // 9 and 15 keep the numbers of the last numbering that listed them
        // (unticking workgroup, then gender, listed 9, 12, 15 and then all).
        QTest::keyClick(form.Edit1, Qt::Key_F3);
        // The column is read in number order across all pay sheets, filtered or not. Group 2 gives
        // 4=1 and 12=2, while 9 keeps 2 and 15 keeps 4, so the number 2 occurs twice as long as
        // the filter stands.
        EXPECT_EQ(storedColumn(QStringLiteral("Volgnr")), (QStringList{"1", "2", "2", "4"}));

        form.CheckBox2->setChecked(false);
        choose(form.ComboBox4, QStringLiteral("O'Brien"));
        form.CheckBox1->setChecked(true);
        // The apostrophe is doubled inside the quoted text; a single one would end the string
        // after the O and break the expression.
        EXPECT_EQ(sheets.Filter(), QStringLiteral("(Werkspan = 'O''Brien')"));
        EXPECT_EQ(listed(QStringLiteral("Nommer")), QStringList{"15"});
        form.CheckBox1->setChecked(false);
        // With no box ticked the pay sheets lose their filter altogether, while the employee table
        // stays filtered on Aktief for as long as the form is open.
        EXPECT_FALSE(sheets.Filtered());
        EXPECT_EQ(staff.Filter(), QStringLiteral("(Aktief = 'Aktief')"));
        EXPECT_TRUE(staff.Filtered());
    });
    // Closing unfilters and numbers every pay sheet in number order.
    EXPECT_EQ(storedColumn(QStringLiteral("Volgnr")), (QStringList{"1", "2", "3", "4"}));
    EXPECT_FALSE(fd().Table16->Filtered());
    // The tables are shared with the rest of the program, so closing must also restore the number
    // index and link the employee table to the pay sheet by Nommer again.
    EXPECT_EQ(fd().Table16->IndexName(), QStringLiteral("Numeries"));
    EXPECT_FALSE(fd().Table12->Filtered());
    EXPECT_EQ(fd().Table12->MasterFields(), QStringLiteral("Nommer"));
}

// Text in the pay-group box is said to be no whole number as it is typed,
// and never reaches the filter.
TEST_F(SpoedForm, ThePayGroupBoxTakesOnlyAWholeNumberIntoTheFilter)
{
    showSpoed(kDeductions, [&](TSpoedForm &form) {
        // The letter stays in the box after the message, so the user can correct it.
        QTest::keyClicks(form.Edit1, "a");
        EXPECT_EQ(dialogs().texts(), QStringList{"Ongeldige heelgetal"});
        EXPECT_EQ(form.Edit1->text(), QStringLiteral("a"));
        // The text is now "a7", still no whole number, yet the count stays at one: a further key
        // on text already refused brings no second message.
        QTest::keyClicks(form.Edit1, "7");
        EXPECT_EQ(dialogs().shown().size(), 1u);
        dialogs().clear();
        // Placed unchecked between the brackets of (BetaalGrp = ...), this text would still be a
        // valid expression, (BetaalGrp = 2) OR (Nommer > 0), and would match every pay sheet. It
        // must be refused as a whole, not cut down to its leading 2.
        form.Edit1->setText(QStringLiteral("2) OR (Nommer > 0"));
        form.CheckBox2->setChecked(true);
        EXPECT_EQ(dialogs().texts(), QStringList{"Ongeldige heelgetal"});
        // A ticked box with unusable text counts as no condition, so all four pay sheets stay
        // listed. Setting the text and ticking the box bring one message between them.
        EXPECT_FALSE(fd().Table16->Filtered());
        EXPECT_EQ(listed(QStringLiteral("Nommer")).size(), 4);
    });
}

TEST_F(SpoedForm, TheFunctionKeysOrderPageAndSearch)
{
    showSpoed(kDeductions, [&](TSpoedForm &form) {
        store::Table &sheets = *fd().Table16;
        QTabWidget &pages = *form.PageControl1;
        // Starting on the last page shows that paging wraps: F6 goes from there to the first page
        // and F5 goes back to the last. The keys are sent to two different grids because the form
        // has to catch them whichever control has the focus.
        pages.setCurrentIndex(kPayGroups);
        QTest::keyClick(form.DBGrid1, Qt::Key_F6);
        EXPECT_EQ(pages.tabText(pages.currentIndex()), QStringLiteral("Register week 1 en 2"));
        QTest::keyClick(form.TGrid2, Qt::Key_F5);
        EXPECT_EQ(pages.tabText(pages.currentIndex()), QStringLiteral("Betaalgroepe en multi-ontslag"));

        // F4 orders by name and numbers; F7 goes back to number order
        // without new numbers.
        QTest::keyClick(form.VoltooiButton, Qt::Key_F4);
        // By name the order is Adams 9, Botha 12, Dlamini 4, O'Brien 15, and the numbers 1 to 4
        // are given in that order.
        EXPECT_EQ(listed(QStringLiteral("Nommer")), (QStringList{"9", "12", "4", "15"}));
        EXPECT_EQ(listed(QStringLiteral("Volgnr")), (QStringList{"1", "2", "3", "4"}));
        // The answer must be waiting before the key is sent, because F7 asks its question while
        // the key is still being handled.
        dialogs().input(QStringLiteral("12"), QStringLiteral("Verlangde no"));
        QTest::keyClick(form.DBGrid1, Qt::Key_F7);
        EXPECT_EQ(sheets.FieldByName(QStringLiteral("Nommer")).AsInteger(), 12);
        EXPECT_EQ(listed(QStringLiteral("Nommer")), (QStringList{"4", "9", "12", "15"}));
        // Back in number order the same numbers read 3, 1, 2, 4, since 4 was third by name, 9
        // first, 12 second and 15 fourth. A fresh numbering would have read 1, 2, 3, 4.
        EXPECT_EQ(listed(QStringLiteral("Volgnr")), (QStringList{"3", "1", "2", "4"}));
        EXPECT_EQ(dialogs().last().caption, QStringLiteral("SOEK VOLGENS NOMMER"));
        // The question offers 1 as its ready answer, the same number that a search without a
        // usable answer falls back to.
        EXPECT_EQ(dialogs().last().value, QStringLiteral("1"));

        // "abc" is no number: the message, then employee 1, who has no pay
        // sheet here, so the pay sheet stays; a number without one too.
        dialogs().input(QStringLiteral("abc"));
        form.keyAction(Qt::Key_F7);
        EXPECT_EQ(dialogs().texts().last(), QStringLiteral("Ongeldige nommer"));
        EXPECT_EQ(sheets.FieldByName(QStringLiteral("Nommer")).AsInteger(), 12);
        dialogs().input(QStringLiteral("77"));
        form.keyAction(Qt::Key_F7);
        EXPECT_EQ(sheets.FieldByName(QStringLiteral("Nommer")).AsInteger(), 12);

        // F3 in the piecework grid does nothing; in the tick box it orders.
        QTest::keyClick(form.DBGrid8, Qt::Key_F4);
        // F4 sent to DBGrid8 leaves the number index that F7 set, whereas the same key sent to
        // CheckBox1 switches to the name index.
        EXPECT_EQ(sheets.IndexName(), QStringLiteral("Numeries"));
        QTest::keyClick(form.CheckBox1, Qt::Key_F4);
        EXPECT_EQ(sheets.IndexName(), QStringLiteral("Alfabeties"));
    });
}

// The answer "abc" or a cancelled search look for employee 1.
TEST_F(SpoedForm, ASearchWithoutANumberLooksForEmployeeOne)
{
    // Employee 1 is added for this test alone; without that pay sheet the fallback would find
    // nothing and leave the current one in place.
    addPerson(1, QStringLiteral("Eerste E"));
    showSpoed(kDeductions, [&](TSpoedForm &form) {
        store::Table &sheets = *fd().Table16;
        for (bool cancel : {false, true}) {
            // Moving to the last pay sheet, 15, first makes the result meaningful: standing on 1
            // afterwards can only come from the search.
            sheets.Last();
            if (cancel)
                dialogs().cancelInput();
            else
                dialogs().input(QStringLiteral("abc"));
            form.searchByNumber();
            EXPECT_EQ(sheets.FieldByName(QStringLiteral("Nommer")).AsInteger(), 1) << cancel;
        }
        // The texts gather over both rounds, so a count of one means that the bad answer was
        // reported and the cancelled question was not.
        EXPECT_EQ(dialogs().texts().count(QStringLiteral("Ongeldige nommer")), 1);
    });
}

// The setup days start on the Monday on or before the period's first day.
TEST_F(SpoedForm, TheSetupDaysAreDatedFromTheMondayOfThePeriodsFirstWeek)
{
    // 3 March 2024 is a Sunday and goes back six days to 26 February; 4 March 2024 is itself a
    // Monday and stays; 1 March 2025 is a Saturday and goes back five days. The Sunday case
    // catches code that takes Sunday as the first day of the week.
    const struct {
        QDate begin;
        QDate firstDay;
    } cases[] = {{QDate(2024, 3, 3), QDate(2024, 2, 26)}, {QDate(2024, 3, 4), QDate(2024, 3, 4)},
                 {QDate(2025, 3, 1), QDate(2025, 2, 24)}};
    for (const auto &c : cases) {
        // The period has to be set before the form opens, because the days are dated on opening.
        // Adding 27 days gives a period of 28 days, counting both ends.
        setCompany({{"BPerDatum", c.begin}, {"EPerDatum", c.begin.addDays(27)}});
        showSpoed(kDeductions, [&](TSpoedForm &) {
            store::Table &days = *fd().TableBSUre;
            EXPECT_EQ(days.RecNo(), 1);
            EXPECT_EQ(days.FieldByName(QStringLiteral("Day")).AsString(), QStringLiteral("1M"));
            EXPECT_EQ(days.FieldByName(QStringLiteral("Date")).AsDate(), c.firstDay);
            days.Last();
            EXPECT_EQ(days.FieldByName(QStringLiteral("Day")).AsString(), QStringLiteral("6Su"));
            // Six weeks of seven days make 42 rows, so the last lies 41 days after the first: from
            // Monday 26 February 2024 that is Sunday 7 April.
            EXPECT_EQ(days.FieldByName(QStringLiteral("Date")).AsDate(), c.firstDay.addDays(41));
            // Only the day table moves back to the Monday; the period start shared with the rest
            // of the program keeps the real first day.
            EXPECT_EQ(PeriodStart, c.begin);
        });
        EXPECT_FALSE(fd().TableBSUre->Active());
    }
}

// The settings the form reads and writes, with their defaults.
TEST_F(SpoedForm, SettingsAreReadWhenShownAndWrittenWhenClosed)
{
    showSpoed(kDeductions, [&](TSpoedForm &form) {
        EXPECT_EQ(form.Edit2->text(), QStringLiteral("9"));
        EXPECT_EQ(form.Edit50->text(), QStringLiteral("9"));
        EXPECT_FALSE(form.CheckBox8->isChecked());
        EXPECT_TRUE(form.CheckBox9->isChecked());
        // An index of -1 means that no linked slot is chosen. The list stays hidden until
        // CheckBox8 is ticked.
        EXPECT_EQ(form.ComboBox7->currentIndex(), -1);
        EXPECT_TRUE(form.ComboBox7->isHidden());
        // The box set from the missing key wrote it at once.
        EXPECT_EQ(readSetting(QStringLiteral("VERWERK.INI"), QStringLiteral("REGISTER"), QStringLiteral("OMSKAKEL")),
                  QStringLiteral("1"));
        form.CheckBox8->setChecked(true);
        form.ComboBox7->setCurrentIndex(2);
        EXPECT_FALSE(form.ComboBox7->isHidden());
    });
    // These values were not in the files before, so the defaults are written too on closing, and
    // not just what was changed.
    EXPECT_EQ(readSetting(QStringLiteral("RESET.INI"), QStringLiteral("RESET"), QStringLiteral("DEELTAL")),
              QStringLiteral("9"));
    EXPECT_EQ(readSetting(QStringLiteral("VERWERK.INI"), QStringLiteral("SPOED"), QStringLiteral("AUTOSV")),
              QStringLiteral("1"));
    EXPECT_EQ(readSetting(QStringLiteral("VERWERK.INI"), QStringLiteral("SPOED"), QStringLiteral("LINKEDACC")),
              QStringLiteral("2"));

    // DEELTAL exists in both settings files under the same section name. Giving them different
    // values, 8 and 1, proves that Edit2 reads the one and Edit50 the other.
    writeSetting(QStringLiteral("RESET.INI"), QStringLiteral("RESET"), QStringLiteral("DEELTAL"), QStringLiteral("8"));
    writeSetting(QStringLiteral("VERWERK.INI"), QStringLiteral("RESET"), QStringLiteral("DEELTAL"), QStringLiteral("1"));
    writeSetting(QStringLiteral("VERWERK.INI"), QStringLiteral("REGISTER"), QStringLiteral("OMSKAKEL"),
                 QStringLiteral("0"));
    showSpoed(kLeave, [&](TSpoedForm &form) {
        EXPECT_EQ(form.Edit2->text(), QStringLiteral("8"));
        EXPECT_EQ(form.Edit50->text(), QStringLiteral("1"));
        EXPECT_TRUE(form.CheckBox8->isChecked());
        // The list's position is stored, not its text: the 2 written at the first closing comes
        // back as the entry "6".
        EXPECT_EQ(form.ComboBox7->currentText(), QStringLiteral("6"));
        EXPECT_FALSE(form.CheckBox9->isChecked());
        form.CheckBox9->setChecked(true);
        // The check is made with the form still open, as this box writes its setting when toggled
        // and does not wait for closing.
        EXPECT_EQ(readSetting(QStringLiteral("VERWERK.INI"), QStringLiteral("REGISTER"), QStringLiteral("OMSKAKEL")),
                  QStringLiteral("1"));
    });
}

TEST_F(SpoedForm, TheNotesAreKeptOnlyWhenStored)
{
    const QString notes = payrollFile(QStringLiteral("BGroep.txt"));
    showSpoed(kDeductions, [&](TSpoedForm &form) {
        EXPECT_TRUE(form.Memo1->toPlainText().isEmpty());
        form.Memo1->setPlainText(QStringLiteral("2 = Plaaswerkers\n3 = Drywers"));
        form.BitBtn10->click();
        // Changed after the store button was pressed and then left, so this text must appear
        // neither in the file nor at the next opening.
        form.Memo1->setPlainText(QStringLiteral("not stored"));
    });
    QFile file(notes);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file has Windows line ends and one after the last line as well. Reading turns them back
    // into plain newlines and drops the final one, so storing again adds no empty line.
    EXPECT_EQ(file.readAll(), QByteArray("2 = Plaaswerkers\r\n3 = Drywers\r\n"));
    file.close();
    showSpoed(kDeductions, [&](TSpoedForm &form) {
        EXPECT_EQ(form.Memo1->toPlainText(), QStringLiteral("2 = Plaaswerkers\n3 = Drywers"));
    });
}

TEST_F(SpoedForm, InEnglishTenPageCaptionsAndTheExitButtonChange)
{
    const QStringList afrikaans{"Register week 1 en 2", "Register week 3 en 4", "Register week 5 en opstelling",
                                "Register week 6 en 7", "Register week 8", "Stukwerk Ure", "Hoeveelhede", "Tariewe",
                                "Verdienste", "Aftrekkings", "Opsomming", "Verlof", "Betaalgroepe en multi-ontslag"};
    const QStringList english{"Register week 1 and 2", "Register week 3 and 4", "Register week 5 and setup",
                              "Register week 6 en 7", "Register week 8", "Stukwerk Ure", "Quantities", "Tariffs",
                              "Earnings", "Deductions", "Summary", "Leave", "Pay groups and multi dismissal"};
    // The window object carries the language and must outlive the form, so each round makes its
    // own before the form opens.
    for (bool eng : {false, true}) {
        kv::test::TestMainWindow window(eng);
        showSpoed(kDeductions, [&](TSpoedForm &form) {
            QStringList captions;
            for (int p = 0; p < form.PageControl1->count(); ++p)
                captions << form.PageControl1->tabText(p);
            // Comparing the whole list also fixes the number and order of the 13 pages. Three
            // captions are the same in both languages: weeks 6 and 7, week 8 and the piecework
            // hours.
            EXPECT_EQ(captions, eng ? english : afrikaans);
            EXPECT_EQ(form.VoltooiButton->text(), eng ? QStringLiteral("Exit") : QStringLiteral("&Uitgang"));
        });
    }
}

// The piecework page lists every active employee whatever the filter bar
// says; leaving it makes the employee table follow the pay sheet again.
TEST_F(SpoedForm, ThePieceworkPageListsEveryActiveEmployee)
{
    // An inactive employee who must not appear: five are on file, four are expected in the grid.
    addEmployee(30, QStringLiteral("Onaktief O"), {{"Aktief", "Onaktief"}});
    showSpoed(kDeductions, [&](TSpoedForm &form) {
        store::Table &staff = *fd().Table12;
        form.Edit1->setText(QStringLiteral("3"));
        form.CheckBox2->setChecked(true);
        form.PageControl1->setCurrentIndex(kPiecework);
        // Pay group 3 lists one pay sheet, that of 9, yet the grid shows all four active
        // employees, with 4 first in number order.
        EXPECT_EQ(form.DBGrid8->model()->rowCount(), 4);
        EXPECT_EQ(form.DBGrid8->model()->index(0, 1).data().toString(), QStringLiteral("Dlamini S"));
        EXPECT_EQ(form.DBGrid8->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Naam"));
        form.PageControl1->setCurrentIndex(kQuantities);
        EXPECT_FALSE(staff.Filtered());
        // Following the pay sheet means the link leaves exactly one employee in view, the one
        // whose number the current pay sheet has.
        EXPECT_EQ(staff.RecordCount(), 1);
        EXPECT_EQ(staff.FieldByName(QStringLiteral("Nommer")).AsInteger(),
                  fd().Table16->FieldByName(QStringLiteral("Nommer")).AsInteger());
    });
}

// The slot columns take the descriptions of the current pay sheet.
TEST_F(SpoedForm, TheSlotColumnsAreTitledFromTheCurrentPaySheet)
{
    store::Table &sheets = *fd().Table16;
    {
        store::OpenFor open(sheets);
        // Pay sheet 4 is the first in number order and so the current one when the form opens. The
        // block ends the guard's hold on the table before the form takes it over.
        ASSERT_TRUE(sheets.Locate(QStringLiteral("Nommer"), 4));
        sheets.Edit();
        sheets.FieldByName(QStringLiteral("Beskr1")).SetAsString(QStringLiteral("Basies"));
        sheets.FieldByName(QStringLiteral("ABeskr3")).SetAsString(QStringLiteral("Lening"));
        sheets.Post();
    }
    showSpoed(kDeductions, [&](TSpoedForm &form) {
        const auto title = [](ui::DBGrid *grid, const char *field) { return grid->Column(QString::fromLatin1(field)).title; };
        EXPECT_EQ(title(form.VGrid1, "Hoev1"), QStringLiteral("Basies"));
        EXPECT_EQ(title(form.TGrid1, "Tarief1"), QStringLiteral("Basies"));
        EXPECT_EQ(title(form.VGrid2, "Bedr1"), QStringLiteral("Basies"));
        EXPECT_EQ(title(form.AGrid1, "Bedrag3"), QStringLiteral("Lening"));
        // AGrid2 shows quantity, rate and amount of a slot together, so only the amount column
        // takes the description; the other two keep fixed titles that tell them apart.
        EXPECT_EQ(title(form.AGrid2, "Bedr1"), QStringLiteral("Basies"));
        EXPECT_EQ(title(form.AGrid2, "Bedrag3"), QStringLiteral("Lening"));
        EXPECT_EQ(title(form.AGrid2, "Tarief1"), QStringLiteral("Tariff"));
        EXPECT_EQ(title(form.AGrid2, "Hoev1"), QStringLiteral("Qty"));
        EXPECT_TRUE(form.TGrid1->Column(QStringLiteral("Volgnr")).readOnly);
        EXPECT_TRUE(form.DBGrid2->Column(QStringLiteral("Verlofbal")).readOnly);
    });
}

// The register grids' menu, in its order; every item runs a command of its own.
TEST_F(SpoedForm, TheRegisterMenuHoldsItsCommandsInOrder)
{
    showSpoed(kDeductions, [&](TSpoedForm &form) {
        // Lists one level of a menu only. A submenu counts as a single entry under its title, so
        // each deeper level is compared by a call of its own.
        const auto captions = [](const QMenu *menu) {
            QStringList out;
            for (const QAction *action : menu->actions())
                out << action->text();
            return out;
        };
        EXPECT_EQ(captions(form.RegisterMenu),
                  (QStringList{"Reset register", "Speed entries", "Calc totals", "Post to paysheet", "Export to Excel"}));
        // The submenus are taken by position, which is why the top level is compared first: after
        // a change of order the checks below would look at the wrong menus.
        const QList<QAction *> submenus = form.RegisterMenu->actions();
        EXPECT_EQ(captions(submenus[0]->menu()),
                  (QStringList{"Reset all", "Reset week 1", "Reset week 2", "Reset week 3", "Reset week 4",
                               "Reset week 5", "Reset week 6", "Reset week 7", "Reset week 8"}));
        EXPECT_EQ(captions(submenus[1]->menu()), (QStringList{"Week 1", "Week 2", "Week 3", "Week 4", "Week5"}));
        EXPECT_EQ(captions(submenus[1]->menu()->actions()[4]->menu()),
                  (QStringList{"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday",
                               "As per setup"}));
        EXPECT_EQ(captions(submenus[2]->menu()),
                  (QStringList{"Overtime daily basis", "Overtime after full hours", "Deduct lunch hours",
                               "Special calculation", "Add week6 Special Calc"}));
        EXPECT_EQ(captions(submenus[3]->menu()),
                  (QStringList{"Post and convert hrs to days", "Post and do not convert hrs", "Special Post"}));
        EXPECT_EQ(captions(submenus[4]->menu()),
                  (QStringList{"Numbers and Names", "Week 1", "Week 2", "Week 3", "Week 4", "Week 5"}));
        // Actions are found by name, not caption, because other code and tests ask for them that
        // way. A renamed action fails here even when its caption is still right.
        for (const char *name : {"Alleweke1", "Week11", "Re1", "Resetweek71", "Resetweek72", "Monday1", "Sunday5",
                                 "Overtimedaytotday1", "Deductlunchhours1", "Addweek61", "SpecialPost1", "Week13",
                                 "Week53", "Exportpasheet1", "ExporttoExcel2", "ExportearningstoExcel1",
                                 "ExportdeductionstoExcel1", "ExporttoExcel3", "ExporttoExcel4", "Resetpage1",
                                 "LeaveCalc"})
            EXPECT_NE(form.menuAction(QString::fromLatin1(name)), nullptr) << name;
        // The calculations ask nothing.
        form.menuAction(QStringLiteral("Overtimedaytotday1"))->trigger();
        EXPECT_EQ(dialogs().shown().size(), 0u);
    });
}

}  // namespace
}  // namespace kv::fastentry::test
