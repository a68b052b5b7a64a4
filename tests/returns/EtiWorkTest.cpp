// The ETI work tables of a small monthly and a small weekly payroll: the
// month figures gathered from the history, the amounts under each month's
// bands, and the posting of the differences with its file, its EMP201 rows
// and its one transaction.

#include "data/Globals.h"
#include "data/Unitdata.h"
#include "platform/ini/IniFile.h"
#include "platform/rtl/Regional.h"
#include "platform/rtl/TextFile.h"
#include "platform/store/Database.h"
#include "platform/store/Table.h"
#include "returns/EtiPosting.h"
#include "returns/EtiReport.h"
#include "returns/EtiWork.h"
#include "returns/UnitETI.h"
#include "platform/excel/Workbook.h"
#include "platform/excel/WorkbookValues.h"
#include "platform/report/Document.h"
#include "platform/report/Report.h"
#include "platform/ui/Dialogs.h"
#include "support/UrlRecorder.h"
#include "support/TestPayroll.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <stdexcept>

namespace kv::returns::eti::test {

namespace {

class EtiWork : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_payroll = new kv::test::TestPayroll(); }
    static void TearDownTestSuite()
    {
        delete s_payroll;
        s_payroll = nullptr;
    }

    void SetUp() override
    {
        m_programFolder = data::ProgramFolder;
        data::ProgramFolder = s_payroll->programFolder();
        data::mainWindow().SetStelsel(QStringLiteral("TOETS"));
        fd().closeAll();
        for (const char *table : {"PERIODES", "AANSTEL", "Ontslag", "Trsaksie", "Bstaat1", "ETI_split", "ETIReport"})
            exec(QStringLiteral("DELETE FROM %1").arg(name(table)));
        exec(QStringLiteral("DELETE FROM %1").arg(fd().EMP_Detail->qualifiedName()));
        exec(QStringLiteral("UPDATE %1 SET ETI = CASE WHEN No IN (1, 2) THEN 1 ELSE 0 END").arg(name("REKENING")));
        exec(QStringLiteral("UPDATE %1 SET Belastingjaar = 2026").arg(name("FIRMA")));
        QFile::remove(etiIniPath(s_payroll->payrollFolder()));
        for (const QString &f : QDir(s_payroll->payrollFolder()).entryList({QStringLiteral("ETI_Verskille.*")}))
            QFile::remove(QDir(s_payroll->payrollFolder()).filePath(f));
        s_payroll->dialogs().clear();
    }

    void TearDown() override
    {
        fd().closeAll();
        data::ProgramFolder = m_programFolder;
    }

    static data::TFormdata &fd() { return s_payroll->formdata(); }
    static QString name(const char *table)
    {
        return store::quoteIdent(QStringLiteral("main")) + QLatin1Char('.')
               + store::quoteIdent(QString::fromLatin1(table));
    }
    static void exec(const QString &sql, const QVariantList &values = {})
    {
        fd().Table12->database().exec(sql, values);
    }
    static QVariant scalar(const QString &sql, const QVariantList &values = {})
    {
        return fd().Table12->database().scalar(sql, values);
    }

