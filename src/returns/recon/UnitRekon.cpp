#include "returns/recon/UnitRekon.h"

#include "data/Globals.h"
#include "data/Unitdata.h"
#include "platform/report/Preview.h"
#include "platform/os/Os.h"
#include "platform/rtl/Errors.h"
#include "platform/rtl/TextFile.h"
#include "platform/store/DataSource.h"
#include "platform/store/Table.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorDisplay.h"
#include "returns/common/MonthPeriods.h"
#include "returns/recon/UnitReconPost.h"

#include <QApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace kv::returns {

namespace {

QLineEdit *box(QWidget *parent, const char *name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    // The figures are the run's: a typed text would never be what posts.
    edit->setReadOnly(true);
    edit->setAlignment(Qt::AlignRight);
    // Room for the 14 characters of an amount and a little more.
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QString(16, QLatin1Char('0'))) + 16);
    return edit;
}

QPushButton *button(QWidget *parent, const char *name, const QString &caption)
{
    auto *result = new QPushButton(caption, parent);
    result->setObjectName(QString::fromLatin1(name));
    return result;
}

QPushButton *pictureButton(QWidget *parent, const char *name, QStyle::StandardPixmap picture, const QString &tip)
{
    QPushButton *result = button(parent, name, QString());
    result->setIcon(parent->style()->standardIcon(picture));
    result->setToolTip(tip);
    return result;
}

QString fieldText(store::Table &table, const char *field)
{
    return table.FieldByName(QString::fromLatin1(field)).AsString();
}

bool samePeriods(const std::vector<MonthPeriods> &a, const std::vector<MonthPeriods> &b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const MonthPeriods &x, const MonthPeriods &y) {
        return x.month == y.month && x.start == y.start && x.end == y.end;
    });
}

