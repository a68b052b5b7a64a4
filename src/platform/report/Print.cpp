#include "platform/report/Print.h"

#include "platform/report/Painter.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>

namespace kv::report {

namespace {

constexpr double kMmPerInch = 25.4;

// The sheet as the printer knows it: a (standard, where it matches) paper
// size and the orientation in which the page stands on it.
void applyPage(QPrinter &printer, const Page &page)
{
    const QSizeF portrait(std::min(page.width, page.height), std::max(page.width, page.height));
    printer.setPageSize(QPageSize(portrait, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch));
    printer.setPageOrientation(page.width > page.height ? QPageLayout::Landscape : QPageLayout::Portrait);
}

[[noreturn]] void printFailed(const QPrinter &printer, const QString &why)
{
    const QString name = printer.printerName().isEmpty() ? printer.outputFileName() : printer.printerName();
    throw ReportError(QStringLiteral("Cannot print on \"%1\": %2").arg(name, why));
}

}  // namespace

void printDocument(QPrinter &printer, const Document &document)
{
    if (document.pages.empty())
        throw ReportError(QStringLiteral("The report \"%1\" has no pages to print").arg(document.title));
    int first = 0;
    int last = document.pageCount() - 1;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::min(printer.fromPage(), document.pageCount()) - 1;
        last = std::clamp(printer.toPage(), printer.fromPage(), document.pageCount()) - 1;
    }
    printer.setFullPage(true);  // the painter's origin is the sheet's corner
    if (printer.docName().isEmpty())
        printer.setDocName(document.title);
    applyPage(printer, document.pages[std::size_t(first)]);
    QPainter painter;
    if (!painter.begin(&printer))
        printFailed(printer, QStringLiteral("the printer cannot be opened"));
    for (int i = first; i <= last; ++i) {
        if (i > first) {
            applyPage(printer, document.pages[std::size_t(i)]);
            if (!printer.newPage())
                printFailed(printer, QStringLiteral("a new page cannot be started"));
        }
        paintPage(painter, document.pages[std::size_t(i)], printer.resolution() / kMmPerInch);
    }
    if (!painter.end() || printer.printerState() == QPrinter::Error)
        printFailed(printer, QStringLiteral("the printer reported an error"));
}

static QPrinterInfo installedPrinter(const QString &printerName)
{
    const QPrinterInfo info =
        printerName.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(printerName);
    if (info.isNull())
        throw ReportError(printerName.isEmpty()
                              ? QStringLiteral("No printer is installed")
                              : QStringLiteral("The printer \"%1\" is not installed").arg(printerName));
    return info;
}

void Print(const Document &document, const QString &printerName)
{
    QPrinter printer(installedPrinter(printerName), QPrinter::HighResolution);
    printDocument(printer, document);
}

void Print(const Report &report, const QString &printerName)
{
    QPrinter printer(installedPrinter(printerName), QPrinter::HighResolution);
    printDocument(printer, Prepare(report));
}

}  // namespace kv::report
