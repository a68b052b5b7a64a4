// The monthly UIF declaration through the history and returns dialog:
// processing the month's history, the name list, the declaration file and
// its Namibian twin byte for byte, the verdicts, the workbook and the mail.

#include "data/Globals.h"
#include "data/Unitdata.h"
#include "payslips/MailSender.h"
#include "platform/excel/WorkbookValues.h"
#include "platform/ini/IniFile.h"
#include "platform/store/ClientDataSet.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Table.h"
#include "platform/report/Document.h"
#include "platform/report/Report.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/ErrorDisplay.h"
#include "reports/ExportSheet.h"
#include "returns/Joernl.h"
#include "returns/certificates/TaxPeriod.h"
#include "returns/common/PayrollFiles.h"
#include "returns/uif/UifReturn.h"
#include "support/SmtpTestServer.h"
#include "support/TestMainWindow.h"
#include "support/TestPayroll.h"
#include "support/UrlRecorder.h"

#include <QDir>
#include <QFile>
#include <QItemSelectionModel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kv::returns::test {

namespace {

using kv::test::SmtpTestServer;

const QByteArray kUifFile = "\"UICR\",\"U2\",\"E03\",001234567,\"LIVE\",\"J Smith\",\"0211234567\",,202502\r\n"
                            "\"UIWK\",001234567,8001015009087,,\"12\",\"Botha\",\"Jan Piet\",19800101,20200301,,01,,"
                            "20000.00,17712.00,354.24,250655,62000000001,01\r\n"
                            "\"UIEM\",001234567,,20000.00,17712.00,354.24,1,\r\n";

const QByteArray kNamibianFile = "\"SSCR\"|\"S1\"|\"V01\"|001234567|\"LIVE\"|\"J Smith\"|\"0211234567\"||202502\r\n"
                                 "\"SSCC\"|\"U1234-56\"|\"20142014\"|0008001015009087||\"Botha\"|\"Jan Piet\"|19800101|"
                                 "20200301||01||20000.00|17712.00|354.24|250655|62000000001|01\r\n"
                                 "\"SSCM\"|\"U1234-56\"||20000.00|17712.00|354.24|1|\r\n";

class UifDeclaration : public ::testing::Test {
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
        QFile help(QDir(data::ProgramFolder).filePath(QStringLiteral("IRP5.hlp")));
        ASSERT_TRUE(help.open(QIODevice::WriteOnly));
        help.write("Help\r\n");
        help.close();
        for (const char *name : {"VERWERK.INI", "FOUTE.TXT", "wvfverslag.csv", "SSExcelReport.csv", "01234567.003"})
            QFile::remove(payrollFile(QString::fromLatin1(name)));
        QFile::remove(QDir(data::ProgramFolder).filePath(QStringLiteral("SendData.inf")));
        for (const char *name : {"Method.ini", "CoustomEmail.ini", "Emails.ini"})
            QFile::remove(QDir(data::ProgramFolder).filePath(QString::fromLatin1(name)));
        setUpFixture();
        dialogs().clear();
    }

    void TearDown() override
    {
        m_dialog.reset();
        fd().closeAll();
        data::ProgramFolder = m_programFolder;
        EXPECT_TRUE(dialogs().problems().isEmpty()) << dialogs().problems().toStdString();
    }

    static data::TFormdata &fd() { return s_payroll->formdata(); }
    static ui::ScriptedDialogs &dialogs() { return s_payroll->dialogs(); }

    // The fixture of the declaration: the company, its creator record, the
    // UIF accounts, employee 12 with one spell and the history of period 11.
    void setUpFixture()
    {
        store::Table &company = *fd().Tablemagt;
        store::OpenFor openCompany(company);
        company.First();
        company.Edit();
        company.FieldByName(QStringLiteral("WVFNommer")).SetAsString(QStringLiteral("U1234-56/7"));
        company.FieldByName(QStringLiteral("Epos")).SetAsString(QString());
        company.FieldByName(QStringLiteral("LBSnommer")).Clear();
        company.FieldByName(QStringLiteral("BPeriode")).SetAsInteger(11);
        company.FieldByName(QStringLiteral("EPeriode")).SetAsInteger(11);
        company.FieldByName(QStringLiteral("EPerDatum")).SetValue(QDate(2025, 2, 28));
        company.FieldByName(QStringLiteral("BetaalPeriode")).SetAsString(QStringLiteral("Maandeliks"));
        company.FieldByName(QStringLiteral("Aantal")).SetAsInteger(0);
        company.Post();

        store::Table &creator = *fd().Table45;
        store::OpenFor openCreator(creator);
        creator.First();
        creator.IsEmpty() ? creator.Append() : creator.Edit();
        creator.FieldByName(QStringLiteral("Indikator")).SetAsString(QStringLiteral("LIVE"));
        creator.FieldByName(QStringLiteral("Kontakpersoon")).SetAsString(QStringLiteral("J Smith"));
        creator.FieldByName(QStringLiteral("Telefoon")).SetAsString(QStringLiteral("0211234567"));
        creator.Post();

        store::Table &accounts = *fd().Table1;
        store::OpenFor openAccounts(accounts);
        if (!accounts.Locate(QStringLiteral("No"), 12)) {  // a test removes it
            accounts.Append();
            accounts.FieldByName(QStringLiteral("No")).SetAsInteger(12);
            accounts.Post();
        }
        for (accounts.First(); !accounts.Eof(); accounts.Next()) {
            const int number = accounts.FieldByName(QStringLiteral("No")).AsInteger();
            accounts.Edit();
            accounts.FieldByName(QStringLiteral("WVF")).SetAsFloat(number == 1 ? 1 : 0);
            if (number == 12)
                accounts.FieldByName(QStringLiteral("Plafon")).SetAsCurrency(17712);
            accounts.Post();
        }

        for (store::Table *table : {fd().Table12, fd().TableOntslag, fd().Table21}) {
            store::OpenFor open(*table);
            table->EmptyTable();
        }
        addEmployee(12, QStringLiteral("Botha JP"), QStringLiteral("Botha"));
        addSpell(12, QDate(2020, 3, 1), QDate());
        addHistory(11, 12, 1, 0, 20000);
        addHistory(11, 12, 12, 177.12, 0);
    }

    static void addEmployee(int number, const QString &name, const QString &surname)
    {
        store::Table &staff = *fd().Table12;
        store::OpenFor open(staff);
        staff.Append();
        staff.FieldByName(QStringLiteral("Nommer")).SetAsInteger(number);
        staff.FieldByName(QStringLiteral("Van & voorletters")).SetAsString(name);
        staff.FieldByName(QStringLiteral("Handelsnaam")).SetAsString(surname);
        staff.FieldByName(QStringLiteral("Volle voorname")).SetAsString(QStringLiteral("Jan Piet"));
        staff.FieldByName(QStringLiteral("ID nommer")).SetAsString(QStringLiteral("8001015009087"));
        staff.FieldByName(QStringLiteral("Magneetnr")).SetAsString(QStringLiteral("20142014"));
        staff.FieldByName(QStringLiteral("Geboortedatum")).SetValue(QDate(1980, 1, 1));
        staff.FieldByName(QStringLiteral("Aktief")).SetAsString(QStringLiteral("Aktief"));
        staff.FieldByName(QStringLiteral("Taknommer")).SetAsString(QStringLiteral("250655"));
        staff.FieldByName(QStringLiteral("Bankrekeningnr")).SetAsString(QStringLiteral("62000000001"));
        staff.FieldByName(QStringLiteral("Tipe rekening")).SetAsString(QStringLiteral("Current"));
        staff.FieldByName(QStringLiteral("Bklere5")).SetAsBoolean(false);
        staff.Post();
    }

