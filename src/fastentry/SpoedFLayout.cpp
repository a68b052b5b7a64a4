// The fast-entry form's frame: the filter bar, the account bar and the
// buttons above the pages, the bottom bar, the right-click menus and the
// connections of the handlers. The pages are laid out in SpoedFPages.cpp.

#include "fastentry/SpoedF.h"

#include "data/Unitdata.h"
#include "fastentry/SpoedFControls.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/ErrorDisplay.h"
#include "platform/ui/ProgressForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kv::fastentry {

using namespace controls;

namespace {

// Builds the form's frame around the pages, gives each grid its right-click menu and connects
// signals and keys to the handlers. createControls runs the steps in order: the bars, pages and
// bottom bar come first, because createMenus, connectHandlers and installKeyAction use the control
// pointers those steps fill. Mouse actions arrive through guarded signal connections. The function
// keys arrive through eventFilter, which passes them to keyAction for controls marked by
// installKeyAction. The same filter keeps the exit button at the right edge of the bottom bar.
const QString kLegend = QStringLiteral(
    "F3 = Numeries     F4 = Alfabeties    F5 = Vorige bladsy       F6 = Volgende bladsy       F7 = Soek volgens no ");

// QComboBox selects the first item as soon as items are added to an empty list, so the index is
// set back to -1 afterwards. The list then starts with no choice and an empty current text, which
// is also what filterBar reads until the user picks something.
QComboBox *pickList(const QString &name, const QStringList &items = {})
{
    auto *list = named(new QComboBox, name);
    list->addItems(items);
    list->setCurrentIndex(-1);
    return list;
}

}  // namespace

void TSpoedForm::createControls()
{
    setObjectName(QStringLiteral("SpoedForm"));
    SetCaption(QStringLiteral("Spoed Inskrywings"));

    auto *top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(createFilterBar(), 3);
    top->addWidget(createAccountBar(), 2);

    ProgressBar2 = named(new ui::ProgressBar, QStringLiteral("ProgressBar2"));
    // A hidden widget takes no room in a QVBoxLayout, so the pages move down only while the
    // progress bar is shown.
    ProgressBar2->hide();
    // The tab widget must exist before createPages. Its currentChanged signal is connected only
    // later, in connectHandlers, so adding the first page does not call pageChanged.
    PageControl1 = named(new QTabWidget, QStringLiteral("PageControl1"));
    createPages();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(3);
    layout->addLayout(top);
    layout->addWidget(ProgressBar2);
    // The stretch of 1 gives the pages the spare height; the other rows have no stretch of their
    // own.
    layout->addWidget(PageControl1, 1);
    layout->addWidget(createBottomBar());

    createMenus();
    connectHandlers();
    // This comes last because it installs the event filter on controls from every part of the
    // form, including the pages and the bottom bar.
    installKeyAction();
}

