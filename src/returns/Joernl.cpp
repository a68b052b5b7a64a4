#include "returns/Joernl.h"

#include "data/Globals.h"
#include "data/PayRun.h"
#include "data/Unitdata.h"
#include "payslips/MailSender.h"
#include "platform/ini/IniFile.h"
#include "platform/os/Os.h"
#include "platform/rtl/TextFile.h"
#include "platform/store/ClientDataSet.h"
#include "platform/store/Database.h"
#include "platform/store/DataSource.h"
#include "platform/store/Table.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorDisplay.h"
#include "returns/certificates/CertificatePages.h"
#include "returns/certificates/NamibiaPage.h"
#include "returns/certificates/TaxPeriod.h"
#include "returns/certificates/TaxPeriodPage.h"
#include "returns/common/PayrollFiles.h"
#include "returns/history/JoernlHistory.h"
#include "returns/recon/UnitRekon.h"
#include "returns/sarsfiles/CreatorInfoPage.h"
#include "returns/sarsfiles/SarsFilePage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHideEvent>
#include <QShowEvent>
#include <QVBoxLayout>

#include <array>

namespace kv::returns {

namespace {

data::TFormdata &fd()
{
    return *data::Formdata;
}

QWidget *page(QTabWidget *tabs, const char *name, const QString &caption)
{
    auto *widget = new QWidget(tabs);
    widget->setObjectName(QString::fromLatin1(name));
    tabs->addTab(widget, caption);
    return widget;
}

QTabWidget *tabsOn(QWidget *parent, const char *name)
{
    auto *tabs = new QTabWidget(parent);
    tabs->setObjectName(QString::fromLatin1(name));
    auto *layout = parent->layout() ? static_cast<QVBoxLayout *>(parent->layout()) : new QVBoxLayout(parent);
    layout->addWidget(tabs);
    return tabs;
}

// The longest text of a slot's entry.
constexpr int kSlotTextSize = 20;

std::unique_ptr<store::Table> payrollTable(const char *name, const char *table)
{
    auto result = std::make_unique<store::Table>(QString::fromLatin1(name));
    result->SetTableName(QString::fromLatin1(table));
    return result;
}

// The source code of each account 1 to 20 into its pay-sheet slot's entry,
// by account number (an account that is not there leaves its slot
// without a code): what the outstanding pay sheets get in `Kode01` to
// `Kode20` is the chart's as it is now, not as the pay-sheet form last saw it.
void refreshSlotCodes(store::Table &accounts)
{
    std::array<QString, data::kPaySheetSlots> &codes = data::PaySheetColumns.codes;
    codes.fill(QString());
    store::StatementLease rows =
        accounts.database().prepare(QStringLiteral("SELECT No, Kode FROM %1 WHERE No BETWEEN 1 AND %2")
                                        .arg(accounts.qualifiedName())
                                        .arg(data::kPaySheetSlots));
    while (rows.step())
        codes[size_t(rows.columnInt(0) - 1)] = rows.columnText(1).left(kSlotTextSize);
}

// The folder of the program file, where the help text and the mail
// settings lie.
QString programFileFolder()
{
    return data::ProgramFolder;
}

// The help text of the returns pages: the program folder's own copy, else
// the one that comes beside the program.
QString helpTextPath()
{
    const QString own = QDir(programFileFolder()).filePath(QStringLiteral("IRP5.hlp"));
    if (QFile::exists(own))
        return own;
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("IRP5.hlp"));
}

}  // namespace

QStringList uifReportMonths(const QDate &today)
{
    QStringList months{QStringLiteral("Meer as een maand"), QStringLiteral("More than one month")};
    for (QDate month(2024, 3, 1); month <= today; month = month.addMonths(1))
        months << month.toString(QStringLiteral("yyyyMM"));
    return months;
}

