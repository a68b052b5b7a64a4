#include "attendance/ClockForm.h"

#include "attendance/ClockFormSteps.h"
#include "attendance/ClockHistory.h"
#include "attendance/ClockReports.h"
#include "data/Unitdata.h"
#include "platform/report/Preview.h"
#include "platform/rtl/DateText.h"
#include "platform/store/DataSource.h"
#include "platform/store/Filter.h"
#include "platform/store/Table.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ProgressForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace kv::attendance {

ClockForm::ClockForm(QWidget *parent) : ui::Form(parent) {}

ClockForm::~ClockForm()
{
    if (DBGrid1)
        DBGrid1->SetDataSource(nullptr);  // its source goes before the grid
}

void ClockForm::closeOnce()
{
    if (m_closed)
        return;
    m_closed = true;
    ui::guarded(this, [this] { FormClose(); });
}

void ClockForm::done(int result)
{
    closeOnce();
    ui::Form::done(result);
}

// ---------------------------------------------------------------- the controls' makers

QPushButton *ClockForm::button(const QString &name, const QString &caption)
{
    auto *b = new QPushButton(caption);
    b->setObjectName(name);
    return b;
}

QLineEdit *ClockForm::edit(const QString &name, const QString &text)
{
    auto *e = new QLineEdit(text);
    e->setObjectName(name);
    return e;
}

QCheckBox *ClockForm::checkBox(const QString &name, const QString &caption)
{
    auto *c = new QCheckBox(caption);
    c->setObjectName(name);
    return c;
}

QTimeEdit *ClockForm::timePicker(const QString &name)
{
    auto *t = new QTimeEdit;
    t->setObjectName(name);
    t->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    return t;
}

QDateEdit *ClockForm::datePicker(const QString &name)
{
    auto *d = new QDateEdit;
    d->setObjectName(name);
    d->setCalendarPopup(true);
    return d;
}

ui::DBGrid *ClockForm::grid(const QString &name, store::DataSource *source, const QList<ui::GridColumn> &columns)
{
    auto *g = new ui::DBGrid;
    g->setObjectName(name);
    g->SetDataSource(source);
    g->SetColumns(columns);
    return g;
}

void ClockForm::popUp(QWidget *widget, QMenu *menu)
{
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(widget, &QWidget::customContextMenuRequested, menu,
                     [widget, menu](const QPoint &at) { menu->popup(widget->mapToGlobal(at)); });
}

Step ClockForm::stepper(ui::ProgressBar *bar, int max)
{
    bar->SetMin(0);
    bar->SetMax(max);
    bar->SetStep(1);
    bar->SetPosition(1);
    return [bar] { bar->StepIt(); };
}

// ---------------------------------------------------------------- creating and showing

void ClockForm::openTables(std::initializer_list<store::Table *> tables)
{
    for (store::Table *t : tables)
        if (!t->Active())
            t->Open();
}

void ClockForm::takeSettings(const ReadSettings &read)
{
    m_settings = read.settings;
    m_period = takeCurrentPeriod(tables());
}

void ClockForm::showWarnings(const ReadSettings &read)
{
    for (const QString &warning : read.warnings)
        ui::MessageDlg(warning, ui::mtWarning, ui::mbOK);
}

void ClockForm::showPeriod(QWidget *page)
{
    DateTimePicker2->setDate(QDate::currentDate());
    ComboBox2->setCurrentIndex(0);
    if (m_period.known())
        dateDayTable(tables().days, m_period.first);
    PageControl1->setCurrentWidget(page);
    if (!m_period.known())
        ui::MessageDlg(unknownPeriodMessage(), ui::mtWarning, ui::mbOK);
}

QVBoxLayout *ClockForm::createPageControl()
{
    auto *layout = new QVBoxLayout(this);
    PageControl1 = new QTabWidget;
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    return layout;
}

