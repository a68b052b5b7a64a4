// The pay-sheet form's menus and launchers, the setup panel's own handlers
// and the connections of every control's handler.
//
// The commands whose forms belong to work not built yet (the clock forms,
// the leave file, the labour costing) say so; every other command of the
// menus reaches its form or tool.

#include "paysheet/Bstate.h"
#include "paysheet/BstateControls.h"
#include "payrun/BonusBerekeningF.h"
#include "payrun/PostedCorrections.h"
#include "payrun/ProcessLaunch.h"

#include "data/Globals.h"
#include "data/TableRules.h"
#include "data/Unitdata.h"
#include "paysheet/LedgerCheck.h"
#include "paysheet/NamBankFile.h"
#include "paysheet/PayPeriods.h"
#include "paysheet/TaxCodeRefresh.h"
#include "platform/store/ClientDataSet.h"
#include "platform/store/Table.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorDisplay.h"
#include "platform/ui/NotBuilt.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateEdit>
#include <QEvent>
#include <QFrame>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

namespace kv::paysheet {

using controls::paintBase;

namespace {

constexpr QRgb kSilver = 0xC0C0C0;

using data::fd;

QString withoutAccelerator(QString caption)
{
    return caption.remove(QLatin1Char('&'));
}

bool inside(const QWidget *widget, const QWidget *container)
{
    return widget && container && (widget == container || container->isAncestorOf(widget));
}

// A form of another area, through the opener the creator handed over.
void openHandOpener(const std::function<void(QWidget *)> &opener, QWidget *parent, const QString &command)
{
    if (!opener) {
        ui::notBuiltYet(command);
        return;
    }
    opener(parent);
}

}  // namespace

// ---------------------------------------------------------------- menus

QMenu *TFormbstaat::addMenu(QMenu *parent, const QString &name, const QString &caption)
{
    QMenu *menu = parent ? parent->addMenu(caption) : MainMenu1->addMenu(caption);
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    return menu;
}

QAction *TFormbstaat::addCommand(QMenu *menu, const QString &name, const QString &caption,
                                 void (TFormbstaat::*handler)())
{
    QAction *action = menu ? menu->addAction(caption) : MainMenu1->addAction(caption);
    action->setObjectName(name);
    ui::connectGuarded(action, &QAction::triggered, this, handler);
    return action;
}

QAction *TFormbstaat::addOpener(QMenu *menu, const QString &name, const QString &caption,
                                const std::function<void(QWidget *)> &opener)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(name);
    ui::connectGuarded(action, &QAction::triggered, this,
                       [this, &opener, caption] { opener ? opener(this) : ui::notBuiltYet(caption); });
    return action;
}

QAction *TFormbstaat::addNotBuilt(QMenu *menu, const QString &name, const QString &caption)
{
    QAction *action = menu ? menu->addAction(caption) : MainMenu1->addAction(caption);
    action->setObjectName(name);
    const QString command = withoutAccelerator(caption);
    ui::connectGuarded(action, &QAction::triggered, this, [command] { ui::notBuiltYet(command); });
    return action;
}

