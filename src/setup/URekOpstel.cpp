#include "setup/URekOpstel.h"

#include "data/PayRun.h"
#include "data/PaySheetCalc.h"
#include "data/Unitdata.h"
#include "paysheet/AccountSetup.h"
#include "platform/rtl/Errors.h"
#include "platform/store/Field.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorDisplay.h"
#include "platform/ui/Layouts.h"
#include "platform/ui/ProgressForm.h"
#include "data/AccountSlots.h"
#include "data/ResetRules.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kv::setup {

using store::Table;
using namespace data;

namespace {

using data::fd;

const char *const kResetItems[kResetRuleCount] = {
    "Maak rekening nul",
    "Behou rekening soos vorige periode",
    "Rekening word bereken volgens formule = Belasting en WVF",
    "Bedrag is 'n leningspaaiement en word nul na opbetaling",
    "Behou die tarief , maar maak die hoeveelheid nul = Oortyd rekeninge",
    "Behou die hoeveelheid , maar maak die tarief nul",
    "Maak hoev en tarief soos in personeel lêer = slegs rekening nr 1",
};

const char *const kNatureItems[] = {
    "Die verdienste word vergoed met GELD",
    "Die verdienste word vergoed in NATURA",
    "Die verdienste is 'n WERKGEWER BYDRAE",
};

const char *const kHelpLines[] = {
    "0 : Maak rekening nul",
    "1 : Hou rekening soos vorige periode",
    "2 : Bedrag van rekening word bepaal volgens 'n formule",
    "3 : Die aftrekking is 'n paaiement en word nul na opbetaling",
    "4 : Behou tarief en maak hoev nul (Oortyd)",
    "5 : Behou hoev maar maak tarief nul",
    "6 : Maak hoev en tarief soos personeel lêer (Basiese loon)",
};

void postIfEditing(store::DataSet &ds)
{
    if (ds.Active() && (ds.State() == store::DataSetState::Edit || ds.State() == store::DataSetState::Insert))
        ds.Post();
}

void cancelIfEditing(store::DataSet &ds)
{
    if (ds.Active() && (ds.State() == store::DataSetState::Edit || ds.State() == store::DataSetState::Insert))
        ds.Cancel();
}

kv::ui::DBEdit *boundEdit(QWidget *parent, store::DataSource *source, const char *field)
{
    auto *edit = new kv::ui::DBEdit(parent);
    edit->SetDataSource(source);
    edit->SetDataField(QString::fromUtf8(field));
    return edit;
}

QLabel *caption(QWidget *parent, const char *text) { return new QLabel(QString::fromUtf8(text), parent); }

// A help text of a group: wraps in the group's width.
QLabel *help(QWidget *parent, const char *text)
{
    QLabel *label = caption(parent, text);
    label->setWordWrap(true);
    return label;
}

// The characters a closed list shows; its drop-down shows each item whole.
constexpr int kListCharacters = 24;
// The characters of a percentage box of the formula deductions.
constexpr int kPercentCharacters = 9;
// The least width of the help panel's text; it takes the panel title's width.
constexpr int kHelpTextWidth = 300;

template <std::size_t N>
QComboBox *list(QWidget *parent, const char *const (&items)[N])
{
    auto *box = new QComboBox(parent);
    for (const char *item : items)
        box->addItem(QString::fromUtf8(item));
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(kListCharacters);
    box->view()->setMinimumWidth(box->view()->sizeHintForColumn(0)
                                 + box->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    return box;
}

}  // namespace

QString accountRoleNote(int account)
{
    switch (account) {
    case 1: return QStringLiteral("Reserveer vir Basiese Loon");
    case 2: return QStringLiteral("Reserveer vir Normale Oortyd");
    case 3: return QStringLiteral("Reserveer vir Sondag Oortyd");
    case 4: return QStringLiteral("Reserveer vir Bonus");
    case 11: return QStringLiteral("Reserveer vir Belasting, tensy almal ongeregistreer");
    case 12: return QStringLiteral("Reserveer vir WVF, tensy almal ongeregistreer");
    case 19: return QStringLiteral("Gereserveer om Bonus te spaar indien gebruik");
    default: return QString();
    }
}

int natureListIndex(int natura)
{
    switch (natura) {
    case 1: return 0;
    case 0: return 1;
    case 2: return 2;
    default: return -1;
    }
}

int naturaOfListIndex(int index)
{
    static const int natura[] = {1, 0, 2};
    return index >= 0 && index < 3 ? natura[index] : -1;
}

// ---------------------------------------------------------------- the carry pass

namespace {

// Recomputes and stores the pay sheet the walk ended on, and puts the
// table back on the remembered employee.
void finishCarry(Table &sheets, const QVariant &employee, kv::ui::ProgressBar *bar)
{
    struct Restore {
        Table &sheets;
        kv::ui::ProgressBar *bar;
        ~Restore()
        {
            if (bar)
                bar->hide();
            sheets.EnableControls();
        }
    } restore{sheets, bar};
    if (!sheets.IsEmpty()) {
        if (sheets.State() != store::DataSetState::Edit)
            sheets.Edit();
        data::Table16CalcFields(sheets);
        sheets.Post();
        sheets.Locate(QStringLiteral("Nommer"), employee);
    }
}

}  // namespace

void carryAccountIntoPaySheets(int account, bool paidInMoney, paysheet::PaySheetSlots *paySheetForm)
{
    Table &accounts = *fd().Table1;
    Table &sheets = *fd().Table16;
    postIfEditing(accounts);
    postIfEditing(*fd().Tablemagt);
    postIfEditing(sheets);

    const QVariant employee = sheets.IsEmpty() ? QVariant() : sheets.FieldByName(QStringLiteral("Nommer")).Value();
    sheets.DisableControls();
    kv::ui::ProgressBar *bar = paySheetForm ? paySheetForm->carryProgress() : nullptr;
    if (bar) {
        bar->SetMin(0);
        bar->SetMax(sheets.RecordCount());
        bar->SetPosition(0);
        bar->SetStep(1);
        bar->show();
    }
    std::exception_ptr failure;
    try {
        for (sheets.First(); !sheets.Eof(); sheets.Next()) {
            if (bar)
                bar->StepIt();
            if (!followsChart(sheets))
                continue;
            sheets.Edit();
            copyAccountIntoSlot(accounts, account, sheets);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // The walk ended on a pay sheet that could not be written: drop its edit
        // so that the final step stores a consistent record.
        cancelIfEditing(sheets);
    }
    finishCarry(sheets, employee, bar);
    if (paySheetForm)
        paySheetForm->showSlot(account, accounts.FieldByName(QStringLiteral("Eenh")).AsString(), paidInMoney);
    data::PaySheetColumns[account].moneyFlag = paidInMoney ? 1 : 0;
    if (failure)
        std::rethrow_exception(failure);
}

// ---------------------------------------------------------------- the form

TFRekOpstel::TFRekOpstel(int account, paysheet::PaySheetSlots *paySheetForm, QWidget *parent)
    : kv::ui::Form(parent), m_paySheetForm(paySheetForm), m_account(account)
{
    setObjectName(QStringLiteral("FRekOpstel"));
    SetCaption(QStringLiteral("REKENING OPSTELLING"));
    CreateParams();
    buildControls();
    FormCreate();
}

TFRekOpstel::~TFRekOpstel() = default;

// No close button: the form closes through its two exit buttons only.
void TFRekOpstel::CreateParams()
{
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
                   & ~(Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint));
}

void TFRekOpstel::buildControls()
{
    auto *top = new QVBoxLayout(this);
    auto *halves = new QHBoxLayout;
    // The left half scrolls when its help texts make it taller than the screen.
    halves->addWidget(new kv::ui::ContentScrollArea(buildLeftHalf(), this), 1);
    halves->addWidget(buildHelpPanel());
    top->addLayout(halves);

    auto *bottom = new QHBoxLayout;
    Label20 = new QLabel(this);
    BitBtn3 = new QPushButton(QStringLiteral("Stoor en &Uitgang"), this);
    BitBtn1 = new QPushButton(QStringLiteral("&Kanselleer en &Uitgang"), this);
    bottom->addWidget(Label20, 1);
    bottom->addWidget(BitBtn3);
    bottom->addWidget(BitBtn1);
    top->addLayout(bottom);
    buildCodePanel();

    using kv::ui::connectGuarded;
    connectGuarded(BitBtn3, &QPushButton::clicked, this, &TFRekOpstel::BitBtn3Click);
    connectGuarded(BitBtn1, &QPushButton::clicked, this, &TFRekOpstel::BitBtn1Click);
    connectGuarded(ComboBox3, &QComboBox::activated, this, &TFRekOpstel::ComboBox3Click);
    connectGuarded(ComboBox4, &QComboBox::activated, this, &TFRekOpstel::ComboBox4Click);
    connectGuarded(SpeedButton4, &QToolButton::clicked, this, &TFRekOpstel::SpeedButton4Click);
    connectGuarded(SpeedButton5, &QToolButton::clicked, this, &TFRekOpstel::SpeedButton5Click);
    connectGuarded(SpeedButton6, &QToolButton::clicked, this, &TFRekOpstel::SpeedButton6Click);
    connectGuarded(BitBtn2, &QPushButton::clicked, this, &TFRekOpstel::BitBtn2Click);
    connectGuarded(RadioButton3, &QRadioButton::clicked, this, &TFRekOpstel::RadioButton3Click);
    connectGuarded(BuiteCheck, &QRadioButton::clicked, this, &TFRekOpstel::BuiteCheckClick);
    connectGuarded(BitBtn7, &QPushButton::clicked, this, &TFRekOpstel::BitBtn7Click);
    connectGuarded(BitBtn6, &QPushButton::clicked, this, &TFRekOpstel::BitBtn6Click);
    connectGuarded(DBGrid9, &QAbstractItemView::doubleClicked, this, [this] { DBGrid9DblClick(); });
}

QWidget *TFRekOpstel::buildLeftHalf()
{
    store::DataSource *account = fd().DataSource2;
    store::DataSource *company = fd().DataSource1;
    auto *left = new QGroupBox(QStringLiteral("NORMALE OPSTELLING VAN REKENING"), this);
    auto *grid = new QGridLayout(left);
    grid->setVerticalSpacing(4);  // an earning account's boxes fit the screen without scrolling
    int row = 0;
    auto addRow = [&](QLabel *label, QWidget *field) {
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row++, 1);
    };
    DBEdit1 = boundEdit(left, account, "No");
    DBEdit1->SetReadOnly(true);
    addRow(caption(left, "Rekening Nommer"), DBEdit1);
    DBEdit2 = boundEdit(left, account, "Soort");
    DBEdit2->SetReadOnly(true);
    addRow(caption(left, "Rekening soort"), DBEdit2);
    DBEdit3 = boundEdit(left, account, "Beskrywing");
    addRow(caption(left, "Beskrywing"), DBEdit3);
    DBEdit4 = boundEdit(left, account, "Eenh");
    addRow(Label4 = caption(left, "Eenheid bv. Dag , Uur"), DBEdit4);
    DBEdit5 = boundEdit(left, company, "Oortydtarief1");
    addRow(Label5 = caption(left, "Normale oortyd faktor"), DBEdit5);
    DBEdit6 = boundEdit(left, company, "Oortydtarief2");
    addRow(Label6 = caption(left, "Sondae en vakansie oortyd faktor"), DBEdit6);
    DBEdit7 = boundEdit(left, account, "ETI");
    addRow(caption(left, "ETI (1 or 0)"), DBEdit7);
    grid->addWidget(caption(left, "1 = Tax Incentive"), row++, 1);

