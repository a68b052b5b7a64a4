#include "attendance/Unit5000A.h"

#include "attendance/ClockExchange.h"
#include "attendance/ClockFormSteps.h"
#include "attendance/ClockReports.h"
#include "attendance/DayGridDelegate.h"
#include "attendance/UnitClearAttendance.h"
#include "attendance/UnitDateSelect.h"
#include "data/Globals.h"
#include "data/Unitdata.h"
#include "platform/rtl/DateText.h"
#include "platform/rtl/NumberParse.h"
#include "platform/rtl/NumberText.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/DataSource.h"
#include "platform/store/Database.h"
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
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace kv::attendance {

namespace {

int holidaySlotOf(const ClockSettings &s)
{
    return s.keepHolidaySeparate ? s.holidaySlot() : 0;
}

}  // namespace

TForm5000A::TForm5000A(QWidget *parent) : ClockForm(parent)
{
    m_tables = std::make_unique<ClockTables>(ClockTables::of(data::fd()));
    setObjectName(QStringLiteral("Form5000A"));
    SetCaption(QStringLiteral("5000A BIOMETRIC CLOCK DOWNLOAD"));
    FormCreate();
}

TForm5000A::~TForm5000A()
{
    closeOnce();
}

void TForm5000A::FormCreate()
{
    data::TFormdata &fd = data::fd();
    openTables({fd.Tablemagt, fd.Table6, fd.Table16, fd.TableRegister, fd.Tableklokdetail, fd.TableBSUre, fd.Tablekdata,
                fd.Table27, fd.Table4});
    m_punchSource = std::make_unique<store::DataSource>(fd.Tablekdata);
    const ReadSettings read = readClockSettings(data::payrollFolder(), data::ProgramFolder);
    takeSettings(read);
    QString unreadNotifications;
    try {
        m_notifications = readNotifications(QDir(data::payrollFolder()).filePath(kNotificationsFile));
    } catch (const PunchFileError &e) {
        // Kept as it is: nothing overwrites a file that could not be read.
        m_notificationsUnread = true;
        unreadNotifications = e.message();
    }
    createControls();
    DBGrid5->setItemDelegate(new DayGridDelegate(DBGrid5, m_period));
    showSettings(m_settings);
    showWarnings(read);
    if (!unreadNotifications.isEmpty())
        ui::MessageDlg(unreadNotifications, ui::mtWarning, ui::mbOK);
    FormShow();
}

void TForm5000A::FormShow()
{
    showPeriod(ProcedurePage);
}

void TForm5000A::FormClose()
{
    m_settings = settingsFromControls();
    writeClockSettings(m_settings, data::payrollFolder(), data::ProgramFolder);
    SpeedButton12Click();
    data::fd().Tablekdata->Close();
}

// ---------------------------------------------------------------- controls

void TForm5000A::createControls()
{
    QVBoxLayout *layout = createPageControl();
    PageControl1->addTab(ProcedurePage = procedurePage(), QStringLiteral("Procedure"));
    PageControl1->addTab(ClockDataPage = clockDataPage(), QStringLiteral("Clock Data"));
    PageControl1->addTab(payPeriodPage(), QStringLiteral("Pay Period"));
    PageControl1->addTab(AttendancePage = attendancePage(), QStringLiteral("Attendance"));
    PageControl1->addTab(DetailPage = detailPage(), QStringLiteral("Detail"));
    PageControl1->addTab(GeneralSetupPage = generalSetupPage(), QStringLiteral("General Setup"));
    PageControl1->addTab(pieceworkPage(), QStringLiteral("Piecework"));
    PageControl1->addTab(mobileSetupPage(), QStringLiteral("Mobile Setup"));
    PageControl1->addTab(notificationsPage(), QStringLiteral("Notifications"));
    PageControl1->addTab(clockManualsPage(), QStringLiteral("Clock Manuals"));
    finishFrame(layout);
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { ui::guarded(this, [this] { TabChange(); }); });

    const std::vector<std::pair<QPushButton *, void (TForm5000A::*)()>> handlers{
        {AllocateButton, &TForm5000A::AllocateClick},
        {ResetAllDataButton, &TForm5000A::ResetAllDataClick},
        {TrimButton, &TForm5000A::TrimClick},
        {Button8, &TForm5000A::Button8Click},
        {BitBtn3, &TForm5000A::BitBtn3Click},
        {BitBtn9, &TForm5000A::BitBtn9Click},
        {BitBtn13, &TForm5000A::BitBtn13Click},
        {FillNamesButton, &TForm5000A::FillNamesClick},
        {Button3, &TForm5000A::Button3Click},
        {Button11, &TForm5000A::Button11Click},
        {ResetCounterButton, &TForm5000A::ResetCounterClick},
        {ChronologicalButton, &TForm5000A::ChronologicalClick},
        {ChangeCurrentButton, &TForm5000A::ChangeCurrentClick},
        {ChangeFollowingButton, &TForm5000A::ChangeFollowingClick},
        {BitBtn14, &TForm5000A::BitBtn14Click},
        {Button10, &TForm5000A::Button10Click},
        {SpeedButton14, &TForm5000A::SpeedButton14Click},
        {BitBtn22, &TForm5000A::BitBtn22Click},
        {BitBtn20, &TForm5000A::BitBtn20Click},
        {CalcButton, &TForm5000A::Calcworkinghours1Click},
        {SinglePersonButton, &TForm5000A::Determineworkingandovertimehoursanddeductlunchhoursforsingleperson1Click},
        {BitBtn21, &TForm5000A::BitBtn21Click},
        {BitBtn23, &TForm5000A::BitBtn23Click},
        {Print, &TForm5000A::PrintClick},
        {BitBtn5, &TForm5000A::BitBtn5Click},
        {BitBtn6, &TForm5000A::BitBtn6Click},
        {RegisterDoublesButton, &TForm5000A::RemoveRegisterDoublesClick},
        {ClearAttendanceButton, &TForm5000A::ClearAttendanceClick},
        {BitBtn19, &TForm5000A::BitBtn19Click},
        {SpeedButton11, &TForm5000A::SpeedButton11Click},
        {SpeedButton12, &TForm5000A::SpeedButton12Click},
        {SpeedButton13, &TForm5000A::SpeedButton13Click},
    };
    for (const auto &[b, handler] : handlers)
        ui::connectGuarded(b, &QPushButton::clicked, this, handler);
    connectSharedControls();
    ui::connectGuarded(CheckBox9, &QCheckBox::clicked, this, &TForm5000A::CheckBox9Click);
    connect(ComboBox3, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        ui::guarded(this, [&] {
            if (index == 1)
                ui::ShowMessage(QStringLiteral("There must be no Sunday hours worked when choosing account 3."));
            CheckBox9Click();
        });
    });
}

