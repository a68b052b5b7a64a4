// The layout pass: walks the report's bands and the master dataset once,
// and under each printed master record the rows of its detail levels, and
// places every band on pages, breaking a page when a band does not fit
// above the page footer.

#include "platform/report/Document.h"
#include "platform/report/ItemText.h"
#include "platform/report/Report.h"
#include "platform/store/DataSource.h"
#include "platform/store/Table.h"

#include <deque>
#include <optional>

namespace kv::report {

namespace {

constexpr double kEpsilon = 1e-6;

// Opens a dataset of the walk when it is closed and keeps its controls still
// while the pass moves it; close() puts both back.
class DataSetSession {
public:
    DataSetSession(kv::store::DataSet &ds, const QString &reportName) : m_ds(ds)
    {
        if (!ds.Active()) {
            try {
                ds.Open();
            } catch (const AbortError &) {
                throw;
            } catch (const KovaldiError &e) {
                throw ReportError(QStringLiteral("Report \"%1\": the data set \"%2\" cannot be opened: %3")
                                      .arg(reportName, ds.Name(), e.message()));
            }
            m_opened = true;
        }
        ds.DisableControls();
    }
    ~DataSetSession()
    {
        if (m_done)
            return;
        // Unwinding from an error already in flight: put the dataset back as
        // far as it goes without hiding that error.
        try {
            close();
        } catch (...) {
        }
    }
    void close()
    {
        m_done = true;
        m_ds.EnableControls();
        if (m_opened)
            m_ds.Close();
    }

private:
    kv::store::DataSet &m_ds;
    bool m_opened = false;
    bool m_done = false;
};

std::size_t firstDifference(const std::vector<QVariant> &a, const std::vector<QVariant> &b)
{
    std::size_t i = 0;
    while (i < a.size() && a[i] == b[i])
        ++i;
    return i;
}

std::vector<int> numericFields(kv::store::DataSet &ds)
{
    std::vector<int> fields;
    for (int i = 0; i < ds.FieldCount(); ++i)
        if (kv::store::isNumericType(ds.Fields(i).DataType()))
            fields.push_back(i);
    return fields;
}

// Where a band's sums, counts and fields come from: a group level of the
// master data, or a detail level.
struct Scope {
    int group = 0;
    int level = 0;
};

// The page's bands and the master data outside its groups.
constexpr Scope kReportScope{};

Scope detailScope(const Detail &detail)
{
    return Scope{0, detail.level};
}

}  // namespace

class Layouter {
public:
    explicit Layouter(const Report &report) : m_report(report), m_ctx(report) {}

    Document run()
    {
        checkPage();
        const QDateTime moment = m_report.printDateTime;
        m_ctx.m_printDateTime = moment.isValid() ? moment : QDateTime::currentDateTime();
        m_ctx.m_totals.assign(m_report.groups().size() + 1, Context::Totals{});
        m_doc.title = m_report.name;
        // The master dataset and its details stay open from the title to the
        // last footer, which may all show their fields.
        std::deque<DataSetSession> sessions;
        if (const Band *master = m_report.masterData()) {
            sessions.emplace_back(*master->dataSet, m_report.name);
            m_numericFields.push_back(numericFields(*master->dataSet));
            resetTotals();
            for (const Detail *d = m_report.detail(); d; d = d->detail()) {
                checkLink(*d);
                sessions.emplace_back(*d->table, m_report.name);
                m_ctx.m_detailSets.push_back(d->table);
                m_ctx.m_detailTotals.emplace_back();
                m_numericFields.push_back(numericFields(*d->table));
            }
        }
        newPage();
        walkMasterData();
        if (const Band *summary = m_report.band(BandKind::Summary))
            flow(*summary);
        finishPage();
        resolveTotalPages();
        // The innermost first: each level then follows the one above it
        // again as that one's controls come back on.
        while (!sessions.empty()) {
            sessions.back().close();
            sessions.pop_back();
        }
        return std::move(m_doc);
    }

private:
    // Puts the context into a band's scope and back when it goes.
    class ScopeFor {
    public:
        ScopeFor(Context &ctx, Scope scope) : m_ctx(ctx), m_outer{ctx.m_scope, ctx.m_level}
        {
            ctx.m_scope = scope.group;
            ctx.m_level = scope.level;
        }
        ~ScopeFor()
        {
            m_ctx.m_scope = m_outer.group;
            m_ctx.m_level = m_outer.level;
        }
        ScopeFor(const ScopeFor &) = delete;
        ScopeFor &operator=(const ScopeFor &) = delete;

    private:
        Context &m_ctx;
        Scope m_outer;
    };

    // ---- pages

