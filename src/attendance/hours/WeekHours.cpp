#include "attendance/hours/WeekHours.h"

#include "platform/rtl/Errors.h"
#include "platform/store/Database.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/StorageValues.h"
#include "platform/store/Table.h"
#include "platform/store/TableWriter.h"

#include <QHash>
#include <QStringList>
#include <QVector>

#include <span>
#include <vector>

namespace kv::attendance::hours {

namespace {

using store::Table;

const QStringList kDays{"Ma", "Di", "Wo", "Do", "Vr", "Sa", "So"};
// The pay sheet's day-field suffixes, Monday first.
const QStringList kDaySuffixes{"M", "T", "W", "Th", "F", "S", "Su"};
// The hours row's leave kinds, in the order the leave file stores them.
const QStringList kLeaveKinds{"BV", "OV", "SV", "MV", "ASV"};

double number(Table &t, const QString &field)
{
    return t.FieldByName(field).AsFloat();
}

// Values as the cursor's fields read them: empty is 0 or "".
double numberOf(const QVariant &v)
{
    return v.isNull() ? 0.0 : v.toDouble();
}

int integerOf(const QVariant &v)
{
    return v.isNull() ? 0 : v.toInt();
}

QString textOf(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

// Some stored fields of a row the cursor shows, in the order asked for.
struct StoredRow {
    store::Bookmark id = 0;
    QVector<QVariant> values;
};

// The stored `fields` of every row the cursor of `t` shows (its order,
// range and filter), read through one statement past the cursor, which
// would read every field of each row and work out its calculated fields.
// A row gone since the cursor listed it is left out.
std::vector<StoredRow> shownRows(Table &t, const QStringList &fields)
{
    QStringList columns;
    std::vector<store::FieldType> types;
    for (const QString &field : fields) {
        columns << store::quoteIdent(field);
        types.push_back(t.FieldByName(field).DataType());
    }
    QHash<qint64, QVector<QVariant>> stored;
    stored.reserve(t.RecordCount());
    store::StatementLease select = t.database().prepare(
        QStringLiteral("SELECT rowid, %1 FROM %2").arg(columns.join(QLatin1Char(',')), t.qualifiedName()));
    while (select.step()) {
        QVector<QVariant> values(fields.size());
        for (int i = 0; i < fields.size(); ++i)
            values[i] = store::fromStorage(select.statement(), i + 1, types[size_t(i)]);
        stored.insert(select.columnInt(0), values);
    }
    select.reset();
    std::vector<StoredRow> rows;
    rows.reserve(size_t(stored.size()));
    for (const store::Bookmark id : t.ShownBookmarks()) {
        const auto row = stored.constFind(id);
        if (row != stored.constEnd())
            rows.push_back({id, *row});
    }
    return rows;
}

// One prepared UPDATE of some fields of a table's rows by row id; each
// value is converted and checked as a post of the cursor stores it. The
// cursors on the table read their rows again before they edit one.
class RowUpdate {
public:
    RowUpdate(Table &t, const QStringList &fields)
        : m_update(t.database().prepare(
            QStringLiteral("UPDATE %1 SET %2 WHERE rowid=?").arg(t.qualifiedName(), assignments(fields)))),
          m_values(size_t(fields.size()))
    {
        for (const QString &field : fields)
            m_fields.push_back(&t.FieldByName(field));
        ++*t.database().writeCounter(t.schema(), t.TableName());
    }

    // Writes the fields' values, in the order they were given, unless each
    // is what the row holds already (`stored`: its values of the same
    // fields), as a post of the cursor then writes nothing.
    void write(store::Bookmark id, std::span<const double> values, const QVariant *stored)
    {
        bool changed = false;
        for (size_t i = 0; i < m_fields.size(); ++i) {
            m_values[i] = m_fields[i]->checkedValue(values[i]);
            changed = changed || m_values[i] != stored[i];
        }
        if (!changed)
            return;
        m_update.reset();
        int param = 0;
        for (size_t i = 0; i < m_fields.size(); ++i)
            m_update.bind(++param, store::toStorage(m_fields[i]->def(), m_values[i]));
        m_update.bind(++param, id);
        m_update.step();
        m_update.reset();
    }

private:
    static QString assignments(const QStringList &fields)
    {
        QStringList sets;
        for (const QString &field : fields)
            sets << store::quoteIdent(field) + QStringLiteral("=?");
        return sets.join(QLatin1Char(','));
    }

    store::StatementLease m_update;
    std::vector<const store::Field *> m_fields;
    std::vector<QVariant> m_values;
};

// The leave row an hours row gives: the five kinds in days, unrounded.
struct LeaveRow {
    int employee = 0;
    std::array<double, 5> days{};
    QString reason;
    bool empty = true;
};

// The hours row's fields a leave row is made of: "No", the five kinds and
// the reason.
QStringList leaveFields()
{
    return QStringList{QStringLiteral("No")} + kLeaveKinds + QStringList{QStringLiteral("Rede")};
}

LeaveRow leaveRowOf(const QVector<QVariant> &values, int hoursPerDay)
{
    LeaveRow row;
    row.employee = integerOf(values[0]);
    double sum = 0;
    for (int kind = 0; kind < 5; ++kind) {
        const double h = numberOf(values[1 + kind]);
        sum += h;
        row.days[size_t(kind)] = h / hoursPerDay;
    }
    row.empty = sum == 0;
    row.reason = textOf(values[6]).left(kReasonLength);
    return row;
}

// The leave file's fields, compared with a leave row by sameLeave.
const QStringList kLeaveFileFields{"KlokNr", "BDatum", "EDatum", "BV", "OV", "SV", "MV", "ASV", "VerlofRede"};

bool sameLeave(const QVector<QVariant> &leave, const LeaveRow &row, const HoursPost &post)
{
    if (integerOf(leave[0]) != row.employee || leave[1].toDate() != post.begin || leave[2].toDate() != post.end
        || textOf(leave[8]) != row.reason)
        return false;
    for (int kind = 0; kind < 5; ++kind)
        if (numberOf(leave[3 + kind]) != row.days[size_t(kind)])
            return false;
    return true;
}

// Appends leave rows without the leave file's cursor.
class LeaveAppender {
public:
    explicit LeaveAppender(Table &leave) : m_writer(leave)
    {
        m_employee = m_writer.fieldIndex(QStringLiteral("KlokNr"));
        m_begin = m_writer.fieldIndex(QStringLiteral("BDatum"));
        m_end = m_writer.fieldIndex(QStringLiteral("EDatum"));
        m_reason = m_writer.fieldIndex(QStringLiteral("VerlofRede"));
        for (int kind = 0; kind < 5; ++kind)
            m_kinds[size_t(kind)] = m_writer.fieldIndex(kLeaveKinds[kind]);
    }

    void append(const LeaveRow &row, const HoursPost &post)
    {
        m_writer.set(m_employee, row.employee);
        m_writer.set(m_begin, post.begin);
        m_writer.set(m_end, post.end);
        for (int kind = 0; kind < 5; ++kind)
            m_writer.set(m_kinds[size_t(kind)], row.days[size_t(kind)]);
        m_writer.set(m_reason, row.reason);
        m_writer.append();
    }

    void finish() { m_writer.finish(); }

private:
    store::TableWriter m_writer;
    int m_employee = 0, m_begin = 0, m_end = 0, m_reason = 0;
    std::array<int, 5> m_kinds{};
};

// The pay-sheet fields a post writes: the day fields of its week, or the
// three quantities.
QStringList sheetFields(const HoursPost &post)
{
    QStringList fields;
    if (post.kind == PostKind::WeekDays) {
        for (const QString &suffix : kDaySuffixes)
            fields << QString::number(post.week) + suffix;
    } else {
        fields = QStringList{"Hoev1", "Hoev2", "Hoev3"};
    }
    return fields;
}

// The pay sheet a post writes for each number: the first the cursor shows
// with that number, as a Locate on the number finds it, with the values
// the fields hold now. A pay sheet without a number is never written.
QHash<int, StoredRow> sheetsByNumber(Table &sheets, const QStringList &fields)
{
    QHash<int, StoredRow> byNumber;
    for (StoredRow &row : shownRows(sheets, QStringList{QStringLiteral("Nommer")} + fields)) {
        if (row.values[0].isNull())
            continue;
        const int number = row.values[0].toInt();
        if (!byNumber.contains(number))
            byNumber.insert(number, std::move(row));
    }
    return byNumber;
}

// A pay sheet a post writes: its row and the hours row's values of the
// fields written, in their order.
struct SheetPost {
    store::Bookmark id = 0;
    std::array<double, 7> hours{};
};

// Whether the post changes the pay sheet as it is stored (`stored`: its
// values of the fields written): a post of the same values would store
// nothing, so the pay sheet is not put into edit.
bool changesSheet(Table &sheets, const QStringList &written, const SheetPost &change, bool adding,
                  const QVariant *stored)
{
    for (int i = 0; i < written.size(); ++i) {
        const double value = change.hours[size_t(i)] + (adding ? numberOf(stored[i]) : 0);
        if (sheets.FieldByName(written[i]).checkedValue(value) != stored[i])
            return true;
    }
    return false;
}

// Puts each pay sheet into edit, writes the fields and posts it, in the
// order the cursor shows them, so that the pay sheet's own edit and post
// rules run as for any edit of a pay sheet (the balances follow their
// deductions). A pay sheet a rule refuses silently is left as it was and
// the post goes on. The cursor stays on the row it was on and shows it as
// it now stands.
void postThroughRules(Table &sheets, const QStringList &written, const std::vector<SheetPost> &posts, bool adding)
{
    if (posts.empty())
        return;
    QHash<store::Bookmark, const SheetPost *> byRow;
    for (const SheetPost &change : posts)
        byRow.insert(change.id, &change);
    std::vector<store::Field *> fields;
    for (const QString &name : written)
        fields.push_back(&sheets.FieldByName(name));
    store::KeepRow keep(sheets);
    store::ControlsOff quiet(sheets);
    store::NoCalcOnEdit calcOnPost({&sheets});
    try {
        for (const store::Bookmark id : sheets.ShownBookmarks()) {
            const auto change = byRow.constFind(id);
            if (change == byRow.constEnd())
                continue;
            sheets.GotoBookmark(id);
            try {
                sheets.Edit();
                for (size_t i = 0; i < fields.size(); ++i)
                    fields[i]->SetAsFloat((*change)->hours[i] + (adding ? fields[i]->AsFloat() : 0));
                sheets.Post();
            } catch (const AbortError &) {
                // Refused by a rule: the pay sheet stays as it was.
                if (sheets.State() != store::DataSetState::Browse)
                    sheets.Cancel();
            }
        }
    } catch (...) {
        if (sheets.State() != store::DataSetState::Browse)
            sheets.Cancel();
        throw;
    }
}

}  // namespace

WeekSplit splitWeek(const WeekHours &hours, const WeekSetup &setup)
{
    WeekSplit split;
    double normalTotal = 0;
    for (size_t day = 0; day < 7; ++day) {
        const double h = hours[day];
        const SetupDay &setupDay = setup[day];
        normalTotal += setupDay.normal;
        if (setupDay.holiday) {
            split.holiday += h;
        } else if (h <= setupDay.normal) {
            split.normal += h;
        } else {
            split.normal += setupDay.normal;
            split.overtime += h - setupDay.normal;
        }
    }
    split.absent = normalTotal - split.normal;
    if (split.absent < 0)
        split.absent = 0;
    return split;
}

WeekSetup readWeekSetup(Table &setup)
{
    store::OpenFor open(setup);
    const int rows = setup.RecordCount();
    if (rows != 7)
        throw KovaldiError(QStringLiteral("The hours setup (table %1) holds %2 rows; it needs seven, Monday to Sunday. "
                                          "Nothing was changed.")
                               .arg(setup.TableName())
                               .arg(rows));
    WeekSetup week{};
    size_t day = 0;
    for (setup.First(); !setup.Eof(); setup.Next(), ++day) {
        week[day].normal = number(setup, QStringLiteral("Normale"));
        week[day].holiday = setup.FieldByName(QStringLiteral("Vakansie")).AsBoolean();
    }
    return week;
}

void resetHours(Table &hours, Table &setup, Table &sheets)
{
    const WeekSetup week = readWeekSetup(setup);
    store::OpenFor open(hours);
    store::OpenFor sheetsOpen(sheets);
    hours.CheckBrowseMode();
    store::Transaction transaction(hours.database());
    hours.EmptyTable();
    sheets.CheckBrowseMode();
    store::TableWriter writer(hours);
    const int number = writer.fieldIndex(QStringLiteral("No"));
    const int name = writer.fieldIndex(QStringLiteral("Naam"));
    std::array<int, 7> days{};
    for (int day = 0; day < 7; ++day)
        days[size_t(day)] = writer.fieldIndex(kDays[day]);
    for (const StoredRow &sheet : shownRows(sheets, {QStringLiteral("Nommer"), QStringLiteral("Naam")})) {
        writer.set(number, sheet.values[0]);
        writer.set(name, sheet.values[1]);
        for (int day = 0; day < 7; ++day)
            writer.set(days[size_t(day)], week[size_t(day)].normal);
        writer.append();
    }
    transaction.commit();
    writer.finish();
    hours.First();
}

void processHours(Table &hours, Table &setup)
{
    const WeekSetup week = readWeekSetup(setup);
    store::OpenFor open(hours);
    hours.CheckBrowseMode();
    store::Transaction transaction(hours.database());
    const QStringList splitFields{"N", "O1", "O2", "ASV"};
    RowUpdate update(hours, splitFields);
    for (const StoredRow &row : shownRows(hours, kDays + splitFields)) {
        WeekHours worked{};
        for (int day = 0; day < 7; ++day)
            worked[size_t(day)] = numberOf(row.values[day]);
        const WeekSplit split = splitWeek(worked, week);
        const std::array<double, 4> values{split.normal, split.overtime, split.holiday, split.absent};
        update.write(row.id, values, &row.values[7]);
    }
    transaction.commit();
    hours.Refresh();
    hours.First();
}

QString hoursPerDayProblem(const QString &answer, int &hoursPerDay)
{
    bool whole = false;
    const int value = answer.trimmed().toInt(&whole);
    if (!whole)
        return answer + QStringLiteral(" is nie 'n geldige hoeveelheid ure nie.");
    if (value < 1)
        return QStringLiteral("Ongeldige aantal ure per dag : ") + answer;
    hoursPerDay = value;
    return QString();
}

bool leaveAlreadyPosted(Table &hours, Table &leave, const HoursPost &post)
{
    store::OpenFor open(hours);
    store::OpenFor leaveOpen(leave);
    hours.CheckBrowseMode();
    QHash<int, LeaveRow> rows;
    for (const StoredRow &hoursRow : shownRows(hours, leaveFields())) {
        const LeaveRow row = leaveRowOf(hoursRow.values, post.hoursPerDay);
        if (!row.empty)
            rows.insert(row.employee, row);
    }
    if (rows.isEmpty())
        return false;
    for (const StoredRow &leaveRow : shownRows(leave, kLeaveFileFields)) {
        const auto row = rows.constFind(integerOf(leaveRow.values[0]));
        if (row != rows.constEnd() && sameLeave(leaveRow.values, *row, post))
            return true;
    }
    return false;
}

void postHours(Table &hours, Table &sheets, Table &leave, const HoursPost &post)
{
    store::OpenFor open(hours);
    store::OpenFor sheetsOpen(sheets);
    store::OpenFor leaveOpen(leave);
    hours.CheckBrowseMode();
    sheets.CheckBrowseMode();
    const bool days = post.kind == PostKind::WeekDays;
    const bool adding = post.kind == PostKind::AddSlots;
    // The hours row's fields: the leave row's, then the week's days or N, O1, O2.
    const QStringList fields = leaveFields() + (days ? kDays : QStringList{"N", "O1", "O2"});
    const int from = int(leaveFields().size());
    const QStringList written = sheetFields(post);
    store::Transaction transaction(sheets.database());
    const QHash<int, StoredRow> byNumber = sheetsByNumber(sheets, written);
    std::vector<SheetPost> posts;
    LeaveAppender leaveFile(leave);
    for (const StoredRow &hoursRow : shownRows(hours, fields)) {
        const QVariant &number = hoursRow.values[0];
        const auto sheet = number.isNull() ? byNumber.constEnd() : byNumber.constFind(number.toInt());
        if (sheet != byNumber.constEnd()) {
            SheetPost change{sheet->id, {}};
            for (int i = 0; i < written.size(); ++i)
                change.hours[size_t(i)] = numberOf(hoursRow.values[from + i]);
            if (changesSheet(sheets, written, change, adding, &sheet->values[1]))
                posts.push_back(change);
        }
        const LeaveRow row = leaveRowOf(hoursRow.values, post.hoursPerDay);
        if (post.withLeave && !row.empty)
            leaveFile.append(row, post);
    }
    postThroughRules(sheets, written, posts, adding);
    transaction.commit();
    leaveFile.finish();
    hours.First();
}

}  // namespace kv::attendance::hours