    static void addSpell(int number, const QDate &employed, const QDate &dismissed)
    {
        store::Table spells(QStringLiteral("spells"));
        spells.SetDatabaseName(s_payroll->payrollFolder());
        spells.SetTableName(QStringLiteral("Ontslag"));
        spells.Open();
        spells.Append();
        spells.FieldByName(QStringLiteral("Nommer")).SetAsInteger(number);
        spells.FieldByName(QStringLiteral("Indiensdatum")).SetValue(employed);
        if (dismissed.isValid())
            spells.FieldByName(QStringLiteral("Ontslagdatum")).SetValue(dismissed);
        spells.Post();
        spells.Close();
    }

    static void addHistory(int period, int employee, int account, double debit, double credit)
    {
        store::Table &history = *fd().Table21;
        store::OpenFor open(history);
        history.Append();
        history.FieldByName(QStringLiteral("Periode")).SetAsInteger(period);
        history.FieldByName(QStringLiteral("Klok")).SetAsInteger(employee);
        history.FieldByName(QStringLiteral("Rekening")).SetAsInteger(account);
        history.FieldByName(QStringLiteral("Debiet")).SetAsCurrency(debit);
        history.FieldByName(QStringLiteral("Krediet")).SetAsCurrency(credit);
        history.Post();
    }

    static void setEmployee(int number, const char *field, const QVariant &value)
    {
        store::Table &staff = *fd().Table12;
        store::OpenFor open(staff);
        ASSERT_TRUE(staff.Locate(QStringLiteral("Nommer"), number));
        staff.Edit();
        staff.FieldByName(QString::fromLatin1(field)).SetValue(value);
        staff.Post();
    }

    static void setCompany(const char *field, const QVariant &value)
    {
        store::Table &company = *fd().Tablemagt;
        store::OpenFor open(company);
        company.First();
        company.Edit();
        company.FieldByName(QString::fromLatin1(field)).SetValue(value);
        company.Post();
    }

    static QVariant employeeValue(int number, const char *field)
    {
        return kv::test::storedValue(s_payroll->payrollFolder(), QStringLiteral("AANSTEL"), QStringLiteral("Nommer"),
                                     number, QString::fromLatin1(field));
    }

    static QByteArray bytes(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    static QString verwerk(const char *key)
    {
        return ini::IniFile(payrollFile(QStringLiteral("VERWERK.INI")))
            .ReadString(QStringLiteral("WVF TEKSLEER"), QString::fromLatin1(key), QStringLiteral("<none>"));
    }

    // The dialog as "&UIF Declaration" shows it, on suffix 003.
    // The contact person (in `personField`) and telephone of the first row.
    static void setContact(store::Table &table, const char *personField, const char *person, const char *telephone)
    {
        store::OpenFor open(table);
        table.First();
        table.Edit();
        table.FieldByName(QString::fromLatin1(personField)).SetAsString(QString::fromLatin1(person));
        table.FieldByName(QStringLiteral("Telefoon")).SetAsString(QString::fromLatin1(telephone));
        table.Post();
    }

    TTabbedJoernaalDlg &openDialog()
    {
        m_dialog = std::make_unique<TTabbedJoernaalDlg>(m_exitPayRoll);
        m_dialog->showUifOnly();
        m_dialog->show();
        EXPECT_EQ(dialogs().texts(), QStringList()) << dialogs().texts().join(QLatin1Char('|')).toStdString();
        m_dialog->ComboBox2->setCurrentText(QStringLiteral("003"));
        return *m_dialog;
    }

    void chooseMonth(const QString &month)
    {
        m_dialog->ComboBox1->setCurrentIndex(m_dialog->ComboBox1->findText(month));
    }

    // Processes the month and builds the UIF file, answering Yes to both.
    void processAndBuild(const QString &month = QStringLiteral("202502"))
    {
        chooseMonth(month);
        dialogs().answer(ui::mrYes, QStringLiteral("Process UIF declaration ?"));
        m_dialog->BitBtn6->click();
        dialogs().answer(ui::mrYes, QStringLiteral("Create UIF Declaration report?"));
        m_dialog->BitBtn9->click();
    }

    static kv::test::TestPayroll *s_payroll;
    kv::test::TestMainWindow m_window{true};
    bool m_exitPayRoll = true;
    std::unique_ptr<TTabbedJoernaalDlg> m_dialog;

private:
    QString m_programFolder;
};

kv::test::TestPayroll *UifDeclaration::s_payroll = nullptr;

TEST_F(UifDeclaration, TheDeclarationOfTheFixtureByteForByte)
{
    TTabbedJoernaalDlg &dialog = openDialog();
    EXPECT_FALSE(m_exitPayRoll);
    processAndBuild();
    EXPECT_EQ(dialogs().last().text,
              QStringLiteral("File validation successful and will be accepted by UIF Office. However see the "
                             "\"Warnings\" page for warnings that must be corrected for the next return."));
    const QString path = payrollFile(QStringLiteral("01234567.003"));
    EXPECT_EQ(bytes(path), kUifFile);
    EXPECT_EQ(bytes(payrollFile(QStringLiteral("wvfverslag.csv"))), kUifFile);
    EXPECT_EQ(bytes(payrollFile(QStringLiteral("FOUTE.TXT"))), QByteArray());
    EXPECT_EQ(bytes(QDir(data::ProgramFolder).filePath(QStringLiteral("SendData.inf"))),
              QStringLiteral("UIF%1\r\n").arg(path).toUtf8());
    EXPECT_EQ(dialog.Edit1->text(), path);
    EXPECT_EQ(dialog.Edit3->text(), QStringLiteral("01234567.003"));
    EXPECT_EQ(dialog.Edit2->text(), QStringLiteral("17712"));
    EXPECT_TRUE(dialog.BitBtn5->isEnabled());
    EXPECT_EQ(verwerk("AGTERVOEGSEL"), QStringLiteral("003"));
    EXPECT_EQ(kv::test::storedValue(s_payroll->payrollFolder(), QStringLiteral("FIRMA"), {}, {},
                                    QStringLiteral("Aantal"))
                  .toInt(),
              1);
    EXPECT_EQ(employeeValue(12, "WVF").toString(), QStringLiteral("Geregistreer"));
    EXPECT_EQ(employeeValue(12, "UIFRedekode").toString(), QStringLiteral("00 = Bydraer"));
    EXPECT_EQ(employeeValue(12, "Diensstatus").toString(), QStringLiteral("01 = Aktief"));
}

// The creator record's contact, as the returns dialog sets it, comes first;
// each part it lacks comes from the company record, where the create wizard
// asks the contact person and telephone. Nothing is written back.
TEST_F(UifDeclaration, TheHeadersContactFallsBackToTheCompanysPartByPart)
{
    const struct {
        const char *creatorPerson, *creatorTelephone, *person, *telephone;
    } cases[] = {
        {"", "", "A Botha", "0218870000"},
        {"J Smith", "", "J Smith", "0218870000"},
        {"  ", "0211234567", "A Botha", "0211234567"},
        {"J Smith", "0211234567", "J Smith", "0211234567"},
    };
    setContact(*fd().Tablemagt, "Vraesteller", "A Botha", "0218870000");
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string("'") + c.creatorPerson + "' '" + c.creatorTelephone + "'");
        setContact(*fd().Table45, "Kontakpersoon", c.creatorPerson, c.creatorTelephone);
        const DeclarationCompany company = readDeclarationCompany();
        EXPECT_EQ(company.contact, QString::fromLatin1(c.person));
        EXPECT_EQ(company.telephone, QString::fromLatin1(c.telephone));
        EXPECT_EQ(kv::test::storedValue(s_payroll->payrollFolder(), QStringLiteral("Skepper"), {}, {},
                                        QStringLiteral("Telefoon"))
                      .toString(),
                  QString::fromLatin1(c.creatorTelephone));
    }
    setContact(*fd().Tablemagt, "Vraesteller", "", "");
}

