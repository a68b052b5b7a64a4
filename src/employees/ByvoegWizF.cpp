/*
 * Walks the user through the wizard's pages and writes the employees at the end. The page order
 * lives in the Page enum, and the Next and Back handlers switch on the page showing, checking its
 * input before moving on where a later step relies on it. Nothing is written until FINISH, when
 * AddEnkelNaam writes one person or AddName plans numbers for the whole list and writes them in
 * turn. Both go through SkryfRekord, whose steps share the data module's table cursors and so
 * depend on their order. The number planning at the top is free of widgets and tables.
 */
#include "employees/ByvoegWizF.h"

#include "data/Unitdata.h"
#include "employees/EmployeePaySheet.h"
#include "platform/rtl/NumberParse.h"
#include "platform/store/Database.h"
#include "platform/store/Table.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorDisplay.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QVBoxLayout>

namespace kv::employees {

using store::Table;

namespace {

const QString kNommer = QStringLiteral("Nommer");
const QString kRegistered = QStringLiteral("Geregistreer");
const QString kNotRegistered = QStringLiteral("Ongeregistreer");
const QString kNext = QStringLiteral("Next >");
const QString kFinish = QStringLiteral("FINISH");
// The typed number is stored under this role in column 0 of a name row. A row without a number has
// no data here, which nameEntries reads as "assign one".
constexpr int kNumberRole = Qt::UserRole;

QString onFileText(const QString &number)
{
    return QStringLiteral("Nommer ") + number + QStringLiteral(" bestaan reeds");
}

QString outOfRangeText(int number)
{
    return QStringLiteral("Number %1 is not between %2 and %3")
        .arg(number)
        .arg(kFirstEmployeeNumber)
        .arg(kLastEmployeeNumber);
}

QString noFreeNumberText()
{
    return QStringLiteral("There is no free employee number left");
}

// Why a typed number cannot be given, or "" when it can.
QString numberRefusal(int number, bool inList, bool onFile)
{
    // The range is tested first, so a number outside it gets that message whatever the two flags
    // say.
    if (!isValidEmployeeNumber(number))
        return outOfRangeText(number);
    if (inList)
        return QStringLiteral("Number %1 is already in the list").arg(number);
    if (onFile)
        return onFileText(QString::number(number));
    return {};
}

void warn(const QString &text)
{
    ui::MessageDlg(text, ui::mtWarning, ui::mbOK);
}

void refuseAsError(const QString &text)
{
    ui::MessageDlg(text, ui::mtError, ui::mbOK);
}

void set(Table &table, const char *field, const QVariant &value)
{
    table.FieldByName(QString::fromUtf8(field)).SetValue(value);
}

QLabel *wrappedLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

}  // namespace

// ---- numbers -------------------------------------------------------------------

NameEntry parseNameEntry(const QString &text)
{
    // "12 Ben" has its space at 2, so "12" is tried as the number and the name starts at 3. "Ben
    // Smit" fails the number test and stays whole, and so does "12" alone, which has no space and
    // becomes a name. "12 " gives number 12 with an empty name, which AddButtonClick turns away.
    const int space = text.indexOf(QLatin1Char(' '));
    int number = 0;
    if (space >= 0 && rtl::TryStrToInt(text.left(space), number))
        return {number, text.mid(space + 1)};
    return {std::nullopt, text};
}

// Two passes, so that an automatic number can't take one that is typed further down the list. With
// 1 and 2 taken and the entries Ann, "4 Ben" and Cas, the first pass gives Ben 4 and the second
// gives Ann 3 and Cas 5, written in the order Ben, Ann, Cas.
NumberPlan planEmployeeNumbers(const std::vector<NameEntry> &entries, const QSet<int> &taken)
{
    NumberPlan plan;
    QSet<int> used = taken;
    // Kept apart from `used` so that the refusal can tell a number repeated in the list from one
    // already on file.
    QSet<int> typed;
    for (const NameEntry &entry : entries) {
        if (!entry.number)
            continue;
        const int number = *entry.number;
        plan.refusal = numberRefusal(number, typed.contains(number), taken.contains(number));
        // Entries accepted before this one are dropped too, so a refused plan never carries half a
        // list.
        if (!plan.refusal.isEmpty()) {
            plan.employees.clear();
            return plan;
        }
        typed.insert(number);
        used.insert(number);
        plan.employees.push_back({number, entry.name});
    }
    for (const NameEntry &entry : entries) {
        if (entry.number)
            continue;
        const int next = smallestFreeNumber(used);
        // smallestFreeNumber signals a full range by returning a number past the end, which this
        // test catches.
        if (!isValidEmployeeNumber(next)) {
            plan.employees.clear();
            plan.refusal = noFreeNumberText();
            return plan;
        }
        // Marks the number as gone, otherwise the next unnumbered entry would receive the same
        // one.
        used.insert(next);
        plan.employees.push_back({next, entry.name});
    }
    return plan;
}

int smallestFreeNumber(const QSet<int> &taken)
{
    // Gaps are filled first: with 1, 2 and 4 taken the result is 3. The upper bound in the loop
    // makes it stop one past the last number when all are taken, so callers must test the result
    // with isValidEmployeeNumber.
    int number = kFirstEmployeeNumber;
    while (number <= kLastEmployeeNumber && taken.contains(number))
        ++number;
    return number;
}

// ---- the form ------------------------------------------------------------------

TByvoegWizForm::TByvoegWizForm(QWidget *employeeForm, QWidget *parent)
    : ui::Form(parent), m_employeeForm(employeeForm)
{
    // The controls must exist first, because FormCreate fills the lists and shows the first page.
    createControls();
    FormCreate();
}

// Defined here and not in the header, where OpenedTables is only declared: the unique_ptr needs
// the complete type to delete it.
TByvoegWizForm::~TByvoegWizForm() = default;

void TByvoegWizForm::createControls()
{
    setObjectName(QStringLiteral("ByvoegWizForm"));
    Notebook1 = new QStackedWidget(this);
    // The pages must be added in the order of the Page enum, since showPage and ActivePage use the
    // enum value as the stack index.
    Notebook1->addWidget(createHoeveelPage());
    Notebook1->addWidget(createWerkspanPage());
    Notebook1->addWidget(createGeregistreerPage());
    Notebook1->addWidget(createPosPage());
    Notebook1->addWidget(createNamePage());
    Notebook1->addWidget(createEnkelNaamPage());

    VorigeButton = new QPushButton(QStringLiteral("< Back"), this);
    VolgendeButton = new QPushButton(kNext, this);
    Button2 = new QPushButton(QStringLiteral("Cancel"), this);
    ProgressBar1 = new ui::ProgressBar(this);
    ProgressBar1->setVisible(false);
    ui::connectGuarded(VorigeButton, &QPushButton::clicked, this, &TByvoegWizForm::VorigeButtonClick);
    ui::connectGuarded(VolgendeButton, &QPushButton::clicked, this, &TByvoegWizForm::VolgendeButtonClick);
    ui::connectGuarded(Button2, &QPushButton::clicked, this, &TByvoegWizForm::Button2Click);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(ProgressBar1, 1);
    buttons->addWidget(VorigeButton);
    buttons->addWidget(VolgendeButton);
    buttons->addWidget(Button2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Notebook1, 1);
    layout->addLayout(buttons);
    resize(560, 420);
}

QWidget *TByvoegWizForm::createHoeveelPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("Hoeveel"));
    HoeveelGroup = new QGroupBox(QStringLiteral(" Number of employees "), page);
    EenWerknemer = new QRadioButton(QStringLiteral("Single employee"), HoeveelGroup);
    MeerWerknemers = new QRadioButton(QStringLiteral("More than one employee"), HoeveelGroup);
    // One choice is set from the start, so this page needs no check before Next.
    EenWerknemer->setChecked(true);
    auto *choices = new QVBoxLayout(HoeveelGroup);
    choices->addWidget(EenWerknemer);
    choices->addWidget(MeerWerknemers);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(wrappedLabel(QStringLiteral("Select the number of employees you wish to add"), page));
    layout->addWidget(HoeveelGroup);
    layout->addStretch(1);
    return page;
}