    ComboBox3 = list(left, kResetItems);
    addRow(caption(left, "Reset rekening vir 'n nuwe periode soos volg"), ComboBox3);
    ComboBox4 = list(left, kNatureItems);
    addRow(caption(left, "Aard van die rekening"), ComboBox4);

    // UIF
    GroupBox2 = new QGroupBox(QStringLiteral("Werkloosheidversekering"), left);
    auto *uif = new QVBoxLayout(GroupBox2);
    SpeedButton5 = new QToolButton(GroupBox2);
    SpeedButton5->setText(QStringLiteral("?"));
    UifPercentRow = new QWidget(GroupBox2);
    auto *uifPercent = new QHBoxLayout(UifPercentRow);
    DBEdit8 = boundEdit(UifPercentRow, account, "WVF");
    uifPercent->addWidget(caption(UifPercentRow, "%"));
    uifPercent->addWidget(DBEdit8);
    UifLimits = new QWidget(GroupBox2);
    auto *uifLimits = new QHBoxLayout(UifLimits);
    DBEdit9 = boundEdit(UifLimits, account, "Vloer");
    DBEdit10 = boundEdit(UifLimits, account, "Plafon");
    uifLimits->addWidget(caption(UifLimits, "Vloer"));
    uifLimits->addWidget(DBEdit9);
    uifLimits->addWidget(caption(UifLimits, "Plafon"));
    uifLimits->addWidget(DBEdit10);
    Help5 = help(GroupBox2, "Die plafon is maandeliks, wat ook al die betaalperiode is. Dit is 'n bruto bedrag "
                               "en nie die WVF-bedrag nie: wie meer verdien, betaal WVF asof hy die plafon verdien. "
                               "WVF word slegs bereken vir persone wat as geregistreer gemerk is. Die WVF-rekening "
                               "se belastingkode is 4141 vanaf 2010.");
    uif->addWidget(SpeedButton5);
    uif->addWidget(UifPercentRow);
    uif->addWidget(UifLimits);
    uif->addWidget(Help5);
    grid->addWidget(GroupBox2, row++, 0, 1, 2);

