// Every form of the program on the screen it is made for, 1024 x 768, in
// English and in Afrikaans: no form is larger than the screen, no control
// lies outside its parent and no caption is cut off. Each form is created
// over a test payroll with a few employees and shown through the modal
// hook, which checks it (and, where a form changes its face on a click,
// checks it again after the click).
//
// The list of forms is held against the source: every class under src that
// is a form, a dialog or a main window must be opened here.

#include "support/FormFit.h"
#include "support/TestMainWindow.h"
#include "support/TestPayroll.h"

#include "app/Laai.h"
#include "app/Main.h"
#include "app/PayRunCommands.h"
#include "app/TerugVoering.h"
#include "attendance/ClockRegister.h"
#include "attendance/Unit5000A.h"
#include "attendance/Unit5000B.h"
#include "attendance/UnitAttendanceOptions.h"
#include "attendance/UnitClearAttendance.h"
#include "attendance/UnitDateSelect.h"
#include "attendance/UnitImportFormatForm5000A.h"
#include "attendance/hours/UreF.h"
#include "attendance/registers/RegisterF.h"
#include "attendance/registers/BRegist.h"
#include "data/Globals.h"
#include "data/Unitdata.h"
#include "employees/ByvoegWizF.h"
#include "employees/EmployeeReportsLayout.h"
#include "employees/Evalu.h"
#include "employees/Increase.h"
#include "employees/Indiens.h"
#include "employees/OpenEmployeeFile.h"
#include "employees/UitwisF.h"
#include "employees/UnitAvailableNumbers.h"
#include "employees/UnitEmployeeImport.h"
#include "employees/UnitIndiensReportDesigner.h"
#include "employees/UnitOntslag.h"
#include "employees/UnitSwartlys.h"
#include "fastentry/ImportEmployeeWorkHoursUnit.h"
#include "fastentry/SpoedF.h"
#include "fastentry/UnitHoursWorkedChoice.h"
#include "leave/ConsolidateOptions.h"
#include "leave/LeaveOptions.h"
#include "leave/UnitCalcLeave.h"
#include "leave/UnitVerlof.h"
#include "payrun/BonusBerekeningF.h"
#include "payrun/Herstel.h"
#include "payrun/Jaarafsl.h"
#include "payrun/Coins.h"
#include "payrun/Lening.h"
#include "payrun/Opsom.h"
#include "payrun/SkuldUitwis.h"
#include "payrun/UnitPaysheet.h"
#include "payrun/VerwerkWizF.h"
#include "payrun/WaarskuwingF.h"
#include "paysheet/Bstate.h"
#include "paysheet/BuiteBondelF.h"
#include "paysheet/BydraeF.h"
#include "paysheet/ImportFormatF.h"
#include "payslips/Herdruk.h"
#include "payslips/Opsies.h"
#include "payslips/PayslipMail.h"
#include "payslips/PayslipPrint.h"
#include "payslips/PostedPaySheet.h"
#include "personnel/Beplan.h"
#include "personnel/KontrakteF.h"
#include "personnel/Krim.h"
#include "personnel/LeaveOptions.h"
#include "personnel/Onderh.h"
#include "personnel/Rekord.h"
#include "piecework/ToedeelForm.h"
#include "piecework/UnitHaskveldPieceWorkImport.h"
#include "piecework/UnitLabourCosting.h"
#include "piecework/UnitPiecework.h"
#include "platform/store/ClientDataSet.h"
#include "platform/store/Table.h"
#include "platform/ui/ProgressForm.h"
#include "reports/Detailrep.h"
#include "reports/ExportExcel.h"
#include "reports/Kriteria.h"
#include "reports/UnitExcelSummary.h"
#include "reports/UnitOpsomRek.h"
#include "reports/UnitSelectPeriods.h"
#include "reports/Verjaarsdag.h"
#include "returns/Joernl.h"
#include "returns/emp201/UnitEMP.h"
#include "returns/emp201/UnitEMP201.h"
#include "returns/emp201/UnitEMPPost.h"
#include "returns/eti/UnitETI.h"
#include "returns/recon/UnitReconPost.h"
#include "returns/recon/UnitRekon.h"
#include "setup/Opstel.h"
#include "setup/Password.h"
#include "setup/PeriodeVerwyderF.h"
#include "setup/SkillsF.h"
#include "setup/URekOpstel.h"
#include "setup/UnitAccountName.h"
#include "setup/UnitAccountTypeSetup.h"
#include "setup/UnitAccountsSetup.h"
#include "setup/UnitETICalcSetup.h"
#include "setup/UnitETISetup.h"
#include "setup/UnitGeneralSetup.h"
#include "setup/UnitJobTitles.h"
#include "setup/UnitPeriodMonthSetup.h"
#include "setup/UnitPieceworkSetup.h"
#include "setup/UnitLeaveSetup.h"
#include "setup/UnitMandatorySetup.h"
#include "setup/UnitOvertimeCalc.h"
#include "setup/UnitPAYESetup.h"
#include "setup/UnitPayperiods.h"
#include "setup/UnitPeriodReset.h"
#include "setup/UnitSDLSetup.h"
#include "setup/UnitSetup.h"
#include "setup/UnitUIFSeup.h"
#include "shell/BackupForm.h"
#include "shell/BackupProgress.h"
#include "shell/MainFChecker.h"
#include "shell/UpgradeStatus.h"
#include "shell/Formwagw.h"
#include "shell/OpenBoxdir.h"
#include "shell/PasswordDlg.h"
#include "shell/Skep.h"
#include "shell/Uitwisb.h"

