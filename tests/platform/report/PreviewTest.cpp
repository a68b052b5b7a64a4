// The preview driven through the modal hook: paging, zoom, printing through
// the print-dialog hook and exports through the scripted save chooser.

#include "ReportTestSupport.h"

#include "platform/report/Export.h"
#include "platform/report/Preview.h"
#include "platform/report/Report.h"
#include "platform/ui/ScriptedDialogs.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace kv::report;
using namespace kv::report::test;

namespace {

class PreviewTest : public ::testing::Test {
protected:
    QString path(const QString &name) const { return dir.filePath(name); }
    static QByteArray read(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Shows the list's preview and runs `drive` on it inside the modal hook.
    void preview(const std::function<void(TPreviewForm &)> &drive)
    {
        bool shown = false;
        kv::ui::ScopedModalHook hook([&](kv::ui::Form &form) {
            shown = true;
            auto &p = dynamic_cast<TPreviewForm &>(form);
            EXPECT_TRUE(p.isVisible());
            drive(p);
            p.closeButton->click();
            EXPECT_FALSE(p.isVisible());
            return kv::ui::mrNone;
        });
        ShowPreview(*report);
        EXPECT_TRUE(shown);
    }

    kv::rtl::RegionalOverride regional{regionalWith(QLatin1Char('.'), QLatin1Char(','))};
    QTemporaryDir dir;
    kv::ui::ScriptedDialogs dialogs;
    std::unique_ptr<kv::store::ClientDataSet> pays = payList(numberedPays(20));
    std::unique_ptr<Report> report = listReport(*pays);
};

}  // namespace

TEST_F(PreviewTest, PageButtonsStepThroughThePagesAndZoomScalesThePage)
{
    preview([](TPreviewForm &p) {
        EXPECT_EQ(p.windowTitle(), "Wages list");
        EXPECT_EQ(p.pageLabel->text(), "Page 1 of 2");
        EXPECT_FALSE(p.priorButton->isEnabled());
        EXPECT_TRUE(p.nextButton->isEnabled());
        emit p.zoomBox->activated(p.zoomBox->findData(1.0));
        const int width = p.pageView->pixmap().width();

        p.nextButton->click();
        EXPECT_EQ(p.pageIndex(), 1);
        EXPECT_EQ(p.pageLabel->text(), "Page 2 of 2");
        EXPECT_FALSE(p.nextButton->isEnabled());
        EXPECT_FALSE(p.lastButton->isEnabled());
        p.firstButton->click();
        EXPECT_EQ(p.pageIndex(), 0);
        p.lastButton->click();
        EXPECT_EQ(p.pageIndex(), 1);
        p.priorButton->click();
        EXPECT_EQ(p.pageIndex(), 0);

        emit p.zoomBox->activated(p.zoomBox->findData(2.0));
        EXPECT_DOUBLE_EQ(p.zoom(), 2.0);
        EXPECT_EQ(p.zoomBox->currentText(), "200%");
        EXPECT_NEAR(p.pageView->pixmap().width(), 2 * width, 1);
    });
    EXPECT_EQ(dialogs.problems(), "");
}

// A landscape A4 page is wider than the preview at 100 %: the preview opens
// at the page's width, zooms out below 100 % and shows the whole page.
TEST_F(PreviewTest, ThePreviewOpensAtThePagesWidthAndZoomsOutToTheWholePage)
{
    Document document;
    document.title = QStringLiteral("Certificates");
    Page landscape;
    landscape.width = 297;
    landscape.height = 210;
    landscape.orientation = Orientation::Landscape;
    document.pages = {landscape, Page{}};
    bool shown = false;
    kv::ui::ScopedModalHook hook([&](kv::ui::Form &form) -> int {
        shown = true;
        auto &p = dynamic_cast<TPreviewForm &>(form);
        const auto shownSize = [&] { return p.pageView->pixmap().deviceIndependentSize().toSize(); };
        const QSize room = p.scrollArea->viewport()->size();
        EXPECT_LE(p.width(), 1024);
        EXPECT_LE(p.height(), 768);

        QCoreApplication::processEvents();  // the scroll bars follow the page shown
        EXPECT_EQ(p.fit(), TPreviewForm::Fit::PageWidth);
        EXPECT_EQ(p.zoomBox->currentText(), "Page width");
        EXPECT_LT(p.zoom(), 1.0);
        EXPECT_LE(shownSize().width(), room.width());
        EXPECT_GT(shownSize().width(), room.width() * 9 / 10);
        EXPECT_EQ(p.scrollArea->horizontalScrollBar()->maximum(), 0);  // nothing cut at the right

        emit p.zoomBox->activated(p.zoomBox->findText("Whole page"));
        EXPECT_EQ(p.fit(), TPreviewForm::Fit::WholePage);
        EXPECT_LE(shownSize().width(), room.width());
        EXPECT_LE(shownSize().height(), p.scrollArea->viewport()->height());

        for (const char *step : {"75%", "50%", "25%"}) {
            const int index = p.zoomBox->findText(step);
            if (index < 0) {
                ADD_FAILURE() << step;
                continue;
            }
            emit p.zoomBox->activated(index);
            EXPECT_EQ(p.fit(), TPreviewForm::Fit::None);
            EXPECT_DOUBLE_EQ(p.zoom(), p.zoomBox->itemData(index).toDouble());
        }
        EXPECT_EQ(p.zoomBox->currentText(), "25%");

        // The fit holds from page to page and as the window changes size.
        p.setFit(TPreviewForm::Fit::PageWidth);
        p.nextButton->click();
        const int portrait = shownSize().width();
        EXPECT_LE(portrait, p.scrollArea->viewport()->width());
        p.resize(p.width() - 100, p.height());
        QCoreApplication::processEvents();
        EXPECT_LT(shownSize().width(), portrait);
        EXPECT_EQ(p.scrollArea->horizontalScrollBar()->maximum(), 0);
        p.closeButton->click();
        return kv::ui::mrNone;
    });
    ShowPreview(document);
    EXPECT_TRUE(shown);
}

TEST_F(PreviewTest, PrintButtonPrintsThroughTheDialogHookOrNotAtAll)
{
    int asked = 0;
    bool accept = false;
    ScopedPrintDialogHook hook([&](QPrinter &printer, int pageCount, QWidget *) {
        ++asked;
        EXPECT_EQ(pageCount, 2);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path(accept ? "printed.pdf" : "cancelled.pdf"));
        return accept;
    });
    preview([&](TPreviewForm &p) {
        p.printButton->click();
        accept = true;
        p.printButton->click();
    });
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(QFile::exists(path("cancelled.pdf")));
    const QByteArray pdf = read(path("printed.pdf"));
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    EXPECT_EQ(pdfPageCount(pdf), 2);
    EXPECT_EQ(dialogs.problems(), "");
}

