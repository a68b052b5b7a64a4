/*
 * Lets the user choose periods, employees and accounts for one kind of report, then runs that
 * report. The company record in Tablemagt is the shared state: the searches, the period exits and
 * the "Use other" box write the choices into its fields, and the run methods take their heading
 * and mostly their ranges from it. So a pending edit has to be posted before a report starts. The
 * report kind is fixed at construction and decides both which controls are enabled and which run
 * method the generate button reaches.
 */
#include "reports/Kriteria.h"

#include "data/Unitdata.h"
#include "payrun/Opsom.h"
#include "platform/report/Preview.h"
#include "platform/report/Report.h"
#include "platform/store/Table.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/ErrorDisplay.h"
#include "reports/Detailrep.h"
#include "reports/UnitOpsomRek.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv::reports {

using store::Table;

namespace {

// Formdata is dereferenced unchecked, so it must exist before a TFormkrit is built and must
// outlive it, as the destructor still uses it.
data::TFormdata &fd()
{
    return *data::Formdata;
}

// Which groups of controls a choice uses.
struct ChoiceControls {
    bool employees;
    bool startAccount;
    bool endAccount;
};

// Periods have no flag here, because no choice switches them off. A summary per account takes a
// start account but no end account, hence {true, true, false}.
ChoiceControls controlsOf(ReportChoice choice)
{
    switch (choice) {
    case ReportChoice::SummaryPerEmployee:
    case ReportChoice::DaysAndHours: return {true, false, false};
    case ReportChoice::DetailedEmployee: return {true, true, true};
    case ReportChoice::SummaryPerAccount: return {true, true, false};
    case ReportChoice::MainSummary:
    case ReportChoice::SickLeave: break;
    }
    return {false, false, false};
}

// Ties a box to two sources: the list supplies the rows to pick from and their key, while
// DataSource1 and dataField name where the chosen key is kept, such as BPeriode. The parent widget
// owns the box.
ui::DBLookupComboBox *lookup(QWidget *parent, const char *name, store::DataSource *list, const char *key,
                             const char *listFields, const char *dataField)
{
    auto *box = new ui::DBLookupComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->SetListSource(list);
    box->SetKeyField(QString::fromLatin1(key));
    box->SetListField(QString::fromUtf8(listFields));
    box->SetDataSource(fd().DataSource1);
    box->SetDataField(QString::fromLatin1(dataField));
    return box;
}

QLabel *label(QWidget *parent, const char *name)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

}  // namespace

// The order matters: the tables are opened before a record is selected or a lookup is bound to
// them, and FormCreate comes last because it dereferences the controls that createControls makes.
TFormkrit::TFormkrit(ReportChoice choice, QWidget *parent) : ui::Form(parent), m_choice(choice)
{
    setObjectName(QStringLiteral("Formkrit"));
    data::TFormdata &m = fd();
    for (Table *table : {m.Tablemagt, m.Table6, m.Table12, m.Table1, m.Table16})
        m_tables.open(*table);
    // Without a master the employee lists and the number search cover the whole table instead of
    // the rows belonging to one master record.
    m.Table12->SetMasterSource(nullptr);
    m.Table12->SetIndexName(QStringLiteral("SNumeries"));
    // The form's own methods read and write whichever company record is current and never move to
    // another, so the first one is selected here.
    m.Tablemagt->First();
    createControls();
    FormCreate();
}

// An edit still open when the form goes is posted. If posting throws, the edit is cancelled
// instead, since an exception leaving a destructor would end the program.
TFormkrit::~TFormkrit()
{
    try {
        if (fd().Tablemagt->State() == store::DataSetState::Edit)
            fd().Tablemagt->Post();
    } catch (...) {
        fd().Tablemagt->Cancel();
    }
}

