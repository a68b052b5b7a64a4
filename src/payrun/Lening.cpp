#include "payrun/Lening.h"

#include "data/AccountSlots.h"
#include "data/Money.h"
#include "data/Unitdata.h"
#include "payrun/SkuldUitwis.h"
#include "platform/rtl/Rounding.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Database.h"
#include "platform/store/Table.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorDisplay.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QHideEvent>
#include <QPointer>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>

#include <memory>
#include <optional>

namespace kv::payrun {

using store::DataSet;
using store::Table;

namespace {

using data::fd;

const QString kBalans = QStringLiteral("Balans");
const QString kKlok = QStringLiteral("Klok");
const QString kRekening = QStringLiteral("Rekening");
const QString kNommer = QStringLiteral("Nommer");

constexpr int kFirstBalanceAccount = 11;
constexpr int kLastBalanceAccount = 20;

rtl::Currency money(DataSet &ds, const QString &field)
{
    return rtl::ToCurrency(ds.FieldByName(field).AsCurrency());
}

bool hasRecord(const DataSet &ds)
{
    return ds.Active() && !ds.IsEmpty();
}

// The employee of the current pay sheet; none without one.
std::optional<int> paySheetEmployee()
{
    Table &sheets = *fd().Table16;
    if (!hasRecord(sheets))
        return std::nullopt;
    return sheets.FieldByName(kNommer).AsInteger();
}

// Keeps a table on the given order for a scope and puts its own order back.
class OrderFor {
public:
    OrderFor(Table &table, const QString &indexName, const QString &indexFields)
        : m_table(table), m_indexName(table.IndexName()), m_indexFields(table.IndexFieldNames())
    {
        if (!indexName.isEmpty())
            m_table.SetIndexName(indexName);
        else
            m_table.SetIndexFieldNames(indexFields);
    }
    ~OrderFor()
    {
        if (!m_indexName.isEmpty())
            m_table.SetIndexName(m_indexName);
        else
            m_table.SetIndexFieldNames(m_indexFields);
    }
    OrderFor(const OrderFor &) = delete;
    OrderFor &operator=(const OrderFor &) = delete;

private:
    Table &m_table;
    QString m_indexName;
    QString m_indexFields;
};

// Puts a cursor back on the record it was on when the scope began, when
// that record is still there.
class KeepPosition {
public:
    explicit KeepPosition(Table &table) : m_table(table)
    {
        if (hasRecord(table))
            m_bookmark = table.GetBookmark();
    }
    ~KeepPosition()
    {
        try {
            if (m_bookmark && m_table.Active() && m_table.BookmarkValid(*m_bookmark))
                m_table.GotoBookmark(*m_bookmark);
        } catch (...) {
            // The position is a convenience; the work itself is done.
        }
    }
    KeepPosition(const KeepPosition &) = delete;
    KeepPosition &operator=(const KeepPosition &) = delete;

private:
    Table &m_table;
    std::optional<store::Bookmark> m_bookmark;
};

// Moves the chart to the account at the position (1-based) in account-number
// order; on the last account when the chart is shorter.
void moveToAccountPosition(Table &accounts, int position)
{
    accounts.First();
    accounts.MoveBy(position - 1);
}

// Walks the pay sheets forward from the current one to the employee's:
// true when found (the pay sheet is current); false when a higher number or
// the end was reached first (the employee has no pay sheet).
bool walkToPaySheet(Table &sheets, int employee)
{
    while (!sheets.Eof()) {
        const int number = sheets.FieldByName(kNommer).AsInteger();
        if (number == employee)
            return true;
        if (number > employee)
            return false;
        sheets.Next();
    }
    return false;
}

// The balance rows of one account from the first: each balance worked out
// and carried into its employee's pay sheet, the net included.
void recomputeAccount(Table &rows, Table &lines, Table &sheets)
{
    sheets.First();
    for (rows.First(); !rows.Eof(); rows.Next()) {
        recomputeRowBalance(rows, lines);
        if (walkToPaySheet(sheets, rows.FieldByName(kKlok).AsInteger()))
            refreshPaySheetFromRow(rows, sheets, true);
    }
}

// The position from which every balance is recomputed: account position 11,
// or the first account numbered 11 or above when that stands earlier (a
// chart with a gap below 11), so that no balance account is left out.
int firstRecomputedPosition(Table &accounts)
{
    int position = 1;
    for (accounts.First(); !accounts.Eof() && position < kFirstBalanceAccount; accounts.Next(), ++position) {
        if (accounts.FieldByName(QStringLiteral("No")).AsInteger() >= kFirstBalanceAccount)
            return position;
    }
    return kFirstBalanceAccount;
}

void openIfClosed(DataSet &ds)
{
    if (!ds.Active())
        ds.Open();
}

QString hintText()
{
    return QStringLiteral("You can reduce , remove or consolidate the transactions - see "
                          "\"Finance/Consol/Accounts page/Remove or Consolidate button\"");
}

ui::DBNavigator *navigator(QWidget *parent, store::DataSource *source, ui::NavigateButtons buttons)
{
    auto *nav = new ui::DBNavigator(parent);
    nav->SetDataSource(source);
    nav->SetVisibleButtons(buttons);
    return nav;
}

ui::DBText *employeeText(QWidget *parent, const QString &field)
{
    auto *text = new ui::DBText(parent);
    text->SetDataSource(fd().dsrek);
    text->SetDataField(field);
    text->setFrameShape(QFrame::StyledPanel);
    text->setMinimumWidth(60);
    return text;
}

QPushButton *pictureButton(QWidget *parent, const QString &name)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(name);
    button->setIcon(parent->style()->standardIcon(QStyle::SP_DialogCloseButton));
    return button;
}

constexpr ui::NavigateButtons kBrowseButtons = ui::nbFirst | ui::nbPrior | ui::nbNext | ui::nbLast;
constexpr ui::NavigateButtons kEditButtons = kBrowseButtons | ui::nbInsert | ui::nbDelete | ui::nbPost | ui::nbCancel;

QPointer<TTabbedSkuldDlg> &theDialog()
{
    static QPointer<TTabbedSkuldDlg> dialog;
    return dialog;
}

}  // namespace

