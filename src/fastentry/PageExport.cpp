/*
 * Picks an export text for a dataset field by its type and joins such texts into one
 * comma-separated line.
 */
#include "fastentry/PageExport.h"

#include "platform/rtl/DateText.h"
#include "platform/rtl/NumberText.h"
#include "platform/rtl/TextFile.h"
#include "platform/store/Field.h"

namespace kv::fastentry {

QString exportText(const store::Field &field)
{
    // Tested before the type, so a null number or date leaves its column empty.
    if (field.IsNull())
        return QString();
    switch (field.DataType()) {
    case store::FieldType::Float:
    case store::FieldType::Money:
    case store::FieldType::Currency: return rtl::FloatToStr(field.AsFloat());
    case store::FieldType::Date: return rtl::DateToStr(field.AsDate());
    default: return field.AsString();
    }
}

QString exportLine(const QStringList &values)
{
    return rtl::CsvLine(values, QLatin1Char(','));
}

}  // namespace kv::fastentry
