// A payroll made by the creation wizard pays right from its first period:
// three employees, entered as the employee file enters them, are processed
// and posted through the real forms (the pay-sheet form, the processing
// wizard, the EMP dialog and the last warning). The template's accounts
// alone give them the statutory PAYE, UIF and SDL of tax year 2026, and the
// next period's pay sheets keep their salaries. What the wizard asks reaches
// the first returns: the reconciliation file and the UIF declaration.

#include "ShellRoad.h"
#include "support/TestPayroll.h"

#include "app/Main.h"
#include "data/Globals.h"
#include "data/PayRun.h"
#include "data/TableRules.h"
#include "data/Unitdata.h"
#include "employees/EmployeePaySheet.h"
#include "payrun/VerwerkWizF.h"
#include "payrun/WaarskuwingF.h"
#include "paysheet/Bstate.h"
#include "platform/report/Preview.h"
#include "platform/rtl/Regional.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Table.h"
#include "returns/emp201/UnitEMP.h"
#include "returns/sarsfiles/ReconciliationFile.h"
#include "returns/uif/UifDeclaration.h"
#include "returns/uif/UifReturn.h"
#include "shell/Skep.h"

#include <QComboBox>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace kv;

namespace {

const QString kName = QStringLiteral("LONE2026");
const QString kPassword = QStringLiteral("Sleutel9");

struct Employee {
    int number;
    const char *name;
    QDate born;
    double salary;  // a month
    double paye, uif, sdl;
};

// Tax year 2026, monthly: the annual equivalent of the salary through the
// 2026 brackets, less the primary rebate (and the secondary one from 65),
// over 12. UIF is 1 % up to the ceiling of R17 712 (at most R177.12); SDL 1 %.
const Employee kEmployees[] = {
    // 180 000 x 18 % - 17 235 = 15 165 a year
    {1, "Dlamini T", QDate(1985, 5, 15), 15000.00, 1263.75, 150.00, 150.00},
    // 77 362 + 31 % of (434 400 - 370 500) - 17 235 = 79 936 a year
    {2, "Naidoo P", QDate(1990, 9, 20), 36200.00, 6661.33, 177.12, 362.00},
    // 251 258 + 41 % of (960 000 - 857 900) - 17 235 - 9 444 = 266 440 a year;
    // 66 on the last day of February of 2026, and of 2027 too.
    {3, "Van Wyk J", QDate(1959, 7, 1), 80000.00, 22203.33, 177.12, 800.00},
};

void choose(ui::DBComboBox *box, const QString &item)
{
    const int index = box->findText(item);
    ASSERT_GE(index, 0) << item.toStdString();
    box->setCurrentIndex(index);
    emit box->activated(index);
}

class FirstPayroll : public ::testing::Test {
protected:
    FirstPayroll() : mainForm(app::StartOptions{{}, markerDir.path()})
    {
        // After the first period's end, in tax year 2026, whatever the computer's date.
        data::setRulesToday(QDate(2026, 2, 10));
    }
    ~FirstPayroll() override
    {
        mainForm.close();
        data::setRulesToday(QDate());
    }

    // The seven pages of the creation wizard: a monthly payroll on the
    // South African tables whose first period is January 2026.
    void createPayroll()
    {
        test::createPayroll(mainForm, kName, kPassword, [](shell::TSkepDlg &dlg) {
            choose(dlg.BelastingTabelle, QStringLiteral("R.S.A."));
            choose(dlg.BetaalPeriode, QStringLiteral("Maandeliks"));
            dlg.DateTimePicker1->setDate(QDate(2026, 1, 1));
            dlg.DateTimePicker2->setDate(QDate(2026, 1, 31));
        });
    }