    static void monthlyCalendar(int postedUpTo)
    {
        for (int k = 1; k <= 12; ++k) {
            const QDate first = QDate(2025, 3, 1).addMonths(k - 1);
            addPeriod(k, first, QDate(first.year(), first.month(), first.daysInMonth()), k <= postedUpTo);
        }
    }
    static void weeklyCalendar(int postedUpTo)
    {
        for (int k = 1; k <= 52; ++k) {
            const QDate end = QDate(2025, 3, 10).addDays(7 * (k - 1));
            addPeriod(k, end.addDays(-6), end, k <= postedUpTo);
        }
    }
    static void addPeriod(int number, const QDate &begin, const QDate &end, bool posted)
    {
        exec(QStringLiteral("INSERT INTO %1 (Periodenr, Begindatum, Einddatum, Opdateer) VALUES (?, ?, ?, ?)")
                 .arg(name("PERIODES")),
             {number, begin.toString(Qt::ISODate), end.toString(Qt::ISODate),
              posted ? QStringLiteral("JA") : QStringLiteral("NEE")});
    }
    static void addEmployee(int number, const QString &surname, const QDate &birth, const QDate &start,
                            const QDate &end = QDate())
    {
        exec(QStringLiteral("INSERT INTO %1 (Nommer, \"Van & voorletters\", Geboortedatum, \"ID nommer\", "
                            "\"Datum indiens\", Werksure) VALUES (?, ?, ?, ?, ?, 20)")
                 .arg(name("AANSTEL")),
             {number, surname, birth.toString(Qt::ISODate), QStringLiteral("0001155800085"),
              start.toString(Qt::ISODate)});
        exec(QStringLiteral("INSERT INTO %1 (Nr, Nommer, Indiensdatum, Ontslagdatum) VALUES (?, ?, ?, ?)")
                 .arg(name("Ontslag")),
             {number, number, start.toString(Qt::ISODate),
              end.isValid() ? QVariant(end.toString(Qt::ISODate)) : QVariant()});
    }
    static void addHistory(int employee, int period, int account, double debit, double credit)
    {
        exec(QStringLiteral("INSERT INTO %1 (Klok, Periode, Rekening, Debiet, Krediet) VALUES (?, ?, ?, ?, ?)")
                 .arg(name("Trsaksie")),
             {employee, period, account, debit, credit});
    }
    static void addPaySheet(int employee, int period, const char *paid, double quantity, double hours)
    {
        exec(QStringLiteral("INSERT INTO %1 (Nommer, Periode, Betaal, Hoev1, UreGewerk) VALUES (?, ?, ?, ?, ?)")
                 .arg(name("Bstaat1")),
             {employee, period, QString::fromLatin1(paid), quantity, hours});
    }
    // A month's paid period: gross on account 1, a PAYE deduction that does
    // not count, and the ETI the pay run booked.
    static void payPeriod(int employee, int period, double gross, double bookedEti, double hours)
    {
        addHistory(employee, period, 1, 0, gross);
        addHistory(employee, period, 11, 100, 0);
        if (bookedEti > 0)
            addHistory(employee, period, 24, bookedEti, 0);
        addPaySheet(employee, period, "Betaal", 0, hours);
    }

    static QVariant monthField(int employee, int month, const char *field)
    {
        return scalar(QStringLiteral("SELECT %1 FROM %2 WHERE No = ? AND Month = ?")
                          .arg(store::quoteIdent(QString::fromLatin1(field)), name("ETIReport")),
                      {employee, month});
    }
    static double money(int employee, int month, const char *field)
    {
        return monthField(employee, month, field).toDouble();
    }

    // Three employees of a monthly payroll with March to May paid.
    static void monthlyPayroll()
    {
        monthlyCalendar(3);
        addEmployee(1, QStringLiteral("Dlamini T"), QDate(2000, 1, 15), QDate(2024, 11, 1));
        addEmployee(2, QStringLiteral("Smith, J"), QDate(1980, 6, 1), QDate(2020, 2, 1));
        addEmployee(3, QStringLiteral("Nkosi P"), QDate(1999, 1, 1), QDate(2023, 6, 1), QDate(2025, 4, 15));
        for (int period = 1; period <= 3; ++period)
            payPeriod(1, period, 2200, 1000, 160);
        payPeriod(2, 1, 5000, 500, 0);
        addPaySheet(2, 1, "Betaal nie", 0, 50);
        exec(QStringLiteral("UPDATE %1 SET Hoev1 = 20 WHERE Nommer = 2 AND Betaal = 'Betaal'").arg(name("Bstaat1")));
        payPeriod(3, 1, 3000, 0, 160);
        payPeriod(3, 2, 3000, 0, 160);
    }

    static PostingContext context()
    {
        PostingContext c;
        c.payrollFolder = s_payroll->payrollFolder();
        c.payrollName = QStringLiteral("TOETS");
        c.user = QStringLiteral("Klerk");
        c.today = QDate(2025, 6, 10);
        c.stamp = QDateTime(c.today, QTime(9, 30));
        return c;
    }

