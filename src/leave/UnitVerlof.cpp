/*
 * Shows the leave file with each employee's totals and starts the recalculations, reports,
 * deletions and payout that belong to it. The controls are bound to the shared tables of the data
 * module: moving through the pay sheets in Table16 moves the linked employee in Table12, whose
 * number and totals are displayed. The constructor opens the tables and makes that link if it is
 * absent, then builds the menu, pages and grid. The handlers leave the work to the leave rules and
 * report functions, after saving pending input where they depend on it. FormClose restores the
 * period dates and removes a link made here, and runs once per form.
 */
#include "leave/UnitVerlof.h"

#include "data/LeaveTotals.h"
#include "data/Unitdata.h"
#include "leave/ConsolidateOptions.h"
#include "leave/LeaveControls.h"
#include "leave/LeaveOptions.h"
#include "leave/LeaveReports.h"
#include "leave/LeaveRules.h"
#include "payslips/Opsies.h"
#include "payslips/PayslipPrint.h"
#include "platform/report/Preview.h"
#include "platform/rtl/NumberParse.h"
#include "platform/store/ClientDataSet.h"
#include "platform/store/Table.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorDisplay.h"
#include "platform/ui/NotBuilt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kv::leave {

using data::fd;

namespace {

const QString kNommer = QStringLiteral("Nommer");
const QString kLegend = QStringLiteral("AWOL = absent without leave   PL = paid leave    UL = unpaid leave    SL = "
                                       "sick leave    CL = compas. leave");
// These limits match the range payOutLeave accepts. AccountBox lists the slots in this order, so
// its position plus the first slot gives the slot number.
constexpr int kFirstPayoutSlot = 4;
constexpr int kLastPayoutSlot = 10;

QLabel *boldLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// Gives a text such as "12 A, 15 B" for the question in BitBtn4Click.
QString employeeNames(const QList<PaidEmployee> &employees)
{
    QStringList names;
    for (const PaidEmployee &e : employees)
        names << QStringLiteral("%1 %2").arg(e.number).arg(e.name);
    return names.join(QStringLiteral(", "));
}

}  // namespace

TFormVerlof::TFormVerlof(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("FormVerlof"));
    SetCaption(QStringLiteral("Leave file"));
    data::TFormdata &m = fd();
    // The tables must be open before controls are bound and the account list is read. One that is
    // open already is left alone.
    for (store::Table *t : {m.Tablemagt, m.Table6, m.Table16, m.Table12, m.Table34})
        if (!t->Active())
            t->Open();
    store::Table &staff = *m.Table12;
    if (!staff.MasterSource()) {
        // Opened without the pay-sheet form's link: the form makes it.
        staff.SetIndexName(QStringLiteral("SNumeries"));
        staff.SetMasterFields(kNommer);
        // From here on Table12 shows the employee whose number equals `Nommer` of the current pay
        // sheet. SheetNavigator, SearchChange and FormShow rely on this: they move only Table16.
        staff.SetMasterSource(m.DataSource16);
        // Remembers that the link was made here, so FormClose removes this one and leaves a link
        // that was found in place.
        m_linkedEmployees = true;
    }
    // Creates MainMenu1, which the layout needs two steps further on.
    buildMenu();
    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(MainMenu1);
    layout->addWidget(buildTopPanel());
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->addTab(buildConsolidatePage(),
                         QStringLiteral("Consolidate Leave between dates + Summarised Reports between dates"));
    PageControl1->addTab(buildReportsPage(), QStringLiteral("Leave Summary + Detailled Leave Report"));
    PageControl1->addTab(buildSummaryPage(), QStringLiteral("MAIN SUMMARY"));
    PageControl1->addTab(buildPayoutPage(), QStringLiteral("Leave Payout"));
    PageControl1->addTab(buildHelpPage(), QStringLiteral("Help"));
    PageControl1->setCurrentIndex(0);
    layout->addWidget(PageControl1);
    // Creates LeaveNavigator and DBGrid1, so it has to come before both are added to the layout.
    buildGrid();
    layout->addWidget(LeaveNavigator);
    // The stretch of 1 gives the grid the spare height of the window.
    layout->addWidget(DBGrid1, 1);
    // Fills AccountBox, so buildPayoutPage must have run.
    fillAccountList();
    setWindowState(windowState() | Qt::WindowMaximized);
}

