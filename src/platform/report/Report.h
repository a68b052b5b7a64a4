#pragma once
// Report layouts as data in code: the page (paper, orientation, margins in
// millimetres), the bands (title, page header, column header, master data
// over a dataset, groups with header and footer, detail levels under the
// master data with their own header and footer, summary, page footer) and
// the items placed on them in millimetres relative to the band's top-left
// corner. A layout holds no SQL: the caller opens and filters the datasets
// and hands them over. Prepare() lays a report out into pages (Document.h);
// everything else (preview, printing, exports) works on those pages.

#include "platform/rtl/Errors.h"

#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QMap>
#include <QString>
#include <QVariant>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace kv::store {
class DataSet;
class Table;
}

namespace kv::report {

class Band;
class Context;
struct Document;

// A report could not be laid out, printed or exported; the message says why.
class ReportError : public KovaldiError {
public:
    using KovaldiError::KovaldiError;
};

struct RectMm {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;

    double right() const { return left + width; }
    double bottom() const { return top + height; }
};

enum class PaperSize { A4, A5, Custom };
enum class Orientation { Portrait, Landscape };

struct Margins {
    double left = 10;
    double top = 10;
    double right = 10;
    double bottom = 10;

    static Margins all(double mm) { return {mm, mm, mm, mm}; }
};

struct PageSetup {
    PaperSize paper = PaperSize::A4;
    // The sheet of a Custom paper as it stands in portrait; landscape swaps them.
    double customWidth = 210;
    double customHeight = 297;
    Orientation orientation = Orientation::Portrait;
    Margins margins;

    // The sheet as it is printed, orientation applied.
    double width() const;
    double height() const;
    // The room between the side margins: the width of every band.
    double bandWidth() const { return width() - margins.left - margins.right; }
};

struct Font {
    QString family = QStringLiteral("Arial");
    double size = 10;  // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };

// Frame lines of a text item, combined with |.
enum FrameSide : unsigned {
    FrameNone = 0,
    FrameLeft = 1,
    FrameTop = 2,
    FrameRight = 4,
    FrameBottom = 8,
    FrameAll = 15,
};

// How a placed item looks; shared by the declared item and the laid-out one.
struct ItemStyle {
    Font font;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool wordWrap = false;
    unsigned frame = FrameNone;
    QColor color = QColor(Qt::black);  // text, lines, frames and outlines
    QColor fill;                       // invalid: not filled
    double lineWidth = 0.26;           // mm; a thin line
};

enum class ItemKind {
    Text,       // fixed text; [Page#], [TotalPages#], [Date], [Time], [Line#] and [name] of a variable are expanded
    Field,      // a dataset field, or an expression
    Line,       // from (left, top) to (left + width, top + height)
    Box,        // a rectangle outline (filled when style.fill is set)
    ShadedBox,  // a filled rectangle, outlined only when framed
    Picture,    // an image, or a graphic field; scaled to fit, keeping its aspect
};

using Expression = std::function<QVariant(Context &)>;
using BeforePrint = std::function<void(Band &, Context &)>;
using RecordFilter = std::function<bool(Context &)>;
using ValueFormatter = std::function<QString(const QVariant &)>;

struct Item {
    ItemKind kind = ItemKind::Text;
    QString name;
    RectMm rect;  // relative to the band's top-left corner
    bool visible = true;

    QString text;                        // Text
    kv::store::DataSet *dataSet = nullptr;  // Field, Picture: null for the band's own (Context::dataSet)
    QString fieldName;                   // Field, Picture
    Expression expression;               // Field: used in place of a dataset field
    QImage image;                        // Picture without a field

    // Display form of a Field's value: a FormatFloat picture ("#,##0.00")
    // for numbers, a QDate format for dates; a formatter, when set, decides
    // alone. The decimal separator, when set, replaces the regional one.
    QString displayFormat;
    QChar decimalSeparator;
    ValueFormatter formatter;

    ItemStyle style;