    const PageSetup &setup() const { return m_report.page; }

    [[noreturn]] void fail(const QString &what) const
    {
        throw ReportError(QStringLiteral("Report \"%1\": %2").arg(m_report.name, what));
    }

    void checkPage() const
    {
        if (setup().bandWidth() <= 0 || setup().height() - setup().margins.top - setup().margins.bottom <= 0)
            fail(QStringLiteral("the margins leave no room on the page"));
        if (contentRoom() <= 0)
            fail(QStringLiteral("the page header and footer leave no room for the other bands"));
    }

    static double declaredHeight(const Band *band) { return band ? band->height : 0; }

    // The room for data bands on a page without the title.
    double contentRoom() const
    {
        return setup().height() - setup().margins.top - setup().margins.bottom
               - declaredHeight(m_report.band(BandKind::PageHeader))
               - declaredHeight(m_report.band(BandKind::ColumnHeader))
               - declaredHeight(m_report.band(BandKind::PageFooter));
    }

    Page &page() { return m_doc.pages.back(); }

    void newPage()
    {
        Page &p = m_doc.pages.emplace_back();
        p.width = setup().width();
        p.height = setup().height();
        p.orientation = setup().orientation;
        m_ctx.m_page = m_doc.pageCount();
        m_y = setup().margins.top;
        m_bottom = p.height - setup().margins.bottom - declaredHeight(m_report.band(BandKind::PageFooter));
        if (m_doc.pageCount() == 1)
            if (const Band *title = m_report.band(BandKind::ReportTitle))
                stack(*title);
        if (const Band *header = m_report.band(BandKind::PageHeader))
            stack(*header);
        if (const Band *columns = m_report.band(BandKind::ColumnHeader))
            stack(*columns);
        if (m_y > m_bottom + kEpsilon)
            fail(QStringLiteral("the title and the page header and footer do not fit on the first page"));
        for (const Reprint &header : m_reprints)
            stack(*header.band, header.scope);
        m_contentTop = m_y;
    }

    void finishPage()
    {
        const Band *footer = m_report.band(BandKind::PageFooter);
        if (!footer)
            return;
        withBand(*footer, kReportScope, [&](const Band &band) {
            place(band, page().height - setup().margins.bottom - band.height);
        });
    }

    bool atPageTop() const { return m_y <= m_contentTop + kEpsilon; }

    // ---- bands

    // Runs the band's script on a copy and calls `print` with the band as it
    // prints, unless the script hid it. Returns whether it printed.
    template <typename Print>
    bool withBand(const Band &declared, Scope scope, Print print)
    {
        const ScopeFor restore(m_ctx, scope);
        if (!declared.beforePrint) {
            if (!declared.visible)
                return false;
            print(declared);
            return true;
        }
        Band band = declared;
        band.beforePrint(band, m_ctx);
        if (!band.visible)
            return false;
        print(band);
        return true;
    }

    // Places a band at the running position without breaking the page
    // (title and headers, which begin a page).
    void stack(const Band &declared, Scope scope = kReportScope)
    {
        withBand(declared, scope, [&](const Band &band) {
            place(band, m_y);
            m_y += band.height;
        });
    }

    // Places a band of the report's flow, on a new page when it does not fit
    // (together with `keepWith` mm of what must follow it).
    bool flow(const Band &declared, Scope scope = kReportScope, double keepWith = 0)
    {
        if (declared.items.empty() && declared.height <= 0)
            return true;
        return withBand(declared, scope, [&](const Band &band) {
            if (band.height > contentRoom() + kEpsilon)
                fail(QStringLiteral("the band \"%1\" (%2 mm) does not fit on a page (%3 mm free)")
                         .arg(band.name, QString::number(band.height), QString::number(contentRoom())));
            const bool fits = band.height + keepWith <= m_bottom - m_y + kEpsilon
                              || (atPageTop() && band.height <= m_bottom - m_y + kEpsilon);
            if (!fits || (band.startNewPage && !atPageTop())) {
                finishPage();
                newPage();
                if (band.height > m_bottom - m_y + kEpsilon)
                    fail(QStringLiteral("the band \"%1\" (%2 mm) does not fit on a page under the headers "
                                        "that print again (%3 mm free)")
                             .arg(band.name, QString::number(band.height), QString::number(m_bottom - m_y)));
            }
            place(band, m_y);
            m_y += band.height;
        });
    }

    void place(const Band &band, double top)
    {
        Page &p = page();
        p.bands.push_back(PlacedBand{band.kind, band.name, top, band.height});
        const int index = int(p.bands.size()) - 1;
        for (const Item &item : band.items)
            if (item.visible)
                page().items.push_back(placeItem(item, band, top, index));
    }

