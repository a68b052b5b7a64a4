#pragma once
// A program folder of its own for each mail test, with the open payroll
// "TOETS" in it, the main window's stand-in naming that payroll, scripted
// dialogs, and the secret store's file kept in a folder of the test.

#include "data/Globals.h"
#include "payslips/MailSender.h"
#include "platform/ini/IniFile.h"
#include "platform/secrets/SecretStore.h"
#include "platform/ui/ScriptedDialogs.h"
#include "support/SmtpTestServer.h"
#include "support/TestMainWindow.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace kv::setup::test {

class MailFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_program.isValid() && m_secrets.isValid());
        m_oldProgramFolder = data::ProgramFolder;
        data::ProgramFolder = m_program.path();
        QDir(m_program.path()).mkpath(QStringLiteral("TOETS"));
        secrets::setSecretFolder(QDir(m_secrets.path()).filePath(QStringLiteral("store")));
    }

    void TearDown() override
    {
        secrets::setSecretFolder(QString());
        data::ProgramFolder = m_oldProgramFolder;
    }

    QString programFolder() const { return m_program.path(); }
    QString payrollFolder() const { return QDir(m_program.path()).filePath(QStringLiteral("TOETS")); }
    QString programFile(const QString &name) const { return QDir(m_program.path()).filePath(name); }

    QString read(const char *file, const char *key, const char *section = "Email") const
    {
        return ini::IniFile(programFile(QString::fromLatin1(file)))
            .ReadString(QString::fromLatin1(section), QString::fromLatin1(key), QStringLiteral("<none>"));
    }
    void write(const char *file, const char *key, const QString &value, const char *section = "Email") const
    {
        ini::IniFile(programFile(QString::fromLatin1(file)))
            .WriteString(QString::fromLatin1(section), QString::fromLatin1(key), value);
    }

    // Every file under the program folder whose bytes hold `text`.
    QStringList filesHolding(const QString &text) const
    {
        QStringList out;
        QDirIterator it(m_program.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text.toUtf8()))
                out << file.fileName();
        }
        return out;
    }

    // "CoustomEmail.ini" pointed at a local server with the test account.
    void setUpCustomMail(const kv::test::SmtpTestServer &server, const QString &user, const QString &password)
    {
        write("Method.ini", "Method", QStringLiteral("1"));
        write("CoustomEmail.ini", "Server", server.host());
        write("CoustomEmail.ini", "Port", QString::number(server.port()));
        write("CoustomEmail.ini", "Method", QStringLiteral("2"));
        write("CoustomEmail.ini", "CAFile", server.caFile());
        write("CoustomEmail.ini", "Username", user);
        payslips::writeMailPassword(programFolder(), QStringLiteral("CoustomEmail.ini"), password);
    }

    kv::test::TestMainWindow m_window{true, QStringLiteral("TOETS")};
    ui::ScriptedDialogs m_dialogs;

private:
    QTemporaryDir m_program;
    QTemporaryDir m_secrets;
    QString m_oldProgramFolder;
};

}  // namespace kv::setup::test
