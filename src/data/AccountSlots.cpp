/*
 * Maps an account number to the pay-sheet fields that hold its copy of the chart, and copies a
 * chart row into them. The name functions check the number first and throw outside the range, and
 * the copy relies on them for both the names and that check. Earnings and deductions differ in
 * prefix and numbering, and deductions have no indicator.
 */
#include "data/AccountSlots.h"

#include "platform/rtl/Errors.h"
#include "platform/store/DataSet.h"
#include "platform/store/Field.h"

namespace kv::data {

namespace {

void checkAccount(int account)
{
    if (account < 1 || account > kAccountCount)
        throw KovaldiError(QStringLiteral("Account %1 is not one of the accounts 1 to 20").arg(account));
}

// Account 14 becomes deduction slot 4; the result is meaningful only for deduction accounts.
int deductionSlot(int account) { return account - kEarningAccounts; }

}  // namespace

// Neither test throws: a number outside the chart is simply false for both.
bool isEarningAccount(int account) { return account >= 1 && account <= kEarningAccounts; }
bool isDeductionAccount(int account) { return account > kEarningAccounts && account <= kAccountCount; }

QString slotDescriptionField(int account)
{
    checkAccount(account);
    return isEarningAccount(account) ? QStringLiteral("Beskr%1").arg(account)
                                     : QStringLiteral("ABeskr%1").arg(deductionSlot(account));
}

QString slotRuleField(int account)
{
    checkAccount(account);
    return isEarningAccount(account) ? QStringLiteral("Vas%1").arg(account)
                                     : QStringLiteral("A_Vas%1").arg(deductionSlot(account));
}

// Codes are numbered straight through both groups with two digits, so account 3 gives `Kode03` and
// account 13 `Kode13`.
QString slotCodeField(int account)
{
    checkAccount(account);
    return QStringLiteral("Kode%1").arg(account, 2, 10, QLatin1Char('0'));
}

QString slotIndicatorField(int account)
{
    checkAccount(account);
    return isEarningAccount(account) ? QStringLiteral("Ind%1").arg(account) : QString();
}

// Takes a slot, not an account number: account 13 must be passed as 3, which gives `Bal1`.
QString deductionBalanceField(int deductionSlot)
{
    if (deductionSlot < 1 || deductionSlot > 10)
        throw KovaldiError(QStringLiteral("Deduction slot %1 is not one of the slots 1 to 10").arg(deductionSlot));
    const int balance = deductionSlot <= 2 ? deductionSlot + 8 : deductionSlot - 2;
    return QStringLiteral("Bal%1").arg(balance);
}

bool followsChart(store::DataSet &paySheet)
{
    return !paySheet.FieldByName(QStringLiteral("Opstelling")).AsBoolean();
}

// Does not consult followsChart, so the caller decides whether the sheet may be overwritten. A
// wrong account number throws before the first field is set.
void copyAccountIntoSlot(store::DataSet &accountRecord, int account, store::DataSet &paySheet)
{
    auto value = [&](const char *field) { return accountRecord.FieldByName(QLatin1String(field)).Value(); };
    paySheet.FieldByName(slotDescriptionField(account)).SetValue(value("Beskrywing"));
    paySheet.FieldByName(slotRuleField(account)).SetValue(value("Vaste"));
    paySheet.FieldByName(slotCodeField(account)).SetValue(value("Kode"));
    // The indicator's field name is empty for a deduction, so it must not be looked up.
    if (isEarningAccount(account))
        paySheet.FieldByName(slotIndicatorField(account)).SetValue(value("Indikator"));
}

}  // namespace kv::data
