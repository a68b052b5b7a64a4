// The pay-sheet form's biometric receipt clocking and the editing of the
// pay sheet's name.
//
// The clocking program is an outside program named by the program's
// settings file, [Programs] BiometricClock (a relative path is taken from
// the program folder). It is started detached, with no arguments and no
// shell; the clockings and the attendance list are its own work.

#include "paysheet/Bstate.h"

#include "data/Globals.h"
#include "paysheet/BstateControls.h"
#include "platform/ini/IniFile.h"
#include "platform/os/Os.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorDisplay.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QToolButton>

namespace kv::paysheet {

using namespace controls;

namespace {

const QString kProgramsSection = QStringLiteral("Programs");
const QString kClockKey = QStringLiteral("BiometricClock");

void paintNameBox(QWidget *box, const QColor &colour)
{
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, colour);
    box->setPalette(palette);
}

// The clocking program's path; empty when the settings name none.
QString biometricClockProgram()
{
    const QString program = ini::IniFile(data::programSettingsPath()).ReadString(kProgramsSection, kClockKey, {});
    if (program.isEmpty() || QFileInfo(program).isAbsolute())
        return program;
    return QDir(data::ProgramFolder).filePath(program);
}

}  // namespace

QWidget *TFormbstaat::createBiometricPage()
{
    QWidget *p = page(QStringLiteral("BiometricPage"));
    auto *layout = column(p);
    layout->addWidget(note(caption(QStringLiteral(
        "Die klokke en verslag kan ook dien as ontvangserkenning vir kontantloon ontvang of gereedskap ontvang"))));
    layout->addWidget(note(caption(QStringLiteral("Persone kan hier een vir een per vingerafdruk geklok word, "
                                                  "waarna 'n teenwoordigheidslys uitgedruk kan word."))));
    SpeedButton54 = toolButton(QStringLiteral("SpeedButton54"), QStringLiteral("Start with biometric clocking"));
    layout->addWidget(SpeedButton54, 0, Qt::AlignLeft);
    layout->addStretch(1);
    ui::connectGuarded(SpeedButton54, &QToolButton::clicked, this, &TFormbstaat::SpeedButton54Click);
    return p;
}

// The name box is read-only until "Redigeer" of its right-click menu.
void TFormbstaat::lockNameBox()
{
    NaamText->SetReadOnly(true);
    NaamText->setToolTip(QStringLiteral("Sien regskliek menu"));
    paintNameBox(NaamText, palette().color(QPalette::Window));
    NaamMenu = named(new QMenu(this), QStringLiteral("PopupMenu2"));
    Redigeer1 = NaamMenu->addAction(QStringLiteral("Redigeer"));
    Redigeer1->setObjectName(QStringLiteral("Redigeer1"));
    ui::connectGuarded(Redigeer1, &QAction::triggered, this, &TFormbstaat::Redigeer1Click);
    NaamText->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(NaamText, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { NaamMenu->popup(NaamText->mapToGlobal(at)); });
}

void TFormbstaat::Redigeer1Click()
{
    NaamText->SetReadOnly(false);
    paintNameBox(NaamText, Qt::white);
}

void TFormbstaat::SpeedButton54Click()
{
    if (ui::MessageDlg(QStringLiteral("Clock the workers ?"), ui::mtInformation, ui::mbYesNo) == ui::mrNo)
        return;
    const QString program = biometricClockProgram();
    if (program.isEmpty()) {
        ui::MessageDlg(QStringLiteral("The biometric clocking program is not set up: give its path as "
                                      "BiometricClock in the section [Programs] of \"Kovaldi.ini\"."),
                       ui::mtWarning, ui::mbOK);
        return;
    }
    if (!os::StartProgram(program, {}))
        ui::MessageDlg(QStringLiteral("The biometric clocking program \"%1\" is missing or cannot be started.")
                           .arg(QDir::toNativeSeparators(program)),
                       ui::mtWarning, ui::mbOK);
}

}  // namespace kv::paysheet