    // tax
    GroupBox3 = new QGroupBox(QStringLiteral("Belasting"), left);
    auto *tax = new QGridLayout(GroupBox3);
    SpeedButton6 = new QToolButton(GroupBox3);
    SpeedButton6->setText(QStringLiteral("?"));
    DBEdit11 = boundEdit(GroupBox3, account, "Kode");
    BitBtn2 = new QPushButton(QStringLiteral("&Zoem"), GroupBox3);
    DBEdit12 = boundEdit(GroupBox3, account, "Bel");
    DBText1 = new kv::ui::DBText(GroupBox3);
    DBText1->SetDataSource(account);
    DBText1->SetDataField(QStringLiteral("KodeBeskrywing"));
    Label14 = caption(GroupBox3, "Is die rekening pensioen draend");
    DBComboBox1 = new kv::ui::DBComboBox(GroupBox3);
    DBComboBox1->addItems({QStringLiteral("J"), QStringLiteral("N"), QString()});
    DBComboBox1->SetDataSource(account);
    DBComboBox1->SetDataField(QStringLiteral("Indikator"));
    Help6 = help(GroupBox3, "Verdienste is gewoonlik 100% belasbaar. 'n Aftrekking wat voor belasting aftrekbaar "
                               "is, kry 100 en het 'n belastingkode nodig. Belasting word slegs bereken vir "
                               "geregistreerde persone. Die belastingrekening 11 het kode 4101. Die persentasie is "
                               "vir almal dieselfde, maar die kode en die pensioenaanduider mag per persoon verskil. "
                               "Die WVF-rekening 12 moet kode 4141 hê vanaf 2010.");
    tax->addWidget(SpeedButton6, 0, 2);
    tax->addWidget(caption(GroupBox3, "Belastingkode"), 0, 0);
    tax->addWidget(DBEdit11, 0, 1);
    tax->addWidget(BitBtn2, 0, 3);
    tax->addWidget(caption(GroupBox3, "Persentasie belasbaar"), 1, 0);
    tax->addWidget(DBEdit12, 1, 1);
    tax->addWidget(DBText1, 2, 0, 1, 4);
    tax->addWidget(Label14, 3, 0);
    tax->addWidget(DBComboBox1, 3, 1);
    tax->addWidget(Help6, 4, 0, 1, 4);
    grid->addWidget(GroupBox3, row++, 0, 1, 2);

