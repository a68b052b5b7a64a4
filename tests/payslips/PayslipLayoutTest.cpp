// The laid-out payslips: every item of one full pay sheet in each layout,
// the scripted identity, balances and options.

#include "PayslipFixture.h"

#include "platform/report/Painter.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cmath>

using namespace kv;
using namespace kv::payslips;
using namespace kv::payslips::test;
using report::HAlign;
using report::ItemKind;
using report::PlacedItem;
using report::VAlign;

namespace {

// An item as the layout's table gives it: its place in the band (mm) and
// what it prints.
struct Expected {
    const char *name;  // the item's name, or its text when unnamed
    double left, top, width, height;
    const char *text;
};

bool near(double a, double b)
{
    return std::fabs(a - b) < 0.001;
}

const PlacedItem *findItem(const report::Page &page, const QString &key)
{
    if (const PlacedItem *named = page.find(key))
        return named;
    return page.findText(key);
}

// Checks each expected item on a page whose band starts `bandTop` mm down
// the sheet (the side margin is 10 mm).
void expectItems(const report::Page &page, double bandTop, const std::vector<Expected> &expected)
{
    for (const Expected &e : expected) {
        const PlacedItem *item = findItem(page, QString::fromUtf8(e.name));
        ASSERT_NE(item, nullptr) << e.name;
        EXPECT_EQ(item->text, QString::fromUtf8(e.text)) << e.name;
        EXPECT_TRUE(near(item->rect.left, 10 + e.left) && near(item->rect.top, bandTop + e.top)
                    && near(item->rect.width, e.width) && near(item->rect.height, e.height))
            << e.name << " at " << item->rect.left << "," << item->rect.top << " " << item->rect.width << "x"
            << item->rect.height;
    }
}

// Every placed item stands where the layout declares it, in declaration order.
void expectAsDeclared(const report::Page &page, const report::Band &band, double bandTop)
{
    ASSERT_EQ(page.items.size(), band.items.size());
    for (std::size_t i = 0; i < band.items.size(); ++i) {
        const report::RectMm &d = band.items[i].rect;
        const report::RectMm &p = page.items[i].rect;
        EXPECT_TRUE(near(p.left, 10 + d.left) && near(p.top, bandTop + d.top) && near(p.width, d.width)
                    && near(p.height, d.height))
            << "item " << i << " " << band.items[i].name.toStdString();
    }
}

const std::vector<Expected> kA5Items = {
    {"PAYSHEET", 0, 5, 40, 8, "PAYSHEET"},
    {"FirmaNaam", 40, 5, 150, 8, "Kovaldi Toets"},
    {"Nommer", 0, 14, 20, 6, "7"},
    {"Naam", 20, 14, 80, 6, "Jan Smit"},
    {"NetOnTop", 100, 14, 27, 6, "460.00"},
    {"Posbenaming", 127, 14, 63, 6, "Packer"},
    {"Period: From", 0, 21, 25, 5, "Period: From"},
    {"BPerDatum", 25, 21, 30, 5, "01/03/2025"},
    {"To", 55, 21, 7, 5, "To"},
    {"EPerDatum", 62, 21, 30, 5, "31/03/2025"},
    {"IdentityLabel", 92, 21, 16, 5, "ID No:"},
    {"IdentityValue", 108, 21, 39, 5, "8001015009087"},
    {"Tax No:", 147, 21, 14, 5, "Tax No:"},
    {"Belasting nr", 161, 21, 29, 5, "0123456789"},
    {"EARNINGS", 0, 28, 42, 5, "EARNINGS"},
    {"QUANTITY", 62, 28, 20, 5, "QUANTITY"},
    {"SUB-TOT", 82, 28, 20, 5, "SUB-TOT"},
    {"DEDUCTIONS", 108, 28, 41, 5, "DEDUCTIONS"},
    {"BalanceHeading", 169, 28, 21, 5, "BALANCE"},
    {"Beskr1", 0, 33, 42, 5, "Wages"},
    {"Tarief1", 42, 33, 20, 5, "50.00"},
    {"Hoev1", 62, 33, 20, 5, "10.00"},
    {"Bedr1", 82, 33, 20, 5, "500.00"},
    {"Label18", 102, 33, 6, 5, ""},
    {"ABeskr1", 108, 33, 41, 5, "PAYE"},
    {"Bedrag1", 149, 33, 20, 5, "20.00"},
    {"Balance1", 169, 33, 21, 5, "111.00"},
    {"ABeskr2", 108, 38, 41, 5, "UIF"},
    {"Balance2", 169, 38, 21, 5, "222.00"},
    {"ABeskr3", 108, 43, 41, 5, "Loan"},
    {"Balance3", 169, 43, 21, 5, "333.00"},
    {"Beskr10", 0, 78, 42, 5, ""},
    {"Balance10", 169, 78, 21, 5, ""},
    {"LeaveCaption", 0, 85, 28, 5, "Available leave:"},
    {"LeaveValue", 28, 85, 21, 5, "3.50"},
    {"GROSS INCOME :", 49, 85, 38, 5, "GROSS INCOME :"},
    {"TotVerd", 87, 85, 21, 5, "500.00"},
    {"TOTAL DEDUCTIONS :", 108, 85, 45, 5, "TOTAL DEDUCTIONS :"},
    {"TotAft", 153, 85, 27, 5, "40.00"},
    {"EmploymentCaption", 0, 90, 32, 5, "Employment Date:"},
    {"EmploymentValue", 32, 90, 27, 5, "01/02/2020"},
    {"Hours Worked :", 59, 90, 28, 5, "Hours Worked :"},
    {"UreGewerk", 87, 90, 21, 5, "10.00"},
    {"NET :", 108, 90, 45, 5, "NET :"},
    {"Netto", 153, 90, 27, 5, "460.00"},
    {"Avg Tariff :", 66, 95, 21, 5, "Avg Tariff :"},
    {"NET ROUNDED :", 108, 95, 45, 5, "NET ROUNDED :"},
    {"Koevert_boodskap", 0, 100, 54, 5, "Happy Easter"},
    {"CASH EARNINGS :", 54, 100, 33, 5, "CASH EARNINGS :"},
    {"Kontver", 87, 100, 21, 5, "500.00"},
    {"Werkspan", 108, 100, 48, 5, "A"},
    {"PrintDate", 156, 100, 33, 5, "28/03/2025"},
    {"UIF Number:", 0, 107, 23, 5, "UIF Number:"},
    {"WVFNommer", 23, 107, 53, 5, "U1234"},
    {"Contact:", 76, 107, 16, 5, "Contact:"},
    {"Vraesteller", 92, 107, 58, 5, "Anna Smit"},
    {"Tel:", 150, 107, 8, 5, "Tel:"},
    {"Telefoon", 158, 107, 32, 5, "021 555 0101"},
    {"Address:", 0, 113, 25, 5, "Address:"},
    {"Adreslyn1", 25, 113, 61, 5, "1 Main Road"},
    {"Adreslyn2", 86, 113, 57, 5, "Paarl"},
    {"Postcode:", 143, 113, 20, 5, "Postcode:"},
    {"Poskode", 163, 113, 26, 5, "7646"},
};

std::vector<Expected> shifted(const std::vector<Expected> &items, double dy)
{
    std::vector<Expected> out = items;
    for (Expected &e : out)
        e.top += dy;
    return out;
}

int countKind(const report::Page &page, ItemKind kind)
{
    return int(std::count_if(page.items.begin(), page.items.end(), [kind](const PlacedItem &i) {
        return i.kind == kind;
    }));
}

}  // namespace

