#pragma once
// The cost allocation form "Toedelings" ("Costing" with the English flag):
// the pay sheets with their allocation lines, speed entries and the
// options; the history with its period totals; the projects, activities
// and departments with their totals. The commands are in CostAllocation.h;
// the messages are in Afrikaans only, the captions in both languages.
//
// Callers (the main window's "&Toedelings", the pay-sheet form's
// "Doen Arbeidtoedeling" and "Costing"):
//   TFormToedeel form(this);
//   form.ShowModal();

#include "platform/store/DataSetGuards.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Forms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace kv::piecework {

class TFormToedeel : public ui::Form {
    Q_OBJECT
public:
    explicit TFormToedeel(QWidget *parent = nullptr);
    ~TFormToedeel() override;

    void FormCreate();
    void FormShow();
    void FormClose();
    void SpeedButton1Click();  // "Verwerk": speed entries
    void SpeedButton2Click();  // "Reset"
    void SpeedButton3Click();  // "Toedelings": the allocation run
    void SpeedButton4Click();  // "Opdateer": the history update
    void SpeedButton5Click();  // "Genereer Verslae": the period totals
    void BitBtn2Click();       // "Voltooi"

    QTabWidget *PageControl1 = nullptr;
    ui::DBGrid *DBGrid1 = nullptr, *DBGrid2 = nullptr, *DBGrid3 = nullptr, *DBGrid4 = nullptr;
    ui::DBGrid *DBGrid5 = nullptr, *DBGrid6 = nullptr;
    QComboBox *ProjekBox = nullptr, *AktiwiteitBox = nullptr;
    QLineEdit *HoevEdit = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    // The period from the pay-period calendar, the work groups from their list.
    ui::DBLookupComboBox *PeriodeEdit = nullptr, *BWspanEdit = nullptr, *EWspanEdit = nullptr;
    ui::DBEdit *BKlokEdit = nullptr, *EKlokEdit = nullptr, *BPeriodeEdit = nullptr, *EPeriodeEdit = nullptr;
    QPushButton *SpeedButton1 = nullptr, *SpeedButton2 = nullptr, *SpeedButton3 = nullptr, *SpeedButton4 = nullptr;
    QPushButton *SpeedButton5 = nullptr, *BitBtn2 = nullptr;

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *createAllocationPage(bool english);
    QWidget *createHistoryPage(bool english);
    QWidget *listPage(store::DataSource *source, const QList<ui::GridColumn> &columns, ui::DBGrid *&grid, bool english);
    void fillPickLists();
    QString settingsFile() const;
    bool m_closed = false;
    store::OpenedTables m_tables;
};

}  // namespace kv::piecework
