// The commands of the main window: the start panel, the payroll's work
// buttons, the menu bar and the reports menus, each with its access check.

#include "app/MainCommands.h"

#include "app/Main.h"
#include "app/PayRunCommands.h"
#include "app/TerugVoering.h"
#include "attendance/Unit5000A.h"
#include "attendance/hours/UreF.h"
#include "attendance/registers/RegisterF.h"
#include "attendance/registers/BRegist.h"
#include "data/Globals.h"
#include "data/Unitdata.h"
#include "employees/Evalu.h"
#include "employees/OpenEmployeeFile.h"
#include "employees/UnitSwartlys.h"
#include "paysheet/Bstate.h"
#include "payrun/Jaarafsl.h"
#include "personnel/Beplan.h"
#include "personnel/KontrakteF.h"
#include "personnel/Krim.h"
#include "personnel/Onderh.h"
#include "personnel/Rekord.h"
#include "piecework/ToedeelForm.h"
#include "piecework/UnitPiecework.h"
#include "platform/ini/IniFile.h"
#include "platform/os/Os.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorDisplay.h"
#include "reports/ExportExcel.h"
#include "reports/Kriteria.h"
#include "reports/UnitExcelSummary.h"
#include "reports/Verjaarsdag.h"
#include "returns/Joernl.h"
#include "returns/emp201/UnitEMP201.h"
#include "returns/eti/UnitETI.h"
#include "setup/Opstel.h"
#include "setup/UnitSetup.h"
#include "shell/BackupForm.h"
#include "shell/Formwagw.h"
#include "shell/MainFChecker.h"
#include "shell/OpenBoxdir.h"
#include "shell/Skep.h"
#include "shell/Uitwisb.h"

#include <QCursor>
#include <QMenu>

#include <algorithm>

