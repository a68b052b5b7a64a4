#pragma once
// What stops a bank file from being written. Every writer checks every
// included pay sheet and every box before it writes anything, and lists each
// failure by employee (or box, or company record) and field; a file is
// written only when the list is empty.

#include <QString>
#include <QStringList>

#include <vector>

namespace kv::bank {

struct Problem {
    QString where;   // "Employee 12 (DU TOIT J)", "Box \"File name\"", "Company"
    QString field;   // "account number", "" for a box
    QString text;    // what is wrong
    // A comma or line break in a name or reference of a comma-separated
    // file: the clerk may let it become a blank instead.
    bool blankable = false;

    QString line() const;
};

class Problems {
public:
    void add(const QString &where, const QString &field, const QString &text, bool blankable = false);
    bool empty() const { return m_list.empty(); }
    int size() const { return int(m_list.size()); }
    const std::vector<Problem> &list() const { return m_list; }
    // True when there are problems and every one of them may become a blank.
    bool onlyBlankable() const;
    QStringList lines() const;

private:
    std::vector<Problem> m_list;
};

// How a comma-separated file treats a comma, CR or LF in a name or a
// reference: listed as a problem, or turned into a blank.
enum class CommaRule { List, Blank };

// The kind of file a text goes into, for its character checks.
enum class TextKind {
    Fixed,  // Windows-1252 records of fixed width, CR LF between them
    Csv,    // Windows-1252 fields joined by commas, CR LF between lines
    Xml,    // UTF-8 XML element content
};

// The checks of the texts and numbers that go into one file, with the
// problems they find.
class FileChecks {
public:
    FileChecks(Problems &problems, TextKind kind, CommaRule commas = CommaRule::List)
        : m_problems(problems), m_kind(kind), m_commas(commas)
    {
    }

    Problems &problems() { return m_problems; }

    // A text as written, checked: a character the file's character set
    // cannot carry, a control character, and (comma-separated files) a
    // comma, CR or LF are listed. A name or reference (`nameOrReference`)
    // of a comma-separated file gets blanks in place of its commas and line
    // breaks when the rule says so, and those are listed as blankable.
    QString text(const QString &where, const QString &field, const QString &value, bool nameOrReference = false);

    // An account, card or branch number: it must hold a digit, only digits,
    // blanks and dashes, and (width above 0) at most `width` digits.
    // Returns DigitsZeroFill(width, value), or the digits when width is 0.
    QString accountDigits(const QString &where, const QString &field, const QString &value, int width);
    // The same checks when the number is written as typed, blanks and
    // dashes included: at most `width` characters. Returns the value.
    QString accountAsTyped(const QString &where, const QString &field, const QString &value, int width);

    // A count, sequence number or employee number written in `width`
    // places: a value that does not fit, or is negative, is listed.
    QString number(const QString &where, const QString &field, qint64 value, int width);
    // An amount text (cents or two decimals) that must fit `width` places.
    QString amount(const QString &where, const QString &field, const QString &text, int width);

    // A required box that is empty.
    void required(const QString &box, const QString &value);
    // A box whose text must have exactly `length` characters.
    void exactLength(const QString &box, const QString &value, int length);
    // A box whose text must be exactly `length` digits.
    void exactDigits(const QString &box, const QString &value, int length);
    // A box that must hold a whole number from `low` to `high`; returns it.
    qint64 wholeNumber(const QString &box, const QString &value, qint64 low, qint64 high);

private:
    int accountDigitCount(const QString &where, const QString &field, const QString &value);

    Problems &m_problems;
    TextKind m_kind;
    CommaRule m_commas;
};

// "Box \"label\"": where a box's problem is listed.
QString boxWhere(const QString &label);
// Where the company record's problems are listed.
QString companyWhere();

}  // namespace kv::bank
