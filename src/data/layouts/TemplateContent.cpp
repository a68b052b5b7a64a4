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
void addCompanyRecord(QList<TemplateRow> &rows)
{
    append(rows, "FIRMA",
           QVariantMap({{"Periode", 1},
                        {"Afronding", "01c"},
                        {"Afronding1", "Na Bo"},
                        {"Kleingeld_grootste", "R200"},
                        {"Oortydtarief1", 1.5},
                        {"Oortydtarief2", 2.0}}));
}

// The earning accounts a new payroll starts with: common earnings, each
// named in Afrikaans and English (the pay sheet and the account form show
// the one name in both languages), with its unit and the reset rule such an
// earning normally has.
struct Earning {
    const char *name;
    const char *unit;
    int resetRule;
};

const Earning kEarnings[kEarningAccounts] = {
    {"Salaris/Salary", "", KeepAsPrevious},         // the basic salary or wage stays from period to period
    {"Oortyd/Overtime", "Uur", KeepTariff},          // the rate stays, the hours are entered each period
    {"Sondag/Sunday time", "Uur", KeepTariff},
    {"Bonus", "", MakeZero},
    {"Toelae/Allowance", "", KeepAsPrevious},
    {"Nagskof/Night shift", "Skof", KeepTariff},
    {"Verlofgeld/Leave pay", "Dag", MakeZero},
    {"Agterstal/Back pay", "", MakeZero},
    {"Bystand/Standby", "Dag", KeepTariff},
    {"Ander/Other", "", MakeZero},
};

// Names of the deduction accounts that have a fixed role, in Afrikaans and
// English as the earnings are named (the pay sheet's captions "PAYE"/"Tax"
// and "WVF/UIF"); the other deductions are named by the user. Each fits
// the account's description of 20 characters.
QString deductionName(int account)
{
    switch (account) {
    case 11: return QStringLiteral("Belasting/Tax");
    case 12: return QStringLiteral("WVF/UIF");
    case 13: return QStringLiteral("Vakbond/Union");
    case 20: return QStringLiteral("Afronding/Rounding");
    default: return QString();
    }
}

// UIF: the employee contributes 1 % of remuneration up to the monthly
// earnings ceiling of R17 712, in force from 1 June 2021 (Government Gazette
// notice 475 of 28 May 2021; Mazars, "Unemployment Insurance Fund (UIF)
// Contributions", 18 June 2021; COFESA, "UIF contribution threshold
// increase"). The pay run scales the ceiling to the pay period.
constexpr double kUifPercentage = 1.0;
constexpr double kUifMonthlyCeiling = 17712.00;

QVariantMap earningRow(int account)
{
    const Earning &e = kEarnings[account - 1];
    QVariantMap values{{"No", account},
                       {"Beskrywing", QString::fromUtf8(e.name)},
                       {"Soort", QStringLiteral("Verdienste")},
                       {"Natura", 1},  // paid in money
                       {"Vaste", e.resetRule},
                       {"Bel", 100.0},  // fully taxable unless set otherwise
                       {"WVF", kUifPercentage}};
    if (*e.unit)
        values.insert("Eenh", QString::fromUtf8(e.unit));
    return values;
}

QVariantMap deductionRow(int account)
{
    QVariantMap values{{"No", account},
                       {"Soort", QStringLiteral("Aftrekking")},
                       {"Natura", 1},  // deducted in money
                       {"Vaste", MakeZero}};
    const QString name = deductionName(account);
    if (!name.isEmpty())
        values.insert("Beskrywing", name);
    if (account == 11 || account == 12) {
        values.insert("Bel", 0.0);         // PAYE and UIF do not lower the taxable income
        values.insert("Vaste", ByFormula);  // worked out by the pay run every period
        // Tax-certificate source codes: 4101 is the code the account form
        // keeps on account 11; 4141 is SARS's code for UIF contributions
        // (PAYE business requirement specification, section 6 source codes).
        values.insert("Kode", account == 11 ? QString("4101") : QString("4141"));
    }
    if (account == 12) {
        values.insert("Vloer", 0.0);
        values.insert("Plafon", kUifMonthlyCeiling);
    }
    return values;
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
    return {"Ver2014.txt",  "Ver2014n.txt", "Ver2015h.txt", "Ver2015i.txt", "Ver2015ii.txt",
            "Ver2015r.txt", "Ver2015u.txt", "Ver2016g.txt", "Ver2016i.txt", "Ver2019.txt",
            "Ver2019d.txt", "Ver2021d.txt", "Ver2025.txt",  "Ver2025c.txt", "Ver2025d.txt"};
}

QList<TemplateRow> templateDefaultRows()
{
    QList<TemplateRow> rows;
    addCompanyRecord(rows);
    addChartOfAccounts(rows);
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
