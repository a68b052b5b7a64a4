#pragma once
// The per-pay-sheet calculation steps of the processing run, and the
// settings they read.
//
// The wizard (TVerwerkWizForm) gathers its choices into ProcessChoices,
// checks them once with validateProcessSettings() before the walk (a bad
// value stops the run before any pay sheet is changed, with a message that
// names the setting), and then, for every pay sheet of the range, calls the
// steps below on the data module's current pay sheet (Table16) and the
// employee linked to it (Table12, following Table16 by `Nommer`, as the
// pay-sheet form links them), in this order:
//
//   CalcHoursWorked                      always
//   FillEtiHours                         etiMode != EtiMode::Ignore
//   CalcAttendanceBonus                  BonusCheck
//   CalcLeaveIncrement                   CheckBox1
//   CopyLeaveIncrement                   CheckBox4
//   CalcUifAndFormulas                   WvfCheck
//   CalcPaye                             LbsCheck
//   CalcSkillsLevy                       always
//   RoundNetDown                         AfrondCheck
//   UpdateLeaveBalances                  VerlofCheck
//   (then the wizard's own RoundCurrencyToCents of Bedrag1..Bedrag10)
//
// The run puts each pay sheet in edit once, runs the steps on that record
// and posts it once. A step called on a pay sheet that is not in edit (on
// its own) edits, sets and posts it itself. Where a step reads calculated
// fields that an earlier step's figures feed (the slot amounts after the
// attendance bonus, the net after slot 10 is cleared), it has them worked
// out on the record in edit, as a post would have. A step that owns a
// progress bar calls its `tick` exactly when that bar is to be stepped
// (also when the step fails); pass an empty function for no progress.
// Every failure is a kv::KovaldiError (or a store error) that ends the run.
//
// What every pay sheet of the walk reads alike is read once before it
// (prepareWalk): the chart of accounts, and the tax-table library, which
// stays loaded from its first question to the end of the walk.
//
// Outside the walk: Coins.h has BreakDownCoins and its form TKleingeldform
// (the coin and note breakdown the processing reports start); Bonus.h has
// CalcAnnualBonus, the calculation of the annual-bonus dialog
// TBonusBerekeningForm (BonusBerekeningF.h); TaxTableExchange.h has the
// question to the tax-table library itself (askTaxTables), which the tax
// adjustment shares and which knows nothing of these steps.

#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace kv::data {
class TFormdata;
}
namespace kv::store {
class DataSet;
}

namespace kv::payrun {

class TaxTablesLibrary;  // TaxTableExchange.h

using ProgressTick = std::function<void()>;

enum class EtiMode { ByAccounts = 0, ByNumber = 1, Ignore = 2 };  // RadioGroup1 items
enum class BonusFormula { QuantityTimesFixedAmount = 0, QuantityTimesPercentageOfTariff = 1 };  // BonusGroup

// The wizard's choices as its controls and settings files hold them. Texts
// are passed as typed (converted with the regional decimal separator by
// validateProcessSettings), so that a bad value is reported with its name.
struct ProcessChoices {
    // Keuse page
    bool bonus = false;          // BonusCheck
    bool uif = false;            // WvfCheck
    bool paye = false;           // LbsCheck
    bool roundDown = false;      // AfrondCheck
    bool leaveBalances = true;   // VerlofCheck

    // Leave increment (Keuse page)
    bool leavePerHoursWorked = false;     // CheckBox1
    QString leaveFactorText = "17";       // Edit3: hours worked per hour of leave (VERWERK.INI [REGISTER] VERLOFFAKTOR)
    bool convertLeaveToDays = true;       // CheckBox2
    QString hoursPerDayText = "9";        // Edit1: hours per day (VERWERK.INI [REGISTER] UREPERDAG)
    bool leaveEqualsIncrement = false;    // CheckBox4

    // ETIHours page
    EtiMode etiMode = EtiMode::Ignore;    // RadioGroup1
    double etiHoursNumber = 0;            // the ETI hours number (Edit4, already checked by the page)
    QString etiFactorText = "9";          // the hours in slot 1's unit (Edit5: DEELTAL, or 1 by the hour)
    // By the hour, the normal hours of a period, which a salary's quantity 1
    // counts (RESET.INI [OverTimeCalc] NormalHoursPerPeriod); else empty.
    QString etiPeriodHoursText;
    std::array<bool, 10> etiSlots{};      // CheckBox13 .. CheckBox22: earning slots 1 to 10
    bool etiPieceworkHours = false;       // CheckBox23 "PieceWHrs"

    // Bonus page
    BonusFormula bonusFormula = BonusFormula::QuantityTimesFixedAmount;  // BonusGroup
    bool bonusPayLater = false;           // LaterCheck
    QString bonusMinimumText = "1";       // HoevEdit
    QString bonusAmountText = "1.00";     // BedragEdit
    QString bonusPercentageText = "1";    // PersentasieEdit
    bool bonusIgnoreFixedAmount = false;  // CheckBox3

