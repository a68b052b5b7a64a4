#include "payslips/DotMatrix.h"

#include "data/PayRun.h"
#include "data/Unitdata.h"
#include "platform/report/Document.h"
#include "platform/report/Preview.h"
#include "platform/report/Report.h"
#include "platform/rtl/Regional.h"
#include "platform/rtl/RtlErrors.h"
#include "platform/store/ClientDataSet.h"
#include "platform/store/Table.h"
#include "support/TestPayroll.h"

#include <QDir>
#include <QFile>
#include <QVariant>

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

namespace kv::payslips {
namespace {

using Values = std::initializer_list<std::pair<const char *, QVariant>>;

const QString kRule(77, QLatin1Char('-'));
const QString kEmptySlot = QString(16, ' ') + "    0.00" + "   0.0" + "      0.00" + " |" + QString(16, ' ') + "     0.00";

// Regional settings unlike the sheet's own: a decimal comma (the hours
// follow it, the amounts never do) and a day-first date.
rtl::RegionalSettings commaRegion()
{
    return {QLatin1Char(','), QLatin1Char(' '), QStringLiteral("dd/MM/yyyy")};
}

DotMatrixSheet knownSheet()
{
    DotMatrixSheet s;
    s.FirmaNaam = "Boplaas Boerdery (Edms) Bpk";
    s.WVFNommer = "U123456789";
    s.Vraesteller = "J. Smit";
    s.Telefoon = "021 555 1234";
    s.Adreslyn1 = "Hoofstraat 12";
    s.Adreslyn2 = "Paarl";
    s.Poskode = "7646";
    s.BPerDatum = QDate(2025, 3, 1);
    s.EPerDatum = QDate(2025, 3, 31);
    s.Ryhoogte = 4;
    s.Nommer = 7;
    s.Naam = QString::fromUtf8("Jéan du Toit");
    s.Werkspan = "Oes";
    s.Koevert_boodskap = "Gelukkige Paasfees";
    s.UreGewerk = 40.5;
    s.rows[0] = {"Gewone ure", 25.5, 40.5, 1032.75, "Belasting", 103.28, 0};
    s.rows[1] = {"Oortyd ure 1.5 tyd", 38.25, 4, 153, "Lening", 200, 1800};
    s.rows[2] = {"", 0, 0, 0, "WVF", 11.86, 0};
    s.rows[3] = {"Bonus", -12, 2.25, -27, "", 0, 0};
    s.TotVerd = 1158.75;
    s.TotAft = 315.14;
    s.Kontver = 1158.75;
    s.Netto = 843.61;
    s.NKleing = 843.60;
    s.Verlofbal = 12.5;
    s.Posbenaming = "Trekkerdrywer";
    s.IDNommer = "8001015009087";
    return s;
}

// The known sheet as the printer receives it, written out by hand.
QByteArray knownText(bool withBalances)
{
    const auto bal = [withBalances](const char *text) { return withBalances ? QString(text) : QString(); };
    QStringList lines{
        ".",
        ".",
        "PAY SHEET    Boplaas Boerdery (Edms) Bpk",
        "",
        "  7  " + QString::fromUtf8("Jéan du Toit") + QString(30, ' ') + "Trekkerdrywer",
        "Period   : From  : 01/03/2025 to  31/03/2025   IDNo : 8001015009087",
        "Work group : Oes",
        kRule,
        withBalances ? "EARNINGS          TARIFF   QUAN    SUBTOT C |DEDUCTIONS      AMOUNT BALANCE"
                     : "EARNINGS          TARIFF   QUAN    SUBTOT C |DEDUCTIONS      AMOUNT",
        "Gewone ure      " "   25.50" "  40.5" "   1032.75" " |" "Belasting       " "   103.28" + bal("      0.00"),
        "Oortyd ure 1.5  " "   38.25" "   4.0" "    153.00" " |" "Lening          " "   200.00" + bal("   1800.00"),
        QString(16, ' ') + "    0.00" "   0.0" "      0.00" " |" "WVF             " "    11.86" + bal("      0.00"),
        "Bonus           " "  -12.00" "   2.3" "    -27.00" " |" + QString(16, ' ') + "     0.00" + bal("      0.00"),
    };
    for (int i = 5; i <= 10; ++i)
        lines << kEmptySlot + bal("      0.00");
    lines << QString(16, ' ') + "BRUTO INCOME  " "   1158.75" " |" + QString(7, ' ') + "TOTAL DEDUCTIONS  " "    315.14"
          << QString(12, ' ') + "CASH EARNINGS     " "   1158.75" " |" + QString(12, ' ') + "NET CALCULATED" "    843.61"
          << "Leave available :" " 12.5" + QString(19, ' ') + "|" + QString(11, ' ') + "NETTO ROUNDED " "    843.60"
          << ""
          << "Gelukkige Paasfees" << kRule << "UIF Nr: U123456789 - Contact : J. Smit - Tel: 021 555 1234"
          << "Address : Hoofstraat 12 , Paarl , 7646"
          << "Hours worked : 40,5"
          << "."
          << ".";
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += line.toLatin1() + "\r\n";  // the one accented letter is the same in Latin-1 and Windows-1252
    return bytes;
}

QStringList linesOf(const DotMatrixSheet &s, bool withBalances = false, bool hideLeave = false)
{
    return dotMatrixSheetLines(s, withBalances, hideLeave);
}

TEST(DotMatrixSheetText, KnownSheetByteForByteWithAndWithoutBalances)
{
    rtl::RegionalOverride region(commaRegion());
    for (bool withBalances : {false, true}) {
        SCOPED_TRACE(withBalances);
        EXPECT_EQ(dotMatrixText(linesOf(knownSheet(), withBalances)), knownText(withBalances));
    }
}

TEST(DotMatrixSheetText, RoundedNetLineForms)
{
    DotMatrixSheet s = knownSheet();
    const QString netto = QString(11, ' ') + "NETTO ROUNDED " "    843.60";
    EXPECT_EQ(linesOf(s, false, true)[21], QString(41, ' ') + "|" + netto);

    // The one company with a day rate: slots 1 and 7 per nine-hour day of slot 1's hours; the leave option is ignored.
    s.FirmaNaam = "KRAALDAM BOERDERYE";
    s.rows[0].quantity = 45;
    s.rows[6].amount = 100;
    const QString dayRate = QString(12, ' ') + "         DAGTARIEF" "    226.55" " |" + QString(7, ' ') +
                            "    NETTO AFGEROND" "    843.60";
    EXPECT_EQ(linesOf(s, false, true)[21], dayRate);
    EXPECT_EQ(linesOf(s, false, false)[21], dayRate);
    s.rows[0].quantity = 0;
    EXPECT_TRUE(linesOf(s)[21].contains("DAGTARIEF      0.00 |"));

    for (const char *other : {"Kraaldam Boerderye", "KRAALDAM BOERDERYE BPK"}) {
        s.FirmaNaam = other;
        EXPECT_TRUE(linesOf(s)[21].startsWith("Leave available : 12.5")) << other;
    }
}

TEST(DotMatrixSheetText, FillerLinesFollowTheEnvelopeSpacing)
{
    DotMatrixSheet s = knownSheet();
    for (auto [spacing, count] : {std::pair{24, 50}, {2, 28}, {1, 28}, {0, 28}, {-3, 28}}) {
        s.Ryhoogte = spacing;
        const QStringList lines = linesOf(s);
        EXPECT_EQ(lines.size(), count) << spacing;
        EXPECT_EQ(lines.mid(28), QStringList(count - 28, ".")) << spacing;
    }
}

TEST(DotMatrixSheetText, TextsAreCutButNumbersAndWorkGroupWrittenWhole)
{
    DotMatrixSheet s = knownSheet();
    s.Naam = QString(30, 'N');
    s.Werkspan = QString(70, 'W');
    s.Koevert_boodskap = QString(100, 'k');
    s.Vraesteller = QString(40, 'v');
    s.rows[0].tariff = 12345678.9;
    const QStringList lines = linesOf(s);

    EXPECT_EQ(lines[4].indexOf("Trekkerdrywer"), 47);  // column 48
    EXPECT_EQ(lines[6], "Work group : " + QString(70, 'W'));
    EXPECT_EQ(lines[23], QString(60, 'k'));
    EXPECT_EQ(lines[25], ("UIF Nr: U123456789 - Contact : " + QString(40, 'v')).left(60));
    // Eleven characters for an eight-column tariff push the rest three columns on.
    EXPECT_EQ(lines[9], "Gewone ure      " "12345678.90" "  40.5" "   1032.75" " |" "Belasting       " "   103.28");

    s.Naam = QString(45, 'M');
    EXPECT_EQ(linesOf(s)[4], "  7  " + QString(45, 'M') + " Trekkerdrywer");
}

// ---- the commands, on a payroll's tables

class DotMatrixCommands : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_payroll = new test::TestPayroll(); }
    static void TearDownTestSuite()
    {
        delete s_payroll;
        s_payroll = nullptr;
    }

