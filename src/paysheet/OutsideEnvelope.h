#pragma once
// Amounts an employee owes or is owed outside the pay envelope, batched per
// balance account (11 to 20) in the payroll's BuiteBondel table and then
// posted: each line becomes a debt-ledger line (SKULD2) and moves the
// account's balance slot on the employee's pay sheet. Each line is posted in
// one transaction (ledger line, balance, removal from the batch), so a
// failure leaves that line and everything after it in the batch as it was.

#include <QList>
#include <QString>

#include <functional>

namespace kv::store {
class DataSet;
class Table;
}  // namespace kv::store

namespace kv::paysheet {

// The filter panel of the outside-envelope form; an empty value leaves its
// condition out.
struct EnvelopeFilter {
    QString workGroup;
    QString payGroup;  // as typed: must be a whole number
    QString gender;
    QString jobTitle;
    QString pay;
};

// A text in single quotes, its single quotes doubled.
QString filterQuoted(const QString &text);
// True when the pay-group text is a whole number (blanks around it allowed).
bool validPayGroup(const QString &text);
// The pay-sheet filter of the panel's ticked conditions, each in brackets,
// joined by "AND" where one bracket meets the next:
// "(Werkspan = 'A')AND(Betaal = 'Betaal')". The pay group is written only
// when it is a whole number. Empty when nothing is ticked.
QString envelopeFilterText(const EnvelopeFilter &filter);

// Adds one line per pay sheet of `sheets` (in its order, under its filter)
// to the batch of `account` (the batch table stands on that account's
// lines), in one transaction. With `balances` each line carries the amount
// that cancels the employee's balance in the account: a positive balance a
// credit of it, a negative one a debit of its size, none a debit of 0.
// `step` is called once per pay sheet. Returns the lines added.
int addBatchLines(store::Table &batch, store::DataSet &sheets, int account, bool balances,
                  const std::function<void()> &step = {});

struct EnvelopePosting {
    int posted = 0;                 // ledger lines written
    int dropped = 0;                // lines whose amounts add up to 0, removed unposted
    QList<int> withoutPaySheet;     // employees of the lines that stay
};

// Posts the lines of the batch as it stands (one account's lines), from the
// first: a line whose amounts add up to 0 is removed; a line whose employee
// has no pay sheet in `paySheets` (a cursor keyed on `Nommer`) stays; every
// other line writes its ledger line into `ledger` with `user` as the one who
// posted it, moves the balance slot by debit less credit and leaves the
// batch, all in one transaction. An error ends the posting at that line.
EnvelopePosting postBatch(store::Table &batch, store::Table &ledger, store::Table &paySheets, const QString &user);

// The lines of all accounts still in the batch table of `folder`.
int batchLinesLeft(const QString &folder);

}  // namespace kv::paysheet