QWidget *TForm5000A::procedurePage()
{
    auto *page = new QWidget;
    auto *rows = new QGridLayout(page);
    PeriodLabel = new QLabel;
    PeriodLabel->setObjectName(QStringLiteral("PeriodLabel"));
    AllocateButton = button(QStringLiteral("AllocateButton"), QStringLiteral("Allocate Clock Numbers"));
    ResetAllDataButton = button(QStringLiteral("ResetAllDataButton"), QStringLiteral("Reset all data"));
    TrimButton = button(QStringLiteral("TrimButton"), QStringLiteral("Trim"));
    Button8 = button(QStringLiteral("Button8"),
                     QStringLiteral("Set IN / OUT status according to the Time Slots Setup "));
    BitBtn3 = button(QStringLiteral("BitBtn3"), QStringLiteral("Reset and Process"));
    BitBtn3->setToolTip(QStringLiteral("Clear the attendance register for each and start packing the clockdata"));
    DateTimePicker2 = datePicker(QStringLiteral("DateTimePicker2"));
    BitBtn9 = button(QStringLiteral("BitBtn9"), QStringLiteral("Process sel. Data"));
    BitBtn9->setToolTip(QStringLiteral("From date to be completed"));
    BitBtn13 = button(QStringLiteral("BitBtn13"), QStringLiteral("Remove double clockings"));
    FillNamesButton = button(QStringLiteral("FillNamesButton"), QStringLiteral("Fill Names - optional"));
    Button3 = button(QStringLiteral("Button3"), QStringLiteral("Reset Spoed ure"));
    ProgressBar1 = new ui::ProgressBar;
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    int row = 0;
    const auto step = [&](const QString &label, QWidget *control, const QString &note = QString()) {
        rows->addWidget(new QLabel(label), row, 0);
        rows->addWidget(control, row, 1);
        if (!note.isEmpty())
            rows->addWidget(new QLabel(note), row, 2);
        ++row;
    };
    rows->addWidget(PeriodLabel, row++, 0, 1, 3);
    step(QStringLiteral("Step 1 :"), new QLabel(QStringLiteral("Check General, Time Slots and Pay Period Setup.")));
    step(QStringLiteral("Step 2 :"), AllocateButton,
         QStringLiteral("Make the ClockNo The same as the EmployeNo for all"));
    step(QStringLiteral("Step 3 :"), ResetAllDataButton);
    BitBtn19 = button(QStringLiteral("BitBtn19"), QStringLiteral("Import Clock Data"));
    step(QStringLiteral("Step 4 :"), BitBtn19);
    step(QStringLiteral("Step 5 :"), TrimButton);
    step(QStringLiteral("Step 6a :"), Button8);
    step(QStringLiteral("Step 7 :"), BitBtn3, QStringLiteral("Reset and populate the attendance register."));
    step(QStringLiteral("Step 8 :"), DateTimePicker2, QStringLiteral("Process data from selected date"));
    rows->addWidget(BitBtn9, row++, 1);
    step(QStringLiteral("Step 9 :"), new QLabel(QStringLiteral("To be done on the ATTENDANCE page above.")));
    auto *hidden = new QHBoxLayout;
    for (QPushButton *b : {BitBtn13, FillNamesButton, Button3})
        hidden->addWidget(b);
    rows->addLayout(hidden, row++, 0, 1, 3);
    rows->addWidget(ProgressBar1, row++, 0, 1, 3);
    rows->setRowStretch(row, 1);
    return page;
}

