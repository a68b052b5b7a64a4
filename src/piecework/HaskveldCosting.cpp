#include "piecework/HaskveldCosting.h"

#include "platform/store/Database.h"
#include "platform/store/Table.h"

#include <QDir>
#include <QFileInfo>

#include <sqlite3.h>

namespace kv::piecework {

namespace {

using store::Statement;

void run(sqlite3 *db, const QString &sql, const QVariantList &values = {})
{
    Statement st(db, sql);
    st.bindAll(values);
    while (st.step()) {
    }
}

// The first column the table lacks of those named; "" when it has them all.
QString missingColumn(sqlite3 *db, const QString &table, const QStringList &columns)
{
    Statement st(db, QStringLiteral("SELECT name FROM pragma_table_info(?)"));
    st.bindAll({table});
    QStringList present;
    while (st.step())
        present << st.columnText(0);
    for (const QString &column : columns)
        if (!present.contains(column, Qt::CaseInsensitive))
            return table + QLatin1Char('.') + column;
    return {};
}

// A folder text as a path: either separator read as "/", doubled and
// trailing separators dropped, "." and ".." worked out.
QString asPath(const QString &folder)
{
    QString path = folder;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir::cleanPath(path);
}

int payrollNumber(sqlite3 *db, const QString &key)
{
    Statement st(db, QStringLiteral("SELECT No, Payroll_Folder FROM Payrolls ORDER BY rowid"));
    int number = 0;
    while (st.step())
        if (samePayrollFolder(st.columnText(1), key))
            number = static_cast<int>(st.columnInt(0));
    return number;
}

int workerCount(sqlite3 *db, int payroll)
{
    Statement st(db, QStringLiteral("SELECT COUNT(*) FROM Workers WHERE Payroll = ?"));
    st.bindAll({payroll});
    return st.step() ? static_cast<int>(st.columnInt(0)) : 0;
}

int writeAmounts(sqlite3 *db, int payroll, const std::vector<CostingAmount> &amounts)
{
    run(db, QStringLiteral("BEGIN IMMEDIATE"));
    int updated = 0;
    try {
        Statement st(db, QStringLiteral("UPDATE Workers SET CostingAmount = ? WHERE Payroll = ? AND PayrollNo = ?"));
        for (const CostingAmount &a : amounts) {
            st.reset();
            st.bindAll({a.amount, payroll, a.employee});
            st.step();
            updated += sqlite3_changes(db);
        }
        run(db, QStringLiteral("COMMIT"));
    } catch (...) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    return updated;
}

}  // namespace

std::vector<CostingAmount> readCostingAmounts(store::Table &sheets)
{
    std::vector<CostingAmount> out;
    for (sheets.First(); !sheets.Eof(); sheets.Next()) {
        const store::Field &number = sheets.FieldByName(QStringLiteral("Nommer"));
        if (number.IsNull())
            continue;
        const store::Field &amount = sheets.FieldByName(QStringLiteral("CostingAmount"));
        out.push_back({number.AsInteger(), amount.IsNull() ? 0 : amount.AsFloat()});
    }
    sheets.First();
    return out;
}

QString payrollKey(const QString &payrollFolder)
{
    return payrollFolder.endsWith(QLatin1Char('/')) ? payrollFolder : payrollFolder + QLatin1Char('/');
}

bool samePayrollFolder(const QString &stored, const QString &key)
{
    const QString path = asPath(stored);
    return !path.isEmpty() && path == asPath(key);
}

FarmExport exportToFarm(const QString &farmFolder, const QString &key, const std::vector<CostingAmount> &amounts)
{
    const QString file = QDir(farmFolder).filePath(QString::fromLatin1(kFarmDatabaseName));
    if (farmFolder.trimmed().isEmpty() || !QFileInfo(file).isFile())
        return {QStringLiteral("The Haskveld database \"%1\" was not found. Choose Haskveld's data folder on the "
                               "\"Directory\" page.")
                    .arg(QDir::toNativeSeparators(file))};
    store::SqliteHandle handle(file, SQLITE_OPEN_READWRITE);
    if (!handle.isOpen())
        return {QStringLiteral("The Haskveld database \"%1\" could not be opened: %2")
                    .arg(QDir::toNativeSeparators(file), handle.errorText())};
    sqlite3 *db = handle.get();
    sqlite3_busy_timeout(db, 5000);
    for (const auto &[table, columns] :
         {std::pair<QString, QStringList>{QStringLiteral("Payrolls"),
                                          {QStringLiteral("No"), QStringLiteral("Payroll_Folder")}},
          std::pair<QString, QStringList>{QStringLiteral("Workers"),
                                          {QStringLiteral("Nr"), QStringLiteral("Payroll"), QStringLiteral("PayrollNo"),
                                           QStringLiteral("CostingAmount")}}}) {
        if (const QString missing = missingColumn(db, table, columns); !missing.isEmpty())
            return {QStringLiteral("The Haskveld database \"%1\" has no %2: it is not the farm product's database, "
                                   "or of another version.")
                        .arg(QDir::toNativeSeparators(file), missing)};
    }
    const int payroll = payrollNumber(db, key);
    if (payroll == 0)
        return {QStringLiteral("Please do the Payroll setup in Haskveld First.")};
    if (workerCount(db, payroll) == 0)
        return {QStringLiteral("Synchronize the workers in Haskveld first, and make sure the payroll setup is "
                               "correct in Haskveld.")};
    const int updated = writeAmounts(db, payroll, amounts);
    return {QStringLiteral("Done"), updated};
}

}  // namespace kv::piecework
