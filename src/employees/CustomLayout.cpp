#include "employees/CustomLayout.h"

#include "data/TaxNumber.h"
#include "platform/rtl/Errors.h"
#include "platform/rtl/RtlErrors.h"
#include "platform/rtl/NumberText.h"
#include "platform/store/ClientDataSet.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Table.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <cmath>

namespace kv::employees {

using report::HAlign;
using store::FieldType;

namespace {

const QString kFormatName = QStringLiteral("kovaldi-employee-report");
constexpr double kMaxMillimetres = 420;  // beyond the longest side of an A4 sheet
constexpr int kMaxItems = 2000;
constexpr int kMaxTextLength = 1000;

struct InfoField {
    const char *name;
    FieldType type;
    int size;
    const char *source;
};

// "Employee Info" and the fields of AANSTEL.DB they come from.
const InfoField kInfoFields[] = {
    {"Nr", FieldType::Integer, 0, "Nommer"},
    {"Full Name", FieldType::String, 120, "Van & voorletters"},
    {"ID Nr", FieldType::String, 20, "ID nommer"},
    {"Pasport Nr", FieldType::String, 20, "Paspoortno"},
    {"Workgroup", FieldType::String, 20, "Werkspan"},
    {"Department", FieldType::String, 20, "Departement"},
    {"Job Name", FieldType::String, 20, "Posbenaming"},
    {"Active", FieldType::String, 8, "Aktief"},
    {"Sex", FieldType::String, 10, "Geslag"},
    {"Birth Date", FieldType::Date, 0, "Geboortedatum"},
    {"Work Hours", FieldType::Float, 0, "Werksure"},
    {"Tariff", FieldType::Float, 0, "Uurtarief"},
    {"Grading", FieldType::String, 20, "Gradering"},
    {"Bank Name", FieldType::String, 30, "Bank"},
    {"Bank Acc Nr", FieldType::String, 20, "Bankrekeningnr"},
    {"Acc Type", FieldType::String, 20, "Tipe rekening"},
    {"Income Tax Nr", FieldType::String, 20, "Belasting nr"},
};

const char *const kBandNames[kCustomBands] = {"title", "pageHeader", "masterData", "summary", "pageFooter"};
const char *const kKindNames[] = {"text", "field", "line", "box"};
const char *const kAlignNames[] = {"left", "center", "right"};

// ---- reading a file: every key known, every value checked

class LayoutReader {
public:
    explicit LayoutReader(const QString &fileName) : m_file(fileName) {}

    [[noreturn]] void refuse(const QString &where, const QString &why) const
    {
        throw KovaldiError(QStringLiteral("The report layout \"%1\" cannot be opened: %2 %3. Nothing was loaded.")
                               .arg(m_file, where, why));
    }

    void onlyKeys(const QJsonObject &object, const QStringList &allowed, const QString &where) const
    {
        for (auto it = object.begin(); it != object.end(); ++it)
            if (!allowed.contains(it.key()))
                refuse(where, QStringLiteral("holds the key \"%1\", which a layout may not hold").arg(it.key()));
    }

    QJsonObject object(const QJsonObject &parent, const QString &key, const QString &where) const
    {
        const QJsonValue value = parent.value(key);
        if (!value.isObject())
            refuse(where + QLatin1Char('.') + key, QStringLiteral("is missing or not an object"));
        return value.toObject();
    }

    double number(const QJsonObject &parent, const QString &key, const QString &where, double least, double most) const
    {
        const QJsonValue value = parent.value(key);
        if (!value.isDouble() || !std::isfinite(value.toDouble()) || value.toDouble() < least
            || value.toDouble() > most)
            refuse(where + QLatin1Char('.') + key,
                   QStringLiteral("must be a number from %1 to %2").arg(least).arg(most));
        return value.toDouble();
    }

    QString text(const QJsonObject &parent, const QString &key, const QString &where, bool required = false) const
    {
        const QJsonValue value = parent.value(key);
        if (value.isUndefined() && !required)
            return {};
        if (!value.isString() || value.toString().size() > kMaxTextLength)
            refuse(where + QLatin1Char('.') + key,
                   QStringLiteral("must be a text of at most %1 characters").arg(kMaxTextLength));
        return value.toString();
    }

