// The thirteen pages of the fast-entry form and their grids. Every grid
// begins with the employee number and name, both read-only; the columns are
// coloured by role (grey shown only, light cyan hours and quantities,
// yellow tariffs and amounts).

#include "fastentry/SpoedF.h"

#include "data/Unitdata.h"
#include "fastentry/SpoedFControls.h"
#include "platform/rtl/DateText.h"
#include "platform/rtl/NumberParse.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/ProgressForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kv::fastentry {

using namespace controls;

namespace {

// Builds the widgets of the form's tabs and ties their grids to the shared data module; no pay is
// calculated here. createPages runs the page builders in tab order, and these fill the form's
// member pointers (grids, edits, combo boxes), so code that uses those members needs createPages
// to have run first. Most grids share the one pay-sheet source returned here, so an edit on one
// page concerns the same rows as on the others. Small helpers make the column lists, and
// SetupDayDelegate restyles the setup days as they are painted. While the data module does not
// exist, the grids are given a null source.
store::DataSource *paySheets()
{
    return data::Formdata ? data::Formdata->DataSource16 : nullptr;
}

// Works on its own copy of the column and returns it, so a width can be set inside a braced column
// list without a named variable for each column.
ui::GridColumn sized(ui::GridColumn column, int width)
{
    column.width = width;
    return column;
}

// The leave page passes its own titles; the other callers leave them empty. The order matters to
// callers: the tariff and summary pages insert the sequence number at position 1, which lands
// between number and name only while number is first.
QList<ui::GridColumn> numberAndName(const QString &numberTitle = QString(), const QString &nameTitle = QString())
{
    return {sized(shownColumn(QStringLiteral("Nommer"), numberTitle), 64),
            sized(shownColumn(QStringLiteral("Naam"), nameTitle), 150)};
}

// Constructing the layout with the page as parent installs it there and makes the page its owner.
// Qt accepts one layout per widget, so call this once for a page, and not for pages that set up
// their own QHBoxLayout.
QVBoxLayout *column(QWidget *page)
{
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    return layout;
}

// Composes field names from the week number, so the spelling must match the pay-sheet fields
// exactly. Week 1 gives 1M, 1T, 1W, 1Th, 1F, 1S, 1Su and then W1tot, W1N, W1O1, W1O2: eleven
// columns, 7 x 42 + 4 x 52 = 502 wide. The two-letter Th and Su keep those days apart from T and
// S.
QList<ui::GridColumn> weekColumns(int week)
{
    QList<ui::GridColumn> columns;
    for (const char *day : {"M", "T", "W", "Th", "F", "S", "Su"}) {
        ui::GridColumn c = entryColumn(QString::number(week) + QLatin1String(day), kEntry);
        c.width = 42;
        columns << c;
    }
    for (const char *split : {"tot", "N", "O1", "O2"}) {
        ui::GridColumn c = entryColumn(QStringLiteral("W%1%2").arg(week).arg(QLatin1String(split)), kOtherEntry);
        c.width = 52;
        columns << c;
    }
    return columns;
}

// Numbers run from 1 to 10 without padding: base "Hoev" gives Hoev1 up to Hoev10. The base must
// therefore be the field name without its number.
QList<ui::GridColumn> slotColumns(const QString &base, const QColor &colour)
{
    QList<ui::GridColumn> columns;
    for (int n = 1; n <= 10; ++n)
        columns << sized(entryColumn(base + QString::number(n), colour), 80);
    return columns;
}

}  // namespace

// ---------------------------------------------------------------- the setup days

controls::SetupDayDelegate::SetupDayDelegate(ui::DataSetModel *model, QObject *parent)
    : QStyledItemDelegate(parent), m_model(model)
{
}

// Reads the date back from the text the model shows in the Date column, so the row must be a row
// of m_model, and the model must show dates in a form TryStrToDate can parse.
bool controls::SetupDayDelegate::inPeriod(int row) const
{
    const int dateColumn = m_model->columnOf(QStringLiteral("Date"));
    QDate date;
    // Both ends count: with a period of 1 to 14 March, the 1st and the 14th are inside and the
    // 15th is not. A missing Date column, an unreadable date or a period end that is not set makes
    // the row count as outside, so nothing is marked until both dates are given. The column test
    // comes first because the index is built from it.
    return dateColumn >= 0 && rtl::TryStrToDate(m_model->index(row, dateColumn).data().toString(), date)
           && PeriodStart.isValid() && PeriodEnd.isValid() && date >= PeriodStart && date <= PeriodEnd;
}

