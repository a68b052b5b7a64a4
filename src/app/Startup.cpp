#include "app/Startup.h"

#include "data/Globals.h"
#include "data/TableLayouts.h"
#include "data/TemplateSet.h"
#include "data/Unitdata.h"
#include "platform/store/Table.h"

#include <QDir>

namespace kv::app {

QStringList startUp(const QString &workingFolder)
{
    QString folder = QDir::cleanPath(QDir(workingFolder).absolutePath());
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    data::ProgramFolder = folder;
    store::Table::setLayoutProvider([](const QString &table) { return data::findTableLayout(table); });
    if (!data::Formdata) {
        data::Formdata = new data::TFormdata();
        data::Formdata->FormCreate();
    }
    return data::ensureTemplateSet(data::ProgramFolder);
}

void shutDown()
{
    delete data::Formdata;
    data::Formdata = nullptr;
    store::Session::instance().closeAll();
}

}  // namespace kv::app
