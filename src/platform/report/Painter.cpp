#include "platform/report/Painter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>

namespace kv::report {

namespace {

constexpr double kTextGapMm = 0.5;  // between a text and its box's sides
constexpr double kPointsPerInch = 72.0;
constexpr double kMmPerInch = 25.4;
// Texts are laid out at no fewer dots than a 300 dpi printer's and scaled
// down to coarser devices: a font hinted to a few dots to the millimetre runs
// wider than its share of the page and would be cut at its box.
constexpr double kTextDotsPerMm = 300 / kMmPerInch;

class Scale {
public:
    Scale(double dotsPerMm) : m_dpm(dotsPerMm) {}
    double operator()(double mm) const { return mm * m_dpm; }
    QRectF rect(const RectMm &r) const { return QRectF(r.left * m_dpm, r.top * m_dpm, r.width * m_dpm, r.height * m_dpm); }
    double dpm() const { return m_dpm; }

private:
    double m_dpm;
};

QPen penOf(const ItemStyle &style, const Scale &scale)
{
    QPen pen(style.color);
    pen.setWidthF(std::max(1.0, scale(style.lineWidth)));
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

// The font at the size that gives its point size on the page, whatever the
// device's own resolution.
QFont fontFor(const Font &spec, const Scale &scale, const QPaintDevice *device)
{
    QFont font(spec.family);
    const double deviceDpi = device && device->logicalDpiY() > 0 ? device->logicalDpiY() : 96.0;
    const double pixels = spec.size / kPointsPerInch * kMmPerInch * scale.dpm();
    font.setPointSizeF(std::max(0.1, pixels * kPointsPerInch / deviceDpi));
    font.setBold(spec.bold);
    font.setItalic(spec.italic);
    font.setUnderline(spec.underline);
    return font;
}

int alignmentFlags(const ItemStyle &style)
{
    int flags = 0;
    switch (style.hAlign) {
    case HAlign::Left: flags |= Qt::AlignLeft; break;
    case HAlign::Center: flags |= Qt::AlignHCenter; break;
    case HAlign::Right: flags |= Qt::AlignRight; break;
    }
    switch (style.vAlign) {
    case VAlign::Top: flags |= Qt::AlignTop; break;
    case VAlign::Center: flags |= Qt::AlignVCenter; break;
    case VAlign::Bottom: flags |= Qt::AlignBottom; break;
    }
    if (style.wordWrap)
        flags |= Qt::TextWordWrap;
    return flags;
}

void paintFrame(QPainter &painter, const QRectF &r, const ItemStyle &style, const Scale &scale)
{
    if (style.frame == FrameNone)
        return;
    painter.setPen(penOf(style, scale));
    if (style.frame & FrameLeft)
        painter.drawLine(r.topLeft(), r.bottomLeft());
    if (style.frame & FrameTop)
        painter.drawLine(r.topLeft(), r.topRight());
    if (style.frame & FrameRight)
        painter.drawLine(r.topRight(), r.bottomRight());
    if (style.frame & FrameBottom)
        painter.drawLine(r.bottomLeft(), r.bottomRight());
}

// The room inside a text item's box that its text may take.
QRectF textRoom(const PlacedItem &item, const Scale &scale)
{
    const double gap = scale(kTextGapMm);
    return scale.rect(item.rect).adjusted(gap, 0, -gap, 0);
}

void paintText(QPainter &painter, const PlacedItem &item, const Scale &scale)
{
    const QRectF box = scale.rect(item.rect);
    if (item.style.fill.isValid())
        painter.fillRect(box, item.style.fill);
    if (!item.text.isEmpty()) {
        painter.save();
        const Scale layout(std::max(scale.dpm(), kTextDotsPerMm));
        painter.scale(scale.dpm() / layout.dpm(), scale.dpm() / layout.dpm());
        painter.setClipRect(layout.rect(item.rect), Qt::IntersectClip);
        painter.setFont(fontFor(item.style.font, layout, painter.device()));
        painter.setPen(item.style.color);
        painter.drawText(textRoom(item, layout), alignmentFlags(item.style), item.text);
        painter.restore();
    }
    paintFrame(painter, box, item.style, scale);
}

void paintBox(QPainter &painter, const PlacedItem &item, const Scale &scale, bool outline)
{
    const QRectF box = scale.rect(item.rect);
    if (item.style.fill.isValid())
        painter.fillRect(box, item.style.fill);
    if (outline) {
        painter.setPen(penOf(item.style, scale));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(box);
    }
    paintFrame(painter, box, item.style, scale);
}

void paintPicture(QPainter &painter, const PlacedItem &item, const Scale &scale)
{
    const QRectF box = scale.rect(item.rect);
    if (!item.image.isNull()) {
        QSizeF size = item.image.size();
        size.scale(box.size(), Qt::KeepAspectRatio);
        QRectF target(QPointF(), size);
        target.moveCenter(box.center());
        painter.drawImage(target, item.image);
    }
    paintFrame(painter, box, item.style, scale);
}

void paintItem(QPainter &painter, const PlacedItem &item, const Scale &scale)
{
    switch (item.kind) {
    case ItemKind::Text:
    case ItemKind::Field: paintText(painter, item, scale); break;
    case ItemKind::Line:
        painter.setPen(penOf(item.style, scale));
        painter.drawLine(QPointF(scale(item.rect.left), scale(item.rect.top)),
                         QPointF(scale(item.rect.right()), scale(item.rect.bottom())));
        break;
    case ItemKind::Box: paintBox(painter, item, scale, true); break;
    case ItemKind::ShadedBox: paintBox(painter, item, scale, false); break;
    case ItemKind::Picture: paintPicture(painter, item, scale); break;
    }
}

}  // namespace

void paintPage(QPainter &painter, const Page &page, double dotsPerMm)
{
    const Scale scale(dotsPerMm);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (const PlacedItem &item : page.items)
        paintItem(painter, item, scale);
    painter.restore();
}

QImage renderPage(const Page &page, double dotsPerMm)
{
    const QSize size(std::max(1, qRound(page.width * dotsPerMm)), std::max(1, qRound(page.height * dotsPerMm)));
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintPage(painter, page, dotsPerMm);
    painter.end();
    return image;
}

bool textFitsBox(const PlacedItem &item, double dotsPerMm)
{
    if (!item.isText() || item.text.isEmpty())
        return true;
    const Scale scale(dotsPerMm);
    QImage device(1, 1, QImage::Format_RGB32);
    const QFontMetricsF metrics(fontFor(item.style.font, scale, &device), &device);
    const QRectF room = textRoom(item, scale);
    const QRectF needed = metrics.boundingRect(room, alignmentFlags(item.style), item.text);
    // The text stands in the room inside the gaps and is cut at the box's
    // edge: a left or right aligned text may run over the far gap, a centred
    // one over both. Half a pixel of rounding is no cut.
    const double box = scale(item.rect.width);
    const double width = item.style.hAlign == HAlign::Center ? box : box - scale(kTextGapMm);
    if (needed.width() > width + 0.5)
        return false;
    // A single line higher than its box loses no more than the font's
    // blank room above and below; a wrapped text loses whole lines.
    return !item.style.wordWrap || needed.height() <= room.height() + 0.5;
}

}  // namespace kv::report
