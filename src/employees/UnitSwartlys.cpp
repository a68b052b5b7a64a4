/*
 * Keeps a list of persons with the reason and the company that listed them, and exchanges that
 * list through files. FormCreate opens the list and the company table in the program folder, then
 * builds three tabs on them: entry with import and export, the list itself, and a check of one ID
 * number. A new entry passes a confirmation and refusal() before it is appended, combining the
 * typed boxes with the current company record. Both tables live until FormClose, which done() or
 * else the destructor calls, with m_closed keeping it to one run. Handlers that use list()
 * therefore need the form still open.
 */
#include "employees/UnitSwartlys.h"

#include "data/Globals.h"
#include "employees/Blacklist.h"
#include "employees/ExchangeFiles.h"
#include "platform/excel/Desktop.h"
#include "platform/rtl/RtlErrors.h"
#include "platform/rtl/TextFile.h"
#include "platform/store/DataSource.h"
#include "platform/store/Table.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorDisplay.h"

#include <QDateEdit>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kv::employees {

namespace {

// The exact length refusal() asks of an ID number: 12 or 14 characters are both turned away.
constexpr int kIdLength = 13;
// Marks the boxes that must be filled in; the note at the top of the entry page refers to this
// yellow, so the two have to change together.
const QColor kMandatory(255, 255, 128);
// Sets the boxes bound to the company record apart from those typed for each entry.
const QColor kCompany(192, 192, 192);

// Changes the Base role alone, the background behind the text, on a copy of the widget's palette,
// so its other colours stay as they were.
void colour(QWidget *box, const QColor &colour)
{
    QPalette p = box->palette();
    p.setColor(QPalette::Base, colour);
    box->setPalette(p);
}

// Makes an entry box whose length limit comes from the list table's own field definition, so typed
// text cannot outgrow the column. `field` serves for this lookup only and binds nothing; the
// writing is done in PlaasOpLysClick. A name that matches no definition leaves Qt's default limit
// in place.
QLineEdit *box(QWidget *parent, const char *name, const QString &field, bool mandatory = false)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    // Held in a named variable so that the layout surely outlives the loop over its field
    // definitions.
    const store::TableLayout layout = blacklistLayout();
    for (const store::FieldDef &def : layout.fieldDefs())
        if (def.name == field)
            edit->setMaxLength(def.size);
    if (mandatory)
        colour(edit, kMandatory);
    return edit;
}

QLabel *note(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

}  // namespace

TFormSwartlys::TFormSwartlys(QWidget *parent) : ui::Form(parent)
{
    FormCreate();
}

TFormSwartlys::~TFormSwartlys()
{
    // Covers a form destroyed without done() having run. The close goes through the guard because
    // an exception leaving a destructor would end the program.
    if (!m_closed)
        ui::guarded(this, [this] { FormClose(); });
}

store::Table &TFormSwartlys::list()
{
    // Valid from FormCreate until FormClose, which resets m_list; after that there is nothing to
    // dereference.
    return m_list->table();
}

// The order matters: the tables come first, then the data sources that point at them, then the
// controls that bind to those sources. The date is set last because its picker is made by
// createControls.
void TFormSwartlys::FormCreate()
{
    m_list = std::make_unique<BlacklistTable>(data::ProgramFolder);
    m_company = std::make_unique<store::Table>(QStringLiteral("FirmaProgram"));
    m_company->SetDatabaseName(data::ProgramFolder);
    m_company->SetTableName(QStringLiteral("FIRMA"));
    m_company->Open();
    // The first record supplies the company details shown on the entry page and copied into each
    // new entry.
    m_company->First();
    m_listSource = new store::DataSource(&list(), this);
    m_companySource = new store::DataSource(m_company.get(), this);
    createControls();
    DateTimePicker1->setDate(QDate::currentDate());
}

void TFormSwartlys::FormClose()
{
    // Set before the work, so a close that fails halfway is not started again by done() or the
    // destructor.
    m_closed = true;
    // A row still being inserted or edited in the list is dropped, not saved.
    if (m_list && list().Active() && list().State() != store::DataSetState::Browse)
        list().Cancel();
    m_list.reset();
    if (m_company && m_company->Active()) {
        // Unsaved changes to the company are dropped as well; UitgangClick posts them beforehand,
        // so they are lost only when the form is left some other way.
        if (m_company->State() != store::DataSetState::Browse)
            m_company->Cancel();
        m_company->Close();
    }
}

