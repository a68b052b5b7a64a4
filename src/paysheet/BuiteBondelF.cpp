/*
 * Builds and runs the form in which lines are added, edited, cleared and posted per balance
 * account. The chart cursor is the master of DetTable, so the account row that is current decides
 * which lines the grid and the clear button reach. The filter panel puts its condition on the
 * shared Table16, and addNames then hands those sheets to addBatchLines. Posting passes the batch,
 * the ledger and a second BSTAAT cursor to postBatch and names the employees it left over. Table1
 * and Table16 belong to the data module, which is why FormDestroy takes their filters off again.
 */
#include "paysheet/BuiteBondelF.h"

#include "data/Globals.h"
#include "data/TableRules.h"
#include "data/Unitdata.h"
#include "paysheet/OutsideEnvelope.h"
#include "platform/rtl/Errors.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/DataSource.h"
#include "platform/store/Table.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorDisplay.h"
#include "platform/ui/Layouts.h"
#include "platform/ui/ProgressForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <tuple>

namespace kv::paysheet {

namespace {

constexpr QSize kDesignSize{1000, 560};
// Both ends are inclusive: accounts 11 and 20 show, 10 and 21 do not.
const QString kAccountsFilter = QStringLiteral("( No >= 11 ) and ( No <= 20 )");

using data::fd;

// Asked anew for each message, so a message follows the language the main window has at that
// moment.
bool english()
{
    return data::mainWindow().Eng();
}

// Returns the table configured but closed; opening it is left to the caller. With an empty index
// no index name is set at all.
std::unique_ptr<store::Table> payrollTable(const char *name, const char *table, const QString &index)
{
    auto t = std::make_unique<store::Table>(QString::fromLatin1(name));
    t->SetDatabaseName(data::payrollFolder());
    t->SetTableName(QString::fromLatin1(table));
    if (!index.isEmpty())
        t->SetIndexName(index);
    return t;
}

// Leaves a table that is already open untouched. Nothing here closes it again later: FormDestroy
// removes the filters from Table1 and Table16 but leaves both open.
void openIfClosed(store::Table &t)
{
    if (!t.Active())
        t.Open();
}

// Only an explicit Yes counts; whatever else the dialog returns is taken as a refusal.
bool yes(const QString &question)
{
    return ui::MessageDlg(question, ui::mtConfirmation, ui::mbYesNo) == ui::mrYes;
}

}  // namespace

TBuiteBondelForm::TBuiteBondelForm(QWidget *parent) : Form(parent)
{
    // The order is fixed: createControls binds DBGrid2 and DBNavigator1 to the DetSource made by
    // createTables, connectHandlers needs the finished widgets, and FormCreate fills the combo
    // boxes. Filling them does not run the filter, since QComboBox::activated fires only on a
    // choice by the user.
    createTables();
    createControls();
    connectHandlers();
    FormCreate();
    m_created = true;
    resize(ui::sizeOnScreen(*this, kDesignSize));
}

TBuiteBondelForm::~TBuiteBondelForm()
{
    // Members are destroyed after this body, so the four tables still exist while FormDestroy
    // closes them.
    if (m_created)
        ui::guarded(this, [this] { FormDestroy(); });
}

void TBuiteBondelForm::createTables()
{
    // The index RekeningNo is matched against the master's No: with account 12 current, DetTable
    // holds the lines of account 12 and no others.
    DetTable = payrollTable("DetTable", "BuiteBondel", QStringLiteral("RekeningNo"));
    DetTable->SetMasterSource(fd().DataSource2);
    DetTable->SetMasterFields(QStringLiteral("No"));
    DetTable->OnCalcFields = [this](store::DataSet &) { DetTableCalcFields(); };
    DetTable->BeforePost = [this](store::DataSet &) { DetTableBeforePost(); };
    DetTable->OnNewRecord = [this](store::DataSet &) { DetTableNewRecord(); };
    DetSource = new store::DataSource(DetTable.get(), this);
    NameTable = payrollTable("NameTable", "BSTAAT", QStringLiteral("Numeries"));
    // A second cursor on BSTAAT. DetTableCalcFields moves NameTable each time it looks up a name,
    // so the posting gets a cursor that these lookups cannot displace.
    BalanceTable = payrollTable("BalanceTable", "BSTAAT", QStringLiteral("Numeries"));
    LedgerTable = payrollTable("LedgerTable", "SKULD2", QString());
}

void TBuiteBondelForm::createControls()
{
    setObjectName(QStringLiteral("BuiteBondelForm"));
    DBGrid1 = new ui::DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // The same source is DetTable's master, so moving to another row here, or with DBNavigator2,
    // also switches the lines shown in DBGrid2.
    DBGrid1->SetDataSource(fd().DataSource2);
    // The account's number beside its name: accounts without a name are
    // still told apart.
    ui::GridColumn number(QStringLiteral("No"), QStringLiteral("No"));
    number.width = 34;
    ui::GridColumn name(QStringLiteral("Beskrywing"), QStringLiteral("Account"));
    name.width = 140;
    DBGrid1->SetColumns({number, name});
    DBGrid1->SetReadOnly(true);
    DBGrid1->SetRowSelect(true);
    DBNavigator2 = new ui::DBNavigator(this);
    DBNavigator2->SetDataSource(fd().DataSource2);
    DBNavigator2->SetVisibleButtons(ui::nbFirst | ui::nbPrior | ui::nbNext | ui::nbLast);
    DBGrid2 = new ui::DBGrid(this);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->SetDataSource(DetSource);
    // Every column of a line in view at once, so the clerk types a line
    // without scrolling sideways.
    QList<ui::GridColumn> lineColumns;
    // Each entry is field, title and width. The widths add up to 508, which fits the 560 that the
    // account list (210) and the filter panel (230) leave of the design width of 1000, before
    // margins and spacing.
    for (auto [field, title, width] : {std::tuple{"Nommer", "No", 44}, std::tuple{"Naam", "Name", 96},
                                       std::tuple{"Datum", "Date", 90}, std::tuple{"Debiet", "Debit", 66},
                                       std::tuple{"Krediet", "Credit", 66}, std::tuple{"Verw", "Ref", 50},
                                       std::tuple{"Beskrywing", "Description", 96}}) {
        ui::GridColumn column(QString::fromLatin1(field), QString::fromLatin1(title));
        column.width = width;
        lineColumns << column;
    }
    DBGrid2->SetColumns(lineColumns);
    DBNavigator1 = new ui::DBNavigator(this);
    DBNavigator1->SetDataSource(DetSource);
    DBNavigator1->SetVisibleButtons(ui::nbPrior | ui::nbNext | ui::nbInsert | ui::nbDelete | ui::nbPost |
                                    ui::nbCancel);

    auto *filter = new QGroupBox(this);
    auto *filterGrid = new QGridLayout(filter);
    Label1 = new QLabel(QStringLiteral("Name word ingetrek volgens die filter op die paneel gekies"), filter);
    Label1->setWordWrap(true);
    filterGrid->addWidget(Label1, 0, 0, 1, 2);
    // Takes the box by reference because it creates the check box and stores it in the member. The
    // value widget must already exist. Grid row 0 belongs to Label1, so the rows start at 1.
    const auto row = [&](QCheckBox *&box, const char *caption, QWidget *value, int at) {
        box = new QCheckBox(QString::fromLatin1(caption), filter);
        filterGrid->addWidget(box, at, 0);
        filterGrid->addWidget(value, at, 1);
    };
    ComboBox4 = new QComboBox(filter);
    Edit1 = new QLineEdit(filter);
    ComboBox1 = new QComboBox(filter);
    // CheckBox1Click passes the item text itself on to envelopeFilterText, so these words are
    // filter values and not captions that can be reworded freely.
    ComboBox1->addItems({QStringLiteral("Manlik"), QStringLiteral("Vroulik")});
    ComboBox2 = new QComboBox(filter);
    ComboBox3 = new QComboBox(filter);
    ComboBox3->addItems({QStringLiteral("Betaal"), QStringLiteral("Betaal nie")});
    row(CheckBox1, "Werkspan", ComboBox4, 1);
    row(CheckBox2, "BetaalGrp", Edit1, 2);
    row(CheckBox3, "Geslag", ComboBox1, 3);
    row(CheckBox4, "Posnaam", ComboBox2, 4);
    row(CheckBox5, "Betaal", ComboBox3, 5);
    filterGrid->setRowStretch(6, 1);
    filter->setFixedWidth(230);

    BitBtn2 = new QPushButton(QStringLiteral("Add names"), this);
    BitBtn4 = new QPushButton(QStringLiteral("with balances"), this);
    BitBtn1 = new QPushButton(QStringLiteral("Post to account"), this);
    BitBtn3 = new QPushButton(QStringLiteral("Vee bondel uit"), this);
    VoltooiButton = new QPushButton(QStringLiteral("Done"), this);
    for (auto [b, name] : {std::pair{BitBtn2, "BitBtn2"}, std::pair{BitBtn4, "BitBtn4"}, std::pair{BitBtn1, "BitBtn1"},
                           std::pair{BitBtn3, "BitBtn3"}, std::pair{VoltooiButton, "VoltooiButton"}})
        b->setObjectName(QString::fromLatin1(name));

    auto *accounts = new QVBoxLayout;
    accounts->addWidget(DBGrid1, 1);
    accounts->addWidget(DBNavigator2);
    auto *lines = new QVBoxLayout;
    lines->addWidget(DBGrid2, 1);
    lines->addWidget(DBNavigator1);
    auto *top = new QHBoxLayout;
    DBGrid1->setFixedWidth(210);
    top->addLayout(accounts);
    top->addLayout(lines, 1);
    top->addWidget(filter);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {BitBtn2, BitBtn4, BitBtn1, BitBtn3})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(VoltooiButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);
}

