// Entering figures on the pay-sheet form: the key walk of the entry grid,
// the page keys, the two searches, and the totals that follow what is typed.

#include "BstateTestFixture.h"

#include "data/Globals.h"
#include "data/Unitdata.h"
#include "platform/store/Table.h"
#include "platform/ui/DataControls.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <vector>

namespace kv::paysheet::test {
namespace {

using C = EntryColumn;

QString cellName(EntryCell cell)
{
    static const char *names[] = {"EditHoev", "EditTarief", "EditBedrag"};
    const QString base = QString::fromLatin1(names[int(cell.column)]);
    return cell.row == 1 ? base : base + QString::number(cell.row);
}

class EntryGrid : public PaySheetForm {
protected:
    void SetUp() override
    {
        PaySheetForm::SetUp();
        addSheet(1, QStringLiteral("Smit J"));
        addSheet(5, QStringLiteral("Andries P"));
        addSheet(12, QStringLiteral("van Wyk A"));
    }

    // The names of the controls that get the focus, one key after another,
    // starting in `start`.
    static QStringList walk(TFormbstaat &form, EntryCell start, int key, int presses)
    {
        form.entryEdit(start)->setFocus(Qt::OtherFocusReason);
        QStringList visited;
        for (int i = 0; i < presses; ++i) {
            QWidget *now = press(key);
            visited << (now ? now->objectName() : QStringLiteral("(none)"));
        }
        return visited;
    }

