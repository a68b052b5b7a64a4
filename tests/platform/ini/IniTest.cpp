#include "platform/ini/IniFile.h"

#include "platform/rtl/Regional.h"
#include "platform/rtl/RtlErrors.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <vector>

using kv::ini::IniFile;

namespace {

kv::rtl::RegionalSettings testSettings(QChar decimalSeparator)
{
    kv::rtl::RegionalSettings s;
    s.decimalSeparator = decimalSeparator;
    s.thousandSeparator = decimalSeparator == QLatin1Char('.') ? QLatin1Char(',') : QLatin1Char('.');
    s.shortDateFormat = QStringLiteral("yyyy/MM/dd");
    return s;
}

class IniTest : public ::testing::Test {
protected:
    QString path(const QString &name) const { return temp.filePath(name); }

    void writeBytes(const QString &name, const QByteArray &bytes) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QByteArray bytes(const QString &name) const
    {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        return file.readAll();
    }

    QStringList files() const { return QDir(temp.path()).entryList(QDir::Files); }

    kv::rtl::RegionalOverride regional{testSettings(QLatin1Char('.'))};
    QTemporaryDir temp;
};

const QByteArray kSettings =
    "; settings\n"
    "[Register]\n"
    "  UrePerDag = 9.5 \n"
    "Omskakel=1\n"
    "Naam=  Jan  Smit  \n"
    "Quoted=\" padded \"\n"
    "Empty=\n"
    ";Hidden=1\n"
    "[Other]\n"
    "Key=other\n";

}  // namespace

TEST_F(IniTest, SectionsAndKeysIgnoreLetterCase)
{
    writeBytes("Verwerk.ini", kSettings);
    const IniFile ini(path("Verwerk.ini"));
    EXPECT_EQ(ini.ReadString("REGISTER", "ureperdag", "x"), "9.5");
    EXPECT_EQ(ini.ReadString("register", "NAAM", "x"), "Jan  Smit");
    EXPECT_EQ(ini.ReadString("Register", "Quoted", "x"), " padded ");
    EXPECT_EQ(ini.ReadString("Register", "Empty", "x"), "");
    EXPECT_EQ(ini.ReadString("OTHER", "key", "x"), "other");
}

TEST_F(IniTest, MissingEntriesGiveTheDefault)
{
    writeBytes("Verwerk.ini", kSettings);
    const IniFile ini(path("Verwerk.ini"));
    EXPECT_EQ(ini.ReadString("Register", "Absent", "dflt"), "dflt");
    EXPECT_EQ(ini.ReadString("Absent", "Naam", "dflt"), "dflt");
    EXPECT_EQ(ini.ReadString("Register", "Hidden", "dflt"), "dflt");  // a comment is no key
    EXPECT_EQ(ini.ReadString("Register", "Key", "dflt"), "dflt");     // belongs to [Other]

    const IniFile missing(path("Nothing.ini"));
    EXPECT_EQ(missing.ReadString("S", "K", "dflt"), "dflt");
    EXPECT_EQ(missing.ReadInteger("S", "K", 7), 7);
    EXPECT_TRUE(missing.ReadSections().isEmpty());
    EXPECT_FALSE(QFile::exists(path("Nothing.ini")));
}

TEST_F(IniTest, TheFileIsFoundIgnoringLetterCase)
{
    writeBytes("Verwerk.INI", "[Register]\r\nOmskakel=1\r\n");
    IniFile ini(path("VERWERK.ini"));
    EXPECT_EQ(ini.fileName(), path("Verwerk.INI"));
    EXPECT_TRUE(ini.ReadBool("register", "omskakel", false));
    ini.WriteBool("Register", "Omskakel", false);
    EXPECT_EQ(files(), QStringList{"Verwerk.INI"});
    EXPECT_EQ(bytes("Verwerk.INI"), "[Register]\r\nOmskakel=0\r\n");
}

TEST_F(IniTest, ANewFileTakesTheNameAsGiven)
{
    IniFile ini(path("Reset.INI"));
    ini.WriteString("RESET", "DEELTAL", "9");
    EXPECT_EQ(files(), QStringList{"Reset.INI"});
    EXPECT_EQ(bytes("Reset.INI"), "[RESET]\r\nDEELTAL=9\r\n");
}

TEST_F(IniTest, IntegersAndBooleansFallBackToTheDefault)
{
    struct Case {
        const char *text;
        int integer;  // ReadInteger with default -1
        bool whenFalse, whenTrue;  // ReadBool with default false / true
    };
    const std::vector<Case> cases = {
        {"0", 0, false, false},   {"1", 1, true, true},    {"-1", -1, true, true},
        {"7", 7, true, true},     {" 12 ", 12, true, true}, {"0x10", 16, true, true},
        {"$1F", 31, true, true},  {"abc", -1, false, true}, {"", -1, false, true},
        {"1.5", -1, false, true}, {"True", -1, false, true},
    };
    IniFile ini(path("flags.ini"));
    for (const Case &c : cases) {
        ini.WriteString("S", "K", c.text);
        EXPECT_EQ(ini.ReadInteger("S", "K", -1), c.integer) << c.text;
        EXPECT_EQ(ini.ReadBool("S", "K", false), c.whenFalse) << c.text;
        EXPECT_EQ(ini.ReadBool("S", "K", true), c.whenTrue) << c.text;
    }
    EXPECT_TRUE(ini.ReadBool("S", "Absent", true));
    EXPECT_FALSE(ini.ReadBool("Absent", "K", false));
}