    static int historyRows() { return scalar(QStringLiteral("SELECT count(*) FROM %1").arg(name("Trsaksie"))).toInt(); }
    static QStringList etiRows()
    {
        QStringList rows;
        store::StatementLease st = fd().Table12->database().prepare(
            QStringLiteral("SELECT Klok, Periode, Verwysing, Beskrywing, Debiet, Krediet, Bygewerk, Kode FROM %1 "
                           "WHERE Rekening = 24 AND Kode = '4118' ORDER BY rowid")
                .arg(name("Trsaksie")));
        while (st.step()) {
            QStringList fields;
            for (int i = 0; i < 8; ++i)
                fields << (st.columnIsNull(i) ? QStringLiteral("-") : st.column(i).toString());
            rows << fields.join(QLatin1Char(' '));
        }
        return rows;
    }
    static QStringList declared()
    {
        QStringList rows;
        store::StatementLease st = fd().Table12->database().prepare(
            QStringLiteral("SELECT Payroll, Code, Month, FinYear, Amount, BPer, EPer, BDate, EDate FROM %1 "
                           "ORDER BY Inc")
                .arg(fd().EMP_Detail->qualifiedName()));
        while (st.step()) {
            QStringList fields;
            for (int i = 0; i < 9; ++i)
                fields << st.column(i).toString();
            rows << fields.join(QLatin1Char(' '));
        }
        return rows;
    }

    static kv::test::TestPayroll *s_payroll;

private:
    QString m_programFolder;
    rtl::RegionalOverride m_regional{{QLatin1Char('.'), QLatin1Char(','), QStringLiteral("yyyy/MM/dd")}};
};

kv::test::TestPayroll *EtiWork::s_payroll = nullptr;

}  // namespace

