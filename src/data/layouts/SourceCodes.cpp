#include "data/TemplateContent.h"

// The certificate source codes a new payroll offers its accounts (`Kodes`):
// code, description, group and the group's description. The certificate run
// copies a code's group onto each certificate row, and the split
// certificate tables take groups 1 to 4 (income), 5 (gross remuneration), 6
// (deductions), and 7 and 8 (the employees' tax). Only codes in the list
// reach a certificate, so the list holds the totals the run forms (3696,
// 3699, 4149, 4497, 4582) beside the codes a clerk gives an account. The
// foreign-service code of an income code (the code plus 50) is not listed:
// the table works it out (`BuiteKode`).

namespace kv::data {

namespace {

struct Code {
    int group;
    const char *code;
    const char *description;
};

// Group descriptions fit `GrpBeskrywing` (30 characters).
const char *const kSouthAfricanGroups[] = {"",
                                           "Normal income",
                                           "Allowances",
                                           "Fringe benefits",
                                           "Lump sums",
                                           "Gross remuneration",
                                           "Deductions",
                                           "Employees' tax",
                                           "Employment tax incentive"};

// SARS's source codes for the certificates of the current years of
// assessment, in the groups and with the (PAYE) / (IT) / (Excl) marks of the
// PAYE business requirement specification for the employer reconciliation,
// section 6 "Source code descriptions" (version 23.0.0, as published by the
// Payroll Authors Group of South Africa, October 2024). Codes that section
// marks as no longer applicable are left out, and so are the non-taxable
// codes that the certificate run's total 3696 does not count (3604, 3609,
// 3612, 3705, 3709, 3716, 3830, 3832), so that no code is offered that
// would land in the wrong total. 4101 stays: account 11 keeps the tax under it, and the
// run splits it into SITE and PAYE, counting an amount coded 4102 with it;
// its description says so, so that the list does not invite a clerk to
// code the tax 4102 instead.
const Code kSouthAfrica[] = {
    {1, "3601", "Income (PAYE)"},
    {1, "3602", "Income (Excl)"},
    {1, "3603", "Pension (PAYE)"},
    {1, "3605", "Annual payment (PAYE)"},
    {1, "3606", "Commission (PAYE)"},
    {1, "3607", "Overtime (PAYE)"},
    {1, "3608", "Arbitration award (PAYE)"},
    {1, "3610", "Annuity from a retirement annuity fund (PAYE)"},
    {1, "3611", "Purchased annuity (PAYE)"},
    {1, "3613", "Restraint of trade (PAYE)"},
    {1, "3614", "Other retirement lump sums (PAYE)"},
    {1, "3615", "Director's remuneration (PAYE)"},
    {1, "3616", "Independent contractors (PAYE)"},
    {1, "3617", "Labour brokers (PAYE)"},
    {1, "3619", "Labour brokers (IT)"},
    {1, "3620", "Directors' fees, resident non-executive director (IT)"},
    {1, "3621", "Directors' fees, non-resident non-executive director (PAYE)"},
    {2, "3701", "Travel allowance (PAYE)"},
    {2, "3702", "Reimbursive travel allowance (IT)"},
    {2, "3703", "Reimbursive travel allowance (Excl)"},
    {2, "3704", "Subsistence allowance, local travel (IT)"},
    {2, "3707", "Share options exercised (PAYE)"},
    {2, "3708", "Public office allowance (PAYE)"},
    {2, "3713", "Other allowances (PAYE)"},
    {2, "3714", "Other allowances (Excl)"},
    {2, "3715", "Subsistence allowance, foreign travel (IT)"},
    {2, "3717", "Broad-based employee share plan (PAYE)"},
    {2, "3718", "Vesting of equity instruments (PAYE)"},
    {3, "3801", "General fringe benefits (PAYE)"},
    {3, "3802", "Use of motor vehicle acquired by the employer not via an operating lease (PAYE)"},
    {3, "3805", "Free or cheap accommodation (PAYE)"},
    {3, "3806", "Free or cheap services (PAYE)"},
    {3, "3808", "Payment of the employee's debt (PAYE)"},
    {3, "3809", "Bursaries or scholarships, basic education (PAYE)"},
    {3, "3810", "Medical scheme fees (PAYE)"},
    {3, "3813", "Medical services costs (PAYE)"},
    {3, "3815", "Bursaries or scholarships, basic education (Excl)"},
    {3, "3816", "Use of motor vehicle acquired by the employer via an operating lease (PAYE)"},
    {3, "3817", "Employer's contributions to pension funds (PAYE)"},
    {3, "3820", "Bursaries or scholarships, further education (PAYE)"},
    {3, "3821", "Bursaries or scholarships, further education (Excl)"},
    {3, "3825", "Employer's contributions to provident funds (PAYE)"},
    {3, "3828", "Employer's contributions to retirement annuity funds (PAYE)"},
    {4, "3901", "Gratuities and severance benefits (PAYE)"},
    {4, "3906", "Special remuneration (PAYE)"},
    {4, "3907", "Other lump sums (PAYE)"},
    {4, "3908", "Surplus apportionments (Excl)"},
    {4, "3915", "Retirement or termination lump sum benefits (PAYE)"},
    {4, "3920", "Lump sum withdrawal benefits (PAYE)"},
    {4, "3921", "Living annuity and surplus apportionments (PAYE)"},
    {4, "3922", "Compensation for death during employment (Excl)"},
    {5, "3696", "Gross non-taxable income"},
    {5, "3699", "Gross employment income (taxable)"},
    {6, "4001", "Pension fund contributions"},
    {6, "4003", "Provident fund contributions"},
    {6, "4005", "Medical scheme contributions"},
    {6, "4006", "Retirement annuity fund contributions"},
    {6, "4030", "Donations deducted from the remuneration and paid to a public benefit organisation"},
    {6, "4472", "Employer's pension fund contributions"},
    {6, "4473", "Employer's provident fund contributions"},
    {6, "4474", "Employer's medical scheme contributions"},
    {6, "4493", "Employer's medical scheme contributions for retired employees"},
    {6, "4497", "Total deductions and contributions"},
    {6, "4582", "Remuneration portion of the travel allowance and motor vehicle benefits"},
    {7, "4101", "PAYE (SITE and PAYE split on the certificate)"},
    {7, "4102", "PAYE"},
    {7, "4115", "Tax on retirement lump sum and severance benefits"},
    {7, "4116", "Medical scheme fees tax credit"},
    {7, "4120", "Additional medical expenses tax credit"},
    {7, "4141", "UIF contributions (employee and employer)"},
    {7, "4142", "SDL contributions"},
    {7, "4149", "Total tax, SDL and UIF"},
    {8, "4118", "Employment tax incentive"},
};

const char *const kNamibianGroups[] = {"",          "Remuneration",       "Allowances", "Fringe benefits",
                                       "Lump sums", "Gross remuneration", "Deductions", "Employees' tax"};

// Namibia: the codes of the boxes of the Namibian employee's tax
// certificate that the program prints, each with the box's own meaning
// (several differ from SARS's meaning of the same number: 3605 is the
// vehicle subsidy there, 3607 the provident fund refund).
const Code kNamibia[] = {
    {1, "3601", "Salary, wages"},
    {1, "3606", "Commission"},
    {2, "3602", "Tax value of housing allowance"},
    {2, "3604", "Entertainment allowance"},
    {2, "3605", "Vehicle subsidies"},
    {2, "3701", "Travelling allowance"},
    {2, "3713", "Other allowances"},
    {3, "3603", "Mortgage bond subsidies"},
    {3, "3805", "Tax value of free housing"},
    {3, "3810", "Medical aid contributions (employer)"},
    {3, "3816", "Tax value of company vehicles"},
    {4, "3607", "Provident fund refund"},
    {5, "3699", "Gross remuneration"},
    {6, "4005", "Medical aid deductions"},
    {6, "4472", "Pension fund, annual contribution"},
    {6, "4473", "Provident fund, annual contribution"},
    {6, "4474", "Assurance or study policy, annual premium"},
    {6, "4475", "Retirement fund, annual contribution"},
    {6, "4497", "Total deductions"},
    {7, "4101", "PAYE deducted"},
};

template <size_t N, size_t G>
QList<TemplateRow> rowsOf(const Code (&codes)[N], const char *const (&groups)[G])
{
    QList<TemplateRow> rows;
    rows.reserve(qsizetype(N));
    for (const Code &c : codes)
        rows.append(TemplateRow{QStringLiteral("Kodes"),
                                QVariantMap({{"Grp", c.group},
                                             {"Kode", QString::fromLatin1(c.code)},
                                             {"Beskrywing", QString::fromUtf8(c.description)},
                                             {"GrpBeskrywing", QString::fromUtf8(groups[c.group])}})});
    return rows;
}

}  // namespace

// The program makes no certificate of Eswatini's own: its payrolls get
// SARS's list, whose codes the certificate forms know.
QList<TemplateRow> sourceCodeRows(TaxCountry country)
{
    if (country == TaxCountry::Namibia)
        return rowsOf(kNamibia, kNamibianGroups);
    return rowsOf(kSouthAfrica, kSouthAfricanGroups);
}

QString sourceCodeDescription(TaxCountry country, const QString &code)
{
    for (const TemplateRow &row : sourceCodeRows(country))
        if (row.values.value(QStringLiteral("Kode")).toString() == code)
            return row.values.value(QStringLiteral("Beskrywing")).toString();
    return QString();
}

}  // namespace kv::data
