// The rules of a posted user row: a typed password is stored as a hash,
// empty, too long and shared passwords and levels outside 1 to 5 are refused.

#include "support/LoginFixture.h"

#include "data/login/PasswordHash.h"
#include "data/login/SecuritySettings.h"
#include "data/login/UserRules.h"
#include "platform/rtl/Errors.h"

#include <optional>

using namespace kv;
using namespace kv::data;

namespace {

class UserRulesTest : public test::LoginTest {
protected:
    UserRulesTest()
    {
        setUsers({{"Anna", "Anna1pw", 3}, {"Bert", "Bert2pw", 5}});
        users.Open();
    }

    // Posts the current record; the refusal's message, "" when posted.
    QString post()
    {
        try {
            users.Post();
        } catch (const KovaldiError &e) {
            return e.message();
        }
        return QString();
    }

    store::Table &users = *Formdata->Tablewagwd;
    UserTableRules rules{users};
};

TEST_F(UserRulesTest, ATypedPasswordIsPostedAsItsHashAndNowhereAsTyped)
{
    setTechnicianPassword(QStringLiteral("Tec8Lmq"));
    setInitialPassword(QStringLiteral("Ini9Qzw"));
    users.Append();
    users["Gebruiker"].SetAsString("Cor");
    users["Toegang"].SetAsInteger(1);
    rules.setTypedPassword(QStringLiteral("Cor3Xyz"));
    ASSERT_EQ(post(), "");
    // A changed password of an existing user, and the re-created level-5 user.
    users.First();
    rules.setTypedPassword(QStringLiteral("Nuut4Qp"));
    ASSERT_EQ(post(), "");
    rules.appendLevel5UserWithPassword(QStringLiteral("Vyf5Kwm"));
    users.Close();

    const QList<test::UserRow> stored = storedUsers();
    ASSERT_EQ(stored.size(), 4);
    EXPECT_TRUE(verifyPassword("Nuut4Qp", stored[0].password));
    EXPECT_TRUE(verifyPassword("Cor3Xyz", stored[2].password));
    EXPECT_TRUE(verifyPassword("Vyf5Kwm", stored[3].password));
    for (const char *plain : {"Tec8Lmq", "Ini9Qzw", "Cor3Xyz", "Nuut4Qp", "Vyf5Kwm"})
        EXPECT_EQ(filesHolding(QString::fromLatin1(plain)), QStringList()) << plain;
}

TEST_F(UserRulesTest, RefusedRowsStayInEditWithTheMessage)
{
    struct Case {
        const char *what;
        std::optional<int> level;         // nullopt: no level
        std::optional<QString> typed;     // nullopt: nothing typed
        QString message;
    };
    const QList<Case> cases{
        {"level 0", 0, QStringLiteral("Nuut1pw"), accessLevelMessage()},
        {"level 6", 6, QStringLiteral("Nuut1pw"), accessLevelMessage()},
        {"no level", std::nullopt, QStringLiteral("Nuut1pw"), accessLevelMessage()},
        {"empty password", 2, QString(), emptyPasswordMessage()},
        {"no password at all", 2, std::nullopt, emptyPasswordMessage()},
        {"11 characters", 2, QStringLiteral("12345678901"), passwordTooLongMessage()},
        {"another user's password", 2, QStringLiteral("Bert2pw"), sharedPasswordMessage()},
    };
    for (const Case &c : cases) {
        users.Append();
        users["Gebruiker"].SetAsString("Cor");
        if (c.level)
            users["Toegang"].SetAsInteger(*c.level);
        if (c.typed)
            rules.setTypedPassword(*c.typed);
        EXPECT_EQ(post(), c.message) << c.what;
        EXPECT_EQ(users.State(), store::DataSetState::Insert) << c.what;
        users.Cancel();
    }
    EXPECT_EQ(users.RecordCount(), 2);
    // The messages follow the English flag.
    window.eng = true;
    EXPECT_EQ(accessLevelMessage(), "The access level must be 1 to 5.");
    EXPECT_EQ(sharedPasswordMessage(), "Another user already has this password - choose another one.");
}

TEST_F(UserRulesTest, ARowKeepsOrRetypesItsOwnPassword)
{
    users.First();
    users.Edit();
    users["Gebruiker"].SetAsString("Anna B");
    EXPECT_EQ(post(), "");
    rules.setTypedPassword(QStringLiteral("Anna1pw"));
    EXPECT_EQ(post(), "");
    // A typed password is forgotten once its row is cancelled.
    rules.setTypedPassword(QStringLiteral("Bert2pw"));
    users.Cancel();
    EXPECT_FALSE(rules.passwordTyped());
    users.Edit();
    users["Toegang"].SetAsInteger(4);
    EXPECT_EQ(post(), "");
    EXPECT_TRUE(verifyPassword("Anna1pw", storedUsers()[0].password));
}

using UserRulesHandlers = test::LoginTest;

TEST_F(UserRulesHandlers, TheRulesComeBeforeTheTablesOwnHandlerAndGiveItBack)
{
    setUsers({});
    store::Table &table = *Formdata->Tablewagwd;
    table.Open();
    int earlier = 0;
    table.BeforePost = [&](store::DataSet &) { ++earlier; };
    {
        UserTableRules rules(table);
        table.Append();
        table["Toegang"].SetAsInteger(9);
        EXPECT_THROW(table.Post(), KovaldiError);
        EXPECT_EQ(earlier, 0);
        table["Toegang"].SetAsInteger(1);
        rules.setTypedPassword(QStringLiteral("Vry1pwd"));
        table.Post();
        EXPECT_EQ(earlier, 1);
    }
    // Without the rules the table posts what it is given, as everywhere else.
    table.Append();
    table["Toegang"].SetAsInteger(9);
    EXPECT_NO_THROW(table.Post());
    EXPECT_EQ(earlier, 2);
    table.BeforePost = nullptr;
    table.Close();
}

TEST_F(UserRulesTest, TheLevel5UserIsRecreatedOnlyWhenNoneIsLeft)
{
    setInitialPassword(QStringLiteral("Ini9Qzw"));
    const auto neverAsked = [](QString &) {
        ADD_FAILURE() << "the initial-password setting gives the password";
        return false;
    };
    EXPECT_FALSE(ensureLevel5User(rules, neverAsked));
    EXPECT_EQ(users.RecordCount(), 2);

    users.Last();
    users.Edit();
    users["Toegang"].SetAsInteger(4);
    EXPECT_TRUE(ensureLevel5User(rules, neverAsked));
    users.Close();
    const QList<test::UserRow> stored = storedUsers();
    ASSERT_EQ(stored.size(), 3);
    EXPECT_EQ(stored[2].name, "Gebruiker5");
    EXPECT_EQ(stored[2].level, 5);
    EXPECT_EQ(stored[2].password, initialPasswordHash());
    EXPECT_TRUE(payroll.dialogs().shown().empty());
}

TEST_F(UserRulesTest, WithoutTheInitialSettingTheAskedPasswordMakesTheLevel5User)
{
    users.Last();
    users.Delete();
    QStringList answers{"Anna1pw", "Vyf5Kwm"};
    int asked = 0;
    const auto ask = [&](QString &plain) {
        ++asked;
        plain = answers.takeFirst();
        return true;
    };
    // The shared password is refused on post: the new row stays to be put right.
    EXPECT_THROW(ensureLevel5User(rules, ask), KovaldiError);
    users.Cancel();
    EXPECT_TRUE(ensureLevel5User(rules, ask));
    EXPECT_EQ(asked, 2);
    // The rules ask through the caller only; they show nothing themselves.
    EXPECT_TRUE(payroll.dialogs().shown().empty());
    users.Close();
    const QList<test::UserRow> stored = storedUsers();
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored[1].name, "Gebruiker5");
    EXPECT_TRUE(verifyPassword("Vyf5Kwm", stored[1].password));

    // A cancelled question adds nothing and ends silently.
    users.Open();
    users.Last();
    users.Delete();
    EXPECT_THROW(ensureLevel5User(rules, [](QString &) { return false; }), AbortError);
    EXPECT_EQ(users.RecordCount(), 1);
}

}  // namespace
