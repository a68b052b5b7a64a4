#include "employees/EmployeeReportsLayout.h"

#include "platform/report/Preview.h"
#include "platform/report/Report.h"
#include "platform/store/ClientDataSet.h"

#include <QApplication>

#include <algorithm>
#include <cmath>

namespace kv::employees {

using report::BandKind;
using report::RectMm;

namespace {

constexpr int kHeadings = 4;
constexpr double kLineHeight = 5.5;
constexpr double kMaxLineHeight = 33;
constexpr double kCharWidth = 1.8;  // mm, an average character at 9 points

QString headField(int n) { return QStringLiteral("Head%1").arg(n); }
QString colField(int n) { return QStringLiteral("Col%1").arg(n); }

int columnCount(const EmployeeReport &r)
{
    int count = int(r.columns.size());
    for (const ReportSection &s : r.sections)
        for (const QStringList &line : s.lines)
            count = std::max(count, int(line.size()));
    return std::max(count, 1);
}

bool hasHeadings(const EmployeeReport &r)
{
    return std::any_of(r.sections.begin(), r.sections.end(), [](const ReportSection &s) {
        return std::any_of(s.heading.begin(), s.heading.end(), [](const QString &h) { return !h.isEmpty(); });
    });
}

// Widths of the columns: a label column and its value, or equal parts.
std::vector<double> columnWidths(const EmployeeReport &r, double width)
{
    const int count = columnCount(r);
    if (count == 2 && r.columns.isEmpty())
        return {60, width - 60};
    return std::vector<double>(size_t(count), width / count);
}

// Room for the longest text of a line in its column, wrapped.
double lineHeight(const EmployeeReport &r, const std::vector<double> &widths)
{
    double height = kLineHeight;
    for (const ReportSection &s : r.sections)
        for (const QStringList &line : s.lines)
            for (int c = 0; c < line.size() && c < int(widths.size()); ++c) {
                const double lines = std::ceil(line[c].size() * kCharWidth / widths[size_t(c)]);
                height = std::max(height, std::min(kMaxLineHeight, lines * (kLineHeight - 1) + 1));
            }
    return height;
}

report::Font font(double size, bool bold = false)
{
    report::Font f;
    f.size = size;
    f.bold = bold;
    return f;
}

void addTitle(report::Report &layout, const EmployeeReport &r, double width)
{
    report::Band &title = layout.addBand(BandKind::ReportTitle, 10 + 5.5 * r.heading.size());
    const QString text = r.title;
    title.addExpression({0, 0, width, 8}, [text](report::Context &) { return text; })
        .setName(QStringLiteral("Title"))
        .setFont(font(14, true))
        .setAlignment(report::HAlign::Center);
    for (int i = 0; i < r.heading.size(); ++i) {
        const QString line = r.heading[i];
        title.addExpression({0, 9 + 5.5 * i, width, 5}, [line](report::Context &) { return line; })
            .setName(QStringLiteral("Heading%1").arg(i + 1))
            .setFont(font(10, i == 0))
            .setAlignment(report::HAlign::Center);
    }
}

void addColumnCaptions(report::Report &layout, const EmployeeReport &r, const std::vector<double> &widths)
{
    if (r.columns.isEmpty())
        return;
    report::Band &header = layout.addBand(BandKind::PageHeader, 7);
    double left = 0;
    for (int c = 0; c < r.columns.size() && c < int(widths.size()); ++c) {
        header.addText({left, 1, widths[size_t(c)] - 1, 5}, r.columns[c]).setFont(font(9, true));
        left += widths[size_t(c)];
    }
}

void addSectionHeadings(report::Report &layout, double width)
{
    report::Group &group = layout.addGroup(QStringLiteral("Section"), 7);
    const double widths[kHeadings] = {20, 80, 25, width - 125};
    double left = 0;
    for (int h = 1; h <= kHeadings; ++h) {
        group.header.addField({left, 1, widths[h - 1] - 1, 5}, headField(h))
            .setName(headField(h))
            .setFont(font(10, true));
        left += widths[h - 1];
    }
}

void addLines(report::Report &layout, store::ClientDataSet &rows, const EmployeeReport &r,
              const std::vector<double> &widths)
{
    const double height = lineHeight(r, widths);
    report::Band &lines = layout.addMasterData(rows, height);
    double left = 0;
    for (size_t c = 0; c < widths.size(); ++c) {
        lines.addField({left, 0.5, widths[c] - 1, height - 1}, colField(int(c) + 1))
            .setName(colField(int(c) + 1))
            .setFont(font(9))
            .setWordWrap(height > kLineHeight);
        left += widths[c];
    }
    lines.beforePrint = [](report::Band &band, report::Context &context) {
        band.visible = !context.value(QStringLiteral("Blank")).toBool();
    };
}

void addPageFooter(report::Report &layout, const EmployeeReport &r, double width)
{
    if (r.pageFooter.isEmpty())
        return;
    report::Band &footer = layout.addBand(BandKind::PageFooter, 6);
    const double part = width / r.pageFooter.size();
    for (int i = 0; i < r.pageFooter.size(); ++i)
        footer.addText({part * i, 1, part, 5}, r.pageFooter[i])
            .setName(QStringLiteral("Footer%1").arg(i + 1))
            .setFont(font(8))
            .setAlignment(i == 0 ? report::HAlign::Left : report::HAlign::Right);
}

}  // namespace

void fillEmployeeReportRows(const EmployeeReport &r, store::ClientDataSet &rows)
{
    store::TableLayout &fields = rows.FieldDefs();
    fields = store::TableLayout(QStringLiteral("EmployeeReport"));
    fields.field(QStringLiteral("Section"), store::FieldType::Integer)
        .field(QStringLiteral("Blank"), store::FieldType::Boolean);
    for (int h = 1; h <= kHeadings; ++h)
        fields.field(headField(h), store::FieldType::Memo);
    const int columns = columnCount(r);
    for (int c = 1; c <= columns; ++c)
        fields.field(colField(c), store::FieldType::Memo);
    rows.CreateDataSet();
    for (int s = 0; s < r.sections.size(); ++s) {
        const ReportSection &section = r.sections[s];
        const QList<QStringList> lines = section.lines.isEmpty() ? QList<QStringList>{{}} : section.lines;
        for (const QStringList &line : lines) {
            rows.Append();
            rows.FieldByName(QStringLiteral("Section")).SetAsInteger(s + 1);
            rows.FieldByName(QStringLiteral("Blank")).SetAsBoolean(section.lines.isEmpty());
            for (int h = 0; h < kHeadings && h < section.heading.size(); ++h)
                rows.FieldByName(headField(h + 1)).SetAsString(section.heading[h]);
            for (int c = 0; c < line.size(); ++c)
                rows.FieldByName(colField(c + 1)).SetAsString(line[c]);
            rows.Post();
        }
    }
    rows.First();
}

std::unique_ptr<report::Report> employeeReportLayout(const EmployeeReport &r, store::ClientDataSet &rows)
{
    auto layout = std::make_unique<report::Report>(r.title);
    if (columnCount(r) > 5)
        layout->page.orientation = report::Orientation::Landscape;
    const double width = layout->page.bandWidth();
    const std::vector<double> widths = columnWidths(r, width);
    addTitle(*layout, r, width);
    addColumnCaptions(*layout, r, widths);
    if (hasHeadings(r))
        addSectionHeadings(*layout, width);
    addLines(*layout, rows, r, widths);
    addPageFooter(*layout, r, width);
    return layout;
}

void showEmployeeReport(const EmployeeReport &r)
{
    store::ClientDataSet rows(QStringLiteral("EmployeeReportRows"));
    fillEmployeeReportRows(r, rows);
    const auto layout = employeeReportLayout(r, rows);
    report::ShowPreview(*layout, QApplication::activeWindow());
}

}  // namespace kv::employees
