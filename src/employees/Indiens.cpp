// The employee form: start-up, activation and close, the per-slot account
// table it fills, the pay-sheet update after a saved employee, and the
// small handlers of its pages (position pick, photo, duplicate ID numbers,
// bank branch codes, reports, the blinking ID warning).

#include "employees/Indiens.h"

#include "data/Globals.h"
#include "data/PayRun.h"
#include "data/TableRules.h"
#include "data/Unitdata.h"
#include "employees/EmployeeReports.h"
#include "employees/OpenEmployeeFile.h"
#include "employees/UnitIndiensReportDesigner.h"
#include "platform/ini/IniFile.h"
#include "platform/os/Os.h"
#include "platform/rtl/TextFile.h"
#include "platform/store/Table.h"
#include "platform/ui/DataLink.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorDisplay.h"
#include "platform/ui/ProgressForm.h"
#include "platform/store/DataSetGuards.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>

namespace kv::employees {

using store::DataSet;
using store::DataSetState;
using store::Table;
using ui::MessageDlg;

// The form that exists now, or null. The constructor sets it, and the destructor clears it only if
// it still points to the form being destroyed.
TFormIndiens *FormIndiens = nullptr;

namespace {

using data::fd;

constexpr int kPaySheetNameLength = 30;
constexpr int kSlotTextLength = 20;
constexpr int kIdCompareLength = 13;

using store::ControlsOff;

using store::OpenFor;

// Posts a changed existing row. A null or closed data set, or one in a state other than Edit, is
// left as it is.
void postIfEditing(DataSet *ds)
{
    if (ds && ds->Active() && ds->State() == DataSetState::Edit)
        ds->Post();
}

// Copies the account on which `accounts` stands into one slot. Slots count from 1 and the arrays
// from 0, so slot 1 fills index 0. The caller moves the table.
void setSlotFrom(int slot, DataSet &accounts)
{
    const int i = slot - 1;
    auto &columns = data::PaySheetColumns;
    // Only a Natura of exactly 1 sets the flag; other values give 0.
    columns.entries[i].moneyFlag = accounts.FieldByName(QStringLiteral("Natura")).AsInteger() == 1 ? 1 : 0;
    columns.entries[i].resetRule = accounts.FieldByName(QStringLiteral("Vaste")).AsInteger();
    columns.descriptions[i] = accounts.FieldByName(QStringLiteral("Beskrywing")).AsString().left(kSlotTextLength);
    columns.units[i] = accounts.FieldByName(QStringLiteral("Eenh")).AsString().left(kSlotTextLength);
    columns.codes[i] = accounts.FieldByName(QStringLiteral("Kode")).AsString().left(kSlotTextLength);
    columns.taxPercentages[i] = accounts.FieldByName(QStringLiteral("Bel")).AsFloat();
    columns.uifPercentages[i] = accounts.FieldByName(QStringLiteral("WVF")).AsFloat();
}

}  // namespace

// ---------------------------------------------------------------- program-wide helpers

bool employeeFileLevel()
{
    return data::UserLevel >= 2 && data::UserLevel <= 5;
}

// Shows the refusal itself, so a caller only has to stop when it gets false.
bool employeeFileAllowed()
{
    if (employeeFileLevel())
        return true;
    MessageDlg(QStringLiteral("Te lae wagwoord"), ui::mtError, ui::mbOK);
    return false;
}

QString fingerIniPath()
{
    return QDir(data::ProgramFolder).filePath(QStringLiteral("Finger.ini"));
}

void openEmployeeFileTables(data::TFormdata &m)
{
    // Without a master the employee table is not limited to the rows of another table's record.
    // This and the order are set before the loop, so they also apply when the table is already
    // open.
    m.Table12->SetMasterSource(nullptr);
    setEmployeeOrder(*m.Table12, EmployeeOrder::Numeries);
    // Masters before their details.
    for (Table *t : {m.Tablemagt, m.Table1, m.Table4, m.Table7, m.Table8, m.Table9, m.Table10, m.Table58, m.Table12,
                     m.Table36, m.Table45, m.Table16, m.Table17, m.Table56, m.Table32, m.Table33, m.Table13,
                     m.Table14, m.Table15, m.TableOntslag}) {
        // A table that is already open is not opened again.
        if (!t->Active())
            t->Open();
    }
    if (!m.Query5->Active())
        m.Query5->Open();
}

int showEmployeeForm(QWidget *parent)
{
    // The form lives just for this call. Its destructor runs after ShowModal returns and takes
    // back the program-wide pointers to it.
    TFormIndiens form(parent);
    return form.ShowModal();
}

// Gives slot n the n-th account in the table's current order. With 3 accounts, slot 4 and those
// after it repeat the third; accounts beyond kPaySheetSlots are not used. Afterwards the table
// goes back to the row where it stood.
void fillPaySheetColumnsFromAccounts(DataSet &accounts)
{
    ControlsOff off(accounts);
    const bool hadRows = !accounts.IsEmpty();
    // 0 stands for no position, as an empty table has no row to mark.
    const store::Bookmark position = hadRows ? accounts.GetBookmark() : 0;
    accounts.First();
    for (int slot = 1; slot <= data::kPaySheetSlots; ++slot) {
        setSlotFrom(slot, accounts);
        if (slot < data::kPaySheetSlots)
            accounts.Next();  // at the last account Next stays there, so it repeats
    }
    if (hadRows && accounts.BookmarkValid(position))
        accounts.GotoBookmark(position);
}

// ---------------------------------------------------------------- creation

TFormIndiens::TFormIndiens(QWidget *parent) : ui::Form(parent)
{
    // The order matters: connectHandlers needs the controls that createControls makes, and
    // FormCreate writes to them.
    FormIndiens = this;
    setObjectName(QStringLiteral("FormIndiens"));
    createControls();
    connectHandlers();
    installKeyHandlers();
    // The function holds a pointer to this form, so the destructor has to clear it. Otherwise a
    // later call would reach a form that is gone.
    data::EmployeeFormUpdate = [this] { BitBtn5Click(); };
    FormCreate();
}

TFormIndiens::~TFormIndiens()
{
    // Catches a form destroyed without its finished signal, for instance when an exception ends
    // the modal call. After a normal close m_closed is set and this is skipped. Errors must be
    // caught here, because an exception leaving a destructor ends the program.
    if (m_shown && !m_closed) {
        try {
            FormClose();
        } catch (...) {
            // Freed after an error: what could be posted has been.
        }
    }
    data::EmployeeFormUpdate = nullptr;
    if (FormIndiens == this)
        FormIndiens = nullptr;
}

bool TFormIndiens::english() const
{
    return data::mainWindow().Eng();
}

// This is the data module's own table, not a copy: its position, filter and edit state are shared
// with the code outside this form that uses Table12.
Table &TFormIndiens::employees() const
{
    return *fd().Table12;
}

void TFormIndiens::FormCreate()
{
    Edit2->setText(data::mainWindow().Stelsel());
    if (english()) {
        // Each entry pairs a setter with its English text, so without the English flag the
        // captions stay as the controls were created.
        for (const auto &[set, text] : m_englishCaptions)
            set(text);
    }
}

// ---------------------------------------------------------------- events

void TFormIndiens::connectHandlers()
{
    using ui::connectGuarded;
    connectGuarded(BitBtn1, &QPushButton::clicked, this, &TFormIndiens::BitBtn1Click);
    connectGuarded(BitBtn5, &QPushButton::clicked, this, &TFormIndiens::BitBtn5Click);
    connectGuarded(BitBtn6, &QPushButton::clicked, this, &TFormIndiens::BitBtn6Click);
    connectGuarded(BitBtn7, &QPushButton::clicked, this, &TFormIndiens::BitBtn7Click);
    connectGuarded(BitBtn9, &QPushButton::clicked, this, &TFormIndiens::BitBtn9Click);
    connectGuarded(Button2, &QPushButton::clicked, this, &TFormIndiens::Button2Click);
    connectGuarded(BitBtn11, &QPushButton::clicked, this, &TFormIndiens::BitBtn11Click);
    connectGuarded(BitBtn3, &QPushButton::clicked, this, &TFormIndiens::BitBtn3Click);
    connectGuarded(BitBtn4, &QPushButton::clicked, this, &TFormIndiens::BitBtn4Click);
    connectGuarded(Button1, &QPushButton::clicked, this, &TFormIndiens::Button1Click);
    connectGuarded(i3, &QPushButton::clicked, this, &TFormIndiens::i3Click);
    connectGuarded(i4, &QPushButton::clicked, this, &TFormIndiens::i4Click);
    connectGuarded(Timer1, &QTimer::timeout, this, &TFormIndiens::Timer1Timer);
    // clicked reports the user's clicks and not setChecked, so FormClose can untick the box
    // without running CheckBox1Click. For the same reason FormClose has to remove the filter
    // itself.
    connectGuarded(CheckBox1, &QCheckBox::clicked, this, &TFormIndiens::CheckBox1Click);
    connectGuarded(Edit1, &QLineEdit::textChanged, this, &TFormIndiens::Edit1Change);
    // activated is sent when the user picks an item, not when code changes the index, so merely
    // showing another employee's position does not ask the questions.
    connectGuarded(b2, &QComboBox::activated, this, &TFormIndiens::b2CloseUp);
    connectGuarded(SpeedButton17, &QPushButton::clicked, this, &TFormIndiens::SpeedButton17Click);
    connectGuarded(SpeedButton18, &QPushButton::clicked, this, &TFormIndiens::SpeedButton18Click);
    connectGuarded(SpeedButton19, &QPushButton::clicked, this, &TFormIndiens::SpeedButton19Click);
    connectGuarded(SpeedButton20, &QPushButton::clicked, this, &TFormIndiens::SpeedButton20Click);
    connectGuarded(SpeedButton14, &QPushButton::clicked, this, [] { behaviourNotesCommand(fd(), false); });
    connectGuarded(SpeedButton15, &QPushButton::clicked, this, [] { behaviourNotesCommand(fd(), true); });
    connectGuarded(BitBtn10, &QPushButton::clicked, this, &TFormIndiens::BitBtn10Click);
    connectGuarded(BitBtn12, &QPushButton::clicked, this, &TFormIndiens::BitBtn12Click);
    connectGuarded(SpeedButton8, &QPushButton::clicked, this, &TFormIndiens::SpeedButton8Click);
    connectGuarded(SpeedButton11, &QPushButton::clicked, this, &TFormIndiens::SpeedButton11Click);
    connectGuarded(SpeedButton13, &QPushButton::clicked, this, &TFormIndiens::SpeedButton13Click);
    // finished follows accept, reject and done alike, so the closing work does not depend on which
    // button ended the dialog.
    connectGuarded(this, &QDialog::finished, this, &TFormIndiens::FormClose);
    // The filter is also what turns mouse clicks on these two controls into a1Click and a4Click.
    a1->installEventFilter(this);
    a4->installEventFilter(this);
}

void TFormIndiens::showEvent(QShowEvent *event)
{
    ui::Form::showEvent(event);
    // Spontaneous show events come from the window system, such as restoring a minimised window,
    // and are not a new start.
    if (event->spontaneous() || m_shown)
        return;
    // Set before the handlers run, because FormShow processes messages and another event could
    // arrive in the middle of it.
    m_shown = true;
    m_closed = false;
    ui::guarded(this, [this] { FormShow(); });
    ui::guarded(this, [this] { FormActivate(); });
}

// Refills the slot table each time the window becomes active, so changes made to the accounts in
// another window are picked up. Activations before the first show are passed over.
bool TFormIndiens::event(QEvent *event)
{
    const bool handled = ui::Form::event(event);
    if (event->type() == QEvent::WindowActivate && m_shown)
        ui::guarded(this, [this] { FormActivate(); });
    return handled;
}

void TFormIndiens::closeEvent(QCloseEvent *event)
{
    // The title bar's close is switched off; the window manager's is refused too.
    if (event->spontaneous()) {
        event->ignore();
        return;
    }
    ui::Form::closeEvent(event);
}

// Translates navigation keys into the numeric codes KeyDown expects and left clicks into the click
// handlers. Apart from a paging key that KeyDown acted on in a pick list, events go on to the
// control.
bool TFormIndiens::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        auto *control = qobject_cast<QWidget *>(watched);
        // 0 marks a key that KeyDown is not asked about.
        int virtualKey = 0;
        switch (key->key()) {
        case Qt::Key_Left: virtualKey = 37; break;
        case Qt::Key_Up: virtualKey = 38; break;
        case Qt::Key_Right: virtualKey = 39; break;
        case Qt::Key_Down: virtualKey = 40; break;
        case Qt::Key_Return:
        case Qt::Key_Enter: virtualKey = 13; break;
        case Qt::Key_PageUp: virtualKey = 33; break;
        case Qt::Key_PageDown: virtualKey = 34; break;
        default: break;
        }
        if (control && virtualKey != 0) {
            // Stays false unless KeyDown returns true, so a key it did not act on still reaches
            // the control.
            bool acted = false;
            ui::guarded(this, [&] { acted = KeyDown(control, virtualKey); });
            // Paging in a pick list would otherwise also change the item it
            // shows, which by then is the next employee's.
            if (acted && (virtualKey == 33 || virtualKey == 34) && qobject_cast<QComboBox *>(control))
                return true;
        }
        return false;  // the control still handles the key in its own way
    }
    // The type is tested before the cast, which is valid only for mouse events. The click counts
    // when the left button is released.
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        if (watched == a4)
            ui::guarded(this, [this] { a4Click(); });
        else if (watched == a1)
            ui::guarded(this, [this] { a1Click(); });
    }
    return ui::Form::eventFilter(watched, event);
}

