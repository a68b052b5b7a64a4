/*
 * Works out the figures of the reports for a range of periods, employees and accounts, and leaves
 * them where the layouts read them. The summaries first add up the history (`Trsaksie`) or the
 * posted pay sheets (`Bstaat1`) in one query into a hash by account or employee, then walk the
 * accounts, employees or sheets and look up each one's sum, so a record without movements is reset
 * too. Results go into fields of the shared tables, which each run overwrites inside one
 * transaction, and into client datasets that are defined anew each time. The detail report adds
 * nothing up: it copies employees, accounts and history rows into three datasets linked master to
 * detail.
 */
#include "reports/ReportFigures.h"

#include "data/Globals.h"
#include "data/Unitdata.h"
#include "platform/rtl/Errors.h"
#include "platform/rtl/Rounding.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Database.h"
#include "platform/store/Field.h"
#include "platform/store/Query.h"
#include "platform/store/StorageValues.h"
#include "platform/store/Table.h"
#include "platform/store/TableWriter.h"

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
    // Each amount is rounded to whole units before it is added, so binary fractions cannot pile
    // up: 0.1 three times is 1000 + 1000 + 1000 = 3000 units, exactly 0.3.
    return QStringLiteral("SUM(CAST(ROUND(%1 * 10000) AS INTEGER))").arg(QString::fromLatin1(column));
}

// Turns a `unitsSum` column back into money: 123400 units are 12.34. SQL gives null for a sum over
// nulls only, and that becomes 0 here.
rtl::Currency unitsOf(Query &query, const char *column)
{
    return rtl::Currency::fromUnits(query.FieldByName(QString::fromLatin1(column)).Value().toLongLong());
}

