#include "platform/store/BatchMove.h"

#include "platform/rtl/Errors.h"

namespace kv::store {

namespace {

// For each destination field, the source field index it takes (or -1).
std::vector<int> mapFields(const TableLayout &src, const TableLayout &dst, BatchMapping mapping)
{
    std::vector<int> map;
    const auto &dstFields = dst.fieldDefs();
    if (mapping == BatchMapping::ByName) {
        for (const FieldDef &f : dstFields) {
            const int s = src.indexOf(f.name);
            map.push_back(f.calculated || s < 0 || src.fieldDefs()[s].calculated ? -1 : s);
        }
        return map;
    }
    // By position over the stored fields in table order.
    std::vector<int> srcStored;
    for (const FieldDef &f : src.storedFields())
        srcStored.push_back(src.indexOf(f.name));
    map.assign(dstFields.size(), -1);
    int pos = 0;
    for (const FieldDef &f : dst.storedFields()) {
        if (pos < int(srcStored.size()))
            map[dst.indexOf(f.name)] = srcStored[pos];
        ++pos;
    }
    return map;
}

}  // namespace

int BatchMove(DataSet &source, Table &destination, BatchMode mode, BatchMapping mapping)
{
    const bool sourceWasActive = source.Active();
    source.Open();
    const bool destWasActive = destination.Active();
    destination.Open();
    destination.CheckBrowseMode();
    const std::vector<int> map = mapFields(source.layout(), destination.layout(), mapping);
    const Bookmark mark = source.GetBookmark();
    source.DisableControls();
    destination.DisableControls();
    int count = 0;
    auto restore = [&] {
        source.EnableControls();
        destination.EnableControls();
        if (!sourceWasActive)
            source.Close();
        else if (source.BookmarkValid(mark))
            source.GotoBookmark(mark);
        if (!destWasActive)
            destination.Close();
    };
    try {
        Transaction tx(destination.database());
        if (mode == BatchMode::Copy)
            destination.database().exec(QStringLiteral("DELETE FROM %1").arg(destination.qualifiedName()));
        // Events of the destination do not run for copied rows.
        auto beforePost = std::exchange(destination.BeforePost, nullptr);
        auto afterPost = std::exchange(destination.AfterPost, nullptr);
        auto onNew = std::exchange(destination.OnNewRecord, nullptr);
        auto beforeInsert = std::exchange(destination.BeforeInsert, nullptr);
        auto afterInsert = std::exchange(destination.AfterInsert, nullptr);
        auto putBack = [&] {
            destination.BeforePost = beforePost;
            destination.AfterPost = afterPost;
            destination.OnNewRecord = onNew;
            destination.BeforeInsert = beforeInsert;
            destination.AfterInsert = afterInsert;
        };
        try {
            for (source.First(); !source.Eof(); source.Next()) {
                destination.Append();
                for (int i = 0; i < destination.FieldCount(); ++i)
                    if (map[i] >= 0)
                        destination.Fields(i).SetValue(source.Fields(map[i]).Value());
                destination.Post();
                ++count;
            }
        } catch (...) {
            putBack();
            throw;
        }
        putBack();
        tx.commit();
    } catch (...) {
        restore();
        throw;
    }
    destination.Refresh();
    restore();
    return count;
}

}  // namespace kv::store
