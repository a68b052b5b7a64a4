#include "attendance/Unit5000B.h"

#include "attendance/ClockFormSteps.h"
#include "attendance/ClockHistory.h"
#include "attendance/ClockReports.h"
#include "attendance/Register5000B.h"
#include "attendance/capture/PunchFiles.h"
#include "data/Globals.h"
#include "data/Unitdata.h"
#include "platform/os/Os.h"
#include "platform/report/Preview.h"
#include "platform/rtl/DateText.h"
#include "platform/rtl/NumberParse.h"
#include "platform/store/DataSource.h"
#include "platform/store/Filter.h"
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
#include <QMenuBar>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace kv::attendance {

namespace {

// The fixed gap of this form's double clockings, in minutes.
constexpr double kDoubleClockingMinutes = 6;

QPushButton *button(const QString &name, const QString &caption)
{
    auto *b = new QPushButton(caption);
    b->setObjectName(name);
    return b;
}

QLineEdit *edit(const QString &name, const QString &text = QString())
{
    auto *e = new QLineEdit(text);
    e->setObjectName(name);
    return e;
}

QTimeEdit *timePicker(const QString &name)
{
    auto *t = new QTimeEdit;
    t->setObjectName(name);
    t->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    return t;
}

QDateEdit *datePicker(const QString &name)
{
    auto *d = new QDateEdit;
    d->setObjectName(name);
    d->setCalendarPopup(true);
    return d;
}

ui::DBGrid *grid(const QString &name, store::DataSource *source, const QList<ui::GridColumn> &columns)
{
    auto *g = new ui::DBGrid;
    g->setObjectName(name);
    g->SetDataSource(source);
    g->SetColumns(columns);
    return g;
}

// A note of the step panel, wrapped to the panel's width.
QLabel *note(const QString &text)
{
    auto *label = new QLabel(text);
    label->setWordWrap(true);
    return label;
}

QCheckBox *checkBox(const QString &name, const QString &caption)
{
    auto *c = new QCheckBox(caption);
    c->setObjectName(name);
    return c;
}

void popUp(QWidget *widget, QMenu *menu)
{
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(widget, &QWidget::customContextMenuRequested, menu,
                     [widget, menu](const QPoint &at) { menu->popup(widget->mapToGlobal(at)); });
}

Step stepper(ui::ProgressBar *bar, int max)
{
    bar->SetMin(0);
    bar->SetMax(max);
    bar->SetStep(1);
    bar->SetPosition(1);
    return [bar] { bar->StepIt(); };
}

}  // namespace

TForm5000B::TForm5000B(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("Form5000B"));
    SetCaption(QStringLiteral("5000B BIOMETRIESE KLOK"));
    FormCreate();
}

TForm5000B::~TForm5000B()
{
    if (!m_closed)
        ui::guarded(this, [this] { FormClose(); });
    // The grids let go of their sources before the sources and the register go.
    DBGrid1->SetDataSource(nullptr);
    DBGrid7->SetDataSource(nullptr);
}

void TForm5000B::done(int result)
{
    if (!m_closed) {
        m_closed = true;
        ui::guarded(this, [this] { FormClose(); });
    }
    ui::Form::done(result);
}

void TForm5000B::FormCreate()
{
    data::TFormdata &fd = data::fd();
    for (store::Table *t :
         {fd.Tablemagt, fd.Table6, fd.Table16, fd.Tableklokdetail, fd.TableBSUre, fd.Tablekdata, fd.Table27, fd.Table4})
        if (!t->Active())
            t->Open();
    m_register = openRegister2(data::payrollFolder(), fd.DataSource16);
    m_tables = std::make_unique<ClockTables>(tablesWithRegister(fd, *m_register));
    m_punchSource = std::make_unique<store::DataSource>(fd.Tablekdata);
    m_registerSource = std::make_unique<store::DataSource>(m_register.get());
    ReadSettings read = readSecondClockSettings(data::payrollFolder(), data::ProgramFolder);
    m_settings = read.settings;
    m_period = takeCurrentPeriod(tables());
    createControls();
    showSettings(m_settings);
    for (const QString &warning : read.warnings)
        ui::MessageDlg(warning, ui::mtWarning, ui::mbOK);
    FormShow();
}

