// The controls of the pay-sheet form and where they stand. The handlers are
// connected in connectHandlers; the key handling lives in BstateKeys.cpp.

#include "paysheet/Bstate.h"

#include "data/Unitdata.h"
#include "paysheet/BstateControls.h"
#include "platform/store/DataSource.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/ErrorDisplay.h"
#include "platform/ui/Layouts.h"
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

// ---------------------------------------------------------------- the form

void TFormbstaat::createControls()
{
    setObjectName(QStringLiteral("Formbstaat"));
    SetCaption(QStringLiteral("Doen Lone"));

    // The menu bar gets the form as parent at once. The other widgets here start without a parent
    // and are taken over when a layout adds them, so a control created but never added would be
    // neither shown nor freed with the form.
    MainMenu1 = named(new QMenuBar(this), QStringLiteral("MainMenu1"));
    Panel9 = named(new QFrame, QStringLiteral("Panel9"));
    Panel9->setFrameShape(QFrame::StyledPanel);
    column(Panel9)->addWidget(caption(QStringLiteral("Kovaldi")));

    auto *body = new QWidget;
    auto *stack = new QGridLayout(body);
    stack->setContentsMargins(0, 0, 0, 0);
    // The three panel methods return their panel and fill the form's control members on the way.
    // No step that uses a control, such as connecting handlers, may move above the method that
    // creates it.
    Panel4 = createCodePanel();
    BetaalPanel = createPayPanel();
    Panel1 = createSetupPanel();
    // One cell for the three: the one raised last is in front.
    stack->addWidget(Panel4, 0, 0);
    stack->addWidget(BetaalPanel, 0, 0);
    stack->addWidget(Panel1, 0, 0);
    // Panel1 is hidden outright, while Panel4 stays visible and is merely covered by the pay
    // panel. Bringing Panel4 to the front therefore takes a raise, but Panel1 also has to be shown
    // first.
    Panel1->hide();
    BetaalPanel->raise();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setMenuBar(MainMenu1);
    layout->addWidget(Panel9);
    layout->addWidget(body, 1);

    createMenus();
    // Connections and key handlers come after the panels because they need control members that
    // are already set. It also means that starting values given while building, such as the
    // checked radio button on the code panel, reach no handler connected here.
    connectHandlers();
    installKeyHandlers();
    resize(ui::sizeOnScreen(*this, kDesignSize));
}

// ---------------------------------------------------------------- pay panel

QWidget *TFormbstaat::createPayPanel()
{
    auto *panel = named(new QWidget, QStringLiteral("BetaalPanel"));
    // The code panel lies in the same cell and is not hidden, so this panel must paint its own
    // background. Qt leaves a plain child widget transparent by default, and the code list would
    // show through the gaps between the controls.
    panel->setAutoFillBackground(true);
    auto *layout = column(panel);
    layout->addWidget(createHeader());
    layout->addWidget(createSlotLines());
    layout->addWidget(createTotals());
    // The tab pages are the one row with a stretch factor, so extra height of the form goes to
    // them and the slot lines keep their size.
    layout->addWidget(createLowerPages(), 1);
    layout->addWidget(createBottomBar());
    return panel;
}

