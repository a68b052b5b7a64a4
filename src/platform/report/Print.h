#pragma once
// Printing laid-out pages through QPrinter, on the same drawing path as the
// preview and the PDF export.

#include "platform/report/Document.h"

#include <QString>

class QPrinter;

namespace kv::report {

// Prints the pages the printer's range asks for (all of them by default),
// each at its own paper size and orientation. Throws ReportError when the
// printer cannot print.
void printDocument(QPrinter &printer, const Document &document);

// Prints on the named printer, or the default one when the name is empty.
// A printer that is not installed is an error, as is having none at all.
void Print(const Document &document, const QString &printerName = QString());
void Print(const Report &report, const QString &printerName = QString());

}  // namespace kv::report
