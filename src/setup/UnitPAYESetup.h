#pragma once
// The form "PAYE Setup": the tax-certificate code (`Kode`) and the taxable
// percentage (`Bel`) of the twenty accounts of the chart on one page. Codes
// are picked from the code list (Kodes, the data module's `Table43`) as the
// domestic or the foreign code, or cleared; nothing is stored until "Save
// Changes". "Apply Changes to Payslips" also writes the twenty codes into
// the slot codes of every pay sheet that follows the general setup. Rows
// belong to account numbers: row n shows account n; a number missing from
// the chart leaves its row empty. English only, no messages of its own.
//
// Caller (the accounts hub): showPAYESetup(this).

#include "setup/ChartForm.h"

#include <array>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QToolButton;

namespace kv::store {
class DataSet;
}
namespace kv::ui {
class DBGrid;
}

namespace kv::setup {

class TaxCodeList;

// Runs `write` on every pay sheet of `Table16` that follows the general
// setup (its `Opstelling` is not set), each in edit mode and posted after.
// The pay-sheet table is opened for the pass when it is closed. An error
// ends the walk.
void applyToGeneralPaySheets(const std::function<void(store::DataSet &)> &write);

class TFormPAYESetup : public ChartForm {
    Q_OBJECT
public:
    explicit TFormPAYESetup(QWidget *parent = nullptr);

    void FormCreate();
    void SpeedButtonClick(int account);  // SpeedButton1Click .. SpeedButton20Click
    void RadioButton1Click();            // "Domestic code"
    void RadioButton2Click();            // "Foreign code"
    void DBGrid1DblClick();              // takes the current code-list row
    void Button2Click();                 // "Clear Source Code"
    void Button1Click();                 // "Cancel" of the code list
    void BitBtn1Click();                 // "Save Changes"
    void BitBtn3Click();                 // "Apply Changes to Payslips"

    int chosenAccount() const { return m_chosen; }
    bool codeListShown() const;

    std::array<QLabel *, 20> AccountName{};
    std::array<QLineEdit *, 20> CodeEdit{};     // read-only; changed by picking or clearing
    std::array<QToolButton *, 20> SpeedButton{};
    std::array<QLineEdit *, 20> PercentEdit{};  // 11 and 12 read-only
    QStackedWidget *Pages = nullptr;
    QRadioButton *RadioButton1 = nullptr;
    QRadioButton *RadioButton2 = nullptr;
    QPushButton *Button2 = nullptr;
    QPushButton *Button1 = nullptr;
    kv::ui::DBGrid *DBGrid1 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn3 = nullptr;
    QPushButton *BitBtn2 = nullptr;  // Cancel

private:
    void buildControls();
    QWidget *buildMainPage();
    QWidget *buildCodePage();
    void hideCodeList();
    // Every percentage box as a number, checked before anything is stored.
    std::array<double, 20> percentages() const;

    int m_chosen = 0;
    TaxCodeList *m_codeList = nullptr;  // the code-list page
};

// The accounts hub's "PAYE Setup": shows the form modally and frees it.
void showPAYESetup(QWidget *parent);

}  // namespace kv::setup