    bool flag(const QJsonObject &parent, const QString &key, const QString &where) const
    {
        const QJsonValue value = parent.value(key);
        if (value.isUndefined())
            return false;
        if (!value.isBool())
            refuse(where + QLatin1Char('.') + key, QStringLiteral("must be true or false"));
        return value.toBool();
    }

    template <size_t N>
    int choice(const QJsonObject &parent, const QString &key, const QString &where, const char *const (&names)[N]) const
    {
        const QString value = text(parent, key, where, true);
        for (size_t i = 0; i < N; ++i)
            if (value == QLatin1String(names[i]))
                return int(i);
        refuse(where + QLatin1Char('.') + key, QStringLiteral("has the unknown value \"%1\"").arg(value));
    }

    CustomLayout read(const QByteArray &json) const
    {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(json, &error);
        if (error.error != QJsonParseError::NoError || !document.isObject())
            refuse(QStringLiteral("its text"), QStringLiteral("is not a layout file (%1)").arg(error.errorString()));
        const QJsonObject root = document.object();
        onlyKeys(root, {"format", "version", "page", "bands", "items"}, QStringLiteral("the file"));
        if (text(root, QStringLiteral("format"), QStringLiteral("the file"), true) != kFormatName)
            refuse(QStringLiteral("the file"), QStringLiteral("is not an employee report layout"));
        const double version = number(root, QStringLiteral("version"), QStringLiteral("the file"), 1, 1e6);
        if (version != std::floor(version) || version > CustomLayout::kVersion)
            refuse(QStringLiteral("the file"), QStringLiteral("is of version %1, newer than this program reads (%2)")
                                                   .arg(version)
                                                   .arg(CustomLayout::kVersion));
        CustomLayout layout;
        readPage(object(root, QStringLiteral("page"), QStringLiteral("the file")), layout);
        readBands(object(root, QStringLiteral("bands"), QStringLiteral("the file")), layout);
        const QJsonValue items = root.value(QStringLiteral("items"));
        if (!items.isArray() || items.toArray().size() > kMaxItems)
            refuse(QStringLiteral("items"), QStringLiteral("must be a list of at most %1 items").arg(kMaxItems));
        const QJsonArray list = items.toArray();
        for (int i = 0; i < list.size(); ++i) {
            const QString where = QStringLiteral("item %1").arg(i + 1);
            if (!list[i].isObject())
                refuse(where, QStringLiteral("is not an object"));
            layout.items.push_back(readItem(list[i].toObject(), where));
        }
        return layout;
    }

private:
    void readPage(const QJsonObject &page, CustomLayout &layout) const
    {
        const QString where = QStringLiteral("page");
        onlyKeys(page, {"orientation", "margins"}, where);
        const char *const orientations[] = {"portrait", "landscape"};
        layout.orientation = report::Orientation(choice(page, QStringLiteral("orientation"), where, orientations));
        const QJsonObject margins = object(page, QStringLiteral("margins"), where);
        onlyKeys(margins, {"left", "top", "right", "bottom"}, where + QStringLiteral(".margins"));
        const QString m = where + QStringLiteral(".margins");
        layout.margins = {
            number(margins, QStringLiteral("left"), m, 0, 50), number(margins, QStringLiteral("top"), m, 0, 50),
            number(margins, QStringLiteral("right"), m, 0, 50), number(margins, QStringLiteral("bottom"), m, 0, 50)};
    }

    void readBands(const QJsonObject &bands, CustomLayout &layout) const
    {
        QStringList names;
        for (const char *name : kBandNames)
            names << QString::fromLatin1(name);
        onlyKeys(bands, names, QStringLiteral("bands"));
        for (int b = 0; b < kCustomBands; ++b) {
            const QString where = QStringLiteral("bands.") + names[b];
            const QJsonObject band = object(bands, names[b], QStringLiteral("bands"));
            onlyKeys(band, {"height"}, where);
            layout.bandHeights[size_t(b)] = number(band, QStringLiteral("height"), where, 0, 200);
        }
    }

