#include "payrun/UnitPaysheet.h"

#include "data/Globals.h"
#include "data/Unitdata.h"
#include "payrun/PaysheetHistory.h"
#include "platform/os/Os.h"
#include "platform/report/Preview.h"
#include "platform/rtl/TextFile.h"
#include "platform/store/Table.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorDisplay.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv::payrun {

using data::fd;
using store::Table;

namespace {

const QString kBegin = QStringLiteral("BPerDatum");
const QString kEnd = QStringLiteral("EPerDatum");
const QString kExportFile = QStringLiteral("Paysheet_Export.csv");
const QStringList kProcedure{QStringLiteral("RSA Only"),
                             QString(),
                             QStringLiteral("1 ) Goto SARS Efiling Menu Option"),
                             QStringLiteral("2 ) Goto \"Payment History\" Tab"),
                             QStringLiteral("3 ) Filter the Period"),
                             QStringLiteral("4 ) Options Menu Delete Period but keep ETI"),
                             QStringLiteral("5 ) Clear Filter"),
                             QStringLiteral("6 ) Goto Wagerun + Dismissals"),
                             QStringLiteral("7 ) Menu + Paysheet History+ Report"),
                             QStringLiteral("8 ) Filter the Period"),
                             QStringLiteral("9 ) Options + Edit Table"),
                             QStringLiteral("10) Options + UIF + Recalc UIF"),
                             QStringLiteral("11) Options Menu + Rebuild Period"),
                             QStringLiteral("12) Clear Filter")};

bool yes(const QString &question)
{
    return ui::MessageDlg(question, ui::mtConfirmation, ui::mbYesNo) == ui::mrYes;
}

void processEvents()
{
    QApplication::processEvents();
}

Table &company()
{
    Table &c = *fd().Tablemagt;
    if (c.State() == store::DataSetState::Browse)
        c.First();
    return c;
}

ui::DBLookupComboBox *companyList(QWidget *parent, const QString &name, const QString &field, store::DataSource *list,
                                  const QString &key, const QString &shown)
{
    auto *box = new ui::DBLookupComboBox(parent);
    box->setObjectName(name);
    box->SetDataSource(fd().DataSource1);
    box->SetDataField(field);
    box->SetListSource(list);
    box->SetKeyField(key);
    box->SetListField(shown);
    return box;
}

ui::DBText *companyText(QWidget *parent, const QString &name, const QString &field)
{
    auto *text = new ui::DBText(parent);
    text->setObjectName(name);
    text->SetDataSource(fd().DataSource1);
    text->SetDataField(field);
    return text;
}

}  // namespace

TFormPaysheet::TFormPaysheet(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("FormPaysheet"));
    SetCaption(QStringLiteral("Paysheet History"));
    QFont arial = font();
    arial.setFamily(QStringLiteral("Arial"));
    setFont(arial);
    for (Table *t : {fd().Tablemagt, fd().Table6, fd().Table4, fd().Table25})
        if (!t->Active())
            t->Open();
    buildMenu();
    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(MainMenu1);
    layout->addWidget(buildFilterBar());
    buildGrid();
    layout->addWidget(DBGrid1, 1);
    buildProcedurePanel();
    FormCreate();
    setWindowState(windowState() | Qt::WindowMaximized);
}

TFormPaysheet::~TFormPaysheet()
{
    if (!m_closed)
        ui::guarded(this, [this] { FormClose(); });
}

void TFormPaysheet::buildMenu()
{
    MainMenu1 = new QMenuBar(this);
    QMenu *options = MainMenu1->addMenu(QStringLiteral("Options"));
    auto add = [this](QMenu *menu, const QString &caption, auto handler) {
        ui::connectGuarded(menu->addAction(caption), &QAction::triggered, this, handler);
    };
    add(options, QStringLiteral("Edit Table"), [this] { EditTableClick(); });
    add(options, QStringLiteral("Export to Excel"), [this] { ExportClick(); });
    add(options, QStringLiteral("Print Report"), [this] { PrintReportClick(); });
    QMenu *uif = options->addMenu(QStringLiteral("UIF"));
    add(uif, QStringLiteral("Procedure - UIF Corrections"), [this] { ProcedureClick(); });
    add(uif, QStringLiteral("Mark all as 'Geregistreer'"), [this] { MarkAllClick(kRegistered); });
    add(uif, QStringLiteral("Mark all as 'Ongeregistreer'"), [this] { MarkAllClick(kUnregistered); });
    add(uif, QStringLiteral("Change selected Worker's Status"), [this] { ChangeStatusClick(); });
    add(uif, QStringLiteral("RSA : Recalculate UIF"), [this] { RecalculateUifClick(); });
    add(options, QStringLiteral("Rebuild History from Paysheets"), [this] { RebuildClick(); });
    ui::connectGuarded(MainMenu1->addAction(QStringLiteral("Exit")), &QAction::triggered, this,
                       [this] { ExitClick(); });
}

