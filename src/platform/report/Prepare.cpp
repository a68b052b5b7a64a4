// The layout pass: walks the report's bands and the master dataset once and
// places every band on pages, breaking a page when a band does not fit
// above the page footer.

#include "platform/report/Document.h"
#include "platform/report/ItemText.h"
#include "platform/report/Report.h"
#include "platform/store/DataSet.h"

#include <optional>

namespace kv::report {

namespace {

constexpr double kEpsilon = 1e-6;

// Opens the master dataset when it is closed and keeps its controls still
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
        // The master dataset stays open from the title to the last footer,
        // which may all show its fields.
        std::optional<DataSetSession> session;
        if (const Band *master = m_report.masterData()) {
            session.emplace(*master->dataSet, m_report.name);
            prepareTotals(*master->dataSet);
        }
        newPage();
        walkMasterData();
        if (const Band *summary = m_report.band(BandKind::Summary))
            flow(*summary, 0);
        finishPage();
        resolveTotalPages();
        if (session)
            session->close();
        return std::move(m_doc);
    }

private:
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
                stack(*title, 0);
        if (const Band *header = m_report.band(BandKind::PageHeader))
            stack(*header, 0);
        if (const Band *columns = m_report.band(BandKind::ColumnHeader))
            stack(*columns, 0);
        if (m_y > m_bottom + kEpsilon)
            fail(QStringLiteral("the title and the page header and footer do not fit on the first page"));
        m_contentTop = m_y;
    }

    void finishPage()
    {
        const Band *footer = m_report.band(BandKind::PageFooter);
        if (!footer)
            return;
        withBand(*footer, 0, [&](const Band &band) {
            place(band, page().height - setup().margins.bottom - band.height);
        });
    }

    bool atPageTop() const { return m_y <= m_contentTop + kEpsilon; }

    // ---- bands

    // Runs the band's script on a copy and calls `print` with the band as it
    // prints, unless the script hid it. Returns whether it printed.
    template <typename Print>
    bool withBand(const Band &declared, int scope, Print print)
    {
        const int outerScope = m_ctx.m_scope;
        m_ctx.m_scope = scope;
        struct Restore {
            Context &ctx;
            int scope;
            ~Restore() { ctx.m_scope = scope; }
        } restore{m_ctx, outerScope};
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
    void stack(const Band &declared, int scope)
    {
        withBand(declared, scope, [&](const Band &band) {
            place(band, m_y);
            m_y += band.height;
        });
    }

    // Places a band of the report's flow, on a new page when it does not fit
    // (together with `keepWith` mm of what must follow it).
    bool flow(const Band &declared, int scope, double keepWith = 0)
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
        const Band *master = m_report.masterData();
        kv::store::DataSet *ds = item.dataSet ? item.dataSet : (master ? master->dataSet : nullptr);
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
        const std::size_t levels = m_report.groups().size();
        std::vector<QVariant> keys;
        std::optional<kv::store::Bookmark> last;
        for (ds.First(); !ds.Eof(); ds.Next()) {
            if (master->filter && !master->filter(m_ctx))
                continue;
            std::vector<QVariant> now = groupKeys();
            const std::size_t changed = last ? firstDifference(keys, now) : 0;
            if (last && changed < levels) {
                const kv::store::Bookmark here = ds.GetBookmark();
                ds.GotoBookmark(*last);  // the footers show the group's last record
                closeGroups(changed);
                ds.GotoBookmark(here);
            }
            if (!last || changed < levels)
                openGroups(changed, master->height);
            if (flow(*master, 0))
                accumulate(ds);
            last = ds.GetBookmark();
            keys = std::move(now);
        }
        if (last) {
            ds.GotoBookmark(*last);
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

    void openGroups(std::size_t from, double masterHeight)
    {
        const auto &groups = m_report.groups();
        for (std::size_t i = from; i < groups.size(); ++i) {
            resetTotals(i + 1);
            flow(groups[i]->header, int(i + 1), masterHeight);
        }
    }

    void closeGroups(std::size_t from)
    {
        const auto &groups = m_report.groups();
        for (std::size_t i = groups.size(); i-- > from;)
            flow(groups[i]->footer, int(i + 1));
    }

    void prepareTotals(kv::store::DataSet &ds)
    {
        m_numericFields.clear();
        for (int i = 0; i < ds.FieldCount(); ++i)
            if (kv::store::isNumericType(ds.Fields(i).DataType()))
                m_numericFields.push_back(i);
        for (std::size_t level = 0; level < m_ctx.m_totals.size(); ++level)
            resetTotals(level);
    }

    void resetTotals(std::size_t level)
    {
        const Band *master = m_report.masterData();
        const int fields = master && master->dataSet->Active() ? master->dataSet->FieldCount() : 0;
        m_ctx.m_totals[level] = Context::Totals{std::vector<long double>(std::size_t(fields), 0.0L), 0};
    }

    void accumulate(kv::store::DataSet &ds)
    {
        for (Context::Totals &totals : m_ctx.m_totals) {
            ++totals.count;
            for (int i : m_numericFields)
                totals.sums[std::size_t(i)] += ds.Fields(i).AsFloat();
        }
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
    std::vector<int> m_numericFields;
};

Document Prepare(const Report &report)
{
    return Layouter(report).run();
}

}  // namespace kv::report
