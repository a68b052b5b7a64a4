/*
 * Builds three settings pages (mail, upload, signature) for a host dialog and moves their values
 * between the boxes and the stored settings. The host calls LoadSettings once the boxes exist and
 * SaveSettings on closing; in between, the mail and upload boxes hold the only copy of what was
 * typed. The signature works differently: it is read by LoadSignature, and its buttons and tick
 * box write to their settings file at once. Test mails use the values on the screen. Several combo
 * boxes are stored by index, so the order of their items is part of the saved format.
 */
#include "setup/OpstelMail.h"

#include "data/ExchangeServer.h"
#include "data/Globals.h"
#include "payslips/MailSender.h"
#include "platform/ini/IniFile.h"
#include "platform/os/Os.h"
#include "platform/net/Ftp.h"
#include "platform/rtl/Errors.h"
#include "platform/rtl/NumberParse.h"
#include "platform/secrets/SecretStore.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorDisplay.h"
#include "setup/SetupSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPixmap>
#include <QVBoxLayout>

namespace kv::setup {

namespace {

// Section name shared by the code that reads the signature settings and the code that writes them;
// both must use the same one.
const QString kSignature = QStringLiteral("Signature");
const QString kTestSubject = QStringLiteral("Test Email from Kovaldi");
const QString kTestBody = QStringLiteral("This is a Test Email sent from Kovaldi");

// Makes a new IniFile for each use, so LoadSettings and SaveSettings share no object, only the
// file.
ini::IniFile uploadSettings()
{
    return ini::IniFile(payslips::mailSettingsFile(data::ProgramFolder, QStringLiteral("Upload.ini")));
}

ini::IniFile signatureFile()
{
    return ini::IniFile(payrollSettingsFile(QStringLiteral("SignatureSettings.ini")));
}

// The echo mode masks the display only; text() still returns the password as typed, which is what
// gets saved and used.
QLineEdit *passwordEdit(QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setEchoMode(QLineEdit::Password);
    return edit;
}

// Starts hidden; the "?" button next to it shows it and hides it again.
QLabel *helpLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setVisible(false);
    return label;
}

}  // namespace

// The pages are created without a parent. With a host they become its children, so they are freed
// with it even if they are not put in a notebook, and they are hidden so that they do not lie over
// the dialog until a tab takes them. Without a host they stay parentless and the destructor frees
// them.
TOpstelMailPages::TOpstelMailPages(QWidget *host) : QObject(host)
{
    setObjectName(QStringLiteral("OpstelMailPages"));
    EmailSetupPage = createEmailSetupPage();
    UploadSetupPage = createUploadPage();
    SignaturePage = createSignaturePage();
    m_pages[0] = EmailSetupPage;
    m_pages[1] = UploadSetupPage;
    m_pages[2] = SignaturePage;
    for (QWidget *page : m_pages) {
        if (host) {
            page->setParent(host);
            page->hide();
        }
    }
}

// A page with a parent is freed by that parent, so only parentless ones are deleted here. The
// QPointer is null for a page that is already gone, which prevents a second delete.
TOpstelMailPages::~TOpstelMailPages()
{
    for (const QPointer<QWidget> &page : m_pages)
        if (page && !page->parentWidget())
            delete page.data();
}

QWidget *TOpstelMailPages::createEmailSetupPage()
{
    auto *page = new QWidget;
    ComboBoxMethod = new QComboBox(page);
    // The index is what SaveSettings stores: 0 for Gmail, 1 for a custom server. Reordering the
    // items would change the meaning of settings already saved. The choice does not turn the tabs
    // below.
    ComboBoxMethod->addItems({QStringLiteral("Gmail"), QStringLiteral("Custom Email")});
    ButtonTutorial = new QPushButton(QStringLiteral("Email Setup Tutorial"), page);
    ui::connectGuarded(ButtonTutorial, &QPushButton::clicked, this, &TOpstelMailPages::TutorialClick);
    PageControlMail = new QTabWidget(page);
    PageControlMail->addTab(createGmailPage(), QStringLiteral("Gmail"));
    PageControlMail->addTab(createCustomPage(), QStringLiteral("Custom Email"));
    PageControlMail->addTab(createSetupPage(), QStringLiteral("Setup"));

    auto *header = new QHBoxLayout;
    header->addWidget(new QLabel(QStringLiteral("Email Method :"), page));
    header->addWidget(ComboBoxMethod);
    header->addStretch(1);
    header->addWidget(ButtonTutorial);
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(header);
    layout->addWidget(PageControlMail, 1);
    return page;
}