// ---------------------------------------------------------------- ledger rules

QString ledgerSlotField(int account)
{
    if (account < kFirstBalanceAccount || account > kLastBalanceAccount)
        return {};
    return data::deductionBalanceField(account - 10);
}

int accountPositionOfSlot(int slot)
{
    if (slot == 9)
        return 11;
    if (slot == 10)
        return 12;
    return 12 + slot;
}

void recomputeRunningBalances(DataSet &lines)
{
    rtl::Currency sum;
    for (lines.First(); !lines.Eof(); lines.Next()) {
        sum += money(lines, QStringLiteral("Debiet")) - money(lines, QStringLiteral("Krediet"));
        lines.Edit();
        lines.FieldByName(kBalans).SetAsCurrency(sum.toDouble());
        lines.Post();
    }
}

void recomputeRowBalance(DataSet &row, DataSet &lines)
{
    rtl::Currency debits;
    rtl::Currency credits;
    for (lines.First(); !lines.Eof(); lines.Next()) {
        debits += money(lines, QStringLiteral("Debiet"));
        credits += money(lines, QStringLiteral("Krediet"));
    }
    row.Edit();
    row.FieldByName(kBalans).SetAsCurrency((debits - credits).toDouble());
    row.Post();
}

void refreshPaySheetFromRow(DataSet &row, DataSet &paySheet, bool setNet)
{
    const int account = row.FieldByName(kRekening).AsInteger();
    paySheet.Edit();
    const QString slot = ledgerSlotField(account);
    if (!slot.isEmpty()) {
        const QString deduction = QStringLiteral("Bedrag%1").arg(account - 10);
        paySheet.FieldByName(slot).SetAsCurrency(data::ExactMoneyDifference(
            row.FieldByName(kBalans).AsCurrency(), paySheet.FieldByName(deduction).AsCurrency()));
    }
    if (setNet)
        paySheet.FieldByName(QStringLiteral("Bedrag")).SetAsCurrency(
            paySheet.FieldByName(QStringLiteral("NKleing")).AsCurrency());
    paySheet.Post();
}