TEST_F(PayslipTest, A5PayslipPlacesEveryItemOfTheLayout)
{
    addFullSheet();
    const auto report = payslipReport(PayslipLayout::A5, sources(), allBalances());
    EXPECT_EQ(report->page.width(), 210);
    EXPECT_EQ(report->page.height(), 148);
    EXPECT_EQ(report->masterData()->height, 123);
    const report::Document doc = report::Prepare(*report);
    ASSERT_EQ(doc.pageCount(), 1);
    const report::Page &page = doc.pages[0];
    expectItems(page, 10, kA5Items);
    expectAsDeclared(page, *report->masterData(), 10);
    // One item per row of the layout's table: 14 heading texts, 8 column
    // headings, 10 slot rows of 8, 32 texts below and 3 lines.
    EXPECT_EQ(page.items.size(), 14u + 8u + 80u + 32u + 3u);
    EXPECT_EQ(countKind(page, ItemKind::Line), 3);
    EXPECT_EQ(doc.title, "FR_A5Payslip");

    const PlacedItem &heading = *page.findText(QStringLiteral("PAYSHEET"));
    EXPECT_EQ(heading.style.font.family, "Arial");
    EXPECT_EQ(heading.style.font.size, 16);
    EXPECT_TRUE(heading.style.font.bold);
    EXPECT_EQ(heading.style.hAlign, HAlign::Center);
    EXPECT_EQ(heading.style.vAlign, VAlign::Center);
    const PlacedItem &date = *page.find(QStringLiteral("PrintDate"));
    EXPECT_EQ(date.style.hAlign, HAlign::Right);
    EXPECT_EQ(date.style.vAlign, VAlign::Top);
    const PlacedItem &row = *page.find(QStringLiteral("Beskr1"));
    EXPECT_EQ(row.style.font.size, 10);
    EXPECT_FALSE(row.style.font.bold);
}

