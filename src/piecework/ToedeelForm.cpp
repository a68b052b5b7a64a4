/*
 * Builds the costing form in code and connects its buttons to the allocation routines, which work
 * on the same global data module as the grids. Construction opens the tables, creates the five
 * pages, restores the cash-only choice from an ini file and then connects the buttons. Each
 * showing refills the project and activity lists. Closing stores the choice and closes the tables
 * once, whether it comes through done() or through the destructor.
 */
#include "piecework/ToedeelForm.h"

#include "piecework/CostAllocation.h"

#include "data/Globals.h"
#include "data/Unitdata.h"
#include "platform/ini/IniFile.h"
#include "platform/store/Table.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorDisplay.h"

#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kv::piecework {

namespace {

// The global pointer is dereferenced unchecked, so the data module must exist before the form is
// constructed and until it is destroyed.
data::TFormdata &fd()
{
    return *data::Formdata;
}

// The Afrikaans text comes first in the arguments. Both are read as Latin-1, so a UTF-8 literal
// with accented letters would show wrongly.
QString tr2(bool english, const char *afrikaans, const char *englishText)
{
    return QString::fromLatin1(english ? englishText : afrikaans);
}

// With `full` false the user can only move between records, which suits the read-only pay-sheet
// grid. With it true, records can also be inserted, deleted, posted and cancelled.
ui::DBNavigator *navigator(QWidget *parent, store::DataSource *source, bool full)
{
    auto *nav = new ui::DBNavigator(parent);
    nav->SetDataSource(source);
    ui::NavigateButtons buttons = ui::nbFirst | ui::nbPrior | ui::nbNext | ui::nbLast;
    if (full)
        buttons |= ui::nbInsert | ui::nbDelete | ui::nbPost | ui::nbCancel;
    nav->SetVisibleButtons(buttons);
    return nav;
}

// A field of the company record chosen from a list: the work groups, or the
// pay periods with their dates.
ui::DBLookupComboBox *companyLookup(QWidget *parent, const char *field, store::DataSource *list, const char *key,
                                    const char *shown)
{
    auto *box = new ui::DBLookupComboBox(parent);
    // The list source only supplies the rows to choose from. What the company record's field
    // receives is the key of the chosen row, not the text shown.
    box->SetListSource(list);
    box->SetKeyField(QString::fromLatin1(key));
    box->SetListField(QString::fromLatin1(shown));
    box->SetDataSource(fd().DataSource1);
    box->SetDataField(QString::fromLatin1(field));
    return box;
}

ui::DBEdit *companyEdit(QWidget *parent, const char *field)
{
    auto *edit = new ui::DBEdit(parent);
    edit->SetDataSource(fd().DataSource1);
    edit->SetDataField(QString::fromLatin1(field));
    return edit;
}

// Anything but Yes leaves the command unrun.
void confirmed(const QString &question, const std::function<void()> &command)
{
    if (ui::MessageDlg(question, ui::mtConfirmation, ui::mbYesNo) == ui::mrYes)
        command();
}

}  // namespace

TFormToedeel::TFormToedeel(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("FormToedeel"));
    FormCreate();
}

// Covers a form destroyed without passing through done(). FormClose() can still read the check
// box, because Qt deletes child widgets only after this body has run. The guard is needed since an
// exception leaving a destructor would end the program.
TFormToedeel::~TFormToedeel()
{
    if (!m_closed)
        ui::guarded(this, [this] { FormClose(); });
}

// Table16's database name is used as a folder, so the setting is kept beside the data and each
// data folder has its own.
QString TFormToedeel::settingsFile() const
{
    return QDir(fd().Table16->DatabaseName()).filePath(QStringLiteral("VERWERK.INI"));
}

