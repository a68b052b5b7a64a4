#pragma once
// The arithmetic of work-force planning: the planned man hours of the
// activities (`AKTIWIT`, each `Hoev` times `Tydsduur`) set against the
// employees in service (`AANSTEL`, every record, by `Posbenaming` and
// `Departement`), per job description (`POSNAAM`) and per department
// (`DEPT`). Each calculation writes its table through the data module's
// cursor (`Table11`, `Table10`, `Table9`) in one transaction and returns
// the totals its page shows. Texts match whole and case-sensitively.
//
// Planned members are whole persons: a job description's are its planned
// man hours over its hours per member, rounded half to even; a department
// adds the fractional persons of each job description's activities in it
// and rounds the sum. A job description without hours per member (`Ure`
// 0) plans no members and no cost.

#include <QString>

namespace kv::data {
class TFormdata;
}

namespace kv::personnel {

// Each activity's share `Pers` of all planned man hours; returns that total
// (no share is written when it is 0).
double computeActivities(data::TFormdata &module);

struct JobTotals {
    double plannedCost = 0;
    double plannedMembers = 0;
    double costInService = 0;
    double membersInService = 0;
};
JobTotals computeJobDescriptions(data::TFormdata &module);

struct DepartmentTotals {
    double plannedCost = 0;
    double costInService = 0;
};
DepartmentTotals computeDepartments(data::TFormdata &module);

// A value as the planning boxes show it: right-aligned in `width`
// characters with `decimals` decimals.
QString planningFigure(double value, int width, int decimals);

}  // namespace kv::personnel
