#include "reports/Detailrep.h"

#include "data/Unitdata.h"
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

constexpr double kWidth = 277;  // A4 landscape with 10 mm margins
const QString kDateFormat = QStringLiteral("yyyy/MM/dd");

// The history columns: heading, field, left, width, money.
struct Column {
    const char *heading;
    const char *field;
    double left;
    double width;
    bool money;
};
const Column kColumns[] = {
    {"Period", "Periode", 0, 15, false},       {"Date", "Datum", 17, 22, false},
    {"Reference", "Verwysing", 41, 24, false}, {"Amount", "Hoev", 66, 22, false},
    {"Debit", "Debiet", 90, 28, true},         {"Credit", "Krediet", 120, 28, true},
    {"Tariff", "Tarief", 150, 25, true},       {"Description", "Beskrywing", 178, 70, false},
    {"Updated", "Bygewerk", 250, 27, false},
};

void addHistoryRows(report::Detail &history)
{
    for (const Column &c : kColumns) {
        const QString name = QString::fromLatin1(c.field);
        report::Item &item = c.money ? moneyField(history.data, c.left, 0, c.width, name)
                                     : field(history.data, c.left, 0, c.width, name);
        if (name == QLatin1String("Datum"))
            item.setFormat(kDateFormat);
        if (name == QLatin1String("Hoev"))
            item.setAlignment(HAlign::Right);
    }
    Band &total = history.footer;
    total.addHLine(kColumns[3].left, 0.5, kColumns[5].left + kColumns[5].width - kColumns[3].left);
    text(total, kColumns[2].left, 1, kColumns[2].width, QStringLiteral("Total :"), 10, true);
    value(total, kColumns[3].left, 1, kColumns[3].width, report::sumOf(QStringLiteral("Hoev")), HAlign::Right)
        .setName(QStringLiteral("TotalHoev"));
    moneyValue(total, kColumns[4].left, 1, kColumns[4].width, report::sumOf(QStringLiteral("Debiet")))
        .setName(QStringLiteral("TotalDebiet"));
    moneyValue(total, kColumns[5].left, 1, kColumns[5].width, report::sumOf(QStringLiteral("Krediet")))
        .setName(QStringLiteral("TotalKrediet"));
}

}  // namespace

TFormdetail::TFormdetail(ReportHeading heading, QWidget *parent) : ui::Form(parent), m_heading(std::move(heading))
{
    setObjectName(QStringLiteral("Formdetail"));
}

void TFormdetail::FormActivate()
{
    levels.build(*data::Formdata, ReportRanges::ofCompany(*data::Formdata));
}

std::unique_ptr<report::Report> TFormdetail::FR_MDFormF()
{
    auto report = std::make_unique<report::Report>(QStringLiteral("DETAILED REPORT OF EARNINGS AND DEDUCTIONS"));
    report->page.orientation = report::Orientation::Landscape;
    Band &title = report->addBand(BandKind::ReportTitle, 9);
    text(title, 0, 0, kWidth, report->name, 14, true, HAlign::Center);

    Band &header = report->addBand(BandKind::PageHeader, 14);
    constant(header, 0, 0, 130, m_heading.companyName, 10, true).setName(QStringLiteral("FirmaNaam"));
    text(header, 200, 0, 77, QStringLiteral("Page Nr : [Page#]"), 10, false, HAlign::Right);
    text(header, 0, 6, 25, QStringLiteral("Date : From :"));
    value(header, 26, 6, 25, dateValue(m_heading.beginDate)).setName(QStringLiteral("BeginDate"));
    text(header, 53, 6, 10, QStringLiteral("To :"));
    value(header, 64, 6, 25, dateValue(m_heading.endDate)).setName(QStringLiteral("EndDate"));
    constant(header, 130, 6, 100, m_heading.payrollName).setName(QStringLiteral("StelselNaam"));
    header.addHLine(0, 13, kWidth);

    Band &employee = report->addMasterData(levels.employees, 7);
    field(employee, 0, 1, 20, QStringLiteral("Nommer")).setFont({QStringLiteral("Arial"), 10, true});
    field(employee, 22, 1, 120, QStringLiteral("Naam")).setFont({QStringLiteral("Arial"), 10, true});

    report::Detail &account = report->addDetail(levels.accounts, 11);
    text(account.data, 5, 0, 20, QStringLiteral("Account :"), 10, true);
    field(account.data, 26, 0, 12, QStringLiteral("Rekening"));
    field(account.data, 40, 0, 100, QStringLiteral("Beskrywing"));
    for (const Column &c : kColumns)
        text(account.data, c.left, 5.5, c.width, QString::fromLatin1(c.heading), 9, true,
             c.money || QLatin1String(c.field) == QLatin1String("Hoev") ? HAlign::Right : HAlign::Left);

    report::Detail &history = account.addDetail(levels.history, kLine, 0, 7);
    addHistoryRows(history);

    Band &footer = report->addBand(BandKind::PageFooter, 8);
    text(footer, 0, 2, 120, QStringLiteral("Printed : [Date], [Time]"), 8);
    return report;
}

void TFormdetail::SpeedButton2Click()
{
    const std::unique_ptr<report::Report> report = FR_MDFormF();
    report::ShowPreview(*report, this);
}

}  // namespace kv::reports