    CustomItem readItem(const QJsonObject &object, const QString &where) const
    {
        onlyKeys(object, {"kind", "band", "left", "top", "width", "height", "text", "field", "font", "align", "format"},
                 where);
        CustomItem item;
        item.kind = CustomItemKind(choice(object, QStringLiteral("kind"), where, kKindNames));
        item.band = CustomBand(choice(object, QStringLiteral("band"), where, kBandNames));
        item.rect = {number(object, QStringLiteral("left"), where, 0, kMaxMillimetres),
                     number(object, QStringLiteral("top"), where, 0, kMaxMillimetres),
                     number(object, QStringLiteral("width"), where, 0, kMaxMillimetres),
                     number(object, QStringLiteral("height"), where, 0, kMaxMillimetres)};
        item.text = text(object, QStringLiteral("text"), where);
        item.fieldName = text(object, QStringLiteral("field"), where);
        if (item.kind == CustomItemKind::Field && !employeeInfoFields().contains(item.fieldName))
            refuse(where + QStringLiteral(".field"),
                   QStringLiteral("names \"%1\", which is no field of \"Employee Info\"").arg(item.fieldName));
        if (object.contains(QStringLiteral("align")))
            item.align = HAlign(choice(object, QStringLiteral("align"), where, kAlignNames));
        item.displayFormat = text(object, QStringLiteral("format"), where);
        if (object.contains(QStringLiteral("font"))) {
            const QString f = where + QStringLiteral(".font");
            const QJsonObject font = this->object(object, QStringLiteral("font"), where);
            onlyKeys(font, {"family", "size", "bold", "italic", "underline"}, f);
            item.font.family = text(font, QStringLiteral("family"), f, true);
            item.font.size = number(font, QStringLiteral("size"), f, 4, 72);
            item.font.bold = flag(font, QStringLiteral("bold"), f);
            item.font.italic = flag(font, QStringLiteral("italic"), f);
            item.font.underline = flag(font, QStringLiteral("underline"), f);
        }
        return item;
    }

