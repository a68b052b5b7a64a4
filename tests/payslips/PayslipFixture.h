#pragma once
// A payroll with one full pay sheet (employee 7) and the pieces of the
// pay-sheet form that the payslip commands take, for the payslip tests.

#include "data/Unitdata.h"
#include "payslips/PayslipLayouts.h"
#include "payslips/PayslipPrint.h"
#include "platform/report/Document.h"
#include "platform/rtl/Regional.h"
#include "platform/store/ClientDataSet.h"
#include "platform/store/Table.h"
#include "support/TestMainWindow.h"
#include "support/TestPayroll.h"

#include <QVariantMap>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace kv::payslips::test {

class PayslipTest : public ::testing::Test {
protected:
    PayslipTest();
    ~PayslipTest() override;

    data::TFormdata &fd() { return m_payroll.formdata(); }
    void setCompany(const QVariantMap &values);
    void addEmployee(int number, const QVariantMap &values);
    void addSheet(int number, const QVariantMap &values);
    // Employee 7 with an ID number, and a pay sheet with an earning and
    // deductions in slots 1 to 3 and balances beside them.
    void addFullSheet();

    PayslipSources sources();
    report::Document prepare(PayslipLayout layout, const PayslipChoices &choices);
    static PayslipChoices allBalances();

    PaySheetParts parts();
    void setBalanceFlags(const BalanceFlags &flags);

    // A file's bytes as they stand; "<none>" when it cannot be read.
    static void writeFile(const QString &path, const QByteArray &bytes);
    static QByteArray readFile(const QString &path);

    kv::test::TestMainWindow m_window;
    kv::test::TestPayroll m_payroll;
    std::unique_ptr<store::Table> employees;
    store::ClientDataSet CDS_BSOpsies{QStringLiteral("CDS_BSOpsies")};
    store::ClientDataSet CDS_PayslipBalance{QStringLiteral("CDS_PayslipBalance")};
    store::ClientDataSet CDS_PayrolNature{QStringLiteral("CDS_PayrolNature")};

private:
    rtl::RegionalOverride m_regional;
    QString m_previousFolder;
};

}  // namespace kv::payslips::test
