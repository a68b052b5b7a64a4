#include "attendance/registers/BRegist.h"

#include "attendance/registers/PeriodWorkbook.h"
#include "data/Globals.h"
#include "data/Unitdata.h"
#include "platform/report/Preview.h"
#include "platform/rtl/DateText.h"
#include "platform/rtl/NumberParse.h"
#include "platform/store/Table.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorDisplay.h"
#include "platform/ui/WaitCursor.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace kv::attendance::registers {

namespace {

const QDate kDesignDate(2002, 9, 27);

data::TFormdata &fd()
{
    return *data::Formdata;
}

std::array<store::Table *, 4> formTables()
{
    return {fd().Tablemagt, fd().Table4, fd().Table16, fd().Table6};
}

template <typename W>
W *named(W *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}

QLineEdit *edit(const QString &name)
{
    return named(new QLineEdit, name);
}

QToolButton *toolButton(const QString &name, const QString &caption)
{
    auto *button = named(new QToolButton, name);
    button->setText(caption);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

QDateEdit *datePicker(const QString &name)
{
    auto *picker = named(new QDateEdit(kDesignDate), name);
    picker->setDisplayFormat(QStringLiteral("dddd, d MMMM yyyy"));
    picker->setCalendarPopup(true);
    picker->setEnabled(false);
    return picker;
}

}  // namespace

TAboutBox::TAboutBox(QWidget *parent) : ui::Form(parent)
{
    createControls();
    FormCreate();
}

TAboutBox::~TAboutBox() = default;

void TAboutBox::createControls()
{
    setObjectName(QStringLiteral("AboutBox"));
    SetCaption(QStringLiteral("Bywoningsregisters"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(createOptions());
    top->addWidget(createCaptions());
    layout->addLayout(top);
    layout->addWidget(createDates());
    layout->addWidget(createRegisterButtons());
    Button3 = named(new QPushButton(QStringLiteral("Done")), QStringLiteral("Button3"));
    Button1 = named(new QPushButton(QStringLiteral("Save")), QStringLiteral("Button1"));
    Button1->setVisible(false);
    ui::connectGuarded(Button3, &QPushButton::clicked, this, &TAboutBox::Button3Click);
    ui::connectGuarded(Button1, &QPushButton::clicked, this, &TAboutBox::Button1Click);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(Button1);
    bottom->addWidget(Button3);
    layout->addLayout(bottom);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QWidget *TAboutBox::createOptions()
{
    Opsies = named(new QGroupBox(QStringLiteral(" Options")), QStringLiteral("Opsies"));
    OpsiesButtons = new QButtonGroup(Opsies);
    auto *column = new QVBoxLayout(Opsies);
    const QStringList items{QStringLiteral("Everyone"), QStringLiteral("Per Workgroup"), QStringLiteral("Per Group")};
    for (int i = 0; i < items.size(); ++i) {
        auto *radio = new QRadioButton(items[i]);
        OpsiesButtons->addButton(radio, i);
        column->addWidget(radio);
    }
    OpsiesButtons->button(0)->setChecked(true);
    auto *form = new QFormLayout;
    WerkspanList = named(new ui::DBLookupComboBox, QStringLiteral("WerkspanList"));
    WerkspanList->SetDataSource(fd().DataSource1);
    WerkspanList->SetDataField(QStringLiteral("BWspan"));
    WerkspanList->SetListSource(fd().DataSource4);
    WerkspanList->SetKeyField(QStringLiteral("Werkspan"));
    WerkspanList->SetListField(QStringLiteral("Werkspan"));
    form->addRow(QStringLiteral("Workgroup"), WerkspanList);
    Edit10 = edit(QStringLiteral("Edit10"));
    form->addRow(QStringLiteral("Group"), Edit10);
    column->addLayout(form);
    return Opsies;
}

QWidget *TAboutBox::createCaptions()
{
    auto *box = new QWidget;
    auto *form = new QFormLayout(box);
    std::array<QLineEdit **, 7> days{&Edit1, &Edit2, &Edit3, &Edit4, &Edit5, &Edit6, &Edit7};
    for (int k = 0; k < 7; ++k) {
        *days[size_t(k)] = edit(QStringLiteral("Edit%1").arg(k + 1));
        form->addRow(QStringLiteral("Day %1").arg(k + 1), *days[size_t(k)]);
    }
    return box;
}

QWidget *TAboutBox::createDates()
{
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    CheckBox1 = named(new QCheckBox(QStringLiteral("Alternative Dates")), QStringLiteral("CheckBox1"));
    ui::connectGuarded(CheckBox1, &QCheckBox::clicked, this, &TAboutBox::CheckBox1Click);
    DateTimePicker1 = datePicker(QStringLiteral("DateTimePicker1"));
    DateTimePicker2 = datePicker(QStringLiteral("DateTimePicker2"));
    row->addWidget(CheckBox1);
    row->addWidget(new QLabel(QStringLiteral("Date: From")));
    row->addWidget(DateTimePicker1);
    row->addWidget(new QLabel(QStringLiteral("To")));
    row->addWidget(DateTimePicker2);
    return box;
}

QWidget *TAboutBox::createRegisterButtons()
{
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    auto *registers = new QGroupBox(QStringLiteral("Attendance register"));
    auto *grid = new QGridLayout(registers);
    SpeedButton3 = toolButton(QStringLiteral("SpeedButton3"), QStringLiteral("Weekly"));
    SpeedButton4 = toolButton(QStringLiteral("SpeedButton4"), QStringLiteral("Two Weekly"));
    Button2 = named(new QPushButton(QStringLiteral("Monthly")), QStringLiteral("Button2"));
    Button4 = named(new QPushButton(QStringLiteral("Period")), QStringLiteral("Button4"));
    Edit8 = edit(QStringLiteral("Edit8"));
    Edit9 = edit(QStringLiteral("Edit9"));
    grid->addWidget(SpeedButton3, 0, 0);
    grid->addWidget(SpeedButton4, 0, 1);
    grid->addWidget(Button2, 0, 2);
    grid->addWidget(Button4, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("Time Worked:")), 1, 0);
    grid->addWidget(Edit8, 1, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Time off:")), 2, 0);
    grid->addWidget(Edit9, 2, 1, 1, 3);
    auto *names = new QGroupBox(QStringLiteral("Name list"));
    auto *column = new QVBoxLayout(names);
    SpeedButton5 = toolButton(QStringLiteral("SpeedButton5"), QStringLiteral("Name list"));
    SpeedButton1 = toolButton(QStringLiteral("SpeedButton1"), QStringLiteral("Register with Comments"));
    column->addWidget(SpeedButton5);
    column->addWidget(SpeedButton1);
    row->addWidget(registers);
    row->addWidget(names);
    ui::connectGuarded(SpeedButton3, &QToolButton::clicked, this, &TAboutBox::SpeedButton3Click);
    ui::connectGuarded(SpeedButton4, &QToolButton::clicked, this, &TAboutBox::SpeedButton4Click);
    ui::connectGuarded(Button2, &QPushButton::clicked, this, &TAboutBox::Button2Click);
    ui::connectGuarded(Button4, &QPushButton::clicked, this, &TAboutBox::Button4Click);
    ui::connectGuarded(SpeedButton5, &QToolButton::clicked, this, &TAboutBox::SpeedButton5Click);
    ui::connectGuarded(SpeedButton1, &QToolButton::clicked, this, &TAboutBox::SpeedButton1Click);
    return box;
}

void TAboutBox::FormCreate()
{
    for (store::Table *t : formTables()) {
        if (t->Active())
            t->CheckBrowseMode();  // the caller's pending edit is kept, not dropped by our close
        t->Open();
    }
    fd().Tablemagt->First();
    fd().Table16->First();
    const RegisterCaptions captions = loadCaptions(captionsFolder());
    const std::array<QLineEdit *, 7> days{Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7};
    for (size_t k = 0; k < days.size(); ++k)
        days[k]->setText(captions.days[k]);
    Edit8->setText(captions.timeWorked);
    Edit9->setText(captions.timeOff);
}

void TAboutBox::done(int result)
{
    if (!m_closed) {
        m_closed = true;
        ui::guarded(this, [this] { FormClose(); });
    }
    ui::Form::done(result);
}

void TAboutBox::FormClose()
{
    for (store::Table *t : formTables())
        t->Close();
}

QString TAboutBox::captionsFolder() const
{
    const QString folder = data::payrollFolder();
    return folder.isEmpty() ? QDir::currentPath() : folder;
}

RegisterCaptions TAboutBox::typedCaptions() const
{
    RegisterCaptions captions;
    const std::array<QLineEdit *, 7> days{Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7};
    for (size_t k = 0; k < days.size(); ++k)
        captions.days[k] = days[k]->text();
    captions.timeWorked = Edit8->text();
    captions.timeOff = Edit9->text();
    return captions;
}

void TAboutBox::Button1Click()
{
    saveCaptions(captionsFolder(), typedCaptions());
}

void TAboutBox::Button3Click()
{
    Button1Click();
    Close();
}

void TAboutBox::CheckBox1Click()
{
    const bool ticked = CheckBox1->isChecked();
    DateTimePicker1->setEnabled(ticked);
    DateTimePicker2->setEnabled(ticked);
    if (ticked) {
        DateTimePicker1->setDate(QDate::currentDate());
        DateTimePicker2->setDate(QDate::currentDate());
    }
}

RegisterOption TAboutBox::option() const
{
    return RegisterOption(std::max(0, OpsiesButtons->checkedId()));
}

void TAboutBox::setOption(RegisterOption option)
{
    OpsiesButtons->button(int(option))->setChecked(true);
}

std::pair<QDate, QDate> TAboutBox::registerDates() const
{
    if (CheckBox1->isChecked())
        return {DateTimePicker1->date(), DateTimePicker2->date()};
    store::Table &periods = *fd().Table6;
    const QVariant period = fd().Tablemagt->FieldByName(QStringLiteral("Periode")).Value();
    if (period.isNull() || !periods.Locate(QStringLiteral("Periodenr"), period))
        return {};
    return {periods.FieldByName(QStringLiteral("Begindatum")).AsDate(),
            periods.FieldByName(QStringLiteral("Einddatum")).AsDate()};
}

SheetChoice TAboutBox::sheetChoice() const
{
    SheetChoice choice;
    choice.option = option();
    choice.workgroup = fd().Tablemagt->FieldByName(QStringLiteral("BWspan")).AsString();
    const QString group = Edit10->text().trimmed();
    if (!group.isEmpty())
        choice.payGroup = rtl::StrToFloat(group);
    return choice;
}

RegisterHeading TAboutBox::heading(const SheetChoice &choice) const
{
    const auto [start, end] = registerDates();
    return headingFor(start, end, typedCaptions(), fd().Tablemagt->FieldByName(QStringLiteral("FirmaNaam")).AsString(),
                      choice);
}

void TAboutBox::printRegister(RegisterKind kind, const SheetChoice &choice, const RegisterHeading &heading)
{
    const std::unique_ptr<report::Report> r = registerReport(kind, choice, heading, *fd().Table16);
    report::ShowPreview(*r, this);
}

void TAboutBox::SpeedButton3Click()
{
    const SheetChoice choice = sheetChoice();
    const RegisterHeading h = heading(choice);
    const bool landscape = ui::MessageDlg(QStringLiteral("Print Landscape?"), ui::mtConfirmation, ui::mbYesNo)
                           == ui::mrYes;
    printRegister(landscape ? RegisterKind::WeeklyLandscape : RegisterKind::Weekly, choice, h);
}

void TAboutBox::SpeedButton4Click()
{
    const SheetChoice choice = sheetChoice();
    printRegister(RegisterKind::TwoWeekly, choice, heading(choice));
}

void TAboutBox::Button2Click()
{
    ui::ShowMessage(QStringLiteral("The monthly list only works correctly if the first alternative date is selected "
                                   "from the first day of the relevant month!"));
    const SheetChoice choice = sheetChoice();
    RegisterHeading h = heading(choice);
    // The weekday headings follow the register's own first day.
    h.captions = monthHeadings(registerDates().first);
    printRegister(RegisterKind::Monthly, choice, h);
}

void TAboutBox::SpeedButton5Click()
{
    const SheetChoice choice = sheetChoice();
    printRegister(RegisterKind::NameList, choice, heading(choice));
}

void TAboutBox::SpeedButton1Click()
{
    const SheetChoice choice = sheetChoice();
    RegisterHeading h = heading(choice);
    h.captions = commentHeadings(typedCaptions());
    printRegister(RegisterKind::WithComments, choice, h);
}

void TAboutBox::Button4Click()
{
    const ui::WaitCursor wait;
    const auto [start, end] = registerDates();
    PeriodHeading h;
    h.start = rtl::DateToStr(start);
    h.end = rtl::DateToStr(end);
    h.company = fd().Tablemagt->FieldByName(QStringLiteral("FirmaNaam")).AsString();
    h.timeWorked = Edit8->text();
    h.timeOff = Edit9->text();
    writePeriodRegister(PeriodSheet, h, *fd().Table16);
    fd().Table16->First();
    PeriodSheet.ShowExportSheet();
}

void showRegisterPrinting(QWidget *parent)
{
    TAboutBox form(parent);
    form.ShowModal();
}

}  // namespace kv::attendance::registers
