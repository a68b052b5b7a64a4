// The debt and loan ledger: running balances, balance rows, the pay sheet's
// balance slots, the showing from a slot, recomputing everyone, closing,
// the long-ledger hint, and removing or consolidating lines by range.

#include "data/Globals.h"
#include "data/PayRun.h"
#include "data/Unitdata.h"
#include "payrun/Lening.h"
#include "payrun/SkuldUitwis.h"
#include "platform/rtl/Errors.h"
#include "platform/store/Table.h"
#include "platform/ui/DataControls.h"
#include "support/TestPayroll.h"

#include <QDate>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <tuple>

namespace kv::payrun::test {

namespace {

using store::Table;

struct Line {
    double debit = 0;
    double credit = 0;
    QDate date = QDate(2025, 3, 15);
};

class LedgerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_payroll = new kv::test::TestPayroll();
        // A chart numbered 1 to 25 without gaps: the template holds 1 to 20.
        auto accountsCursor = cursor("REKENING");
        Table &accounts = *accountsCursor;
        for (int no = 21; no <= 25; ++no) {
            accounts.Append();
            accounts["No"].SetAsInteger(no);
            accounts["Beskrywing"].SetAsString(QStringLiteral("Rekening %1").arg(no));
            accounts.Post();
        }
    }
    static void TearDownTestSuite()
    {
        releaseLedgerDialog();
        delete s_payroll;
        s_payroll = nullptr;
    }

    void SetUp() override
    {
        data::UserLevel = 3;
        data::PaySheetOpen = false;
        fd().closeAll();
        for (const char *table : {"BSTAAT", "SKULD1", "SKULD2"})
            cursor(table)->EmptyTable();
        s_payroll->dialogs().clear();
    }
    void TearDown() override
    {
        s_payroll->onModal({});
        releaseLedgerDialog();
        fd().closeAll();
        data::resetPayRunState();
        EXPECT_EQ(s_payroll->dialogs().problems(), QString());
    }

    static data::TFormdata &fd() { return s_payroll->formdata(); }

    // A cursor of its own on a payroll table, so the shared ones stay put.
    static std::unique_ptr<Table> cursor(const char *table)
    {
        auto t = std::make_unique<Table>(QStringLiteral("check"));
        t->SetDatabaseName(s_payroll->payrollFolder());
        t->SetTableName(QString::fromLatin1(table));
        t->Open();
        return t;
    }

    static void addSheet(int number, std::map<QString, double> values = {})
    {
        auto sheetsCursor = cursor("BSTAAT");
        Table &sheets = *sheetsCursor;
        sheets.Append();
        sheets["Nommer"].SetAsInteger(number);
        sheets["Naam"].SetAsString(QStringLiteral("Werker %1").arg(number));
        sheets["Bedrag"].SetAsCurrency(999);
        for (const auto &[field, value] : values)
            sheets[field].SetAsFloat(value);
        sheets.Post();
    }
    // A balance row with a stale balance and its lines (running balances stale too).
    static void addLedger(int account, int employee, const QList<Line> &lines)
    {
        auto rowsCursor = cursor("SKULD1");
        Table &rows = *rowsCursor;
        rows.Append();
        rows["Rekening"].SetAsInteger(account);
        rows["Klok"].SetAsInteger(employee);
        rows["Balans"].SetAsCurrency(-1);
        rows.Post();
        auto ledgerCursor = cursor("SKULD2");
        Table &ledger = *ledgerCursor;
        for (const Line &line : lines) {
            ledger.Append();
            ledger["Rekening"].SetAsInteger(account);
            ledger["Klok"].SetAsInteger(employee);
            ledger["Datum"].SetValue(line.date);
            ledger["Debiet"].SetAsCurrency(line.debit);
            ledger["Krediet"].SetAsCurrency(line.credit);
            ledger["Balans"].SetAsCurrency(-1);
            ledger.Post();
        }
    }