#include <QAbstractButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QScreen>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace kv;

namespace {

QString className(const QObject &o)
{
    return QString::fromLatin1(o.metaObject()->className()).section(QLatin1String("::"), -1);
}

// Every class under src declared as a form, a dialog or a main window.
QSet<QString> formClassesInSource()
{
    static const QRegularExpression declaration(QStringLiteral(
        R"(class\s+(\w+)\s*(?:final\s*)?:\s*public\s+(?:[\w:]*::)?(Form|ChartForm|ClockForm|QDialog|QMainWindow)\b)"));
    QSet<QString> classes;
    QDirIterator it(QStringLiteral(KOVALDI_SOURCE_DIR "/src"), {QStringLiteral("*.h"), QStringLiteral("*.cpp")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        for (auto m = declaration.globalMatch(text); m.hasNext();)
            classes << m.next().captured(1);
    }
    // The bases of every form, of the chart forms, of the two clock forms
    // and of the two UI19 options forms, never shown themselves.
    classes.remove(QStringLiteral("Form"));
    classes.remove(QStringLiteral("ChartForm"));
    classes.remove(QStringLiteral("ClockForm"));
    classes.remove(QStringLiteral("Ui19OptionsForm"));
    return classes;
}

// One way into a form: `open` creates it over the payroll and shows it;
// `click`, when set, changes the form's face once it has been checked, and
// the form is checked again.
struct FormCase {
    std::string name;
    std::function<void()> open;
    std::function<void(ui::Form &)> click = {};
};

class FormsFit : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::primaryScreen()->size(), kv::test::kDesignScreen);
        m_previousFolder = QDir::currentPath();
        QDir::setCurrent(m_payroll.payrollFolder());
        addPeopleAndPeriods();
    }
    void TearDown() override { QDir::setCurrent(m_previousFolder); }

    static data::TFormdata &fd() { return *data::Formdata; }

    // Three employees with pay sheets, the longest name the field holds,
    // an ID number that does not match the birth date (the employee form's
    // warning shows), and two periods in the calendar.
    static void addPeopleAndPeriods()
    {
        store::Table &staff = *fd().Table12;
        store::Table &sheets = *fd().Table16;
        store::Table &calendar = *fd().Table6;
        store::OpenedTables open;
        for (store::Table *t : {&staff, &sheets, &calendar, fd().Tablemagt})
            open.open(*t);
        struct Person {
            int no;
            const char *name;
            const char *id;
        } people[] = {{1, "Van der Westhuizen-Bezuidenhout", "8001015009087"},
                      {2, "Mokoena T.P.", "8506150123081"},
                      {3, "Naidoo R.", "7002025123087"}};
        for (const Person &p : people) {
            staff.Append();
            staff.FieldByName(QStringLiteral("Nommer")).SetAsInteger(p.no);
            staff.FieldByName(QStringLiteral("Van & voorletters")).SetAsString(QString::fromUtf8(p.name));
            staff.FieldByName(QStringLiteral("Aktief")).SetAsString(QStringLiteral("Aktief"));
            staff.FieldByName(QStringLiteral("ID nommer")).SetAsString(QString::fromUtf8(p.id));
            staff.FieldByName(QStringLiteral("Geboortedatum")).SetValue(QDate(1990, 6, 30));
            staff.Post();
            sheets.Append();
            sheets.FieldByName(QStringLiteral("Nommer")).SetAsInteger(p.no);
            sheets.FieldByName(QStringLiteral("Naam")).SetAsString(QString::fromUtf8(p.name));
            sheets.FieldByName(QStringLiteral("Betaal")).SetAsString(QStringLiteral("Betaal"));
            sheets.Post();
        }
        const QDate start(2026, 3, 1);
        for (int n = 1; n <= 2; ++n) {
            calendar.Append();
            calendar.FieldByName(QStringLiteral("Periodenr")).SetAsInteger(n);
            calendar.FieldByName(QStringLiteral("Begindatum")).SetValue(start.addMonths(n - 1));
            calendar.FieldByName(QStringLiteral("Einddatum")).SetValue(start.addMonths(n).addDays(-1));
            calendar.Post();
        }
        store::Table &company = *fd().Tablemagt;
        company.First();
        company.Edit();
        company.FieldByName(QStringLiteral("FirmaNaam")).SetAsString(QStringLiteral("Kovaldi Toetsfirma (Edms) Bpk"));
        company.FieldByName(QStringLiteral("Periode")).SetAsInteger(1);
        company.FieldByName(QStringLiteral("BPerDatum")).SetValue(start);
        company.FieldByName(QStringLiteral("EPerDatum")).SetValue(start.addMonths(1).addDays(-1));
        company.Post();
    }

    // What each form's caller has open: the pay-run tables, or the
    // employee file's.
    void beforeEachForm()
    {
        data::UserLevel = 5;
        data::PaySheetOpen = false;
        fd().closeAll();
        m_payroll.dialogs().clear();
        ASSERT_TRUE(app::preparePayRun(app::PayRunVariant::WageRun));
    }

    // Opens every form of `cases`, checks each one the hook is handed, and
    // returns the faults found, each line led by the language.
    QStringList openAll(const std::vector<FormCase> &cases, bool english)
    {
        QStringList problems;
        const QString language = english ? QStringLiteral("[English] ") : QStringLiteral("[Afrikaans] ");
        kv::test::TestMainWindow window(english, QStringLiteral("TOETS"));
        for (const FormCase &c : cases) {
            beforeEachForm();
            const QString where = language + QString::fromStdString(c.name) + QStringLiteral(": ");
            m_payroll.onModal([&](ui::Form &form) {
                m_shown << className(form);
                for (const QString &p : kv::test::fitProblems(form))
                    problems << where + p;
                if (c.click) {
                    c.click(form);
                    for (const QString &p : kv::test::fitProblems(form))
                        problems << where + QStringLiteral("after the click: ") + p;
                }
                return int(ui::mrCancel);
            });
            try {
                c.open();
            } catch (const std::exception &e) {
                problems << where + QStringLiteral("could not be opened: ") + QString::fromUtf8(e.what());
            } catch (const ui::ScriptedDialogs::Unexpected &) {
                problems << where + QStringLiteral("asked a question nobody answered: ")
                                + m_payroll.dialogs().problems();
            }
            m_payroll.onModal({});
        }
        return problems;
    }

    static std::vector<FormCase> everyForm();

    kv::test::TestPayroll m_payroll;
    QSet<QString> m_shown;
    QString m_previousFolder;
};