void ClockForm::finishFrame(QVBoxLayout *layout)
{
    layout->addWidget(PageControl1);
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    createMenus();
    connect(MainMenu1->addAction(QStringLiteral("E&xit")), &QAction::triggered, this,
            [this] { SetModalResult(ui::mrCancel); });
    layout->setMenuBar(MainMenu1);
    auto *exit = button(QStringLiteral("ExitButton"), QStringLiteral("E&xit"));
    layout->addWidget(exit, 0, Qt::AlignRight);
    SetCancelButton(exit);
    connect(exit, &QPushButton::clicked, this, [this] { SetModalResult(ui::mrCancel); });
}

QMenu *ClockForm::pageMenu(const QString &title, const std::function<void()> &onShow)
{
    QMenu *menu = MainMenu1->addMenu(title);
    connect(menu, &QMenu::aboutToShow, this, onShow);
    return menu;
}

void ClockForm::addCoinItems(QMenu *attendance)
{
    menuItem(attendance, "ReadCoin1", QStringLiteral("ReadCoin and place in Magneetnr"), &ClockForm::ReadCoin1Click);
    menuItem(attendance, "ReadCoin2", QStringLiteral("Read Coin and place in Alfanr"), &ClockForm::ReadCoin2Click);
}

void ClockForm::connectSharedControls()
{
    ui::connectGuarded(CheckBox7, &QCheckBox::clicked, this, &ClockForm::CheckBox7Click);
    ui::connectGuarded(Edit1, &QLineEdit::textChanged, this, &ClockForm::Edit1Change);
    ui::connectGuarded(Edit2, &QLineEdit::textChanged, this, &ClockForm::Edit2Change);
    ui::connectGuarded(CheckBox6, &QCheckBox::clicked, this, &ClockForm::CheckBox6Click);
    ui::connectGuarded(CheckBox5, &QCheckBox::clicked, this, &ClockForm::CheckBox5Click);
    connect(ComboBox1, qOverload<int>(&QComboBox::activated), this,
            [this] { ui::guarded(this, [this] { ComboBox1Change(); }); });
}

void ClockForm::showPage(QWidget *page, QWidget *focus)
{
    PageControl1->setCurrentWidget(page);
    if (focus)
        focus->setFocus();
}

ui::DBGrid *ClockForm::dayTableGrid()
{
    DBGrid5 = grid(QStringLiteral("DBGrid5"), data::fd().DSUre,
                   {{"Day", "", true}, {"Date", "", true}, {"Nhrs", ""}, {"Holiday", ""}});
    return DBGrid5;
}

ui::DBGrid *ClockForm::detailGrid()
{
    DBGrid4 = grid(QStringLiteral("DBGrid4"), data::fd().SKlokdetail,
                   {{"No", ""}, {"Datum", ""}, {"Tyd", ""}, {"Clockno", ""}, {"Status", ""}});
    return DBGrid4;
}

QComboBox *ClockForm::workgroupBox()
{
    store::Table &groups = *data::fd().Table4;
    Box1 = new QComboBox;
    Box1->setObjectName(QStringLiteral("Box1"));
    for (groups.First(); !groups.Eof(); groups.Next())
        Box1->addItem(groups.FieldByName(QStringLiteral("Werkspan")).AsString());
    return Box1;
}

QComboBox *ClockForm::weekBox()
{
    ComboBox2 = new QComboBox;
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                         QStringLiteral("5")});
    return ComboBox2;
}

QHBoxLayout *ClockForm::statusFilter()
{
    auto *filter = new QHBoxLayout;
    ComboBox1 = new QComboBox;
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // The codes the filed punches carry.
    ComboBox1->addItems({QString(), QStringLiteral("IN"), QStringLiteral("OUT"), QStringLiteral("BO5"),
                         QStringLiteral("BI6"), QStringLiteral("OI7"), QStringLiteral("OO8")});
    filter->addWidget(ComboBox1);
    CheckBox5 = checkBox(QStringLiteral("CheckBox5"), QStringLiteral("Filtered"));
    filter->addWidget(CheckBox5);
    filter->addWidget(new QLabel(QStringLiteral("WHEN FINISHED, REMEMBER TO UNCHECK \"FILTERED\" ")));
    filter->addStretch();
    return filter;
}