// The dates of a computer that writes the month's name ("26 Dec 2025", the
// widest short date), the longest name a pay sheet holds and amounts of a
// high earner stand whole in their boxes in every layout.
TEST_F(PayslipTest, EveryTextStandsWholeInItsBox)
{
    const rtl::RegionalOverride monthNames({QLatin1Char('.'), QLatin1Char(','), QStringLiteral("d MMM yyyy")});
    addFullSheet();
    setCompany({{"BPerDatum", QDate(2025, 12, 26)}, {"EPerDatum", QDate(2026, 1, 25)}});
    fd().Table16->Open();
    fd().Table16->First();
    fd().Table16->Edit();
    fd().Table16->FieldByName(QStringLiteral("Naam")).SetAsString(QStringLiteral("Van der Westhuizen-Bezuidenh."));
    fd().Table16->FieldByName(QStringLiteral("Tarief1")).SetAsFloat(86666.67);
    fd().Table16->FieldByName(QStringLiteral("Bedrag1")).SetAsFloat(24870.45);
    fd().Table16->Post();
    PayslipChoices choices = allBalances();
    choices.printDateTime = QDateTime(QDate(2025, 12, 26), QTime(23, 59));
    constexpr double kDotsPerMm = 300 / 25.4;  // a printer's resolution
    for (PayslipLayout layout : {PayslipLayout::A5, PayslipLayout::TwoPerPage, PayslipLayout::OnePerPage}) {
        SCOPED_TRACE(layoutName(layout).toStdString());
        const report::Document doc = prepare(layout, choices);
        ASSERT_FALSE(doc.pages.empty());
        for (const PlacedItem &item : doc.pages.front().items)
            EXPECT_TRUE(report::textFitsBox(item, kDotsPerMm))
                << (item.name.isEmpty() ? item.text : item.name).toStdString() << " \"" << item.text.toStdString()
                << "\" in " << item.rect.width << " mm";
    }
}

