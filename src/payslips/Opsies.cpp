/*
 * Shows the options for printing payslips and passes the clerk's choices on in three ways: the
 * lookup boxes and the layout list are bound to table fields, most switches and the spacing are
 * kept in an INI file, and Accept puts the pay groups and switches into the single record of the
 * selection dataset. The constructor builds and binds the controls, empties that dataset and loads
 * the INI values. Closing goes through done, which saves the INI file and the company record with
 * or without Accept; only Accept fills the selection.
 */
#include "payslips/Opsies.h"

#include "data/Unitdata.h"
#include "platform/ini/IniFile.h"
#include "platform/rtl/NumberParse.h"
#include "platform/store/ClientDataSet.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/ErrorDisplay.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

namespace kv::payslips {

namespace {

// Section names in the settings file; options saved under an old value are not found after a
// change.
const QString kTekstaat = QStringLiteral("TEKSSTAAT");
const QString kA4Staat = QStringLiteral("A4STAAT");
const QString kBetaalGroep = QStringLiteral("BETAALGROEP");
// Compared as text with the layout box and the Koevert field, so these must match
// payslipLayoutNames letter for letter.
const QString kA5Text = QStringLiteral("A5 Teksstaat");
const QString kA6Text = QStringLiteral("A6 Teksstaat");
// The room inside a group box around its controls, below its title.
const QMargins kGroupMargins{6, 2, 6, 4};

// Returns the widget in its own type, so it can be created, named and assigned to its member in
// one expression.
template <typename W>
W *named(W *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}

QCheckBox *checkBox(const QString &name, const QString &caption)
{
    return named(new QCheckBox(caption), name);
}

// The first source and field hold the chosen value; the list source, key and list fields supply
// the choices. With "Nommer;Naam" the list shows two columns, while the key Nommer ties a row to
// the field.
ui::DBLookupComboBox *lookup(const QString &name, store::DataSource *data, const QString &field,
                             store::DataSource *list, const QString &key, const QString &listFields)
{
    auto *box = named(new ui::DBLookupComboBox, name);
    box->SetDataSource(data);
    box->SetDataField(field);
    box->SetListSource(list);
    box->SetKeyField(key);
    box->SetListField(listFields);
    return box;
}

// Base is the colour Qt paints behind the text of an entry field, so the grey marks a field as out
// of use.
void setSilver(QLineEdit *edit, bool silver)
{
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, silver ? QColor(192, 192, 192) : QColor(Qt::white));
    edit->setPalette(palette);
}

}  // namespace

// The names are data as well as captions: FormShow compares the text of the Koevert field with one
// of them, so a respelled name no longer matches records that hold the old one.
const QStringList &payslipLayoutNames()
{
    static const QStringList names{
        QStringLiteral("A5 Loonkoevert"), QStringLiteral("A5 Teksstaat"),   QStringLiteral("A4 Loonkoevert"),
        QStringLiteral("A4 Loonstaat"),   QStringLiteral("A4 Betaalstaat"), QStringLiteral("URB Formaat"),
        QStringLiteral("A6 Teksstaat"),   QStringLiteral("2Koeverte op A4"), QStringLiteral("A4 Stoorkoevert"),
        QStringLiteral("A5 Ure Koevert")};
    return names;
}

