/*
 * Builds the payroll that the report tests run on and turns the printed result back into plain
 * texts. The constructor opens the tables and writes a known company record; a test then adds pay
 * sheets, prints, and finds the documents in previews, where the modal handler has put them. The
 * free functions at the end read such a document by the position, name or band of its items. The
 * helpers share the tables of one form, so most of them move the current record, and the current
 * folder of the process is changed until the destructor puts it back.
 */
#include "ReportsFixture.h"

#include "data/PayRun.h"
#include "platform/report/Preview.h"

#include <QDate>
#include <QDir>

#include <algorithm>
#include <cmath>

namespace kv::payrun::test {

namespace {

// In order: decimal separator, thousands separator, date format. Expected texts such as
// "12,000.37" and "31/03/2025" rest on these and not on the settings of the machine.
rtl::RegionalSettings testRegional()
{
    return {QLatin1Char('.'), QLatin1Char(','), QStringLiteral("dd/MM/yyyy")};
}

// Writes into the current record. The caller must have called Edit or Append before and must call
// Post afterwards.
void setAll(store::DataSet &ds, const QVariantMap &values)
{
    for (auto it = values.begin(); it != values.end(); ++it)
        ds.FieldByName(it.key()).SetValue(it.value());
}

bool sameLine(const report::PlacedItem &a, const report::PlacedItem &b)
{
    // Positions are floating-point numbers, so tops less than 0.01 apart count as one line.
    return std::fabs(a.rect.top - b.rect.top) < 0.01;
}

}  // namespace

// The old folder is stored in the initializer list, before the body changes the current one.
ReportsTest::ReportsTest() : m_previousFolder(QDir::currentPath()), m_regional(testRegional())
{
    QDir::setCurrent(folder());
    data::TFormdata &m = fd();
    // The helpers below use these tables without opening them, so a table they start to use must
    // be added here.
    for (store::Table *t : {m.Tablemagt, m.Table1, m.Table6, m.Table16, m.Table12, m.Table21})
        t->Open();
    setCompany({{"FirmaNaam", "Kovaldi Toets (Edms) Bpk"}, {"Afronding", "01c"}, {"Afronding1", "Na Bo"},
                {"BWspan", "A"}, {"EWspan", "Z"}, {"BKlok", 1}, {"EKlok", 999},
                {"BPerDatum", QDate(2025, 3, 1)}, {"EPerDatum", QDate(2025, 3, 31)},
                {"BetaalPeriode", "Maandeliks"}});
    // Comes after the company record is posted, so whatever it reads there is already the test's
    // own.
    data::fillPayRunState(m);
}

ReportsTest::~ReportsTest()
{
    // The tables are closed while m_payroll still exists, since members are destroyed only after
    // this body. The folder is restored last.
    data::resetPayRunState();
    fd().closeAll();
    QDir::setCurrent(m_previousFolder);
}

// Posts the employee first and then the pay sheet, both under the same number. It always appends,
// so each call needs a number not used before.
void ReportsTest::addSheet(const Sheet &sheet, const QVariantMap &employee)
{
    const QString name = QStringLiteral("Employee %1").arg(sheet.number);
    store::Table &staff = *fd().Table12;
    staff.Append();
    staff.FieldByName(QStringLiteral("Nommer")).SetAsInteger(sheet.number);
    staff.FieldByName(QStringLiteral("Van & voorletters")).SetAsString(name);
    setAll(staff, employee);
    staff.Post();

    store::Table &s = sheets();
    s.Append();
    // A quantity of 1 makes the rate in Tarief1 equal to the earning.
    setAll(s, {{"Nommer", sheet.number}, {"Naam", name}, {"Werkspan", "A"}, {"Betaal", "Betaal"},
               {"Betaalmetode", sheet.method}, {"Hoev1", 1.0}, {"Tarief1", sheet.earning},
               {"Bedrag1", sheet.paye}, {"Bedrag2", sheet.uif}, {"Bedrag3", sheet.union_}});
    // Applied last, so a value in more wins over the defaults above; a Werkspan given there
    // replaces "A".
    setAll(s, sheet.more);
    s.Post();
}

void ReportsTest::addBalancedSheets()
{
    const QString registered = QStringLiteral("Geregistreer");
    // Sheet 1 nets 3,500.37 - 400 - 35 = 3,065.37, the only net here with cents, so rounding down
    // to the Rand takes off exactly 0.37.
    setCompany({{"Afronding", "R1"}, {"Afronding1", "Na Onder"}});
    const QVariantMap levy{{"SkillsDev", registered}};
    addSheet({1,
              "Kontantuitbetaling",
              3500.37,
              400,
              35,
              0,
              {{"WVF", registered}, {"SDLAmount", 35.0037}, {"SDLCalcTot", 3500.37}}},
             levy);
    addSheet({2, "Tjekbetaling", 1500, 0, 15, 0, {{"WVF", registered}, {"ETI", 250.0}}});
    addSheet(
        {3, "Bankoorplasing", 5000, 600, 50, 100, {{"WVF", registered}, {"SDLAmount", 50.0}, {"SDLCalcTot", 5000.0}}},
        levy);
    addSheet({4, "ProCard", 2000, 0, 20, 0, {{"ETI", 125.5}, {"SDLCalcTot", 2000.0}}});
    filterToRange();
}

void ReportsTest::setCompany(const QVariantMap &values)
{
    store::Table &firma = *fd().Tablemagt;
    // The settings are kept in the first record of this table, which must already exist because it
    // is edited and never appended.
    firma.First();
    firma.Edit();
    setAll(firma, values);
    firma.Post();
}

void ReportsTest::setAccount(int account, const QVariantMap &values)
{
    store::Table &chart = *fd().Table1;
    // An existing account keeps the fields that values does not name.
    if (chart.Locate(QStringLiteral("No"), account)) {
        chart.Edit();
    } else {
        chart.Append();
        chart.FieldByName(QStringLiteral("No")).SetAsInteger(account);
    }
    setAll(chart, values);
    chart.Post();
}

double ReportsTest::account(int account, const QString &field)
{
    store::Table &chart = *fd().Table1;
    // Not an ASSERT, because those need a function that returns void. When the account is missing
    // the test is marked as failed and the number returned has no meaning.
    EXPECT_TRUE(chart.Locate(QStringLiteral("No"), account)) << "account " << account;
    return chart.FieldByName(field).AsFloat();
}

QVariant ReportsTest::company(const QString &field)
{
    fd().Tablemagt->First();
    return fd().Tablemagt->FieldByName(field).Value();
}

double ReportsTest::sheetValue(int number, const QString &field)
{
    store::Table &s = sheets();
    const bool filtered = s.Filtered();
    // The filter would hide unpaid pay sheets from Locate. It is lifted for the search and put
    // back afterwards, and the value is read before that, while the sheet found is surely still
    // current.
    s.SetFiltered(false);
    EXPECT_TRUE(s.Locate(QStringLiteral("Nommer"), number)) << "pay sheet " << number;
    const double value = s.FieldByName(field).AsFloat();
    s.SetFiltered(filtered);
    return value;
}

void ReportsTest::filterToRange()
{
    store::Table &s = sheets();
    // Tests Betaal alone; the work groups and the clock numbers of the company are not part of
    // this filter.
    s.SetFilter(QStringLiteral("( Betaal = 'Betaal' )"));
    s.SetFiltered(true);
}

void ReportsTest::recordPreviews(std::function<int(ui::Form &)> other)
{
    m_payroll.onModal([this, other](ui::Form &form) {
        if (auto *preview = qobject_cast<report::TPreviewForm *>(&form)) {
            // The document is stored by value, so it can be read after the form has closed.
            previews.push_back(preview->document());
            return int(ui::mrOk);
        }
        // Without a handler of its own, a test cancels each form that is not a preview.
        return other ? other(form) : int(ui::mrCancel);
    });
}

QStringList ReportsTest::previewTitles() const
{
    QStringList titles;
    for (const report::Document &d : previews)
        titles << d.title;
    return titles;
}

QStringList pageTexts(const report::Page &page)
{
    std::vector<const report::PlacedItem *> items;
    for (const report::PlacedItem &item : page.items)
        if (item.isText())
            items.push_back(&item);
    // The sort is stable, so items at the same position keep their order on the page.
    std::stable_sort(items.begin(), items.end(), [](const report::PlacedItem *a, const report::PlacedItem *b) {
        if (!sameLine(*a, *b))
            return a->rect.top < b->rect.top;
        return a->rect.left < b->rect.left;
    });
    QStringList texts;
    for (const report::PlacedItem *item : items)
        texts << item->text;
    return texts;
}

// Throws when nothing matches, which also ends the test from inside a helper that returns a
// reference. The reference is valid only as long as the page.
const report::PlacedItem &itemWithText(const report::Page &page, const QString &text)
{
    const report::PlacedItem *item = page.findText(text);
    if (!item)
        throw std::runtime_error(("no item reads \"" + text + "\"").toStdString());
    return *item;
}

// For items whose text varies or may be empty, such as the Bank item on the list of the other
// banks.
const report::PlacedItem &itemNamed(const report::Page &page, const QString &name)
{
    const report::PlacedItem *item = page.find(name);
    if (!item)
        throw std::runtime_error(("no item is named \"" + name + "\"").toStdString());
    return *item;
}

// Goes by height alone, so texts of different bands at the same height are joined, and the given
// item is among them.
QStringList lineOf(const report::Page &page, const report::PlacedItem &item)
{
    std::vector<const report::PlacedItem *> line;
    for (const report::PlacedItem &other : page.items)
        if (other.isText() && sameLine(other, item))
            line.push_back(&other);
    std::stable_sort(line.begin(), line.end(), [](const report::PlacedItem *a, const report::PlacedItem *b) {
        return a->rect.left < b->rect.left;
    });
    QStringList texts;
    for (const report::PlacedItem *other : line)
        texts << other->text;
    return texts;
}

// Groups by the band number stored in each item and not by height. Items with an empty text are
// kept, so blank columns show up as "" in the expected lines. A page without such bands gives an
// empty result.
std::vector<QStringList> dataLines(const report::Page &page)
{
    std::vector<QStringList> lines;
    for (std::size_t band = 0; band < page.bands.size(); ++band) {
        if (page.bands[band].kind != report::BandKind::MasterData)
            continue;
        std::vector<const report::PlacedItem *> items;
        for (const report::PlacedItem &item : page.items)
            if (item.isText() && item.band == int(band))
                items.push_back(&item);
        std::stable_sort(items.begin(), items.end(), [](const report::PlacedItem *a, const report::PlacedItem *b) {
            return a->rect.left < b->rect.left;
        });
        QStringList texts;
        for (const report::PlacedItem *item : items)
            texts << item->text;
        lines.push_back(texts);
    }
    return lines;
}

}  // namespace kv::payrun::test