QWidget *TByvoegWizForm::createWerkspanPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("Werkspan"));
    WerkspanList = new QListWidget(page);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(wrappedLabel(QStringLiteral("Select one of the following work groups"), page));
    layout->addWidget(new QLabel(QStringLiteral("Work group"), page));
    layout->addWidget(WerkspanList, 1);
    return page;
}

TByvoegWizForm::Registration TByvoegWizForm::createRegistration(QWidget *parent, const QString &caption,
                                                                bool registered)
{
    Registration choice;
    // Radio buttons exclude each other among the children of one parent. Giving each pair its own
    // group box keeps the four registrations on the page independent.
    choice.group = new QGroupBox(caption, parent);
    choice.registered = new QRadioButton(QStringLiteral("Registered"), choice.group);
    choice.notRegistered = new QRadioButton(QStringLiteral("Not registered"), choice.group);
    (registered ? choice.registered : choice.notRegistered)->setChecked(true);
    auto *layout = new QHBoxLayout(choice.group);
    layout->addWidget(choice.registered);
    layout->addWidget(choice.notRegistered);
    return choice;
}

QWidget *TByvoegWizForm::createGeregistreerPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("Geregistreer"));
    LBS = createRegistration(page, QStringLiteral(" PAYE "), true);
    WVF = createRegistration(page, QStringLiteral(" UIF "), true);
    // The one registration that starts as not registered; the other three start as registered.
    Vakbond = createRegistration(page, QStringLiteral(" Deduct formula (See Help -->) "), false);
    SkillsDev = createRegistration(page, QStringLiteral(" SDL "), true);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(QStringLiteral("PAYE"), page));
    layout->addWidget(wrappedLabel(QStringLiteral("PAYE will only deduct if earnings are above threshold."), page));
    layout->addWidget(LBS.group);
    layout->addWidget(WVF.group);
    layout->addWidget(new QLabel(QStringLiteral("DEDUCT FORMULA"), page));
    layout->addWidget(wrappedLabel(QStringLiteral("Select \"Registered\" only when a deduction exist that is a "
                                                  "percentage of an earning. Eg. Pension , 7.5% of Basic Wage."),
                                   page));
    layout->addWidget(Vakbond.group);
    layout->addWidget(SkillsDev.group);
    layout->addStretch(1);
    return page;
}

