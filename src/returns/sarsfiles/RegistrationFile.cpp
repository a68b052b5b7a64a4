#include "returns/sarsfiles/RegistrationFile.h"

#include "data/TaxNumber.h"
#include "platform/rtl/RtlErrors.h"
#include "platform/rtl/TextFile.h"
#include "platform/store/Database.h"
#include "platform/store/Table.h"
#include "returns/sarsfiles/CertificateSources.h"
#include "returns/sarsfiles/SarsFields.h"

#include <QDir>
#include <QFile>

namespace kv::returns {

namespace {

const QStringList &registrationFields()
{
    static const QStringList fields = [] {
        QStringList names;
        for (const char *name :
             {"Nommer",         "AardPersoon",  "Handelsnaam",   "Volle voorname", "Voorletters",   "ID nommer",
              "Paspoortno",     "PasspCountry", "Geboortedatum", "Belasting nr",   "Epos",          "Huistelefoon",
              "Werktel",        "Fax",          "Cell",          "BusUnitnr",      "BusComplex",    "BusStreetnr",
              "BusStreet",      "BusSuburb",    "BusCity",       "BusPostal",      "ResUnitnr",     "ResComplex",
              "ResStreetnr",    "ResStreet",    "ResSuburb",     "ResCity",        "ResPostal",     "AccountType",
              "Bankrekeningnr", "Taknommer",    "Bank",          "Branchname",     "AccountHolder", "HolderRelation"})
            names << QString::fromLatin1(name);
        return names;
    }();
    return fields;
}

class RegistrationBuilder {
public:
    RegistrationBuilder(bool english, const CertificateSources &sources) : m_fields(english), m_sources(sources) {}

    void build();
    const QStringList &lines() const { return m_records.lines(); }
    const QStringList &faults() const { return m_fields.faults(); }
    int employees() const { return m_records.records() - 1; }

private:
    // Every writer runs, so its lines appear whether or not the field is
    // written.
    void field(bool written, const QString &result) { m_records.putIf(written, result); }
    void header();
    bool selected(const SourceEmployee &employee) const;
    void employee(const SourceEmployee &employee);
    void bank(const SourceRow &e);