// Builds the top row from two kinds of boxes. NommerEdit and NaamEdit are plain inputs tied to no
// field, for searching; NommerText, NaamText and DBText2 are bound to the pay sheets' data source
// and follow its current record. Don't bind the search boxes: typing in them would then change the
// sheet.
QWidget *TFormbstaat::createHeader()
{
    auto *header = new QWidget;
    auto *layout = new QHBoxLayout(header);
    layout->setContentsMargins(2, 2, 2, 2);
    Label8 = label(QStringLiteral("Label8"), QStringLiteral("Search number :"));
    NommerEdit = named(new QLineEdit, QStringLiteral("NommerEdit"));
    NommerEdit->setFixedWidth(70);
    NaamEdit = named(new QLineEdit, QStringLiteral("NaamEdit"));
    NaamEdit->setFixedWidth(140);
    NommerText = named(new ui::DBText, QStringLiteral("NommerText"));
    NommerText->SetDataSource(paySheets());
    NommerText->SetDataField(QStringLiteral("Nommer"));
    NaamText = named(new ui::DBEdit, QStringLiteral("NaamText"));
    NaamText->SetDataSource(paySheets());
    NaamText->SetDataField(QStringLiteral("Naam"));
    // NaamText is a data-bound edit, not a plain text like NommerText, so without a lock typing in
    // it could change the name on the pay sheet.
    lockNameBox();
    // The font is copied from the name box, made bold and two points larger, then given to both
    // controls, so that number and name stay alike whatever the form's base font is.
    QFont big = NaamText->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 2);
    NommerText->setFont(big);
    NaamText->setFont(big);
    DBText2 = named(new ui::DBText, QStringLiteral("DBText2"));
    DBText2->SetDataSource(paySheets());
    DBText2->SetDataField(QStringLiteral("ASV"));
    SpeedButton36 = toolButton(QStringLiteral("SpeedButton36"), QStringLiteral("<"),
                               QStringLiteral("Dispay payslip info of the previous pay period "));
    SpeedButton35 = toolButton(QStringLiteral("SpeedButton35"), QStringLiteral(">"),
                               QStringLiteral("Display the payslip info of the next pay period"));
    // Enabled only while a posted period is on show.
    BitBtn23 = named(new QPushButton(QStringLiteral("...")), QStringLiteral("BitBtn23"));
    BitBtn23->setToolTip(QStringLiteral("Print a payslip of a previous  period"));
    BitBtn23->setEnabled(false);
    BrowseNote = named(new QLabel, QStringLiteral("BrowseNote"));
    BrowseNote->setStyleSheet(QStringLiteral("color: darkred; font-weight: bold"));
    // A hidden widget takes no room in a Qt layout, so the row closes up around the note until it
    // is shown.
    BrowseNote->hide();
    BPButton = toolButton(QStringLiteral("BPButton"), QStringLiteral("Display Tax codes"));
    // A checkable button stays down after a click, so its own checked state can tell whether the
    // tax codes were asked for.
    BPButton->setCheckable(true);

    layout->addWidget(Label8);
    layout->addWidget(NommerEdit);
    layout->addWidget(caption(QStringLiteral("Naam :")));
    layout->addWidget(NaamEdit);
    layout->addSpacing(12);
    layout->addWidget(SpeedButton36);
    layout->addWidget(NommerText);
    // The name box takes the spare width of the row. The "<" and ">" buttons are added on either
    // side of number and name, so this order of calls is what frames the current employee.
    layout->addWidget(NaamText, 1);
    layout->addWidget(SpeedButton35);
    layout->addWidget(BitBtn23);
    layout->addWidget(BrowseNote);
    layout->addWidget(DBText2);
    layout->addWidget(BPButton);
    return header;
}

// Puts six panels side by side: description, amounts and codes for the earnings, then the same
// three for the deductions. They are separate grids, so line n matches across them only as long as
// each grid uses row n for it and the row heights agree. A group can be hidden as a whole without
// touching the others.
QWidget *TFormbstaat::createSlotLines()
{
    Panel8 = named(new QFrame, QStringLiteral("Panel8"));
    Panel8->setFrameShape(QFrame::StyledPanel);
    Panel8->setAutoFillBackground(true);
    // Both methods must run before the loops below, which read the panel members they set.
    createEarningPanels();
    createDeductionPanels();
    auto *layout = new QHBoxLayout(Panel8);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    for (QWidget *w : {VerdienstePanel, VerdienstePanel1, VerdienstePanel2})
        layout->addWidget(w);
    layout->addSpacing(8);
    for (QWidget *w : {AftrekkingsPanel, AftrekkingsPanel1, AftrekkingsPanel2})
        layout->addWidget(w);
    layout->addStretch(1);
    return Panel8;
}

