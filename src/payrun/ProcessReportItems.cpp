#include "payrun/ProcessReportItems.h"

namespace kv::payrun::layout {

using report::Band;
using report::HAlign;
using report::Item;
using report::RectMm;

namespace {

report::Font fontOf(double points, bool bold)
{
    report::Font font;
    font.size = points;
    font.bold = bold;
    return font;
}

// The height of one line of text of that size.
double lineHeight(double points)
{
    return points <= 10 ? kLine : kLine * points / 10;
}

}  // namespace

Item &text(Band &band, double left, double top, double width, const QString &text, double points, bool bold,
           HAlign align)
{
    return band.addText(RectMm{left, top, width, lineHeight(points)}, text)
        .setFont(fontOf(points, bold))
        .setAlignment(align);
}

Item &field(Band &band, double left, double top, double width, const QString &fieldName, kv::store::DataSet *dataSet,
            HAlign align)
{
    return band.addField(RectMm{left, top, width, kLine}, fieldName, dataSet).setAlignment(align);
}

Item &moneyField(Band &band, double left, double top, double width, const QString &fieldName,
                 kv::store::DataSet *dataSet)
{
    return field(band, left, top, width, fieldName, dataSet, HAlign::Right).setFormat(kMoneyFormat);
}

Item &value(Band &band, double left, double top, double width, report::Expression expression, HAlign align)
{
    return band.addExpression(RectMm{left, top, width, kLine}, std::move(expression)).setAlignment(align);
}

Item &moneyValue(Band &band, double left, double top, double width, report::Expression expression)
{
    return value(band, left, top, width, std::move(expression), HAlign::Right).setFormat(kMoneyFormat);
}

Item &constant(Band &band, double left, double top, double width, const QString &text, double points, bool bold,
               HAlign align)
{
    return band.addExpression(RectMm{left, top, width, lineHeight(points)}, [text](report::Context &) {
                   return QVariant(text);
               })
        .setFont(fontOf(points, bold))
        .setAlignment(align);
}

void addFooter(report::Report &report, const QString &printed, bool pageNumber)
{
    const double width = report.page.bandWidth();
    Band &footer = report.addBand(report::BandKind::PageFooter, 8);
    footer.addHLine(0, 1, width);
    text(footer, 0, 2, 120, printed, 8);
    if (pageNumber)
        text(footer, width - 60, 2, 60, QStringLiteral("Page [Page#]"), 8, false, HAlign::Right);
}

}  // namespace kv::payrun::layout
