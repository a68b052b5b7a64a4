/*
 * Reads comma-separated lines into the employees' pay sheets and reports which lines were left out
 * and why. An import first checks its lines without touching a table, then drops those whose
 * employee PaySheetRows does not know, and only then writes the rest inside writeAll. A bad line
 * thus costs only itself, while an error during writing undoes the whole import. importEachLine
 * runs these steps for the imports that write line by line; the packing tracker has its own
 * sequence because several of its lines can add up in one slot. Skipped lines are gathered at
 * different steps, so the report is sorted by line number at the end.
 */
#include "paysheet/PaySheetImports.h"

#include "paysheet/PaySheetWalk.h"
#include "platform/rtl/NumberParse.h"
#include "platform/rtl/Rounding.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Table.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace kv::paysheet {

namespace {

// Limits only the lines spelled out in the message; the report and its counts stay complete.
constexpr int kShownLines = 30;
// Slots count from 1 in the field names and from 0 in the arrays, hence the `slot - 1` further
// down.
constexpr int kSlots = 10;
// Longer descriptions are cut to this many characters, not refused.
constexpr int kDescriptionLength = 20;

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// The fields of a line split at every comma, missing ones empty.
QStringList paddedFields(const QString &line, int count)
{
    // Quotes have no meaning here: a quoted text with a comma inside becomes two fields.
    QStringList fields = line.split(QLatin1Char(','));
    while (fields.size() < count)
        fields << QString();
    return fields;
}

// The same, as many as `count`; a line that holds anything beyond them is
// refused rather than cut (empty fields after them, as a spreadsheet adds
// them to fill its rows, hold nothing to lose).
std::optional<QStringList> fieldsOf(const QString &line, int count, QStringList &faults)
{
    QStringList fields = paddedFields(line, count);
    // Runs from the right, so the message names the last filled field too many. With a count of 5
    // and fields 6 and 7 filled, it names field 7.
    for (qsizetype i = fields.size() - 1; i >= count; --i) {
        if (!fields[i].isEmpty()) {
            faults << QStringLiteral("field %1 holds %2, but a line has %3 fields")
                          .arg(i + 1)
                          .arg(quoted(fields[i]))
                          .arg(count);
            return std::nullopt;
        }
    }
    return fields.mid(0, count);
}

// ---- the pay sheets by employee number

// The row of each employee's pay sheet, read in one walk; the walk leaves
// the table where it was.
class PaySheetRows {
public:
    explicit PaySheetRows(store::Table &sheets) : m_sheets(sheets)
    {
        store::ControlsOff quiet(sheets);
        sheets.CheckBrowseMode();
        const bool any = !sheets.IsEmpty();
        const store::Bookmark here = any ? sheets.GetBookmark() : 0;
        // The first sheet of a number wins when there are several. Sheets with number 0 are left
        // out, so a line for employee 0 is reported as having no pay sheet.
        for (sheets.First(); !sheets.Eof(); sheets.Next())
            if (const int number = sheetNumber(sheets); number != 0 && !m_rows.contains(number))
                m_rows.insert(number, sheets.GetBookmark());
        if (any)
            sheets.GotoBookmark(here);
    }

