#pragma once
// The key-violation checker of the start page: lists the payrolls, tests
// every table of a chosen payroll's database and rebuilds a table that
// failed (data/repair/TableRepair.h). Its texts are English only.
//
// The main window closes any open payroll, then:
//   TMainFormChecker form(this);
//   form.ShowModal();

#include "platform/ui/Forms.h"

class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace kv::ui {
class ProgressBar;
}

namespace kv::shell {

class TMainFormChecker : public ui::Form {
    Q_OBJECT
public:
    explicit TMainFormChecker(QWidget *parent = nullptr);

    QTreeWidget *StelList;  // "Naam", "Firmanaam"
    QLineEdit *PathEdit;    // the folder to check
    QTreeWidget *Errors;    // "Table", "Error", "Details"
    QPushButton *CheckButton;
    QPushButton *Button1;  // "Fix"
    QPushButton *ExitButton;
    ui::ProgressBar *P;

    void FormCreate();
    void StelListClick();
    void CheckButtonClick();
    void Button1Click();

private:
    QString folder() const;
};

}  // namespace kv::shell
