#pragma once
// "IRP5 Rekonsiliasie": the reconciliation of the tax certificates with the
// PAYE, UIF, SDL and ETI accounts (CertificateRecon.h) on a form. The grid
// holds the month rows of `Rekon`, whose begin and end periods the clerk
// sets; every showing reconciles at once and the reconcile button again at
// will. Thirteen boxes show the year figures, the hidden list the amounts
// no certificate carries; the checks of the period order, the rows without
// a period and the uncoded rows show their findings on the message panel.
// "Recon Post" records the figures of the last run (ReconPosting.h), and
// refuses when a month's periods changed after it.
//
// Caller: the "Rekonsiliasie" button of the returns dialog's certificate
// page (addReconciliationButton) cleans the month rows and shows the form
// modally.

#include "platform/ui/Forms.h"
#include "returns/recon/CertificateRecon.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

#include <memory>
#include <optional>

namespace kv::store {
class DataSource;
class Table;
}

namespace kv::ui {
class DBGrid;
class DBLookupComboBox;
}

namespace kv::returns {

class TFormRekon : public ui::Form {
    Q_OBJECT
public:
    explicit TFormRekon(QWidget *parent = nullptr);
    ~TFormRekon() override;

    void FormCreate();
    void FormShow();
    void FormClose();
    void SpeedButton1Click();  // reconcile
    void SpeedButton2Click();  // print
    void SpeedButton3Click();  // "Recon Post"
    void BitBtn2Click();       // export (also "Export to Excel")
    void Button1Click();       // "Vertoon name wat nie ingesluit word nie"
    void Button2Click();       // "Check Period Sequence"
    void Button3Click();       // "Okay"
    void Button4Click();       // "Missing Periods in History"
    void Button5Click();       // "Accounts not Coded"
    void BitBtn1Click();       // "&Uitgang"

    // The figures of the last run; nothing before the first.
    const std::optional<ReconFigures> &figures() const { return m_figures; }
    // The CSV lines of the export as the form shows them now.
    QStringList csvLines() const;

    QLabel *StaticText1 = nullptr;  // the payroll's name
    ui::DBGrid *DBGrid1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    ui::DBLookupComboBox *DBLookupComboBox1 = nullptr, *DBLookupComboBox2 = nullptr;
    QLineEdit *Edit1 = nullptr, *Edit2 = nullptr, *Edit3 = nullptr, *Edit4 = nullptr, *Edit5 = nullptr,
              *Edit6 = nullptr, *Edit7 = nullptr, *Edit8 = nullptr, *Edit9 = nullptr, *Edit10 = nullptr,
              *Edit11 = nullptr, *Edit12 = nullptr, *Edit13 = nullptr;
    QPlainTextEdit *Memo1 = nullptr;  // the amounts no certificate carries
    QWidget *Panel2 = nullptr;        // the message panel
    QPlainTextEdit *Memo3 = nullptr;
    QPushButton *Button3 = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QPushButton *SpeedButton1 = nullptr, *SpeedButton2 = nullptr, *SpeedButton3 = nullptr, *BitBtn2 = nullptr,
                *Button1 = nullptr, *Button2 = nullptr, *Button4 = nullptr, *Button5 = nullptr, *BitBtn1 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void createControls();
    QWidget *createBoxes();
    void showFigures(const ReconFigures &figures);
    void showPanel(const QStringList &lines, bool clear);

    std::unique_ptr<store::Table> m_rekon, m_periods;
    std::unique_ptr<store::DataSource> m_rekonSource, m_periodSource;
    std::optional<ReconFigures> m_figures;
    std::vector<MonthPeriods> m_runPeriods;  // the month rows the figures were worked out over
    bool m_shown = false;
};

// The step "6." of the "Process and Recon" page: its label and the
// "Rekonsiliasie" button, which cleans the month rows of `rekon` (the
// dialog's own view) and shows the reconciliation.
QPushButton *addReconciliationButton(QWidget *page, store::Table &rekon);

}  // namespace kv::returns
