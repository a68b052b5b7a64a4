// The fast-entry form's bulk actions, each on a filtered set of pay sheets:
// what they write, what they refuse, and that a cancelled box or a failure
// on the way changes nothing.

#include "FastEntryFixture.h"

#include "data/Globals.h"
#include "data/PayRun.h"
#include "employees/Increase.h"
#include "fastentry/UnitHoursWorkedChoice.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Table.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/ProgressForm.h"
#include "support/TestMainWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <cmath>
#include <functional>
#include <utility>

namespace kv::fastentry::test {
namespace {

// Five people; the filter "Span A" leaves 1, 2 and 3.
class SpoedBulk : public FastEntry {
protected:
    // Builds the data that the expected lists below are read against. Person 2 starts as "Betaal
    // nie", person 3 with an empty pay status, and person 4 in pay group 3. Changing a value here
    // shifts expectations in many tests, because column() compares all five pay sheets, in person
    // order.
    void SetUp() override
    {
        FastEntry::SetUp();
        // The workgroup goes into both value sets handed to addPerson, so the two agree for each
        // person.
        const Values spanA{{"Werkspan", "Span A"}}, spanB{{"Werkspan", "Span B"}};
        addPerson(1, QStringLiteral("Een"), {{"Werkspan", "Span A"}, {"Tarief1", 50.0}, {"Hoev1", 100.0}}, spanA);
        addPerson(2, QStringLiteral("Twee"), {{"Werkspan", "Span A"}, {"Tarief1", 60.0}, {"Betaal", "Betaal nie"}}, spanA);
        addPerson(3, QStringLiteral("Drie"), {{"Werkspan", "Span A"}, {"Tarief1", 70.0}, {"Betaal", QVariant()}}, spanA);
        addPerson(4, QStringLiteral("Vier"), {{"Werkspan", "Span B"}, {"Tarief1", 80.0}, {"BetaalGrp", 3}}, spanB);
        addPerson(5, QStringLiteral("Vyf"), {{"Werkspan", "Span B"}, {"Tarief1", 90.0}}, spanB);
    }

    // Shows the form with the filter on workgroup "Span A" and runs `drive`.
    void onSpanA(const std::function<void(TSpoedForm &)> &drive)
    {
        // The callback runs while the form is shown, so checks after onSpanA() see what is stored
        // once it has closed.
        showSpoed(kDeductions, [&](TSpoedForm &form) {
            // The item is added before it is looked up, so findText() cannot return -1 and leave
            // the combo box without a choice. The choice is made before the box is ticked, so the
            // filter has its value when it is switched on.
            form.ComboBox4->addItem(QStringLiteral("Span A"));
            form.ComboBox4->setCurrentIndex(form.ComboBox4->findText(QStringLiteral("Span A")));
            form.CheckBox1->setChecked(true);
            // A failing ASSERT leaves just this lambda: `drive` is then skipped, but the
            // expectations after onSpanA() in the test still run and may fail as well.
            ASSERT_EQ(listed(QStringLiteral("Nommer")), (QStringList{"1", "2", "3"}));
            drive(form);
        });
    }

    // Accounts count from 1 and the list from 0. The tests use 1 to 5 as earnings, written to Hoev
    // and Tarief of that number, and 11 to 13 as deductions, written to Bedrag1 to Bedrag3;
    // account 12 is row 11 and ends up in Bedrag2.
    static void chooseAccount(TSpoedForm &form, int account)
    {
        form.RekList->setCurrentIndex(account - 1);
    }

