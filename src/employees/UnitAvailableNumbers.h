#pragma once
// The available-numbers form: lists the employee numbers from 1 upward that
// no employee holds, as many as the clerk asks for, in the report
// "Available Employee Numbers Report". Every employee on file counts as
// holding a number, whatever the employee table's order or filter, so the
// form leaves both as they are. The count must be a whole number of 1 or
// more; the list never goes past the last employee number, 32767.
//
// Caller: the employee form's "Reports" / "Available Employee Numbers"
// (TFormIndiens::AvailableEmployeeNumbers1Click):
//   TFormAvailableNumbers form(this);
//   form.ShowModal();

#include "platform/ui/Forms.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>

namespace kv::employees {

class TFormAvailableNumbers : public ui::Form {
    Q_OBJECT
public:
    explicit TFormAvailableNumbers(QWidget *parent = nullptr);

    // Handlers.
    void BitBtn1Click();  // "Print": the free numbers, previewed
    void BitBtn2Click();  // closes

    // The numbers the last "Print" listed (the free-number list).
    const QStringList &Numbers() const { return m_numbers; }

    QLabel *Label1 = nullptr;
    QLineEdit *Edit1 = nullptr;  // "Number of available numbers to print"
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;

private:
    void createControls();
    QStringList m_numbers;
};

}  // namespace kv::employees
