#include "payrun/PeriodReset.h"

#include "data/ResetRules.h"
#include "platform/rtl/Errors.h"
#include "platform/store/Database.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Table.h"
#include "platform/ui/ProgressForm.h"

#include <array>
#include <iterator>

namespace kv::payrun {

namespace {

using store::DataSetState;
using store::Field;
using store::Table;

const QString kNommer = QStringLiteral("Nommer");
constexpr const char *kRegistrations[] = {"WVF", "LBS", "Vakbond"};
constexpr const char *kLeaveFields[] = {"BV", "OV", "SV", "MV", "Afwesig"};

// The fields the reset reads and writes, found once for each set of fields
// of the two tables: the reset meets every pay sheet in turn.
struct SheetFields {
    quint64 serial = 0;
    Field *number = nullptr;
    Field *leaveIncrement = nullptr;
    Field *pay = nullptr;
    Field *remark = nullptr;
    std::array<Field *, std::size(kRegistrations)> registrations{};
    std::array<Field *, std::size(kLeaveFields)> leave{};
};

struct EmployeeFields {
    quint64 serial = 0;
    Field *number = nullptr;
    Field *leaveStart = nullptr;
    Field *hours = nullptr;
    Field *rate = nullptr;
    Field *leaveIncrement = nullptr;
    Field *active = nullptr;
    std::array<Field *, std::size(kRegistrations)> registrations{};
};

const SheetFields &sheetFields(Table &paySheets)
{
    static SheetFields f;
    if (f.serial != paySheets.fieldsSerial()) {
        f.number = &paySheets.FieldByName(kNommer);
        f.leaveIncrement = &paySheets.FieldByName(QStringLiteral("Verlofink"));
        f.pay = &paySheets.FieldByName(QStringLiteral("Betaal"));
        f.remark = &paySheets.FieldByName(QStringLiteral("Opmerking"));
        for (std::size_t i = 0; i < std::size(kRegistrations); ++i)
            f.registrations[i] = &paySheets.FieldByName(QString::fromLatin1(kRegistrations[i]));
        for (std::size_t i = 0; i < std::size(kLeaveFields); ++i)
            f.leave[i] = &paySheets.FieldByName(QString::fromLatin1(kLeaveFields[i]));
        f.serial = paySheets.fieldsSerial();
    }
    return f;
}

const EmployeeFields &employeeFields(Table &employees)
{
    static EmployeeFields f;
    if (f.serial != employees.fieldsSerial()) {
        f.number = &employees.FieldByName(kNommer);
        f.leaveStart = &employees.FieldByName(QStringLiteral("Verlofbegin"));
        f.hours = &employees.FieldByName(QStringLiteral("Werksure"));
        f.rate = &employees.FieldByName(QStringLiteral("Uurtarief"));
        f.leaveIncrement = &employees.FieldByName(QStringLiteral("Verlofinkrement"));
        f.active = &employees.FieldByName(QStringLiteral("Aktief"));
        for (std::size_t i = 0; i < std::size(kRegistrations); ++i)
            f.registrations[i] = &employees.FieldByName(QString::fromLatin1(kRegistrations[i]));
        f.serial = employees.fieldsSerial();
    }
    return f;
}

// The personnel record of the current pay sheet made current; false when
// the employee has none.
bool findEmployee(Table &paySheets, Table &employees)
{
    const Field &number = *sheetFields(paySheets).number;
    if (number.IsNull())
        return false;
    const int nommer = number.AsInteger();
    if (!employees.IsEmpty() && employeeFields(employees).number->AsInteger() == nommer)
        return true;
    return employees.Locate(kNommer, nommer);
}

// Whether the employee's record is to change: its piecework hours are not
// yet 0, or a registration differs from the pay sheet's.
bool employeeChanges(const SheetFields &sheet, const EmployeeFields &employee)
{
    if (employee.leaveStart->IsNull() || employee.leaveStart->AsFloat() != 0)
        return true;
    for (std::size_t i = 0; i < std::size(kRegistrations); ++i)
        if (employee.registrations[i]->Value() != sheet.registrations[i]->Value())
            return true;
    return false;
}

// Piecework hours carried in the period go; the registrations chosen on the
// pay sheet become the employee's own. A record that already holds them is
// not stored again.
void resetEmployee(Table &paySheets, Table &employees)
{
    const SheetFields &sheet = sheetFields(paySheets);
    const EmployeeFields &employee = employeeFields(employees);
    if (!employeeChanges(sheet, employee))
        return;
    employees.Edit();
    employee.leaveStart->SetAsFloat(0);
    for (std::size_t i = 0; i < std::size(kRegistrations); ++i)
        employee.registrations[i]->SetValue(sheet.registrations[i]->Value());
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
    const EmployeeFields &f = employeeFields(employees);
    EmployeeState state;
    state.hours.werksure = f.hours->AsFloat();
    state.hours.uurtarief = f.rate->AsCurrency();
    state.leaveIncrement = f.leaveIncrement->AsFloat();
    state.active = f.active->AsString() == QLatin1String("Aktief");
    return state;
}

void resetSheet(Table &paySheets, const EmployeeState &employee, bool timeCard)
{
    const SheetFields &f = sheetFields(paySheets);
    // Editing notes the balances and deductions; storing moves each balance
    // by its deduction's change (the data module's pay-sheet rules).
    paySheets.Edit();
    f.leaveIncrement->SetAsFloat(employee.leaveIncrement);
    f.pay->SetAsString(employee.active ? QStringLiteral("Betaal") : QStringLiteral("Betaal nie"));
    data::resetPaySheet(paySheets, employee.hours, timeCard);
    for (Field *field : f.leave)
        field->Clear();
    f.remark->SetAsString(QString());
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
    const Field &number = *sheetFields(paySheets).number;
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
    // The walk: no control and no detail follows each pay sheet, and no
    // calculated field is worked out for a row (the reset stores none); the
    // employees are found by number over the whole table. Each comes back
    // once the walk is done, the employees following the pay sheets again.
    store::ControlsOff sheetsOff(sheets);
    store::Unlinked employeesByNumber(tables.employees, QStringLiteral("SNumeries"));
    store::ControlsOff employeesOff(tables.employees);
    store::NoCalcFields noCalc({&sheets, &tables.employees});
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
