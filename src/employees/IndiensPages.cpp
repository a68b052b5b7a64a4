// The employee form's controls: the twelve pages, the fields below them,
// the two floating panels and the captions in both languages.

#include "employees/Indiens.h"

#include "data/NatureOfPerson.h"
#include "data/ReasonCodes.h"
#include "data/TemplateContent.h"
#include "data/Unitdata.h"
#include "employees/TaxNumberFiles.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Table.h"
#include "platform/ui/ButtonRow.h"
#include "platform/ui/ProgressForm.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace kv::employees {

using store::DataSource;
using ui::DBComboBox;
using ui::DBEdit;
using ui::DBLookupComboBox;

namespace {

using data::fd;

// Builds the widgets of the employee form and binds them to the data sources of the shared data
// module fd(). createControls sets up the window and runs one builder per page; a builder makes
// the page, usually through a FieldGrid, stores some of its controls in members and returns the
// page for the tab widget. Texts in two languages are set in the design language at once, while a
// setter with the English text is queued in m_englishCaptions for a later switch. The builders
// fill members and append to shared lists, so they are meant to run once for a form.
constexpr int kBlinkMilliseconds = 400;
// The characters a list box shows before its text is cut: enough for the
// short lists, and a long item does not widen its page.
constexpr int kListCharacters = 20;
// The rows of the personal page beside the photo.
constexpr int kPhotoRows = 7;
// The characters the name below the pages shows at the least.
constexpr int kNameCharacters = 26;

// Builds a page of labelled data controls, in columns of label and control.
class FieldGrid {
public:
    // Creating the QGridLayout with the page as its parent installs it there, so the page must not
    // have a layout yet. The page then owns the layout and the controls, which is why the builders
    // can keep the FieldGrid itself as a local variable and let it go when they return.
    FieldGrid(QWidget *page, DataSource *source) : m_page(page), m_source(source), m_layout(new QGridLayout(page))
    {
        // Columns 1 and 3 hold the controls of the first and second pair of columns. With the
        // stretch on them, spare width goes to the controls and the labels stay as narrow as their
        // text. A third pair would need a stretch on column 5 as well.
        m_layout->setColumnStretch(1, 1);
        m_layout->setColumnStretch(3, 1);
    }

    QWidget *page() const { return m_page; }
    QGridLayout *layout() const { return m_layout; }