void TFormSwartlys::done(int result)
{
    // The tables are closed before the base class ends the dialog, whatever the result code.
    if (!m_closed)
        ui::guarded(this, [this] { FormClose(); });
    ui::Form::done(result);
}

// Builds two groups that behave differently. The person's boxes, the contact and the cell number
// are plain edits, read when the entry is placed. The four grey company boxes are bound to the
// company table, so a change typed there belongs to the company record itself and not just to this
// entry.
QWidget *TFormSwartlys::createEntryPage()
{
    auto *page = new QWidget;
    auto *person = new QGroupBox(QStringLiteral("Besonderhede van persoon wat op die lys geplaas word"), page);
    auto *personRows = new QFormLayout(person);
    EditID = box(person, "EditID", QStringLiteral("IDNommer"), true);
    EditVan = box(person, "EditVan", QStringLiteral("Van"), true);
    EditNaam = box(person, "EditNaam", QStringLiteral("Vollename"), true);
    EditRede = box(person, "EditRede", QStringLiteral("Rede"), true);
    EditAdres1 = box(person, "EditAdres1", QStringLiteral("Adreslyn1"));
    EditAdres2 = box(person, "EditAdres2", QStringLiteral("Adreslyn2"));
    EditAdres3 = box(person, "EditAdres3", QStringLiteral("Adreslyn3"));
    EditPoskode = box(person, "EditPoskode", QStringLiteral("Poskode"));
    personRows->addRow(QStringLiteral("ID nommer"), EditID);
    personRows->addRow(QStringLiteral("Van"), EditVan);
    personRows->addRow(QStringLiteral("Volle naam"), EditNaam);
    personRows->addRow(QStringLiteral("Rede"), EditRede);
    personRows->addRow(QStringLiteral("Adreslyn1"), EditAdres1);
    personRows->addRow(QStringLiteral("Adreslyn2"), EditAdres2);
    personRows->addRow(QStringLiteral("Adreslyn3"), EditAdres3);
    personRows->addRow(QStringLiteral("Poskode"), EditPoskode);

    auto *firm = new QGroupBox(QStringLiteral("Maatskappy wat die persoon lys"), page);
    auto *firmRows = new QFormLayout(firm);
    DateTimePicker1 = new QDateEdit(firm);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setCalendarPopup(true);
    DateTimePicker1->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    colour(DateTimePicker1, kMandatory);
    // Makes one box bound to a field of the company table; m_companySource must exist by now,
    // which FormCreate sees to.
    const auto bound = [this, firm](const char *name, const char *field) {
        auto *edit = new ui::DBEdit(firm);
        edit->setObjectName(QString::fromLatin1(name));
        edit->SetDataSource(m_companySource);
        edit->SetDataField(QString::fromLatin1(field));
        colour(edit, kCompany);
        return edit;
    };
    DBEditFirma = bound("DBEditFirma", "FirmaNaam");
    DBEditTelefoon = bound("DBEditTelefoon", "Telefoon");
    DBEditFaks = bound("DBEditFaks", "Faks");
    DBEditEpos = bound("DBEditEpos", "Epos");
    // The contact is mandatory but is not a field taken from the company record, so it is typed
    // here and kept for the following entries.
    EditKontak = box(firm, "EditKontak", QStringLiteral("Kontak"), true);
    EditSelfoon = box(firm, "EditSelfoon", QStringLiteral("Selfoon"));
    firmRows->addRow(QStringLiteral("Datum"), DateTimePicker1);
    firmRows->addRow(QStringLiteral("Firma naam"), DBEditFirma);
    firmRows->addRow(QStringLiteral("Telefoon"), DBEditTelefoon);
    firmRows->addRow(QStringLiteral("Faks"), DBEditFaks);
    firmRows->addRow(QStringLiteral("Epos"), DBEditEpos);
    firmRows->addRow(QStringLiteral("Kontak persoon"), EditKontak);
    firmRows->addRow(QStringLiteral("Selfoon"), EditSelfoon);

    ButtonPlaas = new QPushButton(QStringLiteral("Plaas op lys"), page);
    ButtonPlaas->setObjectName(QStringLiteral("ButtonPlaas"));
    ButtonInvoer = new QPushButton(QStringLiteral("Invoer"), page);
    ButtonInvoer->setObjectName(QStringLiteral("ButtonInvoer"));
    ButtonUitvoer = new QPushButton(QStringLiteral("Bou uitvoer lêer om per epos te versend"), page);
    ButtonUitvoer->setObjectName(QStringLiteral("ButtonUitvoer"));
    ButtonExcel = new QPushButton(QStringLiteral("Uitvoer na EXCEL"), page);
    ButtonExcel->setObjectName(QStringLiteral("ButtonExcel"));

    auto *groups = new QHBoxLayout;
    groups->addWidget(person, 1);
    groups->addWidget(firm, 1);
    auto *place = new QHBoxLayout;
    place->addStretch();
    place->addWidget(ButtonPlaas);
    auto *exchange = new QHBoxLayout;
    exchange->addWidget(ButtonInvoer);
    exchange->addWidget(ButtonUitvoer);
    exchange->addWidget(ButtonExcel);
    exchange->addStretch();
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(note(QStringLiteral("Die geelblokkies is verpligtend om in te vul"), page));
    layout->addLayout(groups);
    layout->addLayout(place);
    layout->addWidget(note(QStringLiteral("Slegs 'n lêer met die naam Afkeur.lys kan ingevoer word."), page));
    layout->addWidget(note(QStringLiteral("Die uitvoer bou 'n lêer met die naam Afkeur.lys in die program se "
                                          "lêergids."),
                           page));
    layout->addWidget(note(QStringLiteral("Die lêer kan per epos aan ander gebruikers van die program, of aan die "
                                          "kantoor van Kovaldi, gestuur word om 'n databasis op te bou."),
                           page));
    layout->addLayout(exchange);
    return page;
}