    // formula deductions
    GroupBox1 = new QGroupBox(QStringLiteral("Indien  Aftrekformules gebruik word"), left);
    auto *formula = new QVBoxLayout(GroupBox1);
    SpeedButton4 = new QToolButton(GroupBox1);
    SpeedButton4->setText(QStringLiteral("?"));
    FormulaLimits = new QWidget(GroupBox1);
    auto *limits = new QGridLayout(FormulaLimits);
    DBEdit13 = boundEdit(FormulaLimits, account, "Vloer");
    DBEdit14 = boundEdit(FormulaLimits, account, "Plafon");
    limits->addWidget(caption(FormulaLimits, "Vloer (minimum bedrag wat afgetrek word)"), 0, 0);
    limits->addWidget(DBEdit13, 0, 1);
    limits->addWidget(caption(FormulaLimits, "Plafon ( maksimum bedrag wat afgetrek word)"), 1, 0);
    limits->addWidget(DBEdit14, 1, 1);
    FormulaPercentRow = new QWidget(GroupBox1);
    auto *percents = new QGridLayout(FormulaPercentRow);
    percents->addWidget(caption(FormulaPercentRow, "Persentasie wat afgetrek moet word vir die volgende rekeninge :"),
                        0, 0, 1, 7);
    static const char *const fields[] = {"Vakb", "Rek14", "Rek15", "Rek16", "Rek17", "Rek18", "Rek19"};
    for (int i = 0; i < 7; ++i) {
        percents->addWidget(new QLabel(QStringLiteral("Rek%1").arg(13 + i), FormulaPercentRow), 1, i);
        FormulaPercent[i] = boundEdit(FormulaPercentRow, account, fields[i]);
        FormulaPercent[i]->setMaximumWidth(FormulaPercent[i]->fontMetrics().averageCharWidth() * kPercentCharacters);
        percents->addWidget(FormulaPercent[i], 2, i);
    }
    Help4 = help(GroupBox1, "Elke persoon word afsonderlik geregistreer. Die persentasie van die huidige "
                               "verdienste word as aftrekking op die rekening getoon wanneer die rekening gestel is "
                               "om volgens formule te bereken. Vloer en plafon beperk die aftrekking.");
    formula->addWidget(SpeedButton4);
    formula->addWidget(FormulaLimits);
    formula->addWidget(FormulaPercentRow);
    formula->addWidget(Help4);
    grid->addWidget(GroupBox1, row++, 0, 1, 2);
    grid->setRowStretch(row, 1);  // room to spare stays below the boxes
    return left;
}

