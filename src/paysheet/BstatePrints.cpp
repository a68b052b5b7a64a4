// The pay-sheet form's payslip commands (the "Payslip" submenus, the print
// options, the posted-period print) and the balance-slot buttons that open
// the debt ledger.

#include "paysheet/Bstate.h"

#include "data/Globals.h"
#include "data/Unitdata.h"
#include "payrun/Lening.h"
#include "payslips/AccountStatements.h"
#include "payslips/DotMatrix.h"
#include "payslips/Herdruk.h"
#include "payslips/Opsies.h"
#include "payslips/PayslipMail.h"
#include "payslips/PayslipPrint.h"
#include "payslips/PieceworkSlips.h"
#include "payslips/SummaryReports.h"
#include "payslips/PostedPaySheet.h"
#include "paysheet/BydraeF.h"
#include "platform/store/ClientDataSet.h"
#include "platform/store/Table.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/ErrorDisplay.h"

#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace kv::paysheet {

namespace {

// The object names of the seven items of each "Payslip" submenu: the first
// under "Basiese loon prosedures", the second under "Basic wage procedures",
// the third under "Report".
struct PayslipMenuNames {
    const char *onePerPage;
    const char *twoPerPage;
    const char *a5;
    const char *dotMatrixPayslip;
    const char *dotMatrixDirect;
    const char *a5Piecework;
    const char *withPiecework;
};

// Rows are picked by the zero-based `copy` argument of addPayslipMenu. The strings match the
// struct's fields by position alone, so two swapped entries would still compile and would put the
// names on the wrong menu items.
constexpr PayslipMenuNames kPayslipMenus[3] = {
    {"Onepayslipperpage2", "wopayslipsperpage2", "A5Payslip1", "DotMatrixPayslip1", "DotMatrixDirectPrint2",
     "A5PieceworkPayslip1", "PayslipwithPiecework3"},
    {"Onepayslipperpage3", "wopayslipsperpage3", "A5Payslip2", "DotMatrixPayslip2", "DotMatrixDirectPrint3",
     "A5PieceworkPayslip2", "PayslipwithPiecework2"},
    {"Onepayslipperpage1", "wopayslipsperpage1", "A5Payslip3", "DotMatrixPayslpi1", "DotMatrixDirectPrint1",
     "A5PiceworkPayslip1", "PayslipwithPiecework1"},
};

// The balance slot (1 for `Bal1` .. 10 for `Bal10`) of each ledger button:
// the buttons stand beside deduction slots 1 to 10, whose balances are
// `Bal9`, `Bal10`, `Bal1` .. `Bal8`.
int balanceSlotOfButton(int deductionSlot)
{
    // Deduction slot 1 gives 9, slot 2 gives 10, slot 3 gives 3 - 2 = 1 and slot 10 gives 8. The
    // argument counts from 1 and is not range-checked.
    return deductionSlot == 1 ? 9 : deductionSlot == 2 ? 10 : deductionSlot - 2;
}

}  // namespace

void TFormbstaat::addPayslipMenu(QMenu *parent, int copy)
{
    // `copy` must be 0, 1 or 2, because it indexes the table directly. The submenu's own object
    // name counts from 1, so `copy` 0 yields "Payslip1" and `copy` 2 yields "Payslip3".
    const PayslipMenuNames &names = kPayslipMenus[copy];
    QMenu *menu = addMenu(parent, QStringLiteral("Payslip%1").arg(copy + 1), QStringLiteral("Payslip"));
    // `run` is a generic parameter because every command hands over a lambda of its own type.
    // Those lambdas capture only `this`, so nothing local to this method has to outlive the call.
    auto command = [this, menu](const char *name, const QString &caption, auto run) {
        QAction *action = menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        ui::connectGuarded(action, &QAction::triggered, this, run);
    };
    // The parts are gathered inside the lambda, at each click, so a print gets the data set
    // pointers the form holds at that moment and not those from when the menu was built.
    command(names.onePerPage, QStringLiteral("One payslip per page"),
            [this] { payslips::OnePayslipPerPageClick(payslipParts()); });
    command(names.twoPerPage, QStringLiteral("Two payslips per page"),
            [this] { payslips::TwoPayslipsPerPageClick(payslipParts()); });
    command(names.a5, copy == 0 ? QStringLiteral("A5 payslip") : QStringLiteral("A5 Payslip"),
            [this] { payslips::A5PayslipClick(payslipParts()); });
    command(names.dotMatrixPayslip, QStringLiteral("Dot Matrix Payslip"),
            [this] { payslips::DotMatrixPayslip(dotMatrixCommand()); });
    command(names.dotMatrixDirect, QStringLiteral("Dot Matrix Direct Print"),
            [this] { payslips::DotMatrixDirectPrint(dotMatrixCommand()); });
    command(names.a5Piecework, QStringLiteral("A5 Piecework Payslip"),
            [this] { payslips::A5PieceworkPayslipClick(payslipParts()); });
    command(names.withPiecework, QStringLiteral("Payslip with Piecework"),
            [this] { payslips::PayslipWithPieceworkClick(payslipParts()); });
}

