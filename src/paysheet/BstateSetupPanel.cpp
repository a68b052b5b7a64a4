// The setup panel of the pay-sheet form and its pages.

#include "paysheet/Bstate.h"

#include "data/Unitdata.h"
#include "paysheet/BstateControls.h"
#include "paysheet/NamBankFile.h"
#include "paysheet/PayPeriods.h"
#include "paysheet/TransferPages.h"
#include "platform/store/DataSource.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/ErrorDisplay.h"
#include "platform/ui/ProgressForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace kv::paysheet {

using namespace controls;

// ---------------------------------------------------------------- setup panel

QFrame *TFormbstaat::createSetupPanel()
{
    // Builds the whole panel and returns it without giving it a parent, so placing it, and with
    // that its ownership, is left to the caller. The pages come first and are hung into the tab
    // control at the end.
    auto *panel = named(new QFrame, QStringLiteral("Panel1"));
    panel->setFrameShape(QFrame::StyledPanel);
    // A plain child widget lets its parent's background show through; with this the panel paints
    // its own, so that what lies behind it stays covered.
    panel->setAutoFillBackground(true);
    auto *layout = column(panel);
    auto *top = new QHBoxLayout;
    Label61 = label(QStringLiteral("Label61"),
                    QStringLiteral("Click here to close and continue with the payroll  ------------->"));
    Button5 = button(QStringLiteral("Button5"), QStringLiteral("Close"));
    // The stretch takes up the spare width on the left, which keeps the label and the button
    // together at the right edge, with the arrow in the text pointing at the button.
    top->addStretch(1);
    top->addWidget(Label61);
    top->addWidget(Button5);
    layout->addLayout(top);

    PageControl1 = named(new QTabWidget, QStringLiteral("PageControl1"));
    // These calls also fill the form's control members. The settings code uses several of them
    // without a null check: LeerEdit, Edit11, Edit55 and BankWindhoekPage from the transfers page
    // and CheckBox11 from the setup page. The panel must therefore be built before the settings
    // are read.
    TabSheet39 = createFunctionsPage();
    TabSheet22 = createEvaluationPage();
    TabSheet23 = createAdminPage();
    TabSheet11 = createEmployeePage();
    TabSheet12 = createTransfersPage();
    TabSheet3 = createAccountPrintsPage();
    TabSheet10 = createStatisticsPage();
    BiometricPage = createBiometricPage();
    TabSheet13 = createSetupPage();
    TabSheet2 = page(QStringLiteral("TabSheet2"));
    Label63 = label(QStringLiteral("Label63"), QStringLiteral("Kovaldi - Help Index"));
    // The hand cursor marks the label as something to click, since a label does not look like a
    // link by itself.
    Label63->setCursor(Qt::PointingHandCursor);
    column(TabSheet2)->addWidget(Label63, 0, Qt::AlignTop);
    TabSheet41 = page(QStringLiteral("TabSheet41"));
    column(TabSheet41)
        ->addWidget(note(caption(QStringLiteral(
                        "Pos een periode net een keer. Indien 'n periode twee keer gepos is, herstel eers die "
                        "rugsteun van voor die tweede pos."))),
                    0, Qt::AlignTop);
    // The order of this table is the order of the tabs, and it is independent of the order in
    // which the pages were built above. A new page needs an entry here, or it gets no tab.
    const std::pair<QWidget *, QString> pages[] = {
        {TabSheet39, QStringLiteral("Funksies")},
        {TabSheet22, QStringLiteral("Evaluering")},
        {TabSheet23, QStringLiteral("Admin")},
        {TabSheet11, QStringLiteral("Werknemer")},
        {TabSheet12, QStringLiteral("Oorplasings")},
        {TabSheet3, QStringLiteral("Rekening uitdrukke")},
        {TabSheet10, QStringLiteral("Statistiek")},
        {BiometricPage, QStringLiteral("Biometriese ontvangserkenning van goedere")},
        {TabSheet13, QStringLiteral("Opstelling")},
        {TabSheet2, QStringLiteral("YouTube Tutorials")},
        {TabSheet41, QStringLiteral("Two or more updates to the same period")},
    };
    // addTab makes the tab control the parent of the page, so the pages are destroyed along with
    // it and need no delete of their own.
    for (const auto &[p, text] : pages)
        PageControl1->addTab(p, text);
    layout->addWidget(PageControl1, 1);
    return panel;
}

