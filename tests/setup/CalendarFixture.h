#pragma once
// A test payroll shared by a test suite, with the open payroll named in the
// main window's stand-in, access level 5 and the calendar emptied before
// each test; helpers to fill and read the calendar and the company record.

#include "data/Globals.h"
#include "platform/store/Table.h"
#include "support/TestPayroll.h"

#include <QDate>
#include <QFile>

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace kv::setup::test {

struct Period {
    int no = 0;
    QDate begin;
    QDate end;
    QString status = QStringLiteral("NEE");
    bool operator==(const Period &) const = default;
};

inline void PrintTo(const Period &p, std::ostream *os)
{
    *os << "{" << p.no << ", " << p.begin.toString(Qt::ISODate).toStdString() << " .. "
        << p.end.toString(Qt::ISODate).toStdString() << ", " << p.status.toStdString() << "}";
}

inline QDate d(int y, int m, int day)
{
    return QDate(y, m, day);
}

class CalendarFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_payroll = new kv::test::TestPayroll(); }
    static void TearDownTestSuite()
    {
        delete s_payroll;
        s_payroll = nullptr;
    }

    void SetUp() override
    {
        data::ProgramFolder = s_payroll->programFolder();
        data::mainWindow().SetStelsel(QStringLiteral("TOETS"));
        data::UserLevel = 5;
        dialogs().clear();
        QFile::remove(s_payroll->payrollFolder() + QStringLiteral("/RESET.INI"));
        calendar().Open();
        calendar().EmptyTable();
        company().Open();
        setCompany(QStringLiteral("Weekliks"), 1);
        calendar().Close();
        company().Close();
    }

    void TearDown() override
    {
        s_payroll->formdata().closeAll();
        EXPECT_EQ(dialogs().problems(), QString());
    }

    static store::Table &calendar() { return *s_payroll->formdata().Table6; }
    static store::Table &company() { return *s_payroll->formdata().Tablemagt; }
    static ui::ScriptedDialogs &dialogs() { return s_payroll->dialogs(); }
    static QString payrollFile(const QString &name) { return s_payroll->payrollFolder() + QLatin1Char('/') + name; }

    // Sets the company's pay frequency and current period (company open).
    static void setCompany(const QString &frequency, int current)
    {
        company().First();
        company().Edit();
        company()["BetaalPeriode"].SetAsString(frequency);
        company()["Periode"].SetAsInteger(current);
        company()["BPerDatum"].Clear();
        company()["EPerDatum"].Clear();
        company().Post();
    }

    // Appends a calendar row (calendar open).
    static void addPeriod(const Period &p)
    {
        calendar().Append();
        calendar()["Periodenr"].SetAsInteger(p.no);
        if (p.begin.isValid())
            calendar()["Begindatum"].SetValue(p.begin);
        if (p.end.isValid())
            calendar()["Einddatum"].SetValue(p.end);
        calendar()["Opdateer"].SetAsString(p.status);
        calendar().Post();
    }

    // The calendar in key order; the calendar is left where it was.
    static std::vector<Period> periods()
    {
        store::Table t;
        t.SetDatabaseName(s_payroll->payrollFolder());
        t.SetTableName(QStringLiteral("PERIODES"));
        t.Open();
        std::vector<Period> out;
        for (t.First(); !t.Eof(); t.Next())
            out.push_back({t["Periodenr"].AsInteger(), t["Begindatum"].AsDate(), t["Einddatum"].AsDate(),
                           t["Opdateer"].AsString()});
        return out;
    }

    static std::pair<QDate, QDate> companyDates()
    {
        store::Table t;
        t.SetDatabaseName(s_payroll->payrollFolder());
        t.SetTableName(QStringLiteral("FIRMA"));
        t.Open();
        return {t["BPerDatum"].AsDate(), t["EPerDatum"].AsDate()};
    }

    static inline kv::test::TestPayroll *s_payroll = nullptr;
};

}  // namespace kv::setup::test
