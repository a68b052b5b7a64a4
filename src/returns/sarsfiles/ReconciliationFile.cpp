/*
 * Builds the reconciliation file of a payroll folder, an employer record, one record for each pay
 * sheet and a closing line of totals, and stores it together with the numbers it issued.
 * writeReconciliationFile reads the sources inside one transaction, hands them to a FileBuilder
 * that gathers lines, faults and numbers in memory, and then writes the tables and files. The
 * steps of build() must keep their order, because the employer record sets texts and flags the
 * certificates use, and the certificates feed the totals. Faults do not stop the file: they are
 * collected and written beside it.
 */
#include "returns/sarsfiles/ReconciliationFile.h"

#include "data/Money.h"
#include "data/NatureOfPerson.h"
#include "data/ReasonCodes.h"
#include "data/TaxNumber.h"
#include "platform/rtl/Errors.h"
#include "platform/rtl/TextFile.h"
#include "platform/store/Database.h"
#include "platform/store/Table.h"
#include "platform/store/TableWriter.h"
#include "returns/common/EmployerContact.h"
#include "returns/sarsfiles/CertificateRegister.h"
#include "returns/sarsfiles/CertificateSources.h"
#include "returns/sarsfiles/SarsFields.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <cmath>
#include <vector>

namespace kv::returns {

namespace {

using Row = SourceRow;
using Employee = SourceEmployee;
using Sources = CertificateSources;

// An invalid date becomes empty text, which the mandatory fields 3170, 3180 and 3190 then report,
// so an unknown start of employment reaches the fault list instead of stopping the file. 7 March
// 2025 gives "20250307".
QString eightDigitDate(const QDate &date)
{
    return date.isValid() ? date.toString(QStringLiteral("yyyyMMdd")) : QString();
}

// The amount in whole cents, rounded as RoundToCents rounds. Most stored
// amounts are whole cents already (within a millionth of a cent): those
// are taken as they stand, which is what the rounding gives them too.
qint64 centsOf(double amount)
{
    // Binary fractions often miss the cent by a hair: 0.29 * 100 is 28.999999999999996, which
    // nearbyint makes 29 with a difference far below 1e-6. The bound of 1e15 keeps the number
    // where a double still holds each whole number exactly and the cast to qint64 cannot overflow.
    const double hundredfold = amount * 100;
    const double whole = std::nearbyint(hundredfold);
    if (std::fabs(hundredfold - whole) < 1e-6 && std::fabs(whole) < 1e15)
        return qint64(whole);
    // Amounts with a real fraction of a cent, and very large ones, come here: RoundToCents decides
    // the cent, and llround only removes the binary error that multiplying by 100 brings back.
    return std::llround(data::RoundToCents(amount) * 100);
}

// Works on whole numbers, so the text carries no binary error. The sign is written apart because
// the division loses it below one rand: -5 splits into 0 and 05 and gives "-0.05", while 1205
// gives "12.05".
QString centsText(qint64 cents)
{
    const qint64 whole = cents < 0 ? -cents : cents;
    const int fraction = int(whole % 100);
    QString text = cents < 0 ? QStringLiteral("-") : QString();
    text += QString::number(whole / 100);
    text += QLatin1Char('.');
    text += QLatin1Char(char('0' + fraction / 10));
    text += QLatin1Char(char('0' + fraction % 10));
    return text;
}

QStringList fieldList(std::initializer_list<const char *> names)
{
    QStringList result;
    for (const char *name : names)
        result << QString::fromLatin1(name);
    return result;
}

// Each `AANSTEL` field the builder reads has to stand in this list. A name read but not listed
// comes back as an empty value without an error, while a listed name that the table's layout lacks
// makes readRows throw. "Nommer" must stay, because the rows are matched to their pay sheets by
// it.
const QStringList &employeeFields()
{
    static const QStringList fields = fieldList({"Nommer",
                                                 "Certificate",
                                                 "AardPersoon",
                                                 "ETI",
                                                 "Handelsnaam",
                                                 "Volle voorname",
                                                 "Voorletters",
                                                 "ID nommer",
                                                 "Paspoortno",
                                                 "PasspCountry",
                                                 "AltID",
                                                 "AltIDNo",
                                                 "Geboortedatum",
                                                 "Belasting nr",
                                                 "SIC",
                                                 "SEZ",
                                                 "Epos",
                                                 "Huistelefoon",
                                                 "Werktel",
                                                 "Cell",
                                                 "BusUnitnr",
                                                 "BusComplex",
                                                 "BusStreetnr",
                                                 "BusStreet",
                                                 "BusSuburb",
                                                 "BusCity",
                                                 "BusPostal",
                                                 "CountryCode",
                                                 "Betaalpergewerk",
                                                 "ResUnitnr",
                                                 "ResComplex",
                                                 "ResStreetnr",
                                                 "ResStreet",
                                                 "ResSuburb",
                                                 "ResCity",
                                                 "ResPostal",
                                                 "CCodeRes",
                                                 "PostalisCO",
                                                 "CareOfPerson",
                                                 "Postal3218",
                                                 "BoxOrBag",
                                                 "PostalBoxNo",
                                                 "POBranch",
                                                 "Poskode",
                                                 "CCodePostal",
                                                 "PostalUnitNo",
                                                 "Posadreslyn1",
                                                 "Posadreslyn2",
                                                 "Posadreslyn3",
                                                 "Posadreslyn4",
                                                 "PoskodeRes",
                                                 "CCodeStreet",
                                                 "AccountType",
                                                 "Bankrekeningnr",
                                                 "Taknommer",
                                                 "Bank",
                                                 "Branchname",
                                                 "AccountHolder",
                                                 "HolderRelation",
                                                 "RedeKode"});
    return fields;
}

using Numbered = NumberedEmployee;

// Turns the sources into the file's lines, the fault lines and the issued numbers without touching
// a table. It keeps references to the request and the sources, so both must outlive it, and the
// employees must not be moved meanwhile, as m_employee points into them. One builder serves one
// file: the totals, the counts and the next number are not reset.
class FileBuilder {
public:
    // firstNumber goes to the first pay sheet, and the builder counts on from there, one number
    // for each certificate. The caller therefore asks for it with the count of employees.
    FileBuilder(const ReconciliationRequest &request, const Sources &sources, qint64 firstNumber)
        : m_request(request), m_sources(sources), m_fields(request.english), m_next(firstNumber)
    {
    }

