// The "WVF / UIF" page of the history and returns dialog: the name list, the
// office and employer details, processing the month's payment history, the
// declaration file with its verdict, mailing it, and the Namibian file.

#include "returns/Joernl.h"

#include "data/Globals.h"
#include "data/Unitdata.h"
#include "payslips/MailSender.h"
#include "platform/excel/Desktop.h"
#include "platform/rtl/NumberText.h"
#include "platform/rtl/TextFile.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Table.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorDisplay.h"
#include "returns/common/PayrollFiles.h"

#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QVBoxLayout>

namespace kv::returns {

namespace {

data::TFormdata &fd()
{
    return *data::Formdata;
}

QPushButton *button(QWidget *parent, const char *name, const QString &caption, bool enabled = true)
{
    auto *result = new QPushButton(caption, parent);
    result->setObjectName(QString::fromLatin1(name));
    result->setEnabled(enabled);
    return result;
}

QLineEdit *lineEdit(QWidget *parent, const char *name, bool readOnly)
{
    auto *result = new QLineEdit(parent);
    result->setObjectName(QString::fromLatin1(name));
    result->setReadOnly(readOnly);
    return result;
}

template <typename Control>
Control *bound(QWidget *parent, const char *name, store::DataSource *source, const char *field)
{
    auto *result = new Control(parent);
    result->setObjectName(QString::fromLatin1(name));
    result->SetDataSource(source);
    result->SetDataField(QString::fromLatin1(field));
    return result;
}

// A menu item's caption and the text it stores.
struct CodeItem {
    const char *name;
    const char *caption;
    const char *stored;
};

const CodeItem kStatuses[] = {
    {"N01Aktief1", "01 = Aktief", "01 = Aktief"},
    {"N02Oorlede1", "02 = Deceased", "02 = Deceased"},
    {"N03Afgetree1", "03 = Retired", "03 = Retired"},
    {"N04Ontslaan1", "04 = Dismissed ", "04 = Dismissed"},
    {"N05Kontrakverstryk1", "05 = Contract expired ", "05 = Contract expired"},
    {"N06Bedank1", "06 = Resigned", "06 = Resigned"},
    {"N07Konstruktiefontslaan1", "07 = Constructive dismissal", "07 = Constructive dismissal"},
    {"N08Werkgewerinsolvent1", "08 = Insolvency/Liquidation ", "08 = Insolvency/Liquidation"},
    {"N09Kraamaannemingsverlof1", "09 = Maternity/Adoption ", "09 = Maternity/Adoption"},
    {"N10Siekteverlof1", "10 = Illness/Medical boarded", "10 = Illness/Medical boarded "},
    {"N11Afgedank1", "11 = Retrenched/Staff reduction", "11 = Retrenched/Staff reduction"},
    {"N12Oorgeplaasnaandertak1", "12 = Transfer to another Branch ", "12 = Transfer to another Branch"},
    {"N13Drosverdwyn1", "13 = Absconded ", "13 = Absconded"},
    {"N14Besigheidgesluit1", "14 = Business closed", "14 = Business closed"},
    {"N15DeathofDomesticEmployer1", "15 = Death of Domestic Employer", "15 = Death of Domestic Employer"},
    {"N16Voluntaryseverancepackage1", "16 = Voluntary severance package", "16 = Voluntary severance package"},
    {"N17ReducedWorkTime1", "17 = Reduced Work Time", "17 = Reduced Work Time"},
    {"N18CommissioningParental1", "18 = Commissioning Parental", "18 = Commissioning Parental"},
    {"N19ParentalLeave1", "19 = Parental Leave", "19 = Parental Leave"},
};

const CodeItem kReasons[] = {
    {"N00Bydraer1", "00 = Bydraer", "00 = Bydraer"},
    {"N01Tydelikewerknemerminderas24uurpm1", "01 = Tydelike werknemer (minder as 24 uur pm)",
     "01 = Tydelike werknemer (minder as 24 uur per maand)"},
    {"N02LeerdersingevolgeSDLwet1", "02 = Leerders ingevolge SDL wet / Namibia 65 years or older",
     "02 = Leerders in gevolge die SDL wet"},
    {"N03WerknemerindieRegeringsfeer1", "03 = Werknemer in die Regering sfeer", "03 = Werknemer in regeringssfeer"},
    {"N04Eindevandienskontrak1", "04 = Einde van dienskontrak", "04 = Teruggestuur aan die einde van dienskontrak"},
    {"N05Verdienslegskommissie1", "05 = Werknemer verdien slegs kommissie", "05 = Werknemer verdien slegs kommissie"},
    {"N06Geeninkomstebetaalvirdietydperk1", "06 = Geen inkomste betaal vir die tydperk",
     "06 = Geen inkomste betaal vir die tydperk"},
    {"N07Seisoenwerker1", "07 = Seisoenwerker  / Namibia First Month of Employment", "07 = Seisoenwerker"},
    {"N08Werknemerwatslegspensioenbetalingontvang1", "08 = Werknemer wat slegs pensioen betaling ontvang",
     "08 = Ontvang slegs pensioen betaling"},
    {"N09NamibiaMaternityLeave1", "09 = Namibia Maternity Leave", "09 = Namibia Maternity Leave"},
    {"N10NamibiaSickLeave1", "10 = Namibia Sick Leave", "10 = Namibia Sick Leave"},
};

const QString kActive = QStringLiteral("01 = Aktief");

QString bareName(const QString &path)
{
    return QFileInfo(path).fileName();
}

QString fileText(const QString &path)
{
    return rtl::ReadTextFile(path).join(QLatin1Char('\n'));
}

}  // namespace

QStringList nameListFields()
{
    return {QStringLiteral("Nommer"),
            QStringLiteral("Van & voorletters"),
            QStringLiteral("WVF"),
            QStringLiteral("BBB"),
            QStringLiteral("BUIF"),
            QStringLiteral("UIF2"),
            QStringLiteral("Bklere5"),
            QStringLiteral("Diensstatus"),
            QStringLiteral("UIFRedekode"),
            QStringLiteral("Datum indiens"),
            QStringLiteral("Datum ontslag"),
            QStringLiteral("ID nommer"),
            QStringLiteral("Paspoortno"),
            QStringLiteral("Posbenaming"),
            QStringLiteral("Alfanommer"),
            QStringLiteral("Bankrekeningnr"),
            QStringLiteral("Taknommer"),
            QStringLiteral("Tipe rekening"),
            QStringLiteral("Bank"),
            QStringLiteral("Geboortedatum"),
            QStringLiteral("Volle voorname"),
            QStringLiteral("Handelsnaam"),
            QStringLiteral("Aktief")};
}

// ---------------------------------------------------------------- the page

void TTabbedJoernaalDlg::createUifPage()
{
    PageControl1 = new QTabWidget(TabSheet14);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    (new QVBoxLayout(TabSheet14))->addWidget(PageControl1);
    PageControl1->addTab(createNameListPage(), QStringLiteral("Naamlys"));
    auto *declaration = new QWidget(PageControl1);
    declaration->setObjectName(QStringLiteral("UIFDeclaration"));
    PageControl1->addTab(declaration, QStringLiteral("UIFDeclaration"));
    PageControl1->addTab(createUi19Page(), QStringLiteral("UI19 Monthly Report"));
    PageControl1->addTab(createWorkSchedulePage(), QStringLiteral("Workschedule"));
    PageControl1->addTab(createPeriodsPage(), QStringLiteral("Periods"));
    PageControl1->setCurrentWidget(declaration);

    PageControl4 = new QTabWidget(declaration);
    PageControl4->setObjectName(QStringLiteral("PageControl4"));
    (new QVBoxLayout(declaration))->addWidget(PageControl4);
    PageControl4->addTab(createOfficePage(), QStringLiteral("UIF Office Details"));
    PageControl4->addTab(createEmployerPage(), QStringLiteral("Employer UIF Details"));
    PageControl4->addTab(createProcedurePage(), QStringLiteral("Procedure"));
    PageControl4->addTab(createSendPage(), QStringLiteral("Create and Send UIF File"));
    PageControl4->addTab(createOtherReportsPage(), QStringLiteral("Other UIF Reports"));
    PageControl4->addTab(createPreviewPage(), QStringLiteral("UIF Text File Preview"));
    PageControl4->setCurrentIndex(3);
}

QWidget *TTabbedJoernaalDlg::createNameListPage()
{
    auto *page = new QWidget(PageControl1);
    page->setObjectName(QStringLiteral("Naamlys"));
    auto *layout = new QVBoxLayout(page);
    for (const char *caption :
         {"Sien REGSKLIEK menu op onderstaande tabel om DIENSSTATUS, REDEKODE en WVF REGISTRASIE te verander.",
          "Meer as een persoon kan op 'n slag verstel word deur persone te merk deur die CONTROL SLEUTEL in te hou.",
          "Moenie op 'n gemerkte lyn regskliek nie."})
        layout->addWidget(new QLabel(QString::fromUtf8(caption), page));
    auto *search = new QFormLayout;
    NaamEdit = lineEdit(page, "NaamEdit", false);
    NommerEdit = lineEdit(page, "NommerEdit", false);
    search->addRow(QStringLiteral("Search Name"), NaamEdit);
    search->addRow(QStringLiteral("Search Nr"), NommerEdit);
    layout->addLayout(search);

    DBGrid7 = new ui::DBGrid(page);
    DBGrid7->setObjectName(QStringLiteral("DBGrid7"));
    DBGrid7->SetDataSource(fd().DataSource12);
    QList<ui::GridColumn> columns;
    for (const QString &field : nameListFields())
        columns << ui::GridColumn(field, field == QLatin1String("Bklere5") ? QStringLiteral("Exclude") : field, true);
    DBGrid7->SetColumns(columns);
    DBGrid7->SetReadOnly(true);
    DBGrid7->SetRowSelect(true);
    DBGrid7->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DBGrid7->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(DBGrid7);
    createNameListMenu();
    connect(DBGrid7, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu1->popup(DBGrid7->viewport()->mapToGlobal(at)); });
    ui::connectGuarded(NaamEdit, &QLineEdit::textChanged, this, &TTabbedJoernaalDlg::NaamEditChange);
    ui::connectGuarded(NommerEdit, &QLineEdit::textChanged, this, &TTabbedJoernaalDlg::NommerEditChange);
    return page;
}