QLineEdit *ClockForm::counterEdit(const std::function<void()> &onReset)
{
    Edit3 = edit(QStringLiteral("Edit3"));
    Edit3->setReadOnly(true);
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("PopupMenuCounter"));
    Resetthecounter1 = menu->addAction(QStringLiteral("Reset the counter"));
    Resetthecounter1->setObjectName(QStringLiteral("Resetthecounter1"));
    ui::connectGuarded(Resetthecounter1, &QAction::triggered, this, onReset);
    popUp(Edit3, menu);
    return Edit3;
}

QCheckBox *ClockForm::pieceworkBox(int i)
{
    CheckBox[size_t(i)] = checkBox(QStringLiteral("CheckBox%1").arg(i + 1), QStringLiteral("Use"));
    return CheckBox[size_t(i)];
}

void ClockForm::addSearches(QHBoxLayout *row)
{
    Edit1 = edit(QStringLiteral("Edit1"));
    Edit2 = edit(QStringLiteral("Edit2"));
    row->addWidget(new QLabel(QStringLiteral("Search Number")));
    row->addWidget(Edit1);
    row->addWidget(new QLabel(QStringLiteral("Search Name")));
    row->addWidget(Edit2);
}

QFormLayout *ClockForm::dayTablePage(QWidget *page)
{
    auto *layout = new QHBoxLayout(page);
    layout->addWidget(dayTableGrid(), 1);
    auto *form = new QFormLayout;
    layout->addLayout(form);
    return form;
}

void ClockForm::addLunchRows(QFormLayout *form)
{
    Edit4 = edit(QStringLiteral("Edit4"));
    Edit5 = edit(QStringLiteral("Edit5"));
    form->addRow(QStringLiteral("Unpaid lunch and teabreaks - time in minutes"), Edit4);
    form->addRow(QStringLiteral("Deduct lunch only if a working day exceeds"), Edit5);
}

void ClockForm::addFullHoursRows(QFormLayout *form)
{
    Edit6 = edit(QStringLiteral("Edit6"));
    form->addRow(QStringLiteral("Fullhours before overtime"), Edit6);
    form->addRow(QString(), new QLabel(QStringLiteral("45 per week : 90 per fortnight : 195 per month")));
}

// ---------------------------------------------------------------- settings

void ClockForm::showSharedSettings(const ClockSettings &s)
{
    Edit8->setText(s.conversionFactor);
    Edit4->setText(s.lunchMinutes);
    Edit5->setText(s.minimumHours);
    Edit6->setText(s.fullHours);
    for (size_t i = 0; i < CheckBox.size(); ++i)
        CheckBox[i]->setChecked(s.piecework[i]);
    Edit3->setText(QString::number(s.counter));
    PeriodLabel->setText(
        m_period.known()
            ? QStringLiteral("Pay period : %1 - %2").arg(rtl::DateToStr(m_period.first), rtl::DateToStr(m_period.last))
            : unknownPeriodMessage());
}

ClockSettings ClockForm::sharedSettingsFromControls() const
{
    ClockSettings s = m_settings;
    s.conversionFactor = Edit8->text();
    s.lunchMinutes = Edit4->text();
    s.minimumHours = Edit5->text();
    s.fullHours = Edit6->text();
    for (size_t i = 0; i < CheckBox.size(); ++i)
        s.piecework[i] = CheckBox[i]->isChecked();
    s.counter = Edit3->text().toInt();
    return s;
}

// ---------------------------------------------------------------- shared steps

void ClockForm::askFillNames()
{
    untickWorkgroupFilter(CheckBox6, tables().sheets);
    if (askYes(QStringLiteral("Fill in the names?"), ui::mtConfirmation))
        fillNames(tables());
}

