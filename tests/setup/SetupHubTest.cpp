// The setup hub, the general lists and the job titles.

#include "setup/Opstel.h"
#include "setup/UnitGeneralSetup.h"
#include "setup/UnitJobTitles.h"
#include "setup/UnitSetup.h"

#include "CompanyFixture.h"

#include <QApplication>
#include <QTest>

#include <functional>
#include <string>

namespace kv::setup::test {
namespace {

// Tests of the hub's nine numbered buttons and of the two functions that open setup dialogs. The
// handler given to s_payroll->onModal receives the form about to be shown modally and returns its
// result, so no test waits for a user.
class SetupHub : public CompanyFixture {};

TEST_F(SetupHub, EachButtonOpensItsFormWhileTheHubHides)
{
    TFormSetup hub;
    // Button 6 is left out because it switches the tutorial mode and opens no form.
    struct Case {
        int button;
        const char *form;  // the class shown modally
    } const cases[] = {{1, "kv::setup::TFormGeneralSetup"}, {2, "kv::setup::TFormJobTitles"},
                       {3, "kv::setup::TFormPayPeriods"},   {4, "kv::setup::TFormOvertimeCalc"},
                       {5, "kv::setup::TFormMandatorySetup"}, {7, "kv::setup::TFormPieceworkSetup"},
                       {8, "kv::setup::TFormAccoutsSetup"}, {9, "kv::setup::TFormLeaveSetup"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.button);
        // A new list for each button, so the comparison below demands exactly one form per click.
        QStringList shown;
        // Set again in each pass because the handler holds `shown` by reference, and that list
        // ends with the pass.
        s_payroll->onModal([&](ui::Form &form) {
            // The handler sees a plain ui::Form, but the meta object gives the class really built,
            // namespace included.
            shown << QString::fromLatin1(form.metaObject()->className());
            // Has to be checked in here: once click() returns, the child is gone and the hub is
            // back, which the check after the click covers.
            EXPECT_TRUE(hub.hiddenBehindChild());
            return int(ui::mrOk);
        });
        hub.button(c.button)->click();
        EXPECT_EQ(shown, QStringList{QString::fromLatin1(c.form)});
        EXPECT_FALSE(hub.hiddenBehindChild());
    }
    EXPECT_TRUE(dialogs().shown().empty());
}

TEST_F(SetupHub, TutorialModeOpensTheAddressesAndTogglesBack)
{
    // Button 1 gets an address of its own and button 8 falls to "Website"; button 2 gets none. The
    // three clicks further down cover these three outcomes.
    ini::IniFile settings(data::programSettingsPath());
    settings.WriteString(QStringLiteral("Addresses"), QStringLiteral("GeneralSetupTutorial"), QStringLiteral("https://v/1"));
    settings.WriteString(QStringLiteral("Addresses"), QStringLiteral("Website"), QStringLiteral("https://maker"));
    QStringList opened;
    // OpenAddress is a variable shared by the whole program. The replacement refers to the local
    // `opened`, so the old value has to be put back before the test ends. Keep to EXPECT in
    // between: a failed ASSERT would return early and leave the replacement in place.
    const auto previous = OpenAddress;
    OpenAddress = [&](const QString &address) { opened << address; };
    // Any form shown in this test is a failure, since in tutorial mode the buttons lead to
    // addresses.
    s_payroll->onModal([](ui::Form &form) -> int {
        ADD_FAILURE() << "no form in tutorial mode: " << form.metaObject()->className();
        return ui::mrCancel;
    });

    TFormSetup hub;
    const auto captions = [&hub] {
        QStringList out;
        for (int i = 1; i <= 9; ++i)
            out << hub.button(i)->text();
        return out;
    };
    // Lists the numbers of the buttons that carry an icon; the icon moves between button 6 and the
    // other eight as the mode changes.
    const auto marked = [&hub] {
        QList<int> out;
        for (int i = 1; i <= 9; ++i)
            if (!hub.button(i)->icon().isNull())
                out << i;
        return out;
    };
    // Taken before the first toggle, so that the captions after the second one can be compared
    // with the hub's own starting state.
    const QStringList setupCaptions = captions();
    EXPECT_EQ(setupCaptions.first(), "General Setup");
    EXPECT_EQ(marked(), QList<int>({6}));

    // Button 6 swaps roles with the rest: its caption becomes "Setup", the way back, and the
    // others get tutorial captions and the icon.
    hub.Button6->click();
    EXPECT_TRUE(hub.Tutorial());
    EXPECT_EQ(captions(), QStringList({"General Setup Tutorial", "Job Titles Setup Tutorial",
                                       "Pay Periods Setup Tutorial", "Overtime Calculation Tutorial",
                                       "Mandatory Setup Tutorial", "Setup", "Piecework Setup Tutorial",
                                       "Accounts Setup Tutorial", "Leave Setup Tutorial"}));
    EXPECT_EQ(marked(), QList<int>({1, 2, 3, 4, 5, 7, 8, 9}));
    for (int i : {1, 2, 8})  // button 2 has no address set: nothing opens
        hub.button(i)->click();
    EXPECT_EQ(opened, QStringList({"https://v/1", "https://maker"}));

    hub.Button6->click();
    EXPECT_FALSE(hub.Tutorial());
    EXPECT_EQ(captions(), setupCaptions);
    EXPECT_EQ(marked(), QList<int>({6}));
    OpenAddress = previous;
}

TEST_F(SetupHub, TheMainWindowEntryPointsShowTheirForms)
{
    // Both entry points add to one list, so the comparison also checks that each shows one form,
    // in the order of the calls.
    QStringList shown;
    s_payroll->onModal([&](ui::Form &form) {
        shown << QString::fromLatin1(form.metaObject()->className());
        return int(ui::mrCancel);
    });
    showSetupHub(nullptr);
    showCompanyDialog(nullptr);
    EXPECT_EQ(shown, QStringList({"kv::setup::TFormSetup", "kv::setup::TTabbedOpstelDlg"}));
    // The company dialog has been left by now, so its table must not stay open.
    EXPECT_FALSE(dm().Tablemagt->Active());
}

// ---- general lists -------------------------------------------------------------

class GeneralLists : public CompanyFixture {};

TEST_F(GeneralLists, RowsTypedInEachGridArePostedOnClose)
{
    // The order of the rows matters: index i also picks DBGrid1 to DBGrid4 and the matching
    // navigator in the handler.
    struct Case {
        const char *table;
        const char *field;
        const char *value;
    } const cases[] = {{"WSPAN", "Werkspan", "Nagskof"},
                       {"BANK", "Bank", "Eerste Nasionale Bank van Suid-Afrika"},  // cut to 30
                       {"GRAD", "Gradering", "A1"},
                       {"DEPT", "Departement", "Produksie"}};
    s_payroll->onModal([&](ui::Form &shown) {
        // The cast holds because the form shown in this test is the TFormGeneralSetup made below.
        auto &form = static_cast<TFormGeneralSetup &>(shown);
        const ui::DBGrid *grids[] = {form.DBGrid1, form.DBGrid2, form.DBGrid3, form.DBGrid4};
        ui::DBNavigator *navigators[] = {form.DBNavigator1, form.DBNavigator2, form.DBNavigator3, form.DBNavigator4};
        for (int i = 0; i < 4; ++i) {
            // All four tables are left in Insert state with typed text and no Post, so what is
            // found afterwards was stored by the closing.
            navigators[i]->BtnClick(ui::nbInsert);
            store::DataSet &ds = *grids[i]->dataSetModel()->dataSet();
            EXPECT_EQ(ds.State(), store::DataSetState::Insert) << cases[i].table;
            ds.FieldByName(QString::fromUtf8(cases[i].field)).SetAsString(QString::fromUtf8(cases[i].value));
        }
        form.BitBtn3->click();  // any page's close button
        return int(ui::mrNone);
    });
    {
        // The block ends the form before the tables are read. The two Active checks stand inside
        // it, so they show that the closing itself, and not the form's destructor, closes the
        // tables.
        TFormGeneralSetup form;
        form.ShowModal();
        EXPECT_FALSE(dm().Table4->Active());
        EXPECT_FALSE(dm().Table9->Active());
    }
    // Looks for the typed value among all rows, since a table may hold others already.
    for (const Case &c : cases) {
        const auto t = read(QString::fromUtf8(c.table));
        QStringList values;
        for (t->First(); !t->Eof(); t->Next())
            values << (*t)[QString::fromUtf8(c.field)].AsString();
        // The bank's name has 37 characters and its field keeps 30, so "Eerste Nasionale Bank van
        // Suid" is expected. The 99 leaves the shorter values whole.
        EXPECT_TRUE(values.contains(QString::fromUtf8(c.value).left(c.table == QLatin1String("BANK") ? 30 : 99)))
            << c.table << ": " << values.join(QLatin1Char('|')).toStdString();
    }
}

TEST_F(GeneralLists, DeleteAsksFirst)
{
    TFormGeneralSetup form;
    store::Table &groups = *dm().Table4;
    // Adds a row of its own to delete, so the test does not depend on what the table held.
    form.DBNavigator1->BtnClick(ui::nbInsert);
    groups[QStringLiteral("Werkspan")].SetAsString(QStringLiteral("Weg"));
    form.DBNavigator1->BtnClick(ui::nbPost);
    const int count = groups.RecordCount();
    // Delete works on the current row, so the new row is made current first; without it the test
    // could not go on.
    ASSERT_TRUE(groups.Locate(QStringLiteral("Werkspan"), QStringLiteral("Weg")));
    // The reply must be set before the click, because the question is asked and answered inside
    // BtnClick. Cancel keeps the row, and the second round with OK removes it.
    dialogs().answer(ui::mrCancel, QStringLiteral("Delete record?"));
    form.DBNavigator1->BtnClick(ui::nbDelete);
    EXPECT_EQ(groups.RecordCount(), count);
    dialogs().answer(ui::mrOk, QStringLiteral("Delete record?"));
    form.DBNavigator1->BtnClick(ui::nbDelete);
    EXPECT_EQ(groups.RecordCount(), count - 1);
    EXPECT_FALSE(groups.Locate(QStringLiteral("Werkspan"), QStringLiteral("Weg")));
}

// "+" and then typing puts the text into the new row, which the navigator's
// post stores.
TEST_F(GeneralLists, TypingAfterInsertGoesIntoTheNewRow)
{
    TFormGeneralSetup form;
    form.show();
    form.activateWindow();
    // Key events go to the widget with the focus, which needs an active window. Where the platform
    // cannot give one, the test is skipped and does not fail.
    if (!QTest::qWaitForWindowActive(&form))
        GTEST_SKIP() << "the platform gives no keyboard focus";
    // A click on the real button, not BtnClick, so that the focus afterwards is what a user would
    // have.
    form.DBNavigator1->button(ui::nbInsert)->click();
    // The std::string leaves out the closing zero of the literal, which a loop over the literal
    // itself would send as a key. The focus widget is asked for anew at each key, in case typing
    // opens an editor.
    for (const char key : std::string("Nagskof"))
        QTest::keyClick(QApplication::focusWidget(), key);
    form.DBNavigator1->button(ui::nbPost)->click();
    store::Table &groups = *dm().Table4;
    EXPECT_EQ(groups.State(), store::DataSetState::Browse);
    EXPECT_TRUE(groups.Locate(QStringLiteral("Werkspan"), QStringLiteral("Nagskof")));
    EXPECT_TRUE(dialogs().shown().empty());
}

// A row without its name is refused with a message, on Post and on closing,
// where it is dropped; the tables get their own BeforePost back.
TEST_F(GeneralLists, ARowWithoutItsNameIsRefused)
{
    store::Table &groups = *dm().Table4;
    // Declared outside the block because the stored row count is compared with it after the form
    // is gone.
    int count = 0;
    {
        TFormGeneralSetup form;
        count = groups.RecordCount();
        form.DBNavigator1->BtnClick(ui::nbInsert);
        // Two spaces, not an empty text: a name of blanks counts as no name.
        groups[QStringLiteral("Werkspan")].SetAsString(QStringLiteral("  "));
        form.DBNavigator1->BtnClick(ui::nbPost);
        ASSERT_EQ(dialogs().shown().size(), 1u);
        EXPECT_EQ(dialogs().last().text,
                  QStringLiteral("A work group without a name cannot be stored: type its name, or delete the row."));
        // The refused row stays in Insert state, so the name can still be typed into it, as the
        // next step does.
        EXPECT_EQ(groups.State(), store::DataSetState::Insert);
        EXPECT_EQ(groups.RecordCount(), count);

        groups[QStringLiteral("Werkspan")].SetAsString(QStringLiteral("Dagskof"));
        form.DBNavigator1->BtnClick(ui::nbPost);
        EXPECT_EQ(groups.RecordCount(), count + 1);

        // This department row gets no name and no Post. Closing with BitBtn1 meets it, reports it
        // in other words than Post does, and drops it.
        form.DBNavigator4->BtnClick(ui::nbInsert);
        form.BitBtn1->click();
    }
    // The dialogs were not cleared, so two means one message from the Post and one from the
    // closing.
    ASSERT_EQ(dialogs().shown().size(), 2u);
    EXPECT_EQ(dialogs().last().text, QStringLiteral("A department without a name is not stored."));
    // A handler left on the shared tables would outlive the form that set it.
    EXPECT_FALSE(dm().Table9->BeforePost);
    EXPECT_FALSE(groups.BeforePost);
    const auto departments = read(QStringLiteral("DEPT"));
    for (departments->First(); !departments->Eof(); departments->Next())
        EXPECT_FALSE((*departments)[QStringLiteral("Departement")].AsString().isEmpty());
    // Of the work groups just "Dagskof" was added; the attempt with blanks left no second row.
    EXPECT_EQ(read(QStringLiteral("WSPAN"))->RecordCount(), count + 1);
}

// ---- job titles --------------------------------------------------------------------

class JobTitles : public CompanyFixture {
protected:
    // Empties the table after the fixture has made it, so the tests can compare the whole list of
    // titles.
    void SetUp() override
    {
        CompanyFixture::SetUp();
        const auto t = read(QStringLiteral("POSNAAM"));
        t->EmptyTable();
    }

