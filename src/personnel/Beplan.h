#pragma once
// Work-force planning: the activities (`AKTIWIT`) with their job
// description, department, quantity and time span give the planned man
// hours, which the job-description and department pages set against the
// hours, head count and wage cost of the employees in service (Planning.h).
// Afrikaans, or English under the English flag.
//
// The main menu releases the employee table from the pay sheets first:
//   TTabbedBeplanDlg dialog(this);
//   dialog.ShowModal();

#include "platform/ui/DataControls.h"
#include "platform/ui/Forms.h"

class QLineEdit;
class QPushButton;
class QTabWidget;

namespace kv::personnel {

class TTabbedBeplanDlg : public ui::Form {
    Q_OBJECT
public:
    explicit TTabbedBeplanDlg(QWidget *parent = nullptr);
    ~TTabbedBeplanDlg() override;

    void FormActivate();
    void FormClose();
    void SpeedButton1Click();  // activities calculator
    void SpeedButton3Click();  // job-description calculator
    void SpeedButton5Click();  // department calculator

    QTabWidget *TabbedNotebook1 = nullptr;
    ui::DBGrid *DBGrid1 = nullptr, *DBGrid2 = nullptr, *DBGrid3 = nullptr;
    ui::DBLookupComboBox *DBLookupComboBox1 = nullptr;  // job description
    ui::DBLookupComboBox *DBLookupComboBox2 = nullptr;  // department
    QLineEdit *Edit1 = nullptr;  // total hours planned
    QLineEdit *Edit2 = nullptr, *Edit3 = nullptr, *Edit4 = nullptr, *Edit5 = nullptr;  // job totals
    QLineEdit *Edit6 = nullptr, *Edit7 = nullptr;  // department totals
    QPushButton *SpeedButton1 = nullptr, *SpeedButton3 = nullptr, *SpeedButton5 = nullptr, *BitBtnOk = nullptr;

    void done(int result) override;

private:
    void createControls();
    QWidget *createActivitiesPage();
    QWidget *createJobsPage();
    QWidget *createDepartmentsPage();
    bool m_closed = false;
};

}  // namespace kv::personnel
