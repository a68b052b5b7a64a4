#include "taxtables/YearTables.h"

#include <algorithm>
#include <utility>

namespace kv::taxtables {

namespace {

// ---------------------------------------------------------------------------
// South Africa (SARS). Rates of tax for individuals; the secondary rebate is
// due from 65 and the tertiary from 75, each on top of the primary. The
// fixed amounts of the bands are used as published (they are rounded: 2020's
// 100 263 is 100 262.50 by the rates). The source IDs (S.., N.., E..) are
// those of the source lists in tax-tables.md.
// ---------------------------------------------------------------------------

// Medical scheme fees tax credits per month (member, member with the first
// dependant, each further dependant) are SARS's published figures, sources
// given with each year.

// 2020 (1 Mar 2019 - 29 Feb 2020). Bands: S7, S8, S9. Rebates and
// thresholds: S9, S10, S12, S14. Medical credits: S2, S14.
constexpr Band kSa2020Bands[] = {
    {0, 0, 18},           {195850, 35253, 26},  {305850, 63853, 31},    {423300, 100263, 36},
    {555600, 147891, 39}, {708310, 207448, 41}, {1500000, 532041, 45},
};
constexpr Rebate kSa2020Rebates[] = {{0, 14220}, {65, 7794}, {75, 2601}};
constexpr Threshold kSa2020Thresholds[] = {{0, 79000}, {65, 122300}, {75, 136750}};
constexpr MedicalCredits kSa2020Medical{310, 620, 209};

// 2021 (1 Mar 2020 - 28 Feb 2021). Bands: S7, S8, S9, S11. Rebates and
// thresholds: S9, S10, S11, S12. Medical credits: S2, S10.
constexpr Band kSa2021Bands[] = {
    {0, 0, 18},           {205900, 37062, 26},  {321600, 67144, 31},    {445100, 105429, 36},
    {584200, 155505, 39}, {744800, 218139, 41}, {1577300, 559464, 45},
};
constexpr Rebate kSa2021Rebates[] = {{0, 14958}, {65, 8199}, {75, 2736}};
constexpr Threshold kSa2021Thresholds[] = {{0, 83100}, {65, 128650}, {75, 143850}};
constexpr MedicalCredits kSa2021Medical{319, 638, 215};

// 2022 (1 Mar 2021 - 28 Feb 2022). Bands: S6, S7, S9, S39. Rebates and
// thresholds: S9, S10, S11, S12, S13. Medical credits: S1, S2.
constexpr Band kSa2022Bands[] = {
    {0, 0, 18},           {216200, 38916, 26},  {337800, 70532, 31},    {467500, 110739, 36},
    {613600, 163335, 39}, {782200, 229089, 41}, {1656600, 587593, 45},
};
constexpr Rebate kSa2022Rebates[] = {{0, 15714}, {65, 8613}, {75, 2871}};
constexpr Threshold kSa2022Thresholds[] = {{0, 87300}, {65, 135150}, {75, 151100}};
constexpr MedicalCredits kSa2022Medical{332, 664, 224};

// 2023 (1 Mar 2022 - 28 Feb 2023). Bands: S6, S9, sataxguide.co.za.
// Rebates and thresholds: S9, S10, S11, S13. Medical credits: S1.
constexpr Band kSa2023Bands[] = {
    {0, 0, 18},           {226000, 40680, 26},  {353100, 73726, 31},    {488700, 115762, 36},
    {641400, 170734, 39}, {817600, 239452, 41}, {1731600, 614192, 45},
};
constexpr Rebate kSa2023Rebates[] = {{0, 16425}, {65, 9000}, {75, 2997}};
constexpr Threshold kSa2023Thresholds[] = {{0, 91250}, {65, 141250}, {75, 157900}};
constexpr MedicalCredits kSa2023Medical{347, 694, 234};

// 2024, 2025 and 2026 (1 Mar 2023 - 28 Feb 2026): neither the 2024 nor the
// 2025 budget adjusted bands or rebates. Bands: S6, S9, S10, S15, S16.
// Rebates and thresholds: S9, S10 (2024), S6, S34 (2025), S9, S15, S16, S37
// (2026; S16's combined rebates 17 235 / 26 679 / 29 824 agree). Medical
// credits: S1 (2026: "12 March 2025 - No changes").
constexpr Band kSa2024Bands[] = {
    {0, 0, 18},           {237100, 42678, 26},  {370500, 77362, 31},    {512800, 121475, 36},
    {673000, 179147, 39}, {857900, 251258, 41}, {1817000, 644489, 45},
};
constexpr Rebate kSa2024Rebates[] = {{0, 17235}, {65, 9444}, {75, 3145}};
constexpr Threshold kSa2024Thresholds[] = {{0, 95750}, {65, 148217}, {75, 165689}};
constexpr MedicalCredits kSa2024Medical{364, 728, 246};

// 2027 (1 Mar 2026 - 28 Feb 2027), announced in the Budget of 25 Feb 2026
// and published in the Draft Rates and Monetary Amounts Bill; employers
// apply it from 1 March 2026. Bands and rebates raised by 3.4 % (S19, S21).
// Bands: S17, the first confirmed by S18. S17's copy stops before the fixed
// amounts of the 41 % and 45 % bands; a band's fixed amount is the tax on
// its lower bound, which every published table obeys to the rand, so they
// are 185 215 + 39 % x (887 000 - 695 800) = 259 783 and
// 259 783 + 41 % x (1 878 600 - 887 000) = 666 339. Rebates and thresholds:
// S20 (S19: no tax up to R8 250 a month); they agree to the rand:
// 17 820 / 18 % = 99 000, (17 820 + 9 765) / 18 % = 153 250,
// (17 820 + 9 765 + 3 249) / 18 % = 171 300. Medical credits: S18, S19
// (a family of four R752 + R508 = R1 260 a month).
constexpr Band kSa2027Bands[] = {
    {0, 0, 18},           {245100, 44118, 26},  {383100, 79998, 31},    {530200, 125599, 36},
    {695800, 185215, 39}, {887000, 259783, 41}, {1878600, 666339, 45},
};
constexpr Rebate kSa2027Rebates[] = {{0, 17820}, {65, 9765}, {75, 3249}};
constexpr Threshold kSa2027Thresholds[] = {{0, 99000}, {65, 153250}, {75, 171300}};
constexpr MedicalCredits kSa2027Medical{376, 752, 254};

constexpr YearTable kSa2020{kSa2020Bands, kSa2020Rebates, kSa2020Thresholds, kSa2020Medical};
constexpr YearTable kSa2021{kSa2021Bands, kSa2021Rebates, kSa2021Thresholds, kSa2021Medical};
constexpr YearTable kSa2022{kSa2022Bands, kSa2022Rebates, kSa2022Thresholds, kSa2022Medical};
constexpr YearTable kSa2023{kSa2023Bands, kSa2023Rebates, kSa2023Thresholds, kSa2023Medical};
constexpr YearTable kSa2024{kSa2024Bands, kSa2024Rebates, kSa2024Thresholds, kSa2024Medical};
constexpr YearTable kSa2027{kSa2027Bands, kSa2027Rebates, kSa2027Thresholds, kSa2027Medical};

// ---------------------------------------------------------------------------
// Namibia (NamRA). No rebates of any kind; the first band is tax-free.
// ---------------------------------------------------------------------------

// Years of assessment ending February 2020 to 2024: tax-free up to
// N$50 000. Sources: N1, N5, N6 (old version).
constexpr Band kNam2020Bands[] = {
    {0, 0, 0},           {50000, 0, 18},       {100000, 9000, 25},     {300000, 59000, 28},
    {500000, 115000, 30}, {800000, 205000, 32}, {1500000, 429000, 37},
};

// From the year starting 1 March 2024 (2025 and, unchanged, 2026 and 2027):
// every band N$50 000 higher, fixed amounts unchanged (Income Tax Amendment
// Act, 2024, retroactive to 1 March 2024). Sources: N3, N4, N6 (new
// version), N7, N8.
constexpr Band kNam2025Bands[] = {
    {0, 0, 0},           {100000, 0, 18},      {150000, 9000, 25},     {350000, 59000, 28},
    {550000, 115000, 30}, {850000, 205000, 32}, {1550000, 429000, 37},
};

// 2027 (March 2026 to February 2027): the rates of Schedule 4 as the 2024
// amendment left them stay in force, no later amendment having been
// enacted; the 2026/27 budget (tabled 26 February 2026) changed no bracket
// (tax-tables.md section 2.2, "Year of assessment 2026/27").

constexpr YearTable kNam2020{kNam2020Bands, {}, {}};
constexpr YearTable kNam2025{kNam2025Bands, {}, {}};

// ---------------------------------------------------------------------------
// Eswatini (ERS). Unchanged since the rates of 1 July 2013; found unchanged
// for every year from 2019/20 to 2026/27. Rebate E8 200 (no tax up to
// E41 000); a further E2 700 from age 60 at the end of the year (30 June).
// The age is taken as the question gives it. Sources: E1, E3, E4, E5, E6,
// E7, E9, E10.
// ---------------------------------------------------------------------------

constexpr Band kSwazBands[] = {
    {0, 0, 20},
    {100000, 20000, 25},
    {150000, 32500, 30},
    {200000, 47500, 33},
};
constexpr Rebate kSwazRebates[] = {{0, 8200}, {60, 2700}};
// Only the threshold under 60 is published; E54 500 from 60 follows from the
// rebates, which the calculation applies anyway.
constexpr Threshold kSwazThresholds[] = {{0, 41000}};

constexpr YearTable kSwaz{kSwazBands, kSwazRebates, kSwazThresholds};

struct YearEntry {
    Country country;
    int year;  // the company's tax year (see yearTable)
    const YearTable *table;
};

constexpr YearEntry kYears[] = {
    {Country::SouthAfrica, 2020, &kSa2020}, {Country::SouthAfrica, 2021, &kSa2021},
    {Country::SouthAfrica, 2022, &kSa2022}, {Country::SouthAfrica, 2023, &kSa2023},
    {Country::SouthAfrica, 2024, &kSa2024}, {Country::SouthAfrica, 2025, &kSa2024},
    {Country::SouthAfrica, 2026, &kSa2024}, {Country::SouthAfrica, 2027, &kSa2027},

    {Country::Namibia, 2020, &kNam2020},    {Country::Namibia, 2021, &kNam2020},
    {Country::Namibia, 2022, &kNam2020},    {Country::Namibia, 2023, &kNam2020},
    {Country::Namibia, 2024, &kNam2020},    {Country::Namibia, 2025, &kNam2025},
    {Country::Namibia, 2026, &kNam2025},    {Country::Namibia, 2027, &kNam2025},

    // Company year Y -> the Eswatini year 1 July Y-1 to 30 June Y.
    {Country::Eswatini, 2020, &kSwaz},      {Country::Eswatini, 2021, &kSwaz},
    {Country::Eswatini, 2022, &kSwaz},      {Country::Eswatini, 2023, &kSwaz},
    {Country::Eswatini, 2024, &kSwaz},      {Country::Eswatini, 2025, &kSwaz},
    {Country::Eswatini, 2026, &kSwaz},      {Country::Eswatini, 2027, &kSwaz},
};

// The first and last tax year held for a country (the years between are
// all held).
std::pair<int, int> heldYears(Country country)
{
    std::pair<int, int> held{0, 0};
    for (const YearEntry &entry : kYears) {
        if (entry.country != country)
            continue;
        if (held.first == 0 || entry.year < held.first)
            held.first = entry.year;
        held.second = std::max(held.second, entry.year);
    }
    return held;
}

// "South Africa 2027 (year of assessment March 2026 to February 2027)"; a
// year that cannot be a calendar year is named without its months.
std::string yearName(Country country, long long taxYear)
{
    std::string name = std::string(countryName(country)) + " " + std::to_string(taxYear);
    if (taxYear < 1 || taxYear > 9999)
        return name;
    const std::string before = std::to_string(taxYear - 1);
    const std::string year = std::to_string(taxYear);
    if (country == Country::Eswatini)
        return name + " (year of assessment July " + before + " to June " + year + ")";
    return name + " (year of assessment March " + before + " to February " + year + ")";
}

}  // namespace

const char *countryName(Country country)
{
    switch (country) {
    case Country::SouthAfrica:
        return "South Africa";
    case Country::Namibia:
        return "Namibia";
    case Country::Eswatini:
        return "Eswatini";
    }
    return "?";
}

TableChoice yearTable(Country country, long long taxYear)
{
    for (const YearEntry &entry : kYears)
        if (entry.country == country && entry.year == taxYear)
            return {entry.table, {}};
    // A year after the newest held one is not published yet (a table is
    // held only when every figure of it is published, never guessed).
    const auto [first, last] = heldYears(country);
    const std::string held = "; this library holds " + std::string(countryName(country)) + " " +
                             std::to_string(first) + " to " + std::to_string(last);
    return {nullptr, "the tax table for " + yearName(country, taxYear) + " is not held" +
                         (taxYear > last ? " yet" : "") + held};
}

}  // namespace kv::taxtables