// The employer page's empty contact boxes show the company's contact the
// header falls back to, and follow a change of the company record.
TEST_F(UifDeclaration, TheEmployerPageShowsTheCompanysContactWhereItsBoxesAreEmpty)
{
    setContact(*fd().Table45, "Kontakpersoon", "", "");
    setContact(*fd().Tablemagt, "Vraesteller", "A Botha", "0218870000");
    TTabbedJoernaalDlg &dialog = openDialog();
    EXPECT_EQ(dialog.DBEdit20->text(), QString());
    EXPECT_EQ(dialog.DBEdit20->placeholderText(), QStringLiteral("A Botha"));
    EXPECT_EQ(dialog.DBEdit21->placeholderText(), QStringLiteral("0218870000"));
    setContact(*fd().Tablemagt, "Vraesteller", "M Shikongo", "061223344");
    EXPECT_EQ(dialog.DBEdit20->placeholderText(), QStringLiteral("M Shikongo"));
    EXPECT_EQ(dialog.DBEdit21->placeholderText(), QStringLiteral("061223344"));
    setContact(*fd().Tablemagt, "Vraesteller", "", "");
}

TEST_F(UifDeclaration, TheNamibianFileByteForByteAndSendIsOffAfterIt)
{
    TTabbedJoernaalDlg &dialog = openDialog();
    processAndBuild();
    ASSERT_TRUE(dialog.BitBtn5->isEnabled());
    dialogs().answer(ui::mrYes, QStringLiteral("Process Namibia Social Security declaration ?"));
    dialog.BitBtn24->click();
    dialogs().answer(ui::mrYes, QStringLiteral("Create the Social Security Submission File?"));
    dialog.BitBtn22->click();
    EXPECT_EQ(bytes(payrollFile(QStringLiteral("01234567.003"))), kNamibianFile);
    EXPECT_EQ(bytes(payrollFile(QStringLiteral("SSExcelReport.csv"))), kNamibianFile);
    EXPECT_EQ(bytes(payrollFile(QStringLiteral("wvfverslag.csv"))), kUifFile);
    EXPECT_EQ(bytes(payrollFile(QStringLiteral("FOUTE.TXT"))), QByteArray());
    EXPECT_TRUE(dialogs().last().text.startsWith(
        QStringLiteral("File validation successful and will be accepted by SS Office.")));
    EXPECT_TRUE(dialog.BitBtn25->isEnabled());
    // The Namibian file has the UIF file's name: it never goes to the UIF office.
    EXPECT_FALSE(dialog.BitBtn5->isEnabled());
    EXPECT_TRUE(dialog.sendableFile().isEmpty());
    EXPECT_FALSE(dialog.EmailUIFDeclaration());
    EXPECT_TRUE(dialogs().last().text.startsWith(QStringLiteral("Only a UIF declaration file that passed")));
}

// An employee without a social-security number cannot be declared: the
// file fails, naming the employee, and nothing is written.
TEST_F(UifDeclaration, AnEmployeeWithoutASocialSecurityNumberFailsTheNamibianFile)
{
    setEmployee(12, "Magneetnr", QString());
    TTabbedJoernaalDlg &dialog = openDialog();
    chooseMonth(QStringLiteral("202502"));
    dialogs().answer(ui::mrYes, QStringLiteral("Process Namibia Social Security declaration ?"));
    dialog.BitBtn24->click();
    dialogs().answer(ui::mrYes, QStringLiteral("Create the Social Security Submission File?"));
    dialog.BitBtn22->click();
    EXPECT_TRUE(dialogs().last().text.startsWith(
        QStringLiteral("File failed validation and shall be aborted by the SS Office.")))
        << dialogs().last().text.toStdString();
    EXPECT_EQ(bytes(payrollFile(QStringLiteral("FOUTE.TXT"))),
              QByteArray("Verwerp agv SS Nommer Employee - Required field is empty or starts with a space/Botha "
                         "JP/12\r\n"));
    EXPECT_EQ(bytes(payrollFile(QStringLiteral("01234567.003"))), QByteArray("<missing>"));
    EXPECT_EQ(bytes(payrollFile(QStringLiteral("SSExcelReport.csv"))), QByteArray("<missing>"));
    EXPECT_FALSE(dialog.BitBtn25->isEnabled());
}

TEST_F(UifDeclaration, TheNamibianFileLeavesExcludedEmployeesOutLikeItsTotals)
{
    addEmployee(13, QStringLiteral("Smit A"), QStringLiteral("Smit"));
    addSpell(13, QDate(2021, 1, 1), QDate());
    addHistory(11, 13, 1, 0, 5000);
    addHistory(11, 13, 12, 50, 0);
    setEmployee(13, "Bklere5", true);
    setEmployee(13, "WVF", QStringLiteral("Geregistreer"));  // from an earlier declaration
    TTabbedJoernaalDlg &dialog = openDialog();
    chooseMonth(QStringLiteral("202502"));
    dialogs().answer(ui::mrYes);
    dialog.BitBtn24->click();
    dialogs().answer(ui::mrYes);
    dialog.BitBtn22->click();
    EXPECT_EQ(bytes(payrollFile(QStringLiteral("01234567.003"))), kNamibianFile);
    EXPECT_TRUE(bytes(payrollFile(QStringLiteral("FOUTE.TXT")))
                    .contains("Excluded from the declaration: left out of the file/Smit A/13"));
}