QWidget *TForm5000A::clockDataPage()
{
    auto *page = new QWidget;
    auto *layout = new QHBoxLayout(page);
    DBGrid1 = grid(QStringLiteral("DBGrid1"), m_punchSource.get(),
                   {{"Datum", "Date"},
                    {"Tyd", "Time"},
                    {"Magneetnr", "ClockNo"},
                    {"Naam", "Name"},
                    {"Status", ""},
                    {"Distance", ""},
                    {"Lat", ""},
                    {"Lon", ""}});
    layout->addWidget(DBGrid1, 1);
    auto *side = new QVBoxLayout;
    side->addWidget(new QLabel(QStringLiteral("TIME SLOTS")));
    for (size_t i = 0; i < SlotPickers.size(); ++i) {
        SlotPickers[i] = timePicker(QStringLiteral("DateTimePicker%1").arg(i + 3));
        side->addWidget(SlotPickers[i]);
    }
    Button11 = button(QStringLiteral("Button11"), QStringLiteral("Reset Time Slots to default times"));
    side->addWidget(Button11);
    side->addWidget(new QLabel(QStringLiteral("Counter")));
    side->addWidget(counterEdit([this] { Resetthecounter1Click(); }));
    ResetCounterButton = button(QStringLiteral("ResetCounterButton"), QStringLiteral("Reset Counter"));
    ResetCounterButton->setToolTip(QStringLiteral("Reset only once a year"));
    ResetCounterButton->setVisible(false);  // until the counter's pop-up shows it
    side->addWidget(ResetCounterButton);
    SpeedButton11 = button(QStringLiteral("SpeedButton11"), QStringLiteral("Upload"));
    side->addWidget(SpeedButton11);
    ChronologicalButton = button(QStringLiteral("ChronologicalButton"), QStringLiteral("Enter status chronologically"));
    ChangeCurrentButton = button(QStringLiteral("ChangeCurrentButton"), QStringLiteral("Change current status"));
    ChangeFollowingButton = button(QStringLiteral("ChangeFollowingButton"),
                                   QStringLiteral("Change all following statuses"));
    for (QPushButton *b : {ChronologicalButton, ChangeCurrentButton, ChangeFollowingButton})
        side->addWidget(b);
    side->addStretch();
    layout->addLayout(side);
    layout->addWidget(clockFilterPanel(), 0, Qt::AlignTop);
    return page;
}

QWidget *TForm5000A::payPeriodPage()
{
    auto *page = new QWidget;
    QFormLayout *form = dayTablePage(page);
    DateTimePicker11 = timePicker(QStringLiteral("DateTimePicker11"));
    DateTimePicker12 = timePicker(QStringLiteral("DateTimePicker12"));
    ComboBox4 = new QComboBox;
    ComboBox4->setObjectName(QStringLiteral("ComboBox4"));
    ComboBox4->addItems({QStringLiteral("No"), QStringLiteral("Yes")});
    form->addRow(QStringLiteral("Normal Starting Time"), DateTimePicker11);
    form->addRow(QStringLiteral("Normal Closing Time"), DateTimePicker12);
    form->addRow(QStringLiteral("Does the employee clock out for lunch?"), ComboBox4);
    addLunchRows(form);
    BitBtn14 = button(QStringLiteral("BitBtn14"), QStringLiteral("Change Fridays to double time"));
    Button10 = button(QStringLiteral("Button10"), QStringLiteral("Fill Normal Hours"));
    form->addRow(BitBtn14);
    form->addRow(Button10);
    return page;
}