void TTabbedJoernaalDlg::createNameListMenu()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    QMenu *registration = PopupMenu1->addMenu(QStringLiteral("Verander WVF status van die gemerkte name na :"));
    registration->setObjectName(QStringLiteral("VeranderWVF1"));
    registration->addAction(QStringLiteral("Geregistreer"))->setObjectName(QStringLiteral("NaGeregistreer1"));
    registration->addAction(QStringLiteral("Ongeregistreer"))->setObjectName(QStringLiteral("NaOngeregistreer1"));
    registration->menuAction()->setEnabled(false);

    auto addItems = [this](QMenu *menu, const CodeItem *first, const CodeItem *last, bool status) {
        for (const CodeItem *item = first; item != last; ++item) {
            QAction *action = menu->addAction(QString::fromLatin1(item->caption));
            action->setObjectName(QString::fromLatin1(item->name));
            const QString stored = QString::fromLatin1(item->stored);
            ui::connectGuarded(action, &QAction::triggered, this, [this, stored, status] {
                status ? SetServiceStatus(stored) : SetUIFReasonCode(stored);
            });
        }
    };
    QMenu *statuses = PopupMenu1->addMenu(QStringLiteral("Verander Diensstatus van die gemerkte name na :"));
    statuses->setObjectName(QStringLiteral("VeranderDiensstatus1"));
    addItems(statuses, std::begin(kStatuses), std::end(kStatuses), true);
    QMenu *reasons = PopupMenu1->addMenu(QStringLiteral("Verander redekode vir nie bydrae van gemerkte name na :"));
    reasons->setObjectName(QStringLiteral("Veranderredekode1"));
    addItems(reasons, std::begin(kReasons), std::end(kReasons), false);
    QMenu *exclusion = PopupMenu1->addMenu(QStringLiteral("Sluit Werknemer IN of UIT by WFV Deklarasie"));
    exclusion->setObjectName(QStringLiteral("Slui1"));
    QAction *out = exclusion->addAction(QStringLiteral("Sluit UIT"));
    out->setObjectName(QStringLiteral("SluitUIT1"));
    QAction *in = exclusion->addAction(QStringLiteral("Sluit IN"));
    in->setObjectName(QStringLiteral("SluitIN1"));
    ui::connectGuarded(out, &QAction::triggered, this, &TTabbedJoernaalDlg::SluitUIT1Click);
    ui::connectGuarded(in, &QAction::triggered, this, &TTabbedJoernaalDlg::SluitIN1Click);
}

