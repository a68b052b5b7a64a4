#include "employees/UnitOntslag.h"

#include "EmployeePaySheetTest.h"
#include "employees/EmployeePaySheet.h"
#include "platform/rtl/Errors.h"

namespace kv::employees {
namespace {

using toolstest::EmployeeTablesTest;

const QString kQuestionTail = QStringLiteral(
    " word ontslaan - is u seker? . Die persoon se betaallêer word verwyder en op onaktief gestel. "
    "Die ontslagdatum sal geag word as vandag se datum maar kan geredigeer word.");

class Dismissal : public EmployeeTablesTest {
protected:
    Dismissal()
    {
        addEmployee(7, QStringLiteral("Zulu M"), {{"Aktief", "Aktief"}, {"Diensstatus", "01 = Aktief"},
                                                 {"Magneetnr", "K7"}});
        addPeriod(7, QDate(2015, 3, 2), QDate(2018, 8, 31));
        addPeriod(7, QDate(2020, 1, 6));
        addPaySheet(7, {{"Magneetnr", "K7"}});
        addEmployee(8, QStringLiteral("Other P"), {{"Aktief", "Aktief"}});
        addPaySheet(8);
        goToEmployee(7);
    }

    // Shows the form on the current employee, chooses, answers the question.
    int dismiss(const QDate &date, int status, int reason, int answer = ui::mrYes)
    {
        TFormOntslag form;
        form.DateTimePicker1->setDate(date);
        form.ComboBox1->setCurrentIndex(status);
        form.ComboBox2->setCurrentIndex(reason);
        dialogs().answer(answer, QStringLiteral("Zulu M") + kQuestionTail);
        form.BitBtn1Click();
        return form.ModalResult();
    }