void TFormToedeel::FormCreate()
{
    data::TFormdata &m = fd();
    // The tables are opened through m_tables, so that FormClose() can close them with one call.
    // They are opened before any grid or list is attached to them.
    for (store::Table *t :
         {m.Table16, m.Table12, m.Tablemagt, m.Table4, m.Table6, m.Table9, m.Table50, m.Table51, m.Table52, m.Table53})
        m_tables.open(*t);
    // The language is read once, so a change of the flag shows only in a form created later.
    const bool english = data::mainWindow().Eng();
    SetCaption(tr2(english, "Toedelings", "Costing"));
    auto *hint = new QLabel(QStringLiteral("STEL EERS DIE PROJEKTE EN AKTIWITEITE OP - SIEN DIE TOEPASLIKE BLADSYE"),
                            this);
    BitBtn2 = new QPushButton(tr2(english, "Voltooi", "Done"), this);
    auto *top = new QHBoxLayout;
    top->addWidget(hint, 1);
    top->addWidget(BitBtn2);
    PageControl1 = new QTabWidget(this);
    PageControl1->addTab(createAllocationPage(english), tr2(english, "Arbeidtoedeling", "Costing"));
    PageControl1->addTab(createHistoryPage(english), tr2(english, "Toedeel Geskiedenis", "History"));
    PageControl1->addTab(listPage(m.DataSource50,
                                  {{QStringLiteral("Nr"), QString()},
                                   {QStringLiteral("Projek"), tr2(english, "Projek", "Project")},
                                   {QStringLiteral("Hoev"), english ? QStringLiteral("Qty") : QString()},
                                   {QStringLiteral("Bedrag"), english ? QStringLiteral("Amount") : QString()}},
                                  DBGrid4, english),
                         tr2(english, "Projekte", "Projects"));
    PageControl1->addTab(listPage(m.DataSource51,
                                  {{QStringLiteral("Nr"), QString()},
                                   {QStringLiteral("Aktiwiteit"), tr2(english, "Aktiwiteit", "Activity")},
                                   {QStringLiteral("Hoev"), english ? QStringLiteral("Qty") : QString()},
                                   {QStringLiteral("Bedrag"), english ? QStringLiteral("Amount") : QString()}},
                                  DBGrid5, english),
                         tr2(english, "Aktiwiteite", "Activities"));
    PageControl1->addTab(listPage(m.DataSource9,
                                  {{QStringLiteral("Departement"), english ? QStringLiteral("Department") : QString()},
                                   {QStringLiteral("Hoev"), english ? QStringLiteral("Qty") : QString()},
                                   {QStringLiteral("Bedrag"), english ? QStringLiteral("Amount") : QString()}},
                                  DBGrid6, english),
                         tr2(english, "Departemente", "Departments"));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(PageControl1, 1);
    // The check box is created by createAllocationPage(), so this must come after the pages are
    // built. Without a stored value it starts unchecked.
    CheckBox1->setChecked(
        ini::IniFile(settingsFile()).ReadBool(QStringLiteral("TOEDEEL"), QStringLiteral("MODE"), false));

    using F = TFormToedeel;
    // The array copies the button pointers, which are null until the pages above have been
    // created, so it cannot be moved further up.
    const std::pair<QPushButton *, void (F::*)()> buttons[] = {
        {SpeedButton1, &F::SpeedButton1Click}, {SpeedButton2, &F::SpeedButton2Click},
        {SpeedButton3, &F::SpeedButton3Click}, {SpeedButton4, &F::SpeedButton4Click},
        {SpeedButton5, &F::SpeedButton5Click}, {BitBtn2, &F::BitBtn2Click},
    };
    // The handlers run table code that may throw, and Qt does not support exceptions leaving a
    // slot, hence the guarded connection.
    for (const auto &[button, handler] : buttons)
        ui::connectGuarded(button, &QPushButton::clicked, this, handler);
}

