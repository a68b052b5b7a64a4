#pragma once
// The program-wide state of the pay run that the pay sheet's calculated
// fields read: what each of the twenty pay-sheet slots is (from the chart of
// accounts), which slots count as leave hours, the hours in tariff 1's
// unit, the coin to which the net pay is rounded, and the labour-costing
// slot choices.
//
// The calculated fields run once per record read and read nothing but this
// state and the record itself, so everything they need from other tables
// is copied here beforehand: the pay-sheet form fills it when it opens
// (fillPayRunState), the processing wizard rewrites PayRunParams, and the
// coin settings are taken again from the company record whenever that
// table is opened, scrolled or posted (the data module's table rules), so
// that a changed `Afronding1` shows at the next read.

#include "data/Money.h"

#include <QString>
#include <QtGlobal>

#include <array>

namespace kv::store {
class DataSet;
}

namespace kv::data {

class TFormdata;

inline constexpr int kPaySheetSlots = 20;  // 1 to 10 earnings, 11 to 20 deductions
inline constexpr int kEarningSlots = 10;

// One slot's entry: three 32-bit integers.
struct PaySheetColumn {
    qint32 first = 0;      // kept for the layout; no calculation uses it
    qint32 moneyFlag = 0;  // 1 when the slot's account is paid in money (REKENING `Natura` 1), else 0
    qint32 resetRule = 0;  // the account's reset rule (`Vaste`)
};

// The twenty slots with their accounts' descriptions, units, source codes
// and tax and UIF percentages in parallel per-slot lists. Slots are
// numbered 1 to 20 in every accessor.
struct PaySheetColumnTable {
    std::array<PaySheetColumn, kPaySheetSlots> entries{};
    std::array<QString, kPaySheetSlots> descriptions;   // `Beskrywing`
    std::array<QString, kPaySheetSlots> units;          // `Eenh`
    std::array<QString, kPaySheetSlots> codes;          // `Kode`
    std::array<double, kPaySheetSlots> taxPercentages{};  // `Bel`
    std::array<double, kPaySheetSlots> uifPercentages{};  // `WVF`

    PaySheetColumn &operator[](int slot) { return entries[slot - 1]; }
    const PaySheetColumn &operator[](int slot) const { return entries[slot - 1]; }
};

extern PaySheetColumnTable PaySheetColumns;

// P0: piecework hours count as leave hours; P1 to P10: the quantity of
// earning slot 1 to 10 counts as leave hours. Each 1 or 0.
extern std::array<qint32, 11> PayRunParams;

// The hours in tariff 1's unit (TimeWork.h): 1 where time work is paid by
// the hour, the hours per day or period (DEELTAL) where it is paid by the
// day or period. Slot 1's quantity times this is hours; tariff 1 divided by
// it is the hourly wage. The pay-sheet form sets it when it opens.
extern double HoursFactor;
inline constexpr double kDefaultHoursFactor = 9;
// The normal hours of a pay period where time work is paid by the hour
// ([OverTimeCalc] NormalHoursPerPeriod): a salary's quantity 1 of slot 1
// stands for them, and its tariff 1 divided by them is the hourly wage. 0
// where time work is paid by the day or period. Set with HoursFactor.
extern double PeriodHours;

// The company record's `Afronding` and `Afronding1`, as the calculated
// fields apply them to the net pay.
extern CoinRounding NetCoinRounding;

// The labour-costing form's slot choices (its CheckBox1 to CheckBox10, as
// last set); they count only while the main form's LabourCosting is true.
extern std::array<bool, kEarningSlots> LabourCostingChoices;

// Fills PaySheetColumns from the chart of accounts in account order: the
// first twenty accounts back slots 1 to 20; slots without an account are
// left empty (not paid in money). The cursor is put back where it was.
void fillPaySheetColumns(store::DataSet &accounts);
// Takes the coin settings from the company table's current record; a
// closed or empty table gives no coin rounding.
void fillCoinRounding(store::DataSet &company);
// Both, from the data module's REKENING (`Table1`) and FIRMA (`Tablemagt`),
// opened for the purpose when closed and closed again afterwards.
void fillPayRunState(TFormdata &module);
// Every value back to its start: no slots, every flag 0, HoursFactor 9, no
// coin rounding, no labour-costing choice.
void resetPayRunState();

}  // namespace kv::data
