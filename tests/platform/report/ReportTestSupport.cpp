/*
 * Builds the data and the report that layout tests run on, and turns laid-out pages back into
 * values that are easy to compare. A test fills an in-memory dataset from plain rows, hands it to
 * the report by reference, and then looks at the resulting Page as text lines, as items found by
 * name or as rectangles. Paper, margins and print time are fixed, so positions and printed times
 * do not vary between runs.
 */
#include "ReportTestSupport.h"

#include "platform/report/Report.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace kv::report::test {

using kv::store::FieldType;

// Foto is declared but left unset in each row. Bedrag goes in through SetValue as a QVariant, so a
// row can hand over a null amount.
std::unique_ptr<kv::store::ClientDataSet> payList(const std::vector<Pay> &rows)
{
    auto cds = std::make_unique<kv::store::ClientDataSet>(QStringLiteral("Pays"));
    cds->FieldDefs()
        .field(QStringLiteral("Nommer"), FieldType::Integer)
        .field(QStringLiteral("Naam"), FieldType::String, 30)
        .field(QStringLiteral("Werkspan"), FieldType::String, 4)
        .field(QStringLiteral("Bedrag"), FieldType::Money)
        .field(QStringLiteral("Foto"), FieldType::Graphic);
    cds->CreateDataSet();
    for (const Pay &p : rows) {
        cds->Append();
        cds->FieldByName(QStringLiteral("Nommer")).SetAsInteger(p.nommer);
        cds->FieldByName(QStringLiteral("Naam")).SetAsString(p.naam);
        cds->FieldByName(QStringLiteral("Werkspan")).SetAsString(p.werkspan);
        cds->FieldByName(QStringLiteral("Bedrag")).SetValue(p.bedrag);
        cds->Post();
    }
    return cds;
}

std::vector<Pay> numberedPays(int count)
{
    std::vector<Pay> rows;
    // Starts at 1, so a count of 3 gives amounts 10, 20 and 30 with a total of 60; zero or less
    // gives no rows.
    for (int i = 1; i <= count; ++i)
        rows.push_back({i, QStringLiteral("Name %1").arg(i), QStringLiteral("A"), 10.0 * i});
    return rows;
}

std::unique_ptr<kv::store::ClientDataSet> ledgerLines(const std::vector<LedgerLine> &rows)
{
    auto cds = std::make_unique<kv::store::ClientDataSet>(QStringLiteral("Lines"));
    cds->FieldDefs()
        .field(QStringLiteral("Nommer"), FieldType::Integer)
        .field(QStringLiteral("Verw"), FieldType::String, 10)
        .field(QStringLiteral("Debiet"), FieldType::Money)
        .field(QStringLiteral("Krediet"), FieldType::Money);
    cds->CreateDataSet();
    // The index is set while the dataset is still empty, so the rows may be given in mixed number
    // order.
    cds->SetIndexFieldNames(QStringLiteral("Nommer"));
    for (const LedgerLine &l : rows) {
        cds->Append();
        cds->FieldByName(QStringLiteral("Nommer")).SetAsInteger(l.nommer);
        cds->FieldByName(QStringLiteral("Verw")).SetAsString(l.verw);
        cds->FieldByName(QStringLiteral("Debiet")).SetValue(l.debiet);
        cds->FieldByName(QStringLiteral("Krediet")).SetValue(l.krediet);
        cds->Post();
    }
    return cds;
}

void linkDetail(kv::store::Table &detail, kv::store::DataSource &master, const QString &masterFields)
{
    detail.SetMasterFields(masterFields);
    detail.SetMasterSource(&master);
}