    // The company's tax year (set in the company dialog), one work group and
    // the three employees, each with the pay sheet the employee file makes
    // from the chart of accounts.
    static void enrol()
    {
        data::TFormdata &fd = *data::Formdata;
        store::OpenedTables open{fd.Tablemagt, fd.Table1, fd.Table4, fd.Table12};
        fd.Tablemagt->First();
        fd.Tablemagt->Edit();
        fd.Tablemagt->FieldByName("Belastingjaar").SetAsFloat(2026);
        fd.Tablemagt->Post();
        fd.Table4->Append();
        fd.Table4->FieldByName("Werkspan").SetAsString("A");
        fd.Table4->Post();
        data::fillPaySheetColumns(*fd.Table1);
        store::Table &staff = *fd.Table12;
        for (const Employee &e : kEmployees) {
            staff.Append();
            staff.FieldByName("Nommer").SetAsInteger(e.number);
            staff.FieldByName("Van & voorletters").SetAsString(e.name);
            staff.FieldByName("Geboortedatum").SetValue(e.born);
            staff.FieldByName("Aktief").SetAsString("Aktief");
            staff.FieldByName("Werkspan").SetAsString("A");
            staff.FieldByName("Werksure").SetAsFloat(1);
            staff.FieldByName("Uurtarief").SetAsFloat(e.salary);
            for (const char *registration : {"LBS", "WVF", "SkillsDev"})
                staff.FieldByName(registration).SetAsString("Geregistreer");
            staff.Post();
            employees::ensurePaySheetAndLedger(fd);
        }
    }

    // Every page of the processing wizard, its reports cancelled.
    static void process(payrun::TVerwerkWizForm &wizard)
    {
        wizard.TaxLibrary = QStringLiteral(TAXTABLES_LIBRARY);
        for (int page = 0; page < 10 && wizard.isVisible(); ++page)
            wizard.NextButton->click();
    }

    // Processes the open payroll's period through the pay-sheet form, the
    // processing wizard (reports cancelled) and the EMP dialog, runs
    // `afterRun` on the pay-sheet form, and posts it past the last warning.
    // True when the posting closed the pay-sheet form.
    bool processAndPost(const std::function<void(paysheet::TFormbstaat &)> &afterRun = {})
    {
        program.dialogs().answer(ui::mrNo, "Bereken oortyd tariewe");  // tariffs 2 and 3 stay
        program.dialogs().answer(ui::mrYes, "LAST WARNING");
        bool closedByPosting = false;
        ui::ScopedModalHook hook([&](ui::Form &f) -> int {
            if (auto *wizard = dynamic_cast<payrun::TVerwerkWizForm *>(&f)) {
                process(*wizard);
                return ui::mrNone;
            }
            if (qobject_cast<report::TPreviewForm *>(&f))
                return ui::mrCancel;
            if (auto *emp = dynamic_cast<returns::TFormEMP *>(&f)) {
                emp->DatePicker1->setDate(QDate(2026, 1, 1));
                emp->ComboBox1->setCurrentIndex(emp->ComboBox1->findText("Jan"));
                emp->BitBtn1->click();
                return ui::mrNone;
            }
            if (auto *warning = dynamic_cast<payrun::TWaarskuwingForm *>(&f)) {
                warning->OKButton->click();
                return ui::mrNone;
            }
            auto &paySheets = dynamic_cast<paysheet::TFormbstaat &>(f);
            paySheets.Verwerk1Click();
            if (afterRun)
                afterRun(paySheets);
            paySheets.Possluitperiodeaf1Click();
            closedByPosting = !data::PaySheetOpen;
            return closedByPosting ? ui::mrNone : int(ui::mrCancel);
        });
        mainForm.DoenLone1Click();
        return closedByPosting;
    }

    static QVariant stored(const QString &table, const QString &keyField, const QVariant &key, const QString &field)
    {
        return test::storedValue(QDir(data::ProgramFolder).filePath(kName), table, keyField, key, field);
    }
    static double sheet(int number, const QString &field)
    {
        return stored(QStringLiteral("BSTAAT"), QStringLiteral("Nommer"), number, field).toDouble();
    }

