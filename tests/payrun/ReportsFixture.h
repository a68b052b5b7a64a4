#pragma once
// The payroll the report and summary tests share: a new payroll from the
// template (accounts 1 to 20, every account paid in money), the current
// folder set to it, the company, chart, calendar, employee, pay-sheet and
// history tables open, "." as the decimal separator and dd/MM/yyyy dates,
// the net rounded to the cent, and every report preview recorded instead of
// shown.

#include "data/Globals.h"
#include "data/Unitdata.h"
#include "platform/report/Document.h"
#include "platform/rtl/Regional.h"
#include "platform/store/Table.h"
#include "support/TestMainWindow.h"
#include "support/TestPayroll.h"

#include <QString>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

// Texts in failure messages as text.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace kv::payrun::test {

// A pay sheet of the tests: one earning in slot 1 and the deductions of
// slots 1 to 3 (PAYE, UIF, union), with any other fields on top.
struct Sheet {
    int number;
    QString method;
    double earning;
    double paye = 0;
    double uif = 0;
    double union_ = 0;
    QVariantMap more = {};
};

class ReportsTest : public ::testing::Test {
protected:
    ReportsTest();
    ~ReportsTest() override;

    data::TFormdata &fd() { return m_payroll.formdata(); }
    store::Table &sheets() { return *fd().Table16; }
    const QString &folder() const { return m_payroll.payrollFolder(); }

    // Four pay sheets whose payments add up: cash earnings 12 000.37, the
    // net rounded down to the Rand (so 0.37 is rounded off), deductions
    // 1 220.00 (PAYE 1 000, UIF 120, union 100), paid in cash 3 065.00 (1),
    // by cheque 1 485.00 (2) and through the bank 6 230.00 (a transfer, 3,
    // and a ProCard, 4); three UIF contributors (1 to 3, 10 000.37
    // leviable; 4 has UIF deducted but is not registered), two SDL
    // contributors (1 and 3) with 85.0037 SDL and 8 500.37 leviable (4 has a
    // leviable amount but no levy), two ETI amounts of 375.50 in all. The
    // pay-sheet table is left filtered to the paid pay sheets.
    void addBalancedSheets();
    // A paid pay sheet (work group "A") and its employee, named "Employee <n>".
    void addSheet(const Sheet &sheet, const QVariantMap &employee = {});
    void setCompany(const QVariantMap &values);
    // Sets fields of an account, appending the account when the chart lacks it.
    void setAccount(int account, const QVariantMap &values);
    double account(int account, const QString &field);
    QVariant company(const QString &field);
    double sheetValue(int number, const QString &field);
    // The pay-sheet table narrowed to the company's range, as the wizard leaves it.
    void filterToRange();

    // Every preview shown from now on: its pages are kept and it is closed.
    // `other` handles any other modal form (the summary form).
    void recordPreviews(std::function<int(ui::Form &)> other = {});
    std::vector<report::Document> previews;
    QStringList previewTitles() const;

    kv::test::TestMainWindow m_window;  // the payroll "TOETS"; the language is the test's
    kv::test::TestPayroll m_payroll;

private:
    QString m_previousFolder;
    rtl::RegionalOverride m_regional;
};

// ---- reading laid-out pages

// The texts of a page's items, top to bottom and left to right.
QStringList pageTexts(const report::Page &page);
// The first item with the text; fails the test when there is none.
const report::PlacedItem &itemWithText(const report::Page &page, const QString &text);
const report::PlacedItem &itemNamed(const report::Page &page, const QString &name);
// The texts of the items on the same line as `item`, left to right.
QStringList lineOf(const report::Page &page, const report::PlacedItem &item);
// The lines of the master-data bands, each as lineOf gives it.
std::vector<QStringList> dataLines(const report::Page &page);

}  // namespace kv::payrun::test
