/*
 * Runs a job interview: the user picks a job title, marks its questions, and gets a weighted
 * percentage that is stored in the company record with the applicant's details. Job titles and
 * questions are read through two tables the form owns, linked as master and detail, so moving
 * through the questions covers the current job only. The company table is shared with the rest of
 * the program and is closed at the end only if this form opened it. Calculating and printing both
 * post a pending question first, then walk the questions and return to the row the user was on.
 */
#include "personnel/Onderh.h"

#include "data/Unitdata.h"
#include "employees/EmployeeReports.h"
#include "personnel/PersonnelControls.h"
#include "platform/rtl/DateText.h"
#include "platform/rtl/NumberText.h"
#include "platform/store/DataSource.h"
#include "platform/store/Table.h"
#include "platform/ui/ErrorDisplay.h"

#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace kv::personnel {

namespace {

// Stands in for a weight total of zero, so that the percentage is never divided by zero.
constexpr double kNoWeight = 0.0001;
constexpr double kFullMarks = 10;
// Characters in the weight total, including the padding on the left.
constexpr int kWeightTotalWidth = 10;

using data::fd;

store::Table &company()
{
    return *fd().Tablemagt;
}

QString helpText()
{
    return QStringLiteral(
        "ONDERHOUD HULPSKERM\n\n"
        "Berei vooraf vir elke posbenaming 'n lys eienskappe of toetsvrae voor, elk met sy gewig (hoe belangrik "
        "dit is).\n"
        "Tydens die onderhoud: kies die posbenaming, tik die aansoeker se antwoorde of kommentaar langs die vrae "
        "in en gee elke vraag 'n punt uit 10.\n"
        "Die sakrekenaar bereken die aansoeker se persentasie uit die punte en gewigte en stoor dit saam met die "
        "naam van die aansoeker en die vraesteller, die datum en die algemene indrukke.\n"
        "Druk die vorm voordat die volgende aansoeker ondervra word: die volgende onderhoud vervang hierdie een.\n\n"
        "LET WEL : Vol punte is 10.");
}

// A null field prints as nothing, which keeps a question without a mark apart from one marked 0.
QString figure(const store::Field &field)
{
    return field.IsNull() ? QString() : rtl::FloatToStr(field.AsFloat());
}

}  // namespace

InterviewScore interviewScore(const QList<InterviewMark> &marks)
{
    double weights = 0;
    double scored = 0;
    for (const InterviewMark &m : marks) {
        weights += m.weight;
        scored += m.weight * m.mark / kFullMarks;
    }
    // With no questions, or with all weights 0, the scored sum is 0 too and the percentage becomes
    // 0. The total handed back remains the real 0, not the substitute divisor.
    return {scored / (weights == 0 ? kNoWeight : weights) * 100, weights};
}

// Two decimals, padded on the left: a total of 8 becomes 8.00 with six spaces before it.
QString weightTotalText(double total)
{
    return rtl::FixedText(total, 2).rightJustified(kWeightTotalWidth);
}

TOnderhoud::TOnderhoud(QWidget *parent) : ui::Form(parent)
{
    FormCreate();
}

// FormDestroy can fail while posting, so it runs guarded here, and only if it has not run before.
TOnderhoud::~TOnderhoud()
{
    if (!m_destroyed)
        ui::guarded(this, [this] { FormDestroy(); });
}

