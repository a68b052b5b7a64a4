#pragma once
// The mail, upload and signature pages of the company dialog: "E-Mail Setup"
// (sub-pages "Gmail", "Custom Email" and "Setup"), "Upload Setup" and
// "Employer Signature". The dialog places the three page widgets in its
// notebook and calls LoadSettings when it is created, LoadSignature when it
// is shown and SaveSettings when it closes, however it closes.
//
// The files: "Upload.ini" [Upload] Folder in the program folder; the mail
//   method, the two mailboxes and the two accounts through the mail
//   sender's readers and writers (payslips/MailSender.h), which keep the
//   passwords in the secret store, never in a file (the TLS list is a
//   minimum: TLS 1.2 unless chosen otherwise). "SignatureSettings.ini"
//   [Signature] Path and UseSignature lie in the open payroll's folder and
//   are written by each signature action.
//
// The pages stand in their own form, TFormMailSettings, which loads them when
// created, loads the signature when shown and saves when it closes, however
// it closes. Caller (the company dialog's mail, upload and signature button):
//   setup::showMailSettings(this);
// or, to host the pages in a notebook of its own:
//   m_mail = new TOpstelMailPages(this);
//   PageControl1->addTab(m_mail->EmailSetupPage, "E-Mail Setup"); ...
//   m_mail->LoadSettings();            // creation
//   m_mail->LoadSignature();           // FormShow
//   m_mail->SaveSettings();            // FormClose

#include "payslips/MailSender.h"
#include "platform/ui/Forms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QWidget>

namespace kv::setup {

class TOpstelMailPages : public QWidget {
    Q_OBJECT
public:
    explicit TOpstelMailPages(QWidget *parent = nullptr);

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

    // The pages, each a widget the dialog puts into its notebook.
    QTabWidget *PageControl = nullptr;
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
    // "Upload Setup"
    QLineEdit *EditUpload = nullptr;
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
    QWidget *createSignaturePage();
    void showSignature(const QString &path);
    payslips::CustomMailSettings customSettingsOnScreen() const;
    void showTestMailOutcome(const QString &failure);
};

class TFormMailSettings : public ui::Form {
    Q_OBJECT
public:
    explicit TFormMailSettings(QWidget *parent = nullptr);
    ~TFormMailSettings() override;

    TOpstelMailPages *Pages = nullptr;
    QPushButton *OKBtn = nullptr;  // "Done"

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormClose();
    bool m_closed = false;
};

// Shows the mail, upload and signature settings modally.
void showMailSettings(QWidget *parent);

}  // namespace kv::setup
