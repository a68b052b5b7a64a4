/*
 * Runs the pay-period calendar dialog on two tables shared through the data module: the calendar
 * rows and the company record. The constructor opens both tables before building the controls, and
 * closeTables shuts them again from done or the destructor. Buttons either run a command on the
 * calendar's current row or open one of four floating panels through openPanel. The company keeps
 * its own copy of the current period's start and end dates, so handlers that change that period's
 * dates, or choose another period, also write them to the company. Both sides work on the tables'
 * cursors, so where the calendar stands decides which row is changed.
 */
#include "setup/UnitPayperiods.h"

#include "data/PeriodDates.h"
#include "data/login/AccessCode.h"
#include "data/Unitdata.h"
#include "paysheet/PayPeriods.h"
#include "platform/store/Table.h"
#include "platform/ui/PasswordInputBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorDisplay.h"
#include "setup/PeriodeVerwyderF.h"

#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include <optional>

namespace kv::setup {

using store::DataSet;

namespace {

// These field names serve the grid columns, the lookup list and the writes alike, so a renamed
// calendar column is changed here and in the combined list-field string in createControls.
const QString kPeriodNr = QStringLiteral("Periodenr");
const QString kBegin = QStringLiteral("Begindatum");
const QString kEnd = QStringLiteral("Einddatum");
const QString kStatus = QStringLiteral("Opdateer");

// Looked up through data::Formdata on each call, so the data module must exist for as long as the
// form does.
DataSet &calendar()
{
    return *data::Formdata->Table6;
}

DataSet &company()
{
    return *data::Formdata->Tablemagt;
}

void warn(const QString &message)
{
    ui::MessageDlg(message, ui::mtWarning, ui::mbOK);
}

// Posts only when a change is pending. The panels' Close buttons can therefore be pressed when
// nothing was altered, or when a handler has already posted.
void postIfEditing(DataSet &ds)
{
    if (ds.State() == store::DataSetState::Edit || ds.State() == store::DataSetState::Insert)
        ds.Post();
}

// Compares the row under the calendar's cursor with the company's `Periode`: standing on period 5
// while `Periode` is 5 gives true, standing on 4 gives false. An empty calendar gives false before
// any field is read.
bool isCurrentPeriod()
{
    return !calendar().IsEmpty() &&
           calendar()[kPeriodNr].AsInteger() == company()[QStringLiteral("Periode")].AsInteger();
}

// The company's pay frequency, or a warning when it is empty or not one of
// the seven.
std::optional<QString> companyFrequency()
{
    // Both failures have already shown their warning when nullopt comes back, so the caller just
    // stops.
    const QString frequency = company()[QStringLiteral("BetaalPeriode")].AsString();
    if (frequency.isEmpty()) {
        warn(QStringLiteral("First select the pay period, eg. Weekly"));
        return std::nullopt;
    }
    if (!data::isPayFrequency(frequency)) {
        warn(QStringLiteral("Unknown pay period \"%1\". First select the pay period, eg. Weekly").arg(frequency));
        return std::nullopt;
    }
    return frequency;
}

QPushButton *closeButton(QWidget *parent)
{
    return new QPushButton(QStringLiteral("Close"), parent);
}

}  // namespace

// ---- the form ----------------------------------------------------------------

TFormPayPeriods::TFormPayPeriods(QWidget *parent) : ui::Form(parent)
{
    // The tables must be open before createControls binds the grid and the data-aware boxes to
    // them.
    calendar().Open();
    company().Open();
    createControls();
    // A QDateEdit starts at 1 January 2000 by itself; today is a more useful value until "Edit
    // Dates" loads the row's own dates.
    const QDate today = QDate::currentDate();
    DateTimePicker1->setDate(today);
    DateTimePicker2->setDate(today);
}

TFormPayPeriods::~TFormPayPeriods()
{
    closeTables();
}

// Reached from done and again from the destructor, so it has to cope with tables that are already
// closed; that is why Active is tested before State. A company edit still pending is cancelled
// first, which drops it instead of storing it.
void TFormPayPeriods::closeTables()
{
    if (company().Active() && company().State() != store::DataSetState::Browse)
        company().Cancel();
    company().Close();
    calendar().Close();
}

// The base class finishes the dialog first, and only then are the tables closed. This happens
// whatever the result code, as the form has no separate OK path that saves.
void TFormPayPeriods::done(int result)
{
    ui::Form::done(result);
    closeTables();
}

// Makes a hidden frame that belongs to no layout and so floats over the grid. The filled
// background keeps the grid from showing through. As no layout sizes it, createControls must
// resize it once its contents are in place.
QFrame *TFormPayPeriods::panel(const QString &name)
{
    auto *frame = new QFrame(this);
    frame->setObjectName(name);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setAutoFillBackground(true);
    frame->hide();
    return frame;
}

void TFormPayPeriods::createControls()
{
    setObjectName(QStringLiteral("FormPayPeriods"));
    SetCaption(QStringLiteral("Pay Periods"));
    data::TFormdata &m = *data::Formdata;

    DBGrid1 = new ui::DBGrid(this);
    DBGrid1->SetDataSource(m.DataSource6);
    DBGrid1->SetColumns({{kPeriodNr, QStringLiteral("Period Nr")},
                         {kBegin, QStringLiteral("Start Date")},
                         {kEnd, QStringLiteral("End Date")},
                         {kStatus, QStringLiteral("Updated")}});
    // The whole row is selected because the commands act on a period, not on a cell. Read-only
    // holds until Button7Click lifts it.
    DBGrid1->SetRowSelect(true);
    DBGrid1->SetReadOnly(true);

    Button1 = new QPushButton(QStringLiteral("Add Next Period"), this);
    Button2 = new QPushButton(QStringLiteral("Delete Period"), this);
    Button3 = new QPushButton(QStringLiteral("Edit Dates"), this);
    Button4 = new QPushButton(QStringLiteral("Help"), this);
    Button5 = new QPushButton(QStringLiteral("Set Pay Period"), this);
    Button6 = new QPushButton(QStringLiteral("Set Current Period"), this);
    Button7 = new QPushButton(QStringLiteral("Edit Table"), this);
    BitBtn1 = new QPushButton(QStringLiteral("Close"), this);
    SetCancelButton(BitBtn1);
    ui::connectGuarded(Button1, &QPushButton::clicked, this, &TFormPayPeriods::Button1Click);
    ui::connectGuarded(Button2, &QPushButton::clicked, this, &TFormPayPeriods::Button2Click);
    ui::connectGuarded(Button3, &QPushButton::clicked, this, &TFormPayPeriods::Button3Click);
    ui::connectGuarded(Button4, &QPushButton::clicked, this, &TFormPayPeriods::Button4Click);
    ui::connectGuarded(Button5, &QPushButton::clicked, this, &TFormPayPeriods::Button5Click);
    ui::connectGuarded(Button6, &QPushButton::clicked, this, &TFormPayPeriods::Button6Click);
    ui::connectGuarded(Button7, &QPushButton::clicked, this, &TFormPayPeriods::Button7Click);
    ui::connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { SetModalResult(ui::mrCancel); });

    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {Button1, Button2, Button3, Button4, Button5, Button6, Button7})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1);
    layout->addLayout(buttons);
    resize(720, 420);

    // Pay frequency.
    PanelPayPeriod = panel(QStringLiteral("PanelPayPeriod"));
    DBComboBox1 = new ui::DBComboBox(PanelPayPeriod);
    DBComboBox1->setEditable(false);
    DBComboBox1->addItems(paysheet::payFrequencies());
    DBComboBox1->SetDataSource(m.DataSource1);
    DBComboBox1->SetDataField(QStringLiteral("BetaalPeriode"));
    PayPeriodClose = closeButton(PanelPayPeriod);
    ui::connectGuarded(PayPeriodClose, &QPushButton::clicked, this, &TFormPayPeriods::PayPeriodCloseClick);
    auto *pay = new QVBoxLayout(PanelPayPeriod);
    pay->addWidget(new QLabel(QStringLiteral("Pay Period"), PanelPayPeriod));
    pay->addWidget(DBComboBox1);
    pay->addWidget(PayPeriodClose);

    // Current period.
    PanelCurrentPeriod = panel(QStringLiteral("PanelCurrentPeriod"));
    // Two sources meet here: the list rows come from the calendar, while the chosen `Periodenr`
    // goes into `Periode` through DataSource1.
    DBLookupComboBox1 = new ui::DBLookupComboBox(PanelCurrentPeriod);
    DBLookupComboBox1->SetListSource(m.DataSource6);
    DBLookupComboBox1->SetKeyField(kPeriodNr);
    DBLookupComboBox1->SetListField(QStringLiteral("Periodenr;Begindatum;Einddatum"));
    DBLookupComboBox1->setMaxVisibleItems(12);
    DBLookupComboBox1->SetDataSource(m.DataSource1);
    DBLookupComboBox1->SetDataField(QStringLiteral("Periode"));
    ui::connectGuarded(DBLookupComboBox1, &QComboBox::activated, this, &TFormPayPeriods::DBLookupComboBox1CloseUp);
    CurrentPeriodClose = closeButton(PanelCurrentPeriod);
    ui::connectGuarded(CurrentPeriodClose, &QPushButton::clicked, this, &TFormPayPeriods::CurrentPeriodCloseClick);
    auto *current = new QVBoxLayout(PanelCurrentPeriod);
    current->addWidget(new QLabel(QStringLiteral("Current period nr"), PanelCurrentPeriod));
    current->addWidget(DBLookupComboBox1);
    current->addWidget(CurrentPeriodClose);

    // Dates.
    PanelDates = panel(QStringLiteral("PanelDates"));
    DateTimePicker1 = new QDateEdit(PanelDates);
    DateTimePicker2 = new QDateEdit(PanelDates);
    for (QDateEdit *picker : {DateTimePicker1, DateTimePicker2}) {
        picker->setCalendarPopup(true);
        picker->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    }
    // editingFinished comes when the user presses Return or the picker loses focus, not from
    // setDate, so loading a row's dates into the pickers writes nothing back.
    ui::connectGuarded(DateTimePicker1, &QDateEdit::editingFinished, this, &TFormPayPeriods::DateTimePicker1CloseUp);
    ui::connectGuarded(DateTimePicker2, &QDateEdit::editingFinished, this, &TFormPayPeriods::DateTimePicker2CloseUp);
    DatesClose = closeButton(PanelDates);
    ui::connectGuarded(DatesClose, &QPushButton::clicked, this, &TFormPayPeriods::DatesCloseClick);
    auto *dates = new QGridLayout(PanelDates);
    dates->addWidget(new QLabel(QStringLiteral("Change start date"), PanelDates), 0, 0);
    dates->addWidget(DateTimePicker1, 0, 1);
    dates->addWidget(new QLabel(QStringLiteral("Change end date"), PanelDates), 1, 0);
    dates->addWidget(DateTimePicker2, 1, 1);
    dates->addWidget(DatesClose, 2, 1);

    // Help.
    PanelHelp = panel(QStringLiteral("PanelHelp"));
    Memo1 = new QPlainTextEdit(PanelHelp);
    Memo1->setReadOnly(true);
    Memo1->setPlainText(QStringLiteral("Initially, only one period needs to be set up. After\n"
                                       "updating, the next period will be automatically\n"
                                       "added. Period Nr is an integer that usually starts\n"
                                       "at 1."));
    HelpClose = closeButton(PanelHelp);
    ui::connectGuarded(HelpClose, &QPushButton::clicked, this, &TFormPayPeriods::HelpCloseClick);
    auto *help = new QVBoxLayout(PanelHelp);
    help->addWidget(Memo1);
    help->addWidget(HelpClose);

    // Size hints are right only after every child has been added, and openPanel centres each panel
    // by this size.
    for (QFrame *p : {PanelPayPeriod, PanelCurrentPeriod, PanelDates, PanelHelp})
        p->resize(p->sizeHint());
}