// ---------------------------------------------------------------- the dialog

TTabbedSkuldDlg::TTabbedSkuldDlg(QWidget *parent) : ui::Form(parent)
{
    createControls();
    FormCreate();
}

TTabbedSkuldDlg::~TTabbedSkuldDlg() = default;

void TTabbedSkuldDlg::createControls()
{
    setObjectName(QStringLiteral("TabbedSkuldDlg"));
    // No close box: the dialog ends through its close buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    PageControl1 = new QTabWidget(this);
    TabSheet1 = createAccountsPage();
    TabSheet2 = createLinesPage();
    PageControl1->addTab(TabSheet1, QStringLiteral("Rekeninge"));
    PageControl1->addTab(TabSheet2, QStringLiteral("Transaksies"));
    connect(PageControl1, &QTabWidget::currentChanged, this, &TTabbedSkuldDlg::pageChanged);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    resize(760, 480);
    pageChanged();
}

QWidget *TTabbedSkuldDlg::createAccountsPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("TabSheet1"));

    DBGrid2 = new ui::DBGrid(page);
    DBGrid2->SetDataSource(fd().DataSource2);
    DBGrid2->SetReadOnly(true);
    DBGrid2->SetRowSelect(true);
    DBNavigator2 = navigator(page, fd().DataSource2, kBrowseButtons);

    DBGrid1 = new ui::DBGrid(page);
    DBGrid1->SetDataSource(fd().DataSource18);
    DBNavigator1 = navigator(page, fd().DataSource18, kEditButtons);

    Label1 = new QLabel(page);
    DBText1 = employeeText(page, kNommer);
    DBText2 = employeeText(page, QStringLiteral("Van & voorletters"));

    SpeedButton3 = new QToolButton(page);
    SpeedButton3->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    SpeedButton3->setToolTip(QStringLiteral("Druk eenkeer om almal se skuldbalanse te herbereken"));
    BitBtn1 = new QPushButton(page);
    OKBtn = pictureButton(page, QStringLiteral("OKBtn"));

    ui::connectGuarded(SpeedButton3, &QToolButton::clicked, this, &TTabbedSkuldDlg::SpeedButton3Click);
    ui::connectGuarded(BitBtn1, &QPushButton::clicked, this, &TTabbedSkuldDlg::BitBtn1Click);
    connect(OKBtn, &QPushButton::clicked, this, &TTabbedSkuldDlg::closeButtonClicked);

    auto *grids = new QHBoxLayout;
    auto *accounts = new QVBoxLayout;
    accounts->addWidget(DBGrid2, 1);
    accounts->addWidget(DBNavigator2);
    auto *balances = new QVBoxLayout;
    balances->addWidget(DBGrid1, 1);
    balances->addWidget(DBNavigator1);
    grids->addLayout(accounts, 1);
    grids->addLayout(balances, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(Label1);
    bottom->addWidget(DBText1);
    bottom->addWidget(DBText2, 1);
    bottom->addWidget(SpeedButton3);
    bottom->addWidget(BitBtn1);
    bottom->addWidget(OKBtn);
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(grids, 1);
    layout->addLayout(bottom);
    return page;
}

QWidget *TTabbedSkuldDlg::createLinesPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("TabSheet2"));

    DBGrid3 = new ui::DBGrid(page);
    DBGrid3->SetDataSource(fd().DataSource19);
    DBNavigator3 = navigator(page, fd().DataSource19, kEditButtons);
    Label2 = new QLabel(page);
    DBText3 = employeeText(page, kNommer);
    DBText4 = employeeText(page, QStringLiteral("Van & voorletters"));
    BitBtn3 = pictureButton(page, QStringLiteral("BitBtn3"));
    connect(BitBtn3, &QPushButton::clicked, this, &TTabbedSkuldDlg::closeButtonClicked);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(DBNavigator3);
    bottom->addWidget(Label2);
    bottom->addWidget(DBText3);
    bottom->addWidget(DBText4, 1);
    bottom->addWidget(BitBtn3);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(DBGrid3, 1);
    layout->addLayout(bottom);
    return page;
}