// Sets up the form's own tables in the folder of the employee table, links them, opens them and
// only then builds the controls, which need both data sources. Having its own cursors lets the
// form move through jobs and questions without shifting the data module's.
void TOnderhoud::FormCreate()
{
    const QString folder = fd().Table12->DatabaseName();
    m_jobs = std::make_unique<store::Table>(QStringLiteral("InterviewJobs"));
    m_jobs->SetDatabaseName(folder);
    m_jobs->SetTableName(QStringLiteral("POSNAAM"));
    m_questions = std::make_unique<store::Table>(QStringLiteral("InterviewQuestions"));
    m_questions->SetDatabaseName(folder);
    m_questions->SetTableName(QStringLiteral("VRAELYS"));
    m_questions->SetIndexName(QStringLiteral("Pos"));
    m_jobSource = new store::DataSource(m_jobs.get(), this);
    m_questionSource = new store::DataSource(m_questions.get(), this);
    // From here on the question table holds only rows whose Posbenaming matches the current job.
    // The loops in SpeedButton2Click and interviewReport rely on this link and do no filtering
    // themselves.
    m_questions->SetMasterSource(m_jobSource);
    m_questions->SetMasterFields(QStringLiteral("Posbenaming"));
    // The master is opened first, so that a current job exists when the questions look for theirs.
    m_jobs->Open();
    m_questions->Open();
    // Remembered for FormDestroy, which must not close a company table that was already open for
    // others.
    m_openedCompany = !company().Active();
    if (m_openedCompany)
        company().Open();
    // The applicant's fields are those of the first company record. A record being edited is not
    // moved away from.
    if (company().State() == store::DataSetState::Browse)
        company().First();
    createControls();
}

// Saves and closes in the reverse order of opening: questions, then jobs, then the company record.
// The questions go first because they depend on the current job.
void TOnderhoud::FormDestroy()
{
    m_destroyed = true;
    for (store::Table *t : {m_questions.get(), m_jobs.get()}) {
        if (t && t->Active()) {
            // Closing a table drops a record still in Edit or Insert, so that record is posted
            // first.
            if (t->State() != store::DataSetState::Browse)
                t->Post();
            t->Close();
        }
    }
    // The company record is posted even when the table stays open, so that the interview details
    // are not left pending for the next form. The data module may already be gone, hence the test
    // before company() is called.
    if (data::Formdata && company().Active()) {
        if (company().State() != store::DataSetState::Browse)
            company().Post();
        if (m_openedCompany)
            company().Close();
    }
}

