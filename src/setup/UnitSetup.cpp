/*
 * Shows a column of nine buttons that either open setup forms or, in tutorial mode, open addresses
 * from the program settings. Button 6 flips m_tutorial and showMode redraws the captions and
 * icons. The other eight go through run, which picks between the two actions at the moment of the
 * click. While a setup form is open, the hub stays in its modal loop but is invisible and
 * disabled.
 */
#include "setup/UnitSetup.h"

#include "data/Globals.h"
#include "platform/ini/IniFile.h"
#include "platform/os/Os.h"
#include "platform/ui/ErrorDisplay.h"
#include "setup/UnitAccountsSetup.h"
#include "setup/UnitGeneralSetup.h"
#include "setup/UnitJobTitles.h"
#include "setup/UnitLeaveSetup.h"
#include "setup/UnitMandatorySetup.h"
#include "setup/UnitOvertimeCalc.h"
#include "setup/UnitPayperiods.h"
#include "setup/UnitPieceworkSetup.h"

#include <QApplication>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <array>

namespace kv::setup {

// A replaceable function, so the way an address is opened can be exchanged; run also copes with an
// empty one.
std::function<void(const QString &)> OpenAddress = [](const QString &address) { os::OpenWithDesktop(address); };

namespace {

// The two captions of one button, for setup mode and for tutorial mode.
struct ButtonText {
    const char *setup;
    const char *tutorial;
};

// Buttons 1 to 9.
constexpr std::array<ButtonText, 9> kTexts{{
    {"General Setup", "General Setup Tutorial"},
    {"Job Titles Setup", "Job Titles Setup Tutorial"},
    {"Pay Periods Setup", "Pay Periods Setup Tutorial"},
    {"Overtime Calculation", "Overtime Calculation Tutorial"},
    {"Mandatory Setup", "Mandatory Setup Tutorial"},
    {"Setup Tutorials", "Setup"},
    {"Piecework Setup", "Piecework Setup Tutorial"},
    {"Accounts Setup", "Accounts Setup Tutorial"},
    {"Leave Setup", "Leave Setup Tutorial"},
}};

// The form lives on the stack, so its destructor has run by the time this returns.
template <typename FormType>
void showForm(QWidget *parent)
{
    FormType form(parent);
    form.ShowModal();
}

// The hub's picture: a play sign on the buttons that open a tutorial.
QIcon tutorialPicture()
{
    return QApplication::style()->standardIcon(QStyle::SP_MediaPlay);
}

}  // namespace

// Names the settings key for a button's tutorial. Buttons 7, 8 and 9 share one key; button 6,
// which only switches the mode, and numbers outside 1 to 9 have none.
QString tutorialAddressKey(int button)
{
    switch (button) {
    case 1: return QStringLiteral("GeneralSetupTutorial");
    case 2: return QStringLiteral("JobTitlesSetupTutorial");
    case 3: return QStringLiteral("PayPeriodsSetupTutorial");
    case 4: return QStringLiteral("OvertimeCalculationTutorial");
    case 5: return QStringLiteral("MandatorySetupTutorial");
    case 7:
    case 8:
    case 9: return QStringLiteral("Website");
    default: return QString();
    }
}

TFormSetup::TFormSetup(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("FormSetup"));
    SetCaption(QStringLiteral("Setup"));
    auto *column = new QVBoxLayout(this);
    // Addresses of the members, so that the loop can fill Button1 to Button9 in order.
    std::array<QPushButton **, 9> members{&Button1, &Button2, &Button3, &Button4, &Button5,
                                        &Button6, &Button7, &Button8, &Button9};
    for (std::size_t i = 0; i < members.size(); ++i) {
        *members[i] = new QPushButton(this);
        (*members[i])->setObjectName(QStringLiteral("Button%1").arg(i + 1));
        column->addWidget(*members[i]);
    }
    CloseButton = new QPushButton(QStringLiteral("Close"), this);
    column->addWidget(CloseButton);

