#include "data/PayrollFolders.h"

#include "data/Globals.h"
#include "data/Unitdata.h"
#include "data/open/RestoreSwap.h"
#include "data/payrolls/YearEnd.h"
#include "platform/store/Database.h"

#include <QDir>
#include <QFileInfo>

#include <sqlite3.h>

namespace kv::data {

PayrollFolderCheck checkPayrollFolder(const QString &folder)
{
    const QString file = QDir(folder).filePath(QLatin1String(store::databaseFileName()));
    if (!QFileInfo(file).isFile())
        return {};
    // Read-only look without creating anything or holding the file open.
    sqlite3 *db = nullptr;
    int rc = sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *st = nullptr;
    int found = 0;
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db, 5000);
        rc = sqlite3_prepare_v2(db,
                                "SELECT COUNT(*) FROM sqlite_master WHERE type='table' AND "
                                "(name='FIRMA' COLLATE NOCASE OR name='AANSTEL1' COLLATE NOCASE)",
                                -1, &st, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(st);
            if (rc == SQLITE_ROW) {
                found = sqlite3_column_int(st, 0);
                rc = SQLITE_OK;
            }
        }
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    if (rc != SQLITE_OK)
        return {false, databaseProblemText(rc)};
    return {found == 2, QString()};
}

bool isPayrollFolder(const QString &folder)
{
    return checkPayrollFolder(folder).payroll;
}

QString databaseProblemText(int sqliteCode)
{
    const QString reason = store::sqliteCodeText(sqliteCode);
    return store::isDamageCode(sqliteCode) ? QStringLiteral("Damaged database: ") + reason
                                           : QStringLiteral("Cannot be read: ") + reason;
}

QStringList recoverInterruptedWork(const QString &programFolder)
{
    return recoverInterruptedRestores(programFolder) + removeLeftYearEndFolders(programFolder);
}

QList<PayrollFolderEntry> payrollFolders(const QString &programFolder)
{
    recoverInterruptedWork(programFolder);
    QList<PayrollFolderEntry> out;
    const QStringList dirs = QDir(programFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &name : dirs) {
        if (name.contains(QLatin1Char('.')))
            continue;
        const PayrollFolderCheck check = checkPayrollFolder(QDir(programFolder).filePath(name));
        if (check.payroll || !check.problem.isEmpty())
            out.append({name, check.problem});
    }
    return out;
}

void closePayrollData()
{
    if (Formdata)
        Formdata->closeAll();
    if (!ProgramFolder.isEmpty())
        QDir::setCurrent(ProgramFolder);
}

}  // namespace kv::data