QWidget *TFormPaysheet::buildFilterBar()
{
    auto *bar = new QWidget(this);
    auto *row = new QHBoxLayout(bar);
    PeriodList = companyList(bar, QStringLiteral("PeriodList"), QStringLiteral("BPeriode"), fd().DataSource6,
                             QStringLiteral("Periodenr"), QStringLiteral("Periodenr;Begindatum;Einddatum"));
    PeriodBox = new QCheckBox(QStringLiteral("Period"), bar);
    EmployeeEdit = new QLineEdit(bar);
    EmployeeEdit->setObjectName(QStringLiteral("EmployeeEdit"));
    EmployeeBox = new QCheckBox(QStringLiteral("Employee"), bar);
    WorkgroupList = companyList(bar, QStringLiteral("WorkgroupList"), QStringLiteral("BWspan"), fd().DataSource4,
                                QStringLiteral("Werkspan"), QStringLiteral("Werkspan"));
    WorkgroupBox = new QCheckBox(QStringLiteral("Workgroup"), bar);
    FromDate = companyText(bar, QStringLiteral("FromDate"), kBegin);
    ToDate = companyText(bar, QStringLiteral("ToDate"), kEnd);
    CloseButton = new QPushButton(QStringLiteral("Close"), bar);
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    SetCancelButton(CloseButton);
    row->addWidget(new QLabel(QStringLiteral("Filters: "), bar));
    for (QWidget *w : std::initializer_list<QWidget *>{PeriodList, PeriodBox, EmployeeEdit, EmployeeBox, WorkgroupList,
                                                       WorkgroupBox})
        row->addWidget(w);
    row->addWidget(new QLabel(QStringLiteral("Report Dates: From "), bar));
    row->addWidget(FromDate);
    row->addWidget(new QLabel(QStringLiteral("To "), bar));
    row->addWidget(ToDate);
    row->addStretch();
    row->addWidget(CloseButton);
    ui::connectGuarded(PeriodBox, &QCheckBox::clicked, this, [this] { CheckBoxClick(Box::Period); });
    ui::connectGuarded(EmployeeBox, &QCheckBox::clicked, this, [this] { CheckBoxClick(Box::Employee); });
    ui::connectGuarded(WorkgroupBox, &QCheckBox::clicked, this, [this] { CheckBoxClick(Box::Workgroup); });
    ui::connectGuarded(CloseButton, &QPushButton::clicked, this, [this] { Close(); });
    return bar;
}

void TFormPaysheet::buildGrid()
{
    DBGrid1 = new ui::DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->SetDataSource(fd().DataSource42);
    DBGrid1->SetReadOnly(true);
    DBGrid1->setStyleSheet(QStringLiteral("QTableView { background-color: #ffffe1; }"));
    ui::GridColumn paid = DBGrid1->Column(QStringLiteral("Betaal"));
    paid.colour = QColor(Qt::yellow);
    DBGrid1->SetColumn(paid);
    DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *status = new QAction(QStringLiteral("Change selected Worker's Status"), DBGrid1);
    DBGrid1->addAction(status);
    ui::connectGuarded(status, &QAction::triggered, this, [this] { ChangeStatusClick(); });
}

void TFormPaysheet::buildProcedurePanel()
{
    ProcedurePanel = new QWidget(this);
    ProcedurePanel->setObjectName(QStringLiteral("ProcedurePanel"));
    auto *layout = new QVBoxLayout(ProcedurePanel);
    ProcedureText = new QPlainTextEdit(kProcedure.join(QLatin1Char('\n')), ProcedurePanel);
    ProcedureText->setReadOnly(true);
    auto *hide = new QPushButton(QStringLiteral("OK"), ProcedurePanel);
    layout->addWidget(ProcedureText);
    layout->addWidget(hide);
    ProcedurePanel->setAutoFillBackground(true);
    ProcedurePanel->resize(400, 320);
    ProcedurePanel->hide();
    ui::connectGuarded(hide, &QPushButton::clicked, this, [this] { ProcedurePanel->hide(); });
}

void TFormPaysheet::FormCreate()
{
    Table &c = company();
    m_savedBegin = c.FieldByName(kBegin).Value();
    m_savedEnd = c.FieldByName(kEnd).Value();
    Table &posted = *fd().Table25;
    posted.SetFiltered(false);
    posted.SetFilter(QString());
    wholeCalendarDates();
}

void TFormPaysheet::setReportDates(const QVariant &begin, const QVariant &end)
{
    Table &c = company();
    c.Edit();
    c.FieldByName(kBegin).SetValue(begin);
    c.FieldByName(kEnd).SetValue(end);
    c.Post();
}

void TFormPaysheet::wholeCalendarDates()
{
    Table &periods = *fd().Table6;
    if (periods.IsEmpty())
        return;
    periods.First();
    const QVariant begin = periods.FieldByName(QStringLiteral("Begindatum")).Value();
    periods.Last();
    setReportDates(begin, periods.FieldByName(QStringLiteral("Einddatum")).Value());
}

