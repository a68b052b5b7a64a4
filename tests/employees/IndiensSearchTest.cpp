// Choosing the employee and the order: the three orders and the commands
// that put Numeries back, the search form's number and name searches and
// the employee form's ID search.

#include "employees/IndiensTest.h"

#include "employees/ByvoegWizF.h"

#include <QLineEdit>

namespace kv::employees::test {
namespace {

class Orders : public EmployeeFormTest {
protected:
    Orders()
    {
        addEmployees({{12, "Zulu Z"},
                      {3, "de Beer D", "Onaktief"},
                      {7, "Adams A"},
                      {1, "Mokoena M", "Onaktief"},
                      {123, "Botha B"},
                      {5, "Erasmus E"}});
    }
};

TEST_F(Orders, EachOrderSortsAsItsMenuItemSays)
{
    TFormIndiens &f = form();
    const struct {
        const char *item;
        QList<int> numbers;
    } cases[] = {
        {"Alphabetically - but with inactive persons last", {7, 123, 5, 12, 1, 3}},
        {"Numerical regardless if inactive", {1, 3, 5, 7, 12, 123}},
        {"Numerical - but with inactive persons last", {5, 7, 12, 123, 1, 3}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.item);
        QAction *item = f.menuAction(c.item);
        ASSERT_NE(item, nullptr);
        item->trigger();
        EXPECT_EQ(numbersInOrder(), c.numbers);
    }
}

TEST_F(Orders, CommandsThatSearchByNumberPutNumeriesBackWhateverWasChosen)
{
    TFormIndiens &f = form();
    const QList<int> numeries{5, 7, 12, 123, 1, 3};
    const QList<int> sNumeries{1, 3, 5, 7, 12, 123};

    // Position and work group so that the add wizard may start.
    fd().Table4->Append();
    fd().Table4->FieldByName("Werkspan").SetAsString("A");
    fd().Table4->Post();
    fd().Table10->Append();
    fd().Table10->FieldByName("Posbenaming").SetAsString("Klerk");
    fd().Table10->Post();

    const struct {
        const char *name;
        std::function<void()> run;
    } commands[] = {
        {"search form", [&] { f.Zoom1Click(); }},
        {"add wizard", [&] { f.Adanemployee1Click(); }},
    };
    for (const auto &c : commands) {
        SCOPED_TRACE(c.name);
        f.Alphabeticallybutwithinactivepersonslast1Click();
        QList<int> whileOpen;
        onModal([&](ui::Form &) {
            whileOpen = numbersInOrder();
            return int(ui::mrCancel);
        });
        c.run();
        EXPECT_EQ(whileOpen, sNumeries);
        EXPECT_EQ(numbersInOrder(), numeries);
    }
    EXPECT_TRUE(f.isVisible());  // the add command shows the form again
}

// ---------------------------------------------------------------- the search form

class SearchForm : public Orders {
protected:
    SearchForm() : m_search(&form()) {}
    TNaamZoemForm m_search;
};

TEST_F(SearchForm, TheNumberBoxMovesToTheEmployeeAndIgnoresWhatIsNoNumber)
{
    goTo(7);
    const struct {
        const char *text;
        int expected;
    } steps[] = {{"12", 12}, {"123", 123}, {"123x", 123}, {"4", 123}, {"", 123}, {"99999", 123}, {"1", 1}};
    for (const auto &s : steps) {
        SCOPED_TRACE(s.text);
        m_search.NommerEdit->setText(s.text);
        EXPECT_EQ(current(), s.expected);
    }
    EXPECT_TRUE(dialogs().shown().empty());
}

TEST_F(SearchForm, TheNameBoxFindsTheFirstContainingTheTextInAnyCase)
{
    setEmployeeOrder(staff(), EmployeeOrder::Alfabeties);
    goTo(5);
    const struct {
        const char *text;
        int expected;
    } steps[] = {
        {"ER", 5},    // "Erasmus E" comes before "de Beer D" in the order
        {"bEER", 3},  // not only at the start
        {"xyz", 3},   // no match: the employee shown before
        {"", 3},      // an empty box never matches
        {"o", 123},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.text);
        m_search.NaamEdit->setText(s.text);
        EXPECT_EQ(current(), s.expected);
    }
}

TEST_F(SearchForm, EnglishTitlesOnlyForTheFirstColumnsAndNumeriesAfterClosing)
{
    EXPECT_EQ(m_search.DBGrid1->dataSetModel()->headerData(0, Qt::Horizontal).toString(), "Nommer");
    m_search.ToEng();
    EXPECT_EQ(m_search.Caption(), "Zoom Employee");
    EXPECT_EQ(m_search.DBGrid1->dataSetModel()->headerData(0, Qt::Horizontal).toString(), "No");
    EXPECT_EQ(m_search.DBGrid1->dataSetModel()->headerData(1, Qt::Horizontal).toString(), "Surname & Initials");
    EXPECT_EQ(m_search.DBGrid1->dataSetModel()->headerData(4, Qt::Horizontal).toString(), "ID nommer");
    EXPECT_EQ(numbersInOrder(), QList<int>({1, 3, 5, 7, 12, 123}));
    onModal([](ui::Form &shown) {
        static_cast<TNaamZoemForm &>(shown).BitBtn1->click();
        return int(ui::mrNone);
    });
    EXPECT_EQ(m_search.ShowModal(), ui::mrCancel);
    EXPECT_EQ(numbersInOrder(), QList<int>({5, 7, 12, 123, 1, 3}));
}

// ---------------------------------------------------------------- the ID search

TEST_F(EmployeeFormTest, TheIdSearchFindsTheFirstContainingTheTextElseTheFirstEmployee)
{
    addEmployees({{1, "A", "Aktief", "7501015800081"},
                  {2, "B", "Aktief", "8203045800082"},
                  {3, "C", "Aktief", "8203045800083"}});
    TFormIndiens &f = form();
    goTo(3);
    const struct {
        const char *text;
        int expected;
    } steps[] = {{"82030", 2}, {"0083", 3}, {"none", 1}, {"", 1}, {"58000", 1}};
    for (const auto &s : steps) {
        SCOPED_TRACE(s.text);
        f.Edit1->setText(s.text);
        EXPECT_EQ(current(), s.expected);
    }
}

}  // namespace
}  // namespace kv::employees::test
