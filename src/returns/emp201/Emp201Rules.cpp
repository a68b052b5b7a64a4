#include "returns/emp201/Emp201Rules.h"

#include "platform/rtl/NumberParse.h"
#include "platform/store/DataSet.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Filter.h"

#include <QSet>

namespace kv::returns::emp201 {

namespace {

Currency currencyOf(store::DataSet &rows, const QString &field)
{
    return rtl::ToCurrency(rows.FieldByName(field).AsCurrency());
}

QString yearFilter(const QString &finYear)
{
    return gridFilterText({{QStringLiteral("FinYear"), finYear, true}});
}

}  // namespace

const QStringList &financialMonths()
{
    static const QStringList months{"Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec", "Jan", "Feb"};
    return months;
}

const QStringList &codes()
{
    static const QStringList all{"UIF", "SDL", "ETI", "PAYE"};
    return all;
}

QString finYearText(const QDate &picked)
{
    return QString::number(picked.year());
}

QString gridFilterText(const std::vector<FilterPart> &parts)
{
    QStringList conditions;
    for (const FilterPart &part : parts) {
        if (part.ticked)
            conditions << QLatin1Char('(') + part.field + QStringLiteral(" = ") + store::QuotedFilterText(part.value)
                              + QLatin1Char(')');
    }
    return conditions.join(QStringLiteral("AND"));
}

RowsInView rowsInView(store::DataSet &empDetail)
{
    RowsInView seen;
    QSet<QString> payrolls;
    for (empDetail.First(); !empDetail.Eof(); empDetail.Next()) {
        ++seen.rows;
        payrolls.insert(empDetail.FieldByName(QStringLiteral("Payroll")).AsString());
    }
    seen.payrolls = int(payrolls.size());
    empDetail.First();
    return seen;
}

QString lastDeleteWarning(bool anyFilterTicked, const RowsInView &inView)
{
    const QString warning =
        QStringLiteral("Last Warning! Only way to get the data back is to post it again - Continue");
    if (anyFilterTicked)
        return warning;
    return warning
           + QStringLiteral("\n\nNo filter is ticked: all %1 rows of %2 payrolls will be deleted.")
                 .arg(inView.rows)
                 .arg(inView.payrolls);
}

std::optional<Currency> parseCarryOver(const QString &text)
{
    if (text.isEmpty() || text == QLatin1String("0"))
        return Currency();
    double value = 0;
    if (!rtl::TryStrToFloat(text, value))
        return std::nullopt;
    return rtl::TryToCurrency(value);
}

QString carryOverRefusal(const QString &text)
{
    return QStringLiteral("\"CarryOver for March\" holds \"%1\", which is not a number. Type the amount carried "
                          "over into March, or leave the box empty.")
        .arg(text);
}

std::vector<AnnualMonth> annualMonths(store::DataSet &empDetail, const QString &finYear)
{
    std::vector<AnnualMonth> months(12);
    for (int m = 0; m < 12; ++m) {
        months[size_t(m)].no = m;
        months[size_t(m)].month = financialMonths().at(m);
    }
    store::KeepFilter only(empDetail, yearFilter(finYear));
    for (empDetail.First(); !empDetail.Eof(); empDetail.Next()) {
        const int m = financialMonths().indexOf(empDetail.FieldByName(QStringLiteral("Month")).AsString());
        const int c = codes().indexOf(empDetail.FieldByName(QStringLiteral("Code")).AsString());
        if (m < 0 || c < 0)
            continue;
        months[size_t(m)].amount[size_t(c)] += currencyOf(empDetail, QStringLiteral("Amount"));
        months[size_t(m)].declared[size_t(c)] += currencyOf(empDetail, QStringLiteral("Declared"));
    }
    return months;
}

void carryEtiForward(std::vector<AnnualMonth> &months, Currency marchCarryOver)
{
    Currency carried = marchCarryOver;
    for (AnnualMonth &month : months) {
        month.carryOver = carried;
        const Currency b = carried - month.declared[kPaye] + month.declared[kEti];
        month.balance = b;
        month.carryForward = b > Currency() ? b : Currency();
        month.taxPayable = b < Currency() ? -b : Currency();
        month.totalPayable = month.taxPayable + month.declared[kUif] + month.declared[kSdl];
        carried = month.carryForward;
    }
}

std::vector<CodeTotals> annualSummary(const std::vector<AnnualMonth> &months)
{
    std::vector<CodeTotals> totals;
    for (int c = 0; c < codes().size(); ++c) {
        CodeTotals t{codes().at(c), {}, {}, {}};
        for (const AnnualMonth &month : months) {
            t.amount += month.amount[size_t(c)];
            t.declared += month.declared[size_t(c)];
            t.difference += month.difference(c);
        }
        totals.push_back(t);
    }
    return totals;
}

std::vector<ReconTotals> reconSummary(store::DataSet &reconDetail, const QString &finYear,
                                      const std::vector<AnnualMonth> &months)
{
    std::vector<ReconTotals> totals;
    for (const CodeTotals &year : annualSummary(months))
        totals.push_back({year.code, {}, {}, year.declared});
    store::KeepFilter only(reconDetail, yearFilter(finYear));
    for (reconDetail.First(); !reconDetail.Eof(); reconDetail.Next()) {
        const int c = codes().indexOf(reconDetail.FieldByName(QStringLiteral("Code")).AsString());
        if (c < 0)
            continue;
        totals[size_t(c)].coded += currencyOf(reconDetail, QStringLiteral("CodedAmount"));
        totals[size_t(c)].cert += currencyOf(reconDetail, QStringLiteral("CertAmount"));
    }
    return totals;
}

Currency columnTotal(store::DataSet &rows, const QString &field)
{
    Currency total;
    for (rows.First(); !rows.Eof(); rows.Next())
        total += currencyOf(rows, field);
    return total;
}

}  // namespace kv::returns::emp201