    void SetUp() override
    {
        dialogs().clear();
        for (const char *name : {"job", "args", "Kovaldi.ini"})
            QFile::remove(file(name));
        data::TFormdata &dm = fd();
        for (store::Table *t : {dm.Tablemagt, dm.Table16, dm.Table12})
            t->Open();
        dm.Table16->SetFiltered(false);
        dm.Table16->SetFilter(QString());
        dm.Table16->EmptyTable();
        dm.Table12->EmptyTable();
        for (int slot = 1; slot <= data::kPaySheetSlots; ++slot)
            data::PaySheetColumns[slot].moneyFlag = 1;
        setCompany({{"FirmaNaam", "Boplaas Boerdery (Edms) Bpk"}, {"WVFNommer", "U123456789"},
                    {"Vraesteller", "J. Smit"}, {"Telefoon", "021 555 1234"}, {"Adreslyn1", "Hoofstraat 12"},
                    {"Adreslyn2", "Paarl"}, {"Poskode", "7646"}, {"BPerDatum", QDate(2025, 3, 1)},
                    {"EPerDatum", QDate(2025, 3, 31)}, {"Ryhoogte", 4}, {"BWspan", "A"}, {"EWspan", "Z"},
                    {"BKlok", 1}, {"EKlok", 99}, {"Afronding", "10c"},
                    {"Afronding1", "Na Onder"}});
        addKnownSheet(7, "Oes");
        addKnownSheet(8, "Oes", {{"Betaal", "Betaal nie"}});
        addKnownSheet(9, "kantoor");  // lower case sorts after "Z"
        addEmployee(7, {{"Posbenaming", "Trekkerdrywer"}, {"ID nommer", "8001015009087"}});
        fd().Table16->First();

        m_options = std::make_unique<store::ClientDataSet>("CDS_BSOpsies");
        m_options->FieldDefs().field("BeginBetaalGroep", store::FieldType::Integer);
        m_options->FieldDefs().field("EindBetaalGroep", store::FieldType::Integer);
        m_options->FieldDefs().field("Fier", store::FieldType::Boolean);
        m_balances = std::make_unique<store::ClientDataSet>("CDS_PayslipBalance");
        for (int n = 1; n <= 10; ++n)
            m_balances->FieldDefs().field(QString::number(n), store::FieldType::Boolean);
    }

