#pragma once
// A test payroll shared by a test suite, with the open payroll named in a
// main window stand-in (English by default), access level 5, cheap password
// hashes and no service code set before each test.

#include "data/Globals.h"
#include "data/login/PasswordHash.h"
#include "platform/ini/IniFile.h"
#include "platform/store/Table.h"
#include "support/TestMainWindow.h"
#include "support/TestPayroll.h"

#include <gtest/gtest.h>

#include <memory>

namespace kv::setup::test {

class CompanyFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_payroll = new kv::test::TestPayroll();
        data::setHashIterationsForTests(1000);
    }
    static void TearDownTestSuite()
    {
        data::setHashIterationsForTests(0);
        delete s_payroll;
        s_payroll = nullptr;
    }

    void SetUp() override
    {
        data::ProgramFolder = s_payroll->programFolder();
        data::UserLevel = 5;
        m_window = std::make_unique<kv::test::TestMainWindow>(true);
        dialogs().clear();
        ini::IniFile(data::programSettingsPath()).EraseSection(QStringLiteral("Security"));
        ini::IniFile(data::programSettingsPath()).EraseSection(QStringLiteral("Addresses"));
    }

    void TearDown() override
    {
        s_payroll->formdata().closeAll();
        m_window.reset();
        EXPECT_EQ(dialogs().problems(), QString());
    }

    static ui::ScriptedDialogs &dialogs() { return s_payroll->dialogs(); }
    static data::TFormdata &dm() { return s_payroll->formdata(); }
    void setEnglish(bool english) { m_window->english = english; }

    // A fresh cursor on a table of the payroll, at its first row.
    static std::unique_ptr<store::Table> read(const QString &table)
    {
        auto t = std::make_unique<store::Table>();
        t->SetDatabaseName(s_payroll->payrollFolder());
        t->SetTableName(table);
        t->Open();
        t->First();
        return t;
    }

    static inline kv::test::TestPayroll *s_payroll = nullptr;
    std::unique_ptr<kv::test::TestMainWindow> m_window;
};

}  // namespace kv::setup::test
