/*
 * Shortens a debt ledger by deleting its lines for a range of accounts and employees, and can
 * leave one line with their totals per balance row. The dialog turns its controls into a
 * LedgerRemoval, and removeLedgerLines then walks three linked tables inside one transaction:
 * chart account, balance row, ledger line. Moving the cursor of one table decides which records
 * the next one shows, so the walk needs those links working. Because the chart and pay-sheet
 * cursors are shared with other forms, the dialog bookmarks them on creation and puts them back on
 * destruction.
 */
#include "payrun/SkuldUitwis.h"

#include "data/Globals.h"
#include "data/Unitdata.h"
#include "platform/rtl/NumberParse.h"
#include "platform/rtl/Rounding.h"
#include "platform/store/ClientDataSet.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Database.h"
#include "platform/store/DataSource.h"
#include "platform/store/Table.h"
#include "platform/ui/ButtonRow.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/ErrorDisplay.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <optional>

namespace kv::payrun {

using store::Table;

namespace {

using data::fd;

const QString kConsolidated = QStringLiteral("Transaksies gekonsolideer");

// Amounts are summed as Currency rather than double, so that the zero test on units() in
// removeRowLines is exact.
rtl::Currency money(store::DataSet &ds, const QString &field)
{
    return rtl::ToCurrency(ds.FieldByName(field).AsCurrency());
}

// Both bounds belong to the range. When first is larger than last nothing matches, so a reversed
// employee range removes no lines.
bool inRange(int value, int first, int last)
{
    return value >= first && value <= last;
}

// The lines of the current balance row: those up to the cut-off (all without
// one) are added up and deleted, and with consolidation one line carrying
// their totals is appended when either total is not 0.
void removeRowLines(Table &lines, const LedgerRemoval &removal)
{
    rtl::Currency debits;
    rtl::Currency credits;
    lines.First();
    while (!lines.Eof()) {
        // A line dated on the cut-off itself is removed; only later ones are stepped over and stay
        // out of the totals.
        if (removal.upToDate && lines.FieldByName(QStringLiteral("Datum")).AsDate() > removal.cutOff) {
            lines.Next();
            continue;
        }
        debits += money(lines, QStringLiteral("Debiet"));
        credits += money(lines, QStringLiteral("Krediet"));
        // There is no Next() here: the loop relies on Delete() leaving the cursor on the following
        // line, and a further step would skip that one.
        lines.Delete();
    }
    // Both totals must be 0 for the line to be left out. Debits of 50 against credits of 50 still
    // give a line, with a balance of 0.
    if (!removal.consolidate || (debits.units() == 0 && credits.units() == 0))
        return;
    // No account or employee is set on the new line, so it relies on the link to the current
    // balance row. Debits of 100 and 50 with a credit of 30 become one line of debit 150, credit
    // 30 and balance 120.
    lines.Append();
    // Dated on the cut-off, the line falls within a later run up to the same date, which then
    // folds it into the new totals without changing them.
    lines.FieldByName(QStringLiteral("Datum")).SetValue(removal.upToDate ? removal.cutOff : removal.today);
    lines.FieldByName(QStringLiteral("Besonderhede")).SetAsString(kConsolidated);
    lines.FieldByName(QStringLiteral("Debiet")).SetAsCurrency(debits.toDouble());
    lines.FieldByName(QStringLiteral("Krediet")).SetAsCurrency(credits.toDouble());
    lines.FieldByName(QStringLiteral("Balans")).SetAsCurrency((debits - credits).toDouble());
    lines.FieldByName(QStringLiteral("Bygewerk")).SetAsString(removal.user);
    lines.Post();
}

// Takes the number from the text the combo shows, not from the client dataset. Text that is not a
// number raises an error.
int shownNumber(const ui::DBLookupComboBox *lookup)
{
    return rtl::StrToInt(lookup->currentText());
}

}  // namespace

void removeLedgerLines(const LedgerRemoval &removal)
{
    Table &accounts = *fd().Table1;
    Table &rows = *fd().Table18;
    Table &lines = *fd().Table19;
    // Only the lines go quiet: a master whose controls are off would not
    // take its details along.
    store::ControlsOff quietLines(lines);
    // Leaving before commit() by an error undoes the deletions of every account handled so far.
    // Declared after quietLines, the transaction ends before the controls are switched on again.
    store::Transaction transaction(rows.database());
    for (int account = removal.firstAccount; account <= removal.lastAccount; ++account) {
        // Numbers missing from the chart are passed over: for 10 to 12 without an 11, only 10 and
        // 12 are handled. A successful Locate also brings up that account's balance rows for the
        // loop below.
        if (!accounts.Locate(QStringLiteral("No"), account))
            continue;
        for (rows.First(); !rows.Eof(); rows.Next()) {
            if (inRange(rows.FieldByName(QStringLiteral("Klok")).AsInteger(), removal.firstEmployee,
                        removal.lastEmployee))
                removeRowLines(lines, removal);
        }
    }
    transaction.commit();
}

// The chart and the pay sheets go back to the rows they were on: the
// lookups and the removal move them.
class TSkuldUitwisForm::Positions {
public:
    Positions() : m_account(bookmarkOf(*fd().Table1)), m_paySheet(bookmarkOf(*fd().Table16)) {}
    ~Positions()
    {
        restore(*fd().Table1, m_account);
        restore(*fd().Table16, m_paySheet);
    }
    Positions(const Positions &) = delete;
    Positions &operator=(const Positions &) = delete;

private:
    // A closed or empty table has no row to return to, so it gets no bookmark and restore() leaves
    // it alone.
    static std::optional<store::Bookmark> bookmarkOf(Table &t)
    {
        if (!t.Active() || t.IsEmpty())
            return std::nullopt;
        return t.GetBookmark();
    }
    static void restore(Table &t, const std::optional<store::Bookmark> &bookmark)
    {
        // restore() runs from the destructor, where an escaping exception would end the program.
        try {
            if (bookmark && t.Active() && t.BookmarkValid(*bookmark))
                t.GotoBookmark(*bookmark);
        } catch (...) {
            // Only a courtesy to the forms behind; nothing depends on it.
        }
    }

