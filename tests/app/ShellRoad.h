#pragma once
// The main window's road into a payroll, through the real forms: the
// creation wizard from "C&reate a new payroll" and the opening with its
// log-in from "Open a payroll".

#include <QString>
#include <QStringList>

#include <functional>

namespace kv::app {
class TMainForm;
}
namespace kv::shell {
class TSkepDlg;
}
namespace kv::ui {
class Form;
}

namespace kv::test {

// Answers the log-in dialog with `password`.
int logIn(ui::Form &form, const QString &password);

// The company name that createPayroll gives.
inline const QString kCompanyName = QStringLiteral("Botha Boerdery (Edms) Bpk");

// Creates the payroll `name` through the seven pages of the creation wizard:
// the company is named kCompanyName, `fill` (when given) sets the company and
// period pages, page 7 takes the password twice and the user "Anna", and OK
// creates it.
void createPayroll(app::TMainForm &main, const QString &name, const QString &password,
                   const std::function<void(shell::TSkepDlg &)> &fill = {});

// Opens the payroll `name` from the list and logs in with `password`; a
// refused log-in leaves no dialog open. The birthday list that follows an
// open is closed; `shownForms`, when given, receives the class name of each
// form shown, in order.
void openPayroll(app::TMainForm &main, const QString &name, const QString &password,
                 QStringList *shownForms = nullptr);

}  // namespace kv::test
