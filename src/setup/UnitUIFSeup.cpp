#include "setup/UnitUIFSeup.h"

#include "data/AccountSlots.h"
#include "data/Unitdata.h"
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

data::TFormdata &fd() { return *data::Formdata; }

template <typename Fn>
void forEachEarningAccount(Fn fn)
{
    Table &accounts = *fd().Table1;
    for (accounts.First(); !accounts.Eof(); accounts.Next()) {
        const int number = accounts.FieldByName(QStringLiteral("No")).AsInteger();
        if (data::isEarningAccount(number))
            fn(number, accounts);
    }
}

}  // namespace

TFormUIFSetup::TFormUIFSetup(QWidget *parent) : kv::ui::Form(parent)
{
    setObjectName(QStringLiteral("FormUIFSetup"));
    SetCaption(QStringLiteral("UIF Setup"));
    buildControls();
    FormCreate();
}

TFormUIFSetup::~TFormUIFSetup()
{
    if (!m_closed)
        kv::ui::guarded(this, [this] { FormClose(); });
}

void TFormUIFSetup::buildControls()
{
    auto *top = new QVBoxLayout(this);
    auto *panel = new QGroupBox(QStringLiteral("UIF Accounts"), this);
    auto *grid = new QGridLayout(panel);
    grid->addWidget(new QLabel(QStringLiteral("Account Number"), panel), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Account"), panel), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("%"), panel), 0, 2);
    for (int n = 1; n <= data::kEarningAccounts; ++n) {
        AccountName[n - 1] = new QLabel(panel);
        PercentEdit[n - 1] = new QLineEdit(panel);
        grid->addWidget(new QLabel(QString::number(n), panel), n, 0);
        grid->addWidget(AccountName[n - 1], n, 1);
        grid->addWidget(PercentEdit[n - 1], n, 2);
    }
    top->addWidget(panel);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    BitBtn1 = new QPushButton(QStringLiteral("Save Changes"), this);
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("Cancel"), this);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    top->addLayout(buttons);
    SetCancelButton(BitBtn2);
    kv::ui::connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] {
        BitBtn1Click();
        SetModalResult(kv::ui::mrYes);
    });
    kv::ui::connectGuarded(BitBtn2, &QPushButton::clicked, this, [this] { SetModalResult(kv::ui::mrCancel); });
}

void TFormUIFSetup::FormCreate()
{
    Table &accounts = *fd().Table1;
    if (!accounts.Active()) {
        accounts.Open();
        m_openedAccounts = true;
    }
    forEachEarningAccount([this](int account, Table &record) {
        AccountName[account - 1]->setText(record.FieldByName(QStringLiteral("Beskrywing")).AsString());
        const store::Field &wvf = record.FieldByName(QStringLiteral("WVF"));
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

void TFormUIFSetup::FormClose()
{
    if (m_closed)
        return;
    m_closed = true;
    if (m_openedAccounts)
        fd().Table1->Close();
}

void TFormUIFSetup::done(int result)
{
    kv::ui::guarded(this, [this] { FormClose(); });
    kv::ui::Form::done(result);
}

void showUIFSetup(QWidget *parent)
{
    TFormUIFSetup form(parent);
    form.ShowModal();
}

}  // namespace kv::setup