void TFormbstaat::createMenus()
{
    using F = TFormbstaat;
    const bool english = data::mainWindow().Eng();
    QMenu *menu = addMenu(nullptr, QStringLiteral("MENU1"), QStringLiteral("MENU"));

    addCommand(menu, QStringLiteral("Spoedinskrywing1"), QStringLiteral("Speed entries and Leave"),
               &F::SpeedButton45Click)
        ->setShortcut(QKeySequence(Qt::Key_F4));
    QMenu *basic = addMenu(menu, QStringLiteral("Basieseloonprosedures1"), QStringLiteral("Basiese loon prosedures"));
    addCommand(basic, QStringLiteral("Belastingaanpassing1"), QStringLiteral("Belasting aanpassing"),
               &F::Belastingaanpassing1Click);
    addCommand(basic, QStringLiteral("EMailPaysheets1"), QStringLiteral("E-Mail Paysheets"), &F::EMailPaysheets1Click);
    addCommand(basic, QStringLiteral("CreatePDFPaysheets1"), QStringLiteral("Create PDF Paysheets"),
               &F::CreatePDFPaysheets1Click);
    addCommand(basic, QStringLiteral("OnthouomterugsteunvoorPos1"),
               QStringLiteral("Onthou om te rugsteun net voor Pos"), &F::OnthouomterugsteunvoorPos1Click);
    addCommand(basic, QStringLiteral("Bankoorplasings1"), QStringLiteral("Elektroniese bank oorplasing"),
               &F::BankoorplasingsClick);
    addCommand(basic, QStringLiteral("Stats1"), QStringLiteral("Bereken statistieke"), &F::Stats1Click);
    addPayslipMenu(basic, 0);
    QMenu *haskveld = addMenu(basic, QStringLiteral("HaskveldPieceWorkImport1"),
                              QStringLiteral("Haskveld PieceWork Import"));
    addCommand(haskveld, QStringLiteral("ImportFromFile1"), QStringLiteral("Import From File"), &F::ImportFromFile1Click);
    addOpener(haskveld, QStringLiteral("ImportFromCloud1"), QStringLiteral("Import From Cloud"), OpenCloudPiecework);
    addNotBuilt(basic, QStringLiteral("Drukloonkoevertebetaalstate1"),
                QStringLiteral("Druk loonkoeverte en betaalstate"));
    addCommand(basic, QStringLiteral("Buitekoeverttransaksies1"), QStringLiteral("Buite koevert transaksies"),
               &F::Buitekoeverttransaksies1Click);
    addOpener(basic, QStringLiteral("DoenArbeidtoedeling1"), QStringLiteral("Doen Arbeidtoedeling"),
              OpenCostAllocation);
    addCommand(basic, QStringLiteral("Possluitperiodeaf1"), QStringLiteral("Pos = sluit periode af"),
               &F::Possluitperiodeaf1Click);
    basic->menuAction()->setVisible(!english);

    QMenu *basicEnglish = addMenu(menu, QStringLiteral("Basicwageprocedures1"),
                                  QStringLiteral("Basic wage procedures"));
    addCommand(basicEnglish, QStringLiteral("Taxadjustments1"), QStringLiteral("Tax adjustments"),
               &F::Belastingaanpassing1Click);
    addCommand(basicEnglish, QStringLiteral("EMailPaysheets2"), QStringLiteral("E-Mail Paysheets"),
               &F::EMailPaysheets1Click);
    addCommand(basicEnglish, QStringLiteral("CreatePDFPaysheets2"), QStringLiteral("Create PDF Paysheets"),
               &F::CreatePDFPaysheets1Click);
    addCommand(basicEnglish, QStringLiteral("BackuptoFLASHDRIVE1"), QStringLiteral("Backup to FLASH DRIVE"),
               &F::OnthouomterugsteunvoorPos1Click);
    addCommand(basicEnglish, QStringLiteral("Electronicbanktransfers1"), QStringLiteral("Electronic bank transfers"),
               &F::BankoorplasingsClick);
    addCommand(basicEnglish, QStringLiteral("Statistics1"), QStringLiteral("Statistics"), &F::Stats1Click);
    addPayslipMenu(basicEnglish, 1);
    addCommand(basicEnglish, QStringLiteral("Transactionsoutsideenvelope1"),
               QStringLiteral("Transactions outside envelope"), &F::Buitekoeverttransaksies1Click);
    addOpener(basicEnglish, QStringLiteral("Costing1"), QStringLiteral("Costing"), OpenCostAllocation);
    addCommand(basicEnglish, QStringLiteral("Updatecurrentperiod1"), QStringLiteral("Update current period"),
               &F::Possluitperiodeaf1Click);
    basicEnglish->menuAction()->setVisible(english);

    QMenu *clock = addMenu(menu, QStringLiteral("Clockdataprocessing1"), QStringLiteral("Clock data processing"));
    addCommand(clock, QStringLiteral("N5000ABiometrieseKlok1"), QStringLiteral("5000A Biometric Clock"),
               &F::N5000ABiometrieseKlok1Click);
    addCommand(clock, QStringLiteral("N5000BBiometrieseKlok1"), QStringLiteral("5000B Biometriese Klok"),
               &F::N5000BBiometrieseKlok1Click);
    QMenu *imports = addMenu(clock, QStringLiteral("Import1"), QStringLiteral("Import"));
    addCommand(imports, QStringLiteral("ekslerFormat1"), QStringLiteral("Format of Imports"), &F::ekslerFormat1Click);
    addCommand(imports, QStringLiteral("eksler1"), QStringLiteral("Import Earnings"), &F::eksler1Click);
    addCommand(imports, QStringLiteral("ImportDeductions1"), QStringLiteral("Import Deductions"),
               &F::ImportDeductions1Click);
    addCommand(imports, QStringLiteral("SpecialImport1"), QStringLiteral("Special Import"), &F::SpecialImport1Click);
    QMenu *weeks = addMenu(clock, QStringLiteral("Klokure1"), QStringLiteral("Klok ure"));
    for (int week = 1; week <= 5; ++week) {
        QAction *action = weeks->addAction(QStringLiteral("Ure vanaf Week%1").arg(week));
        action->setObjectName(QStringLiteral("UrevanafWeek") + QString::number(week) + QLatin1Char('1'));
        ui::connectGuarded(action, &QAction::triggered, this, [this, week] { UrevanafWeekClick(week); });
    }

    QMenu *manual = addMenu(menu, QStringLiteral("UreofTyeinvoervanhandstelsels1"),
                            QStringLiteral("Ure of Tye invoer van handstelsels"));
    QAction *hours = manual->addAction(QStringLiteral("Opsie1 : Invoer van bywoningsure en verlof"));
    hours->setObjectName(QStringLiteral("Bywoningsure1"));
    hours->setToolTip(QStringLiteral("Invoere net nodig vir die wat ander ure as die normale ure gewerk het"));
    ui::connectGuarded(hours, &QAction::triggered, this,
                       [this, hours] { openHandOpener(OpenHoursForm, this, hours->text()); });
    QAction *registers = manual->addAction(QStringLiteral("Opsie2 : Invoer bywoningstye en verlof"));
    registers->setObjectName(QStringLiteral("Bywoning21"));
    ui::connectGuarded(registers, &QAction::triggered, this,
                       [this, registers] { openHandOpener(OpenRegisterForm, this, registers->text()); });
    addCommand(manual, QStringLiteral("Opsie3BiometrieseBrenvoxklok1"),
               QStringLiteral("Opsie3 : Biometriese Brenvox klok"), &F::SpeedButton54Click)
        ->setToolTip(QStringLiteral("Vir daaglikse bywoning of vir ontvangerkenning van kontant"));
    addCommand(manual, QStringLiteral("Bywoning1"), QStringLiteral("Bywoningsregister uitdrukke vir invul"),
               &F::Bywoning1Click);
    addCommand(menu, QStringLiteral("ImportdatafromPackingTracker1"), QStringLiteral("Import data from Packing Tracker"),
               &F::ImportdatafromPackingTracker1Click);
    addCommand(menu, QStringLiteral("Haskveld1"), QStringLiteral("Haskveld"), &F::Haskveld1Click);
    addOpener(menu, QStringLiteral("HaskveldLabourCosting1"), QStringLiteral("Haskveld Labour Costing"),
              OpenLabourCosting);

    QMenu *special = addMenu(menu, QStringLiteral("Spesialeformulesenfunksies1"),
                             QStringLiteral("Spesiale formules en funksies"));
    addCommand(special, QStringLiteral("HerdrukvanA5Teksstate1"), QStringLiteral("Herdruk van A5 Teksstate"),
               &F::HerdrukvanA5Teksstate1Click);
    addCommand(special, QStringLiteral("Jaarliksebonus1"), QStringLiteral("Jaarlikse bonus"), &F::Jaarliksebonus1Click);
    addCommand(special, QStringLiteral("Posbelastingverskilleallenliknadietransaksieler1"),
               QStringLiteral("Pos belasting verskille alleenlik na die transaksie lêer"),
               &F::Posbelastingverskilleallenliknadietransaksieler1Click);
    addCommand(special, QStringLiteral("konsolideer1"), QStringLiteral("Konsolideer skuldrekeninge"),
               &F::konsolideer1Click);
    addCommand(special, QStringLiteral("Posaangepastetariewenapersoneeler1"),
               QStringLiteral("Pos aangepaste tariewe na personeelêer"), &F::Posaangepastetariewenapersoneeler1Click);
    addCommand(special, QStringLiteral("Vorigegewerkteureoordranabetaallegger1"),
               QStringLiteral("Vorige gewerkte ure oordra na betaallegger"),
               &F::Vorigegewerkteureoordranabetaallegger1Click);
    addCommand(special, QStringLiteral("Telurebybestaandeure1"), QStringLiteral("Tel ure by bestaande ure"),
               &F::Telurebybestaandeure1Click);
    addCommand(special, QStringLiteral("Tariefaanpassing1"), QStringLiteral("Tarief aanpassing"), &F::Button4Click);
    addCommand(special, QStringLiteral("Berekenoortydtariewe1"), QStringLiteral("Bereken oortyd tariewe"),
               &F::BitBtn13Click);
    addCommand(special, QStringLiteral("Skakeluresomnadae1"), QStringLiteral("Skakel ure om na dae"), &F::BitBtn21Click);
    addCommand(special, QStringLiteral("Hoursdotminutesconverttodecimalhoursforaccount11"),
               QStringLiteral("Convert Hours dot minutes to decimal hours for account1"),
               &F::Hoursdotminutesconverttodecimalhoursforaccount11Click)
        ->setToolTip(QStringLiteral("10.15 (10hrs and 15minutes) will be converted to 10.25 hrs for account1 only"));
    addCommand(special, QStringLiteral("Berekenverlofvirvorigeperiodes1"),
               QStringLiteral("Calc leave for previous periods"), &F::Berekenverlofvirvorigeperiodes1Click);

    QMenu *reports = addMenu(menu, QStringLiteral("Verslaeslegsvirhuidigeperiode1"),
                             QStringLiteral("Verslae slegs vir huidige periode"));
    addCommand(reports, QStringLiteral("Opsieskieseersenvoltooi1"), QStringLiteral("Opsies - kies eers en voltooi"),
               &F::BitBtn2Click)
        ->setToolTip(QStringLiteral("Doen voor elke verslag hieronder"));
    addSummaryReportCommands(reports);
    addCommand(reports, QStringLiteral("Werkloosheidversekering1"), QStringLiteral("Rekening nommer 12 - WVF"),
               &F::Werkloosheidversekering1Click);
    addCommand(reports, QStringLiteral("VoerloneuitnaExcel1"), QStringLiteral("Export Wages to Excel"),
               &F::VoerloneuitnaExcel1Click);
    addCommand(reports, QStringLiteral("VoerETIlysuitnaExcel1"), QStringLiteral("Export ETI list to Excel"),
               &F::VoerETIlysuitnaExcel1Click);

    addCommand(menu, QStringLiteral("Verlof1"), QStringLiteral("Verlof"), &F::Verlof1Click);
    addCommand(menu, QStringLiteral("Ontslag1"), QStringLiteral("&Ontslag - staan eers op die betrokke koevert"),
               &F::Ontslag1Click);
    QMenu *setup = addMenu(menu, QStringLiteral("Opstelling1"), QStringLiteral("Opstelling"));
    addCommand(setup, QStringLiteral("BesigtigPersoneeller1"), QStringLiteral("Besigtig Personeellêer"),
               &F::BesigtigPersoneeller1Click);
    addCommand(setup, QStringLiteral("Belastingkodes1"), QStringLiteral("Belasting kodes"), &F::Belastingkodes1Click);
    QMenu *navigation = addMenu(menu, QStringLiteral("Navigasie1"), QStringLiteral("Navigasie"));
    addCommand(navigation, QStringLiteral("Vorigewerknemer1"), QStringLiteral("Vorige werknemer = Page up"),
               &F::Vorigewerknemer1Click);
    addCommand(navigation, QStringLiteral("Volgendewerker1"), QStringLiteral("Volgende werknemer = Page Down"),
               &F::Volgendewerker1Click);
    addCommand(navigation, QStringLiteral("Eerstewerknemer1"), QStringLiteral("Eerste werknemer"),
               &F::Eerstewerknemer1Click);
    addCommand(navigation, QStringLiteral("Laastewerknemer1"), QStringLiteral("Laaste werknemer"),
               &F::Laastewerknemer1Click);
    QMenu *history = addMenu(menu, QStringLiteral("PaysheetHistory1"), QStringLiteral("Paysheet History"));
    addCommand(history, QStringLiteral("PaysheetHistoryReport1"), QStringLiteral("Paysheet History Report"),
               &F::PaysheetHistoryReport1Click);
    // Of use only while a posted period is on show.
    addCommand(menu, QStringLiteral("RebuildHistoryfromPaysheets1"), QStringLiteral("Rebuild History from Paysheets"),
               &F::RebuildHistoryfromPaysheets1Click)
        ->setEnabled(false);

    addCommand(nullptr, QStringLiteral("SPOED1"), english ? QStringLiteral("SPEED") : QStringLiteral("SPOED"),
               &F::SpeedButton45Click);
    addCommand(nullptr, QStringLiteral("VERWERK1"), english ? QStringLiteral("PROCESS") : QStringLiteral("VERWERK"),
               &F::Verwerk1Click);
    QMenu *report = addMenu(nullptr, QStringLiteral("Report1"), QStringLiteral("Report"));
    addCommand(report, QStringLiteral("EMailPayslips1"), QStringLiteral("E-Mail Paysheets"), &F::EMailPaysheets1Click);
    addCommand(report, QStringLiteral("CreatePDFPaysheets3"), QStringLiteral("Create PDF Paysheets"),
               &F::CreatePDFPaysheets1Click);
    addPayslipMenu(report, 2);
    addCommand(nullptr, QStringLiteral("Setup1"), QStringLiteral("SETUP"), &F::Setup1Click);
    addCommand(nullptr, QStringLiteral("VorigePeriode1"), QStringLiteral("VorigePeriode"), &F::VorigePeriode1Click);
    addCommand(nullptr, QStringLiteral("VolgendePeriode1"), QStringLiteral("VolgendePeriode"), &F::VolgendePeriode1Click);
    addCommand(nullptr, QStringLiteral("EXIT1"), QStringLiteral("EXIT"), &F::EXIT1Click);

    // The period grid's right-click menu.
    addCommand(PopupMenu1, QStringLiteral("Begindatumisvandag1"), QStringLiteral("Begindatum van periode is vandag"),
               &F::Begindatumisvandag1Click);
    addCommand(PopupMenu1, QStringLiteral("Einddatumisvandag1"), QStringLiteral("Einddatum van periode is vandag"),
               &F::Einddatumisvandag1Click);
    addCommand(PopupMenu1, QStringLiteral("Wysigopdateerstatus1"), QStringLiteral("Wysig opdateer status"),
               &F::Wysigopdateerstatus1Click);
    addCommand(PopupMenu1, QStringLiteral("Wysigsyfersreedsgepos1"), QStringLiteral("Wysig syfers reeds gepos"),
               &F::Wysigsyfersreedsgepos1Click);
    addCommand(PopupMenu1, QStringLiteral("PostToEMP1"), QStringLiteral("EMP Post"), &F::PostToEMP1Click);
}

