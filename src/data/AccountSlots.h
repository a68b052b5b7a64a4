#pragma once
// Where each of the twenty accounts of the chart (REKENING) lives on a pay
// sheet (BSTAAT): account n (1 to 10) is earning slot n, account 10 + n
// (11 to 20) is deduction slot n. A pay sheet keeps its own copy of each
// slot's name, reset rule, tax-certificate code and (earnings) retirement-
// fund indicator; a pay sheet whose `Opstelling` is set keeps an account
// setup of its own and is never overwritten from the chart.

#include <QString>

namespace kv::store {
class DataSet;
}

namespace kv::data {

inline constexpr int kAccountCount = 20;
inline constexpr int kEarningAccounts = 10;

bool isEarningAccount(int account);    // 1 to 10
bool isDeductionAccount(int account);  // 11 to 20

// The pay-sheet fields of account 1 to 20:
// `Beskr`n / `ABeskr`n, `Vas`n / `A_Vas`n, `Kode01` .. `Kode20`, and `Ind`n
// for earnings (empty for deductions).
QString slotDescriptionField(int account);
QString slotRuleField(int account);
QString slotCodeField(int account);
QString slotIndicatorField(int account);
// The balance of deduction slot 1 to 10: `Bal9`, `Bal10` for slots 1 and 2
// (tax and UIF), `Bal1` .. `Bal8` for slots 3 to 10.
QString deductionBalanceField(int deductionSlot);

// Whether the pay sheet follows the general setup (its `Opstelling` is not set).
bool followsChart(store::DataSet &paySheet);

// Writes the name, reset rule, code and (earnings) indicator of the
// account record's current row into the slot of `account` on the pay
// sheet's current record, which must be in edit or insert mode. Nothing
// else of the pay sheet is touched.
void copyAccountIntoSlot(store::DataSet &accountRecord, int account, store::DataSet &paySheet);

}  // namespace kv::data