    QTemporaryDir markerDir;
    test::TestPayroll program{"BESTAAN"};
    app::TMainForm mainForm;
    rtl::RegionalOverride regional{{QLatin1Char('.'), QLatin1Char(','), QStringLiteral("yyyy/MM/dd")}};
};

TEST_F(FirstPayroll, PaysTheStatutoryAmountsAndKeepsTheSalariesIntoTheNextPeriod)
{
    createPayroll();
    test::openPayroll(mainForm, kName, kPassword);
    ASSERT_EQ(mainForm.Stelsel(), kName) << program.dialogs().problems().toStdString();
    enrol();

    program.dialogs().clear();
    bool processed = false;
    const bool closedByPosting = processAndPost([&](paysheet::TFormbstaat &) {
        for (const Employee &e : kEmployees) {
            SCOPED_TRACE(e.name);
            EXPECT_DOUBLE_EQ(sheet(e.number, "Bedrag1"), e.paye);
            EXPECT_DOUBLE_EQ(sheet(e.number, "Bedrag2"), e.uif);
            EXPECT_DOUBLE_EQ(sheet(e.number, "SDLAmount"), e.sdl);
            // Paid to the cent: the net rounded to the coin is the net.
            store::Table &sheets = *data::Formdata->Table16;
            EXPECT_TRUE(sheets.Locate(QStringLiteral("Nommer"), e.number));
            EXPECT_GT(sheets.FieldByName(QStringLiteral("Netto")).AsFloat(), 0);
            EXPECT_DOUBLE_EQ(sheets.FieldByName(QStringLiteral("NKleing")).AsFloat(),
                             sheets.FieldByName(QStringLiteral("Netto")).AsFloat());
        }
        processed = true;
    });

    EXPECT_TRUE(processed);
    EXPECT_TRUE(closedByPosting);
    EXPECT_TRUE(data::PostingSucceeded);
    EXPECT_EQ(program.dialogs().problems(), QString());

    // The next period follows the calendar month, and the company is in it.
    EXPECT_EQ(stored("PERIODES", "Periodenr", 1, "Opdateer").toString(), "JA");
    EXPECT_EQ(stored("PERIODES", "Periodenr", 2, "Begindatum").toDate(), QDate(2026, 2, 1));
    EXPECT_EQ(stored("PERIODES", "Periodenr", 2, "Einddatum").toDate(), QDate(2026, 2, 28));
    EXPECT_EQ(stored("FIRMA", {}, {}, "Periode").toInt(), 2);
    // The reset for the new period keeps each salary and the formula slots.
    for (const Employee &e : kEmployees) {
        SCOPED_TRACE(e.name);
        EXPECT_DOUBLE_EQ(sheet(e.number, "Hoev1"), 1);
        EXPECT_DOUBLE_EQ(sheet(e.number, "Tarief1"), e.salary);
        EXPECT_EQ(sheet(e.number, "A_Vas1"), 2);
        EXPECT_EQ(sheet(e.number, "A_Vas2"), 2);
    }
}

// A payroll opened after another in the same session reaches the program
// folder's shared tables through its own connection, as the first one
// opened does: its posting stores the period's employer amounts with the
// rest, and no request to post them by hand follows.
TEST_F(FirstPayroll, APayrollOpenedAfterAnotherStoresItsEmployerAmountsWithItsPosting)
{
    test::createPayroll(mainForm, QStringLiteral("WINDHOEK"), kPassword, [](shell::TSkepDlg &dlg) {
        choose(dlg.BelastingTabelle, QStringLiteral("Namibia"));
        choose(dlg.BetaalPeriode, QStringLiteral("Maandeliks"));
    });
    createPayroll();
    test::openPayroll(mainForm, QStringLiteral("WINDHOEK"), kPassword);
    ASSERT_EQ(mainForm.Stelsel(), QStringLiteral("WINDHOEK")) << program.dialogs().problems().toStdString();
    mainForm.ClosePayroll1Click();  // "Back to MAIN MENU"
    test::openPayroll(mainForm, kName, kPassword);
    ASSERT_EQ(mainForm.Stelsel(), kName) << program.dialogs().problems().toStdString();

    data::TFormdata &fd = *data::Formdata;
    store::Database &payroll = fd.Tablemagt->database();
    for (store::Table *shared : {fd.EMP_Detail, fd.Recon_Detail, fd.Tablekdata}) {
        SCOPED_TRACE(shared->Name().toStdString());
        ASSERT_EQ(shared->DatabaseName(), data::ProgramFolder);
        EXPECT_EQ(&shared->database(), &payroll);
    }

    enrol();
    program.dialogs().clear();
    EXPECT_TRUE(processAndPost());
    EXPECT_TRUE(data::PostingSucceeded);
    EXPECT_EQ(program.dialogs().problems(), QString());
    QStringList amounts;
    store::Table emp;
    emp.SetDatabaseName(data::ProgramFolder);
    emp.SetTableName(QStringLiteral("EMP_Detail"));
    emp.Open();
    for (emp.First(); !emp.Eof(); emp.Next())
        amounts << emp.FieldByName("Payroll").AsString() + ' ' + emp.FieldByName("Code").AsString() + ' '
                       + QString::number(emp.FieldByName("Amount").AsFloat(), 'f', 2);
    emp.Close();
    EXPECT_EQ(amounts, (QStringList{"LONE2026 SDL 1312.00", "LONE2026 UIF 1008.48", "LONE2026 PAYE 30128.41"}));
}

// A new clerk's first files: every employer field of the reconciliation file
// that the wizard asked is filled and valid, and the UIF declaration and the
// Namibian social-security file carry the contact in their headers.
TEST_F(FirstPayroll, TheFirstReturnsCarryWhatTheWizardAsked)
{
    test::createPayroll(mainForm, kName, kPassword, [](shell::TSkepDlg &dlg) {
        choose(dlg.BelastingTabelle, QStringLiteral("R.S.A."));
        const std::pair<ui::DBEdit *, const char *> typed[] = {
            {dlg.LBSnommer, "7123456784"},   {dlg.WVFNommer, "1234567/8"},   {dlg.Vraesteller, "Anna Botha"},
            {dlg.Adreslyn1, "12"},           {dlg.Adreslyn2, "Kerkstraat"},  {dlg.Adreslyn3, "Sentraal"},
            {dlg.Adreslyn4, "Stellenbosch"}, {dlg.Poskode, "7600"},          {dlg.Telefoon, "0218870000"},
            {dlg.Faks, "0218870001"},        {dlg.Epos, "lone@botha.co.za"},
        };
        for (const auto &[box, text] : typed)
            QTest::keyClicks(box, QString::fromLatin1(text));
        dlg.DateTimePicker1->setDate(QDate(2026, 1, 1));
        dlg.DateTimePicker2->setDate(QDate(2026, 1, 31));
    });
    test::openPayroll(mainForm, kName, kPassword);
    ASSERT_EQ(mainForm.Stelsel(), kName) << program.dialogs().problems().toStdString();

    returns::ReconciliationRequest request;
    request.payrollFolder = QDir(data::ProgramFolder).filePath(kName);
    request.period = QStringLiteral("202602");
    request.fileName = QStringLiteral("IRP5.26F");
    request.now = QDateTime(QDate(2026, 3, 10), QTime(9, 0));
    const returns::ReconciliationResult file = returns::writeReconciliationFile(request);
    const QStringList asked{"2010", "2020", "2022", "2024", "2025", "2026", "2027",
                            "2036", "2040", "2063", "2064", "2065", "2066", "2080"};
    for (const QString &fault : file.faults)
        EXPECT_FALSE(asked.contains(fault.left(4))) << fault.toStdString();
    for (const char *field :
         {"2010,\"Botha Boerdery (Edms) Bpk\",", "2020,7123456784,", "2022,\"L123456784\",", "2024,\"U123456784\",",
          "2025,\"Anna Botha\",", "2026,\"0218870000\",", "2040,\"0218870001\",", "2027,\"lone@botha.co.za\","})
        EXPECT_TRUE(file.lines.value(0).contains(QLatin1String(field))) << field;

    for (const returns::DeclarationKind kind : {returns::DeclarationKind::Uif, returns::DeclarationKind::Namibian}) {
        const returns::DeclarationFile declaration = returns::buildDeclaration(kind, returns::readDeclarationCompany(),
                                                                               QStringLiteral("202601"), {}, true);
        const QString header = declaration.lines.value(0);
        EXPECT_TRUE(header.contains(QLatin1String("\"Anna Botha\""))
                    && header.contains(QLatin1String("\"0218870000\"")))
            << header.toStdString();
        for (const QString &fault : declaration.faults)
            EXPECT_FALSE(fault.startsWith(QLatin1String("Kontakpersoon"))
                         || fault.startsWith(QLatin1String("Telefoon")))
                << fault.toStdString();
    }
}

}  // namespace