    // The tables the pay-sheet form keeps open, on the pay sheet of `employee`.
    static void openPaySheet(int employee)
    {
        for (Table *t : {fd().Tablemagt, fd().Table1, fd().Table16, fd().Table18, fd().Table19})
            t->Open();
        data::fillPayRunState(fd());
        ASSERT_TRUE(fd().Table16->Locate("Nommer", employee));
    }

    static double balanceOf(int account, int employee)
    {
        auto rowsCursor = cursor("SKULD1");
        Table &rows = *rowsCursor;
        return rows.Locate("Rekening;Klok", {account, employee}) ? rows["Balans"].AsFloat() : -999;
    }
    static QList<double> runningBalances(int account, int employee)
    {
        QList<double> balances;
        auto linesCursor = cursor("SKULD2");
        Table &lines = *linesCursor;
        for (lines.First(); !lines.Eof(); lines.Next()) {
            if (lines["Rekening"].AsInteger() == account && lines["Klok"].AsInteger() == employee)
                balances << lines["Balans"].AsFloat();
        }
        return balances;
    }
    static double sheetValue(int employee, const char *field)
    {
        auto sheetsCursor = cursor("BSTAAT");
        Table &sheets = *sheetsCursor;
        return sheets.Locate("Nommer", employee) ? sheets[QString::fromLatin1(field)].AsFloat() : -999;
    }
    // Every balance slot and net of every pay sheet.
    static QStringList paySheetSnapshot()
    {
        QStringList all;
        auto sheetsCursor = cursor("BSTAAT");
        Table &sheets = *sheetsCursor;
        for (sheets.First(); !sheets.Eof(); sheets.Next()) {
            QString row = sheets["Nommer"].AsString();
            for (int slot = 1; slot <= 10; ++slot)
                row += QLatin1Char(' ') + sheets[QStringLiteral("Bal%1").arg(slot)].AsString();
            all << row + QLatin1Char(' ') + sheets["Bedrag"].AsString();
        }
        return all;
    }

    // Shows the ledger from the slot; `drive` runs while it is shown, then
    // its close button is pressed.
    static void showFromSlot(int slot, const std::function<void(TTabbedSkuldDlg &)> &drive = {})
    {
        s_payroll->onModal([&](ui::Form &form) {
            auto &dialog = dynamic_cast<TTabbedSkuldDlg &>(form);
            if (drive)
                drive(dialog);
            dialog.OKBtn->click();
            return int(ui::mrNone);
        });
        showLedgerForSlot(slot);
        s_payroll->onModal({});
    }

    static kv::test::TestPayroll *s_payroll;
};

kv::test::TestPayroll *LedgerTest::s_payroll = nullptr;

const QList<Line> kLoan{{500, 0}, {0, 100}, {0, 150}};

TEST(LedgerSlots, EachBalanceAccountHasItsSlotAndEachSlotItsAccountPosition)
{
    const std::tuple<int, const char *> accounts[] = {{10, ""},     {11, "Bal9"}, {12, "Bal10"}, {13, "Bal1"},
                                                      {19, "Bal7"}, {20, "Bal8"}, {21, ""}};
    for (const auto &[account, slot] : accounts)
        EXPECT_EQ(ledgerSlotField(account), QString::fromLatin1(slot)) << account;
    const std::tuple<int, int> positions[] = {{1, 13}, {2, 14}, {8, 20}, {9, 11}, {10, 12}};
    for (const auto &[slot, position] : positions)
        EXPECT_EQ(accountPositionOfSlot(slot), position) << slot;
}

