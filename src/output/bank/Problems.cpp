/*
 * Checks the texts, numbers and boxes that go into a bank file and gathers what is wrong as a list
 * of problems. A FileChecks writes into a Problems list it does not own, and its checks never stop
 * the caller: those that return a value return one on failure too, so the list, not the result,
 * tells whether the file is good. Problems keeps entries in the order found and sorts them only
 * when lines() turns them into text.
 */
#include "output/bank/Problems.h"

#include "output/bank/Formatters.h"

#include <algorithm>

namespace kv::bank {

namespace {

// The characters that Windows-1252 puts at 0x80 to 0x9F; the rest of its
// upper half is Latin-1 itself.
constexpr char16_t kUpperControls[] = {0x20AC, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030,
                                       0x0160, 0x2039, 0x0152, 0x017D, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                       0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x017E, 0x0178};

// Takes one UTF-16 unit at a time, so each half of a surrogate pair is refused. Units 0x80 to 0x9F
// are refused as well, as the table holds none of them; the order of the table does not matter.
bool inWindows1252(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return true;
    return std::find(std::begin(kUpperControls), std::end(kUpperControls), c) != std::end(kUpperControls);
}

bool isLineBreak(QChar c)
{
    return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

// CR and LF count as control characters here too, so text() has to test for line breaks first.
bool isControl(char16_t c)
{
    return c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F);
}

bool isDigit(QChar c)
{
    // Compares with ASCII digits only; QChar's own isDigit would also accept the digits of other
    // scripts.
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

QString quoted(QChar c)
{
    return QStringLiteral("\"%1\"").arg(c);
}

}  // namespace

QString Problem::line() const
{
    // The texts go in through one arg() call, so a "%1" typed into a name is not taken for a
    // placeholder.
    return field.isEmpty() ? QStringLiteral("%1: %2").arg(where, text)
                           : QStringLiteral("%1, %2: %3").arg(where, field, text);
}

void Problems::add(const QString &where, const QString &field, const QString &text, bool blankable)
{
    m_list.push_back({where, field, text, blankable});
}

bool Problems::onlyBlankable() const
{
    // all_of is true for an empty list, hence the separate test.
    return !m_list.empty() && std::all_of(m_list.begin(), m_list.end(), [](const Problem &p) { return p.blankable; });
}

QStringList Problems::lines() const
{
    // Grouped by where, the groups in the order they were first met, each
    // group by field: the fields of one record are not checked in any
    // fixed order.
    std::vector<const Problem *> ordered;
    for (const Problem &p : m_list)
        ordered.push_back(&p);
    // Each `where` is ranked by its first place in m_list, which the sort leaves alone because it
    // moves pointers. Found in the order Employee 7 net pay, Company name, Employee 7 account
    // number, the ranks are 0, 1 and 0, so both lines of Employee 7 come first, account number
    // before net pay. The stable sort keeps problems with the same place and field in the order
    // found.
    std::stable_sort(ordered.begin(), ordered.end(), [this](const Problem *a, const Problem *b) {
        const auto first = [this](const QString &where) {
            return std::find_if(m_list.begin(), m_list.end(), [&](const Problem &p) { return p.where == where; });
        };
        if (a->where != b->where)
            return first(a->where) < first(b->where);
        return a->field < b->field;
    });
    QStringList out;
    for (const Problem *p : ordered)
        out << p->line();
    return out;
}

QString FileChecks::text(const QString &where, const QString &field, const QString &value, bool nameOrReference)
{
    QString out = value;
    QString foreign, control;
    bool comma = false, lineBreak = false;
    const bool csv = m_kind == TextKind::Csv;
    // Only names and references of a comma-separated file may have characters replaced; in other
    // texts a comma or line break can only be listed.
    const bool blankable = csv && nameOrReference;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QChar c = out.at(i);
        const char16_t u = c.unicode();
        // Plain printable ASCII needs no further test. A comma gets past this line only in a
        // comma-separated file, while a line break gets past it in each kind.
        if ((u >= 0x20 && u < 0x7F && u != u',') || (u == u',' && !csv))
            continue;
        if (u == u',' || isLineBreak(c)) {
            // One character replaces one, so a field padded beforehand keeps its width. Nothing is
            // listed in this case.
            if (blankable && m_commas == CommaRule::Blank)
                out[i] = QLatin1Char(' ');
            else
                (u == u',' ? comma : lineBreak) = true;
        } else if (isControl(u)) {
            // Only the first control character is kept, as its decimal code: a tab is reported as
            // 9.
            if (control.isEmpty())
                control = QString::number(u);
        } else if (m_kind != TextKind::Xml && !inWindows1252(u) && foreign.isEmpty()) {
            // Both halves of a surrogate pair are kept so that the message shows the whole
            // character. The second half then finds `foreign` filled and is passed over.
            const bool pair = c.isHighSurrogate() && i + 1 < out.size();
            foreign = pair ? out.mid(i, 2) : QString(c);
        }
    }
    // One text can add up to three problems. Only this one carries the blankable mark, so a
    // control or foreign character in the same text makes onlyBlankable() false.
    if (comma || lineBreak) {
        const QString what = comma && lineBreak ? QStringLiteral("a comma and a line break")
                             : comma            ? QStringLiteral("a comma")
                                                : QStringLiteral("a line break");
        m_problems.add(where, field, QStringLiteral("holds %1, which would split the line").arg(what), blankable);
    }
    if (!control.isEmpty())
        m_problems.add(where, field, QStringLiteral("holds a control character (code %1)").arg(control));
    if (!foreign.isEmpty())
        m_problems.add(where, field,
                       QStringLiteral("holds \"%1\", which the file's character set cannot carry").arg(foreign));
    return out;
}

// The digits of an account, card or branch number, or -1 (listed) when it
// holds anything but digits, blanks and dashes; none at all is listed too.
int FileChecks::accountDigitCount(const QString &where, const QString &field, const QString &value)
{
    int digits = 0;
    for (const QChar c : value) {
        if (isDigit(c)) {
            ++digits;
        } else if (c != QLatin1Char(' ') && c != QLatin1Char('-')) {
            m_problems.add(where, field,
                           QStringLiteral("holds %1; only digits, blanks and dashes may stand in it").arg(quoted(c)));
            // Stops at the first wrong character, so a value is listed once however many it holds.
            // The -1 keeps callers from judging its length as well.
            return -1;
        }
    }
    // A value of only blanks and dashes, such as "--", has no digits and is listed as empty too.
    if (digits == 0)
        m_problems.add(where, field, QStringLiteral("is empty"));
    return digits;
}

QString FileChecks::accountAsTyped(const QString &where, const QString &field, const QString &value, int width)
{
    // Width is measured in characters here: "12-34" is too long for 4 places, though accountDigits
    // would count 4 digits and let it fit. Testing for a count above 0 avoids listing a bad or
    // empty value twice.
    if (accountDigitCount(where, field, value) > 0 && width > 0 && value.size() > width)
        m_problems.add(where, field,
                       QStringLiteral("has %1 characters; the file holds %2").arg(value.size()).arg(width));
    return value;
}

QString FileChecks::accountDigits(const QString &where, const QString &field, const QString &value, int width)
{
    const int digits = accountDigitCount(where, field, value);
    if (width > 0 && digits > width)
        m_problems.add(where, field, QStringLiteral("has %1 digits; the file holds %2").arg(digits).arg(width));
    // The count is -1 for a value already listed, so qMax keeps a negative width from reaching
    // DigitsZeroFill when the width is left open.
    return DigitsZeroFill(width > 0 ? width : qMax(digits, 0), value);
}

QString FileChecks::number(const QString &where, const QString &field, qint64 value, int width)
{
    // Negative values are tested first, so a value gets one of the two messages and never both.
    if (value < 0)
        m_problems.add(where, field, QStringLiteral("%1 is negative").arg(value));
    else if (!FitsWidth(value, width))
        m_problems.add(where, field, QStringLiteral("%1 does not fit its %2 places").arg(value).arg(width));
    return IntZeroFill(width, value);
}

QString FileChecks::amount(const QString &where, const QString &field, const QString &text, int width)
{
    // Only checks the length; filling up to the width is left to the caller.
    if (text.size() > width)
        m_problems.add(where, field, QStringLiteral("%1 does not fit its %2 places").arg(text).arg(width));
    return text;
}

void FileChecks::required(const QString &box, const QString &value)
{
    // Only an empty text counts as missing: a box holding a single blank passes.
    if (value.isEmpty())
        m_problems.add(boxWhere(box), QString(), QStringLiteral("is empty"));
}

void FileChecks::exactLength(const QString &box, const QString &value, int length)
{
    if (value.size() != length)
        m_problems.add(boxWhere(box), QString(),
                       QStringLiteral("must have exactly %1 characters, not %2").arg(length).arg(value.size()));
}

void FileChecks::exactDigits(const QString &box, const QString &value, int length)
{
    // True for an empty text as well, so it is the length test that catches an empty box.
    const bool digits = std::all_of(value.begin(), value.end(), isDigit);
    if (value.size() != length || !digits)
        m_problems.add(boxWhere(box), QString(), QStringLiteral("must be %1 digits, not \"%2\"").arg(length).arg(value));
}

qint64 FileChecks::wholeNumber(const QString &box, const QString &value, qint64 low, qint64 high)
{
    const QString trimmed = value.trimmed();
    // At most 18 digits are let through, and the largest such number is below the limit of qint64,
    // so the conversion cannot overflow. Signs are not digits: "+5" and "-5" are refused, while "
    // 42 " is trimmed and read as 42.
    bool ok = !trimmed.isEmpty() && trimmed.size() <= 18 && std::all_of(trimmed.begin(), trimmed.end(), isDigit);
    const qint64 number = ok ? trimmed.toLongLong() : 0;
    if (!ok || number < low || number > high) {
        m_problems.add(boxWhere(box), QString(),
                       QStringLiteral("must be a whole number from %1 to %2, not \"%3\"").arg(low).arg(high).arg(value));
        // Zero may also be a valid answer when `low` allows it, so callers must look at the
        // problem list to tell failure apart.
        return 0;
    }
    return number;
}

// lines() groups by this exact text, so each check of one box must use the same label.
QString boxWhere(const QString &label)
{
    return QStringLiteral("Box \"%1\"").arg(label);
}

QString companyWhere()
{
    return QStringLiteral("Company");
}

}  // namespace kv::bank
