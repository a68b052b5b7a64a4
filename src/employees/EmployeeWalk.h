#pragma once
// A walk over the employee table in its current order with the controls
// still, which puts the cursor back where it stood. `wholeFile` lifts the
// cursor's filter for the walk.

#include "platform/store/Table.h"

namespace kv::employees {

class EmployeeWalk {
public:
    EmployeeWalk(store::Table &employees, bool wholeFile) : m_table(employees), m_filtered(employees.Filtered())
    {
        if (!employees.IsEmpty()) {
            m_bookmark = employees.GetBookmark();
            m_hasBookmark = true;
        }
        m_table.DisableControls();
        if (wholeFile && m_filtered)
            m_table.SetFiltered(false);
    }
    ~EmployeeWalk()
    {
        try {
            if (m_table.Filtered() != m_filtered)
                m_table.SetFiltered(m_filtered);
            if (m_hasBookmark && m_table.BookmarkValid(m_bookmark))
                m_table.GotoBookmark(m_bookmark);
        } catch (...) {
        }
        m_table.EnableControls();
    }
    EmployeeWalk(const EmployeeWalk &) = delete;
    EmployeeWalk &operator=(const EmployeeWalk &) = delete;

private:
    store::Table &m_table;
    bool m_filtered;
    // A value and a flag rather than an optional, which GCC's flow analysis
    // takes for uninitialised here.
    store::Bookmark m_bookmark = 0;
    bool m_hasBookmark = false;
};

}  // namespace kv::employees
