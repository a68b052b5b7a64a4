#include "platform/store/Filter.h"

#include "platform/rtl/Errors.h"
#include "platform/store/Field.h"

#include <vector>

namespace kv::store {

QString QuotedFilterText(const QString &text)
{
    QString s = text;
    s.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + s + QLatin1Char('\'');
}

namespace {

enum class Tok { End, Ident, Text, Number, LParen, RParen, Op, And, Or, Not, Is, Null };

struct Token {
    Tok kind = Tok::End;
    QString text;
    int pos = 0;
};

class Lexer {
public:
    explicit Lexer(const QString &s) : m_s(s) {}

    std::vector<Token> run()
    {
        std::vector<Token> out;
        while (true) {
            skipBlanks();
            Token t;
            t.pos = m_i;
            if (m_i >= m_s.size()) {
                out.push_back(t);
                return out;
            }
            const QChar c = m_s[m_i];
            if (c == QLatin1Char('(')) {
                t.kind = Tok::LParen;
                ++m_i;
            } else if (c == QLatin1Char(')')) {
                t.kind = Tok::RParen;
                ++m_i;
            } else if (c == QLatin1Char('\'')) {
                t.kind = Tok::Text;
                t.text = quoted(QLatin1Char('\''));
            } else if (c == QLatin1Char('"')) {
                t.kind = Tok::Ident;
                t.text = quoted(QLatin1Char('"'));
            } else if (c == QLatin1Char('[')) {
                t.kind = Tok::Ident;
                t.text = bracketed();
            } else if (c == QLatin1Char('=') || c == QLatin1Char('<') || c == QLatin1Char('>')) {
                t.kind = Tok::Op;
                t.text = op();
            } else if (c.isDigit() || ((c == QLatin1Char('-') || c == QLatin1Char('.')) && nextIsDigit())) {
                t.kind = Tok::Number;
                t.text = number();
            } else if (c.isLetter() || c == QLatin1Char('_')) {
                t.text = word();
                const QString w = t.text.toLower();
                t.kind = w == QLatin1String("and")   ? Tok::And
                         : w == QLatin1String("or")  ? Tok::Or
                         : w == QLatin1String("not") ? Tok::Not
                         : w == QLatin1String("is")  ? Tok::Is
                         : w == QLatin1String("null") ? Tok::Null
                                                      : Tok::Ident;
            } else {
                fail(QStringLiteral("unexpected character '%1'").arg(c));
            }
            out.push_back(t);
        }
    }

    [[noreturn]] void fail(const QString &what) const
    {
        throw DataSetError(QStringLiteral("Filter expression incorrectly formatted: %1 at position %2 in \"%3\"")
                               .arg(what)
                               .arg(m_i + 1)
                               .arg(m_s));
    }

private:
    void skipBlanks()
    {
        while (m_i < m_s.size() && m_s[m_i].isSpace())
            ++m_i;
    }
    bool nextIsDigit() const { return m_i + 1 < m_s.size() && m_s[m_i + 1].isDigit(); }
    QString quoted(QChar q)
    {
        QString out;
        ++m_i;
        while (true) {
            if (m_i >= m_s.size())
                fail(QStringLiteral("unterminated quoted text"));
            if (m_s[m_i] == q) {
                if (m_i + 1 < m_s.size() && m_s[m_i + 1] == q) {
                    out += q;
                    m_i += 2;
                    continue;
                }
                ++m_i;
                return out;
            }
            out += m_s[m_i++];
        }
    }
    QString bracketed()
    {
        const int end = m_s.indexOf(QLatin1Char(']'), m_i);
        if (end < 0)
            fail(QStringLiteral("missing ']'"));
        QString out = m_s.mid(m_i + 1, end - m_i - 1);
        m_i = end + 1;
        return out;
    }
    QString op()
    {
        QString out(m_s[m_i++]);
        if (m_i < m_s.size()) {
            const QString two = out + m_s[m_i];
            if (two == QLatin1String("<=") || two == QLatin1String(">=") || two == QLatin1String("<>")) {
                ++m_i;
                return two;
            }
        }
        return out;
    }
    QString number()
    {
        const int start = m_i;
        if (m_s[m_i] == QLatin1Char('-'))
            ++m_i;
        while (m_i < m_s.size() && (m_s[m_i].isDigit() || m_s[m_i] == QLatin1Char('.')))
            ++m_i;
        if (m_i < m_s.size() && (m_s[m_i] == QLatin1Char('e') || m_s[m_i] == QLatin1Char('E'))) {
            ++m_i;
            if (m_i < m_s.size() && (m_s[m_i] == QLatin1Char('+') || m_s[m_i] == QLatin1Char('-')))
                ++m_i;
            while (m_i < m_s.size() && m_s[m_i].isDigit())
                ++m_i;
        }
        return m_s.mid(start, m_i - start);
    }
    QString word()
    {
        const int start = m_i;
        while (m_i < m_s.size() && (m_s[m_i].isLetterOrNumber() || m_s[m_i] == QLatin1Char('_')))
            ++m_i;
        return m_s.mid(start, m_i - start);
    }