// ---------------------------------------------------------------- connections

void TFormbstaat::connectHandlers()
{
    using F = TFormbstaat;
    auto notBuilt = [this](QAbstractButton *b, const QString &command) {
        ui::connectGuarded(b, &QAbstractButton::clicked, this, [command] { ui::notBuiltYet(command); });
    };
    createPeriodCloseControls();
    ui::connectGuarded(NommerEdit, &QLineEdit::textChanged, this, &F::NommerEditChange);
    ui::connectGuarded(NaamEdit, &QLineEdit::textChanged, this, &F::NaamEditChange);
    ui::connectGuarded(BitBtn1, &QPushButton::clicked, this, &F::BitBtn1Click);
    ui::connectGuarded(BPButton, &QToolButton::clicked, this, &F::BPButtonClick);
    ui::connectGuarded(TerugButton, &QPushButton::clicked, this, &F::TerugButtonClick);
    ui::connectGuarded(Button5, &QPushButton::clicked, this, &F::Button5Click);
    ui::connectGuarded(PageControl4, &QTabWidget::currentChanged, this, &F::PageControl4Change);
    ui::connectGuarded(SpeedButton41, &QToolButton::clicked, this, &F::SpeedButton41Click);
    ui::connectGuarded(SpeedButton42, &QToolButton::clicked, this, &F::SpeedButton42Click);
    for (int n = 1; n <= 10; ++n)
        ui::connectGuarded(BalanceCheck[n - 1], &QCheckBox::toggled, this, [this, n] { CheckBox22Click(n); });
    TabSheet50->installEventFilter(this);
    ui::connectGuarded(BitBtn15, &QPushButton::clicked, this, &F::BitBtn15Click);
    ui::connectGuarded(BitBtn45, &QPushButton::clicked, this, &F::BitBtn45Click);
    ui::connectGuarded(SpeedButton37, &QToolButton::clicked, this, &F::SpeedButton37Click);
    // Leaving the page "Periodes" or the period grid for another control
    // of the form (not for another window).
    m_focusConnection = connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        if (!m_created || m_closed || !now || now->window() != this)
            return;
        if (inside(old, TabSheet7) && !inside(now, TabSheet7))
            ui::guarded(this, [this] { TabSheet7Exit(); });
        if (inside(old, DBGrid8) && !inside(now, DBGrid8))
            ui::guarded(this, [this] { DBLookupComboBox2CloseUp(); });
    });

    // The tax-code list.
    for (QToolButton *b : EarningCodeButton)
        ui::connectGuarded(b, &QToolButton::clicked, this, [this, b] { codeButtonClick(b); });
    for (QToolButton *b : DeductionCodeButton)
        ui::connectGuarded(b, &QToolButton::clicked, this, [this, b] { codeButtonClick(b); });
    ui::connectGuarded(DBGrid1, &QAbstractItemView::doubleClicked, this, &F::DBGrid1DblClick);

    // The period calendar.
    ui::connectGuarded(Button2, &QPushButton::clicked, this, &F::Button2Click);
    ui::connectGuarded(BitBtn36, &QPushButton::clicked, this, &F::BitBtn36Click);
    PageControl4Change();  // the period grid starts locked and silver
    ui::connectGuarded(DateTimePicker2->calendarWidget(), &QCalendarWidget::clicked, this, &F::DateTimePicker2CloseUp);
    ui::connectGuarded(DateTimePicker3->calendarWidget(), &QCalendarWidget::clicked, this, &F::DateTimePicker3CloseUp);
    // A date typed into a picker is stored as a picked one is, when the
    // clerk presses Enter or leaves the picker having changed its date.
    for (const auto &[picker, store] : {std::pair{DateTimePicker2, &F::DateTimePicker2CloseUp},
                                        std::pair{DateTimePicker3, &F::DateTimePicker3CloseUp}}) {
        ui::connectGuarded(picker, &QAbstractSpinBox::editingFinished, this, [this, picker = picker, store = store] {
            if (picker->date() != m_periodDatesShown.value(picker))
                (this->*store)();
        });
    }
    ui::connectGuarded(DBLookupComboBox2, &QComboBox::activated, this, &F::DBLookupComboBox2CloseUp);
    connect(DBGrid8, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu1->popup(DBGrid8->viewport()->mapToGlobal(at)); });
    ui::connectGuarded(Button3, &QPushButton::clicked, this, &F::Button3Click);

    // The ETI date refresh and the debt-ledger check.
    ui::connectGuarded(Button1, &QPushButton::clicked, this, &F::Button1Click);
    ui::connectGuarded(Button6, &QPushButton::clicked, this, &F::Button6Click);

    ui::connectGuarded(SpeedButton36, &QToolButton::clicked, this, &F::SpeedButton36Click);
    ui::connectGuarded(SpeedButton35, &QToolButton::clicked, this, &F::SpeedButton35Click);
    ui::connectGuarded(BitBtn5, &QPushButton::clicked, this, &F::Possluitperiodeaf1Click);
    ui::connectGuarded(SpeedButton61, &QToolButton::clicked, this, &F::SpeedButton61Click);
    connectPrintsAndLedger();
    connectTransferHandlers();
    connectToolHandlers();
    connectLauncherHandlers();
    connectEvaluationHandlers();
    ui::connectGuarded(BitBtn42, &QPushButton::clicked, this, &F::BitBtn42Click);
    ui::connectGuarded(SpeedButton45, &QToolButton::clicked, this, &F::SpeedButton45Click);
    // Launchers of work that is not built yet.
    ui::connectGuarded(BitBtn44, &QPushButton::clicked, this, [this] {
        if (OpenLeaveFile)
            Verlof1Click();
        else
            ui::notBuiltYet(QStringLiteral("Go to the Leave File"));
    });
    notBuilt(BitBtn33, QStringLiteral("Klere na Excel"));
    notBuilt(BitBtn34, QStringLiteral("Gereedskap na Excel"));
    notBuilt(SpeedButton21, QStringLiteral("Berekeninge vir huidige werknemer"));
}

