/*
 * Turns a menu command into a printed count table. The command's selection picks employees during
 * one walk of the employee table, each pick is added to a shared tally, and the finished tally is
 * copied as text into two in-memory datasets that the layout reads. The steps depend on their
 * order: count, create the datasets, fill them, build the layout. Row numbers tie the parts
 * together, so the labels here must stay in the row order of the tally.
 */
#include "employees/EquityReports.h"

#include "data/Unitdata.h"
#include "employees/EmployeeReports.h"
#include "employees/EmployeeWalk.h"
#include "platform/report/Preview.h"
#include "platform/report/Report.h"
#include "platform/store/ClientDataSet.h"
#include "platform/store/Table.h"
#include "platform/ui/ErrorDisplay.h"

#include <QMenu>

#include <optional>
#include <stdexcept>

namespace kv::employees {

using report::HAlign;
using report::RectMm;
using report::VAlign;
using store::DataSet;

namespace {

// The row total, column 11 of the tally, is left out here because it goes to the second dataset.
constexpr int kCountColumns = 10;
constexpr int kCellWidth = 20;  // characters of a report field

// Names stay unique only because columns end at 10: row 1, column 10 gives "110" and row 11,
// column 1 gives "111", but a column 11 in row 1 would give "111" as well.
QString cellField(int row, int column)
{
    return QString::number(row) + QString::number(column);
}

QString totalField(int row)
{
    return QStringLiteral("T%1").arg(row);
}

// The initialisers follow the member order activeOnly, function, flags, so the two arguments
// change places here.
EquitySelection active(QStringList flags = {}, QString function = {})
{
    return {true, std::move(function), std::move(flags)};
}

// Leaves activeOnly off, so a terminated employee who is no longer active can still be counted.
EquitySelection flagged(QStringList flags)
{
    return {false, QString(), std::move(flags)};
}

// Copies the equity fields of the record the cursor stands on. The termination reason is passed in
// because it comes from the employment periods and not from this record.
EquityPerson personOf(DataSet &employee, const QString &terminationReason)
{
    const auto text = [&employee](const char *field) { return employee.FieldByName(QString::fromLatin1(field)).AsString(); };
    return {employee.FieldByName(QStringLiteral("Permanent")).AsBoolean(),
            text("Designation"),
            text("Geslag"),
            text("Category"),
            text("Level"),
            terminationReason};
}

// ---- the layout

struct TableText {
    QString title;
    QString heading;
    // One label for each tally row, totals included, so the length must equal rows() of the same
    // table.
    QStringList rows;
};

// The array is indexed by the enum value, so its entries must keep the order Categories, Levels,
// Terminations. They carry 12, 9 and 7 labels.
const TableText &tableText(EquityTable table)
{
    static const TableText texts[] = {
        {QStringLiteral("Occupational  Categories"),
         QStringLiteral("Occupational Categories"),
         {"Legislators, senior officials and managers", "Professionals", "Technicians and associate professionals",
          "Clerks", "Service and sales workers", "Skilled agricultural and fishery workers",
          "Craft and related trades workers", "Plant-, machine operators and assemblers", "Elementary occupations",
          "TOTAL PERMANENT", "Non - permanent employees", "GRAND TOTAL"}},
        {QStringLiteral("Occupational Levels"),
         QStringLiteral("Occupational Levels"),
         {"Top Management", "Senior Management", "Professionally qualified and experienced",
          "Skilled technical+academically qualified", "Semiskilled+discretionary decision making",
          "Unskilled and defined decision making", "TOTAL PERMANENT", "Non - permanent employees", "GRAND TOTAL"}},
        {QStringLiteral("Terminations"),
         QStringLiteral("Terminations"),
         {"Resignation", "Non renewal of contract", "Dismissal - Operational requirements (retrenchment)",
          "Dismissal - misconduct", "Dismissal - incapacity", "Other", "TOTAL"}},
    };
    return texts[int(table)];
}

// Column lines in millimetres: the row labels, ten counts and the total.
constexpr double kLabelWidth = 95;
// Ten of these between the labels and the total make the table 95 + 10 * 16 + 20 = 275 mm wide.
constexpr double kCountWidth = 16;
constexpr double kTotalWidth = 20;
constexpr double kHeadRow = 7;
constexpr double kRowHeight = 8;

// Left edge of a column counted from 1: column 1 starts at 95 mm, column 8 at 95 + 7 * 16 = 207.
// Column 11 gives 255, the right edge of the counts, where the total column begins.
double countLeft(int column)
{
    return kLabelWidth + (column - 1) * kCountWidth;
}

report::Font font(double size, bool bold = false)
{
    report::Font f;
    f.size = size;
    f.bold = bold;
    return f;
}

void headCell(report::Band &band, const RectMm &rect, const QString &text)
{
    band.addText(rect, text)
        .setFont(font(8, true))
        .setAlignment(HAlign::Center, VAlign::Center)
        .setWordWrap()
        .setFrame(report::FrameAll);
}

// Draws three heading lines in which wide cells span the columns below them. The spans must agree
// with the tally's column order, in which white men stand at 8, after the four female columns.
void addHeadings(report::Band &band, const QString &heading)
{
    const double rowsHigh = 3 * kHeadRow;
    band.addText({0, 0, kLabelWidth, rowsHigh}, heading)
        .setFont(font(9, true))
        .setAlignment(HAlign::Left, VAlign::Center)
        .setFrame(report::FrameAll);
    headCell(band, {countLeft(1), 0, 7 * kCountWidth, kHeadRow}, QStringLiteral("Designated"));
    headCell(band, {countLeft(8), 0, 3 * kCountWidth, kHeadRow}, QStringLiteral("Non-designated"));
    headCell(band, {countLeft(11), 0, kTotalWidth, rowsHigh}, QStringLiteral("Total"));
    headCell(band, {countLeft(1), kHeadRow, 3 * kCountWidth, kHeadRow}, QStringLiteral("Male"));
    headCell(band, {countLeft(4), kHeadRow, 4 * kCountWidth, kHeadRow}, QStringLiteral("Female"));
    headCell(band, {countLeft(8), kHeadRow, kCountWidth, kHeadRow}, QStringLiteral("White Male"));
    headCell(band, {countLeft(9), kHeadRow, 2 * kCountWidth, kHeadRow}, QStringLiteral("Foreign Nationals"));
    // Indexed by column - 1, so the second "W" is column 8.
    const QStringList cells{"A", "C", "I", "A", "C", "I", "W", "W", "Male", "Female"};
    for (int column = 1; column <= kCountColumns; ++column)
        headCell(band, {countLeft(column), 2 * kHeadRow, kCountWidth, kHeadRow}, cells[column - 1]);
}

// Takes the dataset as an argument because the cells of one band come from two datasets. The field
// is bound to it by address.
void countCell(report::Band &band, const RectMm &rect, const QString &field, DataSet &dataSet, bool bold)
{
    band.addField(rect, field, &dataSet)
        .setName(field)
        .setFont(font(9, bold))
        .setAlignment(HAlign::Center, VAlign::Center)
        .setFrame(report::FrameAll);
}

// Draws the whole table into one band, since all its figures sit in a single record of each
// dataset.
void addRows(report::Band &band, const QStringList &labels, store::ClientDataSet &cells,
             store::ClientDataSet &totals)
{
    for (int row = 1; row <= labels.size(); ++row) {
        // Rows start below the three heading lines: row 1 at 21 mm, row 2 at 29.
        const double top = 3 * kHeadRow + (row - 1) * kRowHeight;
        // A label written in capitals, such as "GRAND TOTAL", marks a total row and prints bold,
        // so a counted row must not be labelled that way.
        const bool bold = labels[row - 1].toUpper() == labels[row - 1];
        band.addText({0, top, kLabelWidth, kRowHeight}, labels[row - 1])
            .setFont(font(8, bold))
            .setAlignment(HAlign::Left, VAlign::Center)
            .setWordWrap()
            .setFrame(report::FrameAll);
        for (int column = 1; column <= kCountColumns; ++column)
            countCell(band, {countLeft(column), top, kCountWidth, kRowHeight}, cellField(row, column), cells, bold);
        // Column 11 has no field among the cells; it reads the row's total from the second
        // dataset.
        countCell(band, {countLeft(11), top, kTotalWidth, kRowHeight}, totalField(row), totals, true);
    }
}

}  // namespace

// ---- selection

bool EquitySelection::selects(DataSet &employee) const
{
    // The comparison is exact and case sensitive, so an empty or differently written status fails.
    if (activeOnly && employee.FieldByName(QStringLiteral("Aktief")).AsString() != QLatin1String("Aktief"))
        return false;
    if (!function.isEmpty() && employee.FieldByName(QStringLiteral("Function")).AsString() != function)
        return false;
    // One unset flag is enough to reject the employee; an empty list rejects nobody.
    for (const QString &flag : flags)
        if (!employee.FieldByName(flag).AsBoolean())
            return false;
    return true;
}

// Built on first use and kept for the life of the program. Menu actions hold pointers to its
// elements, so the list must not change afterwards. Commands of one submenu must stand together,
// because addEquityCommands opens a new submenu whenever the name changes.
const std::vector<EquityCommand> &equityCommands()
{
    using T = EquityTable;
    const QString eea2 = QStringLiteral("EEA2");
    const QString movement = QStringLiteral("Workforce movement");
    const QString termination = QStringLiteral("Termination");
    const QString training = QStringLiteral("Skills training");
    static const std::vector<EquityCommand> commands = {
        {eea2, "Occupational Categories including disabilities", T::Categories, active()},
        {eea2, "Occupational Categories with disabilities only", T::Categories, active({"Disabled"})},
        {eea2, "Occupational Levels including disabilities", T::Levels, active()},
        {eea2, "Occupational Levels with disabilities only", T::Levels, active({"Disabled"})},
        {movement, "Recruited including disabilities", T::Levels, flagged({"Equity", "Recruited"})},
        {movement, "Recruited with disabilities only", T::Levels, flagged({"Equity", "Recruited", "Disabled"})},
        {movement, "Promoted including disabilities", T::Levels, flagged({"Equity", "Promoted"})},
        {movement, "Promoted with disabilities only", T::Levels, flagged({"Equity", "Promoted", "Disabled"})},
        {movement, "Terminated including disabilities", T::Levels, flagged({"Equity", "Terminated"})},
        {movement, "Terminated with disabilities only", T::Levels, flagged({"Equity", "Terminated", "Disabled"})},
        {termination, "All", T::Terminations, flagged({"Equity", "Terminated"})},
        {termination, "Disabilities only", T::Terminations, flagged({"Disabled", "Equity", "Terminated"})},
        {training, "Categories - All", T::Categories, flagged({"Equity", "Trained"})},
        {training, "Categories - disabilities only", T::Categories, flagged({"Disabled", "Equity", "Trained"})},
        {training, "Levels - All", T::Levels, flagged({"Equity", "Trained"})},
        {training, "Levels - disabilities only", T::Levels, flagged({"Disabled", "Equity", "Trained"})},
        {QString(), "Operational", T::Levels, active({}, QStringLiteral("Operational"))},
        {QString(), "Supportive", T::Levels, active({}, QStringLiteral("Supportive"))},
    };
    return commands;
}

// Returns the first match in menu order. An empty submenu matches a command of any submenu, so it
// does not limit the search to the top level; an unknown caption throws.
const EquityCommand &equityCommand(const QString &caption, const QString &submenu)
{
    for (const EquityCommand &c : equityCommands())
        if (c.caption == caption && (submenu.isEmpty() || c.submenu == submenu))
            return c;
    throw std::invalid_argument("no equity command " + caption.toStdString());
}

// ---- counting

const EquityTally &countEquity(data::TFormdata &module, const EquityCommand &command)
{
    // This is the program-wide tally of the table, so the returned reference shows these figures
    // only until the same table is counted again.
    EquityTally &tally = equityTally(command.table);
    tally.reset();
    // Periods are loaded once, keyed by employee number, and only for terminations; for the other
    // tables the optional stays empty and so does the reason.
    std::optional<QHash<int, QList<EmploymentPeriod>>> periods;
    if (command.table == EquityTable::Terminations)
        periods = employmentPeriods(module);
    store::Table &employees = *module.Table12;
    {
        // Passing false keeps the table's current filter. The inner block ends the walk before the
        // totals are made, and its destructor restores the cursor even when a field read throws.
        EmployeeWalk walk(employees, false);
        for (employees.First(); !employees.Eof(); employees.Next()) {
            if (!command.selection.selects(employees))
                continue;
            QString reason;
            if (periods) {
                const QList<EmploymentPeriod> own =
                    periods->value(employees.FieldByName(QStringLiteral("Nommer")).AsInteger());
                // The last period in the list decides. Without a period the reason stays empty,
                // matches no row, and the employee is not counted.
                if (!own.isEmpty())
                    reason = own.last().equityReason;
            }
            tally.add(personOf(employees, reason));
        }
    }
    tally.total();
    return tally;
}

// ---- the report datasets

void createEquityDataSets(store::ClientDataSet &cells, store::ClientDataSet &totals)
{
    // Datasets that are already open keep their fields and lose only their records.
    if (cells.Active() && totals.Active()) {
        cells.EmptyDataSet();
        totals.EmptyDataSet();
        return;
    }
    cells.SetName(QStringLiteral("CDS_OccupatCat"));
    totals.SetName(QStringLiteral("CDS_OccupatCatT"));
    // Fields are defined for the largest table, 12 rows by 10 columns, so the same datasets serve
    // all three tables.
    for (int row = 1; row <= kEquityMaxRows; ++row)
        for (int column = 1; column <= kCountColumns; ++column)
            cells.FieldDefs().str(cellField(row, column), kCellWidth);
    for (int row = 1; row <= kEquityMaxRows; ++row)
        totals.FieldDefs().str(totalField(row), kCellWidth);
    // The field definitions have to be complete before the datasets are created from them.
    cells.CreateDataSet();
    totals.CreateDataSet();
}

// Writes the counts into one record of each dataset, both of which must be open. A second fill
// edits that record instead of adding another. Rows beyond this tally's are not cleared, so a
// change from 12 rows to 7 needs createEquityDataSets first.
void fillEquityDataSets(const EquityTally &tally, store::ClientDataSet &cells, store::ClientDataSet &totals)
{
    cells.IsEmpty() ? cells.Append() : cells.Edit();
    for (int row = 1; row <= tally.rows(); ++row)
        for (int column = 1; column <= kCountColumns; ++column)
            cells.FieldByName(cellField(row, column)).SetAsString(QString::number(tally.at(row, column)));
    cells.Post();
    totals.IsEmpty() ? totals.Append() : totals.Edit();
    for (int row = 1; row <= tally.rows(); ++row)
        totals.FieldByName(totalField(row)).SetAsString(QString::number(tally.at(row, kEquityTotalColumn)));
    totals.Post();
}

// Builds the page around a single body band driven by the cells dataset. Its height follows from
// the labels: 3 * 7 + 12 * 8 = 117 mm for the categories, 3 * 7 + 7 * 8 = 77 mm for the
// terminations. Both datasets must stay alive as long as the layout.
std::unique_ptr<report::Report> equityReportLayout(EquityTable table, store::ClientDataSet &cells,
                                                   store::ClientDataSet &totals)
{
    const TableText &texts = tableText(table);
    auto layout = std::make_unique<report::Report>(texts.title);
    layout->page.orientation = report::Orientation::Landscape;
    layout->page.margins = report::Margins::all(10);
    // Read after orientation and margins are set, since the usable width depends on them.
    const double width = layout->page.bandWidth();
    report::Band &title = layout->addBand(report::BandKind::ReportTitle, 14);
    title.addText({0, 0, width, 10}, texts.title)
        .setName(QStringLiteral("Title"))
        .setFont(font(14, true))
        .setAlignment(HAlign::Center, VAlign::Center);
    report::Band &body = layout->addMasterData(cells, 3 * kHeadRow + texts.rows.size() * kRowHeight);
    addHeadings(body, texts.heading);
    addRows(body, texts.rows, cells, totals);
    return layout;
}

void runEquityReport(data::TFormdata &module, const EquityCommand &command, QWidget *parent)
{
    const EquityTally &tally = countEquity(module, command);
    // Declared before the layout, so they are destroyed after it and its fields never refer to a
    // dataset that is gone.
    store::ClientDataSet cells;
    store::ClientDataSet totals;
    createEquityDataSets(cells, totals);
    fillEquityDataSets(tally, cells, totals);
    const auto layout = equityReportLayout(command.table, cells, totals);
    report::ShowPreview(*layout, parent);
}

void addEquityCommands(QMenu *equity, QWidget *owner)
{
    // The submenu opened last, reused while consecutive commands name it.
    QMenu *submenu = nullptr;
    for (const EquityCommand &command : equityCommands()) {
        QMenu *menu = equity;
        if (!command.submenu.isEmpty()) {
            if (!submenu || submenu->title() != command.submenu)
                submenu = equity->addMenu(command.submenu);
            menu = submenu;
        }
        QAction *action = menu->addAction(command.caption);
        // The pointer stays valid because the command list is static. The data module is looked up
        // when the action is triggered, not when the menu is built.
        const EquityCommand *c = &command;
        ui::connectGuarded(action, &QAction::triggered, owner,
                           [c, owner] { runEquityReport(*data::Formdata, *c, owner); });
    }
}

}  // namespace kv::employees