    // Presses Add and fills the panel without storing; the caller clicks AddAdd. setText does not
    // ask a validator, so texts that are no figures reach the boxes too.
    static void fill(TFormJobTitles &form, const char *title, const char *days, const char *rate, const char *text)
    {
        form.ButtonAddClick();
        form.Edit1->setText(QString::fromUtf8(title));
        form.Edit2->setText(QString::fromUtf8(days));
        form.Edit3->setText(QString::fromUtf8(rate));
        form.Memo1->setPlainText(QString::fromUtf8(text));
    }

    // One text per stored row, as in "Klerk|45|52.5|Kantoor". It reads the table and not the
    // form's boxes, so edits not yet posted do not count as stored. The four values go into one
    // arg() call, which keeps a "%" inside a value from being taken for a placeholder.
    static QStringList titles()
    {
        const auto t = read(QStringLiteral("POSNAAM"));
        QStringList out;
        for (t->First(); !t->Eof(); t->Next())
            out << QStringLiteral("%1|%2|%3|%4")
                       .arg((*t)["Posbenaming"].AsString(), (*t)["Ure"].AsString(), (*t)["Uurtarief"].AsString(),
                            (*t)["Omskrywing"].AsString());
        return out;
    }
};

TEST_F(JobTitles, AddStoresAJobTitleAndEmptiesThePanel)
{
    TFormJobTitles form;
    fill(form, "Klerk", "45", "52.5", "");  // an empty description is accepted
    EXPECT_FALSE(form.PanelAdd->isHidden());
    form.AddAdd->click();
    // The text ends in a bar because the description, the last of the four fields, is empty.
    EXPECT_EQ(titles(), QStringList({"Klerk|45|52.5|"}));
    EXPECT_TRUE(form.PanelAdd->isHidden());
    EXPECT_TRUE(form.Edit1->text().isEmpty());
    EXPECT_TRUE(form.Edit3->text().isEmpty());
}

TEST_F(JobTitles, ANewTitleIsStoredWholeAsTheFieldTakesNoMoreThanTheListHolds)
{
    TFormJobTitles form;
    const QString twenty = QStringLiteral("Senior Boekhouer (HR");
    // Guards the test's own data: with another length the extra character would prove nothing.
    ASSERT_EQ(twenty.size(), 20);
    // The title is left empty here and typed key by key below, so that the box's limit acts as it
    // does for a user.
    fill(form, "", "45", "52.5", "");
    QTest::keyClicks(form.Edit1, twenty + "X");  // the 21st character is refused
    EXPECT_EQ(form.Edit1->text(), twenty);
    form.AddAdd->click();
    EXPECT_EQ(titles(), QStringList({twenty + "|45|52.5|"}));
}

TEST_F(JobTitles, FiguresThatAreNoNumbersAreRefused)
{
    TFormJobTitles form;
    // A word as days, an empty rate, empty days, and a rate with two commas: each of the two boxes
    // is checked by itself.
    const std::pair<const char *, const char *> bad[] = {{"abc", "10"}, {"8", ""}, {"", "10"}, {"8", "1,2,3"}};
    for (auto [days, rate] : bad) {
        SCOPED_TRACE(std::string(days) + " / " + rate);
        // Clears the messages of the pass before, so exactly one is expected in each.
        dialogs().clear();
        fill(form, "Bestuurder", days, rate, "Hoof");
        form.AddAdd->click();
        EXPECT_EQ(dialogs().texts(), QStringList({"Verify the figures in the second and third fields."}));
        EXPECT_TRUE(titles().isEmpty());
        EXPECT_FALSE(form.PanelAdd->isHidden());  // the panel keeps what was typed
        EXPECT_EQ(form.Edit1->text(), "Bestuurder");
        // Browse shows that the refusal left no half-made row behind in the table.
        EXPECT_EQ(dm().Table10->State(), store::DataSetState::Browse);
    }
    form.AddCancel->click();
    EXPECT_TRUE(form.PanelAdd->isHidden());
    EXPECT_TRUE(form.Edit1->text().isEmpty());
}

TEST_F(JobTitles, DeleteAsksWithNoAsDefault)
{
    TFormJobTitles form;
    fill(form, "Bestuurder", "1", "100", "");
    form.AddAdd->click();
    // The question shows the title in capitals, although it was stored as "Bestuurder".
    dialogs().answer(ui::mrNo, QStringLiteral("Delete Job Title : BESTUURDER"));
    form.ButtonDelete->click();
    EXPECT_EQ(dialogs().last().type, ui::mtWarning);
    EXPECT_EQ(dialogs().last().defaultButton, ui::mbNo);
    EXPECT_EQ(titles().size(), 1);
    dialogs().answer(ui::mrYes);
    form.ButtonDelete->click();
    EXPECT_TRUE(titles().isEmpty());
    form.ButtonDelete->click();  // nothing left: nothing asked
}

TEST_F(JobTitles, TheEditPanelPostsOrCancelsAndOnlyOnePanelShows)
{
    TFormJobTitles form;
    fill(form, "Klerk", "45", "50", "Kantoor");
    form.AddAdd->click();

    // The add panel is opened first, so that opening the edit panel has something to hide.
    form.ButtonAddClick();
    form.ButtonEditClick();
    EXPECT_TRUE(form.PanelAdd->isHidden());
    EXPECT_FALSE(form.PanelEdit->isHidden());
    EXPECT_EQ(form.DBEdit1->text(), "Klerk");
    // The key lands behind the "50" that is there. Cancel must drop the text although it has not
    // reached the record yet.
    QTest::keyClicks(form.DBEdit3, "5");  // 505, still in the box
    form.EditCancel->click();
    EXPECT_EQ(titles(), QStringList({"Klerk|45|50|Kantoor"}));

    form.ButtonEditClick();
    // Selecting everything makes the typed 60 replace the 50 instead of being added to it.
    form.DBEdit3->selectAll();
    QTest::keyClicks(form.DBEdit3, "60");
    form.EditPost->click();
    EXPECT_TRUE(form.PanelEdit->isHidden());
    EXPECT_EQ(titles(), QStringList({"Klerk|45|60|Kantoor"}));

    form.ButtonEditClick();
    form.DBEdit2->selectAll();
    QTest::keyClicks(form.DBEdit2, "40");
    // Moves the 40 from the box into the record, so that closing finds a changed row to post.
    form.DBEdit2->UpdateRecord();
    form.done(ui::mrOk);  // closing posts the edit
    EXPECT_EQ(titles(), QStringList({"Klerk|40|60|Kantoor"}));
    EXPECT_FALSE(dm().Table10->Active());
}

}  // namespace
}  // namespace kv::setup::test
