#pragma once
// The user list of the open payroll (`WAGWOORD`): users, their passwords and
// access levels, kept by a level-5 user. Closing the list makes sure that a
// level-5 user exists and asks for a log-in again; a refused log-in closes
// the payroll. Passwords are never shown: the grid masks its password
// column, and a new password is typed into a password edit and posted as a
// hash (UserTableRules checks every post).

#include "data/login/UserRules.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Forms.h"

#include <QHash>

#include <memory>

class QCloseEvent;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace kv::shell {

class TFormwagw : public ui::Form {
    Q_OBJECT
public:
    explicit TFormwagw(QWidget *parent = nullptr);
    ~TFormwagw() override;

    void SpeedButton1Click();
    void BitBtn1Click();
    // Hands the text of NewPassword (when it was changed) to the current row.
    void NewPasswordDone();
    data::UserTableRules *rules() const { return m_rules.get(); }
    // The list has no close box: the desktop's close takes the road of OK.
    void CloseForDesktop() override;

    QLabel *Label1 = nullptr;
    ui::DBLookupComboBox *DBLookupComboBox1 = nullptr;
    QLabel *LevelDescription = nullptr;  // the description of the current row's level
    ui::DBNavigator *DBNavigator1 = nullptr;
    ui::DBGrid *DBGrid1 = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QLabel *NewPasswordLabel = nullptr;
    QLineEdit *NewPassword = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QPushButton *BitBtn1 = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    void FormCreate();
    void FormDestroy();
    void loadLevelDescriptions();
    bool gridIsReading() const;
    void usersChanged();
    void usersStateChanged();
    void showLevelDescription();
    void forgetNewPassword();
    void navigatorAction(ui::NavigateBtn which);
    void logInAgain();

    std::unique_ptr<data::UserTableRules> m_rules;
    QHash<int, QString> m_levelNames;
    bool m_closing = false;
};

// The main window's "&Change Passwords" command (its Wagwoorde1Click): the
// user list for a level-5 user; every other level gets "Access level too
// low" ("Toegangsvlak te laag").
void openUserList();

// The help text of Memo1.
QString userListHelpText();

// The question for the password of the level-5 user that closing the list
// re-creates (see data::ensureLevel5User): asked again, with the refusal,
// while the typed password is empty or longer than the log-in takes; false
// when the clerk cancels.
bool askLevel5Password(QString &plain);

}  // namespace kv::shell