// ---------------------------------------------------------------- setup panel

void TFormbstaat::showSetupPanel(QWidget *page, QWidget *subPage)
{
    Panel1->show();
    Panel1->raise();
    PageControl1->setCurrentWidget(page);
    if (!subPage)
        return;
    for (QWidget *w = subPage->parentWidget(); w; w = w->parentWidget())
        if (auto *tabs = qobject_cast<QTabWidget *>(w)) {
            tabs->setCurrentWidget(subPage);
            return;
        }
}

void TFormbstaat::Button5Click()
{
    Panel1->hide();
    writeBankFileSettings();
    fd().Table16->Refresh();
}

void TFormbstaat::PageControl4Change()
{
    DBGrid8->SetReadOnly(true);
    paintBase(DBGrid8, QColor(kSilver));
    setPeriodFiguresEditable(false);
    setPeriodDatesEditable(false);
}

// Only the two dates of the period grid are ever typed into; the other
// columns (the posted status "Opdateer" among them) stay locked.
void TFormbstaat::setPeriodDatesEditable(bool editable)
{
    for (const QString &field : {QStringLiteral("Begindatum"), QStringLiteral("Einddatum")}) {
        ui::GridColumn column = DBGrid8->Column(field);
        column.readOnly = !editable;
        column.colour = editable ? QColor(Qt::white) : QColor();
        DBGrid8->SetColumn(column);
    }
}