QWidget *TTabbedJoernaalDlg::createOfficePage()
{
    auto *page = new QWidget(PageControl4);
    auto *form = new QFormLayout(page);
    DBEdit15 = bound<ui::DBEdit>(page, "DBEdit15", fd().DataSource1, "WVFNommer");
    ComboBox2 = new QComboBox(page);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->setEditable(true);
    for (int suffix = 1; suffix <= 20; ++suffix)
        ComboBox2->addItem(QStringLiteral("%1").arg(suffix, 3, 10, QLatin1Char('0')));
    Label36 = new QLabel(QStringLiteral("UIF File"), page);
    Label36->setObjectName(QStringLiteral("Label36"));
    Edit1 = lineEdit(page, "Edit1", true);
    Edit21 = lineEdit(page, "Edit21", true);
    Edit26 = lineEdit(page, "Edit26", true);
    Edit26->setText(QStringLiteral("Declarations"));
    form->addRow(QStringLiteral("UIF Number"), DBEdit15);
    form->addRow(QStringLiteral("Suffix"), ComboBox2);
    form->addRow(Label36, Edit1);
    form->addRow(QStringLiteral("UIF Email"), Edit21);
    form->addRow(QStringLiteral("Subject"), Edit26);
    ui::connectGuarded(ComboBox2, &QComboBox::currentTextChanged, this, &TTabbedJoernaalDlg::ComboBox2Change);
    return page;
}

QWidget *TTabbedJoernaalDlg::createEmployerPage()
{
    auto *page = new QWidget(PageControl4);
    auto *form = new QFormLayout(page);
    DBEdit20 = bound<ui::DBEdit>(page, "DBEdit20", fd().DataSource45, "Kontakpersoon");
    DBEdit21 = bound<ui::DBEdit>(page, "DBEdit21", fd().DataSource45, "Telefoon");
    DBEdit22 = bound<ui::DBEdit>(page, "DBEdit22", fd().DataSource1, "LBSnommer");
    DBEdit23 = bound<ui::DBEdit>(page, "DBEdit23", fd().DataSource1, "Epos");
    form->addRow(QStringLiteral("Contact Person"), DBEdit20);
    form->addRow(QStringLiteral("Contact Number"), DBEdit21);
    form->addRow(QStringLiteral("PAYE Number"), DBEdit22);
    form->addRow(QStringLiteral("Email"), DBEdit23);
    for (store::DataSource *source : {fd().DataSource1, fd().DataSource45}) {
        connect(source, &store::DataSource::dataChanged, this, &TTabbedJoernaalDlg::showCompanyContact);
        connect(source, &store::DataSource::recordChanged, this, &TTabbedJoernaalDlg::showCompanyContact);
        connect(source, &store::DataSource::activeChanged, this, &TTabbedJoernaalDlg::showCompanyContact);
    }
    showCompanyContact();
    return page;
}

// The declaration's header takes the company's contact person and telephone
// where these boxes are empty: an empty box shows, greyed, what the file
// will carry.
void TTabbedJoernaalDlg::showCompanyContact()
{
    store::Table *company = fd().Tablemagt;
    auto value = [company](const char *field) {
        return company->Active() && !company->IsEmpty() ? company->FieldByName(QString::fromLatin1(field)).AsString()
                                                        : QString();
    };
    DBEdit20->setPlaceholderText(value("Vraesteller").trimmed());
    DBEdit21->setPlaceholderText(value("Telefoon").trimmed());
}