QWidget *TSpoedForm::createFilterBar()
{
    auto *bar = named(new QGroupBox(QStringLiteral("Filters")), QStringLiteral("GroupBox1"));
    bar->setToolTip(QStringLiteral(
        "Verwerkings by spoedinskrywings sal net gedoen word vir persone volgens filters hierbo geselekteer"));
    CheckBox1 = named(new QCheckBox(QStringLiteral("Workgroup")), QStringLiteral("CheckBox1"));
    CheckBox2 = named(new QCheckBox(QStringLiteral("Pay group")), QStringLiteral("CheckBox2"));
    CheckBox3 = named(new QCheckBox(QStringLiteral("Gender")), QStringLiteral("CheckBox3"));
    CheckBox4 = named(new QCheckBox(QStringLiteral("Posnaam")), QStringLiteral("CheckBox4"));
    CheckBox5 = named(new QCheckBox(QStringLiteral("Betaal")), QStringLiteral("CheckBox5"));
    ComboBox4 = pickList(QStringLiteral("ComboBox4"));
    Edit1 = named(new QLineEdit, QStringLiteral("Edit1"));
    ComboBox1 = pickList(QStringLiteral("ComboBox1"), {QStringLiteral("Manlik"), QStringLiteral("Vroulik")});
    ComboBox2 = pickList(QStringLiteral("ComboBox2"));
    ComboBox3 = pickList(QStringLiteral("ComboBox3"), {QStringLiteral("Betaal"), QStringLiteral("Betaal nie")});

    auto *grid = new QGridLayout(bar);
    grid->setContentsMargins(4, 2, 4, 2);
    grid->setVerticalSpacing(2);
    // Each filter's check box stands beside the control that holds its value. The order here
    // decides the place in the grid, and the loop below counts to 5, so a sixth pair needs a new
    // bound as well as a free cell.
    const std::pair<QCheckBox *, QWidget *> pairs[] = {
        {CheckBox1, ComboBox4}, {CheckBox2, Edit1}, {CheckBox3, ComboBox1}, {CheckBox4, ComboBox2}, {CheckBox5, ComboBox3}};
    for (int i = 0; i < 5; ++i) {
        // Three pairs fit in a row and each takes two columns. For i = 4, CheckBox5 goes to row 1,
        // column 2, and ComboBox3 to row 1, column 3.
        grid->addWidget(pairs[i].first, i / 3, (i % 3) * 2);
        grid->addWidget(pairs[i].second, i / 3, (i % 3) * 2 + 1);
        pairs[i].second->setMinimumWidth(96);
    }
    // Five pairs leave the third place of the second row open, which is row 1, columns 4 and 5;
    // the hint fills exactly those two cells.
    grid->addWidget(note(QStringLiteral("See right click menu on each grid")), 1, 4, 1, 2);
    return bar;
}

QWidget *TSpoedForm::createAccountBar()
{
    auto *bar = named(new QWidget, QStringLiteral("Panel2"));
    // The list is created without accounts, so code that reads it must allow for an empty list
    // until it has been filled.
    RekList = named(new QComboBox, QStringLiteral("RekList"));
    RekList->setMaxVisibleItems(20);
    const QString selected = QStringLiteral("Slegs vir geselekteerde persone");
    BitBtn2 = button(QStringLiteral("BitBtn2"), QStringLiteral("Amount for all"), selected);
    BitBtn3 = button(QStringLiteral("BitBtn3"), QStringLiteral("Tariff for all"), selected);
    BitBtn1 = button(QStringLiteral("BitBtn1"), QStringLiteral("Carry balances to paysheet"));
    BitBtn4 = button(QStringLiteral("BitBtn4"), QStringLiteral("'Betaal'"));
    BitBtn5 = button(QStringLiteral("BitBtn5"), QStringLiteral("'Betaal nie'"));
    BitBtn6 = button(QStringLiteral("BitBtn6"), QStringLiteral("Omgekeerd"));
    BitBtn9 = button(QStringLiteral("BitBtn9"), QStringLiteral("Import from Cloud"));
    Button1 = button(QStringLiteral("Button1"), QStringLiteral("Import from File"));
    Button2 = button(QStringLiteral("Button2"), QStringLiteral("Upload To Cloud"));

    // Columns 0 and 1 hold the account list and the actions beneath it, column 2 the three
    // 'Betaal' buttons, and column 3 the import and upload buttons. RekList and BitBtn1 span the
    // first two columns, so moving either affects both.
    auto *grid = new QGridLayout(bar);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(2);
    grid->addWidget(note(QStringLiteral("Only filtered persons will be processed")), 0, 0);
    grid->addWidget(note(QStringLiteral("Select desired account")), 0, 1);
    grid->addWidget(RekList, 1, 0, 1, 2);
    grid->addWidget(BitBtn2, 2, 0);
    grid->addWidget(BitBtn3, 2, 1);
    grid->addWidget(BitBtn1, 3, 0, 1, 2);
    grid->addWidget(BitBtn4, 0, 2);
    grid->addWidget(BitBtn5, 1, 2);
    grid->addWidget(BitBtn6, 2, 2);
    grid->addWidget(BitBtn9, 0, 3);
    grid->addWidget(Button1, 1, 3);
    grid->addWidget(Button2, 2, 3);
    return bar;
}

