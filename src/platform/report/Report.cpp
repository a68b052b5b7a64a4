#include "platform/report/Report.h"

#include "platform/store/Table.h"

#include <algorithm>

namespace kv::report {

namespace {

struct Sheet {
    double width;
    double height;
};

Sheet portraitSheet(const PageSetup &page)
{
    switch (page.paper) {
    case PaperSize::A4: return {210, 297};
    case PaperSize::A5: return {148, 210};
    case PaperSize::Custom: break;
    }
    return {page.customWidth, page.customHeight};
}

bool isSingleBand(BandKind kind)
{
    switch (kind) {
    case BandKind::ReportTitle:
    case BandKind::PageHeader:
    case BandKind::ColumnHeader:
    case BandKind::Summary:
    case BandKind::PageFooter: return true;
    case BandKind::MasterData:
    case BandKind::GroupHeader:
    case BandKind::GroupFooter:
    case BandKind::DetailHeader:
    case BandKind::DetailData:
    case BandKind::DetailFooter: break;
    }
    return false;
}

}  // namespace

double PageSetup::width() const
{
    const Sheet s = portraitSheet(*this);
    return orientation == Orientation::Landscape ? s.height : s.width;
}

double PageSetup::height() const
{
    const Sheet s = portraitSheet(*this);
    return orientation == Orientation::Landscape ? s.width : s.height;
}

Item &Item::setText(const QString &t)
{
    kind = ItemKind::Text;
    text = t;
    expression = nullptr;
    fieldName.clear();
    dataSet = nullptr;
    return *this;
}

Item &Item::setValue(const QVariant &value)
{
    kind = ItemKind::Field;
    expression = [value](Context &) { return value; };
    fieldName.clear();
    dataSet = nullptr;
    return *this;
}

QString bandKindName(BandKind kind)
{
    switch (kind) {
    case BandKind::ReportTitle: return QStringLiteral("ReportTitle");
    case BandKind::PageHeader: return QStringLiteral("PageHeader");
    case BandKind::ColumnHeader: return QStringLiteral("ColumnHeader");
    case BandKind::MasterData: return QStringLiteral("MasterData");
    case BandKind::GroupHeader: return QStringLiteral("GroupHeader");
    case BandKind::GroupFooter: return QStringLiteral("GroupFooter");
    case BandKind::DetailHeader: return QStringLiteral("DetailHeader");
    case BandKind::DetailData: return QStringLiteral("DetailData");
    case BandKind::DetailFooter: return QStringLiteral("DetailFooter");
    case BandKind::Summary: return QStringLiteral("Summary");
    case BandKind::PageFooter: return QStringLiteral("PageFooter");
    }
    return QString();
}

// ---- Band

Band::Band(BandKind kind, double height, const QString &name)
    : kind(kind), name(name.isEmpty() ? bandKindName(kind) : name), height(height)
{
}

Item &Band::add(ItemKind itemKind, const RectMm &rect)
{
    Item &item = items.emplace_back();
    item.kind = itemKind;
    item.rect = rect;
    return item;
}

Item &Band::addText(const RectMm &rect, const QString &text)
{
    Item &item = add(ItemKind::Text, rect);
    item.text = text;
    return item;
}

Item &Band::addField(const RectMm &rect, const QString &fieldName, kv::store::DataSet *dataSet)
{
    Item &item = add(ItemKind::Field, rect);
    item.fieldName = fieldName;
    item.dataSet = dataSet;
    item.name = fieldName;
    return item;
}

Item &Band::addExpression(const RectMm &rect, Expression expression)
{
    Item &item = add(ItemKind::Field, rect);
    item.expression = std::move(expression);
    return item;
}

Item &Band::addLine(double left, double top, double width, double height)
{
    return add(ItemKind::Line, RectMm{left, top, width, height});
}

Item &Band::addBox(const RectMm &rect)
{
    return add(ItemKind::Box, rect);
}

Item &Band::addShadedBox(const RectMm &rect, const QColor &fill)
{
    return add(ItemKind::ShadedBox, rect).setFill(fill);
}

Item &Band::addPicture(const RectMm &rect, const QImage &image)
{
    Item &item = add(ItemKind::Picture, rect);
    item.image = image;
    return item;
}

Item &Band::addPictureField(const RectMm &rect, const QString &fieldName, kv::store::DataSet *dataSet)
{
    Item &item = add(ItemKind::Picture, rect);
    item.fieldName = fieldName;
    item.dataSet = dataSet;
    item.name = fieldName;
    return item;
}

Item *Band::findItem(const QString &itemName)
{
    auto it = std::find_if(items.begin(), items.end(), [&](const Item &i) { return i.name == itemName; });
    return it == items.end() ? nullptr : &*it;
}

Item &Band::item(const QString &itemName)
{
    if (Item *found = findItem(itemName))
        return *found;
    throw ReportError(QStringLiteral("Band \"%1\" has no item \"%2\"").arg(name, itemName));
}

// ---- Detail

namespace {

Band levelBand(BandKind kind, double height, int level)
{
    return Band(kind, height, bandKindName(kind) + QString::number(level));
}

}  // namespace

Detail::Detail(kv::store::Table &table, int level, double height, double headerHeight, double footerHeight)
    : table(&table),
      level(level),
      header(levelBand(BandKind::DetailHeader, headerHeight, level)),
      data(levelBand(BandKind::DetailData, height, level)),
      footer(levelBand(BandKind::DetailFooter, footerHeight, level))
{
    data.dataSet = &table;
}

Detail &Detail::addDetail(kv::store::Table &detailTable, double height, double headerHeight, double footerHeight)
{
    if (m_detail)
        throw ReportError(QStringLiteral("The detail level %1 (\"%2\") already has a level under it")
                              .arg(QString::number(level), table->Name()));
    m_detail = std::make_unique<Detail>(detailTable, level + 1, height, headerHeight, footerHeight);
    return *m_detail;
}

// ---- Report

Report::Report(const QString &name) : name(name) {}

Band &Report::addBand(BandKind kind, double height)
{
    if (!isSingleBand(kind))
        throw ReportError(QStringLiteral("Report \"%1\": a %2 band is added with its own call")
                              .arg(name, bandKindName(kind)));
    if (band(kind))
        throw ReportError(QStringLiteral("Report \"%1\" already has a %2 band").arg(name, bandKindName(kind)));
    m_bands.push_back(std::make_unique<Band>(kind, height, QString()));
    return *m_bands.back();
}

Band &Report::addMasterData(kv::store::DataSet &dataSet, double height)
{
    if (m_master)
        throw ReportError(QStringLiteral("Report \"%1\" already has a MasterData band").arg(name));
    m_master = std::make_unique<Band>(BandKind::MasterData, height, QString());
    m_master->dataSet = &dataSet;
    return *m_master;
}

Group &Report::addGroup(Expression key, double headerHeight, double footerHeight)
{
    const QString level = QString::number(m_groups.size() + 1);
    m_groups.push_back(std::make_unique<Group>(Group{
        std::move(key),
        Band(BandKind::GroupHeader, headerHeight, QStringLiteral("GroupHeader") + level),
        Band(BandKind::GroupFooter, footerHeight, QStringLiteral("GroupFooter") + level),
    }));
    return *m_groups.back();
}

Group &Report::addGroup(const QString &fieldName, double headerHeight, double footerHeight)
{
    return addGroup([fieldName](Context &c) { return c.value(fieldName); }, headerHeight, footerHeight);
}

Detail &Report::addDetail(kv::store::Table &table, double height, double headerHeight, double footerHeight)
{
    if (!m_master)
        throw ReportError(QStringLiteral("Report \"%1\": a detail is added after the MasterData band").arg(name));
    if (m_detail)
        throw ReportError(QStringLiteral("Report \"%1\" already has a detail under the MasterData band").arg(name));
    m_detail = std::make_unique<Detail>(table, 1, height, headerHeight, footerHeight);
    return *m_detail;
}

Band *Report::band(BandKind kind) const
{
    for (const auto &b : m_bands)
        if (b->kind == kind)
            return b.get();
    return nullptr;
}

// ---- Context

QVariant Context::variable(const QString &name) const
{
    const auto it = m_report->variables.constFind(name);
    if (it == m_report->variables.constEnd())
        throw ReportError(QStringLiteral("Report \"%1\": the variable \"%2\" is not set").arg(m_report->name, name));
    return *it;
}

bool Context::hasVariable(const QString &name) const
{
    return m_report->variables.contains(name);
}

kv::store::DataSet *Context::master() const
{
    const Band *band = m_report->masterData();
    return band ? band->dataSet : nullptr;
}

kv::store::DataSet *Context::dataSet() const
{
    if (m_level > 0 && std::size_t(m_level) <= m_detailSets.size())
        return m_detailSets[std::size_t(m_level) - 1];
    return master();
}

QString Context::dataSetTitle() const
{
    if (m_level == 0)
        return QStringLiteral("the master data");
    const kv::store::DataSet *ds = dataSet();
    return QStringLiteral("the detail data \"%1\"").arg(ds ? ds->Name() : QString());
}

const Context::Totals *Context::scopeTotals() const
{
    if (m_level > 0)
        return std::size_t(m_level) <= m_detailTotals.size() ? &m_detailTotals[std::size_t(m_level) - 1] : nullptr;
    return std::size_t(m_scope) < m_totals.size() ? &m_totals[std::size_t(m_scope)] : nullptr;
}

QVariant Context::value(const QString &fieldName) const
{
    kv::store::DataSet *ds = dataSet();
    kv::store::Field *field = ds ? ds->FindField(fieldName) : nullptr;
    if (!field)
        throw ReportError(QStringLiteral("Report \"%1\": %3 has no field \"%2\"")
                              .arg(m_report->name, fieldName, dataSetTitle()));
    return field->Value();
}

int Context::line() const
{
    if (m_level > 0)
        return count() + 1;
    return m_totals.empty() ? 0 : m_totals.front().count + 1;
}

double Context::sum(const QString &fieldName) const
{
    kv::store::DataSet *ds = dataSet();
    kv::store::Field *field = ds ? ds->FindField(fieldName) : nullptr;
    if (!field)
        throw ReportError(QStringLiteral("Report \"%1\": Sum(%2): %3 has no field \"%2\"")
                              .arg(m_report->name, fieldName, dataSetTitle()));
    if (!kv::store::isNumericType(field->DataType()))
        throw ReportError(QStringLiteral("Report \"%1\": Sum(%2): the field is not a number")
                              .arg(m_report->name, fieldName));
    const Totals *totals = scopeTotals();
    const size_t index = size_t(field->Index());
    return totals && index < totals->sums.size() ? double(totals->sums[index]) : 0.0;
}

int Context::count() const
{
    const Totals *totals = scopeTotals();
    return totals ? totals->count : 0;
}

Expression sumOf(const QString &fieldName)
{
    return [fieldName](Context &c) { return QVariant(c.sum(fieldName)); };
}

Expression countOf()
{
    return [](Context &c) { return QVariant(c.count()); };
}

}  // namespace kv::report