QWidget *TFormbstaat::createFunctionsPage()
{
    // Two sub-pages that deal with hours: one carries the hours worked in a range of earlier
    // periods over to an earnings quantity, the other adds a number of hours to those already
    // there. Only the controls are made here; no click is connected in this method.
    QWidget *p = page(QStringLiteral("TabSheet39"));
    PageControl8 = named(new QTabWidget, QStringLiteral("PageControl8"));
    TabSheet40 = page(QStringLiteral("TabSheet40"));
    auto *accumulate = new QFormLayout(TabSheet40);
    // Keeps the fields at their natural width; otherwise the form layout may, depending on the
    // platform style, stretch them across the page.
    accumulate->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    // A row added with a single widget spans both the label and the field column, which gives the
    // long explanation the full width.
    accumulate->addRow(
        note(caption(QStringLiteral("Hierdie opsie kan tuseen geselekteerde periodes ure gewerk sommeer en intrek na "
                                    "'n verdienste hoeveelheid."))));
    accumulate->addRow(caption(QStringLiteral("Akkumuleer ure gewerk kolom by SPOED en nie HOEV1 nie")));
    // Both ends of the range use the same list of periods and differ only in the field they are
    // bound to. The choice belongs to the record behind DataSource1, BPeriode for the start and
    // EPeriode for the end. Nothing here keeps the start before the end.
    const auto periodLookup = [](const QString &name, const QString &field) {
        auto *box = named(new ui::DBLookupComboBox, name);
        box->SetDataSource(source("DataSource1"));
        box->SetDataField(field);
        box->SetListSource(source("DataSource6"));
        box->SetKeyField(QStringLiteral("Periodenr"));
        // The list shows three columns, separated by semicolons in this string, while the value
        // that is stored is the period number set as the key field.
        box->SetListField(QStringLiteral("Periodenr;Begindatum;Einddatum"));
        box->setMaxVisibleItems(12);
        box->setFixedWidth(260);
        return box;
    };
    DBLookupComboBox5 = periodLookup(QStringLiteral("DBLookupComboBox5"), QStringLiteral("BPeriode"));
    DBLookupComboBox6 = periodLookup(QStringLiteral("DBLookupComboBox6"), QStringLiteral("EPeriode"));
    accumulate->addRow(QStringLiteral("Vanaf periode"), DBLookupComboBox5);
    accumulate->addRow(QStringLiteral("Tot periode"), DBLookupComboBox6);
    BitBtn48 = button(QStringLiteral("BitBtn48"), QStringLiteral("Ure Opgehoop"));
    BitBtn49 = button(QStringLiteral("BitBtn49"), QStringLiteral("Dra oor na hoev"));
    ComboBox2 = named(new QComboBox, QStringLiteral("ComboBox2"));
    // The list starts at account 4, so an item's index is not its account: index 0 is account 4
    // and index 6 is account 10. Code that needs the account has to use the text or add 4.
    for (int account = 4; account <= 10; ++account)
        ComboBox2->addItem(QString::number(account));
    // A combo box selects its first item as soon as one is added to the empty list. Resetting the
    // index to -1 leaves it blank, so that an account has to be chosen on purpose.
    ComboBox2->setCurrentIndex(-1);
    // The buttons get rows to themselves, which span the full width; the fixed policy stops them
    // from being drawn out to that width.
    for (QPushButton *b : {BitBtn48, BitBtn49})
        b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    accumulate->addRow(BitBtn48);
    accumulate->addRow(QStringLiteral("Verdienste rekening"), ComboBox2);
    accumulate->addRow(BitBtn49);
    TabSheet42 = page(QStringLiteral("TabSheet42"));
    auto *add = new QFormLayout(TabSheet42);
    add->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    Edit44 = named(new QLineEdit(QStringLiteral("0")), QStringLiteral("Edit44"));
    Edit44->setFixedWidth(90);
    ComboBox3 = named(new QComboBox, QStringLiteral("ComboBox3"));
    // Unlike ComboBox2 this list offers every account from 1 to 10, so here the account is the
    // index plus 1.
    for (int account = 1; account <= 10; ++account)
        ComboBox3->addItem(QString::number(account));
    // Left blank for the same reason as ComboBox2: no account is preselected.
    ComboBox3->setCurrentIndex(-1);
    add->addRow(QStringLiteral("Ure om by te tel"), Edit44);
    add->addRow(QStringLiteral("Rekening"), ComboBox3);
    BitBtn50 = button(QStringLiteral("BitBtn50"), QStringLiteral("Ure bytel"));
    BitBtn50->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    add->addRow(BitBtn50);
    PageControl8->addTab(TabSheet40, QStringLiteral("Oordra van ure gewerk in vorige periodes"));
    PageControl8->addTab(TabSheet42, QStringLiteral("Tel ure by op die bestaande ure"));
    column(p)->addWidget(PageControl8);
    return p;
}

