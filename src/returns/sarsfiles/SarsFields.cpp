#include "returns/sarsfiles/SarsFields.h"

#include <QHash>

#include <algorithm>

namespace kv::returns {

namespace {

bool allDigits(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(),
                       [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

int digitAt(const QString &text, int index)
{
    return text.at(index).unicode() - '0';
}

struct CodeName {
    const char *code;
    const char *name;
};

// The field names of the authority's codes, as the fault lines give them:
// every code that the files write through a writer has one, so that no
// fault line leaves the clerk guessing which field it means.
const CodeName kCodeNames[] = {
    {"2010", "Trading name of employer / Besigheid of Boerdery se naam"},
    {"2015", "TEST or LIVE submission indicator"},
    {"2020", "The reference number of the employer"},
    {"2022", "Skills Development Levy reference number of the Employer"},
    {"2024", "UIF Reference Number"},
    {"2025", "Employer Contact Person"},
    {"2026", "Employer Contact Number"},
    {"2027", "Employer E-mail address"},
    {"2028", "Payroll Software"},
    {"2029", "Payroll Software Package"},
    {"2030", "Transaction Year"},
    {"2031", "Period of Reconciliation"},
    {"2035", "Employer Trade Classification"},
    {"2036", "Employer Contact Person Surname"},
    {"2037", "Diplomatic Indemnity"},
    {"2038", "Employer Contact Person Position"},
    {"2040", "Employer Contact Fax Number"},
    {"2061", "Employer Physical Address: Unit Number"},
    {"2062", "Employer Physical Address: Complex"},
    {"2063", "Employer Physical Address: Street Number"},
    {"2064", "Employer Physical Address: Street / Name of Farm"},
    {"2065", "Employer Physical Address: Suburb / District"},
    {"2066", "Employer Physical Address: City / Town"},
    {"2080", "Employer Physical Address: Postal Code"},
    {"2081", "Employer Physical Address: Country Code"},
    {"2082", "Employer SIC Code"},
    {"2083", "Currency Code"},
    {"3010", "Certificate Number"},
    {"3015", "Type of Certificate"},
    {"3020", "Nature of Person"},
    {"3025", "Year of Assessment"},
    {"3026", "ETI Indicator"},
    {"3030", "Employee surname or trading name"},
    {"3040", "First Two Names"},
    {"3050", "Initials"},
    {"3060", "Identity number"},
    {"3065", "Alternative Identification Type"},
    {"3066", "Alternative Identification Number"},
    {"3070", "Passport number"},
    {"3075", "Country of Issue"},
    {"3080", "Date of birth"},
    {"3100", "Income tax reference number"},
    {"3125", "Employee contact E-mail"},
    {"3135", "Employee Home Tel No"},
    {"3136", "Employee Bus Tel No"},
    {"3137", "Employee Fax No"},
    {"3138", "Employee Cell No"},
    {"3144", "Employee Address Details - Business: Unit Number"},
    {"3145", "Employee Address Details - Business: Complex"},
    {"3146", "Employee Address Details - Business: Street Number"},
    {"3147", "Employee Address Details - Business: Street/Name of Farm"},
    {"3148", "Employee Address Details - Business: Suburb/District"},
    {"3149", "Employee Address Details - Business: City/Town"},
    {"3150", "Employee Address Details - Business: Postal Code"},
    {"3151", "Employee Address Details - Business: Country Code"},
    {"3160", "Employee number"},
    {"3170", "Date Employed From"},
    {"3180", "Date Employed To"},
    {"3190", "Date First Employed"},
    {"3200", "Pay periods in year of assessment"},
    {"3210", "Pay periods worked"},
    {"3211", "Employee Address Details - Residential: Unit number"},
    {"3212", "Employee Address Details - Residential: Complex"},
    {"3213", "Employee Address Details - Residential: Street Number"},
    {"3214", "Employee Address Details - Residential: Street/Name of Farm"},
    {"3215", "Employee Address Details - Residential: Suburb/District"},
    {"3216", "Employee Address Details - Residential: City/Town"},
    {"3217", "Employee Address Details - Residential: Postal Code"},
    {"3218", "Mark here with an \"X\" if same as above or complete your Postal Address"},
    {"3221", "Employee Address Details - Postal: Line 1"},
    {"3222", "Employee Address Details - Postal: Line 2"},
    {"3223", "Employee Address Details - Postal: Line 3"},
    {"3229", "Employee Address Details - Postal: Postal Code"},
    {"3230", "Directive number"},
    {"3240", "Employee Bank Account Type"},
    {"3241", "Employee Bank Account Number"},
    {"3242", "Employee Bank Branch Number"},
    {"3243", "Employee Bank Name"},
    {"3244", "Employee Bank Branch Name"},
    {"3245", "Employee Account Holder Name"},
    {"3246", "Employee Account Holder Relationship"},
    {"3247", "Employee Address Details - Postal: Street Address"},
    {"3249", "Employee Address Details - Postal: PO Box or Private Bag"},
    {"3250", "Employee Address Details - Postal: Private Bag"},
    {"3253", "Employee Address Details - Postal: Post Office"},
    {"3254", "Employee Address Details - Postal Box: Postal Code"},
    {"3255", "Employee Address Details - Postal Street: Unit Number"},
    {"3258", "Employee Address Details - Postal Street: Street/Name of Farm"},
    {"3259", "Employee Address Details - Postal Street: Suburb/District"},
    {"3260", "Employee Address Details - Postal Street: City/Town"},
    {"3261", "Employee Address Details - Postal Street: Postal Code"},
    {"3262", "Employee Address Details - Postal Box: Number"},
    {"3263", "Employee SIC Code"},
    {"3264", "Employee SEZ Code"},
    {"3279", "Employee Address Details - Postal: Care Of (Y/N)"},
    {"3283", "Employee Address Details - Postal: Care Of Person"},
    {"3285", "Employee Address Details - Residential: Country Code"},
    {"3286", "Employee Address Details - Postal Box: Country Code"},
    {"3287", "Employee Address Details - Postal Street: Country Code"},
    {"3288", "Employee Address Details - Postal: Structure"},
    {"3289", "Employee Address Details - Postal Other: Line 1"},
    {"3290", "Employee Address Details - Postal Other: Line 2"},
    {"3291", "Employee Address Details - Postal Other: Line 3"},
    {"3292", "Employee Address Details - Postal Other: Line 4"},
    {"3293", "Employee Address Details - Postal Other: Postal Code"},
    {"3294", "Employee Address Details - Postal Other: Country Code"},
    {"3601", "Income received"},
    {"3696", "Non-taxable income"},
    {"3697", "Gross retirement funding income"},
    {"3698", "Gross non-retirement funding income"},
    {"4001", "Deductions / Contributions"},
    {"4101", "SITE"},
    {"4102", "PAYE"},
    {"4115", "PAYE on retirement lump sum benefits"},
    {"4141", "Employee & Employer UIF Contribution"},
    {"4142", "Employer SDL Contribution"},
    {"4149", "Total Tax, SDL & UIF (employer and employee contribution)"},
    {"4150", "Reason code for IT3(a)"},
    {"4497", "Total Deductions / Contributions"},
    {"6010", "Employer total number records"},
    {"6020", "Employer total code value"},
    {"6030", "Employer total amount"},
    {"7002", "ETI Remuneration"},
    {"7003", "ETI Minimum Wage"},
    {"7004", "ETI Amount"},
    {"7005", "ETI Employee Status"},
    {"7006", "ETI Month"},
    {"7007", "ETI Hours Paid"},
    {"7008", "ETI Wage Paid"},
};

}  // namespace

bool CheckIDNumber(const QString &id)
{
    if (id.size() != 13 || !allDigits(id))
        return false;
    int oddSum = 0;
    for (int index = 0; index <= 10; index += 2)
        oddSum += digitAt(id, index);
    int evenNumber = 0;
    for (int index = 1; index <= 11; index += 2)
        evenNumber = evenNumber * 10 + digitAt(id, index);
    int doubledDigits = 0;
    for (int doubled = evenNumber * 2; doubled > 0; doubled /= 10)
        doubledDigits += doubled % 10;
    const int check = (10 - (oddSum + doubledDigits) % 10) % 10;
    return check == digitAt(id, 12);
}

QString SarsCodeDescription(const QString &code)
{
    // Built once: a file with many faults asks for thousands of names.
    static const QHash<QString, QString> names = [] {
        QHash<QString, QString> byCode;
        for (const CodeName &entry : kCodeNames)
            byCode.insert(QString::fromLatin1(entry.code), QString::fromLatin1(entry.name));
        return byCode;
    }();
    return names.value(code);
}

SarsFields::SarsFields(bool english) : m_english(english) {}

void SarsFields::setPaySheet(const QString &name, const QString &number)
{
    m_name = name;
    m_number = number;
}

QString SarsFields::text(const char *english, const char *afrikaans) const
{
    return QString::fromUtf8(m_english ? english : afrikaans);
}

// Employee fields name the pay sheet, employer fields say so.
QString SarsFields::recordSuffix(const QString &code) const
{
    if (code >= QLatin1String("3000"))
        return QLatin1Char('/') + m_name + QLatin1Char('/') + m_number;
    if (code <= QLatin1String("2999"))
        return QStringLiteral("/Company or Employer Information");
    return QString();
}

QString SarsFields::withoutBreakingCharacters(const QString &code, const QString &value)
{
    if (!value.contains(QLatin1Char('"')) && !value.contains(QLatin1Char(',')) && !value.contains(QLatin1Char('|')))
        return value;
    QString kept;
    QString removed;
    for (const QChar c : value) {
        const bool breaks = c == QLatin1Char('"') || c == QLatin1Char(',') || c == QLatin1Char('|');
        if (!breaks)
            kept += c;
        else if (!removed.contains(c))
            removed += c;
    }
    if (!removed.isEmpty())
        addFault(code
                 + text(" - Character that breaks the record removed: ", " - Karakter wat die rekord breek verwyder: ")
                 + removed + QLatin1Char('/') + SarsCodeDescription(code) + recordSuffix(code));
    return kept;
}

QString SarsFields::VA(int maxLength, const QString &code, QString value, bool mandatory)
{
    value = withoutBreakingCharacters(code, value);
    const QString head = code + QLatin1Char(',');
    if (mandatory && (value.isEmpty() || value == QLatin1String(" ") || value.startsWith(QLatin1String("  ")))) {
        addFault(code + text(" - Mandatory field / ", " - Verpligte veld / ") + SarsCodeDescription(code)
                 + recordSuffix(code));
        value.clear();
    }
    if (value.isEmpty())
        return head;
    QString field;
    field.reserve(head.size() + std::min<qsizetype>(value.size(), maxLength) + 2);
    field += head;
    field += QLatin1Char('"');
    field += QStringView(value).left(maxLength);
    field += QLatin1Char('"');
    return field;
}

QString SarsFields::VAWhole(int maxLength, const QString &code, const QString &value, bool mandatory)
{
    if (value.size() > maxLength)
        addFault(code + text(" - Value is too long.  Please correct", " - Waarde is te lank. Stel reg")
                 + QStringLiteral(" (%1 > %2)").arg(value.size()).arg(maxLength) + QLatin1Char('/')
                 + SarsCodeDescription(code) + recordSuffix(code));
    return VA(maxLength, code, value, mandatory);
}

// A mandatory number is trimmed, and reported when nothing is left.
QString SarsFields::mandatoryNumber(const QString &code, QString value, bool mandatory)
{
    if (mandatory) {
        value = value.trimmed();
        if (value.isEmpty())
            addFault(code + text(" - Mandatory field / ", " - Verpligte veld / ") + SarsCodeDescription(code)
                     + recordSuffix(code));
    }
    return value;
}

QString SarsFields::VN(int maxLength, const QString &code, QString value, bool mandatory)
{
    auto description = [&code] { return SarsCodeDescription(code); };
    value = mandatoryNumber(code, value, mandatory);
    if (!allDigits(value)) {
        addFault(code + text(" - Numeric field that has letters in it", " - Numeriese veld maar bevat alfa karakters")
                 + QLatin1Char('/') + description() + recordSuffix(code));
        value.clear();
    }
    if (value.size() > maxLength) {
        addFault(code + text(" - Value is too long.  Please correct", " - Getal is te lank. Stel reg")
                 + QLatin1Char('/') + description() + recordSuffix(code));
        value.truncate(maxLength);
    }
    return code + QLatin1Char(',') + value;
}

QString SarsFields::VNPresies(int length, const QString &code, QString value, bool mandatory)
{
    auto description = [&code] { return SarsCodeDescription(code); };
    value = mandatoryNumber(code, value, mandatory);
    if (!allDigits(value)) {
        addFault(code + text(" - Numeric field that has letters in it", " - Numeriese veld maar bevat alfa karakters")
                 + QLatin1Char('/') + description() + recordSuffix(code));
        value.clear();
    }
    if (value.size() > length) {
        addFault(code + text(" - Value is too long.", " - Getal is te lank.") + QLatin1Char('/') + description()
                 + recordSuffix(code));
        value.truncate(length);
    } else if (value.size() < length) {
        addFault(code + text(" - Value is too short.  Please correct", " - Getal is te kort. Stel reg")
                 + QLatin1Char('/') + description() + recordSuffix(code));
    }
    return code + QLatin1Char(',') + value;
}

// The code a field begins with: its first four characters as a number, 0
// when they are none.
qint64 leadingCode(const QString &field)
{
    if (field.size() >= 4) {
        qint64 code = 0;
        for (int i = 0; i < 4; ++i) {
            const char16_t c = field.at(i).unicode();
            if (c < u'0' || c > u'9')
                return field.left(4).toLongLong();
            code = code * 10 + (c - u'0');
        }
        return code;
    }
    return field.toLongLong();
}

void SarsRecords::put(const QString &field)
{
    if (m_line.isEmpty())
        m_line.reserve(2048);
    m_line += field;
    m_line += QLatin1Char(',');
    m_codeSum += leadingCode(field);
}

void SarsRecords::endRecord()
{
    m_line += QStringLiteral("9999");
    m_codeSum += 9999;
    m_lines << m_line;
    m_line.clear();
    ++m_records;
}

}  // namespace kv::returns
