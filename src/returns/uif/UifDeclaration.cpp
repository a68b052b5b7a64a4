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
// The office knows a worker by the identity number, or else by a passport
// or other number: a record with neither rejects the file.
const QString kIdOrPassport = QStringLiteral("ID nommer of Paspoortnr");
const QString kContributor = QStringLiteral("00 = Bydraer");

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

// The identity number's thirteen digits (DigitsOnly); empty when it has no
// digit other than 0, since a row of zeros would name no one.
QString identityDigits(const QString &idNumber)
{
    const QString digits = DigitsOnly(13, idNumber);
    return digits.count(QLatin1Char('0')) == digits.size() ? QString() : digits;
}

// "Botha JP (12), Smit A (13)"
QString namesOf(const std::vector<const DeclarationEmployee *> &employees)
{
    QStringList names;
    for (const DeclarationEmployee *employee : employees)
        names << employee->nameAndInitials + QStringLiteral(" (") + QString::number(employee->number)
                     + QLatin1Char(')');
    return names.join(QStringLiteral(", "));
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
        : m_kind(kind), m_english(english), m_layout(layoutOf(kind)), m_company(company),
          m_fields(english, m_layout.separator)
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
            const QString id = identityDigits(e.idNumber);
            m_fields.requireValue(kIdOrPassport, n, !id.isEmpty() || !e.passport.trimmed().isEmpty());
            fields << DigitsOnly(9, m_company.uifReference) << id
                   << m_fields.TEKSSTRING(16, n, QStringLiteral("Paspoortnr"), e.passport, false)
                   << m_fields.TEKSSTRING(25, n, QStringLiteral("Verwerp agv Rekenaar nommer"), QString::number(n),
                                          true)
                   << m_fields.requiredText(120, n, QStringLiteral("Van"), e.surname);
        } else {
            fields << employerNumber(n)
                   << m_fields.identityNumber(kSocialSecurityDigits, n, kSocialSecurity, e.socialSecurity)
                   << DigitsOnly(16, e.idNumber)
                   << m_fields.TEKSSTRING(25, n, QStringLiteral("Paspoortnr"), e.passport, false)
                   << m_fields.requiredText(30, n, QStringLiteral("Van"), e.surname);
        }
        fields << m_fields.requiredText(90, n, QStringLiteral("Eerste twee name"), e.firstNames)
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
               << m_fields.accountType(n, QStringLiteral("Tipe rekening"), e.accountType);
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

    // The employees the file leaves out that the clerk may look for in it:
    // those registered for UIF and active without pay, and those paid
    // without a contribution whose reason code is still the contributor's.
    void noteLeftOut(const std::vector<const DeclarationEmployee *> &unpaid,
                     const std::vector<const DeclarationEmployee *> &withoutReason)
    {
        if (!unpaid.empty())
            note(leftOutLine(unpaid,
                             {QStringLiteral("%1 employee without remuneration this month is not declared: %2"),
                              QStringLiteral("%1 employees without remuneration this month are not declared: %2"),
                              QStringLiteral("%1 werknemer sonder besoldiging hierdie maand word nie verklaar nie: %2"),
                              QStringLiteral("%1 werknemers sonder besoldiging hierdie maand word nie verklaar nie: "
                                             "%2")}));
        if (!withoutReason.empty())
            note(leftOutLine(withoutReason,
                             {QStringLiteral("%1 employee paid without a contribution is not declared, the reason "
                                             "code being \"00 = Bydraer\": %2. Give the reason for no contribution "
                                             "on the name list, or register for UIF on the employee form "
                                             "whoever contributes."),
                              QStringLiteral("%1 employees paid without a contribution are not declared, the reason "
                                             "code being \"00 = Bydraer\": %2. Give the reason for no contribution "
                                             "on the name list, or register for UIF on the employee form "
                                             "whoever contributes."),
                              QStringLiteral("%1 werknemer betaal sonder 'n bydrae word nie verklaar nie, want die "
                                             "redekode is \"00 = Bydraer\": %2. Gee die redekode vir geen bydrae op "
                                             "die naamlys, of registreer wie bydra vir WVF op die "
                                             "werknemervorm."),
                              QStringLiteral("%1 werknemers betaal sonder 'n bydrae word nie verklaar nie, want die "
                                             "redekode is \"00 = Bydraer\": %2. Gee die redekode vir geen bydrae op "
                                             "die naamlys, of registreer wie bydra vir WVF op die "
                                             "werknemervorm.")}));
    }

    DeclarationFile result(QStringList lines, int count) const
    {
        return {std::move(lines), m_fields.faults() + m_notes, m_fields.rejected(), count};
    }

private:
    // The texts of one line, English one and many, Afrikaans one and many.
    struct Wording {
        QString one, many, een, baie;
    };
    QString leftOutLine(const std::vector<const DeclarationEmployee *> &employees, const Wording &wording) const
    {
        const bool one = employees.size() == 1;
        const QString &line = m_english ? (one ? wording.one : wording.many) : (one ? wording.een : wording.baie);
        return line.arg(employees.size()).arg(namesOf(employees));
    }

    QString employerNumber(int recordNo)
    {
        return m_fields.TEKSSTRING(8, recordNo, QStringLiteral("SS Nommer Employer"), m_company.uifReference, true);
    }
    QString join(const QStringList &fields) const { return fields.join(m_layout.separator); }

    DeclarationKind m_kind;
    bool m_english;
    Layout m_layout;
    const DeclarationCompany &m_company;
    DeclarationFields m_fields;
    QStringList m_notes;
};

}  // namespace

bool declaredByFigures(double gross, double contribution, const QString &reason)
{
    return contribution >= 0.01 || (gross > 1.00 && reason != kContributor);
}

bool isDeclared(const DeclarationEmployee &employee)
{
    return !employee.excluded && declaredByFigures(employee.gross, employee.contribution, employee.reason);
}

DeclarationFile buildDeclaration(DeclarationKind kind, const DeclarationCompany &company, const QString &payMonth,
                                 const std::vector<DeclarationEmployee> &employees, bool english)
{
    Builder builder(kind, company, english);
    QStringList lines{builder.creator(payMonth)};
    int count = 0;
    std::vector<const DeclarationEmployee *> unpaid, withoutReason;
    for (const DeclarationEmployee &employee : employees) {
        if (isDeclared(employee)) {
            lines << builder.employee(employee);
            ++count;
        } else if (employee.excluded) {
            if (employee.registered && kind == DeclarationKind::Namibian)
                builder.note(QStringLiteral("Excluded from the declaration: left out of the file/")
                             + employee.nameAndInitials + QLatin1Char('/') + QString::number(employee.number));
        } else if (employee.gross > 1.00) {
            withoutReason.push_back(&employee);
        } else if (employee.registered && employee.active) {
            unpaid.push_back(&employee);
        }
    }
    lines << builder.employer(count);
    builder.noteLeftOut(unpaid, withoutReason);
    return builder.result(lines, count);
}

QString declarationFileName(const QString &uifReference, const QString &suffix)
{
    return DigitsOnly(8, uifReference) + QLatin1Char('.') + suffix;
}

}  // namespace kv::returns
