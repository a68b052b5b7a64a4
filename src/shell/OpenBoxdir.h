#pragma once
// The payroll dialog: lists the payroll folders under the program folder
// with their company names (a damaged database with its damage) and opens
// the chosen one. Opening points the data module at the payroll, asks for
// the password, then writes the automatic backup archive, trims the company
// table to one record and switches the main window into its payroll-open
// state. The same dialog lists the payroll's backup archives and restores
// ticked ones over the payroll folder.
//
// The main window closes any open payroll, then creates the dialog, shows
// it modally and frees it, and shows the birthday list of a payroll opened:
//   shell::TOpenBoxdir dialog(this);
//   if (dialog.ShowModal() == ui::mrOk)  // a payroll was opened
//       ...the birthday list...

#include "platform/store/Table.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ProgressForm.h"

#include <QString>
#include <QStringList>

#include <memory>

class QGroupBox;
class QLabel;
class QPushButton;
class QTreeWidget;

namespace kv::shell {

class TBackupProgressForm;

class TOpenBoxdir : public ui::Form {
    Q_OBJECT
public:
    explicit TOpenBoxdir(QWidget *parent = nullptr);
    ~TOpenBoxdir() override;

    // Handlers.
    void FormCreate();        // fills the payroll list
    void StelListChange();    // another payroll selected
    void OKButtonClick();     // "Open"
    void CancelButtonClick();
    void BitBtn3Click();      // "Show backups"
    void StelselList1Click(); // a click in the backup list
    void BitBtn2Click();      // "&Restore and Replace"
    void BitBtn1Click();      // the automatic backup (its button is hidden)
    void ToEng();
    // The archiver's file progress during a restore: the current file into
    // LeerLabel of the progress form.
    void ZipFileProgress(const QString &fileName, int index, int total);

    // The name of the payroll last selected, cut to its first 100
    // characters: the automatic backup and the backup list use this copy.
    const QString &SelectedStelsel() const { return m_selectedStelsel; }

    // Reads the company name of each listed payroll.
    std::unique_ptr<store::Table> FirmaTable;

    QTreeWidget *StelList;      // 'Naam', 'Firmanaam'
    QLabel *StaticText1;        // the selected payroll
    ui::ProgressBar *Progress1;
    QPushButton *OKButton;
    QPushButton *CancelButton;
    QPushButton *BitBtn3;       // "Show backups"
    QPushButton *BitBtn2;       // "&Restore and Replace"
    QPushButton *BitBtn1;       // "Auto backup", hidden
    QGroupBox *Panel1;          // "Available list of backups for this payroll"
    QTreeWidget *StelselList1;  // 'Name', 'DateTime', with tick boxes

    static constexpr int SelectedStelselLength = 100;

private:
    void buildControls();
    QString selectedRowName() const;
    void addPayrollRow(const QString &programFolder, const QString &name);
    void addDamagedRow(const QString &name, const QString &problem);
    QString readCompanyName(const QString &payrollFolder);
    bool payrollReadable(const QString &payrollFolder);
    bool openPayroll(const QString &name, const QString &payrollFolder);
    bool enterPayroll(const QString &payrollFolder);
    bool dataModuleIdle();
    void finishOpening();
    void trimCompanyTable();
    QString companyName();
    void fillPayrollNames();
    void refuseUnreadable(const QString &payrollFolder, const QString &reason);
    QStringList tickedArchives() const;
    void restoreArchive(const QString &fileName);

    QString m_selectedStelsel;
    TBackupProgressForm *m_restoreProgress = nullptr;
};

}  // namespace kv::shell
