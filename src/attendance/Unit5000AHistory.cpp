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

namespace kv::attendance {

QWidget *TForm5000A::clockFilterPanel()
{
    auto *panel = new QWidget;
    auto *form = new QFormLayout(panel);
    Edit7 = edit(QStringLiteral("Edit7"), QStringLiteral("1"));
    Edit9 = edit(QStringLiteral("Edit9"), QStringLiteral("9999"));
    Edit10 = edit(QStringLiteral("Edit10"));
    CheckBox7 = checkBox(QStringLiteral("CheckBox7"), QStringLiteral("Filter the clock data table"));
    CheckBox8 = checkBox(QStringLiteral("CheckBox8"), QStringLiteral("Filter Date"));
    Button1 = button(QStringLiteral("Button1"), QStringLiteral("Export clock history of selected workers to Excel"));
    form->addRow(new QLabel(QStringLiteral("If required download history clockdata from backup files")));
    form->addRow(QStringLiteral("From Clock num :"), Edit7);
    form->addRow(QStringLiteral("to"), Edit9);
    form->addRow(new QLabel(QStringLiteral("Remember Alfanr too")));
    form->addRow(CheckBox7);
    form->addRow(CheckBox8, Edit10);
    form->addRow(Button1);
    ui::connectGuarded(CheckBox8, &QCheckBox::clicked, this, &TForm5000A::CheckBox8Click);
    ui::connectGuarded(Button1, &QPushButton::clicked, this, &TForm5000A::Button1Click);
    return panel;
}

QWidget *TForm5000A::attendanceSearch()
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    Edit15 = edit(QStringLiteral("Edit15"));
    Button7 = button(QStringLiteral("Button7"), QStringLiteral("View Clock Detail"));
    BitBtn12 = button(QStringLiteral("BitBtn12"), QStringLiteral("Detail"));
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
    addSearches(layout);
    return row;
}

void TForm5000A::CheckBox8Click()
{
    setPunchFilter(tables().punches, CheckBox8->isChecked()
                                         ? clockNumberAndDateFilter(Edit7->text(), Edit9->text(), Edit10->text())
                                         : QString());
}

void TForm5000A::EnterFROMclocknumber1Click()
{
    showPage(ClockDataPage, Edit7);
}

void TForm5000A::EnterTOclocknumber1Click()
{
    showPage(ClockDataPage, Edit9);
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
