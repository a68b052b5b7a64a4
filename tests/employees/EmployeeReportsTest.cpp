#include "employees/EmployeeReports.h"

#include "EmployeePaySheetTest.h"
#include "platform/rtl/Errors.h"
#include "platform/rtl/Regional.h"
#include "platform/rtl/RtlErrors.h"
#include "platform/rtl/TextFile.h"
#include "support/TestMainWindow.h"

#include <QDir>
#include <QTemporaryDir>

#include <optional>

namespace kv::employees {
namespace {

using toolstest::EmployeeTablesTest;

TEST(TaxCertificatePaySheets, LastPeriodDecides)
{
    const QDate first(2024, 3, 1);
    const auto period = [](QDate start, QDate end) { return EmploymentPeriod{start, end, QString()}; };
    const struct {
        const char *what;
        QList<EmploymentPeriod> periods;
        QDate taxYearStart;
        bool qualifies;
    } cases[] = {
        {"no period", {}, first, true},
        {"open period", {period({2020, 1, 1}, {})}, first, true},
        {"ended on the first day", {period({2020, 1, 1}, first)}, first, false},
        {"ended the next day", {period({2020, 1, 1}, first.addDays(1))}, first, true},
        {"ended last year", {period({2020, 1, 1}, {2023, 11, 30})}, first, false},
        {"re-employed: the last period is open", {period({2019, 1, 1}, {2020, 1, 1}), period({2022, 1, 1}, {})},
         first, true},
        {"only the last period counts", {period({2019, 1, 1}, {2024, 5, 1}), period({2024, 6, 1}, {2024, 2, 1})},
         first, false},
        {"no tax year set", {period({2020, 1, 1}, {2001, 1, 1})}, QDate(), true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(qualifiesForTaxCertificatePaySheet(c.periods, c.taxYearStart), c.qualifies) << c.what;
}

TEST(FreeNumbers, SmallestFirstUpToTheLastNumber)
{
    EXPECT_EQ(freeEmployeeNumbers({1, 2, 4}, 3), QStringList({"3", "5", "6"}));
    EXPECT_EQ(freeEmployeeNumbers({}, 2), QStringList({"1", "2"}));
    EXPECT_TRUE(freeEmployeeNumbers({1}, 0).isEmpty());
    QSet<int> nearlyFull;
    for (int n = 1; n <= 32766; ++n)
        nearlyFull.insert(n);
    EXPECT_EQ(freeEmployeeNumbers(nearlyFull, 5), QStringList{"32767"});
}

class EmployeeReports : public EmployeeTablesTest {
protected:
    EmployeeReports() : m_regional({QLatin1Char('.'), QLatin1Char(','), QStringLiteral("yyyy/MM/dd")})
    {
        m_previousPreview = setEmployeeReportPreview([this](const EmployeeReport &r) { m_shown = r; });
        data::mainWindow().SetStelsel(QStringLiteral("TOETS"));
        store::Table &company = *fd().Tablemagt;
        company.First();
        company.Edit();
        company.FieldByName("FirmaNaam").SetAsString(QStringLiteral("Kovaldi Toets (Edms) Bpk"));
        company.Post();
    }
    ~EmployeeReports() override
    {
        setEmployeeReportPreview(m_previousPreview);
        data::mainWindow().SetStelsel(QString());
    }

    rtl::RegionalOverride m_regional;
    EmployeeReportPreview m_previousPreview;
    std::optional<EmployeeReport> m_shown;
};

TEST_F(EmployeeReports, TaxCertificatePaySheetsForThoseWhoLeftThisTaxYear)
{
    fd().Table45->First();
    fd().Table45->Edit();
    fd().Table45->FieldByName("FindatumEerste").SetValue(QDate(2024, 3, 1));
    fd().Table45->Post();
    addEmployee(1, "Met Betaalstaat", {{"Werksure", 10.0}});
    addPaySheet(1, {{"Hoev1", 99.0}});
    addEmployee(2, "Op Eerste Dag");
    addPeriod(2, QDate(2020, 1, 1), QDate(2024, 3, 1));
    addEmployee(3, "Dag Daarna", {{"Werksure", 160.0}, {"Uurtarief", 25.0}});
    addPeriod(3, QDate(2020, 1, 1), QDate(2024, 3, 2));
    addEmployee(4, "Nog Aktief");
    addPeriod(4, QDate(2021, 5, 1));
    addEmployee(5, "Sonder Tydperk");

    dialogs().answer(ui::mrNo);
    EXPECT_EQ(createTaxCertificatePaySheets(fd()), 0);
    EXPECT_TRUE(rowsOf("BSTAAT", "Nommer", 3).empty());

    dialogs().answer(ui::mrYes, QStringLiteral("Skep alle uitstaande betaallêers binne die finansiële jaar vir IRP5 "
                                               "doeleindes? Ontslagdatums word gebruik ."));
    EXPECT_EQ(createTaxCertificatePaySheets(fd()), 3);
    EXPECT_EQ(paySheetOf(1).value("Hoev1").toDouble(), 99.0);
    EXPECT_TRUE(rowsOf("BSTAAT", "Nommer", 2).empty());
    EXPECT_EQ(paySheetOf(3).value("Hoev1").toDouble(), 160.0);
    EXPECT_EQ(paySheetOf(3).value("Tarief1").toDouble(), 25.0);
    paySheetOf(4);
    paySheetOf(5);
    EXPECT_TRUE(ledgerAccountsOf(3).empty());  // the pay-sheet row only
    EXPECT_EQ(dialogs().shown().size(), 2u);   // the questions, no closing message
}

class EmployeeList : public EmployeeReports {
protected:
    EmployeeList()
    {
        addEmployee(2, "Dlamini T", {{"ID nommer", "8001015009087"}, {"Paspoortno", "P1"}});
        addEmployee(5, "Smit K", {{"Paspoortno", "A1234567"}, {"Aktief", "Onaktief"}});
        addEmployee(9, "Jansen P");
        addEmployee(12, "Botha C", {{"ID nommer", "7505055009083"}});
        addPeriod(2, QDate(2015, 3, 2), QDate(2018, 8, 31));
        periods().Edit();
        periods().FieldByName("EquityReason").SetAsString(QStringLiteral("Resignation"));
        periods().Post();
        addPeriod(2, QDate(2020, 1, 6));
        addPeriod(5, QDate(2019, 4, 1), QDate(2023, 6, 30));
        goToEmployee(9);
    }
    QStringList sectionNumbers() const
    {
        QStringList numbers;
        for (const ReportSection &s : m_shown->sections)
            numbers << s.heading.value(0);
        return numbers;
    }
};

TEST_F(EmployeeList, StartAndDismissalSummaryWithThePresetRange)
{
    dialogs().input(QStringLiteral("2"), QStringLiteral("From Employee Number?"));
    dialogs().cancelInput(QStringLiteral("To Employee Number?"));  // keeps the preset: the last number
    startAndDismissalSummaryCommand(fd());

    ASSERT_TRUE(m_shown);
    EXPECT_EQ(dialogs().shown()[0].value, QStringLiteral("2"));
    EXPECT_EQ(dialogs().shown()[1].value, QStringLiteral("12"));
    EXPECT_EQ(dialogs().shown()[0].caption, QStringLiteral("Employees"));
    EXPECT_EQ(m_shown->title, QStringLiteral("Start and Dismissal Dates - Summary"));
    EXPECT_EQ(m_shown->heading, QStringList({"TOETS", "Kovaldi Toets (Edms) Bpk"}));
    EXPECT_EQ(m_shown->columns, QStringList({"Start Date", "Dismissal Date", "Equity Reason"}));
    EXPECT_EQ(m_shown->pageFooter, QStringList({"Page: [Page#]", "Printed: [Date], [Time]"}));
    ASSERT_EQ(m_shown->sections.size(), 4);
    EXPECT_EQ(m_shown->sections[0].heading, QStringList({"2", "Dlamini T", "ID:", "8001015009087"}));
    EXPECT_EQ(m_shown->sections[0].lines,
              QList<QStringList>({{"2015/03/02", "2018/08/31", "Resignation"}, {"2020/01/06", "", ""}}));
    EXPECT_EQ(m_shown->sections[1].heading, QStringList({"5", "Smit K", "Passport NR:", "A1234567"}));
    EXPECT_EQ(m_shown->sections[2].heading, QStringList({"9", "Jansen P", "", ""}));
    EXPECT_TRUE(m_shown->sections[2].lines.isEmpty());
    EXPECT_EQ(employees().FieldByName("Nommer").AsInteger(), 9);  // the cursor stays
}

TEST_F(EmployeeList, RangeIsComparedAsNumbersAndTheFormFilterStays)
{
    employees().SetFilter(QStringLiteral("Aktief = 'Aktief'"));
    employees().SetFiltered(true);
    dialogs().input(QStringLiteral("3")).input(QStringLiteral(" 10"));
    startAndDismissalSummaryCommand(fd());
    ASSERT_TRUE(m_shown);
    EXPECT_EQ(sectionNumbers(), QStringList({"5", "9"}));  // the inactive 5 too, as numbers not text
    EXPECT_TRUE(employees().Filtered());
    EXPECT_EQ(employees().RecordCount(), 3);
}

TEST_F(EmployeeList, NumbersThatAreNotNumbersShowNoReport)
{
    const QString typed[] = {"2) or (1=1", "'2'", "", "1.5"};
    for (const QString &from : typed) {
        dialogs().input(from);
        EXPECT_THROW(startAndDismissalSummaryCommand(fd()), rtl::ConversionError) << from.toStdString();
        dialogs().input(QStringLiteral("1")).input(from);
        EXPECT_THROW(profileReportCommand(fd()), rtl::ConversionError) << from.toStdString();
    }
    EXPECT_FALSE(m_shown);
}

TEST_F(EmployeeList, ProfileBlocksOfTheRange)
{
    goToEmployee(12);
    employees().Edit();
    const std::pair<const char *, QVariant> values[] = {
        {"Geslag", "Manlik"},      {"Huwelikstatus", "Getroud"}, {"Taalvoorkeur", "Engels"},
        {"Posbenaming", "Klerk"},  {"Departement", "Admin"},     {"Gradering", "Geskool"},
        {"Werksure", 173.33},      {"Uurtarief", 85.5},          {"Verlofinkrement", 1.25},
        {"Betaalmetode", "Bankoorplasing"}, {"LBS", "Geregistreer"}, {"WVF", "Ongeregistreer"},
        {"Belasting nr", 123456782.0}, {"Handelsnaam", "Botha"}, {"Volle voorname", "Carel"},
        {"Bank", "ABSA"},          {"Taknommer", "632005"},      {"Tipe rekening", "Tjek"},
        {"Bankrekeningnr", "4071234567"}, {"AccountHolder", "C Botha"}, {"Posadreslyn1", "Posbus 1"},
        {"Posadreslyn2", "Pretoria"}, {"Poskode", "0001"},       {"Huistelefoon", "0121234567"}};
    for (const auto &[field, value] : values)
        employees().FieldByName(field).SetValue(value);
    employees().Post();
    addPeriod(12, QDate(2010, 2, 1), QDate(2012, 1, 31));
    addPeriod(12, QDate(2014, 7, 1));

    dialogs().input(QStringLiteral("10")).input(QStringLiteral("12"), QStringLiteral("End with employee number"));
    profileReportCommand(fd());
    ASSERT_TRUE(m_shown);
    EXPECT_EQ(m_shown->title, QStringLiteral("EMPLOYEES GENERAL PERSONAL INFO"));
    EXPECT_EQ(dialogs().shown()[0].caption, QStringLiteral("Profile report"));
    EXPECT_EQ(dialogs().shown()[0].value, QString());
    ASSERT_EQ(m_shown->sections.size(), 1);
    QStringList labels, texts;
    for (const QStringList &line : m_shown->sections[0].lines) {
        labels << line[0];
        texts << line[1];
    }
    EXPECT_EQ(labels, QStringList({"Number:", "ID Number:", "Age:", "Sex:", "Marriage status:", "Language preference:",
                                   "Date started:", "Job title:", "Department:", "Rating:", "Working hours:",
                                   "Hourly rate:", "Leave increment:", "Payment method:", "Employee tax:",
                                   "Unemployment insurance:", "Tax number:", "Surname:", "Full name:", "Bank:",
                                   "Branch:", "Acc type:", "Acc number:", "Acc holder:", "Address line 1:",
                                   "Address line 2:", "Postcode:", "Telephone:"}));
    texts.removeAt(2);  // the age follows the clock
    EXPECT_EQ(texts, QStringList({"12", "7505055009083", "Manlik", "Getroud", "Engels", "2010/02/01", "Klerk",
                                  "Admin", "Geskool", "173.33", "85.50", "1.25", "Bankoorplasing", "Geregistreer",
                                  "Ongeregistreer", "0123456782", "Botha", "Carel", "ABSA", "632005", "Tjek",
                                  "4071234567", "C Botha", "Posbus 1", "Pretoria", "0001", "0121234567"}));
}

TEST_F(EmployeeList, ProfileCancelledShowsNothing)
{
    dialogs().input(QStringLiteral("1")).cancelInput();
    profileReportCommand(fd());
    EXPECT_FALSE(m_shown);
}

TEST_F(EmployeeList, TariffsHideADismissalBeforeTheLastStart)
{
    const struct {
        int number;
        QDate start, end;
        double tariff;
    } tariffs[] = {{2, {2024, 3, 1}, {2023, 11, 30}, 37.49625}, {5, {2023, 1, 1}, {2023, 1, 1}, 20.0},
                   {9, {2022, 5, 1}, {}, 0.005}};
    for (const auto &t : tariffs) {
        goToEmployee(t.number);
        employees().Edit();
        employees().FieldByName("Datum indiens").SetValue(t.start);
        employees().FieldByName("Datum ontslag").SetValue(t.end.isValid() ? QVariant(t.end) : QVariant());
        employees().FieldByName("Uurtarief").SetAsFloat(t.tariff);
        employees().FieldByName("Posbenaming").SetAsString(QStringLiteral("Klerk"));
        employees().Post();
    }
    tariffReportCommand(fd(), true);
    ASSERT_TRUE(m_shown);
    EXPECT_EQ(m_shown->title, QStringLiteral("Tariffs - Confidential"));
    EXPECT_EQ(m_shown->columns, QStringList({"No", "Name", "JobName", "Grading", "Tariff", "ID Number", "Start Date",
                                             "Dismissal Date"}));
    EXPECT_EQ(m_shown->pageFooter, QStringList({"[Date] [Time]", "Page [Page#]"}));
    const QList<QStringList> lines = m_shown->sections.at(0).lines;
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], QStringList({"2", "Dlamini T", "Klerk", "", "37.50", "8001015009087", "2024/03/01", ""}));
    EXPECT_EQ(lines[1].mid(4), QStringList({"20.00", "", "2023/01/01", "2023/01/01"}));
    EXPECT_EQ(lines[2].mid(4), QStringList({"0.01", "", "2022/05/01", ""}));

    m_shown.reset();
    tariffReportCommand(fd(), false);  // the active employees only
    ASSERT_TRUE(m_shown);
    QStringList numbers;
    for (const QStringList &line : m_shown->sections.at(0).lines)
        numbers << line[0];
    EXPECT_EQ(numbers, QStringList({"2", "9", "12"}));
}

TEST_F(EmployeeList, WarningsOfOneAndOfAll)
{
    addRow(*fd().Table13, {{"KlokNr", 9}, {"Datum", QDate(2024, 4, 2)}, {"Opmerking", "Laat"},
                           {"Oortreding", "Drie keer laat"}, {"Dissiplinere stappe", "Mondelinge waarskuwing"}});
    addRow(*fd().Table13, {{"KlokNr", 2}, {"Datum", QDate(2024, 1, 9)}, {"Opmerking", "Afwesig"}});
    goToEmployee(9);
    warningsReportCommand(fd(), false);
    ASSERT_TRUE(m_shown);
    EXPECT_EQ(m_shown->heading, QStringList({"Kovaldi Toets (Edms) Bpk", "Warning", "Jansen P"}));
    EXPECT_EQ(m_shown->columns, QStringList({"", "", "INFRINGEMENT", "DISCIPLINARY STEPS"}));
    EXPECT_EQ(m_shown->pageFooter, QStringList({"Printed: [Date], [Time]", "Page: [Page#]"}));
    ASSERT_EQ(m_shown->sections.size(), 1);
    EXPECT_EQ(m_shown->sections[0].lines,
              QList<QStringList>({{"2024/04/02", "Laat", "Drie keer laat", "Mondelinge waarskuwing"}}));

    warningsReportCommand(fd(), true);
    EXPECT_EQ(m_shown->heading.last(), QStringLiteral("TOETS"));
    EXPECT_EQ(sectionNumbers(), QStringList({"Dlamini T", "Smit K", "Jansen P", "Botha C"}));
    EXPECT_EQ(m_shown->sections[0].lines, QList<QStringList>({{"2024/01/09", "Afwesig", "", ""}}));
    EXPECT_TRUE(m_shown->sections[3].lines.isEmpty());
    EXPECT_EQ(employees().FieldByName("Nommer").AsInteger(), 9);
}

TEST_F(EmployeeList, SubjectsOfOneAndOfAll)
{
    fd().Table17->Open();
    addRow(*fd().Table17, {{"Kloknr", 9}, {"Onderwerp", "Kursus"}, {"Besonderhede", "Eerstehulp, 2024\r\nGeslaag"}});
    addRow(*fd().Table17, {{"Kloknr", 9}, {"Onderwerp", "Lening"}});
    addRow(*fd().Table17, {{"Kloknr", 2}, {"Onderwerp", "Bevordering"}, {"Besonderhede", "Voorman"}});
    goToEmployee(9);
    subjectReportCommand(fd(), false);
    ASSERT_TRUE(m_shown);
    EXPECT_EQ(m_shown->title, QStringLiteral("Kovaldi Toets (Edms) Bpk"));
    EXPECT_TRUE(m_shown->heading.isEmpty());
    EXPECT_EQ(m_shown->columns, QStringList({"Onderwerp", "Besonderhede"}));
    EXPECT_EQ(m_shown->pageFooter, QStringList({"Printed: [Date], [Time]", "Page: [Page#]"}));
    ASSERT_EQ(m_shown->sections.size(), 1);
    EXPECT_EQ(m_shown->sections[0].heading, QStringList{"Jansen P"});
    EXPECT_EQ(m_shown->sections[0].lines,
              QList<QStringList>({{"Kursus", "Eerstehulp, 2024\r\nGeslaag"}, {"Lening", ""}}));

    kv::test::TestMainWindow english(true, QStringLiteral("TOETS"));
    subjectReportCommand(fd(), true);
    EXPECT_EQ(m_shown->heading, QStringList{"TOETS"});
    EXPECT_EQ(m_shown->columns, QStringList({"Subject", "Details"}));
    EXPECT_EQ(sectionNumbers(), QStringList({"Dlamini T", "Smit K", "Jansen P", "Botha C"}));
    EXPECT_EQ(m_shown->sections[0].lines, QList<QStringList>({{"Bevordering", "Voorman"}}));
    EXPECT_TRUE(m_shown->sections[1].lines.isEmpty());
    EXPECT_EQ(employees().FieldByName("Nommer").AsInteger(), 9);  // back where it stood
}

// ---- the duplicate checks ----------------------------------------------------------

class DuplicateChecks : public EmployeeTablesTest {
protected:
    DuplicateChecks()
    {
        m_previous = QDir::currentPath();
        QDir::setCurrent(m_folder.path());
    }
    ~DuplicateChecks() override { QDir::setCurrent(m_previous); }
    QStringList fileLines(const QString &name) { return rtl::ReadTextFile(QDir(m_folder.path()).filePath(name)); }