// Changes the text for display only; the value in the data set keeps its own precision.
QString controls::SetupDayDelegate::shownText(const QModelIndex &index) const
{
    const QString text = index.data().toString();
    // Hours outside the period, and the other columns in every row, keep the model's own text.
    if (index.column() != m_model->columnOf(QStringLiteral("Nhrs")) || !inPeriod(index.row()))
        return text;
    double hours = 0;
    // An empty cell skips the parse and leaves hours at 0, so it is shown as "  0.00". Text that
    // is not a number is returned untouched rather than turned into a zero.
    if (!text.isEmpty() && !rtl::TryStrToFloat(text, hours))
        return text;
    // Six is a minimum width: 9 becomes "  9.00" and 12.5 becomes " 12.50", while 1234.5 takes
    // seven characters and is not cut. asprintf writes a decimal point whatever the locale.
    return QString::asprintf("%6.2f", hours);
}

// The days of the period in bold, written from the cell's left edge; the
// hours in two decimals, right-aligned in six characters ("  9.00").
void controls::SetupDayDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    // Must run first: the base class fills font, text and alignment from the model and would
    // overwrite the changes made below.
    QStyledItemDelegate::initStyleOption(option, index);
    if (!inPeriod(index.row()))
        return;
    option->font.setBold(true);
    option->text = shownText(index);
    option->displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
}

// Position in the table, page number and tab position are one and the same number. A page that is
// added or moved needs its table row, its page constant and kPageCount changed together, or a tab
// gets another page's name and caption.
void TSpoedForm::createPages()
{
    const struct {
        const char *name;
        const char *caption;
    } pages[kPageCount] = {
        {"TabSheet6", "Register week 1 en 2"},
        {"TabSheet9", "Register week 3 en 4"},
        {"TabSheet10", "Register week 5 en opstelling"},
        {"TabSheet11", "Register week 6 en 7"},
        {"TabSheet12", "Register week 8"},
        {"TabSheet13", "Stukwerk Ure"},
        {"TabSheet1", "Hoeveelhede"},
        {"TabSheet5", "Tariewe"},
        {"TabSheet2", "Verdienste"},
        {"TabSheet3", "Aftrekkings"},
        {"TabSheet4", "Opsomming"},
        {"TabSheet7", "Verlof"},
        {"TabSheet8", "Betaalgroepe en multi-ontslag"},
    };
    for (int p = 0; p < kPageCount; ++p) {
        QWidget *page = nullptr;
        // Pages without a case of their own go to createEntryPage, whose own default builds the
        // summary. A new page number left out of both switches would thus produce a second summary
        // page and repoint AGrid2 to it.
        switch (p) {
        case kRegister12: page = createRegisterPage(p, {1, 2}, TGrid2, QStringLiteral("TGrid2")); break;
        case kRegister34: page = createRegisterPage(p, {3, 4}, DBGrid3, QStringLiteral("DBGrid3")); break;
        case kRegister5: page = createWeek5Page(); break;
        case kRegister67: page = createRegisterPage(p, {6, 7}, DBGrid6, QStringLiteral("DBGrid6")); break;
        case kRegister8: page = createRegisterPage(p, {8}, DBGrid7, QStringLiteral("DBGrid7")); break;
        case kPiecework: page = createPieceworkPage(); break;
        case kLeave: page = createLeavePage(); break;
        case kPayGroups: page = createPayGroupPage(); break;
        default: page = createEntryPage(p); break;
        }
        page->setObjectName(QString::fromLatin1(pages[p].name));
        Pages[size_t(p)] = page;
        // The builders return pages without a parent; addTab hands them over to the tab widget,
        // which owns them from then on. Pages keeps plain pointers for lookup by page number.
        PageControl1->addTab(page, QString::fromUtf8(pages[p].caption));
    }
    // Set after the loop, because the tab must exist before it can be made current.
    PageControl1->setCurrentIndex(kQuantities);
}

