#include "payrun/ProcessLaunch.h"

#include "data/Money.h"
#include "data/PayRun.h"
#include "data/TimeWork.h"
#include "data/Unitdata.h"
#include "payrun/VerwerkWizF.h"
#include "platform/store/ClientDataSet.h"
#include "platform/store/Database.h"
#include "platform/store/Table.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorDisplay.h"
#include "platform/ui/ProgressForm.h"

#include <QLabel>
#include <QWidget>

#include <cmath>
#include <memory>

namespace kv::payrun {

using store::Table;

namespace {

const QString kTariffQuestion = QStringLiteral(
    "Bereken oortyd tariewe - indien u \"Yes\" kies , sal tarief 2 en tarief 3 weer bereken word volgens die "
    "opgestelde oortyd skale ?");
const QString kNegativePayments = QStringLiteral("There are negative payments - Please correct");

// The form's progress bar and status label, each optional.
class Progress {
public:
    Progress(QWidget *form, const PaySheetFormParts &parts)
        : m_form(form),
          m_bar(parts.ProgressBar1 || !form ? parts.ProgressBar1
                                            : form->findChild<ui::ProgressBar *>(QStringLiteral("ProgressBar1"))),
          m_label(parts.Label97 || !form ? parts.Label97 : form->findChild<QLabel *>(QStringLiteral("Label97")))
    {
    }
    ~Progress() { hide(); }