void TOnderhoud::createControls()
{
    setObjectName(QStringLiteral("Onderhoud"));
    SetCaption(inLanguage("Onderhoud Voering", "Interview"));
    store::DataSource *header = fd().DataSource1;
    DBEdit1 = dbEdit(this, QStringLiteral("DBEdit1"), header, QStringLiteral("Aansoeker"));
    DBEdit2 = dbEdit(this, QStringLiteral("DBEdit2"), header, QStringLiteral("Verslagdatum"));
    DBEdit3 = dbEdit(this, QStringLiteral("DBEdit3"), header, QStringLiteral("Vraesteller"));
    DBEdit4 = dbEdit(this, QStringLiteral("DBEdit4"), header, QStringLiteral("AansoekerPunt"));
    DBMemo1 = dbMemo(this, QStringLiteral("DBMemo1"), header, QStringLiteral("Aansoekeropm"));
    // Room for about five lines of text, so that the memo does not push the grids down.
    DBMemo1->setMaximumHeight(DBMemo1->fontMetrics().lineSpacing() * 5);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    // The weight total is worked out by SpeedButton2Click and not stored in a field, so the user
    // can't type here.
    Edit1->setReadOnly(true);
    auto *today = new QMenu(this);
    ui::connectGuarded(today->addAction(QStringLiteral("Vandag se datum")), &QAction::triggered, this,
                       &TOnderhoud::Vandagsedatum1Click);
    // Replaces the edit's usual menu with the single entry for today's date. Without this policy
    // Qt doesn't send the signal connected below.
    DBEdit2->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBEdit2, &QWidget::customContextMenuRequested, this,
            [this, today](const QPoint &at) { today->popup(DBEdit2->mapToGlobal(at)); });

    DBGrid1 = grid(this, QStringLiteral("DBGrid1"), m_jobSource,
                   {{QStringLiteral("Posbenaming"), inLanguage("Posbenaming", "Job Description")},
                    {QStringLiteral("Uurtarief"), inLanguage("Uurtarief", "Tariff")},
                    {QStringLiteral("Omskrywing"), inLanguage("Omskrywing", "Details")}},
                   true);
    DBGrid1->SetRowSelect(true);
    DBGrid2 = grid(this, QStringLiteral("DBGrid2"), m_questionSource,
                   {{QStringLiteral("Eienskap"), inLanguage("Eienskap", "Quality")},
                    {QStringLiteral("Toetsvraag"), inLanguage("Toetsvraag", "Test Question")},
                    {QStringLiteral("Gewig"), inLanguage("Gewig", "Weight")},
                    {QStringLiteral("Punt"), inLanguage("Punt", "Mark")},
                    {QStringLiteral("Opmerking"), inLanguage("Opmerking", "Comment")}},
                   false);
    // The widths follow the font, and columns count from zero: the job details, then the test
    // question and the comment.
    const int character = DBGrid2->fontMetrics().averageCharWidth();
    DBGrid1->setColumnWidth(2, character * 40);
    DBGrid2->setColumnWidth(1, character * 40);
    DBGrid2->setColumnWidth(4, character * 35);
    SpeedButton2 = button(this, QStringLiteral("SpeedButton2"), inLanguage("Bereken", "Calculate"));
    BitBtnPrint = button(this, QStringLiteral("BitBtnPrint"), inLanguage("Druk", "Print"));
    BitBtn1 = button(this, QStringLiteral("BitBtn1"), QStringLiteral("OK"));
    const Help helpBox = help(this, QStringLiteral("Memo1"), helpText());
    helpBox.button->setToolTip(QStringLiteral("Klik om help op te roep en klik om help af te haal."));

    auto *head = new QFormLayout;
    head->addRow(inLanguage("Naam van Aansoeker", "Name of applicant"), DBEdit1);
    head->addRow(inLanguage("Datum van onderhoud", "Date of interview"), DBEdit2);
    head->addRow(inLanguage("Naam van Vraesteller", "Name of interviewer"), DBEdit3);
    head->addRow(inLanguage("% Punt", "Percentage"), DBEdit4);
    head->addRow(inLanguage("Gewig Totaal", "Weight Total"), Edit1);
    auto *comments = new QVBoxLayout;
    comments->addWidget(new QLabel(inLanguage("Algemene Indrukke", "General Comments"), this));
    comments->addWidget(DBMemo1);
    auto *top = new QHBoxLayout;
    top->addLayout(head, 1);
    top->addLayout(comments, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(navigator(this, QStringLiteral("DBNavigator1"), m_questionSource, kAllButtons));
    buttons->addStretch();
    buttons->addWidget(SpeedButton2);
    buttons->addWidget(BitBtnPrint);
    buttons->addWidget(helpBox.button);
    buttons->addWidget(BitBtn1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(helpBox.text);
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(DBGrid2, 2);
    layout->addLayout(buttons);
    resize(900, 640);

    ui::connectGuarded(SpeedButton2, &QPushButton::clicked, this, &TOnderhoud::SpeedButton2Click);
    ui::connectGuarded(BitBtnPrint, &QPushButton::clicked, this, &TOnderhoud::PrintClick);
    ui::connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { SetModalResult(ui::mrOk); });
}

// Posts the question being edited, collects weights and marks, and stores the percentage in the
// company record along with the other applicant fields.
void TOnderhoud::SpeedButton2Click()
{
    store::Table &q = questions();
    if (q.State() != store::DataSetState::Browse)
        q.Post();
    QList<InterviewMark> marks;
    {
        // Zero means that there is no row to return to. The controls are switched off during the
        // walk so that the grid doesn't scroll through every question, and come back on only once
        // the old row is current again.
        const store::Bookmark at = q.IsEmpty() ? 0 : q.GetBookmark();
        store::DataSet &ds = q;
        ds.DisableControls();
        for (q.First(); !q.Eof(); q.Next())
            marks.append({q.FieldByName(QStringLiteral("Gewig")).AsFloat(), q.FieldByName(QStringLiteral("Punt")).AsFloat()});
        if (at && q.BookmarkValid(at))
            q.GotoBookmark(at);
        ds.EnableControls();
    }
    const InterviewScore score = interviewScore(marks);
    // Text still in the edits has to reach the record before it is posted below. If an edit
    // refuses its text, the method stops and no percentage is stored. DBEdit4 is left out because
    // its field is about to be overwritten.
    for (ui::DBEdit *edit : {DBEdit1, DBEdit2, DBEdit3})
        if (!edit->UpdateRecord())
            return;
    DBMemo1->UpdateRecord();
    // The updates above may already have put the record into Edit, so Edit is called only from
    // Browse.
    if (company().State() == store::DataSetState::Browse)
        company().Edit();
    company().FieldByName(QStringLiteral("AansoekerPunt")).SetAsFloat(score.percentage);
    company().Post();
    Edit1->setText(weightTotalText(score.weightTotal));
}

