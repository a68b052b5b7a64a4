#include "piecework/CostAllocation.h"

#include "data/Unitdata.h"
#include "platform/rtl/NumberParse.h"
#include "platform/store/Database.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/StorageValues.h"
#include "platform/store/Table.h"

#include <QHash>

#include <map>
#include <memory>

namespace kv::piecework {

namespace {

using store::Table;

double number(store::DataSet &ds, const char *field)
{
    const store::Field &f = ds.FieldByName(QString::fromLatin1(field));
    return f.IsNull() ? 0 : f.AsFloat();
}

QString text(store::DataSet &ds, const char *field)
{
    return ds.FieldByName(QString::fromLatin1(field)).AsString();
}

// A cursor of its own over a table of the payroll, without links.
std::unique_ptr<Table> ownCursor(data::TFormdata &fd, const char *table)
{
    auto t = std::make_unique<Table>();
    t->SetDatabaseName(fd.Table16->DatabaseName());
    t->SetTableName(QString::fromLatin1(table));
    t->Open();
    return t;
}

struct Sums {
    long double qty = 0, amount = 0;
};

void writeSums(Table &t, const char *key, const QHash<QString, Sums> &sums)
{
    for (t.First(); !t.Eof(); t.Next()) {
        const Sums s = sums.value(text(t, key));
        t.Edit();
        t.FieldByName(QStringLiteral("Hoev")).SetAsFloat(static_cast<double>(s.qty));
        t.FieldByName(QStringLiteral("Bedrag")).SetAsFloat(static_cast<double>(s.amount));
        t.Post();
    }
    t.First();
}

struct Sheet {
    double earnings = 0;
    bool selected = false;
};

// The pay sheets by employee number, with their earnings and selection.
QHash<int, Sheet> readSheets(data::TFormdata &fd, bool cashOnly)
{
    const AllocationRange range = readAllocationRange(fd);
    Table &sheets = *fd.Table16;
    store::ControlsOff quiet(sheets);
    QHash<int, Sheet> out;
    for (sheets.First(); !sheets.Eof(); sheets.Next()) {
        const int n = sheets.FieldByName(QStringLiteral("Nommer")).AsInteger();
        out.insert(n, {number(sheets, cashOnly ? "Kontver" : "TotVerd"),
                       range.includes(text(sheets, "Werkspan"), n, text(sheets, "Betaal"))});
    }
    sheets.First();
    return out;
}

// Read by a plain query: the employee records are wide and only two of
// their fields count here.
QHash<int, QString> employeeDepartments(data::TFormdata &fd)
{
    store::StatementLease st = fd.Table12->database().prepare(
        QStringLiteral("SELECT Nommer, Departement FROM %1").arg(fd.Table12->qualifiedName()));
    QHash<int, QString> out;
    while (st.step())
        out.insert(static_cast<int>(st.columnInt(0)), st.columnText(1));
    return out;
}

// One allocation line as the run reads it.
struct AllocationLine {
    qint64 row = 0;
    int person = 0;
    QString project, activity;
    double qty = 0, allocated = 0;
};

double storedNumber(const store::StatementLease &st, int column)
{
    return st.columnIsNull(column) ? 0 : st.columnDouble(column);
}

// The allocation lines in the cursor's order, read by one plain query: the
// run reads each line once and writes one column of it.
std::vector<AllocationLine> readLines(Table &lines)
{
    store::StatementLease st = lines.database().prepare(
        QStringLiteral("SELECT rowid, Persoon, Projek, Aktiwiteit, Hoev, Toegedeel FROM %1 ORDER BY rowid")
            .arg(lines.qualifiedName()));
    std::vector<AllocationLine> out;
    while (st.step())
        out.push_back({st.columnInt(0), static_cast<int>(st.columnInt(1)), st.columnText(2), st.columnText(3),
                       storedNumber(st, 4), storedNumber(st, 5)});
    return out;
}

}  // namespace

bool AllocationRange::includes(const QString &group, int number, const QString &paid) const
{
    return fromGroup <= group && group <= toGroup && fromNumber <= number && number <= toNumber
           && paid == QLatin1String("Betaal");
}

AllocationRange readAllocationRange(data::TFormdata &fd)
{
    Table &company = *fd.Tablemagt;
    company.First();
    return {text(company, "BWspan"), text(company, "EWspan"), static_cast<int>(number(company, "BKlok")),
            static_cast<int>(number(company, "EKlok"))};
}

std::optional<std::vector<double>> allocationShares(const std::vector<double> &quantities, double earnings)
{
    long double total = 0;
    for (double q : quantities)
        total += q;
    if (total == 0)
        return std::nullopt;
    std::vector<double> shares;
    for (double q : quantities)
        shares.push_back(static_cast<double>(static_cast<long double>(q) * earnings / total));
    return shares;
}

void runAllocation(data::TFormdata &fd, bool cashOnly)
{
    const QHash<int, Sheet> sheets = readSheets(fd, cashOnly);
    const QHash<int, QString> departments = employeeDepartments(fd);
    const std::unique_ptr<Table> cursor = ownCursor(fd, "ToeDet");
    store::Database &db = cursor->database();
    // The write lock from the start: the lines read stay as read until the
    // shares written into them are committed.
    store::Transaction transaction(db, store::TransactionKind::Immediate);
    std::vector<AllocationLine> lines = readLines(*cursor);
    std::map<int, std::vector<double>> quantities;
    for (const AllocationLine &line : lines)
        quantities[line.person].push_back(line.qty);
    std::map<int, std::optional<std::vector<double>>> shares;
    for (const auto &[person, q] : quantities) {
        const auto sheet = sheets.constFind(person);
        if (sheet != sheets.cend() && sheet->selected)
            shares[person] = allocationShares(q, sheet->earnings);
    }

    const store::Field &allocated = cursor->FieldByName(QStringLiteral("Toegedeel"));
    store::StatementLease update =
        db.prepare(QStringLiteral("UPDATE %1 SET Toegedeel = ? WHERE rowid = ?").arg(cursor->qualifiedName()));
    QHash<QString, Sums> projects, activities, depts;
    std::map<int, std::size_t> position;
    for (AllocationLine &line : lines) {
        const std::size_t i = position[line.person]++;
        const auto share = shares.find(line.person);
        if (share == shares.end())
            continue;  // no pay sheet, or not selected
        if (share->second) {
            const QVariant value = allocated.checkedValue((*share->second)[i]);  // as a post stores it
            update.reset();
            update.bind(1, store::toStorage(allocated.def(), value));
            update.bind(2, line.row);
            update.step();
            line.allocated = value.isNull() ? 0 : value.toDouble();
        }
        for (const auto &[sums, key] : {std::pair{&projects, &line.project}, std::pair{&activities, &line.activity}}) {
            Sums &s = (*sums)[*key];
            s.qty += line.qty;
            s.amount += line.allocated;
        }
    }
    ++*db.writeCounter(cursor->schema(), cursor->TableName());  // the cursors on the lines read them again
    for (auto it = sheets.cbegin(); it != sheets.cend(); ++it) {
        if (!it->selected)
            continue;
        Sums &s = depts[departments.value(it.key())];
        s.amount += it->earnings;
        for (double q : quantities[it.key()])
            s.qty += q;
    }
    writeSums(*fd.Table50, "Projek", projects);
    writeSums(*fd.Table51, "Aktiwiteit", activities);
    writeSums(*fd.Table9, "Departement", depts);
    transaction.commit();
    fd.Table53->Refresh();
}

bool periodInHistory(data::TFormdata &fd, int period)
{
    Table &history = *fd.Table52;
    return history.database()
               .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Per = ?").arg(history.qualifiedName()), {period})
               .toInt()
           > 0;
}

void updateHistory(data::TFormdata &fd, bool replace)
{
    fd.Tablemagt->First();
    const int period = static_cast<int>(number(*fd.Tablemagt, "Periode"));
    const QHash<int, QString> departments = employeeDepartments(fd);
    const std::unique_ptr<Table> lines = ownCursor(fd, "ToeDet");
    Table &history = *fd.Table52;
    const QHash<int, Sheet> sheets = readSheets(fd, false);
    store::Transaction transaction(history.database());
    if (replace)
        history.database().exec(QStringLiteral("DELETE FROM %1 WHERE Per = ?").arg(history.qualifiedName()), {period});
    const std::unique_ptr<Table> rows = ownCursor(fd, "MToedeel");
    for (lines->First(); !lines->Eof(); lines->Next()) {
        const int person = lines->FieldByName(QStringLiteral("Persoon")).AsInteger();
        if (!sheets.contains(person))
            continue;
        rows->Append();
        rows->FieldByName(QStringLiteral("Per")).SetAsFloat(period);
        rows->FieldByName(QStringLiteral("Dept")).SetAsString(departments.value(person));
        rows->FieldByName(QStringLiteral("Site")).SetAsString(text(*lines, "Projek"));
        rows->FieldByName(QStringLiteral("Akt")).SetAsString(text(*lines, "Aktiwiteit"));
        rows->FieldByName(QStringLiteral("Hoev")).SetAsFloat(number(*lines, "Hoev"));
        rows->FieldByName(QStringLiteral("Bedrag")).SetAsFloat(number(*lines, "Toegedeel"));
        rows->Post();
    }
    transaction.commit();
    history.Refresh();
}

QString periodTotals(data::TFormdata &fd, const QString &fromPeriod, const QString &toPeriod)
{
    bool fromOk = false, toOk = false;
    const int from = fromPeriod.trimmed().toInt(&fromOk), to = toPeriod.trimmed().toInt(&toOk);
    if (!fromOk || !toOk)
        return QStringLiteral("Tik die eerste en laaste periode in (\"%1\" tot \"%2\").").arg(fromPeriod, toPeriod);
    const std::unique_ptr<Table> history = ownCursor(fd, "MToedeel");
    QHash<QString, Sums> projects, activities, depts;
    for (history->First(); !history->Eof(); history->Next()) {
        const double per = number(*history, "Per");
        if (per < from || per > to)
            continue;
        const double qty = number(*history, "Hoev"), amount = number(*history, "Bedrag");
        for (const auto &[sums, key] :
             {std::pair{&projects, "Site"}, std::pair{&activities, "Akt"}, std::pair{&depts, "Dept"}}) {
            Sums &s = (*sums)[text(*history, key)];
            s.qty += qty;
            s.amount += amount;
        }
    }
    store::Transaction transaction(history->database());
    writeSums(*fd.Table50, "Projek", projects);
    writeSums(*fd.Table51, "Aktiwiteit", activities);
    writeSums(*fd.Table9, "Departement", depts);
    transaction.commit();
    return {};
}

QString speedEntries(data::TFormdata &fd, const QString &project, const QString &activity, const QString &quantity)
{
    if (quantity == QLatin1String("0") || quantity.isEmpty())
        return QStringLiteral("Hoeveelheid is nie ingevul nie");
    double qty = 0;
    if (!rtl::TryStrToFloat(quantity, qty))
        return QStringLiteral("\"%1\" is nie 'n hoeveelheid nie.").arg(quantity);
    const AllocationRange range = readAllocationRange(fd);
    Table &sheets = *fd.Table16;
    const std::unique_ptr<Table> lines = ownCursor(fd, "ToeDet");
    store::ControlsOff quiet(sheets);
    store::Transaction transaction(lines->database());
    for (sheets.First(); !sheets.Eof(); sheets.Next()) {
        const int n = sheets.FieldByName(QStringLiteral("Nommer")).AsInteger();
        if (!range.includes(text(sheets, "Werkspan"), n, text(sheets, "Betaal")))
            continue;
        lines->Append();
        lines->FieldByName(QStringLiteral("Persoon")).SetAsInteger(n);
        lines->FieldByName(QStringLiteral("Projek")).SetAsString(project);
        lines->FieldByName(QStringLiteral("Aktiwiteit")).SetAsString(activity);
        lines->FieldByName(QStringLiteral("Hoev")).SetAsFloat(qty);
        lines->Post();
    }
    transaction.commit();
    sheets.First();
    fd.Table53->Refresh();
    return {};
}

void resetAllocations(data::TFormdata &fd)
{
    const std::unique_ptr<Table> lines = ownCursor(fd, "ToeDet");
    lines->EmptyTable();
    if (fd.Table53->Active())
        fd.Table53->Refresh();
}

}  // namespace kv::piecework
