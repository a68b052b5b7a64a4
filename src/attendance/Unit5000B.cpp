#include "attendance/Unit5000B.h"

#include "attendance/ClockFormSteps.h"
#include "attendance/ClockHistory.h"
#include "attendance/Register5000B.h"
#include "attendance/capture/PunchFiles.h"
#include "data/Globals.h"
#include "data/Unitdata.h"
#include "platform/os/Os.h"
#include "platform/report/Preview.h"
#include "platform/rtl/NumberParse.h"
#include "platform/store/DataSource.h"
#include "platform/store/Table.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorDisplay.h"
#include "platform/ui/ProgressForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace kv::attendance {

namespace {

// The fixed gap of this form's double clockings, in minutes.
constexpr double kDoubleClockingMinutes = 6;

// A note of the step panel, wrapped to the panel's width.
QLabel *note(const QString &text)
{
    auto *label = new QLabel(text);
    label->setWordWrap(true);
    return label;
}

}  // namespace

TForm5000B::TForm5000B(QWidget *parent) : ClockForm(parent)
{
    setObjectName(QStringLiteral("Form5000B"));
    SetCaption(QStringLiteral("5000B BIOMETRIESE KLOK"));
    FormCreate();
}

TForm5000B::~TForm5000B()
{
    closeOnce();
    // The register's grid lets go of its source before the source and the register go.
    DBGrid7->SetDataSource(nullptr);
}

void TForm5000B::FormCreate()
{
    data::TFormdata &fd = data::fd();
    openTables({fd.Tablemagt, fd.Table6, fd.Table16, fd.Tableklokdetail, fd.TableBSUre, fd.Tablekdata, fd.Table27,
                fd.Table4});
    m_register = openRegister2(data::payrollFolder(), fd.DataSource16);
    m_tables = std::make_unique<ClockTables>(tablesWithRegister(fd, *m_register));
    m_punchSource = std::make_unique<store::DataSource>(fd.Tablekdata);
    m_registerSource = std::make_unique<store::DataSource>(m_register.get());
    const ReadSettings read = readSecondClockSettings(data::payrollFolder(), data::ProgramFolder);
    takeSettings(read);
    createControls();
    showSettings(m_settings);
    showWarnings(read);
    FormShow();
}

void TForm5000B::FormShow()
{
    Label71->setText(installedClockDriver().header());
    DateTimePicker1->setDate(QDate::currentDate());
    showPeriod(TabSheet2);
}

void TForm5000B::FormClose()
{
    m_settings = settingsFromControls();
    writeSecondClockSettings(m_settings, data::payrollFolder(), data::ProgramFolder);
    untickPunchFilter(CheckBox7, tables().punches);
    m_register->Close();
    data::fd().Tablekdata->Close();
}

// ---------------------------------------------------------------- controls

void TForm5000B::createControls()
{
    QVBoxLayout *layout = createPageControl();
    PageControl1->addTab(TabSheet1 = clockDataPage(), QStringLiteral("Clock Data"));
    PageControl1->addTab(TabSheet2 = attendancePage(), QStringLiteral("Attendance"));
    PageControl1->addTab(TabSheet3 = detailPage(), QStringLiteral("Detail"));
    PageControl1->addTab(TabSheet4 = setupPage(), QStringLiteral("Setup"));
    finishFrame(layout);
    connectHandlers();
}

void TForm5000B::connectHandlers()
{
    const std::vector<std::pair<QPushButton *, void (TForm5000B::*)()>> handlers{
        {BitBtn4, &TForm5000B::BitBtn4Click},   {BitBtn11, &TForm5000B::BitBtn11Click},
        {BitBtn2, &TForm5000B::BitBtn2Click},   {BitBtn13, &TForm5000B::BitBtn13Click},
        {Button2, &TForm5000B::Button2Click},   {BitBtn10, &TForm5000B::BitBtn10Click},
        {BitBtn3, &TForm5000B::BitBtn3Click},   {Button3, &TForm5000B::Button3Click},
        {BitBtn9, &TForm5000B::BitBtn9Click},   {BitBtn8, &TForm5000B::BitBtn8Click},
        {Button1, &TForm5000B::Button1Click},   {BitBtn5, &TForm5000B::BitBtn5Click},
        {BitBtn6, &TForm5000B::BitBtn6Click},   {Print, &TForm5000B::PrintClick},
        {BitBtn12, &TForm5000B::BitBtn12Click},
    };
    for (const auto &[b, handler] : handlers)
        ui::connectGuarded(b, &QPushButton::clicked, this, handler);
    ui::connectGuarded(BitBtn1, &QPushButton::clicked, this, &TForm5000B::BitBtn1Click);
    connectSharedControls();
}

