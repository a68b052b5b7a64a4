#include "returns/history/JoernlHistory.h"

#include "data/Globals.h"
#include "data/Unitdata.h"
#include "platform/os/Os.h"
#include "platform/rtl/Errors.h"
#include "platform/rtl/TextFile.h"
#include "platform/store/DataSource.h"
#include "platform/store/Table.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorDisplay.h"
#include "platform/ui/PasswordInputBox.h"
#include "returns/common/PayrollFiles.h"

#include <QCursor>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QVBoxLayout>

namespace kv::returns {

namespace {

data::TFormdata &fd()
{
    return *data::Formdata;
}

store::Table &history()
{
    return *fd().Table21;
}

store::Database &historyDatabase()
{
    return history().database();
}

QPushButton *button(QWidget *parent, const char *name, const QString &caption)
{
    auto *result = new QPushButton(caption, parent);
    result->setObjectName(QString::fromLatin1(name));
    return result;
}

QLineEdit *box(QWidget *parent, const char *name, const QString &text = QString())
{
    auto *result = new QLineEdit(text, parent);
    result->setObjectName(QString::fromLatin1(name));
    return result;
}

// A whole number from a panel box, or a message naming the box.
std::optional<int> panelNumber(const QString &caption, const QLineEdit *edit)
{
    bool ok = false;
    const int value = edit->text().trimmed().toInt(&ok, 10);
    if (ok && value >= 0 && value <= 32767)
        return value;
    ui::MessageDlg(QStringLiteral("\"%1\" holds \"%2\": a whole number is needed; nothing is changed.")
                       .arg(caption.trimmed(), edit->text()),
                   ui::mtWarning, ui::mbOK);
    return std::nullopt;
}

}  // namespace

bool askEditingPassword(QWidget *owner)
{
    QString typed;
    if (!ui::PasswordInputBox(QStringLiteral("Password"), QStringLiteral("Password:"), typed, owner))
        return false;
    if (unlocksHistoryEditing(historyDatabase(), typed))
        return true;
    ui::MessageDlg(QStringLiteral("Only a user of access level 3 or 5 may edit this; it stays read-only."),
                   ui::mtWarning, ui::mbOK);
    return false;
}

HistoryJournalPage::HistoryJournalPage(QWidget *page, QMenu *options, QLineEdit *programFolderBox, QWidget *dialog)
    : QWidget(page), m_dialog(dialog)
{
    setObjectName(QStringLiteral("HistoryJournalPage"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    createToolBar(this);
    DBGrid2 = new ui::DBGrid(this);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->SetDataSource(fd().DataSource21);
    DBGrid2->SetColumns({{QStringLiteral("Periode"), QStringLiteral("Per")},
                         {QStringLiteral("Klok"), QStringLiteral("No")},
                         {QStringLiteral("Rekening"), QStringLiteral("Rek")},
                         {QStringLiteral("Datum"), QString()},
                         {QStringLiteral("Verwysing"), QStringLiteral("Verw")},
                         {QStringLiteral("Hoev"), QString()},
                         {QStringLiteral("Tarief"), QString()},
                         {QStringLiteral("Debiet"), QString()},
                         {QStringLiteral("Krediet"), QString()},
                         {QStringLiteral("Beskrywing"), QString()},
                         {QStringLiteral("Bygewerk"), QString()},
                         {QStringLiteral("Kode"), QString()},
                         {QStringLiteral("Ind"), QString()},
                         {QStringLiteral("Klaringno"), QString()}});
    DBGrid2->SetReadOnly(true);
    DBGrid2->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(DBGrid2);
    createPopupMenu();
    connect(DBGrid2, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu2->popup(DBGrid2->viewport()->mapToGlobal(at)); });
    Panel5 = createMergePanel(page, programFolderBox);
    PanelSdl = createRangePanel(
        page, "PanelSdl",
        {{QStringLiteral("From Period: "), &EditSdlFrom}, {QStringLiteral("To Period: "), &EditSdlTo}}, &SpeedButton23);
    PanelSdlZero = createRangePanel(page, "PanelSdlZero",
                                    {{QStringLiteral("From Period: "), &EditSdlZeroFrom},
                                     {QStringLiteral("To Period: "), &EditSdlZeroTo}},
                                    &SpeedButton25);
    PanelUifZero = createRangePanel(page, "PanelUifZero",
                                    {{QStringLiteral("From Worker: "), &EditUifWorkerFrom},
                                     {QStringLiteral("To Worker: "), &EditUifWorkerTo},
                                     {QStringLiteral("From Period: "), &EditUifFrom},
                                     {QStringLiteral("To Period: "), &EditUifTo}},
                                    &SpeedButton27);
    for (QLineEdit *from : {EditSdlFrom, EditSdlZeroFrom, EditUifWorkerFrom, EditUifWorkerTo, EditUifFrom})
        from->setText(QStringLiteral("1"));
    for (QLineEdit *to : {EditSdlTo, EditSdlZeroTo, EditUifTo})
        to->setText(QStringLiteral("12"));
    ui::connectGuarded(SpeedButton23, &QPushButton::clicked, this, &HistoryJournalPage::SpeedButton23Click);
    ui::connectGuarded(SpeedButton25, &QPushButton::clicked, this, &HistoryJournalPage::SpeedButton25Click);
    ui::connectGuarded(SpeedButton27, &QPushButton::clicked, this, &HistoryJournalPage::SpeedButton27Click);
    createOptionsMenu(options);
    page->layout()->addWidget(this);
}

void HistoryJournalPage::createToolBar(QWidget *page)
{
    auto *bar = new QHBoxLayout;
    SpeedButton1 = button(page, "SpeedButton1", QStringLiteral("Herkodeer belastingkodes volgens OPSTELLING"));
    BitBtn2 = button(page, "BitBtn2", QStringLiteral("Redigeer"));
    BitBtn2->setToolTip(QStringLiteral("Redigeer data wat reeds bygewerk is."));
    DBNavigator2 = new ui::DBNavigator(page);
    DBNavigator2->setObjectName(QStringLiteral("DBNavigator2"));
    DBNavigator2->SetDataSource(fd().DataSource21);
    DBNavigator2->setVisible(false);
    bar->addWidget(SpeedButton1);
    bar->addWidget(BitBtn2);
    bar->addWidget(DBNavigator2);
    // The filters on a row of their own, so that the page fits a small screen.
    auto *filterRow = new QHBoxLayout;
    filterRow->addWidget(new QLabel(QStringLiteral("Filters: "), page));
    const struct {
        QCheckBox **check;
        const char *checkName;
        const char *caption;
        QLineEdit **edit;
        const char *editName;
    } filters[] = {{&CheckBox2, "CheckBox2", "Periode", &Edit5, "Edit5"},
                   {&CheckBox3, "CheckBox3", "Nommer", &Edit6, "Edit6"},
                   {&CheckBox4, "CheckBox4", "Rekening", &Edit7, "Edit7"},
                   {&CheckBox5, "CheckBox5", "Kode", &Edit8, "Edit8"}};
    for (const auto &filter : filters) {
        *filter.check = new QCheckBox(QString::fromLatin1(filter.caption), page);
        (*filter.check)->setObjectName(QString::fromLatin1(filter.checkName));
        *filter.edit = box(page, filter.editName);
        (*filter.edit)->setMaximumWidth(70);
        filterRow->addWidget(*filter.check);
        filterRow->addWidget(*filter.edit);
        ui::connectGuarded(*filter.check, &QCheckBox::clicked, this, &HistoryJournalPage::CheckBox2Click);
    }
    Edit8->setMaxLength(5);
    ProgressBar1 = new QProgressBar(page);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setValue(0);
    ProgressBar1->setMaximumWidth(150);
    filterRow->addStretch();
    bar->addWidget(ProgressBar1);
    BitBtn16 = button(page, "BitBtn16", QStringLiteral("Export"));
    bar->addWidget(BitBtn16);
    static_cast<QVBoxLayout *>(layout())->addLayout(bar);
    static_cast<QVBoxLayout *>(layout())->addLayout(filterRow);
    ui::connectGuarded(SpeedButton1, &QPushButton::clicked, this, &HistoryJournalPage::SpeedButton1Click);
    ui::connectGuarded(BitBtn2, &QPushButton::clicked, this, &HistoryJournalPage::BitBtn2Click);
    ui::connectGuarded(BitBtn16, &QPushButton::clicked, this, &HistoryJournalPage::BitBtn16Click);
}

void HistoryJournalPage::createOptionsMenu(QMenu *options)
{
    const auto item = [this](QMenu *menu, const char *name, const QString &caption,
                             void (HistoryJournalPage::*handler)()) {
        QAction *action = menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        ui::connectGuarded(action, &QAction::triggered, this, handler);
    };
    item(options, "MergeCompany1", QStringLiteral("Merge Company"), &HistoryJournalPage::MergeCompany1Click);
    QMenu *deleting = options->addMenu(QStringLiteral("Delete a Period - Filter First"));
    item(deleting, "DeletewholePeriodhistory1", QStringLiteral("Delete Whole Period"),
         &HistoryJournalPage::DeletewholePeriodhistory1Click);
    item(deleting, "DeletePeriodKeepETI1", QStringLiteral("Delete Period - Keep ETI"),
         &HistoryJournalPage::DeletePeriodKeepETI1Click);
    item(options, "Renumberaperiod1", QStringLiteral("Renumber a Period - Filter First"),
         &HistoryJournalPage::Renumberaperiod1Click);
    QMenu *exports = options->addMenu(QStringLiteral("Export"));
    item(exports, "Pastel1", QStringLiteral("Pastel"), &HistoryJournalPage::Pastel1Click);
    item(exports, "History1", QStringLiteral("History"), &HistoryJournalPage::History1Click);
    item(options, "RemoveallSDLentries1", QStringLiteral("Remove all SDL entries"),
         &HistoryJournalPage::RemoveallSDLentries1Click);
    item(options, "BringSDLpaymentsintoaccount1", QStringLiteral("Bring SDL payments into account"),
         &HistoryJournalPage::BringSDLpaymentsintoaccount1Click);
    item(options, "CreateSDLzeroamounts1", QStringLiteral("Create SDL zero amounts"),
         &HistoryJournalPage::CreateSDLzeroamounts1Click);
    item(options, "CreateUIFzeroamounts1", QStringLiteral("Create UIF zero amounts"),
         &HistoryJournalPage::CreateUIFzeroamounts1Click);
    item(options, "RemovevaluesofAccount112", QStringLiteral("Remove values of Account 11"),
         &HistoryJournalPage::RemovevaluesofAccount112Click);
}

void HistoryJournalPage::createPopupMenu()
{
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    const struct {
        const char *name;
        const char *caption;
        void (HistoryJournalPage::*handler)();
    } items[] = {{"ExportPAYEUIFSDLperemploye1", "Export PAYE per employee",
                  &HistoryJournalPage::ExportPAYEUIFSDLperemploye1Click},
                 {"ExportUIFperemployee1", "Export UIF per employee", &HistoryJournalPage::ExportUIFperemployee1Click},
                 {"ExportSDLperemployee1", "Export SDL per employee", &HistoryJournalPage::ExportSDLperemployee1Click}};
    for (const auto &entry : items) {
        QAction *action = PopupMenu2->addAction(QString::fromLatin1(entry.caption));
        action->setObjectName(QString::fromLatin1(entry.name));
        ui::connectGuarded(action, &QAction::triggered, this, entry.handler);
    }
}

QFrame *HistoryJournalPage::createMergePanel(QWidget *page, QLineEdit *programFolderBox)
{
    auto *panel = new QFrame(page);
    panel->setObjectName(QStringLiteral("Panel5"));
    panel->setFrameShape(QFrame::Panel);
    auto *grid = new QFormLayout(panel);
    Edit17 = programFolderBox;
    Edit17->setParent(panel);
    Edit17->setReadOnly(true);
    Edit18 = box(panel, "Edit18");
    auto *folder = new QHBoxLayout;
    folder->addWidget(Edit17);
    folder->addWidget(Edit18);
    grid->addRow(QStringLiteral("Consolidate with: "), folder);
    Edit19 = box(panel, "Edit19", QStringLiteral("99"));
    Edit19->setValidator(new QIntValidator(0, 32767, Edit19));
    grid->addRow(QStringLiteral("Period Nr: "), Edit19);
    SpeedButton7 = button(panel, "SpeedButton7", QStringLiteral("Add Complete History"));
    SpeedButton8 = button(panel, "SpeedButton8", QStringLiteral("Add Selected Period History"));
    SpeedButton22 = button(panel, "SpeedButton22", QStringLiteral("Close"));
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {SpeedButton7, SpeedButton8, SpeedButton22})
        buttons->addWidget(b);
    grid->addRow(buttons);
    panel->adjustSize();
    panel->hide();
    ui::connectGuarded(SpeedButton7, &QPushButton::clicked, this, &HistoryJournalPage::SpeedButton7Click);
    ui::connectGuarded(SpeedButton8, &QPushButton::clicked, this, &HistoryJournalPage::SpeedButton8Click);
    ui::connectGuarded(SpeedButton22, &QPushButton::clicked, this, &HistoryJournalPage::SpeedButton22Click);
    return panel;
}

QFrame *HistoryJournalPage::createRangePanel(QWidget *page, const char *name,
                                             const QList<QPair<QString, QLineEdit **>> &boxes, QPushButton **ok)
{
    auto *panel = new QFrame(page);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setFrameShape(QFrame::Panel);
    auto *grid = new QFormLayout(panel);
    for (const auto &[caption, edit] : boxes) {
        *edit = new QLineEdit(panel);
        (*edit)->setObjectName(caption.trimmed());
        grid->addRow(caption, *edit);
    }
    *ok = button(panel, "OK", QStringLiteral("OK"));
    QPushButton *cancel = button(panel, "Cancel", QStringLiteral("Cancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(*ok);
    buttons->addWidget(cancel);
    grid->addRow(buttons);
    connect(cancel, &QPushButton::clicked, panel, &QWidget::hide);
    panel->adjustSize();
    panel->hide();
    return panel;
}

void HistoryJournalPage::showPanel(QFrame *panel)
{
    panel->adjustSize();
    const QWidget *area = panel->parentWidget();
    panel->move((area->width() - panel->width()) / 2, (area->height() - panel->height()) / 2);
    panel->show();
    panel->raise();
}

void HistoryJournalPage::pageShown()
{
    if (!history().Active())
        history().Open();
    applyHistoryFilter(history(), m_filter);
}

void HistoryJournalPage::pageHidden()
{
    for (QCheckBox *check : {CheckBox2, CheckBox3, CheckBox4, CheckBox5})
        check->setChecked(false);
    CheckBox2Click();
}

// ------------------------------------------------------------------ filter

void HistoryJournalPage::CheckBox2Click()
{
    const QList<HistoryFilterBox> boxes{{CheckBox2->text(), CheckBox2->isChecked(), Edit5->text()},
                                        {CheckBox3->text(), CheckBox3->isChecked(), Edit6->text()},
                                        {CheckBox4->text(), CheckBox4->isChecked(), Edit7->text()},
                                        {CheckBox5->text(), CheckBox5->isChecked(), Edit8->text()}};
    HistoryFilter filter;
    try {
        filter = parseHistoryFilter(boxes);
    } catch (const KovaldiError &error) {
        ui::MessageDlg(QString::fromUtf8(error.what()), ui::mtWarning, ui::mbOK);
        return;
    }
    setFilter(filter);
}

void HistoryJournalPage::setFilter(const HistoryFilter &filter)
{
    if (history().Active())
        history().CheckBrowseMode();
    m_filter = filter;
    applyHistoryFilter(history(), m_filter);
}

// ----------------------------------------------------------------- editing

void HistoryJournalPage::BitBtn2Click()
{
    if (!askEditingPassword(m_dialog))
        return;
    m_unlocked = true;
    DBGrid2->SetReadOnly(false);
    DBNavigator2->setVisible(true);
}

void HistoryJournalPage::SpeedButton1Click()
{
    if (!yes(QStringLiteral("Tax codes is going to be edited - Are you sure ?"), true))
        return;
    ProgressBar1->setValue(0);
    if (!askEditingPassword(m_dialog))
        return;
    history().CheckBrowseMode();
    changed(recodeHistory(historyDatabase(), m_filter));
}

void HistoryJournalPage::BitBtn16Click()
{
    PopupMenu2->popup(QCursor::pos());
}

// ----------------------------------------------------------------- repairs

bool HistoryJournalPage::yes(const QString &question, bool warning)
{
    return ui::MessageDlg(question, warning ? ui::mtWarning : ui::mtConfirmation, ui::mbYesNo) == ui::mrYes;
}

bool HistoryJournalPage::yesThrice(const QStringList &questions, bool warning)
{
    for (const QString &question : questions)
        if (!yes(question, warning))
            return false;
    return true;
}

// The history was changed in the store: the grid shows it again.
void HistoryJournalPage::changed(int rows)
{
    Q_UNUSED(rows);
    if (history().Active())
        history().Refresh();
    ProgressBar1->setValue(0);
}

void HistoryJournalPage::afterPeriodCommand()
{
    CheckBox2->setChecked(false);
    CheckBox2Click();
    ProgressBar1->setValue(0);
}

void HistoryJournalPage::DeletewholePeriodhistory1Click()
{
    if (!yesThrice({QStringLiteral("Delete a period - are you sure?"),
                    QStringLiteral("You must filter this period first - did you filter the period?"),
                    QStringLiteral("LAST WARNING - Delete the filtered period - are you sure?")},
                   true))
        return;
    history().CheckBrowseMode();
    changed(deletePeriod(historyDatabase(), m_filter, false));
    afterPeriodCommand();
}

void HistoryJournalPage::DeletePeriodKeepETI1Click()
{
    if (!yesThrice({QStringLiteral("Delete a period - are you sure?"),
                    QStringLiteral("You must filter this period first - did you filter the period?"),
                    QStringLiteral("LAST WARNING - Delete the filtered period - are you sure?")},
                   true))
        return;
    history().CheckBrowseMode();
    changed(deletePeriod(historyDatabase(), m_filter, true));
    afterPeriodCommand();
}

void HistoryJournalPage::Renumberaperiod1Click()
{
    if (!yesThrice({QStringLiteral("Renumber a period - are you sure?"),
                    QStringLiteral("You must filter this period  - did you filter the period?"),
                    QStringLiteral("LAST WARNING - Renumber the filtered period - are you sure?")},
                   false))
        return;
    QString answer = QStringLiteral("0");
    if (!ui::InputQuery(QStringLiteral("New Period number"), QStringLiteral("Enter the new period number!"), answer))
        return;
    const std::optional<int> period = periodNumber(answer);
    if (!period) {
        ui::MessageDlg(QStringLiteral("Invalid Number."), ui::mtWarning, ui::mbOK);
        return;
    }
    history().CheckBrowseMode();
    changed(renumberPeriod(historyDatabase(), m_filter, *period));
    afterPeriodCommand();
}

void HistoryJournalPage::RemoveallSDLentries1Click()
{
    if (!yes(QStringLiteral("Remove all SDL entries - Are you sure?")))
        return;
    history().CheckBrowseMode();
    changed(removeSdlRows(historyDatabase(), m_filter));
    ui::MessageDlg(QStringLiteral("Done"), ui::mtInformation, ui::mbOK);
}

void HistoryJournalPage::RemovevaluesofAccount112Click()
{
    if (!yes(QStringLiteral("Remove all values of account 11 - all employees?"), true))
        return;
    history().CheckBrowseMode();
    changed(removePayeValues(historyDatabase(), m_filter));
}

void HistoryJournalPage::BringSDLpaymentsintoaccount1Click()
{
    showPanel(PanelSdl);
}

void HistoryJournalPage::SpeedButton23Click()
{
    if (yes(QStringLiteral("Bring SDL afterwards into account - not processed during the tax year - Are you sure?"),
            true))
        addSdlRowsOfPanel(PanelSdl, EditSdlFrom, EditSdlTo, false);
}

// The SDL rows of the period range typed on the panel, added once the range
// reads as whole numbers; zero amounts or the levy on the period's earnings.
void HistoryJournalPage::addSdlRowsOfPanel(QFrame *panel, const QLineEdit *fromBox, const QLineEdit *toBox,
                                           bool zeroAmounts)
{
    const std::optional<int> from = panelNumber(QStringLiteral("From Period: "), fromBox);
    const std::optional<int> to = from ? panelNumber(QStringLiteral("To Period: "), toBox) : std::nullopt;
    if (!to)
        return;
    panel->hide();
    history().CheckBrowseMode();
    changed(addSdlRows(historyDatabase(), *from, *to, zeroAmounts));
    ui::MessageDlg(QStringLiteral("Done"), ui::mtInformation, ui::mbOK);
}

void HistoryJournalPage::CreateSDLzeroamounts1Click()
{
    showPanel(PanelSdlZero);
}

void HistoryJournalPage::SpeedButton25Click()
{
    if (yes(QStringLiteral("Create SDL zero amounts -  Are you sure ?")))
        addSdlRowsOfPanel(PanelSdlZero, EditSdlZeroFrom, EditSdlZeroTo, true);
}

void HistoryJournalPage::CreateUIFzeroamounts1Click()
{
    showPanel(PanelUifZero);
}

void HistoryJournalPage::SpeedButton27Click()
{
    if (!yes(QStringLiteral("Create UIF zero amounts for selected employees -  Are you sure?")))
        return;
    std::optional<int> values[4];
    const QPair<QString, QLineEdit *> boxes[] = {{QStringLiteral("From Worker: "), EditUifWorkerFrom},
                                                 {QStringLiteral("To Worker: "), EditUifWorkerTo},
                                                 {QStringLiteral("From Period: "), EditUifFrom},
                                                 {QStringLiteral("To Period: "), EditUifTo}};
    for (int index = 0; index < 4; ++index)
        if (!(values[index] = panelNumber(boxes[index].first, boxes[index].second)))
            return;
    PanelUifZero->hide();
    history().CheckBrowseMode();
    changed(addUifZeroRows(historyDatabase(), *values[2], *values[3], *values[0], *values[1]));
    ui::MessageDlg(QStringLiteral("Done"), ui::mtInformation, ui::mbOK);
}

// ------------------------------------------------------------------ merging

void HistoryJournalPage::MergeCompany1Click()
{
    showPanel(Panel5);
}

void HistoryJournalPage::SpeedButton22Click()
{
    Panel5->hide();
}

void HistoryJournalPage::mergeFrom(std::optional<int> period, const QString &question, const QString &finalQuestion)
{
    const QString folder = mergeSourceFolder(data::ProgramFolder, Edit18->text(), history().DatabaseName());
    if (!yes(question) || !yes(finalQuestion))
        return;
    history().CheckBrowseMode();
    ProgressBar1->setValue(0);
    changed(mergeHistory(historyDatabase(), folder, period));
}

void HistoryJournalPage::SpeedButton7Click()
{
    mergeFrom(std::nullopt, QStringLiteral("Combine the histories of the two companies?"),
              QStringLiteral("FINAL WARNING - Combine the histories of the two companies?"));
}

void HistoryJournalPage::SpeedButton8Click()
{
    const std::optional<int> period = panelNumber(QStringLiteral("Period Nr: "), Edit19);
    if (!period)
        return;
    mergeFrom(period, QStringLiteral("Combine the selected period to the current company?"),
              QStringLiteral("FINAL WARNING - Combine the selected period to the current company?"));
}

// ------------------------------------------------------------------ exports

void HistoryJournalPage::writeAndOpen(const QString &fileName, const QStringList &lines)
{
    const QString path = payrollFile(fileName);
    rtl::WriteTextFile(path, lines);
    ProgressBar1->setValue(0);
    os::OpenWithDesktop(path);
}

void HistoryJournalPage::History1Click()
{
    if (!yes(QStringLiteral("Export all - are you sure?"), true))
        return;
    history().CheckBrowseMode();
    writeAndOpen(QStringLiteral("History_Export.csv"), historyExportLines(history()));
}

void HistoryJournalPage::Pastel1Click()
{
    if (!yes(QStringLiteral("Export to Pastel.txt - are you sure?"), true))
        return;
    history().CheckBrowseMode();
    writeAndOpen(QStringLiteral("Pastel.csv"), pastelExportLines(history()));
}

void HistoryJournalPage::exportPerEmployee(const PerEmployeeExport &file)
{
    history().CheckBrowseMode();
    writeAndOpen(file.fileName, perEmployeeLines(historyDatabase(), m_filter, file));
    ui::ShowMessage(QStringLiteral("Filename: ") + file.fileName);
}

void HistoryJournalPage::ExportPAYEUIFSDLperemploye1Click()
{
    exportPerEmployee(payePerEmployee());
}

void HistoryJournalPage::ExportUIFperemployee1Click()
{
    exportPerEmployee(uifPerEmployee());
}

void HistoryJournalPage::ExportSDLperemployee1Click()
{
    exportPerEmployee(sdlPerEmployee());
}

// ---------------------------------------------------------------- tax codes

TaxCodesPage::TaxCodesPage(QWidget *page, QWidget *dialog) : QWidget(page), m_dialog(dialog)
{
    setObjectName(QStringLiteral("TaxCodesPage"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    DBNavigator3 = new ui::DBNavigator(this);
    DBNavigator3->setObjectName(QStringLiteral("DBNavigator3"));
    DBNavigator3->SetDataSource(fd().DataSource43);
    DBNavigator3->SetVisibleButtons(ui::nbFirst | ui::nbPrior | ui::nbNext | ui::nbLast);
    DBGrid3 = new ui::DBGrid(this);
    DBGrid3->setObjectName(QStringLiteral("DBGrid3"));
    DBGrid3->SetDataSource(fd().DataSource43);
    DBGrid3->SetReadOnly(true);
    DBGrid3->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    QAction *edit = PopupMenu3->addAction(QStringLiteral("Redigeer"));
    edit->setObjectName(QStringLiteral("Redigeer1"));
    ui::connectGuarded(edit, &QAction::triggered, this, &TaxCodesPage::Redigeer1Click);
    connect(DBGrid3, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu3->popup(DBGrid3->viewport()->mapToGlobal(at)); });
    layout->addWidget(DBNavigator3);
    layout->addWidget(DBGrid3);
    (page->layout() ? page->layout() : new QVBoxLayout(page))->addWidget(this);
}

void TaxCodesPage::Redigeer1Click()
{
    if (askEditingPassword(m_dialog))
        DBGrid3->SetReadOnly(false);
}

}  // namespace kv::returns
