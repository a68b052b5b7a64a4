#include "payrun/ProcessReportLayouts.h"

#include "data/Unitdata.h"
#include "payrun/Coins.h"
#include "payrun/Opsom.h"
#include "payrun/ProcessReportItems.h"
#include "platform/store/Table.h"

namespace kv::payrun {

using report::Band;
using report::BandKind;
using report::HAlign;
using report::Report;
using store::DataSet;
using namespace layout;

namespace {

constexpr int kDenominationLabelLength = 24;
const QString kPrinted = QStringLiteral("Printed : [Date], [Time]");

// The heading every list shares: the title, the company's name, the
// payroll's name when asked, and the processing range's dates.
struct Heading {
    QString title;
    bool payrollName = true;
    QString toLabel = QStringLiteral("To:");
};

// Returns the top of the free room under the heading.
double addListHeading(Report &report, Band &band, data::TFormdata &fd, const Heading &heading,
                      const QString &payrollName)
{
    const double width = report.page.bandWidth();
    text(band, 0, 0, width, heading.title, 14, true, HAlign::Center);
    field(band, 0, 9, 120, QStringLiteral("FirmaNaam"), fd.Tablemagt).setFont({QStringLiteral("Arial"), 10, true});
    double y = 14;
    if (heading.payrollName) {
        constant(band, 0, y, 120, payrollName);
        y += kLine;
    }
    text(band, 0, y + 1, 22, QStringLiteral("Date: From:"));
    field(band, 23, y + 1, 30, QStringLiteral("BPerDatum"), fd.Tablemagt);
    text(band, 55, y + 1, 10, heading.toLabel);
    field(band, 66, y + 1, 30, QStringLiteral("EPerDatum"), fd.Tablemagt);
    return y + 1 + kLine;
}

struct Column {
    const char *title;
    double left;
    double width;
    HAlign align = HAlign::Left;
};

void addColumnTitles(Report &report, std::initializer_list<Column> columns)
{
    Band &band = report.addBand(BandKind::ColumnHeader, 7);
    for (const Column &c : columns)
        text(band, c.left, 1, c.width, QString::fromLatin1(c.title), 10, true, c.align);
    band.addHLine(0, 6.5, report.page.bandWidth());
}

report::Expression companyValue(data::TFormdata &fd, const QString &fieldName)
{
    DataSet *company = fd.Tablemagt;
    return [company, fieldName](report::Context &) { return company->FieldByName(fieldName).Value(); };
}

QString denominationLabel(const char *label)
{
    return QString::fromLatin1(label).leftJustified(kDenominationLabelLength, QLatin1Char('_'));
}

// ---- coin analysis

void addCoinLetterHeading(Report &report, data::TFormdata &fd, const QString &payrollName)
{
    DataSet *company = fd.Tablemagt;
    Band &title = report.addBand(BandKind::ReportTitle, 116);
    text(title, 0, 0, kBandWidth, QStringLiteral("WAGES COIN ANALYSIS"), 14, true, HAlign::Center);
    constant(title, 0, 8, kBandWidth, payrollName, 10, false, HAlign::Center);
    field(title, 0, 16, 120, QStringLiteral("FirmaNaam"), company).setFont({QStringLiteral("Arial"), 10, true});
    field(title, 0, 21, 120, QStringLiteral("Adreslyn1"), company);
    field(title, 0, 26, 120, QStringLiteral("Adreslyn2"), company);
    field(title, 0, 31, 40, QStringLiteral("Poskode"), company);
    text(title, 0, 37, 25, QStringLiteral("Telephone :"));
    field(title, 26, 37, 60, QStringLiteral("Telefoon"), company);
    text(title, 0, 42, 25, QStringLiteral("Fax :"));
    field(title, 26, 42, 60, QStringLiteral("Fax"), company);
    text(title, 0, 49, 40, QStringLiteral("[Date]"));
    value(title, 0, 57, 150, [company](report::Context &) {
        return QVariant(QStringLiteral("Bank Manager ") + company->FieldByName(QStringLiteral("Bankier")).AsString());
    });
    field(title, 0, 62, 120, QStringLiteral("Bankadres1"), company);
    field(title, 0, 67, 120, QStringLiteral("Bankadres2"), company);
    text(title, 0, 74, 25, QStringLiteral("Workgroup"));
    field(title, 26, 74, 45, QStringLiteral("BWspan"), company);
    field(title, 72, 74, 45, QStringLiteral("EWspan"), company);
    text(title, 0, 81, 100, QStringLiteral("Attention for : The cashiers"));
    text(title, 0, 88, 100, QStringLiteral("Mr / Mrs"));
    text(title, 0, 97, 125, QStringLiteral("Subject : Wage check number :___________________________ Amount :"));
    moneyField(title, 126, 97, 35, QStringLiteral("Kleingeldtotaal"), company);
    text(title, 0, 104, kBandWidth, QStringLiteral("Please pay client the above check in cash and as set out below."));
}

void addCoinLines(Report &report, data::TFormdata &fd)
{
    constexpr double kRow = 6;
    Band &lines = report.addBand(BandKind::Summary, (kDenominations + 1) * kRow + 30);
    double y = 0;
    for (const Denomination &d : Denominations) {
        text(lines, 20, y, 60, denominationLabel(d.caption));
        moneyField(lines, 82, y, 35, QString::fromLatin1(d.companyField), fd.Tablemagt);
        y += kRow;
    }
    text(lines, 20, y, 60, QStringLiteral("Total____________________"), 10, true);
    moneyField(lines, 82, y, 35, QStringLiteral("Kleingeldtotaal"), fd.Tablemagt).setFont({QStringLiteral("Arial"), 10, true});
    text(lines, 0, y + 14, 60, QStringLiteral("Thank You"));
    text(lines, 0, y + 24, 60, QStringLiteral("Sincerely"));
}

// ---- pay-period summary

constexpr double kCreditLeft = 100, kDebitLeft = 150, kAmountWidth = 40;

void addSummaryLine(Band &band, double y, const QString &label, report::Expression amount, double left = kDebitLeft)
{
    text(band, 0, y, 60, label);
    moneyValue(band, left, y, kAmountWidth, std::move(amount)).setName(label);
}

void addSummaryText(Band &band, double y, const QString &label, DataSet &texts, const QString &fieldName)
{
    text(band, 0, y, 60, label);
    field(band, kDebitLeft, y, kAmountWidth, fieldName, &texts, HAlign::Right).setName(label);
}

void addPaymentTotals(Report &report, data::TFormdata &fd, DataSet &texts)
{
    Band &band = report.addBand(BandKind::Summary, 16 * kLine);
    band.addHLine(kCreditLeft, 0.5, kBandWidth - kCreditLeft);
    double y = 1;
    addSummaryLine(band, y, QStringLiteral("Total Deductions"), report::sumOf(QStringLiteral("Debiet")));
    addSummaryLine(band, y += kLine, QStringLiteral("Cash pay outs"), companyValue(fd, QStringLiteral("Gnote")));
    addSummaryLine(band, y += kLine, QStringLiteral("Payment by Cheque"), companyValue(fd, QStringLiteral("Tjek")));
    addSummaryLine(band, y += kLine, QStringLiteral("Bank transfers"), companyValue(fd, QStringLiteral("Bankoorp")));
    addSummaryLine(band, y += kLine, QStringLiteral("Rounded off"), companyValue(fd, QStringLiteral("Net")));
    text(band, 40, y, 105, QStringLiteral("a Minus amount means that it has been rounded up"), 8);
    addSummaryLine(band, y += kLine, QStringLiteral("Total cash earnings"), companyValue(fd, QStringLiteral("Knt")));
    addSummaryLine(band, y += kLine, QStringLiteral("Total gross earnings"), report::sumOf(QStringLiteral("Krediet")),
                   kCreditLeft);
    y += kLine;
    addSummaryText(band, y += kLine, QStringLiteral("Nr of uif contributors"), texts, QStringLiteral("teluif"));
    addSummaryText(band, y += kLine, QStringLiteral("Uif payable amount"), texts, QStringLiteral("spayuif"));
    addSummaryText(band, y += kLine, QStringLiteral("Uif leviable amount"), texts, QStringLiteral("slevuif"));
    addSummaryText(band, y += kLine, QStringLiteral("Nr of contributors"), texts, QStringLiteral("telsdl"));
    addSummaryText(band, y += kLine, QStringLiteral("SDL payable amount"), texts, QStringLiteral("spaysdl"));
    addSummaryText(band, y += kLine, QStringLiteral("SDL leviable amount"), texts, QStringLiteral("slevsdl"));
}

// ---- payment lists

struct ListShape {
    Heading heading;
    bool amountColumn = true;
    QString totalLabel;
};

ListShape listShape(PaymentList list)
{
    switch (list) {
    case PaymentList::EWallet: return {{QStringLiteral("eWALLET PAYMENTS")}, true, QStringLiteral("Total payouts :")};
    case PaymentList::Cheque: return {{QStringLiteral("CHEQUE PAYMENT LIST")}, true, QStringLiteral("Total Payouts :")};
    case PaymentList::Cash:
        return {{QStringLiteral("CASH PAYMENT LIST"), false, QStringLiteral("To: ")}, true, QStringLiteral("Total:")};
    case PaymentList::CashWithoutNet:
        return {{QStringLiteral("CASH PAYMENT LIST"), false, QStringLiteral("To: ")}, false, QString()};
    }
    return {};
}

const QStringList &cashAcknowledgement()
{
    static const QStringList lines{
        QStringLiteral("Employees must sign against their name in recognition of the correctness and receipt of the "
                       "amount in CASH"),
        QStringLiteral("which appears opposite his / her name. The employee also acknowledges that he / she is "
                       "completely satisfied"),
        QStringLiteral("with the NET REMUNERATION and that it is in accordance with the compensation package."),
        QStringLiteral("The employee must sign against their name to give permission for store debt or any agreed "
                       "installment"),
        QStringLiteral("of debt has been correctly offset and may be deducted from the wage."),
        QStringLiteral("This document must be kept safe as proof of receipt of cash."),
    };
    return lines;
}

// Where the columns of a list stand: number, name, work group, the amount
// (when the list has one) and the lines to sign on.
struct ListColumns {
    double nameWidth;
    double groupLeft;
    double amountLeft;  // < 0: no amount column
    double amountWidth;
    double signLeft;
};

ListColumns listColumns(PaymentList list)
{
    switch (list) {
    case PaymentList::EWallet:
    case PaymentList::Cheque: return {55, 69, 98, 27, 128};
    case PaymentList::Cash: return {70, 84, 115, 30, 150};
    case PaymentList::CashWithoutNet: return {80, 94, -1, 0, 140};
    }
    return {};
}

void addListColumns(Report &report, PaymentList list)
{
    const ListColumns c = listColumns(list);
    switch (list) {
    case PaymentList::EWallet:
    case PaymentList::Cheque:
        addColumnTitles(report, {{"Nr", 0, 12}, {"Name", 13, c.nameWidth}, {"Workgroup", c.groupLeft, 28},
                                 {"Amount", c.amountLeft, c.amountWidth, HAlign::Right}, {"Ref Nr", 128, 20},
                                 {"Date", 150, 18}, {"Signature", 170, 20}});
        return;
    case PaymentList::Cash:
        addColumnTitles(report, {{"Nr", 0, 12}, {"Name", 13, c.nameWidth}, {"Workgroup", c.groupLeft, 30},
                                 {"Net", c.amountLeft, c.amountWidth, HAlign::Right}, {"Signature", c.signLeft, 40}});
        return;
    case PaymentList::CashWithoutNet:
        addColumnTitles(report, {{"Nr", 0, 12}, {"Name", 13, c.nameWidth}, {"Workgroup", c.groupLeft, 40},
                                 {"Signature", c.signLeft, 50}});
        return;
    }
}

void addListRow(Report &report, PaymentList list, DataSet &rows)
{
    const ListColumns c = listColumns(list);
    Band &row = report.addMasterData(rows, 7);
    field(row, 0, 1, 12, QStringLiteral("Nommer"));
    field(row, 13, 1, c.nameWidth, QStringLiteral("Naam"));
    field(row, c.groupLeft, 1, 28, QStringLiteral("Werkspan"));
    if (c.amountLeft >= 0)
        moneyField(row, c.amountLeft, 1, c.amountWidth, QStringLiteral("Bedrag"));
    // The line on which the employee signs (and writes the reference and date).
    row.addHLine(c.signLeft, 6, kBandWidth - c.signLeft);
}

void addListTotals(Report &report, PaymentList list, const ListShape &shape)
{
    const bool cash = list == PaymentList::Cash;
    const double height = cash ? 12 * kLine : 5 * kLine;
    Band &band = report.addBand(BandKind::Summary, height);
    double y = 2;
    if (shape.amountColumn) {
        text(band, 13, y, 60, shape.totalLabel, 10, true);
        const ListColumns c = listColumns(list);
        moneyValue(band, c.amountLeft, y, c.amountWidth, report::sumOf(QStringLiteral("Bedrag")))
            .setName(QStringLiteral("Total"));
        y += kLine + 2;
    }
    if (cash) {
        for (const QString &line : cashAcknowledgement()) {
            text(band, 0, y, kBandWidth, line, 8);
            y += 4;
        }
        y += 2;
    }
    if (list == PaymentList::CashWithoutNet) {
        text(band, 0, y, kBandWidth,
             QStringLiteral("Employees must sign against their name in recognition of payment in cash."));
        y += kLine + 2;
    }
    text(band, 0, y, 60, QStringLiteral("Total number of people"));
    value(band, 62, y, 20, report::countOf(), HAlign::Right).setName(QStringLiteral("People"));
}

// ---- transfer list

report::Expression bankDetail(const EmployeeBanks &banks, QString EmployeeBankDetails::*member)
{
    return [banks, member](report::Context &c) {
        return QVariant(banks.value(c.value(QStringLiteral("Nommer")).toInt()).*member);
    };
}

}  // namespace

std::unique_ptr<Report> coinAnalysisReport(data::TFormdata &fd, const QString &payrollName)
{
    auto report = std::make_unique<Report>(QStringLiteral("WAGES COIN ANALYSIS"));
    fd.Tablemagt->First();
    addCoinLetterHeading(*report, fd, payrollName);
    addCoinLines(*report, fd);
    addFooter(*report, QStringLiteral("Printed on : [Date], [Time]"), false);
    return report;
}

std::unique_ptr<Report> payPeriodSummaryReport(data::TFormdata &fd, const QString &payrollName, DataSet &summaryTexts)
{
    auto report = std::make_unique<Report>(QStringLiteral("PAY PERIOD SUMMARY"));
    fd.Tablemagt->First();
    Band &heading = report->addBand(BandKind::PageHeader, 28);
    addListHeading(*report, heading, fd, {QStringLiteral("PAY PERIOD SUMMARY")}, payrollName);
    addColumnTitles(*report, {{"Account", 0, 90}, {"Credit", kCreditLeft, kAmountWidth, HAlign::Right},
                              {"Debit", kDebitLeft, kAmountWidth, HAlign::Right}});
    // The accounts the summary fills; the others have no pay-sheet slot.
    Band &line = report->addMasterData(*fd.Table1, kLine);
    line.filter = [](report::Context &c) {
        const int number = c.value(QStringLiteral("No")).toInt();
        return number >= 1 && number <= kSummaryAccounts;
    };
    field(line, 0, 0, 90, QStringLiteral("Beskrywing"));
    moneyField(line, kCreditLeft, 0, kAmountWidth, QStringLiteral("Krediet"));
    moneyField(line, kDebitLeft, 0, kAmountWidth, QStringLiteral("Debiet"));
    addPaymentTotals(*report, fd, summaryTexts);
    addFooter(*report, kPrinted, true);
    return report;
}

std::unique_ptr<Report> payrollSummaryReport(data::TFormdata &fd)
{
    auto report = std::make_unique<Report>(QStringLiteral("Payroll Summary"));
    DataSet *company = fd.Tablemagt;
    company->First();
    Band &heading = report->addBand(BandKind::PageHeader, 24);
    text(heading, 0, 0, kBandWidth, QStringLiteral("Payroll Summary"), 14, true, HAlign::Center);
    text(heading, 0, 9, 15, QStringLiteral("Period:"));
    field(heading, 16, 9, 40, QStringLiteral("BetaalPeriode"), company);
    text(heading, 60, 9, 12, QStringLiteral("From:"));
    field(heading, 73, 9, 30, QStringLiteral("BPerDatum"), company);
    text(heading, 105, 9, 8, QStringLiteral("to"));
    field(heading, 114, 9, 30, QStringLiteral("EPerDatum"), company);
    field(heading, 0, 15, 120, QStringLiteral("FirmaNaam"), company).setFont({QStringLiteral("Arial"), 10, true});
    addColumnTitles(*report, {{"Nr", 0, 15}, {"Name", 17, 80}, {"Payment Method", 100, 45},
                              {"Payout", 150, 40, HAlign::Right}});
    Band &row = report->addMasterData(*fd.Table16, kLine);
    field(row, 0, 0, 15, QStringLiteral("Nommer"));
    field(row, 17, 0, 80, QStringLiteral("Naam"));
    field(row, 100, 0, 45, QStringLiteral("Betaalmetode"));
    moneyField(row, 150, 0, 40, QStringLiteral("NKleing"));
    Band &totals = report->addBand(BandKind::Summary, 9);
    totals.addHLine(150, 1, 40);
    text(totals, 100, 2, 45, QStringLiteral("Total:"), 10, true);
    moneyValue(totals, 150, 2, 40, report::sumOf(QStringLiteral("NKleing"))).setName(QStringLiteral("Total"));
    addFooter(*report, kPrinted, true);
    return report;
}

std::unique_ptr<Report> paymentListReport(PaymentList list, data::TFormdata &fd, DataSet &rows,
                                          const QString &payrollName)
{
    const ListShape shape = listShape(list);
    auto report = std::make_unique<Report>(shape.heading.title);
    fd.Tablemagt->First();
    Band &heading = report->addBand(BandKind::PageHeader, shape.heading.payrollName ? 26 : 21);
    addListHeading(*report, heading, fd, shape.heading, payrollName);
    addListColumns(*report, list);
    addListRow(*report, list, rows);
    addListTotals(*report, list, shape);
    addFooter(*report, kPrinted, true);
    return report;
}

std::unique_ptr<Report> transferListReport(data::TFormdata &fd, const QString &payrollName, const QString &bankName,
                                           const EmployeeBanks &banks,
                                           std::function<bool(const EmployeeBankDetails &)> include)
{
    auto report = std::make_unique<Report>(QStringLiteral("LIST OF BANK TRANSFERS"));
    report->page.orientation = report::Orientation::Landscape;
    fd.Tablemagt->First();
    Band &heading = report->addBand(BandKind::PageHeader, 32);
    const double y = addListHeading(*report, heading, fd, {QStringLiteral("LIST OF BANK TRANSFERS")}, payrollName);
    constant(heading, 0, y + 1, 120, bankName, 10, true).setName(QStringLiteral("Bank"));
    addColumnTitles(*report, {{"Nr", 0, 14}, {"Name", 16, 70}, {"Bank", 88, 45}, {"Branch Nr", 135, 25},
                              {"Bank Account Nr", 162, 40}, {"Type of Account", 204, 38},
                              {"Amount", 244, 33, HAlign::Right}});
    Band &row = report->addMasterData(*fd.Table16, kLine);
    row.filter = [banks, include](report::Context &c) {
        return include(banks.value(c.value(QStringLiteral("Nommer")).toInt()));
    };
    field(row, 0, 0, 14, QStringLiteral("Nommer"));
    field(row, 16, 0, 70, QStringLiteral("Naam"));
    value(row, 88, 0, 45, bankDetail(banks, &EmployeeBankDetails::bank));
    value(row, 135, 0, 25, bankDetail(banks, &EmployeeBankDetails::branch));
    value(row, 162, 0, 40, bankDetail(banks, &EmployeeBankDetails::account));
    value(row, 204, 0, 38, bankDetail(banks, &EmployeeBankDetails::accountType));
    moneyField(row, 244, 0, 33, QStringLiteral("Bedrag"));
    Band &totals = report->addBand(BandKind::Summary, 16);
    totals.addHLine(244, 1, 33);
    text(totals, 162, 2, 80, QStringLiteral("Total amount "), 10, true);
    moneyValue(totals, 244, 2, 33, report::sumOf(QStringLiteral("Bedrag"))).setName(QStringLiteral("Total"));
    text(totals, 0, 9, 60, QStringLiteral("Total number of people"));
    value(totals, 62, 9, 20, report::countOf(), HAlign::Right).setName(QStringLiteral("People"));
    addFooter(*report, kPrinted, true);
    return report;
}

}  // namespace kv::payrun