void TForm5000B::FormShow()
{
    Label71->setText(installedClockDriver().header());
    DateTimePicker1->setDate(QDate::currentDate());
    DateTimePicker2->setDate(QDate::currentDate());
    ComboBox2->setCurrentIndex(0);
    if (m_period.known())
        dateDayTable(tables().days, m_period.first);
    PageControl1->setCurrentWidget(TabSheet2);
    if (!m_period.known())
        ui::MessageDlg(unknownPeriodMessage(), ui::mtWarning, ui::mbOK);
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
    auto *layout = new QVBoxLayout(this);
    PageControl1 = new QTabWidget;
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->addTab(TabSheet1 = clockDataPage(), QStringLiteral("Clock Data"));
    PageControl1->addTab(TabSheet2 = attendancePage(), QStringLiteral("Attendance"));
    PageControl1->addTab(TabSheet3 = detailPage(), QStringLiteral("Detail"));
    PageControl1->addTab(TabSheet4 = setupPage(), QStringLiteral("Setup"));
    layout->addWidget(PageControl1);
    createMenus();
    layout->setMenuBar(MainMenu1);
    auto *exit = button(QStringLiteral("ExitButton"), QStringLiteral("E&xit"));
    layout->addWidget(exit, 0, Qt::AlignRight);
    SetCancelButton(exit);
    connect(exit, &QPushButton::clicked, this, [this] { SetModalResult(ui::mrCancel); });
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
    ui::connectGuarded(Edit1, &QLineEdit::textChanged, this, &TForm5000B::Edit1Change);
    ui::connectGuarded(Edit2, &QLineEdit::textChanged, this, &TForm5000B::Edit2Change);
    ui::connectGuarded(CheckBox7, &QCheckBox::clicked, this, &TForm5000B::CheckBox7Click);
    ui::connectGuarded(CheckBox6, &QCheckBox::clicked, this, &TForm5000B::CheckBox6Click);
    ui::connectGuarded(CheckBox5, &QCheckBox::clicked, this, &TForm5000B::CheckBox5Click);
    connect(ComboBox1, qOverload<int>(&QComboBox::activated), this,
            [this] { ui::guarded(this, [this] { ComboBox1Change(); }); });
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
    StatusvolgensWINDOWopstelling1 = gridMenu->addAction(QStringLiteral("Status volgens WINDOW opstelling"));
    ui::connectGuarded(StatusvolgensWINDOWopstelling1, &QAction::triggered, this,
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
    Edit3 = edit(QStringLiteral("Edit3"));
    Edit3->setReadOnly(true);
    steps->addWidget(Edit3, row, 1);
    BitBtn8 = button(QStringLiteral("BitBtn8"), QStringLiteral("Reset Counter"));
    BitBtn8->setToolTip(QStringLiteral("Reset only once a year"));
    BitBtn8->setVisible(false);
    steps->addWidget(BitBtn8, row++, 2);
    auto *counterMenu = new QMenu(this);
    counterMenu->setObjectName(QStringLiteral("PopupMenuCounter"));
    Resetthecounter1 = counterMenu->addAction(QStringLiteral("Reset the counter"));
    ui::connectGuarded(Resetthecounter1, &QAction::triggered, this, &TForm5000B::Resetthecounter1Click);
    popUp(Edit3, counterMenu);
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
        QAction *action = sheetMenu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        ui::connectGuarded(action, &QAction::triggered, this, handler);
        return action;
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
        CheckBox[size_t(i)] = checkBox(QStringLiteral("CheckBox%1").arg(i + 1), QStringLiteral("Use"));
        pieces->addWidget(CheckBox[size_t(i)], 3, i);
        auto *description = new ui::DBEdit;
        description->SetDataSource(fd.DataSource16);
        description->SetDataField(QStringLiteral("Beskr%1").arg(i + 5));
        description->setMaximumWidth(80);
        pieces->addWidget(description, 4, i);
    }
    right->addWidget(piecework);
    auto *print = new QHBoxLayout;
    print->addWidget(new QLabel(QStringLiteral("WORKGROUP")));
    Box1 = new QComboBox;
    Box1->setObjectName(QStringLiteral("Box1"));
    for (fd.Table4->First(); !fd.Table4->Eof(); fd.Table4->Next())
        Box1->addItem(fd.Table4->FieldByName(QStringLiteral("Werkspan")).AsString());
    print->addWidget(Box1);
    CheckBox6 = checkBox(QStringLiteral("CheckBox6"), QStringLiteral("Filter workgroup"));
    print->addWidget(CheckBox6);
    right->addLayout(print);
    print = new QHBoxLayout;
    print->addWidget(new QLabel(QStringLiteral("Weeknr to print")));
    ComboBox2 = new QComboBox;
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->addItems({"1", "2", "3", "4", "5"});
    print->addWidget(ComboBox2);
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
    Edit1 = edit(QStringLiteral("Edit1"));
    Edit2 = edit(QStringLiteral("Edit2"));
    strip->addWidget(new QLabel(QStringLiteral("Search Number")));
    strip->addWidget(Edit1);
    strip->addWidget(new QLabel(QStringLiteral("Search Name")));
    strip->addWidget(Edit2);
    strip->addStretch();
    layout->addLayout(strip);
    auto *filter = new QHBoxLayout;
    ComboBox1 = new QComboBox;
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItems({QString(), "IN", "OUT", "BO5", "BI6", "OI7", "OO8"});
    filter->addWidget(ComboBox1);
    CheckBox5 = checkBox(QStringLiteral("CheckBox5"), QStringLiteral("Filtered"));
    filter->addWidget(CheckBox5);
    filter->addWidget(new QLabel(QStringLiteral("WHEN FINISHED, REMEMBER TO UNCHECK \"FILTERED\" ")));
    filter->addStretch();
    layout->addLayout(filter);
    auto *grids = new QHBoxLayout;
    DBGrid4 = grid(QStringLiteral("DBGrid4"), data::fd().SKlokdetail,
                   {{"No", ""}, {"Datum", ""}, {"Tyd", ""}, {"Clockno", ""}, {"Status", ""}});
    grids->addWidget(DBGrid4, 2);
    // The pay sheets beside their punches: choosing one shows its detail.
    DBGrid6 = grid(QStringLiteral("DBGrid6"), sheets, {{"Nommer", "", true}, {"Naam", "", true}});
    grids->addWidget(DBGrid6, 1);
    layout->addLayout(grids, 1);
    return page;
}