QWidget *TSpoedForm::createBottomBar()
{
    // The children of this panel are placed by hand, without a layout. The height is fixed at 34
    // so that the button fits: it starts at 4 and is 26 high, ending at 30.
    Panel1 = named(new QFrame, QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::StyledPanel);
    Panel1->setFixedHeight(34);
    KeyLegend = new QLabel(kLegend, Panel1);
    KeyLegend->move(6, 8);
    VoltooiButton = named(new QPushButton(QStringLiteral("&Uitgang"), Panel1), QStringLiteral("VoltooiButton"));
    VoltooiButton->resize(78, 26);
    // The x of 0 is provisional. Panel1Resize moves the button to the right edge at the panel's
    // first resize and keeps the y set here.
    VoltooiButton->move(0, 4);
    BitBtn7 = named(new QPushButton(QStringLiteral("F3 = Numeries"), Panel1), QStringLiteral("BitBtn7"));
    BitBtn8 = named(new QPushButton(QStringLiteral("F4  = Alfabeties"), Panel1), QStringLiteral("BitBtn8"));
    // Both buttons stay hidden, yet they are connected like the others. F3 and F4 do not depend on
    // them, because keyAction calls BitBtn7Click and BitBtn8Click directly.
    BitBtn7->hide();
    BitBtn8->hide();
    // This brings the panel's resize events to eventFilter. The panel does not get the spoedKeys
    // mark, so key presses on it start no key action.
    Panel1->installEventFilter(this);
    return Panel1;
}

// These are the same five grids that createMenus attaches to RegisterMenu, so a new register grid
// belongs in both lists. The pointers are usable only after createPages.
QList<ui::DBGrid *> TSpoedForm::registerGrids() const
{
    return {TGrid2, DBGrid3, DBGrid4, DBGrid6, DBGrid7};
}

// ---------------------------------------------------------------- menus

QAction *TSpoedForm::addAction(QMenu *menu, const QString &name, const QString &caption,
                               void (TSpoedForm::*handler)())
{
    QAction *action = menu->addAction(caption);
    // The object name is the key by which menuAction finds the item later. The caption can change
    // freely, but a changed name breaks such a lookup.
    action->setObjectName(name);
    ui::connectGuarded(action, &QAction::triggered, this, handler);
    return action;
}

// This form takes any callable, for items whose handler needs arguments, such as a week number;
// the member pointer form above suits handlers without arguments.
QAction *TSpoedForm::addAction(QMenu *menu, const QString &name, const QString &caption,
                               const std::function<void()> &handler)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(name);
    ui::connectGuarded(action, &QAction::triggered, this, handler);
    return action;
}

QAction *TSpoedForm::menuAction(const QString &name) const
{
    // The search goes through the submenus too, since each menu is a child of the form or of
    // another menu. It yields null for an unknown name and a single match for a repeated one, so
    // names should be unique. Items added without a name, such as the disabled ones, cannot be
    // found this way.
    return findChild<QAction *>(name);
}

