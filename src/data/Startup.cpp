/*
 * Sets up and tears down the globals ProgramFolder and Formdata. The layout provider is in place
 * before the data module is created, and the template set is checked last.
 */
#include "data/Startup.h"

#include "data/Globals.h"
#include "data/TableLayouts.h"
#include "data/TemplateSet.h"
#include "data/Unitdata.h"
#include "platform/store/Database.h"
#include "platform/store/Table.h"

#include <QDir>

namespace kv::data {

namespace {

QString withoutTrailingSeparator(const QString &path)
{
    QString folder = QDir::cleanPath(QDir(path).absolutePath());
    // Stops at one character, so the root folder "/" stays as it is.
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

}  // namespace

QStringList startDataModule(const QString &programFolder)
{
    ProgramFolder = withoutTrailingSeparator(programFolder);
    store::Table::setLayoutProvider([](const QString &table) { return findTableLayout(table); });
    // A repeated start keeps the existing module.
    if (!Formdata) {
        Formdata = new TFormdata();
        Formdata->FormCreate();
    }
    return ensureTemplateSet(ProgramFolder);
}

void stopDataModule()
{
    delete Formdata;
    // Cleared so that a later start creates a new module.
    Formdata = nullptr;
    store::Session::instance().closeAll();
}

}  // namespace kv::data