void TBuiteBondelForm::connectHandlers()
{
    using F = TBuiteBondelForm;
    // One handler serves the whole panel, as it rebuilds the complete filter from the state of all
    // boxes. The signal is clicked and not toggled, so the setChecked(false) inside CheckBox1Click
    // does not call the handler again.
    for (QCheckBox *box : {CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox5})
        ui::connectGuarded(box, &QCheckBox::clicked, this, &F::CheckBox1Click);
    // Fires on Enter or when the field loses focus, so a half-typed pay group is not tested at
    // every key.
    ui::connectGuarded(Edit1, &QLineEdit::editingFinished, this, &F::CheckBox1Click);
    for (QComboBox *list : {ComboBox4, ComboBox1, ComboBox2, ComboBox3})
        ui::connectGuarded(list, &QComboBox::activated, this, &F::CheckBox1Click);
    ui::connectGuarded(BitBtn2, &QPushButton::clicked, this, &F::BitBtn2Click);
    ui::connectGuarded(BitBtn4, &QPushButton::clicked, this, &F::BitBtn4Click);
    ui::connectGuarded(BitBtn1, &QPushButton::clicked, this, &F::BitBtn1Click);
    ui::connectGuarded(BitBtn3, &QPushButton::clicked, this, &F::BitBtn3Click);
    ui::connectGuarded(VoltooiButton, &QPushButton::clicked, this, &F::VoltooiButtonClick);
}