// The dataset's field definitions, emptied for a new set.
store::TableLayout &freshFields(ClientDataSet &rows)
{
    // Replacing the whole layout drops the definitions of an earlier run; otherwise a second
    // report would add the same fields again. Callers close the set first and call `CreateDataSet`
    // once the fields are defined.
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
    // `m_keep` is built before the body runs, so it records the filter as it was before it is
    // switched off.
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
    // `condition` is placed directly behind the period test, so one that is not empty has to begin
    // with " AND ". `keyColumn` and `condition` become part of the SQL text; values belong in
    // parameters.
    Query query(QStringLiteral("HistorySums"));
    prepare(query,
            QStringLiteral("SELECT %1 AS KeyValue, %2 AS Debit, %3 AS Credit FROM Trsaksie "
                           "WHERE Periode >= :first AND Periode <= :last%4 GROUP BY %1")
                .arg(QString::fromLatin1(keyColumn), unitsSum("Debiet"), unitsSum("Krediet"), condition),
            ranges);
    // Comes after `prepare`, which sets the statement, and has to supply each parameter that
    // `condition` names besides the two periods.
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
// An employee without a matching sheet has no entry; callers use `value()`, which then gives four
// zeros.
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
    // This order fixes the meaning of the array's places for the callers: 0 to 2 are `Hoev1` to
    // `Hoev3`, 3 is `UreGewerk`.
    const char *fields[] = {"Hoev1", "Hoev2", "Hoev3", "UreGewerk"};
    for (query.First(); !query.Eof(); query.Next()) {
        // The first sheet of an employee creates an entry of zeros and later ones add to it:
        // sheets with 40 and 45 in `Hoev1` give 85.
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
    // The caller has the table open, and `each` must leave its cursor on the same employee, since
    // the walk goes on from there.
    store::ControlsOff quiet(employees);
    // A filter left on the table would silently drop employees from the report.
    Unfiltered unfiltered(employees);
    employees.SetIndexName(QStringLiteral("SNumeries"));
    for (employees.First(); !employees.Eof(); employees.Next()) {
        const int number = fieldNumber(employees, "Nommer");
        if (number >= ranges.firstEmployee && number <= ranges.lastEmployee)
            each(employees);
        // An early stop that relies on the number order. If the last number of the range does not
        // exist, say 5 to 20 without a 20, the walk runs to the end of the table and the range
        // test above keeps 21 and up out.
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
        // Inside the `try`, so a commit that fails is rolled back like a failed write.
        transaction.commit();
    } catch (...) {
        // The open edit is dropped first, then the written records are rolled back, and only then
        // is the cursor refreshed, so that it reads the restored records. The error goes on to the
        // caller, who must not show a report from these figures.
        if (table.State() == store::DataSetState::Edit || table.State() == store::DataSetState::Insert)
            table.Cancel();
        transaction.rollback();
        table.Refresh();
        throw;
    }
}

// The fields a post of the cursor stores: its own, else the table's.
const store::TableLayout &storedLayout(const Table &table)
{
    if (table.hasLayout())
        return table.declaredLayout();
    if (const store::TableLayout *known = Table::knownLayout(table.TableName()))
        return *known;
    throw DataSetError(QStringLiteral("%1: No layout for table %2").arg(table.Name(), table.TableName()));
}

// Raises an error instead of returning nothing, so callers can use the result without a test.
const store::FieldDef &fieldOf(const store::TableLayout &layout, const QString &name)
{
    const store::FieldDef *def = layout.findField(name);
    if (!def)
        throw DataSetError(QStringLiteral("%1: Field '%2' not found").arg(layout.name(), name));
    return *def;
}

// An employee of the summary per account as stored: number, name, ID
// number and the reference the report takes (null outside 11 to 20).
struct SummaryEmployee {
    QVariant number;
    QVariant name;
    QVariant idNumber;
    QVariant reference;
};

// The employees of the range in number order, read with the types of the
// table's fields; `referenceField` empty reads no reference.
QList<SummaryEmployee> summaryEmployees(Table &employees, const ReportRanges &ranges, const QString &referenceField)
{
    const store::TableLayout &layout = storedLayout(employees);
    const auto typeOf = [&](const QString &name) { return fieldOf(layout, name).type; };
    // The literal NULL keeps four columns in the result, so the reference stays at position 3 and
    // is simply null for each employee.
    const QString reference = referenceField.isEmpty() ? QStringLiteral("NULL") : store::quoteIdent(referenceField);
    store::StatementLease st =
        employees.database().prepare(QStringLiteral("SELECT Nommer, \"Van & voorletters\", \"ID nommer\", %1 FROM %2 "
                                                    "WHERE Nommer >= ? AND Nommer <= ? ORDER BY Nommer")
                                         .arg(reference, employees.qualifiedName()));
    // Parameters count from 1, the result columns below from 0.
    st.bind(1, ranges.firstEmployee);
    st.bind(2, ranges.lastEmployee);
    QList<SummaryEmployee> staff;
    const FieldType referenceType = referenceField.isEmpty() ? FieldType::String : typeOf(referenceField);
    // Everything is read into the list before the function returns, so this SELECT is finished
    // when `EmployeeAmountWriter` starts to update the same table.
    while (st.step())
        staff.append({store::fromStorage(st, 0, typeOf(QStringLiteral("Nommer"))),
                      store::fromStorage(st, 1, typeOf(QStringLiteral("Van & voorletters"))),
                      store::fromStorage(st, 2, typeOf(QStringLiteral("ID nommer"))),
                      store::fromStorage(st, 3, referenceType)});
    return staff;
}

// Writes `Bedrag` and `Verwysing` of one employee record at a time by one
// prepared statement, with the conversions a post of the cursor applies
// (four decimals, an empty text stored as null, text cut to its field).
// Nothing else of the record is touched, so the employee table's post
// rules have nothing to do: a record written here has a number, and the
// pay sheet follows the employee's name, which stays.
class EmployeeAmountWriter {
public:
    // The two field definitions are looked up once and kept as copies; a layout without `Bedrag`
    // or `Verwysing` raises an error here, before anything is written.
    explicit EmployeeAmountWriter(Table &employees)
        : m_employees(employees), m_amount(fieldOf(storedLayout(employees), QStringLiteral("Bedrag"))),
          m_reference(fieldOf(storedLayout(employees), QStringLiteral("Verwysing"))),
          m_update(
              employees.database().prepare(QStringLiteral("UPDATE %1 SET Bedrag = ?, Verwysing = ? WHERE Nommer = ?")
                                               .arg(employees.qualifiedName())))
    {
    }

    // Returns the reference as stored.
    QVariant write(const QVariant &number, rtl::Currency amount, const QVariant &reference)
    {
        // The values stand in the order of the field list given to `cutTextToFieldSizes` below:
        // amount first, reference second.
        QVector<QVariant> values{store::storableValue(m_amount, amount.toDouble(), m_employees),
                                 store::storableValue(m_reference, reference.toString(), m_employees)};
        store::cutTextToFieldSizes({m_amount, m_reference}, values);
        // SQLite does not accept new bindings on a statement that has been stepped until it is
        // reset, so this has to come before the binds for each employee.
        m_update.reset();
        m_update.bind(1, store::toStorage(m_amount, values[0]));
        m_update.bind(2, store::toStorage(m_reference, values[1]));
        m_update.bind(3, number);
        m_update.step();
        // Handed back after conversion and cutting, so the report's list shows the text the table
        // holds and not the longer original.
        return values[1];
    }

    // The writing is committed: the table's cursors see it.
    void finish()
    {
        // The UPDATE bypasses the cursor's own post, so the table's write counter is raised by
        // hand. Call this only after the commit: a refresh before it would show figures that could
        // still be rolled back.
        ++*m_employees.database().writeCounter(m_employees.schema(), m_employees.TableName());
        if (m_employees.Active())
            m_employees.Refresh();
    }

private:
    Table &m_employees;
    const store::FieldDef m_amount;
    const store::FieldDef m_reference;
    store::StatementLease m_update;
};

// Values go in by position, so their order has to be that of the field definitions, and there may
// not be more values than fields.
void appendValues(ClientDataSet &rows, const QVariantList &values)
{
    rows.Append();
    for (int i = 0; i < values.size(); ++i)
        rows.Fields(i).SetValue(values[i]);
    rows.Post();
}

}  // namespace

