#pragma once
// The building blocks the processing reports and the summary reports share:
// items placed in millimetres with the reports' fonts, money in the regional
// number format with two decimals, values that print as they stand (never
// read as [variables]), and the page footer with the moment of printing.

#include "platform/report/Report.h"

#include <QString>

namespace kv::store {
class DataSet;
}

namespace kv::payrun::layout {

inline constexpr double kLine = 5;          // mm: one line of 10-point text
inline constexpr double kBandWidth = 190;   // A4 portrait with 10 mm margins
inline const QString kMoneyFormat = QStringLiteral("#,##0.00");

// Fixed text (its [Page#], [Date] and [Time] expanded).
report::Item &text(report::Band &band, double left, double top, double width, const QString &text,
                   double points = 10, bool bold = false, report::HAlign align = report::HAlign::Left);
// A field of the master dataset, or of `dataSet` when given.
report::Item &field(report::Band &band, double left, double top, double width, const QString &fieldName,
                    kv::store::DataSet *dataSet = nullptr, report::HAlign align = report::HAlign::Left);
// A money field, right-aligned.
report::Item &moneyField(report::Band &band, double left, double top, double width, const QString &fieldName,
                         kv::store::DataSet *dataSet = nullptr);
// A value worked out while the band prints, printed as it stands.
report::Item &value(report::Band &band, double left, double top, double width, report::Expression expression,
                    report::HAlign align = report::HAlign::Left);
// A money value, right-aligned.
report::Item &moneyValue(report::Band &band, double left, double top, double width, report::Expression expression);
// A text known when the layout is built (a name) that prints as it stands.
report::Item &constant(report::Band &band, double left, double top, double width, const QString &text,
                       double points = 10, bool bold = false, report::HAlign align = report::HAlign::Left);

// The page footer across the page's width: `printed` (e.g. "Printed :
// [Date], [Time]") on the left and, when asked, "Page [Page#]" on the right.
// Declare the page before the footer.
void addFooter(report::Report &report, const QString &printed, bool pageNumber);

}  // namespace kv::payrun::layout
