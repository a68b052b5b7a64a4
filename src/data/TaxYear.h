#pragma once
// The company's tax year (FIRMA `Belastingjaar`), named by the calendar year
// of its February end: 2027 runs from 1 March 2026 to 28 February 2027.

#include <QDate>

namespace kv::data {

// The newest tax year the tax-table library holds: the last one the
// tax-year lists of the company setup and the processing wizard offer.
inline constexpr int kNewestTaxYear = 2027;

// An age above this many years is taken as a birth date never filled in
// (an empty date reads as 30 December 1899) and counts as 0.
inline constexpr double kOldestKnownAge = 99;

// The last day of February of the tax year; invalid for a year that is no
// calendar year (below 1 or above 9999).
QDate taxYearEnd(long long taxYear);

// The tax year a day falls in: 2027 for 1 March 2026 to 28 February 2027.
int taxYearOf(const QDate &day);

// The employee's age for the tax tables and the medical-scheme rule: the
// age on the last day of the tax year being processed, whatever today is.
// Whole years are the birthdays reached by that day (one born on 29 February
// reaches it on 28 February in other years), the fraction is the part of
// the year since the last birthday; so one whose 65th or 75th birthday is
// that last day is 65 or 75 for the whole year. 0 without a birth date, for
// an age above kOldestKnownAge, and for a tax year that is no calendar year.
double taxTableAge(const QDate &birth, long long taxYear);

}  // namespace kv::data
