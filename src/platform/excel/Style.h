#pragma once
// Cell formatting for the workbook writer: the style a cell ends up with,
// and a change of style that a range is formatted with. Changes add up: a
// range made bold and then filled is bold and filled, and a later change of
// one part (the number format, say) leaves the other parts as they were.

#include <QString>
#include <QtGlobal>

#include <optional>

namespace kv::excel {

enum class Border : quint8 { None, Thin, Medium, Thick, Double, Dotted, Dashed, Hair };
enum class HAlign : quint8 { General, Left, Centre, Right, Fill, Justify, CentreAcross };
enum class VAlign : quint8 { Bottom, Top, Centre };

// The whole formatting of one cell; the defaults are a new sheet's.
struct CellStyle {
    QString numberFormat;  // the format code as written; "" is General
    bool bold = false;
    double fontSize = 0;   // in points; 0 is the workbook's default size (11)
    int fillColour = -1;   // solid fill as 0xRRGGBB; -1 is no fill
    Border top = Border::None;
    Border bottom = Border::None;
    Border left = Border::None;
    Border right = Border::None;
    HAlign horizontal = HAlign::General;
    VAlign vertical = VAlign::Bottom;
    bool wrap = false;

    bool operator==(const CellStyle &) const = default;
};

// A change of formatting: each part set here replaces that part of a cell's
// style. The setters check their values and throw KovaldiError for one the
// workbook cannot hold.
class Style {
public:
    Style &numberFormat(const QString &format);
    Style &bold(bool on = true);
    Style &fontSize(double points);  // 1 to 409
    Style &fill(int rgb);            // 0xRRGGBB
    Style &noFill();
    Style &borders(Border line = Border::Thin);  // every edge of every cell
    Style &borderTop(Border line);
    Style &borderBottom(Border line);
    Style &borderLeft(Border line);
    Style &borderRight(Border line);
    Style &align(HAlign horizontal);
    Style &valign(VAlign vertical);
    Style &wrap(bool on = true);

    CellStyle appliedTo(CellStyle style) const;
    bool operator==(const Style &) const = default;

private:
    std::optional<QString> m_numberFormat;
    std::optional<bool> m_bold;
    std::optional<double> m_fontSize;
    std::optional<int> m_fill;
    std::optional<Border> m_top, m_bottom, m_left, m_right;
    std::optional<HAlign> m_horizontal;
    std::optional<VAlign> m_vertical;
    std::optional<bool> m_wrap;
};

// Excel's own colour value (red in the low byte, blue in the high byte, as
// its automation interface takes it: 12632256 is light grey) as 0xRRGGBB.
int RgbFromExcelColour(int colour);

}  // namespace kv::excel
