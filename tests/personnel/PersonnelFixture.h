#pragma once
// A payroll for the personnel dialogs: employees added through the data
// module's employee table, rows put into any table of the payroll and read
// back through cursors of their own, a user of level 5.

#include "data/Globals.h"
#include "data/Unitdata.h"
#include "platform/store/Table.h"
#include "support/TableRows.h"
#include "support/TestPayroll.h"

#include <QDate>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <vector>

static inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace kv::personnel::test {

class PersonnelTest : public ::testing::Test {
protected:
    PersonnelTest()
    {
        data::UserLevel = 5;
        fd().Table12->Open();
    }
    ~PersonnelTest() override { data::UserLevel = 0; }

    data::TFormdata &fd() { return m_payroll.formdata(); }
    ui::ScriptedDialogs &dialogs() { return m_payroll.dialogs(); }
    store::Table &staff() { return *fd().Table12; }

    static void addRow(store::Table &table, const QVariantMap &values) { kv::test::addRow(table, values); }

    void addEmployee(int number, const QString &name, const QVariantMap &more = {})
    {
        QVariantMap values{{"Nommer", number}, {"Van & voorletters", name}};
        for (auto it = more.begin(); it != more.end(); ++it)
            values.insert(it.key(), it.value());
        addRow(staff(), values);
    }

    // A row in a table of the payroll, through a cursor of its own.
    void put(const QString &table, const QVariantMap &values)
    {
        kv::test::putRow(m_payroll.payrollFolder(), table, values);
    }

    // Every row of a table whose `field` is `number` (every row when
    // `field` is empty), in entry order.
    std::vector<QVariantMap> rowsOf(const QString &table, const QString &field = QString(), int number = 0)
    {
        return kv::test::rowsOf(m_payroll.payrollFolder(), table, field, number);
    }

    QVariant employeeValue(int number, const char *field)
    {
        return kv::test::storedValue(m_payroll.payrollFolder(), QStringLiteral("AANSTEL"), QStringLiteral("Nommer"),
                                     number, QString::fromLatin1(field));
    }

    void setCompany(const QVariantMap &values)
    {
        store::Table &company = *fd().Tablemagt;
        if (!company.Active())
            company.Open();
        company.First();
        company.Edit();
        for (auto it = values.begin(); it != values.end(); ++it)
            company.FieldByName(it.key()).SetValue(it.value());
        company.Post();
    }

    kv::test::TestPayroll m_payroll;
};

}  // namespace kv::personnel::test
