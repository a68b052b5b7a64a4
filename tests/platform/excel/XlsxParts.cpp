#include "XlsxParts.h"

#include "platform/excel/Cells.h"

#include <QFile>
#include <QXmlStreamReader>

#include <gtest/gtest.h>
#include <zip.h>

namespace kv::excel::test {
namespace {

struct Font {
    bool bold = false;
    double size = 0;
};
struct Borders {
    Border top = Border::None, bottom = Border::None, left = Border::None, right = Border::None;
};

Border borderOf(QStringView style)
{
    static const QHash<QString, Border> lines{{"thin", Border::Thin},     {"medium", Border::Medium},
                                              {"thick", Border::Thick},   {"double", Border::Double},
                                              {"dotted", Border::Dotted}, {"dashed", Border::Dashed},
                                              {"hair", Border::Hair}};
    return lines.value(style.toString(), Border::None);
}

HAlign horizontalOf(QStringView align)
{
    static const QHash<QString, HAlign> aligns{{"left", HAlign::Left},       {"center", HAlign::Centre},
                                               {"right", HAlign::Right},     {"fill", HAlign::Fill},
                                               {"justify", HAlign::Justify}, {"centerContinuous", HAlign::CentreAcross}};
    return aligns.value(align.toString(), HAlign::General);
}

// The built-in number formats that a writer may name by number alone.
QString builtInFormat(int id)
{
    static const QHash<int, QString> formats{{0, ""},         {1, "0"},       {2, "0.00"},  {3, "#,##0"},
                                             {4, "#,##0.00"}, {9, "0%"},      {10, "0.00%"}, {14, "m/d/yy"},
                                             {22, "m/d/yy h:mm"}, {49, "@"}};
    return formats.value(id, QStringLiteral("<built-in %1>").arg(id));
}

int attributeInt(const QXmlStreamReader &xml, const char *name)
{
    return xml.attributes().value(QLatin1String(name)).toInt();
}

}  // namespace

XlsxParts::XlsxParts(const QString &path) : m_path(path)
{
    QXmlStreamReader xml(part(QStringLiteral("xl/styles.xml")));
    QHash<int, QString> numberFormats;
    std::vector<Font> fonts;
    std::vector<int> fills;
    std::vector<Borders> borders;
    QString section;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QStringView name = xml.name();
        const QXmlStreamAttributes a = xml.attributes();
        if (name == u"numFmts" || name == u"fonts" || name == u"fills" || name == u"borders" || name == u"cellXfs"
            || name == u"cellStyleXfs" || name == u"dxfs") {
            section = name.toString();
        } else if (name == u"numFmt") {
            numberFormats.insert(attributeInt(xml, "numFmtId"), a.value(QLatin1String("formatCode")).toString());
        } else if (section == u"fonts" && name == u"font") {
            fonts.push_back({});
        } else if (section == u"fonts" && name == u"b") {
            fonts.back().bold = true;
        } else if (section == u"fonts" && name == u"sz") {
            const double size = a.value(QLatin1String("val")).toDouble();
            fonts.back().size = size == 11 ? 0 : size;
        } else if (section == u"fills" && name == u"fill") {
            fills.push_back(-1);
        } else if (section == u"fills" && name == u"fgColor" && a.hasAttribute(QLatin1String("rgb"))) {
            fills.back() = int(a.value(QLatin1String("rgb")).toUInt(nullptr, 16) & 0xFFFFFF);
        } else if (section == u"borders" && name == u"border") {
            borders.push_back({});
        } else if (section == u"borders" && (name == u"top" || name == u"bottom" || name == u"left" || name == u"right")) {
            Borders &b = borders.back();
            (name == u"top" ? b.top : name == u"bottom" ? b.bottom : name == u"left" ? b.left : b.right) =
                borderOf(a.value(QLatin1String("style")));
        } else if (section == u"cellXfs" && name == u"xf") {
            CellStyle style;
            const int format = attributeInt(xml, "numFmtId");
            style.numberFormat = numberFormats.contains(format) ? numberFormats.value(format) : builtInFormat(format);
            const Font font = fonts.at(size_t(attributeInt(xml, "fontId")));
            style.bold = font.bold;
            style.fontSize = font.size;
            style.fillColour = fills.at(size_t(attributeInt(xml, "fillId")));
            const Borders b = borders.at(size_t(attributeInt(xml, "borderId")));
            style.top = b.top;
            style.bottom = b.bottom;
            style.left = b.left;
            style.right = b.right;
            m_formats.push_back(style);
        } else if (section == u"cellXfs" && name == u"alignment") {
            CellStyle &style = m_formats.back();
            style.horizontal = horizontalOf(a.value(QLatin1String("horizontal")));
            style.vertical = a.value(QLatin1String("vertical")) == u"top"      ? VAlign::Top
                             : a.value(QLatin1String("vertical")) == u"center" ? VAlign::Centre
                                                                 : VAlign::Bottom;
            style.wrap = a.value(QLatin1String("wrapText")) == u"1";
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
}

QByteArray XlsxParts::part(const QString &name) const
{
    int error = 0;
    zip_t *zip = zip_open(QFile::encodeName(m_path).constData(), ZIP_RDONLY, &error);
    if (!zip) {
        ADD_FAILURE() << "cannot open " << m_path.toStdString();
        return {};
    }
    QByteArray bytes;
    zip_stat_t st;
    if (zip_stat(zip, name.toUtf8().constData(), 0, &st) == 0) {
        zip_file_t *file = zip_fopen(zip, name.toUtf8().constData(), 0);
        bytes.resize(qsizetype(st.size));
        EXPECT_EQ(zip_fread(file, bytes.data(), st.size), zip_int64_t(st.size));
        zip_fclose(file);
    } else {
        ADD_FAILURE() << "no part " << name.toStdString() << " in " << m_path.toStdString();
    }
    zip_discard(zip);
    return bytes;
}

QStringList XlsxParts::partNames() const
{
    int error = 0;
    zip_t *zip = zip_open(QFile::encodeName(m_path).constData(), ZIP_RDONLY, &error);
    QStringList names;
    for (zip_int64_t i = 0; zip && i < zip_get_num_entries(zip, 0); ++i)
        names.append(QString::fromUtf8(zip_get_name(zip, zip_uint64_t(i), 0)));
    if (zip)
        zip_discard(zip);
    return names;
}

QByteArray XlsxParts::sheetPart(int sheet) const
{
    return part(QStringLiteral("xl/worksheets/sheet%1.xml").arg(sheet));
}

CellStyle XlsxParts::cellStyle(int sheet, const QString &cell) const
{
    QXmlStreamReader xml(sheetPart(sheet));
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"c"
            && xml.attributes().value(QLatin1String("r")) == cell)
            return m_formats.at(size_t(attributeInt(xml, "s")));
    }
    return m_formats.at(0);
}

