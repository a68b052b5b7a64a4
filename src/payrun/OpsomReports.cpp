#include "payrun/OpsomReports.h"

#include "data/Unitdata.h"
#include "payrun/ProcessReportItems.h"
#include "platform/store/Table.h"

namespace kv::payrun {

using report::Band;
using report::BandKind;
using report::HAlign;
using report::Report;
using namespace layout;

namespace {

// Columns of the account lines: number, description, credit, debit.
constexpr double kNumberLeft = 0, kNumberWidth = 20;
constexpr double kAccountLeft = 22, kAccountWidth = 80;
constexpr double kCreditLeft = 110, kDebitLeft = 152, kMoneyWidth = 38;

report::Expression dateValue(const QDate &date)
{
    return [date](report::Context &) { return date.isValid() ? QVariant(date) : QVariant(); };
}

void addColumns(Report &report, const QString &numberTitle)
{
    Band &columns = report.addBand(BandKind::ColumnHeader, 7);
    text(columns, kNumberLeft, 1, kNumberWidth, numberTitle, 10, true);
    text(columns, kAccountLeft, 1, kAccountWidth, QStringLiteral("Account"), 10, true);
    text(columns, kCreditLeft, 1, kMoneyWidth, QStringLiteral("Credit"), 10, true, HAlign::Right);
    text(columns, kDebitLeft, 1, kMoneyWidth, QStringLiteral("Debit"), 10, true, HAlign::Right);
    columns.addHLine(0, 6.5, kBandWidth);
}

// One line per account of the chart and the totals under it.
void addAccountLines(Report &report, data::TFormdata &fd, const QString &totalsLabel)
{
    Band &line = report.addMasterData(*fd.Table1, kLine);
    field(line, kNumberLeft, 0, kNumberWidth, QStringLiteral("No"));
    field(line, kAccountLeft, 0, kAccountWidth, QStringLiteral("Beskrywing"));
    moneyField(line, kCreditLeft, 0, kMoneyWidth, QStringLiteral("Krediet"));
    moneyField(line, kDebitLeft, 0, kMoneyWidth, QStringLiteral("Debiet"));

    Band &totals = report.addBand(BandKind::Summary, 9);
    totals.addHLine(kCreditLeft, 1, kBandWidth - kCreditLeft);
    text(totals, kAccountLeft, 2, kAccountWidth, totalsLabel, 10, true);
    moneyValue(totals, kCreditLeft, 2, kMoneyWidth, report::sumOf(QStringLiteral("Krediet"))).setName("TotalCredit");
    moneyValue(totals, kDebitLeft, 2, kMoneyWidth, report::sumOf(QStringLiteral("Debiet"))).setName("TotalDebit");
}

// Title, company and payroll name on every page.
Band &addHeading(Report &report, data::TFormdata &fd, kv::store::DataSet &payrollName, double height)
{
    Band &heading = report.addBand(BandKind::PageHeader, height);
    text(heading, 0, 0, kBandWidth, report.name, 14, true, HAlign::Center);
    field(heading, 0, 9, 120, QStringLiteral("FirmaNaam"), fd.Tablemagt).setFont({QStringLiteral("Arial"), 10, true});
    field(heading, 0, 14, 120, QStringLiteral("StelselNaam"), &payrollName);
    return heading;
}

}  // namespace

std::unique_ptr<Report> mainSalarySummaryReport(data::TFormdata &fd, kv::store::DataSet &payrollName,
                                                const QDate &from, const QDate &to)
{
    auto report = std::make_unique<Report>(QStringLiteral("MAIN SALARY AND WAGE SUMMARY"));
    fd.Tablemagt->First();
    Band &heading = addHeading(*report, fd, payrollName, 26);
    text(heading, 130, 9, 60, QStringLiteral("Page nr : [Page#]"), 10, false, HAlign::Right);
    text(heading, 0, 20, 25, QStringLiteral("Date : From :"));
    value(heading, 26, 20, 30, dateValue(from));
    text(heading, 60, 20, 10, QStringLiteral("To :"));
    value(heading, 71, 20, 30, dateValue(to));
    addColumns(*report, QStringLiteral("Number"));
    addAccountLines(*report, fd, QStringLiteral("Totals :"));
    addFooter(*report, QStringLiteral("Printed : [Date], [Time]"), false);
    return report;
}

std::unique_ptr<Report> employeeSalarySummaryReport(data::TFormdata &fd, kv::store::DataSet &payrollName,
                                                    kv::store::DataSet &employee, const QDate &from,
                                                    const QDate &to)
{
    auto report = std::make_unique<Report>(QStringLiteral("EMPLOYEE SALARY/WAGE SUMMARY"));
    fd.Tablemagt->First();
    Band &heading = addHeading(*report, fd, payrollName, 32);
    text(heading, 0, 20, 22, QStringLiteral("Date from:"));
    value(heading, 23, 20, 30, dateValue(from));
    text(heading, 55, 20, 8, QStringLiteral("to"));
    value(heading, 64, 20, 30, dateValue(to));
    field(heading, 0, 26, 20, QStringLiteral("Nommer"), &employee).setName("EmployeeNumber");
    field(heading, 22, 26, 120, QStringLiteral("Naam"), &employee).setName("EmployeeName");
    addColumns(*report, QStringLiteral("No"));
    addAccountLines(*report, fd, QStringLiteral("Totals:"));
    addFooter(*report, QStringLiteral("Printed: [Date], [Time]"), true);
    return report;
}

}  // namespace kv::payrun
