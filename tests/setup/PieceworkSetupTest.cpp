/*
 * Drives the piecework setup form through its buttons and boxes and checks what reaches the
 * activity and costing account tables. The fixture empties both tables before a test, so record
 * counts there are just what the test stored. Tests fill the add panel with a shared helper, press
 * a button, and look either at the live table while the form exists or, once the form's scope has
 * ended, at rows read back afresh. Warnings and questions are checked through the fixture's dialog
 * record, and answers to questions are set before the press that asks them.
 */
#include "setup/UnitPieceworkSetup.h"

#include "CompanyFixture.h"

#include "data/Unitdata.h"
#include "platform/store/Table.h"

#include <QTest>

namespace kv::setup::test {
namespace {

class PieceworkSetup : public CompanyFixture {
protected:
    void SetUp() override
    {
        CompanyFixture::SetUp();
        // Each table is open just long enough to be emptied. The form therefore meets closed
        // tables, which lets a later check of Active() tell whether the form closed what it
        // opened.
        for (store::Table *t : {dm().TableActivities, dm().TableCostingAccounts}) {
            t->Open();
            t->EmptyTable();
            t->Close();
        }
    }

    // Copies the named fields of each record, in the table's order, into maps that outlive the
    // table handle. An empty table gives an empty vector, so callers assert the size before they
    // index.
    static std::vector<QVariantMap> stored(const QString &table, const QStringList &fields)
    {
        std::vector<QVariantMap> rows;
        auto t = read(table);
        for (; !t->Eof(); t->Next()) {
            QVariantMap row;
            for (const QString &f : fields)
                row.insert(f, (*t)[f].Value());
            rows.push_back(row);
        }
        return rows;
    }

    // Account and scale are list positions, not stored numbers, and -1 leaves the list without a
    // choice. The low quantity box is not filled, so a test can see what an empty number box does.
    static void fillActivity(TFormPieceworkSetup &form, const QString &name, int account, int scale)
    {
        form.BitBtn2Click();
        form.EditActivity->setText(name);
        form.EditTariff->setText(QStringLiteral("1.25"));
        form.EditHighQty->setText(QStringLiteral("40"));
        form.EditUnit->setText(QStringLiteral("kg"));
        form.ComboBox1->setCurrentIndex(account);
        form.ComboBox2->setCurrentIndex(scale);
    }
};

// Each refusal of Add shows its warning, stores nothing and keeps the
// boxes for a second try.
TEST_F(PieceworkSetup, AddRefusesAnIncompleteActivity)
{
    TFormPieceworkSetup form;
    const struct {
        const char *name;
        int account, scale;
        const char *message;
    } cases[] = {
        {"", 0, 0, "Fill in the Activity field."},
        {"Pluk", -1, 0, "Select an Account to link to the Activity."},
        {"Pluk", 0, -1, "Select a Sliding Scale for the Activity."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        fillActivity(form, QString::fromLatin1(c.name), c.account, c.scale);
        form.BitBtn7Click();
        EXPECT_EQ(dialogs().last().text, QString::fromLatin1(c.message));
        EXPECT_EQ(dialogs().last().type, ui::mtWarning);
        EXPECT_EQ(dm().TableActivities->RecordCount(), 0);
        EXPECT_EQ(form.EditActivity->text(), QString::fromLatin1(c.name));
        EXPECT_EQ(form.EditTariff->text(), QStringLiteral("1.25"));
        EXPECT_FALSE(form.PanelAddActivity->isHidden());
    }
    // A number that does not convert stops Add with its message; nothing is kept.
    fillActivity(form, QStringLiteral("Pluk"), 0, 0);
    form.EditLowTariff->setText(QStringLiteral("1,2,3"));
    // Clicking the button takes the route of the signal, unlike the direct BitBtn7Click calls
    // above, and the failed conversion has to come back as a dialog that quotes the text.
    form.BitBtn7->click();
    EXPECT_TRUE(dialogs().last().text.contains(QStringLiteral("1,2,3"))) << dialogs().last().text.toStdString();
    EXPECT_EQ(dm().TableActivities->RecordCount(), 0);
    EXPECT_FALSE(form.PanelAddActivity->isHidden());
}

// The first account of the list is stored as 1, the last as 10; a scale as
// its position; empty number boxes leave their fields empty.
TEST_F(PieceworkSetup, AddStoresTheAccountAndTheScaleByPosition)
{
    {
        TFormPieceworkSetup form;
        fillActivity(form, QStringLiteral("Pluk"), 0, 0);
        form.BitBtn7Click();
        fillActivity(form, QStringLiteral("Snoei"), 9, 5);
        form.BitBtn7Click();
        EXPECT_TRUE(form.PanelAddActivity->isHidden());
        EXPECT_TRUE(form.EditActivity->text().isEmpty());
        EXPECT_EQ(form.ComboBox1->currentIndex(), -1);
        // The form is closed before the rows are read, so they come from the table and not from
        // its boxes.
        form.SetModalResult(ui::mrOk);
    }
    const auto rows = stored(QStringLiteral("Activities"),
                             {"Activity", "Account", "SlidingScale", "Tariff", "HighQty", "LowQty", "Unit"});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].value("Activity").toString(), QStringLiteral("Pluk"));
    EXPECT_EQ(rows[0].value("Account").toInt(), 1);
    EXPECT_EQ(rows[0].value("SlidingScale").toInt(), 0);
    EXPECT_DOUBLE_EQ(rows[0].value("Tariff").toDouble(), 1.25);
    EXPECT_DOUBLE_EQ(rows[0].value("HighQty").toDouble(), 40);
    // Passes for an invalid or a null value and fails for a stored 0, so a quantity left out stays
    // apart from a quantity of zero.
    EXPECT_FALSE(rows[0].value("LowQty").isValid() && !rows[0].value("LowQty").isNull());
    EXPECT_EQ(rows[0].value("Unit").toString(), QStringLiteral("kg"));
    EXPECT_EQ(rows[1].value("Account").toInt(), 10);
    EXPECT_EQ(rows[1].value("SlidingScale").toInt(), 5);
    EXPECT_FALSE(dm().TableActivities->Active());
}

// A change in the edit panel is stored when the form closes without "Post";
// the sliding-scale list starts at the record's scale and is stored on Post.
TEST_F(PieceworkSetup, EditsAreStoredByPostOrByClosing)
{
    {
        TFormPieceworkSetup form;
        fillActivity(form, QStringLiteral("Pluk"), 2, 1);
        form.BitBtn7Click();
        form.BitBtn4Click();
        EXPECT_EQ(form.ComboBox3->currentIndex(), 1);
        form.ComboBox3->setCurrentIndex(3);
        form.BitBtn9Click();
        EXPECT_TRUE(form.PanelEditActivity->isHidden());
        form.BitBtn4Click();
        form.DBEditUnit->selectAll();
        // Keys are typed into the box, with the old kg selected so that krat replaces it. No Post
        // follows, so the value can reach the table only through the close.
        QTest::keyClicks(form.DBEditUnit, QStringLiteral("krat"));
        form.SetModalResult(ui::mrOk);
    }
    const auto rows = stored(QStringLiteral("Activities"), {"SlidingScale", "Unit", "Account"});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].value("SlidingScale").toInt(), 3);
    EXPECT_EQ(rows[0].value("Unit").toString(), QStringLiteral("krat"));
    // The account chosen at position 2 was stored as 3, and neither edit touched it.
    EXPECT_EQ(rows[0].value("Account").toInt(), 3);
}