TEST_F(UifDeclaration, ADismissalDateIsJudgedOnTheSpellsOwnDate)
{
    const QDate today = QDate::currentDate();
    struct Case {
        QDate spellEnd;
        QDate stored;
    };
    const Case cases[] = {
        {today.addDays(40), QDate()},
        {today.addDays(10), today.addDays(10)},
        {QDate(2025, 3, 15), QDate(2025, 3, 15)},
    };
    for (const Case &c : cases) {
        {
            store::Table &spells = *fd().TableOntslag;
            store::OpenFor open(spells);
            spells.EmptyTable();
        }
        addSpell(12, QDate(2020, 3, 1), c.spellEnd);
        // Every run gives the same date, the first one included.
        for (int run = 1; run <= 2; ++run) {
            processUifHistory(false, today);
            EXPECT_EQ(employeeValue(12, "Datum ontslag").toDate(), c.stored)
                << c.spellEnd.toString(Qt::ISODate).toStdString() << " run " << run;
        }
    }
}

TEST_F(UifDeclaration, ProcessingRefusesWithoutAccount12AndChangesNothing)
{
    setEmployee(12, "BBB", 1.5);
    {
        store::Table &accounts = *fd().Table1;
        store::OpenFor open(accounts);
        ASSERT_TRUE(accounts.Locate(QStringLiteral("No"), 12));
        accounts.Delete();
    }
    TTabbedJoernaalDlg &dialog = openDialog();
    chooseMonth(QStringLiteral("202502"));
    dialogs().answer(ui::mrYes);
    dialog.BitBtn6->click();
    EXPECT_TRUE(dialogs().last().text.contains(QStringLiteral("Account 12 (UIF) is missing")));
    EXPECT_FALSE(dialog.BitBtn9->isEnabled());
    EXPECT_DOUBLE_EQ(employeeValue(12, "BBB").toDouble(), 1.5);
    EXPECT_EQ(verwerk("VERWERKMAAND"), QStringLiteral("<none>"));
}

TEST_F(UifDeclaration, ProcessingCountsOnlyUifAccountsAndCapsAtTheCeiling)
{
    addHistory(11, 12, 2, 0, 300);    // no UIF on account 2
    addHistory(11, 12, 1, 100, 0);    // a reversal
    addHistory(10, 12, 1, 0, 99999);  // outside the periods
    addHistory(11, 12, 11, 5000, 0);  // PAYE
    const UifProcessing result = processUifHistory(false, QDate::currentDate());
    EXPECT_DOUBLE_EQ(employeeValue(12, "BBB").toDouble(), 20200);
    EXPECT_DOUBLE_EQ(employeeValue(12, "BUIF").toDouble(), 17712);
    EXPECT_DOUBLE_EQ(employeeValue(12, "UIF2").toDouble(), 354.24);
    EXPECT_DOUBLE_EQ(result.totalGross, 20200);
    // The lists over more than one month: the deduction times 100.
    processUifHistory(true, QDate::currentDate());
    EXPECT_DOUBLE_EQ(employeeValue(12, "BUIF").toDouble(), 17712);
    addHistory(11, 12, 12, 10, 0);
    processUifHistory(true, QDate::currentDate());
    EXPECT_DOUBLE_EQ(employeeValue(12, "BUIF").toDouble(), 18712);
}

// A weekly payroll charges the UIF on each week's remuneration up to the
// week's share of the monthly ceiling: the file declares that remuneration,
// the one the contribution beside it was worked out on, and the totals
// follow it.
TEST_F(UifDeclaration, TheRemunerationIsThatOfEachPeriodWithinItsCeiling)
{
    setCompany("BetaalPeriode", QStringLiteral("Weekliks"));  // 17712 x 3/13: 4087.38 a week
    setCompany("EPeriode", 12);
    {
        store::Table &history = *fd().Table21;
        store::OpenFor open(history);
        history.EmptyTable();
    }
    for (int period : {11, 12}) {
        addHistory(period, 12, 1, 0, 11250);
        addHistory(period, 12, 12, 40.87, 0);
    }
    addEmployee(13, QStringLiteral("Smit A"), QStringLiteral("Smit"));
    addSpell(13, QDate(2021, 1, 1), QDate());
    addHistory(11, 13, 1, 0, 2000);  // within the ceiling each week
    addHistory(11, 13, 12, 20, 0);
    addHistory(12, 13, 1, 0, 2755);
    addHistory(12, 13, 12, 27.55, 0);
    openDialog();
    processAndBuild();
    EXPECT_EQ(bytes(payrollFile(QStringLiteral("01234567.003"))),
              QByteArray("\"UICR\",\"U2\",\"E03\",001234567,\"LIVE\",\"J Smith\",\"0211234567\",,202502\r\n"
                         "\"UIWK\",001234567,8001015009087,,\"12\",\"Botha\",\"Jan Piet\",19800101,20200301,,01,,"
                         "22500.00,8174.76,163.48,250655,62000000001,01\r\n"
                         "\"UIWK\",001234567,8001015009087,,\"13\",\"Smit\",\"Jan Piet\",19800101,20210101,,01,,"
                         "4755.00,4755.00,95.10,250655,62000000001,01\r\n"
                         "\"UIEM\",001234567,,27255.00,12929.76,258.58,2,\r\n"));
}

// The file declares by the month's figures: processing leaves each
// employee's registration for UIF, which the pay run charges by, as the
// clerk set it, and the fault list names the registered employee the file
// leaves out for want of pay.
TEST_F(UifDeclaration, ProcessingLeavesTheRegistrationAndTheListNamesTheUnpaid)
{
    addEmployee(13, QStringLiteral("Smit A"), QStringLiteral("Smit"));
    addSpell(13, QDate(2021, 1, 1), QDate());
    setEmployee(13, "WVF", QStringLiteral("Geregistreer"));
    addEmployee(14, QStringLiteral("Temp T"), QStringLiteral("Temp"));
    addSpell(14, QDate(2024, 6, 1), QDate());
    setEmployee(14, "WVF", QStringLiteral("Ongeregistreer"));
    setEmployee(14, "UIFRedekode", QStringLiteral("01 = Tydelike werknemer (minder as 24 uur per maand)"));
    addHistory(11, 14, 1, 0, 900);
    TTabbedJoernaalDlg &dialog = openDialog();
    chooseMonth(QStringLiteral("202502"));
    dialogs().answer(ui::mrYes, QStringLiteral("Process Namibia Social Security declaration ?"));
    dialog.BitBtn24->click();
    EXPECT_EQ(employeeValue(13, "WVF").toString(), QStringLiteral("Geregistreer"));
    EXPECT_EQ(employeeValue(14, "WVF").toString(), QStringLiteral("Ongeregistreer"));
    EXPECT_EQ(dialog.DBText5->text(), QStringLiteral("2"));
    dialogs().answer(ui::mrYes, QStringLiteral("Create the Social Security Submission File?"));
    dialog.BitBtn22->click();
    const QByteArray file = bytes(payrollFile(QStringLiteral("01234567.003")));
    EXPECT_TRUE(file.startsWith(kNamibianFile.left(kNamibianFile.indexOf("\"SSCM\""))));
    EXPECT_TRUE(file.contains("|\"Temp\"|\"Jan Piet\"|19800101|20240601||01|01|900.00|900.00|0.00|"));
    EXPECT_FALSE(file.contains("\"Smit\""));
    EXPECT_TRUE(file.endsWith("|20900.00|18612.00|354.24|2|\r\n"));
    EXPECT_EQ(bytes(payrollFile(QStringLiteral("FOUTE.TXT"))),
              QByteArray("1 employee without remuneration this month is not declared: Smit A (13)\r\n"));
    EXPECT_TRUE(dialogs().last().text.startsWith(
        QStringLiteral("File validation successful and will be accepted by SS Office.")));
}