    void start(int count)
    {
        if (!m_bar)
            return;
        m_bar->SetMin(0);
        m_bar->SetMax(count);
        restart();
    }
    void restart()
    {
        if (!m_bar)
            return;
        m_bar->SetPosition(0);
        m_bar->SetStep(1);
        m_bar->show();
    }
    void status(const QString &text)
    {
        if (m_label) {
            m_label->setText(text);
            m_label->show();
        }
        if (m_form)
            m_form->repaint();
    }
    void step()
    {
        if (m_bar)
            m_bar->StepIt();
    }
    void hideStatus()
    {
        if (m_label)
            m_label->hide();
    }
    void hide()
    {
        if (m_bar)
            m_bar->hide();
        hideStatus();
    }

private:
    QPointer<QWidget> m_form;
    QPointer<ui::ProgressBar> m_bar;
    QPointer<QLabel> m_label;
};

double companyNumber(const char *field)
{
    return data::Formdata->Tablemagt->FieldByName(QString::fromLatin1(field)).AsFloat();
}

// Step 4 of the command; false when the tariffs cannot be worked out.
bool recalculateTariffs(Table &sheets, Progress &progress)
{
    progress.status(QStringLiteral("Oortyd tariewe 2 en 3 word herbereken volgens die opgestelde skale"));
    const bool yes = ui::MessageDlg(kTariffQuestion, ui::mtWarning, ui::mbYesNo) == ui::mrYes;
    progress.hideStatus();
    if (!yes)
        return true;
    if (!hoursFactorUsable(data::HoursFactor)) {
        progress.hide();
        ui::MessageDlg(noHoursFactorMessage(data::HoursFactor), ui::mtError, ui::mbOK);
        return false;
    }
    const double normalRate = companyNumber("Oortydtarief1");
    const double sundayRate = companyNumber("Oortydtarief2");
    store::Transaction walk(sheets.database());
    for (sheets.First(); !sheets.Eof(); sheets.Next()) {
        progress.step();
        sheets.Edit();
        applyOvertimeTariffs(sheets, normalRate, sundayRate,
                             data::unitHoursOfEmployee(*data::Formdata, sheets.FieldByName(QStringLiteral("Nommer")).Value()));
        sheets.Post();
    }
    walk.commit();
    return true;
}

// The employee record of the current pay sheet, through the pay-sheet
// form's link; none when the employee has no record.
Table *employeeOf(Table &sheets)
{
    Table &staff = *data::Formdata->Table12;
    if (!staff.Active() || staff.IsEmpty())
        return nullptr;
    const QString nommer = QStringLiteral("Nommer");
    if (staff.FieldByName(nommer).Value() != sheets.FieldByName(nommer).Value())
        return nullptr;
    return &staff;
}

// Step 7; false at the first paid pay sheet with a negative net.
bool checkNetsAndCopySettings(Table &sheets, Progress &progress)
{
    progress.restart();
    progress.status(QStringLiteral("Toets of daar enige negatiewe uitbetalings bestaan"));
    // The copies made before a negative pay sheet stay; an error undoes the walk.
    store::Transaction walk(sheets.database());
    for (sheets.First(); !sheets.Eof(); sheets.Next()) {
        const bool paid = sheets.FieldByName(QStringLiteral("Betaal")).AsString() == QStringLiteral("Betaal");
        // Compared in whole cents, so that a net worked out as -0.00999... counts.
        if (paid && data::RoundToCents(sheets.FieldByName(QStringLiteral("NKleing")).AsCurrency()) <= -0.01) {
            walk.commit();
            ui::MessageDlg(kNegativePayments, ui::mtError, ui::mbOK);
            return false;
        }
        progress.step();
        if (Table *staff = employeeOf(sheets)) {
            staff->Edit();
            for (const char *field : {"LBS", "WVF", "Vakbond", "Werkspan"})
                staff->FieldByName(QString::fromLatin1(field))
                    .SetValue(sheets.FieldByName(QString::fromLatin1(field)).Value());
            staff->Post();
        }
    }
    walk.commit();
    return true;
}

void runWizard(QWidget *paySheetForm)
{
    // Hidden without ending its own modal run; shown again however the wizard ends.
    const bool wasVisible = paySheetForm && paySheetForm->isVisible();
    if (wasVisible)
        paySheetForm->QWidget::setVisible(false);
    struct ShowAgain {
        QPointer<QWidget> form;
        bool visible;
        ~ShowAgain()
        {
            VerwerkWizForm = nullptr;
            if (form && visible && !form->isVisible())
                form->show();
        }
    } showAgain{paySheetForm, wasVisible};
    auto wizard = std::make_unique<TVerwerkWizForm>();
    VerwerkWizForm = wizard.get();
    wizard->ShowModal();
}

}  // namespace

bool hoursFactorUsable(double hoursFactor)
{
    return hoursFactor > 0 && std::isfinite(hoursFactor);
}

QString noHoursFactorMessage(double hoursFactor)
{
    return QStringLiteral(
               "Tariffs 2 and 3 cannot be recalculated: the hours per day (RESET.INI [RESET] DEELTAL) is %1, and it "
               "must be above 0. Correct it in the overtime setup first.")
        .arg(hoursFactor);
}

void applyOvertimeTariffs(store::DataSet &paySheet, double normalRate, double sundayRate, double hoursFactor)
{
    const double tariff1 = paySheet.FieldByName(QStringLiteral("Tarief1")).AsCurrency();
    paySheet.FieldByName(QStringLiteral("Tarief2")).SetAsCurrency(data::RoundToCents(tariff1 * normalRate / hoursFactor));
    paySheet.FieldByName(QStringLiteral("Tarief3")).SetAsCurrency(data::RoundToCents(tariff1 * sundayRate / hoursFactor));
}

LaunchOutcome launchProcessing(QWidget *paySheetForm, const PaySheetFormParts &parts)
{
    Table &sheets = *data::Formdata->Table16;
    sheets.SetIndexName(QStringLiteral("Numeries"));
    {
        Progress progress(paySheetForm, parts);
        progress.start(sheets.RecordCount());
        if (!recalculateTariffs(sheets, progress))
            return LaunchOutcome::NoHoursFactor;
        if (!checkNetsAndCopySettings(sheets, progress))
            return LaunchOutcome::NegativePayments;
    }
    if (parts.CDS_StelselInfo)
        parts.CDS_StelselInfo->Close();
    runWizard(paySheetForm);
    return LaunchOutcome::WizardShown;
}

}  // namespace kv::payrun