TEST_F(LedgerTest, ClosingWorksOutTheRunningBalancesTheRowAndTheSlotLessTheDeduction)
{
    addSheet(5, {{"Bedrag3", 150}});
    addLedger(13, 5, kLoan);
    openPaySheet(5);
    showFromSlot(1, [](TTabbedSkuldDlg &dialog) {
        EXPECT_EQ(dialog.Caption(), "Accounts");
        EXPECT_EQ(dialog.PageControl1->currentWidget(), dialog.TabSheet2);
        EXPECT_EQ(fd().Table1->FieldByName("No").AsInteger(), 13);
        EXPECT_EQ(fd().Trek->Active(), true);
        EXPECT_FALSE(fd().Table19->ControlsDisabled());
    });
    EXPECT_EQ(runningBalances(13, 5), (QList<double>{500, 400, 250}));
    EXPECT_EQ(balanceOf(13, 5), 250);
    EXPECT_EQ(sheetValue(5, "Bal1"), 100);
    EXPECT_EQ(sheetValue(5, "Bedrag"), 999);  // closing leaves the net alone
    EXPECT_FALSE(fd().Trek->Active());
    EXPECT_FALSE(fd().Table1->ControlsDisabled());
}

TEST_F(LedgerTest, EachSlotOpensOnItsAccountsLedgerOfThePaySheetsEmployee)
{
    const std::tuple<int, int, const char *> slotCases[] = {{9, 11, "Bal9"}, {10, 12, "Bal10"}, {1, 13, "Bal1"},
                                                        {8, 20, "Bal8"}};
    addSheet(4);
    addSheet(5);
    for (const auto &[slot, account, field] : slotCases) {
        addLedger(account, 4, {{70, 0}});
        addLedger(account, 5, {{account * 10.0, 0}, {0, 1}});
    }
    openPaySheet(5);
    for (const auto &[slot, account, field] : slotCases) {
        showFromSlot(slot, [account = account](TTabbedSkuldDlg &) {
            EXPECT_EQ(fd().Table1->FieldByName("No").AsInteger(), account);
            EXPECT_EQ(fd().Table18->FieldByName("Klok").AsInteger(), 5);
        });
        EXPECT_EQ(runningBalances(account, 5), (QList<double>{account * 10.0, account * 10.0 - 1})) << slot;
        EXPECT_EQ(sheetValue(5, field), account * 10.0 - 1) << slot;
        EXPECT_EQ(runningBalances(account, 4), (QList<double>{-1})) << slot;
    }
}

TEST_F(LedgerTest, AnEmployeeWithoutARowInTheAccountGetsTheAccountsLastLedger)
{
    addSheet(9);
    addLedger(13, 3, {{10, 0}});
    addLedger(13, 5, {{20, 0}, {5, 0}});
    openPaySheet(9);
    const QStringList before = paySheetSnapshot();
    showFromSlot(1, [](TTabbedSkuldDlg &) { EXPECT_EQ(fd().Table18->FieldByName("Klok").AsInteger(), 5); });
    EXPECT_EQ(runningBalances(13, 5), (QList<double>{20, 25}));
    EXPECT_EQ(runningBalances(13, 3), (QList<double>{-1}));
    EXPECT_EQ(balanceOf(13, 5), 25);         // closing works the selected row out
    EXPECT_EQ(paySheetSnapshot(), before);  // but it is not this pay sheet's employee
}

TEST_F(LedgerTest, ClosingOnAnotherEmployeesRowChangesThatRowOnly)
{
    addSheet(5, {{"Bal1", 1}});
    addSheet(7, {{"Bal1", 2}});
    addLedger(13, 5, kLoan);
    addLedger(13, 7, {{80, 0}});
    openPaySheet(5);
    const QStringList before = paySheetSnapshot();
    showFromSlot(1, [](TTabbedSkuldDlg &) { ASSERT_TRUE(fd().Table18->Locate("Klok", 7)); });
    EXPECT_EQ(balanceOf(13, 7), 80);
    EXPECT_EQ(balanceOf(13, 5), -1);
    EXPECT_EQ(paySheetSnapshot(), before);
}

