// The pages of the pay-sheet form about the employee on show: the eleven
// evaluation scores and their list, the letters on the notepad picture and
// their print, and the photo. They write the employee record (and its
// letters) that follows the pay sheet; like the employee file itself they
// do so only for the access levels the main menu allows there.

#include "paysheet/Bstate.h"

#include "data/Globals.h"
#include "data/Unitdata.h"
#include "employees/OpenEmployeeFile.h"
#include "paysheet/BstateControls.h"
#include "paysheet/LetterPad.h"
#include "paysheet/PaySheetExports.h"
#include "paysheet/PaySheetReports.h"
#include "platform/os/Os.h"
#include "platform/report/Preview.h"
#include "platform/report/Report.h"
#include "platform/rtl/RtlErrors.h"
#include "platform/rtl/TextFile.h"
#include "platform/store/DataSource.h"
#include "platform/store/Table.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorDisplay.h"

#include <QApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace kv::paysheet {

using namespace controls;

namespace {

using data::fd;

// The list boxes in the order of their fields, each with its label; the
// first five stand in the upper row.
struct Score {
    // Passed to named() when the list is built; the user doesn't see it.
    const char *listBox;
    const char *label;
    // The column of the employee record that holds the score as a whole number. It needn't equal
    // the label: Teenwoordigheid is stored in Teenwoordig.
    const char *field;
};
// A score's position in this table is its identity: ScoreList[i], loadScores and the index handed
// to ListBoxClick all rest on it. A further entry also needs a larger ScoreList and a change to
// the loops that count to 11.
constexpr Score kScores[11] = {
    {"ListBox1", "Bekwaamheid", "Bekwaamheid"},       {"ListBox7", "Kwaliteit werk", "Kwaliteit"},
    {"ListBox8", "Werktempo", "Werktempo"},           {"ListBox9", "Netheid", "Netheid"},
    {"ListBox10", "Teenwoordigheid", "Teenwoordig"},  {"ListBox2", "Gedrag", "Gedrag"},
    {"ListBox3", "Houding", "Houding"},               {"ListBox4", "Lojaliteit", "Lojaliteit"},
    {"ListBox5", "Fisieke toestand", "Fisiek"},       {"ListBox6", "Geestes toestand", "Geestes"},
    {"ListBox11", "Betroubaarheid", "Betroubaar"},
};
constexpr int kUpperRow = 5;

const QStringList &scoreEntries()
{
    // The row number of an entry is the value stored in the record, from 0 for not yet evaluated
    // to 5 for Goed. Changing the order would give the stored scores another meaning, and a longer
    // list would also need the 0 to 5 checks in loadScores and ListBoxClick changed.
    static const QStringList entries = {QStringLiteral("Nog nie ge-evalueer"), QStringLiteral("Swak"),
                                        QStringLiteral("Ondergemiddeld"),      QStringLiteral("Gemiddeld"),
                                        QStringLiteral("Bogemiddeld"),         QStringLiteral("Goed")};
    return entries;
}

// The value has no alpha byte, which does no harm because QColor built from a QRgb ignores alpha
// and is opaque.
constexpr QRgb kSilver = 0xC0C0C0;

// The employee record on which the pages stand; none while a posted period
// is on show or the pay sheet has no employee.
store::Table *employeeRecord()
{
    store::Table &staff = *fd().Table12;
    // Active() is asked first, so a closed table is not asked whether it is empty. Callers must
    // test for null; the table stays the property of the data module.
    return staff.Active() && !staff.IsEmpty() ? &staff : nullptr;
}

ui::DBNavigator *navigator(const QString &name, store::DataSource *source, ui::NavigateButtons buttons)
{
    // Created without a parent; it gets one when the caller adds it to a layout.
    auto *n = named(new ui::DBNavigator, name);
    n->SetDataSource(source);
    n->SetVisibleButtons(buttons);
    return n;
}

ui::DBText *dbText(const QString &name, store::DataSource *source, const QString &field)
{
    auto *t = named(new ui::DBText, name);
    t->SetDataSource(source);
    t->SetDataField(field);
    return t;
}

}  // namespace

