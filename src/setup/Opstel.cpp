/*
 * Builds and runs a modal setup dialog whose boxes are bound straight to database tables.
 * FormCreate opens the tables, builds the pages, loads the mail settings and locks the raw grid,
 * in that order, because each step uses what the one before it made. Typed text goes from a box to
 * its field and from there to the table when it is posted. Closing passes through done(), which
 * may ask about pending edits, then saves the mail settings. The flags m_doneClicked and m_closed
 * keep the question and the saving from running twice. The raw grid stays locked until a code is
 * accepted, and locks again when the focus leaves the notebook.
 */
#include "setup/Opstel.h"

#include "data/BankNames.h"
#include "data/login/AccessCode.h"
#include "data/Globals.h"
#include "data/Unitdata.h"
#include "platform/ini/IniFile.h"
#include "platform/os/Os.h"
#include "platform/rtl/Errors.h"
#include "platform/store/Table.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorDisplay.h"
#include "platform/ui/Layouts.h"
#include "setup/OpstelMail.h"
#include "setup/Password.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QShowEvent>
#include <QVBoxLayout>

namespace kv::setup {

namespace {

using store::DataSetState;
using store::Table;

using data::fd;

// Insert counts as well as Edit, so a new record not yet posted is treated as pending just like a
// changed one.
bool editing(const store::DataSet &ds)
{
    return ds.State() == DataSetState::Edit || ds.State() == DataSetState::Insert;
}

// The tables the dialog works on, in the order it opens them.
std::vector<Table *> dialogTables()
{
    // postPending and cancelPending walk this same list, so its order is also the order in which
    // pending edits are posted. A table left out would be neither opened here nor asked about on
    // closing.
    return {fd().Tablemagt, fd().Table18, fd().Table43, fd().Table45, fd().Table12, fd().Table16,
            fd().Table7,    fd().Table50, fd().Table51, fd().Table1,  fd().Table6};
}

// The raw tables, in list order.
std::vector<Table *> rawTables()
{
    // Paired by position with rawTableItems: row 0, "Rekening", is Table1 and row 4, "Firma", is
    // Tablemagt. A change to one list needs the same change in the other, or a click shows the
    // wrong table.
    return {fd().Table1, fd().Table6, fd().Table16, fd().Table12, fd().Tablemagt, fd().Table43, fd().Table18};
}

void setBase(QWidget *widget, const QColor &color)
{
    // Works on a copy of the widget's palette and replaces the Base role alone, so its other
    // colours stay as they were.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, color);
    widget->setPalette(palette);
}

// Rows of captions and boxes, the boxes taking the room the column has.
QFormLayout *fieldRows()
{
    auto *rows = new QFormLayout;
    rows->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    return rows;
}

QLabel *note(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

}  // namespace

QStringList rawTableItems()
{
    return {"Rekening", "Periodes", "BStaat", "Aanstel", "Firma", "Kodes", "Skuld1"};
}

TTabbedOpstelDlg::TTabbedOpstelDlg(QWidget *parent) : ui::Form(parent)
{
    FormCreate();
}

// The two steps are guarded separately, so a refused post does not keep the mail settings from
// being saved. Both run before FormDestroy, since posting needs the tables open, and the child
// boxes still exist here because Qt deletes them after this body.
TTabbedOpstelDlg::~TTabbedOpstelDlg()
{
    // Freed without being closed: what was typed is posted, not dropped.
    if (!m_closed) {
        ui::guarded(this, [this] { postPending(); });
        ui::guarded(this, [this] { MailPages->SaveSettings(); });
    }
    FormDestroy();
}

// English is used when the dialog is English and an English text was given; a null `english` falls
// back to the Afrikaans one.
QString TTabbedOpstelDlg::text(const char *afrikaans, const char *english) const
{
    return QString::fromUtf8(m_english && english ? english : afrikaans);
}

// ---------------------------------------------------------------- creation

void TTabbedOpstelDlg::FormCreate()
{
    // Read before the controls are built, because text() picks their captions by it. The captions
    // are set once, so a later change of language shows in the next dialog.
    m_english = data::mainWindow().Eng();
    for (Table *table : dialogTables())
        m_tables.open(*table);
    fd().Tablemagt->First();
    // Has to exist before createControls, which hands it to the raw grid and its navigator.
    m_rawSource = new store::DataSource(this);
    createControls();
    MailPages->LoadSettings();
    // Needs the list, the grid and the raw source, so it follows createControls. The dialog
    // therefore starts locked.
    lockGrid();
    // Locks the grid when the focus moves to a widget of this window outside the notebook. A null
    // `now` (the focus left the application) and a widget of another window, such as the password
    // dialog, are passed over, so asking for the code does not itself lock the grid.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (now && now->window() == this && now != TabbedNotebook1 && !TabbedNotebook1->isAncestorOf(now))
            TabbedNotebook1Exit();
    });
}