void ClockForm::askResetCounter()
{
    if (askYes(QStringLiteral("Reset the backup counter?"), ui::mtConfirmation))
        Edit3->setText(QStringLiteral("1"));
}

bool ClockForm::askProcessClockData()
{
    return periodKnown(m_period) && askYes(QStringLiteral("Process clock data?"), ui::mtInformation);
}

void ClockForm::askResetAllRegisters(ui::DialogType type)
{
    if (!periodKnown(m_period) || !askYes(QStringLiteral("Reset the attendance register?"), type))
        return;
    resetAllRegisters(tables(), m_period, stepper(ProgressBar2, tables().sheets.RecordCount()));
    ProgressBar2->SetPosition(0);
}

std::optional<ClockForm::RunResets> ClockForm::askRunResets(ui::DialogType registerQuestion)
{
    RunResets resets;
    resets.weeks = askYes(QStringLiteral("Reset all weeks of register?"), ui::mtInformation);
    resets.registers = askYes(QStringLiteral("Reset the attendance register?"), registerQuestion);
    if (!resets.registers && !askRefileFrom(m_period.first))
        return std::nullopt;
    return resets;
}

int ClockForm::resetForRun(const RunResets &resets, double minutes, ui::ProgressBar *bar)
{
    ClockTables &t = tables();
    if (resets.weeks)
        resetRegisterWeeks(t);  // the pay sheets the table shows
    removePunchDoubles(t, minutes);
    untickWorkgroupFilter(CheckBox6, t.sheets);
    const int sheets = t.sheets.RecordCount();
    if (resets.registers)
        resetAllRegisters(t, m_period, stepper(bar, sheets));
    return sheets;
}

// ---------------------------------------------------------------- handlers

void ClockForm::CheckBox7Click()
{
    setPunchFilter(tables().punches,
                   CheckBox7->isChecked() ? clockNumberFilter(Edit7->text(), Edit9->text()) : QString());
}

void ClockForm::ReadCoin1Click()
{
    readCoinInto(tables().sheets, QStringLiteral("Magneetnr"));
}

void ClockForm::ReadCoin2Click()
{
    readCoinInto(tables().sheets, QStringLiteral("Alfanommer"));
}

void ClockForm::Button3Click()
{
    if (!askYes(QStringLiteral("Reset all weeks of register?"), ui::mtInformation))
        return;
    resetRegisterWeeks(tables(), stepper(ProgressBar1, tables().sheets.RecordCount()));
    ProgressBar1->SetPosition(0);
}

void ClockForm::BitBtn6Click()
{
    if (periodKnown(m_period))
        resetCurrentWorker(tables(), m_period);
}

void ClockForm::Autocreateclocknumber1Click()
{
    untickWorkgroupFilter(CheckBox6, tables().sheets);
    if (askYes(QStringLiteral("Autocreate a clocknumber from employeenr. Are you sure - current clocknumbers will be "
                              "replaced?"),
               ui::mtConfirmation))
        allocateClockNumbers(tables());
}

void ClockForm::CheckBox6Click()
{
    setWorkgroupFilter(tables().sheets, CheckBox6->isChecked(), Box1->currentText());
}

void ClockForm::PrintClick()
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

void ClockForm::Edit1Change()
{
    searchSheetNumber(tables().sheets, Edit1->text());
}

void ClockForm::Edit2Change()
{
    searchSheetName(tables().sheets, Edit2->text());
}

void ClockForm::ComboBox1Change()
{
    tables().detail.SetFilter(QStringLiteral("Status = ") + store::QuotedFilterText(ComboBox1->currentText()));
}

void ClockForm::CheckBox5Click()
{
    tables().detail.SetFiltered(CheckBox5->isChecked());
}

void ClockForm::EditTable1Click()
{
    for (const char *name : {"Day", "Date"}) {
        ui::GridColumn column = DBGrid5->Column(QString::fromLatin1(name));
        column.readOnly = false;
        DBGrid5->SetColumn(column);
    }
}

}  // namespace kv::attendance