// ---------------------------------------------------------------- lifecycle

void TBuiteBondelForm::FormCreate()
{
    data::TFormdata &m = fd();
    {
        // Each list is read in a block of its own, so the OpenFor guard ends as soon as its combo
        // box is filled.
        store::Table &groups = *m.Table4;
        store::OpenFor open(groups);
        for (groups.First(); !groups.Eof(); groups.Next())
            ComboBox4->addItem(groups.FieldByName(QStringLiteral("Werkspan")).AsString());
    }
    {
        store::Table &titles = *m.Table10;
        store::OpenFor open(titles);
        for (titles.First(); !titles.Eof(); titles.Next())
            ComboBox2->addItem(titles.FieldByName(QStringLiteral("Posbenaming")).AsString());
    }
    openIfClosed(*m.Table16);
    // Ends an edit still pending on the pay sheets before the panel starts to filter them.
    m.Table16->CheckBrowseMode();
    openIfClosed(*m.Table1);
    m.Table1->SetFilter(kAccountsFilter);
    m.Table1->SetFiltered(true);
    // Puts the chart on a row inside the filter before DetTable opens as its detail. If no account
    // passes the filter, currentAccount returns 0.
    m.Table1->First();
    // NameTable has to open first: DetTableCalcFields leaves Naam empty while it is closed, so
    // lines calculated on opening DetTable would show no names.
    NameTable->Open();
    DetTable->Open();
    SetEnglishCaptions();
}