    const QString &m_s;
    int m_i = 0;
};

class AndNode : public Predicate {
public:
    AndNode(std::shared_ptr<Predicate> a, std::shared_ptr<Predicate> b) : m_a(std::move(a)), m_b(std::move(b)) {}
    bool eval(const QVector<QVariant> &r) const override { return m_a->eval(r) && m_b->eval(r); }
    void collectFields(std::vector<int> &fields) const override
    {
        m_a->collectFields(fields);
        m_b->collectFields(fields);
    }

private:
    std::shared_ptr<Predicate> m_a, m_b;
};

class OrNode : public Predicate {
public:
    OrNode(std::shared_ptr<Predicate> a, std::shared_ptr<Predicate> b) : m_a(std::move(a)), m_b(std::move(b)) {}
    bool eval(const QVector<QVariant> &r) const override { return m_a->eval(r) || m_b->eval(r); }
    void collectFields(std::vector<int> &fields) const override
    {
        m_a->collectFields(fields);
        m_b->collectFields(fields);
    }

private:
    std::shared_ptr<Predicate> m_a, m_b;
};

class NotNode : public Predicate {
public:
    explicit NotNode(std::shared_ptr<Predicate> a) : m_a(std::move(a)) {}
    bool eval(const QVector<QVariant> &r) const override { return !m_a->eval(r); }
    void collectFields(std::vector<int> &fields) const override { m_a->collectFields(fields); }

private:
    std::shared_ptr<Predicate> m_a;
};

class NullNode : public Predicate {
public:
    NullNode(int field, bool wantNull) : m_field(field), m_wantNull(wantNull) {}
    bool eval(const QVector<QVariant> &r) const override { return r[m_field].isNull() == m_wantNull; }
    void collectFields(std::vector<int> &fields) const override { fields.push_back(m_field); }

private:
    int m_field;
    bool m_wantNull;
};

// One side of a comparison: a field of the record or a constant.
struct Operand {
    int field = -1;
    QVariant value;
    FieldType type = FieldType::String;
    const QVariant &get(const QVector<QVariant> &r) const { return field >= 0 ? r[field] : value; }
};

class CompareNode : public Predicate {
public:
    CompareNode(Operand a, QString op, Operand b, FieldType type, bool ci)
        : m_a(std::move(a)), m_b(std::move(b)), m_op(std::move(op)), m_type(type), m_ci(ci)
    {
    }
    bool eval(const QVector<QVariant> &r) const override
    {
        QVariant x = m_a.get(r), y = m_b.get(r);
        if (isTextType(m_type)) {
            // Empty text is stored as NULL: compare it as "".
            if (x.isNull())
                x = QString();
            if (y.isNull())
                y = QString();
        } else if (x.isNull() || y.isNull()) {
            return m_op == QLatin1String("<>") && x.isNull() != y.isNull();
        }
        const int c = compareValues(x, y, m_type, m_ci);
        if (m_op == QLatin1String("="))
            return c == 0;
        if (m_op == QLatin1String("<>"))
            return c != 0;
        if (m_op == QLatin1String("<"))
            return c < 0;
        if (m_op == QLatin1String(">"))
            return c > 0;
        if (m_op == QLatin1String("<="))
            return c <= 0;
        return c >= 0;
    }
    void collectFields(std::vector<int> &fields) const override
    {
        for (const Operand *o : {&m_a, &m_b})
            if (o->field >= 0)
                fields.push_back(o->field);
    }

private:
    Operand m_a, m_b;
    QString m_op;
    FieldType m_type;
    bool m_ci;
};

class Parser {
public:
    Parser(const QString &text, const TableLayout &layout, bool ci)
        : m_lexer(text), m_layout(layout), m_ci(ci)
    {
        m_tokens = m_lexer.run();
    }