QWidget *TFormSwartlys::createListPage()
{
    auto *page = new QWidget;
    DBGrid1 = new ui::DBGrid(page);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->SetDataSource(m_listSource);
    // The number whole, and room for names and the reason.
    const int character = DBGrid1->fontMetrics().averageCharWidth();
    // Widths follow the font: at an average of 7 pixels a character, column 0 gets 126 pixels and
    // columns 2 and 3 get 168. The indexes are positions in the grid, so another column order
    // needs other numbers here.
    DBGrid1->setColumnWidth(0, character * 18);
    DBGrid1->setColumnWidth(2, character * 24);
    DBGrid1->setColumnWidth(3, character * 24);
    DBNavigator1 = new ui::DBNavigator(page);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    DBNavigator1->SetDataSource(m_listSource);
    // No insert button is offered: a new entry is meant to come through the entry page, where
    // refusal() checks it, or through the import.
    DBNavigator1->SetVisibleButtons(ui::nbFirst | ui::nbPrior | ui::nbNext | ui::nbLast | ui::nbDelete | ui::nbPost
                                    | ui::nbCancel);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(DBNavigator1, 0, Qt::AlignLeft);
    return page;
}

QWidget *TFormSwartlys::createCheckPage()
{
    auto *page = new QWidget;
    EditToets = new QLineEdit(page);
    EditToets->setObjectName(QStringLiteral("EditToets"));
    EditToets->setMaxLength(15);
    ButtonCheck = new QPushButton(QStringLiteral("Check"), page);
    ButtonCheck->setObjectName(QStringLiteral("ButtonCheck"));
    EditUitslag = new QLineEdit(page);
    EditUitslag->setObjectName(QStringLiteral("EditUitslag"));
    EditUitslag->setReadOnly(true);
    // Sized for the longer of the two answers CheckClick can give, with 20 pixels to spare, so
    // neither is cut off.
    EditUitslag->setMinimumWidth(EditUitslag->fontMetrics().horizontalAdvance(QStringLiteral("Persoon is nie gelys nie")) + 20);
    EditToets->setFixedWidth(EditToets->fontMetrics().averageCharWidth() * 24);
    auto *rows = new QFormLayout;
    // Keeps the boxes at their own size instead of letting the form layout stretch them across the
    // page.
    rows->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    rows->addRow(QStringLiteral("ID Nommer"), EditToets);
    rows->addRow(QString(), ButtonCheck);
    rows->addRow(QStringLiteral("Uitslag"), EditUitslag);
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(rows);
    layout->addStretch();
    return page;
}