// The captions and column titles are English in either language.
void TTabbedSkuldDlg::FormCreate()
{
    SetCaption(QStringLiteral("Accounts"));
    DBGrid2->SetColumns({{QStringLiteral("No"), QStringLiteral("No")},
                         {QStringLiteral("Beskrywing"), QStringLiteral("Description")}});
    DBGrid1->SetColumns(
        {{kKlok, QStringLiteral("No")}, {kBalans, QStringLiteral("Balance")}, {kRekening, QStringLiteral("Account")}});
    DBGrid3->SetColumns({{QStringLiteral("Datum"), QStringLiteral("Date")},
                         {QStringLiteral("Verw"), QStringLiteral("Reference")},
                         {QStringLiteral("Besonderhede"), QStringLiteral("Description")},
                         {QStringLiteral("Debiet"), QStringLiteral("Debit")},
                         {QStringLiteral("Krediet"), QStringLiteral("Credit")},
                         {kBalans, QStringLiteral("Balance")},
                         {QStringLiteral("Bygewerk"), QStringLiteral("Entry by")},
                         {kRekening, QStringLiteral("Account")},
                         {kKlok, QStringLiteral("No")}});
    DBGrid3->setColumnWidth(2, DBGrid3->fontMetrics().averageCharWidth() * 30);
    Label1->setText(QStringLiteral("Number/Name"));
    Label2->setText(QStringLiteral("Number/Name"));
    BitBtn1->setText(QStringLiteral("Remove/Consolidate transactions"));
}

// Escape presses the close button of the page on show.
void TTabbedSkuldDlg::pageChanged()
{
    SetCancelButton(PageControl1->currentWidget() == TabSheet1 ? OKBtn : BitBtn3);
}

void TTabbedSkuldDlg::closeButtonClicked()
{
    ui::guarded(this, [this] { OKBtnClick(); });
    SetModalResult(ui::mrCancel);
}

void TTabbedSkuldDlg::showEvent(QShowEvent *event)
{
    ui::Form::showEvent(event);
    if (!event->spontaneous())
        ui::guarded(this, [this] { FormShow(); });
}

void TTabbedSkuldDlg::hideEvent(QHideEvent *event)
{
    ui::Form::hideEvent(event);
    if (!event->spontaneous())
        ui::guarded(this, [this] { FormClose(); });
}

void TTabbedSkuldDlg::ledgerControlsOff()
{
    if (m_controlsOff)
        return;
    for (Table *t : {fd().Table1, fd().Table18, fd().Table19})
        t->DisableControls();
    m_controlsOff = true;
}

void TTabbedSkuldDlg::ledgerControlsOn()
{
    if (!m_controlsOff)
        return;
    m_controlsOff = false;
    for (Table *t : {fd().Table1, fd().Table18, fd().Table19})
        t->EnableControls();
}

void TTabbedSkuldDlg::FormShow()
{
    PageControl1->setCurrentWidget(TabSheet2);
    for (Table *t : {fd().Table1, fd().Table18, fd().Table19, fd().Trek})
        openIfClosed(*t);
    ledgerControlsOn();
    showForPurpose();
}

void TTabbedSkuldDlg::showForPurpose()
{
    using Purpose = LedgerShowing::Purpose;
    if (m_showing.purpose == Purpose::Statements)
        return;
    if (m_showing.purpose == Purpose::BalanceSlot && m_showing.slot >= 1 && m_showing.slot <= 10)
        openSlotLedger(m_showing.slot);
    hintWhenLong();
}

// The slot's account, the balance row of the pay sheet's employee (the
// account's last row when the employee has none) and that ledger's running
// balances.
void TTabbedSkuldDlg::openSlotLedger(int slot)
{
    Table &accounts = *fd().Table1;
    Table &rows = *fd().Table18;
    Table &lines = *fd().Table19;
    store::Transaction transaction(rows.database());
    moveToAccountPosition(accounts, accountPositionOfSlot(slot));
    const std::optional<int> employee = paySheetEmployee();
    rows.First();
    while (!rows.Eof() && (!employee || rows.FieldByName(kKlok).AsInteger() != *employee))
        rows.Next();
    {
        store::ControlsOff quiet(lines);
        recomputeRunningBalances(lines);
        lines.First();
    }
    transaction.commit();
}

