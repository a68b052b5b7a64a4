/*
 * Shows a percentage and one check box per earning account, loads them from an ini file and writes
 * them back on saving. The constructor builds the controls before FormCreate fills them from the
 * chart table and the file. Nothing is written until the percentage has passed its check, so a
 * refused save leaves the file as it was.
 */
#include "setup/UnitSDLSetup.h"

#include "data/AccountSlots.h"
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

const QString kPercentSection = QStringLiteral("SkillSPer");
const QString kAccountsSection = QStringLiteral("REKENINGE");

// Entries count from 0, so account 1 is stored under REK0.
QString rekKey(int entry) { return QStringLiteral("REK%1").arg(entry); }

}  // namespace

QString skillsIniPath()
{
    return QDir(chartTable().DatabaseName()).filePath(QStringLiteral("skills.ini"));
}

TFormSDLSetup::TFormSDLSetup(QWidget *parent) : ChartForm(parent)
{
    setObjectName(QStringLiteral("FormSDLSetup"));
    SetCaption(QStringLiteral("SDL Setup"));
    buildControls();
    FormCreate();
}

void TFormSDLSetup::buildControls()
{
    auto *top = new QVBoxLayout(this);
    auto *panel = new QGroupBox(QStringLiteral("SDL Accounts"), this);
    auto *grid = new QGridLayout(panel);
    addHeadings(grid, panel, {"Account Number", "Account"});
    // Row 0 holds the headings, so account n sits in row n while its box has index n - 1.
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
    BitBtn1 = new QPushButton(QStringLiteral("Save Changes"), this);
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("Cancel"), this);
    addOkCancelRow(top, BitBtn1, BitBtn2);
    SetCancelButton(BitBtn2);
    kv::ui::connectGuarded(BitBtn1, &QPushButton::clicked, this, &TFormSDLSetup::BitBtn1Click);
    kv::ui::connectGuarded(BitBtn2, &QPushButton::clicked, this, &TFormSDLSetup::BitBtn2Click);
}

void TFormSDLSetup::FormCreate()
{
    // The chart table is opened before its account names are put on the boxes.
    keepOpen(chartTable());
    showEarningAccountNames(CheckBox);
    const ini::IniFile skills(skillsIniPath());
    Edit1->setText(skills.ReadString(kPercentSection, QStringLiteral("PER"), QStringLiteral("1")));
    // The function at the end supplies the default: an account without a key in the file starts
    // ticked.
    readChecks(skills, kAccountsSection, CheckBox, rekKey, [](int) { return true; });
}

void TFormSDLSetup::BitBtn1Click()
{
    double percent = 0;
    // 0 and 100.5 are refused, 100 is accepted. The number serves only this test; the text is
    // stored as typed.
    if (!isPositiveNumber(Edit1->text(), &percent) || percent > 100) {
        ui::MessageDlg(QStringLiteral("The SDL percentage must be a number greater than 0 and not above 100."),
                       ui::mtError, ui::mbOK);
        return;
    }
    ini::IniFile skills(skillsIniPath());
    skills.WriteString(kPercentSection, QStringLiteral("PER"), Edit1->text());
    // Runs past the boxes to the other accounts. From i = 10 on, the comparison is false and stops
    // the expression before CheckBox is read out of range, so false is written.
    for (int i = 0; i < data::kAccountCount; ++i)
        skills.WriteBool(kAccountsSection, rekKey(i), i < data::kEarningAccounts && CheckBox[i]->isChecked());
    SetModalResult(kv::ui::mrYes);
}

void TFormSDLSetup::BitBtn2Click() { SetModalResult(kv::ui::mrCancel); }

void showSDLSetup(QWidget *parent) { showModalForm<TFormSDLSetup>(parent); }

}  // namespace kv::setup