TEST_F(PayslipTest, TwoPerPageIsTheA5PayslipFiveMillimetresLowerTwiceASheet)
{
    addFullSheet();
    addEmployee(8, {{"Paspoortno", "P778"}});
    addSheet(8, {});
    addSheet(9, {});
    const auto report = payslipReport(PayslipLayout::TwoPerPage, sources(), allBalances());
    EXPECT_EQ(report->page.height(), 297);
    const report::Document doc = report::Prepare(*report);
    ASSERT_EQ(doc.pageCount(), 2);  // the third pay sheet starts a new sheet
    const report::Page &page = doc.pages[0];
    ASSERT_EQ(page.bands.size(), 2u);
    EXPECT_DOUBLE_EQ(page.bands[1].top, 10 + 134);

    std::vector<Expected> expected = shifted(kA5Items, 5);
    for (Expected &e : expected) {
        const QString name = QString::fromUtf8(e.name);
        if (name == "IdentityLabel")
            e = {"IdentityLabel", 92, 26, 21, 5, "ID No:"};
        else if (name == "IdentityValue")
            e = {"IdentityValue", 113, 26, 34, 5, "8001015009087"};
        else if (name == "Avg Tariff :")
            e = {"Avg Tariff :", 67, 100, 20, 5, "Avg Tariff :"};
    }
    report::Page first = page;
    first.items.resize(report->masterData()->items.size());
    expectItems(first, 10, expected);
    EXPECT_EQ(first.find(QStringLiteral("LeaveCaption"))->style.hAlign, HAlign::Right);
    EXPECT_EQ(first.find(QStringLiteral("EmploymentCaption"))->style.hAlign, HAlign::Right);

    // The second payslip of the sheet: employee 8 with only a passport.
    report::Page second = page;
    second.items.erase(second.items.begin(), second.items.begin() + std::ptrdiff_t(first.items.size()));
    expectItems(second, 144, {{"IdentityLabel", 92, 26, 21, 5, "Pass No:"}, {"IdentityValue", 113, 26, 34, 5, "P778"},
                              {"Nommer", 0, 19, 20, 6, "8"}});
}

TEST_F(PayslipTest, OnePerPagePlacesEveryItemOfTheLayout)
{
    addFullSheet();
    PayslipSources s = sources();
    CDS_PayrolNature.Append();
    CDS_PayrolNature.FieldByName(QStringLiteral("N2")).SetAsString(QStringLiteral("#"));
    CDS_PayrolNature.Post();
    s.marks = &CDS_PayrolNature;
    const auto report = payslipReport(PayslipLayout::OnePerPage, s, allBalances());
    EXPECT_EQ(report->masterData()->height, 277);
    const report::Document doc = report::Prepare(*report);
    ASSERT_EQ(doc.pageCount(), 1);
    const report::Page &page = doc.pages[0];
    expectAsDeclared(page, *report->masterData(), 10);
    expectItems(page, 10,
                {{"PAYSHEET", 0, 0, 34, 8, "PAYSHEET"},
                 {"Naam", 35, 0, 120, 8, " Jan Smit"},
                 {"Alfanommer", 155, 0, 14, 8, "E007"},
                 {"Nommer", 172, 0, 18, 8, "7"},
                 {"FirmaNaam", 36, 8, 119, 6, "Kovaldi Toets"},
                 {"MaatskappyNo", 36, 14, 64, 5, "2001/1234/07"},
                 {"Werkspan", 104, 17, 50, 10, "A"},
                 {"Adreslyn1", 36, 19, 64, 5, "1 Main Road Paarl"},
                 {"Personnel Manager :", 36, 34, 35, 5, "Personnel Manager :"},
                 {"AFFIX HERE", 50, 44, 90, 16, "AFFIX HERE"},
                 {"Posbenaming", 40, 60, 45, 5, "Packer"},
                 {"Belasting nr", 115, 60, 40, 5, "0123456789"},
                 {"IdentityLabel", 85, 65, 30, 5, "ID Number:"},
                 {"IdentityValue", 115, 65, 40, 5, "8001015009087"},
                 {"Betaalmetode", 155, 65, 35, 5, "Bankoorplasing"},
                 {"LeaveValue", 115, 70, 40, 5, "3.50"},
                 {"Taknommer", 155, 70, 35, 5, "632005"},
                 {"EmploymentValue", 115, 75, 40, 5, "01/02/2020"},
                 {"Bankrekeningnr", 155, 75, 35, 5, "4071"},
                 {"TOT-SUB", 145, 83, 30, 5, "TOT-SUB"},
                 {"Beskr1", 5, 91, 65, 5, "Wages"},
                 {"Hoev1", 87, 91, 27, 5, "10.00"},
                 {"Tarief1", 116, 91, 28, 5, "50.00"},
                 {"Bedr1", 146, 91, 28, 5, "500.00"},
                 // A slot without a quantity or tariff: its line amount is 0.
                 {"Hoev2", 87, 96, 27, 5, ""},
                 {"Bedr2", 146, 96, 28, 5, "0.00"},
                 {"N1", 177, 91, 11, 5, ""},
                 {"N2", 177, 96, 11, 5, "#"},
                 {"BelasbareBedr", 43, 143, 42, 9, "1,234.50"},
                 {"Kontver", 145, 152, 45, 9, "500.00"},
                 {"BalanceHeading", 161, 161, 27, 9, "BALANCE"},
                 {"ABeskr1", 1, 172, 80, 5, "PAYE"},
                 {"Balance1", 146, 172, 42, 5, "111.00"},
                 {"Balance2", 146, 177, 42, 5, "222.00"},
                 {"Balance3", 146, 182, 42, 5, "333.00"},
                 {"TotAft", 101, 224, 43, 9, "40.00"},
                 {"Netto", 124, 234, 64, 6, "460.00"},
                 {"ReceiptNaam", 32, 256, 88, 7, "Jan Smit"},
                 {"PrintDate", 0, 265, 50, 5, "DATE : 28/03/2025"},
                 {"SIGNATURE", 100, 265, 29, 5, "SIGNATURE"},
                 {"APPROVAL : IMMEDIATE HEAD", 0, 272, 74, 5, "APPROVAL : IMMEDIATE HEAD"}});
    EXPECT_EQ(countKind(page, ItemKind::Picture), 2);
    EXPECT_EQ(countKind(page, ItemKind::ShadedBox), 2);
    EXPECT_EQ(page.findText(QStringLiteral("SIGNATURE"))->style.vAlign, VAlign::Bottom);
    EXPECT_TRUE(page.findText(QStringLiteral("PAYSHEET"))->style.font.italic);
    EXPECT_EQ(page.find(QStringLiteral("NetOnTop")), nullptr);
}