QWidget *TFormbstaat::createEmployeePage()
{
    // The edit fields on this page share the source returned by employees(), so they move together
    // when another employee becomes current. Each is passed through shownOnly, as the page is
    // meant for looking things up.
    QWidget *p = page(QStringLiteral("TabSheet11"));
    PageControl5 = named(new QTabWidget, QStringLiteral("PageControl5"));
    TabSheet28 = page(QStringLiteral("TabSheet28"));
    auto *appointment = new QFormLayout(TabSheet28);
    Label109 = label(QStringLiteral("Label109"), QStringLiteral("Datum indiens - wat op betaalstaat uitdruk verskyn"));
    appointment->addRow(Label109, shownOnly(dbEdit(QStringLiteral("EditDatumIndiens"), employees(),
                                                   QStringLiteral("Datum indiens"), 100)));
    appointment->addRow(QStringLiteral("Posbenaming"), shownOnly(dbEdit(QStringLiteral("EditPosbenaming"), employees(),
                                                                        QStringLiteral("Posbenaming"), 160)));
    appointment->addRow(QStringLiteral("Departement"), shownOnly(dbEdit(QStringLiteral("EditDepartement"), employees(),
                                                                        QStringLiteral("Departement"), 160)));
    TabSheet31 = page(QStringLiteral("TabSheet31"));
    auto *personal = new QFormLayout(TabSheet31);
    personal->addRow(QStringLiteral("Van & voorletters"), shownOnly(dbEdit(QStringLiteral("EditVan"), employees(),
                                                                           QStringLiteral("Van & voorletters"), 220)));
    personal->addRow(QStringLiteral("ID nommer"),
                     shownOnly(dbEdit(QStringLiteral("EditIDnommer"), employees(), QStringLiteral("ID nommer"), 140)));
    personal->addRow(QStringLiteral("Geslag"),
                     shownOnly(dbEdit(QStringLiteral("EditGeslag"), employees(), QStringLiteral("Geslag"), 100)));
    TabSheet30 = page(QStringLiteral("TabSheet30"));
    DBImage1 = named(new ui::DBImage, QStringLiteral("DBImage1"));
    DBImage1->SetDataSource(employees());
    DBImage1->SetDataField(QStringLiteral("FotoKlein"));
    // The picture is scaled to the fixed frame of 160 by 200, so photos of different sizes do not
    // shift the layout.
    DBImage1->SetStretch(true);
    DBImage1->setFixedSize(160, 200);
    // Lets the picture take the keyboard focus by the Tab key as well as by a click.
    DBImage1->setFocusPolicy(Qt::StrongFocus);
    column(TabSheet30)->addWidget(DBImage1, 0, Qt::AlignTop | Qt::AlignLeft);
    // This page gets a tab below but no controls in this method.
    TabSheet29 = page(QStringLiteral("TabSheet29"));
    TabSheet33 = page(QStringLiteral("TabSheet33"));
    // The appointment and discharge dates come from a source of their own and not from the
    // employee record, because one person can have several rows of them.
    DBGrid11 = grid(QStringLiteral("DBGrid11"), source("Ontslagsource"),
                    {{QStringLiteral("Indiensdatum"), QStringLiteral("Indiensdatum")},
                     {QStringLiteral("Ontslagdatum"), QStringLiteral("Ontslagdatum")}});
    DBGrid11->SetReadOnly(true);
    column(TabSheet33)->addWidget(DBGrid11);
    TabSheet24 = page(QStringLiteral("TabSheet24"));
    Label229 = note(
        label(QStringLiteral("Label229"), QStringLiteral("The bank is a mandatory field if payment method is "
                                                         "'Bankoorplasing' or 'Tjekuitbetaling'.")));
    column(TabSheet24)->addWidget(Label229, 0, Qt::AlignTop);
    TabSheet32 = page(QStringLiteral("TabSheet32"));
    auto *eti = new QFormLayout(TabSheet32);
    eti->addRow(QStringLiteral("Birthday"), shownOnly(dbEdit(QStringLiteral("EditGeboortedatum"), employees(),
                                                             QStringLiteral("Geboortedatum"), 100)));
    eti->addRow(QStringLiteral("Age"),
                shownOnly(dbEdit(QStringLiteral("EditOuderdom"), employees(), QStringLiteral("Ouderdom1"), 60)));
    // The same field as on the first sub-page, shown a second time beside the age for the tax
    // incentive. The two edits need different object names so that each can be found by name.
    eti->addRow(QStringLiteral("Date enrolled :"),
                shownOnly(dbEdit(QStringLiteral("EditETIDatum"), employees(), QStringLiteral("Datum indiens"), 100)));
    eti->addRow(QStringLiteral("ETICandidate"),
                shownOnly(dbEdit(QStringLiteral("EditETICandidate"), employees(), QStringLiteral("ETICandidate"), 60)));
    eti->addRow(caption(QStringLiteral("Employee qualify only if employed on or after 1 Oct 2013.")));
    eti->addRow(caption(QStringLiteral("Age of qualified workers is between 18 and 29.")));
    eti->addRow(caption(QStringLiteral("Not applicable to domestic workers of family of employer.")));
    Button1 = button(QStringLiteral("Button1"), QStringLiteral("Read date "));
    // Hidden but still created and laid out, so the member stays a valid pointer. A hidden widget
    // takes no room in the layout.
    Button1->hide();
    eti->addRow(Button1);
    SpeedButton21 = toolButton(QStringLiteral("SpeedButton21"), QStringLiteral("Berekeninge vir huidige werknemer"));
    // The tab order is set here and differs from the order of creation: the personal details come
    // second and the photo third.
    PageControl5->addTab(TabSheet28, QStringLiteral("Aanstellingsbesonderhede"));
    PageControl5->addTab(TabSheet31, QStringLiteral("Persoonlike besonderhede"));
    PageControl5->addTab(TabSheet30, QStringLiteral("Foto"));
    PageControl5->addTab(TabSheet29, QStringLiteral("Verwysingsnommers"));
    PageControl5->addTab(TabSheet33, QStringLiteral("Aanstelling- en ontslagdatums"));
    PageControl5->addTab(TabSheet24, QStringLiteral("Bank"));
    PageControl5->addTab(TabSheet32, QStringLiteral("Tax Incentive"));
    auto *layout = column(p);
    // The stretch gives the tabs all the spare height. The calculation button sits below them and
    // not on one of the sub-pages, so it stays in view whichever tab is open.
    layout->addWidget(PageControl5, 1);
    layout->addWidget(SpeedButton21, 0, Qt::AlignLeft);
    return p;
}

