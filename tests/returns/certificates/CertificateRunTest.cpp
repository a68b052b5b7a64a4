// The certificate commands through the history and returns dialog: the tax
// period, the processing of the history into certificate rows, the rebuild
// of the outstanding pay sheets and the certificate totals.

#include "data/Globals.h"
#include "data/PayRun.h"
#include "data/Unitdata.h"
#include "data/payrolls/PayrollDuplicate.h"
#include "platform/excel/WorkbookValues.h"
#include "platform/ini/IniFile.h"
#include "platform/report/Document.h"
#include "platform/report/Report.h"
#include "platform/rtl/Errors.h"
#include "platform/rtl/TextFile.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Database.h"
#include "platform/store/Table.h"
#include "platform/ui/DataControls.h"
#include "reports/ExportSheet.h"
#include "returns/Joernl.h"
#include "returns/certificates/CertificateExport.h"
#include "returns/certificates/CertificatePages.h"
#include "returns/certificates/CertificateRun.h"
#include "returns/certificates/TaxPeriod.h"
#include "returns/certificates/TaxPeriodPage.h"
#include "returns/common/PayrollFiles.h"
#include "returns/uif/UifReturn.h"
#include "support/TestMainWindow.h"
#include "support/TestPayroll.h"
#include "support/UrlRecorder.h"
#include "../ReconFixture.h"

#include <QAction>
#include <QPushButton>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kv::returns::test {

namespace {

// Drives the certificate pages by clicking their buttons with the answers queued beforehand, then
// reads the tables, files and messages that result. The suite shares one payroll; SetUp refills
// the tables the run works on and marks the payroll as a return copy, without which the run
// refuses. Tests build the dialog with openDialog, and only then can process click in it. A few
// tests call the run, the totals or the export directly. TearDown drops the dialog, closes the
// tables and puts the program globals back.
const QString kPeriodOfTheFixture = QStringLiteral("202602");
const QString kDone = QStringLiteral("Done");
const QString kQuestion = QStringLiteral("Generate SARS reports? Are you sure?");

// The payroll outlives the single test, so a test may rely only on what SetUp and setUpFixture
// write anew. Tables they do not touch, such as REKENING, carry changes over into the next test.
class Certificates : public ::testing::Test {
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
        m_level = data::UserLevel;
        // High enough for the pay-sheet rebuild, which refuses level 1.
        data::UserLevel = 5;
        data::PaySheetOpen = false;
        fd().closeAll();
        // VERWERK.INI holds the SITE cap under SIBWMAKS; a cap of 1000 left by one test would
        // split the tax of the next.
        for (const char *name : {"VERWERK.INI", "FOUTE.TXT", "IRP5CertData.csv"})
            QFile::remove(payrollFile(QString::fromLatin1(name)));
        QFile help(QDir(data::ProgramFolder).filePath(QStringLiteral("IRP5.hlp")));
        ASSERT_TRUE(help.open(QIODevice::WriteOnly));
        help.write("Help\r\n");
        help.close();
        setUpFixture();
        markReturnCopy(s_payroll->payrollFolder());  // the run's own place; the refusal is tested apart
        // Tests count the messages shown, so the list has to start empty.
        dialogs().clear();
    }

    void TearDown() override
    {
        // The dialog works on the tables of the shared payroll, so it goes before they are closed.
        m_dialog.reset();
        fd().closeAll();
        data::ProgramFolder = m_programFolder;
        data::UserLevel = m_level;
        data::PaySheetOpen = false;
        // Asked last, so that problems raised while the dialog closes count as well.
        EXPECT_TRUE(dialogs().problems().isEmpty()) << dialogs().problems().toStdString();
    }

    static data::TFormdata &fd() { return s_payroll->formdata(); }
    static ui::ScriptedDialogs &dialogs() { return s_payroll->dialogs(); }
    static store::Database &database() { return fd().Table12->database(); }

