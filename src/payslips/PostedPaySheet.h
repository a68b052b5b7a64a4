#pragma once
// Printing the pay sheets of a posted period again: the pay-sheet form's
// button for previous periods asks, lets the clerk choose the layout and the
// employee range (TFormKoev), puts the posted period's dates into the company
// record for the length of the print, marks the earning slots paid in money
// and shows the chosen layout over the posted rows of the range.
//
// Everything the print changes is put back on every way out, an error in the
// preview included: the company's period dates, the filter on the posted pay
// sheets and the in-memory marks.

#include "platform/ui/Forms.h"

#include <QString>

class QPushButton;
class QLabel;

namespace kv::data {
class TFormdata;
}
namespace kv::store {
class ClientDataSet;
class DataSet;
}
namespace kv::ui {
class DBComboBox;
class DBLookupComboBox;
}

namespace kv::payslips {

// The confirmation and the message of the command.
inline const QString kPrintPaysheetQuestion = QStringLiteral("Print paysheet?");
inline const QString kInvalidPeriodMessage = QStringLiteral("Period number and dates are invalid.");

// The layout and range dialog: the company record's `Koevert`, `BKlok` and
// `EKlok`, the numbers chosen among the posted pay sheets on display. A
// pending edit of the company record is posted however the dialog closes.
class TFormKoev : public kv::ui::Form {
    Q_OBJECT
public:
    explicit TFormKoev(data::TFormdata &fd, QWidget *parent = nullptr);

    kv::ui::DBComboBox *DBComboBox1 = nullptr;
    QLabel *Label1 = nullptr;
    kv::ui::DBLookupComboBox *DBLookupComboBox4 = nullptr;
    QLabel *Label2 = nullptr;
    kv::ui::DBLookupComboBox *DBLookupComboBox5 = nullptr;
    QPushButton *BitBtn1 = nullptr;

    void FormCreate();
    void BitBtn1Click();
    void FormClose();

protected:
    void hideEvent(QHideEvent *event) override;

private:
    void createControls();
    void postPendingEdit();

    data::TFormdata &m_fd;
};

// The filter text of the posted rows of an employee range.
QString postedRangeFilter(int firstNumber, int lastNumber);

// Fills the one row of the nature marks (`Label18`..`Label27`) from the first
// ten accounts of the chart in its order: "#" for an account paid in money
// (`Natura` 1), " " otherwise; marks without an account stay empty.
void fillPostedNatureMarks(kv::store::DataSet &accounts, kv::store::ClientDataSet &marks);

// The command of the pay-sheet form's button for previous periods
// (`TFormbstaat.BitBtn23Click`). Expects the period calendar (`Table6`) and
// the posted pay sheets (`Table3`) on the posted period on display.
void PrintPostedPaySheets(data::TFormdata &fd, QWidget *parent = nullptr);

}  // namespace kv::payslips