QWidget *TByvoegWizForm::createPosPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("Pos"));
    PosList = new QListWidget(page);
    UreEdit = new QLineEdit(page);
    TariefEdit = new QLineEdit(page);
    BetaalCombo = new QComboBox(page);
    // These texts are data as well as captions: writeEmployee stores the chosen one in
    // "Betaalmetode", so rewording an item changes what is saved. The same holds for the languages
    // below, which go to "Taalvoorkeur".
    BetaalCombo->addItems({QStringLiteral("Bankoorplasing"), QStringLiteral("Kontantuitbetaling")});
    BetaalCombo->setCurrentText(QStringLiteral("Kontantuitbetaling"));
    TaalCombo = new QComboBox(page);
    TaalCombo->addItems({QStringLiteral("Afrikaans"), QStringLiteral("Engels"), QStringLiteral("Tswana")});
    TaalCombo->setCurrentText(QStringLiteral("Afrikaans"));
    VerlofEdit = new QLineEdit(page);
    DatumPicker = new QDateEdit(QDate::currentDate(), page);
    DatumPicker->setCalendarPopup(true);
    // Choosing a position fills in the hours and tariff, which the user may then change.
    ui::connectGuarded(PosList, &QListWidget::currentRowChanged, this, &TByvoegWizForm::PosListClick);

    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Position"), PosList);
    fields->addRow(QStringLiteral("Hours"), UreEdit);
    fields->addRow(QStringLiteral("Tariff"), TariefEdit);
    fields->addRow(QStringLiteral("Method of payment"), BetaalCombo);
    fields->addRow(QStringLiteral("Language"), TaalCombo);
    fields->addRow(QStringLiteral("Leave increment"), VerlofEdit);
    fields->addRow(QStringLiteral("Date in service"), DatumPicker);
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(fields);
    layout->addWidget(wrappedLabel(QStringLiteral("Use number of hours in one paid period together with a hour "
                                                  "tariff OR number of days in one pay period together with a day "
                                                  "tariff."),
                                   page));
    layout->addWidget(
        wrappedLabel(QStringLiteral("Leave increment is the number of days leave per pay period."), page));
    layout->addWidget(wrappedLabel(QStringLiteral("Leave inc = 0.29 weekly or 0.58 twoweekly or 1.25 monthly"), page));
    return page;
}

