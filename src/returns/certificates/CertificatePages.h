#pragma once
// The certificate commands of the history and returns dialog's tab "IRP5 /
// IT3(a)": on "Process and Recon" the rebuild of the outstanding pay sheets
// (step "4.") and the processing of the payment history into certificates
// (step "5."); on the page "Certificate" the export of the certificates'
// PAYE, UIF and SDL and the (hidden) certificate prints; on the page
// "Namibia" the Namibian certificate with medical aid. The rules are in
// OutstandingPaySheets.h, CertificateRun.h and CertificateExport.h; these
// widgets ask, show progress and tell.

#include "platform/ui/ProgressForm.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

#include <functional>

namespace kv::returns {

class TaxPeriodPage;

class CertificateProcessPanel : public QWidget {
    Q_OBJECT
public:
    // Builds the panel into `page`; the period comes from `taxPeriod`, the
    // faults go to the "Warnings" memo `warnings`.
    CertificateProcessPanel(QWidget *page, TaxPeriodPage &taxPeriod, QPlainTextEdit &warnings);

    void SpeedButton11Click();  // "Skep Uitstaande Betaallêers"
    void SpeedButton6Click();   // "Verwerk betaal geskiedenis"
    void SpeedButton2Click();   // the same pass (hidden button)

    // Makes the copy of the payroll for a return ("_IRP5AUG" or "_IRP5FEB"):
    // offered when the run would remove pay sheets in the payroll itself.
    std::function<void(const QString &suffix)> MakeDuplicate;

    QLabel *Label40 = nullptr;  // "Volgorde van uitvoering is belangrik"
    QPushButton *SpeedButton11 = nullptr, *SpeedButton6 = nullptr, *SpeedButton2 = nullptr;
    ui::ProgressBar *ProgressBar1 = nullptr;

private:
    void processHistory();
    void offerDuplicate(const QString &refused, const QString &period);
    void startProgress(int steps);
    void step();

    TaxPeriodPage &m_taxPeriod;
    QPlainTextEdit &m_warnings;
};

class CertificateExportPages : public QWidget {
    Q_OBJECT
public:
    // Builds the commands into the pages "Certificate" and "Namibia".
    CertificateExportPages(QWidget *certificatePage, QWidget *namibiaPage);

    void SpeedButton10Click();  // "Export PAYE UIF SDL on Certificates to help find differences"
    void SpeedButton3Click();   // "Druk sertifikate" (hidden)
    void SpeedButton9Click();   // "Besigtig sertifikate" (hidden)
    void Button4Click();        // "Namibia IRP5 (With Medical Aid)"

    QPushButton *SpeedButton10 = nullptr, *SpeedButton3 = nullptr, *SpeedButton9 = nullptr, *Button4 = nullptr;

private:
    void PrintCertificates(bool print);
};

// The viewing commands around the certificates: "Clear Warnings" on the
// page "IRP5 Procedure", "Besigtig IRP5 lêer" on the page "IRP5 / UIF Text
// files".
class CertificateFileButtons : public QWidget {
    Q_OBJECT
public:
    // `warnings` is the "Warnings" memo; `fileView` and `fileName` the memo
    // and the file-name box of the text-file page.
    CertificateFileButtons(QWidget *procedurePage, QWidget *filesPage, QPlainTextEdit &warnings,
                           QPlainTextEdit &fileView, QLineEdit &fileName);

    void BitBtn7Click();   // "Clear Warnings": the faults file again
    void BitBtn8Click();   // "Besigtig IRP5 lêer": the file named in the box

    QPushButton *BitBtn7 = nullptr, *BitBtn8 = nullptr;

private:
    QPlainTextEdit &m_warnings;
    QPlainTextEdit &m_fileView;
    QLineEdit &m_fileName;
};

}  // namespace kv::returns
