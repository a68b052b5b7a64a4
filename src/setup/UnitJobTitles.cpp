/*
 * Maintains the list of job titles: browsing in a grid, adding and changing through two panels,
 * deleting after a question. The grid, the navigator and the edit panel share one data source, so
 * the edit panel follows the grid's current row, while the add panel's plain boxes reach the table
 * only when AddAddClick copies them. FormCreate opens the table and then builds the controls.
 * FormClose stores what is pending and closes the table; done() calls it, or else the destructor,
 * and m_closed keeps it from running twice.
 */
#include "setup/UnitJobTitles.h"

#include "data/TableLayouts.h"
#include "data/Unitdata.h"
#include "platform/rtl/NumberParse.h"
#include "platform/rtl/NumberText.h"
#include "platform/store/Table.h"
#include "platform/ui/ButtonRow.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorDisplay.h"
#include "setup/EditPanels.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace kv::setup {

namespace {

// Dereferences data::Formdata at each call, so the data module must exist before this form is
// created and until it has closed.
store::Table &positions()
{
    return *data::Formdata->Table10;
}

// Shows a number with two decimals.
class TwoDecimals : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Changes only the text drawn in the cell, not the stored value: a rate of 85 is shown with
    // two zeros after the separator. Text that does not parse as a number is shown as it stands.
    QString displayText(const QVariant &value, const QLocale &) const override
    {
        double number = 0;
        const QString text = value.toString();
        return rtl::TryStrToFloat(text, number) ? rtl::FormatFloat(QStringLiteral("0.00"), number) : text;
    }
};

}  // namespace

TFormJobTitles::TFormJobTitles(QWidget *parent) : ui::Form(parent)
{
    FormCreate();
}

TFormJobTitles::~TFormJobTitles()
{
    // Covers a form destroyed without passing through done(). FormClose may post a row and so may
    // fail, and an exception leaving a destructor would end the program, hence the guarded call.
    if (!m_closed)
        ui::guarded(this, [this] { FormClose(); });
}

// Builds one of the two entry panels and hands its buttons back through the reference parameters.
// The captions are fixed, so the caller must pass the fields in the order title, days or hours,
// rate, description. The panel stays hidden until a button handler asks for it.
QFrame *TFormJobTitles::createPanel(const QString &name, QWidget *fields[4], QPushButton *&cancel,
                                    QPushButton *&accept, const QString &acceptText)
{
    auto *panel = new QFrame(this);
    panel->setObjectName(name);
    panel->setFrameShape(QFrame::Panel);
    panel->setAutoFillBackground(true);
    auto *rows = new QFormLayout;
    rows->addRow(QStringLiteral("Job Title: "), fields[0]);
    rows->addRow(QStringLiteral("Days or Hours per Pay Period: "), fields[1]);
    rows->addRow(QStringLiteral("Daily or Hourly rate: "), fields[2]);
    rows->addRow(QStringLiteral("Description: "), fields[3]);
    cancel = new QPushButton(QStringLiteral("Cancel"), panel);
    accept = new QPushButton(acceptText, panel);
    auto *layout = new QVBoxLayout(panel);
    layout->addLayout(rows);
    layout->addWidget(kv::ui::okCancelRow(accept, cancel));
    // The fields arrive without a parent. As children of the panel they are deleted together with
    // it.
    for (int i = 0; i < 4; ++i)
        fields[i]->setParent(panel);
    // The panel is not added to the form's layout, so it takes its size here, once the fields and
    // buttons are in and the size hint counts them.
    panel->resize(panel->sizeHint());
    panel->hide();
    return panel;
}

