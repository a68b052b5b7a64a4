/*
 * Leads the user through a stack of pages to back up or restore payrolls as zip archives, and then
 * carries out the work. VoortButtonClick and TerugButtonClick decide the next page from the
 * current one and the backup/restore choice; a backup picks payrolls and then a place, a restore
 * picks a place and then archives. The ticks and radio buttons are the only record of these
 * choices, and makeBackups and restoreBackups read them when they start. Each payroll is handled
 * on its own, so one failure does not stop the others, and runOutcome sums up the result. Archives
 * written successfully are collected in m_written, which sendMail passes on.
 */
#include "shell/BackupForm.h"

#include "data/Globals.h"
#include "data/PayrollFolders.h"
#include "data/open/PayrollArchive.h"
#include "platform/ini/IniFile.h"
#include "payslips/MailSender.h"
#include "platform/os/Os.h"
#include "platform/rtl/Errors.h"
#include "platform/rtl/TextFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorDisplay.h"
#include "platform/ui/WaitCursor.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <exception>
#include <utility>

namespace kv::shell {

using ui::connectGuarded;

namespace {

// Plain text is set explicitly because a QLabel otherwise guesses the format and could take text
// that looks like markup for rich text.
QLabel *wrapped(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// The stretch at the end keeps the lines at the top. addHelp() counts on it being the last item of
// the layout and on the layout being a QVBoxLayout.
QWidget *textPage(const QStringList &lines, QWidget *parent)
{
    auto *page = new QWidget(parent);
    auto *col = new QVBoxLayout(page);
    for (const QString &line : lines)
        col->addWidget(wrapped(line, page));
    col->addStretch();
    return page;
}

// The boxes to tick are not made here: an item gets one when the fill methods set its check state.
// The highlighted row has no bearing on what is processed, since tickedTexts() looks at check
// states alone.
QTreeWidget *tickList(const QStringList &headers, const QString &name, QWidget *parent)
{
    auto *list = new QTreeWidget(parent);
    list->setObjectName(name);
    list->setHeaderLabels(headers);
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

// Returns column 0 of the ticked rows in list order. The callers build paths from these texts, so
// column 0 must stay the bare payroll name or archive file name and not a decorated caption.
QStringList tickedTexts(const QTreeWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        if (list->topLevelItem(i)->checkState(0) == Qt::Checked)
            out << list->topLevelItem(i)->text(0);
    }
    return out;
}

void showException(const QString &text)
{
    ui::MessageDlg(QStringLiteral("Exception: ") + text, ui::mtError, ui::mbOK);
}

// Runs one archive step; a failure is reported, its text kept in `failure`
// when given, and the next one goes on.
template <typename Step>
bool reported(Step step, QString *failure = nullptr)
{
    QString text;
    try {
        step();
        return true;
    } catch (const KovaldiError &e) {
        // This text is already a QString, whereas what() of a standard exception is bytes that
        // have to be decoded from the local encoding.
        text = e.message();
    } catch (const std::exception &e) {
        text = QString::fromLocal8Bit(e.what());
    }
    showException(text);
    // On success `failure` is left as it was, so callers hand in a fresh, empty string for each
    // payroll.
    if (failure)
        *failure = text;
    return false;
}

// The closing words of a backup or restore run: its own word of success
// ("Backup complete", "Restore completed") when every payroll went through,
// otherwise which payrolls did and which did not, each with its reason.
struct RunWords {
    // `done` and `notDone` are headings without a colon; runOutcome() adds it.
    QString complete, incomplete, done, notDone;
};

const RunWords kBackupWords{QStringLiteral("Backup complete"), QStringLiteral("The backup is not complete."),
                            QStringLiteral("Backed up"), QStringLiteral("Not backed up")};
const RunWords kRestoreWords{QStringLiteral("Restore completed"), QStringLiteral("The restore is not complete."),
                             QStringLiteral("Restored"), QStringLiteral("Not restored")};

// With ABC and DEF done and GHI failed for the reason "disk full", the backup text has four lines:
// "The backup is not complete.", "Backed up: ABC, DEF", "Not backed up:" and "GHI: disk full".
QString runOutcome(const RunWords &words, const QStringList &done, const QList<std::pair<QString, QString>> &failed)
{
    if (failed.isEmpty())
        return words.complete;
    // Both values go into one arg() call, which fills the places in a single pass; with chained
    // calls a "%1" or "%2" inside a payroll name could be taken for a place to fill.
    QStringList lines{words.incomplete,
                      QStringLiteral("%1: %2")
                          .arg(words.done, done.isEmpty() ? QStringLiteral("none") : done.join(QStringLiteral(", "))),
                      words.notDone + QLatin1Char(':')};
    for (const auto &[payroll, reason] : failed)
        lines << QStringLiteral("%1: %2").arg(payroll, reason);
    return lines.join(QLatin1Char('\n'));
}

// The payroll an archive holds, by its name: "ABC.ZIP", "ABC_3.ZIP" and
// "ABC_autobk_12.zip" are backups of ABC, unless the archive holds a payroll
// named by the whole stem ("ABC_3").
QString payrollOfArchive(const QString &archivePath)
{
    static const QRegularExpression extension(QStringLiteral("\\.zip$"), QRegularExpression::CaseInsensitiveOption);
    // Anchored at the end, so just one suffix is removed: the stem "ABC_3_2" becomes "ABC_3", not
    // "ABC".
    static const QRegularExpression number(QStringLiteral("(_autobk_\\d+|_\\d+)$"));
    const QString stem = QFileInfo(archivePath).fileName().remove(extension);
    const QString payroll = QString(stem).remove(number);
    // Without a numeric suffix the name is unambiguous and the archive is not opened. Past this
    // point it is read, which can fail, so restoreBackups() calls this function inside reported().
    if (payroll == stem)
        return payroll;
    QStringList names;
    for (const zip::ZipEntry &entry : zip::ZipArchive(archivePath).entries())
        names << entry.name;
    const QString here = data::rootRelativePath(data::ProgramFolder);
    // An empty result means that the archive has no folder for the whole stem, so the number was
    // only a backup number. "ABC_3.ZIP" therefore yields "ABC_3" if that payroll is inside,
    // otherwise "ABC".
    return data::payrollFolderInArchive(names, stem, here).isEmpty() ? payroll : stem;
}

}  // namespace

TBackupForm::TBackupForm(QWidget *parent) : Form(parent)
{
    setObjectName(QStringLiteral("BackupForm"));
    SetCaption(QStringLiteral("Backup/Restore"));
    NB = new QStackedWidget(this);
    NB->setObjectName(QStringLiteral("NB"));
    // The pages come first because the fill calls at the end of the constructor use the lists
    // created there. showPage() in turn needs both navigation buttons, so it has to follow their
    // creation.
    buildPages();
    VoortButton = new QPushButton(QStringLiteral("Next"), this);
    VoortButton->setObjectName(QStringLiteral("VoortButton"));
    VoortButton->setDefault(true);
    TerugButton = new QPushButton(QStringLiteral("Go Back"), this);
    TerugButton->setObjectName(QStringLiteral("TerugButton"));
    TerugButton->setEnabled(false);
    BitBtn3 = new QPushButton(QStringLiteral("Cancel"), this);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    SetCancelButton(BitBtn3);
    connectGuarded(VoortButton, &QPushButton::clicked, this, &TBackupForm::VoortButtonClick);
    connectGuarded(TerugButton, &QPushButton::clicked, this, &TBackupForm::TerugButtonClick);
    connectGuarded(BitBtn3, &QPushButton::clicked, this, &TBackupForm::BitBtn3Click);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(TerugButton);
    buttons->addWidget(VoortButton);
    buttons->addWidget(BitBtn3);
    auto *col = new QVBoxLayout(this);
    col->addWidget(NB);
    col->addLayout(buttons);
    resize(560, 400);

    fillPayrolls();
    fillDisks();
    // Called by hand because HddCheck was ticked before its signal was connected; without this
    // call DiskList would start out enabled although the installation directory is chosen.
    HddCheckClick();
    showPage(StartPage);
}

// The pages must be added to NB in the order of the enum Page, since page() and showPage() convert
// directly between the enum value and the stack index. A new page needs its enum value at the same
// position.
void TBackupForm::buildPages()
{
    QWidget *start = textPage({QStringLiteral("Click 'Next' to get started ..."),
                               QStringLiteral("This assistant will help you back up or restore Kovaldi files.")},
                              NB);
    addHelp(start);
    NB->addWidget(start);

    auto *keuse = new QWidget(NB);
    auto *keuseCol = new QVBoxLayout(keuse);
    keuseCol->addWidget(wrapped(QStringLiteral("Select the task you want to perform"), keuse));
    RugsteunCheck = new QRadioButton(QStringLiteral("Backup a payroll"), keuse);
    RugsteunCheck->setObjectName(QStringLiteral("RugsteunCheck"));
    RugsteunCheck->setChecked(true);
    HerwinCheck = new QRadioButton(QStringLiteral("Restore a payroll"), keuse);
    HerwinCheck->setObjectName(QStringLiteral("HerwinCheck"));
    Label13 = wrapped(QStringLiteral("Backups numbered \"_1\" to \"_8\" are previous backups with \"_8\" the oldest."),
                      keuse);
    Label13->setObjectName(QStringLiteral("Label13"));
    // Backup is the preselected task, so the note on numbered backups starts hidden;
    // HerwinCheckClick() shows it for a restore.
    Label13->hide();
    keuseCol->addWidget(RugsteunCheck);
    keuseCol->addWidget(HerwinCheck);
    keuseCol->addWidget(Label13);
    keuseCol->addWidget(wrapped(QStringLiteral("Auto backups are clearly indicated. The numbers start at \"_1\" and "
                                               "increments up to \"_100\" where after it will start again at \"_1\" "
                                               "and replace the existing auto backups"),
                                keuse));
    keuseCol->addStretch();
    // Radio buttons with the same parent exclude each other, so RugsteunCheck toggles whenever the
    // choice changes in either direction, and one connection is enough. HerwinCheck already has
    // its new state when the signal arrives.
    connectGuarded(RugsteunCheck, &QRadioButton::toggled, this, &TBackupForm::HerwinCheckClick);
    NB->addWidget(keuse);

    auto *stelsel = new QWidget(NB);
    auto *stelselCol = new QVBoxLayout(stelsel);
    stelselCol->addWidget(wrapped(QStringLiteral("Select the payroll(s) to back up:"), stelsel));
    StelselList = tickList({QStringLiteral("Payroll")}, QStringLiteral("StelselList"), stelsel);
    stelselCol->addWidget(StelselList);
    NB->addWidget(stelsel);

    auto *waar = new QWidget(NB);
    auto *waarCol = new QVBoxLayout(waar);
    waarCol->addWidget(wrapped(QStringLiteral("Select the destination where the backup should be stored or from "
                                              "where it should be restored:"),
                               waar));
    HddCheck = new QRadioButton(QStringLiteral("Kovaldi installation directory"), waar);
    HddCheck->setObjectName(QStringLiteral("HddCheck"));
    HddCheck->setChecked(true);
    HDD2check = new QRadioButton(QStringLiteral("Flash Drive or Netwerk HDD "), waar);
    HDD2check->setObjectName(QStringLiteral("HDD2check"));
    DiskList = new QListWidget(waar);
    DiskList->setObjectName(QStringLiteral("DiskList"));
    waarCol->addWidget(HddCheck);
    waarCol->addWidget(HDD2check);
    waarCol->addWidget(DiskList);
    // One connection serves both buttons here too, because HddCheck and HDD2check share the parent
    // `waar`.
    connectGuarded(HddCheck, &QRadioButton::toggled, this, &TBackupForm::HddCheckClick);
    NB->addWidget(waar);

    // This page holds only text; the backup itself starts when the button, now reading "Finish",
    // is clicked on it.
    NB->addWidget(textPage({QStringLiteral("All necessary information has been obtained and the backup can start now."),
                            QStringLiteral("Make sure there is a Flash Drive or clean stiffy in the computer if you "
                                           "have chosen to back up on one."),
                            QStringLiteral("Then click 'Finish'")},
                           NB));

    auto *backups = new QWidget(NB);
    auto *backupsCol = new QVBoxLayout(backups);
    backupsCol->addWidget(wrapped(QStringLiteral("Select the payroll to be restored:"), backups));
    BackupList = tickList({QStringLiteral("Payroll"), QStringLiteral("Last Backup")}, QStringLiteral("BackupList"),
                          backups);
    BackupList->header()->resizeSection(0, 300);
    BackupList->header()->resizeSection(1, 200);
    backupsCol->addWidget(BackupList);
    NB->addWidget(backups);

    NB->addWidget(textPage({QStringLiteral("All necessary information has been obtained and the restoring process "
                                           "can now begin."),
                            QStringLiteral("Make sure that the previous backed up payroll is available on the "
                                           "computer."),
                            QStringLiteral("Then click 'Finish'")},
                           NB));

    auto *mail = new QWidget(NB);
    auto *mailCol = new QVBoxLayout(mail);
    mailCol->addWidget(wrapped(QStringLiteral("Fill in the fields below before sending the customized backup to "
                                              "Kovaldi SUPPORT by email."),
                               mail));
    mailCol->addWidget(wrapped(QStringLiteral("Name of Sender :"), mail));
    Edit1 = new QLineEdit(mail);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    mailCol->addWidget(Edit1);
    mailCol->addWidget(wrapped(QStringLiteral("Provide brief description of error or problem  (may not be empty)"), mail));
    Memo1 = new QPlainTextEdit(mail);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    mailCol->addWidget(Memo1);
    NB->addWidget(mail);

    auto *sent = new QWidget(NB);
    auto *sentCol = new QVBoxLayout(sent);
    // Stays empty until sendMail() fills in the outcome, just before it shows this page.
    SentLabel = wrapped(QString(), sent);
    SentLabel->setObjectName(QStringLiteral("SentLabel"));
    SentLabel->setStyleSheet(QStringLiteral("font-weight: bold;"));
    sentCol->addWidget(SentLabel);
    sentCol->addWidget(wrapped(QStringLiteral("In the event of an error message being received that the email was not "
                                              "sent, you should try again later, or bring it to the attention of "
                                              "Kovaldi."),
                               sent));
    sentCol->addStretch();
    NB->addWidget(sent);
}

// The two tutorials are pages the installation names in "Kovaldi.ini"
// [Addresses] (BackupTutorial, RestoreTutorial); a link without an address
// is not shown. "Backup Help" opens the procedure beside the program.
void TBackupForm::addHelp(QWidget *page)
{
    const ini::IniFile settings(data::programSettingsPath());
    // The cast holds because the page passed in was made by textPage(), which gives it a
    // QVBoxLayout.
    auto *col = static_cast<QVBoxLayout *>(page->layout());
    const std::pair<const char *, const char *> tutorials[] = {
        {"BackupTutorial", "Tutorial on how to Backup/Restore"},
        {"RestoreTutorial", "Tutorial on How to Restore Auto Backups"},
    };
    for (const auto &[key, caption] : tutorials) {
        const QString address =
            settings.ReadString(QStringLiteral("Addresses"), QString::fromLatin1(key), QString()).trimmed();
        if (address.isEmpty())
            continue;
        auto *link = new QPushButton(QString::fromLatin1(caption), page);
        link->setFlat(true);
        // The address is captured by value, as the loop variable is gone by the time the link is
        // clicked.
        connectGuarded(link, &QPushButton::clicked, this, [address] { os::OpenWithDesktop(address); });
        // Position count() - 1 is just before the stretch. The start page has two lines and the
        // stretch, three items, so the first link goes in at 2 and the next at 3, which keeps them
        // in order below the text.
        col->insertWidget(col->count() - 1, link, 0, Qt::AlignLeft);
    }
    BitBtn9 = new QPushButton(QStringLiteral("Backup Help"), page);
    BitBtn9->setObjectName(QStringLiteral("BitBtn9"));
    connectGuarded(BitBtn9, &QPushButton::clicked, this, [] {
        const QString procedure = QDir(data::ProgramFolder).filePath(QStringLiteral("BackupRestoreProcedure.pdf"));
        if (!os::OpenWithDesktop(procedure))
            ui::MessageDlg(QStringLiteral("The procedure %1 cannot be opened.").arg(procedure), ui::mtInformation,
                           ui::mbOK);
    });
    col->insertWidget(col->count() - 1, BitBtn9, 0, Qt::AlignLeft);
}

TBackupForm::Page TBackupForm::page() const
{
    return Page(NB->currentIndex());
}

void TBackupForm::showPage(Page page)
{
    NB->setCurrentIndex(page);
    // The first two pages have no way back. TerugButtonClick() has to know a target for a page
    // before Go Back is of use there.
    TerugButton->setEnabled(page != StartPage && page != KeusePage);
    // "Finish" marks the pages where a click starts the backup or restore, or closes the wizard
    // after the mail.
    const bool finish = page == BackupPage || page == RestorePage || page == EposBoodskap;
    VoortButton->setText(finish ? QStringLiteral("Finish") : page == StartPage ? QStringLiteral("Next")
                                                                                : QStringLiteral("Continue"));
}

// The names come from the folders under the program folder, and makeBackups() joins the ticked
// ones to that folder again. Nothing is ticked at first, so the user has to choose before going
// on.
void TBackupForm::fillPayrolls()
{
    StelselList->clear();
    for (const data::PayrollFolderEntry &entry : data::payrollFolders(data::ProgramFolder)) {
        auto *item = new QTreeWidgetItem(StelselList, {entry.name});
        item->setCheckState(0, Qt::Unchecked);
    }
}

void TBackupForm::fillDisks()
{
    DiskList->clear();
    // The item text is the root path itself, which archiveFolder() returns unchanged as the folder
    // for the archives.
    for (const os::Volume &volume : os::WritableVolumes())
        DiskList->addItem(volume.rootPath);
}

void TBackupForm::HddCheckClick()
{
    const bool installation = HddCheck->isChecked();
    DiskList->setEnabled(!installation);
}

void TBackupForm::HerwinCheckClick()
{
    Label13->setVisible(HerwinCheck->isChecked());
}

QString TBackupForm::archiveFolder() const
{
    if (HddCheck->isChecked())
        return data::ProgramFolder;
    const QListWidgetItem *item = DiskList->currentItem();
    // A list can have a current item that is not selected, so both are checked. The empty string
    // for "no choice" stops VoortButtonClick() on the place page; it must not get further, since a
    // QDir made from an empty path means the working directory.
    return item && item->isSelected() ? item->text() : QString();
}

bool TBackupForm::payrollTicked() const
{
    return !tickedTexts(StelselList).isEmpty();
}

// Runs each time the user goes forward from the place page, so the list fits the place now chosen
// and earlier ticks are dropped. Going back from the restore page does not call it and keeps the
// ticks.
void TBackupForm::fillBackupList()
{
    BackupList->clear();
    const QDir folder(archiveFolder());
    // QDir matches name filters without regard to case unless told otherwise, so "ABC.ZIP" is
    // found as well. Hidden archives are listed too.
    QStringList names = folder.entryList({QStringLiteral("*.zip")}, QDir::Files | QDir::Hidden);
    names.sort(Qt::CaseInsensitive);
    const QLocale locale;
    for (const QString &name : names) {
        // The "Last Backup" column is the file's modification time, not a date read from inside
        // the archive.
        const QDateTime written = QFileInfo(folder.filePath(name)).lastModified();
        auto *item = new QTreeWidgetItem(BackupList, {name, locale.toString(written, QLocale::ShortFormat)});
        item->setCheckState(0, Qt::Unchecked);
    }
}

void TBackupForm::VoortButtonClick()
{
    const bool backup = RugsteunCheck->isChecked();
    switch (page()) {
    case StartPage: showPage(KeusePage); break;
    // A restore skips the payroll page, because its payrolls follow from the archives ticked
    // later.
    case KeusePage: showPage(backup ? StelselPage : WaarPage); break;
    case StelselPage:
        if (!payrollTicked()) {
            ui::MessageDlg(QStringLiteral("First select a payroll before proceeding"), ui::mtError, ui::mbOK);
            return;
        }
        showPage(WaarPage);
        break;
    case WaarPage:
        if (archiveFolder().isEmpty()) {
            ui::MessageDlg(QStringLiteral("First select the drive where the backup is to be made"), ui::mtError,
                           ui::mbOK);
            return;
        }
        if (backup) {
            showPage(BackupPage);
        } else {
            // The archives can be listed only now that a place is known; the check above has ruled
            // out an empty folder.
            fillBackupList();
            showPage(BackupsPage);
        }
        break;
    case BackupPage: makeBackups(); break;
    case BackupsPage: showPage(RestorePage); break;
    case RestorePage: restoreBackups(); break;
    case StuurEpos: sendMail(); break;
    case EposBoodskap: SetModalResult(ui::mrOk); break;
    }
}

void TBackupForm::TerugButtonClick()
{
    switch (page()) {
    case StelselPage: showPage(KeusePage); break;
    // Mirrors the way forward: the place page was reached from the payroll page for a backup, but
    // straight from the task page for a restore.
    case WaarPage: showPage(RugsteunCheck->isChecked() ? StelselPage : KeusePage); break;
    case BackupPage:
    case BackupsPage: showPage(WaarPage); break;
    case RestorePage:
    case StuurEpos: showPage(BackupsPage); break;
    default: break;
    }
}

void TBackupForm::BitBtn3Click()
{
    if (ui::MessageDlg(QStringLiteral("Cancel backup / restore process?"), ui::mtConfirmation, ui::mbYesNo) != ui::mrNo)
        SetModalResult(ui::mrCancel);
}

// Writes a single line, the word ZIP directly followed by the path, with no separator: for
// "E:/ABC.ZIP" it reads "ZIPE:/ABC.ZIP".
void TBackupForm::writeHandOff(const QString &archive) const
{
    rtl::WriteTextFile(QDir(data::ProgramFolder).filePath(QStringLiteral("SendData.inf")),
                       {QStringLiteral("ZIP") + archive});
}

void TBackupForm::makeBackups()
{
    // The place is read once before the loop, so all payrolls of a run go to the same folder.
    const QString folder = archiveFolder();
    const bool installation = HddCheck->isChecked();
    QStringList backedUp;
    QList<std::pair<QString, QString>> failed;
    for (const QString &payroll : tickedTexts(StelselList)) {
        const ui::WaitCursor wait;
        const QString archive = data::backupArchivePath(folder, payroll);
        QString failure;
        const bool written = reported(
            [&] {
                // Older backups are moved along before the new archive is written, and only in the
                // installation directory; on another volume no generations are shifted.
                if (installation)
                    data::shiftBackupGenerations(folder, payroll);
                // Part of the same step as the archive: if the hand-off file cannot be written,
                // the archive is not attempted and the payroll counts as failed.
                writeHandOff(archive);
                data::writePayrollArchive(archive, QDir(data::ProgramFolder).filePath(payroll), data::ProgramFolder);
            },
            &failure);
        if (written) {
            // Reached only when the whole step succeeded, so a failed archive is never among those
            // offered for mailing.
            m_written << archive;
            backedUp << payroll;
        } else {
            failed.append({payroll, failure});
        }
    }
    ui::MessageDlg(runOutcome(kBackupWords, backedUp, failed), failed.isEmpty() ? ui::mtInformation : ui::mtWarning, ui::mbOK);
    // With no archive written there is nothing to forward.
    if (!backedUp.isEmpty()
        && ui::MessageDlg(QStringLiteral("Do you want to forward the backup to Kovaldi Support?"), ui::mtInformation,
                          ui::mbYesNo)
               == ui::mrYes)
        showPage(StuurEpos);
    else
        SetModalResult(ui::mrOk);
}

void TBackupForm::restoreBackups()
{
    const QDir folder(archiveFolder());
    QStringList restored;
    QList<std::pair<QString, QString>> failed;
    for (const QString &name : tickedTexts(BackupList)) {
        const QString archive = folder.filePath(name);
        QString payroll;
        QString failure;
        // Finding the payroll may mean opening the archive, so a damaged file can fail here
        // already. The payroll is then unknown, and the failure is listed under the file name
        // instead.
        if (!reported([&] { payroll = payrollOfArchive(archive); }, &failure)) {
            failed.append({name, failure});
            continue;
        }
        // The declarations and reconciliations of all payrolls share two
        // tables; only this payroll's rows may come back, and only when asked.
        const int answer = ui::MessageDlg(
            QStringLiteral("Restore %1 from %2.\n\nAlso bring back the payroll's monthly declaration and "
                           "reconciliation amounts as they were at the backup? The other payrolls' amounts are kept.")
                .arg(payroll, name),
            ui::mtConfirmation, ui::mbYesNoCancel);
        // Cancel skips this archive alone and the loop goes on with the next; a skipped one
        // appears neither as restored nor as failed.
        if (answer == ui::mrCancel)
            continue;
        // Keeps the wizard's buttons from being used while a payroll is being replaced. reported()
        // turns a failed step into a return value, so the form is enabled again after an error as
        // well.
        setEnabled(false);
        const bool done = reported(
            [&] {
                // Closing comes first, so that the restore does not replace files of a payroll
                // that is still open.
                data::mainWindow().ClosePayroll();
                // The target is the folder of the payroll found above, not one named after the
                // archive: a numbered backup "ABC_3.ZIP" of ABC goes back into "ABC". Yes replaces
                // the payroll's rows in the shared tables, No keeps the present ones.
                data::restorePayrollArchive(archive, QDir(data::ProgramFolder).filePath(payroll), {},
                                            answer == ui::mrYes ? data::SharedRows::Replace : data::SharedRows::Keep);
            },
            &failure);
        setEnabled(true);
        if (done)
            restored << payroll;
        else
            failed.append({payroll, failure});
    }
    ui::MessageDlg(runOutcome(kRestoreWords, restored, failed), failed.isEmpty() ? ui::mtInformation : ui::mtWarning,
                   ui::mbOK);
    SetModalResult(ui::mrOk);
}

void TBackupForm::sendMail()
{
    // A description of nothing but blanks counts as empty, and the user stays on the page to fill
    // it in. The sender's name is passed on unchecked.
    if (Memo1->toPlainText().trimmed().isEmpty()) {
        ui::MessageDlg(QStringLiteral("Provide brief description of error or problem"), ui::mtError, ui::mbOK);
        return;
    }
    const payslips::BackupMailResult result =
        payslips::EmailBackupToSupport(data::ProgramFolder, Edit1->text(), Memo1->toPlainText(), m_written);
    SentLabel->setText(result.sent ? QStringLiteral("THE EMAIL WAS SENT") : QStringLiteral("THE EMAIL WAS NOT SENT"));
    // The last page is shown whether or not the mail went out; only the label tells the two apart.
    showPage(EposBoodskap);
}

}  // namespace kv::shell
