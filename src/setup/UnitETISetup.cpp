/*
 * Lets the user tick the chart accounts that count for ETI and writes the ticks back to the
 * account records. The constructor builds the controls before it loads them, because FormCreate
 * sets captions and ticks on boxes that must already exist. Loading and saving both walk the chart
 * with forEachChartAccount and index CheckBox with account - 1, so box and record are matched by
 * account number and not by row order.
 */
#include "setup/UnitETISetup.h"

#include "platform/ui/ErrorDisplay.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv::setup {

using store::Table;

TFormETISetup::TFormETISetup(QWidget *parent) : ChartForm(parent)
{
    setObjectName(QStringLiteral("FormETISetup"));
    SetCaption(QStringLiteral("ETI Setup"));
    buildControls();
    FormCreate();
}

void TFormETISetup::buildControls()
{
    auto *top = new QVBoxLayout(this);
    auto *columns = new QHBoxLayout;
    for (int block = 0; block < 2; ++block) {
        QWidget *panel = block == 0 ? new QGroupBox(QStringLiteral("ETI Accounts"), this) : new QWidget(this);
        auto *grid = new QGridLayout(panel);
        addHeadings(grid, panel, {"Account Number", "Account"});
        for (int i = 0; i < 10; ++i) {
            // Block 0 covers accounts 1 to 10 and block 1 covers 11 to 20. With block 1 and i = 4
            // the account is 15, held in CheckBox[14] and named CheckBox15.
            const int account = block * 10 + i + 1;
            CheckBox[account - 1] = new QCheckBox(panel);
            CheckBox[account - 1]->setObjectName(QStringLiteral("CheckBox%1").arg(account));
            grid->addWidget(new QLabel(QString::number(account), panel), i + 1, 0);
            grid->addWidget(CheckBox[account - 1], i + 1, 1);
        }
        if (block == 0)
            grid->addWidget(new QLabel(QStringLiteral("Select the accounts that are used in ETI"), panel), 11, 0, 1, 2);
        columns->addWidget(panel);
    }
    top->addLayout(columns);
    BitBtn1 = new QPushButton(QStringLiteral("Save Changes"), this);
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("Cancel"), this);
    addOkCancelRow(top, BitBtn1, BitBtn2);
    SetCancelButton(BitBtn2);
    kv::ui::connectGuarded(BitBtn1, &QPushButton::clicked, this, &TFormETISetup::BitBtn1Click);
    kv::ui::connectGuarded(BitBtn2, &QPushButton::clicked, this, &TFormETISetup::BitBtn2Click);
}

void TFormETISetup::FormCreate()
{
    keepOpen(chartTable());
    forEachChartAccount([this](int account, Table &record) {
        CheckBox[account - 1]->setText(accountName(record));
        // Only the value 1 ticks the box. Any other number shows as unticked and becomes 0 at the
        // next save.
        CheckBox[account - 1]->setChecked(record.FieldByName(QStringLiteral("ETI")).AsInteger() == 1);
    });
}

void TFormETISetup::BitBtn1Click()
{
    forEachChartAccount([this](int account, Table &record) {
        record.Edit();
        record.FieldByName(QStringLiteral("ETI")).SetAsInteger(CheckBox[account - 1]->isChecked() ? 1 : 0);
        record.Post();
    });
    // Set after the whole walk, so a Post that throws does not close the form with mrYes.
    SetModalResult(kv::ui::mrYes);
}

void TFormETISetup::BitBtn2Click() { SetModalResult(kv::ui::mrCancel); }

void showETISetup(QWidget *parent) { showModalForm<TFormETISetup>(parent); }

}  // namespace kv::setup
