#include "setup/UnitAccountName.h"

#include "data/AccountSlots.h"
#include "data/Unitdata.h"
#include "platform/store/Database.h"
#include "platform/store/Field.h"
#include "platform/store/Table.h"
#include "platform/ui/ErrorDisplay.h"
#include "setup/UnitPAYESetup.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv::setup {

using store::Table;
using namespace data;

namespace {

data::TFormdata &fd() { return *data::Formdata; }

// The first twenty account records in number order: fn(row 1 to 20, record).
template <typename Fn>
void forEachRow(Fn fn)
{
    Table &accounts = *fd().Table1;
    int row = 0;
    for (accounts.First(); !accounts.Eof() && row < kAccountCount; accounts.Next())
        fn(++row, accounts);
}

}  // namespace

TFormAccountName::TFormAccountName(QWidget *parent) : kv::ui::Form(parent)
{
    setObjectName(QStringLiteral("FormAccountName"));
    SetCaption(QStringLiteral("Account Name"));
    buildControls();
    FormCreate();
}

TFormAccountName::~TFormAccountName()
{
    if (!m_closed)
        kv::ui::guarded(this, [this] { FormClose(); });
}

void TFormAccountName::buildControls()
{
    auto *top = new QVBoxLayout(this);
    auto *panels = new QHBoxLayout;
    for (int block = 0; block < 2; ++block) {
        const bool earnings = block == 0;
        auto *panel = new QGroupBox(earnings ? QStringLiteral("Earning Accounts") : QStringLiteral("Deduction Accounts"),
                                    this);
        auto *grid = new QGridLayout(panel);
        grid->addWidget(new QLabel(QStringLiteral("Account Number"), panel), 0, 0);
        grid->addWidget(new QLabel(QStringLiteral("Account Name"), panel), 0, 1);
        if (earnings)
            grid->addWidget(new QLabel(QStringLiteral("Unit"), panel), 0, 2);
        for (int i = 0; i < 10; ++i) {
            const int row = block * 10 + i + 1;
            NameEdit[row - 1] = new QLineEdit(panel);
            grid->addWidget(new QLabel(QString::number(row), panel), i + 1, 0);
            grid->addWidget(NameEdit[row - 1], i + 1, 1);
            if (earnings) {
                auto *unit = new QLineEdit(panel);
                if (row <= 3) {
                    unit->setReadOnly(true);
                    unit->setStyleSheet(QStringLiteral("background-color: silver"));
                }
                UnitEdit[row - 1] = unit;
                grid->addWidget(unit, i + 1, 2);
            }
        }
        panels->addWidget(panel);
    }
    top->addLayout(panels);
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
    connectGuarded(BitBtn2, &QPushButton::clicked, this, &TFormAccountName::BitBtn2Click);
}

void TFormAccountName::FormCreate()
{
    Table &accounts = *fd().Table1;
    if (!accounts.Active()) {
        accounts.Open();
        m_openedAccounts = true;
    }
    forEachRow([this](int row, Table &record) {
        NameEdit[row - 1]->setText(record.FieldByName(QStringLiteral("Beskrywing")).AsString());
        if (row <= kEarningAccounts)
            UnitEdit[row - 1]->setText(record.FieldByName(QStringLiteral("Eenh")).AsString());
    });
}

void TFormAccountName::BitBtn1Click()
{
    forEachRow([this](int row, Table &record) {
        record.Edit();
        record.FieldByName(QStringLiteral("Beskrywing")).SetAsString(NameEdit[row - 1]->text());
        if (row <= kEarningAccounts)
            record.FieldByName(QStringLiteral("Eenh")).SetAsString(UnitEdit[row - 1]->text());
        record.Post();
    });
}

void TFormAccountName::BitBtn2Click() { SetModalResult(kv::ui::mrCancel); }

// Save and the pass into the pay sheets are one change of the payroll. The
// slot descriptions take the names as the chart stores them (cut to 20).
void TFormAccountName::BitBtn3Click()
{
    store::Transaction transaction(fd().Table1->database());
    BitBtn1Click();
    applyToGeneralPaySheets([this](store::DataSet &sheet) {
        for (int row = 1; row <= kAccountCount; ++row)
            sheet.FieldByName(slotDescriptionField(row)).SetAsString(NameEdit[row - 1]->text());
    });
    transaction.commit();
}

void TFormAccountName::FormClose()
{
    if (m_closed)
        return;
    m_closed = true;
    if (m_openedAccounts)
        fd().Table1->Close();
}

void TFormAccountName::done(int result)
{
    kv::ui::guarded(this, [this] { FormClose(); });
    kv::ui::Form::done(result);
}

void showAccountName(QWidget *parent)
{
    TFormAccountName form(parent);
    form.ShowModal();
}

}  // namespace kv::setup
