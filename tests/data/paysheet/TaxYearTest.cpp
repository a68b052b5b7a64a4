// The age for the tax tables: on the last day of February of the tax year,
// by the calendar.

#include "data/TaxYear.h"

#include <gtest/gtest.h>

namespace kv::data {
namespace {

TEST(TaxYearTest, TheYearEndsOnTheLastDayOfItsFebruary)
{
    EXPECT_EQ(taxYearEnd(2027), QDate(2027, 2, 28));
    EXPECT_EQ(taxYearEnd(2024), QDate(2024, 2, 29));
    EXPECT_EQ(taxYearEnd(2000), QDate(2000, 2, 29));
    EXPECT_EQ(taxYearEnd(2100), QDate(2100, 2, 28));
    EXPECT_FALSE(taxYearEnd(0).isValid());
    EXPECT_FALSE(taxYearEnd(10000).isValid());
}

TEST(TaxYearTest, ADayFallsInTheYearOfTheFebruaryAfterIt)
{
    EXPECT_EQ(taxYearOf(QDate(2026, 3, 1)), 2027);
    EXPECT_EQ(taxYearOf(QDate(2026, 12, 31)), 2027);
    EXPECT_EQ(taxYearOf(QDate(2027, 2, 28)), 2027);
    EXPECT_EQ(taxYearOf(QDate(2024, 2, 29)), 2024);
    EXPECT_EQ(taxYearOf(QDate(2026, 2, 28)), 2026);
}

TEST(TaxYearTest, TheAgeIsThatOnTheLastDayOfTheTaxYear)
{
    const struct {
        QDate born;
        long long taxYear;
        double age;
    } cases[] = {
        // A birthday on the last day counts whole; a day later it is not
        // reached (the year from 1 March 2025 has 365 days).
        {QDate(1962, 2, 28), 2027, 65},
        {QDate(1962, 3, 1), 2027, 64 + 364.0 / 365},
        {QDate(1952, 2, 28), 2027, 75},
        {QDate(1952, 3, 1), 2027, 74 + 364.0 / 365},
        {QDate(1961, 2, 28), 2026, 65},
        {QDate(1951, 3, 1), 2026, 74 + 364.0 / 365},
        // The same employee in two tax years.
        {QDate(1960, 6, 1), 2025, 64 + 272.0 / 365},
        {QDate(1960, 6, 1), 2026, 65 + 272.0 / 365},
        // 2024 ends on 29 February, in a year of 366 days from 1 March 2023.
        {QDate(1959, 3, 1), 2024, 64 + 365.0 / 366},
        {QDate(1949, 2, 28), 2024, 75 + 1.0 / 366},
        // Born on 29 February: the birthday is reached on 28 February in
        // other years.
        {QDate(1960, 2, 29), 2024, 64},
        {QDate(1960, 2, 29), 2025, 65},
        // No birth date, or one of more than 99 years: 0.
        {QDate(), 2026, 0},
        {QDate(1899, 12, 30), 2026, 0},
        {QDate(1926, 2, 28), 2026, 0},        // 100
        {QDate(1927, 2, 28), 2026, 99},
        // A tax year that is no calendar year.
        {QDate(1960, 6, 1), 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.born.toString(Qt::ISODate).toStdString() + " in " + std::to_string(c.taxYear));
        EXPECT_DOUBLE_EQ(taxTableAge(c.born, c.taxYear), c.age);
    }
}

}  // namespace
}  // namespace kv::data