// A5 is 148 x 210 mm, so the margins leave 128 x 190 mm, and the columns of 20, 70 and 38 mm fill
// that width. On the first page title, header and footer take 40 mm and leave 150 mm, which is 15
// records of 10 mm; later pages have no title and hold 17. Changing a band height changes these
// counts.
std::unique_ptr<Report> listReport(kv::store::DataSet &pays)
{
    auto r = std::make_unique<Report>(QStringLiteral("Wages list"));
    r->page.paper = PaperSize::A5;
    r->page.margins = Margins::all(10);
    // A fixed moment, so that [Date] and [Time] in the title do not follow the clock.
    r->printDateTime = QDateTime(QDate(2025, 3, 31), QTime(14, 5, 9));

    Band &title = r->addBand(BandKind::ReportTitle, 20);
    title.addText({0, 0, 128, 10}, QStringLiteral("WAGES LIST"))
        .setName(QStringLiteral("Title"))
        .setFont({.size = 16, .bold = true})
        .setAlignment(HAlign::Center, VAlign::Center);
    title.addText({0, 10, 128, 8}, QStringLiteral("Printed on : [Date], [Time]")).setName(QStringLiteral("Printed"));

    Band &header = r->addBand(BandKind::PageHeader, 10);
    header.addText({0, 2, 20, 6}, QStringLiteral("Nr"));
    header.addText({20, 2, 70, 6}, QStringLiteral("Name"));
    header.addText({90, 2, 38, 6}, QStringLiteral("Amount")).setAlignment(HAlign::Right);
    header.addHLine(0, 9, 128);

    Band &master = r->addMasterData(pays, 10);
    master.addField({0, 2, 20, 6}, QStringLiteral("Nommer"));
    master.addField({20, 2, 70, 6}, QStringLiteral("Naam"));
    master.addField({90, 2, 38, 6}, QStringLiteral("Bedrag")).setFormat(QStringLiteral("#,##0.00")).setAlignment(HAlign::Right);

    Band &summary = r->addBand(BandKind::Summary, 10);
    summary.addText({0, 2, 90, 6}, QStringLiteral("Total:"));
    summary.addExpression({90, 2, 38, 6}, sumOf(QStringLiteral("Bedrag")))
        .setName(QStringLiteral("Total"))
        .setFormat(QStringLiteral("#,##0.00"))
        .setAlignment(HAlign::Right);

    Band &footer = r->addBand(BandKind::PageFooter, 10);
    footer.addText({0, 2, 128, 6}, QStringLiteral("Page [Page#] of [TotalPages#]"))
        .setName(QStringLiteral("PageNo"))
        .setAlignment(HAlign::Right);
    return r;
}

kv::rtl::RegionalSettings regionalWith(QChar decimal, QChar thousands)
{
    kv::rtl::RegionalSettings s;
    s.decimalSeparator = decimal;
    s.thousandSeparator = thousands;
    s.shortDateFormat = QStringLiteral("dd/MM/yyyy");
    return s;
}

int pdfPageCount(const QByteArray &pdf)
{
    // The look-ahead leaves out the /Pages nodes of the page tree, which would otherwise count as
    // pages too. Only dictionaries in plain bytes are found, not those packed into a compressed
    // stream.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?!s)"));
    return int(QString::fromLatin1(pdf).count(page));
}

QStringList transcript(const Page &page)
{
    QStringList lines;
    // An item refers to its band by index into page.bands. A band without text still gives a line,
    // with nothing after the colon.
    for (int b = 0; b < int(page.bands.size()); ++b) {
        QStringList texts;
        for (const PlacedItem &item : page.items)
            if (item.band == b && item.isText())
                texts << item.text;
        lines << page.bands[std::size_t(b)].name + QStringLiteral(": ") + texts.join(QLatin1Char('|'));
    }
    return lines;
}

void expectRect(const PlacedItem *item, RectMm expected)
{
    // On null this ends only the helper, before the pointer is used; the calling test goes on.
    ASSERT_NE(item, nullptr);
    EXPECT_DOUBLE_EQ(item->rect.left, expected.left) << item->text.toStdString();
    EXPECT_DOUBLE_EQ(item->rect.top, expected.top) << item->text.toStdString();
    EXPECT_DOUBLE_EQ(item->rect.width, expected.width) << item->text.toStdString();
    EXPECT_DOUBLE_EQ(item->rect.height, expected.height) << item->text.toStdString();
}

void expectLayoutError(const Report &report, const QString &expected)
{
    // Only a KovaldiError is caught; any other exception leaves the helper and fails the test in
    // GoogleTest.
    try {
        Prepare(report);
        ADD_FAILURE() << "no error";
    } catch (const kv::KovaldiError &e) {
        const QString prefix = QStringLiteral("Report \"%1\": ").arg(report.name);
        EXPECT_TRUE(e.message().startsWith(prefix)) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(expected)) << e.message().toStdString();
    }
}

// The pointers lead into page.items, so the page must outlive the result and its items must not
// change meanwhile.
std::vector<const PlacedItem *> named(const Page &page, const QString &name)
{
    std::vector<const PlacedItem *> result;
    for (const PlacedItem &item : page.items)
        if (item.name == name)
            result.push_back(&item);
    return result;
}

}  // namespace kv::report::test
