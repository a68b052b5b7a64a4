#pragma once
// The backup and restore wizard of the start page: zip backups of chosen
// payrolls on the installation folder (with eight older generations) or on
// another mounted volume the user can write to (a memory stick, a second
// disk, a network share), restoring any backup of the chosen place (the
// automatic ones too), and mailing the backups just written to support.
//
// The main window opens it while no payroll is open:
//   TBackupForm form(this);
//   form.ShowModal();

#include "platform/ui/Forms.h"

#include <QStringList>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTreeWidget;

namespace kv::shell {

class TBackupForm : public ui::Form {
    Q_OBJECT
public:
    // The pages of NB, in their order.
    enum Page { StartPage, KeusePage, StelselPage, WaarPage, BackupPage, BackupsPage, RestorePage, StuurEpos, EposBoodskap };

    explicit TBackupForm(QWidget *parent = nullptr);

    QStackedWidget *NB;
    QRadioButton *RugsteunCheck;  // "Backup a payroll"
    QRadioButton *HerwinCheck;    // "Restore a payroll"
    QLabel *Label13;              // about the numbered generations, shown for restore
    QTreeWidget *StelselList;     // the payrolls, ticked to back up
    QRadioButton *HddCheck;       // the installation folder
    QRadioButton *HDD2check;      // a removable volume of DiskList
    QListWidget *DiskList;
    QTreeWidget *BackupList;  // the archives of the chosen place, ticked to restore
    QLineEdit *Edit1;         // the sender's name
    QPlainTextEdit *Memo1;    // the problem
    QLabel *SentLabel;        // the outcome of the mail
    QPushButton *VoortButton;
    QPushButton *TerugButton;
    QPushButton *BitBtn3;  // "Cancel"
    QPushButton *BitBtn9;  // "Backup Help"

    Page page() const;
    void VoortButtonClick();
    void TerugButtonClick();
    void BitBtn3Click();
    void HddCheckClick();
    void HerwinCheckClick();

    // The archives this run wrote, in order: the ones a mail sends.
    const QStringList &writtenArchives() const { return m_written; }
    // Where archives are kept: the program folder, or the chosen volume's
    // root ("" when none is chosen).
    QString archiveFolder() const;

private:
    void buildPages();
    void addHelp(QWidget *page);
    void showPage(Page page);
    void fillPayrolls();
    void fillDisks();
    void fillBackupList();
    bool payrollTicked() const;
    void makeBackups();
    void restoreBackups();
    void sendMail();
    void writeHandOff(const QString &archive) const;

    QStringList m_written;
};

}  // namespace kv::shell