// ---------------------------------------------------------------- layout

QWidget *TFormbstaat::createEvaluationPage()
{
    QWidget *p = page(QStringLiteral("TabSheet22"));
    auto *layout = column(p);
    auto *top = new QHBoxLayout;
    top->addWidget(caption(QStringLiteral("Nommer")));
    top->addWidget(shownOnly(dbEdit(QStringLiteral("DBEdit_EvalNommer"), employees(), QStringLiteral("Nommer"), 60)));
    top->addWidget(shownOnly(
        dbEdit(QStringLiteral("DBEdit_EvalNaam"), employees(), QStringLiteral("Van & voorletters"), 240)));
    // Steps through the pay sheets, not the employees; the employee record follows. It is kept in
    // a member because connectEvaluationHandlers must reload the score lists after each click.
    DBNavigator6 = navigator(QStringLiteral("DBNavigator6"), paySheets(), ui::nbPrior | ui::nbNext);
    top->addWidget(DBNavigator6);
    // This one works on the employee record itself, to store or drop what was changed there.
    top->addWidget(navigator(QStringLiteral("DBNavigator7"), employees(), ui::nbPost | ui::nbCancel));
    BitBtn29 = button(QStringLiteral("BitBtn29"), QStringLiteral("Redigeer"));
    SpeedButton40 = toolButton(QStringLiteral("SpeedButton40"), QStringLiteral("Excel"));
    top->addWidget(BitBtn29);
    top->addWidget(SpeedButton40);
    top->addStretch(1);
    layout->addLayout(top);

    auto *scores = new QGridLayout;
    for (int i = 0; i < 11; ++i) {
        // Each score takes two grid rows, its caption above its list. Index 7 (Lojaliteit), for
        // example, gets its caption in row 2, column 7 - 5 = 2, and its list in row 3 of the same
        // column.
        const int row = i < kUpperRow ? 0 : 2;
        const int col = i < kUpperRow ? i : i - kUpperRow;
        scores->addWidget(caption(QString::fromLatin1(kScores[i].label)), row, col);
        auto *list = named(new QListWidget, QString::fromLatin1(kScores[i].listBox));
        list->addItems(scoreEntries());
        list->setFixedSize(140, 112);
        // The lists start locked. BitBtn29Click opens them and TabSheet22Exit locks them again.
        list->setEnabled(false);
        ScoreList[i] = list;
        scores->addWidget(list, row + 1, col);
    }
    // The lower row holds six lists in columns 0 to 5, so the empty column 6 takes the spare width
    // and keeps the lists together on the left.
    scores->setColumnStretch(6, 1);
    layout->addLayout(scores);
    auto *average = new QHBoxLayout;
    average->addWidget(caption(QStringLiteral("Gemiddeld - totaal uit 5")));
    average->addWidget(shownOnly(dbEdit(QStringLiteral("DBEdit_evalpunt"), employees(), QStringLiteral("evalpunt"), 50)));
    average->addStretch(1);
    layout->addLayout(average);

    auto *print = new QGroupBox(QStringLiteral("Opsies vir print"));
    auto *printLayout = new QHBoxLayout(print);
    // std::pair deduces plain character pointers from the literals, so texts of different lengths
    // still form one list. The field name serves twice, as the bound column and as the tail of the
    // object name, as in DBEdit_BWspan.
    for (auto [label, field] : {std::pair{"Begin werkspan", "BWspan"}, std::pair{"Eind werkspan", "EWspan"},
                                std::pair{"Begin werker", "BKlok"}, std::pair{"Eind werker", "EKlok"}}) {
        printLayout->addWidget(caption(QString::fromLatin1(label)));
        printLayout->addWidget(dbEdit(QStringLiteral("DBEdit_") + QString::fromLatin1(field), source("DataSource1"),
                                      QString::fromLatin1(field), 90));
    }
    printLayout->addStretch(1);
    layout->addWidget(print);
    layout->addStretch(1);
    // The palette is copied after paintBase has run, so that what it set is kept and just the
    // colours for the disabled state are replaced.
    for (QListWidget *list : ScoreList) {
        paintBase(list, QColor(kSilver));
        // Locked lists stay readable on their silver.
        QPalette readable = list->palette();
        readable.setColor(QPalette::Disabled, QPalette::Text, Qt::black);
        readable.setColor(QPalette::Disabled, QPalette::HighlightedText, Qt::white);
        readable.setColor(QPalette::Disabled, QPalette::Highlight, QColor(Qt::darkGray));
        list->setPalette(readable);
    }
    return p;
}

