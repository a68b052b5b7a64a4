/*
 * Sets up the tables for a pay run and steps the wizard through its pages by calling its own
 * controls. The tables must be open before the wizard is driven, and the run itself starts with
 * the last press of Next.
 */
#include "support/PayRunDriving.h"

#include "data/PayRun.h"
#include "data/Unitdata.h"
#include "payrun/VerwerkWizF.h"
#include "payrun/VerwerkWizFControls.h"
#include "platform/store/Table.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QRadioButton>

namespace kv::test {

void openPaySheetTables(data::TFormdata &m)
{
    for (store::Table *t : {m.Tablemagt, m.Table1, m.Table4, m.Table6, m.Table16})
        t->Open();
    data::fillPayRunState(m);
    store::Table &staff = *m.Table12;
    // The index and the master link are set before the table opens.
    staff.SetIndexName(QStringLiteral("SNumeries"));
    staff.SetMasterSource(m.DataSource16);
    staff.SetMasterFields(QStringLiteral("Nommer"));
    staff.Open();
    m.Table34->Open();
    m.Table16->First();
}

bool driveEveryStep(payrun::TVerwerkWizForm &wizard, qint64 *pagesNanos)
{
    QElapsedTimer timer;
    timer.start();
    using P = payrun::TVerwerkWizForm::Page;
    wizard.NextButtonClick();  // Opsies: the whole range
    // click() emits clicked as a user's press would; setChecked() would not.
    wizard.RadioGroup1->Item(1)->click();
    wizard.Edit4->setText(QStringLiteral("160"));
    wizard.NextButtonClick();  // ETIHours
    wizard.NextButtonClick();  // LeaveHrs
    wizard.BonusCheck->setChecked(true);
    wizard.WvfCheck->setChecked(true);
    wizard.LbsCheck->setChecked(true);
    wizard.AfrondCheck->setChecked(true);
    wizard.VerlofCheck->setChecked(true);
    // click() toggles, so a box already ticked must be left alone.
    if (!wizard.CheckBox1->isChecked())
        wizard.CheckBox1->click();
    if (!wizard.CheckBox4->isChecked())
        wizard.CheckBox4->click();
    // Taken before Keuse is left, so the time excludes the run; it is filled in even when the
    // result is false.
    if (pagesNanos)
        *pagesNanos = timer.nsecsElapsed();
    wizard.NextButtonClick();  // Keuse
    // On another page the next press would not be the one that starts the run.
    if (wizard.ActivePage() != P::Bonus)
        return false;
    wizard.NextButtonClick();  // Bonus: the run
    return wizard.ActivePage() == P::Verwerk;
}

}  // namespace kv::test
