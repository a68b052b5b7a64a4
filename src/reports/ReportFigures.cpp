#include "reports/ReportFigures.h"

#include "data/Globals.h"
#include "data/Unitdata.h"
#include "platform/rtl/Errors.h"
#include "platform/rtl/Rounding.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Database.h"
#include "platform/store/Query.h"
#include "platform/store/Table.h"

#include <QHash>

#include <array>

namespace kv::reports {

using store::ClientDataSet;
using store::FieldType;
using store::Query;
using store::Table;

namespace {

const QString kPaid = QStringLiteral("Betaal");
constexpr int kNameLength = 40;

int fieldNumber(Table &table, const char *field)
{
    return table.FieldByName(QString::fromLatin1(field)).AsInteger();
}

// A statement over the open payroll's tables with the period range bound
// as :first and :last.
void prepare(Query &query, const QString &sql, const ReportRanges &ranges)
{
    query.SetDatabaseName(data::payrollFolder());
    query.SetSQL(sql);
    query.SetParam(QStringLiteral("first"), ranges.firstPeriod);
    query.SetParam(QStringLiteral("last"), ranges.lastPeriod);
}

// The sum of a money column in units of 1/10000, exact whatever the count.
QString unitsSum(const char *column)
{
    return QStringLiteral("SUM(CAST(ROUND(%1 * 10000) AS INTEGER))").arg(QString::fromLatin1(column));
}

rtl::Currency unitsOf(Query &query, const char *column)
{
    return rtl::Currency::fromUnits(query.FieldByName(QString::fromLatin1(column)).Value().toLongLong());
}

// The dataset's field definitions, emptied for a new set.
store::TableLayout &freshFields(ClientDataSet &rows)
{
    rows.FieldDefs() = store::TableLayout(rows.Name());
    return rows.FieldDefs();
}

QStringList fieldNamesOf(store::DataSet &rows)
{
    QStringList names;
    for (int i = 0; i < rows.FieldCount(); ++i)
        names << rows.Fields(i).FieldName();
    return names;
}

// The dataset's filter is off for the scope and stands again afterwards.
class Unfiltered {
public:
    explicit Unfiltered(store::DataSet &ds) : m_keep(ds) { ds.SetFiltered(false); }

private:
    store::KeepFilter m_keep;
};

struct DebitCredit {
    rtl::Currency debit;
    rtl::Currency credit;
};

// Debit and credit sums of the history rows in the periods, by the value of
// `keyColumn`, among the rows that `condition` (bound by `bind`) keeps.
template <typename Bind>
QHash<int, DebitCredit> historySums(const ReportRanges &ranges, const char *keyColumn, const QString &condition,
                                    Bind bind)
{
    Query query(QStringLiteral("HistorySums"));
    prepare(query,
            QStringLiteral("SELECT %1 AS KeyValue, %2 AS Debit, %3 AS Credit FROM Trsaksie "
                           "WHERE Periode >= :first AND Periode <= :last%4 GROUP BY %1")
                .arg(QString::fromLatin1(keyColumn), unitsSum("Debiet"), unitsSum("Krediet"), condition),
            ranges);
    bind(query);
    query.Open();
    QHash<int, DebitCredit> sums;
    for (query.First(); !query.Eof(); query.Next())
        sums.insert(query.FieldByName(QStringLiteral("KeyValue")).AsInteger(),
                    {unitsOf(query, "Debit"), unitsOf(query, "Credit")});
    query.Close();
    return sums;
}

// The quantities of the posted pay sheets marked exactly "Betaal" in the
// periods, by employee of the range.
using PostedQuantities = std::array<long double, 4>;
QHash<int, PostedQuantities> postedQuantities(const ReportRanges &ranges)
{
    Query query(QStringLiteral("PostedQuantities"));
    prepare(query,
            QStringLiteral("SELECT Nommer, Hoev1, Hoev2, Hoev3, UreGewerk FROM Bstaat1 WHERE Periode >= :first "
                           "AND Periode <= :last AND Nommer >= :from AND Nommer <= :to AND Betaal = :paid"),
            ranges);
    query.SetParam(QStringLiteral("from"), ranges.firstEmployee);
    query.SetParam(QStringLiteral("to"), ranges.lastEmployee);
    query.SetParam(QStringLiteral("paid"), kPaid);
    query.Open();
    QHash<int, PostedQuantities> sums;
    const char *fields[] = {"Hoev1", "Hoev2", "Hoev3", "UreGewerk"};
    for (query.First(); !query.Eof(); query.Next()) {
        PostedQuantities &sum = sums[query.FieldByName(QStringLiteral("Nommer")).AsInteger()];
        for (size_t i = 0; i < sum.size(); ++i)
            sum[i] += query.FieldByName(QString::fromLatin1(fields[i])).AsFloat();
    }
    query.Close();
    return sums;
}

// Walks the employees of the range in number order with the controls of
// the table off; `each` gets the table on each employee.
template <typename Each>
void forEmployeesOfRange(Table &employees, const ReportRanges &ranges, Each each)
{
    store::ControlsOff quiet(employees);
    Unfiltered unfiltered(employees);
    employees.SetIndexName(QStringLiteral("SNumeries"));
    for (employees.First(); !employees.Eof(); employees.Next()) {
        const int number = fieldNumber(employees, "Nommer");
        if (number >= ranges.firstEmployee && number <= ranges.lastEmployee)
            each(employees);
        if (number == ranges.lastEmployee)
            break;
    }
}

// Writes through `write` in one transaction: on any failure the record
// being edited is cancelled and nothing written is kept.
template <typename Write>
void inOneTransaction(Table &table, Write write)
{
    store::Transaction transaction(table.database());
    try {
        write();
        transaction.commit();
    } catch (...) {
        if (table.State() == store::DataSetState::Edit || table.State() == store::DataSetState::Insert)
            table.Cancel();
        transaction.rollback();
        table.Refresh();
        throw;
    }
}

void appendValues(ClientDataSet &rows, const QVariantList &values)
{
    rows.Append();
    for (int i = 0; i < values.size(); ++i)
        rows.Fields(i).SetValue(values[i]);
    rows.Post();
}

}  // namespace

ReportRanges ReportRanges::ofCompany(data::TFormdata &fd)
{
    Table &company = *fd.Tablemagt;
    store::OpenFor open(company);
    company.First();
    return {fieldNumber(company, "BPeriode"), fieldNumber(company, "EPeriode"), fieldNumber(company, "BKlok"),
            fieldNumber(company, "EKlok"),    fieldNumber(company, "BRek"),     fieldNumber(company, "ERek")};
}

ReportHeading ReportHeading::ofCompany(data::TFormdata &fd)
{
    const ReportRanges ranges = ReportRanges::ofCompany(fd);
    Table &company = *fd.Tablemagt;
    Table &calendar = *fd.Table6;
    store::OpenFor openCompany(company), openCalendar(calendar);
    ReportHeading heading;
    company.First();
    heading.companyName = company.FieldByName(QStringLiteral("FirmaNaam")).AsString();
    heading.payrollName = data::mainWindow().Stelsel().left(50);
    heading.firstPeriod = ranges.firstPeriod;
    heading.lastPeriod = ranges.lastPeriod;
    if (calendar.Locate(QStringLiteral("Periodenr"), ranges.firstPeriod))
        heading.beginDate = calendar.FieldByName(QStringLiteral("Begindatum")).AsDate();
    if (calendar.Locate(QStringLiteral("Periodenr"), ranges.lastPeriod))
        heading.endDate = calendar.FieldByName(QStringLiteral("Einddatum")).AsDate();
    return heading;
}

QStringList otherAccountTexts()
{
    return {QStringLiteral("21 - Employer SDL Contribution"), QStringLiteral("22 -  Employer Med Contribution"),
            QStringLiteral("23 - Medical Tax Credit"), QStringLiteral("24 - Tax Incentive")};
}

AccountSummaryChoice accountSummaryChoice(data::TFormdata &fd, bool useOther, const QString &otherText, int brek)
{
    constexpr int kHeadingLength = 20;
    if (useOther) {
        bool number = false;
        const int account = otherText.left(2).toInt(&number);
        if (!number)
            throw KovaldiError(QStringLiteral("\"Use other\" is ticked but no other account is chosen: choose one of "
                                              "the other accounts, or untick \"Use other\"."));
        return {account, otherText.left(kHeadingLength)};
    }
    Table &accounts = *fd.Table1;
    store::OpenFor open(accounts);
    QString heading;
    if (accounts.Locate(QStringLiteral("No"), brek))
        heading = accounts.FieldByName(QStringLiteral("Beskrywing")).AsString();
    return {brek, heading.left(kHeadingLength)};
}

void postMainSummary(data::TFormdata &fd, const ReportRanges &ranges)
{
    const QHash<int, DebitCredit> sums = historySums(ranges, "Rekening", QString(), [](Query &) {});
    Table &accounts = *fd.Table1;
    store::ControlsOff quiet(accounts);
    inOneTransaction(accounts, [&] {
        for (accounts.First(); !accounts.Eof(); accounts.Next()) {
            const DebitCredit sum = sums.value(fieldNumber(accounts, "No"));
            accounts.Edit();
            accounts.FieldByName(QStringLiteral("Debiet")).SetAsCurrency(sum.debit.toDouble());
            accounts.FieldByName(QStringLiteral("Krediet")).SetAsCurrency(sum.credit.toDouble());
            accounts.Post();
        }
    });
}

void postAccountSummary(data::TFormdata &fd, const ReportRanges &ranges, int account, ClientDataSet &rows)
{
    const QHash<int, DebitCredit> sums = historySums(
        ranges, "Klok", QStringLiteral(" AND Rekening = :account AND Klok >= :from AND Klok <= :to"), [&](Query &q) {
            q.SetParam(QStringLiteral("account"), account);
            q.SetParam(QStringLiteral("from"), ranges.firstEmployee);
            q.SetParam(QStringLiteral("to"), ranges.lastEmployee);
        });
    rows.Close();
    freshFields(rows)
        .field(QStringLiteral("Nommer"), FieldType::Integer)
        .field(QStringLiteral("Van & voorletters"), FieldType::String, 120)
        .field(QStringLiteral("ID nommer"), FieldType::String, 20)
        .field(QStringLiteral("Verwysing"), FieldType::String, 30)
        .field(QStringLiteral("Bedrag"), FieldType::Currency);
    rows.CreateDataSet();

    const bool deduction = ranges.firstAccount >= 11;
    const bool referenced = ranges.firstAccount >= 11 && ranges.firstAccount <= 20;
    const QString referenceField = QStringLiteral("Verw%1").arg(ranges.firstAccount);
    Table &employees = *fd.Table12;
    const store::NoCalcOnEdit noCalc{&employees};
    inOneTransaction(employees, [&] {
        forEmployeesOfRange(employees, ranges, [&](Table &e) {
            const DebitCredit sum = sums.value(fieldNumber(e, "Nommer"));
            const rtl::Currency amount = deduction ? sum.debit - sum.credit : sum.credit - sum.debit;
            e.Edit();
            e.FieldByName(QStringLiteral("Bedrag")).SetAsCurrency(amount.toDouble());
            e.FieldByName(QStringLiteral("Verwysing"))
                .SetAsString(referenced ? e.FieldByName(referenceField).AsString() : QString());
            e.Post();
            appendValues(rows, {e.FieldByName(QStringLiteral("Nommer")).Value(),
                                e.FieldByName(QStringLiteral("Van & voorletters")).Value(),
                                e.FieldByName(QStringLiteral("ID nommer")).Value(),
                                e.FieldByName(QStringLiteral("Verwysing")).Value(), amount.toDouble()});
        });
    });
    rows.First();
}

void fillHoursWorked(data::TFormdata &fd, const ReportRanges &ranges, ClientDataSet &rows)
{
    const QHash<int, PostedQuantities> sums = postedQuantities(ranges);
    rows.Close();
    freshFields(rows)
        .field(QStringLiteral("Nommer"), FieldType::Integer)
        .field(QStringLiteral("Naam"), FieldType::String, 50)
        .field(QStringLiteral("TotHoev1"), FieldType::Float)
        .field(QStringLiteral("Tothoev2"), FieldType::Float)
        .field(QStringLiteral("TotHoev3"), FieldType::Float)
        .field(QStringLiteral("TotUreGewerk"), FieldType::Float);
    rows.CreateDataSet();
    Table &employees = *fd.Table12;
    store::OpenFor open(employees);
    forEmployeesOfRange(employees, ranges, [&](Table &e) {
        const int number = fieldNumber(e, "Nommer");
        const PostedQuantities sum = sums.value(number);
        appendValues(rows, {number, e.FieldByName(QStringLiteral("Van & voorletters")).AsString(), double(sum[0]),
                            double(sum[1]), double(sum[2]), double(sum[3])});
    });
    rows.First();
}

void postSickLeaveDays(data::TFormdata &fd, const ReportRanges &ranges, ClientDataSet &rows)
{
    const QHash<int, PostedQuantities> sums = postedQuantities(ranges);
    rows.Close();
    freshFields(rows)
        .field(QStringLiteral("Nommer"), FieldType::Integer)
        .field(QStringLiteral("Naam"), FieldType::String, 30)
        .field(QStringLiteral("TotHoev1"), FieldType::Float)
        .field(QStringLiteral("SickCalc"), FieldType::Float)
        .field(QStringLiteral("SV"), FieldType::Float)
        .field(QStringLiteral("SickBal"), FieldType::Currency);
    rows.CreateDataSet();
    Table &sheets = *fd.Table16;
    store::OpenFor open(sheets);
    store::ControlsOff quiet(sheets);
    Unfiltered unfiltered(sheets);
    const store::NoCalcOnEdit noCalc{&sheets};
    inOneTransaction(sheets, [&] {
        for (sheets.First(); !sheets.Eof(); sheets.Next()) {
            const int number = fieldNumber(sheets, "Nommer");
            if (number < ranges.firstEmployee || number > ranges.lastEmployee)
                continue;
            sheets.Edit();
            sheets.FieldByName(QStringLiteral("TotHoev1")).SetAsFloat(double(sums.value(number)[0]));
            sheets.Post();
            appendValues(rows, {number, sheets.FieldByName(QStringLiteral("Naam")).Value(),
                                sheets.FieldByName(QStringLiteral("TotHoev1")).Value(),
                                sheets.FieldByName(QStringLiteral("SickCalc")).Value(),
                                sheets.FieldByName(QStringLiteral("SV")).Value(),
                                sheets.FieldByName(QStringLiteral("SickBal")).Value()});
        }
    });
    rows.First();
}

// ---- the detail report's levels

DetailLevels::DetailLevels() = default;

void DetailLevels::create()
{
    for (ClientDataSet *level : {&history, &accounts, &employees}) {
        level->SetMasterSource(nullptr);
        level->Close();
    }
    freshFields(employees)
        .field(QStringLiteral("Nommer"), FieldType::Smallint)
        .field(QStringLiteral("Naam"), FieldType::String, kNameLength);
    freshFields(accounts)
        .field(QStringLiteral("Nr"), FieldType::Integer)
        .field(QStringLiteral("Nommer"), FieldType::Smallint)
        .field(QStringLiteral("Rekening"), FieldType::Smallint)
        .field(QStringLiteral("Beskrywing"), FieldType::String, kNameLength);
    freshFields(history)
        .field(QStringLiteral("Nr"), FieldType::Integer)
        .field(QStringLiteral("Klok"), FieldType::Smallint)
        .field(QStringLiteral("Rekening"), FieldType::Smallint)
        .field(QStringLiteral("Periode"), FieldType::Smallint)
        .field(QStringLiteral("Datum"), FieldType::Date)
        .field(QStringLiteral("Verwysing"), FieldType::String, 10)
        .field(QStringLiteral("Beskrywing"), FieldType::String, 50)
        .field(QStringLiteral("Hoev"), FieldType::Float)
        .field(QStringLiteral("Tarief"), FieldType::Currency)
        .field(QStringLiteral("Debiet"), FieldType::Currency)
        .field(QStringLiteral("Krediet"), FieldType::Currency)
        .field(QStringLiteral("Bygewerk"), FieldType::String, 20);
    for (ClientDataSet *level : {&employees, &accounts, &history})
        level->CreateDataSet();
    employees.SetIndexFieldNames(QStringLiteral("Nommer"));
    accounts.SetIndexFieldNames(QStringLiteral("Nommer;Nr"));
    history.SetIndexFieldNames(QStringLiteral("Klok;Rekening;Periode;Nr"));
    accounts.SetMasterSource(&employeeSource);
    accounts.SetMasterFields(QStringLiteral("Nommer"));
    history.SetMasterSource(&accountSource);
    history.SetMasterFields(QStringLiteral("Nommer;Rekening"));
}

void DetailLevels::build(data::TFormdata &fd, const ReportRanges &ranges)
{
    create();
    store::ControlsOff quietEmployees(employees), quietAccounts(accounts), quietHistory(history);
    Table &staff = *fd.Table12;
    store::OpenFor openStaff(staff);
    store::OpenFor openChart(*fd.Table1);
    int nr = 0;
    forEmployeesOfRange(staff, ranges, [&](Table &e) {
        const int number = fieldNumber(e, "Nommer");
        appendValues(employees, {number, e.FieldByName(QStringLiteral("Van & voorletters")).AsString()});
        addAccounts(fd, ranges, number, nr);
    });
    addHistory(fd, ranges);
    for (ClientDataSet *level : {&employees, &accounts, &history})
        level->First();
}

void DetailLevels::addAccounts(data::TFormdata &fd, const ReportRanges &ranges, int employee, int &nr)
{
    Table &chart = *fd.Table1;
    store::ControlsOff quiet(chart);
    for (chart.First(); !chart.Eof(); chart.Next()) {
        const int no = fieldNumber(chart, "No");
        if (no >= ranges.firstAccount && no <= ranges.lastAccount)
            appendValues(accounts, {++nr, employee, no, chart.FieldByName(QStringLiteral("Beskrywing")).AsString()});
        if (no == ranges.lastAccount)
            break;
    }
}

void DetailLevels::addHistory(data::TFormdata &, const ReportRanges &ranges)
{
    Query query(QStringLiteral("DetailHistory"));
    if (const store::TableLayout *layout = Table::knownLayout(QStringLiteral("Trsaksie")))
        query.SetLayout(layout->subset(fieldNamesOf(history)));
    prepare(query,
            QStringLiteral("SELECT Nr, Klok, Rekening, Periode, Datum, Verwysing, Beskrywing, Hoev, Tarief, Debiet, "
                           "Krediet, Bygewerk FROM Trsaksie WHERE Periode >= :first AND Periode <= :last "
                           "AND Klok >= :from AND Klok <= :to AND Rekening >= :firstAccount "
                           "AND Rekening <= :lastAccount ORDER BY Klok, Rekening, Periode, Nr"),
            ranges);
    query.SetParam(QStringLiteral("from"), ranges.firstEmployee);
    query.SetParam(QStringLiteral("to"), ranges.lastEmployee);
    query.SetParam(QStringLiteral("firstAccount"), ranges.firstAccount);
    query.SetParam(QStringLiteral("lastAccount"), ranges.lastAccount);
    query.Open();
    const int fieldCount = history.FieldCount();
    for (query.First(); !query.Eof(); query.Next()) {
        history.Append();
        for (int i = 0; i < fieldCount; ++i)
            history.Fields(i).SetValue(query.Fields(i).Value());
        history.Post();
    }
    query.Close();
}

}  // namespace kv::reports
