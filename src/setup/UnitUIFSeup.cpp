/*
 * Edits one percentage, the field `WVF`, for each earning account of the chart table. The
 * constructor builds a fixed grid of rows and then loads it; saving reads the boxes back into the
 * table. Both directions walk the accounts with forEachEarningAccount, and the account number less
 * one is the index into the label and box arrays, so a row stays tied to its account.
 */
#include "setup/UnitUIFSeup.h"

#include "data/AccountSlots.h"
#include "platform/rtl/NumberParse.h"
#include "platform/rtl/NumberText.h"
#include "platform/store/Field.h"
#include "platform/store/Table.h"
#include "platform/ui/ErrorDisplay.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv::setup {

using store::Table;

namespace {

}  // namespace

TFormUIFSetup::TFormUIFSetup(QWidget *parent) : ChartForm(parent)
{
    setObjectName(QStringLiteral("FormUIFSetup"));
    SetCaption(QStringLiteral("UIF Setup"));
    buildControls();
    // Loading writes through the labels and boxes, which are null until buildControls() has run.
    FormCreate();
}

void TFormUIFSetup::buildControls()
{
    auto *top = new QVBoxLayout(this);
    auto *panel = new QGroupBox(QStringLiteral("UIF Accounts"), this);
    auto *grid = new QGridLayout(panel);
    addHeadings(grid, panel, {"Account Number", "Account"});
    grid->addWidget(new QLabel(QStringLiteral("%"), panel), 0, 2);
    // Grid row 0 holds the headings, so account n sits in row n but at array index n - 1: account
    // 10 is row 10, index 9. The arrays have ten entries, so kEarningAccounts must not exceed 10.
    for (int n = 1; n <= data::kEarningAccounts; ++n) {
        AccountName[n - 1] = new QLabel(panel);
        PercentEdit[n - 1] = new QLineEdit(panel);
        grid->addWidget(new QLabel(QString::number(n), panel), n, 0);
        grid->addWidget(AccountName[n - 1], n, 1);
        grid->addWidget(PercentEdit[n - 1], n, 2);
    }
    top->addWidget(panel);
    BitBtn1 = new QPushButton(QStringLiteral("Save Changes"), this);
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("Cancel"), this);
    addOkCancelRow(top, BitBtn1, BitBtn2);
    SetCancelButton(BitBtn2);
    // The result is set only after BitBtn1Click() returns; an exception from a conversion or a
    // write skips it.
    kv::ui::connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] {
        BitBtn1Click();
        SetModalResult(kv::ui::mrYes);
    });
    kv::ui::connectGuarded(BitBtn2, &QPushButton::clicked, this, [this] { SetModalResult(kv::ui::mrCancel); });
}

void TFormUIFSetup::FormCreate()
{
    keepOpen(chartTable());
    forEachEarningAccount([this](int account, Table &record) {
        AccountName[account - 1]->setText(accountName(record));
        const store::Field &wvf = record.FieldByName(QStringLiteral("WVF"));
        // A null field gives an empty box, which keeps it apart from a stored 0.
        PercentEdit[account - 1]->setText(wvf.IsNull() ? QString() : rtl::FloatToStr(wvf.AsFloat()));
    });
}

// Every box is converted before the first account is written, so a box
// that holds no number (an empty one included) stores nothing at all.
void TFormUIFSetup::BitBtn1Click()
{
    std::array<double, 10> percent{};
    forEachEarningAccount([&](int account, Table &) { percent[account - 1] = rtl::StrToFloat(PercentEdit[account - 1]->text()); });
    forEachEarningAccount([&](int account, Table &record) {
        record.Edit();
        record.FieldByName(QStringLiteral("WVF")).SetAsFloat(percent[account - 1]);
        record.Post();
    });
}

void showUIFSetup(QWidget *parent) { showModalForm<TFormUIFSetup>(parent); }

}  // namespace kv::setup
