#pragma once
// A payroll made from the template with the tables as the clock form finds
// them (open, the register and the clock detail following the pay sheets),
// the pay period of March 2025 in the calendar, the day table dated and
// filled (9 hours Monday to Friday, 5 on Saturday, Sundays holidays), and
// helpers that write pay sheets and punches and read what the commands left.

#include "attendance/ClockRegister.h"
#include "data/Unitdata.h"
#include "support/TestPayroll.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <QVariant>

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

namespace kv::attendance::test {

using Values = std::initializer_list<std::pair<const char *, QVariant>>;

class ClockData : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    static data::TFormdata &fd() { return s_payroll->formdata(); }
    static kv::test::TestPayroll &payroll() { return *s_payroll; }
    static ui::ScriptedDialogs &dialogs() { return s_payroll->dialogs(); }
    ClockTables tables() { return ClockTables::of(fd()); }
    static ClockPeriod march() { return {QDate(2025, 3, 1), QDate(2025, 3, 31)}; }

    // Sets the current period's dates in the calendar and the company record.
    static void setPeriod(const QDate &first, const QDate &last);
    static void addSheet(int number, const QString &name, const QString &clock, Values values = {});
    static void punch(const QString &clock, const QDate &date, const QTime &time, const QString &status);
    // The pay sheet of `number` made current (its register and detail follow).
    static void goTo(int number);
    static QVariant sheet(int number, const char *field);
    // The register row of the employee and day.
    static DaySlots dayOf(int number, const QDate &date);
    static QVariant registerValue(int number, const QDate &date, const char *field);
    static int registerRows(int number);
    static int detailRows(int number);
    static int punchCount();
    // Every stored value of the register, the clock detail and the pay
    // sheets, as text: two runs that leave the same tables give the same text.
    static QString snapshot();
    // Reset and Process of March as the form runs it (registers rebuilt).
    void resetAndProcess(ProcessOptions options = {});

private:
    static kv::test::TestPayroll *s_payroll;
};

}  // namespace kv::attendance::test
