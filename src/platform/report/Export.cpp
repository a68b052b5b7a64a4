#include "platform/report/Export.h"

#include "platform/report/Painter.h"
#include "platform/rtl/CsvText.h"
#include "platform/rtl/Regional.h"
#include "platform/rtl/RtlErrors.h"
#include "platform/rtl/TextFile.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <algorithm>
#include <cmath>

namespace kv::report {

namespace {

constexpr double kMmPerInch = 25.4;
constexpr int kPdfResolution = 600;

[[noreturn]] void fileFailed(const QString &action, const QString &path, const QString &reason)
{
    throw rtl::InOutError(QStringLiteral("Cannot %1 file \"%2\": %3").arg(action, path, reason), path);
}

void checkPages(const Document &document)
{
    if (document.pages.empty())
        throw ReportError(QStringLiteral("The report \"%1\" has no pages").arg(document.title));
}

QPageLayout pdfLayout(const Page &page)
{
    const QSizeF portrait(std::min(page.width, page.height), std::max(page.width, page.height));
    const auto orientation = page.width > page.height ? QPageLayout::Landscape : QPageLayout::Portrait;
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter), orientation, QMarginsF(), QPageLayout::Millimeter);
}

// ---- CSV

QString csvLine(const Page &page, int band, QChar separator)
{
    std::vector<const PlacedItem *> items;
    for (const PlacedItem &item : page.items)
        if (item.band == band && item.isText())
            items.push_back(&item);
    std::stable_sort(items.begin(), items.end(), [](const PlacedItem *a, const PlacedItem *b) {
        return a->rect.left != b->rect.left ? a->rect.left < b->rect.left : a->rect.top < b->rect.top;
    });
    QStringList fields;
    for (const PlacedItem *item : items)
        fields << item->text;
    return rtl::CsvLine(fields, separator);
}

// ---- text

class CharGrid {
public:
    void put(int row, int column, const QString &text)
    {
        if (row < 0 || text.isEmpty())
            return;
        column = std::max(0, column);
        if (row >= int(m_rows.size()))
            m_rows.resize(std::size_t(row) + 1);
        QString &line = m_rows[std::size_t(row)];
        if (line.size() < column + text.size())
            line = line.leftJustified(column + text.size(), QLatin1Char(' '));
        line.replace(column, text.size(), text);
    }

    QStringList lines(int minimumRows) const
    {
        QStringList result;
        for (const QString &row : m_rows) {
            QString line = row;
            while (line.endsWith(QLatin1Char(' ')))
                line.chop(1);
            result << line;
        }
        while (result.size() < minimumRows)
            result << QString();
        return result;
    }

private:
    std::vector<QString> m_rows;
};

// Greedy word wrap; a word longer than the width is cut into pieces.
QStringList wrapped(const QString &text, int width)
{
    QStringList lines;
    for (const QString &paragraph : text.split(QLatin1Char('\n'))) {
        QString line;
        for (QString word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            while (word.size() > width) {
                if (!line.isEmpty()) {
                    lines << line;
                    line.clear();
                }
                lines << word.left(width);
                word = word.mid(width);
            }
            if (line.isEmpty()) {
                line = word;
            } else if (line.size() + 1 + word.size() <= width) {
                line += QLatin1Char(' ') + word;
            } else {
                lines << line;
                line = word;
            }
        }
        lines << line;
    }
    return lines;
}

QStringList textLinesOf(const PlacedItem &item, int width)
{
    QString text = item.text;
    text.remove(QLatin1Char('\r'));
    if (item.style.wordWrap)
        return wrapped(text, width);
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &line : lines)
        line.truncate(width);
    return lines;
}

int alignedOffset(const QString &line, int width, HAlign align)
{
    const int room = std::max(0, width - int(line.size()));
    switch (align) {
    case HAlign::Left: return 0;
    case HAlign::Center: return room / 2;
    case HAlign::Right: return room;
    }
    return 0;
}

