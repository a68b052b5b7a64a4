// "UI19 Monthly Report", "Workschedule" and "Periods" of the "WVF / UIF"
// page. The first two show, read-only, the employees, the month-to-period
// table and the current employee's schedule rows beside their print
// buttons. Each print cleans the month-to-period table, asks its options
// and, after "Print", runs the calculation and shows its report. The
// buttons are blocked while a run lasts, since the run lets window events
// through for its progress bars. "Periods" carries the company setup's
// month-to-period form, where the months' bounds are chosen.

#include "data/Unitdata.h"
#include "platform/report/Preview.h"
#include "platform/rtl/NumberText.h"
#include "platform/store/ClientDataSet.h"
#include "platform/store/DataSource.h"
#include "platform/store/Table.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorDisplay.h"
#include "returns/Joernl.h"
#include "returns/common/MonthPeriods.h"
#include "returns/ui19/Ui19Reports.h"
#include "returns/ui19/Ui19Run.h"
#include "setup/UnitPeriodMonthSetup.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kv::returns {

namespace {

QPushButton *printButton(QWidget *page, const char *name, const char *caption)
{
    auto *button = new QPushButton(QString::fromLatin1(caption), page);
    button->setObjectName(QString::fromLatin1(name));
    page->layout()->addWidget(button);
    return button;
}

QProgressBar *progressBar(QWidget *page, const char *name)
{
    auto *bar = new QProgressBar(page);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setVisible(false);
    page->layout()->addWidget(bar);
    return bar;
}

const QColor kYellow(255, 255, 0);
const QColor kSilver(192, 192, 192);

ui::GridColumn coloured(const char *field, const QColor &colour)
{
    ui::GridColumn column(QString::fromLatin1(field), QString(), true);
    column.colour = colour;
    return column;
}

ui::DBGrid *readOnlyGrid(QWidget *page, const char *name, store::DataSource *source,
                         const QList<ui::GridColumn> &columns)
{
    auto *grid = new ui::DBGrid(page);
    grid->setObjectName(QString::fromLatin1(name));
    grid->SetDataSource(source);
    grid->SetColumns(columns);
    grid->SetReadOnly(true);
    return grid;
}

ui::DBGrid *employeeGrid(QWidget *page, const char *name)
{
    return readOnlyGrid(page, name, data::Formdata->DataSource12,
                        {ui::GridColumn(QStringLiteral("Nommer"), QStringLiteral("Number"), true),
                         ui::GridColumn(QStringLiteral("Van & voorletters"), QStringLiteral("Name"), true)});
}

ui::DBGrid *monthGrid(QWidget *page, const char *name, store::DataSource *months)
{
    return readOnlyGrid(page, name, months,
                        {coloured("Month", kSilver), coloured("StartPer", kYellow), coloured("EndPer", kYellow)});
}

ui::DBGrid *scheduleGrid(QWidget *page, const char *name, store::DataSource *schedule)
{
    QList<ui::GridColumn> columns;
    for (const char *field : {"Year", "Month", "Renumeration", "Hours", "Contributor", "ReasonCode"})
        columns << ui::GridColumn(QString::fromLatin1(field), QString(), true);
    return readOnlyGrid(page, name, schedule, columns);
}

QHBoxLayout *gridRow(std::initializer_list<ui::DBGrid *> grids)
{
    auto *row = new QHBoxLayout;
    for (ui::DBGrid *grid : grids)
        row->addWidget(grid, 1);
    return row;
}

void stepTo(QProgressBar *bar, int value, int maximum)
{
    bar->setRange(0, maximum);
    bar->setValue(value);
    QCoreApplication::processEvents();
}

// The person who signs, and the signature when the dialog's record has one.
void takeDeclarant(Ui19Heading &heading, const Ui19Options &chosen, store::ClientDataSet &signature)
{
    heading.declarantName = chosen.employerName;
    heading.declarantId = chosen.employerId;
    if (!signature.Active() || signature.IsEmpty())
        return;
    signature.First();
    heading.useSignature = signature.FieldByName(QStringLiteral("Use")).AsBoolean();
    heading.signature.loadFromData(signature.FieldByName(QStringLiteral("Signature")).AsBytes());
}

}  // namespace

