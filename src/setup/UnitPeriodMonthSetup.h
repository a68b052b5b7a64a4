#pragma once
// The form "Period Setup": each month's first and last pay period (the
// month rows of Rekon: `Month`, `StartPer`, `EndPer`) beside the pay-period
// calendar (PERIODES, the data module's `Table6`), shown just before a
// monthly export so that the user can correct the months against the
// calendar. A month's number is chosen from a drop-down list of the
// calendar's period numbers laid over the cell (F5 opens it); each choice
// is posted at once. "Export" lets the export go ahead; "Cancel" and the
// title bar's close stop it, without undoing the choices. English only.
//
// Caller (a monthly export, with the month rows open):
//   if (!setup::periodMonthsConfirmed(rekon, this))
//       return;

#include "platform/store/DataSetGuards.h"
#include "platform/store/DataSource.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Forms.h"

#include <QComboBox>
#include <QPushButton>

namespace kv::store {
class Table;
}

namespace kv::setup {

class TFormPeriodMonthSetup : public ui::Form {
    Q_OBJECT
public:
    TFormPeriodMonthSetup(store::Table &months, QWidget *parent = nullptr);

    // Whether the form was left with "Export".
    bool exportChosen() const { return m_export; }

    void ExportClick();
    void CancelClick();
    // Choosing a number in the first (StartPer) or second (EndPer) list.
    void ComboBox1Change();
    void ComboBox2Change();
    // Lays the list of the current cell's column over it, or hides both.
    void placeLists();

    ui::DBGrid *DBGrid1 = nullptr;  // the months
    ui::DBGrid *DBGrid2 = nullptr;  // the calendar, read-only
    QComboBox *ComboBox1 = nullptr, *ComboBox2 = nullptr;
    QPushButton *ButtonCancel = nullptr, *ButtonExport = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    void fillLists();
    void choose(QComboBox *list, const QString &field);
    QString currentField() const;

    store::Table &m_months;
    store::DataSource m_monthsSource;
    store::OpenedTables m_calendar;  // opened here when it was closed
    bool m_export = false;
};

// Shows the form modally over the month rows (opened by the caller) and the
// calendar; true when the user chose "Export".
bool periodMonthsConfirmed(store::Table &months, QWidget *parent = nullptr);

}  // namespace kv::setup