TTabbedJoernaalDlg::TTabbedJoernaalDlg(bool &exitPayRoll, QWidget *parent)
    : ui::Form(parent), m_exitPayRoll(exitPayRoll)
{
    Table2 = payrollTable("Table2", "Rekon");
    Table3 = payrollTable("Table3", "UI19_schedule");
    TableSchedule = payrollTable("TableSchedule", "UI19_schedule");
    TableSchedule->SetIndexName(QStringLiteral("numeries"));
    TableSchedule->SetMasterSource(fd().DataSource12);
    TableSchedule->SetMasterFields(QStringLiteral("Nommer"));
    DataSource2 = std::make_unique<store::DataSource>(Table2.get());
    DataSourceSchedule = std::make_unique<store::DataSource>(TableSchedule.get());
    CDS_Signature = std::make_unique<store::ClientDataSet>(QStringLiteral("CDS_Signature"));
    createFrame();
    FormCreate();
}

TTabbedJoernaalDlg::~TTabbedJoernaalDlg()
{
    if (!m_closed)
        ui::guarded(this, [this] { FormClose(); });
}

bool TTabbedJoernaalDlg::english() const
{
    return data::mainWindow().Eng();
}

QString TTabbedJoernaalDlg::text(const QString &english, const QString &afrikaans) const
{
    return this->english() ? english : afrikaans;
}

