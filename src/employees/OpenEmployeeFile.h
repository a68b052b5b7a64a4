#pragma once
// Opening the employee file: who may open it, the tables its form works on,
// and the form itself (`TFormIndiens`, employees/Indiens.h). The main
// menu's enrolment command and the pay-sheet form's employee-file command
// open it through these.

class QWidget;

namespace kv::data {
class TFormdata;
}

namespace kv::employees {

// Whether the logged-in user may open the employee file (levels 2 to 5).
// A refused user is shown "Te lae wagwoord" as an error. The main menu's
// enrolment command and the pay-sheet form's employee-file command both ask
// this before they open the form.
bool employeeFileAllowed();
// The same test without a message.
bool employeeFileLevel();

// Opens the tables the employee form works on (those already open stay as
// they are) and puts the employee table, released from any master link, in
// the order Numeries.
void openEmployeeFileTables(data::TFormdata &module);

// Creates the employee form, shows it modally and frees it; returns the
// modal result. The caller has opened the tables (openEmployeeFileTables,
// or its own set when the pay-sheet form is open).
int showEmployeeForm(QWidget *parent = nullptr);

}  // namespace kv::employees