void TTabbedOpstelDlg::FormDestroy()
{
    m_tables.closeAll();
}

// The creator's boxes and the company's are kept in separate maps because both records have fields
// such as Adreslyn1 and Poskode; the object name alone does not tell them apart. A source other
// than DataSource45 goes to the company map.
ui::DBEdit *TTabbedOpstelDlg::boundEdit(QWidget *parent, store::DataSource *source, const QString &field)
{
    auto *edit = new ui::DBEdit(parent);
    edit->setObjectName(QStringLiteral("DBEdit") + field);
    edit->SetDataSource(source);
    edit->SetDataField(field);
    (source == fd().DataSource45 ? m_creatorEdits : m_companyEdits)[field] = edit;
    return edit;
}

// Leaves out the insert and delete buttons, so the address pages change the existing record and do
// not add or remove one.
ui::DBNavigator *TTabbedOpstelDlg::recordNavigator(QWidget *parent, store::DataSource *source)
{
    auto *navigator = new ui::DBNavigator(parent);
    navigator->SetDataSource(source);
    navigator->SetVisibleButtons(ui::nbFirst | ui::nbPost | ui::nbCancel);
    navigator->button(ui::nbPost)->setToolTip(QStringLiteral("Pos inskrywing"));
    navigator->button(ui::nbCancel)->setToolTip(QStringLiteral("Kanselleer inskrywing"));
    return navigator;
}

