/*
 * Leads the clerk through the pages of a wizard and then creates a new payroll folder under the
 * program folder. The company boxes are bound to Table1, a one-row data set in memory, while the
 * name, dates and passwords stay in plain controls until they are needed. OKBtnClick first checks
 * the entries and posts the record, then makes the folder, copies the template set with that
 * record into it and writes the first user and the first pay period. If filling the folder throws,
 * the tables are closed, the folder is removed and the error is passed on.
 */
#include "shell/Skep.h"

#include "data/BankNames.h"
#include "data/Globals.h"
#include "data/TableLayouts.h"
#include "data/TaxNumber.h"
#include "data/TemplateContent.h"
#include "data/TemplateSet.h"
#include "data/TaxYear.h"
#include "data/login/PasswordHash.h"
#include "data/payrolls/PayrollFolderRules.h"
#include "platform/rtl/Errors.h"
#include "platform/store/Database.h"
#include "platform/ui/ButtonRow.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorDisplay.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace kv::shell {

using namespace data;

using store::DataSetState;
using ui::connectGuarded;

namespace {

// ---- texts, Afrikaans and English side by side

struct Texts {
    const char *afrikaans;
    const char *english;
    // Decoding as UTF-8 keeps a letter such as the "ë" of "Kopieër" whole; read as Latin-1 it
    // would become two characters.
    QString operator()(bool eng) const { return QString::fromUtf8(eng ? english : afrikaans); }
};

const Texts kRefusedKey{"Gebruik slegs A-Z en 0-9", "Only use A-Z and 0-9"};
const Texts kSureToClear{"Is u seker ?", "Are you sure ?"};
const Texts kInvalidName{"Die naam van die nuwe stelsel is ongeldig of bestaan reeds",
                         "The name of the new company is invalid or already exists"};
const Texts kEmptyPassword{"Lees eers 'n wagwoord in - die wagwoord mag nie leeg wees nie!",
                           "Enter a password first - the password may not be empty!"};
const Texts kNoCompanyName{"Lees eers die naam van die maatskappy in - elke betaalstrokie dra dit",
                           "Enter the name of the company first - every payslip carries it"};
const Texts kInvalidReference{
    "Die nommer in \"%1\" is ongeldig: dit moet %2 wees, gevolg deur nege syfers waarvan die laaste die "
    "kontrolesyfer is",
    "The number in \"%1\" is invalid: it must be %2 followed by nine digits, the last of them its check digit"};
const Texts kCreated{"Nuwe stelsel is suksesvol geskep", "New company has successfully been created"};
// Ends in a space because showProgress appends the table name directly.
const Texts kCopying{"Kopieër ... ", "Copying ... "};
// The four address lines, as the company setup and the reconciliation file
// take them (2063 to 2066).
const Texts kAddressLines[] = {{"Straatnommer", "Street number"},
                               {"Straat of plaas", "Street or farm"},
                               {"Voorstad of distrik", "Suburb or district"},
                               {"Stad of dorp", "City or town"}};
// The same text in both languages.
const char *const kPasswordsDiffer = "Wagwoorde is nie dieselfde nie - stel eers reg!";

bool english()
{
    // Asked at each call, so a message follows the flag as it stands when the message is shown.
    return mainWindow().Eng();
}

// The captions of the reference boxes: the company setup's, which the
// reconciliation file's fault list names.
const char *const kPayeCaption = "LBS Nommer";
const char *const kSdlCaption = "2022:SDL Reference Nr";
const char *const kUifCaption = "2024:UIF Reference Nr";

// The PAYE reference as the company record keeps it (a Float) and the files
// write it: the whole number; empty when none is stored.
QString storedPayeText(const store::Field &paye)
{
    // Rounding to an integer first gives plain digits: 7123456789.0 becomes "7123456789", while
    // QString::number on the double itself would give "7.12346e+09" with its default precision.
    return paye.IsNull() ? QString() : QString::number(std::llround(paye.AsFloat()));
}

QLabel *label(const char *text, QWidget *parent)
{
    auto *l = new QLabel(QString::fromUtf8(text), parent);
    l->setWordWrap(true);
    return l;
}

QLineEdit *passwordEdit(QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    // The log-in box takes at most kMaxPasswordLength characters, so a limit here above that one
    // would let a password be set that cannot be typed at log-in.
    e->setMaxLength(10);
    e->setEchoMode(QLineEdit::Password);
    e->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));  // "*"
    return e;
}

const store::TableLayout &declaredLayout(const QString &table)
{
    // Turns a missing layout into an error, so that callers can use the returned reference without
    // a null check.
    const store::TableLayout *known = findTableLayout(table);
    if (!known)
        throw KovaldiError(QStringLiteral("No layout is declared for table %1").arg(table));
    return *known;
}