QWidget *TByvoegWizForm::createNamePage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("Name"));
    NaamEdit = new QLineEdit(page);
    AddButton = new QPushButton(QStringLiteral("Add"), page);
    // As the default button it answers ENTER in the name field. It starts disabled because the
    // field is empty, and NaamEditChange keeps it in step from then on.
    AddButton->setDefault(true);
    AddButton->setEnabled(false);
    RemoveButton = new QPushButton(QStringLiteral("Remote"), page);
    RemoveButton->setEnabled(false);
    NaamList = new QTreeWidget(page);
    NaamList->setRootIsDecorated(false);
    NaamList->setHeaderLabels({QStringLiteral("No"), QStringLiteral("Name")});
    ui::connectGuarded(AddButton, &QPushButton::clicked, this, &TByvoegWizForm::AddButtonClick);
    ui::connectGuarded(RemoveButton, &QPushButton::clicked, this, &TByvoegWizForm::RemoveButtonClick);
    ui::connectGuarded(NaamEdit, &QLineEdit::textChanged, this, &TByvoegWizForm::NaamEditChange);
    ui::connectGuarded(NaamList, &QTreeWidget::itemSelectionChanged, this, &TByvoegWizForm::NaamListClick);

    auto *entry = new QHBoxLayout;
    entry->addWidget(NaamEdit, 1);
    entry->addWidget(AddButton);
    entry->addWidget(RemoveButton);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(wrappedLabel(QStringLiteral("Enter the employee's name and click on 'Add' or press ENTER.  "
                                                  "Edit the list until all employees are entered and click on "
                                                  "'Finish'"),
                                   page));
    layout->addLayout(entry);
    layout->addWidget(NaamList, 1);
    layout->addWidget(wrappedLabel(QStringLiteral("If a employee should have an specific number then it can be "
                                                  "entered before the person's name, seperated by a space.  If "
                                                  "not, the employe would get the next open number."),
                                   page));
    return page;
}

QWidget *TByvoegWizForm::createEnkelNaamPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("EnkelNaam"));
    EnkelNaamEdit = new QLineEdit(page);
    NommerEdit = new QLineEdit(page);
    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Name"), EnkelNaamEdit);
    fields->addRow(QStringLiteral("Number"), NommerEdit);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(wrappedLabel(QStringLiteral("Enter the name and number of the employee.  If the number is "
                                                  "left blank, the next open number would be assigned."),
                                   page));
    layout->addLayout(fields);
    layout->addStretch(1);
    return page;
}

void TByvoegWizForm::FormCreate()
{
    data::TFormdata &fd = *data::Formdata;
    // The tables have to be open before fillLists reads two of them. The holder is a member, so
    // they stay open through all pages and the final writing, not just during this call.
    m_tables = std::make_unique<store::OpenedTables>(std::initializer_list<store::DataSet *>{
        fd.Table4, fd.Table10, fd.Table58, fd.Table12, fd.Table56, fd.TableOntslag, fd.Table16, fd.Table1,
        fd.Table18});
    SetCaption(QStringLiteral("Add employee"));
    fillLists();
    showPage(Hoeveel);
}

