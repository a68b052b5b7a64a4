#pragma once
// What the calculation steps share: the current pay sheet and its
// employee, slot field names, the registration test, and the progress
// tick that is given when a step ends, also by an error.

#include "payrun/ProcessSteps.h"

#include <QString>

namespace kv::store {
class DataSet;
class Table;
}  // namespace kv::store

namespace kv::payrun::detail {

inline const QString kRegistered = QStringLiteral("Geregistreer");

store::Table &paySheet(data::TFormdata &module);  // Table16
store::Table &employee(data::TFormdata &module);  // Table12, linked to the pay sheet
store::Table &accounts(data::TFormdata &module);  // Table1 (REKENING, account order)
store::Table &company(data::TFormdata &module);   // Tablemagt (FIRMA)

// "Bedrag7", "Hoev3", ...
QString slot(const char *prefix, int n);

bool registered(store::DataSet &ds, const QString &field);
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

// Cancels an edit that an error left open, so that the next cursor move
// does not post half a step.
class EditScope {
public:
    explicit EditScope(store::DataSet &ds);
    ~EditScope();
    void post();
    EditScope(const EditScope &) = delete;
    EditScope &operator=(const EditScope &) = delete;

private:
    store::DataSet &m_ds;
    bool m_done = false;
};

}  // namespace kv::payrun::detail