    bool has(int number) const { return m_rows.contains(number); }
    // Puts the employee's pay sheet into edit.
    void edit(int number)
    {
        // Call only for a number that `has` confirms; an unknown one would give a default bookmark
        // instead of a row. withPaySheets sees to this before anything is written.
        m_sheets.GotoBookmark(m_rows.value(number));
        m_sheets.Edit();
    }

private:
    store::Table &m_sheets;
    QHash<int, store::Bookmark> m_rows;
};

// Writes the changes of the checked lines in one transaction, with the
// table's controls off; on an error nothing is kept. The table stays on the
// last pay sheet written.
void writeAll(store::Table &sheets, const std::function<void()> &write)
{
    store::ControlsOff quiet(sheets);
    // Declared after the guard and so destroyed before it: on an error the transaction has ended
    // by the time the controls come back on.
    store::Transaction transaction(sheets.database());
    try {
        write();
    } catch (...) {
        // An edit still open would otherwise outlive the transaction it belongs to. Checking for
        // Edit is enough, as the imports change existing rows and add none.
        if (sheets.State() == store::DataSetState::Edit)
            sheets.Cancel();
        // The caller gets the exception and no report, so counts made during the write are lost
        // together with the changes.
        throw;
    }
    transaction.commit();
}

// Reads a whole number in the regional way; a message names the field.
std::optional<int> wholeNumber(const QString &text, const QString &what, QStringList &faults)
{
    int value = 0;
    if (rtl::TryStrToInt(text, value))
        return value;
    faults << QStringLiteral("%1 %2 is not a whole number").arg(what, quoted(text));
    return std::nullopt;
}

// Reads a number in the regional way that a pay-sheet field can hold.
std::optional<double> regionalNumber(const QString &text, const QString &what, QStringList &faults)
{
    double value = 0;
    if (!rtl::TryStrToFloat(text, value)) {
        faults << QStringLiteral("%1 %2 is not a number").arg(what, quoted(text));
        return std::nullopt;
    }
    // Tested while checking, so that a value too large for its field skips one line instead of
    // stopping the write of all of them.
    if (!rtl::FitsCurrency(value)) {
        faults << QStringLiteral("%1 %2 is too large").arg(what, quoted(text));
        return std::nullopt;
    }
    return value;
}

QString noPaySheet(int number)
{
    return QStringLiteral("employee %1 has no pay sheet").arg(number);
}

// ---- earnings and deductions

struct ValueLine {
    // The line's number in the file, counted from 1, for the report.
    int line = 0;
    int number = 0;
    // By slot, slot 1 at index 0. An empty entry means the file left the field blank, and the pay
    // sheet keeps what it has there.
    std::array<std::optional<double>, kSlots> values;
};

// Like regionalNumber, but with a decimal point whatever the regional settings. The two share one
// signature so that checkPieceworkLine can choose between them.
std::optional<double> pointNumber(const QString &text, const QString &what, QStringList &faults)
{
    double value = 0;
    if (!rtl::IsNumericText(text) || !rtl::TryPointStrToFloat(text, value)) {
        faults << QStringLiteral("%1 %2 is not a number").arg(what, quoted(text));
        return std::nullopt;
    }
    if (!rtl::FitsCurrency(value)) {
        faults << QStringLiteral("%1 %2 is too large").arg(what, quoted(text));
        return std::nullopt;
    }
    return value;
}

// A line is the employee number and ten values. Faults are collected over the whole line, so one
// report entry can name several bad values; only surplus fields end the check at once.
std::optional<ValueLine> checkValueLine(int line, const QString &text, SlotValues kind, QStringList &faults)
{
    const std::optional<QStringList> split = fieldsOf(text, kSlots + 1, faults);
    if (!split)
        return std::nullopt;
    const QStringList &fields = *split;
    ValueLine checked;
    checked.line = line;
    const QString &number = fields[0];
    if (!rtl::IsNumericText(number))
        faults << QStringLiteral("employee number %1 is not a number").arg(quoted(number));
    else if (number.contains(QLatin1Char('.')) || !rtl::TryStrToInt(number, checked.number))
        faults << QStringLiteral("employee number %1 is not a whole number").arg(quoted(number));
    for (int slot = 1; slot <= kSlots; ++slot) {
        QString value = fields[slot];
        // A blank in the first three earnings slots counts as 0, so the sum for `UreGewerk` has
        // its three values and no old hours remain. Blanks in slots 4 to 10, and in every slot of
        // the deductions, leave the pay sheet as it is.
        if (value.isEmpty() && kind == SlotValues::Earnings && slot <= 3)
            value = QStringLiteral("0");
        if (value.isEmpty())
            continue;
        checked.values[slot - 1] = pointNumber(value, QStringLiteral("value %1").arg(slot), faults);
    }
    // A value that could not be read also leaves its entry empty. Returning nothing here keeps
    // such an entry from passing for a blank field.
    if (!faults.isEmpty())
        return std::nullopt;
    return checked;
}

// `kind` must be the one the line was checked with: the sum below takes the first three values
// without testing them, which only the earnings check guarantees.
void writeValueLine(store::DataSet &sheet, const ValueLine &line, SlotValues kind)
{
    const char *base = kind == SlotValues::Earnings ? "Hoev" : "Bedrag";
    for (int slot = 1; slot <= kSlots; ++slot)
        if (line.values[slot - 1])
            sheet.FieldByName(slotField(base, slot)).SetAsFloat(*line.values[slot - 1]);
    // Quantities of 40 and 5 with a blank third field give 45.
    if (kind == SlotValues::Earnings)
        sheet.FieldByName(QStringLiteral("UreGewerk"))
            .SetAsFloat(*line.values[0] + *line.values[1] + *line.values[2]);
}

// Checks each line that is not empty with `check`; the lines that pass are
// returned, the others listed in the report.
template <typename Checked, typename Check>
std::vector<Checked> checkLines(const QStringList &lines, int firstLine, ImportReport &report, Check check)
{
    std::vector<Checked> passed;
    // `firstLine` counts from 1 as in the file: 3 starts at index 2, and the lines before it are
    // neither checked nor reported.
    for (int i = firstLine - 1; i < lines.size(); ++i) {
        // Only a wholly empty line is passed over in silence; one made of commas goes through the
        // check.
        if (lines[i].isEmpty())
            continue;
        QStringList faults;
        // The returned value decides, not the list of faults. A check must return nothing whenever
        // it adds a fault, or that fault is never reported.
        if (std::optional<Checked> line = check(i + 1, lines[i], faults))
            passed.push_back(*line);
        else
            report.skipped.append({i + 1, faults.join(QStringLiteral("; "))});
    }
    return passed;
}

// Leaves out the lines whose employee has no pay sheet, listed in the report.
template <typename Checked>
std::vector<Checked> withPaySheets(std::vector<Checked> lines, const PaySheetRows &rows, ImportReport &report)
{
    // Works for any checked type with the members `line` and `number`, and keeps the file order,
    // on which the writing relies when an employee occurs twice.
    std::vector<Checked> kept;
    for (Checked &line : lines) {
        if (rows.has(line.number))
            kept.push_back(std::move(line));
        else
            report.skipped.append({line.line, noPaySheet(line.number)});
    }
    return kept;
}

void sortByLine(ImportReport &report)
{
    // The sort is stable, so several entries for one line stay in the order in which they were
    // found.
    std::stable_sort(report.skipped.begin(), report.skipped.end(),
                     [](const SkippedLine &a, const SkippedLine &b) { return a.line < b.line; });
}

// The steps of an import that writes each line into its employee's pay
// sheet: check every line from `firstLine` on, leave out those without a
// pay sheet, then write the rest in one transaction.
template <typename Checked, typename Check, typename Write>
ImportReport importEachLine(store::Table &sheets, const QStringList &lines, int firstLine, Check check, Write write)
{
    ImportReport report;
    std::vector<Checked> checked = checkLines<Checked>(lines, firstLine, report, check);
    PaySheetRows rows(sheets);
    checked = withPaySheets(std::move(checked), rows, report);
    writeAll(sheets, [&] {
        // Lines are written in file order. When two lines set the same field of one employee, the
        // later one stays and both count as imported.
        for (const Checked &line : checked) {
            rows.edit(line.number);
            write(line);
            sheets.Post();
        }
    });
    // Reached only after the commit, since writeAll passes an error on.
    report.imported = int(checked.size());
    sortByLine(report);
    return report;
}

// ---- the packing tracker

struct Piece {
    // `amount` is the money for the whole piece, not a tariff; addPiece derives the tariff from
    // it.
    int slot = 0;
    double quantity = 0;
    double amount = 0;
};

struct TrackerLine {
    int line = 0;
    int number = 0;
    std::vector<Piece> pieces;  // the pieces for slots 4 to 10, in file order
};

constexpr int kTrackerFields = 7;
// Slots 1 to 3 are left out; theirs are the quantities that writeValueLine adds up into
// `UreGewerk`.
bool trackerSlot(int slot)
{
    return slot >= 4 && slot <= 10;
}

// Problems go two ways: an entry in `faults` refuses the whole line, while one in `notes` drops a
// single piece and lets the other through.
std::optional<TrackerLine> checkTrackerLine(int line, const QString &text, QStringList &faults,
                                            QList<SkippedLine> &notes)
{
    const QStringList fields = text.split(QLatin1Char(','));
    // The count must be exact. Unlike in fieldsOf, even an empty eighth field refuses the line.
    if (fields.size() != kTrackerFields) {
        faults << QStringLiteral("%1 fields instead of seven").arg(fields.size());
        return std::nullopt;
    }
    TrackerLine checked;
    checked.line = line;
    const std::optional<int> number = wholeNumber(fields[0], QStringLiteral("employee number"), faults);
    // Fields by index: 0 is the employee, 1 to 3 are the first piece as slot, quantity and amount,
    // 4 and 5 are the second piece's quantity and amount, and its slot comes last, in 6.
    const struct {
        int slotField, quantityField, amountField;
    } pieces[2] = {{1, 2, 3}, {6, 4, 5}};
    for (int p = 0; p < 2; ++p) {
        const QString what = QStringLiteral("piece %1:").arg(p + 1);
        const std::optional<int> slot = wholeNumber(fields[pieces[p].slotField], what + QStringLiteral(" slot"), faults);
        if (!slot)
            continue;
        // Slot 0 drops the piece silently, any other slot outside the range with a note. The
        // quantity and amount of a dropped piece are not read, so bad text there does not refuse
        // the line.
        if (!trackerSlot(*slot)) {
            if (*slot != 0)
                notes.append({line, QStringLiteral("%1 slot %2 is not 4 to 10").arg(what).arg(*slot)});
            continue;
        }
        const auto quantity = regionalNumber(fields[pieces[p].quantityField], what + QStringLiteral(" quantity"), faults);
        const auto amount = regionalNumber(fields[pieces[p].amountField], what + QStringLiteral(" amount"), faults);
        if (quantity && amount)
            checked.pieces.push_back({*slot, *quantity, *amount});
    }
    if (!faults.isEmpty() || !number)
        return std::nullopt;
    // A line can pass without any piece; it then changes no slot and adds nothing to the count.
    checked.number = *number;
    return checked;
}

// Adds a piece to its slot; false when the slot's quantity would be 0, which
// leaves the tariff without a value.
bool addPiece(store::DataSet &sheet, const Piece &piece)
{
    store::Field &quantity = sheet.FieldByName(slotField("Hoev", piece.slot));
    // The tariff becomes the average over everything in the slot. With quantity 10 and amount 20
    // present, a piece of 5 for 40 gives quantity 15 and tariff 60 / 15 = 4.
    const double amount = sheet.FieldByName(slotField("Bedr", piece.slot)).AsFloat();
    const double total = quantity.AsFloat() + piece.quantity;
    // Avoids a division by zero and returns before anything is set, so the slot keeps its values.
    // It happens, for instance, when a piece of -5 follows one of 5.
    if (total == 0)
        return false;
    quantity.SetAsFloat(total);
    sheet.FieldByName(slotField("Tarief", piece.slot)).SetAsFloat((amount + piece.amount) / total);
    return true;
}

// ---- the piecework and special files

struct PieceworkLine {
    int line = 0;
    int number = 0;
    int slot = 0;
    QString description;
    double quantity = 0;
    double tariff = 0;
};

enum class Decimals { Regional, Point };

std::optional<PieceworkLine> checkPieceworkLine(int line, const QString &text, QStringList &faults, Decimals decimals)
{
    // The choice concerns only quantity and tariff; employee number and slot go through
    // wholeNumber in both cases.
    const auto decimal = decimals == Decimals::Point ? pointNumber : regionalNumber;
    const std::optional<QStringList> split = fieldsOf(text, 5, faults);
    if (!split)
        return std::nullopt;
    const QStringList &fields = *split;
    // One blank field refuses the whole line. Returning here also spares the clerk a second
    // message that the blank is not a number.
    if (fields.contains(QString())) {
        faults << QStringLiteral("not all five fields are filled in");
        return std::nullopt;
    }
    const auto number = wholeNumber(fields[0], QStringLiteral("employee number"), faults);
    const auto slot = wholeNumber(fields[1], QStringLiteral("slot"), faults);
    const auto quantity = decimal(fields[3], QStringLiteral("quantity"), faults);
    const auto tariff = decimal(fields[4], QStringLiteral("tariff"), faults);
    if (slot && (*slot < 1 || *slot > kSlots))
        faults << QStringLiteral("slot %1 is not 1 to 10").arg(*slot);
    // Each failed reading has added a fault, so past this point all four values are present and
    // can be taken without a test.
    if (!faults.isEmpty())
        return std::nullopt;
    return PieceworkLine{line, *number, *slot, fields[2].left(kDescriptionLength), *quantity, *tariff};
}

constexpr int kSpecialColumns = 14;

// The tariff slot of each value column 3 to 14 (column 14 is `Bedrag9`,
// columns 9 and 10 both go to slot 9).
struct SpecialSlot {
    int slot;
    int column;
};
// The column in the entry for slot 9 is not used: writeSpecialLine recognises that slot and takes
// columns 9 and 10 itself.
constexpr SpecialSlot kSpecialSlots[] = {{1, 3}, {2, 4}, {3, 5}, {4, 12}, {5, 13}, {6, 6},
                                         {7, 7}, {8, 8}, {9, 9}, {10, 11}};

struct SpecialLine {
    int line = 0;
    int number = 0;
    // Entries 0 to 2 stay unused, so that the index is the column number. A blank column stays 0
    // and is written as 0, unlike in ValueLine, where a blank keeps the old value.
    std::array<double, kSpecialColumns + 1> values{};  // by column number
};

std::optional<SpecialLine> checkSpecialLine(int line, const QString &text, QStringList &faults)
{
    const std::optional<QStringList> split = fieldsOf(text, kSpecialColumns, faults);
    if (!split)
        return std::nullopt;
    const QStringList &fields = *split;
    if (fields[1].isEmpty()) {
        faults << QStringLiteral("no employee number in column 2");
        return std::nullopt;
    }
    SpecialLine checked;
    checked.line = line;
    const auto number = wholeNumber(fields[1], QStringLiteral("employee number"), faults);
    // Columns count from 1 and fields from 0, hence `column - 1`. Column 1 is not looked at.
    for (int column = 3; column <= kSpecialColumns; ++column) {
        if (fields[column - 1].isEmpty())
            continue;
        if (const auto value = regionalNumber(fields[column - 1], QStringLiteral("column %1").arg(column), faults))
            checked.values[column] = *value;
    }
    if (!faults.isEmpty())
        return std::nullopt;
    checked.number = *number;
    return checked;
}

void writeSpecialLine(store::DataSet &sheet, const SpecialLine &line, const QStringList &titles)
{
    const auto title = [&](int column) { return titles.value(column - 1); };
    const auto description = [](const QString &text) { return text.left(kDescriptionLength); };
    for (const SpecialSlot &s : kSpecialSlots) {
        // The two titles are joined first and cut afterwards. Titles of 12 and 10 characters make
        // 27 with the " and ", of which 20 stay, so only three characters of the second are left.
        const QString text = s.slot == 9 ? title(9) + QStringLiteral(" and ") + title(10) : title(s.column);
        sheet.FieldByName(slotField("Beskr", s.slot)).SetAsString(description(text));
    }
    sheet.FieldByName(QStringLiteral("ABeskr9")).SetAsString(description(title(14)));
    for (const SpecialSlot &s : kSpecialSlots) {
        // Slot 9 gets the sum of its two columns: 150 and 50 give a tariff of 200.
        const double value = s.slot == 9 ? line.values[9] + line.values[10] : line.values[s.column];
        sheet.FieldByName(slotField("Tarief", s.slot)).SetAsFloat(value);
    }
    // The sign is turned: 75 in column 14 is stored as -75.
    sheet.FieldByName(QStringLiteral("Bedrag9")).SetAsFloat(-line.values[14]);
}

}  // namespace

