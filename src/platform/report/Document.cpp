#include "platform/report/Document.h"

#include <algorithm>
#include <iterator>

namespace kv::report {

const PlacedItem *Page::find(const QString &name) const
{
    auto it = std::find_if(items.begin(), items.end(), [&](const PlacedItem &i) { return i.name == name; });
    return it == items.end() ? nullptr : &*it;
}

const PlacedItem *Page::findText(const QString &text) const
{
    auto it = std::find_if(items.begin(), items.end(),
                           [&](const PlacedItem &i) { return i.isText() && i.text == text; });
    return it == items.end() ? nullptr : &*it;
}

QStringList Page::texts(BandKind kind) const
{
    QStringList result;
    for (const PlacedItem &item : items)
        if (item.isText() && bands[std::size_t(item.band)].kind == kind)
            result << item.text;
    return result;
}

void Document::append(Document other)
{
    if (pages.empty() && title.isEmpty())
        title = other.title;
    pages.insert(pages.end(), std::make_move_iterator(other.pages.begin()),
                 std::make_move_iterator(other.pages.end()));
}

}  // namespace kv::report