QWidget *TFRekOpstel::buildHelpPanel()
{
    auto *panel = new QGroupBox(QStringLiteral("OPSTELLINGS WAT VERSKIL VAN DIE NORMAAL , en Klaringnr"), this);
    auto *layout = new QVBoxLayout(panel);
    QString text = QStringLiteral(
        "Elke persoon se rekeninge kan op die betaalstaat anders as hierdie algemene opstelling opgestel word. "
        "Nuwe werknemers begin met die algemene opstelling.\n\n"
        "Kode: die bronkode van die rekening vir die belastingsertifikate (IRP5/IT3(a)).\n"
        "Pensioen draend: J wanneer die verdienste vir aftreefinansiering tel.\n\n"
        "Reset van rekening vir 'n nuwe periode:\n");
    for (const char *line : kHelpLines)
        text += QString::fromUtf8(line) + QLatin1Char('\n');
    text += QStringLiteral(
        "\n'n Betaalstaat wat anders opgestel is, moet met sy blokkie gemerk word:");
    const int width = std::max(kHelpTextWidth, panel->fontMetrics().horizontalAdvance(panel->title()));
    auto *label = new QLabel(text, panel);
    kv::ui::wrapAtWidth(*label, width);
    auto *example = new QCheckBox(QStringLiteral("Rekening opstelling verskil van die normaal"), panel);
    example->setEnabled(false);
    auto *fund = new QLabel(QStringLiteral("Klaringnr: 'n aftrekking met 'n fondsnommer (byvoorbeeld 'n voorsorgfonds) "
                                           "het daardie nommer nodig vir die belastingsertifikate."),
                            panel);
    kv::ui::wrapAtWidth(*fund, width);
    layout->addWidget(label);
    layout->addWidget(example);
    layout->addWidget(fund);
    layout->addStretch();
    return panel;
}

void TFRekOpstel::buildCodePanel()
{
    Panel3 = new TaxCodeList({.instruction = QStringLiteral("Selekteer of dit 'n binne- of buitelandse kode is en "
                                                            "dubbelkliek dan op die ooreenstemmende rekord in die tabel"),
                              .domestic = QStringLiteral("Binnelandse kode"),
                              .foreign = QStringLiteral("Buitelandse kode"),
                              .clear = QStringLiteral("Herstel kode"),
                              .cancel = QStringLiteral("Kanselleer"),
                              .columnTitles = {},        // the field names
                              .chosenColumnColour = {},  // the tool-tip colour
                              .cancelBelowGrid = false},
                             this);
    Panel3->setFrameShape(QFrame::Panel);
    Panel3->setAutoFillBackground(true);
    RadioButton3 = Panel3->domesticChoice;
    BuiteCheck = Panel3->foreignChoice;
    BitBtn7 = Panel3->clearButton;
    BitBtn6 = Panel3->cancelButton;
    DBGrid9 = Panel3->grid;
    Panel3->hide();
}

