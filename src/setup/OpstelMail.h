#pragma once
// The mail, upload and signature pages of the company dialog: "E-Mail Setup"
// (sub-pages "Gmail", "Custom Email" and "Setup"), "Upload Setup" and
// "Employer Signature". The dialog places the three page widgets in its
// notebook and calls LoadSettings when it is created, LoadSignature when it
// is shown and SaveSettings when it closes, however it closes.
//
// The files: "Upload.ini" [Upload] Folder in the program folder; "Kovaldi.ini"
//   [Exchange] (the exchange server, data/ExchangeServer.h); the mail
//   method, the two mailboxes and the two accounts through the mail
//   sender's readers and writers (payslips/MailSender.h), which keep the
//   passwords in the secret store, never in a file (the TLS list is a
//   minimum: TLS 1.2 unless chosen otherwise). "SignatureSettings.ini"
//   [Signature] Path and UseSignature lie in the open payroll's folder and
//   are written by each signature action.
//
// Host (the company dialog):
//   m_mail = new TOpstelMailPages(this);
//   TabbedNotebook1->addTab(m_mail->EmailSetupPage, "E-Mail Setup"); ...
//   m_mail->LoadSettings();            // creation
//   m_mail->LoadSignature();           // FormShow
//   m_mail->SaveSettings();            // FormClose

#include "payslips/MailSender.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QWidget>

namespace kv::setup {

class TOpstelMailPages : public QObject {
    Q_OBJECT
public:
    // Creates the three pages as children of `host`, which puts them into
    // its notebook. Without a host the object keeps them until a notebook
    // takes them, and frees those that none took.
    explicit TOpstelMailPages(QWidget *host = nullptr);
    ~TOpstelMailPages() override;

    void LoadSettings();
    void SaveSettings();
    void LoadSignature();

    void Button1Click();              // "Send Test Email" on "Gmail"
    void Button2Click();              // "Send Test Email" on "Custom Email"
    void ImportSignatureClick();      // "Import Signature"
    void ClearSignatureClick();       // "Clear Signature"
    void UseSignatureClick();         // "Use Signature"
    void TutorialClick();             // "Email Setup Tutorial"
    void TlsChoiceChange();           // the TLS list: the note on older versions
    void PlainFtpClick();             // the plain-FTP box: the warning beside it

    // The pages, each a widget the dialog puts into its notebook.
    QWidget *EmailSetupPage = nullptr;
    QWidget *UploadSetupPage = nullptr;
    QWidget *SignaturePage = nullptr;

    // "E-Mail Setup"
    QComboBox *ComboBoxMethod = nullptr;  // "Gmail", "Custom Email"
    QPushButton *ButtonTutorial = nullptr;
    QTabWidget *PageControlMail = nullptr;  // "Gmail", "Custom Email", "Setup"
    // "Gmail"
    QLineEdit *EditGmailEmail = nullptr;
    QLineEdit *EditGmailPassword = nullptr;
    QPushButton *ButtonGmailHelp = nullptr;  // "?"
    QLabel *LabelGmailHelp = nullptr;
    QPushButton *Button1 = nullptr;
    // "Custom Email"
    QLineEdit *EditServer = nullptr;
    QLineEdit *EditPort = nullptr;
    QComboBox *ComboBoxTls = nullptr;         // "sslvTLSv1", "sslvTLSv1_1", "sslvTLSv1_2"
    QLabel *LabelTlsNote = nullptr;           // shown when the choice is raised to TLS 1.2
    QComboBox *ComboBoxConnection = nullptr;  // "STARTTLS", "SSL/TLS"
    QLineEdit *EditCAFile = nullptr;
    QLineEdit *EditCustomEmail = nullptr;
    QLineEdit *EditCustomPassword = nullptr;
    QPushButton *ButtonCustomHelp = nullptr;  // "?"
    QLabel *LabelCustomHelp = nullptr;
    QPushButton *Button2 = nullptr;
    // "Setup"
    QLineEdit *EditUIF = nullptr;
    QLineEdit *EditKovaldi = nullptr;
    // "Upload Setup": the company's folder, and the exchange server that
    // holds it ("Kovaldi.ini" [Exchange], the password in the secret store;
    // data/ExchangeServer.h).
    QLineEdit *EditUpload = nullptr;
    QLineEdit *EditExchangeHost = nullptr;
    QLineEdit *EditExchangePort = nullptr;
    QLineEdit *EditExchangeUser = nullptr;
    QLineEdit *EditExchangePassword = nullptr;
    QLineEdit *EditExchangeSite = nullptr;
    QLineEdit *EditExchangeCAFile = nullptr;
    QCheckBox *CheckBoxPlainFtp = nullptr;  // "Plain FTP, without encryption"
    QLabel *LabelPlainFtp = nullptr;        // says the password travels open; shown while ticked
    // "Employer Signature"
    QLabel *ImageSignature = nullptr;
    QPushButton *ButtonImportSignature = nullptr;
    QPushButton *ButtonClearSignature = nullptr;
    QCheckBox *CheckBoxUseSignature = nullptr;

private:
    QWidget *createEmailSetupPage();
    QWidget *createGmailPage();
    QWidget *createCustomPage();
    QWidget *createSetupPage();
    QWidget *createUploadPage();
    void loadExchangeServer();
    void saveExchangeServer();
    QWidget *createSignaturePage();
    void showSignature(const QString &path);
    payslips::CustomMailSettings customSettingsOnScreen() const;
    void showTestMailOutcome(const QString &failure);

    QPointer<QWidget> m_pages[3];
};

}  // namespace kv::setup
