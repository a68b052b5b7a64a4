#include "data/TaxNumber.h"

#include "platform/rtl/NumberText.h"

namespace kv::data {

QString taxNumberText(const QVariant &stored)
{
    if (!stored.isValid() || stored.isNull())
        return QString();
    return rtl::FormatFloat(kTaxNumberPicture, stored.toDouble());
}

}  // namespace kv::data
