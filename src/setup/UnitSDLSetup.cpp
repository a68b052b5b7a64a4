#include "setup/UnitSDLSetup.h"

#include "data/AccountSlots.h"
#include "data/Unitdata.h"
#include "platform/ini/IniFile.h"
#include "platform/store/Field.h"
#include "platform/store/Table.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorDisplay.h"
#include "setup/SetupSettings.h"

#include <QCheckBox>
#include <QDir>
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

const QString kPercentSection = QStringLiteral("SkillSPer");
const QString kAccountsSection = QStringLiteral("REKENINGE");

QString rekKey(int entry) { return QStringLiteral("REK%1").arg(entry); }

}  // namespace

QString skillsIniPath()
{
    return QDir(fd().Table1->DatabaseName()).filePath(QStringLiteral("skills.ini"));
}

TFormSDLSetup::TFormSDLSetup(QWidget *parent) : kv::ui::Form(parent)
{
    setObjectName(QStringLiteral("FormSDLSetup"));
    SetCaption(QStringLiteral("SDL Setup"));
    buildControls();
    FormCreate();
}

TFormSDLSetup::~TFormSDLSetup()
{
    if (!m_closed)
        kv::ui::guarded(this, [this] { FormClose(); });
}

void TFormSDLSetup::buildControls()
{
    auto *top = new QVBoxLayout(this);
    auto *panel = new QGroupBox(QStringLiteral("SDL Accounts"), this);
    auto *grid = new QGridLayout(panel);
    grid->addWidget(new QLabel(QStringLiteral("Account Number"), panel), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Account"), panel), 0, 1);
    for (int n = 1; n <= data::kEarningAccounts; ++n) {
        CheckBox[n - 1] = new QCheckBox(panel);
        grid->addWidget(new QLabel(QString::number(n), panel), n, 0);
        grid->addWidget(CheckBox[n - 1], n, 1);
    }
    grid->addWidget(new QLabel(QStringLiteral("Select the accounts  that are liable to SDL"), panel), 11, 0, 1, 2);
    top->addWidget(panel);
    auto *percent = new QHBoxLayout;
    percent->addWidget(new QLabel(QStringLiteral("Skills %"), this));
    Edit1 = new QLineEdit(QStringLiteral("1"), this);
    percent->addWidget(Edit1);
    top->addLayout(percent);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    BitBtn1 = new QPushButton(QStringLiteral("Save Changes"), this);
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("Cancel"), this);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    top->addLayout(buttons);
    SetCancelButton(BitBtn2);
    kv::ui::connectGuarded(BitBtn1, &QPushButton::clicked, this, &TFormSDLSetup::BitBtn1Click);
    kv::ui::connectGuarded(BitBtn2, &QPushButton::clicked, this, &TFormSDLSetup::BitBtn2Click);
}

void TFormSDLSetup::FormCreate()
{
    Table &accounts = *fd().Table1;
    if (!accounts.Active()) {
        accounts.Open();
        m_openedAccounts = true;
    }
    for (accounts.First(); !accounts.Eof(); accounts.Next()) {
        const int number = accounts.FieldByName(QStringLiteral("No")).AsInteger();
        if (data::isEarningAccount(number))
            CheckBox[number - 1]->setText(accounts.FieldByName(QStringLiteral("Beskrywing")).AsString());
    }
    const ini::IniFile skills(skillsIniPath());
    Edit1->setText(skills.ReadString(kPercentSection, QStringLiteral("PER"), QStringLiteral("1")));
    for (int i = 0; i < data::kEarningAccounts; ++i)
        CheckBox[i]->setChecked(skills.ReadBool(kAccountsSection, rekKey(i), true));
}

void TFormSDLSetup::BitBtn1Click()
{
    double percent = 0;
    if (!isPositiveNumber(Edit1->text(), &percent) || percent > 100) {
        ui::MessageDlg(QStringLiteral("The SDL percentage must be a number greater than 0 and not above 100."),
                       ui::mtError, ui::mbOK);
        return;
    }
    ini::IniFile skills(skillsIniPath());
    skills.WriteString(kPercentSection, QStringLiteral("PER"), Edit1->text());
    for (int i = 0; i < data::kAccountCount; ++i)
        skills.WriteBool(kAccountsSection, rekKey(i), i < data::kEarningAccounts && CheckBox[i]->isChecked());
    SetModalResult(kv::ui::mrYes);
}

void TFormSDLSetup::BitBtn2Click() { SetModalResult(kv::ui::mrCancel); }

void TFormSDLSetup::FormClose()
{
    if (m_closed)
        return;
    m_closed = true;
    if (m_openedAccounts)
        fd().Table1->Close();
}

void TFormSDLSetup::done(int result)
{
    kv::ui::guarded(this, [this] { FormClose(); });
    kv::ui::Form::done(result);
}

void showSDLSetup(QWidget *parent)
{
    TFormSDLSetup form(parent);
    form.ShowModal();
}

}  // namespace kv::setup
