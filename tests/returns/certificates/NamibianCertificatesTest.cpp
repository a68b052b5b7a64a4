// The Namibian tax certificates: the amounts, dates and year rules, then
// "NAM Verwerk", "Namibia IRP5" and "Namibia IRP5 (With Medical Aid)"
// through the history and returns dialog on a payroll of two employees.

#include "data/Globals.h"
#include "data/Unitdata.h"
#include "platform/report/Document.h"
#include "platform/report/Preview.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Database.h"
#include "platform/store/Table.h"
#include "platform/ui/DataControls.h"
#include "returns/Joernl.h"
#include "returns/certificates/CertificatePages.h"
#include "returns/certificates/NamibiaPage.h"
#include "returns/certificates/NamibianCertificates.h"
#include "support/TestMainWindow.h"
#include "support/TestPayroll.h"

#include <QMap>
#include <QPushButton>

#include <gtest/gtest.h>

namespace kv::returns::test {

// ---------------------------------------------------------------- rules

TEST(NamibianRules, AmountsAreRoundedByCodeAndTotalled)
{
    struct Case {
        int code;
        double amount, expected;
    };
    // Codes 4101 to 4999 keep their cents; every other code whole units
    // (the medical aid deductions, 4005, too).
    const Case cases[] = {{4472, 123.456, 123.46}, {3601, 500.75, 500}, {3601, 99.999, 100},
                          {4101, 0.005, 0.01},     {3713, -10.5, -10},  {4005, -2.345, -2}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        auto amounts = std::make_unique<CodeAmounts>();
        amounts->fill(0);
        (*amounts)[size_t(c.code)] = c.amount;
        formNamibianAmounts(*amounts);
        EXPECT_DOUBLE_EQ((*amounts)[size_t(c.code)], c.expected);
    }

    auto amounts = std::make_unique<CodeAmounts>();
    amounts->fill(0);
    CodeAmounts &a = *amounts;
    a[3601] = 500.75;
    a[3713] = 99.999;
    a[3999] = 1;
    a[3699] = 77;  // replaced, not added
    a[3600] = 1000;
    a[4472] = 123.456;
    a[4473] = 1;
    a[4474] = 2;
    a[4475] = 3;
    a[4101] = 500;
    a[4005] = 10.001;
    a[4497] = 5;  // replaced
    a[4102] = 1000;
    formNamibianAmounts(a);
    EXPECT_DOUBLE_EQ(a[3699], 601);
    EXPECT_DOUBLE_EQ(a[4497], 639.46);
}

TEST(NamibianRules, TheDatesEmployedLieInTheYear)
{
    const QDate first(2025, 3, 1), last(2026, 2, 28);
    struct Case {
        const char *name;
        std::vector<EmploymentPeriod> periods;
        std::optional<EmploymentDates> expected;
    };
    const Case cases[] = {
        {"no period", {}, std::nullopt},
        {"before the year, not dismissed", {{0, {2020, 3, 1}, {}}}, EmploymentDates{first, last}},
        {"within the year", {{0, {2025, 5, 2}, {2025, 11, 30}}}, EmploymentDates{{2025, 5, 2}, {2025, 11, 30}}},
        {"dismissed after the year", {{0, {2025, 4, 1}, {2026, 6, 30}}}, EmploymentDates{{2025, 4, 1}, last}},
        {"no start", {{0, {}, {2025, 7, 31}}}, EmploymentDates{first, {2025, 7, 31}}},
        {"the last period counts",
         {{0, {2024, 1, 1}, {2025, 4, 30}}, {0, {2025, 9, 1}, {}}},
         EmploymentDates{{2025, 9, 1}, last}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<EmploymentDates> dates = certificateDates(c.periods, first, last);
        ASSERT_EQ(dates.has_value(), c.expected.has_value());
        if (dates) {
            EXPECT_EQ(dates->start, c.expected->start);
            EXPECT_EQ(dates->end, c.expected->end);
        }
    }
}

TEST(NamibianRules, TheYearMustBeSetAfter2000)
{
    EXPECT_TRUE(namibianYearIsSet(QDate(2025, 3, 1), QDate(2026, 2, 28)));
    EXPECT_TRUE(namibianYearIsSet(QDate(2000, 1, 2), QDate(2000, 1, 2)));
    EXPECT_FALSE(namibianYearIsSet(QDate(2000, 1, 1), QDate(2026, 2, 28)));
    EXPECT_FALSE(namibianYearIsSet(QDate(2025, 3, 1), QDate(2000, 1, 1)));
    EXPECT_FALSE(namibianYearIsSet(QDate(), QDate(2026, 2, 28)));
    EXPECT_FALSE(namibianYearIsSet(QDate(2026, 3, 1), QDate(2026, 2, 28)));  // the days swapped
}

TEST(NamibianRules, EachAmountFieldHoldsTheCodeOfItsName)
{
    const QStringList &fields = namibianAmountFields();
    EXPECT_EQ(fields.size(), 20);
    EXPECT_EQ(codeOfAmountField(QStringLiteral("T3699")), 3699);
    EXPECT_EQ(codeOfAmountField(QStringLiteral("D4101")), 4101);
    QStringList distinct = fields;
    EXPECT_EQ(distinct.removeDuplicates(), 0);
}

// ---------------------------------------------------------------- the dialog

namespace {

const QString kQuestion = QStringLiteral("Generate Namibia IRP5s ?");
const QDate kFirst(2025, 3, 1), kLast(2026, 2, 28);

class NamibianCertificates : public ::testing::Test {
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
        fd().closeAll();
        setUpFixture();
        dialogs().clear();
    }

    void TearDown() override
    {
        m_dialog.reset();
        fd().closeAll();
        database().exec(QStringLiteral("DROP TRIGGER IF EXISTS FailingAmounts"));
        data::ProgramFolder = m_programFolder;
        EXPECT_TRUE(dialogs().problems().isEmpty()) << dialogs().problems().toStdString();
    }

    static data::TFormdata &fd() { return s_payroll->formdata(); }
    static ui::ScriptedDialogs &dialogs() { return s_payroll->dialogs(); }
    static store::Database &database() { return fd().Table12->database(); }

    // The year 2026; Kodes lists 3601, 3605, 4101 and 4472. Employee 1 is
    // employed since 2020 and pays PAYE; his history has an earning with a
    // debit, a deduction of 123.456 and three rows left out ("12345" and
    // "ABC" told about, an empty code not). Employee 2 has no employment
    // period and no PAYE.
    void setUpFixture()
    {
        setYear(kFirst, kLast);
        for (const char *table : {"AANSTEL", "Ontslag", "Trsaksie", "BSTAAT", "Kodes", "NamKodes"})
            database().exec(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(table)));
        for (const char *code : {"3601", "3605", "4101", "4472"})
            database().exec(QStringLiteral("INSERT INTO Kodes (Grp, Kode) VALUES (1, ?)"), {QString::fromLatin1(code)});
        addEmployee(1, QStringLiteral("Botha JP"), QDate(2019, 1, 1));
        database().exec(QStringLiteral("INSERT INTO Ontslag (Nommer, Indiensdatum) VALUES (1, '2020-03-01')"));
        addHistory(1, 3, QStringLiteral("3601"), 100, 600.75);
        addHistory(1, 4, QStringLiteral("3605"), 0, 99.999);
        addHistory(1, 11, QStringLiteral("4101"), 500, 0);
        addHistory(1, 15, QStringLiteral("4472"), 123.456, 0);
        addHistory(1, 15, QStringLiteral("12345"), 50, 0);
        addHistory(1, 3, QStringLiteral("ABC"), 0, 70);
        addHistory(1, 3, QString(), 0, 80);
        addEmployee(2, QStringLiteral("Smit K"), QDate(2019, 5, 1));
        addHistory(2, 1, QStringLiteral("3601"), 0, 1000);
    }

    static void setYear(const QDate &first, const QDate &last)
    {
        store::Table &creator = *fd().Table45;
        store::OpenFor open(creator);
        creator.First();
        creator.IsEmpty() ? creator.Append() : creator.Edit();
        if (first.isValid())
            creator.FieldByName(QStringLiteral("FindatumEerste")).SetValue(first);
        else
            creator.FieldByName(QStringLiteral("FindatumEerste")).Clear();
        creator.FieldByName(QStringLiteral("FindatumLaaste")).SetValue(last);
        creator.Post();
    }

    static void addEmployee(int number, const QString &name, const QDate &employed)
    {
        database().exec(QStringLiteral("INSERT INTO AANSTEL (Nommer, \"Van & voorletters\", RedeKode, Certificate, "
                                       "\"Datum indiens\") VALUES (?, ?, '00 - Nie van toepassing', 'IRP5', ?)"),
                        {number, name, employed.toString(Qt::ISODate)});
        database().exec(QStringLiteral("INSERT INTO BSTAAT (Nommer, Naam) VALUES (?, ?)"), {number, name});
    }

    static void addHistory(int employee, int account, const QString &code, double debit, double credit)
    {
        database().exec(QStringLiteral("INSERT INTO Trsaksie (Periode, Klok, Rekening, Kode, Debiet, Krediet) "
                                       "VALUES (1, ?, ?, ?, ?, ?)"),
                        {employee, account, code, debit, credit});
    }

    // The employee's NamKodes rows: the non-zero amounts of each.
    static std::vector<QMap<QString, double>> amountRows(int employee)
    {
        std::vector<QMap<QString, double>> rows;
        store::StatementLease query =
            database().prepare(QStringLiteral("SELECT %1 FROM NamKodes WHERE Empl = ? ORDER BY Inc")
                                   .arg(namibianAmountFields().join(',')));
        query.bind(1, employee);
        while (query.step()) {
            QMap<QString, double> row;
            for (int column = 0; column < namibianAmountFields().size(); ++column)
                if (query.columnDouble(column) != 0)
                    row.insert(namibianAmountFields()[column], query.columnDouble(column));
            rows.push_back(row);
        }
        return rows;
    }

    // RedeKode, Certificate and the dates employed of the employee record.
    static QStringList employee(int number)
    {
        store::StatementLease query = database().prepare(
            QStringLiteral("SELECT RedeKode, Certificate, \"Datum indiens\", \"Datum ontslag\" FROM AANSTEL "
                           "WHERE Nommer = ?"));
        query.bind(1, number);
        QStringList texts;
        if (query.step())
            for (int column = 0; column < 4; ++column)
                texts << query.columnText(column);
        return texts;
    }

    TTabbedJoernaalDlg &openDialog()
    {
        m_dialog = std::make_unique<TTabbedJoernaalDlg>(m_exitPayRoll);
        m_dialog->showReturnsPages();
        m_dialog->show();
        return *m_dialog;
    }

    // "NAM Verwerk", answering Yes.
    void process()
    {
        dialogs().answer(ui::mrYes, kQuestion);
        m_dialog->Namibia->Button12->click();
    }

    static kv::test::TestPayroll *s_payroll;
    kv::test::TestMainWindow m_window{true};
    bool m_exitPayRoll = false;
    std::unique_ptr<TTabbedJoernaalDlg> m_dialog;

private:
    QString m_programFolder;
};

kv::test::TestPayroll *NamibianCertificates::s_payroll = nullptr;

const QStringList kIrp5Employee{QStringLiteral("00 - Nie van toepassing"), QStringLiteral("IRP5"),
                                QStringLiteral("2025-03-01"), QStringLiteral("2026-02-28")};

}  // namespace

