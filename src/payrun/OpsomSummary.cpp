// The two calculations of the summary form: the period summary over the
// current pay sheets and the summary of one employee over a period range.

#include "payrun/Opsom.h"

#include "data/Money.h"
#include "data/PeriodDates.h"
#include "data/TemplateContent.h"
#include "data/Unitdata.h"
#include "payrun/ProcessStepsSupport.h"
#include "platform/rtl/NumberText.h"
#include "platform/rtl/Regional.h"
#include "platform/rtl/Rounding.h"
#include "platform/store/Database.h"
#include "platform/store/Query.h"
#include "platform/store/Table.h"
#include "platform/ui/ProgressForm.h"
#include "platform/store/DataSetGuards.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <array>
#include <cmath>

namespace kv::payrun {

using store::DataSet;
using store::Table;

namespace {

const QString kRegistered = QStringLiteral("Geregistreer");
const QString kMismatchEnglish = QStringLiteral("Payments is not the same as totals");
const QString kMismatchAfrikaans = QStringLiteral("Uitbetalings klop nie met totaal nie");
constexpr long double kCheckTolerance = 0.009L;

enum class PayMethod { Bank, Cash, Cheque, None };

// ProCard payments reach the employee through the bank as well. Any other
// method (eWallet among them) is in none of the company's payment totals.
PayMethod payMethodOf(const QString &method)
{
    if (method == QLatin1String("ProCard") || method == QLatin1String("Bankoorplasing"))
        return PayMethod::Bank;
    if (method == QLatin1String("Kontantuitbetaling"))
        return PayMethod::Cash;
    if (method == QLatin1String("Tjekbetaling"))
        return PayMethod::Cheque;
    return PayMethod::None;
}

struct Accumulators {
    // Indexed by account number; 0 is unused.
    std::array<long double, kSummaryAccounts + 1> debit{};
    std::array<long double, kSummaryAccounts + 1> credit{};
    long double cash = 0, bank = 0, cheque = 0;
    long double net = 0, cashEarnings = 0, roundedNet = 0;
    long double eti = 0;
    rtl::Currency uifLeviable, sdlPayable, sdlLeviable;
    int uifContributors = 0, sdlContributors = 0, etiCount = 0;
};

// What is charged on a pay sheet: the country's contributions, the earning
// accounts that are UIF remuneration and the ceiling of the period, read
// once for the walk.
struct Charges {
    bool uif = false;                   // the country has the UIF contribution
    bool skillsLevy = false;            // the country has the skills levy
    std::array<bool, 11> uifEarning{};  // by earning account 1 to 10: its `WVF` is above 0
    long double uifCeiling = 0;         // account 12's monthly `Plafon` scaled to the period, to the cent
};

Charges chargesOf(data::TFormdata &fd)
{
    Charges charges;
    const data::StatutoryFigures &figures =
        data::statutoryFigures(data::taxCountryOf(detail::companyText(fd, QStringLiteral("BelastingTabelle"))));
    charges.uif = figures.socialSecurity.has_value();
    charges.skillsLevy = figures.skillsLevy;
    const double months = data::monthsPerPeriod(detail::companyText(fd, QStringLiteral("BetaalPeriode")));
    for (const ChartAccount &account : readAccountChart(*fd.Table1)) {
        if (account.no >= 1 && account.no <= 10)
            charges.uifEarning[size_t(account.no)] = account.uif > 0;
        else if (account.no == 12)
            charges.uifCeiling = data::RoundToCents(account.ceiling * months);
    }
    return charges;
}

// The employees registered for the skills levy, read once rather than by
// following the employee record of every pay sheet.
QSet<int> skillsLevyEmployees(const QString &payrollFolder)
{
    store::Query query(QStringLiteral("SkillsLevyEmployees"));
    query.SetDatabaseName(payrollFolder);
    query.SetSQL(QStringLiteral("SELECT Nommer FROM AANSTEL WHERE SkillsDev IN (:registered, :misspelt)"));
    query.SetParam(QStringLiteral("registered"), kRegistered);
    query.SetParam(QStringLiteral("misspelt"), detail::kRegisteredMisspelt);
    query.Open();
    QSet<int> numbers;
    for (query.First(); !query.Eof(); query.Next())
        numbers.insert(query.FieldByName(QStringLiteral("Nommer")).AsInteger());
    query.Close();
    return numbers;
}

double amount(DataSet &ds, const QString &field)
{
    return ds.FieldByName(field).AsFloat();
}

void countPayment(Accumulators &acc, DataSet &sheet, double paid)
{
    switch (payMethodOf(sheet.FieldByName(QStringLiteral("Betaalmetode")).AsString())) {
    case PayMethod::Bank: acc.bank += paid; break;
    case PayMethod::Cash: acc.cash += paid; break;
    case PayMethod::Cheque: acc.cheque += paid; break;
    case PayMethod::None: break;
    }
}

void addSlots(Accumulators &acc, DataSet &sheet)
{
    for (int slot = 1; slot <= 10; ++slot) {
        acc.credit[slot] += amount(sheet, QStringLiteral("Bedr%1").arg(slot));
        acc.debit[10 + slot] += amount(sheet, QStringLiteral("Bedrag%1").arg(slot));
    }
}

bool charged(DataSet &sheet, const QString &field)
{
    return data::RoundToCents(amount(sheet, field)) != 0;
}

// The pay sheet's UIF remuneration within the ceiling: its earnings on the
// accounts that bear UIF, at most the period's ceiling.
rtl::Currency uifRemuneration(DataSet &sheet, const Charges &charges)
{
    long double remuneration = 0;
    for (int slot = 1; slot <= 10; ++slot)
        if (charges.uifEarning[size_t(slot)])
            remuneration += amount(sheet, QStringLiteral("Bedr%1").arg(slot));
    return rtl::ToCurrency(double(std::min(remuneration, charges.uifCeiling)));
}

// A contributor is an employee registered for the contribution on whom
// the pay run charged it, in a country that has it; the leviable amounts
// are those contributors' alone.
void addContributions(Accumulators &acc, DataSet &sheet, const Charges &charges, const QSet<int> &levyEmployees)
{
    if (charges.uif && sheet.FieldByName(QStringLiteral("WVF")).AsString() == kRegistered
        && charged(sheet, QStringLiteral("Bedrag2"))) {
        ++acc.uifContributors;
        acc.uifLeviable += uifRemuneration(sheet, charges);
    }
    if (charges.skillsLevy && levyEmployees.contains(sheet.FieldByName(QStringLiteral("Nommer")).AsInteger())
        && charged(sheet, QStringLiteral("SDLAmount"))) {
        ++acc.sdlContributors;
        acc.sdlLeviable += rtl::ToCurrency(amount(sheet, QStringLiteral("SDLCalcTot")));
    }
    acc.sdlPayable += rtl::ToCurrency(amount(sheet, QStringLiteral("SDLAmount")));
}

// One pay sheet into the totals; its paid amount becomes the net rounded
// to the coin.
void addPaySheet(Accumulators &acc, DataSet &sheet, const Charges &charges, const QSet<int> &levyEmployees)
{
    addContributions(acc, sheet, charges, levyEmployees);
    const double paid = amount(sheet, QStringLiteral("NKleing"));
    countPayment(acc, sheet, paid);
    acc.net += amount(sheet, QStringLiteral("Netto"));
    acc.cashEarnings += amount(sheet, QStringLiteral("Kontver"));
    acc.roundedNet += paid;
    sheet.Edit();
    sheet.FieldByName(QStringLiteral("Bedrag")).SetAsFloat(paid);
    sheet.Post();
    addSlots(acc, sheet);
    const double eti = amount(sheet, QStringLiteral("ETI"));
    if (eti > 0) {
        ++acc.etiCount;
        acc.eti += eti;
    }
}

using store::ControlsOff;

void walkPaySheets(Accumulators &acc, Table &sheets, const Charges &charges, const QSet<int> &levyEmployees,
                   ui::TProgressForm *progress)
{
    ControlsOff off(sheets);
    for (sheets.First(); !sheets.Eof(); sheets.Next()) {
        detail::forPaySheet(sheets, [&] { addPaySheet(acc, sheets, charges, levyEmployees); });
        if (progress)
            progress->StepIt();
    }
}

// Accounts 1 to 20 take their totals; an account numbered outside has no
// pay-sheet slot and keeps what it holds.
void writeAccounts(Table &accounts, const Accumulators &acc, PeriodSummaryTotals &totals)
{
    ControlsOff off(accounts);
    long double debit = 0, credit = 0;
    for (accounts.First(); !accounts.Eof(); accounts.Next()) {
        const int number = accounts.FieldByName(QStringLiteral("No")).AsInteger();
        if (number < 1 || number > kSummaryAccounts)
            continue;
        accounts.Edit();
        accounts.FieldByName(QStringLiteral("Debiet")).SetAsFloat(double(acc.debit[number]));
        accounts.FieldByName(QStringLiteral("Krediet")).SetAsFloat(double(acc.credit[number]));
        accounts.Post();
        debit += amount(accounts, QStringLiteral("Debiet"));
        credit += amount(accounts, QStringLiteral("Krediet"));
    }
    totals.totalDebit = double(debit);
    totals.totalCredit = double(credit);
}

void fillLevyTotals(const Accumulators &acc, PeriodSummaryTotals &totals)
{
    totals.uifContributors = acc.uifContributors;
    totals.sdlContributors = acc.sdlContributors;
    totals.etiCount = acc.etiCount;
    totals.uifPayable = double(2 * acc.debit[12]);
    totals.payeTotal = double(acc.debit[11]);
    totals.uifLeviable = acc.uifLeviable.toDouble();
    totals.sdlPayable = acc.sdlPayable.toDouble();
    totals.sdlLeviable = acc.sdlLeviable.toDouble();
    totals.etiTotal = double(acc.eti);
    totals.uifLeviableText = pointFixedText(totals.uifLeviable, 2, 12);
    totals.uifPayableText = pointFixedText(totals.uifPayable, 2, 12);
    totals.sdlLeviableText = pointFixedText(totals.sdlLeviable, 2, 12);
    totals.sdlPayableText = pointFixedText(totals.sdlPayable, 2, 12);
    totals.etiTotalText = pointFixedText(totals.etiTotal, 2, 12);
}

void writePaymentTotals(Table &company, const Accumulators &acc)
{
    company.Edit();
    company.FieldByName(QStringLiteral("Net")).SetAsFloat(double(acc.net - acc.roundedNet));
    company.FieldByName(QStringLiteral("Knt")).SetAsFloat(double(acc.cashEarnings));
    company.FieldByName(QStringLiteral("Gnote")).SetAsFloat(double(acc.cash));
    company.FieldByName(QStringLiteral("Bankoorp")).SetAsFloat(double(acc.bank));
    company.FieldByName(QStringLiteral("Tjek")).SetAsFloat(double(acc.cheque));
    company.Post();
}

// The cash earnings must be paid out or deducted: by cheque, as deductions,
// in cash, by bank transfer, or lost to the rounding to the coin.
QString checkPayments(Table &company, double totalDebit, bool english)
{
    const long double paidOrDeducted = static_cast<long double>(amount(company, QStringLiteral("Tjek"))) + totalDebit
                                       + amount(company, QStringLiteral("Gnote"))
                                       + amount(company, QStringLiteral("Bankoorp"))
                                       + amount(company, QStringLiteral("Net"));
    const long double difference = std::fabs(amount(company, QStringLiteral("Knt")) - paidOrDeducted);
    if (difference < kCheckTolerance)
        return pointFixedText(double(difference), 4, 10);
    return english ? kMismatchEnglish : kMismatchAfrikaans;
}

void storeCheck(Table &company, const QString &check)
{
    company.Edit();
    company.FieldByName(QStringLiteral("FBoodsk")).SetAsString(check);
    company.Post();
}

// Puts an edit left open by a failed write back, so that the rolled-back
// rows show again as they are stored.
void cancelEdits(std::initializer_list<DataSet *> dataSets)
{
    for (DataSet *ds : dataSets)
        if (ds->State() == store::DataSetState::Edit || ds->State() == store::DataSetState::Insert)
            ds->Cancel();
}

}  // namespace

QString pointFixedText(double value, int decimals, int width)
{
    QString text = rtl::FixedText(value, decimals);
    text.replace(rtl::regional().decimalSeparator, QLatin1Char('.'));
    return text.rightJustified(width, QLatin1Char(' '));
}

PeriodSummaryTotals runPeriodSummary(data::TFormdata &fd, bool english, ui::TProgressForm *progress)
{
    Table &sheets = *fd.Table16;
    Table &accounts = *fd.Table1;
    Table &company = *fd.Tablemagt;
    const QSet<int> levyEmployees = skillsLevyEmployees(sheets.DatabaseName());
    const Charges charges = chargesOf(fd);
    if (progress)
        progress->Progress->SetMax(sheets.RecordCount());

    Accumulators acc;
    PeriodSummaryTotals totals;
    store::Transaction transaction(company.database());
    try {
        walkPaySheets(acc, sheets, charges, levyEmployees, progress);
        writeAccounts(accounts, acc, totals);
        fillLevyTotals(acc, totals);
        company.First();
        writePaymentTotals(company, acc);
        totals.check = checkPayments(company, totals.totalDebit, english);
        storeCheck(company, totals.check);
        transaction.commit();
    } catch (...) {
        cancelEdits({&sheets, &accounts, &company});
        throw;
    }
    return totals;
}

EmployeeSummaryTotals runEmployeeSummary(data::TFormdata &fd, int employeeNumber)
{
    Table &accounts = *fd.Table1;
    Table &company = *fd.Tablemagt;
    company.First();
    store::Query history(QStringLiteral("EmployeeHistory"));
    history.SetDatabaseName(accounts.DatabaseName());
    history.SetSQL(QStringLiteral("SELECT Rekening, Debiet, Krediet FROM Trsaksie WHERE Klok = :klok "
                                  "AND Periode >= :first AND Periode <= :last"));
    history.SetParam(QStringLiteral("klok"), employeeNumber);
    history.SetParam(QStringLiteral("first"), company.FieldByName(QStringLiteral("BPeriode")).AsInteger());
    history.SetParam(QStringLiteral("last"), company.FieldByName(QStringLiteral("EPeriode")).AsInteger());
    history.Open();
    QHash<int, std::pair<long double, long double>> sums;  // account -> debit, credit
    for (history.First(); !history.Eof(); history.Next()) {
        auto &sum = sums[history.FieldByName(QStringLiteral("Rekening")).AsInteger()];
        sum.first += amount(history, QStringLiteral("Debiet"));
        sum.second += amount(history, QStringLiteral("Krediet"));
    }
    history.Close();

    long double debit = 0, credit = 0;
    store::Transaction transaction(accounts.database());
    try {
        ControlsOff off(accounts);
        for (accounts.First(); !accounts.Eof(); accounts.Next()) {
            const auto sum = sums.value(accounts.FieldByName(QStringLiteral("No")).AsInteger());
            accounts.Edit();
            accounts.FieldByName(QStringLiteral("Debiet")).SetAsFloat(double(sum.first));
            accounts.FieldByName(QStringLiteral("Krediet")).SetAsFloat(double(sum.second));
            accounts.Post();
            debit += sum.first;
            credit += sum.second;
        }
        transaction.commit();
    } catch (...) {
        cancelEdits({&accounts});
        throw;
    }
    return {double(debit), double(credit)};
}

}  // namespace kv::payrun
