// What a new payroll is made with: the certificate source codes its
// accounts are given from, and the statutory accounts of the country that
// the company record names when the payroll is made.

#include "support/TestPayroll.h"

#include "data/TemplateSet.h"
#include "platform/ini/IniFile.h"
#include "platform/store/Database.h"
#include "platform/store/Table.h"

#include <QDir>
#include <QMap>

#include <gtest/gtest.h>

using namespace kv;

namespace {

using test::storedValue;

struct ListedCode {
    int group = 0;
    QString description, groupDescription;
};

// `Kodes` of a folder by code.
QMap<QString, ListedCode> sourceCodes(const QString &folder)
{
    store::Table codes;
    codes.SetDatabaseName(folder);
    codes.SetTableName(QStringLiteral("Kodes"));
    codes.Open();
    QMap<QString, ListedCode> out;
    for (codes.First(); !codes.Eof(); codes.Next())
        out.insert(codes.FieldByName(QStringLiteral("Kode")).AsString(),
                   {codes.FieldByName(QStringLiteral("Grp")).AsInteger(),
                    codes.FieldByName(QStringLiteral("Beskrywing")).AsString(),
                    codes.FieldByName(QStringLiteral("GrpBeskrywing")).AsString()});
    codes.Close();
    return out;
}

QVariant account(const QString &folder, int number, const char *field)
{
    return storedValue(folder, QStringLiteral("REKENING"), QStringLiteral("No"), number, QString::fromLatin1(field));
}

// The creation wizard leaves the country chosen in the template's company
// record; the payroll is then made from the template.
QString payrollOf(test::TestProgramFolder &program, const QString &name, const QVariant &country)
{
    store::Table firma;
    firma.SetDatabaseName(program.path());
    firma.SetTableName(QStringLiteral("FIRMA"));
    firma.Open();
    firma.First();
    firma.Edit();
    if (country.isNull())
        firma.FieldByName(QStringLiteral("BelastingTabelle")).Clear();
    else
        firma.FieldByName(QStringLiteral("BelastingTabelle")).SetValue(country);
    firma.Post();
    firma.Close();
    return program.addPayroll(name);
}

// The group a SARS code belongs in, by its number: the split certificate
// tables take income (1 to 4), gross remuneration (5), deductions and the
// employer's contributions (6) and the employees' tax (7 and 8).
bool inItsGroup(int code, int group)
{
    if (code >= 3696 && code <= 3699)
        return group == 5;
    if (code >= 3601 && code <= 3999)
        return group >= 1 && group <= 4;
    if (code >= 4100 && code <= 4199)
        return group == 7 || group == 8;
    if (code >= 4001 && code <= 4599)
        return group == 6;
    return false;
}

TEST(TemplateCountry, ANewPayrollListsTheSourceCodesAndItsAccountsCarryThem)
{
    test::TestProgramFolder program;
    const QString payroll = program.addPayroll(QStringLiteral("LONE2026"));
    const QMap<QString, ListedCode> codes = sourceCodes(payroll);
    ASSERT_GE(codes.size(), 50);

    QMap<int, QString> groupDescriptions;
    for (auto it = codes.begin(); it != codes.end(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        EXPECT_TRUE(inItsGroup(it.key().toInt(), it->group)) << it->group;
        EXPECT_FALSE(it->description.isEmpty());
        // One description per group.
        EXPECT_EQ(groupDescriptions.value(it->group, it->groupDescription), it->groupDescription);
        groupDescriptions.insert(it->group, it->groupDescription);
    }
    // The totals the certificate run forms and the two codes it always
    // writes reach a certificate only when listed.
    for (const char *code : {"3696", "3699", "4102", "4141", "4142", "4149", "4497", "4582"})
        EXPECT_TRUE(codes.contains(QString::fromLatin1(code))) << code;
    EXPECT_EQ(codes.value("3601").groupDescription, "Normal income");

    // The earnings are coded by their meaning, PAYE and UIF as before; each
    // code is one of the list's, with its description.
    const std::pair<int, const char *> coded[] = {{1, "3601"}, {2, "3607"},  {4, "3605"},
                                                  {5, "3713"}, {11, "4101"}, {12, "4141"}};
    for (const auto &[number, code] : coded)
        EXPECT_EQ(account(payroll, number, "Kode").toString(), QString::fromLatin1(code)) << number;
    for (int number = 1; number <= 12; ++number) {
        SCOPED_TRACE(number);
        const QString code = account(payroll, number, "Kode").toString();
        ASSERT_TRUE(codes.contains(code)) << code.toStdString();
        EXPECT_EQ(account(payroll, number, "KodeBeskrywing").toString(), codes.value(code).description);
    }
    EXPECT_TRUE(account(payroll, 13, "Kode").isNull());  // the union's is the clerk's to give
}

TEST(TemplateCountry, TheCountryOfTheCompanyRecordDecidesTheStatutoryAccounts)
{
    const struct {
        const char *what;
        QVariant country;
        const char *name;  // of account 12; "" for none
        const char *code;
        double percentage, floor, ceiling;
        const char *bonusCode;
        const char *levyPercentage;  // skills.ini [SkillSPer] PER, "1" when not written
        const char *code3605;        // the list's meaning of 3605
        int eti;                     // of the earnings: they count for ETI
    } cases[] = {
        {"South Africa", "R.S.A.", "WVF/UIF", "4141", 1.0, 0, 17712, "3605", "1", "Annual payment (PAYE)", 1},
        {"never chosen", QVariant(), "WVF/UIF", "4141", 1.0, 0, 17712, "3605", "1", "Annual payment (PAYE)", 1},
        // 0.9 % at least N$2.70 and at most N$81.00 a month: 0.9 % of N$9 000.
        {"Namibia", "Namibia", "Sos.Sek/Soc.Security", "", 0.9, 2.70, 9000, "3601", "1", "Vehicle subsidies", 0},
        {"Eswatini", "Swaziland", "", "", 0.0, 0, 0, "3605", "0", "Annual payment (PAYE)", 0},
    };
    test::TestProgramFolder program;
    // A template made before its earnings counted for ETI: the payroll gets
    // the country's setup all the same.
    const auto loc = store::Session::instance().resolve(program.path());
    loc.db->exec(QStringLiteral("UPDATE %1.REKENING SET ETI = NULL").arg(store::quoteIdent(loc.schema)));
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString payroll = payrollOf(program, QStringLiteral("LONE%1").arg(++n), c.country);
        EXPECT_EQ(account(payroll, 12, "Beskrywing").toString(), QString::fromUtf8(c.name));
        EXPECT_EQ(account(payroll, 12, "Kode").toString(), QString::fromLatin1(c.code));
        EXPECT_DOUBLE_EQ(account(payroll, 12, "Vloer").toDouble(), c.floor);
        EXPECT_DOUBLE_EQ(account(payroll, 12, "Plafon").toDouble(), c.ceiling);
        for (int number = 1; number <= 10; ++number) {
            EXPECT_DOUBLE_EQ(account(payroll, number, "WVF").toDouble(), c.percentage) << number;
            EXPECT_EQ(account(payroll, number, "ETI"), c.eti) << number;
        }
        for (int number : {11, 12})
            EXPECT_EQ(account(payroll, number, "ETI"), 0) << number;
        EXPECT_EQ(account(payroll, 4, "Kode").toString(), QString::fromLatin1(c.bonusCode));
        EXPECT_EQ(sourceCodes(payroll).value("3605").description, QString::fromUtf8(c.code3605));
        const ini::IniFile skills(QDir(payroll).filePath(QStringLiteral("skills.ini")));
        EXPECT_EQ(skills.ReadString(QStringLiteral("SkillSPer"), QStringLiteral("PER"), QStringLiteral("1")),
                  QString::fromLatin1(c.levyPercentage));
        // What the country does not decide comes from the template as it is.
        EXPECT_EQ(account(payroll, 12, "Vaste").toInt(), 2);
        EXPECT_EQ(account(payroll, 13, "Beskrywing").toString(), "Vakbond/Union");
        EXPECT_EQ(account(payroll, 1, "Beskrywing").toString(), "Salaris/Salary");
    }
    // The template stays South African.
    EXPECT_DOUBLE_EQ(account(program.path(), 12, "Plafon").toDouble(), 17712);
    EXPECT_DOUBLE_EQ(account(program.path(), 1, "WVF").toDouble(), 1.0);
    EXPECT_EQ(sourceCodes(program.path()).value("3605").description, "Annual payment (PAYE)");
}

// A program folder made by an earlier version has a template without
// source codes; the start gives it the list and creates nothing else.
TEST(TemplateCountry, AnEarlierTemplateGetsTheSourceCodesAtTheStart)
{
    test::TestProgramFolder program;
    const auto loc = store::Session::instance().resolve(program.path());
    loc.db->exec(QStringLiteral("DELETE FROM %1.Kodes").arg(store::quoteIdent(loc.schema)));
    ASSERT_TRUE(sourceCodes(program.path()).isEmpty());

    EXPECT_TRUE(data::ensureTemplateSet(program.path()).isEmpty());

    const QMap<QString, ListedCode> codes = sourceCodes(program.path());
    EXPECT_EQ(codes.value("3601").description, "Income (PAYE)");
    EXPECT_EQ(sourceCodes(program.addPayroll(QStringLiteral("NUUT"))).size(), codes.size());
}

}  // namespace
