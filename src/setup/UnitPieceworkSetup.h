#pragma once
// The form "Piecework Setup": the piecework activities (Activities, the data
// module's `TableActivities`) with their tariffs, quantity limits, earning
// account and sliding scale, and the costing accounts (CostingAccounts,
// `TableCostingAccounts`), one page each. Each page has a read-only grid, an
// add panel of plain boxes and an edit panel bound to the current record;
// one panel of a page shows at a time. Creating the form opens both tables;
// closing it, however it is closed, stores a pending edit or insert and
// closes them. English only.
//
// Caller (the setup hub's "Piecework Setup"):
//   TFormPieceworkSetup form(this);
//   form.ShowModal();

#include "platform/store/DataSetGuards.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Forms.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

namespace kv::setup {

// The sliding scales in list order; a scale's value is its position.
QStringList slidingScaleNames();

class TFormPieceworkSetup : public ui::Form {
    Q_OBJECT
public:
    explicit TFormPieceworkSetup(QWidget *parent = nullptr);
    ~TFormPieceworkSetup() override;

    void FormCreate();
    void FormShow();
    void FormClose();
    void BitBtn2Click();   // activities "Add": shows the add panel
    void BitBtn3Click();   // activities "Delete"
    void BitBtn4Click();   // activities "Edit": shows the edit panel
    void BitBtn6Click();   // activity add panel "Cancel"
    void BitBtn7Click();   // activity add panel "Add"
    void BitBtn8Click();   // activity edit panel "Cancel"
    void BitBtn9Click();   // activity edit panel "Post"
    void BitBtn10Click();  // costing accounts "Add"
    void BitBtn11Click();  // costing accounts "Delete"
    void BitBtn12Click();  // costing accounts "Edit"
    void BitBtn14Click();  // costing add panel "Cancel"
    void BitBtn15Click();  // costing add panel "Add"
    void BitBtn16Click();  // costing edit panel "Cancel"
    void BitBtn17Click();  // costing edit panel "Post"
    void ComboBox3Change();  // the edit panel's sliding scale: puts the activity into edit

    QLabel *TitleLabel = nullptr;
    QPushButton *BitBtn1 = nullptr;  // closes
    QTabWidget *PageControl1 = nullptr;
    QWidget *TabSheet1 = nullptr, *TabSheet2 = nullptr;

    ui::DBGrid *DBGrid1 = nullptr, *DBGrid2 = nullptr;
    ui::DBNavigator *DBNavigator1 = nullptr, *DBNavigator2 = nullptr;
    QPushButton *BitBtn2 = nullptr, *BitBtn3 = nullptr, *BitBtn4 = nullptr, *BitBtn5 = nullptr;
    QPushButton *BitBtn10 = nullptr, *BitBtn11 = nullptr, *BitBtn12 = nullptr, *BitBtn13 = nullptr;

    // The activity add panel.
    QFrame *PanelAddActivity = nullptr;
    QLineEdit *EditActivity = nullptr, *EditTariff = nullptr, *EditHighTariff = nullptr, *EditLowTariff = nullptr;
    QLineEdit *EditHighQty = nullptr, *EditLowQty = nullptr, *EditUnit = nullptr;
    QComboBox *ComboBox1 = nullptr;  // "KV Account: " 1 to 10
    QComboBox *ComboBox2 = nullptr;  // "Sliding Scale: "
    QPushButton *BitBtn6 = nullptr, *BitBtn7 = nullptr;

    // The activity edit panel.
    QFrame *PanelEditActivity = nullptr;
    ui::DBEdit *DBEditActivity = nullptr, *DBEditTariff = nullptr, *DBEditHighTariff = nullptr;
    ui::DBEdit *DBEditLowTariff = nullptr, *DBEditHighQty = nullptr, *DBEditLowQty = nullptr;
    ui::DBEdit *DBEditUnit = nullptr;
    ui::DBComboBox *DBComboAccount = nullptr;
    QComboBox *ComboBox3 = nullptr;  // the sliding scale, not bound
    QPushButton *BitBtn8 = nullptr, *BitBtn9 = nullptr;

    // The costing account panels.
    QFrame *PanelAddCosting = nullptr;
    QLineEdit *EditCostingAccount = nullptr;
    QPlainTextEdit *MemoDescription = nullptr;
    QPushButton *BitBtn14 = nullptr, *BitBtn15 = nullptr;
    QFrame *PanelEditCosting = nullptr;
    ui::DBEdit *DBEditCostingAccount = nullptr;
    ui::DBMemo *DBMemoDescription = nullptr;
    QPushButton *BitBtn16 = nullptr, *BitBtn17 = nullptr;

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void createControls();
    QWidget *createActivitiesPage();
    QWidget *createCostingPage();
    void createActivityPanels();
    void createCostingPanels();
    void connectHandlers();
    void clearActivityAddPanel();
    bool m_closed = false;
    bool m_settingScale = false;
    store::OpenedTables m_tables;  // both tables, while the form is open
};

}  // namespace kv::setup