QWidget *TTabbedJoernaalDlg::createProcedurePage()
{
    auto *page = new QWidget(PageControl4);
    Button9 = button(page, "Button9", QStringLiteral("Hulp prosedure"));
    (new QVBoxLayout(page))->addWidget(Button9);
    ui::connectGuarded(Button9, &QPushButton::clicked, this, &TTabbedJoernaalDlg::Button9Click);
    return page;
}

QWidget *TTabbedJoernaalDlg::createSendPage()
{
    auto *page = new QWidget(PageControl4);
    auto *layout = new QVBoxLayout(page);
    auto *form = new QFormLayout;
    layout->addLayout(form);
    ComboBox1 = new QComboBox(page);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItems(uifReportMonths(QDate::currentDate()));
    ComboBox1->setCurrentIndex(-1);
    auto periodBox = [&](const char *name, const char *field) {
        auto *box = bound<ui::DBLookupComboBox>(page, name, fd().DataSource1, field);
        box->SetListSource(fd().DataSource6);
        box->SetKeyField(QStringLiteral("Periodenr"));
        box->SetListField(QStringLiteral("Periodenr;Begindatum;Einddatum"));
        return box;
    };
    DBLookupComboBox1 = periodBox("DBLookupComboBox1", "BPeriode");
    DBLookupComboBox2 = periodBox("DBLookupComboBox2", "EPeriode");
    Edit2 = lineEdit(page, "Edit2", true);
    Edit4 = lineEdit(page, "Edit4", true);
    DBText2 = bound<ui::DBText>(page, "DBText2", fd().DataSource1, "TBBB");
    DBText3 = bound<ui::DBText>(page, "DBText3", fd().DataSource1, "TBUIF");
    DBText4 = bound<ui::DBText>(page, "DBText4", fd().DataSource1, "TUIF2");
    DBText5 = bound<ui::DBText>(page, "DBText5", fd().DataSource1, "Aantal");
    DBComboBox5 = bound<ui::DBComboBox>(page, "DBComboBox5", fd().DataSource45, "Indikator");
    DBComboBox5->addItems({QStringLiteral("LIVE"), QStringLiteral("TEST")});
    form->addRow(QStringLiteral("Verslag maand"), ComboBox1);
    form->addRow(QStringLiteral("Eerste periode"), DBLookupComboBox1);
    form->addRow(QStringLiteral("Laaste periode"), DBLookupComboBox2);
    form->addRow(QStringLiteral("WVF Plafon "), Edit2);
    form->addRow(QStringLiteral("Vorige opgawe"), Edit4);
    form->addRow(QStringLiteral("BBB = Bruto belasbare besoldiging"), DBText2);
    form->addRow(QStringLiteral("BUIF = Besoldiging onderhewig aan UIF"), DBText3);
    form->addRow(QStringLiteral("UIF bydrae van werknemer plus werkgewer"), DBText4);
    form->addRow(QStringLiteral("Aantal werknemers"), DBText5);
    form->addRow(QStringLiteral("LIVE / TEST"), DBComboBox5);

    BitBtn3 = button(page, "BitBtn3", QStringLiteral("Verwerk betaalgeskiedenis"));
    BitBtn3->setVisible(false);
    BitBtn6 = button(page, "BitBtn6", QStringLiteral("Verwerk betaalgeskiedenis"), false);
    BitBtn6->setToolTip(QStringLiteral("Die periodes hierbo moet eers ingevul wees"));
    BitBtn9 = button(page, "BitBtn9", QStringLiteral("Bou UIF lêer"), false);
    BitBtn9->setToolTip(QStringLiteral("Die VERSLAG MAAND hierbo moet eers ingevul wees."));
    BitBtn4 = button(page, "BitBtn4", QStringLiteral("Bou UIF lêer"));
    BitBtn4->setVisible(false);
    BitBtn12 = button(page, "BitBtn12", QStringLiteral("Export To Excel"), false);
    BitBtn48 = button(page, "BitBtn48", QStringLiteral("Preview"), false);
    auto *steps = new QHBoxLayout;
    for (QPushButton *step : {BitBtn6, BitBtn9, BitBtn12, BitBtn48})
        steps->addWidget(step);
    layout->addLayout(steps);

    auto *mail = new QFormLayout;
    Edit23 = lineEdit(page, "Edit23", true);
    Edit24 = lineEdit(page, "Edit24", true);
    BitBtn46 = button(page, "BitBtn46", QStringLiteral("Edit"));
    BitBtn47 = button(page, "BitBtn47", QStringLiteral("Save"), false);
    BitBtn5 = button(page, "BitBtn5", QStringLiteral("Send E-Mail"), false);
    mail->addRow(QStringLiteral("UIF Email"), Edit23);
    mail->addRow(QStringLiteral("Sender"), Edit24);
    auto *mailButtons = new QHBoxLayout;
    for (QPushButton *step : {BitBtn46, BitBtn47, BitBtn5})
        mailButtons->addWidget(step);
    layout->addLayout(mail);
    layout->addLayout(mailButtons);

    auto *namibia = new QGroupBox(QStringLiteral("NAMIBIA"), page);
    auto *namibiaButtons = new QHBoxLayout(namibia);
    BitBtn24 = button(namibia, "BitBtn24", QStringLiteral("Process payment history"), false);
    BitBtn24->setToolTip(QStringLiteral("Die periodes hierbo moet eers ingevul wees"));
    BitBtn22 = button(namibia, "BitBtn22", QStringLiteral("Create SS File"), false);
    BitBtn22->setToolTip(QStringLiteral("Die VERSLAG MAAND hierbo moet eers ingevul wees."));
    BitBtn23 = button(namibia, "BitBtn23", QStringLiteral("Bou SS lêer"));
    BitBtn23->setVisible(false);
    BitBtn25 = button(namibia, "BitBtn25", QStringLiteral("Show Namibia SS Report"), false);
    for (QPushButton *step : {BitBtn24, BitBtn22, BitBtn25})
        namibiaButtons->addWidget(step);
    layout->addWidget(namibia);

    ui::connectGuarded(ComboBox1, &QComboBox::currentIndexChanged, this, &TTabbedJoernaalDlg::ComboBox1Click);
    ui::connectGuarded(BitBtn3, &QPushButton::clicked, this, &TTabbedJoernaalDlg::BitBtn3Click);
    ui::connectGuarded(BitBtn6, &QPushButton::clicked, this, &TTabbedJoernaalDlg::BitBtn6Click);
    ui::connectGuarded(BitBtn9, &QPushButton::clicked, this, &TTabbedJoernaalDlg::BitBtn9Click);
    ui::connectGuarded(BitBtn4, &QPushButton::clicked, this, &TTabbedJoernaalDlg::BitBtn4Click);
    ui::connectGuarded(BitBtn12, &QPushButton::clicked, this, &TTabbedJoernaalDlg::BitBtn12Click);
    ui::connectGuarded(BitBtn48, &QPushButton::clicked, this, &TTabbedJoernaalDlg::BitBtn48Click);
    ui::connectGuarded(BitBtn46, &QPushButton::clicked, this, &TTabbedJoernaalDlg::BitBtn46Click);
    ui::connectGuarded(BitBtn47, &QPushButton::clicked, this, &TTabbedJoernaalDlg::BitBtn47Click);
    ui::connectGuarded(BitBtn5, &QPushButton::clicked, this, &TTabbedJoernaalDlg::BitBtn5Click);
    ui::connectGuarded(BitBtn24, &QPushButton::clicked, this, &TTabbedJoernaalDlg::BitBtn24Click);
    ui::connectGuarded(BitBtn22, &QPushButton::clicked, this, &TTabbedJoernaalDlg::BitBtn22Click);
    ui::connectGuarded(BitBtn23, &QPushButton::clicked, this, &TTabbedJoernaalDlg::BitBtn23Click);
    ui::connectGuarded(BitBtn25, &QPushButton::clicked, this, &TTabbedJoernaalDlg::BitBtn25Click);
    return page;
}

