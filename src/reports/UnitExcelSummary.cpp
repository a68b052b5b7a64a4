/*
 * Offers the per-period and per-month Excel summaries in a dialog that swaps between a choice
 * layout and a busy layout. The constructor builds the controls and opens the tables; the Export
 * button leads to runSummary, which switches layout, runs the chosen export and closes the form
 * once it succeeds. The export calls back after its steps, and that callback moves the bar and
 * lets Qt handle events. Because events run during an export, m_running guards both ways of
 * closing the form, so the tables stay open until the export has ended.
 */
#include "reports/UnitExcelSummary.h"

#include "data/Unitdata.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorDisplay.h"
#include "platform/ui/ProgressForm.h"
#include "reports/AccountSummaryExport.h"
#include "setup/UnitPeriodMonthSetup.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace kv::reports {

namespace {

// Both the label's first text and the first caption of the animation. Timer1Timer finds its place
// by comparing the label's text, so the two must stay the same string.
const QString kExporting = QStringLiteral("Exporting");
constexpr QSize kChoiceSize(300, 130);
constexpr QSize kBusySize(500, 140);

QFont arial(int pixels)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixels);
    return font;
}

}  // namespace

TFormExcelSummary::TFormExcelSummary(QWidget *parent) : ui::Form(parent)
{
    createControls();
    FormCreate();
}

TFormExcelSummary::~TFormExcelSummary()
{
    m_tables.closeAll();
}

void TFormExcelSummary::createControls()
{
    setObjectName(QStringLiteral("FormExcelSummary"));
    SetCaption(QStringLiteral("Excel Summary"));
    setFont(arial(13));

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Label1 = new QLabel(kExporting, Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setFont(arial(27));
    Label1->setFixedHeight(64);
    ProgressBar1 = new ui::ProgressBar(Panel1);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setFixedHeight(21);
    ProgressBar1->SetStep(1);
    ProgressBar1->setTextVisible(false);
    auto *progress = new QVBoxLayout(Panel1);
    progress->setContentsMargins(10, 0, 10, 0);
    progress->addWidget(Label1);
    progress->addWidget(ProgressBar1);
    progress->addStretch(1);
    // Panel1 and Panel2 take turns in the same stretch of the layout. A hidden widget takes no
    // room in a Qt layout, so exactly one of the two should be visible at a time.
    Panel1->hide();

    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    StaticText1 = new QLabel(QStringLiteral("Type of Summary: "), Panel2);
    StaticText1->setObjectName(QStringLiteral("StaticText1"));
    StaticText1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    StaticText1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    ComboBox1 = new QComboBox(Panel2);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItems({QStringLiteral("Per Period"), QStringLiteral("Per Month")});
    // Must follow addItems, because Qt selects the first item when an empty combo box is filled.
    // With -1 nothing is preselected, and Export asks for a choice.
    ComboBox1->setCurrentIndex(-1);
    auto *choice = new QHBoxLayout(Panel2);
    choice->addWidget(StaticText1, 0, Qt::AlignVCenter);
    choice->addWidget(ComboBox1, 1, Qt::AlignVCenter);

    Panel3 = new QWidget(this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setFixedHeight(41);
    SpeedButton1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogSaveButton), QStringLiteral("Export"), Panel3);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton2 = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Cancel"), Panel3);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then press
    // one of them.
    for (QPushButton *button : {SpeedButton1, SpeedButton2})
        button->setAutoDefault(false);
    SetCancelButton(SpeedButton2);
    auto *buttons = new QHBoxLayout(Panel3);
    buttons->addWidget(SpeedButton2);
    buttons->addStretch(1);
    buttons->addWidget(SpeedButton1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel1, 1);
    layout->addWidget(Panel2, 1);
    layout->addWidget(Panel3);

    // Only set up here; runSummary starts and stops it. At 500 ms a step, the four captions take
    // two seconds to come round.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(500);

    ui::connectGuarded(SpeedButton1, &QPushButton::clicked, this, &TFormExcelSummary::SpeedButton1Click);
    ui::connectGuarded(SpeedButton2, &QPushButton::clicked, this, &TFormExcelSummary::SpeedButton2Click);
    ui::connectGuarded(Timer1, &QTimer::timeout, this, &TFormExcelSummary::Timer1Timer);
    ui::connectGuarded(this, &QDialog::finished, this, &TFormExcelSummary::FormClose);
}

// Runs inside the constructor. If it throws, the destructor of this class does not run, so the
// tables opened so far are closed here before the error goes on to the caller.
void TFormExcelSummary::FormCreate()
{
    setFixedSize(kChoiceSize);
    data::TFormdata &fd = *data::Formdata;
    try {
        m_tables.open(*fd.Table12);
        fd.Table12->SetIndexName(QStringLiteral("Snumeries"));
        for (store::Table *table : {fd.Table6, fd.Table1, fd.Table21, fd.Tablemagt})
            m_tables.open(*table);
        // The month rows come from the same database as the calendar table, so they belong to the
        // payroll that is open.
        m_months.SetDatabaseName(fd.Table6->DatabaseName());
        m_months.SetTableName(QStringLiteral("Rekon"));
        m_tables.open(m_months);
    } catch (...) {
        m_tables.closeAll();
        throw;
    }
}

