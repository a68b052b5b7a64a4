#pragma once
// "EMP": the monthly employer amounts of the period about to be posted. It
// shows the UIF, PAYE and SDL totals that processing left in the payroll's
// "EMP_Detail.dat" and asks under which financial year and month they go to
// the EMP201 file, offering the company's tax year and the month in which
// the period (`EPerDatum`) ends. "Okay" hands one row to the caller's amounts dataset
// (fields `UIF`, `Paye`, `SDL`, `FinYear`, `Month`, `Date`); the dialog
// itself writes no table.
//
// Caller: the pay-sheet form's period close creates it with its `CDS_EMP`
// (created empty) and its `EmpDialogCancelled` flag, shows it modally only
// when HasTotals(), and frees it. The flag is 1 from the creation until
// "Okay" has stored the row, so every other way out counts as cancelling.
// When the file is missing or shorter than one record, creation shows
// "Please click on VERWERK/PROCESS first, then UPDATE the period." and the
// dialog is not to be shown.

#include "payrun/EmpDetail.h"
#include "platform/ui/Forms.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>

namespace kv::store {
class ClientDataSet;
class DataSet;
}

namespace kv::returns {

// The months of the EMP201 tables, "Jan" to "Dec".
QStringList empMonths();
// Creates `amounts` empty with the fields the dialog fills (the pay-sheet
// form's `CDS_EMP`).
void createEmpAmounts(store::ClientDataSet &amounts);
// The two choices both dialogs ask for: the financial year, shown as the
// year only ("DatePicker1"), and the month, none chosen ("ComboBox1").
QDateEdit *createFinYearPicker(QWidget *parent);
QComboBox *createMonthList(QWidget *parent);

class TFormEMP : public ui::Form {
    Q_OBJECT
public:
    TFormEMP(store::DataSet &amounts, quint8 &cancelled, QWidget *parent = nullptr);
    ~TFormEMP() override;

    // False when the processing totals could not be read (the dialog has
    // told the clerk and ends as cancelled).
    bool HasTotals() const { return m_hasTotals; }

    void FormCreate();
    void BitBtn1Click();  // "Okay"
    void BitBtn2Click();  // "Cancel"
    void DatePicker1CloseUp();

    QLabel *Label1 = nullptr;  // UIF value
    QLabel *Label2 = nullptr;  // SDL value
    QLabel *Label3 = nullptr;  // PAYE value
    QLabel *Label4 = nullptr;  // payroll
    QLabel *Label5 = nullptr;  // begin date
    QLabel *Label6 = nullptr;  // end date
    QDateEdit *DatePicker1 = nullptr;  // financial year
    QComboBox *ComboBox1 = nullptr;    // month
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;

    double UIFTotal = 0;
    double SDLTotal = 0;
    double PAYETotal = 0;

private:
    void createControls();
    void showCompanyPeriod();

    store::DataSet &m_amounts;
    quint8 &m_cancelled;
    bool m_hasTotals = false;
    int m_taxYear = 0;
};

}  // namespace kv::returns
