/*
 * Checks how a job written to a printer port reaches its target, either an lp queue or a device
 * file, as the settings file says. Each test writes its settings and, where lp has to run, a shell
 * script in its place, then drives a RawPrinter through construction, Write and Close and reads
 * back the files in the scratch folder. Faults in the settings show up in the constructor; faults
 * of lp show up in Close, since a queue job is held back until then. A device gets its bytes at
 * each Write instead.
 */
#include "platform/os/RawPrinter.h"

#include "platform/rtl/RtlErrors.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

using namespace kv::os;

namespace {

// A settings file and a fake lp in a scratch folder. The fake writes its
// arguments (one a line) to "args" and its standard input to "job".
class RawPrinterTest : public ::testing::Test {
protected:
    QString path(const QString &name) const { return QDir(m_dir.path()).filePath(name); }

    void writeFile(const QString &name, const QByteArray &content, bool executable = false) const
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        if (executable)
            f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    }

    // A file that cannot be opened reads as "<missing>", which keeps a file that was not made
    // apart from an empty one.
    QByteArray readFile(const QString &name) const
    {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    void fakeLp(const QByteArray &body)
    {
        writeFile("lp", "#!/bin/sh\n" + body, true);
    }

    // LpProgram is written whether or not fakeLp has run, so a test gets a missing program just by
    // not calling it.
    void settings(const QByteArray &lpt1)
    {
        writeFile("Kovaldi.ini",
                  "[Security]\r\nkept=1\r\n[RawPrinters]\r\nLPT1=" + lpt1 + "\r\nLpProgram=" + path("lp").toUtf8() + "\r\n");
    }

    QString ini() const { return path("Kovaldi.ini"); }

    void expectInOutError(const std::function<void()> &action, const QString &part)
    {
        try {
            action();
            ADD_FAILURE() << "no error";
        } catch (const kv::rtl::InOutError &e) {
            EXPECT_TRUE(e.message().contains(part)) << e.message().toStdString();
        }
    }

    QTemporaryDir m_dir;
};

TEST_F(RawPrinterTest, QueueReceivesTheExactBytesThroughLpWithArguments)
{
    fakeLp("printf '%s\\n' \"$@\" > '" + path("args").toUtf8() + "'\ncat > '" + path("job").toUtf8() + "'\n");
    settings("Dot Matrix; rm -rf x");  // a queue name is an argument, never shell text

    const QByteArray part1("PAY SHEET \xE9\r\n", 14);
    // The length is given because of the zero byte inside: built from the literal alone, the array
    // would end there and lose the \x1B.
    const QByteArray part2(".\r\n\0\x1B", 5);
    RawPrinter printer(QStringLiteral("lpt1"), ini());
    EXPECT_EQ(printer.target().kind, RawPrinterTarget::Kind::Queue);
    printer.Write(part1);
    printer.Write(part2);
    EXPECT_EQ(readFile("job"), "<missing>");  // nothing goes out before the job is closed
    printer.Close();

    EXPECT_EQ(readFile("job"), part1 + part2);
    EXPECT_EQ(readFile("args"), "-d\nDot Matrix; rm -rf x\n-o\nraw\n");
}

TEST_F(RawPrinterTest, EmptyJobSendsNothing)
{
    fakeLp("touch '" + path("ran").toUtf8() + "'\n");
    settings("Epson");
    RawPrinter printer(QStringLiteral("LPT1"), ini());
    printer.Close();
    EXPECT_FALSE(QFile::exists(path("ran")));
}

TEST_F(RawPrinterTest, LpThatFailsIsAnErrorWithWhatItSaid)
{
    // The script reads its input to the end before it fails, so the job is taken in full and the
    // exit code is the only fault.
    fakeLp("cat > /dev/null\necho 'lp: The printer or class does not exist.' >&2\nexit 1\n");
    settings("Gone");
    RawPrinter printer(QStringLiteral("LPT1"), ini());
    printer.Write("x");
    expectInOutError([&] { printer.Close(); }, QStringLiteral("The printer or class does not exist."));
}

TEST_F(RawPrinterTest, MissingLpProgramIsAnError)
{
    settings("Epson");  // no fake lp written: the program named is missing
    RawPrinter printer(QStringLiteral("LPT1"), ini());
    printer.Write("x");
    expectInOutError([&] { printer.Close(); }, QStringLiteral("could not be started"));
}

TEST_F(RawPrinterTest, LpThatHangsIsStoppedAndReported)
{
    // exec puts sleep in the shell's place, so stopping the process stops the sleep itself and
    // leaves no child behind.
    fakeLp("exec sleep 30\n");
    settings("Slow");
    RawPrinter::setLpTimeout(300);
    RawPrinter printer(QStringLiteral("LPT1"), ini());
    printer.Write("x");
    expectInOutError([&] { printer.Close(); }, QStringLiteral("in time"));
    // The timeout is static and would otherwise stay at 300 for the tests that run after this one
    // in the same process.
    RawPrinter::setLpTimeout(60000);
}

TEST_F(RawPrinterTest, PortWithoutPrinterIsAnErrorNamingTheSettings)
{
    settings("Epson");
    for (const QString &port : {QStringLiteral("LPT2"), QString()}) {
        expectInOutError([&] { RawPrinter printer(port, ini()); }, QStringLiteral("[RawPrinters]"));
    }
    expectInOutError([&] { RawPrinter printer(QStringLiteral("LPT1"), path("none.ini")); },
                     QStringLiteral("No printer is set up for LPT1"));
}

TEST_F(RawPrinterTest, DeviceFileIsWrittenAsItGoes)
{
    // The old content has to be gone afterwards: the file must read exactly "abc\r\n", and that
    // before Close.
    writeFile("lp0", "old");
    settings(path("lp0").toUtf8());
    RawPrinter printer(QStringLiteral("LPT1"), ini());
    EXPECT_EQ(printer.target().kind, RawPrinterTarget::Kind::Device);
    printer.Write("abc\r\n");
    EXPECT_EQ(readFile("lp0"), "abc\r\n");
    printer.Close();
    expectInOutError([&] { printer.Write("more"); }, QStringLiteral("closed already"));
}

TEST_F(RawPrinterTest, MissingDeviceIsAnErrorAndNoFileIsMade)
{
    settings(path("lp9").toUtf8());
    expectInOutError([&] { RawPrinter printer(QStringLiteral("LPT1"), ini()); }, QStringLiteral("does not exist"));
    EXPECT_FALSE(QFile::exists(path("lp9")));
}

}  // namespace