QWidget *TTabbedJoernaalDlg::createOtherReportsPage()
{
    auto *page = new QWidget(PageControl4);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(QStringLiteral("Verslae word tussen geselekteerde periodes gegenereer"), page));
    layout->addWidget(new QLabel(QStringLiteral("Nie vir WVF kantoor doeleindes"), page));
    BitBtn13 = button(page, "BitBtn13", QStringLiteral("Verwerk - meer as 1 maand"), false);
    BitBtn14 = button(page, "BitBtn14", QStringLiteral("Vertoon WVF verslag"), false);
    BitBtn15 = button(page, "BitBtn15", QStringLiteral("Lys van persone onaktief"));
    BitBtn17 = button(page, "BitBtn17", QStringLiteral("Lys van alle name"));
    BitBtn1 = button(page, "BitBtn1", QStringLiteral("FR_WVFverslag"));
    BitBtn1->setVisible(false);
    for (QPushButton *step : {BitBtn13, BitBtn14, BitBtn15, BitBtn17})
        layout->addWidget(step);
    ui::connectGuarded(BitBtn13, &QPushButton::clicked, this, &TTabbedJoernaalDlg::BitBtn13Click);
    ui::connectGuarded(BitBtn14, &QPushButton::clicked, this, &TTabbedJoernaalDlg::BitBtn14Click);
    ui::connectGuarded(BitBtn15, &QPushButton::clicked, this, &TTabbedJoernaalDlg::BitBtn15Click);
    ui::connectGuarded(BitBtn17, &QPushButton::clicked, this, &TTabbedJoernaalDlg::BitBtn17Click);
    ui::connectGuarded(BitBtn1, &QPushButton::clicked, this, &TTabbedJoernaalDlg::BitBtn1Click);
    return page;
}

QWidget *TTabbedJoernaalDlg::createPreviewPage()
{
    auto *page = new QWidget(PageControl4);
    auto *layout = new QVBoxLayout(page);
    BitBtn49 = button(page, "BitBtn49", QStringLiteral("Besigtig WVF /  UIF lêer"));
    Edit25 = lineEdit(page, "Edit25", true);
    Memo12 = new QPlainTextEdit(page);
    Memo12->setObjectName(QStringLiteral("Memo12"));
    Memo12->setReadOnly(true);
    layout->addWidget(BitBtn49);
    layout->addWidget(new QLabel(QStringLiteral("Lêernaam"), page));
    layout->addWidget(Edit25);
    layout->addWidget(Memo12);
    ui::connectGuarded(BitBtn49, &QPushButton::clicked, this, &TTabbedJoernaalDlg::BitBtn49Click);
    return page;
}

bool TTabbedJoernaalDlg::confirm(const QString &english, const QString &afrikaans)
{
    return ui::MessageDlg(text(english, afrikaans), ui::mtConfirmation, ui::mbYesNo) == ui::mrYes;
}

// ---------------------------------------------------------------- processing