QWidget *TFormToedeel::createAllocationPage(bool english)
{
    data::TFormdata &m = fd();
    // The page is created without a parent; addTab() in FormCreate() makes the tab widget its
    // owner.
    auto *page = new QWidget;
    DBGrid1 = new ui::DBGrid(page);
    DBGrid1->SetDataSource(m.DataSource16);
    DBGrid1->SetColumns({{QStringLiteral("Nommer"), QStringLiteral("No"), true},
                         {QStringLiteral("Werkspan"), english ? QStringLiteral("Work group") : QString(), true},
                         {QStringLiteral("Naam"), english ? QStringLiteral("Name") : QString(), true},
                         {QStringLiteral("TotVerd"), tr2(english, "Totale Verdienstes", "Total Earnings"), true},
                         {QStringLiteral("Kontver"), QStringLiteral("CashPortion"), true}});
    DBGrid1->SetReadOnly(true);
    DBGrid2 = new ui::DBGrid(page);
    DBGrid2->SetDataSource(m.DataSource53);
    // fillPickLists() finds the "Projek" and "Aktiwiteit" columns by these field names, so a
    // change here must be made there too.
    DBGrid2->SetColumns({{QStringLiteral("Projek"), tr2(english, "Projek", "Project")},
                         {QStringLiteral("Aktiwiteit"), tr2(english, "Aktiwiteit", "Activity")},
                         {QStringLiteral("Hoev"), english ? QStringLiteral("Qty") : QString()},
                         {QStringLiteral("Toegedeel"), english ? QStringLiteral("Costed") : QString()}});

    auto *speed = new QGroupBox(tr2(english, "Spoed Indelings", "Speed entries"), page);
    // Both boxes stay empty until the form is shown and fillPickLists() reads the names from the
    // tables.
    ProjekBox = new QComboBox(speed);
    AktiwiteitBox = new QComboBox(speed);
    HoevEdit = new QLineEdit(QStringLiteral("0"), speed);
    SpeedButton1 = new QPushButton(tr2(english, "Verwerk", "Add"), speed);
    auto *speedForm = new QFormLayout(speed);
    speedForm->addRow(tr2(english, "Projek", "Project"), ProjekBox);
    speedForm->addRow(tr2(english, "Aktiwiteit", "Activity"), AktiwiteitBox);
    speedForm->addRow(tr2(english, "Hoeveelhede", "Quantity"), HoevEdit);
    speedForm->addRow(SpeedButton1);

    auto *options = new QGroupBox(english ? QStringLiteral(" Options ") : QStringLiteral(" Opsies "), page);
    // The list shows each period's number with its begin and end dates, but only the number is
    // stored in "Periode".
    PeriodeEdit = companyLookup(options, "Periode", m.DataSource6, "Periodenr", "Periodenr;Begindatum;Einddatum");
    BWspanEdit = companyLookup(options, "BWspan", m.DataSource4, "Werkspan", "Werkspan");
    EWspanEdit = companyLookup(options, "EWspan", m.DataSource4, "Werkspan", "Werkspan");
    BKlokEdit = companyEdit(options, "BKlok");
    EKlokEdit = companyEdit(options, "EKlok");
    // Unlike the five options above it, this one is not a field of the company record. It is kept
    // in the ini file and passed to the allocation run directly.
    CheckBox1 = new QCheckBox(QStringLiteral("Allocate only cash earnings"), options);
    auto *optionForm = new QFormLayout(options);
    optionForm->addRow(tr2(english, "Periode", "Period"), PeriodeEdit);
    optionForm->addRow(tr2(english, "Begin Werkspan", "Start with work group"), BWspanEdit);
    optionForm->addRow(tr2(english, "Eind Werkspan", "End with work group"), EWspanEdit);
    optionForm->addRow(tr2(english, "Begin Werknemer", "First employee"), BKlokEdit);
    optionForm->addRow(tr2(english, "Eind Werknemer", "Last employee"), EKlokEdit);
    // This navigator acts on the company record behind the lookups and edits above it, so its post
    // and cancel buttons apply to all five together.
    optionForm->addRow(navigator(options, m.DataSource1, true));
    optionForm->addRow(CheckBox1);

    SpeedButton2 = new QPushButton(QStringLiteral("Reset"), page);
    SpeedButton3 = new QPushButton(tr2(english, "Toedelings", "Costing"), page);
    SpeedButton4 = new QPushButton(tr2(english, "Opdateer", "Update"), page);
    auto *grids = new QVBoxLayout;
    grids->addWidget(DBGrid1, 2);
    grids->addWidget(navigator(page, m.DataSource16, false));
    grids->addWidget(DBGrid2, 1);
    grids->addWidget(navigator(page, m.DataSource53, true));
    auto *side = new QVBoxLayout;
    side->addWidget(speed);
    side->addWidget(options);
    for (QPushButton *b : {SpeedButton2, SpeedButton3, SpeedButton4})
        side->addWidget(b);
    side->addStretch();
    auto *layout = new QHBoxLayout(page);
    layout->addLayout(grids, 1);
    layout->addLayout(side);
    return page;
}

