/*
 * Finds the February end of a tax year and, measured at that day, an employee's age with its
 * fraction.
 */
#include "data/TaxYear.h"

namespace kv::data {

QDate taxYearEnd(long long taxYear)
{
    if (taxYear < 1 || taxYear > 9999)
        return {};
    const int year = static_cast<int>(taxYear);
    // Stepping back from 1 March gives 28 or 29 February without a leap-year test.
    return QDate(year, 3, 1).addDays(-1);
}

int taxYearOf(const QDate &day)
{
    return day.month() >= 3 ? day.year() + 1 : day.year();
}

double taxTableAge(const QDate &birth, long long taxYear)
{
    const QDate end = taxYearEnd(taxYear);
    if (!birth.isValid() || !end.isValid())
        return 0;
    int years = end.year() - birth.year();
    if (birth.addYears(years) > end)
        --years;
    const QDate lastBirthday = birth.addYears(years);
    const QDate nextBirthday = birth.addYears(years + 1);
    // Born 31 August 1961, tax year 2027: 65 + 181/365, about 65.5.
    const double age =
        years + static_cast<double>(lastBirthday.daysTo(end)) / static_cast<double>(lastBirthday.daysTo(nextBirthday));
    return age > kOldestKnownAge ? 0 : age;
}

}  // namespace kv::data