QWidget *TFormbstaat::createTransfersPage()
{
    QWidget *p = page(QStringLiteral("TabSheet12"));
    PageControl6 = named(new QTabWidget, QStringLiteral("PageControl6"));
    // There are thirteen tabs with long captions. With scroll buttons the tab bar can be narrower
    // than all of them together, and does not force the panel to grow to their full width.
    PageControl6->setUsesScrollButtons(true);
    // Each entry creates a page, stores it in its member and puts it in the table in one step. The
    // member keeps the page's own type, which the aliases further down need, while the table holds
    // it as a plain QWidget pointer.
    const std::pair<QWidget *, QString> pages[] = {
        {PageCats = named(new CatsPage, QStringLiteral("TabSheet14")), QStringLiteral("Std Bank - CATS / NAMPAY")},
        {PageDomestic = named(new DomesticPage, QStringLiteral("TabSheet15")), QStringLiteral("Standard BankDomestic")},
        {PageCashfocus = named(new CashfocusPage, QStringLiteral("TabSheet18")), QStringLiteral("ABSA Bank - Cashfocus")},
        {PageNedbank = named(new NedbankPage, QStringLiteral("TabSheet16")), QStringLiteral("Nedbank CSV")},
        {PageSmartCard = named(new SmartCardPage, QStringLiteral("TabSheet17")), QStringLiteral("Smart Card")},
        {PageCapitec = named(new CapitecPage, QStringLiteral("TabSheet21")), QStringLiteral("Capitec Bank")},
        {PageCapitecBusiness = named(new CapitecBusinessPage, QStringLiteral("TabSheet47")),
         QStringLiteral("Capitec Business")},
        {PageFnb = named(new FnbPage, QStringLiteral("TabSheet19")), QStringLiteral("FNB")},
        {PageEWallet = named(new EWalletPage, QStringLiteral("TabSheet48")), QStringLiteral("eWallet")},
        {PageProcard = named(new ProcardPage, QStringLiteral("TabSheet49")), QStringLiteral("Procard")},
        {PagePayAccSys = named(new PayAccSysPage, QStringLiteral("TabSheet43")), QStringLiteral("PayAccSys")},
        {PageWindhoek = named(new WindhoekBureauPage, QStringLiteral("TabSheet51")), QStringLiteral("Bank Windhoek")},
        {BankWindhoekPage = named(new NamBankSettingsPage, QStringLiteral("TabSheet44")),
         QStringLiteral("Bank Windhoek 2")},
    };
    for (const auto &[sheet, text] : pages)
        PageControl6->addTab(sheet, text);
    // These three members are second pointers to edits that belong to the transfer pages, so they
    // must be set after the pages exist and must not be deleted separately. The settings code
    // reads and writes RESET.INI through them: LEERNAAM, BANKSTAAT and CLIENTCODE.
    LeerEdit = PageCashfocus->LeerEdit;
    Edit11 = PageCashfocus->Edit11;
    Edit55 = PageFnb->Edit55;
    column(p)->addWidget(PageControl6);
    return p;
}

