#pragma once
// The program-wide values that every area reads: the program folder, the
// logged-in user's access level, whether the pay-sheet form is open and
// whether its posting went ahead, and the main window's fields (open
// payroll, user name, English flag), which the main window supplies through
// the MainWindowFields interface so that no area needs to include the main
// window. What one form tells a form it opens is handed to that form's
// constructor, not kept here.

#include <QString>

namespace kv::data {

// The working folder at launch, without a trailing separator; set once.
extern QString ProgramFolder;
// The logged-in user's access level, 1 to 5; set only by the log-in dialog.
extern int UserLevel;
// The pay-sheet form exists. Read by forms that the pay-sheet form does not
// open (the employee form, the dismissal) and by the pay-sheet table's
// new-row rule.
extern bool PaySheetOpen;
// Set by the posting when it completes, cleared by the last warning; the
// period close reads it after the warning form, whose button runs the
// posting, has returned.
extern bool PostingSucceeded;

class MainWindowFields {
public:
    virtual ~MainWindowFields() = default;
    virtual QString Stelsel() const = 0;       // open payroll's name; "" when none
    virtual void SetStelsel(const QString &name) = 0;
    virtual QString Gebruiker() const = 0;     // logged-in user's name
    virtual void SetGebruiker(const QString &name) = 0;
    virtual bool Eng() const = 0;              // English user interface
    virtual bool LabourCosting() const = 0;
    virtual void SetLabourCosting(bool on) = 0;
    virtual bool DeductionReport() const = 0;
    virtual void SetDeductionReport(bool on) = 0;
    virtual void ClosePayroll() = 0;           // the main window's close-payroll command
    // Shows the open payroll's work buttons, with the company name as caption.
    virtual void SwitchToPayrollOpen(const QString &companyName) = 0;
    virtual void Repaint() = 0;                // lets the window show a change at once
};

// The main window's fields; a stand-in that only stores values when no main
// window exists (tests of single forms).
MainWindowFields &mainWindow();
void setMainWindow(MainWindowFields *window);

// The folder of the open payroll ("" when none).
QString payrollFolder();
// The program-wide settings file, "Kovaldi.ini" in the program folder.
QString programSettingsPath();

}  // namespace kv::data