// The grid parameter is a reference to one of the form's member pointers, so the assignment below
// sets that member itself. The name is passed separately and becomes the widget's object name. A
// page of two weeks has 2 + 2 x 11 = 24 columns, a page of one week 13.
QWidget *TSpoedForm::createRegisterPage(int page, const QList<int> &weeks, ui::DBGrid *&grid, const QString &name)
{
    auto *p = new QWidget;
    QVBoxLayout *layout = column(p);
    QList<ui::GridColumn> columns = numberAndName();
    for (int week : weeks)
        columns += weekColumns(week);
    // The qualifier is needed because the parameter called grid hides the function of that name.
    grid = controls::grid(name, paySheets(), columns);
    layout->addWidget(grid, 1);
    // The legend explains the column codes once, by the example of week 1, and is left off the
    // other register pages.
    if (page == kRegister12)
        layout->addWidget(note(QStringLiteral(
            "1 = Week 1   2 = Week 2       W1TOT = Week 1 total hrs      W1N = Week 1 normal hrs     "
            "W1O1 = Week 1 overtime rate 1     W1O2 = Week 1 overtime rate 2")));
    return p;
}

// Puts two data sources side by side: the pay-sheet grid for week 5 on the left and the setup
// days, read through DSUre, on the right. Day, Date and Holiday are shown only, so Nhrs is the one
// column typed into here; the notes send the user to the right-click menu for the holiday status.
QWidget *TSpoedForm::createWeek5Page()
{
    auto *p = new QWidget;
    auto *layout = new QHBoxLayout(p);
    layout->setContentsMargins(2, 2, 2, 2);
    QList<ui::GridColumn> columns = numberAndName() + weekColumns(5);
    DBGrid4 = grid(QStringLiteral("DBGrid4"), paySheets(), columns);
    layout->addWidget(DBGrid4, 3);

    auto *setup = new QWidget;
    QVBoxLayout *side = column(setup);
    auto *factor = new QHBoxLayout;
    factor->addWidget(new QLabel(QStringLiteral("Hours per day : conversion factor")));
    Edit2 = named(new QLineEdit, QStringLiteral("Edit2"));
    Edit2->setReadOnly(true);
    Edit2->setFixedWidth(50);
    factor->addWidget(Edit2);
    factor->addStretch(1);
    side->addLayout(factor);
    for (const char *line : {"Complete normal working hours per day, e.a. 9 from Mon to Fri",
                             "If all hours worked on a Saturday are overtime, then Nhrs for Saturday = 0",
                             "If you normally work 5 hrs on a Saturday then Nhrs = 5",
                             "Normal hours (Nhrs) for a day marked as a holiday must be kept unchanged",
                             "Use right click menu to change holiday status below"})
        side->addWidget(note(QString::fromLatin1(line)));
    store::DataSource *days = data::Formdata ? data::Formdata->DSUre : nullptr;
    DBGrid5 = grid(QStringLiteral("DBGrid5"), days,
                   {sized(shownColumn(QStringLiteral("Day")), 50), sized(shownColumn(QStringLiteral("Date")), 90),
                    sized(entryColumn(QStringLiteral("Nhrs"), kEntry), 60),
                    sized(shownColumn(QStringLiteral("Holiday")), 60)},
                   QStringLiteral("See rightclick menu"));
    // A view does not take ownership of its delegate, so the grid is also made the parent and
    // deletes it. The delegate gets this grid's own model because it looks up columns and rows
    // there by the index being painted; another model would give wrong dates.
    DBGrid5->setItemDelegate(new SetupDayDelegate(DBGrid5->dataSetModel(), DBGrid5));
    side->addWidget(DBGrid5, 1);
    layout->addWidget(setup, 2);
    return p;
}

// Unlike the register pages, this grid runs on DataSource12 and not on the pay sheets, so its rows
// and its current record are independent of theirs as far as this page is concerned. Titles differ
// from fields here: what is typed under PieceWHrs goes to the field Verlofbegin.
QWidget *TSpoedForm::createPieceworkPage()
{
    auto *p = new QWidget;
    store::DataSource *staff = data::Formdata ? data::Formdata->DataSource12 : nullptr;
    DBGrid8 = grid(QStringLiteral("DBGrid8"), staff,
                   {shownColumn(QStringLiteral("Nommer")), shownColumn(QStringLiteral("Van & voorletters"), QStringLiteral("Naam")),
                    entryColumn(QStringLiteral("Verlofbegin"), kEntry, QStringLiteral("PieceWHrs"))});
    column(p)->addWidget(DBGrid8, 1);
    return p;
}