QWidget *TForm5000B::setupPage()
{
    auto *page = new QWidget;
    auto *layout = new QHBoxLayout(page);
    DBGrid5 = grid(QStringLiteral("DBGrid5"), data::fd().DSUre,
                   {{"Day", "", true}, {"Date", "", true}, {"Nhrs", ""}, {"Holiday", ""}});
    layout->addWidget(DBGrid5, 1);
    auto *form = new QFormLayout;
    Edit8 = edit(QStringLiteral("Edit8"));
    Edit4 = edit(QStringLiteral("Edit4"));
    Edit5 = edit(QStringLiteral("Edit5"));
    Edit6 = edit(QStringLiteral("Edit6"));
    form->addRow(QStringLiteral("Conversion factor (normal hrs per day)"), Edit8);
    form->addRow(QStringLiteral("Unpaid lunch and teabreaks - time in minutes"), Edit4);
    form->addRow(QStringLiteral("Deduct lunch only if a working day exceeds"), Edit5);
    form->addRow(QStringLiteral("Fullhours before overtime"), Edit6);
    form->addRow(QString(), new QLabel(QStringLiteral("45 per week : 90 per fortnight : 195 per month")));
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
    layout->addLayout(form);
    return page;
}

void TForm5000B::showSettings(const ClockSettings &s)
{
    Edit8->setText(s.conversionFactor);
    Edit4->setText(s.lunchMinutes);
    Edit5->setText(s.minimumHours);
    Edit6->setText(s.fullHours);
    DateTimePicker3->setTime(s.slotTimes[0]);
    DateTimePicker4->setTime(s.slotTimes[1]);
    DateTimePicker5->setTime(s.slotTimes[4]);
    DateTimePicker6->setTime(s.slotTimes[5]);
    for (size_t i = 0; i < CheckBox.size(); ++i)
        CheckBox[i]->setChecked(s.piecework[i]);
    Edit3->setText(QString::number(s.counter));
    PeriodLabel->setText(
        m_period.known()
            ? QStringLiteral("Pay period : %1 - %2").arg(rtl::DateToStr(m_period.first), rtl::DateToStr(m_period.last))
            : unknownPeriodMessage());
}

ClockSettings TForm5000B::settingsFromControls() const
{
    ClockSettings s = m_settings;
    s.conversionFactor = Edit8->text();
    s.lunchMinutes = Edit4->text();
    s.minimumHours = Edit5->text();
    s.fullHours = Edit6->text();
    s.slotTimes[0] = DateTimePicker3->time();
    s.slotTimes[1] = DateTimePicker4->time();
    s.slotTimes[4] = DateTimePicker5->time();
    s.slotTimes[5] = DateTimePicker6->time();
    for (size_t i = 0; i < CheckBox.size(); ++i)
        s.piecework[i] = CheckBox[i]->isChecked();
    s.counter = Edit3->text().toInt();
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
    untickWorkgroupFilter(CheckBox6, tables().sheets);
    if (askYes(QStringLiteral("Fill in the names?"), ui::mtConfirmation))
        fillNames(tables());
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
    if (!periodKnown(m_period) || !askYes(QStringLiteral("Process clock data?"), ui::mtInformation))
        return;
    // Every question first, then all the work in one transaction.
    const bool weeks = askYes(QStringLiteral("Reset all weeks of register?"), ui::mtInformation);
    const bool registers = askYes(QStringLiteral("Reset the attendance register?"), ui::mtInformation);
    if (!registers && !askRefileFrom(m_period.first))
        return;
    const ClockSettings s = settingsFromControls();
    ClockTables &t = tables();
    fileShowingLongShifts(t.sheets.database(), [&] {
        if (weeks)
            resetRegisterWeeks(t);  // the pay sheets the table shows
        removePunchDoubles(t, kDoubleClockingMinutes);
        untickWorkgroupFilter(CheckBox6, t.sheets);
        const int sheets = t.sheets.RecordCount();
        if (registers)
            resetAllRegisters(t, m_period, stepper(ProgressBar2, sheets));
        ProgressBar2->SetPosition(0);
        return fileMoments(t, m_period, {m_period.first, s.piecework, true}, stepper(ProgressBar1, sheets));
    });
    ProgressBar1->SetPosition(0);
}