QWidget *TFormToedeel::createHistoryPage(bool english)
{
    auto *page = new QWidget;
    DBGrid3 = new ui::DBGrid(page);
    DBGrid3->SetDataSource(fd().DataSource52);
    DBGrid3->SetColumns({{QStringLiteral("Per"), english ? QStringLiteral("Period") : QString()},
                         {QStringLiteral("Dept"), english ? QStringLiteral("Department") : QString()},
                         {QStringLiteral("Site"), tr2(english, "Projek", "Project")},
                         {QStringLiteral("Akt"), tr2(english, "Aktiwiteit", "Activity")},
                         {QStringLiteral("Hoev"), english ? QStringLiteral("Qty") : QString()},
                         {QStringLiteral("Bedrag"), english ? QStringLiteral("Amount") : QString()}});
    auto *options = new QGroupBox(english ? QStringLiteral(" Options ") : QStringLiteral(" Opsies "), page);
    // These two boxes edit the same company record as the options of the first page, through the
    // same data source.
    BPeriodeEdit = companyEdit(options, "BPeriode");
    EPeriodeEdit = companyEdit(options, "EPeriode");
    SpeedButton5 = new QPushButton(tr2(english, "Genereer Verslae", "Generate reports"), options);
    auto *form = new QFormLayout(options);
    form->addRow(tr2(english, "Van Periode", "From period"), BPeriodeEdit);
    form->addRow(tr2(english, "Na Periode", "To period"), EPeriodeEdit);
    form->addRow(SpeedButton5);
    auto *layout = new QHBoxLayout(page);
    auto *left = new QVBoxLayout;
    left->addWidget(DBGrid3, 1);
    left->addWidget(navigator(page, fd().DataSource52, true));
    layout->addLayout(left, 1);
    layout->addWidget(options);
    return page;
}

// `grid` is a reference to one of the form's members, so the call itself sets DBGrid4, DBGrid5 or
// DBGrid6. The navigator shares the grid's source and therefore moves and edits the record
// selected there.
QWidget *TFormToedeel::listPage(store::DataSource *source, const QList<ui::GridColumn> &columns, ui::DBGrid *&grid,
                                bool english)
{
    auto *page = new QWidget;
    grid = new ui::DBGrid(page);
    grid->SetDataSource(source);
    grid->SetColumns(columns);
    auto *print = new QPushButton(tr2(english, "Druk", "Print"), page);  // no action
    auto *bar = new QHBoxLayout;
    bar->addWidget(navigator(page, source, true));
    bar->addStretch();
    bar->addWidget(print);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(grid, 1);
    layout->addLayout(bar);
    return page;
}

// Qt also sends a show event when a minimised window is restored. FormShow() then runs again,
// refilling the lists and returning to the first page, so it must stay repeatable.
void TFormToedeel::showEvent(QShowEvent *event)
{
    ui::Form::showEvent(event);
    ui::guarded(this, [this] { FormShow(); });
}

void TFormToedeel::FormShow()
{
    fillPickLists();
    PageControl1->setCurrentIndex(0);
}