// The user table with room for the password hash: the hash is longer than
// the password field of older layouts, which would cut it on post.
store::TableLayout userTableLayout(int passwordSize)
{
    const store::TableLayout &known = declaredLayout(QStringLiteral("WAGWOORD"));
    store::TableLayout layout(known.name());
    for (const store::FieldDef &f : known.fieldDefs()) {
        const bool password = f.name.compare(QLatin1String("Wagwoord"), Qt::CaseInsensitive) == 0;
        // The password field is only ever widened: for a hash of 100 characters a declared size of
        // 60 becomes 100 and one of 120 stays 120. A size of 0 is kept as it is, and so is the
        // size of each other field.
        const int size = password && f.size > 0 ? std::max(f.size, passwordSize) : f.size;
        // Calculated fields are declared again as calculated, in their old place, so the copy
        // differs from the declared layout in the password size alone.
        if (f.calculated)
            layout.calc(f.name, f.type, size);
        else
            layout.field(f.name, f.type, size);
    }
    return layout;
}

}  // namespace

// ---------------------------------------------------------------- creation

TSkepDlg::TSkepDlg(QWidget *parent)
    : Form(parent), Table1(std::make_unique<store::ClientDataSet>(QStringLiteral("Table1"))),
      Table2(std::make_unique<store::Table>(QStringLiteral("Table2"))),
      Table3(std::make_unique<store::Table>(QStringLiteral("Table3"))),
      DataSource1(new store::DataSource(Table1.get(), this))
{
    setObjectName(QStringLiteral("SkepDlg"));
    SetCaption(QStringLiteral("Skep van 'n nuwe loonstelsel"));
    // Only the table names are known here. The folder is set by writeFirstUser and
    // writeFirstPeriod, after it has been made.
    Table2->SetTableName(QStringLiteral("WAGWOORD"));
    Table3->SetTableName(QStringLiteral("PERIODES"));
    buildPages();
    buildButtons();
    // Comes last because it writes into the labels, boxes and buttons that the two build steps
    // make.
    ui::guarded(this, [this] { FormCreate(); });
}

TSkepDlg::~TSkepDlg()
{
    FormClose();
    // DataSource1 is a child of the dialog, and children are deleted by the base class after the
    // members are gone. Without this it would still point at Table1 after Table1 is freed.
    DataSource1->SetDataSet(nullptr);
}

void TSkepDlg::buildPages()
{
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TabSheet1 = buildNamePage();
    TabSheet2 = buildCompanyPage();
    TabSheet3 = buildAddressPage();
    TabSheet4 = buildBankPage();
    TabSheet5 = buildLogoPage();
    TabSheet6 = buildPeriodPage();
    TabSheet7 = buildPasswordPage();
    // The order here is the page numbering: showPage(n) shows tab n - 1. The checks that send the
    // clerk back with showPage(2) rely on the company page staying second.
    const std::pair<QWidget *, const char *> tabs[] = {
        {TabSheet1, "Loonstelsel"}, {TabSheet2, "Maatskappy"}, {TabSheet3, "Adres"},   {TabSheet4, "Bank"},
        {TabSheet5, "Logo"},        {TabSheet6, "Periodes"},   {TabSheet7, "Wagwoord"},
    };
    for (const auto &[page, caption] : tabs)
        PageControl1->addTab(page, QString::fromUtf8(caption));
}

QWidget *TSkepDlg::buildNamePage()
{
    auto *page = new QWidget;
    auto *col = new QVBoxLayout(page);
    Label1 = label("Naam van nuwe loonstelsel of maatskappy", page);
    Edit1 = new QLineEdit(page);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    // The limit also cuts pasted text. A name such as LONE2019 just fills it.
    Edit1->setMaxLength(8);
    // Lets eventFilter see a key before the box does, which is how a comma or full stop is kept
    // out.
    Edit1->installEventFilter(this);
    Label2 = label("Voorbeeld van 'n naam:  LONE2019", page);
    Label3 = label("Moenie enige spasie, punte of kommas gebruik nie.", page);
    Label4 = label("Die naam/stelsel mag nie al reeds bestaan nie.", page);
    Label5 = label("Skep een loonstelsel vir elke verskillende betaal periode. Bv. indien daar WEEKLIKS en "
                   "MAANDELIKS betaal word, skep dan twee loonstelsels: WEEK2019 en MAAND2019",
                   page);
    for (QWidget *w : std::initializer_list<QWidget *>{Label1, Edit1, Label2, Label3, Label4, Label5})
        col->addWidget(w);
    col->addStretch();
    return page;
}

// Ties a box to one field of the wizard's record and names the box after that field. Table1 has no
// fields yet when the pages are built; startCompanyRecord gives it its layout afterwards.
ui::DBEdit *TSkepDlg::dbEdit(QWidget *parent, const char *field)
{
    auto *e = new ui::DBEdit(parent);
    e->setObjectName(QString::fromLatin1(field));
    e->SetDataSource(DataSource1);
    e->SetDataField(QString::fromLatin1(field));
    return e;
}