QWidget *TOpstelMailPages::createGmailPage()
{
    auto *page = new QWidget;
    EditGmailEmail = new QLineEdit(page);
    EditGmailPassword = passwordEdit(page);
    ButtonGmailHelp = new QPushButton(QStringLiteral("?"), page);
    LabelGmailHelp = helpLabel(
        QStringLiteral("Use an application password: in the account's security settings turn on two-step "
                       "verification, create an application password for mail, and type it here in place of "
                       "the account's own password."),
        page);
    // Testing isVisible works here because the button can be clicked only while its page is shown,
    // and then the label's visibility is its own.
    connect(ButtonGmailHelp, &QPushButton::clicked, this, [this] { LabelGmailHelp->setVisible(!LabelGmailHelp->isVisible()); });
    Button1 = new QPushButton(QStringLiteral("Send Test Email"), page);
    ui::connectGuarded(Button1, &QPushButton::clicked, this, &TOpstelMailPages::Button1Click);

    auto *rows = new QFormLayout;
    rows->addRow(QStringLiteral("Email"), EditGmailEmail);
    rows->addRow(QStringLiteral("Password"), EditGmailPassword);
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(rows);
    layout->addWidget(ButtonGmailHelp, 0, Qt::AlignLeft);
    layout->addWidget(LabelGmailHelp);
    layout->addStretch(1);
    layout->addWidget(Button1, 0, Qt::AlignRight);
    return page;
}

QWidget *TOpstelMailPages::createCustomPage()
{
    auto *page = new QWidget;
    auto *server = new QGroupBox(QStringLiteral("Server"), page);
    EditServer = new QLineEdit(server);
    EditPort = new QLineEdit(server);
    ComboBoxTls = new QComboBox(server);
    // The position counts: tlsVersionOfIndex receives the index, and LoadSettings uses 2, the last
    // item, as its default.
    ComboBoxTls->addItems({QStringLiteral("sslvTLSv1"), QStringLiteral("sslvTLSv1_1"), QStringLiteral("sslvTLSv1_2")});
    LabelTlsNote = new QLabel(
        QStringLiteral("TLS 1.0 and 1.1 are no longer safe: Kovaldi uses TLS 1.2 or newer with this server."), server);
    LabelTlsNote->setWordWrap(true);
    LabelTlsNote->setVisible(false);
    // Connected after the items are added and the note exists, since adding the first item changes
    // the index and the slot uses the note.
    connect(ComboBoxTls, &QComboBox::currentIndexChanged, this, &TOpstelMailPages::TlsChoiceChange);
    ComboBoxConnection = new QComboBox(server);
    // Index 0 is STARTTLS and 1 is SSL/TLS, the numbers that LoadSettings selects and
    // customSettingsOnScreen returns.
    ComboBoxConnection->addItems({QStringLiteral("STARTTLS"), QStringLiteral("SSL/TLS")});
    EditCAFile = new QLineEdit(server);
    // A placeholder is not part of the text: an untouched box still gives an empty CA file.
    EditCAFile->setPlaceholderText(QStringLiteral("the system's certificate authorities"));
    auto *serverRows = new QFormLayout(server);
    serverRows->addRow(QStringLiteral("Server"), EditServer);
    serverRows->addRow(QStringLiteral("Port"), EditPort);
    serverRows->addRow(QStringLiteral("Method"), ComboBoxTls);
    serverRows->addRow(QString(), LabelTlsNote);
    serverRows->addRow(QStringLiteral("Connection"), ComboBoxConnection);
    serverRows->addRow(QStringLiteral("Certificate authorities"), EditCAFile);

    auto *account = new QGroupBox(QStringLiteral("Email"), page);
    EditCustomEmail = new QLineEdit(account);
    EditCustomPassword = passwordEdit(account);
    auto *accountRows = new QFormLayout(account);
    accountRows->addRow(QStringLiteral("Email"), EditCustomEmail);
    accountRows->addRow(QStringLiteral("Password"), EditCustomPassword);

    ButtonCustomHelp = new QPushButton(QStringLiteral("?"), page);
    LabelCustomHelp = helpLabel(
        QStringLiteral("The server, port and connection are in the mail provider's or the administrator's "
                       "instructions for mail programs (outgoing mail, SMTP). Port 587 usually takes STARTTLS, "
                       "port 465 SSL/TLS."),
        page);
    connect(ButtonCustomHelp, &QPushButton::clicked, this, [this] { LabelCustomHelp->setVisible(!LabelCustomHelp->isVisible()); });
    Button2 = new QPushButton(QStringLiteral("Send Test Email"), page);
    ui::connectGuarded(Button2, &QPushButton::clicked, this, &TOpstelMailPages::Button2Click);

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(server);
    layout->addWidget(account);
    layout->addWidget(ButtonCustomHelp, 0, Qt::AlignLeft);
    layout->addWidget(LabelCustomHelp);
    layout->addStretch(1);
    layout->addWidget(Button2, 0, Qt::AlignRight);
    return page;
}

