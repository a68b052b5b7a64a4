// The employer's PAYE, SDL and UIF references as the create wizard and the
// files for the tax office check them.

#include "data/TaxNumber.h"

#include <gtest/gtest.h>

using namespace kv::data;

namespace {

// Each reference has its own leading character and exactly ten characters;
// the check digit counts that character as 4.
TEST(EmployerReferences, TakeOnlyTheirOwnLeadNineDigitsAndTheCheckDigit)
{
    const struct {
        EmployerReference kind;
        const char *reference;
        bool valid;
    } cases[] = {
        {EmployerReference::Paye, "7123456784", true},
        {EmployerReference::Paye, "7123456785", false},   // check digit
        {EmployerReference::Paye, "7000000002", true},    // a sum of 10 wants 0 more
        {EmployerReference::Paye, "7000000000", false},
        {EmployerReference::Paye, "4123456784", false},   // not registered for PAYE
        {EmployerReference::Paye, "L123456784", false},
        {EmployerReference::Paye, "71234567849", false},  // too long
        {EmployerReference::Paye, "712345678", false},
        {EmployerReference::Paye, "71234A6784", false},
        {EmployerReference::Paye, "", false},
        {EmployerReference::Sdl, "L123456784", true},
        {EmployerReference::Sdl, "l123456784", false},
        {EmployerReference::Sdl, "U123456784", false},
        {EmployerReference::Sdl, "L12345678", false},
        {EmployerReference::Uif, "U123456784", true},
        {EmployerReference::Uif, "U123456783", false},
        {EmployerReference::Uif, "7123456784", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(validEmployerReference(c.kind, QString::fromLatin1(c.reference)), c.valid)
            << char(c.kind) << ' ' << c.reference;
}

TEST(EmployerReferences, TheLevyReferencesOfferedCarryAValidPayeNumbersNineDigits)
{
    EXPECT_EQ(referenceFromPaye(EmployerReference::Sdl, QStringLiteral("7123456784")), QStringLiteral("L123456784"));
    EXPECT_EQ(referenceFromPaye(EmployerReference::Uif, QStringLiteral("7123456784")), QStringLiteral("U123456784"));
    for (const char *paye : {"7123456785", "712345678", "71234567840", ""})
        EXPECT_EQ(referenceFromPaye(EmployerReference::Sdl, QString::fromLatin1(paye)), QString()) << paye;
}

}  // namespace