QWidget *TTabbedOpstelDlg::createMandatoryPage()
{
    // The name across the page, then two columns: the address and PAYE
    // number with the creator's address; the postal code, the registration
    // numbers and codes.
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *rows = fieldRows();
    layout->addLayout(rows);
    auto *columns = new QHBoxLayout;
    layout->addLayout(columns);
    layout->addStretch(1);
    store::DataSource *company = fd().DataSource1;
    const QColor aqua(0, 255, 255);
    // Captures `rows` by reference: when `rows` is pointed at a new column further down, the same
    // lambda fills that column. Capturing by value would put every box in the first block. The box
    // is returned so that the caller can set it up further, as the company name's read-only state.
    auto add = [&](const QString &caption, const char *field) {
        ui::DBEdit *edit = boundEdit(page, company, QString::fromUtf8(field));
        setBase(edit, aqua);
        rows->addRow(caption, edit);
        return edit;
    };
    add(text("2010:Naam van onderneming", "Company name"), "FirmaNaam")->SetReadOnly(true);
    rows = fieldRows();
    columns->addLayout(rows, 1);
    add(QStringLiteral("2061:Complex Nr"), "ComplexNo");
    add(QStringLiteral("2062:Complex Name"), "Complex");
    add(QStringLiteral("2063:Streetnr"), "Adreslyn1");
    add(QStringLiteral("2064:Street"), "Adreslyn2");
    add(QStringLiteral("2065:Suburb"), "Adreslyn3");
    add(QStringLiteral("2066:City"), "Adreslyn4");
    add(text("2020:PAYE Nommer", "PAYE number"), "LBSnommer");

    // The creator record's address, with its own navigator.
    auto *creator = fieldRows();
    // These three fields belong to the creator record, so they go through boundEdit directly and
    // not through `add`, which binds to the company.
    for (const char *field : {"Adreslyn1", "Adreslyn2", "Poskode"}) {
        ui::DBEdit *edit = boundEdit(page, fd().DataSource45, QString::fromUtf8(field));
        setBase(edit, aqua);
        creator->addRow(QString::fromUtf8(field), edit);
    }
    DBNavigator3 = recordNavigator(page, fd().DataSource45);
    creator->addRow(QString(), DBNavigator3);
    rows->addRow(creator);

    rows = fieldRows();
    columns->addLayout(rows, 1);

    add(QStringLiteral("2080:Postal code"), "Poskode");
    add(QStringLiteral("2081 : Country Code"), "Diplomatiek");
    rows->addRow(QString(), new QLabel(QStringLiteral("(ZA for South Africa)"), page));
    add(QStringLiteral("2027:Epos adres"), "Epos");
    add(QStringLiteral("2022:SDL Reference Nr"), "SDLRefNo");
    add(QStringLiteral("2024:UIF Reference Nr"), "UIFRefNo");
    add(QStringLiteral("2035 : Trade Classification"), "TradeClass");
    add(QStringLiteral("2082 : Employer Industry Classification code"), "SIC");
    rows->addRow(QString(), new QLabel(QStringLiteral("Use the 5-digit sub-class"), page));
    // The address is taken from the program settings when the page is built. It is escaped before
    // it goes into the link, so an "&" in it becomes "&amp;" and the markup stays whole.
    const QString address = ini::IniFile(data::programSettingsPath())
                                .ReadString(QStringLiteral("Addresses"), QStringLiteral("IndustryCodes"), QString());
    SicLink = new QLabel(QStringLiteral("<a href=\"%1\">%1</a>").arg(address.toHtmlEscaped()), page);
    // A QLabel does not open web links by itself unless told to; it reports the click here, and
    // the address is passed to the desktop.
    connect(SicLink, &QLabel::linkActivated, this, [](const QString &link) { os::OpenWithDesktop(link); });
    // The notes across the column, unwrapped, the link below its note.
    rows->addRow(new QLabel(QStringLiteral("Mandotory field = Standard Industry Codes are available on "), page));
    rows->addRow(SicLink);
    rows->addRow(new QLabel(QStringLiteral("2083 : Employer Industry Classification code : Defaulted to ZAR"), page));

    DBComboBoxDiplomatic = new ui::DBComboBox(page);
    // Not editable, so the choice is limited to the two items.
    DBComboBoxDiplomatic->setEditable(false);
    DBComboBoxDiplomatic->addItems({QStringLiteral("Y"), QStringLiteral("N")});
    DBComboBoxDiplomatic->SetDataSource(company);
    DBComboBoxDiplomatic->SetDataField(QStringLiteral("Diplomatic"));
    DiplomaticHelp = new QPushButton(QStringLiteral("i"), page);
    ui::connectGuarded(DiplomaticHelp, &QPushButton::clicked, this, &TTabbedOpstelDlg::DiplomaticHelpClick);
    auto *diplomatic = new QHBoxLayout;
    diplomatic->addWidget(DBComboBoxDiplomatic);
    diplomatic->addWidget(DiplomaticHelp);
    rows->addRow(text("2037 Diplomatieke vrywaring", "Diplomatic indemnity"), diplomatic);
    // Short lines of its own: not wrapped, so the page grows by its height.
    DiplomaticHelpText =
        new QLabel(QStringLiteral("HULP SKERM\n\n\nDIPLOMATIEKE VRYWARING\nSien werknemersbelasting IRP 10(a)"), page);
    // Hidden explicitly, which is the state DiplomaticHelpClick tests for its first toggle.
    DiplomaticHelpText->hide();
    rows->addRow(DiplomaticHelpText);

    DBNavigator1 = recordNavigator(page, company);
    rows->addRow(QString(), DBNavigator1);
    return page;
}

