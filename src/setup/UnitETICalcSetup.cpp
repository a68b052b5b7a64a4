/*
 * Edits how the ETI hours are filled: the chosen option, the earnings accounts that count, and a
 * view of the hours-per-day factor. These settings live in three INI files, not in the chart,
 * which is opened only to caption the check boxes. FormCreate reads the files into the controls
 * and BitBtn1Click writes them back before closing with mrOk, while Cancel closes without writing.
 * The radio buttons' group ids are the very numbers stored, so their order is part of the file
 * format.
 */
#include "setup/UnitETICalcSetup.h"

#include "data/AccountSlots.h"
#include "data/Globals.h"
#include "platform/ini/IniFile.h"
#include "platform/store/DataSetGuards.h"
#include "platform/ui/ErrorDisplay.h"
#include "setup/ChartForm.h"
#include "setup/SetupSettings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kv::setup {

namespace {

// Section and key names as they stand in the INI files; changing one would make the values already
// stored under it unreachable.
const QString kVerdienste = QStringLiteral("Verdienste");
const QString kEtiCol = QStringLiteral("ETICol");
const QString kOption = QStringLiteral("Option");
const QString kReset = QStringLiteral("RESET");
const QString kDeeltal = QStringLiteral("DEELTAL");
// Position of "Ignore" among the three options, used when no option has been stored yet.
constexpr int kIgnore = 2;

// Each call builds a new IniFile from the path, so no open file object is kept between the load
// and the save.
ini::IniFile pieceWorkSetup() { return ini::IniFile(payrollSettingsFile(QStringLiteral("PieceWorkSetup.ini"))); }
ini::IniFile resetIni() { return ini::IniFile(payrollSettingsFile(QStringLiteral("RESET.INI"))); }

// Box i (0 to 10) is key i + 1: accounts 1 to 10, then the piecework hours.
QString verdiensteKey(int box) { return QString::number(box + 1); }

}  // namespace

// The path is put together on each call, so it follows the current value of ProgramFolder.
QString earningAccountsIniPath()
{
    return QDir(data::ProgramFolder).filePath(QStringLiteral("EarningAccounts.ini"));
}

TFormETICalcSetup::TFormETICalcSetup(QWidget *parent) : kv::ui::Form(parent)
{
    setObjectName(QStringLiteral("FormETICalcSetup"));
    SetCaption(QStringLiteral("ETI Calc Setup"));
    buildControls();
    FormCreate();
}

void TFormETICalcSetup::buildControls()
{
    auto *top = new QVBoxLayout(this);
    RadioGroup1 = new QGroupBox(QStringLiteral("ETI Hours"), this);
    auto *items = new QVBoxLayout(RadioGroup1);
    m_options = new QButtonGroup(this);
    const char *texts[] = {"Fill ETI hours with specific account values", "Fill ETI hours with a number", "Ignore"};
    for (int i = 0; i < 3; ++i) {
        Option[i] = new QRadioButton(QString::fromUtf8(texts[i]), RadioGroup1);
        // The explicit id makes checkedId() return 0, 1 or 2, the number written to the file.
        // Moving a text in the array above would give stored numbers another meaning.
        m_options->addButton(Option[i], i);
        items->addWidget(Option[i]);
    }
    top->addWidget(RadioGroup1);
    auto *number = new QHBoxLayout;
    number->addWidget(new QLabel(QStringLiteral("ETI hours for all employees:"), this));
    Edit1 = new QLineEdit(this);
    number->addWidget(Edit1);
    top->addLayout(number);

    auto *panel = new QWidget(this);
    auto *grid = new QGridLayout(panel);
    grid->addWidget(new QLabel(QStringLiteral("Earnings accounts"), panel), 0, 0);
    for (int i = 0; i < 11; ++i) {
        // Only the eleventh box has a fixed caption; the first ten stay blank until FormCreate has
        // the account names put in.
        CheckBox[i] = new QCheckBox(i < 10 ? QString() : QStringLiteral("PieceWHrs"), panel);
        grid->addWidget(CheckBox[i], i + 1, 0);
    }
    grid->addWidget(new QLabel(QStringLiteral("Hours per day : conversion factor"), panel), 0, 1);
    Edit2 = new QLineEdit(panel);
    Edit2->setReadOnly(true);
    Edit2->setStyleSheet(QStringLiteral("background-color: silver"));
    grid->addWidget(Edit2, 1, 1);
    top->addWidget(panel);

    BitBtn1 = new QPushButton(QStringLiteral("Save Changes"), this);
    BitBtn2 = new QPushButton(QStringLiteral("Cancel"), this);
    addOkCancelRow(top, BitBtn1, BitBtn2);
    SetCancelButton(BitBtn2);
    kv::ui::connectGuarded(BitBtn1, &QPushButton::clicked, this, &TFormETICalcSetup::BitBtn1Click);
    kv::ui::connectGuarded(BitBtn2, &QPushButton::clicked, this, &TFormETICalcSetup::BitBtn2Click);
}

// Gives -1 when no option is checked, as QButtonGroup reports it.
int TFormETICalcSetup::RadioGroupIndex() const { return m_options->checkedId(); }

// Accepts any number, since it comes straight from a file that may hold something else: 1 checks
// the second option, while 7 or -1 leaves all three unchecked.
void TFormETICalcSetup::SetRadioGroupIndex(int index)
{
    if (index >= 0 && index < 3) {
        Option[index]->setChecked(true);
        return;
    }
    // An exclusive group does not let its checked button be unchecked, so exclusivity is lifted
    // for the loop and then restored for the user's next click.
    m_options->setExclusive(false);
    for (QRadioButton *item : Option)
        item->setChecked(false);
    m_options->setExclusive(true);
}

void TFormETICalcSetup::FormCreate()
{
    SetRadioGroupIndex(pieceWorkSetup().ReadInteger(kEtiCol, kOption, kIgnore));
    // Load and save share verdiensteKey, which keeps a box on the same key in both directions.
    readChecks(ini::IniFile(earningAccountsIniPath()), kVerdienste, CheckBox, verdiensteKey, [](int) { return false; });
    // A missing factor is shown as 9, and since that is a positive number, saving then stores it.
    Edit2->setText(resetIni().ReadString(kReset, kDeeltal, QStringLiteral("9")));

    // Guards the chart for the rest of this method only; the names are copied into the captions,
    // so the table is not needed afterwards.
    store::OpenFor open(chartTable());
    showEarningAccountNames(CheckBox);
}

// Three files are written one after another with no transaction around them. An exception skips
// the remaining writes and the closing of the form.
void TFormETICalcSetup::BitBtn1Click()
{
    ini::IniFile accounts(earningAccountsIniPath());
    writeChecks(accounts, kVerdienste, CheckBox, verdiensteKey);
    // The factor cannot be typed here; a stored value that the pay run could
    // not divide by is left for the mandatory settings to put right.
    if (isPositiveNumber(Edit2->text()))
        resetIni().WriteString(kReset, kDeeltal, Edit2->text());
    // With no option checked this stores -1, which the next load again shows as no selection.
    pieceWorkSetup().WriteInteger(kEtiCol, kOption, RadioGroupIndex());
    SetModalResult(kv::ui::mrOk);
}

void TFormETICalcSetup::BitBtn2Click() { SetModalResult(kv::ui::mrCancel); }

void showETICalcSetup(QWidget *parent) { showModalForm<TFormETICalcSetup>(parent); }

}  // namespace kv::setup