TEST_F(PreviewTest, ExportButtonsWriteTheChosenFilesAndShowAFailure)
{
    dialogs.saveFile(path("list.pdf"))
        .saveFile(QString())  // the CSV chooser cancelled
        .saveFile(path("list.txt"))
        .saveFile(path("no/such/folder/list.csv"));
    preview([&](TPreviewForm &p) {
        p.exportFolder = dir.path();
        p.csvSeparator = QLatin1Char(';');
        p.pdfButton->click();
        p.csvButton->click();
        p.textButton->click();
        p.csvButton->click();
    });
    EXPECT_EQ(dialogs.problems(), "");
    ASSERT_EQ(dialogs.shown().size(), 5u);
    const kv::ui::ShownDialog &pdfChooser = dialogs.shown()[0];
    EXPECT_EQ(pdfChooser.kind, kv::ui::DialogKind::SaveFile);
    EXPECT_EQ(pdfChooser.caption, "Export to PDF");
    EXPECT_EQ(pdfChooser.value, "Wages list.pdf");
    EXPECT_EQ(pdfChooser.initialDir, dir.path());
    EXPECT_TRUE(read(path("list.pdf")).startsWith("%PDF-"));
    EXPECT_EQ(read(path("list.txt")), TextBytes(Prepare(*report)));
    EXPECT_FALSE(QFile::exists(path("list.csv")));

    const kv::ui::ShownDialog &error = dialogs.last();
    EXPECT_EQ(error.type, kv::ui::mtError);
    EXPECT_TRUE(error.text.startsWith("Cannot create file \"" + path("no/such/folder/list.csv") + "\""))
        << error.text.toStdString();
}