void TFormbstaat::createEarningPanels()
{
    VerdienstePanel = named(new QWidget, QStringLiteral("VerdienstePanel"));
    VerdienstePanel1 = named(new QWidget, QStringLiteral("VerdienstePanel1"));
    VerdienstePanel2 = named(new QWidget, QStringLiteral("VerdienstePanel2"));
    QGridLayout *names = rows(VerdienstePanel);
    QGridLayout *amounts = rows(VerdienstePanel1);
    QGridLayout *codes = rows(VerdienstePanel2);
    Label32 = heading(label(QStringLiteral("Label32"), QStringLiteral("Verdienstes")));
    names->addWidget(Label32, 0, 0);
    Label30 = heading(label(QStringLiteral("Label30"), QStringLiteral("Hoev")));
    Label31 = heading(label(QStringLiteral("Label31"), QStringLiteral("Tarief")));
    Label23 = heading(label(QStringLiteral("Label23"), QStringLiteral("Eenheid")));
    Label47 = heading(label(QStringLiteral("Label47"), QStringLiteral("Bedrag")));
    amounts->addWidget(Label30, 0, 0);
    amounts->addWidget(Label31, 0, 1);
    amounts->addWidget(Label23, 0, 2);
    amounts->addWidget(Label47, 0, 3);
    Label2 = heading(label(QStringLiteral("Label2"), QStringLiteral("Vas")));
    Label6 = heading(label(QStringLiteral("Label6"), QStringLiteral("RF Indikator")));
    Label17 = heading(label(QStringLiteral("Label17"), QStringLiteral("Kode")));
    codes->addWidget(Label2, 0, 0);
    codes->addWidget(Label6, 0, 1);
    // The heading spans two columns because the code box and its "..." button stand beside each
    // other under it.
    codes->addWidget(Label17, 0, 2, 1, 2);
    static const int codeButtons[10] = {1, 2, 3, 4, 15, 16, 17, 23, 24, 25};
    for (int n = 1; n <= 10; ++n) {
        const int i = n - 1;
        EditBeskr[i] = dbEdit(numbered("EditBeskr", n), paySheets(), QStringLiteral("Beskr%1").arg(n),
                              kDescriptionWidth);
        names->addWidget(EditBeskr[i], n, 0);
        EditHoev[i] = dbEdit(numbered("EditHoev", n), paySheets(), QStringLiteral("Hoev%1").arg(n));
        EditTarief[i] = dbEdit(numbered("EditTarief", n), paySheets(), QStringLiteral("Tarief%1").arg(n));
        // The unit box is a plain line edit without a data source, unlike its neighbours. Moving
        // to another pay sheet does not refresh it; code has to set its text.
        EditUnit[i] = shownOnly(named(new QLineEdit, QStringLiteral("Edit%1").arg(n)));
        EditUnit[i]->setFixedSize(kCodeWidth + 12, kRowHeight);
        DBEditBedr[i] = shownOnly(
            dbEdit(QStringLiteral("DBEdit%1").arg(n), paySheets(), QStringLiteral("Bedr%1").arg(n)));
        EarningCheck[i] = named(new QCheckBox, QStringLiteral("CheckBox%1").arg(n));
        // The check box is a mark for the clerk to see, not to click: it is disabled, and Tab
        // passes it by. Its state has to be set from code.
        EarningCheck[i]->setFocusPolicy(Qt::NoFocus);
        EarningCheck[i]->setEnabled(false);
        amounts->addWidget(EditHoev[i], n, 0);
        amounts->addWidget(EditTarief[i], n, 1);
        amounts->addWidget(EditUnit[i], n, 2);
        amounts->addWidget(DBEditBedr[i], n, 3);
        amounts->addWidget(EarningCheck[i], n, 4);
        EditVas[i] = dbEdit(numbered("EditVas", n), paySheets(), QStringLiteral("Vas%1").arg(n), kSmallWidth);
        EditInd[i] = dbEdit(numbered("EditInd", n), paySheets(), QStringLiteral("Ind%1").arg(n), kSmallWidth);
        const QString code = QStringLiteral("Kode%1").arg(n, 2, 10, QLatin1Char('0'));
        EditKode[i] = shownOnly(dbEdit(QStringLiteral("Edit") + code, paySheets(), code, kCodeWidth));
        EarningCodeButton[i] = toolButton(QStringLiteral("SpeedButton%1").arg(codeButtons[i]), QStringLiteral("..."));
        // Without a focus policy the button is left out of the Tab order, and clicking it leaves
        // the focus in the box where the clerk was typing.
        EarningCodeButton[i]->setFocusPolicy(Qt::NoFocus);
        codes->addWidget(EditVas[i], n, 0);
        codes->addWidget(EditInd[i], n, 1);
        codes->addWidget(EditKode[i], n, 2);
        codes->addWidget(EarningCodeButton[i], n, 3);
    }
}