TFormVerlof::~TFormVerlof()
{
    // Covers a form that is destroyed without passing through done(). The call goes through
    // ui::guarded because an exception that left a destructor would end the program.
    if (!m_closed)
        ui::guarded(this, [this] { FormClose(); });
}

void TFormVerlof::buildMenu()
{
    MainMenu1 = new QMenuBar(this);
    // The menu entry and the button on the "MAIN SUMMARY" page share one handler, so a change
    // there affects both.
    ui::connectGuarded(MainMenu1->addAction(QStringLiteral("Recalc")), &QAction::triggered, this,
                       &TFormVerlof::SpeedButton45Click);
    QMenu *remove = MainMenu1->addMenu(QStringLiteral("Delete"));
    ui::connectGuarded(remove->addAction(QStringLiteral("Delete leave detail for current employee")),
                       &QAction::triggered, this, &TFormVerlof::DeleteCurrentClick);
    ui::connectGuarded(remove->addAction(QStringLiteral("Delete leave detail for all employees")), &QAction::triggered,
                       this, &TFormVerlof::DeleteAllClick);
    ui::connectGuarded(MainMenu1->addAction(QStringLiteral("Print Leave Application")), &QAction::triggered, this,
                       &TFormVerlof::SpeedButton42Click);
}

QWidget *TFormVerlof::buildTopPanel()
{
    auto *panel = new QWidget(this);
    auto *row = new QHBoxLayout(panel);
    NommerText = dataText(panel, QStringLiteral("NommerText"), fd().DataSource12, kNommer);
    NameText = dataText(panel, QStringLiteral("NameText"), fd().DataSource12, QStringLiteral("Van & voorletters"));
    SheetNavigator = new ui::DBNavigator(panel);
    SheetNavigator->setObjectName(QStringLiteral("SheetNavigator"));
    SheetNavigator->SetDataSource(fd().DataSource16);
    // Only the moves are offered, so pay sheets cannot be inserted or deleted with this navigator.
    SheetNavigator->SetVisibleButtons(ui::nbFirst | ui::nbPrior | ui::nbNext | ui::nbLast);
    SearchEdit = new QLineEdit(panel);
    SearchEdit->setObjectName(QStringLiteral("SearchEdit"));
    IncrementEdit = dataEdit(panel, QStringLiteral("IncrementEdit"), fd().DataSource12,
                             QStringLiteral("Verlofinkrement"));
    IncrementNavigator = new ui::DBNavigator(panel);
    IncrementNavigator->setObjectName(QStringLiteral("IncrementNavigator"));
    IncrementNavigator->SetDataSource(fd().DataSource12);
    // IncrementEdit writes into the employee record; these two buttons save or drop that edit.
    IncrementNavigator->SetVisibleButtons(ui::nbPost | ui::nbCancel);
    CloseButton = namedButton(panel, QStringLiteral("CloseButton"), QStringLiteral("Close"));
    SetCancelButton(CloseButton);
    row->addWidget(NommerText);
    row->addWidget(NameText, 1);
    row->addWidget(SheetNavigator);
    row->addWidget(new QLabel(QStringLiteral("Search no :"), panel));
    row->addWidget(SearchEdit);
    row->addWidget(new QLabel(QStringLiteral("Normale verlof inkrement"), panel));
    row->addWidget(IncrementEdit);
    row->addWidget(IncrementNavigator);
    row->addWidget(CloseButton);
    // The search runs at each change of the text, without a button or the Enter key.
    ui::connectGuarded(SearchEdit, &QLineEdit::textChanged, this, &TFormVerlof::SearchChange);
    ui::connectGuarded(CloseButton, &QPushButton::clicked, this, [this] { Close(); });
    return panel;
}