    std::optional<store::Bookmark> m_account;
    std::optional<store::Bookmark> m_paySheet;
};

TSkuldUitwisForm::TSkuldUitwisForm(QWidget *parent) : ui::Form(parent)
{
    FormCreate();
}

TSkuldUitwisForm::~TSkuldUitwisForm()
{
    FormDestroy();
}

void TSkuldUitwisForm::FormCreate()
{
    // Must be read before Open(), since FormDestroy closes the pay sheets only if they were closed
    // at this point.
    m_paySheetsWereOpen = fd().Table16->Active();
    fd().Table16->Open();
    if (!fd().Table1->Active())
        fd().Table1->Open();
    // Both tables are open by now, and the lookups that could move them do not exist yet.
    m_positions = std::make_unique<Positions>();

    ClientDataSet1 = std::make_unique<store::ClientDataSet>(QStringLiteral("ClientDataSet1"));
    for (const char *name : {"1", "2", "3", "4"})
        ClientDataSet1->FieldDefs().field(QString::fromLatin1(name), store::FieldType::Integer);
    ClientDataSet1->CreateDataSet();
    DataSource1 = new store::DataSource(ClientDataSet1.get(), this);

    // The lookups bind to DataSource1, so it has to exist before the controls are built.
    createControls();
    DatumEdit->setDate(QDate::currentDate());
    // Setting up the unticked box emits no toggled signal, so the date field's first state is
    // applied by hand.
    DatumCheckClick();
}

void TSkuldUitwisForm::FormDestroy()
{
    // The controls go first, so that none reads the client dataset after it.
    const auto controls = findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    qDeleteAll(controls);
    delete DataSource1;
    DataSource1 = nullptr;
    if (ClientDataSet1)
        ClientDataSet1->Close();
    ClientDataSet1.reset();
    // The rows are restored while the pay sheets are still open; after the Close() below, Table16
    // would be skipped.
    m_positions.reset();
    if (!m_paySheetsWereOpen && data::Formdata)
        fd().Table16->Close();
}

// Builds a combo that lists records of `list` and keeps the chosen key in the client dataset's
// `field`, so choosing a bound edits no ledger or chart record.
ui::DBLookupComboBox *TSkuldUitwisForm::lookup(QWidget *parent, store::DataSource *list, const QString &key,
                                               const QString &listFields, const QString &field)
{
    auto *combo = new ui::DBLookupComboBox(parent);
    combo->SetDataSource(DataSource1);
    combo->SetDataField(field);
    combo->SetListSource(list);
    combo->SetKeyField(key);
    combo->SetListField(listFields);
    combo->setMaxVisibleItems(15);
    combo->view()->setMinimumWidth(350);
    return combo;
}

void TSkuldUitwisForm::createControls()
{
    setObjectName(QStringLiteral("SkuldUitwisForm"));
    SetCaption(QStringLiteral("Konsolideer/Verwyder Transaksies"));

    // Radio buttons with the same parent exclude each other, so chosenRemoval needs to ask only
    // KonsolCheck.
    VerwyderCheck = new QRadioButton(QStringLiteral("Verwyder Transaksies"), this);
    KonsolCheck = new QRadioButton(QStringLiteral("Konsolideer Transaksies"), this);
    VerwyderCheck->setChecked(true);

    GroupBox1 = new QGroupBox(QStringLiteral(" Rekening "), this);
    Label1 = new QLabel(QStringLiteral("vanaf"), GroupBox1);
    BRekeningEdit = lookup(GroupBox1, fd().DataSource2, QStringLiteral("No"), QStringLiteral("No;Beskrywing"),
                           QStringLiteral("1"));
    Label2 = new QLabel(QStringLiteral("tot"), GroupBox1);
    ERekeningEdit = lookup(GroupBox1, fd().DataSource2, QStringLiteral("No"), QStringLiteral("No;Beskrywing"),
                           QStringLiteral("2"));
    GroupBox2 = new QGroupBox(QStringLiteral(" Werknemer "), this);
    Label3 = new QLabel(QStringLiteral("vanaf"), GroupBox2);
    BWerknemer = lookup(GroupBox2, fd().DataSource16, QStringLiteral("Nommer"), QStringLiteral("Nommer;Naam"),
                        QStringLiteral("3"));
    Label4 = new QLabel(QStringLiteral("tot"), GroupBox2);
    EWerknemer = lookup(GroupBox2, fd().DataSource16, QStringLiteral("Nommer"), QStringLiteral("Nommer;Naam"),
                        QStringLiteral("4"));

    DatumCheck = new QCheckBox(QStringLiteral("Tot op datum"), this);
    DatumEdit = new QDateEdit(this);
    DatumEdit->setCalendarPopup(true);
    BitBtn1 = new QPushButton(QStringLiteral("Gaan Voort"), this);
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("Kanselleer"), this);
    SetCancelButton(BitBtn2);

