#include "taxtables/TaxCalculation.h"

#include <algorithm>
#include <cmath>
#include <charconv>

namespace kv::taxtables {

namespace {

constexpr long double kNoCentsLeft = 1e15L;

long double bandTax(std::span<const Band> bands, long double income)
{
    const Band *band = nullptr;
    for (const Band &b : bands)
        if (income > b.above)
            band = &b;
    if (band == nullptr)
        return 0;
    return band->base + band->percent * (income - band->above) / 100.0L;
}

long double rebatesAt(std::span<const Rebate> rebates, double age)
{
    long double total = 0;
    for (const Rebate &r : rebates)
        if (age >= r.fromAge)
            total += r.amount;
    return total;
}

// The threshold of the highest age group the employee has reached; 0 when
// the table publishes none.
long double thresholdAt(std::span<const Threshold> thresholds, double age)
{
    long double income = 0;
    for (const Threshold &t : thresholds)
        if (age >= t.fromAge)
            income = t.income;
    return income;
}

}  // namespace

long double annualTax(const YearTable &table, long double income, double age)
{
    if (!(income > thresholdAt(table.thresholds, age)))
        return 0;
    return std::max(0.0L, bandTax(table.bands, income) - rebatesAt(table.rebates, age));
}

double monthlyMedicalCredit(const YearTable &table, int dependants)
{
    const MedicalCredits &m = table.medical;
    if (dependants <= 0)
        return m.member;
    return m.memberAndFirstDependant + (dependants - 1) * m.eachFurtherDependant;
}

long double periodTax(const YearTable &table, double taxable, double age, double periodsPerYear)
{
    const long double periods = periodsPerYear;
    const long double annual = annualTax(table, taxable * periods, age);
    return roundToCents(annual / periods);
}

long double roundToCents(long double amount)
{
    const long double magnitude = std::fabs(amount);
    if (!std::isfinite(amount) || magnitude >= kNoCentsLeft)
        return amount;
    // "123.45678": whole units, a point, five decimals. to_chars, unlike
    // printf, ignores the locale the host program may have set.
    char text[64];
    const auto written = std::to_chars(text, text + sizeof text, magnitude, std::chars_format::fixed, 5);
    if (written.ec != std::errc())
        return amount;
    const char *point = std::find(text, written.ptr, '.');
    if (written.ptr - point != 6)
        return amount;
    long long cents = 0;
    for (const char *p = text; p != point; ++p)
        cents = cents * 10 + (*p - '0');
    cents = cents * 100 + (point[1] - '0') * 10 + (point[2] - '0');
    if (point[3] >= '5')
        ++cents;
    const long double rounded = cents / 100.0L;
    if (rounded == 0)
        return 0;
    return amount < 0 ? -rounded : rounded;
}

}  // namespace kv::taxtables