// Builds the ten deduction lines on the same plan as the earnings: headings in row 0, line n in
// row n, controls at index n - 1. The difference lies in the names, since balances, ledger buttons
// and codes do not carry the line's own number.
void TFormbstaat::createDeductionPanels()
{
    AftrekkingsPanel = named(new QWidget, QStringLiteral("AftrekkingsPanel"));
    AftrekkingsPanel1 = named(new QWidget, QStringLiteral("AftrekkingsPanel1"));
    AftrekkingsPanel2 = named(new QWidget, QStringLiteral("AftrekkingsPanel2"));
    QGridLayout *names = rows(AftrekkingsPanel);
    QGridLayout *amounts = rows(AftrekkingsPanel1);
    QGridLayout *codes = rows(AftrekkingsPanel2);
    Label44 = heading(label(QStringLiteral("Label44"), QStringLiteral("Aftrekkings")));
    names->addWidget(Label44, 0, 0);
    Label43 = heading(label(QStringLiteral("Label43"), QStringLiteral("Bedrag")));
    Label46 = heading(label(QStringLiteral("Label46"), QStringLiteral("Balans / YTD")));
    amounts->addWidget(Label43, 0, 0);
    amounts->addWidget(Label46, 0, 1, 1, 2);
    Label42 = heading(label(QStringLiteral("Label42"), QStringLiteral("Vas")));
    Label10 = heading(label(QStringLiteral("Label10"), QStringLiteral("Klaringno")));
    Label18 = heading(label(QStringLiteral("Label18"), QStringLiteral("Kode")));
    codes->addWidget(Label42, 0, 0);
    codes->addWidget(Label10, 0, 1);
    codes->addWidget(Label18, 0, 2, 1, 2);
    // The balance beside deduction n and the ledger button that opens it.
    static const int balances[10] = {9, 10, 1, 2, 3, 4, 5, 6, 7, 8};
    static const int ledgerButtons[10] = {14, 18, 6, 7, 8, 9, 10, 11, 12, 13};
    static const int codeButtons[10] = {22, 26, 27, 28, 29, 30, 31, 32, 33, 34};
    for (int n = 1; n <= 10; ++n) {
        const int i = n - 1;
        // The eighth description is spelled with a small b, in the field name as well as in the
        // control's name. Object names are compared case-sensitively in Qt, so a search for
        // EditABeskr8 would find nothing.
        const QString description = n == 8 ? QStringLiteral("Abeskr8") : QStringLiteral("ABeskr%1").arg(n);
        const QString descriptionEdit = n == 8 ? QStringLiteral("EditAbeskr8") : numbered("EditABeskr", n);
        EditABeskr[i] = dbEdit(descriptionEdit, paySheets(), description, kDescriptionWidth);
        names->addWidget(EditABeskr[i], n, 0);
        EditBedrag[i] = dbEdit(numbered("EditBedrag", n), paySheets(), QStringLiteral("Bedrag%1").arg(n));
        const QString balance = QStringLiteral("Bal%1").arg(balances[i]);
        EditBal[i] = dbEdit(QStringLiteral("Edit") + balance, paySheets(), balance);
        LedgerButton[i] = toolButton(QStringLiteral("SpeedButton%1").arg(ledgerButtons[i]), QStringLiteral("..."));
        LedgerButton[i]->setFocusPolicy(Qt::NoFocus);
        DeductionCheck[i] = named(new QCheckBox, QStringLiteral("CheckBox%1").arg(11 + n));
        DeductionCheck[i]->setFocusPolicy(Qt::NoFocus);
        DeductionCheck[i]->setEnabled(false);
        amounts->addWidget(EditBedrag[i], n, 0);
        amounts->addWidget(EditBal[i], n, 1);
        amounts->addWidget(LedgerButton[i], n, 2);
        amounts->addWidget(DeductionCheck[i], n, 3);
        EditA_Vas[i] = dbEdit(numbered("EditA_Vas", n), paySheets(), QStringLiteral("A_Vas%1").arg(n), kSmallWidth);
        EditKlaring[i] = dbEdit(numbered("EditKlaring", n), paySheets(), QStringLiteral("Klaring%1").arg(n), 90);
        const QString code = QStringLiteral("Kode%1").arg(10 + n);
        EditAKode[i] = shownOnly(dbEdit(QStringLiteral("Edit") + code, paySheets(), code, kCodeWidth));
        DeductionCodeButton[i] = toolButton(QStringLiteral("SpeedButton%1").arg(codeButtons[i]), QStringLiteral("..."));
        DeductionCodeButton[i]->setFocusPolicy(Qt::NoFocus);
        codes->addWidget(EditA_Vas[i], n, 0);
        codes->addWidget(EditKlaring[i], n, 1);
        codes->addWidget(EditAKode[i], n, 2);
        codes->addWidget(DeductionCodeButton[i], n, 3);
    }
}