QWidget *TForm5000A::attendancePage()
{
    data::TFormdata &fd = data::fd();
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    QList<ui::GridColumn> sheetColumns{
        {"Nommer", "Number", true}, {"Naam", "Name", true}, {"Magneetnr", "Clocknr"}, {"Alfanommer", "SecondClocknr"},
        {"Hoev1", "Normal"},        {"Hoev2", "Overtime"},  {"Hoev3", "DoubleOT"}};
    for (int slot = 4; slot <= 10; ++slot)
        sheetColumns.append({QStringLiteral("Hoev%1").arg(slot), QStringLiteral("Acc%1").arg(slot)});
    DBGrid2 = grid(QStringLiteral("DBGrid2"), fd.DataSource16, sheetColumns);
    QList<ui::GridColumn> registerColumns{{"No", ""},      {"Date", ""},         {"DOW", ""},  {"Dagno", ""},
                                          {"Holiday", ""}, {"Ure", "Hrs", true}, {"NHrs", ""}, {"WHrs", ""},
                                          {"OT1", ""},     {"OT2", ""},          {"HHrs", ""}};
    for (int k = 0; k <= 9; ++k)
        registerColumns << ui::GridColumn(QStringLiteral("In%1").arg(k), QString())
                        << ui::GridColumn(QStringLiteral("Out%1").arg(k), QString());
    DBGrid3 = grid(QStringLiteral("DBGrid3"), fd.DSRegister, registerColumns);
    layout->addWidget(attendanceSearch());
    layout->addWidget(DBGrid2, 1);
    layout->addWidget(DBGrid3, 1);
    BitBtn20 = button(QStringLiteral("BitBtn20"), QStringLiteral("Summarize"));
    BitBtn20->setToolTip(QStringLiteral("Determine working and overtime hours and deduct lunch hours"));
    BitBtn21 = button(QStringLiteral("BitBtn21"), QStringLiteral("FullHrs Before Overtime"));
    BitBtn21->setToolTip(QStringLiteral("Determine overtime after working the full time"));
    BitBtn23 = button(QStringLiteral("BitBtn23"), QStringLiteral("Day Totals"));
    weekBox();
    Print = button(QStringLiteral("Print"), QStringLiteral("Print"));
    workgroupBox()->setToolTip(QStringLiteral("WERKSPAN / WORK GROUP"));
    CheckBox6 = checkBox(QStringLiteral("CheckBox6"), QStringLiteral("Filter workgroup"));
    CalcButton = button(QStringLiteral("Calcworkinghours1"),
                        QStringLiteral("Determine working and overtime hours and deduct lunch hours"));
    SinglePersonButton =
        button(QStringLiteral("Determineworkingandovertimehoursanddeductlunchhoursforsingleperson1"),
               QStringLiteral("Determine working and overtime hours and deduct lunch hours for single person"));
    BitBtn5 = button(QStringLiteral("BitBtn5"), QStringLiteral("Reset all"));
    BitBtn6 = button(QStringLiteral("BitBtn6"), QStringLiteral("Reset current worker without warning"));
    RegisterDoublesButton = button(QStringLiteral("RemoveDoubleClockings1"), QStringLiteral("Remove Double Clockings"));
    ClearAttendanceButton = button(QStringLiteral("Clearattendancefromdate1"),
                                   QStringLiteral("Clear attendance from date"));
    auto *commands = new QGridLayout;
    const std::vector<std::vector<QWidget *>> rows{
        {BitBtn20, BitBtn21, BitBtn23, BitBtn5},
        {new QLabel(QStringLiteral("Weeknr to print")), ComboBox2, Print, BitBtn6},
        {Box1, CheckBox6, RegisterDoublesButton, ClearAttendanceButton},
    };
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < int(rows[size_t(r)].size()); ++c)
            commands->addWidget(rows[size_t(r)][size_t(c)], r, c);
    attendancePopup();
    commands->addWidget(CalcButton, 3, 0, 1, 4);
    commands->addWidget(SinglePersonButton, 4, 0, 1, 4);
    layout->addLayout(commands);
    ProgressBar2 = new ui::ProgressBar;
    ProgressBar2->setObjectName(QStringLiteral("ProgressBar2"));
    layout->addWidget(ProgressBar2);
    return page;
}