void TFormSwartlys::createControls()
{
    setObjectName(QStringLiteral("FormSwartlys"));
    SetCaption(QStringLiteral("FormSwartlys"));
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // The pages are made without a parent; addTab hands them to the tab widget, which then owns
    // them.
    PageControl1->addTab(createEntryPage(), QStringLiteral("Invoer en Uitvoer"));
    PageControl1->addTab(createListPage(), QStringLiteral("Lys"));
    PageControl1->addTab(createCheckPage(), QStringLiteral("Toets of ID op lys verskyn"));
    ButtonUitgang = new QPushButton(QStringLiteral("&Uitgang"), this);
    ButtonUitgang->setObjectName(QStringLiteral("ButtonUitgang"));
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(ButtonUitgang);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1, 1);
    layout->addLayout(bottom);
    resize(900, 600);

    using ui::connectGuarded;
    // Connected only now, because these buttons are created by the page functions above and their
    // pointers are not usable earlier.
    connectGuarded(ButtonPlaas, &QPushButton::clicked, this, &TFormSwartlys::PlaasOpLysClick);
    connectGuarded(ButtonInvoer, &QPushButton::clicked, this, &TFormSwartlys::InvoerClick);
    connectGuarded(ButtonUitvoer, &QPushButton::clicked, this, &TFormSwartlys::UitvoerClick);
    connectGuarded(ButtonExcel, &QPushButton::clicked, this, &TFormSwartlys::ExcelClick);
    connectGuarded(ButtonCheck, &QPushButton::clicked, this, &TFormSwartlys::CheckClick);
    connectGuarded(ButtonUitgang, &QPushButton::clicked, this, &TFormSwartlys::UitgangClick);
}

// The first thing that keeps the person off the list; "" when nothing does.
QString TFormSwartlys::refusal() const
{
    // Checks run in a fixed order and stop at the first failure: a 12-character number with an
    // empty surname reports only the number. The date needs no check, as a date edit always holds
    // one.
    if (EditID->text().size() != kIdLength)
        return QStringLiteral("ID nommer se aantal syfers is verkeerd!");
    if (EditVan->text().isEmpty())
        return QStringLiteral("Persoon se van is nie ingevul nie - stel eers reg");
    if (EditNaam->text().isEmpty())
        return QStringLiteral("Persoon se naam is nie ingevul nie - stel eers reg");
    if (EditRede->text().isEmpty())
        return QStringLiteral("Rede vir plasing op Swartlys is nie ingevul nie - stel eers reg");
    if (EditKontak->text().isEmpty())
        return QStringLiteral("Kontak persoon is nie ingevul nie - stel eers reg");
    // Comes last, so the table is searched only for an entry that is otherwise complete. It keeps
    // a second entry with the same number from being placed here.
    if (m_list->lists(EditID->text()))
        return QStringLiteral("Die betrokke persoon is reeds gelys");
    return QString();
}

