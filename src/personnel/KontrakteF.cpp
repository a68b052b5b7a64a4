/*
 * Lets the user edit duties, benefits and contract paragraphs and prints the service contract of
 * the current employee. The form opens its tables before creating its controls and closes them
 * once, from done() or else from the destructor. Printing posts pending edits, fills a one-row
 * record in memory, builds the layout from that record and the tables, and shows the preview. Most
 * heading texts are copied while the layout is built, but the paragraphs and the identity and
 * commencement lines stay bound to their data sets, so these must outlive the preview.
 */
#include "personnel/KontrakteF.h"

#include "data/Unitdata.h"
#include "personnel/PersonnelControls.h"
#include "platform/report/Preview.h"
#include "platform/report/Report.h"
#include "platform/rtl/NumberText.h"
#include "platform/store/ClientDataSet.h"
#include "platform/store/Table.h"
#include "platform/ui/ErrorDisplay.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

namespace kv::personnel {

using report::HAlign;
using report::RectMm;

namespace {

// Height in mm of a heading line; Lines moves down by this much for each one.
constexpr double kLine = 6;
constexpr double kCharWidth = 1.9;  // mm, an average character at 10 points
// Height in mm of a line of paragraph text, closer set than the headings. Together with kCharWidth
// it decides how high a paragraph block becomes, so both have to suit the 10-point font used
// there.
constexpr double kTextLine = 4.6;

using data::fd;

// Used for opening and for closing, so the two cannot drift apart. It reads the data module, which
// has to exist at the time of the call.
std::vector<store::Table *> contractTables()
{
    return {fd().Tablemagt, fd().Table10, fd().Table12, fd().Table56, fd().Table30, fd().Table54, fd().Table55};
}

// Reads the table's current row at the moment of the call; a text taken this way does not follow
// later moves of the cursor.
QString text(store::Table &t, const char *field)
{
    return t.FieldByName(QString::fromLatin1(field)).AsString();
}

report::Font font(double size, bool bold = false)
{
    report::Font f;
    f.size = size;
    f.bold = bold;
    return f;
}

// The title band's lines, top to bottom, each placed below the last.
class Lines {
public:
    Lines(report::Band &band, double width) : m_band(band), m_width(width) {}

