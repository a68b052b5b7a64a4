#include "employees/UitwisF.h"

#include "data/Globals.h"
#include "data/Unitdata.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Table.h"
#include "platform/ui/ButtonRow.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorDisplay.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace kv::employees {

using data::EmployeeRows;

namespace {

constexpr int kBlinkMilliseconds = 400;

struct StepTexts {
    EmployeeRows rows;
    const char *english;
    const char *afrikaans;
};

const StepTexts kSteps[] = {
    {EmployeeRows::PaySheet, "Paysheet", "Betaalstaat"},
    {EmployeeRows::PostedPaySheets, "Paysheet History", "Betaalstaat Geskiedenis"},
    {EmployeeRows::Employment, "Dismissal", "Ontslag"},
    {EmployeeRows::Leave, "Leave", "Verlof"},
    {EmployeeRows::Letters, "Letters", "Briewe"},
    {EmployeeRows::Duties, "Utilisation", "Benutting"},
    {EmployeeRows::Courses, "Courses", "Kursusse"},
    {EmployeeRows::Promotions, "Promotions", "Bevorderings"},
    {EmployeeRows::Ledger, "Accounts", "Skuldrekeninge"},
    {EmployeeRows::Notes, "Warnings", "Waarskuwings"},
    {EmployeeRows::Evaluations, "Evaluations", "Evaluerings"},
    {EmployeeRows::PayHistory, "History", "Betaalgeskiedenis"},
    {EmployeeRows::Certificates, "Tax certificates", "Belastingsertifikate"},
    {EmployeeRows::Eti, "ETI", "ETI"},
    {EmployeeRows::Clock, "Clock and fingerprints", "Klok en vingerafdrukke"},
    {EmployeeRows::Piecework, "Piecework and costing", "Stukwerk en koste"},
    {EmployeeRows::ReportWork, "Report tables", "Verslagtabelle"},
    {EmployeeRows::PersonalFile, "Personal file", "Personeellêer"},
};

// The list of the files that go; every item is ticked and cannot be changed.
const char *const kFileItems[] = {
    "Personeellêer / Personal file",
    "Betaallêer / Paysheets",
    "Verlof & Briewe / Leave & Letters",
    "Rekeningleêr / Accounts",
    "Waarskuwings  &  Aanprysings / Warnings & Commendations",
    "Evaluerings / Evaluations",
    "Betaalgeskiedenis / Pay history",
    "Ontslag lêer",
    "Klok, vingerafdrukke, sertifikate en ETI / Clock, fingerprints, certificates and ETI",
};

QString utf8(const char *text)
{
    return QString::fromUtf8(text);
}

}  // namespace

void removeEmployee(data::TFormdata &module, int number, const data::TableStep &step)
{
    try {
        data::deleteEmployeeRows(module.Table12->database(), number, step);
    } catch (...) {
        module.refreshOpenTables();
        throw;
    }
    module.refreshOpenTables();
}

QString removalStepText(EmployeeRows rows, bool english)
{
    for (const StepTexts &s : kSteps)
        if (s.rows == rows)
            return utf8(english ? s.english : s.afrikaans);
    return QString();
}

QString batchRemovalStepText(EmployeeRows rows, bool english)
{
    switch (rows) {
    case EmployeeRows::PaySheet: return QStringLiteral("Betaalstaat");
    case EmployeeRows::PostedPaySheets: return QStringLiteral("Betaalstaat geskiedenis");
    case EmployeeRows::Leave:
    case EmployeeRows::Letters: return QStringLiteral("Verlof en briewe");
    case EmployeeRows::Duties: return QStringLiteral("Benutting");
    default: return removalStepText(rows, english);
    }
}

QList<QPair<int, QString>> inactiveEmployees(store::DataSet &employees)
{
    QList<QPair<int, QString>> found;
    store::ControlsOff off(employees);
    const bool hadRows = !employees.IsEmpty();
    const store::Bookmark position = hadRows ? employees.GetBookmark() : 0;
    for (employees.First(); !employees.Eof(); employees.Next()) {
        if (employees.FieldByName(QStringLiteral("Aktief")).AsString() == QLatin1String("Onaktief"))
            found.append({employees.FieldByName(QStringLiteral("Nommer")).AsInteger(),
                          employees.FieldByName(QStringLiteral("Van & voorletters")).AsString()});
    }
    if (hadRows && employees.BookmarkValid(position))
        employees.GotoBookmark(position);
    return found;
}

// ---------------------------------------------------------------- the form

TUitwisForm::TUitwisForm(QWidget *parent, QLabel *mirror) : ui::Form(parent), m_mirror(mirror)
{
    setObjectName(QStringLiteral("UitwisForm"));
    createControls();
    FormCreate();
}

TUitwisForm::~TUitwisForm() = default;