// Only fills in the date. The record stays in Edit until a calculation or the closing of the form
// posts it.
void TOnderhoud::Vandagsedatum1Click()
{
    if (company().State() == store::DataSetState::Browse)
        company().Edit();
    company().FieldByName(QStringLiteral("Verslagdatum")).SetValue(QDate::currentDate());
}

// Builds the printout from the stored fields, with the company's first record as heading and one
// line for each question of the current job. It expects no question in Edit, because it moves
// through that table; PrintClick sees to this.
employees::EmployeeReport TOnderhoud::interviewReport()
{
    store::Table &c = company();
    const auto line = [](const QString &label, const QString &value) { return label + QStringLiteral(": ") + value; };
    const store::Field &score = c.FieldByName(QStringLiteral("AansoekerPunt"));
    // The percentage is rounded to two decimals here only, as the field keeps the full value. The
    // line breaks of the general comments are reduced to single spaces, so that they fit one
    // heading line.
    const QStringList heading{
        c.FieldByName(QStringLiteral("FirmaNaam")).AsString(),
        line(inLanguage("Naam van Aansoeker", "Name of applicant"), c.FieldByName(QStringLiteral("Aansoeker")).AsString()),
        line(inLanguage("Datum van onderhoud", "Date of interview"),
             rtl::DateToStr(c.FieldByName(QStringLiteral("Verslagdatum")).AsDate())),
        line(inLanguage("Naam van Vraesteller", "Name of interviewer"),
             c.FieldByName(QStringLiteral("Vraesteller")).AsString()),
        line(inLanguage("Posbenaming", "Job Description"), jobTitles().FieldByName(QStringLiteral("Posbenaming")).AsString()),
        line(inLanguage("% Punt", "Percentage"), score.IsNull() ? QString() : rtl::FixedText(score.AsFloat(), 2)),
        line(inLanguage("Algemene Indrukke", "General Comments"),
             c.FieldByName(QStringLiteral("Aansoekeropm")).AsString().simplified())};
    employees::ReportSection answers;
    store::Table &q = questions();
    const store::Bookmark at = q.IsEmpty() ? 0 : q.GetBookmark();
    q.DisableControls();
    // Weight and mark share a cell: weight 5 and mark 8 print as 5 / 8, and a missing mark leaves
    // the right side blank. The four cells must keep the order of the column titles returned
    // below.
    for (q.First(); !q.Eof(); q.Next())
        answers.lines.append({q.FieldByName(QStringLiteral("Eienskap")).AsString(),
                              q.FieldByName(QStringLiteral("Toetsvraag")).AsString(),
                              figure(q.FieldByName(QStringLiteral("Gewig"))) + QStringLiteral(" / ")
                                  + figure(q.FieldByName(QStringLiteral("Punt"))),
                              q.FieldByName(QStringLiteral("Opmerking")).AsString()});
    if (at && q.BookmarkValid(at))
        q.GotoBookmark(at);
    q.EnableControls();
    return {inLanguage("Onderhoud", "Interview"),
            heading,
            {inLanguage("Eienskap", "Quality"), inLanguage("Toetsvraag", "Test Question"),
             inLanguage("Gewig / Punt", "Weight / Mark"), inLanguage("Opmerking", "Comment")},
            {answers},
            {QStringLiteral("Printed: [Date], [Time]"), QStringLiteral("Page: [Page#]")}};
}

void TOnderhoud::PrintClick()
{
    // The report's walk leaves the current question, so a change to it is posted first and appears
    // in the print.
    if (questions().State() != store::DataSetState::Browse)
        questions().Post();
    employees::previewEmployeeReport(interviewReport());
}

}  // namespace kv::personnel