TEST_F(PayslipTest, OptionsHideTheirItems)
{
    addFullSheet();
    struct Case {
        PayslipOptions options;
        QStringList hidden;
    };
    const std::vector<Case> cases = {
        {{true, false, false}, {"NetOnTop"}},
        {{false, true, false}, {"LeaveCaption", "LeaveValue"}},
        {{false, false, true}, {"EmploymentCaption", "EmploymentValue"}},
    };
    const QStringList all{"NetOnTop", "LeaveCaption", "LeaveValue", "EmploymentCaption", "EmploymentValue"};
    for (PayslipLayout layout : {PayslipLayout::A5, PayslipLayout::TwoPerPage, PayslipLayout::OnePerPage}) {
        for (const Case &c : cases) {
            PayslipChoices choices = allBalances();
            choices.options = c.options;
            const report::Page page = prepare(layout, choices).pages.at(0);
            for (const QString &name : all) {
                const bool absentByLayout = layout == PayslipLayout::OnePerPage && name == "NetOnTop";
                const bool shown = !c.hidden.contains(name) && !absentByLayout;
                EXPECT_EQ(page.find(name) != nullptr, shown) << layoutName(layout).toStdString() << " "
                                                             << name.toStdString();
            }
        }
    }
}

TEST_F(PayslipTest, BalancesPrintBesideTheirDeductionSlotByTheFlags)
{
    addFullSheet();
    EXPECT_EQ(balanceFieldFor(1), "Bal9");
    EXPECT_EQ(balanceFieldFor(2), "Bal10");
    EXPECT_EQ(balanceFieldFor(3), "Bal1");
    EXPECT_EQ(balanceFieldFor(10), "Bal8");
    struct Case {
        int flag;  // 0: none
        const char *text;
        double rowTop;  // A5 row of the slot
    };
    for (const Case &c : {Case{1, "111.00", 33}, Case{2, "222.00", 38}, Case{0, "", 0}}) {
        PayslipChoices choices = allBalances();
        choices.balances.fill(false);
        if (c.flag)
            choices.balances[std::size_t(c.flag - 1)] = true;
        for (PayslipLayout layout : {PayslipLayout::A5, PayslipLayout::OnePerPage}) {
            const report::Page page = prepare(layout, choices).pages.at(0);
            int balances = 0;
            for (const PlacedItem &item : page.items)
                balances += item.name.startsWith(QLatin1String("Balance")) && item.name != "BalanceHeading";
            EXPECT_EQ(balances, c.flag ? 1 : 0);
            EXPECT_EQ(page.find(QStringLiteral("BalanceHeading")) != nullptr, c.flag != 0);
            if (!c.flag)
                continue;
            const PlacedItem *item = page.find(QStringLiteral("Balance%1").arg(c.flag));
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->text, c.text);
            const QString deduction = QStringLiteral("ABeskr%1").arg(c.flag);
            EXPECT_DOUBLE_EQ(item->rect.top, page.find(deduction)->rect.top);
            if (layout == PayslipLayout::A5) {
                EXPECT_DOUBLE_EQ(item->rect.top, 10 + c.rowTop);
            }
        }
    }
}