void TFormExcelSummary::FormClose()
{
    m_tables.closeAll();
}

void TFormExcelSummary::SpeedButton1Click()
{
    // The case numbers are the positions of the texts given to ComboBox1 in createControls; a
    // change of order there must be made here too.
    switch (ComboBox1->currentIndex()) {
    case -1:
        ui::MessageDlg(QStringLiteral("Select the type of summary first."), ui::mtWarning, ui::mbOK);
        break;
    case 0:
        runSummary(data::Formdata->Table6->RecordCount(), [this] { ExportSummaryPerPeriod(); });
        break;
    case 1:
        // The month rows are counted only after the user has confirmed them, so the bar's maximum
        // fits the rows the export then reads.
        if (!setup::periodMonthsConfirmed(m_months, this))
            return;
        runSummary(m_months.RecordCount(), [this] { ExportSummaryPerMonth(); });
        break;
    default:
        break;
    }
}

template <typename Export>
void TFormExcelSummary::runSummary(int blocks, Export exportSummary)
{
    enterBusyLayout();
    ProgressBar1->SetPosition(0);
    // With 40 employees and 12 periods the maximum is 40 * 12 = 480, which assumes one callback
    // for each employee in each block.
    ProgressBar1->SetMax(data::Formdata->Table12->RecordCount() * blocks);
    ProgressBar1->SetMin(0);
    ProgressBar1->SetStep(1);
    Timer1->start();
    // A close asked for while the summary runs waits for its end: the
    // summary still reads the tables that closing the form closes. After an
    // error the form offers its choice again, open for another try.
    m_running = true;
    // Shared by the success and the error path, so the flag, the timer and the layout are put back
    // in either case.
    const auto stop = [this] {
        m_running = false;
        Timer1->stop();
        ProgressBar1->SetPosition(0);
        restoreChoiceLayout();
    };
    try {
        exportSummary();
    } catch (...) {
        stop();
        throw;
    }
    // Must come before Close: while m_running is set, closeEvent and done both refuse, and the
    // form would stay open.
    stop();
    Close();
}

void TFormExcelSummary::SpeedButton2Click()
{
    Close();
}

void TFormExcelSummary::Timer1Timer()
{
    static const QStringList captions{kExporting, kExporting + QStringLiteral("."), kExporting + QStringLiteral(".."),
                                      kExporting + QStringLiteral("...")};
    // From "Exporting.." at index 2 the label goes to index 3, "Exporting..."; from there, the
    // last one, it goes back to the first. A text not in the list gives -1 and also starts again
    // at the first.
    const qsizetype at = captions.indexOf(Label1->text());
    Label1->setText(at < 0 || at == captions.size() - 1 ? captions.front() : captions.at(at + 1));
}

// QDialog routes accept and reject, and so the Esc key, through done. Returning early keeps
// `finished` from being emitted, so FormClose does not close the tables in the middle of an
// export.
void TFormExcelSummary::done(int result)
{
    if (m_running)
        return;
    ui::Form::done(result);
}

// Covers the window's close box; ignoring the event keeps the window open.
void TFormExcelSummary::closeEvent(QCloseEvent *event)
{
    if (m_running) {
        event->ignore();
        return;
    }
    ui::Form::closeEvent(event);
}

// Showing the sheet is still part of the run: m_running is set, and an error from it reaches the
// handler in runSummary, which brings the choice layout back.
void TFormExcelSummary::ExportSummaryPerPeriod()
{
    WriteSummaryPerPeriod(m_sheet, [this] { stepProgress(); });
    Panel1->hide();
    m_sheet.ShowExportSheet();
}

void TFormExcelSummary::ExportSummaryPerMonth()
{
    WriteSummaryPerMonth(m_sheet, m_months, [this] { stepProgress(); });
    Panel1->hide();
    m_sheet.ShowExportSheet();
}

// The export occupies the GUI thread, so without processEvents the bar would not repaint reliably
// and Timer1 could not fire. It also delivers the user's input, which is why closing is guarded by
// m_running.
void TFormExcelSummary::stepProgress()
{
    ProgressBar1->StepIt();
    QCoreApplication::processEvents();
}

// Hiding Panel3 also takes the Export button away, so a click handled by processEvents cannot
// start a second export. The size is set first because recentre works from the current width and
// height.
void TFormExcelSummary::enterBusyLayout()
{
    setFixedSize(kBusySize);
    recentre();
    Panel1->show();
    Panel2->hide();
    Panel3->hide();
}

void TFormExcelSummary::restoreChoiceLayout()
{
    Panel1->hide();
    Panel2->show();
    Panel3->show();
    setFixedSize(kChoiceSize);
    recentre();
}

// In the middle of the monitor that holds the form, on that monitor.
void TFormExcelSummary::recentre()
{
    const QScreen *monitor = screen();
    if (!monitor)
        return;
    // The whole monitor, not just the part left free by a taskbar. On a 1920 by 1080 monitor at
    // 0,0 the busy form of 500 by 140 goes to 710,470; left and top carry the offset of a second
    // monitor.
    const QRect area = monitor->geometry();
    move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
}

}  // namespace kv::reports
