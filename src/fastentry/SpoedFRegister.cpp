// The register hours of the fast-entry form: the import of a register sheet
// chosen on disk, and the split of a day's hours by the setup days.

#include "fastentry/SpoedF.h"

#include "data/Unitdata.h"
#include "fastentry/DayHours.h"
#include "fastentry/RegisterImport.h"
#include "platform/store/Table.h"
#include "platform/ui/Dialogs.h"

namespace kv::fastentry {

// A sheet that does not pair with the listed pay sheets is refused whole,
// naming the row at fault.
void TSpoedForm::Button1Click()
{
    if (!filterBarHolds())
        return;
    ui::OpenDialog open;
    open.Filter = QStringLiteral("Register sheets (*.csv *.xlsx *.xls)|*.csv;*.xlsx;*.xls|csvonly|*.csv");
    open.Parent = this;
    if (!open.Execute())
        return;
    int changed = 0;
    try {
        changed = importRegisterFile(*data::Formdata->Table16, open.FileName);
    } catch (const RegisterSheetError &e) {
        ui::MessageDlg(e.message(), ui::mtError, ui::mbOK);
        return;
    }
    ui::ShowMessage(registerDoneMessage(changed));
}

double TSpoedForm::splitHours(DayHours function, const QString &code, double hours)
{
    return splitDayHours(function, code, findSetupDay(*data::Formdata->TableBSUre, code), hours);
}

double TSpoedForm::Norm(const QString &code, double hours)
{
    return splitHours(DayHours::Norm, code, hours);
}

double TSpoedForm::OORTYD1(const QString &code, double hours)
{
    return splitHours(DayHours::OORTYD1, code, hours);
}

double TSpoedForm::OORTYD2(const QString &code, double hours)
{
    return splitHours(DayHours::OORTYD2, code, hours);
}

double TSpoedForm::Norm1(const QString &code, double hours)
{
    return splitHours(DayHours::Norm1, code, hours);
}

double TSpoedForm::OORTYD11(const QString &code, double hours)
{
    return splitHours(DayHours::OORTYD11, code, hours);
}

double TSpoedForm::OORTYD21(const QString &code, double hours)
{
    return splitHours(DayHours::OORTYD21, code, hours);
}

}  // namespace kv::fastentry
