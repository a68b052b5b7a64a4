/*
 * Deletes one chosen folder below ProgramFolder from disk. The constructor builds the controls,
 * closes the open payroll and lists the candidates. After a selection OKButtonClick runs the whole
 * deletion in a fixed order: check the name, confirm, log in, release the database, remove
 * sub-folders, erase files, remove the folder itself. A step that stops leaves the dialog open,
 * and what was erased before it stays erased.
 */
#include "shell/Uitwisb.h"

#include "data/Globals.h"
#include "data/Unitdata.h"
#include "data/payrolls/PayrollFolderRules.h"
#include "platform/rtl/RtlErrors.h"
#include "platform/store/Database.h"
#include "platform/ui/ButtonRow.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorDisplay.h"
#include "shell/PayrollLogin.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QVBoxLayout>

namespace kv::shell {

using namespace data;

using ui::connectGuarded;

namespace {

// The erase failure of the OPG sub-folders is in English whatever the language.
const QString kEraseFailedEnglish = QStringLiteral("An error accurred while attempting to delete '");
// Both failure texts end in an open quote; eraseEntries appends the path and the closing quote, so
// a translation must keep that ending.
const QString kEraseFailedAfrikaans = QStringLiteral("Daar was 'n fout met die uitwis van '");
const QString kContainerName = QStringLiteral("OPG");

// Asked at each use, so a message follows the setting of that moment. Only the refusal and
// erase-failure texts depend on it; ToEng sets the captions to English regardless.
bool english()
{
    return mainWindow().Eng();
}

QString notAPayrollText(const QString &name)
{
    return english() ? QStringLiteral("'%1' is not a payroll folder in the program folder and cannot be deleted")
                           .arg(name)
                     : QStringLiteral("'%1' is nie 'n loonstelsel in die programvouer nie en kan nie uitgewis "
                                      "word nie")
                           .arg(name);
}

}  // namespace

TUitwisDlg::TUitwisDlg(QWidget *parent) : Form(parent)
{
    setObjectName(QStringLiteral("UitwisDlg"));
    SetCaption(QStringLiteral("Kies die loonstelsel om uit te wis"));
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox2 = new QListWidget(this);
    ListBox2->setObjectName(QStringLiteral("ListBox2"));
    ListBox2->hide();
    Panel1 = new QWidget(this);
    Panel2 = new QLabel(QStringLiteral("WAARSKUWING"), Panel1);
    Panel2->setAlignment(Qt::AlignCenter);
    Panel2->setAutoFillBackground(true);
    Label1 = new QLabel(QStringLiteral("WAARSKUWING:  Nadat die stelsel verwyder is, kan dit nie weer opgeroep word "
                                       "nie en is dan permanent verwyder"),
                        Panel1);
    Label1->setWordWrap(true);
    auto *panelColumn = new QVBoxLayout(Panel1);
    panelColumn->addWidget(Panel2);
    panelColumn->addWidget(Label1);
    OKButton = new QPushButton(QStringLiteral("Gaan Voort"), this);
    OKButton->setEnabled(false);
    CancelButton = new QPushButton(QStringLiteral("Kanselleer"), this);
    SetCancelButton(CancelButton);
    auto *col = new QVBoxLayout(this);
    col->addWidget(ListBox1);
    col->addWidget(ListBox2);
    col->addWidget(Panel1);
    col->addWidget(ui::okCancelRow(OKButton, CancelButton));
    // Must come before the timer starts, because Timer1Timer picks the next colours from the
    // m_panelColour set here.
    setPanelColours(Qt::white, Qt::red);
    Timer1 = new QTimer(this);
    // Colours swap every 400 ms, so a full white-red-white cycle takes 800 ms.
    Timer1->setInterval(400);
    connect(Timer1, &QTimer::timeout, this, &TUitwisDlg::Timer1Timer);
    connect(ListBox1, &QListWidget::itemSelectionChanged, this, &TUitwisDlg::ListBox1Click);
    connect(ListBox2, &QListWidget::itemSelectionChanged, this, &TUitwisDlg::ListBox1Click);
    connectGuarded(OKButton, &QPushButton::clicked, this, &TUitwisDlg::OKButtonClick);
    connectGuarded(CancelButton, &QPushButton::clicked, this, &TUitwisDlg::CancelButtonClick);
    // Runs after the controls exist, since FormCreate fills ListBox1 and ToEng rewrites the label
    // and button texts.
    ui::guarded(this, [this] { FormCreate(); });
    Timer1->start();
}

void TUitwisDlg::FormCreate()
{
    // The dialog never works on an open payroll.
    mainWindow().ClosePayroll();
    ListBox1->addItems(entriesWithoutExtension(ProgramFolder));
    ToEng();  // the dialog always speaks English
}

void TUitwisDlg::ToEng()
{
    SetCaption(QStringLiteral("Select the company to delete"));
    Label1->setText(
        QStringLiteral("WARNING:  After the company is deleted, it can no longer be opened and all data will be lost"));
    OKButton->setText(QStringLiteral("Delete"));
    CancelButton->setText(QStringLiteral("Cancel"));
}

void TUitwisDlg::ListBox1Click()
{
    // Also disables the button again when the selection is cleared.
    OKButton->setEnabled(!ListBox1->selectedItems().isEmpty());
}

// Remembers the background in m_panelColour as well as painting it, so the blink state and the
// visible colour stay in step.
void TUitwisDlg::setPanelColours(const QColor &background, const QColor &text)
{
    m_panelColour = background;
    QPalette p = Panel2->palette();
    p.setColor(QPalette::Window, background);
    p.setColor(QPalette::WindowText, text);
    Panel2->setPalette(p);
}

void TUitwisDlg::Timer1Timer()
{
    if (m_panelColour == QColor(Qt::white))
        setPanelColours(Qt::red, Qt::white);
    else
        setPanelColours(Qt::white, Qt::red);
    Panel2->repaint();
}

void TUitwisDlg::CancelButtonClick()
{
    SetModalResult(ui::mrCancel);
}

QString TUitwisDlg::payrollFolderOf(const QString &name)
{
    return QDir(ProgramFolder).filePath(name);
}

// ---------------------------------------------------------------- deleting

void TUitwisDlg::OKButtonClick()
{
    const QList<QListWidgetItem *> selected = ListBox1->selectedItems();
    if (selected.isEmpty())
        return;
    const QString name = selected.front()->text();
    const QString folder = payrollFolderOf(name);
    // Both checks come before the question and before anything is released or removed, as every
    // later step builds its paths from this name.
    if (!isPlainFolderName(name) || !isFolderDirectlyInside(ProgramFolder, folder)) {
        ui::MessageDlg(notAPayrollText(name), ui::mtError, ui::mbOK);
        return;
    }
    if (ui::MessageDlg(QStringLiteral("Delete '%1' permanently?").arg(name), ui::mtWarning, ui::mbYesNo) != ui::mrYes)
        return;
    // Compared in upper case, so a folder listed as "Opg" is also treated as the container and
    // skips the log-in.
    const bool container = name.toUpper() == kContainerName;
    if (!container && !logInToPayroll(folder))
        return;
    // Has to follow the log-in and precede the first removal, so that the tables are closed when
    // their files go.
    releaseFolder(folder);
    if (container && !emptyContainer(folder))
        return;
    // Must precede eraseEntries, which stops with an error at the first real sub-folder it meets.
    removePdfFolders(folder);
    if (!eraseEntries(folder, english() ? kEraseFailedEnglish : kEraseFailedAfrikaans))
        return;
    removeEmptiedFolder(folder);
    ui::MessageDlg(QStringLiteral("'%1' was successfully deleted").arg(name), ui::mtInformation, ui::mbOK);
    SetModalResult(ui::mrOk);
}

void TUitwisDlg::releaseFolder(const QString &folder)
{
    // No table of the data module, and no connection, may hold the folder's
    // database while it is removed; a payroll made later under the same name
    // must get a database of its own.
    if (Formdata)
        Formdata->closeAll();
    store::Session::instance().close(folder);
}

bool TUitwisDlg::emptyContainer(const QString &folder)
{
    // Drops the names of an earlier attempt. If that one removed sub-folder A and stopped at B, a
    // stale A would be tried again and its removal would fail.
    ListBox2->clear();
    ListBox2->addItems(entriesWithoutExtension(folder));
    for (int i = 0; i < ListBox2->count(); ++i) {
        const QString sub = QDir(folder).filePath(ListBox2->item(i)->text());
        if (!eraseEntries(sub, kEraseFailedEnglish))
            return false;
        removeEmptiedFolder(sub);
    }
    return true;
}

// Stops at the first entry it cannot erase: with three files and the second one locked, the first
// is gone and the third untouched.
bool TUitwisDlg::eraseEntries(const QString &folder, const QString &errorText)
{
    for (const QString &entry : visibleEntries(folder)) {
        const QString path = QDir(folder).filePath(entry);
        // A sub-folder is not erased: only the PDF folders are removed whole.
        const QFileInfo info(path);
        // QFileInfo::isDir follows links, so the isSymLink test lets a link to a folder go to
        // QFile::remove instead of being refused as a folder.
        const bool erased = !(info.isDir() && !info.isSymLink()) && QFile::remove(path);
        if (!erased) {
            ui::MessageDlg(errorText + QDir::toNativeSeparators(path) + QLatin1Char('\''), ui::mtError, ui::mbOK);
            return false;
        }
    }
    return true;
}

void TUitwisDlg::removePdfFolders(const QString &folder)
{
    for (const QString &name : {QStringLiteral("PDFPayslips"), QStringLiteral("PDFKlokDetail")}) {
        const QString path = findEntryIgnoringCase(folder, name);
        // A link with one of these names is not followed here; it is left to eraseEntries.
        if (!path.isEmpty() && QFileInfo(path).isDir() && !QFileInfo(path).isSymLink())
            removeFolderTreeInside(ProgramFolder, path);
    }
}

void TUitwisDlg::removeEmptiedFolder(const QString &folder)
{
    const QFileInfo info(folder);
    // rmdir takes the name relative to its parent and removes only an empty folder. Anything left
    // inside therefore ends in the exception, which skips the success message and keeps the dialog
    // from closing with mrOk.
    if (!info.dir().rmdir(info.fileName()))
        throw rtl::InOutError(QStringLiteral("Cannot remove the folder '%1'").arg(QDir::toNativeSeparators(folder)),
                              folder);
}

}  // namespace kv::shell
