#pragma once
// The evaluation dialog "Evaluering van Personeel" ("Evaluation of
// employees"): employees are marked per project (PROJEKTE), a project's
// mark out of 10 typed in or worked out from weighted marks for qualities
// (EIENSKAP); the employee's mark (`Punt` of AANSTEL, in percent) is the
// weighted result of the projects. A setup page keeps the lists of projects
// (PROJLYS) and qualities (EIENSLYS) offered for choosing.
//
// Caller: the main window's "Personnel" menu, item "&Evaluation"
// (TMainForm::EvalueerButtonClick, access levels 4 and 5):
//   showEvaluationDialog(this);
// The removal and renumbering of employees reach the evaluation tables
// through data/EmployeeRows.h, not through this dialog.
//
// Bilingual: the English flag gives the English captions when it is created.

#include "platform/store/DataSource.h"
#include "platform/store/Table.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Forms.h"

#include <QList>

class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace kv::store {
class Database;
}

namespace kv::employees {

// A weighted mark out of 10.
struct WeightedMark {
    double weight = 0;
    double mark = 0;
};

// The sum of weight times mark over 10, divided by the sum of the weights
// (a sum of 0 counting as 1): a project's mark out of 10 from its
// qualities (times 10), an employee's mark in percent from the projects
// (times 100).
double projectMark(const QList<WeightedMark> &qualities);
double employeeMark(const QList<WeightedMark> &projects);

// The calculator: every project whose `Calc` is 1 gets the mark of its
// qualities, then every employee record, active or not, the mark of its
// projects (0 without projects). One transaction.
void calculateEvaluations(store::Database &db);

// Deletes the qualities of every project of the employee, then the projects.
void removeEvaluation(store::Database &db, int employee);

// Creates the dialog, shows it modally and frees it.
void showEvaluationDialog(QWidget *parent = nullptr);

class TTabbedevalueerDlg : public ui::Form {
    Q_OBJECT
public:
    explicit TTabbedevalueerDlg(QWidget *parent = nullptr);
    ~TTabbedevalueerDlg() override;

    void FormCreate();
    void FormDestroy();
    void SpeedButton2Click();  // the calculator
    void SpeedButton1Click();  // shows or hides the help text
    void BitBtn1Click();       // removes the current employee's evaluation

    QTabWidget *PageControl1 = nullptr;
    QWidget *SetupPage = nullptr;
    QWidget *EvaluationPage = nullptr;
    ui::DBGrid *DBGrid1 = nullptr;  // employees
    ui::DBGrid *DBGrid2 = nullptr;  // projects
    ui::DBGrid *DBGrid3 = nullptr;  // qualities
    ui::DBGrid *DBGrid4 = nullptr;  // project list
    ui::DBGrid *DBGrid5 = nullptr;  // quality list
    ui::DBNavigator *DBNavigator1 = nullptr, *DBNavigator2 = nullptr, *DBNavigator3 = nullptr,
                    *DBNavigator4 = nullptr, *DBNavigator5 = nullptr;
    ui::DBLookupComboBox *ProjectPick = nullptr;  // the project list for `Projek`
    ui::DBLookupComboBox *QualityPick = nullptr;  // the quality list for `Eienskap`
    QPlainTextEdit *HelpText = nullptr;
    QPushButton *SpeedButton1 = nullptr, *SpeedButton2 = nullptr, *BitBtn1 = nullptr, *OKBtn = nullptr;

    store::Table Table1{QStringLiteral("Table1")};  // AANSTEL
    store::Table Table2{QStringLiteral("Table2")};  // PROJEKTE
    store::Table Table3{QStringLiteral("Table3")};  // EIENSKAP
    store::Table Table4{QStringLiteral("Table4")};  // PROJLYS
    store::Table Table5{QStringLiteral("Table5")};  // EIENSLYS

private:
    void createTables();
    void createControls();
    QWidget *createSetupPage();
    QWidget *createEvaluationPage();
    void toEnglish();

    store::DataSource m_source1, m_source2, m_source3, m_source4, m_source5;
    bool m_english = false;
    bool m_destroyed = false;
};

}  // namespace kv::employees