    QVariantMap employee(int number)
    {
        return rowsOf(QStringLiteral("AANSTEL"), QStringLiteral("Nommer"), number).at(0);
    }
    std::vector<QVariantMap> history(int number)
    {
        return rowsOf(QStringLiteral("Ontslag"), QStringLiteral("Nommer"), number);
    }
};

TEST_F(Dismissal, ClosesTheLastPeriodMarksTheEmployeeAndRemovesThePaySheet)
{
    const QDate day(2024, 5, 31);
    EXPECT_EQ(dismiss(day, 2, 0), ui::mrOk);  // "04 = Dismissed", "Resignation"

    const auto periods = history(7);
    ASSERT_EQ(periods.size(), 2u);
    EXPECT_EQ(periods[0].value("Ontslagdatum").toDate(), QDate(2018, 8, 31));
    EXPECT_TRUE(periods[0].value("RedeVirOntslag").isNull());
    EXPECT_EQ(periods[1].value("Indiensdatum").toDate(), QDate(2020, 1, 6));
    EXPECT_EQ(periods[1].value("Ontslagdatum").toDate(), day);
    EXPECT_EQ(periods[1].value("RedeVirOntslag").toString(), QStringLiteral("04 = Dismissed"));
    EXPECT_EQ(periods[1].value("EquityReason").toString(), QStringLiteral("Resignation"));

    const QVariantMap zulu = employee(7);
    EXPECT_EQ(zulu.value("Aktief").toString(), QStringLiteral("Onaktief"));
    EXPECT_EQ(zulu.value("Datum ontslag").toDate(), day);
    EXPECT_EQ(zulu.value("Diensstatus").toString(), QStringLiteral("04 = Dismissed"));
    EXPECT_TRUE(zulu.value("Terminated").toBool());

    EXPECT_TRUE(rowsOf(QStringLiteral("BSTAAT"), QStringLiteral("Nommer"), 7).empty());
    EXPECT_EQ(rowsOf(QStringLiteral("BSTAAT"), QStringLiteral("Nommer"), 8).size(), 1u);
    EXPECT_EQ(employee(8).value("Aktief").toString(), QStringLiteral("Aktief"));
    EXPECT_EQ(dialogs().last().text, QStringLiteral("Zulu M se betaallêer is verwyder"));
    EXPECT_EQ(dialogs().last().type, ui::mtCustom);
}

TEST_F(Dismissal, WithoutChoicesWritesEmptyTexts)
{
    dismiss(QDate(2024, 2, 29), -1, -1);
    EXPECT_TRUE(history(7)[1].value("RedeVirOntslag").isNull());
    EXPECT_TRUE(history(7)[1].value("EquityReason").isNull());
    EXPECT_TRUE(employee(7).value("Diensstatus").isNull());
    EXPECT_EQ(employee(7).value("Aktief").toString(), QStringLiteral("Onaktief"));
}

TEST_F(Dismissal, EmployeeWithoutPeriodsGetsOneHoldingOnlyTheDismissal)
{
    addEmployee(9, QStringLiteral("Zulu M"), {{"Aktief", "Aktief"}});
    goToEmployee(9);
    dismiss(QDate(2024, 6, 14), 4, 5);

    const auto periods = history(9);
    ASSERT_EQ(periods.size(), 1u);
    EXPECT_TRUE(periods[0].value("Indiensdatum").isNull());
    EXPECT_EQ(periods[0].value("Ontslagdatum").toDate(), QDate(2024, 6, 14));
    EXPECT_EQ(periods[0].value("RedeVirOntslag").toString(), QStringLiteral("06 = Resigned"));
    EXPECT_EQ(periods[0].value("EquityReason").toString(), QStringLiteral("Other"));
    EXPECT_EQ(dialogs().last().text, QStringLiteral("Zulu M se betaallêer is verwyder"));
}

TEST_F(Dismissal, InactiveEmployeeOnlyLosesThePaySheet)
{
    employees().Edit();
    employees().FieldByName("Aktief").SetAsString(QStringLiteral("Onaktief"));
    employees().Post();
    dismiss(QDate(2024, 7, 1), 2, 0);

    EXPECT_TRUE(history(7)[1].value("Ontslagdatum").isNull());
    EXPECT_EQ(employee(7).value("Diensstatus").toString(), QStringLiteral("01 = Aktief"));
    EXPECT_FALSE(employee(7).value("Terminated").toBool());
    EXPECT_TRUE(rowsOf(QStringLiteral("BSTAAT"), QStringLiteral("Nommer"), 7).empty());
    EXPECT_EQ(dialogs().last().text, QStringLiteral("Zulu M se betaallêer is verwyder"));
}

TEST_F(Dismissal, NoLeavesEverythingAndTheFormOpen)
{
    EXPECT_EQ(dismiss(QDate(2024, 7, 1), 2, 0, ui::mrNo), ui::mrNone);
    EXPECT_TRUE(history(7)[1].value("Ontslagdatum").isNull());
    EXPECT_EQ(employee(7).value("Aktief").toString(), QStringLiteral("Aktief"));
    EXPECT_EQ(rowsOf(QStringLiteral("BSTAAT"), QStringLiteral("Nommer"), 7).size(), 1u);
    EXPECT_EQ(dialogs().shown().size(), 1u);
}

TEST_F(Dismissal, ExitWritesNothing)
{
    TFormOntslag form;
    form.BitBtn2Click();
    EXPECT_EQ(form.ModalResult(), ui::mrCancel);
    EXPECT_EQ(employee(7).value("Aktief").toString(), QStringLiteral("Aktief"));
    EXPECT_TRUE(dialogs().shown().empty());
}

TEST_F(Dismissal, WithoutAPaySheetNothingIsDeletedAndTheMessageStands)
{
    ASSERT_TRUE(sheets().FindKey({7}));
    sheets().Delete();
    goToEmployee(7);
    dismiss(QDate(2024, 7, 1), 2, 0);
    EXPECT_EQ(rowsOf(QStringLiteral("BSTAAT"), QStringLiteral("Nommer"), 8).size(), 1u);
    EXPECT_EQ(dialogs().last().text, QStringLiteral("Zulu M se betaallêer is verwyder"));
}

TEST_F(Dismissal, WhileThePaySheetFormIsOpenItsCurrentPaySheetGoes)
{
    // The pay-sheet form makes the employee follow its current pay sheet.
    employees().SetMasterSource(fd().DataSource16);
    employees().SetMasterFields(QStringLiteral("Nommer"));
    ASSERT_TRUE(sheets().FindKey({7}));
    data::PaySheetOpen = true;
    dismiss(QDate(2024, 7, 1), 2, 0);
    employees().SetMasterSource(nullptr);

    EXPECT_TRUE(rowsOf(QStringLiteral("BSTAAT"), QStringLiteral("Nommer"), 7).empty());
    EXPECT_EQ(rowsOf(QStringLiteral("BSTAAT"), QStringLiteral("Nommer"), 8).size(), 1u);
    EXPECT_EQ(employee(7).value("Aktief").toString(), QStringLiteral("Onaktief"));
}

// Diensstatus holds 30 characters; the period's memo keeps the whole item.
TEST_F(Dismissal, StatusesLongerThanThirtyAreCutOnlyInTheRecord)
{
    const struct {
        int index;
        QString stored;
    } cases[] = {
        {2, QStringLiteral("04 = Dismissed")},
        {9, QStringLiteral("11 = Retrenched/Staff reductio")},
        {10, QStringLiteral("12 = Transfer to another Branc")},
        {13, QStringLiteral("15 = Death of Domestic Employe")},
        {14, QStringLiteral("16 = Voluntary severance packa")},
    };
    int number = 20;
    for (const auto &c : cases) {
        addEmployee(++number, QStringLiteral("Zulu M"), {{"Aktief", "Aktief"}});
        goToEmployee(number);
        dismiss(QDate(2024, 7, 1), c.index, 0);
        const QString item = TFormOntslag::serviceStatuses().at(c.index);
        EXPECT_EQ(employee(number).value("Diensstatus").toString(), c.stored) << item.toStdString();
        EXPECT_EQ(history(number).at(0).value("RedeVirOntslag").toString(), item);
    }
}

// The pay sheet's delete rule refuses a clerk of level 2; the period and the
// record written before it are rolled back with it.
TEST_F(Dismissal, ARefusedDeleteLeavesEveryTableAsItWas)
{
    data::UserLevel = 2;
    EXPECT_THROW(dismissEmployee(fd(), {QDate(2024, 7, 1), QStringLiteral("04 = Dismissed"), QString()}, false),
                 KovaldiError);

    EXPECT_TRUE(history(7)[1].value("Ontslagdatum").isNull());
    EXPECT_EQ(employee(7).value("Aktief").toString(), QStringLiteral("Aktief"));
    EXPECT_EQ(rowsOf(QStringLiteral("BSTAAT"), QStringLiteral("Nommer"), 7).size(), 1u);
    EXPECT_EQ(employees().State(), store::DataSetState::Browse);
    EXPECT_EQ(periods().State(), store::DataSetState::Browse);
}

TEST_F(Dismissal, FormStartsOnTodayWithNothingChosen)
{
    TFormOntslag form;
    EXPECT_EQ(form.Caption(), QStringLiteral("Ontslag"));
    EXPECT_EQ(form.DateTimePicker1->date(), QDate::currentDate());
    EXPECT_EQ(form.ComboBox1->currentIndex(), -1);
    EXPECT_EQ(form.ComboBox2->currentIndex(), -1);
    EXPECT_EQ(form.ComboBox1->count(), 18);
    EXPECT_EQ(form.ComboBox2->count(), 6);
    EXPECT_FALSE(form.windowFlags().testFlag(Qt::WindowCloseButtonHint));
}

// The whole road: dismissed, then re-employed with a new period and pay sheet.
TEST_F(Dismissal, ReemploymentAfterDismissal)
{
    addMissingLedgerRows(fd());
    dismiss(QDate(2024, 5, 31), 5, 0);
    EXPECT_EQ(ledgerAccountsOf(7), accountsOneTo(20));  // the debt ledger stays
    EXPECT_TRUE(rowsOf(QStringLiteral("BSTAAT"), QStringLiteral("Nommer"), 7).empty());
    goToEmployee(7);
    dialogs().answer(ui::mrYes);
    ASSERT_TRUE(reappointEmployee(fd(), true));

    const auto periods = history(7);
    ASSERT_EQ(periods.size(), 3u);
    EXPECT_EQ(periods[1].value("Ontslagdatum").toDate(), QDate(2024, 5, 31));
    EXPECT_EQ(periods[2].value("Indiensdatum").toDate(), QDate::currentDate());
    EXPECT_EQ(employee(7).value("Aktief").toString(), QStringLiteral("Aktief"));
    EXPECT_EQ(employee(7).value("Diensstatus").toString(), QStringLiteral("01 = Aktief"));
    EXPECT_EQ(rowsOf(QStringLiteral("BSTAAT"), QStringLiteral("Nommer"), 7).size(), 1u);
    EXPECT_EQ(ledgerAccountsOf(7), accountsOneTo(20));  // none added twice
    EXPECT_EQ(dialogs().last().text, QStringLiteral("'n Nuwe betaallêer is geskep."));
}

}  // namespace
}  // namespace kv::employees
