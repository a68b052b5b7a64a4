// Paging one employee's pay sheet back through the posted periods and
// forward again to the current one. While a posted period is on show the
// form's pay-sheet data source shows the posted copy (`Table3`, which
// follows the calendar row), read-only and held to the browsed employee, so
// that a period in which that employee has no posted pay sheet shows an
// empty record and a note instead of somebody else's pay sheet; the parts of
// the form that would change current data are hidden or disabled.

#include "paysheet/Bstate.h"

#include "data/Globals.h"
#include "data/Unitdata.h"
#include "paysheet/PaySheetWalk.h"
#include "platform/store/DataSource.h"
#include "platform/store/Table.h"
#include "platform/ui/DataControls.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace kv::paysheet {

namespace {

using data::fd;

int currentPeriod()
{
    store::Table &company = *fd().Tablemagt;
    company.First();
    return company.FieldByName(QStringLiteral("Periode")).AsInteger();
}

// Moves the calendar one row and gives the period it stands on; at either
// end it stays where it is.
int stepCalendar(int direction)
{
    store::Table &calendar = *fd().Table6;
    if (direction < 0)
        calendar.Prior();
    else
        calendar.Next();
    return calendar.FieldByName(QStringLiteral("Periodenr")).AsInteger();
}

QString employeeFilter(int employee)
{
    return QStringLiteral("Nommer = %1").arg(employee);
}

}  // namespace

bool TFormbstaat::Browsing() const
{
    return PreviousPeriodMode;
}

void TFormbstaat::SpeedButton36Click()
{
    const int current = currentPeriod();
    if (!Browsing()) {
        store::Table &sheets = *fd().Table16;
        commitTypedValue();
        if (sheets.State() == store::DataSetState::Edit || sheets.State() == store::DataSetState::Insert)
            sheets.Post();
        if (sheets.IsEmpty())
            return;
        const int employee = sheetNumber(sheets);
        const int period = stepCalendar(-1);
        if (current > period)
            startBrowsing(employee, period);
        return;
    }
    const int period = stepCalendar(-1);
    if (current > period)
        showPostedSheet(period);
}

void TFormbstaat::SpeedButton35Click()
{
    if (!Browsing())
        return;
    const int current = currentPeriod();
    const int period = stepCalendar(1);
    if (period < current)
        showPostedSheet(period);
    else
        stopBrowsing();
}

void TFormbstaat::VorigePeriode1Click()
{
    SpeedButton36Click();
}

void TFormbstaat::VolgendePeriode1Click()
{
    SpeedButton35Click();
}

void TFormbstaat::startBrowsing(int employee, int period)
{
    data::TFormdata &m = fd();
    store::Table &posted = *m.Table3;
    m_browsedEmployee = employee;
    m.Table12->Close();
    m.Table16->Close();
    posted.Close();
    posted.SetReadOnly(true);
    posted.SetFilter(employeeFilter(employee));
    posted.SetFiltered(true);
    m.DataSource16->SetDataSet(&posted);
    posted.Open();
    PreviousPeriodMode = true;
    setBrowsingFace(true);
    showPostedSheet(period);
}

void TFormbstaat::stopBrowsing()
{
    data::TFormdata &m = fd();
    store::Table &posted = *m.Table3;
    posted.Close();
    posted.SetFiltered(false);
    posted.SetFilter(QString());
    posted.SetReadOnly(false);
    m.DataSource16->SetDataSet(m.Table16);
    m.Table16->Open();
    m.Table12->Open();
    m.Table16->Locate(QStringLiteral("Nommer"), m_browsedEmployee);
    PreviousPeriodMode = false;
    setBrowsingFace(false);
}

