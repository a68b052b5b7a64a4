// The period close of the pay-sheet form: the end-date gate, the debt-ledger
// check, the EMP dialog, the last warning whose "Gaan Voort" posts the
// period, and the reset of every pay sheet for the new period; and the hand
// posting of the employer amounts from the period grid.

#include "paysheet/Bstate.h"

#include "data/Globals.h"
#include "data/TableRules.h"
#include "data/Unitdata.h"
#include "payrun/PeriodReset.h"
#include "payrun/Posting.h"
#include "payrun/WaarskuwingF.h"
#include "platform/store/ClientDataSet.h"
#include "platform/store/Table.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorDisplay.h"
#include "platform/ui/ProgressForm.h"
#include "returns/emp201/UnitEMP.h"
#include "returns/emp201/UnitEMPPost.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <set>

namespace kv::paysheet {

namespace {

using data::fd;

// `CDS_EMP` lives from before the EMP dialog to the end of the command.
class EmpAmountsScope {
public:
    explicit EmpAmountsScope(store::ClientDataSet *&amounts) : m_amounts(amounts) {}
    ~EmpAmountsScope()
    {
        if (m_amounts)
            m_amounts->Close();
    }
    EmpAmountsScope(const EmpAmountsScope &) = delete;
    EmpAmountsScope &operator=(const EmpAmountsScope &) = delete;

private:
    store::ClientDataSet *&m_amounts;
};

}  // namespace

// The "Update Period" speed button beside the launchers, the status label
// beside the progress bar, and the period grid's choice of several rows.
void TFormbstaat::createPeriodCloseControls()
{
    SpeedButton61 = new QToolButton(Panel9);
    SpeedButton61->setObjectName(QStringLiteral("SpeedButton61"));
    SpeedButton61->setText(QStringLiteral("Update Period"));
    SpeedButton45 = new QToolButton(Panel9);
    SpeedButton45->setObjectName(QStringLiteral("SpeedButton45"));
    SpeedButton45->setText(QStringLiteral("Speed Entries"));
    if (QLayout *launchers = Panel9->layout()) {
        launchers->addWidget(SpeedButton61);
        launchers->addWidget(SpeedButton45);
    }

    Label97 = new QLabel(ProgressBar1->parentWidget());
    Label97->setObjectName(QStringLiteral("Label97"));
    Label97->hide();
    if (auto *bar = qobject_cast<QBoxLayout *>(ProgressBar1->parentWidget()->layout()))
        bar->insertWidget(bar->indexOf(ProgressBar1), Label97);

    BitBtn5->setToolTip(QStringLiteral("This procedure takes you to the next period"));
    DBGrid8->SetRowSelect(true);
    DBGrid8->setSelectionMode(QAbstractItemView::ExtendedSelection);
}

void TFormbstaat::SpeedButton61Click()
{
    closePeriod();
}

void TFormbstaat::Possluitperiodeaf1Click()
{
    closePeriod();
}

void TFormbstaat::closePeriod()
{
    data::TFormdata &m = fd();
    if (!periodEndReached())
        return;
    Button6Click();
    data::PostingSucceeded = false;
    m.Table3->SetReadOnly(false);

    EmpAmountsScope amounts(CDS_EMP);
    if (!empAmountsConfirmed())
        return;
    {
        payrun::TWaarskuwingForm warning([this](QObject *) { BitBtn19Click(); }, this);
        warning.ShowModal();
    }
    if (!data::PostingSucceeded)
        return;
    ProgressBar1->hide();
    Label97->hide();
    Close();
}

// The reset of every pay sheet for the new period. It runs inside the
// posting's transaction, so a period is either posted and reset or left
// exactly as it was: a reset that fails undoes the posting with it.
void TFormbstaat::resetForNewPeriod()
{
    data::TFormdata &m = fd();
    Label97->setText(QStringLiteral("Reset betaalstrokies gereed vir 'n nuwe periode"));
    ProgressBar1->show();
    Label97->show();
    QApplication::processEvents();
    try {
        payrun::resetAllPaySheets({*m.Table16, *m.Table12}, CheckBox11->isChecked(), ProgressBar1);
    } catch (...) {
        // Nothing of the period close stays, so nothing is shown as under way.
        ProgressBar1->hide();
        Label97->hide();
        throw;
    }
}

// Whole days: the period may be closed on its end date and after it. An
// empty end date counts as day zero, which never stops the close.
bool TFormbstaat::periodEndReached()
{
    store::Table &company = *fd().Tablemagt;
    company.First();
    const QDate end = company.FieldByName(QStringLiteral("EPerDatum")).AsDate();
    if (!end.isValid() || end <= data::rulesToday())
        return true;
    ui::MessageDlg(QStringLiteral("Kovaldi will not allow you to update this period as the end date of the period "
                                  "has not been reached yet!"),
                   ui::mtInformation, ui::mbOK);
    return false;
}

void TFormbstaat::openEmpAmounts()
{
    if (!m_empAmounts)
        m_empAmounts = std::make_unique<store::ClientDataSet>(QStringLiteral("CDS_EMP"));
    CDS_EMP = m_empAmounts.get();
    returns::createEmpAmounts(*CDS_EMP);
}

// The EMP dialog; true when "Okay" stored the period's amounts in `CDS_EMP`.
bool TFormbstaat::empAmountsConfirmed()
{
    EmpDialogCancelled = 0;
    openEmpAmounts();
    returns::TFormEMP dialog(*CDS_EMP, EmpDialogCancelled, this);
    if (dialog.HasTotals())
        dialog.ShowModal();
    return EmpDialogCancelled == 0;
}

void TFormbstaat::BitBtn19Click()
{
    payrun::EmpAmounts emp;
    if (CDS_EMP && CDS_EMP->Active() && !CDS_EMP->IsEmpty()) {
        CDS_EMP->First();
        emp.uif = CDS_EMP->FieldByName(QStringLiteral("UIF")).AsCurrency();
        emp.paye = CDS_EMP->FieldByName(QStringLiteral("Paye")).AsCurrency();
        emp.sdl = CDS_EMP->FieldByName(QStringLiteral("SDL")).AsCurrency();
        emp.finYear = CDS_EMP->FieldByName(QStringLiteral("FinYear")).AsString();
        emp.month = CDS_EMP->FieldByName(QStringLiteral("Month")).AsString();
        emp.date = CDS_EMP->FieldByName(QStringLiteral("Date")).AsDate();
    }
    payrun::postPeriod(emp, {ProgressBar1, Label97, DBImage1}, [this] { resetForNewPeriod(); });
}

void TFormbstaat::PostToEMP1Click()
{
    returns::TFormEMPPost dialog(selectedPeriods(), this);
    dialog.ShowModal();
}

QList<int> TFormbstaat::selectedPeriods() const
{
    std::set<int> rows;
    if (QItemSelectionModel *selection = DBGrid8->selectionModel())
        for (const QModelIndex &index : selection->selectedIndexes())
            rows.insert(index.row());
    QList<int> periods;
    const QAbstractItemModel *model = DBGrid8->model();
    for (int row : rows)
        periods.append(model->data(model->index(row, 0)).toInt());
    return periods;
}

}  // namespace kv::paysheet
