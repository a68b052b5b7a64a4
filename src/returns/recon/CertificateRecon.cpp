#include "returns/recon/CertificateRecon.h"

#include "data/Money.h"
#include "data/Unitdata.h"
#include "platform/rtl/Errors.h"
#include "platform/store/Database.h"
#include "platform/store/Table.h"
#include "returns/common/MonthPeriods.h"

#include <QHash>
#include <QMap>
#include <QSet>

namespace kv::returns {

namespace {

using rtl::Currency;
using store::Database;
using store::StatementLease;

// The four statutory amounts in the order of the exceptions list.
enum Tax { Paye, Uif, Sdl, Eti, TaxCount };

constexpr int kAccounts[TaxCount] = {11, 12, 21, 24};
const char *const kCodes[TaxCount] = {"4101", "4141", "4142", "4118"};
const char *const kTitles[TaxCount] = {"PAYE", "UIF", "SDL", "ETI"};

// A period's sums, by account and by code.
struct Sums {
    Currency account[TaxCount], code[TaxCount];
    Sums &operator+=(const Sums &other)
    {
        for (int tax = 0; tax < TaxCount; ++tax) {
            account[tax] += other.account[tax];
            code[tax] += other.code[tax];
        }
        return *this;
    }
};

struct AccountRow {
    int employee = 0;
    Currency amount;
};

// One pass over the history rows of the four accounts and codes.
struct History {
    QMap<int, Sums> byPeriod;
    QHash<int, QMap<int, Currency>> etiCodedByEmployee;  // employee -> period -> "4118"
    std::vector<AccountRow> rows[TaxCount];              // by account, in Klok, Periode order
};

std::optional<int> optionalInt(const StatementLease &rows, int column)
{
    return rows.columnIsNull(column) ? std::nullopt : std::optional<int>(int(rows.columnInt(column)));
}

Currency amountOf(const StatementLease &rows, int debit, int credit)
{
    return rtl::ToCurrency(rows.columnDouble(debit)) - rtl::ToCurrency(rows.columnDouble(credit));
}

History readHistory(data::TFormdata &m)
{
    StatementLease rows = m.Table21->database().prepare(
        QStringLiteral("SELECT Periode, Klok, Rekening, Kode, COALESCE(Debiet, 0), COALESCE(Krediet, 0) FROM %1 "
                       "WHERE Rekening IN (11, 12, 21, 24) OR Kode IN ('4101', '4141', '4142', '4118') "
                       "ORDER BY Klok, Rekening, Periode, Nr")
            .arg(m.Table21->qualifiedName()));
    History history;
    while (rows.step()) {
        const std::optional<int> period = optionalInt(rows, 0);
        const int employee = int(rows.columnInt(1));
        const int account = int(rows.columnInt(2));
        const QString code = rows.columnText(3);
        const Currency amount = amountOf(rows, 4, 5);
        Sums found;
        for (int tax = 0; tax < TaxCount; ++tax) {
            if (account == kAccounts[tax]) {
                found.account[tax] = amount;
                history.rows[tax].push_back({employee, amount});
            }
            if (code == QLatin1String(kCodes[tax]))
                found.code[tax] = amount;
        }
        if (!period)
            continue;
        history.byPeriod[*period] += found;
        if (code == QLatin1String(kCodes[Eti]))
            history.etiCodedByEmployee[employee][*period] += amount;
    }
    return history;
}

Sums sumOver(const History &history, std::optional<std::pair<int, int>> range)
{
    Sums sums;
    if (!range)
        return sums;
    for (auto it = history.byPeriod.lowerBound(range->first); it != history.byPeriod.end() && it.key() <= range->second;
         ++it)
        sums += it.value();
    return sums;
}

Currency etiCodedOver(const QMap<int, Currency> &periods, int first, int last)
{
    Currency sum;
    for (auto it = periods.lowerBound(first); it != periods.end() && it.key() <= last; ++it)
        sum += it.value();
    return sum;
}

struct MonthRow {
    qint64 rowid = 0;
    MonthPeriods periods;
};

std::vector<MonthRow> readMonthRows(Database &db)
{
    StatementLease rows = db.prepare(QStringLiteral("SELECT rowid, Month, StartPer, EndPer FROM Rekon ORDER BY rowid"));
    std::vector<MonthRow> months;
    while (rows.step())
        months.push_back({rows.columnInt(0), {rows.columnText(1), optionalInt(rows, 2), optionalInt(rows, 3)}});
    return months;
}

// The ETI month ranges by calendar month, as the ETI summary last set them;
// a later row of a month replaces an earlier one.
QHash<int, std::pair<int, int>> readEtiMonths(data::TFormdata &m)
{
    StatementLease rows =
        m.Table21->database().prepare(QStringLiteral("SELECT Nommer, COALESCE(BPer, 0), COALESCE(EPer, 0) FROM %1 "
                                                     "ORDER BY Nommer, rowid")
                                          .arg(m.Table_ETIsummary->qualifiedName()));
    QHash<int, std::pair<int, int>> months;
    while (rows.step()) {
        const std::optional<int> month = optionalInt(rows, 0);
        if (!month || *month < 1 || *month > 12)
            throw KovaldiError(QStringLiteral("The ETI month table (ETIMaand) holds the month number \"%1\": only 1 to "
                                              "12 are months. Run \"Summarize\" on the monthly ETI form again; "
                                              "nothing was reconciled.")
                                   .arg(month ? QString::number(*month) : QString()));
        months.insert(*month, {int(rows.columnInt(1)), int(rows.columnInt(2))});
    }
    return months;
}

QList<int> paySheetEmployees(data::TFormdata &m)
{
    StatementLease rows =
        m.Table21->database().prepare(QStringLiteral("SELECT Nommer FROM %1 WHERE Nommer IS NOT NULL ORDER BY Nommer")
                                          .arg(m.Table16->qualifiedName()));
    QList<int> employees;
    while (rows.step())
        employees << int(rows.columnInt(0));
    return employees;
}

void addCertificateAmounts(data::TFormdata &m, ReconFigures &figures)
{
    StatementLease rows = m.Table21->database().prepare(
        QStringLiteral("SELECT t.Kode, COALESCE(t.Bedrag, 0) FROM %1 t JOIN %2 b ON b.Nommer = t.Nommer "
                       "WHERE t.Kode IN ('4101', '4102', '4141', '4142')")
            .arg(m.Table44->qualifiedName(), m.Table16->qualifiedName()));
    while (rows.step()) {
        const QString code = rows.columnText(0);
        const Currency amount = rtl::ToCurrency(rows.columnDouble(1));
        if (code == QLatin1String("4141"))
            figures.certificateUif += amount;
        else if (code == QLatin1String("4142"))
            figures.certificateSdl += amount;
        else
            figures.certificateTax += amount;
    }
}

QString ruled(const QString &title)
{
    return (QString(29, QLatin1Char('-')) + title).leftJustified(74, QLatin1Char('-'));
}

// The block of one tax: the rows of employees without a pay sheet, their
// sum and the difference left when they are taken off.
QStringList exceptionBlock(Tax tax, const std::vector<AccountRow> &rows, const QSet<int> &paid, const ReconFigures &f,
                           const std::function<void()> &step)
{
    const QString title = QString::fromLatin1(kTitles[tax]);
    QStringList lines{ruled(title), title + QStringLiteral(" not reflected on IRP Certificates are listed below")};
    Currency listed;
    for (const AccountRow &row : rows) {
        step();
        if (paid.contains(row.employee))
            continue;
        listed += row.amount;
        if (tax != Eti || row.amount >= Currency::fromUnits(100))
            lines << QString::number(row.employee) + QStringLiteral(" = R") + reconAmountText(row.amount);
    }
    Currency difference;
    switch (tax) {
    case Paye: difference = f.account11 - f.certificateTax - listed; break;
    // The certificates carry the employer's share beside the employee's.
    case Uif: {
        const Currency employees = f.account12 - listed;
        difference = employees + employees - f.certificateUif;
        break;
    }
    case Sdl: difference = f.account21 - f.certificateSdl - listed; break;
    default: difference = f.account24 - listed; break;
    }
    lines << QStringLiteral("Totaal hierbo gelys het geen betaalleggers = : R") + reconAmountText(listed)
          << QStringLiteral("Verskil tussen Rekening %1 en die op sertifikate = ").arg(kAccounts[tax])
                 + reconAmountText(difference)
          << ruled(title + QStringLiteral(" END"));
    const int blanks = tax == Sdl ? 6 : tax == Eti ? 0 : 3;
    for (int i = 0; i < blanks; ++i)
        lines << QString();
    return lines;
}

QString monthNames(const QStringList &months)
{
    return months.join(QStringLiteral(", "));
}

}  // namespace

std::optional<std::pair<int, int>> monthRange(const MonthPeriods &row, int lastPeriod)
{
    if (!row.start && !row.end)
        return std::nullopt;
    return std::pair{row.start.value_or(lastPeriod), row.end.value_or(lastPeriod)};
}

int etiCalendarMonth(int row)
{
    if (row >= 12)
        return 2;
    if (row == 11)
        return 1;
    return row + 2;
}

QString reconAmountText(rtl::Currency amount)
{
    return QString::number(data::RoundToCents(amount.toDouble()), 'f', 2).rightJustified(14);
}

CertificateReconResult reconcileCertificates(data::TFormdata &m, const ReconProgress &progress)
{
    Database &db = m.Table21->database();
    const QHash<int, std::pair<int, int>> etiMonths = readEtiMonths(m);
    int lastPeriod = 0;
    readPeriodCalendar(&lastPeriod);
    const std::vector<MonthRow> monthRows = readMonthRows(db);
    const History history = readHistory(m);
    const QList<int> employees = paySheetEmployees(m);
    const QSet<int> paid(employees.begin(), employees.end());

    int total = 2 * int(monthRows.size()) + 2 * int(employees.size());
    for (const std::vector<AccountRow> &rows : history.rows)
        total += int(rows.size());
    int done = 0;
    auto step = [&] {
        ++done;
        if (progress)
            progress(done, total);
    };

    CertificateReconResult result;
    ReconFigures &f = result.figures;
    QStringList emptyMonths;
    for (const MonthRow &row : monthRows) {
        step();
        const std::optional<std::pair<int, int>> range = monthRange(row.periods, lastPeriod);
        if (!range)
            emptyMonths << row.periods.month;
        const Sums sums = sumOver(history, range);
        MonthReconTotals totals;
        totals.account11 = sums.account[Paye];
        totals.code4101 = sums.code[Paye];
        totals.account12 = sums.account[Uif];
        totals.code4141 = sums.code[Uif];
        totals.account21 = sums.account[Sdl];
        totals.code4142 = sums.code[Sdl];
        result.months.push_back(totals);
    }
    for (size_t index = 0; index < monthRows.size(); ++index) {
        step();
        const int month = etiCalendarMonth(int(index) + 1);
        const auto found = etiMonths.constFind(month);
        const Sums sums = sumOver(history, found == etiMonths.constEnd() ? std::nullopt : std::optional(*found));
        result.months[index].account24 = sums.account[Eti];
        result.months[index].code4118 = sums.code[Eti];
    }
    for (const MonthReconTotals &month : result.months) {
        f.account11 += month.account11;
        f.code4101 += month.code4101;
        f.account12 += month.account12;
        f.code4141 += month.code4141;
        f.account21 += month.account21;
        f.code4142 += month.code4142;
        f.account24 += month.account24;
        f.code4118 += month.code4118;
    }
    if (!emptyMonths.isEmpty())
        result.warnings << QStringLiteral("No begin and end period is set for %1: these months count nothing in the "
                                          "totals. Set their periods and reconcile again.")
                               .arg(monthNames(emptyMonths));

    for (int i = 0; i < employees.size(); ++i)
        step();
    addCertificateAmounts(m, f);
    f.certificates = int(employees.size());

    StatementLease etiRows =
        db.prepare(QStringLiteral("SELECT e.No, e.Month, e.StartPer, e.EndPer FROM %1 e JOIN %2 b ON b.Nommer = e.No "
                                  "ORDER BY e.No, e.Nr")
                       .arg(m.Table_ETI->qualifiedName(), m.Table16->qualifiedName()));
    QStringList openEtiRows;
    while (etiRows.step()) {
        const int employee = int(etiRows.columnInt(0));
        const std::optional<int> first = optionalInt(etiRows, 2), last = optionalInt(etiRows, 3);
        if (!first || !last) {
            openEtiRows << QStringLiteral("%1 (month %2)").arg(employee).arg(etiRows.columnText(1));
            continue;
        }
        f.certificateEti += etiCodedOver(history.etiCodedByEmployee.value(employee), *first, *last);
    }
    for (int i = 0; i < employees.size(); ++i)
        step();
    if (!openEtiRows.isEmpty())
        result.warnings << QStringLiteral("ETI rows without a start or end period count nothing on the certificates: "
                                          "employee %1. Run \"Prepare ETI data\" on the monthly ETI form again.")
                               .arg(openEtiRows.join(QStringLiteral(", ")));

    for (int tax = 0; tax < TaxCount; ++tax)
        result.exceptions << exceptionBlock(Tax(tax), history.rows[tax], paid, f, step);

    store::Transaction transaction(db, store::TransactionKind::Immediate);
    StatementLease update = db.prepare(
        QStringLiteral("UPDATE Rekon SET Rek11Tot = ?1, Tot4101 = ?2, Rek12Tot = ?3, Tot4141 = ?4, Rek21Tot = ?5, "
                       "Tot4142 = ?6, Rek24Tot = ?7, Tot4118 = ?8 WHERE rowid = ?9"));
    for (size_t index = 0; index < monthRows.size(); ++index) {
        const MonthReconTotals &t = result.months[index];
        update.reset();
        update.bindAll({t.account11.toDouble(), t.code4101.toDouble(), t.account12.toDouble(), t.code4141.toDouble(),
                        t.account21.toDouble(), t.code4142.toDouble(), t.account24.toDouble(), t.code4118.toDouble(),
                        monthRows[index].rowid});
        update.step();
    }
    db.exec(QStringLiteral("UPDATE %1 SET Minimum = 0 WHERE No IN (SELECT Nommer FROM %2)")
                .arg(m.Table_ETI->qualifiedName(), m.Table16->qualifiedName()));
    transaction.commit();
    return result;
}

std::optional<int> periodOrderFault(const std::vector<MonthPeriods> &rows)
{
    int previousEnd = 0;
    for (size_t index = 0; index < rows.size(); ++index) {
        const MonthPeriods &row = rows[index];
        if (!row.start || !row.end)
            continue;
        if (*row.end < *row.start || (previousEnd != 0 && previousEnd + 1 != *row.start))
            return int(index) + 1;
        previousEnd = *row.end;
    }
    return std::nullopt;
}

QStringList periodOrderFaultLines(int row)
{
    return {QStringLiteral("Error at row %1:").arg(row),
            QStringLiteral("The Period Numbers are not in the correct order."),
            QStringLiteral("Make sure each row's StartPeriod is exactly one greater"),
            QStringLiteral("than the previous row's EndPeriod."),
            QStringLiteral("Also check that EndPeriod is not smaller than StartPeriod.")};
}

QList<int> employeesWithoutPeriod(data::TFormdata &m)
{
    StatementLease rows = m.Table21->database().prepare(
        QStringLiteral("SELECT Klok FROM %1 WHERE Periode IS NULL ORDER BY Klok, Rekening, Nr")
            .arg(m.Table21->qualifiedName()));
    QList<int> employees;
    while (rows.step())
        employees << int(rows.columnInt(0));
    return employees;
}

QStringList uncodedHistoryRows(data::TFormdata &m)
{
    StatementLease rows = m.Table21->database().prepare(
        QStringLiteral("SELECT Periode, Klok, Rekening FROM %1 WHERE (Rekening BETWEEN 1 AND 12 OR Rekening = 21) "
                       "AND COALESCE(Kode, '') = '' ORDER BY Klok, Rekening, Periode, Nr")
            .arg(m.Table21->qualifiedName()));
    QStringList lines;
    while (rows.step())
        lines << rows.columnText(0) + QLatin1Char(',') + rows.columnText(1) + QLatin1Char(',') + rows.columnText(2);
    return lines;
}

}  // namespace kv::returns
