#pragma once
// "EMP Post": the monthly employer amounts of chosen periods stored by hand.
// For every period chosen on the period calendar's grid, "Post" appends its
// UIF, SDL and PAYE totals (`PayableUIF`, `PayableSDL`, `PAYE` of PERIODES)
// as three rows of the program-wide EMP_Detail table under the chosen
// financial year and month. Nothing is looked up or replaced: posting a
// period twice stores it twice; the EMP201 form removes what is surplus.
//
// Caller: the pay-sheet form's "EMP Post" creates it with the period numbers
// of the grid's selected rows, in the grid's order, shows it modally and
// frees it. The nine rows of three periods are stored together or not at all.

#include "platform/ui/Forms.h"

#include <QComboBox>
#include <QDateEdit>
#include <QList>
#include <QPushButton>

#include <memory>

namespace kv::store {
class OpenedTables;
}

namespace kv::returns {

class TFormEMPPost : public ui::Form {
    Q_OBJECT
public:
    explicit TFormEMPPost(QList<int> selectedPeriods, QWidget *parent = nullptr);
    ~TFormEMPPost() override;

    void FormCreate();
    void FormClose();
    void SpeedButton1Click();  // "Cancel"
    void SpeedButton2Click();  // "Post"
    void done(int result) override;

    QDateEdit *DatePicker1 = nullptr;  // financial year
    QComboBox *ComboBox1 = nullptr;    // month
    QPushButton *SpeedButton1 = nullptr;
    QPushButton *SpeedButton2 = nullptr;

private:

    void createControls();
    void appendPeriodRows(const QString &finYear, const QString &month);

    QList<int> m_periods;
    std::unique_ptr<store::OpenedTables> m_tables;
};

}  // namespace kv::returns