namespace kv::app {

bool accessAllowed(std::initializer_list<int> levels, Refusal refusal)
{
    if (std::find(levels.begin(), levels.end(), data::UserLevel) != levels.end())
        return true;
    const QString text = QStringLiteral("Te lae wagwoord");
    if (refusal == Refusal::Error)
        ui::MessageDlg(text, ui::mtError, ui::mbOK);
    else if (refusal == Refusal::Information)
        ui::MessageDlg(text, ui::mtInformation, ui::mbOK);
    return false;
}

namespace {

QString programSetting(const QString &key)
{
    return ini::IniFile(data::programSettingsPath()).ReadString(QStringLiteral("Addresses"), key, QString());
}

}  // namespace

// ---------------------------------------------------------------- start panel

void TMainForm::BitBtn2Click()
{
    shell::TSkepDlg dlg(this);
    dlg.ShowModal();
}

void TMainForm::BitBtn3Click()
{
    ClosePayroll1Click();
    shell::TOpenBoxdir dialog(this);
    if (dialog.ShowModal() != ui::mrOk)
        return;
    DownloadNotifications();
    // The birthdays of the period greet every payroll opened; a failure of
    // the list leaves the payroll open.
    ui::guarded(this, [this] {
        reports::TFormVerjaarsdag birthdays(this);
        birthdays.ShowModal();
    });
}

void TMainForm::BitBtn4Click()
{
    ClosePayroll1Click();
    shell::TUitwisDlg dlg(this);
    dlg.ShowModal();
}

// The table-repair program of the original does not exist here; an
// installation may name a program of its own in the settings. As before,
// nothing is reported when it cannot be started.
void TMainForm::BitBtn5Click()
{
    const QString program =
        ini::IniFile(data::programSettingsPath()).ReadString(QStringLiteral("Programs"), QStringLiteral("TableRepair"), {});
    if (!program.isEmpty())
        os::StartProgram(program, {});
}

void TMainForm::BitBtn6Click()
{
    ClosePayroll1Click();
    shell::TBackupForm form(this);
    form.ShowModal();
}

void TMainForm::BitBtn7Click()
{
    close();
}

void TMainForm::BitBtn8Click()
{
    ClosePayroll1Click();
    shell::TMainFormChecker form(this);
    form.ShowModal();
}

void TMainForm::BitBtn9Click()
{
    returns::TFormEMP201 form(this);
    form.ShowModal();
}

void TMainForm::Label12Click()
{
    const QString address = programSetting(QStringLiteral("Website"));
    if (!address.isEmpty())
        os::OpenWithDesktop(address);
}

void TMainForm::Label11Click()
{
    const QString address = programSetting(QStringLiteral("Upgrades"));
    if (address.isEmpty())
        return;
    os::OpenWithDesktop(address);
    close();
}

// ---------------------------------------------------------------- button panel

void TMainForm::OpstelButtonClick()
{
    if (accessAllowed({3, 4, 5}, Refusal::Silent))
        setup::showCompanyDialog(this);
}

void TMainForm::Wagwoorde1Click()
{
    shell::openUserList();
}

void TMainForm::Indiensneming1Click()
{
    data::PaySheetOpen = false;
    if (!employees::employeeFileAllowed())
        return;
    employees::openEmployeeFileTables(*data::Formdata);
    employees::showEmployeeForm(this);
}

void TMainForm::DoenLone1Click()
{
    if (!preparePayRun(PayRunVariant::WageRun))
        return;
    {
        paysheet::TFormbstaat form(this);
        handOpenersTo(form);
        form.ShowModal();
    }
    finishPayRun();
}

void TMainForm::SpeedButton9Click()
{
    if (!preparePayRun(PayRunVariant::ClockData))
        return;
    {
        paysheet::TFormbstaat form(this);  // created, never shown: the clock form works over it
        handOpenersTo(form);
        attendance::showClockForm(this);
    }
    finishPayRun();
}

void TMainForm::UreButtonClick()
{
    attendance::hours::showUreForm(this);
}

void TMainForm::RegisterButtonClick()
{
    attendance::registers::showRegisterForm(this);
}

void TMainForm::DeductionTransactions1Click()
{
    if (!preparePayRun(PayRunVariant::DeductionTransactions))
        return;
    // The mode holds only for this opening, also when the form ends with an error.
    struct ModeGuard {
        TMainForm *form;
        ~ModeGuard() { form->SetDeductionReport(false); }
    } guard{this};
    SetDeductionReport(true);
    {
        paysheet::TFormbstaat form(this);
        handOpenersTo(form);
        form.ShowModal();
    }
    finishPayRun();
}

void TMainForm::IRP5ButtonClick()
{
    // The dialog works on the open payroll's tables and files.
    if (!accessAllowed({3, 5}, Refusal::Error) || Stelsel().isEmpty())
        return;
    returns::TTabbedJoernaalDlg dialog(ExitPayRoll, this);
    dialog.showUifOnly();
    dialog.ShowModal();
}

void TMainForm::SpeedButton10Click()
{
    if (!accessAllowed({3, 5}, Refusal::Error) || Stelsel().isEmpty())
        return;
    {
        returns::TTabbedJoernaalDlg dialog(ExitPayRoll, this);
        dialog.showReturnsPages();
        dialog.ShowModal();
    }
    if (ExitPayRoll)
        ClosePayroll1Click();
}

void TMainForm::JaarafsluitButtonClick()
{
    if (accessAllowed({5}, Refusal::Information)) {
        payrun::TJaarafsDlg dialog(this);
        dialog.ShowModal();
        JaarAfsluit = dialog.YearEndDone();
    }
    if (JaarAfsluit)
        ClosePayroll1Click();
}

void TMainForm::SpeedButton4Click()
{
    PopupMenu1->popup(QCursor::pos());
}

void TMainForm::SpeedButton6Click()
{
    reports::TFormExcelExport form(this);
    form.ShowModal();
}

void TMainForm::SpeedButton7Click()
{
    returns::TFormETI form(this);
    form.ShowModal();
}

void TMainForm::SpeedButton11Click()
{
    setup::showSetupHub(this);
}

void TMainForm::SpeedButton12Click()
{
    piecework::TFormPiecework form(this);
    form.ShowModal();
}

// ---------------------------------------------------------------- menus

void TMainForm::Toedelings1Click()
{
    piecework::TFormToedeel form(this);
    form.ShowModal();
}

void TMainForm::Blacklist1Click()
{
    ClosePayroll1Click();
    employees::TFormSwartlys form(this);
    form.ShowModal();
}

void TMainForm::Personeelrekords1Click()
{
    if (!accessAllowed({2, 4, 5}, Refusal::Error))
        return;
    personnel::TTabbedRekordsDlg dialog(this);
    dialog.ShowModal();
}

void TMainForm::OnderhoudButtonClick()
{
    if (!accessAllowed({4, 5}, Refusal::Error))
        return;
    personnel::TOnderhoud form(this);
    form.ShowModal();
}

void TMainForm::GeheimButtonClick()
{
    if (!accessAllowed({4, 5}, Refusal::Error))
        return;
    personnel::TTabbedKrimDlg dialog(this);
    dialog.ShowModal();
}

void TMainForm::BeplanButtonClick()
{
    if (!accessAllowed({4, 5}, Refusal::Information))
        return;
    data::Formdata->Table12->SetMasterSource(nullptr);
    personnel::TTabbedBeplanDlg dialog(this);
    dialog.ShowModal();
}

void TMainForm::Dienskontrakte1Click()
{
    KontrakteButtonClick();
}

void TMainForm::KontrakteButtonClick()
{
    personnel::TKontrakteForm form(this);
    form.ShowModal();
}

void TMainForm::EvalueerButtonClick()
{
    if (accessAllowed({4, 5}, Refusal::Error))
        employees::showEvaluationDialog(this);
}

void TMainForm::Feedback1Click()
{
    TTerugVoeringForm form(this);
    form.ShowModal();
}

void TMainForm::reportLauncher(int kind)
{
    MenuReportKind = kind;
    if (!accessAllowed({1, 3, 4, 5}, Refusal::Silent))
        return;
    reports::TFormkrit options(reports::ReportChoice(kind), this);
    options.ShowModal();
}

void TMainForm::PrintingofAttendanceRegisters1Click()
{
    attendance::registers::showRegisterPrinting(this);
    data::Formdata->Table16->Close();
    data::Formdata->Table4->Close();
}

void TMainForm::ExcelSummary1Click()
{
    reports::TFormExcelSummary summary(this);
    summary.ShowModal();
}

}  // namespace kv::app
