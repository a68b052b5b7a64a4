#pragma once
// "Post All Bundles": the current period's bundles, posted before or not,
// summed per earning account and worker into posting entries, written into
// the pay sheets' earning slots (quantity and tariff), the workers'
// piecework hours (`Verlofbegin` of the employee record) and the bundles'
// posted flags, all in one transaction, once every unposted bundle of the
// period holds the amounts its present quantities and hours give. The slots
// each posting wrote are kept in `PWPosted` by period, so that a repeated
// posting clears the slot of a worker who no longer has an entry there. An
// account that more than one activity pays into is rewritten on every pay
// sheet as one unit at the slot's amount.

#include <QString>

#include <optional>
#include <vector>

namespace kv::data {
class TFormdata;
}

namespace kv::piecework {

// A worker row as the posting reads it.
struct PostedLine {
    int worker = 0;
    double adjQty = 0, adjTariff = 0, subTot = 0, hours = 0;
};

struct PostedBundle {
    int number = 0;
    int account = 0;  // the activity's earning account; 0 when none
    std::vector<PostedLine> lines;
};

// One entry per earning account and worker.
struct PostingEntry {
    int account = 0;
    int worker = 0;
    double qty = 0, subTot = 0, tariff = 0, hours = 0;
};

struct PostingEntries {
    std::vector<PostingEntry> entries;  // in the order first met
    QString refusal;                    // set when a summed quantity is 0
};

// Sums the bundles' lines (bundles of account 0 pay nothing): quantities,
// amounts and hours added; a second bundle makes the tariff the amount over
// the quantity, which is refused, naming worker and account, when that
// quantity is 0.
PostingEntries collectEntries(const std::vector<PostedBundle> &bundles);

// The number of the first unposted bundle of `period` with a worker row
// without an amount; the bundle list is then filtered to the unposted
// bundles of the period and stands on it. None: the filter is removed.
std::optional<int> bundleWithoutAmounts(data::TFormdata &fd, int period);

// The same for the first unposted bundle of `period` whose amounts are not
// those its present quantities, hours and scale give (changed after it was
// calculated, Bundles.h currentBundleAsPriced).
std::optional<int> bundleChangedSinceCalculated(data::TFormdata &fd, int period);

// Why the period's bundles cannot be posted, naming the first bundle at
// fault (the list left standing on it): a worker row without an amount, or
// a bundle changed since it was calculated. Empty when they can.
QString postingRefusal(data::TFormdata &fd, int period);

// Posts the period's bundles; returns the refusal (postingRefusal, or a
// summed quantity of 0; nothing written) or an empty text. Only bundles at
// the amounts their present quantities and hours give are posted: a posted
// bundle is locked, and an unposted one changed since its calculation is
// refused.
QString postAllBundles(data::TFormdata &fd, int period);

}  // namespace kv::piecework