void TUitwisForm::createControls()
{
    SetCaption(QStringLiteral("Werknemer uitwis"));
    store::DataSource *employee = data::Formdata->DataSource12;
    Label1 = new QLabel(QStringLiteral("Moenie hierdie opsie gebruik om 'n persoon te ontslaan nie."), this);
    Label2 = new QLabel(
        QStringLiteral("Hierdie opsie verwyder alle info van die betrokke persoon en behoort net gebruik te word na "
                       "jaarafsluiting op die nuwe jaar se loonstelsel SLEGS indien die persoon nie meer indiens is nie."),
        this);
    Label3 = new QLabel(QStringLiteral("Die persoon se info moet dus nog beskikbaar wees op die vorige jaar se loonstelsel."),
                        this);
    Label4 = new QLabel(QStringLiteral("Werknemer"), this);
    Label5 = new QLabel(QStringLiteral("Leêrs"), this);
    for (QLabel *l : {Label1, Label2, Label3})
        l->setWordWrap(true);
    DBText1 = new ui::DBText(this);
    DBText1->setObjectName(QStringLiteral("DBText1"));
    DBText1->SetDataSource(employee);
    DBText1->SetDataField(QStringLiteral("Van & voorletters"));
    DBText2 = new ui::DBText(this);
    DBText2->setObjectName(QStringLiteral("DBText2"));
    DBText2->SetDataSource(employee);
    DBText2->SetDataField(QStringLiteral("Nommer"));

    List = new QListWidget(this);
    List->setObjectName(QStringLiteral("List"));
    for (const char *item : kFileItems) {
        auto *row = new QListWidgetItem(utf8(item), List);
        row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        row->setCheckState(Qt::Unchecked);
    }
    List->setEnabled(false);

    ProgressLabel = new QLabel(this);
    ProgressLabel->setObjectName(QStringLiteral("ProgressLabel"));
    Panel1 = new QLabel(QStringLiteral("WAARSKUWING"), this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setAutoFillBackground(true);
    Panel1->setMinimumHeight(32);
    OKButton = new QPushButton(QStringLiteral("Verwyder"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    CancelButton = new QPushButton(QStringLiteral("Kanselleer"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    SetCancelButton(CancelButton);
    Timer1 = new QTimer(this);
    Timer1->setInterval(kBlinkMilliseconds);

    auto *who = new QHBoxLayout;
    who->addWidget(Label4);
    who->addWidget(DBText2);
    who->addWidget(DBText1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Panel1);
    layout->addWidget(Label1);
    layout->addWidget(Label2);
    layout->addWidget(Label3);
    layout->addLayout(who);
    layout->addWidget(Label5);
    layout->addWidget(List, 1);
    layout->addWidget(ProgressLabel);
    layout->addWidget(ui::okCancelRow(OKButton, CancelButton));
    resize(600, 480);

    ui::connectGuarded(OKButton, &QPushButton::clicked, this, &TUitwisForm::OKButtonClick);
    ui::connectGuarded(CancelButton, &QPushButton::clicked, this, &TUitwisForm::CancelButtonClick);
    ui::connectGuarded(Timer1, &QTimer::timeout, this, &TUitwisForm::Timer1Timer);
    connect(List, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) { ListChange(item); });
}

void TUitwisForm::FormCreate()
{
    ProgressLabel->setVisible(false);
    for (int i = 0; i < List->count(); ++i)
        List->item(i)->setCheckState(Qt::Checked);
    m_english = data::mainWindow().Eng();
    if (m_english)
        toEnglish();
    Timer1Timer();
    Timer1->start();
}

void TUitwisForm::toEnglish()
{
    SetCaption(QStringLiteral("Remove employees"));
    Label1->setText(QStringLiteral("Do not use this option to dismiss an employee. See DISMISSAL PAGE."));
    Label2->setText(QStringLiteral("Remove employees after year end on the new year set for those who are not in service."));
    Label3->setText(
        QStringLiteral("Before removal , make sure the person's records is available on the previous year set."));
    Label4->setText(QStringLiteral("Employee"));
    Label5->setText(QStringLiteral("Files"));
    Panel1->setText(QStringLiteral("WARNING"));
    OKButton->setText(QStringLiteral("Remove"));
    CancelButton->setText(QStringLiteral("Cancel"));
}

// The personal file goes only together with everything else.
void TUitwisForm::ListChange(QListWidgetItem *item)
{
    if (!item || List->row(item) == 0 || item->checkState() == Qt::Checked)
        return;
    if (List->item(0)->checkState() == Qt::Checked)
        List->item(0)->setCheckState(Qt::Unchecked);
}

void TUitwisForm::Timer1Timer()
{
    const bool white = Panel1->palette().color(QPalette::Window) == QColor(Qt::white);
    QPalette colours = Panel1->palette();
    colours.setColor(QPalette::Window, white ? QColor(Qt::red) : QColor(Qt::white));
    colours.setColor(QPalette::WindowText, white ? QColor(Qt::white) : QColor(Qt::red));
    Panel1->setPalette(colours);
    Panel1->update();
}

void TUitwisForm::showStep(const data::EmployeeNumberField &table)
{
    if (m_stepShown && table.rows == m_lastStep)
        return;
    m_stepShown = true;
    m_lastStep = table.rows;
    const QString text = removalStepText(table.rows, m_english);
    ProgressLabel->setText(text);
    if (m_mirror)
        m_mirror->setText(text);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TUitwisForm::removeOne(int number)
{
    ProgressLabel->setVisible(true);
    if (m_mirror)
        m_mirror->setVisible(true);
    m_stepShown = false;
    struct HideLabels {
        TUitwisForm *form;
        ~HideLabels()
        {
            form->ProgressLabel->setVisible(false);
            if (form->m_mirror)
                form->m_mirror->setVisible(false);
        }
    } hide{this};
    removeEmployee(*data::Formdata, number, [this](const data::EmployeeNumberField &t) { showStep(t); });
}

void TUitwisForm::OKButtonClick()
{
    store::Table &staff = *data::Formdata->Table12;
    if (!staff.Active() || staff.IsEmpty())
        return;
    if (!m_mirror
        && ui::MessageDlg(QStringLiteral("Verwyder persoon permanent - is u seker? "), ui::mtWarning, ui::mbYesNo)
               != ui::mrYes)
        return;
    staff.CheckBrowseMode();
    removeOne(staff.FieldByName(QStringLiteral("Nommer")).AsInteger());
    SetModalResult(ui::mrOk);
}

void TUitwisForm::removeEmployees(const QList<int> &numbers)
{
    for (int number : numbers)
        removeOne(number);
}

void TUitwisForm::CancelButtonClick()
{
    SetModalResult(ui::mrCancel);
}

}  // namespace kv::employees
