// The preparation of the three pay-run commands.

#include "support/TestPayroll.h"

#include "app/PayRunCommands.h"
#include "data/Globals.h"
#include "data/Unitdata.h"

#include <gtest/gtest.h>

using namespace kv;
using app::PayRunVariant;

namespace {

class PayRunPrep : public ::testing::Test {
protected:
    PayRunPrep() : fd(payroll.formdata()) { data::UserLevel = 5; }
    ~PayRunPrep() override { fd.closeAll(); }

    void setCompanyPeriod(QDate begin, QDate end)
    {
        fd.Tablemagt->Open();
        fd.Tablemagt->First();
        fd.Tablemagt->Edit();
        fd.Tablemagt->FieldByName("BPerDatum").SetValue(begin);
        fd.Tablemagt->FieldByName("EPerDatum").SetValue(end);
        fd.Tablemagt->Post();
    }
    void addPaySheet(int no)
    {
        fd.Table16->Open();
        fd.Table16->Append();
        fd.Table16->FieldByName("Nommer").SetAsInteger(no);
        fd.Table16->Post();
    }

    test::TestPayroll payroll;
    data::TFormdata &fd;
};

TEST_F(PayRunPrep, AnEmptyCalendarGetsItsFirstPeriodFromTheCompanyDates)
{
    setCompanyPeriod(QDate(2026, 6, 1), QDate(2026, 6, 30));
    addPaySheet(1);
    EXPECT_TRUE(app::preparePayRun(PayRunVariant::WageRun));
    fd.Table6->First();
    EXPECT_EQ(fd.Table6->RecordCount(), 1);
    EXPECT_EQ(fd.Table6->FieldByName("Periodenr").AsInteger(), 1);
    EXPECT_EQ(fd.Table6->FieldByName("Opdateer").AsString(), "NEE");
    EXPECT_EQ(fd.Table6->FieldByName("Begindatum").AsDate(), QDate(2026, 6, 1));
    ASSERT_EQ(payroll.dialogs().shown().size(), 1u);
    EXPECT_TRUE(payroll.dialogs().last().text.startsWith("The current period is: "));
    EXPECT_TRUE(payroll.dialogs().last().text.endsWith("Start and End dates can be changed on the Setup page."));
    app::finishPayRun();
}

TEST_F(PayRunPrep, RemindersByTheMonthsOfThePeriod)
{
    const QString feb = "After updating FEBRUARY, a YEAR END procedure is required.";
    const QString yearEnd = "Please make sure that a YEAR END has been done for the period ending FEB. ";
    const QString tables = "New taxtables should be used, when PROCESS, make sure the latest is selected";
    struct Case {
        QDate begin, end;
        QStringList reminders;
    } cases[] = {
        {QDate(2026, 1, 16), QDate(2026, 2, 15), {feb}},
        {QDate(2026, 2, 1), QDate(2026, 2, 28), {feb}},
        {QDate(2026, 3, 1), QDate(2026, 3, 31), {yearEnd, tables}},
        {QDate(2026, 2, 15), QDate(2026, 3, 14), {feb}},
        {QDate(2026, 6, 1), QDate(2026, 6, 30), {}},
    };
    addPaySheet(1);
    for (const Case &c : cases) {
        fd.closeAll();
        fd.Table6->Open();
        fd.Table6->EmptyTable();
        setCompanyPeriod(c.begin, c.end);
        payroll.dialogs().clear();
        ASSERT_TRUE(app::preparePayRun(PayRunVariant::WageRun));
        QStringList texts = payroll.dialogs().texts();
        ASSERT_FALSE(texts.isEmpty());
        texts.removeFirst();  // the current-period dialog
        EXPECT_EQ(texts, c.reminders) << c.begin.toString(Qt::ISODate).toStdString();
        app::finishPayRun();
    }
}

TEST_F(PayRunPrep, VariantsDifferInTheirChecksAndDialogs)
{
    setCompanyPeriod(QDate(2026, 2, 1), QDate(2026, 2, 28));
    EXPECT_FALSE(app::preparePayRun(PayRunVariant::WageRun));
    EXPECT_EQ(payroll.dialogs().last().text, "No paysheets available - please enrol employees");
    EXPECT_FALSE(app::preparePayRun(PayRunVariant::ClockData));
    EXPECT_EQ(payroll.dialogs().last().text, "No available employees - please enrol employees");
    payroll.dialogs().clear();
    EXPECT_TRUE(app::preparePayRun(PayRunVariant::DeductionTransactions));
    EXPECT_EQ(payroll.dialogs().shown().size(), 1u);  // the period, no reminder
    app::finishPayRun();
    addPaySheet(1);
    payroll.dialogs().clear();
    EXPECT_TRUE(app::preparePayRun(PayRunVariant::ClockData));
    EXPECT_TRUE(payroll.dialogs().shown().empty());
    EXPECT_TRUE(fd.Table43->Active());
    EXPECT_EQ(fd.Table43->DatabaseName(), data::ProgramFolder);
    app::finishPayRun();
    for (int level : {2, 4}) {
        data::UserLevel = level;
        EXPECT_FALSE(app::preparePayRun(PayRunVariant::WageRun));
        EXPECT_EQ(payroll.dialogs().last().text, "Password too low");
        EXPECT_EQ(payroll.dialogs().last().type, ui::mtError);
    }
}

TEST_F(PayRunPrep, ACurrentPeriodMissingFromTheCalendarIsNotReported)
{
    setCompanyPeriod(QDate(2026, 6, 1), QDate(2026, 6, 30));
    addPaySheet(1);
    fd.Table6->Open();
    fd.Table6->Append();
    fd.Table6->FieldByName("Periodenr").SetAsInteger(1);
    fd.Table6->FieldByName("Begindatum").SetValue(QDate(2026, 1, 1));
    fd.Table6->Post();
    fd.Tablemagt->First();
    fd.Tablemagt->Edit();
    fd.Tablemagt->FieldByName("Periode").SetAsInteger(7);
    fd.Tablemagt->Post();
    EXPECT_TRUE(app::preparePayRun(PayRunVariant::WageRun));
    EXPECT_TRUE(payroll.dialogs().shown().empty());
    fd.Tablemagt->First();
    EXPECT_EQ(fd.Tablemagt->FieldByName("BPerDatum").AsDate(), QDate(2026, 6, 1));
    app::finishPayRun();
}

}  // namespace
