#pragma once
// The two option forms of the employee records dialog, which set in the
// company record (the data module's `Tablemagt`) the selection the leave
// reports work from:
//   TFormVerlofDet  the range of employees `BKlok` to `EKlok` (Afrikaans
//                   only); shown without modality, "Kanselleer" closes it;
//   TFormWerkspan   the work group `BWspan`; OK filters the employee table
//                   on that group and lifts the filter again.
// Picking an entry puts the company record into Edit; neither form posts
// it. The employee lists come from the data module's second employee
// cursor (`Table36`), which they open when it is closed.
//
//   auto *form = new TFormVerlofDet(this);  // frees itself when closed
//   form->Show();
//   TFormWerkspan groups(this);
//   groups.ShowModal();

#include "platform/ui/DataControls.h"
#include "platform/ui/Forms.h"

class QPushButton;

namespace kv::personnel {

// "(Werkspan = '<group>')" with a quote in the name doubled.
QString workGroupFilter(const QString &group);

class TFormVerlofDet : public ui::Form {
    Q_OBJECT
public:
    explicit TFormVerlofDet(QWidget *parent = nullptr);
    ~TFormVerlofDet() override;

    void BitBtn1Click();  // "Kanselleer"

    ui::DBLookupComboBox *DBLookupComboBox1 = nullptr;  // "Vanaf persoon": BKlok
    ui::DBLookupComboBox *DBLookupComboBox2 = nullptr;  // "tot persoon": EKlok
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;  // "Verlof detail"

private:
    bool m_openedList = false;
};

class TFormWerkspan : public ui::Form {
    Q_OBJECT
public:
    explicit TFormWerkspan(QWidget *parent = nullptr);
    ~TFormWerkspan() override;

    void FormCreate();
    void FormClose();
    void BitBtn1Click();  // OK
    void BitBtn2Click();  // Cancel

    ui::DBLookupComboBox *DBLookupComboBox1 = nullptr;  // BWspan
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;

    void done(int result) override;

private:
    bool m_closed = false;
    bool m_openedGroups = false;
};

}  // namespace kv::personnel