// The quantities, tariffs, earnings, deductions and summary pages.
QWidget *TSpoedForm::createEntryPage(int page)
{
    auto *p = new QWidget;
    QVBoxLayout *layout = column(p);
    QList<ui::GridColumn> columns = numberAndName();
    // Made for the two pages that insert it, tariffs and summary; the other cases leave it unused.
    const ui::GridColumn sequence = sized(shownColumn(QStringLiteral("Volgnr")), 50);
    switch (page) {
    case kQuantities:
        columns += slotColumns(QStringLiteral("Hoev"), kEntry);
        // The titles are not the field names: ETI Hrs edits UreGewerk, LeaveHrs edits TotUreGewerk
        // and Hrs accum. edits UreOpgehoop. Look for the field name when tracing where a typed
        // figure goes.
        columns << entryColumn(QStringLiteral("UreGewerk"), kOtherEntry, QStringLiteral("ETI Hrs"))
                << entryColumn(QStringLiteral("TotUreGewerk"), kOtherEntry, QStringLiteral("LeaveHrs"))
                << entryColumn(QStringLiteral("UreOpgehoop"), kOtherEntry, QStringLiteral("Hrs accum."));
        VGrid1 = grid(QStringLiteral("VGrid1"), paySheets(), columns);
        layout->addWidget(VGrid1, 1);
        break;
    case kTariffs:
        // Position 1 gives the order number, sequence number, name.
        columns.insert(1, sequence);
        columns += slotColumns(QStringLiteral("Tarief"), kMoneyEntry);
        columns << entryColumn(QStringLiteral("Betaal"), kOtherEntry);
        TGrid1 = grid(QStringLiteral("TGrid1"), paySheets(), columns);
        layout->addWidget(TGrid1, 1);
        break;
    case kEarnings:
        // Bedr1 to Bedr10 are shown only, as are the two totals, so nothing can be typed on this
        // page. They are not the Bedrag fields of the deductions page, whose names differ by two
        // letters.
        for (int n = 1; n <= 10; ++n)
            columns << shownColumn(QStringLiteral("Bedr%1").arg(n));
        columns << shownColumn(QStringLiteral("TotVerd"), QStringLiteral("Gross"))
                << shownColumn(QStringLiteral("Kontver"), QStringLiteral("Cash portion"));
        VGrid2 = grid(QStringLiteral("VGrid2"), paySheets(), columns);
        layout->addWidget(VGrid2, 1);
        break;
    case kDeductions:
        // Bedrag1 to Bedrag10 can be typed in, while TotAft beside them is shown only.
        columns += slotColumns(QStringLiteral("Bedrag"), kMoneyEntry);
        columns << shownColumn(QStringLiteral("TotAft"), QStringLiteral("Total deduct."));
        AGrid1 = grid(QStringLiteral("AGrid1"), paySheets(), columns);
        layout->addWidget(AGrid1, 1);
        layout->addWidget(note(QStringLiteral("Tax and UIF will only be calculated during the Process  (Verwerk) option")));
        break;
    default:
        columns.insert(1, sequence);
        // A short form of the other pages over the same pay-sheet source: Tarief1 and Hoev1 are
        // the very fields of slot 1 on the tariff and quantity pages, so a change here is a change
        // there. Of the deductions, slots 3 to 5 can be edited here.
        columns << entryColumn(QStringLiteral("Tarief1"), kMoneyEntry, QStringLiteral("Tariff"))
                << entryColumn(QStringLiteral("Hoev1"), kEntry, QStringLiteral("Qty"));
        for (const char *field : {"Bedr1", "Bedr2", "Bedr3"})
            columns << shownColumn(QString::fromLatin1(field));
        for (const char *field : {"Bedrag3", "Bedrag4", "Bedrag5"})
            columns << entryColumn(QString::fromLatin1(field), kMoneyEntry);
        columns << shownColumn(QStringLiteral("TotVerd"), QStringLiteral("Gross"))
                << shownColumn(QStringLiteral("TotAft"), QStringLiteral("Deductions"))
                << shownColumn(QStringLiteral("NKleing"), QStringLiteral("Nett"));
        AGrid2 = grid(QStringLiteral("AGrid2"), paySheets(), columns);
        layout->addWidget(AGrid2, 1);
        break;
    }
    return p;
}