// The braces fill the struct by position: periods, employees, accounts, each as start and end.
// Only the first company record is read.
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
    // The heading spans from the start of the first period to the end of the last: for periods 3
    // to 5, the begin date of 3 and the end date of 5. A period that is not in the calendar leaves
    // its date unset, without an error.
    if (calendar.Locate(QStringLiteral("Periodenr"), ranges.firstPeriod))
        heading.beginDate = calendar.FieldByName(QStringLiteral("Begindatum")).AsDate();
    if (calendar.Locate(QStringLiteral("Periodenr"), ranges.lastPeriod))
        heading.endDate = calendar.FieldByName(QStringLiteral("Einddatum")).AsDate();
    return heading;
}

// Each text has to begin with its two-digit account number, because `accountSummaryChoice` reads
// the account from the first two characters.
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
        // "23 - Medical Tax Credit" gives account 23 and, cut to 20 characters, the heading "23 -
        // Medical Tax Cre". An empty choice has no number and ends in the error below.
        const int account = otherText.left(2).toInt(&number);
        if (!number)
            throw KovaldiError(QStringLiteral("\"Use other\" is ticked but no other account is chosen: choose one of "
                                              "the other accounts, or untick \"Use other\"."));
        return {account, otherText.left(kHeadingLength)};
    }
    Table &accounts = *fd.Table1;
    store::OpenFor open(accounts);
    QString heading;
    // An account that is not in the chart still comes back as the chosen number, with an empty
    // heading.
    if (accounts.Locate(QStringLiteral("No"), brek))
        heading = accounts.FieldByName(QStringLiteral("Beskrywing")).AsString();
    return {brek, heading.left(kHeadingLength)};
}

