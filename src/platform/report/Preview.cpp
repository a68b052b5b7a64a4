#include "platform/report/Preview.h"

#include "platform/report/Painter.h"
#include "platform/report/Print.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorDisplay.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kv::report {

namespace {

constexpr double kMmPerInch = 25.4;
constexpr double kZoomSteps[] = {0.25, 0.5, 0.75, 1.0, 1.25, 1.5, 2.0};
// The zoom box's data for its two fits; the steps hold their factor.
constexpr int kWholePageChoice = -1;
constexpr int kPageWidthChoice = -2;
// Room kept around a fitted page, in pixels.
constexpr int kFitMargin = 8;

bool showPrintDialog(QPrinter &printer, int pageCount, QWidget *parent)
{
    QPrintDialog dialog(&printer, parent);
    dialog.setMinMax(1, pageCount);
    return dialog.exec() == QDialog::Accepted;
}

PrintDialogHook &printDialogHook()
{
    static PrintDialogHook hook;
    return hook;
}

QToolButton *toolButton(const QString &text, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setText(text);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

}  // namespace

PrintDialogHook setPrintDialogHook(PrintDialogHook hook)
{
    PrintDialogHook previous = std::move(printDialogHook());
    printDialogHook() = std::move(hook);
    return previous;
}

bool choosePrinter(QPrinter &printer, int pageCount, QWidget *parent)
{
    const PrintDialogHook &hook = printDialogHook();
    return hook ? hook(printer, pageCount, parent) : showPrintDialog(printer, pageCount, parent);
}

TPreviewForm::TPreviewForm(Document document, QWidget *parent)
    : kv::ui::Form(parent), csvSeparator(defaultCsvSeparator()), m_document(std::move(document))
{
    exportName = m_document.title;
    SetCaption(m_document.title.isEmpty() ? QStringLiteral("Preview") : m_document.title);
    createControls();
    connectControls();
    resize(900, 700);
    render();
}

void TPreviewForm::createControls()
{
    firstButton = toolButton(QStringLiteral("|<"), this);
    priorButton = toolButton(QStringLiteral("<"), this);
    nextButton = toolButton(QStringLiteral(">"), this);
    lastButton = toolButton(QStringLiteral(">|"), this);
    pageLabel = new QLabel(this);
    zoomBox = new QComboBox(this);
    zoomBox->addItem(QStringLiteral("Whole page"), kWholePageChoice);
    zoomBox->addItem(QStringLiteral("Page width"), kPageWidthChoice);
    for (double step : kZoomSteps)
        zoomBox->addItem(QStringLiteral("%1%").arg(qRound(step * 100)), step);
    zoomBox->setCurrentIndex(zoomBox->findData(kPageWidthChoice));
    printButton = toolButton(QStringLiteral("Print"), this);
    pdfButton = toolButton(QStringLiteral("PDF"), this);
    csvButton = toolButton(QStringLiteral("CSV"), this);
    textButton = toolButton(QStringLiteral("Text"), this);
    closeButton = toolButton(QStringLiteral("Close"), this);
    SetCancelButton(closeButton);

    auto *bar = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{firstButton, priorButton, pageLabel, nextButton, lastButton,
                                                       zoomBox})
        bar->addWidget(w);
    bar->addStretch();
    for (QWidget *w : std::initializer_list<QWidget *>{printButton, pdfButton, csvButton, textButton, closeButton})
        bar->addWidget(w);

    pageView = new QLabel;
    pageView->setAlignment(Qt::AlignCenter);
    scrollArea = new QScrollArea(this);
    scrollArea->setWidget(pageView);
    scrollArea->setWidgetResizable(true);
    scrollArea->setBackgroundRole(QPalette::Dark);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(scrollArea, 1);
}

void TPreviewForm::connectControls()
{
    using kv::ui::connectGuarded;
    connectGuarded(firstButton, &QToolButton::clicked, this, &TPreviewForm::firstPage);
    connectGuarded(priorButton, &QToolButton::clicked, this, &TPreviewForm::priorPage);
    connectGuarded(nextButton, &QToolButton::clicked, this, &TPreviewForm::nextPage);
    connectGuarded(lastButton, &QToolButton::clicked, this, &TPreviewForm::lastPage);
    connectGuarded(zoomBox, &QComboBox::activated, this, &TPreviewForm::zoomChosen);
    connectGuarded(printButton, &QToolButton::clicked, this, &TPreviewForm::printClick);
    connectGuarded(pdfButton, &QToolButton::clicked, this, &TPreviewForm::exportPdfClick);
    connectGuarded(csvButton, &QToolButton::clicked, this, &TPreviewForm::exportCsvClick);
    connectGuarded(textButton, &QToolButton::clicked, this, &TPreviewForm::exportTextClick);
    connectGuarded(closeButton, &QToolButton::clicked, this, [this] { SetModalResult(kv::ui::mrOk); });
}

void TPreviewForm::showPage(int index)
{
    m_pageIndex = std::clamp(index, 0, std::max(0, pageCount() - 1));
    render();
}

