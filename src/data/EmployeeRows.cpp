/*
 * Renumbers, merges, deletes and counts the rows that a payroll's tables keep under an employee
 * number, driven by one table list that is built once. An entry gives the table, its number column
 * and what happens when two employees' rows meet; the SQL is put together from those names. The
 * writing operations validate first where they have conditions, then open a transaction, walk the
 * tables that exist and commit at the end, so an error on the way undoes the whole call.
 * Renumbering works through a temporary map of old to new numbers, while merging ends by
 * recomputing the pay sheet's balance slots from the merged ledger.
 */
#include "data/EmployeeRows.h"

#include "data/AccountSlots.h"
#include "data/Money.h"
#include "platform/rtl/Errors.h"
#include "platform/store/Database.h"

#include <QSet>

namespace kv::data {

namespace {

using store::Database;
using store::quoteIdent;

const QString kMaster = QStringLiteral("AANSTEL");
const QString kSchema = QStringLiteral("main");
// Goes into the SQL unquoted, schema included. As a temp table it belongs to the connection and is
// not stored in the payroll's own file.
const QString kMap = QStringLiteral("temp.kv_number_moves");

// Moved rows pass through numbers above every employee number, so that a
// table that allows one row per number never holds two on the way.
constexpr qint64 kMoveOffset = 1 << 20;

// The ledger accounts that have a balance slot on the pay sheet: account 11 belongs to slot 1,
// account 20 to slot 10.
constexpr int kFirstBalanceAccount = 11;
constexpr int kLastBalanceAccount = 20;

// The schema is spelled out because SQLite looks up a bare name among the temp tables first; with
// it the statement reaches the payroll's own table.
QString table(const QString &name)
{
    return quoteIdent(kSchema) + QLatin1Char('.') + quoteIdent(name);
}

QString column(const EmployeeNumberField &f)
{
    return quoteIdent(f.field);
}

bool present(Database &db, const QString &name)
{
    return db.tableExists(kSchema, name);
}

void requireValid(int number)
{
    if (!isEmployeeNumber(number))
        throw KovaldiError(QStringLiteral("%1 is not an employee number (%2 to %3)")
                               .arg(number)
                               .arg(kFirstEmployeeNumber)
                               .arg(kLastEmployeeNumber));
}

// The order of the entries is part of the contract: deleteEmployeeRows takes the front entry for
// the employee record and deletes the others in the order they stand here.
std::vector<EmployeeNumberField> buildFields()
{
    using R = EmployeeRows;
    // Refuse with an empty field list allows one row per number; with {"Periode"} it allows one
    // per number and period. An entry that names no rule gets OneRow::No, and its rows simply pile
    // up under the remaining employee in a merge.
    std::vector<EmployeeNumberField> f{
        {kMaster, "Nommer", R::PersonalFile, OneRow::Refuse, {}},
        {"BSTAAT", "Nommer", R::PaySheet, OneRow::Refuse, {}},
        {"NamKodes", "Empl", R::PaySheet},
        {"Bstaat1", "Nommer", R::PostedPaySheets, OneRow::Refuse, {"Periode"}},
        {"Ontslag", "Nommer", R::Employment},
        {"LEAVE", "KlokNr", R::Leave},
        {"Briewe", "No", R::Letters},
        {"PLIGTE", "KlokNr", R::Duties},
        {"PligVer", "No", R::Duties},
        {"KURSUSSE", "KlokNr", R::Courses},
        {"VORDER", "KlokNr", R::Promotions},
        {"SKULD2", "Klok", R::Ledger},
        {"SKULD1", "Klok", R::Ledger, OneRow::AddBalance, {"Rekening"}},
        {"BuiteBondel", "Nommer", R::Ledger},
        {"WAARSKU", "KlokNr", R::Notes},
        {"AANPRYS", "KlokNr", R::Notes},
        {"PERSOPM", "KlokNr", R::Notes},
        {"EIENSKAP", "Persoon", R::Evaluations},
        {"PROJEKTE", "Persoon", R::Evaluations},
        {"Trsaksie", "Klok", R::PayHistory},
        {"JOERNAAL", "Klok", R::PayHistory},
        {"Tax", "Nommer", R::Certificates},
        {"Tax1", "Nommer", R::Certificates},
        {"Tax2", "Nommer", R::Certificates},
        {"Tax3", "Nommer", R::Certificates},
        {"Tax4", "Nommer", R::Certificates},
        {"UI19_schedule", "KV_Nom", R::Certificates},
        {"ETIReport", "No", R::Eti, OneRow::Refuse, {"Month"}},
        {"ETI_split", "Klok", R::Eti},
        {"ETIReport1", "No", R::Eti},
        {"register", "No", R::Clock},
        {"register1", "No", R::Clock},
        {"register2", "No", R::Clock},
        {"Register3", "No", R::Clock},
        {"Klokdetail", "No", R::Clock},
        {"Klokdetail1", "No", R::Clock},
        {"Klokops", "Nommer", R::Clock},
        {"Klokdops", "Nommer", R::Clock},
        {"Name", "No", R::Clock},
        {"Name1", "No", R::Clock},
        {"Name2", "No", R::Clock},
        {"Name3", "No", R::Clock},
        {"Name4", "No", R::Clock},
        {"RegInlees", "No", R::Clock},
        {"Ure", "No", R::Clock, OneRow::Refuse, {}},
        {"fingerprints", "No", R::Clock, OneRow::Refuse, {}},
        {"PWDetail", "WorkerNo", R::Piecework},
        {"PWPosted", "WorkerNo", R::Piecework},
        {"ToeDet", "Persoon", R::Piecework},
        {"Repdet2", "Nommer", R::ReportWork},
        {"Repdet1", "Nommer", R::ReportWork},
        {"AANSTEL1", "Kloknr", R::PersonalFile},
    };
    return f;
}

// The detail tables of the list that this payroll has.
std::vector<EmployeeNumberField> presentDetails(Database &db)
{
    std::vector<EmployeeNumberField> out;
    for (const EmployeeNumberField &f : employeeNumberFields())
        if (!f.isEmployeeRecord() && present(db, f.table))
            out.push_back(f);
    return out;
}

// Must run inside the caller's transaction and before checkFree and moveByMap, which both read the
// map.
void fillMoves(Database &db, const QList<QPair<int, int>> &moves)
{
    // The map may still exist from an earlier call on this connection, hence the IF NOT EXISTS and
    // the emptying. Its keys enforce in the database what checkPairs tests: an old number once, a
    // new number once.
    db.exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS kv_number_moves "
                           "(kv_old INTEGER PRIMARY KEY, kv_new INTEGER NOT NULL UNIQUE)"));
    db.exec(QStringLiteral("DELETE FROM %1").arg(kMap));
    for (const auto &[from, to] : moves)
        db.exec(QStringLiteral("INSERT INTO %1 (kv_old, kv_new) VALUES (?, ?)").arg(kMap), {from, to});
}