void TSpoedForm::createMenus()
{
    using F = TSpoedForm;
    // The form is the parent, so it deletes the menu, and with it the submenus and their actions.
    RegisterMenu = named(new QMenu(this), QStringLiteral("PopupMenu1"));
    QMenu *reset = RegisterMenu->addMenu(QStringLiteral("Reset register"));
    addAction(reset, QStringLiteral("Alleweke1"), QStringLiteral("Reset all"), &F::Alleweke1Click);
    // The names follow no pattern, so they are listed and read by week - 1: week 6 is "Re1" and
    // week 8 is "Resetweek72". The list must keep as many entries as the loop has weeks.
    const QStringList resetNames{"Week11", "Week21", "Week31", "Week41", "Week51", "Re1", "Resetweek71", "Resetweek72"};
    for (int week = 1; week <= 8; ++week)
        addAction(reset, resetNames[week - 1], QStringLiteral("Reset week %1").arg(week),
                  [this, week] { ResetWeekClick(week); });
    QMenu *speed = RegisterMenu->addMenu(QStringLiteral("Speed entries"));
    const QStringList days{"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
    // Days count from 0 for Monday. In week 2 the item with d = 4 is named "Friday2" and calls
    // SpeedEntryClick(2, 4). The lambda copies week and d, because the loop variables are long
    // gone when the item is chosen.
    for (int week = 1; week <= 5; ++week) {
        QMenu *weekMenu = speed->addMenu(week == 5 ? QStringLiteral("Week5") : QStringLiteral("Week %1").arg(week));
        for (int d = 0; d < days.size(); ++d)
            addAction(weekMenu, QStringLiteral("%1%2").arg(days[d]).arg(week), days[d],
                      [this, week, d] { SpeedEntryClick(week, d); });
        // This entry has neither name nor handler and is only shown greyed out.
        weekMenu->addAction(QStringLiteral("As per setup"))->setEnabled(false);
    }
    QMenu *totals = RegisterMenu->addMenu(QStringLiteral("Calc totals"));
    // This names the submenu itself, a QMenu. menuAction looks for a QAction, so it does not
    // return this object under that name.
    totals->setObjectName(QStringLiteral("Calculation1"));
    addAction(totals, QStringLiteral("Overtimedaytotday1"), QStringLiteral("Overtime daily basis"),
              &F::Overtimedaytotday1Click);
    addAction(totals, QStringLiteral("Overtimeafterfullhours1"), QStringLiteral("Overtime after full hours"),
              &F::Overtimeafterfullhours1Click);
    addAction(totals, QStringLiteral("Deductlunchhours1"), QStringLiteral("Deduct lunch hours"),
              &F::Deductlunchhours1Click);
    addAction(totals, QStringLiteral("Specialcalculation1"), QStringLiteral("Special calculation"),
              &F::Specialcalculation1Click);
    addAction(totals, QStringLiteral("Addweek61"), QStringLiteral("Add week6 Special Calc"), &F::Addweek61Click);
    QMenu *post = RegisterMenu->addMenu(QStringLiteral("Post to paysheet"));
    post->setObjectName(QStringLiteral("Posttopayshee1"));
    addAction(post, QStringLiteral("Converthrstodays1"), QStringLiteral("Post and convert hrs to days"),
              &F::Converthrstodays1Click);
    addAction(post, QStringLiteral("Donotconverthrs1"), QStringLiteral("Post and do not convert hrs"),
              &F::Donotconverthrs1Click);
    addAction(post, QStringLiteral("SpecialPost1"), QStringLiteral("Special Post"), &F::SpecialPost1Click);
    QMenu *exports = RegisterMenu->addMenu(QStringLiteral("Export to Excel"));
    addAction(exports, QStringLiteral("Employeenamesandno1"), QStringLiteral("Numbers and Names"),
              &F::Employeenamesandno1Click);
    // The 3 is added after arg because "%13" would be read as place marker 13: "Week%13" with week
    // 2 would give "Week2" instead of "Week23". The trailing digit also keeps these names apart
    // from the reset items, such as "Week11".
    for (int week = 1; week <= 5; ++week)
        addAction(exports, QStringLiteral("Week%1").arg(week) + QLatin1Char('3'), QStringLiteral("Week %1").arg(week),
                  [this, week] { RegisterExportClick(week); });

    SetupDayMenu = named(new QMenu(this), QStringLiteral("PopupMenu2"));
    // Name and caption run opposite ways in this menu: the item named Thisdayisaholiday1 reads
    // "Change to a normal work day", and the other one reads "Change to a holiday". Check the
    // caption before looking one of them up by name.
    addAction(SetupDayMenu, QStringLiteral("Thisdayisaholiday1"), QStringLiteral("Change to a normal work day"),
              &F::Thisdayisaholiday1Click);
    addAction(SetupDayMenu, QStringLiteral("Changethisdayisnotaholiday1"), QStringLiteral("Change to a holiday"),
              &F::Changethisdayisnotaholiday1Click);

    PieceworkMenu = named(new QMenu(this), QStringLiteral("PopupMenu3"));
    addAction(PieceworkMenu, QStringLiteral("Fill1"), QStringLiteral("Fill PieceWHrs with a number"), &F::Fill1Click);

    QuantitiesMenu = named(new QMenu(this), QStringLiteral("PopupMenu4"));
    QMenu *quantities = QuantitiesMenu->addMenu(QStringLiteral("Paysheet quantities"));
    quantities->addAction(QString::fromUtf8("Dra oor vanaf personeell\u00EAer"))->setEnabled(false);
    // First and last record appear in five menus and share two handlers, which move the pay sheet
    // table Table16. Only the object names differ, so that each item can be found separately.
    addAction(QuantitiesMenu, QStringLiteral("Gaannaeerstereel1"), QStringLiteral("First record"), &F::firstRecord);
    addAction(QuantitiesMenu, QStringLiteral("Gaannadielaastereelvandietabel1"), QStringLiteral("Last record"),
              &F::lastRecord);
    QMenu *eti = QuantitiesMenu->addMenu(QStringLiteral("ETI Hrs - column"));
    addAction(eti, QStringLiteral("Fillcolumnwith1"), QStringLiteral("Fill column with specific account hours"),
              &F::Fillcolumnwith1Click);
    addAction(eti, QStringLiteral("MaakuregewerkHoev1Hoev2Hoev31"), QStringLiteral("Fill column with a number"),
              &F::MaakuregewerkHoev1Hoev2Hoev31Click);
    eti->addAction(QStringLiteral("Fill column with normal working hours plus overtime"))->setVisible(false);
    // The item is fully connected but hidden. addAction returns the action, which lets setVisible
    // follow directly, and the name keeps the item within reach of menuAction.
    addAction(eti, QStringLiteral("LeaveCalc"), QStringLiteral("Fill column with normal working hrs"),
              &F::LeaveCalcClick)
        ->setVisible(false);
    addAction(QuantitiesMenu, QStringLiteral("Exportpasheet1"), QStringLiteral("Export paysheet qty's to Excel"),
              &F::Exportpasheet1Click);

    TariffsMenu = named(new QMenu(this), QStringLiteral("PopupMenu5"));
    addAction(TariffsMenu, QStringLiteral("Verhoogtarief1metnbedrag1"), QStringLiteral("Increase tariff1 - add an amount"),
              &F::Verhoogtarief1metnbedrag1Click);
    addAction(TariffsMenu, QStringLiteral("Verhoogtarief1metnpersentasie1"),
              QStringLiteral("Increase tariff1 - percentage wise"), &F::Verhoogtarief1metnpersentasie1Click);
    addAction(TariffsMenu, QStringLiteral("Postariewenapersoneelleggerenopdateeroortydtariewe1"),
              QStringLiteral("Post new tariffs to personnel file and update overtime rates"),
              &F::Postariewenapersoneelleggerenopdateeroortydtariewe1Click);
    addAction(TariffsMenu, QStringLiteral("Gaannaeersteinskrywingvantabel1"), QStringLiteral("First record"),
              &F::firstRecord);
    addAction(TariffsMenu, QStringLiteral("Gaannalaasteinskrywingvantabel1"), QStringLiteral("Last record"),
              &F::lastRecord);
    addAction(TariffsMenu, QStringLiteral("WysigBetaalstatus1"), QStringLiteral("Change \"Betaal\" status"),
              &F::WysigBetaalstatus1Click);
    addAction(TariffsMenu, QStringLiteral("ExporttoExcel2"), QStringLiteral("Export tariffs to Excel"),
              &F::ExporttoExcel2Click);

    EarningsMenu = named(new QMenu(this), QStringLiteral("PopupMenu6"));
    addAction(EarningsMenu, QStringLiteral("ExportearningstoExcel1"), QStringLiteral("Export earnings to Excel"),
              &F::ExportearningstoExcel1Click);
    addAction(EarningsMenu, QStringLiteral("EarningsFirst"), QStringLiteral("First record"), &F::firstRecord);
    addAction(EarningsMenu, QStringLiteral("EarningsLast"), QStringLiteral("Last record"), &F::lastRecord);

    DeductionsMenu = named(new QMenu(this), QStringLiteral("PopupMenu7"));
    addAction(DeductionsMenu, QStringLiteral("ExportdeductionstoExcel1"), QStringLiteral("Export deductions to Excel"),
              &F::ExportdeductionstoExcel1Click);
    addAction(DeductionsMenu, QStringLiteral("DeductionsFirst"), QStringLiteral("First record"), &F::firstRecord);
    addAction(DeductionsMenu, QStringLiteral("DeductionsLast"), QStringLiteral("Last record"), &F::lastRecord);

    SummaryMenu = named(new QMenu(this), QStringLiteral("PopupMenu8"));
    addAction(SummaryMenu, QStringLiteral("ExporttoExcel3"), QStringLiteral("Export summary to Excel"),
              &F::ExporttoExcel3Click);
    addAction(SummaryMenu, QStringLiteral("SummaryFirst"), QStringLiteral("First record"), &F::firstRecord);
    addAction(SummaryMenu, QStringLiteral("SummaryLast"), QStringLiteral("Last record"), &F::lastRecord);

    LeaveMenu = named(new QMenu(this), QStringLiteral("PopupMenu9"));
    addAction(LeaveMenu, QStringLiteral("Resetpage1"), QStringLiteral("Reset page"), &F::Resetpage1Click);
    LeaveMenu->addAction(QStringLiteral("Determine absence"))->setEnabled(false);
    LeaveMenu->addAction(QStringLiteral("Determine leave increment - 1hr for every 17 hrs"))->setEnabled(false);
    addAction(LeaveMenu, QStringLiteral("ExporttoExcel4"), QStringLiteral("Export to Excel"), &F::ExporttoExcel4Click);

    // Each grid appears once, while a menu may serve several grids: the five register grids share
    // RegisterMenu. The pointers are copied into this table, so the grids must already have been
    // created.
    const std::pair<ui::DBGrid *, QMenu *> attached[] = {
        {TGrid2, RegisterMenu}, {DBGrid3, RegisterMenu}, {DBGrid4, RegisterMenu},   {DBGrid6, RegisterMenu},
        {DBGrid7, RegisterMenu}, {DBGrid5, SetupDayMenu}, {DBGrid8, PieceworkMenu}, {VGrid1, QuantitiesMenu},
        {TGrid1, TariffsMenu},  {VGrid2, EarningsMenu},   {AGrid1, DeductionsMenu}, {AGrid2, SummaryMenu},
        {DBGrid2, LeaveMenu}};
    for (const auto &[grid, menu] : attached) {
        // Qt sends this signal only for a widget whose context menu policy is
        // Qt::CustomContextMenu, so a grid added to the table needs that policy. For scroll areas
        // the position is relative to the viewport, hence the mapping through viewport(); mapping
        // through the grid itself would shift the menu by the headers and frame.
        connect(grid, &QWidget::customContextMenuRequested, this,
                [grid, menu](const QPoint &at) { menu->popup(grid->viewport()->mapToGlobal(at)); });
    }
}

// ---------------------------------------------------------------- handlers

void TSpoedForm::connectHandlers()
{
    using F = TSpoedForm;
    // toggled also fires when code changes a box. Button3Click relies on the same path when it
    // clears CheckBox5: the filters are applied and the sheets renumbered without a separate call.
    for (QCheckBox *box : {CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox5})
        ui::connectGuarded(box, &QCheckBox::toggled, this, &F::CheckBox1Click);
    // activated fires only on a choice by the user, so filling a list or setting its index from
    // code does not filter the tables again.
    for (QComboBox *list : {ComboBox4, ComboBox1, ComboBox2, ComboBox3})
        ui::connectGuarded(list, &QComboBox::activated, this, &F::CheckBox1Click);
    // editingFinished comes on Enter or when the box loses focus. Typing 12 therefore filters once
    // on 12, and not first on 1.
    ui::connectGuarded(Edit1, &QLineEdit::editingFinished, this, &F::CheckBox1Click);

    ui::connectGuarded(BitBtn1, &QPushButton::clicked, this, &F::BitBtn1Click);
    ui::connectGuarded(BitBtn2, &QPushButton::clicked, this, &F::BitBtn2Click);
    ui::connectGuarded(BitBtn3, &QPushButton::clicked, this, &F::BitBtn3Click);
    ui::connectGuarded(BitBtn4, &QPushButton::clicked, this, &F::BitBtn4Click);
    ui::connectGuarded(BitBtn5, &QPushButton::clicked, this, &F::BitBtn5Click);
    ui::connectGuarded(BitBtn6, &QPushButton::clicked, this, &F::BitBtn6Click);
    ui::connectGuarded(BitBtn7, &QPushButton::clicked, this, &F::BitBtn7Click);
    ui::connectGuarded(BitBtn8, &QPushButton::clicked, this, &F::BitBtn8Click);
    ui::connectGuarded(BitBtn9, &QPushButton::clicked, this, &F::BitBtn9Click);
    ui::connectGuarded(BitBtn10, &QPushButton::clicked, this, &F::BitBtn10Click);
    ui::connectGuarded(BitBtn11, &QPushButton::clicked, this, &F::BitBtn11Click);
    ui::connectGuarded(BitBtn14, &QPushButton::clicked, this, &F::BitBtn14Click);
    ui::connectGuarded(Button1, &QPushButton::clicked, this, &F::Button1Click);
    ui::connectGuarded(Button2, &QPushButton::clicked, this, &F::Button2Click);
    ui::connectGuarded(Button3, &QPushButton::clicked, this, &F::Button3Click);
    ui::connectGuarded(VoltooiButton, &QPushButton::clicked, this, &F::VoltooiButtonClick);
    ui::connectGuarded(CheckBox6, &QCheckBox::toggled, this, &F::CheckBox6Click);
    ui::connectGuarded(CheckBox7, &QCheckBox::toggled, this, &F::CheckBox7Click);
    ui::connectGuarded(CheckBox8, &QCheckBox::toggled, this, &F::CheckBox8Click);
    ui::connectGuarded(CheckBox9, &QCheckBox::toggled, this, &F::CheckBox9Click);
    // nextPage and previousPage change the index of the tab widget, so F5 and F6 reach pageChanged
    // through this connection just as a click on a tab does.
    ui::connectGuarded(PageControl1, &QTabWidget::currentChanged, this, &F::pageChanged);
}

// The controls on which F3 to F7 act; the piecework grid, the setup-day
// grid, the leave page's controls, the dismissal controls and the import
// and upload buttons have no key action.
void TSpoedForm::installKeyAction()
{
    QList<QWidget *> controls{TGrid2, DBGrid3, DBGrid4, DBGrid6, DBGrid7, VGrid1, TGrid1, VGrid2, AGrid1,
                              AGrid2, DBGrid2, DBGrid1, BitBtn2, BitBtn3, BitBtn1, BitBtn4, BitBtn5, BitBtn6,
                              BitBtn7, BitBtn8, Memo1, BitBtn10, Edit1, ComboBox4, ComboBox1, ComboBox2,
                              ComboBox3, CheckBox2, CheckBox3, CheckBox4, CheckBox5, BitBtn11, CheckBox1,
                              RekList, VoltooiButton};
    for (QWidget *control : controls) {
        // The mark tells eventFilter which controls take the function keys. It is needed besides
        // the filter itself, because Panel1 has the same filter installed for its resizing only.
        control->setProperty("spoedKeys", true);
        control->installEventFilter(this);
    }
}

bool TSpoedForm::eventFilter(QObject *watched, QEvent *event)
{
    // This stands before the test of m_created, so the exit button is also placed while the form
    // is still being set up. Returning false lets the panel carry out its own resize.
    if (watched == Panel1 && event->type() == QEvent::Resize) {
        Panel1Resize();
        return false;
    }
    // Key presses before the form is ready or after it has closed go to the base class, so no
    // handler works on the tables then.
    if (event->type() != QEvent::KeyPress || !m_created || m_closed)
        return ui::Form::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    // Edit1 is also in the marked list, so one key press passes through both steps. F3, for
    // example, has no text, so the digit check finds nothing to refuse and keyAction then handles
    // the key.
    if (watched == Edit1)
        ui::guarded(this, [&] { Edit1KeyPress(key->text()); });
    // A control without the property gives an invalid QVariant, which toBool reads as false.
    if (watched->property("spoedKeys").toBool())
        ui::guarded(this, [&] { keyAction(key->key()); });
    // The key is not consumed: the control still receives it, so typing and moving about in a grid
    // keep working.
    return false;
}

void TSpoedForm::Panel1Resize()
{
    // 85 is the button's width of 78 plus a margin of 7. In a panel 800 wide the button starts at
    // 715 and ends at 793.
    VoltooiButton->move(Panel1->width() - 85, VoltooiButton->y());
}

}  // namespace kv::fastentry
