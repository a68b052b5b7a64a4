// .xlsx workbooks: a zip package of XML parts, read with libzip and
// QXmlStreamReader. The package's relationships lead to the workbook part,
// which lists the sheets and names the shared strings; each worksheet part
// holds its cells.

#include "platform/excel/Readers.h"
#include "platform/rtl/Errors.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QXmlStreamReader>

#include <zip.h>

#include <algorithm>
#include <memory>

namespace kv::excel::detail {
namespace {

struct ZipClose {
    void operator()(zip_t *zip) const { zip_discard(zip); }
};

QString megabytes(qint64 bytes)
{
    return QStringLiteral("%1 MB").arg((bytes + (1 << 20) - 1) >> 20);
}

// A part of the package, inflated as the XML reader asks for it, and never
// beyond the size the package's directory records for it: the directory's
// size is checked before (Package::open), and a part whose data inflates to
// more is refused at the first byte beyond. A failure is kept for the part's
// reader to raise, as the XML reader cannot pass it on.
class PartDevice : public QIODevice {
public:
    PartDevice(zip_file_t *file, zip_uint64_t recorded) : m_file(file), m_recorded(recorded)
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    ~PartDevice() override { zip_fclose(m_file); }

    bool isSequential() const override { return true; }
    // Why the part could not be read; "" while it could.
    const QString &failure() const { return m_failure; }

    // Reads on to the part's end, which makes libzip check its checksum, and
    // checks that it had the size recorded; false with failure() set when not.
    bool finish()
    {
        char rest[4096];
        while (readData(rest, sizeof rest) > 0) {
        }
        if (m_failure.isEmpty() && m_read != m_recorded)
            m_failure = QStringLiteral("its size is not the one recorded");
        return m_failure.isEmpty();
    }

protected:
    qint64 readData(char *data, qint64 size) override
    {
        if (!m_failure.isEmpty() || size <= 0)
            return m_failure.isEmpty() ? 0 : -1;
        // One byte beyond the recorded size is enough to tell a part that lies about it.
        const zip_uint64_t wanted = std::min<zip_uint64_t>(zip_uint64_t(size), m_recorded - m_read + 1);
        const zip_int64_t got = zip_fread(m_file, data, wanted);
        if (got < 0)
            return fail(QString::fromUtf8(zip_file_strerror(m_file)));
        m_read += zip_uint64_t(got);
        if (m_read > m_recorded)
            return fail(QStringLiteral("its size is not the one recorded"));
        return got;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    qint64 fail(const QString &reason)
    {
        m_failure = reason;
        return -1;
    }

    zip_file_t *m_file;
    zip_uint64_t m_recorded;
    zip_uint64_t m_read = 0;
    QString m_failure;
};

class Package {
public:
    explicit Package(const QString &path) : m_path(path)
    {
        int code = 0;
        m_zip.reset(zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code));
        if (!m_zip) {
            zip_error_t error;
            zip_error_init_with_code(&error, code);
            const QString reason = QString::fromUtf8(zip_error_strerror(&error));
            zip_error_fini(&error);
            CannotRead(path, QStringLiteral("the file is damaged or no workbook (%1)").arg(reason));
        }
    }

    const QString &path() const { return m_path; }
    bool has(const QString &part) const { return locate(part) >= 0; }