void TForm5000A::attendancePopup()
{
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    const auto add = [this](const char *name, const QString &caption, void (TForm5000A::*handler)()) {
        return menuItem(PopupMenu2, name, caption, handler);
    };
    add("Calcworkinghours1", QStringLiteral("Determine working and overtime hours and deduct lunch hours"),
        &TForm5000A::Calcworkinghours1Click);
    add("Determineworkingandovertimehoursanddeductlunchhoursforsingleperson1",
        QStringLiteral("Determine working and overtime hours and deduct lunch hours for single person"),
        &TForm5000A::Determineworkingandovertimehoursanddeductlunchhoursforsingleperson1Click);
    Determineovertimeafterworkingthefulltime1 = add("Determineovertimeafterworkingthefulltime1",
                                                    QStringLiteral("Determine overtime after working the full time"),
                                                    &TForm5000A::BitBtn21Click);
    // Invisible and disabled: reached only by its handler.
    Recalchavethenormaltimenotexceededfulltime1 =
        add("Recalchavethenormaltimenotexceededfulltime1",
            QStringLiteral("Recalc having the normal time not exceeded the fulltime"),
            &TForm5000A::Recalchavethenormaltimenotexceededfulltime1Click);
    Recalchavethenormaltimenotexceededfulltime1->setVisible(false);
    Recalchavethenormaltimenotexceededfulltime1->setEnabled(false);
    Autocreateclocknumber1 = add("Autocreateclocknumber1", QStringLiteral("Autocreate clock number"),
                                 &TForm5000A::Autocreateclocknumber1Click);
    popUp(DBGrid2, PopupMenu2);
}

QWidget *TForm5000A::detailPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(detailGrid());
    QHBoxLayout *filter = statusFilter();
    filter->insertWidget(0, new QLabel(QStringLiteral("Filter")));
    layout->addLayout(filter);
    layout->addWidget(detailSearch());
    return page;
}

QWidget *TForm5000A::generalSetupPage()
{
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    Edit8 = edit(QStringLiteral("Edit8"));
    Edit14 = edit(QStringLiteral("Edit14"));
    Edit16 = edit(QStringLiteral("Edit16"));
    form->addRow(QStringLiteral("Conversion factor (Convert clock hours to days in Payslips)"), Edit8);
    form->addRow(QString(), new QLabel(QStringLiteral("The factor is 1 if the Payslip pays in hours")));
    addFullHoursRows(form);
    SpeedButton14 = button(QStringLiteral("SpeedButton14"), QStringLiteral("Normal hours for this period"));
    form->addRow(SpeedButton14);
    form->addRow(QStringLiteral("Time for removal of Double Clockings"), Edit14);
    form->addRow(QStringLiteral("Clock allowance time in minutes"), Edit16);
    BitBtn22 = button(QStringLiteral("BitBtn22"), QString());
    form->addRow(BitBtn22);
    Label101 = new QLabel(QStringLiteral("Example: Allowance = 20 minutes"));
    Label102 =
        new QLabel(QStringLiteral("Let's say the normal hours of a working day are 9 hours. Then the employee will "
                                  "receive only 9 hours' pay for any time clocked in between 9 hours and 9 hours 20 "
                                  "minutes."));
    Label102->setWordWrap(true);
    for (QLabel *l : {Label101, Label102}) {
        l->setVisible(false);
        form->addRow(l);
    }
    CheckBox9 = new QCheckBox(QStringLiteral("Keep holiday hours separate"));
    CheckBox9->setObjectName(QStringLiteral("CheckBox9"));
    form->addRow(CheckBox9);
    HolidayAccountLabel = new QLabel(QStringLiteral("Select Holiday account"));
    ComboBox3 = new QComboBox;
    ComboBox3->setObjectName(QStringLiteral("ComboBox3"));
    ComboBox3->addItem(QString());
    for (int slot = 3; slot <= 10; ++slot)
        ComboBox3->addItem(QString::number(slot));
    form->addRow(HolidayAccountLabel, ComboBox3);
    return page;
}

QWidget *TForm5000A::pieceworkPage()
{
    auto *page = new QWidget;
    auto *cells = new QGridLayout(page);
    const QStringList captions{"Break-Out", "Break-In", "OT-Out", "OT-In"};
    for (int i = 0; i < 4; ++i) {
        cells->addWidget(new QLabel(QStringLiteral("Qty%1").arg(i + 5)), 0, i);
        cells->addWidget(new QLabel(captions.at(i)), 1, i);
        cells->addWidget(pieceworkBox(i), 2, i);
    }
    cells->setRowStretch(3, 1);
    return page;
}

