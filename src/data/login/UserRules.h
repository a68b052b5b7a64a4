#pragma once
// The rules that a row of the payroll's user table (`WAGWOORD`) keeps when
// it is posted from the user list, and the level-5 user that the list
// re-creates. They hold for the cursor that a UserTableRules object guards,
// through that cursor's BeforePost event; a refused post throws a
// KovaldiError with the message and the row stays in edit.

#include "platform/store/Table.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace kv::data {

// The longest password the log-in dialog's edit takes.
inline constexpr int kMaxPasswordLength = 10;
// The name of the level-5 user that the user list re-creates.
inline constexpr char kDefaultLevel5User[] = "Gebruiker5";

bool isAccessLevel(int level);  // 1 to 5
// Whether a row of `users` has `Toegang` 5 (posts a pending edit and walks
// the cursor from its first row).
bool hasLevel5User(store::DataSet &users);

// The refusals, in the language of the main window's English flag.
QString emptyPasswordMessage();
QString passwordTooLongMessage();
QString sharedPasswordMessage();
QString accessLevelMessage();

class UserTableRules {
public:
    // Hooks the checks into the cursor's events; the destructor puts the
    // cursor's previous handlers back.
    explicit UserTableRules(store::Table &users);
    ~UserTableRules();
    UserTableRules(const UserTableRules &) = delete;
    UserTableRules &operator=(const UserTableRules &) = delete;

    store::Table &users() const { return m_users; }

    // A password typed for the current row: the cursor goes into Edit (Insert
    // when the table is empty) and `Wagwoord` takes its hash. The typed text
    // is kept until the row is posted or cancelled, for the checks on post.
    void setTypedPassword(const QString &plain);
    bool passwordTyped() const { return m_typed.has_value(); }

    // Why the current record may not be posted; "" when it may. The access
    // level must be 1 to 5; a typed password must not be empty, longer than
    // the log-in takes, or the password of another row; a row without a
    // typed password must already hold a hash.
    QString refusal() const;

    // Appends the default level-5 user and posts it, its password hash
    // copied from `hash` (the initial-password setting) or made from the
    // typed `plain`.
    void appendLevel5UserWithHash(const QString &hash);
    void appendLevel5UserWithPassword(const QString &plain);

private:
    struct SavedEvent {
        store::DataSetEvent *slot;
        store::DataSetEvent previous;
    };

    void hook(store::DataSetEvent &slot, bool before, std::function<void()> handler);
    void beforePost();
    void appendLevel5User();
    bool anotherRowHasPassword(const QString &plain) const;

    store::Table &m_users;
    std::optional<QString> m_typed;
    std::vector<SavedEvent> m_saved;
};

// Asks the clerk for the password of the re-created level-5 user: true with
// the typed password, false when the clerk cancels.
using AskLevel5Password = std::function<bool(QString &plain)>;

// Step 1 of closing the user list: when no row has level 5, appends the
// default level-5 user with the initial-password setting's hash or, without
// that setting, with the password that `askPassword` gives. Returns whether a
// user was added; Abort() when the clerk cancels.
bool ensureLevel5User(UserTableRules &rules, const AskLevel5Password &askPassword);

}  // namespace kv::data
