// The pay-sheet form's launchers through the modal hook, its own reports,
// the statistics page and the message for every pay sheet.

#include "ToolsFixture.h"

#include "data/Globals.h"
#include "data/Unitdata.h"
#include "payrun/Lening.h"
#include "payslips/Opsies.h"
#include "platform/ini/IniFile.h"
#include "platform/report/Preview.h"
#include "platform/rtl/Errors.h"
#include "platform/store/Table.h"
#include "platform/ui/ProgressForm.h"
#include "support/UrlRecorder.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace kv::paysheet::test {
namespace {

// Launches commands of a TFormbstaat that each test builds itself. The three pay sheets differ on
// purpose: 4 is paid and has an amount in Bedrag2, 9 has an amount but is "Betaal nie", and 11 has
// no amount, so a report that selects pay sheets must show 4 alone.
class Launchers : public ToolsFixture {
protected:
    void SetUp() override
    {
        ToolsFixture::SetUp();
        // Number 4 is the one employee record here; 9 and 11 are pay sheets without one. Tests
        // that take the first employee record rely on this.
        addEmployee(4, QStringLiteral("Dlamini S"), {{"Posbenaming", "Klerk"}, {"Geslag", "Vroulik"}});
        addSheet(4, QStringLiteral("Dlamini S"), {{"Bedrag2", 12.5}, {"Bal10", 100.0}, {"WVF", "U123"}});
        addSheet(9, QStringLiteral("Pieterse K"), {{"Bedrag2", 7.0}, {"Betaal", "Betaal nie"}});
        addSheet(11, QStringLiteral("Naidoo R"));
    }

    // Finds a menu item by object name. A missing item is recorded as a failure but null is still
    // returned, because ASSERT_NE cannot be used in a function that returns a value; a caller that
    // triggers the item must check the pointer first.
    static QAction *action(TFormbstaat &form, const QString &name)
    {
        QAction *item = form.findChild<QAction *>(name);
        EXPECT_NE(item, nullptr) << name.toStdString();
        return item;
    }

    // The class of every form the command shows, each closed at once.
    static QStringList formsOf(const std::function<void()> &command)
    {
        QStringList shown;
        // The hook lasts until this function returns, so it also catches forms that the command
        // opens one after the other, in their order. Each gets mrCancel, so a command that goes on
        // only after acceptance stops at its first form.
        const ui::ScopedModalHook hook([&](ui::Form &f) {
            shown << QString::fromLatin1(f.metaObject()->className());
            return int(ui::mrCancel);
        });
        command();
        return shown;
    }

