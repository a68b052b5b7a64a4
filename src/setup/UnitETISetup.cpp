#include "setup/UnitETISetup.h"

#include "data/AccountSlots.h"
#include "data/Unitdata.h"
#include "platform/store/Field.h"
#include "platform/store/Table.h"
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

namespace {

data::TFormdata &fd() { return *data::Formdata; }

template <typename Fn>
void forEachChartAccount(Fn fn)
{
    Table &accounts = *fd().Table1;
    for (accounts.First(); !accounts.Eof(); accounts.Next()) {
        const int number = accounts.FieldByName(QStringLiteral("No")).AsInteger();
        if (number >= 1 && number <= data::kAccountCount)
            fn(number, accounts);
    }
}

}  // namespace

TFormETISetup::TFormETISetup(QWidget *parent) : kv::ui::Form(parent)
{
    setObjectName(QStringLiteral("FormETISetup"));
    SetCaption(QStringLiteral("ETI Setup"));
    buildControls();
    FormCreate();
}

TFormETISetup::~TFormETISetup()
{
    if (!m_closed)
        kv::ui::guarded(this, [this] { FormClose(); });
}

void TFormETISetup::buildControls()
{
    auto *top = new QVBoxLayout(this);
    auto *columns = new QHBoxLayout;
    for (int block = 0; block < 2; ++block) {
        QWidget *panel = block == 0 ? new QGroupBox(QStringLiteral("ETI Accounts"), this) : new QWidget(this);
        auto *grid = new QGridLayout(panel);
        grid->addWidget(new QLabel(QStringLiteral("Account Number"), panel), 0, 0);
        grid->addWidget(new QLabel(QStringLiteral("Account"), panel), 0, 1);
        for (int i = 0; i < 10; ++i) {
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
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    BitBtn1 = new QPushButton(QStringLiteral("Save Changes"), this);
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("Cancel"), this);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    top->addLayout(buttons);
    SetCancelButton(BitBtn2);
    kv::ui::connectGuarded(BitBtn1, &QPushButton::clicked, this, &TFormETISetup::BitBtn1Click);
    kv::ui::connectGuarded(BitBtn2, &QPushButton::clicked, this, &TFormETISetup::BitBtn2Click);
}

void TFormETISetup::FormCreate()
{
    Table &accounts = *fd().Table1;
    if (!accounts.Active()) {
        accounts.Open();
        m_openedAccounts = true;
    }
    forEachChartAccount([this](int account, Table &record) {
        CheckBox[account - 1]->setText(record.FieldByName(QStringLiteral("Beskrywing")).AsString());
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
    SetModalResult(kv::ui::mrYes);
}

void TFormETISetup::BitBtn2Click() { SetModalResult(kv::ui::mrCancel); }

void TFormETISetup::FormClose()
{
    if (m_closed)
        return;
    m_closed = true;
    if (m_openedAccounts)
        fd().Table1->Close();
}

void TFormETISetup::done(int result)
{
    kv::ui::guarded(this, [this] { FormClose(); });
    kv::ui::Form::done(result);
}

void showETISetup(QWidget *parent)
{
    TFormETISetup form(parent);
    form.ShowModal();
}

}  // namespace kv::setup
