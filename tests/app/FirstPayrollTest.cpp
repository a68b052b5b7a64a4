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
#include "employees/Indiens.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/DataSetModel.h"
#include "returns/emp201/UnitEMP.h"
#include "returns/eti/UnitETI.h"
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

// An employee as the employee file enters one: a salary as 1 x the salary,
// an hourly wage as the hours x the tariff.
struct Hire {
    int number;
    const char *name;
    QDate born;
    double quantity, tariff;
    QDate employed = QDate();  // the first service record's start; none without
    const char *id = "";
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
    // South African tables whose first period is January 2026, or the one
    // given.
    void createPayroll(const QDate &first = QDate(2026, 1, 1), const QDate &last = QDate(2026, 1, 31))
    {
        test::createPayroll(mainForm, kName, kPassword, [&](shell::TSkepDlg &dlg) {
            choose(dlg.BelastingTabelle, QStringLiteral("R.S.A."));
            choose(dlg.BetaalPeriode, QStringLiteral("Maandeliks"));
            dlg.DateTimePicker1->setDate(first);
            dlg.DateTimePicker2->setDate(last);
        });
    }

    // The three employees of tax year 2026, each paid a salary as 1 x the
    // salary.
    static void enrol()
    {
        std::vector<Hire> hires;
        for (const Employee &e : kEmployees)
            hires.push_back({e.number, e.name, e.born, 1, e.salary});
        enrol(2026, hires);
    }

    // The company's tax year (set in the company dialog), one work group and
    // the employees, each with the pay sheet the employee file makes from
    // the chart of accounts and, when employed on a date, the service record
    // the add-employee wizard writes.
    static void enrol(int taxYear, const std::vector<Hire> &hires)
    {
        data::TFormdata &fd = *data::Formdata;
        store::OpenedTables open{fd.Tablemagt, fd.Table1, fd.Table4, fd.Table12, fd.TableOntslag};
        fd.Tablemagt->First();
        fd.Tablemagt->Edit();
        fd.Tablemagt->FieldByName("Belastingjaar").SetAsFloat(taxYear);
        fd.Tablemagt->Post();
        fd.Table4->Append();
        fd.Table4->FieldByName("Werkspan").SetAsString("A");
        fd.Table4->Post();
        data::fillPaySheetColumns(*fd.Table1);
        store::Table &staff = *fd.Table12;
        for (const Hire &e : hires) {
            staff.Append();
            staff.FieldByName("Nommer").SetAsInteger(e.number);
            staff.FieldByName("Van & voorletters").SetAsString(e.name);
            staff.FieldByName("Geboortedatum").SetValue(e.born);
            staff.FieldByName("ID nommer").SetAsString(e.id);
            staff.FieldByName("Aktief").SetAsString("Aktief");
            staff.FieldByName("Werkspan").SetAsString("A");
            staff.FieldByName("Werksure").SetAsFloat(e.quantity);
            staff.FieldByName("Uurtarief").SetAsFloat(e.tariff);
            for (const char *registration : {"LBS", "WVF", "SkillsDev"})
                staff.FieldByName(registration).SetAsString("Geregistreer");
            if (e.employed.isValid())
                staff.FieldByName("Datum indiens").SetValue(e.employed);
            staff.Post();
            if (e.employed.isValid()) {
                fd.TableOntslag->Append();
                fd.TableOntslag->FieldByName("Nommer").SetAsInteger(e.number);
                fd.TableOntslag->FieldByName("Indiensdatum").SetValue(e.employed);
                fd.TableOntslag->Post();
            }
            employees::ensurePaySheetAndLedger(fd);
        }
    }