void putText(CharGrid &grid, const PlacedItem &item, const TextExportOptions &options)
{
    const int width = int(std::lround(item.rect.width * options.charsPerInch / kMmPerInch));
    if (width <= 0)
        return;
    const QStringList lines = textLinesOf(item, width);
    const double lineMm = kMmPerInch / options.linesPerInch;
    const double textHeight = lines.size() * lineMm;
    double y = item.rect.top;
    if (item.style.vAlign == VAlign::Center)
        y += (item.rect.height - textHeight) / 2;
    else if (item.style.vAlign == VAlign::Bottom)
        y += item.rect.height - textHeight;
    const int firstRow = int(std::lround(std::max(0.0, y) / lineMm));
    const int column = int(std::lround(item.rect.left * options.charsPerInch / kMmPerInch));
    for (int k = 0; k < lines.size(); ++k)
        grid.put(firstRow + k, column + alignedOffset(lines[k], width, item.style.hAlign), lines[k]);
}

void checkTextOptions(const TextExportOptions &options)
{
    if (!(options.charsPerInch > 0) || !(options.linesPerInch > 0))
        throw ReportError(QStringLiteral("Characters and lines per inch must be more than 0"));
}

bool isDataBand(BandKind kind)
{
    return kind == BandKind::MasterData || kind == BandKind::DetailData;
}

}  // namespace

void ExportPdf(const Document &document, const QString &path)
{
    checkPages(document);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        fileFailed(QStringLiteral("create"), path, file.errorString());
    {
        QPdfWriter writer(&file);
        writer.setResolution(kPdfResolution);
        writer.setTitle(document.title);
        writer.setCreator(QStringLiteral("Kovaldi"));
        writer.setPageLayout(pdfLayout(document.pages.front()));
        QPainter painter;
        if (!painter.begin(&writer))
            fileFailed(QStringLiteral("write"), path, QStringLiteral("the PDF writer cannot start"));
        const double dotsPerMm = writer.resolution() / kMmPerInch;
        for (std::size_t i = 0; i < document.pages.size(); ++i) {
            if (i > 0) {
                writer.setPageLayout(pdfLayout(document.pages[i]));
                if (!writer.newPage())
                    fileFailed(QStringLiteral("write"), path, QStringLiteral("a new page cannot be started"));
            }
            paintPage(painter, document.pages[i], dotsPerMm);
        }
        if (!painter.end())
            fileFailed(QStringLiteral("write"), path, QStringLiteral("the PDF cannot be completed"));
    }
    if (file.error() != QFileDevice::NoError || !file.commit())
        fileFailed(QStringLiteral("write"), path, file.errorString());
}

QStringList CsvLines(const Document &document, QChar separator)
{
    QStringList lines;
    for (const Page &page : document.pages)
        for (int band = 0; band < int(page.bands.size()); ++band)
            if (isDataBand(page.bands[std::size_t(band)].kind))
                lines << csvLine(page, band, separator);
    return lines;
}

void ExportCsv(const Document &document, const QString &path, QChar separator)
{
    rtl::WriteTextFile(path, CsvLines(document, separator));
}

QChar defaultCsvSeparator()
{
    return rtl::regional().decimalSeparator == QLatin1Char(',') ? QLatin1Char(';') : QLatin1Char(',');
}

QStringList TextPageLines(const Page &page, const TextExportOptions &options)
{
    checkTextOptions(options);
    CharGrid grid;
    for (const PlacedItem &item : page.items)
        if (item.isText())
            putText(grid, item, options);
    const int pageRows = options.formFeeds ? 0 : int(std::floor(page.height * options.linesPerInch / kMmPerInch + 1e-6));
    QStringList lines = grid.lines(pageRows);
    if (options.formFeeds)
        while (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
    return lines;
}

QByteArray TextBytes(const Document &document, const TextExportOptions &options)
{
    QByteArray bytes;
    for (const Page &page : document.pages) {
        for (const QString &line : TextPageLines(page, options))
            bytes += rtl::toWindows1252(line) + "\r\n";
        if (options.formFeeds)
            bytes += '\f';
    }
    return bytes;
}

void ExportText(const Document &document, const QString &path, const TextExportOptions &options)
{
    const QByteArray bytes = TextBytes(document, options);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        fileFailed(QStringLiteral("create"), path, file.errorString());
    if (file.write(bytes) != bytes.size() || !file.commit())
        fileFailed(QStringLiteral("write"), path, file.errorString());
}

}  // namespace kv::report
