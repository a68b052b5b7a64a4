#pragma once
// The setup hub "Setup": one button per setup form of the payroll, and a
// button that switches the hub between opening the forms and opening their
// tutorials. In setup mode a button creates its form, hides the hub while
// the form is shown modally, frees the form and shows the hub again; in
// tutorial mode it opens the form's tutorial video, or the maker's website,
// with the desktop. The addresses are settings of the installation:
// [Addresses] of the program's settings file, the keys named by
// tutorialAddressKey(); an empty one opens nothing. English only.
//
// Caller (the main window's "&Setup"):
//   setup::showSetupHub(this);

#include "platform/ui/Forms.h"

#include <QString>

#include <functional>

class QPushButton;

namespace kv::setup {

// Opens an address with the desktop (os::OpenWithDesktop unless replaced).
extern std::function<void(const QString &)> OpenAddress;

class TFormSetup : public ui::Form {
    Q_OBJECT
public:
    explicit TFormSetup(QWidget *parent = nullptr);

    void Button1Click();  // "General Setup"
    void Button2Click();  // "Job Titles Setup"
    void Button3Click();  // "Pay Periods Setup"
    void Button4Click();  // "Overtime Calculation"
    void Button5Click();  // "Mandatory Setup"
    void Button6Click();  // "Setup Tutorials" / "Setup": switches the mode
    void Button7Click();  // "Piecework Setup"
    void Button8Click();  // "Accounts Setup"
    void Button9Click();  // "Leave Setup"
    void CloseClick();    // "Close"

    bool Tutorial() const { return m_tutorial; }
    // Whether the hub is hidden behind a form it opened.
    bool hiddenBehindChild() const { return m_hidden; }
    // Buttons 1 to 9.
    QPushButton *button(int number) const;

    QPushButton *Button1 = nullptr, *Button2 = nullptr, *Button3 = nullptr, *Button4 = nullptr;
    QPushButton *Button5 = nullptr, *Button6 = nullptr, *Button7 = nullptr, *Button8 = nullptr;
    QPushButton *Button9 = nullptr;
    QPushButton *CloseButton = nullptr;

private:
    void showMode();
    // Setup mode: hides the hub and runs `showChild`; tutorial mode: opens
    // the address of button `number`.
    void run(int number, const std::function<void()> &showChild);
    void whileHidden(const std::function<void()> &showChild);

    bool m_tutorial = false;
    bool m_hidden = false;
};

// The key of [Addresses] that holds the tutorial address of button 1 to 5,
// or "Website" (the maker's website) for buttons 7 to 9.
QString tutorialAddressKey(int button);

// The main window's "&Setup": shows the hub modally and frees it.
void showSetupHub(QWidget *parent);

}  // namespace kv::setup