    // Reads every stored pay sheet, whatever the filter on the form, with an empty string for a
    // field without a value. That is how a test sees that persons 4 and 5, outside "Span A", were
    // left alone.
    static QStringList column(const char *field)
    {
        return storedColumn(QString::fromLatin1(field));
    }
};

// ---------------------------------------------------------------- the account bar

TEST_F(SpoedBulk, CarryBalancesDeductsTheWholeDebtUpToTheNetPay)
{
    // Deduction 3 with balance Bal1; deduction 1 with Bal9.
    store::Table &sheets = *fd().Table16;
    {
        // The guard sits in its own block so that it is gone before the form is shown and works on
        // the same table.
        store::OpenFor open(sheets);
        // Person 4 gets the same figures as person 1 but lies outside the filter, so any
        // difference between them afterwards comes from the action. Person 5 is not prepared and
        // keeps empty fields.
        for (const auto &[number, balance, pay] : {std::tuple{1, 450.0, 300.0}, std::tuple{2, 450.0, 800.0},
                                                   std::tuple{3, 450.0, -20.0}, std::tuple{4, 450.0, 300.0}}) {
            ASSERT_TRUE(sheets.Locate(QStringLiteral("Nommer"), number));
            sheets.Edit();
            // With a quantity of 1 the tariff alone is the pay, which lets the next line set the
            // net pay directly.
            sheets.FieldByName(QStringLiteral("Hoev1")).SetAsFloat(1);
            sheets.FieldByName(QStringLiteral("Tarief1")).SetAsFloat(pay);  // the net pay without the deduction
            sheets.FieldByName(QStringLiteral("Bedrag3")).SetAsFloat(50);
            sheets.FieldByName(QStringLiteral("Bal1")).SetAsFloat(balance);
            sheets.FieldByName(QStringLiteral("Bedrag1")).SetAsFloat(0);
            sheets.FieldByName(QStringLiteral("Bal9")).SetAsFloat(30);
            sheets.Post();
        }
    }
    onSpanA([&](TSpoedForm &form) {
        // Account 1 is an earning, so it is refused at once. Comparing the whole list of texts
        // also proves that no question was asked before the refusal.
        chooseAccount(form, 1);
        form.BitBtn1->click();
        EXPECT_EQ(dialogs().texts(), QStringList{"Balanse kan slegs vir aftrekkings oorgedra word"});
        chooseAccount(form, 13);
        // Answers are queued before the click, because the boxes open and close inside click()
        // itself.
        dialogs().answer(ui::mrNo);
        form.BitBtn1->click();
        EXPECT_EQ(column("Bedrag3"), (QStringList{"50", "50", "50", "50", ""}));
        dialogs().answer(ui::mrYes, QStringLiteral("balanse oor na betaalstate vir persone soos gefilter.  Is u seker ?"));
        form.BitBtn1->click();
        EXPECT_TRUE(dialogs().last().text.startsWith(QString::fromUtf8("Dra \"") + form.RekList->currentText() + "\""));
        chooseAccount(form, 11);
        dialogs().answer(ui::mrYes);
        form.BitBtn1->click();
    });
    // 300 net without the deduction: 300 deducted, 200 left; 800: all 500;
    // a negative net: the deduction brings it to nothing. Deduction 1 then
    // takes what net pay is left, up to its balance.
    EXPECT_EQ(column("Bedrag3"), (QStringList{"300", "500", "-20", "50", ""}));
    // The whole debt is the old balance plus the deduction already on the pay sheet, 450 + 50 =
    // 500, and what is not deducted stays as balance: 500 - 300 = 200, 500 - 500 = 0 and 500 -
    // (-20) = 520. Person 4 keeps 450.
    EXPECT_EQ(column("Bal1"), (QStringList{"200", "0", "520", "450", ""}));
    // Deduction 1 sees the net pay that deduction 3 left over: 300 - 300 = 0 for person 1, 800 -
    // 500 = 300 for person 2 and -20 + 20 = 0 for person 3. So just person 2 can pay, and the
    // balance of 30 caps the amount. Carrying the two accounts in the other order would give other
    // figures.
    EXPECT_EQ(column("Bedrag1"), (QStringList{"0", "30", "0", "0", ""}));
    EXPECT_EQ(column("Bal9"), (QStringList{"30", "0", "30", "30", ""}));
}

// Runs the action once on a deduction and once on an earning, then breaks it off at each of its
// three steps: the input box, the first question and the second question.
TEST_F(SpoedBulk, AmountForAllWritesTheChosenSlotOfTheListedPaySheets)
{
    onSpanA([&](TSpoedForm &form) {
        chooseAccount(form, 12);
        // The action asks two questions, first about the account and then about filling it in for
        // everybody, and reads the number last. The replies have to be queued in that order.
        dialogs().answer(ui::mrYes, QStringLiteral("Die geselekteerde rekening is \"") + form.RekList->currentText())
            .answer(ui::mrYes, QStringLiteral("Vul bedrag/hoeveelheid in vir alle werknemers ?"))
            .input(QStringLiteral("25"), QStringLiteral("Lees die bedrag/hoeveelheid in"));
        form.BitBtn2->click();
        // Account 4 is an earning, where this button fills the quantity, Hoev4, and leaves Tarief4
        // empty, as checked below.
        chooseAccount(form, 4);
        dialogs().answer(ui::mrYes).answer(ui::mrYes).input(QStringLiteral("2.5"));
        form.BitBtn2->click();
        // Cancel in the box and "No" to either question change nothing.
        chooseAccount(form, 5);
        dialogs().answer(ui::mrYes).answer(ui::mrYes).cancelInput();
        form.BitBtn2->click();
        // One reply is enough here, as a "No" to the first question ends the action before the
        // second.
        dialogs().answer(ui::mrNo);
        form.BitBtn2->click();
        dialogs().answer(ui::mrYes).answer(ui::mrNo);
        form.BitBtn2->click();
    });
    EXPECT_EQ(column("Bedrag2"), (QStringList{"25", "25", "25", "", ""}));
    // Bal10 belongs to Bedrag2, as Bal9 does to Bedrag1. Raising the deduction from nothing to 25
    // takes 25 off the balance, and an empty balance counts as 0, which gives -25.
    EXPECT_EQ(column("Bal10"), (QStringList{"-25", "-25", "-25", "", ""}));  // moved by the change
    EXPECT_EQ(column("Hoev4"), (QStringList{"2.5", "2.5", "2.5", "", ""}));
    EXPECT_EQ(column("Tarief4"), (QStringList{"", "", "", "", ""}));
    EXPECT_EQ(column("Hoev5"), (QStringList{"", "", "", "", ""}));
}

// Goes through the refusals and then one successful run, in both languages, so that messages,
// questions and the caption are each compared with their own wording.
TEST_F(SpoedBulk, TariffForAllTakesEarningsOnlyAndTheFormsLanguage)
{
    for (bool english : {false, true}) {
        // The main window decides the language of the form, so it has to exist before the form is
        // shown and to last until the round ends.
        kv::test::TestMainWindow window(english);
        onSpanA([&](TSpoedForm &form) {
            chooseAccount(form, 12);
            // A deduction is refused after the first question, so one reply is queued. That
            // question is expected in the same words in both languages, unlike the later ones.
            dialogs().answer(ui::mrYes, QStringLiteral("Tariefverandering - Die geselekteerde rekening is"));
            form.BitBtn3->click();
            EXPECT_EQ(dialogs().last().text, english ? QStringLiteral("Only earnings can have tariffs")
                                                     : QString::fromUtf8("Slegs verdienstes kan tariewe h\u00EA"));
            chooseAccount(form, 2);
            // The input box accepts any text. The number is checked after it closes, so both
            // questions have been answered by the time "abc" is refused.
            dialogs().answer(ui::mrYes).answer(ui::mrYes).input(QStringLiteral("abc"));
            form.BitBtn3->click();
            EXPECT_EQ(dialogs().last().text, english ? QStringLiteral("abc is not a valid tariff")
                                                     : QStringLiteral("abc is nie 'n geldige tarief nie"));
            // The same bad input through the amount button must name an amount or quantity, not a
            // tariff.
            dialogs().answer(ui::mrYes).answer(ui::mrYes).input(QStringLiteral("abc"));
            form.BitBtn2->click();
            EXPECT_EQ(dialogs().last().text, english ? QStringLiteral("abc is not a valid amount/quantity")
                                                     : QStringLiteral("abc is nie 'n geldige bedrag/hoeveelheid nie"));
            dialogs().answer(ui::mrYes).answer(ui::mrYes, english ? QStringLiteral("Enter tariff for all employees ?")
                                                                  : QStringLiteral("Vul tarief in vir alle werknemers ?"))
                .input(QStringLiteral("12.75"), english ? QStringLiteral("Enter the tariff") : QStringLiteral("Lees die tarief in"));
            form.BitBtn3->click();
            EXPECT_EQ(dialogs().last().caption,
                      english ? QStringLiteral("Amount/Quantity/Tariff") : QStringLiteral("Bedrag/Hoeveelheid/Tarief"));
        });
        EXPECT_EQ(column("Tarief2"), (QStringList{"12.75", "12.75", "12.75", "", ""}));
    }
}

// A value no pay sheet can hold stops the walk with the field's error and
// undoes the pay sheets already written.
TEST_F(SpoedBulk, AWalkThatFailsOnTheWayChangesNothing)
{
    onSpanA([&](TSpoedForm &form) {
        chooseAccount(form, 1);
        // 1e300 reads as a valid number, so it gets past the check that stops "abc" and is refused
        // at the field itself.
        dialogs().answer(ui::mrYes).answer(ui::mrYes).input(QStringLiteral("1e300"));
        form.BitBtn3->click();
        EXPECT_EQ(dialogs().last().type, ui::mtError);
        EXPECT_TRUE(dialogs().last().text.contains(QStringLiteral("Tarief1"))) << dialogs().last().text.toStdString();
        // The pay sheet that failed must not stay in edit: a pending change could still be stored
        // by a later move or by closing the form.
        EXPECT_EQ(fd().Table16->State(), store::DataSetState::Browse);
    });
    EXPECT_EQ(column("Tarief1"), (QStringList{"50", "60", "70", "80", "90"}));
}

// ---------------------------------------------------------------- pay status

TEST_F(SpoedBulk, ThePayStatusButtonsChangeTheListedPaySheets)
{
    // The expected lists start from the values in SetUp: "Betaal", "Betaal nie" and empty for the
    // three listed people. Reversing turns them into "Betaal nie", "Betaal" and "Betaal", so an
    // empty status is reversed as if it were "Betaal nie". The last two people are outside the
    // filter and stay "Betaal".
    const struct {
        const char *button;
        const char *question;
        QStringList expected;
    } cases[] = {
        {"BitBtn6", "Verander alle werknemers na 'n omgekeerde betaal status ?",
         {"Betaal nie", "Betaal", "Betaal", "Betaal", "Betaal"}},
        {"BitBtn4", "Verander alle werknemers na 'n 'Betaal' status ?", {"Betaal", "Betaal", "Betaal", "Betaal", "Betaal"}},
        {"BitBtn5", "Verander alle werknemers na 'n 'Betaal nie' status ?",
         {"Betaal nie", "Betaal nie", "Betaal nie", "Betaal", "Betaal"}},
    };
    for (const auto &c : cases) {
        // Each case sets up its data again, since its expected list is written from the starting
        // values and not from what the previous button left behind.
        SetUp();
        onSpanA([&](TSpoedForm &form) {
            // "No" comes first and "Yes" second on the same data. If "No" changed anything, the
            // reversing button would reverse twice and person 1 would end as "Betaal" again.
            dialogs().answer(ui::mrNo, QString::fromUtf8(c.question));
            form.findChild<QPushButton *>(QString::fromLatin1(c.button))->click();
            dialogs().answer(ui::mrYes, QString::fromUtf8(c.question));
            form.findChild<QPushButton *>(QString::fromLatin1(c.button))->click();
        });
        EXPECT_EQ(column("Betaal"), c.expected) << c.button;
        TearDown();
    }
}

// While the filter selects by pay status, the walk keeps to the pay sheets
// it started with, though each leaves the filter as it changes.
TEST_F(SpoedBulk, APayStatusWalkKeepsToThePaySheetsItStartedWith)
{
    showSpoed(kDeductions, [&](TSpoedForm &form) {
        form.ComboBox3->setCurrentIndex(0);  // "Betaal"
        form.CheckBox5->setChecked(true);
        // Person 3 has an empty status and is not listed: for this filter, empty does not count as
        // "Betaal".
        ASSERT_EQ(listed(QStringLiteral("Nommer")), (QStringList{"1", "4", "5"}));
        dialogs().answer(ui::mrYes);
        form.BitBtn5->click();
        // The list is empty because all three pay sheets became "Betaal nie" and so left the
        // filter. A walk that stepped through the live filtered list could skip some of them on
        // the way.
        EXPECT_TRUE(listed(QStringLiteral("Nommer")).isEmpty());
        // "Change "Betaal" status" works on the current pay sheet, unstored.
        form.CheckBox5->setChecked(false);
        // Puts the table on person 1, the pay sheet that the next call works on.
        fd().Table16->First();
        form.WysigBetaalstatus1Click();
        EXPECT_EQ(fd().Table16->State(), store::DataSetState::Edit);
        EXPECT_EQ(fd().Table16->FieldByName(QStringLiteral("Betaal")).AsString(), QStringLiteral("Betaal"));
        // The change is still in the edit buffer: the table shows "Betaal" while the stored pay
        // sheet has the "Betaal nie" written by the walk.
        EXPECT_EQ(stored(1, QStringLiteral("Betaal")).toString(), QStringLiteral("Betaal nie"));
    });
    // Persons 4 and 5 keep what the walk wrote, and 2 and 3 were not in it. Person 1 reads
    // "Betaal" because the edit left open above has been stored by the time the form is closed.
    EXPECT_EQ(column("Betaal"), (QStringList{"Betaal", "Betaal nie", "", "Betaal nie", "Betaal nie"}));
}

// ---------------------------------------------------------------- tariffs

TEST_F(SpoedBulk, NewTariffsGoToTheEmployeesAndOnYesTheOvertimeTariffsFollow)
{
    // These two factors feed the overtime tariffs: tariff 2 is tariff 1 x 1.5 and tariff 3 is
    // tariff 1 x 2, each divided by the hours factor of 9 and rounded to two decimals.
    setCompany({{"Oortydtarief1", 1.5}, {"Oortydtarief2", 2.0}});
    onSpanA([&](TSpoedForm &form) {
        QAction *post = form.menuAction(QStringLiteral("Postariewenapersoneelleggerenopdateeroortydtariewe1"));
        // The first question covers the transfer to the personnel files and the second the
        // overtime tariffs, so a "No" to the second must leave Tarief2 as it was.
        dialogs().answer(ui::mrYes, QStringLiteral("Transfer current tariff1 to the personnel files"))
            .answer(ui::mrNo, QStringLiteral("Calculate new overtime tariffs?. Tariff2 and Tariff3 may change."));
        post->trigger();
        EXPECT_EQ(column("Tarief2"), (QStringList{"", "", "", "", ""}));
        // Only Yes goes on; a closed question box does not.
        dialogs().answer(ui::mrYes).closeWindow();
        post->trigger();
        EXPECT_EQ(column("Tarief2"), (QStringList{"", "", "", "", ""}));
        dialogs().answer(ui::mrYes).answer(ui::mrYes);
        post->trigger();
        EXPECT_FALSE(form.ProgressBar2->isVisible());
    });
    // The hourly tariff of the employee takes over Tarief1 of the pay sheet. Person 4 is outside
    // the filter and keeps an empty one.
    EXPECT_EQ(storedEmployee(1, QStringLiteral("Uurtarief")).toDouble(), 50);
    EXPECT_EQ(storedEmployee(3, QStringLiteral("Uurtarief")).toDouble(), 70);
    EXPECT_TRUE(storedEmployee(4, QStringLiteral("Uurtarief")).isNull());
    // 50 x 1.5 / 9 = 8.333.. and 50 x 2 / 9 = 11.11..
    EXPECT_EQ(column("Tarief2"), (QStringList{"8.33", "10", "11.67", "", ""}));
    // The same sum for the other listed people: 60 x 1.5 / 9 = 10 and 60 x 2 / 9 = 13.33; 70 x 1.5
    // / 9 = 11.67 and 70 x 2 / 9 = 15.56.
    EXPECT_EQ(column("Tarief3"), (QStringList{"11.11", "13.33", "15.56", "", ""}));
}

// Without a positive number of hours in tariff 1's unit the overtime
// tariffs cannot be worked out (a negative one would make them negative):
// refused before any pay sheet changes.
TEST_F(SpoedBulk, TheOvertimeTariffsAreRefusedWithoutAnHoursFactorAboveZero)
{
    // NaN is in the list because every ordered comparison with it is false: a test for "zero or
    // less" would let it through, while a test for "not above zero" stops it.
    for (const double factor : {0.0, -9.0, std::nan("")}) {
        data::HoursFactor = factor;
        onSpanA([&](TSpoedForm &form) {
            // Both questions get a "Yes", so the hours factor is the one thing left that can stop
            // the action.
            dialogs().answer(ui::mrYes).answer(ui::mrYes);
            form.Postariewenapersoneelleggerenopdateeroortydtariewe1Click();
            EXPECT_EQ(dialogs().last().text,
                      QStringLiteral("Tariffs 2 and 3 cannot be recalculated: the hours per day (RESET.INI [RESET] "
                                     "DEELTAL) is %1, and it must be above 0. Correct it in the overtime setup first.")
                          .arg(factor))
                << factor;
        });
        EXPECT_EQ(column("Tarief2"), (QStringList{"", "", "", "", ""})) << factor;
    }
}

// The two ways of raising the tariff run one after the other on the same pay sheets, so the
// percentage is worked out on tariffs that already include the amount.
TEST_F(SpoedBulk, Tariff1IsRaisedByAnAmountOrThroughThePercentageDialog)
{
    onSpanA([&](TSpoedForm &form) {
        QAction *add = form.menuAction(QStringLiteral("Verhoogtarief1metnbedrag1"));
        dialogs().answer(ui::mrYes).input(QStringLiteral("2.5"), QStringLiteral("Amount to be added"));
        add->trigger();
        EXPECT_EQ(dialogs().last().caption, QStringLiteral("TARIFF INCREASE"));
        // The cancelled box and the text that is no number must both leave the tariffs alone; if
        // either run added something, the final figures below would no longer fit.
        dialogs().answer(ui::mrYes).cancelInput();
        add->trigger();
        dialogs().answer(ui::mrYes).input(QStringLiteral("twee"));
        add->trigger();
        EXPECT_TRUE(dialogs().last().text.startsWith(QStringLiteral("'twee' is not a valid floating point value")))
            << dialogs().last().text.toStdString();

        // The hook takes the place of the user when the form opens another form. It has to be set
        // before the menu action is triggered, because the dialog is shown inside that call.
        otherForm = [](ui::Form &shown) {
            auto &dialog = dynamic_cast<employees::TVerhoging &>(shown);
            EXPECT_EQ(dialog.leading(), employees::LeadingTable::PaySheets);
            dialog.Edit1->setText(QStringLiteral("10"));
            // "Everyone" still means everyone on the listed pay sheets: persons 4 and 5 keep 80
            // and 90 below.
            dialog.Everyone->setChecked(true);
            dialog.SpeedButton1->click();
            dialog.OKBtn->click();
            return int(ui::mrNone);
        };
        form.menuAction(QStringLiteral("Verhoogtarief1metnpersentasie1"))->trigger();
    });
    EXPECT_EQ(otherForms, QStringList{"Verhoging"});
    // First 2.5 is added, then 10 percent: (50 + 2.5) x 1.1 = 57.75, (60 + 2.5) x 1.1 = 68.75 and
    // (70 + 2.5) x 1.1 = 79.75.
    EXPECT_EQ(column("Tarief1"), (QStringList{"57.75", "68.75", "79.75", "80", "90"}));
    // The percentage dialog writes the new tariff to the employee as well as to the pay sheet.
    EXPECT_DOUBLE_EQ(storedEmployee(2, QStringLiteral("Uurtarief")).toDouble(), 68.75);
}

// ---------------------------------------------------------------- hours

TEST_F(SpoedBulk, TheHoursWorkedColumnIsFilledWithANumberWithAFullStop)
{
    onSpanA([&](TSpoedForm &form) {
        QAction *fill = form.menuAction(QStringLiteral("MaakuregewerkHoev1Hoev2Hoev31"));
        // A decimal comma is refused, not read as 75 or cut off to 7.
        dialogs().input(QStringLiteral("7,5"), QStringLiteral("Lees die verlangde ure gewerk in"));
        fill->trigger();
        EXPECT_EQ(dialogs().last().text, QStringLiteral("Die blokkie bevat nie 'n geldige waarde nie!"));
        // The front entry is the input box itself, shown before the error message, and 9.00 is the
        // value it offered.
        EXPECT_EQ(dialogs().shown().front().value, QStringLiteral("9.00"));
        dialogs().cancelInput();
        fill->trigger();
        dialogs().input(QStringLiteral("7.5")).answer(ui::mrNo, QStringLiteral("Maak die \"Uregewerk\" kolom gelyk aan die 7.5 ?"));
        fill->trigger();
        EXPECT_EQ(column("UreGewerk"), (QStringList{"", "", "", "", ""}));
        // A leading space is accepted, and the stored value is the plain number.
        dialogs().input(QStringLiteral(" 7.5")).answer(ui::mrYes);
        fill->trigger();
    });
    EXPECT_EQ(column("UreGewerk"), (QStringList{"7.5", "7.5", "7.5", "", ""}));
}

// Ticks different slots in the dialog and compares the sum it writes to the hours-worked column,
// then checks that the ticks outlive the dialog.
TEST_F(SpoedBulk, TheHoursWorkedChoiceSumsTheTickedSlots)
{
    {
        store::Table &sheets = *fd().Table16;
        store::OpenFor open(sheets);
        // Persons 1 and 2 get equal hours so that the piecework hours, given to employee 2 alone,
        // show up as the difference between them. Person 3 has no hours in any slot, which must
        // give 0 and not an empty field.
        for (int number : {1, 2}) {
            ASSERT_TRUE(sheets.Locate(QStringLiteral("Nommer"), number));
            sheets.Edit();
            sheets.FieldByName(QStringLiteral("Hoev1")).SetAsFloat(20);
            sheets.FieldByName(QStringLiteral("Hoev2")).SetAsFloat(10);
            sheets.FieldByName(QStringLiteral("Hoev3")).SetAsFloat(4);
            sheets.FieldByName(QStringLiteral("Beskr2")).SetAsString(QStringLiteral("Oortyd"));
            sheets.Post();
        }
    }
    store::Table &staff = *fd().Table12;
    {
        store::OpenFor open(staff);
        ASSERT_TRUE(staff.Locate(QStringLiteral("Nommer"), 2));
        staff.Edit();
        // This field holds the piecework hours that box 10 adds.
        staff.FieldByName(QStringLiteral("Verlofbegin")).SetAsFloat(6.5);
        staff.Post();
    }
    // Slot 1 is in another unit and is multiplied by the hours factor: 20 x 9 = 180. Slots 2 and 3
    // count as they are: 10 + 4 = 14. Slot 2 with piecework is 10 for person 1 and 10 + 6.5 = 16.5
    // for person 2.
    const struct {
        const char *name;
        std::vector<int> ticked;  // 0 .. 10, 10 the piecework hours
        QStringList expected;
    } cases[] = {
        {"nothing", {}, {"0", "0", "0", "", ""}},
        {"slot 1, times the hours factor", {0}, {"180", "180", "0", "", ""}},
        {"slots 2 and 3 as they are", {1, 2}, {"14", "14", "0", "", ""}},
        {"slot 2 and the piecework hours", {1, 10}, {"10", "16.5", "0", "", ""}},
    };
    // Each round replaces the column rather than adding to it. The order of the cases matters for
    // the end of the test: the last one leaves boxes 1 and 10 ticked, and the Cancel check below
    // expects to find just those.
    for (const auto &c : cases) {
        onSpanA([&](TSpoedForm &form) {
            otherForm = [&](ui::Form &shown) {
                auto &dialog = dynamic_cast<TFormHoursWorkedChoice &>(shown);
                EXPECT_EQ(dialog.CheckBox[1]->text(), QStringLiteral("Oortyd"));
                // The dialog opens with the ticks of the previous round, so they are cleared
                // before this case sets its own.
                for (QCheckBox *box : dialog.CheckBox)
                    box->setChecked(false);
                for (int i : c.ticked)
                    dialog.CheckBox[size_t(i)]->setChecked(true);
                dialogs().answer(ui::mrYes, QStringLiteral("Combine the total hours?"));
                dialog.BitBtn2->click();
                return int(ui::mrNone);
            };
            form.menuAction(QStringLiteral("Fillcolumnwith1"))->trigger();
        });
        EXPECT_EQ(column("UreGewerk"), c.expected) << c.name;
    }
    // The ticks are kept whenever the dialog closes, Cancel included.
    onSpanA([&](TSpoedForm &form) {
        otherForm = [&](ui::Form &shown) {
            auto &dialog = dynamic_cast<TFormHoursWorkedChoice &>(shown);
            EXPECT_TRUE(dialog.CheckBox[1]->isChecked());
            EXPECT_TRUE(dialog.CheckBox[10]->isChecked());
            dialog.CheckBox[4]->setChecked(true);
            // This button is Cancel. It writes no hours, but the tick just set on box 4 must still
            // be kept.
            dialog.BitBtn1->click();
            return int(ui::mrNone);
        };
        form.Fillcolumnwith1Click();
    });
    // Boxes count from 0 and the keys in the settings file from 1, so box 4 is found under "5".
    EXPECT_EQ(readSetting(programFile(QStringLiteral("EarningAccounts.ini")), QStringLiteral("Verdienste"),
                          QStringLiteral("5")),
              QStringLiteral("1"));
}

// ---------------------------------------------------------------- piecework hours, holidays, pay groups

TEST_F(SpoedBulk, PieceworkHoursFillEveryActiveEmployeeWhateverTheFilter)
{
    // An inactive employee is added to show the one limit this action does keep to.
    addEmployee(8, QStringLiteral("Onaktief"), {{"Aktief", "Onaktief"}});
    onSpanA([&](TSpoedForm &form) {
        form.PageControl1->setCurrentIndex(kPiecework);
        QAction *fill = form.menuAction(QStringLiteral("Fill1"));
        dialogs().input(QStringLiteral("3,5"), QStringLiteral("Number for PieceWHrs"));
        fill->trigger();
        EXPECT_EQ(dialogs().last().text, QStringLiteral("Please fill in a valid number."));
        dialogs().cancelInput();
        fill->trigger();
        dialogs().input(QStringLiteral("3.5")).answer(ui::mrNo);
        fill->trigger();
        // Checked after a comma, a cancelled box and a "No", so none of the three may have written
        // anything.
        EXPECT_TRUE(storedEmployee(1, QStringLiteral("Verlofbegin")).isNull());
        dialogs().input(QStringLiteral("3.5")).answer(ui::mrYes, QStringLiteral("Fill all PieceWHrs Records with 3.5 ?"));
        fill->trigger();
    });
    // Persons 4 and 5 are outside "Span A" and are filled too, unlike with the actions on pay
    // sheets.
    for (int number : {1, 2, 3, 4, 5})
        EXPECT_EQ(storedEmployee(number, QStringLiteral("Verlofbegin")).toDouble(), 3.5) << number;
    EXPECT_TRUE(storedEmployee(8, QStringLiteral("Verlofbegin")).isNull());
}

// Follows one day through three states, marked as a holiday, given normal hours and unmarked
// again, and checks how worked hours are divided in each.
TEST_F(SpoedBulk, TheSetupDayMenuMarksAndUnmarksAHoliday)
{
    showSpoed(kDeductions, [&](TSpoedForm &form) {
        store::Table &days = *fd().TableBSUre;
        // Record 3 is the day that the code "1W" refers to: the results for "1W" below change with
        // what is set on this row.
        days.SetRecNo(3);
        // Go by the effect and not by the name of the action: this one sets Holiday to true, and
        // Thisdayisaholiday1 further down takes the mark away again.
        form.menuAction(QStringLiteral("Changethisdayisnotaholiday1"))->trigger();
        EXPECT_TRUE(days.FieldByName(QStringLiteral("Holiday")).AsBoolean());
        EXPECT_EQ(form.Norm(QStringLiteral("1W"), 0), 0);  // no normal hours set up yet
        // The row is chosen again before each change, so the step does not depend on where the
        // calls in between left the table.
        days.SetRecNo(3);
        days.Edit();
        days.FieldByName(QStringLiteral("Nhrs")).SetAsFloat(9);
        days.Post();
        // With 9 normal hours on a holiday, 4 hours worked leave 9 - 4 = 5 here, and the 4
        // themselves come out of OORTYD2.
        EXPECT_EQ(form.Norm(QStringLiteral("1W"), 4), 5);
        EXPECT_EQ(form.OORTYD2(QStringLiteral("1W"), 4), 4);
        days.SetRecNo(3);
        form.menuAction(QStringLiteral("Thisdayisaholiday1"))->trigger();
        // Once the mark is gone, the 4 hours worked count as normal hours themselves. Of 11 hours,
        // 9 are normal and 11 - 9 = 2 go to OORTYD11. For "1Su" OORTYD1 gives nothing, and
        // OORTYD21 returns the full 6.
        EXPECT_EQ(form.Norm(QStringLiteral("1W"), 4), 4);
        EXPECT_EQ(form.OORTYD11(QStringLiteral("1W"), 11), 2);
        EXPECT_EQ(form.OORTYD1(QStringLiteral("1Su"), 11), 0);
        EXPECT_EQ(form.Norm1(QStringLiteral("1W"), 11), 9);
        EXPECT_EQ(form.OORTYD21(QStringLiteral("1Su"), 6), 6);
    });
}

// Shows that the reset reaches pay sheets outside the filter and touches just the group that was
// typed in.
TEST_F(SpoedBulk, ResettingAPayGroupEmptiesItOnEveryPaySheet)
{
    {
        store::Table &sheets = *fd().Table16;
        store::OpenFor open(sheets);
        // Together with person 4 from SetUp, group 3 now has a member inside the filter and two
        // outside it. Person 2 gets group 0, which must not be mistaken for an empty group.
        for (const auto &[number, group] : {std::pair{1, 3}, std::pair{2, 0}, std::pair{5, 3}}) {
            ASSERT_TRUE(sheets.Locate(QStringLiteral("Nommer"), number));
            sheets.Edit();
            sheets.FieldByName(QStringLiteral("BetaalGrp")).SetAsInteger(group);
            sheets.Post();
        }
    }
    onSpanA([&](TSpoedForm &form) {
        dialogs().input(QStringLiteral("x"), QStringLiteral("Nommer"));
        form.BitBtn11->click();
        EXPECT_EQ(dialogs().last().text, QStringLiteral("Ongeldige nommer"));
        dialogs().cancelInput();
        form.BitBtn11->click();
        EXPECT_EQ(column("BetaalGrp"), (QStringList{"3", "0", "", "3", "3"}));
        dialogs().input(QStringLiteral("3")).answer(ui::mrYes, QStringLiteral("ongeselekteerdes ook?"));
        form.BitBtn11->click();
        EXPECT_EQ(dialogs().shown().back().caption, QStringLiteral("Warning"));
        // The reset takes the filter off the table but leaves the box ticked, so after it the box
        // no longer tells which pay sheets are listed: all five are.
        EXPECT_FALSE(fd().Table16->Filtered());
        EXPECT_TRUE(form.CheckBox1->isChecked());
        EXPECT_EQ(listed(QStringLiteral("Nommer")).size(), 5);
    });
    // Group 3 is emptied for persons 1, 4 and 5. The 0 of person 2 stays, as it is a different
    // group.
    EXPECT_EQ(column("BetaalGrp"), (QStringList{"", "0", "", "", ""}));
}

// ---------------------------------------------------------------- a filter box without a usable value

// A ticked pay-group box without a whole number filters nothing, so every
// action on the listed pay sheets refuses, naming the box, before it asks
// anything or opens a form; with a number the same action keeps to the group.
TEST_F(SpoedBulk, ATickedPayGroupBoxWithoutANumberStopsEveryBulkAction)
{
    using Action = void (TSpoedForm::*)();
    // Pointers to the click handlers let one loop put every action through the same checks. A new
    // action on the listed pay sheets belongs in this table if it takes no arguments.
    const std::pair<const char *, Action> actions[] = {
        {"Carry balances", &TSpoedForm::BitBtn1Click},
        {"Amount for all", &TSpoedForm::BitBtn2Click},
        {"Tariff for all", &TSpoedForm::BitBtn3Click},
        {"'Betaal'", &TSpoedForm::BitBtn4Click},
        {"'Betaal nie'", &TSpoedForm::BitBtn5Click},
        {"Omgekeerd", &TSpoedForm::BitBtn6Click},
        {"Post new tariffs", &TSpoedForm::Postariewenapersoneelleggerenopdateeroortydtariewe1Click},
        {"Increase by a percentage", &TSpoedForm::Verhoogtarief1metnpersentasie1Click},
        {"Increase by an amount", &TSpoedForm::Verhoogtarief1metnbedrag1Click},
        {"Fill column with a number", &TSpoedForm::MaakuregewerkHoev1Hoev2Hoev31Click},
        {"Fill column with account hours", &TSpoedForm::Fillcolumnwith1Click},
        {"Post to Leave File", &TSpoedForm::Button3Click},
        {"Reset page", &TSpoedForm::Resetpage1Click},
        {"Fill column with normal hours", &TSpoedForm::LeaveCalcClick},
        {"Reset all", &TSpoedForm::Alleweke1Click},
        {"Overtime daily basis", &TSpoedForm::Overtimedaytotday1Click},
        {"Overtime after full hours", &TSpoedForm::Overtimeafterfullhours1Click},
        {"Special calculation", &TSpoedForm::Specialcalculation1Click},
        {"Add week6", &TSpoedForm::Addweek61Click},
        {"Deduct lunch hours", &TSpoedForm::Deductlunchhours1Click},
        {"Post and convert", &TSpoedForm::Converthrstodays1Click},
        {"Post and do not convert", &TSpoedForm::Donotconverthrs1Click},
        {"Special Post", &TSpoedForm::SpecialPost1Click},
        {"Import from File", &TSpoedForm::Button1Click},
        {"Import from Cloud", &TSpoedForm::BitBtn9Click},
    };
    // One string per field plus the number of leave rows, so a single comparison covers everything
    // watched here. "Betaal" has to stay first, because the end of the test takes the pay status
    // from the front of the list.
    const auto snapshot = [] {
        QStringList all;
        for (const char *field : {"Betaal", "Hoev1", "Tarief1", "Tarief2", "UreGewerk", "1M", "Bedrag1"})
            all << storedColumn(QString::fromLatin1(field)).join(',');
        return all << QString::number(leaveRows());
    };
    const QStringList before = snapshot();
    showSpoed(kDeductions, [&](TSpoedForm &form) {
        // The single space stands for a box that looks empty: it must be reported as empty, not as
        // holding a value.
        for (const QString &typed : {QStringLiteral("abc"), QStringLiteral(" ")}) {
            form.Edit1->setText(typed);
            form.CheckBox2->setChecked(true);
            form.CheckBox1Click();
            ASSERT_EQ(listed(QStringLiteral("Nommer")).size(), 5);
            for (const auto &[name, action] : actions) {
                // The dialogs are cleared for each action, so the count of exactly one text means
                // that this action gave its refusal and asked nothing.
                dialogs().clear();
                (form.*action)();
                ASSERT_EQ(dialogs().texts().size(), 1) << name << ": " << dialogs().texts().join('|').toStdString();
                const QString said = dialogs().texts().front();
                EXPECT_TRUE(said.startsWith(QStringLiteral("The \"Pay group\" filter is ticked, but its box ")))
                    << name << ": " << said.toStdString();
                EXPECT_TRUE(said.contains(typed == QLatin1String("abc") ? QStringLiteral("holds \"abc\"")
                                                                        : QStringLiteral("is empty")))
                    << name;
                EXPECT_TRUE(said.endsWith(QStringLiteral("Nothing was changed."))) << name;
            }
            // These two take arguments and do not fit the table above, so they are wrapped in
            // lambdas and checked apart.
            for (const auto &refuse : std::initializer_list<std::function<void()>>{
                     [&] { form.ResetWeekClick(3); }, [&] { form.SpeedEntryClick(2, 4); }}) {
                dialogs().clear();
                refuse();
                EXPECT_EQ(dialogs().texts().size(), 1);
            }
            // Unticked before the next text is typed, so each round ticks the box anew with its
            // own value.
            form.CheckBox2->setChecked(false);
        }
        EXPECT_TRUE(otherForms.isEmpty()) << otherForms.join(',').toStdString();
        EXPECT_EQ(snapshot(), before);

        // Pay group 3 has one member, person 4, so with a usable number the same button must
        // change that pay sheet and no other.
        form.Edit1->setText(QStringLiteral("3"));
        form.CheckBox2->setChecked(true);
        ASSERT_EQ(listed(QStringLiteral("Nommer")), QStringList{"4"});
        dialogs().clear();
        dialogs().answer(ui::mrYes, QStringLiteral("'Betaal nie' status"));
        form.BitBtn5Click();
    });
    EXPECT_TRUE(dialogs().problems().isEmpty()) << dialogs().problems().toStdString();
    // The expected list is the one from before with a single change: index 3 is person 4.
    QStringList status = before.front().split(',');
    status[3] = QStringLiteral("Betaal nie");
    EXPECT_EQ(column("Betaal"), status);
}

// ---------------------------------------------------------------- multi-dismissal

class MultiDismissal : public SpoedBulk {
protected:
    // Selects rows of the pay-group grid as a user would mark them. Rows count from 0, so row 0 is
    // person 1. The old selection is cleared first, because the select flag adds to what is
    // already marked.
    static void mark(TSpoedForm &form, std::initializer_list<int> rows)
    {
        form.PageControl1->setCurrentIndex(kPayGroups);
        QItemSelectionModel *selection = form.DBGrid1->selectionModel();
        selection->clearSelection();
        for (int row : rows)
            selection->select(form.DBGrid1->model()->index(row, 0),
                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
};

TEST_F(MultiDismissal, TheMarkedEmployeesAreDismissedAndTheirPaySheetsRemoved)
{
    {
        // Person 3 is made inactive beforehand. Such an employee loses the pay sheet like the
        // others marked, but is not dismissed a second time, as the last two checks show.
        store::Table &staff = *fd().Table12;
        store::OpenFor open(staff);
        ASSERT_TRUE(staff.Locate(QStringLiteral("Nommer"), 3));
        staff.Edit();
        staff.FieldByName(QStringLiteral("Aktief")).SetAsString(QStringLiteral("Onaktief"));
        staff.Post();
    }
    showSpoed(kDeductions, [&](TSpoedForm &form) {
        // Rows 0, 2 and 4 are persons 1, 3 and 5, so the pay sheets of 2 and 4 are the ones that
        // remain.
        mark(form, {0, 2, 4});
        form.ComboBox5->setCurrentIndex(2);
        form.ComboBox6->setCurrentIndex(0);
        form.DateTimePicker1->setDate(QDate(2025, 3, 7));
        // Two confirmations are needed, and the second is the last warning before anything is
        // written.
        dialogs().answer(ui::mrYes, QStringLiteral("Gemerkte persone word ontslaan - is u seker?"))
            .answer(ui::mrYes, QStringLiteral("LAASTE WAARSKUWING"));
        form.BitBtn14->click();
    });
    EXPECT_EQ(column("Nommer"), (QStringList{"2", "4"}));
    for (int number : {1, 5}) {
        EXPECT_EQ(storedEmployee(number, QStringLiteral("Aktief")).toString(), QStringLiteral("Onaktief"));
        EXPECT_EQ(storedEmployee(number, QStringLiteral("Diensstatus")).toString(), QStringLiteral("04 = Ontslaan"));
        // The dismissal is also recorded in a table of its own, with the date picked on the form
        // and not the current day.
        EXPECT_EQ(kv::test::storedValue(payroll().payrollFolder(), QStringLiteral("Ontslag"), QStringLiteral("Nommer"),
                                        number, QStringLiteral("Ontslagdatum"))
                      .toDate(),
                  QDate(2025, 3, 7));
        EXPECT_EQ(kv::test::storedValue(payroll().payrollFolder(), QStringLiteral("Ontslag"), QStringLiteral("Nommer"),
                                        number, QStringLiteral("EquityReason")),
                  QVariant(QStringLiteral("Resignation")));
    }
    // "<no row>" is what storedValue gives when no record has that number, which tells a missing
    // dismissal from one with an empty field.
    EXPECT_EQ(kv::test::storedValue(payroll().payrollFolder(), QStringLiteral("Ontslag"), QStringLiteral("Nommer"), 3,
                                    QStringLiteral("Nommer")),
              QVariant(QStringLiteral("<no row>")));
    EXPECT_TRUE(storedEmployee(3, QStringLiteral("Diensstatus")).isNull());
}

// A user who may not delete pay sheets is told so before anything is asked
// or written.
TEST_F(MultiDismissal, ALevelThatMayNotDeleteDismissesNobody)
{
    // Level 4 is refused although level 3 may delete, so the right belongs to particular levels
    // and does not grow with the number.
    for (int level : {1, 2, 4}) {
        data::UserLevel = level;
        showSpoed(kDeductions, [&](TSpoedForm &form) {
            mark(form, {0, 1});
            form.BitBtn14->click();
            EXPECT_EQ(dialogs().texts().last(), QStringLiteral("Ongemagtigde operasie - te lae wagwoord"));
        });
        EXPECT_EQ(column("Nommer").size(), 5) << level;
        EXPECT_EQ(storedEmployee(1, QStringLiteral("Aktief")).toString(), QStringLiteral("Aktief"));
    }
    data::UserLevel = 3;
    showSpoed(kDeductions, [&](TSpoedForm &form) {
        // At the permitted level, with both warnings answered "Yes", an empty selection must still
        // remove nothing, not even the pay sheet the grid happens to be on.
        mark(form, {});
        dialogs().answer(ui::mrYes).answer(ui::mrYes);
        form.BitBtn14->click();
    });
    EXPECT_EQ(column("Nommer").size(), 5);
}

}  // namespace
}  // namespace kv::fastentry::test
