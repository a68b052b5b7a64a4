/*
 * Gathers the layouts of all groups into one set on first use and answers lookups by scanning it.
 * The set is static and constant, so the pointers returned stay valid until the program ends.
 */
#include "data/TableLayouts.h"

namespace kv::data {

const LayoutSet &allLayouts()
{
    static const LayoutSet set = [] {
        LayoutSet s;
        addCompanyTables(s);
        addEmployeeTables(s);
        addPaySheetTables(s);
        addHistoryTables(s);
        addOtherTables(s);
        return s;
    }();
    return set;
}

const TableLayout *findTableLayout(const QString &table)
{
    for (const TableLayout &l : allLayouts().tables)
        if (l.name().compare(table, Qt::CaseInsensitive) == 0)
            return &l;
    return nullptr;
}

int typedTextLimit(const QString &table, const QString &field)
{
    const TableLayout *layout = findTableLayout(table);
    const store::FieldDef *def = layout ? layout->findField(field) : nullptr;
    // An unknown table, a missing field, another type and a String field without a positive size
    // all give the same fallback.
    return def && def->type == FieldType::String && def->size > 0 ? def->size : 32767;
}

const TableLayout *findComponentLayout(const QString &component, const QString &table)
{
    for (const ComponentLayout &c : allLayouts().components)
        if (c.component.compare(component, Qt::CaseInsensitive) == 0)
            return &c.layout;
    // Null when the table has no layout either.
    return findTableLayout(table);
}

}  // namespace kv::data