QWidget *TOpstelMailPages::createSetupPage()
{
    auto *page = new QWidget;
    EditUIF = new QLineEdit(page);
    EditKovaldi = new QLineEdit(page);
    // The installation's address serves as a hint beside the box; EditUIF itself is filled by
    // LoadSettings. When there is no address the note is left empty instead of showing half a
    // sentence.
    const QString office = payslips::InstallationMailAddresses(data::ProgramFolder).UIF;
    auto *note = new QLabel(office.isEmpty() ? QString()
                                             : QStringLiteral("The UIF office's declarations mailbox is %1.").arg(office),
                            page);
    auto *rows = new QFormLayout(page);
    rows->addRow(QStringLiteral("UIF Declarations"), EditUIF);
    rows->addRow(QString(), note);
    rows->addRow(QStringLiteral("Kovaldi Support"), EditKovaldi);
    return page;
}

// Two separate stores meet on this page: the name in EditUpload goes to Upload.ini, and the
// server's boxes go through loadExchangeServer and saveExchangeServer.
QWidget *TOpstelMailPages::createUploadPage()
{
    auto *page = new QWidget;
    EditUpload = new QLineEdit(page);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(QStringLiteral("Please enter the name given by Kovaldi"), page));
    layout->addWidget(EditUpload);

    auto *server = new QGroupBox(QStringLiteral("Exchange server"), page);
    EditExchangeHost = new QLineEdit(server);
    EditExchangePort = new QLineEdit(server);
    EditExchangeUser = new QLineEdit(server);
    EditExchangePassword = new QLineEdit(server);
    EditExchangePassword->setEchoMode(QLineEdit::Password);
    EditExchangeSite = new QLineEdit(server);
    EditExchangeCAFile = new QLineEdit(server);
    CheckBoxPlainFtp = new QCheckBox(QStringLiteral("Plain FTP, without encryption"), server);
    LabelPlainFtp = new QLabel(net::plainFtpWarning(), server);
    LabelPlainFtp->setWordWrap(true);
    LabelPlainFtp->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold"));
    LabelPlainFtp->hide();
    // toggled also fires when code changes the tick, so the warning follows loaded settings as
    // well as clicks.
    ui::connectGuarded(CheckBoxPlainFtp, &QCheckBox::toggled, this, &TOpstelMailPages::PlainFtpClick);
    auto *rows = new QFormLayout(server);
    rows->addRow(QStringLiteral("Host"), EditExchangeHost);
    rows->addRow(QStringLiteral("Port"), EditExchangePort);
    rows->addRow(QStringLiteral("User"), EditExchangeUser);
    rows->addRow(QStringLiteral("Password"), EditExchangePassword);
    rows->addRow(QStringLiteral("Site folder"), EditExchangeSite);
    rows->addRow(QStringLiteral("Trusted certificates (CA file)"), EditExchangeCAFile);
    rows->addRow(QString(), CheckBoxPlainFtp);
    rows->addRow(QString(), LabelPlainFtp);
    layout->addWidget(server);
    layout->addStretch(1);
    return page;
}

void TOpstelMailPages::PlainFtpClick()
{
    LabelPlainFtp->setVisible(CheckBoxPlainFtp->isChecked());
}

void TOpstelMailPages::loadExchangeServer()
{
    const data::ExchangeServer server = data::readExchangeServer(data::ProgramFolder);
    EditExchangeHost->setText(server.host);
    EditExchangePort->setText(QString::number(server.port));
    EditExchangeUser->setText(server.user);
    // The password comes from the secret store under a key made from the program folder, while the
    // other values come with the server's settings.
    EditExchangePassword->setText(secrets::readSecret(data::exchangePasswordSecret(data::ProgramFolder)));
    EditExchangeSite->setText(server.siteFolder);
    EditExchangeCAFile->setText(server.caFile);
    CheckBoxPlainFtp->setChecked(server.plainFtp);
    // setChecked sends no signal when the tick does not change, so the warning is brought into
    // line explicitly.
    PlainFtpClick();
}

