/*
 * Shows the confidential records of the employee picked on the first tab: warnings, commendations
 * and notes, each on its own tab, with a photo column beside them. The tables belong to the data
 * module, so the dialog opens them in FormShow, called from its constructor, and closes them in
 * FormClose, which runs from done() or, failing that, from the destructor. The flag m_closed keeps
 * that close from running twice. Removal works outside the displayed tables, through cursors of
 * its own, and then refreshes what is on screen.
 */
#include "personnel/Krim.h"

#include "data/Unitdata.h"
#include "employees/EmployeeReports.h"
#include "personnel/PersonnelControls.h"
#include "platform/store/Database.h"
#include "platform/store/Table.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorDisplay.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kv::personnel {

namespace {

using data::fd;

// FormShow and FormClose both take their list from here, so the same four tables are opened and
// closed. Each call goes through fd(), so the data module must still exist.
std::vector<store::Table *> confidentialTables()
{
    return {fd().Table12, fd().Table13, fd().Table14, fd().Table15};
}

// Any other answer than Yes, including dismissing the box, counts as no.
bool answeredYes(const QString &question)
{
    return ui::MessageDlg(question, ui::mtWarning, ui::mbYesNo) == ui::mrYes;
}

// Word wrap lets the long Afrikaans captions break over several lines instead of forcing the
// dialog wider. The label has no parent until a layout of the page takes it over.
QLabel *label(const QString &text)
{
    auto *l = new QLabel(text);
    l->setWordWrap(true);
    return l;
}

}  // namespace

// Walks each of the three tables from start to end with a cursor of its own and deletes the rows
// whose KlokNr equals the employee number. These cursors have no master link, so the result
// depends on the number passed in and not on the row current in the dialog.
void removeConfidentialRecords(int employee)
{
    store::Table &staff = *fd().Table12;
    // One transaction spans all three tables, and the commit comes after the last of them. An
    // exception on the way leaves the function before the commit is reached.
    store::Transaction transaction(staff.database());
    for (const char *name : {"WAARSKU", "AANPRYS", "PERSOPM"}) {
        store::Table rows;
        rows.SetDatabaseName(staff.DatabaseName());
        rows.SetTableName(QString::fromLatin1(name));
        rows.Open();
        // The loop header has no step because Delete itself brings the following record under the
        // cursor. With KlokNr 7, 7, 9 and employee 7, two Deletes run and then one Next passes the
        // 9; a Next after each Delete would skip the second 7.
        for (rows.First(); !rows.Eof();) {
            if (rows.FieldByName(QStringLiteral("KlokNr")).AsInteger() == employee)
                rows.Delete();
            else
                rows.Next();
        }
    }
    transaction.commit();
    // The rows were deleted through other cursors, so the tables behind the tabs have to read
    // their data again. This comes after the commit, and closed tables are left out, as the
    // function can also be called without the dialog.
    for (store::Table *shown : {fd().Table13, fd().Table14, fd().Table15})
        if (shown->Active())
            shown->Refresh();
}

// The controls are bound to their data sources first, and then the tables are opened, so the
// dialog already has its data before it is shown.
TTabbedKrimDlg::TTabbedKrimDlg(QWidget *parent) : ui::Form(parent)
{
    createControls();
    FormShow();
}

// Covers a dialog that is destroyed without having gone through done(). The close goes through
// ui::guarded because an exception leaving a destructor would end the program.
TTabbedKrimDlg::~TTabbedKrimDlg()
{
    if (!m_closed)
        ui::guarded(this, [this] { FormClose(); });
}

// Detaches the employee table from any master before opening, so that the list isn't narrowed to
// the detail rows of another table.
void TTabbedKrimDlg::FormShow()
{
    fd().Table12->SetMasterSource(nullptr);
    openTables(confidentialTables());
}

// The flag is set before the tables are closed, so a close that fails is not tried again by the
// destructor. The data module is tested first because confidentialTables() reads its members.
void TTabbedKrimDlg::FormClose()
{
    m_closed = true;
    if (data::Formdata)
        closeTables(confidentialTables());
}

// Accepting, rejecting and closing a Qt dialog all end here. The tables are closed while the
// controls still exist, and the result is passed on afterwards.
void TTabbedKrimDlg::done(int result)
{
    if (!m_closed)
        ui::guarded(this, [this] { FormClose(); });
    ui::Form::done(result);
}

