// The pay-sheet form's commands that correct posted periods: the tax
// adjustment, the posting of its tax differences and the history rebuilt
// from the posted pay sheets on show. The unlocking of the
// period grid lives with the grid's other commands (BstateMenus.cpp).

#include "paysheet/Bstate.h"

#include "data/Unitdata.h"
#include "payrun/Herstel.h"
#include "payrun/PostedCorrections.h"
#include "payslips/Opsies.h"
#include "payslips/PayslipPrint.h"
#include "platform/store/ClientDataSet.h"
#include "platform/store/Table.h"

namespace kv::paysheet {

void TFormbstaat::Belastingaanpassing1Click()
{
    {
        payslips::TBSOpsies options(*data::Formdata, *CDS_BSOpsies, payslips::verwerkIniPath(), this);
        options.hidePaySheetType();
        options.hidePeriodAndDirectPrint();
        // Only "Accept" goes on to the adjustment; the close box ends the
        // command.
        if (options.ShowModal() != ui::mrOk)
            return;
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

// The period rebuilt is the calendar row whose posted pay sheets are on show.
void TFormbstaat::RebuildHistoryfromPaysheets1Click()
{
    if (!Browsing())
        return;
    store::Table &calendar = *data::Formdata->Table6;
    payrun::rebuildHistoryCommand(calendar.FieldByName(QStringLiteral("Periodenr")).AsInteger(),
                                  calendar.FieldByName(QStringLiteral("Einddatum")).AsDate(), this);
}

}  // namespace kv::paysheet
