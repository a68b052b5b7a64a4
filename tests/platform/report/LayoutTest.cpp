// The layout pass: bands on pages, page breaks, groups and totals, band
// scripts, display forms and the errors of a report that cannot be laid out.

#include "ReportTestSupport.h"

#include "platform/report/Document.h"
#include "platform/report/Report.h"
#include "platform/store/Table.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kv::report;
using namespace kv::report::test;

namespace {

class LayoutTest : public ::testing::Test {
protected:
    kv::rtl::RegionalOverride regional{regionalWith(QLatin1Char('.'), QLatin1Char(','))};
};

}  // namespace

TEST_F(LayoutTest, TwoPageListPlacesTitleHeadersRowsSummaryAndFooters)
{
    auto pays = payList(numberedPays(20));
    auto report = listReport(*pays);
    const Document doc = Prepare(*report);
    ASSERT_EQ(doc.pageCount(), 2);
    const Page &first = doc.pages[0];
    const Page &second = doc.pages[1];
    EXPECT_DOUBLE_EQ(first.width, 148);
    EXPECT_DOUBLE_EQ(first.height, 210);

    // Title once, at the top margin; the page header below it on page 1 and
    // at the top margin on page 2.
    expectRect(first.find("Title"), {10, 10, 128, 10});
    EXPECT_EQ(first.find("Printed")->text, "Printed on : 31/03/2025, 14:05:09");
    EXPECT_EQ(second.find("Title"), nullptr);
    expectRect(first.findText("Nr"), {10, 32, 20, 6});
    expectRect(second.findText("Nr"), {10, 12, 20, 6});

    // 15 rows fill page 1 exactly down to the footer at 190 mm; the rest follow page 2's header.
    const auto names1 = named(first, "Naam");
    ASSERT_EQ(names1.size(), 15u);
    expectRect(names1.front(), {30, 42, 70, 6});
    expectRect(names1.back(), {30, 182, 70, 6});
    const auto names2 = named(second, "Naam");
    ASSERT_EQ(names2.size(), 5u);
    EXPECT_EQ(names2.front()->text, "Name 16");
    expectRect(names2.front(), {30, 22, 70, 6});
    EXPECT_EQ(named(second, "Bedrag").back()->text, "200.00");

    // The summary once, after the last row; the footer on every page.
    EXPECT_EQ(first.find("Total"), nullptr);
    EXPECT_EQ(second.find("Total")->text, "2,100.00");
    expectRect(second.find("Total"), {100, 72, 38, 6});
    EXPECT_EQ(first.find("PageNo")->text, "Page 1 of 2");
    EXPECT_EQ(second.find("PageNo")->text, "Page 2 of 2");
    expectRect(second.find("PageNo"), {10, 192, 128, 6});
}

TEST_F(LayoutTest, AClosedMasterDataSetIsOpenedForTheWholeReportAndClosedAgain)
{
    auto pays = payList(numberedPays(3));
    auto report = listReport(*pays);
    report->band(BandKind::Summary)->addField({0, 8, 20, 2}, "Naam").setName("LastName");
    pays->Close();
    const Document doc = Prepare(*report);
    EXPECT_EQ(doc.pages[0].find("Total")->text, "60.00");
    EXPECT_EQ(doc.pages[0].find("LastName")->text, "Name 3");  // the summary sees the last record
    EXPECT_FALSE(pays->Active());
}

TEST_F(LayoutTest, BandsThatDoNotFitAboveTheFooterBeginANewPage)
{
    struct Case {
        int records;
        int pages;
        int rowsOnLastPage;
        double summaryTop;  // of the summary band on the last page
    };
    const Case cases[] = {
        {0, 1, 0, 40},    // no records: title, header, summary
        {14, 1, 14, 180}, // the summary ends exactly at the footer
        {15, 2, 0, 20},   // the rows fill page 1, the summary goes on
        {32, 3, 0, 20},   // 15 + 17 rows fill two pages
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.records);
        auto pays = payList(numberedPays(c.records));
        const Document doc = Prepare(*listReport(*pays));
        ASSERT_EQ(doc.pageCount(), c.pages);
        const Page &last = doc.pages.back();
        EXPECT_EQ(int(named(last, "Naam").size()), c.rowsOnLastPage);
        const auto summary = std::find_if(last.bands.begin(), last.bands.end(),
                                          [](const PlacedBand &b) { return b.kind == BandKind::Summary; });
        ASSERT_NE(summary, last.bands.end());
        EXPECT_DOUBLE_EQ(summary->top, c.summaryTop);
        EXPECT_EQ(last.find("PageNo")->text, QStringLiteral("Page %1 of %1").arg(c.pages));
        int rows = 0;
        for (const Page &p : doc.pages)
            rows += int(named(p, "Naam").size());
        EXPECT_EQ(rows, c.records);
    }
}