// The speed entries' lists and the allocation lines' pick lists: the
// project and activity names in table order.
void TFormToedeel::fillPickLists()
{
    for (auto [box, table, field] :
         {std::tuple{ProjekBox, fd().Table50, "Projek"}, std::tuple{AktiwiteitBox, fd().Table51, "Aktiwiteit"}}) {
        // Clearing first keeps the names from appearing twice when the form is shown again.
        box->clear();
        QStringList names;
        for (table->First(); !table->Eof(); table->Next())
            names << table->FieldByName(QString::fromLatin1(field)).AsString();
        // The walk leaves the table past its last record, so the cursor is put back on a record
        // for the grids that share it.
        table->First();
        box->addItems(names);
        // Adding items to an empty combo box selects the first one. Resetting the index leaves
        // currentText() empty until the user makes a choice.
        box->setCurrentIndex(-1);
        // `column` is a copy, so the new pick list takes effect only when SetColumn() hands it
        // back. Changing a copy of the existing column keeps its caption and other settings.
        ui::GridColumn column = DBGrid2->Column(QString::fromLatin1(field));
        column.pickList = names;
        DBGrid2->SetColumn(column);
    }
}

void TFormToedeel::SpeedButton1Click()
{
    if (ui::MessageDlg(QStringLiteral("Doen spoed indelings?"), ui::mtConfirmation, ui::mbYesNo) != ui::mrYes)
        return;
    // The quantity goes over as typed text, and a non-empty answer is the reason for a refusal,
    // shown as it stands.
    const QString refusal = speedEntries(fd(), ProjekBox->currentText(), AktiwiteitBox->currentText(),
                                         HoevEdit->text());
    if (!refusal.isEmpty())
        ui::MessageDlg(refusal, ui::mtError, ui::mbOK);
}

void TFormToedeel::SpeedButton2Click()
{
    confirmed(QStringLiteral("Reset huidige toedelings?"), [] { resetAllocations(fd()); });
}

void TFormToedeel::SpeedButton3Click()
{
    // Only the check box is passed. The period, work group and employee choices are in the company
    // record, which the run can reach through fd().
    confirmed(QStringLiteral("Toedelings word volgens die opsies gedoen.  Gaan voort?"),
              [this] { runAllocation(fd(), CheckBox1->isChecked()); });
}

void TFormToedeel::SpeedButton4Click()
{
    if (ui::MessageDlg(QStringLiteral("Opdateer?"), ui::mtConfirmation, ui::mbYesNo) != ui::mrYes)
        return;
    // The period to be updated is read from the first record of Tablemagt, not from the text in
    // PeriodeEdit, so a choice that has not been posted yet may not count.
    fd().Tablemagt->First();
    const int period = fd().Tablemagt->FieldByName(QStringLiteral("Periode")).AsInteger();
    bool replace = false;
    // If period 7 is already in the history, a second question appears with No as its default
    // button. Any answer but Yes returns with the history untouched; Yes passes `replace` as true.
    // For a period not yet there, the first confirmation is enough and `replace` stays false.
    if (periodInHistory(fd(), period)) {
        // A second update would count the period twice.
        if (ui::MessageDlg(QStringLiteral("Die geskiedenis hou reeds toedelings van periode %1. Vervang hulle met "
                                          "die huidige toedelings?")
                               .arg(period),
                           ui::mtWarning, ui::mbYesNo, 0, ui::mbNo)
            != ui::mrYes)
            return;
        replace = true;
    }
    updateHistory(fd(), replace);
}

void TFormToedeel::SpeedButton5Click()
{
    // The limits are taken from the text in the boxes, so they apply even if the company record
    // has not been posted.
    const QString refusal = periodTotals(fd(), BPeriodeEdit->text(), EPeriodeEdit->text());
    if (!refusal.isEmpty())
        ui::MessageDlg(refusal, ui::mtWarning, ui::mbOK);
}

void TFormToedeel::BitBtn2Click()
{
    SetModalResult(ui::mrOk);
}

// The closing work runs before the base class ends the dialog. The test keeps a repeated call from
// storing the choice and closing the tables again.
void TFormToedeel::done(int result)
{
    if (!m_closed)
        FormClose();
    ui::Form::done(result);
}

void TFormToedeel::FormClose()
{
    // The flag is set first, so if storing the choice or closing the tables throws, the destructor
    // does not try it a second time.
    m_closed = true;
    ini::IniFile(settingsFile()).WriteBool(QStringLiteral("TOEDEEL"), QStringLiteral("MODE"), CheckBox1->isChecked());
    m_tables.closeAll();
}

}  // namespace kv::piecework