// Each number may stand once on the old side and once on the new side. The swap 5 to 7 and 7 to 5
// therefore passes, while 5 to 7 with 6 to 7 is refused naming 7, and 5 to 7 with 5 to 8 naming 5.
void checkPairs(const QList<QPair<int, int>> &moves)
{
    QSet<int> olds, news;
    for (const auto &[from, to] : moves) {
        requireValid(from);
        requireValid(to);
        if (olds.contains(from) || news.contains(to))
            throw KovaldiError(QStringLiteral("Employee number %1 is renumbered twice").arg(olds.contains(from) ? from : to));
        olds.insert(from);
        news.insert(to);
    }
}

// A new number that an employee holds who is not renumbered himself.
void checkFree(Database &db)
{
    // A new number that is also an old number in the map counts as free, since its holder moves
    // away in the same call; this is what lets two employees swap numbers. A null result means
    // that no conflict was found.
    const QVariant taken = db.scalar(
        QStringLiteral("SELECT kv_new FROM %1 WHERE kv_new IN (SELECT Nommer FROM %2) "
                       "AND kv_new NOT IN (SELECT kv_old FROM %1) LIMIT 1")
            .arg(kMap, table(kMaster)));
    if (!taken.isNull())
        throw KovaldiError(QStringLiteral("Employee number %1 is taken").arg(taken.toInt()));
}

// Swapping 5 and 7 first lifts the rows to 1048583 and 1048581, then lowers them to 7 and 5.
// Written directly, the first changed row could meet the one still waiting under that number and
// break a unique key.
void moveByMap(Database &db, const EmployeeNumberField &f)
{
    const QString t = table(f.table);
    const QString c = column(f);
    // The column qualified by its table, so that the subquery looks up the number of the very row
    // being updated.
    const QString outer = quoteIdent(f.table) + QLatin1Char('.') + c;
    db.exec(QStringLiteral("UPDATE %1 SET %2 = (SELECT kv_new FROM %3 WHERE kv_old = %4) + %5 "
                           "WHERE %2 IN (SELECT kv_old FROM %3)")
                .arg(t, c, kMap, outer)
                .arg(kMoveOffset));
    // New numbers start at 1, so lifted rows stand at 1048577 or higher, and rows outside the map
    // stay below the limit and are left alone.
    db.exec(QStringLiteral("UPDATE %1 SET %2 = %2 - %3 WHERE %2 >= %3").arg(t, c).arg(kMoveOffset));
}