// A worker without an identity or passport number, surname or first names
// cannot be declared: the file fails, naming the employee, and is not
// written. A passport number in place of the identity number is declared,
// the identity number left empty.
TEST_F(UifDeclaration, AWorkerWithoutIdentityOrNamesFailsTheFile)
{
    for (const char *field : {"ID nommer", "Handelsnaam", "Volle voorname"})
        setEmployee(12, field, QString());
    TTabbedJoernaalDlg &dialog = openDialog();
    processAndBuild();
    EXPECT_TRUE(dialogs().last().text.startsWith(
        QStringLiteral("File failed validation and shall be aborted by the UIF Office.")))
        << dialogs().last().text.toStdString();
    EXPECT_EQ(bytes(payrollFile(QStringLiteral("FOUTE.TXT"))),
              QByteArray("Verwerp agv ID nommer of Paspoortnr - Required field is empty or starts with a space/Botha "
                         "JP/12\r\n"
                         "Verwerp agv Van - Required field is empty or starts with a space/Botha JP/12\r\n"
                         "Verwerp agv Eerste twee name - Required field is empty or starts with a space/Botha "
                         "JP/12\r\n"));
    EXPECT_EQ(bytes(payrollFile(QStringLiteral("01234567.003"))), QByteArray("<missing>"));
    EXPECT_FALSE(dialog.BitBtn5->isEnabled());

    setEmployee(12, "Paspoortno", QStringLiteral("A1234567"));
    setEmployee(12, "Handelsnaam", QStringLiteral("Botha"));
    setEmployee(12, "Volle voorname", QStringLiteral("Jan Piet"));
    dialogs().answer(ui::mrYes, QStringLiteral("Create UIF Declaration report?"));
    dialog.BitBtn9->click();
    EXPECT_EQ(bytes(payrollFile(QStringLiteral("01234567.003"))),
              QByteArray(kUifFile).replace("8001015009087,,", ",\"A1234567\","));
    EXPECT_TRUE(dialog.BitBtn5->isEnabled());
}

// Before the month is posted the history holds nothing for its periods:
// processing then would find every gross at 0 and unregister everyone.
TEST_F(UifDeclaration, AMonthWithoutPostedHistoryIsRefusedAndChangesNothing)
{
    setEmployee(12, "WVF", QStringLiteral("Geregistreer"));
    setEmployee(12, "BBB", 1.5);
    {
        store::Table &company = *fd().Tablemagt;
        store::OpenFor open(company);
        company.First();
        company.Edit();
        company.FieldByName(QStringLiteral("BPeriode")).SetAsInteger(12);  // not posted yet
        company.FieldByName(QStringLiteral("EPeriode")).SetAsInteger(12);
        company.Post();
    }
    setDeclarationMark(QStringLiteral("202501"));
    TTabbedJoernaalDlg &dialog = openDialog();
    const struct {
        const char *month;
        QPushButton *button;
    } runs[] = {{"202502", dialog.BitBtn6}, {"More than one month", dialog.BitBtn13}};
    for (const auto &run : runs) {
        SCOPED_TRACE(run.month);
        chooseMonth(QString::fromLatin1(run.month));
        if (run.button == dialog.BitBtn6)
            dialogs().answer(ui::mrYes, QStringLiteral("Process UIF declaration ?"));
        run.button->click();
        EXPECT_TRUE(dialogs().last().text.startsWith(QStringLiteral("No payment history is posted for the periods 12 "
                                                                    "to 12")))
            << dialogs().last().text.toStdString();
        EXPECT_EQ(employeeValue(12, "WVF").toString(), QStringLiteral("Geregistreer"));
        EXPECT_DOUBLE_EQ(employeeValue(12, "BBB").toDouble(), 1.5);
        EXPECT_EQ(verwerk("VERWERKMAAND"), QStringLiteral("202501"));
        EXPECT_FALSE(dialog.BitBtn9->isEnabled());
        EXPECT_FALSE(dialog.BitBtn14->isEnabled());
    }
}

// The verdict names the page that holds the list, and that page is there in
// the dialog the "&UIF Declaration" launcher shows; the count of employees
// shows once processing knows it, and the amounts with their cents.
TEST_F(UifDeclaration, TheVerdictNamesTheWarningsPageAndTheFiguresShowAfterProcessing)
{
    setEmployee(12, "Taknommer", QStringLiteral("250-655"));
    TTabbedJoernaalDlg &dialog = openDialog();
    const int warnings = dialog.PageControl3->indexOf(dialog.TabSheet15);
    EXPECT_FALSE(dialog.PageControl3->isTabVisible(warnings));
    chooseMonth(QStringLiteral("202502"));
    dialogs().answer(ui::mrYes, QStringLiteral("Process UIF declaration ?"));
    dialog.BitBtn6->click();
    EXPECT_EQ(dialog.DBText5->text(), QStringLiteral("1"));
    EXPECT_EQ(QStringList({dialog.DBText2->text(), dialog.DBText3->text(), dialog.DBText4->text()}),
              QStringList({"20000.00", "17712.00", "354.24"}));
    ui::DataSetModel &names = *dialog.DBGrid7->dataSetModel();
    EXPECT_EQ(names.data(names.index(0, names.columnOf(QStringLiteral("BBB")))).toString(), QStringLiteral("20000.00"));
    const report::Document list = report::Prepare(*FR_WVFverslag(*fd().Table12));
    ASSERT_EQ(list.pageCount(), 1);
    EXPECT_NE(list.pages[0].findText("17712.00"), nullptr);
    dialogs().answer(ui::mrYes, QStringLiteral("Create UIF Declaration report?"));
    dialog.BitBtn9->click();
    EXPECT_EQ(dialogs().last().text,
              QStringLiteral("File validation successful and will be accepted by UIF Office. However see the "
                             "\"Warnings\" page for warnings that must be corrected for the next return."));
    EXPECT_EQ(dialog.PageControl3->tabText(warnings), QStringLiteral("Warnings"));
    EXPECT_TRUE(dialog.PageControl3->isTabVisible(warnings));
    EXPECT_EQ(dialog.Memo1->toPlainText(), QStringLiteral("Taknommer - Numeric field that has letters in it"));

    setEmployee(12, "Aktief", QStringLiteral("Onaktief"));
    dialogs().answer(ui::mrYes);
    dialog.BitBtn9->click();
    EXPECT_EQ(dialogs().last().text,
              QStringLiteral("File failed validation and shall be aborted by the UIF Office. No file was written: "
                             "see the \"Warnings\" page for the errors."));
}

