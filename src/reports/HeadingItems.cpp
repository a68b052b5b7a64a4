/*
 * Turns dates and numbers into report expressions that ignore the report's context, and sets the
 * period line of a heading from them.
 */
#include "reports/HeadingItems.h"

#include "payrun/ProcessReportItems.h"

namespace kv::reports {

using namespace payrun::layout;

report::Expression dateValue(const QDate &date)
{
    // The lambda holds its own copy of the date, so the expression outlives the caller's
    // reference.
    return [date](report::Context &) { return date.isValid() ? QVariant(date) : QVariant(); };
}

report::Expression numberValue(int number)
{
    return [number](report::Context &) { return QVariant(number); };
}

void addPeriodLine(report::Band &band, const ReportHeading &heading, double top)
{
    // The start part ends at 40 + 25 = 65, so the end part begins clear of it at 70.
    text(band, 0, top, 28, QStringLiteral("Periods : From :"));
    value(band, 29, top, 10, numberValue(heading.firstPeriod)).setName(QStringLiteral("BPeriode"));
    value(band, 40, top, 25, dateValue(heading.beginDate)).setName(QStringLiteral("BeginDate"));
    text(band, 70, top, 10, QStringLiteral("To :"));
    value(band, 81, top, 10, numberValue(heading.lastPeriod)).setName(QStringLiteral("EPeriode"));
    value(band, 92, top, 25, dateValue(heading.endDate)).setName(QStringLiteral("EndDate"));
}

}  // namespace kv::reports
