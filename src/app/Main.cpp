#include "app/Main.h"

#include "app/MainCommands.h"
#include "app/TerugVoering.h"
#include "app/VersionNotice.h"
#include "data/PayrollFolders.h"
#include "data/Unitdata.h"
#include "platform/ini/IniFile.h"
#include "platform/os/Os.h"
#include "platform/rtl/TextFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorDisplay.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace kv::app {

TMainForm *MainForm = nullptr;

using ui::connectGuarded;

TMainForm::TMainForm(const StartOptions &options, QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Main Menu"));
    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    buildTitlePanel(central);
    buildMainPanel(central);
    buildButtonPanel(central);
    layout->addWidget(TitlePanel);
    layout->addWidget(Memo1);
    layout->addWidget(MainPanel);
    layout->addWidget(ButtonPanel);
    setCentralWidget(central);
    buildMenus();
    buildStatusBar();
    ButtonPanel->hide();
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowMaximizeButtonHint);
    ui::guarded(this, [&] { FormCreate(options); });
}

TMainForm::~TMainForm()
{
    if (&data::mainWindow() == static_cast<data::MainWindowFields *>(this))
        data::setMainWindow(nullptr);
    if (MainForm == this)
        MainForm = nullptr;
}

// ---------------------------------------------------------------- building

QPushButton *TMainForm::bitBtn(QWidget *parent, const QString &name, const QString &caption,
                               void (TMainForm::*handler)())
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    connectGuarded(b, &QPushButton::clicked, this, handler);
    return b;
}

QToolButton *TMainForm::speedButton(QWidget *parent, const QString &name, const QString &caption,
                                    void (TMainForm::*handler)())
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(caption);
    b->setAutoRaise(true);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connectGuarded(b, &QToolButton::clicked, this, handler);
    return b;
}

void TMainForm::buildTitlePanel(QWidget *parent)
{
    TitlePanel = new QWidget(parent);
    TitlePanel->setObjectName(QStringLiteral("TitlePanel"));
    auto *row = new QHBoxLayout(TitlePanel);
    auto *title = new QLabel(QStringLiteral("Kovaldi"), TitlePanel);
    title->setStyleSheet(QStringLiteral("font-size: 20pt; font-weight: bold;"));
    Image4 = new QLabel(QStringLiteral("\u2709"), TitlePanel);
    Image4->setObjectName(QStringLiteral("Image4"));
    Image4->hide();
    StaticText2 = new QLabel(QStringLiteral("<a href=\"#\">Notifications</a>"), TitlePanel);
    StaticText2->setObjectName(QStringLiteral("StaticText2"));
    StaticText2->hide();
    connectGuarded(StaticText2, &QLabel::linkActivated, this, &TMainForm::StaticText2Click);
    Memo1 = new QPlainTextEdit(parent);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->hide();
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(300);
    connectGuarded(Timer1, &QTimer::timeout, this, &TMainForm::Timer1Timer);
    Label17 = new QLabel(QString::fromLatin1(kVersionLabel), TitlePanel);
    Label17->setObjectName(QStringLiteral("Label17"));
    Label11 = new QLabel(QStringLiteral("<a href=\"#\">Check for Updates</a>"), TitlePanel);
    Label11->setObjectName(QStringLiteral("Label11"));
    connectGuarded(Label11, &QLabel::linkActivated, this, &TMainForm::Label11Click);
    row->addWidget(title);
    row->addWidget(Label17);
    row->addStretch();
    row->addWidget(Image4);
    row->addWidget(StaticText2);
    row->addWidget(Label11);
}

