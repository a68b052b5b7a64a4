#include "returns/ui19/Ui19Rules.h"

#include "platform/rtl/Errors.h"
#include "platform/rtl/NumberParse.h"
#include "platform/rtl/RtlErrors.h"

namespace kv::returns {

QStringList ui19MonthNames()
{
    return {QStringLiteral("Mar / Mrt"), QStringLiteral("Apr"),       QStringLiteral("May / Mei"),
            QStringLiteral("Jun"),       QStringLiteral("Jul"),       QStringLiteral("Aug"),
            QStringLiteral("Sep"),       QStringLiteral("Oct / Okt"), QStringLiteral("Nov"),
            QStringLiteral("Dec / Des"), QStringLiteral("Jan"),       QStringLiteral("Feb")};
}

int monthRowYear(const QDate &firstBegin, const QDate &lastEnd)
{
    const int y1 = firstBegin.isValid() ? firstBegin.year() : 0;
    const int y2 = lastEnd.isValid() ? lastEnd.year() : 0;
    if (y1 == y2)
        return y1;
    if (!firstBegin.isValid())
        return y2;
    return firstBegin.daysTo(QDate(y1, 12, 31)) > 16 ? y1 : y2;
}

int monthRowYear(const MonthPeriods &row, const PeriodCalendar &periods)
{
    const QDate begin = row.start ? periods.value(*row.start).begin : QDate();
    const QDate end = row.end ? periods.value(*row.end).end : QDate();
    return monthRowYear(begin, end);
}

double hoursWorked(double basicQuantity, double recordedHours, double deeltal)
{
    if (deeltal == 0)
        return 0;
    return recordedHours == 0 ? basicQuantity * deeltal : recordedHours;
}

double ui19Deeltal(const QString &text, const QString &path)
{
    double value = 0;
    if (!rtl::TryStrToFloat(text.left(5), value))
        throw rtl::ConversionError(
            QStringLiteral("The hours per day DEELTAL (\"%1\") in [RESET] of %2 is not a number.").arg(text, path));
    return value;
}

namespace {

void takeReasonLines(ChosenSpan &span, const QString &reason)
{
    const QStringList lines =
        QString(reason).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(QLatin1Char('\n'));
    span.line1 = reason.isEmpty() ? QString() : lines.value(0);
    span.line2 = lines.value(1);
}

}  // namespace

ChosenSpan chooseSpan(const std::vector<ServiceRecord> &records, const QDate &reference)
{
    ChosenSpan span;
    for (const ServiceRecord &record : records) {
        span = ChosenSpan();
        span.employed = record.employed;
        span.dismissed = record.dismissed;
        takeReasonLines(span, record.reason);
        const QDate start = record.employed.isValid() ? record.employed : QDate(1899, 12, 30);
        const QDate end = record.dismissed.isValid() ? record.dismissed : reference.addDays(1);
        if (start <= reference && reference <= end)
            break;
    }
    return span;
}

QString scheduleReasonCode(const ChosenSpan &span, bool contributor)
{
    return span.line1 + QLatin1Char('#') + (contributor ? QString() : span.line2);
}

QString terminationReasonCode(const QString &reasonCode)
{
    return reasonCode.section(QLatin1Char('#'), 0, 0).left(2);
}

QString nonContributorReasonCode(const QString &reasonCode)
{
    const qsizetype hash = reasonCode.indexOf(QLatin1Char('#'));
    return hash < 0 ? QString() : reasonCode.mid(hash + 1, 2);
}

}  // namespace kv::returns
