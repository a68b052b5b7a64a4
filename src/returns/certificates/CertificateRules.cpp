#include "returns/certificates/CertificateRules.h"

#include "data/Money.h"
#include "data/ReasonCodes.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace kv::returns {

namespace {

const QDate kEarliestEmployment(1950, 1, 1);

long double sumOf(const CodeAmounts &amounts, std::initializer_list<int> codes)
{
    long double sum = 0;
    for (int code : codes)
        sum += amounts[size_t(code)];
    return sum;
}

long double sumOfRange(const CodeAmounts &amounts, int first, int last)
{
    long double sum = 0;
    for (int code = first; code <= last; ++code)
        sum += amounts[size_t(code)];
    return sum;
}

double cents(long double amount)
{
    return data::RoundToCents(double(amount));
}

// The codes that 3699 leaves out: the non-taxable ones and the totals.
bool outsideGross(int code)
{
    for (int left : {3602, 3652, 3696, 3699, 3703, 3714, 3753, 3764, 3815, 3821, 3822, 3865, 3871, 3872, 3908, 3922})
        if (code == left)
            return true;
    return false;
}

}  // namespace

std::optional<double> periodsPerYear(const QString &frequency)
{
    struct Frequency {
        const char *word;
        double periods;
    };
    static const Frequency frequencies[] = {{"Weekliks", 53},      {"Twee Weekliks", 26}, {"Drie Weekliks", 17.3333},
                                            {"Vier Weekliks", 13}, {"Jaarliks", 1},       {"Daagliks", 365},
                                            {"Maandeliks", 12}};
    for (const Frequency &entry : frequencies)
        if (frequency == QLatin1String(entry.word))
            return entry.periods;
    return std::nullopt;
}

double periodsOfReturn(double perYear, bool augustReturn)
{
    return augustReturn ? perYear / 2 : perYear;
}

int daysWorked(const std::vector<EmploymentPeriod> &periods, const QDate &first, const QDate &last)
{
    int days = 0;
    for (const EmploymentPeriod &period : periods) {
        QDate start = period.start.isValid() && period.start > first ? period.start : first;
        QDate end = period.dismissal.isValid() && period.dismissal < last ? period.dismissal : last;
        if (end >= first && start <= last && end >= start)
            days += int(start.daysTo(end)) + 1;
    }
    return days;
}

double periodsWorked(int days, const QDate &first, const QDate &last, double returnPeriods)
{
    const qint64 periodDays = first.daysTo(last) + 1;
    if (days <= 0 || periodDays <= 0)
        return 0;
    return double(days) / double(periodDays) * returnPeriods;
}

EmploymentCheck checkEmploymentPeriods(int employee, const std::vector<EmploymentPeriod> &periods)
{
    EmploymentCheck check;
    for (const EmploymentPeriod &period : periods) {
        if ((!period.start.isValid() && !period.dismissal.isValid())
            || (period.start.isValid() && period.start < kEarliestEmployment))
            check.removed.push_back(period.row);
        else
            check.kept.push_back(period);
    }
    QDate previousDismissal;
    for (size_t i = 0; i < check.kept.size(); ++i) {
        const EmploymentPeriod &period = check.kept[i];
        const bool last = i + 1 == check.kept.size();
        if (period.start.isValid() && previousDismissal.isValid() && period.start < previousDismissal) {
            check.fault =
                QStringLiteral("Employment start date is before previous dismissal date for employee %1").arg(employee);
            return check;
        }
        if (!last && !period.dismissal.isValid()) {
            check.fault = QStringLiteral("Missing dismissal date for employee %1").arg(employee);
            return check;
        }
        if (!last && !period.start.isValid()) {
            check.fault = QStringLiteral("Missing employment start date for employee %1").arg(employee);
            return check;
        }
        previousDismissal = period.dismissal;
    }
    return check;
}

std::optional<int> sourceCodeOf(const QString &code)
{
    const QString trimmed = code.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    bool ok = false;
    const int number = trimmed.toInt(&ok);
    return ok && isSourceCode(number) ? number : 0;
}

bool isSourceCode(int code)
{
    return code >= kFirstSourceCode && code <= kLastSourceCode;
}

double roundCodeAmount(int code, double amount)
{
    if (amount == 0)
        return amount;
    if (code >= 4101 && code <= 4999)
        return data::RoundToCents(amount);
    // Adding 0 turns a negative zero into zero.
    return std::trunc(data::RoundToCents(amount)) + 0.0;
}

