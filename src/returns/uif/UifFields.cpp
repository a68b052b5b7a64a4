/*
 * Writes and checks the single fields of a declaration record, and gathers the problems found on
 * the way. The free functions turn a value into its field text and keep no state.
 * DeclarationFields adds the state of one file: the fault language, the separator, the employee
 * the faults name, the fault list and the rejected flag. Its writers return the field text even
 * when they report a fault, so building goes on and one run lists the problems of the whole file.
 * All faults pass through addFault, which decides from the beginning of the line whether the file
 * is rejected.
 */
#include "returns/uif/UifFields.h"

#include "data/Money.h"

#include <algorithm>

namespace kv::returns {

namespace {

// The beginning of the label of a fault that rejects the file.
const QString kRejectedLabel = QStringLiteral("Verwerp agv ");

// Empty text passes, so callers test for emptiness themselves. The range test admits ASCII digits
// alone, where QChar::isDigit would also take digits of other scripts.
bool allDigits(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(),
                       [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

}  // namespace

QString DigitsOnly(int count, const QString &text)
{
    QString digits;
    for (const QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    // The cut must come before the padding bounds the width: rightJustified leaves a text that is
    // already longer than the count as it is.
    digits.truncate(count);
    return digits.rightJustified(count, QLatin1Char('0'));
}

bool isEmptyDeclarationDate(const QDate &date)
{
    return !date.isValid() || date <= QDate(1900, 12, 14);
}

QString declarationDate(const QDate &date)
{
    return isEmptyDeclarationDate(date) ? QString() : date.toString(QStringLiteral("yyyyMMdd"));
}

QString declarationAmount(double amount)
{
    // Rounding happens here, before formatting, so that QString::number has no further decimals to
    // round by a rule of its own.
    double cents = data::RoundToCents(amount);
    if (cents == 0)
        cents = 0;  // no "-0.00"
    return QString::number(cents, 'f', 2);
}

QString accountTypeCode(const QString &accountType)
{
    struct Name {
        const char *text;
        const char *code;
    };
    static const Name names[] = {{"LOPEN", "01"}, {"CURRE", "01"}, {"CHEQU", "01"}, {"TJEK", "01"},
                                 {"SPAAR", "02"}, {"SAVIN", "02"}, {"TRANS", "03"}, {"VERBA", "04"},
                                 {"BOND ", "04"}, {"AANDE", "06"}, {"SHARE", "06"}};
    QString code;
    const QString upper = accountType.toUpper();
    // Positions form the outer loop, so a match further into the text wins whatever the order of
    // the table: "My tjek" matches at the fourth character and gives "01".
    for (int position = 0; position < 5; ++position) {
        // The start is held within the text. For a two-letter type the last positions give an
        // empty rest, which begins with none of the names.
        const QStringView rest = QStringView(upper).mid(std::min<qsizetype>(position, upper.size()));
        for (const Name &name : names)
            if (rest.startsWith(QLatin1String(name.text)))
                code = QString::fromLatin1(name.code);
    }
    return code;
}

// A text shorter than two characters comes back whole, so an empty one gives an empty code.
QString storedCode(const QString &storedText)
{
    const QString code = storedText.left(2);
    return code == QLatin1String("00") ? QString() : code;
}

DeclarationFields::DeclarationFields(bool english, QChar separator) : m_english(english), m_separator(separator) {}

// Faults name the record set last, so this has to be called before the first field of each record.
// The number set here ends TEKSGETAL's missing-value line; the text writers take theirs as an
// argument.
void DeclarationFields::setRecord(const QString &nameAndInitials, int number)
{
    m_name = nameAndInitials;
    m_number = number;
}

QString DeclarationFields::requiredSuffix() const
{
    return m_english ? QStringLiteral(" - Required field is empty or starts with a space")
                     : QStringLiteral(" - Verpligte veld is leeg of begin met 'n spasie");
}

// The comparison ignores case, and a rejection once set stays. TEKSGETAL passes true for its
// format and length faults, which is what lets the English "Aborted - " reject the file there.
void DeclarationFields::addFault(const QString &line, bool abortRejects)
{
    if (line.left(7).toUpper() == QLatin1String("VERWERP")
        || (abortRejects && line.left(5).toUpper() == QLatin1String("ABORT")))
        m_rejected = true;
    m_faults << line;
}

// A double quote would end a quoted field early, and the separator of a
// file without quoting rules ("|") would start a new field: both are
// reported and left out.
QString DeclarationFields::withoutBreakingCharacters(const QString &caption, const QString &value, int recordNo)
{
    QString kept;
    QString removed;
    for (const QChar c : value) {
        // A comma may stay in the comma-separated file because the value stands between quotes.
        const bool breaks = c == QLatin1Char('"') || (m_separator != QLatin1Char(',') && c == m_separator);
        if (!breaks)
            kept += c;
        else if (!removed.contains(c))
            removed += c;
    }
    if (!removed.isEmpty())
        addFault(caption
                     + (m_english ? QStringLiteral(" - Character that breaks the record removed: ")
                                  : QStringLiteral(" - Karakter wat die rekord breek verwyder: "))
                     + removed + QLatin1Char('/') + m_name + QLatin1Char('/') + QString::number(recordNo),
                 false);
    return kept;
}

// The plain caption serves as the label of an empty mandatory value, so the fault is listed
// without the rejecting prefix that requiredText puts in front.
QString DeclarationFields::TEKSSTRING(int maxLength, int recordNo, const QString &caption, QString value,
                                      bool mandatory)
{
    return text(maxLength, recordNo, caption, std::move(value), mandatory ? caption : QString());
}

QString DeclarationFields::requiredText(int maxLength, int recordNo, const QString &caption, const QString &value)
{
    return text(maxLength, recordNo, caption, value, kRejectedLabel + caption);
}

// A text field; a mandatory one (`emptyLabel` not empty) is trimmed, and
// an empty one is reported under `emptyLabel`. A character that breaks the
// record is reported under the caption alone.
QString DeclarationFields::text(int maxLength, int recordNo, const QString &caption, QString value,
                                const QString &emptyLabel)
{
    // Removal comes before the trim and the empty check, so a mandatory value made up of double
    // quotes alone is reported as missing too.
    value = withoutBreakingCharacters(caption, value, recordNo);
    if (!emptyLabel.isEmpty()) {
        value = value.trimmed();
        if (value.isEmpty())
            addFault(emptyLabel + requiredSuffix() + QLatin1Char('/') + m_name + QLatin1Char('/')
                         + QString::number(recordNo),
                     false);
    }
    if (value.isEmpty())
        return QString();
    // The limit counts the value without its quotes: "ABCD" with a limit of 3 becomes "ABC" in
    // quotes, five characters in the file.
    return QLatin1Char('"') + value.left(maxLength) + QLatin1Char('"');
}

void DeclarationFields::requireValue(const QString &caption, int recordNo, bool present)
{
    if (!present)
        addFault(kRejectedLabel + caption + requiredSuffix() + QLatin1Char('/') + m_name + QLatin1Char('/')
                     + QString::number(recordNo),
                 false);
}

QString DeclarationFields::accountType(int recordNo, const QString &caption, const QString &value)
{
    const QString code = accountTypeCode(value);
    // A blank type is simply an absent one and is no fault; a filled type that matches no name is
    // reported.
    if (code.isEmpty() && !value.trimmed().isEmpty())
        addFault(caption
                     + (m_english ? QStringLiteral(" - Account type without a code, written empty: ")
                                  : QStringLiteral(" - Rekeningtipe sonder 'n kode, leeg geskryf: "))
                     + value.trimmed() + QLatin1Char('/') + m_name + QLatin1Char('/') + QString::number(recordNo),
                 false);
    return TEKSGETAL(2, caption, code, false);
}

QString DeclarationFields::TEKSGETAL(int maxLength, const QString &caption, QString value, bool mandatory)
{
    if (mandatory) {
        value = value.trimmed();
        if (value.isEmpty())
            addFault(caption + requiredSuffix() + QLatin1Char('/') + m_name + QLatin1Char('/')
                         + QString::number(m_number),
                     false);
    }
    // An empty value passes this test, so a missing mandatory number gets one fault and not two.
    // An optional value is not trimmed, so a blank in it counts as a non-digit.
    if (!allDigits(value)) {
        QString line = caption
                       + (m_english ? QStringLiteral(" - Numeric field that has letters in it")
                                    : QStringLiteral(" - Numeriese veld maar bevat alfa karakters"));
        // Only a mandatory number gets the prefix that makes addFault reject the file; the
        // optional one is listed under its caption.
        if (mandatory)
            line = (m_english ? QStringLiteral("Aborted - ") : QStringLiteral("Verwerp agv alfakarakters - ")) + line
                   + QLatin1Char('/') + m_name;
        addFault(line, true);
        value.clear();
    }
    if (value.isEmpty())
        return QString();
    if (value.size() > maxLength) {
        addFault(caption
                     + (m_english ? QStringLiteral(" - Value is too long.  Please correct")
                                  : QStringLiteral(" - Getal is te lank. Stel reg"))
                     + QLatin1Char('/') + m_name,
                 true);
        return value.left(maxLength);
    }
    return value;
}

// The value is written first, so TEKSSTRING reports an empty one and the format check can skip it.
// The check looks at the value as given, before any cut: with a limit of 13, a number of 14 digits
// is written as its first 13 and reported.
QString DeclarationFields::identityNumber(int maxLength, int recordNo, const QString &caption, const QString &value)
{
    const QString written = TEKSSTRING(maxLength, recordNo, caption, value, true);
    const QString number = value.trimmed();
    if (!number.isEmpty() && (!allDigits(number) || number.size() > maxLength))
        addFault(caption
                     + (m_english ? QStringLiteral(" - Not a number of 1 to %1 digits: ")
                                  : QStringLiteral(" - Nie 'n nommer van 1 tot %1 syfers nie: "))
                           .arg(maxLength)
                     + number + QLatin1Char('/') + m_name + QLatin1Char('/') + QString::number(recordNo),
                 false);
    return written;
}

}  // namespace kv::returns