void TByvoegWizForm::fillLists()
{
    data::TFormdata &fd = *data::Formdata;
    for (fd.Table4->First(); !fd.Table4->Eof(); fd.Table4->Next())
        WerkspanList->addItem(fd.Table4->FieldByName(QStringLiteral("Werkspan")).AsString());
    for (fd.Table10->First(); !fd.Table10->Eof(); fd.Table10->Next())
        PosList->addItem(fd.Table10->FieldByName(QStringLiteral("Posbenaming")).AsString());
    // Leaves both lists without a choice, so the checks on leaving their pages make the user pick
    // a work group and a position and no default slips through.
    WerkspanList->setCurrentRow(-1);
    PosList->setCurrentRow(-1);
}

void TByvoegWizForm::hideEvent(QHideEvent *event)
{
    ui::Form::hideEvent(event);
    // A spontaneous hide comes from the window system, for example on minimising. Bringing the
    // employee form back then would show it while the wizard is still in use.
    if (!event->spontaneous())
        FormClose();
}

void TByvoegWizForm::FormClose()
{
    // The pointer is a QPointer, so it is null both when no form was given and when the form has
    // been destroyed meanwhile.
    if (m_employeeForm)
        m_employeeForm->show();
}

void TByvoegWizForm::showPage(Page page)
{
    Notebook1->setCurrentIndex(page);
    // There is nothing before the first page, which is why VorigeButtonClick has an empty case for
    // it.
    VorigeButton->setEnabled(page != Hoeveel);
}

// ---- navigation -------------------------------------------------------------------

void TByvoegWizForm::VolgendeButtonClick()
{
    switch (ActivePage()) {
    case Hoeveel: showPage(Werkspan); break;
    case Werkspan:
        if (WerkspanList->selectedItems().isEmpty())
            warn(QStringLiteral("First select a work group"));
        else
            showPage(Geregistreer);
        break;
    case Geregistreer: showPage(Pos); break;
    case Pos:
        // This break leaves the switch, so the user stays on the page with the input to correct.
        if (!posPageAccepted())
            break;
        // Both name pages are last pages, so the button turns into the finish button here;
        // VorigeButtonClick restores its text on the way back.
        VolgendeButton->setText(kFinish);
        // The answer from the first page takes effect only here, so going back and changing it
        // leads to the other name page next time.
        showPage(MeerWerknemers->isChecked() ? Name : EnkelNaam);
        break;
    case Name:
        // The list is checked, not the input field: a name that was typed but not added does not
        // count.
        if (NaamList->topLevelItemCount() == 0)
            warn(QStringLiteral("Add names first"));
        else
            AddName();
        break;
    case EnkelNaam:
        if (enkelNaamAccepted())
            AddEnkelNaam();
        break;
    }
}

void TByvoegWizForm::VorigeButtonClick()
{
    switch (ActivePage()) {
    case Hoeveel: break;
    case Werkspan: showPage(Hoeveel); break;
    case Geregistreer: showPage(Werkspan); break;
    case Pos: showPage(Geregistreer); break;
    case Name:
    case EnkelNaam:
        VolgendeButton->setText(kNext);
        showPage(Pos);
        break;
    }
}

void TByvoegWizForm::Button2Click()
{
    // Closes only on an explicit yes; any other answer keeps the wizard and its input.
    if (ui::MessageDlg(QStringLiteral("Leave wizard ?"), ui::mtConfirmation, ui::mbYesNo) == ui::mrYes)
        SetModalResult(ui::mrCancel);
}

bool TByvoegWizForm::posPageAccepted()
{
    // Blank fields count as zero. The text itself is replaced, because writeEmployee later
    // converts these same fields and would otherwise meet an empty string.
    for (QLineEdit *edit : {UreEdit, TariefEdit, VerlofEdit})
        if (edit->text().isEmpty())
            edit->setText(QStringLiteral("0"));
    if (PosList->selectedItems().isEmpty()) {
        warn(QStringLiteral("First select a position"));
        return false;
    }
    if (BetaalCombo->currentIndex() < 0) {
        warn(QStringLiteral("First select a method of payment"));
        return false;
    }
    // Tests every field that writeEmployee converts with StrToFloat, so a typing error is reported
    // here and not in the middle of writing. A numeric field added to the page belongs in this
    // table too.
    const struct {
        QLineEdit *edit;
        const char *what;
    } numbers[] = {{VerlofEdit, "leave increment"}, {UreEdit, "number of hours"}, {TariefEdit, "tariff"}};
    for (const auto &number : numbers) {
        double value = 0;
        if (!rtl::TryStrToFloat(number.edit->text(), value)) {
            refuseAsError(QStringLiteral("'") + number.edit->text() + QStringLiteral("' is not a valid ")
                          + QString::fromLatin1(number.what));
            return false;
        }
    }
    return true;
}

