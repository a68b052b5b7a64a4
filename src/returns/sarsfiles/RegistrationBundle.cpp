#include "returns/sarsfiles/RegistrationBundle.h"

#include "data/TaxNumber.h"
#include "platform/ini/IniFile.h"
#include "platform/rtl/Errors.h"
#include "platform/rtl/TextFile.h"
#include "platform/store/Database.h"
#include "platform/store/Table.h"
#include "returns/sarsfiles/CertificateRegister.h"
#include "returns/sarsfiles/CertificateSources.h"
#include "returns/sarsfiles/ReconciliationFile.h"
#include "returns/sarsfiles/SarsFields.h"

#include <QDir>

#include <cmath>
#include <vector>

namespace kv::returns {

namespace {

const QStringList &bundleFields()
{
    static const QStringList fields = [] {
        QStringList names;
        for (const char *name : {"Nommer",       "Certificate",   "AardPersoon",    "Handelsnaam",     "Volle voorname",
                                 "Voorletters",  "ID nommer",     "Paspoortno",     "PasspCountry",    "Geboortedatum",
                                 "Belasting nr", "Epos",          "Huistelefoon",   "Werktel",         "Fax",
                                 "Cell",         "BusUnitnr",     "BusComplex",     "BusStreetnr",     "BusStreet",
                                 "BusSuburb",    "BusCity",       "BusPostal",      "Betaalpergewerk", "ResUnitnr",
                                 "ResComplex",   "ResStreetnr",   "ResStreet",      "ResSuburb",       "ResCity",
                                 "ResPostal",    "Postal3218",    "PostalisStreet", "PostalisBox",     "PostalisBag",
                                 "POBranch",     "Poskode",       "PostalBoxNo",    "Posadreslyn2",    "Posadreslyn3",
                                 "Posadreslyn4", "AccountType",   "Bankrekeningnr", "Taknommer",       "Bank",
                                 "Branchname",   "AccountHolder", "HolderRelation"})
            names << QString::fromLatin1(name);
        return names;
    }();
    return fields;
}

QString eightDigitDate(const QDate &date)
{
    return date.isValid() ? date.toString(QStringLiteral("yyyyMMdd")) : QString();
}

bool is(const QString &text, const char *value)
{
    return text == QLatin1String(value);
}

class BundleBuilder {
public:
    BundleBuilder(const RegistrationBundleRequest &request, const CertificateSources &sources, qint64 firstNumber)
        : m_request(request), m_sources(sources), m_fields(request.english), m_next(firstNumber)
    {
    }

    void build();
    const QStringList &lines() const { return m_records.lines(); }
    const QStringList &faults() const { return m_fields.faults(); }
    const std::vector<NumberedEmployee> &numbered() const { return m_numbered; }

private:
    // A field the writer forms when it is written or mandatory, so that a
    // mandatory field left out is still reported.
    template <typename Writer>
    void maybe(bool written, bool mandatory, Writer &&writer)
    {
        if (!written && !mandatory)
            return;
        const QString field = writer();
        if (written)
            m_records.put(field);
    }
    // A text field of `row` written when filled, reported when `mandatory`
    // and empty; with `writtenWhenMandatory` a mandatory field is written
    // also when empty.
    void textWhenFilled(const SourceRow &row, const char *code, int length, const char *name, bool mandatory,
                        bool writtenWhenMandatory = false);
    void fault(const QString &line) { m_fields.addFault(line); }
    QString who() const { return QLatin1Char('/') + m_employee->payName + QLatin1Char('/') + m_number; }

    void employerRecord();
    void employeeRecord(const SourceEmployee &employee);
    void identity(const SourceRow &e, QChar nature);
    void contact(const SourceRow &e, QChar nature);
    void employment(const SourceEmployee &employee, double payPeriods);
    void postalBlock(const SourceRow &e);
    void bankBlock(const SourceRow &e);

