/*
 * Lets the user match each month's first and last pay period to the calendar before an export goes
 * ahead. Two read-only grids stand side by side, and the month rows change only through two combo
 * boxes laid over the current cell. Moving in the month grid or resizing its sections runs
 * placeLists, which shows the box for that column; choosing in it runs choose, which posts at
 * once. Export and Cancel therefore decide only the answer given by periodMonthsConfirmed, not
 * whether the choices are kept.
 */
#include "setup/UnitPeriodMonthSetup.h"

#include "data/Unitdata.h"
#include "platform/rtl/NumberParse.h"
#include "platform/store/Table.h"
#include "platform/ui/ErrorDisplay.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace kv::setup {

namespace {

// Yellow marks the period numbers, in both grids and in the boxes laid over them; grey marks the
// columns that are there for reference.
const QColor kYellow(255, 255, 0);
const QColor kGrey(192, 192, 192);

store::Table &calendar()
{
    return *data::Formdata->Table6;
}

}  // namespace

TFormPeriodMonthSetup::TFormPeriodMonthSetup(store::Table &months, QWidget *parent)
    : ui::Form(parent), m_months(months), m_monthsSource(&months)
{
    // The calendar must be open before the second grid is bound to it and before fillLists walks
    // its rows.
    m_calendar.open(calendar());
    createControls();
    fillLists();
}

void TFormPeriodMonthSetup::createControls()
{
    setObjectName(QStringLiteral("FormPeriodMonthSetup"));
    SetCaption(QStringLiteral("Period Setup"));
    DBGrid1 = new ui::DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->SetDataSource(&m_monthsSource);
    ui::GridColumn month(QStringLiteral("Month"), QString(), true);
    month.colour = kGrey;
    ui::GridColumn first(QStringLiteral("StartPer"), QString(), true);
    first.colour = kYellow;
    ui::GridColumn last(QStringLiteral("EndPer"), QString(), true);
    last.colour = kYellow;
    DBGrid1->SetColumns({month, first, last});
    DBGrid1->SetReadOnly(true);
    DBGrid1->installEventFilter(this);

    DBGrid2 = new ui::DBGrid(this);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->SetDataSource(data::Formdata->DataSource6);
    ui::GridColumn number(QStringLiteral("Periodenr"), QString(), true);
    number.colour = kYellow;
    ui::GridColumn begin(QStringLiteral("Begindatum"), QString(), true);
    begin.colour = kGrey;
    ui::GridColumn end(QStringLiteral("Einddatum"), QString(), true);
    end.colour = kGrey;
    DBGrid2->SetColumns({number, begin, end});
    DBGrid2->SetReadOnly(true);

    // The in-place lists ride on the month grid's cells.
    ComboBox1 = new QComboBox(DBGrid1->viewport());
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox2 = new QComboBox(DBGrid1->viewport());
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    for (QComboBox *list : {ComboBox1, ComboBox2}) {
        QPalette yellow = list->palette();
        yellow.setColor(QPalette::Button, kYellow);
        yellow.setColor(QPalette::Base, kYellow);
        list->setPalette(yellow);
        list->hide();
    }

    ButtonCancel = new QPushButton(QStringLiteral("Cancel"), this);
    ButtonExport = new QPushButton(QStringLiteral("Export"), this);
    auto *grids = new QHBoxLayout;
    grids->addWidget(DBGrid1, 1);
    grids->addWidget(DBGrid2, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ButtonCancel);
    buttons->addWidget(ButtonExport);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grids, 1);
    layout->addLayout(buttons);
    resize(760, 460);

    using ui::connectGuarded;
    connectGuarded(ButtonExport, &QPushButton::clicked, this, &TFormPeriodMonthSetup::ExportClick);
    connectGuarded(ButtonCancel, &QPushButton::clicked, this, &TFormPeriodMonthSetup::CancelClick);
    connectGuarded(ComboBox1, &QComboBox::activated, this, &TFormPeriodMonthSetup::ComboBox1Change);
    connectGuarded(ComboBox2, &QComboBox::activated, this, &TFormPeriodMonthSetup::ComboBox2Change);
    // Qt's setModel gives a view a new selection model, so this connection has to come after the
    // grid has been given its data.
    connectGuarded(DBGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this,
                   &TFormPeriodMonthSetup::placeLists);
    // The boxes are placed by hand and no layout moves them, so they must be laid again when a
    // column or row changes size.
    for (QHeaderView *header : {DBGrid1->horizontalHeader(), DBGrid1->verticalHeader()})
        connectGuarded(header, &QHeaderView::sectionResized, this, &TFormPeriodMonthSetup::placeLists);
}

