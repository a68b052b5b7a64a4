#pragma once
// The pay-sheet form's Process command ("Process", SpeedButton59, and the
// menu item "Verwerk en druk opsommings", Verwerk1, F5: one procedure), and
// the overtime-tariff rule it shares with the fast-entry form.
//
// Caller: TFormbstaat::SpeedButton59Click and TFormbstaat::Verwerk1Click
// call launchProcessing(this, {ProgressBar1, Label97, CDS_StelselInfo})
// while the form is shown; the pay-sheet table (`Table16`) and the employee
// table (`Table12`, following the pay sheet by `Nommer`) are open, and
// HoursFactor holds the hours of tariff 1's unit (1 where time work is paid
// by the hour, data/TimeWork.h).
//
// What it does, in order:
//  1. puts the pay sheets in employee-number order (index "Numeries");
//  2. asks whether to recalculate tariffs 2 and 3 of every pay sheet from
//     tariff 1 (Yes only); with HoursFactor 0 that cannot be done: the
//     command says so and stops before any pay sheet is changed;
//  3. walks the pay sheets: the first paid one whose net rounded to the
//     coin (`NKleing`) is -0.01 or less stops the command with "There are
//     negative payments - Please correct", the pay-sheet table standing on
//     it; every pay sheet before it writes its `LBS`, `WVF`, `Vakbond` and
//     `Werkspan` to its employee record (a pay sheet without one is passed);
//  4. closes `CDS_StelselInfo`, hides the pay-sheet form, runs the
//     processing wizard modally, frees it and shows the form again, also
//     when the wizard fails.
// Each walk is one transaction: the tariffs of step 2, and the copies of
// step 3 up to a negative pay sheet, are stored when the walk ends; an error
// of the data layer undoes the walk it happened in, ends the command and goes
// to the caller's error display.

#include <QPointer>
#include <QString>

class QLabel;
class QWidget;

namespace kv::store {
class ClientDataSet;
class DataSet;
}  // namespace kv::store

namespace kv::ui {
class ProgressBar;
}

namespace kv::payrun {

// The pay-sheet form's members the command uses. A bar or label not given
// is looked up among the form's children by its name ("ProgressBar1",
// "Label97"); without one the command shows no progress.
struct PaySheetFormParts {
    ui::ProgressBar *ProgressBar1 = nullptr;
    QLabel *Label97 = nullptr;
    store::ClientDataSet *CDS_StelselInfo = nullptr;
};

enum class LaunchOutcome {
    WizardShown,        // the wizard ran (and was freed)
    NegativePayments,   // a paid pay sheet with a negative net stopped it
    NoHoursFactor,      // tariffs 2 and 3 were asked for with HoursFactor 0
};

// `paySheetForm` may be null (nothing to hide and show again).
LaunchOutcome launchProcessing(QWidget *paySheetForm, const PaySheetFormParts &parts = {});

// The overtime-tariff rule on the pay sheet in edit mode: `Tarief2` =
// RoundToCents(`Tarief1` x normalRate / hoursFactor), `Tarief3` the same
// with sundayRate (FIRMA `Oortydtarief1`, `Oortydtarief2`); `hoursFactor` is
// the hours of tariff 1's unit, so an hourly tariff 1 of 30.00 at 1.5 and 2
// gives 45.00 and 60.00.
void applyOvertimeTariffs(store::DataSet &paySheet, double normalRate, double sundayRate, double hoursFactor);

// Tariffs 2 and 3 divide by the hours of tariff 1's unit: only a factor
// above 0 can work them out (a negative one would turn every tariff
// negative).
bool hoursFactorUsable(double hoursFactor);
// Why tariffs 2 and 3 cannot be worked out with `hoursFactor`.
QString noHoursFactorMessage(double hoursFactor);

}  // namespace kv::payrun
