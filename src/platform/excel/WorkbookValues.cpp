#include "platform/excel/WorkbookValues.h"

#include "platform/excel/Readers.h"
#include "platform/rtl/RtlErrors.h"

#include <QFile>
#include <QFileInfo>
#include <QTime>

#include <algorithm>

namespace kv::excel {
namespace {

WorkbookFormat detectFormat(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        detail::CannotRead(path, file.errorString());
    const QByteArray head = file.read(8);
    if (head.startsWith("PK\x03\x04") || head.startsWith("PK\x05\x06"))
        return WorkbookFormat::Xlsx;
    if (head == QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8))
        return WorkbookFormat::Xls;
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("csv") || suffix == QLatin1String("txt"))
        return WorkbookFormat::Csv;
    detail::CannotRead(path, QStringLiteral("the file is no .xlsx or .xls workbook and no CSV file"));
}

// The range with the cell added.
CellRange widened(const CellRange &range, int row, int column)
{
    return range.isEmpty() ? CellRange::cell(row, column)
                           : CellRange(std::min(range.firstRow, row), std::min(range.firstColumn, column),
                                       std::max(range.lastRow, row), std::max(range.lastColumn, column));
}

}  // namespace

// --- CellValue

CellValue CellValue::number(double value)
{
    CellValue v;
    v.m_kind = Kind::Number;
    v.m_number = value;
    return v;
}

CellValue CellValue::text(const QString &text)
{
    CellValue v;
    if (!text.isEmpty()) {
        v.m_kind = Kind::Text;
        v.m_text = text;
    }
    return v;
}

// --- SheetValues

CellValue SheetValues::cell(int row, int column) const
{
    if (!m_used.contains(row, column))
        return {};
    return m_cells.value(key(row, column));
}

CellRange SheetValues::usedRange(int firstColumn, int lastColumn) const
{
    CellRange used;
    for (auto at = m_cells.constBegin(); at != m_cells.constEnd(); ++at) {
        const int row = int(at.key() >> 16);
        const int column = int(at.key() & 0xFFFF);
        if (column < firstColumn || column > lastColumn)
            continue;
        used = widened(used, row, column);
    }
    return used;
}

void SheetValues::set(int row, int column, const CellValue &value)
{
    if (value.isEmpty()) {
        m_cells.remove(key(row, column));
        return;  // the used range may now be wider than needed, which no reader causes
    }
    m_cells.insert(key(row, column), value);
    m_used = widened(m_used, row, column);
}

// --- WorkbookValues

WorkbookValues::WorkbookValues(const QString &path, std::vector<SheetValues> sheets, int active)
    : m_path(path), m_sheets(std::move(sheets)), m_active(active)
{
    if (m_sheets.empty())
        detail::CannotRead(path, QStringLiteral("it holds no sheet"));
    if (m_active < 0 || m_active >= sheetCount())
        m_active = 0;
}

QStringList WorkbookValues::sheetNames() const
{
    QStringList names;
    for (const SheetValues &sheet : m_sheets)
        names.append(sheet.name());
    return names;
}

int WorkbookValues::sheetIndex(const QString &name) const
{
    for (int i = 0; i < sheetCount(); ++i) {
        if (m_sheets[size_t(i)].name().compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

const SheetValues &WorkbookValues::sheet(const QString &name) const
{
    const int index = sheetIndex(name);
    if (index < 0)
        throw rtl::InOutError(QStringLiteral("The workbook %1 has no sheet \"%2\"").arg(m_path, name), m_path);
    return m_sheets[size_t(index)];
}

WorkbookValues ReadWorkbook(const QString &path, const ReadOptions &options)
{
    const QFileInfo file(path);
    if (!file.isFile())
        detail::CannotRead(path, QStringLiteral("the file does not exist"));
    if (file.size() > kMaxWorkbookBytes)
        detail::CannotRead(path, QStringLiteral("it is larger than %1 MB, the most the program reads from one workbook")
                                     .arg(kMaxWorkbookBytes >> 20));
    const WorkbookFormat format = options.format == WorkbookFormat::Detect ? detectFormat(path) : options.format;
    switch (format) {
    case WorkbookFormat::Csv: return detail::ReadCsv(path, options);
    case WorkbookFormat::Xlsx: return detail::ReadXlsx(path);
    case WorkbookFormat::Xls: return detail::ReadXls(path);
    case WorkbookFormat::Detect: break;
    }
    detail::CannotRead(path, QStringLiteral("unknown format"));
}

namespace detail {

void CannotRead(const QString &path, const QString &reason)
{
    throw rtl::InOutError(QStringLiteral("Cannot read the workbook %1: %2").arg(path, reason), path);
}

void SheetsBuilder::addSheet(const QString &name)
{
    count(1);
    m_sheets.emplace_back(name);
}

void SheetsBuilder::set(int row, int column, const CellValue &value)
{
    SheetValues &sheet = m_sheets.back();
    if (row < 1 || row > kMaxRows || column < 1 || column > kMaxColumns)
        CannotRead(m_path, QStringLiteral("the sheet \"%1\" has a cell beyond row %2 or column %3, outside any sheet")
                               .arg(sheet.name())
                               .arg(kMaxRows)
                               .arg(ColumnName(kMaxColumns)));
    if (!value.isEmpty())
        count(1);
    sheet.set(row, column, value);
}

void SheetsBuilder::count(qint64 values)
{
    m_values += values;
    if (m_values > kMaxWorkbookCells)
        CannotRead(m_path, QStringLiteral("it holds more than %1 cells, the most the program reads from one workbook")
                               .arg(kMaxWorkbookCells));
}

WorkbookValues SheetsBuilder::finish(int active) &&
{
    return WorkbookValues(m_path, std::move(m_sheets), active);
}

bool SerialFromIsoText(const QString &text, double &serial)
{
    const QString t = text.trimmed();
    QDate date;
    QString timePart;
    if (t.size() >= 10 && t[4] == QLatin1Char('-')) {
        date = QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
        if (!date.isValid())
            return false;
        if (t.size() > 10) {
            if (t[10] != QLatin1Char('T') && t[10] != QLatin1Char(' '))
                return false;
            timePart = t.mid(11);
        }
    } else {
        timePart = t;
    }
    double fraction = 0;
    if (!timePart.isEmpty()) {
        if (timePart.endsWith(QLatin1Char('Z')))
            timePart.chop(1);
        QTime time = QTime::fromString(timePart, QStringLiteral("HH:mm:ss.zzz"));
        if (!time.isValid())
            time = QTime::fromString(timePart, QStringLiteral("HH:mm:ss"));
        if (!time.isValid())
            time = QTime::fromString(timePart, QStringLiteral("HH:mm"));
        if (!time.isValid())
            return false;
        fraction = time.msecsSinceStartOfDay() / 86400000.0;
    }
    const double day = date.isValid() ? SerialFromDate(date) : 0;
    if (date.isValid() && day == 0)
        return false;
    serial = day + fraction;
    return true;
}

}  // namespace detail

}  // namespace kv::excel