void TFormbstaat::addSummaryReportCommands(QMenu *reports)
{
    using payslips::SummaryReport;
    // Returns the new action so that the caller can go on adjusting it, as the account 13 entry
    // does with its tooltip. `which` is captured by value because a click comes after this call
    // has ended.
    auto list = [this, reports](const char *name, const QString &caption, SummaryReport which) {
        QAction *action = reports->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        ui::connectGuarded(action, &QAction::triggered, this,
                           [this, which] { payslips::printSummaryReport(which, summaryCommand()); });
        return action;
    };
    list("Sigbladverdienstes1", QStringLiteral("Sigblad verdienstes"), SummaryReport::Earnings);
    list("Sigbladaftrekkings1", QStringLiteral("Sigblad aftrekkings"), SummaryReport::Deductions);
    list("Hoeveelhede151", QStringLiteral("Hoeveelhede 1-5"), SummaryReport::Quantities1);
    list("Hoeveelhede6101", QStringLiteral("Hoeveelhede 6 -10"), SummaryReport::Quantities2);
    list("SkuldBalanse1", QStringLiteral("Skuld Balanse"), SummaryReport::Balances);
    list("Rekeningnommer131", QStringLiteral("Rekening nommer 13"), SummaryReport::Account13)
        ->setToolTip(QStringLiteral("Vir Namibia"));
    QAction *contributions = reports->addAction(QStringLiteral("Bydraers verslae Rek13 tot 20"));
    contributions->setObjectName(QStringLiteral("BydraersverslaeRek13tot201"));
    // The form is a local object: it is destroyed once ShowModal returns, and each click starts
    // with a new one.
    ui::connectGuarded(contributions, &QAction::triggered, this, [this] {
        TBydraeForm form(this);
        form.ShowModal();
    });
}

QString TFormbstaat::payrollName() const
{
    // The order of the tests matters: the pointer is checked before the data set is asked
    // anything, and the field is read only from an open set that has a row. In all other cases the
    // main window supplies the name.
    if (CDS_StelselInfo && CDS_StelselInfo->Active() && !CDS_StelselInfo->IsEmpty())
        return CDS_StelselInfo->FieldByName(QStringLiteral("StalselNaam")).AsString();
    return data::mainWindow().Stelsel();
}

payslips::SummaryCommand TFormbstaat::summaryCommand()
{
    payslips::SummaryCommand command;
    command.form = this;
    command.options = CDS_BSOpsies;
    // Goes through the button's handler instead of opening the dialog directly, so that the
    // current pay sheet is found again after the options close.
    command.showOptions = [this] { BitBtn2Click(); };
    command.payrollName = payrollName();
    return command;
}

payslips::PaySheetParts TFormbstaat::payslipParts()
{
    // The structure is filled by position, so this order has to follow its declaration.
    return {this, CDS_BSOpsies, CDS_PayslipBalance, CDS_PayrolNature};
}