    // Places one full-width line and moves on. The gap is extra space above it: at 12 mm with a
    // gap of 6 the line starts at 18 and the next one at 24. The returned item lets the caller
    // change what was set here, such as the font.
    report::Item &add(const QString &value, HAlign align = HAlign::Left, bool bold = false, double gap = 0)
    {
        m_top += gap;
        // The value is captured by copy because the expression is evaluated when the report is
        // prepared, long after the caller's string is gone.
        report::Item &item =
            m_band.addExpression({0, m_top, m_width, kLine}, [value](report::Context &) { return value; });
        item.setFont(font(10, bold)).setAlignment(align);
        m_top += kLine;
        return item;
    }
    // Unlike add(), this binds the line to a field, whose value is fetched from the data set
    // during preparation. The item carries the field's name.
    report::Item &field(const QString &name, store::DataSet &ds, HAlign align = HAlign::Center)
    {
        report::Item &item = m_band.addField({0, m_top, m_width, kLine}, name, &ds);
        item.setName(name).setFont(font(10)).setAlignment(align);
        m_top += kLine;
        return item;
    }
    // Label and value share one line, the label in the first 60 mm and the value in the rest, so
    // the position moves down only once.
    void labelled(const QString &label, const QString &value)
    {
        m_band.addExpression({0, m_top, 60, kLine}, [label](report::Context &) { return label; }).setFont(font(10));
        m_band.addExpression({60, m_top, m_width - 60, kLine}, [value](report::Context &) { return value; })
            .setFont(font(10));
        m_top += kLine;
    }
    // The space used so far, gaps included; addHead() sizes its band with it after the last line.
    double height() const { return m_top; }

private:
    report::Band &m_band;
    double m_width;
    double m_top = 0;
};

// Writes the parties, the identity and commencement lines, the terms and the duty. Company,
// employee and payment are read here and now, so the tables must stand on the right rows and the
// record must be filled before the call.
void addHead(report::Report &layout, data::TFormdata &module, store::ClientDataSet &record)
{
    store::Table &company = *module.Tablemagt;
    store::Table &employee = *module.Table12;
    const double width = layout.page.bandWidth();
    // The band starts with height 0, since its height is known only when all lines are in.
    report::Band &title = layout.addBand(report::BandKind::ReportTitle, 0);
    Lines lines(title, width);
    // add() has already set 10 points; the chained call replaces that with the larger title font.
    lines.add(QStringLiteral("SERVICE CONTRACT"), HAlign::Center, true).setFont(font(14, true));
    lines.add(QStringLiteral("AGREEMENT ENTERED INTO BETWEEN"), HAlign::Center, true, kLine);
    lines.add(text(company, "FirmaNaam"), HAlign::Left, true, kLine);
    lines.add(QStringLiteral("(hereinafter referred to as the employer)"));
    lines.add(text(company, "Adreslyn1"));
    lines.add(text(company, "Adreslyn2"));
    lines.add(QStringLiteral("AND"), HAlign::Center, true, kLine);
    lines.add(text(employee, "Van & voorletters"), HAlign::Left, true, kLine);
    lines.add(QStringLiteral("(hereinafter referred to as the employee)"));
    lines.add(text(employee, "Posadreslyn1"));
    lines.add(text(employee, "Posadreslyn2"));
    lines.add(QString(), HAlign::Left, false, 0);
    // These two lines refer to the record itself instead of holding a copy of its text.
    lines.field(QStringLiteral("IDLabel"), record);
    lines.field(QStringLiteral("WatInLabelPrint"), record);
    lines.add(QStringLiteral(" The employee agrees to accept the payment and advantages as stated in the following "
                             "paragraph:"),
              HAlign::Left, false, kLine);
    lines.labelled(QStringLiteral(" Work period:"), text(company, "BetaalPeriode"));
    // With a comma for thousands and a point for decimals, a payment of 1234.5 prints as 1,234.50.
    lines.labelled(QStringLiteral(" Payment per work period:"),
                   rtl::FormatFloat(QStringLiteral("#,##0.00"), record.FieldByName(QStringLiteral("Label11")).AsFloat()));
    lines.labelled(QStringLiteral(" Method of payment:"), text(employee, "Betaalmetode"));
    lines.labelled(QStringLiteral(" Days leave per period:"),
                   rtl::FloatToStr(employee.FieldByName(QStringLiteral("Verlofinkrement")).AsFloat()));
    lines.add(QStringLiteral("TASKS AND RESPONSIBILITIES"), HAlign::Center, true, kLine);
    store::Table &duties = *module.Table56;
    // Prints the duty on the current row of Table56. Active() is tested first, so a closed table
    // is not asked whether it is empty; in both cases the line stays blank.
    lines.add(duties.Active() && !duties.IsEmpty() ? text(duties, "Plig") : QString(), HAlign::Center);
    // One more line height keeps the first paragraph clear of the duty.
    title.height = lines.height() + kLine;
}

// One block per paragraph: its number and heading, then its text on the
// full width, as high as the text needs.
void addParagraphs(report::Report &layout, data::TFormdata &module)
{
    const double width = layout.page.bandWidth();
    store::Table &paragraphs = *module.Table55;
    // The block repeats for the rows of Table55. The height given here is provisional, as
    // beforePrint replaces it for each paragraph.
    report::Band &block = layout.addMasterData(paragraphs, 2 * kLine);
    block.addField({0, 1, 15, kLine}, QStringLiteral("No")).setName(QStringLiteral("No")).setFont(font(10, true));
    block.addField({15, 1, width - 15, kLine}, QStringLiteral("Afdeling"))
        .setName(QStringLiteral("Afdeling"))
        .setFont(font(10, true));
    // The name matters: beforePrint finds this item by it to set its height. The word wrap makes
    // use of that height.
    block.addField({0, 1 + kLine, width, kTextLine}, QStringLiteral("Paragraaf"))
        .setName(QStringLiteral("Paragraaf"))
        .setFont(font(10))
        .setWordWrap();
    // Estimates the lines from the character count. At a width of 180 mm, 94 characters fit on a
    // line; a paragraph of 200 characters with one line break counts as 3 + 1 lines, so the text
    // gets 18.4 mm and the band 27.4 mm. The width is captured by copy because the function has
    // returned by the time this runs.
    block.beforePrint = [width](report::Band &band, report::Context &ctx) {
        const QString paragraph = ctx.value(QStringLiteral("Paragraaf")).toString();
        // At least one character per line, so that a very narrow band cannot lead to a division by
        // zero.
        const double perLine = std::max(1.0, std::floor(width / kCharWidth));
        // Each line break adds a line to make up for the partly filled line it ends. An empty
        // paragraph still takes one line.
        const double lines = std::max(1.0, std::ceil(paragraph.size() / perLine) + paragraph.count(QLatin1Char('\n')));
        // Item and band are set together: the item alone would run out of its band, the band alone
        // would leave the text at one line.
        band.item(QStringLiteral("Paragraaf")).rect.height = lines * kTextLine;
        band.height = 1 + kLine + lines * kTextLine + 2;
    };
}

// Draws the signature lines with their captions in two columns, in a band that follows the
// paragraphs. The band has room for three rows of 14 mm.
void addSignatures(report::Report &layout)
{
    const double width = layout.page.bandWidth();
    report::Band &footer = layout.addBand(report::BandKind::Summary, 3 * 14);
    const QStringList captions{"Employer", "Employee", "Witness 1", "Witness 2", "Date"};
    const double column = width / 2;
    // The remainder picks the column and the whole quotient the row. Witness 2, with i = 3, comes
    // in the right column at 14 + 8 = 22 mm; Date, with i = 4, on the left at 36 mm, its caption
    // ending at 41.5 of the 42 mm. A sixth caption would still fit, a seventh needs a higher band.
    for (int i = 0; i < captions.size(); ++i) {
        const double left = (i % 2) * column;
        const double top = (i / 2) * 14 + 8;
        footer.addHLine(left + 5, top, column - 15);
        footer.addText({left + 5, top + 0.5, column - 15, 5}, captions[i]).setFont(font(9));
    }
}

}  // namespace

// The identity number goes before the passport number when both are filled in. Mind the order of
// the parameters, which is the other way round.
QString contractIdentityLine(const QString &passport, const QString &id)
{
    if (!id.isEmpty())
        return QStringLiteral("Identity Number : ") + id;
    if (!passport.isEmpty())
        return QStringLiteral("Passport Number : ") + passport;
    return QStringLiteral("No Identity/Passport Number");
}

// The three parts go in as typed: 1ste, Maart and 2006 give "Commencing on the 1ste day of Maart
// in the year 2006." One arg() call with all three replaces them in a single pass, so a percent
// sign and digit typed by the user are not taken for a placeholder.
QString contractCommencementLine(const QString &day, const QString &month, const QString &year)
{
    return QStringLiteral("Commencing on the %1 day of %2 in the year %3.").arg(day, month, year);
}

// Fills the record from the current row of Table12 and the three date texts. It must run before
// contractLayout(), which reads the payment from it while building.
void fillContractRecord(data::TFormdata &module, store::ClientDataSet &record, const QString &day,
                        const QString &month, const QString &year)
{
    // The fields are defined once; a record that is already open keeps its structure and is only
    // refilled.
    if (!record.Active()) {
        record.SetName(QStringLiteral("CDS_Contract"));
        record.FieldDefs()
            .str(QStringLiteral("WatInLabelPrint"), 200)
            .str(QStringLiteral("IDLabel"), 100)
            .field(QStringLiteral("Label11"), store::FieldType::Float);
        record.CreateDataSet();
    }
    store::Table &employee = *module.Table12;
    // Appending only when the record is empty keeps it at one row, however often it is filled.
    record.IsEmpty() ? record.Append() : record.Edit();
    record.FieldByName(QStringLiteral("IDLabel"))
        .SetAsString(contractIdentityLine(text(employee, "Paspoortno"), text(employee, "ID nommer")));
    // The payment per work period is the hourly rate times the working hours: 50.00 for 45 hours
    // gives 2250.00.
    record.FieldByName(QStringLiteral("Label11"))
        .SetAsFloat(employee.FieldByName(QStringLiteral("Uurtarief")).AsFloat()
                    * employee.FieldByName(QStringLiteral("Werksure")).AsFloat());
    record.FieldByName(QStringLiteral("WatInLabelPrint")).SetAsString(contractCommencementLine(day, month, year));
    record.Post();
}

// Puts the contract together in printing order: heading, paragraphs, signatures. The layout keeps
// references to the record and to the module's tables, so the caller has to keep both until it is
// finished with the layout.
std::unique_ptr<report::Report> contractLayout(data::TFormdata &module, store::ClientDataSet &record)
{
    auto layout = std::make_unique<report::Report>(QStringLiteral("Service contract"));
    // The margins are set first because each part takes its item widths from bandWidth(); changed
    // afterwards, they would leave the items at the old width.
    layout->page.margins = report::Margins::all(10);
    addHead(*layout, module, record);
    addParagraphs(*layout, module);
    addSignatures(*layout);
    return layout;
}

// FormShow() runs first, so the controls are bound to sources whose tables are open.
TKontrakteForm::TKontrakteForm(QWidget *parent) : ui::Form(parent)
{
    FormShow();
    createControls();
}

// Closes the tables for a form that goes away without passing through done().
TKontrakteForm::~TKontrakteForm()
{
    if (!m_hidden)
        ui::guarded(this, [this] { FormHide(); });
}

// The employee table is released from its master before opening, so the list is not limited to the
// employees of one master row. The company table is put on its first record, from which the
// contract takes the employer.
void TKontrakteForm::FormShow()
{
    fd().Table12->SetMasterSource(nullptr);
    openTables(contractTables());
    fd().Tablemagt->First();
}

// Marked as hidden before closing, so that a failure is not followed by a second attempt in the
// destructor. Without the data module there are no tables to reach.
void TKontrakteForm::FormHide()
{
    m_hidden = true;
    if (data::Formdata)
        closeTables(contractTables());
}

// Closes the tables while the form still exists as a whole, then lets the base class finish; the
// flag makes the destructor skip the same step.
void TKontrakteForm::done(int result)
{
    if (!m_hidden)
        ui::guarded(this, [this] { FormHide(); });
    ui::Form::done(result);
}

// The staff grid, the benefits memo and two navigators share DataSource12, so the memo shows the
// benefits of the employee selected in the grid. The contracts page uses the same source: an
// employee chosen on one page is also the current one on the other.
QWidget *TKontrakteForm::createDutiesPage()
{
    store::DataSource *staff = fd().DataSource12;
    DBGrid1 = grid(nullptr, QStringLiteral("DBGrid1"), staff,
                   {{QStringLiteral("Van & voorletters"), QStringLiteral("Surname and initials")},
                    {QStringLiteral("Taalvoorkeur"), QStringLiteral("Language")}},
                   true);
    DBGrid1->SetRowSelect(true);
    DBMemo1 = dbMemo(nullptr, QStringLiteral("DBMemo1"), staff, QStringLiteral("Voordele"));
    DBGrid2 = grid(nullptr, QStringLiteral("DBGrid2"), fd().DataSource56, {{QStringLiteral("Plig"), QStringLiteral("Duty")}},
                   false);
    DBGrid2->setColumnWidth(0, DBGrid2->fontMetrics().averageCharWidth() * 55);
    auto *top = new QHBoxLayout;
    auto *people = new QVBoxLayout;
    people->addWidget(DBGrid1, 1);
    people->addWidget(navigator(nullptr, QStringLiteral("DBNavigator1"), staff, kBrowse), 0, Qt::AlignLeft);
    auto *benefits = new QVBoxLayout;
    benefits->addWidget(new QLabel(QStringLiteral("Benefits")));
    benefits->addWidget(DBMemo1, 1);
    // The benefits are the employee's: this pair stores or drops their change.
    benefits->addWidget(navigator(nullptr, QStringLiteral("DBNavigator2"), staff, ui::nbPost | ui::nbCancel), 0,
                        Qt::AlignLeft);
    top->addLayout(people, 1);
    top->addLayout(benefits, 1);
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(top, 1);
    layout->addWidget(DBGrid2, 1);
    layout->addWidget(navigator(nullptr, QStringLiteral("DBNavigator3"), fd().DataSource56, kAllButtons), 0,
                      Qt::AlignLeft);
    return page;
}

// The employee selected here is the one whose contract is printed. DBGrid6 and DBMemo2 share
// DataSource55, so the memo edits the text of the paragraph selected in the grid.
QWidget *TKontrakteForm::createContractsPage()
{
    store::DataSource *staff = fd().DataSource12;
    DBGrid3 = grid(nullptr, QStringLiteral("DBGrid3"), staff,
                   {{QStringLiteral("Van & voorletters"), QStringLiteral("Surname and initials")},
                    {QStringLiteral("Taalvoorkeur"), QStringLiteral("Language")}},
                   true);
    DBGrid3->SetRowSelect(true);
    DBGrid4 = grid(nullptr, QStringLiteral("DBGrid4"), fd().DataSource30, {{QStringLiteral("SoortDK"), QStringLiteral("Type")}},
                   false);
    DBGrid5 = grid(nullptr, QStringLiteral("DBGrid5"), fd().DataSource54, {{QStringLiteral("Taal"), QStringLiteral("Language")}},
                   false);
    DBGrid6 = grid(nullptr, QStringLiteral("DBGrid6"), fd().DataSource55,
                   {{QStringLiteral("No"), QStringLiteral("No")}, {QStringLiteral("Afdeling"), QStringLiteral("Section")}},
                   false);
    DBGrid6->setColumnWidth(1, DBGrid6->fontMetrics().averageCharWidth() * 40);
    DBMemo2 = dbMemo(nullptr, QStringLiteral("DBMemo2"), fd().DataSource55, QStringLiteral("Paragraaf"));
    // Day, month and year are free text with preset values; they are printed exactly as they
    // stand, with no check that they form a date.
    EditDay = new QLineEdit(QString::fromUtf8("1ste"));
    EditDay->setObjectName(QStringLiteral("EditDay"));
    EditMonth = new QLineEdit(QStringLiteral("Maart"));
    EditMonth->setObjectName(QStringLiteral("EditMonth"));
    EditYear = new QLineEdit(QStringLiteral("2006"));
    EditYear->setObjectName(QStringLiteral("EditYear"));
    BitBtnPrint = button(nullptr, QStringLiteral("BitBtnPrint"), QStringLiteral("Print"));

    auto *people = new QVBoxLayout;
    people->addWidget(DBGrid3, 1);
    people->addWidget(navigator(nullptr, QStringLiteral("DBNavigator4"), staff, kBrowse), 0, Qt::AlignLeft);
    auto *types = new QVBoxLayout;
    types->addWidget(DBGrid4, 1);
    types->addWidget(navigator(nullptr, QStringLiteral("DBNavigator5"), fd().DataSource30,
                               ui::nbPrior | ui::nbNext | ui::nbInsert | ui::nbDelete | ui::nbPost | ui::nbCancel),
                     0, Qt::AlignLeft);
    auto *languages = new QVBoxLayout;
    languages->addWidget(DBGrid5, 1);
    languages->addWidget(navigator(nullptr, QStringLiteral("DBNavigator6"), fd().DataSource54,
                                   kBrowse | ui::nbDelete | ui::nbPost | ui::nbCancel),
                         0, Qt::AlignLeft);
    auto *top = new QHBoxLayout;
    top->addLayout(people, 2);
    top->addLayout(types, 1);
    top->addLayout(languages, 1);
    auto *paragraphs = new QVBoxLayout;
    paragraphs->addWidget(DBGrid6, 1);
    paragraphs->addWidget(navigator(nullptr, QStringLiteral("DBNavigator7"), fd().DataSource55, kAllButtons), 0,
                          Qt::AlignLeft);
    auto *date = new QGridLayout;
    date->addWidget(new QLabel(QStringLiteral("Day")), 0, 0);
    date->addWidget(EditDay, 0, 1);
    date->addWidget(new QLabel(QStringLiteral("Month")), 1, 0);
    date->addWidget(EditMonth, 1, 1);
    date->addWidget(new QLabel(QStringLiteral("Year")), 2, 0);
    date->addWidget(EditYear, 2, 1);
    date->addWidget(BitBtnPrint, 3, 1);
    // The empty row below the button takes up the spare height, which keeps the date fields
    // together at the top.
    date->setRowStretch(4, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addLayout(paragraphs, 2);
    bottom->addWidget(DBMemo2, 2);
    bottom->addLayout(date);
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(top, 1);
    layout->addLayout(bottom, 1);
    return page;
}

void TKontrakteForm::createControls()
{
    setObjectName(QStringLiteral("KontrakteForm"));
    SetCaption(QStringLiteral("Service contracts"));
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->addTab(createDutiesPage(), QStringLiteral("Duties and responsibilities"));
    PageControl1->addTab(createContractsPage(), QStringLiteral("Service contracts"));
    PageControl1->setCurrentIndex(0);
    BitBtnDone = button(this, QStringLiteral("BitBtnDone"), QStringLiteral("Done"));
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(BitBtnDone);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1, 1);
    layout->addLayout(bottom);
    resize(960, 640);
    // Connected last, since BitBtnPrint exists only after createContractsPage() has run.
    ui::connectGuarded(BitBtnPrint, &QPushButton::clicked, this, &TKontrakteForm::PrintClick);
    ui::connectGuarded(BitBtnDone, &QPushButton::clicked, this, [this] { SetModalResult(ui::mrOk); });
}

// Edits still open in the employee or paragraph table are posted first, so that the contract
// prints what is on the screen.
void TKontrakteForm::PrintClick()
{
    for (store::Table *t : {fd().Table12, fd().Table55})
        if (t->State() != store::DataSetState::Browse)
            t->Post();
    // A new record for each print, declared before the layout so that it is destroyed after it.
    // The layout refers to it, so it has to last until ShowPreview() returns.
    store::ClientDataSet record;
    fillContractRecord(fd(), record, EditDay->text(), EditMonth->text(), EditYear->text());
    const auto layout = contractLayout(fd(), record);
    report::ShowPreview(*layout, this);
}

}  // namespace kv::personnel
