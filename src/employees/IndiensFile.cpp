// The employee form's commands on the employee file as a whole: renumbering
// the current employee or everybody, removing the current employee or every
// inactive one, and importing an employee from another payroll. Each writes
// in one transaction per employee (renumbering all: one for the whole run),
// through the one list of the tables keyed by the employee number.

#include "employees/Indiens.h"

#include "data/Globals.h"
#include "data/Unitdata.h"
#include "data/login/AccessCode.h"
#include "employees/EmployeePaySheet.h"
#include "employees/EmployeeRenumber.h"
#include "employees/UitwisF.h"
#include "employees/UnitEmployeeImport.h"
#include "platform/store/Table.h"
#include "platform/ui/PasswordInputBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ProgressForm.h"

#include <QCoreApplication>
#include <QLabel>

namespace kv::employees {

using store::Table;
using ui::MessageDlg;

namespace {

// BitBtn7Click reads the old number by this field name and goes to the new one by it, so both
// steps use the same field.
const QString kNommer = QStringLiteral("Nommer");

using data::fd;

bool answeredYes(const QString &question)
{
    // Only mrYes counts. Any other result, such as a closed box, stops the command before it
    // changes anything.
    return MessageDlg(question, ui::mtWarning, ui::mbYesNo) == ui::mrYes;
}

void letLabelsPaint()
{
    // Repaints in the middle of a long run. User input is left waiting, so no click or key can
    // start another command from inside the loop.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

QString outsideGroupsText(const QList<EmployeeKey> &employees, bool english)
{
    QStringList names;
    // Gives one line per employee, such as "12 Surname A (Group)". Name and group are filled in by
    // a single arg call, so a percent sign followed by a digit in a name is not taken for a
    // marker.
    for (const EmployeeKey &e : employees)
        names << QStringLiteral("%1 %2 (%3)").arg(e.number).arg(e.name, e.group);
    const QString lead = english
        ? QStringLiteral("The work group of these employees is not one of the work groups; link them to one first:")
        : QStringLiteral("Die werkspan van hierdie werknemers is nie een van die werkspanne nie; koppel hulle eers "
                         "aan een:");
    return lead + QLatin1Char('\n') + names.join(QLatin1Char('\n'));
}

}  // namespace

// ---------------------------------------------------------------- progress

bool TFormIndiens::accessCodeGiven(const QString &prompt, const QString &refusal)
{
    QString code;
    // A cancelled box never reaches the comparison. Cancelling and a wrong code both show the
    // refusal here, so callers simply return on false.
    if (ui::PasswordInputBox(QStringLiteral("Input"), prompt, code, this) && data::accessCodeMatches(code))
        return true;
    ui::ShowMessage(refusal);
    return false;
}

void TFormIndiens::showRenumberStep(const data::EmployeeNumberField &table)
{
    // Called back by applyRenumbering during the run. The bar moves on every call while it is
    // visible, but the label is rewritten only when the kind of rows changes, which saves
    // repainting for fields of the same kind.
    if (ProgressBar1->isVisible())
        ProgressBar1->StepIt();
    // The flag is needed as well as the value: before the first call m_renumberStep holds nothing
    // valid for this run and might happen to equal the first step.
    if (m_renumberStepShown && table.rows == m_renumberStep)
        return;
    m_renumberStepShown = true;
    m_renumberStep = table.rows;
    Label28->setText(renumberStepText(table.rows));
    letLabelsPaint();
}

TFormIndiens::ProgressShown::ProgressShown(TFormIndiens &form, int barMaximum) : m_form(form)
{
    // The bar is set up and shown only for a maximum above 0; the two labels are shown in either
    // case. The destructor hides all three, also when the run ends in an exception.
    if (barMaximum > 0) {
        form.ProgressBar1->SetMin(0);
        form.ProgressBar1->SetPosition(0);
        form.ProgressBar1->SetStep(1);
        form.ProgressBar1->SetMax(barMaximum);
        form.ProgressBar1->setVisible(true);
    }
    form.Label27->setVisible(true);
    form.Label28->setVisible(true);
}

TFormIndiens::ProgressShown::~ProgressShown()
{
    m_form.ProgressBar1->setVisible(false);
    m_form.Label27->setVisible(false);
    m_form.Label28->setVisible(false);
    // Makes the next run show its first step, even if it is the same kind as the last one shown
    // here.
    m_form.m_renumberStepShown = false;
}

// ---------------------------------------------------------------- renumbering

void TFormIndiens::BitBtn7Click()
{
    if (!accessCodeGiven(QStringLiteral("Enter Password"), QStringLiteral("Invalid Password please call Kovaldi Support")))
        return;
    Table &staff = employees();
    if (!staff.Active() || staff.IsEmpty())
        return;
    // Ends any edit still open on the employee before the old number is read and the tables are
    // rewritten.
    staff.CheckBrowseMode();
    const bool en = english();
    const int old = staff.FieldByName(kNommer).AsInteger();
    int number = 0;
    {
        // Holds to the end of this block, so every return in it, the refusals included, leaves the
        // number order as well.
        NumberOrderScope numberOrder(staff);
        if (!answeredYes(en ? QStringLiteral("Renumber current person. Clock system version must be 1.2 or higher - "
                                             "otherwise magnet number will have to be re-entered. Continue?")
                            : QStringLiteral("Verander die nommer van die huidige persoon ? Indien oor klokkaartstelsel "
                                             "beskik word weergawe 1.2 aanbeveel anders sal die magneetnommers oor "
                                             "ingelees moet word.")))
            return;
        const QString typed = en ? ui::InputBox(QStringLiteral("CHANGE NUMBER"), QStringLiteral("Please enter new number."), QString())
                                 : ui::InputBox(QStringLiteral("NOMMER VERANDERING"),
                                                QStringLiteral("Lees die nuwe verlangde nommer in ."), QString());
        // The typed text is checked and turned into number here. The Taken branch relies on number
        // being filled in as well.
        switch (checkNewNumber(staff.database(), typed, number)) {
        case NewNumberCheck::Invalid:
            ui::ShowMessage(en ? QStringLiteral("Invalid number!") : QStringLiteral("Ongeldige nommer!"));
            return;
        case NewNumberCheck::Taken:
            ui::ShowMessage(en ? QStringLiteral("This number already exists") : QStringLiteral("Die nommer bestaan reeds!"));
            // FindKey searches by the current index, so this needs the number order of the
            // enclosing block. It moves the table to the employee who already has the number.
            staff.FindKey({number});
            return;
        case NewNumberCheck::Fine: break;
        }
        ProgressShown progress(*this);
        // A list with a single move, such as 12 to 40, through the same function that renumbers
        // everybody.
        applyRenumbering(fd(), {{old, number}},
                         [this](const data::EmployeeNumberField &t) { showRenumberStep(t); });
    }
    // Stands outside the block so that the number order and the progress display have ended first.
    // The employee must be looked up by the new number, since the old one is gone.
    goToNumber(staff, kNommer, number);
}

void TFormIndiens::BitBtn6Click()
{
    if (!accessCodeGiven(QStringLiteral("Enter Pawsword"), QStringLiteral("Invalid Password please call Kovaldi Support.")))
        return;
    const bool en = english();
    if (!answeredYes(en ? QStringLiteral("The renumbering process take long and may not be interrupted. Do a backup "
                                         "first. Did you make a backup?")
                        : QStringLiteral("Hierdie proses kan lank duur - ongeveer 30 sekondes per persoon. Voordat "
                                         "hernommer plaasvind moet 'n rugsteun gemaak word. Is 'n betroubare rugsteun "
                                         "gedoen ?"))
        || !answeredYes(en ? QStringLiteral("This option creates new numbers and keep persons in one workgroup together. "
                                            "Clock system version must be 1.2 or higher - otherwise magnet numbers will "
                                            "have to be re-entered. Continue?")
                           : QStringLiteral("Skep nuwe nommers kronologies en per werkspan vir alle persone. Indien oor "
                                            "klokkaartstelsel beskik word weergawe 1.2 aanbeveel anders sal die "
                                            "magneetnommers oor ingelees moet word. Gaan voort?")))
        return;
    Table &staff = employees();
    // Must come before the keys are read from the database, so that an open edit on the form is
    // settled first.
    staff.CheckBrowseMode();
    store::Database &db = staff.database();
    // The whole plan is worked out before anything is written. Every result but Fine returns with
    // a message and leaves all numbers as they were.
    const RenumberAllPlan plan = planRenumberAll(readEmployeeKeys(db), readWorkGroups(db));
    switch (plan.check) {
    case RenumberAllCheck::TooMany:
        ui::ShowMessage(en ? QStringLiteral("Too many employees to renumber")
                           : QStringLiteral("Te veel werkers om hernommering te doen!"));
        return;
    case RenumberAllCheck::NoGroup:
        ui::ShowMessage(en ? QStringLiteral("First link all employees to a workgroup")
                           : QStringLiteral("Koppel eers alle werknemers aan 'n werkspan"));
        return;
    case RenumberAllCheck::UnknownGroup: ui::ShowMessage(outsideGroupsText(plan.outside, en)); return;
    case RenumberAllCheck::Fine: break;
    }
    // The maximum counts the number fields, not the employees, because showRenumberStep moves the
    // bar once per call and is called with a field.
    ProgressShown progress(*this, int(data::employeeNumberFields().size()));
    Label27->setText(en ? QStringLiteral("%1 employees").arg(plan.moves.size())
                        : QStringLiteral("%1 werknemers").arg(plan.moves.size()));
    applyRenumbering(fd(), plan.moves, [this](const data::EmployeeNumberField &t) { showRenumberStep(t); });
    // All numbers may have changed, so the list ends in number order on its first row, where
    // BitBtn7Click returns to the employee it renumbered.
    setEmployeeOrder(staff, EmployeeOrder::Numeries);
    staff.First();
}

// ---------------------------------------------------------------- removal

void TFormIndiens::Removeanemployee1Click()
{
    // The dialog handles the removal, questions included; nothing is asked or changed here.
    TUitwisForm form(this);
    form.ShowModal();
}

void TFormIndiens::Removeinactiveemployees1Click()
{
    // The questions come one after another, and the first answer other than Yes returns before any
    // table is touched.
    for (const char *question :
         {"Verwyder almal wat op onaktief gestel is? Hierdie prosedure moet slegs na jaarafsluting gedoen word - is u "
          "seker?",
          "Verwyder almal wat op onaktief gestel is? Het u 'n rugsteun gemaak?",
          "Alle data van die onaktiewe persone word permanent verwyder - is u seker? .",
          "LAASTE WAARSKUWING - Verwyder almal wat op onaktief gestel is? - IS U SEKER?"})
        if (!answeredYes(QString::fromUtf8(question)))
            return;
    Table &staff = employees();
    staff.CheckBrowseMode();
    const bool en = english();
    {
        NumberOrderScope numberOrder(staff);
        // The list is complete before the first removal, since removing rows while walking the
        // same table would disturb the walk.
        const QList<QPair<int, QString>> inactive = inactiveEmployees(staff);
        ProgressShown progress(*this);
        for (const auto &[number, name] : inactive) {
            Label27->setText(name);
            // Both are declared inside the loop so that each employee starts afresh. Without
            // shown, a first step equal to the empty value of last would be skipped and the label
            // would keep the text of the person before.
            data::EmployeeRows last{};
            bool shown = false;
            removeEmployee(fd(), number, [&](const data::EmployeeNumberField &t) {
                if (shown && t.rows == last)
                    return;
                shown = true;
                last = t.rows;
                Label28->setText(batchRemovalStepText(t.rows, en));
                letLabelsPaint();
            });
        }
    }
    // Shown after the block, when the progress labels are hidden again and the number order has
    // ended.
    ui::ShowMessage(QStringLiteral("Voltooi"));
}

// ---------------------------------------------------------------- import

void TFormIndiens::Import2Click()
{
    // Settles an open edit on the current employee before the import dialog starts work on the
    // employee file.
    employees().CheckBrowseMode();
    TFormEmployeeImport form(this);
    form.ShowModal();
}

}  // namespace kv::employees
