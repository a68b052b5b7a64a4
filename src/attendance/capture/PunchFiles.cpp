#include "attendance/capture/PunchFiles.h"

#include "platform/rtl/DateText.h"
#include "platform/rtl/NumberParse.h"
#include "platform/rtl/TextFile.h"

#include <QDir>
#include <QRegularExpression>

#include <cmath>
#include <functional>

namespace kv::attendance {

namespace {

// Why one line cannot be read; the reader adds the file and the line.
struct LineFault {
    QString reason;
};

[[noreturn]] void fault(const QString &reason)
{
    throw LineFault{reason};
}

using LineReader = std::function<void(const QString &line, int number)>;

// Reads every line of the file through `read`; a fault of a line refuses
// the whole file.
void readLines(const QString &path, const LineReader &read)
{
    const QString name = QDir::toNativeSeparators(path);
    int current = 0;
    QString text;
    try {
        rtl::ReadTextLines(path, [&](const QString &line, int number) {
            current = number;
            text = line;
            read(line, number);
        });
    } catch (const LineFault &f) {
        throw PunchFileError(QStringLiteral("The clock file %1 is not imported: line %2 (\"%3\") %4. Nothing was "
                                            "imported.")
                                 .arg(name)
                                 .arg(current)
                                 .arg(text, f.reason));
    } catch (const rtl::FileReadError &e) {
        throw PunchFileError(
            QStringLiteral("The clock file %1 is not imported: %2. Nothing was imported.").arg(name, e.reason()));
    }
}

// A number part of a fixed-column line: a decimal integer from 0 to 65535.
int numberPart(const QString &text)
{
    int value = 0;
    if (!rtl::TryStrToInt(text, value))
        fault(QStringLiteral("is refused because '%1' is not a valid integer value").arg(text));
    if (value < 0 || value > 65535)
        fault(QStringLiteral("is refused because %1 is out of range").arg(value));
    return value;
}

QDate datePart(int year, int month, int day)
{
    const QDate date(year, month, day);
    if (!date.isValid() || year < 1)
        fault(QStringLiteral("is refused because %1/%2/%3 is no date").arg(year).arg(month).arg(day));
    return date;
}

QTime timePart(int hour, int minute, int second)
{
    const QTime time(hour, minute, second);
    if (!time.isValid())
        fault(QStringLiteral("is refused because %1:%2:%3 is no time of day").arg(hour).arg(minute).arg(second));
    return time;
}

QDate shortDate(const QString &text)
{
    QDate date;
    if (!rtl::TryStrToDate(text, date))
        fault(QStringLiteral("is refused because '%1' is not a valid date").arg(text));
    return date;
}

// The generic CSV export's date: year, month and day separated by "/" or
// "-", as the import format box shows it (2023/01/01), else the regional
// short date. A date in the box's shape is read only the box's way, so that
// a text that reads as two dates is never taken as the other one.
QDate csvDate(const QString &text)
{
    static const QRegularExpression boxForm(QStringLiteral("^\\s*(\\d{4})[/-](\\d{1,2})[/-](\\d{1,2})\\s*$"));
    const QRegularExpressionMatch m = boxForm.match(text);
    if (!m.hasMatch())
        return shortDate(QString(text).replace(QLatin1Char('-'), QLatin1Char('/')));
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!date.isValid())
        fault(QStringLiteral("is refused because '%1' is no date of year/month/day").arg(text));
    return date;
}

// A date as a text variant converts: the regional short date, else ISO.
QDate variantDate(const QString &text)
{
    QDate date;
    if (rtl::TryStrToDate(text, date))
        return date;
    date = QDate::fromString(text.trimmed(), Qt::ISODate);
    if (!date.isValid())
        fault(QStringLiteral("is refused because '%1' is not a valid date").arg(text));
    return date;
}

QTime clockTime(const QString &text)
{
    QTime time;
    if (!TryClockTextToTime(text, time))
        fault(QStringLiteral("is refused because '%1' is not a valid time").arg(text));
    return time;
}

// The line split at `separator` into exactly `count` fields.
QStringList fields(const QString &line, QChar separator, int count)
{
    QStringList parts = line.split(separator);
    while (parts.size() < count)
        parts << QString();
    return parts.mid(0, count);
}

QString withoutLeading(QString text, QChar c)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == c)
        ++i;
    return text.mid(i);
}

// ---- the fingerprint clock's log

struct LogLayout {
    bool controlLines;  // "CH" and "SN" lines are tested
    int numberWidth;    // columns 1 to numberWidth hold the clock number
    int statusColumn;
};

LogLayout layoutOf(ClockLog variant)
{
    switch (variant) {
    case ClockLog::Download: return {true, 5, 29};
    case ClockLog::Download2: return {true, 9, 33};
    case ClockLog::Download3: return {true, 9, 34};
    case ClockLog::Download4: return {false, 14, 38};
    case ClockLog::Backup:
    case ClockLog::SecondForm: break;
    }
    return {false, 5, 29};
}