QWidget *TFormbstaat::createAdminPage()
{
    // Everything that shows a letter here is bound to DataSource57, so the list, the reference
    // fields, the navigator and the pad stand on the same letter. Unlike the score lists, these
    // controls need no loading step of their own.
    QWidget *p = page(QStringLiteral("TabSheet23"));
    PageControl3 = named(new QTabWidget, QStringLiteral("PageControl3"));
    TabSheet25 = page(QStringLiteral("TabSheet25"));
    auto *letters = column(TabSheet25);
    auto *strip = new QGridLayout;
    SpeedButton39 = toolButton(QStringLiteral("SpeedButton39"), QStringLiteral("Druk Brief"));
    strip->addWidget(SpeedButton39, 0, 0);
    strip->addWidget(dbText(QStringLiteral("DBText_BriefNommer"), paySheets(), QStringLiteral("Nommer")), 0, 1);
    strip->addWidget(dbText(QStringLiteral("DBText_BriefNaam"), paySheets(), QStringLiteral("Naam")), 0, 2);
    strip->addWidget(navigator(QStringLiteral("DBNavigator8"), paySheets(), ui::nbPrior | ui::nbNext), 0, 3);
    strip->addWidget(navigator(QStringLiteral("DBNavigator10"), employees(), ui::nbPost | ui::nbCancel), 0, 4);
    LetterList = grid(QStringLiteral("DBGrid12"), source("DataSource57"),
                      {{QStringLiteral("Opskrif"), QStringLiteral("Vorige briewe")}});
    // The list serves to pick a letter by whole row; its heading is edited on the pad below.
    LetterList->SetReadOnly(true);
    LetterList->SetRowSelect(true);
    LetterList->setFixedHeight(96);
    // Spans rows 1 and 2 and columns 0 to 2, which leaves column 3 for the reference fields and,
    // under them, the letter navigator.
    strip->addWidget(LetterList, 1, 0, 2, 3);
    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Verwysing"),
                   dbEdit(QStringLiteral("DBEdit_Verwysing"), source("DataSource57"), QStringLiteral("Verwysing"), 110));
    fields->addRow(QStringLiteral("Datum"),
                   dbEdit(QStringLiteral("DBEdit_BriefDatum"), source("DataSource57"), QStringLiteral("Datum"), 110));
    fields->addRow(QStringLiteral("Nr"), dbText(QStringLiteral("DBText_BriefNr"), source("DataSource57"), QStringLiteral("Nr")));
    strip->addLayout(fields, 1, 3);
    // Kept in a member so that connectEvaluationHandlers can put the access check before its
    // buttons.
    LetterNavigator = navigator(QStringLiteral("DBNavigator9"), source("DataSource57"),
                                ui::nbInsert | ui::nbDelete | ui::nbPost | ui::nbCancel);
    strip->addWidget(LetterNavigator, 2, 3);
    strip->setColumnStretch(2, 1);
    letters->addLayout(strip);
    Image = new LetterPad;
    // The heading is bound to the same Opskrif column that the list of previous letters shows.
    Image->Heading->SetDataSource(source("DataSource57"));
    Image->Heading->SetDataField(QStringLiteral("Opskrif"));
    Image->Text->SetDataSource(source("DataSource57"));
    Image->Text->SetDataField(QStringLiteral("Brief"));
    letters->addWidget(Image, 0, Qt::AlignLeft | Qt::AlignTop);
    letters->addStretch(1);
    TabSheet26 = page(QStringLiteral("TabSheet26"));
    BitBtn33 = button(QStringLiteral("BitBtn33"), QStringLiteral("Klere na Excel"));
    column(TabSheet26)->addWidget(BitBtn33, 0, Qt::AlignTop | Qt::AlignLeft);
    TabSheet27 = page(QStringLiteral("TabSheet27"));
    BitBtn34 = button(QStringLiteral("BitBtn34"), QStringLiteral("Gereedskap na Excel"));
    column(TabSheet27)->addWidget(BitBtn34, 0, Qt::AlignTop | Qt::AlignLeft);
    PageControl3->addTab(TabSheet25, QStringLiteral("Briewe"));
    PageControl3->addTab(TabSheet26, QStringLiteral("Klere uitgereik"));
    PageControl3->addTab(TabSheet27, QStringLiteral("Gereedskap uitgereik"));
    column(p)->addWidget(PageControl3);
    return p;
}

