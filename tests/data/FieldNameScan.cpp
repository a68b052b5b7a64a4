/*
 * Finds the places where C++ source text names a dataset field and checks that the dataset's table
 * has such a field. It works on the text with patterns, without a compiler. addFile() stores each
 * source; uses() first learns from every file what others may need, then finds the helper
 * functions, and only then scans file by file, tying names to cursors before it collects uses.
 * misses() compares the uses with the registered layouts. A cursor whose table cannot be told is
 * left open, and its fields are then checked against all known names.
 */
#include "FieldNameScan.h"

#include <QRegularExpression>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace kv::test {
namespace {

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Names collected from sources are stored in this form and looked up in this form, so both sides
// of a comparison have to pass through here.
QString folded(const QString &name)
{
    return name.toCaseFolded();
}

// ---------------------------------------------------------------------------
// A source file with its comments blanked out, so that a commented-out line
// is not read; `shape` also blanks the insides of literals, so that braces
// and parentheses are counted on code alone. Positions are the same in all.

struct Source {
    QString name;
    // Literals are still readable here, so names are taken from this text.
    QString code;
    // The quotes themselves stay and only what is between them is blanked, so literals can still
    // be located here and brackets inside them do not count.
    QString shape;
    // The inner texts of the string literals in source order, with escapes left as written. They
    // are searched for SQL column names.
    QStringList literals;
    // The offset of the first character of each line, ascending and starting with 0. lineOf()
    // searches it by halves and needs that order.
    std::vector<qsizetype> lineStarts;
    std::vector<std::pair<qsizetype, qsizetype>> blocks;  // { } pairs

    int lineOf(qsizetype pos) const
    {
        return int(std::upper_bound(lineStarts.begin(), lineStarts.end(), pos) - lineStarts.begin());
    }
    // The innermost { } block around `pos`, the whole file at its top.
    std::pair<qsizetype, qsizetype> blockAround(qsizetype pos) const
    {
        // A start of 0 is also the sign for "not inside any block", which the callers test for.
        // Among the blocks that contain `pos`, the one that opens last is the innermost.
        std::pair<qsizetype, qsizetype> best{0, code.size()};
        for (const auto &b : blocks)
            if (b.first < pos && pos < b.second && b.first >= best.first)
                best = b;
        return best;
    }
    // The position of the bracket that closes the one at `open` (in shape).
    qsizetype closing(qsizetype open) const
    {
        // Only brackets of the same kind as the first are counted, which is enough for balanced
        // code. If the bracket is never closed, the result is the length of the text, so a caller
        // may cut up to it but must not read the character there.
        const QChar o = shape[open];
        const QChar c = o == QLatin1Char('(') ? QLatin1Char(')') : o == QLatin1Char('{') ? QLatin1Char('}') : QLatin1Char(']');
        int depth = 0;
        for (qsizetype i = open; i < shape.size(); ++i) {
            if (shape[i] == o)
                ++depth;
            else if (shape[i] == c && --depth == 0)
                return i;
        }
        return shape.size();
    }
};

// Line breaks are kept and nothing is removed, so offsets and line numbers stay equal in the
// original, `code` and `shape`. `to` is exclusive and may lie past the end.
void blank(QString &text, qsizetype from, qsizetype to)
{
    for (qsizetype k = from; k < to && k < text.size(); ++k)
        if (text[k] != QLatin1Char('\n'))
            text[k] = QLatin1Char(' ');
}

bool rawStringAt(const QString &t, qsizetype i)
{
    if (t[i] != QLatin1Char('R') || i + 1 >= t.size() || t[i + 1] != QLatin1Char('"'))
        return false;
    // Walking back over the word shows whether the R belongs to a longer name. In u8R"( the part
    // before it is u8, an encoding prefix, but in BAR"( it is BA and the quote opens an ordinary
    // string.
    qsizetype start = i;
    while (start > 0 && isWordChar(t[start - 1]))
        --start;
    const QString prefix = t.mid(start, i - start);
    return prefix.isEmpty() || prefix == u"u8" || prefix == u"u" || prefix == u"U" || prefix == u"L";
}

// Goes through the text once and handles each comment or literal as a whole. That way a // inside
// a string does not start a comment, and a quote inside a comment does not start a string. Lines
// and brace pairs are worked out afterwards.
Source readSource(const QString &name, const QString &text)
{
    Source s;
    s.name = name;
    s.code = text;
    s.shape = text;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text[i];
        const QChar next = i + 1 < n ? text[i + 1] : QChar();
        if (c == QLatin1Char('/') && next == QLatin1Char('/')) {
            // The comment ends before the line break, which is then read as ordinary text. Without
            // a line break it runs to the end of the text.
            qsizetype end = text.indexOf(QLatin1Char('\n'), i);
            end = end < 0 ? n : end;
            blank(s.code, i, end);
            blank(s.shape, i, end);
            i = end;
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            qsizetype end = text.indexOf(QLatin1String("*/"), i + 2);
            end = end < 0 ? n : end + 2;
            blank(s.code, i, end);
            blank(s.shape, i, end);
            i = end;
        } else if (rawStringAt(text, i)) {
            // The delimiter is what stands between the quote and the parenthesis. In R"re(a)b)re"
            // it is re, so only )re" ends the literal and the text is a)b.
            const qsizetype open = text.indexOf(QLatin1Char('('), i + 2);
            const QString delimiter = text.mid(i + 2, open - i - 2);
            qsizetype end = text.indexOf(QLatin1Char(')') + delimiter + QLatin1Char('"'), open);
            end = end < 0 ? n : end;
            s.literals << text.mid(open + 1, end - open - 1);
            blank(s.shape, open + 1, end);
            // Jumps over the closing parenthesis, the delimiter and the quote, hence the
            // delimiter's length plus 2.
            i = end + delimiter.size() + 2;
        } else if (c == QLatin1Char('"')) {
            qsizetype j = i + 1;
            // A backslash takes the next character with it, so \" does not end the string. The
            // line break is a limit too: a quote that is never closed cannot swallow the rest of
            // the source.
            while (j < n && text[j] != QLatin1Char('"') && text[j] != QLatin1Char('\n'))
                j += text[j] == QLatin1Char('\\') ? 2 : 1;
            s.literals << text.mid(i + 1, j - i - 1);
            blank(s.shape, i + 1, j);
            i = j + 1;
        } else if (c == QLatin1Char('\'') && !(i > 0 && text[i - 1].isLetterOrNumber())) {
            // Character literals are blanked in `shape` like strings, so that '{' is not counted
            // as a brace, but they are not added to `literals`. The quote in a number such as
            // 1'000 does not start one.
            qsizetype j = i + 1;
            while (j < n && text[j] != QLatin1Char('\'') && text[j] != QLatin1Char('\n'))
                j += text[j] == QLatin1Char('\\') ? 2 : 1;
            blank(s.shape, i + 1, j);
            i = j + 1;
        } else {
            ++i;
        }
    }
    s.lineStarts.push_back(0);
    for (qsizetype k = 0; k < n; ++k)
        if (text[k] == QLatin1Char('\n'))
            s.lineStarts.push_back(k + 1);
    // The stack holds the braces still open. A block is recorded when it closes, so inner blocks
    // come before the ones around them. A closing brace without a partner is ignored, and an open
    // one that never closes gives no block.
    std::vector<qsizetype> open;
    for (qsizetype k = 0; k < n; ++k) {
        if (s.shape[k] == QLatin1Char('{')) {
            open.push_back(k);
        } else if (s.shape[k] == QLatin1Char('}') && !open.empty()) {
            s.blocks.emplace_back(open.back(), k);
            open.pop_back();
        }
    }
    return s;
}

// ---------------------------------------------------------------------------
// Small readers of the code at a position.

qsizetype skipSpaces(const QString &t, qsizetype p)
{
    // Returns the length of the text when only spaces follow, so callers have to check before they
    // read the character.
    while (p < t.size() && t[p].isSpace())
        ++p;
    return p;
}

qsizetype skipSpacesBack(const QString &t, qsizetype p)
{
    // The result is one past the last character that is not a space; that character is therefore
    // at the result minus 1.
    while (p > 0 && t[p - 1].isSpace())
        --p;
    return p;
}

bool startsAt(const QString &t, qsizetype p, QLatin1String word)
{
    // The character after the word must not continue it, so QString is not found at the start of
    // QStringLiteral. What stands before `p` is not examined.
    return QStringView(t).mid(p).startsWith(word) && (p + word.size() >= t.size() || !isWordChar(t[p + word.size()]));
}

// An identifier with its namespace qualifiers ("data::Formdata").
QString identifierAt(const QString &t, qsizetype p, qsizetype *end)
{
    auto startsName = [&t](qsizetype q) { return q < t.size() && (t[q].isLetter() || t[q] == QLatin1Char('_')); };
    if (!startsName(p))
        return QString();
    qsizetype q = p;
    // The two colons are taken only if a name follows them. `*end` is written on success alone, so
    // callers set it beforehand.
    for (;;) {
        while (q < t.size() && isWordChar(t[q]))
            ++q;
        if (QStringView(t).mid(q, 2) == u"::" && startsName(q + 2))
            q += 2;
        else
            break;
    }
    *end = q;
    return t.mid(p, q - p);
}

// Takes off an empty call and the qualifiers: data::fd() becomes fd.
QString lastSegment(QString part)
{
    if (part.endsWith(QLatin1String("()")))
        part.chop(2);
    const qsizetype colons = part.lastIndexOf(QLatin1String("::"));
    return colons < 0 ? part : part.mid(colons + 2);
}

// A chain of members read forward: "fd", "Table16" for `fd.Table16`; an
// empty pair of parentheses stays with its part ("fd()").
// A string literal (with its wrapper) or an identifier at `p`.
struct Token {
    // For a literal the text between its quotes, for an identifier the name with its qualifiers.
    QString text;
    bool literal = false;  // a quoted string, else an identifier
    // One past the whole token, with any wrapper's closing parenthesis and any literal suffix
    // included, so the caller can see what follows the argument.
    qsizetype end = 0;
};
// Declared ahead because chainForward() reads a component's name from a call's argument with it.
std::optional<Token> tokenAt(const QString &t, qsizetype p);

// The ")" that closes the "(" at `open`, past the literals inside.
qsizetype closingParen(const QString &t, qsizetype open)
{
    // This works on the code text, where literals are still filled in, and so has to step over
    // them itself. An unclosed parenthesis gives the last position, so that the caller's step past
    // it stays within the text.
    int depth = 0;
    for (qsizetype q = open; q < t.size(); ++q) {
        const QChar c = t[q];
        if (c == QLatin1Char('"')) {
            for (++q; q < t.size() && t[q] != QLatin1Char('"'); ++q)
                if (t[q] == QLatin1Char('\\'))
                    ++q;
        } else if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')') && --depth == 0) {
            return q;
        }
    }
    return t.size() - 1;
}

