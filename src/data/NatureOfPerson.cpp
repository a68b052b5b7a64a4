/*
 * Searches the constant table kNaturesOfPerson row by row and turns what matches into record
 * texts, a yes or no for a tax year, or a joined list of letters.
 */
#include "data/NatureOfPerson.h"

namespace kv::data {

namespace {

bool takenIn(const NatureOfPerson &nature, int taxYear)
{
    // The last year itself still counts: with 2019, tax year 2019 passes and 2020 does not.
    return nature.lastYear == 0 || taxYear <= nature.lastYear;
}

QString textOf(const NatureOfPerson &nature)
{
    return QLatin1Char(nature.letter) + QStringLiteral(" = ") + QString::fromLatin1(nature.words);
}

}  // namespace

QString natureOfPersonText(QChar letter)
{
    for (const NatureOfPerson &nature : kNaturesOfPerson)
        if (letter == QLatin1Char(nature.letter))
            return textOf(nature);
    return QString();
}

QStringList natureOfPersonTexts()
{
    QStringList texts;
    // Any row with a last year is left out, whatever the current year is.
    for (const NatureOfPerson &nature : kNaturesOfPerson)
        if (nature.lastYear == 0)
            texts << textOf(nature);
    return texts;
}

bool isNatureOfPerson(QChar letter, int taxYear)
{
    for (const NatureOfPerson &nature : kNaturesOfPerson)
        if (letter == QLatin1Char(nature.letter))
            return takenIn(nature, taxYear);
    // A letter without a row is refused for every year.
    return false;
}

QString natureLetters(int taxYear)
{
    QStringList letters;
    for (const NatureOfPerson &nature : kNaturesOfPerson)
        if (takenIn(nature, taxYear))
            letters << QString(QLatin1Char(nature.letter));
    return letters.join(QStringLiteral(", "));
}

}  // namespace kv::data