// A port that is no number between 1 and 65535 keeps the one stored.
void TOpstelMailPages::saveExchangeServer()
{
    // Starts from the stored settings and not from a blank record, so that a value which is not
    // replaced below, such as a port that is refused, is written back unchanged.
    data::ExchangeServer server = data::readExchangeServer(data::ProgramFolder);
    server.host = EditExchangeHost->text().trimmed();
    int port = 0;
    // With 21 stored, " 2121 " is trimmed and stored as 2121, while "70000", "0" or "abc" leave 21
    // in place. No message is shown; the stored port appears again when the settings are next
    // loaded.
    if (rtl::TryStrToInt(EditExchangePort->text().trimmed(), port) && port >= 1 && port <= 65535)
        server.port = port;
    server.user = EditExchangeUser->text();
    server.siteFolder = EditExchangeSite->text().trimmed();
    server.caFile = EditExchangeCAFile->text().trimmed();
    server.plainFtp = CheckBoxPlainFtp->isChecked();
    data::writeExchangeServer(data::ProgramFolder, server);
    // Kept apart from writeExchangeServer, so a change to one of the two places has to be matched
    // in loadExchangeServer.
    secrets::storeSecret(data::exchangePasswordSecret(data::ProgramFolder), EditExchangePassword->text());
}

QWidget *TOpstelMailPages::createSignaturePage()
{
    auto *page = new QWidget;
    ImageSignature = new QLabel(page);
    // Keeps room for the picture while there is none, and gives showSignature an area to scale to.
    ImageSignature->setMinimumSize(240, 120);
    ImageSignature->setAlignment(Qt::AlignCenter);
    ButtonImportSignature = new QPushButton(QStringLiteral("Import Signature"), page);
    ButtonClearSignature = new QPushButton(QStringLiteral("Clear Signature"), page);
    CheckBoxUseSignature = new QCheckBox(QStringLiteral("Use Signature"), page);
    ui::connectGuarded(ButtonImportSignature, &QPushButton::clicked, this, &TOpstelMailPages::ImportSignatureClick);
    ui::connectGuarded(ButtonClearSignature, &QPushButton::clicked, this, &TOpstelMailPages::ClearSignatureClick);
    // Uses clicked, not toggled: when LoadSignature or ClearSignatureClick sets the tick in code,
    // UseSignatureClick does not run and write the file again.
    ui::connectGuarded(CheckBoxUseSignature, &QCheckBox::clicked, this, &TOpstelMailPages::UseSignatureClick);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(ButtonImportSignature);
    buttons->addWidget(ButtonClearSignature);
    buttons->addWidget(CheckBoxUseSignature);
    buttons->addStretch(1);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(ImageSignature, 1);
    layout->addLayout(buttons);
    return page;
}

// ---- the settings files

void TOpstelMailPages::LoadSettings()
{
    // Overwrites whatever the boxes hold, so it belongs before the user starts typing. The
    // signature is not read here; LoadSignature does that when the dialog is shown.
    const QString folder = data::ProgramFolder;
    EditUpload->setText(uploadSettings().ReadString(QStringLiteral("Upload"), QStringLiteral("Folder"), {}));
    loadExchangeServer();
    ComboBoxMethod->setCurrentIndex(payslips::ReadMailMethod(folder));
    const payslips::MailAddresses addresses = payslips::ReadMailAddresses(folder);
    EditUIF->setText(addresses.UIF);
    EditKovaldi->setText(addresses.Kovaldi);

    const payslips::GmailSettings gmail = payslips::ReadGmailSettings(folder);
    EditGmailEmail->setText(gmail.Username);
    EditGmailPassword->setText(gmail.Password);

    // Empty boxes for what is missing, and TLS 1.2 unless an older minimum
    // was chosen before.
    payslips::CustomMailSettings blank;
    // 2 is the index of "sslvTLSv1_2" in ComboBoxTls.
    blank.Method = 2;
    const payslips::CustomMailSettings custom = payslips::ReadCustomMailSettings(folder, blank);
    EditServer->setText(custom.Server);
    EditPort->setText(custom.Port);
    ComboBoxTls->setCurrentIndex(custom.Method);
    // Called directly because setCurrentIndex sends no signal when the index stays the same, and
    // the note has to match the loaded choice in that case too.
    TlsChoiceChange();
    // A stored 1 selects SSL/TLS. A -1 leaves the choice to the port: 465 gives SSL/TLS, 587 or an
    // empty box gives STARTTLS. A stored 0 stays STARTTLS even with port 465. EditPort must be
    // filled before this line, as the port is read from the box.
    ComboBoxConnection->setCurrentIndex(
        custom.Connection == 1 || (custom.Connection == -1 && EditPort->text().trimmed() == QLatin1String("465")) ? 1 : 0);
    EditCAFile->setText(custom.CAFile);
    EditCustomEmail->setText(custom.Username);
    EditCustomPassword->setText(custom.Password);
}