TEST_F(EtiWork, MonthlyPayrollMonthFigures)
{
    monthlyPayroll();
    const PrepareCounts counts = prepareEtiData(fd(), 8);
    EXPECT_EQ(counts.employees, 3);
    EXPECT_EQ(counts.periodRows, 36);
    EXPECT_EQ(counts.monthRows, 36);

    EXPECT_EQ(money(1, 3, "Gross"), 2200);
    EXPECT_EQ(money(1, 3, "ETI"), 1000);
    EXPECT_EQ(money(1, 3, "Hrs"), 160);
    EXPECT_EQ(monthField(1, 3, "StartPer").toInt(), 1);
    EXPECT_EQ(monthField(1, 3, "EndPer").toInt(), 1);
    EXPECT_EQ(monthField(1, 3, "PerEndDate").toString(), QStringLiteral("2025-03-31"));
    EXPECT_EQ(monthField(1, 3, "StartDate").toString(), QStringLiteral("2024-11-01"));
    EXPECT_EQ(money(1, 3, "MNo"), 5);
    EXPECT_EQ(money(1, 4, "MNo"), 6);
    // The deduction account does not count; days times the hours factor
    // where no hours were entered; an unpaid sheet adds no hours.
    EXPECT_EQ(money(2, 3, "Gross"), 5000);
    EXPECT_EQ(money(2, 3, "Hrs"), 160);
    // The employment that ended on 15 April.
    EXPECT_EQ(money(3, 4, "FullHrs"), 1);
    EXPECT_EQ(money(3, 3, "FullHrs"), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Bklere9 FROM %1 WHERE Nommer = 3").arg(name("AANSTEL"))).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT FullHours FROM %1 WHERE Klok = 1 AND Periode = 1").arg(name("ETI_split")))
                  .toDouble(),
              160);

    const QStringList warned = applyEtiRule(fd(), Rule::Current, qint64(0));
    EXPECT_TRUE(warned.isEmpty());
    EXPECT_EQ(money(1, 3, "ETI_m"), 1500);  // March 2025: the 2022 bands
    EXPECT_EQ(money(1, 4, "ETI_m"), 1320);  // April 2025: 60 % of 2 200
    EXPECT_EQ(money(1, 5, "ETI_m"), 1320);
    EXPECT_EQ(money(2, 3, "ETI_m"), 0);    // 44 years old
    EXPECT_EQ(money(3, 3, "ETI_m"), 750);  // month 22: the second year
    EXPECT_EQ(money(3, 4, "ETI_m"), 750);

    const SummaryTotals totals = summarizeEti(fd());
    EXPECT_EQ(totals.booked[3], 1500 * kUnitsPerRand);
    EXPECT_EQ(totals.calculated[3], 2250 * kUnitsPerRand);
    EXPECT_EQ(totalText(12 * kUnitsPerRand + 5000), QStringLiteral("       12.50"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT EPer FROM %1 WHERE Nommer = 2").arg(name("ETIMaand"))).toInt(), 12);
}

TEST_F(EtiWork, MinimumWageZeroesAndListsOnce)
{
    monthlyPayroll();
    prepareEtiData(fd(), 8);
    const QStringList warned = applyEtiRule(fd(), Rule::Current, qint64(4067) * kUnitsPerRand);
    EXPECT_EQ(warned, QStringList({QStringLiteral("1, Dlamini T's Gross_m was under the minimum wage."),
                                   QStringLiteral("3, Nkosi P's Gross_m was under the minimum wage.")}));
    EXPECT_EQ(money(1, 3, "ETI_m"), 0);
    EXPECT_EQ(money(1, 6, "ETI_m"), 0);
}

TEST_F(EtiWork, MonthWithoutPeriodsHasNoDates)
{
    monthlyCalendar(3);
    exec(QStringLiteral("DELETE FROM %1 WHERE Periodenr = 3").arg(name("PERIODES")));  // no period in May
    addEmployee(1, QStringLiteral("Dlamini T"), QDate(2000, 1, 15), QDate(2024, 11, 1), QDate(2025, 5, 20));
    prepareEtiData(fd(), 8);
    EXPECT_EQ(monthField(1, 5, "StartPer").toInt(), 0);
    EXPECT_TRUE(monthField(1, 5, "PerEndDate").isNull());
    EXPECT_EQ(money(1, 5, "FullHrs"), 0);
}

TEST_F(EtiWork, WeeklyPayrollMonthFigures)
{
    weeklyCalendar(17);
    addEmployee(1, QStringLiteral("Dlamini T"), QDate(2000, 1, 15), QDate(2025, 3, 3));
    for (int period = 1; period <= 17; ++period)
        payPeriod(1, period, 600, 300, 40);
    prepareEtiData(fd(), 8);
    applyEtiRule(fd(), Rule::Current, qint64(0));
    struct {
        int month;
        double gross, hours, eti, mno, etiM;
    } cases[] = {
        {3, 2400, 160, 1200, 1, 1500},  // periods 1 to 4, the 2022 bands
        {4, 2400, 160, 1200, 2, 1440},  // periods 5 to 8, 60 % of 2 400
        {6, 3000, 200, 1500, 4, 1500},  // five periods end in June
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.month);
        EXPECT_EQ(money(1, c.month, "Gross"), c.gross);
        EXPECT_EQ(money(1, c.month, "Hrs"), c.hours);
        EXPECT_EQ(money(1, c.month, "ETI"), c.eti);
        EXPECT_EQ(money(1, c.month, "MNo"), c.mno);
        EXPECT_EQ(money(1, c.month, "ETI_m"), c.etiM);
    }
    EXPECT_EQ(monthField(1, 6, "StartPer").toInt(), 13);
    EXPECT_EQ(monthField(1, 6, "EndPer").toInt(), 17);
}