    Item &setName(const QString &n) { name = n; return *this; }
    Item &setFont(const Font &f) { style.font = f; return *this; }
    Item &setAlignment(HAlign h, VAlign v = VAlign::Top) { style.hAlign = h; style.vAlign = v; return *this; }
    Item &setWordWrap(bool on = true) { style.wordWrap = on; return *this; }
    Item &setFrame(unsigned sides) { style.frame = sides; return *this; }
    Item &setColor(const QColor &c) { style.color = c; return *this; }
    Item &setFill(const QColor &c) { style.fill = c; return *this; }
    Item &setLineWidth(double mm) { style.lineWidth = mm; return *this; }
    Item &setFormat(const QString &picture, QChar decimal = QChar()) { displayFormat = picture; decimalSeparator = decimal; return *this; }
    Item &setFormatter(ValueFormatter f) { formatter = std::move(f); return *this; }
    // What a band script does to change an item: fixed text (with its
    // [variables]), or a value shown as it stands in the item's display form.
    Item &setText(const QString &t);
    Item &setValue(const QVariant &value);
};

enum class BandKind {
    ReportTitle,
    PageHeader,
    ColumnHeader,
    MasterData,
    GroupHeader,
    GroupFooter,
    DetailHeader,
    DetailData,
    DetailFooter,
    Summary,
    PageFooter,
};

QString bandKindName(BandKind kind);

class Band {
public:
    Band(BandKind kind, double height, const QString &name);

    BandKind kind;
    QString name;
    double height;  // mm; bands never stretch
    bool visible = true;
    // Begin on a new page unless the page holds no band of data yet.
    bool startNewPage = false;
    // Group and detail headers: print again at the top of every further page
    // that their group or run goes on to, under the column header, until
    // their footer has printed.
    bool reprintOnNewPage = false;
    // Runs on a copy of the band before each printing of it: it may hide the
    // band or items, or change their values, for that printing only.
    BeforePrint beforePrint;

    // Master and detail data only: the dataset walked, one band a record,
    // and the records to leave out.
    kv::store::DataSet *dataSet = nullptr;
    RecordFilter filter;

    // Items are kept in declaration order, which is the order they are drawn
    // in; references stay valid while items are added.
    std::deque<Item> items;

    Item &addText(const RectMm &rect, const QString &text);
    Item &addField(const RectMm &rect, const QString &fieldName, kv::store::DataSet *dataSet = nullptr);
    Item &addExpression(const RectMm &rect, Expression expression);
    Item &addLine(double left, double top, double width, double height);
    Item &addHLine(double left, double top, double length) { return addLine(left, top, length, 0); }
    Item &addVLine(double left, double top, double length) { return addLine(left, top, 0, length); }
    Item &addBox(const RectMm &rect);
    Item &addShadedBox(const RectMm &rect, const QColor &fill = QColor(228, 228, 228));
    Item &addPicture(const RectMm &rect, const QImage &image);
    Item &addPictureField(const RectMm &rect, const QString &fieldName, kv::store::DataSet *dataSet = nullptr);

    Item *findItem(const QString &itemName);
    Item &item(const QString &itemName);  // throws ReportError when there is none

private:
    Item &add(ItemKind kind, const RectMm &rect);
};

// A group over the master data: a header when its key changes, a footer
// after the last record with the key. Groups nest in the order declared.
struct Group {
    Expression key;
    Band header;
    Band footer;
};

// The rows of a detail table under each printed record of the data band
// above it: the master data for the first level, the level above for the
// next. The table is a detail of that band's dataset through the table
// engine's master/detail link (MasterSource, MasterFields), which the caller
// sets up; the layout pass brings it to each record in turn, also while the
// master's controls are off. Under each record the header prints before the
// first row that prints and the footer after the last; both read that run's
// sums and counts, and neither prints under a record without rows. A record
// whose own band does not print (left out by the filter or hidden by its
// script) prints no rows either.
class Detail {
public:
    Detail(kv::store::Table &table, int level, double height, double headerHeight, double footerHeight);
    Detail(const Detail &) = delete;
    Detail &operator=(const Detail &) = delete;