// Follows names joined by . or -> and returns them in order. For data::fd().Table16->RecordCount()
// the parts are data::fd(), Table16 and RecordCount(). `*end` is set after each part and stays
// untouched if there is none.
QStringList chainForward(const QString &t, qsizetype p, qsizetype *end)
{
    QStringList parts;
    qsizetype q = skipSpaces(t, p);
    for (;;) {
        qsizetype after = q;
        QString part = identifierAt(t, q, &after);
        if (part.isEmpty())
            break;
        q = after;
        const qsizetype paren = skipSpaces(t, q);
        if (paren < t.size() && t[paren] == QLatin1Char('(')) {
            // A call is a part of its own, "f()" whatever its arguments;
            // fd.table(QStringLiteral("Table16")) names the component.
            const qsizetype close = closingParen(t, paren);
            // Only table("X") and dataSet("X") with a lone literal are replaced by the component
            // they name. Any other call keeps its own name with (), so it cannot be mistaken for a
            // member.
            std::optional<Token> component = tokenAt(t, paren + 1);
            if ((part == u"table" || part == u"dataSet") && component && component->literal
                && skipSpaces(t, component->end) == close)
                part = component->text;
            else
                part += QLatin1String("()");
            q = close + 1;
        }
        parts << part;
        *end = q;
        const qsizetype sep = skipSpaces(t, q);
        // A dot before a digit does not lead to a member.
        if (sep < t.size() && t[sep] == QLatin1Char('.') && !(sep + 1 < t.size() && t[sep + 1].isDigit()))
            q = sep + 1;
        else if (QStringView(t).mid(sep, 2) == u"->")
            q = sep + 2;
        else
            break;
        q = skipSpaces(t, q);
    }
    return parts;
}

// The chain that ends at `end` (the position of the "." or "->" that follows
// it), read backwards; `(*x)` is read as x.
QStringList chainBackward(const Source &s, qsizetype end)
{
    const QString &t = s.code;
    QStringList parts;
    qsizetype p = end;
    // Each round takes one part, from right to left, and puts it in front, so the result is in
    // source order.
    for (;;) {
        p = skipSpacesBack(t, p);
        QString call;
        if (p > 0 && t[p - 1] == QLatin1Char(')')) {
            const qsizetype inner = skipSpacesBack(t, p - 1);
            // An empty pair of parentheses belongs to the name before it, which is read further
            // down in the same round.
            if (inner > 0 && t[inner - 1] == QLatin1Char('(')) {
                call = QStringLiteral("()");
                p = inner - 1;
            } else if (parts.isEmpty()) {
                // A filled pair directly before the access is accepted only in the form (*chain),
                // and the chain must fill it completely. Otherwise the cursor cannot be told and
                // the result is empty.
                int depth = 0;
                qsizetype open = p - 1;
                for (; open >= 0; --open) {
                    if (s.shape[open] == QLatin1Char(')'))
                        ++depth;
                    else if (s.shape[open] == QLatin1Char('(') && --depth == 0)
                        break;
                }
                const qsizetype star = skipSpaces(t, open + 1);
                if (open < 0 || t[star] != QLatin1Char('*'))
                    return {};
                qsizetype chainEnd = 0;
                const QStringList inside = chainForward(t, star + 1, &chainEnd);
                if (inside.isEmpty() || skipSpaces(t, chainEnd) != p - 1)
                    return {};
                return inside;
            } else {
                // A call with arguments further to the left ends the walk; the parts already read
                // are kept.
                break;
            }
        }
        qsizetype start = p;
        // Qualifiers are taken along two colons at a time, so a single colon, as in a conditional
        // expression, ends the name.
        while (start > 0 && (isWordChar(t[start - 1])
                             || (t[start - 1] == QLatin1Char(':') && start > 1 && t[start - 2] == QLatin1Char(':'))))
            start -= t[start - 1] == QLatin1Char(':') ? 2 : 1;
        if (start == p || t[start].isDigit())
            break;
        parts.prepend(t.mid(start, p - start) + call);
        p = skipSpacesBack(t, start);
        if (p > 0 && t[p - 1] == QLatin1Char('.'))
            --p;
        else if (p > 1 && t[p - 1] == QLatin1Char('>') && t[p - 2] == QLatin1Char('-'))
            p -= 2;
        else
            break;
    }
    // this->m_sheets is the same cursor as m_sheets and has to lead to the same binding.
    if (!parts.isEmpty() && parts.first() == u"this")
        parts.removeFirst();
    return parts;
}

// The closing of an argument: what may follow a literal that is the whole
// argument.
bool endsArgument(const QString &t, qsizetype p, const QString &closers)
{
    // With ",)" as closers, "A" followed by ) is accepted and "A" + x is not, since there the
    // literal is only part of the name.
    p = skipSpaces(t, p);
    return p < t.size() && closers.contains(t[p]);
}

// The plain QString has to stay behind the two QString:: functions. It also fits at the start of
// those, finds a colon where the parenthesis should be, and would end the attempt before they were
// tried.
const QLatin1String kWrappers[] = {
    QLatin1String("QStringLiteral"), QLatin1String("QLatin1StringView"), QLatin1String("QLatin1String"),
    QLatin1String("QString::fromLatin1"), QLatin1String("QString::fromUtf8"), QLatin1String("QStringView"),
    QLatin1String("QString"),
};


// Wrappers may be nested, as in QString(QLatin1String("A")), so the inside is read by the same
// function. A wrapper that holds more than one token gives nothing. What follows the token is not
// judged here; callers check its end.
std::optional<Token> tokenAt(const QString &t, qsizetype p)
{
    p = skipSpaces(t, p);
    for (QLatin1String wrapper : kWrappers) {
        if (!startsAt(t, p, wrapper))
            continue;
        const qsizetype paren = skipSpaces(t, p + wrapper.size());
        if (paren >= t.size() || t[paren] != QLatin1Char('('))
            return std::nullopt;
        std::optional<Token> inner = tokenAt(t, paren + 1);
        if (!inner)
            return std::nullopt;
        const qsizetype close = skipSpaces(t, inner->end);
        if (close >= t.size() || t[close] != QLatin1Char(')'))
            return std::nullopt;
        // The inner token now ends after the wrapper's parenthesis, so for the caller the wrapper
        // is part of it.
        inner->end = close + 1;
        return inner;
    }
    if (p < t.size() && t[p] == QLatin1Char('u') && p + 1 < t.size() && t[p + 1] == QLatin1Char('"'))
        ++p;
    if (p < t.size() && t[p] == QLatin1Char('"')) {
        const qsizetype close = t.indexOf(QLatin1Char('"'), p + 1);
        if (close < 0)
            return std::nullopt;
        const QString text = t.mid(p + 1, close - p - 1);
        // The text of a literal with an escape differs from its value, so such a literal is not
        // used as a name at all.
        if (text.contains(QLatin1Char('\\')) || text.contains(QLatin1Char('\n')))
            return std::nullopt;
        qsizetype end = close + 1;
        if (QStringView(t).mid(end, 3) == u"_L1")
            end += 3;
        else if (QStringView(t).mid(end, 2) == u"_s")
            end += 2;
        return Token{text, true, end};
    }
    qsizetype end = p;
    const QString word = identifierAt(t, p, &end);
    if (word.isEmpty())
        return std::nullopt;
    return Token{word, false, end};
}

// A braced list of literals at `p` ("{"A", "B"}" or QStringList{...}).
std::optional<QStringList> literalListAt(const QString &t, qsizetype p, qsizetype *end)
{
    // Every element must be a literal; a single variable or an empty list gives no result. A comma
    // before the closing brace is accepted. The 11 is the length of the word QStringList.
    p = skipSpaces(t, p);
    if (startsAt(t, p, QLatin1String("QStringList")))
        p = skipSpaces(t, p + 11);
    if (p >= t.size() || t[p] != QLatin1Char('{'))
        return std::nullopt;
    QStringList names;
    qsizetype q = p + 1;
    for (;;) {
        std::optional<Token> token = tokenAt(t, q);
        if (!token || !token->literal)
            return std::nullopt;
        names << token->text;
        q = skipSpaces(t, token->end);
        if (q < t.size() && t[q] == QLatin1Char(','))
            q = skipSpaces(t, q + 1);
        if (q < t.size() && t[q] == QLatin1Char('}')) {
            *end = q + 1;
            return names;
        }
    }
}

// The field names of a filter's text: plain words, [bracketed] and "quoted"
// names, outside 'text' values; not its words and/or/not/is/null nor a
// "%1" of a text still to be filled in.
QStringList filterFields(const QString &text)
{
    static const QSet<QString> words = {QStringLiteral("and"), QStringLiteral("or"), QStringLiteral("not"),
                                        QStringLiteral("is"), QStringLiteral("null")};
    QStringList fields;
    // For (Aktief = 'Aktief') and [Datum Uit] is null the result is Aktief and Datum Uit: the
    // quoted value and the filter's own words drop out. Each branch moves `i` past what it read.
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text[i];
        if (c == QLatin1Char('\'')) {
            for (++i; i < text.size(); ++i) {
                if (text[i] != QLatin1Char('\''))
                    continue;
                if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\''))
                    ++i;  // '' is a quote inside the text
                else
                    break;
            }
            ++i;
        } else if (c == QLatin1Char('[') || c == QLatin1Char('"')) {
            const qsizetype close = text.indexOf(c == QLatin1Char('[') ? QLatin1Char(']') : QLatin1Char('"'), i + 1);
            // A bracket or quote that is not closed ends the reading; the names found before it
            // are kept.
            if (close < 0)
                break;
            fields << text.mid(i + 1, close - i - 1);
            i = close + 1;
        } else if (c == QLatin1Char('%') || c.isDigit()) {
            // Numbers such as 12.5 and placeholders such as %1 are skipped as a whole, so their
            // letters and digits do not turn into names.
            for (++i; i < text.size() && (text[i].isLetterOrNumber() || text[i] == QLatin1Char('.')); ++i) {
            }
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            const qsizetype start = i;
            while (i < text.size() && isWordChar(text[i]))
                ++i;
            const QString word = text.mid(start, i - start);
            if (!words.contains(word.toLower()))
                fields << word;
        } else {
            ++i;
        }
    }
    return fields;
}

