#include "attendance/ClockRules.h"

#include "platform/rtl/NumberParse.h"
#include "platform/rtl/NumberText.h"

#include <QStringList>

#include <algorithm>

namespace kv::attendance {

DayFigures splitDayHours(const DaySplitSettings &settings, double ure, double nhrs, bool holiday)
{
    const double lunch = settings.lunchMinutes / 60;
    const double normal = nhrs > settings.minimumHours ? nhrs - lunch : nhrs;
    const double worked = ure > settings.minimumHours ? ure - lunch : ure;
    DayFigures day;
    if (holiday) {
        day.OT2 = worked;
        day.HHrs = worked < normal ? normal - worked : 0;
        return day;
    }
    if (worked <= normal) {
        day.WHrs = worked;
        return day;
    }
    day.WHrs = normal;
    if (worked - normal > settings.allowanceMinutes / 60)
        day.OT1 = worked - normal;
    return day;
}

void SheetSums::add(const RegisterDay &day, bool separate)
{
    N += day.WHrs;
    O1 += day.OT1;
    if (separate && day.OT2 > 0 && day.NHrs > 0)
        HO += day.OT2;
    else
        O2 += day.OT2;
    H += day.HHrs;
}

QString dayField(const QString &dagno)
{
    if (dagno.size() < 2 || dagno.at(0) < QLatin1Char('1') || dagno.at(0) > QLatin1Char('6'))
        return QString();
    const QString letters = dagno.mid(1);
    for (int weekday = 0; weekday < 7; ++weekday)
        if (letters == weekdayLetters(weekday))
            return (dagno.at(0) == QLatin1Char('6') ? QStringLiteral("1") : dagno.left(1)) + letters;
    return QString();
}

SlotHours fullHoursSplit(SlotHours hours, double full)
{
    const double total = hours.normal + hours.overtime;
    if (total > full)
        return {full, total - full};
    return {total, 0};
}

bool firstPassTakes(SlotHours hours, double full)
{
    return hours.overtime > 0 && hours.normal < full;
}

bool secondPassTakes(SlotHours hours)
{
    return hours.normal + hours.overtime > 0;
}

QDate firstMonday(const QDate &date)
{
    return date.addDays(1 - date.dayOfWeek());
}

QString weekdayLetters(int weekday)
{
    static const QStringList letters{"M", "T", "W", "Th", "F", "S", "Su"};
    return weekday >= 0 && weekday < 7 ? letters.at(weekday) : QString();
}

QString dayCode(int offset)
{
    return QString::number(offset / 7 + 1) + weekdayLetters(offset % 7);
}

int weekdayOfCode(const QString &code)
{
    const QString letters = code.mid(1);
    for (int weekday = 0; weekday < 7; ++weekday)
        if (letters == weekdayLetters(weekday))
            return weekday;
    return -1;
}

bool isWorkdayCode(const QString &code)
{
    const QString last = code.right(1).toUpper();
    const QString lastTwo = code.right(2).toUpper();
    return last == QLatin1String("M") || last == QLatin1String("T") || last == QLatin1String("W")
           || lastTwo == QLatin1String("TH") || last == QLatin1String("F");
}

QString registerWeekdayName(const QDate &date)
{
    static const QStringList names{"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saterday", "Sunday"};
    return names.at(date.dayOfWeek() - 1);
}

double workdayNormalHours(const QTime &start, const QTime &close, bool clockOutForLunch, double lunchMinutes)
{
    const double hours = start.msecsTo(close) / 3600000.0;
    double rounded = rtl::StrToFloat(rtl::FormatFloat(QStringLiteral("0.0"), hours));
    if (clockOutForLunch)
        rounded -= lunchMinutes / 60;
    return rounded;
}

double periodNormalHours(const std::vector<PeriodDay> &days, const QDate &first, const QDate &last,
                         bool clockOutForLunch, double lunchMinutes, double minimumHours)
{
    long double sum = 0;
    for (const PeriodDay &day : days) {
        if (day.date < first || day.date > last)
            continue;
        if (!clockOutForLunch && day.nhrs > minimumHours)
            sum += day.nhrs - lunchMinutes / 60;
        else
            sum += day.nhrs;
    }
    return double(sum);
}

QTime wholeSecond(const QTime &t)
{
    return QTime(t.hour(), t.minute(), t.second());
}

QString statusBySlots(const TimeSlots &windows, const QTime &t, const QString &current)
{
    const QTime at = wholeSecond(t);
    const auto inside = [&](const TimeWindow &w) {
        return TimeWindow{wholeSecond(w.from), wholeSecond(w.to)}.contains(at);
    };
    QString status = current;
    if (inside(windows.in1))
        status = QStringLiteral("IN");
    if (inside(windows.in2))
        status = QStringLiteral("IN");
    if (inside(windows.out2))
        status = QStringLiteral("OUT");
    if (inside(windows.out1))
        status = QStringLiteral("OUT");
    return status;
}

QString swappedStatus(const QString &status)
{
    if (status == QLatin1String("IN"))
        return QStringLiteral("OUT");
    if (status == QLatin1String("OUT"))
        return QStringLiteral("IN");
    return status;
}

std::vector<int> doubleClockings(const std::vector<PunchKey> &punches, double minutes)
{
    std::vector<int> doomed;
    const qint64 limitMs = qint64(minutes * 60000);
    size_t ref = 0;
    for (size_t i = 1; i < punches.size(); ++i) {
        const PunchKey &reference = punches[ref];
        const PunchKey &punch = punches[i];
        const bool sameClock = QStringView(punch.clock).left(20) == QStringView(reference.clock).left(20);
        // The gap by calendar days and times, as the hours are counted; a
        // punch without a date is no time after another.
        const qint64 gap = reference.at.isValid() && punch.at.isValid() ? msecsBetween(reference.at, punch.at) : 0;
        if (!sameClock || gap >= limitMs) {
            ref = i;
            continue;
        }
        doomed.push_back(int(i));
        // The punch after the deleted one becomes the reference unchecked.
        ref = ++i;
    }
    return doomed;
}

QTime carryOverClosingTime()
{
    return QTime(23, 59, 25, 440);
}

bool closeOpenPair(DaySlots &previousDay)
{
    for (size_t k = 0; k < previousDay.in.size(); ++k)
        if (!previousDay.out[k] && previousDay.in[k]) {
            previousDay.out[k] = carryOverClosingTime();
            return true;
        }
    return false;
}

namespace {

void clearRepeats(std::array<Slot, 10> &times)
{
    for (size_t k = times.size() - 1; k >= 1; --k)
        if (times[k] == times[k - 1])
            times[k].reset();
}

}  // namespace

void clearRepeatedTimes(DaySlots &day)
{
    clearRepeats(day.in);
    clearRepeats(day.out);
}

qint64 msecsBetween(const QTime &a, const QTime &b)
{
    return qint64(b.msecsSinceStartOfDay()) - a.msecsSinceStartOfDay();
}

qint64 msecsBetween(const QDateTime &a, const QDateTime &b)
{
    return (b.date().toJulianDay() - a.date().toJulianDay()) * 86400000 + msecsBetween(a.time(), b.time());
}

namespace {

double hoursBetween(qint64 msecs)
{
    return double(static_cast<long double>(msecs) / 3600000);
}

}  // namespace

std::vector<LongShift> longShifts(const std::vector<QDate> &dates, const std::vector<DaySlots> &days)
{
    std::vector<LongShift> found;
    bool openedByCarry = false;  // pair 0 of this day continues the day before's shift
    for (size_t i = 0; i < days.size(); ++i) {
        const DaySlots &day = days[i];
        bool carriedOn = false;
        for (size_t k = openedByCarry ? 1 : 0; k < day.in.size(); ++k) {
            if (!day.in[k] || !day.out[k])
                continue;
            LongShift shift{dates[i], dates[i], hoursBetween(msecsBetween(*day.in[k], *day.out[k]))};
            if (*day.out[k] == carryOverClosingTime() && i + 1 < days.size() && days[i + 1].in[0] == QTime(0, 0)
                && days[i + 1].out[0]) {
                shift.last = dates[i + 1];
                shift.hours += hoursBetween(msecsBetween(QTime(0, 0), *days[i + 1].out[0]));
                carriedOn = true;
            }
            if (shift.hours > kLongestShiftHours)
                found.push_back(shift);
        }
        openedByCarry = carriedOn;
    }
    return found;
}

std::vector<LongShift> longShifts(const std::vector<QDate> &dates, const std::vector<Pairs<QDateTime>> &days)
{
    std::vector<LongShift> found;
    for (size_t i = 0; i < days.size(); ++i)
        for (size_t k = 0; k < days[i].in.size(); ++k) {
            const std::optional<QDateTime> &in = days[i].in[k], &out = days[i].out[k];
            if (!in || !out)
                continue;
            const double hours = hoursBetween(msecsBetween(*in, *out));
            if (hours > kLongestShiftHours)
                found.push_back({dates[i], std::max(dates[i], out->date()), hours});
        }
    return found;
}

QString dayHeading(int weekday)
{
    static const QStringList headings{"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    return headings.at(((weekday % 7) + 7) % 7);
}

WeekDay printedDay(int week, int startWeekday, int position)
{
    const int weekday = startWeekday + position;
    if (weekday <= 6)
        return {week, weekday};
    if (week >= 5)
        return {5, weekday - 7};
    return {week + 1, weekday - 7};
}

QString RemoveCharsInSet(const QString &text)
{
    static const QString removed = QStringLiteral("!\"#$%&'()*,./:;@[]^_|");
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        if (!removed.contains(c))
            out.append(c);
    return out;
}

QString clockPdfName(const QString &startText, const QString &endText, const QString &ending)
{
    return QStringLiteral("Clk_") + RemoveCharsInSet(startText) + QLatin1Char('_') + RemoveCharsInSet(endText) + ending;
}

}  // namespace kv::attendance
