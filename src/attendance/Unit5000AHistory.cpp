// The clock form's views of the punches and the pay sheets: the clock-number
// and date filters of the Clock Data tab, the clock history opened with the
// desktop's spreadsheet program (ClockHistory.h), the employee searches of
// the Attendance and Detail tabs, the clock-times PDF of the period and its
// folder.

#include "attendance/ClockFormSteps.h"
#include "attendance/ClockHistory.h"
#include "attendance/ClockReports.h"
#include "attendance/Unit5000A.h"
#include "attendance/UnitAttendanceOptions.h"

#include "data/Globals.h"
#include "data/Unitdata.h"
#include "platform/os/Os.h"
#include "platform/report/Preview.h"
#include "platform/rtl/NumberParse.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Table.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorDisplay.h"

#include <QCheckBox>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kv::attendance {

namespace {

QLineEdit *namedEdit(const char *name, const QString &text = QString())
{
    auto *e = new QLineEdit(text);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

}  // namespace

QWidget *TForm5000A::clockFilterPanel()
{
    auto *panel = new QWidget;
    auto *form = new QFormLayout(panel);
    Edit7 = namedEdit("Edit7", QStringLiteral("1"));
    Edit9 = namedEdit("Edit9", QStringLiteral("9999"));
    Edit10 = namedEdit("Edit10");
    CheckBox7 = new QCheckBox(QStringLiteral("Filter the clock data table"));
    CheckBox7->setObjectName(QStringLiteral("CheckBox7"));
    CheckBox8 = new QCheckBox(QStringLiteral("Filter Date"));
    CheckBox8->setObjectName(QStringLiteral("CheckBox8"));
    Button1 = new QPushButton(QStringLiteral("Export clock history of selected workers to Excel"));
    Button1->setObjectName(QStringLiteral("Button1"));
    form->addRow(new QLabel(QStringLiteral("If required download history clockdata from backup files")));
    form->addRow(QStringLiteral("From Clock num :"), Edit7);
    form->addRow(QStringLiteral("to"), Edit9);
    form->addRow(new QLabel(QStringLiteral("Remember Alfanr too")));
    form->addRow(CheckBox7);
    form->addRow(CheckBox8, Edit10);
    form->addRow(Button1);
    ui::connectGuarded(CheckBox7, &QCheckBox::clicked, this, &TForm5000A::CheckBox7Click);
    ui::connectGuarded(CheckBox8, &QCheckBox::clicked, this, &TForm5000A::CheckBox8Click);
    ui::connectGuarded(Button1, &QPushButton::clicked, this, &TForm5000A::Button1Click);
    return panel;
}

QWidget *TForm5000A::attendanceSearch()
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    Edit15 = namedEdit("Edit15");
    Button7 = new QPushButton(QStringLiteral("View Clock Detail"));
    Button7->setObjectName(QStringLiteral("Button7"));
    BitBtn12 = new QPushButton(QStringLiteral("Detail"));
    BitBtn12->setObjectName(QStringLiteral("BitBtn12"));
    layout->addWidget(new QLabel(QStringLiteral("Search no :")));
    layout->addWidget(Edit15);
    layout->addStretch();
    layout->addWidget(BitBtn12);
    layout->addWidget(Button7);
    ui::connectGuarded(Edit15, &QLineEdit::textChanged, this, &TForm5000A::Edit15Change);
    ui::connectGuarded(Button7, &QPushButton::clicked, this, &TForm5000A::Button7Click);
    ui::connectGuarded(BitBtn12, &QPushButton::clicked, this, &TForm5000A::BitBtn12Click);
    return row;
}

QWidget *TForm5000A::detailSearch()
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    Edit1 = namedEdit("Edit1");
    Edit2 = namedEdit("Edit2");
    layout->addWidget(new QLabel(QStringLiteral("Search Number")));
    layout->addWidget(Edit1);
    layout->addWidget(new QLabel(QStringLiteral("Search Name")));
    layout->addWidget(Edit2);
    ui::connectGuarded(Edit1, &QLineEdit::textChanged, this, &TForm5000A::Edit1Change);
    ui::connectGuarded(Edit2, &QLineEdit::textChanged, this, &TForm5000A::Edit2Change);
    return row;
}

void TForm5000A::CheckBox7Click()
{
    setPunchFilter(tables().punches,
                   CheckBox7->isChecked() ? clockNumberFilter(Edit7->text(), Edit9->text()) : QString());
}

void TForm5000A::CheckBox8Click()
{
    setPunchFilter(tables().punches, CheckBox8->isChecked()
                                         ? clockNumberAndDateFilter(Edit7->text(), Edit9->text(), Edit10->text())
                                         : QString());
}

void TForm5000A::EnterFROMclocknumber1Click()
{
    showTab(ClockDataPage);
    Edit7->setFocus();
}

void TForm5000A::EnterTOclocknumber1Click()
{
    showTab(ClockDataPage);
    Edit9->setFocus();
}

void TForm5000A::Filter1Click()
{
    CheckBox7->setFocus();
}

void TForm5000A::Button1Click()
{
    m_lastHistory = writeClockHistory(tables().punches, data::payrollFolder());
    if (!os::OpenWithDesktop(m_lastHistory))
        ui::MessageDlg(QStringLiteral("The clock history was written to %1, but no program could be started to show "
                                      "it. Open it with a spreadsheet program.")
                           .arg(QDir::toNativeSeparators(m_lastHistory)),
                       ui::mtInformation, ui::mbOK);
    untickPunchFilter(CheckBox7, tables().punches);
}

void TForm5000A::Edit15Change()
{
    locateSheet(tables().sheets, Edit15->text());
}

void TForm5000A::Edit1Change()
{
    searchSheetNumber(tables().sheets, Edit1->text());
}

void TForm5000A::Edit2Change()
{
    searchSheetName(tables().sheets, Edit2->text());
}

void TForm5000A::PDFDetail1Click()
{
    saveClockPdf(QStringLiteral(".pdf"));
    ui::ShowMessage(QStringLiteral("Done"));
}

void TForm5000A::Button7Click()
{
    const QString folder = clockPdfFolder(data::payrollFolder());
    QDir().mkpath(folder);
    os::OpenWithDesktop(folder);
}

void TForm5000A::BitBtn12Click()
{
    // The range replaces a work-group filter, which is not put back: it is
    // lifted (and its box unticked) first, so that the range is chosen from
    // every pay sheet the report can show.
    untickWorkgroupFilter(CheckBox6, tables().sheets);
    {
        TFormAttendanceOptions options(data::fd(), this);
        options.ShowModal();
    }
    const report::Document document = prepareClockDetail(tables());
    report::ShowPreview(document, this);
}

}  // namespace kv::attendance