template <typename F, typename... Args>
std::function<void()> modal(Args &&...args)
{
    return [=] {
        F form(args...);
        form.ShowModal();
    };
}

// Clicks every button of the form whose caption is "?" or "i": they show
// or hide the help texts.
void clickHelpButtons(ui::Form &form)
{
    for (QAbstractButton *b : form.findChildren<QAbstractButton *>())
        if ((b->text() == QLatin1String("?") || b->text() == QLatin1String("i")) && b->isVisibleTo(&form))
            b->click();
}

std::vector<FormCase> FormsFit::everyForm()
{
    std::vector<FormCase> cases = {
        // The shell and the payroll list.
        {"log-in", modal<shell::TPasswordDlg>()},
        {"user list", modal<shell::TFormwagw>()},
        {"backup progress", modal<shell::TBackupProgressForm>()},
        {"select a payroll", modal<shell::TOpenBoxdir>()},
        {"new payroll", modal<shell::TSkepDlg>()},
        {"delete a payroll", modal<shell::TUitwisDlg>()},
        {"backup and restore", modal<shell::TBackupForm>(),
         [](ui::Form &form) {
             // The page with the most text: the support mail.
             auto &wizard = static_cast<shell::TBackupForm &>(form);
             wizard.NB->setCurrentIndex(shell::TBackupForm::StuurEpos);
         }},
        {"key-violation checker", modal<shell::TMainFormChecker>()},
        {"upgrade status", modal<shell::TFormUpgradeStatus>()},
        {"feedback", modal<app::TTerugVoeringForm>()},
        {"progress", modal<ui::TProgressForm>()},
        {"birthdays", modal<reports::TFormVerjaarsdag>()},
        {"Excel export", modal<reports::TFormExcelExport>(),
         [](ui::Form &form) { static_cast<reports::TFormExcelExport &>(form).Button1Click(); }},
        {"excel summary", modal<reports::TFormExcelSummary>()},
        {"select periods",
         [] {
             reports::TFormExcelExport form;
             reports::TFormSelectPeriods dialog(form.DS_Datums, *data::Formdata->DataSource6, &form);
             dialog.ShowModal();
         }},
        {"report options", modal<reports::TFormkrit>(reports::ReportChoice::DetailedEmployee)},
        // The two forms that carry a report are never shown by the program.
        {"detail report", modal<reports::TFormdetail>(reports::ReportHeading{})},
        {"summary per account",
         [] {
             store::ClientDataSet rows;
             reports::TFormOpsomRek form(reports::ReportHeading{}, QString(), rows);
             form.ShowModal();
         }},
        {"report designer", modal<employees::TFormIndiensReportDesigner>()},
        {"report preview",
         [] {
             employees::EmployeeReport report{QStringLiteral("Warning"), {QStringLiteral("Kovaldi Toetsfirma")},
                                              {QStringLiteral("Date"), QStringLiteral("Remark")}, {}, {}};
             employees::showEmployeeReport(report);
         }},
        // The pay run.
        {"pay-sheet form", modal<paysheet::TFormbstaat>()},
        // The setup panel's pages of the employee on show.
        {"pay-sheet form, evaluation", modal<paysheet::TFormbstaat>(),
         [](ui::Form &form) {
             auto &f = static_cast<paysheet::TFormbstaat &>(form);
             f.Setup1Click();
             f.PageControl1->setCurrentWidget(f.TabSheet22);
         }},
        {"pay-sheet form, letters", modal<paysheet::TFormbstaat>(),
         [](ui::Form &form) {
             auto &f = static_cast<paysheet::TFormbstaat &>(form);
             f.Setup1Click();
             f.PageControl1->setCurrentWidget(f.TabSheet23);
         }},
        {"pay-sheet form, statistics", modal<paysheet::TFormbstaat>(),
         [](ui::Form &form) { static_cast<paysheet::TFormbstaat &>(form).Stats1Click(); }},
        {"import formats", modal<paysheet::TFormImportFormat>()},
        {"outside-envelope transactions", modal<paysheet::TBuiteBondelForm>()},
        {"processing wizard", modal<payrun::TVerwerkWizForm>()},
        {"annual bonus", modal<payrun::TBonusBerekeningForm>()},
        {"tax adjustment", modal<payrun::TFormherstel>()},
        {"year end", modal<payrun::TJaarafsDlg>()},
        {"coins", modal<payrun::TKleingeldform>()},
        {"period summary", modal<payrun::TFormOpsom>(payrun::SummaryOptions{})},
        {"debt ledger", modal<payrun::TTabbedSkuldDlg>()},
        {"ledger consolidation", modal<payrun::TSkuldUitwisForm>()},
        {"last warning",
         [] {
             payrun::TWaarskuwingForm form([](QObject *) {});
             form.ShowModal();
         }},
        {"print options",
         [] {
             store::ClientDataSet selection(QStringLiteral("CDS_BSOpsies"));
             payslips::TBSOpsies form(fd(), selection, QDir::current().filePath(QStringLiteral("VERWERK.INI")));
             form.ShowModal();
         }},
        {"payslips by e-mail",
         [] {
             store::ClientDataSet selection(QStringLiteral("CDS_BSOpsies"));
             store::ClientDataSet balance(QStringLiteral("CDS_PayslipBalance"));
             store::ClientDataSet nature(QStringLiteral("CDS_PayrolNature"));
             payslips::TEMailPayslips form(fd(), payslips::PayslipRunMode::EMail,
                                           payslips::PaySheetParts{nullptr, &selection, &balance, &nature});
             form.ShowModal();
         }},
        {"posted pay sheets",
         [] {
             payslips::TFormKoev form(fd());
             form.ShowModal();
         }},
        {"reprint of stored text pay sheets", modal<payslips::THerdrukForm>()},
        {"EMP amounts",
         [] {
             store::ClientDataSet amounts(QStringLiteral("CDS_EMP"));
             returns::createEmpAmounts(amounts);
             quint8 cancelled = 0;
             returns::TFormEMP form(amounts, cancelled);
             form.ShowModal();
         }},
        {"EMP post", modal<returns::TFormEMPPost>(QList<int>{1, 2})},
        {"EMP201 reconciliation", modal<returns::TFormEMP201>()},
        {"monthly ETI", modal<returns::TFormETI>()},
        {"IRP5 reconciliation", modal<returns::TFormRekon>()},
        {"reconciliation posting", modal<returns::TFormReconPost>(returns::ReconFigures{})},
        {"UI19 options", modal<returns::TFormUI19Options>()},
        {"work-schedule options", modal<returns::TFormWorkSched>()},
        {"UIF declaration",
         [] {
             bool exitPayRoll = false;
             returns::TTabbedJoernaalDlg form(exitPayRoll);
             form.showUifOnly();
             form.ShowModal();
         }},
        {"returns pages",
         [] {
             bool exitPayRoll = false;
             returns::TTabbedJoernaalDlg form(exitPayRoll);
             form.showReturnsPages();
             form.ShowModal();
         }},
        // Fast entry: every page is brought up by the check.
        {"fast entry", [] { fastentry::showSpoedForm(fastentry::kDeductions, nullptr); },
         [](ui::Form &form) {
             auto &spoed = static_cast<fastentry::TSpoedForm &>(form);
             spoed.CheckBox8->setChecked(true);
             spoed.CheckBox7->setChecked(true);
         }},
        {"hours-worked choice", modal<fastentry::TFormHoursWorkedChoice>()},
        {"cloud import", modal<fastentry::TFormImport>()},
        // The clock form and its dialogs.
        {"clock form", modal<attendance::TForm5000A>()},
        {"second clock form", modal<attendance::TForm5000B>()},
        {"summarize from date", modal<attendance::TFormDateSelect>(QDate(2025, 3, 1))},
        {"clear attendance",
         [] {
             attendance::ClockTables tables = attendance::ClockTables::of(fd());
             attendance::TFormClearAttendance form(tables);
             form.ShowModal();
         }},
        {"clock detail range",
         [] {
             attendance::TFormAttendanceOptions form(fd());
             form.ShowModal();
         }},
        {"clock import format", modal<attendance::TFormImportFormatForm5000A>()},
        // The hours form of hand-kept attendance.
        {"hours form", modal<attendance::hours::TUreForm>()},
        // The attendance register form of hand-kept attendance.
        {"attendance register form", modal<attendance::registers::TRegisterForm>()},
        // The printed attendance registers.
        {"register printing", modal<attendance::registers::TAboutBox>()},
        // Employees.
        {"employee form",
         [] {
             employees::openEmployeeFileTables(fd());
             employees::showEmployeeForm();
         },
         // The records' sub-pages stand on a panel that "Other info" shows.
         [](ui::Form &form) { static_cast<employees::TFormIndiens &>(form).Otherinfo1Click(); }},
        {"add employees",
         [] {
             employees::openEmployeeFileTables(fd());
             employees::TByvoegWizForm form;
             form.ShowModal();
         }},
        {"name search",
         [] {
             employees::openEmployeeFileTables(fd());
             employees::TNaamZoemForm form;
             form.ShowModal();
         }},
        {"tariff increase",
         [] {
             employees::openEmployeeFileTables(fd());
             employees::TVerhoging form(employees::LeadingTable::PaySheets);
             form.ShowModal();
         }},
        {"available numbers", modal<employees::TFormAvailableNumbers>()},
        {"remove employees",
         [] {
             employees::openEmployeeFileTables(fd());
             employees::TUitwisForm form;
             form.ShowModal();
         }},
        {"import an employee",
         [] {
             employees::openEmployeeFileTables(fd());
             employees::TFormEmployeeImport form;
             form.ShowModal();
         }},
        // The help text shows on the evaluation page.
        {"evaluation", modal<employees::TTabbedevalueerDlg>(),
         [](ui::Form &form) {
             auto &dialog = static_cast<employees::TTabbedevalueerDlg &>(form);
             dialog.PageControl1->setCurrentWidget(dialog.EvaluationPage);
             dialog.SpeedButton1->click();
         }},
        {"dismissal",
         [] {
             data::PaySheetOpen = true;
             employees::TFormOntslag form;
             form.ShowModal();
         }},
        {"black list", modal<employees::TFormSwartlys>()},
        // Personnel.
        {"employee records", modal<personnel::TTabbedRekordsDlg>(), clickHelpButtons},
        {"leave-detail options", modal<personnel::TFormVerlofDet>()},
        {"work-group options", modal<personnel::TFormWerkspan>()},
        {"interview", modal<personnel::TOnderhoud>(), clickHelpButtons},
        {"confidential information", modal<personnel::TTabbedKrimDlg>(), clickHelpButtons},
        {"service contracts", modal<personnel::TKontrakteForm>()},
        {"work-force planning", modal<personnel::TTabbedBeplanDlg>(), clickHelpButtons},
        // Leave and the posted pay sheets.
        {"leave file", modal<leave::TFormVerlof>()},
        {"leave consolidation", modal<leave::TFormConsolidateOptions>()},
        {"summarised leave options", modal<leave::TFormLeaveOptions>()},
        {"leave from hours worked", modal<leave::TFormCalcLeave>()},
        {"pay-sheet history", modal<payrun::TFormPaysheet>()},
        // Setup.
        {"company dialog", modal<setup::TTabbedOpstelDlg>(), clickHelpButtons},
        {"service code", modal<setup::TPasswordDlg1>()},
        {"setup hub", modal<setup::TFormSetup>()},
        {"general lists", modal<setup::TFormGeneralSetup>()},
        {"job titles", modal<setup::TFormJobTitles>()},
        {"piecework setup", modal<setup::TFormPieceworkSetup>(),
         [](ui::Form &form) {
             auto &piecework = static_cast<setup::TFormPieceworkSetup &>(form);
             piecework.BitBtn2Click();  // the add panel, the largest
         }},
        {"labour costing", modal<piecework::TFormLabourCosting>(),
         [](ui::Form &form) { static_cast<piecework::TFormLabourCosting &>(form).PageControl1->setCurrentIndex(1); }},
        {"cost allocation", modal<piecework::TFormToedeel>()},
        {"cloud piecework import", modal<piecework::TFormHaskveldPiecework>()},
        {"piecework", modal<piecework::TFormPiecework>(),
         [](ui::Form &form) {
             static_cast<piecework::TFormPiecework &>(form).BitBtn2Click();  // the new-bundle panel
         }},
        {"period setup",
         [] {
             store::Table months;
             months.SetDatabaseName(data::Formdata->Table6->DatabaseName());
             months.SetTableName(QStringLiteral("Rekon"));
             months.Open();
             setup::periodMonthsConfirmed(months);
         }},
        {"contributions", modal<paysheet::TBydraeForm>()},
        {"mandatory settings", modal<setup::TFormMandatorySetup>()},
        {"overtime", modal<setup::TFormOvertimeCalc>()},
        {"pay periods", modal<setup::TFormPayPeriods>()},
        {"remove a period", modal<setup::TPeriodeVerwyderForm>()},
        {"accounts hub", modal<setup::TFormAccoutsSetup>()},
        {"PAYE codes", modal<setup::TFormPAYESetup>()},
        {"account types", modal<setup::TFormAccountTypeSetup>()},
        {"account names", modal<setup::TFormAccountName>()},
        {"SDL", modal<setup::TFormSDLSetup>()},
        {"UIF", modal<setup::TFormUIFSetup>()},
        {"ETI", modal<setup::TFormETISetup>()},
        {"ETI calculation", modal<setup::TFormETICalcSetup>()},
        {"skills", modal<setup::TSkillsForm>()},
        {"leave", modal<setup::TFormLeaveSetup>()},
        {"period reset", modal<setup::TFormPeriodReset>()},
    };
    // The account form lays itself out for its account; each of the twenty
    // is opened, and its help texts are shown.
    for (int account = 1; account <= 20; ++account) {
        cases.push_back({"account " + std::to_string(account),
                         [account] {
                             setup::TFRekOpstel form(account, nullptr);
                             form.ShowModal();
                         },
                         clickHelpButtons});
    }
    return cases;
}

