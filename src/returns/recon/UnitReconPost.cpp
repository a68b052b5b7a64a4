#include "returns/recon/UnitReconPost.h"

#include "data/Globals.h"
#include "data/Unitdata.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Table.h"
#include "platform/ui/ButtonRow.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorDisplay.h"
#include "returns/emp201/UnitEMP.h"
#include "returns/recon/ReconPosting.h"

#include <QCalendarWidget>
#include <QDateTime>
#include <QEvent>
#include <QFormLayout>
#include <QVBoxLayout>

namespace kv::returns {

TFormReconPost::TFormReconPost(const ReconFigures &figures, QWidget *parent) : ui::Form(parent), m_figures(figures)
{
    setObjectName(QStringLiteral("FormReconPost"));
    SetCaption(QStringLiteral("Options"));
    DatePicker1 = createFinYearPicker(this);
    DatePicker1->calendarWidget()->installEventFilter(this);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItems({QStringLiteral("AUG"), QStringLiteral("FEB")});
    ComboBox1->setCurrentIndex(-1);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("FinYear :"), DatePicker1);
    form->addRow(QStringLiteral("Return :"), ComboBox1);
    SpeedButton1 = new QPushButton(QStringLiteral("Cancel"), this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton2 = new QPushButton(QStringLiteral("Post"), this);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SetCancelButton(SpeedButton1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(ui::okCancelRow(SpeedButton2, SpeedButton1));
    ui::connectGuarded(SpeedButton1, &QPushButton::clicked, this, &TFormReconPost::SpeedButton1Click);
    ui::connectGuarded(SpeedButton2, &QPushButton::clicked, this, &TFormReconPost::SpeedButton2Click);
    FormCreate();
}

void TFormReconPost::FormCreate()
{
    store::Table &company = *data::fd().Tablemagt;
    store::OpenFor open(company);
    company.First();
    DatePicker1->setDate(QDate(int(company.FieldByName(QStringLiteral("Belastingjaar")).AsFloat()), 1, 1));
}

bool TFormReconPost::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DatePicker1->calendarWidget() && event->type() == QEvent::Hide)
        ui::guarded(this, [this] { DatePicker1CloseUp(); });
    return ui::Form::eventFilter(watched, event);
}

void TFormReconPost::DatePicker1CloseUp()
{
    ui::ShowMessage(QStringLiteral("If the FinYear is incorrect, that means that the tax table you picked by "
                                   "VERWERK/PROCESS was the wrong tax table."));
}

void TFormReconPost::SpeedButton1Click()
{
    SetModalResult(ui::mrCancel);
}

void TFormReconPost::SpeedButton2Click()
{
    if (ComboBox1->currentIndex() < 0) {
        ui::ShowMessage(QStringLiteral("Please select a Return First."));
        return;
    }
    if (const std::optional<QString> refusal = reconPostRefusal(m_figures)) {
        ui::ShowMessage(*refusal);
        return;
    }
    postReconciliation(data::fd(), m_figures,
                       {DatePicker1->date().year(),
                        ComboBox1->currentText(),
                        data::mainWindow().Stelsel(),
                        QDateTime::currentDateTime(),
                        {}});
    ui::ShowMessage(QStringLiteral("Done"));
    SetModalResult(ui::mrOk);
}

}  // namespace kv::returns
