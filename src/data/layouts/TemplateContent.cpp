#include "data/TemplateContent.h"

#include "data/AccountSlots.h"
#include "data/ResetRules.h"

// The template table set from which every new payroll folder is made, and
// the rows the template holds before any payroll has been created from it.

namespace kv::data {

namespace {

void append(QList<TemplateRow> &rows, const QString &table, const QVariantMap &values)
{
    rows.append(TemplateRow{table, values});
}

// The one company record. A new payroll starts in period 1, the only
// period that the calendar holds once the payroll has been created; the
// wizard fills the company details and the period dates. It pays to the
// cent (an empty coin setting would round every net pay to nothing), puts
// notes up to R200 in the envelopes, and works overtime out at the rates
// of the Basic Conditions of Employment Act 75 of 1997: one and a half
// times the wage for overtime (section 10(2)) and double for Sunday work
// (section 16(1)).
QVariantMap companyDefaults()
{
    return {{"Periode", 1},         {"Afronding", "01c"},  {"Afronding1", "Na Bo"}, {"Kleingeld_grootste", "R200"},
            {"Oortydtarief1", 1.5}, {"Oortydtarief2", 2.0}};
}

void addCompanyRecord(QList<TemplateRow> &rows)
{
    append(rows, "FIRMA", companyDefaults());
}

// The earning accounts a new payroll starts with: common earnings, each
// named in Afrikaans and English (the pay sheet and the account form show
// the one name in both languages), with its unit, the reset rule such an
// earning normally has, and the certificate code its meaning calls for in
// South Africa and in Namibia (the Namibian certificate has a box for
// salaries and wages, into which overtime and bonuses go, and one for other
// allowances).
struct Earning {
    const char *name;
    const char *unit;
    int resetRule;
    const char *southAfricanCode;
    const char *namibianCode;
};

const Earning kEarnings[kEarningAccounts] = {
    // the basic salary or wage stays from period to period
    {"Salaris/Salary", "", KeepAsPrevious, "3601", "3601"},
    // the rate stays, the hours are entered each period; Sunday time is paid
    // at the second overtime rate
    {"Oortyd/Overtime", "Uur", KeepTariff, "3607", "3601"},
    {"Sondag/Sunday time", "Uur", KeepTariff, "3607", "3601"},
    {"Bonus", "", MakeZero, "3605", "3601"},  // SARS's annual payment
    {"Toelae/Allowance", "", KeepAsPrevious, "3713", "3713"},
    {"Nagskof/Night shift", "Skof", KeepTariff, "3601", "3601"},
    {"Verlofgeld/Leave pay", "Dag", MakeZero, "3601", "3601"},
    {"Agterstal/Back pay", "", MakeZero, "3601", "3601"},
    {"Bystand/Standby", "Dag", KeepTariff, "3713", "3713"},
    {"Ander/Other", "", MakeZero, "3601", "3601"},
};

// Names of the deduction accounts that have a fixed role, in Afrikaans and
// English as the earnings are named (the pay sheet's captions "PAYE"/"Tax"
// and "WVF/UIF"); the other deductions are named by the user. Each fits
// the account's description of 20 characters. Account 12's name is the
// country's (statutoryFigures).
QString deductionName(int account)
{
    switch (account) {
    case 11: return QStringLiteral("Belasting/Tax");
    case 13: return QStringLiteral("Vakbond/Union");
    case 20: return QStringLiteral("Afronding/Rounding");
    default: return QString();
    }
}

// The account 11 keeps the tax under 4101 in every country: the SARS
// certificate run splits it into SITE and PAYE, and the Namibian
// certificate's PAYE box is 4101.
const QString kTaxCode = QStringLiteral("4101");

QVariantMap earningRow(int account)
{
    const Earning &e = kEarnings[account - 1];
    QVariantMap values{{"No", account},
                       {"Beskrywing", QString::fromUtf8(e.name)},
                       {"Soort", QStringLiteral("Verdienste")},
                       {"Natura", 1},  // paid in money
                       {"Vaste", e.resetRule},
                       {"Bel", 100.0}};  // fully taxable unless set otherwise
    if (*e.unit)
        values.insert("Eenh", QString::fromUtf8(e.unit));
    values.insert(statutoryAccountFields(TaxCountry::SouthAfrica, account));
    return values;
}

QVariantMap deductionRow(int account)
{
    QVariantMap values{{"No", account},
                       {"Soort", QStringLiteral("Aftrekking")},
                       {"Natura", 1},  // deducted in money
                       {"Vaste", MakeZero},
                       {"ETI", 0}};  // a deduction does not lower the pay that counts for ETI
    const QString name = deductionName(account);
    if (!name.isEmpty())
        values.insert("Beskrywing", name);
    if (account == 11 || account == 12) {
        values.insert("Bel", 0.0);         // PAYE and UIF do not lower the taxable income
        values.insert("Vaste", ByFormula);  // worked out by the pay run every period
    }
    values.insert(statutoryAccountFields(TaxCountry::SouthAfrica, account));
    return values;
}

// A certificate code with its description in the country's list; both null
// for no code.
void insertCode(QVariantMap &values, TaxCountry country, const QString &code)
{
    values.insert("Kode", code.isEmpty() ? QVariant() : QVariant(code));
    values.insert("KodeBeskrywing", code.isEmpty() ? QVariant() : QVariant(sourceCodeDescription(country, code)));
}

QVariantMap accountRow(int account)
{
    return account <= kEarningAccounts ? earningRow(account) : deductionRow(account);
}

// The chart of accounts: accounts 1 to 10 back the earning slots, 11 to 20
// the deduction slots (11 PAYE, 12 UIF, 13 union, 14 to 19 formula
// deductions, 20 the rounding-down slot).
void addChartOfAccounts(QList<TemplateRow> &rows)
{
    for (int account = 1; account <= kAccountCount; ++account)
        append(rows, "REKENING", accountRow(account));
}

// The five access levels with their descriptions.
void addAccessLevels(QList<TemplateRow> &rows)
{
    const QStringList descriptions{"Betaalklerk", "Personeelklerk", "Betaalmeester", "Personeelbestuurder",
                                   "Program opsteller"};
    for (int level = 1; level <= descriptions.size(); ++level)
        append(rows, "TOEGANG", QVariantMap({{"Toegangsvlak", level}, {"Beskrywing", descriptions[level - 1]}}));
}

// The first user of a new payroll: level 5, so that the payroll always has
// a user who may do everything. The creation wizard gives it its name and
// password.
void addFirstUser(QList<TemplateRow> &rows)
{
    append(rows, "WAGWOORD", QVariantMap({{"Gebruiker", "Gebruiker5"}, {"Wagwoord", QString("")}, {"Toegang", 5}}));
}

// The creator record of the tax-certificate files exists from the start;
// the company dialog and the certificate forms fill it in place.
void addCreatorRecord(QList<TemplateRow> &rows)
{
    append(rows, "Skepper", QVariantMap());
}

// The months of the tax year, March first, named as the UI19 options name
// them; the user sets each month's periods.
void addTaxYearMonths(QList<TemplateRow> &rows)
{
    const QStringList months{"Mar / Mrt", "Apr", "May / Mei", "Jun", "Jul", "Aug",
                             "Sep", "Oct / Okt", "Nov", "Dec / Des", "Jan", "Feb"};
    for (const QString &month : months)
        append(rows, "Rekon", QVariantMap({{"Month", month}}));
}

// One ETI summary row per calendar month; the first three letters of each
// name are the month's short name in the monthly declarations.
void addEtiMonths(QList<TemplateRow> &rows)
{
    const QStringList names{"January", "February", "March",     "April",   "May",      "June",
                            "July",    "August",   "September", "October", "November", "December"};
    for (int month = 1; month <= names.size(); ++month)
        append(rows, "ETIMaand", QVariantMap({{"Nommer", month}, {"Maand", names[month - 1]}}));
}

// One day-code row per day of six weeks, "1M" to "6Su", none a holiday.
void addPayPeriodDays(QList<TemplateRow> &rows)
{
    const QStringList days{"M", "T", "W", "Th", "F", "S", "Su"};
    for (int week = 1; week <= 6; ++week)
        for (const QString &day : days)
            append(rows, "BSure", QVariantMap({{"Day", QString::number(week) + day}, {"Holiday", false}}));
}

// The seven weekdays of the hours setup, Monday first; the user fills in
// the normal hours and marks the holidays.
void addHoursSetupDays(QList<TemplateRow> &rows)
{
    const QStringList days{"Ma", "Di", "Wo", "Do", "Vr", "Sa", "So"};
    for (const QString &day : days)
        append(rows, "UreOpstel", QVariantMap({{"Dag", day}}));
}

}  // namespace

TaxCountry taxCountryOf(const QString &belastingTabelle)
{
    if (belastingTabelle == QLatin1String("Namibia"))
        return TaxCountry::Namibia;
    if (belastingTabelle == QLatin1String("Swaziland"))
        return TaxCountry::Eswatini;
    return TaxCountry::SouthAfrica;
}

const StatutoryFigures &statutoryFigures(TaxCountry country)
{
    // South Africa. UIF: the employee contributes 1 % of remuneration up to
    // the monthly earnings ceiling of R17 712, in force from 1 June 2021
    // (Government Gazette notice 475 of 28 May 2021; Mazars, "Unemployment
    // Insurance Fund (UIF) Contributions", 18 June 2021; COFESA, "UIF
    // contribution threshold increase"); 4141 is SARS's code for UIF
    // contributions. The skills development levy is 1 % of the leviable
    // amount, paid by the employer (Paysol, "Skills Development Levy"); the
    // pay run's default percentage.
    static const StatutoryFigures kSouthAfrica{
        SocialSecurity{QStringLiteral("WVF/UIF"), QStringLiteral("4141"), 1.0, 0.00, 17712.00}, true};
    // Namibia. Social security: 0.9 % of earnings each from employee and
    // employer, at least N$2.70 and at most N$81.00 a month (OAB
    // Consultants, "Tax Rates"; the date of the figures is not given). The
    // maximum is 0.9 % of N$9 000, the monthly ceiling the pay run scales to
    // the pay period; the minimum is the floor. The Namibian certificate has
    // no box for the contribution, so the account carries no code. The
    // levy setting stays as the pay run has always read it.
    static const StatutoryFigures kNamibia{
        SocialSecurity{QStringLiteral("Sos.Sek/Soc.Security"), QString(), 0.9, 2.70, 9000.00}, true};
    // Eswatini (the tax tables' "Swaziland"): UIF and the skills levy are
    // South African (Unemployment Insurance Contributions Act 4 of 2002,
    // Skills Development Levies Act 9 of 1999), and Eswatini's published
    // rates and thresholds name no contribution of the kind; a new payroll
    // starts with neither.
    static const StatutoryFigures kEswatini{std::nullopt, false};
    switch (country) {
    case TaxCountry::Namibia: return kNamibia;
    case TaxCountry::Eswatini: return kEswatini;
    case TaxCountry::SouthAfrica: break;
    }
    return kSouthAfrica;
}

QVariantMap statutoryAccountFields(TaxCountry country, int account)
{
    const std::optional<SocialSecurity> &social = statutoryFigures(country).socialSecurity;
    QVariantMap values;
    if (account >= 1 && account <= kEarningAccounts) {
        const Earning &e = kEarnings[account - 1];
        insertCode(values, country,
                   QString::fromLatin1(country == TaxCountry::Namibia ? e.namibianCode : e.southAfricanCode));
        values.insert("WVF", social ? social->percentage : 0.0);
        // Every earning's South African code is taxable remuneration, the
        // pay that the employment tax incentive counts; the incentive is
        // South Africa's alone.
        values.insert("ETI", country == TaxCountry::SouthAfrica ? 1 : 0);
    } else if (account == 11) {
        insertCode(values, country, kTaxCode);
        values.insert("ETI", 0);
    } else if (account == kLastStatutoryAccount) {
        values.insert("ETI", 0);
        values.insert("Beskrywing", social ? QVariant(social->name) : QVariant());
        insertCode(values, country, social ? social->code : QString());
        values.insert("Vloer", social ? social->floor : 0.0);
        values.insert("Plafon", social ? social->ceiling : 0.0);
    }
    return values;
}

QStringList templateTableNames()
{
    return {
        "ETIMaand",
        "ETI_split",
        "ETIReport1",
        "ETIReport",
        "Klokdetail",
        "register",
        "Name",
        "Name1",
        "Name2",
        "Name3",
        "Name4",
        "fingerprints",
        "Rekon",
        "Skepper",
        "Kodes",
        "Tax",
        "Tax1",
        "Tax2",
        "Tax3",
        "Tax4",
        "Posbesk",
        "Koevert",
        "WAGWOORD",
        "TOEGANG",
        "BSTAAT",
        "Bstaat1",
        "REKENING",
        "AANSTEL",
        "AANSTEL1",
        "POSNAAM",
        "GRAD",
        "DEPT",
        "BANK",
        "WSPAN",
        "DKTipes",
        "Dkontr",
        "PERIODES",
        "FIRMA",
        "BOODSK",
        "AKTIWIT",
        "VRAELYS",
        "PLIGTE",
        "VORDER",
        "KURSUSSE",
        "LEAVE",
        "WAARSKU",
        "AANPRYS",
        "PERSOPM",
        "JOERNAAL",
        "Trsaksie",
        "EIENSLYS",
        "EIENSKAP",
        "PROJEKTE",
        "Repdet1",
        "Repdet2",
        "PROJLYS",
        "SKULD1",
        "SKULD2",
        "KLEING",
        "ATAktiw",
        "ATProjek",
        "MToedeel",
        "ToeDet",
        "DKTAAL",
        "DKPara",
        "PligVer",
        "Briewe",
        "PosDet",
        "BuiteBondel",
        "Ure",
        "UreOpstel",
        "bydraes",
        "RegInlees",
        "RegPeriode",
        "RegWeek",
        "Ontslag",
        "BSure",
        "Klokdetail1",
        "register1",
        "UI19_schedule",
        "Activities",
        "CostingAccounts",
        "PWDetail",
        "PWMain",
        "PWPosted",
        "CertificateNumbers",
        "AppTakes",
        // Tables the data module opens in every payroll besides the ones above.
        "Klokdata",
        "Klokstel",
        "Klokops",
        "Klokdops",
        "Vakansie",
        "SkofUre",
        "fingerprint",
        "Data1",
        "NamKodes",
    };
}

QStringList templateMarkerFiles()
{
    return {"Ver2014.txt",  "Ver2014n.txt", "Ver2015h.txt", "Ver2015i.txt",       "Ver2015ii.txt", "Ver2015r.txt",
            "Ver2015u.txt", "Ver2016g.txt", "Ver2016i.txt", "Ver2019.txt",        "Ver2019d.txt",  "Ver2021d.txt",
            "Ver2025.txt",  "Ver2025c.txt", "Ver2025d.txt", "Ver2026AppTakes.txt"};
}

QVariantMap newCompanyRecord()
{
    QVariantMap record = companyDefaults();
    record.insert(QStringLiteral("BelastingTabelle"), QStringLiteral("R.S.A."));
    return record;
}

QList<TemplateRow> templateDefaultRows()
{
    QList<TemplateRow> rows;
    addCompanyRecord(rows);
    addChartOfAccounts(rows);
    rows += sourceCodeRows(TaxCountry::SouthAfrica);
    addAccessLevels(rows);
    addFirstUser(rows);
    addCreatorRecord(rows);
    addTaxYearMonths(rows);
    addEtiMonths(rows);
    addPayPeriodDays(rows);
    addHoursSetupDays(rows);
    return rows;
}

}  // namespace kv::data