ui::DBComboBox *TSkepDlg::dbList(QWidget *parent, const char *field, const QStringList &items)
{
    auto *c = new ui::DBComboBox(parent);
    c->setObjectName(QString::fromLatin1(field));
    // Not editable, so the clerk can only choose one of the given items and cannot type another
    // text.
    c->setEditable(false);
    c->addItems(items);
    c->SetDataSource(DataSource1);
    c->SetDataField(QString::fromLatin1(field));
    return c;
}

QWidget *TSkepDlg::buildCompanyPage()
{
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    // Kept for showCountryBoxes, which hides a box together with its caption by way of the layout.
    m_companyRows = form;
    FirmaNaam = dbEdit(page, "FirmaNaam");
    MaatskappyNo = dbEdit(page, "MaatskappyNo");
    LBSnommer = dbEdit(page, "LBSnommer");
    SDLRefNo = dbEdit(page, "SDLRefNo");
    UIFRefNo = dbEdit(page, "UIFRefNo");
    WVFNommer = dbEdit(page, "WVFNommer");
    Vraesteller = dbEdit(page, "Vraesteller");
    // These texts are what showCountryBoxes and referencesAccepted hand to taxCountryOf, so a
    // changed spelling here has to be one that function knows.
    BelastingTabelle = dbList(page, "BelastingTabelle", {"R.S.A.", "Namibia", "Swaziland"});
    Diplomatiek = dbList(page, "Diplomatiek", {"Ja", "Nee"});
    DiplomatiekLabel = label("Diplomatieke vrywaring", page);
    DiplomatiekHint = label("Kies normaalweg NEE", page);
    form->addRow(QStringLiteral("Naam van onderneming"), FirmaNaam);
    form->addRow(QStringLiteral("Maatskappy Nommer"), MaatskappyNo);
    form->addRow(QString::fromLatin1(kPayeCaption), LBSnommer);
    form->addRow(QString::fromLatin1(kSdlCaption), SDLRefNo);
    form->addRow(QString::fromLatin1(kUifCaption), UIFRefNo);
    form->addRow(QStringLiteral("WVFNommer"), WVFNommer);
    form->addRow(QStringLiteral("Personeel Bestuurder"), Vraesteller);
    form->addRow(QStringLiteral("Belasting tabelle"), BelastingTabelle);
    form->addRow(DiplomatiekLabel, Diplomatiek);
    form->addRow(DiplomatiekHint);
    // The clerk is not shown this choice, so the field keeps the value startCompanyRecord gave it.
    for (QWidget *w : std::initializer_list<QWidget *>{Diplomatiek, DiplomatiekLabel, DiplomatiekHint})
        w->hide();
    // textEdited comes only from the clerk's own typing. Filling the box from the record does not
    // raise it, so loading the record offers no references.
    connectGuarded(LBSnommer, &QLineEdit::textEdited, this, &TSkepDlg::offerLevyReferences);
    connectGuarded(BelastingTabelle, &QComboBox::currentTextChanged, this, &TSkepDlg::showCountryBoxes);
    return page;
}

QWidget *TSkepDlg::buildAddressPage()
{
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    Adreslyn1 = dbEdit(page, "Adreslyn1");
    Adreslyn2 = dbEdit(page, "Adreslyn2");
    Adreslyn3 = dbEdit(page, "Adreslyn3");
    Adreslyn4 = dbEdit(page, "Adreslyn4");
    Poskode = dbEdit(page, "Poskode");
    Telefoon = dbEdit(page, "Telefoon");
    Faks = dbEdit(page, "Faks");
    Epos = dbEdit(page, "Epos");
    Webadres = dbEdit(page, "Webadres");
    ui::DBEdit *const lines[] = {Adreslyn1, Adreslyn2, Adreslyn3, Adreslyn4};
    // The labels are kept in an array because ToEng replaces their texts later; they start in
    // Afrikaans.
    for (int line = 0; line < 4; ++line) {
        AdreslynLabel[line] = new QLabel(kAddressLines[line](false), page);
        form->addRow(AdreslynLabel[line], lines[line]);
    }
    form->addRow(QStringLiteral("Poskode"), Poskode);
    form->addRow(QStringLiteral("Tel"), Telefoon);
    form->addRow(QStringLiteral("Faks"), Faks);
    form->addRow(QStringLiteral("Epos adres"), Epos);
    form->addRow(QStringLiteral("Webadres"), Webadres);
    return page;
}

QWidget *TSkepDlg::buildBankPage()
{
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    Bankier = dbList(page, "Bankier", data::bankNames(&data::BankName::createWizard));
    Banktak = dbEdit(page, "Banktak");
    Bankrek = dbEdit(page, "Bankrek");
    Bankadres1 = dbEdit(page, "Bankadres1");
    Bankadres2 = dbEdit(page, "Bankadres2");
    form->addRow(QStringLiteral("Bankier"), Bankier);
    form->addRow(QStringLiteral("Bank Takkode"), Banktak);
    form->addRow(QStringLiteral("Bank Rekening nr"), Bankrek);
    form->addRow(QStringLiteral("Bank adreslyn1"), Bankadres1);
    form->addRow(QStringLiteral("Bank adreslyn2"), Bankadres2);
    return page;
}

