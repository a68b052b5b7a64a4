#pragma once
// The page "Statistiek" of the pay-sheet form: men and women per work group
// and the cost of each department in the current period, worked out in one
// walk over the pay sheets with each employee read once, and written into
// the work-group and department tables in one transaction. Every pay sheet
// counts, whatever its pay status.

#include <QString>

namespace kv::data {
class TFormdata;
}

namespace kv::paysheet {

// Only the exact texts "Manlik" and "Male" are men; every other text, the
// empty one included, counts as a woman.
bool countsAsMan(const QString &gender);

struct Headcount {
    int men = 0;
    int women = 0;
    int total() const { return men + women; }

    friend bool operator==(const Headcount &, const Headcount &) = default;
};

// Sets `Mans` and `Vroue` of every work group (`Table26`, WSPAN) and
// `WLede`, `WKoste` (pay-out), `BKoste` (the employees' hours times their
// tariff) and `Hoev` (hours worked) of every department (`Table9`, DEPT).
// Work groups and departments are matched exactly; pay sheets of a work
// group without a row count nowhere. The pay-sheet table is left in its
// numeric order on its first row. Returns the men and women counted in the
// work groups.
Headcount calculateStatistics(data::TFormdata &module);

}  // namespace kv::paysheet