// The print dialog the report preview uses, or the hook a test installed.
bool askPrinter(QPrinter &printer, QWidget *parent)
{
    report::PrintDialogHook hook = report::setPrintDialogHook({});
    report::setPrintDialogHook(hook);
    if (hook)
        return hook(printer, 1, parent);
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace

TFormRekon::TFormRekon(QWidget *parent) : ui::Form(parent)
{
    m_rekon = std::make_unique<store::Table>(QStringLiteral("Table1"));
    m_rekon->SetTableName(QStringLiteral("Rekon"));
    m_periods = std::make_unique<store::Table>(QStringLiteral("Table2"));
    m_periods->SetTableName(QStringLiteral("PERIODES"));
    m_rekonSource = std::make_unique<store::DataSource>(m_rekon.get());
    m_periodSource = std::make_unique<store::DataSource>(m_periods.get());
    createControls();
    FormCreate();
}

TFormRekon::~TFormRekon()
{
    ui::guarded(this, [this] { FormClose(); });
}

void TFormRekon::createControls()
{
    setObjectName(QStringLiteral("FormRekon"));
    SetCaption(QStringLiteral("IRP5 Rekonsiliasie"));
    // The message panel and the list stand at fixed places over the form.
    setMinimumSize(960, 640);
    auto *layout = new QVBoxLayout(this);

    auto *tools = new QHBoxLayout;
    SpeedButton1 = pictureButton(this, "SpeedButton1", QStyle::SP_BrowserReload, QStringLiteral("Rekonsilieer"));
    SpeedButton2 = pictureButton(this, "SpeedButton2", QStyle::SP_DialogSaveButton, QStringLiteral("Print"));
    BitBtn2 = pictureButton(this, "BitBtn2", QStyle::SP_FileDialogDetailedView, QStringLiteral("Export to Excel"));
    SpeedButton3 = button(this, "SpeedButton3", QStringLiteral("Recon Post"));
    Button1 = button(this, "Button1", QStringLiteral("Vertoon name wat nie ingesluit word nie"));
    Button2 = button(this, "Button2", QStringLiteral("Check Period Sequence"));
    Button4 = button(this, "Button4", QStringLiteral("Missing Periods in History"));
    Button5 = button(this, "Button5", QStringLiteral("Accounts not Coded"));
    Button5->setToolTip(QStringLiteral("Rekeninge wat nie gekodeer is nie"));
    BitBtn1 = button(this, "BitBtn1", QStringLiteral("&Uitgang"));
    for (QPushButton *b : {SpeedButton1, SpeedButton2, BitBtn2, SpeedButton3})
        tools->addWidget(b);
    tools->addStretch();
    tools->addWidget(new QLabel(QStringLiteral("Payroll"), this));
    StaticText1 = new QLabel(this);
    StaticText1->setObjectName(QStringLiteral("StaticText1"));
    tools->addWidget(StaticText1);
    layout->addLayout(tools);

    auto *checks = new QHBoxLayout;
    for (QPushButton *b : {Button1, Button2, Button4, Button5})
        checks->addWidget(b);
    checks->addStretch();
    checks->addWidget(BitBtn1);
    layout->addLayout(checks);

    auto *periods = new QHBoxLayout;
    auto lookup = [this](const char *name, const char *field) {
        auto *result = new ui::DBLookupComboBox(this);
        result->setObjectName(QString::fromLatin1(name));
        result->SetDataSource(m_rekonSource.get());
        result->SetDataField(QString::fromLatin1(field));
        result->SetListSource(m_periodSource.get());
        result->SetKeyField(QStringLiteral("Periodenr"));
        result->SetListField(QStringLiteral("Periodenr;Begindatum;Einddatum"));
        return result;
    };
    DBLookupComboBox1 = lookup("DBLookupComboBox1", "StartPer");
    DBLookupComboBox2 = lookup("DBLookupComboBox2", "EndPer");
    periods->addWidget(new QLabel(QStringLiteral("Begin periode"), this));
    periods->addWidget(DBLookupComboBox1);
    periods->addWidget(new QLabel(QStringLiteral("Eind periode"), this));
    periods->addWidget(DBLookupComboBox2);
    periods->addStretch();
    layout->addLayout(periods);

    auto *middle = new QHBoxLayout;
    DBGrid1 = new ui::DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->SetDataSource(m_rekonSource.get());
    QList<ui::GridColumn> columns{{QStringLiteral("Month"), QStringLiteral("Maand"), true},
                                  {QStringLiteral("StartPer"), QStringLiteral("Begin periode")},
                                  {QStringLiteral("EndPer"), QStringLiteral("Eind periode")},
                                  {QStringLiteral("Rek11Tot"), QStringLiteral("Rek11 Tot"), true}};
    for (const char *field : {"Tot4101", "Rek12Tot", "Tot4141", "Rek21Tot", "Tot4142", "Rek24Tot", "Tot4118"})
        columns << ui::GridColumn(QString::fromLatin1(field), QString(), true);
    DBGrid1->SetColumns(columns);
    PopupMenu1 = new QMenu(DBGrid1);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    QAction *exportItem = PopupMenu1->addAction(QStringLiteral("Export to Excel"));
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu1->popup(DBGrid1->mapToGlobal(at)); });
    middle->addWidget(DBGrid1, 3);
    middle->addWidget(createBoxes(), 2);
    layout->addLayout(middle, 1);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->hide();
    layout->addWidget(ProgressBar1);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setStyleSheet(QStringLiteral("background-color: aqua;"));
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->hide();

    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Memo3 = new QPlainTextEdit(Panel2);
    Memo3->setObjectName(QStringLiteral("Memo3"));
    Memo3->setReadOnly(true);
    Memo3->setGeometry(0, 0, 425, 465);
    Memo3->setStyleSheet(QStringLiteral("background-color: rgb(255, 63, 63); font-size: 12pt;"));
    Button3 = button(Panel2, "Button3", QStringLiteral("Okay"));
    Button3->move(341 - 278, 468 - 77);
    Panel2->hide();

    ui::connectGuarded(SpeedButton1, &QPushButton::clicked, this, &TFormRekon::SpeedButton1Click);
    ui::connectGuarded(SpeedButton2, &QPushButton::clicked, this, &TFormRekon::SpeedButton2Click);
    ui::connectGuarded(SpeedButton3, &QPushButton::clicked, this, &TFormRekon::SpeedButton3Click);
    ui::connectGuarded(BitBtn2, &QPushButton::clicked, this, &TFormRekon::BitBtn2Click);
    ui::connectGuarded(exportItem, &QAction::triggered, this, &TFormRekon::BitBtn2Click);
    ui::connectGuarded(Button1, &QPushButton::clicked, this, &TFormRekon::Button1Click);
    ui::connectGuarded(Button2, &QPushButton::clicked, this, &TFormRekon::Button2Click);
    ui::connectGuarded(Button3, &QPushButton::clicked, this, &TFormRekon::Button3Click);
    ui::connectGuarded(Button4, &QPushButton::clicked, this, &TFormRekon::Button4Click);
    ui::connectGuarded(Button5, &QPushButton::clicked, this, &TFormRekon::Button5Click);
    ui::connectGuarded(BitBtn1, &QPushButton::clicked, this, &TFormRekon::BitBtn1Click);
}

