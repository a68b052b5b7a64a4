/*
 * Builds and previews a one-column-per-field list of employees with their amount for one account,
 * closed by a total. The constructor keeps the headings and a reference to the caller's rows;
 * frxReport1 turns them into bands, and SpeedButton1Click builds that report anew on each call and
 * shows it. Nothing is calculated per employee here: the rows must already be filled.
 */
#include "reports/UnitOpsomRek.h"

#include "payrun/ProcessReportItems.h"
#include "platform/report/Preview.h"
#include "platform/report/Report.h"
#include "reports/HeadingItems.h"

namespace kv::reports {

using report::Band;
using report::BandKind;
using report::HAlign;
using namespace payrun::layout;

namespace {

// Amounts of 0.009 or less are kept in the employee records but not printed.
constexpr double kLeastPrinted = 0.009;

// Left edges shared by the column headings, the employee lines and the total, so a column moves as
// a whole. Each width used below ends before the next edge: the name runs from 18 to 86, and the
// ID starts at 88.
constexpr double kNumberLeft = 0, kNameLeft = 18, kIdLeft = 88, kReferenceLeft = 120, kAmountLeft = 155;

}  // namespace

// The rows are held by reference, not copied, so the caller's data set must outlive this form and
// any report built from it.
TFormOpsomRek::TFormOpsomRek(ReportHeading heading, QString accountHeading, store::ClientDataSet &rows, QWidget *parent)
    : ui::Form(parent), m_heading(std::move(heading)), m_accountHeading(std::move(accountHeading)), m_rows(rows)
{
    setObjectName(QStringLiteral("FormOpsomRek"));
    SetCaption(QStringLiteral("Opsomming per rekening"));
}

std::unique_ptr<report::Report> TFormOpsomRek::frxReport1()
{
    auto report = std::make_unique<report::Report>(QStringLiteral("SUMMARY PER ACCOUNT"));
    // The column headings at 37 and the rule at 42.5 belong to this band too, so its height of 44
    // has to stay above both.
    Band &title = report->addBand(BandKind::ReportTitle, 44);
    text(title, 0, 0, kBandWidth, report->name, 14, true, HAlign::Center);
    constant(title, 0, 8, 100, m_accountHeading, 12, true).setName(QStringLiteral("Rekopskrif"));
    text(title, 130, 8, 60, QStringLiteral("[Date]"), 10, false, HAlign::Right);
    addPeriodLine(title, m_heading, 15);
    constant(title, 0, 21, 120, m_heading.companyName, 10, true).setName(QStringLiteral("FirmaNaam"));
    constant(title, 0, 27, 120, m_heading.payrollName).setName(QStringLiteral("StelselNaam"));
    text(title, kNumberLeft, 37, 16, QStringLiteral("Nommer"), 10, true);
    text(title, kNameLeft, 37, 68, QStringLiteral("Name"), 10, true);
    text(title, kIdLeft, 37, 30, QStringLiteral("ID Number"), 10, true);
    text(title, kReferenceLeft, 37, 33, QStringLiteral("Reference"), 10, true);
    text(title, kAmountLeft, 37, 35, QStringLiteral("Amount"), 10, true, HAlign::Right);
    title.addHLine(0, 42.5, kBandWidth);

    Band &line = report->addMasterData(m_rows, kLine);
    // The comparison keeps the sign: 0.01 is printed, while 0 and also a negative amount such as
    // -5.00 are left out.
    line.filter = [](report::Context &c) { return c.value(QStringLiteral("Bedrag")).toDouble() > kLeastPrinted; };
    field(line, kNumberLeft, 0, 16, QStringLiteral("Nommer"));
    // These field names must match the columns postAccountSummary creates, spaces and ampersand
    // included.
    field(line, kNameLeft, 0, 68, QStringLiteral("Van & voorletters"));
    field(line, kIdLeft, 0, 30, QStringLiteral("ID nommer"));
    field(line, kReferenceLeft, 0, 33, QStringLiteral("Verwysing"));
    moneyField(line, kAmountLeft, 0, 35, QStringLiteral("Bedrag"));

    Band &total = report->addBand(BandKind::Summary, 9);
    total.addHLine(kAmountLeft, 1, kBandWidth - kAmountLeft);
    text(total, kReferenceLeft, 2, 33, QStringLiteral("Total :"), 10, true);
    moneyValue(total, kAmountLeft, 2, 35, report::sumOf(QStringLiteral("Bedrag"))).setName(QStringLiteral("Total"));

    Band &footer = report->addBand(BandKind::PageFooter, 8);
    text(footer, 0, 2, kBandWidth, QStringLiteral("Page : [Page#]"), 8, false, HAlign::Right);
    return report;
}

void TFormOpsomRek::SpeedButton1Click()
{
    // The report is owned by this function and lives until the modal preview returns.
    const std::unique_ptr<report::Report> report = frxReport1();
    report::ShowPreview(*report, this);
}

}  // namespace kv::reports
