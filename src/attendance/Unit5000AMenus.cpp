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
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kv::attendance {

namespace {

using Handler = void (TForm5000A::*)();

}  // namespace

QAction *TForm5000A::menuItem(QMenu *menu, const QString &caption, Handler handler)
{
    QAction *action = menu->addAction(caption);
    ui::connectGuarded(action, &QAction::triggered, this, handler);
    return action;
}

void TForm5000A::showTab(QWidget *page)
{
    PageControl1->setCurrentWidget(page);
}

void TForm5000A::createMenus()
{
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    using F = TForm5000A;

    Clockdatamenu1 = MainMenu1->addMenu(QStringLiteral("Clock_data_menu"));
    QMenu *clock = Clockdatamenu1;
    connect(clock, &QMenu::aboutToShow, this, [this] { showTab(ClockDataPage); });
    menuItem(clock, QStringLiteral("&Reset all data"), &F::ResetAllDataClick);
    menuItem(clock, QStringLiteral("&Download from flashdrive"), &F::BitBtn1Click);
    menuItem(clock, QStringLiteral("&Load from clockdata harddisk"), &F::BitBtn11Click);
    menuItem(clock, QStringLiteral("&Fill names"), &F::FillNamesClick);
    menuItem(clock, QStringLiteral("Import CSV File Format"), &F::ImportCSVFileFormat1Click);
    menuItem(clock, QStringLiteral("Remove do&uble clockings"), &F::BitBtn13Click);
    QMenu *toDate = clock->addMenu(QStringLiteral("Reset to date"));
    connect(toDate->addAction(QStringLiteral("Select TO date")), &QAction::triggered, this,
            [this] { showTab(ClockDataPage); });
    menuItem(toDate, QStringLiteral("Reset to date"), &F::TrimClick);
    menuItem(clock, QStringLiteral("Reset and &Process"), &F::BitBtn3Click);
    QMenu *fromDate = clock->addMenu(QStringLiteral("Process sel. Data"));
    connect(fromDate->addAction(QStringLiteral("Select FROM date")), &QAction::triggered, this, [this] {
        showTab(ProcedurePage);
        DateTimePicker2->setFocus();
    });
    menuItem(fromDate, QStringLiteral("Process sel. data"), &F::BitBtn9Click);
    menuItem(clock, QStringLiteral("Reset &Counter"), &F::ResetCounterClick);
    QMenu *history = clock->addMenu(QStringLiteral("E&xport clock history to Excel"));
    menuItem(history, QStringLiteral("Enter FROM clock number"), &F::EnterFROMclocknumber1Click);
    menuItem(history, QStringLiteral("Enter TO clock number"), &F::EnterTOclocknumber1Click);
    menuItem(history, QStringLiteral("Filter"), &F::Filter1Click);
    menuItem(history, QStringLiteral("Export to Excel"), &F::Button1Click);

    Attendancemenu1 = MainMenu1->addMenu(QStringLiteral("Attendance_menu"));
    QMenu *attendance = Attendancemenu1;
    connect(attendance, &QMenu::aboutToShow, this, [this] { showTab(AttendancePage); });
    menuItem(attendance, QStringLiteral("Autocreate clock number"), &F::Autocreateclocknumber1Click);
    menuItem(attendance, QStringLiteral("Autocreate Mobile number as clock number"),
             &F::AutocreateMobilenumberasclocknumber1Click);
    menuItem(attendance, QStringLiteral("Determine working an overtime hours and deduct lunch hours"),
             &F::Calcworkinghours1Click);
    menuItem(attendance, QStringLiteral("Determine overtime after working the full time"), &F::BitBtn21Click);
    menuItem(attendance, QStringLiteral("Reset attendance register of all"), &F::BitBtn5Click);
    menuItem(attendance, QStringLiteral("Reset attendance register of current person - NO WARNING"), &F::BitBtn6Click);
    menuItem(attendance, QStringLiteral("Clear attendance from date"), &F::ClearAttendanceClick);
    menuItem(attendance, QStringLiteral("ReadCoin and place in Magneetnr"), &F::ReadCoin1Click);
    menuItem(attendance, QStringLiteral("Read Coin and place in Alfanr"), &F::ReadCoin2Click);
    menuItem(attendance, QStringLiteral("Remove Double Clockings"), &F::RemoveRegisterDoublesClick);
    menuItem(attendance, QStringLiteral("Save Clock Data"), &F::PDFDetail1Click);

    connect(MainMenu1->addAction(QStringLiteral("Detail")), &QAction::triggered, this, [this] { showTab(DetailPage); });
    QMenu *setup = MainMenu1->addMenu(QStringLiteral("Setup"));
    connect(setup, &QMenu::aboutToShow, this, [this] { showTab(GeneralSetupPage); });
    EditTable1 = menuItem(setup, QStringLiteral("EditTable"), &F::EditTable1Click);
    connect(MainMenu1->addAction(QStringLiteral("E&xit")), &QAction::triggered, this,
            [this] { SetModalResult(ui::mrCancel); });
    createImportMenu();
}

QWidget *TForm5000A::mobileSetupPage()
{
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    const auto line = [](const char *name) {
        auto *e = new QLineEdit;
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    Edit11 = line("Edit11");
    Edit12 = line("Edit12");
    Edit13 = line("Edit13");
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