    QTemporaryDir m_folder;
    QString m_previous;
};

TEST_F(DuplicateChecks, BankAccountsShareOnlyWholeNumbers)
{
    const std::pair<int, const char *> accounts[] = {{1, "123"}, {2, "1234"}, {3, "123"}, {4, ""},
                                                     {5, "123"}, {6, "12,3"}, {7, "12"}};
    for (const auto &[number, account] : accounts)
        addEmployee(number, QStringLiteral("Werker %1").arg(number), {{"Bankrekeningnr", account}});
    duplicateBankAccountsCommand(fd());

    EXPECT_EQ(dialogs().texts(), QStringList({"123,1 / 123,3", "123,1 / 123,5", "12,3,6 / 12,7"}));
    EXPECT_EQ(dialogs().last().type, ui::mtCustom);
    EXPECT_EQ(fileLines("BankCheck.txt"), QStringList({"123,1", "1234,2", "12,3,6"}));
    QFile file(QDir(m_folder.path()).filePath("BankCheck.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("123,1\r\n1234,2\r\n12,3,6\r\n"));
}

TEST_F(DuplicateChecks, OnlyThirteenCharacterIdNumbersAreFoundTwice)
{
    const std::pair<int, const char *> ids[] = {{1, "8001015009087"}, {2, "8001015009087"}, {3, "800101500908"},
                                                {4, "800101500908"},  {5, "80010150090871"}, {6, "80010150090871"},
                                                {7, "8001015009087"}};
    for (const auto &[number, id] : ids)
        addEmployee(number, QStringLiteral("Werker %1").arg(number), {{"ID nommer", id}});
    duplicateIdNumbersCommand(fd());

    EXPECT_EQ(dialogs().texts(), QStringList({"8001015009087,1 / 8001015009087,2",
                                              "8001015009087,1 / 8001015009087,7"}));
    EXPECT_EQ(fileLines("IDCheck.txt"), QStringList({"8001015009087,1", "800101500908,3", "800101500908,4",
                                                     "80010150090871,5", "80010150090871,6"}));
}

TEST_F(DuplicateChecks, NoDuplicatesLeavesAFileAndNoMessage)
{
    addEmployee(1, "Een", {{"Bankrekeningnr", "1"}});
    duplicateBankAccountsCommand(fd());
    EXPECT_TRUE(dialogs().shown().empty());
    EXPECT_EQ(fileLines("BankCheck.txt"), QStringList{"1,1"});
}

}  // namespace
}  // namespace kv::employees
