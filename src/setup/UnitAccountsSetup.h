#pragma once
// The accounts hub "Accounts Setup": one button per form that sets a field
// of all twenty accounts on one page. Each button creates its form, hides
// the hub while the form is shown modally, frees the form and shows the hub
// again. English only, no data of its own.

#include "platform/ui/Forms.h"

#include <functional>

class QPushButton;

namespace kv::setup {

class TFormAccoutsSetup : public kv::ui::Form {
    Q_OBJECT
public:
    explicit TFormAccoutsSetup(QWidget *parent = nullptr);

    void Button1Click();  // "Account Name Setup"
    void Button8Click();  // "New Period Reset"
    void Button9Click();  // "Account Type Setup"
    void Button4Click();  // "PAYE Setup"
    void Button2Click();  // "SDL Setup"
    void Button3Click();  // "UIF Setup"
    void Button5Click();  // "ETI Account Setup"
    void Button7Click();  // "ETI Calc Setup"
    void SpeedButton2Click();  // "Close"

    // Whether the hub is hidden behind a form it opened.
    bool hiddenBehindChild() const { return m_hidden; }

    QPushButton *Button1 = nullptr, *Button8 = nullptr, *Button9 = nullptr, *Button4 = nullptr;
    QPushButton *Button2 = nullptr, *Button3 = nullptr, *Button5 = nullptr, *Button7 = nullptr;
    QPushButton *SpeedButton2 = nullptr;

private:
    // Hides the hub, runs `showChild` and shows the hub again, also when the
    // child ends with an error.
    void whileHidden(const std::function<void()> &showChild);

    bool m_hidden = false;
};

// The setup hub's "Accounts Setup": shows the hub modally and frees it.
void showAccountsSetup(QWidget *parent);

}  // namespace kv::setup