// Writes the values whether or not they were changed. The steps run in sequence, so an exception
// in one leaves the ones after it unwritten; the dialog calls this guarded, and still closes.
void TOpstelMailPages::SaveSettings()
{
    const QString folder = data::ProgramFolder;
    uploadSettings().WriteString(QStringLiteral("Upload"), QStringLiteral("Folder"), EditUpload->text());
    saveExchangeServer();
    payslips::WriteMailMethod(folder, ComboBoxMethod->currentIndex());
    // The braces fill the members by position: the UIF address first, then the support address.
    // Both are strings, so swapping them would compile and store them the wrong way round. The
    // same holds for the user name and password in the next call.
    payslips::WriteMailAddresses(folder, {EditUIF->text(), EditKovaldi->text()});
    payslips::WriteGmailSettings(folder, {EditGmailEmail->text(), EditGmailPassword->text()});
    payslips::WriteCustomMailSettings(folder, customSettingsOnScreen());
}

// Returns the boxes as typed, without trimming or checking. SaveSettings stores this result, and
// Button2Click tests with it, so a new box added here reaches both.
payslips::CustomMailSettings TOpstelMailPages::customSettingsOnScreen() const
{
    payslips::CustomMailSettings settings;
    settings.Server = EditServer->text();
    settings.Port = EditPort->text();
    settings.Method = ComboBoxTls->currentIndex();
    settings.Connection = ComboBoxConnection->currentIndex();
    settings.CAFile = EditCAFile->text();
    settings.Username = EditCustomEmail->text();
    settings.Password = EditCustomPassword->text();
    return settings;
}

// The call is made for its `raised` flag, and the returned version is not used. The note appears
// when the chosen minimum is lifted to a newer one; the combo box keeps the user's choice, which
// is also what gets saved.
void TOpstelMailPages::TlsChoiceChange()
{
    bool raised = false;
    net::effectiveMinimumTls(payslips::tlsVersionOfIndex(ComboBoxTls->currentIndex()), &raised);
    LabelTlsNote->setVisible(raised);
}

void TOpstelMailPages::TutorialClick()
{
    const QString address =
        ini::IniFile(data::programSettingsPath()).ReadString(QStringLiteral("Addresses"), QStringLiteral("EmailTutorial"), {});
    // With no address in the program settings the button does nothing.
    if (!address.isEmpty())
        os::OpenWithDesktop(address);
}

// ---- test mails: the values on the screen, nothing stored

void TOpstelMailPages::showTestMailOutcome(const QString &failure)
{
    // An empty text stands for success: the callers start with an empty `failure` and fill it when
    // the sending throws.
    if (failure.isEmpty())
        ui::ShowMessage(QStringLiteral("Sent Test Email."));
    else
        ui::ShowMessage(QStringLiteral("Didnt send.\n\n") + failure);
}

void TOpstelMailPages::Button1Click()
{
    // The account is both sender and recipient, so the test mail arrives in the mailbox being set
    // up. It is trimmed because a blank copied along with it would become part of the address.
    const QString account = EditGmailEmail->text().trimmed();
    QString failure;
    // The error is caught here so that its reason appears in the test's own message. Other kinds
    // of exception pass on to the guard around the click.
    try {
        payslips::SendMailGmail(data::ProgramFolder, account, EditGmailPassword->text(),
                                {account, kTestSubject, kTestBody, {}});
    } catch (const KovaldiError &e) {
        failure = e.message();
    }
    showTestMailOutcome(failure);
}

