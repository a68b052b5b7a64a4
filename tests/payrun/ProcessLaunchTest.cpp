// The pay-sheet form's Process command: the overtime tariffs, the refusal
// of negative nets, the copy of the pay sheet's settings to the employee,
// and the wizard shown with the pay-sheet form hidden.

#include "WizardFixture.h"

#include "data/PayRun.h"
#include "data/Unitdata.h"
#include "payrun/ProcessLaunch.h"
#include "platform/store/ClientDataSet.h"
#include "platform/store/Table.h"
#include "platform/ui/ErrorDisplay.h"
#include "platform/ui/ProgressForm.h"

#include <QLabel>

namespace kv::payrun::test {

namespace {

const QString kQuestion = QStringLiteral("Bereken oortyd tariewe - indien u \"Yes\" kies , sal tarief 2 en tarief 3 weer "
                                         "bereken word volgens die opgestelde oortyd skale ?");

// Stands in for the pay-sheet form: shown modally, with the members the
// command uses.
class PaySheetStandIn : public ui::Form {
public:
    // The widget members already exist here, because their default initialisers run before the
    // constructor body. Both widgets start hidden, so the check in process() that they are hidden
    // afterwards also catches a command that shows them and leaves them up.
    PaySheetStandIn()
    {
        ProgressBar1->setObjectName("ProgressBar1");
        Label97->setObjectName("Label97");
        ProgressBar1->hide();
        Label97->hide();
        // CreateDataSet builds the empty data set from the field definitions, so the column has to
        // be defined first.
        CDS_StelselInfo.FieldDefs().str("StalselNaam", 100);
        CDS_StelselInfo.CreateDataSet();
    }
    // The form is the Qt parent of both widgets and deletes them with itself.
    ui::ProgressBar *ProgressBar1 = new ui::ProgressBar(this);
    QLabel *Label97 = new QLabel(this);
    store::ClientDataSet CDS_StelselInfo;
};

class ProcessCommand : public WizardTest {
protected:
    void SetUp() override
    {
        WizardTest::SetUp();
        addGroup("A");
        // The starting settings differ from those the tests put on the pay sheets, so a changed
        // value shows that a sheet was copied and "Oud" shows that it was not.
        for (int n = 1; n <= 4; ++n)
            addEmployee(n, {{"LBS", "Geregistreer"}, {"WVF", "Geregistreer"}, {"Werkspan", "Oud"}});
    }

    struct Run {
        // Value-initialised, because the assignment in process() never happens if the command
        // throws. A test that expects an error should therefore not rely on this field.
        LaunchOutcome outcome{};
        int wizards = 0;
        bool formHiddenDuringWizard = false;
        bool formVisibleAfter = false;
    };

    // Shows the stand-in and runs the command from it; the wizard, when it
    // opens, is cancelled at once.
    Run process()
    {
        openPaySheetTables();
        PaySheetStandIn form;
        Run run;
        payroll().onModal([&](ui::Form &shown) {
            if (&shown == &form) {
                ui::guarded(&form, [&] { run.outcome = launchProcessing(&form, {nullptr, nullptr, &form.CDS_StelselInfo}); });
                run.formVisibleAfter = form.isVisible();
                EXPECT_TRUE(form.ProgressBar1->isHidden());
                EXPECT_TRUE(form.Label97->isHidden());
                return int(ui::mrOk);
            }
            ++run.wizards;
            // Sampled while the wizard is the modal form, since the pay-sheet form is visible
            // again by the time the command returns.
            run.formHiddenDuringWizard = !form.isVisible();
            return int(ui::mrCancel);
        });
        form.ShowModal();
        // The handler captures form and run by reference. It must be removed before they go out of
        // scope, or a later modal form would call into dead locals.
        payroll().onModal({});
        EXPECT_EQ(VerwerkWizForm, nullptr);
        return run;
    }