QWidget *TFormRekon::createBoxes()
{
    auto *panel = new QWidget(this);
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    int row = 0;
    auto add = [&](QLineEdit *&edit, const char *name, const QString &caption, const QString &note = QString()) {
        edit = box(panel, name);
        grid->addWidget(new QLabel(caption, panel), row, 0);
        grid->addWidget(edit, row, 1);
        if (!note.isEmpty())
            grid->addWidget(new QLabel(note, panel), row, 2);
        ++row;
    };
    const QString employees = QStringLiteral("Contribution employees only");
    add(Edit1, "Edit1", QStringLiteral("Totaal van rekening 11"));
    add(Edit2, "Edit2", QStringLiteral("Totaal van PAYE gekodeer 4101"));
    add(Edit3, "Edit3", QStringLiteral("Totaal van IRP5 sertifikate se belasting"));
    add(Edit4, "Edit4", QStringLiteral("Aantal sertifikate"));
    add(Edit5, "Edit5", QStringLiteral("Totaal van SDL op rekening 21"));
    add(Edit6, "Edit6", QStringLiteral("Totaal van SDL kode 4142"));
    add(Edit7, "Edit7", QStringLiteral("Totaal van SDL kode 4142 op sertifikate"));
    add(Edit8, "Edit8", QStringLiteral("Totaal van UIF op rekening 12"), employees);
    add(Edit9, "Edit9", QStringLiteral("Totaal van UIF kode 4141"), employees);
    add(Edit10, "Edit10", QStringLiteral("Totaal van UIF kode 4141 op sertifikate"),
        QStringLiteral("Contribution of Employer + Employees"));
    add(Edit11, "Edit11", QStringLiteral("Totaal van ETI rekening 24"));
    add(Edit12, "Edit12", QStringLiteral("Totaal van ETI kode 4118"));
    add(Edit13, "Edit13", QStringLiteral("ETI totaal op sertifikate"));
    auto *note = new QLabel(QStringLiteral("Die ETI syfers moet ook maand vir maand ooreenstem met die groen kolom op "
                                           "die opsommingsblad van die maandelikse ETI vorm. Doen eers \"Prepare ETI\" "
                                           "en dan \"Summarize\" daar."),
                            panel);
    note->setObjectName(QStringLiteral("Memo2"));
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("background-color: yellow;"));
    grid->addWidget(note, row, 0, 1, 3);
    grid->setRowStretch(row + 1, 1);
    return panel;
}

void TFormRekon::FormCreate()
{
    StaticText1->setText(data::mainWindow().Stelsel());
    for (store::Table *table : {m_rekon.get(), m_periods.get()}) {
        table->SetDatabaseName(data::payrollFolder());
        table->Open();
    }
}

void TFormRekon::showEvent(QShowEvent *event)
{
    ui::Form::showEvent(event);
    if (!event->spontaneous() && !m_shown) {
        m_shown = true;
        ui::guarded(this, [this] { FormShow(); });
    }
}

void TFormRekon::FormShow()
{
    SpeedButton1Click();
}

void TFormRekon::FormClose()
{
    for (store::Table *table : {m_rekon.get(), m_periods.get()})
        if (table->Active()) {
            table->CheckBrowseMode();
            table->Close();
        }
}

