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

namespace kv::attendance {

void TForm5000B::createMenus()
{
    using F = TForm5000B;
    QMenu *clock = pageMenu(QStringLiteral("Clock_data_menu"), [this] { Clockdata1Click(); });
    clock->setObjectName(QStringLiteral("Clockdata1"));
    addLoadItems(clock, &F::BitBtn4Click, &F::BitBtn2Click);
    addRunItems(
        clock, [this] { SelectTOdate1Click(); }, &F::BitBtn10Click, [this] { SelectFROMdate1Click(); });
    addHistoryMenu<F>(clock);

    QMenu *attendance = pageMenu(QStringLiteral("Attendance_menu"), [this] { Attendance1Click(); });
    attendance->setObjectName(QStringLiteral("Attendance1"));
    menuItem(attendance, QStringLiteral("Autocreate clock number"), &F::Autocreateclocknumber1Click);
    addHoursItems(attendance, &F::Determineovertimeafterworkingthefulltime1Click);
    addCoinItems(attendance);

    ui::connectGuarded(MainMenu1->addAction(QStringLiteral("Detail")), &QAction::triggered, this, &F::Detail1Click);
    QMenu *setup = pageMenu(QStringLiteral("Setup"), [this] { Setup1Click(); });
    setup->setObjectName(QStringLiteral("Setup1"));
    menuItem(setup, QStringLiteral("EditTable"), &F::EditTable1Click);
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

}  // namespace kv::attendance
