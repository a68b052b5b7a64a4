/*
 * Builds a two-page dialog and carries typed values into the activities and costing accounts
 * tables. Construction opens the tables, creates the controls and then connects the buttons. The
 * add panels hold plain boxes, whose text reaches a table only when a new record is appended. The
 * edit panels are bound to the current record, apart from the sliding scale list, which is loaded
 * and written by hand. Closing work runs once, from done() or else from the destructor, with
 * m_closed as the marker between them.
 */
#include "setup/UnitPieceworkSetup.h"

#include "data/Unitdata.h"
#include "platform/rtl/NumberParse.h"
#include "platform/rtl/Rounding.h"
#include "platform/store/Table.h"
#include "platform/ui/ButtonRow.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorDisplay.h"
#include "setup/EditPanels.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kv::setup {

namespace {

// Follows the data module's pointer at each call and keeps no copy, so data::Formdata must exist
// before the form is created and until its destructor has run.
store::Table &activities()
{
    return *data::Formdata->TableActivities;
}

store::Table &costingAccounts()
{
    return *data::Formdata->TableCostingAccounts;
}

// Builds a hidden framed panel with one labelled row for each field and a button row below. The
// two buttons come back through the reference parameters, Cancel first, so the callers' button
// members are set only once this returns.
QFrame *panelOf(QWidget *parent, const QString &name, const QList<std::pair<QString, QWidget *>> &rows,
                QPushButton *&cancel, QPushButton *&accept, const QString &acceptText)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setFrameShape(QFrame::Panel);
    panel->setAutoFillBackground(true);
    auto *form = new QFormLayout;
    for (const auto &[label, field] : rows) {
        // The fields are created without a parent; from here the panel owns and deletes them.
        field->setParent(panel);
        form->addRow(label, field);
    }
    cancel = new QPushButton(QStringLiteral("Cancel"), panel);
    accept = new QPushButton(acceptText, panel);
    auto *layout = new QVBoxLayout(panel);
    layout->addLayout(form);
    layout->addWidget(kv::ui::okCancelRow(accept, cancel));
    // No layout of the form manages the panel, so it takes its size from its contents here, after
    // all rows and buttons are in.
    panel->resize(panel->sizeHint());
    panel->hide();
    return panel;
}

// Creates a data control tied to one field of the source's table. It has no parent yet, so the
// result must go on to panelOf, which gives it an owner.
template <typename Edit>
Edit *bound(store::DataSource *source, const char *field)
{
    auto *edit = new Edit;
    edit->SetDataSource(source);
    edit->SetDataField(QString::fromLatin1(field));
    return edit;
}

// Position 0 holds "1" and position 9 holds "10", so an account number is the list position plus
// one; BitBtn7Click relies on this.
QStringList accountNumbers()
{
    QStringList numbers;
    for (int n = 1; n <= 10; ++n)
        numbers << QString::number(n);
    return numbers;
}

// Sets a number field from its box; an empty box leaves the field empty.
void setNumber(store::Table &table, const char *field, const QLineEdit *box, bool currency)
{
    if (box->text().isEmpty())
        return;
    // Text that does not convert leaves here as an exception, before the field is touched;
    // BitBtn7Click then cancels the record.
    const double value = rtl::StrToFloat(box->text());
    // Tariffs pass through ToCurrency on their way to the field, while quantities are stored just
    // as converted.
    table[QString::fromLatin1(field)].SetAsFloat(currency ? rtl::ToCurrency(value).toDouble() : value);
}

void warn(const QString &text)
{
    ui::MessageDlg(text, ui::mtWarning, ui::mbOK);
}

// Names the current record in the question, so an activity "picking" is asked about as "Delete
// Activity : PICKING". No is the preselected button, and any answer other than Yes leaves the
// record alone.
void deleteAsked(store::Table &table, const QString &what, const char *field)
{
    // An empty table has no current record to name or delete.
    if (table.IsEmpty())
        return;
    const QString name = table[QString::fromLatin1(field)].AsString().toUpper();
    if (ui::MessageDlg(what + name, ui::mtWarning, ui::mbYesNo, 0, ui::mbNo) == ui::mrYes)
        table.Delete();
}

}  // namespace