// Lays out the totals as pairs of label and box in three blocks, with a fourth block of combo
// boxes beside them. The totals come from the pay sheet and are for display; the combo boxes edit
// another record, that of the employee.
QWidget *TFormbstaat::createTotals()
{
    auto *totals = new QWidget;
    QGridLayout *layout = rows(totals);
    // Makes one label and box pair and stores both through the reference parameters, so the form's
    // members are set by the call. The column counts pairs, not grid columns: col 1 lands in grid
    // columns 2 and 3, col 2 in 4 and 5.
    auto total = [&](QLabel *&l, const char *labelName, const QString &text, ui::DBEdit *&edit, const char *editName,
                     const QString &field, int row, int col) {
        l = label(QString::fromLatin1(labelName), text);
        edit = shownOnly(dbEdit(QString::fromLatin1(editName), paySheets(), field, 90));
        layout->addWidget(l, row, col * 2);
        layout->addWidget(edit, row, col * 2 + 1);
    };
    total(Label19, "Label19", QStringLiteral("Gross Earnings"), DBEdit19, "DBEdit19", QStringLiteral("TotVerd"), 0, 0);
    total(Label22, "Label22", QStringLiteral("Cash portion"), DBEdit22, "DBEdit22", QStringLiteral("Kontver"), 1, 0);
    total(Label11, "Label11", QStringLiteral("Taxable amount"), DBEdit68, "DBEdit68", QStringLiteral("BelasbareBedr"),
          2, 0);
    total(Label20, "Label20", QStringLiteral("Total deductions"), DBEdit20, "DBEdit20", QStringLiteral("TotAft"), 0, 1);
    total(Label21, "Label21", QStringLiteral("Net Earning"), DBEdit21, "DBEdit21", QStringLiteral("Netto"), 1, 1);
    total(Label4, "Label4", QStringLiteral("Pay out"), DBEdit12, "DBEdit12", QStringLiteral("NKleing"), 2, 1);
    // The two SDL labels have no member on the form, but the helper needs variables to write to.
    // The labels themselves belong to the panel and outlive these locals.
    QLabel *sdl = nullptr, *sdlTotal = nullptr;
    total(sdl, "LabelSDL", QStringLiteral("SDL"), DBEdit197, "DBEdit197", QStringLiteral("SDLAmount"), 0, 2);
    total(sdlTotal, "LabelSDLCalcTot", QStringLiteral("SDL Calc Total"), DBEdit198, "DBEdit198",
          QStringLiteral("SDLCalcTot"), 1, 2);
    QFont bold = DBEdit12->font();
    bold.setBold(true);
    DBEdit12->setFont(bold);
    DBEdit21->setFont(bold);

    Label27 = label(QStringLiteral("Label27"), QStringLiteral("PAYE"));
    Label29 = label(QStringLiteral("Label29"), QStringLiteral("WVF/UIF"));
    Label33 = label(QStringLiteral("Label33"), QStringLiteral("Auto Deduct"));
    // These three are bound to the employees' data source, so a choice made here belongs to the
    // employee's record and not to the pay sheet on show. They share one list of choices,
    // kRegistration.
    DBComboBox1 = dbCombo(QStringLiteral("DBComboBox1"), employees(), QStringLiteral("LBS"), kRegistration);
    DBComboBox2 = dbCombo(QStringLiteral("DBComboBox2"), employees(), QStringLiteral("WVF"), kRegistration);
    DBComboBox3 = dbCombo(QStringLiteral("DBComboBox3"), employees(), QStringLiteral("Vakbond"), kRegistration);
    layout->addWidget(Label27, 0, 6);
    layout->addWidget(DBComboBox1, 0, 7);
    layout->addWidget(Label29, 1, 6);
    layout->addWidget(DBComboBox2, 1, 7);
    layout->addWidget(Label33, 2, 6);
    layout->addWidget(DBComboBox3, 2, 7);
    // Column 8 holds nothing. It takes the spare width, which keeps the pairs together at the
    // left.
    layout->setColumnStretch(8, 1);
    return totals;
}