TEST_F(PayslipTest, IdentityLabelFollowsTheNumbersTheEmployeeHas)
{
    struct Case {
        QVariantMap employee;
        const char *a5Label;
        const char *a4Label;
        const char *value;
    };
    const std::vector<Case> cases = {
        {{{"ID nommer", "800101"}, {"Paspoortno", "P1"}, {"AltIDNo", "X1"}}, "ID No:", "ID Number:", "800101"},
        {{{"Paspoortno", "P1"}, {"AltIDNo", "X1"}}, "Pass No:", "Passport Number:", "P1"},
        {{{"AltIDNo", "X1"}}, "Alt No:", "Alt Number:", "X1"},
        {{}, "Alt No:", "Alt Number:", ""},
    };
    int number = 1;
    for (const Case &c : cases) {
        addEmployee(number, c.employee);
        addSheet(number, {});
        PayslipChoices choices = allBalances();
        choices.onlyEmployee = number;
        const report::Page a5 = prepare(PayslipLayout::A5, choices).pages.at(0);
        EXPECT_EQ(a5.find(QStringLiteral("IdentityLabel"))->text, c.a5Label) << number;
        EXPECT_EQ(a5.find(QStringLiteral("IdentityValue"))->text, c.value) << number;
        const report::Page a4 = prepare(PayslipLayout::OnePerPage, choices).pages.at(0);
        EXPECT_EQ(a4.find(QStringLiteral("IdentityLabel"))->text, c.a4Label) << number;
        ++number;
    }
}

TEST_F(PayslipTest, APaySheetWithoutEmployeePrintsNoEmployeeFields)
{
    addFullSheet();
    addSheet(3, {});  // no employee 3: it must not show employee 7's details
    PayslipChoices choices = allBalances();
    const report::Document doc = prepare(PayslipLayout::A5, choices);
    ASSERT_EQ(doc.pageCount(), 2);
    const report::Page &page = doc.pages[0];  // number 3 comes first
    EXPECT_EQ(page.find(QStringLiteral("Nommer"))->text, "3");
    EXPECT_EQ(page.find(QStringLiteral("Posbenaming"))->text, "");
    EXPECT_EQ(page.find(QStringLiteral("IdentityLabel"))->text, "Alt No:");
    EXPECT_EQ(page.find(QStringLiteral("IdentityValue"))->text, "");
}

TEST_F(PayslipTest, OneEmployeesPayslipIsExportedToPdf)
{
    addFullSheet();
    addSheet(8, {});
    const QString path = QDir(m_payroll.payrollFolder()).filePath(QStringLiteral("7.pdf"));
    EXPECT_TRUE(exportEmployeePayslipPdf(PayslipLayout::A5, sources(), allBalances(), 7, path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith("%PDF"));
    const QString none = QDir(m_payroll.payrollFolder()).filePath(QStringLiteral("99.pdf"));
    EXPECT_FALSE(exportEmployeePayslipPdf(PayslipLayout::A5, sources(), allBalances(), 99, none));
    EXPECT_FALSE(QFile::exists(none));
}