QWidget *TTabbedOpstelDlg::createRestPage()
{
    auto *page = new QWidget;
    auto *rows = fieldRows();
    page->setLayout(rows);
    store::DataSource *company = fd().DataSource1;
    auto add = [&](const QString &caption, const char *field) {
        rows->addRow(caption, boundEdit(page, company, QString::fromUtf8(field)));
    };
    add(text("Maatskappy Nommer", "Company"), "MaatskappyNo");
    DBComboBoxBankier = new ui::DBComboBox(page);
    DBComboBoxBankier->addItems(data::bankNames(&data::BankName::companyDialog));
    DBComboBoxBankier->SetDataSource(company);
    DBComboBoxBankier->SetDataField(QStringLiteral("Bankier"));
    rows->addRow(text("Bankier", "Company Bank"), DBComboBoxBankier);
    add(text("Bank Takkode", "Branch code"), "Banktak");
    add(text("Bank Rekening nr", "Account no"), "Bankrek");
    add(text("Bank adreslyn1", "Bank address 1"), "Bankadres1");
    add(text("Bank adreslyn2", "Bank address 2"), "Bankadres2");
    add(QStringLiteral("Webadres"), "Webadres");
    add(QStringLiteral("Personeel Bestuurder"), "Vraesteller");
    add(QStringLiteral("WVFNommer"), "WVFNommer");
    add(QStringLiteral("Tel"), "Telefoon");
    add(text("Faks", "Fax"), "Faks");

    DBImage1 = new ui::DBImage(page);
    DBImage1->SetDataSource(company);
    DBImage1->SetDataField(QStringLiteral("FirmaLogo"));
    // With a fixed box of 160 by 120 the picture is fitted to the page, and a large logo cannot
    // stretch the rows.
    DBImage1->SetStretch(true);
    DBImage1->setFixedSize(160, 120);
    BrowseFoto = new QPushButton(text("Browse Foto", "Browse photo"), page);
    MaakFotoSkoon = new QPushButton(text("Maak foto skoon", "Clear photo"), page);
    ui::connectGuarded(BrowseFoto, &QPushButton::clicked, this, &TTabbedOpstelDlg::BrowseFotoClick);
    ui::connectGuarded(MaakFotoSkoon, &QPushButton::clicked, this, &TTabbedOpstelDlg::MaakFotoSkoonClick);
    auto *logoButtons = new QVBoxLayout;
    logoButtons->addWidget(BrowseFoto);
    logoButtons->addWidget(MaakFotoSkoon);
    logoButtons->addStretch();
    auto *logo = new QHBoxLayout;
    logo->addWidget(DBImage1);
    logo->addLayout(logoButtons);
    rows->addRow(QStringLiteral("Firma Logo"), logo);

    // Bound to the same source as DBNavigator1, so both act on one company record: posting here
    // also stores fields changed on the mandatory page.
    DBNavigator2 = recordNavigator(page, company);
    auto *navigator = new QHBoxLayout;
    navigator->addWidget(DBNavigator2);
    navigator->addWidget(note(QStringLiteral("Kliek op die regmerkie om te stoor indien dit SWART is."), page), 1);
    rows->addRow(navigator);
    return page;
}

