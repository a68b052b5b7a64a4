#pragma once
// The "Tax Period" page of the certificate tab of the history and returns
// dialog: the return period (`ComboBox3`, with its label `Label7`), the tax
// year (`DBComboBox7` on FIRMA `Belastingjaar`), the change of the period
// (`Button1`) and the creator record's first and last day. The rules behind
// it are in TaxPeriod.h.

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

namespace kv::ui {
class DBComboBox;
class DBEdit;
class DBNavigator;
}

namespace kv::returns {

class TaxPeriodPage : public QWidget {
    Q_OBJECT
public:
    // Builds the page into `page`.
    explicit TaxPeriodPage(QWidget *page);

    void Button1Click();     // "Change TaxPeriod", and the year selector's change
    void Button7Click();     // the August step; run by Button1Click and the certificate commands
    void ComboBox3Change();  // the return label

    // The last tax year the lists offer (lastTaxYear of today).
    int lastYear() const { return m_lastYear; }

    QComboBox *ComboBox3 = nullptr;  // "2031 : Period of Reconciliation"
    QLabel *Label7 = nullptr;
    ui::DBComboBox *DBComboBox7 = nullptr;
    QPushButton *Button1 = nullptr, *Button7 = nullptr;
    ui::DBEdit *DBEdit17 = nullptr, *DBEdit18 = nullptr;
    ui::DBNavigator *DBNavigator8 = nullptr, *DBNavigator7 = nullptr;

private:
    int m_lastYear;
};

}  // namespace kv::returns