bool TByvoegWizForm::enkelNaamAccepted()
{
    if (EnkelNaamEdit->text().isEmpty()) {
        warn(QStringLiteral("Enter the name of the employee first"));
        return false;
    }
    const QString typed = NommerEdit->text();
    if (typed.isEmpty()) {
        // With a blank number it is enough to know that one is free. The number is not kept;
        // AddEnkelNaam looks it up again when it writes.
        if (isValidEmployeeNumber(KryOopNommer()))
            return true;
        warn(noFreeNumberText());
        return false;
    }
    // The number must parse before its range can be tested, and the employee table is searched
    // last, for a number that could be valid.
    int number = 0;
    if (!rtl::TryStrToInt(typed, number)) {
        refuseAsError(typed + QStringLiteral(" is not a valid number"));
        return false;
    }
    if (!isValidEmployeeNumber(number)) {
        warn(outOfRangeText(number));
        return false;
    }
    if (tableHoldsNumber(*data::Formdata->Table12, kNommer, number)) {
        warn(QStringLiteral("Number ") + typed + QStringLiteral(" already exists"));
        return false;
    }
    return true;
}

// ---- the name list ---------------------------------------------------------------

void TByvoegWizForm::PosListClick()
{
    QListWidgetItem *item = PosList->currentItem();
    Table &positions = *data::Formdata->Table10;
    // With no current row, as after fillLists clears the choice, or with a position no longer in
    // the table, the typed values stay. Otherwise hours and tariff are overwritten, including any
    // the user had changed.
    if (!item || !positions.Locate(QStringLiteral("Posbenaming"), item->text()))
        return;
    UreEdit->setText(positions.FieldByName(QStringLiteral("Ure")).AsString());
    TariefEdit->setText(positions.FieldByName(QStringLiteral("Uurtarief")).AsString());
}

void TByvoegWizForm::AddButtonClick()
{
    const QString typed = NaamEdit->text();
    if (typed.isEmpty())
        return;
    const NameEntry entry = parseNameEntry(typed);
    if (entry.name.isEmpty()) {
        warn(QStringLiteral("Enter the name of the employee first"));
        return;
    }
    if (entry.number) {
        bool inList = false;
        // entry.number holds a value here, so rows without a number compare as unequal and can't
        // cause a false match.
        for (const NameEntry &listed : nameEntries())
            inList = inList || listed.number == entry.number;
        // Refusing now lets the user correct the entry at once. AddName plans against the table
        // again at the end, because its contents may have changed by then.
        const QString refusal = numberRefusal(
            *entry.number, inList, tableHoldsNumber(*data::Formdata->Table12, kNommer, *entry.number));
        if (!refusal.isEmpty()) {
            warn(refusal);
            // Selects just the number so it can be overtyped: in "12 Ben" the space is at 2, so
            // "12" is selected. A parsed number means there was a space, so the length is never
            // negative.
            NaamEdit->setSelection(0, int(typed.indexOf(QLatin1Char(' '))));
            return;
        }
    }
    auto *row = new QTreeWidgetItem(NaamList);
    row->setText(0, entry.number ? QString::number(*entry.number) : QString());
    row->setText(1, entry.name);
    // Set only for a typed number, since nameEntries goes by whether the data exists and not by
    // the text in the column.
    if (entry.number)
        row->setData(0, kNumberRole, *entry.number);
    // Clearing the field also fires NaamEditChange, which disables the Add button until something
    // is typed.
    NaamEdit->clear();
}

