// The pay-sheet form's commands that correct posted periods: the tax
// adjustment and the posting of its tax differences. The unlocking of the
// period grid lives with the grid's other commands (BstateMenus.cpp).

#include "paysheet/Bstate.h"

#include "data/Unitdata.h"
#include "payrun/Herstel.h"
#include "payrun/PostedCorrections.h"
#include "payslips/Opsies.h"
#include "payslips/PayslipPrint.h"
#include "platform/store/ClientDataSet.h"

namespace kv::paysheet {

void TFormbstaat::Belastingaanpassing1Click()
{
    {
        payslips::TBSOpsies options(*data::Formdata, *CDS_BSOpsies, payslips::verwerkIniPath(), this);
        options.hidePaySheetType();
        options.hidePeriodAndDirectPrint();
        options.ShowModal();
    }
    struct ShowAgain {
        TFormbstaat &form;
        ~ShowAgain() { form.show(); }
    } showAgain{*this};
    hide();
    payrun::TFormherstel adjustment(this);
    adjustment.ShowModal();
}

void TFormbstaat::Posbelastingverskilleallenliknadietransaksieler1Click() { payrun::postTaxDifferencesCommand(); }

}  // namespace kv::paysheet