    void TearDown() override
    {
        fd().closeAll();
        data::resetPayRunState();
        EXPECT_EQ(dialogs().problems(), QString());
    }

    static data::TFormdata &fd() { return s_payroll->formdata(); }
    static ui::ScriptedDialogs &dialogs() { return s_payroll->dialogs(); }
    QString file(const QString &name) const { return QDir(s_payroll->programFolder()).filePath(name); }

    static void set(store::DataSet &ds, Values values)
    {
        for (const auto &[name, value] : values)
            ds.FieldByName(name).SetValue(value);
    }
    static void setCompany(Values values)
    {
        store::Table &company = *fd().Tablemagt;
        company.First();
        company.Edit();
        set(company, values);
        company.Post();
    }
    static void addEmployee(int number, Values values)
    {
        store::Table &staff = *fd().Table12;
        staff.Append();
        staff.FieldByName("Nommer").SetAsInteger(number);
        set(staff, values);
        staff.Post();
    }
    static void addKnownSheet(int number, const QString &workGroup, Values extra = {})
    {
        store::Table &sheets = *fd().Table16;
        sheets.Append();
        set(sheets, {{"Nommer", number}, {"Naam", QString::fromUtf8("Jéan du Toit")}, {"Werkspan", workGroup},
                     {"Betaal", "Betaal"}, {"Koevert_boodskap", "Gelukkige Paasfees"}, {"UreGewerk", 40.5},
                     {"Verlofbal", 12.5}, {"Beskr1", "Gewone ure"}, {"Tarief1", 25.5}, {"Hoev1", 40.5},
                     {"Beskr2", "Oortyd ure 1.5 tyd"}, {"Tarief2", 38.25}, {"Hoev2", 4}, {"Beskr4", "Bonus"},
                     {"Tarief4", -12}, {"Hoev4", 2.25}, {"ABeskr1", "Belasting"}, {"Bedrag1", 103.28},
                     {"ABeskr2", "Lening"}, {"Bedrag2", 200}, {"ABeskr3", "WVF"}, {"Bedrag3", 11.86},
                     {"Bal10", 1800}});
        set(sheets, extra);
        sheets.Post();
    }