void TFormPaysheet::CheckBoxClick(Box box)
{
    Table &c = company();
    if (c.State() != store::DataSetState::Browse)
        c.Post();
    PostedSelection next;
    const int period = c.FieldByName(QStringLiteral("BPeriode")).AsInteger();
    if (PeriodBox->isChecked())
        next.period = period;
    if (EmployeeBox->isChecked()) {
        next.employee = employeeNumber(EmployeeEdit->text());
        if (!next.employee) {
            ui::MessageDlg(QStringLiteral("The employee box holds \"%1\", which is no employee number. Type the "
                                          "employee's number alone; the filter stays as it was.")
                               .arg(EmployeeEdit->text()),
                           ui::mtWarning, ui::mbOK);
            EmployeeBox->setChecked(m_selection.employee.has_value());
            if (box == Box::Employee)
                return;
            next.employee = m_selection.employee;
        }
    }
    if (WorkgroupBox->isChecked())
        next.workGroup = c.FieldByName(QStringLiteral("BWspan")).AsString();
    if (box == Box::Period) {
        Table &periods = *fd().Table6;
        if (!next.period)
            wholeCalendarDates();
        else if (periods.Locate(QStringLiteral("Periodenr"), period))
            setReportDates(periods.FieldByName(QStringLiteral("Begindatum")).Value(),
                           periods.FieldByName(QStringLiteral("Einddatum")).Value());
    }
    applySelection(next);
}

void TFormPaysheet::applySelection(const PostedSelection &selection)
{
    Table &posted = *fd().Table25;
    if (!selection.any()) {
        posted.SetFilter(QString());
        posted.SetFiltered(false);
    } else {
        posted.SetFilter(selection.filterText());
        posted.SetFiltered(true);
    }
    m_selection = selection;
}

void TFormPaysheet::ChangeStatusClick()
{
    if (!yes(QStringLiteral("Change current worker's Status?")))
        return;
    Table &posted = *fd().Table25;
    if (posted.IsEmpty())
        return;
    posted.Edit();
    store::Field &status = posted.FieldByName(QStringLiteral("WVF"));
    status.SetAsString(toggledUifStatus(status.AsString()));
    posted.Post();
}

void TFormPaysheet::MarkAllClick(const QString &status)
{
    if (!yes(QStringLiteral("Will change UIF Status of all workers in table marked as 'Betaal' to '%1'. Continue?")
                 .arg(status)))
        return;
    markUifStatus(*fd().Table25, status, processEvents);
}

void TFormPaysheet::EditTableClick()
{
    DBGrid1->SetReadOnly(false);
}

void TFormPaysheet::ProcedureClick()
{
    ProcedurePanel->move((width() - ProcedurePanel->width()) / 2, (height() - ProcedurePanel->height()) / 2);
    ProcedurePanel->show();
    ProcedurePanel->raise();
}

void TFormPaysheet::RecalculateUifClick()
{
    if (!yes(QStringLiteral("All workers in the table who are \"Geregistreer\" and marked as \"Betaal\" will have "
                            "their UIF recalculated.")))
        return;
    const UifRates rates = uifRates(fd());
    recalculateUif(*fd().Table25, rates, processEvents);
    DBGrid1->setFocus();
}

void TFormPaysheet::RebuildClick()
{
    rebuildPostedHistoryCommand(m_selection, this);
}

void TFormPaysheet::ExportClick()
{
    if (!yes(QStringLiteral("Export data - are you sure?")))
        return;
    const QString path = QDir(data::payrollFolder()).filePath(kExportFile);
    rtl::WriteTextFile(path, historyExportLines(*fd().Table25, processEvents));
    os::OpenWithDesktop(path);
}

void TFormPaysheet::PrintReportClick()
{
    if (!yes(QStringLiteral("Report will only show people marked as 'Betaal'. Continue?")))
        return;
    Table &posted = *fd().Table25;
    const QString workgroup = WorkgroupBox->isChecked() && !posted.IsEmpty()
                                  ? QStringLiteral("Workgroup : ")
                                        + posted.FieldByName(QStringLiteral("Werkspan")).AsString()
                                  : QString();
    report::ShowPreview(historySummary(fd(), posted, workgroup), this);
}

void TFormPaysheet::ExitClick()
{
    for (QCheckBox *box : {PeriodBox, EmployeeBox, WorkgroupBox}) {
        if (!box->isChecked())
            continue;
        box->setChecked(false);
        CheckBoxClick(box == PeriodBox ? Box::Period : box == EmployeeBox ? Box::Employee : Box::Workgroup);
    }
    applySelection({});
    Close();
}

void TFormPaysheet::FormClose()
{
    m_closed = true;
    if (!data::Formdata)
        return;
    Table &posted = *fd().Table25;
    posted.SetFiltered(false);
    Table &c = company();
    if (c.State() != store::DataSetState::Browse)
        c.Cancel();
    setReportDates(m_savedBegin, m_savedEnd);
    fd().Table6->Locate(QStringLiteral("Periodenr"), c.FieldByName(QStringLiteral("Periode")).Value());
}

void TFormPaysheet::done(int result)
{
    if (!m_closed)
        ui::guarded(this, [this] { FormClose(); });
    ui::Form::done(result);
}

}  // namespace kv::payrun