// A rejected build writes no file: what an earlier build left under the
// same name is neither previewed, exported, nor left for the sender as the
// current declaration.
TEST_F(UifDeclaration, AfterARejectedBuildNothingEarlierPassesForTheCurrentFile)
{
    TTabbedJoernaalDlg &dialog = openDialog();
    processAndBuild();
    const QString path = payrollFile(QStringLiteral("01234567.003"));
    const QString sendData = QDir(data::ProgramFolder).filePath(QStringLiteral("SendData.inf"));
    ASSERT_TRUE(dialog.BitBtn48->isEnabled());
    ASSERT_TRUE(QFile::exists(sendData));

    setEmployee(12, "Aktief", QStringLiteral("Onaktief"));  // no dismissal date: rejected
    dialogs().answer(ui::mrYes);
    dialog.BitBtn9->click();
    EXPECT_EQ(bytes(path), kUifFile);  // the earlier file stays as it was
    EXPECT_FALSE(dialog.BitBtn48->isEnabled());
    EXPECT_FALSE(dialog.BitBtn12->isEnabled());
    EXPECT_FALSE(dialog.BitBtn5->isEnabled());
    EXPECT_FALSE(QFile::exists(sendData));
    EXPECT_TRUE(dialog.Memo2->toPlainText().isEmpty());
    for (QPushButton *view : {dialog.BitBtn49, dialog.BitBtn10}) {
        view->click();
        EXPECT_TRUE(dialogs().last().text.startsWith(
            QStringLiteral("The last UIF file built (%1) failed validation and was not written").arg(path)))
            << dialogs().last().text.toStdString();
    }
    EXPECT_TRUE(dialog.Memo12->toPlainText().isEmpty());
    EXPECT_TRUE(dialog.Memo2->toPlainText().isEmpty());

    // Built again once set right, the file is the current one once more.
    setEmployee(12, "Aktief", QStringLiteral("Aktief"));
    dialogs().answer(ui::mrYes);
    dialog.BitBtn9->click();
    dialog.BitBtn48->click();
    EXPECT_EQ(dialog.Memo12->toPlainText(),
              QString::fromLatin1(kUifFile).replace(QStringLiteral("\r\n"), "\n").trimmed());
    EXPECT_TRUE(QFile::exists(sendData));

    // A file of the name that no build of this showing wrote is no surprise
    // error either: there is none under another suffix.
    dialog.ComboBox2->setCurrentText(QStringLiteral("004"));
    dialog.BitBtn49->click();
    EXPECT_TRUE(
        dialogs().last().text.startsWith(QStringLiteral("There is no file %1").arg(payrollFile("01234567.004"))))
        << dialogs().last().text.toStdString();
}

// The name list's lists leave multi-month figures on the employees: a build
// after them is refused until the month is processed again.
TEST_F(UifDeclaration, ABuildAfterTheMultiMonthListsIsRefused)
{
    TTabbedJoernaalDlg &dialog = openDialog();
    processAndBuild();
    const QByteArray before = bytes(payrollFile(QStringLiteral("01234567.003")));
    addHistory(11, 12, 12, 10, 0);
    s_payroll->onModal([](ui::Form &) { return ui::mrOk; });  // closes the list's preview
    dialog.BitBtn17->click();
    s_payroll->onModal({});
    EXPECT_DOUBLE_EQ(employeeValue(12, "BUIF").toDouble(), 18712);
    EXPECT_EQ(verwerk("VERWERKMAAND"), QStringLiteral("<none>"));
    dialogs().answer(ui::mrYes);
    dialog.BitBtn9->click();
    EXPECT_TRUE(dialogs().last().text.contains(QStringLiteral("process the payment history for that month first")));
    EXPECT_EQ(bytes(payrollFile(QStringLiteral("01234567.003"))), before);
    EXPECT_FALSE(dialog.BitBtn5->isEnabled());
}

// Bad input: a message naming the employee and the field; a rejected file
// leaves the previous file, the suffix and the count as they were.
TEST_F(UifDeclaration, BadInputIsReportedAndARejectedFileWritesNothing)
{
    TTabbedJoernaalDlg &dialog = openDialog();
    processAndBuild();
    const QString path = payrollFile(QStringLiteral("01234567.003"));
    ASSERT_EQ(bytes(path), kUifFile);

    // Warnings: the file goes out without what breaks it.
    setEmployee(12, "Taknommer", QStringLiteral("250-655"));
    setEmployee(12, "Handelsnaam", QStringLiteral("Bo\"tha"));
    dialogs().answer(ui::mrYes);
    dialog.BitBtn9->click();
    EXPECT_EQ(bytes(payrollFile(QStringLiteral("FOUTE.TXT"))),
              QByteArray("Van - Character that breaks the record removed: \"/Botha JP/12\r\n"
                         "Taknommer - Numeric field that has letters in it\r\n"));
    EXPECT_TRUE(bytes(path).contains(",\"Botha\",\"Jan Piet\","));
    EXPECT_TRUE(bytes(path).contains(",354.24,,62000000001,01\r\n"));
    setEmployee(12, "Taknommer", QStringLiteral("250655"));
    setEmployee(12, "Handelsnaam", QStringLiteral("Botha"));
    dialogs().answer(ui::mrYes);
    dialog.BitBtn9->click();
    ASSERT_EQ(bytes(path), kUifFile);

    // A UIF number with letters rejects the file, under another suffix too.
    {
        store::Table &company = *fd().Tablemagt;
        company.First();
        company.Edit();
        company.FieldByName(QStringLiteral("WVFNommer")).SetAsString(QStringLiteral("U12A4-56/7"));
        company.Post();
    }
    dialogs().answer(ui::mrYes);
    dialog.BitBtn9->click();
    EXPECT_EQ(dialogs().last().text, QStringLiteral("File failed validation and shall be aborted by the UIF Office. "
                                                    "No file was written: see the \"Warnings\" page for the errors."));
    EXPECT_EQ(bytes(payrollFile(QStringLiteral("FOUTE.TXT"))),
              QByteArray("Aborted - Verwerp agv WVF nommer - Numeric field that has letters in it/\r\n"));
    EXPECT_EQ(bytes(path), kUifFile);
    EXPECT_EQ(bytes(payrollFile(QStringLiteral("wvfverslag.csv"))), kUifFile);
    EXPECT_FALSE(dialog.BitBtn5->isEnabled());
    EXPECT_EQ(dialog.Memo1->toPlainText(),
              QStringLiteral("Aborted - Verwerp agv WVF nommer - Numeric field that has letters in it/"));

    // No month, and the multi-month item as the pay month.
    dialog.ComboBox1->setCurrentIndex(-1);
    dialogs().answer(ui::mrYes);
    ui::guarded(&dialog, [&] { dialog.BitBtn9Click(); });
    EXPECT_EQ(dialogs().last().text, QStringLiteral("First select the month"));
    chooseMonth(QStringLiteral("More than one month"));
    dialogs().answer(ui::mrYes);
    ui::guarded(&dialog, [&] { dialog.BitBtn9Click(); });
    EXPECT_TRUE(dialogs().last().text.contains(QStringLiteral("not those of the month More than one month")));
    EXPECT_EQ(bytes(path), kUifFile);
    EXPECT_EQ(verwerk("AGTERVOEGSEL"), QStringLiteral("003"));
}