TEST_F(FormsFit, EveryFormFitsTheScreenInBothLanguages)
{
    const std::vector<FormCase> cases = everyForm();
    QStringList problems = openAll(cases, true) + openAll(cases, false);

    // The two windows that are not modal forms: the splash form and the
    // main window, before and after a payroll is opened.
    for (bool english : {true, false}) {
        const QString language = english ? QStringLiteral("[English] ") : QStringLiteral("[Afrikaans] ");
        {
            app::TLaai splash(english);
            splash.show();
            m_shown << className(splash);
            for (const QString &p : kv::test::fitProblems(splash))
                problems << language + QStringLiteral("splash: ") + p;
        }
        QTemporaryDir markerFolder;
        QStringList arguments;
        if (english)
            arguments << QStringLiteral("/ENG");
        app::TMainForm main(app::StartOptions{arguments, markerFolder.path()});
        main.show();
        m_shown << className(main);
        for (const QString &p : kv::test::fitProblems(main))
            problems << language + QStringLiteral("main window: ") + p;
        main.SwitchToPayrollOpen(QStringLiteral("Kovaldi Toetsfirma (Edms) Bpk"));
        for (const QString &p : kv::test::fitProblems(main))
            problems << language + QStringLiteral("main window, payroll open: ") + p;
        main.close();
    }

    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
    QStringList missing = QStringList((formClassesInSource() - m_shown).values());
    missing.sort();
    EXPECT_TRUE(missing.isEmpty()) << "not opened: " << missing.join(QStringLiteral(", ")).toStdString();
}

}  // namespace