// "Wysig syfers reeds gepos" opens every column, the period number and the
// posted totals among them; "Redigeer" opens the two dates only.
void TFormbstaat::setPeriodFiguresEditable(bool editable)
{
    for (ui::GridColumn column : DBGrid8->dataSetModel()->columns()) {
        column.readOnly = !editable;
        column.colour = editable ? QColor(Qt::white) : QColor();
        DBGrid8->SetColumn(column);
    }
}

void TFormbstaat::Wysigsyfersreedsgepos1Click()
{
    if (!payrun::correctionCodeGiven(QStringLiteral("Authorization Code to edit values of Period table"), this))
        return;
    DBGrid8->SetReadOnly(false);
    paintBase(DBGrid8, QColor(Qt::white));
    setPeriodFiguresEditable(true);
}

void TFormbstaat::TabSheet7Exit()
{
    data::TFormdata &m = fd();
    if (!m.Table6->Active() || !m.Tablemagt->Active())
        return;
    m.Tablemagt->First();
    m.Table6->FindKey({m.Tablemagt->FieldByName(QStringLiteral("Periode")).Value()});
}

void TFormbstaat::TabSheet50Show()
{
    store::DataSet *sheet = fd().DataSource16->dataSet();
    for (int n = 1; n <= 10; ++n) {
        const QString field = n == 8 ? QStringLiteral("Abeskr8") : QStringLiteral("ABeskr%1").arg(n);
        BalanceCheck[n - 1]->setText(sheet && sheet->Active() ? sheet->FieldByName(field).AsString() : QString());
    }
    if (!CDS_PayslipBalance->Active())
        return;
    for (int n = 1; n <= 10; ++n)
        BalanceCheck[n - 1]->setChecked(CDS_PayslipBalance->FieldByName(QString::number(n)).AsBoolean());
}

