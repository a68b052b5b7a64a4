#pragma once
// The add-employees wizard: one employee, or a list of names, added in one
// pass. Six pages collect how many, the work group, the four registrations,
// the position with hours, tariff, pay method, pay-sheet language, leave
// increment and date in service, and the name or names (each optionally
// with its number). For each name the wizard writes the employee record,
// the position's duties and benefits, the first employment period, the pay
// sheet and the debt-ledger rows, one transaction per employee. The date in
// service is both the employee's date employed and the start of the period.
//
// Caller: the employee form's "&Add an employee" (TFormIndiens::Adanemployee1Click),
// after its set-up check, with the employee form hidden:
//   TByvoegWizForm wizard(this);   // this: the employee form, shown again on close
//   wizard.ShowModal();
// The wizard opens the data module's tables it needs that are closed and
// closes them again when it is freed; it does not depend on the employee
// table's order or filter. Captions are always English.

#include "platform/ui/Forms.h"
#include "platform/ui/ProgressForm.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QStackedWidget>
#include <QString>
#include <QTreeWidget>

#include <memory>
#include <optional>
#include <vector>

namespace kv::store {
class OpenedTables;
class Table;
}

namespace kv::employees {

// A line typed on the name page: "12 Ben" gives number 12 and the name
// "Ben"; the part before the first space is the number only when it reads
// as a whole number, otherwise the whole text is the name.
struct NameEntry {
    std::optional<int> number;
    QString name;
};
NameEntry parseNameEntry(const QString &text);

struct PlannedEmployee {
    int number;
    QString name;
};

// The order in which the names are written and the number each receives:
// first the numbered entries in list order, then the others in list order,
// each with the smallest number from 1 that neither the file nor an earlier
// entry holds. A plan that cannot be written has a refusal text and no
// employees: a number twice in the list, a number on file, a number outside
// 1 to 32767, or no free number left.
struct NumberPlan {
    std::vector<PlannedEmployee> employees;
    QString refusal;
};
NumberPlan planEmployeeNumbers(const std::vector<NameEntry> &entries, const QSet<int> &taken);

// The smallest number from 1 not in `taken`; past the last employee number when none is free.
int smallestFreeNumber(const QSet<int> &taken);

class TByvoegWizForm : public ui::Form {
    Q_OBJECT
public:
    enum Page { Hoeveel, Werkspan, Geregistreer, Pos, Name, EnkelNaam };

    // `employeeForm`, when given, is shown again whenever the wizard closes.
    explicit TByvoegWizForm(QWidget *employeeForm = nullptr, QWidget *parent = nullptr);
    ~TByvoegWizForm() override;

    Page ActivePage() const { return Page(Notebook1->currentIndex()); }

    // Handlers.
    void FormCreate();
    void FormClose();
    void VolgendeButtonClick();  // "Next >" / "FINISH"
    void VorigeButtonClick();    // "< Back"
    void Button2Click();         // "Cancel"
    void PosListClick();
    void AddButtonClick();
    void NaamEditChange();
    void NaamListClick();
    void RemoveButtonClick();

    // Methods.
    void AddName();
    void AddEnkelNaam();
    int KryOopNommer();
    void SkryfRekord(int number, const QString &name);

    // A registration choice: "Registered" / "Not registered".
    struct Registration {
        QGroupBox *group = nullptr;
        QRadioButton *registered = nullptr;
        QRadioButton *notRegistered = nullptr;
        bool isRegistered() const { return registered->isChecked(); }
    };

    QStackedWidget *Notebook1 = nullptr;
    // "Hoeveel"
    QGroupBox *HoeveelGroup = nullptr;
    QRadioButton *EenWerknemer = nullptr;   // "Single employee"
    QRadioButton *MeerWerknemers = nullptr;  // "More than one employee"
    // "Werkspan"
    QListWidget *WerkspanList = nullptr;
    // "Geregistreer"
    Registration LBS, WVF, Vakbond, SkillsDev;  // PAYE, UIF, deduct formula, SDL
    // "Pos"
    QListWidget *PosList = nullptr;
    QLineEdit *UreEdit = nullptr;      // "Hours"
    QLineEdit *TariefEdit = nullptr;   // "Tariff"
    QComboBox *BetaalCombo = nullptr;  // "Method of payment"
    QComboBox *TaalCombo = nullptr;    // "Language"
    QLineEdit *VerlofEdit = nullptr;   // "Leave increment"
    QDateEdit *DatumPicker = nullptr;  // "Date in service"
    // "Name"
    QLineEdit *NaamEdit = nullptr;
    QPushButton *AddButton = nullptr;
    QPushButton *RemoveButton = nullptr;  // "Remote"
    QTreeWidget *NaamList = nullptr;      // columns "No" and "Name"
    // "EnkelNaam"
    QLineEdit *EnkelNaamEdit = nullptr;  // "Name"
    QLineEdit *NommerEdit = nullptr;     // "Number"

    QPushButton *VorigeButton = nullptr;
    QPushButton *VolgendeButton = nullptr;
    QPushButton *Button2 = nullptr;
    ui::ProgressBar *ProgressBar1 = nullptr;

protected:
    void hideEvent(QHideEvent *event) override;

private:
    void createControls();
    QWidget *createHoeveelPage();
    QWidget *createWerkspanPage();
    QWidget *createGeregistreerPage();
    QWidget *createPosPage();
    QWidget *createNamePage();
    QWidget *createEnkelNaamPage();
    Registration createRegistration(QWidget *parent, const QString &caption, bool registered);
    void fillLists();
    void showPage(Page page);
    bool posPageAccepted();
    bool enkelNaamAccepted();
    std::vector<NameEntry> nameEntries() const;
    bool writeEmployee(int number, const QString &name);
    void writeDuties(int number);
    void replaceEmploymentPeriods();

    QPointer<QWidget> m_employeeForm;
    std::unique_ptr<store::OpenedTables> m_tables;
};

}  // namespace kv::employees