TEST_F(EtiWork, PostingRowsFileAndDeclaration)
{
    monthlyPayroll();
    prepareEtiData(fd(), 8);
    applyEtiRule(fd(), Rule::Current, qint64(0));
    ini::IniFile(etiIniPath(s_payroll->payrollFolder())).WriteString("ETI", "FileNr", "7");

    const PostingResult result = postEtiDifferences(fd(), {3, 4, 1, 3, false}, context());
    EXPECT_EQ(result.fileNumber, 7);
    EXPECT_EQ(result.rowsPosted, 6);
    EXPECT_EQ(etiRows(), QStringList({
                             "1 1 ETI ETI calculated 500 - Klerk 4118",
                             "1 2 ETI ETI calculated 320 - Klerk 4118",
                             "2 1 ETI ETI calculated - 500 Klerk 4118",
                             "2 2 ETI ETI calculated 0 - Klerk 4118",
                             "3 1 ETI ETI calculated 750 - Klerk 4118",
                             "3 2 ETI ETI calculated 750 - Klerk 4118",
                         }));
    EXPECT_EQ(declared(), QStringList({"TOETS ETI Mar 2026 2250 1 1 2025-03-01 2025-03-31",
                                       "TOETS ETI Apr 2026 2070 2 2 2025-04-01 2025-04-30"}));
    EXPECT_EQ(ini::IniFile(etiIniPath(s_payroll->payrollFolder())).ReadString("ETI", "FileNr", ""),
              QStringLiteral("8"));
    // Settled: the booked ETI of the posted months is the worked-out ETI.
    EXPECT_EQ(money(1, 3, "ETI"), 1500);
    EXPECT_EQ(money(1, 5, "ETI"), 1000);

    const QStringList lines = rtl::ReadTextFile(result.filePath);
    EXPECT_EQ(lines.first(), QStringLiteral("No, Beskrywing, ETI"));
    EXPECT_TRUE(lines.contains(QStringLiteral(" ")));
    EXPECT_EQ(lines.last(), QStringLiteral("2025/06/10"));
    const QStringList march = lines.filter(QStringLiteral("1, Dlamini T, "));
    ASSERT_EQ(march.size(), 12);
    EXPECT_TRUE(march[2].endsWith(QStringLiteral(", 3, , 1, 1, 2025/03/31, False, 5, 160, False, 2200, 2200, 1500")))
        << march[2].toStdString();

    // A second posting of the same months posts zeros and updates the rows.
    postEtiDifferences(fd(), {3, 4, 1, 3, true}, context());
    const QStringList again = etiRows().mid(6);
    EXPECT_EQ(again.size(), 6);
    for (const QString &row : again)
        EXPECT_TRUE(row.endsWith(QStringLiteral("Correction ETI correction 0 - Klerk 4118"))) << row.toStdString();
    EXPECT_EQ(declared().size(), 2);
}

TEST_F(EtiWork, AFailedPostingChangesNothing)
{
    monthlyPayroll();
    prepareEtiData(fd(), 8);
    applyEtiRule(fd(), Rule::Current, qint64(0));
    const int before = historyRows();
    PostingContext failing = context();
    failing.afterHistoryRows = [] { throw std::runtime_error("disk full"); };
    EXPECT_THROW(postEtiDifferences(fd(), {3, 4, 1, 3, false}, failing), std::runtime_error);
    EXPECT_EQ(historyRows(), before);
    EXPECT_TRUE(declared().isEmpty());
    EXPECT_EQ(money(1, 3, "ETI"), 1000);
    EXPECT_FALSE(QFile::exists(QDir(s_payroll->payrollFolder()).filePath(QStringLiteral("ETI_Verskille.1"))));
    EXPECT_FALSE(ini::IniFile(etiIniPath(s_payroll->payrollFolder())).ValueExists("ETI", "FileNr"));

    ini::IniFile(etiIniPath(s_payroll->payrollFolder())).WriteString("ETI", "FileNr", "x");
    EXPECT_ANY_THROW(postEtiDifferences(fd(), {3, 4, 1, 3, false}, context()));
    EXPECT_EQ(historyRows(), before);
}

TEST_F(EtiWork, AMonthWithoutPeriodsIsRefused)
{
    monthlyPayroll();
    prepareEtiData(fd(), 8);
    applyEtiRule(fd(), Rule::Current, qint64(0));
    exec(QStringLiteral("DELETE FROM %1 WHERE Periodenr = 3").arg(name("PERIODES")));  // no period ends in May
    const int before = historyRows();
    try {
        postEtiDifferences(fd(), {4, 5, 1, 3, false}, context());
        ADD_FAILURE() << "posted";
    } catch (const KovaldiError &e) {
        EXPECT_TRUE(e.message().contains("month 5")) << e.message().toStdString();
    }
    EXPECT_EQ(historyRows(), before);
    EXPECT_TRUE(declared().isEmpty());
    EXPECT_FALSE(ini::IniFile(etiIniPath(s_payroll->payrollFolder())).ValueExists("ETI", "FileNr"));
}