// Runs without asking english(), so these captions are the same in both languages. BitBtn3 and the
// filter panel keep the texts from createControls.
void TBuiteBondelForm::SetEnglishCaptions()
{
    SetCaption(QStringLiteral("External transactions"));
    BitBtn2->setText(QStringLiteral("Add names"));
    BitBtn4->setText(QStringLiteral("with balances"));
    BitBtn1->setText(QStringLiteral("Post to account"));
    VoltooiButton->setText(QStringLiteral("Done"));
}

void TBuiteBondelForm::FormDestroy()
{
    data::TFormdata &m = fd();
    store::Table &sheets = *m.Table16;
    // Table16 outlives the form, so it goes back on index Numeries and without the panel's
    // condition, which would otherwise go on hiding sheets from its other users.
    sheets.SetIndexName(QStringLiteral("Numeries"));
    sheets.SetFiltered(false);
    sheets.SetFilter(QString());
    // NameTable closes before DetTable. A line recalculated in between just gets an empty name,
    // because DetTableCalcFields tests Active before it searches.
    for (store::Table *t : {NameTable.get(), BalanceTable.get(), DetTable.get(), LedgerTable.get()})
        t->Close();
    m.Table1->SetFiltered(false);
    m.Table1->SetFilter(QString());
}

// ---------------------------------------------------------------- the batch table

void TBuiteBondelForm::DetTableCalcFields()
{
    // Finds the name by searching NameTable for the employee number. A null number, a closed
    // NameTable and an unknown number all set Naam to null, so no name lingers from another line.
    // The search moves NameTable's cursor, so its position must not be relied on elsewhere.
    store::Field &number = DetTable->FieldByName(QStringLiteral("Nommer"));
    const bool found = !number.IsNull() && NameTable->Active() && NameTable->FindKey({number.AsInteger()});
    DetTable->FieldByName(QStringLiteral("Naam"))
        .SetValue(found ? NameTable->FieldByName(QStringLiteral("Naam")).Value() : QVariant());
}

// A line without employee number is not kept, and nothing is said.
void TBuiteBondelForm::DetTableBeforePost()
{
    if (!DetTable->FieldByName(QStringLiteral("Nommer")).IsNull())
        return;
    DetTable->Cancel();
    // Cancel alone is not enough: a normal return would let the Post under way go on with a record
    // that has just been dropped.
    kv::Abort();
}

void TBuiteBondelForm::DetTableNewRecord()
{
    // Only a starting value; the Datum column of DBGrid2 can still be overtyped.
    DetTable->FieldByName(QStringLiteral("Datum")).SetValue(data::rulesToday());
}

// Returns 0 when the chart shows no row. That cannot be mistaken for an account, since the filter
// starts at 11.
int TBuiteBondelForm::currentAccount() const
{
    store::Table &accounts = *fd().Table1;
    return accounts.IsEmpty() ? 0 : accounts.FieldByName(QStringLiteral("No")).AsInteger();
}

// ---------------------------------------------------------------- the panel

void TBuiteBondelForm::CheckBox1Click()
{
    // The pay group is the one typed value on the panel, so it alone is checked. While its box is
    // unticked the text is ignored, whatever it holds. After the warning the filter is still
    // rebuilt, without a pay group.
    if (CheckBox2->isChecked() && !validPayGroup(Edit1->text())) {
        // Unticked before the message opens: the dialog can take the focus from Edit1, which fires
        // editingFinished and enters this handler again, and by then the test no longer applies.
        CheckBox2->setChecked(false);
        ui::MessageDlg(english() ? QStringLiteral("The pay group must be a whole number.")
                                 : QStringLiteral("Die betaalgroep moet 'n heelgetal wees."),
                       ui::mtWarning, ui::mbOK);
    }
    EnvelopeFilter filter;
    const auto chosen = [](const QCheckBox *box, const QString &value) { return box->isChecked() ? value : QString(); };
    // Keeps an unticked box (null) apart from a ticked box without text (empty but not null), so
    // that ticking a box with nothing selected is not read as leaving it unticked.
    const auto ticked = [](const QCheckBox *box, const QString &value) {
        return box->isChecked() ? (value.isNull() ? QStringLiteral("") : value) : QString();
    };
    filter.workGroup = ticked(CheckBox1, ComboBox4->currentText());
    filter.payGroup = chosen(CheckBox2, Edit1->text());
    filter.gender = ticked(CheckBox3, ComboBox1->currentText());
    filter.jobTitle = ticked(CheckBox4, ComboBox2->currentText());
    filter.pay = ticked(CheckBox5, ComboBox3->currentText());
    const QString text = envelopeFilterText(filter);
    store::Table &sheets = *fd().Table16;
    // The old filter is switched off first, so the text is not exchanged under an active filter.
    // With no condition it stays off and all sheets show.
    sheets.SetFiltered(false);
    sheets.SetFilter(text);
    sheets.SetFiltered(!text.isEmpty());
}

