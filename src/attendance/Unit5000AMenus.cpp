// The clock form's menu bar and its last three tabs: the mobile settings,
// the notifications list and the clock manuals. The menu items run the
// buttons' handlers.

#include "attendance/Unit5000A.h"

#include "data/Globals.h"
#include "platform/os/Os.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorDisplay.h"
#include "platform/ui/NotBuilt.h"

#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv::attendance {

void TForm5000A::createMenus()
{
    using F = TForm5000A;

    Clockdatamenu1 = pageMenu(QStringLiteral("Clock_data_menu"), [this] { showPage(ClockDataPage); });
    QMenu *clock = Clockdatamenu1;
    addLoadItems(clock, &F::ResetAllDataClick, &F::FillNamesClick);
    menuItem(clock, QStringLiteral("Import CSV File Format"), &F::ImportCSVFileFormat1Click);
    addRunItems(
        clock, [this] { showPage(ClockDataPage); }, &F::TrimClick,
        [this] { showPage(ProcedurePage, DateTimePicker2); });
    menuItem(clock, QStringLiteral("Reset &Counter"), &F::ResetCounterClick);
    addHistoryMenu<F>(clock);

    Attendancemenu1 = pageMenu(QStringLiteral("Attendance_menu"), [this] { showPage(AttendancePage); });
    QMenu *attendance = Attendancemenu1;
    menuItem(attendance, QStringLiteral("Autocreate clock number"), &F::Autocreateclocknumber1Click);
    menuItem(attendance, QStringLiteral("Autocreate Mobile number as clock number"),
             &F::AutocreateMobilenumberasclocknumber1Click);
    addHoursItems(attendance, &F::BitBtn21Click);
    menuItem(attendance, QStringLiteral("Clear attendance from date"), &F::ClearAttendanceClick);
    addCoinItems(attendance);
    menuItem(attendance, QStringLiteral("Remove Double Clockings"), &F::RemoveRegisterDoublesClick);
    menuItem(attendance, QStringLiteral("Save Clock Data"), &F::PDFDetail1Click);

    connect(MainMenu1->addAction(QStringLiteral("Detail")), &QAction::triggered, this,
            [this] { showPage(DetailPage); });
    QMenu *setup = pageMenu(QStringLiteral("Setup"), [this] { showPage(GeneralSetupPage); });
    EditTable1 = menuItem(setup, QStringLiteral("EditTable"), &F::EditTable1Click);
    createImportMenu();
}

QWidget *TForm5000A::mobileSetupPage()
{
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    Edit11 = edit(QStringLiteral("Edit11"));
    Edit12 = edit(QStringLiteral("Edit12"));
    Edit13 = edit(QStringLiteral("Edit13"));
    form->addRow(QStringLiteral("Authorised download Filename"), Edit11);
    form->addRow(QStringLiteral("Reference Latitude :"), Edit12);
    form->addRow(QStringLiteral("Reference Longitude :"), Edit13);
    return page;
}

QWidget *TForm5000A::clockManualsPage()
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    const std::pair<const char *, const char *> manuals[] = {
        {"5000A Mounted Scanner", "5000A_MountedScanner.pdf"},
        {"5000A Portable Scanner", "5000A_PortableScanner.pdf"},
        {"FA7000 Facial Scanner", "FA7000_FacialScanner.pdf"},
    };
    for (const auto &[caption, file] : manuals) {
        auto *b = new QPushButton(QString::fromLatin1(caption));
        const QString name = QString::fromLatin1(file);
        connect(b, &QPushButton::clicked, this, [this, name] { openManual(name); });
        ManualButtons.push_back(b);
        column->addWidget(b);
    }
    auto *battery = new QPushButton(QStringLiteral("Replace Time Battery"));
    connect(battery, &QPushButton::clicked, this, [] { ui::notBuiltYet(QStringLiteral("Replace Time Battery")); });
    column->addWidget(battery);
    column->addStretch();
    return page;
}

bool TForm5000A::openManual(const QString &fileName)
{
    const QString path = QDir(data::ProgramFolder).filePath(fileName);
    return QFile::exists(path) && os::OpenWithDesktop(path);
}

}  // namespace kv::attendance