QString statusOfDigit(const QString &digit)
{
    static const char *const kCodes[] = {"IN", "OUT", "BO5", "BI6", "OI7", "OO8"};
    if (digit.size() == 1 && digit[0] >= QLatin1Char('0') && digit[0] <= QLatin1Char('5'))
        return QString::fromLatin1(kCodes[digit[0].unicode() - '0']);
    return digit;
}

// The punch of a log line with its clock number; the date and time columns
// follow the clock number at fixed places.
PunchRow logPunch(const QString &line, const LogLayout &layout, const QString &clockNumber)
{
    const int year = layout.numberWidth + 2;  // columns from 1
    const auto at = [&](int column, int width) { return numberPart(line.mid(column - 1, width)); };
    PunchRow p;
    p.clockNumber = clockNumber;
    p.date = datePart(at(year, 4), at(year + 5, 2), at(year + 8, 2));
    p.time = timePart(at(year + 11, 2), at(year + 14, 2), at(year + 17, 2));
    p.status = statusOfDigit(line.mid(layout.statusColumn - 1, 1));
    return p;
}

QString stopForNoClockNumber()
{
    return QStringLiteral("it has no clock number, so no line from there on was imported");
}

}  // namespace

void readPunchLines(const QString &path, const std::function<void(const QString &line, int number)> &read)
{
    readLines(path, read);
}

void refuseLine(const QString &reason)
{
    fault(reason);
}

QDate punchShortDate(const QString &text)
{
    return shortDate(text);
}

QTime punchTime(const QString &text)
{
    return clockTime(text);
}

bool TryClockTextToTime(const QString &text, QTime &time)
{
    const QStringList parts = text.trimmed().split(QLatin1Char(':'));
    if (parts.size() < 2 || parts.size() > 3)
        return false;
    int values[3] = {0, 0, 0};
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString &part = parts[i];
        if (part.isEmpty() || part.size() > 2)
            return false;
        for (const QChar c : part)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
        values[i] = part.toInt();
    }
    time = QTime(values[0], values[1], values[2]);
    return time.isValid();
}

bool writesBackup(ClockLog variant)
{
    return variant != ClockLog::Backup;
}

PunchFile readClockLog(const QString &path, ClockLog variant)
{
    const LogLayout layout = layoutOf(variant);
    PunchFile file;
    file.path = path;
    bool replaceNext = false;  // the line after "SN" takes its place
    const auto use = [&](const QString &line, int number) {
        file.backupLines << line;
        if (file.stopLine != 0)
            return;
        const QString clockNumber = withoutLeading(line.left(layout.numberWidth), QLatin1Char(' '));
        if (clockNumber.isEmpty()) {
            file.stopLine = number;
            file.stopReason = stopForNoClockNumber();
            return;
        }
        file.punches.push_back(logPunch(line, layout, clockNumber));
    };
    int last = 0;
    readLines(path, [&](const QString &line, int number) {
        last = number;
        if (replaceNext) {
            replaceNext = false;
            use(line, number);
        } else if (layout.controlLines && line.startsWith(QLatin1String("CH"))) {
            return;
        } else if (layout.controlLines && line.startsWith(QLatin1String("SN"))) {
            replaceNext = true;
        } else {
            use(line, number);
        }
    });
    if (replaceNext)  // "SN" on the last line: an empty line in its place
        use(QString(), last);
    return file;
}

PunchFile readVendorFile(const QString &path, VendorFile format)
{
    PunchFile file;
    file.path = path;
    const QChar tab = QLatin1Char('\t'), comma = QLatin1Char(',');
    readLines(path, [&](const QString &line, int number) {
        if (file.stopLine != 0)
            return;
        const bool heading = number == 1 && format != VendorFile::ZKTeco800 && format != VendorFile::Csv;
        if (heading)
            return;
        PunchRow p;
        switch (format) {
        case VendorFile::HorusH1: {
            const QStringList f = fields(line, comma, 7);
            p.clockNumber = f[0];
            p.name = f[1];
            p.date = variantDate(f[3]);
            p.time = clockTime(f[4]);
            p.status = f[5] == QLatin1String("Check In")    ? QStringLiteral("IN")
                       : f[5] == QLatin1String("Check Out") ? QStringLiteral("OUT")
                                                            : QString();
            break;
        }
        case VendorFile::ZKTeco800: {
            if (line.size() < 5) {
                file.stopLine = number;
                file.stopReason = QStringLiteral("it is shorter than five characters, which ends the log");
                return;
            }
            const QStringList f = fields(line, tab, 6);
            p.clockNumber = QString(f[0]).remove(QLatin1Char(' '));
            p.date = variantDate(f[1].left(10));
            p.time = clockTime(f[1].mid(11, 19));
            p.status = f[3] == QLatin1String("0")   ? QStringLiteral("IN")
                       : f[3] == QLatin1String("1") ? QStringLiteral("OUT")
                                                    : QString();
            break;
        }
        case VendorFile::Csv: {
            const QStringList f = fields(line, comma, 12);
            if (f[0] == QLatin1String("Date"))
                return;
            p.date = csvDate(f[0]);
            p.time = clockTime(f[1]);
            p.name = f[4];
            int id = 0;
            if (!rtl::TryStrToInt(f[5], id))
                fault(QStringLiteral("is refused because '%1' is not a valid integer value").arg(f[5]));
            p.clockNumber = QString::number(id);
            break;
        }
        case VendorFile::FA7000:
            p.clockNumber = withoutLeading(line.mid(9, 10), QLatin1Char('0'));
            p.date = shortDate(line.mid(45, 10));
            p.time = clockTime(line.mid(57, 8));
            break;
        case VendorFile::FA7000Update: {
            const QStringList f = fields(line, tab, 7);
            p.clockNumber = f[2];
            p.date = shortDate(f[6].left(10));
            p.time = clockTime(f[6].mid(11, 19));
            break;
        }
        }
        file.punches.push_back(p);
    });
    return file;
}

