// The "Duplicate Payroll" page of the history and returns dialog: a copy of
// the open payroll beside it, for the tax-certificate reconciliation at the
// end of August or February, made while the payroll stays open. Once the
// copy is in place the dialog closes and the main window closes the payroll,
// so that the clerk opens the copy; a copy that fails leaves nothing behind
// and the payroll open.

#include "returns/Joernl.h"

#include "data/Globals.h"
#include "data/PayrollFolders.h"
#include "data/Unitdata.h"
#include "data/payrolls/PayrollDuplicate.h"
#include "platform/store/Table.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorDisplay.h"
#include "platform/ui/ProgressForm.h"

#include <QDir>
#include <QFileInfo>
#include <QVBoxLayout>

namespace kv::returns {

namespace {

QString returnName(const QString &suffix)
{
    return suffix == data::kAugustDuplicateSuffix ? QStringLiteral("August") : QStringLiteral("February");
}

// What lies under the name of the new copy, and what the clerk can do about
// it from the main menu once this payroll is closed.
QString takenNameAdvice(const data::DuplicateNameTaken &taken)
{
    const QString name = QFileInfo(taken.existing()).fileName();
    const QString open =
        QStringLiteral("To work in it, close this payroll (\"Back to MAIN MENU\") and open %1 with \"Select a payroll "
                       "to work in\". ")
            .arg(name);
    const QString nothing = QStringLiteral("\n\nNothing was copied; this payroll stays open.");
    if (const std::optional<data::ReturnCopyMark> &mark = taken.mark())
        return QStringLiteral("%1 is the copy of %2 made on %3 for the %4 return. ")
                   .arg(name, mark->source, mark->made.toString(QStringLiteral("yyyy-MM-dd HH:mm")),
                        returnName(mark->suffix))
               + open
               + QStringLiteral("To make the copy afresh, remove %1 first with \"Delete a payroll\" on the main "
                                "menu.")
                     .arg(name)
               + nothing;
    if (data::isPayrollFolder(taken.existing()))
        return QStringLiteral(
                   "%1 is a payroll without the mark of a copy made on this page (a payroll of its own, or a "
                   "copy made by an earlier version). ")
                   .arg(name)
               + open
               + QStringLiteral("Remove it with \"Delete a payroll\" on the main menu only if it is no longer "
                                "needed.")
               + nothing;
    return QStringLiteral("%1 is no payroll: move or rename it, then make the copy again.").arg(name) + nothing;
}

}  // namespace

void TTabbedJoernaalDlg::createDuplicatePage()
{
    auto *layout = new QVBoxLayout(TabSheet17);
    Button13 = new QPushButton(QStringLiteral("Create Duplicate Payroll for End of August"), TabSheet17);
    Button13->setObjectName(QStringLiteral("Button13"));
    Button14 = new QPushButton(QStringLiteral("Create Duplicate Payroll for End of February"), TabSheet17);
    Button14->setObjectName(QStringLiteral("Button14"));
    layout->addWidget(Button13);
    layout->addWidget(Button14);
    layout->addStretch();
    ui::connectGuarded(Button13, &QPushButton::clicked, this, &TTabbedJoernaalDlg::Button13Click);
    ui::connectGuarded(Button14, &QPushButton::clicked, this, &TTabbedJoernaalDlg::Button14Click);
}

void TTabbedJoernaalDlg::Button13Click()
{
    duplicatePayroll(data::kAugustDuplicateSuffix);
}

void TTabbedJoernaalDlg::Button14Click()
{
    duplicatePayroll(data::kFebruaryDuplicateSuffix);
}

void TTabbedJoernaalDlg::duplicatePayroll(const QString &suffix)
{
    if (ui::MessageDlg(QStringLiteral("Make Duplicate Payroll for the IRP5 Reconciliation - are you sure?"),
                       ui::mtInformation, ui::mbYesNo)
        != ui::mrYes)
        return;
    // What the clerk typed on the company and creator pages goes into the copy.
    for (store::Table *table : {data::fd().Tablemagt, data::fd().Table45})
        if (table->State() == store::DataSetState::Edit || table->State() == store::DataSetState::Insert)
            table->Post();
    QString folder;
    try {
        const QString payroll = data::mainWindow().Stelsel();
        ui::TProgressForm progress(this);
        progress.Show();
        progress.SetStatus(QStringLiteral("Copying %1 to %2 ...").arg(payroll, payroll + suffix));
        folder = data::duplicatePayroll(data::ProgramFolder, payroll, suffix, [&](const QString &, int, int total) {
            progress.Progress->SetMax(total);
            progress.StepIt();
        });
    } catch (const data::DuplicateNameTaken &taken) {
        ui::MessageDlg(taken.message() + QStringLiteral("\n\n") + takenNameAdvice(taken), ui::mtError, ui::mbOK);
        return;
    } catch (const KovaldiError &e) {
        ui::MessageDlg(QStringLiteral("Incorrect source path or destination path\n\n%1\n\nNothing of the copy was "
                                      "kept; the payroll stays open.")
                           .arg(e.message()),
                       ui::mtError, ui::mbOK);
        return;
    }
    ui::ShowMessage(QStringLiteral("Close this payroll and open ") + QDir::toNativeSeparators(folder)
                    + QStringLiteral(" just created to run the IRP5 reconciliation!"));
    m_exitPayRoll = true;
    Close();
}

}  // namespace kv::returns