QGroupBox *TFormkrit::createPeriods()
{
    GroupBox1 = new QGroupBox(this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    Label1 = label(GroupBox1, "Label1");
    Label2 = label(GroupBox1, "Label2");
    DBLookupComboBox1 = lookup(GroupBox1, "DBLookupComboBox1", fd().DataSource6, "Periodenr",
                               "Periodenr;Begindatum;Einddatum", "BPeriode");
    DBLookupComboBox2 = lookup(GroupBox1, "DBLookupComboBox2", fd().DataSource6, "Periodenr",
                               "Periodenr;Begindatum;Einddatum", "EPeriode");
    // Leaving a period box is noticed through eventFilter, which stores the period's date beside
    // its number. Without the filter BPerDatum and EPerDatum would keep the dates of an earlier
    // choice.
    for (QWidget *box : {static_cast<QWidget *>(DBLookupComboBox1), static_cast<QWidget *>(DBLookupComboBox2)})
        box->installEventFilter(this);
    auto *grid = new QGridLayout(GroupBox1);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(DBLookupComboBox1, 0, 1);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(DBLookupComboBox2, 1, 1);
    return GroupBox1;
}

QGroupBox *TFormkrit::createEmployees()
{
    GroupBox2 = new QGroupBox(this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    Label3 = label(GroupBox2, "Label3");
    Label4 = label(GroupBox2, "Label4");
    DBLookupComboBox3 = lookup(GroupBox2, "DBLookupComboBox3", fd().DataSource12, "Nommer", "Nommer;Van & voorletters",
                               "BKlok");
    DBLookupComboBox4 = lookup(GroupBox2, "DBLookupComboBox4", fd().DataSource12, "Nommer", "Nommer;Van & voorletters",
                               "EKlok");
    Edit1 = new QLineEdit(GroupBox2);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setPlaceholderText(QStringLiteral("Search"));
    Edit2 = new QLineEdit(GroupBox2);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setPlaceholderText(QStringLiteral("Search"));
    auto *grid = new QGridLayout(GroupBox2);
    grid->addWidget(Label3, 0, 0);
    grid->addWidget(DBLookupComboBox3, 0, 1);
    grid->addWidget(Edit1, 0, 2);
    grid->addWidget(Label4, 1, 0);
    grid->addWidget(DBLookupComboBox4, 1, 1);
    grid->addWidget(Edit2, 1, 2);
    // The signal fires on each change of the text, so typing 125 searches for 1, 12 and 125 in
    // turn, and each number that exists becomes the stored choice for the moment.
    ui::connectGuarded(Edit1, &QLineEdit::textChanged, this, &TFormkrit::Edit1Change);
    ui::connectGuarded(Edit2, &QLineEdit::textChanged, this, &TFormkrit::Edit2Change);
    return GroupBox2;
}

QGroupBox *TFormkrit::createAccounts()
{
    GroupBox3 = new QGroupBox(this);
    GroupBox3->setObjectName(QStringLiteral("GroupBox3"));
    Label5 = label(GroupBox3, "Label5");
    Label6 = label(GroupBox3, "Label6");
    DBLookupComboBox5 = lookup(GroupBox3, "DBLookupComboBox5", fd().DataSource2, "No", "No;Beskrywing", "BRek");
    DBLookupComboBox6 = lookup(GroupBox3, "DBLookupComboBox6", fd().DataSource2, "No", "No;Beskrywing", "ERek");
    CheckBox2 = new QCheckBox(QStringLiteral("Use other"), GroupBox3);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    ComboBox1 = new QComboBox(GroupBox3);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(false);
    ComboBox1->addItems(otherAccountTexts());
    // Qt selects the first item when items are added to an empty, non-editable combo box. Clearing
    // the index keeps currentText() empty until the user really picks something.
    ComboBox1->setCurrentIndex(-1);
    auto *grid = new QGridLayout(GroupBox3);
    grid->addWidget(Label5, 0, 0);
    grid->addWidget(DBLookupComboBox5, 0, 1);
    grid->addWidget(Label6, 1, 0);
    grid->addWidget(DBLookupComboBox6, 1, 1);
    grid->addWidget(CheckBox2, 2, 0);
    grid->addWidget(ComboBox1, 2, 1);
    ui::connectGuarded(CheckBox2, &QCheckBox::clicked, this, &TFormkrit::CheckBox2Click);
    return GroupBox3;
}

// Qt's default Tab order follows creation order, so moving these calls also changes how the
// keyboard walks through periods, employees, accounts and buttons.
void TFormkrit::createControls()
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(createPeriods());
    layout->addWidget(createEmployees());
    layout->addWidget(createAccounts());
    BitBtn1 = new QPushButton(QStringLiteral("&Generate report"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("Close"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn1);
    buttons->addStretch(1);
    buttons->addWidget(BitBtn2);
    layout->addLayout(buttons);
    ui::connectGuarded(BitBtn1, &QPushButton::clicked, this, &TFormkrit::BitBtn1Click);
    ui::connectGuarded(BitBtn2, &QPushButton::clicked, this, &TFormkrit::BitBtn2Click);
}

// An enabled lookup or search box on the tool-tip background, a disabled
// one on silver.
void TFormkrit::enable(QWidget *control, bool on)
{
    // The palette is a copy and has to be set back to take effect. Giving setColor no colour group
    // changes all of them, so the silver also shows while the control is disabled.
    control->setEnabled(on);
    QPalette palette = control->palette();
    palette.setColor(QPalette::Base, on ? palette.color(QPalette::ToolTipBase) : QColor(192, 192, 192));
    control->setPalette(palette);
}

void TFormkrit::FormCreate()
{
    // For sick leave the boxes keep the state and colours they were created with. The period boxes
    // therefore stay usable, while the other two groups are disabled as a whole below.
    if (m_choice != ReportChoice::SickLeave) {
        const ChoiceControls on = controlsOf(m_choice);
        for (QWidget *period : {static_cast<QWidget *>(DBLookupComboBox1), static_cast<QWidget *>(DBLookupComboBox2)})
            enable(period, true);
        for (QWidget *employee : {static_cast<QWidget *>(DBLookupComboBox3), static_cast<QWidget *>(DBLookupComboBox4),
                                  static_cast<QWidget *>(Edit1), static_cast<QWidget *>(Edit2)})
            enable(employee, on.employees);
        enable(DBLookupComboBox5, on.startAccount);
        enable(DBLookupComboBox6, on.endAccount);
    }
    // A disabled group box disables its children whatever their own setting. CheckBox2 and
    // ComboBox1 are not passed to enable(), so they follow GroupBox3 alone.
    GroupBox2->setEnabled(controlsOf(m_choice).employees);
    GroupBox3->setEnabled(m_choice == ReportChoice::DetailedEmployee || m_choice == ReportChoice::SummaryPerAccount);
    SetCaption(QStringLiteral("Report options"));
    GroupBox1->setTitle(QStringLiteral(" Periods "));
    GroupBox2->setTitle(QStringLiteral(" Employees "));
    GroupBox3->setTitle(QStringLiteral(" Accounts "));
    for (QLabel *from : {Label1, Label3, Label5})
        from->setText(QStringLiteral("From"));
    for (QLabel *to : {Label2, Label4, Label6})
        to->setText(QStringLiteral("To"));
}

// The event is only observed: the base class's result is returned, so the box still handles its
// own loss of focus. The exit handlers work on tables and may throw, and an exception must not
// travel through Qt's event delivery, hence ui::guarded.
bool TFormkrit::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        if (watched == DBLookupComboBox1)
            ui::guarded(this, [this] { DBLookupComboBox1Exit(); });
        else if (watched == DBLookupComboBox2)
            ui::guarded(this, [this] { DBLookupComboBox2Exit(); });
    }
    return ui::Form::eventFilter(watched, event);
}

// Joins an edit that is already open instead of starting another, then posts at once. Other
// changes pending on the company record are posted along with this field.
void TFormkrit::setCompanyField(const QString &field, const QVariant &value)
{
    Table &company = *fd().Tablemagt;
    if (company.State() != store::DataSetState::Edit)
        company.Edit();
    company.FieldByName(field).SetValue(value);
    company.Post();
}

// In states other than these two nothing is pending, so the call does nothing and can be made at
// any time.
void TFormkrit::postCompany()
{
    Table &company = *fd().Tablemagt;
    if (company.State() == store::DataSetState::Edit || company.State() == store::DataSetState::Insert)
        company.Post();
}

// Stores a period and its date together. Choosing period 3 in the first box sets BPeriode to 3 and
// BPerDatum to the Begindatum of calendar row 3; the second box takes Einddatum instead. With
// nothing chosen the record is left alone.
void TFormkrit::periodDateExit(ui::DBLookupComboBox *lookup, const char *periodField, const char *dateField,
                               const char *calendarField)
{
    const QVariant chosen = lookup->KeyValue();
    if (chosen.isNull())
        return;
    Table &calendar = *fd().Table6;
    // Stays null when the calendar has no such period, so the old date is cleared rather than left
    // beside a new period number.
    QVariant date;
    if (calendar.Locate(QStringLiteral("Periodenr"), chosen))
        date = calendar.FieldByName(QString::fromLatin1(calendarField)).Value();
    Table &company = *fd().Tablemagt;
    if (company.State() != store::DataSetState::Edit)
        company.Edit();
    company.FieldByName(QString::fromLatin1(periodField)).SetValue(chosen);
    company.FieldByName(QString::fromLatin1(dateField)).SetValue(date);
    company.Post();
}

void TFormkrit::DBLookupComboBox1Exit()
{
    periodDateExit(DBLookupComboBox1, "BPeriode", "BPerDatum", "Begindatum");
}

void TFormkrit::DBLookupComboBox2Exit()
{
    periodDateExit(DBLookupComboBox2, "EPeriode", "EPerDatum", "Einddatum");
}

// Empty text, letters, a number too large for int or an unknown employee leave the earlier choice
// as it was.
void TFormkrit::searchEmployee(const QString &text, ui::DBLookupComboBox *lookup, const char *field)
{
    Table &employees = *fd().Table12;
    // FindKey searches by the current index, so the numeric one is set again before each search in
    // case it was changed since the form opened.
    employees.SetIndexName(QStringLiteral("SNumeries"));
    bool whole = false;
    const int number = text.toInt(&whole);
    if (!whole || !employees.FindKey({number}))
        return;
    lookup->SetKeyValue(number);
    setCompanyField(QString::fromLatin1(field), number);
}

void TFormkrit::Edit1Change(const QString &text)
{
    searchEmployee(text, DBLookupComboBox3, "BKlok");
}

void TFormkrit::Edit2Change(const QString &text)
{
    searchEmployee(text, DBLookupComboBox4, "EKlok");
}

// Acts on ticking only: unticking leaves account 11 in both the record and the box until another
// is chosen.
void TFormkrit::CheckBox2Click()
{
    if (CheckBox2->isChecked()) {
        setCompanyField(QStringLiteral("BRek"), 11);
        DBLookupComboBox5->SetKeyValue(11);
    }
}

void TFormkrit::BitBtn2Click()
{
    Close();
}

// Posting comes first because the heading and the ranges are read back from the company record,
// not from the controls.
void TFormkrit::BitBtn1Click()
{
    postCompany();
    const ReportHeading heading = ReportHeading::ofCompany(fd());
    switch (m_choice) {
    case ReportChoice::MainSummary: runMainSummary(heading); break;
    case ReportChoice::SummaryPerEmployee: runSummaryPerEmployee(heading); break;
    case ReportChoice::DetailedEmployee: runDetailedEmployee(heading); break;
    case ReportChoice::SummaryPerAccount: runSummaryPerAccount(heading); break;
    case ReportChoice::DaysAndHours: runDaysAndHours(heading); break;
    case ReportChoice::SickLeave: runSickLeave(heading); break;
    }
}

// The figures are posted before the preview is built, as the layout is given only the heading.
void TFormkrit::runMainSummary(const ReportHeading &heading)
{
    postMainSummary(fd(), ReportRanges::ofCompany(fd()));
    report::ShowPreview(*FR_ListForm5(heading), this);
}

void TFormkrit::runSummaryPerEmployee(const ReportHeading &heading)
{
    payrun::TFormOpsom summary({payrun::SummaryOpening::PerEmployee}, this);
    summary.SpeedButton1->hide();
    summary.SpeedButton2->hide();
    summary.SpeedButton3->show();
    // The dates have to be in place before ShowModal, which returns only when the user has closed
    // the summary.
    summary.DateFrom = heading.beginDate;
    summary.DateTo = heading.endDate;
    summary.ShowModal();
}

// The detail form's handlers are called directly, activation before the button, and the form is
// destroyed on return.
void TFormkrit::runDetailedEmployee(const ReportHeading &heading)
{
    TFormdetail detail(heading, this);
    detail.FormActivate();
    detail.SpeedButton2Click();
}

void TFormkrit::runSummaryPerAccount(const ReportHeading &heading)
{
    const ReportRanges ranges = ReportRanges::ofCompany(fd());
    // The tick box, the combo text and the first account of the range together settle which
    // account is summed and what heading it gets.
    const AccountSummaryChoice account = accountSummaryChoice(fd(), CheckBox2->isChecked(), ComboBox1->currentText(),
                                                              ranges.firstAccount);
    // The dataset is filled before the summary form receives it and closed only after the button
    // handler has returned.
    postAccountSummary(fd(), ranges, account.account, CDS_OpsomRek);
    TFormOpsomRek summary(heading, account.heading, CDS_OpsomRek, this);
    summary.SpeedButton1Click();
    CDS_OpsomRek.Close();
}

void TFormkrit::runDaysAndHours(const ReportHeading &heading)
{
    // Filled before the preview and closed after it, so that the next run starts from a closed
    // dataset; runSickLeave keeps the same order with its own dataset.
    fillHoursWorked(fd(), ReportRanges::ofCompany(fd()), CDS_AantalDae);
    report::ShowPreview(*FR_FormAantalDae(heading), this);
    CDS_AantalDae.Close();
}

void TFormkrit::runSickLeave(const ReportHeading &heading)
{
    postSickLeaveDays(fd(), ReportRanges::ofCompany(fd()), CDS_AantalSiek);
    report::ShowPreview(*FR_FormAantalSiek(heading), this);
    CDS_AantalSiek.Close();
}

}  // namespace kv::reports
