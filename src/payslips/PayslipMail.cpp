/*
 * Turns the selected pay sheets into PDF payslips and, in e-mail mode, sends each PDF to its
 * employee right after it is written, if that employee has an address. The dialog posts the
 * company record, gathers the input and calls `runPayslipPdfs`, which narrows the shared pay-sheet
 * table to one employee at a time and restores it through `RunScope` before the list mail goes
 * out. Mail failures travel as text in the result, where an empty string means success, so one
 * failed mail does not end the run; folder and PDF errors leave as exceptions. `runOutcomeText`
 * then words the result for the user.
 */
#include "payslips/PayslipMail.h"

#include "data/Globals.h"
#include "data/Unitdata.h"
#include "payslips/MailSender.h"
#include "payslips/Opsies.h"
#include "platform/os/Os.h"
#include "platform/rtl/Errors.h"
#include "platform/rtl/RtlErrors.h"
#include "platform/rtl/TextFile.h"
#include "platform/store/ClientDataSet.h"
#include "platform/store/Table.h"
#include "platform/ui/ButtonRow.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorDisplay.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <memory>
#include <optional>

namespace kv::payslips {

// May be set to an empty function: `Button2Click` tests it before the call and then opens nothing.
std::function<void(const QString &)> OpenPdfFolder = [](const QString &folder) { os::OpenWithDesktop(folder); };

namespace {

const QString kNommer = QStringLiteral("Nommer");
const QString kMailListFile = QStringLiteral("MailList.txt");

// Puts the pay sheets (filter, order, position) and the nature marks back
// as they were before the run, whichever way it ends. The run narrows the
// pay sheets to one employee at a time with a range on the employee-number
// order, which it cancels; the pay-sheet form sets no range of its own.
class RunScope {
public:
    // Must be built before the run touches the table, since the initialisers read the filter,
    // order and position that the destructor puts back.
    RunScope(store::Table &sheets, store::ClientDataSet *marks)
        : m_sheets(sheets), m_marks(marks), m_filter(sheets.Filter()), m_filtered(sheets.Filtered()),
          m_indexName(sheets.IndexName()), m_indexFields(sheets.IndexFieldNames())
    {
        // An empty table has no record to mark, so `m_position` stays unset and the destructor
        // leaves the cursor where it is.
        if (!sheets.IsEmpty())
            m_position = sheets.GetBookmark();
    }
    ~RunScope()
    {
        // This also runs while an error from the run is unwinding. A second exception leaving a
        // destructor would end the program, so a failed restore is swallowed.
        try {
            // The range was set on the run's employee-number order, so it goes before that order
            // is changed back.
            m_sheets.CancelRange();
            // An order is given either by index name or by a field list; a non-empty field list
            // decides which of the two is set again.
            if (m_sheets.IndexName() != m_indexName || m_sheets.IndexFieldNames() != m_indexFields) {
                if (m_indexFields.isEmpty())
                    m_sheets.SetIndexName(m_indexName);
                else
                    m_sheets.SetIndexFieldNames(m_indexFields);
            }
            // Filtering is off while the text is swapped, and the old on/off state comes back
            // last.
            m_sheets.SetFiltered(false);
            m_sheets.SetFilter(m_filter);
            m_sheets.SetFiltered(m_filtered);
            // The position comes after order and filter, because those decide which records the
            // cursor can stand on.
            if (m_position && m_sheets.BookmarkValid(*m_position))
                m_sheets.GotoBookmark(*m_position);
        } catch (...) {
        }
        // Outside the `try`, so the marks are emptied even when restoring the table failed.
        emptyPayrolNature(m_marks);
    }
    RunScope(const RunScope &) = delete;
    RunScope &operator=(const RunScope &) = delete;

private:
    store::Table &m_sheets;
    // Null when the run was given no marks dataset or a closed one.
    store::ClientDataSet *m_marks;
    QString m_filter;
    bool m_filtered;
    QString m_indexName;
    QString m_indexFields;
    std::optional<store::Bookmark> m_position;
};

// A pay sheet of the selection, read before the payslips are laid out
// (which moves the pay-sheet cursor).
struct Payee {
    int number = 0;
    QString sheetName;
};

// The pay sheets in employee-number order, so that a range narrows them to
// one employee.
void orderByEmployeeNumber(store::Table &sheets)
{
    // An order that already begins with `Nommer` is kept, whatever fields follow it. With no index
    // fields, `value(0)` gives an empty string, which differs from `Nommer`, so the index is
    // switched.
    if (sheets.indexFields().value(0).compare(kNommer, Qt::CaseInsensitive) != 0)
        sheets.SetIndexName(QStringLiteral("Numeries"));
}

// Copies number and name out of the table, since the loop over the result sets ranges and moves
// the cursor. The list has the order the table has at the time of the call.
std::vector<Payee> selectedPayees(store::Table &sheets)
{
    std::vector<Payee> payees;
    for (sheets.First(); !sheets.Eof(); sheets.Next())
        payees.push_back({sheets.FieldByName(kNommer).AsInteger(),
                          sheets.FieldByName(QStringLiteral("Naam")).AsString()});
    return payees;
}

struct Addressee {
    QString name;   // `Van & voorletters`, else the pay sheet's name
    QString email;  // `Epos`, trimmed
};

// An employee who is not found gets the pay sheet's name and an empty address, so the PDF is still
// made but no mail is tried.
Addressee addresseeOf(store::Table &employees, const Payee &payee)
{
    Addressee a;
    if (employees.FindKey({payee.number})) {
        a.name = employees.FieldByName(QStringLiteral("Van & voorletters")).AsString().trimmed();
        a.email = employees.FieldByName(QStringLiteral("Epos")).AsString().trimmed();
    }
    if (a.name.isEmpty())
        a.name = payee.sheetName.trimmed();
    return a;
}

// Turns a thrown `KovaldiError` into text and returns an empty string for success. An error
// without a message therefore needs the stock sentence, or it would count as sent. Exceptions of
// other types pass through to the caller.
QString sendFailure(const QString &programFolder, const OutgoingMail &mail)
{
    try {
        SendMailByMethod(programFolder, mail);
        return {};
    } catch (const KovaldiError &e) {
        return e.message().isEmpty() ? QStringLiteral("The mail was not sent.") : e.message();
    }
}

// `mkpath` creates missing parent folders too and succeeds when the folder is already there.
void makeFolder(const QString &folder)
{
    if (!QDir().mkpath(folder))
        throw rtl::InOutError(QStringLiteral("Cannot create the folder %1").arg(folder), folder);
}

// `MailSentList`: the mailed employees' list to the sending account; the
// file is kept only when something failed, then holding the failures.
void MailSentList(const PayslipRunInput &input, PayslipRunResult &result)
{
    // One path serves twice: first for the list of sent mails that is attached, then, once the
    // send has returned, for the list of failures.
    const QString path = QDir(input.pdfFolder).filePath(kMailListFile);
    std::vector<MailListRow> sent;
    for (const MailListRow &row : result.mails)
        if (row.failure.isEmpty())
            sent.push_back(row);
    // Written and mailed even when no payslip mail went out; the attachment then holds the header
    // line alone.
    rtl::WriteTextFile(path, mailListLines(sent));
    result.listMailFailure = sendFailure(
        input.programFolder,
        {SendingAccount(input.programFolder), QStringLiteral("List of Payslips EMailed"),
         QStringLiteral("See the employees that an EMail was sent to in the file above."), {path}});

    // Three endings: with failed payslip mails the file is overwritten with those rows; when only
    // the list mail failed it stays as the list of sent mails; when nothing failed it is removed
    // and `mailListPath` stays empty.
    const std::vector<MailListRow> failed = result.failedMails();
    if (!failed.empty())
        rtl::WriteTextFile(path, mailListLines(failed));
    if (failed.empty() && result.listMailFailure.isEmpty())
        QFile::remove(path);
    else
        result.mailListPath = path;
}

}  // namespace

QString pdfPayslipFolder()
{
    return QDir(data::payrollFolder()).filePath(QStringLiteral("PDFPayslips"));
}

// Replaces character by character, so the length does not change: "A/B: C" becomes "A_B_ C".
QString fileNameSafe(const QString &text)
{
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    QString safe = text;
    for (QChar &c : safe)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || forbidden.contains(c))
            c = QLatin1Char('_');
    return safe;
}