QWidget *TFormbstaat::createAccountPrintsPage()
{
    QWidget *p = page(QStringLiteral("TabSheet3"));
    auto *layout = column(p);
    BitBtn2 = button(QStringLiteral("BitBtn2"), QStringLiteral("Word gebruik moenie uithaal"));
    // The button stays out of sight but has to exist, because connectPrintsAndLedger connects its
    // click. Its handler also serves as the options step of the account prints.
    BitBtn2->hide();
    BitBtn3 = button(QStringLiteral("BitBtn3"), QStringLiteral("Druk Rekening opsomming"));
    BitBtn10 = button(QStringLiteral("BitBtn10"), QStringLiteral("Druk Rekening Detail"));
    Button6 = button(QStringLiteral("Button6"), QStringLiteral("Herbou skuld2.db"));
    AccountLabel = label(QStringLiteral("AccountLabel"), QStringLiteral("Kies die verlangde rekening"));
    // Has a list but no data source, so choosing an account changes no record. accountCommand
    // reads the choice straight from the box when a print is started: the key as the account
    // number, the visible text as its description.
    DBLookupComboBox1 = named(new ui::DBLookupComboBox, QStringLiteral("DBLookupComboBox1"));
    DBLookupComboBox1->SetListSource(source("DataSource2"));
    DBLookupComboBox1->SetKeyField(QStringLiteral("No"));
    DBLookupComboBox1->SetListField(QStringLiteral("Beskrywing"));
    DBLookupComboBox1->setMinimumWidth(220);
    Label96 = note(label(QStringLiteral("Label96"),
                         QStringLiteral("Wanneer 'n opsomming uitgedruk word, word die verwysingsnommers (sien "
                                        "aanstelling bladsy) saam uitgedruk - per rekening en per persoon")));
    layout->addWidget(AccountLabel, 0, Qt::AlignLeft);
    layout->addWidget(DBLookupComboBox1, 0, Qt::AlignLeft);
    // The hidden BitBtn2 is laid out with the others and leaves no gap, so BitBtn3 appears
    // directly under the lookup box.
    for (QPushButton *b : {BitBtn2, BitBtn3, BitBtn10, Button6})
        layout->addWidget(b, 0, Qt::AlignLeft);
    // Added without an alignment, unlike the controls above, so the long note gets the full width
    // of the page.
    layout->addWidget(Label96);
    layout->addStretch(1);
    return p;
}

QWidget *TFormbstaat::createStatisticsPage()
{
    // Three columns side by side: the calculate button, the work groups with their totals, and the
    // costs per department.
    QWidget *p = page(QStringLiteral("TabSheet10"));
    auto *layout = new QHBoxLayout(p);
    SpeedButton37 = toolButton(QStringLiteral("SpeedButton37"), QStringLiteral("Bereken"));
    DBGrid3 = grid(QStringLiteral("DBGrid3"), source("DSWerkspan"),
                   {{QStringLiteral("Werkspan"), QStringLiteral("Werkspan")},
                    {QStringLiteral("Mans"), QStringLiteral("Mans")},
                    {QStringLiteral("Vroue"), QStringLiteral("Vroue")}});
    // DataSource9 also feeds the department list on the setup page, so both grids show the same
    // rows and share one current record. Some titles differ from the fields: WLede is shown as
    // "Lede" and Hoev as "Ure gewerk".
    DBGrid10 = grid(QStringLiteral("DBGrid10"), source("DataSource9"),
                    {{QStringLiteral("Departement"), QStringLiteral("Departement")},
                     {QStringLiteral("WLede"), QStringLiteral("Lede")},
                     {QStringLiteral("BKoste"), QStringLiteral("BKoste")},
                     {QStringLiteral("WKoste"), QStringLiteral("WKoste")},
                     {QStringLiteral("Hoev"), QStringLiteral("Ure gewerk")}});
    // Both grids are locked here because they present figures. The department names can still be
    // reached through DBGrid7 on the setup page, which is not locked where it is built.
    DBGrid3->SetReadOnly(true);
    DBGrid10->SetReadOnly(true);
    auto *groups = new QVBoxLayout;
    groups->addWidget(DBGrid3, 1);
    groups->addWidget(note(caption(QStringLiteral("Indien geslag nie ingelees is nie sal diesulkes onder vroue getel word."))));
    auto *totals = new QFormLayout;
    // Takes the member by reference to the pointer, so that the new edit is stored in the form
    // itself. Capturing the locals by reference is fine because the lambda is called only within
    // this method.
    const auto total = [&](QLineEdit *&edit, const char *name, const char *text) {
        edit = shownOnly(named(new QLineEdit, QString::fromLatin1(name)));
        edit->setFixedWidth(70);
        totals->addRow(QString::fromLatin1(text), edit);
    };
    total(Edit13, "Edit13", "Mans");
    total(Edit14, "Edit14", "Vroue");
    total(Edit15, "Edit15", "Aantal Werknemers");
    groups->addLayout(totals);
    auto *departments = new QVBoxLayout;
    departments->addWidget(caption(QStringLiteral("Kosteberekening per departement vir huidige periode")));
    departments->addWidget(DBGrid10, 1);
    layout->addWidget(SpeedButton37, 0, Qt::AlignTop);
    // Wide enough that both counts of a work group show without scrolling.
    layout->addLayout(groups, 2);
    // With stretch factors 2 and 3 the spare width is split two to three: of 1000 spare pixels the
    // groups get about 400 and the departments about 600. The button has no stretch and keeps its
    // own width.
    layout->addLayout(departments, 3);
    return p;
}

