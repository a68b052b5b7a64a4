#pragma once
// PDF payslips and payslip e-mail: the dialog `TEMailPayslips` writes one
// PDF payslip (the one-per-page layout) for each paid employee of the
// current period into the payroll's folder "PDFPayslips" and, in its e-mail
// mode, mails each employee's PDF to the employee's `Epos` address through
// the mail method the company dialog set up (MailSender.h).
//
// The selection is that of the print commands without pay groups: pay
// sheets marked "Betaal", work group from the company's `BWspan` to
// `EWspan`, employee number from `BKlok` to `EKlok` (the dialog edits the
// last two), in pay-sheet order. The pay-sheet table's filter, its position
// and the nature-marks row are put back on every way out of a run.
//
// An e-mail run is refused before anything is written when no mail method
// is set up or the method is not one this program sends with. A mail that
// fails does not stop the run. At the end the mailed employees' list goes to
// the sending account as "MailList.txt"; when every mail went out the file
// is removed again and the message of success is shown, otherwise the file
// is kept holding the employees whose mail failed, and they are shown.

#include "payslips/PayslipPrint.h"
#include "platform/ui/Forms.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace kv::data {
class TFormdata;
}
namespace kv::ui {
class DBLookupComboBox;
}

namespace kv::payslips {

enum class PayslipRunMode { Pdf, EMail };

// The PDF folder of the open payroll: "<payroll folder>/PDFPayslips".
QString pdfPayslipFolder();

// `text` with every character that cannot stand in a file name (path
// separators, ':', '*', '?', '"', '<', '>', '|', control characters)
// replaced by '_'.
QString fileNameSafe(const QString &text);
// The first free path "<name>_<period>.pdf", "<name>_<period>_1.pdf", ...
// in `folder`; `name` is made safe first. Nothing is created.
QString freePayslipPdfPath(const QString &folder, const QString &name, int period);

// One employee to whom a payslip mail was attempted.
struct MailListRow {
    QString Number;
    QString Name;
    QString Email;
    QString failure;  // why the mail did not go out; empty when it did
};
// The lines of "MailList.txt": the header "EmployeeNr, EmployeeName,
// EmployeeEMail", then "number, name, e-mail" a row, the address cut to 25
// characters.
QStringList mailListLines(const std::vector<MailListRow> &rows);

// Why an e-mail run may not start with the method of "Method.ini"; empty
// when it may.
QString mailMethodRefusal(const QString &programFolder);

struct PayslipRunInput {
    PayslipRunMode mode = PayslipRunMode::Pdf;
    QString subject;  // e-mail mode: of every payslip mail
    QString body;
    QString programFolder;  // where the mail settings lie
    QString pdfFolder;      // created when missing
    // The pay-sheet form's balance flags and nature-marks record (either may be null).
    PaySheetParts parts;
    QDateTime printDateTime;  // invalid: the moment of preparing
};

struct PayslipRunResult {
    QStringList pdfFiles;           // written, in pay-sheet order
    std::vector<MailListRow> mails; // attempted, in pay-sheet order
    QString listMailFailure;        // the mail of "MailList.txt" to the sending account
    QString mailListPath;           // "MailList.txt" when it was kept

    std::vector<MailListRow> failedMails() const;
    bool everyMailSent() const;
};

// The run (`PreparePayslipData` with the PDF export, the mails and the mail
// list). The data module's pay sheets, company record, accounts and
// employees must be open. In e-mail mode the caller has checked the method
// (mailMethodRefusal). A PDF that cannot be written ends the run with an
// error; a mail that fails is noted in the result.
PayslipRunResult runPayslipPdfs(kv::data::TFormdata &fd, const PayslipRunInput &input);

// The closing message of a run: "Done creating the PDF files.",
// "Created pdf files and emailed them." only when every mail went out, else
// "Error sending Emails." with the employees whose mail failed and where
// their list is kept.
QString runOutcomeText(PayslipRunMode mode, const PayslipRunResult &result);

// Opens the PDF folder with the desktop after a run; tests replace it.
extern std::function<void(const QString &folder)> OpenPdfFolder;

class TEMailPayslips : public kv::ui::Form {
    Q_OBJECT
public:
    TEMailPayslips(kv::data::TFormdata &fd, PayslipRunMode mode, const PaySheetParts &parts,
                   QWidget *parent = nullptr);
    ~TEMailPayslips() override;

    PayslipRunMode mode() const { return m_mode; }

    void FormCreate();
    void Button1Click();  // "Cancel"
    void Button2Click();  // "Send" / "Create": the run
    void Timer1Timer();   // the loading panel's dots

    QLabel *FromLabel = nullptr;                   // "From Employee :"
    kv::ui::DBLookupComboBox *FromEmployee = nullptr;  // FIRMA `BKlok`
    QLabel *ToLabel = nullptr;                     // "To Employee :"
    kv::ui::DBLookupComboBox *ToEmployee = nullptr;    // FIRMA `EKlok`
    QLabel *SubjectLabel = nullptr;                // "EMail Subject :"
    QLineEdit *Subject = nullptr;
    QLabel *BodyLabel = nullptr;                   // "EMail Body :"
    QPlainTextEdit *Body = nullptr;
    QPushButton *Button1 = nullptr;                // "Cancel"
    QPushButton *Button2 = nullptr;                // "Send" / "Create"
    QLabel *LoadingPanel = nullptr;                // "Loading", over the whole dialog during a run
    QTimer *Timer1 = nullptr;

protected:
    void done(int result) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void createControls();
    void showLoading(bool on);
    void postCompany();

    kv::data::TFormdata &m_fd;
    PayslipRunMode m_mode;
    PaySheetParts m_parts;
};

// The pay-sheet form's commands: each opens `TEMailPayslips` modally and
// frees it.
void CreatePDFPaysheetsClick(const PaySheetParts &parts);  // "Create PDF Paysheets"
void EMailPaysheetsClick(const PaySheetParts &parts);      // "E-Mail Paysheets"

}  // namespace kv::payslips
