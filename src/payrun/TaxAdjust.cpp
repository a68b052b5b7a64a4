#include "payrun/TaxAdjust.h"

#include "data/AccountSlots.h"
#include "data/Globals.h"
#include "data/TaxYear.h"
#include "data/Unitdata.h"
#include "payrun/TaxTableExchange.h"
#include "payrun/ProcessStepsSupport.h"
#include "platform/rtl/Errors.h"
#include "platform/rtl/NumberText.h"
#include "platform/rtl/Rounding.h"
#include "platform/rtl/TextFile.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Database.h"
#include "platform/store/Table.h"

#include <QHash>

#include <array>
#include <optional>
#include <vector>

namespace kv::payrun {

using detail::number;
using detail::slot;
using store::Table;

namespace {

constexpr int kAccounts = 24;  // the totals and percentages cover accounts 1 to 24
constexpr int kPaye = 11;
constexpr int kMedicalCredit = 23;
const QString kPaid = QStringLiteral("Betaal");
const QString kMedicalScheme = QStringLiteral("4005");

bool english() { return data::mainWindow().Eng(); }

// ---- what the run reads

struct Settings {
    AdjustmentRange range;
    int firstEmployee = 0, lastEmployee = 0;
    QString firstGroup, lastGroup;
    QString tables;  // `BelastingTabelle`
    long long taxYear = 0;
    double periodsPerYear = 1;
    int currentPeriod = 0;
};

// One selected pay sheet, with what the run needs of its employee.
struct Sheet {
    store::Bookmark row = 0;
    int number = 0;
    QString name, lbs;
    std::array<double, 10> earnings{};    // `Bedr`1..10
    std::array<double, 10> deductions{};  // `Bedrag`1..10
    std::array<QString, 8> codes;         // `Kode13`..`Kode20`
    double medCapped = 0;
    double age = 0;
    int daysWorked = 0;
    AccountTotals totals{};  // "JTD" by account, 1 to 24
};

struct Employee {
    QString lbs;
    QDate birth;
};

store::Session::Location locate(const Table &t) { return store::Session::instance().resolve(t.DatabaseName()); }

QString sqlName(const store::Session::Location &loc, const Table &t)
{
    return store::quoteIdent(loc.schema) + QLatin1Char('.') + store::quoteIdent(t.TableName());
}

QDate dateOf(const store::Statement &s, int column)
{
    return s.columnIsNull(column) ? QDate() : QDate::fromString(s.columnText(column).left(10), Qt::ISODate);
}

// The calendar row of a period; the walk over the calendar took the last
// row of that number.
QDate periodDate(Table &calendar, int period, const char *field)
{
    const store::Session::Location loc = locate(calendar);
    store::StatementLease s = loc.db->prepare(QStringLiteral("SELECT %1 FROM %2 WHERE Periodenr = ? ORDER BY rowid DESC LIMIT 1")
                                              .arg(store::quoteIdent(QString::fromLatin1(field)), sqlName(loc, calendar)));
    s.bind(1, period);
    const QDate date = s.step() ? dateOf(s, 0) : QDate();
    s.reset();  // no read left open on the payroll
    return date;
}

Settings readSettings(data::TFormdata &fd)
{
    Table &company = *fd.Tablemagt;
    if (company.State() == store::DataSetState::Edit || company.State() == store::DataSetState::Insert)
        company.Post();
    company.First();
    auto integer = [&company](const char *name) { return company.FieldByName(QString::fromLatin1(name)).AsInteger(); };
    auto text = [&company](const char *name) { return company.FieldByName(QString::fromLatin1(name)).AsString(); };
    Settings s;
    s.range.first = integer("BPeriode");
    s.range.last = integer("EPeriode");
    s.range.firstDate = periodDate(*fd.Table6, s.range.first, "Begindatum");
    s.range.lastDate = periodDate(*fd.Table6, s.range.last, "Einddatum");
    s.firstEmployee = integer("BKlok");
    s.lastEmployee = integer("EKlok");
    s.firstGroup = text("BWspan");
    s.lastGroup = text("EWspan");
    s.tables = text("BelastingTabelle");
    s.taxYear = rtl::Round(number(company, QStringLiteral("Belastingjaar")));
    s.periodsPerYear = adjustmentPeriodsPerYear(text("BetaalPeriode"));
    s.currentPeriod = integer("Periode");
    return s;
}

QHash<int, Employee> readEmployees(Table &staff)
{
    const store::Session::Location loc = locate(staff);
    store::StatementLease s =
        loc.db->prepare(QStringLiteral("SELECT Nommer, LBS, Geboortedatum FROM %1").arg(sqlName(loc, staff)));
    QHash<int, Employee> out;
    while (s.step())
        out.insert(static_cast<int>(s.columnInt(0)), {s.columnText(1), dateOf(s, 2)});
    return out;
}

// Each employee's employment periods in the table's order.
QHash<int, std::vector<EmploymentPeriod>> readEmployment(Table &employment)
{
    const store::Session::Location loc = locate(employment);
    store::StatementLease s = loc.db->prepare(
        QStringLiteral("SELECT Nommer, Indiensdatum, Ontslagdatum FROM %1 ORDER BY Nommer, rowid")
            .arg(sqlName(loc, employment)));
    QHash<int, std::vector<EmploymentPeriod>> out;
    while (s.step())
        out[static_cast<int>(s.columnInt(0))].push_back({dateOf(s, 1), dateOf(s, 2)});
    return out;
}

// The percentages `Bel` of accounts 1 to 24; other account numbers are no
// slot of the totals and are left out.
std::array<double, kAccounts + 1> readPercentages(Table &chart)
{
    const store::Session::Location loc = locate(chart);
    store::StatementLease s = loc.db->prepare(QStringLiteral("SELECT No, Bel FROM %1").arg(sqlName(loc, chart)));
    std::array<double, kAccounts + 1> out{};
    while (s.step()) {
        const qint64 account = s.columnInt(0);
        if (account >= 1 && account <= kAccounts)
            out[account] = s.columnDouble(1);
    }
    return out;
}

bool selected(const Settings &s, int number, const QString &group)
{
    return s.firstGroup <= group && group <= s.lastGroup && s.firstEmployee <= number && number <= s.lastEmployee;
}

std::vector<Sheet> readSheets(Table &sheets, const Settings &settings, const QHash<int, Employee> &staff)
{
    std::vector<Sheet> out;
    store::ControlsOff off(sheets);
    store::Field &numberField = sheets.FieldByName(QStringLiteral("Nommer"));
    for (sheets.First(); !sheets.Eof(); sheets.Next()) {
        const int employeeNo = numberField.AsInteger();
        const auto employee = staff.constFind(employeeNo);
        if (!selected(settings, employeeNo, sheets.FieldByName(QStringLiteral("Werkspan")).AsString())
            || employee == staff.constEnd() || employee->lbs != detail::kRegistered
            || sheets.FieldByName(QStringLiteral("Betaal")).AsString() != kPaid)
            continue;
        Sheet sheet;
        sheet.row = sheets.GetBookmark();
        sheet.number = employeeNo;
        sheet.name = sheets.FieldByName(QStringLiteral("Naam")).AsString();
        sheet.lbs = sheets.FieldByName(QStringLiteral("LBS")).AsString();
        for (int n = 1; n <= 10; ++n) {
            sheet.earnings[n - 1] = number(sheets, slot("Bedr", n));
            sheet.deductions[n - 1] = number(sheets, slot("Bedrag", n));
        }
        for (int k = 13; k <= 20; ++k)
            sheet.codes[k - 13] = sheets.FieldByName(data::slotCodeField(k)).AsString();
        sheet.medCapped = number(sheets, QStringLiteral("Medcapped"));
        sheet.age = data::taxTableAge(employee->birth, settings.taxYear);
        out.push_back(std::move(sheet));
    }
    return out;
}

void addHistory(Table &history, const AdjustmentRange &range, std::vector<Sheet> &sheets)
{
    const QHash<int, AccountTotals> totals = historyTotals(history, range.first, range.last);
    for (Sheet &s : sheets)
        if (const auto it = totals.constFind(s.number); it != totals.constEnd())
            s.totals = *it;
}

// ---- the report

QString stars() { return QString(118, QLatin1Char('*')); }

QString whole(long long value, int width) { return QString::number(value).rightJustified(width, QLatin1Char(' ')); }

QString accountLabel(int account) { return QStringLiteral("Rekening nr%1 : JTD =").arg(account, 2, 10, QLatin1Char('0')); }

// The texts of the line for a medical-scheme deduction from 65, as the
// report has always spelled them per account.
struct PensionerTexts {
    const char *lead, *middle, *last;
};
const PensionerTexts &pensionerTexts(int account)
{
    static const PensionerTexts kTexts[8] = {
        {"Rekening nr13 is 4005 bo 65. Vorige periodes: ", " Huidige periode: ", " Totaal: "},
        {"Rekening nr14 is 4005 bo 65. Vorige periodes: ", " Huidige periode: ", " Totaal : "},
        {"Rekening nr15 is 4005 bo 65. vorige periodes: ", " Huidige periode: ", " Totaal : "},
        {"Rekening nr16 is 4005 bo 65. Vorige periodes: ", " Huidige periode: ", " Totaal : "},
        {"Rekening nr17 is 4005 bo 65. Vorige periodes: ", " Huidige periode: ", " Totaal: "},
        {"Rekening nr18 is 4005 bo 65. Vorige periodes: ", " Huidige periode: ", " Totaal : "},
        {"Rekening nr19 is 4005 bo 65. Vorige periodes: ", " Huidige periode: ", " Totaal : "},
        {"Rekening nr20 is 4005 bo 65. Vorige periodes: ", " Huidige periode is : ", " Totaal: "},
    };
    return kTexts[account - 13];
}

// The current amount of an account's slot on the pay sheet.
double currentAmount(const Sheet &s, int account)
{
    return account <= 10 ? s.earnings[account - 1] : s.deductions[account - 11];
}

void accountLines(const Sheet &s, const std::array<double, kAccounts + 1> &percent, QStringList &out)
{
    for (int k = 1; k <= 20; ++k) {
        const double current = currentAmount(s, k);
        QString line = accountLabel(k) + reportNumber(s.totals[k], 12, 2) + QStringLiteral(" Bedrag huidige periode =")
                       + reportNumber(current, 12, 2) + QStringLiteral(" %Bel : ") + reportNumber(percent[k], 5, 2);
        if (k != 11 && k != 12)
            line += QStringLiteral(" Belasbare bedrag =")
                    + reportNumber((current + s.totals[k]) * percent[k] / 100, 12, 2);
        out << line;
    }
}

// ---- the working of one employee

struct Working {
    double taxable = 0;        // T
    double medicalCredit = 0;  // of the current period
};

Working workTaxable(const Sheet &s, const std::array<double, kAccounts + 1> &percent, AdjustmentYear year,
                    QStringList &report)
{
    const bool current = year == AdjustmentYear::Current;
    long double taxable = 0;
    double credit = 0;
    for (int k = 1; k <= 20; ++k) {
        const long double jtd = s.totals[k];
        const long double amount = currentAmount(s, k);
        const long double share = percent[k] / 100.0L;
        if (k <= 10) {
            taxable += jtd * share + (current ? amount * share : 0);
        } else if (k <= 12) {
            taxable -= jtd * share;
        } else if (s.codes[k - 13] != kMedicalScheme) {
            taxable -= jtd * share + (current ? amount * share : 0);
        } else if (s.age >= 65) {
            taxable -= jtd + (current ? amount : 0);
            const PensionerTexts &t = pensionerTexts(k);
            report << QString::fromLatin1(t.lead) + reportNumber(s.totals[k], 12, 2) + QString::fromLatin1(t.middle)
                          + reportNumber(currentAmount(s, k), 12, 2) + QString::fromLatin1(t.last)
                          + reportNumber(currentAmount(s, k) + s.totals[k], 12, 2);
        } else {
            credit = s.medCapped;
        }
    }
    return {static_cast<double>(taxable), credit};
}

QString employeeFailure(const Sheet &s, const QString &reason)
{
    return english()
               ? QStringLiteral("The tax adjustment of employee %1 - %2 could not be worked out: %3. The adjustment "
                                "has stopped; no pay sheet has been changed.")
                     .arg(s.number)
                     .arg(s.name, reason)
               : QStringLiteral("Die belasting aanpassing van werknemer %1 - %2 kon nie bereken word nie: %3. Die "
                                "aanpassing is gestaak; geen betaalstaat is verander nie.")
                     .arg(s.number)
                     .arg(s.name, reason);
}

double taxDue(const Sheet &s, const Settings &settings, double taxable, double periodsWorked, const QString &library)
{
    if (periodsWorked == 0)
        return 0;
    const TaxQuestion question{taxable, s.age, settings.periodsPerYear / periodsWorked, settings.taxYear};
    try {
        return askTaxTables(library, taxEntryPoint(settings.tables), question);
    } catch (const TaxExchangeError &e) {
        throw KovaldiError(employeeFailure(s, e.message()));
    }
}

// The report block of one employee; returns the new `Bedrag1`, or nothing
// when the pay sheet is not registered.
std::optional<double> adjustOne(const Sheet &s, const Settings &settings,
                                const std::array<double, kAccounts + 1> &percent, AdjustmentYear year,
                                const QString &library, QStringList &report)
{
    const AdjustmentRange &range = settings.range;
    const double periodsWorked =
        static_cast<double>(s.daysWorked) * range.periods() / static_cast<double>(range.days());
    report << QString::number(s.number) + QStringLiteral(" / ") + s.name;
    report << QStringLiteral("Aantal dae in geselekteerde periodes =") + whole(range.days(), 4)
                  + QStringLiteral(" Aantal geselekteerde periodes =") + whole(range.periods(), 3)
                  + QStringLiteral(" Aantal dae gewerk =") + whole(s.daysWorked, 4)
                  + QStringLiteral(" Aantal periodes gewerk =") + reportNumber(periodsWorked, 7, 3);
    report << QStringLiteral("Faktor=(aantaldae gewerk/aantal dae in periodes)*aantal periodes//Aantalper=eindperno - "
                             "beginperno gekies + 1");
    accountLines(s, percent, report);
    const Working w = workTaxable(s, percent, year, report);
    report << QStringLiteral("Belasbare bedrag =") + reportNumber(w.taxable, 12, 2) + QStringLiteral(" Belastingjaar =")
                  + whole(settings.taxYear, 5) + QStringLiteral(" Ouderdom =") + reportNumber(s.age, 4, 1)
                  + QStringLiteral(" Jaarekw =") + reportNumber(settings.periodsPerYear, 5, 2)
                  + QStringLiteral("Tabelle =") + settings.tables;
    report << QStringLiteral("Nuwe jaar ekwivalent = normale jaarekwivalent deel deur aantal periodes gewerk");
    const double tax = taxDue(s, settings, w.taxable, periodsWorked, library);
    report << QStringLiteral("Geregistreer vir belasting =") + s.lbs + QStringLiteral(" Belasting te betaal =")
                  + reportNumber(tax, 12, 2) + QStringLiteral(" Belasting reeds betaal =")
                  + reportNumber(s.totals[kPaye], 12, 2);
    report << QStringLiteral("Die belasbare bedrag hierbo word omgeskakel na die jaarlikse belasbare ekwivalent = "
                             "(belasb bedrag * nuwe jaarekwivalent");
    report << QStringLiteral("Vanuit bogenoemde is die belastingbedrag verkry vir die jaar en weer terug verwerk vir "
                             "die werklike aantal per gewerk");
    report << QStringLiteral("Belasting te betaal = (jaarlikse belasting bereken / nuwe jaarekwivalent ");
    report << stars();
    if (s.lbs != detail::kRegistered)
        return std::nullopt;
    const double paye = static_cast<double>(static_cast<long double>(tax) - s.totals[kPaye] - s.totals[kMedicalCredit]
                                            - w.medicalCredit);
    report << QStringLiteral("Medical Tax Credits previous periods = ") + reportNumber(s.totals[kMedicalCredit], 12, 2)
                  + QStringLiteral(" Med Tax Credit this Period = ") + reportNumber(w.medicalCredit, 12, 2)
                  + QStringLiteral(" Belasting nou te betaal = ") + rtl::FloatToStr(paye);
    return paye;
}

// Writes the report however the run ends, with the lines written so far.
class ReportFile {
public:
    ReportFile() = default;
    ReportFile(const ReportFile &) = delete;
    ReportFile &operator=(const ReportFile &) = delete;
    ~ReportFile()
    {
        if (m_written)
            return;
        try {
            rtl::WriteTextFile(QString::fromLatin1(kAdjustmentReportFile), lines);
        } catch (...) {
            // The error that ended the run is the one the clerk is shown.
        }
    }
    void write()
    {
        m_written = true;
        rtl::WriteTextFile(QString::fromLatin1(kAdjustmentReportFile), lines);
    }
    QStringList lines;

private:
    bool m_written = false;
};

void checkEmploymentStarts(const std::vector<Sheet> &sheets, const QHash<int, std::vector<EmploymentPeriod>> &employment)
{
    for (const Sheet &s : sheets) {
        const auto it = employment.constFind(s.number);
        if (it == employment.constEnd() || it->empty() || !it->front().start.isValid())
            throw KovaldiError(QStringLiteral("Werknemer %1 het nie 'n datum van indiensneming nie.").arg(s.number));
    }
}

void writePaye(Table &sheets, const std::vector<std::pair<store::Bookmark, double>> &amounts)
{
    store::ControlsOff off(sheets);
    store::Field &paye = sheets.FieldByName(QStringLiteral("Bedrag1"));
    for (const auto &[row, amount] : amounts) {
        sheets.GotoBookmark(row);
        detail::EditScope edit(sheets);
        paye.SetAsFloat(amount);
        edit.post();
    }
}

}  // namespace

double adjustmentPeriodsPerYear(const QString &betaalPeriode)
{
    const double periods = periodsPerYear(betaalPeriode);
    return periods == 0 ? 1 : periods;
}

QHash<int, AccountTotals> historyTotals(Table &history, int first, int last)
{
    const store::Session::Location loc = locate(history);
    store::StatementLease s = loc.db->prepare(
        QStringLiteral("SELECT Klok, Rekening, SUM(IFNULL(Krediet, 0) - IFNULL(Debiet, 0)) FROM %1 "
                       "WHERE Periode BETWEEN ? AND ? AND Rekening BETWEEN 1 AND %2 GROUP BY Klok, Rekening")
            .arg(sqlName(loc, history))
            .arg(kAccounts));
    s.bind(1, first);
    s.bind(2, last);
    QHash<int, AccountTotals> out;
    while (s.step()) {
        const int account = static_cast<int>(s.columnInt(1));
        const double creditLessDebit = s.columnDouble(2);
        AccountTotals &totals = out[static_cast<int>(s.columnInt(0))];
        totals[account] = account <= 10 ? creditLessDebit : -creditLessDebit;
    }
    return out;
}

int AdjustmentRange::days() const
{
    if (!firstDate.isValid() || !lastDate.isValid())
        return 0;
    return static_cast<int>(firstDate.daysTo(lastDate)) + 1;
}

QString rangeProblem(const AdjustmentRange &range)
{
    if (!range.firstDate.isValid() || !range.lastDate.isValid())
        return english() ? QStringLiteral("The begin period %1 or the end period %2 is not in the pay-period calendar. "
                                          "Choose periods of the calendar.")
                               .arg(range.first)
                               .arg(range.last)
                         : QStringLiteral("Die beginperiode %1 of die eindperiode %2 is nie in die periodekalender nie. "
                                          "Kies periodes van die kalender.")
                               .arg(range.first)
                               .arg(range.last);
    if (range.last < range.first || range.days() <= 0)
        return english() ? QStringLiteral("The end period %1 lies before the begin period %2, so the chosen periods "
                                          "hold no days. Choose the periods again.")
                               .arg(range.last)
                               .arg(range.first)
                         : QStringLiteral("Die eindperiode %1 lê voor die beginperiode %2, so die gekose periodes het "
                                          "geen dae nie. Kies die periodes weer.")
                               .arg(range.last)
                               .arg(range.first);
    return {};
}

int daysWorked(int employee, const std::vector<EmploymentPeriod> &periods, const AdjustmentRange &range)
{
    int open = 0;
    long long sum = 0;
    for (const EmploymentPeriod &p : periods) {
        if (!p.end.isValid())
            ++open;
        // An empty start is day 0 of the calendar, so always before the range.
        QDate start = p.start.isValid() ? p.start : range.firstDate;
        QDate end = p.end.isValid() ? p.end : range.lastDate;
        if (start < range.firstDate)
            start = range.firstDate;
        if (end > range.lastDate)
            end = range.lastDate;
        if (end < range.firstDate || start > range.lastDate)
            continue;
        sum += start.daysTo(end) + 1;
    }
    if (open > 1)
        throw KovaldiError(
            QStringLiteral("Nommer %1 has more than one incomplete date of dismissal. Please correct.").arg(employee));
    if (sum < 0 || periods.empty() || !periods.front().start.isValid())
        throw KovaldiError(
            QStringLiteral("Nommer %1 employment/dismissal dates are incorrect. Please fix").arg(employee));
    return static_cast<int>(sum);
}

QString reportNumber(double value, int width, int decimals)
{
    return rtl::FixedText(value, decimals).replace(QLatin1Char(','), QLatin1Char('.')).rightJustified(width,
                                                                                                  QLatin1Char(' '));
}

void runTaxAdjustment(data::TFormdata &fd, AdjustmentYear year, const QString &libraryPath)
{
    store::OpenFor company(*fd.Tablemagt), calendar(*fd.Table6), chart(*fd.Table1), sheets(*fd.Table16),
        staff(*fd.Table12), employment(*fd.TableOntslag), history(*fd.Table21);
    const Settings settings = readSettings(fd);
    if (const QString problem = rangeProblem(settings.range); !problem.isEmpty())
        throw KovaldiError(problem);

    ReportFile report;
    report.lines << stars();
    std::vector<Sheet> chosen = readSheets(*fd.Table16, settings, readEmployees(*fd.Table12));
    const QHash<int, std::vector<EmploymentPeriod>> periods = readEmployment(*fd.TableOntslag);
    checkEmploymentStarts(chosen, periods);
    for (Sheet &s : chosen)
        s.daysWorked = daysWorked(s.number, periods.value(s.number), settings.range);
    addHistory(*fd.Table21, settings.range, chosen);
    const std::array<double, kAccounts + 1> percent = readPercentages(*fd.Table1);

    std::vector<std::pair<store::Bookmark, double>> amounts;
    for (const Sheet &s : chosen)
        if (const std::optional<double> paye = adjustOne(s, settings, percent, year, libraryPath, report.lines))
            amounts.emplace_back(s.row, *paye);

    store::Transaction transaction(fd.Table16->database());
    writePaye(*fd.Table16, amounts);
    transaction.commit();
    report.write();
    // The current-year calculation leaves the calendar on the current
    // period, the previous-year one on its last row.
    if (year == AdjustmentYear::Previous || !fd.Table6->Locate(QStringLiteral("Periodenr"), settings.currentPeriod))
        fd.Table6->Last();
}

}  // namespace kv::payrun
