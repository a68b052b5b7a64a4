#pragma once
// `TFormVerlof` ("Leave file"): the leave rows of the current pay sheet's
// employee in a grid, the employee's leave totals, their recalculation over
// every row or between the company's report dates, the removal of leave
// rows, the consolidation (TFormConsolidateOptions) and the leave payout
// into an earning slot of the pay sheets. Opened from the pay-sheet form,
// which sets `StartNommer`; the employee record follows the pay sheet and
// the leave rows follow the employee (the form makes the first link itself
// when it finds none). Closing puts the company's report dates back to the
// current period's.
//
//   TFormVerlof form(parent);
//   form.StartNommer = QString::number(number);
//   form.ShowModal();

#include "platform/ui/Forms.h"

#include <QString>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QTabWidget;

namespace kv::ui {
class DBEdit;
class DBGrid;
class DBLookupComboBox;
class DBNavigator;
class DBText;
}  // namespace kv::ui

namespace kv::leave {

struct ReportSelection;

class TFormVerlof : public ui::Form {
    Q_OBJECT
public:
    explicit TFormVerlof(QWidget *parent = nullptr);
    ~TFormVerlof() override;

    QString StartNommer;

    void FormShow();
    void FormClose();
    void SearchChange();        // "Search no :"
    void RedigeerClick();       // the grid's "Redigeer"
    void SpeedButton45Click();  // "Recalc leave totals", menu "Recalc"
    void SpeedButton44Click();  // "Summarise leave between dates "
    void ConsolidateClick();    // "Consolidate"
    void DeleteCurrentClick();  // "Delete leave detail for current employee"
    void DeleteAllClick();      // "Delete leave detail for all employees"
    void BitBtn4Click();        // "Leave payout"
    void SpeedButton43Click();  // "Summarised leave totals"
    void SpeedButton46Click();  // "Print Leave Summary Report"
    void BitBtn37Click();       // "Leave Detail"
    void SpeedButton42Click();  // "Print Leave Application"

    QMenuBar *MainMenu1 = nullptr;
    ui::DBText *NommerText = nullptr;
    ui::DBText *NameText = nullptr;
    ui::DBNavigator *SheetNavigator = nullptr;
    QLineEdit *SearchEdit = nullptr;      // "Search no :"
    ui::DBEdit *IncrementEdit = nullptr;  // "Normale verlof inkrement": Verlofinkrement
    ui::DBNavigator *IncrementNavigator = nullptr;
    QPushButton *CloseButton = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QPushButton *ConsolidateButton = nullptr;
    QPushButton *SpeedButton43 = nullptr;  // "Summarised leave totals"
    ui::DBEdit *StartDateEdit = nullptr;   // BPerDatum
    ui::DBEdit *EndDateEdit = nullptr;     // EPerDatum
    QPushButton *SpeedButton44 = nullptr;
    QPushButton *SpeedButton46 = nullptr;  // "Print Leave Summary Report"
    QPushButton *BitBtn37 = nullptr;       // "Leave Detail"
    ui::DBLookupComboBox *FromEmployee = nullptr;  // "From Employee": BKlok
    ui::DBLookupComboBox *ToEmployee = nullptr;    // "To Employee": EKlok
    QComboBox *WorkgroupList = nullptr;            // "Per Workgroup"
    QCheckBox *PerWorkgroup = nullptr;             // "Print Per Workgroup"
    QPushButton *SpeedButton45 = nullptr;
    QLineEdit *FactorEdit = nullptr;  // "Factor"
    QComboBox *AccountBox = nullptr;  // "Earning account number": "Acc 4: " .. "Acc 10: "
    QPushButton *BitBtn4 = nullptr;
    ui::DBNavigator *LeaveNavigator = nullptr;
    ui::DBGrid *DBGrid1 = nullptr;

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildTopPanel();
    QWidget *totalsPanel(const QString &suffix);
    QWidget *buildConsolidatePage();
    QWidget *buildReportsPage();
    QWidget *buildSummaryPage();
    QWidget *buildPayoutPage();
    QWidget *buildHelpPage();
    void buildMenu();
    void buildGrid();
    void fillAccountList();
    ReportSelection reportSelection() const;

    bool m_linkedEmployees = false;
    bool m_closed = false;
    bool m_shown = false;
};

}  // namespace kv::leave