    static QVariant employee(int n, const char *field) { return stored("AANSTEL", "Nommer", n, field); }
};

TEST_F(ProcessCommand, ANegativePaidNetStopsItBeforeTheWizard)
{
    addSheet(1, "Een", {{"LBS", "Ongeregistreer"}, {"Werkspan", "A"}});
    addSheet(2, "Twee", {{"Betaal", "Betaal nie"}, {"Bedrag3", 500}, {"Werkspan", "A"}});
    // One cent in Bedrag3 with nothing earned against it is enough for a refusal, while the 500 on
    // sheet 2 passes because that sheet is marked as not paid.
    addSheet(3, "Drie", {{"Bedrag3", 0.01}, {"Werkspan", "A"}});
    addSheet(4, "Vier", {{"Werkspan", "A"}});
    dialogs().answer(ui::mrNo, kQuestion);
    const Run run = process();
    EXPECT_EQ(run.outcome, LaunchOutcome::NegativePayments);
    EXPECT_EQ(run.wizards, 0);
    EXPECT_EQ(dialogs().last().text, "There are negative payments - Please correct");
    EXPECT_EQ(dialogs().last().type, ui::mtError);
    // The table stays on the refused pay sheet, so the user lands on the one to correct.
    EXPECT_EQ(fd().Table16->FieldByName("Nommer").AsInteger(), 3);
    // Pay sheets before the offending one gave their settings to the employee.
    EXPECT_EQ(employee(1, "LBS"), "Ongeregistreer");
    EXPECT_EQ(employee(1, "Werkspan"), "A");
    EXPECT_EQ(employee(2, "Werkspan"), "A");  // not paid: never refused
    // The net is tested before the copy, so the refused sheet's own settings stay behind, and the
    // sheets after it are not reached.
    EXPECT_EQ(employee(3, "Werkspan"), "Oud");
    EXPECT_EQ(employee(4, "Werkspan"), "Oud");
    EXPECT_TRUE(run.formVisibleAfter);
}

TEST_F(ProcessCommand, ANetOfNothingPassesAndTheWizardRunsWithTheFormHidden)
{
    addSheet(1, "Een", {{"Tarief1", 100}, {"LBS", "Ongeregistreer"}, {"Werkspan", "A"}});
    // Tarief2 starts at 5 to prove that a zero tariff 1 overwrites the old overtime tariff with 0
    // instead of skipping the sheet.
    addSheet(2, "Twee", {{"Tarief1", 0}, {"Tarief2", 5}, {"Werkspan", "A"}});
    dialogs().answer(ui::mrYes, kQuestion);
    const Run run = process();
    EXPECT_EQ(run.outcome, LaunchOutcome::WizardShown);
    EXPECT_EQ(run.wizards, 1);
    EXPECT_TRUE(run.formHiddenDuringWizard);
    EXPECT_TRUE(run.formVisibleAfter);
    // 100 x 1.5 / 9 = 16.67 and 100 x 2 / 9 = 22.22, rounded to cents.
    EXPECT_DOUBLE_EQ(sheet(1, "Tarief2").toDouble(), 16.67);
    EXPECT_DOUBLE_EQ(sheet(1, "Tarief3").toDouble(), 22.22);
    EXPECT_DOUBLE_EQ(sheet(2, "Tarief2").toDouble(), 0);
    EXPECT_EQ(employee(1, "LBS"), "Ongeregistreer");
    EXPECT_EQ(employee(2, "LBS"), QVariant());  // the pay sheet's empty setting is copied too
    // The command must leave the shared table unfiltered and in Numeries order for whoever uses it
    // next.
    EXPECT_FALSE(fd().Table16->Filtered());
    EXPECT_EQ(fd().Table16->IndexName(), "Numeries");
}

// Where time work is paid by the hour, a salary's tariff 1 (quantity 1 a
// period) is the period's wage: its overtime tariffs come from the hourly
// wage over the period's normal hours, an hourly tariff's from the tariff.
TEST_F(ProcessCommand, ASalarysOvertimeTariffsComeFromThePeriodsNormalHours)
{
    addEmployee(5, {{"Werksure", 1}});
    addEmployee(6, {{"Werksure", 195}});
    addSheet(5, "Vyf", {{"Tarief1", 19500}, {"Werkspan", "A"}});
    addSheet(6, "Ses", {{"Tarief1", 30}, {"Werkspan", "A"}});
    // With a factor of 1 the tariffs are not divided further. Employee 5: 19500 / 195 = 100 an
    // hour, giving 150 and 200. Employee 6: 30 is already hourly, giving 45 and 60.
    data::HoursFactor = 1;
    data::PeriodHours = 195;
    dialogs().answer(ui::mrYes, kQuestion);
    EXPECT_EQ(process().outcome, LaunchOutcome::WizardShown);
    EXPECT_DOUBLE_EQ(sheet(5, "Tarief2").toDouble(), 150);
    EXPECT_DOUBLE_EQ(sheet(5, "Tarief3").toDouble(), 200);
    EXPECT_DOUBLE_EQ(sheet(6, "Tarief2").toDouble(), 45);
    EXPECT_DOUBLE_EQ(sheet(6, "Tarief3").toDouble(), 60);
}

TEST_F(ProcessCommand, NoLeavesTheTariffsAndAZeroHoursFactorRefusesYes)
{
    addSheet(1, "Een", {{"Tarief1", 100}, {"Tarief2", 1}, {"Werkspan", "A"}});
    dialogs().answer(ui::mrNo, kQuestion);
    EXPECT_EQ(process().outcome, LaunchOutcome::WizardShown);
    EXPECT_DOUBLE_EQ(sheet(1, "Tarief2").toDouble(), 1);

    // Clears the first run's dialogs, so that the answer and the last message below belong to the
    // second run.
    dialogs().clear();
    data::HoursFactor = 0;
    dialogs().answer(ui::mrYes, kQuestion);
    const Run run = process();
    EXPECT_EQ(run.outcome, LaunchOutcome::NoHoursFactor);
    EXPECT_EQ(run.wizards, 0);
    EXPECT_TRUE(dialogs().last().text.contains("RESET.INI [RESET] DEELTAL"));
    // Still 1, so the zero factor is refused before any tariff is written.
    EXPECT_DOUBLE_EQ(sheet(1, "Tarief2").toDouble(), 1);
}

TEST_F(ProcessCommand, AWizardThatCannotOpenShowsThePaySheetFormAgain)
{
    addSheet(1, "Een", {{"Werkspan", "A"}});
    // A value that is not a number. Answering No gets the command past the tariffs, so the error
    // comes up only when the wizard is being opened, after which the hidden form still has to
    // return.
    writeSetting("RESET.INI", "RESET", "DEELTAL", "x");
    dialogs().answer(ui::mrNo, kQuestion);
    const Run run = process();
    EXPECT_EQ(run.wizards, 0);
    EXPECT_TRUE(run.formVisibleAfter);
    EXPECT_TRUE(dialogs().last().text.contains("RESET.INI [RESET] DEELTAL"));
}

TEST(OvertimeTariffs, TariffsTwoAndThreeComeFromTariffOneTheRatesAndTheHours)
{
    struct Case {
        // The rates are 1.5 and 2 throughout. For example, 180 over 9 hours gives 270 / 9 = 30 and
        // 360 / 9 = 40, and an hours value of 1 leaves the products undivided.
        double tariff1, hours, tariff2, tariff3;
    } cases[] = {{100, 9, 16.67, 22.22}, {100, 1, 150, 200}, {180, 9, 30, 40}, {0, 9, 0, 0}};
    store::ClientDataSet sheet;
    sheet.FieldDefs().field("Tarief1", store::FieldType::Currency);
    sheet.FieldDefs().field("Tarief2", store::FieldType::Currency);
    sheet.FieldDefs().field("Tarief3", store::FieldType::Currency);
    sheet.CreateDataSet();
    for (const Case &c : cases) {
        sheet.Append();
        sheet.FieldByName("Tarief1").SetAsCurrency(c.tariff1);
        // Works on the appended record before it is posted, so tariff 1 is read from, and the
        // results are written to, the record still being edited.
        applyOvertimeTariffs(sheet, 1.5, 2, c.hours);
        EXPECT_DOUBLE_EQ(sheet.FieldByName("Tarief2").AsCurrency(), c.tariff2) << c.tariff1 << " / " << c.hours;
        EXPECT_DOUBLE_EQ(sheet.FieldByName("Tarief3").AsCurrency(), c.tariff3) << c.tariff1 << " / " << c.hours;
        sheet.Post();
    }
}

}  // namespace

}  // namespace kv::payrun::test