void TTabbedJoernaalDlg::ComboBox1Click()
{
    const int index = ComboBox1->currentIndex();
    if (index < 0)
        return;
    const bool multiMonth = index < 2;
    BitBtn6->setEnabled(!multiMonth);
    BitBtn24->setEnabled(!multiMonth);
    BitBtn13->setEnabled(multiMonth);
    UIFMultiMonth = multiMonth;
}

// Processes the history of the chosen periods. A single month sets the
// declaration mark for that month; the multi-month lists clear it, since
// the figures they leave on the employees are no month's declaration.
void TTabbedJoernaalDlg::processUif(bool multiMonth)
{
    const QString month = ComboBox1->currentText();
    if (!multiMonth && ComboBox1->currentIndex() < 2)
        throw KovaldiError(text(QStringLiteral("First select the month"),
                                QStringLiteral("Kies eers die betrokke maand")));
    // The mark goes before the multi-month figures are written, once the
    // run is sure to go ahead.
    const UifProcessing result = processUifHistory(multiMonth, QDate::currentDate(), english(),
                                                   multiMonth ? std::function<void()>(clearDeclarationMark)
                                                              : std::function<void()>());
    Edit2->setText(rtl::FloatToStr(result.ceiling));
    if (!multiMonth)
        setDeclarationMark(month);
}

void TTabbedJoernaalDlg::BitBtn3Click()
{
    processUif(UIFMultiMonth);
}

void TTabbedJoernaalDlg::BitBtn6Click()
{
    if (!confirm(QStringLiteral("Process UIF declaration ?"),
                 QStringLiteral("Verkwerk betaalgeskiedenis vir WVF deklarasie ?")))
        return;
    BitBtn3Click();
    BitBtn9->setEnabled(true);
}

// The lists over more than one month: their figures go to the report copy
// "wvfverslag.csv" alone, never to a file for the UIF office.
void TTabbedJoernaalDlg::BitBtn13Click()
{
    processUif(true);
    const DeclarationFile report = writeMultiMonthReport(ComboBox1->currentText(), english());
    m_sendableFile.clear();
    BitBtn5->setEnabled(false);
    showFile(report.lines, payrollFile(QStringLiteral("wvfverslag.csv")));
    showFaults(report.faults);
    BitBtn14->setEnabled(true);
}

// ---------------------------------------------------------------- the file

void TTabbedJoernaalDlg::ComboBox2Change()
{
    if (!fd().Tablemagt->Active())
        return;
    Edit1->setText(payrollFile(uifFileName(ComboBox2->currentText())));
    storeSuffix(ComboBox2->currentText());
}

void TTabbedJoernaalDlg::showFile(const QStringList &lines, const QString &path)
{
    Memo2->setPlainText(lines.join(QLatin1Char('\n')));
    Edit3->setText(bareName(path));
}

// The fault list on the "Warnings" page, which the dialog of the
// "&UIF Declaration" launcher hides until there is a list to read.
void TTabbedJoernaalDlg::showFaults(const QStringList &faults)
{
    Memo1->setPlainText(faults.join(QLatin1Char('\n')));
    PageControl3->setTabVisible(PageControl3->indexOf(TabSheet15), true);
}

// A rejected build wrote no file: the preview and the build's `report`
// button go off, and the file pages show nothing under its name, since a
// file of that name in the folder is an earlier one.
void TTabbedJoernaalDlg::showBuild(const BuiltReturn &built, QPushButton *report)
{
    ReturnFileRejected = built.file.rejected;
    showFaults(built.file.faults);
    Edit1->setText(built.path);
    if (!built.written) {
        m_rejectedFile = built.path;
        Memo2->clear();
        Edit3->clear();
        BitBtn48->setEnabled(false);
        report->setEnabled(false);
        return;
    }
    m_rejectedFile.clear();
    showFile(built.file.lines, built.path);
}

// Every build starts with "Send E-Mail" off: only a UIF file that passes
// turns it on again.
void TTabbedJoernaalDlg::startBuild()
{
    ReturnFileRejected = false;
    Label36->setVisible(true);
    Edit1->setVisible(true);
    m_sendableFile.clear();
    BitBtn5->setEnabled(false);
}

// The declaration file at `path` for the view pages. Refuses the name of
// the last build when that was rejected (what lies there is an earlier
// file), and a name with no file.
QString TTabbedJoernaalDlg::viewedFileText(const QString &path) const
{
    if (!m_rejectedFile.isEmpty() && path == m_rejectedFile)
        throw KovaldiError(text(
            QStringLiteral("The last UIF file built (%1) failed validation and was not written: a file of that name in "
                           "the folder is an earlier one. Correct the errors on the \"Warnings\" page and build the "
                           "file again.")
                .arg(path),
            QStringLiteral("Die laaste WVF lêer wat gebou is (%1) is onsuksesvol gevalideer en nie geskryf nie: 'n "
                           "lêer met daardie naam in die vouer is 'n vroeëre een. Stel die foute op die \"Warnings\" "
                           "bladsy reg en bou die lêer weer.")
                .arg(path)));
    if (!QFileInfo(path).isFile())
        throw KovaldiError(
            text(QStringLiteral("There is no file %1: build it first (\"Bou UIF lêer\").").arg(path),
                 QStringLiteral("Daar is geen lêer %1 nie: bou dit eers (\"Bou UIF lêer\").").arg(path)));
    return fileText(path);
}

void TTabbedJoernaalDlg::BitBtn4Click()
{
    startBuild();
    const BuiltReturn built = buildReturnFile(DeclarationKind::Uif, ComboBox2->currentText(), ComboBox1->currentText(),
                                              english());
    showBuild(built, BitBtn12);
    if (built.written)
        m_sendableFile = built.path;
}

