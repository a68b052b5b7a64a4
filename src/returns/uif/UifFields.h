#pragma once
// The field writers of the monthly UIF declaration file and of the Namibian
// social-security file: every field is written and checked here, each
// problem becomes one line of the fault list ("FOUTE.TXT"), and a line that
// begins with "Verwerp" (or "Aborted") marks the file as one the office
// would reject.
//
// Where the office's readers would break the record, the writers mend what
// the older program let through: a double quote inside a text value (it
// would end the quoted field early) and, in the Namibian file, the field
// separator "|" are reported and removed; a date of 0 or one on or before
// 14 December 1900 is an empty field, so the mandatory checks see it.

#include <QChar>
#include <QDate>
#include <QString>
#include <QStringList>

namespace kv::returns {

// The digits "0" to "9" of `text` in order, cut to `count` and padded with
// leading zeros to exactly `count` characters: DigitsOnly(8, "U1234-56/7")
// is "01234567", DigitsOnly(3, "") is "000".
QString DigitsOnly(int count, const QString &text);

// A date field: yyyymmdd, or empty for no date (null, or on or before
// 14 December 1900, the old program's stand-in for an empty date).
bool isEmptyDeclarationDate(const QDate &date);
QString declarationDate(const QDate &date);

// An amount field: two decimals after a point, no thousands separator, a
// minus sign in front of a negative amount; rounded to cents half up.
QString declarationAmount(double amount);

// The code of a bank account type: the text from each position 1 to 5,
// upper-cased, is compared with the beginnings of the names of the types; a
// later match replaces an earlier one. "01" current (a cheque account is
// one: "Cheque", "Tjek"), "02" savings, "03" transmission, "04" bond, "06"
// share; empty when none matches.
QString accountTypeCode(const QString &accountType);

// The two-character code of a stored status or reason text ("01 = Aktief"
// gives "01"); "00" gives the empty text.
QString storedCode(const QString &storedText);

// The writers of one file: they know the language of the fault lines, the
// field separator of the file and the employee record they stand on.
class DeclarationFields {
public:
    DeclarationFields(bool english, QChar separator);

    // The employee named in the fault lines (`Van & voorletters` and
    // `Nommer`); an empty name and 0 for the creator and employer records.
    void setRecord(const QString &nameAndInitials, int number);

    // A text field: the value between double quotes, cut to `maxLength`;
    // empty when the value is. A mandatory value is trimmed first and an
    // empty one is reported. `recordNo` ends the fault line.
    QString TEKSSTRING(int maxLength, int recordNo, const QString &caption, QString value, bool mandatory);
    // A number field: digits only (a value with anything else is reported
    // and written empty), at most `maxLength` of them (a longer one is
    // reported and cut).
    QString TEKSGETAL(int maxLength, const QString &caption, QString value, bool mandatory);
    // A mandatory text field that holds a number the office knows the
    // record by: written as TEKSSTRING writes it, and a value that is not 1
    // to `maxLength` digits (blanks around it aside) is reported as well,
    // since a cut or lettered number would name another record or none.
    QString identityNumber(int maxLength, int recordNo, const QString &caption, const QString &value);
    // A mandatory text field without which the office cannot take the
    // record (a name): written as TEKSSTRING writes it, and an empty value
    // rejects the file, under "Verwerp agv " and the caption.
    QString requiredText(int maxLength, int recordNo, const QString &caption, const QString &value);
    // Reports a value the record cannot go without as missing when
    // `present` is false; the line rejects the file, as requiredText's.
    void requireValue(const QString &caption, int recordNo, bool present);
    // The account type's code (accountTypeCode) as an optional number
    // field; a type that has no code is written empty and reported.
    QString accountType(int recordNo, const QString &caption, const QString &value);

    const QStringList &faults() const { return m_faults; }
    bool rejected() const { return m_rejected; }

private:
    QString text(int maxLength, int recordNo, const QString &caption, QString value, const QString &emptyLabel);
    QString requiredSuffix() const;
    QString withoutBreakingCharacters(const QString &caption, const QString &value, int recordNo);
    void addFault(const QString &line, bool abortRejects);

    bool m_english;
    QChar m_separator;
    QString m_name;
    int m_number = 0;
    QStringList m_faults;
    bool m_rejected = false;
};

}  // namespace kv::returns
