#pragma once
// The payroll the step tests share: a new payroll from the template
// (accounts 1 to 20), the current folder set to it (where the tax-table
// exchange files go), the company, chart, employee, pay-sheet, leave,
// envelope and history tables open, the employee following the pay sheet
// as the pay-sheet form links it, "." as the decimal separator and a fixed
// day for the employees' ages.

#include "data/Globals.h"
#include "data/Unitdata.h"
#include "payrun/ProcessSteps.h"
#include "platform/rtl/Regional.h"
#include "platform/store/Table.h"
#include "support/TestMainWindow.h"
#include "support/TestPayroll.h"

#include <QDate>
#include <QString>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <memory>

namespace kv::payrun::test {

// The main window's fields with the English flag set, for the messages.
using EnglishWindow = kv::test::TestMainWindow;

// The day on which ages are worked out; 1 June, so that whole years from a
// 1 June birthday are exact and the tax year ends eight months later.
inline const QDate kToday(2025, 6, 1);

// A file's bytes ("" when it cannot be read), and a file written with bytes.
QByteArray fileBytes(const QString &name);
void writeFile(const QString &name, const QByteArray &bytes);

class StepsTest : public ::testing::Test {
protected:
    StepsTest();
    ~StepsTest() override;

    data::TFormdata &fd() { return m_payroll.formdata(); }
    store::Table &sheet() { return *fd().Table16; }
    store::Table &staff() { return *fd().Table12; }
    const QString &folder() const { return m_payroll.payrollFolder(); }
    ui::ScriptedDialogs &dialogs() { return m_payroll.dialogs(); }

    // An employee with a pay sheet marked "Betaal"; `sheetValues` and
    // `staffValues` are set on top. Leaves the pay sheet current.
    void addEmployee(int number, const QString &name, const QVariantMap &sheetValues,
                     const QVariantMap &staffValues = {});
    // Moves to the employee's pay sheet (and so to the employee).
    void select(int number);
    // Sets fields of the current pay sheet and posts.
    void setSheet(const QVariantMap &values);
    // Sets fields of an account of the chart and posts; the slot table is filled again.
    void setAccount(int account, const QVariantMap &values);
    // Sets fields of the company record and posts.
    void setCompany(const QVariantMap &values);
    double sheetValue(const QString &field) { return sheet().FieldByName(field).AsFloat(); }
    double staffValue(const QString &field) { return staff().FieldByName(field).AsFloat(); }

    // The settings of a fresh payroll, checked.
    static ProcessSettings defaults(const ProcessChoices &choices = {});

private:
    kv::test::TestPayroll m_payroll;
    QString m_previousFolder;
    rtl::RegionalOverride m_regional;
};

}  // namespace kv::payrun::test