// Builds the four tab pages one after the other. The order of the addTab calls sets the tab
// indexes, 0 for the hours up to 3 for the worker's settings, so a page put in between shifts
// those after it.
QWidget *TFormbstaat::createLowerPages()
{
    PageControl7 = named(new QTabWidget, QStringLiteral("PageControl7"));

    // Hours worked: the register's days of weeks 1 to 6 with the week splits.
    QWidget *hours = page(QStringLiteral("TabSheet14"));
    QGridLayout *grid = rows(hours);
    static const char *days[] = {"M", "T", "W", "Th", "F", "S", "Su"};
    static const char *splits[] = {"tot", "N", "O1", "O2"};
    // Column 0 is kept for the week captions, so the days take columns 1 to 7 and the four week
    // splits columns 8 to 11. The loops below use the same offsets and have to change together
    // with these.
    for (int d = 0; d < 7; ++d)
        grid->addWidget(caption(QString::fromLatin1(days[d])), 0, d + 1);
    for (int s = 0; s < 4; ++s)
        grid->addWidget(caption(QStringLiteral("W") + QString::fromLatin1(splits[s])), 0, s + 8);
    // The sixth week's edits keep the names the previous-period browser uses.
    static const int week6Days[] = {144, 145, 146, 147, 148, 199, 200};
    static const int week6Splits[] = {201, 202, 203, 204};
    for (int week = 1; week <= 6; ++week) {
        grid->addWidget(caption(QStringLiteral("Week %1").arg(week)), week, 0);
        for (int d = 0; d < 7; ++d) {
            // A day's field is the week number followed by the day's letters: Thursday of week 3
            // is 3Th, in the edit EditDay3Th. In week 6 the field still follows the rule, 6Th, but
            // the edit is called DBEdit147. The edits are kept in no member here, so their names
            // matter to code that looks them up.
            const QString field = QString::number(week) + QString::fromLatin1(days[d]);
            const QString name = week == 6 ? QStringLiteral("DBEdit%1").arg(week6Days[d])
                                           : QStringLiteral("EditDay") + field;
            grid->addWidget(dbEdit(name, paySheets(), field, 48), week, d + 1);
        }
        for (int s = 0; s < 4; ++s) {
            // The split fields are built as W, week and split: overtime O1 of week 2 is W2O1, in
            // the edit EditW2O1 and grid column 10. For week 6 the field is W6O1 and the edit
            // DBEdit203.
            const QString field = QStringLiteral("W%1").arg(week) + QString::fromLatin1(splits[s]);
            const QString name = week == 6 ? QStringLiteral("DBEdit%1").arg(week6Splits[s])
                                           : QStringLiteral("Edit") + field;
            grid->addWidget(dbEdit(name, paySheets(), field, 52), week, s + 8);
        }
    }
    grid->addWidget(caption(QStringLiteral("ETI Hrs")), 7, 0);
    grid->addWidget(dbEdit(QStringLiteral("EditUreGewerk"), paySheets(), QStringLiteral("UreGewerk"), 60), 7, 1, 1, 2);
    BitBtn15 = button(QStringLiteral("BitBtn15"), QStringLiteral("Help"));
    BitBtn15->setToolTip(QStringLiteral("More information on daily worked hours"));
    grid->addWidget(BitBtn15, 7, 10, 1, 2);
    Memo3 = named(new QPlainTextEdit, QStringLiteral("Memo3"));
    Memo3->setReadOnly(true);
    Memo3->setPlainText(QStringLiteral(
        "Daily hours are entered here or on the register pages of the SPEED form. The week totals are split into "
        "normal hours (N), overtime at rate 1 (O1) and overtime at rate 2 (O2) by the calculations of the SPEED "
        "form, and posted from there to the quantities of accounts 1, 2 and 3. The payslip prints the hours and "
        "the overtime of the period.\r\nPress \"Help\" again to close this note."));
    Memo3->hide();
    // The note spans rows 0 to 7 in a column of its own, so showing it leaves the hour boxes in
    // their cells. That column alone stretches, which also keeps the grid to the left while the
    // note is hidden.
    grid->addWidget(Memo3, 0, 12, 8, 1);
    grid->setColumnStretch(12, 1);
    PageControl7->addTab(hours, QStringLiteral("Hours Worked"));

    // Leave of this period.
    QWidget *leave = page(QStringLiteral("TabSheet15"));
    auto *leaveLayout = new QHBoxLayout(leave);
    // Two columns of five, so that the page is no taller than the others.
    QFormLayout *fieldColumns[2] = {new QFormLayout, new QFormLayout};
    int fieldCount = 0;
    // Pairs of caption and field name, in the order shown. The position also decides the column on
    // the page, so moving an entry can move it to the other side.
    const struct {
        const char *label;
        const char *field;
    } leaveFields[] = {{"PL", "BV"},
                       {"UL", "OV"},
                       {"SL", "SV"},
                       {"CL", "MV"},
                       {"Verlofinkrement", "Verlofink"},
                       {"Verlofbalans", "Verlofbal"},
                       {"LeaveHrs", "LeaveHrs"},
                       {"Siekverlof verdien", "SickCalc"},
                       {"Siekverlof balans", "SickBal"},
                       {"Opmerking", "Opmerking"}};
    for (const auto &f : leaveFields) {
        const QString field = QString::fromLatin1(f.field);
        ui::DBEdit *edit = dbEdit(QStringLiteral("Edit") + field, paySheets(), field, field == "Opmerking" ? 260 : 72);
        // These three are for display, while the remaining leave fields can be typed in.
        if (field == "LeaveHrs" || field == "SickCalc" || field == "SickBal")
            shownOnly(edit);
        // The count is compared before it goes up, so entries 0 to 4, PL to Verlofinkrement, go to
        // the left column and Verlofbalans to Opmerking to the right. An eleventh entry would land
        // on the right as well.
        fieldColumns[fieldCount++ < 5 ? 0 : 1]->addRow(QString::fromLatin1(f.label), edit);
    }
    leaveLayout->addLayout(fieldColumns[0]);
    leaveLayout->addLayout(fieldColumns[1]);
    auto *leaveButtons = new QVBoxLayout;
    BitBtn42 = button(QStringLiteral("BitBtn42"), QStringLiteral("Enter Leave Taken"));
    BitBtn44 = button(QStringLiteral("BitBtn44"), QStringLiteral("Go to the Leave File"));
    BitBtn45 = button(QStringLiteral("BitBtn45"), QStringLiteral("Help"));
    BitBtn45->setToolTip(QStringLiteral("More information on LEAVE"));
    for (QPushButton *b : {BitBtn42, BitBtn44, BitBtn45})
        leaveButtons->addWidget(b);
    leaveButtons->addStretch(1);
    leaveLayout->addLayout(leaveButtons);
    Memo4 = named(new QPlainTextEdit, QStringLiteral("Memo4"));
    Memo4->setReadOnly(true);
    Memo4->setPlainText(QStringLiteral(
        "The leave increment of the period is added to the leave balance when the period is posted. Leave is "
        "earned at 1 hour for every 17 hours worked: the hours of the accounts chosen in the leave setup count "
        "(LeaveHrs).\r\nPress \"Help\" again to close this note."));
    Memo4->hide();
    leaveLayout->addWidget(Memo4, 1);
    PageControl7->addTab(leave, QStringLiteral("Leave This Period"));

    // The payslip message of the employee.
    QWidget *message = page(QStringLiteral("TabSheet16"));
    auto *messageLayout = new QFormLayout(message);
    // Edits the message of the current pay sheet. BitBtn9Click writes the same field,
    // Koevert_boodskap, on the pay sheets in bulk, so a text typed here can be replaced by that
    // action.
    messageLayout->addRow(
        QStringLiteral("Boodskap op koevert"),
        dbEdit(QStringLiteral("EditKoevert_boodskap"), paySheets(), QStringLiteral("Koevert_boodskap"), 500));
    PageControl7->addTab(message, QStringLiteral("Boodskap"));

    // The worker's pay settings.
    QWidget *worker = page(QStringLiteral("TabSheet17"));
    auto *workerLayout = new QFormLayout(worker);
    workerLayout->addRow(QStringLiteral("Betaal"),
                         dbCombo(QStringLiteral("DBComboBoxBetaal"), paySheets(), QStringLiteral("Betaal"),
                                 {QStringLiteral("Betaal"), QStringLiteral("Betaal nie")}));
    workerLayout->addRow(
        QStringLiteral("Betaalmetode"),
        dbCombo(QStringLiteral("DBComboBoxBetaalmetode"), paySheets(), QStringLiteral("Betaalmetode"),
                {QStringLiteral("Bankoorplasing"), QStringLiteral("eWallet"), QStringLiteral("Kontantuitbetaling"),
                 QStringLiteral("ProCard"), QStringLiteral("Smart Card"), QStringLiteral("Tjekbetaling")}));
    workerLayout->addRow(QStringLiteral("Taal"),
                         dbCombo(QStringLiteral("DBComboBoxTaal"), paySheets(), QStringLiteral("Taal"),
                                 {QStringLiteral("Afrikaans"), QStringLiteral("Engels"), QStringLiteral("Tswana")}));
    workerLayout->addRow(QStringLiteral("Werkspan"),
                         dbEdit(QStringLiteral("EditWerkspan"), paySheets(), QStringLiteral("Werkspan"), 160));
    workerLayout->addRow(QStringLiteral("Betaalgroep"),
                         dbEdit(QStringLiteral("EditBetaalGrp"), paySheets(), QStringLiteral("BetaalGrp"), 60));
    // The job title cannot be typed here. BesigtigPersoneeller1Click copies it from the employee's
    // Posbenaming after the employee file closes, so it is changed there.
    workerLayout->addRow(QStringLiteral("Posnaam"),
                         shownOnly(dbEdit(QStringLiteral("EditPosnaam"), paySheets(), QStringLiteral("Posnaam"), 160)));
    workerLayout->addRow(QStringLiteral("Klokkaart"),
                         dbEdit(QStringLiteral("EditMagneetnr"), paySheets(), QStringLiteral("Magneetnr"), 160));
    DBCheckBox1 = named(new ui::DBCheckBox, QStringLiteral("DBCheckBox1"));
    DBCheckBox1->setText(QStringLiteral("Persoon se rekeninge verskil van die algemene opstelling"));
    DBCheckBox1->SetDataSource(paySheets());
    DBCheckBox1->SetDataField(QStringLiteral("Opstelling"));
    workerLayout->addRow(DBCheckBox1);
    PageControl7->addTab(worker, QStringLiteral("Werker opstelling"));
    return PageControl7;
}