TEST_F(LayoutTest, GroupsPrintHeadersAndFootersWithTheirOwnTotals)
{
    auto pays = payList({
        {1, "Botha", "A", 100.0},
        {2, "Smit", "A", 200.5},
        {3, "Nel", "B", 50.0},
        {4, "Dube", "B", 1000.0},  // filtered out
        {5, "Zulu", "C", 7.25},
        {6, "Mokoena", "D", 1.0},  // filtered out: group D has no record left
    });
    Report report("Groups");
    report.page.margins = Margins::all(10);
    Band &master = report.addMasterData(*pays, 6);
    master.filter = [](Context &c) { return c.value("Nommer").toInt() != 4 && c.value("Werkspan") != "D"; };
    master.addField({0, 0, 20, 6}, "Nommer");
    master.addField({20, 0, 60, 6}, "Naam");
    master.addField({80, 0, 30, 6}, "Bedrag").setFormat("0.00");
    master.addText({110, 0, 20, 6}, "[Line#]");
    Group &group = report.addGroup("Werkspan", 6, 6);
    group.header.addField({0, 0, 50, 6}, "Werkspan");
    // The footer shows the group's last record, not the next group's first.
    group.footer.addField({0, 0, 50, 6}, "Werkspan");
    group.footer.addExpression({80, 0, 30, 6}, sumOf("Bedrag")).setFormat("0.00");
    group.footer.addExpression({110, 0, 20, 6}, countOf());
    Band &summary = report.addBand(BandKind::Summary, 6);
    summary.addExpression({80, 0, 30, 6}, sumOf("Bedrag")).setFormat("#,##0.00");
    summary.addExpression({110, 0, 20, 6}, countOf());

    const Document doc = Prepare(report);
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(transcript(doc.pages[0]), QStringList({
                                            "GroupHeader1: A",
                                            "MasterData: 1|Botha|100.00|1",
                                            "MasterData: 2|Smit|200.50|2",
                                            "GroupFooter1: A|300.50|2",
                                            "GroupHeader1: B",
                                            "MasterData: 3|Nel|50.00|3",
                                            "GroupFooter1: B|50.00|1",
                                            "GroupHeader1: C",
                                            "MasterData: 5|Zulu|7.25|4",
                                            "GroupFooter1: C|7.25|1",
                                            "Summary: 357.75|4",
                                        }));
}

TEST_F(LayoutTest, GroupHeaderMovesToTheNextPageWithItsFirstRecord)
{
    auto pays = payList({{1, "Botha", "A", 1.0}, {2, "Smit", "B", 2.0}});
    Report report("Keep");
    report.page.paper = PaperSize::Custom;
    report.page.customWidth = 100;
    report.page.customHeight = 45;
    report.page.margins = Margins::all(0);
    report.addMasterData(*pays, 10).addField({0, 0, 50, 10}, "Naam");
    Group &group = report.addGroup("Werkspan", 10, 10);
    group.header.addField({0, 0, 50, 10}, "Werkspan");
    group.footer.addText({0, 0, 50, 10}, "end");
    // A's header, record and footer (30 mm) leave 15 mm: room for B's header alone, not with its record.
    const Document doc = Prepare(report);
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_EQ(transcript(doc.pages[1]),
              QStringList({"GroupHeader1: B", "MasterData: Smit", "GroupFooter1: end"}));
}

