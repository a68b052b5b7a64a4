#pragma once
// The payroll the employee-command tests share: a new payroll from the
// template (accounts 1 to 20), the employee, pay-sheet, ledger, period and
// position tables open, the slot table filled from the chart, a user of
// level 5, and helpers that put rows in and read them back.

#include "data/Globals.h"
#include "data/PayRun.h"
#include "data/Unitdata.h"
#include "platform/store/Table.h"
#include "support/TestMainWindow.h"
#include "support/TestPayroll.h"

#include <QDate>
#include <QString>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <vector>

namespace kv::employees::toolstest {

// The main window's fields with the English flag set.
using EnglishWindow = kv::test::TestMainWindow;

class EmployeeTablesTest : public ::testing::Test {
protected:
    EmployeeTablesTest()
    {
        data::UserLevel = 5;
        data::PaySheetOpen = false;
        for (store::Table *t : {fd().Tablemagt, fd().Table1, fd().Table12, fd().Table16, fd().Table18,
                                fd().TableOntslag, fd().Table4, fd().Table10, fd().Table58, fd().Table56,
                                fd().Table45, fd().Table13})
            t->Open();
        fd().Table12->SetIndexName(QStringLiteral("SNumeries"));
        data::fillPaySheetColumns(*fd().Table1);
    }
    ~EmployeeTablesTest() override
    {
        data::PaySheetOpen = false;
        data::resetPayRunState();
    }

    data::TFormdata &fd() { return m_payroll.formdata(); }
    ui::ScriptedDialogs &dialogs() { return m_payroll.dialogs(); }
    store::Table &employees() { return *fd().Table12; }
    store::Table &sheets() { return *fd().Table16; }
    store::Table &periods() { return *fd().TableOntslag; }

    // Appends and posts a row; `values` maps field names to values.
    static void addRow(store::Table &table, const QVariantMap &values)
    {
        table.Append();
        for (auto it = values.begin(); it != values.end(); ++it)
            table.FieldByName(it.key()).SetValue(it.value());
        table.Post();
    }

    void addEmployee(int number, const QString &name, const QVariantMap &more = {})
    {
        QVariantMap values{{"Nommer", number}, {"Van & voorletters", name}};
        for (auto it = more.begin(); it != more.end(); ++it)
            values.insert(it.key(), it.value());
        addRow(employees(), values);
    }

    void addPaySheet(int number, const QVariantMap &more = {})
    {
        QVariantMap values{{"Nommer", number}};
        for (auto it = more.begin(); it != more.end(); ++it)
            values.insert(it.key(), it.value());
        addRow(sheets(), values);
    }

    void addPeriod(int number, const QDate &start, const QDate &end = {})
    {
        goToEmployee(number);
        QVariantMap values{{"Nommer", number}, {"Indiensdatum", start}};
        if (end.isValid())
            values.insert("Ontslagdatum", end);
        addRow(periods(), values);
    }

    void goToEmployee(int number)
    {
        ASSERT_TRUE(employees().Locate(QStringLiteral("Nommer"), number)) << number;
    }

    bool hasPaySheet(int number) { return sheets().Locate(QStringLiteral("Nommer"), number); }

    // Every row of a table whose `field` is `number`, as read through a
    // cursor of its own (no master link, no filter).
    std::vector<QVariantMap> rowsOf(const QString &tableName, const QString &field, int number)
    {
        store::Table table;
        table.SetDatabaseName(m_payroll.payrollFolder());
        table.SetTableName(tableName);
        table.Open();
        std::vector<QVariantMap> rows;
        for (table.First(); !table.Eof(); table.Next()) {
            if (table.FieldByName(field).AsInteger() != number)
                continue;
            QVariantMap row;
            for (const QString &name : table.FieldNames())
                row.insert(name, table.FieldByName(name).Value());
            rows.push_back(row);
        }
        return rows;
    }

    // The one pay sheet of an employee (fails when there is not exactly one).
    QVariantMap paySheetOf(int number)
    {
        const auto rows = rowsOf(QStringLiteral("BSTAAT"), QStringLiteral("Nommer"), number);
        EXPECT_EQ(rows.size(), 1u) << "pay sheets of " << number;
        return rows.empty() ? QVariantMap() : rows.front();
    }

    // The accounts of the employee's debt-ledger rows, in table order.
    std::vector<int> ledgerAccountsOf(int number)
    {
        std::vector<int> accounts;
        for (const QVariantMap &row : rowsOf(QStringLiteral("SKULD1"), QStringLiteral("Klok"), number))
            accounts.push_back(row.value("Rekening").toInt());
        return accounts;
    }

    static std::vector<int> accountsOneTo(int last)
    {
        std::vector<int> all;
        for (int account = 1; account <= last; ++account)
            all.push_back(account);
        return all;
    }

    kv::test::TestPayroll m_payroll;
};

}  // namespace kv::employees::toolstest