TEST_F(PieceworkSetup, CostingAccountsAreAddedAndDeletedAfterAsking)
{
    TFormPieceworkSetup form;
    form.BitBtn11Click();  // an empty list asks nothing
    EXPECT_TRUE(dialogs().shown().empty());
    form.BitBtn10Click();
    form.BitBtn15Click();
    EXPECT_EQ(dialogs().last().text, QStringLiteral("Fill in the new Costing Account."));
    EXPECT_EQ(dm().TableCostingAccounts->RecordCount(), 0);
    form.EditCostingAccount->setText(QStringLiteral("Blok 7"));
    form.MemoDescription->setPlainText(QStringLiteral("Wingerd\nnoord"));
    form.BitBtn15Click();
    ASSERT_EQ(dm().TableCostingAccounts->RecordCount(), 1);
    EXPECT_EQ((*dm().TableCostingAccounts)["Description"].AsString(), QStringLiteral("Wingerd\nnoord"));
    EXPECT_TRUE(form.EditCostingAccount->text().isEmpty());

    // The answer is set before the press because the question comes up inside BitBtn11Click. Blok
    // 7 was typed, yet the question shows the name in capitals, so the expected text must too.
    dialogs().answer(ui::mrNo, QStringLiteral("Delete Costing Account : BLOK 7"));
    form.BitBtn11Click();
    EXPECT_EQ(dm().TableCostingAccounts->RecordCount(), 1);
    dialogs().answer(ui::mrYes, QStringLiteral("Delete Costing Account : BLOK 7"));
    form.BitBtn11Click();
    EXPECT_EQ(dm().TableCostingAccounts->RecordCount(), 0);
    EXPECT_EQ(dialogs().last().type, ui::mtWarning);
}

TEST_F(PieceworkSetup, TheTitleFollowsThePageAndHelpDoesNothing)
{
    TFormPieceworkSetup form;
    form.show();
    EXPECT_EQ(form.TitleLabel->text(), QStringLiteral("Activities"));
    form.PageControl1->setCurrentIndex(1);
    EXPECT_EQ(form.TitleLabel->text(), QStringLiteral("Costing Accounts"));
    form.BitBtn5->click();
    form.BitBtn13->click();
    EXPECT_TRUE(dialogs().shown().empty());
    // Six names fill positions 0 to 5, so item 5 is the last one and the highest scale number Add
    // can store.
    EXPECT_EQ(slidingScaleNames().size(), 6);
    EXPECT_EQ(form.ComboBox2->itemText(5), QStringLiteral("Actual fruit qty avg of group"));
}

}  // namespace
}  // namespace kv::setup::test