    void build();
    const QStringList &lines() const { return m_records.lines(); }
    const QStringList &faults() const { return m_fields.faults(); }
    const std::vector<Numbered> &numbered() const { return m_numbered; }
    int irp5() const { return m_irp5; }
    int it3a() const { return m_it3a; }

private:
    QString text(const QString &english, const QString &afrikaans) const
    {
        return m_request.english ? english : afrikaans;
    }
    void put(const QString &field) { m_records.put(field); }
    // The field is an argument, so a writer inside it runs before putIf is entered and can add a
    // fault even when nothing is written. Where the writer must stay silent for a field that is
    // left out, maybe() is used, which takes it as a function.
    void putIf(bool written, const QString &field) { m_records.putIf(written, field); }
    void endRecord() { m_records.endRecord(); }
    void fault(const QString &line) { m_fields.addFault(line); }
    // Ends a fault line with the pay sheet's name and number. It needs m_employee and m_number,
    // which certificate() sets, so it cannot be used for the employer record.
    QString who() const { return QLatin1Char('/') + m_employee->payName + QLatin1Char('/') + m_number; }

    template <typename Writer>
    void maybe(bool written, bool mandatory, Writer &&writer);
    void employerRecord();
    void certificate(const Employee &employee);
    void natureCheck(QChar nature);
    void identity(const Row &e, QChar nature);
    void contact(const Row &e, QChar nature);
    void employment(const Employee &employee, bool irp5);
    void addresses(const Row &e, QChar nature);
    void postalBlock(const Row &e, QChar nature);
    void bankBlock(const Row &e);
    void amounts(const Employee &employee, bool irp5);
    QString reasonOf(const Row &e);
    void etiBlock(const Employee &employee);
    void leftOutContributions();
    void totals();