void TPreviewForm::setZoom(double zoom)
{
    m_fit = Fit::None;
    m_zoom = std::clamp(zoom, 0.1, 8.0);
    showZoomChoice();
    render();
}

void TPreviewForm::setFit(Fit fit)
{
    m_fit = fit;
    showZoomChoice();
    render();
}

void TPreviewForm::showZoomChoice()
{
    const QVariant choice = m_fit == Fit::WholePage   ? QVariant(kWholePageChoice)
                            : m_fit == Fit::PageWidth ? QVariant(kPageWidthChoice)
                                                      : QVariant(m_zoom);
    const int index = zoomBox->findData(choice);
    if (index >= 0)
        zoomBox->setCurrentIndex(index);
}

void TPreviewForm::zoomChosen(int index)
{
    const double choice = zoomBox->itemData(index).toDouble();
    if (choice == kWholePageChoice)
        setFit(Fit::WholePage);
    else if (choice == kPageWidthChoice)
        setFit(Fit::PageWidth);
    else
        setZoom(choice);
}

// The zoom at which the page fills the room of the scroll area across (and,
// for the whole page, down), a scroll bar's room kept where one is needed.
double TPreviewForm::fittingZoom(const Page &page) const
{
    const double dotsPerMm = logicalDpiX() / kMmPerInch;
    const QSize room = scrollArea->maximumViewportSize() - QSize(2 * kFitMargin, 2 * kFitMargin);
    const double across = std::max(1, room.width()) / (page.width * dotsPerMm);
    const double down = std::max(1, room.height()) / (page.height * dotsPerMm);
    if (m_fit == Fit::WholePage)
        return std::min(across, down);
    if (across <= down)
        return across;  // the page fits down as well: no scroll bar
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scrollArea);
    return std::max(1, room.width() - bar) / (page.width * dotsPerMm);
}

void TPreviewForm::resizeEvent(QResizeEvent *event)
{
    kv::ui::Form::resizeEvent(event);
    if (m_fit != Fit::None)
        render();
}

void TPreviewForm::render()
{
    const bool any = pageCount() > 0;
    pageLabel->setText(QStringLiteral("Page %1 of %2").arg(any ? m_pageIndex + 1 : 0).arg(pageCount()));
    firstButton->setEnabled(m_pageIndex > 0);
    priorButton->setEnabled(m_pageIndex > 0);
    nextButton->setEnabled(m_pageIndex + 1 < pageCount());
    lastButton->setEnabled(m_pageIndex + 1 < pageCount());
    for (QToolButton *b : {printButton, pdfButton, csvButton, textButton})
        b->setEnabled(any);
    if (!any) {
        pageView->clear();
        return;
    }
    const Page &page = m_document.pages[std::size_t(m_pageIndex)];
    if (m_fit != Fit::None)
        m_zoom = fittingZoom(page);
    const double dotsPerMm = logicalDpiX() / kMmPerInch * m_zoom;
    pageView->setPixmap(QPixmap::fromImage(renderPage(page, dotsPerMm)));
}

void TPreviewForm::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_PageDown: nextPage(); break;
    case Qt::Key_PageUp: priorPage(); break;
    case Qt::Key_Home: firstPage(); break;
    case Qt::Key_End: lastPage(); break;
    default: kv::ui::Form::keyPressEvent(event); return;
    }
    event->accept();
}

void TPreviewForm::printClick()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(m_document.title);
    const bool accepted = choosePrinter(printer, pageCount(), this);
    if (accepted)
        printDocument(printer, m_document);
}

QString TPreviewForm::chooseExportFile(const QString &title, const QString &filter, const QString &extension)
{
    const QString preset = exportName.isEmpty() ? QString() : exportName + QLatin1Char('.') + extension;
    return kv::ui::PromptForSaveFileName(title, filter, exportFolder, extension, preset);
}

void TPreviewForm::exportPdfClick()
{
    const QString path = chooseExportFile(QStringLiteral("Export to PDF"), QStringLiteral("PDF files (*.pdf)|*.pdf"),
                                          QStringLiteral("pdf"));
    if (!path.isEmpty())
        ExportPdf(m_document, path);
}

void TPreviewForm::exportCsvClick()
{
    const QString path = chooseExportFile(QStringLiteral("Export to CSV"), QStringLiteral("CSV files (*.csv)|*.csv"),
                                          QStringLiteral("csv"));
    if (!path.isEmpty())
        ExportCsv(m_document, path, csvSeparator);
}

void TPreviewForm::exportTextClick()
{
    const QString path = chooseExportFile(QStringLiteral("Export to text"),
                                          QStringLiteral("Text files (*.txt)|*.txt"), QStringLiteral("txt"));
    if (!path.isEmpty())
        ExportText(m_document, path, textOptions);
}

void ShowPreview(const Document &document, QWidget *parent)
{
    TPreviewForm form(document, parent);
    form.ShowModal();
}

void ShowPreview(const Report &report, QWidget *parent)
{
    TPreviewForm form(Prepare(report), parent);
    form.ShowModal();
}

}  // namespace kv::report