QWidget *TTabbedOpstelDlg::createTablesPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(note(QStringLiteral("Word net gebruik tydens sekere foute"), page));
    ListBox1 = new QListWidget(page);
    ListBox1->addItems(rawTableItems());
    // itemClicked comes from the user's click, not from a change of row in code, so lockGrid can
    // reset the current row without showing a table.
    connect(ListBox1, &QListWidget::itemClicked, this, [this] { ui::guarded(this, [this] { ListBox1Click(); }); });
    DBGrid1 = new ui::DBGrid(page);
    // The grid and DBNavigator4 share m_rawSource, so pointing that source at another table
    // switches both together.
    DBGrid1->SetDataSource(m_rawSource);
    DBNavigator4 = new ui::DBNavigator(page);
    DBNavigator4->SetDataSource(m_rawSource);
    Redigeer = new QPushButton(QStringLiteral("Redigeer"), page);
    ui::connectGuarded(Redigeer, &QPushButton::clicked, this, &TTabbedOpstelDlg::RedigeerClick);
    ChangeServiceCode = new QPushButton(QStringLiteral("Service Code..."), page);
    // The level is looked at once, while the page is built; a change of level takes effect in the
    // next dialog.
    ChangeServiceCode->setEnabled(data::UserLevel == 5);
    ui::connectGuarded(ChangeServiceCode, &QPushButton::clicked, this, [] { changeServiceCode(); });
    // The installation's four-digit access code (calendar editing, renumbering,
    // corrections of posted data) is set here too; nothing is compiled in.
    ChangeAccessCode = new QPushButton(QStringLiteral("Access Code..."), page);
    ChangeAccessCode->setEnabled(data::UserLevel == 5);
    ui::connectGuarded(ChangeAccessCode, &QPushButton::clicked, this, [] { changeAccessCode(); });

    auto *top = new QHBoxLayout;
    top->addWidget(ListBox1);
    top->addWidget(DBGrid1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(DBNavigator4);
    buttons->addStretch();
    buttons->addWidget(Redigeer);
    buttons->addWidget(ChangeServiceCode);
    buttons->addWidget(ChangeAccessCode);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);
    return page;
}

void TTabbedOpstelDlg::createControls()
{
    setObjectName(QStringLiteral("TabbedOpstelDlg"));
    SetCaption(text("OPSTELLING", "Setup"));
    TabbedNotebook1 = new QTabWidget(this);
    // Made before the tabs, because its constructor creates the three pages added below. They
    // start as hidden children of this dialog, and addTab moves them into the notebooks: the
    // signature page among the company pages, the other two on the outer level.
    MailPages = new TOpstelMailPages(this);
    CompanyPages = new QTabWidget;
    CompanyPages->addTab(createMandatoryPage(), QStringLiteral("Mandatory Fields"));
    CompanyPages->addTab(createRestPage(), QStringLiteral("Rest Of Fields"));
    CompanyPages->addTab(MailPages->SignaturePage, QStringLiteral("Employer Signature"));
    TabbedNotebook1->addTab(CompanyPages, text("Firma", "Company"));
    TabbedNotebook1->addTab(MailPages->EmailSetupPage, QStringLiteral("E-Mail Setup"));
    TabbedNotebook1->addTab(MailPages->UploadSetupPage, QStringLiteral("Upload Setup"));
    TabbedNotebook1->addTab(createTablesPage(), text("Tabelle", "Tables"));

    OKBtn = new QPushButton(text("Klaar", "Done"), this);
    ui::connectGuarded(OKBtn, &QPushButton::clicked, this, &TTabbedOpstelDlg::OKBtnClick);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(TabbedNotebook1, 1);
    layout->addWidget(OKBtn, 0, Qt::AlignRight);
    // Room for the two columns of the mandatory fields' boxes.
    resize(ui::sizeOnScreen(*this, QSize(880, 600)));
}

// Finds text boxes of both company pages. Fields shown by another kind of control, such as
// Bankier, Diplomatic and FirmaLogo, are not in the map and give null.
ui::DBEdit *TTabbedOpstelDlg::companyEdit(const QString &field) const
{
    const auto it = m_companyEdits.find(field);
    return it == m_companyEdits.end() ? nullptr : it->second;
}

ui::DBEdit *TTabbedOpstelDlg::creatorEdit(const QString &field) const
{
    const auto it = m_creatorEdits.find(field);
    return it == m_creatorEdits.end() ? nullptr : it->second;
}

