#include "setup/UnitAccountTypeSetup.h"

#include "data/AccountSlots.h"
#include "data/Unitdata.h"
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

data::TFormdata &fd() { return *data::Formdata; }

constexpr int kDropDownWidth = 450;

template <typename Fn>
void forEachChartAccount(Fn fn)
{
    Table &accounts = *fd().Table1;
    for (accounts.First(); !accounts.Eof(); accounts.Next()) {
        const int number = accounts.FieldByName(QStringLiteral("No")).AsInteger();
        if (number >= 1 && number <= kAccountCount)
            fn(number, accounts);
    }
}

}  // namespace

QStringList accountTypeItems(int account)
{
    if (isEarningAccount(account))
        return {QStringLiteral("The earnings are compensated with MONEY"),
                QStringLiteral("The earnings are compensated in NATURA"),
                QStringLiteral("The earnings are an EMPLOYER CONTRIBUTION")};
    return {QStringLiteral("Cash deduction"), QStringLiteral("Payed externally"), QStringLiteral("Paid by employer")};
}

TFormAccountTypeSetup::TFormAccountTypeSetup(QWidget *parent) : kv::ui::Form(parent)
{
    setObjectName(QStringLiteral("FormAccountTypeSetup"));
    SetCaption(QStringLiteral("Account Type Setup"));
    buildControls();
    FormCreate();
}

TFormAccountTypeSetup::~TFormAccountTypeSetup()
{
    if (!m_closed)
        kv::ui::guarded(this, [this] { FormClose(); });
}

void TFormAccountTypeSetup::buildControls()
{
    auto *top = new QVBoxLayout(this);
    top->addWidget(new QLabel(QStringLiteral("Accounts"), this));
    auto *blocks = new QHBoxLayout;
    for (int block = 0; block < 2; ++block) {
        auto *grid = new QGridLayout;
        grid->addWidget(new QLabel(QStringLiteral("Acc"), this), 0, 0);
        grid->addWidget(new QLabel(QStringLiteral("Account"), this), 0, 1);
        grid->addWidget(new QLabel(QStringLiteral("Pay Account as Follows"), this), 0, 2);
        for (int i = 0; i < 10; ++i) {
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
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    BitBtn2 = new QPushButton(QStringLiteral("Cancel"), this);
    BitBtn1 = new QPushButton(QStringLiteral("Save Changes"), this);
    buttons->addWidget(BitBtn2);
    buttons->addWidget(BitBtn1);
    top->addLayout(buttons);
    SetCancelButton(BitBtn2);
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
        list->setCurrentIndex(-1);
    }
    Table &accounts = *fd().Table1;
    if (!accounts.Active()) {
        accounts.Open();
        m_openedAccounts = true;
    }
    forEachChartAccount([this](int account, Table &record) {
        AccountName[account - 1]->setText(record.FieldByName(QStringLiteral("Beskrywing")).AsString());
        const store::Field &natura = record.FieldByName(QStringLiteral("Natura"));
        TypeList[account - 1]->setCurrentIndex(natura.IsNull() ? -1 : natureListIndex(natura.AsInteger()));
    });
}

void TFormAccountTypeSetup::BitBtn1Click()
{
    forEachChartAccount([this](int account, Table &record) {
        const int natura = naturaOfListIndex(TypeList[account - 1]->currentIndex());
        if (natura < 0)
            return;
        record.Edit();
        record.FieldByName(QStringLiteral("Natura")).SetAsInteger(natura);
        record.Post();
    });
}

void TFormAccountTypeSetup::FormClose()
{
    if (m_closed)
        return;
    m_closed = true;
    if (m_openedAccounts)
        fd().Table1->Close();
}

void TFormAccountTypeSetup::done(int result)
{
    kv::ui::guarded(this, [this] { FormClose(); });
    kv::ui::Form::done(result);
}

void showAccountTypeSetup(QWidget *parent)
{
    TFormAccountTypeSetup form(parent);
    form.ShowModal();
}

}  // namespace kv::setup
