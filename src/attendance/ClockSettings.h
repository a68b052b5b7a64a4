#pragma once
// The clock form's settings: read from the payroll's RESET.INI and
// verwerk.ini and the program folder's klok.ini when the form is created,
// written back when it closes. Each is read on its own: a stored time that
// is no time gets its default and a warning that names the key and the text,
// and the others are read all the same.

#include "attendance/ClockRules.h"

#include <QString>
#include <QStringList>
#include <QTime>

#include <array>

namespace kv::attendance {

struct ClockSettings {
    QString conversionFactor = QStringLiteral("9");   // [RESET] DEELTAL
    QString lunchMinutes = QStringLiteral("60");      // [KLOK] ETETEE
    QString minimumHours = QStringLiteral("5");       // [KLOK] MINURE
    QString fullHours = QStringLiteral("45");         // [KLOK] VOLURE
    QString mobileFile;                               // [MOBILE_CLOCK] FILENAME
    QString latitude = QStringLiteral("-33.866");     // [MOBILE_CLOCK] LATITUDE
    QString longitude = QStringLiteral("18.623");     // [MOBILE_CLOCK] LONGITUDE
    QString doubleMinutes = QStringLiteral("6");      // [KLOK] DOUBLE
    bool keepHolidaySeparate = false;                 // [KLOK] HOLIDAY
    int holidayAccount = 0;                           // [KLOK] HOLIDAYACC: 0 none, else slot index + 2
    QString allowanceMinutes = QStringLiteral("30");  // [KLOK] ALLOWINCE
    QTime startingTime{8, 0};                         // [KLOK] STARTINGTIME
    QTime closingTime{17, 0};                         // [KLOK] CLOSINGTIME
    int clockLunch = 0;                               // [KLOK] CLOCKLUNCH: 0 "No", 1 "Yes"
    // [KLOK] V_IN1 to V_IN4, V_UIT1 to V_UIT4.
    std::array<QTime, 8> slotTimes{QTime(7, 0),  QTime(9, 0),  QTime(7, 0),  QTime(9, 0),
                                   QTime(17, 0), QTime(18, 0), QTime(17, 0), QTime(18, 0)};
    std::array<bool, 4> piecework{};  // verwerk.ini [BIOKLOK] STUKW1 to STUKW4
    int counter = 1;                  // klok.ini [COUNTER] TELLER

    TimeSlots timeSlots() const;
    void setTimeSlots(const TimeSlots &windows);
    // The holiday slot 3 to 10, 0 when none is chosen.
    int holidaySlot() const { return holidayAccount > 0 ? holidayAccount + 2 : 0; }
};

// The times of the "Default Time Slots" command.
TimeSlots defaultTimeSlots();

// A time as the settings store it ("7:00:00", "07:00:00"); invalid when it is none.
QTime readClockTime(const QString &text);
QString clockTimeText(const QTime &time);

struct ReadSettings {
    ClockSettings settings;
    QStringList warnings;  // one per stored time that is no time
};
ReadSettings readClockSettings(const QString &payrollFolder, const QString &programFolder);
void writeClockSettings(const ClockSettings &settings, const QString &payrollFolder, const QString &programFolder);
// The second clock form's keys only: DEELTAL, ETETEE, MINURE, VOLURE, the
// windows V_IN1, V_IN2, V_UIT1 and V_UIT2 (slotTimes 0, 1, 4 and 5), the
// piecework boxes and the counter; every other key is left as it stands.
ReadSettings readSecondClockSettings(const QString &payrollFolder, const QString &programFolder);
void writeSecondClockSettings(const ClockSettings &settings, const QString &payrollFolder,
                              const QString &programFolder);

// The settings that the commands convert, all before the first row is
// written; a text that is no number raises a ConversionError naming it.
DaySplitSettings daySplitSettings(const ClockSettings &settings);
double fullHoursSetting(const ClockSettings &settings);
double doubleClockingMinutes(const ClockSettings &settings);
double lunchMinutesSetting(const ClockSettings &settings);
double minimumHoursSetting(const ClockSettings &settings);

}  // namespace kv::attendance
