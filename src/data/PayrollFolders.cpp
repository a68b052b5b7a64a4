#include "data/PayrollFolders.h"

#include "data/Globals.h"
#include "data/Unitdata.h"
#include "platform/store/Database.h"

#include <QDir>
#include <QFileInfo>

#include <sqlite3.h>

namespace kv::data {

bool isPayrollFolder(const QString &folder)
{
    const QString file = QDir(folder).filePath(QLatin1String(store::databaseFileName()));
    if (!QFileInfo(file).isFile())
        return false;
    // Read-only look without creating anything or holding the file open.
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    sqlite3_busy_timeout(db, 5000);
    sqlite3_stmt *st = nullptr;
    int found = 0;
    if (sqlite3_prepare_v2(db,
                           "SELECT COUNT(*) FROM sqlite_master WHERE type='table' AND "
                           "(name='FIRMA' COLLATE NOCASE OR name='AANSTEL1' COLLATE NOCASE)",
                           -1, &st, nullptr)
            == SQLITE_OK
        && sqlite3_step(st) == SQLITE_ROW)
        found = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return found == 2;
}

QStringList payrollNames(const QString &programFolder)
{
    QStringList out;
    const QStringList dirs = QDir(programFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &name : dirs) {
        if (name.contains(QLatin1Char('.')))
            continue;
        if (isPayrollFolder(QDir(programFolder).filePath(name)))
            out << name;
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
