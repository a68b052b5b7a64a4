#pragma once
// A payroll from the template with a users table the test fills, a main
// window stand-in that records what the log-in does to it, and cheap hashes.

#include "data/Globals.h"
#include "support/TestPayroll.h"

#include <QString>

#include <gtest/gtest.h>

#include <ostream>

// Readable QString values in failure messages.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace kv::test {

class RecordingMainWindow : public data::MainWindowFields {
public:
    QString Stelsel() const override { return stelsel; }
    void SetStelsel(const QString &name) override { stelsel = name; }
    QString Gebruiker() const override { return gebruiker; }
    void SetGebruiker(const QString &name) override { gebruiker = name; }
    bool Eng() const override { return eng; }
    bool LabourCosting() const override { return false; }
    void SetLabourCosting(bool) override {}
    bool DeductionReport() const override { return false; }
    void SetDeductionReport(bool) override {}
    void ClosePayroll() override { ++closedPayroll; }
    void SwitchToPayrollOpen(const QString &) override {}
    void Repaint() override { ++repaints; }

    QString stelsel = QStringLiteral("TOETS");
    QString gebruiker;
    bool eng = false;
    int closedPayroll = 0;
    int repaints = 0;
};

struct UserRow {
    QString name;
    QString password;  // hashed when stored; "" stores an empty field
    int level;
};

class LoginTest : public ::testing::Test {
protected:
    LoginTest();
    ~LoginTest() override;

    // Replaces every row of WAGWOORD, bypassing the user list's rules.
    void setUsers(const QList<UserRow> &rows);
    // The stored rows as (name, stored password, level), in table order.
    QList<UserRow> storedUsers();
    // Every file of the program folder (payrolls included) holding `text`
    // as UTF-8 or UTF-16 bytes.
    QStringList filesHolding(const QString &text) const;

    TestPayroll payroll;
    RecordingMainWindow window;
};

}  // namespace kv::test