// ---- panels ------------------------------------------------------------------

void TFormPayPeriods::openPanel(QFrame *target)
{
    // Keeps at most one panel open: as soon as another one is found visible, all but the target
    // are hidden. A panel hidden this way does not run its Close handler, so that handler's post
    // does not happen here.
    for (QFrame *p : {PanelPayPeriod, PanelCurrentPeriod, PanelDates, PanelHelp})
        if (p != target && p->isVisible()) {
            for (QFrame *other : {PanelPayPeriod, PanelCurrentPeriod, PanelDates, PanelHelp})
                if (other != target)
                    other->hide();
            break;
        }
    // Centres the panel in the form's present size. With a client area of 720 by 420, a panel of
    // 300 by 100 lands at (210, 160). Raising it puts it above the grid, which is a sibling
    // widget.
    const QSize client = contentsRect().size();
    target->move((client.width() - target->width()) / 2, (client.height() - target->height()) / 2);
    target->raise();
    target->show();
}

void TFormPayPeriods::Button3Click()
{
    DateTimePicker1->setDate(calendar()[kBegin].AsDate());
    DateTimePicker2->setDate(calendar()[kEnd].AsDate());
    openPanel(PanelDates);
}

void TFormPayPeriods::Button4Click()
{
    openPanel(PanelHelp);
}

