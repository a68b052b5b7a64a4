#pragma once
// The published tax figures per country and tax year, and the choice of a
// year's table by the company's tax year.

#include "taxtables/TaxCalculation.h"

#include <string>

namespace kv::taxtables {

enum class Country { SouthAfrica, Namibia, Eswatini };

// "South Africa", "Namibia", "Eswatini".
const char *countryName(Country country);

// A year's table, or the reason there is none (a sentence without the
// "ERROR: " of the answer file).
struct TableChoice {
    const YearTable *table = nullptr;
    std::string refusal;
};

// The table for the company's tax year, named by the calendar year of its
// February end: 2026 runs from 1 March 2025 to 28 February 2026 (South
// Africa and Namibia both assess on that year). Eswatini assesses from
// 1 July to 30 June; company year Y is taxed by the Eswatini year from
// 1 July Y-1 to 30 June Y, in which eight of its twelve months fall.
// Years whose figures are unpublished or incomplete have no table; the
// refusal names the year and the years held ("... is not held yet" for a
// year after the newest).
TableChoice yearTable(Country country, long long taxYear);

}  // namespace kv::taxtables
