#pragma once
// The three orders of the employee table, which the employee form and the
// commands beside it switch between.

#include "platform/store/Table.h"

#include <QString>

namespace kv::employees {

// ---- the orders of the employee table ---------------------------------------

// Numeries: by number, inactive employees after the active ones (the
// ordinary order). SNumeries: by number only, which key searches by number
// need. Alfabeties: by surname and initials, inactive employees last.
enum class EmployeeOrder { Numeries, SNumeries, Alfabeties };

// The fields each order sorts on. "Aktief" sorts before "Onaktief".
QString employeeOrderFields(EmployeeOrder order);
void setEmployeeOrder(store::Table &employees, EmployeeOrder order);

// Switches the employee table to SNumeries for the life of the object and
// puts Numeries back when it ends, whatever the order was before.
class NumberOrderScope {
public:
    explicit NumberOrderScope(store::Table &employees);
    ~NumberOrderScope();
    NumberOrderScope(const NumberOrderScope &) = delete;
    NumberOrderScope &operator=(const NumberOrderScope &) = delete;

private:
    store::Table &m_employees;
};

}  // namespace kv::employees