// The employee's totals, captioned twice, and the legend.
QWidget *TFormVerlof::totalsPanel(const QString &suffix)
{
    // The panel is built twice, and `suffix` keeps the object names apart: the value of `BV` is
    // called "BV1" on the first page and "BV2" on the summary page.
    auto *panel = new QWidget(this);
    auto *grid = new QGridLayout(panel);
    // The first text is both the field that is read and the start of the object name. The other
    // two become the captions above and below the value.
    const struct {
        const char *field, *afrikaans, *english;
    } totals[] = {{"Verlofopgehoop", "Opgehoop", "Accum."},
                  {"BV", "BV", "PL"},
                  {"OV", "OV", "UL"},
                  {"SV", "SV", "SL"},
                  {"MV", "MV", "CL"},
                  {"ASV", "ASV", "AWOL"},
                  {"Beskikb", "Beskikb", "Available"}};
    int column = 0;
    for (const auto &t : totals) {
        const QString field = QString::fromLatin1(t.field);
        grid->addWidget(new QLabel(QString::fromLatin1(t.afrikaans), panel), 0, column);
        ui::DBText *value = dataText(panel, field + suffix, fd().DataSource12, field);
        if (field == QLatin1String("Beskikb"))
            value->setToolTip(QStringLiteral("HUIDIGE PERIODE UITGESLUIT"));
        grid->addWidget(value, 1, column);
        grid->addWidget(new QLabel(QString::fromLatin1(t.english), panel), 2, column);
        ++column;
    }
    // After the loop `column` equals the number of totals, 7, so the legend spans the full width
    // and follows when a total is added.
    grid->addWidget(new QLabel(kLegend, panel), 3, 0, 1, column);
    return panel;
}

QWidget *TFormVerlof::buildConsolidatePage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    ConsolidateButton = namedButton(page, QStringLiteral("ConsolidateButton"), QStringLiteral("Consolidate"));
    SpeedButton43 = namedButton(page, QStringLiteral("SpeedButton43"), QStringLiteral("Summarised leave totals"));
    SpeedButton43->setToolTip(QStringLiteral("Druk verlof totale tussen die datums hierbo"));
    // These boxes edit the company record itself, not a copy for this form. FormClose therefore
    // calls restorePeriodDates to set both fields back to the current period.
    StartDateEdit = dataEdit(page, QStringLiteral("StartDateEdit"), fd().DataSource1, QStringLiteral("BPerDatum"));
    EndDateEdit = dataEdit(page, QStringLiteral("EndDateEdit"), fd().DataSource1, QStringLiteral("EPerDatum"));
    for (ui::DBEdit *edit : {StartDateEdit, EndDateEdit})
        edit->setToolTip(QStringLiteral("Gebruik regter muisknop"));
    SpeedButton44 = namedButton(page, QStringLiteral("SpeedButton44"),
                                QStringLiteral("Summarise leave between dates "));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(ConsolidateButton);
    buttons->addWidget(SpeedButton43);
    buttons->addStretch();
    auto *dates = new QHBoxLayout;
    dates->addWidget(new QLabel(QStringLiteral("Start Date"), page));
    dates->addWidget(StartDateEdit);
    dates->addWidget(new QLabel(QStringLiteral("End Date"), page));
    dates->addWidget(EndDateEdit);
    dates->addWidget(SpeedButton44);
    dates->addStretch();
    layout->addLayout(buttons);
    layout->addWidget(totalsPanel(QStringLiteral("1")));
    layout->addLayout(dates);
    ui::connectGuarded(ConsolidateButton, &QPushButton::clicked, this, &TFormVerlof::ConsolidateClick);
    ui::connectGuarded(SpeedButton43, &QPushButton::clicked, this, &TFormVerlof::SpeedButton43Click);
    ui::connectGuarded(SpeedButton44, &QPushButton::clicked, this, &TFormVerlof::SpeedButton44Click);
    return page;
}

