#include "returns/certificates/CertificatePages.h"

#include "data/Globals.h"
#include "data/Unitdata.h"
#include "data/payrolls/PayrollDuplicate.h"
#include "platform/os/Os.h"
#include "platform/report/Preview.h"
#include "platform/report/Report.h"
#include "platform/rtl/Errors.h"
#include "platform/rtl/TextFile.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorDisplay.h"
#include "reports/ExportSheet.h"
#include "returns/certificates/CertificateExport.h"
#include "returns/certificates/CertificateRun.h"
#include "returns/certificates/OutstandingPaySheets.h"
#include "returns/certificates/TaxPeriod.h"
#include "returns/certificates/TaxPeriodPage.h"
#include "returns/common/PayrollFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace kv::returns {

namespace {

template <typename Widget>
Widget *named(Widget *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

bool english()
{
    return data::mainWindow().Eng();
}

QVBoxLayout *pageLayout(QWidget *page)
{
    return page->layout() ? static_cast<QVBoxLayout *>(page->layout()) : new QVBoxLayout(page);
}

// Hides the bar however the command ends.
class ProgressShown {
public:
    explicit ProgressShown(ui::ProgressBar &bar) : m_bar(bar) {}
    ~ProgressShown() { m_bar.hide(); }
    ProgressShown(const ProgressShown &) = delete;
    ProgressShown &operator=(const ProgressShown &) = delete;

private:
    ui::ProgressBar &m_bar;
};

}  // namespace

// ---------------------------------------------------------------- processing

CertificateProcessPanel::CertificateProcessPanel(QWidget *page, TaxPeriodPage &taxPeriod, QPlainTextEdit &warnings)
    : QWidget(page), m_taxPeriod(taxPeriod), m_warnings(warnings)
{
    setObjectName(QStringLiteral("CertificateProcessPanel"));
    auto *layout = new QVBoxLayout(this);
    Label40 = named(new QLabel(QStringLiteral("Volgorde van uitvoering is belangrik"), this), "Label40");
    SpeedButton11 = named(new QPushButton(QStringLiteral("Skep Uitstaande Betaallêers"), this), "SpeedButton11");
    SpeedButton6 = named(new QPushButton(QStringLiteral("Verwerk betaal geskiedenis"), this), "SpeedButton6");
    SpeedButton2 = named(new QPushButton(QStringLiteral("Verwerk betaal geskiedenis"), this), "SpeedButton2");
    SpeedButton2->setVisible(false);
    ProgressBar1 = named(new ui::ProgressBar(this), "ProgressBar1");
    ProgressBar1->setVisible(false);
    layout->addWidget(Label40);
    auto *step4 = new QHBoxLayout;
    step4->addWidget(new QLabel(QStringLiteral("4."), this));
    step4->addWidget(SpeedButton11, 1);
    layout->addLayout(step4);
    for (const char *note :
         {"Nota : Skep Uitstaande Bettaallêers moet slegs gedoen word",
          "nadat die TAX PERIOD en DATUMS 100% korrek opstel wees.",
          "Indien nie sal dit moontlik wees nie alle persone ingesluit sal ",
          "wees nie en moontlik ook persone sal insluit wat nie in die periode  ", "gewerk het nie. "})
        layout->addWidget(new QLabel(QString::fromUtf8(note), this));
    auto *step5 = new QHBoxLayout;
    step5->addWidget(new QLabel(QStringLiteral("5."), this));
    step5->addWidget(SpeedButton6, 1);
    layout->addLayout(step5);
    layout->addWidget(SpeedButton2);
    layout->addWidget(ProgressBar1);
    pageLayout(page)->addWidget(this);

    ui::connectGuarded(SpeedButton11, &QPushButton::clicked, this, &CertificateProcessPanel::SpeedButton11Click);
    ui::connectGuarded(SpeedButton6, &QPushButton::clicked, this, &CertificateProcessPanel::SpeedButton6Click);
    ui::connectGuarded(SpeedButton2, &QPushButton::clicked, this, &CertificateProcessPanel::SpeedButton2Click);
}

void CertificateProcessPanel::startProgress(int steps)
{
    ProgressBar1->SetMin(0);
    ProgressBar1->SetMax(std::max(steps, 1));
    ProgressBar1->SetPosition(0);
    ProgressBar1->SetStep(1);
    ProgressBar1->show();
}

void CertificateProcessPanel::step()
{
    ProgressBar1->StepIt();
    ProgressBar1->repaint();
}

void CertificateProcessPanel::SpeedButton11Click()
{
    if (const QString refused = outstandingRebuildRefused(); !refused.isEmpty()) {
        offerDuplicate(refused, m_taxPeriod.ComboBox3->currentText());
        return;
    }
    if (ui::MessageDlg(QStringLiteral("Skep alle uitstaande betaallêers binne die finansiële jaar vir IRP5 doeleindes? "
                                      "Ontslagdatums word gebruik ."),
                       ui::mtWarning, ui::mbYesNo)
        != ui::mrYes)
        return;
    const QDate first = storedTaxPeriod().first;
    if (!first.isValid())
        throw KovaldiError(
            QStringLiteral("Finansiële jaar se datum nie reg op bladsy SKEPPER INFO nie. Stel eers reg."));
    ProgressShown shown(*ProgressBar1);
    startProgress(2 * outstandingPaySheetSteps());
    rebuildOutstandingPaySheets(first, [this] { step(); });
    ProgressBar1->hide();
    ui::MessageDlg(QStringLiteral("Done"), ui::mtInformation, ui::mbOK);
}

void CertificateProcessPanel::SpeedButton6Click()
{
    if (m_taxPeriod.ComboBox3->currentText().isEmpty()) {
        ui::MessageDlg(QStringLiteral("No reconciliation period has been selected - see combobox on Tax Period Tab"),
                       ui::mtWarning, ui::mbOK);
        return;
    }
    processHistory();
}

void CertificateProcessPanel::SpeedButton2Click()
{
    SpeedButton6Click();
}

namespace {

// `text` with the count and the first of `sheets` ("2 Smit K, 3 Venter
// P"), as a sentence; empty without sheets.
QString removedText(const QString &text, const QStringList &sheets)
{
    constexpr int kNamedSheets = 20;
    if (sheets.isEmpty())
        return QString();
    QString named = sheets.mid(0, kNamedSheets).join(QStringLiteral(", "));
    if (sheets.size() > kNamedSheets)
        named += QStringLiteral(" and %1 more").arg(sheets.size() - kNamedSheets);
    return text.arg(QString::number(sheets.size()), named) + QLatin1Char('.');
}

}  // namespace

// Checks everything, asks, writes; "Done" only after a run that wrote
// certificates without a fault, naming the pay sheets it removed.
void CertificateProcessPanel::processHistory()
{
    const QString period = m_taxPeriod.ComboBox3->currentText();
    CertificateRun run({period, m_taxPeriod.DBComboBox7->currentText(), m_taxPeriod.lastYear()});
    if (const QString refused = run.removalRefused(); !refused.isEmpty()) {
        offerDuplicate(refused, period);
        return;
    }
    if (ui::MessageDlg(english() ? QStringLiteral("Generate SARS reports? Are you sure?")
                                 : QStringLiteral("Genereer SARS verslae? Is u seker ?"),
                       ui::mtConfirmation, ui::mbYesNo)
        != ui::mrYes)
        return;
    CertificateOutcome outcome;
    {
        ProgressShown shown(*ProgressBar1);
        startProgress(2 * run.paySheets());
        outcome = run.apply([this] { step(); });
    }
    const QString removed =
        QStringList{removedText(QStringLiteral("%1 pay sheets without certificate rows were removed: %2"),
                                outcome.removedSheets),
                    removedText(QStringLiteral("Pay sheets without remuneration in the tax period get no "
                                               "certificate and were removed (%1): %2"),
                                outcome.unpaidSheets)}
            .join(QLatin1Char(' '))
            .trimmed();
    if (!outcome.faults.isEmpty()) {
        m_warnings.setPlainText(outcome.faults.join(QLatin1Char('\n')));
        QString warning = QStringLiteral("Sien die foute bladsy en korrigeer eers / See fault page and make "
                                         "corrections before continue.");
        if (!removed.isEmpty())
            warning += QStringLiteral("\n\n") + removed;
        ui::MessageDlg(warning, ui::mtWarning, ui::mbOK);
        return;
    }
    ui::MessageDlg(removed.isEmpty() ? QStringLiteral("Done") : QStringLiteral("Done: ") + removed, ui::mtInformation,
                   ui::mbOK);
}

// The run is refused in the payroll the clerk works in: the copy for the
// return is offered instead.
void CertificateProcessPanel::offerDuplicate(const QString &refused, const QString &period)
{
    const bool august = isAugustReturn(period);
    const QString question = refused
                             + QStringLiteral("\n\nMake the copy for the %1 return now? Run step 5. in the copy.")
                                   .arg(august ? QStringLiteral("August") : QStringLiteral("February"));
    if (ui::MessageDlg(question, ui::mtWarning, ui::mbYesNo) == ui::mrYes && MakeDuplicate)
        MakeDuplicate(august ? data::kAugustDuplicateSuffix : data::kFebruaryDuplicateSuffix);
}

// ---------------------------------------------------------------- export and prints

CertificateExportPages::CertificateExportPages(QWidget *certificatePage, QWidget *namibiaPage)
    : QWidget(certificatePage)
{
    setObjectName(QStringLiteral("CertificateExportPages"));
    auto *layout = new QVBoxLayout(this);
    SpeedButton10 =
        named(new QPushButton(QStringLiteral("Export PAYE UIF SDL on Certificates to help find differences"), this),
              "SpeedButton10");
    SpeedButton3 = named(new QPushButton(QStringLiteral("Druk sertifikate"), this), "SpeedButton3");
    SpeedButton9 = named(new QPushButton(QStringLiteral("Besigtig sertifikate"), this), "SpeedButton9");
    SpeedButton3->setVisible(false);
    SpeedButton9->setVisible(false);
    layout->addWidget(SpeedButton10);
    layout->addWidget(SpeedButton3);
    layout->addWidget(SpeedButton9);
    layout->addStretch();
    pageLayout(certificatePage)->addWidget(this);
    Button4 = named(new QPushButton(QStringLiteral("Namibia IRP5 (With Medical Aid)"), namibiaPage), "Button4");
    pageLayout(namibiaPage)->addWidget(Button4);
    pageLayout(namibiaPage)->addStretch();

    ui::connectGuarded(SpeedButton10, &QPushButton::clicked, this, &CertificateExportPages::SpeedButton10Click);
    ui::connectGuarded(SpeedButton3, &QPushButton::clicked, this, &CertificateExportPages::SpeedButton3Click);
    ui::connectGuarded(SpeedButton9, &QPushButton::clicked, this, &CertificateExportPages::SpeedButton9Click);
    ui::connectGuarded(Button4, &QPushButton::clicked, this, &CertificateExportPages::Button4Click);
}

// The sheet; when it cannot be written, the CSV file in the payroll folder.
void CertificateExportPages::SpeedButton10Click()
{
    const std::vector<CertificateTotals> rows = readCertificateTotals();
    try {
        reports::ExportSheet sheet;
        fillCertificateSheet(sheet, rows);
        sheet.ShowExportSheet();
        return;
    } catch (const KovaldiError &) {
        // The file below stands in for the sheet.
    }
    const QString file = certificateCsvFile();
    rtl::WriteTextFile(file, certificateCsvLines(rows));
    ui::ShowMessage(QStringLiteral("Filename: IRP5CertData.csv"));
    os::OpenWithDesktop(file);
}

void CertificateExportPages::SpeedButton3Click()
{
    PrintCertificates(true);
}

void CertificateExportPages::SpeedButton9Click()
{
    PrintCertificates(false);
}

// The layout of a printed IRP5/IT3(a) certificate is not settled: the
// command asks and prints nothing.
void CertificateExportPages::PrintCertificates(bool print)
{
    ui::MessageDlg((print ? QStringLiteral("Druk ") : QStringLiteral("Besigtig "))
                       + QStringLiteral("IRP5/IT3(a) sertifikate ?"),
                   ui::mtConfirmation, ui::mbYesNo);
}

void CertificateExportPages::Button4Click()
{
    report::ShowPreview(*FR_NamIrp5MA(*data::Formdata->Table16), this);
}

// ---------------------------------------------------------------- viewing

CertificateFileButtons::CertificateFileButtons(QWidget *procedurePage, QWidget *filesPage, QPlainTextEdit &warnings,
                                               QPlainTextEdit &fileView, QLineEdit &fileName)
    : QWidget(procedurePage), m_warnings(warnings), m_fileView(fileView), m_fileName(fileName)
{
    setObjectName(QStringLiteral("CertificateFileButtons"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    BitBtn7 = named(new QPushButton(QStringLiteral("Clear Warnings"), this), "BitBtn7");
    layout->addWidget(BitBtn7);
    layout->addStretch();
    pageLayout(procedurePage)->addWidget(this);
    BitBtn8 = named(new QPushButton(QStringLiteral("Besigtig IRP5 lêer"), filesPage), "BitBtn8");
    pageLayout(filesPage)->addWidget(BitBtn8);

    ui::connectGuarded(BitBtn7, &QPushButton::clicked, this, &CertificateFileButtons::BitBtn7Click);
    ui::connectGuarded(BitBtn8, &QPushButton::clicked, this, &CertificateFileButtons::BitBtn8Click);
}

void CertificateFileButtons::BitBtn7Click()
{
    m_warnings.clear();
    m_warnings.setPlainText(rtl::ReadTextFile(certificateFaultFile()).join(QLatin1Char('\n')));
}

// A bare name is a file of the payroll folder.
void CertificateFileButtons::BitBtn8Click()
{
    m_fileView.clear();
    const QString name = m_fileName.text().trimmed();
    const QString path = QFileInfo(name).isAbsolute() ? name : payrollFile(name);
    m_fileView.setPlainText(rtl::ReadTextFile(path).join(QLatin1Char('\n')));
}

}  // namespace kv::returns