    kv::store::Table *table;
    int level;    // 1 under the master data, 2 under the first level, ...
    Band header;  // DetailHeader<level>
    Band data;    // DetailData<level>: one a row of the table
    Band footer;  // DetailFooter<level>

    // The level under this one; one a level.
    Detail &addDetail(kv::store::Table &table, double height, double headerHeight = 0, double footerHeight = 0);
    Detail *detail() const { return m_detail.get(); }

private:
    std::unique_ptr<Detail> m_detail;
};

class Report {
public:
    explicit Report(const QString &name = QString());
    Report(const Report &) = delete;
    Report &operator=(const Report &) = delete;

    QString name;
    PageSetup page;
    // The caller's variables, read as [name] in texts and Context::variable.
    QMap<QString, QVariant> variables;
    // The moment [Date] and [Time] print; invalid: the moment of preparing.
    QDateTime printDateTime;

    // ReportTitle, PageHeader, ColumnHeader, Summary or PageFooter; one each.
    Band &addBand(BandKind kind, double height);
    Band &addMasterData(kv::store::DataSet &dataSet, double height);
    Group &addGroup(Expression key, double headerHeight, double footerHeight = 0);
    Group &addGroup(const QString &fieldName, double headerHeight, double footerHeight = 0);
    // The first detail level under the master data, which must be declared.
    Detail &addDetail(kv::store::Table &table, double height, double headerHeight = 0, double footerHeight = 0);

    Band *band(BandKind kind) const;  // nullptr when not declared
    Band *masterData() const { return m_master.get(); }
    const std::vector<std::unique_ptr<Group>> &groups() const { return m_groups; }
    Detail *detail() const { return m_detail.get(); }

private:
    std::vector<std::unique_ptr<Band>> m_bands;
    std::unique_ptr<Band> m_master;
    std::vector<std::unique_ptr<Group>> m_groups;
    std::unique_ptr<Detail> m_detail;
};

// What band scripts, expressions and filters see while the report is laid out.
class Context {
public:
    const Report &report() const { return *m_report; }
    int page() const { return m_page; }  // from 1
    QDateTime printDateTime() const { return m_printDateTime; }
    // A caller's variable; throws ReportError when it is not set.
    QVariant variable(const QString &name) const;
    bool hasVariable(const QString &name) const;

    kv::store::DataSet *master() const;
    // The dataset of the band being printed: a detail level's table in that
    // level's header, rows and footer, the master dataset everywhere else.
    kv::store::DataSet *dataSet() const;
    // A field of dataSet()'s current record; throws when unknown.
    QVariant value(const QString &fieldName) const;
    // The number of the data band being printed (1, 2, ...): one more than
    // the records printed before it, of the master data in the whole report,
    // of a detail level under the current record above it.
    int line() const;

    // Sums and counts of dataSet()'s printed records: in a detail level's
    // bands those of the rows under the current record above it, in a group
    // header or footer those of its group, elsewhere those of the whole
    // report so far (a data band sees the records before it).
    double sum(const QString &fieldName) const;
    int count() const;

    struct Totals {
        std::vector<long double> sums;  // by field index of the master dataset
        int count = 0;
    };

private:
    friend class Layouter;
    explicit Context(const Report &report) : m_report(&report) {}

    const Totals *scopeTotals() const;
    QString dataSetTitle() const;  // for messages

    const Report *m_report;
    int m_page = 0;
    QDateTime m_printDateTime;
    int m_scope = 0;  // in the master data's bands: 0 the report, 1..n a group level
    int m_level = 0;  // 0: the master data's bands; 1..n: a detail level's
    std::vector<Totals> m_totals;
    std::vector<kv::store::DataSet *> m_detailSets;  // by detail level - 1
    std::vector<Totals> m_detailTotals;              // by detail level - 1: the current run's
};

// Expressions for totals in group and detail footers and summaries.
Expression sumOf(const QString &fieldName);
Expression countOf();

// Lays the report out into pages. Throws ReportError (or the dataset's own
// error) and returns nothing when any part fails.
Document Prepare(const Report &report);

}  // namespace kv::report
