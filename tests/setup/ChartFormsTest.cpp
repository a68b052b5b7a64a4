// The forms that set one or two fields of all twenty accounts: tax codes
// and taxable percentages, natures, names and units, UIF percentages, ETI
// flags, and the accounts hub that opens them.

#include "LevyFixture.h"

#include "platform/rtl/RtlErrors.h"
#include "platform/ui/DataControls.h"
#include "setup/TaxCodeList.h"
#include "setup/UnitAccountName.h"
#include "setup/UnitAccountTypeSetup.h"
#include "setup/UnitAccountsSetup.h"
#include "setup/UnitETICalcSetup.h"
#include "setup/UnitETISetup.h"
#include "setup/UnitPAYESetup.h"
#include "setup/UnitSDLSetup.h"
#include "setup/UnitUIFSeup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionViewItem>

namespace kv::setup::test {
namespace {

using store::Table;

// ---------------------------------------------------------------- PAYE setup

class PayeSetup : public LevyFixture {
protected:
    void SetUp() override
    {
        LevyFixture::SetUp();
        Table codes;
        own(codes, "Kodes");
        codes.EmptyTable();
        const std::pair<int, const char *> rows[] = {{1, "3601"}, {2, "4005"}, {3, "X1"}};
        for (auto [group, code] : rows) {
            codes.Append();
            codes.FieldByName(QStringLiteral("Grp")).SetAsInteger(group);
            codes.FieldByName(QStringLiteral("Kode")).SetAsString(QString::fromUtf8(code));
            codes.FieldByName(QStringLiteral("Beskrywing")).SetAsString(QStringLiteral("Kode %1").arg(code));
            codes.Post();
        }
        setEveryAccount({{"Kode", "3601"}, {"Bel", 100.0}});
    }
    // Picks list row `code` for `account` as domestic or foreign code.
    static void pick(TFormPAYESetup &form, int account, const char *code, bool foreign)
    {
        form.SpeedButtonClick(account);
        ASSERT_TRUE(form.codeListShown());
        (foreign ? form.RadioButton2 : form.RadioButton1)->click();
        ASSERT_TRUE(data::Formdata->Table43->Locate(QStringLiteral("Kode"), QString::fromUtf8(code)));
        form.DBGrid1DblClick();
        EXPECT_FALSE(form.codeListShown());
    }
};

TEST_F(PayeSetup, PicksAreStoredOnSaveAndReadByThePaySheetColumns)
{
    setAccount(5, {{"Bel", 62.5}});
    setAccount(6, {{"Bel", QVariant()}});
    {
        TFormPAYESetup form;
        EXPECT_EQ(form.PercentEdit[4]->text(), "62.5");
        EXPECT_EQ(form.PercentEdit[5]->text(), "");
        EXPECT_TRUE(form.PercentEdit[10]->isReadOnly());
        pick(form, 3, "3601", true);   // foreign: 3601 + 50
        pick(form, 4, "4005", false);
        pick(form, 7, "X1", true);     // no whole number: no foreign code
        form.SpeedButtonClick(8);
        form.Button2Click();  // "Clear Source Code"
        form.PercentEdit[5]->setText(QStringLiteral("40"));
        EXPECT_EQ(account(3, "Kode").toString(), "3601");  // nothing stored before Save
        form.BitBtn1->click();
        EXPECT_EQ(form.ModalResult(), ui::mrOk);
    }
    EXPECT_FALSE(fd().Table1->Active());
    EXPECT_FALSE(fd().Table43->Active());
    const std::pair<int, const char *> codes[] = {{3, "3651"}, {4, "4005"}, {7, ""}, {8, ""}, {9, "3601"}};
    for (auto [no, code] : codes)
        EXPECT_EQ(account(no, "Kode").toString(), QString::fromUtf8(code)) << no;
    EXPECT_EQ(account(6, "Bel").toDouble(), 40.0);

    Table &chart = *fd().Table1;
    chart.Open();
    data::fillPaySheetColumns(chart);
    EXPECT_EQ(data::PaySheetColumns.codes[2], "3651");
    EXPECT_EQ(data::PaySheetColumns.taxPercentages[4], 62.5);
    EXPECT_EQ(data::PaySheetColumns.taxPercentages[5], 40.0);
}

// The code an account is given is a certificate source code, and the form
// names it so.
TEST_F(PayeSetup, TheCodeColumnAndItsClearButtonNameASourceCode)
{
    TFormPAYESetup form;
    QStringList headings;
    for (const QLabel *label : form.findChildren<QLabel *>())
        if (label->text().endsWith(QLatin1String("Code")))
            headings << label->text();
    EXPECT_EQ(headings.join(" | ").toStdString(), "Source Code | Source Code");
    EXPECT_EQ(form.Button2->text().toStdString(), "Clear Source Code");
}

TEST_F(PayeSetup, ApplyWritesTheCodesIntoGeneralPaySheetsOnly)
{
    addSheet(1, false);
    addSheet(2, true);
    addSheet(3, false);
    removeAccount(15);  // its row stays empty; Apply writes the empty code
    {
        TFormPAYESetup form;
        pick(form, 11, "4005", false);
        form.BitBtn3->click();
    }
    for (int number : {1, 3}) {
        EXPECT_EQ(sheet(number, "Kode11"), "4005");
        EXPECT_EQ(sheet(number, "Kode01"), "3601");
        EXPECT_EQ(sheet(number, "Kode15"), "");
        EXPECT_EQ(sheet(number, "Beskr1"), "Oud 1");  // only codes travel
    }
    EXPECT_EQ(sheet(2, "Kode11"), "9011");
    EXPECT_EQ(sheet(2, "Kode01"), "9001");
    EXPECT_FALSE(fd().Table16->Active());
}

TEST_F(PayeSetup, CancelAfterPicksStoresNothing)
{
    addSheet(1, false);
    {
        TFormPAYESetup form;
        pick(form, 1, "4005", false);
        form.SpeedButtonClick(2);
        form.Button2Click();
        form.PercentEdit[0]->setText(QStringLiteral("10"));
        form.SpeedButtonClick(3);
        form.Button1Click();  // the code list's own Cancel
        form.BitBtn2->click();
        EXPECT_EQ(form.ModalResult(), ui::mrCancel);
    }
    EXPECT_EQ(account(1, "Kode").toString(), "3601");
    EXPECT_EQ(account(2, "Kode").toString(), "3601");
    EXPECT_EQ(account(1, "Bel").toDouble(), 100.0);
    EXPECT_EQ(sheet(1, "Kode01"), "9001");
}

TEST_F(PayeSetup, APercentageThatIsNoNumberStoresNothing)
{
    addSheet(1, false);
    for (const char *bad : {"", "abc", "10%"}) {
        SCOPED_TRACE(bad);
        TFormPAYESetup form;
        pick(form, 1, "4005", false);
        form.PercentEdit[19]->setText(QString::fromUtf8(bad));
        EXPECT_THROW(form.BitBtn3Click(), rtl::ConversionError);
        EXPECT_EQ(account(1, "Kode").toString(), "3601");  // an earlier account is not written either
        EXPECT_EQ(sheet(1, "Kode01"), "9001");
    }
}

// The code list of both setup forms (TaxCodeList): the column a pick takes
// is painted in the form's colour, silver in the PAYE setup and the tool-tip
// colour in the account setup, the other code column in the window colour;
// the PAYE setup titles its columns, the account setup shows the field names.
QColor cellBackground(ui::DBGrid &grid, int column)
{
    QImage image(24, 12, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.rect = image.rect();
    option.palette = grid.palette();
    grid.itemDelegate()->paint(&painter, option, grid.model()->index(0, column));
    painter.end();
    return image.pixelColor(1, 1);
}

QStringList columnTitles(const ui::DBGrid &grid)
{
    QStringList titles;
    for (int i = 0; i < grid.model()->columnCount(); ++i)
        titles << grid.model()->headerData(i, Qt::Horizontal).toString();
    return titles;
}

TEST_F(PayeSetup, TheCodeListPaintsThePickedColumnInTheFormsColour)
{
    TFormPAYESetup form;
    ui::DBGrid &grid = *form.DBGrid1;
    const QColor window = grid.palette().color(QPalette::Base);
    const QColor silver(0xC0, 0xC0, 0xC0);
    EXPECT_EQ(columnTitles(grid), (QStringList{"DCode", "FCode", "Description", "Group", "Group Description"}));
    EXPECT_EQ(cellBackground(grid, 0), silver);  // domestic when the form opens
    EXPECT_EQ(cellBackground(grid, 1), window);
    form.RadioButton2->click();
    EXPECT_EQ(cellBackground(grid, 0), window);
    EXPECT_EQ(cellBackground(grid, 1), silver);
    form.RadioButton1->click();
    EXPECT_EQ(cellBackground(grid, 0), silver);

    TaxCodeList accountSetups({.instruction = QStringLiteral("Selekteer"),
                               .domestic = QStringLiteral("Binnelandse kode"),
                               .foreign = QStringLiteral("Buitelandse kode"),
                               .clear = QStringLiteral("Herstel kode"),
                               .cancel = QStringLiteral("Kanselleer"),
                               .columnTitles = {},
                               .chosenColumnColour = {},
                               .cancelBelowGrid = false},
                              nullptr);
    ui::DBGrid &fieldNames = *accountSetups.grid;
    EXPECT_EQ(columnTitles(fieldNames), (QStringList{"Kode", "BuiteKode", "Beskrywing", "Grp", "GrpBeskrywing"}));
    const QColor toolTip = fieldNames.palette().color(QPalette::ToolTipBase);
    ASSERT_NE(toolTip, fieldNames.palette().color(QPalette::Base));
    EXPECT_EQ(cellBackground(fieldNames, 0), toolTip);
    accountSetups.setChosenColumn(1);
    EXPECT_EQ(cellBackground(fieldNames, 0), fieldNames.palette().color(QPalette::Base));
    EXPECT_EQ(cellBackground(fieldNames, 1), toolTip);
}

// ---------------------------------------------------------------- account type

TEST_F(LevyFixture, AccountTypeShowsAndStoresTheNatureCoding)
{
    struct Case {
        int account;
        QVariant stored;
        int shown;   // list position, -1 none
        int chosen;  // position chosen, -1 none
        int saved;
    } const cases[] = {
        {1, 1, 0, 1, 0},          // money -> in kind
        {2, 0, 1, 2, 2},          // in kind -> employer contribution
        {12, 2, 2, -1, 2},        // paid by employer, untouched
        {13, 5, -1, -1, 5},       // unknown value kept
        {14, QVariant(), -1, 0, 1},  // empty, then cash deduction
    };
    for (const Case &c : cases)
        setAccount(c.account, {{"Natura", c.stored}});
    {
        TFormAccountTypeSetup form;
        EXPECT_EQ(form.TypeList[11]->currentText(), "Paid by employer");
        EXPECT_EQ(form.TypeList[0]->itemText(1), "The earnings are compensated in NATURA");
        for (const Case &c : cases) {
            EXPECT_EQ(form.TypeList[c.account - 1]->currentIndex(), c.shown) << c.account;
            if (c.chosen >= 0)
                form.TypeList[c.account - 1]->setCurrentIndex(c.chosen);
        }
        form.BitBtn1->click();
    }
    for (const Case &c : cases)
        EXPECT_EQ(account(c.account, "Natura").toInt(), c.saved) << c.account;

    Table &chart = *fd().Table1;
    chart.Open();
    data::fillPaySheetColumns(chart);
    EXPECT_EQ(data::PaySheetColumns[1].moneyFlag, 0);
    EXPECT_EQ(data::PaySheetColumns[14].moneyFlag, 1);
}

TEST_F(LevyFixture, AccountTypeCancelStoresNothing)
{
    setAccount(1, {{"Natura", 1}});
    {
        TFormAccountTypeSetup form;
        form.TypeList[0]->setCurrentIndex(2);
        form.BitBtn2->click();
    }
    EXPECT_EQ(account(1, "Natura").toInt(), 1);
    EXPECT_FALSE(fd().Table1->Active());
}

// ---------------------------------------------------------------- account names

TEST_F(LevyFixture, NamesAndUnitsAreStoredCutToTheirFieldsAndApplied)
{
    setEveryAccount({{"Eenh", "Uur"}});
    addSheet(1, false);
    addSheet(2, true);
    {
        TFormAccountName form;
        EXPECT_TRUE(form.UnitEdit[2]->isReadOnly());
        EXPECT_FALSE(form.UnitEdit[3]->isReadOnly());
        form.NameEdit[0]->setText(QStringLiteral("Basiese loon vir die maand"));  // 26 characters
        form.NameEdit[12]->setText(QString());
        form.UnitEdit[4]->setText(QStringLiteral("Stukwerkeenheid"));
        form.BitBtn3->click();
    }
    EXPECT_EQ(account(1, "Beskrywing").toString(), "Basiese loon vir die");
    EXPECT_EQ(account(5, "Eenh").toString(), "Stukwerkee");
    EXPECT_EQ(account(1, "Eenh").toString(), "Uur");
    EXPECT_EQ(sheet(1, "Beskr1"), "Basiese loon vir die");
    EXPECT_EQ(sheet(1, "ABeskr3"), "");
    EXPECT_EQ(sheet(1, "Kode01"), "9001");  // only names travel
    EXPECT_EQ(sheet(2, "Beskr1"), "Oud 1");
    EXPECT_EQ(sheet(2, "ABeskr3"), "Oud 13");

    Table &chart = *fd().Table1;
    chart.Open();
    data::fillPaySheetColumns(chart);
    EXPECT_EQ(data::PaySheetColumns.descriptions[0], "Basiese loon vir die");
    EXPECT_EQ(data::PaySheetColumns.units[4], "Stukwerkee");
}

// Rows follow the chart's order: with account 5 missing, row 5 is account 6
// and row 20 stays empty, which Apply writes into the last deduction slot.
TEST_F(LevyFixture, NamesFollowTheChartOrderAcrossAGap)
{
    for (int no = 1; no <= data::kAccountCount; ++no)
        setAccount(no, {{"Beskrywing", QStringLiteral("Rek %1").arg(no)}});
    removeAccount(5);
    addSheet(1, false);
    {
        TFormAccountName form;
        EXPECT_EQ(form.NameEdit[4]->text(), "Rek 6");
        EXPECT_EQ(form.NameEdit[19]->text(), "");
        form.NameEdit[4]->setText(QStringLiteral("Ses"));
        form.BitBtn3->click();
    }
    EXPECT_EQ(account(6, "Beskrywing").toString(), "Ses");
    EXPECT_EQ(sheet(1, "Beskr5"), "Ses");
    EXPECT_EQ(sheet(1, "ABeskr9"), "Rek 20");
    EXPECT_EQ(sheet(1, "ABeskr10"), "");
}

TEST_F(LevyFixture, NamesCancelStoresNothing)
{
    setAccount(1, {{"Beskrywing", "Loon"}});
    addSheet(1, false);
    {
        TFormAccountName form;
        form.NameEdit[0]->setText(QStringLiteral("Ander"));
        form.BitBtn2->click();
    }
    EXPECT_EQ(account(1, "Beskrywing").toString(), "Loon");
    EXPECT_EQ(sheet(1, "Beskr1"), "Oud 1");
}

// ---------------------------------------------------------------- UIF percentages

TEST_F(LevyFixture, UifPercentagesAreStoredAndBadOnesStoreNothing)
{
    setEveryAccount({{"WVF", 0.0}});
    setAccount(1, {{"WVF", 100.0}});
    {
        TFormUIFSetup form;
        EXPECT_EQ(form.PercentEdit[0]->text(), "100");
        form.PercentEdit[1]->setText(QStringLiteral("37.5"));
        form.BitBtn1->click();
        EXPECT_EQ(form.ModalResult(), ui::mrYes);
    }
    EXPECT_EQ(account(2, "WVF").toDouble(), 37.5);
    Table &chart = *fd().Table1;
    chart.Open();
    data::fillPaySheetColumns(chart);
    EXPECT_EQ(data::PaySheetColumns.uifPercentages[1], 37.5);
    chart.Close();

    for (const char *bad : {"", "drie"}) {
        TFormUIFSetup form;
        form.PercentEdit[0]->setText(QStringLiteral("50"));
        form.PercentEdit[9]->setText(QString::fromUtf8(bad));
        EXPECT_THROW(form.BitBtn1Click(), rtl::ConversionError) << bad;
    }
    EXPECT_EQ(account(1, "WVF").toDouble(), 100.0);
}

// ---------------------------------------------------------------- ETI flags

TEST_F(LevyFixture, EtiFlagsAreStoredAsOneOrZero)
{
    setEveryAccount({{"ETI", 0}});
    setAccount(1, {{"ETI", 1}});
    setAccount(4, {{"ETI", 7}});  // neither 1 nor 0: unticked, saved as 0
    {
        TFormETISetup form;
        EXPECT_TRUE(form.CheckBox[0]->isChecked());
        EXPECT_FALSE(form.CheckBox[3]->isChecked());
        form.CheckBox[19]->setChecked(true);
        form.BitBtn2->click();
    }
    EXPECT_EQ(account(20, "ETI").toInt(), 0);
    EXPECT_EQ(account(4, "ETI").toInt(), 7);  // Cancel stored nothing
    {
        TFormETISetup form;
        form.CheckBox[0]->setChecked(false);
        form.CheckBox[19]->setChecked(true);
        form.BitBtn1->click();
        EXPECT_EQ(form.ModalResult(), ui::mrYes);
    }
    const std::pair<int, int> flags[] = {{1, 0}, {4, 0}, {20, 1}, {10, 0}};
    for (auto [no, flag] : flags)
        EXPECT_EQ(account(no, "ETI").toInt(), flag) << no;
}

// ---------------------------------------------------------------- the hub

TEST_F(LevyFixture, EachHubButtonOpensItsFormAndTheHubComesBack)
{
    const std::pair<void (TFormAccoutsSetup::*)(), const char *> buttons[] = {
        {&TFormAccoutsSetup::Button1Click, "Account Name"},   {&TFormAccoutsSetup::Button9Click, "Account Type Setup"},
        {&TFormAccoutsSetup::Button4Click, "PAYE Setup"},     {&TFormAccoutsSetup::Button2Click, "SDL Setup"},
        {&TFormAccoutsSetup::Button3Click, "UIF Setup"},      {&TFormAccoutsSetup::Button5Click, "ETI Setup"},
        {&TFormAccoutsSetup::Button7Click, "ETI Calc Setup"},
    };
    for (auto [click, caption] : buttons) {
        QString shown;
        bool hubHidden = false;
        payroll().onModal([&](ui::Form &f) -> int {
            if (auto *hub = dynamic_cast<TFormAccoutsSetup *>(&f)) {
                (hub->*click)();
                EXPECT_FALSE(hub->hiddenBehindChild());
                return ui::mrClose;
            }
            shown = f.Caption();
            auto *hub = dynamic_cast<TFormAccoutsSetup *>(f.parentWidget());
            hubHidden = hub && hub->hiddenBehindChild();
            return ui::mrCancel;
        });
        showAccountsSetup(nullptr);
        EXPECT_EQ(shown, QString::fromUtf8(caption));
        EXPECT_TRUE(hubHidden) << caption;
        EXPECT_FALSE(fd().Table1->Active()) << caption;
    }
}

}  // namespace
}  // namespace kv::setup::test
