#include "returns/common/EmployerContact.h"

namespace kv::returns {

QString ownOrCompany(const QString &own, const QString &company)
{
    return own.trimmed().isEmpty() ? company : own;
}

EmployerContact employerContact(const EmployerContact &creator, const EmployerContact &company)
{
    return {ownOrCompany(creator.person, company.person), ownOrCompany(creator.telephone, company.telephone)};
}

ContactName contactName(const QString &person, const QString &surname)
{
    const QString name = person.simplified();
    const QString own = surname.simplified();
    if (!own.isEmpty()) {
        if (name.compare(own, Qt::CaseInsensitive) == 0)
            return {QString(), own};
        const bool endsWithIt = name.size() > own.size() && name.endsWith(QLatin1Char(' ') + own, Qt::CaseInsensitive);
        return {endsWithIt ? name.left(name.size() - own.size() - 1) : name, own};
    }
    const qsizetype lastSpace = name.lastIndexOf(QLatin1Char(' '));
    if (lastSpace < 0)
        return {name, QString()};
    return {name.left(lastSpace), name.mid(lastSpace + 1)};
}

}  // namespace kv::returns
