/*
 * Offers a column of buttons, each opening one setup form modally over the hub. The constructor
 * creates the buttons and connects them to their click methods; those that open a form pass a
 * small function to whileHidden, which puts the hub out of sight, runs it and brings the hub back.
 * Control returns to the hub's own modal loop after each form, until "Close" sets a modal result.
 */
#include "setup/UnitAccountsSetup.h"

#include "platform/ui/ErrorDisplay.h"
#include "setup/UnitAccountName.h"
#include "setup/UnitAccountTypeSetup.h"
#include "setup/UnitETICalcSetup.h"
#include "setup/UnitETISetup.h"
#include "setup/UnitPAYESetup.h"
#include "setup/UnitPeriodReset.h"
#include "setup/UnitSDLSetup.h"
#include "setup/UnitUIFSeup.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace kv::setup {

TFormAccoutsSetup::TFormAccoutsSetup(QWidget *parent) : kv::ui::Form(parent)
{
    setObjectName(QStringLiteral("FormAccoutsSetup"));
    SetCaption(QStringLiteral("Accounts Setup"));
    auto *column = new QVBoxLayout(this);
    // The order of the calls below is the order of the buttons on the page, which does not follow
    // their numbers. The hub is the parent and owns each button; the members only point to them.
    auto add = [&](const char *text) {
        auto *button = new QPushButton(QString::fromUtf8(text), this);
        column->addWidget(button);
        return button;
    };
    Button1 = add("Account Name Setup");
    Button8 = add("New Period Reset");
    Button9 = add("Account Type Setup");
    Button4 = add("PAYE Setup");
    Button2 = add("SDL Setup");
    Button3 = add("UIF Setup");
    Button5 = add("ETI Account Setup");
    Button7 = add("ETI Calc Setup");
    SpeedButton2 = add("Close");

    using kv::ui::connectGuarded;
    // The connections come after all buttons are assigned, since the members are null before that.
    connectGuarded(Button1, &QPushButton::clicked, this, &TFormAccoutsSetup::Button1Click);
    connectGuarded(Button8, &QPushButton::clicked, this, &TFormAccoutsSetup::Button8Click);
    connectGuarded(Button9, &QPushButton::clicked, this, &TFormAccoutsSetup::Button9Click);
    connectGuarded(Button4, &QPushButton::clicked, this, &TFormAccoutsSetup::Button4Click);
    connectGuarded(Button2, &QPushButton::clicked, this, &TFormAccoutsSetup::Button2Click);
    connectGuarded(Button3, &QPushButton::clicked, this, &TFormAccoutsSetup::Button3Click);
    connectGuarded(Button5, &QPushButton::clicked, this, &TFormAccoutsSetup::Button5Click);
    connectGuarded(Button7, &QPushButton::clicked, this, &TFormAccoutsSetup::Button7Click);
    connectGuarded(SpeedButton2, &QPushButton::clicked, this, &TFormAccoutsSetup::SpeedButton2Click);
}

// Hiding a dialog ends its modal loop, so the hub is made invisible and
// inert instead of being hidden while its form is shown.
void TFormAccoutsSetup::whileHidden(const std::function<void()> &showChild)
{
    // The destructor does the restoring, so it runs both on a normal return and when showChild
    // throws. It is set up before the first change, so that no step below can leave the hub
    // invisible or disabled.
    struct Restore {
        TFormAccoutsSetup *hub;
        ~Restore()
        {
            hub->setWindowOpacity(1.0);
            hub->setEnabled(true);
            hub->m_hidden = false;
        }
    } restore{this};
    // Set before the child is created, so hiddenBehindChild() is already true while the child's
    // constructor runs.
    m_hidden = true;
    // Opacity alone changes only how the window looks; disabling it is what stops its buttons from
    // reacting.
    setEnabled(false);
    setWindowOpacity(0.0);
    showChild();
}

// In this and the following handlers the hub is passed as parent, and the call returns only when
// the child form has ended. For "Account Name Setup" the path is Button1Click, whileHidden,
// showAccountName, then the destructor of Restore.
void TFormAccoutsSetup::Button1Click() { whileHidden([this] { showAccountName(this); }); }
void TFormAccoutsSetup::Button8Click() { whileHidden([this] { showPeriodReset(this); }); }
void TFormAccoutsSetup::Button9Click() { whileHidden([this] { showAccountTypeSetup(this); }); }
void TFormAccoutsSetup::Button4Click() { whileHidden([this] { showPAYESetup(this); }); }
void TFormAccoutsSetup::Button2Click() { whileHidden([this] { showSDLSetup(this); }); }
void TFormAccoutsSetup::Button3Click() { whileHidden([this] { showUIFSetup(this); }); }
void TFormAccoutsSetup::Button5Click() { whileHidden([this] { showETISetup(this); }); }
void TFormAccoutsSetup::Button7Click() { whileHidden([this] { showETICalcSetup(this); }); }
void TFormAccoutsSetup::SpeedButton2Click() { SetModalResult(kv::ui::mrClose); }

void showAccountsSetup(QWidget *parent)
{
    // The hub lives on the stack and is destroyed with its buttons when ShowModal returns, so no
    // pointer to it may be kept beyond this call.
    TFormAccoutsSetup hub(parent);
    hub.ShowModal();
}

}  // namespace kv::setup