void TFormSwartlys::PlaasOpLysClick()
{
    // Asks first and checks afterwards; nothing is written until both have passed.
    if (ui::MessageDlg(QStringLiteral("Plaas bogenoemde persoon op die SWARTLYS - is u seker?"), ui::mtInformation,
                       ui::mbYesNo)
        != ui::mrYes)
        return;
    const QString refused = refusal();
    if (!refused.isEmpty()) {
        ui::ShowMessage(refused);
        return;
    }
    store::Table &t = list();
    const auto company = [this](const char *field) {
        return m_company->FieldByName(QString::fromLatin1(field)).Value();
    };
    t.Append();
    // Pairs each list field with the box that fills it. A new typed field needs a line here as
    // well as its box on the entry page.
    const std::pair<const char *, QLineEdit *> boxes[] = {
        {"IDNommer", EditID},     {"Van", EditVan},         {"Vollename", EditNaam},
        {"Adreslyn1", EditAdres1}, {"Adreslyn2", EditAdres2}, {"Adreslyn3", EditAdres3},
        {"Poskode", EditPoskode}, {"Rede", EditRede},        {"Kontak", EditKontak},
        {"Selfoon", EditSelfoon}};
    for (auto [field, edit] : boxes)
        t.FieldByName(QString::fromLatin1(field)).SetAsString(edit->text());
    // The company's details are copied into the entry, so a later change to the company record
    // does not alter it. Two names differ between the tables: `Faks` goes to `Faksimilie` and
    // `FirmaNaam` to `LysMaatskappy`.
    t.FieldByName(QStringLiteral("Telefoon")).SetValue(company("Telefoon"));
    t.FieldByName(QStringLiteral("Faksimilie")).SetValue(company("Faks"));
    t.FieldByName(QStringLiteral("Epos")).SetValue(company("Epos"));
    t.FieldByName(QStringLiteral("LysMaatskappy")).SetValue(company("FirmaNaam"));
    t.FieldByName(QStringLiteral("DatumGelys")).SetValue(DateTimePicker1->date());
    t.Post();
    // Reached only when the Post succeeded, so a failed entry keeps its text. Contact, cell number
    // and date stay for the next person. A second click on the button is refused, since the
    // emptied number has length 0 and not 13.
    for (QLineEdit *edit : {EditID, EditVan, EditNaam, EditAdres1, EditAdres2, EditAdres3, EditPoskode, EditRede})
        edit->clear();
}

// Writes the whole list to `name` in the program folder and returns the full path. Both exports
// use the same lines and differ in file name only.
QString TFormSwartlys::writeExchangeFile(const QString &name)
{
    const QString path = QDir(data::ProgramFolder).filePath(name);
    rtl::WriteTextFile(path, blacklistLines(list()));
    return path;
}

void TFormSwartlys::UitvoerClick()
{
    writeExchangeFile(QStringLiteral("Afkeur.lys"));
    ui::ShowMessage(QStringLiteral("Lêer \"Afkeur.lys\" is suksesvol gebou"));
}

void TFormSwartlys::ExcelClick()
{
    // Uses a file name of its own, so showing the list in Excel leaves Afkeur.lys as last
    // exported.
    excel::ShowWorkbook(writeExchangeFile(QStringLiteral("Afkeur.csv")));
}

void TFormSwartlys::InvoerClick()
{
    ui::FileRequest request;
    request.title = QStringLiteral("Locate Black list = Afkeur.lys");
    request.filter = QStringLiteral("Teksfiles|*.lys|Excel import files|*.csv");
    request.initialDir = data::ProgramFolder;
    request.defaultExt = QStringLiteral("lys");
    request.parent = this;
    const QString path = ui::dialogService().chooseFile(request);
    // An empty path means no file was chosen; the import ends without a message.
    if (path.isEmpty())
        return;
    try {
        importBlacklist(list(), path);
    } catch (const rtl::InOutError &) {
        ui::MessageDlg(QStringLiteral("File I/O error."), ui::mtError, ui::mbOK);
        return;
    }
    ui::ShowMessage(QStringLiteral("Invoer voltooi"));
}

void TFormSwartlys::CheckClick()
{
    // The same lookup that refusal() uses for duplicates, given the text as typed and without the
    // length check.
    EditUitslag->setText(m_list->lists(EditToets->text()) ? QStringLiteral("Persoon is gelys")
                                                          : QStringLiteral("Persoon is nie gelys nie"));
}

void TFormSwartlys::UitgangClick()
{
    // Must come before the modal result: closing runs FormClose, which cancels a pending company
    // edit. If the Post fails, the exception skips the line below and the form stays open with the
    // edit.
    if (m_company->State() != store::DataSetState::Browse)
        m_company->Post();
    SetModalResult(ui::mrOk);
}

}  // namespace kv::employees
