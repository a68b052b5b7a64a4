/*
 * Collects a change of cell formatting and lays it over an existing style. Each setter fills one
 * or more optional parts and returns the object, so calls can be chained and the latest call for a
 * part wins. Values are checked before they are stored, so a setter that throws leaves the change
 * as it was.
 */
#include "platform/excel/Style.h"

#include "platform/rtl/Errors.h"

namespace kv::excel {
namespace {

constexpr int kMaxFormatLength = 255;

// An unset part leaves the style alone; a part set to its default, as by bold(false), still
// replaces it.
template <typename T>
void take(T &part, const std::optional<T> &change)
{
    if (change)
        part = *change;
}

}  // namespace

Style &Style::numberFormat(const QString &format)
{
    if (format.size() > kMaxFormatLength)
        throw KovaldiError(QStringLiteral("A number format may hold at most %1 characters").arg(kMaxFormatLength));
    m_numberFormat = format;
    return *this;
}

Style &Style::bold(bool on)
{
    m_bold = on;
    return *this;
}

Style &Style::fontSize(double points)
{
    // Negated so that NaN, which fails both comparisons, is refused too.
    if (!(points >= 1 && points <= 409))
        throw KovaldiError(QStringLiteral("A font size lies between 1 and 409 points, not %1").arg(points));
    m_fontSize = points;
    return *this;
}

Style &Style::fill(int rgb)
{
    if (rgb < 0 || rgb > 0xFFFFFF)
        throw KovaldiError(QStringLiteral("%1 is not a colour 0xRRGGBB").arg(rgb));
    m_fill = rgb;
    return *this;
}

Style &Style::noFill()
{
    // Stores -1 instead of clearing the optional, which would leave a cell's existing fill in
    // place.
    m_fill = -1;
    return *this;
}

Style &Style::borders(Border line)
{
    m_top = m_bottom = m_left = m_right = line;
    return *this;
}

Style &Style::borderTop(Border line)
{
    m_top = line;
    return *this;
}

Style &Style::borderBottom(Border line)
{
    m_bottom = line;
    return *this;
}

Style &Style::borderLeft(Border line)
{
    m_left = line;
    return *this;
}

Style &Style::borderRight(Border line)
{
    m_right = line;
    return *this;
}

Style &Style::align(HAlign horizontal)
{
    m_horizontal = horizontal;
    return *this;
}

Style &Style::valign(VAlign vertical)
{
    m_vertical = vertical;
    return *this;
}

Style &Style::wrap(bool on)
{
    m_wrap = on;
    return *this;
}

// Works on a copy. A new part of Style needs its own line here, or setting it has no effect.
CellStyle Style::appliedTo(CellStyle style) const
{
    take(style.numberFormat, m_numberFormat);
    take(style.bold, m_bold);
    take(style.fontSize, m_fontSize);
    take(style.fillColour, m_fill);
    take(style.top, m_top);
    take(style.bottom, m_bottom);
    take(style.left, m_left);
    take(style.right, m_right);
    take(style.horizontal, m_horizontal);
    take(style.vertical, m_vertical);
    take(style.wrap, m_wrap);
    return style;
}

int RgbFromExcelColour(int colour)
{
    // Swaps the outer bytes and keeps green in the middle: 0x0000FF becomes 0xFF0000.
    return ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
}

}  // namespace kv::excel
