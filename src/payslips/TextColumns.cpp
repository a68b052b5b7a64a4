/*
 * Fills plain-text columns with spaces, numbers on their left and texts on their right, changing
 * the regional decimal separator to a point.
 */
#include "payslips/TextColumns.h"

#include "platform/rtl/NumberText.h"
#include "platform/rtl/Regional.h"

namespace kv::payslips {

QString spaces(int count)
{
    return QString(qMax(count, 1), QLatin1Char(' '));
}

QString fixedColumns(double value, int decimals, int width)
{
    QString text = rtl::FixedText(value, decimals);
    const QChar separator = rtl::regional().decimalSeparator;
    if (separator != QLatin1Char('.'))
        text.replace(separator, QLatin1Char('.'));
    return text.rightJustified(width, QLatin1Char(' '));
}

QString padded(const QString &text, int width)
{
    // At width 10, twelve characters ask for -2 spaces and get one.
    return text + spaces(width - int(text.size()));
}

}  // namespace kv::payslips