TEST_F(LedgerTest, RecomputingEveryoneFillsTheSlotsAndNetsAndSkipsEmployeesWithoutAPaySheet)
{
    addSheet(3, {{"Bedrag1", 10}});
    addSheet(5, {{"Bedrag2", 20}, {"Bedrag3", 150}});
    // Rows out of employee order, an employee without a pay sheet (4), an
    // account without a slot (21).
    addLedger(13, 5, kLoan);
    addLedger(13, 4, {{40, 0}});
    addLedger(13, 3, {{30, 0}});
    addLedger(11, 3, {{100, 0}});
    addLedger(12, 5, {{200, 0}, {0, 50}});
    addLedger(21, 5, {{60, 0}});
    openPaySheet(5);
    ledgerDialog().SpeedButton3Click();

    const std::tuple<int, int, double> rows[] = {{13, 5, 250}, {13, 4, 40}, {13, 3, 30},
                                                 {11, 3, 100}, {12, 5, 150}, {21, 5, 60}};
    for (const auto &[account, employee, balance] : rows)
        EXPECT_EQ(balanceOf(account, employee), balance) << account << "/" << employee;
    const std::tuple<int, const char *, double> slotCases[] = {
        {3, "Bal9", 90}, {3, "Bal1", 30}, {5, "Bal10", 130}, {5, "Bal1", 100}, {5, "Bal2", 0}};
    for (const auto &[employee, field, value] : slotCases)
        EXPECT_EQ(sheetValue(employee, field), value) << employee << " " << field;
    EXPECT_EQ(fd().Table16->FieldByName("Nommer").AsInteger(), 5);  // back on the pay sheet on show
    for (int employee : {3, 5}) {
        ASSERT_TRUE(fd().Table16->Locate("Nommer", employee));
        EXPECT_EQ(sheetValue(employee, "Bedrag"), fd().Table16->FieldByName("NKleing").AsFloat()) << employee;
    }
    EXPECT_EQ(cursor("BSTAAT")->RecordCount(), 2);
}

TEST_F(LedgerTest, AnErrorWhileRecomputingEveryoneLeavesEveryRowAndPaySheetAsItWas)
{
    addSheet(3);
    addSheet(5);
    addLedger(13, 3, {{30, 0}});
    addLedger(13, 5, kLoan);
    openPaySheet(3);
    const QStringList before = paySheetSnapshot();
    store::DataSetEvent rule = fd().Table16->BeforePost;
    fd().Table16->BeforePost = [rule](store::DataSet &ds) {
        if (ds.FieldByName("Nommer").AsInteger() == 5)
            throw DataSetError(QStringLiteral("Record locked by another user"));
        rule(ds);
    };
    EXPECT_THROW(ledgerDialog().SpeedButton3Click(), DataSetError);
    fd().Table16->BeforePost = rule;
    EXPECT_EQ(balanceOf(13, 3), -1);
    EXPECT_EQ(balanceOf(13, 5), -1);
    EXPECT_EQ(paySheetSnapshot(), before);
}

TEST_F(LedgerTest, OnlyALedgerOfMoreThan75LinesShowsTheHint)
{
    const QString hint = "You can reduce , remove or consolidate the transactions - see "
                         "\"Finance/Consol/Accounts page/Remove or Consolidate button\"";
    for (const auto &[lines, hinted] : {std::pair{75, false}, std::pair{76, true}}) {
        SetUp();
        addSheet(5);
        addLedger(13, 5, {});
        auto ledgerCursor = cursor("SKULD2");
        Table &ledger = *ledgerCursor;
        for (int i = 0; i < lines; ++i) {
            ledger.Append();
            ledger["Rekening"].SetAsInteger(13);
            ledger["Klok"].SetAsInteger(5);
            ledger["Debiet"].SetAsCurrency(1);
            ledger.Post();
        }
        openPaySheet(5);
        showFromSlot(1);
        EXPECT_EQ(s_payroll->dialogs().texts(), hinted ? QStringList{hint} : QStringList{}) << lines;
        EXPECT_EQ(runningBalances(13, 5).last(), lines);
    }
}

