/*
 * Shows the reset rule of twenty accounts as drop-down lists and stores the choices. FormCreate
 * loads each account's `Vaste` into the list of the same row, and both save buttons walk the chart
 * again in that order, so list and account are matched by row. Save writes to the chart only;
 * Apply also copies each rule to the pay sheets that follow the chart.
 */
#include "setup/UnitPeriodReset.h"

#include "data/Unitdata.h"
#include "platform/store/DataSetGuards.h"
#include "platform/ui/ErrorDisplay.h"
#include "data/AccountSlots.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv::setup {

using store::Table;
using namespace data;

namespace {

using data::fd;

// An item's position is the number stored in `Vaste`, so "Keep account as previous period" is 1.
// Reordering would change the meaning of stored rules. Shorter lists take the first items only, so
// an item limited to few rows belongs at the end.
const char *const kItems[] = {
    "Make account zero",
    "Keep account as previous period",
    "Account is calculated according to formula = Tax and UIF",
    "Amount is a loan installment and becomes zero after payment",
    "Keep the rate, but make the quantity zero = Overtime accounts",
    "Keep the quantity, but make the rate zero",
    "Make amount and rate as in personnel file = account no. 1 only",
};

constexpr int kDropDownWidth = 450;
// The characters a closed list shows: the two blocks of ten stand side by
// side on the screen beside the accounts' names; the drop-down shows the
// items whole.
constexpr int kListCharacters = 34;

// Stores the rule chosen in list as the account's `Vaste`; none chosen
// (-1) stores nothing. Returns the rule.
int storeRule(const QComboBox &list, Table &account)
{
    const int rule = list.currentIndex();
    // A blank list leaves the account's stored rule as it was.
    if (rule < 0)
        return rule;
    account.Edit();
    account.FieldByName(QStringLiteral("Vaste")).SetAsInteger(rule);
    account.Post();
    return rule;
}

}  // namespace

int resetItemsOffered(int row)
{
    // Row 1 is tested first because it alone gets the seventh item. No result may exceed the
    // number of items in kItems.
    if (row == 1)
        return 7;
    return isEarningAccount(row) ? 6 : 4;
}

TFormPeriodReset::TFormPeriodReset(QWidget *parent) : ChartForm(parent)
{
    setObjectName(QStringLiteral("FormPeriodReset"));
    SetCaption(QStringLiteral("Period Reset"));
    buildControls();
    FormCreate();
}

void TFormPeriodReset::buildControls()
{
    auto *top = new QVBoxLayout(this);
    top->addWidget(new QLabel(QStringLiteral("Accounts"), this));
    auto *blocks = new QHBoxLayout;
    for (int block = 0; block < 2; ++block) {
        auto *grid = new QGridLayout;
        addHeadings(grid, this, {"Acc", "Account", "Reset Account as follows"});
        for (int i = 0; i < 10; ++i) {
            const int row = block * 10 + i + 1;
            AccountNumber[row - 1] = new QLabel(QString::number(row), this);
            AccountName[row - 1] = new QLabel(this);
            auto *list = new QComboBox(this);
            list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            list->setMinimumContentsLength(kListCharacters);
            for (int item = 0; item < resetItemsOffered(row); ++item)
                list->addItem(QString::fromUtf8(kItems[item]));
            ResetList[row - 1] = list;
            grid->addWidget(AccountNumber[row - 1], i + 1, 0);
            grid->addWidget(AccountName[row - 1], i + 1, 1);
            grid->addWidget(list, i + 1, 2);
        }
        blocks->addLayout(grid);
    }
    top->addLayout(blocks);
    addSaveApplyButtons(top, this, BitBtn2, BitBtn1, BitBtn3, [this] { BitBtn1Click(); }, [this] { BitBtn3Click(); });
}

void TFormPeriodReset::FormCreate()
{
    for (QComboBox *list : ResetList)
        list->view()->setMinimumWidth(kDropDownWidth);
    keepOpen(chartTable());
    // A new combo box selects its first item, which would look like rule 0. Clearing them all
    // leaves a row blank when it has no usable rule.
    for (QComboBox *list : ResetList)
        list->setCurrentIndex(-1);
    forEachChartRow([this](int row, Table &account) {
        AccountName[row - 1]->setText(accountName(account));
        const store::Field &vaste = account.FieldByName(QStringLiteral("Vaste"));
        QComboBox *list = ResetList[row - 1];
        // A rule the row does not offer stays blank: 5 in a list of four items selects nothing,
        // and saving then leaves that 5 in place.
        if (!vaste.IsNull() && vaste.AsInteger() >= 0 && vaste.AsInteger() < list->count())
            list->setCurrentIndex(vaste.AsInteger());
    });
}

void TFormPeriodReset::BitBtn1Click()
{
    forEachChartRow([this](int row, Table &account) { storeRule(*ResetList[row - 1], account); });
}

// Each row's rule goes to the chart first and then, in a full pass over the sheets, into the
// matching slot. With 20 rules and 50 following sheets that makes 1000 sheet posts. Rows without a
// choice skip the pass.
void TFormPeriodReset::BitBtn3Click()
{
    Table &sheets = *fd().Table16;
    store::OpenFor open(sheets);
    forEachChartRow([this, &sheets](int row, Table &account) {
        const int rule = storeRule(*ResetList[row - 1], account);
        if (rule < 0)
            return;
        const QString slotRule = slotRuleField(row);
        for (sheets.First(); !sheets.Eof(); sheets.Next()) {
            // Sheets with settings of their own keep their slot rules.
            if (!followsChart(sheets))
                continue;
            sheets.Edit();
            sheets.FieldByName(slotRule).SetAsInteger(rule);
            sheets.Post();
        }
    });
}

void showPeriodReset(QWidget *parent) { showModalForm<TFormPeriodReset>(parent); }

}  // namespace kv::setup
