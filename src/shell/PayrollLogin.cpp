#include "shell/PayrollLogin.h"

#include "data/Unitdata.h"
#include "platform/rtl/Errors.h"
#include "platform/store/Database.h"
#include "shell/PasswordDlg.h"

#include <QDir>
#include <QFileInfo>

#include <memory>

namespace kv::shell {

using namespace data;

bool logInToPayroll(const QString &payrollFolder)
{
    if (!Formdata)
        throw KovaldiError(QStringLiteral("The data module does not exist"));
    // A folder without a database has no user table; opening one there would
    // leave an empty database file behind.
    if (!QFileInfo(QDir(payrollFolder).filePath(QLatin1String(store::databaseFileName()))).isFile())
        throw DatabaseError(QStringLiteral("Table does not exist: WAGWOORD in %1").arg(payrollFolder));
    Formdata->Tablewagwd->Close();
    Formdata->Tablewagwd->SetDatabaseName(payrollFolder);
    auto dialog = std::make_unique<TPasswordDlg>();
    dialog->ShowModal();
    return dialog->Tag() == 1;
}

}  // namespace kv::shell
