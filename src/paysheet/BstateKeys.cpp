// Slot entry and navigation on the pay panel: the arrow keys, Enter and the
// page keys of the entry grid, the page keys of the other controls,
// leaving a deduction amount, double clicks on a slot's description and
// the two search boxes.

#include "paysheet/Bstate.h"

#include "data/AccountSlots.h"
#include "data/Globals.h"
#include "data/Unitdata.h"
#include "platform/rtl/Errors.h"
#include "platform/rtl/NumberParse.h"
#include "platform/store/Table.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/ErrorDisplay.h"
#include "platform/ui/NotBuilt.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace kv::paysheet {

namespace {

// Rows count from 1 to 10 in EntryCell, while the arrays of edits count from 0.
constexpr int kRows = 10;

// The grid is a ring in both directions: nextRow(10) is 1 and previousRow(1) is 10.
int nextRow(int row)
{
    return row == kRows ? 1 : row + 1;
}

int previousRow(int row)
{
    return row == 1 ? kRows : row - 1;
}

bool isEnter(int key)
{
    // Qt tells the main Enter key (Key_Return) from the one on the keypad (Key_Enter).
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

store::Table &paySheets()
{
    return *data::Formdata->Table16;
}

// The order in which the searches walk the pay sheets: by number.
void orderByNumber(store::Table &sheets)
{
    const QString numeric = QStringLiteral("Numeries");
    // The search boxes come here at every change of their text, so the index is set just when
    // another order is in force. Index field names count as another order even if the index name
    // matches.
    if (sheets.IndexName().compare(numeric, Qt::CaseInsensitive) != 0 || !sheets.IndexFieldNames().isEmpty())
        sheets.SetIndexName(numeric);
}

}  // namespace

// Works out the cell a key leads to without touching any control; the target is filled in only
// when the result is true. Enter follows the order of typing: quantity and tariff row by row, then
// down the ten deductions, and from the last one back to the first quantity.
bool entryTarget(EntryCell from, int key, EntryCell &to)
{
    using C = EntryColumn;
    const int r = from.row;
    switch (from.column) {
    case C::Quantity:
        // Left from a quantity goes to the deduction one row up, so from row 1 it lands on the
        // deduction of row 10.
        if (key == Qt::Key_Left)
            to = {C::Deduction, previousRow(r)};
        else if (key == Qt::Key_Right || isEnter(key))
            to = {C::Tariff, r};
        else if (key == Qt::Key_Up)
            to = {C::Quantity, previousRow(r)};
        else if (key == Qt::Key_Down)
            to = {C::Quantity, nextRow(r)};
        else
            return false;
        return true;
    // Enter here passes over the deduction: from the tariff of row 3 it goes to the quantity of
    // row 4. After row 10 it turns to the deduction of row 1.
    case C::Tariff:
        if (key == Qt::Key_Left)
            to = {C::Quantity, r};
        else if (key == Qt::Key_Right)
            to = {C::Deduction, r};
        else if (key == Qt::Key_Up)
            to = {C::Tariff, previousRow(r)};
        else if (key == Qt::Key_Down)
            to = {C::Tariff, nextRow(r)};
        else if (isEnter(key))
            to = r == kRows ? EntryCell{C::Deduction, 1} : EntryCell{C::Quantity, r + 1};
        else
            return false;
        return true;
    // Right leads on to the quantity of the next row, while Enter stays in the column until row 10
    // and then returns to the quantity of row 1.
    case C::Deduction:
        if (key == Qt::Key_Left)
            to = {C::Tariff, r};
        else if (key == Qt::Key_Right)
            to = {C::Quantity, nextRow(r)};
        else if (key == Qt::Key_Up)
            to = {C::Deduction, previousRow(r)};
        else if (key == Qt::Key_Down)
            to = {C::Deduction, nextRow(r)};
        else if (isEnter(key))
            to = r == kRows ? EntryCell{C::Quantity, 1} : EntryCell{C::Deduction, r + 1};
        else
            return false;
        return true;
    }
    // Reached only by a column value outside the three cases.
    return false;
}

ui::DBEdit *TFormbstaat::entryEdit(EntryCell cell) const
{
    // The row must lie between 1 and 10; it is turned into an array index without a check.
    const int i = cell.row - 1;
    switch (cell.column) {
    case EntryColumn::Quantity: return EditHoev[i];
    case EntryColumn::Tariff: return EditTarief[i];
    case EntryColumn::Deduction: return EditBedrag[i];
    }
    return nullptr;
}

bool TFormbstaat::cellOf(const QWidget *widget, EntryCell &cell) const
{
    // A widget that is not part of the entry grid gives false and leaves the cell as it was.
    const auto it = m_cells.constFind(widget);
    if (it == m_cells.constEnd())
        return false;
    cell = *it;
    return true;
}

void TFormbstaat::installKeyHandlers()
{
    // All the edits must exist before this runs, because the maps are keyed by their addresses.
    // The accounts of the descriptions run from 1 to 10 for EditBeskr and from 11 to 20 for
    // EditABeskr.
    for (int n = 1; n <= kRows; ++n) {
        m_cells.insert(EditHoev[n - 1], {EntryColumn::Quantity, n});
        m_cells.insert(EditTarief[n - 1], {EntryColumn::Tariff, n});
        m_cells.insert(EditBedrag[n - 1], {EntryColumn::Deduction, n});
        m_descriptionAccounts.insert(EditBeskr[n - 1], n);
        m_descriptionAccounts.insert(EditABeskr[n - 1], 10 + n);
    }
    // The maps hold const pointers so that const methods can look widgets up; installing a filter
    // needs the cast.
    for (auto it = m_cells.cbegin(); it != m_cells.cend(); ++it)
        const_cast<QWidget *>(it.key())->installEventFilter(this);
    // The descriptions answer to the page keys as well as to double clicks. The grid cells are not
    // added to this set, because EntryGridKeyDown tries the page keys itself.
    for (auto it = m_descriptionAccounts.cbegin(); it != m_descriptionAccounts.cend(); ++it)
        m_pageKeyControls.insert(it.key());
    for (QWidget *w :
         std::initializer_list<QWidget *>{DBEdit19, DBEdit68, DBEdit22, DBEdit20, DBEdit21, DBEdit12, DBEdit197,
                                          DBEdit198, NommerEdit, NaamEdit, DBImage1, DBCheckBox1})
        m_pageKeyControls.insert(w);
    for (const QWidget *w : m_pageKeyControls)
        const_cast<QWidget *>(w)->installEventFilter(this);
}

bool TFormbstaat::eventFilter(QObject *watched, QEvent *event)
{
    auto *widget = qobject_cast<QWidget *>(watched);
    // While the form is still being built, or once it is closed, events just pass through and none
    // of the handlers run.
    if (!widget || !m_created || m_closed)
        return ui::Form::eventFilter(watched, event);
    if (widget == Label63 && event->type() == QEvent::MouseButtonRelease) {
        ui::guarded(this, [this] { Label63Click(); });
        return true;
    }
    if (widget == TabSheet50 && event->type() == QEvent::Show) {
        ui::guarded(this, [this] { TabSheet50Show(); });
        // The event is passed on after the handler, so the page still gets its normal treatment.
        return ui::Form::eventFilter(watched, event);
    }
    EntryCell cell;
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto *keyEvent = static_cast<QKeyEvent *>(event);
        // Keys of the keypad carry this modifier and must work like the others. With any other
        // modifier the key goes to the control, so Shift+Left still selects text.
        const auto modifiers = keyEvent->modifiers() & ~Qt::KeypadModifier;
        if (modifiers != Qt::NoModifier)
            break;
        const int key = keyEvent->key();
        // Stays false if the handler breaks off, for instance because a typed value was refused;
        // the key is then passed on.
        bool handled = false;
        if (cellOf(widget, cell))
            ui::guarded(this, [&] { handled = EntryGridKeyDown(cell, key); });
        else if (m_pageKeyControls.contains(widget))
            ui::guarded(this, [&] { handled = PageKeyDown(key); });
        if (handled)
            return true;
        break;
    }
    case QEvent::FocusOut: {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Switching to another window or opening a popup is not leaving the cell, so nothing is
        // refreshed.
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            break;
        if (!cellOf(widget, cell) || cell.column != EntryColumn::Deduction)
            break;
        // The edit writes its value as it loses the focus; the refresh
        // comes after, unless the value was refused.
        watched->event(event);
        if (!entryEdit(cell)->dataLink().modified())
            ui::guarded(this, [this] { EditBedragExit(); });
        // The edit has already had the event through the direct call above, which goes round the
        // event filters. Passing it on as well would make the edit handle it twice.
        return true;
    }
    case QEvent::MouseButtonDblClick:
        if (const auto it = m_descriptionAccounts.constFind(widget); it != m_descriptionAccounts.constEnd()) {
            const int account = *it;
            ui::guarded(this, [&] { EditBeskrDblClick(account); });
            return true;
        }
        break;
    default: break;
    }
    return ui::Form::eventFilter(watched, event);
}

