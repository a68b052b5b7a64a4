/*
 * Lets the user choose a period, a range of workers and an hours rate, and passes them on to have
 * leave calculated from hours worked. The constructor builds the controls and fills the lists from
 * the calendar and the pay sheets; the two check boxes only show or enable further input.
 * SpeedButton2Click does the work: it checks the input, gathers it in an AccrualChoice, asks
 * before repeating a calculation and then calls accrueLeave. The form closes with mrOk only after
 * that call has returned.
 */
#include "leave/UnitCalcLeave.h"

#include "data/Unitdata.h"
#include "leave/LeaveAccrual.h"
#include "leave/LeaveControls.h"
#include "platform/rtl/NumberParse.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Table.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorDisplay.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv::leave {

using data::fd;

namespace {

constexpr int kWorkerListWidth = 300;
const QString kDateForm = QStringLiteral("yyyy/MM/dd");

// A number box's value; a message naming the box when it is no number.
std::optional<double> numberIn(QLineEdit *box, const QString &name)
{
    // An empty result means the user has already seen the message, so the caller only has to stop.
    double value = 0;
    if (rtl::TryStrToFloat(box->text().trimmed(), value))
        return value;
    ui::MessageDlg(QStringLiteral("\"%1\" in \"%2\" is not a number.").arg(box->text(), name), ui::mtWarning, ui::mbOK);
    return std::nullopt;
}

}  // namespace

TFormCalcLeave::TFormCalcLeave(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("FormCalcLeave"));
    SetCaption(QStringLiteral("Calc Leave"));
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    StartWorker = new QComboBox(this);
    StartWorker->setObjectName(QStringLiteral("StartWorker"));
    EndWorker = new QComboBox(this);
    EndWorker->setObjectName(QStringLiteral("EndWorker"));
    // This widens the drop-down lists and not the boxes, leaving room for number and name.
    for (QComboBox *list : {StartWorker, EndWorker})
        list->view()->setMinimumWidth(kWorkerListWidth);
    CheckBox1 = new QCheckBox(QStringLiteral("One hour leave for every "), this);
    HoursEdit = new QLineEdit(QStringLiteral("17"), this);
    HoursEdit->setObjectName(QStringLiteral("HoursEdit"));
    ConvertPanel = new QWidget(this);
    CheckBox2 = new QCheckBox(QStringLiteral("Convert HOURS leave to DAYS leave"), ConvertPanel);
    HoursPerDayEdit = new QLineEdit(QStringLiteral("9"), ConvertPanel);
    HoursPerDayEdit->setObjectName(QStringLiteral("HoursPerDayEdit"));
    // The box starts disabled to match the unticked CheckBox2, as the click handler sets the state
    // only from the first click on. The hidden ConvertPanel matches CheckBox1 in the same way.
    HoursPerDayEdit->setEnabled(false);
    auto *convert = new QHBoxLayout(ConvertPanel);
    convert->addWidget(CheckBox2);
    convert->addWidget(new QLabel(QStringLiteral("Hours per day--->"), ConvertPanel));
    convert->addWidget(HoursPerDayEdit);
    ConvertPanel->hide();
    SpeedButton1 = namedButton(this, QStringLiteral("SpeedButton1"), QStringLiteral("Cancel"));
    SpeedButton2 = namedButton(this, QStringLiteral("SpeedButton2"), QStringLiteral("Calc Leave"));
    SetCancelButton(SpeedButton1);
    auto *rows = new QFormLayout;
    rows->addRow(QStringLiteral("Period:"), ComboBox1);
    rows->addRow(QStringLiteral("Start Worker:"), StartWorker);
    rows->addRow(QStringLiteral("End Worker:"), EndWorker);
    auto *rate = new QHBoxLayout;
    rate->addWidget(CheckBox1);
    rate->addWidget(HoursEdit);
    rate->addWidget(new QLabel(QStringLiteral("hours worked"), this));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SpeedButton1);
    buttons->addWidget(SpeedButton2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(rows);
    layout->addLayout(rate);
    layout->addWidget(ConvertPanel);
    layout->addLayout(buttons);
    fillLists();
    // `clicked` reports the user's clicks and not setChecked, so code that ticks a box must also
    // call the handler to update the panel.
    ui::connectGuarded(CheckBox1, &QCheckBox::clicked, this, &TFormCalcLeave::CheckBox1Click);
    ui::connectGuarded(CheckBox2, &QCheckBox::clicked, this, &TFormCalcLeave::CheckBox2Click);
    ui::connectGuarded(SpeedButton1, &QPushButton::clicked, this, &TFormCalcLeave::SpeedButton1Click);
    ui::connectGuarded(SpeedButton2, &QPushButton::clicked, this, &TFormCalcLeave::SpeedButton2Click);
}

