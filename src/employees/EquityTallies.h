#pragma once
// The employment-equity tallies behind the workforce-profile reports: three
// count tables (occupational categories, occupational levels, reasons of
// termination), each of rows by ten columns of gender, population group and
// nationality and a row-total column. A report resets its table, adds each
// employee it selects, completes the totals and prints the table.
//
// Rows and columns count from 1, as the report fields name them.
//
// Columns, the same in the three tables:
//   1 male "African", 2 male "Coloured", 3 male "Indian",
//   4 female "African", 5 female "Coloured", 6 female "Indian", 7 female "White",
//   8 male "White", 9 foreign national male, 10 foreign national female,
//   11 the row total.
// A designation whose first three characters are "Non" is a foreign
// national; a gender other than "Manlik" (the empty one too) counts as
// female; any other designation (the empty one too) is counted nowhere.
//
// Rows are matched by the start of the stored text against a key, case
// sensitively, in row order; a text that matches no key is counted nowhere.
//   categories:   1 "Legis" 2 "Prof" 3 "Techn" 4 "Clerk" 5 "Servi" 6 "Skill"
//                 7 "Craft" 8 "Plant" 9 "Elem"; 10 total permanent,
//                 11 non-permanent (any category), 12 grand total
//   levels:       1 "Top m" 2 "Senio" 3 "Prof" 4 "Skill" 5 "Semi-" 6 "Unski";
//                 7 total permanent, 8 non-permanent (any level), 9 grand total
//   terminations: 1 "Resig" 2 "Non-r" 3 "Opera" 4 "Misco" 5 "Incap" 6 "Other";
//                 7 total (non-permanent employees are not counted at all)

#include <QString>

#include <array>

namespace kv::employees {

// The values index the tables of each kind, in this order.
enum class EquityTable { Categories = 0, Levels = 1, Terminations = 2 };

inline constexpr int kEquityColumns = 11;
inline constexpr int kEquityTotalColumn = 11;
inline constexpr int kEquityMaxRows = 12;

// What the tallies read of one employee: the employee record's equity
// fields and the equity reason of the last employment period.
struct EquityPerson {
    bool permanent = false;
    QString designation;
    QString gender;  // "Manlik" or "Vroulik"
    QString category;
    QString level;
    QString terminationReason;
};

// The column of a person, 1 to 10; 0 when the designation counts nowhere.
int equityColumn(const QString &designation, const QString &gender);

class EquityTally {
public:
    explicit EquityTally(EquityTable table);

    EquityTable table() const { return m_table; }
    // 12, 9 or 7.
    int rows() const;
    // Sets every cell to 0.
    void reset();
    // Adds the person to one cell at most.
    void add(const EquityPerson &person);
    // Completes the row totals, the permanent total and (but for the
    // terminations) the grand total. Each total adds to what its cell
    // holds, so the totals are right once after a reset.
    void total();
    int at(int row, int column) const;

private:
    int matchingRow(const EquityPerson &person) const;

    EquityTable m_table;
    std::array<std::array<int, kEquityColumns>, kEquityMaxRows> m_cells{};
};

// The three tables of the program, kept from one report to the next.
EquityTally &equityTally(EquityTable table);

}  // namespace kv::employees
