#include "piecework/BundleCalc.h"

#include "platform/rtl/Rounding.h"

#include <QStringList>

#include <algorithm>

namespace kv::piecework {

namespace {

double currency(long double value)
{
    return rtl::ToCurrency(static_cast<double>(value)).toDouble();
}

struct Band {
    double lower = 0, upper = 0;
};

// The limits a scale compares with; none for the scales that do not.
std::optional<Band> scaleBand(const ScaleLimits &limits, double avgQty)
{
    switch (limits.slidingScale) {
    case 1: return Band{limits.lowerLimit, limits.upperLimit};
    case 2: return Band{limits.stdLowerLimit, limits.stdUpperLimit};
    case 3: return Band{avgQty, limits.upperLimit};
    default: return std::nullopt;
    }
}

// The top-up's amount of a row and the adjusted tariff that goes with it,
// both in currency.
double toppedUpAmount(double hourlyTariff, double hours)
{
    return currency(static_cast<long double>(hourlyTariff) * hours);
}

double toppedUpTariff(double amount, double adjQty)
{
    return currency(static_cast<long double>(amount) / adjQty);
}

bool sameMoney(double a, double b)
{
    return rtl::ToCurrency(a) == rtl::ToCurrency(b);
}

// Whether `stored` is `priced` raised by the top-up: paid the worker's
// normal hourly tariff of now for its hours, where `priced` falls short of
// it. Without a normal hourly tariff no row can have been raised.
bool raisedByTopUp(const WorkerRow &stored, WorkerRow priced)
{
    if (!stored.normalHrTariff || !stored.hrTariff || stored.adjQty == 0
        || !sameMoney(*stored.hrTariff, *stored.normalHrTariff))
        return false;
    priced.normalHrTariff = stored.normalHrTariff;
    return needsTopUp(priced) && sameMoney(stored.subTot, toppedUpAmount(*stored.normalHrTariff, stored.hrsWorked))
           && sameMoney(stored.adjTariff, toppedUpTariff(stored.subTot, stored.adjQty));
}

}  // namespace

QStringList slidingScaleNames()
{
    return {QStringLiteral("Flat standard rate"),
            QStringLiteral("Specified High and Low Qty Limits"),
            QStringLiteral("Standard Deviation"),
            QStringLiteral("Average is the lower limit"),
            QStringLiteral("Same tariff + avg quantity for all"),
            QStringLiteral("Actual fruit qtyavg of group")};
}

BundleTotals calculateRows(const ScaleLimits &limits, std::vector<WorkerRow> &rows)
{
    BundleTotals t;
    const double n = static_cast<double>(rows.size());
    long double qtySum = 0, hourSum = 0;
    t.minQty = t.maxQty = rows.front().qty;
    for (const WorkerRow &row : rows) {
        qtySum += row.qty;
        hourSum += row.hrsWorked;
        t.minQty = std::min(t.minQty, row.qty);
        t.maxQty = std::max(t.maxQty, row.qty);
    }
    t.avgQty = static_cast<double>(qtySum / n);
    t.workerQty = n;

    const std::optional<Band> band = scaleBand(limits, t.avgQty);
    rtl::Currency cost;
    long double tariffSum = 0;
    for (WorkerRow &row : rows) {
        row.adjQty = row.qty;
        row.adjTariff = row.tariff;
        if (band) {
            if (row.qty > band->upper) {
                row.adjTariff = limits.highTariff;
                ++t.high;
            }
            if (row.qty < band->lower) {
                row.adjTariff = limits.lowTariff;
                ++t.low;
            }
        } else if (limits.slidingScale == 4) {
            row.adjQty = t.avgQty;
        } else if (limits.slidingScale == 5) {
            row.adjQty = limits.groupQty / n;
        }
        row.subTot = static_cast<double>(static_cast<long double>(row.adjQty) * row.adjTariff);
        cost += rtl::ToCurrency(row.subTot);
        if (row.hrsWorked != 0)
            row.hrTariff = static_cast<double>(static_cast<long double>(row.subTot) / row.hrsWorked);
        tariffSum += row.adjTariff;
    }
    t.between = n - t.high - t.low;
    t.totQty = limits.slidingScale == 5 ? limits.groupQty : static_cast<double>(qtySum);
    t.cost = cost.toDouble();
    t.highPercent = t.high / t.workerQty * 100;
    t.lowPercent = t.low / t.workerQty * 100;
    t.betweenPercent = (100 - t.highPercent) - t.lowPercent;
    t.hrsWorked = static_cast<double>(hourSum / n);
    t.avgTariff = static_cast<double>(tariffSum / n);
    return t;
}

double percentWithin(const std::vector<double> &quantities, double mean, double width)
{
    if (quantities.empty())
        return 0;
    const double low = mean - width, high = mean + width;
    const auto inside = std::count_if(quantities.begin(), quantities.end(),
                                      [&](double q) { return q >= low && q <= high; });
    return static_cast<double>(inside) / static_cast<double>(quantities.size()) * 100;
}

BandResult searchBand(const std::vector<double> &quantities, double minQty, double maxQty, double avgQty)
{
    constexpr int kPasses = 101;
    const double share = 100.0 / static_cast<double>(quantities.size());
    const double upperTarget = 68 + share, lowerTarget = 68 - share;
    const double step = maxQty / 100;
    const double start = ((maxQty - avgQty) / 3 + (avgQty - minQty) / 3) / 2;
    auto within = [&](double w) { return percentWithin(quantities, avgQty, w); };

    double narrow = start;
    for (int pass = 0; pass < kPasses;) {
        if (within(narrow) >= upperTarget)
            narrow -= step;
        ++pass;
        if (within(narrow) < upperTarget)
            break;
    }
    double wide = start;
    for (int pass = 0; pass < kPasses;) {
        if (within(wide) <= lowerTarget)
            wide += step;
        ++pass;
        if (within(wide) > lowerTarget)
            break;
    }
    const double width = (narrow + wide) / 2;
    return {width, within(width)};
}

std::optional<double> shortfall(const WorkerRow &row)
{
    if (!row.normalHrTariff)
        return std::nullopt;
    const double hourly = row.hrTariff.value_or(0);
    if (!(hourly < *row.normalHrTariff))
        return std::nullopt;
    return currency(static_cast<long double>(*row.normalHrTariff) - hourly);
}

bool needsTopUp(const WorkerRow &row)
{
    const std::optional<double> under = shortfall(row);
    return under && rtl::ToCurrency(*under) > rtl::ToCurrency(0.001);
}

TopUpTotals topUpRows(std::vector<WorkerRow> &rows)
{
    rtl::Currency cost;
    long double tariffSum = 0;
    for (WorkerRow &row : rows) {
        if (needsTopUp(row)) {
            row.subTot = toppedUpAmount(*row.normalHrTariff, row.hrsWorked);
            row.adjTariff = toppedUpTariff(row.subTot, row.adjQty);
            row.hrTariff = row.normalHrTariff;
        }
        cost += rtl::ToCurrency(row.subTot);
        tariffSum += row.adjTariff;
    }
    return {cost.toDouble(), static_cast<double>(tariffSum / static_cast<long double>(rows.size()))};
}

bool rowsAsPriced(const ScaleLimits &limits, const std::vector<WorkerRow> &rows)
{
    if (limits.slidingScale < 0 || limits.slidingScale > kLastSlidingScale)
        return false;
    if (rows.empty())
        return true;
    std::vector<WorkerRow> priced;
    for (const WorkerRow &row : rows) {
        WorkerRow fresh;
        fresh.qty = row.qty;
        fresh.tariff = row.tariff;
        fresh.hrsWorked = row.hrsWorked;
        priced.push_back(fresh);
    }
    calculateRows(limits, priced);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const WorkerRow &stored = rows[i];
        if (stored.adjQty != priced[i].adjQty)
            return false;
        const bool calculated = sameMoney(stored.adjTariff, priced[i].adjTariff)
                                && sameMoney(stored.subTot, priced[i].subTot);
        if (!calculated && !raisedByTopUp(stored, priced[i]))
            return false;
    }
    return true;
}

}  // namespace kv::piecework