// For the name "Name" and period 7 it tries "Name_7.pdf", then "Name_7_1.pdf", "Name_7_2.pdf" and
// so on, so a repeated run leaves earlier PDFs in place. The caller must write the file before
// asking for the next path; that is how two employees with the same name get separate files.
QString freePayslipPdfPath(const QString &folder, const QString &name, int period)
{
    const QDir dir(folder);
    const QString stem = fileNameSafe(name) + QLatin1Char('_') + QString::number(period);
    QString path = dir.filePath(stem + QStringLiteral(".pdf"));
    for (int n = 1; QFileInfo::exists(path); ++n)
        path = dir.filePath(QStringLiteral("%1_%2.pdf").arg(stem).arg(n));
    return path;
}

// The cuts apply to the file only; `runOutcomeText` shows number, name and address at full length.
// `left` does not pad, so number 12 is written as "12".
QStringList mailListLines(const std::vector<MailListRow> &rows)
{
    QStringList lines{QStringLiteral("EmployeeNr, EmployeeName, EmployeeEMail")};
    for (const MailListRow &row : rows)
        lines << row.Number.left(5) + QStringLiteral(", ") + row.Name.left(100) + QStringLiteral(", ")
                     + row.Email.left(25);
    return lines;
}

QString mailMethodRefusal(const QString &programFolder)
{
    const int method = ReadMailMethod(programFolder);
    if (method == NoMailMethod)
        return QStringLiteral("Please setup Email in the Company Information Form on the Main Menu.");
    if (!IsBuiltMailMethod(method))
        return QStringLiteral("The mail method %1 in \"Method.ini\" is not one that Kovaldi sends with. Choose "
                              "\"Gmail\" or \"Custom Email\" in the Company Information Form on the Main Menu; "
                              "nothing was created or sent.")
            .arg(method);
    // A custom server that cannot be reached as set up would fail every
    // employee's mail alike: say so once, before anything is made.
    if (method == CustomMailMethod) {
        // The server description is thrown away; the call is made only for the error it raises on
        // incomplete settings.
        try {
            customServer(ReadCustomMailSettings(programFolder));
        } catch (const KovaldiError &error) {
            return QStringLiteral("The Custom Email settings in the Company Information Form are not complete: %1 "
                                  "Nothing was created or sent.")
                .arg(error.message());
        }
    }
    return {};
}