QWidget *TForm5000B::clockDataPage()
{
    auto *page = new QWidget;
    auto *layout = new QHBoxLayout(page);
    DBGrid1 = grid(QStringLiteral("DBGrid1"), m_punchSource.get(),
                   {{"Datum", ""}, {"Tyd", ""}, {"Magneetnr", ""}, {"Naam", ""}, {"Status", ""}});
    ui::GridColumn name = DBGrid1->Column(QStringLiteral("Naam"));
    name.width = 139;
    DBGrid1->SetColumn(name);
    auto *gridMenu = new QMenu(this);
    gridMenu->setObjectName(QStringLiteral("PopupMenu1"));
    StatusvolgensWINDOWopstelling1 = menuItem(gridMenu, QStringLiteral("Status volgens WINDOW opstelling"),
                                              &TForm5000B::StatusvolgensWINDOWopstelling1Click);
    popUp(DBGrid1, gridMenu);
    auto *left = new QVBoxLayout;
    left->addWidget(DBGrid1, 1);
    layout->addLayout(left, 1);

    auto *steps = new QGridLayout;
    PeriodLabel = new QLabel;
    PeriodLabel->setObjectName(QStringLiteral("PeriodLabel"));
    BitBtn4 = button(QStringLiteral("BitBtn4"), QStringLiteral("Reset all data"));
    BitBtn1 = button(QStringLiteral("BitBtn1"), QStringLiteral("Download from flashdrive"));
    BitBtn11 = button(QStringLiteral("BitBtn11"),
                      QStringLiteral("Load clockdata from harddisk, that is any data previously downloaded from "
                                     "flashdrive"));
    BitBtn2 = button(QStringLiteral("BitBtn2"), QStringLiteral("Fill Names - optional"));
    BitBtn2->setVisible(false);
    BitBtn13 = button(QStringLiteral("BitBtn13"), QStringLiteral("Remove double clockings"));
    Button2 = button(QStringLiteral("Button2"), QStringLiteral("Download Coin system"));
    Label71 = new QLabel;
    Label71->setObjectName(QStringLiteral("Label71"));
    DateTimePicker1 = datePicker(QStringLiteral("DateTimePicker1"));
    BitBtn10 = button(QStringLiteral("BitBtn10"), QStringLiteral("Reset to date"));
    BitBtn10->setToolTip(QStringLiteral("Reset clock data to a specified date"));
    BitBtn3 = button(QStringLiteral("BitBtn3"), QStringLiteral("Reset and Process"));
    BitBtn3->setToolTip(QStringLiteral("Reset attendance register"));
    Button3 = button(QStringLiteral("Button3"), QStringLiteral("Reset Spoed ure"));
    Button3->setVisible(false);
    DateTimePicker2 = datePicker(QStringLiteral("DateTimePicker2"));
    BitBtn9 = button(QStringLiteral("BitBtn9"), QStringLiteral("Process sel. Data"));
    BitBtn9->setToolTip(QStringLiteral("Process data from selected date"));
    int row = 0;
    const auto line = [&](const QString &label, std::initializer_list<QWidget *> controls) {
        steps->addWidget(new QLabel(label), row, 0);
        int column = 1;
        for (QWidget *w : controls)
            steps->addWidget(w, row, column++);
        ++row;
    };
    steps->addWidget(PeriodLabel, row++, 0, 1, 4);
    line(QStringLiteral("Step 1 :"), {});
    line(QStringLiteral("Step 2 :"), {BitBtn4});
    steps->addWidget(note(QStringLiteral("Clears the clock data: when a new period starts or a period is redone.")),
                     row++, 1, 1, 3);
    line(QStringLiteral("Step 3 :"), {BitBtn1, new QLabel(QStringLiteral("or"))});
    steps->addWidget(BitBtn11, row++, 1, 1, 3);
    line(QString(), {BitBtn2, BitBtn13, new QLabel(QStringLiteral("and/or"))});
    line(QString(), {Button2});
    Label71->setWordWrap(true);
    steps->addWidget(Label71, row++, 1, 1, 3);
    line(QStringLiteral("Step 4 :"), {DateTimePicker1, BitBtn10});
    line(QStringLiteral("Step 5 :"), {});
    steps->addWidget(note(QStringLiteral("Check the Setup page first: the period dates, the Sundays and holidays "
                                         "and the normal hours.")),
                     row - 1, 1, 1, 3);
    line(QStringLiteral("Step 6 :"), {BitBtn3, Button3});
    line(QStringLiteral("or"), {});
    line(QStringLiteral("Step 7 :"), {DateTimePicker2, BitBtn9});
    steps->addWidget(note(QStringLiteral("Required to select a FROM date  if processing needs to be done only from a "
                                         "certain within the current pay period.")),
                     row++, 1, 1, 3);
    line(QStringLiteral("Step 8 :"), {});
    steps->addWidget(note(QStringLiteral("To be done on the ATTENDANCE page above OR see Attendance_menu")), row - 1, 1,
                     1, 3);
    ProgressBar1 = new ui::ProgressBar;
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    steps->addWidget(ProgressBar1, row++, 0, 1, 4);

    steps->addWidget(new QLabel(QStringLiteral("Counter")), row, 0);
    steps->addWidget(counterEdit([this] { Resetthecounter1Click(); }), row, 1);
    BitBtn8 = button(QStringLiteral("BitBtn8"), QStringLiteral("Reset Counter"));
    BitBtn8->setToolTip(QStringLiteral("Reset only once a year"));
    BitBtn8->setVisible(false);
    steps->addWidget(BitBtn8, row++, 2);
    steps->addWidget(note(QStringLiteral("The counter is an integer value used in the backup file to distinguish "
                                         "between backups. The date is part of the backup file.")),
                     row++, 0, 1, 4);

    auto *history = new QGroupBox(QStringLiteral("If required download history clockdata from backup files"));
    auto *historyRows = new QGridLayout(history);
    Edit7 = edit(QStringLiteral("Edit7"), QStringLiteral("1"));
    Edit9 = edit(QStringLiteral("Edit9"), QStringLiteral("9999"));
    CheckBox7 = checkBox(QStringLiteral("CheckBox7"), QStringLiteral("Filter the clock data table above"));
    Button1 = button(QStringLiteral("Button1"), QStringLiteral("Export clock history of selected workers to Excel"));
    historyRows->addWidget(new QLabel(QStringLiteral("From Clock num :")), 0, 0);
    historyRows->addWidget(Edit7, 0, 1);
    historyRows->addWidget(new QLabel(QStringLiteral("to")), 0, 2);
    historyRows->addWidget(Edit9, 0, 3);
    historyRows->addWidget(CheckBox7, 1, 0, 1, 4);
    historyRows->addWidget(Button1, 2, 0, 1, 4);
    left->addWidget(history);  // under the grid it filters
    steps->setRowStretch(row, 1);
    layout->addLayout(steps);
    return page;
}