// Records store the position in this list, for example 2 for "Standard Deviation". Reordering the
// entries or inserting one in between would change the meaning of records already stored; a new
// scale belongs at the end.
QStringList slidingScaleNames()
{
    return {QStringLiteral("Flat standard rate"),
            QStringLiteral("Specified High and Low Qty Limits"),
            QStringLiteral("Standard Deviation"),
            QStringLiteral("Average is the lower limit"),
            QStringLiteral("Same tariff + avg quantity for all"),
            QStringLiteral("Actual fruit qty avg of group")};
}

TFormPieceworkSetup::TFormPieceworkSetup(QWidget *parent) : ui::Form(parent)
{
    FormCreate();
}

// Covers a form that is destroyed without done() having run. The child widgets and m_tables still
// exist here, since they go only after this body. FormClose may post records, and an exception
// leaving a destructor would end the program, hence the call through ui::guarded.
TFormPieceworkSetup::~TFormPieceworkSetup()
{
    if (!m_closed)
        ui::guarded(this, [this] { FormClose(); });
}

// The order matters: the data controls are bound to tables that are already open, and
// connectHandlers needs the button pointers that createControls sets.
void TFormPieceworkSetup::FormCreate()
{
    m_tables.open(activities());
    m_tables.open(costingAccounts());
    createControls();
    connectHandlers();
}

QWidget *TFormPieceworkSetup::createActivitiesPage()
{
    // The page has no parent until addTab in createControls takes it over.
    auto *page = new QWidget;
    store::DataSource *source = data::Formdata->DS_Activities;
    DBGrid1 = new ui::DBGrid(page);
    DBGrid1->SetDataSource(source);
    DBGrid1->SetColumns({{QStringLiteral("Activity"), QString()},
                         {QStringLiteral("Unit"), QString()},
                         {QStringLiteral("Tariff"), QString()},
                         {QStringLiteral("HighTariff"), QString()},
                         {QStringLiteral("LowTariff"), QString()},
                         {QStringLiteral("HighQty"), QString()},
                         {QStringLiteral("LowQty"), QString()},
                         {QStringLiteral("Account"), QString()},
                         {QStringLiteral("SlidingScale"), QString()}});
    DBGrid1->SetReadOnly(true);
    DBGrid1->SetRowSelect(true);
    DBNavigator1 = new ui::DBNavigator(page);
    DBNavigator1->SetDataSource(source);
    // The navigator only moves between records. With the read-only grid this leaves the panels and
    // the Delete button as the ways to change an activity from this page.
    DBNavigator1->SetVisibleButtons(ui::nbFirst | ui::nbPrior | ui::nbNext | ui::nbLast);
    BitBtn2 = new QPushButton(QStringLiteral("Add"), page);
    BitBtn3 = new QPushButton(QStringLiteral("Delete"), page);
    BitBtn4 = new QPushButton(QStringLiteral("Edit"), page);
    BitBtn5 = new QPushButton(QStringLiteral("Help"), page);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(DBNavigator1);
    buttons->addStretch();
    for (QPushButton *b : {BitBtn2, BitBtn3, BitBtn4, BitBtn5})
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);
    return page;
}

// Laid out like the activities page, but over the costing accounts source; this page too gets its
// owner from addTab.
QWidget *TFormPieceworkSetup::createCostingPage()
{
    auto *page = new QWidget;
    store::DataSource *source = data::Formdata->DS_CostingAccounts;
    DBGrid2 = new ui::DBGrid(page);
    DBGrid2->SetDataSource(source);
    DBGrid2->SetColumns({{QStringLiteral("CostingAccount"), QString()}, {QStringLiteral("Description"), QString()}});
    DBGrid2->SetReadOnly(true);
    DBGrid2->SetRowSelect(true);
    DBNavigator2 = new ui::DBNavigator(page);
    DBNavigator2->SetDataSource(source);
    DBNavigator2->SetVisibleButtons(ui::nbFirst | ui::nbPrior | ui::nbNext | ui::nbLast);
    BitBtn10 = new QPushButton(QStringLiteral("Add"), page);
    BitBtn11 = new QPushButton(QStringLiteral("Delete"), page);
    BitBtn12 = new QPushButton(QStringLiteral("Edit"), page);
    BitBtn13 = new QPushButton(QStringLiteral("Help"), page);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(DBNavigator2);
    buttons->addStretch();
    for (QPushButton *b : {BitBtn10, BitBtn11, BitBtn12, BitBtn13})
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(DBGrid2, 1);
    layout->addLayout(buttons);
    return page;
}