    SarsFields m_fields;
    const CertificateSources &m_sources;
    SarsRecords m_records;
};

void RegistrationBuilder::build()
{
    header();
    for (const SourceEmployee &e : m_sources.employees)
        if (selected(e))
            employee(e);
    auto &f = m_fields;
    m_records.addLine(f.VN(15, QStringLiteral("6010"), QString::number(m_records.records()), true) + QLatin1Char(',')
                      + f.VN(15, QStringLiteral("6020"), QString::number(m_records.codeSum()), true)
                      + QStringLiteral(",6030,0.00,9999"));
}

void RegistrationBuilder::header()
{
    const SourceRow &c = m_sources.company;
    const SourceRow &s = m_sources.creator;
    auto &f = m_fields;
    const QString paye = wholeText(numberOf(c, "LBSnommer"));
    const QString sdl = textOf(c, "SDLRefNo"), uif = textOf(c, "UIFRefNo");
    field(true, f.VA(90, QStringLiteral("2010"), textOf(c, "FirmaNaam"), true));
    field(true, f.VA(4, QStringLiteral("2015"), QStringLiteral("LIVE"), true));
    if (!data::validEmployerReference(data::EmployerReference::Paye, paye))
        f.addFault(QStringLiteral("2020 - PAYE REFERENCE NUMBER OF EMPLOYER IS INVALID"));
    field(true, f.VNPresies(10, QStringLiteral("2020"), paye, true));
    if (!sdl.isEmpty() && !data::validEmployerReference(data::EmployerReference::Sdl, sdl))
        f.addFault(QStringLiteral("2022 - SDL REFERENCE NUMBER OF EMPLOYER IS INVALID"));
    field(!sdl.isEmpty(), f.VA(10, QStringLiteral("2022"), sdl, !sdl.isEmpty()));
    if (!uif.isEmpty() && !data::validEmployerReference(data::EmployerReference::Uif, uif))
        f.addFault(QStringLiteral("2024 - UIF REFERENCE NUMBER OF EMPLOYER IS INVALID"));
    field(!uif.isEmpty(), f.VA(10, QStringLiteral("2024"), uif, !uif.isEmpty()));
    field(true, f.VA(30, QStringLiteral("2025"), textOf(s, "Kontakpersoon"), true));
    field(true, f.VA(11, QStringLiteral("2026"), textOf(s, "Telefoon"), true));
    field(filled(c, "Epos"), f.VA(70, QStringLiteral("2027"), textOf(c, "Epos"), false));
    field(true, f.VA(12, QStringLiteral("2028"), QStringLiteral("Kovaldi"), false));
    QString trade = textOf(c, "TradeClass");
    if (!trade.isEmpty() && trade.size() <= 3)
        trade = trade.rightJustified(4, QLatin1Char('0'));
    field(true, f.VN(4, QStringLiteral("2035"), trade, true));
    field(filled(c, "ComplexNo"), f.VA(5, QStringLiteral("2061"), textOf(c, "ComplexNo"), false));
    field(filled(c, "Complex"), f.VA(25, QStringLiteral("2062"), textOf(c, "Complex"), false));
    field(filled(c, "Adreslyn1"), f.VA(5, QStringLiteral("2063"), textOf(c, "Adreslyn1"), false));
    field(true, f.VA(25, QStringLiteral("2064"), textOf(c, "Adreslyn2"), true));
    field(filled(c, "Adreslyn3"), f.VA(34, QStringLiteral("2065"), textOf(c, "Adreslyn3"), false));
    field(filled(c, "Adreslyn4"), f.VA(23, QStringLiteral("2066"), textOf(c, "Adreslyn4"), true));
    field(true, f.VNPresies(4, QStringLiteral("2080"), textOf(c, "Poskode"), true));
    m_records.endRecord();
}

// The company's selection: work teams from `BWspan` to `EWspan` and
// employee numbers from `BKlok` to `EKlok`.
bool RegistrationBuilder::selected(const SourceEmployee &employee) const
{
    const SourceRow &c = m_sources.company;
    return textOf(c, "BWspan") <= employee.workTeam && employee.workTeam <= textOf(c, "EWspan")
           && numberOf(c, "BKlok") <= employee.number && employee.number <= numberOf(c, "EKlok");
}

void RegistrationBuilder::employee(const SourceEmployee &employee)
{
    const SourceRow &e = employee.record;
    auto &f = m_fields;
    const QString number = QString::number(employee.number);
    f.setPaySheet(employee.payName, number);
    const QString natureText = textOf(e, "AardPersoon").left(1);
    const QChar nature = natureText.isEmpty() ? QChar() : natureText.at(0);
    auto is = [&](const char *natures) { return !nature.isNull() && QString::fromLatin1(natures).contains(nature); };
    const QString names = textOf(e, "Volle voorname"), initials = textOf(e, "Voorletters");
    const QString id = textOf(e, "ID nommer"), passport = textOf(e, "Paspoortno");
    const QDate birth = dateOf(e, "Geboortedatum");

    field(true, f.VA(6, QStringLiteral("3015"), QStringLiteral("ITREG"), true));
    field(true, f.VA(1, QStringLiteral("3020"), natureText, true));
    field(true, f.VA(120, QStringLiteral("3030"), textOf(e, "Handelsnaam"), true));
    const bool namesMandatory = is("ABCN");
    field(namesMandatory || !names.isEmpty(), f.VA(90, QStringLiteral("3040"), names, namesMandatory));
    const bool initialsMandatory = is("ABC") || (nature == QLatin1Char('N') && !names.isEmpty());
    field(initialsMandatory || !initials.isEmpty(), f.VA(5, QStringLiteral("3050"), initials, initialsMandatory));
    if (!CheckIDNumber(id))
        f.addFault(QStringLiteral("3060 - IDNo of employee is invalid/") + employee.payName + QLatin1Char('/')
                   + number);
    const bool idMandatory = is("AC") && passport.isEmpty();
    field(idMandatory || !id.isEmpty(), f.VNPresies(13, QStringLiteral("3060"), id, idMandatory));
    const bool passportMandatory = is("AC") && id.isEmpty();
    field(passportMandatory || !passport.isEmpty(), f.VA(13, QStringLiteral("3070"), passport, passportMandatory));
    const QString birthText = birth.isValid() ? birth.toString(QStringLiteral("yyMMdd")) : QString();
    // An empty birth date matches no identity number, not even an empty one.
    if (!birth.isValid() || birthText != id.left(6))
        f.addFault(QStringLiteral("IDnommer korrespondeer nie met die geboortedatum nie /") + employee.payName
                   + QStringLiteral(" / ") + number);
    const bool countryMandatory = !passport.isEmpty() || nature == QLatin1Char('B');
    field(countryMandatory,
          f.VA(3, QStringLiteral("3075"),
               nature == QLatin1Char('B') ? QStringLiteral("ZNC") : textOf(e, "PasspCountry"), countryMandatory));
    // An empty birth date is written empty (and reported when mandatory),
    // not as the zero date.
    field(initialsMandatory || birth.isValid(),
          f.VNPresies(8, QStringLiteral("3080"),
                      birth.isValid() ? birth.toString(QStringLiteral("yyyyMMdd")) : QString(), initialsMandatory));
    const QString taxNumber = data::taxNumberText(e.value(QStringLiteral("Belasting nr")));
    if (taxNumber.isEmpty())
        f.addFault(QStringLiteral("3100 - LBSVERWYSINGSNOMMER IS NIE INGEVUL NIE/") + employee.payName
                   + QLatin1Char('/') + number);
    else
        m_records.put(QStringLiteral("3100,") + taxNumber);
    auto whenFilled = [&](const char *code, int length, const char *name, bool reported) {
        const QString value = textOf(e, name);
        field(!value.isEmpty(), f.VA(length, QString::fromLatin1(code), value, reported || !value.isEmpty()));
    };
    auto always = [&](const char *code, int length, const char *name) {
        field(true, f.VA(length, QString::fromLatin1(code), textOf(e, name), true));
    };
    whenFilled("3125", 70, "Epos", false);
    whenFilled("3135", 11, "Huistelefoon", false);
    whenFilled("3136", 11, "Werktel", true);
    whenFilled("3137", 11, "Fax", false);
    whenFilled("3138", 10, "Cell", false);
    whenFilled("3144", 5, "BusUnitnr", false);
    whenFilled("3145", 25, "BusComplex", false);
    whenFilled("3146", 5, "BusStreetnr", false);
    whenFilled("3147", 25, "BusStreet", false);
    whenFilled("3148", 34, "BusSuburb", true);
    whenFilled("3149", 23, "BusCity", false);
    always("3150", 9, "BusPostal");
    field(true, f.VA(25, QStringLiteral("3160"), number, is("BN")));
    whenFilled("3211", 5, "ResUnitnr", false);
    whenFilled("3212", 25, "ResComplex", false);
    whenFilled("3213", 5, "ResStreetnr", false);
    whenFilled("3214", 25, "ResStreet", true);
    whenFilled("3215", 34, "ResSuburb", false);
    whenFilled("3216", 23, "ResCity", true);
    always("3217", 9, "ResPostal");
    bank(e);
    m_records.endRecord();
}

// Paid into a bank account: an account type other than 0 or 7. The stored
// relationship is the published digit (1 own, 2 joint, 3 third party).
void RegistrationBuilder::bank(const SourceRow &e)
{
    auto &f = m_fields;
    QString type = textOf(e, "AccountType").left(1);
    if (type.isEmpty())
        type = QStringLiteral("0");
    field(true, f.VN(1, QStringLiteral("3240"), type, true));
    if (type == QLatin1String("0") || type == QLatin1String("7"))
        return;
    field(true, f.VN(17, QStringLiteral("3241"), textOf(e, "Bankrekeningnr"), true));
    field(true, f.VN(6, QStringLiteral("3242"), textOf(e, "Taknommer"), true));
    field(true, f.VA(50, QStringLiteral("3243"), textOf(e, "Bank"), true));
    field(true, f.VA(50, QStringLiteral("3244"), textOf(e, "Branchname"), true));
    field(true, f.VA(50, QStringLiteral("3245"), textOf(e, "AccountHolder"), true));
    const int relation = e.value(QStringLiteral("HolderRelation")).toInt();
    field(true, f.VN(1, QStringLiteral("3246"), relation >= 1 && relation <= 3 ? QString::number(relation) : QString(),
                     true));
}

// The lines, each but the last followed by CR LF.
QByteArray unendedBytes(const QStringList &lines)
{
    return rtl::toWindows1252(lines.join(QStringLiteral("\r\n")));
}

}  // namespace

RegistrationResult writeRegistrationFile(const QString &payrollFolder, bool english, const QDate &today)
{
    const CertificateSources sources = readCertificateSources(payrollFolder, registrationFields());
    RegistrationBuilder builder(english, sources);
    builder.build();
    RegistrationResult result;
    result.filePath = QDir(payrollFolder).filePath(QStringLiteral("ITReg.txt"));
    result.faultPath = QDir(payrollFolder).filePath(QStringLiteral("FOUTE.TXT"));
    result.lines = builder.lines();
    result.faults = builder.faults();
    result.employees = builder.employees();

    store::Table creator(QStringLiteral("RegistrationCreator"));
    creator.SetDatabaseName(payrollFolder);
    creator.SetTableName(QStringLiteral("Skepper"));
    creator.Open();
    store::Transaction transaction(creator.database(), store::TransactionKind::Immediate);
    if (creator.IsEmpty())
        creator.Append();
    else
        creator.Edit();
    creator.FieldByName(QStringLiteral("Datum")).SetValue(today);
    creator.Post();
    for (const char *name : {"Tax1", "Tax2", "Tax3", "Tax4"}) {
        store::Table split(QStringLiteral("Registration") + QString::fromLatin1(name));
        split.SetDatabaseName(payrollFolder);
        split.SetTableName(QString::fromLatin1(name));
        split.Open();
        split.EmptyTable();
    }
    commitWithFiles(transaction, result.filePath, unendedBytes(result.lines), result.faultPath, result.faults);
    return result;
}

}  // namespace kv::returns