QString XlsxParts::formula(int sheet, const QString &cell) const
{
    QXmlStreamReader xml(sheetPart(sheet));
    bool inCell = false;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement && xml.name() == u"c")
            inCell = xml.attributes().value(QLatin1String("r")) == cell;
        else if (token == QXmlStreamReader::StartElement && xml.name() == u"f" && inCell)
            return xml.readElementText();
        else if (token == QXmlStreamReader::EndElement && xml.name() == u"c" && inCell)
            return QString();
    }
    return QString();
}

QStringList XlsxParts::merges(int sheet) const
{
    QStringList refs;
    QXmlStreamReader xml(sheetPart(sheet));
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"mergeCell")
            refs.append(xml.attributes().value(QLatin1String("ref")).toString());
    }
    return refs;
}

std::map<int, double> XlsxParts::columnWidths(int sheet) const
{
    std::map<int, double> widths;
    QXmlStreamReader xml(sheetPart(sheet));
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"col") {
            for (int c = attributeInt(xml, "min"); c <= attributeInt(xml, "max"); ++c)
                widths[c] = xml.attributes().value(QLatin1String("width")).toDouble();
        }
    }
    return widths;
}

std::map<int, double> XlsxParts::rowHeights(int sheet) const
{
    std::map<int, double> heights;
    QXmlStreamReader xml(sheetPart(sheet));
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"row"
            && xml.attributes().hasAttribute(QLatin1String("ht")))
            heights[attributeInt(xml, "r")] = xml.attributes().value(QLatin1String("ht")).toDouble();
    }
    return heights;
}

}  // namespace kv::excel::test
