#include "setup/SkillsF.h"

#include "data/AccountSlots.h"
#include "data/Globals.h"
#include "platform/ini/IniFile.h"
#include "platform/store/DataSetGuards.h"
#include "platform/ui/ErrorDisplay.h"
#include "setup/ChartForm.h"
#include "setup/UnitSDLSetup.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv::setup {

namespace {

const QString kAccountsSection = QStringLiteral("REKENINGE");
const QString kGeneral = QStringLiteral("ALGEMEEN");
const QString kPercentage = QStringLiteral("PERSENTASIE");

// The entries that are kept: the first ten accounts of the list.
int keptEntries(const QListWidget *list) { return std::min(list->count(), data::kEarningAccounts); }

}  // namespace

TSkillsForm::TSkillsForm(QWidget *parent) : kv::ui::Form(parent)
{
    setObjectName(QStringLiteral("SkillsForm"));
    SetCaption(QStringLiteral("Vaardigheidsontwikkeling Heffing"));
    buildControls();
    FormCreate();
}

TSkillsForm::~TSkillsForm() = default;

void TSkillsForm::buildControls()
{
    auto *top = new QVBoxLayout(this);
    auto *percent = new QHBoxLayout;
    Label1 = new QLabel(QStringLiteral("Persentasie:"), this);
    Edit1 = new QLineEdit(this);
    percent->addWidget(Label1);
    percent->addWidget(Edit1);
    top->addLayout(percent);
    Label2 = new QLabel(QStringLiteral("Merk alle rekeninge wat van toepassing is:"), this);
    top->addWidget(Label2);
    CheckListBox1 = new QListWidget(this);
    CheckListBox1->setToolTip(QStringLiteral("Rekening"));
    top->addWidget(CheckListBox1);
    BitBtn1 = new QPushButton(QStringLiteral("Gaan Voort"), this);
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("Kanselleer"), this);
    addOkCancelRow(top, BitBtn1, BitBtn2);
    SetCancelButton(BitBtn2);
    kv::ui::connectGuarded(BitBtn1, &QPushButton::clicked, this, &TSkillsForm::BitBtn1Click);
    kv::ui::connectGuarded(BitBtn2, &QPushButton::clicked, this, &TSkillsForm::BitBtn2Click);
}

void TSkillsForm::toEnglish()
{
    SetCaption(QStringLiteral("Skills Development"));
    Label1->setText(QStringLiteral("Percentage"));
    Label2->setText(QStringLiteral("Select all accounts applicable"));
    CheckListBox1->setToolTip(QStringLiteral("Account"));
    BitBtn1->setText(QStringLiteral("Accept"));
    BitBtn2->setText(QStringLiteral("Cancel"));
}

void TSkillsForm::FormCreate()
{
    {
        store::OpenFor open(chartTable());
        forEachChartRecord([this](store::Table &record) {
            if (accountNumber(record) >= 11)
                return;
            auto *entry = new QListWidgetItem(accountName(record), CheckListBox1);
            entry->setFlags(entry->flags() | Qt::ItemIsUserCheckable);
            entry->setCheckState(Qt::Unchecked);
        });
    }
    if (data::mainWindow().Eng())
        toEnglish();
    fINI = std::make_unique<ini::IniFile>(skillsIniPath());
    LoadSettings();
}

void TSkillsForm::LoadSettings()
{
    for (int i = 0; i < keptEntries(CheckListBox1); ++i)
        CheckListBox1->item(i)->setCheckState(
            fINI->ReadBool(kAccountsSection, QStringLiteral("REK%1").arg(i), true) ? Qt::Checked : Qt::Unchecked);
    Edit1->setText(fINI->ReadString(kGeneral, kPercentage, QStringLiteral("1")));
}

void TSkillsForm::SaveSettings()
{
    for (int i = 0; i < keptEntries(CheckListBox1); ++i)
        fINI->WriteBool(kAccountsSection, QStringLiteral("REK%1").arg(i),
                        CheckListBox1->item(i)->checkState() == Qt::Checked);
    fINI->WriteString(kGeneral, kPercentage, Edit1->text());
}

void TSkillsForm::BitBtn1Click()
{
    SaveSettings();
    SetModalResult(kv::ui::mrOk);
}

void TSkillsForm::BitBtn2Click() { SetModalResult(kv::ui::mrCancel); }

void showSkillsForm(QWidget *parent) { showModalForm<TSkillsForm>(parent); }

}  // namespace kv::setup