// Joins the table to itself, a row of `from` beside a row of `to`. Without per-fields one row on
// each side is enough; with Periode the two must also share a period, so pay sheets of different
// periods do not collide.
bool collides(Database &db, const EmployeeNumberField &f, int from, int to)
{
    QString sql = QStringLiteral("SELECT 1 FROM %1 a JOIN %1 b ON a.%2 = ? AND b.%2 = ?").arg(table(f.table), column(f));
    // IS treats two empty values as equal, where = would not match them.
    for (const QString &per : f.perFields)
        sql += QStringLiteral(" AND a.%1 IS b.%1").arg(quoteIdent(per));
    return !db.scalar(sql + QStringLiteral(" LIMIT 1"), {from, to}).isNull();
}

// The debt-ledger head rows of `from` on accounts that `to` has a row for:
// the balance goes into `to`'s row and `from`'s row goes.
void addLedgerHeadRows(Database &db, const EmployeeNumberField &f, int from, int to)
{
    // With 120.00 under `from` and 30.50 under `to` on account 12, `to`'s row becomes 150.50 and
    // `from`'s row is deleted. Rows on accounts that `to` lacks are not in the join and stay for
    // the caller to move. The sums come from balances read beforehand, so this counts on one head
    // row per employee and account.
    const QString t = table(f.table);
    store::StatementLease rows = db.prepare(QStringLiteral("SELECT a.rowid, a.Balans, b.rowid, b.Balans FROM %1 a JOIN %1 b "
                                                       "ON a.%2 = ? AND b.%2 = ? AND a.Rekening IS b.Rekening")
                                            .arg(t, column(f)));
    rows.bindAll({from, to});
    QList<std::tuple<qint64, qint64, double>> merges;
    while (rows.step())
        merges.append({rows.columnInt(0), rows.columnInt(2), ExactMoneySum({rows.columnDouble(1), rows.columnDouble(3)})});
    // The pairs are read to the end and the statement is reset before the writes, so that no open
    // read runs over a table being changed.
    rows.reset();
    for (const auto &[fromRow, toRow, balance] : merges) {
        db.exec(QStringLiteral("UPDATE %1 SET Balans = ? WHERE rowid = ?").arg(t), {balance, toRow});
        db.exec(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(t), {fromRow});
    }
}

}  // namespace

// The whole name is compared, so AANSTEL1 counts as a detail table.
bool EmployeeNumberField::isEmployeeRecord() const
{
    return table == kMaster;
}

// Built on the first call and kept until the program ends, so references to the entries stay
// valid.
const std::vector<EmployeeNumberField> &employeeNumberFields()
{
    static const std::vector<EmployeeNumberField> fields = buildFields();
    return fields;
}

const std::vector<OtherNumberField> &otherNumberFields()
{
    static const std::vector<OtherNumberField> fields{
        {"REKENING", "No", "the account number"},
        {"ETIMaand", "Nommer", "the month's row of the ETI summary (twelve rows for the payroll)"},
        {"PWMain", "No", "the piecework bundle's number"},
        {"DKPara", "No", "the paragraph number of a contract text"},
    };
    return fields;
}

const QStringList &employeeNumberFieldNames()
{
    static const QStringList names{"Nommer", "KlokNr", "Klok", "No", "Persoon", "Empl", "KV_Nom", "WorkerNo"};
    return names;
}

// Bad pairs are refused before anything is written. The map is filled before checkFree because
// that check queries it, and the loop includes the employee record, so record and details change
// number in one transaction.
void renumberEmployees(Database &db, const QList<QPair<int, int>> &moves, const TableStep &step)
{
    if (moves.isEmpty())
        return;
    checkPairs(moves);
    store::Transaction transaction(db);
    fillMoves(db, moves);
    checkFree(db);
    for (const EmployeeNumberField &f : employeeNumberFields()) {
        if (!present(db, f.table))
            continue;
        if (step)
            step(f);
        moveByMap(db, f);
    }
    db.exec(QStringLiteral("DELETE FROM %1").arg(kMap));
    transaction.commit();
}

// Works on the detail tables alone: the employee record is itself marked Refuse and would
// otherwise be reported whenever both employees exist.
QStringList collidingTables(Database &db, int from, int to)
{
    QStringList tables;
    for (const EmployeeNumberField &f : presentDetails(db))
        if (f.oneRow == OneRow::Refuse && collides(db, f, from, to))
            tables << f.table;
    return tables;
}