    // Monthly pay, the tax year 2026, the codes the certificates use, and
    // employee 1 employed all year with 3601 = 12.567 and UIF 100.004.
    void setUpFixture()
    {
        store::Table &company = *fd().Tablemagt;
        store::OpenFor openCompany(company);
        company.First();
        company.Edit();
        // periodsPerYear takes this name for 12 periods, the source of the 12 expected later in
        // Betaalpergewerk.
        company.FieldByName(QStringLiteral("BetaalPeriode")).SetAsString(QStringLiteral("Maandeliks"));
        company.FieldByName(QStringLiteral("Belastingjaar")).SetAsFloat(2026);
        company.Post();
        setTaxPeriod(QDate(2025, 3, 1), QDate(2026, 2, 28));

        // The tables are emptied here and not only in SetUp, because a test may call this function
        // again to start afresh for each of its cases.
        for (const char *table : {"AANSTEL", "Ontslag", "Trsaksie", "BSTAAT", "Tax", "Kodes"})
            database().exec(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(table)));
        // Each pair is the group and the code. The run refuses a history whose codes this table
        // lacks, so the codes the tests post must be listed.
        const std::pair<int, const char *> codes[] = {{1, "3601"}, {1, "3699"}, {4, "4101"}, {4, "4102"},
                                                      {4, "4141"}, {4, "4142"}, {4, "4149"}};
        for (const auto &[group, code] : codes)
            database().exec(QStringLiteral("INSERT INTO Kodes (Grp, Kode, Beskrywing) VALUES (?, ?, ?)"),
                            {group, QString::fromLatin1(code), QStringLiteral("Code ") + QString::fromLatin1(code)});
        addEmployee(1, QStringLiteral("Botha JP"));
        addPeriod(1, QDate(2020, 3, 1), QDate());
        // Income is posted as a credit and deductions as a debit. The odd cents make the rounding
        // visible: 12.567 has to arrive as 12 and 100.004 as 200.
        addHistory(1, 1, QStringLiteral("3601"), 0, 12.567);
        addHistory(1, 12, QStringLiteral("4141"), 100.004, 0);
    }

    // An invalid date empties its field, which is how a test gets a payroll without a tax period.
    static void setTaxPeriod(const QDate &first, const QDate &last)
    {
        store::Table &creator = *fd().Table45;
        store::OpenFor open(creator);
        creator.First();
        // Appends only when the table is empty, so that repeated calls keep changing the one
        // record.
        creator.IsEmpty() ? creator.Append() : creator.Edit();
        for (const auto &[field, day] : {std::pair{"FindatumEerste", first}, std::pair{"FindatumLaaste", last}}) {
            if (day.isValid())
                creator.FieldByName(QString::fromLatin1(field)).SetValue(day);
            else
                creator.FieldByName(QString::fromLatin1(field)).Clear();
        }
        creator.Post();
    }

    // Without the pay sheet the employee is one for whom the rebuild may have to make a sheet.
    static void addEmployee(int number, const QString &name, bool paySheet = true)
    {
        // The 173 in Werksure comes back as Hoev1 of a rebuilt pay sheet.
        database().exec(QStringLiteral("INSERT INTO AANSTEL (Nommer, \"Van & voorletters\", RedeKode, Aktief, "
                                       "Geboortedatum, Werksure) VALUES (?, ?, ?, 'Aktief', '1980-01-01', 173)"),
                        {number, name, QStringLiteral("00 - Nie van toepassing")});
        if (paySheet)
            database().exec(QStringLiteral("INSERT INTO BSTAAT (Nommer, Naam) VALUES (?, ?)"), {number, name});
    }

    // An invalid date is stored as an empty value; without a dismissal date the employee is still
    // in service.
    static void addPeriod(int number, const QDate &start, const QDate &dismissal)
    {
        database().exec(QStringLiteral("INSERT INTO Ontslag (Nommer, Indiensdatum, Ontslagdatum) VALUES (?, ?, ?)"),
                        {number, start.isValid() ? QVariant(start.toString(Qt::ISODate)) : QVariant(),
                         dismissal.isValid() ? QVariant(dismissal.toString(Qt::ISODate)) : QVariant()});
    }

    // Every posting goes to pay period 1, the period the messages about a bad code then name.
    static void addHistory(int employee, int account, const QString &code, double debit, double credit)
    {
        database().exec(QStringLiteral("INSERT INTO Trsaksie (Periode, Klok, Rekening, Kode, Debiet, Krediet) "
                                       "VALUES (1, ?, ?, ?, ?, ?)"),
                        {employee, account, code, debit, credit});
    }

    // The map orders the codes itself, so two results can be compared whole. A second row of the
    // same code would replace the first.
    static QMap<QString, double> taxRows(int employee)
    {
        QMap<QString, double> rows;
        store::StatementLease query =
            database().prepare(QStringLiteral("SELECT Kode, Bedrag FROM Tax WHERE Nommer = ? ORDER BY Kode"));
        query.bind(1, employee);
        while (query.step())
            rows.insert(query.columnText(0), query.columnDouble(1));
        return rows;
    }

    // A column name cannot be bound as a parameter, so it is put into the SQL text; callers pass
    // fixed names only.
    static QVariant employeeField(int number, const char *field)
    {
        return database().scalar(
            QStringLiteral("SELECT \"%1\" FROM AANSTEL WHERE Nommer = ?").arg(QString::fromLatin1(field)), {number});
    }

    static int count(const QString &sql) { return database().scalar(sql).toInt(); }

    // A file that cannot be opened gives "<missing>" and not an empty array. A test that expects
    // an empty fault file therefore also proves that the file was written.
    static QByteArray bytes(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    // Builds a new dialog on each call, replacing one that is still open. An empty period leaves
    // the box without a choice, the state in which the run asks for a period.
    TTabbedJoernaalDlg &openDialog(const QString &period = kPeriodOfTheFixture)
    {
        m_dialog = std::make_unique<TTabbedJoernaalDlg>(m_exitPayRoll);
        m_dialog->showReturnsPages();
        m_dialog->show();
        m_dialog->ComboBox3->setCurrentText(period);
        return *m_dialog;
    }

    // "Verwerk betaal geskiedenis", answering Yes to its question.
    void process()
    {
        // Queued before the click, because the question is asked while the click is being handled.
        dialogs().answer(ui::mrYes, kQuestion);
        m_dialog->CertificateProcess->SpeedButton6->click();
    }

    static kv::test::TestPayroll *s_payroll;
    kv::test::TestMainWindow m_window{true};
    bool m_exitPayRoll = true;
    std::unique_ptr<TTabbedJoernaalDlg> m_dialog;

private:
    // Held from SetUp to TearDown, as the globals they come from outlive the test.
    QString m_programFolder;
    int m_level = 0;
};

kv::test::TestPayroll *Certificates::s_payroll = nullptr;

}  // namespace

TEST_F(Certificates, TheDialogOpensOnTheTaxPeriodWithThePeriodsUpToThisTaxYear)
{
    TTabbedJoernaalDlg &dialog = openDialog(QString());
    EXPECT_EQ(dialog.PageControl3->currentWidget(), dialog.TabSheet13);
    EXPECT_EQ(dialog.PageControl5->tabText(dialog.PageControl5->currentIndex()), QStringLiteral("Tax Period"));
    EXPECT_EQ(dialog.ComboBox3->currentIndex(), -1);  // "201308", the default, is no entry
    // Only the presence of the entries is checked, since the lists run on to the current tax year
    // and may be longer.
    EXPECT_GE(dialog.ComboBox3->findText(QStringLiteral("202702")), 0);
    EXPECT_GE(dialog.TaxPeriod->DBComboBox7->findText(QStringLiteral("2027")), 0);
    // With no period chosen the caption falls back to the February return.
    EXPECT_EQ(dialog.TaxPeriod->Label7->text(), QStringLiteral("FEBRUARY RETURN"));
    dialog.ComboBox3->setCurrentText(QStringLiteral("202608"));
    EXPECT_EQ(dialog.TaxPeriod->Label7->text(), QStringLiteral("AUGUST RETURN"));
}