// Builds the tab that steers the others, since its current row is the employee whose details they
// show. As on the other pages, the widgets are made without a parent; they get the page as parent
// once their layout is part of the page's layout.
QWidget *TTabbedKrimDlg::createEmployeesPage()
{
    store::DataSource *source = fd().DataSource12;
    DBGrid1 = grid(nullptr, QStringLiteral("DBGrid1"), source,
                   {{QStringLiteral("Nommer"), inLanguage("Nommer", "Number")},
                    {QStringLiteral("Van & voorletters"), inLanguage("Van & voorletters", "Last name and initials")}},
                   true);
    // Selecting whole rows makes plain which employee is current, and so whose records the remove
    // button will delete.
    DBGrid1->SetRowSelect(true);
    const Help text = help(nullptr, QStringLiteral("Memo1"),
                           QStringLiteral("Kies eers die betrokke werknemer op hierdie bladsy; die ander bladsye wys "
                                          "slegs die vertroulike rekords van die werknemer wat hier gekies is.\n\n"
                                          "ONTSLAG verwyder al die werknemer se waarskuwings, aanprysings en "
                                          "aantekeninge; die werknemer self bly in die personeellêer."));
    BitBtn1 = button(nullptr, QStringLiteral("BitBtn1"), inLanguage("Ontslag", "Remove"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(navigator(nullptr, QStringLiteral("DBNavigator1"), source, kBrowse));
    buttons->addStretch();
    buttons->addWidget(text.button);
    buttons->addWidget(BitBtn1);
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(text.text);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);
    return page;
}

QWidget *TTabbedKrimDlg::createWarningsPage()
{
    store::DataSource *source = fd().DataSource13;
    DBGrid2 = grid(nullptr, QStringLiteral("DBGrid2"), source,
                   {{QStringLiteral("Datum"), inLanguage("Datum", "Date")},
                    {QStringLiteral("Opmerking"), inLanguage("Opmerkings", "Remarks")},
                    {QStringLiteral("KlokNr"), inLanguage("Nommer", "Number"), true}},
                   false);
    DBGrid2->setToolTip(QStringLiteral("Meld o.a. die persoon  wat die verhoor gedoen het."));
    // Columns count from zero, so this is the remarks column, made about fifty average characters
    // wide in the grid's own font.
    DBGrid2->setColumnWidth(1, DBGrid2->fontMetrics().averageCharWidth() * 50);
    DBMemo1 = dbMemo(nullptr, QStringLiteral("DBMemo1"), source, QStringLiteral("Oortreding"));
    DBMemo1->setToolTip(QStringLiteral("Meld ook getuies en plek van oortreding"));
    DBMemo2 = dbMemo(nullptr, QStringLiteral("DBMemo2"), source, QStringLiteral("Dissiplinere stappe"));
    DBMemo2->setToolTip(QStringLiteral("Meld ook verdere voorwaardes"));
    BitBtn2 = button(nullptr, QStringLiteral("BitBtn2"), inLanguage("Uitdruk van almal", "Print all"));
    BitBtn3 = button(nullptr, QStringLiteral("BitBtn3"), inLanguage("Uitdruk van huidige persoon", "Print current employee"));
    auto *memos = new QGridLayout;
    memos->addWidget(label(inLanguage("Oortreding", "Wrong doing")), 0, 0);
    memos->addWidget(label(inLanguage(QString::fromUtf8("Dissiplinêre Stappe "), "Disciplinary steps")), 0, 1);
    memos->addWidget(DBMemo1, 1, 0);
    memos->addWidget(DBMemo2, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(navigator(nullptr, QStringLiteral("DBNavigator2"), source, kAllButtons));
    buttons->addStretch();
    buttons->addWidget(BitBtn2);
    buttons->addWidget(BitBtn3);
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(DBGrid2, 1);
    layout->addLayout(memos, 1);
    layout->addLayout(buttons);
    return page;
}

QWidget *TTabbedKrimDlg::createRewardsPage()
{
    store::DataSource *source = fd().DataSource14;
    DBGrid3 = grid(nullptr, QStringLiteral("DBGrid3"), source,
                   {{QStringLiteral("Datum"), inLanguage("Datum", "Date")},
                    {QStringLiteral("Prys"), inLanguage("Prys", "Reward")},
                    {QStringLiteral("KlokNr"), inLanguage("Nommer", "Number"), true}},
                   false);
    DBGrid3->setColumnWidth(1, DBGrid3->fontMetrics().averageCharWidth() * 50);
    DBMemo3 = dbMemo(nullptr, QStringLiteral("DBMemo3"), source, QStringLiteral("Aanprysing"));
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(DBGrid3, 1);
    layout->addWidget(label(inLanguage("Meer besonderhede tov aanprysing ontvang", "Details about reward")));
    layout->addWidget(DBMemo3, 1);
    layout->addWidget(navigator(nullptr, QStringLiteral("DBNavigator3"), source, kAllButtons), 0, Qt::AlignLeft);
    return page;
}

// Good and unacceptable behaviour of one day are two fields of the same record. Both memos
// therefore share one data source, and moving in the date grid changes them together.
QWidget *TTabbedKrimDlg::createNotesPage()
{
    store::DataSource *source = fd().DataSource15;
    DBGrid4 = grid(nullptr, QStringLiteral("DBGrid4"), source,
                   {{QStringLiteral("KlokNr"), inLanguage("KlokNr", "Number"), true},
                    {QStringLiteral("Datum"), inLanguage("Datum", "Date")}},
                   false);
    const QString creditText = QStringLiteral("Aantekening van werknemer wat hom in guns plaas.");
    // Used twice, as the tooltip of the debit memo and as the Afrikaans caption above it.
    const QString debitText = QStringLiteral(
        "Debiete - Vertroulike aantekening van werknemer waar sy prestasie onaanvaarbaar of swak was");
    DBMemo4 = dbMemo(nullptr, QStringLiteral("DBMemo4"), source, QStringLiteral("Krediete"));
    DBMemo4->setToolTip(creditText);
    DBMemo5 = dbMemo(nullptr, QStringLiteral("DBMemo5"), source, QStringLiteral("Debiete"));
    DBMemo5->setToolTip(debitText);
    SpeedButton2 = button(nullptr, QStringLiteral("SpeedButton2"), inLanguage("Druk Debiete", "Print debits"));
    SpeedButton3 = button(nullptr, QStringLiteral("SpeedButton3"), inLanguage("Druk Krediete", "Print credits"));
    auto *notes = new QVBoxLayout;
    notes->addWidget(label(inLanguage("Krediete - Aantekening van werknemer wat hom in guns plaas (op die betrokke dag).",
                                      "Credits - Notes about good behavious by employee")));
    notes->addWidget(DBMemo4, 1);
    notes->addWidget(label(inLanguage(debitText, "Debits - Notes about unexceptable behaviour by employee")));
    notes->addWidget(DBMemo5, 1);
    auto *columns = new QHBoxLayout;
    columns->addWidget(DBGrid4, 1);
    columns->addLayout(notes, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(navigator(nullptr, QStringLiteral("DBNavigator4"), source, kAllButtons));
    buttons->addStretch();
    buttons->addWidget(SpeedButton2);
    buttons->addWidget(SpeedButton3);
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(columns, 1);
    layout->addLayout(buttons);
    return page;
}

// The page builders also create the buttons, so the pages have to be built before the signals are
// connected below; until then the button members are null.
void TTabbedKrimDlg::createControls()
{
    setObjectName(QStringLiteral("TabbedKrimDlg"));
    SetCaption(inLanguage("VERTROULIKE INLIGTING TOV WERKNEMERS", "Confidential information about employees"));
    TabbedNotebook1 = new QTabWidget(this);
    TabbedNotebook1->setObjectName(QStringLiteral("TabbedNotebook1"));
    TabbedNotebook1->addTab(createEmployeesPage(), inLanguage("Werknemers", "Employees"));
    TabbedNotebook1->addTab(createWarningsPage(), inLanguage("Waarskuwings", "Warnings"));
    TabbedNotebook1->addTab(createRewardsPage(), inLanguage("Aanprysings", "Rewards"));
    TabbedNotebook1->addTab(createNotesPage(), inLanguage("Debiete/Krediete", "Debits/Credits"));
    const SideColumn side = sideColumn(this, fd().DataSource12, QStringLiteral("OK"));
    DBImage1 = side.photo;
    BitBtnOk = side.close;
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(TabbedNotebook1, 1);
    layout->addLayout(side.layout);
    resize(940, 600);

    using ui::connectGuarded;
    // Guarded connections pass the slots through the same error handling as the closing code, so
    // that a failing table operation is not thrown into Qt's event loop.
    connectGuarded(BitBtn1, &QPushButton::clicked, this, &TTabbedKrimDlg::BitBtn1Click);
    connectGuarded(BitBtn2, &QPushButton::clicked, this, &TTabbedKrimDlg::PrintAllClick);
    connectGuarded(BitBtn3, &QPushButton::clicked, this, &TTabbedKrimDlg::PrintCurrentClick);
    connectGuarded(SpeedButton2, &QPushButton::clicked, this, &TTabbedKrimDlg::SpeedButton2Click);
    connectGuarded(SpeedButton3, &QPushButton::clicked, this, &TTabbedKrimDlg::SpeedButton3Click);
    connectGuarded(BitBtnOk, &QPushButton::clicked, this, [this] { SetModalResult(ui::mrOk); });
}

// Asks twice before deleting. The second question appears only after a Yes to the first, and a No
// to either one leaves the records alone. An empty employee table returns early, as there is no
// current number to read.
void TTabbedKrimDlg::BitBtn1Click()
{
    store::Table &staff = *fd().Table12;
    if (staff.IsEmpty())
        return;
    if (!answeredYes(QStringLiteral("Werknemer word ontslaan - verwyder alle rekords op die blad ?"))
        || !answeredYes(QStringLiteral("LAASTE WAARSKYWING - verwyder alle rekords op die blad ?")))
        return;
    removeConfidentialRecords(staff.FieldByName(QStringLiteral("Nommer")).AsInteger());
}

void TTabbedKrimDlg::SpeedButton2Click()
{
    // The flag chooses the field side of the notes: false for the debits, true for the credits in
    // SpeedButton3Click.
    employees::behaviourNotesCommand(fd(), false);
}

void TTabbedKrimDlg::SpeedButton3Click()
{
    employees::behaviourNotesCommand(fd(), true);
}

void TTabbedKrimDlg::PrintAllClick()
{
    // True prints the warnings of all employees, false those of the current one only.
    employees::warningsReportCommand(fd(), true);
}

void TTabbedKrimDlg::PrintCurrentClick()
{
    employees::warningsReportCommand(fd(), false);
}

}  // namespace kv::personnel