void TFormbstaat::SpeedButton41Click()
{
    for (QCheckBox *box : BalanceCheck)
        box->setChecked(true);
}

void TFormbstaat::SpeedButton42Click()
{
    for (QCheckBox *box : BalanceCheck)
        box->setChecked(false);
}

void TFormbstaat::CheckBox22Click(int choice)
{
    store::ClientDataSet &choices = *CDS_PayslipBalance;
    if (!choices.Active())
        return;
    choices.Edit();
    choices.FieldByName(QString::number(choice)).SetAsBoolean(BalanceCheck[choice - 1]->isChecked());
    choices.Post();
}

void TFormbstaat::Setup1Click()
{
    showSetupPanel(TabSheet13, TabSheet7);
}

void TFormbstaat::BankoorplasingsClick()
{
    showSetupPanel(TabSheet12);
}

void TFormbstaat::Stats1Click()
{
    showSetupPanel(TabSheet10);
    SpeedButton37Click();
}

void TFormbstaat::Vorigegewerkteureoordranabetaallegger1Click()
{
    showSetupPanel(TabSheet39, TabSheet40);
}

void TFormbstaat::Telurebybestaandeure1Click()
{
    showSetupPanel(TabSheet39, TabSheet42);
}

void TFormbstaat::OnthouomterugsteunvoorPos1Click()
{
    ui::ShowMessage(
        QStringLiteral("PERSONE WAT NIE GEREELD 'n BETROUBARE RUGSTEUN MAAK NIE, MAG NIE OP 'n REKENAAR WERK NIE!!!"));
}