// ---------------------------------------------------------------- pending edits

// Writes the text of a box that holds a change not yet written (the box
// being typed in), as leaving it would. False when the field refused it.
bool TTabbedOpstelDlg::commitTyped()
{
    // The search covers the boxes at any depth below the dialog. It ends at the first changed link
    // whose parent is a data control, and that control's answer is the result; with nothing
    // changed it returns true.
    for (ui::FieldDataLink *link : findChildren<ui::FieldDataLink *>())
        if (link->modified())
            if (auto *control = dynamic_cast<ui::DataControl *>(link->parent()))
                return control->updateRecord();
    return true;
}

// Looks in two places because a change can be in either: text still in its box, which the table
// does not know of yet, or a table already in edit or insert. Closed tables are skipped.
bool TTabbedOpstelDlg::hasPendingEdits() const
{
    for (ui::FieldDataLink *link : findChildren<ui::FieldDataLink *>())
        if (link->modified())
            return true;
    for (Table *table : dialogTables())
        if (table->Active() && editing(*table))
            return true;
    return false;
}

// The typed text is written first, since Post stores the fields and not what is still in a box.
// Abort leaves by an exception, so a refused box means no table is posted and the caller does not
// go on to close. The tables are posted one by one: if a later one fails, the earlier ones stay
// posted.
void TTabbedOpstelDlg::postPending()
{
    if (!commitTyped())
        Abort();
    for (Table *table : dialogTables())
        if (table->Active() && editing(*table))
            table->Post();
}

// The boxes are reset before the tables are cancelled, so that no unwritten text is left to be
// written into a field afterwards.
void TTabbedOpstelDlg::cancelPending()
{
    for (ui::FieldDataLink *link : findChildren<ui::FieldDataLink *>())
        link->reset();
    for (Table *table : dialogTables())
        if (table->Active() && editing(*table))
            table->Cancel();
}

// True means the window may close. With nothing pending there is no question.
bool TTabbedOpstelDlg::confirmClose()
{
    if (!hasPendingEdits())
        return true;
    const QString question = m_english ? QStringLiteral("Save the changes to the company details?")
                                       : QStringLiteral("Stoor die veranderinge aan die firma se besonderhede?");
    switch (ui::MessageDlg(question, ui::mtConfirmation, ui::mbYesNoCancel)) {
    // The result of the guarded post decides: when posting fails the answer is false and the
    // dialog stays open with the edits still in it.
    case ui::mrYes: return ui::guarded(this, [this] { postPending(); });
    case ui::mrNo: cancelPending(); return true;
    default: return false;
    }
}

// ---------------------------------------------------------------- handlers

void TTabbedOpstelDlg::OKBtnClick()
{
    TabbedNotebook1Exit();  // the button stands outside the notebook
    postPending();
    // Reached when postPending did not throw. It tells done() that the edits are stored, so no
    // question follows; after a failed post it stays false and a later close still asks.
    m_doneClicked = true;
    SetModalResult(ui::mrOk);
}

// Returning early without calling the base class is what keeps the dialog open. The question
// concerns the tables alone: after "No" the mail and upload settings are still written. m_closed
// is set before that, so the destructor does not post or save a second time.
void TTabbedOpstelDlg::done(int result)
{
    TabbedNotebook1Exit();
    if (!m_doneClicked && !confirmClose())
        return;
    m_closed = true;
    ui::guarded(this, [this] { MailPages->SaveSettings(); });
    ui::Form::done(result);
}

void TTabbedOpstelDlg::showEvent(QShowEvent *event)
{
    ui::Form::showEvent(event);
    // A spontaneous show event comes from the window system, for example on restoring a minimised
    // window; the signature is not read again then. It is loaded here and not in FormCreate
    // because the picture is scaled to its label's size, which is not laid out that early.
    if (!event->spontaneous())
        ui::guarded(this, [this] { MailPages->LoadSignature(); });
}