// Nothing here opens the chart of accounts, so it has to be open before the call.
void postMainSummary(data::TFormdata &fd, const ReportRanges &ranges)
{
    // One grouped query over all accounts; there is no extra condition, so the binder has nothing
    // to do.
    const QHash<int, DebitCredit> sums = historySums(ranges, "Rekening", QString(), [](Query &) {});
    Table &accounts = *fd.Table1;
    store::ControlsOff quiet(accounts);
    inOneTransaction(accounts, [&] {
        for (accounts.First(); !accounts.Eof(); accounts.Next()) {
            // An account without history in the periods gets a default `DebitCredit`. It is
            // written all the same, to replace the sums of an earlier run.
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
    // Every employee's sums, those of the range taken below: with the
    // employee range in the statement SQLite walks the employee index over
    // the whole history instead of the period index.
    const QHash<int, DebitCredit> sums = historySums(ranges, "Klok", QStringLiteral(" AND Rekening = :account"),
                                                     [&](Query &q) { q.SetParam(QStringLiteral("account"), account); });
    rows.Close();
    freshFields(rows)
        .field(QStringLiteral("Nommer"), FieldType::Integer)
        .field(QStringLiteral("Van & voorletters"), FieldType::String, 120)
        .field(QStringLiteral("ID nommer"), FieldType::String, 20)
        .field(QStringLiteral("Verwysing"), FieldType::String, 30)
        .field(QStringLiteral("Bedrag"), FieldType::Currency);
    rows.CreateDataSet();

    // Sets the sign. From 11 up the amount is debit less credit, so a debit of 300 and no credit
    // gives 300; below 11 it is credit less debit, so a credit of 500 and a debit of 20 gives 480.
    // It goes by `ranges.firstAccount`, not by `account`: with "Use other" the sums may be those
    // of 24 while the start account is 11.
    const bool deduction = ranges.firstAccount >= 11;
    // Only 11 to 20 take a reference, from the employee field with that number: start account 15
    // reads `Verw15`. That field has to exist in the employee layout, or `summaryEmployees` raises
    // an error.
    const bool referenced = ranges.firstAccount >= 11 && ranges.firstAccount <= 20;
    Table &employees = *fd.Table12;
    const QList<SummaryEmployee> staff =
        summaryEmployees(employees, ranges, referenced ? QStringLiteral("Verw%1").arg(ranges.firstAccount) : QString());
    EmployeeAmountWriter writer(employees);
    store::TableWriter listed(rows);
    store::Transaction transaction(employees.database());
    for (const SummaryEmployee &e : staff) {
        // The hash also holds employees outside the range, who are never looked up; one of the
        // range without history is written with the default sum.
        const DebitCredit sum = sums.value(e.number.toInt());
        const rtl::Currency amount = deduction ? sum.debit - sum.credit : sum.credit - sum.debit;
        const QVariant reference = writer.write(e.number, amount, e.reference);
        // Same order as the fields defined above, since they are set by index.
        const QVariant values[] = {e.number, e.name, e.idNumber, reference, amount.toDouble()};
        for (int i = 0; i < int(std::size(values)); ++i)
            listed.set(i, values[i]);
        listed.append();
    }
    // Commit first, then `writer.finish()`, so the refreshed cursors read final figures.
    transaction.commit();
    writer.finish();
    listed.finish();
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
        // Every employee of the range gets a row, with zeros if nothing was posted; the report's
        // row filter leaves those out.
        const PostedQuantities sum = sums.value(number);
        appendValues(rows, {number, e.FieldByName(QStringLiteral("Van & voorletters")).AsString(), double(sum[0]),
                            double(sum[1]), double(sum[2]), double(sum[3])});
    });
    rows.First();
}

// The days are the employee's `Hoev1` total over the posted sheets of the periods. They are stored
// in the sheet and listed together with the leave figures it holds.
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
            // No order is set on the sheets, so a number outside the range is passed over and the
            // walk goes on; stopping here could miss later ones.
            if (number < ranges.firstEmployee || number > ranges.lastEmployee)
                continue;
            sheets.Edit();
            // A sheet whose employee has nothing posted in the periods gets 0, which clears the
            // days of an earlier run.
            sheets.FieldByName(QStringLiteral("TotHoev1")).SetAsFloat(double(sums.value(number)[0]));
            sheets.Post();
            // Read after the post, so the row shows the sheet's fields as they stand then.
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
    // Detail levels go before their masters, and each is unlinked before it closes, so no level
    // still follows one that is being emptied.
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
    // An index has to begin with the fields that link its level to the master; what follows them
    // only orders the rows within one master record.
    employees.SetIndexFieldNames(QStringLiteral("Nommer"));
    accounts.SetIndexFieldNames(QStringLiteral("Nommer;Nr"));
    history.SetIndexFieldNames(QStringLiteral("Klok;Rekening;Periode;Nr"));
    accounts.SetMasterSource(&employeeSource);
    accounts.SetMasterFields(QStringLiteral("Nommer"));
    history.SetMasterSource(&accountSource);
    // These are field names of the master, paired by position with the start of the index: an
    // account row with `Nommer` 7 and `Rekening` 3 selects the history with `Klok` 7 and
    // `Rekening` 3.
    history.SetMasterFields(QStringLiteral("Nommer;Rekening"));
}