void TFormbstaat::BitBtn15Click()
{
    Memo3->setHidden(!Memo3->isHidden());
}

void TFormbstaat::BitBtn45Click()
{
    Memo4->setHidden(!Memo4->isHidden());
}

// ---------------------------------------------------------------- tax codes

void TFormbstaat::codeButtonClick(QToolButton *button)
{
    CurrentCodeSlot = codeSlotOfButton(button->objectName());
    Panel4->raise();
}

void TFormbstaat::DBGrid1DblClick()
{
    writeChosenCode(*fd().Table16, CurrentCodeSlot, *fd().Table43, BuiteCheck->isChecked());
    TerugButtonClick();
}

// ---------------------------------------------------------------- periods

void TFormbstaat::Button2Click()
{
    addNextPeriod(*fd().Table6, *fd().Tablemagt);
}

void TFormbstaat::Begindatumisvandag1Click()
{
    periodStartsOn(*fd().Table6, *fd().Tablemagt, data::rulesToday());
}

void TFormbstaat::Einddatumisvandag1Click()
{
    periodEndsOn(*fd().Table6, *fd().Tablemagt, data::rulesToday());
}

void TFormbstaat::Wysigopdateerstatus1Click()
{
    toggleUpdateStatus(*fd().Table6);
}

void TFormbstaat::DateTimePicker2CloseUp()
{
    m_periodDatesShown[DateTimePicker2] = DateTimePicker2->date();
    setPeriodStart(*fd().Table6, *fd().Tablemagt, DateTimePicker2->date());
}

