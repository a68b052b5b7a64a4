// The monthly ETI lists and the procedure documents of the certificate
// pages.

#include "data/Globals.h"
#include "data/Unitdata.h"
#include "platform/rtl/Regional.h"
#include "platform/rtl/TextFile.h"
#include "platform/store/Database.h"
#include "platform/store/Table.h"
#include "returns/ReturnHelpers.h"
#include "support/TestPayroll.h"

#include <QFile>
#include <QSet>

#include <gtest/gtest.h>

namespace {

using namespace kv;

// Checks the month lists of ETI amounts as text lines and as a written file, and the table that
// ties buttons to procedure documents. One payroll is built for the whole suite, and SetUp empties
// the two tables the lists draw on, so each test states its own rows. The helpers insert by SQL,
// and the results are compared whole, line by line or byte by byte. The document test needs no
// payroll and stands outside the fixture.
class EtiMonthList : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_payroll = new test::TestPayroll(); }
    static void TearDownTestSuite()
    {
        delete s_payroll;
        s_payroll = nullptr;
    }
    void SetUp() override
    {
        fd().closeAll();
        for (const char *table : {"BSTAAT", "ETIReport"})
            exec(QStringLiteral("DELETE FROM main.%1").arg(QString::fromLatin1(table)));
    }
    void TearDown() override { fd().closeAll(); }

    static data::TFormdata &fd() { return s_payroll->formdata(); }
    static void exec(const QString &sql, const QVariantList &values = {})
    {
        // Table12 only leads to the database here; the values are bound to the question marks in
        // order.
        fd().Table12->database().exec(sql, values);
    }
    static void sheet(int number, const QString &name)
    {
        exec(QStringLiteral("INSERT INTO main.BSTAAT (Nommer, Naam) VALUES (?, ?)"), {number, name});
    }
    // The amount is a QVariant so that a test can also store an empty one, which 0 could not
    // express.
    static void eti(int number, int month, const QVariant &amount)
    {
        exec(QStringLiteral("INSERT INTO main.ETIReport (No, Month, ETI) VALUES (?, ?, ?)"), {number, month, amount});
    }

    // Static because SetUpTestSuite runs before any fixture object exists.
    static test::TestPayroll *s_payroll;
};

test::TestPayroll *EtiMonthList::s_payroll = nullptr;

// Every pay sheet's rows of the month in number order, several rows of one
// employee each on a line, a name holding a comma or quote quoted, an empty
// amount an empty column, and the total in its shortest form.
TEST_F(EtiMonthList, RowsOfTheMonthInNumberOrderWithTheTotal)
{
    // Sheets and amounts go in out of number order, so employee 3 standing before 20 in the result
    // proves the sorting.
    sheet(20, QStringLiteral("Venter, J"));
    sheet(3, QStringLiteral("O\"Neil"));
    sheet(7, QStringLiteral("Botha"));
    eti(20, 1, 500.0);
    eti(3, 1, 250.25);
    eti(3, 1, QVariant());
    eti(7, 2, 999.0);  // another month: not listed
    eti(3, 1, 62.25);
    // The total is 250.25 + 62.25 + 500 = 812.5; the empty amount adds nothing. Botha has a pay
    // sheet but no amount in January, so he gets no line.
    const QStringList expected = {
        QStringLiteral("ETI January"),
        QStringLiteral("Number,Name,ETI"),
        QStringLiteral("3,\"O\"\"Neil\",250.25"),
        QStringLiteral("3,\"O\"\"Neil\","),
        QStringLiteral("3,\"O\"\"Neil\",62.25"),
        QStringLiteral("20,\"Venter, J\",500"),
        QStringLiteral("Totaal vir Jan: R812.5"),
    };
    EXPECT_EQ(returns::etiMonthLines(fd(), 1), expected);
    // A month without amounts still gives both heading lines and a total of R0.
    EXPECT_EQ(returns::etiMonthLines(fd(), 12),
              (QStringList{QStringLiteral("ETI December"), QStringLiteral("Number,Name,ETI"),
                           QStringLiteral("Totaal vir Dec: R0")}));
}

TEST_F(EtiMonthList, TheFileIsNamedForTheMonthAndWrittenWhole)
{
    sheet(1, QStringLiteral("Adams"));
    eti(1, 5, 1500.0);
    const QString path = returns::writeEtiMonthList(fd(), 5, s_payroll->payrollFolder());
    EXPECT_TRUE(path.endsWith(QStringLiteral("/ETIMay.csv")));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Every line ends in CR LF, the last one too, and a name without comma or quote stays
    // unquoted.
    EXPECT_EQ(file.readAll(), QByteArray("ETI May\r\nNumber,Name,ETI\r\n1,Adams,1500\r\nTotaal vir May: R1500\r\n"));
    QStringList names;
    for (int m = 1; m <= 12; ++m)
        names << returns::etiMonthFileName(m);
    EXPECT_EQ(names.join(QLatin1Char(' ')), QStringLiteral("ETIJan.csv ETIFeb.csv ETIMar.csv ETIApr.csv ETIMay.csv "
                                                           "ETIJun.csv ETIJul.csv ETIAug.csv ETISep.csv ETIOct.csv "
                                                           "ETINov.csv ETIDec.csv"));
}

// The two 2016 buttons open one document, and so do the two 2017 ones;
// every button has a name of its own.
TEST(ProcedureDocuments, TheButtonsAndTheirDocuments)
{
    // A set drops duplicates, so its size equals that of the list only when no two buttons share a
    // name.
    QSet<QString> buttons;
    QHash<QString, QString> byCaption;
    for (const auto &d : returns::procedureDocuments()) {
        buttons.insert(QString::fromLatin1(d.button));
        byCaption.insert(QString::fromLatin1(d.caption), QString::fromLatin1(d.document));
    }
    EXPECT_EQ(buttons.size(), int(returns::procedureDocuments().size()));
    EXPECT_EQ(byCaption.value(QStringLiteral("IRP5 Procedure Feb2016")), QStringLiteral("IRP5_PROSEDURE_AUG16.pdf"));
    EXPECT_EQ(byCaption.value(QStringLiteral("IRP5 Procedure Aug2016")), QStringLiteral("IRP5_PROSEDURE_AUG16.pdf"));
    EXPECT_EQ(byCaption.value(QStringLiteral("IRP5 Procedure Feb2017")), QStringLiteral("IRP5_PROSEDURE_AUG17.pdf"));
    EXPECT_EQ(byCaption.value(QStringLiteral("IRP5 Procedure Aug2017")), QStringLiteral("IRP5_PROSEDURE_AUG17.pdf"));
    EXPECT_EQ(byCaption.value(QStringLiteral("SARS codes 2014 including SIC7")), QStringLiteral("SARS_codes_2014.pdf"));
}

}  // namespace
