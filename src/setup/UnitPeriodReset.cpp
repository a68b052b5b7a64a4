#include "setup/UnitPeriodReset.h"

#include "data/Unitdata.h"
#include "platform/store/Field.h"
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

data::TFormdata &fd() { return *data::Formdata; }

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

}  // namespace

int resetItemsOffered(int row)
{
    if (row == 1)
        return 7;
    return isEarningAccount(row) ? 6 : 4;
}

TFormPeriodReset::TFormPeriodReset(QWidget *parent) : kv::ui::Form(parent)
{
    setObjectName(QStringLiteral("FormPeriodReset"));
    SetCaption(QStringLiteral("Period Reset"));
    buildControls();
    FormCreate();
}

TFormPeriodReset::~TFormPeriodReset()
{
    FormClose();
}

void TFormPeriodReset::buildControls()
{
    auto *top = new QVBoxLayout(this);
    top->addWidget(new QLabel(QStringLiteral("Accounts"), this));
    auto *blocks = new QHBoxLayout;
    for (int block = 0; block < 2; ++block) {
        auto *grid = new QGridLayout;
        grid->addWidget(new QLabel(QStringLiteral("Acc"), this), 0, 0);
        grid->addWidget(new QLabel(QStringLiteral("Account"), this), 0, 1);
        grid->addWidget(new QLabel(QStringLiteral("Reset Account as follows"), this), 0, 2);
        for (int i = 0; i < 10; ++i) {
            const int row = block * 10 + i + 1;
            AccountNumber[row - 1] = new QLabel(QString::number(row), this);
            AccountName[row - 1] = new QLabel(this);
            auto *list = new QComboBox(this);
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
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    BitBtn2 = new QPushButton(QStringLiteral("Cancel"), this);
    BitBtn1 = new QPushButton(QStringLiteral("Save Changes"), this);
    BitBtn3 = new QPushButton(QStringLiteral("Apply Changes to Payslips"), this);
    BitBtn3->setDefault(true);
    buttons->addWidget(BitBtn2);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn3);
    top->addLayout(buttons);
    SetCancelButton(BitBtn2);

    using kv::ui::connectGuarded;
    connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] {
        BitBtn1Click();
        SetModalResult(kv::ui::mrOk);
    });
    connectGuarded(BitBtn3, &QPushButton::clicked, this, [this] {
        BitBtn3Click();
        SetModalResult(kv::ui::mrOk);
    });
    connectGuarded(BitBtn2, &QPushButton::clicked, this, [this] { SetModalResult(kv::ui::mrCancel); });
}

template <typename Fn>
void TFormPeriodReset::forEachRow(Fn fn)
{
    Table &accounts = *fd().Table1;
    int row = 0;
    for (accounts.First(); !accounts.Eof() && row < kAccountCount; accounts.Next())
        fn(++row, accounts);
}

void TFormPeriodReset::FormCreate()
{
    for (QComboBox *list : ResetList)
        list->view()->setMinimumWidth(kDropDownWidth);
    Table &accounts = *fd().Table1;
    if (!accounts.Active()) {
        accounts.Open();
        m_openedAccounts = true;
    }
    for (QComboBox *list : ResetList)
        list->setCurrentIndex(-1);
    forEachRow([this](int row, Table &account) {
        AccountName[row - 1]->setText(account.FieldByName(QStringLiteral("Beskrywing")).AsString());
        const store::Field &vaste = account.FieldByName(QStringLiteral("Vaste"));
        QComboBox *list = ResetList[row - 1];
        if (!vaste.IsNull() && vaste.AsInteger() >= 0 && vaste.AsInteger() < list->count())
            list->setCurrentIndex(vaste.AsInteger());
    });
}

void TFormPeriodReset::BitBtn1Click()
{
    forEachRow([this](int row, Table &account) {
        const int rule = ResetList[row - 1]->currentIndex();
        if (rule < 0)
            return;
        account.Edit();
        account.FieldByName(QStringLiteral("Vaste")).SetAsInteger(rule);
        account.Post();
    });
}

void TFormPeriodReset::BitBtn3Click()
{
    Table &sheets = *fd().Table16;
    const bool openedSheets = !sheets.Active();
    if (openedSheets)
        sheets.Open();
    struct CloseSheets {
        Table &sheets;
        bool opened;
        ~CloseSheets()
        {
            if (opened)
                sheets.Close();
        }
    } closer{sheets, openedSheets};
    forEachRow([this, &sheets](int row, Table &account) {
        const int rule = ResetList[row - 1]->currentIndex();
        if (rule < 0)
            return;
        account.Edit();
        account.FieldByName(QStringLiteral("Vaste")).SetAsInteger(rule);
        account.Post();
        const QString slotRule = slotRuleField(row);
        for (sheets.First(); !sheets.Eof(); sheets.Next()) {
            if (!followsChart(sheets))
                continue;
            sheets.Edit();
            sheets.FieldByName(slotRule).SetAsInteger(rule);
            sheets.Post();
        }
    });
}

void TFormPeriodReset::FormClose()
{
    if (m_closed)
        return;
    m_closed = true;
    if (m_openedAccounts)
        fd().Table1->Close();
}

void TFormPeriodReset::done(int result)
{
    kv::ui::guarded(this, [this] { FormClose(); });
    kv::ui::Form::done(result);
}

void showPeriodReset(QWidget *parent)
{
    TFormPeriodReset form(parent);
    form.ShowModal();
}

}  // namespace kv::setup