// The dialog's opening gives each pay-sheet slot its account's source code
// as the chart holds it now, whatever the pay-sheet form saw last.
TEST_F(Certificates, OpeningTheDialogTakesTheSourceCodesOfTheAccounts)
{
    // Kept so that the account can be given back its code at the end.
    const QString original = database().scalar(QStringLiteral("SELECT Kode FROM REKENING WHERE No = 3")).toString();
    database().exec(QStringLiteral("UPDATE REKENING SET Kode = '3605' WHERE No = 3"));
    data::resetPayRunState();
    // A value no account has, put into the last slot: if the opening left the slots alone, it
    // would still be there.
    data::PaySheetColumns.codes[19] = QStringLiteral("stale");
    openDialog();
    // Account n sits in slot n - 1. IFNULL turns an account without a code into an empty text,
    // which is what its slot must hold.
    for (int account = 1; account <= 20; ++account)
        EXPECT_EQ(data::PaySheetColumns.codes[size_t(account - 1)],
                  database()
                      .scalar(QStringLiteral("SELECT IFNULL(Kode, '') FROM REKENING WHERE No = ?"), {account})
                      .toString())
            << account;
    EXPECT_EQ(data::PaySheetColumns.codes[2], QStringLiteral("3605"));
    // setUpFixture does not refill REKENING, so the change would otherwise reach the tests that
    // follow.
    database().exec(QStringLiteral("UPDATE REKENING SET Kode = ? WHERE No = 3"), {original});
}

TEST_F(Certificates, ChangingTheTaxYearSetsTheDatesAndTheYearsKeys)
{
    // Stored under the year's own key, so 2024 must take over this 7, while the other years fall
    // back to their default of 0.
    ini::IniFile(payrollFile(QStringLiteral("VERWERK.INI")))
        .WriteString(QStringLiteral("IRP5"), QStringLiteral("SIBWM2024"), QStringLiteral("7"));
    TTabbedJoernaalDlg &dialog = openDialog(QStringLiteral("202402"));
    TaxPeriodPage &page = *dialog.TaxPeriod;
    struct Case {
        const char *period, *year;
        QDate first, last;
        const char *ceiling, *file;
    };
    // The return decides the last day: 202608 ends its period on 31 August 2026, though the first
    // day stays 1 March as for a February return.
    const Case cases[] = {
        {"202402", "2024", {2023, 3, 1}, {2024, 2, 29}, "7", "IRP5.24A"},  // the stored file name wins
        {"202608", "2027", {2026, 3, 1}, {2026, 8, 31}, "0", "IRP5.27F"},  // a year the old lists lacked
        {"202502", "2025", {2024, 3, 1}, {2025, 2, 28}, "0", "IRP5.25F"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.year);
        dialog.ComboBox3->setCurrentText(QString::fromLatin1(c.period));
        const int index = page.DBComboBox7->findText(QString::fromLatin1(c.year));
        ASSERT_GE(index, 0);
        page.DBComboBox7->setCurrentIndex(index);
        // Qt sends activated only for a choice made by the user; setCurrentIndex alone would not
        // trigger the change of year.
        emit page.DBComboBox7->activated(index);
        const TaxPeriodDates dates = storedTaxPeriod();
        EXPECT_EQ(dates.first, c.first);
        EXPECT_EQ(dates.last, c.last);
        EXPECT_EQ(fd().Tablemagt->FieldByName(QStringLiteral("Belastingjaar")).AsInteger(), QString(c.year).toInt());
        ini::IniFile verwerk(payrollFile(QStringLiteral("VERWERK.INI")));
        // SIBWMAKS and LEGGER are the keys in force. The change of year copies the values of the
        // chosen year into them.
        EXPECT_EQ(verwerk.ReadString(QStringLiteral("IRP5"), QStringLiteral("SIBWMAKS"), {}), QLatin1String(c.ceiling));
        EXPECT_EQ(verwerk.ReadString(QStringLiteral("IRP5"), QStringLiteral("LEGGER"), {}), QLatin1String(c.file));
    }
}

TEST_F(Certificates, TheHistoryBecomesRoundedCertificateRows)
{
    openDialog();
    process();
    EXPECT_EQ(dialogs().last().text, kDone);
    const QMap<QString, double> rows = taxRows(1);
    // 3699 repeats the only income, 12, and 4149 adds 200 and 0. The code 4142 gets a row although
    // nothing was posted to it, while the tax codes get none without tax.
    EXPECT_EQ(rows, (QMap<QString, double>{{"3601", 12}, {"3699", 12}, {"4141", 200}, {"4142", 0}, {"4149", 200}}));
    EXPECT_EQ(employeeField(1, "Certificate").toString(), QStringLiteral("IT3(a)"));
    EXPECT_EQ(employeeField(1, "RedeKode").toString(), QStringLiteral("02 - Vergoeding is minder as belastingdrempel"));
    EXPECT_EQ(employeeField(1, "ETI").toString(), QStringLiteral("N"));
    EXPECT_DOUBLE_EQ(employeeField(1, "Betaalpergewerk").toDouble(), 12);
    // An empty file, not a missing one: the run writes it even when it finds no fault.
    EXPECT_EQ(bytes(certificateFaultFile()), QByteArray());

    // Tax above the SITE cap is PAYE, and the employee gets an IRP5.
    ini::IniFile(payrollFile(QStringLiteral("VERWERK.INI")))
        .WriteString(QStringLiteral("IRP5"), QStringLiteral("SIBWMAKS"), QStringLiteral("1000"));
    addHistory(1, 11, QStringLiteral("4101"), 1500.25, 0);
    // A second run replaces the rows of the first: 4149 is 1500.25 + 200 = 1700.25, with nothing
    // left over from before.
    process();
    EXPECT_EQ(taxRows(1).value(QStringLiteral("4101")), 1000);
    EXPECT_EQ(taxRows(1).value(QStringLiteral("4102")), 500.25);
    EXPECT_EQ(taxRows(1).value(QStringLiteral("4149")), 1700.25);
    EXPECT_EQ(employeeField(1, "Certificate").toString(), QStringLiteral("IRP5"));

    ini::IniFile(payrollFile(QStringLiteral("VERWERK.INI")))
        .WriteString(QStringLiteral("IRP5"), QStringLiteral("SIBWMAKS"), QStringLiteral("0"));
    process();
    EXPECT_EQ(taxRows(1).value(QStringLiteral("4102")), 1500.25);
    // With the cap at 0 nothing belongs to 4101, and the row of the earlier run must be gone too.
    EXPECT_FALSE(taxRows(1).contains(QStringLiteral("4101")));
    EXPECT_EQ(employeeField(1, "Certificate").toString(), QStringLiteral("IRP5"));
}

