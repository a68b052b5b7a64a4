#pragma once
// Columns of the plain-text prints for dot-matrix printers (the text pay
// sheet, the account statement): numbers in fixed point with "." whatever
// the regional settings, no thousands separator, right-aligned to their
// width and written whole when wider; texts filled with spaces.

#include <QString>

namespace kv::payslips {

// `count` spaces, at least one.
QString spaces(int count);

// The value with `decimals` decimals and ".", right-aligned to `width`
// columns; a wider number is written whole.
QString fixedColumns(double value, int decimals, int width);

// The text followed by spaces up to `width` columns, and by at least one
// space (a text of `width` characters or more gets exactly one).
QString padded(const QString &text, int width);

}  // namespace kv::payslips