void TForm5000B::Button3Click()
{
    if (!askYes(QStringLiteral("Reset all weeks of register?"), ui::mtInformation))
        return;
    resetRegisterWeeks(tables(), stepper(ProgressBar1, tables().sheets.RecordCount()));
    ProgressBar1->SetPosition(0);
}

void TForm5000B::BitBtn9Click()
{
    if (!periodKnown(m_period))
        return;
    // The double clockings go with the run, after the questions, so that a
    // No changes nothing.
    if (!askYes(QStringLiteral("Process clock data?"), ui::mtInformation))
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
    if (askYes(QStringLiteral("Reset the backup counter?"), ui::mtConfirmation))
        Edit3->setText(QStringLiteral("1"));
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

void TForm5000B::CheckBox7Click()
{
    setPunchFilter(tables().punches,
                   CheckBox7->isChecked() ? clockNumberFilter(Edit7->text(), Edit9->text()) : QString());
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
    if (!periodKnown(m_period) || !askYes(QStringLiteral("Reset the attendance register?"), ui::mtInformation))
        return;
    resetAllRegisters(tables(), m_period, stepper(ProgressBar2, tables().sheets.RecordCount()));
    ProgressBar2->SetPosition(0);
}

void TForm5000B::BitBtn6Click()
{
    if (periodKnown(m_period))
        resetCurrentWorker(tables(), m_period);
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

void TForm5000B::Autocreateclocknumber1Click()
{
    untickWorkgroupFilter(CheckBox6, tables().sheets);
    if (askYes(QStringLiteral("Autocreate a clocknumber from employeenr. Are you sure - current clocknumbers will be "
                              "replaced?"),
               ui::mtConfirmation))
        allocateClockNumbers(tables());
}

void TForm5000B::CheckBox6Click()
{
    setWorkgroupFilter(tables().sheets, CheckBox6->isChecked(), Box1->currentText());
}

void TForm5000B::PrintClick()
{
    if (!periodKnown(m_period))
        return;
    const WeeklyHeading heading = fillWeeklyHours(tables(), m_period.first, ComboBox2->currentIndex() + 1);
    store::Table &company = tables().company;
    company.First();
    const WeeklyReportTitle title{company.FieldByName(QStringLiteral("FirmaNaam")).AsString(),
                                  CheckBox6->isChecked() ? Box1->currentText() : QStringLiteral("All workgroups")};
    const std::unique_ptr<report::Report> r = weeklyHoursReport(tables(), heading, title);
    report::ShowPreview(*r, this);
}

void TForm5000B::BitBtn12Click()
{
    // A printer choice that nothing follows: the weekly print's preview prints.
    QPrinter printer;
    report::choosePrinter(printer, 1, this);
}

// ---------------------------------------------------------------- Detail and Setup

void TForm5000B::Edit1Change()
{
    searchSheetNumber(tables().sheets, Edit1->text());
}

void TForm5000B::Edit2Change()
{
    searchSheetName(tables().sheets, Edit2->text());
}

void TForm5000B::ComboBox1Change()
{
    tables().detail.SetFilter(QStringLiteral("Status = ") + store::QuotedFilterText(ComboBox1->currentText()));
}

void TForm5000B::CheckBox5Click()
{
    tables().detail.SetFiltered(CheckBox5->isChecked());
}

void TForm5000B::EditTable1Click()
{
    for (const char *name : {"Day", "Date"}) {
        ui::GridColumn column = DBGrid5->Column(QString::fromLatin1(name));
        column.readOnly = false;
        DBGrid5->SetColumn(column);
    }
}

void showSecondClockForm(QWidget *parent)
{
    TForm5000B form(parent);
    form.ShowModal();
}

}  // namespace kv::attendance