// Tax is tax under either code: a tax account coded 4102 (the list offers
// it beside 4101) reaches the certificate, split at the SITE cap as 4101 is.
TEST_F(Certificates, TaxKeptUnder4102IsOnTheCertificate)
{
    const struct Case {
        const char *cap;
        double site, paye;
    } cases[] = {{"0", 0, 1500.25}, {"1000", 1000, 500.25}};
    // Posted once for both cases; the runs differ only in the cap.
    addHistory(1, 11, QStringLiteral("4102"), 1500.25, 0);
    openDialog();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.cap);
        ini::IniFile(payrollFile(QStringLiteral("VERWERK.INI")))
            .WriteString(QStringLiteral("IRP5"), QStringLiteral("SIBWMAKS"), QString::fromLatin1(c.cap));
        process();
        EXPECT_EQ(dialogs().last().text, kDone);
        const QMap<QString, double> rows = taxRows(1);
        EXPECT_EQ(rows.value(QStringLiteral("4101")), c.site);
        EXPECT_EQ(rows.value(QStringLiteral("4102")), c.paye);
        // The split moves tax between the two codes but adds none, so the total stays 1500.25 +
        // 200 in both cases.
        EXPECT_EQ(rows.value(QStringLiteral("4149")), 1700.25);
        EXPECT_EQ(employeeField(1, "Certificate").toString(), QStringLiteral("IRP5"));
        EXPECT_EQ(employeeField(1, "RedeKode").toString(), QStringLiteral("00 - Nie van toepassing"));
    }
}

TEST_F(Certificates, AnEmployeeWithoutDaysWorkedGetsNoPeriodsAndAFaultLine)
{
    addEmployee(2, QStringLiteral("Smit K"));
    // Dismissed before 1 March 2025, so no day falls in the tax period, yet an amount was posted
    // for him.
    addPeriod(2, QDate(2019, 1, 1), QDate(2024, 12, 31));
    addHistory(2, 1, QStringLiteral("3601"), 0, 500);
    openDialog();
    process();
    EXPECT_EQ(dialogs().last().text,
              QStringLiteral("Sien die foute bladsy en korrigeer eers / See fault page and make corrections before "
                             "continue."));
    EXPECT_DOUBLE_EQ(employeeField(1, "Betaalpergewerk").toDouble(), 12);
    EXPECT_DOUBLE_EQ(employeeField(2, "Betaalpergewerk").toDouble(), 0);  // not employee 1's 12
    // The line in the file ends in CR LF; the memo below shows the same text without it.
    EXPECT_EQ(bytes(certificateFaultFile()),
              QByteArray("Indiens- en ontslagdatums buite finansiele jaar  /Smit K / 2\r\n"));
    EXPECT_EQ(m_dialog->Memo1->toPlainText(),
              QStringLiteral("Indiens- en ontslagdatums buite finansiele jaar  /Smit K / 2"));
    // The fault is reported, but his amount still gets its row: the run goes through to the end.
    EXPECT_EQ(taxRows(2).value(QStringLiteral("3601")), 500);
}

// An employee without remuneration in the tax period (taken on in its last
// month, his first pay processed but not posted) gets no certificate: the
// copy for the return loses his pay sheet and the closing message names
// him. Tax without income still makes a certificate, for the return must
// carry the tax. One taken on after the tax period (the copy made in March)
// is removed alike, without a fault about his dates.
TEST_F(Certificates, AnEmployeeWithoutRemunerationGetsNoCertificate)
{
    addEmployee(2, QStringLiteral("Nel A"));
    // In service for February 2026, but with nothing posted: the dates are in order and only the
    // remuneration is lacking.
    addPeriod(2, QDate(2026, 2, 1), QDate());
    addEmployee(4, QStringLiteral("Smit J"));
    addPeriod(4, QDate(2026, 3, 1), QDate());
    addEmployee(3, QStringLiteral("Venter P"));
    addPeriod(3, QDate(2020, 3, 1), QDate());
    // Tax of 50 and no income, which is enough to keep his pay sheet.
    addHistory(3, 11, QStringLiteral("4102"), 50, 0);
    openDialog();
    process();
    EXPECT_EQ(dialogs().last().text, QStringLiteral("Done: Pay sheets without remuneration in the tax period get no "
                                                    "certificate and were removed (2): 2 Nel A, 4 Smit J."));
    EXPECT_TRUE(taxRows(2).isEmpty());
    EXPECT_TRUE(taxRows(4).isEmpty());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BSTAAT WHERE Nommer = 2")), 0);
    const QMap<QString, double> taxed = taxRows(3);
    // The two codes are added so that the check does not depend on how the cap splits the tax.
    EXPECT_EQ(taxed.value(QStringLiteral("4101")) + taxed.value(QStringLiteral("4102")), 50);
    // Employees 1 and 3 are left.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BSTAAT")), 2);
    EXPECT_EQ(bytes(certificateFaultFile()), QByteArray());
}