QWidget *TFormbstaat::createSetupPage()
{
    QWidget *p = page(QStringLiteral("TabSheet13"));
    PageControl4 = named(new QTabWidget, QStringLiteral("PageControl4"));
    TabSheet8 = page(QStringLiteral("TabSheet8"));
    BitBtn9 = button(QStringLiteral("BitBtn9"), QStringLiteral("Huidige boodskap vir almal"));
    auto *messages = column(TabSheet8);
    // This grid is not kept in a member, so other code can reach it only by its object name.
    messages->addWidget(grid(QStringLiteral("DBGrid2"), source("DataSource5"),
                             {{QStringLiteral("Boodskap"), QStringLiteral("Boodskap")}}));
    messages->addWidget(caption(QStringLiteral("Voorbeelde : Dankie vir die werk. Gelukkige verjaarsdag, ens.")));
    messages->addWidget(BitBtn9, 0, Qt::AlignLeft);
    TabSheet7 = createPeriodsPage();
    TabSheet6 = createTariffsPage();
    TabSheet20 = page(QStringLiteral("TabSheet20"));
    auto *compulsory = column(TabSheet20);
    // Its state lives in RESET.INI under KLOKKAART. Reading ticks the box for any value other than
    // NEE, and a missing key counts as NEE; writing stores JA or NEE.
    CheckBox11 = named(new QCheckBox(QStringLiteral("Klokkaart word gebruik")), QStringLiteral("CheckBox11"));
    Label81 = note(
        label(QStringLiteral("Label81"), QStringLiteral("Indien 'n klokstelsel gebruik word sal Rek1,Rek2 en Rek3 se "
                                                        "hoeveelhede nie gereset word vir 'n nuwe periode nie.")));
    Label84 = note(
        label(QStringLiteral("Label84"), QStringLiteral("OM 'n REKENING OP TE STEL - DUBBELKLIEK OP DIE BESKRYWING "
                                                        "VAN 'n VERDIENSTE OF AFTREKKING")));
    Label85 = note(
        label(QStringLiteral("Label85"), QStringLiteral("Betaalstate ,muntontleding, opsommings en bywoningsregisters "
                                                        "kan per werkspan uitgedruk word.")));
    // The element type has to be spelled out, because a bare list that mixes a check box with
    // labels has no single type the compiler could deduce.
    for (QWidget *w : std::initializer_list<QWidget *>{CheckBox11, Label81, Label84, Label85})
        compulsory->addWidget(w);
    compulsory->addStretch(1);
    TabSheet9 = page(QStringLiteral("TabSheet9"));
    DBGrid4 = grid(QStringLiteral("DBGrid4"), source("DataSource4"),
                   {{QStringLiteral("Werkspan"), QStringLiteral("Werkspan")}});
    column(TabSheet9)->addWidget(DBGrid4);
    TabSheet34 = page(QStringLiteral("TabSheet34"));
    DBGrid6 = grid(QStringLiteral("DBGrid6"), source("DataSource10"),
                   {{QStringLiteral("Posbenaming"), QStringLiteral("Posbenaming")},
                    {QStringLiteral("Ure"), QStringLiteral("Ure of dae")},
                    {QStringLiteral("Uurtarief"), QStringLiteral("Uur- of dagtarief")},
                    {QStringLiteral("Omskrywing"), QStringLiteral("Omskrywing")}});
    column(TabSheet34)->addWidget(DBGrid6);
    TabSheet35 = page(QStringLiteral("TabSheet35"));
    // Uses the same source as the cost grid on the statistics page, but shows only the department
    // names.
    DBGrid7 = grid(QStringLiteral("DBGrid7"), source("DataSource9"),
                   {{QStringLiteral("Departement"), QStringLiteral("Departement")}});
    column(TabSheet35)->addWidget(DBGrid7);
    TabSheet36 = page(QStringLiteral("TabSheet36"));
    DBGrid9 = grid(QStringLiteral("DBGrid9"), source("DataSource8"),
                   {{QStringLiteral("Gradering"), QStringLiteral("Gradering")},
                    {QStringLiteral("Omskrywing"), QStringLiteral("Omskrywing")}});
    column(TabSheet36)->addWidget(DBGrid9);
    // Kept in a local variable because it is needed only twice below: for its entry in the table
    // and for hiding its tab.
    QWidget *a4 = page(QStringLiteral("TabSheet46"));
    TabSheet37 = page(QStringLiteral("TabSheet37"));
    TabSheet38 = page(QStringLiteral("TabSheet38"));
    // A sheet that no tab shows: the page control owns it all the same.
    TabSheet45 = page(QStringLiteral("TabSheet45"));
    TabSheet45->setParent(PageControl4);
    // The page has a parent but no place in a layout or tab. Without an explicit hide it would
    // appear at the top left corner of the tab control as soon as that is shown.
    TabSheet45->hide();
    TabSheet50 = createPayslipPrintingPage();
    const std::pair<QWidget *, QString> pages[] = {
        {TabSheet8, QStringLiteral("Boodskappe")},       {TabSheet7, QStringLiteral("Periodes")},
        {TabSheet6, QStringLiteral("Tariewe")},          {TabSheet20, QStringLiteral("Verpligte opstelling")},
        {TabSheet9, QStringLiteral("Werkspanne")},       {TabSheet34, QStringLiteral("Poste")},
        {TabSheet35, QStringLiteral("Departemente")},    {TabSheet36, QStringLiteral("Graderings")},
        {a4, QStringLiteral("A4 Loonkoevert")},          {TabSheet37, QStringLiteral("Tax codes")},
        {TabSheet38, QStringLiteral("Different setup")}, {TabSheet50, QStringLiteral("Payslip Printing")},
    };
    for (const auto &[sheet, text] : pages)
        PageControl4->addTab(sheet, text);
    // This must follow the loop, since indexOf returns -1 for a page that has not been added.
    // Looking the index up, 8 with the present table, keeps the right tab hidden when entries are
    // moved.
    PageControl4->setTabVisible(PageControl4->indexOf(a4), false);
    column(p)->addWidget(PageControl4);
    return p;
}