void TOpstelMailPages::Button2Click()
{
    // Trims a copy, so the boxes stay as typed. Username is used twice, to log in and as the
    // recipient of the test mail.
    payslips::CustomMailSettings settings = customSettingsOnScreen();
    settings.CAFile = settings.CAFile.trimmed();
    settings.Username = settings.Username.trimmed();
    QString failure;
    try {
        payslips::SendMailCustom(settings, {settings.Username, kTestSubject, kTestBody, {}});
    } catch (const KovaldiError &e) {
        failure = e.message();
    }
    showTestMailOutcome(failure);
}

// ---- the employer's signature

void TOpstelMailPages::showSignature(const QString &path)
{
    // A file that cannot be read as a picture gives a null pixmap, and the label is then cleared
    // instead of keeping the previous picture. Otherwise the picture is fitted with its
    // proportions kept: 480 by 120 in a label of 240 by 120 becomes 240 by 60.
    const QPixmap picture(path);
    ImageSignature->setPixmap(picture.isNull() ? QPixmap()
                                               : picture.scaled(ImageSignature->size(), Qt::KeepAspectRatio,
                                                                Qt::SmoothTransformation));
}

void TOpstelMailPages::LoadSignature()
{
    const ini::IniFile settings = signatureFile();
    // Without a settings file nothing was ever set, so the tick and the picture stay as they are.
    if (!QFileInfo::exists(settings.fileName()))
        return;
    CheckBoxUseSignature->setChecked(settings.ReadBool(kSignature, QStringLiteral("UseSignature"), false));
    const QString path = settings.ReadString(kSignature, QStringLiteral("Path"), {});
    // The path may point to a picture that has since been moved or deleted. It is then not shown,
    // though the tick is still restored from the file.
    if (!path.isEmpty() && QFileInfo::exists(path))
        showSignature(path);
}

void TOpstelMailPages::ImportSignatureClick()
{
    const QString chosen = ui::PromptForOpenFileName(
        QString(), QStringLiteral("Image Files|*.bmp;*.jpg;*.jpeg;*.png;*.gif|All Files|*.*"));
    // An empty name means that the file dialog was cancelled; the present signature stays.
    if (chosen.isEmpty())
        return;
    showSignature(chosen);
    const QString suffix = QFileInfo(chosen).suffix();
    // The copy gets a fixed name and keeps the type of the chosen file: "sign.png" becomes
    // "EmployerSignature.png", and a file without a suffix becomes plain "EmployerSignature".
    // Because the suffix can differ between imports, the Path setting says which file is in use.
    const QString copy = QDir(data::payrollFolder())
                             .filePath(QStringLiteral("EmployerSignature") + (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix));
    // True when the user picks the stored copy itself. Without this test that file would be
    // removed just before it was to be copied.
    const bool same = QFileInfo(chosen).absoluteFilePath() == QFileInfo(copy).absoluteFilePath();
    // QFile::copy does not overwrite, so an older copy is removed first. If removing or copying
    // fails, the settings below are not reached and Path keeps its former value.
    if (!same && ((QFileInfo::exists(copy) && !QFile::remove(copy)) || !QFile::copy(chosen, copy))) {
        ui::ShowMessage(QStringLiteral("Failed to copy and rename the image."));
        return;
    }
    ini::IniFile settings = signatureFile();
    // Stored as an absolute path, so finding the picture does not depend on the current folder of
    // a later run.
    settings.WriteString(kSignature, QStringLiteral("Path"), QFileInfo(copy).absoluteFilePath());
    settings.WriteBool(kSignature, QStringLiteral("UseSignature"), CheckBoxUseSignature->isChecked());
}

void TOpstelMailPages::ClearSignatureClick()
{
    ImageSignature->setPixmap(QPixmap());
    ini::IniFile settings = signatureFile();
    // Checks first so that clearing does not create a settings file where there was none. Only the
    // reference to the picture is deleted, not the copied file; without a Path, LoadSignature
    // shows nothing.
    if (QFileInfo::exists(settings.fileName())) {
        settings.DeleteKey(kSignature, QStringLiteral("Path"));
        settings.WriteBool(kSignature, QStringLiteral("UseSignature"), false);
    }
    CheckBoxUseSignature->setChecked(false);
}

void TOpstelMailPages::UseSignatureClick()
{
    // Written with the click and not by SaveSettings, so the choice holds however the dialog is
    // closed.
    signatureFile().WriteBool(kSignature, QStringLiteral("UseSignature"), CheckBoxUseSignature->isChecked());
}

}  // namespace kv::setup