    // The part's bytes as they are inflated. The size the directory records
    // for it is checked against what is left of the bytes the reader takes
    // from one workbook before anything is inflated.
    std::unique_ptr<PartDevice> open(const QString &part)
    {
        const zip_int64_t index = locate(part);
        if (index < 0)
            CannotRead(m_path, QStringLiteral("the part %1 is missing").arg(part));
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(m_zip.get(), zip_uint64_t(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
            damagedPart(part, QString::fromUtf8(zip_strerror(m_zip.get())));
        if (st.size > zip_uint64_t(m_left))
            tooLarge(part, st.size);
        zip_file_t *file = zip_fopen_index(m_zip.get(), zip_uint64_t(index), 0);
        if (!file)
            damagedPart(part, QString::fromUtf8(zip_strerror(m_zip.get())));
        m_left -= qint64(st.size);
        return std::make_unique<PartDevice>(file, st.size);
    }

    [[noreturn]] void damagedPart(const QString &part, const QString &reason) const
    {
        CannotRead(m_path, QStringLiteral("the part %1 is damaged (%2)").arg(part, reason));
    }

private:
    [[noreturn]] void tooLarge(const QString &part, zip_uint64_t size) const
    {
        const QString most = megabytes(kMaxWorkbookBytes);
        const QString holds = megabytes(qint64(std::min<zip_uint64_t>(size, zip_uint64_t(1) << 62)));
        if (size > zip_uint64_t(kMaxWorkbookBytes))
            CannotRead(m_path, QStringLiteral("the part %1 holds %2 uncompressed, beyond the %3 the program reads "
                                              "from one workbook")
                                   .arg(part, holds, most));
        CannotRead(m_path, QStringLiteral("with the part %1 its parts hold more than %2 uncompressed, the most the "
                                          "program reads from one workbook")
                               .arg(part, most));
    }

    zip_int64_t locate(const QString &part) const
    {
        return zip_name_locate(m_zip.get(), part.toUtf8().constData(), ZIP_FL_NOCASE | ZIP_FL_ENC_GUESS);
    }

    QString m_path;
    std::unique_ptr<zip_t, ZipClose> m_zip;
    qint64 m_left = kMaxWorkbookBytes;  // of the uncompressed bytes the reader takes from the package
};

struct Relationship {
    QString type;    // the last part of the type address: "worksheet", "sharedStrings"
    QString target;  // the part name inside the package
};

// The folder of a part, for resolving its relative targets ("xl/").
QString partFolder(const QString &part)
{
    const qsizetype slash = part.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : part.left(slash + 1);
}

QString relationshipsPart(const QString &part)
{
    const qsizetype slash = part.lastIndexOf(QLatin1Char('/'));
    return partFolder(part) + QStringLiteral("_rels/") + part.mid(slash + 1) + QStringLiteral(".rels");
}

QString resolveTarget(const QString &source, const QString &target)
{
    const QString joined = target.startsWith(QLatin1Char('/')) ? target.mid(1) : partFolder(source) + target;
    return QDir::cleanPath(joined);
}

// Decodes the _xHHHH_ escapes that the file format uses for characters XML
// cannot carry (a line break written as _x000D_, "_x005F_" for '_').
QString unescapeText(const QString &text)
{
    if (!text.contains(QLatin1String("_x")))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('_') && i + 6 < text.size() && text[i + 1] == QLatin1Char('x')
            && text[i + 6] == QLatin1Char('_')) {
            bool ok = false;
            const ushort code = QStringView(text).mid(i + 2, 4).toUShort(&ok, 16);
            if (ok) {
                out += QChar(code);
                i += 6;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

class PartReader {
public:
    PartReader(Package &package, const QString &part)
        : m_package(package), m_part(part), m_device(package.open(part)), m_xml(m_device.get())
    {
    }

    QXmlStreamReader &xml() { return m_xml; }
    const QString &part() const { return m_part; }

    // False at the end of the part, once all of it has been read.
    bool nextStart()
    {
        while (!m_xml.atEnd()) {
            if (m_xml.readNext() == QXmlStreamReader::StartElement)
                return true;
        }
        checkXml();
        if (!m_device->finish())
            deviceFailed();
        return false;
    }

    // The text of the current element's <t> children (and of those in its
    // runs), leaving out phonetic runs; ends on the element's end.
    QString richText()
    {
        QString text;
        int depth = 1;
        int phonetic = 0;
        while (depth > 0 && !m_xml.atEnd()) {
            const auto token = m_xml.readNext();
            if (token == QXmlStreamReader::StartElement) {
                if (m_xml.name() == QLatin1String("rPh")) {
                    ++phonetic;
                } else if (m_xml.name() == QLatin1String("t")) {
                    const QString part = m_xml.readElementText();
                    if (phonetic == 0)
                        text += part;
                    continue;
                }
                ++depth;
            } else if (token == QXmlStreamReader::EndElement) {
                if (m_xml.name() == QLatin1String("rPh"))
                    --phonetic;
                --depth;
            }
        }
        checkXml();
        return unescapeText(text);
    }

    void checkXml()
    {
        if (!m_device->failure().isEmpty())
            deviceFailed();  // the XML reader saw the part end early
        if (m_xml.hasError())
            damaged(m_xml.errorString());
    }

    [[noreturn]] void damaged(const QString &reason)
    {
        m_package.damagedPart(m_part, QStringLiteral("line %1: %2").arg(m_xml.lineNumber()).arg(reason));
    }

private:
    [[noreturn]] void deviceFailed() { m_package.damagedPart(m_part, m_device->failure()); }

    Package &m_package;
    QString m_part;
    std::unique_ptr<PartDevice> m_device;
    QXmlStreamReader m_xml;
};

// The relationships of a part by their ids; those of the package itself for
// an empty source. A part without relationships has none.
QHash<QString, Relationship> readRelationships(Package &package, const QString &source)
{
    QHash<QString, Relationship> relationships;
    const QString part = source.isEmpty() ? QStringLiteral("_rels/.rels") : relationshipsPart(source);
    if (!package.has(part))
        return relationships;
    PartReader reader(package, part);
    while (reader.nextStart()) {
        const QXmlStreamAttributes a = reader.xml().attributes();
        if (reader.xml().name() != QLatin1String("Relationship")
            || a.value(QLatin1String("TargetMode")) == QLatin1String("External"))
            continue;
        const QString type = a.value(QLatin1String("Type")).toString();
        relationships.insert(a.value(QLatin1String("Id")).toString(),
                             {type.mid(type.lastIndexOf(QLatin1Char('/')) + 1),
                              resolveTarget(source, a.value(QLatin1String("Target")).toString())});
    }
    return relationships;
}

const Relationship *findType(const QHash<QString, Relationship> &relationships, const QString &type)
{
    for (const Relationship &r : relationships) {
        if (r.type == type)
            return &r;
    }
    return nullptr;
}

struct SheetEntry {
    QString name;
    QString relationshipId;
};

struct WorkbookPart {
    std::vector<SheetEntry> sheets;
    int activeTab = 0;
};

QString relationshipId(const QXmlStreamAttributes &attributes)
{
    for (const QXmlStreamAttribute &a : attributes) {
        if (a.name() == QLatin1String("id") && !a.namespaceUri().isEmpty())
            return a.value().toString();
    }
    return {};
}

WorkbookPart readWorkbookPart(Package &package, const QString &part)
{
    WorkbookPart book;
    PartReader reader(package, part);
    while (reader.nextStart()) {
        const QXmlStreamAttributes a = reader.xml().attributes();
        if (reader.xml().name() == QLatin1String("sheet"))
            book.sheets.push_back({a.value(QLatin1String("name")).toString(), relationshipId(a)});
        else if (reader.xml().name() == QLatin1String("workbookView") && a.hasAttribute(QLatin1String("activeTab")))
            book.activeTab = a.value(QLatin1String("activeTab")).toInt();
    }
    if (book.sheets.empty())
        CannotRead(package.path(), QStringLiteral("the workbook lists no sheet"));
    return book;
}

QStringList readSharedStrings(Package &package, const QString &part, SheetsBuilder &sheets)
{
    QStringList strings;
    PartReader reader(package, part);
    while (reader.nextStart()) {
        if (reader.xml().name() == QLatin1String("si")) {
            sheets.count(1);
            strings.append(reader.richText());
        }
    }
    return strings;
}

// The cells of one worksheet part.
class WorksheetReader {
public:
    WorksheetReader(Package &package, const QString &part, const QStringList &sharedStrings, SheetsBuilder &sheets)
        : m_reader(package, part), m_strings(sharedStrings), m_sheets(sheets)
    {
    }

    void read()
    {
        QXmlStreamReader &xml = m_reader.xml();
        while (m_reader.nextStart()) {
            if (xml.name() == QLatin1String("dimension")) {
                checkDimension(xml.attributes().value(QLatin1String("ref")).toString());
            } else if (xml.name() == QLatin1String("row")) {
                const QStringView r = xml.attributes().value(QLatin1String("r"));
                m_row = r.isEmpty() ? m_row + 1 : r.toInt();
                m_column = 0;
                if (m_row < 1 || m_row > kMaxRows)
                    m_reader.damaged(QStringLiteral("row number \"%1\"").arg(r));
            } else if (xml.name() == QLatin1String("c")) {
                readCell();
            }
        }
    }

private:
    // The range the sheet says it uses: one beyond any sheet is refused
    // before its cells are read.
    void checkDimension(const QString &ref)
    {
        try {
            ParseRange(ref);
        } catch (const KovaldiError &) {
            m_reader.damaged(QStringLiteral("the sheet's range \"%1\" lies outside any sheet").arg(ref));
        }
    }

    void readCell()
    {
        QXmlStreamReader &xml = m_reader.xml();
        const QXmlStreamAttributes a = xml.attributes();
        const QString type = a.value(QLatin1String("t")).toString();
        placeCell(a.value(QLatin1String("r")).toString());
        QString value;
        QString inlineText;
        bool hasValue = false;
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("v")) {
                value = xml.readElementText();
                hasValue = true;
            } else if (xml.name() == QLatin1String("is")) {
                inlineText = m_reader.richText();
            } else {
                xml.skipCurrentElement();
            }
        }
        m_reader.checkXml();
        m_sheets.set(m_row, m_column, cellValue(type, hasValue, value, inlineText));
    }

    // The cell's place from its reference ("B7"), or the next column of the
    // row when it has none.
    void placeCell(const QString &ref)
    {
        if (ref.isEmpty()) {
            ++m_column;
        } else {
            CellRange at;
            try {
                at = ParseRange(ref);
            } catch (const KovaldiError &) {
                m_reader.damaged(QStringLiteral("cell reference \"%1\"").arg(ref));
            }
            if (at.firstRow != at.lastRow || at.firstColumn != at.lastColumn)
                m_reader.damaged(QStringLiteral("cell reference \"%1\"").arg(ref));
            m_row = at.firstRow;
            m_column = at.firstColumn;
        }
        if (m_row < 1 || m_column > kMaxColumns)
            m_reader.damaged(QStringLiteral("a cell outside the sheet"));
    }

    CellValue cellValue(const QString &type, bool hasValue, const QString &value, const QString &inlineText)
    {
        if (type == QLatin1String("inlineStr"))
            return CellValue::text(inlineText);
        if (!hasValue || value.isEmpty())  // a formula never calculated has no value, or an empty one
            return {};
        if (type.isEmpty() || type == QLatin1String("n"))
            return CellValue::number(number(value));
        if (type == QLatin1String("s")) {
            bool ok = false;
            const int index = value.trimmed().toInt(&ok);
            if (!ok || index < 0 || index >= m_strings.size())
                m_reader.damaged(QStringLiteral("shared string \"%1\" does not exist").arg(value));
            return CellValue::text(m_strings[index]);
        }
        if (type == QLatin1String("b")) {
            const QString b = value.trimmed();
            if (b != QLatin1String("0") && b != QLatin1String("1") && b != QLatin1String("true")
                && b != QLatin1String("false"))
                m_reader.damaged(QStringLiteral("\"%1\" is no boolean").arg(value));
            return CellValue::number(b == QLatin1String("1") || b == QLatin1String("true") ? 1 : 0);
        }
        if (type == QLatin1String("str") || type == QLatin1String("e"))
            return CellValue::text(unescapeText(value));
        if (type == QLatin1String("d")) {
            double serial = 0;
            if (!SerialFromIsoText(value, serial))
                m_reader.damaged(QStringLiteral("\"%1\" is no date the sheet can hold").arg(value));
            return CellValue::number(serial);
        }
        m_reader.damaged(QStringLiteral("unknown cell type \"%1\"").arg(type));
    }

    double number(const QString &text)
    {
        bool ok = false;
        const double n = QStringView(text).trimmed().toDouble(&ok);
        if (!ok)
            m_reader.damaged(QStringLiteral("\"%1\" is no number").arg(text));
        return n;
    }

    PartReader m_reader;
    const QStringList &m_strings;
    SheetsBuilder &m_sheets;
    int m_row = 0;
    int m_column = 0;
};

}  // namespace

WorkbookValues ReadXlsx(const QString &path)
{
    Package package(path);
    const QHash<QString, Relationship> packageParts = readRelationships(package, {});
    const Relationship *document = findType(packageParts, QStringLiteral("officeDocument"));
    if (!document || !package.has(document->target))
        CannotRead(path, QStringLiteral("the file is a zip archive but no workbook"));
    const QString bookPart = document->target;
    const WorkbookPart book = readWorkbookPart(package, bookPart);
    const QHash<QString, Relationship> parts = readRelationships(package, bookPart);
    const Relationship *strings = findType(parts, QStringLiteral("sharedStrings"));
    SheetsBuilder sheets(path);
    const QStringList sharedStrings = strings ? readSharedStrings(package, strings->target, sheets) : QStringList();

    for (const SheetEntry &entry : book.sheets) {
        sheets.addSheet(entry.name);
        const auto part = parts.constFind(entry.relationshipId);
        if (part == parts.constEnd())
            CannotRead(path, QStringLiteral("the sheet \"%1\" has no part").arg(entry.name));
        if (part->type == QLatin1String("worksheet"))  // a chart sheet holds no cells
            WorksheetReader(package, part->target, sharedStrings, sheets).read();
    }
    return std::move(sheets).finish(book.activeTab);
}

}  // namespace kv::excel::detail