QString importMessage(const QString &done, const ImportReport &report)
{
    // "Skipped" counts entries, not lines, as one line of the packing tracker can give more than
    // one.
    QString text = done + QStringLiteral("\n\nImported: %1\nSkipped: %2").arg(report.imported).arg(report.skipped.size());
    for (int i = 0; i < report.skipped.size() && i < kShownLines; ++i)
        text += QStringLiteral("\n  line %1: %2").arg(report.skipped[i].line).arg(report.skipped[i].reason);
    // With 42 entries the first 30 are shown and the last line says 12 more.
    if (report.skipped.size() > kShownLines)
        text += QStringLiteral("\n  ... and %1 more.").arg(report.skipped.size() - kShownLines);
    return text;
}

ImportReport importSlotValues(store::Table &sheets, const QStringList &lines, SlotValues kind)
{
    return importEachLine<ValueLine>(
        sheets, lines, 1,
        [kind](int line, const QString &text, QStringList &faults) { return checkValueLine(line, text, kind, faults); },
        [&](const ValueLine &line) { writeValueLine(sheets, line, kind); });
}

ImportReport importPackingTracker(store::Table &sheets, const QStringList &lines)
{
    ImportReport report;
    QList<SkippedLine> notes;
    std::vector<TrackerLine> checked = checkLines<TrackerLine>(
        lines, 2, report,
        [&](int line, const QString &text, QStringList &faults) { return checkTrackerLine(line, text, faults, notes); });
    report.skipped += notes;
    PaySheetRows rows(sheets);
    checked = withPaySheets(std::move(checked), rows, report);
    writeAll(sheets, [&] {
        // Clears every slot the file fills before any piece is added. Clearing during the second
        // pass would wipe what an earlier line had put in the same slot for the same employee.
        // Slots the file does not name keep their values.
        for (const TrackerLine &line : checked) {
            rows.edit(line.number);
            for (const Piece &piece : line.pieces) {
                sheets.FieldByName(slotField("Hoev", piece.slot)).SetAsFloat(0);
                sheets.FieldByName(slotField("Tarief", piece.slot)).SetAsFloat(0);
            }
            sheets.Post();
        }
        for (const TrackerLine &line : checked) {
            rows.edit(line.number);
            for (int p = 0; p < int(line.pieces.size()); ++p) {
                // Here `imported` counts pieces, not lines. A piece that is turned down does not
                // hold back the other one of its line.
                if (addPiece(sheets, line.pieces[p]))
                    ++report.imported;
                else
                    report.skipped.append({line.line, QStringLiteral("a piece leaves the quantity of slot %1 at 0")
                                                          .arg(line.pieces[p].slot)});
            }
            sheets.Post();
        }
    });
    // Unlike the other imports, this one ends on the first pay sheet instead of the last one
    // written.
    sheets.First();
    sortByLine(report);
    return report;
}