    // What the options dialog leaves after "Accept".
    std::function<void()> accept(int firstGroup = -9999, int lastGroup = 9999, bool fier = false)
    {
        return [=, this] {
            m_options->CreateDataSet();
            m_options->Append();
            set(*m_options, {{"BeginBetaalGroep", firstGroup}, {"EindBetaalGroep", lastGroup}, {"Fier", fier}});
            m_options->Post();
        };
    }

    DotMatrixCommand command(std::function<void()> showOptions)
    {
        return {m_options.get(), m_balances.get(), std::move(showOptions), file("Kovaldi.ini")};
    }

    void configureLpt1()
    {
        writeFile("lp", "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + file("args").toUtf8() + "'\ncat > '" +
                            file("job").toUtf8() + "'\n");
        QFile(file("lp")).setPermissions(QFile(file("lp")).permissions() | QFileDevice::ExeOwner);
        writeFile("Kovaldi.ini", "[RawPrinters]\r\nLPT1=dotmatrix\r\nLpProgram=" + file("lp").toUtf8() + "\r\n");
    }
    void writeFile(const QString &name, const QByteArray &content)
    {
        QFile f(file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    QByteArray readFile(const QString &name)
    {
        QFile f(file(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }

    void expectSelectionUndone()
    {
        EXPECT_FALSE(fd().Table16->Filtered());
        EXPECT_EQ(fd().Table16->Filter(), QString());
        EXPECT_FALSE(m_options->Active());
    }

    static test::TestPayroll *s_payroll;
    std::unique_ptr<store::ClientDataSet> m_options;
    std::unique_ptr<store::ClientDataSet> m_balances;
    rtl::RegionalOverride m_region{commaRegion()};
};

test::TestPayroll *DotMatrixCommands::s_payroll = nullptr;

TEST_F(DotMatrixCommands, DirectPrintSendsThePaidSelectedSheetsToTheQueue)
{
    configureLpt1();
    dialogs().answer(ui::mrYes, "Print pay sheets?").answer(ui::mrYes, "Print to LPT1?").answer(ui::mrNo, "Print balance?");

    DotMatrixDirectPrint(command(accept()));

    // Only number 7: 8 is not paid and 9's work group lies outside A to Z.
    EXPECT_EQ(readFile("job"), knownText(false));
    EXPECT_EQ(readFile("args"), "-d\ndotmatrix\n-o\nraw\n");
    EXPECT_EQ(PrinterPort, "LPT1");
    expectSelectionUndone();
}

TEST_F(DotMatrixCommands, BalancesFollowTheirSlotsAndSecondPortIsOffered)
{
    configureLpt1();
    writeFile("Kovaldi.ini", "[RawPrinters]\r\nLPT2=dotmatrix\r\nLpProgram=" + file("lp").toUtf8() + "\r\n");
    store::Table &sheets = *fd().Table16;
    sheets.First();
    sheets.Edit();
    set(sheets, {{"Bal9", 5}, {"Bal1", 3}, {"Bal2", 99}});
    sheets.Post();
    dialogs().answer(ui::mrYes).answer(ui::mrNo, "Print to LPT1?").answer(ui::mrYes, "Print to LPT2?").answer(ui::mrYes, "Print balance?");

    DotMatrixDirectPrint(command(accept()));

    const QStringList lines = QString::fromLatin1(readFile("job")).split("\r\n");
    ASSERT_GT(lines.size(), 12);
    EXPECT_TRUE(lines[9].endsWith("   103.28      5.00"));   // slot 1: Bal9
    EXPECT_TRUE(lines[10].endsWith("   200.00   1800.00"));  // slot 2: Bal10
    EXPECT_TRUE(lines[11].endsWith("    11.86      3.00"));  // slot 3: Bal1
    EXPECT_TRUE(lines[12].endsWith("     0.00     99.00"));  // slot 4: Bal2
    EXPECT_EQ(PrinterPort, "LPT2");
}

TEST_F(DotMatrixCommands, DecliningBothPortsPrintsNothingAndUndoesTheSelection)
{
    configureLpt1();
    dialogs().answer(ui::mrYes).answer(ui::mrNo).answer(ui::mrNo);

    DotMatrixDirectPrint(command(accept()));

    EXPECT_EQ(dialogs().last().text, "Printing is only allowed on LPT1 and LPT2");
    EXPECT_EQ(dialogs().last().type, ui::mtError);
    EXPECT_EQ(readFile("job"), "<none>");
    expectSelectionUndone();
}

TEST_F(DotMatrixCommands, PortWithoutPrinterIsAnErrorAndTheSelectionIsStillUndone)
{
    writeFile("Kovaldi.ini", "[RawPrinters]\r\nLPT2=elsewhere\r\n");
    dialogs().answer(ui::mrYes).answer(ui::mrYes, "Print to LPT1?").answer(ui::mrNo);

    EXPECT_THROW(DotMatrixDirectPrint(command(accept())), rtl::InOutError);
    expectSelectionUndone();
}

TEST_F(DotMatrixCommands, NotConfirmingDoesNothing)
{
    bool shown = false;
    dialogs().answer(ui::mrNo, "Print pay sheets?");
    DotMatrixDirectPrint(command([&] { shown = true; }));
    EXPECT_FALSE(shown);
}

TEST_F(DotMatrixCommands, SelectionFilterFromRangesAndPayGroups)
{
    setCompany({{"BWspan", "O'Brien"}, {"EWspan", ""}, {"BKlok", 3}, {"EKlok", QVariant()}});
    const QString ranges = "( Werkspan >= 'O''Brien' ) and ( Werkspan <= '' ) and ( Nommer >= '3' ) and "
                           "( Nommer <= '0' ) and ";
    const struct {
        std::function<void()> fill;
        QString groups;
    } cases[] = {
        {accept(-9999, 9999), ""},
        {accept(0, 4), "( BetaalGrp >= 0 ) and ( BetaalGrp <= 4 ) and "},
        {[this] { m_options->CreateDataSet(); }, "( BetaalGrp >= 0 ) and ( BetaalGrp <= 0 ) and "},  // closed without Accept
    };
    for (const auto &c : cases) {
        m_options->Close();
        c.fill();
        EXPECT_EQ(dotMatrixSelectionFilter(*fd().Tablemagt, *m_options), ranges + c.groups + "( Betaal = 'Betaal' )");
    }
}

TEST_F(DotMatrixCommands, MatrixPayslipIdentityAndBalanceColumns)
{
    store::Table &staff = *fd().Table12;
    staff.First();
    staff.Edit();
    set(staff, {{"ID nommer", ""}, {"Paspoortno", "P998877"}, {"Belasting nr", 123456782.0}});
    staff.Post();
    m_balances->CreateDataSet();
    m_balances->Append();
    m_balances->FieldByName("2").SetAsBoolean(true);
    m_balances->Post();
    fd().Table16->SetFilter("Nommer = 7");
    fd().Table16->SetFiltered(true);

    const auto prepare = [this] {
        report::Report payslip("FR_A5MatrixPayslip");
        buildMatrixPayslip(payslip, *m_balances);
        return report::Prepare(payslip);
    };
    report::Document doc = prepare();
    ASSERT_EQ(doc.pageCount(), 1);
    const report::Page &page = doc.pages[0];
    EXPECT_NEAR(page.width, 210.82, 0.01);
    EXPECT_NEAR(page.height, 125.94, 0.01);
    ASSERT_NE(page.find("IdLabel"), nullptr);
    EXPECT_EQ(page.find("IdLabel")->text, "Pass:");
    EXPECT_EQ(page.find("IdValue")->text, "P998877");
    ASSERT_NE(page.find("Belasting nr"), nullptr);
    EXPECT_EQ(page.find("Belasting nr")->text, "0123456782");
    EXPECT_NE(page.find("BalanceHeading"), nullptr);
    ASSERT_NE(page.find("Balance2"), nullptr);
    EXPECT_EQ(page.find("Balance2")->text, "1 800,00");
    EXPECT_EQ(page.find("Balance1"), nullptr);
    // Line 2 of the band is page line 3; column 11 starts 10 cells in.
    const report::PlacedItem *name = page.findText(QString::fromUtf8("Jéan du Toit"));
    ASSERT_NE(name, nullptr);
    EXPECT_NEAR(name->rect.left, 10 * 210.82 / 83, 0.01);
    EXPECT_NEAR(name->rect.top, 2 * 125.94 / 28, 0.01);

    m_balances->Edit();
    m_balances->FieldByName("2").SetAsBoolean(false);
    m_balances->Post();
    doc = prepare();
    EXPECT_EQ(doc.pages[0].find("BalanceHeading"), nullptr);
    EXPECT_EQ(doc.pages[0].find("Balance2"), nullptr);
}

TEST_F(DotMatrixCommands, MatrixPayslipPreviewsThePaidSelectionAndUndoesIt)
{
    m_balances->CreateDataSet();
    int pages = -1;
    QString filterWhileShown;
    s_payroll->onModal([&](ui::Form &form) {
        pages = dynamic_cast<report::TPreviewForm &>(form).pageCount();
        filterWhileShown = fd().Table16->Filter();
        return int(ui::mrCancel);
    });

    DotMatrixPayslip(command(accept()));

    EXPECT_EQ(pages, 1);  // number 7 only
    EXPECT_TRUE(filterWhileShown.endsWith("( Betaal = 'Betaal' )"));
    expectSelectionUndone();
}

}  // namespace
}  // namespace kv::payslips
