#include "payslips/PostedPaySheet.h"
#include "payslips/PostedPaySheetLayouts.h"

#include "platform/report/Document.h"
#include "platform/report/Preview.h"
#include "platform/rtl/Errors.h"
#include "platform/rtl/Regional.h"
#include "platform/store/ClientDataSet.h"
#include "platform/store/Table.h"
#include "platform/ui/DataControls.h"
#include "support/TestPayroll.h"

#include <QDate>
#include <QPushButton>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>

inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace kv::payslips {
namespace {

using report::Document;
using report::ItemKind;
using report::Page;
using report::PlacedItem;

constexpr double kMargin = 10;
constexpr double kSheetTop = 15;  // the top margin and the 5 mm before the first sheet
const QDate kCurrentBegin(2025, 3, 1);
const QDate kCurrentEnd(2025, 3, 31);
const QDate kPrinted(2025, 4, 2);

void setAll(store::DataSet &ds, const QVariantMap &values)
{
    for (auto it = values.begin(); it != values.end(); ++it)
        ds.FieldByName(it.key()).SetValue(it.value());
}

// A payroll with a calendar of three periods, posted pay sheets of periods
// 1 and 2, their employees, and a chart whose accounts 1 and 3 pay in money.
class PostedPaySheetTest : public ::testing::Test {
protected:
    PostedPaySheetTest() : m_regional({QLatin1Char('.'), QLatin1Char(','), QStringLiteral("dd/MM/yyyy")})
    {
        for (store::Table *t : {fd().Tablemagt, fd().Table1, fd().Table6, fd().Table3, fd().Table12})
            t->Open();
        setCompany({{"FirmaNaam", "Kovaldi Toets"}, {"Adreslyn1", "Kerkstraat 1"}, {"Adreslyn2", "Dorp"},
                    {"Koevert", "A4 Betaalstaat"}, {"BKlok", 1}, {"EKlok", 999},
                    {"BPerDatum", kCurrentBegin}, {"EPerDatum", kCurrentEnd}});
        for (int p = 1; p <= 3; ++p)
            addPeriod(p, QDate(2025, p, 1), QDate(2025, p, 1).addMonths(1).addDays(-1));
        setNatures();
        addEmployee(1, {{"ID nommer", "8001015009087"}, {"Posbenaming", "Clerk"}, {"Belasting nr", "0123456789"},
                        {"Datum indiens", QDate(2020, 1, 15)}});
        addEmployee(2, {{"Paspoortno", "P998877"}});
        addEmployee(3, {{"AltIDNo", "ALT-3"}});
        addEmployee(5, {});
        addPosted(1, 1, {{"Naam", "Jan Smit"}});
        addPosted(1, 2, {{"Naam", "Piet Pompies"}});
        addPosted(1, 3, {{"Naam", "Sarie Marais"}});
        addPosted(2, 1, {{"Naam", "Jan Smit (Feb)"}});
        addPosted(2, 5, {{"Naam", "Koos Kombuis"}});
        showPeriod(1);
    }
    ~PostedPaySheetTest() override { fd().closeAll(); }

    data::TFormdata &fd() { return m_payroll.formdata(); }

    void setCompany(const QVariantMap &values)
    {
        store::Table &c = *fd().Tablemagt;
        c.First();
        c.IsEmpty() ? c.Append() : c.Edit();
        setAll(c, values);
        c.Post();
    }
    QVariant company(const char *field) { return fd().Tablemagt->FieldByName(QString::fromLatin1(field)).Value(); }

    void addPeriod(int number, const QDate &begin, const QDate &end)
    {
        store::Table &cal = *fd().Table6;
        cal.Locate(QStringLiteral("Periodenr"), number) ? cal.Edit() : cal.Append();
        setAll(cal, {{"Periodenr", number}, {"Begindatum", begin}, {"Einddatum", end}});
        cal.Post();
    }

    void setNatures()
    {
        store::Table &accounts = *fd().Table1;
        for (accounts.First(); !accounts.Eof(); accounts.Next()) {
            const int no = accounts.FieldByName(QStringLiteral("No")).AsInteger();
            accounts.Edit();
            accounts.FieldByName(QStringLiteral("Natura")).SetAsInteger(no == 1 || no == 3 ? 1 : no == 2 ? 2 : 0);
            accounts.Post();
        }
    }

    void addEmployee(int number, const QVariantMap &values)
    {
        store::Table &staff = *fd().Table12;
        staff.Append();
        staff.FieldByName(QStringLiteral("Nommer")).SetAsInteger(number);
        setAll(staff, values);
        staff.Post();
    }

    // A posted pay sheet: earning slot 1 of 10 x 123.45 and deductions 1 to 3,
    // each deduction slot's balance naming its field.
    void addPosted(int period, int number, const QVariantMap &values)
    {
        showPeriod(period);
        store::Table &posted = *fd().Table3;
        posted.Append();
        setAll(posted, {{"Periode", period}, {"Nommer", number}, {"Alfanommer", QStringLiteral("A%1").arg(number)},
                        {"Werkspan", "Kantoor"}, {"Betaalmetode", "Bankoorplasing"},
                        {"Beskr1", "Salary"}, {"Hoev1", 1234.5}, {"Tarief1", 10.0}, {"Bedr1", 12345.0},
                        {"Beskr3", "Bonus"}, {"Hoev3", 1.0}, {"Tarief3", 500.0}, {"Bedr3", 500.0},
                        {"ABeskr1", "PAYE"}, {"Bedrag1", 1000.0}, {"ABeskr2", "UIF"}, {"Bedrag2", 123.45},
                        {"ABeskr3", "Loan"}, {"Bedrag3", 200.0},
                        {"Bal9", 9.0}, {"Bal10", 10.0}, {"Bal1", 1.0}, {"Bal2", 2.0},
                        {"Totverd", 12845.0}, {"Kontver", 12345.0}, {"Totaft", 1323.45}, {"Netto", 11521.55},
                        {"Nkleing", 11521.0}, {"UreGewerk", 173.33}, {"Verlofbal", 12.5},
                        {"BelasbareBedr", 12845.0}, {"Koevert_boodskap", "Happy holidays"}});
        setAll(posted, values);
        posted.Post();
    }

    void showPeriod(int period)
    {
        ASSERT_TRUE(fd().Table6->Locate(QStringLiteral("Periodenr"), period));
        fd().Table3->First();
    }

    // The posted rows as the layouts see them, and the marks of the chart.
    Document layOut(PostedLayout layout)
    {
        store::ClientDataSet marks(QStringLiteral("CDS_PrevPayslip"));
        for (int slot = 1; slot <= 10; ++slot)
            marks.FieldDefs().str(natureMarkField(slot), 1);
        marks.CreateDataSet();
        fillPostedNatureMarks(*fd().Table1, marks);
        PostedSheetSources sources{fd().Table3, fd().Tablemagt, &marks, employeeValue()};
        auto report = postedPaySheetReport(layout, sources);
        report->printDateTime = QDateTime(kPrinted, QTime(8, 30));
        return report::Prepare(*report);
    }

    EmployeeValue employeeValue()
    {
        return [this](int nommer, const QString &field) -> QVariant {
            store::Table &staff = *fd().Table12;
            if (!staff.Locate(QStringLiteral("Nommer"), nommer))
                return {};
            return staff.FieldByName(field).Value();
        };
    }

    // Every preview shown from now on is kept; `koev` drives the layout dialog.
    void recordPreviews(std::function<int(ui::Form &)> koev = {})
    {
        m_payroll.onModal([this, koev](ui::Form &form) {
            if (auto *preview = qobject_cast<report::TPreviewForm *>(&form)) {
                previewDates << company("BPerDatum").toDate() << company("EPerDatum").toDate();
                previews.push_back(preview->document());
                return int(ui::mrOk);
            }
            EXPECT_NE(qobject_cast<TFormKoev *>(&form), nullptr);
            return koev ? koev(form) : int(ui::mrOk);
        });
    }

    kv::test::TestPayroll m_payroll;
    rtl::RegionalOverride m_regional;
    std::vector<Document> previews;
    QList<QDate> previewDates;
};

// ---- reading pages

std::vector<const PlacedItem *> textsOf(const Page &page)
{
    std::vector<const PlacedItem *> out;
    for (const PlacedItem &item : page.items)
        if (item.isText())
            out.push_back(&item);
    return out;
}

int countOf(const Page &page, ItemKind kind)
{
    return int(std::count_if(page.items.begin(), page.items.end(), [kind](const PlacedItem &i) { return i.kind == kind; }));
}

// The item whose text is `text` at the place given (band-relative mm).
const PlacedItem *itemAt(const Page &page, double left, double top, double sheetTop = kSheetTop)
{
    for (const PlacedItem &item : page.items)
        if (item.isText() && std::fabs(item.rect.left - (kMargin + left)) < 0.01
            && std::fabs(item.rect.top - (sheetTop + top)) < 0.01)
            return &item;
    return nullptr;
}

QString textAt(const Page &page, double left, double top, double sheetTop = kSheetTop)
{
    const PlacedItem *item = itemAt(page, left, top, sheetTop);
    return item ? item->text : QStringLiteral("<none>");
}

// The texts at one place of every sheet of the previews; `pitch` > 0 reads
// a second sheet that far below the first on each page.
QStringList numbersPrinted(const std::vector<Document> &docs, double left, double top, double pitch = 0)
{
    QStringList out;
    for (const Document &d : docs)
        for (const Page &p : d.pages) {
            if (const PlacedItem *item = itemAt(p, left, top))
                out << item->text;
            if (pitch <= 0)
                continue;
            if (const PlacedItem *item = itemAt(p, left, top, kSheetTop + pitch))
                out << item->text;
        }
    return out;
}

// ---- the layouts

TEST(PostedLayoutNames, ChooseTheLayoutByTheExactName)
{
    const std::pair<const char *, PostedLayout> cases[] = {
        {"A4 Betaalstaat", PostedLayout::FR_PrevPayslip},   {"A4 Loonstaat", PostedLayout::FR_PrevPayslip1},
        {"A4 Loonkoevert", PostedLayout::FR_PrevPayslip2},  {"2Koeverte op A4", PostedLayout::FR_PrevPayslip3},
        {"A5 Loonkoevert", PostedLayout::FR_PrevPayslip4},  {"A5 Teksstaat", PostedLayout::FR_PrevPayslip4},
        {"a4 betaalstaat", PostedLayout::FR_PrevPayslip4},  {"", PostedLayout::FR_PrevPayslip4},
    };
    for (const auto &[name, layout] : cases)
        EXPECT_EQ(postedLayoutFor(QString::fromLatin1(name)), layout) << name;
}

TEST(PostedIdentity, IdThenPassportThenAlternative)
{
    struct Case {
        const char *id, *passport, *alt;
        const char *wideLabel, *narrowLabel, *value;
    };
    const Case cases[] = {
        {"800101", "P1", "A1", "ID Number:", "ID No:", "800101"},
        {"", "P1", "A1", "Pass Number:", "Pass No:", "P1"},
        {"", "", "A1", "Alt Number:", "Alt No:", "A1"},
        {"", "", "", "Alt Number:", "Alt No:", ""},
    };
    for (const Case &c : cases) {
        const auto id = QString::fromLatin1(c.id), pass = QString::fromLatin1(c.passport), alt = QString::fromLatin1(c.alt);
        const Identity wide = identityOf(PostedLayout::FR_PrevPayslip, id, pass, alt);
        EXPECT_EQ(wide.label, QString::fromLatin1(c.wideLabel));
        EXPECT_EQ(wide.value, QString::fromLatin1(c.value));
        for (PostedLayout narrow : {PostedLayout::FR_PrevPayslip1, PostedLayout::FR_PrevPayslip3, PostedLayout::FR_PrevPayslip4})
            EXPECT_EQ(identityOf(narrow, id, pass, alt).label, QString::fromLatin1(c.narrowLabel));
    }
}

TEST(PostedBalances, DeductionSlotsOneAndTwoUseBal9AndBal10)
{
    const QStringList expected = {"Bal9", "Bal10", "Bal1", "Bal2", "Bal3", "Bal4", "Bal5", "Bal6", "Bal7", "Bal8"};
    for (int slot = 1; slot <= 10; ++slot)
        EXPECT_EQ(deductionBalanceField(slot), expected[slot - 1]) << slot;
}

struct ExpectedItem {
    double left, top, width, height;  // band-relative, as the layout gives them
    const char *text;
    double points;
    bool bold;
    report::HAlign align;
};

TEST_F(PostedPaySheetTest, BetaalstaatPlacesEveryCellOfTheSheet)
{
    const Document doc = layOut(PostedLayout::FR_PrevPayslip);
    ASSERT_EQ(doc.pageCount(), 3);  // one page a sheet of period 1
    const Page &page = doc.pages[0];
    EXPECT_DOUBLE_EQ(page.width, 210);
    EXPECT_DOUBLE_EQ(page.height, 297);

    using report::HAlign;
    const ExpectedItem expected[] = {
        {0, 0, 30, 7, "PAYSHEET", 12, true, HAlign::Center},
        {30, 0, 112, 7, " Jan Smit", 12, true, HAlign::Left},
        {142, 0, 24, 7, "1", 12, true, HAlign::Center},
        {166, 0, 24, 7, "A1", 12, true, HAlign::Center},
        {30, 7, 130, 5, " Kovaldi Toets", 12, true, HAlign::Left},
        {30, 17, 74, 5, " Kerkstraat 1 Dorp", 10, false, HAlign::Left},
        {99, 27, 23, 5, " UIF Number:", 10, false, HAlign::Right},
        {30, 37, 130, 10, "AFFIX HERE", 16, true, HAlign::Center},
        {30, 47, 48, 5, "Clerk", 10, false, HAlign::Left},
        {110, 47, 44, 5, "0123456789", 10, false, HAlign::Left},
        {30, 52, 48, 5, "01/03/2025", 10, false, HAlign::Left},
        {78, 52, 32, 5, "ID Number:", 10, false, HAlign::Right},
        {110, 52, 44, 5, "8001015009087", 10, false, HAlign::Left},
        {154, 52, 36, 5, "Bankoorplasing", 10, false, HAlign::Center},
        {110, 57, 44, 5, "12.50", 10, false, HAlign::Left},
        {30, 62, 48, 5, "173.33", 10, false, HAlign::Left},
        {182, 70, 8, 7, "C", 12, true, HAlign::Center},
        {4, 77, 88, 5, "Salary", 10, false, HAlign::Left},
        {92, 77, 30, 5, "1,234.50", 10, false, HAlign::Right},
        {122, 77, 30, 5, "10.00", 10, false, HAlign::Right},
        {152, 77, 30, 5, "12345.00", 10, false, HAlign::Right},
        {182, 77, 8, 5, "#", 10, false, HAlign::Center},
        {60, 127, 32, 7, "12,845.00", 12, false, HAlign::Center},
        {152, 127, 38, 7, "12845.00", 12, true, HAlign::Center},
        {4, 151, 108, 5, "PAYE", 10, false, HAlign::Left},
        {112, 151, 39, 5, "1000.00", 10, false, HAlign::Right},
        {151, 151, 39, 5, "9.00", 10, false, HAlign::Right},
        {151, 156, 39, 5, "10.00", 10, false, HAlign::Right},
        {151, 161, 39, 5, "1.00", 10, false, HAlign::Right},
        {64, 210, 48, 7, "NET CACULATED", 12, true, HAlign::Center},
        {112, 217, 68, 7, "11521.00", 12, true, HAlign::Center},
        {0, 224, 190, 5, "Happy holidays", 10, false, HAlign::Center},
        {150, 237, 40, 8, "11521.00", 12, false, HAlign::Center},
        {0, 258, 50, 7, "Date: 02/04/2025", 12, true, HAlign::Center},
        {0, 265, 75, 7, "APPROVAL: IMMEDIATE HEAD", 12, true, HAlign::Center},
    };
    for (const ExpectedItem &e : expected) {
        const PlacedItem *item = itemAt(page, e.left, e.top);
        ASSERT_NE(item, nullptr) << e.text;
        EXPECT_EQ(item->text, QString::fromLatin1(e.text));
        EXPECT_DOUBLE_EQ(item->rect.width, e.width) << e.text;
        EXPECT_DOUBLE_EQ(item->rect.height, e.height) << e.text;
        EXPECT_EQ(item->style.font.family, QStringLiteral("Arial")) << e.text;
        EXPECT_DOUBLE_EQ(item->style.font.size, e.points) << e.text;
        EXPECT_EQ(item->style.font.bold, e.bold) << e.text;
        EXPECT_EQ(item->style.hAlign, e.align) << e.text;
    }
    // Account 2 is an employer contribution, account 4 paid in kind.
    EXPECT_EQ(textAt(page, 182, 82), QStringLiteral(" "));
    EXPECT_EQ(textAt(page, 182, 92), QStringLiteral(" "));
    EXPECT_EQ(textAt(page, 182, 87), QStringLiteral("#"));
    EXPECT_TRUE(itemAt(page, 0, 70)->style.fill.isValid());

    // The rest: 67 cells, 5 columns of ten earnings and 3 of ten deductions,
    // 48 rules, all inside the sheet's band.
    EXPECT_EQ(textsOf(page).size(), 67u + 50u + 30u);
    EXPECT_EQ(countOf(page, ItemKind::Line), 48);
    for (const PlacedItem &item : page.items) {
        EXPECT_GE(item.rect.left, kMargin - 0.01);
        EXPECT_LE(item.rect.right(), 200 + 0.01);
        EXPECT_GE(item.rect.top, kSheetTop - 0.01);
        EXPECT_LE(item.rect.bottom(), kSheetTop + 272 + 0.01);
    }
    // The second sheet has a passport, the third neither ID nor passport.
    EXPECT_EQ(textAt(doc.pages[1], 78, 52), QStringLiteral("Pass Number:"));
    EXPECT_EQ(textAt(doc.pages[1], 110, 52), QStringLiteral("P998877"));
    EXPECT_EQ(textAt(doc.pages[2], 78, 52), QStringLiteral("Alt Number:"));
    EXPECT_EQ(textAt(doc.pages[2], 110, 52), QStringLiteral("ALT-3"));
}

TEST_F(PostedPaySheetTest, LoonstaatFamilyPlacesItsCells)
{
    struct Case {
        PostedLayout layout;
        double pageHeight;
        int silverBoxes;
    };
    for (const Case &c : {Case{PostedLayout::FR_PrevPayslip1, 297, 2}, Case{PostedLayout::FR_PrevPayslip2, 297, 0},
                          Case{PostedLayout::FR_PrevPayslip4, 148, 0}}) {
        SCOPED_TRACE(postedLayoutName(c.layout).toStdString());
        const Document doc = layOut(c.layout);
        ASSERT_EQ(doc.pageCount(), 3);
        const Page &page = doc.pages[0];
        EXPECT_DOUBLE_EQ(page.height, c.pageHeight);
        EXPECT_EQ(countOf(page, ItemKind::ShadedBox), c.silverBoxes);
        EXPECT_EQ(countOf(page, ItemKind::Line), 3);
        EXPECT_EQ(textsOf(page).size(), 11u + 26u + 11u + 80u);

        const std::pair<std::pair<double, double>, const char *> cells[] = {
            {{40, 0}, "Kovaldi Toets"}, {{20, 8}, "Jan Smit"},      {{120, 8}, "Clerk"},
            {{25, 14}, "01/03/2025"},    {{62, 14}, "31/03/2025"},   {{92, 14}, "ID No:"},
            {{108, 14}, "8001015009087"}, {{169, 21}, "BALANCE"},    {{42, 26}, "10.00"},
            {{62, 26}, "1234.50"},       {{102, 26}, "#"},           {{102, 31}, " "},
            {{169, 26}, "9.00"},         {{169, 36}, "1.00"},        {{28, 78}, "173.33"},
            {{153, 88}, "11521.00"},     {{0, 93}, "Happy holidays"}, {{108, 93}, "02/04/2025, 08:30:00"},
            {{25, 106}, "Kerkstraat 1"},
        };
        for (const auto &[at, text] : cells)
            EXPECT_EQ(textAt(page, at.first, at.second), QString::fromLatin1(text)) << text;
        EXPECT_EQ(textAt(doc.pages[1], 92, 14), QStringLiteral("Pass No:"));
    }
}

TEST_F(PostedPaySheetTest, TwoEnvelopesStandTwoToAPage)
{
    const Document doc = layOut(PostedLayout::FR_PrevPayslip3);
    ASSERT_EQ(doc.pageCount(), 2);  // the third sheet starts a new page
    const Page &page = doc.pages[0];
    const double second = kSheetTop + 135;
    EXPECT_EQ(textAt(page, 20, 8), QStringLiteral("Jan Smit"));
    EXPECT_EQ(textAt(page, 20, 8, second), QStringLiteral("Piet Pompies"));
    EXPECT_EQ(textAt(doc.pages[1], 20, 8), QStringLiteral("Sarie Marais"));

    const std::pair<std::pair<double, double>, const char *> cells[] = {
        {{92, 14}, "ID No:"}, {{109, 14}, "8001015009087"}, {{62, 21}, "RATE"}, {{102, 21}, "N"},
        {{42, 26}, "1234.50"}, {{62, 26}, "10.00"},         {{102, 36}, "#"},   {{0, 78}, "Available leave:"},
        {{28, 78}, "12.50"},  {{87, 83}, "173.33"},         {{49, 88}, "Avg Total"},
        {{87, 88}, "74.11"},  {{87, 93}, "12345.00"},       {{108, 93}, "02/04/2025, 08:30:00"},
    };
    for (const auto &[at, text] : cells)
        EXPECT_EQ(textAt(page, at.first, at.second), QString::fromLatin1(text)) << text;
    EXPECT_EQ(page.findText(QStringLiteral("BALANCE")), nullptr);
    EXPECT_EQ(page.findText(QStringLiteral("Happy holidays")), nullptr);
    EXPECT_EQ(itemAt(page, 169, 26), nullptr);  // no balances
    EXPECT_EQ(textAt(page, 92, 14, second), QStringLiteral("Pass No:"));
}

// ---- the command

TEST_F(PostedPaySheetTest, PrintsThePostedPeriodsSheetsOfTheRangeAndRestoresEverything)
{
    setCompany({{"BKlok", 1}, {"EKlok", 2}});
    m_payroll.dialogs().answer(ui::mrYes, kPrintPaysheetQuestion);
    recordPreviews();

    PrintPostedPaySheets(fd());

    ASSERT_EQ(previews.size(), 1u);
    EXPECT_EQ(previews[0].title, QStringLiteral("FR_PrevPayslip"));
    // Numbers 1 and 2 of period 1: not number 3 (outside the range), nor the
    // rows of period 2.
    EXPECT_EQ(numbersPrinted(previews, 142, 0), (QStringList{"1", "2"}));
    EXPECT_EQ(textAt(previews[0].pages[0], 30, 0), QStringLiteral(" Jan Smit"));
    // During the preview the company held the posted period's dates.
    EXPECT_EQ(previewDates, (QList<QDate>{QDate(2025, 1, 1), QDate(2025, 1, 31)}));
    EXPECT_EQ(textAt(previews[0].pages[0], 30, 57), QStringLiteral("31/01/2025"));
    // Each sheet shows its own employee, not the one the pay-sheet form is on.
    EXPECT_EQ(textAt(previews[0].pages[0], 30, 47), QStringLiteral("Clerk"));
    EXPECT_EQ(textAt(previews[0].pages[0], 110, 62), QStringLiteral("15/01/2020"));
    EXPECT_EQ(textAt(previews[0].pages[1], 110, 52), QStringLiteral("P998877"));
    EXPECT_EQ(textAt(previews[0].pages[1], 30, 47), QString());

    EXPECT_EQ(company("BPerDatum").toDate(), kCurrentBegin);
    EXPECT_EQ(company("EPerDatum").toDate(), kCurrentEnd);
    EXPECT_EQ(fd().Tablemagt->State(), store::DataSetState::Browse);
    EXPECT_FALSE(fd().Table3->Filtered());
    EXPECT_TRUE(fd().Table3->Filter().isEmpty());
    EXPECT_EQ(fd().Table6->FieldByName(QStringLiteral("Periodenr")).AsInteger(), 1);
    EXPECT_EQ(m_payroll.dialogs().problems(), QString());
}

TEST_F(PostedPaySheetTest, ChoosesTheLayoutOfTheCompanyAndTheOtherPeriod)
{
    setCompany({{"Koevert", "2Koeverte op A4"}});
    showPeriod(2);
    m_payroll.dialogs().answer(ui::mrYes);
    recordPreviews();

    PrintPostedPaySheets(fd());

    ASSERT_EQ(previews.size(), 1u);
    EXPECT_EQ(previews[0].title, QStringLiteral("FR_PrevPayslip3"));
    EXPECT_EQ(numbersPrinted(previews, 0, 8, 135), (QStringList{"1", "5"}));
    EXPECT_EQ(previewDates, (QList<QDate>{QDate(2025, 2, 1), QDate(2025, 2, 28)}));
}

TEST_F(PostedPaySheetTest, AnErrorInThePreviewStillRestoresTheDatesAndTheFilter)
{
    m_payroll.dialogs().answer(ui::mrYes);
    m_payroll.onModal([](ui::Form &form) -> int {
        if (qobject_cast<report::TPreviewForm *>(&form))
            throw KovaldiError(QStringLiteral("printer on fire"));
        return ui::mrOk;
    });

    EXPECT_THROW(PrintPostedPaySheets(fd()), KovaldiError);

    EXPECT_EQ(company("BPerDatum").toDate(), kCurrentBegin);
    EXPECT_EQ(company("EPerDatum").toDate(), kCurrentEnd);
    EXPECT_EQ(fd().Tablemagt->State(), store::DataSetState::Browse);
    EXPECT_FALSE(fd().Table3->Filtered());
    EXPECT_TRUE(fd().Table3->Filter().isEmpty());
}

TEST_F(PostedPaySheetTest, NoAnswerAndAnUnknownPeriodChangeNothing)
{
    m_payroll.dialogs().answer(ui::mrNo, kPrintPaysheetQuestion);
    recordPreviews();
    PrintPostedPaySheets(fd());
    EXPECT_TRUE(previews.empty());

    // A period with no posted rows: its Periode reads 0, which no calendar holds.
    showPeriod(3);
    m_payroll.dialogs().answer(ui::mrYes);
    PrintPostedPaySheets(fd());
    EXPECT_TRUE(previews.empty());
    EXPECT_EQ(m_payroll.dialogs().last().text, kInvalidPeriodMessage);
    EXPECT_EQ(company("BPerDatum").toDate(), kCurrentBegin);
    EXPECT_EQ(company("EPerDatum").toDate(), kCurrentEnd);
}

TEST_F(PostedPaySheetTest, TheLayoutDialogKeepsTheChoiceHoweverItCloses)
{
    m_payroll.dialogs().answer(ui::mrYes).answer(ui::mrYes);
    int run = 0;
    recordPreviews([this, &run](ui::Form &form) -> int {
        auto &koev = static_cast<TFormKoev &>(form);
        EXPECT_EQ(koev.DBComboBox1->count(), 5);
        EXPECT_EQ(koev.DBComboBox1->itemText(0), QStringLiteral("A5 Loonkoevert"));
        // A pending edit of the company record, as the controls leave it.
        fd().Tablemagt->Edit();
        fd().Tablemagt->FieldByName(QStringLiteral("Koevert")).SetAsString(run == 0 ? "A4 Loonstaat" : "A5 Loonkoevert");
        fd().Tablemagt->FieldByName(QStringLiteral("EKlok")).SetAsInteger(1);
        return ++run == 1 ? int(ui::mrCancel) : (koev.BitBtn1->click(), int(ui::mrNone));
    });

    PrintPostedPaySheets(fd());  // closed with the window button
    PrintPostedPaySheets(fd());  // closed with OK

    ASSERT_EQ(previews.size(), 2u);
    EXPECT_EQ(previews[0].title, QStringLiteral("FR_PrevPayslip1"));
    EXPECT_EQ(previews[1].title, QStringLiteral("FR_PrevPayslip4"));
    EXPECT_EQ(numbersPrinted(previews, 0, 8), (QStringList{"1", "1"}));
    EXPECT_EQ(company("Koevert").toString(), QStringLiteral("A5 Loonkoevert"));
    EXPECT_EQ(company("EKlok").toInt(), 1);
}

TEST(PostedRangeFilter, WritesTheNumbersWithoutSpaces)
{
    EXPECT_EQ(postedRangeFilter(1, 250), QStringLiteral("(Nommer >= 1) and (Nommer <= 250)"));
    EXPECT_EQ(postedRangeFilter(-5, 0), QStringLiteral("(Nommer >= -5) and (Nommer <= 0)"));
}

}  // namespace
}  // namespace kv::payslips
