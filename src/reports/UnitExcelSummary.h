#pragma once
// The form "Excel Summary": the account summary of the payment history,
// per pay period or per month, written to a new workbook that is then
// shown with the desktop's program. The per-month summary first shows the
// month setup form, where the user checks the months' first and last
// periods; its "Cancel" leaves this form open for another choice. While a
// summary fills its sheet the form shows an animated "Exporting" caption
// and a progress bar; a finished summary closes the form.

#include "platform/store/DataSetGuards.h"
#include "platform/store/Table.h"
#include "platform/ui/Forms.h"
#include "reports/ExportSheet.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTimer;
class QWidget;

namespace kv::ui {
class ProgressBar;
}

namespace kv::reports {

class TFormExcelSummary : public ui::Form {
    Q_OBJECT
public:
    // Opens the employees (in the order "Snumeries", which stays set), the
    // calendar, the accounts, the payment history, the company record and
    // the month rows (FormCreate).
    explicit TFormExcelSummary(QWidget *parent = nullptr);
    // Closes what FormCreate opened, if FormClose has not done so already.
    ~TFormExcelSummary() override;

    void FormCreate();
    void FormClose();
    // "Export": the summary chosen in ComboBox1.
    void SpeedButton1Click();
    // "Cancel": closes the form.
    void SpeedButton2Click();
    // The next caption of the animation.
    void Timer1Timer();

    QWidget *Panel1 = nullptr;  // progress
    QLabel *Label1 = nullptr;
    ui::ProgressBar *ProgressBar1 = nullptr;
    QWidget *Panel2 = nullptr;  // choice
    QLabel *StaticText1 = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QWidget *Panel3 = nullptr;  // buttons
    QPushButton *SpeedButton1 = nullptr;
    QPushButton *SpeedButton2 = nullptr;
    QTimer *Timer1 = nullptr;

    void done(int result) override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void createControls();
    void ExportSummaryPerPeriod();
    void ExportSummaryPerMonth();
    // Runs one summary between the busy and the choice layout, the bar's
    // maximum one step for each employee in each of `blocks`.
    template <typename Export>
    void runSummary(int blocks, Export exportSummary);
    void enterBusyLayout();
    void restoreChoiceLayout();
    void recentre();
    void stepProgress();

    store::Table m_months;  // the month rows (Rekon) of the open payroll
    store::OpenedTables m_tables;
    ExportSheet m_sheet;  // the sheet of the latest summary
    bool m_running = false;
};

}  // namespace kv::reports