QWidget *TTabbedJoernaalDlg::createUi19Page()
{
    auto *page = new QWidget(PageControl1);
    page->setObjectName(QStringLiteral("UI19 Monthly Report"));
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(gridRow({Ui19Employees = employeeGrid(page, "Ui19Employees"),
                               Ui19Months = monthGrid(page, "Ui19Months", DataSource2.get()),
                               DBGrid17 = scheduleGrid(page, "DBGrid17", DataSourceSchedule.get())}),
                      1);
    BitBtn50 = printButton(page, "BitBtn50", "PRINT MONTH UI19 - ALL WORKERS PER PAGE (Portrait)");
    BitBtn39 = printButton(page, "BitBtn39", "PRINT MONTH UI19 - ONE WORKER PER PAGE (Landscape)");
    BitBtn18 = printButton(page, "BitBtn18", "PRINT MONTH UI19 - ALL WORKERS PER PAGE (Landscape)");
    ProgressBar6 = progressBar(page, "ProgressBar6");
    ui::connectGuarded(BitBtn50, &QPushButton::clicked, this, &TTabbedJoernaalDlg::BitBtn50Click);
    ui::connectGuarded(BitBtn39, &QPushButton::clicked, this, &TTabbedJoernaalDlg::BitBtn39Click);
    ui::connectGuarded(BitBtn18, &QPushButton::clicked, this, &TTabbedJoernaalDlg::BitBtn18Click);
    return page;
}

QWidget *TTabbedJoernaalDlg::createWorkSchedulePage()
{
    auto *page = new QWidget(PageControl1);
    page->setObjectName(QStringLiteral("Workschedule"));
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(gridRow({DBGrid18 = employeeGrid(page, "DBGrid18"),
                               DBGrid19 = monthGrid(page, "DBGrid19", DataSource2.get()),
                               DBGrid20 = scheduleGrid(page, "DBGrid20", DataSourceSchedule.get())}),
                      1);
    BitBtn51 = printButton(page, "BitBtn51", "PRINT WORKSCHEDULE");
    BitBtn52 = printButton(page, "BitBtn52", "ANNUAL UI19PER WORKER");
    ProgressBar7 = progressBar(page, "ProgressBar7");
    ProgressBar8 = progressBar(page, "ProgressBar8");
    ui::connectGuarded(BitBtn51, &QPushButton::clicked, this, &TTabbedJoernaalDlg::BitBtn51Click);
    ui::connectGuarded(BitBtn52, &QPushButton::clicked, this, &TTabbedJoernaalDlg::BitBtn52Click);
    return page;
}

QWidget *TTabbedJoernaalDlg::createPeriodsPage()
{
    PeriodsPage = new QWidget(PageControl1);
    PeriodsPage->setObjectName(QStringLiteral("Periods"));
    new QVBoxLayout(PeriodsPage);
    return PeriodsPage;
}

// The month grid with the reconciliation's two totals beside the bounds,
// and the period table with its posting columns; both read-only, the
// bounds chosen from the lists over their cells (F5 opens them).
void TTabbedJoernaalDlg::placePeriodEditor()
{
    delete PeriodEditor;
    PeriodEditor = new setup::TFormPeriodMonthSetup(*Table2, PeriodsPage);
    PeriodEditor->setWindowFlags(Qt::Widget);
    PeriodEditor->ButtonCancel->hide();
    PeriodEditor->ButtonExport->hide();
    PeriodEditor->DBGrid1->SetColumns({coloured("Month", kSilver), coloured("StartPer", kYellow),
                                       coloured("EndPer", kYellow), coloured("Rek12Tot", kSilver),
                                       coloured("Tot4141", kSilver)});
    QList<ui::GridColumn> periods{coloured("Periodenr", kYellow)};
    for (const char *field : {"Begindatum", "Einddatum", "Opdateer", "NrWkn", "NrUif", "PayableUIF", "LeviableUIF"})
        periods << ui::GridColumn(QString::fromLatin1(field), QString(), true);
    PeriodEditor->DBGrid2->SetColumns(periods);
    PeriodsPage->layout()->addWidget(PeriodEditor);
    PeriodEditor->show();
}

