#pragma once
// Employees' tax on regular remuneration by the statutory rates: the
// period's amount is annualised, taxed by the year's bands, reduced by the
// rebates due at the employee's age and spread back over the periods.

#include <span>

namespace kv::taxtables {

// One band of an annual table: income above `above` pays `base` plus
// `percent` % of the part above `above`.
struct Band {
    double above;
    double base;
    int percent;
};

// A rebate due from an age on, in addition to those of the lower ages.
struct Rebate {
    double fromAge;
    double amount;
};

// The published annual income up to which no tax is due, from an age on.
struct Threshold {
    double fromAge;
    double income;
};

// The medical scheme fees tax credit per month, as published: for the
// member alone, for the member with the first dependant, and for each
// dependant after the first. All 0 where the country gives none.
struct MedicalCredits {
    double member = 0;
    double memberAndFirstDependant = 0;
    double eachFurtherDependant = 0;
};

// The figures of one country and tax year.
struct YearTable {
    std::span<const Band> bands;  // ascending by `above`; the first is above 0
    std::span<const Rebate> rebates;
    std::span<const Threshold> thresholds;  // ascending by `fromAge`; may be empty
    MedicalCredits medical{};
};

// The medical credit of one month for a member and `dependants` (0 or
// more) on the scheme.
double monthlyMedicalCredit(const YearTable &table, int dependants);

// The tax on an annual income at an age (in years, with its fraction):
// nothing up to the threshold of the age, otherwise the band's tax less the
// rebates due at the age, never below zero. Not rounded.
long double annualTax(const YearTable &table, long double income, double age);

// The tax of one period: the period's taxable amount times the periods per
// year (more than 0), taxed as annualTax, divided by the periods per year
// and rounded to cents. Rounding to cents is ours: the authorities prescribe
// no rounding for the statutory-rate method (SARS rounds to the rand only in
// its printed deduction tables, which rest on band midpoints).
long double periodTax(const YearTable &table, double taxable, double age, double periodsPerYear);

// Whole cents half away from zero, decided on the magnitude written with
// five decimals, so that 3.7499999999 (a binary near-miss of 3.75) gives
// 3.75 and 12.345 gives 12.35. Magnitudes of 1e15 and more, which hold no
// cents, and values that are not finite come back unchanged.
long double roundToCents(long double amount);

}  // namespace kv::taxtables
