#include "returns/uif/UifDeclaration.h"

#include "returns/uif/UifFields.h"

namespace kv::returns {

namespace {

// The labels that name a field in the fault list; those that begin with
// "Verwerp" reject the file.
const QString kRecordType = QStringLiteral("Verwerp agv Rekord tipe");
const QString kEmail = QStringLiteral("Epos adres");
// The office knows a contributor by the social-security number alone: an
// empty or malformed one rejects the file.
const QString kSocialSecurity = QStringLiteral("Verwerp agv SS Nommer Employee");
constexpr int kSocialSecurityDigits = 8;

struct Layout {
    QChar separator;
    QString creator, employee, employer;  // record types
    QString format, version;
    QString employeeTypeLabel;
};

Layout layoutOf(DeclarationKind kind)
{
    if (kind == DeclarationKind::Namibian)
        return {QLatin1Char('|'),     QStringLiteral("SSCR"), QStringLiteral("SSCC"), QStringLiteral("SSCM"),
                QStringLiteral("S1"), QStringLiteral("V01"),  QStringLiteral("SSCC")};
    return {QLatin1Char(','),
            QStringLiteral("UICR"),
            QStringLiteral("UIWK"),
            QStringLiteral("UIEM"),
            QStringLiteral("U2"),
            QStringLiteral("E03"),
            kRecordType};
}

// The reference as the office gives it ("U1234-56/7"): a leading U and the
// separators "-", "/" and blanks are its form; any other letter is a
// mistake that DigitsOnly would hide.
QString referenceDigits(const QString &reference)
{
    QString text = reference.trimmed();
    if (text.startsWith(QLatin1Char('U'), Qt::CaseInsensitive))
        text.remove(0, 1);
    text.remove(QLatin1Char('-')).remove(QLatin1Char('/')).remove(QLatin1Char(' '));
    return text;
}

class Builder {
public:
    Builder(DeclarationKind kind, const DeclarationCompany &company, bool english)
        : m_kind(kind), m_layout(layoutOf(kind)), m_company(company), m_fields(english, m_layout.separator)
    {
    }

    QString creator(const QString &payMonth)
    {
        m_fields.setRecord(QString(), 0);
        m_fields.TEKSGETAL(9, QStringLiteral("Verwerp agv WVF nommer"), referenceDigits(m_company.uifReference), true);
        return join({m_fields.TEKSSTRING(4, 0, kRecordType, m_layout.creator, true),
                     m_fields.TEKSSTRING(2, 0, QStringLiteral("Verwerp agv Formaat tipe"), m_layout.format, true),
                     m_fields.TEKSSTRING(3, 0, QStringLiteral("Verwerp agv Weergawe nr"), m_layout.version, true),
                     DigitsOnly(9, m_company.uifReference),
                     m_fields.TEKSSTRING(4, 0, QStringLiteral("Verwerp agv Indikator"), m_company.indicator, true),
                     m_fields.TEKSSTRING(30, 0, QStringLiteral("Kontakpersoon"), m_company.contact, true),
                     m_fields.TEKSSTRING(16, 0, QStringLiteral("Telefoon nommer"), m_company.telephone, true),
                     m_fields.TEKSSTRING(50, 0, kEmail, m_company.email, false),
                     m_fields.TEKSGETAL(6, QStringLiteral("Verwerp agv Betaalmaand"), payMonth, true)});
    }