TEST_F(LedgerTest, TheStatementsShowTheDialogWithoutModalityAndWithoutWork)
{
    addSheet(5);
    addLedger(13, 5, kLoan);
    openPaySheet(5);
    showLedgerForStatements();
    EXPECT_TRUE(ledgerDialog().isVisible());
    EXPECT_FALSE(ledgerDialog().isShowingModal());
    EXPECT_TRUE(fd().Trek->Active());
    EXPECT_FALSE(fd().Table18->ControlsDisabled());
    hideLedgerAfterStatements();
    EXPECT_FALSE(ledgerDialog().isVisible());
    EXPECT_FALSE(fd().Trek->Active());
    EXPECT_EQ(runningBalances(13, 5), (QList<double>{-1, -1, -1}));
    EXPECT_EQ(ledgerDialog().showing().purpose, LedgerShowing::Purpose::Statements);
}

// ---------------------------------------------------------------- consolidation

struct RemovalCase {
    const char *name;
    int firstAccount, lastAccount;
    bool consolidate;
    QDate cutOff;  // invalid: all lines
    QList<Line> lines;
    // What is left of account 13 / employee 5: (date, debit, credit, balance) per line.
    QList<std::tuple<QDate, double, double, double>> left;
};

void PrintTo(const RemovalCase &c, std::ostream *os)
{
    *os << c.name;
}

class Consolidation : public LedgerTest, public ::testing::WithParamInterface<RemovalCase> {};

void choose(ui::DBLookupComboBox *lookup, int key)
{
    const int index = lookup->findText(QString::number(key));
    ASSERT_GE(index, 0) << key;
    lookup->setCurrentIndex(index);
    emit lookup->activated(index);  // as the user's choice
}

TEST_P(Consolidation, RemovesOrConsolidatesTheLinesOfTheRange)
{
    const RemovalCase &c = GetParam();
    const QDate today = QDate::currentDate();
    addSheet(5);
    addSheet(6);
    addLedger(13, 5, c.lines);
    addLedger(13, 6, {{1, 0}});  // another employee
    addLedger(14, 5, {{2, 0}});  // another account
    openPaySheet(5);
    data::mainWindow().SetGebruiker(QStringLiteral("Klerk"));
    {
        TSkuldUitwisForm form;
        EXPECT_EQ(form.Caption(), "Konsolideer/Verwyder Transaksies");
        EXPECT_TRUE(form.VerwyderCheck->isChecked());
        EXPECT_FALSE(form.DatumEdit->isEnabled());
        EXPECT_EQ(form.DatumEdit->date(), today);
        choose(form.BRekeningEdit, c.firstAccount);
        choose(form.ERekeningEdit, c.lastAccount);
        choose(form.BWerknemer, 5);
        choose(form.EWerknemer, 5);
        form.KonsolCheck->setChecked(c.consolidate);
        if (c.cutOff.isValid()) {
            form.DatumCheck->setChecked(true);
            EXPECT_TRUE(form.DatumEdit->isEnabled());
            form.DatumEdit->setDate(c.cutOff);
        }
        form.BitBtn1->click();
    }
    QList<std::tuple<QDate, double, double, double>> left;
    auto linesCursor = cursor("SKULD2");
        Table &lines = *linesCursor;
    for (lines.First(); !lines.Eof(); lines.Next()) {
        if (lines["Rekening"].AsInteger() != 13 || lines["Klok"].AsInteger() != 5)
            continue;
        left << std::tuple{lines["Datum"].AsDate(), lines["Debiet"].AsFloat(), lines["Krediet"].AsFloat(),
                           lines["Balans"].AsFloat()};
        if (lines["Besonderhede"].AsString() == "Transaksies gekonsolideer") {
            EXPECT_EQ(lines["Bygewerk"].AsString(), "Klerk");
        }
    }
    QList<std::tuple<QDate, double, double, double>> expected = c.left;
    for (auto &line : expected) {
        if (!std::get<0>(line).isValid())
            std::get<0>(line) = today;
    }
    EXPECT_EQ(left, expected);
    EXPECT_EQ(runningBalances(13, 6), QList<double>{-1});
    EXPECT_EQ(runningBalances(14, 5), QList<double>{-1});
    EXPECT_EQ(balanceOf(13, 5), -1);  // the balance waits for the ledger's recomputation
}

