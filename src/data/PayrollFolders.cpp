#include "data/PayrollFolders.h"

#include "data/Globals.h"
#include "data/Unitdata.h"
#include "data/open/RestoreSwap.h"
#include "data/payrolls/PayrollDuplicate.h"
#include "data/payrolls/YearEnd.h"
#include "platform/rtl/Errors.h"
#include "platform/store/Database.h"
#include "platform/store/StagedFiles.h"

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
    const store::SqliteHandle db(file, SQLITE_OPEN_READONLY);
    if (!db.isOpen())
        return {false, databaseProblemText(db.openCode())};
    sqlite3_busy_timeout(db.get(), 5000);
    try {
        store::Statement count(db.get(), QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type='table' AND "
                                                        "(name='FIRMA' COLLATE NOCASE OR name='AANSTEL1' COLLATE NOCASE)"));
        return {count.step() && count.columnInt(0) == 2, QString()};
    } catch (const DatabaseError &e) {
        return {false, databaseProblemText(e.code())};
    }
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
    return recoverInterruptedRestores(programFolder) + removeLeftYearEndFolders(programFolder)
           + removeLeftDuplicateFolders(programFolder);
}

QStringList settlePayrollFiles(const QString &payrollFolder)
{
    try {
        return store::settleStagedFiles(*store::Session::instance().database(payrollFolder));
    } catch (const KovaldiError &e) {
        return {e.message()};
    }
}

void settlePayrollFilesOrRefuse(const QString &payrollFolder)
{
    const QStringList problems = settlePayrollFiles(payrollFolder);
    if (!problems.isEmpty())
        throw KovaldiError(QStringLiteral("Files that a program stopped after saving left beside the tables of %1 "
                                          "could not be put in place: %2. Nothing was written")
                               .arg(QDir::toNativeSeparators(payrollFolder), problems.join(QStringLiteral("; "))));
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