std::vector<MailListRow> PayslipRunResult::failedMails() const
{
    std::vector<MailListRow> failed;
    for (const MailListRow &row : mails)
        if (!row.failure.isEmpty())
            failed.push_back(row);
    return failed;
}

// Also true when no mail was attempted, for example when none of the selected employees has an
// address. A failed list mail alone makes it false.
bool PayslipRunResult::everyMailSent() const
{
    return failedMails().empty() && listMailFailure.isEmpty();
}

PayslipRunResult runPayslipPdfs(data::TFormdata &fd, const PayslipRunInput &input)
{
    store::Table &sheets = *fd.Table16;
    store::ClientDataSet *marks = input.parts.CDS_PayrolNature;
    // A closed marks dataset counts as none: it is neither filled nor emptied, and the "N" column
    // prints empty.
    if (marks && !marks->Active())
        marks = nullptr;
    // Done before any table is touched, so a folder that cannot be made leaves the pay sheets as
    // they were.
    makeFolder(input.pdfFolder);
    PayslipRunResult result;
    {
        // Declared first in the block and so destroyed last, after the employee cursor. The
        // closing brace restores the tables before the list mail is sent.
        RunScope scope(sheets, marks);
        if (marks)
            fillPayrolNature(*fd.Table1, *marks);
        PrintSelection selection = readPrintSelection(*fd.Tablemagt, nullptr);
        // These runs take no account of pay groups, so the start read from the company record is
        // overridden before the filter is built.
        selection.beginPayGroup = selection::kNoPayGroupStart;
        const int period = fd.Tablemagt->FieldByName(QStringLiteral("Periode")).AsInteger();
        sheets.SetFiltered(false);
        sheets.SetFilter(paySheetFilter(selection));
        sheets.SetFiltered(true);
        // Read before the order changes: the payees keep the pay-sheet order, while the table
        // itself is then put in employee-number order for the ranges.
        const std::vector<Payee> payees = selectedPayees(sheets);
        orderByEmployeeNumber(sheets);

        const std::unique_ptr<store::Table> employees = employeeCursor(*fd.Table12);
        const PayslipSources sources{&sheets, fd.Tablemagt, employees.get(), marks};
        // `options` keeps its defaults, so leave and employment date are not hidden, whatever the
        // print options dialog holds.
        PayslipChoices choices;
        choices.balances = balanceFlagsFrom(input.parts.CDS_PayslipBalance);
        choices.printDateTime = input.printDateTime;
        for (const Payee &payee : payees) {
            const Addressee to = addresseeOf(*employees, payee);
            const QString path = freePayslipPdfPath(input.pdfFolder, to.name, period);
            // Equal bounds leave just this employee's records. It relies on
            // `orderByEmployeeNumber` having put `Nommer` first in the order, and each pass
            // replaces the previous range.
            sheets.SetRange({payee.number}, {payee.number});
            // False means that no file was written, so there is nothing to list or to attach.
            if (!exportEmployeePayslipPdf(PayslipLayout::OnePerPage, sources, choices, payee.number, path))
                continue;
            result.pdfFiles << path;
            // An employee without an address has a PDF in `pdfFiles` but no row in `mails`, and so
            // is not reported as failed.
            if (input.mode != PayslipRunMode::EMail || to.email.isEmpty())
                continue;
            // The row is kept whether the mail went out or not; `failure` alone tells the two
            // apart.
            MailListRow row{QString::number(payee.number), to.name, to.email, {}};
            row.failure = sendFailure(input.programFolder, {to.email, input.subject, input.body, {path}});
            result.mails.push_back(row);
        }
    }
    if (input.mode == PayslipRunMode::EMail)
        MailSentList(input, result);
    return result;
}