void TFormPayPeriods::Button5Click()
{
    openPanel(PanelPayPeriod);
}

void TFormPayPeriods::Button6Click()
{
    openPanel(PanelCurrentPeriod);
}

// UpdateRecord hands the box's choice to the company field before the post; posting first would
// leave that choice out.
void TFormPayPeriods::PayPeriodCloseClick()
{
    DBComboBox1->UpdateRecord();
    PanelPayPeriod->hide();
    postIfEditing(company());
}

void TFormPayPeriods::CurrentPeriodCloseClick()
{
    PanelCurrentPeriod->hide();
    postIfEditing(company());
}

void TFormPayPeriods::DatesCloseClick()
{
    PanelDates->hide();
}

void TFormPayPeriods::HelpCloseClick()
{
    PanelHelp->hide();
}

// ---- commands ----------------------------------------------------------------

void TFormPayPeriods::Button1Click()
{
    if (ui::MessageDlg(QStringLiteral("Add next period?"), ui::mtInformation, ui::mbYesNo) != ui::mrYes)
        return;
    if (calendar().IsEmpty()) {
        warn(QStringLiteral("First enter the first line"));
        return;
    }
    // Every check comes before Append, so a refused request leaves no half-filled row behind.
    const std::optional<QString> frequency = companyFrequency();
    if (!frequency)
        return;
    // The new period continues from the calendar's last row, not from the selected one. Controls
    // are off during the jump, and the cursor stays on that last row even if the end date turns
    // out to be missing.
    calendar().DisableControls();
    calendar().Last();
    calendar().EnableControls();
    const int last = calendar()[kPeriodNr].AsInteger();
    const QDate end = calendar()[kEnd].AsDate();
    if (!end.isValid()) {
        warn(QStringLiteral("First enter the end date of period %1").arg(last));
        return;
    }
    // The new dates follow from the last end date and the frequency alone, so a missing end date
    // has to stop the command above. After period 12 the new row is number 13, with status "NEE".
    const data::PeriodDates next = data::nextPeriodDates(end, *frequency);
    calendar().Append();
    calendar()[kPeriodNr].SetAsInteger(last + 1);
    calendar()[kBegin].SetValue(next.begin);
    calendar()[kEnd].SetValue(next.end);
    calendar()[kStatus].SetAsString(QStringLiteral("NEE"));
    calendar().Post();
}

