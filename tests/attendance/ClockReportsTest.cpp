// The "Detail" report of the clock form through the engine's laid-out
// pages: which pay sheets the company record's range takes, each with its
// register rows (the day's hours and the first four IN/OUT pairs), and the
// pay sheets left without a filter afterwards.

#include "ClockFixture.h"

#include "attendance/ClockReports.h"
#include "platform/report/Document.h"
#include "platform/rtl/Regional.h"
#include "platform/store/Table.h"

#include <QRegularExpression>
#include <QStringList>

#include <memory>

namespace kv::attendance::test {
namespace {

class ClockDetail : public ClockData {
protected:
    void SetUp() override
    {
        ClockData::SetUp();
        rtl::RegionalSettings settings = rtl::regional();
        settings.shortDateFormat = QStringLiteral("yyyy/MM/dd");
        m_regional = std::make_unique<rtl::RegionalOverride>(settings);
        addSheet(1, "Anna", "15", {{"Werkspan", "A"}});
        addSheet(2, "Ben", "16", {{"Werkspan", "B"}});
        addSheet(3, "Carl", "17", {{"Werkspan", "B"}});
        // Anna works two days, Ben one, Carl has no register rows.
        day(1, QDate(2025, 3, 3), {{"WHrs", 8.0}, {"OT1", 1.5}, {"In0", QTime(7, 0)}, {"Out0", QTime(16, 30)}});
        day(1, QDate(2025, 3, 4),
            {{"WHrs", 9.25},
             {"HHrs", 2.0},
             {"In0", QTime(6, 0)},
             {"Out0", QTime(8, 0)},
             {"In1", QTime(9, 0)},
             {"Out1", QTime(10, 0)},
             {"In2", QTime(11, 0)},
             {"Out2", QTime(12, 0)},
             {"In3", QTime(13, 0)},
             {"Out3", QTime(14, 0)},
             {"In4", QTime(15, 0)},
             {"Out4", QTime(16, 0)}});
        day(2, QDate(2025, 3, 3), {{"WHrs", 4.0}, {"OT2", 3.0}, {"In0", QTime(8, 0)}});
    }
    void TearDown() override
    {
        m_regional.reset();
        ClockData::TearDown();
    }

    static void day(int number, const QDate &date, Values values)
    {
        store::Table &reg = *fd().TableRegister;
        reg.Append();
        reg.FieldByName(QStringLiteral("No")).SetAsInteger(number);
        reg.FieldByName(QStringLiteral("Date")).SetValue(date);
        for (const auto &[field, value] : values)
            reg.FieldByName(QString::fromLatin1(field)).SetValue(value);
        reg.Post();
    }
    static void range(int first, int last)
    {
        store::Table &company = *fd().Tablemagt;
        company.First();
        company.Edit();
        company.FieldByName(QStringLiteral("BKlok")).SetAsInteger(first);
        company.FieldByName(QStringLiteral("EKlok")).SetAsInteger(last);
        company.Post();
    }
    report::Document prepare()
    {
        ClockTables t = tables();
        return prepareClockDetail(t);
    }
    // Each pay sheet's band as "number name" and each register row's as
    // "  date|hours|...|times", over every page.
    static QStringList bands(const report::Document &doc)
    {
        QStringList out;
        for (const report::Page &page : doc.pages)
            for (size_t b = 0; b < page.bands.size(); ++b) {
                const report::BandKind kind = page.bands[b].kind;
                if (kind != report::BandKind::MasterData && kind != report::BandKind::DetailData)
                    continue;
                QStringList texts;
                for (const report::PlacedItem &item : page.items)
                    if (item.band == int(b) && item.isText())
                        texts << item.text;
                out << (kind == report::BandKind::MasterData ? texts.mid(0, 2).join(' ')
                                                             : QStringLiteral("  ") + texts.join('|'));
            }
        return out;
    }

private:
    std::unique_ptr<rtl::RegionalOverride> m_regional;
};

TEST_F(ClockDetail, EachPaySheetOfTheRangeShowsItsDaysWithTheirHoursAndFourPairs)
{
    range(1, 3);
    const report::Document doc = prepare();
    ASSERT_EQ(doc.pageCount(), 1);
    const report::Page &page = doc.pages.front();
    EXPECT_EQ(page.width, 297);
    EXPECT_EQ(page.height, 210);
    EXPECT_EQ(page.texts(report::BandKind::ReportTitle), QStringList{"REPORT -  CLOCK TIMES :"});
    const QStringList header = page.texts(report::BandKind::PageHeader);
    ASSERT_EQ(header.size(), 2);
    EXPECT_EQ(header[0], "Page : 1");
    EXPECT_TRUE(header[1].startsWith("Printed : ")) << header[1].toStdString();
    const QStringList masters = page.texts(report::BandKind::MasterData);
    EXPECT_EQ(masters.mid(0, 15).join('|'), "1|Anna|Date|Normal|Overtime|Double|Holiday|IN|OUT|IN|OUT|IN|OUT|IN|OUT");
    // The fifth pair of 4 March is not printed; a pay sheet without
    // register rows still shows its heading.
    EXPECT_EQ(bands(doc).join('\n'),
              "1 Anna\n"
              "  2025/03/03|8.00|1.50|||07:00:00|16:30:00||||||\n"
              "  2025/03/04|9.25|||2.00|06:00:00|08:00:00|09:00:00|10:00:00|11:00:00|12:00:00|13:00:00|14:00:00\n"
              "2 Ben\n"
              "  2025/03/03|4.00||3.00||08:00:00|||||||\n"
              "3 Carl");
}

TEST_F(ClockDetail, TheRangeTakesThePaySheetsFromItsFirstToItsLastNumber)
{
    const struct {
        int first, last;
        QStringList sheets;
    } cases[] = {
        {1, 3, {"1 Anna", "2 Ben", "3 Carl"}},
        {2, 2, {"2 Ben"}},
        {2, 9, {"2 Ben", "3 Carl"}},
        {5, 3, {}},  // From above to: an empty report
        {0, 0, {}},
    };
    for (const auto &c : cases) {
        range(c.first, c.last);
        const report::Document doc = prepare();
        QStringList sheets = bands(doc).filter(QRegularExpression("^\\d"));
        EXPECT_EQ(sheets, c.sheets) << c.first << " to " << c.last;
        ASSERT_EQ(doc.pageCount(), 1);
        EXPECT_EQ(doc.pages.front().texts(report::BandKind::ReportTitle), QStringList{"REPORT -  CLOCK TIMES :"});
        EXPECT_FALSE(fd().Table16->Filtered());
        EXPECT_EQ(fd().Table16->Filter(), "");
    }
}

TEST_F(ClockDetail, TheRangeReplacesAWorkgroupFilterWhichIsGoneAfterwards)
{
    setWorkgroupFilter(*fd().Table16, true, "A");
    range(2, 3);
    EXPECT_EQ(bands(prepare()).filter(QRegularExpression("^\\d")), (QStringList{"2 Ben", "3 Carl"}));
    EXPECT_FALSE(fd().Table16->Filtered());
    EXPECT_EQ(fd().Table16->RecordCount(), 3);
}

}  // namespace
}  // namespace kv::attendance::test
