#pragma once
// The period-removal form "Verwyder 'n periode": removes one pay period for
// good. With its boxes it removes the period's payment history, posted pay
// sheets and calendar row ("Betaalgeskiedenis"), the debt-ledger lines that
// posting generated for it ("Transaksies") and the leave rows that posting
// generated for it ("Verlof "). The company's current period keeps its
// calendar row. Rows entered by hand stay: a ledger line is removed only
// when its reference is "GEGENEREER" and it is dated on the period's last
// day, a leave row only when it runs from the period's first to its last
// day and is not a consolidated row. Everything is removed in one
// transaction after one confirmation. Afrikaans texts only.
//
// Callers: the calendar's "Delete Period",
//   TPeriodeVerwyderForm form(this);
//   form.ShowModal();
// and the pay-sheet form's "Verwyder 'n periode" through showPeriodRemoval.

#include "platform/store/Table.h"
#include "platform/ui/Forms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <vector>

namespace kv::setup {

class TPeriodeVerwyderForm : public ui::Form {
    Q_OBJECT
public:
    explicit TPeriodeVerwyderForm(QWidget *parent = nullptr);
    ~TPeriodeVerwyderForm() override;

    void FormCreate();    // fills the period list, the last period chosen
    void BitBtn1Click();  // "Aanvaar": asks, removes, closes
    void BitBtn2Click();  // "Kanselleer"

    QLabel *Label1 = nullptr;
    QComboBox *ComboBox1 = nullptr;  // "<nr> - <start> tot <end>"
    QGroupBox *GroupBox1 = nullptr;  // " Verwyder: "
    QCheckBox *CheckBox1 = nullptr;  // "Transaksies": generated debt-ledger lines
    QCheckBox *CheckBox2 = nullptr;  // "Betaalgeskiedenis": history, posted sheets, calendar row
    QCheckBox *CheckBox3 = nullptr;  // "Verlof ": generated leave rows
    QProgressBar *ProgressBar1 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;

    // The form's own tables, pointed at the open payroll.
    store::Table PeriodTable;   // Periodes
    store::Table HistoryTable;  // Trsaksie
    store::Table LedgerTable;   // SKULD2
    store::Table LeaveTable;    // LEAVE

private:
    struct Listed {
        int number;
        QDate begin;
        QDate end;
    };

    void createControls();
    void removePeriod(const Listed &period);
    void removeHistory(int period);
    void removePostedSheetsAndRow(int period);
    void removeLedgerLines(const Listed &period);
    void removeLeaveRows(const Listed &period);
    void step();

    std::vector<Listed> m_periods;  // one per list line
};

// Shows the form modally and frees it.
void showPeriodRemoval(QWidget *parent);

}  // namespace kv::setup
