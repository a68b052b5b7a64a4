#pragma once
// A payroll made from the template with pay sheets and employees of the
// test's choosing, the tables as the pay-sheet form leaves them when it opens
// the fast-entry form (open, the employees following the pay sheets, the
// hours factor 9), the regional settings fixed, and a way to show the
// fast-entry form through the program's modal path and drive it while it is
// shown; the dialogs it opens go to a handler of the test.

#include "data/Unitdata.h"
#include "fastentry/SpoedF.h"
#include "platform/rtl/Regional.h"
#include "support/TestPayroll.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <utility>

namespace kv::fastentry::test {

using Values = std::initializer_list<std::pair<const char *, QVariant>>;

class FastEntry : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    static data::TFormdata &fd() { return s_payroll->formdata(); }
    static kv::test::TestPayroll &payroll() { return *s_payroll; }
    static ui::ScriptedDialogs &dialogs() { return s_payroll->dialogs(); }
    static QString payrollFile(const QString &name);
    static QString programFile(const QString &name);

    // Rows written before the form exists.
    static void addSheet(int number, const QString &name, Values values = {});
    static void addEmployee(int number, const QString &name, Values values = {});
    // An employee and a pay sheet of the same number and name.
    static void addPerson(int number, const QString &name, Values sheet = {}, Values employee = {});
    static void setCompany(Values values);
    // Changes stored fields of the pay sheet of `number`.
    static void setSheet(int number, Values values);
    // The day table's normal hours: 9 Monday to Friday, 5 on Saturday, 0 on
    // Sunday, then `normalHours` by key; the keys of `holidays` holidays.
    static void setDayTable(std::initializer_list<const char *> holidays = {},
                            std::initializer_list<std::pair<const char *, double>> normalHours = {});
    static void writeSetting(const QString &file, const QString &section, const QString &key, const QString &value);
    static QString readSetting(const QString &file, const QString &section, const QString &key);

    // The tables as the pay-sheet form has them when it opens the form.
    static void openAsPaySheetForm();
    // Shows the form on `firstPage` through the modal path, runs `drive`
    // while it is shown, then presses its exit button. Any other form shown
    // meanwhile goes to `otherForm` (which may drive and close it); without
    // one it is recorded and cancelled.
    void showSpoed(SpoedPage firstPage, const std::function<void(TSpoedForm &)> &drive);
    std::function<int(ui::Form &)> otherForm;
    QStringList otherForms;  // object names of the other forms shown

    // A stored field of a pay sheet or an employee, read through a cursor of its own.
    static QVariant stored(int number, const QString &field);
    static QVariant storedEmployee(int number, const QString &field);
    // The stored `field` of every pay sheet in number order.
    static QStringList storedColumn(const QString &field);
    // The `field` of the pay sheets the form lists, in its order.
    static QStringList listed(const QString &field);
    static int leaveRows();

    static constexpr int kToday[3] = {2025, 3, 10};
    static QDate today() { return QDate(kToday[0], kToday[1], kToday[2]); }

private:
    static kv::test::TestPayroll *s_payroll;
    rtl::RegionalOverride m_regional{{QLatin1Char('.'), QLatin1Char(','), QStringLiteral("yyyy/MM/dd")}};
};

}  // namespace kv::fastentry::test
