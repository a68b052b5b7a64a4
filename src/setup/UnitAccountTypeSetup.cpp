/*
 * Lets the user choose, for each account, one of three ways it is paid, and stores the choice in
 * `Natura`. List positions differ from the stored numbers, so FormCreate converts with
 * natureListIndex and BitBtn1Click converts back with naturaOfListIndex, the pair shared with the
 * single-account form. Both walks find the label and list by account number, at index account - 1.
 * An empty selection stands for a value the lists cannot show, and the save passes over it.
 */
#include "setup/UnitAccountTypeSetup.h"

#include "data/AccountSlots.h"
#include "platform/store/Field.h"
#include "platform/store/Table.h"
#include "platform/ui/ErrorDisplay.h"
#include "setup/URekOpstel.h"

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

// Minimum width in pixels of the opened list only, so the long earnings texts can be read without
// widening the boxes in the grid.
constexpr int kDropDownWidth = 450;

}  // namespace

// The order of the texts is tied to natureListIndex and naturaOfListIndex: position 0 is stored as
// 1, position 1 as 0 and position 2 as 2. Reordering the items here alone would change the meaning
// of what is saved.
QStringList accountTypeItems(int account)
{
    if (isEarningAccount(account))
        return {QStringLiteral("The earnings are compensated with MONEY"),
                QStringLiteral("The earnings are compensated in NATURA"),
                QStringLiteral("The earnings are an EMPLOYER CONTRIBUTION")};
    return {QStringLiteral("Cash deduction"), QStringLiteral("Payed externally"), QStringLiteral("Paid by employer")};
}

TFormAccountTypeSetup::TFormAccountTypeSetup(QWidget *parent) : ChartForm(parent)
{
    setObjectName(QStringLiteral("FormAccountTypeSetup"));
    SetCaption(QStringLiteral("Account Type Setup"));
    buildControls();
    FormCreate();
}

void TFormAccountTypeSetup::buildControls()
{
    auto *top = new QVBoxLayout(this);
    top->addWidget(new QLabel(QStringLiteral("Accounts"), this));
    auto *blocks = new QHBoxLayout;
    for (int block = 0; block < 2; ++block) {
        auto *grid = new QGridLayout;
        addHeadings(grid, this, {"Acc", "Account", "Pay Account as Follows"});
        for (int i = 0; i < 10; ++i) {
            // Account numbers run on through the second block: block 1 with i 4 is account 15,
            // held at index 14.
            const int account = block * 10 + i + 1;
            AccountName[account - 1] = new QLabel(this);
            auto *list = new QComboBox(this);
            list->addItems(accountTypeItems(account));
            TypeList[account - 1] = list;
            grid->addWidget(new QLabel(QString::number(account), this), i + 1, 0);
            grid->addWidget(AccountName[account - 1], i + 1, 1);
            grid->addWidget(list, i + 1, 2);
        }
        blocks->addLayout(grid);
    }
    top->addLayout(blocks);
    BitBtn2 = new QPushButton(QStringLiteral("Cancel"), this);
    BitBtn1 = new QPushButton(QStringLiteral("Save Changes"), this);
    addOkCancelRow(top, BitBtn1, BitBtn2);
    SetCancelButton(BitBtn2);
    // The form closes only after the save has returned; an exception from BitBtn1Click skips
    // SetModalResult.
    kv::ui::connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] {
        BitBtn1Click();
        SetModalResult(kv::ui::mrOk);
    });
    kv::ui::connectGuarded(BitBtn2, &QPushButton::clicked, this, [this] { SetModalResult(kv::ui::mrCancel); });
}

void TFormAccountTypeSetup::FormCreate()
{
    for (QComboBox *list : TypeList) {
        list->view()->setMinimumWidth(kDropDownWidth);
        // A QComboBox selects its first item once items are added. Clearing it keeps an account
        // that the walk below does not reach from looking as if "MONEY" or "Cash deduction" were
        // stored.
        list->setCurrentIndex(-1);
    }
    keepOpen(chartTable());
    forEachChartAccount([this](int account, Table &record) {
        AccountName[account - 1]->setText(accountName(record));
        // A null field is tested before it is read as a number, so that it shows no selection
        // instead of passing for a stored value.
        const store::Field &natura = record.FieldByName(QStringLiteral("Natura"));
        TypeList[account - 1]->setCurrentIndex(natura.IsNull() ? -1 : natureListIndex(natura.AsInteger()));
    });
}

void TFormAccountTypeSetup::BitBtn1Click()
{
    forEachChartAccount([this](int account, Table &record) {
        const int natura = naturaOfListIndex(TypeList[account - 1]->currentIndex());
        // Zero is a valid value (in kind or paid externally), so only a negative result means that
        // nothing is selected. The return ends the callback for this account alone, before Edit(),
        // and leaves its record untouched.
        if (natura < 0)
            return;
        record.Edit();
        record.FieldByName(QStringLiteral("Natura")).SetAsInteger(natura);
        record.Post();
    });
}

void showAccountTypeSetup(QWidget *parent) { showModalForm<TFormAccountTypeSetup>(parent); }

}  // namespace kv::setup