// The order matters: bindControls fills the group boxes made by createControls and creates
// LayoutBox, which the connections need. Creating the dialog already empties the selection, so the
// choices of an earlier dialog are gone before this one is shown.
TBSOpsies::TBSOpsies(data::TFormdata &fd, store::ClientDataSet &selection, const QString &verwerkIni,
                     QWidget *parent)
    : ui::Form(parent), m_fd(fd), m_selection(selection), m_verwerkIni(verwerkIni)
{
    setObjectName(QStringLiteral("BSOpsies"));
    SetCaption(QStringLiteral("Options"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(10);
    setFont(font);
    createControls();
    bindControls();
    ui::connectGuarded(AcceptButton, &QPushButton::clicked, this, &TBSOpsies::AcceptClick);
    // The clicked signal comes from the user and not from setChecked, so ticking this box in code
    // would leave the two entry fields as they were.
    ui::connectGuarded(UsePayGroups, &QCheckBox::clicked, this, &TBSOpsies::PayGroupsClick);
    ui::connectGuarded(LayoutBox, &QComboBox::activated, this, &TBSOpsies::LayoutChange);
    createSelection();
    readSettings();
    setFixedSize(kClientSize);
}

TBSOpsies::~TBSOpsies() = default;

// Controls are made without a parent and get one when they join a layout. The fields for the pay
// groups, balances and spacing join theirs only in bindControls, so that has to follow.
void TBSOpsies::createControls()
{
    // Close margins: everything stands within the dialog's fixed size.
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setSpacing(4);
    PeriodGroup = named(new QGroupBox(QStringLiteral("Period")), QStringLiteral("PeriodGroup"));
    PeriodLabel = new QLabel(QStringLiteral("Only current period envelopes are printed here"));
    WorkgroupGroup = named(new QGroupBox(QStringLiteral("Workgroup")), QStringLiteral("WorkgroupGroup"));
    EmployeeGroup = named(new QGroupBox(QStringLiteral("Employee")), QStringLiteral("EmployeeGroup"));
    UsePayGroups = checkBox(QStringLiteral("UsePayGroups"), QStringLiteral("Also use pay groups"));
    PayGroupGroup = named(new QGroupBox(QStringLiteral("Payment groups")), QStringLiteral("PayGroupGroup"));
    StartPayGroup = named(new QLineEdit, QStringLiteral("StartPayGroup"));
    EndPayGroup = named(new QLineEdit, QStringLiteral("EndPayGroup"));
    DeleteSignature = checkBox(QStringLiteral("DeleteSignature"), QStringLiteral("Delete signature on A4 payslip"));
    DeleteNetOnTop = checkBox(QStringLiteral("DeleteNetOnTop"),
                              QStringLiteral("Delete Net Earning on top - 2 Payslips/A4"));
    HideLeave = checkBox(QStringLiteral("HideLeave"), QStringLiteral("Don't show avl leave"));
    HideEnrollment = checkBox(QStringLiteral("HideEnrollment"), QStringLiteral("Don't show enrollment date"));
    HideJtd = checkBox(QStringLiteral("HideJtd"), QStringLiteral("Do not show Tax+UIF JTD values"));
    // Stays out of sight when the dialog is shown, yet its value is still loaded, saved and stored
    // as Drie.
    HideJtd->setVisible(false);
    BalanceNote = new QLabel(
        QStringLiteral("To change which Balances are printed. Go to Setup + Opstelling + Payslip Printing. "));
    AcceptButton = named(new QPushButton(QStringLiteral("Accept")), QStringLiteral("AcceptButton"));
    PaySheetTypeGroup = named(new QGroupBox(QStringLiteral("Pay sheet type")), QStringLiteral("PaySheetTypeGroup"));
    TextBalances = checkBox(QStringLiteral("TextBalances"), QStringLiteral("Print A5 Text State Balances"));
    SpacingEdit = named(new QLineEdit, QStringLiteral("SpacingEdit"));
    SpacingLabel = new QLabel(QStringLiteral("Spacing here only to do with \"2OPA4\" envelopes on a laser or ink "
                                             "printer. Represents a band height."));
    DirectPrint = checkBox(QStringLiteral("DirectPrint"), QStringLiteral("Print directly to printer"));

    grid->addWidget(PeriodGroup, 0, 0, 1, 2);
    grid->addWidget(WorkgroupGroup, 1, 0);
    grid->addWidget(EmployeeGroup, 1, 1);
    auto *payGroups = new QVBoxLayout;
    payGroups->addWidget(UsePayGroups);
    payGroups->addWidget(PayGroupGroup);
    grid->addLayout(payGroups, 2, 0);
    auto *switches = new QVBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{DeleteSignature, DeleteNetOnTop, HideLeave, HideEnrollment,
                                                        HideJtd})
        switches->addWidget(w);
    switches->setSpacing(0);
    switches->addStretch(1);
    grid->addLayout(switches, 2, 1);
    auto *bottom = new QHBoxLayout;
    BalanceNote->setWordWrap(true);
    bottom->addWidget(BalanceNote, 1);
    bottom->addWidget(AcceptButton, 0, Qt::AlignBottom);
    grid->addLayout(bottom, 3, 0, 1, 2);
    // Spare height goes to the row of the pay groups and switches.
    grid->setRowStretch(2, 1);
    // The layout choice and the direct print stay out of the clerk's sight
    // and reach: they stand on a panel that is never shown, beside the
    // dialog, and are still loaded and saved, and shown or hidden on it as
    // the layout name asks.
    Offstage = named(new QWidget(this), QStringLiteral("Offstage"));
    // Children of a hidden parent do not appear, so later setVisible calls on DirectPrint change
    // only its own flag.
    Offstage->hide();
    auto *offstage = new QVBoxLayout(Offstage);
    offstage->addWidget(PaySheetTypeGroup);
    offstage->addWidget(DirectPrint);
}

void TBSOpsies::bindControls()
{
    data::TFormdata &m = m_fd;
    auto *period = new QHBoxLayout(PeriodGroup);
    period->setContentsMargins(kGroupMargins);
    PeriodBox = lookup(QStringLiteral("PeriodBox"), m.DataSource1, QStringLiteral("Periode"), m.DataSource6,
                       QStringLiteral("Periodenr"), QStringLiteral("Periodenr;Begindatum;Einddatum"));
    // For display only: the period cannot be chosen here, and copyPeriodDates looks up its dates
    // at closing.
    PeriodBox->setEnabled(false);
    period->addWidget(PeriodBox);
    period->addWidget(PeriodLabel);

    // "From" and "to" on one line, so that the dialog keeps its height.
    auto pair = [](QGroupBox *group, QWidget *from, QWidget *to) {
        auto *row = new QHBoxLayout(group);
        row->setContentsMargins(kGroupMargins);
        row->addWidget(new QLabel(QStringLiteral("From")));
        row->addWidget(from, 1);
        row->addWidget(new QLabel(QStringLiteral("to")));
        row->addWidget(to, 1);
    };
    // Both ends of a range choose from the same list but keep their values in separate fields,
    // here BWspan and EWspan, for employees BKlok and EKlok.
    FromWorkgroup = lookup(QStringLiteral("FromWorkgroup"), m.DataSource1, QStringLiteral("BWspan"), m.DataSource4,
                           QStringLiteral("Werkspan"), QStringLiteral("Werkspan"));
    ToWorkgroup = lookup(QStringLiteral("ToWorkgroup"), m.DataSource1, QStringLiteral("EWspan"), m.DataSource4,
                         QStringLiteral("Werkspan"), QStringLiteral("Werkspan"));
    pair(WorkgroupGroup, FromWorkgroup, ToWorkgroup);
    FromEmployee = lookup(QStringLiteral("FromEmployee"), m.DataSource1, QStringLiteral("BKlok"), m.DataSource16,
                          QStringLiteral("Nommer"),
                          QStringLiteral("Nommer;Naam"));
    ToEmployee = lookup(QStringLiteral("ToEmployee"), m.DataSource1, QStringLiteral("EKlok"), m.DataSource16,
                        QStringLiteral("Nommer"), QStringLiteral("Nommer;Naam"));
    pair(EmployeeGroup, FromEmployee, ToEmployee);

    auto *groups = new QGridLayout(PayGroupGroup);
    groups->setContentsMargins(kGroupMargins);
    groups->setVerticalSpacing(4);
    groups->addWidget(new QLabel(QStringLiteral("Start payment group")), 0, 0);
    groups->addWidget(StartPayGroup, 0, 1);
    groups->addWidget(new QLabel(QStringLiteral("End of payment group")), 1, 0);
    groups->addWidget(EndPayGroup, 1, 1);
    // The same state that PayGroupsClick sets for an unticked box, which is how UsePayGroups
    // starts.
    for (QLineEdit *edit : {StartPayGroup, EndPayGroup}) {
        edit->setEnabled(false);
        setSilver(edit, true);
    }

    auto *type = new QVBoxLayout(PaySheetTypeGroup);
    LayoutBox = named(new ui::DBComboBox, QStringLiteral("LayoutBox"));
    LayoutBox->setEditable(false);
    // The items are in place before the box is bound to Koevert, so a stored name can find its
    // entry.
    LayoutBox->addItems(payslipLayoutNames());
    LayoutBox->setMaxVisibleItems(12);
    LayoutBox->SetDataSource(m.DataSource1);
    LayoutBox->SetDataField(QStringLiteral("Koevert"));
    // The element type is spelled out because these pointers are of different classes and none
    // could be deduced.
    for (QWidget *w : std::initializer_list<QWidget *>{LayoutBox, TextBalances, SpacingEdit, SpacingLabel})
        type->addWidget(w);
}

// The balance and spacing options inside the group are still loaded and saved while it is hidden.
void TBSOpsies::hidePaySheetType()
{
    PaySheetTypeGroup->setVisible(false);
}

void TBSOpsies::hidePeriodAndDirectPrint()
{
    PeriodGroup->setVisible(false);
    DirectPrint->setVisible(false);
}

void TBSOpsies::createSelection()
{
    using namespace selection;
    // The dataset may still be open with an earlier dialog's record, so it is closed before its
    // fields are defined again.
    m_selection.Close();
    store::TableLayout &defs = m_selection.FieldDefs();
    // Starts from a fresh layout, as adding to the old one would define the same fields twice when
    // a second dialog uses this dataset.
    defs = store::TableLayout(m_selection.Name());
    defs.field(Een, store::FieldType::Boolean)
        .field(Twee, store::FieldType::Boolean)
        .field(Drie, store::FieldType::Boolean)
        .field(BeginBetaalGroep, store::FieldType::Integer)
        .field(EindBetaalGroep, store::FieldType::Integer)
        .field(Fier, store::FieldType::Boolean)
        .field(Vyf, store::FieldType::Boolean);
    // Leaves the dataset without a record, so it stays empty until Accept stores the first choice.
    m_selection.CreateDataSet();
}

void TBSOpsies::readSettings()
{
    // HideLeave, HideEnrollment and the pay groups are not loaded, so each new dialog starts with
    // them unticked.
    const ini::IniFile ini(m_verwerkIni);
    DirectPrint->setChecked(ini.ReadBool(kTekstaat, QStringLiteral("METODE"), false));
    TextBalances->setChecked(ini.ReadBool(kTekstaat, QStringLiteral("BALANSE"), false));
    DeleteSignature->setChecked(ini.ReadBool(kA4Staat, QStringLiteral("SIGNATURE"), false));
    // The one switch that is on when its key is missing.
    DeleteNetOnTop->setChecked(ini.ReadBool(kTekstaat, QStringLiteral("DELNETTO"), true));
    HideJtd->setChecked(ini.ReadBool(kTekstaat, QStringLiteral("JTD"), false));
    SpacingEdit->setText(ini.ReadString(kTekstaat, QStringLiteral("2OPA4"), QStringLiteral("22")));
}

void TBSOpsies::showEvent(QShowEvent *event)
{
    // A spontaneous show event comes from the window system, for example when a minimised window
    // is restored. FormShow is skipped then, as it would move Tablemagt to its first record while
    // the clerk is working.
    ui::Form::showEvent(event);
    if (!event->spontaneous())
        ui::guarded(this, [this] { FormShow(); });
}

void TBSOpsies::FormShow()
{
    // Lets FormClose run again when the same dialog is shown a second time.
    m_closed = false;
    m_fd.Tablemagt->First();
    DirectPrint->setVisible(m_fd.Tablemagt->FieldByName(QStringLiteral("Koevert")).AsString() == kA5Text);
}

void TBSOpsies::LayoutChange()
{
    const QString name = LayoutBox->currentText();
    DirectPrint->setVisible(name == kA5Text || name == kA6Text);
}

void TBSOpsies::PayGroupsClick()
{
    const bool on = UsePayGroups->isChecked();
    for (QLineEdit *edit : {StartPayGroup, EndPayGroup}) {
        edit->setEnabled(on);
        // Cleared on ticking and on unticking, so numbers typed earlier do not come back.
        edit->clear();
        setSilver(edit, !on);
    }
}

// Keeps the dataset at one record: the first call appends it and later calls edit it. One Accept
// makes seven calls, two for the pay groups and five for the switches, all on that record.
void TBSOpsies::setSelection(const QString &field, const QVariant &value)
{
    if (m_selection.IsEmpty())
        m_selection.Append();
    else
        m_selection.Edit();
    m_selection.FieldByName(field).SetValue(value);
    m_selection.Post();
}

void TBSOpsies::storePayGroups()
{
    using namespace selection;
    // Without pay groups both limits are still stored, which overwrites a range from an earlier
    // Accept.
    int start = kNoPayGroupStart;
    int end = kNoPayGroupEnd;
    if (UsePayGroups->isChecked()) {
        // Both are converted before either is stored: a bad one stores neither.
        start = rtl::StrToInt(StartPayGroup->text());
        // With "5" and "abc" typed, the 5 is converted, "abc" raises here, and neither call below
        // is reached.
        end = rtl::StrToInt(EndPayGroup->text());
    }
    setSelection(BeginBetaalGroep, start);
    setSelection(EindBetaalGroep, end);
}

// The field names say nothing about the switches, so code that reads the selection has to follow
// the pairing made here.
void TBSOpsies::storeSwitches()
{
    using namespace selection;
    setSelection(Een, DeleteSignature->isChecked());
    setSelection(Twee, DeleteNetOnTop->isChecked());
    setSelection(Drie, HideJtd->isChecked());
    setSelection(Fier, HideLeave->isChecked());
    setSelection(Vyf, HideEnrollment->isChecked());
}

void TBSOpsies::AcceptClick()
{
    // Comes first because it can raise: a pay group that is no number ends the click before any
    // switch is stored or the modal result is set, so the dialog stays open.
    storePayGroups();
    storeSwitches();
    SetModalResult(ui::mrOk);
    if (!isShowingModal())
        close();
}

// Saves once per showing, however often done is called. The flag is set before FormClose, so a
// call that arrives while it runs does not save again. If guarded reports a failure the flag is
// taken back and the next call tries again, but the form's own done runs either way.
void TBSOpsies::done(int result)
{
    if (!m_closed) {
        m_closed = true;
        if (!ui::guarded(this, [this] { FormClose(); }))
            m_closed = false;
    }
    ui::Form::done(result);
}

// The settings file comes first, so it is written even if a step on the tables raises.
void TBSOpsies::FormClose()
{
    writeSettings();
    copyPeriodDates();
    postCompany();
}

// Runs with or without Accept, so the pay group texts are written as typed and need not be
// numbers.
void TBSOpsies::writeSettings()
{
    ini::IniFile ini(m_verwerkIni);
    ini.WriteBool(kTekstaat, QStringLiteral("METODE"), DirectPrint->isChecked());
    ini.WriteBool(kTekstaat, QStringLiteral("BALANSE"), TextBalances->isChecked());
    ini.WriteBool(kA4Staat, QStringLiteral("SIGNATURE"), DeleteSignature->isChecked());
    ini.WriteBool(kTekstaat, QStringLiteral("DELNETTO"), DeleteNetOnTop->isChecked());
    ini.WriteBool(kTekstaat, QStringLiteral("JTD"), HideJtd->isChecked());
    ini.WriteString(kTekstaat, QStringLiteral("2OPA4"), SpacingEdit->text());
    ini.WriteBool(kBetaalGroep, QStringLiteral("GEBRUIK"), UsePayGroups->isChecked());
    ini.WriteString(kBetaalGroep, QStringLiteral("BEGIN"), StartPayGroup->text());
    ini.WriteString(kBetaalGroep, QStringLiteral("EIND"), EndPayGroup->text());
}

// The period the period box shows, found in the calendar: its dates become
// the company's current period dates. A period box without a number (a
// current period missing from the calendar) leaves the dates as they are.
void TBSOpsies::copyPeriodDates()
{
    store::Table &company = *m_fd.Tablemagt;
    store::Table &calendar = *m_fd.Table6;
    // A null period has to be caught before the search, since toInt would turn it into period 0.
    const QVariant period = company.FieldByName(QStringLiteral("Periode")).Value();
    if (period.isNull() || !calendar.Active())
        return;
    // Locate also moves the calendar to the row it finds, and the dates are read from there:
    // period 5 takes Begindatum and Einddatum from the row whose Periodenr is 5.
    if (!calendar.Locate(QStringLiteral("Periodenr"), period.toInt()))
        return;
    // The record may already be in edit, so Edit is called only from Browse; the Post below then
    // saves those changes together with the dates.
    if (company.State() == store::DataSetState::Browse)
        company.Edit();
    company.FieldByName(QStringLiteral("BPerDatum")).SetValue(calendar.FieldByName(QStringLiteral("Begindatum")).Value());
    company.FieldByName(QStringLiteral("EPerDatum")).SetValue(calendar.FieldByName(QStringLiteral("Einddatum")).Value());
    company.Post();
}

// Has work only when copyPeriodDates returned early and left the record in edit or insert; after
// its Post there is nothing left to save.
void TBSOpsies::postCompany()
{
    store::Table &company = *m_fd.Tablemagt;
    if (company.State() == store::DataSetState::Edit || company.State() == store::DataSetState::Insert)
        company.Post();
}

}  // namespace kv::payslips