// The parts of the error text are independent. If only the list mail failed, the text still opens
// with the error line but names no employee.
QString runOutcomeText(PayslipRunMode mode, const PayslipRunResult &result)
{
    if (mode == PayslipRunMode::Pdf)
        return QStringLiteral("Done creating the PDF files.");
    if (result.everyMailSent())
        return QStringLiteral("Created pdf files and emailed them.");
    QString text = QStringLiteral("Error sending Emails.");
    const std::vector<MailListRow> failed = result.failedMails();
    if (!failed.empty()) {
        text += QStringLiteral("\n\nThe payslips of these employees were not e-mailed:");
        // The `arg` call with several strings fills all places in one pass, so a "%1" inside a
        // name or an error text is not taken for a place marker.
        for (const MailListRow &row : failed)
            text += QStringLiteral("\n%1, %2, %3: %4").arg(row.Number, row.Name, row.Email, row.failure);
    }
    if (!result.listMailFailure.isEmpty())
        text += QStringLiteral("\n\nThe list of payslips e-mailed was not sent to the sending account: ")
                + result.listMailFailure;
    if (!result.mailListPath.isEmpty())
        text += QStringLiteral("\n\nThe list is kept in %1.").arg(QDir::toNativeSeparators(result.mailListPath));
    return text;
}

// ---- the dialog

namespace {

// Two sources meet here: the list rows come from `DataSource16`, and the `Nommer` of the chosen
// row goes into `field` of the record behind `DataSource1`. The drop-down shows number and name.
ui::DBLookupComboBox *employeeBox(const QString &name, data::TFormdata &fd, const QString &field)
{
    auto *box = new ui::DBLookupComboBox;
    box->setObjectName(name);
    box->SetDataSource(fd.DataSource1);
    box->SetDataField(field);
    box->SetListSource(fd.DataSource16);
    box->SetKeyField(kNommer);
    box->SetListField(QStringLiteral("Nommer;Naam"));
    box->setMaxVisibleItems(12);
    box->view()->setMinimumWidth(400);
    return box;
}

// Shows the loading panel for the length of a run.
class LoadingScope {
public:
    // The panel goes away in the destructor, so a run that throws does not leave it covering the
    // dialog.
    explicit LoadingScope(std::function<void(bool)> show) : m_show(std::move(show)) { m_show(true); }
    ~LoadingScope() { m_show(false); }
    LoadingScope(const LoadingScope &) = delete;
    LoadingScope &operator=(const LoadingScope &) = delete;

private:
    std::function<void(bool)> m_show;
};

}  // namespace