    std::shared_ptr<Predicate> parse()
    {
        auto p = orExpr();
        if (peek().kind != Tok::End)
            failAt(peek(), QStringLiteral("unexpected '%1'").arg(peek().text));
        return p;
    }

private:
    const Token &peek() const { return m_tokens[m_pos]; }
    Token take() { return m_tokens[m_pos++]; }
    [[noreturn]] void failAt(const Token &t, const QString &what) const
    {
        Q_UNUSED(t);
        m_lexer.fail(what);
    }

    std::shared_ptr<Predicate> orExpr()
    {
        auto left = andExpr();
        while (peek().kind == Tok::Or) {
            take();
            left = std::make_shared<OrNode>(left, andExpr());
        }
        return left;
    }
    std::shared_ptr<Predicate> andExpr()
    {
        auto left = notExpr();
        while (peek().kind == Tok::And) {
            take();
            left = std::make_shared<AndNode>(left, notExpr());
        }
        return left;
    }
    std::shared_ptr<Predicate> notExpr()
    {
        if (peek().kind == Tok::Not) {
            take();
            return std::make_shared<NotNode>(notExpr());
        }
        return comparison();
    }
    std::shared_ptr<Predicate> comparison()
    {
        if (peek().kind == Tok::LParen) {
            take();
            auto inner = orExpr();
            if (take().kind != Tok::RParen)
                failAt(peek(), QStringLiteral("missing ')'"));
            return inner;
        }
        Operand a = operand();
        if (peek().kind == Tok::Is) {
            take();
            bool negate = false;
            if (peek().kind == Tok::Not) {
                take();
                negate = true;
            }
            if (take().kind != Tok::Null || a.field < 0)
                failAt(peek(), QStringLiteral("IS must follow a field and precede NULL"));
            return std::make_shared<NullNode>(a.field, !negate);
        }
        if (peek().kind != Tok::Op)
            failAt(peek(), QStringLiteral("comparison expected"));
        const QString op = take().text;
        Operand b = operand();
        return makeCompare(std::move(a), op, std::move(b));
    }
    Operand operand()
    {
        const Token t = take();
        Operand o;
        switch (t.kind) {
        case Tok::Ident: {
            o.field = m_layout.indexOf(t.text);
            if (o.field < 0)
                failAt(t, QStringLiteral("field '%1' not found").arg(t.text));
            o.type = m_layout.fieldDefs()[o.field].type;
            return o;
        }
        case Tok::Text: o.value = t.text; return o;
        case Tok::Number: {
            bool ok = false;
            o.value = t.text.toDouble(&ok);
            if (!ok)
                failAt(t, QStringLiteral("bad number '%1'").arg(t.text));
            o.type = FieldType::Float;
            return o;
        }
        case Tok::Null: return o;
        default: failAt(t, QStringLiteral("field or value expected"));
        }
    }
    std::shared_ptr<Predicate> makeCompare(Operand a, const QString &op, Operand b)
    {
        // The comparison takes the type of the field; a constant is
        // converted to it once, here.
        FieldType type = a.field >= 0 ? a.type : (b.field >= 0 ? b.type : FieldType::String);
        if (a.field < 0 && b.field < 0 && a.value.typeId() == QMetaType::Double)
            type = FieldType::Float;
        auto convert = [&](Operand &o) {
            if (o.field >= 0 || o.value.isNull())
                return;
            FieldDef def{QStringLiteral("constant"), type, 0, false, QString(), QString()};
            if (isTextType(type))
                o.value = o.value.typeId() == QMetaType::Double ? QVariant(o.value.toString()) : o.value;
            else
                o.value = coerceToType(def, o.value);
        };
        convert(a);
        convert(b);
        return std::make_shared<CompareNode>(std::move(a), op, std::move(b), type, m_ci);
    }

    Lexer m_lexer;
    const TableLayout &m_layout;
    bool m_ci;
    std::vector<Token> m_tokens;
    size_t m_pos = 0;
};

}  // namespace

std::shared_ptr<Predicate> parseFilter(const QString &expression, const TableLayout &layout, bool caseInsensitive)
{
    Parser p(expression, layout, caseInsensitive);
    return p.parse();
}

}  // namespace kv::store