void TTabbedJoernaalDlg::createFrame()
{
    setObjectName(QStringLiteral("TabbedJoernaalDlg"));
    SetCaption(QStringLiteral("Joernale, Besigtig en Redigering van Geskiedenis"));
    auto *layout = new QVBoxLayout(this);
    MainMenu1 = new QMenuBar(this);
    Options1 = MainMenu1->addMenu(QStringLiteral("Options"));
    Options1->setObjectName(QStringLiteral("Options1"));
    Options1->menuAction()->setVisible(false);
    layout->setMenuBar(MainMenu1);

    PageControl3 = new QTabWidget(this);
    PageControl3->setObjectName(QStringLiteral("PageControl3"));
    layout->addWidget(PageControl3);
    TabSheet9 = page(PageControl3, "TabSheet9", QStringLiteral("IRP5 Procedure"));
    TabSheet17 = page(PageControl3, "TabSheet17", QStringLiteral("Duplicate Payroll"));
    TabSheet10 = page(PageControl3, "TabSheet10", QStringLiteral("Payment history"));
    TabSheet11 = page(PageControl3, "TabSheet11", QStringLiteral("Tax codes"));
    TabSheet12 = page(PageControl3, "TabSheet12", QStringLiteral("Creator info"));
    TabSheet13 = page(PageControl3, "TabSheet13", QStringLiteral("IRP5 / IT3(a)"));
    TabSheet14 = page(PageControl3, "TabSheet14", QStringLiteral("WVF / UIF"));
    TabSheet15 = page(PageControl3, "TabSheet15", QStringLiteral("Warnings"));
    TabSheet16 = page(PageControl3, "TabSheet16", QStringLiteral("IRP5 / UIF Text files"));

    createIrp5ProcedurePage();
    createDuplicatePage();

    Edit17 = new QLineEdit(TabSheet10);
    Edit17->setObjectName(QStringLiteral("Edit17"));
    (new QVBoxLayout(TabSheet10))->addWidget(Edit17);
    HistoryPage = new HistoryJournalPage(TabSheet10, Options1, Edit17, this);
    TaxCodes = new TaxCodesPage(TabSheet11, this);

    PageControl5 = tabsOn(TabSheet13, "PageControl5");
    QWidget *taxPeriod = page(PageControl5, "TabSheetTaxPeriod", QStringLiteral("Tax Period"));
    QWidget *processRecon = page(PageControl5, "TabSheetProcessRecon", QStringLiteral("Process and Recon"));
    QWidget *sarsFile = page(PageControl5, "TabSheetCreateSarsFile", QStringLiteral("Create SARS File"));
    PageControl2 = tabsOn(TabSheet13, "PageControl2");
    QWidget *certificatePages[4] = {};
    int certificatePage = 0;
    for (const char *caption : {"Certificate", "ETI", "Namibia", "Namibia Help"})
        certificatePages[certificatePage++] = page(PageControl2, caption, QString::fromLatin1(caption));
    TaxPeriod = new TaxPeriodPage(taxPeriod);
    ComboBox3 = TaxPeriod->ComboBox3;
    Edit16 = new QLineEdit(sarsFile);
    Edit16->setObjectName(QStringLiteral("Edit16"));
    (new QVBoxLayout(sarsFile))->addWidget(Edit16);
    ui::connectGuarded(ComboBox3, &QComboBox::currentIndexChanged, this, &TTabbedJoernaalDlg::followReturnFileName);

    Memo1 = new QPlainTextEdit(TabSheet15);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    (new QVBoxLayout(TabSheet15))->addWidget(Memo1);
    CertificateProcess = new CertificateProcessPanel(processRecon, *TaxPeriod, *Memo1);
    CertificateProcess->MakeDuplicate = [this](const QString &suffix) { duplicatePayroll(suffix); };
    SpeedButton5 = addReconciliationButton(processRecon, *Table2);  // step "6." after "4." and "5."
    CertificateExports = new CertificateExportPages(certificatePages[0], certificatePages[2]);
    Namibia = new NamibiaPage(certificatePages[2], certificatePages[3]);
    createEtiExportPage(certificatePages[1]);

    auto *files = new QVBoxLayout(TabSheet16);
    Memo2 = new QPlainTextEdit(TabSheet16);
    Memo2->setObjectName(QStringLiteral("Memo2"));
    Memo2->setReadOnly(true);
    Edit3 = new QLineEdit(TabSheet16);
    Edit3->setObjectName(QStringLiteral("Edit3"));
    BitBtn10 = new QPushButton(QStringLiteral("Besigtig WVF /  UIF lêer"), TabSheet16);
    BitBtn10->setObjectName(QStringLiteral("BitBtn10"));
    files->addWidget(Edit3);
    files->addWidget(BitBtn10);
    files->addWidget(Memo2);
    ui::connectGuarded(BitBtn10, &QPushButton::clicked, this, &TTabbedJoernaalDlg::BitBtn10Click);
    CertificateFiles = new CertificateFileButtons(TabSheet9, TabSheet16, *Memo1, *Memo2, *Edit3);

    createUifPage();
    CreatorInfo = new CreatorInfoPage(TabSheet12, this);
    SarsFile = new SarsFilePage({sarsFile, PageControl2->widget(1), TabSheet12, Edit16, ComboBox3, Memo1, Memo2,
                                 CertificateExports->SpeedButton3, CertificateExports->SpeedButton9},
                                this);
    createCreatorHelp();
    createSetPeriodMenu(TaxPeriod->DBEdit18);
    PageControl3->setCurrentWidget(TabSheet13);
    m_previousPage = PageControl3->currentIndex();
    connect(PageControl3, &QTabWidget::currentChanged, this, &TTabbedJoernaalDlg::pageChanged);
}

void TTabbedJoernaalDlg::showUifOnly()
{
    PageControl3->setCurrentIndex(6);
    for (int index = 0; index < PageControl3->count(); ++index)
        PageControl3->setTabVisible(index, index == 6);
    PageControl1->setCurrentIndex(1);
    PageControl4->setCurrentIndex(3);
    SetCaption(QStringLiteral("UIF Declaration"));
}

void TTabbedJoernaalDlg::showReturnsPages()
{
    PageControl3->setTabVisible(6, false);
    PageControl3->setCurrentIndex(5);
    PageControl5->setCurrentIndex(0);
}

