#pragma once
// The items the report options' layouts share at their heads: a date or a
// number known when the layout is built, printed as it stands, and the line
// "Periods : From :" start period, start date, "To :" end period, end date.

#include "reports/ReportFigures.h"

#include "platform/report/Report.h"

#include <QDate>

namespace kv::reports {

// An invalid date prints empty.
report::Expression dateValue(const QDate &date);
report::Expression numberValue(int number);
// The period line at `top` of the band; its values are named BPeriode,
// BeginDate, EPeriode and EndDate.
void addPeriodLine(report::Band &band, const ReportHeading &heading, double top);

}  // namespace kv::reports