QWidget *TForm5000B::attendancePage()
{
    data::TFormdata &fd = data::fd();
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *top = new QHBoxLayout;
    DBGrid2 = grid(QStringLiteral("DBGrid2"), fd.DataSource16,
                   {{"Nommer", "", true},
                    {"Naam", "", true},
                    {"Magneetnr", ""},
                    {"Alfanommer", ""},
                    {"Hoev1", "Normal"},
                    {"Hoev2", "1.5"},
                    {"Hoev3", "Dubbel"}});
    auto *sheetMenu = new QMenu(this);
    sheetMenu->setObjectName(QStringLiteral("PopupMenu2"));
    const auto add = [&](const char *name, const QString &caption, void (TForm5000B::*handler)()) {
        return menuItem(sheetMenu, name, caption, handler);
    };
    Autocreateclocknumber1 = add("Autocreateclocknumber1", QStringLiteral("Autocreate clock number"),
                                 &TForm5000B::Autocreateclocknumber1Click);
    Calcworkinghours1 = add("Calcworkinghours1",
                            QStringLiteral("Determine working and overtime hours and deduct lunch hours"),
                            &TForm5000B::Calcworkinghours1Click);
    Calcworkinghours1->setToolTip(QStringLiteral("Deduct lunch and smooth"));
    Determineovertimeafterworkingthefulltime1 = add("Determineovertimeafterworkingthefulltime1",
                                                    QStringLiteral("Determine overtime after working the full time"),
                                                    &TForm5000B::Determineovertimeafterworkingthefulltime1Click);
    popUp(DBGrid2, sheetMenu);
    auto *left = new QVBoxLayout;
    left->addWidget(DBGrid2, 1);
    BitBtn5 = button(QStringLiteral("BitBtn5"), QStringLiteral("Reset all"));
    BitBtn6 = button(QStringLiteral("BitBtn6"), QStringLiteral("Reset current worker without warning"));
    BitBtn5->setVisible(false);
    BitBtn6->setVisible(false);
    left->addWidget(BitBtn5);
    left->addWidget(BitBtn6);
    top->addLayout(left, 1);

    auto *right = new QVBoxLayout;
    auto *timework = new QGroupBox(QStringLiteral("Timework"));
    auto *days = new QGridLayout(timework);
    const QStringList headings{"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    for (int d = 0; d < 7; ++d)
        days->addWidget(new QLabel(headings.at(d)), 0, d + 1);
    for (int week = 1; week <= 5; ++week) {
        days->addWidget(new QLabel(QStringLiteral("Week%1").arg(week)), week, 0);
        for (int d = 0; d < 7; ++d) {
            auto *dayEdit = new ui::DBEdit;
            dayEdit->setObjectName(QStringLiteral("Day%1%2").arg(week).arg(weekdayLetters(d)));
            dayEdit->SetDataSource(fd.DataSource16);
            dayEdit->SetDataField(QString::number(week) + weekdayLetters(d));
            dayEdit->setMaximumWidth(56);
            days->addWidget(dayEdit, week, d + 1);
        }
    }
    right->addWidget(timework);
    ProgressBar2 = new ui::ProgressBar;
    ProgressBar2->setObjectName(QStringLiteral("ProgressBar2"));
    right->addWidget(ProgressBar2);
    auto *piecework = new QGroupBox(QStringLiteral("Piecework"));
    auto *pieces = new QGridLayout(piecework);
    const QStringList captions{"Break-Out", "Break-In", "OT-Out", "OT-In"};
    for (int i = 0; i < 4; ++i) {
        pieces->addWidget(new QLabel(QStringLiteral("Qty%1").arg(i + 5)), 0, i);
        auto *quantity = new ui::DBEdit;
        quantity->SetDataSource(fd.DataSource16);
        quantity->SetDataField(QStringLiteral("Hoev%1").arg(i + 5));
        quantity->setMaximumWidth(80);
        pieces->addWidget(quantity, 1, i);
        pieces->addWidget(new QLabel(captions.at(i)), 2, i);
        pieces->addWidget(pieceworkBox(i), 3, i);
        auto *description = new ui::DBEdit;
        description->SetDataSource(fd.DataSource16);
        description->SetDataField(QStringLiteral("Beskr%1").arg(i + 5));
        description->setMaximumWidth(80);
        pieces->addWidget(description, 4, i);
    }
    right->addWidget(piecework);
    auto *print = new QHBoxLayout;
    print->addWidget(new QLabel(QStringLiteral("WORKGROUP")));
    print->addWidget(workgroupBox());
    CheckBox6 = checkBox(QStringLiteral("CheckBox6"), QStringLiteral("Filter workgroup"));
    print->addWidget(CheckBox6);
    right->addLayout(print);
    print = new QHBoxLayout;
    print->addWidget(new QLabel(QStringLiteral("Weeknr to print")));
    print->addWidget(weekBox());
    Print = button(QStringLiteral("Print"), QStringLiteral("Print"));
    BitBtn12 = button(QStringLiteral("BitBtn12"), QStringLiteral("Detail"));
    print->addWidget(Print);
    print->addWidget(BitBtn12);
    right->addLayout(print);
    top->addLayout(right);
    layout->addLayout(top, 1);

    QList<ui::GridColumn> registerColumns;
    const QColor silver(0xc0, 0xc0, 0xc0), yellow(Qt::yellow), aqua(Qt::cyan);
    const auto column = [&](const char *fieldName, const QColor &colour, bool locked = false) {
        ui::GridColumn c(QString::fromLatin1(fieldName), QString(), locked);
        c.colour = colour;
        registerColumns << c;
    };
    for (const char *f : {"No", "Date", "DOW", "Dagno", "Holiday"})
        column(f, QColor());
    column("Ure", silver, true);  // the day's hours, as the register works them out
    column("NHrs", QColor());
    for (const char *f : {"WHrs", "OT1", "OT2", "HHrs"})
        column(f, yellow);
    for (int k = 0; k <= 9; ++k) {
        registerColumns << ui::GridColumn(QStringLiteral("In%1").arg(k), QString());
        registerColumns.last().colour = aqua;
        registerColumns << ui::GridColumn(QStringLiteral("Out%1").arg(k), QString());
        registerColumns.last().colour = aqua;
    }
    registerColumns[5].title = QStringLiteral("Hrs");
    DBGrid7 = grid(QStringLiteral("DBGrid7"), m_registerSource.get(), registerColumns);
    layout->addWidget(DBGrid7, 1);
    return page;
}

QWidget *TForm5000B::detailPage()
{
    store::DataSource *sheets = data::fd().DataSource16;
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    // The employee whose punches the grid shows, and the two searches.
    auto *strip = new QHBoxLayout;
    auto *navigator = new ui::DBNavigator;
    navigator->setObjectName(QStringLiteral("DBNavigator1"));
    navigator->SetDataSource(sheets);
    navigator->SetVisibleButtons(ui::nbFirst | ui::nbPrior | ui::nbNext | ui::nbLast);
    strip->addWidget(navigator);
    for (const char *field : {"Nommer", "Naam"}) {
        auto *text = new ui::DBText;
        text->setObjectName(QStringLiteral("DBText") + QString::fromLatin1(field));
        text->SetDataSource(sheets);
        text->SetDataField(QString::fromLatin1(field));
        text->setMinimumWidth(60);
        strip->addWidget(text);
    }
    addSearches(strip);
    strip->addStretch();
    layout->addLayout(strip);
    layout->addLayout(statusFilter());
    auto *grids = new QHBoxLayout;
    grids->addWidget(detailGrid(), 2);
    // The pay sheets beside their punches: choosing one shows its detail.
    DBGrid6 = grid(QStringLiteral("DBGrid6"), sheets, {{"Nommer", "", true}, {"Naam", "", true}});
    grids->addWidget(DBGrid6, 1);
    layout->addLayout(grids, 1);
    return page;
}

QWidget *TForm5000B::setupPage()
{
    auto *page = new QWidget;
    QFormLayout *form = dayTablePage(page);
    Edit8 = edit(QStringLiteral("Edit8"));
    form->addRow(QStringLiteral("Conversion factor (normal hrs per day)"), Edit8);
    addLunchRows(form);
    addFullHoursRows(form);
    auto *notes = new QLabel(QStringLiteral(
        "Fill in the normal hours of each day, with or without the lunch, and the Saturday hours. Set HOLIDAY to "
        "True for each Sunday and holiday paid as double time, to FALSE where Sunday work is not double time; "
        "holidays keep their normal hours."));
    notes->setWordWrap(true);
    form->addRow(notes);
    DateTimePicker3 = timePicker(QStringLiteral("DateTimePicker3"));
    DateTimePicker4 = timePicker(QStringLiteral("DateTimePicker4"));
    DateTimePicker5 = timePicker(QStringLiteral("DateTimePicker5"));
    DateTimePicker6 = timePicker(QStringLiteral("DateTimePicker6"));
    auto *window = new QGridLayout;
    window->addWidget(new QLabel(QStringLiteral("WINDOW")), 0, 0);
    window->addWidget(new QLabel(QStringLiteral("IN")), 1, 0);
    window->addWidget(DateTimePicker3, 1, 1);
    window->addWidget(DateTimePicker4, 1, 2);
    window->addWidget(new QLabel(QStringLiteral("OUT")), 2, 0);
    window->addWidget(DateTimePicker5, 2, 1);
    window->addWidget(DateTimePicker6, 2, 2);
    form->addRow(window);
    return page;
}

void TForm5000B::showSettings(const ClockSettings &s)
{
    showSharedSettings(s);
    DateTimePicker3->setTime(s.slotTimes[0]);
    DateTimePicker4->setTime(s.slotTimes[1]);
    DateTimePicker5->setTime(s.slotTimes[4]);
    DateTimePicker6->setTime(s.slotTimes[5]);
}

ClockSettings TForm5000B::settingsFromControls() const
{
    ClockSettings s = sharedSettingsFromControls();
    s.slotTimes[0] = DateTimePicker3->time();
    s.slotTimes[1] = DateTimePicker4->time();
    s.slotTimes[4] = DateTimePicker5->time();
    s.slotTimes[5] = DateTimePicker6->time();
    return s;
}

TimeSlots TForm5000B::windows() const
{
    const TimeWindow in{DateTimePicker3->time(), DateTimePicker4->time()};
    const TimeWindow out{DateTimePicker5->time(), DateTimePicker6->time()};
    return {in, in, out, out};
}

// ---------------------------------------------------------------- helpers

void TForm5000B::tookPunches(const PunchFile &file)
{
    ui::MessageDlg(importSummary(file), ui::mtInformation, ui::mbOK);
    BitBtn2Click();
}

// ---------------------------------------------------------------- Clock Data

void TForm5000B::BitBtn4Click()
{
    if (askYes(QStringLiteral("Reset clock data?"), ui::mtInformation))
        resetAllClockData(tables());
}

void TForm5000B::BitBtn1Click()
{
    const std::optional<PunchFile> file = takeClockLog(tables(), ClockLog::SecondForm,
                                                       QStringLiteral("Get 5000A Datafile"),
                                                       QStringLiteral("*attlog.dat"), Edit3);
    if (file)
        tookPunches(*file);
    else
        BitBtn2Click();
}

void TForm5000B::BitBtn11Click()
{
    const std::optional<PunchFile> file = takeClockLog(tables(), ClockLog::Backup,
                                                       QStringLiteral("Get Backup Datafile"), QString(), Edit3);
    if (file)
        tookPunches(*file);
    else
        BitBtn2Click();
}

void TForm5000B::BitBtn2Click()
{
    askFillNames();
}

void TForm5000B::BitBtn13Click()
{
    removePunchDoubles(tables(), kDoubleClockingMinutes,
                       stepper(ProgressBar1, std::max(1, tables().punches.RecordCount())));
    ProgressBar1->SetPosition(0);
}

void TForm5000B::BitBtn10Click()
{
    if (askYes(QStringLiteral("Delete clock data to date above?"), ui::mtConfirmation))
        deletePunchesTo(tables(), DateTimePicker1->date());
}

void TForm5000B::BitBtn3Click()
{
    if (!askProcessClockData())
        return;
    // Every question first, then all the work in one transaction.
    const std::optional<RunResets> resets = askRunResets(ui::mtInformation);
    if (!resets)
        return;
    const ClockSettings s = settingsFromControls();
    ClockTables &t = tables();
    fileShowingLongShifts(t.sheets.database(), [&] {
        const int sheets = resetForRun(*resets, kDoubleClockingMinutes, ProgressBar2);
        ProgressBar2->SetPosition(0);
        return fileMoments(t, m_period, {m_period.first, s.piecework, true}, stepper(ProgressBar1, sheets));
    });
    ProgressBar1->SetPosition(0);
}

void TForm5000B::BitBtn9Click()
{
    // The double clockings go with the run, after the questions, so that a
    // No changes nothing.
    if (!askProcessClockData())
        return;
    const QDate from = selectionStart(firstPunchDate(tables()), DateTimePicker2->date(), m_period);
    if (!askRefileFrom(from))
        return;
    const ClockSettings s = settingsFromControls();
    ClockTables &t = tables();
    fileShowingLongShifts(t.sheets.database(), [&] {
        removePunchDoubles(t, kDoubleClockingMinutes, stepper(ProgressBar1, std::max(1, t.punches.RecordCount())));
        return fileMoments(t, m_period, {from, s.piecework, false}, stepper(ProgressBar1, t.sheets.RecordCount()));
    });
    ProgressBar1->SetPosition(0);
}

void TForm5000B::BitBtn8Click()
{
    askResetCounter();
}

void TForm5000B::StatusvolgensWINDOWopstelling1Click()
{
    if (!askYes(QStringLiteral("Stel die STATUS volgens die VENSTERTYE in die opstelling?"), ui::mtInformation))
        return;
    setStatusesBySlots(tables(), windows());
}

void TForm5000B::Resetthecounter1Click()
{
    BitBtn8->setVisible(true);
}

void TForm5000B::Button1Click()
{
    m_lastHistory = writeClockHistory(tables().punches, data::payrollFolder());
    untickPunchFilter(CheckBox7, tables().punches);
    if (!os::OpenWithDesktop(m_lastHistory))
        ui::ShowMessage(QStringLiteral("The clock history was written to %1; no program opened it.")
                            .arg(QDir::toNativeSeparators(m_lastHistory)));
}

// ---------------------------------------------------------------- Attendance

void TForm5000B::BitBtn5Click()
{
    askResetAllRegisters(ui::mtInformation);
}

void TForm5000B::Calcworkinghours1Click()
{
    for (;;) {
        if (!askYes(QStringLiteral("Bring into account - unpaid lunch hours + holidays + allowance? "), ui::mtWarning))
            return;
        QString typed;
        if (!ui::InputQuery(QStringLiteral("Specify clock time allowance in minutes per day"),
                            QStringLiteral("Clock allowance time in minutes"), typed))
            return;
        double allowance = 0;
        if (!rtl::TryStrToFloat(typed.trimmed(), allowance)) {
            ui::MessageDlg(QLatin1Char('"') + typed + QStringLiteral("\" is not a valid integer value"), ui::mtError,
                           ui::mbOK);
            continue;
        }
        // The settings are read before the first row is written.
        const ClockSettings s = settingsFromControls();
        const DaySplitSettings split{rtl::StrToFloat(s.lunchMinutes.trimmed()), minimumHoursSetting(s), allowance};
        const int sheets = tables().sheets.RecordCount();
        {
            store::Transaction transaction(tables().sheets.database());
            CalcRegisterDayHours(tables(), Scope::All, split, std::nullopt, stepper(ProgressBar2, sheets));
            ProgressBar2->SetPosition(0);
            SummarizeRegisterToPaySheets(tables(), Scope::All, 0, stepper(ProgressBar2, sheets));
            transaction.commit();
        }
        ProgressBar2->SetPosition(0);
        return;
    }
}

void TForm5000B::Determineovertimeafterworkingthefulltime1Click()
{
    const double full = fullHoursSetting(settingsFromControls());
    if (askYes(QStringLiteral("Recalc overtime - overtime only after full normal hours? "), ui::mtWarning))
        ApplyFullHoursBeforeOvertime(tables(), full, FullHoursPasses::First);
}

void TForm5000B::BitBtn12Click()
{
    // A printer choice that nothing follows: the weekly print's preview prints.
    QPrinter printer;
    report::choosePrinter(printer, 1, this);
}

// ---------------------------------------------------------------- Detail and Setup

void showSecondClockForm(QWidget *parent)
{
    TForm5000B form(parent);
    form.ShowModal();
}

}  // namespace kv::attendance