// The patterns see "if (x) {" as the definition of a function called if, and "return (x" as a name
// being set. Checking against this set takes such matches out.
const QSet<QString> &keywords()
{
    static const QSet<QString> words = {
        QStringLiteral("if"), QStringLiteral("while"), QStringLiteral("for"), QStringLiteral("switch"),
        QStringLiteral("return"), QStringLiteral("sizeof"), QStringLiteral("else"), QStringLiteral("case"),
        QStringLiteral("new"), QStringLiteral("delete"), QStringLiteral("throw"), QStringLiteral("co_return"),
        QStringLiteral("using"), QStringLiteral("typedef"), QStringLiteral("operator"), QStringLiteral("goto"),
        QStringLiteral("catch"), QStringLiteral("decltype"), QStringLiteral("static_cast"),
    };
    return words;
}

// Written as alternatives for insertion into other patterns, so every use has to stand within a
// group.
const QString kCursorTypes = QStringLiteral("DataSet|Table|ClientDataSet|Query");
// The group captures nothing. The parameter's name that follows it therefore keeps the capture
// number that the surrounding pattern counts on.
const QString kNameTypes = QStringLiteral(
    R"((?:const\s+char\s*\*\s*(?:const\s+)?|const\s+QString\s*&\s*|QLatin1String\s+|QLatin1StringView\s+|QStringView\s+|QAnyStringView\s+))");

}  // namespace

// ---------------------------------------------------------------------------

struct FieldNameScan::Impl {
    FieldNameRegistry registry;
    // `definitions` and the file scopes point into this vector. Adding a source can move its
    // elements, so uses() rebuilds the definitions before it uses them.
    std::vector<Source> sources;

    // What a file tells the others.
    QSet<QString> headerFormdataNames;              // TFormdata members and accessors of headers
    // A constant may be declared with different values in several headers. All are kept, and a
    // name is used only when there is exactly one.
    QHash<QString, QSet<QString>> headerConstants;  // a header's constant -> its values in the tree
    // A function that hands a field name it is given to a cursor it is
    // given (or to a report field of no cursor): text(staff, "Naam"),
    // field(band, left, top, width, QStringLiteral("Nommer"), &sheets).
    struct Helper {
        QString file;       // that defines it
        int nameIndex = 0;  // of the parameter that is the field name
        int cursorIndex = -1;  // of the cursor's parameter; -1: none told
        // A call with more arguments than this cannot be meant for the helper, while fewer may be
        // due to default values.
        int parameters = 0;
    };
    // The key is the bare function name, so one entry can hold helpers from several files or with
    // different parameter positions.
    QHash<QString, QList<Helper>> helpers;
    QHash<QString, QStringList> includes;        // file -> the headers it includes
    QHash<QString, QSet<QString>> declarations;  // header -> the functions it declares
    QHash<QString, QSet<QString>> headersIncluded;  // file -> the scanned headers it includes
    // Filled on demand. The reference points into `headersIncluded`, and the next call may add to
    // that table, so it must be copied if it is needed longer.
    const QSet<QString> &headersOf(const QString &file);
    struct Definition {
        QString name;
        const Source *source = nullptr;
        QStringList parameters;
        qsizetype body = 0;  // its "{"
    };
    std::vector<Definition> definitions;
    // Kept in folded form and filled by every file's scan. It is read only once all files are
    // done, so the order of the files does not matter.
    QSet<QString> memoryFields;                    // in-memory fields, SQL column names

    // A name known in a file from its declaration to the end of its scope.
    struct Scoped {
        QString name;
        qsizetype pos = 0;
        // A position belongs to the scope from scopeStart up to but not including scopeEnd. A name
        // of the whole file has 0 and the length of the text.
        qsizetype scopeStart = 0;
        qsizetype scopeEnd = 0;
    };
    struct Binding : Scoped {
        // The data module's member, or empty if only the table is told. It matters because a
        // component can have a layout that differs from its table's.
        QString component;
        // More than one table means that the cursor may stand on any of them, for example a
        // parameter that is given different tables.
        QStringList tables;
    };
    struct Constant : Scoped {
        QStringList values;
    };
    struct OnePartHelper {
        QString name;
        QStringList chain;  // the cursor it reads
        qsizetype pos = 0;
    };
    // What is known about a cursor. One made by default stands for a cursor that cannot be told,
    // and the check then falls back on all known names.
    struct Receiver {
        QString component;
        QStringList tables;
        bool known() const { return !component.isEmpty() || !tables.isEmpty(); }
    };
    // Belongs to one file and is filled step by step in scanFile(); what other files need is kept
    // in Impl itself.
    struct FileScope {
        const Source *source = nullptr;
        QSet<QString> formdataNames;
        std::vector<Constant> constants;  // one literal each
        std::vector<Constant> lists;      // braced lists of literals
        QSet<QString> cursorNames;        // names declared with a cursor type
        QSet<QString> rangeVariables;     // variables of range-for loops
        QSet<QString> keywords;           // texts the file compares with ==: no field names
        QHash<QString, QList<Helper>> helpers;  // the helpers known here
        std::vector<Binding> bindings;
        std::vector<OnePartHelper> oneParts;
        QHash<QString, Receiver> accessors;  // functions that return a told cursor
    };

    // The stored result of the last scan. Empty means that a scan is needed.
    QList<FieldUse> uses;

    void learn(const Source &s);
    void findHelpers();
    bool addHelper(const Definition &d, int nameIndex, int cursorIndex);
    void scanFile(const Source &s);
    void readConstants(FileScope &f);
    void bind(FileScope &f);
    void bindParameters(FileScope &f);
    void findAccessors(FileScope &f);
    void bindLambdas(FileScope &f);
    void readDefinitions(const FileScope &f);
    void findUses(const FileScope &f);
    void findCells(const FileScope &f);
    void findHelperCalls(const FileScope &f);

    std::optional<QStringList> namesAt(const FileScope &f, qsizetype p, qsizetype *end, qsizetype usePos) const;
    std::optional<QStringList> rangeNames(const FileScope &f, const QString &variable, qsizetype usePos) const;
    Receiver direct(const FileScope &f, const QStringList &parts) const;
    Receiver resolve(const FileScope &f, const QStringList &parts, qsizetype pos) const;
    Receiver cursorArgument(const FileScope &f, std::pair<qsizetype, qsizetype> argument, qsizetype pos) const;
    void addBinding(FileScope &f, const QString &name, qsizetype pos, const Receiver &r,
                    std::optional<std::pair<qsizetype, qsizetype>> scope = std::nullopt);
    void use(const FileScope &f, qsizetype pos, const QStringList &names, const Receiver &r);
    bool isTable(const QString &name) const { return registry.tableLayout(name) != nullptr; }
};

namespace {

// Where a name declared at `pos` is known: a member (m_x, and the forms' own
// Table1 or FirmaTable) and a name at namespace or class level in the whole
// file, a local in its block.
bool isOuterBlock(const Source &s, qsizetype open)
{
    // The pattern is tied to the end of the text just before the brace. "class A : public B" fits,
    // but "void f()" does not, because of its parentheses. At most 200 characters are looked at.
    static const QRegularExpression outer(
        QStringLiteral(R"re((?:\bnamespace(?:\s+[\w:]+)?|\bextern\s+"C"|\b(?:class|struct)\s+\w+[^;{}()]*)\s*$)re"));
    const qsizetype from = std::max<qsizetype>(0, open - 200);
    return outer.match(s.code.mid(from, open - from)).hasMatch();
}

std::pair<qsizetype, qsizetype> scopeOf(const Source &s, const QString &name, qsizetype pos)
{
    const auto block = s.blockAround(pos);
    // A block start of 0 means file level. The form of the name goes before the place: m_x or a
    // capital first letter is known in the whole file even if it was met inside a function. The
    // name must not be empty.
    if (name.startsWith(QLatin1String("m_")) || name.front().isUpper() || block.first == 0 || isOuterBlock(s, block.first))
        return {0, s.code.size()};
    return block;
}

// Picks the last declaration at or before `pos` whose scope contains it, so with declarations at
// 100 and 300, position 400 gets the one at 300. If there is none before, the first stored one
// after it serves, as for a member declared below the code that uses it. The pointer is valid only
// until the vector grows.
template <typename T>
const T *nearest(const std::vector<T> &items, const QString &name, qsizetype pos)
{
    const T *before = nullptr;
    const T *after = nullptr;
    for (const T &x : items) {
        if (x.name != name || pos < x.scopeStart || pos >= x.scopeEnd)
            continue;
        if (x.pos <= pos) {
            if (!before || x.pos > before->pos)
                before = &x;
        } else if (!after) {
            after = &x;
        }
    }
    return before ? before : after;
}

// The arguments of the call whose "(" is at `open`: their starts and ends.
std::vector<std::pair<qsizetype, qsizetype>> argumentsOf(const Source &s, qsizetype open)
{
    std::vector<std::pair<qsizetype, qsizetype>> args;
    const qsizetype close = s.closing(open);
    qsizetype start = open + 1;
    int depth = 0;
    // Commas count only outside nested brackets: f(a, g(b, c)) has two arguments. The brackets are
    // read from `shape`, so a comma inside a string does not split.
    for (qsizetype q = open + 1; q <= close && q < s.shape.size(); ++q) {
        const QChar c = s.shape[q];
        if (q == close || (depth == 0 && c == QLatin1Char(','))) {
            // An argument of spaces only is dropped, so f() gives an empty result and every
            // returned span has something in it.
            if (skipSpaces(s.code, start) < q)
                args.emplace_back(start, q);
            start = q + 1;
        } else if (c == QLatin1Char('(') || c == QLatin1Char('{') || c == QLatin1Char('[')) {
            ++depth;
        } else if (c == QLatin1Char(')') || c == QLatin1Char('}') || c == QLatin1Char(']')) {
            --depth;
        }
    }
    return args;
}

const QRegularExpression &constantPattern()
{
    // The first group is the name and the second the = or { that opens the value. The match ends
    // right after it, so constantValue() can start reading there.
    static const QRegularExpression constant(
        QStringLiteral(R"(\b(?:const|constexpr)\b[^;={}()\n]*?\b([A-Za-z_]\w*)\s*(?:\[\s*\])?\s*(=|\{))"));
    return constant;
}

// The literal a constant's declaration at `m` gives it, if it gives one.
std::optional<QString> constantValue(const QString &t, const QRegularExpressionMatch &m)
{
    // The literal has to be the whole value. "= QStringLiteral("A");" gives A, while "=
    // QStringLiteral("A") + x;" gives nothing, because the sign that must close the value does not
    // follow.
    std::optional<Token> value = tokenAt(t, m.capturedEnd());
    if (!value || !value->literal)
        return std::nullopt;
    const qsizetype after = skipSpaces(t, value->end);
    const QChar closer = m.captured(2) == u"{" ? QLatin1Char('}') : QLatin1Char(';');
    if (after >= t.size() || t[after] != closer)
        return std::nullopt;
    return value->text;
}

const QRegularExpression &formdataPattern()
{
    // Fits variables, parameters and functions returning the module by pointer or reference, and
    // captures the last part of a qualified name.
    static const QRegularExpression formdata(QStringLiteral(R"(\bTFormdata\s*[&*]\s*(?:\w+::)*(\w+))"));
    return formdata;
}

}  // namespace