QWidget *TFormVerlof::buildReportsPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QGridLayout(page);
    SpeedButton46 = namedButton(page, QStringLiteral("SpeedButton46"), QStringLiteral("Print Leave Summary Report"));
    SpeedButton46->setToolTip(QStringLiteral("Druk verlof syfers vir alle beskikbare data "));
    BitBtn37 = namedButton(page, QStringLiteral("BitBtn37"), QStringLiteral("Leave Detail"));
    // The two lists work on `BKlok` and `EKlok`, the bounds of a report by numbers. This is why
    // the report handlers call postCompany before they print.
    FromEmployee = employeeList(page, QStringLiteral("FromEmployee"), QStringLiteral("BKlok"));
    ToEmployee = employeeList(page, QStringLiteral("ToEmployee"), QStringLiteral("EKlok"));
    WorkgroupList = new QComboBox(page);
    WorkgroupList->setObjectName(QStringLiteral("WorkgroupList"));
    WorkgroupList->addItems(workgroupNames());
    PerWorkgroup = new QCheckBox(QStringLiteral("Print Per Workgroup"), page);
    layout->addWidget(SpeedButton46, 0, 0);
    layout->addWidget(BitBtn37, 1, 0);
    layout->addWidget(new QLabel(QStringLiteral("From Employee"), page), 0, 1);
    layout->addWidget(FromEmployee, 0, 2);
    layout->addWidget(new QLabel(QStringLiteral("To Employee"), page), 1, 1);
    layout->addWidget(ToEmployee, 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("Per Workgroup"), page), 0, 3);
    layout->addWidget(WorkgroupList, 0, 4);
    layout->addWidget(PerWorkgroup, 1, 4);
    layout->setColumnStretch(5, 1);
    ui::connectGuarded(SpeedButton46, &QPushButton::clicked, this, &TFormVerlof::SpeedButton46Click);
    ui::connectGuarded(BitBtn37, &QPushButton::clicked, this, &TFormVerlof::BitBtn37Click);
    return page;
}

QWidget *TFormVerlof::buildSummaryPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(totalsPanel(QStringLiteral("2")));
    SpeedButton45 = namedButton(page, QStringLiteral("SpeedButton45"), QStringLiteral("Recalc leave totals"));
    SpeedButton45->setToolTip(QStringLiteral("Verlofsyfers word bereken vanaf alle beskikbare rekords."));
    layout->addWidget(SpeedButton45);
    layout->addStretch();
    ui::connectGuarded(SpeedButton45, &QPushButton::clicked, this, &TFormVerlof::SpeedButton45Click);
    return page;
}

QWidget *TFormVerlof::buildPayoutPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QGridLayout(page);
    // `row` goes up with the last widget of each grid row, so a label and its value share a row. A
    // widget added in between must keep to this.
    int row = 0;
    layout->addWidget(boldLabel(QStringLiteral("Carry over available leave days to the paysheet."), page), row++, 0, 1,
                      2);
    // The first figure comes from the employee record, the other two from the current pay sheet.
    // `Verlofbal` is the one payOutLeave books, and only when it is above 0.
    const struct {
        const char *caption;
        store::DataSource *source;
        const char *field;
    } figures[] = {{"Leave available previous periods", fd().DataSource12, "Beskikb"},
                   {"Leave for this period", fd().DataSource16, "Verlofink"},
                   {"Leave that will be paid out", fd().DataSource16, "Verlofbal"}};
    for (const auto &f : figures) {
        layout->addWidget(new QLabel(QString::fromLatin1(f.caption), page), row, 0);
        layout->addWidget(dataText(page, QString::fromLatin1(f.field) + QStringLiteral("Payout"), f.source,
                                   QString::fromLatin1(f.field)),
                          row++, 1);
    }
    layout->addWidget(new QLabel(QStringLiteral("Tariff1 in the paysheet file will be used. The factor should be 1 in "
                                                "case the unit of tariff1 is in days and it should be 9 in case unit "
                                                "of tariff1 is in hours"),
                                 page),
                      row++, 0, 1, 2);
    // Free text until BitBtn4Click turns it into a number.
    FactorEdit = new QLineEdit(QStringLiteral("1"), page);
    FactorEdit->setObjectName(QStringLiteral("FactorEdit"));
    layout->addWidget(new QLabel(QStringLiteral("Factor"), page), row, 0);
    layout->addWidget(FactorEdit, row++, 1);
    AccountBox = new QComboBox(page);
    AccountBox->setObjectName(QStringLiteral("AccountBox"));
    // Without free text, the selected position can stand for the slot.
    AccountBox->setEditable(false);
    layout->addWidget(new QLabel(QStringLiteral("Earning account number"), page), row, 0);
    layout->addWidget(AccountBox, row++, 1);
    BitBtn4 = namedButton(page, QStringLiteral("BitBtn4"), QStringLiteral("Leave payout"), true);
    layout->addWidget(BitBtn4, row++, 0);
    layout->addWidget(
        boldLabel(QStringLiteral("You must click on VERWERK/PROCESS before paying out any leave balances"), page),
        row++, 0, 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("This option will also updates the  LEAVE file below."), page), row++,
                      0, 1, 2);
    ui::connectGuarded(BitBtn4, &QPushButton::clicked, this, &TFormVerlof::BitBtn4Click);
    return page;
}