TEST_F(EtiWork, EmptyRangesPostNothing)
{
    monthlyPayroll();
    prepareEtiData(fd(), 8);
    const int before = historyRows();
    const PostingResult result = postEtiDifferences(fd(), {3, 2, 0, 0, false}, context());
    EXPECT_EQ(result.rowsPosted, 0);
    EXPECT_EQ(historyRows(), before);
    EXPECT_TRUE(declared().isEmpty());
    // The heading, the accounts, the blank line, the row heading and the date.
    const int accounts = scalar(QStringLiteral("SELECT count(*) FROM %1").arg(name("REKENING"))).toInt();
    EXPECT_EQ(rtl::ReadTextFile(result.filePath).size(), 1 + accounts + 1 + 1 + 1);
}

// ---- through the form -----------------------------------------------------

namespace {

class EtiForm : public EtiWork {
protected:
    void SetUp() override
    {
        EtiWork::SetUp();
        monthlyPayroll();
    }
    ui::ScriptedDialogs &dialogs() { return s_payroll->dialogs(); }
    // Opens the form as the main window's button does, until `drive` ends.
    void withForm(const std::function<void(TFormETI &)> &drive)
    {
        TFormETI form;
        form.show();
        drive(form);
        form.done(0);
    }
    // "Prepare ETI data" and its two questions answered Yes, minimum wage 0.
    void prepare(TFormETI &form)
    {
        form.Edit10->setText(QStringLiteral("0"));
        dialogs().answer(ui::mrYes, "Prepare ETI data").answer(ui::mrYes, "Create new working tables?");
        form.BitBtn2->click();
    }
    static QStringList errors(const ui::ScriptedDialogs &d)
    {
        QStringList texts;
        for (const auto &shown : d.shown())
            if (shown.type == ui::mtError)
                texts << shown.text;
        return texts;
    }
    kv::test::UrlRecorder m_desktop;
};

}  // namespace

