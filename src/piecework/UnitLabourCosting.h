#pragma once
// The form "Labour Costing" of the pay-sheet form's "Haskveld Labour
// Costing": the farm product's data folder, the earning slots that count as
// labour cost (the pay sheets' `CostingAmount` is their sum while the form
// is shown, and only then), and the export of those amounts into the farm
// product's database (HaskveldCosting.h). The folder and the ticks are kept
// in the payroll's "LabourCosting.ini". English only.
//
// Caller (the pay-sheet form's opener):
//   TFormLabourCosting form(parent);
//   form.ShowModal();

#include "platform/ui/DataControls.h"
#include "platform/ui/Forms.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <array>

namespace kv::piecework {

class TFormLabourCosting : public ui::Form {
    Q_OBJECT
public:
    explicit TFormLabourCosting(QWidget *parent = nullptr);
    ~TFormLabourCosting() override;

    void FormCreate();
    void FormShow();
    void FormClose();
    void Button1Click();       // "Select Dir"
    void CheckBoxClick();      // any of the ten: the amounts follow at once
    void SpeedButton1Click();  // "Export To Haskveld"

    QTabWidget *PageControl1 = nullptr;
    QLineEdit *Edit1 = nullptr;  // Haskveld's data folder
    QPushButton *Button1 = nullptr;
    std::array<QCheckBox *, 10> CheckBoxes{};
    QPushButton *SpeedButton1 = nullptr;
    ui::DBNavigator *DBNavigator1 = nullptr;
    ui::DBGrid *DBGrid1 = nullptr;

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString settingsFile() const;
    void takeChoices();
    bool m_closed = false;
    bool m_sheetsOpened = false;
};

}  // namespace kv::piecework