QWidget *TSkepDlg::buildLogoPage()
{
    auto *page = new QWidget;
    auto *col = new QVBoxLayout(page);
    // Bound to the record like the text boxes, so a picture loaded or cleared here travels with
    // the company record into the new payroll.
    DBFirmaLogo = new ui::DBImage(page);
    DBFirmaLogo->setObjectName(QStringLiteral("DBFirmaLogo"));
    DBFirmaLogo->SetDataSource(DataSource1);
    DBFirmaLogo->SetDataField(QStringLiteral("FirmaLogo"));
    DBFirmaLogo->SetStretch(true);
    DBFirmaLogo->setMinimumSize(200, 120);
    SpeedButton3 = new QToolButton(page);
    SpeedButton3->setText(QStringLiteral("Browse Foto"));
    SpeedButton4 = new QToolButton(page);
    SpeedButton4->setText(QStringLiteral("Clear Foto"));
    auto *row = new QHBoxLayout;
    row->addWidget(SpeedButton3);
    row->addWidget(SpeedButton4);
    row->addStretch();
    col->addWidget(DBFirmaLogo);
    col->addLayout(row);
    connectGuarded(SpeedButton3, &QToolButton::clicked, this, &TSkepDlg::SpeedButton3Click);
    connectGuarded(SpeedButton4, &QToolButton::clicked, this, &TSkepDlg::SpeedButton4Click);
    return page;
}

QWidget *TSkepDlg::buildPeriodPage()
{
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    BetaalPeriode = dbList(page, "BetaalPeriode",
                           {"Jaarliks", "Maandeliks", "Vier Weekliks", "Drie Weekliks", "Twee Weekliks", "Weekliks",
                            "Daagliks"});
    // Unlike the pay period list, the two dates are not bound to the record: postPeriodDates
    // copies them into it, and writeFirstPeriod reads them again for the period table.
    DateTimePicker1 = new QDateEdit(page);
    DateTimePicker2 = new QDateEdit(page);
    for (QDateEdit *picker : {DateTimePicker1, DateTimePicker2})
        picker->setCalendarPopup(true);
    form->addRow(QStringLiteral("Betaalperiode"), BetaalPeriode);
    form->addRow(QStringLiteral("Begin datum van eerste betaalperiode"), DateTimePicker1);
    form->addRow(QStringLiteral("Einddatum van eerste betaalperiode"), DateTimePicker2);
    return page;
}

QWidget *TSkepDlg::buildPasswordPage()
{
    auto *page = new QWidget;
    auto *col = new QVBoxLayout(page);
    // The passwords and the user's name are no part of the company record. These boxes are unbound
    // and are read directly by passwordsAccepted and writeFirstUser.
    Wagwoord = passwordEdit(page);
    Wagwoord->setObjectName(QStringLiteral("Wagwoord"));
    Edit2 = passwordEdit(page);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit3 = new QLineEdit(page);
    Edit3->setObjectName(QStringLiteral("Edit3"));
    // The user's name goes into the user table whole, never cut.
    Edit3->setMaxLength(typedTextLimit(QStringLiteral("WAGWOORD"), QStringLiteral("Gebruiker")));
    col->addWidget(label("Lees enige wagwoord in om u loonstelsel te beskerm ( moenie die wagwoord vergeet nie)", page));
    col->addWidget(Wagwoord);
    col->addWidget(label("Herhaal wagwoord hieronder om dit te bevestig", page));
    col->addWidget(Edit2);
    col->addWidget(label("Hoof- en kleinletters is belangrik en moet ook onthou word by die invoer van wagwoorde", page));
    col->addWidget(label("Naam van persoon wat die lone en salarisse doen", page));
    col->addWidget(Edit3);
    col->addStretch();
    return page;
}

void TSkepDlg::buildButtons()
{
    StatusLabel = new QLabel(this);
    StatusLabel->setObjectName(QStringLiteral("StatusLabel"));
    BitBtn1 = new QPushButton(QStringLiteral("Terug"), this);
    BitBtn2 = new QPushButton(QStringLiteral("Volgende"), this);
    OKBtn = new QPushButton(QStringLiteral("Aanvaar"), this);
    CancelBtn = new QPushButton(QStringLiteral("Kanselleer"), this);
    // The default button, though showPage keeps it disabled until the last page is reached.
    OKBtn->setDefault(true);
    SetCancelButton(CancelBtn);
    // The wizard's steps, then the closing pair in the desktop's order, which
    // takes only its buttons' room.
    auto *closing = ui::okCancelRow(OKBtn, CancelBtn);
    closing->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(BitBtn1);
    row->addWidget(BitBtn2);
    row->addWidget(closing);
    auto *col = new QVBoxLayout(this);
    col->addWidget(PageControl1);
    col->addWidget(StatusLabel);
    col->addLayout(row);
    connectGuarded(BitBtn1, &QPushButton::clicked, this, &TSkepDlg::BitBtn1Click);
    connectGuarded(BitBtn2, &QPushButton::clicked, this, &TSkepDlg::BitBtn2Click);
    connectGuarded(OKBtn, &QPushButton::clicked, this, &TSkepDlg::OKBtnClick);
    connectGuarded(CancelBtn, &QPushButton::clicked, this, &TSkepDlg::CancelBtnClick);
}

