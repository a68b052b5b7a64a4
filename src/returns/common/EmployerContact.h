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

}  // namespace kv::returns
