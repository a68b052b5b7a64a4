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

}  // namespace kv::returns