void TSkepDlg::FormCreate()
{
    DateTimePicker1->setDate(QDate::currentDate());
    DateTimePicker2->setDate(QDate::currentDate());
    m_page = 1;
    if (english())
        ToEng();
    showPage(1);
    CancelBtn->setEnabled(true);
    startCompanyRecord();
    // Remembers the PAYE text the record starts with. offerLevyReferences needs it at the first
    // edit, to tell a box that still follows the PAYE number from one the clerk has changed.
    m_payeText = LBSnommer->text();
    // Called directly because the list signals only a change: when the record's country is the
    // entry already selected, no signal comes.
    showCountryBoxes();
}

// The wizard's company record: one row of the company table's layout in
// memory, holding what a new payroll starts from.
void TSkepDlg::startCompanyRecord()
{
    // The layout has to be in place before CreateDataSet, which builds the empty data set from it.
    Table1->FieldDefs() = declaredLayout(QStringLiteral("FIRMA"));
    Table1->CreateDataSet();
    Table1->Append();
    // Each key of this map is used as a field name of the FIRMA layout, so a new starting value
    // needs a field of that name there.
    const QVariantMap start = newCompanyRecord();
    for (auto it = start.begin(); it != start.end(); ++it)
        Table1->FieldByName(it.key()).SetValue(it.value());
    // Posted at once, so the wizard starts on a finished row and later changes, from the boxes or
    // the handlers, are edits of that same row.
    Table1->Post();
    Table1->First();
}

// Every stored field of the wizard's company record, for the new payroll.
QVariantMap TSkepDlg::companyRecord()
{
    QVariantMap record;
    // Reads the fields of the record, not the boxes. Text still waiting in a box is missing here,
    // which is why postPeriodDates has to run before the copy.
    for (const store::FieldDef &f : Table1->FieldDefs().storedFields())
        record.insert(f.name, Table1->FieldByName(f.name).Value());
    return record;
}

void TSkepDlg::ToEng()
{
    // Writes straight into labels and buttons, so the pages must have been built before this is
    // called.
    SetCaption(QStringLiteral("Create a new company"));
    Label1->setText(QStringLiteral("Name of new company"));
    Label2->setText(QStringLiteral("Example of a company name:  WAGE2019"));
    Label3->setText(QStringLiteral("Don't use any full stops or commas"));
    Label4->setText(QStringLiteral("The company must not already exist"));
    Label5->setText(QStringLiteral("See the manual for more information about grouping employees into companies"));
    CancelBtn->setText(QStringLiteral("Cancel"));
    OKBtn->setText(QStringLiteral("OK"));
    for (int line = 0; line < 4; ++line)
        AdreslynLabel[line]->setText(kAddressLines[line](true));
}

// ---------------------------------------------------------------- pages

void TSkepDlg::showPage(int page)
{
    // Out-of-range numbers are pulled to the nearest page: 0 becomes 1, and one past the end
    // becomes PageCount. The Back and Next handlers can therefore add or subtract one without a
    // check.
    m_page = std::clamp(page, 1, PageCount);
    // Only the current page's tab stays visible, so the clerk moves by the buttons and cannot jump
    // ahead by clicking a tab.
    for (int i = 0; i < PageControl1->count(); ++i)
        PageControl1->setTabVisible(i, i == m_page - 1);
    // Set after the loop, since hiding the tab that was current can make the tab widget select
    // another by itself.
    PageControl1->setCurrentIndex(m_page - 1);
    BitBtn1->setEnabled(m_page > 1);
    BitBtn2->setEnabled(m_page < PageCount);
    OKBtn->setEnabled(m_page == PageCount);
}

void TSkepDlg::BitBtn1Click()
{
    showPage(m_page - 1);
}

void TSkepDlg::BitBtn2Click()
{
    showPage(m_page + 1);
}

// ---------------------------------------------------------------- references

// The SDL and UIF references belong to the files for the South African tax
// office: a Namibian or Eswatini payroll is not asked them.
void TSkepDlg::showCountryBoxes()
{
    // Goes by the list's text, as the new choice need not have reached the record when the signal
    // arrives.
    const bool southAfrica = taxCountryOf(BelastingTabelle->currentText()) == TaxCountry::SouthAfrica;
    // Hiding a row does not empty its box: a number entered before the country was changed is
    // there again when the country is changed back.
    for (QWidget *box : {static_cast<QWidget *>(SDLRefNo), static_cast<QWidget *>(UIFRefNo)})
        m_companyRows->setRowVisible(box, southAfrica);
}