    // Binds first, then places the control in the next free row. The order of the calls in a page
    // builder therefore gives the order of the rows, and also the default Tab order, since Qt
    // follows the order in which the widgets are created.
    DBEdit *edit(const QString &name, const QString &label, const QString &field)
    {
        auto *e = bind(new DBEdit(m_page), name, field);
        place(label, e);
        return e;
    }
    DBEdit *readOnly(const QString &name, const QString &label, const QString &field)
    {
        DBEdit *e = edit(name, label, field);
        e->SetReadOnly(true);
        return e;
    }
    // A list as wide as its field's column; its drop-down shows the longest
    // item whole.
    DBComboBox *pick(const QString &name, const QString &label, const QString &field, const QStringList &items)
    {
        auto *c = bind(new DBComboBox(m_page), name, field);
        c->addItems(items);
        // Makes the box take its width from the minimum contents length instead of from its
        // longest item. Otherwise an occupational level of about seventy characters would set the
        // width of the whole control column on the equity page, where twenty characters are
        // enough.
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        c->setMinimumContentsLength(kListCharacters);
        // The drop-down is measured separately from the box: the widest item plus the width of a
        // vertical scroll bar, so that the bar does not cover the end of the text. This has to
        // come after addItems, because the size hint is taken from the items already in the list.
        c->view()->setMinimumWidth(c->view()->sizeHintForColumn(0) + c->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
        place(label, c);
        return c;
    }
    // One field name serves three times: as the field of the page's record, and as both key and
    // shown column of the list. The list's table must therefore have a column of the same name,
    // and the record holds the very text the user picks. For b13 that is "Departement" in the
    // employee record and in DataSource9.
    DBLookupComboBox *lookup(const QString &name, const QString &label, const QString &field, DataSource *list)
    {
        auto *c = bind(new DBLookupComboBox(m_page), name, field);
        c->SetListSource(list);
        c->SetKeyField(field);
        c->SetListField(field);
        place(label, c);
        return c;
    }
    // A control of the page that the form keeps out of sight.
    template <typename W>
    W *hidden(W *control)
    {
        // The control stays out of the grid layout, so it must be hidden explicitly: a child
        // widget that was not hidden would appear together with its page, in the top left corner
        // and over the fields there.
        control->setVisible(false);
        return control;
    }
    // Binds like pick but skips place, so the control uses up no row and the visible fields close
    // up. The width settings of pick are left out because the list is not dropped down while it is
    // hidden.
    DBComboBox *hiddenPick(const QString &name, const QString &field, const QStringList &items)
    {
        auto *c = bind(new DBComboBox(m_page), name, field);
        c->addItems(items);
        c->setVisible(false);
        return c;
    }
    // Takes a control that the caller has built and, where needed, bound itself. Without a label
    // it still goes into the control column, so buttons and grids line up with the fields above
    // them.
    void widget(QWidget *w, const QString &label = QString())
    {
        place(label, w);
    }
    // A control as high as `rows` rows of the column, beside the other
    // column's rows.
    void tall(QWidget *w, int rows)
    {
        // The control spans the given rows in the control column and the label column beside it
        // stays empty. Moving m_row on by the same number is what keeps the next control from
        // landing on top of it.
        m_layout->addWidget(w, m_row, m_column + 1, rows, 1);
        m_row += rows;
    }
    // Moves on by two because a label and its control take a column each, and starts again at the
    // top. The rows are shared with the columns to the left, so a high control here can also
    // spread the fields there.
    void nextColumn()
    {
        m_column += 2;
        m_row = 0;
    }
    // rowCount is one past the last row in use by either pair of columns. Giving that empty row
    // the stretch pushes the fields together at the top of the page. It belongs after the last
    // control, since a row added later would end up in or below the stretched space.
    void finish() { m_layout->setRowStretch(m_layout->rowCount(), 1); }

private:
    // Being a template it returns the control in its own type, so the callers can go on with calls
    // such as addItems. The object name matters too: many controls are not kept in a member,
    // DBEdit10 for one, and QObject::findChild can still reach them by that name.
    template <typename W>
    W *bind(W *control, const QString &name, const QString &field)
    {
        control->setObjectName(name);
        control->SetDataSource(m_source);
        control->SetDataField(field);
        return control;
    }
    // Puts the label in the left column and the control to its right, then steps down one row
    // whether or not there was a label. An empty label creates no QLabel at all.
    void place(const QString &label, QWidget *control)
    {
        if (!label.isEmpty()) {
            auto *l = new QLabel(label, m_page);
            // Ties the label to its control: an "&" in the label text would then become a shortcut
            // that moves the focus to the control.
            l->setBuddy(control);
            m_layout->addWidget(l, m_row, m_column);
        }
        m_layout->addWidget(control, m_row, m_column + 1);
        ++m_row;
    }

    QWidget *m_page;
    DataSource *m_source;
    QGridLayout *m_layout;
    // The next free cell. m_column is the label column of the current pair, 0 at first and 2 after
    // nextColumn, and the control goes one column to its right.
    int m_row = 0;
    int m_column = 0;
};

// The parent owns the grid, but the caller still has to put it into a layout. An empty column list
// is passed where a caption setter supplies the columns straight afterwards, as for DBGrid2 and
// DBGrid3, and for the history lists, which name no columns.
ui::DBGrid *grid(QWidget *parent, const QString &name, DataSource *source, const QList<ui::GridColumn> &columns,
                 bool readOnly)
{
    auto *g = new ui::DBGrid(parent);
    g->setObjectName(name);
    g->SetDataSource(source);
    g->SetColumns(columns);
    g->SetReadOnly(readOnly);
    return g;
}

ui::DBNavigator *navigator(QWidget *parent, const QString &name, DataSource *source, ui::NavigateButtons buttons)
{
    auto *n = new ui::DBNavigator(parent);
    n->setObjectName(name);
    n->SetDataSource(source);
    n->SetVisibleButtons(buttons);
    return n;
}

QPushButton *button(QWidget *parent, const QString &name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

// The parent may be null. The setup page uses that to build a memo before the tab that will hold
// it exists; until it is given a parent, nothing owns it.
ui::DBMemo *memo(QWidget *parent, const QString &name, DataSource *source, const QString &field)
{
    auto *m = new ui::DBMemo(parent);
    m->setObjectName(name);
    m->SetDataSource(source);
    m->SetDataField(field);
    return m;
}

const ui::NavigateButtons kBrowseButtons = ui::nbFirst | ui::nbPrior | ui::nbNext | ui::nbLast;
// Insert and delete are left out on purpose of this set: the navigators that use it change the
// current record but cannot add or remove one. The set for plain lists below has both.
const ui::NavigateButtons kEditButtons = ui::nbEdit | ui::nbPost | ui::nbCancel;
// Has to stay below the two sets it combines, because constants of one source file are initialized
// in the order in which they are defined.
const ui::NavigateButtons kListButtons = kBrowseButtons | ui::nbInsert | ui::nbDelete | kEditButtons;

// Decides by the tax table named in the company record, which taxCountryOf turns into a country.
// The guard is there so that the table can be read here without the caller having opened it first.
bool namibianPayroll()
{
    store::Table &company = *fd().Tablemagt;
    store::OpenFor open(company);
    // Moves to the first record in browse state alone. In another state, such as an edit in
    // progress, the cursor stays where it is and the value is read from the current record, so
    // that this check does not disturb the work on it.
    if (company.State() == store::DataSetState::Browse)
        company.First();
    return data::taxCountryOf(company.FieldByName(QStringLiteral("BelastingTabelle")).AsString())
           == data::TaxCountry::Namibia;
}

// In a Namibian payroll the clock-card box holds the employee's social-
// security number as well: the social-security file declares the employee
// by it.
struct ClockCardBox {
    QString caption;
    // Becomes the tool tip of the box. It is empty outside a Namibian payroll, and the box then
    // has no tip.
    QString note;
};

// Asked once, while the appointment page is built, and the caption and note it returns are then
// fixed on the controls. The field behind the box is "Magneetnr" in both cases; just the texts
// around it differ.
ClockCardBox clockCardBox()
{
    if (!namibianPayroll())
        return {QStringLiteral("Clock card number"), QString()};
    return {QStringLiteral("Social security number (clock card)"),
            QStringLiteral("In a Namibian payroll this box holds the employee's social-security number (digits "
                           "only, at most 8): the social-security file declares the employee by it. The clocks "
                           "match their punches with it too.")};
}

}  // namespace

// Calls the setter with the design text right away, so the control is complete without a language
// switch. The setter is then stored and can run long after the builder has returned. It may
// therefore capture the form and widget pointers by value, but not a reference to a local variable
// of the builder.
void TFormIndiens::bilingual(const std::function<void(const QString &)> &set, const QString &design,
                             const QString &english)
{
    set(design);
    // Stores the setter together with its English text. The design text is not kept, so the list
    // leads from the design language to English but not back.
    m_englishCaptions.emplace_back(set, english);
}

void TFormIndiens::createControls()
{
    SetCaption(QString());
    bilingual([this](const QString &t) { SetCaption(t); }, QStringLiteral("KOVALDI - EMPLOYEE INFORMATION"),
              QStringLiteral("EMPLOYEE PERSONAL DETAILS"));
    // The title bar offers no close button: the form closes through its exit button.
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    setWindowState(Qt::WindowMaximized);

    auto *layout = new QVBoxLayout(this);
    // Has to come before the next line, which hands MainMenu1 to the layout.
    createMenus();
    layout->setMenuBar(MainMenu1);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // The entries of a braced list are evaluated from left to right, so the builders run in this
    // order, and it is also the order of the tabs: Name List has index 0 and Setup index 11. A
    // page put in between shifts the indexes after it. The pages are created without a parent;
    // addTab makes them children of the tab widget.
    const std::pair<QWidget *, const char *> pages[] = {
        {createNameListPage(), "Name List"},
        {createPersonalPage(), "Personal Info"},
        {createAppointmentPage(), "Appointment"},
        {createServicePage(), "Service Record"},
        {createIrp5Page(), "IRP5"},
        {createBankPage(), "Bank"},
        {createAddressPage(), "Address and Contact"},
        {createPostalPage(), "Postal"},
        {createEquityPage(), "Equity"},
        {createMedicalPage(), "Medical"},
        {createRecordsPage(), "Promotions Warnings Training etc"},
        {createSetupPage(), "Setup"},
    };
    for (const auto &[page, caption] : pages)
        PageControl1->addTab(page, QString::fromUtf8(caption));
    // The stretch gives the spare height to the pages, so the two lines of the header keep their
    // natural height at the bottom.
    layout->addWidget(PageControl1, 1);
    layout->addWidget(createHeader());

    // The two panels are children of the form but not part of its layout, which lets them float.
    // They are created after the tab widget because later siblings lie on top; created earlier
    // they would open behind the pages.
    createBankBranchPanel(this);
    createFormatPanel(this);
    // Comes after the pages, when the controls with a custom context menu policy, DBGrid2 and the
    // equity lists, exist.
    createPopupMenus();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // The timer repeats from the start, at 400 milliseconds about two and a half times a second.
    // It is a child of the form and ends with it.
    Timer1->setInterval(kBlinkMilliseconds);
    Timer1->start();
}

QWidget *TFormIndiens::createHeader()
{
    // Two lines: the record's number, name and controls, and below them the
    // ID warning and the renumbering's progress, so that neither takes the
    // name's room.
    auto *panel = new QWidget(this);
    auto *lines = new QVBoxLayout(panel);
    lines->setContentsMargins(0, 0, 0, 0);
    auto *row = new QHBoxLayout;
    auto *status = new QHBoxLayout;
    lines->addLayout(row);
    lines->addLayout(status);
    DataSource *source = fd().DataSource12;

    a1 = new DBEdit(panel);
    a1->setObjectName(QStringLiteral("a1"));
    a1->SetDataSource(source);
    a1->SetDataField(QStringLiteral("Nommer"));
    a1->SetReadOnly(true);
    a1->setMaximumWidth(80);
    a4 = new DBEdit(panel);
    a4->setObjectName(QStringLiteral("a4"));
    a4->SetDataSource(source);
    a4->SetDataField(QStringLiteral("Van & voorletters"));
    // The number and the name identify the record below whichever page is open, so they are for
    // display. Surname and initials have their own boxes on the personal page.
    a4->SetReadOnly(true);
    // Measured in characters of the actual font rather than in fixed pixels, so the room grows
    // with the font. With an average width of 7 pixels the box is at least 26 times 7, or 182
    // pixels wide; the stretch below lets it grow further.
    a4->setMinimumWidth(a4->fontMetrics().averageCharWidth() * kNameCharacters);
    row->addWidget(a1);
    row->addWidget(a4, 1);

    // The three navigators work on the same source and so on the same employee; they are separate
    // to group browsing, editing and refreshing. None of them has insert or delete, so employees
    // are not added or removed from this row.
    DBNavigator1 = navigator(panel, QStringLiteral("DBNavigator1"), source, kBrowseButtons);
    DBNavigator2 = navigator(panel, QStringLiteral("DBNavigator2"), source, kEditButtons);
    DBNavigator3 = navigator(panel, QStringLiteral("DBNavigator3"), source, ui::nbRefresh);
    row->addWidget(DBNavigator1);
    row->addWidget(DBNavigator2);
    row->addWidget(DBNavigator3);

    Edit2 = new QLineEdit(panel);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setReadOnly(true);
    Edit2->setMaximumWidth(160);
    row->addWidget(Edit2);
    CheckBox1 = new QCheckBox(QStringLiteral("Show only active employee's"), panel);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    row->addWidget(CheckBox1);

    DBText1 = new ui::DBText(panel);
    DBText1->setObjectName(QStringLiteral("DBText1"));
    DBText1->SetDataSource(source);
    DBText1->SetDataField(QStringLiteral("IDGebore"));
    status->addWidget(DBText1, 1);

    ProgressBar1 = new ui::ProgressBar(panel);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    // A hidden widget takes no room in a layout. While the bar and its two labels are hidden, the
    // ID warning has the whole second line to itself.
    ProgressBar1->setVisible(false);
    Label27 = new QLabel(panel);
    Label27->setObjectName(QStringLiteral("Label27"));
    Label27->setVisible(false);
    Label28 = new QLabel(panel);
    Label28->setObjectName(QStringLiteral("Label28"));
    Label28->setVisible(false);
    status->addWidget(ProgressBar1);
    status->addWidget(Label27);
    status->addWidget(Label28);

    // Entry points for commands, never shown.
    BitBtn5 = button(panel, QStringLiteral("BitBtn5"), QString());
    BitBtn6 = button(panel, QStringLiteral("BitBtn6"), QString());
    BitBtn7 = button(panel, QStringLiteral("BitBtn7"), QString());
    BitBtn9 = button(panel, QStringLiteral("BitBtn9"), QString());
    // The buttons are in no layout and stay hidden, yet calling click() on them still emits their
    // signal, as Qt asks for an enabled button but not for a visible one.
    for (QPushButton *b : {BitBtn5, BitBtn6, BitBtn7, BitBtn9})
        b->setVisible(false);

    BitBtn1 = button(panel, QStringLiteral("BitBtn1"), QString());
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    // The design text is empty, so the button shows just its icon until the English captions are
    // applied and bring the text with its shortcut.
    bilingual([this](const QString &t) { BitBtn1->setText(t); }, QString(), QStringLiteral("E&xit"));
    row->addWidget(BitBtn1);
    return panel;
}

// ---------------------------------------------------------------- pages

QWidget *TFormIndiens::createNameListPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    // The grid shares DataSource12 with the fields of the other pages. Choosing a row here moves
    // the record, and the whole form follows to that employee. Read-only cells and whole-row
    // selection make it a list to choose from, not one to edit.
    DBGrid1 = grid(page, QStringLiteral("DBGrid1"), fd().DataSource12,
                   {{QStringLiteral("Nommer"), {}},
                    {QStringLiteral("Van & voorletters"), {}},
                    {QStringLiteral("ID nommer"), {}},
                    {QStringLiteral("Paspoortno"), {}},
                    {QStringLiteral("Uurtarief"), {}}},
                   true);
    DBGrid1->SetRowSelect(true);
    layout->addWidget(DBGrid1, 1);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Search ID"), page));
    Edit1 = new QLineEdit(page);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    row->addWidget(Edit1);
    Button2 = button(page, QStringLiteral("Button2"), QStringLiteral("Find duplicate IDno's"));
    row->addWidget(Button2);
    row->addStretch(1);
    layout->addLayout(row);
    return page;
}

QWidget *TFormIndiens::createPersonalPage()
{
    auto *page = new QWidget;
    FieldGrid g(page, fd().DataSource12);
    a2 = g.edit(QStringLiteral("a2"), QStringLiteral("Surname"), QStringLiteral("Handelsnaam"));
    a3 = g.edit(QStringLiteral("a3"), QStringLiteral("Initials"), QStringLiteral("Voorletters"));
    a5 = g.edit(QStringLiteral("a5"), QStringLiteral("Full first names"), QStringLiteral("Volle voorname"));
    // The items are the values written to the field, not captions, so they do not go through
    // bilingual and stay the same in both languages. The same holds for the other lists: a changed
    // item text would no longer match the records saved with the old one.
    a9 = g.pick(QStringLiteral("a9"), QStringLiteral("Marital status"), QStringLiteral("Huwelikstatus"),
                {QStringLiteral("Getroud"), QStringLiteral("Ongetroud"), QStringLiteral("Geskei"),
                 QStringLiteral("Weduwee"), QStringLiteral("Wewenaar")});
    a6 = g.pick(QStringLiteral("a6"), QStringLiteral("Gender"), QStringLiteral("Geslag"),
                {QStringLiteral("Manlik"), QStringLiteral("Vroulik")});
    a8 = g.pick(QStringLiteral("a8"), QStringLiteral("Mother tongue"), QStringLiteral("MoederTaal"),
                {QStringLiteral("English"), QStringLiteral("Afrikaans"), QStringLiteral("IsiXhosa"),
                 QStringLiteral("SeSotho"), QStringLiteral("SePedi"), QStringLiteral("SeTswana"),
                 QStringLiteral("TshiVenda"), QStringLiteral("XiTsonga"), QStringLiteral("IsiNdebele"),
                 QStringLiteral("SiSwati"), QStringLiteral("IsiZulu")});
    DBEdit3 = g.edit(QStringLiteral("DBEdit3"), QStringLiteral("Date of birth"), QStringLiteral("Geboortedatum"));
    DBEdit7 = g.readOnly(QStringLiteral("DBEdit7"), QStringLiteral("Age"), QStringLiteral("Ouderdom1"));
    bilingual([this](const QString &t) { DBEdit7->setToolTip(t); },
              QString::fromUtf8("Ouderdom is 'n verpligte veld indien belasting afgetrek word. Persone bo 65 val in "
                                "'n ander belasting skaal. Rekenaar datum moet reg wees om ouderdom korrek te bepaal. "
                                "'n Persoon wat binne die finansi\u00eble jaar 65 word, se ouderdom word geag as 65."),
              QStringLiteral("Age is mandatory for tax calculation. Persons over 65 yrs falls in another tax scale. "
                             "Computer date must also be set correctly."));
    a10 = g.edit(QStringLiteral("a10"), QStringLiteral("ID number"), QStringLiteral("ID nommer"));
    a11 = g.edit(QStringLiteral("a11"), QStringLiteral("Passport number"), QStringLiteral("Paspoortno"));
    // The photo heads the second column, the other identities below it, so
    // that the page is not taller than the screen allows.
    g.nextColumn();
    a14 = new ui::DBImage(page);
    a14->setObjectName(QStringLiteral("a14"));
    a14->SetDataSource(fd().DataSource12);
    a14->SetDataField(QStringLiteral("FotoKlein"));
    a14->SetStretch(true);
    // The box has a fixed size and the image is stretched to it, so a large photo does not push
    // the fields of the page apart.
    a14->setFixedSize(160, 200);
    a14->setFrameShape(QFrame::Box);
    a14->setFocusPolicy(Qt::StrongFocus);  // the photo takes part in the keyboard walk
    bilingual([this](const QString &t) { a14->setToolTip(t); }, QStringLiteral("Right click to add photo"),
              QStringLiteral("Righthandclick menu to import/clear photo"));
    // The photo takes rows 0 to 6 of the second control column, which puts the passport country in
    // row 7, beside the age. If the photo or the rows change in height, kPhotoRows has to be
    // adjusted with them.
    g.tall(a14, kPhotoRows);
    DBEdit43 = g.edit(QStringLiteral("DBEdit43"), QStringLiteral("Passport country"), QStringLiteral("PasspCountry"));
    DBEdit41 = g.edit(QStringLiteral("DBEdit41"), QStringLiteral("Alternative ID"), QStringLiteral("AltID"));
    DBEdit42 = g.edit(QStringLiteral("DBEdit42"), QStringLiteral("Alternative ID number"), QStringLiteral("AltIDNo"));
    a13 = g.edit(QStringLiteral("a13"), QStringLiteral("Criminal record"), QStringLiteral("Krimrekord"));
    BitBtn10 = button(page, QStringLiteral("BitBtn10"), QStringLiteral("Country codes"));
    BitBtn11 = button(page, QStringLiteral("BitBtn11"), QStringLiteral("Find duplicate IDno's"));
    g.widget(BitBtn10);
    g.widget(BitBtn11);
    g.finish();
    return page;
}

QWidget *TFormIndiens::createAppointmentPage()
{
    auto *page = new QWidget;
    data::TFormdata &m = fd();
    FieldGrid g(page, m.DataSource12);
    // These three lists read the tables that the setup page maintains: positions on its Jobs tab,
    // gradings and departments on the tabs of those names. Since both use the same data sources,
    // an entry has to exist there before it can be picked here.
    b2 = g.lookup(QStringLiteral("b2"), QStringLiteral("Position"), QStringLiteral("Posbenaming"), m.DataSource10);
    b12 = g.lookup(QStringLiteral("b12"), QStringLiteral("Grading"), QStringLiteral("Gradering"), m.DataSource8);
    b13 = g.lookup(QStringLiteral("b13"), QStringLiteral("Department"), QStringLiteral("Departement"), m.DataSource9);
    b9 = g.pick(QStringLiteral("b9"), QStringLiteral("Skills development levy"), QStringLiteral("SkillsDev"),
                {QStringLiteral("Geregistreer"), QStringLiteral("Ongeregistreer")});
    b11 = g.edit(QStringLiteral("b11"), QStringLiteral("Leave increment"), QStringLiteral("Verlofinkrement"));
    DBEdit6 = g.edit(QStringLiteral("DBEdit6"), QStringLiteral("Alphanumeric number"), QStringLiteral("Alfanommer"));
    const ClockCardBox clockCard = clockCardBox();
    DBEdit1 = g.edit(QStringLiteral("DBEdit1"), clockCard.caption, QStringLiteral("Magneetnr"));
    DBEdit1->setToolTip(clockCard.note);
    DBComboBox1 = g.pick(QStringLiteral("DBComboBox1"), QStringLiteral("Pay-sheet language"),
                         QStringLiteral("Taalvoorkeur"), {QStringLiteral("Engels"), QStringLiteral("Afrikaans")});
    g.nextColumn();
    b3 = g.edit(QStringLiteral("b3"), QStringLiteral("Hours or days in a pay period"), QStringLiteral("Werksure"));
    b4 = g.readOnly(QStringLiteral("b4"), QStringLiteral("Hourly or daily tariff"), QStringLiteral("Uurtarief"));
    DBEdit8 = g.readOnly(QStringLiteral("DBEdit8"), QStringLiteral("Total"), QStringLiteral("Tot"));
    DBEdit2 = g.edit(QStringLiteral("DBEdit2"), QStringLiteral("Qualifications"), QStringLiteral("Kwalifikasie"));
    // The first item is empty so that the payment method can also be left open or taken back.
    e1 = g.pick(QStringLiteral("e1"), QStringLiteral("Method of payment"), QStringLiteral("Betaalmetode"),
                {QString(), QStringLiteral("Bankoorplasing"), QStringLiteral("Kontantuitbetaling")});
    // Set by the add wizard; kept on the page out of sight.
    const QStringList registered{QStringLiteral("Geregistreer"), QStringLiteral("Ongeregistreer")};
    // Bound by hand because lookup would also give the control a row of the grid. Its list is
    // DataSource4, the work groups of the setup page, with "Werkspan" as both key and shown
    // column.
    b1 = g.hidden(new DBLookupComboBox(page));
    b1->setObjectName(QStringLiteral("b1"));
    b1->SetDataSource(m.DataSource12);
    b1->SetDataField(QStringLiteral("Werkspan"));
    b1->SetListSource(m.DataSource4);
    b1->SetKeyField(QStringLiteral("Werkspan"));
    b1->SetListField(QStringLiteral("Werkspan"));
    b6 = g.hiddenPick(QStringLiteral("b6"), QStringLiteral("LBS"), registered);
    b7 = g.hiddenPick(QStringLiteral("b7"), QStringLiteral("WVF"), registered);
    b8 = g.hiddenPick(QStringLiteral("b8"), QStringLiteral("Vakbond"), registered);
    g.finish();
    return page;
}

QWidget *TFormIndiens::createServicePage()
{
    auto *page = new QWidget;
    data::TFormdata &m = fd();
    FieldGrid g(page, m.DataSource12);
    DBEdit9 = g.readOnly(QStringLiteral("DBEdit9"), QStringLiteral("Status"), QStringLiteral("Aktief"));
    // A second control on the field that DBEdit9 shows. The text box displays the status while
    // this list, hidden below, can set it. It keeps the row under the status, so it would appear
    // there when made visible.
    DBComboBox2 = g.pick(QStringLiteral("DBComboBox2"), QString(), QStringLiteral("Aktief"),
                         {QStringLiteral("Aktief"), QStringLiteral("Onaktief")});
    DBComboBox2->setEditable(false);
    DBComboBox2->setVisible(false);
    // This date and the next belong to the employee record itself. The grid, memo and equity
    // reason further down work on Ontslagsource, which holds the separate periods of employment.
    g.edit(QStringLiteral("DBEdit10"), QStringLiteral("Date employed"), QStringLiteral("Datum indiens"));
    g.edit(QStringLiteral("DBEdit11"), QStringLiteral("Date dismissed"), QStringLiteral("Datum ontslag"));

    DBGrid2 = grid(page, QStringLiteral("DBGrid2"), m.Ontslagsource, {}, true);
    // The titles are part of the column list, so a change of language has to hand over the whole
    // list again. Keeping that in one function ensures that both languages show the same fields in
    // the same order.
    auto setPeriodColumns = [this](const QString &employed, const QString &dismissed) {
        DBGrid2->SetColumns({{QStringLiteral("Indiensdatum"), employed},
                             {QStringLiteral("Ontslagdatum"), dismissed},
                             {QStringLiteral("EquityReason"), {}}});
    };
    // Goes into the list directly because two titles change in one step, while bilingual passes a
    // single text. The setter ignores its argument, hence the empty English text stored with it.
    m_englishCaptions.emplace_back([setPeriodColumns](const QString &) {
        setPeriodColumns(QStringLiteral("Appointment date"), QStringLiteral("Dismissal date"));
    }, QString());
    setPeriodColumns(QStringLiteral("Date employed"), QStringLiteral("Date dismissed"));
    DBGrid2->setToolTip(QStringLiteral("See RightClick Options"));
    // With this policy Qt opens no menu of its own on a right click but emits
    // customContextMenuRequested; the menu depends on a handler connected to that signal.
    DBGrid2->setContextMenuPolicy(Qt::CustomContextMenu);
    g.widget(DBGrid2, QStringLiteral("Periods of employment"));
    // The grid is read-only, and this navigator edits the period selected in it through the memo
    // and the equity reason below. It has no insert or delete, so periods can be corrected here
    // but not added or dropped.
    DBNavigator4 = navigator(page, QStringLiteral("DBNavigator4"), m.Ontslagsource, kBrowseButtons | kEditButtons);
    g.widget(DBNavigator4);
    auto *reason = memo(page, QStringLiteral("DBMemo1"), m.Ontslagsource, QStringLiteral("RedeVirOntslag"));
    g.widget(reason, QStringLiteral("Reason for dismissal"));
    // Built by hand because the FieldGrid binds its controls to the employee source, while this
    // field belongs to the selected period of employment.
    auto *equity = new DBEdit(page);
    equity->setObjectName(QStringLiteral("DBEdit12"));
    equity->SetDataSource(m.Ontslagsource);
    equity->SetDataField(QStringLiteral("EquityReason"));
    g.widget(equity, QStringLiteral("Equity reason"));
    g.finish();
    return page;
}

QWidget *TFormIndiens::createIrp5Page()
{
    auto *page = new QWidget;
    data::TFormdata &m = fd();
    FieldGrid g(page, m.DataSource12);
    const QStringList yesNo{QStringLiteral("Ja"), QStringLiteral("Nee")};
    c1 = g.pick(QStringLiteral("c1"), QStringLiteral("Nature of person"), QStringLiteral("AardPersoon"),
                data::natureOfPersonTexts());
    c2 = g.pick(QStringLiteral("c2"), QStringLiteral("Reason code"), QStringLiteral("RedeKode"),
                data::reasonTexts(true));
    c3 = g.edit(QStringLiteral("c3"), QStringLiteral("Further identity number"), QStringLiteral("BKnommer"));
    c4 = g.edit(QStringLiteral("c4"), QStringLiteral("Income tax number"), QStringLiteral("Belasting nr"));
    c5 = g.edit(QStringLiteral("c5"), QStringLiteral("Directive number"), QStringLiteral("Aanwysingsnommer"));
    c6 = g.pick(QStringLiteral("c6"), QStringLiteral("Over deduction"), QStringLiteral("Ooraftrekking"), yesNo);
    c7 = g.pick(QStringLiteral("c7"), QStringLiteral("Fixed rate"), QStringLiteral("Vastekoers"), yesNo);
    g.pick(QStringLiteral("DBComboBox3"), QStringLiteral("Certificate"), QStringLiteral("Certificate"),
           {QStringLiteral("IRP5"), QStringLiteral("IT3(a)"), QStringLiteral("ITREG")});
    // The ETI mark as the certificate and the reconciliation file read it:
    // "Y" an employee the incentive is claimed for, "N" one it is not.
    g.pick(QStringLiteral("DBComboBox4"), QStringLiteral("ETI"), QStringLiteral("ETI"),
           {QString(), QStringLiteral("Y"), QStringLiteral("N")});
    g.edit(QStringLiteral("DBEdit13"), QStringLiteral("SIC"), QStringLiteral("SIC"));
    g.nextColumn();
    // The identity and passport numbers are the same fields as on the personal page, repeated for
    // work on the certificate. Both pages edit one value of one record.
    g.edit(QStringLiteral("DBEdit14"), QStringLiteral("ID number"), QStringLiteral("ID nommer"));
    g.edit(QStringLiteral("DBEdit15"), QStringLiteral("Passport number"), QStringLiteral("Paspoortno"));
    g.readOnly(QStringLiteral("DBEdit16"), QStringLiteral("IRP5"), QStringLiteral("IRP5"));
    g.readOnly(QStringLiteral("DBEdit17"), QStringLiteral("Pay periods in the year"), QStringLiteral("Betaalper"));
    g.readOnly(QStringLiteral("DBEdit18"), QStringLiteral("Pay periods worked"), QStringLiteral("Betaalpergewerk"));
    auto *taxYear = new ui::DBText(page);
    taxYear->setObjectName(QStringLiteral("DBText2"));
    // The tax year does not come from the employee record but from DataSource1, so it is bound
    // separately and stays the same while browsing from employee to employee.
    taxYear->SetDataSource(m.DataSource1);
    taxYear->SetDataField(QStringLiteral("Belastingjaar"));
    g.widget(new QLabel(QStringLiteral("Only for those workers witin the following  tax year"), page));
    g.widget(taxYear);
    g.widget(new QLabel(QStringLiteral("The Tax year can be altered at SARS/Efiling menu option"), page));
    SpeedButton8 = button(page, QStringLiteral("SpeedButton8"), QStringLiteral("Create Paysheets for IRP5 purposes"));
    g.widget(SpeedButton8);
    g.finish();
    return page;
}

QWidget *TFormIndiens::createBankPage()
{
    auto *page = new QWidget;
    data::TFormdata &m = fd();
    FieldGrid g(page, m.DataSource12);
    e4 = g.pick(QStringLiteral("e4"), QStringLiteral("Type of account"), QStringLiteral("Tipe rekening"),
                {QStringLiteral("Cheque"), QStringLiteral("Savings"), QStringLiteral("Transmission")});
    e3 = g.edit(QStringLiteral("e3"), QStringLiteral("Branch code"), QStringLiteral("Taknommer"));
    e5 = g.edit(QStringLiteral("e5"), QStringLiteral("Account number"), QStringLiteral("Bankrekeningnr"));
    // The names come from the Banks tab of the setup page. A bank has to be entered there before
    // an employee can be linked to it.
    e2 = g.lookup(QStringLiteral("e2"), QStringLiteral("Bank"), QStringLiteral("Bank"), m.DataSource7);
    g.nextColumn();
    // A field of its own next to "Tipe rekening": the list in the first column stores a word such
    // as "Savings", this box a number. Nothing on the page derives one from the other.
    g.edit(QStringLiteral("DBEdit19"), QStringLiteral("Account type (number)"), QStringLiteral("AccountType"));
    g.edit(QStringLiteral("DBEdit20"), QStringLiteral("Account holder"), QStringLiteral("AccountHolder"));
    g.edit(QStringLiteral("DBEdit21"), QStringLiteral("Branch name"), QStringLiteral("Branchname"));
    g.pick(QStringLiteral("DBComboBox5"), QStringLiteral("Holder relationship"), QStringLiteral("HolderRelation"),
           {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    BitBtn12 = button(page, QStringLiteral("BitBtn12"), QStringLiteral("Find duplicate banking details"));
    g.widget(BitBtn12);
    g.finish();
    return page;
}

QWidget *TFormIndiens::createAddressPage()
{
    auto *page = new QWidget;
    FieldGrid g(page, fd().DataSource12);
    DBEdit4 = g.edit(QStringLiteral("DBEdit4"), QStringLiteral("E-mail"), QStringLiteral("Epos"));
    DBEdit5 = g.edit(QStringLiteral("DBEdit5"), QStringLiteral("Web address"), QStringLiteral("Webadres"));
    d6 = g.edit(QStringLiteral("d6"), QStringLiteral("Home telephone"), QStringLiteral("Huistelefoon"));
    g.edit(QStringLiteral("DBEdit22"), QStringLiteral("Cell phone"), QStringLiteral("Cell"));
    d7 = g.edit(QStringLiteral("d7"), QStringLiteral("Next of kin"), QStringLiteral("Naasbestaande"));
    d8 = g.edit(QStringLiteral("d8"), QStringLiteral("Next of kin's telephone"), QStringLiteral("NaasbTel"));
    g.edit(QStringLiteral("DBEdit23"), QStringLiteral("Work telephone"), QStringLiteral("Werktel"));
    g.edit(QStringLiteral("DBEdit24"), QStringLiteral("Fax"), QStringLiteral("Fax"));
    g.nextColumn();
    const std::pair<const char *, const char *> business[] = {
        {"BusUnitnr", "Business unit number"}, {"BusComplex", "Business complex"},
        {"BusStreetnr", "Business street number"}, {"BusStreet", "Business street"},
        {"BusSuburb", "Business suburb"}, {"BusCity", "Business city"},
        {"BusPostal", "Business postal code"}, {"CountryCode", "Country code"},
        {"ResUnitnr", "Residential unit number"}, {"ResComplex", "Residential complex"},
        {"ResStreetnr", "Residential street number"}, {"ResStreet", "Residential street"},
        {"ResSuburb", "Residential suburb"}, {"ResCity", "Residential city"},
        {"ResPostal", "Residential postal code"}, {"CCodeRes", "Residential country code"}};
    // The sixteen fields of the table become DBEdit25 to DBEdit40, in the order of the rows. The
    // names from DBEdit41 on are used on other pages, so a further entry would repeat one and make
    // a search by object name ambiguous.
    int n = 25;
    for (const auto &[field, label] : business)
        g.edit(QStringLiteral("DBEdit%1").arg(n++), QString::fromUtf8(label), QString::fromUtf8(field));
    g.finish();
    return page;
}

QWidget *TFormIndiens::createPostalPage()
{
    auto *page = new QWidget;
    FieldGrid g(page, fd().DataSource12);
    g.pick(QStringLiteral("DBComboBox6"), QStringLiteral("Care of"), QStringLiteral("PostalisCO"),
           {QStringLiteral("Y"), QStringLiteral("N")});
    DBEdit44 = g.edit(QStringLiteral("DBEdit44"), QStringLiteral("Care-of person"), QStringLiteral("CareOfPerson"));
    g.pick(QStringLiteral("DBComboBox7"), QStringLiteral("Postal address indicator"), QStringLiteral("Postal3218"),
           {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
    g.pick(QStringLiteral("DBComboBox8"), QStringLiteral("Box or bag"), QStringLiteral("BoxOrBag"),
           {QStringLiteral("PO_BOX"), QStringLiteral("PRIVATE_BAG")});
    g.pick(QStringLiteral("DBComboBox9"), QStringLiteral("Private bag"), QStringLiteral("PostalisBag"),
           {QString(), QStringLiteral("X")});
    g.edit(QStringLiteral("DBEdit54"), QStringLiteral("Postal (3251)"), QStringLiteral("Postal3251"));
    g.edit(QStringLiteral("DBEdit55"), QStringLiteral("Postal (3280)"), QStringLiteral("Postal3280"));
    g.edit(QStringLiteral("DBEdit56"), QStringLiteral("Post office"), QStringLiteral("POBranch"));
    g.edit(QStringLiteral("DBEdit57"), QStringLiteral("Box number"), QStringLiteral("PostalBoxNo"));
    // Shows the same field as DBEdit52 in the second column. The country is stored once for the
    // postal address, whichever of the two boxes it is typed in.
    DBEdit45 = g.edit(QStringLiteral("DBEdit45"), QStringLiteral("Country code"), QStringLiteral("CCodePostal"));
    g.nextColumn();
    // Unstructured postal address.
    DBEdit48 = g.edit(QStringLiteral("DBEdit48"), QStringLiteral("Postal line 1"), QStringLiteral("Posadreslyn1"));
    DBEdit49 = g.edit(QStringLiteral("DBEdit49"), QStringLiteral("Postal line 2"), QStringLiteral("Posadreslyn2"));
    DBEdit50 = g.edit(QStringLiteral("DBEdit50"), QStringLiteral("Postal line 3"), QStringLiteral("Posadreslyn3"));
    // The names do not run with the lines: the fourth line is DBEdit53, placed between DBEdit50
    // and the postal code in DBEdit51.
    DBEdit53 = g.edit(QStringLiteral("DBEdit53"), QStringLiteral("Postal line 4"), QStringLiteral("Posadreslyn4"));
    DBEdit51 = g.edit(QStringLiteral("DBEdit51"), QStringLiteral("Postal code"), QStringLiteral("Poskode"));
    DBEdit52 = g.edit(QStringLiteral("DBEdit52"), QStringLiteral("Country code"), QStringLiteral("CCodePostal"));
    // Physical postal address.
    d1 = g.edit(QStringLiteral("d1"), QStringLiteral("Physical line 1"), QStringLiteral("Posadreslyn1"));
    d2 = g.edit(QStringLiteral("d2"), QStringLiteral("Physical line 2"), QStringLiteral("Posadreslyn2"));
    d3 = g.edit(QStringLiteral("d3"), QStringLiteral("Physical line 3"), QStringLiteral("Posadreslyn3"));
    d4 = g.edit(QStringLiteral("d4"), QStringLiteral("Physical line 4"), QStringLiteral("Posadreslyn4"));
    d5 = g.edit(QStringLiteral("d5"), QStringLiteral("Physical postal code"), QStringLiteral("PoskodeRes"));
    g.edit(QStringLiteral("DBEdit58"), QStringLiteral("Unit number"), QStringLiteral("PostalUnitNo"));
    g.edit(QStringLiteral("DBEdit59"), QStringLiteral("Complex"), QStringLiteral("PostalComplex"));
    DBEdit46 = g.edit(QStringLiteral("DBEdit46"), QStringLiteral("Street country code"), QStringLiteral("CCodeStreet"));
    g.finish();
    return page;
}

QWidget *TFormIndiens::createEquityPage()
{
    auto *page = new QWidget;
    FieldGrid g(page, fd().DataSource12);
    g.pick(QStringLiteral("DBComboBox10"), QStringLiteral("Designation"), QStringLiteral("Designation"),
           {QStringLiteral("African"), QStringLiteral("Coloured"), QStringLiteral("Indian"), QStringLiteral("White"),
            QStringLiteral("Non designated")});
    g.pick(QStringLiteral("DBComboBox11"), QStringLiteral("Function"), QStringLiteral("Function"),
           {QStringLiteral("Operational"), QStringLiteral("Supportive")});
    g.pick(QStringLiteral("DBComboBox12"), QStringLiteral("Occupational category"), QStringLiteral("Category"),
           {QStringLiteral("Legislators, senior officials, managers"), QStringLiteral("Professionals"),
            QStringLiteral("Technicians and associate professionals"), QStringLiteral("Clerks"),
            QStringLiteral("Service and sales workers"), QStringLiteral("Skilled agricultural and fishery workers"),
            QStringLiteral("Craft and related trades workers"),
            QStringLiteral("Plant and machine operators and assemblers"), QStringLiteral("Elementary occupations")});
    g.pick(QStringLiteral("DBComboBox13"), QStringLiteral("Occupational level"), QStringLiteral("Level"),
           {QStringLiteral("Top management"), QStringLiteral("Senior management"),
            QStringLiteral("Professionally qualified and experienced, mid managemid"),
            QStringLiteral("Skilled technical and academically qualified, jr management,supervisors"),
            QStringLiteral("Semi-skilled"), QStringLiteral("Unskilled")});
    g.nextColumn();
    // Pairs of field name and label. The order gives the rows on the page, the numbers in the
    // object names and the positions in equityFlags, so moving an entry changes all three.
    const std::pair<const char *, const char *> flags[] = {
        {"Disabled", "Disabled"},         {"Recruited", "Recruited this period"},
        {"Promoted", "Promoted this period"}, {"Equity", "Include in report"},
        {"Terminated", "Terminated this per"}, {"Trained", "Trained this period"},
        {"Permanent", "Permanent"}};
    // Continues after DBComboBox13 above: the seven flags become DBComboBox14 to DBComboBox20.
    int n = 14;
    for (const auto &[field, label] : flags) {
        DBComboBox *list = g.pick(QStringLiteral("DBComboBox%1").arg(n++), QString::fromUtf8(label),
                                  QString::fromUtf8(field), {QStringLiteral("False"), QStringLiteral("True")});
        // The field gets the text "False" or "True". Without an edit line the user can choose one
        // of the two but not type anything else.
        list->setEditable(false);
        list->setToolTip(QStringLiteral("See rightclick menu"));
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        equityFlags.push_back(list);
    }
    // Locks the flags as the starting state. It comes after the loop, when equityFlags holds the
    // full set; a call before it would find the list still empty.
    setEquityFlagsWritable(false);
    g.finish();
    return page;
}

QWidget *TFormIndiens::createMedicalPage()
{
    auto *page = new QWidget;
    FieldGrid g(page, fd().DataSource12);
    f1 = g.edit(QStringLiteral("f1"), QStringLiteral("Blood group"), QStringLiteral("Bloedgroep"));
    f2 = g.edit(QStringLiteral("f2"), QStringLiteral("Allergies"), QStringLiteral("Allergie"));
    f3 = g.edit(QStringLiteral("f3"), QStringLiteral("Family doctor"), QStringLiteral("HuisDokter"));
    f4 = g.edit(QStringLiteral("f4"), QStringLiteral("Doctor's telephone"), QStringLiteral("DokterTel"));
    g.finish();
    return page;
}

QWidget *TFormIndiens::createRecordsPage()
{
    data::TFormdata &m = fd();
    auto *page = new QWidget;
    auto *pageLayout = new QVBoxLayout(page);
    PanelOther = new QFrame(page);
    PanelOther->setObjectName(QStringLiteral("PanelOther"));
    PanelOther->setVisible(false);  // "&Other info" shows it
    pageLayout->addWidget(PanelOther);
    auto *panelLayout = new QVBoxLayout(PanelOther);
    PageControl2 = new QTabWidget(PanelOther);
    PageControl2->setObjectName(QStringLiteral("PageControl2"));
    panelLayout->addWidget(PageControl2);

    // Adds a page under its design name and queues the English one. The setter remembers the index
    // the tab has at this moment, so tabs must not be inserted before it, moved or removed until
    // the language has been switched.
    auto addSub = [this](QWidget *sub, const QString &design, const QString &english) {
        const int index = PageControl2->addTab(sub, design);
        bilingual([this, index](const QString &t) { PageControl2->setTabText(index, t); }, design, english);
    };

    // "Ander": subjects with their particulars.
    {
        auto *sub = new QWidget;
        auto *l = new QVBoxLayout(sub);
        auto *subjects = grid(sub, QStringLiteral("DBGrid3"), m.DataSource17, {}, false);
        // The grid was created without columns; bilingual calls this setter at once and so gives
        // it its first one. The pointer is captured by value because the setter is used again
        // after the block has ended.
        bilingual([subjects](const QString &t) { subjects->SetColumns({{QStringLiteral("Onderwerp"), t}}); },
                  QStringLiteral("Onderwerp"), QStringLiteral("Subject"));
        l->addWidget(subjects, 1);
        auto *label = new QLabel(sub);
        bilingual([label](const QString &t) { label->setText(t); }, QStringLiteral("Besonderhede"),
                  QStringLiteral("Details"));
        l->addWidget(label);
        // Uses the source of the grid above, so it shows and edits the particulars of the subject
        // selected there.
        l->addWidget(memo(sub, QStringLiteral("DBMemo2"), m.DataSource17, QStringLiteral("Besonderhede")), 1);
        auto *row = new QHBoxLayout;
        i3 = button(sub, QStringLiteral("i3"), QString());
        i4 = button(sub, QStringLiteral("i4"), QString());
        bilingual([this](const QString &t) { i3->setText(t); }, QStringLiteral("Druk bylae van almal"),
                  QStringLiteral("Print report for all"));
        bilingual([this](const QString &t) { i4->setText(t); }, QStringLiteral("Druk bylae van huidige persoon"),
                  QStringLiteral("Print report for current person"));
        row->addWidget(i3);
        row->addWidget(i4);
        row->addStretch(1);
        l->addLayout(row);
        addSub(sub, QStringLiteral("Ander"), QStringLiteral("Other"));
    }
    // "Kontrakte": benefits and the duty statement.
    {
        auto *sub = new QWidget;
        auto *l = new QVBoxLayout(sub);
        auto *benefits = new QLabel(sub);
        bilingual([benefits](const QString &t) { benefits->setText(t); }, QStringLiteral("Voordele"),
                  QStringLiteral("Benefits"));
        l->addWidget(benefits);
        // These benefits are kept in the employee's own record. The memo on the setup page edits a
        // field of the same name in the record of a position, which is a different text.
        l->addWidget(memo(sub, QStringLiteral("DBMemo3"), m.DataSource12, QStringLiteral("Voordele")), 1);
        auto *duties = new QLabel(sub);
        bilingual([duties](const QString &t) { duties->setText(t); }, QStringLiteral("Pligstaat"),
                  QStringLiteral("Duties"));
        l->addWidget(duties);
        auto *dutyGrid = grid(sub, QStringLiteral("DBGrid4"), m.DataSource56, {}, false);
        bilingual([dutyGrid](const QString &t) { dutyGrid->SetColumns({{QStringLiteral("Plig"), t}}); },
                  QStringLiteral("Plig"), QStringLiteral("Duties"));
        l->addWidget(dutyGrid, 1);
        addSub(sub, QStringLiteral("Kontrakte"), QStringLiteral("Service Contracts"));
    }
    // The history lists, each a grid with a navigator and its memos.
    auto historyPage = [&](const QString &caption, const QString &gridName, DataSource *source,
                           const QStringList &memos) {
        auto *sub = new QWidget;
        auto *l = new QVBoxLayout(sub);
        l->addWidget(grid(sub, gridName, source, {}, false), 1);
        l->addWidget(navigator(sub, gridName + QStringLiteral("Nav"), source, kListButtons));
        for (const QString &field : memos) {
            l->addWidget(new QLabel(field, sub));
            // The object name joins the grid's name and the field, for example
            // "DBGrid7Oortreding", so that memos on the same field of two lists would still have
            // different names. The memo follows the row selected in the grid because both share
            // the source.
            l->addWidget(memo(sub, gridName + field, source, field));
        }
        // The captions of the history tabs are fixed: they are added without an English setter and
        // stay as they are when the language changes.
        PageControl2->addTab(sub, caption);
        return sub;
    };
    historyPage(QStringLiteral("Bevorderings"), QStringLiteral("DBGrid5"), m.DataSource32, {});
    historyPage(QStringLiteral("Kursusse"), QStringLiteral("DBGrid6"), m.DataSource33, {});
    QWidget *warnings = historyPage(QStringLiteral("Waarskuwings"), QStringLiteral("DBGrid7"), m.DataSource13,
                                    {QStringLiteral("Oortreding"), QStringLiteral("Dissiplinere stappe")});
    SpeedButton11 = button(warnings, QStringLiteral("SpeedButton11"), QStringLiteral("Uitdruk van huidige persoon"));
    SpeedButton13 = button(warnings, QStringLiteral("SpeedButton13"), QStringLiteral("Uitdruk van almal"));
    // layout() returns the vertical layout that historyPage created, so the print buttons are
    // appended below the memos of the list they belong to.
    warnings->layout()->addWidget(SpeedButton11);
    warnings->layout()->addWidget(SpeedButton13);
    historyPage(QStringLiteral("Aanprysings"), QStringLiteral("DBGrid8"), m.DataSource14, {QStringLiteral("Aanprysing")});
    QWidget *notes = historyPage(QStringLiteral("Nota's"), QStringLiteral("DBGrid9"), m.DataSource15,
                                 {QStringLiteral("Debiete"), QStringLiteral("Krediete")});
    SpeedButton14 = button(notes, QStringLiteral("SpeedButton14"), QStringLiteral("Druk Debiete"));
    SpeedButton15 = button(notes, QStringLiteral("SpeedButton15"), QStringLiteral("Druk Krediete"));
    notes->layout()->addWidget(SpeedButton14);
    notes->layout()->addWidget(SpeedButton15);

    // "Biometric": the employee's four enrolled fingers.
    {
        auto *sub = new QWidget;
        auto *l = new QGridLayout(sub);
        const char *fingers[] = {"Left index", "Left middel", "Right index", "Right middel"};
        // Addresses of the four members, so that the loop can fill them. The position ties
        // everything together: for i = 2 the caption is "Right index", the member DBImage3 and the
        // field "Image3". A change in the order of one array alone would put a finger under the
        // wrong name.
        ui::DBImage **images[] = {&DBImage1, &DBImage2, &DBImage3, &DBImage4};
        for (int i = 0; i < 4; ++i) {
            auto *image = new ui::DBImage(sub);
            image->setObjectName(QStringLiteral("DBImage%1").arg(i + 1));
            image->SetDataSource(m.SFprints);
            image->SetDataField(QStringLiteral("Image%1").arg(i + 1));
            image->SetStretch(true);
            image->setFixedSize(120, 150);
            image->setFrameShape(QFrame::Box);
            *images[i] = image;
            l->addWidget(new QLabel(QString::fromUtf8(fingers[i]), sub), 0, i);
            l->addWidget(image, 1, i);
        }
        SpeedButton17 = button(sub, QStringLiteral("SpeedButton17"), QStringLiteral("Assign"));
        SpeedButton18 = button(sub, QStringLiteral("SpeedButton18"), QStringLiteral("Find"));
        SpeedButton19 = button(sub, QStringLiteral("SpeedButton19"), QStringLiteral("Clear"));
        SpeedButton20 = button(sub, QStringLiteral("SpeedButton20"), QStringLiteral("Load"));
        int column = 0;
        for (QPushButton *b : {SpeedButton17, SpeedButton18, SpeedButton19, SpeedButton20})
            l->addWidget(b, 2, column++);
        // Rows 0 to 2 hold the captions, the images and the buttons. The empty row 3 takes the
        // spare height and keeps them together at the top.
        l->setRowStretch(3, 1);
        PageControl2->addTab(sub, QStringLiteral("Biometric"));
    }
    // The spare height goes below the panel, which therefore stays at the top of the page with the
    // height its contents ask for.
    pageLayout->addStretch(1);
    return page;
}

QWidget *TFormIndiens::createSetupPage()
{
    data::TFormdata &m = fd();
    auto *page = new QWidget;
    auto *pageLayout = new QVBoxLayout(page);
    PageControl3 = new QTabWidget(page);
    PageControl3->setObjectName(QStringLiteral("PageControl3"));
    pageLayout->addWidget(PageControl3);

    // The two texts of one label, tab or column title. Both may be left empty, as for the title of
    // the bank column.
    struct Caption {
        QString design, english;
    };
    // One list: a grid with a navigator under its labels.
    auto listPage = [&](const Caption &tab, const QList<Caption> &labels, const QString &gridName, DataSource *source,
                        const QList<std::pair<QString, Caption>> &columns, QWidget *body = nullptr) {
        auto *sub = new QWidget;
        auto *l = new QVBoxLayout(sub);
        for (const Caption &c : labels) {
            auto *label = new QLabel(sub);
            label->setWordWrap(true);
            bilingual([label](const QString &t) { label->setText(t); }, c.design, c.english);
            l->addWidget(label);
        }
        if (body) {
            // The given control takes the place of the grid and its navigator, and the grid name,
            // source and columns passed with it are not used. It arrives without a parent, and
            // from here on the tab owns it.
            body->setParent(sub);
            l->addWidget(body, 1);
        } else {
            auto *g = grid(sub, gridName, source, {}, false);
            // Captures the grid pointer and a copy of the columns. The copy is needed because the
            // function is kept in m_englishCaptions, while the parameter refers to a temporary
            // list that is gone once the call to listPage has ended.
            auto setColumns = [g, columns](bool english) {
                QList<ui::GridColumn> list;
                for (const auto &[field, title] : columns)
                    list.append({field, english ? title.english : title.design});
                g->SetColumns(list);
            };
            setColumns(false);
            // Changes all titles of the grid in one step, so the text passed in is ignored and the
            // English text stored with the setter is empty.
            m_englishCaptions.emplace_back([setColumns](const QString &) { setColumns(true); }, QString());
            l->addWidget(g, 1);
            l->addWidget(navigator(sub, gridName + QStringLiteral("Nav"), source, kListButtons));
        }
        // The index is remembered for the English name, so the tabs must keep their order until
        // the switch, as on the records page.
        const int index = PageControl3->addTab(sub, tab.design);
        bilingual([this, index](const QString &t) { PageControl3->setTabText(index, t); }, tab.design, tab.english);
    };

    listPage({QStringLiteral("Banks"), QStringLiteral("Bankers")},
             {{QStringLiteral("Setup of Banks"), QStringLiteral("Setup Bankers")},
              {QStringLiteral("People paid by BANK TRANSFER must be linked to a bank."),
               QStringLiteral("Persons paid by BANK TRANSFER must be linked to a bank")}},
             QStringLiteral("DBGrid10"), m.DataSource7, {{QStringLiteral("Bank"), {}}});
    listPage({QStringLiteral("Gradings"), QStringLiteral("Grading")},
             {{QStringLiteral("Optional field"), QStringLiteral("Optional field")},
              {QStringLiteral("grade your Workers. Examples: Schooled, Unschooled, Half Schooled"),
               QStringLiteral("Employee grading. Example : Skilled , Semi-skilled , Unskilled ")}},
             QStringLiteral("DBGrid11"), m.DataSource8,
             {{QStringLiteral("Gradering"), {QStringLiteral("Grading"), QStringLiteral("Grading")}},
              {QStringLiteral("Omskrywing"), {QStringLiteral("Description"), QStringLiteral("Description")}}});
    listPage({QStringLiteral("Departments"), QStringLiteral("Departments")},
             {{QStringLiteral("Costing can be done per work team."), QStringLiteral("Costing can be done by department")},
              {QStringLiteral("Examples: Production, Admin, Finance, Technical, Workshop, Staff, etc."),
               QStringLiteral("Example : Production, Finance, Technical, Workshop, etc.")},
              {QStringLiteral("Optional field"), QStringLiteral("Optional field")}},
             QStringLiteral("DBGrid12"), m.DataSource9,
             {{QStringLiteral("Departement"), {QStringLiteral("Department"), QStringLiteral("Department")}}});
    listPage({QStringLiteral("Work Groups"), QStringLiteral("Workgroups")},
             {{QStringLiteral("Each person must be linked to a WORK TEAM."),
               QStringLiteral("Every employee has to be linked to a workgroup.")},
              {QStringLiteral("Pay slips and attendance registers are printed per work team."),
               QStringLiteral("Payslips and attendance registers will be printed per workgroup.")},
              {QStringLiteral("Coin analysis and costing are also done per work team."),
               QStringLiteral("Coinage and costing can be done per workgroup")}},
             QStringLiteral("DBGrid13"), m.DataSource4,
             {{QStringLiteral("Werkspan"), {QStringLiteral("Workgroup"), QStringLiteral("Workgroup")}}});
    // The memo replaces the grid here and edits the benefits of the current position in
    // DataSource10. That is the source of the grid on the Jobs tab, so the row selected there
    // decides whose benefits are shown, which is what the label asks the user to do first.
    listPage({QStringLiteral("Benefits"), QStringLiteral("Benefits")},
             {{QStringLiteral("benefits"), QStringLiteral("Benefits")},
              {QStringLiteral("Benefits for each position can be set up. FIRST CHOOSE THE POSITION CONCERNED ON THE "
                              "POSTS page. The benefits mentioned below are then built into the EMPLOYMENT CONTRACT "
                              "for the persons attached to the post."),
               QStringLiteral("Benefits can be set up for each position. First select relative position from POSITION "
                              "page. Benefits below will be stated in the service contract.")}},
             {}, nullptr, {}, memo(nullptr, QStringLiteral("DBMemo4"), m.DataSource10, QStringLiteral("Voordele")));
    listPage({QStringLiteral("Duties"), QStringLiteral("Duties")},
             {{QStringLiteral("A duty statement for each post can be drawn up. FIRST CHOOSE THE POSITION CONCERNED ON "
                              "THE JOBS page. The duties mentioned below are then built into the EMPLOYMENT CONTRACT "
                              "of the persons attached to the job."),
               QStringLiteral("Duties can be set up for each position. First select relative position from POSITION "
                              "page. Duties below will be stated in the service contract.")}},
             QStringLiteral("DBGrid14"), m.DataSource58,
             {{QStringLiteral("Plig"), {QStringLiteral("Duty"), QStringLiteral("Duties")}}});
    // Besides this grid, DataSource10 feeds the position list of the appointment page, where
    // "Posbenaming" is both key and shown text. The job title typed here is thus the value that
    // employee records carry.
    listPage({QStringLiteral("Jobs"), QStringLiteral("Positions")},
             {{QStringLiteral("People with the same job may have different rates, so fill in only the minimum rate "
                              "for each job (entry level) below."),
               QStringLiteral("Enter the minimum tariff for each position.")}},
             QStringLiteral("DBGrid15"), m.DataSource10,
             {{QStringLiteral("Posbenaming"), {QStringLiteral("Job Title"), QStringLiteral("Position")}},
              {QStringLiteral("Ure"),
               {QStringLiteral("Hours or Days in 1 pay period"), QStringLiteral("Hours or Days in 1 pay period")}},
              {QStringLiteral("Uurtarief"), {QStringLiteral("Hourly or Daily tariff"), QStringLiteral("Hour or Day Tariff")}},
              {QStringLiteral("Omskrywing"),
               {QStringLiteral("Brief Description of position"), QStringLiteral("Description")}}});
    return page;
}

QWidget *TFormIndiens::createBankBranchPanel(QWidget *parent)
{
    Panel25 = new QFrame(parent);
    Panel25->setObjectName(QStringLiteral("Panel25"));
    Panel25->setFrameShape(QFrame::Panel);
    // The panel lies over the pages, and a child widget does not paint a background by itself.
    // Without this the fields underneath would show through between its controls.
    Panel25->setAutoFillBackground(true);
    auto *l = new QGridLayout(Panel25);
    // The list starts out empty: no banks are added while the panel is built, so it has to be
    // filled before the panel is of use.
    ComboBox1 = new QComboBox(Panel25);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    Edit7 = new QLineEdit(Panel25);
    Edit7->setObjectName(QStringLiteral("Edit7"));
    BitBtn3 = button(Panel25, QStringLiteral("BitBtn3"), QStringLiteral("Fill"));
    BitBtn4 = button(Panel25, QStringLiteral("BitBtn4"), QStringLiteral("Cancel"));
    l->addWidget(new QLabel(QStringLiteral("Bank: "), Panel25), 0, 0);
    l->addWidget(ComboBox1, 0, 1);
    l->addWidget(new QLabel(QStringLiteral("Branch Code: "), Panel25), 1, 0);
    l->addWidget(Edit7, 1, 1);
    l->addWidget(ui::okCancelRow(BitBtn3, BitBtn4), 2, 0, 1, 2);
    // Hidden explicitly, since it would otherwise appear together with the form. No layout of the
    // form places it, so its position is a matter for the code that shows it.
    Panel25->setVisible(false);
    return Panel25;
}

QWidget *TFormIndiens::createFormatPanel(QWidget *parent)
{
    PanelFormat = new QFrame(parent);
    PanelFormat->setObjectName(QStringLiteral("PanelFormat"));
    PanelFormat->setFrameShape(QFrame::Panel);
    PanelFormat->setAutoFillBackground(true);
    auto *l = new QVBoxLayout(PanelFormat);
    // Kept in no member; after this function it can be reached through its object name. The text
    // is put in once, while the panel is built.
    auto *text = new QPlainTextEdit(PanelFormat);
    text->setObjectName(QStringLiteral("MemoFormat"));
    text->setReadOnly(true);
    // Keeps one line of the format description on one line of the screen, so that a long line
    // scrolls sideways instead of breaking and looking like two.
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    text->setPlainText(exchangeFormatText().join(QLatin1Char('\n')));
    // Room for about 100 average characters by 24 lines, taken from the font in use. With a
    // character width of 7 and a line spacing of 16 pixels that makes 700 by 384, from which the
    // frame and the scroll bars still take their share.
    text->setMinimumSize(text->fontMetrics().averageCharWidth() * 100, text->fontMetrics().lineSpacing() * 24);
    l->addWidget(text);
    Button1 = button(PanelFormat, QStringLiteral("Button1"), QStringLiteral("Okay"));
    l->addWidget(Button1);
    PanelFormat->setVisible(false);
    return PanelFormat;
}

}  // namespace kv::employees
