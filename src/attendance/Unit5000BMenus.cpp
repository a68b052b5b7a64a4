// The second clock form's menu bar: its entries open the pages, put the
// focus on the date and clock-number boxes and run the buttons' commands;
// the coin clock's download and the coin reader's commands through the
// clock reader (ClockDriver.h, ClockFormSteps.h).

#include "attendance/Unit5000B.h"

#include "attendance/ClockFormSteps.h"
#include "platform/ui/ErrorDisplay.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>

namespace kv::attendance {

namespace {

using Handler = void (TForm5000B::*)();

QAction *item(TForm5000B *form, QMenu *menu, const QString &caption, Handler handler)
{
    QAction *action = menu->addAction(caption);
    ui::connectGuarded(action, &QAction::triggered, form, handler);
    return action;
}

}  // namespace

void TForm5000B::createMenus()
{
    using F = TForm5000B;
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));

    QMenu *clock = MainMenu1->addMenu(QStringLiteral("Clock_data_menu"));
    clock->setObjectName(QStringLiteral("Clockdata1"));
    connect(clock, &QMenu::aboutToShow, this, [this] { Clockdata1Click(); });
    item(this, clock, QStringLiteral("&Reset all data"), &F::BitBtn4Click);
    item(this, clock, QStringLiteral("&Download from flashdrive"), &F::BitBtn1Click);
    item(this, clock, QStringLiteral("&Load from clockdata harddisk"), &F::BitBtn11Click);
    item(this, clock, QStringLiteral("&Fill names"), &F::BitBtn2Click);
    item(this, clock, QStringLiteral("Remove do&uble clockings"), &F::BitBtn13Click);
    QMenu *toDate = clock->addMenu(QStringLiteral("Reset to date"));
    item(this, toDate, QStringLiteral("Select TO date"), &F::SelectTOdate1Click);
    item(this, toDate, QStringLiteral("Reset to date"), &F::BitBtn10Click);
    item(this, clock, QStringLiteral("Reset and &Process"), &F::BitBtn3Click);
    QMenu *fromDate = clock->addMenu(QStringLiteral("Process sel. Data"));
    item(this, fromDate, QStringLiteral("Select FROM date"), &F::SelectFROMdate1Click);
    item(this, fromDate, QStringLiteral("Process sel. data"), &F::BitBtn9Click);
    QMenu *history = clock->addMenu(QStringLiteral("E&xport clock history to Excel"));
    item(this, history, QStringLiteral("Enter FROM clock number"), &F::EnterFROMclocknumber1Click);
    item(this, history, QStringLiteral("Enter TO clock number"), &F::EnterTOclocknumber1Click);
    item(this, history, QStringLiteral("Filter"), &F::Filter1Click);
    item(this, history, QStringLiteral("Export to Excel"), &F::Button1Click);

    QMenu *attendance = MainMenu1->addMenu(QStringLiteral("Attendance_menu"));
    attendance->setObjectName(QStringLiteral("Attendance1"));
    connect(attendance, &QMenu::aboutToShow, this, [this] { Attendance1Click(); });
    item(this, attendance, QStringLiteral("Autocreate clock number"), &F::Autocreateclocknumber1Click);
    item(this, attendance, QStringLiteral("Determine working an overtime hours and deduct lunch hours"),
         &F::Calcworkinghours1Click);
    item(this, attendance, QStringLiteral("Determine overtime after working the full time"),
         &F::Determineovertimeafterworkingthefulltime1Click);
    item(this, attendance, QStringLiteral("Reset attendance register of all"), &F::BitBtn5Click);
    item(this, attendance, QStringLiteral("Reset attendance register of current person - NO WARNING"),
         &F::BitBtn6Click);
    item(this, attendance, QStringLiteral("ReadCoin and place in Magneetnr"), &F::ReadCoin1Click)
        ->setObjectName(QStringLiteral("ReadCoin1"));
    item(this, attendance, QStringLiteral("Read Coin and place in Alfanr"), &F::ReadCoin2Click)
        ->setObjectName(QStringLiteral("ReadCoin2"));

    ui::connectGuarded(MainMenu1->addAction(QStringLiteral("Detail")), &QAction::triggered, this, &F::Detail1Click);
    QMenu *setup = MainMenu1->addMenu(QStringLiteral("Setup"));
    setup->setObjectName(QStringLiteral("Setup1"));
    connect(setup, &QMenu::aboutToShow, this, [this] { Setup1Click(); });
    item(this, setup, QStringLiteral("EditTable"), &F::EditTable1Click);
    connect(MainMenu1->addAction(QStringLiteral("E&xit")), &QAction::triggered, this,
            [this] { SetModalResult(ui::mrCancel); });
}

void TForm5000B::showPage(QWidget *page, QWidget *focus)
{
    PageControl1->setCurrentWidget(page);
    if (focus)
        focus->setFocus();
}

void TForm5000B::Clockdata1Click()
{
    showPage(TabSheet1);
}

void TForm5000B::Attendance1Click()
{
    showPage(TabSheet2);
}

void TForm5000B::Detail1Click()
{
    showPage(TabSheet3);
}

void TForm5000B::Setup1Click()
{
    showPage(TabSheet4);
}

void TForm5000B::SelectTOdate1Click()
{
    showPage(TabSheet1, DateTimePicker1);
}

void TForm5000B::SelectFROMdate1Click()
{
    showPage(TabSheet1, DateTimePicker2);
}

void TForm5000B::EnterFROMclocknumber1Click()
{
    showPage(TabSheet1, Edit7);
}

void TForm5000B::EnterTOclocknumber1Click()
{
    showPage(TabSheet1, Edit9);
}

void TForm5000B::Filter1Click()
{
    showPage(TabSheet1, CheckBox7);
}

// ---------------------------------------------------------------- coin reader

void TForm5000B::Button2Click()
{
    // Each failure (no reader, a library refused or failing, no records, a
    // bad line) raises its own message and nothing is imported.
    tookPunches(takeCoinRecords(tables()));
}

void TForm5000B::ReadCoin1Click()
{
    readCoinInto(tables().sheets, QStringLiteral("Magneetnr"));
}

void TForm5000B::ReadCoin2Click()
{
    readCoinInto(tables().sheets, QStringLiteral("Alfanommer"));
}

}  // namespace kv::attendance
