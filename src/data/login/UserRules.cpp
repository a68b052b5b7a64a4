#include "data/login/UserRules.h"

#include "data/Globals.h"
#include "data/login/PasswordHash.h"
#include "data/login/SecuritySettings.h"
#include "platform/rtl/Errors.h"

namespace kv::data {

namespace {

const QString kName = QStringLiteral("Gebruiker");
const QString kPassword = QStringLiteral("Wagwoord");
const QString kLevel = QStringLiteral("Toegang");

QString byLanguage(const char *english, const char *afrikaans)
{
    return QString::fromUtf8(mainWindow().Eng() ? english : afrikaans);
}

}  // namespace

bool isAccessLevel(int level)
{
    return level >= 1 && level <= 5;
}

bool hasLevel5User(store::DataSet &users)
{
    for (users.First(); !users.Eof(); users.Next())
        if (!users.FieldByName(kLevel).IsNull() && users.FieldByName(kLevel).AsInteger() == 5)
            return true;
    return false;
}

QString emptyPasswordMessage()
{
    return byLanguage("The password may not be empty - type a password for the user.",
                      "Die wagwoord mag nie leeg wees nie - tik 'n wagwoord vir die gebruiker in.");
}

QString passwordTooLongMessage()
{
    return byLanguage("The password may be at most 10 characters long.",
                      "Die wagwoord mag hoogstens 10 karakters lank wees.");
}

QString sharedPasswordMessage()
{
    return byLanguage("Another user already has this password - choose another one.",
                      "'n Ander gebruiker het reeds hierdie wagwoord - kies 'n ander een.");
}

QString accessLevelMessage()
{
    return byLanguage("The access level must be 1 to 5.", "Die toegangsvlak moet 1 tot 5 wees.");
}

// ---------------------------------------------------------------- UserTableRules

UserTableRules::UserTableRules(store::Table &users) : m_users(users)
{
    hook(m_users.BeforePost, true, [this] { beforePost(); });
    for (store::DataSetEvent *slot : {&m_users.AfterEdit, &m_users.AfterInsert, &m_users.AfterPost,
                                      &m_users.AfterCancel, &m_users.AfterDelete, &m_users.AfterClose})
        hook(*slot, false, [this] { m_typed.reset(); });
}

UserTableRules::~UserTableRules()
{
    for (SavedEvent &saved : m_saved)
        *saved.slot = std::move(saved.previous);
}

void UserTableRules::hook(store::DataSetEvent &slot, bool before, std::function<void()> handler)
{
    store::DataSetEvent previous = slot;
    m_saved.push_back({&slot, previous});
    slot = [previous, handler, before](store::DataSet &ds) {
        if (before)
            handler();
        if (previous)
            previous(ds);
        if (!before)
            handler();
    };
}

void UserTableRules::setTypedPassword(const QString &plain)
{
    m_users.Edit();
    m_users.FieldByName(kPassword).SetAsString(hashPassword(plain));
    m_typed = plain;
}

QString UserTableRules::refusal() const
{
    const store::Field &level = m_users.FieldByName(kLevel);
    if (level.IsNull() || !isAccessLevel(level.AsInteger()))
        return accessLevelMessage();
    if (!m_typed)
        return isPasswordHash(m_users.FieldByName(kPassword).AsString()) ? QString() : emptyPasswordMessage();
    if (m_typed->isEmpty())
        return emptyPasswordMessage();
    if (m_typed->size() > kMaxPasswordLength)
        return passwordTooLongMessage();
    if (anotherRowHasPassword(*m_typed))
        return sharedPasswordMessage();
    return QString();
}

void UserTableRules::beforePost()
{
    const QString why = refusal();
    if (!why.isEmpty())
        throw KovaldiError(why);
}

bool UserTableRules::anotherRowHasPassword(const QString &plain) const
{
    // A cursor of its own, so that the row being edited stays where it is.
    store::Table others(QStringLiteral("UserRulesOthers"));
    others.SetDatabaseName(m_users.DatabaseName());
    others.SetTableName(m_users.TableName());
    if (m_users.hasLayout())
        others.SetLayout(m_users.declaredLayout());
    others.SetReadOnly(true);
    others.Open();
    const store::Bookmark self =
        m_users.State() == store::DataSetState::Edit ? m_users.GetBookmark() : store::Bookmark(-1);
    for (others.First(); !others.Eof(); others.Next())
        if (others.GetBookmark() != self && verifyPassword(plain, others.FieldByName(kPassword).AsString()))
            return true;
    return false;
}

void UserTableRules::appendLevel5User()
{
    m_users.Append();
    m_users.FieldByName(kName).SetAsString(QString::fromLatin1(kDefaultLevel5User));
    m_users.FieldByName(kLevel).SetAsInteger(5);
}

void UserTableRules::appendLevel5UserWithHash(const QString &hash)
{
    appendLevel5User();
    m_users.FieldByName(kPassword).SetAsString(hash);
    m_users.Post();
}

void UserTableRules::appendLevel5UserWithPassword(const QString &plain)
{
    appendLevel5User();
    setTypedPassword(plain);
    m_users.Post();
}

bool ensureLevel5User(UserTableRules &rules, const AskLevel5Password &askPassword)
{
    if (hasLevel5User(rules.users()))
        return false;
    const QString initial = initialPasswordHash();
    if (!initial.isEmpty()) {
        rules.appendLevel5UserWithHash(initial);
        return true;
    }
    QString plain;
    if (!askPassword(plain))
        Abort();
    rules.appendLevel5UserWithPassword(plain);
    return true;
}

}  // namespace kv::data