TEST_F(NamibianCertificates, TheHistoryBecomesOneCertificateRowPerEmployee)
{
    openDialog();
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        dialogs().clear();
        process();
        // The rows in account order, as the history is kept.
        EXPECT_EQ(dialogs().texts(), QStringList({kQuestion, QStringLiteral("Kode is ongeldig (ABC)"),
                                                  QStringLiteral("Kode is ongeldig (12345)")}));
        const std::vector<QMap<QString, double>> first = amountRows(1);
        ASSERT_EQ(first.size(), 1u);
        EXPECT_EQ(
            first[0],
            (QMap<QString, double>{
                {"C3601", 500}, {"C3605", 100}, {"T3699", 600}, {"D4472", 123.46}, {"D4101", 500}, {"T4497", 623.46}}));
        EXPECT_EQ(employee(1), kIrp5Employee);
        ASSERT_EQ(amountRows(2).size(), 1u);
        EXPECT_EQ(amountRows(2)[0], (QMap<QString, double>{{"C3601", 1000}, {"T3699", 1000}}));
        // Without employment periods his dates stay as they were.
        EXPECT_EQ(employee(2), QStringList({QStringLiteral("02 - Vergoeding is minder as belastingdrempel"),
                                            QStringLiteral("IT3(a)"), QStringLiteral("2019-05-01"), QString()}));
        // The pay sheet is back on its first row, the page's grid on his amounts.
        EXPECT_EQ(fd().Table16->FieldByName(QStringLiteral("Nommer")).AsInteger(), 1);
        EXPECT_EQ(fd().TableNam->FieldByName(QStringLiteral("C3601")).AsFloat(), 500);
        const QAbstractItemModel &grid = *m_dialog->Namibia->NamibiaGrid->model();
        EXPECT_EQ(grid.rowCount(), 1);
        EXPECT_EQ(grid.columnCount(), 20);
        EXPECT_EQ(grid.headerData(12, Qt::Horizontal).toString(), QStringLiteral("T3699"));
    }
}

