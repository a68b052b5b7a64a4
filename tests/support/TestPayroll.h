#pragma once
// Test fixtures: a temporary program folder with its template set and one
// payroll made from it, the data module pointed at that payroll, scripted
// dialogs and the modal-form hook.

#include "data/Unitdata.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ScriptedDialogs.h"

#include <QString>
#include <QTemporaryDir>
#include <QVariant>

#include <memory>

namespace kv::test {

class TestProgramFolder {
public:
    // Creates the template set in a new temporary program folder.
    TestProgramFolder();
    ~TestProgramFolder();

    const QString &path() const { return m_path; }
    // Makes a payroll folder named `name` from the template set; returns its path.
    QString addPayroll(const QString &name);

private:
    QTemporaryDir m_dir;
    QString m_path;
};

// A program folder with the payroll "TOETS" made from the template, and the
// data module pointed at it (tables closed). Secrets (mail passwords) go to
// a store inside the program folder while it lives.
class TestPayroll {
public:
    explicit TestPayroll(const QString &name = QStringLiteral("TOETS"));
    ~TestPayroll();

    const QString &programFolder() const { return m_program.path(); }
    const QString &payrollFolder() const { return m_payroll; }
    data::TFormdata &formdata() { return *data::Formdata; }
    // Dialog answers for the code under test; every dialog shown is recorded.
    ui::ScriptedDialogs &dialogs() { return *m_dialogs; }
    // Drives the next modal forms: each call of ShowModal runs the hook.
    void onModal(ui::ModalHook hook);

private:
    TestProgramFolder m_program;
    QString m_payroll;
    std::unique_ptr<ui::ScriptedDialogs> m_dialogs;
    std::unique_ptr<ui::ScopedModalHook> m_hook;
};

// Makes the payroll `name` in `programFolder` as the creation wizard does
// for `country` (the company record's `BelastingTabelle`: "R.S.A.",
// "Namibia", "Swaziland"): the template's company record names the country
// and the template set is copied. Returns the payroll's folder.
QString addPayrollOfCountry(const QString &programFolder, const QString &name, const QString &country);

// A stored field of a table in `folder`, read through a cursor of its own:
// of the first row whose `keyField` is `key`, or of the first row when
// `keyField` is empty; "<no row>" when there is none.
QVariant storedValue(const QString &folder, const QString &table, const QString &keyField, const QVariant &key,
                     const QString &field);

}  // namespace kv::test
