#include "employees/UnitAvailableNumbers.h"

#include "EmployeePaySheetTest.h"
#include "employees/EmployeeReports.h"

#include <optional>

namespace kv::employees {
namespace {

class AvailableNumbers : public toolstest::EmployeeTablesTest {
protected:
    AvailableNumbers()
    {
        m_previous = setEmployeeReportPreview([this](const EmployeeReport &r) { m_shown = r; });
        addEmployee(1, QStringLiteral("Een"));
        addEmployee(2, QStringLiteral("Twee"));
        addEmployee(4, QStringLiteral("Vier"), {{"Aktief", "Onaktief"}});
    }
    ~AvailableNumbers() override { setEmployeeReportPreview(m_previous); }

    // Presses "Print" as the user does; an error is shown by the error display.
    void print(const QString &count)
    {
        m_form.Edit1->setText(count);
        m_form.BitBtn1->click();
    }

    EmployeeReportPreview m_previous;
    std::optional<EmployeeReport> m_shown;
    TFormAvailableNumbers m_form;
};

TEST_F(AvailableNumbers, ListsTheSmallestFreeNumbers)
{
    // The inactive employee 4 holds its number though the form shows active employees only.
    employees().SetFilter(QStringLiteral("Aktief = 'Aktief'"));
    employees().SetFiltered(true);
    print(QStringLiteral("3"));

    ASSERT_TRUE(m_shown);
    EXPECT_EQ(m_form.Caption(), QStringLiteral("Available Employee Numbers"));
    EXPECT_EQ(m_shown->title, QStringLiteral("Available Employee Numbers Report"));
    EXPECT_EQ(m_shown->columns, QStringList{"Number"});
    EXPECT_EQ(m_shown->sections.at(0).lines, QList<QStringList>({{"3"}, {"5"}, {"6"}}));
    EXPECT_EQ(m_form.Numbers(), QStringList({"3", "5", "6"}));
    EXPECT_TRUE(employees().Filtered());
    EXPECT_TRUE(dialogs().shown().empty());
}

TEST_F(AvailableNumbers, RefusesACountThatIsNotOneOrMore)
{
    const struct {
        QString typed;
        QString message;
        ui::DialogType type;
    } cases[] = {
        {"", "Please enter Number of available Numbers to print.", ui::mtCustom},
        {"0", "Please enter a number of 1 or more.", ui::mtCustom},
        {"-4", "Please enter a number of 1 or more.", ui::mtCustom},
        {"drie", "'drie' is not a valid integer value.", ui::mtError},
        {"2.5", "'2.5' is not a valid integer value.", ui::mtError},
    };
    for (const auto &c : cases) {
        print(c.typed);
        EXPECT_FALSE(m_shown) << c.typed.toStdString();
        EXPECT_EQ(dialogs().last().text, c.message);
        EXPECT_EQ(dialogs().last().type, c.type);
        EXPECT_TRUE(m_form.Numbers().isEmpty());
    }
}

TEST_F(AvailableNumbers, StopsAtTheLastEmployeeNumber)
{
    addEmployee(32766, QStringLiteral("Hoog"));
    addEmployee(32767, QStringLiteral("Hoogste"));
    print(QStringLiteral("32767"));
    ASSERT_TRUE(m_shown);
    EXPECT_EQ(m_form.Numbers().size(), 32767 - 5);
    EXPECT_EQ(m_form.Numbers().last(), QStringLiteral("32765"));
}

}  // namespace
}  // namespace kv::employees
