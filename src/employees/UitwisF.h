#pragma once
// Permanent removal of employees: the remove-employee form "Werknemer
// uitwis" ("Remove employees") for the current employee, the search form's
// multi-remove of the marked employees and the batch removal of every
// inactive employee share one deletion: the employee record and every row
// under its number in every table that holds one (data/EmployeeRows.h),
// employment periods, clock rows and fingerprints included, in one
// transaction per employee. A batch stopped by an error has removed whole
// employees before it and left the rest untouched.
//
// Callers:
//   TFormIndiens::Removeanemployee1Click   TUitwisForm form(this); form.ShowModal();
//   TNaamZoemForm::BitBtn14Click           TUitwisForm form(this, &progressLabel);
//                                          form.removeEmployees(numbers);
//   TFormIndiens::Removeinactiveemployees1Click  removeEmployee(...) per employee
//
// Bilingual: the English flag of the main window gives the English captions
// when the form is created.

#include "data/EmployeeRows.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Forms.h"

#include <QList>
#include <QString>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTimer;

namespace kv::store {
class DataSet;
}

namespace kv::data {
class TFormdata;
}

namespace kv::employees {

// Deletes the employee record and every row under `number` in one
// transaction; `step` is told of each table first. The data module's
// cursors fetch their rows again afterwards, also after a failure (which
// changed nothing).
void removeEmployee(data::TFormdata &module, int number, const data::TableStep &step = {});

// The progress texts of the removal, per kind of rows.
QString removalStepText(data::EmployeeRows rows, bool english);
// The batch removal of inactive employees names its first steps in Afrikaans only.
QString batchRemovalStepText(data::EmployeeRows rows, bool english);

// The employees of the cursor (in its order and filter) whose `Aktief` is
// exactly "Onaktief": number and surname and initials.
QList<QPair<int, QString>> inactiveEmployees(store::DataSet &employees);

class TUitwisForm : public ui::Form {
    Q_OBJECT
public:
    // `mirror`: the search form's progress label, which shows the same text
    // while the multi-remove runs; with it the removal asks no question.
    explicit TUitwisForm(QWidget *parent = nullptr, QLabel *mirror = nullptr);
    ~TUitwisForm() override;

    void FormCreate();
    void ListChange(QListWidgetItem *item);
    void Timer1Timer();
    void OKButtonClick();      // removes the current employee, then closes
    void CancelButtonClick();

    // The multi-remove: every number in turn, one transaction each.
    void removeEmployees(const QList<int> &numbers);

    ui::DBText *DBText1 = nullptr;  // `Van & voorletters`
    ui::DBText *DBText2 = nullptr;  // `Nommer`
    QListWidget *List = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *Label5 = nullptr;
    QLabel *ProgressLabel = nullptr;
    QLabel *Panel1 = nullptr;  // the blinking warning
    QPushButton *OKButton = nullptr;
    QPushButton *CancelButton = nullptr;
    QTimer *Timer1 = nullptr;

private:
    void createControls();
    void toEnglish();
    void showStep(const data::EmployeeNumberField &table);
    void removeOne(int number);

    QLabel *m_mirror = nullptr;
    bool m_english = false;
    data::EmployeeRows m_lastStep = data::EmployeeRows::PersonalFile;
    bool m_stepShown = false;
};

}  // namespace kv::employees
