// The social-security file of a payroll made for Namibia declares the
// remuneration up to the Namibian ceiling, which the payroll's chart holds.

#include "data/TemplateSet.h"
#include "data/Unitdata.h"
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
    {
        store::Table firma;
        firma.SetDatabaseName(program);
        firma.SetTableName(QStringLiteral("FIRMA"));
        firma.Open();
        firma.First();
        firma.Edit();
        firma.FieldByName(QStringLiteral("BelastingTabelle")).SetAsString(QStringLiteral("Namibia"));
        firma.Post();
    }
    const QString namibian = QDir(program).filePath(QStringLiteral("WINDHOEK"));
    ASSERT_TRUE(QDir().mkpath(namibian));
    data::copyTemplateSet(program, namibian);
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