TEST_F(IniTest, FloatsAndDatesUseTheRegionalSettings)
{
    IniFile ini(path("values.ini"));
    ini.WriteFloat("S", "Third", 0.1 + 0.2);
    ini.WriteDate("S", "Date", QDate(2024, 3, 5));
    ini.WriteString("S", "Bad", "12x");
    EXPECT_EQ(ini.ReadString("S", "Third", ""), "0.3");
    EXPECT_EQ(ini.ReadFloat("S", "Third", -1), 0.3);
    EXPECT_EQ(ini.ReadFloat("S", "Bad", -1), -1);
    EXPECT_EQ(ini.ReadString("S", "Date", ""), "2024/03/05");
    EXPECT_EQ(ini.ReadDate("S", "Date", QDate()), QDate(2024, 3, 5));
    EXPECT_EQ(ini.ReadDate("S", "Bad", QDate(2000, 1, 1)), QDate(2000, 1, 1));

    const kv::rtl::RegionalOverride comma(testSettings(QLatin1Char(',')));
    EXPECT_EQ(ini.ReadFloat("S", "Third", -1), -1);  // "0.3" is no number here
    ini.WriteFloat("S", "Half", 1.5);
    EXPECT_EQ(ini.ReadString("S", "Half", ""), "1,5");
    EXPECT_EQ(ini.ReadFloat("S", "Half", -1), 1.5);
}

TEST_F(IniTest, WritesKeepEverythingElseInPlace)
{
    writeBytes("keep.ini",
               "; top comment\n"
               "[A]\n"
               "x=1\n"
               "; note\n"
               "y = 2\n"
               "\n"
               "[B]\n"
               "z=3\n");
    IniFile ini(path("keep.ini"));
    ini.WriteString("a", "Y", "20");     // changed where it stands, spelled as in the file
    ini.WriteString("A", "new", "n");    // after the last key of [A]
    ini.WriteInteger("B", "Z", 4);
    ini.WriteString("C", "k", "v");      // a new section at the end
    EXPECT_EQ(bytes("keep.ini"),
              "; top comment\r\n"
              "[A]\r\n"
              "x=1\r\n"
              "; note\r\n"
              "y=20\r\n"
              "new=n\r\n"
              "\r\n"
              "[B]\r\n"
              "z=4\r\n"
              "[C]\r\n"
              "k=v\r\n");
}

TEST_F(IniTest, TextIsWindows1252WithCrLf)
{
    writeBytes("names.ini", "[Firma]\r\nNaam=Caf\xe9 Lekker\r\n");
    IniFile ini(path("names.ini"));
    EXPECT_EQ(ini.ReadString("Firma", "Naam", ""), QStringLiteral("Café Lekker"));
    ini.WriteString("Firma", "Stad", QStringLiteral("Pietermaritzburg – Noord"));
    EXPECT_EQ(bytes("names.ini"), "[Firma]\r\nNaam=Caf\xe9 Lekker\r\nStad=Pietermaritzburg \x96 Noord\r\n");
}

TEST_F(IniTest, ListsSectionsKeysAndValues)
{
    writeBytes("list.ini",
               "[A]\n"
               "x=1\n"
               "Y = \"two\"\n"
               "[Empty]\n"
               "; only a comment\n"
               "[B]\n"
               "z=3\n"
               "[a]\n"
               "w=4\n"
               "X=5\n");
    const IniFile ini(path("list.ini"));
    EXPECT_EQ(ini.ReadSections(), (QStringList{"A", "Empty", "B"}));
    EXPECT_EQ(ini.ReadSection("a"), (QStringList{"x", "Y", "w"}));
    EXPECT_EQ(ini.ReadSectionValues("A"), (QStringList{"x=1", "Y=two", "w=4"}));
    EXPECT_TRUE(ini.ReadSection("Absent").isEmpty());
    EXPECT_TRUE(ini.SectionExists("b"));
    EXPECT_FALSE(ini.SectionExists("Empty"));  // a section without keys
    EXPECT_FALSE(ini.SectionExists("Absent"));
    EXPECT_TRUE(ini.ValueExists("A", "W"));
    EXPECT_FALSE(ini.ValueExists("B", "x"));
}

TEST_F(IniTest, EraseSectionAndDeleteKeyRemoveOnlyTheirLines)
{
    writeBytes("erase.ini",
               "[A]\n"
               "x=1\n"
               "; about A\n"
               "[B]\n"
               "y=2\n"
               "z=3\n"
               "[a]\n"
               "w=4\n");
    IniFile ini(path("erase.ini"));
    ini.DeleteKey("b", "Y");
    ini.EraseSection("A");
    EXPECT_EQ(bytes("erase.ini"), "[B]\r\nz=3\r\n");

    ini.DeleteKey("B", "absent");
    ini.EraseSection("Absent");
    EXPECT_EQ(bytes("erase.ini"), "[B]\r\nz=3\r\n");
    IniFile(path("none.ini")).EraseSection("B");
    EXPECT_FALSE(QFile::exists(path("none.ini")));
}

TEST_F(IniTest, AWriteThatFailsThrows)
{
    IniFile ini(path("no/such/folder/x.ini"));
    EXPECT_THROW(ini.WriteString("S", "K", "V"), kv::rtl::InOutError);
    EXPECT_EQ(ini.ReadString("S", "K", "dflt"), "dflt");
}
