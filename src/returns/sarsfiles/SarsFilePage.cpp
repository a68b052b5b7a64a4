#include "returns/sarsfiles/SarsFilePage.h"

#include "data/Globals.h"
#include "data/Unitdata.h"
#include "platform/store/Table.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorDisplay.h"
#include "returns/sarsfiles/ReconciliationFile.h"
#include "returns/sarsfiles/RegistrationBundle.h"
#include "returns/sarsfiles/RegistrationFile.h"

#include <QDir>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kv::returns {

namespace {

data::TFormdata &fd()
{
    return *data::Formdata;
}

QFormLayout *formOn(QWidget *page)
{
    if (auto *form = qobject_cast<QFormLayout *>(page->layout()))
        return form;
    auto *form = new QFormLayout;
    if (auto *layout = qobject_cast<QBoxLayout *>(page->layout()))
        layout->addLayout(form);
    else
        page->setLayout(form);
    return form;
}

ui::DBComboBox *boundCombo(QWidget *parent, const char *name, store::DataSource *source, const char *field)
{
    auto *combo = new ui::DBComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    combo->SetDataSource(source);
    combo->SetDataField(QString::fromLatin1(field));
    return combo;
}

bool english()
{
    return data::mainWindow().Eng();
}

bool confirmed(const QString &question)
{
    return ui::MessageDlg(question, ui::mtConfirmation, ui::mbYesNo) == ui::mrYes;
}

// "1 certificate", "12 certificates".
QString counted(int count, const QString &one, const QString &many)
{
    return QString::number(count) + QLatin1Char(' ') + (count == 1 ? one : many);
}

// The certificates of a file in words: "12 certificates (10 IRP5, 2 IT3(a))".
QString certificatesText(const ReconciliationResult &result)
{
    const bool en = english();
    QString kinds = QStringLiteral("%1 IRP5, %2 IT3(a)").arg(result.irp5).arg(result.it3a);
    if (const int other = result.certificates - result.irp5 - result.it3a; other > 0)
        kinds += en ? QStringLiteral(", %1 of no kind").arg(other) : QStringLiteral(", %1 van geen soort").arg(other);
    return counted(result.certificates, en ? QStringLiteral("certificate") : QStringLiteral("sertifikaat"),
                   en ? QStringLiteral("certificates") : QStringLiteral("sertifikate"))
           + QStringLiteral(" (") + kinds + QLatin1Char(')');
}

// Where the clerk reads the fault list of a build.
QString faultsNote(qsizetype faults)
{
    const int count = int(faults);
    if (english())
        return QStringLiteral(" Its fault list holds %1: read %2 on the \"Warnings\" page and correct %2 before the "
                              "file goes to the tax authority.")
            .arg(counted(count, QStringLiteral("fault"), QStringLiteral("faults")),
                 count == 1 ? QStringLiteral("it") : QStringLiteral("them"));
    return QStringLiteral(" Sy foutelys hou %1: lees %2 op die bladsy \"Warnings\" en stel %2 reg voordat die lêer "
                          "na die belastingowerheid gaan.")
        .arg(counted(count, QStringLiteral("fout"), QStringLiteral("foute")),
             count == 1 ? QStringLiteral("dit") : QStringLiteral("hulle"));
}

// A file without `record`, one of an employee: the payroll has no pay sheets.
QString noRecordText(const QString &record)
{
    if (english())
        return QStringLiteral("The file holds no %1, only the employer and the totals records: the payroll has no "
                              "pay sheets. \"Skep Uitstaande Betaallêers\" (step 4.) makes one for every employee "
                              "of the tax period, and \"Verwerk betaal geskiedenis\" (step 5.) their certificates.")
            .arg(record);
    return QStringLiteral("Die lêer bevat geen %1 nie, net die werkgewer- en die totaalrekords: die loonstelsel het "
                          "geen betaalstate nie. \"Skep Uitstaande Betaallêers\" (stap 4.) maak een vir elke "
                          "werknemer van die belastingtydperk, en \"Verwerk betaal geskiedenis\" (stap 5.) hul "
                          "sertifikate.")
        .arg(record);
}

}  // namespace

SarsFilePage::SarsFilePage(const SarsFilePageControls &controls, QWidget *dialog)
    : QObject(dialog), m_controls(controls), m_dialog(dialog)
{
    QFormLayout *form = formOn(controls.page);
    form->addRow(new QLabel(QStringLiteral("IRP5 Filename"), controls.page), controls.fileName);
    DBComboBoxIndicator = boundCombo(controls.page, "DBComboBoxIndicator", fd().DataSource45, "Indikator");
    DBComboBoxIndicator->addItems({QStringLiteral("TEST"), QStringLiteral("LIVE")});
    form->addRow(new QLabel(QStringLiteral("2015 : Indicator"), controls.page), DBComboBoxIndicator);
    DBComboBoxStartNo = boundCombo(controls.page, "DBComboBoxStartNo", fd().DataSource1, "IRP5NO");
    for (int series = 0; series <= 9; ++series)
        DBComboBoxStartNo->addItem(QStringLiteral("0%1000001").arg(series));
    DBComboBoxStartNo->setToolTip(QStringLiteral("Die nommer MOET uit 8 syfers bestaan, bv 00000001"));
    form->addRow(new QLabel(QStringLiteral("IRP5/IT3(a) Starting No"), controls.page), DBComboBoxStartNo);
    SpeedButton4 = new QPushButton(QStringLiteral("Skep SARS lêer"), controls.page);
    SpeedButton4->setObjectName(QStringLiteral("SpeedButton4"));
    form->addRow(SpeedButton4);
    ui::connectGuarded(SpeedButton4, &QPushButton::clicked, m_dialog, [this] { SpeedButton4Click(); });

    Edit15 = new QLineEdit(QStringLiteral("2000.00"), controls.etiPage);
    Edit15->setObjectName(QStringLiteral("Edit15"));
    formOn(controls.etiPage)->addRow(new QLabel(QStringLiteral("Minimum Wage pm"), controls.etiPage), Edit15);

    Button6 = new QPushButton(QStringLiteral("Bundle Old"), controls.creatorPage);
    Button6->setObjectName(QStringLiteral("Button6"));
    Button6->setVisible(false);
    ui::connectGuarded(Button6, &QPushButton::clicked, m_dialog, [this] { Button6Click(); });
    BitBtn30 = new QPushButton(QStringLiteral("Bundle Registration"), controls.creatorPage);
    BitBtn30->setObjectName(QStringLiteral("BitBtn30"));
    formOn(controls.creatorPage)->addRow(BitBtn30);
    ui::connectGuarded(BitBtn30, &QPushButton::clicked, m_dialog, [this] { BitBtn30Click(); });
}

