#pragma once
// The split of a register day's hours into normal hours, overtime at rate 1
// (normal overtime) and overtime at rate 2 (Sunday and holiday time), from
// the company's setup days (BSure: per day code its normal hours `Nhrs` and
// its `Holiday` flag).
//
// Two families: the daily basis (Norm, OORTYD1, OORTYD2) and the special
// calculation (Norm1, OORTYD11, OORTYD21). The kind of day comes from its
// code alone ("1M" .. "8Su", the week number and the day letters): "Su" as
// second and third characters is a Sunday, "S" as second character a
// Saturday or Sunday, anything else a weekday; the holiday flag from its
// setup row. A code without a setup row gives 0 from every function.

#include <QString>

namespace kv::store {
class DataSet;
}

namespace kv::fastentry {

enum class DayHours { Norm, OORTYD1, OORTYD2, Norm1, OORTYD11, OORTYD21 };

struct SetupDay {
    bool found = false;  // the code has a setup row
    double normalHours = 0;
    bool holiday = false;
};

// The answer of `function` for `hours` worked on the day `code`.
double splitDayHours(DayHours function, const QString &code, const SetupDay &day, double hours);

// The first row of the setup days (in stored order) whose `Day` is exactly
// `code` (letter case counts). The table's controls are off meanwhile; it
// is left on the row after the match, or past the last row.
SetupDay findSetupDay(store::DataSet &setupDays, const QString &code);

}  // namespace kv::fastentry
