// Choosing the employee and the order of the employee table: the three
// orders, the ID search of the employee form, the sort commands of its
// menu, and the search form with its number and name searches.

#include "employees/Indiens.h"

#include "data/Globals.h"
#include "data/Unitdata.h"
#include "employees/UitwisF.h"
#include "platform/rtl/NumberParse.h"
#include "platform/store/Table.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorDisplay.h"
#include "platform/store/DataSetGuards.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <limits>

namespace kv::employees {

using store::DataSet;
using store::Table;
using ui::MessageDlg;

namespace {

// The search form's name search, grid and name text all use this spelling. The Alfabeties order in
// employeeOrderFields writes the same field name out again, so a renamed field has to change in
// both places.
const QString kNameField = QStringLiteral("Van & voorletters");
const QString kIdField = QStringLiteral("ID nommer");
constexpr int kExitButtonMargin = 5;
// Pixels held back from the name column in Panel2Resize, so that the first three columns together
// stay just narrower than the viewport.
constexpr int kNameColumnSlack = 7;

using store::ControlsOff;

// Looked up at each call, so data::Formdata must exist by then. The table is shared: moving its
// cursor or changing its order here also shows in whatever else uses Table12.
Table &employeeTable()
{
    return *data::Formdata->Table12;
}

}  // namespace

// ---------------------------------------------------------------- orders

QString employeeOrderFields(EmployeeOrder order)
{
    // Fields are separated by semicolons, the leading one sorting first. With Aktief in front,
    // rows are grouped by that field and only then sorted by number or name; SNumeries leaves it
    // out and runs through the numbers without grouping.
    switch (order) {
    case EmployeeOrder::Numeries: return QStringLiteral("Aktief;Nommer");
    case EmployeeOrder::SNumeries: return QStringLiteral("Nommer");
    case EmployeeOrder::Alfabeties: return QStringLiteral("Aktief;Van & voorletters");
    }
    // Reached only by a value outside the three enumerators, which then gets plain number order.
    return QStringLiteral("Nommer");
}

void setEmployeeOrder(Table &employees, EmployeeOrder order)
{
    employees.SetIndexFieldNames(employeeOrderFields(order));
}

NumberOrderScope::NumberOrderScope(Table &employees) : m_employees(employees)
{
    setEmployeeOrder(m_employees, EmployeeOrder::SNumeries);
}

// Does not bring back the order found at construction: whatever it was, the table ends in
// Numeries. A caller that needs another order must set it again after the scope.
NumberOrderScope::~NumberOrderScope()
{
    // Destructors are noexcept by default, so an exception escaping from here would end the
    // program.
    try {
        setEmployeeOrder(m_employees, EmployeeOrder::Numeries);
    } catch (...) {
        // A pending edit that cannot be posted keeps the number order.
    }
}

// Scans from the first row in the current order and stops on the first one whose field contains
// the text anywhere, ignoring case: "wyk" finds "Van Wyk J". The cursor stays on the match. Empty
// text skips the scan and goes straight to the fallback bookmark.
bool searchEmployees(DataSet &employees, const QString &fieldName, const QString &text, qint64 fallback)
{
    const QString wanted = text.toUpper();
    if (!wanted.isEmpty()) {
        for (employees.First(); !employees.Eof(); employees.Next()) {
            if (employees.FieldByName(fieldName).AsString().toUpper().contains(wanted))
                return true;
        }
    }
    // A failed scan leaves the cursor past the last row, so it is moved back. If the bookmark no
    // longer holds, the cursor stays where it is.
    if (employees.BookmarkValid(fallback))
        employees.GotoBookmark(fallback);
    return false;
}

// ---------------------------------------------------------------- the employee form

// Without a match the ID search shows the first employee of the order.
void TFormIndiens::Edit1Change()
{
    Table &staff = employees();
    if (!staff.Active() || staff.IsEmpty())
        return;
    {
        ControlsOff off(staff);
        // Must come before GetBookmark: the bookmark taken on the first row is what makes that row
        // the fallback.
        staff.First();
        searchEmployees(staff, kIdField, Edit1->text(), staff.GetBookmark());
    }
    // Stands outside the block, so the guard has already been released when the table is
    // refreshed.
    staff.Refresh();
}

// The search form changes the order of the shared table, so after it closes the employee form is
// back in Numeries, even if another sort command was chosen before.
void TFormIndiens::Zoom1Click()
{
    TNaamZoemForm form(this);
    form.ShowModal();
}

void TFormIndiens::Numericalbutwithinactivepersonslast1Click()
{
    setEmployeeOrder(employees(), EmployeeOrder::Numeries);
}

void TFormIndiens::Alphabeticallybutwithinactivepersonslast1Click()
{
    setEmployeeOrder(employees(), EmployeeOrder::Alfabeties);
}

void TFormIndiens::Numericalregardlessifpersoninactive1Click()
{
    setEmployeeOrder(employees(), EmployeeOrder::SNumeries);
}

// ---------------------------------------------------------------- the search form

TNaamZoemForm::TNaamZoemForm(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("NaamZoemForm"));
    createControls();
    // Comes after createControls, because ToEng writes to the labels, the button and the grid.
    FormCreate();
}