// Left are the leave days per pay sheet, right the choices for posting them. Two sets of controls
// are built but start hidden: the begin and end dates, and the settings that link sick leave to an
// account.
QWidget *TSpoedForm::createLeavePage()
{
    auto *p = new QWidget;
    auto *layout = new QHBoxLayout(p);
    layout->setContentsMargins(2, 2, 2, 2);

    auto *left = new QVBoxLayout;
    QList<ui::GridColumn> columns = numberAndName(QStringLiteral("Number"), QStringLiteral("Name"));
    // Pairs of field and title, so BV is shown as PL and MV as CL, in the terms of the note under
    // the grid. The list's type is spelled out because nested braces alone give the loop no type
    // to deduce.
    for (const auto &[field, title] : std::initializer_list<std::pair<const char *, const char *>>{
             {"Afwesig", "AWOL"}, {"BV", "PL"}, {"OV", "UL"}, {"SV", "SL"}, {"MV", "CL"}})
        columns << sized(entryColumn(QString::fromLatin1(field), kEntry, QString::fromLatin1(title)), 56);
    columns << sized(entryColumn(QStringLiteral("Opmerking"), kOtherEntry, QStringLiteral("Remarks")), 160)
            << sized(entryColumn(QStringLiteral("Verlofink"), kOtherEntry, QStringLiteral("Inc")), 64)
            << sized(shownColumn(QStringLiteral("Verlofbal"), QStringLiteral("Balance")), 70);
    DBGrid2 = grid(QStringLiteral("DBGrid2"), paySheets(), columns);
    left->addWidget(DBGrid2, 1);
    left->addWidget(note(QStringLiteral(
        "AWOL = absent without leave   PL = paid leave    UL = unpaid leave    SL = sick leave    CL = compas. leave")));
    left->addWidget(note(QStringLiteral("Remember to use right click menu on each grid")));
    auto *days = note(QStringLiteral("ENTER THE NUMBER OF DAYS"));
    QFont bold = days->font();
    bold.setBold(true);
    days->setFont(bold);
    left->addWidget(days);
    layout->addLayout(left, 5);

    auto *right = new QVBoxLayout;
    DBNavigator1 = named(new ui::DBNavigator, QStringLiteral("DBNavigator1"));
    // Shares the source of DBGrid2, so its buttons move, post and cancel on the rows seen in that
    // grid. The set chosen next holds no insert or delete button.
    DBNavigator1->SetDataSource(paySheets());
    DBNavigator1->SetVisibleButtons(ui::nbFirst | ui::nbPrior | ui::nbNext | ui::nbLast | ui::nbPost | ui::nbCancel);
    right->addWidget(DBNavigator1);
    Button3 = button(QStringLiteral("Button3"), QStringLiteral("Post to Leave File"));
    right->addWidget(Button3);
    CheckBox6 = named(new QCheckBox(QStringLiteral("Post opening balances")), QStringLiteral("CheckBox6"));
    CheckBox7 = named(new QCheckBox(QStringLiteral("Don't use pay period Dates")), QStringLiteral("CheckBox7"));
    right->addWidget(CheckBox6);
    right->addWidget(CheckBox7);
    auto *dates = new QFormLayout;
    DateTimePicker2 = named(new QDateEdit, QStringLiteral("DateTimePicker2"));
    DateTimePicker3 = named(new QDateEdit, QStringLiteral("DateTimePicker3"));
    for (QDateEdit *picker : {DateTimePicker2, DateTimePicker3}) {
        picker->setCalendarPopup(true);
        picker->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    }
    LabelBegin = new QLabel(QStringLiteral("Begin"));
    LabelEnd = new QLabel(QStringLiteral("End"));
    dates->addRow(LabelBegin, DateTimePicker2);
    dates->addRow(LabelEnd, DateTimePicker3);
    right->addLayout(dates);
    // The labels are hidden along with the pickers because they are widgets of their own and would
    // otherwise stay behind. Code that shows the dates has to show all four.
    for (QWidget *w : std::initializer_list<QWidget *>{LabelBegin, LabelEnd, DateTimePicker2, DateTimePicker3})
        w->hide();

    CheckBox8 = named(new QCheckBox(QStringLiteral("Auto Sick Leave Ajust")), QStringLiteral("CheckBox8"));
    right->addWidget(CheckBox8);
    auto *link = new QHBoxLayout;
    auto *linkLabel = new QLabel(QStringLiteral("Link account "));
    ComboBox7 = named(new QComboBox, QStringLiteral("ComboBox7"));
    // The list starts at slot 4, so position and slot differ by four: index 0 is "4" and index 6
    // is "10". Read the slot from the text, or add 4 to the index.
    for (int slot = 4; slot <= 10; ++slot)
        ComboBox7->addItem(QString::number(slot));
    // Qt selects the first item when a combo box is filled, so the selection is cleared
    // afterwards; before the loop it would have no effect. Index -1 means that no account is
    // chosen.
    ComboBox7->setCurrentIndex(-1);
    auto *withLabel = new QLabel(QStringLiteral("with sick leave."));
    link->addWidget(linkLabel);
    link->addWidget(ComboBox7);
    link->addWidget(withLabel);
    link->addStretch(1);
    right->addLayout(link);
    auto *factor = new QHBoxLayout;
    auto *factorLabel = new QLabel(QStringLiteral("Factor"));
    Edit50 = named(new QLineEdit, QStringLiteral("Edit50"));
    Edit50->setReadOnly(true);
    Edit50->setFixedWidth(50);
    factor->addWidget(factorLabel);
    factor->addWidget(Edit50);
    factor->addStretch(1);
    right->addLayout(factor);
    auto *explanation = note(QStringLiteral(
        "Tariff1 in the paysheet file will be used. The factor should be 1 in case the unit of tariff1 is in days "
        "and it should be 9 in case unit of tariff1 is in hours"));
    right->addWidget(explanation);
    auto *group = named(new QGroupBox(QStringLiteral("Add sick leave values to linked account or replace")),
                        QStringLiteral("RadioGroup1"));
    // Both buttons have the group box as parent, and that makes them exclude each other. Exactly
    // one is checked from the start, as ReplaceOld is set below.
    AddToOld = new QRadioButton(QStringLiteral("Add to old values"), group);
    ReplaceOld = new QRadioButton(QStringLiteral("Replace old values"), group);
    ReplaceOld->setChecked(true);
    auto *choices = new QVBoxLayout(group);
    choices->addWidget(AddToOld);
    choices->addWidget(ReplaceOld);
    RadioGroup1 = group;
    right->addWidget(group);
    CheckBox9 = named(new QCheckBox(QStringLiteral("Convert HOURS leave to DAYS leave")), QStringLiteral("CheckBox9"));
    right->addWidget(CheckBox9);
    right->addStretch(1);
    // This list is what is hidden and shown as one. A widget added to the sick leave settings must
    // be put in it too, or it stays visible by itself; the two radio buttons need no entry because
    // they go with their group box. CheckBox8 is left out and remains in view.
    SickLeaveControls = {ComboBox7, Edit50, RadioGroup1, CheckBox9, linkLabel, withLabel, factorLabel, explanation};
    for (QWidget *w : SickLeaveControls)
        w->hide();
    layout->addLayout(right, 2);
    return p;
}

