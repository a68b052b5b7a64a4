#pragma once
// The field writers of the tax authority's files (the employer
// reconciliation file and the income-tax registration file): each field is
// written as its four-digit code, a comma and its value, and each broken
// rule becomes one line of the fault list ("FOUTE.TXT") that names the
// field and the record. A writer never stops the build.
//
// Where the authority's reader would break the record, the text writer
// mends what the older program let through: a double quote (it would end
// the quoted value early), a comma or a "|" (neither is allowed inside a
// value) is reported and removed.

#include <QString>
#include <QStringList>

namespace kv::returns {

// True for a 13-digit South African identity number whose last digit is
// its check digit.
bool CheckIDNumber(const QString &id);

// The field's name for a code of the authority's files, or the empty text
// for a code the table does not hold.
QString SarsCodeDescription(const QString &code);

class SarsFields {
public:
    explicit SarsFields(bool english);

    // The pay sheet named in the fault lines of employee fields (codes 3000
    // and up): its `Naam` and `Nommer`.
    void setPaySheet(const QString &name, const QString &number);

    // A text field: `code`, then the value in double quotes cut to
    // `maxLength`; `code` and "," alone for an empty value.
    QString VA(int maxLength, const QString &code, QString value, bool mandatory);
    // A text field whose value is to fit whole: as VA, and a value longer
    // than `maxLength` is reported, naming the field, before it is cut.
    QString VAWhole(int maxLength, const QString &code, const QString &value, bool mandatory);
    // A number field of at most `maxLength` digits.
    QString VN(int maxLength, const QString &code, QString value, bool mandatory);
    // A number field of exactly `length` digits.
    QString VNPresies(int length, const QString &code, QString value, bool mandatory);

    // A fault line of the caller's own.
    void addFault(const QString &line) { m_faults << line; }
    const QStringList &faults() const { return m_faults; }
    bool english() const { return m_english; }

private:
    QString text(const char *english, const char *afrikaans) const;
    QString recordSuffix(const QString &code) const;
    QString withoutBreakingCharacters(const QString &code, const QString &value);
    QString mandatoryNumber(const QString &code, QString value, bool mandatory);

    bool m_english;
    QString m_name;
    QString m_number;
    QStringList m_faults;
};

// The records of a file of fields: each field is followed by a comma, each
// record ends with "9999"; the code sum adds the code of every field put
// and every record's 9999, 64-bit so that no number of certificates wraps
// it.
class SarsRecords {
public:
    void put(const QString &field);
    void putIf(bool written, const QString &field)
    {
        if (written)
            put(field);
    }
    // A field with a value; one without (its code and the comma alone) is
    // left out of the record.
    void putFilled(const QString &field) { putIf(!field.endsWith(QLatin1Char(',')), field); }
    void endRecord();
    // A line put as it stands: no comma, no code counted.
    void addLine(const QString &line) { m_lines << line; }

    const QStringList &lines() const { return m_lines; }
    qint64 codeSum() const { return m_codeSum; }
    int records() const { return m_records; }

private:
    QStringList m_lines;
    QString m_line;
    qint64 m_codeSum = 0;
    int m_records = 0;
};

}  // namespace kv::returns
