#include "attendance/ClockSettings.h"

#include "platform/ini/IniFile.h"
#include "platform/rtl/NumberParse.h"
#include "platform/rtl/RtlErrors.h"

#include <QDir>

namespace kv::attendance {

namespace {

const QString kReset = QStringLiteral("RESET");
const QString kKlok = QStringLiteral("KLOK");
const QString kMobile = QStringLiteral("MOBILE_CLOCK");

const std::array<const char *, 8> kSlotKeys{"V_IN1", "V_IN2", "V_IN3", "V_IN4", "V_UIT1", "V_UIT2", "V_UIT3", "V_UIT4"};

QString resetIni(const QString &payrollFolder)
{
    return QDir(payrollFolder).filePath(QStringLiteral("RESET.INI"));
}
QString verwerkIni(const QString &payrollFolder)
{
    return QDir(payrollFolder).filePath(QStringLiteral("verwerk.ini"));
}
QString klokIni(const QString &programFolder)
{
    return QDir(programFolder).filePath(QStringLiteral("Klok.ini"));
}

QTime readTime(const ini::IniFile &ini, const QString &key, const QTime &defaultTime, QStringList &warnings)
{
    const QString text = ini.ReadString(kKlok, key, clockTimeText(defaultTime));
    const QTime time = readClockTime(text);
    if (time.isValid())
        return time;
    warnings << QStringLiteral("RESET.INI [KLOK] %1: '%2' is not a valid time; %3 is used.")
                    .arg(key, text, clockTimeText(defaultTime));
    return defaultTime;
}

double number(const QString &text)
{
    return rtl::StrToFloat(text.trimmed());
}

}  // namespace

TimeSlots ClockSettings::timeSlots() const
{
    return {{slotTimes[0], slotTimes[1]},
            {slotTimes[2], slotTimes[3]},
            {slotTimes[4], slotTimes[5]},
            {slotTimes[6], slotTimes[7]}};
}

void ClockSettings::setTimeSlots(const TimeSlots &t)
{
    slotTimes = {t.in1.from, t.in1.to, t.in2.from, t.in2.to, t.out1.from, t.out1.to, t.out2.from, t.out2.to};
}

TimeSlots defaultTimeSlots()
{
    return {{QTime(3, 0), QTime(9, 0)},
            {QTime(8, 0), QTime(8, 0)},
            {QTime(15, 0), QTime(23, 0)},
            {QTime(16, 0), QTime(16, 0)}};
}

QTime readClockTime(const QString &text)
{
    const QString t = text.trimmed();
    for (const char *format : {"H:mm:ss", "H:mm:ss.zzz", "H:mm"}) {
        const QTime time = QTime::fromString(t, QString::fromLatin1(format));
        if (time.isValid())
            return time;
    }
    return QTime();
}

QString clockTimeText(const QTime &time)
{
    return time.toString(QStringLiteral("HH:mm:ss"));
}

namespace {

// The keys both clock forms keep: the hours settings, the IN and OUT
// windows of `windows`, the piecework boxes and the backup counter.
void readSharedKeys(ReadSettings &read, const ini::IniFile &reset, const QString &payrollFolder,
                    const QString &programFolder, std::initializer_list<size_t> windows)
{
    ClockSettings &s = read.settings;
    const ClockSettings defaults;
    s.conversionFactor = reset.ReadString(kReset, QStringLiteral("DEELTAL"), defaults.conversionFactor);
    s.lunchMinutes = reset.ReadString(kKlok, QStringLiteral("ETETEE"), defaults.lunchMinutes);
    s.minimumHours = reset.ReadString(kKlok, QStringLiteral("MINURE"), defaults.minimumHours);
    s.fullHours = reset.ReadString(kKlok, QStringLiteral("VOLURE"), defaults.fullHours);
    for (size_t i : windows)
        s.slotTimes[i] = readTime(reset, QString::fromLatin1(kSlotKeys[i]), defaults.slotTimes[i], read.warnings);
    const ini::IniFile verwerk(verwerkIni(payrollFolder));
    for (int i = 0; i < 4; ++i)
        s.piecework[size_t(i)] = verwerk.ReadBool(QStringLiteral("BIOKLOK"), QStringLiteral("STUKW%1").arg(i + 1),
                                                  false);
    s.counter =
        ini::IniFile(klokIni(programFolder)).ReadInteger(QStringLiteral("COUNTER"), QStringLiteral("TELLER"), 1);
}

void writeSharedKeys(const ClockSettings &s, ini::IniFile &reset, const QString &payrollFolder,
                     const QString &programFolder, std::initializer_list<size_t> windows)
{
    reset.WriteString(kReset, QStringLiteral("DEELTAL"), s.conversionFactor);
    reset.WriteString(kKlok, QStringLiteral("ETETEE"), s.lunchMinutes);
    reset.WriteString(kKlok, QStringLiteral("MINURE"), s.minimumHours);
    reset.WriteString(kKlok, QStringLiteral("VOLURE"), s.fullHours);
    for (size_t i : windows)
        reset.WriteString(kKlok, QString::fromLatin1(kSlotKeys[i]), clockTimeText(s.slotTimes[i]));
    ini::IniFile verwerk(verwerkIni(payrollFolder));
    for (int i = 0; i < 4; ++i)
        verwerk.WriteBool(QStringLiteral("BIOKLOK"), QStringLiteral("STUKW%1").arg(i + 1), s.piecework[size_t(i)]);
    ini::IniFile(klokIni(programFolder)).WriteInteger(QStringLiteral("COUNTER"), QStringLiteral("TELLER"), s.counter);
}

const std::initializer_list<size_t> kAllSlots{0, 1, 2, 3, 4, 5, 6, 7};
// V_IN1, V_IN2, V_UIT1, V_UIT2.
const std::initializer_list<size_t> kSecondFormSlots{0, 1, 4, 5};

}  // namespace

ReadSettings readClockSettings(const QString &payrollFolder, const QString &programFolder)
{
    ReadSettings read;
    ClockSettings &s = read.settings;
    const ClockSettings defaults;
    const ini::IniFile reset(resetIni(payrollFolder));
    readSharedKeys(read, reset, payrollFolder, programFolder, {});
    s.mobileFile = reset.ReadString(kMobile, QStringLiteral("FILENAME"), defaults.mobileFile);
    s.latitude = reset.ReadString(kMobile, QStringLiteral("LATITUDE"), defaults.latitude);
    s.longitude = reset.ReadString(kMobile, QStringLiteral("LONGITUDE"), defaults.longitude);
    s.doubleMinutes = reset.ReadString(kKlok, QStringLiteral("DOUBLE"), defaults.doubleMinutes);
    s.keepHolidaySeparate = reset.ReadBool(kKlok, QStringLiteral("HOLIDAY"), defaults.keepHolidaySeparate);
    s.holidayAccount = reset.ReadInteger(kKlok, QStringLiteral("HOLIDAYACC"), defaults.holidayAccount);
    if (s.holidayAccount < 0 || s.holidayAccount > 8)
        s.holidayAccount = 0;
    s.allowanceMinutes = reset.ReadString(kKlok, QStringLiteral("ALLOWINCE"), defaults.allowanceMinutes);
    s.startingTime = readTime(reset, QStringLiteral("STARTINGTIME"), defaults.startingTime, read.warnings);
    s.closingTime = readTime(reset, QStringLiteral("CLOSINGTIME"), defaults.closingTime, read.warnings);
    s.clockLunch = reset.ReadInteger(kKlok, QStringLiteral("CLOCKLUNCH"), defaults.clockLunch) == 1 ? 1 : 0;
    for (size_t i : kAllSlots)
        s.slotTimes[i] = readTime(reset, QString::fromLatin1(kSlotKeys[i]), defaults.slotTimes[i], read.warnings);
    return read;
}

void writeClockSettings(const ClockSettings &s, const QString &payrollFolder, const QString &programFolder)
{
    ini::IniFile reset(resetIni(payrollFolder));
    writeSharedKeys(s, reset, payrollFolder, programFolder, {});
    reset.WriteString(kMobile, QStringLiteral("FILENAME"), s.mobileFile);
    reset.WriteString(kMobile, QStringLiteral("LATITUDE"), s.latitude);
    reset.WriteString(kMobile, QStringLiteral("LONGITUDE"), s.longitude);
    reset.WriteString(kKlok, QStringLiteral("DOUBLE"), s.doubleMinutes);
    reset.WriteBool(kKlok, QStringLiteral("HOLIDAY"), s.keepHolidaySeparate);
    reset.WriteInteger(kKlok, QStringLiteral("HOLIDAYACC"), s.holidayAccount);
    reset.WriteString(kKlok, QStringLiteral("ALLOWINCE"), s.allowanceMinutes);
    reset.WriteString(kKlok, QStringLiteral("STARTINGTIME"), clockTimeText(s.startingTime));
    reset.WriteString(kKlok, QStringLiteral("CLOSINGTIME"), clockTimeText(s.closingTime));
    reset.WriteInteger(kKlok, QStringLiteral("CLOCKLUNCH"), s.clockLunch);
    for (size_t i : kAllSlots)
        reset.WriteString(kKlok, QString::fromLatin1(kSlotKeys[i]), clockTimeText(s.slotTimes[i]));
}

ReadSettings readSecondClockSettings(const QString &payrollFolder, const QString &programFolder)
{
    ReadSettings read;
    readSharedKeys(read, ini::IniFile(resetIni(payrollFolder)), payrollFolder, programFolder, kSecondFormSlots);
    return read;
}

void writeSecondClockSettings(const ClockSettings &s, const QString &payrollFolder, const QString &programFolder)
{
    ini::IniFile reset(resetIni(payrollFolder));
    writeSharedKeys(s, reset, payrollFolder, programFolder, kSecondFormSlots);
}

double lunchMinutesSetting(const ClockSettings &s)
{
    return s.clockLunch == 1 ? 0 : number(s.lunchMinutes);
}

double minimumHoursSetting(const ClockSettings &s)
{
    return number(s.minimumHours);
}

DaySplitSettings daySplitSettings(const ClockSettings &s)
{
    int allowance = 0;
    if (!rtl::TryStrToInt(s.allowanceMinutes.trimmed(), allowance))
        throw rtl::ConversionError(QLatin1Char('"') + s.allowanceMinutes
                                   + QStringLiteral("\" is not a valid integer value"));
    return {lunchMinutesSetting(s), minimumHoursSetting(s), double(allowance)};
}

double fullHoursSetting(const ClockSettings &s)
{
    return number(s.fullHours);
}

double doubleClockingMinutes(const ClockSettings &s)
{
    return number(s.doubleMinutes);
}

}  // namespace kv::attendance