void TByvoegWizForm::NaamEditChange()
{
    AddButton->setEnabled(!NaamEdit->text().isEmpty());
}

void TByvoegWizForm::NaamListClick()
{
    RemoveButton->setEnabled(!NaamList->selectedItems().isEmpty());
}

void TByvoegWizForm::RemoveButtonClick()
{
    const QList<QTreeWidgetItem *> selected = NaamList->selectedItems();
    if (selected.isEmpty())
        return;
    QTreeWidgetItem *row = selected.first();
    const QString question = QStringLiteral("Verwyder '") + row->text(0) + QStringLiteral("' uit naamlys ?");
    if (ui::MessageDlg(question, ui::mtConfirmation, ui::mbYesNo) == ui::mrNo)
        return;
    // Deleting a tree item also takes it out of its tree, so no separate removal is needed.
    delete row;
    // Sets the Remove button to match whatever is selected now that the row is gone.
    NaamListClick();
}

std::vector<NameEntry> TByvoegWizForm::nameEntries() const
{
    std::vector<NameEntry> entries;
    for (int i = 0; i < NaamList->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = NaamList->topLevelItem(i);
        const QVariant number = row->data(0, kNumberRole);
        // Rebuilds the entries from the rows, top to bottom. That order matters, because
        // planEmployeeNumbers hands out free numbers in it.
        entries.push_back({number.isValid() ? std::optional<int>(number.toInt()) : std::nullopt, row->text(1)});
    }
    return entries;
}

// ---- writing ------------------------------------------------------------------------

void TByvoegWizForm::AddName()
{
    // The whole list is planned before the first write, so a refusal leaves the tables untouched
    // and the user still on the name page.
    const NumberPlan plan = planEmployeeNumbers(nameEntries(), takenEmployeeNumbers(*data::Formdata->Table12));
    if (!plan.refusal.isEmpty()) {
        warn(plan.refusal);
        return;
    }
    ProgressBar1->SetMin(0);
    // One step per employee, so three names fill the bar in thirds.
    ProgressBar1->SetMax(int(plan.employees.size()));
    ProgressBar1->SetStep(1);
    ProgressBar1->SetPosition(0);
    ProgressBar1->setVisible(true);
    // Employees written before a failure stay on file, since SkryfRekord commits them one by one.
    // The bar is hidden and the exception passed on, so SetModalResult is not reached and the
    // wizard stays open.
    try {
        for (const PlannedEmployee &employee : plan.employees) {
            SkryfRekord(employee.number, employee.name);
            ProgressBar1->StepIt();
        }
    } catch (...) {
        ProgressBar1->setVisible(false);
        throw;
    }
    ProgressBar1->setVisible(false);
    SetModalResult(ui::mrOk);
}

void TByvoegWizForm::AddEnkelNaam()
{
    const QString typed = NommerEdit->text();
    // StrToInt relies on enkelNaamAccepted having passed this text just before. A blank field
    // takes the smallest free number as of now.
    SkryfRekord(typed.isEmpty() ? KryOopNommer() : rtl::StrToInt(typed), EnkelNaamEdit->text());
    SetModalResult(ui::mrOk);
}

int TByvoegWizForm::KryOopNommer()
{
    // Reads the numbers from the table on each call, so the result reflects employees written
    // since the last one.
    return smallestFreeNumber(takenEmployeeNumbers(*data::Formdata->Table12));
}

void TByvoegWizForm::SkryfRekord(int number, const QString &name)
{
    data::TFormdata &fd = *data::Formdata;
    // The transaction covers the employee, duties, period, pay sheet and ledger. Commit comes
    // last, so it is reached only when all of them succeeded and an employee is not committed with
    // parts missing.
    store::Transaction transaction(fd.Table12->database());
    // The steps are tied together by cursors. writeDuties doesn't name a position and counts on
    // the one writeEmployee located; without it there are no duties to copy.
    if (writeEmployee(number, name))
        writeDuties(number);
    // Takes no number: it works from the employee row that writeEmployee just posted, so nothing
    // may move the Table12 cursor in between.
    replaceEmploymentPeriods();
    ensurePaySheetAndLedger(fd);
    transaction.commit();
}

