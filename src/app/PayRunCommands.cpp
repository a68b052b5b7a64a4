#include "app/PayRunCommands.h"

#include "attendance/Unit5000A.h"
#include "attendance/registers/BRegist.h"
#include "attendance/Unit5000B.h"
#include "attendance/hours/UreF.h"
#include "attendance/registers/RegisterF.h"
#include "data/Globals.h"
#include "data/Unitdata.h"
#include "fastentry/SpoedF.h"
#include "leave/UnitCalcLeave.h"
#include "leave/UnitVerlof.h"
#include "payrun/UnitPaysheet.h"
#include "paysheet/Bstate.h"
#include "piecework/ToedeelForm.h"
#include "piecework/UnitHaskveldPieceWorkImport.h"
#include "piecework/UnitLabourCosting.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WaitCursor.h"
#include "setup/PeriodeVerwyderF.h"
#include "setup/URekOpstel.h"

namespace kv::app {

namespace {

using store::Table;

void ensureFirstPeriod(data::TFormdata &fd)
{
    Table &periods = *fd.Table6;
    Table &company = *fd.Tablemagt;
    periods.Open();
    if (!periods.IsEmpty())
        return;
    periods.Append();
    periods.FieldByName(QStringLiteral("Periodenr")).SetAsInteger(1);
    periods.FieldByName(QStringLiteral("Opdateer")).SetAsString(QStringLiteral("NEE"));
    periods.FieldByName(QStringLiteral("Begindatum")).SetValue(company.FieldByName(QStringLiteral("BPerDatum")).Value());
    periods.FieldByName(QStringLiteral("Einddatum")).SetValue(company.FieldByName(QStringLiteral("EPerDatum")).Value());
    periods.Post();
    company.First();
    company.Edit();
    company.FieldByName(QStringLiteral("Periode")).SetAsInteger(1);
    company.Post();
}

void openFormTables(data::TFormdata &fd)
{
    for (Table *t : {fd.Table27, fd.Table28, fd.Table39, fd.Table41, fd.Table42})
        t->Open();
    fd.Table29->SetIndexName(QStringLiteral("Numeries"));
    fd.Table29->Open();
    fd.Table12->Open();
    // The tax source codes are read from the program folder.
    fd.Table43->Close();
    fd.Table43->SetDatabaseName(data::ProgramFolder);
    fd.Table43->Open();
    fd.Table34->Open();
    fd.Table38->Open();
    fd.Table36->SetIndexName(QStringLiteral("Snumeries"));
    fd.Table36->Open();
    for (store::Query *q : {fd.Query2, fd.Query3, fd.Query4})
        q->Open();
    for (Table *t : {fd.Table4, fd.Table5, fd.Table7, fd.Table8, fd.Table9, fd.Table10, fd.Table1, fd.Table18,
                     fd.Table19, fd.Table57})
        t->Open();
    fd.Table12->SetIndexName(QStringLiteral("Snumeries"));
}

void showCurrentPeriod(data::TFormdata &fd, PayRunVariant variant)
{
    Table &company = *fd.Tablemagt;
    Table &periods = *fd.Table6;
    company.First();
    if (!periods.Locate(QStringLiteral("Periodenr"), company.FieldByName(QStringLiteral("Periode")).Value()))
        return;
    company.Edit();
    company.FieldByName(QStringLiteral("BPerDatum")).SetValue(periods.FieldByName(QStringLiteral("Begindatum")).Value());
    company.FieldByName(QStringLiteral("EPerDatum")).SetValue(periods.FieldByName(QStringLiteral("Einddatum")).Value());
    company.Post();
    if (variant == PayRunVariant::ClockData)
        return;
    ui::MessageDlg(QStringLiteral("The current period is: ") + periods.FieldByName(QStringLiteral("Begindatum")).AsString()
                       + QStringLiteral(" to ") + periods.FieldByName(QStringLiteral("Einddatum")).AsString()
                       + QStringLiteral(".  If this period has been completed, please update it first. ")
                       + QStringLiteral("Start and End dates can be changed on the Setup page."),
                   ui::mtInformation, ui::mbOK);
    if (variant != PayRunVariant::WageRun)
        return;
    const int endMonth = company.FieldByName(QStringLiteral("EPerDatum")).AsDate().month();
    const int beginMonth = company.FieldByName(QStringLiteral("BPerDatum")).AsDate().month();
    if (endMonth == 2 || beginMonth == 2)
        ui::ShowMessage(QStringLiteral("After updating FEBRUARY, a YEAR END procedure is required."));
    if (beginMonth == 3) {
        ui::ShowMessage(QStringLiteral("Please make sure that a YEAR END has been done for the period ending FEB. "));
        ui::ShowMessage(QStringLiteral("New taxtables should be used, when PROCESS, make sure the latest is selected"));
    }
}

}  // namespace

bool preparePayRun(PayRunVariant variant)
{
    ui::WaitCursor cursor;
    if (data::UserLevel == 2 || data::UserLevel == 4) {
        ui::MessageDlg(QStringLiteral("Password too low"), ui::mtError, ui::mbOK);
        return false;
    }
    data::TFormdata &fd = *data::Formdata;
    fd.Tablemagt->Open();
    fd.Tablemagt->First();
    ensureFirstPeriod(fd);
    fd.Table16->Open();
    if (variant != PayRunVariant::DeductionTransactions && fd.Table16->IsEmpty()) {
        ui::ShowMessage(variant == PayRunVariant::WageRun
                            ? QStringLiteral("No paysheets available - please enrol employees")
                            : QStringLiteral("No available employees - please enrol employees"));
        return false;
    }
    openFormTables(fd);
    showCurrentPeriod(fd, variant);
    return true;
}

void finishPayRun()
{
    data::TFormdata &fd = *data::Formdata;
    for (store::Query *q : {fd.Query2, fd.Query3, fd.Query4})
        q->Close();
    fd.Tablemagt->Close();
}

void handOpenersTo(paysheet::TFormbstaat &form)
{
    form.OpenAccountSetup = [](int account, paysheet::PaySheetSlots &sheet) { setup::showAccountSetup(account, &sheet); };
    form.OpenPeriodRemoval = [](QWidget *parent) { setup::showPeriodRemoval(parent); };
    form.OpenLabourCosting = [](QWidget *parent) {
        piecework::TFormLabourCosting labourCosting(parent);
        labourCosting.ShowModal();
    };
    form.OpenCloudPiecework = [](QWidget *parent) {
        piecework::TFormHaskveldPiecework cloudImport(parent);
        cloudImport.ShowModal();
    };
    form.OpenCostAllocation = [](QWidget *parent) {
        piecework::TFormToedeel allocation(parent);
        allocation.ShowModal();
    };
    form.OpenFastEntry = [](paysheet::TFormbstaat::FastEntryPage firstPage, QWidget *parent) {
        const bool leave = firstPage == paysheet::TFormbstaat::FastEntryPage::Leave;
        fastentry::showSpoedForm(leave ? fastentry::kLeave : fastentry::kDeductions, parent);
    };
    form.OpenLeaveFile = [](int employee, QWidget *parent) {
        leave::TFormVerlof leaveFile(parent);
        leaveFile.StartNommer = QString::number(employee);
        leaveFile.ShowModal();
    };
    form.OpenLeaveAccrual = [](QWidget *parent) {
        leave::TFormCalcLeave accrual(parent);
        accrual.ShowModal();
    };
    form.OpenPaysheetHistory = [](QWidget *parent) {
        payrun::TFormPaysheet history(parent);
        history.ShowModal();
    };
    form.OpenRegisterPrinting = [](QWidget *parent) { attendance::registers::showRegisterPrinting(parent); };
    form.OpenClockForm = [](QWidget *parent) { attendance::showClockForm(parent); };
    form.OpenSecondClockForm = [](QWidget *parent) { attendance::showSecondClockForm(parent); };
    form.OpenHoursForm = [](QWidget *parent) { attendance::hours::showUreForm(parent); };
    form.OpenRegisterForm = [](QWidget *parent) { attendance::registers::showRegisterForm(parent); };
}

}  // namespace kv::app
