// The fast-entry form's filter bar, the numbering of the pay sheets it
// leaves, and the two modes of the employee table.

#include "fastentry/SpoedF.h"

#include "data/Unitdata.h"
#include "fastentry/FastEntryFilter.h"
#include "platform/store/Database.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Table.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ProgressForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace kv::fastentry {

namespace {

using store::Table;

// Applies the filter bar to the shared tables, numbers the pay sheets that remain and switches the
// employee table between two modes. CheckBox1Click takes the bar's state from filterBar, has
// filterTexts turn it into filter texts, sets these on Table16 and Table12 and then renumbers, so
// Volgnr follows the selection just made. The tables come from fd(), so a filter, index or record
// position changed here also holds for the form's other handlers.
const QString kNotAWholeNumber = QStringLiteral("Ongeldige heelgetal");

using data::fd;

// The text is set before filtering goes on, so an unfiltered table is not filtered by an older
// text first.
void setFilter(store::DataSet &ds, const QString &filter)
{
    if (filter.isEmpty()) {
        ds.SetFiltered(false);
        ds.SetFilter(QString());
        return;
    }
    ds.SetFilter(filter);
    ds.SetFiltered(true);
}

}  // namespace

// Texts are copied even when their box is not ticked; whether they count is not decided here.
FilterBar TSpoedForm::filterBar() const
{
    FilterBar bar;
    bar.workgroup = CheckBox1->isChecked();
    bar.workgroupText = ComboBox4->currentText();
    bar.payGroup = CheckBox2->isChecked();
    bar.payGroupText = Edit1->text();
    bar.gender = CheckBox3->isChecked();
    bar.genderText = ComboBox1->currentText();
    bar.jobTitle = CheckBox4->isChecked();
    bar.jobTitleText = ComboBox2->currentText();
    bar.pay = CheckBox5->isChecked();
    bar.payText = ComboBox3->currentText();
    return bar;
}

void TSpoedForm::CheckBox1Click()
{
    if (!m_created)
        return;
    data::TFormdata &m = fd();
    m.Table16->CheckBrowseMode();
    const FilterTexts texts = filterTexts(filterBar());
    // A refused pay group is reported, but the remaining filter texts are still applied.
    if (texts.payGroupRefused)
        ui::ShowMessage(kNotAWholeNumber);
    setFilter(*m.Table16, texts.paySheets);
    m.Table12->SetFilter(texts.employees);
    m.Table12->SetFiltered(true);
    RenumberVolgnr();
}

// Handlers call this first and simply return on false, because the message has already been shown.
bool TSpoedForm::filterBarHolds()
{
    const QString problem = filterBarProblem(filterBar());
    if (problem.isEmpty())
        return true;
    ui::MessageDlg(problem, ui::mtError, ui::mbOK);
    return false;
}

// Keys that move between controls or close a box type no character.
void TSpoedForm::Edit1KeyPress(const QString &typed)
{
    for (QChar c : typed) {
        if (c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar(0x1B)
            || c == QChar(0x7F))
            continue;
        // QChar::isDigit would also accept digits of other scripts; a minus sign or decimal point
        // is refused too.
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            ui::ShowMessage(kNotAWholeNumber);
            return;
        }
    }
}

void TSpoedForm::RenumberVolgnr()
{
    renumber(false);
}

// A pay sheet without number cannot be stored; it keeps its place.
void TSpoedForm::renumber(bool stepProgress)
{
    Table &sheets = *fd().Table16;
    sheets.CheckBrowseMode();
    store::Field &number = sheets.FieldByName(QStringLiteral("Nommer"));
    store::Field &sequence = sheets.FieldByName(QStringLiteral("Volgnr"));
    try {
        store::ControlsOff off(sheets);
        store::Transaction transaction(sheets.database());
        // Numbers run from 1 in the current index order, over the filtered sheets only.
        int next = 0;
        for (sheets.First(); !sheets.Eof(); sheets.Next()) {
            if (stepProgress)
                ProgressBar2->StepIt();
            if (number.IsNull())
                continue;
            ++next;
            // Only changed numbers are written: with 1, 2, 4 stored, just the third sheet is
            // edited.
            if (!sequence.IsNull() && sequence.AsInteger() == next)
                continue;
            sheets.Edit();
            sequence.SetAsInteger(next);
            sheets.Post();
        }
        transaction.commit();
    } catch (...) {
        // The guards declared inside the try block have already ended here, so this move happens
        // after their clean-up.
        sheets.First();
        throw;
    }
    sheets.First();
}

void TSpoedForm::pieceworkMode()
{
    data::TFormdata &m = fd();
    Table &staff = *m.Table12;
    m.Table16->CheckBrowseMode();
    staff.SetMasterSource(nullptr);
    staff.SetMasterFields(QString());
    staff.SetIndexName(QStringLiteral("SNumeries"));
    staff.SetFilter(activeEmployeeCondition());
    staff.SetFiltered(true);
    m.Table16->Refresh();
    staff.Refresh();
    staff.First();
}

void TSpoedForm::linkedMode()
{
    data::TFormdata &m = fd();
    Table &staff = *m.Table12;
    staff.CheckBrowseMode();
    // The index comes before the link, since the master field is matched against the detail
    // table's index.
    staff.SetIndexName(QStringLiteral("SNumeries"));
    staff.SetMasterSource(m.DataSource16);
    staff.SetMasterFields(QStringLiteral("Nommer"));
    staff.SetFiltered(false);
    staff.SetFilter(QString());
    staff.Refresh();
    m.Table16->Refresh();
}

}  // namespace kv::fastentry
