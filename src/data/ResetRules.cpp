/*
 * Two functions work out a slot's values after the reset from plain numbers alone, without
 * touching the dataset. resetPaySheet reads each slot's rule and values from the current record,
 * passes them through these functions and writes back only what differs. The field pointers it
 * uses are kept between calls and looked up again when the dataset's fields serial changes.
 */
#include "data/ResetRules.h"

#include "data/AccountSlots.h"
#include "data/Money.h"
#include "platform/store/DataSet.h"
#include "platform/store/Field.h"

#include <array>

namespace kv::data {

namespace {

// The rules that replace the quantity, and so the ones a time card overrides. KeepQuantity is
// absent because it changes the tariff alone.
bool clearsQuantity(int rule) { return rule == MakeZero || rule == KeepTariff || rule == FromEmployeeFile; }

// Earning slots 1 to 3 take their quantities from the time card.
bool quantityFromTimeCard(int slot, bool timeCard) { return timeCard && slot >= 1 && slot <= 3; }

}  // namespace

EarningLine resetEarningLine(int rule, int slot, bool timeCard, EarningLine line, const EmployeeHours &employee)
{
    EarningLine next = line;
    switch (rule) {
    case MakeZero: next = {0, 0}; break;
    case KeepTariff: next.quantity = 0; break;
    case KeepQuantity: next.tariff = 0; break;
    case FromEmployeeFile: next = {employee.werksure, employee.uurtarief}; break;
    default: break;
    }
    // Puts back the quantity the switch replaced, but not the tariff. Under FromEmployeeFile with
    // a time card, a line of 38 at 50 and an employee with 45 at 60 give 38 at 60 in slot 2, but
    // 45 at 60 in slot 4.
    if (clearsQuantity(rule) && quantityFromTimeCard(slot, timeCard))
        next.quantity = line.quantity;
    return next;
}

double resetDeductionAmount(int rule, double amount, double balance)
{
    switch (rule) {
    case MakeZero:
    case KeepQuantity:
    case FromEmployeeFile: return 0;
    // An amount of 500 with a balance of -200 becomes 300; with a balance of -700 the sum is -200,
    // so 0. A balance of 0 or more leaves the amount as it is, unless the amount itself is
    // negative.
    case LoanInstalment: {
        // A debt that is overpaid reduces the instalment; an instalment
        // never stays below 0.
        const double left = balance < 0 ? data::ExactMoneySum({amount, balance}) : amount;
        return left < 0 ? 0 : left;
    }
    default: return amount;
    }
}

namespace {

constexpr int kDeductionSlots = kAccountCount - kEarningAccounts;

// The fields of the twenty slots, found once for each set of fields of the
// pay-sheet dataset: the reset meets every pay sheet in turn.
struct SlotFields {
    quint64 serial = 0;
    std::array<store::Field *, kEarningAccounts> quantities{}, tariffs{}, earningRules{};
    std::array<store::Field *, kDeductionSlots> amounts{}, deductionRules{}, balances{};
};

const SlotFields &slotFields(store::DataSet &paySheet)
{
    static SlotFields fields;
    if (fields.serial != paySheet.fieldsSerial()) {
        for (int slot = 1; slot <= kEarningAccounts; ++slot) {
            fields.quantities[slot - 1] = &paySheet.FieldByName(QStringLiteral("Hoev%1").arg(slot));
            fields.tariffs[slot - 1] = &paySheet.FieldByName(QStringLiteral("Tarief%1").arg(slot));
            fields.earningRules[slot - 1] = &paySheet.FieldByName(slotRuleField(slot));
        }
        for (int slot = 1; slot <= kDeductionSlots; ++slot) {
            fields.amounts[slot - 1] = &paySheet.FieldByName(QStringLiteral("Bedrag%1").arg(slot));
            // The rule fields are numbered through both kinds of slot, so deduction slot 1 comes
            // right after the last earning slot.
            fields.deductionRules[slot - 1] = &paySheet.FieldByName(slotRuleField(kEarningAccounts + slot));
            fields.balances[slot - 1] = &paySheet.FieldByName(deductionBalanceField(slot));
        }
        // Stored last, so that a lookup that throws leaves the old serial and the next call fills
        // the pointers again.
        fields.serial = paySheet.fieldsSerial();
    }
    return fields;
}

}  // namespace

void resetPaySheet(store::DataSet &paySheet, const EmployeeHours &employee, bool timeCard)
{
    const SlotFields &fields = slotFields(paySheet);
    for (int slot = 1; slot <= kEarningAccounts; ++slot) {
        store::Field &quantity = *fields.quantities[slot - 1];
        store::Field &tariff = *fields.tariffs[slot - 1];
        const int rule = fields.earningRules[slot - 1]->AsInteger();
        const EarningLine before{quantity.AsFloat(), tariff.AsFloat()};
        const EarningLine after = resetEarningLine(rule, slot, timeCard, before, employee);
        // Exact comparison is enough here: a kept value passes through resetEarningLine unchanged,
        // so its field is not written.
        if (after.quantity != before.quantity)
            quantity.SetAsFloat(after.quantity);
        if (after.tariff != before.tariff)
            tariff.SetAsCurrency(after.tariff);
    }
    for (int slot = 1; slot <= kDeductionSlots; ++slot) {
        store::Field &amount = *fields.amounts[slot - 1];
        const int rule = fields.deductionRules[slot - 1]->AsInteger();
        const double balance = fields.balances[slot - 1]->AsCurrency();
        const double after = resetDeductionAmount(rule, amount.AsCurrency(), balance);
        if (after != amount.AsCurrency())
            amount.SetAsCurrency(after);
    }
}

}  // namespace kv::data