PunchFile readClockRecords(const QString &path)
{
    PunchFile file;
    file.path = path;
    readLines(path, [&](const QString &line, int) {
        const qsizetype first = line.indexOf(QLatin1Char(','));
        const qsizetype second = first < 0 ? -1 : line.indexOf(QLatin1Char(','), first + 1);
        if (second < 0)
            fault(QStringLiteral("is refused because it does not hold a clock number, a date and a time separated by "
                                 "commas"));
        const QStringList date = line.mid(first + 1, second - first - 1).split(QLatin1Char('/'));
        if (date.size() != 3)
            fault(QStringLiteral("is refused because '%1' is no date of day/month/year")
                      .arg(line.mid(first + 1, second - first - 1)));
        PunchRow p;
        p.clockNumber = line.left(first);
        p.date = datePart(2000 + numberPart(date[2]), numberPart(date[1]), numberPart(date[0]));
        p.time = clockTime(line.mid(second + 1));
        file.punches.push_back(p);
    });
    return file;
}

double mobileDistance(double latitude, double longitude, double referenceLatitude, double referenceLongitude)
{
    const double dLat = latitude - referenceLatitude, dLon = longitude - referenceLongitude;
    return std::round(std::sqrt(dLat * dLat + dLon * dLon) * 1000) / 1000;
}

PunchFile readMobileClockFile(const QString &path, const QString &referenceLatitude, const QString &referenceLongitude)
{
    PunchFile file;
    file.path = path;
    readLines(path, [&](const QString &line, int number) {
        file.backupLines << line;
        if (file.stopLine != 0)
            return;
        const qsizetype comma = line.indexOf(QLatin1Char(','));
        const QString clockNumber = comma < 0 ? line : line.left(comma);
        if (clockNumber.isEmpty()) {
            file.stopLine = number;
            file.stopReason = stopForNoClockNumber();
            return;
        }
        const QString rest = comma < 0 ? QString() : line.mid(comma + 1);
        PunchRow p;
        p.clockNumber = clockNumber;
        p.date = datePart(numberPart(rest.mid(0, 4)), numberPart(rest.mid(5, 2)), numberPart(rest.mid(8, 2)));
        p.time = timePart(numberPart(rest.mid(11, 2)), numberPart(rest.mid(14, 2)), numberPart(rest.mid(17, 2)));
        const QStringList tail = rest.mid(20).split(QLatin1Char(','));
        p.status = tail.value(0);
        double lat = 0, lon = 0, refLat = 0, refLon = 0;
        const bool read = tail.size() >= 3 && rtl::TryPointStrToFloat(tail[1].trimmed(), lat)
                          && rtl::TryPointStrToFloat(tail.mid(2).join(QLatin1Char(',')).trimmed(), lon)
                          && rtl::TryPointStrToFloat(referenceLatitude.trimmed(), refLat)
                          && rtl::TryPointStrToFloat(referenceLongitude.trimmed(), refLon);
        p.latitude = read ? lat : 0;
        p.longitude = read ? lon : 0;
        p.distance = read ? mobileDistance(lat, lon, refLat, refLon) : 0;
        file.punches.push_back(p);
    });
    return file;
}

int nextBackupCounter(int counter)
{
    const int next = counter + 1;
    return next >= 100 || next < 1 ? 1 : next;
}

QString backupFileName(const QDate &today, int counter, const QString &prefix)
{
    return QStringLiteral("%1%2%3%4_%5.dat")
        .arg(prefix)
        .arg(today.year())
        .arg(today.month())
        .arg(today.day())
        .arg(counter);
}

QString importSummary(const PunchFile &file)
{
    const QString name = QDir::toNativeSeparators(file.path);
    const int taken = int(file.punches.size());
    QString text = taken == 1 ? QStringLiteral("1 punch was imported from %1.").arg(name)
                              : QStringLiteral("%1 punches were imported from %2.").arg(taken).arg(name);
    if (file.stopLine != 0)
        text += QStringLiteral("\nThe import stopped at line %1: %2.").arg(file.stopLine).arg(file.stopReason);
    return text;
}

}  // namespace kv::attendance