// An employer registered for PAYE usually has SDL and UIF references with
// the PAYE number's nine digits. A box that is empty, or still holds what
// was offered for the PAYE number before, follows the PAYE number; one the
// clerk changed keeps the clerk's number.
void TSkepDlg::offerLevyReferences(const QString &paye)
{
    const std::pair<ui::DBEdit *, EmployerReference> boxes[] = {{SDLRefNo, EmployerReference::Sdl},
                                                                {UIFRefNo, EmployerReference::Uif}};
    for (const auto &[box, kind] : boxes) {
        // What this box was offered for the previous PAYE text. A box that holds exactly this, or
        // nothing, has not been given a number of the clerk's own.
        const QString offered = referenceFromPaye(kind, m_payeText.trimmed());
        if (!box->text().isEmpty() && box->text() != offered)
            continue;
        const QString offer = referenceFromPaye(kind, paye.trimmed());
        // Written through the data link into the field, so the record holds the offer and not just
        // the box.
        if (offer != box->text())
            box->dataLink().write([&offer](store::Field &f) { f.SetAsString(offer); });
    }
    // Has to follow each edit, also when no box was changed. If it lagged behind, the next
    // keystroke would compare the boxes with an outdated offer, take them as altered by the clerk
    // and stop updating them.
    m_payeText = paye;
}

// The references as the record will hold them, checked as the reconciliation
// file checks them; an empty one is left for the company setup (the file
// leaves out an SDL or UIF reference it does not have).
bool TSkepDlg::referencesAccepted()
{
    // Matches showCountryBoxes: a payroll for another country is not asked for the references, so
    // a leftover in a hidden box must not hold it up.
    if (taxCountryOf(BelastingTabelle->currentText()) != TaxCountry::SouthAfrica)
        return true;
    // The checks below read the fields, so text still waiting in the boxes has to be written
    // first.
    writeControlsToRecord();
    struct Reference {
        ui::DBEdit *box;
        const char *caption;
        EmployerReference kind;
        QString text;
    };
    // Listed in the order of the boxes on the page, so the first faulty one from the top is
    // reported. PAYE is stored as a number and is turned back into digits; the other two are
    // stored as text.
    const Reference references[] = {
        {LBSnommer, kPayeCaption, EmployerReference::Paye,
         storedPayeText(Table1->FieldByName(QStringLiteral("LBSnommer")))},
        {SDLRefNo, kSdlCaption, EmployerReference::Sdl, Table1->FieldByName(QStringLiteral("SDLRefNo")).AsString()},
        {UIFRefNo, kUifCaption, EmployerReference::Uif, Table1->FieldByName(QStringLiteral("UIFRefNo")).AsString()},
    };
    for (const Reference &r : references) {
        if (r.text.isEmpty() || validEmployerReference(r.kind, r.text))
            continue;
        // The enumerator's value doubles as the character the reference must begin with, which is
        // why it can be cast and put into the message.
        ui::MessageDlg(kInvalidReference(english()).arg(QString::fromLatin1(r.caption),
                                                        QChar::fromLatin1(char(r.kind))),
                       ui::mtWarning, ui::mbOK);
        // OK is pressed on the last page, so the company page has to be brought up before its box
        // can take the focus.
        showPage(2);
        r.box->setFocus();
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- name field

bool TSkepDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Edit1 && event->type() == QEvent::KeyPress) {
        // Goes by the character typed and not by the key code, so it works alike on each keyboard
        // layout and on the number pad.
        const QString text = static_cast<QKeyEvent *>(event)->text();
        if (text == QLatin1String(",") || text == QLatin1String(".")) {
            ui::guarded(this, [&] { Edit1KeyPress(text.front()); });
            return true;  // the refused character is not typed
        }
    } else if (watched == Edit1 && event->type() == QEvent::KeyRelease) {
        // The release is handled here and still passed on below, unlike a refused key press, which
        // ends in this filter.
        Edit1KeyUp();
    }
    return Form::eventFilter(watched, event);
}

void TSkepDlg::Edit1KeyPress(QChar key)
{
    if (key != QLatin1Char(',') && key != QLatin1Char('.'))
        return;
    m_keyRefused = true;
    ui::MessageDlg(kRefusedKey(english()), ui::mtWarning, ui::mbOK);
    // The warning takes the key's release while it is shown, so the field is
    // emptied here as well as on the release.
    Edit1->clear();
}

void TSkepDlg::Edit1KeyUp()
{
    // Set only by a refused key, so the release of an ordinary key leaves the name alone.
    if (!m_keyRefused)
        return;
    m_keyRefused = false;
    Edit1->clear();
}

// ---------------------------------------------------------------- logo

