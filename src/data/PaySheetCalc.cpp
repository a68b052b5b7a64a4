#include "data/PaySheetCalc.h"

#include "data/Globals.h"
#include "data/Money.h"
#include "data/PayRun.h"
#include "data/TableRules.h"
#include "data/TaxYear.h"
#include "data/Unitdata.h"
#include "platform/rtl/NumberParse.h"
#include "platform/rtl/Rounding.h"
#include "platform/store/DataSet.h"

#include <cmath>
#include <optional>
#include <vector>

namespace kv::data {

using store::DataSet;
using store::DataSetState;

namespace {

// ---- field access by position ------------------------------------------

// The positions of named fields in a dataset's layout, looked up once for
// each layout the handler meets (datasets of one table share their layout)
// and kept while the layout stays the same.
class FieldSet {
public:
    explicit FieldSet(QStringList names) : m_names(std::move(names)), m_index(m_names.size(), -1) {}

    const FieldSet &on(const DataSet &ds)
    {
        const auto &defs = ds.layout().fieldDefs();
        const bool same = defs.constData() == m_key && defs.size() == m_count
                          && (m_anchor < 0 || defs[m_anchor].name == m_anchorName);
        if (!same)
            bind(ds.layout());
        return *this;
    }
    int operator[](int k) const { return m_index[k]; }

private:
    void bind(const store::TableLayout &layout)
    {
        m_anchor = -1;
        for (int k = 0; k < m_names.size(); ++k) {
            m_index[k] = layout.indexOf(m_names[k]);
            if (m_anchor < 0 && m_index[k] >= 0) {
                m_anchor = m_index[k];
                m_anchorName = layout.fieldDefs()[m_anchor].name;
            }
        }
        m_key = layout.fieldDefs().constData();
        m_count = layout.fieldDefs().size();
    }

    QStringList m_names;
    std::vector<int> m_index;
    const void *m_key = nullptr;
    qsizetype m_count = -1;
    int m_anchor = -1;
    QString m_anchorName;
};

// The current record of a dataset seen through a field set. A field the
// layout lacks reads as empty and is not written.
class Record {
public:
    Record(DataSet &ds, FieldSet &fields) : m_ds(ds), m_f(fields.on(ds)) {}

    bool has(int field) const { return m_f[field] >= 0; }
    bool isNull(int field) const { return !has(field) || m_ds.valueAt(m_f[field]).isNull(); }
    QVariant value(int field) const { return has(field) ? m_ds.valueAt(m_f[field]) : QVariant(); }
    double operator()(int field) const { return has(field) ? m_ds.valueAt(m_f[field]).toDouble() : 0.0; }
    QString text(int field) const { return has(field) ? m_ds.valueAt(m_f[field]).toString() : QString(); }
    QDate date(int field) const { return has(field) ? m_ds.Fields(m_f[field]).AsDate() : QDate(); }
    QTime time(int field) const { return has(field) ? m_ds.Fields(m_f[field]).AsTime() : QTime(); }

    void set(int field, double value) { put(field, QVariant(value)); }
    void set(int field, long double value) { set(field, static_cast<double>(value)); }
    void setInteger(int field, int value) { put(field, QVariant(value)); }
    void setBoolean(int field, bool value) { put(field, QVariant(value)); }
    void setText(int field, const QString &value) { put(field, value.isEmpty() ? QVariant() : QVariant(value)); }
    void clear(int field) { put(field, QVariant()); }

private:
    void put(int field, const QVariant &value)
    {
        if (has(field))
            m_ds.setValueAt(m_f[field], value);
    }

