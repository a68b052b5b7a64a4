#pragma once
// A payroll for the piecework tests: pay sheets and employees, activities,
// bundles and their worker rows put through the data module's tables, which
// stay open for the test, and a user of level 5.

#include "data/Globals.h"
#include "data/TableRules.h"
#include "data/Unitdata.h"
#include "platform/report/Document.h"
#include "platform/store/Table.h"
#include "support/TestPayroll.h"

#include <QVariantMap>

#include <gtest/gtest.h>

static inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace kv::piecework::test {

// The texts of every page of a laid-out report, in order.
inline QStringList textsOf(const report::Document &document)
{
    QStringList texts;
    for (const report::Page &page : document.pages)
        for (const report::PlacedItem &item : page.items)
            if (item.isText())
                texts << item.text;
    return texts;
}

class PieceworkTest : public ::testing::Test {
protected:
    PieceworkTest()
    {
        data::UserLevel = 5;
        for (store::Table *t : {fd().Table16, fd().Table12, fd().Tablemagt, fd().Table4, fd().Table6, fd().TablePWMain,
                                fd().TablePWDetail, fd().TableActivities, fd().TableCostingAccounts})
            if (!t->Active())
                t->Open();
        setCompany({{"Periode", 3}});
    }
    ~PieceworkTest() override
    {
        data::UserLevel = 0;
        data::PieceworkForm = {};
    }

    data::TFormdata &fd() { return m_payroll.formdata(); }
    ui::ScriptedDialogs &dialogs() { return m_payroll.dialogs(); }

    static void setAll(store::Table &t, const QVariantMap &values)
    {
        for (auto it = values.begin(); it != values.end(); ++it)
            t.FieldByName(it.key()).SetValue(it.value());
    }
    static void addRow(store::Table &t, const QVariantMap &values)
    {
        t.Append();
        setAll(t, values);
        t.Post();
    }

    void setCompany(const QVariantMap &values)
    {
        store::Table &company = *fd().Tablemagt;
        company.First();
        if (company.IsEmpty())
            company.Append();
        else
            company.Edit();
        setAll(company, values);
        company.Post();
    }

    // An employee with a paid pay sheet in workgroup "A" unless told otherwise.
    void addWorker(int number, const QVariantMap &sheet = {})
    {
        addRow(*fd().Table12, {{"Nommer", number}, {"Van & voorletters", QStringLiteral("Worker %1").arg(number)}});
        QVariantMap values{{"Nommer", number},
                           {"Naam", QStringLiteral("Worker %1").arg(number)},
                           {"Werkspan", "A"},
                           {"Betaal", "Betaal"}};
        for (auto it = sheet.begin(); it != sheet.end(); ++it)
            values.insert(it.key(), it.value());
        addRow(*fd().Table16, values);
    }

    void addActivity(const QString &name, int account, double tariff, const QVariantMap &more = {})
    {
        QVariantMap values{{"Activity", name}, {"Account", account}, {"Tariff", tariff}};
        for (auto it = more.begin(); it != more.end(); ++it)
            values.insert(it.key(), it.value());
        addRow(*fd().TableActivities, values);
    }

    // A bundle with its rows (worker, AdjQty, AdjTariff, SubTot, hours), as a
    // calculation left it; the bundle stays current.
    struct Line {
        int worker;
        double qty, tariff, subTot, hours;
    };
    void addBundle(int no, const QString &activity, const std::vector<Line> &lines, int period = 3, bool posted = false)
    {
        addRow(*fd().TablePWMain, {{"No", no},
                                   {"Activity", activity},
                                   {"Period", period},
                                   {"Posted", posted},
                                   {"SlidingScale", 0},
                                   {"Workgroup", "A"}});
        ASSERT_TRUE(fd().TablePWMain->Locate("No", no));
        for (const Line &l : lines)
            addRow(*fd().TablePWDetail, {{"WorkerNo", l.worker},
                                         {"Name", QStringLiteral("Worker %1").arg(l.worker)},
                                         {"Qty", l.qty},
                                         {"Tariff", l.tariff},
                                         {"AdjQty", l.qty},
                                         {"AdjTariff", l.tariff},
                                         {"SubTot", l.subTot},
                                         {"HrsWorked", l.hours}});
    }

    QVariant sheetValue(int number, const char *field)
    {
        return kv::test::storedValue(m_payroll.payrollFolder(), QStringLiteral("BSTAAT"), QStringLiteral("Nommer"),
                                     number, QString::fromLatin1(field));
    }
    QVariant employeeValue(int number, const char *field)
    {
        return kv::test::storedValue(m_payroll.payrollFolder(), QStringLiteral("AANSTEL"), QStringLiteral("Nommer"),
                                     number, QString::fromLatin1(field));
    }
    QVariant bundleValue(int no, const char *field)
    {
        return kv::test::storedValue(m_payroll.payrollFolder(), QStringLiteral("PWMain"), QStringLiteral("No"), no,
                                     QString::fromLatin1(field));
    }

    kv::test::TestPayroll m_payroll;
};

}  // namespace kv::piecework::test
