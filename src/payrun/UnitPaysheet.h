#pragma once
// `TFormPaysheet` ("Paysheet History"): the posted pay sheets (`Bstaat1`,
// the data module's `Table25`) in a grid, narrowed by period, employee and
// work group, and the commands of the UIF correction procedure over the
// rows shown: the UIF status of one or all, the UIF worked out again, the
// payment history rebuilt from the rows, the CSV export. The report dates
// follow the period filter while the form is open and go back to what they
// were when it closes.
//
//   TFormPaysheet history(parent);
//   history.ShowModal();

#include "payrun/PostedCorrections.h"

#include "platform/ui/Forms.h"

class QCheckBox;
class QLineEdit;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;

namespace kv::ui {
class DBGrid;
class DBLookupComboBox;
class DBText;
}  // namespace kv::ui

namespace kv::payrun {

class TFormPaysheet : public ui::Form {
    Q_OBJECT
public:
    explicit TFormPaysheet(QWidget *parent = nullptr);
    ~TFormPaysheet() override;

    enum class Box { Period, Employee, Workgroup };
    void FormCreate();
    void FormClose();
    void CheckBoxClick(Box box);  // "Period", "Employee", "Workgroup"
    void ChangeStatusClick();     // "Change selected Worker's Status"
    void MarkAllClick(const QString &status);
    void EditTableClick();       // "Edit Table"
    void ProcedureClick();       // "Procedure - UIF Corrections"
    void RecalculateUifClick();  // "RSA : Recalculate UIF"
    void RebuildClick();         // "Rebuild History from Paysheets"
    void ExportClick();          // "Export to Excel"
    void PrintReportClick();     // "Print Report"
    void ExitClick();            // "Exit"

    // The selection the grid shows now.
    const PostedSelection &selection() const { return m_selection; }

    QMenuBar *MainMenu1 = nullptr;
    ui::DBLookupComboBox *PeriodList = nullptr;  // BPeriode
    QCheckBox *PeriodBox = nullptr;
    QLineEdit *EmployeeEdit = nullptr;
    QCheckBox *EmployeeBox = nullptr;
    ui::DBLookupComboBox *WorkgroupList = nullptr;  // BWspan
    QCheckBox *WorkgroupBox = nullptr;
    ui::DBText *FromDate = nullptr;  // BPerDatum
    ui::DBText *ToDate = nullptr;    // EPerDatum
    QPushButton *CloseButton = nullptr;
    ui::DBGrid *DBGrid1 = nullptr;
    QWidget *ProcedurePanel = nullptr;
    QPlainTextEdit *ProcedureText = nullptr;

    void done(int result) override;

private:
    QWidget *buildFilterBar();
    void buildMenu();
    void buildGrid();
    void buildProcedurePanel();
    void applySelection(const PostedSelection &selection);
    void setReportDates(const QVariant &begin, const QVariant &end);
    void wholeCalendarDates();

    PostedSelection m_selection;
    QVariant m_savedBegin;
    QVariant m_savedEnd;
    bool m_closed = false;
};

}  // namespace kv::payrun