void TForm5000A::showSettings(const ClockSettings &s)
{
    showSharedSettings(s);
    Edit14->setText(s.doubleMinutes);
    Edit16->setText(s.allowanceMinutes);
    Edit11->setText(s.mobileFile);
    Edit12->setText(s.latitude);
    Edit13->setText(s.longitude);
    CheckBox9->setChecked(s.keepHolidaySeparate);
    ComboBox3->setCurrentIndex(s.holidayAccount);
    DateTimePicker11->setTime(s.startingTime);
    DateTimePicker12->setTime(s.closingTime);
    ComboBox4->setCurrentIndex(s.clockLunch);
    for (size_t i = 0; i < SlotPickers.size(); ++i)
        SlotPickers[i]->setTime(s.slotTimes[i]);
    showHolidaySlot();
}

ClockSettings TForm5000A::settingsFromControls() const
{
    ClockSettings s = sharedSettingsFromControls();
    s.doubleMinutes = Edit14->text();
    s.allowanceMinutes = Edit16->text();
    s.mobileFile = Edit11->text();
    s.latitude = Edit12->text();
    s.longitude = Edit13->text();
    s.keepHolidaySeparate = CheckBox9->isChecked();
    s.holidayAccount = std::max(0, ComboBox3->currentIndex());
    s.startingTime = DateTimePicker11->time();
    s.closingTime = DateTimePicker12->time();
    s.clockLunch = std::max(0, ComboBox4->currentIndex());
    for (size_t i = 0; i < SlotPickers.size(); ++i)
        s.slotTimes[i] = SlotPickers[i]->time();
    return s;
}

void TForm5000A::showHolidaySlot()
{
    const bool separate = CheckBox9->isChecked();
    HolidayAccountLabel->setVisible(separate);
    ComboBox3->setVisible(separate);
    const int slot = separate && ComboBox3->currentIndex() > 0 ? ComboBox3->currentIndex() + 2 : 0;
    for (int s = 4; s <= 10; ++s) {
        ui::GridColumn column = DBGrid2->Column(QStringLiteral("Hoev%1").arg(s));
        column.visible = s == slot;
        DBGrid2->SetColumn(column);
    }
}

// ---------------------------------------------------------------- helpers

bool TForm5000A::holidaySlotReady()
{
    const ClockSettings s = settingsFromControls();
    if (!s.keepHolidaySeparate || s.holidayAccount > 0)
        return true;
    ui::ShowMessage(QStringLiteral("Please choose a holiday account and try again."));
    ProgressBar2->SetPosition(0);
    return false;
}

bool TForm5000A::workOutHours(Scope scope, const std::optional<QDate> &from)
{
    const ClockSettings s = settingsFromControls();
    const DaySplitSettings split = daySplitSettings(s);
    if (!holidaySlotReady())
        return false;
    const int sheets = scope == Scope::All ? tables().sheets.RecordCount() : 1;
    store::Transaction transaction(tables().sheets.database());
    CalcRegisterDayHours(tables(), scope, split, from, stepper(ProgressBar2, sheets));
    SummarizeRegisterToPaySheets(tables(), scope, holidaySlotOf(s), stepper(ProgressBar2, sheets));
    transaction.commit();
    ProgressBar2->SetPosition(0);
    return true;
}

QString TForm5000A::saveClockPdf(const QString &ending)
{
    store::Table &company = tables().company;
    company.First();
    const QString name = clockPdfName(rtl::DateToStr(company.FieldByName(QStringLiteral("BPerDatum")).AsDate()),
                                      rtl::DateToStr(company.FieldByName(QStringLiteral("EPerDatum")).AsDate()),
                                      ending);
    m_lastPdf = saveClockTimesPdf(tables(), clockPdfFolder(data::payrollFolder()), name);
    return m_lastPdf;
}

// ---------------------------------------------------------------- Procedure

void TForm5000A::AllocateClick()
{
    untickWorkgroupFilter(CheckBox6, tables().sheets);
    if (!askYes(QStringLiteral("Make the ClockNo The same as the EmployeNo for all?"), ui::mtConfirmation))
        return;
    allocateClockNumbers(tables(), stepper(ProgressBar1, tables().sheets.RecordCount()));
    ProgressBar1->SetPosition(0);
    ui::ShowMessage(QStringLiteral("Done"));
}