TEST_F(LayoutTest, BeforePrintScriptsHideBandsAndChangeValuesForOnePrintingOnly)
{
    auto pays = payList({{1, "Botha", "A", 100.0}, {2, "Smit", "A", 0.0}, {3, "Nel", "A", 30.0}});
    Report report("Scripts");
    Band &master = report.addMasterData(*pays, 6);
    master.addField({0, 0, 60, 6}, "Naam");
    master.addText({60, 0, 30, 6}, "note").setName("Note");
    master.addText({90, 0, 20, 6}, "[Line#]");
    master.addField({110, 0, 20, 6}, "Bedrag").setFormat("0.00");
    master.beforePrint = [](Band &band, Context &c) {
        if (c.value("Bedrag").toDouble() == 0)
            band.visible = false;
        if (c.value("Naam") == "Botha") {
            band.item("Naam").setText("B* [Line#]");
            band.item("Note").visible = false;
            band.item("Bedrag").setValue(99.5);  // in the item's display form
        }
        if (c.value("Naam") == "Nel")
            band.item("Naam").setValue("[Nel]");  // a value is not searched for variables
    };
    Band &summary = report.addBand(BandKind::Summary, 6);
    summary.addExpression({0, 0, 60, 6}, sumOf("Bedrag"));
    summary.addExpression({60, 0, 30, 6}, countOf());
    Band &footer = report.addBand(BandKind::PageFooter, 6);
    footer.addText({0, 0, 60, 6}, "footer");
    footer.beforePrint = [](Band &band, Context &) { band.visible = false; };

    const Document doc = Prepare(report);
    EXPECT_EQ(transcript(doc.pages[0]), QStringList({
                                            "MasterData: B* 1|1|99.50",
                                            "MasterData: [Nel]|note|2|30.00",
                                            "Summary: 130|2",
                                        }));
    EXPECT_EQ(report.masterData()->item("Naam").kind, ItemKind::Field);  // the declaration is untouched
}

