#include "shell/OpenBoxdir.h"

#include "data/Globals.h"
#include "data/PayrollFolders.h"
#include "data/TemplateSet.h"
#include "data/Unitdata.h"
#include "data/open/AutoBackup.h"
#include "data/open/PayrollArchive.h"
#include "platform/rtl/DateText.h"
#include "platform/rtl/Errors.h"
#include "platform/rtl/RtlErrors.h"
#include "platform/store/Database.h"
#include "platform/ui/ButtonRow.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorDisplay.h"
#include "shell/BackupProgress.h"
#include "shell/PasswordDlg.h"

#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <exception>
#include <vector>

namespace kv::shell {

using namespace data;

using ui::connectGuarded;

namespace {

constexpr int kListHeight = 370;
constexpr int kBackupListHeight = 730;

// A backup archive of the payroll: the payroll's name followed by an
// extension beginning with "z" (ABC.ZIP, abc.z01), letter case ignored.
// ABC_1.ZIP and ABC_autobk_5.zip belong to other series.
bool isBackupOf(const QString &fileName, const QString &payroll)
{
    return !payroll.isEmpty() && fileName.startsWith(payroll + QLatin1String(".z"), Qt::CaseInsensitive);
}

QString lastWriteText(const QDateTime &when)
{
    return rtl::DateToStr(when.date()) + QLatin1Char(' ') + when.time().toString(QStringLiteral("HH:mm:ss"));
}

QString errorText(const std::exception &e)
{
    if (const auto *error = dynamic_cast<const KovaldiError *>(&e))
        return error->message();
    return QString::fromLocal8Bit(e.what());
}

// The data module's tables and queries, in the order they were created.
std::vector<store::DataSet *> dataModuleComponents()
{
    std::vector<store::DataSet *> components;
    for (ComponentGroup group : {ComponentGroup::Live, ComponentGroup::Upgrade, ComponentGroup::Export})
        for (store::Table *table : Formdata->tables(group))
            components.push_back(table);
    for (store::Query *query : {Formdata->Query1, Formdata->Query2, Formdata->Query3, Formdata->Query4, Formdata->Query5})
        components.push_back(query);
    return components;
}

QTreeWidget *newList(QWidget *parent, const QString &name, const QStringList &columns, const QList<int> &widths)
{
    auto *list = new QTreeWidget(parent);
    list->setObjectName(name);
    list->setColumnCount(int(columns.size()));
    list->setHeaderLabels(columns);
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    for (int i = 0; i < widths.size(); ++i)
        list->setColumnWidth(i, widths[i]);
    return list;
}

QPushButton *newButton(QWidget *parent, const QString &name, const QString &caption)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

}  // namespace

TOpenBoxdir::TOpenBoxdir(QWidget *parent) : Form(parent), FirmaTable(std::make_unique<store::Table>(QStringLiteral("FirmaTable")))
{
    setObjectName(QStringLiteral("OpenBoxdir"));
    SetCaption(QStringLiteral("Open"));
    FirmaTable->SetTableName(QStringLiteral("FIRMA"));
    buildControls();
    ui::guarded(this, [this] { FormCreate(); });
}

TOpenBoxdir::~TOpenBoxdir()
{
    FirmaTable->Close();
}

void TOpenBoxdir::buildControls()
{
    StelList = newList(this, QStringLiteral("StelList"), {QStringLiteral("Naam"), QStringLiteral("Firmanaam")}, {170, 145});
    StaticText1 = new QLabel(QStringLiteral("Select a payroll"), this);
    StaticText1->setObjectName(QStringLiteral("StaticText1"));
    Progress1 = new ui::ProgressBar(this);
    Progress1->setObjectName(QStringLiteral("Progress1"));
    Progress1->setTextVisible(false);

    OKButton = newButton(this, QStringLiteral("OKButton"), QStringLiteral("Open"));
    OKButton->setDefault(true);
    CancelButton = newButton(this, QStringLiteral("CancelButton"), QStringLiteral("Cancel"));
    SetCancelButton(CancelButton);
    BitBtn3 = newButton(this, QStringLiteral("BitBtn3"), QStringLiteral("Show backups"));
    BitBtn2 = newButton(this, QStringLiteral("BitBtn2"), QStringLiteral("&Restore and Replace"));
    BitBtn1 = newButton(this, QStringLiteral("BitBtn1"), QStringLiteral("Auto backup"));
    BitBtn1->hide();
    OKButton->setEnabled(false);
    BitBtn2->setEnabled(false);

    Panel1 = new QGroupBox(QStringLiteral("Available list of backups for this payroll"), this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    StelselList1 = newList(Panel1, QStringLiteral("StelselList1"), {QStringLiteral("Name"), QStringLiteral("DateTime")},
                           {150, 200});
    (new QVBoxLayout(Panel1))->addWidget(StelselList1);
    Panel1->hide();

    auto *buttons = new ui::ButtonRow({{OKButton, ui::ButtonRow::AcceptRole},
                                       {CancelButton, ui::ButtonRow::RejectRole},
                                       {BitBtn3, ui::ButtonRow::ActionRole},
                                       {BitBtn2, ui::ButtonRow::ActionRole},
                                       {BitBtn1, ui::ButtonRow::ActionRole}},
                                      this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(StelList, 1);
    layout->addWidget(StaticText1);
    layout->addWidget(Progress1);
    layout->addWidget(buttons);
    layout->addWidget(Panel1, 1);

    connectGuarded(StelList, &QTreeWidget::itemSelectionChanged, this, &TOpenBoxdir::StelListChange);
    connectGuarded(OKButton, &QPushButton::clicked, this, &TOpenBoxdir::OKButtonClick);
    connectGuarded(CancelButton, &QPushButton::clicked, this, &TOpenBoxdir::CancelButtonClick);
    connectGuarded(BitBtn3, &QPushButton::clicked, this, &TOpenBoxdir::BitBtn3Click);
    connectGuarded(BitBtn2, &QPushButton::clicked, this, &TOpenBoxdir::BitBtn2Click);
    connectGuarded(BitBtn1, &QPushButton::clicked, this, &TOpenBoxdir::BitBtn1Click);
    connectGuarded(StelselList1, &QTreeWidget::itemClicked, this, &TOpenBoxdir::StelselList1Click);
}

// ---------------------------------------------------------------- the list

void TOpenBoxdir::FormCreate()
{
    for (const PayrollFolderEntry &entry : payrollFolders(ProgramFolder)) {
        if (entry.problem.isEmpty())
            addPayrollRow(ProgramFolder, entry.name);
        else
            addDamagedRow(entry.name, entry.problem);
    }
    // Keep no connection to the last folder read.
    FirmaTable->SetDatabaseName(QString());
    resize(width(), kListHeight);
    if (mainWindow().Eng())
        ToEng();
}

// A folder whose company table cannot be read shows the error and is left
// out; a damaged database is listed with its damage in place of the company.
void TOpenBoxdir::addPayrollRow(const QString &programFolder, const QString &name)
{
    ui::guarded(this, [&] {
        QString company;
        try {
            company = readCompanyName(QDir(programFolder).filePath(name));
        } catch (const DatabaseError &e) {
            if (!store::isDamageCode(e.code()))
                throw;
            addDamagedRow(name, databaseProblemText(e.code()));
            return;
        }
        new QTreeWidgetItem(StelList, {name, company});
    });
    FirmaTable->Close();
}

// The damage in the company's column, whole in its tip when it is cut.
void TOpenBoxdir::addDamagedRow(const QString &name, const QString &problem)
{
    auto *row = new QTreeWidgetItem(StelList, {name, problem});
    row->setToolTip(1, problem);
}

QString TOpenBoxdir::readCompanyName(const QString &payrollFolder)
{
    FirmaTable->SetDatabaseName(payrollFolder);
    FirmaTable->Open();
    auto closeTable = qScopeGuard([this] { FirmaTable->Close(); });
    FirmaTable->First();
    return FirmaTable->IsEmpty() ? QString() : FirmaTable->FieldByName(QStringLiteral("FirmaNaam")).AsString();
}

void TOpenBoxdir::ToEng()
{
    SetCaption(QStringLiteral("Select company to open"));
}

QString TOpenBoxdir::selectedRowName() const
{
    const QList<QTreeWidgetItem *> rows = StelList->selectedItems();
    return rows.isEmpty() ? QString() : rows.first()->text(0);
}

void TOpenBoxdir::StelListChange()
{
    Panel1->hide();
    // Nothing stays ticked out of sight for another payroll's restore.
    StelselList1->clear();
    resize(width(), kListHeight);
    const QString name = selectedRowName();
    OKButton->setEnabled(!name.isEmpty());
    BitBtn2->setEnabled(!name.isEmpty());
    if (name.isEmpty())
        return;
    m_selectedStelsel = name.left(SelectedStelselLength);
    StaticText1->setText(name);
}

void TOpenBoxdir::CancelButtonClick()
{
    SetModalResult(ui::mrCancel);
}

// ---------------------------------------------------------------- opening

void TOpenBoxdir::OKButtonClick()
{
    const QString name = selectedRowName();
    if (name.isEmpty())
        return;
    const QString folder = QDir(ProgramFolder).filePath(name);
    if (!payrollReadable(folder))
        return;
    bool opened = false;
    try {
        opened = openPayroll(name, folder);
    } catch (...) {
        // A failure leaves no payroll half open.
        mainWindow().ClosePayroll();
        throw;
    }
    if (opened)
        SetModalResult(ui::mrOk);
}

// The payroll's name, the automatic backup, the data module pointed at the
// folder and the log-in, then the rest of the open. A data error before the
// log-in is reported as an unreadable payroll.
bool TOpenBoxdir::openPayroll(const QString &name, const QString &payrollFolder)
{
    mainWindow().SetStelsel(name);
    try {
        if (!enterPayroll(payrollFolder))
            return false;
    } catch (const AbortError &) {
        throw;
    } catch (const KovaldiError &e) {
        refuseUnreadable(payrollFolder, e.message());
        return false;
    }
    // Only a payroll that was opened and logged into is backed up: a refused
    // log-in or an unreadable database writes no archive over a good one.
    AutoBackupSettings(ProgramFolder).SetStelsel(name.left(SelectedStelselLength));
    BitBtn1Click();
    finishOpening();
    return true;
}

// A folder that vanished or whose database cannot be read is refused before
// anything is written, into it or about it.
bool TOpenBoxdir::payrollReadable(const QString &payrollFolder)
{
    const PayrollFolderCheck check = checkPayrollFolder(payrollFolder);
    if (check.payroll)
        return true;
    refuseUnreadable(payrollFolder, check.problem);
    return false;
}

void TOpenBoxdir::refuseUnreadable(const QString &payrollFolder, const QString &reason)
{
    mainWindow().ClosePayroll();
    const QString text = reason.isEmpty()
                             ? QStringLiteral("The payroll in %1 cannot be read.").arg(QDir::toNativeSeparators(payrollFolder))
                             : QStringLiteral("The payroll in %1 cannot be read: %2").arg(QDir::toNativeSeparators(payrollFolder), reason);
    ui::MessageDlg(text, ui::mtError, ui::mbOK);
}

// The payroll folder becomes current, the data module is pointed at it and
// the user logs in. False (with the payroll closed again) when a data-module
// table is still open or the log-in is refused.
bool TOpenBoxdir::enterPayroll(const QString &payrollFolder)
{
    if (!QDir::setCurrent(payrollFolder))
        throw rtl::InOutError(QStringLiteral("Cannot make %1 the current folder").arg(payrollFolder), payrollFolder);
    if (!dataModuleIdle()) {
        mainWindow().ClosePayroll();
        return false;
    }
    const int components = int(dataModuleComponents().size());
    Progress1->SetMin(0);
    Progress1->SetMax(components);
    Progress1->SetPosition(0);
    Formdata->pointAt(payrollFolder, ProgramFolder);
    // Files that a killed program left beside its transaction follow the
    // transaction: in place when it committed, else gone.
    settlePayrollFiles(payrollFolder);
    ensurePayrollTables(payrollFolder);
    ensureSourceCodes(payrollFolder);  // a payroll of an earlier version has an empty list
    Progress1->SetPosition(components);

    bool loggedIn = false;
    {
        TPasswordDlg login(this);
        login.ShowModal();
        loggedIn = login.Tag() == 1;
    }
    Progress1->SetPosition(0);
    if (!loggedIn)
        mainWindow().ClosePayroll();
    return loggedIn;
}

// A table or query that is still open would be pointed away from under its
// user; the first one found is named and the open refused.
bool TOpenBoxdir::dataModuleIdle()
{
    for (store::DataSet *component : dataModuleComponents()) {
        if (component->Active()) {
            ui::ShowMessage(component->Name() + QStringLiteral(" - is active"));
            return false;
        }
    }
    return true;
}

// After the log-in: one company record, the main window in its
// payroll-open state with the company name as caption, the birthday list
// and the payroll's name for the employee form. The data module's pointAt
// has already pointed EMP_Detail and Recon_Detail at the program folder.
void TOpenBoxdir::finishOpening()
{
    trimCompanyTable();
    mainWindow().SwitchToPayrollOpen(companyName());
    fillPayrollNames();
}

void TOpenBoxdir::trimCompanyTable()
{
    store::Table *firma = Formdata->Tablemagt;
    firma->Open();
    auto closeTable = qScopeGuard([firma] { firma->Close(); });
    store::Transaction transaction(firma->database());
    while (firma->RecordCount() > 1) {
        firma->Last();
        firma->Delete();
    }
    transaction.commit();
}

QString TOpenBoxdir::companyName()
{
    store::Table *firma = Formdata->Tablemagt;
    firma->Open();
    auto closeTable = qScopeGuard([firma] { firma->Close(); });
    firma->First();
    return firma->IsEmpty() ? QString() : firma->FieldByName(QStringLiteral("FirmaNaam")).AsString();
}

// An error in the birthday list is shown and ends only that form.
void TOpenBoxdir::fillPayrollNames()
{
    store::ClientDataSet *names = Formdata->CDS_StelselNaam;
    names->CreateDataSet();
    names->Append();
    names->FieldByName(QStringLiteral("StelselNaam")).SetAsString(mainWindow().Stelsel());
    names->Post();
}

// The automatic backup of the payroll named in "Autobackup.ini". A failure
// is reported and the open goes on; the counter advances either way. A
// damaged database is not backed up at all: the clerk is told which file it
// is, and the counter stays, so that no sound archive is replaced.
void TOpenBoxdir::BitBtn1Click()
{
    AutoBackupSettings settings(ProgramFolder);
    const QString stelsel = settings.Stelsel();
    const int number = nextAutoBackupNumber(settings.Teller());
    try {
        ui::TProgressForm progress(this);
        progress.Progress->SetPosition(0);
        progress.Show();
        writePayrollArchive(autoBackupArchivePath(ProgramFolder, stelsel, number), QDir(ProgramFolder).filePath(stelsel),
                            ProgramFolder, [&progress](const QString &entry, int index, int total) {
                                progress.Progress->SetMax(total);
                                progress.Progress->SetPosition(index);
                                progress.SetStatus(entry);
                            });
    } catch (const DamagedDatabaseError &e) {
        ui::MessageDlg(QStringLiteral("The automatic backup was not taken: the database %1 is damaged (%2).")
                           .arg(QDir::toNativeSeparators(e.file()), e.problems().join(QStringLiteral("; "))),
                       ui::mtError, ui::mbOK);
        return;
    } catch (const std::exception &e) {
        ui::ShowMessage(QStringLiteral("Exception: ") + errorText(e));
    }
    settings.SetTeller(number);
    ui::ShowMessage(QStringLiteral("Auto backup complete"));
}

// ---------------------------------------------------------------- backups

void TOpenBoxdir::BitBtn3Click()
{
    OKButton->setEnabled(false);
    Panel1->show();
    resize(width(), kBackupListHeight);
    StelselList1->clear();
    const QFileInfoList files =
        QDir(ProgramFolder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &file : files) {
        if (!isBackupOf(file.fileName(), m_selectedStelsel))
            continue;
        auto *row = new QTreeWidgetItem(StelselList1, {file.fileName(), lastWriteText(file.lastModified())});
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        row->setCheckState(0, Qt::Unchecked);
    }
}

void TOpenBoxdir::StelselList1Click()
{
    BitBtn2->setEnabled(true);
}

void TOpenBoxdir::BitBtn2Click()
{
    const QStringList archives = tickedArchives();
    if (archives.isEmpty()) {
        ui::MessageDlg(QStringLiteral("No backup archive was chosen: tick the one to restore in the list of backups. "
                                      "Nothing was restored."),
                       ui::mtWarning, ui::mbOK);
        return;
    }
    if (ui::MessageDlg(QStringLiteral("Restore selected company - are you sure?"), ui::mtWarning, ui::mbYesNo) != ui::mrYes
        || ui::MessageDlg(QStringLiteral("Final warning : The existing company or payroll will be replaced by the selected "
                                         "backup - are you sure?"),
                          ui::mtWarning, ui::mbYesNo)
               != ui::mrYes) {
        BitBtn2->setEnabled(false);
        return;
    }
    for (const QString &archive : archives)
        restoreArchive(archive);
    ui::MessageDlg(QStringLiteral("Restoring of selected payroll complete"), ui::mtInformation, ui::mbOK);
}

QStringList TOpenBoxdir::tickedArchives() const
{
    QStringList names;
    for (int i = 0; i < StelselList1->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = StelselList1->topLevelItem(i);
        if (row->checkState(0) == Qt::Checked)
            names << row->text(0);
    }
    return names;
}

// The archive <name>.<ext> of the program folder goes over the payroll
// folder <name>.
void TOpenBoxdir::restoreArchive(const QString &fileName)
{
    mainWindow().ClosePayroll();
    TBackupProgressForm progress(this);
    progress.Progress->SetPosition(0);
    progress.StelselLabel->setText(fileName);
    m_restoreProgress = &progress;
    setEnabled(false);
    auto done = qScopeGuard([this] {
        m_restoreProgress = nullptr;
        setEnabled(true);
    });
    progress.Show();
    progress.Repaint();
    const QString archive = QDir(ProgramFolder).filePath(fileName);
    const QString payrollFolder = QDir(ProgramFolder).filePath(fileName.left(fileName.size() - 4));
    restorePayrollArchive(archive, payrollFolder, [this](const QString &entry, int index, int total) {
        ZipFileProgress(entry, index, total);
    });
}

void TOpenBoxdir::ZipFileProgress(const QString &fileName, int index, int total)
{
    if (!m_restoreProgress)
        return;
    m_restoreProgress->LeerLabel->setText(fileName);
    m_restoreProgress->Progress->SetMax(total);
    m_restoreProgress->Progress->SetPosition(index);
    m_restoreProgress->Repaint();
}

}  // namespace kv::shell