// What the clerk typed into the company and creator records counts.
void SarsFilePage::postPendingEdits()
{
    for (store::Table *table : {fd().Tablemagt, fd().Table45})
        if (table->State() == store::DataSetState::Edit || table->State() == store::DataSetState::Insert)
            table->Post();
}

void SarsFilePage::showResult(const QStringList &faults, const QStringList &lines)
{
    m_controls.warnings->clear();
    m_controls.warnings->setPlainText(faults.join(QLatin1Char('\n')));
    m_controls.file->clear();
    m_controls.file->setPlainText(lines.join(QLatin1Char('\n')));
}

// The build wrote through tables of its own: the dialog's cursors read
// the rows again.
void SarsFilePage::refreshTables()
{
    for (store::Table *table : {fd().Table12, fd().Table45, fd().Table46, fd().Table47, fd().Table48, fd().Table49})
        if (table->Active())
            table->Refresh();
}

std::optional<QString> SarsFilePage::confirmedPeriod()
{
    if (!confirmed(QStringLiteral("Generate SARS file - Are you sure ?")))
        return std::nullopt;
    const QString period = m_controls.period->currentText();
    if (period.isEmpty()) {
        ui::ShowMessage(QStringLiteral("No reconciliation period has been selected - see combobox above"));
        return std::nullopt;
    }
    postPendingEdits();
    return period;
}

void SarsFilePage::SpeedButton4Click()
{
    const std::optional<QString> period = confirmedPeriod();
    if (!period)
        return;
    ReconciliationRequest request;
    request.payrollFolder = data::payrollFolder();
    request.period = *period;
    request.fileName = m_controls.fileName->text();
    request.minimumWage = Edit15->text();
    request.english = english();
    request.now = QDateTime::currentDateTime();
    const ReconciliationResult result = writeReconciliationFile(request);
    refreshTables();
    showResult(result.faults, result.lines);
    tellDone({result.filePath, result.certificates, certificatesText(result),
              english() ? QStringLiteral("certificate") : QStringLiteral("sertifikaat"), result.faults.size()});
}

void SarsFilePage::BitBtn30Click()
{
    const std::optional<QString> period = confirmedPeriod();
    if (!period)
        return;
    RegistrationBundleRequest request;
    request.payrollFolder = data::payrollFolder();
    request.period = *period;
    request.fileName = registrationBundleFileName(request.payrollFolder);
    request.english = english();
    request.now = QDateTime::currentDateTime();
    const RegistrationBundleResult result = writeRegistrationBundle(request);
    for (QPushButton *button : {m_controls.printCertificates, m_controls.viewCertificates})
        if (button)
            button->setEnabled(true);
    refreshTables();
    showResult(result.faults, result.lines);
    const QString record = english() ? QStringLiteral("employee record") : QStringLiteral("werknemerrekord");
    tellDone({result.filePath, result.employees,
              counted(result.employees, record,
                      english() ? QStringLiteral("employee records") : QStringLiteral("werknemerrekords")),
              record, result.faults.size()});
}

// The end of a build: what the file holds, and a warning when its fault
// list holds anything, for the tax authority refuses what the list names.
// A file without a single employee's record is no return: the clerk is
// told what is missing.
void SarsFilePage::tellDone(const FileWritten &written)
{
    const QString note = written.faults > 0 ? faultsNote(written.faults) : QString();
    if (written.records == 0) {
        ui::MessageDlg(noRecordText(written.recordName) + note, ui::mtWarning, ui::mbOK);
        return;
    }
    const QString file = QDir::toNativeSeparators(written.path);
    if (note.isEmpty()) {
        ui::ShowMessage(english() ? QStringLiteral("Done: %1 holds %2.").arg(file, written.contents)
                                  : QStringLiteral("Klaar: %1 bevat %2.").arg(file, written.contents));
        return;
    }
    ui::MessageDlg(
        (english() ? QStringLiteral("%1 holds %2.") : QStringLiteral("%1 bevat %2.")).arg(file, written.contents)
            + note,
        ui::mtWarning, ui::mbOK);
}

void SarsFilePage::Button6Click()
{
    if (!confirmed(QStringLiteral("Generate Registration file - Are you sure ?")))
        return;
    postPendingEdits();
    const RegistrationResult result = writeRegistrationFile(data::payrollFolder(), english(), QDate::currentDate());
    refreshTables();
    showResult(result.faults, result.lines);
}

}  // namespace kv::returns