QWidget *TFormbstaat::createPeriodsPage()
{
    // The period list is on the left and the controls that change it are on the right. The list,
    // the current period below and the two range boxes on the functions page all draw on
    // DataSource6, so they show the same periods.
    QWidget *p = page(QStringLiteral("TabSheet7"));
    auto *layout = new QHBoxLayout(p);
    auto *left = new QVBoxLayout;
    left->addWidget(note(caption(QStringLiteral(
        "Aanvanklik hoef slegs een periode opgestel te word. Na POS sal die volgende periode outomaties bygevoeg "
        "word. Periodenr is 'n heelgetal wat gewoonlik by 1 begin"))));
    // Every column is locked; "Redigeer" unlocks the two dates only.
    QList<ui::GridColumn> periodColumns;
    // Pairs of field name and column title in display order. Both parts are plain Latin-1 text,
    // which the conversion below relies on.
    for (const auto &[field, title] : std::initializer_list<std::pair<const char *, const char *>>{
             {"Periodenr", "Periodenr"},
             {"Begindatum", "Begindatum"},
             {"Einddatum", "Einddatum"},
             {"Opdateer", "Opdateer"},
             {"NrWkn", "No of Employees"},
             {"NrUif", "No of Uif contribution"},
             {"NrSdl", "No of SDL Contribution"},
             {"PayableUIF", "PayableUIF"},
             {"PayableSDL", "PayableSDL"},
             {"LeviableUIF", "LeviableUIF"},
             {"LeviableSDL", "LeviableSDL"},
             {"PAYE", "PAYE"}})
        periodColumns << ui::GridColumn{QString::fromLatin1(field), QString::fromLatin1(title), true};
    DBGrid8 = grid(QStringLiteral("DBGrid8"), source("DataSource6"), periodColumns);
    DBGrid8->setToolTip(QStringLiteral("Gebruiker regter muisknop om vandag se datum in te trek"));
    // With this policy a right click opens no built-in menu; the grid emits
    // customContextMenuRequested instead, and the form can act on that.
    DBGrid8->setContextMenuPolicy(Qt::CustomContextMenu);
    left->addWidget(DBGrid8, 1);
    BitBtn4 = button(QStringLiteral("BitBtn4"), QStringLiteral("UIF SDL PAYE Reconsiliation"));
    left->addWidget(BitBtn4, 0, Qt::AlignLeft);
    layout->addLayout(left, 1);

    auto *right = new QFormLayout;
    BitBtn36 = button(QStringLiteral("BitBtn36"), QStringLiteral("Redigeer"));
    DateTimePicker2 = datePicker(QStringLiteral("DateTimePicker2"));
    DateTimePicker3 = datePicker(QStringLiteral("DateTimePicker3"));
    // Both pickers start disabled, so the dates of a period cannot be changed by accident before
    // editing is switched on.
    DateTimePicker2->setEnabled(false);
    DateTimePicker3->setEnabled(false);
    Button2 = button(QStringLiteral("Button2"), QStringLiteral("Voeg volgende periode by"));
    Button3 = button(QStringLiteral("Button3"), QStringLiteral("Verwyder 'n periode"));
    // Removing a period is also unavailable when the panel is first built.
    Button3->setEnabled(false);
    DBComboBox11 = dbCombo(QStringLiteral("DBComboBox11"), source("DataSource1"), QStringLiteral("BetaalPeriode"),
                           payFrequencies());
    // Not editable means that only the values from payFrequencies can appear; read-only means that
    // even those cannot be picked here. The box just displays the pay frequency of the record.
    DBComboBox11->setEditable(false);
    DBComboBox11->SetReadOnly(true);
    DBLookupComboBox2 = named(new ui::DBLookupComboBox, QStringLiteral("DBLookupComboBox2"));
    // Bound to the Periode field, the payroll's current period number, while the list adds the
    // dates that go with it. It is read-only, so the current period cannot be switched from this
    // page.
    DBLookupComboBox2->SetDataSource(source("DataSource1"));
    DBLookupComboBox2->SetDataField(QStringLiteral("Periode"));
    DBLookupComboBox2->SetListSource(source("DataSource6"));
    DBLookupComboBox2->SetKeyField(QStringLiteral("Periodenr"));
    DBLookupComboBox2->SetListField(QStringLiteral("Periodenr;Begindatum;Einddatum"));
    DBLookupComboBox2->setMaxVisibleItems(12);
    DBLookupComboBox2->SetReadOnly(true);
    right->addRow(BitBtn36);
    right->addRow(QStringLiteral("Begin datum verandering"), DateTimePicker2);
    right->addRow(QStringLiteral("Einddatum verandering"), DateTimePicker3);
    right->addRow(Button2);
    right->addRow(Button3);
    right->addRow(QStringLiteral("Betaalperiode"), DBComboBox11);
    right->addRow(QStringLiteral("Huidige periodenr"), DBLookupComboBox2);
    layout->addLayout(right);

    // A menu is not part of any layout, so it is given the form as its parent, which then destroys
    // it. It has no entries at this point.
    PopupMenu1 = named(new QMenu(this), QStringLiteral("PopupMenu1"));
    return p;
}

