#include "platform/store/FieldText.h"

#include "platform/rtl/DateText.h"
#include "platform/rtl/NumberParse.h"
#include "platform/rtl/NumberText.h"

namespace kv::store {

QString floatText(double value)
{
    return rtl::FloatToStr(value);
}

bool parseFloatText(const QString &text, double &out)
{
    return rtl::TryStrToFloat(text, out);
}

QString dateText(const QDate &date)
{
    return rtl::DateToStr(date);
}

QDate parseDateText(const QString &text)
{
    QDate d;
    if (rtl::TryStrToDate(text, d))
        return d;
    return QDate::fromString(text.trimmed(), Qt::ISODate);
}

}  // namespace kv::store
