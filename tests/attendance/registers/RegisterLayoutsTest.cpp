// The blank registers as laid out: each register's columns, widths, row
// height, margins and page for each option, the pay sheets each option
// lists, the headings and the captions file.

#include "attendance/registers/RegisterLayouts.h"

#include "platform/ini/IniFile.h"
#include "platform/report/Document.h"
#include "platform/rtl/Regional.h"
#include "platform/store/ClientDataSet.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace kv::attendance::registers {
namespace {

using report::BandKind;
using report::Document;
using report::Page;

// Offsets count from 1, so offset 1 is the start date itself: 1 March 2024 is a Friday and offset
// 4 gives Monday the 4th. The count runs over the ends of months and years. Offset 30 from 1
// February 2024 is 1 March, as that February has 29 days, and offset 5 from 30 December 2024 is
// Friday 3 January 2025.
TEST(DayAbbreviation, NamesTheWeekdayOfTheOffsetFromTheStart)
{
    const struct {
        int offset;
        QDate start;
        const char *day;
    } cases[] = {
        {1, QDate(2024, 3, 1), "Fr"},  {2, QDate(2024, 3, 1), "Sa"},   {3, QDate(2024, 3, 1), "Su"},
        {4, QDate(2024, 3, 1), "Mo"},  {30, QDate(2024, 2, 1), "Fr"},  {31, QDate(2024, 2, 1), "Sa"},
        {1, QDate(2002, 9, 27), "Fr"}, {5, QDate(2024, 12, 30), "Fr"}, {7, QDate(2024, 12, 30), "Su"},
    };
    // The loop has no trace of its own, so the offset and the ISO date added to the message are
    // what tell a failing row from the others.
    for (const auto &c : cases)
        EXPECT_EQ(DayAbbreviation(c.offset, c.start), QString::fromLatin1(c.day))
            << c.offset << " " << c.start.toString(Qt::ISODate).toStdString();
}

// A register of February 2024 heads its last two columns with the weekdays
// of 1 and 2 March.
TEST(DayAbbreviation, TheMonthlyHeadingsRunOnFromTheFirstDay)
{
    const QStringList february = monthHeadings(QDate(2024, 2, 1));
    // The list has 31 entries even for a month of 29 days, because the monthly layout has 31 day
    // columns to head.
    ASSERT_EQ(february.size(), 31);
    EXPECT_EQ(february.mid(0, 3), (QStringList{"Th", "Fr", "Sa"}));
    // Index 28 is the 29th day, Thursday 29 February; the two entries after it belong to March.
    EXPECT_EQ(february.mid(28), (QStringList{"Th", "Fr", "Sa"}));
    EXPECT_EQ(monthHeadings(QDate(2024, 3, 1)).mid(0, 3), (QStringList{"Fr", "Sa", "Su"}));
    // An invalid date gives 31 empty strings and not an empty list, so the number of columns stays
    // the same.
    EXPECT_EQ(monthHeadings(QDate()), QStringList(31, QString())) << "no date, no weekdays";
}

// Each option reads only its own value. "Everyone" gives an empty filter although a work group and
// a pay group are set, and the two other options leave the value they do not use out of the text.
TEST(SheetFilter, TheOptionBecomesAFilterWithItsValueQuoted)
{
    // A quote inside a work group is doubled, so O'Brien becomes 'O''Brien'. An empty work group
    // is still compared, with '', while a pay group without a value becomes IS NULL. The pay group
    // is written with six decimals, 3 as 3.000000, and the comparison is on the whole text.
    const struct {
        SheetChoice choice;
        const char *filter;
    } cases[] = {
        {{RegisterOption::Everyone, QStringLiteral("A"), 3}, ""},
        {{RegisterOption::PerWorkgroup, QStringLiteral("O'Brien"), {}}, "(Werkspan = 'O''Brien')"},
        {{RegisterOption::PerWorkgroup, QString(), {}}, "(Werkspan = '')"},
        {{RegisterOption::PerGroup, QString(), 3}, "(BetaalGrp = 3.000000)"},
        {{RegisterOption::PerGroup, QString(), {}}, "(BetaalGrp IS NULL)"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(sheetFilter(c.choice), QString::fromLatin1(c.filter));
}

// Loading has a side effect: when the folder has no captions file, loadCaptions returns the
// defaults and also writes them out. The first half reads that file directly, the second half does
// a round trip with other captions.
TEST(RegisterCaptions, AMissingFileGetsTheDefaultsAndSavedCaptionsReadBack)
{
    QTemporaryDir folder;
    const RegisterCaptions defaults = loadCaptions(folder.path());
    EXPECT_EQ(defaults, RegisterCaptions());
    // The days are indexed from 0 for Monday, so 2 is the third day. The texts are compared
    // exactly, and the same "Wen" is expected in the headings and on the printing form.
    EXPECT_EQ(defaults.days[2], QStringLiteral("Wen"));
    // Reading the file with IniFile, past loadCaptions, shows that the defaults are on disk and
    // not just in the returned value. The fallback given to ReadString is empty, so a missing key
    // fails the comparison.
    const ini::IniFile written(captionsFile(folder.path()));
    // The keys count from 1 while the array counts from 0: DAG7 is days[6].
    EXPECT_EQ(written.ReadString(QStringLiteral("WEEKSDAG"), QStringLiteral("DAG7"), QString()), QStringLiteral("Sun"));
    EXPECT_EQ(written.ReadString(QStringLiteral("TYD"), QStringLiteral("AAN"), QString()),
              QStringLiteral("07h00 to 17h00"));
    EXPECT_EQ(written.ReadString(QStringLiteral("TYD"), QStringLiteral("AF"), QString()),
              QStringLiteral("13h00 to 14h00"));

    // Each caption differs from its default, so a field that was not saved or not read would show
    // up as the default in the comparison.
    RegisterCaptions mine;
    mine.days = {"Ma", "Di", "Wo", "Do", "Vr", "Sa", "So"};
    mine.timeWorked = QStringLiteral("06h00 to 15h00");
    // An empty caption has to survive the round trip. If loading took an empty value for a missing
    // one, "13h00 to 14h00" would come back.
    mine.timeOff = QString();
    saveCaptions(folder.path(), mine);
    EXPECT_EQ(loadCaptions(folder.path()), mine);
}

TEST(RegisterHeading, DatesTimesAndWorkgroupAsTheHeadingsShowThem)
{
    // Fixes the separators and the date format, because the period is written in the regional
    // format and the expected text must not depend on the machine.
    const rtl::RegionalOverride regional({QLatin1Char('.'), QLatin1Char(','), QStringLiteral("yyyy/MM/dd")});
    RegisterCaptions captions;
    // With no time off, the label "Time Off : " must disappear as well, not stand alone in the
    // heading.
    captions.timeOff.clear();
    const SheetChoice group{RegisterOption::PerWorkgroup, QStringLiteral("Bou"), {}};
    const RegisterHeading h = headingFor(QDate(2024, 3, 1), QDate(2024, 3, 31), captions, QStringLiteral("Toets Bpk"),
                                         group);
    EXPECT_EQ(h.period, QStringLiteral("2024/03/01 To 2024/03/31"));
    EXPECT_EQ(h.company, QStringLiteral("Toets Bpk"));
    EXPECT_EQ(h.timeWorked, QStringLiteral("Time Worked : 07h00 to 17h00"));
    EXPECT_EQ(h.timeOff, QString()) << "nothing typed, nothing printed";
    EXPECT_EQ(h.workgroup, QStringLiteral("Workgroup : Bou"));
    EXPECT_EQ(h.captions, (QStringList{"Mon", "Tue", "Wen", "Thu", "Fri", "Sat", "Sun"}));

    // One missing date is enough to empty the whole period; the valid end date is not printed by
    // itself. A default SheetChoice names no work group, so that line is empty too.
    const RegisterHeading everyone = headingFor(QDate(), QDate(2024, 3, 31), captions, QString(), SheetChoice{});
    EXPECT_EQ(everyone.period, QString()) << "a missing date leaves the period empty";
    EXPECT_EQ(everyone.workgroup, QString());
    // The register with comments heads three columns for each day, the day itself and then A and
    // B. It takes only Monday to Friday from the seven captions, which makes 5 x 3 = 15 headings
    // for its 15 day columns.
    EXPECT_EQ(commentHeadings(captions),
              (QStringList{"Mon", "A", "B", "Tue", "A", "B", "Wen", "A", "B", "Thu", "A", "B", "Fri", "A", "B"}));
}

// ---- the layouts

struct Sheet {
    int number;
    const char *name;
    const char *workgroup;
    // Without a value add() does not touch the field, so BetaalGrp stays null and the row has no
    // pay group.
    std::optional<int> payGroup;
};

// Builds a small set of pay sheets in memory and turns a register over it into a prepared
// document, whose pages the tests then search by band or by item name. GoogleTest makes a new
// fixture object for each test, so rows added by one test are not seen by the next.
class RegisterLayouts : public ::testing::Test {
protected:
    void SetUp() override
    {
        sheets.FieldDefs()
            .field(QStringLiteral("Nommer"), store::FieldType::Smallint)
            .str(QStringLiteral("Naam"), 30)
            .str(QStringLiteral("Werkspan"), 20)
            .field(QStringLiteral("BetaalGrp"), store::FieldType::Smallint);
        sheets.CreateDataSet();
        // The rows are chosen so that the options list different sheets: pay group 1 has Anna and
        // Cara, work group O'B has Cara alone and needs its quote doubled in the filter, and Dirk
        // has neither a work group nor a pay group.
        for (const Sheet &s : std::vector<Sheet>{
                 {1, "Anna", "A", 1}, {2, "Ben", "B", 2}, {3, "Cara", "O'B", 1}, {4, "Dirk", "", std::nullopt}})
            add(s);
    }

    void add(const Sheet &s)
    {
        sheets.Append();
        sheets.FieldByName(QStringLiteral("Nommer")).SetAsInteger(s.number);
        sheets.FieldByName(QStringLiteral("Naam")).SetAsString(QString::fromLatin1(s.name));
        sheets.FieldByName(QStringLiteral("Werkspan")).SetAsString(QString::fromLatin1(s.workgroup));
        if (s.payGroup)
            sheets.FieldByName(QStringLiteral("BetaalGrp")).SetAsInteger(*s.payGroup);
        sheets.Post();
    }

    // The report exists only within this call; the tests keep the Document, which is returned by
    // value. Tests that also look at the report's name or margins call registerReport themselves.
    Document prepare(RegisterKind kind, const SheetChoice &choice, const RegisterHeading &h = RegisterHeading())
    {
        return report::Prepare(*registerReport(kind, choice, h, sheets));
    }

    // The items of the page's data bands, band by band, in drawing order.
    static std::vector<std::vector<const report::PlacedItem *>> rows(const Page &page)
    {
        // An item belongs to a band through its index in page.bands, hence the comparison with b.
        // The result points into page.items, so the page has to outlive it. A data band without
        // items still counts as a row, with an empty list.
        std::vector<std::vector<const report::PlacedItem *>> out;
        for (size_t b = 0; b < page.bands.size(); ++b) {
            if (page.bands[b].kind != BandKind::MasterData)
                continue;
            out.emplace_back();
            for (const report::PlacedItem &item : page.items)
                if (item.band == int(b))
                    out.back().push_back(&item);
        }
        return out;
    }

    static std::vector<const report::PlacedItem *> headings(const Page &page)
    {
        std::vector<const report::PlacedItem *> out;
        // The headings are numbered from 1 without gaps, and the first number not found ends the
        // search. A gap would cut the list short, and the comparison with the expected headings
        // would then fail.
        for (int i = 1;; ++i) {
            const report::PlacedItem *item = page.find(QStringLiteral("Heading%1").arg(i));
            if (!item)
                return out;
            out.push_back(item);
        }
    }

    store::ClientDataSet sheets{QStringLiteral("Sheets")};
};

// What one register should look like, written out by hand so that the layouts are checked against
// numbers of their own. Lengths are in the unit of the page, where A4 is 210 by 297.
struct Shape {
    RegisterKind kind;
    // Indexed by the RegisterOption as an integer: Everyone, PerWorkgroup, PerGroup. The order
    // here must follow that enumeration.
    const char *names[3];
    report::Orientation orientation;
    double margin;
    double rowHeight;
    // One width for each cell of the data row, from left to right; their count is also the
    // expected number of cells.
    std::vector<double> widths;
    QStringList headings;                      // with the captions "1" to "31" below
    int numberColumn, nameColumn, lineColumn;  // from 0; -1 for none
};

QStringList numbered(const QStringList &before, int count, const QStringList &after)
{
    QStringList all = before;
    for (int i = 1; i <= count; ++i)
        all << QString::number(i);
    return all + after;
}

// Numbers in place of weekday names make each caption unique, so a heading that took the wrong
// caption can be told from the right one.
QStringList captionsOneTo(int count)
{
    return numbered({}, count, {});
}

// Takes its first list by value and extends that copy. For the monthly register, {8, 46}, 31 times
// 7.2 and {11} give 2 + 31 + 1 = 34 widths, so the last column has index 33.
std::vector<double> repeated(std::vector<double> before, int count, double width, const std::vector<double> &after)
{
    before.insert(before.end(), size_t(count), width);
    before.insert(before.end(), after.begin(), after.end());
    return before;
}

std::vector<Shape> shapes()
{
    using O = report::Orientation;
    // The two-weekly register uses these seven captions twice, once for each week, and leaves its
    // fifteenth day column without a heading.
    const QStringList days7{"1", "2", "3", "4", "5", "6", "7"};
    return {
        {RegisterKind::Weekly,
         {"FR_WeeklyReg2", "FR_WeeklyReg", "FR_WeeklyReg3"},
         O::Portrait,
         10,
         9,
         {11, 36, 11, 11, 11, 11, 12, 11, 11, 25, 17.5, 12, 11},
         QStringList{"Nr", "Name"} + days7 + QStringList{"Comment", "Signature", "Insp", "FolNr"},
         0,
         1,
         12},
        {RegisterKind::WeeklyLandscape,
         {"FR_WeeklyReg2L", "FR_WeeklyRegL", "FR_WeeklyReg3L"},
         O::Landscape,
         10,
         9,
         {16, 52, 16, 16, 16, 16, 17, 16, 16, 36.5, 25.5, 18, 16},
         QStringList{"Nr", "Name"} + days7 + QStringList{"Comment", "Signature", "Insp", "FolNr"},
         0,
         1,
         12},
        {RegisterKind::TwoWeekly,
         {"FR_TwoWeekly", "FR_TwoWeekly2", "FR_TwoWeekly3"},
         O::Portrait,
         10,
         9,
         repeated({10, 9, 44}, 15, 8.4, {}),
         QStringList{"Nr", "FolNr", "Name"} + days7 + days7 + QStringList{""},
         0,
         2,
         1},
        {RegisterKind::Monthly,
         {"FR_Maandliks", "FR_Maandliks2", "FR_Maandliks3"},
         O::Landscape,
         5,
         8,
         repeated({8, 46}, 31, 7.2, {11}),
         numbered({"Nr", "Name"}, 31, {"VolNr"}),
         0,
         1,
         33},
        {RegisterKind::NameList,
         {"FR_Naamlys", "FR_Naamlys2", "FR_Naamlys3"},
         O::Portrait,
         10,
         7,
         {14, 162, 14},
         {"Nr", "Name", "FolNr"},
         0,
         1,
         2},
        {RegisterKind::WithComments,
         {"FR_RegWCom", "FR_RegWCom2", "FR_RegWCom3"},
         O::Landscape,
         10,
         5,
         repeated({17, 65}, 15, 13, {}),
         numbered({"Nr", "Name"}, 15, {}),
         0,
         1,
         -1},
    };
}

// Every register, for every option: its layout, A4 page and margins, the
// columns of the data row (framed, as wide as given, as high as given, left
// to right from the margin) under their headings, and the pay sheets the
// option lists, numbered from 1 in the line column.
TEST_F(RegisterLayouts, EachRegistersColumnsForEachOption)
{
    RegisterHeading h;
    // The monthly register needs 31 captions. The weekly ones use the first 7 of the same list and
    // the register with comments the first 15.
    h.captions = captionsOneTo(31);
    // Each choice also carries a value its option must ignore. If "Per Workgroup" looked at pay
    // group 2 as well, Cara, who is in pay group 1, would drop out; if "Per Group" looked at work
    // group B, nobody would be left.
    const struct {
        SheetChoice choice;
        std::vector<int> listed;
    } options[] = {
        {{RegisterOption::Everyone, QStringLiteral("A"), 2}, {1, 2, 3, 4}},
        {{RegisterOption::PerWorkgroup, QStringLiteral("O'B"), 2}, {3}},
        {{RegisterOption::PerGroup, QStringLiteral("B"), 1}, {1, 3}},
    };
    for (const Shape &shape : shapes()) {
        for (const auto &o : options) {
            SCOPED_TRACE(shape.names[int(o.choice.option)]);
            // The report is kept here, as its name and margins are read from it next to the pages
            // prepared from it.
            const std::unique_ptr<report::Report> r = registerReport(shape.kind, o.choice, h, sheets);
            EXPECT_EQ(r->name, QString::fromLatin1(shape.names[int(o.choice.option)]));
            const Document doc = report::Prepare(*r);
            ASSERT_EQ(doc.pageCount(), 1);
            const Page &page = doc.pages[0];
            EXPECT_EQ(page.orientation, shape.orientation);
            EXPECT_DOUBLE_EQ(page.width, shape.orientation == report::Orientation::Portrait ? 210 : 297);
            EXPECT_EQ(r->page.margins.left, shape.margin);
            EXPECT_EQ(r->page.margins.top, shape.margin);
            EXPECT_EQ(r->page.margins.right, shape.margin);
            EXPECT_EQ(r->page.margins.bottom, shape.margin);

            QStringList headingTexts;
            for (const report::PlacedItem *item : headings(page))
                headingTexts << item->text;
            EXPECT_EQ(headingTexts, shape.headings);

            const auto printed = rows(page);
            // This check and the one on the cells must stop the test, because the loops below
            // index o.listed and shape.widths by the printed rows and cells.
            ASSERT_EQ(printed.size(), o.listed.size());
            for (size_t line = 0; line < printed.size(); ++line) {
                const auto &cells = printed[line];
                ASSERT_EQ(cells.size(), shape.widths.size());
                // Adding up the widths gives the left edge expected for each cell, so a gap or an
                // overlap shows at the first column it moves. The sums of values such as 7.2 are
                // not exact in binary, hence the tolerance.
                double left = shape.margin;
                for (size_t c = 0; c < cells.size(); ++c) {
                    EXPECT_NEAR(cells[c]->rect.left, left, 1e-9) << c;
                    EXPECT_NEAR(cells[c]->rect.width, shape.widths[c], 1e-9) << c;
                    EXPECT_NEAR(cells[c]->rect.height, shape.rowHeight, 1e-9) << c;
                    EXPECT_EQ(cells[c]->style.frame, unsigned(report::FrameAll)) << c;
                    left += shape.widths[c];
                    const bool filled = int(c) == shape.numberColumn || int(c) == shape.nameColumn
                                        || int(c) == shape.lineColumn;
                    // The columns other than the number, the name and the line are there to be
                    // written in by hand and must print empty.
                    if (!filled) {
                        EXPECT_EQ(cells[c]->text, QString()) << c;
                    }
                }
                EXPECT_EQ(cells[size_t(shape.numberColumn)]->text, QString::number(o.listed[line]));
                if (shape.lineColumn >= 0) {
                    EXPECT_EQ(cells[size_t(shape.lineColumn)]->text, QString::number(line + 1));
                }
            }
        }
    }
}

// The work group typed by the clerk is a value, never part of the filter:
// one that reads like a condition lists nobody.
TEST_F(RegisterLayouts, AWorkgroupThatReadsLikeAConditionIsOnlyAValue)
{
    // Put between quotes as it stands, the second text would give (Werkspan = 'A' or 'a' = 'a'),
    // which is true for each row. With its quotes doubled it is one long name that no pay sheet
    // has.
    for (const char *group : {"x') or (Nommer > 0", "A' or 'a' = 'a"}) {
        const Document doc = prepare(RegisterKind::NameList,
                                     {RegisterOption::PerWorkgroup, QString::fromLatin1(group), {}});
        // With no rows there is no data band at all, but the report still has its first page, on
        // which the index relies.
        EXPECT_TRUE(rows(doc.pages[0]).empty()) << group;
    }
}

// The texts of the headings print as they stand; a company name with
// brackets is no report variable.
TEST_F(RegisterLayouts, HeadingTextsAndTheKeyAndTotals)
{
    // The headings are given directly and not made by headingFor, so the work group prints here
    // although the option is "Per Group": the layout prints what it is given.
    RegisterHeading h;
    h.period = QStringLiteral("2024/03/01 To 2024/03/31");
    h.company = QStringLiteral("Toets [Bpk]");
    h.timeWorked = QStringLiteral("Time Worked : 07h00 to 17h00");
    h.timeOff = QStringLiteral("Time Off : 13h00 to 14h00");
    h.workgroup = QStringLiteral("Workgroup : O'B");
    h.captions = captionsOneTo(31);
    const SheetChoice group{RegisterOption::PerGroup, QString(), 1};
    for (RegisterKind kind : {RegisterKind::Weekly, RegisterKind::TwoWeekly, RegisterKind::Monthly,
                              RegisterKind::NameList, RegisterKind::WithComments}) {
        SCOPED_TRACE(layoutName(kind, RegisterOption::Everyone).toStdString());
        // The page is copied on purpose. The document is a temporary, and a reference to its first
        // page would dangle after this line.
        const Page page = prepare(kind, group, h).pages[0];
        for (const char *name : {"Period", "Company", "Workgroup"})
            ASSERT_NE(page.find(QString::fromLatin1(name)), nullptr) << name;
        EXPECT_EQ(page.find(QStringLiteral("Title"))->text,
                  kind == RegisterKind::NameList ? QStringLiteral("NAME LIST") : QStringLiteral("ATTENDANCE REGISTER"));
        EXPECT_DOUBLE_EQ(page.find(QStringLiteral("Title"))->rect.width, 82);
        EXPECT_EQ(page.find(QStringLiteral("Period"))->text, h.period);
        EXPECT_EQ(page.find(QStringLiteral("Company"))->text, h.company);
        EXPECT_EQ(page.find(QStringLiteral("Workgroup"))->text, h.workgroup);
        if (kind != RegisterKind::NameList) {
            EXPECT_EQ(page.find(QStringLiteral("TimeWorked"))->text, h.timeWorked);
            EXPECT_EQ(page.find(QStringLiteral("TimeOff"))->text, h.timeOff);
        }
        // Only the fixed beginning of the text is compared; what follows it is left open.
        EXPECT_TRUE(page.find(QStringLiteral("Printed"))->text.startsWith(QStringLiteral("Printed : ")));
        // The key and the total go together, on the two-weekly register and the one with comments.
        // The name list has its count in the page footer, which the next test checks.
        const bool summed = kind == RegisterKind::TwoWeekly || kind == RegisterKind::WithComments;
        EXPECT_EQ(page.find(QStringLiteral("Key")) != nullptr, summed);
        if (summed) {
            EXPECT_EQ(page.find(QStringLiteral("Key"))->text,
                      QStringLiteral("Key: Doctor - DR, Sick Leave - SL, Paid Leave - PL, Unpaid Leave - UL, "
                                     "Humanity Leave - HU"));
            // Pay group 1 has two pay sheets, Anna and Cara, so the count follows the filter and
            // not the four rows of the data set.
            EXPECT_EQ(page.find(QStringLiteral("People"))->text, QStringLiteral("Total number of people : 2"));
        }
    }
    const Page weekly = prepare(RegisterKind::Weekly, group, h).pages[0];
    EXPECT_EQ(weekly.find(QStringLiteral("PageNumber"))->text, QStringLiteral("Page nr : 1"));
    const Page monthly = prepare(RegisterKind::Monthly, group, h).pages[0];
    EXPECT_EQ(monthly.find(QStringLiteral("DayNumber1"))->text, QStringLiteral("1"));
    EXPECT_EQ(monthly.find(QStringLiteral("DayNumber31"))->text, QStringLiteral("31"));
    // The margin, the two columns before the days and thirty day columns: 5 + 8 + 46 + 216 = 275.
    EXPECT_DOUBLE_EQ(monthly.find(QStringLiteral("DayNumber31"))->rect.left, 5 + 8 + 46 + 30 * 7.2);
    // Five empty boxes, each over three day columns.
    const Page twoWeekly = prepare(RegisterKind::TwoWeekly, group, h).pages[0];
    // The boxes start after the margin of 10 and the first three columns, 10 + 9 + 44 = 63. Each
    // is 3 x 8.4 = 25.2 wide, so the five together cover the fifteen day columns.
    for (int k = 1; k <= 5; ++k) {
        const report::PlacedItem *box = twoWeekly.find(QStringLiteral("DayBox%1").arg(k));
        ASSERT_NE(box, nullptr);
        EXPECT_NEAR(box->rect.left, 10 + 63 + (k - 1) * 25.2, 1e-9);
        EXPECT_NEAR(box->rect.width, 25.2, 1e-9);
    }
}

// The name list counts the rows of each page in its footer; the
// two-weekly register counts them all after the last.
TEST_F(RegisterLayouts, CountsOfPeoplePerPageAndInAll)
{
    // Numbers 5 to 80 come on top of the four rows of SetUp, 80 in all.
    for (int n = 5; n <= 80; ++n)
        add({n, "Werker", "A", 1});
    const Document names = prepare(RegisterKind::NameList, SheetChoice{});
    // A4 less its margins leaves 277, at most 39 rows of 7, so 80 rows need several pages. On a
    // single page the count of the page and the count of all would be equal and the test would
    // show nothing.
    ASSERT_GE(names.pageCount(), 2);
    int total = 0;
    for (const Page &page : names.pages) {
        const int onPage = int(rows(page).size());
        EXPECT_EQ(page.find(QStringLiteral("People"))->text, QStringLiteral("Total number of people : %1").arg(onPage));
        total += onPage;
    }
    // The counts of the pages add up to the number of pay sheets, so no row is lost or printed
    // twice where a page ends.
    EXPECT_EQ(total, 80);
    const Document twoWeekly = prepare(RegisterKind::TwoWeekly, SheetChoice{});
    EXPECT_EQ(twoWeekly.pages.back().find(QStringLiteral("People"))->text,
              QStringLiteral("Total number of people : 80"));
    // The line numbers run on over the pages.
    EXPECT_EQ(rows(twoWeekly.pages.back()).back()[1]->text, QStringLiteral("80"));
}

}  // namespace
}  // namespace kv::attendance::registers