// Creates the boxes of both activity panels before the panels themselves, because panelOf needs
// finished fields to put into its rows. The row order given there is the order on screen.
void TFormPieceworkSetup::createActivityPanels()
{
    EditActivity = new QLineEdit;
    EditActivity->setMaxLength(150);
    EditTariff = new QLineEdit;
    EditHighTariff = new QLineEdit;
    EditLowTariff = new QLineEdit;
    EditHighQty = new QLineEdit;
    EditLowQty = new QLineEdit;
    EditUnit = new QLineEdit;
    EditUnit->setMaxLength(50);
    ComboBox1 = new QComboBox;
    ComboBox1->addItems(accountNumbers());
    // Adding items to an empty list selects the first one by itself. Clearing the selection lets
    // BitBtn7Click tell that no account was chosen, instead of silently storing account 1; the
    // scale list below needs the same.
    ComboBox1->setCurrentIndex(-1);
    ComboBox2 = new QComboBox;
    ComboBox2->addItems(slidingScaleNames());
    ComboBox2->setCurrentIndex(-1);
    PanelAddActivity = panelOf(this, QStringLiteral("PanelAddActivity"),
                               {{QStringLiteral("Activity: "), EditActivity},
                                {QStringLiteral("Tariff: "), EditTariff},
                                {QStringLiteral("High Tariff: "), EditHighTariff},
                                {QStringLiteral("Low Tariff: "), EditLowTariff},
                                {QStringLiteral("High Qty: "), EditHighQty},
                                {QStringLiteral("Low Qty: "), EditLowQty},
                                {QStringLiteral("KV Account: "), ComboBox1},
                                {QStringLiteral("Unit: "), EditUnit},
                                {QStringLiteral("Sliding Scale: "), ComboBox2}},
                               BitBtn6, BitBtn7, QStringLiteral("Add"));

    store::DataSource *source = data::Formdata->DS_Activities;
    DBEditActivity = bound<ui::DBEdit>(source, "Activity");
    DBEditTariff = bound<ui::DBEdit>(source, "Tariff");
    DBEditHighTariff = bound<ui::DBEdit>(source, "HighTariff");
    DBEditLowTariff = bound<ui::DBEdit>(source, "LowTariff");
    DBEditHighQty = bound<ui::DBEdit>(source, "HighQty");
    DBEditLowQty = bound<ui::DBEdit>(source, "LowQty");
    DBEditUnit = bound<ui::DBEdit>(source, "Unit");
    DBComboAccount = bound<ui::DBComboBox>(source, "Account");
    DBComboAccount->addItems(accountNumbers());
    // Limits the choice to the listed numbers 1 to 10; free text cannot be typed.
    DBComboAccount->setEditable(false);
    // The record holds a number and this list shows names, so BitBtn4Click selects the entry for
    // the record and BitBtn9Click writes the position back.
    ComboBox3 = new QComboBox;
    ComboBox3->addItems(slidingScaleNames());
    PanelEditActivity = panelOf(this, QStringLiteral("PanelEditActivity"),
                                {{QStringLiteral("Activity: "), DBEditActivity},
                                 {QStringLiteral("Tariff: "), DBEditTariff},
                                 {QStringLiteral("High Tariff: "), DBEditHighTariff},
                                 {QStringLiteral("Low Tariff: "), DBEditLowTariff},
                                 {QStringLiteral("High Qty: "), DBEditHighQty},
                                 {QStringLiteral("Low Qty: "), DBEditLowQty},
                                 {QStringLiteral("KV Account: "), DBComboAccount},
                                 {QStringLiteral("Unit: "), DBEditUnit},
                                 {QStringLiteral("Sliding Scale: "), ComboBox3}},
                                BitBtn8, BitBtn9, QStringLiteral("Post"));
}