// The show and hide handlers of the pages, run when the page in front changes.
void TTabbedJoernaalDlg::pageChanged(int index)
{
    QWidget *previous = PageControl3->widget(m_previousPage);
    m_previousPage = index;
    ui::guarded(this, [this, previous, index] {
        if (previous == TabSheet10)
            TabSheet10Hide();
        else if (previous == TabSheet12)
            TabSheet12Hide();
        QWidget *current = PageControl3->widget(index);
        if (current == TabSheet10)
            TabSheet10Show();
        else if (current == TabSheet13)
            TabSheet13Show();
        else if (current == TabSheet14)
            TabSheet14Show();
    });
}

void TTabbedJoernaalDlg::showEvent(QShowEvent *event)
{
    ui::Form::showEvent(event);
    if (!event->spontaneous() && m_closed) {
        m_closed = false;
        ui::guarded(this, [this] { FormShow(); });
    }
}

void TTabbedJoernaalDlg::hideEvent(QHideEvent *event)
{
    ui::Form::hideEvent(event);
    if (!event->spontaneous() && !m_closed) {
        m_closed = true;
        ui::guarded(this, [this] { FormClose(); });
    }
}

void TTabbedJoernaalDlg::FormCreate()
{
    m_exitPayRoll = false;
    fd().Table45->Close();
    Edit17->setText(data::ProgramFolder + QLatin1Char('/'));
    UIFMultiMonth = false;
    RichEdit1->clear();
    try {
        RichEdit1->setPlainText(rtl::ReadTextFile(helpTextPath()).join(QLatin1Char('\n')));
    } catch (const KovaldiError &) {
        ui::ShowMessage(QStringLiteral("Hulplêer kan nie gevind word nie!"));
    }
    Edit3->clear();
    fd().Tablemagt->Open();
    readSettings();
    Edit1->setText(payrollFile(uifFileName(ComboBox2->currentText())));
    if (english())
        englishCaptions();
    const QString address = payslips::ReadMailAddresses(programFileFolder()).UIF;
    Edit21->setText(address);
    Edit23->setText(address);
    readSenderAddress();
    CDS_Signature->FieldDefs() = store::TableLayout(CDS_Signature->Name());
    CDS_Signature->FieldDefs()
        .field(QStringLiteral("Signature"), store::FieldType::Graphic)
        .field(QStringLiteral("Use"), store::FieldType::Boolean);
    CDS_Signature->CreateDataSet();
}

// "SignatureSettings.ini" of the payroll [Signature]: the picture is used
// only when `UseSignature` is set and the file at `Path` is there.
void TTabbedJoernaalDlg::LoadSignatureSettings()
{
    const QString settingsPath =
        QDir(programFileFolder()).filePath(data::mainWindow().Stelsel() + QStringLiteral("/SignatureSettings.ini"));
    store::ClientDataSet &signature = *CDS_Signature;
    if (!signature.Active())
        signature.CreateDataSet();
    if (!signature.IsEmpty()) {
        signature.First();
        signature.Edit();
    } else {
        signature.Append();
    }
    QByteArray picture;
    if (QFileInfo::exists(settingsPath)) {
        ini::IniFile settings(settingsPath);
        const QString path = settings.ReadString(QStringLiteral("Signature"), QStringLiteral("Path"), QString());
        if (settings.ReadBool(QStringLiteral("Signature"), QStringLiteral("UseSignature"), false) && !path.isEmpty()
            && QFileInfo::exists(path))
            picture = rtl::ReadFileBytes(path, rtl::kMaxPictureBytes);
    }
    if (picture.isEmpty())
        signature.FieldByName(QStringLiteral("Signature")).Clear();
    else
        signature.FieldByName(QStringLiteral("Signature")).SetValue(picture);
    signature.FieldByName(QStringLiteral("Use")).SetAsBoolean(!picture.isEmpty());
    signature.Post();
}

