#pragma once
// The text a Text or Field item prints: values in their display form and
// the variables of fixed texts. Used by the layout pass only.

#include "platform/report/Report.h"

#include <QString>
#include <QVariant>

namespace kv::store {
class Field;
}

namespace kv::report {

// A field's value in the item's display form; NULL prints as "".
QString formatField(const kv::store::Field &field, const Item &item);
// An expression's or a variable's value in the item's display form.
QString formatValue(const QVariant &value, const Item &item);

// The names of the built-in variables of fixed texts.
inline constexpr char kTotalPagesVariable[] = "[TotalPages#]";

// Replaces [Page#], [Date], [Time], [Line#] and the caller's [name]
// variables; [TotalPages#] is left for the end of the layout pass. Throws
// ReportError for a name that is none of these.
QString expandVariables(const QString &text, const Context &context, const Item &item);

}  // namespace kv::report