    PlacedItem placeItem(const Item &item, const Band &band, double top, int bandIndex)
    {
        PlacedItem placed;
        placed.kind = item.kind;
        placed.name = item.name;
        placed.band = bandIndex;
        placed.rect = RectMm{setup().margins.left + item.rect.left, top + item.rect.top, item.rect.width,
                             item.rect.height};
        placed.style = item.style;
        switch (item.kind) {
        case ItemKind::Text:
            placed.text = expandVariables(item.text, m_ctx, item);
            placed.pendingTotalPages = placed.text.contains(QLatin1String(kTotalPagesVariable));
            break;
        case ItemKind::Field:
            placed.text = item.expression ? formatValue(item.expression(m_ctx), item)
                                          : formatField(fieldOf(item, band), item);
            break;
        case ItemKind::Picture:
            placed.image = item.fieldName.isEmpty() ? item.image : pictureOf(item, band);
            break;
        case ItemKind::Line:
        case ItemKind::Box:
        case ItemKind::ShadedBox: break;
        }
        return placed;
    }

    kv::store::Field &fieldOf(const Item &item, const Band &band) const
    {
        kv::store::DataSet *ds = item.dataSet ? item.dataSet : m_ctx.dataSet();
        if (!ds)
            fail(QStringLiteral("the band \"%1\" reads the field \"%2\" but the report has no master data")
                     .arg(band.name, item.fieldName));
        if (!ds->Active())
            fail(QStringLiteral("the data set \"%1\" of the field \"%2\" is not open").arg(ds->Name(), item.fieldName));
        kv::store::Field *field = ds->FindField(item.fieldName);
        if (!field)
            fail(QStringLiteral("the band \"%1\" reads the field \"%2\", which the data set \"%3\" does not have")
                     .arg(band.name, item.fieldName, ds->Name()));
        return *field;
    }

    QImage pictureOf(const Item &item, const Band &band) const
    {
        const QByteArray bytes = fieldOf(item, band).AsBytes();
        QImage image;
        if (!bytes.isEmpty() && !image.loadFromData(bytes))
            fail(QStringLiteral("the field \"%1\" does not hold a picture that can be read").arg(item.fieldName));
        return image;
    }

    // ---- master data and groups

    void walkMasterData()
    {
        const Band *master = m_report.masterData();
        if (!master)
            return;
        kv::store::DataSet &ds = *master->dataSet;
        const Detail *detail = m_report.detail();
        const std::size_t levels = m_report.groups().size();
        std::vector<QVariant> keys;
        std::optional<kv::store::Bookmark> last;
        for (ds.First(); !ds.Eof(); ds.Next()) {
            follow(detail);
            if (!accepted(*master, kReportScope))
                continue;
            std::vector<QVariant> now = groupKeys();
            const std::size_t changed = last ? firstDifference(keys, now) : 0;
            if (last && changed < levels) {
                const kv::store::Bookmark here = ds.GetBookmark();
                moveTo(ds, *last, detail);  // the footers show the group's last record
                closeGroups(changed);
                moveTo(ds, here, detail);
            }
            const double keepWith = runStart(detail);
            if (!last || changed < levels)
                openGroups(changed, master->height + keepWith);
            if (flow(*master, kReportScope, keepWith)) {
                accumulate(m_ctx.m_totals, ds, 0);
                if (detail)
                    walkDetail(*detail);
            }
            last = ds.GetBookmark();
            keys = std::move(now);
        }
        if (last) {
            moveTo(ds, *last, detail);
            closeGroups(0);
        }
    }

    std::vector<QVariant> groupKeys()
    {
        std::vector<QVariant> keys;
        for (const auto &group : m_report.groups())
            keys.push_back(group->key ? group->key(m_ctx) : QVariant());
        return keys;
    }

    void openGroups(std::size_t from, double keepWith)
    {
        const auto &groups = m_report.groups();
        for (std::size_t i = from; i < groups.size(); ++i) {
            m_ctx.m_totals[i + 1] = emptyTotals(0);
            openHeader(groups[i]->header, Scope{int(i + 1), 0}, keepWith);
        }
    }

    void closeGroups(std::size_t from)
    {
        const auto &groups = m_report.groups();
        for (std::size_t i = groups.size(); i-- > from;)
            closeFooter(groups[i]->header, groups[i]->footer, Scope{int(i + 1), 0});
    }

    // ---- detail levels

