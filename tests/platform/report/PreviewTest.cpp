// The preview driven through the modal hook: paging, zoom, printing through
// the print-dialog hook and exports through the scripted save chooser.

#include "ReportTestSupport.h"

#include "platform/report/Export.h"
#include "platform/report/Preview.h"
#include "platform/report/Report.h"
#include "platform/ui/ScriptedDialogs.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPrinter>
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
