#pragma once
// A laid-out report: pages of placed items with their final text, their
// rectangle in millimetres from the sheet's top-left corner and their style.
// The preview, the printer and every export read these pages; tests read
// them without rendering.

#include "platform/report/Report.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <vector>

namespace kv::report {

struct PlacedBand {
    BandKind kind = BandKind::MasterData;
    QString name;
    double top = 0;  // mm from the sheet's top edge
    double height = 0;
};

struct PlacedItem {
    ItemKind kind = ItemKind::Text;
    QString name;
    int band = -1;  // index into the page's bands
    RectMm rect;    // mm from the sheet's top-left corner
    QString text;   // Text and Field
    ItemStyle style;
    QImage image;   // Picture
    bool pendingTotalPages = false;  // the text still holds [TotalPages#]

    bool isText() const { return kind == ItemKind::Text || kind == ItemKind::Field; }
};

struct Page {
    double width = 210;  // mm, as printed
    double height = 297;
    Orientation orientation = Orientation::Portrait;
    std::vector<PlacedBand> bands;
    std::vector<PlacedItem> items;

    // The first item with the name or the text; nullptr when none.
    const PlacedItem *find(const QString &name) const;
    const PlacedItem *findText(const QString &text) const;
    // Texts of the items of the page's bands of one kind, in drawing order.
    QStringList texts(BandKind kind) const;
};

struct Document {
    QString title;
    std::vector<Page> pages;

    int pageCount() const { return int(pages.size()); }
    // Adds the other document's pages after these (a report prepared again
    // onto the same document).
    void append(Document other);
};

}  // namespace kv::report
