#include "payrun/WaarskuwingF.h"

#include "data/Globals.h"
#include "data/Unitdata.h"
#include "platform/rtl/DateText.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Table.h"
#include "platform/ui/ButtonRow.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/ErrorDisplay.h"

#include <QGridLayout>
#include <QVBoxLayout>

#include <vector>

namespace kv::payrun {

using store::Table;

namespace {

using data::fd;

void paint(QLabel *panel, const QColor &background, const QColor &text)
{
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::WindowText, text);
    panel->setPalette(palette);
}

}  // namespace

// The tables the dialog reads that are closed are opened while it exists.
TWaarskuwingForm::TWaarskuwingForm(Posting posting, QWidget *parent)
    : ui::Form(parent), m_posting(std::move(posting))
{
    createControls();
    FormCreate();
}

TWaarskuwingForm::~TWaarskuwingForm() = default;

void TWaarskuwingForm::createControls()
{
    setObjectName(QStringLiteral("WaarskuwingForm"));
    SetCaption(QStringLiteral("Waarskuwing"));
    // No close box: the dialog ends through its buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    Panel2 = new QLabel(QStringLiteral("WAARSKUWING"), this);
    Panel2->setAlignment(Qt::AlignCenter);
    Panel2->setAutoFillBackground(true);
    QFont big = Panel2->font();
    big.setPointSize(big.pointSize() * 2);
    big.setBold(true);
    Panel2->setFont(big);
    paint(Panel2, Qt::white, Qt::red);

    Label1 = new QLabel(QStringLiteral("Pos betaalperiode data na permanente lêers. Hierdie prosedure sluit die periode "
                                       "finaal af en sal u nie weer toelaat om na die periode te pos nie."),
                        this);
    Label2 = new QLabel(QStringLiteral("Periode wat gepos word :"), this);
    DBText1 = new ui::DBText(this);
    DBText1->SetDataSource(fd().DataSource1);
    DBText1->SetDataField(QStringLiteral("Periode"));
    Label4 = new QLabel(QStringLiteral("Periode Nr"), this);
    Label5 = new QLabel(QStringLiteral("Begindatum"), this);
    Edit1 = new QLineEdit(this);
    Label6 = new QLabel(QStringLiteral("Einddatum"), this);
    Edit2 = new QLineEdit(this);
    for (QLineEdit *edit : {Edit1, Edit2})
        edit->setReadOnly(true);
    Label3 = new QLabel(QStringLiteral("Persone wat gemerk is \"Betaal nie\" sal nie ingesluit word nie, en die "
                                       "betrokke persone sal ook nie later na die periode opgedateer kan word nie. "
                                       "Verder sal alle persone ongeag werkspan opdateer word wat 'n betaallêer het."),
                        this);
    Label7 = new QLabel(QStringLiteral("Persone met betaalstate gemerk \"Nie Betaal\""), this);
    for (QLabel *label : {Label1, Label3})
        label->setWordWrap(true);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette info = Memo1->palette();
    info.setColor(QPalette::Base, info.color(QPalette::ToolTipBase));
    Memo1->setPalette(info);
    OKButton = new QPushButton(QStringLiteral("Gaan Voort"), this);
    CancelButton = new QPushButton(QStringLiteral("Kanselleer"), this);
    SetCancelButton(CancelButton);

    Timer1 = new QTimer(this);
    Timer1->setInterval(300);
    connect(Timer1, &QTimer::timeout, this, &TWaarskuwingForm::Timer1Timer);
    ui::connectGuarded(OKButton, &QPushButton::clicked, this, &TWaarskuwingForm::OKButtonClick);
    ui::connectGuarded(CancelButton, &QPushButton::clicked, this, &TWaarskuwingForm::CancelButtonClick);

    auto *period = new QGridLayout;
    period->addWidget(Label2, 0, 0);
    period->addWidget(Label4, 0, 1);
    period->addWidget(DBText1, 1, 1);
    period->addWidget(Label5, 0, 2);
    period->addWidget(Edit1, 1, 2);
    period->addWidget(Label6, 0, 3);
    period->addWidget(Edit2, 1, 3);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Panel2);
    layout->addWidget(Label1);
    layout->addLayout(period);
    layout->addWidget(Label3);
    layout->addWidget(Label7);
    layout->addWidget(Memo1, 1);
    layout->addWidget(ui::okCancelRow(OKButton, CancelButton));
    setFixedSize(560, 440);
}

void TWaarskuwingForm::FormCreate()
{
    data::PostingSucceeded = false;
    m_tables = std::make_unique<store::OpenedTables>(
        std::initializer_list<store::DataSet *>{fd().Tablemagt, fd().Table6, fd().Table16});
    if (data::mainWindow().Eng())
        ToEng();
    showPeriodDates();
    listUnpaid();
    Timer1->start();
}

void TWaarskuwingForm::ToEng()
{
    Panel2->setText(QStringLiteral("WARNING"));
    Label1->setText(QStringLiteral("This procedure will do a Period End, no corrections to this period will be allowed "
                                   "after completion?"));
    OKButton->setText(QStringLiteral("OK"));
    CancelButton->setText(QStringLiteral("Cancel"));
}

void TWaarskuwingForm::showPeriodDates()
{
    Table &company = *fd().Tablemagt;
    Table &periods = *fd().Table6;
    company.First();
    if (!company.IsEmpty()
        && periods.Locate(QStringLiteral("Periodenr"), company.FieldByName(QStringLiteral("Periode")).Value())) {
        Edit1->setText(rtl::DateToStr(periods.FieldByName(QStringLiteral("Begindatum")).AsDate()));
        Edit2->setText(rtl::DateToStr(periods.FieldByName(QStringLiteral("Einddatum")).AsDate()));
    } else {
        Edit1->setText(QStringLiteral("Fout!"));
        Edit2->setText(QStringLiteral("Fout!"));
    }
}

// Every pay sheet counts here, whatever the processing range was.
void TWaarskuwingForm::listUnpaid()
{
    Memo1->clear();
    Table &sheets = *fd().Table16;
    sheets.SetFilter(QString());
    sheets.SetFiltered(false);
    QStringList lines;
    for (sheets.First(); !sheets.Eof(); sheets.Next()) {
        if (sheets.FieldByName(QStringLiteral("Betaal")).AsString() == QStringLiteral("Betaal nie"))
            lines << sheets.FieldByName(QStringLiteral("Nommer")).AsString() + QLatin1Char(' ')
                    + sheets.FieldByName(QStringLiteral("Naam")).AsString();
    }
    Memo1->setPlainText(lines.join(QLatin1Char('\n')));
}

void TWaarskuwingForm::Timer1Timer()
{
    if (Panel2->palette().color(QPalette::Window) == QColor(Qt::white))
        paint(Panel2, Qt::red, Qt::white);
    else
        paint(Panel2, Qt::white, Qt::red);
    Panel2->repaint();
}

void TWaarskuwingForm::OKButtonClick()
{
    data::PostingSucceeded = false;
    // Hidden while the posting runs; closed when it returns, also when it
    // fails, with the flag as the posting left it. The dialog's own hide
    // asks its modal run to end once this handler returns: a dialog hidden
    // past it would take no notice of the close, and its run would never
    // end.
    hide();
    struct CloseAfter {
        TWaarskuwingForm *form;
        ~CloseAfter() { form->Close(); }
    } closeAfter{this};
    if (m_posting)
        m_posting(OKButton);
}

void TWaarskuwingForm::CancelButtonClick()
{
    data::PostingSucceeded = false;
    Close();
}

}  // namespace kv::payrun