FieldNameScan::FieldNameScan(FieldNameRegistry registry) : d(std::make_unique<Impl>())
{
    d->registry = std::move(registry);
}

// Defined here because Impl is complete only in this source, and the unique_ptr needs the complete
// type to delete it.
FieldNameScan::~FieldNameScan() = default;

void FieldNameScan::addFile(const QString &name, const QString &text)
{
    d->sources.push_back(readSource(name, text));
    // The stored uses no longer cover all sources, so the next call of uses() scans again from the
    // start.
    d->uses.clear();
}

// What a file tells every other: the data module's names and the constants
// its header declares, its field helpers.
void FieldNameScan::Impl::learn(const Source &s)
{
    const QString &t = s.code;
    const bool header = s.name.endsWith(QLatin1String(".h"));
    if (header) {
        for (auto it = formdataPattern().globalMatch(t); it.hasNext();)
            headerFormdataNames.insert(it.next().captured(1));
        for (auto it = constantPattern().globalMatch(t); it.hasNext();) {
            const auto m = it.next();
            const auto block = s.blockAround(m.capturedStart());
            // Only constants at file, namespace or class level are visible to other files; one
            // inside a function body in the header stays out.
            if (block.first != 0 && !isOuterBlock(s, block.first))
                continue;
            if (std::optional<QString> value = constantValue(t, m))
                headerConstants[m.captured(1)].insert(*value);
        }
    }
    // Only includes in quotes are followed. The path is kept as written and matched with the
    // scanned headers later.
    static const QRegularExpression include(QStringLiteral(R"re(#\s*include\s*"([^"]+)")re"));
    for (auto it = include.globalMatch(t); it.hasNext();)
        includes[s.name] << it.next().captured(1);
    if (header) {
        static const QRegularExpression declaration(
            QStringLiteral(R"((?<![\w.>:~])([A-Za-z_]\w*)\s*\([^;{}()]*(?:\([^()]*\)[^;{}()]*)*\)\s*(?:const\s*)?;)"));
        for (auto it = declaration.globalMatch(t); it.hasNext();)
            declarations[s.name].insert(it.next().captured(1));
    }
    static const QRegularExpression function(QStringLiteral(
        R"((?<![\w.>~])([A-Za-z_]\w*)\s*(\()[^(){};]*\)\s*(?:const\s*)?(?:override\s*)?(?:noexcept\s*)?(?:->\s*[\w:&*<> ]+)?\{)"));
    for (auto it = function.globalMatch(t); it.hasNext();) {
        const auto m = it.next();
        // Control statements have the same shape as a definition, a word with parentheses and a
        // brace, and are thrown out here.
        if (keywords().contains(m.captured(1)))
            continue;
        Definition d{m.captured(1), &s, {}, m.capturedEnd() - 1};
        for (const auto &[from, to] : argumentsOf(s, m.capturedStart(2)))
            d.parameters << t.mid(from, to - from).trimmed();
        // A function without parameters cannot be given a field name, so it can never be a helper.
        if (!d.parameters.isEmpty())
            definitions.push_back(d);
    }
}

namespace {

// The name of a cursor parameter ("" for another).
QString cursorParameter(const QString &parameter)
{
    // "const store::Table &staff" gives staff, while a cursor taken by value gives an empty text.
    // The kind of parameter and its name are thus tested in one step.
    static const QRegularExpression pattern(QStringLiteral(R"(^(?:const\s+)?(?:[\w:]+::)?(?:%1)\s*[&*]\s*(\w+)$)").arg(kCursorTypes));
    return pattern.match(parameter).captured(1);
}

// The name of a field-name parameter ("" for another).
QString nameParameter(const QString &parameter)
{
    // A default value is allowed, so "const QString &field = x" still gives field.
    static const QRegularExpression pattern(QStringLiteral(R"(^%1(\w+)(?:\s*=.*)?$)").arg(kNameTypes));
    return pattern.match(parameter).captured(1);
}

// An argument that is `name` itself, or `name` in a wrapper
// (QLatin1String(name), QString::fromLatin1(name)), or `*name`/`&name`.
bool argumentIs(const QString &argument, const QString &name)
{
    // Parameters of another kind are stored with an empty name, and those must not match anything.
    if (name.isEmpty())
        return false;
    QStringView a = QStringView(argument).trimmed();
    if (a.startsWith(u'*') || a.startsWith(u'&'))
        a = a.mid(1).trimmed();
    if (a == name)
        return true;
    const qsizetype open = a.indexOf(u'(');
    if (open <= 0 || !a.endsWith(u')'))
        return false;
    for (QChar c : a.first(open))
        if (!isWordChar(c) && c != QLatin1Char(':'))
            return false;
    // For QLatin1String(name) the text before the parenthesis is a plain, possibly qualified name
    // and the inside is exactly `name`. An expression such as f(name) + x does not end with the
    // parenthesis and is refused.
    return a.mid(open + 1, a.size() - open - 2).trimmed() == name;
}

}  // namespace

const QSet<QString> &FieldNameScan::Impl::headersOf(const QString &file)
{
    auto known = headersIncluded.find(file);
    if (known == headersIncluded.end()) {
        QSet<QString> headers;
        // An include is matched by the end of the path, so "data/Open.h" finds "src/data/Open.h".
        // Only headers in which a declaration was found can appear, and others would be of no use
        // to the caller.
        for (const QString &include : includes.value(file))
            for (auto d = declarations.cbegin(); d != declarations.cend(); ++d)
                if (d.key().endsWith(include))
                    headers.insert(d.key());
        known = headersIncluded.insert(file, headers);
    }
    return known.value();
}

// Returns true only for a helper not known before. The loop in findHelpers() relies on this to
// come to an end.
bool FieldNameScan::Impl::addHelper(const Definition &d, int nameIndex, int cursorIndex)
{
    QList<Helper> &known = helpers[d.name];
    for (const Helper &h : known)
        if (h.file == d.source->name && h.nameIndex == nameIndex && h.cursorIndex == cursorIndex)
            return false;
    known.append({d.source->name, nameIndex, cursorIndex, int(d.parameters.size())});
    return true;
}

// The field helpers of the tree: a function whose body hands a field-name
// parameter to FieldByName, FindField, [] or a report field of a cursor
// parameter, or to another helper.
void FieldNameScan::Impl::findHelpers()
{
    // The first group is the cursor and the second the field name, for example t and name in
    // t.FieldByName(QLatin1String(name)) or t[name].
    static const QRegularExpression direct(QStringLiteral(
        R"(\b(\w+)\s*(?:(?:\.|->)\s*(?:FieldByName|FindField)\s*\(|\[)\s*(?:[\w:]+\s*\(\s*)?(\w+)\s*\)?\s*[\])])"));
    static const QRegularExpression report(QStringLiteral(R"((?:\.|->)\s*(?:addField|addPictureField)\s*(\())"));
    struct Candidate {
        const Definition *d;
        // Both lists have one entry per parameter, empty where the parameter is of the other kind.
        // An index found in them is therefore the parameter's position.
        QStringList fields, cursors;
    };
    std::vector<Candidate> candidates;
    for (const Definition &d : definitions) {
        Candidate c{&d, {}, {}};
        for (const QString &p : d.parameters) {
            c.fields << nameParameter(p);
            c.cursors << cursorParameter(p);
        }
        if (std::any_of(c.fields.cbegin(), c.fields.cend(), [](const QString &n) { return !n.isEmpty(); }))
            candidates.push_back(c);
    }
    auto indexOf = [](const QStringList &names, const QString &argument) {
        for (int i = 0; i < names.size(); ++i)
            if (argumentIs(argument, names[i]))
                return i;
        return -1;
    };
    // Reads of its own: FieldByName, FindField, [] and report fields.
    for (const Candidate &c : candidates) {
        const Definition &d = *c.d;
        const Source &s = *d.source;
        const QString &t = s.code;
        const qsizetype close = s.closing(d.body);
        for (auto it = direct.globalMatch(t.mid(d.body, close - d.body)); it.hasNext();) {
            const auto m = it.next();
            const int n = c.fields.indexOf(m.captured(2));
            const int k = c.cursors.indexOf(m.captured(1));
            // Both the cursor and the name must be parameters. A function that reads from a cursor
            // of its own is handled as a one-part helper in bind().
            if (n >= 0 && k >= 0)
                addHelper(d, n, k);
        }
        for (auto it = report.globalMatch(t, d.body); it.hasNext();) {
            const auto m = it.next();
            if (m.capturedStart() >= close)
                break;
            const auto args = argumentsOf(s, m.capturedStart(1));
            auto arg = [&](size_t i) { return t.mid(args[i].first, args[i].second - args[i].first); };
            const int n = args.size() >= 2 ? indexOf(c.fields, arg(1)) : -1;
            const int k = args.size() == 3 ? indexOf(c.cursors, arg(2)) : -1;
            // A report field with two arguments names no cursor, and the helper is stored with -1.
            // With three, the cursor has to be a parameter as well, or the call is left out.
            if (n >= 0 && (args.size() == 2 || k >= 0))
                addHelper(d, n, k);
        }
    }
    // Then what hands them on to a helper, until no more are found.
    for (bool more = !helpers.isEmpty(); more;) {
        more = false;
        // Built anew in every round, because the names found in the last one must be searched for
        // too.
        const QRegularExpression call(QStringLiteral(R"((?<![\w.>:~])(%1)\s*\()").arg(helpers.keys().join(QLatin1Char('|'))));
        for (const Candidate &c : candidates) {
            const Definition &d = *c.d;
            const Source &s = *d.source;
            const QString &t = s.code;
            const qsizetype close = s.closing(d.body);
            for (auto it = call.globalMatch(t, d.body); it.hasNext();) {
                const auto m = it.next();
                if (m.capturedStart() >= close)
                    break;
                const auto args = argumentsOf(s, m.capturedEnd() - 1);
                auto arg = [&](int i) { return t.mid(args[i].first, args[i].second - args[i].first); };
                // value() returns a copy of the list, so addHelper() may add to the same name's
                // list while this loop runs.
                for (const Helper &spec : helpers.value(m.captured(1))) {
                    if (int(args.size()) > spec.parameters || int(args.size()) <= std::max(spec.nameIndex, spec.cursorIndex))
                        continue;
                    const int n = indexOf(c.fields, arg(spec.nameIndex));
                    const int k = spec.cursorIndex < 0 ? -1 : indexOf(c.cursors, arg(spec.cursorIndex));
                    if (n >= 0 && (spec.cursorIndex < 0 || k >= 0) && addHelper(d, n, k))
                        more = true;
                }
            }
        }
    }
}

// Relies on learn() having read every file and on findHelpers(). Within the file, names are
// collected first, then cursors are tied to tables, and the uses come last because they look up
// all of it.
void FieldNameScan::Impl::scanFile(const Source &s)
{
    FileScope f;
    f.source = &s;
    const QString &t = s.code;
    f.formdataNames = headerFormdataNames;
    f.formdataNames.insert(QStringLiteral("Formdata"));
    for (auto it = formdataPattern().globalMatch(t); it.hasNext();)
        f.formdataNames.insert(it.next().captured(1));
    static const QRegularExpression formdataAlias(QStringLiteral(R"(\b(\w+)\s*=\s*\*?\s*(?:data::|kv::data::)?Formdata\b)"));
    for (auto it = formdataAlias.globalMatch(t); it.hasNext();)
        f.formdataNames.insert(it.next().captured(1));
    // The names are collected without their table. They only help to tell a cursor's [] from that
    // of another container when the table is not known.
    static const QRegularExpression cursor(QStringLiteral(R"(\b(?:%1|OwnTable)\s*[&*]?\s*(\w+)\b)").arg(kCursorTypes));
    for (auto it = cursor.globalMatch(t); it.hasNext();)
        f.cursorNames.insert(it.next().captured(1));
    static const QRegularExpression range(QStringLiteral(R"(\bfor\s*\([^;:(){}]*\b(\w+)\s*:(?!:))"));
    for (auto it = range.globalMatch(t); it.hasNext();)
        f.rangeVariables.insert(it.next().captured(1));
    // A literal on the right of == or != is taken as a value that the code tests for, and
    // findCells() then does not count it as a field.
    static const QRegularExpression compared(QStringLiteral(R"([=!]=\s*)"));
    for (auto it = compared.globalMatch(t); it.hasNext();) {
        std::optional<Token> token = tokenAt(t, it.next().capturedEnd());
        if (token && token->literal)
            f.keywords.insert(token->text);
    }

    // The helpers this file defines, and those of the files that define
    // what a header it includes declares.
    // A copy: looking up another file's headers may grow the table it lies in.
    const QSet<QString> mine = headersOf(s.name);
    auto declaredHere = [&](const QString &name, const QString &definer) {
        // The function must be declared in a header that both this file and the defining file
        // include. A helper of the same name in an unrelated file is thereby kept out.
        for (const QString &header : headersOf(definer))
            if (mine.contains(header) && declarations.value(header).contains(name))
                return true;
        return false;
    };
    for (auto it = helpers.cbegin(); it != helpers.cend(); ++it)
        for (const Helper &h : it.value())
            if (h.file == s.name || declaredHere(it.key(), h.file))
                f.helpers[it.key()].append(h);

    readConstants(f);
    bind(f);
    // An accessor may return a local that bind() tied to a table, and bind() may need the
    // accessors in turn. So it runs before them and, if any were found, a second time.
    findAccessors(f);
    if (!f.accessors.isEmpty()) {
        // Again, with the cursors that the accessors return.
        f.bindings.clear();
        f.oneParts.clear();
        bind(f);
    }
    // Comes after bind(), because the arguments of the calls must already lead to their tables.
    bindParameters(f);
    bindLambdas(f);
    readDefinitions(f);
    findUses(f);
    findCells(f);
    findHelperCalls(f);
}

void FieldNameScan::Impl::readConstants(FileScope &f)
{
    const Source &s = *f.source;
    const QString &t = s.code;
    for (auto it = constantPattern().globalMatch(t); it.hasNext();) {
        const auto m = it.next();
        if (std::optional<QString> value = constantValue(t, m)) {
            const auto scope = scopeOf(s, m.captured(1), m.capturedStart());
            f.constants.push_back({{m.captured(1), m.capturedStart(), scope.first, scope.second}, {*value}});
        }
    }
    // name[] = {"A", "B"}, name = QStringList{...}, name{"A", "B"}
    for (const auto &block : s.blocks) {
        // A block is a list only if it contains nothing but literals, which rules out ordinary
        // code blocks.
        qsizetype end = 0;
        std::optional<QStringList> names = literalListAt(t, block.first, &end);
        if (!names)
            continue;
        qsizetype p = skipSpacesBack(t, block.first);
        // Reads backwards to the name. From the brace of kNames[] = {"A"} it passes the =, then
        // the brackets, and arrives at kNames. A list without a name in front, as in a range-for,
        // is skipped.
        if (p >= 11 && QStringView(t).mid(p - 11, 11) == u"QStringList")
            p = skipSpacesBack(t, p - 11);
        if (p > 0 && t[p - 1] == QLatin1Char('='))
            p = skipSpacesBack(t, p - 1);
        if (p > 0 && t[p - 1] == QLatin1Char(']'))
            p = skipSpacesBack(t, t.lastIndexOf(QLatin1Char('['), p - 1));
        qsizetype start = p;
        while (start > 0 && isWordChar(t[start - 1]))
            --start;
        if (start == p)
            continue;
        const QString name = t.mid(start, p - start);
        const auto scope = scopeOf(s, name, start);
        f.lists.push_back({{name, start, scope.first, scope.second}, *names});
    }
}

// A chain that names a data-module component: `fd.Table16`, `fd().Tablemagt`,
// `data::Formdata->Table12`.
FieldNameScan::Impl::Receiver FieldNameScan::Impl::direct(const FileScope &f, const QStringList &parts) const
{
    if (parts.size() < 2)
        return {};
    // Only the last two parts decide: in data::Formdata->Table12 the owner is Formdata and the
    // member Table12. The owner has to be a known name of the data module and the member a
    // registered component.
    const QString owner = lastSegment(parts[parts.size() - 2]);
    const QString member = parts.last();
    if (!f.formdataNames.contains(owner) || member.endsWith(QLatin1String("()")))
        return {};
    const auto table = registry.componentTables.constFind(member);
    if (table == registry.componentTables.cend())
        return {};
    return {member, {table.value()}};
}

FieldNameScan::Impl::Receiver FieldNameScan::Impl::resolve(const FileScope &f, const QStringList &parts, qsizetype pos) const
{
    // The most certain reading goes first: a component named in full, then a call of an accessor,
    // then a local name as bound at this position. A longer chain that is not on the data module
    // stays untold.
    if (Receiver r = direct(f, parts); r.known())
        return r;
    if (parts.size() != 1)
        return {};
    if (parts.first().endsWith(QLatin1String("()")))
        return f.accessors.value(parts.first().chopped(2));
    if (const Binding *b = nearest(f.bindings, parts.first(), pos))
        return {b->component, b->tables};
    return {};
}

// The cursor an argument names (`sheets`, `*fd.Table16`, `&company`), if
// it is told.
FieldNameScan::Impl::Receiver FieldNameScan::Impl::cursorArgument(const FileScope &f, std::pair<qsizetype, qsizetype> argument,
                                                                  qsizetype pos) const
{
    const QString &t = f.source->code;
    // argumentsOf() returns no empty spans, so there is a character to read here. One leading * or
    // & is dropped, as it does not change which cursor is meant.
    qsizetype from = skipSpaces(t, argument.first);
    if (t[from] == QLatin1Char('*') || t[from] == QLatin1Char('&'))
        ++from;
    qsizetype end = 0;
    const QStringList parts = chainForward(t, from, &end);
    // The chain has to fill the whole argument; otherwise the value passed is some other
    // expression.
    return parts.isEmpty() || skipSpaces(t, end) < argument.second ? Receiver{} : resolve(f, parts, pos);
}

void FieldNameScan::Impl::addBinding(FileScope &f, const QString &name, qsizetype pos, const Receiver &r,
                                     std::optional<std::pair<qsizetype, qsizetype>> scope)
{
    // Callers may pass whatever they found: an untold cursor binds nothing, and neither does a
    // keyword, which the patterns can pick up from code such as "if (fd.Table16)".
    if (!r.known() || keywords().contains(name))
        return;
    // Parameters bring their function's body as scope. For other names it follows from the place
    // and form of the name.
    const auto where = scope ? *scope : scopeOf(*f.source, name, pos);
    Binding b;
    static_cast<Scoped &>(b) = {name, pos, where.first, where.second};
    b.component = r.component;
    b.tables = r.tables;
    f.bindings.push_back(b);
}

void FieldNameScan::Impl::bind(FileScope &f)
{
    const Source &s = *f.source;
    const QString &t = s.code;
    // x = *fd.Table16;  Table &x = *m.Tablemagt;  m_sheets(*fd.Table16)
    static const QRegularExpression assign(QStringLiteral(R"((?<![\w.>:])([A-Za-z_]\w*)\s*(?:(?<![=!<>+\-*/|&^%])=(?!=)|\(|\{)\s*[*&]?)"));
    for (auto it = assign.globalMatch(t); it.hasNext();) {
        // Matches come in source order and are stored at once. After a = *fd.Table16; a later b =
        // a; finds a and is bound to the same component.
        const auto m = it.next();
        qsizetype end = 0;
        QStringList parts = chainForward(t, m.capturedEnd(), &end);
        if (parts.isEmpty())
            continue;
        const Receiver r = resolve(f, parts, m.capturedStart());
        if (r.known() && endsArgument(t, end, QStringLiteral(";,)}")))
            addBinding(f, m.captured(1), m.capturedStart(1), r);
    }
    // x.SetTableName(QStringLiteral("AANSTEL")); x.SetTableName(y.TableName())
    static const QRegularExpression named(QStringLiteral(R"((?:\.|->)\s*SetTableName\s*\()"));
    for (auto it = named.globalMatch(t); it.hasNext();) {
        const auto m = it.next();
        const QStringList parts = chainBackward(s, m.capturedStart());
        // Only a plain name can be bound. For a longer chain the owner would have to be known as
        // well.
        if (parts.size() != 1)
            continue;
        std::optional<Token> table = tokenAt(t, m.capturedEnd());
        if (table && table->literal && endsArgument(t, table->end, QStringLiteral(")"))) {
            // A name that the registry does not know binds nothing, so that its fields are not
            // checked against a missing layout.
            if (isTable(table->text))
                addBinding(f, parts.first(), m.capturedStart(), {QString(), {table->text}});
            continue;
        }
        qsizetype end = 0;
        QStringList from = chainForward(t, m.capturedEnd(), &end);
        if (!from.isEmpty() && from.last() == u"TableName()") {
            // Without the trailing TableName() the rest is the cursor it was asked of. Only the
            // tables are taken over, not the component, since x merely opens the same table.
            from.removeLast();
            addBinding(f, parts.first(), m.capturedStart(), {QString(), resolve(f, from, m.capturedStart()).tables});
        }
    }
    // OwnTable sheets(folder, QStringLiteral("BSTAAT")): a table class of
    // the unit's own, given its table by name (a Table's, a ClientDataSet's
    // or a Query's own argument is its component name). Found from the
    // literals that name a table, which are few.
    static const QRegularExpression declared(QStringLiteral(R"(\b([A-Za-z_][\w:]*)(?:<[^;<>()]*>)?\s*[&*]?\s+([A-Za-z_]\w*)\s*$)"));
    static const QRegularExpression cursorType(QStringLiteral("^(?:%1)$").arg(kCursorTypes));
    const QString &shape = s.shape;  // quotes of literals only
    // The insides of literals are blanked in `shape`, so the quotes found there are opening and
    // closing ones in turn. The name between them is read from `code` at the same offsets.
    for (qsizetype quote = shape.indexOf(QLatin1Char('"')); quote >= 0; quote = shape.indexOf(QLatin1Char('"'), quote + 1)) {
        const qsizetype close = shape.indexOf(QLatin1Char('"'), quote + 1);
        if (close < 0)
            break;
        const QString text = t.mid(quote + 1, close - quote - 1);
        const qsizetype at = quote;
        quote = close;
        if (text.isEmpty() || !isTable(text))
            continue;
        // The "(" or "{" of the argument list the literal stands in (past
        // the literal's wrapper).
        qsizetype open = at;
        for (bool wrapper = true; wrapper && open > 0;) {
            // Walks back to the bracket around the literal. For sheets(folder,
            // QStringLiteral("BSTAAT")) the first one found belongs to the wrapper, so the walk
            // goes on and stops at that of sheets. A semicolon at depth 0 or below means there is
            // none.
            int depth = 0;
            for (--open; open >= 0; --open) {
                const QChar c = s.shape[open];
                if (c == QLatin1Char(')') || c == QLatin1Char('}'))
                    ++depth;
                else if ((c == QLatin1Char('(') || c == QLatin1Char('{')) && depth-- == 0)
                    break;
                else if (c == QLatin1Char(';'))
                    break;
            }
            if (open < 0 || s.shape[open] != QLatin1Char('('))
                break;
            const qsizetype name = skipSpacesBack(t, open);
            wrapper = std::any_of(std::begin(kWrappers), std::end(kWrappers),
                                  [&](QLatin1String w) { return QStringView(t).first(name).endsWith(w); });
        }
        if (open < 0 || s.shape[open] == QLatin1Char(';'))
            continue;
        const qsizetype from = std::max<qsizetype>(0, open - 200);
        // The text right before the parenthesis must be a type and a name, as in "OwnTable
        // sheets". A plain call has no type in front and does not fit.
        const auto m = declared.match(t.mid(from, open - from));
        if (!m.hasMatch())
            continue;
        const QString type = lastSegment(m.captured(1));
        if (keywords().contains(type) || cursorType.match(type).hasMatch())
            continue;
        bool whole = false;
        // The literal must be an argument of its own. If it is only part of an expression, it is
        // not taken as the table's name.
        for (const auto &[start, stop] : argumentsOf(s, open)) {
            std::optional<Token> token = tokenAt(t, start);
            whole = whole || (token && token->literal && token->text == text && skipSpaces(t, token->end) >= stop);
        }
        if (whole)
            addBinding(f, m.captured(2), from + m.capturedStart(2), {QString(), {text}});
    }
    // One-part helpers: a lambda or function of the unit that reads the
    // field it is given from a cursor of its own: value("Hoev1").
    static const QRegularExpression onePart(QStringLiteral(
        R"((?<![\w.>:~])([A-Za-z_]\w*)\s*(?:=\s*\[[^\]]*\]\s*)?\(\s*%1(\w+)\s*\)\s*(?:const\s*)?(?:mutable\s*)?(?:->\s*[\w:&*<> ]+)?\{)")
                                                .arg(kNameTypes));
    for (auto it = onePart.globalMatch(t); it.hasNext();) {
        const auto m = it.next();
        if (keywords().contains(m.captured(1)))
            continue;
        const qsizetype open = m.capturedEnd() - 1;
        const QString body = t.mid(open, s.closing(open) - open);
        // The body has to pass exactly this parameter to FieldByName. The first such read decides
        // which cursor the helper stands for.
        const QRegularExpression reads(
            QStringLiteral(R"((?:\.|->)\s*FieldByName\s*\(\s*(?:[\w:]+\s*\(\s*)?%1\b)").arg(m.captured(2)));
        const auto r = reads.match(body);
        if (r.hasMatch())
            f.oneParts.push_back({m.captured(1), chainBackward(s, open + r.capturedStart()), open});
    }
}

// Functions that return a cursor that is told: `Table &employees() { return
// *fd().Table12; }`, or a local bound to one.
void FieldNameScan::Impl::findAccessors(FileScope &f)
{
    const Source &s = *f.source;
    const QString &t = s.code;
    static const QRegularExpression accessor(QStringLiteral(
        R"(\b(?:%1)\s*[&*]\s*(?:\w+::)*(\w+)\s*\([^(){};]*\)\s*(?:const\s*)?(?:override\s*)?\{)").arg(kCursorTypes));
    static const QRegularExpression returned(QStringLiteral(R"(\breturn\s+[*&]?)"));
    for (auto it = accessor.globalMatch(t); it.hasNext();) {
        const auto m = it.next();
        const qsizetype open = m.capturedEnd() - 1;
        const qsizetype close = s.closing(open);
        std::optional<Receiver> found;
        bool one = true;
        for (auto r = returned.globalMatch(t, open); one && r.hasNext();) {
            const auto ret = r.next();
            if (ret.capturedStart() >= close)
                break;
            qsizetype end = 0;
            const QStringList parts = chainForward(t, ret.capturedEnd(), &end);
            const Receiver receiver = parts.isEmpty() || !endsArgument(t, end, QStringLiteral(";"))
                                          ? Receiver{} : resolve(f, parts, ret.capturedStart());
            // Every return has to name the same told cursor. The first one that differs or cannot
            // be told ends the loop, and the function is then not used as an accessor.
            one = receiver.known() && (!found || (found->component == receiver.component && found->tables == receiver.tables));
            found = receiver;
        }
        if (one && found)
            f.accessors.insert(m.captured(1), *found);
    }
}

// A function of the unit that takes a cursor, called in the unit only with
// cursors that are told: its parameter reads their tables in its body.
void FieldNameScan::Impl::bindParameters(FileScope &f)
{
    const Source &s = *f.source;
    const QString &t = s.code;
    static const QRegularExpression function(QStringLiteral(
        R"((?<![\w.>~])([A-Za-z_]\w*)\s*(\()[^(){};]*\)\s*(?:const\s*)?(?:override\s*)?(?:noexcept\s*)?(?:->\s*[\w:&*<> ]+)?\{)"));
    static const QRegularExpression parameter(
        QStringLiteral(R"(^\s*(?:const\s+)?(?:[\w:]+::)?(?:%1)\s*[&*]\s*(\w+)\s*$)").arg(kCursorTypes));
    struct Definition {
        qsizetype open;  // of the parameter list
        qsizetype body;  // its "{"
        // The position is kept with the name because it picks the matching argument out of each
        // call.
        std::vector<std::pair<int, QString>> cursors;  // parameter index, name
    };
    QHash<QString, QList<Definition>> definitions;
    for (auto it = function.globalMatch(t); it.hasNext();) {
        const auto m = it.next();
        if (keywords().contains(m.captured(1)))
            continue;
        Definition d{m.capturedStart(2), m.capturedEnd() - 1, {}};
        const auto params = argumentsOf(s, d.open);
        for (int i = 0; i < int(params.size()); ++i) {
            const auto p = parameter.match(t.mid(params[i].first, params[i].second - params[i].first));
            if (p.hasMatch())
                d.cursors.emplace_back(i, p.captured(1));
        }
        definitions[m.captured(1)].append(d);
    }
    QSet<QString> done;
    // Binding the parameter of one function can settle the calls it makes to another, so the
    // rounds go on until one adds nothing. `done` keeps a function from being bound twice.
    for (bool more = true; more;) {
        more = false;
        for (auto it = definitions.cbegin(); it != definitions.cend(); ++it) {
            // With two definitions of one name it is not clear which one a call means, so such
            // functions are passed over.
            if (it.value().size() != 1 || it.value().first().cursors.empty() || done.contains(it.key()))
                continue;
            const Definition &d = it.value().first();
            std::vector<Receiver> found(d.cursors.size());
            bool told = true;
            int calls = 0;
            const QRegularExpression call(QStringLiteral(R"((?<![\w.>:~])%1\s*\()").arg(it.key()));
            for (auto c = call.globalMatch(t); told && c.hasNext();) {
                const auto m = c.next();
                const qsizetype open = m.capturedEnd() - 1;
                // The definition itself also fits the call pattern and must not count as a call.
                if (open == d.open)
                    continue;
                ++calls;
                const auto args = argumentsOf(s, open);
                for (size_t k = 0; told && k < d.cursors.size(); ++k) {
                    const int index = d.cursors[k].first;
                    told = index < int(args.size());
                    if (!told)
                        break;
                    const Receiver r = cursorArgument(f, args[index], m.capturedStart());
                    told = r.known();
                    // Calls with fd.Table16 and fd.Table12 leave no single component, but both
                    // tables are kept. A field is then accepted if either table has it.
                    if (found[k].known() && found[k].component != r.component)
                        found[k].component.clear();
                    else if (!found[k].known())
                        found[k].component = r.component;
                    for (const QString &table : r.tables)
                        if (!found[k].tables.contains(table))
                            found[k].tables << table;
                }
            }
            // One call with an untold cursor is enough to leave the parameter open, since a check
            // against the other tables could report a field that exists. Without any call there is
            // nothing to go by.
            if (!told || calls == 0)
                continue;
            done.insert(it.key());
            more = true;
            for (size_t k = 0; k < d.cursors.size(); ++k)
                addBinding(f, d.cursors[k].second, d.body, found[k], std::make_pair(d.body, s.closing(d.body)));
        }
    }
}

// A lambda that takes a cursor, given to a call whose first argument is a
// cursor that is told or a table by name: forEachRow(QStringLiteral("WSPAN"),
// [&](Table &t) {...}) walks that table.
void FieldNameScan::Impl::bindLambdas(FileScope &f)
{
    const Source &s = *f.source;
    const QString &t = s.code;
    static const QRegularExpression lambda(QStringLiteral(
        R"(\[[^\]]*\]\s*\(\s*(?:const\s+)?(?:[\w:]+::)?(?:%1)\s*[&*]\s*(\w+)\s*\)\s*(?:mutable\s*)?(?:->\s*[\w:&*<> ]+)?\{)")
                                               .arg(kCursorTypes));
    for (auto it = lambda.globalMatch(t); it.hasNext();) {
        const auto m = it.next();
        // Walks back from the lambda to the bracket that encloses it, passing over complete pairs.
        // Only a parenthesis can be that of a call.
        int depth = 0;
        qsizetype open = m.capturedStart() - 1;
        for (; open >= 0; --open) {
            const QChar c = s.shape[open];
            if (c == QLatin1Char(')') || c == QLatin1Char('}') || c == QLatin1Char(']'))
                ++depth;
            else if ((c == QLatin1Char('(') || c == QLatin1Char('{') || c == QLatin1Char('[')) && depth-- == 0)
                break;
        }
        if (open < 0 || s.shape[open] != QLatin1Char('('))
            continue;
        const auto args = argumentsOf(s, open);
        // The first argument must end before the lambda begins; if the lambda itself comes first,
        // there is no table in front of it.
        if (args.size() < 2 || args.front().second > m.capturedStart())
            continue;
        Receiver r;
        std::optional<Token> first = tokenAt(t, args.front().first);
        // A literal counts only if it names a registered table. Otherwise the receiver stays empty
        // and addBinding() ignores it.
        if (first && first->literal && skipSpaces(t, first->end) >= args.front().second) {
            if (isTable(first->text))
                r.tables = {first->text};
        } else {
            r = cursorArgument(f, args.front(), open);
        }
        const qsizetype body = m.capturedEnd() - 1;
        addBinding(f, m.captured(1), body, r, std::make_pair(body, s.closing(body)));
    }
}

// The fields that in-memory datasets define, and the column names SQL texts
// give: names a cursor that is not told may hold.
void FieldNameScan::Impl::readDefinitions(const FileScope &f)
{
    const QString &t = f.source->code;
    static const QRegularExpression define(QStringLiteral(R"((?:\.|->)\s*(?:str|field|calc)\s*\()"));
    for (auto it = define.globalMatch(t); it.hasNext();) {
        const auto m = it.next();
        qsizetype end = 0;
        if (std::optional<QStringList> names = namesAt(f, m.capturedEnd(), &end, m.capturedStart());
            names && endsArgument(t, end, QStringLiteral(",)")))
            for (const QString &n : *names)
                memoryFields.insert(folded(n));
    }
    static const QRegularExpression defineList(QStringLiteral(R"((?:\.|->)\s*(?:fields|calcs)\s*\()"));
    for (auto it = defineList.globalMatch(t); it.hasNext();) {
        const auto m = it.next();
        qsizetype end = 0;
        std::optional<QStringList> names = literalListAt(t, m.capturedEnd(), &end);
        // Instead of a braced list the argument may be the name of one, which is looked up among
        // the lists of this file.
        if (!names)
            if (std::optional<Token> list = tokenAt(t, m.capturedEnd()); list && !list->literal)
                if (const Constant *c = nearest(f.lists, list->text, m.capturedStart()))
                    names = c->values;
        for (const QString &n : names.value_or(QStringList()))
            memoryFields.insert(folded(n));
    }
    static const QRegularExpression sequence(QStringLiteral(R"(\bseq\s*\()"));
    // The \G ties the match to the offset given below, so the numbers have to follow the prefix
    // directly. The suffix and the last number may be missing; an empty capture converts to 0.
    static const QRegularExpression bounds(QStringLiteral(
        R"re(\G\s*,\s*(\d+)\s*,\s*(\d+)\s*(?:,\s*(?:QStringLiteral\(\s*"(\w*)"\s*\)|QString\(\))\s*(?:,\s*(\d+)\s*)?)?\))re"));
    for (auto it = sequence.globalMatch(t); it.hasNext();) {
        std::optional<Token> prefix = tokenAt(t, it.next().capturedEnd());
        if (!prefix || !prefix->literal)
            continue;
        const auto b = bounds.match(t, prefix->end);
        if (!b.hasMatch())
            continue;
        // The program's own function expands the numbered names, so the result cannot differ from
        // what the running code creates.
        for (const QString &n : store::seq(prefix->text, b.captured(1).toInt(), b.captured(2).toInt(), b.captured(3),
                                           b.captured(4).toInt()))
            memoryFields.insert(folded(n));
    }
    // From a literal such as "SELECT SUM(x) AS Totaal" this takes Totaal, a column that exists in
    // no table's layout.
    static const QRegularExpression alias(QStringLiteral(R"(\b[Aa][Ss]\s+([A-Za-z_]\w*))"));
    for (const QString &literal : f.source->literals)
        for (auto it = alias.globalMatch(literal); it.hasNext();)
            memoryFields.insert(folded(it.next().captured(1)));
}

// The names a literal argument at `p` gives: a literal, a constant, or the
// variable of a range-for over a list of literals.
std::optional<QStringList> FieldNameScan::Impl::namesAt(const FileScope &f, qsizetype p, qsizetype *end,
                                                        qsizetype usePos) const
{
    // The order matters: a literal speaks for itself, a constant of this file goes before one from
    // a header, and a loop variable comes last. `*end` is set for every token read, also when no
    // name is found for it.
    std::optional<Token> token = tokenAt(f.source->code, p);
    if (!token)
        return std::nullopt;
    *end = token->end;
    if (token->literal) {
        // QStringLiteral("Hoev%1").arg(slot): one of a family of fields.
        const QString &t = f.source->code;
        const qsizetype dot = skipSpaces(t, token->end);
        if (token->text.contains(QLatin1String("%1")) && !token->text.contains(QLatin1String("%2"))
            && QStringView(t).mid(dot).startsWith(u".arg")) {
            // The end moves past .arg(slot), so callers see what follows the whole expression. The
            // name itself keeps its %1, by which holds() recognises a family of fields. This
            // applies only with one placeholder and one argument.
            const qsizetype open = skipSpaces(t, dot + 4);
            if (open < t.size() && t[open] == QLatin1Char('(') && argumentsOf(*f.source, open).size() == 1)
                *end = f.source->closing(open) + 1;
        }
        return QStringList{token->text};
    }
    const QString name = lastSegment(token->text);
    if (const Constant *c = nearest(f.constants, name, usePos))
        return c->values;
    // With two values in different headers it is not known which one applies, so the name stays
    // open.
    if (auto c = headerConstants.constFind(name); c != headerConstants.cend() && c.value().size() == 1)
        return QStringList{*c.value().cbegin()};
    if (!f.rangeVariables.contains(token->text))
        return std::nullopt;
    return rangeNames(f, token->text, usePos);
}

std::optional<QStringList> FieldNameScan::Impl::rangeNames(const FileScope &f, const QString &variable, qsizetype usePos) const
{
    const Source &s = *f.source;
    const QString &t = s.code;
    const QRegularExpression loop(QStringLiteral(R"(\bfor\s*\([^;:(){}]*\b%1\s*:\s*)").arg(QRegularExpression::escape(variable)));
    std::optional<QStringList> found;
    for (auto it = loop.globalMatch(t); it.hasNext();) {
        const auto m = it.next();
        // Loops that begin after the use cannot contain it, and the matches come in order, so the
        // search can stop.
        if (m.capturedStart() > usePos)
            break;
        qsizetype end = 0;
        std::optional<QStringList> names = literalListAt(t, m.capturedEnd(), &end);
        if (!names) {
            std::optional<Token> list = tokenAt(t, m.capturedEnd());
            const Constant *c = list && !list->literal ? nearest(f.lists, list->text, m.capturedStart()) : nullptr;
            if (!c)
                continue;
            names = c->values;
            end = list->end;
        }
        const qsizetype close = skipSpaces(t, end);
        if (close >= t.size() || t[close] != QLatin1Char(')'))
            continue;
        const qsizetype body = skipSpaces(t, close + 1);
        if (body >= t.size())
            break;
        // A body without braces is a single statement and ends at its semicolon.
        const qsizetype bodyEnd = t[body] == QLatin1Char('{') ? s.closing(body) : s.shape.indexOf(QLatin1Char(';'), body);
        // A later match replaces an earlier one, so in nested loops over the same variable name
        // the inner one decides.
        if (body <= usePos && usePos <= bodyEnd)
            found = names;
    }
    return found;
}

void FieldNameScan::Impl::use(const FileScope &f, qsizetype pos, const QStringList &names, const Receiver &r)
{
    for (const QString &name : names) {
        // Splitting a list such as "A;B;" leaves an empty last part, which is dropped here.
        const QString field = name.trimmed();
        if (!field.isEmpty())
            uses.append({f.source->name, f.source->lineOf(pos), field, r.component, r.tables});
    }
}

void FieldNameScan::Impl::findUses(const FileScope &f)
{
    const Source &s = *f.source;
    const QString &t = s.code;
    // x.FieldByName("A"), x->FindField(kA), x.Locate("A;B", ...), the
    // orders and the detail and master fields.
    static const QRegularExpression accessor(
        QStringLiteral(R"((?:\.|->)\s*(FieldByName|FindField|Locate|SetIndexFieldNames|SetDetailFields|SetMasterFields)\s*\()"));
    for (auto it = accessor.globalMatch(t); it.hasNext();) {
        const auto m = it.next();
        qsizetype end = 0;
        std::optional<QStringList> names = namesAt(f, m.capturedEnd(), &end, m.capturedStart());
        // An argument that is computed, or a name that cannot be traced, is passed over without a
        // report.
        if (!names || !endsArgument(t, end, QStringLiteral(",)")))
            continue;
        const QString what = m.captured(1);
        QStringList fields = *names;
        // Locate, the index, the detail and the master fields take lists separated by semicolons:
        // "A;B" becomes two uses. FieldByName and FindField take one name, which is left whole.
        if (!what.contains(QLatin1String("Field")) || what.endsWith(QLatin1String("Fields")) || what.endsWith(QLatin1String("Names")))
            fields = names->join(QLatin1Char(';')).split(QLatin1Char(';'));
        // The master's fields are the master's, whose cursor is not told here.
        const Receiver r = what == u"SetMasterFields" ? Receiver{} : resolve(f, chainBackward(s, m.capturedStart()), m.capturedStart());
        use(f, m.capturedStart(1), fields, r);
    }
    // x.SetFilter(QStringLiteral("(Aktief = 'Aktief')")): the fields of a
    // filter's text.
    static const QRegularExpression filter(QStringLiteral(R"((?:\.|->)\s*SetFilter\s*\()"));
    for (auto it = filter.globalMatch(t); it.hasNext();) {
        const auto m = it.next();
        qsizetype end = 0;
        std::optional<QStringList> texts = namesAt(f, m.capturedEnd(), &end, m.capturedStart());
        // Only a single text can be read as a filter. It goes through filterFields(), so each
        // field in it becomes a use of its own at the same line.
        if (texts && texts->size() == 1)
            use(f, m.capturedStart(), filterFields(texts->first()), resolve(f, chainBackward(s, m.capturedStart()), m.capturedStart()));
    }
    // ds[QStringLiteral("A")] on a cursor.
    static const QRegularExpression subscript(QStringLiteral(R"(\[)"));
    for (auto it = subscript.globalMatch(t); it.hasNext();) {
        const auto m = it.next();
        qsizetype end = 0;
        std::optional<QStringList> names = namesAt(f, m.capturedEnd(), &end, m.capturedStart());
        if (!names || !endsArgument(t, end, QStringLiteral("]")))
            continue;
        const QStringList parts = chainBackward(s, m.capturedStart());
        if (parts.isEmpty())
            continue;
        const Receiver r = resolve(f, parts, m.capturedStart());
        // Many containers are read with a text in brackets. If the table is not told, the use
        // counts only when the name was declared as a cursor.
        if (r.known() || (parts.size() == 1 && f.cursorNames.contains(parts.first())))
            use(f, m.capturedStart(), *names, r);
    }
    // Report fields: band.addField(rect, QStringLiteral("Naam"), &staff).
    static const QRegularExpression field(QStringLiteral(R"((?:\.|->)\s*(?:addField|addPictureField)\s*(\())"));
    for (auto it = field.globalMatch(t); it.hasNext();) {
        const auto m = it.next();
        const auto args = argumentsOf(s, m.capturedStart(1));
        // The field name is the second argument and the cursor an optional third. Without one the
        // name is checked against all known fields.
        if (args.size() < 2)
            continue;
        qsizetype end = 0;
        std::optional<QStringList> names = namesAt(f, args[1].first, &end, m.capturedStart());
        if (!names || skipSpaces(t, end) < args[1].second)
            continue;
        use(f, m.capturedStart(), *names, args.size() > 2 ? cursorArgument(f, args[2], m.capturedStart()) : Receiver{});
    }
}

// Report cells: {top, left, width, height, From::Company, "FirmaNaam", ...}.
// "{Naam}" parts are fields of a composed text, "%1" a slot's number; a
// content the unit's reader tests for by value names no field.
void FieldNameScan::Impl::findCells(const FileScope &f)
{
    const QString &t = f.source->code;
    static const QRegularExpression cell(QStringLiteral(R"(\bFrom::(Field|Company|Sheet|Employee|Heading|Sum)\s*,)"));
    static const QRegularExpression part(QStringLiteral(R"(\{([^{}]+)\})"));
    for (auto it = cell.globalMatch(t); it.hasNext();) {
        const auto m = it.next();
        std::optional<Token> content = tokenAt(t, m.capturedEnd());
        // The literal has to be the whole entry of the cell, followed by a comma or the closing
        // brace.
        if (!content || !content->literal || !endsArgument(t, content->end, QStringLiteral(",}"))
            || f.keywords.contains(content->text))
            continue;
        // "{Naam} {Van}" gives two names. A text without braces is itself the name.
        QStringList names;
        for (auto p = part.globalMatch(content->text); p.hasNext();)
            names << p.next().captured(1);
        if (!content->text.contains(QLatin1Char('{')))
            names << content->text;
        // For Company, Sheet and Employee the tables are fixed, and Sheet may come from either of
        // two. The other kinds leave the receiver empty and are checked against all known names.
        const QString from = m.captured(1);
        Receiver r;
        if (from == u"Company")
            r.tables = {QStringLiteral("FIRMA")};
        else if (from == u"Sheet")
            r.tables = {QStringLiteral("BSTAAT"), QStringLiteral("Bstaat1")};
        else if (from == u"Employee")
            r.tables = {QStringLiteral("AANSTEL")};
        use(f, m.capturedEnd(), names, r);
    }
}

// The unit's field helpers: text(staff, "Naam"), value("Hoev1").
void FieldNameScan::Impl::findHelperCalls(const FileScope &f)
{
    const QString &t = f.source->code;
    const Source &s = *f.source;
    for (auto h = f.helpers.cbegin(); h != f.helpers.cend(); ++h) {
        // The character before the name must not be a dot, an arrow, a colon or part of a word, so
        // a method of the same name on some object is not counted.
        const QRegularExpression call(QStringLiteral(R"((?<![\w.>:~])%1\s*\()").arg(h.key()));
        for (auto it = call.globalMatch(t); it.hasNext();) {
            const auto m = it.next();
            const auto args = argumentsOf(s, m.capturedEnd() - 1);
            for (const Helper &spec : h.value()) {
                if (int(args.size()) > spec.parameters || int(args.size()) <= std::max(spec.nameIndex, spec.cursorIndex))
                    continue;
                qsizetype end = 0;
                std::optional<QStringList> names = namesAt(f, args[spec.nameIndex].first, &end, m.capturedStart());
                if (!names || skipSpaces(t, end) < args[spec.nameIndex].second)
                    continue;
                use(f, m.capturedStart(), *names,
                    spec.cursorIndex >= 0 ? cursorArgument(f, args[spec.cursorIndex], m.capturedStart()) : Receiver{});
                // The first helper that fits the call settles it, so one call is recorded once
                // even when several helpers share the name.
                break;
            }
        }
    }
    for (const OnePartHelper &helper : f.oneParts) {
        // The cursor belongs to the helper and not to the call, so it is resolved once, at the
        // helper's position.
        const Receiver r = resolve(f, helper.chain, helper.pos);
        const QRegularExpression call(QStringLiteral(R"((?<![\w.>:~])%1\s*\()").arg(helper.name));
        for (auto it = call.globalMatch(t); it.hasNext();) {
            const auto m = it.next();
            qsizetype end = 0;
            std::optional<QStringList> names = namesAt(f, m.capturedEnd(), &end, m.capturedStart());
            if (names && endsArgument(t, end, QStringLiteral(")")))
                use(f, m.capturedStart(), *names, r);
        }
    }
}

QList<FieldUse> FieldNameScan::uses() const
{
    // The scan runs only when no result is stored. What is cleared is what a new run would
    // otherwise duplicate or what may point to moved sources. Being const does not prevent this,
    // as only the object behind `d` changes.
    if (d->uses.isEmpty()) {
        d->memoryFields.clear();
        d->helpers.clear();
        d->definitions.clear();
        d->headersIncluded.clear();
        // All files have to be learned before the first is scanned, because a source may use
        // constants and helpers from a file that was added later.
        for (const Source &s : d->sources)
            d->learn(s);
        d->findHelpers();
        for (const Source &s : d->sources)
            d->scanFile(s);
        // Uses on the same line keep the order in which they were found, so the list is the same
        // on every run.
        std::stable_sort(d->uses.begin(), d->uses.end(), [](const FieldUse &a, const FieldUse &b) {
            return a.file != b.file ? a.file < b.file : a.line < b.line;
        });
    }
    return d->uses;
}

namespace {

// A field of the layout; a name with "%1" (a slot's number) when one of its
// family is.
bool holds(const store::TableLayout &layout, const QString &name)
{
    if (!name.contains(QLatin1String("%1")))
        return layout.findField(name) != nullptr;
    // Hoev%1 turns into a pattern for Hoev followed by digits and is satisfied by one such field,
    // Hoev1 for instance. The range of the numbers is not checked.
    const QStringList parts = name.split(QLatin1String("%1"));
    const QRegularExpression family(QStringLiteral("^%1\\d+%2$").arg(QRegularExpression::escape(parts[0]),
                                                                     QRegularExpression::escape(parts.value(1))),
                                    QRegularExpression::CaseInsensitiveOption);
    for (const store::FieldDef &f : layout.fieldDefs())
        if (family.match(f.name).hasMatch())
            return true;
    return false;
}

bool holds(const QSet<QString> &names, const QString &name)
{
    // The name is folded before the lookup, so the set has to hold folded names, the registry's
    // list of all fields included. The pattern therefore needs no option for case.
    if (!name.contains(QLatin1String("%1")))
        return names.contains(folded(name));
    const QStringList parts = folded(name).split(QLatin1String("%1"));
    const QRegularExpression family(QStringLiteral("^%1\\d+%2$").arg(QRegularExpression::escape(parts[0]),
                                                                     QRegularExpression::escape(parts.value(1))));
    return std::any_of(names.cbegin(), names.cend(), [&](const QString &n) { return family.match(n).hasMatch(); });
}

}  // namespace

QStringList FieldNameScan::misses() const
{
    QStringList found;
    for (const FieldUse &u : uses()) {
        const QString where = QStringLiteral("%1:%2: field \"%3\" not in ").arg(u.file).arg(u.line).arg(u.field);
        if (!u.component.isEmpty()) {
            // A component is never stored without its table, so there is a first entry to read.
            const QString &table = u.tables.first();
            const store::TableLayout *layout = d->registry.componentLayout(u.component, table);
            if (layout) {
                // The component's own layout has the last word here, and its table's layout is not
                // tried afterwards. The message names the component as well when the two layouts
                // differ.
                if (!holds(*layout, u.field))
                    found << where
                                 + (layout == d->registry.tableLayout(table) ? layout->name()
                                                                             : QStringLiteral("%1 (%2)").arg(u.component, layout->name()));
                continue;
            }
        }
        QStringList registered;
        bool there = false;
        for (const QString &table : u.tables)
            if (const store::TableLayout *layout = d->registry.tableLayout(table)) {
                registered << layout->name();
                // One table with the field is enough, as the cursor may stand on any of them.
                there = there || holds(*layout, u.field);
            }
        // If none of the tables has a layout, the use is treated like one with an untold cursor.
        if (!registered.isEmpty()) {
            if (!there)
                found << where + registered.join(QLatin1String(" or "));
            continue;
        }
        // Names from in-memory datasets and SQL texts excuse a field only here. For a cursor whose
        // layout is known they do not count, so a wrong name there is still reported.
        if (!holds(d->registry.allFields, u.field) && !holds(d->memoryFields, u.field))
            found << where + QStringLiteral("any layout");
    }
    return found;
}

}  // namespace kv::test