// ---------------------------------------------------------------- life cycle

void TFormIndiens::FormShow()
{
    data::TFormdata &m = fd();
    // Written at every start of the form, so the entry follows the value Stelsel has now.
    ini::IniFile(fingerIniPath()).WriteString(QStringLiteral("FIND"), QStringLiteral("DIR"), data::mainWindow().Stelsel());
    if (!m.TableFPrints->Active())
        m.TableFPrints->Open();

    Table &staff = employees();
    if (!staff.IsEmpty()) {
        // Only the first row is tested. If it has no number it is deleted before the user can work
        // on it.
        staff.First();
        if (staff.FieldByName(QStringLiteral("Nommer")).IsNull())
            staff.Delete();
    }

    // Steps through the pay sheets from last to first and reads no field on the way. It is left
    // out while PaySheetOpen is set, and so does not move Table16 under an open pay sheet.
    if (!data::PaySheetOpen && m.Table16->Active()) {
        ui::TProgressForm progress(this);
        progress.Show();
        progress.StatusLabel->setText(english() ? QStringLiteral("Open personal files")
                                                : QString::fromUtf8("Open personeell\u00eaers"));
        // Lets the progress window paint before the loop occupies the thread.
        ui::Application::ProcessMessages();
        Table &sheets = *m.Table16;
        progress.Progress->SetMax(sheets.RecordCount());
        progress.Progress->SetStep(1);
        ControlsOff off(sheets);
        for (sheets.Last(); !sheets.Bof(); sheets.Prior())
            progress.StepIt();
    }

    ShowPaySheetMessages = true;
    PageControl1->setCurrentIndex(0);
    a4->setFocus();
}

