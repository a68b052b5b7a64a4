#pragma once
// The filter bar of the fast-entry form as filter texts: one condition per
// ticked box, in the order workgroup, pay group, gender, job title, pay
// status, joined by "AND" between their brackets, e.g.
//   (Werkspan = 'Span A')AND(Geslag = 'Manlik')
// for the pay sheets, and for the employee table the active-employee
// condition, with the workgroup and gender conditions after " And ":
//   (Aktief = 'Aktief') And (Werkspan = 'Span A')AND(Geslag = 'Manlik')
// Texts are quoted with their quotes doubled ('O''Brien'); the pay group is
// a whole number written by the program, so typed text never enters a
// filter: anything else in the pay-group box gives no pay-group condition,
// and while the box is ticked with anything else the bulk actions refuse
// (their walk would pass every pay sheet).

#include <QString>

namespace kv::fastentry {

struct FilterBar {
    bool workgroup = false;
    QString workgroupText;
    bool payGroup = false;
    QString payGroupText;
    bool gender = false;
    QString genderText;
    bool jobTitle = false;
    QString jobTitleText;
    bool pay = false;
    QString payText;
};

struct FilterTexts {
    QString paySheets;   // empty: the pay sheets are not filtered
    QString employees;   // always set: at least the active-employee condition
    bool payGroupRefused = false;  // "Pay group" ticked without a whole number in its box
};

// "(Aktief = 'Aktief')".
QString activeEmployeeCondition();

// The whole number in the pay-group box (blanks around it allowed, an
// optional minus sign, decimal digits only); false for anything else.
bool payGroupNumber(const QString &text, int &number);

FilterTexts filterTexts(const FilterBar &bar);

// What the clerk is told when a ticked box holds no value its filter can
// use, naming the box; empty when every ticked box is usable.
QString filterBarProblem(const FilterBar &bar);

}  // namespace kv::fastentry
