// FormatFloat: picture formatting of numbers ("#,##0.00", "0.000", "###0").

#include "platform/rtl/NumberText.h"

#include "platform/rtl/DecimalForm.h"
#include "platform/rtl/Regional.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <vector>

namespace kv::rtl {

using detail::DecimalForm;
using detail::decimalForm;

namespace {

constexpr int kPrecision = 15;

struct Token {
    enum Kind { Literal, IntegerDigit, DecimalPoint, FractionDigit };
    Kind kind;
    QString text;  // for Literal
};

struct Picture {
    std::vector<Token> tokens;
    int integerPlaces = 0;     // placeholders before the point
    int mandatoryInteger = 0;  // placeholders from the first '0' before the point
    int minDecimals = 0;       // placeholders up to the last '0' after the point
    int maxDecimals = 0;       // placeholders after the point
    bool thousands = false;
};

bool isQuote(QChar c)
{
    return c == QLatin1Char('\'') || c == QLatin1Char('"');
}

// Splits at ';' outside quoted text.
QStringList splitSections(const QString &format)
{
    QStringList sections(1);
    QChar quote;
    for (QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (isQuote(c)) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            sections.append(QString());
            continue;
        }
        sections.last() += c;
    }
    return sections;
}

void addLiteral(Picture &picture, const QString &text)
{
    if (!picture.tokens.empty() && picture.tokens.back().kind == Token::Literal)
        picture.tokens.back().text += text;
    else
        picture.tokens.push_back({Token::Literal, text});
}

Picture parsePicture(const QString &section)
{
    Picture picture;
    bool afterPoint = false;
    int firstIntegerZero = -1;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section.at(i);
        if (isQuote(c)) {
            const qsizetype end = section.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? section.size() : end;
            addLiteral(picture, section.mid(i + 1, stop - i - 1));
            i = stop;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            const bool zero = c == QLatin1Char('0');
            if (afterPoint) {
                picture.tokens.push_back({Token::FractionDigit, {}});
                ++picture.maxDecimals;
                if (zero)
                    picture.minDecimals = picture.maxDecimals;
            } else {
                picture.tokens.push_back({Token::IntegerDigit, {}});
                if (zero && firstIntegerZero < 0)
                    firstIntegerZero = picture.integerPlaces;
                ++picture.integerPlaces;
            }
        } else if (c == QLatin1Char('.')) {
            if (!afterPoint)
                picture.tokens.push_back({Token::DecimalPoint, {}});
            afterPoint = true;
        } else if (c == QLatin1Char(',')) {
            picture.thousands = true;
        } else {
            addLiteral(picture, QString(c));
        }
    }
    if (firstIntegerZero >= 0)
        picture.mandatoryInteger = picture.integerPlaces - firstIntegerZero;
    return picture;
}

// Writes the digits of a rounded value into a picture.
class Renderer {
public:
    Renderer(const Picture &picture, const DecimalForm &form)
        : m_picture(picture), m_settings(regional())
    {
        m_integer = form.integerDigits();
        if (static_cast<int>(m_integer.size()) < picture.mandatoryInteger)
            m_integer.insert(0, picture.mandatoryInteger - m_integer.size(), '0');
        m_fraction = form.fractionDigits();
        if (static_cast<int>(m_fraction.size()) < picture.minDecimals)
            m_fraction.append(picture.minDecimals - m_fraction.size(), '0');
    }

    QString render(bool withSign)
    {
        if (withSign)
            m_text += QLatin1Char('-');
        for (const Token &token : m_picture.tokens)
            renderToken(token);
        return m_text;
    }

private:
    int integerLength() const { return static_cast<int>(m_integer.size()); }

    void renderToken(const Token &token)
    {
        switch (token.kind) {
        case Token::Literal:
            m_text += token.text;
            break;
        case Token::IntegerDigit:
            renderIntegerPlace();
            break;
        case Token::DecimalPoint:
            if (m_picture.integerPlaces == 0)
                emitIntegerDigits(0, integerLength());
            if (!m_fraction.empty())
                m_text += m_settings.decimalSeparator;
            break;
        case Token::FractionDigit:
            if (m_fractionIndex < m_fraction.size())
                m_text += QLatin1Char(m_fraction[m_fractionIndex]);
            ++m_fractionIndex;
            break;
        }
    }

    // The first placeholder also takes the digits the picture has no room for.
    void renderIntegerPlace()
    {
        const int places = m_picture.integerPlaces;
        if (m_placeholderIndex == 0)
            emitIntegerDigits(0, integerLength() - places);
        const int position = integerLength() - places + m_placeholderIndex;
        if (position >= 0)
            emitIntegerDigits(position, position + 1);
        ++m_placeholderIndex;
    }

    void emitIntegerDigits(int from, int to)
    {
        for (int position = std::max(from, 0); position < to; ++position) {
            m_text += QLatin1Char(m_integer[position]);
            const int place = integerLength() - 1 - position;
            if (m_picture.thousands && place > 0 && place % 3 == 0)
                m_text += m_settings.thousandSeparator;
        }
    }

    const Picture &m_picture;
    const RegionalSettings m_settings;
    std::string m_integer;
    std::string m_fraction;
    QString m_text;
    int m_placeholderIndex = 0;
    std::size_t m_fractionIndex = 0;
};

QString sectionAt(const QStringList &sections, int index)
{
    return index < sections.size() ? sections.at(index) : QString();
}

}  // namespace

QString FormatFloat(const QString &format, double value)
{
    if (format.isEmpty() || !std::isfinite(value))
        return FloatToStr(value);
    const QStringList sections = splitSections(format);
    const bool negativeSection = value < 0 && !sectionAt(sections, 1).isEmpty();
    const Picture picture = parsePicture(sections.at(negativeSection ? 1 : 0));
    const DecimalForm form = decimalForm(value, kPrecision, picture.maxDecimals);
    if (form.isZero()) {
        const QString zeroSection = sectionAt(sections, 2);
        const Picture zeroPicture = parsePicture(zeroSection.isEmpty() ? sections.at(0) : zeroSection);
        return Renderer(zeroPicture, DecimalForm{}).render(false);
    }
    return Renderer(picture, form).render(form.negative && !negativeSection);
}

}  // namespace kv::rtl