void TMainForm::buildMainPanel(QWidget *parent)
{
    MainPanel = new QWidget(parent);
    MainPanel->setObjectName(QStringLiteral("MainPanel"));
    auto *col = new QVBoxLayout(MainPanel);
    BitBtn2 = bitBtn(MainPanel, QStringLiteral("BitBtn2"), QStringLiteral("C&reate a new payroll"),
                     &TMainForm::BitBtn2Click);
    BitBtn3 = bitBtn(MainPanel, QStringLiteral("BitBtn3"), QStringLiteral("&Select a payroll to work in"),
                     &TMainForm::BitBtn3Click);
    BitBtn4 = bitBtn(MainPanel, QStringLiteral("BitBtn4"), QStringLiteral("&Delete a payroll "),
                     &TMainForm::BitBtn4Click);
    BitBtn5 = bitBtn(MainPanel, QStringLiteral("BitBtn5"), QStringLiteral("&Rebuild corrupt data"),
                     &TMainForm::BitBtn5Click);
    BitBtn6 = bitBtn(MainPanel, QStringLiteral("BitBtn6"), QStringLiteral("&Backup / Restore "),
                     &TMainForm::BitBtn6Click);
    BitBtn7 = bitBtn(MainPanel, QStringLiteral("BitBtn7"), QStringLiteral("Close payroll and E&xit "),
                     &TMainForm::BitBtn7Click);
    BitBtn8 = bitBtn(MainPanel, QStringLiteral("BitBtn8"), QStringLiteral("&Fix key violation errors"),
                     &TMainForm::BitBtn8Click);
    BitBtn9 = bitBtn(MainPanel, QStringLiteral("BitBtn9"), QStringLiteral("EMP201"), &TMainForm::BitBtn9Click);
    Label10 = new QLabel(QStringLiteral("CHECKING FOR UPDATES, PLEASE WAIT ...."), MainPanel);
    Label10->setObjectName(QStringLiteral("Label10"));
    Label10->setTextFormat(Qt::PlainText);
    col->addWidget(Label10);
    Label5 = new QLabel(QStringLiteral("MESSAGE RECEIVED :"), MainPanel);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->hide();
    Edit1 = new QLineEdit(MainPanel);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setReadOnly(true);
    Edit1->hide();
    auto *message = new QHBoxLayout;
    message->addWidget(Label5);
    message->addWidget(Edit1, 1);
    col->addLayout(message);
    for (QPushButton *b : {BitBtn2, BitBtn3, BitBtn4, BitBtn5, BitBtn6, BitBtn7, BitBtn8, BitBtn9})
        col->addWidget(b);
    // Disabled until the main window has been shown once.
    for (QPushButton *b : {BitBtn3, BitBtn5, BitBtn6, BitBtn9})
        b->setEnabled(false);
    Label12 = new QLabel(MainPanel);
    Label12->setObjectName(QStringLiteral("Label12"));
    connectGuarded(Label12, &QLabel::linkActivated, this, &TMainForm::Label12Click);
    col->addWidget(Label12);
}

