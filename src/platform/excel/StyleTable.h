/*
 * Numbers cell styles in the order they are first seen, so that a cell can carry a small number
 * instead of a whole style. The vector leads from number to style and the hash back again; they
 * grow together, and nothing is removed, so a number stays valid.
 */
#pragma once
// Inside the workbook writer: every distinct cell style once, by number.
// Number 0 is the default style.

#include "platform/excel/Style.h"

#include <QHash>

#include <vector>

namespace kv::excel {

// Must use no part that operator== ignores, or equal styles could get two numbers.
inline size_t qHash(const CellStyle &s, size_t seed = 0)
{
    return qHashMulti(seed, s.numberFormat, s.bold, s.fontSize, s.fillColour, quint8(s.top), quint8(s.bottom),
                      quint8(s.left), quint8(s.right), quint8(s.horizontal), quint8(s.vertical), s.wrap);
}

class StyleTable {
public:
    StyleTable() { intern(CellStyle()); }

    quint32 intern(const CellStyle &style)
    {
        const auto found = m_ids.constFind(style);
        if (found != m_ids.constEnd())
            return *found;
        const quint32 id = quint32(m_styles.size());
        m_styles.push_back(style);
        m_ids.insert(style, id);
        return id;
    }
    // The id must come from intern; the reference may dangle once intern adds another style.
    const CellStyle &at(quint32 id) const { return m_styles[id]; }
    quint32 size() const { return quint32(m_styles.size()); }

private:
    std::vector<CellStyle> m_styles;
    QHash<CellStyle, quint32> m_ids;
};

}  // namespace kv::excel
