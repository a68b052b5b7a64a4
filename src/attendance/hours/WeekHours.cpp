#include "attendance/hours/WeekHours.h"

#include "platform/rtl/Errors.h"
#include "platform/store/Database.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Table.h"

#include <QHash>
#include <QStringList>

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

WeekHours weekOf(Table &hours)
{
    WeekHours week{};
    for (int day = 0; day < 7; ++day)
        week[size_t(day)] = number(hours, kDays[day]);
    return week;
}

// The leave row an hours row gives: the five kinds in days, unrounded.
struct LeaveRow {
    int employee = 0;
    std::array<double, 5> days{};
    QString reason;
    bool empty = true;
};

LeaveRow leaveRowOf(Table &hours, int hoursPerDay)
{
    LeaveRow row;
    row.employee = hours.FieldByName(QStringLiteral("No")).AsInteger();
    double sum = 0;
    for (int kind = 0; kind < 5; ++kind) {
        const double h = number(hours, kLeaveKinds[kind]);
        sum += h;
        row.days[size_t(kind)] = h / hoursPerDay;
    }
    row.empty = sum == 0;
    row.reason = hours.FieldByName(QStringLiteral("Rede")).AsString().left(kReasonLength);
    return row;
}

bool sameLeave(Table &leave, const LeaveRow &row, const HoursPost &post)
{
    if (leave.FieldByName(QStringLiteral("KlokNr")).AsInteger() != row.employee
        || leave.FieldByName(QStringLiteral("BDatum")).AsDate() != post.begin
        || leave.FieldByName(QStringLiteral("EDatum")).AsDate() != post.end
        || leave.FieldByName(QStringLiteral("VerlofRede")).AsString() != row.reason)
        return false;
    for (int kind = 0; kind < 5; ++kind)
        if (number(leave, kLeaveKinds[kind]) != row.days[size_t(kind)])
            return false;
    return true;
}

void appendLeave(Table &leave, const LeaveRow &row, const HoursPost &post)
{
    leave.Append();
    leave.FieldByName(QStringLiteral("KlokNr")).SetAsInteger(row.employee);
    leave.FieldByName(QStringLiteral("BDatum")).SetValue(post.begin);
    leave.FieldByName(QStringLiteral("EDatum")).SetValue(post.end);
    for (int kind = 0; kind < 5; ++kind)
        leave.FieldByName(kLeaveKinds[kind]).SetAsFloat(row.days[size_t(kind)]);
    leave.FieldByName(QStringLiteral("VerlofRede")).SetAsString(row.reason);
    leave.Post();
}

void writeSheet(Table &sheet, Table &hours, const HoursPost &post)
{
    sheet.Edit();
    if (post.kind == PostKind::WeekDays) {
        for (int day = 0; day < 7; ++day)
            sheet.FieldByName(QString::number(post.week) + kDaySuffixes[day]).SetAsFloat(number(hours, kDays[day]));
    } else {
        const QStringList split{"N", "O1", "O2"};
        for (int slot = 0; slot < 3; ++slot) {
            store::Field &quantity = sheet.FieldByName(QStringLiteral("Hoev%1").arg(slot + 1));
            const double value = number(hours, split[slot]);
            quantity.SetAsFloat(post.kind == PostKind::AddSlots ? quantity.AsFloat() + value : value);
        }
    }
    sheet.Post();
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
    hours.CheckBrowseMode();
    store::ControlsOff off(hours);
    store::ControlsOff sheetsOff(sheets);
    store::Transaction transaction(hours.database());
    hours.EmptyTable();
    for (sheets.First(); !sheets.Eof(); sheets.Next()) {
        hours.Append();
        hours.FieldByName(QStringLiteral("No")).SetValue(sheets.FieldByName(QStringLiteral("Nommer")).Value());
        hours.FieldByName(QStringLiteral("Naam")).SetValue(sheets.FieldByName(QStringLiteral("Naam")).Value());
        for (int day = 0; day < 7; ++day)
            hours.FieldByName(kDays[day]).SetAsFloat(week[size_t(day)].normal);
        hours.Post();
    }
    transaction.commit();
    sheets.First();
    hours.First();
}

void processHours(Table &hours, Table &setup)
{
    const WeekSetup week = readWeekSetup(setup);
    store::OpenFor open(hours);
    hours.CheckBrowseMode();
    store::ControlsOff off(hours);
    store::Transaction transaction(hours.database());
    for (hours.First(); !hours.Eof(); hours.Next()) {
        const WeekSplit split = splitWeek(weekOf(hours), week);
        hours.Edit();
        hours.FieldByName(QStringLiteral("N")).SetAsFloat(split.normal);
        hours.FieldByName(QStringLiteral("O1")).SetAsFloat(split.overtime);
        hours.FieldByName(QStringLiteral("O2")).SetAsFloat(split.holiday);
        hours.FieldByName(QStringLiteral("ASV")).SetAsFloat(split.absent);
        hours.Post();
    }
    transaction.commit();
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
    store::ControlsOff off(hours);
    QHash<int, LeaveRow> rows;
    for (hours.First(); !hours.Eof(); hours.Next()) {
        const LeaveRow row = leaveRowOf(hours, post.hoursPerDay);
        if (!row.empty)
            rows.insert(row.employee, row);
    }
    hours.First();
    if (rows.isEmpty())
        return false;
    store::ControlsOff leaveOff(leave);
    for (leave.First(); !leave.Eof(); leave.Next()) {
        const auto row = rows.constFind(leave.FieldByName(QStringLiteral("KlokNr")).AsInteger());
        if (row != rows.constEnd() && sameLeave(leave, *row, post))
            return true;
    }
    return false;
}

void postHours(Table &hours, Table &sheets, Table &leave, const HoursPost &post)
{
    store::OpenFor open(hours);
    store::OpenFor leaveOpen(leave);
    hours.CheckBrowseMode();
    sheets.CheckBrowseMode();
    store::ControlsOff off(hours);
    store::ControlsOff sheetsOff(sheets);
    store::ControlsOff leaveOff(leave);
    store::Transaction transaction(sheets.database());
    for (hours.First(); !hours.Eof(); hours.Next()) {
        if (sheets.Locate(QStringLiteral("Nommer"), hours.FieldByName(QStringLiteral("No")).Value()))
            writeSheet(sheets, hours, post);
        const LeaveRow row = leaveRowOf(hours, post.hoursPerDay);
        if (post.withLeave && !row.empty)
            appendLeave(leave, row, post);
    }
    transaction.commit();
    hours.First();
}

}  // namespace kv::attendance::hours
