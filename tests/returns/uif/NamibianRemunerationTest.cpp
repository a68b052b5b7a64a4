// The social-security file of a payroll made for Namibia declares the
// remuneration up to the Namibian ceiling, which the payroll's chart holds,
// in each pay period the share of it that the pay run charges on.

#include "data/Unitdata.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Table.h"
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
    auto payEvery = [&payroll](const QString &frequency) {
        store::Table &company = *payroll.formdata().Tablemagt;
        store::OpenFor open(company);
        company.First();
        company.Edit();
        company.FieldByName(QStringLiteral("BetaalPeriode")).SetAsString(frequency);
        company.Post();
    };

    payEvery(QStringLiteral("Maandeliks"));
    UifAccounts accounts = readAccountSwitches();
    for (const auto &[earnings, remuneration] : {std::pair{25000.0, 9000.0}, std::pair{8000.0, 8000.0}}) {
        HistorySums sums;
        sums.add(1, 11, 0, earnings);
        EXPECT_DOUBLE_EQ(uifFigures(accounts, sums, false).remuneration, remuneration) << earnings;
    }

    // Weekly: 9000 x 3/13, 2076.92, in each week.
    payEvery(QStringLiteral("Weekliks"));
    accounts = readAccountSwitches();
    HistorySums weeks;
    weeks.add(1, 11, 0, 2500);
    weeks.add(1, 12, 0, 1500);
    EXPECT_DOUBLE_EQ(uifFigures(accounts, weeks, false).remuneration, 3576.92);
}

}  // namespace
}  // namespace kv::returns::test