    // "Doen Lone": the pay-sheet form processes every pay sheet with the
    // processing wizard's defaults, `processed` looks at the result, and the
    // period is posted with the employer amounts of `month` ("Jan").
    // Returns whether posting closed the form.
    bool payAndPost(const QDate &monthStart, const QString &month, const std::function<void()> &processed = {})
    {
        program.dialogs().clear();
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
                emp->DatePicker1->setDate(monthStart);
                emp->ComboBox1->setCurrentIndex(emp->ComboBox1->findText(month));
                emp->BitBtn1->click();
                return ui::mrNone;
            }
            if (auto *warning = dynamic_cast<payrun::TWaarskuwingForm *>(&f)) {
                warning->OKButton->click();
                return ui::mrNone;
            }
            auto &paySheets = dynamic_cast<paysheet::TFormbstaat &>(f);
            paySheets.Verwerk1Click();
            if (processed)
                processed();
            paySheets.Possluitperiodeaf1Click();
            closedByPosting = !data::PaySheetOpen;
            return closedByPosting ? ui::mrNone : int(ui::mrCancel);
        });
        mainForm.DoenLone1Click();
        return closedByPosting;
    }

    // Every page of the processing wizard, its reports cancelled.
    static void process(payrun::TVerwerkWizForm &wizard)
    {
        wizard.TaxLibrary = QStringLiteral(TAXTABLES_LIBRARY);
        for (int page = 0; page < 10 && wizard.isVisible(); ++page)
            wizard.NextButton->click();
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

    bool processed = false;
    const bool closedByPosting = payAndPost(QDate(2026, 1, 1), QStringLiteral("Jan"), [&] {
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
    EXPECT_TRUE(payAndPost(QDate(2026, 1, 1), QStringLiteral("Jan")));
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
    for (const char *field : {"2010,\"Botha Boerdery (Edms) Bpk\",", "2020,7123456784,", "2022,\"L123456784\",",
                              "2024,\"U123456784\",", "2025,\"Anna\",2036,\"Botha\",", "2026,\"0218870000\",",
                              "2040,\"0218870001\",", "2027,\"lone@botha.co.za\","})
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

// A month's figures of the ETI work table, by employee and month.
double etiMonth(int employee, int month, const char *field)
{
    store::Table rows;
    rows.SetDatabaseName(QDir(data::ProgramFolder).filePath(kName));
    rows.SetTableName(QStringLiteral("ETIReport"));
    store::OpenFor open(rows);
    for (rows.First(); !rows.Eof(); rows.Next())
        if (rows.FieldByName("No").AsInteger() == employee && rows.FieldByName("Month").AsInteger() == month)
            return rows.FieldByName(QString::fromLatin1(field)).AsFloat();
    return -1;
}

// The walk of a new payroll's first ETI month: a salaried employee of 24 in
// his 21st month (1 x R5 000, employed on 1 March 2025) gets the second
// twelve months' R750 from the Monthly ETI run with its defaults, and one
// paid by the hour in his second month the first year's R1 500, while the
// pay-sheet form has left the employees following its pay sheets. The ETI
// mark the clerk sets on the employee form survives the pay-sheet form and
// reaches the reconciliation file.
TEST_F(FirstPayroll, TheFirstEtiMonthGivesTheTablesAmounts)
{
    data::setRulesToday(QDate(2026, 12, 10));
    createPayroll(QDate(2026, 11, 1), QDate(2026, 11, 30));
    test::openPayroll(mainForm, kName, kPassword);
    ASSERT_EQ(mainForm.Stelsel(), kName) << program.dialogs().problems().toStdString();
    enrol(2027, {{1, "SMIT JP", QDate(1970, 4, 1), 1, 20000, QDate(2015, 1, 5), "7004015009082"},
                 {2, "MOKOENA T", QDate(2002, 6, 10), 1, 5000, QDate(2025, 3, 1), "0206100123085"},
                 {3, "NKOSI S", QDate(2001, 2, 3), 160, 30, QDate(2026, 10, 1), "0102035009087"}});

    {
        ui::ScopedModalHook hook([&](ui::Form &f) -> int {
            auto &form = dynamic_cast<employees::TFormIndiens &>(f);
            EXPECT_TRUE(data::Formdata->Table12->Locate(QStringLiteral("Nommer"), 2));
            auto *mark = form.findChild<ui::DBComboBox *>(QStringLiteral("DBComboBox4"));
            const int y = mark ? mark->findText(QStringLiteral("Y")) : -1;
            EXPECT_GE(y, 0);
            if (y >= 0) {
                mark->setCurrentIndex(y);
                emit mark->activated(y);
            }
            data::Formdata->Table12->Post();
            return ui::mrOk;
        });
        mainForm.Indiensneming1Click();
    }
    ASSERT_TRUE(payAndPost(QDate(2026, 11, 1), QStringLiteral("Nov")));
    EXPECT_EQ(program.dialogs().problems(), QString());
    EXPECT_EQ(stored("AANSTEL", "Nommer", 2, "ETI").toString(), QStringLiteral("Y"));

    program.dialogs().clear();
    int listed = 0;
    {
        ui::ScopedModalHook hook([&](ui::Form &f) -> int {
            auto &form = dynamic_cast<returns::TFormETI &>(f);
            for (const ui::DBGrid *grid : form.TabSheetEmployees->findChildren<ui::DBGrid *>())
                if (grid->DataSource() == data::Formdata->DataSource12)
                    listed = grid->dataSetModel()->rowCount();
            program.dialogs()
                .answer(ui::mrYes, "Prepare ETI data")
                .answer(ui::mrYes, "Create new working tables?")
                .answer(ui::mrYes, "Determine ETI values ?");
            form.BitBtn2->click();
            form.BitBtn7->click();
            return ui::mrOk;
        });
        mainForm.SpeedButton7Click();
    }
    EXPECT_EQ(listed, 3);
    EXPECT_EQ(program.dialogs().texts().value(program.dialogs().texts().size() - 1), QStringLiteral("Done"));
    EXPECT_EQ(program.dialogs().problems(), QString());
    EXPECT_EQ(etiMonth(2, 11, "Gross"), 5000);
    EXPECT_EQ(etiMonth(2, 11, "Hrs"), 195);  // the overtime setup's normal hours of a period
    EXPECT_EQ(etiMonth(2, 11, "MNo"), 21);
    EXPECT_EQ(etiMonth(2, 11, "ETI_m"), 750);
    EXPECT_EQ(etiMonth(3, 11, "Hrs"), 160);
    EXPECT_EQ(etiMonth(3, 11, "ETI_m"), 1500);
    EXPECT_EQ(etiMonth(1, 11, "ETI_m"), 0);  // 56 years old

    returns::ReconciliationRequest request;
    request.payrollFolder = QDir(data::ProgramFolder).filePath(kName);
    request.period = QStringLiteral("202702");
    request.fileName = QStringLiteral("IRP5.27F");
    request.now = QDateTime(QDate(2026, 12, 10), QTime(9, 0));
    request.firstNumber = 1;
    const returns::ReconciliationResult file = returns::writeReconciliationFile(request);
    QString mokoena;
    for (const QString &line : file.lines)
        if (line.contains(QLatin1String("0206100123085")))
            mokoena = line;
    EXPECT_TRUE(mokoena.contains(QLatin1String("3026,\"Y\""))) << mokoena.toStdString();
    EXPECT_TRUE(mokoena.contains(QLatin1String("7006,11"))) << mokoena.toStdString();
}

}  // namespace