// Builds the last row, with the progress bar between the two buttons. The batch actions in
// BstateLaunchers.cpp use this same bar to show how far they are in the pay sheets, so it must
// exist before one of them runs.
QWidget *TFormbstaat::createBottomBar()
{
    auto *bar = new QWidget;
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(2, 2, 2, 2);
    BitBtn5 = button(QStringLiteral("BitBtn5"), QStringLiteral("<== Update period"));
    ProgressBar1 = named(new ui::ProgressBar, QStringLiteral("ProgressBar1"));
    ProgressBar1->hide();
    BitBtn1 = button(QStringLiteral("BitBtn1"), QStringLiteral("CLOSE"));
    layout->addWidget(BitBtn5);
    layout->addWidget(ProgressBar1, 1);
    // While the bar is hidden this stretch fills the middle and holds CLOSE at the right edge.
    // Once the bar is shown the two have equal stretch factors and share the spare width.
    layout->addStretch(1);
    layout->addWidget(BitBtn1);
    return bar;
}

// Builds the list of codes that lies behind the pay panel, with the choice between two kinds of
// codes above it and the button Terug below. It paints its own background for the same reason as
// the pay panel: when raised, it has to cover what shares its cell.
QFrame *TFormbstaat::createCodePanel()
{
    auto *panel = named(new QFrame, QStringLiteral("Panel4"));
    panel->setAutoFillBackground(true);
    auto *layout = column(panel);
    auto *top = new QHBoxLayout;
    BinneCheck = named(new QRadioButton(QStringLiteral("Binnelandse kodes")), QStringLiteral("BinneCheck"));
    BuiteCheck = named(new QRadioButton(QStringLiteral("Buitelandse kodes")), QStringLiteral("BuiteCheck"));
    // Radio buttons under one parent exclude each other in Qt, so no button group is needed, and
    // checking one here makes sure the list starts with a definite choice.
    BinneCheck->setChecked(true);
    top->addWidget(BinneCheck);
    top->addWidget(BuiteCheck);
    top->addStretch(1);
    layout->addLayout(top);
    // Each pair gives the field and then the column heading, so the headings can be reworded
    // freely while the first text has to match the data source.
    DBGrid1 = grid(QStringLiteral("DBGrid1"), source("DataSource43"),
                   {{QStringLiteral("Grp"), QStringLiteral("Grp")},
                    {QStringLiteral("Kode"), QStringLiteral("Kode")},
                    {QStringLiteral("BuiteKode"), QStringLiteral("Buite kode")},
                    {QStringLiteral("Beskrywing"), QStringLiteral("Beskrywing")},
                    {QStringLiteral("GrpBeskrywing"), QStringLiteral("Groep beskrywing")}});
    // The grid is for picking a code: a click marks the whole row, and being read-only it cannot
    // alter the code table.
    DBGrid1->SetRowSelect(true);
    DBGrid1->SetReadOnly(true);
    layout->addWidget(DBGrid1, 1);
    TerugButton = button(QStringLiteral("TerugButton"), QStringLiteral("Terug"));
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(TerugButton);
    layout->addLayout(bottom);
    return panel;
}

}  // namespace kv::paysheet