    QString m_file;
};

QJsonObject itemJson(const CustomItem &item)
{
    QJsonObject object{{"kind", QLatin1String(kKindNames[int(item.kind)])},
                       {"band", QLatin1String(kBandNames[int(item.band)])},
                       {"left", item.rect.left},
                       {"top", item.rect.top},
                       {"width", item.rect.width},
                       {"height", item.rect.height},
                       {"align", QLatin1String(kAlignNames[int(item.align)])},
                       {"font", QJsonObject{{"family", item.font.family},
                                            {"size", item.font.size},
                                            {"bold", item.font.bold},
                                            {"italic", item.font.italic},
                                            {"underline", item.font.underline}}}};
    if (!item.text.isEmpty())
        object.insert(QStringLiteral("text"), item.text);
    if (!item.fieldName.isEmpty())
        object.insert(QStringLiteral("field"), item.fieldName);
    if (!item.displayFormat.isEmpty())
        object.insert(QStringLiteral("format"), item.displayFormat);
    return object;
}

report::BandKind bandKindOf(CustomBand band)
{
    switch (band) {
    case CustomBand::Title: return report::BandKind::ReportTitle;
    case CustomBand::PageHeader: return report::BandKind::PageHeader;
    case CustomBand::MasterData: return report::BandKind::MasterData;
    case CustomBand::Summary: return report::BandKind::Summary;
    case CustomBand::PageFooter: break;
    }
    return report::BandKind::PageFooter;
}

void addItem(report::Band &band, const CustomItem &item, store::DataSet &info)
{
    report::Item *placed = nullptr;
    switch (item.kind) {
    case CustomItemKind::Text: placed = &band.addText(item.rect, item.text); break;
    case CustomItemKind::Field: placed = &band.addField(item.rect, item.fieldName, &info); break;
    case CustomItemKind::Line:
        placed = &band.addLine(item.rect.left, item.rect.top, item.rect.width, item.rect.height);
        break;
    case CustomItemKind::Box: placed = &band.addBox(item.rect); break;
    }
    placed->setFont(item.font).setAlignment(item.align);
    if (!item.displayFormat.isEmpty())
        placed->setFormat(item.displayFormat);
}

}  // namespace

bool CustomItem::operator==(const CustomItem &other) const
{
    const auto fontKey = [](const report::Font &f) {
        return std::tuple(f.family, f.size, f.bold, f.italic, f.underline);
    };
    const auto rectKey = [](const report::RectMm &r) { return std::tuple(r.left, r.top, r.width, r.height); };
    return kind == other.kind && band == other.band && rectKey(rect) == rectKey(other.rect) && text == other.text
           && fieldName == other.fieldName && fontKey(font) == fontKey(other.font) && align == other.align
           && displayFormat == other.displayFormat;
}

bool CustomLayout::operator==(const CustomLayout &other) const
{
    const auto marginKey = [](const report::Margins &m) { return std::tuple(m.left, m.top, m.right, m.bottom); };
    return orientation == other.orientation && marginKey(margins) == marginKey(other.margins)
           && bandHeights == other.bandHeights && items == other.items;
}

QString customBandCaption(CustomBand band)
{
    const char *const captions[kCustomBands] = {"Report title", "Page header", "Master data", "Summary", "Page footer"};
    return QString::fromLatin1(captions[int(band)]);
}

QStringList employeeInfoFields()
{
    QStringList names;
    for (const InfoField &f : kInfoFields)
        names << QString::fromLatin1(f.name);
    return names;
}

void fillEmployeeInfo(store::Table &employees, store::ClientDataSet &info)
{
    info.Close();
    info.FieldDefs() = store::TableLayout(info.Name());
    for (const InfoField &f : kInfoFields)
        info.FieldDefs().field(QString::fromLatin1(f.name), f.type, f.size);
    info.CreateDataSet();
    store::OpenFor open(employees);
    {
        const store::ControlsOff quiet(employees);
        for (employees.First(); !employees.Eof(); employees.Next()) {
            info.Append();
            for (const InfoField &f : kInfoFields) {
                const store::Field &source = employees.FieldByName(QString::fromLatin1(f.source));
                store::Field &target = info.FieldByName(QString::fromLatin1(f.name));
                if (QLatin1String(f.name) == QLatin1String("Income Tax Nr"))
                    target.SetAsString(data::taxNumberText(source.Value()));
                else if (!source.IsNull())
                    target.SetValue(f.type == FieldType::String ? QVariant(source.AsString().left(f.size))
                                                                : source.Value());
            }
            info.Post();
        }
    }
    employees.First();
    info.First();
}

QByteArray customLayoutJson(const CustomLayout &layout)
{
    QJsonObject bands;
    for (int b = 0; b < kCustomBands; ++b)
        bands.insert(QLatin1String(kBandNames[b]), QJsonObject{{"height", layout.bandHeights[size_t(b)]}});
    QJsonArray items;
    for (const CustomItem &item : layout.items)
        items.append(itemJson(item));
    const QJsonObject margins{{"left", layout.margins.left},
                              {"top", layout.margins.top},
                              {"right", layout.margins.right},
                              {"bottom", layout.margins.bottom}};
    const QJsonObject root{{"format", kFormatName},
                           {"version", CustomLayout::kVersion},
                           {"page", QJsonObject{{"orientation", layout.orientation == report::Orientation::Portrait
                                                                    ? QStringLiteral("portrait")
                                                                    : QStringLiteral("landscape")},
                                                {"margins", margins}}},
                           {"bands", bands},
                           {"items", items}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

CustomLayout customLayoutFromJson(const QByteArray &json, const QString &fileName)
{
    return LayoutReader(fileName).read(json);
}

void saveCustomLayout(const CustomLayout &layout, const QString &path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(customLayoutJson(layout)) < 0 || !file.commit())
        throw rtl::InOutError(
            QStringLiteral("The report layout could not be saved as \"%1\": %2.").arg(path, file.errorString()), path);
}

CustomLayout loadCustomLayout(const QString &path)
{
    constexpr qint64 kMaxFileBytes = qint64(4) << 20;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw rtl::InOutError(
            QStringLiteral("The report layout \"%1\" could not be opened: %2.").arg(path, file.errorString()), path);
    if (file.size() > kMaxFileBytes)
        LayoutReader(path).refuse(QStringLiteral("the file"), QStringLiteral("is too large for a layout"));
    return customLayoutFromJson(file.readAll(), path);
}

std::unique_ptr<report::Report> customReport(const CustomLayout &layout, store::DataSet &employeeInfo)
{
    auto report = std::make_unique<report::Report>(QStringLiteral("Employee Info"));
    report->page.orientation = layout.orientation;
    report->page.margins = layout.margins;
    std::array<report::Band *, kCustomBands> bands{};
    for (int b = 0; b < kCustomBands; ++b) {
        const double height = layout.bandHeights[size_t(b)];
        const CustomBand band = CustomBand(b);
        if (band == CustomBand::MasterData)
            bands[size_t(b)] = &report->addMasterData(employeeInfo, height);
        else if (height > 0)
            bands[size_t(b)] = &report->addBand(bandKindOf(band), height);
    }
    for (const CustomItem &item : layout.items)
        if (report::Band *band = bands[size_t(item.band)])
            addItem(*band, item, employeeInfo);
    return report;
}

// ---- the document being edited

void DesignerDocument::setLayout(CustomLayout layout)
{
    m_layout = std::move(layout);
    m_selected.reset();
    m_undo.clear();
}

void DesignerDocument::select(std::optional<int> index)
{
    if (index && (*index < 0 || *index >= int(m_layout.items.size())))
        index.reset();
    m_selected = index;
}

void DesignerDocument::remember()
{
    constexpr size_t kUndoSteps = 100;
    m_undo.push_back(m_layout);
    if (m_undo.size() > kUndoSteps)
        m_undo.erase(m_undo.begin());
}

void DesignerDocument::addItem(const CustomItem &item)
{
    remember();
    m_layout.items.push_back(item);
    m_selected = int(m_layout.items.size()) - 1;
}

void DesignerDocument::moveSelected(double left, double top)
{
    if (!m_selected)
        return;
    remember();
    report::RectMm &rect = m_layout.items[size_t(*m_selected)].rect;
    rect.left = std::max(0.0, left);
    rect.top = std::max(0.0, top);
}

void DesignerDocument::changeSelected(const CustomItem &item)
{
    if (!m_selected || m_layout.items[size_t(*m_selected)] == item)
        return;
    remember();
    m_layout.items[size_t(*m_selected)] = item;
}

void DesignerDocument::setPage(report::Orientation orientation, const report::Margins &margins)
{
    remember();
    m_layout.orientation = orientation;
    m_layout.margins = margins;
}

void DesignerDocument::setBandHeight(CustomBand band, double height)
{
    remember();
    m_layout.bandHeights[size_t(band)] = std::max(0.0, height);
}

void DesignerDocument::copy()
{
    if (m_selected)
        m_clipboard = m_layout.items[size_t(*m_selected)];
}

void DesignerDocument::cut()
{
    copy();
    deleteSelected();
}

void DesignerDocument::paste()
{
    if (!m_clipboard)
        return;
    CustomItem item = *m_clipboard;
    item.rect.left += 5;
    item.rect.top += 5;
    m_clipboard = item;
    addItem(item);
}

void DesignerDocument::deleteSelected()
{
    if (!m_selected)
        return;
    remember();
    m_layout.items.erase(m_layout.items.begin() + *m_selected);
    m_selected.reset();
}

void DesignerDocument::undo()
{
    if (m_undo.empty())
        return;
    m_layout = std::move(m_undo.back());
    m_undo.pop_back();
    if (m_selected && *m_selected >= int(m_layout.items.size()))
        m_selected.reset();
}

}  // namespace kv::employees