    const ReconciliationRequest &m_request;
    const Sources &m_sources;
    SarsFields m_fields;
    SarsRecords m_records;
    // Sum of the money amounts as written, in whole cents, so that thousands of additions bring no
    // rounding drift and 6030 agrees with the lines above it. Whatever puts an amount in the file
    // must add the same cents here.
    qint64 m_totalCents = 0;
    qint64 m_next;
    // The PAYE reference and the tax year as digits, set by employerRecord() and used again in
    // each certificate's number.
    QString m_payeText;
    QString m_yearText;
    // True when the company has the reference. Without it 4142 or 4141 is not written, and the
    // matching left-out flag remembers that a positive amount was dropped, for one fault line at
    // the end.
    bool m_sdl = false;
    bool m_uif = false;
    bool m_sdlLeftOut = false;
    bool m_uifLeftOut = false;
    // Keeps an unreadable minimum wage to one fault line for the file, not one for each ETI month.
    bool m_minimumWageReported = false;
    // Not owned: points at the employee in m_sources whose certificate is being written, and is
    // null until the first one.
    const Employee *m_employee = nullptr;
    QString m_number;
    std::vector<Numbered> m_numbered;
    int m_irp5 = 0;
    int m_it3a = 0;
};

void FileBuilder::build()
{
    employerRecord();
    for (const Employee &employee : m_sources.employees)
        certificate(employee);
    // Runs after the last certificate, for only then are the two left-out flags final. It adds
    // faults and no record, so the totals are not affected.
    leftOutContributions();
    totals();
}

// Diplomatic indemnity (2037): the company's `Diplomatic` ("Y" or "N", as
// the company setup and "Creator info" set it), else the create wizard's
// "Ja" or "Nee" (`Diplomatiek`); "N" when neither was ever set.
QString diplomaticIndemnity(const Row &c)
{
    // The company's own value goes out trimmed and in capitals, whatever it says. Only an empty
    // one falls back to the wizard's field, where "Ja" gives "Y" and "Nee", a country code or
    // nothing gives "N".
    const QString own = textOf(c, "Diplomatic").trimmed().toUpper();
    if (!own.isEmpty())
        return own;
    return textOf(c, "Diplomatiek").trimmed().compare(QLatin1String("Ja"), Qt::CaseInsensitive) == 0
               ? QStringLiteral("Y")
               : QStringLiteral("N");
}

// The country of the employer's physical address (2081): the two letters
// the company setup keeps in `Diplomatiek` ("2081 : Country Code"), else
// "ZA", the country of the employers the file is for. The create wizard's
// "Ja" or "Nee" in that field is no country.
QString countryCode(const Row &c)
{
    // "na" gives "NA" and an empty field gives "ZA". "Nee" already fails on its length, but "Ja"
    // has two letters too and needs the test of its own, or the file would carry "JA" as a
    // country.
    const QString code = textOf(c, "Diplomatiek").trimmed().toUpper();
    const bool letters = code.size() == 2 && code.at(0).isLetter() && code.at(1).isLetter();
    return letters && code != QLatin1String("JA") ? code : QStringLiteral("ZA");
}

// The employer record: a field without a value is left out (a mandatory
// one is still reported), for the authority reads a code without a value
// as a value that breaks its rule.
void FileBuilder::employerRecord()
{
    const Row &c = m_sources.company;
    const Row &s = m_sources.creator;
    auto &f = m_fields;
    auto header = [this](const QString &field) { m_records.putFilled(field); };
    // Both are read as numbers and written whole, so 2026.0 gives "2026" and an empty field gives
    // "0", not empty text. They must be set before the first certificate, whose number is made
    // from them.
    m_payeText = wholeText(numberOf(c, "LBSnommer"));
    m_yearText = wholeText(numberOf(c, "Belastingjaar"));
    const QString sdl = textOf(c, "SDLRefNo"), uif = textOf(c, "UIFRefNo");
    // Any text counts as a reference, also one the check below finds invalid: that is reported,
    // but the field and the certificates' contributions are still written.
    m_sdl = !sdl.isEmpty();
    m_uif = !uif.isEmpty();
    header(f.VA(90, QStringLiteral("2010"), textOf(c, "FirmaNaam"), true));
    header(f.VA(4, QStringLiteral("2015"), textOf(s, "Indikator"), true));
    if (!data::validEmployerReference(data::EmployerReference::Paye, m_payeText))
        fault(QStringLiteral("2020 - PAYE REFERENCE NUMBER OF EMPLOYER IS INVALID"));
    header(f.VNPresies(10, QStringLiteral("2020"), m_payeText, true));
    if (m_sdl && !data::validEmployerReference(data::EmployerReference::Sdl, sdl))
        fault(QStringLiteral("2022 - SDL REFERENCE NUMBER OF EMPLOYER IS INVALID"));
    putIf(m_sdl, f.VA(10, QStringLiteral("2022"), sdl, m_sdl));
    if (m_uif && !data::validEmployerReference(data::EmployerReference::Uif, uif))
        fault(QStringLiteral("2024 - UIF REFERENCE NUMBER OF EMPLOYER IS INVALID"));
    putIf(m_uif, f.VA(10, QStringLiteral("2024"), uif, m_uif));
    // The contact person was completed from the company record when the sources were read, so only
    // the split into first names and surname is left to do here. The creator page shows the same
    // split in its placeholders.
    const ContactName contact = contactName(textOf(s, "Kontakpersoon"), textOf(c, "Surname"));
    header(f.VA(50, QStringLiteral("2025"), contact.firstNames, true));
    header(f.VA(50, QStringLiteral("2036"), contact.surname, true));
    header(f.VA(30, QStringLiteral("2038"), textOf(c, "Position"), true));
    header(f.VA(11, QStringLiteral("2026"), textOf(s, "Telefoon"), true));
    header(f.VA(11, QStringLiteral("2040"), textOf(c, "Fax"), true));
    header(f.VA(70, QStringLiteral("2027"), textOf(c, "Epos"), false));
    header(f.VA(12, QStringLiteral("2028"), QStringLiteral("Kovaldi"), false));
    header(f.VA(12, QStringLiteral("2029"), QStringLiteral("Kovaldi"), false));
    header(f.VNPresies(4, QStringLiteral("2030"), m_yearText, true));
    header(f.VN(6, QStringLiteral("2031"), m_request.period, true));
    header(f.VA(5, QStringLiteral("2082"), textOf(c, "SIC"), true));
    header(f.VA(1, QStringLiteral("2037"), diplomaticIndemnity(c), true));
    header(f.VAWhole(8, QStringLiteral("2061"), textOf(c, "ComplexNo"), false));
    header(f.VAWhole(26, QStringLiteral("2062"), textOf(c, "Complex"), false));
    // Adreslyn1 to Adreslyn4 hold number, street, suburb and city by now, rearranged by
    // readCertificateSources. Only the street and the city are mandatory, so a missing number or
    // suburb is simply left out.
    header(f.VAWhole(8, QStringLiteral("2063"), textOf(c, "Adreslyn1"), false));
    header(f.VAWhole(26, QStringLiteral("2064"), textOf(c, "Adreslyn2"), true));
    header(f.VAWhole(33, QStringLiteral("2065"), textOf(c, "Adreslyn3"), false));
    header(f.VAWhole(21, QStringLiteral("2066"), textOf(c, "Adreslyn4"), true));
    header(f.VNPresies(4, QStringLiteral("2080"), textOf(c, "Poskode"), true));
    header(f.VA(2, QStringLiteral("2081"), countryCode(c), true));
    endRecord();
}

// Writes the record of one pay sheet and issues its number. A pay sheet without an employee record
// still gets both: its fields read as empty, the mandatory ones are reported, and the numbering
// stays at one number for each employee, as the count given to firstCertificateNumber assumes.
void FileBuilder::certificate(const Employee &employee)
{
    // Set before the first field is written, because the fault lines of the steps below name the
    // employee through these members and through setPaySheet.
    m_employee = &employee;
    m_number = QString::number(employee.number);
    m_fields.setPaySheet(employee.payName, m_number);
    const Row &e = employee.record;
    auto &f = m_fields;
    const QString type = textOf(e, "Certificate");
    // The type must match exactly to be counted. Any other text is still handed to 3015, but it
    // adds to neither count and gets none of the fields kept for an IRP5.
    const bool irp5 = type == QLatin1String("IRP5");
    m_irp5 += irp5;
    m_it3a += type == QLatin1String("IT3(a)");
    const QString natureText = textOf(e, "AardPersoon").left(1);
    const QChar nature = natureText.isEmpty() ? QChar() : natureText.at(0);

    Numbered issued;
    issued.employee = employee.number;
    issued.number = m_next++;
    // The parts are the PAYE reference, the tax year, the month of the return, six zeros and the
    // short number. Reference 7000000000, year 2026 and period "202508" give
    // "7000000000202608000000" before the short number; mid(4, 2) takes the month "08" out of the
    // period.
    issued.certificate = m_payeText + m_yearText + m_request.period.mid(4, 2) + QStringLiteral("000000")
                         + shortCertificateNumber(issued.number);
    put(QStringLiteral("3010,\"") + issued.certificate + QLatin1Char('"'));
    put(f.VA(6, QStringLiteral("3015"), type, true));
    put(f.VA(1, QStringLiteral("3020"), natureText, true));
    natureCheck(nature);
    put(f.VNPresies(4, QStringLiteral("3025"), m_yearText, true));
    // Only an exact Y or N is written as 3026, and only Y makes etiBlock() add the ETI months
    // further down.
    const QString eti = textOf(e, "ETI");
    putIf(eti == QLatin1String("Y") || eti == QLatin1String("N"), f.VA(1, QStringLiteral("3026"), eti, false));
    put(f.VA(120, QStringLiteral("3030"), textOf(e, "Handelsnaam"), true));
    identity(e, nature);
    putIf(irp5, f.VA(3, QStringLiteral("3264"), textOf(e, "SEZ"), false));
    contact(e, nature);
    employment(employee, irp5);
    // The annual return gets the full year's periods and the August one half of them. A pay
    // frequency the table does not know gives 0, which is reported under 3200.
    issued.payPeriods = payPeriodsInYear(textOf(m_sources.company, "BetaalPeriode"),
                                         m_request.period.mid(4, 2) == QLatin1String("08"));
    const double worked = numberOf(e, "Betaalpergewerk");
    put(QStringLiteral("3200,") + QString::number(issued.payPeriods, 'f', 4));
    if (issued.payPeriods == 0)
        fault(QStringLiteral("3200 - Betaal periodes is nie opgestel nie"));
    put(QStringLiteral("3210,") + QString::number(worked, 'f', 4));
    // daysTo gives 0 for equal dates and also when either date is missing, so a creator record
    // without its period ends in the 3210 fault as well. For the August return `FindatumLaaste`
    // was replaced by 31 August before the builder ran.
    const QDate first = dateOf(m_sources.creator, "FindatumEerste"), last = dateOf(m_sources.creator, "FindatumLaaste");
    // A monthly payroll has 6 periods in the August return, so 7 worked periods are reported here.
    // With 0 periods in the year the comparison is skipped, for 3200 has already been reported.
    if (worked <= 0 || first.daysTo(last) == 0)
        fault(QStringLiteral("3210 - Betaalperiodes gewerk is nul of kleiner") + QLatin1Char('/') + employee.payName);
    else if (issued.payPeriods > 0 && worked > issued.payPeriods)
        fault(QStringLiteral("3210")
              + text(QStringLiteral(" - Pay periods worked are more than the pay periods in the year"),
                     QStringLiteral(" - Betaalperiodes gewerk is meer as die betaalperiodes in die jaar"))
              + who());
    putIf(irp5, f.VA(1, QStringLiteral("3220"), QStringLiteral("N"), true));
    addresses(e, nature);
    postalBlock(e, nature);
    bankBlock(e);
    amounts(employee, irp5);
    etiBlock(employee);
    // The record is closed only after the ETI months, which belong to the same certificate.
    endRecord();
    m_numbered.push_back(issued);
}

// Fields written only when `written`; the writer runs (and reports) also
// when the field is mandatory but not written.
template <typename Writer>
void FileBuilder::maybe(bool written, bool mandatory, Writer &&writer)
{
    // With a field that is neither written nor mandatory the writer does not run at all, so an
    // optional field left out adds no fault.
    if (!written && !mandatory)
        return;
    const QString field = writer();
    if (written)
        put(field);
}

// The birth date as yymmdd, the form the identity number begins with.
QString birthText(const QDate &birth)
{
    if (!birth.isValid())
        return QString();
    // A four-digit year is cut to its last two digits, so 7 March 1985 gives "850307". A shorter
    // year stays as it is, so the same day stored with the year 85 gives the same text.
    const QString year = QString::number(birth.year());
    return (year.size() == 4 ? year.right(2) : year) + birth.toString(QStringLiteral("MMdd"));
}

// The nature of person decides which fields are mandatory, and an optional one is written when it
// is filled. The checks between fields, such as the birth date against the identity number, add
// faults only and do not change what is written.
void FileBuilder::identity(const Row &e, QChar nature)
{
    auto &f = m_fields;
    // A missing nature is a null character and belongs to none of the groups, so it makes no name
    // or number mandatory here; 3020 reports it.
    const bool natural = !nature.isNull() && QStringLiteral("ABCMNR").contains(nature);
    const bool aOrC = nature == QLatin1Char('A') || nature == QLatin1Char('C');
    const QString names = textOf(e, "Volle voorname"), initials = textOf(e, "Voorletters");
    const QString id = textOf(e, "ID nommer"), passport = textOf(e, "Paspoortno");
    maybe(natural || !names.isEmpty(), natural, [&] { return f.VA(90, QStringLiteral("3040"), names, natural); });
    maybe(natural || !initials.isEmpty(), natural, [&] { return f.VA(5, QStringLiteral("3050"), initials, natural); });
    if (!CheckIDNumber(id))
        fault(QStringLiteral("3060 - IDNo of employee is invalid/") + m_employee->payName + QLatin1Char('/')
              + m_number);
    // For A and C the identity number and the passport stand in for each other: with one filled
    // the other is optional, and with both empty both are mandatory. R needs the identity number
    // whatever the passport says.
    const bool idMandatory = (aOrC && passport.isEmpty()) || nature == QLatin1Char('R');
    // The writer runs for an empty identity number too: its too-short line
    // tells the clerk the number is missing.
    const QString idField = f.VNPresies(13, QStringLiteral("3060"), id, idMandatory);
    putIf(idMandatory || !id.isEmpty(), idField);
    const bool passportMandatory = aOrC && id.isEmpty();
    maybe(passportMandatory || !passport.isEmpty(), passportMandatory,
          [&] { return f.VA(18, QStringLiteral("3070"), passport, passportMandatory); });
    const QDate birth = dateOf(e, "Geboortedatum");
    // An empty birth date matches no identity number, not even an empty one.
    if (!birth.isValid() || birthText(birth) != id.left(6))
        fault(QStringLiteral("IDnommer korrespondeer nie met die geboortedatum nie /") + m_employee->payName
              + QStringLiteral(" / ") + m_number);
    // The passport's country goes with the passport: without a passport number it is neither
    // written nor mandatory, even if a country is stored.
    putIf(!passport.isEmpty(), f.VA(3, QStringLiteral("3075"), textOf(e, "PasspCountry"), !passport.isEmpty()));
    if (nature == QLatin1Char('M')) {
        put(f.VN(1, QStringLiteral("3065"), textOf(e, "AltID"), true));
        put(f.VA(30, QStringLiteral("3066"), textOf(e, "AltIDNo"), true));
    }
    // For N the birth date is mandatory only when full names are given. For the remaining natures
    // it is written when known and not asked for otherwise.
    const bool birthMandatory = nature == QLatin1Char('A') || nature == QLatin1Char('B') || nature == QLatin1Char('C')
                                || (nature == QLatin1Char('N') && !names.isEmpty());
    QString birthValue;
    // Puts the century before the digits of birthText. The years 2004 and 12 get "20", while 1985
    // and 85 get "19", so 7 March 1985 becomes "19850307" in either form; two-digit years below 35
    // count as this century.
    if (birth.isValid())
        birthValue = (birth.year() >= 2000 || birth.year() < 35 ? QStringLiteral("20") : QStringLiteral("19"))
                     + birthText(birth);
    maybe(birthMandatory || birth.isValid(), birthMandatory,
          [&] { return f.VNPresies(8, QStringLiteral("3080"), birthValue, birthMandatory); });
    const QString taxNumber = data::taxNumberText(e.value(QStringLiteral("Belasting nr")));
    // An employee without a tax number gets a fault and no 3100 at all, so the code does not stand
    // in the file without a value.
    if (taxNumber.isEmpty())
        fault(QStringLiteral("3100 - LBSVERWYSINGSNOMMER IS NIE INGEVUL NIE/") + m_employee->payName + QLatin1Char('/')
              + m_number);
    else
        put(QStringLiteral("3100,") + taxNumber);
    put(f.VA(5, QStringLiteral("3263"), textOf(e, "SIC"), true));
}

// A nature of person the authority does not take for the year of the
// certificate (an empty one the writer reports as missing).
void FileBuilder::natureCheck(QChar nature)
{
    // The certificate's tax year decides which letters are taken, and the fault line lists the
    // letters of that same year.
    const int year = m_yearText.toInt();
    if (nature.isNull() || data::isNatureOfPerson(nature, year))
        return;
    fault(
        QStringLiteral("3020")
        + text(QStringLiteral(" - The nature of person \"%1\" is not taken for the tax year %2, only %3: choose one on "
                              "the employee form's page \"IRP5\""),
               QStringLiteral(" - Die aard van persoon \"%1\" word nie vir die belastingjaar %2 aanvaar nie, net "
                              "%3: kies een op die werknemervorm se bladsy \"IRP5\""))
              .arg(QString(nature), m_yearText, data::natureLetters(year))
        + who());
}

void FileBuilder::contact(const Row &e, QChar nature)
{
    auto &f = m_fields;
    // The field name must be a literal: textOf keeps its key by the address of the text, so one
    // buffer filled anew for each field would go on giving the first field's value.
    auto whenFilled = [&](const char *code, int length, const char *field) {
        const QString value = textOf(e, field);
        putIf(!value.isEmpty(), f.VA(length, QString::fromLatin1(code), value, !value.isEmpty()));
    };
    whenFilled("3125", 70, "Epos");
    whenFilled("3135", 11, "Huistelefoon");
    putIf(filled(e, "Werktel"), f.VA(11, QStringLiteral("3136"), textOf(e, "Werktel"), true));
    whenFilled("3138", 11, "Cell");
    whenFilled("3144", 8, "BusUnitnr");
    whenFilled("3145", 26, "BusComplex");
    whenFilled("3146", 6, "BusStreetnr");
    // Street, suburb, city and country of the business address are written for each nature but N,
    // also for a missing one. The unit, complex and street number above depend only on their own
    // content.
    const bool business = nature != QLatin1Char('N');
    maybe(business, business, [&] { return f.VA(26, QStringLiteral("3147"), textOf(e, "BusStreet"), business); });
    putIf(business, f.VA(33, QStringLiteral("3148"), textOf(e, "BusSuburb"), true));
    maybe(business, business, [&] { return f.VA(21, QStringLiteral("3149"), textOf(e, "BusCity"), business); });
    // Compared in capitals, so "za" counts as well. With another country, or none, the business
    // postal code is left out.
    const bool southAfrican = textOf(e, "CountryCode").toUpper() == QLatin1String("ZA");
    putIf(business && southAfrican, f.VA(9, QStringLiteral("3150"), textOf(e, "BusPostal"), true));
    putIf(business, f.VA(2, QStringLiteral("3151"), textOf(e, "CountryCode"), true));
    const bool numbered = nature == QLatin1Char('B') || nature == QLatin1Char('N');
    // Written on each certificate, but mandatory only for B and N.
    put(f.VA(25, QStringLiteral("3160"), wholeText(numberOf(e, "Nommer")), numbered));
}

void FileBuilder::employment(const Employee &employee, bool irp5)
{
    auto &f = m_fields;
    // These dates are clipped to the tax period, while 3190 below takes the first spell's start as
    // stored. Someone employed since 1 May 2019 and not dismissed gets 20250301, 20260228 and
    // 20190501 for the period from 1 March 2025 to 28 February 2026.
    const EmploymentDates dates = employmentDates(employee, dateOf(m_sources.creator, "FindatumEerste"),
                                                  dateOf(m_sources.creator, "FindatumLaaste"));
    const QDate firstStart = employee.spells.empty() ? QDate() : dateOf(employee.spells.front(), "Indiensdatum");
    put(f.VN(8, QStringLiteral("3170"), eightDigitDate(dates.from), true));
    put(f.VN(8, QStringLiteral("3180"), eightDigitDate(dates.to), true));
    put(f.VN(8, QStringLiteral("3190"), eightDigitDate(firstStart), true));
    putIf(irp5, f.VA(1, QStringLiteral("3195"), QStringLiteral("N"), true));
}

void FileBuilder::addresses(const Row &e, QChar nature)
{
    auto &f = m_fields;
    // With `reported` set, an empty field is still mandatory to the writer though its code stays
    // out of the file: a missing home street or city is reported, while a missing unit, complex,
    // number or suburb is passed on as optional.
    auto whenFilled = [&](const char *code, int length, const char *field, bool reported) {
        const QString value = textOf(e, field);
        putIf(!value.isEmpty(), f.VA(length, QString::fromLatin1(code), value, reported || !value.isEmpty()));
    };
    whenFilled("3211", 8, "ResUnitnr", false);
    whenFilled("3212", 26, "ResComplex", false);
    whenFilled("3213", 8, "ResStreetnr", false);
    whenFilled("3214", 26, "ResStreet", true);
    whenFilled("3215", 33, "ResSuburb", false);
    whenFilled("3216", 21, "ResCity", true);
    const bool local = nature != QLatin1Char('N');
    // The home postal code is asked for only when the country is ZA, and the country only when the
    // nature is not N. Within these conditions both are mandatory.
    const bool resPostal = local && textOf(e, "CCodeRes").toUpper() == QLatin1String("ZA");
    maybe(resPostal, resPostal, [&] { return f.VA(10, QStringLiteral("3217"), textOf(e, "ResPostal"), true); });
    maybe(local, local, [&] { return f.VA(2, QStringLiteral("3285"), textOf(e, "CCodeRes"), true); });
    put(f.VA(1, QStringLiteral("3279"), textOf(e, "PostalisCO"), true));
    // Only an exact "Y" asks for the care-of person, who is then mandatory. Otherwise 3283 is left
    // out, even when a name is stored.
    const bool careOf = textOf(e, "PostalisCO") == QLatin1String("Y");
    maybe(careOf, careOf, [&] { return f.VA(21, QStringLiteral("3283"), textOf(e, "CareOfPerson"), true); });
    put(f.VA(1, QStringLiteral("3288"), textOf(e, "Postal3218"), true));
}

// Postal3218, written just before as 3288, chooses the set of codes: 2 takes the box or bag, 3 the
// unit and street lines, 4 up to four address lines. Any other value, such as 1 or nothing, adds
// no code here.
void FileBuilder::postalBlock(const Row &e, QChar nature)
{
    auto &f = m_fields;
    const QString structure = textOf(e, "Postal3218");
    const bool local = nature != QLatin1Char('N');
    auto whenFilled = [&](const char *code, int length, const char *field) {
        const QString value = textOf(e, field);
        putIf(!value.isEmpty(), f.VA(length, QString::fromLatin1(code), value, !value.isEmpty()));
    };
    auto always = [&](const char *code, int length, const char *field) {
        put(f.VA(length, QString::fromLatin1(code), textOf(e, field), true));
    };
    // The postal code depends on the country field of its own address: CCodeStreet for structure
    // 3, CCodePostal for 2 and 4. With a country other than ZA only the country is written, and
    // nature N gets neither.
    auto postalCode = [&](const char *code, const char *field, const char *country) {
        const bool written = local && textOf(e, country).toUpper() == QLatin1String("ZA");
        maybe(written, written, [&] { return f.VA(10, QString::fromLatin1(code), textOf(e, field), true); });
    };
    auto countryCode = [&](const char *code, const char *field) {
        maybe(local, local, [&] { return f.VA(2, QString::fromLatin1(code), textOf(e, field), true); });
    };
    if (structure == QLatin1String("2")) {
        always("3249", 12, "BoxOrBag");
        whenFilled("3262", 8, "PostalBoxNo");
        whenFilled("3253", 22, "POBranch");
        postalCode("3254", "Poskode", "CCodePostal");
        countryCode("3286", "CCodePostal");
    } else if (structure == QLatin1String("3")) {
        whenFilled("3255", 8, "PostalUnitNo");
        always("3258", 26, "Posadreslyn2");
        whenFilled("3259", 33, "Posadreslyn3");
        always("3260", 21, "Posadreslyn4");
        postalCode("3261", "PoskodeRes", "CCodeStreet");
        countryCode("3287", "CCodeStreet");
    } else if (structure == QLatin1String("4")) {
        always("3289", 35, "Posadreslyn1");
        whenFilled("3290", 35, "Posadreslyn2");
        whenFilled("3291", 35, "Posadreslyn3");
        whenFilled("3292", 35, "Posadreslyn4");
        postalCode("3293", "Poskode", "CCodePostal");
        countryCode("3294", "CCodePostal");
    }
}

void FileBuilder::bankBlock(const Row &e)
{
    auto &f = m_fields;
    // Only the first character counts, and a missing account type is written as 0.
    QString type = textOf(e, "AccountType").left(1);
    if (type.isEmpty())
        type = QStringLiteral("0");
    put(f.VN(1, QStringLiteral("3240"), type, true));
    // Types 0 and 7 end the block after 3240, so bank details still stored in the employee record
    // stay out of the file. For other types each field below is mandatory.
    if (type == QLatin1String("0") || type == QLatin1String("7"))
        return;
    put(f.VN(16, QStringLiteral("3241"), textOf(e, "Bankrekeningnr"), true));
    put(f.VN(6, QStringLiteral("3242"), textOf(e, "Taknommer"), true));
    put(f.VA(50, QStringLiteral("3243"), textOf(e, "Bank"), true));
    put(f.VA(50, QStringLiteral("3244"), textOf(e, "Branchname"), true));
    put(f.VA(49, QStringLiteral("3245"), textOf(e, "AccountHolder"), true));
    // The stored relationship is the published digit: 1 own, 2 joint, 3
    // third party; anything else is written empty and reported.
    const int relation = e.value(QStringLiteral("HolderRelation")).toInt();
    put(f.VN(1, QStringLiteral("3246"), relation >= 1 && relation <= 3 ? QString::number(relation) : QString(), true));
}

// The last code of income: 3601 to 3999 are income and allowances.
constexpr int kLastIncomeCode = 3999;

// The codes whose amounts are written without cents; those from 4101 to 4149 carry them. The
// ranges leave gaps, such as 3700 and 4031 to 4100: a code there is neither written nor added to
// the total.
bool wholeRandCode(int code)
{
    return (code >= 3601 && code <= 3699) || (code >= 3701 && code <= 3999) || (code >= 4001 && code <= 4030)
           || (code >= 4472 && code <= 4582);
}

// The reasons an IT3(a) may give, for a fault line: "02, 03, 04".
QString it3aReasons()
{
    // Built from the table of reasons with the same test reasonOf() uses, so the list in the fault
    // line and the check cannot drift apart.
    QStringList codes;
    for (const data::ReasonCode &reason : data::kReasonCodes)
        if (data::isIt3aReason(QLatin1String(reason.code)))
            codes << QLatin1String(reason.code);
    return codes.join(QStringLiteral(", "));
}

// The two digits of the employee's reason for a certificate without tax,
// with a fault line when they are no reason of an IT3(a), or when the
// words stored beside them say something else than the digits mean (the
// clerk picked the words; the authority reads the digits).
QString FileBuilder::reasonOf(const Row &e)
{
    // Whatever is wrong with it, the code is returned for the caller to write; the branches only
    // choose one fault line, testing first for a missing code, then an unfit one, then words that
    // disagree with it. arg() with several texts fills its markers in one pass, so a "%2" inside
    // the stored reason is not filled in again.
    const QString stored = textOf(e, "RedeKode");
    const QString reason = data::reasonCodeOf(stored);
    if (reason.trimmed().isEmpty() || reason == data::kNoReasonCode)
        fault(QStringLiteral("4150 - Verpligte veld want belasting afgetrek is nul/") + m_employee->payName);
    else if (!data::isIt3aReason(reason))
        fault(QStringLiteral("4150")
              + text(QStringLiteral(" - The reason \"%1\" is none of the reasons %2: choose one on the employee "
                                    "form's page \"IRP5\""),
                     QStringLiteral(" - Die rede \"%1\" is nie een van die redes %2 nie: kies een op die "
                                    "werknemervorm se bladsy \"IRP5\""))
                    .arg(stored, it3aReasons())
              + who());
    else if (!data::reasonWordsAgree(stored))
        fault(QStringLiteral("4150")
              + text(QStringLiteral(" - The reason \"%1\" is written as code %2, which the tax authority reads as "
                                    "\"%3\": choose the reason again on the employee form's page \"IRP5\""),
                     QStringLiteral(" - Die rede \"%1\" word as kode %2 geskryf, wat die belastingowerheid as "
                                    "\"%3\" lees: kies die rede weer op die werknemervorm se bladsy \"IRP5\""))
                    .arg(stored, reason, data::reasonWords(reason, m_request.english))
              + who());
    return reason;
}

// Writes the amounts in the order of `Tax` and gathers three facts for the checks after the loop:
// taxed, that a 4101 or 4102 row exists, whatever its amount; taxAboveZero, that 4101, 4102 or
// 4115 is above zero; income, that an income code gave at least one whole rand.
void FileBuilder::amounts(const Employee &employee, bool irp5)
{
    auto &f = m_fields;
    bool taxed = false;
    bool taxAboveZero = false;
    bool income = false;
    for (const Row &row : employee.amounts) {
        // toInt refuses empty text and text with other characters, such as "3601a", and leaves
        // isNumber false. Such a row is reported and skipped, so it reaches neither the total nor
        // the checks below.
        const QString codeText = textOf(row, "Kode").trimmed();
        bool isNumber = false;
        const int code = codeText.toInt(&isNumber);
        if (!isNumber || code < 1 || code > 9999) {
            fault(text(QStringLiteral("Certificate code \"%1\" is not a code from 1 to 9999: left out"),
                       QStringLiteral("Sertifikaatkode \"%1\" is nie 'n kode van 1 tot 9999 nie: uitgelaat"))
                      .arg(textOf(row, "Kode"))
                  + who());
            continue;
        }
        const double amount = numberOf(row, "Bedrag");
        if (code == 4101 || code == 4102)
            taxed = true;
        if ((code == 4101 || code == 4102 || code == 4115) && amount > 0)
            taxAboveZero = true;
        const QString head = QString::number(code) + QLatin1Char(',');
        if (wholeRandCode(code)) {
            if (amount > 0) {
                // Cents are cut off, not rounded: 1234.99 is 123499 cents and goes out as 1234,
                // and 123400 is added so that the total matches the written line. An amount of
                // 0.60 is written as 0 and does not count as income.
                const qint64 rand = centsOf(amount) / 100;
                put(head + QString::number(rand));
                m_totalCents += rand * 100;
                income |= code <= kLastIncomeCode && rand > 0;
            }
        } else if (code >= 4101 && code <= 4149) {
            // Above zero is the general rule. 4115 and 4120 are written at zero too, and so are
            // 4142 and 4141 when the company has the reference. Negative amounts stay out of both
            // the file and the total.
            bool written = amount > 0;
            if (code == 4142) {
                written = m_sdl && amount >= 0;
                // Only a positive amount sets the flag, so a company whose contributions are all
                // zero is not asked for a reference.
                m_sdlLeftOut |= !m_sdl && amount > 0;
            } else if (code == 4141) {
                written = m_uif && amount >= 0;
                m_uifLeftOut |= !m_uif && amount > 0;
            } else if (code == 4115 || code == 4120)
                written = amount >= 0;
            if (written) {
                const qint64 cents = centsOf(amount);
                put(head + centsText(cents));
                m_totalCents += cents;
                if (code == 4101 && amount > 0)
                    fault(QStringLiteral("4101")
                          + text(QStringLiteral(" - SITE is not used since 2014: the tax authority takes PAYE "
                                                "under 4102"),
                                 QStringLiteral(" - SITE word sedert 2014 nie gebruik nie: die belastingowerheid "
                                                "neem LBS onder 4102"))
                          + who());
            }
        }
    }
    // Amounts of zero or below, or of less than one rand, do not count, and neither do codes above
    // 3999: a certificate with 4001 alone is reported here.
    if (!income)
        fault(QStringLiteral("3601")
              + text(QStringLiteral(" - No income above zero (codes 3601 to 3999): the tax authority refuses the "
                                    "certificate. Tax without income is usually an amount posted to the wrong "
                                    "account: check the employee's payment history"),
                     QStringLiteral(" - Geen inkomste bo nul nie (kodes 3601 tot 3999): die belastingowerheid weier "
                                    "die sertifikaat. Belasting sonder inkomste is gewoonlik 'n bedrag op die "
                                    "verkeerde rekening geboek: kyk na die werknemer se betalingsgeskiedenis"))
              + who());
    bool reasonWritten = false;
    // Without a 4101 or 4102 row the certificate carries a reason. It goes to the writer as
    // optional, since reasonOf() has already reported a missing one.
    if (!taxed) {
        const QString reason = reasonOf(employee.record);
        put(f.VN(2, QStringLiteral("4150"), reason, false));
        reasonWritten = true;
    }
    // This catches a 4102 row of 0.00: taxed is true, so no reason was written, yet no tax is
    // above zero.
    if (!taxAboveZero && !reasonWritten)
        fault(QStringLiteral("4150")
              + text(QStringLiteral(" - None of 4101, 4102 or 4115 is above zero, and no reason code is written"),
                     QStringLiteral(" - Nie een van 4101, 4102 of 4115 is bo nul nie, en geen redekode is "
                                    "geskryf nie"))
              + who());
    const QString type = textOf(employee.record, "Certificate");
    // The type must agree with the amounts: tax above zero belongs to an IRP5 and not to an
    // IT3(a). A type that is neither is not tested here.
    if (irp5 && !taxAboveZero)
        fault(QStringLiteral("3015")
              + text(QStringLiteral(" - An IRP5 needs 4101, 4102 or 4115 above zero"),
                     QStringLiteral(" - 'n IRP5 moet 4101, 4102 of 4115 bo nul hê"))
              + who());
    else if (type == QLatin1String("IT3(a)") && taxAboveZero)
        fault(QStringLiteral("3015")
              + text(QStringLiteral(" - An IT3(a) may carry none of 4101, 4102 or 4115 above zero"),
                     QStringLiteral(" - 'n IT3(a) mag nie 4101, 4102 of 4115 bo nul hê nie"))
              + who());
}

// The months of the return: March to August for the interim return, the
// whole year for the annual one.
bool monthOfReturn(int month, bool august)
{
    // Month 9 is in the annual return and not in the August one; a month outside 1 to 12 is in
    // neither and its row is skipped.
    return august ? month >= 3 && month <= 8 : month >= 1 && month <= 12;
}

int etiStatus(const Row &row, const QDate &birth)
{
    // 0 stands for a month without an amount, and a missing value reads as 0 too. A month with an
    // amount is 1 up to the twelfth month, 2 in months 13 to 24, and 4 when a condition fails or
    // month 24 is past.
    if (numberOf(row, "ETI") <= 0)
        return 0;
    const QDate end = row.value(QStringLiteral("PerEndDate")).toDate();
    // The age in years at the end of the pay period, with 365.25 days to a year: 7305 days give
    // 20. When either date is missing the age is 0, which fails the lower limit and so leads to
    // status 4 and not to an error.
    const double age = birth.isValid() && end.isValid() ? birth.daysTo(end) / 365.25 : 0;
    const QDate start = row.value(QStringLiteral("StartDate")).toDate();
    const bool eligible = age >= 18 && age <= 29 && start.isValid() && start >= QDate(2013, 10, 1)
                          && !row.value(QStringLiteral("DisQ")).toBool();
    const double month = numberOf(row, "MNo");
    if (eligible && month <= 12)
        return 1;
    if (eligible && month >= 13 && month <= 24)
        return 2;
    return 4;
}

// Adds to the certificate of an employee marked Y one group of codes for each ETI month of the
// return, in the table's order. A month with status 0 keeps its group, with zeros for the hours,
// the gross and the wage.
void FileBuilder::etiBlock(const Employee &employee)
{
    if (textOf(employee.record, "ETI") != QLatin1String("Y"))
        return;
    auto &f = m_fields;
    const bool august = m_request.period.mid(4, 2) == QLatin1String("08");
    const QDate birth = dateOf(employee.record, "Geboortedatum");
    bool wageRead = false;
    // Read once for all months. A failed conversion gives 0 and leaves wageRead false, so that for
    // a month with an ETI amount 7003 is left out and reported instead of going out as 0.00.
    const double wage = m_request.minimumWage.trimmed().toDouble(&wageRead);
    for (const Row &row : employee.etiMonths) {
        const int month = row.value(QStringLiteral("Month")).toInt();
        if (row.value(QStringLiteral("Month")).isNull() || !monthOfReturn(month, august))
            continue;
        const int status = etiStatus(row, birth);
        // The month comes first in the group and always has two digits: June gives "06".
        put(f.VN(2, QStringLiteral("7006"), QString::number(month).rightJustified(2, QLatin1Char('0')), true));
        put(f.VN(2, QStringLiteral("7005"), QString::number(status), true));
        const double hours = numberOf(row, "Hrs");
        // At most 160 hours are written, so 173.33 becomes 160.0000. A negative value leaves 7007
        // out.
        if (hours >= 0)
            put(QStringLiteral("7007,") + QString::number(status == 0 ? 0.0 : std::min(hours, 160.0), 'f', 4));
        const double gross = numberOf(row, "Gross");
        auto amount = [&](const char *code, double value) {
            // The cents written and the cents added are the same number, so the total stays in
            // step with 7002, 7003 and 7008 also when status 0 turns them into zero.
            const qint64 cents = status == 0 ? 0 : centsOf(value);
            put(QString::fromLatin1(code) + QLatin1Char(',') + centsText(cents));
            m_totalCents += cents;
        };
        if (gross >= 0)
            amount("7002", gross);
        if (numberOf(row, "Minimum") >= 0) {
            // Status 0 writes zero whatever the wage is, so an unreadable wage matters only in a
            // month with an ETI amount, and the first such month reports it.
            if (status == 0 || wageRead)
                amount("7003", wage);
            else if (!m_minimumWageReported) {
                m_minimumWageReported = true;
                fault(QStringLiteral("7003")
                      + text(QStringLiteral(" - Minimum wage pm \"%1\" is not a number: 7003 is left out"),
                             QStringLiteral(" - Minimum loon pm \"%1\" is nie 'n getal nie: 7003 is uitgelaat"))
                            .arg(m_request.minimumWage));
            }
        }
        if (gross >= 0)
            amount("7008", gross);
        const double eti = numberOf(row, "ETI");
        if (eti >= 0) {
            // The status is not consulted here, because status 0 already means an ETI of zero or
            // below: zero gives 0.00, and below zero the code is left out.
            const qint64 cents = centsOf(eti);
            put(QStringLiteral("7004,") + centsText(cents));
            m_totalCents += cents;
        }
    }
}

// Without the employer's SDL or UIF reference the certificates' SDL and UIF
// are left out of the file, while each certificate's 4149 still counts them:
// the tax authority refuses such a file, so the clerk is told what to enter.
void FileBuilder::leftOutContributions()
{
    // The label begins with its code: left(4) of "2022:SDL Reference Nr" gives the "2022" at the
    // head of the fault line, and the whole label tells the clerk which box to fill in.
    const auto leftOut = [this](const char *field, const char *label, const char *code, const char *what) {
        fault(QStringLiteral("%1 - %2").arg(QLatin1String(field).left(4), QLatin1String(label))
              + text(QStringLiteral(" IS EMPTY: the certificates' %1 (%2) is left out of the file, though 4149 "
                                    "counts it; enter it as \"%3\" in the company setup"),
                     QStringLiteral(" IS LEEG: die sertifikate se %1 (%2) is uit die lêer gelaat, hoewel 4149 dit "
                                    "tel; vul dit as \"%3\" in die maatskappy-opstelling in"))
                    .arg(QLatin1String(what), QLatin1String(code), QLatin1String(field)));
    };
    if (m_sdlLeftOut)
        leftOut("2022:SDL Reference Nr", "SDL REFERENCE NUMBER OF EMPLOYER", "4142", "SDL");
    if (m_uifLeftOut)
        leftOut("2024:UIF Reference Nr", "UIF REFERENCE NUMBER OF EMPLOYER", "4141", "UIF");
}

void FileBuilder::totals()
{
    auto &f = m_fields;
    // The last line of the file: the count of records, the sum of the codes, the sum of the
    // amounts and the closing 9999. It is added as a line of its own after the last endRecord(),
    // so the figures it carries are final.
    m_records.addLine(f.VN(15, QStringLiteral("6010"), QString::number(m_records.records()), true) + QLatin1Char(',')
                      + f.VN(15, QStringLiteral("6020"), QString::number(m_records.codeSum()), true) + QLatin1Char(',')
                      + QStringLiteral("6030,") + centsText(m_totalCents) + QStringLiteral(",9999"));
}

// A name that is already an absolute path stays as it is; a bare name such as FOUTE.TXT lands in
// the payroll folder.
QString resolvedPath(const QString &folder, const QString &name)
{
    return QDir(folder).absoluteFilePath(name);
}

}  // namespace

// The word must match exactly. "Maandeliks" gives 12, or 6 for the August return; an empty or
// unknown frequency gives 0, which certificate() reports under 3200.
double payPeriodsInYear(const QString &frequency, bool augustReturn)
{
    struct Frequency {
        const char *word;
        double february;
        double august;
    };
    // A three-weekly payroll's interim return has half the year's periods,
    // as every other frequency's has.
    static const Frequency frequencies[] = {
        {"Weekliks", 53, 26.5},     {"Twee Weekliks", 26, 13}, {"Drie Weekliks", 17.3333, 8.6667},
        {"Vier Weekliks", 13, 6.5}, {"Jaarliks", 1, 0.5},      {"Daagliks", 365, 182.5},
        {"Maandeliks", 12, 6},
    };
    for (const Frequency &f : frequencies)
        if (frequency == QLatin1String(f.word))
            return augustReturn ? f.august : f.february;
    return 0;
}

ReconciliationResult writeReconciliationFile(const ReconciliationRequest &request)
{
    // Refused before any table is opened, since the month inside the period decides the
    // certificate numbers, the pay periods, the ETI months and the end date.
    if (request.period.trimmed().isEmpty())
        throw KovaldiError(QStringLiteral("No reconciliation period has been selected - see combobox above"));
    const QString &folder = request.payrollFolder;
    // One transaction from the first read to the last write: the file says
    // what the tables hold when it is written.
    store::Table staff(QStringLiteral("ReconciliationStaff"));
    // Opened to reach the folder's database, on which the transaction is begun before the sources
    // are read.
    staff.SetDatabaseName(folder);
    staff.SetTableName(QStringLiteral("AANSTEL"));
    staff.Open();
    store::Transaction transaction(staff.database(), store::TransactionKind::Immediate);
    Sources sources = readCertificateSources(folder, employeeFields());
    std::optional<QDate> augustEnd;
    // The interim return ends on 31 August of the calendar year before the tax year: 2026 gives 31
    // August 2025. The date goes into the sources first, so that the builder uses it for 3180 and
    // 3210, and stampCreator stores it afterwards.
    if (request.period.mid(4, 2) == QLatin1String("08")) {
        augustEnd = QDate(int(std::llround(numberOf(sources.company, "Belastingjaar"))) - 1, 8, 31);
        sources.creator.insert(QStringLiteral("FindatumLaaste"), *augustEnd);
    }
    const int count = int(sources.employees.size());
    // Without employees no number is asked for, and the first and last number of the result are
    // both 0.
    const qint64 first = count == 0 ? 0
                                    : firstCertificateNumber(folder, textOf(sources.company, "IRP5NO"),
                                                             request.firstNumber, count, request.english);
    FileBuilder builder(request, sources, first);
    // The lines, faults and numbers are complete in memory before the first table is changed.
    builder.build();

    ReconciliationResult result;
    result.filePath = resolvedPath(folder, request.fileName);
    result.faultPath = resolvedPath(folder, QStringLiteral("FOUTE.TXT"));
    result.lines = builder.lines();
    result.faults = builder.faults();
    result.certificates = int(builder.numbered().size());
    result.irp5 = builder.irp5();
    result.it3a = builder.it3a();
    result.firstNumber = first;
    // The run is unbroken, one number for each pay sheet: 3 employees from number 101 end at 103.
    result.lastNumber = count == 0 ? 0 : first + count - 1;

    // These writes must come before commitWithFiles, which commits them together with the files. A
    // failure before that commit leaves the tables and the earlier files as they were.
    stampCreator(folder, request.now, augustEnd);
    issueNumbers(folder,
                 {int(std::llround(numberOf(sources.company, "Belastingjaar"))), request.period, result.filePath,
                  request.now},
                 builder.numbered());
    rebuildSplitTables(folder);
    commitWithFiles(transaction, result.filePath, rtl::TextFileBytes(result.lines), result.faultPath, result.faults);
    return result;
}

}  // namespace kv::returns
