// The pay-sheet history: its filter, the UIF status and recalculation, the
// filtered rebuild of the payment history and the CSV export, over posted
// pay sheets put straight into the payroll.

#include "payrun/PaysheetHistory.h"
#include "payrun/PostedCorrections.h"
#include "payrun/UnitPaysheet.h"

#include "data/Globals.h"
#include "data/Unitdata.h"
#include "platform/report/Painter.h"
#include "platform/rtl/Regional.h"
#include "platform/rtl/TextFile.h"
#include "platform/store/Database.h"
#include "platform/store/Table.h"
#include "support/TestMainWindow.h"
#include "support/TestPayroll.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QVariantMap>

#include <cmath>

#include <gtest/gtest.h>

static void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace kv::payrun {
namespace {

using store::Table;

class History : public ::testing::Test {
protected:
    History() : m_regional({QLatin1Char(','), QLatin1Char(' '), "dd/MM/yyyy"})
    {
        data::UserLevel = 5;
        for (Table *t : {fd().Tablemagt, fd().Table1, fd().Table6, fd().Table4, fd().Table25, fd().Table12})
            t->Open();
        set(*fd().Tablemagt, {{"BetaalPeriode", "Maandeliks"},
                              {"Periode", 2},
                              {"BPeriode", 1},
                              {"BPerDatum", QDate(2025, 6, 1)},
                              {"EPerDatum", QDate(2025, 6, 30)}});
        addPeriod(1, {2025, 3, 1}, {2025, 3, 31});
        addPeriod(2, {2025, 4, 1}, {2025, 4, 30});
        addPeriod(3, {2025, 5, 1}, {2025, 5, 31});
        chart({{1, 1.0}, {2, 1.0}, {3, 0.0}}, 15000);
    }
    ~History() override
    {
        data::UserLevel = 0;
        fd().closeAll();
    }

    data::TFormdata &fd() { return *data::Formdata; }
    ui::ScriptedDialogs &dialogs() { return m_payroll.dialogs(); }

    static void set(Table &t, const QVariantMap &values)
    {
        t.First();
        t.Edit();
        for (auto it = values.begin(); it != values.end(); ++it)
            t.FieldByName(it.key()).SetValue(it.value());
        t.Post();
    }
    static void append(Table &t, const QVariantMap &values)
    {
        t.Append();
        for (auto it = values.begin(); it != values.end(); ++it)
            t.FieldByName(it.key()).SetValue(it.value());
        t.Post();
    }
    void addPeriod(int number, QDate begin, QDate end)
    {
        append(*fd().Table6, {{"Periodenr", number}, {"Begindatum", begin}, {"Einddatum", end}});
    }
    // The UIF rates of earning accounts and the ceiling of account 12.
    void chart(const std::vector<std::pair<int, double>> &rates, double ceiling)
    {
        rows(QStringLiteral("DELETE FROM REKENING"));
        fd().Table1->Refresh();
        for (int account = 1; account <= 20; ++account) {
            double rate = 0;
            for (const auto &[n, r] : rates)
                if (n == account)
                    rate = r;
            append(*fd().Table1, {{"No", account}, {"WVF", rate}, {"Plafon", account == 12 ? ceiling : 0.0}});
        }
    }
    void posted(int period, int number, const QVariantMap &values)
    {
        QVariantMap row{{"Periode", period},
                        {"Nommer", number},
                        {"Naam", QStringLiteral("Employee %1").arg(number)},
                        {"Betaal", "Betaal"},
                        {"WVF", "Geregistreer"}};
        for (auto it = values.begin(); it != values.end(); ++it)
            row.insert(it.key(), it.value());
        append(*fd().Table25, row);
    }
    QStringList rows(const QString &sql)
    {
        store::StatementLease st = fd().Table25->database().prepare(sql);
        QStringList out;
        while (st.step()) {
            QStringList cells;
            for (int i = 0; i < st.columnCount(); ++i)
                cells << (st.columnIsNull(i) ? QStringLiteral("-") : st.column(i).toString());
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
    QString postedText(int period, int number, const char *field)
    {
        return rows(QStringLiteral("SELECT %1 FROM Bstaat1 WHERE Periode = %2 AND Nommer = %3")
                        .arg(QString::fromLatin1(field))
                        .arg(period)
                        .arg(number))
            .value(0);
    }
    void filter(const PostedSelection &selection)
    {
        fd().Table25->SetFilter(selection.filterText());
        fd().Table25->SetFiltered(selection.any());
    }

    rtl::RegionalOverride m_regional;
    kv::test::TestMainWindow m_window{true};
    kv::test::TestPayroll m_payroll;
};

TEST_F(History, TheFilterTextQuotesTheWorkGroupAndJoinsByAnd)
{
    const struct {
        PostedSelection selection;
        const char *text;
    } cases[] = {
        {{7, 112, QStringLiteral("Pakhuis")}, "(Periode = 7)AND(Nommer = 112)AND(Werkspan = 'Pakhuis')"},
        {{std::nullopt, 5, QStringLiteral("Span 'A'")}, "(Nommer = 5)AND(Werkspan = 'Span ''A''')"},
        {{3, std::nullopt, std::nullopt}, "(Periode = 3)"},
        {{}, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.selection.filterText(), QString::fromUtf8(c.text));
    EXPECT_EQ(employeeNumber(QStringLiteral(" 112 ")), 112);
    for (const char *bad : {"1) or (1=1", "", "12a", "1.5"})
        EXPECT_FALSE(employeeNumber(QString::fromLatin1(bad))) << bad;
}

TEST_F(History, TheUifIsWorkedOutAgainRoundedAndCappedAtThePeriodsCeiling)
{
    posted(1, 1, {{"Bedr1", 12000.0}, {"Bedr2", 9000.0}, {"Bedrag2", 177.12}, {"Opmerking", "as posted"}});
    posted(1, 2, {{"Bedr1", 5000.0}, {"Bedr2", 1000.0}, {"Bedr3", 400.0}, {"Bedrag2", 64.0}});
    posted(1, 3, {{"Bedr1", 333.33}, {"Bedrag2", 3.0}});
    posted(1, 4, {{"Bedr1", 5000.0}, {"Bedrag2", 9.0}, {"WVF", "Ongeregistreer"}});
    posted(1, 5, {{"Bedr1", 5000.0}, {"Bedrag2", 9.0}, {"Betaal", "Betaal nie"}});
    posted(1, 6, {{"Bedr1", 15000.0}, {"Bedrag2", 1.0}});  // at the ceiling: the rate path
    EXPECT_EQ(recalculateUif(*fd().Table25, uifRates(fd())), 4);
    EXPECT_EQ(postedText(1, 1, "Bedrag2"), QStringLiteral("150"));
    EXPECT_EQ(postedText(1, 1, "Opmerking"), QStringLiteral("as posted"));
    EXPECT_EQ(postedText(1, 2, "Bedrag2"), QStringLiteral("60"));
    EXPECT_EQ(postedText(1, 2, "Opmerking"), QStringLiteral("UIF has been edited. Previous Value:\u00A0"
                                                            "64"));
    EXPECT_EQ(postedText(1, 3, "Bedrag2"), QStringLiteral("3.33"));  // not 3.3333
    EXPECT_EQ(postedText(1, 4, "Bedrag2"), QStringLiteral("9"));
    EXPECT_EQ(postedText(1, 5, "Bedrag2"), QStringLiteral("9"));
    EXPECT_EQ(postedText(1, 6, "Bedrag2"), QStringLiteral("150"));

    // Twice: the first result is the previous value, in the regional form.
    EXPECT_EQ(recalculateUif(*fd().Table25, uifRates(fd())), 4);
    EXPECT_EQ(postedText(1, 3, "Opmerking"), QStringLiteral("UIF has been edited. Previous Value:\u00A0"
                                                            "3,33"));
}

TEST_F(History, AWeeklyPayrollIsCappedAtTheWeeksShareOfTheCeiling)
{
    set(*fd().Tablemagt, {{"BetaalPeriode", "Weekliks"}});
    const UifRates rates = uifRates(fd());
    EXPECT_DOUBLE_EQ(rates.ceiling, 3461.54);  // 15000 x 12 / 52
    posted(1, 1, {{"Bedr1", 4000.0}, {"Bedrag2", 40.0}});
    posted(1, 2, {{"Bedr1", 3000.0}, {"Bedrag2", 40.0}});
    recalculateUif(*fd().Table25, rates);
    EXPECT_EQ(postedText(1, 1, "Bedrag2"), QStringLiteral("34.62"));
    EXPECT_EQ(postedText(1, 2, "Bedrag2"), QStringLiteral("30"));

    set(*fd().Tablemagt, {{"BetaalPeriode", "Soms"}});
    EXPECT_ANY_THROW(uifRates(fd()));
    rows(QStringLiteral("DELETE FROM REKENING WHERE No = 12"));
    fd().Table1->Refresh();
    set(*fd().Tablemagt, {{"BetaalPeriode", "Maandeliks"}});
    EXPECT_ANY_THROW(uifRates(fd()));
}

TEST_F(History, TheFilteredRebuildEqualsThePeriodRebuildPerPeriod)
{
    for (int period : {1, 2})
        for (int number : {1, 2})
            posted(period, number,
                   {{"Bedr1", 1000.0 * number + period},
                    {"Hoev1", 1.0},
                    {"Tarief1", 1000.0 * number + period},
                    {"Beskr1", "Basic"},
                    {"Kode01", "3601"},
                    {"Bedrag1", 100.0 * number},
                    {"Kode11", "4102"},
                    {"SDLAmount", 10.0 * number}});
    posted(2, 3, {{"Bedr1", 500.0}, {"Betaal", "Betaal nie"}});
    const QString all = QStringLiteral("SELECT Periode, Klok, Rekening, Datum, Hoev, Tarief, Beskrywing, Kode, Debiet, "
                                       "Krediet, Verwysing FROM Trsaksie ORDER BY rowid");
    rebuildPeriodHistory(fd(), 1, {2025, 3, 31}, QStringLiteral("Klerk"));
    rebuildPeriodHistory(fd(), 2, {2025, 4, 30}, QStringLiteral("Klerk"));
    const QStringList perPeriod = rows(all);
    ASSERT_EQ(perPeriod.size(), 12);
    rows(QStringLiteral("DELETE FROM Trsaksie"));

    EXPECT_EQ(rebuildPostedHistory(fd(), {}, QStringLiteral("Klerk")), 12);
    EXPECT_EQ(rows(all), perPeriod);
    rows(QStringLiteral("DELETE FROM Trsaksie"));

    // One employee over both periods: the same rows, his only.
    int steps = 0;
    EXPECT_EQ(rebuildPostedHistory(fd(), {std::nullopt, 2, std::nullopt}, QStringLiteral("Klerk"), [&] { ++steps; }),
              6);
    EXPECT_EQ(steps, 2);
    QStringList his;
    for (const QString &row : perPeriod)
        if (row.section(QLatin1Char('|'), 1, 1) == QLatin1String("2"))
            his << row;
    EXPECT_EQ(rows(all), his);
    EXPECT_EQ(historyRowCount(fd(), PostedSelection{2, std::nullopt, std::nullopt}), 3);
    EXPECT_EQ(postedSheetCount(fd(), PostedSelection{2, std::nullopt, std::nullopt}), 3);
}

TEST_F(History, TheExportWritesEveryRowByteForByte)
{
    posted(1, 1, {{"Naam", "Smith, J"}, {"Totverd", 12.5}, {"Bedrag2", 0.13}, {"Bedrag1", 0.0}, {"SDLAmount", 1.0}});
    posted(1, 2, {{"Naam", "=HYPERLINK(1)"}, {"Totverd", 12345678.9}, {"Betaal", "Betaal nie"}});
    posted(1, 3, {{"Naam", "Kruger Ä"}, {"Totverd", 100.0}});
    const QStringList lines = historyExportLines(*fd().Table25);
    const QString path = QDir(m_payroll.payrollFolder()).filePath(QStringLiteral("Paysheet_Export.csv"));
    rtl::WriteTextFile(path, lines);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(),
              QByteArray("EXPORT DATA FROM KOVALDI\r\n"
                         "Period,Number,Name,Surname,Gross,UIF,PAYE,SDL\r\n"
                         "1,1,\"Smith, J\",\"Smith, J\",     12.50,      0.13,      0.00,      1.00\r\n"
                         "1,2,'=HYPERLINK(1),'=HYPERLINK(1),12345678.90,      0.00,      0.00,      0.00\r\n"
                         "1,3,Kruger \xC4,Kruger \xC4,    100.00,      0.00,      0.00,      0.00\r\n"));
}

TEST_F(History, TheSummaryListsThePaidRowsAndTheirTotals)
{
    posted(1, 1, {{"Bedr1", 1000.0}, {"Bedr3", 50.0}, {"Totverd", 1050.0}, {"Kontver", 1050.0}, {"Beskr1", "Basic"}});
    posted(1, 2, {{"Bedr1", 2000.5}, {"Totverd", 2000.5}, {"Kontver", 1500.0}, {"Beskr1", "Basic"}});
    posted(1, 3, {{"Bedr1", 999.0}, {"Totverd", 999.0}, {"Betaal", "Betaal nie"}});
    const report::Document summary = historySummary(fd(), *fd().Table25, QStringLiteral("Workgroup : B"));
    ASSERT_EQ(summary.pageCount(), 1);
    const report::Page &page = summary.pages[0];
    EXPECT_EQ(page.orientation, report::Orientation::Landscape);
    EXPECT_NE(page.findText(QStringLiteral("Workgroup : B")), nullptr);
    const QStringList lines = page.texts(report::BandKind::MasterData);
    EXPECT_EQ(lines.size(), 2 * 14);  // the unpaid row is left out
    EXPECT_EQ(lines.mid(0, 3), (QStringList{"1", "Employee 1", "1 000,00"}));
    const QStringList totals = page.texts(report::BandKind::Summary);
    EXPECT_TRUE(totals.contains(QStringLiteral("3 000,50"))) << totals.join('|').toStdString();
    EXPECT_TRUE(totals.contains(QStringLiteral("2 550,00"))) << totals.join('|').toStdString();
}

// A payroll's own descriptions of 20 characters, the longest name and a high
// earner's amounts: every heading, line and total stands whole in its box,
// and each total stands under its own column, headed as the column is.
TEST_F(History, TheSummaryHeadingsFitAndEachTotalStandsUnderItsColumn)
{
    QVariantMap sheet{{"Naam", "Van der Westhuizen-Bezuidenh."}, {"Totverd", 1234567.89}, {"Kontver", 1234567.89}};
    const char *const descriptions[] = {
        "Basic salary",     "Overtime 1.5",     "Overtime Sunday x2.0", "Travel allowance",    "Standby",
        "Production bonus", "Acting allowance", "Night shift premium",  "Commission on sales", "Leave paid out 2025"};
    for (int n = 1; n <= 10; ++n) {
        sheet.insert(QStringLiteral("Beskr%1").arg(n), QString::fromLatin1(descriptions[n - 1]));
        sheet.insert(QStringLiteral("Bedr%1").arg(n), 123456.78 * n);
    }
    posted(1, 1, sheet);
    posted(1, 2, {{"Bedr4", 10.0}, {"Totverd", 10.0}, {"Kontver", 10.0}});
    fd().Table25->First();  // the sheet the form stands on names the columns
    const report::Document summary = historySummary(fd(), *fd().Table25, QString());
    ASSERT_EQ(summary.pageCount(), 1);
    const report::Page &page = summary.pages[0];

    constexpr double kDotsPerMm = 300 / 25.4;  // a printer's resolution
    for (const report::PlacedItem &item : page.items) {
        const report::BandKind band = page.bands[item.band].kind;
        if (band == report::BandKind::PageHeader || band == report::BandKind::MasterData
            || band == report::BandKind::Summary) {
            EXPECT_TRUE(report::textFitsBox(item, kDotsPerMm))
                << "\"" << item.text.toStdString() << "\" in " << item.rect.width << " mm";
        }
    }

    // The texts of a band's items that start where the column starts.
    const auto at = [&page](report::BandKind kind, const report::PlacedItem &column) {
        QStringList texts;
        for (const report::PlacedItem &item : page.items)
            if (page.bands[item.band].kind == kind && item.isText()
                && std::abs(item.rect.left - column.rect.left) < 0.01
                && std::abs(item.rect.width - column.rect.width) < 0.01)
                texts << item.text;
        return texts;
    };
    const struct {
        const char *field;
        QString heading;
        const char *total;
    } columns[] = {
        {"Bedr1", "Basic salary", "123 456,78"},     {"Bedr3", "Overtime Sunday x2.0", "370 370,34"},
        {"Bedr4", "Travel allowance", "493 837,12"}, {"Bedr10", "Leave paid out 2025", "1 234 567,80"},
        {"Totverd", "Gross", "1 234 577,89"},        {"Kontver", "Cash Portion", "1 234 577,89"},
    };
    for (const auto &c : columns) {
        SCOPED_TRACE(c.field);
        const report::PlacedItem *line = page.find(QString::fromLatin1(c.field));
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(at(report::BandKind::PageHeader, *line), QStringList{c.heading});
        EXPECT_EQ(at(report::BandKind::Summary, *line), (QStringList{c.heading, QString::fromLatin1(c.total)}));
    }
}

TEST_F(History, TheFormFiltersRefusesAnInjectedEmployeeAndPutsTheDatesBack)
{
    for (int period : {1, 2})
        for (int number : {1, 2})
            posted(period, number, {{"Werkspan", number == 1 ? "Span 'A'" : "B"}, {"WVF", "Ongeregistreer"}});
    {
        TFormPaysheet form;
        store::Table &company = *fd().Tablemagt;
        EXPECT_EQ(company.FieldByName(QStringLiteral("BPerDatum")).AsDate(), QDate(2025, 3, 1));
        EXPECT_EQ(company.FieldByName(QStringLiteral("EPerDatum")).AsDate(), QDate(2025, 5, 31));
        set(company, {{"BPeriode", 2}});
        form.PeriodBox->setChecked(true);
        form.CheckBoxClick(TFormPaysheet::Box::Period);
        EXPECT_EQ(company.FieldByName(QStringLiteral("BPerDatum")).AsDate(), QDate(2025, 4, 1));
        EXPECT_EQ(fd().Table25->RecordCount(), 2);

        form.EmployeeEdit->setText(QStringLiteral("1) or (1=1"));
        form.EmployeeBox->setChecked(true);
        form.CheckBoxClick(TFormPaysheet::Box::Employee);
        EXPECT_TRUE(dialogs().last().text.contains(QStringLiteral("\"1) or (1=1\"")));
        EXPECT_FALSE(form.EmployeeBox->isChecked());
        EXPECT_EQ(fd().Table25->Filter(), QStringLiteral("(Periode = 2)"));
        dialogs().answer(ui::mrYes);
        form.MarkAllClick(kRegistered);
        EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM Bstaat1 WHERE WVF = 'Geregistreer'")).value(0),
                  QStringLiteral("2"));

        set(company, {{"BWspan", "Span 'A'"}});
        form.WorkgroupBox->setChecked(true);
        form.CheckBoxClick(TFormPaysheet::Box::Workgroup);
        EXPECT_EQ(fd().Table25->RecordCount(), 1);
        dialogs().answer(ui::mrYes, QStringLiteral("Change current worker's Status?"));
        form.ChangeStatusClick();
        EXPECT_EQ(postedText(2, 1, "WVF"), QStringLiteral("Ongeregistreer"));

        form.PeriodBox->setChecked(false);
        form.CheckBoxClick(TFormPaysheet::Box::Period);
        EXPECT_EQ(company.FieldByName(QStringLiteral("BPerDatum")).AsDate(), QDate(2025, 3, 1));
        EXPECT_EQ(fd().Table25->RecordCount(), 2);
        form.ExitClick();
    }
    store::Table &company = *fd().Tablemagt;
    company.First();
    EXPECT_EQ(company.FieldByName(QStringLiteral("BPerDatum")).AsDate(), QDate(2025, 6, 1));
    EXPECT_EQ(company.FieldByName(QStringLiteral("EPerDatum")).AsDate(), QDate(2025, 6, 30));
    EXPECT_EQ(company.FieldByName(QStringLiteral("BPeriode")).AsInteger(), 2);
    EXPECT_FALSE(fd().Table25->Filtered());
}

}  // namespace
}  // namespace kv::payrun