QWidget *TFormVerlof::buildHelpPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    for (const char *video : {"Enter leave taken.", "Enter opening balances.", "Enter leave earned.",
                              "Procedure for paying out leave.", "Print of leave reports."}) {
        const QString caption = QString::fromLatin1(video);
        auto *button = namedButton(page, QString(), caption);
        layout->addWidget(button);
        // The caption is captured by value, because the click comes long after the loop variable
        // is gone.
        ui::connectGuarded(button, &QPushButton::clicked, this, [caption] { ui::notBuiltYet(caption); });
    }
    layout->addStretch();
    return page;
}

void TFormVerlof::buildGrid()
{
    LeaveNavigator = new ui::DBNavigator(this);
    LeaveNavigator->setObjectName(QStringLiteral("LeaveNavigator"));
    LeaveNavigator->SetDataSource(fd().DataSource34);
    LeaveNavigator->SetVisibleButtons(ui::nbFirst | ui::nbPrior | ui::nbNext | ui::nbLast | ui::nbInsert | ui::nbDelete
                                      | ui::nbPost);
    DBGrid1 = new ui::DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->SetDataSource(fd().DataSource34);
    QList<ui::GridColumn> columns;
    const struct {
        const char *field, *title;
    } titles[] = {{"BDatum", "Start date"},
                  {"EDatum", "End date"},
                  {"Inkrement", "Inc"},
                  {"BV", "PL"},
                  {"OV", "UL"},
                  {"SV", "SL"},
                  {"MV", "CL"},
                  {"ASV", "AWOL"},
                  {"VerlofRede", "Reason for leave"},
                  {"KlokNr", "Nommer"}};
    for (const auto &t : titles)
        columns << ui::GridColumn(QString::fromLatin1(t.field), QString::fromLatin1(t.title));
    // This means the `KlokNr` column and relies on its being last in the list above. A column
    // added after it would take over the lock and the grey colour.
    columns.last().readOnly = true;
    columns.last().colour = QColor(Qt::lightGray);
    DBGrid1->SetColumns(columns);
    // The grid opens locked, with a pale yellow background as the sign, until RedigeerClick
    // unlocks it.
    DBGrid1->SetReadOnly(true);
    DBGrid1->setToolTip(QStringLiteral("SEE RIGHTCLICK MENU"));
    DBGrid1->setStyleSheet(QStringLiteral("QTableView { background-color: #ffffe1; }"));
    // With this policy Qt builds the right-click menu from the widget's own actions, so adding the
    // action below is all it takes.
    DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *edit = new QAction(QStringLiteral("Redigeer"), DBGrid1);
    DBGrid1->addAction(edit);
    ui::connectGuarded(edit, &QAction::triggered, this, &TFormVerlof::RedigeerClick);
}

void TFormVerlof::fillAccountList()
{
    AccountBox->clear();
    store::Table &sheet = *fd().Table16;
    for (int slot = kFirstPayoutSlot; slot <= kLastPayoutSlot; ++slot) {
        // Without a pay sheet there are no descriptions to read, but the items are still added, so
        // that position and slot keep matching.
        const QString description = sheet.IsEmpty()
                                        ? QString()
                                        : sheet.FieldByName(QStringLiteral("Beskr") + QString::number(slot)).AsString();
        AccountBox->addItem(QStringLiteral("Acc %1: ").arg(slot) + description);
    }
    // Undoes the automatic choice of the first item, so that a payout needs a deliberate one;
    // BitBtn4Click refuses the -1.
    AccountBox->setCurrentIndex(-1);
}