TEMailPayslips::TEMailPayslips(data::TFormdata &fd, PayslipRunMode mode, const PaySheetParts &parts,
                               QWidget *parent)
    : ui::Form(parent), m_fd(fd), m_mode(mode), m_parts(parts)
{
    // The controls must exist before the connections and `FormCreate`, which use their pointers.
    setObjectName(QStringLiteral("EMailPayslips"));
    createControls();
    ui::connectGuarded(Button1, &QPushButton::clicked, this, &TEMailPayslips::Button1Click);
    ui::connectGuarded(Button2, &QPushButton::clicked, this, &TEMailPayslips::Button2Click);
    connect(Timer1, &QTimer::timeout, this, &TEMailPayslips::Timer1Timer);
    FormCreate();
}

TEMailPayslips::~TEMailPayslips() = default;

void TEMailPayslips::createControls()
{
    FromLabel = new QLabel(QStringLiteral("From Employee :"));
    FromEmployee = employeeBox(QStringLiteral("FromEmployee"), m_fd, QStringLiteral("BKlok"));
    ToLabel = new QLabel(QStringLiteral("To Employee :"));
    ToEmployee = employeeBox(QStringLiteral("ToEmployee"), m_fd, QStringLiteral("EKlok"));
    SubjectLabel = new QLabel(QStringLiteral("EMail Subject :"));
    Subject = new QLineEdit;
    Subject->setObjectName(QStringLiteral("Subject"));
    BodyLabel = new QLabel(QStringLiteral("EMail Body :"));
    Body = new QPlainTextEdit;
    Body->setObjectName(QStringLiteral("Body"));
    Button1 = new QPushButton(QStringLiteral("Cancel"));
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton;
    Button2->setObjectName(QStringLiteral("Button2"));
    SetCancelButton(Button1);

    // The grid makes the widgets added to it children of the dialog, which is why they are created
    // without a parent.
    auto *grid = new QGridLayout(this);
    grid->addWidget(FromLabel, 0, 0);
    grid->addWidget(FromEmployee, 0, 1);
    grid->addWidget(ToLabel, 1, 0);
    grid->addWidget(ToEmployee, 1, 1);
    grid->addWidget(SubjectLabel, 2, 0);
    grid->addWidget(Subject, 2, 1);
    grid->addWidget(BodyLabel, 3, 0, Qt::AlignTop);
    grid->addWidget(Body, 3, 1);
    grid->addWidget(ui::okCancelRow(Button2, Button1), 4, 0, 1, 2);

    // Kept out of the grid, with the dialog as its parent, so that it can lie over the other
    // controls. Its size is therefore set by hand in `showLoading` and `resizeEvent`.
    LoadingPanel = new QLabel(QStringLiteral("Loading"), this);
    LoadingPanel->setObjectName(QStringLiteral("LoadingPanel"));
    LoadingPanel->setAlignment(Qt::AlignCenter);
    LoadingPanel->setAutoFillBackground(true);
    LoadingPanel->hide();
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
}

// The mode decides caption, button text, visible fields and size. Hidden widgets take no room in
// the grid, which lets the PDF form be smaller.
void TEMailPayslips::FormCreate()
{
    const bool mail = m_mode == PayslipRunMode::EMail;
    SetCaption(mail ? QStringLiteral("Email PDF Payslips") : QStringLiteral("Create PDF Payslips"));
    for (QWidget *w : std::initializer_list<QWidget *>{SubjectLabel, Subject, BodyLabel, Body})
        w->setVisible(mail);
    Button2->setText(mail ? QStringLiteral("Send") : QStringLiteral("Create"));
    setFixedSize(mail ? QSize(507, 268) : QSize(316, 132));
}

