#pragma once
// What the template table set holds: which tables a new payroll is made
// from, in the order they are copied, and the rows the template holds when
// the program creates it in a fresh program folder. The statutory accounts
// of the chart and the list of certificate source codes depend on the
// country whose tax tables the company record names: the template holds
// the South African ones, and a new payroll is fitted to its own country
// when it is made (TemplateSet.h).

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace kv::data {

struct TemplateRow {
    QString table;       // table name as in the layouts
    QVariantMap values;  // field name -> value; fields not named stay NULL
};

// Tables of the template set, in copy order (names as in the layouts).
QStringList templateTableNames();
// Upgrade marker files of the template set ("Ver2014.txt" ...), in order.
QStringList templateMarkerFiles();
// Default rows, in insertion order.
QList<TemplateRow> templateDefaultRows();
// The company record a new payroll starts from in the creation wizard
// (field name -> value): the template's company row as the program makes
// it, with the South African tax tables, which the company record's own
// rule gives a record that names none. Nothing a clerk typed for another
// payroll is in it.
QVariantMap newCompanyRecord();

// ---- the country of a payroll -------------------------------------------------

enum class TaxCountry { SouthAfrica, Namibia, Eswatini };

// The country of the company record's `BelastingTabelle`: "Namibia" and
// "Swaziland" as the company forms offer them; any other text, the empty
// one of a record never posted included, is South Africa, as the company
// record's own rule fills an empty value with "R.S.A.".
TaxCountry taxCountryOf(const QString &belastingTabelle);

// The employee's social-security contribution that the pay run works out in
// deduction slot 2 (account 12): a percentage of the earnings of each earning
// account, at least a floor and at most the percentage of the monthly
// remuneration ceiling.
struct SocialSecurity {
    QString name;       // account 12's `Beskrywing`
    QString code;       // its certificate source code; empty for none
    double percentage;  // `WVF` of the earning accounts
    double floor;       // account 12's `Vloer`: the least contribution
    double ceiling;     // account 12's `Plafon`: the monthly remuneration ceiling
};

struct StatutoryFigures {
    // None where the country has no such contribution: account 12 is then
    // left without a name, percentage or ceiling.
    std::optional<SocialSecurity> socialSecurity;
    // Whether the skills development levy applies. Where it does not, a new
    // payroll's levy percentage is 0.
    bool skillsLevy = true;
};
const StatutoryFigures &statutoryFigures(TaxCountry country);

// The last account whose fields the country decides (the UIF account).
inline constexpr int kLastStatutoryAccount = 12;

// The fields of account 1 to kLastStatutoryAccount that the country decides:
// the certificate code and its description of every account that has one,
// the social-security percentage of the earning accounts, whether an
// account counts for the employment tax incentive (`ETI`: the earnings in
// South Africa), and the name, code, floor and ceiling of account 12. A
// field the country leaves empty is a null value.
QVariantMap statutoryAccountFields(TaxCountry country, int account);

// The rows of `Kodes` for a payroll of the country: the tax authority's
// source codes for employees' tax certificates, each with its group (1 to 4
// income, 5 gross remuneration, 6 deductions, 7 and 8 the employees' tax, as
// the split certificate tables take them) and the group's description.
QList<TemplateRow> sourceCodeRows(TaxCountry country);

// The description of `code` in the country's list; empty when it lists none.
QString sourceCodeDescription(TaxCountry country, const QString &code);

}  // namespace kv::data
