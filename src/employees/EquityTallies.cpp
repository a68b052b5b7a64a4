/*
 * Maps each employee to one row and one column of a count table and keeps the counts, one table
 * for each kind of report. The order of calls is reset, the adds, then total once. Row positions
 * follow from the length of a table's key list, so a new key shifts the total rows and needs a
 * matching label in the report.
 */
#include "employees/EquityTallies.h"

#include <QStringList>

namespace kv::employees {

namespace {

// The keys of the counted rows of each table, row 1 first.
const QStringList &rowKeys(EquityTable table)
{
    static const QStringList keys[] = {
        {"Legis", "Prof", "Techn", "Clerk", "Servi", "Skill", "Craft", "Plant", "Elem"},
        {"Top m", "Senio", "Prof", "Skill", "Semi-", "Unski"},
        {"Resig", "Non-r", "Opera", "Misco", "Incap", "Other"},
    };
    return keys[int(table)];
}

// The row of the permanent total; the non-permanent row follows it and the
// grand total that one (not in the termination table).
int permanentTotalRow(EquityTable table)
{
    return int(rowKeys(table).size()) + 1;
}

bool hasNonPermanentRow(EquityTable table)
{
    return table != EquityTable::Terminations;
}

}  // namespace

int equityColumn(const QString &designation, const QString &gender)
{
    const bool male = gender == QLatin1String("Manlik");
    if (designation.left(3) == QLatin1String("Non"))
        return male ? 9 : 10;
    static const QStringList groups{"African", "Coloured", "Indian"};
    const int group = int(groups.indexOf(designation));
    // The index in the list is the offset: female "Indian" gives 4 + 2 = 6.
    if (group >= 0)
        return (male ? 1 : 4) + group;
    // White is kept out of the list because its columns run the other way, female 7 before male 8.
    if (designation == QLatin1String("White"))
        return male ? 8 : 7;
    return 0;
}

EquityTally::EquityTally(EquityTable table) : m_table(table) {}

int EquityTally::rows() const
{
    return permanentTotalRow(m_table) + (hasNonPermanentRow(m_table) ? 2 : 0);
}

void EquityTally::reset()
{
    for (auto &row : m_cells)
        row.fill(0);
}

int EquityTally::matchingRow(const EquityPerson &person) const
{
    if (!person.permanent)
        return hasNonPermanentRow(m_table) ? permanentTotalRow(m_table) + 1 : 0;
    const QString &stored = m_table == EquityTable::Categories ? person.category
                            : m_table == EquityTable::Levels   ? person.level
                                                               : person.terminationReason;
    // The first key that starts the text wins; an empty text starts with none of them.
    const QStringList &keys = rowKeys(m_table);
    for (int i = 0; i < keys.size(); ++i)
        if (stored.startsWith(keys[i], Qt::CaseSensitive))
            return i + 1;
    return 0;
}

void EquityTally::add(const EquityPerson &person)
{
    const int column = equityColumn(person.designation, person.gender);
    const int row = matchingRow(person);
    if (column > 0 && row > 0)
        ++m_cells[size_t(row - 1)][size_t(column - 1)];
}

void EquityTally::total()
{
    const int permanent = permanentTotalRow(m_table);
    const int nonPermanent = hasNonPermanentRow(m_table) ? permanent + 1 : 0;
    auto cell = [this](int row, int column) -> int & { return m_cells[size_t(row - 1)][size_t(column - 1)]; };
    // Row totals of the counted rows.
    for (int row = 1; row <= rows(); ++row) {
        // Skips the permanent and grand totals, whose last column is filled by the column sums
        // below. For the categories these are rows 10 and 12; row 11 is counted directly and needs
        // its row total here.
        if (row >= permanent && row != nonPermanent)
            continue;
        for (int column = 1; column < kEquityTotalColumn; ++column)
            cell(row, kEquityTotalColumn) += cell(row, column);
    }
    // Includes column 11, so the row totals must be complete first. Counts of 3 and 2 in two
    // permanent rows and 1 non-permanent give 5, then 6.
    for (int column = 1; column <= kEquityColumns; ++column) {
        for (int row = 1; row < permanent; ++row)
            cell(permanent, column) += cell(row, column);
        if (nonPermanent)
            cell(nonPermanent + 1, column) += cell(permanent, column) + cell(nonPermanent, column);
    }
}

// The caller keeps row within 1 to 12 and column within 1 to 11.
int EquityTally::at(int row, int column) const
{
    return m_cells[size_t(row - 1)][size_t(column - 1)];
}

// The enum value is the index, so the array must keep the enum's order.
EquityTally &equityTally(EquityTable table)
{
    static EquityTally tallies[] = {EquityTally(EquityTable::Categories), EquityTally(EquityTable::Levels),
                                    EquityTally(EquityTable::Terminations)};
    return tallies[int(table)];
}

}  // namespace kv::employees