// The calendar's period numbers in key order; the calendar goes back to its
// first row.
void TFormPeriodMonthSetup::fillLists()
{
    store::Table &periods = calendar();
    QStringList numbers;
    {
        // The inner block ends the guard before the last First, so the controls are on again when
        // the calendar returns to its first row.
        store::ControlsOff off(periods);
        for (periods.First(); !periods.Eof(); periods.Next())
            numbers << periods[QStringLiteral("Periodenr")].AsString();
    }
    periods.First();
    ComboBox1->addItems(numbers);
    ComboBox2->addItems(numbers);
}

// Asks the model which field a column shows, so callers compare names rather than column
// positions. Without a current cell the result matches neither list.
QString TFormPeriodMonthSetup::currentField() const
{
    const QModelIndex current = DBGrid1->currentIndex();
    if (!current.isValid())
        return {};
    store::Field *field = DBGrid1->dataSetModel()->fieldAt(current.column());
    return field ? field->FieldName() : QString();
}

void TFormPeriodMonthSetup::placeLists()
{
    // Both boxes are hidden first, so the one for the previous cell cannot stay behind.
    ComboBox1->hide();
    ComboBox2->hide();
    const QString field = currentField();
    QComboBox *list = field == QStringLiteral("StartPer") ? ComboBox1
                      : field == QStringLiteral("EndPer") ? ComboBox2
                                                          : nullptr;
    if (!list || m_months.IsEmpty())
        return;
    list->setGeometry(DBGrid1->visualRect(DBGrid1->currentIndex()));
    // With the numbers 1 to 12 listed, a cell holding 8 selects index 7. A number absent from the
    // calendar gives -1, and the box shows no choice. Setting the index in code does not emit
    // activated, so nothing is written here.
    list->setCurrentIndex(list->findText(m_months[field].AsString()));
    list->show();
}

// Writes the chosen number into the current month row, for example "8" as the integer 8, and posts
// it straight away. Focus then returns to the grid so the user can go on with the keyboard.
void TFormPeriodMonthSetup::choose(QComboBox *list, const QString &field)
{
    if (list->currentIndex() < 0 || m_months.IsEmpty())
        return;
    m_months.Edit();
    m_months[field].SetAsInteger(rtl::StrToInt(list->currentText()));
    m_months.Post();
    DBGrid1->setFocus();
}

void TFormPeriodMonthSetup::ComboBox1Change()
{
    choose(ComboBox1, QStringLiteral("StartPer"));
}

void TFormPeriodMonthSetup::ComboBox2Change()
{
    choose(ComboBox2, QStringLiteral("EndPer"));
}

// F5 moves the focus to the box over the current cell. The event is still passed on to the base
// class, so the grid's own handling goes on.
bool TFormPeriodMonthSetup::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DBGrid1 && event->type() == QEvent::KeyRelease &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_F5) {
        const QString field = currentField();
        if (field == QStringLiteral("StartPer"))
            ComboBox1->setFocus();
        else if (field == QStringLiteral("EndPer"))
            ComboBox2->setFocus();
    }
    return ui::Form::eventFilter(watched, event);
}

void TFormPeriodMonthSetup::ExportClick()
{
    m_export = true;
    SetModalResult(ui::mrOk);
}

// The title bar's close leaves m_export unset, which counts as Cancel.
void TFormPeriodMonthSetup::CancelClick()
{
    m_export = false;
    SetModalResult(ui::mrCancel);
}

// The answer comes from the form's own flag and not from ShowModal's result. It is read while the
// form still exists, and the month table must stay open throughout.
bool periodMonthsConfirmed(store::Table &months, QWidget *parent)
{
    TFormPeriodMonthSetup form(months, parent);
    form.ShowModal();
    return form.exportChosen();
}

}  // namespace kv::setup
