#pragma once
// The pay-sheet form's fixture for the tools: besides the pay sheets and
// employees, the tables and files the tools write start empty in each test.

#include "BstateTestFixture.h"

#include "data/Unitdata.h"
#include "platform/store/Table.h"

#include <QFile>

namespace kv::paysheet::test {

class ToolsFixture : public PaySheetForm {
protected:
    void SetUp() override
    {
        PaySheetForm::SetUp();
        for (const char *table : {"Bstaat1", "BuiteBondel", "SKULD2", "Briewe", "WSPAN", "DEPT", "BOODSK", "PERIODES",
                                  "Name", "Name1", "Name2", "Name3", "Name4"}) {
            store::Table t(QStringLiteral("empty"));
            t.SetDatabaseName(payroll().payrollFolder());
            t.SetTableName(QString::fromLatin1(table));
            t.Open();
            t.EmptyTable();
            t.Close();
        }
        for (const char *file : {"Lone.csv", "LoneETI.csv", "Evaluasie.csv", "Periods.hv2", "Workers.hv2",
                                 "Workgroups.hv2", "PacketTracker.dat", "VERWERK.INI", "import.txt"})
            QFile::remove(payrollFile(QString::fromLatin1(file)));
        setPeriods(1, 1);
    }

    // The company record while the form holds it open.
    static void editCompany(Values values)
    {
        store::Table &company = *fd().Tablemagt;
        company.First();
        company.Edit();
        for (const auto &[field, value] : values)
            company.FieldByName(QString::fromLatin1(field)).SetValue(value);
        company.Post();
    }

    // Rows of a table through its own cursor.
    static void addRow(const QString &table, Values values)
    {
        store::Table t(QStringLiteral("row"));
        t.SetDatabaseName(payroll().payrollFolder());
        t.SetTableName(table);
        t.Open();
        t.Append();
        for (const auto &[field, value] : values)
            t.FieldByName(QString::fromLatin1(field)).SetValue(value);
        t.Post();
        t.Close();
    }
};

}  // namespace kv::paysheet::test