void TFormRekon::SpeedButton1Click()
{
    m_rekon->CheckBrowseMode();
    ProgressBar1->setRange(0, 1);
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    CertificateReconResult result;
    try {
        result = reconcileCertificates(data::fd(), [this](int done, int total) {
            ProgressBar1->setMaximum(total);
            ProgressBar1->setValue(done);
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    } catch (...) {
        ProgressBar1->hide();
        throw;
    }
    m_rekon->Refresh();
    m_figures = result.figures;
    m_runPeriods = readMonthPeriods();
    showFigures(result.figures);
    Memo1->setPlainText(result.exceptions.join(QLatin1Char('\n')));
    ProgressBar1->hide();
    if (!result.warnings.isEmpty())
        showPanel(result.warnings, true);
    ui::MessageDlg(QStringLiteral("Done"), ui::mtInformation, ui::mbOK);
}

void TFormRekon::showFigures(const ReconFigures &f)
{
    Edit1->setText(reconAmountText(f.account11));
    Edit2->setText(reconAmountText(f.code4101));
    Edit3->setText(reconAmountText(f.certificateTax));
    Edit4->setText(QString::number(f.certificates));
    Edit5->setText(reconAmountText(f.account21));
    Edit6->setText(reconAmountText(f.code4142));
    Edit7->setText(reconAmountText(f.certificateSdl));
    Edit8->setText(reconAmountText(f.account12));
    Edit9->setText(reconAmountText(f.code4141));
    Edit10->setText(reconAmountText(f.certificateUif));
    Edit11->setText(reconAmountText(f.account24));
    Edit12->setText(reconAmountText(f.code4118));
    Edit13->setText(reconAmountText(f.certificateEti));
}

void TFormRekon::showPanel(const QStringList &lines, bool clear)
{
    Panel2->setGeometry(278, 77, 425, 500);
    if (clear)
        Memo3->clear();
    for (const QString &line : lines)
        Memo3->appendPlainText(line);
    Panel2->show();
    Panel2->raise();
}

void TFormRekon::SpeedButton2Click()
{
    ui::ShowMessage(QStringLiteral("Please set printer to print this report in LANDSCAPE!"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    if (!askPrinter(printer, this))
        return;
    const QPixmap image = grab();
    QPainter painter(&printer);
    const QRect page = painter.viewport();
    const QSize size = image.size().scaled(page.size(), Qt::KeepAspectRatio);
    painter.drawPixmap(QRect(page.topLeft(), size), image);
}

void TFormRekon::SpeedButton3Click()
{
    if (ui::MessageDlg(QStringLiteral("Must Reconcile before posting."), ui::mtWarning, ui::mbOKCancel) != ui::mrOk)
        return;
    m_rekon->CheckBrowseMode();
    if (!m_figures || !samePeriods(m_runPeriods, readMonthPeriods()))
        throw KovaldiError(QStringLiteral("The begin or end periods of the months changed after the last "
                                          "reconciliation: reconcile again before posting."));
    TFormReconPost post(*m_figures, this);
    post.ShowModal();
}

QStringList TFormRekon::csvLines() const
{
    QStringList lines{QStringLiteral("Begin Periode,") + DBLookupComboBox1->currentText()
                          + QStringLiteral(",Eind Periode,") + DBLookupComboBox2->currentText(),
                      QStringLiteral("Maand,Begin Periode,Eind Periode,Rek11Tot,Tot4101,Rek12Tot,Tot4141,Rek21Tot,"
                                     "Tot4142,Rek24Tot,Tot4118")};
    store::Table rows;
    rows.SetDatabaseName(data::payrollFolder());
    rows.SetTableName(QStringLiteral("Rekon"));
    rows.Open();
    for (rows.First(); !rows.Eof(); rows.Next()) {
        QStringList fields;
        for (const char *field : {"Month", "StartPer", "EndPer", "Rek11Tot", "Tot4101", "Rek12Tot", "Tot4141",
                                  "Rek21Tot", "Tot4142", "Rek24Tot", "Tot4118"})
            fields << fieldText(rows, field);
        lines << fields.join(QLatin1Char(','));
    }
    lines << QStringLiteral("Rekening 11,") + Edit1->text() << QStringLiteral("Aantal sertifikate,") + Edit4->text()
          << QStringLiteral("PAYE gekodeer 4101,") + Edit2->text()
          << QStringLiteral("IRP5 sertifikate se belasting,") + Edit3->text()
          << QStringLiteral("SDL op rekening 21,") + Edit5->text() << QStringLiteral("SDL kode 4142,") + Edit6->text()
          << QStringLiteral("SDL kode 4142 op sertifikate,") + Edit7->text()
          << QStringLiteral("UIF op rekening 12,") + Edit8->text() << QStringLiteral("UIF kode 4141,") + Edit9->text()
          << QStringLiteral("UIF kode 4141 op sertifikate, ") + Edit10->text()
          << QStringLiteral("ETI rekening 24,") + Edit11->text() << QStringLiteral("ETI kode 4118,") + Edit12->text()
          << QStringLiteral("ETI totaal op sertifikate,") + Edit13->text();
    return lines;
}

void TFormRekon::BitBtn2Click()
{
    const QStringList lines = csvLines();
    const QString path = ui::PromptForSaveFileName(QStringLiteral("Export to Excel"), QStringLiteral("CSV Files|*.csv"),
                                                   data::payrollFolder(), QStringLiteral("csv"),
                                                   QStringLiteral("Rekonsiliasie.csv"));
    if (path.isEmpty())
        return;
    const bool exists = QFileInfo::exists(path);
    if (!exists)
        rtl::WriteTextFile(path, lines);
    os::OpenWithDesktop(path);
    if (exists)
        throw KovaldiError(QStringLiteral("File already exists. Cannot overwrite.\n%1").arg(path));
}

void TFormRekon::Button1Click()
{
    if (Memo1->isHidden()) {
        Memo1->setGeometry(0, 0, 425, 500);
        Memo1->show();
        Memo1->raise();
    } else {
        Memo1->hide();
        Memo1->lower();
    }
}

void TFormRekon::Button2Click()
{
    const std::optional<int> fault = periodOrderFault(readMonthPeriods());
    if (fault)
        showPanel(periodOrderFaultLines(*fault), true);
    else
        ui::MessageDlg(QStringLiteral("All period numbers are in perfect sequential order."), ui::mtInformation,
                       ui::mbOK);
}

void TFormRekon::Button3Click()
{
    Memo3->clear();
    Panel2->hide();
    Panel2->lower();
}

void TFormRekon::Button4Click()
{
    const QList<int> employees = employeesWithoutPeriod(data::fd());
    if (employees.isEmpty()) {
        ui::ShowMessage(QStringLiteral("No missing period numbers"));
        return;
    }
    QStringList numbers;
    for (int employee : employees)
        numbers << QString::number(employee);
    showPanel({QStringLiteral("There is a period number missing. To add the period number go to Payment History and "
                              "fill in the missing period number next to the Person ")
               + numbers.join(QStringLiteral(", "))
               + QStringLiteral(". It is recommend to run this again to make sure there are no more missing period "
                                "numbers.")},
              false);
}

void TFormRekon::Button5Click()
{
    const QStringList rows = uncodedHistoryRows(data::fd());
    Memo3->clear();
    QStringList lines{QStringLiteral("LIST OF ACCOUNTS THAT ARE NOT CODED"),
                      QStringLiteral("FORMAT : PERIODE, EMPLOYEE, ACCOUNT")};
    for (const QString &line : lines)
        Memo3->appendPlainText(line);
    if (rows.isEmpty()) {
        ui::ShowMessage(QStringLiteral("Every account has a code"));
        return;
    }
    showPanel(rows, false);
}

void TFormRekon::BitBtn1Click()
{
    Close();
}

QPushButton *addReconciliationButton(QWidget *page, store::Table &rekon)
{
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("6."), page));
    QPushButton *launch = button(page, "SpeedButton5", QStringLiteral("Rekonsiliasie"));
    row->addWidget(launch);
    row->addStretch();
    auto *layout = page->layout() ? static_cast<QBoxLayout *>(page->layout()) : new QVBoxLayout(page);
    layout->addLayout(row);
    ui::connectGuarded(launch, &QPushButton::clicked, page, [page, &rekon] {
        CheckMonthPeriods(rekon);
        TFormRekon form(page->window());
        form.ShowModal();
    });
    return launch;
}

}  // namespace kv::returns