// Returns whether the chosen position is still in the position table.
bool TByvoegWizForm::writeEmployee(int number, const QString &name)
{
    data::TFormdata &fd = *data::Formdata;
    Table &employee = *fd.Table12;
    Table &positions = *fd.Table10;
    // currentItem is used without a test because posPageAccepted let the page pass only with a
    // position selected. The work group used below was checked the same way on its own page.
    const QString position = PosList->currentItem()->text();
    // Located before the append because the benefits are copied from this row further down. If the
    // position is gone, the employee still gets its name, but the benefits stay empty.
    const bool positionFound = positions.Locate(QStringLiteral("Posbenaming"), position);
    employee.Append();
    set(employee, "Nommer", number);
    set(employee, "Van & voorletters", name);
    set(employee, "Taalvoorkeur", TaalCombo->currentText());
    set(employee, "Werkspan", WerkspanList->currentItem()->text());
    set(employee, "Aktief", QStringLiteral("Aktief"));
    // The date of the first employment period, shown on the employee form.
    set(employee, "Datum indiens", DatumPicker->date());
    set(employee, "Diensstatus", QStringLiteral("01 = Aktief"));
    set(employee, "UIFRedekode", QStringLiteral("00 = Bydraer"));
    set(employee, "Posbenaming", position);
    set(employee, "Werksure", rtl::StrToFloat(UreEdit->text()));
    set(employee, "Uurtarief", rtl::StrToFloat(TariefEdit->text()));
    set(employee, "Verlofinkrement", rtl::StrToFloat(VerlofEdit->text()));
    // Pairs each field with its choice on the registration page. The choices are held by pointer,
    // so the loop reads the buttons as they stand at this moment.
    const std::pair<const char *, const Registration *> registrations[] = {
        {"LBS", &LBS}, {"WVF", &WVF}, {"Vakbond", &Vakbond}, {"SkillsDev", &SkillsDev}};
    for (const auto &[field, choice] : registrations)
        set(employee, field, choice->isRegistered() ? kRegistered : kNotRegistered);
    set(employee, "Betaalmetode", BetaalCombo->currentText());
    set(employee, "Voordele",
        positionFound ? positions.FieldByName(QStringLiteral("Voordele")).Value() : QVariant());
    // Posted before the other tables are written, since replaceEmploymentPeriods reads the number
    // back from this row.
    employee.Post();
    return positionFound;
}

// The duties of the position found in writeEmployee, in their order.
void TByvoegWizForm::writeDuties(int number)
{
    data::TFormdata &fd = *data::Formdata;
    Table &duties = *fd.Table58;
    Table &employeeDuties = *fd.Table56;
    // Reads one table and appends to another, so the new rows don't disturb the walk. A position
    // without duties adds nothing.
    for (duties.First(); !duties.Eof(); duties.Next()) {
        employeeDuties.Append();
        set(employeeDuties, "No", number);
        set(employeeDuties, "Plig", duties.FieldByName(QStringLiteral("Plig")).Value());
        employeeDuties.Post();
    }
}

// Periods left under this number by an earlier employee go; the new
// employee's first period starts on the date in service.
void TByvoegWizForm::replaceEmploymentPeriods()
{
    Table &periods = *data::Formdata->TableOntslag;
    // Always deletes the first row until none is left, which avoids stepping a cursor through rows
    // that are disappearing. It removes every row the table shows, so the table must be showing
    // this employee's periods and no others.
    while (!periods.IsEmpty()) {
        periods.First();
        periods.Delete();
    }
    // Comes after the clearing loop, which would otherwise delete the new period as well. The
    // start date comes from the same picker as "Datum indiens", so the two agree.
    periods.Append();
    set(periods, "Nommer", data::Formdata->Table12->FieldByName(kNommer).Value());
    set(periods, "Indiensdatum", DatumPicker->date());
    periods.Post();
}

}  // namespace kv::employees
