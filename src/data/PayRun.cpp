/*
 * Holds the state of a pay run in namespace-wide variables and fills part of it from the database.
 * fillPayRunState reads the accounts into PaySheetColumns and then the company record into
 * NetCoinRounding; the other variables are left as they are. resetPayRunState puts all of them
 * back to their starting values.
 */
#include "data/PayRun.h"

#include "data/Unitdata.h"
#include "platform/store/DataSet.h"
#include "platform/store/DataSetGuards.h"

namespace kv::data {

PaySheetColumnTable PaySheetColumns;
std::array<qint32, 11> PayRunParams{};
double HoursFactor = kDefaultHoursFactor;
double PeriodHours = 0;
CoinRounding NetCoinRounding;
std::array<bool, kEarningSlots> LabourCostingChoices{};

namespace {

constexpr int kSlotTextSize = 20;

void setSlot(int slot, store::DataSet &accounts)
{
    // Slots count from 1, the arrays from 0.
    const int i = slot - 1;
    PaySheetColumns.entries[i].moneyFlag = accounts.FieldByName(QStringLiteral("Natura")).AsInteger() == 1 ? 1 : 0;
    PaySheetColumns.entries[i].resetRule = accounts.FieldByName(QStringLiteral("Vaste")).AsInteger();
    PaySheetColumns.descriptions[i] = accounts.FieldByName(QStringLiteral("Beskrywing")).AsString().left(kSlotTextSize);
    PaySheetColumns.units[i] = accounts.FieldByName(QStringLiteral("Eenh")).AsString().left(kSlotTextSize);
    PaySheetColumns.codes[i] = accounts.FieldByName(QStringLiteral("Kode")).AsString().left(kSlotTextSize);
    PaySheetColumns.taxPercentages[i] = accounts.FieldByName(QStringLiteral("Bel")).AsFloat();
    PaySheetColumns.uifPercentages[i] = accounts.FieldByName(QStringLiteral("WVF")).AsFloat();
}

// Empties a slot beyond the last account, so that nothing from an earlier fill stays in it.
void clearSlot(int slot)
{
    const int i = slot - 1;
    PaySheetColumns.entries[i].moneyFlag = 0;
    PaySheetColumns.entries[i].resetRule = 0;
    PaySheetColumns.descriptions[i].clear();
    PaySheetColumns.units[i].clear();
    PaySheetColumns.codes[i].clear();
    PaySheetColumns.taxPercentages[i] = 0;
    PaySheetColumns.uifPercentages[i] = 0;
}

using store::OpenFor;

}  // namespace

void fillPaySheetColumns(store::DataSet &accounts)
{
    accounts.DisableControls();
    const store::Bookmark position = accounts.GetBookmark();
    try {
        accounts.First();
        // Slots follow the cursor's current order: the first row fills slot 1, and rows beyond
        // kPaySheetSlots are not read.
        for (int slot = 1; slot <= kPaySheetSlots; ++slot) {
            if (accounts.Eof()) {
                clearSlot(slot);
                continue;
            }
            setSlot(slot, accounts);
            accounts.Next();
        }
        // If the bookmark no longer holds, the cursor stays where the loop left it.
        if (accounts.BookmarkValid(position))
            accounts.GotoBookmark(position);
    } catch (...) {
        // The controls must be enabled again on this path too, to match the DisableControls above.
        accounts.EnableControls();
        throw;
    }
    accounts.EnableControls();
}

void fillCoinRounding(store::DataSet &company)
{
    // Without a company row the rounding returns to its default, so an earlier company's coin does
    // not linger.
    if (!company.Active() || company.IsEmpty()) {
        NetCoinRounding = {};
        return;
    }
    const store::Field *coin = company.FindField(QStringLiteral("Afronding"));
    const store::Field *direction = company.FindField(QStringLiteral("Afronding1"));
    // A missing field reads as empty text: no coin, or rounding up.
    NetCoinRounding = coinRounding(coin ? coin->AsString() : QString(), direction ? direction->AsString() : QString());
}

void fillPayRunState(TFormdata &module)
{
    {
        // The inner block ends this guard before the company table's guard is made.
        OpenFor accounts(*module.Table1);
        fillPaySheetColumns(*module.Table1);
    }
    OpenFor company(*module.Tablemagt);
    fillCoinRounding(*module.Tablemagt);
}

void resetPayRunState()
{
    PaySheetColumns = PaySheetColumnTable{};
    PayRunParams.fill(0);
    HoursFactor = kDefaultHoursFactor;
    PeriodHours = 0;
    NetCoinRounding = {};
    LabourCostingChoices.fill(false);
}

}  // namespace kv::data
