/*
 * Lays out the summary, the detail list and the application form for leave. Employee values are
 * first read into a hash by `employeeLeave`; the summary and detail reports then walk the shared
 * pay sheets in `Table16` under a temporary filter and look up each sheet's employee in that hash.
 * A layout only describes what to print: its expressions run in `report::Prepare`, so the hash,
 * the filter and the open tables must last until that call returns. The application form needs no
 * sheets and prints a single employee.
 */
#include "leave/LeaveReports.h"

#include "data/Unitdata.h"
#include "platform/report/Report.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Filter.h"
#include "platform/store/Table.h"

#include <QHash>
#include <QLocale>

namespace kv::leave {

using report::BandKind;
using report::HAlign;
using report::RectMm;
using store::Table;

namespace {

const QString kNommer = QStringLiteral("Nommer");
const QString kNumber = QStringLiteral("#0.00");
// Band heights are multiples of this row height, so changing it moves the lines of all three
// reports.
constexpr double kRow = 5;
const QString kFooter = QStringLiteral("Printed : [Date], [Time]");

// What the reports print of an employee record, with its calculated fields.
struct EmployeeLeave {
    QString name;
    QString department;
    // The order is shared by the field list in `employeeLeave` and the column titles in
    // `leaveSummary`; a change in one place has to be made in all three.
    double totals[6] = {};  // Verlofopgehoop, BV, OV, SV, MV, ASV
    double available = 0;   // Beskikb
    double balance = 0;     // Verlofbal
};

QHash<int, EmployeeLeave> employeeLeave(data::TFormdata &module)
{
    // A separate cursor leaves the position of `Table12` alone. The calculation handler is copied
    // before the table opens, so the calculated fields are filled here as well.
    Table staff(QStringLiteral("LeaveReportStaff"));
    staff.SetDatabaseName(module.Table12->DatabaseName());
    staff.SetTableName(module.Table12->TableName());
    if (module.Table12->hasLayout())
        staff.SetLayout(module.Table12->declaredLayout());
    staff.OnCalcFields = module.Table12->OnCalcFields;
    staff.Open();
    QHash<int, EmployeeLeave> all;
    for (staff.First(); !staff.Eof(); staff.Next()) {
        // Creates the entry on first sight of a number; a second record with the same number would
        // overwrite the first.
        EmployeeLeave &e = all[staff.FieldByName(kNommer).AsInteger()];
        e.name = staff.FieldByName(QStringLiteral("Van & voorletters")).AsString();
        e.department = staff.FieldByName(QStringLiteral("Departement")).AsString();
        int i = 0;
        for (const char *field : {"Verlofopgehoop", "BV", "OV", "SV", "MV", "ASV"})
            e.totals[i++] = staff.FieldByName(QString::fromLatin1(field)).AsFloat();
        e.available = staff.FieldByName(QStringLiteral("Beskikb")).AsFloat();
        e.balance = staff.FieldByName(QStringLiteral("Verlofbal")).AsFloat();
    }
    return all;
}

// The pay sheets filtered for a report; the filter they had comes back.
class FilteredSheets {
public:
    // The old filter and its on/off state are read before the body changes them. An empty filter
    // text switches filtering off, so every sheet is printed.
    FilteredSheets(Table &sheets, const QString &filter)
        : m_sheets(sheets), m_filter(sheets.Filter()), m_filtered(sheets.Filtered())
    {
        m_sheets.SetFilter(filter);
        m_sheets.SetFiltered(!filter.isEmpty());
    }
    ~FilteredSheets()
    {
        // Runs during unwinding too, where a second exception would end the program, so a failed
        // restore is swallowed.
        try {
            m_sheets.SetFilter(m_filter);
            m_sheets.SetFiltered(m_filtered);
        } catch (...) {
        }
    }
    FilteredSheets(const FilteredSheets &) = delete;
    FilteredSheets &operator=(const FilteredSheets &) = delete;

private:
    Table &m_sheets;
    QString m_filter;
    bool m_filtered;
};

// Moves the company table to its first record and leaves it there.
QString companyName(data::TFormdata &module)
{
    store::OpenFor open(*module.Tablemagt);
    module.Tablemagt->First();
    return module.Tablemagt->FieldByName(QStringLiteral("FirmaNaam")).AsString();
}

// A value of the employee of the pay sheet being printed.
template <typename Value>
report::Expression ofEmployee(const QHash<int, EmployeeLeave> &all, Value value)
{
    // The hash is captured by reference and must outlive the prepared layout's expressions;
    // `value` is copied. The number is read from the sheet current at printing time. A sheet
    // without an employee record gives an empty value, not 0.
    return [&all, value](report::Context &context) -> QVariant {
        const auto it = all.constFind(context.master()->FieldByName(kNommer).AsInteger());
        return it == all.constEnd() ? QVariant() : QVariant(value(*it));
    };
}

void addFooter(report::Report &layout)
{
    report::Band &footer = layout.addBand(BandKind::PageFooter, kRow);
    footer.addText({0, 0, layout.page.bandWidth(), kRow}, kFooter).setAlignment(HAlign::Right);
}

void addColumnTitles(report::Band &band, const QStringList &titles, double first, double width)
{
    // Titles stand side by side in equal columns. With `first` 72 and `width` 16 they start at 72,
    // 88, 104 and so on, and the value items have to use the same figures.
    double left = first;
    for (const QString &title : titles) {
        band.addText({left, 0, width, kRow}, title).setAlignment(HAlign::Right);
        left += width;
    }
}

}  // namespace

QString selectionFilter(data::TFormdata &module, const ReportSelection &selection)
{
    if (selection.kind == ReportSelection::Kind::All)
        return QString();
    // The group name is free text, so it is quoted before it goes into the filter expression.
    if (selection.kind == ReportSelection::Kind::Workgroup)
        return QStringLiteral("(Werkspan = %1)").arg(store::QuotedFilterText(selection.workgroup));
    Table &company = *module.Tablemagt;
    store::OpenFor open(company);
    company.First();
    // Both ends are included: `BKlok` 5 and `EKlok` 9 give "(Nommer >= 5) and (Nommer <= 9)".
    return QStringLiteral("(Nommer >= %1) and (Nommer <= %2)")
        .arg(company.FieldByName(QStringLiteral("BKlok")).AsInteger())
        .arg(company.FieldByName(QStringLiteral("EKlok")).AsInteger());
}

report::Document leaveSummary(data::TFormdata &module, const ReportSelection &selection, bool withWorkgroupTitle)
{
    // Held in a named local because the expressions below refer to it until `Prepare` is done.
    const QHash<int, EmployeeLeave> all = employeeLeave(module);
    Table &sheets = *module.Table16;
    store::OpenFor open(sheets);
    // Declared after `open`, so it is destroyed first and the old filter returns before `open`
    // ends its hold on the table.
    FilteredSheets filtered(sheets, selectionFilter(module, selection));
    report::Report layout(withWorkgroupTitle ? QStringLiteral("FR_LeaveRep") : QStringLiteral("FR_LeaveRep2"));
    const double width = layout.page.bandWidth();
    // Two rows high in both variants; without the work group title the second row stays blank.
    report::Band &title = layout.addBand(BandKind::ReportTitle, 2 * kRow);
    title.addText({0, 0, width, kRow}, QStringLiteral("LEAVE REPORT")).setAlignment(HAlign::Center);
    if (withWorkgroupTitle)
        title.addText({0, kRow, width, kRow}, QStringLiteral("Workgroup : ") + selection.workgroup)
            .setName("Workgroup");
    report::Band &header = layout.addBand(BandKind::PageHeader, kRow);
    header.addText({0, 0, 12, kRow}, QStringLiteral("Nr"));
    header.addText({12, 0, 60, kRow}, QStringLiteral("Name"));
    addColumnTitles(header, {"Accu", "PL", "UL", "SL", "CL", "AWOL", "Avail"}, 72, 16);
    report::Band &row = layout.addMasterData(sheets, kRow);
    row.addField({0, 0, 12, kRow}, kNommer);
    row.addExpression({12, 0, 60, kRow}, ofEmployee(all, [](const EmployeeLeave &e) { return e.name; }));
    // `i` is captured by value, since the expressions run after the loop has ended. The columns
    // match the titles above: `i` = 2 prints unpaid leave at 72 + 32 = 104.
    for (int i = 0; i < 6; ++i)
        row.addExpression({72 + 16.0 * i, 0, 16, kRow},
                          ofEmployee(all, [i](const EmployeeLeave &e) { return e.totals[i]; }))
            .setFormat(kNumber)
            .setAlignment(HAlign::Right);
    // The seventh column, from 168 to 184, under the title "Avail".
    row.addExpression({72 + 16.0 * 6, 0, 16, kRow}, ofEmployee(all, [](const EmployeeLeave &e) { return e.available; }))
        .setFormat(kNumber)
        .setAlignment(HAlign::Right);
    addFooter(layout);
    return report::Prepare(layout);
}

report::Document leaveDetail(data::TFormdata &module, const ReportSelection &selection)
{
    const QHash<int, EmployeeLeave> all = employeeLeave(module);
    Table &sheets = *module.Table16;
    store::OpenFor open(sheets);
    FilteredSheets filtered(sheets, selectionFilter(module, selection));
    // A cursor of its own on the leave table, tied to the pay sheets through `DataSource16`: as
    // the report steps through the sheets, these rows follow the current `Nommer`. `Table34`
    // itself keeps its index and position.
    Table rows(QStringLiteral("LeaveDetailRows"));
    rows.SetDatabaseName(module.Table34->DatabaseName());
    rows.SetTableName(module.Table34->TableName());
    rows.SetIndexName(QStringLiteral("Numeries"));
    rows.SetMasterSource(module.DataSource16);
    rows.SetMasterFields(kNommer);
    rows.Open();
    report::Report layout(QStringLiteral("FR_LeaveDet"));
    const double width = layout.page.bandWidth();
    layout.addBand(BandKind::ReportTitle, kRow)
        .addText({0, 0, width, kRow}, QStringLiteral("LEAVE DETAIL"))
        .setAlignment(HAlign::Center);
    report::Band &header = layout.addBand(BandKind::PageHeader, kRow);
    header.addText({0, 0, width / 2, kRow}, companyName(module));
    header.addText({width / 2, 0, width / 2, kRow}, QStringLiteral("Page : [Page#]")).setAlignment(HAlign::Right);
    report::Band &employee = layout.addMasterData(sheets, kRow);
    employee.addField({0, 0, 12, kRow}, kNommer).setAlignment(HAlign::Right);
    employee.addExpression({15, 0, 80, kRow}, ofEmployee(all, [](const EmployeeLeave &e) { return e.name; }));
    employee.addText({100, 0, 35, kRow}, QStringLiteral("Available Leave :"));
    employee.addExpression({135, 0, 20, kRow}, ofEmployee(all, [](const EmployeeLeave &e) { return e.available; }))
        .setFormat(kNumber)
        .setAlignment(HAlign::Right);
    report::Detail &detail = layout.addDetail(rows, kRow, kRow);
    // Titles and fields are matched by position, and the width and format rules below also go by
    // index, so a new column means changing all of them together.
    const QStringList titles{"Begin Date", "End Date", "Increment", "PL", "UL", "SL", "CL", "AWOL", "Reason"};
    const char *fields[] = {"BDatum", "EDatum", "Inkrement", "BV", "OV", "SV", "MV", "ASV", "VerlofRede"};
    double left = 0;
    for (int i = 0; i < titles.size(); ++i) {
        // Two date columns of 22 and six number columns of 16 take 140; the reason, coming last,
        // gets whatever the band has left.
        const double columnWidth = i < 2 ? 22 : i < 8 ? 16 : width - left;
        detail.header.addText({left, 0, columnWidth, kRow}, titles[i]).setFrame(report::FrameAll);
        report::Item &value = detail.data.addField({left, 0, columnWidth, kRow}, QString::fromLatin1(fields[i]));
        value.setFrame(report::FrameAll);
        if (i < 2)
            value.setFormat(QStringLiteral("yyyy/MM/dd"));
        else if (i < 8)
            value.setFormat(kNumber).setAlignment(HAlign::Right);
        left += columnWidth;
    }
    report::Band &footer = layout.addBand(BandKind::PageFooter, 2 * kRow);
    footer.addText({0, 0, width, kRow}, QStringLiteral("PL = Paid Leave ; UL = Unpaid Leave ; SL = Sick Leave ; CL = "
                                                       "Compassionate Leave ; AWOL = Absence without Leave"));
    footer.addText({0, kRow, width, kRow}, kFooter).setAlignment(HAlign::Right);
    return report::Prepare(layout);
}

report::Document leaveApplication(data::TFormdata &module, int employee)
{
    // An unknown number yields a default record, so the form still prints, with the number, no
    // name and a balance of 0.
    const EmployeeLeave e = employeeLeave(module).value(employee);
    report::Report layout(QStringLiteral("FR_LeaveAppl"));
    const double width = layout.page.bandWidth();
    report::Band &title = layout.addBand(BandKind::ReportTitle, 2 * kRow);
    title.addText({0, 0, width, kRow}, companyName(module));
    title.addText({0, kRow, width, kRow}, QStringLiteral("LEAVE APPLICATION")).setAlignment(HAlign::Center);
    report::Band &form = layout.addBand(BandKind::Summary, 40 * kRow);
    // Running height inside the band, moved on by every block below. The blocks use 22.5, 30, 25
    // and 67.5, together 145 of the band's 200, which is the room left for more lines.
    double top = 0;
    auto line = [&](const QString &caption, const QString &value = QString()) {
        form.addText({0, top, 120, kRow}, caption);
        // A null value, the default, prints the caption alone; this is also how a missing name or
        // department is skipped.
        if (!value.isNull())
            form.addText({120, top, width - 120, kRow}, value).setName(caption);
        top += 1.5 * kRow;
    };
    line(QString::number(employee), e.name);
    line(QStringLiteral("Department :"), e.department);
    // Uses `balance`, where the summary and detail reports print `available`. The number is turned
    // into text here, with two decimals in the default locale, because `line` takes only strings.
    line(QStringLiteral("Available leave (current period included as if full time worked) :"),
         QLocale().toString(e.balance, 'f', 2));
    // Nothing is printed inside these boxes; they are room for writing.
    for (const char *caption : {"Begin Date", "End Date", "Reason for leave", "Classification"}) {
        form.addText({0, top, 50, kRow}, QString::fromLatin1(caption));
        form.addBox({50, top, width - 50, kRow});
        top += 1.5 * kRow;
    }
    // Boxes of 4 in steps of 5 leave a gap of 1 between them. None is marked in advance.
    for (const char *choice : {"Unpaid leave", "Paid leave", "Sick leave", "Humanity leave", "Absent without leave"}) {
        form.addBox({50, top, 4, 4});
        form.addText({56, top, 80, kRow}, QString::fromLatin1(choice));
        top += kRow;
    }
    // Each entry takes 7.5: a gap of 2.5, then a text row of 5 with the writing line along its
    // lower edge.
    for (const char *caption : {"Signature", "Approved", "Signature", "Name in block letters", "Date", "Date approved",
                                "Date requested", "Alternate date", "Rejection reason"}) {
        top += 0.5 * kRow;
        form.addText({0, top, 50, kRow}, QString::fromLatin1(caption));
        form.addLine(50, top + kRow, width - 50, 0);
        top += kRow;
    }
    addFooter(layout);
    return report::Prepare(layout);
}

}  // namespace kv::leave