// ---------------------------------------------------------------- access

// The employee file's levels; other levels are told so and nothing changes.
bool TFormbstaat::employeeWritesAllowed()
{
    // The handlers below ask this anew for each write, before the record goes into edit mode or a
    // letter is added, so a refusal leaves no half-made change behind.
    return employees::employeeFileAllowed();
}

// ---------------------------------------------------------------- evaluation

void TFormbstaat::PageControl1Change()
{
    // The score lists are not bound to the record, so they are filled when their page comes on
    // show. This also picks up a change of employee made while another page was in front.
    if (PageControl1->currentWidget() == TabSheet22)
        loadScores();
}

void TFormbstaat::DBNavigator6Click()
{
    // The lists hold copies of the scores, so without this reload they would go on showing the
    // previous employee's after a step to another pay sheet.
    loadScores();
}

void TFormbstaat::loadScores()
{
    // Without an employee record the lists all go to entry 0.
    store::Table *staff = employeeRecord();
    for (int i = 0; i < 11; ++i) {
        const int value = staff ? staff->FieldByName(QString::fromLatin1(kScores[i].field)).AsInteger() : 0;
        // The list sends no signals while its row is set from the record. The blocker lasts for
        // one turn of the loop.
        const QSignalBlocker quiet(ScoreList[i]);
        // A stored value outside 0 to 5, such as 7, is shown as entry 0; the record keeps its
        // value.
        ScoreList[i]->setCurrentRow(value >= 0 && value <= 5 ? value : 0);
    }
}

void TFormbstaat::BitBtn29Click()
{
    // This merely unlocks the lists. Whether the user may write is decided in ListBoxClick, when a
    // score is chosen.
    for (QListWidget *list : ScoreList) {
        list->setEnabled(true);
        paintBase(list, Qt::white);
    }
}

void TFormbstaat::TabSheet22Exit()
{
    // The counterpart of BitBtn29Click, run when the focus has gone from this page to another
    // control of the form. The button must then be pressed again before scores can be changed.
    for (QListWidget *list : ScoreList) {
        list->setEnabled(false);
        paintBase(list, QColor(kSilver));
    }
}

void TFormbstaat::ListBoxClick(int score)
{
    // Each click is stored at once, one field and one Post. Choosing Gemiddeld in the list at
    // index 5, for example, writes 3 to Gedrag.
    store::Table *staff = employeeRecord();
    if (!staff)
        return;
    if (!employeeWritesAllowed()) {
        // The list already shows the clicked row, so the refused choice is replaced by the value
        // in the record.
        loadScores();
        return;
    }
    const int entry = ScoreList[score]->currentRow();
    staff->Edit();
    // currentRow() is -1 when no row is current, and that must not reach the field.
    if (entry >= 0 && entry <= 5)
        staff->FieldByName(QString::fromLatin1(kScores[score].field)).SetAsInteger(entry);
    staff->Post();
}

