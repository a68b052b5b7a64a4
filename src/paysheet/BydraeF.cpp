/*
 * Prints the employer and employee contributions found in the pay sheets for a pair of accounts,
 * and provides the form where those pairs are kept. Button2Click takes the current pair,
 * contributionRows turns the pay sheets into rows, and contributionReport copies the rows into a
 * client data set and lays out the bands around it. The company record supplies both the ranges
 * that limit the rows and the texts of the heading. The two account lists work from a copy of the
 * chart made once, when the form is created.
 */
#include "paysheet/BydraeF.h"

#include "data/Globals.h"
#include "data/Unitdata.h"
#include "platform/report/Preview.h"
#include "platform/report/Report.h"
#include "platform/rtl/DateText.h"
#include "platform/rtl/NumberText.h"
#include "platform/rtl/Rounding.h"
#include "platform/store/ClientDataSet.h"
#include "platform/store/Table.h"
#include "platform/ui/ErrorDisplay.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <cmath>

namespace kv::paysheet {

using report::HAlign;
using report::VAlign;

namespace {

// A share below a cent either way counts as none.
constexpr double kNoShare = 0.01;

bool hasShare(double amount)
{
    return std::fabs(amount) >= kNoShare;
}

QString text(store::DataSet &ds, const char *field)
{
    return ds[QString::fromLatin1(field)].AsString();
}

// An account not filled in becomes 0, for which accountAmount returns 0. A pair with one side
// empty can therefore still be printed, with zeros in that column.
int pairAccount(store::DataSet &pairs, const char *field)
{
    return pairs[QString::fromLatin1(field)].IsNull() ? 0 : pairs[QString::fromLatin1(field)].AsInteger();
}

// The name and ID number of every employee, read through a cursor of its
// own: the pay-sheet form keeps the data module's employee table linked.
QHash<int, std::pair<QString, QString>> employeeNames(data::TFormdata &module)
{
    store::Table staff;
    // Takes the folder from Table12, so the names come from the same database the data module
    // works on.
    staff.SetDatabaseName(module.Table12->DatabaseName());
    staff.SetTableName(QStringLiteral("AANSTEL"));
    staff.Open();
    // The staff table is read through once, so contributionRows needs no search per pay sheet. If
    // a number occurs twice, the later record replaces the earlier one.
    QHash<int, std::pair<QString, QString>> names;
    for (staff.First(); !staff.Eof(); staff.Next())
        names.insert(staff[QStringLiteral("Nommer")].AsInteger(),
                     {text(staff, "Van & voorletters"), text(staff, "ID nommer")});
    return names;
}

// The company's print ranges of work group and number.
struct Ranges {
    QString firstGroup, lastGroup;
    int firstNumber = 0, lastNumber = 0;

