#include "data/TaxNumber.h"

#include "platform/rtl/NumberText.h"

#include <algorithm>

namespace kv::data {

QString taxNumberText(const QVariant &stored)
{
    if (!stored.isValid() || stored.isNull())
        return QString();
    return rtl::FormatFloat(kTaxNumberPicture, stored.toDouble());
}

namespace {

constexpr int kReferenceLength = 10;

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Luhn over the ten digits, the leading character taken as 4: the odd
// positions from the left are doubled (a double of 10 or more gives the sum
// of its digits), and the sum with the check digit ends in 0.
bool checkDigitHolds(const QString &reference)
{
    int sum = 0;
    for (int position = 0; position < kReferenceLength; ++position) {
        const int digit = position == 0 ? 4 : reference.at(position).unicode() - '0';
        const int doubled = digit * 2;
        sum += position % 2 == 1 ? digit : (doubled >= 10 ? doubled - 9 : doubled);
    }
    return sum % 10 == 0;
}

}  // namespace

bool validEmployerReference(EmployerReference kind, const QString &reference)
{
    if (reference.size() != kReferenceLength || reference.front() != QLatin1Char(char(kind)))
        return false;
    if (!std::all_of(reference.cbegin() + 1, reference.cend(), isDigit))
        return false;
    return checkDigitHolds(reference);
}

QString referenceFromPaye(EmployerReference kind, const QString &paye)
{
    if (!validEmployerReference(EmployerReference::Paye, paye))
        return QString();
    return QLatin1Char(char(kind)) + paye.mid(1);
}

}  // namespace kv::data
