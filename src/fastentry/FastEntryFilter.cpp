/*
 * Turns the ticked boxes of the filter bar into filter texts and words the message for a pay-group
 * box that cannot be used. filterTexts and filterBarProblem both judge that box by payGroupNumber,
 * so the condition is dropped in just the cases where the message is given.
 */
#include "fastentry/FastEntryFilter.h"

#include "platform/store/Filter.h"

#include <QRegularExpression>

namespace kv::fastentry {

namespace {

QString condition(bool ticked, const char *field, const QString &text)
{
    // An unticked box gives an empty text, so the caller can string the conditions together
    // without caring which are present. A ticked box with an empty text still gives a condition.
    if (!ticked)
        return QString();
    return QStringLiteral("(%1 = %2)").arg(QLatin1String(field), store::QuotedFilterText(text));
}

// ")(" becomes ")AND(".
QString joined(const QString &conditions)
{
    QString out = conditions;
    out.replace(QStringLiteral(")("), QStringLiteral(")AND("));
    return out;
}

}  // namespace

QString activeEmployeeCondition()
{
    return QStringLiteral("(Aktief = ") + store::QuotedFilterText(QStringLiteral("Aktief")) + QLatin1Char(')');
}

bool payGroupNumber(const QString &text, int &number)
{
    // Nine digits at most keep the value within a 32-bit int, so toInt cannot overflow. " -12 "
    // gives -12; an empty box or "12.5" is refused and leaves the number as it was.
    static const QRegularExpression wholeNumber(QStringLiteral("^ *-?[0-9]{1,9} *$"));
    if (!wholeNumber.match(text).hasMatch())
        return false;
    number = text.trimmed().toInt();
    return true;
}

FilterTexts filterTexts(const FilterBar &bar)
{
    FilterTexts texts;
    const QString workgroup = condition(bar.workgroup, "Werkspan", bar.workgroupText);
    QString payGroup;
    if (bar.payGroup) {
        int number = 0;
        // A refused text adds no condition, which widens the filter to every pay group; the flag
        // is how the caller learns of it.
        if (payGroupNumber(bar.payGroupText, number))
            payGroup = QStringLiteral("(BetaalGrp = %1)").arg(number);
        else
            texts.payGroupRefused = true;
    }
    const QString gender = condition(bar.gender, "Geslag", bar.genderText);
    const QString jobTitle = condition(bar.jobTitle, "Posnaam", bar.jobTitleText);
    const QString pay = condition(bar.pay, "Betaal", bar.payText);

    texts.paySheets = joined(workgroup + payGroup + gender + jobTitle + pay);
    const QString people = joined(workgroup + gender);
    texts.employees = activeEmployeeCondition();
    if (!texts.paySheets.isEmpty() && !people.isEmpty())
        texts.employees += QStringLiteral(" And ") + people;
    return texts;
}

QString filterBarProblem(const FilterBar &bar)
{
    int number = 0;
    // An unticked box is no problem whatever it holds. The number itself is not needed here, only
    // whether there is one.
    if (!bar.payGroup || payGroupNumber(bar.payGroupText, number))
        return QString();
    // A box with only blanks is reported as empty, since quoting blanks back would tell the clerk
    // nothing.
    const QString holds = bar.payGroupText.trimmed().isEmpty()
                              ? QStringLiteral("is empty")
                              : QStringLiteral("holds \"%1\", which is no whole number").arg(bar.payGroupText);
    return QStringLiteral("The \"Pay group\" filter is ticked, but its box %1, so the pay sheets are not filtered by "
                          "pay group. Type a pay group number into the box or untick it first. Nothing was changed.")
        .arg(holds);
}

}  // namespace kv::fastentry