payslips::DotMatrixCommand TFormbstaat::dotMatrixCommand()
{
    payslips::DotMatrixCommand command;
    command.options = CDS_BSOpsies;
    command.balances = CDS_PayslipBalance;
    // The pay-sheet type must be hidden before ShowModal, since the statements after that call run
    // only when the dialog is done.
    command.showOptions = [this] {
        payslips::TBSOpsies dialog(*data::Formdata, *CDS_BSOpsies, payslips::verwerkIniPath(), this);
        dialog.hidePaySheetType();
        dialog.ShowModal();
    };
    return command;
}

// "Opsies - kies eers en voltooi": the print options by themselves, for the
// reports that follow. The pay sheet on show stays the current one.
void TFormbstaat::BitBtn2Click()
{
    store::Table &sheets = *data::Formdata->Table16;
    // The sheet is remembered by its number. When the table is closed the QVariant stays invalid,
    // which later means that there is nothing to go back to.
    const QVariant number = sheets.Active() ? sheets.FieldByName(QStringLiteral("Nommer")).Value() : QVariant();
    {
        // The inner block destroys the dialog before the table is searched, so nothing the dialog
        // does on its way out can move the table afterwards.
        payslips::TBSOpsies dialog(*data::Formdata, *CDS_BSOpsies, payslips::verwerkIniPath(), this);
        dialog.ShowModal();
    }
    // Both tests are needed: the table may have been closed before the dialog opened, which leaves
    // no number, or it may be closed by the time the dialog ends.
    if (number.isValid() && sheets.Active())
        sheets.Locate(QStringLiteral("Nommer"), number);
}

payslips::AccountCommand TFormbstaat::accountCommand()
{
    payslips::AccountCommand command;
    command.form = this;
    command.accountText = DBLookupComboBox1->currentText();
    // The lookup box shows the description but is keyed on the account number, so text and number
    // are taken separately. toInt gives 0 for a key that cannot be read as a number.
    command.account = DBLookupComboBox1->KeyValue().toInt();
    command.options = CDS_BSOpsies;
    command.showOptions = [this] { BitBtn2Click(); };
    command.showLedger = payrun::showLedgerForStatements;
    command.hideLedger = payrun::hideLedgerAfterStatements;
    return command;
}

void TFormbstaat::BitBtn10Click()
{
    payslips::PrintAccountDetail(accountCommand());
}

void TFormbstaat::BitBtn3Click()
{
    payslips::PrintAccountSummary(accountCommand());
}

void TFormbstaat::HerdrukvanA5Teksstate1Click()
{
    payslips::THerdrukForm form(this);
    form.ShowModal();
}

void TFormbstaat::BitBtn23Click()
{
    payslips::PrintPostedPaySheets(*data::Formdata, this);
}

void TFormbstaat::EMailPaysheets1Click()
{
    payslips::EMailPaysheetsClick(payslipParts());
}

void TFormbstaat::CreatePDFPaysheets1Click()
{
    payslips::CreatePDFPaysheetsClick(payslipParts());
}

void TFormbstaat::connectPrintsAndLedger()
{
    // The buttons must exist before this runs. BitBtn2 is hidden when the account prints page is
    // built; its handler is also reached through the showOptions callbacks of the summary and
    // account commands.
    ui::connectGuarded(BitBtn2, &QPushButton::clicked, this, &TFormbstaat::BitBtn2Click);
    ui::connectGuarded(BitBtn23, &QPushButton::clicked, this, &TFormbstaat::BitBtn23Click);
    ui::connectGuarded(BitBtn10, &QPushButton::clicked, this, &TFormbstaat::BitBtn10Click);
    ui::connectGuarded(BitBtn3, &QPushButton::clicked, this, &TFormbstaat::BitBtn3Click);
    for (int i = 0; i < int(LedgerButton.size()); ++i) {
        // A new constant in each pass, captured by value, so each button keeps its own slot. Index
        // 0 is deduction slot 1 and opens balance 9; index 2 is deduction slot 3 and opens balance
        // 1.
        const int slot = balanceSlotOfButton(i + 1);
        ui::connectGuarded(LedgerButton[i], &QToolButton::clicked, this, [slot] { payrun::showLedgerForSlot(slot); });
    }
}

}  // namespace kv::paysheet
