#pragma once
// The form "Mandatory Setup": whether a time card is used (RESET.INI
// [RESET] `KLOKKAART`, "JA" or "NEE"), and the company's rounding of net
// pay, largest change, tax tables and tax year (FIRMA through bound
// drop-downs). Creating it opens the company table and reads the time-card
// flag; closing it, however it is closed, posts a pending company change,
// writes `KLOKKAART` and closes the table. English only.
//
// Caller (the setup hub):
//   TFormMandatorySetup form(this);
//   form.ShowModal();

#include "platform/ui/DataControls.h"
#include "platform/ui/Forms.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace kv::setup {

class TFormMandatorySetup : public ui::Form {
    Q_OBJECT
public:
    explicit TFormMandatorySetup(QWidget *parent = nullptr);
    ~TFormMandatorySetup() override;

    void FormCreate();
    void FormClose();

    QCheckBox *CheckBox1 = nullptr;      // "Time card is used"
    QLabel *Label1 = nullptr;            // the note beside it
    ui::DBComboBox *DBComboBox1 = nullptr;  // `Afronding`
    ui::DBText *DBText1 = nullptr;          // `Afronding1`, shown only
    ui::DBComboBox *DBComboBox2 = nullptr;  // `Kleingeld_grootste`
    ui::DBComboBox *DBComboBox3 = nullptr;  // `BelastingTabelle`
    ui::DBComboBox *DBComboBox4 = nullptr;  // `Belastingjaar`, any number may be typed
    QPushButton *BitBtn1 = nullptr;         // closes

    void done(int result) override;

private:
    void createControls();
    bool m_closed = false;
};

}  // namespace kv::setup