TEST_F(UifDeclaration, AnInactiveEmployeeWithoutADismissalDateRejectsTheFile)
{
    setEmployee(12, "Aktief", QStringLiteral("Onaktief"));
    setEmployee(12, "Diensstatus", QStringLiteral("06 = Resigned"));
    openDialog();
    processAndBuild();
    EXPECT_EQ(bytes(payrollFile(QStringLiteral("FOUTE.TXT"))),
              QByteArray("Verwerp agv Ontslagdatum - Required field is empty or starts with a space/Botha JP/12\r\n"));
    EXPECT_EQ(bytes(payrollFile(QStringLiteral("01234567.003"))), QByteArray("<missing>"));
}

class UifMail : public UifDeclaration {
protected:
    void useServer(const SmtpTestServer &server, const QString &user)
    {
        const QString folder = data::ProgramFolder;
        payslips::WriteMailMethod(folder, payslips::CustomMailMethod);
        ini::IniFile ini(QDir(folder).filePath(QStringLiteral("CoustomEmail.ini")));
        const QString e = QStringLiteral("Email");
        ini.WriteString(e, QStringLiteral("Server"), QStringLiteral("localhost"));
        ini.WriteString(e, QStringLiteral("Port"), QString::number(server.port()));
        ini.WriteInteger(e, QStringLiteral("Method"), 0);
        ini.WriteInteger(e, QStringLiteral("Connection"), 0);
        ini.WriteString(e, QStringLiteral("Username"), user);
        ini.WriteString(e, QStringLiteral("CAFile"), server.caFile());
        payslips::writeMailPassword(folder, QStringLiteral("CoustomEmail.ini"),
                                    QString::fromLatin1(SmtpTestServer::kPassword));
        payslips::WriteMailAddresses(folder, {QStringLiteral("declarations@uif.test"), QString()});
    }
};

TEST_F(UifMail, TheDeclarationAndItsCopyArriveWithTheFile)
{
    SmtpTestServer server;
    useServer(server, QString::fromLatin1(SmtpTestServer::kUser));
    TTabbedJoernaalDlg &dialog = openDialog();
    EXPECT_EQ(dialog.Edit23->text(), QStringLiteral("declarations@uif.test"));
    EXPECT_EQ(dialog.Edit24->text(), QString::fromLatin1(SmtpTestServer::kUser));
    processAndBuild();
    dialog.BitBtn5->click();
    EXPECT_EQ(dialogs().texts().mid(dialogs().texts().size() - 2), (QStringList{"Sent", "Sent CC"}));
    const std::vector<SmtpTestServer::Received> mails = server.messages();
    ASSERT_EQ(mails.size(), 2u);
    EXPECT_EQ(mails[0].rcptTos, QStringList{QStringLiteral("declarations@uif.test")});
    EXPECT_EQ(mails[1].rcptTos, QStringList{QString::fromLatin1(SmtpTestServer::kUser)});
    for (const SmtpTestServer::Received &mail : mails) {
        EXPECT_EQ(mail.subject, QStringLiteral("Declarations"));
        EXPECT_TRUE(mail.body.startsWith(QStringLiteral("Please find UIF file attached")));
        ASSERT_EQ(mail.attachments.size(), 1u);
        EXPECT_EQ(mail.attachments[0].fileName, QStringLiteral("01234567.003"));
        EXPECT_EQ(mail.attachments[0].bytes, kUifFile);
    }
    EXPECT_EQ(verwerk("VORIGEMAAND"), QStringLiteral("202502"));
    EXPECT_EQ(dialog.Edit4->text(), QStringLiteral("202502"));
}

TEST_F(UifMail, ARefusedLoginRecordsNothing)
{
    SmtpTestServer server;
    useServer(server, QString::fromLatin1(SmtpTestServer::kRefusedUser));
    TTabbedJoernaalDlg &dialog = openDialog();
    processAndBuild();
    dialog.BitBtn5->click();
    EXPECT_EQ(dialogs().texts().mid(dialogs().texts().size() - 2), (QStringList{"Didnt send.", "Didnt send CC."}));
    EXPECT_TRUE(server.messages().empty());
    EXPECT_EQ(verwerk("VORIGEMAAND"), QStringLiteral("<none>"));
}