    // Skills levy: RekList entries 0..9 earning slots 1..10, 10..19 deduction slots 1..10
    std::array<bool, 20> sdlAccounts{true, true, true, true, true, true, true, true, true, true};
    QString sdlPercentageText = "1";      // skills.ini [SkillSPer] PER

    // PAYE: the tax-table library; empty means the program's own
    // (taxTablesLibraryPath() in TaxTableExchange.h). Tests give a path.
    QString taxLibrary;
};

// One account of the chart as the PAYE and UIF steps read it (each number
// field as AsFloat gives it: 0 when empty).
struct ChartAccount {
    int no = 0;                             // No
    double taxable = 0;                     // Bel: % of the earning or deduction that is taxable
    double uif = 0;                         // WVF: % of the earning that bears UIF
    double unionShare = 0;                  // Vakb: % of the earning for the union (deduction slot 3)
    std::array<double, 6> formulaShares{};  // Rek14 .. Rek19: % for deduction slots 4 to 9
    double floor = 0;                       // Vloer
    double ceiling = 0;                     // Plafon
};
// The chart in its order (the accounts cursor from its first record to its
// last), as a walk over it meets the accounts.
using AccountChart = std::vector<ChartAccount>;
AccountChart readAccountChart(store::DataSet &accounts);

// The choices with every number converted and checked.
struct ProcessSettings {
    ProcessChoices choices;
    double leaveFactor = 17;      // N: one hour of leave per N hours worked (> 0)
    double hoursPerDay = 9;       // H for the days conversion (0 is taken as 1)
    double etiFactor = 9;         // the hours in a quantity of ETI slot 1
    double etiPeriodHours = 0;    // those of a salary's quantity 1 (0: as any other quantity)
    double bonusMinimum = 1;
    double bonusAmount = 1;
    double bonusPercentage = 1;
    double sdlRate = 0.01;        // the SDL percentage / 100

    // Shared by every pay sheet of a walk (prepareWalk); empty when a step
    // runs on its own, which then reads the chart and loads the library
    // itself.
    std::shared_ptr<const AccountChart> chart;
    std::shared_ptr<TaxTablesLibrary> taxTables;
};

// Reads the chart of accounts (when the UIF or PAYE step is chosen) and
// sets up the tax-table library (when PAYE is chosen; loaded at its first
// question) for a walk over many pay sheets.
void prepareWalk(ProcessSettings &settings, data::TFormdata &module);

// The chart a step works with: the walk's, else `own` read from the module.
const AccountChart &chartFor(const ProcessSettings &settings, data::TFormdata &module, AccountChart &own);

// The library PAYE asks: the choices' path, else the program's own.
QString taxLibraryPath(const ProcessChoices &choices);

// Converts and checks every setting that the chosen steps divide by or
// convert; throws kv::KovaldiError naming the setting (and its text) when
// one is not valid. Call it before the walk; nothing is changed by it.
ProcessSettings validateProcessSettings(const ProcessChoices &choices);

// ---- hours and leave (HoursLeave.h)
void CalcHoursWorked(data::TFormdata &module);                                  // TotUreGewerk
void FillEtiHours(data::TFormdata &module, const ProcessSettings &settings);    // UreGewerk
void CalcLeaveIncrement(data::TFormdata &module, const ProcessSettings &settings,
                        const ProgressTick &tick = {});                         // Verlofink; ProgressBar7
void CopyLeaveIncrement(data::TFormdata &module, const ProcessSettings &settings,
                        const ProgressTick &tick = {});                         // Verlofink; ProgressBar7
void RoundNetDown(data::TFormdata &module, const ProgressTick &tick = {});      // Bedrag10; ProgressBar5
void UpdateLeaveBalances(data::TFormdata &module, const ProgressTick &tick = {});  // AANSTEL leave totals, Verlofbal; ProgressBar6

// ---- attendance bonus (Bonus.h)
void CalcAttendanceBonus(data::TFormdata &module, const ProcessSettings &settings,
                         const ProgressTick &tick = {});                        // Hoev4, Tarief4, Bedrag9, ABeskr9; ProgressBar1

// ---- UIF, union and formula deductions (Uif.h)
void CalcUifAndFormulas(data::TFormdata &module, const ProcessSettings &settings,
                        const ProgressTick &tick = {});                         // Bedrag2..Bedrag9; ProgressBar3

// ---- PAYE (Paye.h)
void CalcPaye(data::TFormdata &module, const ProcessSettings &settings,
              const ProgressTick &tick = {});                                   // Bedrag1, BelasbareBedr; ProgressBar4

// ---- skills development levy (Skills.h)
void CalcSkillsLevy(data::TFormdata &module, const ProcessSettings &settings,
                    const ProgressTick &tick = {});                             // SDLCalcTot, SDLAmount; ProgressBar2 (only when levied)

}  // namespace kv::payrun