// `Table3` follows the calendar row already; the note says what is shown.
void TFormbstaat::showPostedSheet(int period)
{
    store::Table &posted = *fd().Table3;
    posted.First();
    const bool english = data::mainWindow().Eng();
    // Nothing of this employee to print in a period without their sheet.
    BitBtn23->setEnabled(!posted.IsEmpty());
    if (posted.IsEmpty())
        BrowseNote->setText(
            (english ? QStringLiteral("Period %1: no pay sheet of %2") : QStringLiteral("Periode %1: geen betaalstaat vir %2 nie"))
                .arg(period)
                .arg(m_browsedEmployee));
    else
        BrowseNote->setText((english ? QStringLiteral("Period %1 (posted)") : QStringLiteral("Periode %1 (gepos)"))
                                .arg(period));
}

// The pages and commands that would change current data go while a posted
// period is on show, and the edits of fields the posted copy does not keep
// let go of them.
void TFormbstaat::setBrowsingFace(bool browsing)
{
    if (browsing) {
        QPalette red = Panel8->palette();
        red.setColor(QPalette::Window, Qt::red);
        Panel8->setPalette(red);
    } else {
        Panel8->setPalette(QPalette());
    }
    for (QWidget *page : {TabSheet2, TabSheet13, TabSheet10, TabSheet3, TabSheet12, TabSheet11, TabSheet22, TabSheet39})
        PageControl1->setTabVisible(PageControl1->indexOf(page), !browsing);
    for (const char *name : {"SPOED1", "VERWERK1", "EXIT1"})
        if (QAction *action = findChild<QAction *>(QString::fromLatin1(name)))
            action->setEnabled(!browsing);
    if (QAction *menu = findChild<QAction *>(QStringLiteral("MENU1")); menu && !browsing)
        menu->setEnabled(true);
    if (QAction *rebuild = findChild<QAction *>(QStringLiteral("RebuildHistoryfromPaysheets1")))
        rebuild->setEnabled(browsing);
    holdCurrentCommands(browsing);
    for (QWidget *command : std::initializer_list<QWidget *>{BitBtn1, BitBtn5, BPButton, SpeedButton61})
        command->setEnabled(!browsing);
    DBText2->setVisible(!browsing);
    BitBtn23->setEnabled(browsing);
    BrowseNote->setVisible(browsing);
    store::DataSource *registrations = browsing ? fd().DataSource16 : fd().DataSource12;
    for (ui::DBComboBox *box : {DBComboBox1, DBComboBox2, DBComboBox3})
        box->SetDataSource(registrations);
    if (browsing)
        releaseFieldsNotPosted();
    else
        rebindReleasedFields();
}

// The current pay sheets are closed while a posted period is on show, so
// the commands of the menus that work on them wait until the clerk pages
// forward again; only the paging and the history's rebuild stay.
void TFormbstaat::holdCurrentCommands(bool browsing)
{
    if (!browsing) {
        for (QAction *command : std::as_const(m_heldCommands))
            command->setEnabled(true);
        m_heldCommands.clear();
        return;
    }
    QList<QAction *> commands;
    for (const char *name : {"MENU1", "Report1"})
        if (QAction *top = findChild<QAction *>(QString::fromLatin1(name)); top && top->menu())
            commands += top->menu()->actions();
    if (QAction *setup = findChild<QAction *>(QStringLiteral("Setup1")))
        commands << setup;
    for (QAction *command : std::as_const(commands)) {
        if (command->isSeparator() || !command->isEnabled() ||
            command->objectName() == QLatin1String("RebuildHistoryfromPaysheets1"))
            continue;
        command->setEnabled(false);
        m_heldCommands << command;
    }
}

void TFormbstaat::releaseFieldsNotPosted()
{
    store::Table &posted = *fd().Table3;
    for (ui::DBEdit *edit : BetaalPanel->findChildren<ui::DBEdit *>()) {
        if (edit->DataSource() != fd().DataSource16 || edit->DataField().isEmpty() ||
            posted.FindField(edit->DataField()))
            continue;
        m_releasedFields.append({edit, edit->DataField()});
        edit->SetDataField(QString());
        edit->setEnabled(false);
    }
}

void TFormbstaat::rebindReleasedFields()
{
    for (const auto &[edit, field] : std::as_const(m_releasedFields)) {
        edit->SetDataField(field);
        edit->setEnabled(true);
    }
    m_releasedFields.clear();
}

}  // namespace kv::paysheet