void TTabbedJoernaalDlg::BitBtn9Click()
{
    if (!confirm(QStringLiteral("Create UIF Declaration report?"), QStringLiteral("Genereer WVF Deklarasie verslag?")))
        return;
    if (ComboBox1->currentText().isEmpty()) {
        ui::ShowMessage(text(QStringLiteral("First select the month"), QStringLiteral("Kies eers die betrokke maand")));
        return;
    }
    BitBtn4Click();
    if (!showVerdict(QStringLiteral("UIF")))
        return;
    BitBtn5->setEnabled(true);
    BitBtn12->setEnabled(true);
    BitBtn48->setEnabled(true);
}

// The verdict on the last build; `office` is "UIF" or "SS". True when the
// file passed.
bool TTabbedJoernaalDlg::showVerdict(const QString &office)
{
    if (ReturnFileRejected) {
        ui::ShowMessage(text(QStringLiteral("File failed validation and shall be aborted by the %1 Office. No file was "
                                            "written: see the \"Warnings\" page for the errors.")
                                 .arg(office),
                             QStringLiteral("Lêer onsuksesvol gevalideer en sal deur WVF Kantoor verwerp word. Geen "
                                            "lêer is geskryf nie: sien die \"Warnings\" bladsy vir die foute.")));
        return false;
    }
    ui::ShowMessage(text(QStringLiteral("File validation successful and will be accepted by %1 Office. However see "
                                        "the \"Warnings\" page for warnings that must be corrected for the next "
                                        "return.")
                             .arg(office),
                         QStringLiteral("Lêer suksesvol gevalideer en sal deur WVF Kantoor aanvaar word. Sien egter "
                                        "die \"Warnings\" bladsy vir waarskuwings wat reggestel moet word vir die "
                                        "volgende opgawe.")));
    return true;
}

void TTabbedJoernaalDlg::BitBtn10Click()
{
    Memo2->clear();
    Memo2->setPlainText(viewedFileText(Edit1->text()));
    Edit3->setText(Edit1->text());
}

void TTabbedJoernaalDlg::BitBtn14Click()
{
    excel::ShowWorkbook(payrollFile(QStringLiteral("wvfverslag.csv")));
}

void TTabbedJoernaalDlg::BitBtn12Click()
{
    try {
        BuildUIFExcelReport();
    } catch (...) {
        ui::ShowMessage(QStringLiteral("Error"));
    }
}

// ---------------------------------------------------------------- mailing

void TTabbedJoernaalDlg::BitBtn5Click()
{
    if (!EmailUIFDeclaration())
        return;
    storeSuffix(ComboBox2->currentText());
    storeSentMonth(ComboBox1->currentText());
    Edit4->setText(ComboBox1->currentText());
}

bool TTabbedJoernaalDlg::EmailUIFDeclaration()
{
    const QString attachment = m_sendableFile;
    QStringList lines;
    if (!attachment.isEmpty() && QFileInfo::exists(attachment))
        lines = rtl::ReadTextFile(attachment);
    if (lines.isEmpty() || !lines.first().startsWith(QLatin1String("\"UICR\""))) {
        ui::ShowMessage(QStringLiteral("Only a UIF declaration file that passed validation is sent: build it first "
                                       "(\"Bou UIF lêer\")."));
        return false;
    }
    const QString folder = data::ProgramFolder;
    const int method = payslips::ReadMailMethod(folder);
    if (method == payslips::NoMailMethod) {
        ui::ShowMessage(QStringLiteral("Please select an email Method in Company Information,"));
        return false;
    }
    if (!payslips::IsBuiltMailMethod(method))
        return false;
    payslips::OutgoingMail mail{payslips::ReadMailAddresses(folder).UIF,
                                QStringLiteral("Declarations"),
                                QStringLiteral("Please find UIF file attached"),
                                {attachment}};
    bool sent = false;
    try {
        payslips::SendMailByMethod(folder, mail);
        sent = true;
        ui::ShowMessage(QStringLiteral("Sent"));
    } catch (const KovaldiError &) {
        ui::ShowMessage(QStringLiteral("Didnt send."));
    }
    mail.Recipient = payslips::SendingAccount(folder);
    try {
        payslips::SendMailByMethod(folder, mail);
        ui::ShowMessage(QStringLiteral("Sent CC"));
    } catch (const KovaldiError &) {
        ui::ShowMessage(QStringLiteral("Didnt send CC."));
    }
    return sent;
}

void TTabbedJoernaalDlg::BitBtn46Click()
{
    BitBtn47->setEnabled(true);
    BitBtn46->setEnabled(false);
    Edit23->setReadOnly(false);
}

void TTabbedJoernaalDlg::BitBtn47Click()
{
    const QString folder = data::ProgramFolder;
    payslips::MailAddresses addresses = payslips::ReadMailAddresses(folder);
    addresses.UIF = Edit23->text();
    payslips::WriteMailAddresses(folder, addresses);
    const QString stored = payslips::ReadMailAddresses(folder).UIF;
    Edit21->setText(stored);
    Edit23->setText(stored);
    BitBtn47->setEnabled(false);
    BitBtn46->setEnabled(true);
    Edit23->setReadOnly(true);
}

void TTabbedJoernaalDlg::BitBtn48Click()
{
    PageControl4->setCurrentIndex(5);
    BitBtn49Click();
}

void TTabbedJoernaalDlg::BitBtn49Click()
{
    Memo12->clear();
    Memo12->setPlainText(viewedFileText(Edit1->text()));
    Edit25->setText(Edit1->text());
}