void TFormIndiens::FormActivate()
{
    // While the pay sheet is open the slot table is left as it stands; refilling it would change
    // the columns during use.
    if (data::PaySheetOpen)
        return;
    OpenFor accounts(*fd().Table1);
    fillPaySheetColumnsFromAccounts(*fd().Table1);
}

void TFormIndiens::FormClose()
{
    // Both the finished signal and the destructor can lead here; the second call does nothing.
    if (m_closed)
        return;
    m_closed = true;
    data::TFormdata &m = fd();
    Table &staff = employees();
    // Table12 is shared, so a filter left on would go on hiding employees from other code after
    // this form is gone.
    staff.SetFiltered(false);
    staff.SetFilter(QString());
    CheckBox1->setChecked(false);
    // Text still in the focused control must reach its field before the posts below, or the last
    // entry would be missing from the record.
    ui::FieldDataLink::commitFocused();
    // The employee record is posted last, after the other three tables.
    for (DataSet *ds : std::initializer_list<DataSet *>{m.Table17, m.Table56, m.TableOntslag, m.Table12})
        postIfEditing(ds);
    if (m.TableFPrints->Active())
        m.TableFPrints->Close();
}

void TFormIndiens::BitBtn1Click()
{
    // A close asked for by the program is not spontaneous, so closeEvent lets it through.
    Close();
}