void TFRekOpstel::FormCreate()
{
    m_save = false;
    data::TFormdata &m = fd();
    m_tables.open(*m.Table1);
    m_tables.open(*m.Tablemagt);
    m_tables.open(*m.Table43);
    if (!m.Table1->Locate(QStringLiteral("No"), m_account))
        throw KovaldiError(QStringLiteral("Rekening %1 is nie in die rekeningkaart nie").arg(m_account));
    m.Tablemagt->First();

    layOutForAccount();
    if (m_account == 11)
        fixTaxAccount();
    if (m_account == 12)
        fixUifAccount();

    Table &accounts = *m.Table1;
    const store::Field &vaste = accounts.FieldByName(QStringLiteral("Vaste"));
    const int rule = vaste.IsNull() ? -1 : vaste.AsInteger();
    ComboBox3->setCurrentIndex(rule >= 0 && rule < kResetRuleCount ? rule : -1);
    const store::Field &natura = accounts.FieldByName(QStringLiteral("Natura"));
    ComboBox4->setCurrentIndex(natura.IsNull() ? -1 : natureListIndex(natura.AsInteger()));
    RadioButton3->setChecked(true);
    Panel3->setChosenColumn(0);
    fitToContents();
}

void TFRekOpstel::layOutForAccount()
{
    const int a = m_account;
    const bool earning = isEarningAccount(a);
    DBEdit4->setVisible(earning);
    Label4->setVisible(earning);
    DBEdit5->setVisible(a == 2);
    Label5->setVisible(a == 2);
    DBEdit6->setVisible(a == 3);
    Label6->setVisible(a == 3);
    GroupBox2->setVisible(earning || a == 12);
    UifPercentRow->setVisible(earning);
    UifLimits->setVisible(a == 12);
    GroupBox1->setVisible(earning || a >= 13);
    FormulaPercentRow->setVisible(earning);
    FormulaLimits->setVisible(a >= 13);
    Label14->hide();
    DBComboBox1->hide();
    Help4->hide();
    Help5->hide();
    Help6->hide();
    Label20->setText(accountRoleNote(a));
}

// The tax account always carries code "4101" and is not taxable; both are
// stored at once, whatever button closes the form. The code stays 4101
// although the tax authority takes PAYE under 4102 since 2014: the posted
// history, the reconciliation's sums by code and every stored pay run carry
// 4101 for account 11, and the certificates move it to 4102 (the
// reconciliation file reports any 4101 amount that reaches it).
void TFRekOpstel::fixTaxAccount()
{
    Table &accounts = *fd().Table1;
    if (accounts.FieldByName(QStringLiteral("Kode")).AsString() != QLatin1String("4101")) {
        accounts.Edit();
        accounts.FieldByName(QStringLiteral("Kode")).SetAsString(QStringLiteral("4101"));
        accounts.Post();
    }
    accounts.Edit();
    accounts.FieldByName(QStringLiteral("Bel")).SetAsFloat(0);
    accounts.Post();
    DBEdit11->SetReadOnly(true);
    DBEdit12->SetReadOnly(true);
    DBEdit12->setStyleSheet(QStringLiteral("background-color: silver;"));
}

void TFRekOpstel::fixUifAccount()
{
    Table &accounts = *fd().Table1;
    accounts.Edit();
    accounts.FieldByName(QStringLiteral("Bel")).SetAsFloat(0);
    accounts.Post();
    DBEdit12->SetReadOnly(true);
    DBEdit12->setStyleSheet(QStringLiteral("background-color: silver;"));
    DBEdit10->SetReadOnly(false);
    DBEdit10->setStyleSheet(QStringLiteral("background-color: white;"));
}

void TFRekOpstel::ComboBox3Click(int index)
{
    if (index < 0)
        return;
    Table &accounts = *fd().Table1;
    if (accounts.State() != store::DataSetState::Edit)
        accounts.Edit();
    accounts.FieldByName(QStringLiteral("Vaste")).SetAsInteger(index);
}

void TFRekOpstel::ComboBox4Click(int index)
{
    const int natura = naturaOfListIndex(index);
    if (natura < 0)
        return;
    Table &accounts = *fd().Table1;
    if (accounts.State() != store::DataSetState::Edit)
        accounts.Edit();
    accounts.FieldByName(QStringLiteral("Natura")).SetAsInteger(natura);
}

void TFRekOpstel::SpeedButton4Click() { toggleHelp(*Help4); }
void TFRekOpstel::SpeedButton5Click() { toggleHelp(*Help5); }
void TFRekOpstel::SpeedButton6Click() { toggleHelp(*Help6); }