void TSkepDlg::SpeedButton3Click()
{
    ui::OpenDialog OpenDialog;
    OpenDialog.Title = QStringLiteral("Kies Firma Logo...");
    OpenDialog.Filter = QString::fromUtf8("Bitmap Leêr (*.BMP)|*.BMP");
    OpenDialog.DefaultExt = QStringLiteral("BMP");
    OpenDialog.InitialDir = QCoreApplication::applicationDirPath();
    OpenDialog.Parent = this;
    if (!OpenDialog.Execute())
        return;
    // Loading writes into the record's field, which needs the record in an editing state. An edit
    // already begun, for instance by typing in a bound box, is carried on and posted together with
    // the picture.
    if (Table1->State() != DataSetState::Edit && Table1->State() != DataSetState::Insert)
        Table1->Edit();
    DBFirmaLogo->LoadFromFile(OpenDialog.FileName);
    Table1->Post();
}

void TSkepDlg::SpeedButton4Click()
{
    if (ui::MessageDlg(kSureToClear(english()), ui::mtConfirmation, ui::mbYesNo) == ui::mrNo)
        return;
    Table1->Edit();
    Table1->FieldByName(QStringLiteral("FirmaLogo")).Clear();
    Table1->Post();
}

// ---------------------------------------------------------------- creating

void TSkepDlg::OKBtnClick()
{
    // Stops at the first check that fails, so the clerk gets one message at a time, and no folder
    // has been made by then.
    if (!passwordsAccepted() || !companyNamed() || !referencesAccepted())
        return;
    const QString name = Edit1->text();
    // Done before the folder is made: if a box refuses its value here, there is nothing on disk to
    // take back.
    postPeriodDates();
    mainWindow().ClosePayroll();
    const QString folder = QDir(ProgramFolder).filePath(name);
    if (!makePayrollFolder(name)) {
        // The dialog stays for another try, with everything entered.
        ui::MessageDlg(kInvalidName(english()), ui::mtError, ui::mbOK);
        return;
    }
    // From here on the folder exists, so any error must remove it again. Otherwise a half-filled
    // payroll would stay behind and its name would count as taken at the next try.
    try {
        fillNewPayroll(folder);
    } catch (...) {
        // The tables and the session's database are closed before the removal, so that no open
        // file of the new folder stands in its way.
        Table2->Close();
        Table3->Close();
        store::Session::instance().close(folder);
        try {
            removeFolderTreeInside(ProgramFolder, folder);
        } catch (const std::exception &) {
            // The error that ended the creation is the one to show.
        }
        // Passes on the creation's own error. No modal result has been set, so the dialog stays
        // open with its entries.
        throw;
    }
    // The new payroll is complete at this point; its database is released so that it is not held
    // open by the session after the wizard ends.
    store::Session::instance().close(folder);
    mainWindow().ClosePayroll();
    StatusLabel->clear();
    ui::MessageDlg(kCreated(english()), ui::mtInformation, ui::mbOK);
    SetModalResult(ui::mrOk);
}

bool TSkepDlg::passwordsAccepted()
{
    // Compared before the test for emptiness: one empty box counts as a difference, while two
    // empty boxes are equal and are caught by the next test.
    if (Wagwoord->text() != Edit2->text()) {
        ui::ShowMessage(QString::fromUtf8(kPasswordsDiffer));
        return false;
    }
    if (Wagwoord->text().isEmpty()) {
        ui::ShowMessage(kEmptyPassword(english()));
        return false;
    }
    return true;
}

// Every payslip and return names the employer, and the company dialog
// shows the name without letting it be changed: the wizard is where it is
// given.
bool TSkepDlg::companyNamed()
{
    // Trimmed for the test only, so a name made of spaces counts as missing. The box is read
    // because its text may not be in the record yet.
    if (!FirmaNaam->text().trimmed().isEmpty())
        return true;
    ui::MessageDlg(kNoCompanyName(english()), ui::mtWarning, ui::mbOK);
    showPage(2);
    FirmaNaam->setFocus();
    return false;
}

void TSkepDlg::writeControlsToRecord()
{
    // Searches the whole dialog, pages not on show included, so a bound box added to a page is
    // covered without being listed here. Only boxes with a change still waiting are written.
    for (ui::DBEdit *e : findChildren<ui::DBEdit *>()) {
        if (e->dataLink().modified() && !e->UpdateRecord())
            Abort();
    }
    // The lists are searched separately because they are another class. As with the boxes, a value
    // that is not taken ends in Abort, so the creation does not go on without it.
    for (ui::DBComboBox *c : findChildren<ui::DBComboBox *>()) {
        if (c->dataLink().modified() && !c->UpdateRecord())
            Abort();
    }
}