// ---------------------------------------------------------------- pay sheet

void TFormIndiens::BitBtn5Click()
{
    // Brings the employee's number text, language and name to the pay sheet. It runs from the
    // button and through data::EmployeeFormUpdate, so it cannot assume that the tables are open or
    // hold a row.
    Table &sheets = *fd().Table16;
    Table &staff = employees();
    if (!sheets.Active() || !staff.Active() || staff.IsEmpty())
        return;
    const QVariant number = staff.FieldByName(QStringLiteral("Nommer")).Value();
    // FindKey also moves Table16 to the employee's sheet, which the lines below then edit. Without
    // a number or a sheet nothing changes.
    if (number.isNull() || !sheets.FindKey({number}))
        return;
    sheets.Edit();
    sheets.FieldByName(QStringLiteral("Alfanommer")).SetValue(staff.FieldByName(QStringLiteral("Alfanommer")).Value());
    sheets.FieldByName(QStringLiteral("Taal")).SetValue(staff.FieldByName(QStringLiteral("Taalvoorkeur")).Value());
    sheets.FieldByName(QStringLiteral("Naam"))
        .SetAsString(staff.FieldByName(QStringLiteral("Van & voorletters")).AsString().left(kPaySheetNameLength));
    sheets.Post();
}

// ---------------------------------------------------------------- position pick

