#pragma once
// Text forms of field values, with the program's regional conventions.

#include <QDate>
#include <QString>

namespace kv::store {

QString floatText(double value);                      // general number text
bool parseFloatText(const QString &text, double &out);  // regional separator
QString dateText(const QDate &date);                  // short date
QDate parseDateText(const QString &text);             // short date or ISO

}  // namespace kv::store