void TForm5000A::ResetAllDataClick()
{
    if (!askYes(QStringLiteral("Reset clock data?"), ui::mtConfirmation))
        return;
    resetAllClockData(tables());
    ui::ShowMessage(QStringLiteral("Done"));
}

void TForm5000A::TrimClick()
{
    if (!periodKnown(m_period) || !askYes(QStringLiteral("Trim Clock Data to Pay Period dates?"), ui::mtConfirmation))
        return;
    trimPunches(tables(), m_period, stepper(ProgressBar1, tables().punches.RecordCount()));
    ProgressBar1->SetPosition(0);
    ui::ShowMessage(QStringLiteral("Done"));
}

void TForm5000A::Button8Click()
{
    if (!askYes(QStringLiteral("Change STATUS according to WINDOW setup?"), ui::mtConfirmation))
        return;
    setStatusesBySlots(tables(), settingsFromControls().timeSlots(),
                       stepper(ProgressBar1, tables().punches.RecordCount()));
    ProgressBar1->SetPosition(0);
    ui::ShowMessage(QStringLiteral("Done"));
}

void TForm5000A::BitBtn13Click()
{
    const double minutes = doubleClockingMinutes(settingsFromControls());
    removePunchDoubles(tables(), minutes);
    ProgressBar1->SetPosition(0);
}

void TForm5000A::BitBtn3Click()
{
    if (!askProcessClockData())
        return;
    const ClockSettings s = settingsFromControls();
    const double minutes = doubleClockingMinutes(s);
    // Every question first, then all the work in one transaction.
    const std::optional<RunResets> resets = askRunResets(ui::mtConfirmation);
    if (!resets)
        return;
    ClockTables &t = tables();
    const std::optional<FilingReport> report = fileShowingLongShifts(t.sheets.database(), [&] {
        const int sheets = resetForRun(*resets, minutes, ProgressBar1);
        ProgressBar1->SetMax(sheets + 50);
        ProgressBar1->SetPosition(51);
        return processPunches(t, m_period, {m_period.first, s.piecework}, [this] { ProgressBar1->StepIt(); });
    });
    ProgressBar1->SetPosition(0);
    if (!report)
        return;
    // The full hours become the period's normal hours once the run is kept.
    SpeedButton14Click();
    saveClockPdf(QStringLiteral("_RAW.pdf"));
    ui::MessageDlg(filingSummary(*report, QStringLiteral("Done")),
                   report->filed > 0 ? ui::mtInformation : ui::mtWarning, ui::mbOK);
}

void TForm5000A::BitBtn9Click()
{
    // The double clockings go with the run, after the questions, so that a
    // No changes nothing.
    if (!askProcessClockData())
        return;
    const QDate from = std::max(DateTimePicker2->date(), m_period.first);
    if (!askRefileFrom(from))
        return;
    const ClockSettings s = settingsFromControls();
    const double minutes = doubleClockingMinutes(s);
    ClockTables &t = tables();
    const std::optional<FilingReport> report = fileShowingLongShifts(t.sheets.database(), [&] {
        removePunchDoubles(t, minutes);
        return processPunches(t, m_period, {from, s.piecework}, stepper(ProgressBar1, t.sheets.RecordCount()));
    });
    ProgressBar1->SetPosition(0);
    if (!report)
        return;
    saveClockPdf(QStringLiteral("_RAW2.pdf"));
    ui::MessageDlg(filingSummary(*report, QStringLiteral("Done!")),
                   report->filed > 0 ? ui::mtInformation : ui::mtWarning, ui::mbOK);
}

void TForm5000A::FillNamesClick()
{
    askFillNames();
}

// ---------------------------------------------------------------- Clock Data

void TForm5000A::Button11Click()
{
    if (!askYes(QStringLiteral("Reset current Time Slots to default times?"), ui::mtConfirmation))
        return;
    ClockSettings s = settingsFromControls();
    s.setTimeSlots(defaultTimeSlots());
    for (size_t i = 0; i < SlotPickers.size(); ++i)
        SlotPickers[i]->setTime(s.slotTimes[i]);
}

void TForm5000A::ResetCounterClick()
{
    askResetCounter();
}

void TForm5000A::Resetthecounter1Click()
{
    ResetCounterButton->setVisible(true);
}

void TForm5000A::ChronologicalClick()
{
    enterStatusesChronologically(tables());
}

void TForm5000A::ChangeCurrentClick()
{
    changeCurrentStatus(tables());
}

void TForm5000A::ChangeFollowingClick()
{
    changeFollowingStatuses(tables());
}

// ---------------------------------------------------------------- Pay Period and setup

