#pragma once
// Numbers read from text with the conventions of the original program's
// runtime: the regional decimal separator, blanks around the number ignored.

#include <QString>

namespace kv::rtl {

// Optional sign, digits with an optional regional decimal separator (at least
// one digit), optional exponent ("e"/"E", optional sign, digits). Blanks
// before and after are skipped; no thousands separator.
bool TryStrToFloat(const QString &text, double &value);
// Throws ConversionError "'abc' is not a valid floating point value".
double StrToFloat(const QString &text);

// A number typed with a full stop as decimal separator, whatever the regional
// settings: blanks before it, an optional sign, digits with an optional "."
// (at least one digit), an optional exponent, and nothing after it (no
// blank, no comma). Used where a form reads typed hours or quantities the
// same way on every computer.
bool TryPointStrToFloat(const QString &text, double &value);

// Optional blanks, optional sign, decimal digits or hexadecimal after "$" or
// "0x"; nothing may follow. The value must fit a 32-bit integer.
bool TryStrToInt(const QString &text, int &value);
// Throws ConversionError "'abc' is not a valid integer value".
int StrToInt(const QString &text);
int StrToIntDef(const QString &text, int defaultValue);

// True when the text is not empty and holds only the characters "0" to "9"
// and "." (several points are accepted): "12.50" and "1.2.3" are, "", "-5"
// and "1,5" are not. Files written by other programs (time clocks,
// spreadsheets) are tested with it before a value is read with
// TryPointStrToFloat.
bool IsNumericText(const QString &text);

}  // namespace kv::rtl