void TFormJobTitles::createControls()
{
    setObjectName(QStringLiteral("FormJobTitles"));
    SetCaption(QStringLiteral("Job Titles"));
    store::DataSource *source = data::Formdata->DataSource10;

    DBGrid1 = new ui::DBGrid(this);
    DBGrid1->SetDataSource(source);
    DBGrid1->SetColumns({{QStringLiteral("Posbenaming"), QStringLiteral("Job Title")},
                         {QStringLiteral("Ure"), QStringLiteral("Days or Hours per Pay Period")},
                         {QStringLiteral("Uurtarief"), QStringLiteral("Daily or Hourly rate")},
                         {QStringLiteral("Omskrywing"), QStringLiteral("Description")}});
    // Rows are changed through the edit panel and not in the cells, so the grid only selects whole
    // rows.
    DBGrid1->SetReadOnly(true);
    DBGrid1->SetRowSelect(true);
    // Columns count from 0, so 2 is the rate. The view does not take ownership of a delegate; the
    // grid is passed as its parent so that it is deleted with the grid.
    DBGrid1->setItemDelegateForColumn(2, new TwoDecimals(DBGrid1));
    QPalette paleYellow = DBGrid1->palette();
    paleYellow.setColor(QPalette::Base, QColor(255, 255, 204));
    DBGrid1->setPalette(paleYellow);
    DBNavigator1 = new ui::DBNavigator(this);
    DBNavigator1->SetDataSource(source);
    // Only the moving buttons are offered. Adding and deleting go through the form's own buttons,
    // which check the figures and ask first.
    DBNavigator1->SetVisibleButtons(ui::nbFirst | ui::nbPrior | ui::nbNext | ui::nbLast);
    ButtonAdd = new QPushButton(QStringLiteral("Add"), this);
    ButtonDelete = new QPushButton(QStringLiteral("Delete"), this);
    ButtonEdit = new QPushButton(QStringLiteral("Edit"), this);
    ButtonHelp = new QPushButton(QStringLiteral("Help"), this);
    BitBtn1 = new QPushButton(QStringLiteral("Close"), this);

    Edit1 = new QLineEdit;
    // A new title goes into the list whole, never cut.
    Edit1->setMaxLength(data::typedTextLimit(QStringLiteral("POSNAAM"), QStringLiteral("Posbenaming")));
    Edit2 = new QLineEdit;
    Edit3 = new QLineEdit;
    Memo1 = new QPlainTextEdit;
    QWidget *addFields[4] = {Edit1, Edit2, Edit3, Memo1};
    PanelAdd = createPanel(QStringLiteral("PanelAdd"), addFields, AddCancel, AddAdd, QStringLiteral("Add"));

    DBEdit1 = new ui::DBEdit;
    DBEdit2 = new ui::DBEdit;
    DBEdit3 = new ui::DBEdit;
    DBMemo1 = new ui::DBMemo;
    const std::pair<ui::FieldDataLink *, const char *> bound[] = {{&DBEdit1->dataLink(), "Posbenaming"},
                                                                  {&DBEdit2->dataLink(), "Ure"},
                                                                  {&DBEdit3->dataLink(), "Uurtarief"},
                                                                  {&DBMemo1->dataLink(), "Omskrywing"}};
    for (auto [link, field] : bound) {
        link->setDataSource(source);
        link->setFieldName(QString::fromUtf8(field));
    }
    QWidget *editFields[4] = {DBEdit1, DBEdit2, DBEdit3, DBMemo1};
    PanelEdit = createPanel(QStringLiteral("PanelEdit"), editFields, EditCancel, EditPost, QStringLiteral("Post"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(DBNavigator1);
    buttons->addStretch();
    for (QPushButton *b : {ButtonAdd, ButtonEdit, ButtonDelete, ButtonHelp, BitBtn1})
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);
    resize(640, 420);

    using ui::connectGuarded;
    connectGuarded(ButtonAdd, &QPushButton::clicked, this, &TFormJobTitles::ButtonAddClick);
    connectGuarded(ButtonEdit, &QPushButton::clicked, this, &TFormJobTitles::ButtonEditClick);
    connectGuarded(ButtonDelete, &QPushButton::clicked, this, &TFormJobTitles::ButtonDeleteClick);
    connectGuarded(AddCancel, &QPushButton::clicked, this, &TFormJobTitles::AddCancelClick);
    connectGuarded(AddAdd, &QPushButton::clicked, this, &TFormJobTitles::AddAddClick);
    connectGuarded(EditPost, &QPushButton::clicked, this, &TFormJobTitles::EditPostClick);
    connectGuarded(EditCancel, &QPushButton::clicked, this, &TFormJobTitles::EditCancelClick);
    connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { SetModalResult(ui::mrOk); });
}