void TForm5000A::BitBtn14Click()
{
    if (periodKnown(m_period))
        dateDayTable(tables().days, m_period.first, true);
}

void TForm5000A::Button10Click()
{
    if (!askYes(QStringLiteral("Fill normal hours?"), ui::mtConfirmation))
        return;
    const ClockSettings s = settingsFromControls();
    const double lunch = s.clockLunch == 1 ? rtl::StrToFloat(s.lunchMinutes.trimmed()) : 0;
    fillNormalHours(tables().days, workdayNormalHours(s.startingTime, s.closingTime, s.clockLunch == 1, lunch));
}

void TForm5000A::SpeedButton14Click()
{
    const ClockSettings s = settingsFromControls();
    const double lunch = rtl::StrToFloat(s.lunchMinutes.trimmed());
    const double minimum = minimumHoursSetting(s);
    const double hours = periodNormalHours(dayTableHours(tables().days), m_period.first, m_period.last,
                                           s.clockLunch == 1, lunch, minimum);
    Edit6->setText(rtl::FloatToStr(hours));
    tables().days.First();
}

void TForm5000A::CheckBox9Click()
{
    showHolidaySlot();
}

void TForm5000A::BitBtn22Click()
{
    const bool show = Label101->isHidden();
    Label101->setVisible(show);
    Label102->setVisible(show);
}

// ---------------------------------------------------------------- Attendance

void TForm5000A::BitBtn20Click()
{
    if (!periodKnown(m_period))
        return;
    if (!askYes(QStringLiteral("Bring into account - unpaid lunch hours + holidays + allowance? "), ui::mtWarning))
        return;
    TFormDateSelect dialog(m_period.first, this);
    dialog.ShowModal();
    if (dialog.CancelDate())
        return;
    if (workOutHours(Scope::All, dialog.SelectedDate()))
        saveClockPdf(QStringLiteral(".pdf"));
}

void TForm5000A::Calcworkinghours1Click()
{
    if (askYes(QStringLiteral("Bring into account - unpaid lunch hours + holidays + allowance? "), ui::mtWarning))
        workOutHours(Scope::All, std::nullopt);
}

void TForm5000A::Determineworkingandovertimehoursanddeductlunchhoursforsingleperson1Click()
{
    if (askYes(QStringLiteral("Bring into account - unpaid lunch hours + holidays + allowance? "), ui::mtWarning))
        workOutHours(Scope::Current, std::nullopt);
}

void TForm5000A::BitBtn21Click()
{
    const double full = fullHoursSetting(settingsFromControls());
    if (!askYes(QStringLiteral("Recalc overtime?"), ui::mtWarning))
        return;
    ApplyFullHoursBeforeOvertime(tables(), full);
}

void TForm5000A::Recalchavethenormaltimenotexceededfulltime1Click()
{
    const double full = fullHoursSetting(settingsFromControls());
    if (!askYes(QStringLiteral("Recalc overtime - normal time not exceeding full normal hours? "), ui::mtWarning))
        return;
    ApplyFullHoursBeforeOvertime(tables(), full, FullHoursPasses::Second);
}

void TForm5000A::BitBtn23Click()
{
    if (!askYes(QStringLiteral("Summarize day total only?"), ui::mtWarning))
        return;
    ProgressBar2->SetPosition(0);
    if (!holidaySlotReady())
        return;
    SummarizeRegisterToPaySheets(tables(), Scope::All, holidaySlotOf(settingsFromControls()),
                                 stepper(ProgressBar2, tables().sheets.RecordCount()));
    ProgressBar2->SetPosition(0);
    saveClockPdf(QStringLiteral(".pdf"));
}

void TForm5000A::BitBtn5Click()
{
    askResetAllRegisters(ui::mtConfirmation);
}

void TForm5000A::RemoveRegisterDoublesClick()
{
    if (askYes(QStringLiteral("Remove double clockings?"), ui::mtConfirmation))
        removeRegisterDoubles(tables());
}

void TForm5000A::ClearAttendanceClick()
{
    TFormClearAttendance dialog(tables(), this);
    dialog.ShowModal();
}

void TForm5000A::TabChange()
{
    store::Table &detail = tables().detail;
    CheckBox5->setChecked(false);
    detail.SetFiltered(false);
    detail.SetFilter(QString());
    if (CheckBox6->isChecked())
        CheckBox6->setChecked(false);
    CheckBox6Click();
}

void showClockForm(QWidget *parent)
{
    TForm5000A form(parent);
    form.ShowModal();
}

}  // namespace kv::attendance