void TFormVerlof::showEvent(QShowEvent *event)
{
    ui::Form::showEvent(event);
    // A window can be shown more than once, for example after being hidden. The flag keeps
    // FormShow from moving the user off the chosen pay sheet again, and it is set first so that an
    // error in FormShow does not bring a second run.
    if (!m_shown) {
        m_shown = true;
        ui::guarded(this, [this] { FormShow(); });
    }
}

void TFormVerlof::FormShow()
{
    // StartNommer is read at the first showing and not in the constructor, so it can be set on the
    // finished form. Text that is no whole number leaves the current pay sheet as it is.
    int number = 0;
    if (rtl::TryStrToInt(StartNommer.trimmed(), number))
        fd().Table16->Locate(kNommer, number);
}

void TFormVerlof::SearchChange()
{
    int number = 0;
    // Typing 125 looks for 1, then 12, then 125. An emptied box or other text that is no whole
    // number starts no search.
    if (rtl::TryStrToInt(SearchEdit->text().trimmed(), number))
        fd().Table16->Locate(kNommer, number);
}

void TFormVerlof::RedigeerClick()
{
    // Unlocks the grid for as long as this form exists, as no handler here locks it again. The
    // `KlokNr` column keeps its own lock, so a row cannot be moved to another employee by typing.
    DBGrid1->SetReadOnly(false);
    DBGrid1->setStyleSheet(QStringLiteral("QTableView { background-color: white; }"));
}

void TFormVerlof::SpeedButton45Click()
{
    // No range is passed, so the totals are not limited to the dates on the first page, unlike in
    // SpeedButton44Click.
    data::recalcLeaveTotals(fd(), std::nullopt);
}

void TFormVerlof::SpeedButton44Click()
{
    // Text still being typed has to reach the company record first, because companyLeaveRange is
    // asked for the range next. If a date is not accepted, the handler stops before totals are
    // calculated over the wrong dates.
    for (ui::DBEdit *edit : {StartDateEdit, EndDateEdit})
        if (!edit->UpdateRecord())
            return;
    data::recalcLeaveTotals(fd(), data::companyLeaveRange(fd()));
}

void TFormVerlof::ConsolidateClick()
{
    TFormConsolidateOptions options(this);
    options.ShowModal();
}

void TFormVerlof::DeleteCurrentClick()
{
    if (ui::MessageDlg(QStringLiteral("Delete all leave detail for current person ?"), ui::mtWarning, ui::mbYesNo)
        != ui::mrYes)
        return;
    store::Table &staff = *fd().Table12;
    // With no current employee there is no number to delete by. The number comes from Table12, the
    // same row the top panel displays, so the user can see whose leave goes.
    if (!staff.IsEmpty())
        deleteLeaveRows(fd(), staff.FieldByName(kNommer).AsInteger());
}

void TFormVerlof::DeleteAllClick()
{
    if (ui::MessageDlg(QStringLiteral("Delete all leave detail for all employees ?"), ui::mtWarning, ui::mbYesNo)
        != ui::mrYes)
        return;
    deleteAllLeaveRows(fd());
}

