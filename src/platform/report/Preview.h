#pragma once
// The report preview: one page at a time with zoom and page buttons, from
// which the user prints (through the print dialog) or exports the pages to
// PDF, CSV or text (through the dialog service's save chooser). The zoom
// box offers "Whole page", "Page width" and steps from 25 % to 200 %; the
// preview opens at the page's width, so that a landscape page shows whole
// across on a 1024 x 768 screen.

#include "platform/report/Document.h"
#include "platform/report/Export.h"
#include "platform/ui/Forms.h"

#include <functional>

class QComboBox;
class QLabel;
class QPrinter;
class QScrollArea;
class QToolButton;

namespace kv::report {

// Asks the user how to print (printer, range, copies) before the preview
// prints; returns false when the user cancelled. The program shows
// QPrintDialog; tests install their own.
using PrintDialogHook = std::function<bool(QPrinter &printer, int pageCount, QWidget *parent)>;
// Installs a hook (empty: QPrintDialog again) and returns the previous one.
PrintDialogHook setPrintDialogHook(PrintDialogHook hook);

// Shows the print dialog (or the installed hook) for a printer of
// `pageCount` pages; false when the user cancelled.
bool choosePrinter(QPrinter &printer, int pageCount, QWidget *parent);

class ScopedPrintDialogHook {
public:
    explicit ScopedPrintDialogHook(PrintDialogHook hook) : m_previous(setPrintDialogHook(std::move(hook))) {}
    ~ScopedPrintDialogHook() { setPrintDialogHook(std::move(m_previous)); }
    ScopedPrintDialogHook(const ScopedPrintDialogHook &) = delete;
    ScopedPrintDialogHook &operator=(const ScopedPrintDialogHook &) = delete;

private:
    PrintDialogHook m_previous;
};

class TPreviewForm : public kv::ui::Form {
    Q_OBJECT
public:
    explicit TPreviewForm(Document document, QWidget *parent = nullptr);

    const Document &document() const { return m_document; }
    int pageIndex() const { return m_pageIndex; }  // from 0
    int pageCount() const { return m_document.pageCount(); }

    void showPage(int index);  // kept within the pages
    void firstPage() { showPage(0); }
    void priorPage() { showPage(m_pageIndex - 1); }
    void nextPage() { showPage(m_pageIndex + 1); }
    void lastPage() { showPage(pageCount() - 1); }

    double zoom() const { return m_zoom; }  // 1.0: the page at its size on the screen
    // A fixed zoom; the fit is left.
    void setZoom(double zoom);
    // The zoom follows the room the preview has: the whole page, or the
    // page's width (scrolled down to see the rest).
    enum class Fit { None, WholePage, PageWidth };
    Fit fit() const { return m_fit; }
    void setFit(Fit fit);

    void printClick();
    void exportPdfClick();
    void exportCsvClick();
    void exportTextClick();

    // Export settings the caller may change before showing the form.
    QChar csvSeparator;
    TextExportOptions textOptions;
    QString exportFolder;  // where the save chooser starts
    QString exportName;    // the preset file name, without extension

    QToolButton *firstButton = nullptr;
    QToolButton *priorButton = nullptr;
    QToolButton *nextButton = nullptr;
    QToolButton *lastButton = nullptr;
    QComboBox *zoomBox = nullptr;
    QLabel *pageLabel = nullptr;
    QToolButton *printButton = nullptr;
    QToolButton *pdfButton = nullptr;
    QToolButton *csvButton = nullptr;
    QToolButton *textButton = nullptr;
    QToolButton *closeButton = nullptr;
    QScrollArea *scrollArea = nullptr;
    QLabel *pageView = nullptr;  // the page as an image

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void createControls();
    void connectControls();
    void render();
    void zoomChosen(int index);
    double fittingZoom(const Page &page) const;
    void showZoomChoice();
    QString chooseExportFile(const QString &title, const QString &filter, const QString &extension);

    Document m_document;
    int m_pageIndex = 0;
    double m_zoom = 1.0;
    Fit m_fit = Fit::PageWidth;
};

// Lays the report out and shows its preview modally.
void ShowPreview(const Report &report, QWidget *parent = nullptr);
void ShowPreview(const Document &document, QWidget *parent = nullptr);

}  // namespace kv::report