    QString employee(const DeclarationEmployee &e)
    {
        m_fields.setRecord(e.nameAndInitials, e.number);
        const int n = e.number;
        QStringList fields{m_fields.TEKSSTRING(4, n, m_layout.employeeTypeLabel, m_layout.employee, true)};
        if (m_kind == DeclarationKind::Uif) {
            fields << DigitsOnly(9, m_company.uifReference) << DigitsOnly(13, e.idNumber)
                   << m_fields.TEKSSTRING(16, n, QStringLiteral("Paspoortnr"), e.passport, false)
                   << m_fields.TEKSSTRING(25, n, QStringLiteral("Verwerp agv Rekenaar nommer"), QString::number(n),
                                          true)
                   << m_fields.TEKSSTRING(120, n, QStringLiteral("Van"), e.surname, true);
        } else {
            fields << employerNumber(n)
                   << m_fields.identityNumber(kSocialSecurityDigits, n, kSocialSecurity, e.socialSecurity)
                   << DigitsOnly(16, e.idNumber)
                   << m_fields.TEKSSTRING(25, n, QStringLiteral("Paspoortnr"), e.passport, false)
                   << m_fields.TEKSSTRING(30, n, QStringLiteral("Van"), e.surname, true);
        }
        fields << m_fields.TEKSSTRING(90, n, QStringLiteral("Eerste twee name"), e.firstNames, true)
               << m_fields.TEKSGETAL(8, QStringLiteral("Geboortedatum"), declarationDate(e.born), true)
               << m_fields.TEKSGETAL(8, QStringLiteral("Datum indiens"), declarationDate(e.employed), true)
               << (e.active ? m_fields.TEKSGETAL(8, QStringLiteral("Ontslagdatum"), QString(), false)
                            : m_fields.TEKSGETAL(8, QStringLiteral("Verwerp agv Ontslagdatum"),
                                                 declarationDate(e.dismissed), true))
               << m_fields.TEKSGETAL(2, QStringLiteral("Diensstatus"), storedCode(e.status), true);
        const QString reason = storedCode(e.reason);
        fields << m_fields.TEKSGETAL(2, QStringLiteral("UIF Redekode"), reason, !reason.isEmpty())
               << declarationAmount(e.gross) << declarationAmount(e.uif) << declarationAmount(e.contribution)
               << m_fields.TEKSGETAL(8, QStringLiteral("Taknommer"), e.branch, false)
               << m_fields.TEKSGETAL(16, QStringLiteral("Bank rekeningnommer"), e.account, false)
               << m_fields.TEKSGETAL(2, QStringLiteral("Tipe rekening"), accountTypeCode(e.accountType), false);
        return join(fields);
    }

    QString employer(int count)
    {
        m_fields.setRecord(QString(), 0);
        QStringList fields{m_fields.TEKSSTRING(4, 0, kRecordType, m_layout.employer, true)};
        fields << (m_kind == DeclarationKind::Uif ? DigitsOnly(9, m_company.uifReference) : employerNumber(0))
               << m_fields.TEKSGETAL(10, QStringLiteral("LBS nommer"), m_company.payeNumber, false)
               << declarationAmount(m_company.totalGross) << declarationAmount(m_company.totalUif)
               << declarationAmount(m_company.totalContribution)
               << m_fields.TEKSGETAL(15, QStringLiteral("Aantal werknemers"), QString::number(count), true)
               << m_fields.TEKSSTRING(50, 0, kEmail, m_company.email, false);
        return join(fields);
    }

    void note(const QString &line) { m_notes << line; }

    DeclarationFile result(QStringList lines, int count) const
    {
        return {std::move(lines), m_fields.faults() + m_notes, m_fields.rejected(), count};
    }

private:
    QString employerNumber(int recordNo)
    {
        return m_fields.TEKSSTRING(8, recordNo, QStringLiteral("SS Nommer Employer"), m_company.uifReference, true);
    }
    QString join(const QStringList &fields) const { return fields.join(m_layout.separator); }

    DeclarationKind m_kind;
    Layout m_layout;
    const DeclarationCompany &m_company;
    DeclarationFields m_fields;
    QStringList m_notes;
};

}  // namespace

bool isDeclared(const DeclarationEmployee &employee)
{
    return employee.registered && !employee.excluded;
}

DeclarationFile buildDeclaration(DeclarationKind kind, const DeclarationCompany &company, const QString &payMonth,
                                 const std::vector<DeclarationEmployee> &employees, bool english)
{
    Builder builder(kind, company, english);
    QStringList lines{builder.creator(payMonth)};
    int count = 0;
    for (const DeclarationEmployee &employee : employees) {
        if (isDeclared(employee)) {
            lines << builder.employee(employee);
            ++count;
        } else if (employee.registered && kind == DeclarationKind::Namibian) {
            builder.note(QStringLiteral("Excluded from the declaration: left out of the file/")
                         + employee.nameAndInitials + QLatin1Char('/') + QString::number(employee.number));
        }
    }
    lines << builder.employer(count);
    return builder.result(lines, count);
}

QString declarationFileName(const QString &uifReference, const QString &suffix)
{
    return DigitsOnly(8, uifReference) + QLatin1Char('.') + suffix;
}

}  // namespace kv::returns
