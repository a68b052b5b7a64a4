#pragma once
// A payroll made from the template with a few pay sheets, employees and
// work groups, the employee table following the pay sheet as the pay-sheet
// form links it, the regional settings fixed, and helpers to show the
// processing wizard through the program's modal path.

#include "data/Globals.h"
#include "payrun/VerwerkWizF.h"
#include "payrun/VerwerkWizFRun.h"
#include "platform/rtl/Errors.h"
#include "platform/rtl/Regional.h"
#include "support/TestPayroll.h"

#include <QString>
#include <QVariant>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

namespace kv::payrun::test {

using Values = std::initializer_list<std::pair<const char *, QVariant>>;

// The main window's fields with the English flag chosen by the test.
class LanguageWindow : public data::MainWindowFields {
public:
    explicit LanguageWindow(bool english) : m_english(english) {}
    QString Stelsel() const override { return QStringLiteral("TOETS"); }
    void SetStelsel(const QString &) override {}
    QString Gebruiker() const override { return {}; }
    void SetGebruiker(const QString &) override {}
    bool Eng() const override { return m_english; }
    bool LabourCosting() const override { return false; }
    void SetLabourCosting(bool) override {}
    bool DeductionReport() const override { return false; }
    void SetDeductionReport(bool) override {}
    void ClosePayroll() override {}
    void SwitchToPayrollOpen(const QString &) override {}
    void Repaint() override {}

private:
    bool m_english;
};

// Puts the main window's fields in place for its lifetime.
class ScopedLanguage {
public:
    explicit ScopedLanguage(bool english);
    ~ScopedLanguage();

private:
    LanguageWindow m_window;
};

// A step runner that records each call as "Nommer:step" and can run a
// test's action on the current pay sheet.
class RecordingSteps : public StepRunner {
public:
    struct Log {
        QStringList calls;
        std::function<void(ProcessStep, data::TFormdata &)> action;
    };
    explicit RecordingSteps(Log &log) : m_log(log) {}
    void run(ProcessStep step, data::TFormdata &module, const ProcessSettings &, const ProgressTick &tick) override;

private:
    Log &m_log;
};

QString stepName(ProcessStep step);

class WizardTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    static data::TFormdata &fd() { return s_payroll->formdata(); }
    static ui::ScriptedDialogs &dialogs() { return s_payroll->dialogs(); }
    static kv::test::TestPayroll &payroll() { return *s_payroll; }
    static QString payrollFile(const QString &name);
    static QString programFile(const QString &name);

    // Rows written before the wizard exists (tables closed again).
    static void addSheet(int number, const QString &name, Values values = {});
    static void addEmployee(int number, Values values = {});
    static void addGroup(const QString &name);
    static void setCompany(Values values);
    static void setAccount(int account, Values values);
    static void setPeriod(int number, const QDate &begin, const QDate &end);
    static void writeSetting(const QString &file, const QString &section, const QString &key, const QString &value);
    static QString readSetting(const QString &path, const QString &section, const QString &key);

    // A stored field of a pay sheet, employee or the company, read through a cursor of its own.
    static QVariant stored(const QString &table, const QString &keyField, const QVariant &key, const QString &field);
    static QVariant sheet(int number, const QString &field) { return stored("BSTAAT", "Nommer", number, field); }
    static QVariant company(const QString &field) { return stored("FIRMA", QString(), QVariant(), field); }

    // The tables the pay-sheet form keeps open while the wizard runs.
    static void openPaySheetTables();

    // Shows the wizard modally; `drive` runs while it is shown, then the
    // hook ends the modal run (the closing handler runs).
    static void showAndDrive(TVerwerkWizForm &wizard, const std::function<void()> &drive);

private:
    static kv::test::TestPayroll *s_payroll;
    rtl::RegionalOverride m_regional{{QLatin1Char('.'), QLatin1Char(','), QStringLiteral("yyyy/MM/dd")}};
};

}  // namespace kv::payrun::test
