#pragma once
// The one drawing path of laid-out pages: the preview, the printer and the
// PDF writer all paint through paintPage.

#include "platform/report/Document.h"

#include <QImage>

class QPainter;

namespace kv::report {

// Paints the page with the painter's origin at the sheet's top-left corner
// and `dotsPerMm` device pixels to the millimetre. Font sizes follow the
// device's resolution, so the page looks the same on every device.
void paintPage(QPainter &painter, const Page &page, double dotsPerMm);

// The page on white, `dotsPerMm` pixels to the millimetre (the preview).
QImage renderPage(const Page &page, double dotsPerMm);

// Whether a text item's text, painted at `dotsPerMm`, stands whole inside
// its box: what does not fit is cut at the box's edge. A wrapped text is
// measured on its wrapped height too.
bool textFitsBox(const PlacedItem &item, double dotsPerMm);

}  // namespace kv::report
