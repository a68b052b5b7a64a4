#pragma once
// What the calculation steps share: the current pay sheet and its
// employee, slot field names, the registration test, and the progress
// tick that is given when a step ends, also by an error.

#include "payrun/ProcessSteps.h"

#include <QString>

namespace kv::store {
class DataSet;
class Field;
class Table;
}  // namespace kv::store

namespace kv::payrun::detail {

inline const QString kRegistered = QStringLiteral("Geregistreer");
// The employee form once offered "Gerigistreer" for the skills levy's
// registration; records that hold it mean "Geregistreer".
inline const QString kRegisteredMisspelt = QStringLiteral("Gerigistreer");

store::Table &paySheet(data::TFormdata &module);  // Table16
store::Table &employee(data::TFormdata &module);  // Table12, linked to the pay sheet
store::Table &accounts(data::TFormdata &module);  // Table1 (REKENING, account order)
store::Table &company(data::TFormdata &module);   // Tablemagt (FIRMA)

// "Bedrag7", "Hoev3", ...
QString slot(const char *prefix, int n);

// The numbered fields of a pay sheet: Hoev, Tarief, Bedr (calculated),
// Bedrag and A_Vas 1 to 10, Kode 1 to 20. Each is found by its name once for
// each set of fields the dataset is given, not again on every pay sheet.
enum class Slot { Hoev, Tarief, Bedr, Bedrag, A_Vas, Kode };
store::Field &slotField(store::DataSet &paySheet, Slot kind, int n);
double slotNumber(store::DataSet &paySheet, Slot kind, int n);  // AsFloat

bool registered(store::DataSet &ds, const QString &field);
// The employee's `SkillsDev` is "Geregistreer" (or its old misspelling).
bool registeredForSkillsLevy(store::DataSet &employee);
double number(store::DataSet &ds, const QString &field);

// "12 - Smith J": the current pay sheet's employee, as messages name it.
QString employeeLabel(data::TFormdata &module);
QString employeeLabel(store::DataSet &paySheet);

// Raises the error being handled again, of the same kind (a database error
// with its code, a conversion, dataset or file error as such), its message
// led by the employee: "Employee 12 - Smith J: ...". Called inside a catch
// block; an Abort, and an error that is no KovaldiError, pass as they are.
[[noreturn]] void rethrowNamingEmployee(const QString &employee);

// Runs the work of a pay-sheet cursor's current record; an error it raises
// names the record's employee (rethrowNamingEmployee).
template <typename Work>
void forPaySheet(store::DataSet &paySheet, Work &&work)
{
    try {
        work();
    } catch (...) {
        rethrowNamingEmployee(employeeLabel(paySheet));
    }
}

// The company record's text field, read from its first record.
QString companyText(data::TFormdata &module, const QString &field);

// Calls the tick when the scope ends, however it ends.
class TickOnExit {
public:
    explicit TickOnExit(const ProgressTick &tick) : m_tick(tick) {}
    ~TickOnExit()
    {
        if (m_tick)
            m_tick();
    }
    TickOnExit(const TickOnExit &) = delete;
    TickOnExit &operator=(const TickOnExit &) = delete;

private:
    const ProgressTick &m_tick;
};

bool editing(const store::DataSet &ds);  // in Edit or Insert

// Works out the calculated fields of a record in edit, as its post would:
// for a step that reads what an earlier step's figures feed while the run
// keeps the pay sheet in edit. A record in browse is calculated already.
void calculateInEdit(store::DataSet &ds);

// A step's edit of a record: it edits, and post() posts; an edit that an
// error left open is cancelled, so that the next cursor move does not post
// half a step. A record that is in edit already is posted too, unless the
// scope joins that edit (OpenEdit::Join, for the steps on the run's pay
// sheet, which the run keeps in edit from its first step to its post):
// then post() leaves it open for the next step and the run's post, and on
// an error the run cancels it.
class EditScope {
public:
    enum class OpenEdit { Post, Join };
    explicit EditScope(store::DataSet &ds, OpenEdit openEdit = OpenEdit::Post);
    ~EditScope();
    void post();
    EditScope(const EditScope &) = delete;
    EditScope &operator=(const EditScope &) = delete;

private:
    store::DataSet &m_ds;
    bool m_joined;
    bool m_done = false;
};

// The edit of the pay sheet by a step of the run.
inline constexpr EditScope::OpenEdit kJoinRunEdit = EditScope::OpenEdit::Join;

}  // namespace kv::payrun::detail