// Both fields of the edit panel are bound to the record, so unlike the activity panel it needs no
// loading or writing by hand.
void TFormPieceworkSetup::createCostingPanels()
{
    EditCostingAccount = new QLineEdit;
    EditCostingAccount->setMaxLength(50);
    MemoDescription = new QPlainTextEdit;
    PanelAddCosting = panelOf(this, QStringLiteral("PanelAddCosting"),
                              {{QStringLiteral("Costing Account: "), EditCostingAccount},
                               {QStringLiteral("Description: "), MemoDescription}},
                              BitBtn14, BitBtn15, QStringLiteral("Add"));
    store::DataSource *source = data::Formdata->DS_CostingAccounts;
    DBEditCostingAccount = bound<ui::DBEdit>(source, "CostingAccount");
    DBMemoDescription = bound<ui::DBMemo>(source, "Description");
    PanelEditCosting = panelOf(this, QStringLiteral("PanelEditCosting"),
                               {{QStringLiteral("Costing Account: "), DBEditCostingAccount},
                                {QStringLiteral("Description: "), DBMemoDescription}},
                               BitBtn16, BitBtn17, QStringLiteral("Post"));
}

void TFormPieceworkSetup::createControls()
{
    setObjectName(QStringLiteral("FormPieceworkSetup"));
    SetCaption(QStringLiteral("Piecework Setup"));
    TitleLabel = new QLabel(this);
    QFont bold = TitleLabel->font();
    bold.setBold(true);
    // Scales the default size, so 10 points become 13.
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    TitleLabel->setFont(bold);
    BitBtn1 = new QPushButton(QStringLiteral("Close"), this);
    PageControl1 = new QTabWidget(this);
    TabSheet1 = createActivitiesPage();
    TabSheet2 = createCostingPage();
    PageControl1->addTab(TabSheet1, QStringLiteral("Activities"));
    PageControl1->addTab(TabSheet2, QStringLiteral("Costing Accounts"));
    // The panels are children of the form and are created after the tab control. Qt stacks later
    // siblings on top, so a shown panel lies over the pages.
    createActivityPanels();
    createCostingPanels();

    auto *title = new QHBoxLayout;
    title->addWidget(TitleLabel, 1);
    title->addWidget(BitBtn1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(title);
    layout->addWidget(PageControl1, 1);
    resize(820, 520);
}

void TFormPieceworkSetup::connectHandlers()
{
    using ui::connectGuarded;
    using Self = TFormPieceworkSetup;
    connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { SetModalResult(ui::mrOk); });
    // The heading follows the selected tab. FormShow sets the first heading itself, because
    // selecting a page that is already current sends no signal.
    connectGuarded(PageControl1, &QTabWidget::currentChanged, this,
                   [this](int index) { TitleLabel->setText(PageControl1->tabText(index)); });
    // One loop connects all these buttons; a new button needs an entry here as well as its
    // creation in a page or panel.
    const std::pair<QPushButton *, void (Self::*)()> clicks[] = {
        {BitBtn2, &Self::BitBtn2Click},   {BitBtn3, &Self::BitBtn3Click},   {BitBtn4, &Self::BitBtn4Click},
        {BitBtn6, &Self::BitBtn6Click},   {BitBtn7, &Self::BitBtn7Click},   {BitBtn8, &Self::BitBtn8Click},
        {BitBtn9, &Self::BitBtn9Click},   {BitBtn10, &Self::BitBtn10Click}, {BitBtn11, &Self::BitBtn11Click},
        {BitBtn12, &Self::BitBtn12Click}, {BitBtn14, &Self::BitBtn14Click}, {BitBtn15, &Self::BitBtn15Click},
        {BitBtn16, &Self::BitBtn16Click}, {BitBtn17, &Self::BitBtn17Click},
    };
    for (const auto &[button, handler] : clicks)
        connectGuarded(button, &QPushButton::clicked, this, handler);
    // "Help" does nothing.
    connectGuarded(ComboBox3, &QComboBox::currentIndexChanged, this, [this] {
        // BitBtn4Click raises the flag while it loads the record's scale. Without this test,
        // merely opening the edit panel would put the record into edit.
        if (!m_settingScale)
            ComboBox3Change();
    });
}

