/*
 * Edits which hours count towards leave and by which rule leave is earned. The ticks for the hours
 * live in PieceWorkSetup.ini, the rule switches and their numbers in VERWERK.INI. The constructor
 * connects the toggled handlers before FormCreate loads the settings, so loaded values pass
 * through the same rules as clicks. Those rules keep CheckBox1 and CheckBox4 from both staying
 * ticked and show Panel1 only with CheckBox1. The files are written only by BitBtn2Click, after
 * its check of the hours figure.
 */
#include "setup/UnitLeaveSetup.h"

#include "data/AccountSlots.h"
#include "platform/ini/IniFile.h"
#include "platform/store/DataSetGuards.h"
#include "platform/ui/ErrorDisplay.h"
#include "setup/ChartForm.h"
#include "setup/SetupSettings.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv::setup {

namespace {

const QString kPieceWork = QStringLiteral("PieceWork");
const QString kKeuse = QStringLiteral("KEUSE");
const QString kRegister = QStringLiteral("REGISTER");

// The settings path is asked for at each call, so loading and saving each work on a fresh IniFile.
ini::IniFile pieceWorkSetup() { return ini::IniFile(payrollSettingsFile(QStringLiteral("PieceWorkSetup.ini"))); }
ini::IniFile verwerkIni() { return ini::IniFile(payrollSettingsFile(QStringLiteral("VERWERK.INI"))); }

// Box i (0 to 10) is key i + 2: accounts 1 to 10, then the piecework hours.
QString leaveKey(int box) { return QString::number(box + 2); }
// The fallback ticks handed to readChecks: boxes 0 to 2 and box 10, which are keys 2, 3, 4 and 12.
// Box 3, key 5, falls back to unticked.
bool leaveDefault(int box) { return box < 3 || box == 10; }

}  // namespace

TFormLeaveSetup::TFormLeaveSetup(QWidget *parent) : kv::ui::Form(parent)
{
    setObjectName(QStringLiteral("FormLeaveSetup"));
    SetCaption(QStringLiteral("Leave Setup"));
    buildControls();
    FormCreate();
}

void TFormLeaveSetup::buildControls()
{
    auto *top = new QVBoxLayout(this);
    top->addWidget(new QLabel(QStringLiteral("Leave Hours"), this));
    const char *design[] = {"Normal Hrs", "OT1 Hrs", "OT2 Hrs"};
    // Boxes count from 0 and accounts from 1, so box 3 is captioned "Acc 4" and box 9 "Acc 10".
    // FormCreate later passes the same boxes to showEarningAccountNames.
    for (int box = 0; box < 11; ++box) {
        const QString caption = box < 3 ? QString::fromUtf8(design[box])
            : box < 10                  ? QStringLiteral("Acc %1").arg(box + 1)
                                        : QStringLiteral("PieceWork Hrs");
        LeaveHrs[box] = new QCheckBox(caption, this);
        top->addWidget(LeaveHrs[box]);
    }
    auto *rule = new QHBoxLayout;
    CheckBox1 = new QCheckBox(QStringLiteral("One hour leave for every "), this);
    Edit1 = new QLineEdit(QStringLiteral("17"), this);
    rule->addWidget(CheckBox1);
    rule->addWidget(Edit1);
    rule->addWidget(new QLabel(QStringLiteral("hours worked"), this));
    top->addLayout(rule);
    Panel1 = new QWidget(this);
    auto *conversion = new QHBoxLayout(Panel1);
    CheckBox2 = new QCheckBox(QStringLiteral("Convert HOURS leave to DAYS leave"), Panel1);
    Edit2 = new QLineEdit(Panel1);
    // The box stays read-only throughout; CheckBox2 only switches it between enabled and disabled.
    Edit2->setReadOnly(true);
    Edit2->setEnabled(false);
    Edit2->setStyleSheet(QStringLiteral("background-color: silver"));
    conversion->addWidget(CheckBox2);
    conversion->addWidget(new QLabel(QStringLiteral("Hours per day--->"), Panel1));
    conversion->addWidget(Edit2);
    // CheckBox1 starts unticked, and loading a stored false changes nothing and sends no signal,
    // so the panel has to be hidden here.
    Panel1->hide();
    top->addWidget(Panel1);
    CheckBox4 = new QCheckBox(QStringLiteral("Leave earned equals Leave Increment"), this);
    top->addWidget(CheckBox4);
    BitBtn1 = new QPushButton(QStringLiteral("Cancel"), this);
    BitBtn2 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn2->setDefault(true);
    addOkCancelRow(top, BitBtn2, BitBtn1);
    SetCancelButton(BitBtn1);

    // A change of state from code runs the rules as a click does; Load relies on it.
    using kv::ui::connectGuarded;
    connectGuarded(CheckBox1, &QCheckBox::toggled, this, [this] { CheckBox1Click(); });
    connectGuarded(CheckBox4, &QCheckBox::toggled, this, [this] { CheckBox4Click(); });
    connectGuarded(CheckBox2, &QCheckBox::toggled, this, [this] { CheckBox2Click(); });
    connectGuarded(BitBtn2, &QPushButton::clicked, this, &TFormLeaveSetup::BitBtn2Click);
    connectGuarded(BitBtn1, &QPushButton::clicked, this, &TFormLeaveSetup::BitBtn1Click);
}