void TFormIndiens::b2CloseUp()
{
    // The two questions are independent: No to the tariff still leads to the one about duties.
    takePositionTariff();
    takePositionDuties();
}

void TFormIndiens::takePositionTariff()
{
    const QString question = english()
        ? QStringLiteral("Change the tariff to the one specified at Admin/Setup/Positions ?")
        : QStringLiteral("Verander die tarief vir die persoon soos opgestel by Admin/Opstel/Poste ?");
    if (MessageDlg(question, ui::mtWarning, ui::mbYesNo) != ui::mrYes)
        return;
    Table &staff = employees();
    Table &position = *fd().Table10;
    // Picking a position may already have put the record in edit or insert state. Edit is called
    // from Browse alone, so a pending change is carried on.
    if (staff.State() == DataSetState::Browse)
        staff.Edit();
    staff.FieldByName(QStringLiteral("Werksure")).SetAsFloat(position.FieldByName(QStringLiteral("Ure")).AsFloat());
    staff.FieldByName(QStringLiteral("Uurtarief")).SetAsFloat(position.FieldByName(QStringLiteral("Uurtarief")).AsFloat());
    ui::FieldDataLink::commitFocused(&staff);
    Table &sheets = *fd().Table16;
    // Gives the sheet the same tariff as Uurtarief, so a position at 25.50 sets both to 25.50. The
    // sheet is posted here, while this method leaves the employee record in edit.
    if (sheets.Active() && sheets.FindKey({staff.FieldByName(QStringLiteral("Nommer")).Value()})) {
        sheets.Edit();
        sheets.FieldByName(QStringLiteral("Tarief1")).SetAsFloat(staff.FieldByName(QStringLiteral("Uurtarief")).AsFloat());
        sheets.Post();
    }
}

