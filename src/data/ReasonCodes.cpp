/*
 * Looks a reason up by scanning the header's table for the exact code, then builds the text from
 * the entry found. The lookup functions and the check on a stored reason share that one scan, so a
 * code the table lacks gives an empty text or false.
 */
#include "data/ReasonCodes.h"

namespace kv::data {

namespace {

const ReasonCode *find(const QString &code)
{
    for (const ReasonCode &reason : kReasonCodes)
        if (code == QLatin1String(reason.code))
            return &reason;
    return nullptr;
}

QString joined(const ReasonCode &reason, bool english)
{
    return QString::fromLatin1(reason.code) + QStringLiteral(" - ")
           + QString::fromUtf8(english ? reason.english : reason.afrikaans);
}

}  // namespace

QString reasonText(const QString &code, bool english)
{
    const ReasonCode *reason = find(code);
    return reason ? joined(*reason, english) : QString();
}

QString reasonWords(const QString &code, bool english)
{
    const ReasonCode *reason = find(code);
    return reason ? QString::fromUtf8(english ? reason->english : reason->afrikaans) : QString();
}

QStringList reasonTexts(bool english)
{
    QStringList texts;
    for (const ReasonCode &reason : kReasonCodes)
        texts << joined(reason, english);
    return texts;
}

QString reasonCodeOf(const QString &stored)
{
    return stored.left(2);
}

bool isIt3aReason(const QString &code)
{
    return code != kNoReasonCode && find(code);
}

bool reasonWordsAgree(const QString &stored)
{
    const ReasonCode *reason = find(reasonCodeOf(stored));
    if (!reason)
        return false;
    // Of "03 - independent contractor" the words left are "independent contractor", which agree
    // because case is ignored. Only one leading dash is dropped, and "03" or "03 -" alone leaves
    // no words and agrees too.
    QString words = stored.mid(2).trimmed();
    if (words.startsWith(QLatin1Char('-')))
        words = words.mid(1).trimmed();
    return words.isEmpty() || words.compare(QString::fromUtf8(reason->english), Qt::CaseInsensitive) == 0
           || words.compare(QString::fromUtf8(reason->afrikaans), Qt::CaseInsensitive) == 0;
}

}  // namespace kv::data