// ---------------------------------------------------------------- the buttons

void TBuiteBondelForm::addNames(bool balances, const QString &question)
{
    const int account = currentAccount();
    // A refusal and an empty chart both end here, before anything is written.
    if (!yes(question) || account == 0)
        return;
    store::Table &sheets = *fd().Table16;
    ui::TProgressForm progress(this);
    progress.Show();
    // The bar advances by one for each call of the callback, so with 40 sheets it is full after 40
    // calls.
    progress.Progress->SetMax(sheets.RecordCount());
    progress.Progress->SetStep(1);
    addBatchLines(*DetTable, sheets, account, balances, [&progress] { progress.StepIt(); });
    // Reads the batch again so that DBGrid2 shows the lines just added.
    DetTable->Refresh();
}

void TBuiteBondelForm::BitBtn2Click()
{
    addNames(false, QStringLiteral("Add names to current account ?"));
}

void TBuiteBondelForm::BitBtn4Click()
{
    addNames(true, QStringLiteral("Add names to current account with balances ?"));
}

void TBuiteBondelForm::BitBtn1Click()
{
    if (!yes(QStringLiteral("Post entries to current account ?")))
        return;
    // Settles a line still being typed before postBatch works through the same table.
    DetTable->CheckBrowseMode();
    store::OpenFor balances(*BalanceTable);
    // The local struct refreshes in its destructor, after postBatch has produced its result and
    // also when it throws, so the grids do not keep old balances. It runs before the message below
    // opens. A closed Table19 or Table16 is skipped.
    const EnvelopePosting done = [&] {
        struct Refresh {
            ~Refresh()
            {
                data::TFormdata &m = fd();
                for (store::Table *t : {m.Table16, m.Table19})
                    if (t->Active())
                        t->Refresh();
            }
        } refresh;
        return postBatch(*DetTable, *LedgerTable, *BalanceTable, data::mainWindow().Gebruiker());
    }();
    // No employee left over means the posting ends without a message.
    if (done.withoutPaySheet.isEmpty())
        return;
    QStringList numbers;
    for (const int number : done.withoutPaySheet)
        numbers << QString::number(number);
    ui::MessageDlg((english() ? QStringLiteral("These employees have no pay sheet; their lines stay in the batch: %1")
                              : QStringLiteral("Hierdie werknemers het geen betaalstaat nie; hul inskrywings bly in "
                                               "die bondel: %1"))
                       .arg(numbers.join(QStringLiteral(", "))),
                   ui::mtWarning, ui::mbOK);
}

void TBuiteBondelForm::BitBtn3Click()
{
    if (ui::MessageDlg(QStringLiteral("Remove all entries from current account ?"), ui::mtConfirmation, ui::mbYesNo) ==
        ui::mrNo)
        return;
    store::Table &batch = *DetTable;
    batch.CheckBrowseMode();
    // The deletions belong together: commit is reached only when the loop has emptied the account,
    // so an exception part way skips it.
    store::Transaction transaction(batch.database());
    // DetTable is limited to the current account, so lines of other accounts stay. First is called
    // each time, so the loop does not depend on where a deletion leaves the cursor.
    while (!batch.IsEmpty()) {
        batch.First();
        batch.Delete();
    }
    transaction.commit();
}

void TBuiteBondelForm::VoltooiButtonClick()
{
    // A line still being typed is settled first, so that the count below can include it.
    // batchLinesLeft receives the folder and no account, so the question is about the whole batch
    // and not just the account on screen.
    DetTable->CheckBrowseMode();
    if (batchLinesLeft(data::payrollFolder()) > 0 &&
        ui::MessageDlg(english() ? QStringLiteral("There are still entries under an account - Leave ?")
                                 : QStringLiteral("Daar bestaan nog inskrywings onder 'n rekening - Verlaat ?"),
                       ui::mtWarning, ui::mbYesNo) != ui::mrYes)
        return;
    SetModalResult(ui::mrOk);
}

}  // namespace kv::paysheet