// Combines two jobs on one tab: the pay-group number of each sheet with its notes, and the
// dismissal panel. The rows marked in DBGrid1 and the values in ComboBox5, ComboBox6 and
// DateTimePicker1 are the input of BitBtn14Click.
QWidget *TSpoedForm::createPayGroupPage()
{
    auto *p = new QWidget;
    auto *layout = new QHBoxLayout(p);
    layout->setContentsMargins(2, 2, 2, 2);
    DBGrid1 = grid(QStringLiteral("DBGrid1"), paySheets(),
                   {sized(shownColumn(QStringLiteral("Nommer")), 64), sized(shownColumn(QStringLiteral("Volgnr")), 50),
                    sized(shownColumn(QStringLiteral("Naam")), 140), sized(shownColumn(QStringLiteral("Werkspan")), 90),
                    sized(entryColumn(QStringLiteral("Posnaam"), kOtherEntry), 90),
                    sized(entryColumn(QStringLiteral("BetaalGrp"), kEntry), 64)},
                   QString());
    // Whole rows have to be selected, since the dismissal reads selectedRows, which reports a row
    // only when every column of it is selected. Extended selection lets several be marked with
    // Control or Shift.
    DBGrid1->SetRowSelect(true);
    DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    layout->addWidget(DBGrid1, 5);

    auto *notes = new QVBoxLayout;
    auto *heading = new QLabel(QString::fromUtf8("BetaalGroep Nota's"));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    notes->addWidget(heading);
    notes->addWidget(note(QString::fromUtf8(
        "Betaalgroepe is 'n opsionele ekstra groepering waarvolgens persone gefilter en verwerk kan word. Die "
        "\"Betaalgrp\" veld neem enige heelgetal.")));
    notes->addWidget(note(QString::fromUtf8("Elke groep kan in die notaboks hieronder beskryf word.")));
    Memo1 = named(new QPlainTextEdit, QStringLiteral("Memo1"));
    notes->addWidget(Memo1, 1);
    auto *noteButtons = new QHBoxLayout;
    BitBtn10 = button(QStringLiteral("BitBtn10"), QStringLiteral("Stoor"));
    BitBtn11 = button(QStringLiteral("BitBtn11"), QStringLiteral("Reset 'n Betaalgroep"));
    noteButtons->addWidget(BitBtn10);
    noteButtons->addWidget(BitBtn11);
    notes->addLayout(noteButtons);
    layout->addLayout(notes, 2);

    auto *dismissal = named(new QGroupBox, QStringLiteral("Panel4"));
    auto *form = new QVBoxLayout(dismissal);
    form->addWidget(note(QStringLiteral(
        "Merk eers die name in die tabel deur die Control knoppie in te hou terwyl op die name geklik word")));
    form->addWidget(note(QStringLiteral("Nuwe diensstatus vir elektroniese WVF deklarasie")));
    ComboBox5 = named(new QComboBox, QStringLiteral("ComboBox5"));
    // The dismissal stores the whole chosen line in the employee's Diensstatus, for example "04 =
    // Ontslaan", not just the code. Rewording an entry therefore changes what is written for later
    // dismissals, while earlier records keep the old text.
    ComboBox5->addItems({"02 = Oorlede", "03 = Afgetree", "04 = Ontslaan", "05 = Kontrak verstryk", "06 = Bedank",
                         "07 = Konstruktief ontslaan", "08 = Werkgewer insolvent", "09 = Kraam / aannemingsverlof",
                         "10 = Siekte verlof", "11 = Afgedank", "12 = Oorgeplaas na ander tak", "13 = Dros / verdwyn",
                         "14 = Besigheid gesluit"});
    // Cleared after filling, so that the first entry, "02 = Oorlede", does not stand there as if
    // it had been picked.
    ComboBox5->setCurrentIndex(-1);
    form->addWidget(ComboBox5);
    form->addWidget(new QLabel(QStringLiteral("Ontslag datum")));
    DateTimePicker1 = named(new QDateEdit, QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setCalendarPopup(true);
    DateTimePicker1->setDisplayFormat(QStringLiteral("dddd, d MMMM yyyy"));
    form->addWidget(DateTimePicker1);
    form->addWidget(new QLabel(QStringLiteral("Equity dismissal reason")));
    ComboBox6 = named(new QComboBox, QStringLiteral("ComboBox6"));
    // These texts are passed on as they stand as the equity reason of the dismissal, so they are
    // data as well as labels.
    ComboBox6->addItems({"Resignation", "Non-renewal of contract", "Operational requirement", "Misconduct",
                         "Incapacity", "Other"});
    ComboBox6->setCurrentIndex(-1);
    form->addWidget(ComboBox6);
    BitBtn14 = button(QStringLiteral("BitBtn14"), QStringLiteral("Multi ontslag"));
    form->addWidget(BitBtn14);
    form->addStretch(1);
    layout->addWidget(dismissal, 2);
    return p;
}

}  // namespace kv::fastentry
