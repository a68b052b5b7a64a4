#pragma once
// The print options dialog `TBSOpsies` ("Options"): which pay sheets of the
// current period a print command works on, and how the payslips look. Its
// choices land in three places: the company record (work-group and
// employee-number ranges, layout name `Koevert`, posted when the dialog
// closes), the one-record selection `CDS_BSOpsies` (filled by "Accept") and
// VERWERK.INI of the open payroll (written whenever the dialog closes).

#include "platform/ui/Forms.h"

#include <QSize>
#include <QString>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kv::data {
class TFormdata;
}
namespace kv::store {
class ClientDataSet;
}
namespace kv::ui {
class DBComboBox;
class DBLookupComboBox;
}

namespace kv::payslips {

// The fields of `CDS_BSOpsies`.
namespace selection {
inline const QString Een = QStringLiteral("Een");    // "Delete signature on A4 payslip"
inline const QString Twee = QStringLiteral("Twee");  // "Delete Net Earning on top - 2 Payslips/A4"
inline const QString Drie = QStringLiteral("Drie");  // "Do not show Tax+UIF JTD values"
inline const QString BeginBetaalGroep = QStringLiteral("BeginBetaalGroep");
inline const QString EindBetaalGroep = QStringLiteral("EindBetaalGroep");
inline const QString Fier = QStringLiteral("Fier");  // "Don't show avl leave"
inline const QString Vyf = QStringLiteral("Vyf");    // "Don't show enrollment date"
// `BeginBetaalGroep` when pay groups are not used, and the matching end.
inline constexpr int kNoPayGroupStart = -9999;
inline constexpr int kNoPayGroupEnd = 9999;
}  // namespace selection

// The layout names of the "Pay sheet type" list, in list order.
const QStringList &payslipLayoutNames();

class TBSOpsies : public kv::ui::Form {
    Q_OBJECT
public:
    // `selection` is the pay-sheet form's `CDS_BSOpsies`, closed; the dialog
    // creates it empty. `verwerkIni` is the payroll's VERWERK.INI.
    TBSOpsies(kv::data::TFormdata &fd, kv::store::ClientDataSet &selection, const QString &verwerkIni,
              QWidget *parent = nullptr);
    ~TBSOpsies() override;

    // What a command may hide before showing the dialog.
    void hidePaySheetType();
    void hidePeriodAndDirectPrint();

    void FormShow();
    void FormClose();
    void AcceptClick();
    void PayGroupsClick();
    void LayoutChange();

    QGroupBox *PeriodGroup = nullptr;
    kv::ui::DBLookupComboBox *PeriodBox = nullptr;
    QLabel *PeriodLabel = nullptr;
    QGroupBox *WorkgroupGroup = nullptr;
    kv::ui::DBLookupComboBox *FromWorkgroup = nullptr;
    kv::ui::DBLookupComboBox *ToWorkgroup = nullptr;
    QGroupBox *EmployeeGroup = nullptr;
    kv::ui::DBLookupComboBox *FromEmployee = nullptr;
    kv::ui::DBLookupComboBox *ToEmployee = nullptr;
    QCheckBox *UsePayGroups = nullptr;        // "Also use pay groups"
    QGroupBox *PayGroupGroup = nullptr;       // "Payment groups"
    QLineEdit *StartPayGroup = nullptr;       // "Start payment group"
    QLineEdit *EndPayGroup = nullptr;         // "End of payment group"
    QCheckBox *DeleteSignature = nullptr;     // "Delete signature on A4 payslip"
    QCheckBox *DeleteNetOnTop = nullptr;      // "Delete Net Earning on top - 2 Payslips/A4"
    QCheckBox *HideLeave = nullptr;           // "Don't show avl leave"
    QCheckBox *HideEnrollment = nullptr;      // "Don't show enrollment date"
    QCheckBox *HideJtd = nullptr;             // "Do not show Tax+UIF JTD values", hidden
    QLabel *BalanceNote = nullptr;
    QPushButton *AcceptButton = nullptr;      // "Accept"
    QGroupBox *PaySheetTypeGroup = nullptr;   // "Pay sheet type"
    kv::ui::DBComboBox *LayoutBox = nullptr;  // `Koevert`
    QCheckBox *TextBalances = nullptr;        // "Print A5 Text State Balances"
    QLineEdit *SpacingEdit = nullptr;         // [TEKSSTAAT] 2OPA4
    QLabel *SpacingLabel = nullptr;
    QCheckBox *DirectPrint = nullptr;         // "Print directly to printer"
    QWidget *Offstage = nullptr;              // never shown: holds the two above

    // The dialog's client area.
    static constexpr QSize kClientSize{635, 284};

protected:
    void done(int result) override;
    void showEvent(QShowEvent *event) override;

private:
    void createControls();
    void bindControls();
    void createSelection();
    void readSettings();
    void writeSettings();
    void storePayGroups();
    void storeSwitches();
    void setSelection(const QString &field, const QVariant &value);
    void copyPeriodDates();
    void postCompany();

    kv::data::TFormdata &m_fd;
    kv::store::ClientDataSet &m_selection;
    QString m_verwerkIni;
    bool m_closed = false;
};

}  // namespace kv::payslips