TEST_F(Certificates, BadInputStopsTheRunBeforeAnyChange)
{
    // The spoil function breaks one thing in an otherwise good payroll, so that the message can
    // only come from that fault. The message is a part of the text shown, not all of it.
    struct Case {
        const char *what;
        std::function<void()> spoil;
        const char *message;
        // The employment rows of employee 1 that must still be there after the refusal; the case
        // that adds a row of its own expects 3.
        int periods = 2;  // the fixture's and the empty one
    };
    const Case cases[] = {
        {"an unknown pay frequency",
         [] { database().exec(QStringLiteral("UPDATE FIRMA SET BetaalPeriode = 'Maandelik'")); },
         "The company's pay frequency (BetaalPeriode) \"Maandelik\" is none of"},
        {"a code of letters", [] { addHistory(1, 2, QStringLiteral("ABC"), 0, 5); },
         "employee 1, period 1, account 2: code \"ABC\""},
        {"a code of five digits", [] { addHistory(1, 2, QStringLiteral("12345"), 0, 5); },
         "employee 1, period 1, account 2: code \"12345\""},
        {"a missing dismissal date", [] { addPeriod(1, QDate(2026, 1, 1), QDate()); },
         "Missing dismissal date for employee 1", 3},
        {"missing dates of the tax period", [] { setTaxPeriod(QDate(), QDate()); },
         "Finansiële jaar se datum nie reg op bladsy SKEPPER INFO nie. Stel eers reg."},
        // No amount finds its source code: every pay sheet would lose its
        // certificate, and without 4141 and 4142 the pay sheet itself.
        {"an empty table of source codes", [] { database().exec(QStringLiteral("DELETE FROM Kodes")); },
         "The table of source codes is empty."},
        {"a history without codes", [] { database().exec(QStringLiteral("UPDATE Trsaksie SET Kode = ''")); },
         "2 amounts of the history have no source code."},
        {"codes the table lacks",
         [] { database().exec(QStringLiteral("DELETE FROM Kodes WHERE Kode IN ('3601', '4141')")); },
         "The table of source codes lacks the codes 3601, 4141 of the history."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts again from the good payroll, free of the damage done by the case
        // before.
        setUpFixture();
        addPeriod(1, QDate(), QDate());  // an empty row the check would drop
        // Stands for the rows of an earlier run: a run that cleared the table before checking its
        // input would lose this 99.
        database().exec(QStringLiteral("INSERT INTO Tax (Nommer, Kode, Bedrag) VALUES (1, '3601', 99)"));
        c.spoil();
        openDialog();
        // Cleared after the opening, so that the count below covers the click alone.
        dialogs().clear();
        m_dialog->CertificateProcess->SpeedButton6->click();
        // One message in all: the error comes without the usual question before it.
        ASSERT_EQ(dialogs().shown().size(), 1u);
        EXPECT_EQ(dialogs().last().type, ui::mtError);
        EXPECT_TRUE(dialogs().last().text.contains(QString::fromUtf8(c.message)))
            << dialogs().last().text.toStdString();
        // Nothing may have changed: the old row, the pay sheet, the employment rows with the empty
        // one among them, and the unset certificate kind.
        EXPECT_EQ(taxRows(1), (QMap<QString, double>{{"3601", 99}}));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BSTAAT")), 1);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Ontslag WHERE Nommer = 1")), c.periods);
        EXPECT_EQ(employeeField(1, "Certificate").toString(), QString());
        // Closed before the next case rewrites the tables under it.
        m_dialog.reset();
    }
}

// Without 4141 and 4142 among the source codes two employees get no
// certificate row: the run would remove their pay sheets.
class CertificatesWithoutUifCodes : public Certificates {
protected:
    void SetUp() override
    {
        // Has to come first: it refills the table of codes and sets the mark of a return copy,
        // both of which are then changed here.
        Certificates::SetUp();
        markReturnCopy(s_payroll->payrollFolder(), false);
        // 3601 stays in the table, so employee 1 still gets rows and is not among the pay sheets
        // to remove.
        database().exec(QStringLiteral("DELETE FROM Kodes WHERE Kode IN ('4141', '4142')"));
        for (const auto &[number, name] : {std::pair{2, "Smit K"}, std::pair{3, "Venter P"}}) {
            addEmployee(number, QString::fromLatin1(name));
            addPeriod(number, QDate(2020, 3, 1), QDate());
            addHistory(number, 1, QString(), 0, 500);  // an amount without a code
        }
    }

    // The opening part that the refusals share; what follows it differs with the place and is
    // checked by the test itself.
    static QString refusal()
    {
        return QStringLiteral("The run would remove 2 pay sheets that get no certificate rows: 2 Smit K, 3 Venter "
                              "P. It removes pay sheets only in the copy of the payroll that \"Duplicate Payroll\" "
                              "makes for a return");
    }
};

