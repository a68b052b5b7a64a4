#include "payrun/PeriodReset.h"

#include "data/ResetRules.h"
#include "platform/rtl/Errors.h"
#include "platform/store/Database.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Table.h"
#include "platform/ui/ProgressForm.h"

namespace kv::payrun {

namespace {

using store::DataSetState;
using store::Table;

const QString kNommer = QStringLiteral("Nommer");

// The personnel record of the current pay sheet made current; false when
// the employee has none.
bool findEmployee(Table &paySheets, Table &employees)
{
    const store::Field &number = paySheets.FieldByName(kNommer);
    if (number.IsNull())
        return false;
    const int nommer = number.AsInteger();
    if (!employees.IsEmpty() && employees.FieldByName(kNommer).AsInteger() == nommer)
        return true;
    return employees.Locate(kNommer, nommer);
}

// Piecework hours carried in the period go; the registrations chosen on the
// pay sheet become the employee's own.
void resetEmployee(Table &paySheets, Table &employees)
{
    employees.Edit();
    employees.FieldByName(QStringLiteral("Verlofbegin")).SetAsFloat(0);
    for (const char *field : {"WVF", "LBS", "Vakbond"}) {
        const QString name = QString::fromLatin1(field);
        employees.FieldByName(name).SetValue(paySheets.FieldByName(name).Value());
    }
    employees.Post();
}

struct EmployeeState {
    data::EmployeeHours hours;
    double leaveIncrement = 0;
    bool active = false;
};

EmployeeState employeeState(Table &employees, bool found)
{
    if (!found)
        return {};
    EmployeeState state;
    state.hours.werksure = employees.FieldByName(QStringLiteral("Werksure")).AsFloat();
    state.hours.uurtarief = employees.FieldByName(QStringLiteral("Uurtarief")).AsCurrency();
    state.leaveIncrement = employees.FieldByName(QStringLiteral("Verlofinkrement")).AsFloat();
    state.active = employees.FieldByName(QStringLiteral("Aktief")).AsString() == QLatin1String("Aktief");
    return state;
}

void resetSheet(Table &paySheets, const EmployeeState &employee, bool timeCard)
{
    // Editing notes the balances and deductions; storing moves each balance
    // by its deduction's change (the data module's pay-sheet rules).
    paySheets.Edit();
    paySheets.FieldByName(QStringLiteral("Verlofink")).SetAsFloat(employee.leaveIncrement);
    paySheets.FieldByName(QStringLiteral("Betaal"))
        .SetAsString(employee.active ? QStringLiteral("Betaal") : QStringLiteral("Betaal nie"));
    data::resetPaySheet(paySheets, employee.hours, timeCard);
    for (const char *field : {"BV", "OV", "SV", "MV", "Afwesig"})
        paySheets.FieldByName(QString::fromLatin1(field)).Clear();
    paySheets.FieldByName(QStringLiteral("Opmerking")).SetAsString(QString());
    paySheets.Post();
}

void cancelEdits(const ResetTables &tables)
{
    for (Table *t : {&tables.paySheets, &tables.employees}) {
        if (t->State() == DataSetState::Edit || t->State() == DataSetState::Insert)
            t->Cancel();
    }
}

QString sheetName(Table &paySheets)
{
    const store::Field &number = paySheets.FieldByName(kNommer);
    return number.IsNull() ? QStringLiteral("without number") : number.AsString();
}

}  // namespace

void ResetPaySheetForNewPeriod(const ResetTables &tables, bool timeCard, ui::ProgressBar *progress)
{
    const bool found = findEmployee(tables.paySheets, tables.employees);
    if (found)
        resetEmployee(tables.paySheets, tables.employees);
    if (progress)
        progress->StepIt();
    resetSheet(tables.paySheets, employeeState(tables.employees, found), timeCard);
}

void resetAllPaySheets(const ResetTables &tables, bool timeCard, ui::ProgressBar *progress)
{
    Table &sheets = tables.paySheets;
    store::OpenFor sheetsOpen(sheets);
    store::OpenFor employeesOpen(tables.employees);
    if (sheets.IndexName().compare(QLatin1String("Numeries"), Qt::CaseInsensitive) != 0)
        sheets.SetIndexName(QStringLiteral("Numeries"));
    sheets.CheckBrowseMode();
    // Every pay sheet starts the new period, whatever a filter left in view.
    if (sheets.Filtered())
        sheets.SetFiltered(false);
    if (progress) {
        progress->SetMin(0);
        progress->SetMax(sheets.RecordCount());
        progress->SetPosition(0);
        progress->SetStep(1);
    }
    // The reset lands whole or not at all, so a failure never leaves some
    // pay sheets in the new period and others in the old one.
    store::Transaction transaction(sheets.database());
    for (sheets.First(); !sheets.Eof(); sheets.Next()) {
        try {
            ResetPaySheetForNewPeriod(tables, timeCard, progress);
        } catch (const AbortError &) {
            cancelEdits(tables);
            throw KovaldiError(QStringLiteral("The pay sheet %1 could not be stored. No pay sheet has been reset "
                                              "for the new period.")
                                   .arg(sheetName(sheets)));
        } catch (const KovaldiError &error) {
            cancelEdits(tables);
            throw KovaldiError(QStringLiteral("The pay sheet %1 could not be reset: %2 No pay sheet has been "
                                              "reset for the new period.")
                                   .arg(sheetName(sheets), error.message()));
        } catch (...) {
            cancelEdits(tables);
            throw;
        }
    }
    transaction.commit();
}

}  // namespace kv::payrun