void TFormCalcLeave::fillLists()
{
    store::Table &calendar = *fd().Table6;
    store::OpenFor openCalendar(calendar);
    // An item reads like "3 - 2024/03/01 | 2024/03/31". SpeedButton2Click gives this whole text to
    // periodOfItem to get the period back, so a change of the layout must suit that function too.
    for (calendar.First(); !calendar.Eof(); calendar.Next())
        ComboBox1->addItem(calendar.FieldByName(QStringLiteral("Periodenr")).AsString() + QStringLiteral(" - ")
                           + calendar.FieldByName(QStringLiteral("Begindatum")).AsDate().toString(kDateForm)
                           + QStringLiteral(" | ")
                           + calendar.FieldByName(QStringLiteral("Einddatum")).AsDate().toString(kDateForm));
    store::Table &sheets = *fd().Table16;
    store::OpenFor openSheets(sheets);
    for (sheets.First(); !sheets.Eof(); sheets.Next()) {
        const int number = sheets.FieldByName(QStringLiteral("Nommer")).AsInteger();
        const QString item =
            QStringLiteral("%1  %2").arg(number).arg(sheets.FieldByName(QStringLiteral("Naam")).AsString());
        // The number travels as item data, so the chosen worker is read back without taking the
        // text apart.
        StartWorker->addItem(item, number);
        EndWorker->addItem(item, number);
    }
    // A combo box selects its first item by itself when it is filled. Clearing that makes the user
    // choose, and SpeedButton2Click tests for the -1.
    for (QComboBox *list : {ComboBox1, StartWorker, EndWorker})
        list->setCurrentIndex(-1);
}

void TFormCalcLeave::CheckBox1Click()
{
    // Hiding the panel does not untick CheckBox2, which is why SpeedButton2Click looks at both
    // boxes.
    ConvertPanel->setVisible(CheckBox1->isChecked());
}

void TFormCalcLeave::CheckBox2Click()
{
    HoursPerDayEdit->setEnabled(CheckBox2->isChecked());
}

void TFormCalcLeave::SpeedButton1Click()
{
    SetModalResult(ui::mrCancel);
}

void TFormCalcLeave::SpeedButton2Click()
{
    if (ComboBox1->currentIndex() < 0 || StartWorker->currentIndex() < 0 || EndWorker->currentIndex() < 0) {
        ui::MessageDlg(QStringLiteral("Choose the period, the start worker and the end worker first."), ui::mtWarning,
                       ui::mbOK);
        return;
    }
    const std::optional<double> hours = numberIn(HoursEdit, QStringLiteral("hours worked"));
    const std::optional<double> perDay = numberIn(HoursPerDayEdit, QStringLiteral("Hours per day--->"));
    // Both boxes are read before this test, so two wrong entries are both reported after one
    // click.
    if (!hours || !perDay)
        return;
    // Written as a negation so that a value that is not a number (NaN) is refused along with zero
    // and negatives.
    if (!(*hours > 0)) {
        ui::MessageDlg(QStringLiteral("The hours worked for one hour of leave must be above 0."), ui::mtWarning,
                       ui::mbOK);
        return;
    }
    AccrualChoice choice;
    choice.period = periodOfItem(ComboBox1->currentText());
    choice.firstEmployee = StartWorker->currentData().toInt();
    choice.lastEmployee = EndWorker->currentData().toInt();
    choice.hoursWorkedPerLeaveHour = *hours;
    // Unless both boxes are ticked, `hoursPerDay` keeps the default of AccrualChoice. With only
    // CheckBox1 ticked, the entry in the box is not used.
    if (CheckBox1->isChecked() && CheckBox2->isChecked())
        choice.hoursPerDay = *perDay;
    // With no rows held, the question is skipped and the calculation starts at once. Any answer
    // but yes returns with nothing written and the form still open, so the choices can be changed.
    if (const int held = accruedRowsAlready(fd(), choice);
        held > 0
        && ui::MessageDlg(QStringLiteral("Period %1 holds %2 leave rows of these workers that were calculated from "
                                         "hours worked already. Calculate the leave again?")
                              .arg(choice.period)
                              .arg(held),
                          ui::mtWarning, ui::mbYesNo)
               != ui::mrYes)
        return;
    // An exception from here skips the mrOk below, so the form does not report success.
    accrueLeave(fd(), choice);
    SetModalResult(ui::mrOk);
}

}  // namespace kv::leave