void TFormLeaveSetup::FormCreate()
{
    {
        // The chart table is needed only for the account names, so it is held open for this block
        // alone.
        store::OpenFor open(chartTable());
        showEarningAccountNames(LeaveHrs);
    }
    readChecks(pieceWorkSetup(), kPieceWork, LeaveHrs, leaveKey, leaveDefault);
    const ini::IniFile verwerk = verwerkIni();
    // The order decides when both switches are stored as true: CheckBox1 is ticked first and shows
    // Panel1, then ticking CheckBox4 unticks CheckBox1 and hides the panel again, so VERLOFADD
    // wins.
    CheckBox1->setChecked(verwerk.ReadBool(kKeuse, QStringLiteral("VERLOF17"), false));
    CheckBox4->setChecked(verwerk.ReadBool(kKeuse, QStringLiteral("VERLOFADD"), false));
    // A true value changes the unticked box, and the signal enables Edit2. A false value sends no
    // signal and Edit2 stays disabled as built.
    CheckBox2->setChecked(verwerk.ReadBool(kRegister, QStringLiteral("OMSKAKEL"), true));
    Edit2->setText(verwerk.ReadString(kRegister, QStringLiteral("UREPERDAG"), QStringLiteral("9")));
    Edit1->setText(verwerk.ReadString(kRegister, QStringLiteral("VERLOFFAKTOR"), QStringLiteral("17")));
}

void TFormLeaveSetup::CheckBox1Click()
{
    if (CheckBox1->isChecked()) {
        Panel1->show();
        // If this unticks CheckBox4, its handler runs at once, finds CheckBox1 ticked and leaves
        // Panel1 visible. The nesting ends there because no further state changes.
        CheckBox4->setChecked(false);
    } else {
        Panel1->hide();
    }
}

void TFormLeaveSetup::CheckBox4Click()
{
    if (CheckBox4->isChecked()) {
        CheckBox1->setChecked(false);
        Panel1->hide();
    }
    // Also runs when CheckBox4 is unticked, which does not tick CheckBox1: both rules may be off,
    // and then the panel stays hidden.
    Panel1->setVisible(CheckBox1->isChecked());
}

void TFormLeaveSetup::CheckBox2Click() { Edit2->setEnabled(CheckBox2->isChecked()); }

void TFormLeaveSetup::BitBtn2Click()
{
    // Checked before the first write, so a refused figure such as 0 leaves both files as they were
    // and the form open. The check applies even when CheckBox1 is unticked, because the figure is
    // stored either way.
    if (!isPositiveNumber(Edit1->text())) {
        refusePositiveNumber(QStringLiteral("number of hours worked for one hour of leave (VERLOFFAKTOR)"));
        return;
    }
    ini::IniFile pieceWork = pieceWorkSetup();
    writeChecks(pieceWork, kPieceWork, LeaveHrs, leaveKey);
    ini::IniFile verwerk = verwerkIni();
    verwerk.WriteBool(kKeuse, QStringLiteral("VERLOF17"), CheckBox1->isChecked());
    verwerk.WriteBool(kKeuse, QStringLiteral("VERLOFADD"), CheckBox4->isChecked());
    verwerk.WriteBool(kRegister, QStringLiteral("OMSKAKEL"), CheckBox2->isChecked());
    // Written back as loaded. If the key was absent, the 9 shown as its default is now stored.
    verwerk.WriteString(kRegister, QStringLiteral("UREPERDAG"), Edit2->text());
    verwerk.WriteString(kRegister, QStringLiteral("VERLOFFAKTOR"), Edit1->text());
    SetModalResult(kv::ui::mrOk);
}

void TFormLeaveSetup::BitBtn1Click() { SetModalResult(kv::ui::mrCancel); }

void showLeaveSetup(QWidget *parent) { showModalForm<TFormLeaveSetup>(parent); }

}  // namespace kv::setup