void TFormbstaat::SpeedButton40Click()
{
    writeListAndOpen(kEvaluationFile, evaluationLines(fd()));
}

// ---------------------------------------------------------------- letters

void TFormbstaat::ImageMouseDown(bool next)
{
    // The pad's two signals both end here, with next telling the direction. Both tables are
    // checked first because letters belong to an employee.
    store::Table &letters = *fd().Table57;
    if (!employeeRecord() || !letters.Active())
        return;
    // Going back writes nothing, so it needs no access check.
    if (!next) {
        letters.Prior();
        return;
    }
    letters.Next();
    // Must be asked after Next(): stepping past the last letter, or having no letters at all, is
    // the way to begin a new one. On the second of two letters, for example, a further step adds a
    // third.
    if (letters.Eof() || letters.IsEmpty()) {
        // Asked just when a letter would be added, so users without write access can still page
        // through the existing ones.
        if (!employeeWritesAllowed())
            return;
        // No Post follows here; the new letter is left open for the user to fill in.
        letters.Append();
    }
}

void TFormbstaat::SpeedButton39Click()
{
    if (!employeeRecord() || !fd().Table57->Active() || fd().Table57->IsEmpty())
        return;
    // The report belongs to this method and is destroyed when it returns, so the preview must be
    // finished with it by then.
    const std::unique_ptr<report::Report> letter = letterReport(fd());
    report::ShowPreview(*letter, this);
}

// ---------------------------------------------------------------- photo

void TFormbstaat::Voernuwebeeldin1Click()
{
    store::Table *staff = employeeRecord();
    // The access level is asked before the file dialog, so nobody picks a picture in vain.
    if (!staff || !employeeWritesAllowed())
        return;
    const QString path =
        ui::PromptForOpenFileName(QStringLiteral("Selekteer die beeld wat u wil invoer..."),
                                  QStringLiteral("Bitmaps (*.bmp)|*.bmp|Pictures (*.bmp *.png *.jpg *.jpeg)|*.bmp;*.png;*.jpg;*.jpeg"),
                                  os::ExecutableFolder() + QLatin1Char('/'), QStringLiteral("BMP"));
    // No path means that the dialog was cancelled.
    if (path.isEmpty())
        return;
    const QByteArray bytes = rtl::ReadFileBytes(path, rtl::kMaxPictureBytes);
    // The decoded image serves only as a test and is dropped. An empty or unreadable file gives a
    // null image and is turned away before the record is touched.
    if (QImage::fromData(bytes).isNull()) {
        ui::MessageDlg(data::mainWindow().Eng() ? QStringLiteral("\"%1\" is not a picture.").arg(path)
                                                : QStringLiteral("\"%1\" is nie 'n beeld nie.").arg(path),
                       ui::mtWarning, ui::mbOK);
        return;
    }
    staff->Edit();
    // The file's bytes are stored as they were read, so the picture keeps its own format and is
    // not converted to a bitmap.
    staff->FieldByName(QStringLiteral("FotoKlein")).SetValue(bytes);
    staff->Post();
}

void TFormbstaat::Verwyderhuidigebeeld1Click()
{
    store::Table *staff = employeeRecord();
    if (!staff)
        return;
    const QString question = data::mainWindow().Eng() ? QStringLiteral("Remove current image ?")
                                                      : QStringLiteral("Verwyder huidige beeld ?");
    // The question comes first: after No the access check is not evaluated, so the user gets no
    // message about levels for a change that was called off.
    if (ui::MessageDlg(question, ui::mtConfirmation, ui::mbYesNo) == ui::mrNo || !employeeWritesAllowed())
        return;
    staff->Edit();
    staff->FieldByName(QStringLiteral("FotoKlein")).Clear();
    staff->Post();
}

