#pragma once
// The employer's contact that the returns' headers carry. The creator
// record (`Skepper` `Kontakpersoon`, `Telefoon`) holds the person and
// telephone the clerk set for the files on the returns dialog; where it
// holds none, the company record's (`FIRMA` `Vraesteller`, `Telefoon`),
// which the create wizard asks, stand in. The readers only read: the
// creator record keeps what it holds.

#include <QString>

namespace kv::returns {

struct EmployerContact {
    QString person;
    QString telephone;
};

// `own`, or `company` where `own` is empty or blank.
QString ownOrCompany(const QString &own, const QString &company);

// The creator's contact with each part it lacks taken from the company's.
EmployerContact employerContact(const EmployerContact &creator, const EmployerContact &company);

// The contact person's name in the two parts a file that asks them apart
// writes (the reconciliation file's 2025 and 2036): with a `surname` of its
// own (FIRMA `Surname`), the person's name is the first names, the surname
// taken off its end where it stands there; without one, the last word of
// the name is the surname and the words before it the first names. A name
// of one word is the first name alone: the surname is to be entered in its
// own box (and a name that is the surname alone leaves the first names
// empty).
struct ContactName {
    QString firstNames;
    QString surname;
};
ContactName contactName(const QString &person, const QString &surname);

}  // namespace kv::returns
