#include "payrun/PaysheetHistory.h"

#include "data/Money.h"
#include "data/PeriodDates.h"
#include "data/Unitdata.h"
#include "platform/report/Report.h"
#include "platform/rtl/Errors.h"
#include "platform/rtl/NumberParse.h"
#include "platform/rtl/NumberText.h"
#include "platform/rtl/TextFile.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Database.h"
#include "platform/store/Table.h"

namespace kv::payrun {

using store::Table;

namespace {

const QString kPaid = QStringLiteral("Betaal");
constexpr int kEarningSlots = 10;
constexpr int kUifAccount = 12;
constexpr int kExportWidth = 10;

bool editing(const Table &t)
{
    return t.State() == store::DataSetState::Edit || t.State() == store::DataSetState::Insert;
}

// Walks the cursor's view from the first row in one transaction with the
// controls still; an edit an error left open is cancelled, and the cursor
// goes back to its first row.
template <typename Visit>
int walkInTransaction(Table &posted, const std::function<void()> &step, Visit visit)
{
    store::OpenFor open(posted);
    posted.DisableControls();
    store::Transaction transaction(posted.database());
    int changed = 0;
    try {
        for (posted.First(); !posted.Eof(); posted.Next()) {
            if (step)
                step();
            if (visit(posted))
                ++changed;
        }
        transaction.commit();
    } catch (...) {
        if (editing(posted))
            posted.Cancel();
        posted.EnableControls();
        throw;
    }
    posted.First();
    posted.EnableControls();
    return changed;
}

QString text(Table &t, const char *field)
{
    return t.FieldByName(QString::fromLatin1(field)).AsString();
}

double number(Table &t, const QString &field)
{
    return t.FieldByName(field).AsFloat();
}

// "%10.2f" with a point on every computer.
QString amountText(double amount)
{
    return QString::asprintf("%*.2f", kExportWidth, amount);
}

QString exportName(const QString &name)
{
    static const QString formulaStarts = QStringLiteral("=+-@");
    const bool formula = !name.isEmpty() && formulaStarts.contains(name.front());
    return rtl::CsvField(formula ? QLatin1Char('\'') + name : name);
}

// The summary of earnings: a row of type 8 points high, the headings three
// such lines (a slot's description wraps), the amount columns wide enough
// for seven-figure amounts.
constexpr double kRow = 5;
constexpr double kHeadingHeight = 10;
constexpr double kNumberWidth = 10;
constexpr double kNameWidth = 50;
constexpr double kAmountWidth = 18.5;
constexpr int kAmountColumns = kEarningSlots + 2;  // the slots, gross and cash portion
const QString kHistoryMoney = QStringLiteral("#,##0.00");

using report::Item;

// The earnings of the slots, the gross and the cash portion: the fields of
// the amount columns in their order.
QStringList summedFields()
{
    QStringList fields;
    for (int n = 1; n <= kEarningSlots; ++n)
        fields << QStringLiteral("Bedr") + QString::number(n);
    return fields << QStringLiteral("Totverd") << QStringLiteral("Kontver");
}

report::RectMm amountCell(int column, double top, double height)
{
    return {kNumberWidth + kNameWidth + kAmountWidth * column, top, kAmountWidth, height};
}

Item &inTable(Item &item, report::HAlign align)
{
    report::Font font;
    font.size = 8;
    return item.setFont(font).setAlignment(align, report::VAlign::Bottom);
}

// The headings of the amount columns: each slot's description on the
// posted pay sheet that is current when the report is asked for, "Gross"
// and "Cash Portion".
QStringList amountHeadings(Table &posted)
{
    QStringList headings;
    for (int n = 1; n <= kEarningSlots; ++n)
        headings << posted.FieldByName(QStringLiteral("Beskr%1").arg(n)).AsString();
    return headings << QStringLiteral("Gross") << QStringLiteral("Cash Portion");
}

// The headings at `top`, each over its column; a long one wraps onto the
// lines above. They are values, so that a bracket in a description is
// printed as it stands.
void addAmountHeadings(report::Band &band, double top, const QStringList &headings)
{
    for (int column = 0; column < kAmountColumns; ++column) {
        const QVariant heading = headings[column];
        const auto value = [heading](report::Context &) { return heading; };
        inTable(band.addExpression(amountCell(column, top, kHeadingHeight), value), report::HAlign::Right)
            .setWordWrap();
    }
}

}  // namespace

std::optional<int> employeeNumber(const QString &text)
{
    int number = 0;
    if (!rtl::TryStrToInt(text.trimmed(), number))
        return std::nullopt;
    return number;
}

QString toggledUifStatus(const QString &status)
{
    if (status == kUnregistered)
        return kRegistered;
    if (status == kRegistered)
        return kUnregistered;
    return status;
}

int markUifStatus(Table &posted, const QString &status, const std::function<void()> &step)
{
    return walkInTransaction(posted, step, [&status](Table &row) {
        if (text(row, "Betaal") != kPaid)
            return false;
        row.Edit();
        row.FieldByName(QStringLiteral("WVF")).SetAsString(status);
        row.Post();
        return true;
    });
}

UifRates uifRates(data::TFormdata &module)
{
    Table &chart = *module.Table1;
    store::OpenFor openChart(chart), openCompany(*module.Tablemagt);
    UifRates rates;
    std::optional<double> monthlyCeiling;
    for (chart.First(); !chart.Eof(); chart.Next()) {
        const int account = chart.FieldByName(QStringLiteral("No")).AsInteger();
        if (account >= 1 && account <= kEarningSlots)
            rates.rates[account - 1] = number(chart, QStringLiteral("WVF"));
        else if (account == kUifAccount)
            monthlyCeiling = number(chart, QStringLiteral("Plafon"));
    }
    if (!monthlyCeiling)
        throw DataSetError(QStringLiteral("The chart of accounts has no account 12 (UIF): its ceiling is needed to "
                                          "recalculate the UIF. Nothing was changed."));
    module.Tablemagt->First();
    const QString frequency = module.Tablemagt->FieldByName(QStringLiteral("BetaalPeriode")).AsString();
    const double months = data::monthsPerPeriod(frequency);
    if (months == 0)
        throw DataSetError(QStringLiteral("The pay frequency \"%1\" of the company is not known, so the UIF ceiling "
                                          "cannot be scaled to it. Nothing was changed.")
                               .arg(frequency));
    rates.ceiling = data::RoundToCents(*monthlyCeiling * months);
    return rates;
}

int recalculateUif(Table &posted, const UifRates &rates, const std::function<void()> &step)
{
    return walkInTransaction(posted, step, [&rates](Table &row) {
        if (text(row, "WVF") != kRegistered || text(row, "Betaal") != kPaid)
            return false;
        long double gross = 0;
        long double uif = 0;
        for (int n = 1; n <= kEarningSlots; ++n) {
            const double earning = number(row, QStringLiteral("Bedr") + QString::number(n));
            gross += earning;
            uif += earning * rates.rates[n - 1] / 100;
        }
        row.Edit();
        if (static_cast<double>(gross) > rates.ceiling) {
            row.FieldByName(QStringLiteral("Bedrag2")).SetAsCurrency(data::RoundToCents(rates.ceiling / 100));
        } else {
            row.FieldByName(QStringLiteral("Opmerking"))
                .SetAsString(kUifEditedRemark + rtl::FloatToStr(number(row, QStringLiteral("Bedrag2"))));
            row.FieldByName(QStringLiteral("Bedrag2")).SetAsCurrency(data::RoundToCents(static_cast<double>(uif)));
        }
        row.Post();
        return true;
    });
}

QStringList historyExportLines(Table &posted, const std::function<void()> &step)
{
    QStringList lines{QStringLiteral("EXPORT DATA FROM KOVALDI"),
                      QStringLiteral("Period,Number,Name,Surname,Gross,UIF,PAYE,SDL")};
    store::OpenFor open(posted);
    posted.DisableControls();
    for (posted.First(); !posted.Eof(); posted.Next()) {
        if (step)
            step();
        const QString name = exportName(text(posted, "Naam"));
        lines << QStringList{QString::number(posted.FieldByName(QStringLiteral("Periode")).AsInteger()),
                             QString::number(posted.FieldByName(QStringLiteral("Nommer")).AsInteger()),
                             name,
                             name,
                             amountText(number(posted, QStringLiteral("Totverd"))),
                             amountText(number(posted, QStringLiteral("Bedrag2"))),
                             amountText(number(posted, QStringLiteral("Bedrag1"))),
                             amountText(number(posted, QStringLiteral("SDLAmount")))}
                     .join(QLatin1Char(','));
    }
    posted.First();
    posted.EnableControls();
    return lines;
}

report::Document historySummary(data::TFormdata &module, Table &posted, const QString &workgroup)
{
    using report::BandKind;
    using report::HAlign;
    Table &company = *module.Tablemagt;
    store::OpenFor openCompany(company), openPosted(posted);
    company.First();
    report::Report layout(QStringLiteral("FR_PayRep"));
    layout.page.orientation = report::Orientation::Landscape;
    layout.page.margins = {5, 10, 5, 10};
    const double width = layout.page.bandWidth();
    report::Band &title = layout.addBand(BandKind::ReportTitle, 3 * kRow);
    title.addText({0, 0, width, kRow}, QStringLiteral("REPORT : SUMMARY EARNINGS")).setAlignment(HAlign::Center);
    title.addText({0, kRow, width / 2, kRow}, company.FieldByName(QStringLiteral("FirmaNaam")).AsString());
    title.addText(
        {width / 2, kRow, width / 2, kRow},
        QStringLiteral("Period Nr : %1 To %2")
            .arg(company.FieldByName(QStringLiteral("BPerDatum")).AsDate().toString(QStringLiteral("yyyy/MM/dd")),
                 company.FieldByName(QStringLiteral("EPerDatum")).AsDate().toString(QStringLiteral("yyyy/MM/dd"))));
    title.addText({0, 2 * kRow, width, kRow}, workgroup).setName(QStringLiteral("Workgroup"));

    const QStringList headings = amountHeadings(posted);
    report::Band &header = layout.addBand(BandKind::PageHeader, kHeadingHeight);
    inTable(header.addText({0, 0, kNumberWidth, kHeadingHeight}, QStringLiteral("Nr")), HAlign::Left);
    inTable(header.addText({kNumberWidth, 0, kNameWidth, kHeadingHeight}, QStringLiteral("Name")), HAlign::Left);
    addAmountHeadings(header, 0, headings);

    report::Band &line = layout.addMasterData(posted, kRow);
    line.filter = [](report::Context &context) { return context.value(QStringLiteral("Betaal")).toString() == kPaid; };
    inTable(line.addField({0, 0, kNumberWidth, kRow}, QStringLiteral("Nommer")), HAlign::Left);
    inTable(line.addField({kNumberWidth, 0, kNameWidth, kRow}, QStringLiteral("Naam")), HAlign::Left);
    const QStringList summed = summedFields();
    for (int column = 0; column < kAmountColumns; ++column)
        inTable(line.addField(amountCell(column, 0, kRow), summed[column]).setFormat(kHistoryMoney), HAlign::Right);

    // The totals under their own columns, below the same headings.
    report::Band &summary = layout.addBand(BandKind::Summary, kHeadingHeight + kRow);
    addAmountHeadings(summary, 0, headings);
    summary.addHLine(0, kHeadingHeight, width);
    inTable(summary.addText({0, kHeadingHeight, kNumberWidth + kNameWidth, kRow}, QStringLiteral("Totals")),
            HAlign::Left);
    for (int column = 0; column < kAmountColumns; ++column) {
        const QString field = summed[column];
        const auto total = [field](report::Context &context) { return QVariant(context.sum(field)); };
        inTable(summary.addExpression(amountCell(column, kHeadingHeight, kRow), total).setFormat(kHistoryMoney),
                HAlign::Right);
    }

    report::Band &footer = layout.addBand(BandKind::PageFooter, kRow);
    footer.addText({0, 0, width / 2, kRow}, QStringLiteral("Page : [Page#]"));
    footer.addText({width / 2, 0, width / 2, kRow}, QStringLiteral("Printed : [Date], [Time]"))
        .setAlignment(HAlign::Right);
    return report::Prepare(layout);
}

}  // namespace kv::payrun
