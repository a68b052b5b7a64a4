/*
 * Builds the forms in which the clerk enters what a bank or provider file needs, and reads them
 * back as values for the writers. Small helpers create a labelled box, put it in a form row and
 * return the pointer, which the page's constructor keeps in a public member. A `Layout` arranges
 * the form above a row of buttons. The `boxes()` methods read the widgets at the moment of the
 * call, so they give what is on screen then, and `boxesFilled()` on some pages tells whether the
 * required texts are present. No signal is connected here. The smart card page and one PayAccSys
 * box work on the current employee's record instead of on page-local text.
 */
#include "paysheet/TransferPages.h"

#include "data/TableRules.h"
#include "output/bank/Formatters.h"
#include "paysheet/BstateControls.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/ProgressForm.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kv::paysheet {

using namespace controls;

namespace {

// Width in pixels that text boxes get as a minimum and the wallet lists as a fixed width, so that
// they line up.
constexpr int kBoxWidth = 240;

// Adds a labelled text box, and under it a note when one is given. The form's page takes ownership
// of the box; the returned pointer is for access.
QLineEdit *edit(QFormLayout *form, const QString &label, const QString &text = QString(), const QString &note = {})
{
    auto *box = new QLineEdit(text);
    box->setMinimumWidth(kBoxWidth);
    form->addRow(label, box);
    // The parameter hides the helper function of the same name, so the call has to be qualified.
    // The empty label puts the note in the field column, straight under its box.
    if (!note.isEmpty())
        form->addRow(QString(), controls::note(caption(note)));
    return box;
}

// Adds a date box that starts at the day the data rules count as today, not directly at the system
// date. The display format affects the screen alone: callers that read `date()` get a `QDate`.
QDateEdit *dateBox(QFormLayout *form, const QString &label)
{
    auto *box = new QDateEdit(data::rulesToday());
    box->setCalendarPopup(true);
    box->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    form->addRow(label, box);
    return box;
}

// A date box that holds a time of day too: it starts at the moment the page
// is made.
QDateTimeEdit *dateTimeBox(QFormLayout *form, const QString &label)
{
    // The two halves have different sources: the day comes from the data rules, the time from the
    // system clock.
    auto *box = new QDateTimeEdit(QDateTime(data::rulesToday(), QTime::currentTime()));
    box->setCalendarPopup(true);
    box->setDisplayFormat(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    form->addRow(label, box);
    return box;
}

// Adds a choice list. A `chosen` of -1 leaves nothing selected, and `currentText()` is then empty
// until the clerk picks an item.
QComboBox *list(QFormLayout *form, const QString &label, const QStringList &items, int chosen)
{
    auto *box = new QComboBox;
    box->addItems(items);
    // Has to follow `addItems`: Qt selects the first item when items go into an empty list, which
    // would undo a -1 set earlier.
    box->setCurrentIndex(chosen);
    form->addRow(label, box);
    return box;
}

// True when no box is empty. The text is not trimmed, so a single space counts as filled.
bool allFilled(std::initializer_list<const QLineEdit *> boxes)
{
    return std::all_of(boxes.begin(), boxes.end(), [](const QLineEdit *box) { return !box->text().isEmpty(); });
}

// Adds the two total boxes to the form. They stay blank until `CountBoxes::show` writes to them.
CountBoxes countBoxes(QFormLayout *form)
{
    CountBoxes boxes{new QLineEdit, new QLineEdit};
    for (QLineEdit *box : {boxes.Count, boxes.Cents}) {
        box->setReadOnly(true);
        // The Tab key passes over these boxes, but a click still gives them the focus, so a total
        // can be selected and copied.
        box->setFocusPolicy(Qt::ClickFocus);
    }
    form->addRow(QStringLiteral("Number of transactions"), boxes.Count);
    form->addRow(QStringLiteral("Amount in cent"), boxes.Cents);
    return boxes;
}

// A page with its boxes in a form above a row of buttons.
struct Layout {
    // The column becomes the page's own layout, and the form and button row are nested in it.
    // Widgets added later therefore get the page as parent, and the layouts outlive this helper
    // object, which is just a local in the constructors.
    explicit Layout(QWidget *page) : column(new QVBoxLayout(page)), form(new QFormLayout), buttons(new QHBoxLayout)
    {
        // Keeps the boxes at their own size instead of letting them stretch over the width of the
        // page.
        form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
        column->addLayout(form);
        column->addLayout(buttons);
        // Aligns the row as a whole, so the buttons keep their natural width at the left rather
        // than sharing the full width.
        buttons->setAlignment(Qt::AlignLeft);
    }
    // Returns the button with its own type, so a `QPushButton` or a `QToolButton` can be assigned
    // to its member without a cast.
    template <typename B>
    B *add(B *button)
    {
        buttons->addWidget(button);
        return button;
    }
    // Puts the spare height below the contents so that they stay at the top. Call it last: a row
    // added to the column afterwards would end up under the gap.
    void end() { column->addStretch(1); }

    QVBoxLayout *column;
    QFormLayout *form;
    QHBoxLayout *buttons;
};

}  // namespace

// Both pointers must be set, which `countBoxes` does; a default-made `CountBoxes` holds null. The
// method can be const because it changes the boxes pointed to, not the pointers. The amount is
// passed in cents.
void CountBoxes::show(int count, qint64 cents) const
{
    Count->setText(QString::number(count));
    Cents->setText(bank::CentsText(cents));
}

// ---------------------------------------------------------------- Standard Bank

CatsPage::CatsPage(QWidget *parent) : QWidget(parent)
{
    Layout l(this);
    ActionDate = dateBox(l.form, QStringLiteral("Action date"));
    BatchDescription = edit(l.form, QStringLiteral("Batch description"), QStringLiteral("January transfers"));
    EmployeeReference = edit(l.form, QStringLiteral("Employee Statement reference"), QStringLiteral("Salary / Wage"));
    // Starts empty, unlike the other texts that `boxesFilled` tests, so that check fails on a new
    // page until the clerk types a reference.
    CompanyReference = edit(l.form, QStringLiteral("Company Statement Reference"));
    FileName = edit(l.form, QStringLiteral("File name"), QStringLiteral("Cats.txt"));
    Totals = countBoxes(l.form);
    PispCode = edit(l.form, QStringLiteral("#PISP Code"), QStringLiteral("XX"));
    ShortName = edit(l.form, QStringLiteral("#Registered Short Name"), QStringLiteral("SHORTN"));
    TrackingPeriod = edit(l.form, QStringLiteral("#Tracking Period (01 - 14)"), QStringLiteral("01"));
    l.form->addRow(QString(), caption(QStringLiteral("# - Required for NAMPAY")));
    BitBtn25 = l.add(button(QStringLiteral("BitBtn25"), QStringLiteral("Create Cats file")));
    BitBtn20 = l.add(button(QStringLiteral("BitBtn20"), QStringLiteral("Create NAMPAY SSVS")));
    // The master-file buttons get a row of their own under the first one, with their caption
    // beside them. The row goes straight into the column and so has to be added before `end()`.
    auto *master = new QHBoxLayout;
    BitBtn11 = button(QStringLiteral("BitBtn11"), QStringLiteral("Create Master File"));
    BitBtn12 = button(QStringLiteral("BitBtn12"), QStringLiteral("Add Company "));
    BitBtn14 = button(QStringLiteral("BitBtn14"), QStringLiteral("Add Company + Finalize Batch"));
    for (QPushButton *b : {BitBtn11, BitBtn12, BitBtn14})
        master->addWidget(b);
    master->addWidget(caption(QStringLiteral("<----------- To create one file from more than one payroll")));
    master->addStretch(1);
    l.column->addLayout(master);
    l.end();
}

// Values are matched to the fields of `CatsBoxes` by position. The texts share one type, so two
// swapped entries would still compile; keep this order and that of the struct together. The same
// holds for the other methods here that return a braced list.
bank::CatsBoxes CatsPage::boxes() const
{
    return {ActionDate->date(), BatchDescription->text(), EmployeeReference->text(), CompanyReference->text(),
            FileName->text()};
}

// Reads the three boxes whose labels start with "#", apart from `boxes()`, because just the NAMPAY
// file needs them.
bank::NampayBoxes CatsPage::nampay() const
{
    return {PispCode->text(), ShortName->text(), TrackingPeriod->text()};
}

// Covers the texts that `boxes()` returns. The NAMPAY boxes are left out, and the action date
// needs no test because a date box always holds a date.
bool CatsPage::boxesFilled() const
{
    return allFilled({BatchDescription, EmployeeReference, CompanyReference, FileName});
}

DomesticPage::DomesticPage(QWidget *parent) : QWidget(parent)
{
    Layout l(this);
    ActionDate = dateBox(l.form, QStringLiteral("Action date"));
    BatchDescription = edit(l.form, QStringLiteral("Batch description"), QStringLiteral("January transfers"));
    EmployeeReference = edit(l.form, QStringLiteral("Employee Statement reference"), QStringLiteral("Salary / Wage"));
    CompanyReference = edit(l.form, QStringLiteral("Company Statement Reference"));
    FileName = edit(l.form, QStringLiteral("File name"), QStringLiteral("Domestic.txt"));
    CompanyCode = edit(l.form, QStringLiteral("Company Code"), QStringLiteral("ABCD"),
                       QStringLiteral("Only 4 characters - compalsary"));
    EntryClass = edit(l.form, QStringLiteral("Entry Class"), QStringLiteral("01"),
                      QStringLiteral("Only 2 digits - compalsary"));
    BatchNumber = edit(l.form, QStringLiteral("Batch number"), QStringLiteral("01"));
    // No default is selected, so the clerk has to choose between test and live deliberately. Until
    // then `boxes()` returns an empty text here.
    TestLive = list(l.form, QStringLiteral("TEST / LIVE"), {QStringLiteral("TEST"), QStringLiteral("LIVE")}, -1);
    PaymentMethod = edit(l.form, QStringLiteral("Payment method"), QStringLiteral("1"));
    // A space, not RTGS, until the clerk chooses "Y".
    Rtgs = list(l.form, QStringLiteral("RTGS indicator"), {QStringLiteral(" "), QStringLiteral("Y")}, 0);
    // Lets the clerk type a value as well as pick one; `currentText()` then returns what was
    // typed, whether or not it is in the list.
    Rtgs->setEditable(true);
    l.form->addRow(QString(), caption(QStringLiteral("Y or Space")));
    AccountType = edit(l.form, QStringLiteral("Account Type"), QStringLiteral("1"));
    Totals = countBoxes(l.form);
    BitBtn7 = l.add(button(QStringLiteral("BitBtn7"), QStringLiteral("Create Domestic file")));
    l.end();
}

// The two lists are passed as their visible text, not as an index: an untouched page gives "" for
// `TestLive` and a single space for `Rtgs`. Changing the wording of an item therefore changes the
// value handed over.
bank::DomesticBoxes DomesticPage::boxes() const
{
    return {ActionDate->date(),    BatchDescription->text(), EmployeeReference->text(), CompanyReference->text(),
            FileName->text(),      CompanyCode->text(),      EntryClass->text(),        BatchNumber->text(),
            TestLive->currentText(), PaymentMethod->text(),  Rtgs->currentText(),       AccountType->text()};
}

// Tests the same four texts as the CATS page. The company code, entry class, batch number, payment
// method, account type and both lists are not part of the check.
bool DomesticPage::boxesFilled() const
{
    return allFilled({BatchDescription, EmployeeReference, CompanyReference, FileName});
}

// ---------------------------------------------------------------- ABSA

CashfocusPage::CashfocusPage(QWidget *parent) : QWidget(parent)
{
    setToolTip(QStringLiteral("Elektroniese bank oorplasings via Cashfocus"));
    Layout l(this);
    Edit11 = edit(l.form, QStringLiteral("Bankstaat beskrywing"), QStringLiteral("Salary/Wage"));
    // `edit` sets no object name, so a box that needs one for lookup by name gets it here. Buttons
    // receive theirs through their helper.
    Edit11->setObjectName(QStringLiteral("Edit11"));
    LeerEdit = edit(l.form, QStringLiteral("Lêer naam"), QStringLiteral("Cashfocus.txt"));
    LeerEdit->setObjectName(QStringLiteral("LeerEdit"));
    BitBtn24 = l.add(button(QStringLiteral("BitBtn24"), QStringLiteral("Create Cashfocus file")));
    BitBtn8 = l.add(button(QStringLiteral("BitBtn8"), QStringLiteral("Business Integrator Online")));
    SpeedButton5 = l.add(toolButton(QStringLiteral("SpeedButton5"), QStringLiteral("CheckA"),
                                    QStringLiteral("Write to memo and not to file")));
    SpeedButton19 = l.add(
        toolButton(QStringLiteral("SpeedButton19"), QStringLiteral("CheckC"), QStringLiteral("Check current employee")));
    ButtonX = l.add(button(QStringLiteral("ButtonX"), QStringLiteral("CheckD")));
    Progress = named(new ui::ProgressBar, QStringLiteral("ProgressBar3"));
    // An explicit `hide()` keeps the bar hidden when the page itself is shown. Nothing in this
    // class shows it again; that is left to the code that runs the work.
    Progress->hide();
    Memo = named(new QPlainTextEdit, QStringLiteral("Memo1"));
    Memo->setReadOnly(true);
    // Unwrapped lines in a fixed-width font keep the columns of a listing under each other.
    Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo->setFont(QFont(QStringLiteral("Monospace")));
    l.column->addWidget(Progress);
    // The memo takes all spare height through its stretch factor, which is why this page does not
    // call `end()`.
    l.column->addWidget(Memo, 1);
}

// The page has no date box, so the caller supplies the day.
bank::AbsaBoxes CashfocusPage::boxes(const QDate &today) const
{
    return {Edit11->text(), LeerEdit->text(), today};
}

// ---------------------------------------------------------------- Nedbank

NedbankPage::NedbankPage(QWidget *parent) : QWidget(parent)
{
    Layout l(this);
    CompanyDescription = edit(l.form, QStringLiteral("Company bank statement description"), QString(),
                              QStringLiteral("If the description is empty, the name of the employee will be used."));
    EmployeeDescription = edit(l.form, QStringLiteral("Employee bank statement description"), QStringLiteral("Salary"),
                               QStringLiteral("If the description is empty, the name of the company will be used."));
    FileName = edit(l.form, QStringLiteral("File name"), QStringLiteral("Nedbank.csv"),
                    QStringLiteral("The file extention must be .csv"));
    BitBtn28 = l.add(button(QStringLiteral("BitBtn28"), QStringLiteral("Create Nedbank CSV file")));
    l.end();
}

// An empty description is passed on as it is; the replacement by a name that the notes on the page
// promise is not made here.
bank::NedbankBoxes NedbankPage::boxes() const
{
    return {CompanyDescription->text(), EmployeeDescription->text(), FileName->text()};
}

// ---------------------------------------------------------------- smart card

SmartCardPage::SmartCardPage(QWidget *parent) : QWidget(parent)
{
    Pages = named(new QTabWidget, QStringLiteral("PageControl9"));
    QWidget *setupPage = page(QStringLiteral("TabSheetWalletSetup"));
    auto *setupLayout = new QGridLayout(setupPage);
    Number = named(new ui::DBText, QStringLiteral("DBTextNommer"));
    FirstNames = named(new ui::DBText, QStringLiteral("DBTextVoorname"));
    Surname = named(new ui::DBText, QStringLiteral("DBTextVan"));
    // Pairs each text with the employee field it shows, in the order of the columns from left to
    // right.
    const std::pair<ui::DBText *, const char *> texts[] = {
        {Number, "Nommer"}, {FirstNames, "Volle voorname"}, {Surname, "Handelsnaam"}};
    for (int column = 0; column < 3; ++column) {
        // Bound to the employee table, these texts follow its current record without any code in
        // this page.
        texts[column].first->SetDataSource(employees());
        texts[column].first->SetDataField(QString::fromUtf8(texts[column].second));
        setupLayout->addWidget(texts[column].first, 0, column);
    }
    // The empty first entry lets a deduction slot have no wallet.
    QStringList wallets{QString()};
    for (const char *name : bank::kWalletNames)
        wallets << QString::fromLatin1(name);
    // Slots count from 1, while the array counts from 0 and the fields from 11. Slot 1 is
    // `Wallets[0]` on `Verw11`, and slot 10 is `Wallets[9]` on `Verw20`. The slot is also the grid
    // row, as row 0 holds the employee's number and names.
    for (int slot = 1; slot <= 10; ++slot) {
        auto *box = named(new ui::DBComboBox, QStringLiteral("WalletCombo%1").arg(slot));
        box->addItems(wallets);
        // Limits the clerk to the listed names, so no misspelt wallet can be typed.
        box->setEditable(false);
        box->setFixedWidth(kBoxWidth);
        box->SetDataSource(employees());
        box->SetDataField(QStringLiteral("Verw%1").arg(10 + slot));
        Wallets[slot - 1] = box;
        setupLayout->addWidget(new QLabel(QStringLiteral("Deduction %1").arg(slot)), slot, 0);
        // The list spans columns 1 and 2, leaving column 0 for the label.
        setupLayout->addWidget(box, slot, 1, 1, 2, Qt::AlignLeft);
    }
    Previous = button(QStringLiteral("WalletPrevious"), QStringLiteral("<"));
    Next = button(QStringLiteral("WalletNext"), QStringLiteral(">"));
    BitBtn26 = button(QStringLiteral("BitBtn26"), QStringLiteral("Transfer current setup to all employees"));
    auto *moves = new QHBoxLayout;
    for (QPushButton *b : {Previous, Next, BitBtn26})
        moves->addWidget(b);
    moves->addStretch(1);
    // Row 11 is the first one free after the ten slots. If the number of slots changes, this row
    // and the stretch row below it have to move too.
    setupLayout->addLayout(moves, 11, 0, 1, 3);
    // The empty row 12 and column 3 take up the spare space, which keeps the grid together at the
    // top left.
    setupLayout->setRowStretch(12, 1);
    setupLayout->setColumnStretch(3, 1);

    QWidget *exportPage = page(QStringLiteral("TabSheetWalletExport"));
    // This layout belongs to the export tab, not to the whole page; the setup tab uses the grid
    // above.
    Layout l(exportPage);
    FileName = edit(l.form, QStringLiteral("Filename"), QStringLiteral("SmartCard"));
    Extension = edit(l.form, QStringLiteral("File extension"), QStringLiteral("csv"));
    // The clerk can see the extension but not change it. It is a separate box, so the file name
    // beside it starts without one.
    Extension->setReadOnly(true);
    BitBtn27 = l.add(button(QStringLiteral("BitBtn27"), QStringLiteral("Create Smart Card export file")));
    l.end();

    Pages->addTab(setupPage, QStringLiteral("Wallet setup"));
    Pages->addTab(exportPage, QStringLiteral("Export"));
    column(this)->addWidget(Pages);
}

// Reads the lists on screen rather than the table. Entry 0 is slot 1 and entry 9 is slot 10; a
// slot without a wallet gives an empty text.
std::array<QString, 10> SmartCardPage::setup() const
{
    std::array<QString, 10> texts;
    for (int n = 0; n < 10; ++n)
        texts[n] = Wallets[n]->currentText();
    return texts;
}

// ---------------------------------------------------------------- Capitec

CapitecPage::CapitecPage(QWidget *parent) : QWidget(parent)
{
    Layout l(this);
    // The send moment includes a time of day, whereas the action date below is a day alone.
    SendDate = dateTimeBox(l.form, QStringLiteral("File send date :"));
    ActionDate = dateBox(l.form, QStringLiteral("Action date :"));
    // Plain text that starts at 1 whenever the page is made. Nothing in this class saves it or
    // counts it up, so the clerk has to enter the number of the next file.
    CycleNumber = edit(l.form, QStringLiteral("File cycle number :"), QStringLiteral("1"),
                       QStringLiteral("Ascending, file submission sequential cycle number starting with 1"));
    Description = edit(l.form, QStringLiteral("Description worker statement :"), QStringLiteral("SALARY"));
    EmployerReference = edit(l.form, QStringLiteral("Employer Reference :"), QStringLiteral("MAY SALARIES"));
    FileName = edit(l.form, QStringLiteral("File name :"), QStringLiteral("Capitec.txt"));
    SpeedButton55 = l.add(toolButton(QStringLiteral("SpeedButton55"), QStringLiteral("Create Capitec Import file")));
    l.end();
}

// The send moment goes over as a date with time, the action date as a date, and the cycle number
// as the text typed, without conversion.
bank::CapitecBoxes CapitecPage::boxes() const
{
    return {SendDate->dateTime(), ActionDate->date(), CycleNumber->text(), Description->text(),
            EmployerReference->text(), FileName->text()};
}

CapitecBusinessPage::CapitecBusinessPage(QWidget *parent) : QWidget(parent)
{
    Layout l(this);
    WorkerStatement = edit(l.form, QStringLiteral("Worker statement :"), QStringLiteral("SALARY"));
    EmployerReference = edit(l.form, QStringLiteral("Employer Reference :"), QStringLiteral("MAY SALARIES"));
    // Limits both statement texts to 16 characters. Qt also cuts a text already in the box to the
    // limit, so a longer default would be shortened here; "SALARY" (6) and "MAY SALARIES" (12)
    // fit.
    for (QLineEdit *box : {WorkerStatement, EmployerReference})
        box->setMaxLength(16);
    FileName = edit(l.form, QStringLiteral("File name :"), QStringLiteral("CapitecBusiness.txt"));
    SpeedButton43 =
        l.add(toolButton(QStringLiteral("SpeedButton43"), QStringLiteral("Create Capitec Batch Payment File")));
    l.end();
}

bank::CapitecBusinessBoxes CapitecBusinessPage::boxes() const
{
    return {WorkerStatement->text(), EmployerReference->text(), FileName->text()};
}

// ---------------------------------------------------------------- FNB

FnbPage::FnbPage(QWidget *parent) : QWidget(parent)
{
    Layout l(this);
    l.form->addRow(caption(QStringLiteral("The file can be imported from : Online Banking or CAMS or PACS")));
    Edit55 = edit(l.form, QStringLiteral("Clients User Code (4 characters): "), QStringLiteral("4055"));
    Edit55->setObjectName(QStringLiteral("Edit55"));
    Generation = edit(l.form, QStringLiteral("Generation nr (0001 to 9999 or TEST) :"), QStringLiteral("0001"));
    // The pattern is the real content of these three boxes, not a greyed placeholder, so `boxes()`
    // returns "yymmdd" for a box the clerk has not overwritten.
    CreationDate = edit(l.form, QStringLiteral("Creation date (yymmdd) :"), QStringLiteral("yymmdd"));
    FirstActionDate = edit(l.form, QStringLiteral("First action date (yymmdd) :"), QStringLiteral("yymmdd"));
    LastActionDate = edit(l.form, QStringLiteral("Last action date (yymmdd) :"), QStringLiteral("yymmdd"));
    EntryClass = edit(l.form, QStringLiteral("AccountType / Entry class :"), QStringLiteral("1"),
                      QStringLiteral("Only 1 Character for ACB Layout\nOnly 2 characters for Enterprise, ie : 21"));
    OwnReference = edit(l.form, QStringLiteral("Own Reference :"));
    RecipientReference = edit(l.form, QStringLiteral("Recipient Reference :"));
    FileName = edit(l.form, QStringLiteral("File name :"), QStringLiteral("FNB_salaries.txt"));
    // Each item is padded with spaces to ten characters, for example "SAMEDAY" (7) plus three and
    // "REAL_TIME" (9) plus one. `boxes()` passes the padding on, so keep it when an item is
    // changed or added.
    TypeOfService = list(l.form, QStringLiteral("Type of service :"),
                         {QStringLiteral("SAMEDAY   "), QStringLiteral("ONE_DAY   "), QStringLiteral("TWO_DAY   "),
                          QStringLiteral("FIVE_DAY  "), QStringLiteral("REAL_TIME "), QStringLiteral("CORP_SSV  ")},
                         -1);
    Date = dateBox(l.form, QStringLiteral("Date :"));
    SpeedButton20 = l.add(toolButton(QStringLiteral("SpeedButton20"),
                                     QStringLiteral("Create FNB offline capture Import file  in PACS")));
    BitBtn46 =
        l.add(button(QStringLiteral("BitBtn46"), QStringLiteral("Create FNB offline capture Import file - Enterprise")));
    BitBtn6 = l.add(button(QStringLiteral("BitBtn6"), QStringLiteral("ACB File - Online Banking Enterprise")));
    l.end();
}

// All values are texts: the dates are passed as typed, with no check here that they are valid. The
// service type is empty until one is chosen.
bank::FnbBoxes FnbPage::boxes() const
{
    return {Edit55->text(),     Generation->text(),   CreationDate->text(),       FirstActionDate->text(),
            LastActionDate->text(), EntryClass->text(), OwnReference->text(),     RecipientReference->text(),
            FileName->text(),   TypeOfService->currentText()};
}

// ---------------------------------------------------------------- wallets and cards

EWalletPage::EWalletPage(QWidget *parent) : QWidget(parent)
{
    Layout l(this);
    // Neither answer is selected at first, and `boxes()` gives an empty text until the clerk
    // chooses.
    PayToCell = list(l.form, QStringLiteral("Pay to Cellphone"), {QStringLiteral("Y"), QStringLiteral("N")}, -1);
    PinMailer = edit(l.form, QStringLiteral("Pin Mailer Number"), QStringLiteral("12345"));
    ProFileName = edit(l.form, QStringLiteral("Pro File name"), QStringLiteral("ProFile.csv"));
    PaymentFileName = edit(l.form, QStringLiteral("Payment File name"), QStringLiteral("WagesJul14.csv"));
    CompanyReference = edit(l.form, QStringLiteral("Company Reference"));
    RecipientReference = edit(l.form, QStringLiteral("Recipient Reference"));
    Subject = edit(l.form, QStringLiteral("Subject"));
    l.form->addRow(note(caption(QStringLiteral("Pin number for cellphone = Bank Account number = card number"))));
    Button12 = l.add(button(QStringLiteral("Button12"), QStringLiteral("eWallet Create Pro File")));
    Button13 = l.add(button(QStringLiteral("Button13"), QStringLiteral("Payment File")));
    l.end();
}

// As on the Cashfocus page, the day comes from the caller because there is no date box here.
bank::EWalletBoxes EWalletPage::boxes(const QDate &today) const
{
    return {PayToCell->currentText(),  PinMailer->text(),          ProFileName->text(), PaymentFileName->text(),
            CompanyReference->text(), RecipientReference->text(), today};
}

ProcardPage::ProcardPage(QWidget *parent) : QWidget(parent)
{
    Layout l(this);
    Description = edit(l.form, QStringLiteral("Employee bank statement description"));
    FileName = edit(l.form, QStringLiteral("File name"), QStringLiteral("WagesJul14.csv"));
    Button10 = l.add(button(QStringLiteral("Button10"), QStringLiteral("Create Procard Payroll File")));
    Button11 = l.add(button(QStringLiteral("Button11"), QStringLiteral("Create Procard Holder File")));
    l.end();
}

// Both texts are passed as typed; the description starts empty and is not checked here.
bank::ProcardBoxes ProcardPage::boxes() const
{
    return {Description->text(), FileName->text()};
}

// ---------------------------------------------------------------- PayAccSys

PayAccSysPage::PayAccSysPage(QWidget *parent) : QWidget(parent)
{
    Layout l(this);
    ActionDate = dateBox(l.form, QStringLiteral("Action date"));
    BatchDescription = edit(l.form, QStringLiteral("Batch description"), QStringLiteral("January transfers"));
    EmployeeReference = edit(l.form, QStringLiteral("Employee Statement reference"), QStringLiteral("Salary / Wage"));
    CompanyReference = edit(l.form, QStringLiteral("Company Statement Reference"));
    FileName = edit(l.form, QStringLiteral("File name"), QStringLiteral("PayAccSys.csv"));
    Totals = countBoxes(l.form);
    // Unlike the other boxes on this page, this one is bound to the current employee's record, so
    // it changes with the employee and its text is not part of `boxes()`. `SmartCardPage` binds
    // the list of slot 10 to the same field.
    ZimbabweReference = dbEdit(QStringLiteral("DBEditVerw20"), employees(), QStringLiteral("Verw20"), 220);
    l.form->addRow(QStringLiteral("Zimbabwe reference account"), ZimbabweReference);
    l.form->addRow(QString(), note(caption(QStringLiteral(
                                  "Keep the field 'Zimbabwe Reference' empty unless required by the PayAcc system."))));
    BitBtn17 = l.add(button(QStringLiteral("BitBtn17"), QStringLiteral("Create PayAccSys File")));
    l.end();
}

bank::PayAccSysBoxes PayAccSysPage::boxes() const
{
    return {BatchDescription->text(), EmployeeReference->text(), CompanyReference->text(), FileName->text()};
}

// Tests exactly the four texts that `boxes()` returns. The Zimbabwe reference is left out because
// it is meant to stay empty in the usual case.
bool PayAccSysPage::boxesFilled() const
{
    return allFilled({BatchDescription, EmployeeReference, CompanyReference, FileName});
}

// ---------------------------------------------------------------- Bank Windhoek

WindhoekBureauPage::WindhoekBureauPage(QWidget *parent) : QWidget(parent)
{
    Layout l(this);
    l.form->addRow(caption(QStringLiteral("Bureau Version 3 - Can be uploaded with EPac")));
    UserCode = edit(l.form, QStringLiteral("User Code"), QStringLiteral("7000"));
    CreationDate = dateBox(l.form, QStringLiteral("Creation Date"));
    PaymentDate = dateBox(l.form, QStringLiteral("Payment Date"));
    Reference = edit(l.form, QStringLiteral("Reference on Worker Statement"));
    // The example is in the label and the box itself starts empty, as does the reference above it,
    // so `boxesFilled` is false until both are typed.
    FileName = edit(l.form, QStringLiteral("Filename : eg SalaryAug2019"));
    BitBtn18 = l.add(button(QStringLiteral("BitBtn18"), QStringLiteral("Create EPAC import file")));
    l.end();
}

bank::WindhoekBureauBoxes WindhoekBureauPage::boxes() const
{
    return {UserCode->text(), CreationDate->date(), PaymentDate->date(), Reference->text(), FileName->text()};
}

// The two dates need no test, since a date box cannot be empty; the three texts can.
bool WindhoekBureauPage::boxesFilled() const
{
    return allFilled({UserCode, Reference, FileName});
}

}  // namespace kv::paysheet