// Pays leave out in a fixed order: account and confirmation, factor, selection dialog, then group,
// dates and earlier payouts. Nothing is paid until payOutLeave at the end, so each return before
// it leaves the pay sheets and the leave rows without a payout.
void TFormVerlof::BitBtn4Click()
{
    if (AccountBox->currentIndex() < 0) {
        ui::ShowMessage(QStringLiteral("No transferring account is selected!"));
        return;
    }
    if (ui::MessageDlg(
            QStringLiteral("Dra verlof dae oor na die BETAALLêER en na die geselekteerde reknr - is u seker?"),
            ui::mtWarning, ui::mbYesNo)
        != ui::mrYes)
        return;
    PayoutChoice choice;
    // StrToFloat throws on text that is no number, which ends the payout here, before the
    // selection dialog opens.
    choice.factor = rtl::StrToFloat(FactorEdit->text().trimmed());
    // Position 0 gives slot 4 and position 6 gives slot 10.
    choice.slot = kFirstPayoutSlot + AccountBox->currentIndex();
    {
        // The dialog refers to this data set, so the set is declared first and destroyed last. The
        // inner block ends both before the payout begins.
        store::ClientDataSet options(QStringLiteral("CDS_BSOpsies"));
        payslips::TBSOpsies dialog(fd(), options, payslips::verwerkIniPath(), this);
        // The result is kept so that the data set is closed whether or not the user accepted.
        const int accepted = dialog.ShowModal();
        options.Close();
        if (accepted != ui::mrOk)
            return;
    }
    // Read only after the dialog has been accepted, as the dialog works with the same ini path and
    // the group must reflect what was chosen there.
    const PayoutGroup group = payoutGroup(fd(), payslips::verwerkIniPath());
    const data::LeaveRange dates = data::companyLeaveRange(fd());
    QList<int> skip;
    const QList<PaidEmployee> paid = paidOutAlready(fd(), group, dates);
    if (!paid.isEmpty()
        && ui::MessageDlg(QStringLiteral("Leave from %1 to %2 has been paid out already to: %3. Pay it out to them "
                                         "again?")
                              .arg(dates.begin.toString(QStringLiteral("yyyy/MM/dd")),
                                   dates.end.toString(QStringLiteral("yyyy/MM/dd")), employeeNames(paid)),
                          ui::mtWarning, ui::mbYesNo)
               != ui::mrYes)
        for (const PaidEmployee &e : paid)
            skip << e.number;
    payOutLeave(fd(), group, choice, dates, skip);
}

ReportSelection TFormVerlof::reportSelection() const
{
    // Without the tick the selection keeps its default kind, Numbers, and the work group stays
    // empty, whatever WorkgroupList shows.
    ReportSelection selection;
    if (PerWorkgroup->isChecked()) {
        selection.kind = ReportSelection::Kind::Workgroup;
        selection.workgroup = WorkgroupList->currentText();
    }
    return selection;
}

void TFormVerlof::SpeedButton43Click()
{
    TFormLeaveOptions options(this);
    options.ShowModal();
}

void TFormVerlof::SpeedButton46Click()
{
    // Saves the pending choice of employees first, since the report takes its range from the
    // company record.
    postCompany();
    // Replaces totals that SpeedButton44Click may have limited to a date range, so the summary
    // does not print those.
    data::recalcLeaveTotals(fd(), std::nullopt);
    report::ShowPreview(leaveSummary(fd(), reportSelection(), true), this);
}

void TFormVerlof::BitBtn37Click()
{
    // Unlike the summary, this report does not recalculate: it prints the stored totals as they
    // stand.
    postCompany();
    report::ShowPreview(leaveDetail(fd(), reportSelection()), this);
}

void TFormVerlof::SpeedButton42Click()
{
    store::Table &staff = *fd().Table12;
    // Without a current employee there is no number to print an application for.
    if (staff.IsEmpty())
        return;
    report::ShowPreview(leaveApplication(fd(), staff.FieldByName(kNommer).AsInteger()), this);
}

void TFormVerlof::FormClose()
{
    // Set before the work, so that an error below does not make done() or the destructor run it a
    // second time.
    m_closed = true;
    // The data module may be gone when the form is destroyed late, and the steps below need its
    // tables.
    if (!data::Formdata)
        return;
    restorePeriodDates(fd());
    store::Table &staff = *fd().Table12;
    // Both conditions are needed: the link must have been made here and must still point to
    // DataSource16. One set by other code in the meantime stays.
    if (m_linkedEmployees && staff.MasterSource() == fd().DataSource16)
        staff.SetMasterSource(nullptr);
}

void TFormVerlof::done(int result)
{
    // The cleanup comes before the base class ends the form; the flag then tells the destructor
    // that nothing is left to do.
    if (!m_closed)
        ui::guarded(this, [this] { FormClose(); });
    ui::Form::done(result);
}

}  // namespace kv::leave
