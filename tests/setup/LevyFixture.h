/*
 * Gives a test a payroll built in SetUp and destroyed in TearDown, so a change to an account or a
 * pay sheet ends with the test that made it. The table helpers go through own(), which opens a
 * cursor local to one call, and leave the payroll's shared form data alone. The ini and file
 * helpers take a full path, built by payrollFile() or programFile(), and work on the file itself.
 * Lookups that find nothing return a marker instead of failing, so tests can check for absence.
 */
#pragma once
// A fresh payroll per test with the chart, the pay sheets and the code list
// at hand, and helpers to set and read accounts, pay sheets and the
// payroll's settings files.

#include "data/AccountSlots.h"
#include "data/Globals.h"
#include "data/PayRun.h"
#include "platform/ini/IniFile.h"
#include "platform/store/Field.h"
#include "platform/store/Table.h"
#include "support/TestPayroll.h"

#include <QDir>
#include <QFile>
#include <QVariant>

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <utility>

namespace kv::setup::test {

using Values = std::initializer_list<std::pair<const char *, QVariant>>;

class LevyFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The payroll has to exist first, because the program folder on the next line and every
        // accessor below are taken from it.
        m_payroll = std::make_unique<kv::test::TestPayroll>();
        data::ProgramFolder = m_payroll->programFolder();
        data::mainWindow().SetStelsel(QStringLiteral("TOETS"));
        data::UserLevel = 5;
        data::resetPayRunState();
    }
    void TearDown() override
    {
        // This has to run before the reset below, since dialogs() reaches through m_payroll.
        EXPECT_EQ(dialogs().problems(), QString());
        m_payroll.reset();
        data::resetPayRunState();
    }

    kv::test::TestPayroll &payroll() { return *m_payroll; }
    ui::ScriptedDialogs &dialogs() { return m_payroll->dialogs(); }
    data::TFormdata &fd() { return m_payroll->formdata(); }

    // A table of the payroll on a cursor of its own.
    void own(store::Table &t, const char *table, const char *index = nullptr)
    {
        t.SetDatabaseName(m_payroll->payrollFolder());
        t.SetTableName(QString::fromUtf8(table));
        // With a null index no index name is set on the table.
        if (index)
            t.SetIndexName(QString::fromUtf8(index));
        t.Open();
    }

    void setAccount(int no, Values values)
    {
        store::Table t;
        own(t, "REKENING");
        // A failed ASSERT leaves this helper but not the calling test, which goes on with the
        // account unchanged and the failure recorded.
        ASSERT_TRUE(t.Locate(QStringLiteral("No"), no)) << no;
        t.Edit();
        for (const auto &[field, value] : values)
            t.FieldByName(QLatin1String(field)).SetValue(value);
        t.Post();
    }
    void setEveryAccount(Values values)
    {
        for (int no = 1; no <= data::kAccountCount; ++no)
            setAccount(no, values);
    }
    QVariant account(int no, const char *field)
    {
        store::Table t;
        own(t, "REKENING");
        // An account that is not there gives an invalid QVariant.
        return t.Locate(QStringLiteral("No"), no) ? t.FieldByName(QLatin1String(field)).Value() : QVariant();
    }
    void removeAccount(int no)
    {
        store::Table t;
        own(t, "REKENING");
        ASSERT_TRUE(t.Locate(QStringLiteral("No"), no));
        t.Delete();
    }

    // A pay sheet whose slots hold "Oud n" and the code "9nnn".
    void addSheet(int number, bool ownSetup)
    {
        store::Table t;
        own(t, "BSTAAT");
        t.Append();
        t.FieldByName(QStringLiteral("Nommer")).SetAsInteger(number);
        t.FieldByName(QStringLiteral("Opstelling")).SetAsBoolean(ownSetup);
        for (int a = 1; a <= data::kAccountCount; ++a) {
            t.FieldByName(data::slotDescriptionField(a)).SetAsString(QStringLiteral("Oud %1").arg(a));
            // The number is padded to three digits, so slot 7 gets the code "9007" and slot 12
            // gets "9012".
            t.FieldByName(data::slotCodeField(a)).SetAsString(QStringLiteral("9%1").arg(a, 3, 10, QLatin1Char('0')));
        }
        t.Post();
    }
    QString sheet(int number, const QString &field)
    {
        store::Table t;
        own(t, "BSTAAT");
        return t.Locate(QStringLiteral("Nommer"), number) ? t.FieldByName(field).AsString() : QStringLiteral("<none>");
    }

    QString payrollFile(const char *name) { return QDir(m_payroll->payrollFolder()).filePath(QString::fromUtf8(name)); }
    QString programFile(const char *name) { return QDir(m_payroll->programFolder()).filePath(QString::fromUtf8(name)); }
    static QString read(const QString &path, const char *section, const char *key)
    {
        return ini::IniFile(path).ReadString(QString::fromUtf8(section), QString::fromUtf8(key), QStringLiteral("<none>"));
    }
    static void write(const QString &path, const char *section, const char *key, const char *value)
    {
        ini::IniFile(path).WriteString(QString::fromUtf8(section), QString::fromUtf8(key), QString::fromUtf8(value));
    }
    static QByteArray contents(const QString &path)
    {
        QFile f(path);
        // A file that cannot be opened reads as "<absent>", so it differs from an empty file.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
    }

private:
    std::unique_ptr<kv::test::TestPayroll> m_payroll;
};

}  // namespace kv::setup::test