void TTabbedJoernaalDlg::readSenderAddress()
{
    const int method = payslips::ReadMailMethod(programFileFolder());
    if (method == payslips::GmailMethod || method == payslips::CustomMailMethod)
        Edit24->setText(payslips::SendingAccount(programFileFolder()));
}

// VERWERK.INI: the suffix, the tax file name (which follows the return
// period), the previous return month and the return period; the keys of
// the older returns are reset on every creation.
void TTabbedJoernaalDlg::readSettings()
{
    ini::IniFile verwerk(payrollFile(QStringLiteral("VERWERK.INI")));
    ComboBox2->setCurrentText(verwerk.ReadString(QStringLiteral("WVF TEKSLEER"), QStringLiteral("AGTERVOEGSEL"),
                                                 QStringLiteral("001")));
    const QString reconPeriod = verwerk.ReadString(QStringLiteral("IRP5"), QStringLiteral("RECONPER"),
                                                   QStringLiteral("201308"));
    Edit16->setText(verwerk.ReadString(QStringLiteral("FileName"), QStringLiteral("CREATE"),
                                       QStringLiteral("IRP5.26A")));
    Edit4->setText(verwerk.ReadString(QStringLiteral("WVF TEKSLEER"), QStringLiteral("VORIGEMAAND"),
                                      QStringLiteral("GEEN")));
    ComboBox3->setCurrentIndex(ComboBox3->findText(reconPeriod));
    followReturnFileName();
    writeCreationKeys(verwerk, TaxPeriod->lastYear());
}

// The file-name box holds the name of the return chosen ("IRP5.27F" for
// "202702"), unless the clerk typed a name of his own there.
void TTabbedJoernaalDlg::followReturnFileName()
{
    const QString name = returnFileName(ComboBox3->currentText());
    if (!name.isEmpty() && (Edit16->text().trimmed().isEmpty() || isReturnFileName(Edit16->text())))
        Edit16->setText(name);
}

void TTabbedJoernaalDlg::englishCaptions()
{
    SetCaption(QStringLiteral("Journals, Viewing and editing of payment history"));
    const QStringList titles{QStringLiteral("No"),
                             QStringLiteral("Name"),
                             QStringLiteral("UIF"),
                             QStringLiteral("BBB"),
                             QStringLiteral("BUIF"),
                             QStringLiteral("UIF2"),
                             QStringLiteral("Exclude"),
                             QStringLiteral("Employment status"),
                             QStringLiteral("Reason"),
                             QStringLiteral("Date employed"),
                             QStringLiteral("Dismassal date"),
                             QStringLiteral("ID no"),
                             QStringLiteral("Passport no"),
                             QStringLiteral("Position"),
                             QStringLiteral("Alpha no"),
                             QStringLiteral("Account no"),
                             QStringLiteral("Branch code"),
                             QStringLiteral("Account type"),
                             QStringLiteral("Bank"),
                             QStringLiteral("Date of birth"),
                             QStringLiteral("Full names"),
                             QStringLiteral("Surname"),
                             QStringLiteral("Active")};
    const QStringList fields = nameListFields();
    for (int column = 0; column < fields.size(); ++column) {
        ui::GridColumn settings = DBGrid7->Column(fields[column]);
        settings.title = titles.value(column);
        DBGrid7->SetColumn(settings);
    }
}

void TTabbedJoernaalDlg::FormShow()
{
    for (store::Table *table :
         {fd().Table20, fd().Table6, fd().Table12, fd().Table1, fd().Table21, fd().Table43, fd().Table44, fd().Table45,
          fd().Table46, fd().Table47, fd().Table48, fd().Table49, fd().Table_ETI, fd().TableNam})
        table->Open();
    for (store::Table *table : {Table2.get(), Table3.get(), TableSchedule.get()}) {
        table->SetDatabaseName(data::payrollFolder());
        table->Open();
    }
    store::Table &accounts = *fd().Table1;
    refreshSlotCodes(accounts);
    if (accounts.Locate(QStringLiteral("No"), 12))
        Edit2->setText(accounts.FieldByName(QStringLiteral("Plafon")).AsString());
    accounts.First();
    ComboBox2Change();
    LoadSignatureSettings();
    placePeriodEditor();
    if (PageControl3->currentWidget() == TabSheet14)
        TabSheet14Show();
    else if (PageControl3->currentWidget() == TabSheet13)
        TabSheet13Show();
    TaxPeriod->ComboBox3Change();
}