void TFormIndiens::takePositionDuties()
{
    const QString question = english()
        ? QStringLiteral("Change the duties and benefits to those specified at Admin/Setup/Positions ?")
        : QStringLiteral("Verander die Pligte en Voordele vir die persoon soos opgestel vir die pos by Admin/Opstel/Poste ?");
    if (MessageDlg(question, ui::mtConfirmation, ui::mbYesNo) != ui::mrYes)
        return;
    data::TFormdata &m = fd();
    Table &position = *m.Table10;
    Table &duties = *m.Table56;
    Table &positionDuties = *m.Table58;
    // Rereads the position, so that changes made since it was loaded are copied too.
    position.Refresh();
    // Deletes whatever rows Table56 shows until none is left, so it relies on the table being
    // limited to the current employee. The position's duties then replace the old ones instead of
    // joining them.
    while (!duties.IsEmpty()) {
        duties.First();
        duties.Delete();
    }
    for (positionDuties.First(); !positionDuties.Eof(); positionDuties.Next()) {
        duties.Append();
        duties.FieldByName(QStringLiteral("Plig")).SetValue(positionDuties.FieldByName(QStringLiteral("Plig")).Value());
        duties.Post();
    }
    // The copying left this table at its end; this puts it back on the first duty.
    positionDuties.First();
    Table &staff = employees();
    if (staff.State() == DataSetState::Browse)
        staff.Edit();
    staff.FieldByName(QStringLiteral("Voordele")).SetValue(position.FieldByName(QStringLiteral("Voordele")).Value());
    // Also stores what is still pending in the record, including the hours and tariff that
    // takePositionTariff set.
    staff.Post();
}

// ---------------------------------------------------------------- photo

void TFormIndiens::Voernuwebeeldin1Click()
{
    ui::OpenDialog dialog;
    dialog.Filter = QStringLiteral("Bitmaps (*.bmp)|*.bmp");
    dialog.InitialDir = os::ExecutableFolder();
    dialog.Parent = this;
    // Cancelling returns before Edit, so the record is not put in edit for nothing.
    if (!dialog.Execute())
        return;
    Table &staff = employees();
    // The record must be in edit before the picture is loaded, so that the post below can store
    // it.
    if (staff.State() == DataSetState::Browse)
        staff.Edit();
    a14->LoadFromFile(dialog.FileName);
    staff.Post();
}

void TFormIndiens::Verwyderhuidigebeeld1Click()
{
    const QString question = english() ? QStringLiteral("Remove current image ?") : QStringLiteral("Verwyder huidige beeld ?");
    if (MessageDlg(question, ui::mtConfirmation, ui::mbYesNo) == ui::mrNo)
        return;
    Table &staff = employees();
    if (staff.State() == DataSetState::Browse)
        staff.Edit();
    staff.FieldByName(QStringLiteral("FotoKlein")).Clear();
    staff.Post();
}

// ---------------------------------------------------------------- duplicate ID numbers

void TFormIndiens::Button2Click()
{
    checkDuplicateIds();
}

void TFormIndiens::BitBtn11Click()
{
    checkDuplicateIds();
}

// "IDCheck.txt" in the working folder keeps one line per ID number met so
// far: the number, "," and the employee number. Only the line's first 13
// characters are compared with the whole ID number, so only IDs of exactly
// 13 characters are ever found twice.
void TFormIndiens::checkDuplicateIds()
{
    const QString path = QDir::current().filePath(QStringLiteral("IDCheck.txt"));
    // Empties the file, so numbers from an earlier run are not in it.
    rtl::WriteTextFile(path, {});
    // The search uses this list; the file receives the same lines but is not read back.
    QStringList lines;
    Table &staff = employees();
    ControlsOff off(staff);
    // Walks the table as it is filtered: with CheckBox1 ticked, only active employees are
    // compared.
    for (staff.First(); !staff.Eof(); staff.Next()) {
        // Employees without an ID number are skipped, so they do not count as duplicates of one
        // another.
        const QString id = staff.FieldByName(QStringLiteral("ID nommer")).AsString();
        if (id.isEmpty())
            continue;
        const QString number = staff.FieldByName(QStringLiteral("Nommer")).AsString();
        auto seen = std::find_if(lines.cbegin(), lines.cend(),
                                 [&id](const QString &line) { return line.left(kIdCompareLength) == id; });
        if (seen != lines.cend()) {
            // If employees 12 and 40 share an ID, the message is "ID,12 / ID,40". The second is
            // not added to the list, so a third holder is again shown against employee 12.
            ui::ShowMessage(*seen + QStringLiteral(" / ") + id + QLatin1Char(',') + number);
            continue;
        }
        const QString line = id + QLatin1Char(',') + number;
        lines << line;
        rtl::AppendTextLines(path, {line});
    }
}

// ---------------------------------------------------------------- bank branch codes