TEST_F(UifDeclaration, TheFrameAsTheTwoLaunchersShowIt)
{
    const QString picture = payrollFile(QStringLiteral("EmployerSignature.png"));
    QFile pictureFile(picture);
    ASSERT_TRUE(pictureFile.open(QIODevice::WriteOnly));
    pictureFile.write("picture bytes");
    pictureFile.close();
    ini::IniFile signature(payrollFile(QStringLiteral("SignatureSettings.ini")));
    signature.WriteString(QStringLiteral("Signature"), QStringLiteral("Path"), picture);
    signature.WriteBool(QStringLiteral("Signature"), QStringLiteral("UseSignature"), true);

    TTabbedJoernaalDlg &dialog = openDialog();
    EXPECT_TRUE(dialog.CDS_Signature->FieldByName(QStringLiteral("Use")).AsBoolean());
    EXPECT_EQ(dialog.CDS_Signature->FieldByName(QStringLiteral("Signature")).AsBytes(), QByteArray("picture bytes"));
    // A picture deleted since: no signature at the next showing.
    dialog.hide();
    QFile::remove(picture);
    dialog.show();
    EXPECT_EQ(dialog.CDS_Signature->RecordCount(), 1);
    EXPECT_FALSE(dialog.CDS_Signature->FieldByName(QStringLiteral("Use")).AsBoolean());
    QFile::remove(payrollFile(QStringLiteral("SignatureSettings.ini")));
    EXPECT_EQ(dialog.Caption(), QStringLiteral("UIF Declaration"));
    for (int index = 0; index < dialog.PageControl3->count(); ++index)
        EXPECT_EQ(dialog.PageControl3->isTabVisible(index), index == 6) << index;
    EXPECT_EQ(dialog.PageControl4->tabText(dialog.PageControl4->currentIndex()),
              QStringLiteral("Create and Send UIF File"));
    EXPECT_EQ(dialog.RichEdit1->toPlainText(), QStringLiteral("Help"));
    const QStringList months = uifReportMonths(QDate::currentDate());
    EXPECT_EQ(dialog.ComboBox1->count(), months.size());
    EXPECT_EQ(months.value(2), QStringLiteral("202403"));
    EXPECT_EQ(months.last(), QDate::currentDate().toString(QStringLiteral("yyyyMM")));
    EXPECT_EQ(uifReportMonths(QDate(2026, 12, 27)).size(), 2 + 34);
    EXPECT_EQ(dialog.ComboBox3->count(), returnPeriods(lastTaxYear(QDate::currentDate())).size());
    EXPECT_EQ(dialog.ComboBox3->itemText(0), QStringLiteral("201402"));
    EXPECT_EQ(dialog.ComboBox3->itemText(dialog.ComboBox3->count() - 1),
              QString::number(lastTaxYear(QDate::currentDate())) + QStringLiteral("02"));
    dialog.hide();
    ini::IniFile verwerkIni(payrollFile(QStringLiteral("VERWERK.INI")));
    EXPECT_EQ(verwerkIni.ReadString(QStringLiteral("IRP5"), QStringLiteral("SIBWM2022A"), {}), QStringLiteral("0"));
    EXPECT_EQ(verwerkIni.ReadString(QStringLiteral("IRP5"), QStringLiteral("LEGGER25A"), {}),
              QStringLiteral("IRP5.25A"));
    EXPECT_EQ(verwerkIni.ReadString(QStringLiteral("FileName"), QStringLiteral("CREATE"), {}),
              QStringLiteral("IRP5.26A"));

    TTabbedJoernaalDlg returns(m_exitPayRoll);
    returns.showReturnsPages();
    EXPECT_FALSE(returns.PageControl3->isTabVisible(6));
    EXPECT_EQ(returns.PageControl3->currentIndex(), 5);
    EXPECT_EQ(returns.Caption(), QStringLiteral("Journals, Viewing and editing of payment history"));
    EXPECT_EQ(returns.DBGrid7->Column(QStringLiteral("Diensstatus")).title, QStringLiteral("Employment status"));
    EXPECT_EQ(returns.DBGrid7->Column(QStringLiteral("Bklere5")).title, QStringLiteral("Exclude"));
}

TEST_F(UifDeclaration, TheNameListSetsTheCurrentAndTheMarkedRows)
{
    for (int number : {13, 14, 15})
        addEmployee(number, QStringLiteral("Employee %1").arg(number), QStringLiteral("Surname"));
    TTabbedJoernaalDlg &dialog = openDialog();
    store::Table &staff = *fd().Table12;
    ASSERT_EQ(staff.RecordCount(), 4);
    dialog.DBGrid7->selectionModel()->select(dialog.DBGrid7->model()->index(1, 0),
                                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
    dialog.DBGrid7->selectionModel()->select(dialog.DBGrid7->model()->index(2, 0),
                                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
    staff.First();
    dialogs().answer(ui::mrYes, QStringLiteral("Die gemerkte persone se diensstatus word verstel!"));
    dialog.SetServiceStatus(QStringLiteral("16 = Voluntary severance package"));
    for (int number : {12, 13, 14})
        EXPECT_EQ(employeeValue(number, "Diensstatus").toString(), QStringLiteral("16 = Voluntary severance packa"));
    EXPECT_EQ(employeeValue(15, "Diensstatus").toString(), QString());

    dialog.NommerEdit->setText(QStringLiteral("1"));
    dialog.NommerEdit->setText(QStringLiteral("14"));
    EXPECT_EQ(staff.FieldByName(QStringLiteral("Nommer")).AsInteger(), 14);
    dialog.NommerEdit->setText(QStringLiteral("14x"));
    EXPECT_EQ(staff.FieldByName(QStringLiteral("Nommer")).AsInteger(), 14);
    dialog.NaamEdit->setText(QStringLiteral("LOYEE 15"));
    EXPECT_EQ(staff.FieldByName(QStringLiteral("Nommer")).AsInteger(), 15);
    dialog.NaamEdit->setText(QStringLiteral("nobody"));
    EXPECT_EQ(staff.FieldByName(QStringLiteral("Nommer")).AsInteger(), 15);

    // Excluding after processing calls for processing again.
    setDeclarationMark(QStringLiteral("202502"));
    dialog.DBGrid7->clearSelection();
    dialogs().answer(ui::mrYes, QStringLiteral("Sluit werkers UIT by die verslag."));
    dialog.SluitUIT1Click();
    EXPECT_TRUE(employeeValue(15, "Bklere5").toBool());
    EXPECT_EQ(declarationMark(), QString());
}

TEST_F(UifDeclaration, TheWorkbookKeepsAQuotedCommaInItsColumn)
{
    EXPECT_EQ(uifReportFields(QStringLiteral("\"UIWK\",1,\"Botha, Jr\",x")).mid(0, 5),
              (QStringList{"\"UIWK\"", "1", "\"Botha, Jr\"", "x", ""}));
    EXPECT_EQ(uifReportFields(QString(60, QLatin1Char('a'))).first().size(), 50);

    QTemporaryDir exports;
    reports::ExportSheet::setExportFolder(exports.path());
    kv::test::UrlRecorder desktop;
    setEmployee(12, "Volle voorname", QStringLiteral("Jan, Piet"));
    TTabbedJoernaalDlg &dialog = openDialog();
    processAndBuild();
    dialog.BitBtn12->click();
    ASSERT_EQ(desktop.opened.size(), 1);
    const excel::WorkbookValues book = excel::ReadWorkbook(desktop.opened.first().toLocalFile());
    const int sheet = book.sheetIndex(QStringLiteral("UIF Report"));
    ASSERT_GE(sheet, 0);
    auto cell = [&](int row, int column) { return book.cell(sheet, row, column); };
    EXPECT_EQ(cell(1, 2).toNumber(), 1234567);
    EXPECT_EQ(cell(2, 2).toText(), QStringLiteral("\"LIVE\""));
    EXPECT_EQ(cell(9, 1).toText(), QStringLiteral("8001015009087"));
    EXPECT_EQ(cell(9, 4).toText(), QStringLiteral("\"Botha\""));
    EXPECT_EQ(cell(9, 5).toText(), QStringLiteral("\"Jan, Piet\""));
    EXPECT_EQ(cell(9, 6).toNumber(), 19800101);
    EXPECT_EQ(cell(9, 9).toNumber(), 1);
    EXPECT_EQ(cell(9, 11).toText(), QStringLiteral("R20000.00"));
    EXPECT_EQ(cell(9, 14).toText(), QStringLiteral("250655"));
    EXPECT_EQ(cell(9, 15).toText(), QStringLiteral("62000000001"));
    EXPECT_EQ(cell(3, 5).toText(), QStringLiteral("R17712.00"));
    EXPECT_EQ(cell(5, 5).toNumber(), 1);
    EXPECT_TRUE(cell(10, 1).isEmpty());
    reports::ExportSheet::setExportFolder(QString());
}

}  // namespace

}  // namespace kv::returns::test
