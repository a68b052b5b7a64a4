#pragma once
// A payroll for the leave file: employees with a pay sheet each (or without
// one), leave rows, posted pay sheets and periods put in through cursors of
// their own, and the company's report dates; a user of level 5.

#include "data/Globals.h"
#include "data/Unitdata.h"
#include "platform/store/Table.h"
#include "support/TableRows.h"
#include "support/TestPayroll.h"

#include <QDate>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <vector>

namespace kv::leave::test {

class LeaveTest : public ::testing::Test {
protected:
    LeaveTest()
    {
        data::UserLevel = 5;
        fd().Tablemagt->Open();
        fd().Table12->SetIndexName(QStringLiteral("SNumeries"));
        fd().Table12->Open();
        fd().Table16->Open();
        fd().Table34->Open();
    }
    ~LeaveTest() override { data::UserLevel = 0; }

    data::TFormdata &fd() { return m_payroll.formdata(); }
    ui::ScriptedDialogs &dialogs() { return m_payroll.dialogs(); }

    static void addRow(store::Table &table, const QVariantMap &values) { kv::test::addRow(table, values); }

    // A row in a table of the payroll, through a cursor of its own.
    void put(const QString &table, const QVariantMap &values)
    {
        kv::test::putRow(m_payroll.payrollFolder(), table, values);
    }

    // An employee record and, unless told otherwise, a pay sheet with `sheet`.
    void addEmployee(int number, const QString &name, const QVariantMap &sheet = {}, bool withSheet = true)
    {
        addRow(*fd().Table12, {{"Nommer", number}, {"Van & voorletters", name}});
        if (!withSheet)
            return;
        QVariantMap values{{"Nommer", number}, {"Naam", name}, {"Betaal", "Betaal"}};
        for (auto it = sheet.begin(); it != sheet.end(); ++it)
            values.insert(it.key(), it.value());
        put(QStringLiteral("BSTAAT"), values);
    }

    void leave(int employee, QDate begin, QDate end, double earned, double paid = 0, const QString &reason = {})
    {
        put(QStringLiteral("LEAVE"), {{"KlokNr", employee},
                                      {"BDatum", begin},
                                      {"EDatum", end},
                                      {"Inkrement", earned},
                                      {"BV", paid},
                                      {"VerlofRede", reason}});
    }

    // Every row of a table whose `field` is `number` (every row when
    // `field` is empty), in entry order.
    std::vector<QVariantMap> rowsOf(const QString &table, const QString &field = QString(), int number = 0)
    {
        return kv::test::rowsOf(m_payroll.payrollFolder(), table, field, number);
    }

    QVariant stored(const char *table, int number, const char *field)
    {
        return kv::test::storedValue(m_payroll.payrollFolder(), QString::fromLatin1(table), QStringLiteral("Nommer"),
                                     number, QString::fromLatin1(field));
    }

    std::vector<double> totals(int employee)
    {
        std::vector<double> values;
        for (const char *field : {"Verlofopgehoop", "BV", "OV", "SV", "MV", "ASV"})
            values.push_back(stored("AANSTEL", employee, field).toDouble());
        return values;
    }

    void setCompany(const QVariantMap &values)
    {
        store::Table &company = *fd().Tablemagt;
        company.First();
        company.Edit();
        for (auto it = values.begin(); it != values.end(); ++it)
            company.FieldByName(it.key()).SetValue(it.value());
        company.Post();
    }

    // Refreshes the data module's tables after rows were put in.
    void refreshTables()
    {
        for (store::Table *t : {fd().Table12, fd().Table16, fd().Table34})
            t->Refresh();
        fd().Table16->First();
    }

    kv::test::TestPayroll m_payroll;
};

}  // namespace kv::leave::test