TEST_F(EtiForm, PrepareProcessPostAndReport)
{
    withForm([&](TFormETI &form) {
        prepare(form);
        EXPECT_TRUE(form.Button3->isEnabled());
        EXPECT_EQ(form.Edit1->text(), QStringLiteral("     3500.00"));
        dialogs().answer(ui::mrYes, "Determine ETI values ?");
        form.BitBtn7->click();
        EXPECT_FALSE(form.Button3->isEnabled());
        EXPECT_EQ(money(1, 4, "ETI_m"), 1320);

        form.Edit3->setText(QStringLiteral("3"));
        form.Edit4->setText(QStringLiteral("4"));
        form.Edit5->setText(QStringLiteral("1"));
        form.Edit6->setText(QStringLiteral("3"));
        dialogs().answer(ui::mrYes, "Adjust ETI").answer(ui::mrYes, "Final Warning");
        form.BitBtn3->click();
        EXPECT_EQ(etiRows().size(), 6);
        EXPECT_EQ(declared().size(), 2);
        EXPECT_EQ(form.Edit7->text(), QStringLiteral("     -320.00"));  // May not yet posted

        exec(QStringLiteral("UPDATE %1 SET \"Van & voorletters\" = 'Nkosi, P' WHERE Nommer = 3").arg(name("AANSTEL")));
        form.ComboBox1->setCurrentIndex(2);  // March
        form.Button3->click();
        EXPECT_EQ(fd().Table_etirep1->RecordCount(), 2);
        EXPECT_EQ(reportTitle(fd(), 3), QStringLiteral("MARCH 2025"));
        EXPECT_EQ(reportTitle(fd(), 2), QStringLiteral("FEBRUARY 2026"));
        const report::Document printed = report::Prepare(*monthReportLayout(fd(), reportTitle(fd(), 3)));
        ASSERT_EQ(printed.pageCount(), 1);
        EXPECT_NE(printed.pages[0].findText("ETI REPORT - BASED ON MONTHLY CACULATIONS   Period : MARCH 2025"),
                  nullptr);
        EXPECT_NE(printed.pages[0].findText("Nkosi, P"), nullptr);
        EXPECT_NE(printed.pages[0].findText("R2,250.00"), nullptr);
        form.Button5->click();
        const QStringList csv = rtl::ReadTextFile(QDir(s_payroll->payrollFolder()).filePath("ETICSV.csv"));
        EXPECT_EQ(csv,
                  QStringList({"ETI CSV FILE", "Number,Name,IDNumber,StartDate,BirthDate,Month,Gross,ETI,HrsWorked",
                               "1,Dlamini T,0001155800085,2024/11/01,2000/01/15,3,2200,1500,160",
                               "3,\"Nkosi, P\",0001155800085,2023/06/01,1999/01/01,3,3000,750,160"}));

        form.Button14->click();
        const excel::WorkbookValues book =
            excel::ReadWorkbook(QDir(s_payroll->payrollFolder()).filePath("ETI DATA QUERY SHEET.xlsx"));
        const excel::SheetValues &sheet = book.sheet(QStringLiteral("ETI DATA QUERY SHEET"));
        EXPECT_EQ(sheet.cell(9, 9).toText(), QStringLiteral("ID Number"));
        EXPECT_EQ(sheet.cell(10, 1).toText(), QStringLiteral("1"));
        EXPECT_EQ(sheet.cell(10, 3).toText(), QStringLiteral("2025/03/31"));     // the year of March's period
        EXPECT_EQ(sheet.cell(10, 9).toText(), QStringLiteral("0001155800085"));  // the leading 0 stays
        EXPECT_EQ(sheet.cell(11, 14).toNumber(), 750);
        EXPECT_TRUE(sheet.cell(12, 1).isEmpty());
        EXPECT_EQ(sheet.cell(13, 1).toText(), QStringLiteral("ETI for 2025/03"));
        EXPECT_EQ(sheet.cell(13, 14).toNumber(), 2250);
        const std::unique_ptr<excel::Workbook> built = queryWorkbook(fd());
        const excel::CellStyle o9 = built->sheet(0).style(9, 15);
        EXPECT_EQ(o9.fillColour, 0xC0C0C0);
        EXPECT_EQ(o9.top, excel::Border::Thin);
        EXPECT_EQ(built->sheet(0).kind(9, 15), excel::CellKind::Empty);
        EXPECT_EQ(built->sheet(0).kind(13, 14), excel::CellKind::Formula);
    });
    EXPECT_EQ(dialogs().problems(), QString());
    EXPECT_TRUE(errors(dialogs()).isEmpty()) << errors(dialogs()).join('\n').toStdString();
}

TEST_F(EtiForm, BadInputChangesNothing)
{
    withForm([&](TFormETI &form) {
        dialogs().answer(ui::mrYes, "Prepare ETI data").answer(ui::mrNo, "Create new working tables?");
        form.BitBtn2->click();
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM %1").arg(name("ETIReport"))).toInt(), 0);
        EXPECT_FALSE(form.Button3->isEnabled());

        dialogs().answer(ui::mrYes, "Prepare ETI data").answer(ui::mrYes, "Create new working tables?");
        form.BitBtn2->click();
        form.Edit10->setText(QStringLiteral("4 067,00"));
        dialogs().answer(ui::mrYes, "Determine ETI values ?");
        form.BitBtn7->click();
        EXPECT_TRUE(monthField(1, 3, "ETI_m").isNull());

        form.Edit3->setText(QStringLiteral("x"));
        const int before = historyRows();
        dialogs().answer(ui::mrYes, "Adjust ETI").answer(ui::mrYes, "Final Warning");
        form.BitBtn3->click();
        EXPECT_EQ(historyRows(), before);
    });
    const QStringList shown = errors(dialogs());
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[0].contains("4 067,00")) << shown[0].toStdString();
    EXPECT_TRUE(shown[1].contains("From Month")) << shown[1].toStdString();
    EXPECT_EQ(dialogs().problems(), QString());
}