const QDate kMarch31(2025, 3, 31);

INSTANTIATE_TEST_SUITE_P(
    ByRange, Consolidation,
    ::testing::Values(
        RemovalCase{"RemoveAll", 13, 13, false, {}, kLoan, {}},
        RemovalCase{"Consolidate", 13, 13, true, {}, kLoan, {{QDate(), 500, 250, 250}}},
        RemovalCase{"UpToDate", 13, 13, true, kMarch31,
                    {{500, 0, QDate(2025, 3, 15)}, {0, 100, kMarch31}, {0, 7, QDate(2025, 4, 1)}},
                    {{QDate(2025, 4, 1), 0, 7, -1}, {kMarch31, 500, 100, 400}}},
        RemovalCase{"ZeroLinesGoWithoutAConsolidatedLine", 13, 13, true, {}, {{0, 0}, {0, 0}}, {}},
        RemovalCase{"DebitsEqualToCredits", 13, 13, true, {}, {{300, 0}, {0, 300}}, {{QDate(), 300, 300, 0}}},
        RemovalCase{"MissingAccountsAreSkipped", 24, 25, false, {}, kLoan,
                    {{QDate(2025, 3, 15), 500, 0, -1}, {QDate(2025, 3, 15), 0, 100, -1},
                     {QDate(2025, 3, 15), 0, 150, -1}}},
        RemovalCase{"LowerBoundAboveUpper", 14, 13, false, {}, kLoan,
                    {{QDate(2025, 3, 15), 500, 0, -1}, {QDate(2025, 3, 15), 0, 100, -1},
                     {QDate(2025, 3, 15), 0, 150, -1}}}),
    [](const ::testing::TestParamInfo<RemovalCase> &info) { return std::string(info.param.name); });

TEST_F(LedgerTest, AnEmptyBoundEndsTheRemovalBeforeAnythingIsDeleted)
{
    addSheet(5);
    addLedger(13, 5, kLoan);
    openPaySheet(5);
    TSkuldUitwisForm form;
    choose(form.BRekeningEdit, 13);
    choose(form.BWerknemer, 5);
    choose(form.EWerknemer, 5);
    form.BitBtn1->click();
    EXPECT_EQ(s_payroll->dialogs().texts().size(), 1);  // the conversion error
    s_payroll->dialogs().clear();
    EXPECT_EQ(runningBalances(13, 5).size(), 3);
}

TEST_F(LedgerTest, ConsolidatingFromTheLedgerWorksEveryBalanceOutAgain)
{
    addSheet(5, {{"Bedrag3", 150}});
    addLedger(13, 5, kLoan);
    openPaySheet(5);
    s_payroll->onModal([](ui::Form &form) {
        if (auto *consolidation = dynamic_cast<TSkuldUitwisForm *>(&form)) {
            choose(consolidation->BRekeningEdit, 13);
            choose(consolidation->ERekeningEdit, 13);
            choose(consolidation->BWerknemer, 5);
            choose(consolidation->EWerknemer, 5);
            consolidation->KonsolCheck->setChecked(true);
            consolidation->BitBtn1->click();
            return int(ui::mrNone);
        }
        auto &ledger = dynamic_cast<TTabbedSkuldDlg &>(form);
        ledger.BitBtn1->click();
        EXPECT_TRUE(ledger.isVisible());
        return int(ui::mrCancel);
    });
    showLedgerForSlot(1);
    s_payroll->onModal({});
    EXPECT_EQ(runningBalances(13, 5), QList<double>{250});
    EXPECT_EQ(balanceOf(13, 5), 250);
    EXPECT_EQ(sheetValue(5, "Bal1"), 100);
}

}  // namespace

}  // namespace kv::payrun::test