    using ui::connectGuarded;
    connectGuarded(Button1, &QPushButton::clicked, this, &TFormSetup::Button1Click);
    connectGuarded(Button2, &QPushButton::clicked, this, &TFormSetup::Button2Click);
    connectGuarded(Button3, &QPushButton::clicked, this, &TFormSetup::Button3Click);
    connectGuarded(Button4, &QPushButton::clicked, this, &TFormSetup::Button4Click);
    connectGuarded(Button5, &QPushButton::clicked, this, &TFormSetup::Button5Click);
    connectGuarded(Button6, &QPushButton::clicked, this, &TFormSetup::Button6Click);
    connectGuarded(Button7, &QPushButton::clicked, this, &TFormSetup::Button7Click);
    connectGuarded(Button8, &QPushButton::clicked, this, &TFormSetup::Button8Click);
    connectGuarded(Button9, &QPushButton::clicked, this, &TFormSetup::Button9Click);
    connectGuarded(CloseButton, &QPushButton::clicked, this, &TFormSetup::CloseClick);
    // Must follow the loop above, because showMode uses every button without a null test.
    showMode();
}

QPushButton *TFormSetup::button(int number) const
{
    const std::array<QPushButton *, 9> buttons{Button1, Button2, Button3, Button4, Button5,
                                               Button6, Button7, Button8, Button9};
    // Numbers start at 1, so button 1 is index 0; a number outside 1 to 9 gives null before the
    // array is read.
    return number >= 1 && number <= 9 ? buttons[std::size_t(number - 1)] : nullptr;
}

void TFormSetup::showMode()
{
    for (int number = 1; number <= 9; ++number) {
        const ButtonText &text = kTexts[std::size_t(number - 1)];
        QPushButton *b = button(number);
        // Button 6 names the mode it leads to: "Setup Tutorials" in setup mode, "Setup" in
        // tutorial mode.
        b->setText(QString::fromUtf8(m_tutorial ? text.tutorial : text.setup));
        // Tutorial mode marks the buttons that open a tutorial; setup mode
        // marks only the switch to the tutorials.
        const bool marked = number == 6 ? !m_tutorial : m_tutorial;
        b->setIcon(marked ? tutorialPicture() : QIcon());
    }
}

// Hiding a dialog ends its modal loop, so the hub is made invisible and
// inert instead of being hidden while its form is shown.
void TFormSetup::whileHidden(const std::function<void()> &showChild)
{
    // Undoes the changes below when the function ends, also when showChild throws; otherwise the
    // hub would stay invisible and refuse input while its modal loop goes on.
    struct Restore {
        TFormSetup *hub;
        ~Restore()
        {
            hub->setWindowOpacity(1.0);
            hub->setEnabled(true);
            hub->m_hidden = false;
        }
    } restore{this};
    m_hidden = true;
    setEnabled(false);
    setWindowOpacity(0.0);
    showChild();
}

// In tutorial mode showChild is not called; the button number selects the address instead.
void TFormSetup::run(int number, const std::function<void()> &showChild)
{
    if (!m_tutorial) {
        whileHidden(showChild);
        return;
    }
    // Read again at each click, so a changed address takes effect without reopening the hub.
    const QString address = ini::IniFile(data::programSettingsPath())
                                .ReadString(QStringLiteral("Addresses"), tutorialAddressKey(number), QString());
    // With no address stored, the click does nothing.
    if (!address.isEmpty() && OpenAddress)
        OpenAddress(address);
}

void TFormSetup::Button1Click() { run(1, [this] { showForm<TFormGeneralSetup>(this); }); }
void TFormSetup::Button2Click() { run(2, [this] { showForm<TFormJobTitles>(this); }); }
void TFormSetup::Button3Click() { run(3, [this] { showForm<TFormPayPeriods>(this); }); }
void TFormSetup::Button4Click() { run(4, [this] { showForm<TFormOvertimeCalc>(this); }); }
void TFormSetup::Button5Click() { run(5, [this] { showForm<TFormMandatorySetup>(this); }); }

// Does not go through run, as it has to work in both modes.
void TFormSetup::Button6Click()
{
    m_tutorial = !m_tutorial;
    showMode();
}

void TFormSetup::Button7Click() { run(7, [this] { showForm<TFormPieceworkSetup>(this); }); }
void TFormSetup::Button8Click() { run(8, [this] { showAccountsSetup(this); }); }
void TFormSetup::Button9Click() { run(9, [this] { showLeaveSetup(this); }); }
void TFormSetup::CloseClick() { SetModalResult(ui::mrClose); }

// Returns only when the hub has been closed.
void showSetupHub(QWidget *parent)
{
    TFormSetup hub(parent);
    hub.ShowModal();
}

}  // namespace kv::setup
