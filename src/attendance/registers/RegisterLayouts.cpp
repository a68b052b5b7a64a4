/*
 * Builds a print-ready report from a register kind, a choice of pay sheets and ready-made heading
 * texts. `registerReport` takes the paper, margins and column list from `shapeOf`, lets one of the
 * `lay...` functions add the title, header and footer bands, and finally adds the data row that is
 * repeated for the pay sheets. Headings and data cells are placed from the same column list, so
 * they stay aligned whatever the widths. The caption functions read and write the ini file, and
 * `headingFor` turns those captions into the texts that the layouts print. The caller picks the
 * captions that suit the register kind before asking for the report.
 */
#include "attendance/registers/RegisterLayouts.h"

#include "platform/ini/IniFile.h"
#include "platform/rtl/DateText.h"
#include "platform/store/DataSet.h"
#include "platform/store/Filter.h"

#include <QDir>
#include <QFileInfo>

namespace kv::attendance::registers {

using report::BandKind;
using report::Font;
using report::HAlign;
using report::RectMm;
using report::VAlign;

namespace {

const QString kWeekdays = QStringLiteral("WEEKSDAG");
const QString kTimes = QStringLiteral("TYD");

const QString kTitle = QStringLiteral("ATTENDANCE REGISTER");
const QString kKey =
    QStringLiteral("Key: Doctor - DR, Sick Leave - SL, Paid Leave - PL, Unpaid Leave - UL, Humanity Leave - HU");
const QString kPeople = QStringLiteral("Total number of people : ");
// The bracketed parts are report variables, so this text has to go through `addText`; `addPlain`
// would print the brackets as they stand.
const QString kPrinted = QStringLiteral("Printed : [Date] [Time]");

// ---- the columns of the data row, left to right, with the heading above each

enum class Content { Number, Name, Blank, Line };

// One column of a register, with its width in millimetres. `content` decides what the data cell
// shows, and `heading` is used only while `caption` is negative.
struct Column {
    double width;
    Content content;
    QString heading;
    int caption = -1;  // the heading is RegisterHeading::captions[caption]
};

// A cell left empty for writing by hand. Only the index of the caption is stored, so the same
// column list can carry weekday names, month headings or the A and B headings, depending on the
// list in the `RegisterHeading`.
Column dayColumn(double width, int caption)
{
    return {width, Content::Blank, QString(), caption};
}

std::vector<Column> weeklyColumns(bool landscape)
{
    const double day = landscape ? 16 : 11;
    std::vector<Column> c{{landscape ? 16.0 : 11.0, Content::Number, QStringLiteral("Nr")},
                          {landscape ? 52.0 : 36.0, Content::Name, QStringLiteral("Name")}};
    // The fifth day column is 1 mm wider than the others. In landscape the columns then add up to
    // 277 mm: 68 for number and name, 113 for the days and 96 for the last four, which is the 297
    // mm of A4 less two margins of 10.
    for (int k = 0; k < 7; ++k)
        c.push_back(dayColumn(k == 4 ? day + 1 : day, k));
    c.push_back({landscape ? 36.5 : 25, Content::Blank, QStringLiteral("Comment")});
    c.push_back({landscape ? 25.5 : 17.5, Content::Blank, QStringLiteral("Signature")});
    c.push_back({landscape ? 18.0 : 12.0, Content::Blank, QStringLiteral("Insp")});
    c.push_back({landscape ? 16.0 : 11.0, Content::Line, QStringLiteral("FolNr")});
    return c;
}

std::vector<Column> twoWeeklyColumns()
{
    std::vector<Column> c{{10, Content::Number, QStringLiteral("Nr")},
                          {9, Content::Line, QStringLiteral("FolNr")},
                          {44, Content::Name, QStringLiteral("Name")}};
    // Fourteen day columns share seven captions: `k % 7` gives column 7 the caption of column 0
    // again, so the second week repeats the first.
    for (int k = 0; k < 14; ++k)
        c.push_back(dayColumn(8.4, k % 7));
    // A fifteenth narrow column without a heading. With the fourteen days it makes 5 x 3 columns,
    // which the five boxes of `addDayBoxes` need; without it the last box would reach past the end
    // of the column list.
    c.push_back({8.4, Content::Blank, QString()});
    return c;
}

std::vector<Column> monthlyColumns()
{
    std::vector<Column> c{{8, Content::Number, QStringLiteral("Nr")}, {46, Content::Name, QStringLiteral("Name")}};
    // There are 31 day columns whatever the length of the period, matching the 31 entries of
    // `monthHeadings`.
    for (int k = 0; k < 31; ++k)
        c.push_back(dayColumn(7.2, k));
    c.push_back({11, Content::Line, QStringLiteral("VolNr")});
    return c;
}

std::vector<Column> nameListColumns()
{
    return {{14, Content::Number, QStringLiteral("Nr")},
            {162, Content::Name, QStringLiteral("Name")},
            {14, Content::Line, QStringLiteral("FolNr")}};
}

std::vector<Column> commentColumns()
{
    std::vector<Column> c{{17, Content::Number, QStringLiteral("Nr")}, {65, Content::Name, QStringLiteral("Name")}};
    // Five days of three columns each, in the order `commentHeadings` delivers: the day, A, B. The
    // widths add up to 17 + 65 + 15 x 13 = 277 mm.
    for (int k = 0; k < 15; ++k)
        c.push_back(dayColumn(13, k));
    return c;
}

// What differs between the kinds as plain data: page orientation, margin and row height in
// millimetres, and the columns from left to right. The heading row, the day boxes and the data row
// all measure from these columns.
struct Shape {
    report::Orientation orientation;
    double margin;
    double rowHeight;
    std::vector<Column> columns;
};

Shape shapeOf(RegisterKind kind)
{
    using O = report::Orientation;
    switch (kind) {
    case RegisterKind::Weekly: return {O::Portrait, 10, 9, weeklyColumns(false)};
    case RegisterKind::WeeklyLandscape: return {O::Landscape, 10, 9, weeklyColumns(true)};
    case RegisterKind::TwoWeekly: return {O::Portrait, 10, 9, twoWeeklyColumns()};
    case RegisterKind::Monthly: return {O::Landscape, 5, 8, monthlyColumns()};
    case RegisterKind::NameList: return {O::Portrait, 10, 7, nameListColumns()};
    case RegisterKind::WithComments: return {O::Landscape, 10, 5, commentColumns()};
    }
    // Reached only by a value outside the enumeration; it yields a shape without columns.
    return {};
}

// The left edge of a column is the sum of the widths before it. `index` may equal the number of
// columns, which gives the full width; `addDayBoxes` relies on that for the right edge of its last
// box. A larger index would read past the vector.
double leftOf(const std::vector<Column> &columns, size_t index)
{
    double x = 0;
    for (size_t i = 0; i < index; ++i)
        x += columns[i].width;
    return x;
}

// Sets only size and weight; the typeface is whatever `report::Font` starts with.
Font arial(double points, bool bold = false)
{
    Font f;
    f.size = points;
    f.bold = bold;
    return f;
}

// A text of the data, printed as it stands ("[...]" in a company name is
// not a report variable).
report::Item &addPlain(report::Band &band, const RectMm &rect, const QString &text)
{
    // The text is captured by value because the expression is evaluated while printing, when the
    // caller's heading may be gone.
    return band.addExpression(rect, [text](report::Context &) { return QVariant(text); });
}

void addHeadingRow(report::Band &band, double top, double height, const Shape &shape, const RegisterHeading &heading)
{
    for (size_t i = 0; i < shape.columns.size(); ++i) {
        const Column &c = shape.columns[i];
        // `value()` returns an empty text for an index beyond the list, so too few captions give
        // blank headings instead of a failure. With only seven captions, the monthly register
        // would have no weekday above days 8 to 31.
        const QString text = c.caption >= 0 ? heading.captions.value(c.caption) : c.heading;
        addPlain(band, {leftOf(shape.columns, i), top, c.width, height}, text)
            .setName(QStringLiteral("Heading%1").arg(i + 1))
            .setFont(arial(8, true))
            .setAlignment(HAlign::Center, VAlign::Center)
            .setFrame(report::FrameAll);
    }
}

// Empty ruled boxes over groups of day columns, `span` columns each,
// from the column `first`.
void addDayBoxes(report::Band &band, double top, const Shape &shape, size_t first, int span)
{
    // Each box runs from the left edge of its first column to the left edge of the column after
    // its last. With `first` 2 and `span` 3 the boxes cover columns 2-4, 5-7 and so on up to
    // 14-16, each 39 mm wide in the register with comments. The list must hold at least `first + 5
    // * span` columns.
    for (int k = 0; k < 5; ++k) {
        const size_t from = first + size_t(k * span);
        const double left = leftOf(shape.columns, from);
        band.addBox({left, top, leftOf(shape.columns, from + size_t(span)) - left, 5})
            .setName(QStringLiteral("DayBox%1").arg(k + 1));
    }
}

// Turns the choice into a test that the data band applies to its records. The expression is parsed
// once, here, against the layout of `sheets`; printing only evaluates it. For everyone an empty
// filter is returned, so no record is tested at all.
report::RecordFilter recordFilter(const SheetChoice &choice, store::DataSet &sheets)
{
    const QString expression = sheetFilter(choice);
    if (expression.isEmpty())
        return {};
    const std::shared_ptr<store::Predicate> predicate = store::parseFilter(expression, sheets.layout(), false);
    return [predicate](report::Context &context) {
        const store::DataSet &ds = *context.dataSet();
        // The predicate works on a whole record with its values in field order, so every field is
        // copied, not just the one the expression names.
        QVector<QVariant> record(ds.FieldCount());
        for (int i = 0; i < record.size(); ++i)
            record[i] = ds.valueAt(i);
        return predicate->eval(record);
    };
}

// Adds the band that repeats for the pay sheets, one cell per column. The cells start at the same
// left edges as in `addHeadingRow`, and only number, name and line cells are filled in.
void addDataRow(report::Report &r, const Shape &shape, const SheetChoice &choice, store::DataSet &sheets)
{
    report::Band &row = r.addMasterData(sheets, shape.rowHeight);
    row.filter = recordFilter(choice, sheets);
    for (size_t i = 0; i < shape.columns.size(); ++i) {
        const Column &c = shape.columns[i];
        const RectMm rect{leftOf(shape.columns, i), 0, c.width, shape.rowHeight};
        report::Item *item = nullptr;
        switch (c.content) {
        case Content::Number:
            item = &row.addField(rect, QStringLiteral("Nommer")).setAlignment(HAlign::Center, VAlign::Center);
            break;
        case Content::Name:
            item = &row.addField(rect, QStringLiteral("Naam")).setAlignment(HAlign::Left, VAlign::Center);
            break;
        case Content::Blank: item = &row.addText(rect, QString()); break;
        case Content::Line:
            // The running line number of the printed list, taken from the report while printing;
            // the `Number` column shows the stored `Nommer` instead.
            item = &row.addExpression(rect, [](report::Context &context) { return QVariant(context.line()); })
                        .setAlignment(HAlign::Center, VAlign::Center);
            break;
        }
        // Every `Content` value must have set `item` by now. A new value without a case above
        // would leave it null and be dereferenced here.
        item->setName(QStringLiteral("Cell%1").arg(i + 1)).setFont(arial(9)).setFrame(report::FrameAll);
    }
}

// The title and the period under it, centred on the page.
void addTitle(report::Band &band, double width, const QString &title, const RegisterHeading &heading)
{
    // The 82 mm title box is centred by hand: on a band 190 mm wide it starts at 54. The period
    // below uses the full width and needs only the alignment.
    band.addText({(width - 82) / 2, 0, 82, 8}, title)
        .setName(QStringLiteral("Title"))
        .setFont(arial(14, true))
        .setAlignment(HAlign::Center);
    addPlain(band, {0, 8, width, 6}, heading.period)
        .setName(QStringLiteral("Period"))
        .setFont(arial(10, true))
        .setAlignment(HAlign::Center);
}

void addNamed(report::Band &band, const RectMm &rect, const QString &name, const QString &text,
              HAlign align = HAlign::Left)
{
    addPlain(band, rect, text).setName(name).setFont(arial(9)).setAlignment(align);
}

// Caption and page variable go out as one `addText` item, so brackets in the caption would be read
// as a variable too. Pass fixed texts only, not data.
void addPageNumber(report::Band &band, const RectMm &rect, const QString &caption, HAlign align)
{
    band.addText(rect, caption + QStringLiteral("[Page#]"))
        .setName(QStringLiteral("PageNumber"))
        .setFont(arial(8))
        .setAlignment(align);
}

void addPrinted(report::Band &band, double width)
{
    band.addText({width - 70, 0, 70, 5}, kPrinted)
        .setName(QStringLiteral("Printed"))
        .setFont(arial(8))
        .setAlignment(HAlign::Right);
}

// The key of the leave marks and the number of pay sheets printed.
void addKeyAndTotal(report::Report &r, double width)
{
    report::Band &summary = r.addBand(BandKind::Summary, 14);
    summary.addText({0, 2, width, 5}, kKey).setName(QStringLiteral("Key")).setFont(arial(8));
    summary
        .addExpression({0, 8, width, 5},
                       [](report::Context &context) { return QVariant(kPeople + QString::number(context.count())); })
        .setName(QStringLiteral("People"))
        .setFont(arial(9, true));
}

// Company, working and time-off texts, work group, page number: the page
// header of the two-weekly register and the register with comments.
void addHeaderTexts(report::Band &band, double width, const RegisterHeading &heading)
{
    // The company stops 40 mm short of the right edge to leave room for the page number, which
    // sits on the same line.
    addNamed(band, {0, 0, width - 40, 5}, QStringLiteral("Company"), heading.company);
    addNamed(band, {0, 5, width / 2, 5}, QStringLiteral("TimeWorked"), heading.timeWorked);
    addNamed(band, {width / 2, 5, width / 2, 5}, QStringLiteral("TimeOff"), heading.timeOff);
    addNamed(band, {0, 10, width / 2, 5}, QStringLiteral("Workgroup"), heading.workgroup);
    addPageNumber(band, {width - 40, 0, 40, 5}, QStringLiteral("Page : "), HAlign::Right);
}

// The weekly register in either orientation; positions follow from the band width, so one function
// serves both. It has no closing key or count of people, unlike the boxed registers.
void layWeekly(report::Report &r, const Shape &shape, const RegisterHeading &heading)
{
    const double width = r.page.bandWidth();
    report::Band &title = r.addBand(BandKind::ReportTitle, 34);
    addTitle(title, width, kTitle, heading);
    addNamed(title, {0, 15, width / 2, 5}, QStringLiteral("Company"), heading.company);
    addNamed(title, {width / 2, 15, width / 2, 5}, QStringLiteral("TimeWorked"), heading.timeWorked);
    addNamed(title, {0, 20, width / 2, 5}, QStringLiteral("Workgroup"), heading.workgroup);
    addNamed(title, {width / 2, 20, width / 2, 5}, QStringLiteral("TimeOff"), heading.timeOff);
    // The column headings belong to the title band here, not to a page header as in the other
    // layouts. They end at 26 + 8 = 34 mm, exactly the height of that band, so a taller heading
    // row needs a taller band.
    addHeadingRow(title, 26, 8, shape, heading);
    report::Band &footer = r.addBand(BandKind::PageFooter, 6);
    addPageNumber(footer, {0, 0, 60, 5}, QStringLiteral("Page nr : "), HAlign::Left);
    addPrinted(footer, width);
}

// The two-weekly register and the register with comments: titled once,
// headed on every page with five empty boxes over groups of three day
// columns (from the column `firstDay`), closed with the key and the count.
void layBoxedRegister(report::Report &r, const Shape &shape, const RegisterHeading &heading, size_t firstDay,
                      double headingHeight)
{
    const double width = r.page.bandWidth();
    addTitle(r.addBand(BandKind::ReportTitle, 15), width, kTitle, heading);
    // Header texts take the first 15 mm, the day boxes the next 5, and the heading row starts at
    // 20. The band therefore grows with the heading: 27 mm for the two-weekly register, 26 mm for
    // the one with comments.
    report::Band &header = r.addBand(BandKind::PageHeader, 20 + headingHeight);
    addHeaderTexts(header, width, heading);
    addDayBoxes(header, 15, shape, firstDay, 3);
    addHeadingRow(header, 20, headingHeight, shape, heading);
    addKeyAndTotal(r, width);
    addPrinted(r.addBand(BandKind::PageFooter, 6), width);
}

void layMonthly(report::Report &r, const Shape &shape, const RegisterHeading &heading)
{
    const double width = r.page.bandWidth();
    addTitle(r.addBand(BandKind::ReportTitle, 15), width, kTitle, heading);
    report::Band &header = r.addBand(BandKind::PageHeader, 21);
    addNamed(header, {0, 0, 90, 5}, QStringLiteral("Company"), heading.company);
    addNamed(header, {0, 5, 90, 5}, QStringLiteral("Workgroup"), heading.workgroup);
    addNamed(header, {95, 0, 110, 5}, QStringLiteral("TimeWorked"), heading.timeWorked);
    addNamed(header, {95, 5, 110, 5}, QStringLiteral("TimeOff"), heading.timeOff);
    addPageNumber(header, {width - 40, 0, 40, 5}, QStringLiteral("Page : "), HAlign::Right);
    for (int day = 1; day <= 31; ++day) {
        // Number and name occupy columns 0 and 1, so day 1 is column 2 and day 31 is column 32.
        // The number is the position in the period; it equals the day of the month only when the
        // period starts on the first.
        const size_t column = size_t(day + 1);
        header.addText({leftOf(shape.columns, column), 11, shape.columns[column].width, 5}, QString::number(day))
            .setName(QStringLiteral("DayNumber%1").arg(day))
            .setFont(arial(8, true))
            .setAlignment(HAlign::Center, VAlign::Center)
            .setFrame(report::FrameAll);
    }
    addHeadingRow(header, 16, 5, shape, heading);
    addPrinted(r.addBand(BandKind::PageFooter, 6), width);
}

void layNameList(report::Report &r, const Shape &shape, const RegisterHeading &heading)
{
    const double width = r.page.bandWidth();
    addTitle(r.addBand(BandKind::ReportTitle, 15), width, QStringLiteral("NAME LIST"), heading);
    // The footer counts the rows of its own page: the count where the page began.
    auto pageStart = std::make_shared<int>(0);
    report::Band &header = r.addBand(BandKind::PageHeader, 17);
    // The hook must run before the rows of the page are counted. If 40 people were printed before
    // a page and 75 by its foot, the footer shows 75 - 40 = 35.
    header.beforePrint = [pageStart](report::Band &, report::Context &context) { *pageStart = context.count(); };
    addNamed(header, {0, 0, width, 5}, QStringLiteral("Company"), heading.company);
    addNamed(header, {0, 5, width, 5}, QStringLiteral("Workgroup"), heading.workgroup);
    addHeadingRow(header, 11, 6, shape, heading);
    report::Band &footer = r.addBand(BandKind::PageFooter, 6);
    addPageNumber(footer, {0, 0, 40, 5}, QStringLiteral("Page : "), HAlign::Left);
    footer
        .addExpression({45, 0, 75, 5},
                       [pageStart](report::Context &context) {
                           return QVariant(kPeople + QString::number(context.count() - *pageStart));
                       })
        .setName(QStringLiteral("People"))
        .setFont(arial(8));
    addPrinted(footer, width);
}

}  // namespace

// ---- captions

QString captionsFile(const QString &folder)
{
    return QDir(folder).filePath(QStringLiteral("Begindag.ini"));
}

RegisterCaptions loadCaptions(const QString &folder)
{
    // A default-constructed `RegisterCaptions` carries the standard texts. They are written to a
    // missing file and also passed as the fallback for each key, so a file that lacks some keys
    // still gives a full set.
    const RegisterCaptions defaults;
    ini::IniFile file(captionsFile(folder));
    if (!QFileInfo::exists(file.fileName()))
        saveCaptions(folder, defaults);
    RegisterCaptions read;
    for (int k = 0; k < 7; ++k)
        read.days[size_t(k)] = file.ReadString(kWeekdays, QStringLiteral("DAG%1").arg(k + 1), defaults.days[size_t(k)]);
    read.timeWorked = file.ReadString(kTimes, QStringLiteral("AAN"), defaults.timeWorked);
    read.timeOff = file.ReadString(kTimes, QStringLiteral("AF"), defaults.timeOff);
    return read;
}

// Writes all nine captions, changed or not. Sections and keys (DAG1 to DAG7, AAN, AF) must stay
// the same as in `loadCaptions`, or saved texts would be replaced by defaults on the next read.
void saveCaptions(const QString &folder, const RegisterCaptions &captions)
{
    ini::IniFile file(captionsFile(folder));
    for (int k = 0; k < 7; ++k)
        file.WriteString(kWeekdays, QStringLiteral("DAG%1").arg(k + 1), captions.days[size_t(k)]);
    file.WriteString(kTimes, QStringLiteral("AAN"), captions.timeWorked);
    file.WriteString(kTimes, QStringLiteral("AF"), captions.timeOff);
}

// ---- headings

QString DayAbbreviation(int offset, const QDate &start)
{
    static const QStringList names{"Mo", "Tu", "We", "Th", "Fr", "Sa", "Su"};  // by Qt's 1 = Monday
    const QDate date = start.addDays(offset - 1);
    // The weekday runs from 1 to 7 and the list from 0. From a Friday start, offset 1 gives 5 and
    // so "Fr", and offset 4 gives "Mo". An invalid date has weekday 0 and would index -1, so it
    // returns an empty text instead.
    return date.isValid() ? names.at(date.dayOfWeek() - 1) : QString();
}

// Covers the start date and the 30 days after it, also when the period is shorter. An invalid
// start gives 31 empty texts, so the list keeps its length.
QStringList monthHeadings(const QDate &start)
{
    QStringList headings;
    for (int i = 1; i <= 31; ++i)
        headings.append(DayAbbreviation(i, start));
    return headings;
}

QString sheetFilter(const SheetChoice &choice)
{
    switch (choice.option) {
    case RegisterOption::Everyone: return QString();
    case RegisterOption::PerWorkgroup:
        return QStringLiteral("(Werkspan = %1)").arg(store::QuotedFilterText(choice.workgroup));
    case RegisterOption::PerGroup:
        // A missing pay group needs its own test, since converting a null value to a number would
        // give 0 and ask for group 0.
        if (choice.payGroup.isNull())
            return QStringLiteral("(BetaalGrp IS NULL)");
        return QStringLiteral("(BetaalGrp = %1)").arg(QString::number(choice.payGroup.toDouble(), 'f', 6));
    }
    return QString();
}

RegisterHeading headingFor(const QDate &start, const QDate &end, const RegisterCaptions &captions,
                           const QString &company, const SheetChoice &choice)
{
    RegisterHeading h;
    const QString first = rtl::DateToStr(start);
    const QString last = rtl::DateToStr(end);
    if (!first.isEmpty() && !last.isEmpty())
        h.period = first + QStringLiteral(" To ") + last;
    h.company = company;
    if (!captions.timeWorked.isEmpty())
        h.timeWorked = QStringLiteral("Time Worked : ") + captions.timeWorked;
    if (!captions.timeOff.isEmpty())
        h.timeOff = QStringLiteral("Time Off : ") + captions.timeOff;
    if (choice.option == RegisterOption::PerWorkgroup)
        h.workgroup = QStringLiteral("Workgroup : ") + choice.workgroup;
    // These are the seven day captions whatever the register. For the monthly register the caller
    // replaces them with `monthHeadings`, and for the one with comments with `commentHeadings`.
    for (const QString &day : captions.days)
        h.captions.append(day);
    return h;
}

QStringList commentHeadings(const RegisterCaptions &captions)
{
    QStringList headings;
    // Gives "Mon", "A", "B", "Tue", "A", "B" and so on, so day `k` stands at index 3k, the first
    // column under its day box. The sixth and seventh captions are not used.
    for (int k = 0; k < 5; ++k)
        headings << captions.days[size_t(k)] << QStringLiteral("A") << QStringLiteral("B");
    return headings;
}

// ---- layouts

QString layoutName(RegisterKind kind, RegisterOption option)
{
    // Rows follow the order of `RegisterKind` and columns that of `RegisterOption`, since both are
    // used as indexes; reordering either enumeration means reordering this table. The weekly rows
    // give everyone the suffix 2 and the work group none, while in the other rows everyone has
    // none.
    static const std::array<std::array<const char *, 3>, 6> names{{
        {"FR_WeeklyReg2", "FR_WeeklyReg", "FR_WeeklyReg3"},
        {"FR_WeeklyReg2L", "FR_WeeklyRegL", "FR_WeeklyReg3L"},
        {"FR_TwoWeekly", "FR_TwoWeekly2", "FR_TwoWeekly3"},
        {"FR_Maandliks", "FR_Maandliks2", "FR_Maandliks3"},
        {"FR_Naamlys", "FR_Naamlys2", "FR_Naamlys3"},
        {"FR_RegWCom", "FR_RegWCom2", "FR_RegWCom3"},
    }};
    return QString::fromLatin1(names[size_t(kind)][size_t(option)]);
}

std::unique_ptr<report::Report> registerReport(RegisterKind kind, const SheetChoice &choice,
                                               const RegisterHeading &heading, store::DataSet &sheets)
{
    // The shape lives only during this call. The layouts copy what they need from it and from the
    // heading, so neither has to outlive the report.
    const Shape shape = shapeOf(kind);
    auto r = std::make_unique<report::Report>(layoutName(kind, choice.option));
    r->page.paper = report::PaperSize::A4;
    r->page.orientation = shape.orientation;
    // Paper, orientation and margins must be set before the layouts run, because they take their
    // width from `page.bandWidth()`.
    r->page.margins = report::Margins::all(shape.margin);
    switch (kind) {
    case RegisterKind::Weekly:
    case RegisterKind::WeeklyLandscape: layWeekly(*r, shape, heading); break;
    // The day boxes start at column 3 here, after number, line number and name; the register with
    // comments has two leading columns and starts at 2.
    case RegisterKind::TwoWeekly: layBoxedRegister(*r, shape, heading, 3, 7); break;
    case RegisterKind::Monthly: layMonthly(*r, shape, heading); break;
    case RegisterKind::NameList: layNameList(*r, shape, heading); break;
    case RegisterKind::WithComments: layBoxedRegister(*r, shape, heading, 2, 6); break;
    }
    addDataRow(*r, shape, choice, sheets);
    return r;
}

}  // namespace kv::attendance::registers