TEST_F(NamibianCertificates, TheFundNamesTypedInAreKept)
{
    TTabbedJoernaalDlg &dialog = openDialog();
    process();
    store::Table &amounts = *fd().TableNam;
    amounts.Edit();
    amounts.FieldByName(QStringLiteral("N4472")).SetAsString(QStringLiteral("Namib Pension Fund"));
    dialog.Namibia->EditR4472->setText(QStringLiteral("12/8/123"));
    ASSERT_TRUE(dialog.Namibia->EditR4472->UpdateRecord());
    dialogs().clear();
    process();  // posts what was typed, then writes the amounts around it
    EXPECT_EQ(kv::test::storedValue(s_payroll->payrollFolder(), QStringLiteral("NamKodes"), QStringLiteral("Empl"), 1,
                                    QStringLiteral("N4472")),
              QStringLiteral("Namib Pension Fund"));
    EXPECT_EQ(dialog.Namibia->EditR4472->text(), QStringLiteral("12/8/123"));
    EXPECT_EQ(amountRows(1).size(), 1u);
}

TEST_F(NamibianCertificates, AnEmployeeWithoutTaxAndAnotherReasonIsLeftAsHeWas)
{
    database().exec(QStringLiteral("UPDATE AANSTEL SET RedeKode = '05 - Pensioen', Certificate = 'ITREG' "
                                   "WHERE Nommer = 2"));
    database().exec(QStringLiteral("INSERT INTO Ontslag (Nommer, Indiensdatum) VALUES (2, '2020-01-01')"));
    openDialog();
    process();
    EXPECT_EQ(employee(2), QStringList({QStringLiteral("05 - Pensioen"), QStringLiteral("ITREG"),
                                        QStringLiteral("2019-05-01"), QString()}));
    EXPECT_EQ(amountRows(2).size(), 1u);  // his amounts are written all the same
}

