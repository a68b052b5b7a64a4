// The social-security file of a payroll made for Namibia declares the
// remuneration up to the Namibian ceiling, which the payroll's chart holds.

#include "data/Unitdata.h"
#include "returns/uif/UifReturn.h"
#include "support/TestPayroll.h"

#include <QDir>

#include <gtest/gtest.h>

namespace kv::returns::test {
namespace {

TEST(NamibianRemuneration, ANewNamibianPayrollDeclaresUpToItsOwnCeiling)
{
    kv::test::TestPayroll payroll;
    const QString program = payroll.programFolder();
    const QString namibian = kv::test::addPayrollOfCountry(program, QStringLiteral("WINDHOEK"),
                                                           QStringLiteral("Namibia"));
    payroll.formdata().pointAt(namibian, program);

    const UifAccounts accounts = readAccountSwitches();
    for (const auto &[earnings, remuneration] : {std::pair{25000.0, 9000.0}, std::pair{8000.0, 8000.0}}) {
        HistorySums sums;
        sums.earnings[1] = earnings;
        EXPECT_DOUBLE_EQ(uifFigures(accounts, sums, false).remuneration, remuneration) << earnings;
    }
}

}  // namespace
}  // namespace kv::returns::test