namespace {

// Replaces description, quantity and tariff of the one slot a line names; the fields of the other
// slots are not set.
ImportReport importPieceworkLines(store::Table &sheets, const QStringList &lines, Decimals decimals)
{
    const auto check = [decimals](int line, const QString &text, QStringList &faults) {
        return checkPieceworkLine(line, text, faults, decimals);
    };
    return importEachLine<PieceworkLine>(sheets, lines, 1, check, [&](const PieceworkLine &line) {
        sheets.FieldByName(slotField("Beskr", line.slot)).SetAsString(line.description);
        sheets.FieldByName(slotField("Hoev", line.slot)).SetAsFloat(line.quantity);
        sheets.FieldByName(slotField("Tarief", line.slot)).SetAsFloat(line.tariff);
    });
}

}  // namespace

ImportReport importPiecework(store::Table &sheets, const QStringList &lines)
{
    return importPieceworkLines(sheets, lines, Decimals::Regional);
}

ImportReport importPointPiecework(store::Table &sheets, const QStringList &lines)
{
    return importPieceworkLines(sheets, lines, Decimals::Point);
}

// Cuts up to and including the first blank, so "A1 Night shift" gives "Night shift". A title of
// one word stays whole.
QString withoutFirstWord(const QString &title)
{
    const qsizetype blank = title.indexOf(QLatin1Char(' '));
    return blank < 0 ? title : title.mid(blank + 1);
}

ImportReport importSpecial(store::Table &sheets, const QStringList &lines)
{
    QStringList titles;
    if (!lines.isEmpty())
        for (const QString &title : paddedFields(lines[0], kSpecialColumns).mid(0, kSpecialColumns))
            titles << withoutFirstWord(title);
    return importEachLine<SpecialLine>(sheets, lines, 3, checkSpecialLine,
                                       [&](const SpecialLine &line) { writeSpecialLine(sheets, line, titles); });
}

}  // namespace kv::paysheet