// The table is opened through m_tables so that FormClose can close it with closeAll. This comes
// before createControls, which binds the grid and the edit boxes to the data source.
void TFormJobTitles::FormCreate()
{
    m_tables.open(positions());
    createControls();
}

void TFormJobTitles::FormClose()
{
    // Set before anything can fail, so an exception while storing does not make the destructor run
    // the closing a second time. The pending edit is stored before closeAll because a post needs
    // the table open.
    m_closed = true;
    storePending(positions(), PanelEdit);
    m_tables.closeAll();
}

void TFormJobTitles::done(int result)
{
    if (!m_closed)
        FormClose();
    ui::Form::done(result);
}

void TFormJobTitles::ButtonAddClick()
{
    showPanel(this, PanelAdd, PanelEdit, Edit1);
}

void TFormJobTitles::ButtonEditClick()
{
    showPanel(this, PanelEdit, PanelAdd, DBEdit1);
}

void TFormJobTitles::ButtonDeleteClick()
{
    // An empty table has no current row to name in the question or to delete.
    if (positions().IsEmpty())
        return;
    const QString title = positions()[QStringLiteral("Posbenaming")].AsString().toUpper();
    // Only the answer Yes deletes; any other result leaves the row in place.
    if (ui::MessageDlg(QStringLiteral("Delete Job Title : ") + title, ui::mtWarning, ui::mbYesNo, 0, ui::mbNo) ==
        ui::mrYes)
        positions().Delete();
}

void TFormJobTitles::clearAddPanel()
{
    Edit1->clear();
    Edit2->clear();
    Edit3->clear();
    Memo1->clear();
}

// Emptying the boxes makes the next "Add" start blank. The table is not touched, since nothing is
// appended before AddAddClick.
void TFormJobTitles::AddCancelClick()
{
    PanelAdd->hide();
    clearAddPanel();
}

// Copies the plain boxes into a newly appended row. The boxes are cleared and the panel hidden
// only at the very end, so every earlier way out leaves the typed text there to be corrected and
// added again.
void TFormJobTitles::AddAddClick()
{
    store::Table &table = positions();
    // A change still pending on another row is posted first, so that it is stored by itself and
    // the Cancel below drops just the appended row.
    if (editing(table))
        table.Post();
    table.Append();
    table[QStringLiteral("Posbenaming")].SetAsString(Edit1->text());
    double days = 0;
    double rate = 0;
    // Both figures must parse before either is stored. With 45 in the second box and "abc" in the
    // third, days becomes 45, the rate fails, and the appended row is cancelled with its title.
    if (!rtl::TryStrToFloat(Edit2->text(), days) || !rtl::TryStrToFloat(Edit3->text(), rate)) {
        ui::ShowMessage(QStringLiteral("Verify the figures in the second and third fields."));
        table.Cancel();
        return;
    }
    table[QStringLiteral("Ure")].SetAsFloat(days);
    table[QStringLiteral("Uurtarief")].SetAsFloat(rate);
    table[QStringLiteral("Omskrywing")].SetAsString(Memo1->toPlainText());
    postNew(table);  // refused: the panel keeps what was typed
    clearAddPanel();
    PanelAdd->hide();
}

// Nothing is copied here, unlike in AddAddClick: the boxes are bound to the fields of the current
// row, so the shared helper needs only the panel and the table.
void TFormJobTitles::EditPostClick()
{
    postEditPanel(PanelEdit, positions());
}

void TFormJobTitles::EditCancelClick()
{
    cancelEditPanel(PanelEdit, positions());
}

}  // namespace kv::setup