// ---------------------------------------------------------------- connections

void TFormbstaat::connectEvaluationHandlers()
{
    using F = TFormbstaat;
    // The pages must have been built by now, since the connections below use their controls
    // directly.
    ui::connectGuarded(PageControl1, &QTabWidget::currentChanged, this, &F::PageControl1Change);
    // The navigator offers a callback instead of a signal, so the guard is written out here.
    DBNavigator6->OnClick = [this](ui::NavigateBtn) { ui::guarded(this, [this] { DBNavigator6Click(); }); };
    ui::connectGuarded(BitBtn29, &QPushButton::clicked, this, &F::BitBtn29Click);
    ui::connectGuarded(SpeedButton40, &QToolButton::clicked, this, &F::SpeedButton40Click);
    // The index is captured by value, so each list reports its own position in kScores.
    // itemClicked comes from the user's click and not from setCurrentRow(), so filling the lists
    // doesn't write to the record.
    for (int i = 0; i < 11; ++i)
        ui::connectGuarded(ScoreList[i], &QListWidget::itemClicked, this, [this, i] { ListBoxClick(i); });
    // focusChanged reports for the whole application. A missing new widget (the application lost
    // the focus) or one in another window, such as a message box, doesn't count as leaving the
    // page; only a move to a control of this form outside the page does. The connection is kept so
    // that it can be cut separately.
    m_evaluationFocus = connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        if (old && now && now->window() == this && TabSheet22->isAncestorOf(old) && !TabSheet22->isAncestorOf(now))
            ui::guarded(this, [this] { TabSheet22Exit(); });
    });

    ui::connectGuarded(SpeedButton39, &QToolButton::clicked, this, &F::SpeedButton39Click);
    connect(Image, &LetterPad::previousPressed, this, [this] { ui::guarded(this, [this] { ImageMouseDown(false); }); });
    connect(Image, &LetterPad::nextPressed, this, [this] { ui::guarded(this, [this] { ImageMouseDown(true); }); });
    // Runs before the navigator carries out the button, and Abort() breaks off there. It covers
    // all four buttons, Cancel included.
    LetterNavigator->BeforeAction = [this](ui::NavigateBtn) {
        if (!employeeWritesAllowed())
            Abort();
    };
    // Below the employee file's levels the letters are only shown.
    const bool writable = employees::employeeFileLevel();
    // The search goes through all levels below the page, so a DBEdit added to the letters later is
    // covered too. The lock is set once, while connecting; later changes of level are caught by
    // employeeWritesAllowed at the write.
    for (ui::DBEdit *edit : TabSheet25->findChildren<ui::DBEdit *>())
        edit->SetReadOnly(!writable);
    Image->Text->SetReadOnly(!writable);

    // The form is the parent of the menu and so deletes it.
    FotoPopup = named(new QMenu(this), QStringLiteral("FotoPopup"));
    QAction *load = FotoPopup->addAction(QStringLiteral("Voer nuwe beeld in..."));
    load->setObjectName(QStringLiteral("Voernuwebeeldin1"));
    QAction *remove = FotoPopup->addAction(QStringLiteral("Verwyder huidige beeld"));
    remove->setObjectName(QStringLiteral("Verwyderhuidigebeeld1"));
    ui::connectGuarded(load, &QAction::triggered, this, &F::Voernuwebeeldin1Click);
    ui::connectGuarded(remove, &QAction::triggered, this, &F::Verwyderhuidigebeeld1Click);
    // With this policy Qt sends customContextMenuRequested, on which the menu below depends.
    DBImage1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position arrives in the picture's own coordinates, while popup() wants those of the
    // screen.
    connect(DBImage1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { FotoPopup->popup(DBImage1->mapToGlobal(at)); });
}

}  // namespace kv::paysheet