TEST_F(EtiForm, PaidWithoutServiceRecordsOrWithABadFactor)
{
    exec(QStringLiteral("DELETE FROM %1 WHERE Nommer = 2").arg(name("Ontslag")));
    withForm([&](TFormETI &form) {
        prepare(form);
        dialogs().answer(ui::mrYes, "Determine ETI values ?");
        form.BitBtn7->click();
        EXPECT_TRUE(monthField(1, 3, "ETI_m").isNull());

        ini::IniFile(QDir(s_payroll->payrollFolder()).filePath("RESET.INI")).WriteString("RESET", "DEELTAL", "abc");
        exec(QStringLiteral("DELETE FROM %1").arg(name("ETIReport")));
        dialogs().answer(ui::mrYes, "Prepare ETI data");
        form.BitBtn2->click();
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM %1").arg(name("ETIReport"))).toInt(), 0);
    });
    QFile::remove(QDir(s_payroll->payrollFolder()).filePath("RESET.INI"));
    const QStringList shown = errors(dialogs());
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[0].contains("no service records") && shown[0].contains(": 2.")) << shown[0].toStdString();
    EXPECT_TRUE(shown[1].contains("DEELTAL (\"abc\")")) << shown[1].toStdString();
    EXPECT_EQ(dialogs().problems(), QString());
}

TEST_F(EtiForm, EmploymentFaultStopsTheRule)
{
    exec(QStringLiteral("INSERT INTO %1 (Nr, Nommer, Indiensdatum) VALUES (10, 1, '2024-12-01')").arg(name("Ontslag")));
    withForm([&](TFormETI &form) {
        prepare(form);
        dialogs().answer(ui::mrYes, "Determine ETI values ?");
        form.BitBtn7->click();
        EXPECT_TRUE(form.EmploymentDataError);
        EXPECT_TRUE(monthField(1, 3, "ETI_m").isNull());
    });
    EXPECT_EQ(errors(dialogs()), QStringList({"Missing dismissal date for employee 1"}));
}

TEST_F(EtiForm, UnusableServiceRowsAreListedFirst)
{
    exec(QStringLiteral("DELETE FROM %1 WHERE Nommer = 2").arg(name("Ontslag")));
    exec(QStringLiteral("INSERT INTO %1 (Nr, Nommer) VALUES (20, 2)").arg(name("Ontslag")));
    exec(QStringLiteral("INSERT INTO %1 (Nr, Nommer, Indiensdatum) VALUES (21, 2, '2020-02-01')").arg(name("Ontslag")));
    withForm([&](TFormETI &form) {
        prepare(form);
        dialogs().answer(ui::mrYes, "Determine ETI values ?").answer(ui::mrNo, "Remove them?");
        form.BitBtn7->click();
        EXPECT_TRUE(form.EmploymentDataError);
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM %1").arg(name("Ontslag"))).toInt(), 4);
        dialogs().answer(ui::mrYes, "Determine ETI values ?").answer(ui::mrYes, "Remove them?");
        form.BitBtn7->click();
        EXPECT_FALSE(form.EmploymentDataError);
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM %1").arg(name("Ontslag"))).toInt(), 3);
        EXPECT_EQ(money(1, 3, "ETI_m"), 1500);
    });
    EXPECT_EQ(dialogs().problems(), QString());
}

TEST(EtiSettings, DeeltalIsCheckedWhenRead)
{
    EXPECT_EQ(readDeeltal(QStringLiteral("9")), 9.0);
    EXPECT_EQ(readDeeltal(QStringLiteral("8.5")), 8.5);
    EXPECT_EQ(readDeeltal(QStringLiteral("8.00000001")), 8.0);  // the first five characters
    EXPECT_FALSE(readDeeltal(QString()).has_value());
    EXPECT_FALSE(readDeeltal(QStringLiteral("nine")).has_value());
}

}  // namespace kv::returns::eti::test
