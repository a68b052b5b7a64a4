#pragma once
// The fixture of the employee form's tests: a payroll with a few employees,
// the tables the main menu opens for the form, a user at level 5, an empty
// working folder, and the form created and shown on demand.

#include "data/Globals.h"
#include "data/Unitdata.h"
#include "employees/Indiens.h"
#include "employees/OpenEmployeeFile.h"
#include "platform/store/Table.h"
#include "support/TestPayroll.h"

#include <QDir>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace kv::employees::test {

struct Employee {
    int no;
    QString name;
    QString aktief = QStringLiteral("Aktief");
    QString id = QString();
};

class EmployeeFormTest : public ::testing::Test {
protected:
    EmployeeFormTest()
    {
        m_previousFolder = QDir::currentPath();
        QDir::setCurrent(m_work.path());
        data::UserLevel = 5;
        data::PaySheetOpen = false;
        data::mainWindow().SetStelsel(QStringLiteral("TOETS"));
        openEmployeeFileTables(fd());
    }
    ~EmployeeFormTest() override
    {
        m_form.reset();
        QDir::setCurrent(m_previousFolder);
        data::UserLevel = 0;
        data::PaySheetOpen = false;
    }

    data::TFormdata &fd() { return m_payroll.formdata(); }
    ui::ScriptedDialogs &dialogs() { return m_payroll.dialogs(); }
    store::Table &staff() { return *fd().Table12; }
    QString workFile(const QString &name) const { return QDir(m_work.path()).filePath(name); }
    const QString &programFolder() const { return m_payroll.programFolder(); }
    void onModal(ui::ModalHook hook) { m_payroll.onModal(std::move(hook)); }

    void addEmployees(const QList<Employee> &list)
    {
        for (const Employee &e : list) {
            staff().Append();
            staff().FieldByName("Nommer").SetAsInteger(e.no);
            staff().FieldByName("Van & voorletters").SetAsString(e.name);
            staff().FieldByName("Aktief").SetAsString(e.aktief);
            staff().FieldByName("ID nommer").SetAsString(e.id);
            staff().Post();
        }
        staff().First();
    }

    void addPaySheet(int no, const QString &name = QString())
    {
        store::Table &sheets = *fd().Table16;
        sheets.Append();
        sheets.FieldByName("Nommer").SetAsInteger(no);
        sheets.FieldByName("Naam").SetAsString(name);
        sheets.Post();
    }

    // Moves the employee table to the employee with this number.
    void goTo(int no) { ASSERT_TRUE(staff().Locate("Nommer", no)) << no; }
    int current() { return staff().FieldByName("Nommer").AsInteger(); }

    // The employee numbers in the table's current order.
    QList<int> numbersInOrder()
    {
        QList<int> numbers;
        for (staff().First(); !staff().Eof(); staff().Next())
            numbers << staff().FieldByName("Nommer").AsInteger();
        return numbers;
    }

    // The form, created and shown (FormShow and FormActivate have run).
    TFormIndiens &form()
    {
        if (!m_form) {
            m_form = std::make_unique<TFormIndiens>();
            m_form->show();
        }
        return *m_form;
    }
    void closeForm() { m_form.reset(); }

private:
    QTemporaryDir m_work;
    QString m_previousFolder;
    kv::test::TestPayroll m_payroll;
    std::unique_ptr<TFormIndiens> m_form;
};

}  // namespace kv::employees::test
