#include "payrun/PaysheetHistory.h"

#include "data/Money.h"
#include "data/Unitdata.h"
#include "payrun/Uif.h"
#include "platform/rtl/Errors.h"
#include "platform/rtl/NumberParse.h"
#include "platform/rtl/NumberText.h"
#include "platform/rtl/TextFile.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Database.h"
#include "platform/store/Table.h"

namespace kv::payrun {

using store::Table;

namespace {

const QString kPaid = QStringLiteral("Betaal");
constexpr int kEarningSlots = 10;
constexpr int kUifAccount = 12;
constexpr int kExportWidth = 10;

bool editing(const Table &t)
{
    return t.State() == store::DataSetState::Edit || t.State() == store::DataSetState::Insert;
}

// Walks the cursor's view from the first row in one transaction with the
// controls still; an edit an error left open is cancelled, and the cursor
// goes back to its first row.
template <typename Visit>
int walkInTransaction(Table &posted, const std::function<void()> &step, Visit visit)
{
    store::OpenFor open(posted);
    posted.DisableControls();
    store::Transaction transaction(posted.database());
    int changed = 0;
    try {
        for (posted.First(); !posted.Eof(); posted.Next()) {
            if (step)
                step();
            if (visit(posted))
                ++changed;
        }
        transaction.commit();
    } catch (...) {
        if (editing(posted))
            posted.Cancel();
        posted.EnableControls();
        throw;
    }
    posted.First();
    posted.EnableControls();
    return changed;
}

QString text(Table &t, const char *field)
{
    return t.FieldByName(QString::fromLatin1(field)).AsString();
}

double number(Table &t, const QString &field)
{
    return t.FieldByName(field).AsFloat();
}

// "%10.2f" with a point on every computer.
QString amountText(double amount)
{
    return QString::asprintf("%*.2f", kExportWidth, amount);
}

QString exportName(const QString &name)
{
    static const QString formulaStarts = QStringLiteral("=+-@");
    const bool formula = !name.isEmpty() && formulaStarts.contains(name.front());
    return rtl::CsvField(formula ? QLatin1Char('\'') + name : name);
}

}  // namespace

std::optional<int> employeeNumber(const QString &text)
{
    int number = 0;
    if (!rtl::TryStrToInt(text.trimmed(), number))
        return std::nullopt;
    return number;
}

QString toggledUifStatus(const QString &status)
{
    if (status == kUnregistered)
        return kRegistered;
    if (status == kRegistered)
        return kUnregistered;
    return status;
}

int markUifStatus(Table &posted, const QString &status, const std::function<void()> &step)
{
    return walkInTransaction(posted, step, [&status](Table &row) {
        if (text(row, "Betaal") != kPaid)
            return false;
        row.Edit();
        row.FieldByName(QStringLiteral("WVF")).SetAsString(status);
        row.Post();
        return true;
    });
}

UifRates uifRates(data::TFormdata &module)
{
    Table &chart = *module.Table1;
    store::OpenFor openChart(chart), openCompany(*module.Tablemagt);
    UifRates rates;
    std::optional<double> monthlyCeiling;
    for (chart.First(); !chart.Eof(); chart.Next()) {
        const int account = chart.FieldByName(QStringLiteral("No")).AsInteger();
        if (account >= 1 && account <= kEarningSlots)
            rates.rates[account - 1] = number(chart, QStringLiteral("WVF"));
        else if (account == kUifAccount)
            monthlyCeiling = number(chart, QStringLiteral("Plafon"));
    }
    if (!monthlyCeiling)
        throw DataSetError(QStringLiteral("The chart of accounts has no account 12 (UIF): its ceiling is needed to "
                                          "recalculate the UIF. Nothing was changed."));
    module.Tablemagt->First();
    const QString frequency = module.Tablemagt->FieldByName(QStringLiteral("BetaalPeriode")).AsString();
    const double months = monthsPerPeriod(frequency);
    if (months == 0)
        throw DataSetError(QStringLiteral("The pay frequency \"%1\" of the company is not known, so the UIF ceiling "
                                          "cannot be scaled to it. Nothing was changed.")
                               .arg(frequency));
    rates.ceiling = data::RoundToCents(*monthlyCeiling * months);
    return rates;
}

int recalculateUif(Table &posted, const UifRates &rates, const std::function<void()> &step)
{
    return walkInTransaction(posted, step, [&rates](Table &row) {
        if (text(row, "WVF") != kRegistered || text(row, "Betaal") != kPaid)
            return false;
        long double gross = 0;
        long double uif = 0;
        for (int n = 1; n <= kEarningSlots; ++n) {
            const double earning = number(row, QStringLiteral("Bedr") + QString::number(n));
            gross += earning;
            uif += earning * rates.rates[n - 1] / 100;
        }
        row.Edit();
        if (static_cast<double>(gross) > rates.ceiling) {
            row.FieldByName(QStringLiteral("Bedrag2")).SetAsCurrency(data::RoundToCents(rates.ceiling / 100));
        } else {
            row.FieldByName(QStringLiteral("Opmerking"))
                .SetAsString(kUifEditedRemark + rtl::FloatToStr(number(row, QStringLiteral("Bedrag2"))));
            row.FieldByName(QStringLiteral("Bedrag2")).SetAsCurrency(data::RoundToCents(static_cast<double>(uif)));
        }
        row.Post();
        return true;
    });
}

QStringList historyExportLines(Table &posted, const std::function<void()> &step)
{
    QStringList lines{QStringLiteral("EXPORT DATA FROM KOVALDI"),
                      QStringLiteral("Period,Number,Name,Surname,Gross,UIF,PAYE,SDL")};
    store::OpenFor open(posted);
    posted.DisableControls();
    for (posted.First(); !posted.Eof(); posted.Next()) {
        if (step)
            step();
        const QString name = exportName(text(posted, "Naam"));
        lines << QStringList{QString::number(posted.FieldByName(QStringLiteral("Periode")).AsInteger()),
                             QString::number(posted.FieldByName(QStringLiteral("Nommer")).AsInteger()),
                             name,
                             name,
                             amountText(number(posted, QStringLiteral("Totverd"))),
                             amountText(number(posted, QStringLiteral("Bedrag2"))),
                             amountText(number(posted, QStringLiteral("Bedrag1"))),
                             amountText(number(posted, QStringLiteral("SDLAmount")))}
                     .join(QLatin1Char(','));
    }
    posted.First();
    posted.EnableControls();
    return lines;
}

}  // namespace kv::payrun