void TMainForm::buildButtonPanel(QWidget *parent)
{
    ButtonPanel = new QWidget(parent);
    ButtonPanel->setObjectName(QStringLiteral("ButtonPanel"));
    auto *grid = new QGridLayout(ButtonPanel);
    Label3 = new QLabel(QStringLiteral("Payroll opened :"), ButtonPanel);
    Label3->setObjectName(QStringLiteral("Label3"));
    StaticText1 = new QLabel(ButtonPanel);
    StaticText1->setObjectName(QStringLiteral("StaticText1"));
    grid->addWidget(Label3, 0, 0);
    grid->addWidget(StaticText1, 0, 1);
    Edit2 = new QLineEdit(ButtonPanel);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setReadOnly(true);
    Edit2->setEnabled(false);
    Edit2->hide();
    grid->addWidget(Edit2, 0, 2);
    OpstelButton = speedButton(ButtonPanel, QStringLiteral("OpstelButton"), QStringLiteral("Company &Information"),
                               &TMainForm::OpstelButtonClick);
    WagwoordButton = speedButton(ButtonPanel, QStringLiteral("WagwoordButton"), QStringLiteral("&Change Passwords"),
                                 &TMainForm::Wagwoorde1Click);
    ByvoegButton = speedButton(ButtonPanel, QStringLiteral("ByvoegButton"),
                               QStringLiteral("&Enrolment + Personal Data"), &TMainForm::Indiensneming1Click);
    LoneButton = speedButton(ButtonPanel, QStringLiteral("LoneButton"), QStringLiteral("&Wage Run + Dismissals"),
                             &TMainForm::DoenLone1Click);
    IRP5Button = speedButton(ButtonPanel, QStringLiteral("IRP5Button"), QStringLiteral("&UIF Declaration"),
                             &TMainForm::IRP5ButtonClick);
    JaarafsluitButton = speedButton(ButtonPanel, QStringLiteral("JaarafsluitButton"), QStringLiteral("&Year End"),
                                    &TMainForm::JaarafsluitButtonClick);
    SpeedButton5 = speedButton(ButtonPanel, QStringLiteral("SpeedButton5"), QStringLiteral("&Back to MAIN MENU"),
                               &TMainForm::ClosePayroll1Click);
    SpeedButton6 = speedButton(ButtonPanel, QStringLiteral("SpeedButton6"), QStringLiteral("Export to Excel"),
                               &TMainForm::SpeedButton6Click);
    SpeedButton7 = speedButton(ButtonPanel, QStringLiteral("SpeedButton7"), QStringLiteral("Monthly ETI"),
                               &TMainForm::SpeedButton7Click);
    SpeedButton4 = speedButton(ButtonPanel, QStringLiteral("SpeedButton4"), QStringLiteral("Reports"),
                               &TMainForm::SpeedButton4Click);
    SpeedButton9 = speedButton(ButtonPanel, QStringLiteral("SpeedButton9"), QStringLiteral("&Process Clock Data"),
                               &TMainForm::SpeedButton9Click);
    SpeedButton10 = speedButton(ButtonPanel, QStringLiteral("SpeedButton10"),
                                QStringLiteral("&IRP5 / IT3a Submissions"), &TMainForm::SpeedButton10Click);
    SpeedButton11 = speedButton(ButtonPanel, QStringLiteral("SpeedButton11"), QStringLiteral("&Setup"),
                                &TMainForm::SpeedButton11Click);
    SpeedButton12 = speedButton(ButtonPanel, QStringLiteral("SpeedButton12"), QStringLiteral("Piecework + Costing"),
                                &TMainForm::SpeedButton12Click);
    UreButton = speedButton(ButtonPanel, QStringLiteral("UreButton"), QStringLiteral("Ure"),
                            &TMainForm::UreButtonClick);
    UreButton->setToolTip(QStringLiteral("Lees ure gewerk in"));
    UreButton->setVisible(false);
    RegisterButton = speedButton(ButtonPanel, QStringLiteral("RegisterButton"), QStringLiteral("Register"),
                                 &TMainForm::RegisterButtonClick);
    RegisterButton->setVisible(false);
    const QList<QToolButton *> buttons{OpstelButton, WagwoordButton, ByvoegButton, LoneButton,   IRP5Button,
                                       JaarafsluitButton, SpeedButton5, SpeedButton6, SpeedButton7, SpeedButton4,
                                       SpeedButton9, SpeedButton10, SpeedButton11, SpeedButton12};
    for (int i = 0; i < buttons.size(); ++i)
        grid->addWidget(buttons[i], 1 + i / 2, i % 2);
}

