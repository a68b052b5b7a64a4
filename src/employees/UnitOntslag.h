#pragma once
// The dismissal form: ends the employment of the employee on whom the data
// module's employee table (`Table12`) stands. It closes the employee's last
// employment period with the dismissal date, the new UIF service status and
// the employment-equity reason, marks the employee inactive and terminated,
// and deletes the employee's pay sheet, all in one transaction.
//
// Callers: the pay-sheet form's dismissal command (TFormbstaat::Ontslag1Click),
// while the pay-sheet form stands on the employee's pay sheet and
// `PaySheetOpen` is set; the employee form has no command of its own for it.
//   TFormOntslag form(this);
//   form.ShowModal();
//
// Afrikaans captions with English lists; the English flag does not change it.
// The window has no close box: it is left through its two buttons.

#include "platform/ui/DataControls.h"
#include "platform/ui/Forms.h"

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QStringList>

namespace kv::data {
class TFormdata;
}

namespace kv::store {
class Table;
}

namespace kv::employees {

// What the clerk chose on the form.
struct DismissalChoice {
    QDate date;            // the dismissal date
    QString serviceStatus;  // "04 = Dismissed" ...; empty when none was chosen
    QString equityReason;   // "Resignation" ...; empty when none was chosen
};

// The dismissal's writes, without questions or messages, in one transaction
// on the payroll's connection: an employee whose `Aktief` is exactly
// "Aktief" gets the last employment period closed (a new period row when
// there is none) and the record made "Onaktief" and terminated; in every
// case the pay sheet is deleted (with `paySheetOpen`, the pay sheet on which
// the pay-sheet table stands; else the employee's, when there is one). An
// error leaves every table as it was.
void dismissEmployee(data::TFormdata &module, const DismissalChoice &choice, bool paySheetOpen);

// The employee's last employment period in `periods` (the dismissal records
// of the current employee) gets the dismissal date, the service status as
// its reason and the equity reason, and is posted; a new period when the
// employee has none. The fast-entry form's multi-dismissal shares it.
void closeLastEmploymentPeriod(store::Table &periods, const DismissalChoice &choice);

class TFormOntslag : public ui::Form {
    Q_OBJECT
public:
    explicit TFormOntslag(QWidget *parent = nullptr);

    // The list items, in the order shown.
    static const QStringList &serviceStatuses();  // "02 = Deceased" .. "19 = Parental Leave"
    static const QStringList &equityReasons();    // "Resignation" .. "Other"

    // Handlers.
    void FormCreate();   // the date picker to today
    void BitBtn1Click();  // "&Ontslaan": asks, dismisses, reports, closes
    void BitBtn2Click();  // "Uitgang sonder ontslag": closes, writes nothing

    // The current employee (bound to `DataSource12`).
    ui::DBText *DBText1 = nullptr;   // `Nommer`
    ui::DBText *DBText2 = nullptr;   // `Van & voorletters`
    ui::DBImage *DBImage1 = nullptr;  // `FotoKlein`
    ui::DBEdit *DBEdit1 = nullptr;   // `Diensstatus`, read-only
    QDateEdit *DateTimePicker1 = nullptr;  // "Ontslag datum"
    QComboBox *ComboBox1 = nullptr;  // new service status, pick only
    QComboBox *ComboBox2 = nullptr;  // equity dismissal reason, pick only
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *Label5 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;

private:
    void createControls();
    DismissalChoice choice() const;
};

}  // namespace kv::employees
