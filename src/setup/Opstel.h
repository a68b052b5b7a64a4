#pragma once
// The company dialog "OPSTELLING" ("Setup" in English): the company record
// FIRMA (names, registration numbers, addresses, bank, logo), three address
// lines of the creator record Skepper, the mail, upload and signature pages
// (setup/OpstelMail.h) and a raw grid of seven core tables that a technician
// unlocks with the installation's service code (setup/Password.h).
//
// What is typed is not lost: "Done" (the close button) posts every pending
// edit of the dialog's tables; closing the window otherwise asks whether to
// save them (Yes posts, No drops them, Cancel keeps the dialog open); a
// dialog freed with edits still pending posts them. The mail and upload
// settings are read when the dialog is created and written when it closes,
// however it closes; the signature is shown when the dialog is shown.
//
// Creating the dialog opens the eleven tables it works on; freeing it closes
// those of them that it opened. Bilingual by the main window's English flag
// at creation. Caller (the main window's "Company &Information", levels 3 to 5):
//   setup::showCompanyDialog(this);

#include "platform/store/DataSetGuards.h"
#include "platform/store/DataSource.h"
#include "platform/store/Table.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Forms.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

#include <functional>
#include <map>
#include <vector>

namespace kv::setup {

class TOpstelMailPages;

// The items of the raw-table list, in list order.
QStringList rawTableItems();

class TTabbedOpstelDlg : public ui::Form {
    Q_OBJECT
public:
    explicit TTabbedOpstelDlg(QWidget *parent = nullptr);
    ~TTabbedOpstelDlg() override;

    // Handlers.
    void OKBtnClick();            // "Done": posts pending edits and closes
    void BrowseFotoClick();       // "Browse Foto": a bitmap into `FirmaLogo`
    void MaakFotoSkoonClick();    // "Maak foto skoon": asks, then clears `FirmaLogo`
    void RedigeerClick();         // "Redigeer": the service code unlocks the grid
    void ListBox1Click();         // a raw table chosen: the grid shows it
    void TabbedNotebook1Exit();   // focus left the notebook: the grid is locked again
    void DiplomaticHelpClick();   // "i": shows or hides the help text

    // Whether a table of the dialog holds an edit not yet posted, or a box a
    // text not yet written.
    bool hasPendingEdits() const;
    bool gridLocked() const { return m_locked; }

    // The box bound to a field of FIRMA or of Skepper (null when none).
    ui::DBEdit *companyEdit(const QString &field) const;
    ui::DBEdit *creatorEdit(const QString &field) const;

    QTabWidget *TabbedNotebook1 = nullptr;  // "Company", "E-Mail Setup", "Upload Setup", "Tables"
    QTabWidget *CompanyPages = nullptr;     // "Mandatory Fields", "Rest Of Fields", "Employer Signature"
    TOpstelMailPages *MailPages = nullptr;  // "E-Mail Setup", "Upload Setup", "Employer Signature"
    ui::DBComboBox *DBComboBoxDiplomatic = nullptr;  // `Diplomatic`, "Y" or "N"
    QPushButton *DiplomaticHelp = nullptr;           // "i"
    QLabel *DiplomaticHelpText = nullptr;
    QLabel *SicLink = nullptr;                       // the industry codes' website
    ui::DBComboBox *DBComboBoxBankier = nullptr;     // `Bankier`
    ui::DBImage *DBImage1 = nullptr;                 // `FirmaLogo`
    QPushButton *BrowseFoto = nullptr;
    QPushButton *MaakFotoSkoon = nullptr;
    ui::DBNavigator *DBNavigator1 = nullptr;  // FIRMA on "Mandatory Fields"
    ui::DBNavigator *DBNavigator2 = nullptr;  // FIRMA on "Rest Of Fields"
    ui::DBNavigator *DBNavigator3 = nullptr;  // Skepper
    QListWidget *ListBox1 = nullptr;  // the raw tables
    ui::DBGrid *DBGrid1 = nullptr;    // the raw grid
    ui::DBNavigator *DBNavigator4 = nullptr;
    QPushButton *Redigeer = nullptr;
    QPushButton *ChangeServiceCode = nullptr;  // level 5 only
    QPushButton *ChangeAccessCode = nullptr;   // level 5 only
    QPushButton *OKBtn = nullptr;     // "Done"

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormCreate();
    void FormDestroy();
    void createControls();
    QWidget *createMandatoryPage();
    QWidget *createRestPage();
    QWidget *createTablesPage();
    ui::DBEdit *boundEdit(QWidget *parent, store::DataSource *source, const QString &field);
    ui::DBNavigator *recordNavigator(QWidget *parent, store::DataSource *source);
    QString text(const char *afrikaans, const char *english) const;
    void lockGrid();
    bool commitTyped();
    void postPending();
    void cancelPending();
    // Asks what to do with pending edits when the window is closed; false
    // keeps the dialog open.
    bool confirmClose();

    bool m_english = false;
    bool m_locked = true;
    bool m_doneClicked = false;
    bool m_closed = false;
    std::map<QString, ui::DBEdit *> m_companyEdits;
    std::map<QString, ui::DBEdit *> m_creatorEdits;
    store::DataSource *m_rawSource = nullptr;
    store::OpenedTables m_tables;  // the tables this dialog opened
};

// The main window's "Company &Information": shows the dialog modally and frees it.
void showCompanyDialog(QWidget *parent);

}  // namespace kv::setup