QWidget *TFormbstaat::createTariffsPage()
{
    QWidget *p = page(QStringLiteral("TabSheet6"));
    auto *layout = column(p);
    // The adjacent literals are joined into one string by the compiler, so the breaks in the
    // source are not line breaks on the screen. The spaces at the ends of the pieces keep the
    // words apart.
    Label68 = label(
        QStringLiteral("Label68"),
        QStringLiteral(
            "Die DEELTAL moet ingevul wees voordat tariewe aangepas word en is ook belangrik om oortyd tariewe korrek "
            "te "
            "bereken. Indien die Basiese loon ( Rekening nr 1)  en Oortyd per uur betaal word, is die DEELTAL = 1. "
            "Indien die Basiese loon per dag betaal word en oortyd per uur is die DEELTAL = Aantal werksure per dag."));
    Label68->setWordWrap(true);
    BitBtn21 = button(QStringLiteral("BitBtn21"), QStringLiteral("Ure na Dae omskakeling"));
    BitBtn21->setToolTip(QStringLiteral("Die deeltal word ge-ag as die aantal uur per dag"));
    BitBtn13 = button(QStringLiteral("BitBtn13"), QStringLiteral("Bereken Oortyd Tariewe"));
    Button4 = button(QStringLiteral("Button4"), QStringLiteral("Tarief aanpassing"));
    ProgressBar2 = named(new ui::ProgressBar, QStringLiteral("ProgressBar2"));
    ProgressBar2->hide();  // shown while the overtime tariffs are worked out
    Label72 = label(QStringLiteral("Label72"),
                    QStringLiteral("Oortyd Tariewe word elke keer bereken wanneer daar VERWERK word."));
    // The note takes the page's width, so that its lines wrap there.
    layout->addWidget(Label68);
    // The left alignment keeps these controls at their natural width instead of stretching them
    // over the page. The list needs its explicit type because it mixes buttons, a progress bar and
    // a label.
    for (QWidget *w : std::initializer_list<QWidget *>{BitBtn21, BitBtn13, Button4, ProgressBar2, Label72})
        layout->addWidget(w, 0, Qt::AlignLeft);
    layout->addStretch(1);
    return p;
}

QWidget *TFormbstaat::createPayslipPrintingPage()
{
    QWidget *p = page(QStringLiteral("TabSheet50"));
    auto *layout = column(p);
    Label262 = label(QStringLiteral("Label262"),
                     QStringLiteral("Select which Balances should be printed on the Payslips."));
    layout->addWidget(Label262);
    // n counts balances from 1 while the array counts from 0, and the object names run on from 22:
    // n = 1 fills BalanceCheck[0] as "CheckBox22" and n = 10 fills BalanceCheck[9] as
    // "CheckBox31". The array must hold at least ten pointers.
    for (int n = 1; n <= 10; ++n) {
        // The boxes are created without a caption or a state. The ten choices themselves are kept
        // in CDS_PayslipBalance, in the fields "1" to "10", and are saved in PaySlipSettings.ini.
        BalanceCheck[n - 1] = named(new QCheckBox, QStringLiteral("CheckBox%1").arg(21 + n));
        layout->addWidget(BalanceCheck[n - 1]);
    }
    auto *buttons = new QHBoxLayout;
    SpeedButton41 = toolButton(QStringLiteral("SpeedButton41"), QStringLiteral("Check All"));
    SpeedButton42 = toolButton(QStringLiteral("SpeedButton42"), QStringLiteral("Uncheck All"));
    buttons->addWidget(SpeedButton41);
    buttons->addWidget(SpeedButton42);
    // Keeps the two buttons together on the left; the stretch after them in the outer layout holds
    // the whole page at the top.
    buttons->addStretch(1);
    layout->addLayout(buttons);
    layout->addStretch(1);
    return p;
}

}  // namespace kv::paysheet