void TTabbedOpstelDlg::BrowseFotoClick()
{
    ui::OpenDialog dialog;
    dialog.Title = QStringLiteral("Kies Firma Logo...");
    dialog.Filter = QStringLiteral("Bitmap Leêr (*.BMP)|*.BMP");
    dialog.DefaultExt = QStringLiteral("BMP");
    dialog.InitialDir = os::ExecutableFolder();
    dialog.Parent = this;
    if (!dialog.Execute())
        return;
    // The table goes to its first record and into Edit before the picture is loaded, because
    // DBImage1 puts it into the bound field. Post stores it at once, so answering "No" when
    // closing does not bring the old logo back. A cancelled file dialog returns before any of
    // this.
    Table &company = *fd().Tablemagt;
    company.First();
    company.Edit();
    DBImage1->LoadFromFile(dialog.FileName);
    company.Post();
}

void TTabbedOpstelDlg::MaakFotoSkoonClick()
{
    Table &company = *fd().Tablemagt;
    company.First();
    const QString question = m_english ? QStringLiteral("Are you sure ?") : QStringLiteral("Is u seker ?");
    if (ui::MessageDlg(question, ui::mtConfirmation, ui::mbYesNo) == ui::mrNo)
        return;
    // Edit comes after the question, so answering "No" leaves the record untouched. Like a new
    // logo, the cleared one is stored immediately.
    company.Edit();
    company[QStringLiteral("FirmaLogo")].Clear();
    company.Post();
}

void TTabbedOpstelDlg::RedigeerClick()
{
    // Needs both OK and a matching code; otherwise the grid stays as it was. Unlocking shows no
    // rows yet, as lockGrid took the table away and the user has to click one in the list.
    TPasswordDlg1 dialog(this);
    if (dialog.ShowModal() != ui::mrOk || !serviceCodeMatches(dialog.Password->text()))
        return;
    m_locked = false;
    DBGrid1->SetReadOnly(false);
    // Takes the colour from the dialog's own palette, which lockGrid did not change, to undo the
    // grey of the locked grid.
    setBase(DBGrid1, palette().color(QPalette::Base));
    ListBox1->setEnabled(true);
}

void TTabbedOpstelDlg::ListBox1Click()
{
    const int row = ListBox1->currentRow();
    const std::vector<Table *> tables = rawTables();
    // The row is -1 when nothing is chosen, as after lockGrid, so it is checked before it is used
    // as an index. Row 2, "BStaat", shows Table16.
    if (m_locked || row < 0 || row >= int(tables.size()))
        return;
    m_rawSource->SetDataSet(tables[std::size_t(row)]);
}

// Undoes what RedigeerClick allowed and also detaches the table, so a locked grid shows no raw
// data at all. Seeing it again takes the code once more.
void TTabbedOpstelDlg::lockGrid()
{
    m_locked = true;
    DBGrid1->SetReadOnly(true);
    setBase(DBGrid1, QColor(Qt::lightGray));
    ListBox1->setCurrentRow(-1);
    ListBox1->clearSelection();
    ListBox1->setEnabled(false);
    m_rawSource->SetDataSet(nullptr);
}

// Does nothing when already locked, so the focus handler, OKBtnClick and done() can all call it
// for the same closing.
void TTabbedOpstelDlg::TabbedNotebook1Exit()
{
    if (!m_locked)
        lockGrid();
}

void TTabbedOpstelDlg::DiplomaticHelpClick()
{
    // isHidden looks at the label's own state, while isVisible would also be false whenever the
    // page around it is not shown.
    DiplomaticHelpText->setVisible(DiplomaticHelpText->isHidden());
}

void showCompanyDialog(QWidget *parent)
{
    // The dialog lives on the stack: when ShowModal returns, its destructor closes the tables it
    // opened.
    TTabbedOpstelDlg dialog(parent);
    dialog.ShowModal();
}

}  // namespace kv::setup