void TFormPieceworkSetup::showEvent(QShowEvent *event)
{
    ui::Form::showEvent(event);
    ui::guarded(this, [this] { FormShow(); });
}

void TFormPieceworkSetup::FormShow()
{
    PageControl1->setCurrentWidget(TabSheet1);
    TitleLabel->setText(PageControl1->tabText(0));
}

// Works on both tables whichever page is showing, since either may have an edit left open.
void TFormPieceworkSetup::FormClose()
{
    // Set before the work, so that a failure while storing does not make the destructor try it all
    // again.
    m_closed = true;
    // Pending changes must be stored before closeAll, as a closed table can no longer take them.
    storePending(activities(), PanelEditActivity);
    storePending(costingAccounts(), PanelEditCosting);
    m_tables.closeAll();
}

// FormClose comes first, so the records are stored before the dialog ends; m_closed keeps a second
// call from repeating it.
void TFormPieceworkSetup::done(int result)
{
    if (!m_closed)
        FormClose();
    ui::Form::done(result);
}

// Passes the panel to show, the other panel of the same page and the panel's first box; the other
// "Add" and "Edit" handlers follow the same pattern.
void TFormPieceworkSetup::BitBtn2Click()
{
    showPanel(this, PanelAddActivity, PanelEditActivity, EditActivity);
}

// Loads the unbound scale list before the panel appears: a stored 2 selects "Standard Deviation".
// An empty table, or a stored number outside the list, leaves nothing selected, and BitBtn9Click
// then does not write the scale.
void TFormPieceworkSetup::BitBtn4Click()
{
    m_settingScale = true;
    ComboBox3->setCurrentIndex(activities().IsEmpty() ? -1 : activities()[QStringLiteral("SlidingScale")].AsInteger());
    m_settingScale = false;
    showPanel(this, PanelEditActivity, PanelAddActivity, DBEditActivity);
}

void TFormPieceworkSetup::BitBtn3Click()
{
    deleteAsked(activities(), QStringLiteral("Delete Activity : "), "Activity");
}

// Shared by Cancel and by a successful add, so the next add starts blank. The refusals in
// BitBtn7Click must not call it, or the typed text would be lost.
void TFormPieceworkSetup::clearActivityAddPanel()
{
    for (QLineEdit *box : {EditActivity, EditTariff, EditHighTariff, EditLowTariff, EditHighQty, EditLowQty, EditUnit})
        box->clear();
    ComboBox1->setCurrentIndex(-1);
    ComboBox2->setCurrentIndex(-1);
}

void TFormPieceworkSetup::BitBtn6Click()
{
    PanelAddActivity->hide();
    clearActivityAddPanel();
}

// A refusal discards the new record and keeps what was typed for a second
// try; so does a number that does not convert, after its message.
void TFormPieceworkSetup::BitBtn7Click()
{
    store::Table &table = activities();
    // Settles an edit still open on the current record before a new one is started.
    table.CheckBrowseMode();
    table.Append();
    // Returns void, so "return refuse(...)" cancels, warns and leaves in one statement. The record
    // is cancelled before the message, so the table is not left in insert while the box is open.
    const auto refuse = [&](const QString &text) {
        table.Cancel();
        warn(text);
    };
    if (EditActivity->text().isEmpty())
        return refuse(QStringLiteral("Fill in the Activity field."));
    // Numbers are converted before the two lists are checked. With "abc" as the tariff and no
    // account chosen, the conversion error is what the user sees first.
    try {
        table[QStringLiteral("Activity")].SetAsString(EditActivity->text());
        setNumber(table, "Tariff", EditTariff, true);
        setNumber(table, "HighTariff", EditHighTariff, true);
        setNumber(table, "LowTariff", EditLowTariff, true);
        setNumber(table, "HighQty", EditHighQty, false);
        setNumber(table, "LowQty", EditLowQty, false);
    } catch (...) {
        // Without this the table would stay in insert with a half-filled record. The rethrow
        // passes the error on to the guarded click handler.
        table.Cancel();
        throw;
    }
    if (ComboBox1->currentIndex() < 0)
        return refuse(QStringLiteral("Select an Account to link to the Activity."));
    // The list starts at 1 and positions start at 0, so the entry "10" at position 9 stores 10.
    // The scale below stores its position unchanged.
    table[QStringLiteral("Account")].SetAsInteger(ComboBox1->currentIndex() + 1);
    if (ComboBox2->currentIndex() < 0)
        return refuse(QStringLiteral("Select a Sliding Scale for the Activity."));
    table[QStringLiteral("SlidingScale")].SetAsInteger(ComboBox2->currentIndex());
    table[QStringLiteral("Unit")].SetAsString(EditUnit->text());
    postNew(table);  // refused: the panel keeps what was typed
    clearActivityAddPanel();
    PanelAddActivity->hide();
}

