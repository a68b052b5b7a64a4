// The batch of transactions outside the pay envelope: the filter panel,
// adding names with and without their balances, posting into the debt
// ledger and the balance slots one line at a time, a failure in the middle
// of a line, and the closing question.

#include "ToolsFixture.h"

#include "data/Globals.h"
#include "data/Unitdata.h"
#include "paysheet/BuiteBondelF.h"
#include "paysheet/OutsideEnvelope.h"
#include "platform/rtl/Errors.h"
#include "platform/store/Table.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace kv::paysheet::test {
namespace {

TEST(EnvelopeFilterText, PartsAreBracketedAndJoinedByAnd)
{
    const struct {
        EnvelopeFilter filter;
        const char *text;
    } cases[] = {
        {{}, ""},
        {{QStringLiteral("A"), {}, {}, {}, QStringLiteral("Betaal")}, "(Werkspan = 'A')AND(Betaal = 'Betaal')"},
        {{{}, {}, QStringLiteral("Vroulik"), {}, QStringLiteral("Betaal")}, "(Geslag = 'Vroulik')AND(Betaal = 'Betaal')"},
        {{QStringLiteral("O'Brien"), {}, {}, QStringLiteral("Klerk"), {}}, "(Werkspan = 'O''Brien')AND(Posnaam = 'Klerk')"},
        {{{}, QStringLiteral(" 12 "), {}, {}, {}}, "(BetaalGrp = 12)"},
        {{{}, QStringLiteral("-3"), {}, {}, {}}, "(BetaalGrp = -3)"},
        // A pay group that is no whole number never reaches the filter.
        {{{}, QStringLiteral("1 or 1=1"), {}, {}, {}}, ""},
        {{{}, QStringLiteral("2.5"), {}, {}, {}}, ""},
        {{{}, QStringLiteral("$10"), {}, {}, {}}, ""},
        {{QStringLiteral(""), {}, {}, {}, {}}, "(Werkspan = '')"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(envelopeFilterText(c.filter), QString::fromLatin1(c.text)) << c.text;
}

class OutsideEnvelope : public ToolsFixture {
protected:
    void SetUp() override
    {
        ToolsFixture::SetUp();
        data::mainWindow().SetGebruiker(QStringLiteral("Anna"));
        addSheet(4, QStringLiteral("Dlamini S"), {{"Bal1", 250.0}, {"Bal2", 80.0}, {"Geslag", "Vroulik"}});
        addSheet(9, QStringLiteral("Pieterse K"), {{"Bal2", -30.0}, {"Bal6", 5.0}, {"Geslag", "Manlik"}});
        addSheet(12, QStringLiteral("Naidoo R"), {{"Betaal", "Betaal nie"}, {"Geslag", "Vroulik"}});
    }

    static void toAccount(int account) { ASSERT_TRUE(fd().Table1->Locate(QStringLiteral("No"), account)); }

    static void addLine(TBuiteBondelForm &form, int number, QVariant debit, QVariant credit)
    {
        store::Table &batch = *form.DetTable;
        batch.Append();
        batch.FieldByName(QStringLiteral("Nommer")).SetValue(number);
        batch.FieldByName(QStringLiteral("Debiet")).SetValue(debit);
        batch.FieldByName(QStringLiteral("Krediet")).SetValue(credit);
        batch.FieldByName(QStringLiteral("Verw")).SetAsString(QStringLiteral("R%1").arg(number));
        batch.FieldByName(QStringLiteral("Beskrywing")).SetAsString(QStringLiteral("Kantien"));
        batch.Post();
    }

    static double balance(int number, const char *slot) { return stored(number, QString::fromLatin1(slot)).toDouble(); }

    struct Ledger {
        int account;
        int employee;
        QVariant debit;
        QVariant credit;
    };
    static std::vector<Ledger> ledgerLines()
    {
        std::vector<Ledger> lines;
        store::Table ledger(QStringLiteral("ledger"));
        ledger.SetDatabaseName(payroll().payrollFolder());
        ledger.SetTableName(QStringLiteral("SKULD2"));
        ledger.Open();
        for (ledger.First(); !ledger.Eof(); ledger.Next()) {
            lines.push_back({ledger.FieldByName(QStringLiteral("Rekening")).AsInteger(),
                             ledger.FieldByName(QStringLiteral("Klok")).AsInteger(),
                             ledger.FieldByName(QStringLiteral("Debiet")).Value(),
                             ledger.FieldByName(QStringLiteral("Krediet")).Value()});
            EXPECT_EQ(ledger.FieldByName(QStringLiteral("Bygewerk")).AsString(), QStringLiteral("Anna"));
            EXPECT_TRUE(ledger.FieldByName(QStringLiteral("Balans")).IsNull());
        }
        return lines;
    }
};

// "with balances" gives each employee the amount that cancels the balance
// of the account; posting writes the ledger lines and the balances end at
// 0; the line without an amount is dropped.
TEST_F(OutsideEnvelope, LinesWithBalancesPostToZero)
{
    TFormbstaat paySheets;
    TBuiteBondelForm form(&paySheets);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("External transactions"));
    EXPECT_EQ(fd().Table1->RecordCount(), 10);
    toAccount(14);
    dialogs().answer(ui::mrYes, QStringLiteral("Add names to current account with balances ?"));
    form.BitBtn4->click();
    ASSERT_EQ(form.DetTable->RecordCount(), 3);
    std::map<int, std::pair<QVariant, QVariant>> lines;
    for (form.DetTable->First(); !form.DetTable->Eof(); form.DetTable->Next())
        lines[form.DetTable->FieldByName(QStringLiteral("Nommer")).AsInteger()] = {
            form.DetTable->FieldByName(QStringLiteral("Debiet")).Value(),
            form.DetTable->FieldByName(QStringLiteral("Krediet")).Value()};
    EXPECT_TRUE(lines[4].first.isNull());
    EXPECT_DOUBLE_EQ(lines[4].second.toDouble(), 80);
    EXPECT_DOUBLE_EQ(lines[9].first.toDouble(), 30);
    EXPECT_TRUE(lines[9].second.isNull());
    EXPECT_DOUBLE_EQ(lines[12].first.toDouble(), 0);
    EXPECT_FALSE(lines[12].first.isNull());
    form.DetTable->First();
    EXPECT_EQ(form.DetTable->FieldByName(QStringLiteral("Naam")).AsString(), QStringLiteral("Dlamini S"));
    EXPECT_EQ(form.DetTable->FieldByName(QStringLiteral("Datum")).AsDate(), today());

    dialogs().answer(ui::mrYes, QStringLiteral("Post entries to current account ?"));
    form.BitBtn1->click();
    EXPECT_EQ(form.DetTable->RecordCount(), 0);
    EXPECT_DOUBLE_EQ(balance(4, "Bal2"), 0);
    EXPECT_DOUBLE_EQ(balance(9, "Bal2"), 0);
    const std::vector<Ledger> ledger = ledgerLines();
    ASSERT_EQ(ledger.size(), 2u);
    EXPECT_EQ(ledger[0].account, 14);
    EXPECT_EQ(ledger[0].employee, 4);
    EXPECT_TRUE(ledger[0].debit.isNull());
    EXPECT_DOUBLE_EQ(ledger[0].credit.toDouble(), 80);
    EXPECT_DOUBLE_EQ(ledger[1].debit.toDouble(), 30);
    EXPECT_TRUE(ledger[1].credit.isNull());
    // The pay-sheet form shows the new balance at once.
    fd().Table16->Locate(QStringLiteral("Nommer"), 4);
    EXPECT_DOUBLE_EQ(fd().Table16->FieldByName(QStringLiteral("Bal2")).AsFloat(), 0);
}

// Each account's lines move its own slot: a debit raises the balance, a
// credit lowers it; amounts adding up to 0 are dropped; a line whose
// employee has no pay sheet stays, with a message; other accounts' lines
// stay in the batch.
TEST_F(OutsideEnvelope, PostingMovesTheAccountsSlotAndKeepsTheOtherLines)
{
    TFormbstaat paySheets;
    TBuiteBondelForm form(&paySheets);
    toAccount(18);
    addLine(form, 9, 7.5, QVariant());
    toAccount(13);
    addLine(form, 4, 100.0, QVariant());
    addLine(form, 9, 50.0, -50.0);
    addLine(form, 77, 10.0, QVariant());
    addLine(form, 4, QVariant(), 0.25);
    dialogs().answer(ui::mrYes);
    form.BitBtn1->click();
    EXPECT_DOUBLE_EQ(balance(4, "Bal1"), 349.75);
    EXPECT_DOUBLE_EQ(balance(9, "Bal1"), 0);
    EXPECT_DOUBLE_EQ(balance(9, "Bal6"), 5);
    EXPECT_EQ(dialogs().last().text,
              QStringLiteral("Hierdie werknemers het geen betaalstaat nie; hul inskrywings bly in die bondel: 77"));
    ASSERT_EQ(form.DetTable->RecordCount(), 1);
    EXPECT_EQ(form.DetTable->FieldByName(QStringLiteral("Nommer")).AsInteger(), 77);
    EXPECT_EQ(ledgerLines().size(), 2u);
    EXPECT_EQ(batchLinesLeft(payroll().payrollFolder()), 2);

    toAccount(18);
    dialogs().answer(ui::mrYes);
    form.BitBtn1->click();
    EXPECT_DOUBLE_EQ(balance(9, "Bal6"), 12.5);

    // Lines left under an account: Done asks; No keeps the form open.
    dialogs().answer(ui::mrNo, QStringLiteral("Daar bestaan nog inskrywings onder 'n rekening - Verlaat ?"));
    form.VoltooiButton->click();
    toAccount(13);
    dialogs().answer(ui::mrYes, QStringLiteral("Remove all entries from current account ?"));
    form.BitBtn3->click();
    EXPECT_EQ(batchLinesLeft(payroll().payrollFolder()), 0);
    form.VoltooiButton->click();
    EXPECT_EQ(dialogs().problems(), QString());
}

// A failure between the ledger line and the balance leaves that line whole
// in the batch, its ledger line unwritten; the line before it stands.
TEST_F(OutsideEnvelope, AFailureInTheMiddleOfALineLeavesThatLineAsItWas)
{
    TFormbstaat paySheets;
    TBuiteBondelForm form(&paySheets);
    toAccount(13);
    addLine(form, 4, 100.0, QVariant());
    addLine(form, 9, 20.0, QVariant());
    form.BalanceTable->BeforePost = [](store::DataSet &sheet) {
        if (sheet.FieldByName(QStringLiteral("Nommer")).AsInteger() == 9)
            throw kv::DataSetError(QStringLiteral("Record locked by another user"));
    };
    dialogs().answer(ui::mrYes);
    EXPECT_THROW(form.BitBtn1Click(), kv::DataSetError);
    EXPECT_DOUBLE_EQ(balance(4, "Bal1"), 350);
    EXPECT_DOUBLE_EQ(balance(9, "Bal1"), 0);
    const std::vector<Ledger> ledger = ledgerLines();
    ASSERT_EQ(ledger.size(), 1u);
    EXPECT_EQ(ledger[0].employee, 4);
    form.DetTable->Refresh();
    ASSERT_EQ(form.DetTable->RecordCount(), 1);
    EXPECT_EQ(form.DetTable->FieldByName(QStringLiteral("Nommer")).AsInteger(), 9);
    EXPECT_DOUBLE_EQ(form.DetTable->FieldByName(QStringLiteral("Debiet")).AsFloat(), 20);

    // Once the record is free the rest posts.
    form.BalanceTable->BeforePost = nullptr;
    dialogs().answer(ui::mrYes);
    form.BitBtn1->click();
    EXPECT_DOUBLE_EQ(balance(9, "Bal1"), 20);
    EXPECT_EQ(ledgerLines().size(), 2u);
}

// The panel filters the pay sheets whose names are added; a pay group that
// is no whole number is refused and its box unticked; the filters go with
// the form.
TEST_F(OutsideEnvelope, TheFilterPanel)
{
    TFormbstaat paySheets;
    {
        TBuiteBondelForm form(&paySheets);
        toAccount(20);
        form.CheckBox3->setChecked(true);
        form.ComboBox1->setCurrentText(QStringLiteral("Vroulik"));
        form.CheckBox5->setChecked(true);
        form.ComboBox3->setCurrentText(QStringLiteral("Betaal"));
        form.CheckBox1Click();
        EXPECT_EQ(fd().Table16->Filter(), QStringLiteral("(Geslag = 'Vroulik')AND(Betaal = 'Betaal')"));
        dialogs().answer(ui::mrYes, QStringLiteral("Add names to current account ?"));
        form.BitBtn2->click();
        ASSERT_EQ(form.DetTable->RecordCount(), 1);
        EXPECT_EQ(form.DetTable->FieldByName(QStringLiteral("Nommer")).AsInteger(), 4);
        EXPECT_TRUE(form.DetTable->FieldByName(QStringLiteral("Debiet")).IsNull());

        form.CheckBox2->setChecked(true);
        form.Edit1->setText(QStringLiteral("1) or (1=1"));
        form.CheckBox1Click();
        EXPECT_FALSE(form.CheckBox2->isChecked());
        EXPECT_EQ(dialogs().last().text, QStringLiteral("Die betaalgroep moet 'n heelgetal wees."));
        EXPECT_EQ(fd().Table16->Filter(), QStringLiteral("(Geslag = 'Vroulik')AND(Betaal = 'Betaal')"));

        // With every box unticked every pay sheet comes in, "Betaal nie" too.
        form.CheckBox3->setChecked(false);
        form.CheckBox5->setChecked(false);
        form.CheckBox1Click();
        EXPECT_FALSE(fd().Table16->Filtered());
        dialogs().answer(ui::mrNo);
        form.BitBtn2->click();
        EXPECT_EQ(form.DetTable->RecordCount(), 1);
        dialogs().answer(ui::mrYes);
        form.BitBtn2->click();
        EXPECT_EQ(form.DetTable->RecordCount(), 4);
        // A line without employee number is not kept.
        form.DetTable->Append();
        form.DetTable->FieldByName(QStringLiteral("Verw")).SetAsString(QStringLiteral("x"));
        EXPECT_THROW(form.DetTable->Post(), kv::AbortError);
        EXPECT_EQ(form.DetTable->RecordCount(), 4);
        form.CheckBox3->setChecked(true);
        form.CheckBox1Click();
    }
    EXPECT_FALSE(fd().Table16->Filtered());
    EXPECT_TRUE(fd().Table16->Filter().isEmpty());
    EXPECT_FALSE(fd().Table1->Filtered());
    EXPECT_EQ(rowCount(QStringLiteral("BuiteBondel")), 4);  // the batch outlives the form
}

}  // namespace
}  // namespace kv::paysheet::test
