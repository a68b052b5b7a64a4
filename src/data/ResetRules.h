#pragma once
// What the reset for a new period does to a pay-sheet slot, by the slot's
// reset rule (`Vas`n for earning slot n, `A_Vas`n for deduction slot n):
//
//   rule  earning slot                          deduction slot
//   0     quantity 0, tariff 0                  amount 0
//   1     kept                                  kept
//   2     kept (the pay run works it out)       kept (the pay run works it out)
//   3     kept                                  loan instalment: a negative
//                                               balance is added to the amount,
//                                               a negative result becomes 0
//   4     quantity 0, tariff kept (overtime)    kept
//   5     quantity kept, tariff 0               amount 0
//   6     quantity and tariff from the          amount 0
//         employee's `Werksure`, `Uurtarief`
//   else  kept                                  kept
//
// While a time card is used, the quantities of earning slots 1 to 3 stay
// as they are under rules 0, 4 and 6 (the card supplies them); their
// tariffs still follow the table.

namespace kv::store {
class DataSet;
}

namespace kv::data {

enum ResetRule {
    MakeZero = 0,
    KeepAsPrevious = 1,
    ByFormula = 2,
    LoanInstalment = 3,
    KeepTariff = 4,
    KeepQuantity = 5,
    FromEmployeeFile = 6,
};
inline constexpr int kResetRuleCount = 7;

struct EarningLine {
    double quantity = 0;
    double tariff = 0;
    friend bool operator==(const EarningLine &, const EarningLine &) = default;
};

// The employee record's values that rule 6 takes.
struct EmployeeHours {
    double werksure = 0;   // working hours per period
    double uurtarief = 0;  // hourly rate
};

EarningLine resetEarningLine(int rule, int slot, bool timeCard, EarningLine line, const EmployeeHours &employee);
double resetDeductionAmount(int rule, double amount, double balance);

// Resets all twenty slots of the pay sheet's current record, which must be
// in edit mode, by the pay sheet's own slot rules.
void resetPaySheet(store::DataSet &paySheet, const EmployeeHours &employee, bool timeCard);

}  // namespace kv::data
