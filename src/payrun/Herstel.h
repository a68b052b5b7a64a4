#pragma once
// "BELASTING AANPASSING / BELASTING KOMPENSASIE": the tax adjustment form
// `TFormherstel`. The clerk corrects an employee's employment periods, sets
// the run of periods, tax tables, tax year and pay frequency in the company
// record, and runs the current-year or previous-year calculation
// (runTaxAdjustment, TaxAdjust.h); "Besigtig Belasting aanpassingsverslag"
// shows "Aanpassing.txt". The pay-sheet form opens it with the employees
// following the pay sheets.

#include "platform/ui/Forms.h"

#include <QString>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace kv::ui {
class DBComboBox;
class DBGrid;
class DBLookupComboBox;
class DBNavigator;
class DBText;
}  // namespace kv::ui

namespace kv::payrun {

class TFormherstel : public ui::Form {
    Q_OBJECT
public:
    // `libraryPath` empty: the program's tax-table library.
    explicit TFormherstel(QWidget *parent = nullptr, const QString &libraryPath = QString());

    void FormCreate();
    void SpeedButton9Click();  // the current-year calculation
    void SpeedButton1Click();  // the previous-year calculation
    void Button1Click();       // shows the report
    void BitBtn1Click();       // "Terug"

    QLabel *Label7 = nullptr;
    ui::DBText *DBText1 = nullptr;
    ui::DBText *DBText2 = nullptr;
    ui::DBNavigator *DBNavigator2 = nullptr;
    ui::DBGrid *DBGrid1 = nullptr;
    ui::DBLookupComboBox *DBLookupComboBox1 = nullptr;
    ui::DBLookupComboBox *DBLookupComboBox2 = nullptr;
    ui::DBComboBox *DBComboBox1 = nullptr;
    ui::DBComboBox *DBComboBox2 = nullptr;
    ui::DBComboBox *DBComboBox3 = nullptr;
    ui::DBNavigator *DBNavigator1 = nullptr;
    QPushButton *SpeedButton9 = nullptr;
    QPushButton *SpeedButton1 = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QPushButton *Button1 = nullptr;
    QPlainTextEdit *Memo2 = nullptr;
    QPushButton *BitBtn1 = nullptr;

private:
    void createControls();
    void calculate(bool currentYear);
    QString m_library;
};

}  // namespace kv::payrun