void TTabbedSkuldDlg::hintWhenLong()
{
    if (hasRecord(*fd().Table19) && fd().Table19->RecordCount() > kLedgerHintLines)
        ui::ShowMessage(hintText());
}

void TTabbedSkuldDlg::FormClose()
{
    fd().Trek->Close();
}

// One pass per account over its balance rows in employee order, with a
// forward-only walk over the pay sheets in employee order. The pay sheet,
// the account and the balance row on show are put back afterwards.
void TTabbedSkuldDlg::SpeedButton3Click()
{
    Table &accounts = *fd().Table1;
    Table &rows = *fd().Table18;
    Table &lines = *fd().Table19;
    Table &sheets = *fd().Table16;
    for (Table *t : {&accounts, &rows, &lines, &sheets})
        openIfClosed(*t);

    KeepPosition keepSheet(sheets);
    KeepPosition keepAccount(accounts);
    // Only the lines go quiet: a master whose controls are off would not
    // take its details along.
    store::ControlsOff quietLines(lines);
    OrderFor sheetsByEmployee(sheets, QStringLiteral("Numeries"), QString());
    OrderFor rowsByEmployee(rows, QString(), QStringLiteral("Rekening;Klok"));

    store::Transaction transaction(rows.database());
    moveToAccountPosition(accounts, firstRecomputedPosition(accounts));
    for (; !accounts.Eof(); accounts.Next())
        recomputeAccount(rows, lines, sheets);
    transaction.commit();
}

void TTabbedSkuldDlg::OKBtnClick()
{
    Table &rows = *fd().Table18;
    if (!hasRecord(*fd().Table1) || !hasRecord(rows))
        return;
    store::Transaction transaction(rows.database());
    recomputeRowBalance(rows, *fd().Table19);
    const std::optional<int> employee = paySheetEmployee();
    if (employee && *employee == rows.FieldByName(kKlok).AsInteger())
        refreshPaySheetFromRow(rows, *fd().Table16, false);
    transaction.commit();
}

// The ledger stays on screen behind the consolidation dialog (hiding a
// modal dialog would end its modal run); the steps of a new showing follow
// the consolidation, then every balance is worked out again.
void TTabbedSkuldDlg::BitBtn1Click()
{
    {
        TSkuldUitwisForm consolidation(this);
        consolidation.ShowModal();
    }
    showForPurpose();
    SpeedButton3Click();
}

// ---------------------------------------------------------------- entry points

TTabbedSkuldDlg &ledgerDialog()
{
    QPointer<TTabbedSkuldDlg> &dialog = theDialog();
    if (!dialog)
        dialog = new TTabbedSkuldDlg;
    return *dialog;
}

void releaseLedgerDialog()
{
    delete theDialog().data();
    theDialog() = nullptr;
}

namespace {

void showModalFor(const LedgerShowing &showing)
{
    TTabbedSkuldDlg &dialog = ledgerDialog();
    dialog.ledgerControlsOff();
    dialog.setShowing(showing);
    struct ControlsBack {
        TTabbedSkuldDlg &dialog;
        ~ControlsBack() { dialog.ledgerControlsOn(); }
    } back{dialog};
    dialog.ShowModal();
}

}  // namespace

void showLedgerForSlot(int slot)
{
    showModalFor({LedgerShowing::Purpose::BalanceSlot, slot});
}

void showLedgerForConsolidation()
{
    showModalFor({LedgerShowing::Purpose::Consolidation, 0});
}

void showLedgerForStatements()
{
    TTabbedSkuldDlg &dialog = ledgerDialog();
    dialog.ledgerControlsOff();
    dialog.setShowing({LedgerShowing::Purpose::Statements, 0});
    dialog.Show();
    dialog.ledgerControlsOn();
}

void hideLedgerAfterStatements()
{
    TTabbedSkuldDlg &dialog = ledgerDialog();
    dialog.Hide();
    dialog.Close();
}

}  // namespace kv::payrun