// Shows or hides a group's help text; the form grows to show it while the
// screen has room, and its left half scrolls beyond that.
void TFRekOpstel::toggleHelp(QLabel &text)
{
    text.setVisible(text.isHidden());
    fitToContents();
}

void TFRekOpstel::fitToContents()
{
    layout()->activate();
    resize(kv::ui::sizeOnScreen(*this, sizeHint()));
}

void TFRekOpstel::BitBtn2Click()
{
    Panel3->setGeometry(rect());
    Panel3->show();
    Panel3->raise();
}

int TFRekOpstel::chosenCodeColumn() const { return Panel3->chosenColumn(); }

void TFRekOpstel::colourCodeColumns() { Panel3->setChosenColumn(BuiteCheck->isChecked() ? 1 : 0); }

void TFRekOpstel::RadioButton3Click() { colourCodeColumns(); }
void TFRekOpstel::BuiteCheckClick() { colourCodeColumns(); }

void TFRekOpstel::hideCodePanel()
{
    Panel3->hide();
    Panel3->lower();
}

void TFRekOpstel::DBGrid9DblClick()
{
    data::TFormdata &m = fd();
    Table &accounts = *m.Table1;
    Table &codes = *m.Table43;
    if (codes.IsEmpty())
        return;
    if (accounts.State() != store::DataSetState::Edit)
        accounts.Edit();
    const QString codeField = BuiteCheck->isChecked() ? QStringLiteral("BuiteKode") : QStringLiteral("Kode");
    accounts.FieldByName(QStringLiteral("Kode")).SetAsString(codes.FieldByName(codeField).AsString());
    accounts.FieldByName(QStringLiteral("KodeBeskrywing"))
        .SetAsString(codes.FieldByName(QStringLiteral("Beskrywing")).AsString());
    Panel3->hide();
}

void TFRekOpstel::BitBtn7Click()
{
    Table &accounts = *fd().Table1;
    if (accounts.State() != store::DataSetState::Edit)
        accounts.Edit();
    accounts.FieldByName(QStringLiteral("Kode")).SetAsString(QString());
    accounts.FieldByName(QStringLiteral("KodeBeskrywing")).SetAsString(QString());
    Panel3->hide();
}

void TFRekOpstel::BitBtn6Click() { hideCodePanel(); }

void TFRekOpstel::BitBtn3Click()
{
    // A box still being typed in writes its text before the records are stored.
    if (auto *edit = qobject_cast<kv::ui::DBEdit *>(focusWidget()); edit && !edit->UpdateRecord())
        return;
    m_save = true;
    SetModalResult(kv::ui::mrOk);
}

void TFRekOpstel::BitBtn1Click()
{
    m_save = false;
    SetModalResult(kv::ui::mrCancel);
}

// Saving posts the account and company records and carries the account into
// the pay sheets; cancelling drops whatever was typed into them.
void TFRekOpstel::FormClose()
{
    if (m_closed)
        return;
    m_closed = true;
    data::TFormdata &m = fd();
    if (!m_save) {
        cancelIfEditing(*m.Table1);
        cancelIfEditing(*m.Tablemagt);
        return;
    }
    postIfEditing(*m.Table1);
    postIfEditing(*m.Tablemagt);
    carryAccountIntoPaySheets(m_account, ComboBox4->currentIndex() == 0, m_paySheetForm);
}

void TFRekOpstel::done(int result)
{
    // The form closes also when the carry pass fails; its error is shown.
    kv::ui::guarded(this, [this] { FormClose(); });
    kv::ui::Form::done(result);
}

void showAccountSetup(int account, paysheet::PaySheetSlots *paySheetForm)
{
    Table &accounts = *fd().Table1;
    const bool wasOpen = accounts.Active();
    if (!wasOpen)
        accounts.Open();
    const bool known = accounts.Locate(QStringLiteral("No"), account);
    if (!wasOpen && !known)
        accounts.Close();
    if (!known) {
        kv::ui::MessageDlg(QStringLiteral("Rekening %1 is nie in die rekeningkaart nie.").arg(account),
                           kv::ui::mtError, kv::ui::mbOK);
        return;
    }
    if (!wasOpen)
        accounts.Close();
    TFRekOpstel form(account, paySheetForm, paySheetForm ? paySheetForm->slotsWidget() : nullptr);
    form.ShowModal();
}

}  // namespace kv::setup
