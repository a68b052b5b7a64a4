#pragma once
// The confidential records of employees: disciplinary warnings with the
// offence and the steps taken (`WAARSKU`), commendations (`AANPRYS`) and
// dated notes of good and of unacceptable behaviour (`PERSOPM`), each a
// detail of the current employee; the prints of the warnings and of the
// notes (EmployeeReports.h) and the removal of an employee's records.
// Afrikaans, or English under the English flag.
//
//   TTabbedKrimDlg dialog(this);
//   dialog.ShowModal();

#include "platform/ui/DataControls.h"
#include "platform/ui/Forms.h"

class QPushButton;
class QTabWidget;

namespace kv::personnel {

// Deletes the employee's warnings, commendations and notes in one
// transaction; the employee record stays.
void removeConfidentialRecords(int employee);

class TTabbedKrimDlg : public ui::Form {
    Q_OBJECT
public:
    explicit TTabbedKrimDlg(QWidget *parent = nullptr);
    ~TTabbedKrimDlg() override;

    void FormShow();
    void FormClose();
    void BitBtn1Click();        // "Ontslag": removes the employee's records
    void SpeedButton2Click();   // prints the notes of unacceptable behaviour
    void SpeedButton3Click();   // prints the notes of good behaviour
    void PrintAllClick();       // "Uitdruk van almal"
    void PrintCurrentClick();   // "Uitdruk van huidige persoon"

    QTabWidget *TabbedNotebook1 = nullptr;
    ui::DBGrid *DBGrid1 = nullptr, *DBGrid2 = nullptr, *DBGrid3 = nullptr, *DBGrid4 = nullptr;
    ui::DBMemo *DBMemo1 = nullptr, *DBMemo2 = nullptr, *DBMemo3 = nullptr, *DBMemo4 = nullptr,
               *DBMemo5 = nullptr;
    ui::DBImage *DBImage1 = nullptr;
    QPushButton *BitBtn1 = nullptr, *BitBtn2 = nullptr, *BitBtn3 = nullptr, *SpeedButton2 = nullptr,
                *SpeedButton3 = nullptr, *BitBtnOk = nullptr;

    void done(int result) override;

private:
    void createControls();
    QWidget *createEmployeesPage();
    QWidget *createWarningsPage();
    QWidget *createRewardsPage();
    QWidget *createNotesPage();
    bool m_closed = false;
};

}  // namespace kv::personnel
