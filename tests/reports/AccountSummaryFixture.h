#pragma once
// A small payment history for the account summaries: a test payroll with
// its calendar, employees, accounts, month rows and posted amounts set by
// the test, the short date format fixed to dd/MM/yyyy and the desktop
// recorded, so that the workbook shown can be read back.

#include "data/Unitdata.h"
#include "platform/excel/WorkbookValues.h"
#include "platform/rtl/Regional.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Table.h"
#include "reports/ExportSheet.h"
#include "support/TestMainWindow.h"
#include "support/TestPayroll.h"
#include "support/UrlRecorder.h"

#include <QDate>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace kv::reports::test {

// One posted amount of the payment history.
struct Posting {
    int klok;
    int period;
    int account;
    double debiet = 0;
    double krediet = 0;
};

// One month row: its name and first and last period (none: not set up).
struct MonthRow {
    QString month;
    std::optional<int> first;
    std::optional<int> last;
};

class AccountSummaryFixture : public ::testing::Test {
protected:
    AccountSummaryFixture()
        : m_regional({QLatin1Char('.'), QLatin1Char(','), QStringLiteral("dd/MM/yyyy")}),
          m_window(true, QStringLiteral("TOETS"))
    {
        m_previousExports = ExportSheet::exportFolder();
        ExportSheet::setExportFolder(m_exports.path());
    }
    ~AccountSummaryFixture() override { ExportSheet::setExportFolder(m_previousExports); }

    static data::TFormdata &fd() { return *data::Formdata; }

    // Replaces every row of the table with the rows `fill` appends.
    template <typename Fill>
    static void refill(store::Table &table, Fill fill)
    {
        store::OpenFor open(table);
        table.EmptyTable();
        fill(table);
    }

    static void setCompany(const QString &name)
    {
        store::Table &company = *fd().Tablemagt;
        store::OpenFor open(company);
        company.First();
        company.Edit();
        company.FieldByName(QStringLiteral("FirmaNaam")).SetAsString(name);
        company.Post();
    }

    // Periods numbered from `first`, one month each from March 2026.
    static void setPeriods(int first, int count)
    {
        refill(*fd().Table6, [&](store::Table &t) {
            for (int n = first; n < first + count; ++n) {
                const QDate begin = QDate(2026, 3, 1).addMonths(n - first);
                t.Append();
                t.FieldByName(QStringLiteral("Periodenr")).SetAsInteger(n);
                t.FieldByName(QStringLiteral("Begindatum")).SetValue(begin);
                t.FieldByName(QStringLiteral("Einddatum")).SetValue(begin.addMonths(1).addDays(-1));
                t.Post();
            }
        });
    }

    static void setEmployees(const std::vector<std::pair<int, QString>> &people)
    {
        refill(*fd().Table12, [&](store::Table &t) {
            for (const auto &[no, name] : people) {
                t.Append();
                t.FieldByName(QStringLiteral("Nommer")).SetAsInteger(no);
                t.FieldByName(QStringLiteral("Van & voorletters")).SetAsString(name);
                t.Post();
            }
        });
    }

    // Accounts 1 to `count` described "Account 1" and so on.
    static void setAccounts(int count)
    {
        refill(*fd().Table1, [&](store::Table &t) {
            for (int no = 1; no <= count; ++no) {
                t.Append();
                t.FieldByName(QStringLiteral("No")).SetAsInteger(no);
                t.FieldByName(QStringLiteral("Beskrywing")).SetAsString(QStringLiteral("Account %1").arg(no));
                t.Post();
            }
        });
    }

    static void setHistory(const std::vector<Posting> &postings)
    {
        store::Table history;
        history.SetDatabaseName(data::payrollFolder());
        history.SetTableName(QStringLiteral("Trsaksie"));
        refill(history, [&](store::Table &t) {
            for (const Posting &p : postings) {
                t.Append();
                t.FieldByName(QStringLiteral("Klok")).SetAsInteger(p.klok);
                t.FieldByName(QStringLiteral("Periode")).SetAsInteger(p.period);
                t.FieldByName(QStringLiteral("Rekening")).SetAsInteger(p.account);
                if (p.debiet != 0)
                    t.FieldByName(QStringLiteral("Debiet")).SetAsCurrency(p.debiet);
                if (p.krediet != 0)
                    t.FieldByName(QStringLiteral("Krediet")).SetAsCurrency(p.krediet);
                t.Post();
            }
        });
    }

    static void setMonths(const std::vector<MonthRow> &months)
    {
        store::Table rekon;
        rekon.SetDatabaseName(data::payrollFolder());
        rekon.SetTableName(QStringLiteral("Rekon"));
        refill(rekon, [&](store::Table &t) {
            for (const MonthRow &m : months) {
                t.Append();
                t.FieldByName(QStringLiteral("Month")).SetAsString(m.month);
                if (m.first)
                    t.FieldByName(QStringLiteral("StartPer")).SetAsInteger(*m.first);
                if (m.last)
                    t.FieldByName(QStringLiteral("EndPer")).SetAsInteger(*m.last);
                t.Post();
            }
        });
    }

    // The file of the one workbook handed to the desktop so far.
    QString shownPath() const
    {
        EXPECT_EQ(m_desktop.opened.size(), 1) << "workbooks shown";
        return m_desktop.opened.isEmpty() ? QString() : m_desktop.opened.back().toLocalFile();
    }
    // The same, and the desktop forgets it, ready for the next.
    QString takeShownPath()
    {
        const QString path = shownPath();
        m_desktop.opened.clear();
        return path;
    }
    int workbooksShown() const { return int(m_desktop.opened.size()); }

    // The workbooks cannot be written: their folder would lie under a file.
    void breakExportFolder()
    {
        const QString file = m_exports.filePath(QStringLiteral("a file"));
        QFile(file).open(QIODevice::WriteOnly);
        ExportSheet::setExportFolder(file + QStringLiteral("/Exports"));
    }

    kv::test::TestPayroll m_payroll;

private:
    rtl::RegionalOverride m_regional;
    kv::test::TestMainWindow m_window;
    kv::test::UrlRecorder m_desktop;
    QTemporaryDir m_exports;
    QString m_previousExports;
};

}  // namespace kv::reports::test