    bool contains(store::DataSet &sheet) const
    {
        // Both ranges include their ends, and a sheet must lie in both. Work groups compare as
        // text, character by character, so "10" lies between "1" and "2"; employee numbers compare
        // as integers.
        const QString group = text(sheet, "Werkspan");
        const int number = sheet[QStringLiteral("Nommer")].AsInteger();
        return group >= firstGroup && group <= lastGroup && number >= firstNumber && number <= lastNumber;
    }
};

Ranges companyRanges(store::DataSet &company)
{
    // Fills Ranges by position, so this order must follow the order of its members.
    return {text(company, "BWspan"), text(company, "EWspan"), company[QStringLiteral("BKlok")].AsInteger(),
            company[QStringLiteral("EKlok")].AsInteger()};
}

// "R " and the amount in its shortest form.
QString rands(double amount)
{
    // There are no fixed decimals: 100 prints as "R 100".
    return QStringLiteral("R ") + rtl::FloatToStr(amount);
}

// A date that is not set gives an empty text, which leaves a gap in the heading's period instead
// of a false date.
QString dateText(store::DataSet &company, const char *field)
{
    const store::Field &f = company[QString::fromLatin1(field)];
    return f.IsNull() ? QString() : rtl::DateToStr(f.AsDateTime().date());
}

report::Font font(double size, bool bold = false)
{
    report::Font f;
    f.size = size;
    f.bold = bold;
    return f;
}

// The report's columns, left edge and width in millimetres.
struct Column {
    double left, width;
};
// Name ends at 70 where the ID begins, and the ID ends at 104, which leaves 16 mm free before
// Employer. The last column ends at 155 + 35 = 190, just what an upright A4 page leaves between
// margins of 10 mm. A wider column means moving those to its right.
constexpr Column kNumber{0, 14}, kName{14, 56}, kId{70, 34}, kEmployer{120, 35}, kEmployee{155, 35};

}  // namespace

// Maps an account number to its field in the pay sheet: 1 to 10 are Bedr1 to Bedr10, and 11 to 20
// are Bedrag1 to Bedrag10, so account 14 reads Bedrag4. Any other number, including the 0 of an
// empty pair field, gives 0.
double accountAmount(store::DataSet &paySheet, int account)
{
    if (account >= 1 && account <= 10)
        return paySheet[QStringLiteral("Bedr%1").arg(account)].AsFloat();
    if (account >= 11 && account <= 20)
        return paySheet[QStringLiteral("Bedrag%1").arg(account - 10)].AsFloat();
    return 0;
}

// Walks Table16 once and keeps the sheets that lie in the company's ranges, are marked as paid and
// carry a share for at least one of the two accounts. The rows keep the order of that walk.
std::vector<ContributionRow> contributionRows(data::TFormdata &module, int employerAccount, int employeeAccount)
{
    store::Table &company = *module.Tablemagt;
    store::OpenFor openCompany(company);
    const Ranges ranges = companyRanges(company);
    const auto names = employeeNames(module);
    store::Table &sheets = *module.Table16;
    store::OpenFor openSheets(sheets);
    std::vector<ContributionRow> rows;
    // Table16 is shared, so its position is noted here and restored after the loop. An empty table
    // has no record to mark, hence the optional.
    const std::optional<store::Bookmark> at =
        sheets.IsEmpty() ? std::nullopt : std::optional<store::Bookmark>(sheets.GetBookmark());
    {
        // Keeps bound controls from following the loop. The position is restored inside this same
        // block, so they see only the final record.
        store::ControlsOff off(sheets);
        for (sheets.First(); !sheets.Eof(); sheets.Next()) {
            if (!ranges.contains(sheets) || text(sheets, "Betaal") != QStringLiteral("Betaal"))
                continue;
            const double employer = accountAmount(sheets, employerAccount);
            const double employee = accountAmount(sheets, employeeAccount);
            // A sheet is dropped only when both sides are without a share: 50 from the employer
            // and 0 from the employee still makes a row.
            if (!hasShare(employer) && !hasShare(employee))
                continue;
            const int number = sheets[QStringLiteral("Nommer")].AsInteger();
            // An employee missing from the staff table gets an empty name and ID number. The row
            // is kept, so the totals still include the amounts.
            const auto name = names.value(number);
            rows.push_back({number, name.first, name.second, employer, employee});
        }
        // Checked first, because the marked record may no longer be there to return to.
        if (at && sheets.BookmarkValid(*at))
            sheets.GotoBookmark(*at);
    }
    return rows;
}

std::unique_ptr<report::Report> contributionReport(data::TFormdata &module, const QString &contribution,
                                                   const std::vector<ContributionRow> &rows,
                                                   store::ClientDataSet &dataSet)
{
    // The field names must agree with those used in the master band further down, which fetches
    // its columns by name.
    dataSet.FieldDefs()
        .field(QStringLiteral("Nommer"), store::FieldType::Integer)
        .str(QStringLiteral("Naam"), 50)
        .str(QStringLiteral("ID"), 30)
        .field(QStringLiteral("Employer"), store::FieldType::Float)
        .field(QStringLiteral("Employee"), store::FieldType::Float);
    dataSet.CreateDataSet();
    // The totals run over the whole report, in cents and their fractions.
    rtl::Currency employerTotal, employeeTotal;
    for (const ContributionRow &row : rows) {
        dataSet.Append();
        dataSet[QStringLiteral("Nommer")].SetAsInteger(row.number);
        dataSet[QStringLiteral("Naam")].SetAsString(row.name);
        dataSet[QStringLiteral("ID")].SetAsString(row.idNumber);
        dataSet[QStringLiteral("Employer")].SetAsFloat(row.employer);
        dataSet[QStringLiteral("Employee")].SetAsFloat(row.employee);
        dataSet.Post();
        // Each share is converted before it is added, so binary rounding errors do not pile up:
        // ten shares of 0.10 make exactly 1.
        employerTotal += rtl::ToCurrency(row.employer);
        employeeTotal += rtl::ToCurrency(row.employee);
    }
    // Appending has left the cursor on the last row; the data set is handed over standing on its
    // first.
    dataSet.First();

    store::Table &company = *module.Tablemagt;
    // Opened again here because the guard in contributionRows ended with that function. The
    // heading takes its texts as strings, so the preview does not need this table.
    store::OpenFor openCompany(company);
    auto layout = std::make_unique<report::Report>(QStringLiteral("FR_BydraeForm"));
    // The margins come before bandWidth is read, since the usable width depends on them.
    layout->page.margins = report::Margins::all(10);
    const double width = layout->page.bandWidth();

    report::Band &title = layout->addBand(report::BandKind::ReportTitle, 24);
    title.addText({0, 0, width, 8}, QStringLiteral("EMPLOYER AND EMPLOYEE CONTRIBUTIONS"))
        .setFont(font(14, true))
        .setAlignment(HAlign::Center);
    title.addText({0, 9, width, 6}, text(company, "FirmaNaam")).setFont(font(11, true)).setAlignment(HAlign::Center);
    title.addText({0, 16, width, 6},
                  QStringLiteral("Period: %1 to %2").arg(dateText(company, "BPerDatum"), dateText(company, "EPerDatum")))
        .setAlignment(HAlign::Center);

    report::Band &heads = layout->addBand(report::BandKind::ColumnHeader, 7);
    // One heading spans the number and name columns: 14 + 56 = 70 mm.
    heads.addText({kNumber.left, 0, kNumber.width + kName.width, 6}, QStringLiteral("Number, Name")).setFont(font(10, true));
    heads.addText({kId.left, 0, kId.width, 6}, QStringLiteral("ID Number")).setFont(font(10, true));
    // The name of the contribution goes in the gap between ID and Employer: 120 - 70 - 34 = 16 mm.
    heads.addText({kId.left + kId.width, 0, kEmployer.left - kId.left - kId.width, 6}, contribution)
        .setFont(font(10, true));
    heads.addText({kEmployer.left, 0, kEmployer.width, 6}, QStringLiteral("Employer"))
        .setFont(font(10, true))
        .setAlignment(HAlign::Right);
    heads.addText({kEmployee.left, 0, kEmployee.width, 6}, QStringLiteral("Employee"))
        .setFont(font(10, true))
        .setAlignment(HAlign::Right);
    heads.addHLine(0, 6.5, width);

    report::Band &data = layout->addMasterData(dataSet, 5);
    data.addField({kNumber.left, 0, kNumber.width, 5}, QStringLiteral("Nommer"));
    data.addField({kName.left, 0, kName.width, 5}, QStringLiteral("Naam"));
    data.addField({kId.left, 0, kId.width, 5}, QStringLiteral("ID"));
    // Both amount columns are built alike. The formatter changes only the printed text; the data
    // set keeps the plain number.
    for (const auto &[column, field] : {std::pair{kEmployer, "Employer"}, std::pair{kEmployee, "Employee"}})
        data.addField({column.left, 0, column.width, 5}, QString::fromLatin1(field))
            .setAlignment(HAlign::Right)
            .setFormatter([](const QVariant &value) { return rands(value.toDouble()); });

    report::Band &summary = layout->addBand(report::BandKind::Summary, 20);
    summary.addHLine(0, 0.5, width);
    // Writes one bold summary line, with the label free to run up to the Employer column. The
    // lines start at 1, 7 and 13 and are 5 high, so the last ends at 18, inside the band's 20.
    // Another line needs a higher band.
    const auto line = [&](double top, const QString &label, const QString &first, const QString &second) {
        summary.addText({0, top, kEmployer.left, 5}, label).setFont(font(10, true));
        summary.addText({kEmployer.left, top, kEmployer.width, 5}, first)
            .setFont(font(10, true))
            .setAlignment(HAlign::Right);
        if (!second.isEmpty())
            summary.addText({kEmployee.left, top, kEmployee.width, 5}, second)
                .setFont(font(10, true))
                .setAlignment(HAlign::Right);
    };
    line(1, QStringLiteral(" TOTAL "), rands(employerTotal.toDouble()), rands(employeeTotal.toDouble()));
    // The two totals are added as Currency and only then converted: 1200.50 and 600.25 give
    // 1800.75.
    line(7, QStringLiteral(" TOTAL AMOUNT PAYABLE"), QString(), rands((employerTotal + employeeTotal).toDouble()));
    // Counts rows and not distinct employees, so someone with two qualifying pay sheets counts
    // twice. A row with a share on one side only counts as well.
    line(13, QStringLiteral("NUMBER OF CONTRIBUTORS"), QString(), QString::number(rows.size()));

    report::Band &footer = layout->addBand(report::BandKind::PageFooter, 6);
    footer.addText({0, 0, width / 2, 5}, QStringLiteral("Page: [Page#]"));
    footer.addText({width / 2, 0, width / 2, 5}, QStringLiteral("Printed: [Date], [Time]")).setAlignment(HAlign::Right);
    return layout;
}

TBydraeForm::TBydraeForm(QWidget *parent) : ui::Form(parent)
{
    FormCreate();
}

TBydraeForm::~TBydraeForm() = default;

void TBydraeForm::fillAccounts()
{
    // A cursor of its own, so Table1 keeps its place, and a filter set on Table1 does not shorten
    // this list.
    store::Table chart;
    chart.SetDatabaseName(data::Formdata->Table1->DatabaseName());
    chart.SetTableName(QStringLiteral("REKENING"));
    chart.SetIndexName(QStringLiteral("numeries"));
    chart.Open();
    // The lists show number and description as one text, such as "12  Loans", which the chart has
    // no single field for, so it is composed here in memory. Accounts added to the chart later do
    // not appear until the form is created again.
    m_accounts = std::make_unique<store::ClientDataSet>();
    m_accounts->FieldDefs().field(QStringLiteral("No"), store::FieldType::Smallint).str(QStringLiteral("Account"), 30);
    m_accounts->CreateDataSet();
    for (chart.First(); !chart.Eof(); chart.Next()) {
        m_accounts->Append();
        (*m_accounts)[QStringLiteral("No")].SetAsInteger(chart[QStringLiteral("No")].AsInteger());
        (*m_accounts)[QStringLiteral("Account")].SetAsString(chart[QStringLiteral("No")].AsString() + QStringLiteral("  ") +
                                                             text(chart, "Beskrywing"));
        m_accounts->Post();
    }
    m_accounts->First();
    // The source gets a plain pointer, so m_accounts must stay alive for as long as the lists use
    // it.
    m_accountsSource.SetDataSet(m_accounts.get());
}

void TBydraeForm::FormCreate()
{
    // The accounts are copied and the pair table opened before createControls binds the lists and
    // the grid to them.
    fillAccounts();
    m_tables.open(*data::Formdata->BydraeTable);
    createControls();
}

void TBydraeForm::createControls()
{
    setObjectName(QStringLiteral("BydraeForm"));
    SetCaption(QStringLiteral("Contributions"));
    store::DataSource *pairs = data::Formdata->BydraeSource;
    Label1 = new QLabel(QStringLiteral("Employer account"), this);
    Label2 = new QLabel(QStringLiteral("Employee account"), this);
    // Builds a list that shows the Account text but stores the matching No in the given field of
    // the pair. The form is its parent and so deletes it.
    const auto accountList = [&](const char *field) {
        auto *list = new ui::DBLookupComboBox(this);
        list->SetDataSource(pairs);
        list->SetDataField(QString::fromLatin1(field));
        list->SetListSource(&m_accountsSource);
        list->SetKeyField(QStringLiteral("No"));
        list->SetListField(QStringLiteral("Account"));
        return list;
    };
    // Both lists, the grid and the navigator share BydraeSource, so a choice in a list changes the
    // pair on the grid's current row.
    DBLookupComboBox1 = accountList("Werkgewer Rekening");
    DBLookupComboBox2 = accountList("Werknemer Rekening");
    DBGrid1 = new ui::DBGrid(this);
    DBGrid1->SetDataSource(pairs);
    DBGrid1->SetColumns({{QStringLiteral("Beskrywing"), QStringLiteral("Description")},
                         {QStringLiteral("Werkgewer Rekening"), QStringLiteral("Employer")},
                         {QStringLiteral("Werknemer Rekening"), QStringLiteral("Employee")}});
    DBNavigator1 = new ui::DBNavigator(this);
    DBNavigator1->SetDataSource(pairs);
    DBNavigator1->SetVisibleButtons(ui::nbFirst | ui::nbPrior | ui::nbNext | ui::nbLast | ui::nbInsert |
                                    ui::nbDelete | ui::nbPost | ui::nbCancel);
    Button2 = new QPushButton(QStringLiteral("Print Contribution Report"), this);
    Button1 = new QPushButton(QStringLiteral("Done"), this);

    auto *lists = new QGridLayout;
    lists->addWidget(Label1, 0, 0);
    lists->addWidget(Label2, 0, 1);
    lists->addWidget(DBLookupComboBox1, 1, 0);
    lists->addWidget(DBLookupComboBox2, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(DBNavigator1);
    buttons->addStretch();
    buttons->addWidget(Button2);
    buttons->addWidget(Button1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(lists);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);
    resize(560, 380);

    ui::connectGuarded(Button1, &QPushButton::clicked, this, &TBydraeForm::Button1Click);
    ui::connectGuarded(Button2, &QPushButton::clicked, this, &TBydraeForm::Button2Click);
}

void TBydraeForm::Button1Click()
{
    SetModalResult(ui::mrOk);
}

// With no pair in the list there is nothing to print.
void TBydraeForm::Button2Click()
{
    store::Table &pairs = *data::Formdata->BydraeTable;
    // Settles a pair still being typed first, so that the emptiness test and the report work with
    // what is on screen.
    pairs.CheckBrowseMode();
    if (pairs.IsEmpty())
        return;
    data::TFormdata &module = *data::Formdata;
    // Finding no rows does not stop the report: the preview then opens with totals of "R 0" and 0
    // contributors.
    const auto rows =
        contributionRows(module, pairAccount(pairs, "Werkgewer Rekening"), pairAccount(pairs, "Werknemer Rekening"));
    // Declared before the layout on purpose: locals are destroyed in reverse order, so the report,
    // whose master band refers to this data set, goes first. Both must live until ShowPreview
    // returns.
    store::ClientDataSet dataSet;
    const auto layout = contributionReport(module, text(pairs, "Beskrywing"), rows, dataSet);
    report::ShowPreview(*layout, this);
}

}  // namespace kv::paysheet