void TFormbstaat::DateTimePicker3CloseUp()
{
    m_periodDatesShown[DateTimePicker3] = DateTimePicker3->date();
    setPeriodEnd(*fd().Table6, *fd().Tablemagt, DateTimePicker3->date());
}

void TFormbstaat::DBLookupComboBox2CloseUp()
{
    if (fd().Table6->Active() && fd().Tablemagt->Active())
        copyCurrentPeriodDates(*fd().Table6, *fd().Tablemagt);
}

// Unlocks the period controls for the rest of the form's life.
void TFormbstaat::BitBtn36Click()
{
    DateTimePicker2->setEnabled(true);
    DateTimePicker3->setEnabled(true);
    Button3->setEnabled(true);
    DBGrid8->SetReadOnly(false);
    setPeriodDatesEditable(true);
    DBLookupComboBox2->SetReadOnly(false);
    DBComboBox11->SetReadOnly(false);
}

// ---------------------------------------------------------------- fast entry

namespace {

void openFastEntry(TFormbstaat::FastEntryPage firstPage, TFormbstaat &form, const QString &command)
{
    if (!form.OpenFastEntry) {
        ui::notBuiltYet(command);
        return;
    }
    form.OpenFastEntry(firstPage, &form);
}

}  // namespace

void TFormbstaat::N5000ABiometrieseKlok1Click()
{
    if (!OpenClockForm) {
        ui::notBuiltYet(QStringLiteral("5000A Biometric Clock"));
        return;
    }
    OpenClockForm(this);
}

void TFormbstaat::Bywoning1Click()
{
    if (!OpenRegisterPrinting) {
        ui::notBuiltYet(QStringLiteral("Bywoningsregister uitdrukke vir invul"));
        return;
    }
    // The form closes these tables; this form needs them again, also when
    // the other ended with an error.
    const auto reopen = [] {
        for (store::Table *t : {fd().Tablemagt, fd().Table6, fd().Table16, fd().Table4})
            t->Open();
    };
    try {
        OpenRegisterPrinting(this);
    } catch (...) {
        reopen();
        throw;
    }
    reopen();
}

void TFormbstaat::N5000BBiometrieseKlok1Click()
{
    if (!OpenSecondClockForm) {
        ui::notBuiltYet(QStringLiteral("5000B Biometriese Klok"));
        return;
    }
    OpenSecondClockForm(this);
}

void TFormbstaat::SpeedButton45Click()
{
    openFastEntry(FastEntryPage::Deductions, *this, QStringLiteral("Speed Entries"));
}

void TFormbstaat::BitBtn42Click()
{
    openFastEntry(FastEntryPage::Leave, *this, QStringLiteral("Enter Leave Taken"));
}

void TFormbstaat::Verlof1Click()
{
    if (!OpenLeaveFile) {
        ui::notBuiltYet(QStringLiteral("Verlof"));
        return;
    }
    OpenLeaveFile(fd().Table16->FieldByName(QStringLiteral("Nommer")).AsInteger(), this);
}

void TFormbstaat::Berekenverlofvirvorigeperiodes1Click()
{
    if (!OpenLeaveAccrual) {
        ui::notBuiltYet(QStringLiteral("Calc leave for previous periods"));
        return;
    }
    OpenLeaveAccrual(this);
}

void TFormbstaat::PaysheetHistoryReport1Click()
{
    if (!OpenPaysheetHistory) {
        ui::notBuiltYet(QStringLiteral("Paysheet History Report"));
        return;
    }
    OpenPaysheetHistory(this);
}

void TFormbstaat::Button3Click()
{
    if (!OpenPeriodRemoval) {
        ui::notBuiltYet(withoutAccelerator(Button3->text()));
        return;
    }
    OpenPeriodRemoval(this);
    if (fd().Table6->Active())
        fd().Table6->Refresh();
}

// ---------------------------------------------------------------- annual bonus

void TFormbstaat::Jaarliksebonus1Click()
{
    payrun::TBonusBerekeningForm form(this);
    form.ShowModal();
}

// ---------------------------------------------------------------- debt ledger

void TFormbstaat::Button6Click()
{
    checkLedgerTable(fd());
}

// ---------------------------------------------------------------- ETI dates

void TFormbstaat::Button1Click()
{
    refreshEtiDates(*fd().Table16, *fd().Table12, *fd().TableOntslag);
}

}  // namespace kv::paysheet

namespace kv::paysheet {

// The Process command: the processing wizard over the pay sheets.
void TFormbstaat::Verwerk1Click()
{
    payrun::launchProcessing(this, {ProgressBar1, nullptr, nullptr});
}

}  // namespace kv::paysheet
