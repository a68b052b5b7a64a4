#include "data/payrolls/TemplateCopy.h"

#include "data/TableLayouts.h"
#include "data/TemplateContent.h"
#include "platform/rtl/Errors.h"
#include "platform/rtl/Paths.h"
#include "platform/rtl/RtlErrors.h"
#include "platform/store/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kv::data {

namespace {

const QString kTemplateSchema = QStringLiteral("prog");

void copyTable(store::Database &db, const QString &name)
{
    const store::TableLayout *layout = findTableLayout(name);
    if (!layout)
        throw KovaldiError(QStringLiteral("No layout is declared for table %1").arg(name));
    if (!db.tableExists(kTemplateSchema, name))
        throw DatabaseError(QStringLiteral("Template table %1 is missing from the program folder").arg(name));
    if (!db.tableExists(QStringLiteral("main"), name))
        db.createTable(QStringLiteral("main"), *layout);
    QStringList cols;
    for (const store::FieldDef &f : layout->storedFields())
        cols << store::quoteIdent(f.name);
    const QString list = cols.join(QLatin1Char(','));
    db.exec(QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM %3.%1")
                .arg(store::quoteIdent(name), list, store::quoteIdent(kTemplateSchema)));
}

void copyMarkerFiles(const QString &programFolder, const QString &payrollFolder)
{
    for (const QString &marker : templateMarkerFiles()) {
        const QString from = rtl::FindFileCaseInsensitive(programFolder, marker);
        if (from.isEmpty())
            continue;
        const QString to = QDir(payrollFolder).filePath(QFileInfo(from).fileName());
        QFile::remove(to);
        if (!QFile::copy(from, to))
            throw rtl::InOutError(QStringLiteral("Cannot copy %1 to %2").arg(from, to), to);
    }
}

}  // namespace

void copyTemplateTables(const QString &programFolder, const QString &payrollFolder,
                        const TableCopyProgress &progress)
{
    store::Session::instance().attach(payrollFolder, programFolder, kTemplateSchema);
    {
        std::shared_ptr<store::Database> db = store::Session::instance().database(payrollFolder);
        store::Transaction tx(*db);
        for (const QString &name : templateTableNames()) {
            if (progress)
                progress(name);
            copyTable(*db, name);
        }
        tx.commit();
    }
    copyMarkerFiles(programFolder, payrollFolder);
}

}  // namespace kv::data