void mergeEmployeeRows(Database &db, int from, int to)
{
    requireValid(from);
    requireValid(to);
    if (from == to)
        throw KovaldiError(QStringLiteral("Employee %1 cannot be merged into itself").arg(from));
    // Collisions are looked for before the transaction starts, so a refused merge has changed
    // nothing and the message can name all the tables concerned.
    const QStringList colliding = collidingTables(db, from, to);
    if (!colliding.isEmpty())
        throw KovaldiError(QStringLiteral("Employees %1 and %2 both have rows in %3")
                               .arg(from)
                               .arg(to)
                               .arg(colliding.join(QStringLiteral(", "))));
    store::Transaction transaction(db);
    for (const EmployeeNumberField &f : presentDetails(db)) {
        // Has to come before the general update below, which would otherwise give `to` a second
        // head row on a shared account. What is left under `from` afterwards are the accounts `to`
        // did not have, and these just change number.
        if (f.oneRow == OneRow::AddBalance)
            addLedgerHeadRows(db, f, from, to);
        db.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ?").arg(table(f.table), column(f)), {to, from});
    }
    // Waits until all tables are moved: it needs the merged ledger rows, and `to` may have
    // received his pay sheet from `from` a moment ago. It runs before the commit, so balances and
    // rows change together.
    carryLedgerBalancesIntoPaySheet(db, to);
    transaction.commit();
}

void deleteEmployeeRows(Database &db, int number, const TableStep &step)
{
    store::Transaction transaction(db);
    std::vector<EmployeeNumberField> order = presentDetails(db);
    // The record goes last, after its details. Unlike them it is added without a test for its
    // table, so AANSTEL must exist.
    order.push_back(employeeNumberFields().front());
    for (const EmployeeNumberField &f : order) {
        if (step)
            step(f);
        db.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table(f.table), column(f)), {number});
    }
    transaction.commit();
}

// An account without a head row in the ledger keeps the balance slot it has, since the loop writes
// just the accounts it finds.
void carryLedgerBalancesIntoPaySheet(Database &db, int number)
{
    if (!present(db, QStringLiteral("BSTAAT")) || !present(db, QStringLiteral("SKULD1")))
        return;
    const QString sheet = table(QStringLiteral("BSTAAT"));
    if (db.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE Nommer = ?").arg(sheet), {number}).isNull())
        return;
    // Should an account have several head rows, the rowid order makes the last one decide, because
    // each write replaces the one before.
    store::StatementLease rows =
        db.prepare(QStringLiteral("SELECT Rekening, Balans FROM %1 WHERE Klok = ? AND Rekening BETWEEN ? AND ? "
                                  "ORDER BY Rekening, rowid")
                       .arg(table(QStringLiteral("SKULD1"))));
    rows.bindAll({number, kFirstBalanceAccount, kLastBalanceAccount});
    QList<QPair<int, double>> balances;
    while (rows.step())
        balances.append({int(rows.columnInt(0)), rows.columnDouble(1)});
    rows.reset();
    // Account 13 gives slot 3: with a ledger balance of 500.00 and 120.00 in Bedrag3, the balance
    // slot gets 380.00. An empty deduction counts as 0.
    for (const auto &[account, balance] : balances) {
        const int slot = account - kEarningAccounts;
        const QString deduction = quoteIdent(QStringLiteral("Bedrag%1").arg(slot));
        const double taken = db.scalar(QStringLiteral("SELECT IFNULL(%1, 0) FROM %2 WHERE Nommer = ?").arg(deduction, sheet),
                                       {number})
                                 .toDouble();
        db.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE Nommer = ?").arg(sheet, quoteIdent(deductionBalanceField(slot))),
                {ExactMoneyDifference(balance, taken), number});
    }
}

QList<StrayRows> rowsWithoutEmployee(Database &db)
{
    QList<StrayRows> stray;
    for (const EmployeeNumberField &f : presentDetails(db)) {
        // Both null tests matter. NOT IN over a list that contains a null is never true, so a
        // single employee record without a number would hide all stray rows; and with no employees
        // at all, rows without a number would be reported too. Three LEAVE rows under an unknown
        // number 42 come back as one entry with number 42 and rows 3.
        store::StatementLease q = db.prepare(QStringLiteral("SELECT %1, COUNT(*) FROM %2 WHERE %1 IS NOT NULL AND %1 NOT IN "
                                                        "(SELECT Nommer FROM %3 WHERE Nommer IS NOT NULL) GROUP BY %1")
                                             .arg(column(f), table(f.table), table(kMaster)));
        while (q.step())
            stray.append({f.table, f.field, int(q.columnInt(0)), int(q.columnInt(1))});
        q.reset();
    }
    return stray;
}

// Counts the employee record as well as the details, so an existing employee without other rows
// still yields one entry for AANSTEL.
QList<QPair<QString, int>> rowsOfEmployee(Database &db, int number)
{
    QList<QPair<QString, int>> counts;
    for (const EmployeeNumberField &f : employeeNumberFields()) {
        if (!present(db, f.table))
            continue;
        const int n = db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(table(f.table), column(f)),
                                {number})
                          .toInt();
        if (n > 0)
            counts.append({f.table, n});
    }
    return counts;
}

}  // namespace kv::data
