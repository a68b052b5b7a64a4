#include "reports/ExportExcel.h"

#include "data/Unitdata.h"
#include "platform/ui/DataControls.h"
#include "reports/AccountSummaryExport.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace kv::reports {

int ExportKind = 0;
QString ExportCompanyName;
QString ExportPayrollName;
TFormExcelExport *FormExcelExport = nullptr;

TFormExcelExport::TFormExcelExport(QWidget *parent) : ui::Form(parent)
{
    FormExcelExport = this;
}

TFormExcelExport::~TFormExcelExport()
{
    if (FormExcelExport == this)
        FormExcelExport = nullptr;
}

void TFormExcelExport::FormCreate() {}
void TFormExcelExport::FormClose() {}
void TFormExcelExport::Button1Click() {}
void TFormExcelExport::Button3Click() {}
void TFormExcelExport::Button4Click() {}
void TFormExcelExport::Button5Click() {}
void TFormExcelExport::Button9Click() {}
void TFormExcelExport::Button2Click() { ExportAccountSummaryPerPeriod(*this); }
void TFormExcelExport::Button7Click() { ExportAccountSummaryPerMonth(*this); }
void TFormExcelExport::Button6Click() {}
void TFormExcelExport::Button10Click() {}
void TFormExcelExport::Button8Click() {}
void TFormExcelExport::CDS_GrootTotaalCalcFields(store::DataSet &) {}
bool TFormExcelExport::RunMonthSetup() { return false; }
void TFormExcelExport::BeginExportProgress(int) {}
void TFormExcelExport::StepExportProgress() {}
void TFormExcelExport::SetExportingCaption(int) {}
void TFormExcelExport::EndExportProgress() {}
int TFormExcelExport::BeginPer() const { return 0; }
int TFormExcelExport::EindPer() const { return 0; }
data::TFormdata &TFormExcelExport::Data() const { return *data::Formdata; }
void TFormExcelExport::ExportPaysheetHistory() {}
void TFormExcelExport::ExportSummaryOfEarnings() {}

}  // namespace kv::reports