namespace {

void roundOneCode(CodeAmounts &amounts, int code)
{
    double &amount = amounts[size_t(code)];
    if (amount == 0)
        return;
    amount = roundCodeAmount(code, amount);
    if (code == 4141)
        amount *= 2;
}

}  // namespace

void roundCodeAmounts(CodeAmounts &amounts)
{
    for (int code = kFirstSourceCode; code <= kLastSourceCode; ++code)
        roundOneCode(amounts, code);
}

void roundCodeAmounts(CodeAmounts &amounts, const std::vector<int> &codes)
{
    for (int code : codes)
        roundOneCode(amounts, code);
}

void deriveCodes(CodeAmounts &a, double siteCap, const QString &returnPeriod)
{
    a[3696] = cents(sumOf(a, {3602, 3652, 3908, 3815, 3865, 3922, 3703, 3753, 3764, 3714, 3821, 3871, 3822, 3872}));
    if (returnPeriod != QLatin1String("201602")) {
        long double gross = 0;
        for (int code = 3601; code <= 3999; ++code)
            if (!outsideGross(code))
                gross += a[size_t(code)];
        a[3699] = cents(gross);
    }
    // Tax is tax under either code: an amount the history holds under 4102
    // counts with 4101 before the split, so that none is dropped.
    if (a[4102] != 0)
        a[4101] = cents((long double)a[4101] + a[4102]);
    if (a[4101] > siteCap) {
        a[4102] = cents((long double)a[4101] - siteCap);
        a[4101] = siteCap;
    } else {
        a[4102] = 0;
    }
    a[4149] = cents(sumOf(a, {4142, 4141, 4101, 4102}));
    a[4497] = cents(sumOfRange(a, 4001, 4099) + sumOfRange(a, 4401, 4495) + sumOfRange(a, 4501, 4589));
    a[4582] = cents(0.8L * sumOf(a, {3701, 3751, 3702, 3752, 3802, 3816}));
}

bool certificateDue(const CodeAmounts &amounts)
{
    for (int code = 3601; code <= 3999; ++code)
        if (amounts[size_t(code)] > 0)
            return true;
    return amounts[4101] > 0 || amounts[4102] > 0 || amounts[4115] > 0;
}

double siteCap(double yearCeiling, double worked, double returnPeriods)
{
    if (returnPeriods <= 0)
        return 0;
    return data::RoundToCents(yearCeiling * worked / returnPeriods);
}

QString noSourceCodeMessage(bool tableEmpty, int uncodedAmounts, QList<int> missingCodes)
{
    constexpr int kNamedCodes = 10;
    QStringList found;
    if (tableEmpty)
        found << QStringLiteral("The table of source codes is empty.");
    if (uncodedAmounts > 0)
        found << QStringLiteral("%1 amounts of the history have no source code.").arg(uncodedAmounts);
    if (!tableEmpty && !missingCodes.isEmpty()) {
        std::sort(missingCodes.begin(), missingCodes.end());
        QStringList codes;
        for (int code : missingCodes.mid(0, kNamedCodes))
            codes << QString::number(code);
        if (missingCodes.size() > kNamedCodes)
            codes << QStringLiteral("%1 more").arg(missingCodes.size() - kNamedCodes);
        found << QStringLiteral("The table of source codes lacks the codes %1 of the history.")
                     .arg(codes.join(QStringLiteral(", ")));
    }
    if (found.isEmpty())
        found << QStringLiteral("The history of the pay-sheet employees holds no amount.");
    return QStringLiteral("No amount of the payment history of the pay sheets has a source code that the table of "
                          "source codes holds, so no certificate would show an amount. ")
           + found.join(QLatin1Char(' '))
           + QStringLiteral(" Set the source code (Kode) of each account in the account setup and enter the codes "
                            "again on the history (\"Re-enter tax codes from SETUP\" on the page \"Payment "
                            "history\"); the codes the certificates use are kept on the page \"Tax codes\". "
                            "Nothing was changed.");
}

CertificateKind certificateKind(const CodeAmounts &amounts, const QString &reasonCode)
{
    return certificateKind(amounts[4101] > 0 || amounts[4102] > 0, reasonCode);
}

CertificateKind certificateKind(bool taxed, const QString &reasonCode)
{
    if (taxed)
        return {data::reasonText(data::kNoReasonCode, false), QStringLiteral("IRP5"), true};
    if (reasonCode.trimmed().isEmpty() || data::reasonCodeOf(reasonCode) == data::kNoReasonCode)
        return {data::reasonText(data::kBelowThresholdCode, false), QStringLiteral("IT3(a)"), true};
    return {reasonCode, QString(), false};
}

}  // namespace kv::returns