void TMainForm::buildMenus()
{
    struct Report {
        const char *menuName, *popupName, *caption;
        int kind;
    };
    static const Report reports[] = {
        {"MainSummary1", "MainSummary2", "Main Summary", 1},
        {"SummaryperEmployee1", "SummaryperEmployee2", "Summary per Employee", 2},
        {"DetailedEmployeereport1", "DetailedEmployeereport2", "Detailed Employee report", 3},
        {"SummaryperAccount1", "SummaryperAccount2", "Summary per Account", 4},
        {"Daysandhoursworked1", "Daysandhoursworked2", "Days and hours worked", 5},
        {"Determin1", "Determinesickleave1", "Determine sick leave", 6},
    };
    Reports1 = new QMenu(QStringLiteral("Reports"), this);
    Reports1->setObjectName(QStringLiteral("Reports1"));
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    for (const Report &r : reports) {
        const int kind = r.kind;
        QAction *m = Reports1->addAction(QString::fromLatin1(r.caption));
        m->setObjectName(QString::fromLatin1(r.menuName));
        connectGuarded(m, &QAction::triggered, this, [this, kind] { reportLauncher(kind); });
        QAction *p = PopupMenu1->addAction(QString::fromLatin1(r.caption));
        p->setObjectName(QString::fromLatin1(r.popupName));
        connectGuarded(p, &QAction::triggered, this, [this, kind] { reportLauncher(kind); });
    }
    QAction *reg = Reports1->addAction(QStringLiteral("Attendance Registers"));
    reg->setObjectName(QStringLiteral("PrintingofAttendanceRegisters1"));
    connectGuarded(reg, &QAction::triggered, this, &TMainForm::PrintingofAttendanceRegisters1Click);
    QAction *reg2 = PopupMenu1->addAction(QStringLiteral("Attendance Registers"));
    reg2->setObjectName(QStringLiteral("AttendanceRegisters1"));
    connectGuarded(reg2, &QAction::triggered, this, &TMainForm::PrintingofAttendanceRegisters1Click);
    QAction *ded = PopupMenu1->addAction(QStringLiteral("Deduction Transactions"));
    ded->setObjectName(QStringLiteral("DeductionTransactions1"));
    connectGuarded(ded, &QAction::triggered, this, &TMainForm::DeductionTransactions1Click);
    QAction *xls = PopupMenu1->addAction(QStringLiteral("Excel Summary"));
    xls->setObjectName(QStringLiteral("ExcelSummary1"));
    connectGuarded(xls, &QAction::triggered, this, &TMainForm::ExcelSummary1Click);

    Reports1Action = menuBar()->addMenu(Reports1);
    Reports1Action->setVisible(false);
    buildPersonnelMenu();
    Toedelings1 = menuBar()->addAction(QStringLiteral("&Toedelings"));
    Toedelings1->setObjectName(QStringLiteral("Toedelings1"));
    Toedelings1->setVisible(false);
    connectGuarded(Toedelings1, &QAction::triggered, this, &TMainForm::Toedelings1Click);
    Blacklist1 = menuBar()->addAction(QStringLiteral("&Black list"));
    Blacklist1->setObjectName(QStringLiteral("Blacklist1"));
    connectGuarded(Blacklist1, &QAction::triggered, this, &TMainForm::Blacklist1Click);
    Feedback1 = menuBar()->addAction(QStringLiteral("&Feedback"));
    Feedback1->setObjectName(QStringLiteral("Feedback1"));
    connectGuarded(Feedback1, &QAction::triggered, this, &TMainForm::Feedback1Click);
}

// The personnel dialogs beside the employee file, while a payroll is open.
void TMainForm::buildPersonnelMenu()
{
    Personnel1 = new QMenu(QStringLiteral("&Personnel"), this);
    Personnel1->setObjectName(QStringLiteral("Personnel1"));
    Evaluation1 = Personnel1->addAction(QStringLiteral("&Evaluation"));
    Evaluation1->setObjectName(QStringLiteral("Evaluation1"));
    connectGuarded(Evaluation1, &QAction::triggered, this, &TMainForm::EvalueerButtonClick);
    const struct {
        const char *name, *caption;
        void (TMainForm::*handler)();
    } items[] = {
        {"Personeelrekords1", "Personnel &records", &TMainForm::Personeelrekords1Click},
        {"Onderhoud1", "&Interview", &TMainForm::OnderhoudButtonClick},
        {"Geheim1", "C&onfidential information", &TMainForm::GeheimButtonClick},
        {"Beplan1", "Work force &planning", &TMainForm::BeplanButtonClick},
        {"Dienskontrakte1", "&Dienskontrakte", &TMainForm::Dienskontrakte1Click},
    };
    for (const auto &item : items) {
        QAction *action = Personnel1->addAction(QString::fromLatin1(item.caption));
        action->setObjectName(QString::fromLatin1(item.name));
        connectGuarded(action, &QAction::triggered, this, item.handler);
    }
    Personnel1Action = menuBar()->addMenu(Personnel1);
    Personnel1Action->setVisible(false);
}

