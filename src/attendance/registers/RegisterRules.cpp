/*
 * Turns a day's begin and end times into hours and divides them among the pay kinds. Pair hours
 * add up to the hours worked, which are set against the day's normal hours; a normal value of -1
 * sends the day to the special-day table instead. Zero results become empty optionals on the way
 * out, and the running sums read those as 0 again. Nothing here keeps state between calls apart
 * from the constant table of names.
 */
#include "attendance/registers/RegisterRules.h"

#include "platform/ini/IniFile.h"
#include "platform/rtl/NumberParse.h"

namespace kv::attendance::registers {

namespace {

// The comparison is exact, so a tiny remainder or a negative value stays a value.
std::optional<double> unlessZero(double value)
{
    return value == 0 ? std::nullopt : std::optional<double>(value);
}

struct Results {
    double normal = 0, overtime = 0, doubleHours = 0, doubleDays = 0;
};

// With u = 9 on a Sunday, w = 4 gives 9 normal hours, w = 7 one double day and w = 10 ten double
// hours. On another special day w = 1.5 gives 7.5 normal and 1.5 double hours.
Results specialDay(bool sunday, double w, double u)
{
    Results r;
    if (sunday) {
        if (w <= 0)
            return r;
        if (w < 1)
            r.doubleHours = 1;
        else if (w < 2)
            r.doubleHours = w;
        else if (w <= 5)
            r.normal = u;
        else if (w <= u)
            r.doubleDays = 1;
        else
            r.doubleHours = w;
        return r;
    }
    if (w <= 0) {
        r.normal = u;
    } else if (w <= 1) {
        r.normal = u - 1;
        r.doubleHours = 1;
    } else if (w < 2) {
        r.normal = u - w;
        r.doubleHours = w;
    } else if (w <= 5 || w <= u) {
        r.doubleDays = 1;
    } else {
        r.doubleHours = w;
    }
    return r;
}

}  // namespace

const std::array<QString, 7> &weekdayNames()
{
    static const std::array<QString, 7> names{"Sondag",    "Maandag", "Dinsdag", "Woensdag",
                                              "Donderdag", "Vrydag",  "Saterdag"};
    return names;
}

QString weekdayName(const QDate &date)
{
    // Qt counts Monday 1 to Sunday 7; the names start on Sunday.
    return weekdayNames()[size_t(date.dayOfWeek() % 7)];
}

// A night pair from 22:00 to 06:00 first gives -16 hours, and the added day makes it 8. Equal
// times give 0 hours, also across midnight.
double pairHours(const QTime &begin, const QTime &end, bool acrossMidnight)
{
    if (!begin.isValid() || !end.isValid())
        return 0;
    double seconds = begin.msecsTo(end) / 1000.0;
    if (acrossMidnight && begin > end)
        seconds += 24 * 3600;
    return seconds / 3600;
}

double weekNormal(const QString &day, const QTime &begin1, const QTime &end1, const QTime &begin2, const QTime &end2)
{
    const QString upper = day.toUpper();
    // The -1 is a marker that splitDay compares exactly, so the times of a Sunday row are ignored.
    if (upper == QLatin1String("SONDAG") || upper == QLatin1String("SUNDAY"))
        return -1;
    return pairHours(begin1, end1) + pairHours(begin2, end2);
}

double hoursWorked(const DayTimes &times)
{
    return pairHours(times.begin[0], times.end[0]) + pairHours(times.begin[1], times.end[1])
           + pairHours(times.begin[2], times.end[2], true);
}

DaySplit splitDay(const QDate &date, double normalHours, double worked, double leave, double hoursPerDay)
{
    Results r;
    double absent = 0;
    if (normalHours == -1) {
        r = specialDay(date.dayOfWeek() == Qt::Sunday, worked, hoursPerDay);
    } else if (worked > normalHours) {
        r.normal = normalHours;
        r.overtime = worked - normalHours;
    } else if (worked < normalHours) {
        // Leave only reduces the absence: 9 normal hours, 6 worked and 2 of leave give 6 normal
        // hours and 1 absent.
        r.normal = worked;
        absent = normalHours - worked - leave;
    } else {
        r.normal = worked;
    }
    DaySplit split;
    split.worked = unlessZero(worked);
    split.normal = unlessZero(r.normal);
    split.overtime = unlessZero(r.overtime);
    split.doubleHours = unlessZero(r.doubleHours);
    split.doubleDays = unlessZero(r.doubleDays);
    split.absent = unlessZero(absent);
    return split;
}

DaySplit splitDay(const RegisterDay &day, double hoursPerDay)
{
    long double leave = 0;
    for (double hours : day.leave)
        leave += hours;
    return splitDay(day.date, day.normalHours, hoursWorked(day.times), double(leave), hoursPerDay);
}

double hoursPerDayOf(const QString &text)
{
    double value = 0;
    return rtl::TryStrToFloat(text, value) ? value : 0;
}

QString hoursPerDayProblem(const QString &text)
{
    double value = 0;
    if (rtl::TryStrToFloat(text, value) && value > 0)
        return QString();
    return QStringLiteral("Gemiddelde Normale ure werksure per dag is ongeldig - sien die bladsy WEEK OPSTELLING");
}

// An empty field counts as 0. The absent hours are not summed here; carrying the leave adds them
// up itself.
void RegisterSums::add(const DaySplit &day)
{
    worked += day.worked.value_or(0);
    normal += day.normal.value_or(0);
    overtime += day.overtime.value_or(0);
    doubleHours += day.doubleHours.value_or(0);
    doubleDays += day.doubleDays.value_or(0);
}

RegisterSettings readRegisterSettings(const QString &iniPath)
{
    const ini::IniFile ini(iniPath);
    RegisterSettings settings;
    // The struct's initial values serve as the defaults of the read. The hours stay text, to be
    // checked and converted when a command uses them.
    settings.hoursPerDay = ini.ReadString(QStringLiteral("REGISTER"), QStringLiteral("UREPERDAG"),
                                          settings.hoursPerDay);
    settings.leaveInDays = ini.ReadBool(QStringLiteral("REGISTER"), QStringLiteral("OMSKAKEL"), settings.leaveInDays);
    return settings;
}

void writeRegisterSettings(const QString &iniPath, const RegisterSettings &settings)
{
    ini::IniFile ini(iniPath);
    ini.WriteString(QStringLiteral("REGISTER"), QStringLiteral("UREPERDAG"), settings.hoursPerDay);
    ini.WriteBool(QStringLiteral("REGISTER"), QStringLiteral("OMSKAKEL"), settings.leaveInDays);
}

}  // namespace kv::attendance::registers
