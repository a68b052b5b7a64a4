// Painting, printing and the PDF, CSV and text exports of laid-out pages.

#include "ReportTestSupport.h"

#include "platform/report/Export.h"
#include "platform/report/Painter.h"
#include "platform/report/Print.h"
#include "platform/report/Report.h"
#include "platform/rtl/RtlErrors.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kv::report;
using namespace kv::report::test;

namespace {

class ExportTest : public ::testing::Test {
protected:
    QString path(const QString &name) const { return dir.filePath(name); }

    static QByteArray read(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    struct MediaBox {
        double width;
        double height;
    };
    static std::vector<MediaBox> pdfPages(const QByteArray &pdf)
    {
        static const QRegularExpression box(QStringLiteral("/MediaBox\\s*\\[\\s*0\\s+0\\s+([\\d.]+)\\s+([\\d.]+)\\s*\\]"));
        std::vector<MediaBox> pages;
        for (auto it = box.globalMatch(QString::fromLatin1(pdf)); it.hasNext();) {
            const auto m = it.next();
            pages.push_back({m.captured(1).toDouble(), m.captured(2).toDouble()});
        }
        return pages;
    }

    kv::rtl::RegionalOverride regional{regionalWith(QLatin1Char(','), QLatin1Char(' '))};
    QTemporaryDir dir;
};

QImage filled(int width, int height, Qt::GlobalColor color)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

QByteArray spaces(int count)
{
    return QByteArray(count, ' ');
}

QByteArray png(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

}  // namespace

TEST_F(ExportTest, PdfHasOnePageForEveryPageAtItsOwnSize)
{
    auto pays = payList(numberedPays(20));
    Document doc = Prepare(*listReport(*pays));
    ExportPdf(doc, path("list.pdf"));
    QByteArray pdf = read(path("list.pdf"));
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    EXPECT_TRUE(pdf.trimmed().endsWith("%%EOF"));
    EXPECT_EQ(pdfPageCount(pdf), 2);

    // A landscape page appended; the export replaces the earlier file.
    Report slip("Slip");
    slip.page.paper = PaperSize::A5;
    slip.page.orientation = Orientation::Landscape;
    slip.addBand(BandKind::ReportTitle, 10).addText({0, 0, 50, 10}, "slip");
    doc.append(Prepare(slip));
    ExportPdf(doc, path("list.pdf"));
    pdf = read(path("list.pdf"));
    EXPECT_EQ(pdfPageCount(pdf), 3);
    const auto boxes = pdfPages(pdf);
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_NEAR(boxes[0].width, 148 / 25.4 * 72, 1);  // A5 portrait, in points
    EXPECT_NEAR(boxes[0].height, 210 / 25.4 * 72, 1);
    EXPECT_NEAR(boxes[2].width, 210 / 25.4 * 72, 1);  // A5 landscape
    EXPECT_NEAR(boxes[2].height, 148 / 25.4 * 72, 1);
}

TEST_F(ExportTest, AFailedExportRaisesAndLeavesTheEarlierFile)
{
    QFile old(path("old.pdf"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("earlier");
    old.close();
    EXPECT_THROW(ExportPdf(Document{}, path("old.pdf")), ReportError);
    EXPECT_EQ(read(path("old.pdf")), "earlier");

    auto pays = payList(numberedPays(2));
    const Document doc = Prepare(*listReport(*pays));
    const QString missing = path("no/such/folder/x");
    EXPECT_THROW(ExportPdf(doc, missing + ".pdf"), kv::rtl::InOutError);
    EXPECT_THROW(ExportCsv(doc, missing + ".csv", ';'), kv::rtl::InOutError);
    EXPECT_THROW(ExportText(doc, missing + ".txt"), kv::rtl::InOutError);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"old.pdf"}));
}

TEST_F(ExportTest, CsvHasOneLineForEveryMasterBandWithItsTextsFromLeftToRight)
{
    auto pays = payList({{1, "Botha", "A", 1234.5}, {2, "Smit; Jan", "A", 100.0}, {3, "O\"Neil", "A", QVariant()}});
    Report report("Csv");
    report.addBand(BandKind::ReportTitle, 10).addText({0, 0, 50, 10}, "not a data line");
    Band &master = report.addMasterData(*pays, 6);
    master.addField({90, 0, 30, 6}, "Bedrag").setFormat("#,##0.00");
    master.addField({0, 0, 20, 6}, "Nommer");
    master.addField({20, 0, 70, 6}, "Naam");
    master.addHLine(0, 5, 100);
    const Document doc = Prepare(report);

    struct Case {
        QChar separator;
        QByteArray expected;
    };
    const Case cases[] = {
        {';', "1;Botha;1 234,50\r\n2;\"Smit; Jan\";100,00\r\n3;\"O\"\"Neil\";\r\n"},
        {',', "1,Botha,\"1 234,50\"\r\n2,Smit; Jan,\"100,00\"\r\n3,\"O\"\"Neil\",\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        ExportCsv(doc, path("list.csv"), c.separator);
        EXPECT_EQ(read(path("list.csv")), c.expected);
    }
}

TEST_F(ExportTest, CsvHasTheDetailRowsUnderTheirMasterButNotTheirHeadersAndFooters)
{
    auto pays = payList({{1, "Botha", "A", 0.0}, {2, "Smit", "A", 0.0}});
    auto lines = ledgerLines({{2, "S1", 5.0, 0.0}, {1, "B1", 1.5, 0.0}, {1, "B2", 2.0, 0.0}});
    kv::store::DataSource paySource(pays.get());
    linkDetail(*lines, paySource, "Nommer");
    Report report("Csv");
    Band &master = report.addMasterData(*pays, 6);
    master.addField({0, 0, 20, 6}, "Nommer");
    master.addField({20, 0, 70, 6}, "Naam");
    Detail &detail = report.addDetail(*lines, 6, 6, 6);
    detail.header.addText({20, 0, 30, 6}, "Reference");
    detail.data.addField({20, 0, 30, 6}, "Verw");
    detail.data.addField({50, 0, 30, 6}, "Debiet").setFormat("0.00");
    detail.footer.addExpression({50, 0, 30, 6}, sumOf("Debiet")).setFormat("0.00");
    EXPECT_EQ(CsvLines(Prepare(report), ';'), QStringList({"1;Botha", "B1;1,50", "B2;2,00", "2;Smit", "S1;5,00"}));
}

TEST_F(ExportTest, TextPlacesItemsOnACharacterGrid)
{
    const double col = 25.4 / 10;  // 10 characters an inch
    const double row = 25.4 / 6;   // 6 lines an inch
    Report report("Text");
    report.page.paper = PaperSize::Custom;
    report.page.customWidth = 101.6;  // 4 by 1 inches
    report.page.customHeight = 25.4;
    report.page.margins = Margins::all(0);
    Band &band = report.addBand(BandKind::ReportTitle, 25.4);
    band.addText({0, 0, 10 * col, row}, "LEFT");
    band.addText({10 * col, 0, 10 * col, row}, "RIGHT").setAlignment(HAlign::Right);
    band.addExpression({20 * col, row, 10 * col, row}, [](Context &) { return 12.5; })
        .setFormat("0.00", '.')
        .setAlignment(HAlign::Center);
    band.addText({0, 2 * row, 10 * col, 3 * row}, QString::fromUtf8("alpha beta gammé")).setWordWrap();
    band.addText({0, 4 * row, 10 * col, row}, "ABCDEFGHIJKLMN");  // cut to its box
    band.addText({30 * col, 3 * row, 10 * col, 3 * row}, "MID").setAlignment(HAlign::Left, VAlign::Center);
    band.addBox({0, 0, 101.6, 25.4});
    Document doc = Prepare(report);

    const QByteArray page = "LEFT" + spaces(11) + "RIGHT\r\n"
                            + spaces(22) + "12.50\r\n"
                            + "alpha beta\r\n"
                            + "gamm\xE9\r\n"
                            + "ABCDEFGHIJ" + spaces(20) + "MID\r\n";
    ExportText(doc, path("sheet.txt"));
    EXPECT_EQ(read(path("sheet.txt")), page + "\f");

    doc.append(Prepare(report));
    TextExportOptions continuous;
    continuous.formFeeds = false;  // every page filled to its 6 lines
    ExportText(doc, path("sheet.txt"), continuous);
    EXPECT_EQ(read(path("sheet.txt")), page + "\r\n" + page + "\r\n");

    TextExportOptions condensed;
    condensed.charsPerInch = 20;
    EXPECT_EQ(TextPageLines(doc.pages[0], condensed).first(), "LEFT" + QString(31, ' ') + "RIGHT");
}

TEST_F(ExportTest, PaintPageFillsShadesAndScalesPicturesKeepingTheirAspect)
{
    auto pays = payList({{1, "Botha", "A", 1.0}});
    pays->First();
    pays->Edit();
    pays->FieldByName("Foto").SetValue(png(filled(10, 10, Qt::blue)));
    pays->Post();
    Report report("Paint");
    report.page.paper = PaperSize::Custom;
    report.page.customWidth = 60;
    report.page.customHeight = 20;
    report.page.margins = Margins::all(0);
    Band &band = report.addMasterData(*pays, 20);
    band.addShadedBox({0, 0, 20, 20});
    band.addPicture({20, 0, 20, 20}, filled(20, 10, Qt::red));  // twice as wide as high
    band.addPictureField({40, 0, 20, 20}, "Foto");
    const Document doc = Prepare(report);

    const QImage image = renderPage(doc.pages[0], 4);  // 4 dots a millimetre
    ASSERT_EQ(image.size(), QSize(240, 80));
    EXPECT_EQ(image.pixelColor(40, 40), QColor(228, 228, 228));
    EXPECT_EQ(image.pixelColor(120, 40), QColor(Qt::red));    // centre of the picture
    EXPECT_EQ(image.pixelColor(120, 8), QColor(Qt::white));   // above the scaled picture
    EXPECT_EQ(image.pixelColor(200, 40), QColor(Qt::blue));   // the graphic field

    pays->Edit();
    pays->FieldByName("Foto").SetValue(QByteArray("not a picture"));
    pays->Post();
    EXPECT_THROW(Prepare(report), ReportError);
}

// The preview's whole page draws a few dots to the millimetre, where a
// font hinted to the screen's pixels runs wider than its share of the page:
// a label that fits its box on paper must still stand whole there, not be
// cut at its box's left edge.
TEST_F(ExportTest, ATextThatFitsOnPaperStandsWholeAtTheWholePagesFewDots)
{
    constexpr double kPrinterDotsPerMm = 300 / 25.4;
    constexpr double kWholePageDotsPerMm = 2.15;  // an A4 page 640 dots high
    PlacedItem label;
    label.text = QStringLiteral("Employment Date :");
    label.style.font.size = 9;
    label.style.hAlign = HAlign::Right;
    label.rect = {10, 10, 10, 5};
    while (!textFitsBox(label, kPrinterDotsPerMm))
        label.rect.width += 0.1;
    label.rect.width += 1;  // a millimetre to spare on paper
    Page page;
    page.width = 60;
    page.height = 20;
    page.items.push_back(label);

    const QImage image = renderPage(page, kWholePageDotsPerMm);
    const int boxLeft = qRound(label.rect.left * kWholePageDotsPerMm);
    int firstInk = image.width();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 160)
                firstInk = std::min(firstInk, x);
    EXPECT_GT(firstInk, boxLeft + 1) << "the label is cut at its box's left edge";
}

TEST_F(ExportTest, PrintingGoesThroughTheSamePagesAndAMissingPrinterIsAnError)
{
    auto pays = payList(numberedPays(20));
    auto report = listReport(*pays);
    const Document doc = Prepare(*report);
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path("printed.pdf"));
        printDocument(printer, doc);
    }
    EXPECT_EQ(pdfPageCount(read(path("printed.pdf"))), 2);
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path("second.pdf"));
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(2, 2);
        printDocument(printer, doc);
    }
    EXPECT_EQ(pdfPageCount(read(path("second.pdf"))), 1);

    try {
        Print(*report, "Kovaldi no such printer");
        ADD_FAILURE() << "printed";
    } catch (const ReportError &e) {
        EXPECT_EQ(e.message(), "The printer \"Kovaldi no such printer\" is not installed");
    }
}