TEST_F(NamibianCertificates, AnEmployeeWithoutListedCodesKeepsHisRow)
{
    database().exec(QStringLiteral("INSERT INTO NamKodes (Empl, C3601, N4472) VALUES (2, 7, 'Old Fund')"));
    database().exec(QStringLiteral("UPDATE Trsaksie SET Kode = '3713' WHERE Klok = 2"));  // not in Kodes
    openDialog();
    process();
    ASSERT_EQ(amountRows(2).size(), 1u);
    EXPECT_EQ(amountRows(2)[0], (QMap<QString, double>{{"C3601", 7}}));
}

// No, an empty pay sheet and a year not set: nothing changes, and only the
// year's message follows the question.
TEST_F(NamibianCertificates, WhatStopsTheRunChangesNothing)
{
    struct Case {
        const char *name;
        int answer;
        bool emptyPaySheet;
        QDate first;
        QStringList texts;
    };
    const QString yearNotSet = QString::fromUtf8(kNamibianYearNotSet);
    const Case cases[] = {
        {"no", ui::mrNo, false, kFirst, {kQuestion}},
        {"an empty pay sheet", ui::mrYes, true, QDate(1999, 3, 1), {kQuestion}},
        {"the year not set", ui::mrYes, false, QDate(1999, 3, 1), {kQuestion, yearNotSet}},
        {"the year not set at all", ui::mrYes, false, QDate(), {kQuestion, yearNotSet}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setUpFixture();
        if (c.emptyPaySheet)
            database().exec(QStringLiteral("DELETE FROM BSTAAT"));
        setYear(c.first, kLast);
        TTabbedJoernaalDlg &dialog = openDialog();
        dialogs().clear();
        dialogs().answer(c.answer, kQuestion);
        dialog.Namibia->Button12->click();
        EXPECT_EQ(dialogs().texts(), c.texts);
        if (c.texts.size() > 1) {
            EXPECT_EQ(dialogs().last().type, ui::mtInformation);
        }
        EXPECT_EQ(database().scalar(QStringLiteral("SELECT COUNT(*) FROM NamKodes")).toInt(), 0);
        EXPECT_EQ(employee(1).value(1), QStringLiteral("IRP5"));
        EXPECT_EQ(employee(1).value(2), QStringLiteral("2019-01-01"));
        m_dialog.reset();
        fd().closeAll();
    }
}

// A history in which no amount has a code that the table of source codes
// lists gives no certificate row: the run says so, naming what to set up,
// before it changes anything.
TEST_F(NamibianCertificates, ARunWithoutACodedAmountSaysWhatToSetUp)
{
    const struct Case {
        const char *name;
        const char *spoil;
        const char *says;
    } cases[] = {
        {"an empty table of source codes", "DELETE FROM Kodes", "The table of source codes is empty."},
        {"a history without codes", "UPDATE Trsaksie SET Kode = ''", "8 amounts of the history have no source code."},
        {"codes the table lacks", "UPDATE Kodes SET Kode = '3810'",
         "The table of source codes lacks the codes 3601, 3605, 4101, 4472 of the history."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setUpFixture();
        database().exec(QString::fromLatin1(c.spoil));
        openDialog();
        dialogs().clear();
        process();
        ASSERT_EQ(dialogs().shown().size(), 2u);
        EXPECT_EQ(dialogs().last().type, ui::mtWarning);
        EXPECT_TRUE(dialogs().last().text.contains(QString::fromLatin1(c.says))) << dialogs().last().text.toStdString();
        EXPECT_TRUE(dialogs().last().text.contains(QStringLiteral("\"Tax codes\"")));
        EXPECT_EQ(database().scalar(QStringLiteral("SELECT COUNT(*) FROM NamKodes")).toInt(), 0);
        EXPECT_EQ(employee(1).value(2), QStringLiteral("2019-01-01"));
        m_dialog.reset();
        fd().closeAll();
    }
}

// A failure while an employee's amounts are stored takes back his record
// too; the employee before him keeps his certificate.
TEST_F(NamibianCertificates, EachEmployeesWritesAreOneTransaction)
{
    database().exec(QStringLiteral("CREATE TEMP TRIGGER FailingAmounts BEFORE INSERT ON NamKodes WHEN NEW.Empl = 2 "
                                   "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    openDialog();
    process();
    EXPECT_EQ(dialogs().last().type, ui::mtError);
    EXPECT_TRUE(dialogs().last().text.contains(QStringLiteral("employee 2"))) << dialogs().last().text.toStdString();
    EXPECT_EQ(employee(1), kIrp5Employee);
    EXPECT_EQ(amountRows(1).size(), 1u);
    EXPECT_EQ(employee(2).value(0), QStringLiteral("00 - Nie van toepassing"));
    EXPECT_EQ(employee(2).value(1), QStringLiteral("IRP5"));
    EXPECT_TRUE(amountRows(2).empty());
}

// "Namibia IRP5" and "Namibia IRP5 (With Medical Aid)": a certificate per
// pay sheet, the medical aid lines only on the second.
TEST_F(NamibianCertificates, TheTwoPreviewsShowTheCertificates)
{
    TTabbedJoernaalDlg &dialog = openDialog();
    process();
    std::vector<report::Document> previews;
    s_payroll->onModal([&previews](ui::Form &form) {
        if (auto *preview = qobject_cast<report::TPreviewForm *>(&form))
            previews.push_back(preview->document());
        return int(ui::mrCancel);
    });
    dialog.Namibia->Button11->click();
    dialog.CertificateExports->Button4->click();
    s_payroll->onModal({});
    ASSERT_EQ(previews.size(), 2u);
    struct Case {
        const char *salary;
        bool medicalAid;
    };
    const Case cases[] = {{" Salary, wages", false}, {"Salary, wages", true}};
    for (size_t i = 0; i < previews.size(); ++i) {
        SCOPED_TRACE(i);
        const report::Document &document = previews[i];
        ASSERT_EQ(document.pageCount(), 2);
        const report::Page &first = document.pages[0];
        EXPECT_TRUE(first.findText(QString::fromLatin1(cases[i].salary)));
        EXPECT_TRUE(first.findText(QStringLiteral("Botha JP")));
        EXPECT_TRUE(first.findText(QStringLiteral("623.46")));
        EXPECT_EQ(first.findText(QStringLiteral("Medical Aid Contributions")) != nullptr, cases[i].medicalAid);
        EXPECT_EQ(first.findText(QStringLiteral("Medical Aid Deductions")) != nullptr, cases[i].medicalAid);
        EXPECT_TRUE(document.pages[1].findText(QStringLiteral("Smit K")));
        EXPECT_FALSE(document.pages[1].findText(QStringLiteral("623.46")));
    }
}

}  // namespace kv::returns::test