    // Prints the rows of a detail level under the record just printed above
    // it, each followed by its own rows of the level below.
    void walkDetail(const Detail &detail)
    {
        kv::store::Table &ds = *detail.table;
        const Scope scope = detailScope(detail);
        const Detail *below = detail.detail();
        Context::Totals &totals = m_ctx.m_detailTotals[std::size_t(detail.level) - 1];
        totals = emptyTotals(detail.level);
        std::optional<kv::store::Bookmark> last;
        for (ds.First(); !ds.Eof(); ds.Next()) {
            follow(below);
            if (!accepted(detail.data, scope))
                continue;
            const double keepWith = runStart(below);
            if (!last)
                openHeader(detail.header, scope, detail.data.height + keepWith);
            if (flow(detail.data, scope, keepWith)) {
                accumulate(totals, ds, detail.level);
                if (below)
                    walkDetail(*below);
            }
            last = ds.GetBookmark();
        }
        if (!last)
            return;
        moveTo(ds, *last, below);  // the footer shows the run's last row
        closeFooter(detail.header, detail.footer, scope);
    }

    // A detail that is not linked to the dataset above it would print the
    // same rows under every record, or rows of other records.
    void checkLink(const Detail &detail) const
    {
        const Band *master = m_report.masterData();
        const kv::store::DataSet *above = detail.level == 1 ? master->dataSet : m_ctx.m_detailSets.back();
        const kv::store::DataSource *source = detail.table->MasterSource();
        if (!source || source->dataSet() != above || detail.table->MasterFields().trimmed().isEmpty())
            fail(QStringLiteral("the detail data \"%1\" is not linked to the data set \"%2\" above it")
                     .arg(detail.table->Name(), above->Name()));
    }

    // Brings a detail level to the record now current above it.
    static void follow(const Detail *detail)
    {
        if (detail)
            detail->table->FollowMaster();
    }

    static void moveTo(kv::store::DataSet &ds, kv::store::Bookmark bookmark, const Detail *below)
    {
        ds.GotoBookmark(bookmark);
        follow(below);
    }

    // What a record's band keeps with it on its page: the header and first
    // row of the level below, when that level has rows under the record.
    static double runStart(const Detail *below)
    {
        if (!below || below->table->IsEmpty())
            return 0;
        return below->header.height + below->data.height;
    }

    bool accepted(const Band &data, Scope scope)
    {
        if (!data.filter)
            return true;
        const ScopeFor inScope(m_ctx, scope);
        return data.filter(m_ctx);
    }

    // ---- headers that print again on later pages

    void openHeader(const Band &header, Scope scope, double keepWith)
    {
        if (flow(header, scope, keepWith) && header.reprintOnNewPage)
            m_reprints.push_back(Reprint{&header, scope});
    }

    void closeFooter(const Band &header, const Band &footer, Scope scope)
    {
        flow(footer, scope);
        if (!m_reprints.empty() && m_reprints.back().band == &header)
            m_reprints.pop_back();
    }

    // ---- totals

    Context::Totals emptyTotals(int level) const
    {
        const kv::store::DataSet *ds =
            level == 0 ? m_report.masterData()->dataSet : m_ctx.m_detailSets[std::size_t(level) - 1];
        const int fields = ds->Active() ? ds->FieldCount() : 0;
        return Context::Totals{std::vector<long double>(std::size_t(fields), 0.0L), 0};
    }

    void resetTotals()
    {
        for (Context::Totals &totals : m_ctx.m_totals)
            totals = emptyTotals(0);
    }

    void accumulate(std::vector<Context::Totals> &scopes, kv::store::DataSet &ds, int level)
    {
        for (Context::Totals &totals : scopes)
            accumulate(totals, ds, level);
    }

    void accumulate(Context::Totals &totals, kv::store::DataSet &ds, int level)
    {
        ++totals.count;
        for (int i : m_numericFields[std::size_t(level)])
            totals.sums[std::size_t(i)] += ds.Fields(i).AsFloat();
    }

    void resolveTotalPages()
    {
        const QString total = QString::number(m_doc.pageCount());
        for (Page &p : m_doc.pages)
            for (PlacedItem &item : p.items)
                if (item.pendingTotalPages) {
                    item.text.replace(QLatin1String(kTotalPagesVariable), total);
                    item.pendingTotalPages = false;
                }
    }

    const Report &m_report;
    Context m_ctx;
    Document m_doc;
    double m_y = 0;           // where the next band goes, mm from the sheet's top
    double m_bottom = 0;      // where the page footer begins
    double m_contentTop = 0;  // below the page's headers
    std::vector<std::vector<int>> m_numericFields;  // by detail level, 0 the master data
    struct Reprint {
        const Band *band;
        Scope scope;
    };
    std::vector<Reprint> m_reprints;  // open headers that print again on a new page
};

Document Prepare(const Report &report)
{
    return Layouter(report).run();
}

}  // namespace kv::report