TEST_F(LayoutTest, DisplayFormatsFollowTheRegionalSeparators)
{
    struct Case {
        QChar decimal;
        QChar thousands;
        QString picture;
        QChar itemDecimal;
        QVariant value;
        QString expected;
    };
    const QChar none;
    const Case cases[] = {
        {'.', ',', "#,##0.00", none, 1234567.5, "1,234,567.50"},
        {',', ' ', "#,##0.00", none, 1234567.5, "1 234 567,50"},
        {',', ' ', "#,##0.00", '.', 1234567.5, "1 234 567.50"},  // the item's own separator
        {',', '.', "", none, 2.5, "2,5"},                          // general number text
        {'.', ',', "#,##0.00", none, -0.004, "0.00"},             // rounds to zero: unsigned
        {'.', ',', "0.00;(0.00)", none, -12.5, "(12.50)"},
        {'.', ',', "#,##0", none, 12345, "12,345"},                // integers take pictures too
        {'.', ',', "", none, 12345, "12345"},
        {'.', ',', "dd MMM yyyy", none, QDate(2025, 2, 28), "28 Feb 2025"},
        {'.', ',', "", none, QDate(2025, 2, 28), "28/02/2025"},
        {'.', ',', "#,##0.00", none, QVariant(), ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        kv::rtl::RegionalOverride regional(regionalWith(c.decimal, c.thousands));
        Report report("Formats");
        Band &title = report.addBand(BandKind::ReportTitle, 10);
        title.addExpression({0, 0, 50, 10}, [v = c.value](Context &) { return v; })
            .setName("Value")
            .setFormat(c.picture, c.itemDecimal);
        EXPECT_EQ(Prepare(report).pages[0].find("Value")->text, c.expected);
    }
}

TEST_F(LayoutTest, FieldsPrintInTheirDisplayFormWithNullAsEmpty)
{
    kv::rtl::RegionalOverride regional(regionalWith(QLatin1Char(','), QLatin1Char(' ')));
    auto pays = payList({{7, "Botha", "A", 1234.5}, {8, "Smit", "A", QVariant()}});
    Report report("Fields");
    Band &master = report.addMasterData(*pays, 6);
    master.addField({0, 0, 30, 6}, "Bedrag").setFormat("#,##0.00");
    master.addField({30, 0, 30, 6}, "Bedrag").setName("Plain");
    master.addField({60, 0, 30, 6}, "Bedrag").setName("Formatter").setFormatter([](const QVariant &v) {
        return v.isNull() ? QStringLiteral("-") : QStringLiteral("R") + QString::number(v.toDouble(), 'f', 2);
    });
    EXPECT_EQ(transcript(Prepare(report).pages[0]),
              QStringList({"MasterData: 1 234,50|1234,5|R1234.50", "MasterData: ||-"}));
}

// A field printed by itself takes its field's display form, as the
// data-aware controls show it; the item's own format comes first. A value
// an expression works out (a sum) is no field: without a format of its
// item it prints in the general number form.
TEST_F(LayoutTest, AFieldWithoutAFormatOfItsOwnPrintsInItsFieldsDisplayForm)
{
    kv::store::ClientDataSet sheets(QStringLiteral("Sheets"));
    sheets.FieldDefs()
        .field(QStringLiteral("Hoev1"), kv::store::FieldType::Float)
        .field(QStringLiteral("Bedr1"), kv::store::FieldType::Money)
        .field(QStringLiteral("Naam"), kv::store::FieldType::String, 10)
        .field(QStringLiteral("Faktor"), kv::store::FieldType::Float)
        .display({QStringLiteral("Hoev1"), QStringLiteral("Bedr1")}, QStringLiteral("#0.00"));
    sheets.CreateDataSet();
    const struct {
        QVariant hoev, bedr, naam, faktor;
    } rows[] = {{1, 15000, "Een", 2.5}, {0, 1215.5, "Twee", QVariant()}, {QVariant(), QVariant(), "Drie", 0}};
    for (const auto &r : rows) {
        sheets.Append();
        sheets.FieldByName(QStringLiteral("Hoev1")).SetValue(r.hoev);
        sheets.FieldByName(QStringLiteral("Bedr1")).SetValue(r.bedr);
        sheets.FieldByName(QStringLiteral("Naam")).SetValue(r.naam);
        sheets.FieldByName(QStringLiteral("Faktor")).SetValue(r.faktor);
        sheets.Post();
    }
    Report report("Display forms");
    Band &master = report.addMasterData(sheets, 6);
    master.addField({0, 0, 20, 6}, "Hoev1");
    master.addField({20, 0, 20, 6}, "Bedr1");
    master.addField({40, 0, 20, 6}, "Bedr1").setName("Own").setFormat("#,##0.00");
    master.addField({60, 0, 20, 6}, "Naam");
    master.addField({80, 0, 20, 6}, "Faktor");  // no display format: general number text
    Band &summary = report.addBand(BandKind::Summary, 6);
    summary.addExpression({20, 0, 20, 6}, sumOf("Bedr1"));
    summary.addExpression({40, 0, 20, 6}, sumOf("Bedr1")).setFormat("#,##0.00");
    EXPECT_EQ(transcript(Prepare(report).pages[0]), QStringList({
                                                        "MasterData: 1.00|15000.00|15,000.00|Een|2.5",
                                                        "MasterData: 0.00|1215.50|1,215.50|Twee|",
                                                        "MasterData: |||Drie|0",
                                                        "Summary: 16215.5|16,215.50",
                                                    }));
    // The regional decimal separator, or the item's own, in the field's form.
    kv::rtl::RegionalOverride comma(regionalWith(QLatin1Char(','), QLatin1Char(' ')));
    master.item("Hoev1").setFormat(QString(), QLatin1Char('.'));
    EXPECT_EQ(transcript(Prepare(report).pages[0]).value(1).toStdString(), "MasterData: 0.00|1215,50|1 215,50|Twee|");
}

TEST_F(LayoutTest, VariablesOfTheCallerAndTheOtherDataSets)
{
    auto pays = payList({{1, "Botha", "A", 1.0}});
    auto company = payList({{99, "Kovaldi Farms", "Z", 0.0}});
    Report report("Vars");
    report.variables["Stelsel"] = "Plaas2025";
    report.variables["Tot"] = 12.5;
    Band &title = report.addBand(BandKind::ReportTitle, 10);
    title.addText({0, 0, 100, 10}, "[Stelsel] - [Tot] - [[Stelsel]]").setName("T");
    title.addField({100, 0, 50, 10}, "Naam", company.get()).setName("Company");
    report.addMasterData(*pays, 6).addField({0, 0, 50, 6}, "Naam");
    const Page page = Prepare(report).pages[0];
    EXPECT_EQ(page.find("T")->text, "Plaas2025 - 12.5 - [Plaas2025]");
    EXPECT_EQ(page.find("Company")->text, "Kovaldi Farms");
}

TEST_F(LayoutTest, AReportThatCannotBeLaidOutRaisesAnErrorNamingTheFault)
{
    QTemporaryDir folder;
    kv::store::Table missingTable("Missing");
    missingTable.SetDatabaseName(folder.path());
    missingTable.SetTableName("NOSUCH");
    auto pays = payList({{1, "Botha", "A", 1.0}});
    kv::store::ClientDataSet closed("Closed");
    closed.FieldDefs().field("Naam", kv::store::FieldType::String, 10);

    struct Case {
        const char *expected;
        std::function<void(Report &)> build;
    };
    const Case cases[] = {
        {"the band \"MasterData\" reads the field \"Nope\", which the data set \"Pays\" does not have",
         [&](Report &r) { r.addMasterData(*pays, 6).addField({0, 0, 10, 6}, "Nope"); }},
        {"the text \"[Who]\" names the unknown variable \"Who\"",
         [&](Report &r) { r.addBand(BandKind::PageHeader, 6).addText({0, 0, 10, 6}, "[Who]"); }},
        {"Sum(Naam): the field is not a number",
         [&](Report &r) {
             r.addMasterData(*pays, 6);
             r.addBand(BandKind::Summary, 6).addExpression({0, 0, 10, 6}, sumOf("Naam"));
         }},
        {"the data set \"Missing\" cannot be opened", [&](Report &r) { r.addMasterData(missingTable, 6); }},
        {"the data set \"Closed\" of the field \"Naam\" is not open",
         [&](Report &r) { r.addBand(BandKind::ReportTitle, 6).addField({0, 0, 10, 6}, "Naam", &closed); }},
        {"the band \"MasterData\" (280 mm) does not fit on a page (277 mm free)",
         [&](Report &r) { r.addMasterData(*pays, 280); }},
        {"the page header and footer leave no room",
         [&](Report &r) {
             r.addBand(BandKind::PageHeader, 200);
             r.addBand(BandKind::PageFooter, 77);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected);
        Report report("Broken");
        c.build(report);
        expectLayoutError(report, QString::fromUtf8(c.expected));
    }
    EXPECT_FALSE(missingTable.Active());
}

TEST_F(LayoutTest, ADeclarationMistakeIsRefusedWhenMade)
{
    auto pays = payList({});
    Report report("Twice");
    report.addBand(BandKind::Summary, 5);
    EXPECT_THROW(report.addBand(BandKind::Summary, 5), ReportError);
    EXPECT_THROW(report.addBand(BandKind::MasterData, 5), ReportError);
    report.addMasterData(*pays, 5);
    EXPECT_THROW(report.addMasterData(*pays, 5), ReportError);
    EXPECT_THROW(report.masterData()->item("none"), ReportError);
}

TEST_F(LayoutTest, PreparedReportsAppendOneAfterAnother)
{
    auto pays = payList(numberedPays(20));
    auto list = listReport(*pays);
    Document doc = Prepare(*list);
    Report slip("Slip");
    slip.page.paper = PaperSize::A5;
    slip.page.orientation = Orientation::Landscape;
    slip.addBand(BandKind::ReportTitle, 10).addText({0, 0, 50, 10}, "slip");
    doc.append(Prepare(slip));
    ASSERT_EQ(doc.pageCount(), 3);
    EXPECT_EQ(doc.title, "Wages list");
    EXPECT_EQ(doc.pages[2].findText("slip")->rect.left, 10);
    EXPECT_DOUBLE_EQ(doc.pages[2].width, 210);
    EXPECT_DOUBLE_EQ(doc.pages[2].height, 148);
    EXPECT_EQ(doc.pages[1].find("PageNo")->text, "Page 2 of 2");  // numbered within its own report
}
