#pragma once
// A stand-in for the main window's fields in tests: the payroll's name and
// the English flag are set by the test; the window installs itself while it
// lives.

#include "data/Globals.h"

#include <QString>

namespace kv::test {

class TestMainWindow : public data::MainWindowFields {
public:
    explicit TestMainWindow(bool english = true, const QString &stelsel = QStringLiteral("TOETS"))
        : english(english), stelsel(stelsel)
    {
        data::setMainWindow(this);
    }
    ~TestMainWindow() override { data::setMainWindow(nullptr); }

    QString Stelsel() const override { return stelsel; }
    void SetStelsel(const QString &name) override { stelsel = name; }
    QString Gebruiker() const override { return gebruiker; }
    void SetGebruiker(const QString &name) override { gebruiker = name; }
    bool Eng() const override { return english; }
    bool LabourCosting() const override { return false; }
    void SetLabourCosting(bool) override {}
    bool DeductionReport() const override { return false; }
    void SetDeductionReport(bool) override {}
    void ClosePayroll() override {}
    void SwitchToPayrollOpen(const QString &) override {}
    void Repaint() override {}

    bool english;
    QString stelsel;
    QString gebruiker;
};

}  // namespace kv::test