// Moves the focus within the entry grid, or to another pay sheet with the
// page keys. The focus moves only: the value typed reaches the record as
// the edit loses the focus.
bool TFormbstaat::EntryGridKeyDown(EntryCell cell, int key)
{
    // The page keys come first, since entryTarget knows only the arrows and Enter.
    if (PageKeyDown(key))
        return true;
    EntryCell target;
    if (!entryTarget(cell, key, target))
        return false;
    // Taking the focus sends FocusOut to the old cell, and so through eventFilter. The reason
    // given is not one of the two ignored there, so leaving a deduction this way still refreshes
    // the pay sheet.
    entryEdit(target)->setFocus(Qt::OtherFocusReason);
    return true;
}

bool TFormbstaat::PageKeyDown(int key)
{
    // The page keys count as handled even when moveToPaySheet stays where it is, so the control
    // doesn't see them.
    if (key == Qt::Key_PageUp)
        moveToPaySheet(-1);
    else if (key == Qt::Key_PageDown)
        moveToPaySheet(1);
    else
        return false;
    return true;
}

// Moving to another pay sheet stores the one edited, with what is typed in
// the control that has the focus.
void TFormbstaat::moveToPaySheet(int direction)
{
    // A posted period on show stays with its employee; the arrows page it.
    if (Browsing())
        return;
    // Must come before the move: if the value is refused, commitTypedValue aborts and the pay
    // sheet stays.
    commitTypedValue();
    store::Table &sheets = paySheets();
    if (direction < 0)
        sheets.Prior();
    else
        sheets.Next();
}

