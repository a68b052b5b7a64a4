/*
 * Prepares the shared log-in state for each test and gives direct access to the users table. The
 * constructor points the global main window at the fixture's recording window and resets the user
 * level, and the destructor undoes this. setUsers fills the table through the shared data module,
 * while storedUsers reads it back through a cursor of its own.
 */
#include "support/LoginFixture.h"

#include "data/Unitdata.h"
#include "data/login/PasswordHash.h"

#include <QDirIterator>
#include <QFile>

namespace kv::test {

LoginTest::LoginTest()
{
    data::setHashIterationsForTests(1000);
    data::setMainWindow(&window);
    data::UserLevel = 0;
}

LoginTest::~LoginTest()
{
    // Runs before the window member is destroyed, so the global pointer never dangles.
    data::setMainWindow(nullptr);
    data::setHashIterationsForTests(0);
    data::UserLevel = 0;
}

void LoginTest::setUsers(const QList<UserRow> &rows)
{
    store::Table &users = *data::Formdata->Tablewagwd;
    users.Open();
    users.EmptyTable();
    for (const UserRow &row : rows) {
        users.Append();
        users["Gebruiker"].SetAsString(row.name);
        users["Wagwoord"].SetAsString(row.password.isEmpty() ? QString() : data::hashPassword(row.password));
        users["Toegang"].SetAsInteger(row.level);
        users.Post();
    }
    users.Close();
}

QList<UserRow> LoginTest::storedUsers()
{
    store::Table users;
    users.SetDatabaseName(payroll.payrollFolder());
    users.SetTableName(QStringLiteral("WAGWOORD"));
    users.Open();
    QList<UserRow> rows;
    for (users.First(); !users.Eof(); users.Next())
        rows.append({users["Gebruiker"].AsString(), users["Wagwoord"].AsString(), users["Toegang"].AsInteger()});
    return rows;
}

QStringList LoginTest::filesHolding(const QString &text) const
{
    const QByteArray utf8 = text.toUtf8();
    // The in-memory form of the text, two bytes per unit in the machine's byte order: "ab" gives
    // four bytes.
    const QByteArray utf16(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    QStringList found;
    QDirIterator it(payroll.programFolder(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        // A file that cannot be opened is skipped, so it is missing from the result even if it
        // holds the text.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = file.readAll();
        if (bytes.contains(utf8) || bytes.contains(utf16))
            found << file.fileName();
    }
    return found;
}

}  // namespace kv::test