void TFormIndiens::FillinBankBranchCodeforall1Click()
{
    Table &banks = *fd().Table7;
    ComboBox1->clear();
    if (banks.Active()) {
        QStringList names;
        ControlsOff off(banks);
        const store::Bookmark position = banks.IsEmpty() ? 0 : banks.GetBookmark();
        for (banks.First(); !banks.Eof(); banks.Next()) {
            const QString name = banks.FieldByName(QStringLiteral("Bank")).AsString();
            // Several rows can carry the same bank name, for instance one per branch. The list
            // offers each name once, in the order met.
            if (!names.contains(name))
                names << name;
        }
        if (position && banks.BookmarkValid(position))
            banks.GotoBookmark(position);
        ComboBox1->addItems(names);
    }
    // Adding items can select the first one. With -1 the user has to choose, which BitBtn3Click
    // checks.
    ComboBox1->setCurrentIndex(-1);
    const QSize size(273, 119);
    // Centres the panel with whole-number division: in a form 1000 wide and 700 high it starts at
    // (1000 - 273) / 2 = 363 and (700 - 119) / 2 = 290.
    Panel25->setGeometry(QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size));
    Panel25->show();
    Panel25->raise();
}

void TFormIndiens::BitBtn3Click()
{
    if (ComboBox1->currentIndex() < 0) {
        MessageDlg(QStringLiteral("Please select a Bank first."), ui::mtWarning, ui::mbOK);
        return;
    }
    const QString bank = ComboBox1->currentText();
    const QString branch = Edit7->text();
    Table &staff = employees();
    {
        ControlsOff off(staff);
        // Gives the branch code to every employee in the table's current view whose bank name
        // matches exactly, capitals included. With the active-only filter on, the others keep
        // their code. Each row is posted by itself.
        for (staff.First(); !staff.Eof(); staff.Next()) {
            if (staff.FieldByName(QStringLiteral("Bank")).AsString() != bank)
                continue;
            staff.Edit();
            staff.FieldByName(QStringLiteral("Taknommer")).SetAsString(branch);
            staff.Post();
        }
    }
    Panel25->hide();
}

void TFormIndiens::BitBtn4Click()
{
    // Leaves the employees as they are and empties both inputs, so a typed code does not return at
    // the next opening.
    Panel25->hide();
    ComboBox1->clear();
    Edit7->clear();
}

void TFormIndiens::ImportExportFormat1Click()
{
    // The size must be settled first, because the centring below uses the panel's width and
    // height.
    PanelFormat->adjustSize();
    PanelFormat->move((width() - PanelFormat->width()) / 2, (height() - PanelFormat->height()) / 2);
    PanelFormat->raise();
    PanelFormat->show();
}

void TFormIndiens::Button1Click()
{
    PanelFormat->hide();
    PanelFormat->lower();
}

// ---------------------------------------------------------------- reports

void TFormIndiens::i3Click()
{
    subjectReportCommand(fd(), true);
}

void TFormIndiens::i4Click()
{
    subjectReportCommand(fd(), false);
}

void TFormIndiens::C11Click()
{
    TFormIndiensReportDesigner designer(this);
    designer.ShowModal();
}

// ---------------------------------------------------------------- status line

void TFormIndiens::Timer1Timer()
{
    // Each tick switches between red and the form's button colour. In the second the text blends
    // into a background of that colour, which makes it blink without hiding the control.
    m_blinkRed = !m_blinkRed;
    QPalette colours = DBText1->palette();
    colours.setColor(QPalette::WindowText, m_blinkRed ? QColor(Qt::red) : palette().color(QPalette::Button));
    DBText1->setPalette(colours);
}

void TFormIndiens::CheckBox1Click()
{
    Table &staff = employees();
    if (CheckBox1->isChecked()) {
        // The condition is set before filtering is switched on, and removed after it is switched
        // off, so the table is not filtered by an old or empty condition in between. Handlers that
        // walk Table12 see the filtered rows as well.
        staff.SetFilter(QStringLiteral("(Aktief = 'Aktief')"));
        staff.SetFiltered(true);
    } else {
        staff.SetFiltered(false);
        staff.SetFilter(QString());
    }
}

}  // namespace kv::employees
