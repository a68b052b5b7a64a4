#pragma once
// The employee records dialog: the personnel records kept beside the
// employee file (the data module's tables, each a detail of the current
// employee): the scheduled duties and the utilisation they give, courses,
// promotions and the leave history with its summary, the leave totals
// recomputed from the history (RecordsWork.h), the consolidation of the
// history of the leave window and the removal of an employee's records.
// Afrikaans, or English under the main window's English flag.
//
// The main menu opens the tables (openRecordsTables) and shows it; closing
// it closes them again:
//   personnel::openRecordsTables(*data::Formdata);
//   TTabbedRekordsDlg dialog(this);
//   dialog.ShowModal();

#include "platform/ui/DataControls.h"
#include "platform/ui/Forms.h"

class QComboBox;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace kv::data {
class TFormdata;
}

namespace kv::personnel {

// The company record (at its first row), the duties, promotions, courses,
// leave, employees (released from any master link, in the order Numeries),
// activities and the contract tables.
void openRecordsTables(data::TFormdata &module);
void closeRecordsTables(data::TFormdata &module);

class TTabbedRekordsDlg : public ui::Form {
    Q_OBJECT
public:
    explicit TTabbedRekordsDlg(QWidget *parent = nullptr);
    ~TTabbedRekordsDlg() override;

    void FormCreate();
    void FormShow();
    void FormClose();
    void TabbedNotebook1Change();  // the caption follows the employee
    void SpeedButton1Click();      // utilisation
    void BitBtn2Click();           // "Ontslag": removes the employee's records
    void SpeedButton16Click();     // "A": leave totals in the window
    void SpeedButton17Click();     // "B": leave totals over all rows
    void BitBtn1Click();           // consolidates the window's history
    void Vandagsedatum1Click();    // the window begins today
    void Vandagsedatum2Click();    // the window ends today
    void SpeedButton14Click();     // "Verlofstaat": the work-group options
    void BitBtn3Click();           // "Verlofdetail": the range options

    QTabWidget *TabbedNotebook1 = nullptr;
    QTabWidget *Notebook1 = nullptr;  // the leave summary and detail
    ui::DBGrid *DBGrid1 = nullptr;    // employees
    ui::DBGrid *DBGrid2 = nullptr;    // duties
    ui::DBGrid *DBGrid3 = nullptr;    // courses
    ui::DBGrid *DBGrid4 = nullptr;    // promotions
    ui::DBGrid *DBGrid5 = nullptr;    // leave summary
    ui::DBGrid *DBGrid6 = nullptr;    // leave rows
    ui::DBComboBox *DBComboBox1 = nullptr;          // a duty's routine
    ui::DBLookupComboBox *DBLookupComboBox1 = nullptr;  // a duty's activity
    ui::DBEdit *DBEdit1 = nullptr;  // BPerDatum
    ui::DBEdit *DBEdit2 = nullptr;  // EPerDatum
    ui::DBImage *DBImage1 = nullptr;
    QPushButton *SpeedButton1 = nullptr, *BitBtn2 = nullptr, *SpeedButton16 = nullptr, *SpeedButton17 = nullptr,
                *BitBtn1 = nullptr, *SpeedButton14 = nullptr, *BitBtn3 = nullptr, *BitBtn4 = nullptr,
                *BitBtnDone = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QMenu *PopupMenu2 = nullptr;

    void done(int result) override;

private:
    void createControls();
    QWidget *createEmployeePage();
    QWidget *createDutiesPage();
    QWidget *createCoursesPage();
    QWidget *createPromotionsPage();
    QWidget *createLeavePage();
    QWidget *createLeaveSummary();
    QWidget *createLeaveDetail();
    void followEmployee();
    void setWindowDate(const char *field);
    bool windowReady();
    bool m_closed = false;
};

}  // namespace kv::personnel
