#pragma once
// The import dialog "Import Employee": brings an employee over from another
// payroll folder under the program folder, with the employee record, the
// service records and, on request, a new pay sheet, the leave rows and the
// debt ledger; with a pay sheet, an active employee's service in the
// payroll the worker comes from is closed the day before the transfer (the
// employee there becomes inactive and loses the pay sheet).
//
// The source payroll's database is attached to the open payroll's
// connection while the dialog stands on its second page, so that the one
// transaction of the import covers both payrolls: an error leaves both as
// they were.
//
// Caller: the employee form's "&Import employee from other payroll"
// (TFormIndiens::Import2Click):
//   TFormEmployeeImport form(this);
//   form.ShowModal();
// English only.

#include "platform/store/Table.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Forms.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;

namespace kv::store {
class Database;
}

namespace kv::data {
class TFormdata;
}

namespace kv::employees {

// The source tables the import reads; a payroll without one of them is refused.
const QStringList &importSourceTables();

// What the clerk chose.
struct ImportChoice {
    int source = 0;   // the employee's number in the source payroll
    int number = 0;   // the number in the open payroll
    QString workgroup;
    QString jobTitle;
    QDate transfer;
    bool createPayslip = false;
    bool importLeave = false;     // only with createPayslip
    bool importAccounts = false;  // only with createPayslip
};

// The source payroll attached to the open payroll's connection for the
// life of the object; its tables are then reached through `folder`.
class AttachedPayroll {
public:
    AttachedPayroll(const QString &openFolder, const QString &sourceFolder);
    ~AttachedPayroll();
    AttachedPayroll(const AttachedPayroll &) = delete;
    AttachedPayroll &operator=(const AttachedPayroll &) = delete;

    const QString &folder() const { return m_source; }
    // The first of importSourceTables() that the source lacks; "" when none.
    QString missingTable() const;

private:
    QString m_open;
    QString m_source;
};

// The lowest number from `from` on that no employee of the open payroll
// holds, active or not; 0 when every number up to 32767 is taken.
int nextAvailableNumber(store::Database &db, int from);

// The import's writes, in one transaction over both payrolls. The source
// payroll must be attached (AttachedPayroll). A number out of range or
// taken, or a source employee that is not there, is refused (KovaldiError)
// before anything is written. Afterwards the new employee is the data
// module's current employee.
void importEmployee(data::TFormdata &module, const AttachedPayroll &source, const QString &payrollName,
                    const ImportChoice &choice);

class TFormEmployeeImport : public ui::Form {
    Q_OBJECT
public:
    explicit TFormEmployeeImport(QWidget *parent = nullptr);
    ~TFormEmployeeImport() override;

    void FormCreate();
    void FormShow();
    void FormClose();
    void SpeedButton1Click();  // Next
    void SpeedButton2Click();  // Back
    void SpeedButton3Click();  // Cancel
    void DBLookupComboBox1CloseUp();
    void SpeedButton4Click();  // is the number free?
    void CheckBox1Click();
    void SpeedButton5Click();  // Import Employee

    QStackedWidget *Notebook1 = nullptr;
    QListWidget *ListBox1 = nullptr;
    QComboBox *DBLookupComboBox1 = nullptr;  // the source employees: number and name, the number as item data
    QLabel *NameLabel = nullptr;
    QLabel *NumberLabel = nullptr;
    QLineEdit *Edit1 = nullptr;
    QPushButton *SpeedButton4 = nullptr;
    QLabel *WorkgroupLabel = nullptr;
    ui::DBLookupComboBox *DBLookupComboBox2 = nullptr;  // WSPAN
    QLabel *JobTitleLabel = nullptr;
    ui::DBLookupComboBox *DBLookupComboBox3 = nullptr;  // POSNAAM
    QLabel *DateLabel = nullptr;
    QDateEdit *DateTimePicker1 = nullptr;
    QCheckBox *CheckBox1 = nullptr;  // Create Payslip
    QCheckBox *CheckBox2 = nullptr;  // Import Leave
    QCheckBox *CheckBox3 = nullptr;  // Import Accounts
    QPushButton *SpeedButton5 = nullptr;
    QPushButton *SpeedButton1 = nullptr;
    QPushButton *SpeedButton2 = nullptr;
    QPushButton *SpeedButton3 = nullptr;

    // The source payroll chosen on "Next"; "" on the first page.
    const QString &sourcePayroll() const { return m_payroll; }

private:
    void createControls();
    QWidget *createPayrollPage();
    QWidget *createEmployeePage();
    void showEmployeeDetails(bool show);
    void closeSource();
    void listSourceEmployees();
    bool typedNumber(int &number);

    store::Table m_sourceEmployees{QStringLiteral("Table1")};
    std::unique_ptr<AttachedPayroll> m_attached;
    QString m_payroll;
    int m_chosen = 0;
    bool m_closed = false;
};

}  // namespace kv::employees