// In the payroll the clerk works in the pay sheets stay: the run is refused
// before anything changes, and the copy for the return is offered.
TEST_F(CertificatesWithoutUifCodes, ThePayrollKeepsItsPaySheetsAndIsOfferedTheCopy)
{
    openDialog();
    dialogs().answer(ui::mrNo, refusal());
    m_dialog->CertificateProcess->SpeedButton6->click();
    // The question whether to generate the reports is not asked; the refusal takes its place.
    ASSERT_EQ(dialogs().shown().size(), 1u);
    // February follows from the chosen period 202602.
    EXPECT_TRUE(dialogs().last().text.endsWith(
        QStringLiteral("Make the copy for the February return now? Run step 5. in the copy.")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BSTAAT")), 3);
    EXPECT_TRUE(taxRows(1).isEmpty());
    EXPECT_EQ(employeeField(1, "Certificate").toString(), QString());

    // Yes goes on to the copy, which asks its own question.
    dialogs().clear();
    // Answers wait in the order in which the questions come. The No to the second one ends the
    // matter before a copy is made, hence two dialogs and still three pay sheets.
    dialogs().answer(ui::mrYes, refusal());
    dialogs().answer(ui::mrNo, QStringLiteral("Make Duplicate Payroll for the IRP5 Reconciliation - are you sure?"));
    m_dialog->CertificateProcess->SpeedButton6->click();
    EXPECT_EQ(dialogs().shown().size(), 2u);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BSTAAT")), 3);

    // Nor does the run itself remove them when asked directly.
    fd().closeAll();
    // The arguments are the return, the tax year and the last supported tax year.
    CertificateRun run({kPeriodOfTheFixture, QStringLiteral("2026"), 2027});
    // Listing the pay sheets changes nothing, so it works in this payroll too; only apply refuses.
    EXPECT_EQ(run.paySheetsToRemove(), (QStringList{QStringLiteral("2 Smit K"), QStringLiteral("3 Venter P")}));
    EXPECT_THROW(run.apply([] {}), KovaldiError);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BSTAAT")), 3);
    EXPECT_TRUE(taxRows(1).isEmpty());
}

// In the copy made for the return the run removes them, as it is meant
// to, and says whose they were.
TEST_F(CertificatesWithoutUifCodes, TheCopyForTheReturnLosesThemAndSaysWhose)
{
    // The copy is made while the payroll still holds all three pay sheets and before any run.
    const QString copy = data::duplicatePayroll(data::ProgramFolder, QStringLiteral("TOETS"),
                                                data::kFebruaryDuplicateSuffix);
    // Noted before the tables are pointed at the copy, as the way back.
    const QString payroll = s_payroll->payrollFolder();
    fd().pointAt(copy, data::ProgramFolder);
    m_window.stelsel = QStringLiteral("TOETS_IRP5FEB");
    openDialog();
    // Nothing marks the copy by hand here: what duplicatePayroll makes is accepted as a return
    // copy although the payroll it came from is not one.
    process();
    EXPECT_EQ(dialogs().last().text,
              QStringLiteral("Done: 2 pay sheets without certificate rows were removed: 2 Smit K, 3 Venter P."));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BSTAAT")), 1);
    // The order matters: the dialog goes first, then the tables close and turn back to the
    // payroll, and the copy's database is closed before its folder is deleted, since Windows does
    // not delete open files.
    m_dialog.reset();
    fd().closeAll();
    fd().pointAt(payroll, data::ProgramFolder);
    m_window.stelsel = QStringLiteral("TOETS");
    store::Session::instance().close(copy);
    QDir(copy).removeRecursively();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BSTAAT")), 3);  // the payroll's own are there
}

// A run that would remove no pay sheet is refused there all the same: the
// copy is where the certificates of a return are made.
TEST_F(Certificates, InThePayrollTheClerkWorksInTheRunIsRefusedAndTheCopyOffered)
{
    // Takes away the mark set in SetUp, which turns the fixture into a payroll the clerk works in.
    markReturnCopy(s_payroll->payrollFolder(), false);
    const QString refusal = QStringLiteral("The certificates are made only in the copy of the payroll that "
                                           "\"Duplicate Payroll\" makes for a return");
    openDialog();
    dialogs().answer(ui::mrNo, refusal);
    m_dialog->CertificateProcess->SpeedButton6->click();
    ASSERT_EQ(dialogs().shown().size(), 1u);
    EXPECT_TRUE(dialogs().last().text.startsWith(refusal)) << dialogs().last().text.toStdString();
    EXPECT_TRUE(dialogs().last().text.endsWith(
        QStringLiteral("Nothing was changed.\n\nMake the copy for the February return now? Run step 5. in the copy.")));
    EXPECT_TRUE(taxRows(1).isEmpty());
    EXPECT_EQ(employeeField(1, "Certificate").toString(), QString());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BSTAAT")), 1);

    m_dialog.reset();
    fd().closeAll();
    CertificateRun run({kPeriodOfTheFixture, QStringLiteral("2026"), 2027});
    // There is nothing to remove, and apply throws all the same: the place is checked on its own,
    // not only when pay sheets would be lost.
    EXPECT_TRUE(run.paySheetsToRemove().isEmpty());
    EXPECT_THROW(run.apply([] {}), KovaldiError);
    EXPECT_TRUE(taxRows(1).isEmpty());
}

TEST_F(Certificates, NoToTheQuestionChangesNothingAndSaysNoDone)
{
    openDialog();
    dialogs().answer(ui::mrNo, kQuestion);
    m_dialog->CertificateProcess->SpeedButton6->click();
    // The question is the only text, so no closing message follows the No.
    EXPECT_EQ(dialogs().texts(), QStringList{kQuestion});
    EXPECT_TRUE(taxRows(1).isEmpty());
    // Without a period the run stops before its question, so no answer is queued for this click.
    openDialog(QString());
    m_dialog->CertificateProcess->SpeedButton6->click();
    EXPECT_EQ(dialogs().last().text,
              QStringLiteral("No reconciliation period has been selected - see combobox on Tax Period Tab"));
}

TEST_F(Certificates, TheOutstandingPaySheetsFollowTheLastDismissal)
{
    // 1: open (fixture); 2: dismissed on the first day; 3: the day after;
    // 4: an earlier open period, then one ended before; 5: no period.
    addEmployee(2, QStringLiteral("Two"), false);
    // The boundary lies between employees 2 and 3: a dismissal on the first day, 1 March 2025,
    // gives no pay sheet, one on 2 March does.
    addPeriod(2, QDate(2020, 1, 1), QDate(2025, 3, 1));
    addEmployee(3, QStringLiteral("Three"), false);
    addPeriod(3, QDate(2020, 1, 1), QDate(2025, 3, 2));
    addEmployee(4, QStringLiteral("Four"), false);
    addPeriod(4, QDate(2010, 1, 1), QDate(2012, 1, 1));
    // The last dismissal counts, and it lies before the tax year, so employee 4 gets no pay sheet.
    addPeriod(4, QDate(2013, 1, 1), QDate(2024, 1, 1));
    addEmployee(5, QStringLiteral("Five"), false);
    // Employee 1 already has a pay sheet; the 0 expected below shows that it is made anew and not
    // kept.
    database().exec(QStringLiteral("UPDATE BSTAAT SET Bedrag1 = 55 WHERE Nommer = 1"));
    // The description and the fixed mark of account 1 must turn up in Beskr1 and Vas1 of every
    // sheet.
    database().exec(QStringLiteral("UPDATE REKENING SET Beskrywing = 'Salaris', Vaste = 1 WHERE No = 1"));
    data::resetPayRunState();  // as when no pay-sheet form was opened since the start
    openDialog();
    dialogs().answer(ui::mrYes, QStringLiteral("Skep alle uitstaande betaallêers"));
    m_dialog->CertificateProcess->SpeedButton11->click();
    EXPECT_EQ(dialogs().last().text, kDone);
    store::StatementLease sheets =
        database().prepare(QStringLiteral("SELECT Nommer, Beskr1, Vas1, Bedrag1, Hoev1 FROM BSTAAT ORDER BY Nommer"));
    QList<int> numbers;
    while (sheets.step()) {
        numbers << int(sheets.columnInt(0));
        EXPECT_EQ(sheets.columnText(1), QStringLiteral("Salaris"));
        EXPECT_EQ(sheets.columnInt(2), 1);
        EXPECT_EQ(sheets.columnDouble(3), 0);
        // The hours come from Werksure of the employee record.
        EXPECT_EQ(sheets.columnDouble(4), 173);
    }
    // Employee 5 has no employment period at all and still gets a sheet.
    EXPECT_EQ(numbers, (QList<int>{1, 3, 5}));
}

TEST_F(Certificates, TheOutstandingPaySheetsAreRefusedInTheLivePayrollWhileThePaySheetFormIsOpenOrTheLevelTooLow)
{
    // He is due a pay sheet, so a rebuild that went ahead would raise the count checked at the
    // end.
    addEmployee(2, QStringLiteral("Two"), false);
    // The mark of the old sheet: a rebuild would set it to 0.
    database().exec(QStringLiteral("UPDATE BSTAAT SET Bedrag1 = 55 WHERE Nommer = 1"));
    openDialog();
    markReturnCopy(s_payroll->payrollFolder(), false);
    // Outside a return copy the refusal comes with an offer to make one, which is declined here.
    dialogs().answer(ui::mrNo, QStringLiteral("The pay sheets of the tax year are made again only in the copy"));
    m_dialog->CertificateProcess->SpeedButton11->click();
    EXPECT_TRUE(dialogs().last().text.contains(QStringLiteral("Make the copy for the February return now?")))
        << dialogs().last().text.toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BSTAAT WHERE Bedrag1 = 55")), 1);
    markReturnCopy(s_payroll->payrollFolder());
    data::PaySheetOpen = true;
    // The open form is noticed only after the question has been answered with Yes, so the answer
    // is needed although the rebuild is refused.
    dialogs().answer(ui::mrYes, QStringLiteral("Skep alle uitstaande betaallêers"));
    m_dialog->CertificateProcess->SpeedButton11->click();
    EXPECT_TRUE(dialogs().last().text.startsWith(QStringLiteral("The pay-sheet form is open")));
    // Closed again, so that only the low level can be the reason for the next refusal.
    data::PaySheetOpen = false;
    data::UserLevel = 1;
    dialogs().answer(ui::mrYes, QStringLiteral("Skep alle uitstaande betaallêers"));
    m_dialog->CertificateProcess->SpeedButton11->click();
    EXPECT_TRUE(dialogs().last().text.startsWith(QStringLiteral("Ongemagtigde operasie - te lae wagwoord")))
        << dialogs().last().text.toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BSTAAT")), 1);  // employee 1's, as it was
}

TEST_F(Certificates, TheTotalsAddBothPayeCodes)
{
    database().exec(QStringLiteral("UPDATE BSTAAT SET Naam = 'Botha, JP' WHERE Nommer = 1"));
    // Written straight into Tax, because the totals are read from the finished rows whatever run
    // made them.
    database().exec(QStringLiteral("INSERT INTO Tax (Nommer, Kode, Bedrag) VALUES (1, '4101', 100), (1, '4102', 900), "
                                   "(1, '4141', 20)"));
    addEmployee(2, QStringLiteral("Smit K"));
    database().exec(QStringLiteral("INSERT INTO Tax (Nommer, Kode, Bedrag) VALUES (2, '4102', 50)"));
    const std::vector<CertificateTotals> rows = readCertificateTotals();
    // Stops the test before the rows are reached by index.
    ASSERT_EQ(rows.size(), 2u);
    // 100 under 4101 and 900 under 4102.
    EXPECT_EQ(rows[0].paye, 1000);
    // The first two lines are the headings. PAYE adds up to 1000 + 50, and SDL, which nobody has,
    // is a bare R in the rows and R0 in the total.
    EXPECT_EQ(certificateCsvLines(rows).mid(2),
              QStringList({QStringLiteral("1,\"Botha, JP\",R1000.00,R20.00,R"), QStringLiteral("2,Smit K,R50.00,R,R"),
                           QStringLiteral("Totale: R,,R1050,R20,R0")}));
}

TEST_F(Certificates, TheRunNeedsNoOpenCursor)
{
    // SetUp may have left tables open, so they are closed again: the run has to manage without a
    // cursor on any of them.
    fd().closeAll();
    CertificateRun run({kPeriodOfTheFixture, QStringLiteral("2026"), 2027});
    // The callback does nothing here; the result does not depend on it.
    const CertificateOutcome outcome = run.apply([] {});
    EXPECT_EQ(outcome.employees, 1);
    EXPECT_EQ(taxRows(1).value(QStringLiteral("4141")), 200);
    EXPECT_EQ(employeeField(1, "Certificate").toString(), QStringLiteral("IT3(a)"));
}

TEST_F(Certificates, TheTotalsSheetCellByCell)
{
    QTemporaryDir exports;
    // The export folder is a setting of the class as a whole, so the old one is noted and put back
    // once the workbook is written.
    const QString folder = reports::ExportSheet::exportFolder();
    reports::ExportSheet::setExportFolder(exports.path());
    // Takes down what is to be opened on the desktop; it has to exist before ShowExportSheet is
    // called.
    kv::test::UrlRecorder desktop;
    reports::ExportSheet sheet;
    fillCertificateSheet(sheet, {{12, QStringLiteral("Botha, JP"), 1000.0, 354.24, std::nullopt}});
    const QString path = sheet.ShowExportSheet();
    reports::ExportSheet::setExportFolder(folder);
    const excel::WorkbookValues book = excel::ReadWorkbook(path);
    EXPECT_EQ(book.sheetNames(), QStringList{"IRP5CertData"});
    const excel::SheetValues &cells = book.sheet(0);
    EXPECT_EQ(cells.cell(1, 1).toText(), QStringLiteral("IRP5 Certificate Data"));
    EXPECT_EQ(cells.cell(2, 5).toText(), QStringLiteral("SDL"));
    EXPECT_EQ(cells.cell(3, 1).toText(), QStringLiteral("12"));
    EXPECT_EQ(cells.cell(3, 2).toText(), QStringLiteral("Botha, JP"));
    EXPECT_EQ(cells.cell(3, 3).toNumber(), 1000);
    EXPECT_EQ(cells.cell(3, 5).toNumber(), 0);  // no SDL row
    // Rows and columns count from 1: two heading rows and one certificate put the totals in row 4.
    EXPECT_EQ(cells.cell(4, 1).toText(), QStringLiteral("Totals:"));
    EXPECT_EQ(cells.cell(4, 4).toNumber(), 354.24);
}

TEST_F(Certificates, TheNamibianCertificateHasAPagePerPaySheet)
{
    addEmployee(2, QStringLiteral("Smit K"));
    // The amounts go straight into the table the form prints from, as only the printing is tested.
    database().exec(QStringLiteral("INSERT INTO NamKodes (Empl, C3601, D4101) VALUES (1, 1234.5, 99), (2, 10, 0)"));
    TTabbedJoernaalDlg &dialog = openDialog();
    dialog.TabSheet13Show();  // the employee record follows the pay sheet
    const report::Document document = report::Prepare(*FR_NamIrp5MA(*fd().Table16));
    // Both pages are reached by index below, so the count has to hold first.
    ASSERT_EQ(document.pageCount(), 2);
    const report::Page &first = document.pages[0];
    EXPECT_TRUE(first.findText(QStringLiteral("REPUBLIC OF NAMIBIA - MINISTRY OF FINANCE")));
    EXPECT_TRUE(first.findText(QStringLiteral("Botha JP")));
    EXPECT_TRUE(first.findText(QStringLiteral("1234.50")));
    EXPECT_TRUE(first.findText(QStringLiteral("Mortage bond subsisies")));  // as the form has it
    EXPECT_TRUE(document.pages[1].findText(QStringLiteral("Smit K")));
    // The amount of employee 1 must not carry over: each page takes the record of its own pay
    // sheet.
    EXPECT_FALSE(document.pages[1].findText(QStringLiteral("1234.50")));
}

TEST_F(Certificates, TheWarningsAndATextFileAreShownAgain)
{
    TTabbedJoernaalDlg &dialog = openDialog();
    // Written by hand, so the button is shown to read the file again and not something a run left
    // in memory.
    rtl::WriteTextFile(certificateFaultFile(), {QStringLiteral("first fault"), QStringLiteral("second fault")});
    rtl::WriteTextFile(payrollFile(QStringLiteral("IRP5.27F")), {QStringLiteral("2010,\"TEST\"")});
    dialog.CertificateFiles->BitBtn7->click();
    EXPECT_EQ(dialog.Memo1->toPlainText(), QStringLiteral("first fault\nsecond fault"));
    // The edit field names the file, and the button looks for it in the payroll's folder.
    dialog.Edit3->setText(QStringLiteral("IRP5.27F"));
    dialog.CertificateFiles->BitBtn8->click();
    EXPECT_EQ(dialog.Memo2->toPlainText(), QStringLiteral("2010,\"TEST\""));
    // An empty file is enough, since only the opening is recorded and nobody reads it.
    rtl::WriteTextFile(QDir(data::ProgramFolder).filePath(QStringLiteral("IRP5_PROSEDURE_FEB24.pdf")), {});
    kv::test::UrlRecorder desktop;
    dialog.findChild<QPushButton *>(QStringLiteral("BitBtn19"))->click();
    ASSERT_EQ(desktop.opened.size(), 1);
    EXPECT_TRUE(desktop.opened[0].toLocalFile().endsWith(QStringLiteral("/IRP5_PROSEDURE_FEB24.pdf")));
}

// The "ETI" page's menu lists a month's ETI of every pay sheet, opens the
// list and names it.
TEST_F(Certificates, TheEtiPagesMenuListsAMonth)
{
    TTabbedJoernaalDlg &dialog = openDialog();
    // One entry for each month.
    ASSERT_EQ(dialog.PopupMenu6->actions().size(), 12);
    database().exec(QStringLiteral("DELETE FROM ETIReport"));
    // The list goes by pay sheet, so the amount is given to a number that has one.
    database().exec(QStringLiteral("INSERT INTO ETIReport (No, Month, ETI) VALUES (?, 3, 1000)"),
                    {database().scalar(QStringLiteral("SELECT MIN(Nommer) FROM BSTAAT"))});
    // Removed first, so that the content checked at the end can only come from this click.
    QFile::remove(payrollFile(QStringLiteral("ETIMar.csv")));
    kv::test::UrlRecorder desktop;
    dialog.findChild<QAction *>(QStringLiteral("ExportMar1"))->trigger();
    EXPECT_EQ(dialogs().last().text, QStringLiteral("Filename: ETIMar.csv"));
    ASSERT_EQ(desktop.opened.size(), 1);
    EXPECT_EQ(desktop.opened[0].toLocalFile(), payrollFile(QStringLiteral("ETIMar.csv")));
    EXPECT_TRUE(bytes(payrollFile(QStringLiteral("ETIMar.csv"))).endsWith("Totaal vir Mar: R1000\r\n"));
}

// "i" shows the help note of "Creator info" and hides it again; "Set
// Period for Aug 2013" stores that return's tax period.
TEST_F(Certificates, TheCreatorHelpAndTheAugust2013Period)
{
    TTabbedJoernaalDlg &dialog = openDialog();
    // isHidden looks at the memo's own state; isVisible would also be false when merely the page
    // around it is not showing.
    EXPECT_TRUE(dialog.Memo11->isHidden());
    dialog.BitBtn45->click();
    EXPECT_FALSE(dialog.Memo11->isHidden());
    EXPECT_TRUE(dialog.Memo11->toPlainText().startsWith(QStringLiteral("HULP SKERM\n\n\nDIPLOMATIEKE VRYWARING")));
    // The same button shows and hides, so a second click must bring back the first state.
    dialog.BitBtn45->click();
    EXPECT_TRUE(dialog.Memo11->isHidden());

    // Replaces the dates the fixture stored, 1 March 2025 to 28 February 2026, in the same record.
    dialog.findChild<QAction *>(QStringLiteral("SetPeriodforAug20131"))->trigger();
    store::Table &creator = *fd().Table45;
    EXPECT_EQ(creator.FieldByName(QStringLiteral("FindatumLaaste")).AsDate(), QDate(2013, 8, 31));
    EXPECT_EQ(creator.FieldByName(QStringLiteral("FindatumEerste")).AsDate(), QDate(2013, 3, 1));
}

}  // namespace kv::returns::test
