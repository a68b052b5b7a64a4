#pragma once
// The period attendance register: a workbook with one column per day of any
// run of days, the pay sheets listed under them for signing or ticking by
// hand. Every pay sheet is listed whatever register option the form shows.
//
// Rows and columns count from 1. Rows 1 to 3: the title with the dates, the
// company and the working and time-off texts, each merged over A to L; row
// 5: the day numbers from column C; row 6: "Number", "Name", the weekday
// names and "Nr" in the column after the last day; from row 7 one row per
// pay sheet with its number, name and running number. Rows 5, 6 and every
// pay-sheet row are bordered from A to the "Nr" column. The sheet has as
// many day columns as the run has days (column letters are worked out, so
// no run is too long for its letters).

#include "platform/rtl/Errors.h"

#include <QDate>
#include <QString>

#include <vector>

namespace kv::store {
class DataSet;
}
namespace kv::reports {
class ExportSheet;
}

namespace kv::attendance::registers {

struct PeriodDay {
    QDate date;
    QString weekday;  // "Sun", "Mon", "Tue", "Wen", "Thu", "Fri", "Sat"
    QString day;      // the day of the month, two digits

    bool operator==(const PeriodDay &) const = default;
};

// The days from `from` on, as many as lie between the two dates plus one,
// whichever of the two is later.
std::vector<PeriodDay> periodDays(const QDate &from, const QDate &to);

// The register has no dates: the current period is not in the period
// calendar and no alternative dates were chosen.
class NoRegisterDates : public KovaldiError {
public:
    NoRegisterDates();
};

struct PeriodHeading {
    QString start;  // the dates as the heading shows them (short date format)
    QString end;
    QString company;
    QString timeWorked;  // the captions as typed
    QString timeOff;
};

// Reads the dates back from the heading's texts (NoRegisterDates when
// either is empty) and fills the sheet from the pay sheets, walked from the
// first in their current order. Nothing is written before the dates are
// known.
void writePeriodRegister(reports::ExportSheet &sheet, const PeriodHeading &heading, store::DataSet &sheets);

}  // namespace kv::attendance::registers