void TTabbedJoernaalDlg::setUi19Running(bool running)
{
    for (QPushButton *button : {BitBtn50, BitBtn39, BitBtn18, BitBtn51, BitBtn52})
        button->setEnabled(!running);
    for (QProgressBar *bar : {ProgressBar6, ProgressBar7, ProgressBar8}) {
        bar->setValue(0);
        bar->setVisible(running);
    }
}

bool TTabbedJoernaalDlg::askUi19Options(Ui19OptionsForm &form)
{
    PrintUI19Report = false;
    form.ShowModal();
    if (form.chosen()) {
        CDS_UI19Options = form.chosen();
        PrintUI19Report = true;
    }
    return PrintUI19Report;
}

void TTabbedJoernaalDlg::printUi19(Ui19Layout layout)
{
    PrintUI19Report = false;
    CheckMonthPeriods(*Table2);
    TFormUI19Options options(this);
    if (!askUi19Options(options))
        return;
    const Ui19Options chosen = *CDS_UI19Options;
    setUi19Running(true);
    Ui19Result result;
    try {
        result = calculateUi19Month(chosen.month, chosen.range(), UIFMultiMonth,
                                    [this](int done, int total, int, int) { stepTo(ProgressBar6, done, total); });
    } catch (...) {
        setUi19Running(false);
        throw;
    }
    setUi19Running(false);
    if (!result.periodsValid) {
        ui::MessageDlg(monthPeriodsWarning(), ui::mtWarning, ui::mbOK);
        return;
    }
    Edit2->setText(rtl::FloatToStr(result.ceiling));
    for (store::Table *table : {Table3.get(), TableSchedule.get()})
        if (table->Active())
            table->Refresh();
    if (result.lines.empty())
        return;
    Label144 = QString::number(result.year);
    Label145 = result.month;
    Ui19Heading heading = readUi19Heading();
    heading.year = Label144;
    heading.month = Label145;
    takeDeclarant(heading, chosen, *CDS_Signature);
    const std::unique_ptr<store::ClientDataSet> lines = ui19DeclarationLines(Label145, chosen.range());
    report::ShowPreview(*FR_UI19(layout, *lines, heading), this);
}

void TTabbedJoernaalDlg::printWorkSchedule(bool annual)
{
    PrintUI19Report = false;
    CheckMonthPeriods(*Table2);
    TFormWorkSched options(this);
    if (!askUi19Options(options))
        return;
    const Ui19Options chosen = *CDS_UI19Options;
    setUi19Running(true);
    Ui19Result result;
    try {
        result = calculateWorkSchedule(chosen.range(), UIFMultiMonth,
                                       [this](int done, int total, int month, int months) {
                                           stepTo(ProgressBar7, month, months);
                                           stepTo(ProgressBar8, done, total);
                                       });
    } catch (...) {
        setUi19Running(false);
        throw;
    }
    setUi19Running(false);
    if (!result.periodsValid) {
        ui::MessageDlg(schedulePeriodsWarning(), ui::mtWarning, ui::mbOK);
        return;
    }
    Edit2->setText(rtl::FloatToStr(result.ceiling));
    Ui19Heading heading = readUi19Heading();
    takeDeclarant(heading, chosen, *CDS_Signature);
    const std::unique_ptr<store::ClientDataSet> lines = ui19ScheduleLines(chosen.range(), annual);
    if (lines->IsEmpty())
        return;
    report::ShowPreview(annual ? *FR_UI19Sum(*lines, heading) : *FR_WorkSched(*lines, heading), this);
}

void TTabbedJoernaalDlg::BitBtn50Click()
{
    printUi19(Ui19Layout::Portrait);
}

void TTabbedJoernaalDlg::BitBtn39Click()
{
    printUi19(Ui19Layout::PerWorker);
}

void TTabbedJoernaalDlg::BitBtn18Click()
{
    printUi19(Ui19Layout::Landscape);
}

void TTabbedJoernaalDlg::BitBtn51Click()
{
    printWorkSchedule(false);
}

void TTabbedJoernaalDlg::BitBtn52Click()
{
    printWorkSchedule(true);
}

}  // namespace kv::returns
