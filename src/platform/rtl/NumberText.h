#pragma once
// Numbers as text with the conventions of the original program's runtime.
// Every function uses the regional separators of regional().

#include <QString>

namespace kv::rtl {

// General number text: the shortest form with at most 15 significant digits,
// no trailing zeros, no thousands separator. Fixed notation while the value
// has at most 15 integer digits and is at least 0.0001 in magnitude, else
// "1.5E20" / "4.2E-5" style. "0" for zero; "INF", "-INF", "NAN".
QString FloatToStr(double value);

// Fixed notation with exactly `decimals` decimals (0..18), rounded half away
// from zero on the value's 18-digit decimal form, no thousands separator.
// A value with more than 15 integer digits gives FloatToStr's text.
QString FixedText(double value, int decimals);

// FixedText with the regional thousands separator.
QString NumberText(double value, int decimals);

// Picture formatting: "0" digit or zero, "#" digit if any, the first "."
// places the decimal separator, any "," asks for thousands separators,
// text in '...' or "..." and any other character is copied; up to three
// sections "positive;negative;zero". A value that rounds to zero takes the
// zero section (or the positive one, unsigned). An empty format gives
// FloatToStr's text. Scientific pictures ("0.0E+00") are not supported.
QString FormatFloat(const QString &format, double value);

}  // namespace kv::rtl
