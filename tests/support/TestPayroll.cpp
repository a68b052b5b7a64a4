#include "support/TestPayroll.h"

#include "data/Startup.h"
#include "data/TableRules.h"
#include "data/TemplateSet.h"
#include "platform/rtl/Errors.h"
#include "platform/secrets/SecretStore.h"
#include "platform/store/Database.h"
#include "platform/store/Table.h"
#include "platform/ui/Dialogs.h"

#include <QDir>

namespace kv::test {

TestProgramFolder::TestProgramFolder()
{
    if (!m_dir.isValid())
        throw KovaldiError(QStringLiteral("Cannot create a temporary program folder"));
    m_path = m_dir.path();
    // As the program starts: rule errors are shown as error boxes.
    data::ShowRuleError = [](const QString &message) { ui::MessageDlg(message, ui::mtError, ui::mbOK); };
    data::startDataModule(m_path);
}

TestProgramFolder::~TestProgramFolder()
{
    data::stopDataModule();
}

QString TestProgramFolder::addPayroll(const QString &name)
{
    const QString folder = QDir(m_path).filePath(name);
    if (!QDir().mkpath(folder))
        throw KovaldiError(QStringLiteral("Cannot create %1").arg(folder));
    data::copyTemplateSet(m_path, folder);
    return folder;
}

QString addPayrollOfCountry(const QString &programFolder, const QString &name, const QString &country)
{
    {
        store::Table firma;
        firma.SetDatabaseName(programFolder);
        firma.SetTableName(QStringLiteral("FIRMA"));
        firma.Open();
        firma.First();
        firma.Edit();
        firma.FieldByName(QStringLiteral("BelastingTabelle")).SetAsString(country);
        firma.Post();
    }
    const QString folder = QDir(programFolder).filePath(name);
    if (!QDir().mkpath(folder))
        throw KovaldiError(QStringLiteral("Cannot create %1").arg(folder));
    data::copyTemplateSet(programFolder, folder);
    return folder;
}

TestPayroll::TestPayroll(const QString &name)
    : m_payroll(m_program.addPayroll(name)), m_dialogs(std::make_unique<ui::ScriptedDialogs>())
{
    data::Formdata->pointAt(m_payroll, m_program.path());
    // Mail passwords that forms save go to a store of the test's own.
    secrets::setSecretFolder(QDir(m_program.path()).filePath(QStringLiteral("secrets")));
}

TestPayroll::~TestPayroll()
{
    secrets::setSecretFolder(QString());
    m_hook.reset();
    if (data::Formdata)
        data::Formdata->closeAll();
}

void TestPayroll::onModal(ui::ModalHook hook)
{
    m_hook.reset();
    m_hook = std::make_unique<ui::ScopedModalHook>(std::move(hook));
}

QVariant storedValue(const QString &folder, const QString &table, const QString &keyField, const QVariant &key,
                     const QString &field)
{
    store::Table cursor(QStringLiteral("check"));
    cursor.SetDatabaseName(folder);
    cursor.SetTableName(table);
    cursor.Open();
    const bool found = keyField.isEmpty() ? !cursor.IsEmpty() : cursor.Locate(keyField, key);
    const QVariant value = found ? cursor.FieldByName(field).Value() : QVariant(QStringLiteral("<no row>"));
    cursor.Close();
    return value;
}

}  // namespace kv::test
