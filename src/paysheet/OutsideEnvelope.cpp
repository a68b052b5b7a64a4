#include "paysheet/OutsideEnvelope.h"

#include "data/AccountSlots.h"
#include "data/Money.h"
#include "platform/rtl/NumberParse.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Query.h"
#include "platform/store/Table.h"

#include <functional>
#include <vector>

namespace kv::paysheet {

namespace {

const QString kDebit = QStringLiteral("Debiet");
const QString kCredit = QStringLiteral("Krediet");

double amountOf(store::DataSet &ds, const QString &field)
{
    const store::Field &f = ds.FieldByName(field);
    return f.IsNull() ? 0 : f.AsFloat();
}

void cancelEdits(std::initializer_list<store::DataSet *> datasets)
{
    for (store::DataSet *ds : datasets)
        if (ds->State() == store::DataSetState::Edit || ds->State() == store::DataSetState::Insert)
            ds->Cancel();
}

void setAmountOrEmpty(store::DataSet &ds, const QString &field, double amount)
{
    if (amount == 0)
        ds.FieldByName(field).Clear();
    else
        ds.FieldByName(field).SetAsCurrency(amount);
}

// One line: its ledger line, the balance and its removal from the batch.
void postLine(store::Table &batch, store::Table &ledger, store::Table &paySheets, const QString &user, double debit,
              double credit)
{
    const int account = batch.FieldByName(QStringLiteral("RekeningNo")).AsInteger();
    store::Transaction transaction(batch.database());
    try {
        ledger.Append();
        ledger.FieldByName(QStringLiteral("Rekening")).SetAsInteger(account);
        ledger.FieldByName(QStringLiteral("Klok")).SetValue(batch.FieldByName(QStringLiteral("Nommer")).Value());
        ledger.FieldByName(QStringLiteral("Datum")).SetValue(batch.FieldByName(QStringLiteral("Datum")).Value());
        ledger.FieldByName(QStringLiteral("Verw")).SetValue(batch.FieldByName(QStringLiteral("Verw")).Value());
        ledger.FieldByName(QStringLiteral("Besonderhede"))
            .SetValue(batch.FieldByName(QStringLiteral("Beskrywing")).Value());
        setAmountOrEmpty(ledger, kDebit, debit);
        setAmountOrEmpty(ledger, kCredit, credit);
        ledger.FieldByName(QStringLiteral("Bygewerk")).SetAsString(user);
        ledger.Post();
        const QString slot = data::deductionBalanceField(account - 10);
        paySheets.Edit();
        store::Field &balance = paySheets.FieldByName(slot);
        balance.SetAsCurrency(data::ExactMoneyDifference(data::ExactMoneySum({balance.AsCurrency(), debit}), credit));
        paySheets.Post();
        batch.Delete();
    } catch (...) {
        cancelEdits({&ledger, &paySheets, &batch});
        throw;
    }
    transaction.commit();
}

}  // namespace

QString filterQuoted(const QString &text)
{
    QString doubled = text;
    doubled.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + doubled + QLatin1Char('\'');
}

bool validPayGroup(const QString &text)
{
    int value = 0;
    const QString trimmed = text.trimmed();
    // Whole numbers in decimal digits only: no hexadecimal form in a filter.
    return !trimmed.isEmpty() && !trimmed.contains(QLatin1Char('$')) && !trimmed.contains(QLatin1Char('x')) &&
           !trimmed.contains(QLatin1Char('X')) && rtl::TryStrToInt(trimmed, value);
}

QString envelopeFilterText(const EnvelopeFilter &filter)
{
    QStringList parts;
    const auto add = [&](const char *field, const QString &value) {
        parts << QStringLiteral("(%1 = %2)").arg(QString::fromLatin1(field), value);
    };
    if (!filter.workGroup.isNull())
        add("Werkspan", filterQuoted(filter.workGroup));
    if (!filter.payGroup.isNull() && validPayGroup(filter.payGroup))
        add("BetaalGrp", QString::number(filter.payGroup.trimmed().toInt()));
    if (!filter.gender.isNull())
        add("Geslag", filterQuoted(filter.gender));
    if (!filter.jobTitle.isNull())
        add("Posnaam", filterQuoted(filter.jobTitle));
    if (!filter.pay.isNull())
        add("Betaal", filterQuoted(filter.pay));
    return parts.join(QStringLiteral("AND"));
}

int addBatchLines(store::Table &batch, store::DataSet &sheets, int account, bool balances,
                  const std::function<void()> &step)
{
    const QString slot = data::deductionBalanceField(account - 10);
    store::ControlsOff quiet(sheets);
    store::Transaction transaction(batch.database());
    int added = 0;
    try {
        for (sheets.First(); !sheets.Eof(); sheets.Next()) {
            batch.Append();
            batch.FieldByName(QStringLiteral("RekeningNo")).SetAsInteger(account);
            batch.FieldByName(QStringLiteral("Nommer")).SetValue(sheets.FieldByName(QStringLiteral("Nommer")).Value());
            if (balances && !slot.isEmpty()) {
                const double balance = amountOf(sheets, slot);
                if (balance > 0)
                    batch.FieldByName(kCredit).SetAsCurrency(balance);
                else
                    batch.FieldByName(kDebit).SetAsCurrency(-balance);
            }
            batch.Post();
            ++added;
            if (step)
                step();
        }
    } catch (...) {
        cancelEdits({&batch});
        throw;
    }
    transaction.commit();
    sheets.First();
    return added;
}

EnvelopePosting postBatch(store::Table &batch, store::Table &ledger, store::Table &paySheets, const QString &user)
{
    EnvelopePosting result;
    store::OpenFor ledgerOpen(ledger);
    // The lines as they stand now, in order; a removal moves the cursor on
    // (or back, at the end), so each line is visited by its row.
    std::vector<store::Bookmark> lines;
    for (batch.First(); !batch.Eof(); batch.Next())
        lines.push_back(batch.GetBookmark());
    for (const store::Bookmark line : lines) {
        batch.GotoBookmark(line);
        const double debit = amountOf(batch, kDebit);
        const double credit = amountOf(batch, kCredit);
        if (data::ExactMoneySum({debit, credit}) == 0) {
            batch.Delete();
            ++result.dropped;
            continue;
        }
        const int employee = batch.FieldByName(QStringLiteral("Nommer")).AsInteger();
        if (!paySheets.FindKey({employee})) {
            if (!result.withoutPaySheet.contains(employee))
                result.withoutPaySheet << employee;
            continue;
        }
        postLine(batch, ledger, paySheets, user, debit, credit);
        ++result.posted;
    }
    batch.First();
    return result;
}

int batchLinesLeft(const QString &folder)
{
    store::Query count(QStringLiteral("BatchLinesLeft"));
    count.SetDatabaseName(folder);
    count.SetSQL(QStringLiteral("SELECT COUNT(*) FROM BuiteBondel WHERE RekeningNo >= 11 AND RekeningNo <= 20"));
    store::OpenFor open(count);
    return count.Fields(0).AsInteger();
}

}  // namespace kv::paysheet
