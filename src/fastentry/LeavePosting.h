#pragma once
// The leave page's posting: the leave entered on the listed pay sheets (or
// their opening balances) into the leave file, then the entries emptied.
//
// For each listed pay sheet whose `Betaal` is exactly "Betaal":
// - opening balances: a leave row with `Inkrement` = `Verlofink` and the
//   reason "Opening Balance", when `Verlofink` is not 0;
// - leave values: a leave row with `BV`, `OV`, `SV`, `MV` and `Afwesig` (as
//   `ASV`) and `Opmerking` as the reason, when any of the five is not 0;
//   then, with the sick-leave adjustment on and `SV` not 0, the sick days
//   move from the basic slot into the linked earning slot (see below).
// Every listed pay sheet, posted or not, then has `Afwesig`, `BV`, `OV`,
// `SV`, `MV`, `Opmerking` and `Verlofink` emptied. Rows and emptying are one
// transaction: an error writes no row and empties nothing.
//
// Sick-leave adjustment, with S the sick days, T1 `Tarief1`, F the factor,
// H the hours per day and n the linked slot (4 to 10):
//   `Hoev`n   replace: S in days, H x S in hours; add: the same added
//   `Tarief`n F x T1 in days; in hours T1 / H when the factor text is
//             exactly "1", else T1; as currency (four decimals, ties even)
//   `Hoev1`   less F x S

#include <QDate>
#include <QString>

namespace kv::data {
class TFormdata;
}

namespace kv::fastentry {

struct SickLeaveLink {
    int slot = 0;            // 4 to 10; 0: no adjustment
    bool replace = true;     // "Replace old values", else "Add to old values"
    bool inDays = true;      // VERWERK.INI [REGISTER] OMSKAKEL
    QString factorText;      // the page's factor box
    QString hoursPerDayText; // VERWERK.INI [REGISTER] UREPERDAG
};

struct LeavePosting {
    bool openingBalances = false;
    QDate begin;
    QDate end;
    SickLeaveLink sickLeave;  // leave values only
};

// Empty when the factor and the hours per day are numbers above 0 (in the
// regional number format); otherwise why the posting cannot run.
QString sickLeaveLinkProblem(const SickLeaveLink &link);

// Posts over the pay-sheet table's listed pay sheets (its order and filter)
// into the leave table; leaves the pay sheets on the first. Check
// sickLeaveLinkProblem first: a link that fails it raises.
void postLeave(data::TFormdata &module, const LeavePosting &posting);

}  // namespace kv::fastentry