void TFormbstaat::commitTypedValue()
{
    // Abort() also ends the calling method, which is how a refused value stops the navigation.
    if (!ui::FieldDataLink::commitFocused(data::Formdata->Table16))
        Abort();
}

void TFormbstaat::EditBedragExit()
{
    // eventFilter calls this once the edit has handed over its amount, because a refresh must not
    // run over text still waiting to be stored.
    paySheets().Refresh();
}

void TFormbstaat::EditBeskrDblClick(int account)
{
    // The hook may be unset, in which case the user gets a message instead.
    if (OpenAccountSetup) {
        OpenAccountSetup(account, *this);
        return;
    }
    ui::notBuiltYet(data::mainWindow().Eng() ? QStringLiteral("Account setup") : QStringLiteral("Rekening opstelling"));
}

void TFormbstaat::showSlot(int account, const QString &unit, bool paidInMoney)
{
    // Accounts count from 1 across both groups, with the earnings first. With ten earning
    // accounts, account 13 is deduction box 13 - 10 - 1 = 2. The unit is shown for earnings only,
    // and the boxes are ticked when the slot is not paid in money.
    if (data::isEarningAccount(account)) {
        EditUnit[account - 1]->setText(unit);
        EarningCheck[account - 1]->setChecked(!paidInMoney);
    } else {
        DeductionCheck[account - data::kEarningAccounts - 1]->setChecked(!paidInMoney);
    }
}

void TFormbstaat::NommerEditChange()
{
    store::Table &sheets = paySheets();
    // The index must be set before FindKey, which looks the number up in the current order. Text
    // that is not a whole number, an empty box included, leaves the pay sheet where it is.
    orderByNumber(sheets);
    int number = 0;
    if (!rtl::TryStrToInt(NommerEdit->text(), number))
        return;
    sheets.FindKey({number});
}

// The first pay sheet in number order whose name holds the typed text in
// any letter case; the first pay sheet when none does or the box is empty.
void TFormbstaat::NaamEditChange()
{
    store::Table &sheets = paySheets();
    orderByNumber(sheets);
    const QString wanted = NaamEdit->text().toUpper();
    // Keeps the bound controls from following the walk record by record. Each way out must call
    // EnableControls(), which is why the catch block does so before it throws on.
    sheets.DisableControls();
    try {
        bool found = false;
        sheets.First();
        if (!wanted.isEmpty()) {
            // Reads one pay sheet after another, since text in the middle of a name can't be found
            // through an index. Leaving the loop at a match leaves the table standing on it.
            for (; !sheets.Eof(); sheets.Next())
                if (sheets.FieldByName(QStringLiteral("Naam")).AsString().toUpper().contains(wanted)) {
                    found = true;
                    break;
                }
        }
        // An unsuccessful walk ends behind the last record, so the table is put back on the first.
        if (!found)
            sheets.First();
    } catch (...) {
        sheets.EnableControls();
        throw;
    }
    sheets.EnableControls();
    // Comes after EnableControls(), when the bound controls follow the table again.
    sheets.Refresh();
}

// ---------------------------------------------------------------- navigation

void TFormbstaat::Vorigewerknemer1Click()
{
    moveToPaySheet(-1);
}

void TFormbstaat::Volgendewerker1Click()
{
    moveToPaySheet(1);
}

void TFormbstaat::Eerstewerknemer1Click()
{
    // As in moveToPaySheet, a refused value aborts here and the table does not move.
    commitTypedValue();
    paySheets().First();
}

void TFormbstaat::Laastewerknemer1Click()
{
    commitTypedValue();
    // Reached only when the typed value has been taken over.
    paySheets().Last();
}

void TFormbstaat::EXIT1Click()
{
    Close();
}

void TFormbstaat::BitBtn1Click()
{
    Close();
}

}  // namespace kv::paysheet
