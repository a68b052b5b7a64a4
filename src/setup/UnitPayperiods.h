#pragma once
// The pay-period calendar form "Pay Periods": the calendar PERIODES (the
// data module's `Table6`) with the company's pay frequency and current
// period (FIRMA, `Tablemagt`). It adds the next period by the pay frequency
// (the next-period rule of data/PeriodDates.h: a month is a calendar month),
// edits a period's dates, sets the frequency and the current period,
// removes a period (TPeriodeVerwyderForm) and, behind the installation's
// four-digit access code, lets the grid be edited in place. English only.
//
// Creating the form opens both tables; closing it closes them, dropping a
// company change that was not posted. Caller (the setup hub's "Pay Periods
// Setup"):
//   TFormPayPeriods form(this);
//   form.ShowModal();

#include "platform/ui/DataControls.h"
#include "platform/ui/Forms.h"

#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace kv::setup {

class TFormPayPeriods : public ui::Form {
    Q_OBJECT
public:
    explicit TFormPayPeriods(QWidget *parent = nullptr);
    ~TFormPayPeriods() override;

    // Handlers.
    void Button1Click();  // "Add Next Period": the next-period rule
    void Button2Click();  // "Delete Period": the period-removal form
    void Button3Click();  // "Edit Dates": the selected row's dates into the pickers, dates panel
    void Button4Click();  // "Help"
    void Button5Click();  // "Set Pay Period"
    void Button6Click();  // "Set Current Period"
    void Button7Click();  // "Edit Table": asks the access code, then the grid is editable
    void PayPeriodCloseClick();      // "Close" of the pay-period panel: posts the company
    void CurrentPeriodCloseClick();  // "Close" of the current-period panel: posts the company
    void DatesCloseClick();          // "Close" of the dates panel
    void HelpCloseClick();           // "Close" of the help panel
    void DateTimePicker1CloseUp();   // start picker chosen: the selected row starts then
    void DateTimePicker2CloseUp();   // end picker chosen: the selected row ends then
    void DBLookupComboBox1CloseUp(); // current period chosen: its dates into the company

    ui::DBGrid *DBGrid1 = nullptr;  // the calendar, read-only until "Edit Table"
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;
    QPushButton *Button3 = nullptr;
    QPushButton *Button4 = nullptr;
    QPushButton *Button5 = nullptr;
    QPushButton *Button6 = nullptr;
    QPushButton *Button7 = nullptr;
    QPushButton *BitBtn1 = nullptr;  // closes the form

    QFrame *PanelPayPeriod = nullptr;
    ui::DBComboBox *DBComboBox1 = nullptr;  // `BetaalPeriode`, the seven frequencies
    QPushButton *PayPeriodClose = nullptr;

    QFrame *PanelCurrentPeriod = nullptr;
    ui::DBLookupComboBox *DBLookupComboBox1 = nullptr;  // `Periode` from the calendar rows
    QPushButton *CurrentPeriodClose = nullptr;

    QFrame *PanelDates = nullptr;
    QDateEdit *DateTimePicker1 = nullptr;  // "Change start date"
    QDateEdit *DateTimePicker2 = nullptr;  // "Change end date"
    QPushButton *DatesClose = nullptr;

    QFrame *PanelHelp = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QPushButton *HelpClose = nullptr;

    void done(int result) override;

private:
    void createControls();
    QFrame *panel(const QString &name);
    void openPanel(QFrame *panel);
    void closeTables();
    void setSelectedPeriodDate(const QString &periodField, const QString &companyField, const QDate &date);
};

}  // namespace kv::setup
