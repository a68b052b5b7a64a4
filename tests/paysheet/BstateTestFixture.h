#pragma once
// A payroll made from the template with a few pay sheets and employees, a
// fixed "today" in its current period, the regional settings fixed, and a
// way to show the pay-sheet form through the program's modal path and drive
// it with real key events while it is shown.

#include "paysheet/Bstate.h"
#include "platform/rtl/Regional.h"
#include "support/TestPayroll.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <utility>

namespace kv::paysheet::test {

using Values = std::initializer_list<std::pair<const char *, QVariant>>;

class PaySheetForm : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    static data::TFormdata &fd() { return s_payroll->formdata(); }
    static kv::test::TestPayroll &payroll() { return *s_payroll; }
    static ui::ScriptedDialogs &dialogs() { return s_payroll->dialogs(); }
    static QString payrollFile(const QString &name);

    // Rows written before the form exists.
    static void addSheet(int number, const QString &name, Values values = {});
    static void addSheetWithoutNumber(const QString &name);
    static void addEmployee(int number, const QString &name, Values values = {});
    static void setCompany(Values values);
    static void setAccount(int account, Values values);
    static void writeSetting(const QString &file, const QString &section, const QString &key, const QString &value);
    // The calendar's periods 1 to `count`, a month each, with `current` as
    // the company's period: March 2025, in which "today" lies.
    static void setPeriods(int count, int current);
    // A posted pay sheet of a period, written past the table's rules.
    static void addPosted(int period, int number, const QString &name, Values values = {});
    // A stored field of a table of the payroll, read through a cursor of its own.
    static QVariant storedIn(const QString &table, const QString &keyField, const QVariant &key, const QString &field);
    // Rows of a table of the payroll.
    static int rowCount(const QString &table);
    // A file of the payroll folder, byte by byte.
    static QByteArray fileBytes(const QString &name);
    static void writeFile(const QString &name, const QByteArray &bytes);

    // A stored field of a pay sheet, read through a cursor of its own.
    static QVariant stored(int number, const QString &field);
    static int storedCount();

    // Shows the form modally, runs `drive` while it is shown and active,
    // then presses "CLOSE".
    static void showAndDrive(TFormbstaat &form, const std::function<void(TFormbstaat &)> &drive);
    // Sends a key to the control that has the focus; returns the control
    // that has the focus afterwards.
    static QWidget *press(int key);
    // Gives the control the focus and types the text into it.
    static void typeInto(QWidget *control, const QString &text);
    static double current(const QString &field);

    static constexpr int kToday[3] = {2025, 3, 10};
    static QDate today() { return QDate(kToday[0], kToday[1], kToday[2]); }

private:
    static kv::test::TestPayroll *s_payroll;
    rtl::RegionalOverride m_regional{{QLatin1Char('.'), QLatin1Char(','), QStringLiteral("yyyy/MM/dd")}};
};

}  // namespace kv::paysheet::test
