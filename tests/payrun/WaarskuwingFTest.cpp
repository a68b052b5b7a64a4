// The last warning before posting: its texts, the unpaid list, the blinking
// panel and the posting-succeeded flag.

#include "WizardFixture.h"

#include "data/Globals.h"
#include "data/Unitdata.h"
#include "payrun/WaarskuwingF.h"
#include "platform/store/Table.h"
#include "platform/ui/DataControls.h"

#include <QTimer>

#include <set>

namespace kv::payrun::test {

namespace {

class LastWarning : public WizardTest {
protected:
    void SetUp() override
    {
        WizardTest::SetUp();
        addSheet(1, QStringLiteral("Een"));
        addSheet(2, QStringLiteral("Twee"), {{"Betaal", "Betaal nie"}});
        addSheet(30, QStringLiteral("Dertig"), {{"Betaal", "Betaal nie"}, {"Werkspan", "Z"}});
        openPaySheetTables();
        // The processing range still narrows the pay sheets.
        fd().Table16->SetFilter("( Nommer <= 2 )");
        fd().Table16->SetFiltered(true);
    }

    // Shows the dialog modally and presses `button` while it is shown.
    static void press(TWaarskuwingForm &form, QPushButton *button)
    {
        payroll().onModal([button](ui::Form &) {
            button->click();
            return int(ui::mrNone);
        });
        form.ShowModal();
        payroll().onModal({});
    }
};

TEST_F(LastWarning, ItNamesThePeriodAndListsEveryPaySheetNotPaid)
{
    data::PostingSucceeded = true;
    TWaarskuwingForm form({});
    EXPECT_FALSE(data::PostingSucceeded);
    EXPECT_EQ(form.Caption(), "Waarskuwing");
    EXPECT_EQ(form.Panel2->text(), "WAARSKUWING");
    EXPECT_EQ(form.Label1->text(), "Pos betaalperiode data na permanente lêers. Hierdie prosedure sluit die periode "
                                   "finaal af en sal u nie weer toelaat om na die periode te pos nie.");
    EXPECT_EQ(form.Label3->text(), "Persone wat gemerk is \"Betaal nie\" sal nie ingesluit word nie, en die betrokke "
                                   "persone sal ook nie later na die periode opgedateer kan word nie. Verder sal alle "
                                   "persone ongeag werkspan opdateer word wat 'n betaallêer het.");
    EXPECT_EQ(form.Label7->text(), "Persone met betaalstate gemerk \"Nie Betaal\"");
    EXPECT_EQ(form.OKButton->text(), "Gaan Voort");
    EXPECT_EQ(form.CancelButton->text(), "Kanselleer");
    EXPECT_EQ(form.Edit1->text(), "2025/03/01");
    EXPECT_EQ(form.Edit2->text(), "2025/03/31");
    EXPECT_EQ(form.DBText1->text(), "1");
    EXPECT_EQ(form.Memo1->toPlainText(), "2 Twee\n30 Dertig");
    EXPECT_FALSE(fd().Table16->Filtered());
    EXPECT_EQ(fd().Table16->Filter(), QString());
    EXPECT_FALSE(form.windowFlags() & Qt::WindowCloseButtonHint);
}

TEST_F(LastWarning, EnglishChangesTheWarningTheNoticeAndTheButtons)
{
    ScopedLanguage english(true);
    TWaarskuwingForm form({});
    EXPECT_EQ(form.Panel2->text(), "WARNING");
    EXPECT_EQ(form.Label1->text(),
              "This procedure will do a Period End, no corrections to this period will be allowed after completion?");
    EXPECT_EQ(form.OKButton->text(), "OK");
    EXPECT_EQ(form.CancelButton->text(), "Cancel");
    EXPECT_EQ(form.Label5->text(), "Begindatum");
}

TEST_F(LastWarning, APeriodMissingFromTheCalendarShowsFout)
{
    setCompany({{"Periode", 9}});
    TWaarskuwingForm form({});
    EXPECT_EQ(form.Edit1->text(), "Fout!");
    EXPECT_EQ(form.Edit2->text(), "Fout!");
}

TEST_F(LastWarning, WithEveryPaySheetPaidTheListIsEmpty)
{
    fd().Table16->SetFiltered(false);
    for (int n : {2, 30}) {
        ASSERT_TRUE(fd().Table16->Locate("Nommer", n));
        fd().Table16->Edit();
        fd().Table16->FieldByName("Betaal").SetAsString("Betaal");
        fd().Table16->Post();
    }
    TWaarskuwingForm form({});
    EXPECT_EQ(form.Memo1->toPlainText(), QString());
}

TEST_F(LastWarning, CancelLeavesTheFlagClearAndDoesNotPost)
{
    int postings = 0;
    TWaarskuwingForm form([&](QObject *) { ++postings; });
    press(form, form.CancelButton);
    EXPECT_EQ(postings, 0);
    EXPECT_FALSE(data::PostingSucceeded);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(LastWarning, ContinueRunsThePostingHiddenAndKeepsWhatItSet)
{
    QObject *sender = nullptr;
    bool clearedBefore = false;
    bool hiddenDuring = false;
    TWaarskuwingForm *shown = nullptr;
    TWaarskuwingForm form([&](QObject *from) {
        sender = from;
        clearedBefore = !data::PostingSucceeded;
        hiddenDuring = !shown->isVisible();
        data::PostingSucceeded = true;
    });
    shown = &form;
    data::PostingSucceeded = true;  // left over from an earlier posting
    press(form, form.OKButton);
    EXPECT_EQ(sender, form.OKButton);
    EXPECT_TRUE(clearedBefore);
    EXPECT_TRUE(hiddenDuring);
    EXPECT_TRUE(data::PostingSucceeded);
    EXPECT_FALSE(form.isVisible());
}

// Without a hook driving it the dialog runs its own modal loop, as it does
// for the clerk: the close after the posting must end that loop, or the
// period close never goes on and the program cannot be closed.
TEST_F(LastWarning, ContinueEndsTheModalRunOnceThePostingReturns)
{
    bool posted = false;
    TWaarskuwingForm form([&](QObject *) {
        posted = true;
        data::PostingSucceeded = true;
    });
    payroll().onModal({});
    bool stuck = false;
    QTimer::singleShot(0, form.OKButton, &QPushButton::click);
    QTimer::singleShot(3000, &form, [&] {
        stuck = true;
        form.show();
        form.reject();
    });
    form.ShowModal();
    EXPECT_TRUE(posted);
    EXPECT_FALSE(stuck) << "the dialog's modal run went on after it was closed";
    EXPECT_TRUE(data::PostingSucceeded);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(LastWarning, AFailedPostingClosesTheDialogWithTheFlagClear)
{
    TWaarskuwingForm form([](QObject *) { throw KovaldiError(QStringLiteral("Posting stopped")); });
    press(form, form.OKButton);
    EXPECT_FALSE(data::PostingSucceeded);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(dialogs().last().text, "Posting stopped.");
}

TEST_F(LastWarning, ThePanelBlinksRedAndWhite)
{
    TWaarskuwingForm form({});
    EXPECT_EQ(form.Timer1->interval(), 300);
    EXPECT_TRUE(form.Timer1->isActive());
    const auto colours = [&] {
        const QPalette p = form.Panel2->palette();
        return std::pair{p.color(QPalette::Window), p.color(QPalette::WindowText)};
    };
    const auto first = colours();
    form.Timer1Timer();
    const auto second = colours();
    form.Timer1Timer();
    EXPECT_EQ(colours(), first);
    const std::set<std::pair<QRgb, QRgb>> seen{{first.first.rgb(), first.second.rgb()},
                                                {second.first.rgb(), second.second.rgb()}};
    const std::set<std::pair<QRgb, QRgb>> expected{{QColor(Qt::white).rgb(), QColor(Qt::red).rgb()},
                                                    {QColor(Qt::red).rgb(), QColor(Qt::white).rgb()}};
    EXPECT_EQ(seen, expected);
}

}  // namespace

}  // namespace kv::payrun::test