TNaamZoemForm::~TNaamZoemForm()
{
    // Covers a form destroyed without having sent its finished signal; otherwise the table would
    // keep the search form's order.
    if (!m_closed) {
        try {
            FormClose();
        } catch (...) {
            // Freed after an error; the order stays as it is.
        }
    }
}

void TNaamZoemForm::createControls()
{
    data::TFormdata &m = *data::Formdata;
    SetCaption(QStringLiteral("Zoem name"));
    auto *layout = new QVBoxLayout(this);

    // Panel1: the two search boxes and the exit button.
    auto *boxes = new QGridLayout;
    NommerLabel = new QLabel(QStringLiteral("Soek nommer"), this);
    NaamLabel = new QLabel(QStringLiteral("Soek naam"), this);
    NommerEdit = new QLineEdit(this);
    NommerEdit->setObjectName(QStringLiteral("NommerEdit"));
    NaamEdit = new QLineEdit(this);
    NaamEdit->setObjectName(QStringLiteral("NaamEdit"));
    BitBtn1 = new QPushButton(QStringLiteral("Terug"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);  // Enter in a search box closes the form
    boxes->addWidget(NommerLabel, 0, 0);
    boxes->addWidget(NommerEdit, 0, 1);
    boxes->addWidget(NaamLabel, 1, 0);
    boxes->addWidget(NaamEdit, 1, 1);
    boxes->setColumnStretch(1, 1);
    auto *top = new QHBoxLayout;
    top->addLayout(boxes, 1);
    top->addWidget(BitBtn1, 0, Qt::AlignTop);
    top->setContentsMargins(0, 0, kExitButtonMargin, 0);
    layout->addLayout(top);

    // Panel2: the grid.
    DBGrid1 = new ui::DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->SetDataSource(m.DataSource12);
    DBGrid1->SetReadOnly(true);
    DBGrid1->SetRowSelect(true);
    // Lets CONTROL mark several rows. BitBtn14Click reads them through selectedRows, which returns
    // only fully selected rows, so row selection must stay on as well.
    DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Starts with untranslated titles; ToEng builds the columns again when English is in use.
    setGridColumns(false);
    layout->addWidget(DBGrid1, 1);

    // Panel3: the multi-remove.
    auto *remove = new QVBoxLayout;
    auto *instruction = new QLabel(
        QStringLiteral("Merk eers vooraf die name hieronder deur CONTROL SLEUTEL in te hou terwyl op die name gekliek "
                       "word wat verwyder moet word en kliek dan op MULTI VERWYDER . Let wel : Hierdie opsie is nie "
                       "dieselfde as Multi Ontslag nie !!"),
        this);
    instruction->setWordWrap(true);
    auto *warning =
        new QLabel(QString::fromUtf8("DIE MULTI VERWYDER OPSIE VERWYDER ALLE L\u00eaERS PERMANENT VAN DIE GEMERKTE PERSONE"),
                   this);
    warning->setWordWrap(true);
    warning->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    DBText1 = new ui::DBText(this);
    DBText1->setObjectName(QStringLiteral("DBText1"));
    DBText1->SetDataSource(m.DataSource12);
    DBText1->SetDataField(kNameField);
    Label3 = new QLabel(this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setVisible(false);
    BitBtn14 = new QPushButton(QStringLiteral("Multi Verwyder"), this);
    BitBtn14->setObjectName(QStringLiteral("BitBtn14"));
    remove->addWidget(instruction);
    remove->addWidget(warning);
    remove->addWidget(DBText1);
    remove->addWidget(Label3);
    remove->addWidget(BitBtn14, 0, Qt::AlignLeft);
    layout->addLayout(remove);

    ui::connectGuarded(NommerEdit, &QLineEdit::textChanged, this, &TNaamZoemForm::NommerEditChange);
    ui::connectGuarded(NaamEdit, &QLineEdit::textChanged, this, &TNaamZoemForm::NaamEditChange);
    ui::connectGuarded(BitBtn1, &QPushButton::clicked, this, &TNaamZoemForm::BitBtn1Click);
    ui::connectGuarded(BitBtn14, &QPushButton::clicked, this, &TNaamZoemForm::BitBtn14Click);
    ui::connectGuarded(this, &QDialog::finished, this, &TNaamZoemForm::FormClose);
    resize(800, 560);
}

// The number, the name, the hours, the tariff, the ID number, the job title
// and the department first, then the rest of the employee record.
void TNaamZoemForm::setGridColumns(bool english)
{
    // Panel2Resize relies on these positions: it stretches column 1, the name, and subtracts the
    // widths of columns 0 and 2. Reordering the list means changing it too.
    const QStringList first{QStringLiteral("Nommer"), kNameField, QStringLiteral("Werksure"),
                            QStringLiteral("Uurtarief"), kIdField, QStringLiteral("Posbenaming"),
                            QStringLiteral("Departement")};
    const QStringList englishTitles{QStringLiteral("No"), QStringLiteral("Surname & Initials"), QStringLiteral("Hours")};
    QList<ui::GridColumn> columns;
    // Only the first three columns have English titles: i = 1 gives "Surname & Initials", while i
    // = 3 and up pass an empty title.
    for (int i = 0; i < first.size(); ++i)
        columns.append({first[i], english && i < englishTitles.size() ? englishTitles[i] : QString()});
    const store::TableLayout *layout = Table::knownLayout(QStringLiteral("AANSTEL"));
    if (layout) {
        for (const store::FieldDef &f : layout->fieldDefs()) {
            // Keeps the seven leading fields from appearing a second time. Without a known layout
            // the grid has just those seven.
            if (!first.contains(f.name))
                columns.append({f.name, {}});
        }
    }
    DBGrid1->SetColumns(columns);
}

void TNaamZoemForm::FormCreate()
{
    // NommerEditChange gives FindKey a single number, so Nommer has to be the first field of the
    // order; under Numeries that would be Aktief.
    setEmployeeOrder(employeeTable(), EmployeeOrder::SNumeries);
    if (data::mainWindow().Eng())
        ToEng();
}

void TNaamZoemForm::ToEng()
{
    SetCaption(QStringLiteral("Zoom Employee"));
    NommerLabel->setText(QStringLiteral("Search number"));
    NaamLabel->setText(QStringLiteral("Search name"));
    BitBtn1->setText(QStringLiteral("E&xit"));
    setGridColumns(true);
}

void TNaamZoemForm::FormClose()
{
    if (m_closed)
        return;
    // Set before the order changes, so that if the change throws, the destructor does not try it
    // again.
    m_closed = true;
    setEmployeeOrder(employeeTable(), EmployeeOrder::Numeries);
}

// A whole number moves to that employee; anything else is ignored.
void TNaamZoemForm::NommerEditChange()
{
    int number = 0;
    // Also leaves the current row alone while the box is empty or holds just a minus sign.
    if (!rtl::TryStrToInt(NommerEdit->text(), number))
        return;
    // Numbers must fit in 16 signed bits: 32767 is still looked up, 40000 is dropped before
    // FindKey.
    if (number < std::numeric_limits<qint16>::min() || number > std::numeric_limits<qint16>::max())
        return;  // no employee can have it
    Table &staff = employeeTable();
    if (staff.Active())
        staff.FindKey({number});
}

// Without a match the employee shown before the keystroke stays.
void TNaamZoemForm::NaamEditChange()
{
    Table &staff = employeeTable();
    if (!staff.Active() || staff.IsEmpty())
        return;
    ControlsOff off(staff);
    // Settles a pending edit before the bookmark is taken and the scan starts to move the cursor.
    staff.CheckBrowseMode();
    searchEmployees(staff, kNameField, NaamEdit->text(), staff.GetBookmark());
}

void TNaamZoemForm::BitBtn1Click()
{
    Close();
}

// The marked rows' employees are read first and named in the first
// question, so that the clerk sees whom the removal takes; each is then
// removed in a transaction of its own.
void TNaamZoemForm::BitBtn14Click()
{
    Table &staff = employeeTable();
    staff.CheckBrowseMode();
    QList<int> marked;
    QStringList names;
    {
        ControlsOff off(staff);
        // 0 stands for "no position" on an empty table, and the restore below then does nothing.
        const store::Bookmark position = staff.IsEmpty() ? 0 : staff.GetBookmark();
        for (const QModelIndex &row : DBGrid1->selectionModel()->selectedRows()) {
            // Grid rows count from 0 and record numbers from 1, so grid row 4 is record 5. This
            // holds only while the grid shows the table's rows in the table's own order.
            staff.SetRecNo(row.row() + 1);
            marked << staff.FieldByName(QStringLiteral("Nommer")).AsInteger();
            names << QStringLiteral("%1  %2").arg(marked.back()).arg(staff.FieldByName(kNameField).AsString());
        }
        if (position && staff.BookmarkValid(position))
            staff.GotoBookmark(position);
    }
    QString question = QStringLiteral("Alle data van die gemerkte persone word permanent verwyder - is u seker? .");
    if (!names.isEmpty())
        question += QStringLiteral("\n\n") + names.join(QLatin1Char('\n'));
    // Both questions need a Yes. Any other answer returns before anything is removed and leaves
    // the rows marked.
    if (MessageDlg(question, ui::mtWarning, ui::mbYesNo) != ui::mrYes
        || MessageDlg(QStringLiteral("LAASTE WAARSKUWING : Alle inligting van die gemerkte persone word permanent "
                                     "verwyder - hierdie is nie net 'n ontslag opsie nie - is u seker? ."),
                      ui::mtWarning, ui::mbYesNo)
            != ui::mrYes)
        return;
    {
        // The block destroys the removal form, which was given Label3, before the selection is
        // cleared and the closing message appears.
        TUitwisForm removal(this, Label3);
        removal.removeEmployees(marked);
    }
    // After the removal the same grid rows can hold other employees, who must not stay marked for
    // a next click.
    DBGrid1->clearSelection();
    ui::ShowMessage(QStringLiteral("Voltooi"));
}

void TNaamZoemForm::Panel2Resize()
{
    QHeaderView *header = DBGrid1->horizontalHeader();
    if (header->count() < 3)
        return;
    // With a viewport of 780 and outer columns of 60 and 70, the name column gets 780 - 60 - 70 -
    // 7 = 643. If nothing is left over, it keeps its present width.
    const int width = DBGrid1->viewport()->width() - DBGrid1->columnWidth(0) - DBGrid1->columnWidth(2)
        - kNameColumnSlack;
    if (width > 0)
        DBGrid1->setColumnWidth(1, width);
}

void TNaamZoemForm::resizeEvent(QResizeEvent *event)
{
    ui::Form::resizeEvent(event);
    Panel2Resize();
}

}  // namespace kv::employees