    connect(DatumCheck, &QCheckBox::toggled, this, &TSkuldUitwisForm::DatumCheckClick);
    // This handler can raise conversion and store errors, hence the guarded connection; an
    // exception must not pass through Qt's signal delivery.
    ui::connectGuarded(BitBtn1, &QPushButton::clicked, this, &TSkuldUitwisForm::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TSkuldUitwisForm::BitBtn2Click);

    auto *accounts = new QGridLayout(GroupBox1);
    accounts->addWidget(Label1, 0, 0);
    accounts->addWidget(BRekeningEdit, 0, 1);
    accounts->addWidget(Label2, 1, 0);
    accounts->addWidget(ERekeningEdit, 1, 1);
    auto *employees = new QGridLayout(GroupBox2);
    employees->addWidget(Label3, 0, 0);
    employees->addWidget(BWerknemer, 0, 1);
    employees->addWidget(Label4, 1, 0);
    employees->addWidget(EWerknemer, 1, 1);
    auto *date = new QHBoxLayout;
    date->addWidget(DatumCheck);
    date->addWidget(DatumEdit);
    date->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(VerwyderCheck);
    layout->addWidget(KonsolCheck);
    layout->addWidget(GroupBox1);
    layout->addWidget(GroupBox2);
    layout->addLayout(date);
    layout->addWidget(ui::okCancelRow(BitBtn1, BitBtn2));
}

// The date is enabled on a window-coloured field while "Tot op datum" is
// ticked, else disabled on the button face.
void TSkuldUitwisForm::DatumCheckClick()
{
    const bool on = DatumCheck->isChecked();
    DatumEdit->setEnabled(on);
    QPalette palette = DatumEdit->palette();
    palette.setColor(QPalette::Base, QApplication::palette().color(on ? QPalette::Base : QPalette::Button));
    DatumEdit->setPalette(palette);
}

// The date is copied even when its box is unticked; removeRowLines uses it only with upToDate set.
// Taking today once gives every consolidated line of the run the same date, even past midnight.
LedgerRemoval TSkuldUitwisForm::chosenRemoval() const
{
    LedgerRemoval removal;
    removal.firstAccount = shownNumber(BRekeningEdit);
    removal.lastAccount = shownNumber(ERekeningEdit);
    removal.firstEmployee = shownNumber(BWerknemer);
    removal.lastEmployee = shownNumber(EWerknemer);
    removal.consolidate = KonsolCheck->isChecked();
    removal.upToDate = DatumCheck->isChecked();
    removal.cutOff = DatumEdit->date();
    removal.today = QDate::currentDate();
    removal.user = data::mainWindow().Gebruiker();
    return removal;
}

void TSkuldUitwisForm::BitBtn1Click()
{
    // The choices are converted in full before the removal starts, so a bad bound stops it with no
    // line touched. On any error the modal result below is not set.
    removeLedgerLines(chosenRemoval());
    SetModalResult(ui::mrOk);
}

void TSkuldUitwisForm::BitBtn2Click()
{
    SetModalResult(ui::mrCancel);
}

}  // namespace kv::payrun