void TMainForm::buildStatusBar()
{
    auto *bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("Status"));
    bar->setSizeGripEnabled(false);
    const int widths[3] = {330, 150, 150};
    for (int i = 0; i < 3; ++i) {
        StatusPanels[i] = new QLabel(bar);
        StatusPanels[i]->setFixedWidth(widths[i]);
        bar->addWidget(StatusPanels[i]);
    }
    setStatusBar(bar);
}

// ---------------------------------------------------------------- lifecycle

QString TMainForm::markerPath() const
{
    return QDir(m_markerFolder).filePath(os::ComputerName() + QStringLiteral("_Open.kv"));
}

void TMainForm::FormCreate(const StartOptions &options)
{
    m_markerFolder = options.markerFolder.isEmpty() ? os::ExecutableFolder() : options.markerFolder;
    const QString marker = markerPath();
    if (QFile::exists(marker)) {
        const int answer = ui::MessageDlg(QStringLiteral("Please wait. The programme is already open in the background."),
                                          ui::mtConfirmation, ui::MsgDlgButtons(ui::mbIgnore | ui::mbClose));
        if (answer != ui::mrIgnore) {
            m_startAllowed = false;
            return;
        }
        QFile::remove(marker);
    } else {
        rtl::WriteTextFile(marker, {QStringLiteral("Open")});
    }
    m_labourCosting = false;
    data::PaySheetOpen = false;
    SetStelsel(QString());
    SetGebruiker(QString());
    m_eng = !options.arguments.isEmpty() && options.arguments.first().toUpper() == QLatin1String("/ENG");
    if (m_eng)
        ToEng();
    m_deductionReport = false;
    data::setMainWindow(this);
}

void TMainForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    FormShow();
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    ClosePayroll1Click();  // FormCloseQuery
    FormClose();
    event->accept();
}

void TMainForm::FormClose()
{
    if (data::Formdata) {
        data::Formdata->Tabletoegangd->Close();
        data::Formdata->Tablewagwd->Close();
        data::Formdata->CDS_StelselNaam->Close();
    }
    if (m_startAllowed && QFile::exists(markerPath()))
        QFile::remove(markerPath());
}

// ---------------------------------------------------------------- fields

void TMainForm::SetStelsel(const QString &name)
{
    if (name == fStelsel)
        return;
    fStelsel = name;
    StatusPanels[2]->setText(name);
}

void TMainForm::SetGebruiker(const QString &name)
{
    if (name == fGebruiker)
        return;
    fGebruiker = name;
    StatusPanels[1]->setText(name);
}

void TMainForm::Repaint()
{
    repaint();
}

void TMainForm::SwitchToPayrollOpen(const QString &companyName)
{
    ButtonPanel->show();
    MainPanel->hide();
    Reports1Action->setVisible(true);
    Personnel1Action->setVisible(true);
    Toedelings1->setVisible(true);
    StaticText1->setText(fStelsel);
    setWindowTitle(companyName);
}

void TMainForm::showPayrollClosed()
{
    ButtonPanel->hide();
    MainPanel->show();
    Personnel1Action->setVisible(false);
    Toedelings1->setVisible(false);
    setWindowTitle(QStringLiteral("Main Menu"));
}

void TMainForm::ClosePayroll1Click()
{
    Image4->hide();
    StaticText2->hide();
    Memo1->hide();
    data::closePayrollData();
    showPayrollClosed();
    SetStelsel(QString());
    SetGebruiker(QString());
    if (data::Formdata)
        data::Formdata->CDS_StelselNaam->Close();
}

}  // namespace kv::app