void TEMailPayslips::Button1Click()
{
    SetModalResult(ui::mrCancel);
}

void TEMailPayslips::Button2Click()
{
    PayslipRunInput input;
    input.mode = m_mode;
    input.programFolder = data::ProgramFolder;
    if (m_mode == PayslipRunMode::EMail) {
        // Refused before the company record is posted or a folder is made; the dialog stays open
        // with the typed subject and body.
        const QString refusal = mailMethodRefusal(input.programFolder);
        if (!refusal.isEmpty()) {
            ui::ShowMessage(refusal);
            return;
        }
        input.subject = Subject->text();
        input.body = Body->toPlainText();
    }
    // A newly chosen employee range may still be an unposted edit, and the run takes its selection
    // from this same company record.
    postCompany();
    input.pdfFolder = pdfPayslipFolder();
    input.parts = m_parts;
    PayslipRunResult result;
    {
        // The inner block ends before the message, so the panel is already hidden when the message
        // box appears. If the run throws, message, folder and closing are all skipped.
        LoadingScope loading([this](bool on) { showLoading(on); });
        result = runPayslipPdfs(m_fd, input);
    }
    ui::ShowMessage(runOutcomeText(m_mode, result));
    if (OpenPdfFolder)
        OpenPdfFolder(input.pdfFolder);
    SetModalResult(ui::mrOk);
}

// The text itself holds the state: its length beyond the 7 letters of "Loading" is the number of
// dots. They go 0, 1, 2, 3 and back to 0.
void TEMailPayslips::Timer1Timer()
{
    const QString text = LoadingPanel->text();
    const int dots = text.size() - int(qstrlen("Loading"));
    LoadingPanel->setText(QStringLiteral("Loading") + QString(dots >= 3 ? 0 : dots + 1, QLatin1Char('.')));
}

void TEMailPayslips::showLoading(bool on)
{
    for (QWidget *w : std::initializer_list<QWidget *>{FromLabel, ToLabel})
        w->setVisible(!on);
    // In PDF mode `FormCreate` has hidden these labels for good, so they must not be shown again
    // when the panel goes.
    if (m_mode == PayslipRunMode::EMail)
        for (QWidget *w : std::initializer_list<QWidget *>{SubjectLabel, BodyLabel})
            w->setVisible(!on);
    LoadingPanel->setText(QStringLiteral("Loading"));
    LoadingPanel->setGeometry(rect());
    LoadingPanel->raise();
    LoadingPanel->setVisible(on);
    if (on)
        Timer1->start();
    else
        Timer1->stop();
}

// Does nothing unless an edit or insert is pending, so `Button2Click` and `done` can both call it.
void TEMailPayslips::postCompany()
{
    store::Table &company = *m_fd.Tablemagt;
    if (company.State() == store::DataSetState::Edit || company.State() == store::DataSetState::Insert)
        company.Post();
}

// Posts whatever the result, so "Cancel" keeps a changed employee range as well. After a finished
// run the record is already posted and only the closing is left.
void TEMailPayslips::done(int result)
{
    ui::guarded(this, [this] { postCompany(); });
    ui::Form::done(result);
}

void TEMailPayslips::resizeEvent(QResizeEvent *event)
{
    ui::Form::resizeEvent(event);
    LoadingPanel->setGeometry(rect());
}

namespace {

// The dialog lives on the stack and is gone when the command returns. `data::Formdata` is
// dereferenced here, so the data module must already exist.
void showPayslipDialog(PayslipRunMode mode, const PaySheetParts &parts)
{
    TEMailPayslips dialog(*data::Formdata, mode, parts, parts.form);
    dialog.ShowModal();
}

}  // namespace

void CreatePDFPaysheetsClick(const PaySheetParts &parts)
{
    showPayslipDialog(PayslipRunMode::Pdf, parts);
}

void EMailPaysheetsClick(const PaySheetParts &parts)
{
    showPayslipDialog(PayslipRunMode::EMail, parts);
}

}  // namespace kv::payslips