void TTabbedJoernaalDlg::writeCloseSettings()
{
    ini::IniFile verwerk(payrollFile(QStringLiteral("VERWERK.INI")));
    verwerk.WriteString(QStringLiteral("FileName"), QStringLiteral("CREATE"), Edit16->text());
    verwerk.WriteString(QStringLiteral("IRP5"), QStringLiteral("RECONPER"), ComboBox3->currentText());
}

void TTabbedJoernaalDlg::FormClose()
{
    HistoryPage->pageHidden();
    writeCloseSettings();
    CreatorInfo->save();
    for (store::Table *table : {fd().Tablemagt, fd().Table45})
        if (table->State() == store::DataSetState::Edit || table->State() == store::DataSetState::Insert)
            table->Post();
    fd().Table21->SetFiltered(false);
    for (store::Table *table : {fd().Tablemagt, fd().Table20,      fd().Table6,  fd().TableNam,       fd().Table12,
                                fd().Table1,    fd().Table21,      fd().Table43, fd().Table44,        fd().Table45,
                                fd().Table46,   fd().Table47,      fd().Table48, fd().Table49,        fd().Table_ETI,
                                fd().Table16,   fd().TableOntslag, Table2.get(), TableSchedule.get(), Table3.get()})
        table->Close();
    payslips::MailAddresses addresses = payslips::ReadMailAddresses(programFileFolder());
    addresses.UIF = Edit21->text();
    payslips::WriteMailAddresses(programFileFolder(), addresses);
    CDS_Signature->Close();
}

// The employee table as the returns pages want it: every employee in
// number order, with the employment spells beside it.
void TTabbedJoernaalDlg::reopenEmployees()
{
    store::Table &staff = *fd().Table12;
    for (store::Table *table : {fd().Table12, fd().Table16, fd().TableOntslag})
        table->Close();
    staff.SetIndexName(QStringLiteral("SNumeries"));
}

void TTabbedJoernaalDlg::TabSheet10Show()
{
    reopenEmployees();
    store::Table &staff = *fd().Table12;
    staff.SetMasterSource(fd().DataSource16);
    staff.SetMasterFields(QStringLiteral("Nommer"));
    for (store::Table *table : {fd().Table16, fd().Table12, fd().TableOntslag})
        table->Open();
    staff.Refresh();
    fd().Table16->Refresh();
    Options1->menuAction()->setVisible(true);
    HistoryPage->pageShown();
}

void TTabbedJoernaalDlg::TabSheet10Hide()
{
    Options1->menuAction()->setVisible(false);
    HistoryPage->pageHidden();
}

void TTabbedJoernaalDlg::TabSheet12Hide()
{
    CreatorInfo->save();
}

void TTabbedJoernaalDlg::TabSheet13Show()
{
    TabSheet10Show();
    Options1->menuAction()->setVisible(false);
    fd().Table_ETI->Open();
}

void TTabbedJoernaalDlg::TabSheet14Show()
{
    reopenEmployees();
    store::Table &staff = *fd().Table12;
    staff.SetMasterSource(nullptr);
    staff.SetMasterFields(QString());
    staff.Open();
    fd().TableOntslag->Open();
    staff.Refresh();
}

void TTabbedJoernaalDlg::Button9Click()
{
    os::OpenWithDesktop(QDir(data::ProgramFolder).filePath(QStringLiteral("WVFDeklarasie.pdf")));
}

}  // namespace kv::returns
