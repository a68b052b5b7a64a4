// Password hashes and the [Security] settings that hold them.

#include "support/LoginFixture.h"

#include "data/login/PasswordHash.h"
#include "data/login/SecuritySettings.h"
#include "platform/ini/IniFile.h"

#include <QStringList>

using namespace kv;
using namespace kv::data;

namespace {

TEST(PasswordHash, RoundTripAtTheDefaultCost)
{
    const QString stored = hashPassword(QStringLiteral("Sëkr3t"));
    const QStringList parts = stored.split(QLatin1Char('$'));
    ASSERT_EQ(parts.size(), 4);
    EXPECT_EQ(parts[0], "pbkdf2-sha256");
    EXPECT_GE(parts[1].toInt(), 100000);
    EXPECT_EQ(QByteArray::fromBase64(parts[2].toLatin1()).size(), 16);
    EXPECT_EQ(QByteArray::fromBase64(parts[3].toLatin1()).size(), 32);
    EXPECT_TRUE(verifyPassword(QStringLiteral("Sëkr3t"), stored));
    for (const char *other : {"sëkr3t", "Sëkr3t ", "Sëkr3", "Sekr3t", ""})
        EXPECT_FALSE(verifyPassword(QString::fromUtf8(other), stored)) << other;
}

TEST(PasswordHash, EveryHashHasItsOwnSaltAndKeepsItsCost)
{
    setHashIterationsForTests(1000);
    const QString a = hashPassword(QStringLiteral("same"));
    const QString b = hashPassword(QStringLiteral("same"));
    setHashIterationsForTests(0);
    EXPECT_NE(a.section(QLatin1Char('$'), 2, 2), b.section(QLatin1Char('$'), 2, 2));
    EXPECT_NE(a, b);
    // Written at cost 1000, verified at that cost after the default is back.
    EXPECT_EQ(a.section(QLatin1Char('$'), 1, 1), "1000");
    EXPECT_TRUE(verifyPassword(QStringLiteral("same"), a));
    EXPECT_TRUE(verifyPassword(QStringLiteral("same"), b));
}

TEST(PasswordHash, AValueThatIsNoHashNeverMatches)
{
    setHashIterationsForTests(1000);
    const QString good = hashPassword(QStringLiteral("pw"));
    setHashIterationsForTests(0);
    const QStringList parts = good.split(QLatin1Char('$'));
    const QString salt = parts[2], key = parts[3];
    const QStringList bad{
        QString(),                                                  // an empty password field
        QStringLiteral("pw"),                                       // a password held as typed
        QStringLiteral("pbkdf2-sha1$1000$%1$%2").arg(salt, key),    // another method
        QStringLiteral("pbkdf2-sha256$0$%1$%2").arg(salt, key),     // no rounds
        QStringLiteral("pbkdf2-sha256$+1000$%1$%2").arg(salt, key), // a number not as written
        QStringLiteral("pbkdf2-sha256$99999999$%1$%2").arg(salt, key),  // a cost that would hang
        QStringLiteral("pbkdf2-sha256$1000$$%1").arg(key),          // no salt
        QStringLiteral("pbkdf2-sha256$1000$%1$%2").arg(salt, key.left(20)),  // a short key
        QStringLiteral("pbkdf2-sha256$1000$%1$%2!").arg(salt, key),  // not base64
        good + QStringLiteral("$x"),                                // one part too many
    };
    EXPECT_TRUE(isPasswordHash(good));
    for (const QString &stored : bad) {
        EXPECT_FALSE(isPasswordHash(stored)) << stored.toStdString();
        EXPECT_FALSE(verifyPassword(QStringLiteral("pw"), stored)) << stored.toStdString();
    }
    EXPECT_FALSE(verifyPassword(QString(), QString()));
}

using SecuritySettingsTest = test::LoginTest;

TEST_F(SecuritySettingsTest, SettingsHoldHashesOnlyAndEmptyTurnsThemOff)
{
    setTechnicianPassword(QStringLiteral("qzxTech7"));
    setInitialPassword(QStringLiteral("Ini9Qz"));
    ini::IniFile file(programSettingsPath());
    EXPECT_EQ(file.ReadString("Security", "TechnicianPassword", ""), technicianPasswordHash());
    EXPECT_TRUE(verifyPassword(QStringLiteral("qzxTech7"), technicianPasswordHash()));
    EXPECT_TRUE(verifyPassword(QStringLiteral("Ini9Qz"), initialPasswordHash()));
    EXPECT_TRUE(filesHolding(QStringLiteral("qzxTech7")).isEmpty());
    EXPECT_TRUE(filesHolding(QStringLiteral("Ini9Qz")).isEmpty());

    setTechnicianPassword(QString());
    EXPECT_FALSE(file.ValueExists("Security", "TechnicianPassword"));
    EXPECT_EQ(technicianPasswordHash(), QString());
    // A password written into the file by hand is no setting.
    file.WriteString("Security", "InitialPassword", "Ini9Qz");
    EXPECT_EQ(initialPasswordHash(), QString());
}

}  // namespace