void TFormPayPeriods::Button2Click()
{
    showPeriodRemoval(this);
    // The removal form works on its own, so the calendar is read again to show what is left.
    calendar().Refresh();
}

void TFormPayPeriods::Button7Click()
{
    QString code;
    // Leaving the password box without confirming ends quietly; only a wrong code gives a message.
    // Either way the grid stays read-only.
    if (!ui::PasswordInputBox(QStringLiteral("Password"), QStringLiteral("Please enter the technician password:"), code,
                          this))
        return;
    if (!data::accessCodeMatches(code)) {
        ui::ShowMessage(QStringLiteral("Incorrect Password"));
        return;
    }
    // Lasts as long as this form object; the next one starts read-only again in createControls.
    DBGrid1->SetReadOnly(false);
}

// Writes one date of the selected period and keeps the company's copy in step. Changing the start
// of period 5 while `Periode` is 5 also sets `BPerDatum`; for any other period the company is left
// alone.
void TFormPayPeriods::setSelectedPeriodDate(const QString &periodField, const QString &companyField,
                                            const QDate &date)
{
    calendar().Edit();
    // A row without a number becomes period 1 with status "NEE", so the first period can be made
    // by picking a date.
    if (calendar()[kPeriodNr].IsNull()) {
        calendar()[kPeriodNr].SetAsInteger(1);
        calendar()[kStatus].SetAsString(QStringLiteral("NEE"));
    }
    calendar()[periodField].SetValue(date);
    // The calendar row is posted before the company is touched, so the company receives the value
    // the row now holds.
    calendar().Post();
    if (!isCurrentPeriod())
        return;
    company().First();
    company().Edit();
    company()[companyField].SetValue(calendar()[periodField].Value());
    company().Post();
}

void TFormPayPeriods::DateTimePicker1CloseUp()
{
    setSelectedPeriodDate(kBegin, QStringLiteral("BPerDatum"), DateTimePicker1->date());
}

void TFormPayPeriods::DateTimePicker2CloseUp()
{
    setSelectedPeriodDate(kEnd, QStringLiteral("EPerDatum"), DateTimePicker2->date());
}

// Runs on the user's choice in the list. The dates are copied only when the calendar stands on the
// chosen period, since they are read from its current row.
void TFormPayPeriods::DBLookupComboBox1CloseUp()
{
    if (!isCurrentPeriod())
        return;
    company().Edit();
    company()[QStringLiteral("BPerDatum")].SetValue(calendar()[kBegin].Value());
    company()[QStringLiteral("EPerDatum")].SetValue(calendar()[kEnd].Value());
    company().Post();
}

}  // namespace kv::setup