    static int currentNumber() { return fd().Table16->FieldByName(QStringLiteral("Nommer")).AsInteger(); }
};

QStringList names(const std::vector<EntryCell> &cells)
{
    QStringList out;
    for (const EntryCell &c : cells)
        out << cellName(c);
    return out;
}

// Enter walks quantity and tariff of every row, then the deductions, and
// back to the first quantity; Right walks the grid in reading order and
// Left the other way, both wrapping at the ends.
TEST_F(EntryGrid, EnterRightAndLeftWalkTheWholeGridAndWrap)
{
    std::vector<EntryCell> enterOrder, readingOrder;
    for (int row = 1; row <= 10; ++row)
        enterOrder.insert(enterOrder.end(), {{C::Quantity, row}, {C::Tariff, row}});
    for (int row = 1; row <= 10; ++row)
        enterOrder.push_back({C::Deduction, row});
    for (int row = 1; row <= 10; ++row)
        readingOrder.insert(readingOrder.end(), {{C::Quantity, row}, {C::Tariff, row}, {C::Deduction, row}});
    auto rotated = [](std::vector<EntryCell> cells) {
        std::rotate(cells.begin(), cells.begin() + 1, cells.end());
        return cells;
    };
    std::vector<EntryCell> backwards(readingOrder.rbegin(), readingOrder.rend());

    TFormbstaat form;
    showAndDrive(form, [&](TFormbstaat &f) {
        EXPECT_EQ(walk(f, {C::Quantity, 1}, Qt::Key_Return, 30), names(rotated(enterOrder)));
        EXPECT_EQ(walk(f, {C::Quantity, 1}, Qt::Key_Right, 30), names(rotated(readingOrder)));
        EXPECT_EQ(walk(f, {C::Quantity, 1}, Qt::Key_Left, 30), names(backwards));
    });
}

struct KeyCase {
    EntryCell from;
    int key;
    EntryCell to;
};

// Up and Down stay in their column and wrap; the corners of the grid.
TEST_F(EntryGrid, ArrowKeysAtTheCornersOfTheGrid)
{
    const KeyCase cases[] = {
        {{C::Quantity, 1}, Qt::Key_Up, {C::Quantity, 10}},    {{C::Quantity, 10}, Qt::Key_Down, {C::Quantity, 1}},
        {{C::Tariff, 1}, Qt::Key_Up, {C::Tariff, 10}},        {{C::Tariff, 10}, Qt::Key_Down, {C::Tariff, 1}},
        {{C::Deduction, 1}, Qt::Key_Up, {C::Deduction, 10}},  {{C::Deduction, 10}, Qt::Key_Down, {C::Deduction, 1}},
        {{C::Quantity, 1}, Qt::Key_Left, {C::Deduction, 10}}, {{C::Deduction, 10}, Qt::Key_Right, {C::Quantity, 1}},
        {{C::Tariff, 10}, Qt::Key_Return, {C::Deduction, 1}}, {{C::Deduction, 10}, Qt::Key_Enter, {C::Quantity, 1}},
        {{C::Deduction, 1}, Qt::Key_Left, {C::Tariff, 1}},    {{C::Tariff, 5}, Qt::Key_Left, {C::Quantity, 5}},
    };
    TFormbstaat form;
    showAndDrive(form, [&](TFormbstaat &f) {
        for (const KeyCase &c : cases) {
            f.entryEdit(c.from)->setFocus(Qt::OtherFocusReason);
            QWidget *now = press(c.key);
            EXPECT_EQ(now ? now->objectName() : QString(), cellName(c.to)) << cellName(c.from).toStdString();
        }
        // Other keys keep their own effect: Tab goes to the next tab stop.
        f.EditHoev[0]->setFocus(Qt::OtherFocusReason);
        QWidget *afterTab = press(Qt::Key_Tab);
        EXPECT_NE(afterTab, f.EditHoev[0]);
    });
}

TEST_F(EntryGrid, PageKeysMoveBetweenPaySheetsAndStopAtTheEnds)
{
    TFormbstaat form;
    showAndDrive(form, [&](TFormbstaat &f) {
        EXPECT_EQ(QApplication::focusWidget(), f.EditHoev[0]);
        EXPECT_EQ(currentNumber(), 1);
        press(Qt::Key_PageUp);
        EXPECT_EQ(currentNumber(), 1);
        press(Qt::Key_PageDown);
        EXPECT_EQ(currentNumber(), 5);
        // From a description and from a total as well.
        f.EditBeskr[3]->setFocus(Qt::OtherFocusReason);
        press(Qt::Key_PageDown);
        EXPECT_EQ(currentNumber(), 12);
        f.DBEdit12->setFocus(Qt::OtherFocusReason);
        press(Qt::Key_PageDown);
        EXPECT_EQ(currentNumber(), 12);
        f.NommerEdit->setFocus(Qt::OtherFocusReason);
        press(Qt::Key_PageUp);
        EXPECT_EQ(currentNumber(), 5);
        EXPECT_EQ(f.NaamText->text(), QStringLiteral("Andries P"));
    });
}

TEST_F(EntryGrid, SearchByNumberFollowsEveryKeystroke)
{
    TFormbstaat form;
    showAndDrive(form, [&](TFormbstaat &f) {
        typeInto(f.NommerEdit, QStringLiteral("1"));
        EXPECT_EQ(currentNumber(), 1);
        QTest::keyClicks(f.NommerEdit, QStringLiteral("2"));
        EXPECT_EQ(currentNumber(), 12);
        // A number without pay sheet, and text that is no number, leave it.
        f.NommerEdit->setText(QStringLiteral("7"));
        EXPECT_EQ(currentNumber(), 12);
        f.NommerEdit->setText(QStringLiteral("5"));
        EXPECT_EQ(currentNumber(), 5);
        QTest::keyClicks(f.NommerEdit, QStringLiteral("a"));
        EXPECT_EQ(currentNumber(), 5);
        f.NommerEdit->clear();
        EXPECT_EQ(currentNumber(), 5);
    });
}

TEST_F(EntryGrid, SearchByNameFindsTheFirstNameHoldingTheText)
{
    addSheet(3, QStringLiteral("Botha Jan"));
    const std::pair<const char *, int> cases[] = {
        {"an", 3},                                // inside "Botha Jan" comes before "Andries P" in number order
        {"ANDR", 5},                              // at the start, in any letter case
        {"wyk a", 12}, {"mit j", 1}, {"zzz", 1},  // none: the first pay sheet
        {"", 1},                                  // an emptied box: the first pay sheet
    };
    TFormbstaat form;
    showAndDrive(form, [&](TFormbstaat &f) {
        f.Laastewerknemer1Click();
        for (const auto &[text, number] : cases) {
            f.NaamEdit->setText(QString::fromLatin1(text));
            EXPECT_EQ(currentNumber(), number) << text;
        }
    });
}

// Typing a quantity and a tariff works out the line amount, the totals, the
// net pay and the net rounded up to the rand at once; the slot paid in kind
// counts in the gross earnings but not in the cash and the net.
TEST_F(EntryGrid, TypedFiguresUpdateTheTotalsNetAndPayOut)
{
    setCompany({{"Afronding", "R1"}});
    setAccount(1, {{"Eenh", "Dag"}});
    setAccount(2, {{"Natura", 0}});
    addSheet(20, QStringLiteral("Nkosi T"), {{"Hoev2", 1.0}, {"Tarief2", 50.0}});
    TFormbstaat form;
    EXPECT_EQ(form.EditUnit[0]->text(), QStringLiteral("Dag"));
    EXPECT_TRUE(form.EarningCheck[1]->isChecked());
    EXPECT_FALSE(form.EarningCheck[0]->isChecked());
    showAndDrive(form, [&](TFormbstaat &f) {
        f.NommerEdit->setText(QStringLiteral("20"));
        typeInto(f.EditHoev[0], QStringLiteral("8"));
        press(Qt::Key_Return);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("12.55"));
        EXPECT_EQ(press(Qt::Key_Return), f.EditHoev[1]);
        EXPECT_DOUBLE_EQ(current("Bedr1"), 100.40);
        EXPECT_DOUBLE_EQ(current("TotVerd"), 150.40);
        EXPECT_DOUBLE_EQ(current("Kontver"), 100.40);
        EXPECT_EQ(f.DBEditBedr[0]->text(), QStringLiteral("100.40"));  // money shows "#0.00"
        typeInto(f.EditBedrag[0], QStringLiteral("30"));
        press(Qt::Key_Down);
        EXPECT_DOUBLE_EQ(current("TotAft"), 30);
        EXPECT_DOUBLE_EQ(current("Netto"), 70.40);
        EXPECT_DOUBLE_EQ(current("NKleing"), 71);
        EXPECT_EQ(f.DBEdit12->text(), QStringLiteral("71.00"));
        EXPECT_EQ(f.DBEdit21->text(), QStringLiteral("70.40"));
    });
    EXPECT_DOUBLE_EQ(stored(20, QStringLiteral("Hoev1")).toDouble(), 8);
    EXPECT_DOUBLE_EQ(stored(20, QStringLiteral("Tarief1")).toDouble(), 12.55);
    EXPECT_DOUBLE_EQ(stored(20, QStringLiteral("Bedrag1")).toDouble(), 30);
}

// Leaving a deduction amount stores the pay sheet and reads it back; one
// that was not changed still reads it back without storing anything.
TEST_F(EntryGrid, LeavingADeductionAmountStoresThePaySheet)
{
    TFormbstaat form;
    showAndDrive(form, [&](TFormbstaat &f) {
        typeInto(f.EditBedrag[2], QStringLiteral("45"));
        EXPECT_EQ(fd().Table16->State(), store::DataSetState::Edit);
        press(Qt::Key_Tab);
        EXPECT_EQ(fd().Table16->State(), store::DataSetState::Browse);
        EXPECT_DOUBLE_EQ(stored(1, QStringLiteral("Bedrag3")).toDouble(), 45);
        EXPECT_DOUBLE_EQ(current("TotAft"), 45);
        // The balance beside it follows the deduction.
        EXPECT_DOUBLE_EQ(current("Bal1"), -45);
        f.EditBedrag[3]->setFocus(Qt::OtherFocusReason);
        press(Qt::Key_Up);
        EXPECT_EQ(fd().Table16->State(), store::DataSetState::Browse);
    });
}

// Moving to another pay sheet stores the one edited, with the value still
// being typed in the control that has the focus.
TEST_F(EntryGrid, PagingStoresTheEditedPaySheet)
{
    TFormbstaat form;
    showAndDrive(form, [&](TFormbstaat &f) {
        typeInto(f.EditHoev[0], QStringLiteral("7"));
        press(Qt::Key_Return);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("10"));
        EXPECT_TRUE(stored(1, QStringLiteral("Tarief1")).isNull());
        press(Qt::Key_PageDown);
        EXPECT_EQ(currentNumber(), 5);
        EXPECT_DOUBLE_EQ(stored(1, QStringLiteral("Hoev1")).toDouble(), 7);
        EXPECT_DOUBLE_EQ(stored(1, QStringLiteral("Tarief1")).toDouble(), 10);
        EXPECT_TRUE(f.EditTarief[0]->text().isEmpty());
        press(Qt::Key_PageUp);
        EXPECT_EQ(f.EditTarief[0]->text(), QStringLiteral("10"));
        EXPECT_DOUBLE_EQ(current("Bedr1"), 70);
    });
}

}  // namespace
}  // namespace kv::paysheet::test