void DetailLevels::build(data::TFormdata &fd, const ReportRanges &ranges)
{
    create();
    store::ControlsOff quietEmployees(employees), quietAccounts(accounts), quietHistory(history);
    Table &staff = *fd.Table12;
    store::OpenFor openStaff(staff);
    // Opened once for the whole build, as `addAccounts` walks the chart again for each employee.
    store::OpenFor openChart(*fd.Table1);
    // Runs on across employees, so each account row gets a number of its own: two employees with
    // three accounts each give 1 to 6.
    int nr = 0;
    forEmployeesOfRange(staff, ranges, [&](Table &e) {
        const int number = fieldNumber(e, "Nommer");
        appendValues(employees, {number, e.FieldByName(QStringLiteral("Van & voorletters")).AsString()});
        addAccounts(fd, ranges, number, nr);
    });
    // All history is fetched in one query once the two upper levels stand, not per employee and
    // account.
    addHistory(fd, ranges);
    // Masters first, so that each detail level goes to the first row belonging to its master's
    // first record.
    for (ClientDataSet *level : {&employees, &accounts, &history})
        level->First();
}

// Each account of the range gets a row for the employee, whether or not there is history for it.
void DetailLevels::addAccounts(data::TFormdata &fd, const ReportRanges &ranges, int employee, int &nr)
{
    Table &chart = *fd.Table1;
    store::ControlsOff quiet(chart);
    for (chart.First(); !chart.Eof(); chart.Next()) {
        const int no = fieldNumber(chart, "No");
        if (no >= ranges.firstAccount && no <= ranges.lastAccount)
            appendValues(accounts, {++nr, employee, no, chart.FieldByName(QStringLiteral("Beskrywing")).AsString()});
        // The early stop needs the chart in the order of `No`; otherwise accounts behind the last
        // one would be missed.
        if (no == ranges.lastAccount)
            break;
    }
}

void DetailLevels::addHistory(data::TFormdata &, const ReportRanges &ranges)
{
    Query query(QStringLiteral("DetailHistory"));
    // Gives the query's columns the field types declared for the history table, limited to the
    // fields that `history` has.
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
    // Rows are copied by position, so the SELECT list and the `history` definitions in `create`
    // must name the same twelve fields in the same order. A new field goes into both.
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