    // Collects the text items of all pages in one list, dropping lines and other items without
    // text. Tests then look for a whole item: "12.50" matches only an item with exactly that text,
    // not a longer one containing it.
    static QStringList pageTexts(const report::Document &document)
    {
        QStringList texts;
        for (const report::Page &page : document.pages)
            for (const report::PlacedItem &item : page.items)
                if (item.isText())
                    texts << item.text;
        return texts;
    }
};

TEST_F(Launchers, EachMenuItemOpensItsForm)
{
    // The level is raised before the form is built, since some of these commands are refused at
    // low levels: the employee file does not open at level 1.
    data::UserLevel = 5;
    TFormbstaat form;
    const struct {
        const char *item;
        const char *form;
    } cases[] = {
        {"Buitekoeverttransaksies1", "kv::paysheet::TBuiteBondelForm"},
        {"Transactionsoutsideenvelope1", "kv::paysheet::TBuiteBondelForm"},
        {"ekslerFormat1", "kv::paysheet::TFormImportFormat"},
        {"konsolideer1", "kv::payrun::TTabbedSkuldDlg"},
        {"Opsieskieseersenvoltooi1", "kv::payslips::TBSOpsies"},
        {"Werkloosheidversekering1", "kv::report::TPreviewForm"},
        {"BesigtigPersoneeller1", "kv::employees::TFormIndiens"},
        {"Ontslag1", "kv::employees::TFormOntslag"},
    };
    for (const auto &c : cases) {
        QAction *item = action(form, QString::fromLatin1(c.item));
        ASSERT_NE(item, nullptr);
        // Comparing with a list of one name also fails when a command shows no form, or a second
        // one after the first.
        EXPECT_EQ(formsOf([item] { item->trigger(); }), QStringList{QString::fromLatin1(c.form)}) << c.item;
    }
    EXPECT_EQ(formsOf([&] { form.BitBtn4->click(); }), QStringList{QStringLiteral("kv::report::TPreviewForm")});
    // The ledger opened on no balance slot.
    EXPECT_EQ(payrun::ledgerDialog().showing().purpose, payrun::LedgerShowing::Purpose::Consolidation);
    EXPECT_EQ(dialogs().problems(), QString());
}

// The tax adjustment follows its options only when they are accepted: the
// options' close box ends the command, and the pay-sheet form stays shown.
TEST_F(Launchers, TheTaxAdjustmentOpensOnlyAfterItsOptionsAreAccepted)
{
    data::UserLevel = 5;
    TFormbstaat form;
    // The form has to be shown here, or the visibility check at the end of each round could not
    // hold.
    form.show();
    // Both rounds use the same form, closing first, so the second round also shows that an
    // abandoned command can be started again.
    for (const bool accept : {false, true}) {
        SCOPED_TRACE(accept ? "Accept" : "close box");
        QStringList shown;
        const ui::ScopedModalHook hook([&](ui::Form &f) {
            shown << QString::fromLatin1(f.metaObject()->className());
            // The hook answers mrNone in both rounds, so the difference between accepting and
            // closing can come only from the button or the close box of the options form itself. A
            // fixed answer such as mrOk would hide that difference.
            if (auto *options = qobject_cast<payslips::TBSOpsies *>(&f)) {
                if (accept)
                    options->AcceptButton->click();
                else
                    options->Close();
                return int(ui::mrNone);
            }
            return int(ui::mrCancel);
        });
        form.Belastingaanpassing1Click();
        QStringList expected{QStringLiteral("kv::payslips::TBSOpsies")};
        if (accept)
            expected << QStringLiteral("kv::payrun::TFormherstel");
        // The order counts as well: the options must come first, and the adjustment form may
        // follow only in the accepting round.
        EXPECT_EQ(shown, expected);
        EXPECT_TRUE(form.isVisible());
    }
    EXPECT_EQ(dialogs().problems(), QString());
}

// The forms of work not built yet say so, one message each.
TEST_F(Launchers, LaunchersOfAreasNotBuiltSaySo)
{
    TFormbstaat form;
    const struct {
        const char *item;
        const char *command;
    } cases[] = {
        {"N5000BBiometrieseKlok1", "5000B Biometriese Klok"},
        {"Bywoningsure1", "Opsie1 : Invoer van bywoningsure en verlof"},
        {"Bywoning21", "Opsie2 : Invoer bywoningstye en verlof"},
        {"Verlof1", "Verlof"},
        {"Berekenverlofvirvorigeperiodes1", "Calc leave for previous periods"},
        {"PaysheetHistoryReport1", "Paysheet History Report"},
        {"ImportFromCloud1", "Import From Cloud"},
        {"Bywoning1", "Bywoningsregister uitdrukke vir invul"},
    };
    for (const auto &c : cases) {
        // Earlier messages are dropped so that the list compared below holds the message of this
        // one command.
        dialogs().clear();
        QAction *item = action(form, QString::fromLatin1(c.item));
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(formsOf([item] { item->trigger(); }).isEmpty());
        EXPECT_EQ(dialogs().texts(),
                  QStringList{QStringLiteral("\"%1\" is not built yet in this version of Kovaldi.").arg(QString::fromUtf8(c.command))});
    }
    dialogs().clear();
    // The button has its own wording, "Go to the Leave File", although it leads to the same opener
    // as the menu item Verlof1, whose message says "Verlof".
    form.BitBtn44->click();
    EXPECT_EQ(dialogs().texts(), QStringList{QStringLiteral("\"Go to the Leave File\" is not built yet in this version of Kovaldi.")});
}

// Handed their openers, the leave file (for the current pay sheet's
// employee), the leave accrual and the posted pay-sheet history open.
TEST_F(Launchers, TheLeaveAndHistoryCommandsCallTheirOpeners)
{
    TFormbstaat form;
    QStringList calls;
    // An opener that is set replaces the "not built yet" message, which is why no dialog text may
    // remain at the end. The leave file is the one opener here that is handed an employee number.
    form.OpenLeaveFile = [&calls](int employee, QWidget *) { calls << QStringLiteral("leave %1").arg(employee); };
    form.OpenLeaveAccrual = [&calls](QWidget *) { calls << QStringLiteral("accrual"); };
    form.OpenPaysheetHistory = [&calls](QWidget *) { calls << QStringLiteral("history"); };
    for (const char *item : {"Verlof1", "Berekenverlofvirvorigeperiodes1", "PaysheetHistoryReport1"})
        action(form, QString::fromLatin1(item))->trigger();
    form.BitBtn44->click();
    // The expected number is read from the pay sheet the form stands on, not written as a
    // constant, so the test does not depend on which row is current after opening. The commands
    // must not move that row.
    const QString leave =
        QStringLiteral("leave %1").arg(fd().Table16->FieldByName(QStringLiteral("Nommer")).AsInteger());
    EXPECT_EQ(calls, (QStringList{leave, QStringLiteral("accrual"), QStringLiteral("history"), leave}));
    EXPECT_TRUE(dialogs().texts().isEmpty());
}

// "Bywoningsregister uitdrukke vir invul" opens the register printing form
// through its opener, under "Ure of Tye invoer van handstelsels", and opens
// again the tables that form closes.
TEST_F(Launchers, TheRegisterPrintingOpensAgainTheTablesItCloses)
{
    TFormbstaat form;
    QAction *item = action(form, QStringLiteral("Bywoning1"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->parent()->objectName(), QStringLiteral("UreofTyeinvoervanhandstelsels1"));
    int opened = 0;
    // The opener closes the four tables itself, as the real form does, so they can be active
    // afterwards only if the launcher opens them again.
    form.OpenRegisterPrinting = [&opened](QWidget *) {
        ++opened;
        for (store::Table *t : {fd().Tablemagt, fd().Table6, fd().Table16, fd().Table4})
            t->Close();
    };
    item->trigger();
    EXPECT_EQ(opened, 1);
    for (store::Table *t : {fd().Tablemagt, fd().Table6, fd().Table16, fd().Table4})
        EXPECT_TRUE(t->Active()) << t->Name().toStdString();
    EXPECT_TRUE(dialogs().texts().isEmpty());

    // Also when the form ends with an error, which the clerk is shown.
    form.OpenRegisterPrinting = [](QWidget *) {
        fd().Table16->Close();
        throw KovaldiError(QStringLiteral("The registers could not be printed."));
    };
    item->trigger();
    EXPECT_TRUE(fd().Table16->Active());
    EXPECT_EQ(dialogs().texts(), QStringList{QStringLiteral("The registers could not be printed.")});
}

// The employee file opens only at the levels the main menu allows; after
// it the pay sheet takes the job title and gender of the employee record.
TEST_F(Launchers, TheEmployeeFileFollowsTheMenusLevels)
{
    data::UserLevel = 1;
    TFormbstaat form;
    QAction *file = action(form, QStringLiteral("BesigtigPersoneeller1"));
    EXPECT_TRUE(formsOf([file] { file->trigger(); }).isEmpty());
    EXPECT_EQ(dialogs().last().text, QStringLiteral("Te lae wagwoord"));

    // The level changes while the form stays open, so the command must read the level at each
    // click and not once when the form is built.
    data::UserLevel = 2;
    // Plays the clerk who changes the employee record while the file is open. First() lands on
    // number 4, the only employee record in this test.
    const ui::ScopedModalHook hook([](ui::Form &) {
        store::Table &staff = *fd().Table12;
        staff.First();
        staff.Edit();
        staff.FieldByName(QStringLiteral("Posbenaming")).SetAsString(QStringLiteral("Voorman"));
        staff.FieldByName(QStringLiteral("Geslag")).SetAsString(QStringLiteral("Manlik"));
        staff.Post();
        return int(ui::mrOk);
    });
    // The current pay sheet must be that of the employee changed in the hook, since the job title
    // and gender are checked on pay sheet 4 after the file closes.
    ASSERT_TRUE(fd().Table16->Locate(QStringLiteral("Nommer"), 4));
    file->trigger();
    EXPECT_EQ(stored(4, QStringLiteral("Posnaam")).toString(), QStringLiteral("Voorman"));
    EXPECT_EQ(stored(4, QStringLiteral("Geslag")).toString(), QStringLiteral("Manlik"));
    EXPECT_TRUE(data::PaySheetOpen);
}

// Account 12 over the paid pay sheets with an amount in deduction slot 2;
// the pay sheets are unfiltered again afterwards.
TEST_F(Launchers, TheReportOfAccount12)
{
    TFormbstaat form;
    std::vector<report::Document> shown;
    {
        const ui::ScopedModalHook hook([&](ui::Form &f) {
            shown.push_back(dynamic_cast<report::TPreviewForm &>(f).document());
            // The filter is checked while the preview is open, because the command has to remove
            // it again before it returns.
            EXPECT_TRUE(fd().Table16->Filtered());
            return int(ui::mrOk);
        });
        action(form, QStringLiteral("Werkloosheidversekering1"))->trigger();
    }
    ASSERT_EQ(shown.size(), 1u);
    // Pay sheet 4 gives its Bedrag2 as 12.50 and its Bal10 as 100.00. Pieterse has 7.00 in Bedrag2
    // but is not to be paid, and Naidoo has no amount, so neither name may appear.
    const QStringList texts = pageTexts(shown[0]);
    EXPECT_TRUE(texts.contains(QStringLiteral("Dlamini S")));
    EXPECT_TRUE(texts.contains(QStringLiteral("12.50")));
    EXPECT_TRUE(texts.contains(QStringLiteral("100.00")));
    EXPECT_FALSE(texts.contains(QStringLiteral("Pieterse K")));
    EXPECT_FALSE(texts.contains(QStringLiteral("Naidoo R")));
    EXPECT_FALSE(fd().Table16->Filtered());
    EXPECT_TRUE(fd().Table16->Filter().isEmpty());
}

// The reconciliation lists every period of the calendar with its totals.
TEST_F(Launchers, TheUifSdlAndPayeReconciliation)
{
    setPeriods(2, 2);
    {
        // A table object of its own fills the calendar. The block ends its life before the form is
        // built, so the form finds the posted amounts and no second user of the table.
        store::Table calendar(QStringLiteral("calendar"));
        calendar.SetDatabaseName(payroll().payrollFolder());
        calendar.SetTableName(QStringLiteral("PERIODES"));
        calendar.Open();
        for (calendar.First(); !calendar.Eof(); calendar.Next()) {
            calendar.Edit();
            // Each period gets its own amount so that a missing or repeated row shows: record 1
            // gives 1,000.50, record 2 gives 2,001.00 and record 3 gives 3,001.50.
            calendar.FieldByName(QStringLiteral("PAYE")).SetAsFloat(1000.5 * calendar.RecNo());
            calendar.Post();
        }
    }
    TFormbstaat form;
    std::vector<report::Document> shown;
    {
        const ui::ScopedModalHook hook([&](ui::Form &f) {
            shown.push_back(dynamic_cast<report::TPreviewForm &>(f).document());
            return int(ui::mrOk);
        });
        form.BitBtn4->click();
    }
    ASSERT_EQ(shown.size(), 1u);
    const QStringList texts = pageTexts(shown[0]);
    for (const char *text : {"1,000.50", "2,001.00", "3,001.50", "2025/02/01"})
        EXPECT_TRUE(texts.contains(QString::fromLatin1(text))) << text;
}

// Men are "Manlik" and "Male" only; pay sheets of a work group without a
// row count nowhere; departments get their members, pay-out, cost and hours.
TEST_F(Launchers, StatisticsPerWorkGroupAndDepartment)
{
    // "Geen", the group of number 26 below, is deliberately left out of this table.
    for (const char *group : {"Oes", "Pak"})
        addRow(QStringLiteral("WSPAN"), {{"Werkspan", group}});
    for (const char *department : {"Boord", "Kantoor", "Leeg"})
        addRow(QStringLiteral("DEPT"), {{"Departement", department}});
    // In Oes, 21 and 22 count as men; 23 is written in lower case and 24 is empty, so both count
    // as women. Pak has one woman, 25. That makes 2 men, 3 women and 5 in all, because 26 belongs
    // to no listed group, yet 26 still counts for the department Boord.
    const struct {
        int number;
        const char *gender;
        const char *group;
        const char *department;
    } people[] = {{21, "Manlik", "Oes", "Boord"}, {22, "Male", "Oes", "Boord"},  {23, "manlik", "Oes", "Kantoor"},
                  {24, "", "Oes", "Kantoor"},     {25, "Vroulik", "Pak", "Boord"}, {26, "Manlik", "Geen", "Boord"}};
    for (const auto &p : people) {
        addEmployee(p.number, QStringLiteral("W%1").arg(p.number),
                    {{"Geslag", p.gender}, {"Departement", p.department}, {"Werksure", 40.0}, {"Uurtarief", 25.0}});
        addSheet(p.number, QStringLiteral("W%1").arg(p.number),
                 {{"Werkspan", p.group}, {"Hoev1", 1.0}, {"Tarief1", 100.0}, {"UreGewerk", 8.0}});
    }
    TFormbstaat form;
    // Another index is chosen first, so that finding "Numeries" at the end shows the command set
    // it.
    fd().Table16->SetIndexName(QStringLiteral("Alfabeties"));
    action(form, QStringLiteral("Stats1"))->trigger();
    EXPECT_EQ(storedIn(QStringLiteral("WSPAN"), QStringLiteral("Werkspan"), QStringLiteral("Oes"), QStringLiteral("Mans")), 2);
    EXPECT_EQ(storedIn(QStringLiteral("WSPAN"), QStringLiteral("Werkspan"), QStringLiteral("Oes"), QStringLiteral("Vroue")), 2);
    EXPECT_EQ(storedIn(QStringLiteral("WSPAN"), QStringLiteral("Werkspan"), QStringLiteral("Pak"), QStringLiteral("Vroue")), 1);
    EXPECT_EQ(form.Edit13->text(), QStringLiteral("2"));
    EXPECT_EQ(form.Edit14->text(), QStringLiteral("3"));
    EXPECT_EQ(form.Edit15->text(), QStringLiteral("5"));
    const auto department = [](const char *name, const char *field) {
        return storedIn(QStringLiteral("DEPT"), QStringLiteral("Departement"), QString::fromLatin1(name),
                        QString::fromLatin1(field))
            .toDouble();
    };
    // Boord has 21, 22, 25 and 26. The pay-out is 4 times 1 hour at 100.00, so 400; the cost is 4
    // times 40 hours at 25.00, so 4000; the hours worked are 4 times 8, so 32.
    EXPECT_EQ(department("Boord", "WLede"), 4);
    EXPECT_DOUBLE_EQ(department("Boord", "WKoste"), 400);
    EXPECT_DOUBLE_EQ(department("Boord", "BKoste"), 4000);
    EXPECT_DOUBLE_EQ(department("Boord", "Hoev"), 32);
    EXPECT_EQ(department("Kantoor", "WLede"), 2);
    EXPECT_EQ(department("Leeg", "WLede"), 0);
    EXPECT_DOUBLE_EQ(department("Leeg", "BKoste"), 0);
    EXPECT_EQ(fd().Table16->IndexName(), QStringLiteral("Numeries"));
    EXPECT_EQ(form.PageControl1->currentWidget(), form.TabSheet10);
}

// "Huidige boodskap vir almal": only on Yes; the bar shows and hides either way.
TEST_F(Launchers, TheCurrentMessageForEveryPaySheet)
{
    addRow(QStringLiteral("BOODSK"), {{"Boodskap", "Gelukkige Kersfees"}});
    TFormbstaat form;
    bool barShown = false;
    dialogs().answer(ui::mrNo, QStringLiteral("Gee vir alle persone die huidige boodskap?"));
    // The bar is visible only while the command runs, so it is sampled whenever its value changes,
    // and the last change decides. isVisibleTo is used because the form itself is never shown,
    // which would make isVisible false throughout.
    QObject::connect(form.ProgressBar1, &QProgressBar::valueChanged, [&] { barShown = form.ProgressBar1->isVisibleTo(&form); });
    form.BitBtn9->click();
    EXPECT_TRUE(stored(4, QStringLiteral("Koevert_boodskap")).isNull());
    EXPECT_FALSE(form.ProgressBar1->isVisibleTo(&form));
    dialogs().answer(ui::mrYes);
    form.BitBtn9->click();
    // Number 9 is "Betaal nie" and still gets the message: unlike the report of account 12, this
    // command does not select by payment.
    for (int number : {4, 9, 11})
        EXPECT_EQ(stored(number, QStringLiteral("Koevert_boodskap")).toString(), QStringLiteral("Gelukkige Kersfees"));
    EXPECT_TRUE(barShown);
    EXPECT_FALSE(form.ProgressBar1->isVisibleTo(&form));
}

// The help index opens the address of the program's settings, and nothing
// without one.
TEST_F(Launchers, TheHelpIndexOpensTheSettingsAddress)
{
    // Takes the https addresses that would otherwise go to the desktop, so the address written
    // below must use that scheme to be recorded.
    kv::test::UrlRecorder desktop({QStringLiteral("https")});
    TFormbstaat form;
    QTest::mouseClick(form.Label63, Qt::LeftButton);
    EXPECT_TRUE(desktop.opened.isEmpty());
    // The address is written after the form is built and after a first click without result, so
    // the label must read the setting at each click.
    ini::IniFile(data::programSettingsPath())
        .WriteString(QStringLiteral("Addresses"), QStringLiteral("HelpIndex"), QStringLiteral("https://example.org/help"));
    QTest::mouseClick(form.Label63, Qt::LeftButton);
    ASSERT_EQ(desktop.opened.size(), 1);
    EXPECT_EQ(desktop.opened[0], QUrl(QStringLiteral("https://example.org/help")));
    // The key is removed again because the first half of this test, when run again, needs settings
    // without an address.
    ini::IniFile(data::programSettingsPath()).DeleteKey(QStringLiteral("Addresses"), QStringLiteral("HelpIndex"));
}

}  // namespace
}  // namespace kv::paysheet::test