// ---------------------------------------------------------------- Namibia

void TTabbedJoernaalDlg::BitBtn24Click()
{
    if (ui::MessageDlg(QStringLiteral("Process Namibia Social Security declaration ?"), ui::mtConfirmation, ui::mbYesNo)
        != ui::mrYes)
        return;
    BitBtn3Click();
    BitBtn22->setEnabled(true);
}

void TTabbedJoernaalDlg::BitBtn22Click()
{
    if (ui::MessageDlg(QStringLiteral("Create the Social Security Submission File?"), ui::mtConfirmation, ui::mbYesNo)
        != ui::mrYes)
        return;
    if (ComboBox1->currentText().isEmpty()) {
        ui::ShowMessage(QStringLiteral("First select the month"));
        return;
    }
    BitBtn23Click();
    if (showVerdict(QStringLiteral("SS")))
        BitBtn25->setEnabled(true);
}

// The Namibian file has the UIF file's name: once it is built, that file is
// no declaration for the UIF office, so "Send E-Mail" is off.
void TTabbedJoernaalDlg::BitBtn23Click()
{
    startBuild();
    showBuild(buildReturnFile(DeclarationKind::Namibian, ComboBox2->currentText(), ComboBox1->currentText(), english()),
              BitBtn25);
}

void TTabbedJoernaalDlg::BitBtn25Click()
{
    excel::ShowWorkbook(payrollFile(QStringLiteral("SSExcelReport.csv")));
}

// ---------------------------------------------------------------- name list

// The current row first, then every marked row.
void TTabbedJoernaalDlg::applyToMarked(const QString &question, const std::function<void()> &apply)
{
    if (ui::MessageDlg(question, ui::mtWarning, ui::mbYesNo) != ui::mrYes)
        return;
    store::Table &staff = *fd().Table12;
    std::vector<store::Bookmark> marked;
    const store::Bookmark current = staff.GetBookmark();
    for (const QModelIndex &row : DBGrid7->selectionModel()->selectedRows()) {
        staff.SetRecNo(row.row() + 1);
        marked.push_back(staff.GetBookmark());
    }
    staff.GotoBookmark(current);
    staff.Edit();
    apply();
    staff.Post();
    for (store::Bookmark bookmark : marked) {
        staff.GotoBookmark(bookmark);
        staff.Edit();
        apply();
        staff.Post();
    }
}

void TTabbedJoernaalDlg::SetServiceStatus(const QString &status)
{
    applyToMarked(QStringLiteral("Die gemerkte persone se diensstatus word verstel!"),
                  [status] { fd().Table12->FieldByName(QStringLiteral("Diensstatus")).SetAsString(status); });
}

void TTabbedJoernaalDlg::SetUIFReasonCode(const QString &reason)
{
    applyToMarked(QStringLiteral("Die gemerkte persone se redekode word verstel?"),
                  [reason] { fd().Table12->FieldByName(QStringLiteral("UIFRedekode")).SetAsString(reason); });
}

// The company totals of processing leave excluded employees out: a change
// of the exclusions calls for processing again before a file is built.
void TTabbedJoernaalDlg::SluitUIT1Click()
{
    applyToMarked(QStringLiteral("Sluit werkers UIT by die verslag."), [] {
        fd().Table12->FieldByName(QStringLiteral("Bklere5")).SetAsBoolean(true);
        clearDeclarationMark();
    });
}

void TTabbedJoernaalDlg::SluitIN1Click()
{
    applyToMarked(QStringLiteral("Sluit werkers IN by die verslag."), [] {
        fd().Table12->FieldByName(QStringLiteral("Bklere5")).SetAsBoolean(false);
        clearDeclarationMark();
    });
}

void TTabbedJoernaalDlg::NommerEditChange()
{
    bool isNumber = false;
    const int number = NommerEdit->text().toInt(&isNumber);
    if (isNumber)
        fd().Table12->Locate(QStringLiteral("Nommer"), number);
}

void TTabbedJoernaalDlg::NaamEditChange()
{
    store::Table &staff = *fd().Table12;
    const QString wanted = NaamEdit->text().toUpper();
    const store::Bookmark remembered = staff.GetBookmark();
    if (!wanted.isEmpty())
        for (staff.First(); !staff.Eof(); staff.Next())
            if (staff.FieldByName(QStringLiteral("Van & voorletters")).AsString().toUpper().contains(wanted))
                return;
    staff.GotoBookmark(remembered);
}

void TTabbedJoernaalDlg::BitBtn17Click()
{
    UIFMultiMonth = true;
    processUif(true);
    store::Table &staff = *fd().Table12;
    staff.SetFilter(QString());
    staff.SetFiltered(false);
    BitBtn1Click();
    staff.SetFiltered(false);
    UIFMultiMonth = false;
}

void TTabbedJoernaalDlg::BitBtn15Click()
{
    UIFMultiMonth = true;
    processUif(true);
    store::Table &staff = *fd().Table12;
    staff.SetFilter(QStringLiteral("(Diensstatus <> '") + kActive + QStringLiteral("')"));
    staff.SetFiltered(true);
    try {
        BitBtn1Click();
    } catch (...) {
        staff.SetFilter(QString());
        staff.SetFiltered(false);
        UIFMultiMonth = false;
        throw;
    }
    staff.SetFilter(QString());
    staff.SetFiltered(false);
    UIFMultiMonth = false;
}

}  // namespace kv::returns