void TFormPieceworkSetup::BitBtn8Click()
{
    cancelEditPanel(PanelEditActivity, activities());
}

// Stores the bound fields together with the unbound scale in a single Post. The panel is hidden
// last, so an exception on the way leaves it open with its contents.
void TFormPieceworkSetup::BitBtn9Click()
{
    store::Table &table = activities();
    // When the typed text cannot be committed, nothing is posted and the panel stays open.
    if (!commitTyped(PanelEditActivity))
        return;
    // A scale that differs from the record is a change too, even if no edit is open. With 2 stored
    // and 4 selected the table goes into edit, and 4 is written below; with 2 in both places it
    // stays untouched.
    if (!editing(table) && !table.IsEmpty() && ComboBox3->currentIndex() >= 0 &&
        table[QStringLiteral("SlidingScale")].AsInteger() != ComboBox3->currentIndex())
        table.Edit();
    if (editing(table)) {
        if (ComboBox3->currentIndex() >= 0)
            table[QStringLiteral("SlidingScale")].SetAsInteger(ComboBox3->currentIndex());
        table.Post();
    }
    PanelEditActivity->hide();
}

// Only opens the edit; the chosen position is written by BitBtn9Click. An empty table has nothing
// to edit, and an edit or insert already open carries on.
void TFormPieceworkSetup::ComboBox3Change()
{
    if (!activities().IsEmpty() && !editing(activities()))
        activities().Edit();
}

void TFormPieceworkSetup::BitBtn10Click()
{
    showPanel(this, PanelAddCosting, PanelEditCosting, EditCostingAccount);
}

void TFormPieceworkSetup::BitBtn11Click()
{
    deleteAsked(costingAccounts(), QStringLiteral("Delete Costing Account : "), "CostingAccount");
}

void TFormPieceworkSetup::BitBtn12Click()
{
    showPanel(this, PanelEditCosting, PanelAddCosting, DBEditCostingAccount);
}

// Also serves BitBtn15Click as the tidying step after a successful add.
void TFormPieceworkSetup::BitBtn14Click()
{
    PanelAddCosting->hide();
    EditCostingAccount->clear();
    MemoDescription->clear();
}

void TFormPieceworkSetup::BitBtn15Click()
{
    store::Table &table = costingAccounts();
    table.CheckBrowseMode();
    // Checked before Append, so a refusal has no new record to cancel, unlike in BitBtn7Click.
    if (EditCostingAccount->text().isEmpty()) {
        warn(QStringLiteral("Fill in the new Costing Account."));
        return;
    }
    table.Append();
    try {
        table[QStringLiteral("CostingAccount")].SetAsString(EditCostingAccount->text());
        table[QStringLiteral("Description")].SetAsString(MemoDescription->toPlainText());
    } catch (...) {
        // Takes the table out of insert before the error travels on; the typed text stays in the
        // panel.
        table.Cancel();
        throw;
    }
    postNew(table);
    BitBtn14Click();
}

void TFormPieceworkSetup::BitBtn16Click()
{
    cancelEditPanel(PanelEditCosting, costingAccounts());
}

// Every field here is bound, so the general helper is enough; BitBtn9Click does the same job by
// hand because of its scale list.
void TFormPieceworkSetup::BitBtn17Click()
{
    postEditPanel(PanelEditCosting, costingAccounts());
}

}  // namespace kv::setup