    DataSet &m_ds;
    const FieldSet &m_f;
};

using Compute = void (*)(DataSet &);

// Runs `compute` while the engine calculates the dataset; called from
// outside, has the engine calculate the current record, through `handler`
// when the dataset has no handler of its own.
void calculateThrough(DataSet &ds, Compute compute, Compute handler)
{
    if (ds.State() == DataSetState::CalcFields) {
        compute(ds);
        return;
    }
    if (ds.OnCalcFields) {
        ds.CalculateFields();
        return;
    }
    ds.OnCalcFields = handler;
    try {
        ds.CalculateFields();
    } catch (...) {
        ds.OnCalcFields = nullptr;
        throw;
    }
    ds.OnCalcFields = nullptr;
}

// A field of another dataset's current record (0 when the dataset is
// missing or closed).
double currentValue(DataSet *ds, FieldSet &fields)
{
    if (!ds || !ds->Active())
        return 0;
    return Record(*ds, fields)(0);
}

// ---- the pay sheet -------------------------------------------------------

enum PaySheetField : int {
    Hoev = 0,      // Hoev1 .. Hoev10
    Tarief = 10,   // Tarief1 .. Tarief10
    Bedrag = 20,   // Bedrag1 .. Bedrag10
    Bedr = 30,     // Bedr1 .. Bedr10
    BV = 40,
    OV,
    SV,
    MV,
    TotHoev1,
    UreGewerk,
    SickCalc,
    SickBal,
    PersoneelHoev,
    ASV,
    TotVerd,
    Kontver,
    TotAft,
    Netto,
    NKleing,
    FinalTariff,
    LeaveHrs,
    CostingAmount,
};

FieldSet &paySheetFields()
{
    using store::seq;
    static FieldSet fields(seq("Hoev", 1, 10) + seq("Tarief", 1, 10) + seq("Bedrag", 1, 10) + seq("Bedr", 1, 10)
                           + QStringList{"BV", "OV", "SV", "MV", "TotHoev1", "UreGewerk", "SickCalc", "SickBal",
                                         "PersoneelHoev", "ASV", "TotVerd", "Kontver", "TotAft", "Netto",
                                         "NKleing", "FinalTariff", "LeaveHrs", "CostingAmount"});
    return fields;
}

// The employee table's current `Werksure`.
double contractedHours()
{
    static FieldSet fields({"Werksure"});
    return currentValue(Formdata ? Formdata->Table12 : nullptr, fields);
}

// One day of sick leave per 26 days worked.
void sickLeave(Record &r)
{
    r.set(SickCalc, static_cast<long double>(r(TotHoev1)) / 26);
    r.set(SickBal, static_cast<long double>(r(SickCalc)) - r(SV));
}

// Contracted hours not worked and not taken as leave; blank when none.
void absence(Record &r)
{
    r.set(PersoneelHoev, contractedHours());
    const long double left = static_cast<long double>(r(PersoneelHoev)) - r(Hoev) - r(BV) - r(OV) - r(SV) - r(MV);
    double absent = static_cast<double>(left);
    if (absent < 0)
        absent = 0;
    if (absent == 0)
        r.clear(ASV);
    else
        r.set(ASV, absent);
}

void lineAmounts(Record &r)
{
    for (int i = 0; i < kEarningSlots; ++i) {
        r.set(Bedr + i, static_cast<long double>(r(Hoev + i)) * r(Tarief + i));
        r.set(Bedr + i, RoundToCentsHalfEven(r(Bedr + i)));
    }
}

// Total earnings, the earnings paid in money and the deductions in money.
void totals(Record &r)
{
    long double earnings = 0, cash = 0, deductions = 0;
    for (int i = 0; i < kEarningSlots; ++i) {
        earnings += r(Bedr + i);
        cash += static_cast<long double>(r(Bedr + i)) * PaySheetColumns.entries[i].moneyFlag;
        deductions += static_cast<long double>(r(Bedrag + i)) * PaySheetColumns.entries[kEarningSlots + i].moneyFlag;
    }
    r.set(TotVerd, earnings);
    r.set(Kontver, cash);
    r.set(TotAft, deductions);
}

void netPay(Record &r)
{
    r.set(Netto, static_cast<long double>(r(Kontver)) - r(TotAft));
    r.set(Netto, RoundToCents(r(Netto)));
    if (const std::optional<double> coins = RoundToCoin(r(Netto), NetCoinRounding))
        r.set(NKleing, *coins);
}

void tariffAndLeaveHours(Record &r)
{
    if (r(UreGewerk) != 0)
        r.set(FinalTariff, static_cast<long double>(r(TotVerd)) / r(UreGewerk));
    long double hours = static_cast<long double>(r(Hoev)) * HoursFactor * PayRunParams[1];
    for (int i = 1; i < kEarningSlots; ++i)
        hours += static_cast<long double>(r(Hoev + i)) * PayRunParams[i + 1];
    r.set(LeaveHrs, hours);
}

void labourCost(Record &r)
{
    if (!mainWindow().LabourCosting())
        return;
    long double cost = 0;
    for (int i = 0; i < kEarningSlots; ++i)
        if (LabourCostingChoices[i])
            cost += r(Bedr + i);
    r.set(CostingAmount, cost);
}

void computePaySheet(DataSet &ds)
{
    Record r(ds, paySheetFields());
    sickLeave(r);
    absence(r);
    lineAmounts(r);
    totals(r);
    netPay(r);
    tariffAndLeaveHours(r);
    labourCost(r);
}

// ---- the employee ---------------------------------------------------------

enum EmployeeField : int {
    Benutting,
    Werksure,
    Pers,
    Verlofopgehoop,
    EmpBV,
    Beskikb,
    Verlofinkrement,
    Verlofbal,
    Uurtarief,
    Tot,
    Totaal,
    IDNommer,
    Geboortedatum,
    IDGebore,
    Ouderdom1,
    DatumIndiens,
    ETICandidate,
    Evalpunt,
    FirstScore,  // the eleven evaluation scores follow
};
constexpr int kScores = 11;

FieldSet &employeeFields()
{
    static FieldSet fields({"Benutting", "Werksure", "Pers", "Verlofopgehoop", "BV", "Beskikb", "Verlofinkrement",
                            "Verlofbal", "Uurtarief", "Tot", "Totaal", "ID nommer", "Geboortedatum", "IDGebore",
                            "Ouderdom1", "Datum indiens", "ETICandidate", "evalpunt", "Bekwaamheid", "Kwaliteit",
                            "Werktempo", "Netheid", "Teenwoordig", "Gedrag", "Houding", "Lojaliteit", "Fisiek",
                            "Geestes", "Betroubaar"});
    return fields;
}

// An empty date is day 0 of the calendar the tables were made with.
QDate dateOrDayZero(const QDate &date)
{
    return date.isValid() ? date : QDate(1899, 12, 30);
}

double yearsBetween(const QDate &from, const QDate &to)
{
    return static_cast<double>(to.toJulianDay() - from.toJulianDay()) / 365.25;
}

// The birth date as the ID number begins: YYMMDD (a year of other than
// four digits is written whole).
QString birthDateAsIdDigits(const QDate &birth)
{
    QString year = QString::number(birth.year());
    if (year.size() == 4)
        year = year.right(2);
    const QChar zero = QLatin1Char('0');
    return year + QStringLiteral("%1%2").arg(birth.month(), 2, 10, zero).arg(birth.day(), 2, 10, zero);
}

void idAgainstBirthDate(Record &r)
{
    const QDate birth = dateOrDayZero(r.date(Geboortedatum));
    if (r.text(IDNommer).left(6) == birthDateAsIdDigits(birth))
        r.clear(IDGebore);
    else
        r.setText(IDGebore, mainWindow().Eng() ? QStringLiteral("ID number does not correspond with date of birth !")
                                               : QStringLiteral("ID korrespondeer nie met die geboortedatum nie !"));
}

// The age today, or the age at the end of the tax year (28 February) when
// the employee is 65 by then.
void age(Record &r)
{
    const QDate birth = dateOrDayZero(r.date(Geboortedatum));
    const QDate today = rulesToday();
    const double now = yearsBetween(birth, today);
    if (now > kOldestKnownAge) {
        r.set(Ouderdom1, 0.0);
        return;
    }
    const QDate taxYearEnd(today.month() <= 2 ? today.year() : today.year() + 1, 2, 28);
    const double then = yearsBetween(birth, taxYearEnd);
    r.set(Ouderdom1, then >= 65 ? then : now);
}

void computeEmployee(DataSet &ds)
{
    Record r(ds, employeeFields());
    const double hours = r(Werksure);
    r.set(Pers, static_cast<long double>(r(Benutting)) / (hours == 0 ? 0.001 : hours) * 100);
    r.set(Beskikb, static_cast<long double>(r(Verlofopgehoop)) - r(EmpBV));
    r.set(Verlofbal, static_cast<long double>(r(Beskikb)) + r(Verlofinkrement));
    r.set(Tot, static_cast<long double>(hours) * r(Uurtarief));
    if (PaySheetOpen) {
        static FieldSet sheet({"TotVerd"});
        const double earnings = currentValue(Formdata ? Formdata->Table16 : nullptr, sheet);
        r.set(Totaal, static_cast<long double>(earnings) - static_cast<long double>(hours) * r(Uurtarief));
    }
    idAgainstBirthDate(r);
    age(r);
    int scores = 0;
    for (int k = 0; k < kScores; ++k)
        scores += static_cast<int>(r(FirstScore + k));
    r.set(Evalpunt, scores / 11.0);
    r.setBoolean(ETICandidate, dateOrDayZero(r.date(DatumIndiens)) >= QDate(2013, 10, 1));
}

// ---- the other tables -----------------------------------------------------

void computePostedTariff(DataSet &ds)
{
    enum { Totverd, Ure, Tariff };
    static FieldSet fields({"Totverd", "UreGewerk", "FinalTariff"});
    Record r(ds, fields);
    if (r(Ure) != 0)
        r.set(Tariff, static_cast<long double>(r(Totverd)) / r(Ure));
}

void computePeriodTotal(DataSet &ds)
{
    enum { Uif, Sdl, Paye, Total };
    static FieldSet fields({"PayableUIF", "PayableSDL", "PAYE", "Total"});
    Record r(ds, fields);
    r.set(Total, ExactMoneySum({r(Uif), r(Sdl), r(Paye)}));
}

// Budgeted members of a job title (whole people) and their cost.
void computeJobTitle(DataSet &ds)
{
    enum { BManure, Ure, Uurtarief, BLede, BKoste };
    static FieldSet fields({"BManure", "Ure", "Uurtarief", "BLede", "BKoste"});
    Record r(ds, fields);
    const double ure = r(Ure);
    // A job without hours per member plans no members (and so no cost).
    const double members = ure == 0 ? 0 : static_cast<double>(static_cast<long double>(r(BManure)) / ure);
    if (std::isfinite(members) && std::fabs(members) < 2147483647.0)
        r.setInteger(BLede, static_cast<int>(rtl::Round(members)));
    r.set(BKoste, static_cast<long double>(r(BLede)) * ure * r(Uurtarief));
}

void computeProduct(DataSet &ds, FieldSet &fields)
{
    Record r(ds, fields);
    r.set(2, static_cast<long double>(r(0)) * r(1));
}

void computeManHours(DataSet &ds)
{
    static FieldSet fields({"Hoev", "Tydsduur", "Manuur"});
    computeProduct(ds, fields);
}

void computeDutyMinutes(DataSet &ds)
{
    static FieldSet fields({"Minute", "Freq", "Subtot"});
    computeProduct(ds, fields);
}

void computeBundleManHours(DataSet &ds)
{
    static FieldSet fields({"HrsWorked", "WorkerQty", "ManHours"});
    computeProduct(ds, fields);
}

// The code under which the amount is reported outside the envelope.
void computeOutsideCode(DataSet &ds)
{
    enum { Kode, BuiteKode };
    static FieldSet fields({"Kode", "BuiteKode"});
    Record r(ds, fields);
    int code = 0;
    if (rtl::TryStrToInt(r.text(Kode), code))
        r.setText(BuiteKode, QString::number(static_cast<qint64>(code) + 50));
}

// Hours between the clock pairs; a pair missing either time counts 0.
void computeRegisterHours(DataSet &ds)
{
    static FieldSet fields = [] {
        QStringList names;
        for (int k = 0; k <= 9; ++k)
            names << QStringLiteral("In%1").arg(k) << QStringLiteral("Out%1").arg(k);
        return FieldSet(names << QStringLiteral("Ure"));
    }();
    Record r(ds, fields);
    constexpr int kUre = 20;
    long double hours = 0;
    for (int k = 0; k <= 9; ++k) {
        if (r.isNull(2 * k) || r.isNull(2 * k + 1))
            continue;
        const QTime in = r.time(2 * k), out = r.time(2 * k + 1);
        if (in.isValid() && out.isValid())
            hours += static_cast<long double>(out.msecsSinceStartOfDay() - in.msecsSinceStartOfDay()) / 3600000;
    }
    r.set(kUre, hours);
}

void computeDifference(DataSet &ds, FieldSet &fields)
{
    Record r(ds, fields);
    r.set(2, ExactMoneyDifference(r(0), r(1)));
}

// Moves the pay-sheet table to the worker's pay sheet.
bool locateWorkersPaySheet(const QVariant &worker)
{
    store::Table *sheets = Formdata ? Formdata->Table16 : nullptr;
    if (!sheets || !sheets->Active() || worker.isNull())
        return false;
    const QStringList order = sheets->indexFields();
    if (!order.isEmpty() && order.first().compare(QLatin1String("Nommer"), Qt::CaseInsensitive) == 0)
        return sheets->FindKey({worker});
    return sheets->Locate(QStringLiteral("Nommer"), worker);
}

// The worker's normal hourly tariff: the pay sheet's day tariff over the
// piecework form's hours per day, in four decimals; none while that form is
// closed or its hours are missing, not a number or 0.
std::optional<double> normalHourTariff(bool located)
{
    if (!located || !PieceworkForm.open || PieceworkForm.hoursPerDay.isEmpty())
        return std::nullopt;
    double perDay = 0;
    if (!rtl::TryStrToFloat(PieceworkForm.hoursPerDay, perDay) || perDay == 0)
        return std::nullopt;
    static FieldSet sheet({"Tarief1"});
    const double dayTariff = currentValue(Formdata->Table16, sheet);
    return rtl::ToCurrency(static_cast<double>(static_cast<long double>(dayTariff) / perDay)).toDouble();
}

void computePieceworkLine(DataSet &ds)
{
    enum { WorkerNo, HrTariff, NormalHrTariff, UnderHrWage };
    static FieldSet fields({"WorkerNo", "HrTariff", "NormalHrTariff", "UnderHrWage"});
    Record r(ds, fields);
    const std::optional<double> normal = normalHourTariff(locateWorkersPaySheet(r.value(WorkerNo)));
    r.clear(UnderHrWage);
    if (!normal)
        return;
    r.set(NormalHrTariff, *normal);
    if (r(HrTariff) < *normal)
        r.set(UnderHrWage, ExactMoneyDifference(*normal, r(HrTariff)));
}

void computeDeclarationDifference(DataSet &ds)
{
    static FieldSet fields({"Amount", "Declared", "Difference"});
    computeDifference(ds, fields);
}

void computeEtiDifference(DataSet &ds)
{
    static FieldSet fields({"ETI", "ETI_m", "Difference"});
    computeDifference(ds, fields);
}

void computeEtiMonthDifference(DataSet &ds)
{
    static FieldSet fields({"ETI_per", "ETI_m", "Difference"});
    computeDifference(ds, fields);
}

}  // namespace

void Table16CalcFields(DataSet &paySheet)
{
    calculateThrough(paySheet, computePaySheet, Table16CalcFields);
}

void Table12CalcFields(DataSet &ds)
{
    calculateThrough(ds, computeEmployee, Table12CalcFields);
}

void Table3CalcFields(DataSet &ds)
{
    calculateThrough(ds, computePostedTariff, Table3CalcFields);
}

void Table6CalcFields(DataSet &ds)
{
    calculateThrough(ds, computePeriodTotal, Table6CalcFields);
}

void Table10CalcFields(DataSet &ds)
{
    calculateThrough(ds, computeJobTitle, Table10CalcFields);
}

void Table11CalcFields(DataSet &ds)
{
    calculateThrough(ds, computeManHours, Table11CalcFields);
}

void Table35CalcFields(DataSet &ds)
{
    calculateThrough(ds, computeDutyMinutes, Table35CalcFields);
}

void Table43CalcFields(DataSet &ds)
{
    calculateThrough(ds, computeOutsideCode, Table43CalcFields);
}

void TableRegisterCalcFields(DataSet &ds)
{
    calculateThrough(ds, computeRegisterHours, TableRegisterCalcFields);
}

void EMP_DetailCalcFields(DataSet &ds)
{
    calculateThrough(ds, computeDeclarationDifference, EMP_DetailCalcFields);
}

void TableETI_persCalcFields(DataSet &ds)
{
    calculateThrough(ds, computeEtiDifference, TableETI_persCalcFields);
}

void Table_ETIsummaryCalcFields(DataSet &ds)
{
    calculateThrough(ds, computeEtiMonthDifference, Table_ETIsummaryCalcFields);
}

void TablePWDetailCalcFields(DataSet &ds)
{
    calculateThrough(ds, computePieceworkLine, TablePWDetailCalcFields);
}

void TablePWMainCalcFields(DataSet &ds)
{
    calculateThrough(ds, computeBundleManHours, TablePWMainCalcFields);
}

}  // namespace kv::data
