#pragma once
// The field rules of the employee form's bulk corrections (the "Grou&p"
// menu) and the walk that applies one to every employee the employee table
// shows, in one transaction.

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

namespace kv::store {
class Table;
}

namespace kv::employees {

// The date of birth of a 13-character ID number: YYMMDD from its first six
// characters, the century from `today` (a YY not above the year's last two
// digits is 20YY, a larger one 19YY). No date for an ID of another length;
// a KovaldiError for one whose first six characters are no date.
std::optional<QDate> birthDateFromId(const QString &id, const QDate &today);

QString withoutSpaces(QString text);
// Initials without spaces and full stops: "J. P." gives "JP".
QString cleanedInitials(QString initials);

// The nature of a person for the tax certificate: A with an identity or
// passport number, B without.
QString natureOfPerson(const QString &id, const QString &passport);

// Edits each employee that the table shows (its order and filter), from the
// first to the last: `change` gets the record in edit mode and returns
// whether to post it (else the edit is cancelled). One transaction: an
// error names the employee at which it came, and nothing is changed. The
// table stands on the last employee afterwards.
void correctEveryEmployee(store::Table &employees, const std::function<bool(store::Table &)> &change);

}  // namespace kv::employees
