#pragma once
// Exports of laid-out pages. Every file is written to a temporary file
// beside its target and renamed over it only when complete; a failure
// throws (kv::rtl::InOutError for the file, ReportError otherwise) and
// leaves any earlier file as it was.

#include "platform/report/Document.h"

#include <QChar>
#include <QString>
#include <QStringList>

namespace kv::report {

// PDF, one PDF page a page, each at its own paper size and orientation.
void ExportPdf(const Document &document, const QString &path);

// One line a data band (master data and detail rows), in page order: the band's texts from left to
// right (top to bottom where two start at one place), separated by
// `separator`; a text holding the separator, a quote or a line break is
// quoted, its quotes doubled. Windows-1252, CR LF.
QStringList CsvLines(const Document &document, QChar separator);
void ExportCsv(const Document &document, const QString &path, QChar separator);
// The separator the preview offers: ';' where the decimal separator is ','.
QChar defaultCsvSeparator();

// Plain text for dot-matrix-like printers: each page a grid of characters,
// `charsPerInch` to the line and `linesPerInch` down the page, measured from
// the sheet's top-left corner. A text's line stands in the row nearest its
// place in its box (by the vertical alignment), cut or wrapped to its box's
// width and aligned in it; lines, boxes and pictures are left out. With form
// feeds every page ends in "\f" after its last written line, without them
// every page is filled to its full number of lines. Windows-1252, CR LF.
struct TextExportOptions {
    double charsPerInch = 10;
    double linesPerInch = 6;
    bool formFeeds = true;
};
QStringList TextPageLines(const Page &page, const TextExportOptions &options = {});
QByteArray TextBytes(const Document &document, const TextExportOptions &options = {});
void ExportText(const Document &document, const QString &path, const TextExportOptions &options = {});

}  // namespace kv::report