void TSkepDlg::postPeriodDates()
{
    // Comes before the dates, so that the Post at the end leaves both the boxes and the dates in
    // the record that CopyTemplateFiles reads.
    writeControlsToRecord();
    Table1->First();
    Table1->Edit();
    Table1->FieldByName(QStringLiteral("BPerDatum")).SetValue(DateTimePicker1->date());
    Table1->FieldByName(QStringLiteral("EPerDatum")).SetValue(DateTimePicker2->date());
    // The wizard asks for no tax year: the payroll starts in the one its first
    // period ends in, so the pay run has tables to work with from day one.
    Table1->FieldByName(QStringLiteral("Belastingjaar")).SetAsFloat(taxYearOf(DateTimePicker2->date()));
    Table1->Post();
}

bool TSkepDlg::makePayrollFolder(const QString &name)
{
    // One plain folder directly under the program folder, named as a payroll
    // may be named (whatever was pasted past the key filter), not there yet
    // in any letter case (the payrolls were kept on a file system that
    // ignores it).
    if (!isNewPayrollName(name) || !findEntryIgnoringCase(ProgramFolder, name).isEmpty())
        return false;
    // mkdir makes a single level and fails on an existing entry, so a folder that appeared since
    // the test above is refused as well and not taken over.
    if (!QDir(ProgramFolder).mkdir(name))
        return false;
    const QString folder = QDir(ProgramFolder).filePath(name);
    // Tested once more on the folder as made. One that does not lie directly in the program folder
    // is taken away again and the name refused.
    if (isFolderDirectlyInside(ProgramFolder, folder))
        return true;
    // Removes an empty folder only, which this one still is.
    QDir(ProgramFolder).rmdir(name);
    return false;
}

void TSkepDlg::fillNewPayroll(const QString &folder)
{
    // The templates must come first: the two steps after it replace the starting rows for the user
    // and the period, and a later copy would work on top of them.
    CopyTemplateFiles(folder);
    writeFirstUser(folder);
    writeFirstPeriod(folder);
}

void TSkepDlg::CopyTemplateFiles(const QString &payrollFolder)
{
    // The record is read at this moment and handed over with the copy, so changes made to Table1
    // afterwards do not reach the new payroll.
    copyTemplateSet(
        ProgramFolder, payrollFolder, [this](const QString &table) { showProgress(table); }, companyRecord());
}

void TSkepDlg::showProgress(const QString &table)
{
    // The copy runs on the same thread as the window, so the label would not be drawn before the
    // copy ended if it were only set.
    StatusLabel->setText(kCopying(english()) + table);
    repaint();
    // Repaint only: the buttons must not be pressed while the copy runs.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TSkepDlg::writeFirstUser(const QString &folder)
{
    // Hashed first because the length of the result decides how wide the password field has to be.
    const QString hash = hashPassword(Wagwoord->text());
    Table2->SetDatabaseName(folder);
    // Set before Open, so that the table is opened with room for the whole hash.
    Table2->SetLayout(userTableLayout(int(hash.size())));
    Table2->Open();
    Table2->First();
    // A user row that came with the templates is overwritten, so the clerk becomes the first user
    // and not an extra one; an empty table gets a new row.
    if (Table2->IsEmpty())
        Table2->Append();
    else
        Table2->Edit();
    Table2->FieldByName(QStringLiteral("Wagwoord")).SetAsString(hash);
    Table2->FieldByName(QStringLiteral("Gebruiker")).SetAsString(Edit3->text());
    Table2->Post();
    Table2->Close();
}

void TSkepDlg::writeFirstPeriod(const QString &folder)
{
    Table3->SetDatabaseName(folder);
    // Drops periods that came with the templates, so that the one added below, number 1, is the
    // only one the payroll starts with.
    Table3->EmptyTable();
    Table3->Open();
    Table3->Append();
    Table3->FieldByName(QStringLiteral("Periodenr")).SetAsInteger(1);
    Table3->FieldByName(QStringLiteral("Begindatum")).SetValue(DateTimePicker1->date());
    Table3->FieldByName(QStringLiteral("Einddatum")).SetValue(DateTimePicker2->date());
    Table3->FieldByName(QStringLiteral("Opdateer")).SetAsString(QStringLiteral("NEE"));
    Table3->Post();
    Table3->Close();
}

// ---------------------------------------------------------------- closing

void TSkepDlg::CancelBtnClick()
{
    // Drops a half-finished edit before the data set is closed. Nothing on disk has to be undone,
    // as the folder is made only in OKBtnClick.
    if (Table1->State() == DataSetState::Edit || Table1->State() == DataSetState::Insert)
        Table1->Cancel();
    Table1->Close();
    SetModalResult(ui::mrCancel);
}

void TSkepDlg::FormClose()
{
    // Runs when the dialog ends and again from the destructor, and after Cancel the data set is
    // closed already, so it has to accept a closed one.
    if (Table1->Active())
        Table1->Close();
}

void TSkepDlg::done(int result)
{
    // The record is gone once the dialog has ended, so whatever is needed from it must be read
    // before the modal result is set.
    FormClose();
    Form::done(result);
}

}  // namespace kv::shell