    const RegistrationBundleRequest &m_request;
    const CertificateSources &m_sources;
    SarsFields m_fields;
    SarsRecords m_records;
    qint64 m_next;
    const SourceEmployee *m_employee = nullptr;
    QString m_number;
    std::vector<NumberedEmployee> m_numbered;
};

void BundleBuilder::build()
{
    employerRecord();
    const double payPeriods = payPeriodsInYear(textOf(m_sources.company, "BetaalPeriode"),
                                               m_request.period.mid(4, 2) == QLatin1String("08"));
    for (const SourceEmployee &employee : m_sources.employees) {
        m_employee = &employee;
        m_number = QString::number(employee.number);
        m_fields.setPaySheet(employee.payName, m_number);
        const qint64 number = m_next++;
        m_numbered.push_back({employee.number, number, shortCertificateNumber(number), payPeriods});
        employeeRecord(employee);
        employment(employee, payPeriods);
        postalBlock(employee.record);
        bankBlock(employee.record);
        m_records.endRecord();
    }
    auto &f = m_fields;
    m_records.addLine(f.VN(15, QStringLiteral("6010"), QString::number(m_records.records()), true) + QLatin1Char(',')
                      + f.VN(15, QStringLiteral("6020"), QString::number(m_records.codeSum()), true)
                      + QStringLiteral(",6030,0.00,9999"));
}

void BundleBuilder::textWhenFilled(const SourceRow &row, const char *code, int length, const char *name, bool mandatory,
                                   bool writtenWhenMandatory)
{
    const QString value = textOf(row, name);
    maybe(!value.isEmpty() || (mandatory && writtenWhenMandatory), mandatory,
          [&] { return m_fields.VA(length, QString::fromLatin1(code), value, mandatory || !value.isEmpty()); });
}

void BundleBuilder::employerRecord()
{
    const SourceRow &c = m_sources.company;
    const SourceRow &s = m_sources.creator;
    auto &f = m_fields;
    auto put = [&](const QString &field) { m_records.put(field); };
    const QString paye = wholeText(numberOf(c, "LBSnommer"));
    const QString sdl = textOf(c, "SDLRefNo"), uif = textOf(c, "UIFRefNo");
    put(f.VA(90, QStringLiteral("2010"), textOf(c, "FirmaNaam"), true));
    put(f.VA(4, QStringLiteral("2015"), textOf(s, "Indikator"), true));
    if (!data::validEmployerReference(data::EmployerReference::Paye, paye))
        fault(QStringLiteral("2020 - PAYE REFERENCE NUMBER OF EMPLOYER IS INVALID"));
    put(f.VNPresies(10, QStringLiteral("2020"), paye, true));
    if (!sdl.isEmpty() && !data::validEmployerReference(data::EmployerReference::Sdl, sdl))
        fault(QStringLiteral("2022 - SDL REFERENCE NUMBER OF EMPLOYER IS INVALID"));
    textWhenFilled(c, "2022", 10, "SDLRefNo", false);
    if (!uif.isEmpty() && !data::validEmployerReference(data::EmployerReference::Uif, uif))
        fault(QStringLiteral("2024 - UIF REFERENCE NUMBER OF EMPLOYER IS INVALID"));
    textWhenFilled(c, "2024", 10, "UIFRefNo", false);
    put(f.VA(30, QStringLiteral("2025"), textOf(s, "Kontakpersoon"), true));
    put(f.VA(11, QStringLiteral("2026"), textOf(s, "Telefoon"), true));
    textWhenFilled(c, "2027", 70, "Epos", false);
    put(f.VA(12, QStringLiteral("2028"), QStringLiteral("Kovaldi"), false));
    put(f.VA(5, QStringLiteral("2082"), textOf(c, "SIC"), true));
    put(f.VA(3, QStringLiteral("2083"), QStringLiteral("ZAR"), true));
    QString trade = textOf(c, "TradeClass");
    if (!trade.isEmpty())
        trade = trade.rightJustified(4, QLatin1Char('0'));
    put(f.VN(4, QStringLiteral("2035"), trade, true));
    textWhenFilled(c, "2061", 8, "ComplexNo", false);
    textWhenFilled(c, "2062", 26, "Complex", false);
    textWhenFilled(c, "2063", 8, "Adreslyn1", false);
    put(f.VA(26, QStringLiteral("2064"), textOf(c, "Adreslyn2"), true));
    textWhenFilled(c, "2065", 33, "Adreslyn3", false);
    textWhenFilled(c, "2066", 21, "Adreslyn4", true);
    put(f.VNPresies(4, QStringLiteral("2080"), textOf(c, "Poskode"), true));
    m_records.endRecord();
}

void BundleBuilder::employeeRecord(const SourceEmployee &employee)
{
    const SourceRow &e = employee.record;
    auto &f = m_fields;
    const QString natureText = textOf(e, "AardPersoon").left(1);
    const QChar nature = natureText.isEmpty() ? QChar() : natureText.at(0);
    m_records.put(f.VA(6, QStringLiteral("3015"), textOf(e, "Certificate"), true));
    m_records.put(f.VA(1, QStringLiteral("3020"), natureText, true));
    m_records.put(f.VA(120, QStringLiteral("3030"), textOf(e, "Handelsnaam"), true));
    identity(e, nature);
    contact(e, nature);
}

void BundleBuilder::identity(const SourceRow &e, QChar nature)
{
    auto &f = m_fields;
    auto among = [nature](const char *natures) {
        return !nature.isNull() && QString::fromLatin1(natures).contains(nature);
    };
    const QString names = textOf(e, "Volle voorname");
    const QString id = textOf(e, "ID nommer"), passport = textOf(e, "Paspoortno");
    const QDate birth = dateOf(e, "Geboortedatum");
    textWhenFilled(e, "3040", 90, "Volle voorname", among("ABCN"), true);
    const bool initialsMandatory = among("ABC") || (nature == QLatin1Char('N') && !names.isEmpty());
    textWhenFilled(e, "3050", 5, "Voorletters", initialsMandatory, true);
    if (!CheckIDNumber(id))
        fault(QStringLiteral("3060 - IDNo of employee is invalid/") + m_employee->payName + QLatin1Char('/')
              + m_number);
    const QString birthStamp = birth.isValid() ? birth.toString(QStringLiteral("yyMMdd")) : QString();
    // An empty birth date matches no identity number, not even an empty one.
    if (!birth.isValid() || birthStamp != id.left(6))
        fault(QStringLiteral("IDnommer korrespondeer nie met die geboortedatum nie /") + m_employee->payName
              + QStringLiteral(" / ") + m_number);
    // The writer runs for an empty identity number too: its too-short line
    // tells the clerk the number is missing.
    const bool idMandatory = among("AC") && passport.isEmpty();
    m_records.putIf(idMandatory || !id.isEmpty(), f.VNPresies(13, QStringLiteral("3060"), id, idMandatory));
    textWhenFilled(e, "3070", 18, "Paspoortno", among("AC") && id.isEmpty(), true);
    maybe(!passport.isEmpty(), !passport.isEmpty(),
          [&] { return f.VA(3, QStringLiteral("3075"), textOf(e, "PasspCountry"), true); });
    const QString birthValue = birth.isValid()
                                   ? (birth.year() >= 2000 ? QStringLiteral("20") : QStringLiteral("19")) + birthStamp
                                   : QString();
    maybe(!passport.isEmpty() || birth.isValid(), initialsMandatory,
          [&] { return f.VNPresies(8, QStringLiteral("3080"), birthValue, initialsMandatory); });
    const QString taxNumber = data::taxNumberText(e.value(QStringLiteral("Belasting nr")));
    if (taxNumber.isEmpty())
        fault(QStringLiteral("3100 - LBSVERWYSINGSNOMMER IS NIE INGEVUL NIE/") + m_employee->payName + QLatin1Char('/')
              + m_number);
    else
        m_records.put(QStringLiteral("3100,") + taxNumber);
}

void BundleBuilder::contact(const SourceRow &e, QChar nature)
{
    auto &f = m_fields;
    const bool business = nature != QLatin1Char('N');
    textWhenFilled(e, "3125", 70, "Epos", false);
    textWhenFilled(e, "3135", 11, "Huistelefoon", false);
    textWhenFilled(e, "3136", 11, "Werktel", true);
    textWhenFilled(e, "3137", 11, "Fax", false);
    textWhenFilled(e, "3138", 10, "Cell", false);
    textWhenFilled(e, "3144", 8, "BusUnitnr", false);
    textWhenFilled(e, "3145", 26, "BusComplex", false);
    textWhenFilled(e, "3146", 6, "BusStreetnr", false);
    maybe(business, business, [&] { return f.VA(26, QStringLiteral("3147"), textOf(e, "BusStreet"), true); });
    maybe(business, true, [&] { return f.VA(33, QStringLiteral("3148"), textOf(e, "BusSuburb"), true); });
    maybe(business, business, [&] { return f.VA(21, QStringLiteral("3149"), textOf(e, "BusCity"), true); });
    m_records.put(f.VA(9, QStringLiteral("3150"), textOf(e, "BusPostal"), true));
    const bool numbered = nature == QLatin1Char('B') || nature == QLatin1Char('N');
    m_records.put(f.VA(25, QStringLiteral("3160"), m_number, numbered));
}

void BundleBuilder::employment(const SourceEmployee &employee, double payPeriods)
{
    auto &f = m_fields;
    const QDate periodStart = dateOf(m_sources.creator, "FindatumEerste");
    const QDate periodEnd = dateOf(m_sources.creator, "FindatumLaaste");
    const EmploymentDates dates = employmentDates(employee, periodStart, periodEnd);
    m_records.put(f.VN(8, QStringLiteral("3170"), eightDigitDate(dates.from), true));
    m_records.put(f.VN(8, QStringLiteral("3180"), eightDigitDate(dates.to), true));
    if (payPeriods == 0)
        fault(QStringLiteral("3200 - Betaal periodes is nie opgestel nie"));
    m_records.put(QStringLiteral("3200,") + QString::number(payPeriods, 'f', 4));
    const double worked = numberOf(employee.record, "Betaalpergewerk");
    if (worked <= 0 || periodStart == periodEnd)
        fault(QStringLiteral("3210 - Betaalperiodes gewerk is nul of kleiner") + QLatin1Char('/') + employee.payName);
    m_records.put(QStringLiteral("3210,") + QString::number(worked, 'f', 4));
}

// The residential address, then the postal address by `Postal3218` ("X":
// the same as the residential one) and `PostalisStreet` ("Y" a street
// address, "N" a box or bag at a post office). 3262 comes before 3258.
void BundleBuilder::postalBlock(const SourceRow &e)
{
    textWhenFilled(e, "3211", 8, "ResUnitnr", false);
    textWhenFilled(e, "3212", 26, "ResComplex", false);
    textWhenFilled(e, "3213", 8, "ResStreetnr", false);
    textWhenFilled(e, "3214", 26, "ResStreet", true);
    textWhenFilled(e, "3215", 33, "ResSuburb", false);
    textWhenFilled(e, "3216", 21, "ResCity", true);
    m_records.put(m_fields.VA(9, QStringLiteral("3217"), textOf(e, "ResPostal"), true));
    const QString structure = textOf(e, "Postal3218"), street = textOf(e, "PostalisStreet");
    const bool sameAsResidential = is(structure, "X");
    auto field = [&](bool written, const char *code, int length, const char *name) {
        maybe(written, written, [&] { return m_fields.VA(length, QString::fromLatin1(code), textOf(e, name), true); });
    };
    field(sameAsResidential, "3218", 1, "Postal3218");
    field(structure.isEmpty(), "3247", 1, "PostalisStreet");
    const bool boxOrBag = !sameAsResidential && !is(street, "Y");
    field(boxOrBag && filled(e, "PostalisBox"), "3249", 1, "PostalisBox");
    field(boxOrBag && filled(e, "PostalisBag"), "3250", 1, "PostalisBag");
    field(!sameAsResidential && is(street, "N"), "3253", 22, "POBranch");
    field(boxOrBag, "3254", 9, "Poskode");
    const bool marked = is(textOf(e, "PostalisBox"), "X") || is(textOf(e, "PostalisBag"), "X");
    field(boxOrBag && marked && filled(e, "PostalBoxNo"), "3262", 8, "PostalBoxNo");
    const bool streetLines = !sameAsResidential && !is(street, "N");
    field(streetLines && filled(e, "Posadreslyn2"), "3258", 26, "Posadreslyn2");
    field(streetLines && filled(e, "Posadreslyn3"), "3259", 33, "Posadreslyn3");
    field(streetLines && filled(e, "Posadreslyn4"), "3260", 21, "Posadreslyn4");
    field(streetLines && filled(e, "Poskode"), "3261", 9, "Poskode");
}

// Paid into a bank account: an account type other than 0 or 7.
void BundleBuilder::bankBlock(const SourceRow &e)
{
    auto &f = m_fields;
    QString type = textOf(e, "AccountType").left(1);
    if (type.isEmpty())
        type = QStringLiteral("0");
    m_records.put(f.VN(1, QStringLiteral("3240"), type, true));
    if (is(type, "0") || is(type, "7"))
        return;
    m_records.put(f.VN(16, QStringLiteral("3241"), textOf(e, "Bankrekeningnr"), true));
    m_records.put(f.VN(6, QStringLiteral("3242"), textOf(e, "Taknommer"), true));
    m_records.put(f.VA(50, QStringLiteral("3243"), textOf(e, "Bank"), true));
    m_records.put(f.VA(50, QStringLiteral("3244"), textOf(e, "Branchname"), true));
    m_records.put(f.VA(49, QStringLiteral("3245"), textOf(e, "AccountHolder"), true));
    // The employee's own relationship (1 own, 2 joint, 3 third party);
    // anything else is written empty and reported.
    const int relation = e.value(QStringLiteral("HolderRelation")).toInt();
    m_records.put(f.VN(1, QStringLiteral("3246"),
                       relation >= 1 && relation <= 3 ? QString::number(relation) : QString(), true));
    if (is(textOf(e, "PostalisStreet"), "N"))
        m_records.put(f.VA(3, QStringLiteral("3287"), QStringLiteral("ZAF"), true));
}

}  // namespace

QString registrationBundleFileName(const QString &payrollFolder)
{
    ini::IniFile verwerk(QDir(payrollFolder).filePath(QStringLiteral("VERWERK.INI")));
    return verwerk.ReadString(QStringLiteral("IRP5"), QStringLiteral("LEGGER15F"), QStringLiteral("IRP5.15F"));
}

RegistrationBundleResult writeRegistrationBundle(const RegistrationBundleRequest &request)
{
    if (request.period.trimmed().isEmpty())
        throw KovaldiError(QStringLiteral("No reconciliation period has been selected - see combobox above"));
    const QString &folder = request.payrollFolder;
    // One transaction from the first read to the last write: the file says
    // what the tables hold when it is written.
    store::Table staff(QStringLiteral("BundleStaff"));
    staff.SetDatabaseName(folder);
    staff.SetTableName(QStringLiteral("AANSTEL"));
    staff.Open();
    store::Transaction transaction(staff.database(), store::TransactionKind::Immediate);
    CertificateSources sources = readCertificateSources(folder, bundleFields());
    const int taxYear = int(std::llround(numberOf(sources.company, "Belastingjaar")));
    std::optional<QDate> augustEnd;
    if (request.period.mid(4, 2) == QLatin1String("08")) {
        augustEnd = QDate(taxYear - 1, 8, 31);
        sources.creator.insert(QStringLiteral("FindatumLaaste"), *augustEnd);
    }
    const int count = int(sources.employees.size());
    const qint64 first = count == 0 ? 0
                                    : firstCertificateNumber(folder, textOf(sources.company, "IRP5NO"), std::nullopt,
                                                             count, request.english);
    BundleBuilder builder(request, sources, first);
    builder.build();

    RegistrationBundleResult result;
    result.filePath = QDir(folder).absoluteFilePath(request.fileName);
    result.faultPath = QDir(folder).absoluteFilePath(QStringLiteral("FOUTE.TXT"));
    result.lines = builder.lines();
    result.faults = builder.faults();
    result.employees = count;
    result.firstNumber = first;
    result.lastNumber = count == 0 ? 0 : first + count - 1;

    stampCreator(folder, request.now, augustEnd);
    issueNumbers(folder, {taxYear, request.period, result.filePath, request.now}, builder.numbered());
    rebuildSplitTables(folder);
    commitWithFiles(transaction, result.filePath, rtl::TextFileBytes(result.lines), result.faultPath, result.faults);
    return result;
}

}  // namespace kv::returns
