#pragma once
// Dates as text in the regional short date format.

#include <QDate>
#include <QString>

namespace kv::rtl {

// The date in regional().shortDateFormat; "" for an invalid date.
QString DateToStr(const QDate &date);

// Reads day, month and year as numbers in the order of the short date
// format, separated by its separator (blanks around them are skipped); the
// day and month may have one or two digits. Without a year the current year
// is taken; a year of one or two digits lies within 50 years before and
// after the current year. A format with month names is read with
// QDate::fromString.
bool TryStrToDate(const QString &text, QDate &date);
// Throws ConversionError "'text' is not a valid date".
QDate StrToDate(const QString &text);

}  // namespace kv::rtl
