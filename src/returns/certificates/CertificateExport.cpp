#include "returns/certificates/CertificateExport.h"

#include "data/Unitdata.h"
#include "platform/report/Report.h"
#include "platform/rtl/NumberText.h"
#include "platform/rtl/Rounding.h"
#include "platform/rtl/TextFile.h"
#include "platform/store/Database.h"
#include "platform/store/Table.h"
#include "reports/ExportSheet.h"
#include "returns/common/PayrollFiles.h"

#include <QHash>

#include <algorithm>

namespace kv::returns {

namespace {

data::TFormdata &fd()
{
    return *data::Formdata;
}

QString amountText(const std::optional<double> &amount)
{
    return amount ? rtl::FormatFloat(QStringLiteral("#0.00"), *amount) : QString();
}

struct Sums {
    long double paye = 0, uif = 0, sdl = 0;
    void add(const CertificateTotals &row)
    {
        paye += row.paye.value_or(0);
        uif += row.uif.value_or(0);
        sdl += row.sdl.value_or(0);
    }
};

std::optional<double> plus(const std::optional<double> &sum, double amount)
{
    return sum.value_or(0) + amount;
}

}  // namespace

std::vector<CertificateTotals> readCertificateTotals()
{
    store::Table &sheets = *fd().Table16;
    store::Table &amounts = *fd().Table44;
    store::Database &database = sheets.database();
    store::StatementLease codes = database.prepare(
        QStringLiteral("SELECT Nommer, Kode, Bedrag FROM %1 WHERE Kode IN ('4101', '4102', '4141', '4142') "
                       "ORDER BY Nr")
            .arg(amounts.qualifiedName()));
    QHash<int, CertificateTotals> found;
    while (codes.step()) {
        CertificateTotals &row = found[int(codes.columnInt(0))];
        const QString code = codes.columnText(1);
        const double amount = codes.columnDouble(2);
        if (code == QLatin1String("4141"))
            row.uif = amount;
        else if (code == QLatin1String("4142"))
            row.sdl = amount;
        else
            row.paye = plus(row.paye, amount);
    }
    store::StatementLease employees =
        database.prepare(QStringLiteral("SELECT Nommer, Naam FROM %1 WHERE Nommer IS NOT NULL ORDER BY Nommer")
                             .arg(sheets.qualifiedName()));
    std::vector<CertificateTotals> rows;
    while (employees.step()) {
        CertificateTotals row = found.value(int(employees.columnInt(0)));
        row.number = int(employees.columnInt(0));
        row.name = employees.columnText(1);
        rows.push_back(row);
    }
    return rows;
}

void fillCertificateSheet(reports::ExportSheet &sheet, const std::vector<CertificateTotals> &rows)
{
    sheet.OpenExportSheet(QStringLiteral("IRP5CertData"));
    sheet.WriteCell(1, 1, QStringLiteral("IRP5 Certificate Data"));
    const QStringList headings{QStringLiteral("Number"), QStringLiteral("Name"), QStringLiteral("PAYE"),
                               QStringLiteral("UIF"), QStringLiteral("SDL")};
    for (int column = 1; column <= headings.size(); ++column)
        sheet.WriteCell(2, column, headings[column - 1]);
    sheet.SetColumnWidth(sheet.SheetRange(QStringLiteral("A1"), QStringLiteral("A1")), 19);
    sheet.SetColumnWidth(sheet.SheetRange(QStringLiteral("B1"), QStringLiteral("B1")), 25);
    sheet.SetColumnWidth(sheet.SheetRange(QStringLiteral("C1"), QStringLiteral("E1")), 17);
    Sums sums;
    int line = 3;
    for (const CertificateTotals &row : rows) {
        sums.add(row);
        sheet.WriteText(line, 1, QString::number(row.number));
        sheet.WriteText(line, 2, row.name);
        sheet.WriteCell(line, 3, rtl::ToCurrency(row.paye.value_or(0)));
        sheet.WriteCell(line, 4, rtl::ToCurrency(row.uif.value_or(0)));
        sheet.WriteCell(line, 5, rtl::ToCurrency(row.sdl.value_or(0)));
        ++line;
    }
    sheet.WriteCell(line, 1, QStringLiteral("Totals:"));
    sheet.WriteCell(line, 3, rtl::ToCurrency(double(sums.paye)));
    sheet.WriteCell(line, 4, rtl::ToCurrency(double(sums.uif)));
    sheet.WriteCell(line, 5, rtl::ToCurrency(double(sums.sdl)));
    sheet.SetBorders(sheet.SheetRange(2, 1, line, 5));
}

QStringList certificateCsvLines(const std::vector<CertificateTotals> &rows)
{
    QStringList lines{QStringLiteral("IRP5 Certificate Data"), QStringLiteral("Number,Name,PAYE,UIF,SDL")};
    Sums sums;
    for (const CertificateTotals &row : rows) {
        sums.add(row);
        lines << QString::number(row.number) + QLatin1Char(',') + rtl::CsvField(row.name) + QStringLiteral(",R")
                     + amountText(row.paye) + QStringLiteral(",R") + amountText(row.uif) + QStringLiteral(",R")
                     + amountText(row.sdl);
    }
    lines << QStringLiteral("Totale: R,,R") + rtl::FloatToStr(double(sums.paye)) + QStringLiteral(",R")
                 + rtl::FloatToStr(double(sums.uif)) + QStringLiteral(",R") + rtl::FloatToStr(double(sums.sdl));
    return lines;
}

QString certificateCsvFile()
{
    return payrollFile(QStringLiteral("IRP5CertData.csv"));
}

namespace {

// The Namibian certificate of both previews: `medicalAid` adds the medical
// aid lines, `indent` goes before the captions of the income and of the
// gross remuneration.
std::unique_ptr<report::Report> namibianCertificate(store::DataSet &paySheets, const QString &name, bool medicalAid,
                                                    const QString &indent)
{
    data::TFormdata &module = fd();
    auto layout = std::make_unique<report::Report>(name);
    layout->page.orientation = report::Orientation::Landscape;
    const report::Font heading{QStringLiteral("Arial"), 12, true};
    const report::Font bold{QStringLiteral("Arial"), 9, true};
    report::Band &page = layout->addMasterData(paySheets, 180);
    page.startNewPage = true;
    // The employee record and the Namibian amounts follow the pay sheet
    // being printed: the walk holds back the data sources' notices.
    page.beforePrint = [&module](report::Band &, report::Context &) {
        for (store::Table *detail : {module.Table12, module.TableNam})
            if (detail->Active() && detail->MasterSource())
                detail->FollowMaster();
    };
    double top = 0;
    auto caption = [&](double left, double width, const QString &text, const report::Font *font = nullptr) {
        report::Item &item = page.addText({left, top, width, 5}, text);
        if (font)
            item.setFont(*font);
    };
    auto field = [&](double left, double width, const char *name, store::DataSet *dataSet) {
        page.addField({left, top, width, 5}, QString::fromUtf8(name), dataSet);
    };
    caption(0, 277, QStringLiteral("REPUBLIC OF NAMIBIA - MINISTRY OF FINANCE"), &heading);
    top += 7;
    caption(0, 120, QStringLiteral("EMPLOYEE'S TAX CERTIFICATE"), &heading);
    caption(150, 50, QStringLiteral("YEAR OF ASSESSMENT "), &bold);
    field(200, 30, "Belastingjaar", module.Tablemagt);
    top += 9;
    caption(0, 120, QStringLiteral("EMPLOYER DETAILS"), &bold);
    top += 6;
    caption(0, 60, QStringLiteral("Registered name of Employer"));
    field(60, 80, "FirmaNaam", module.Tablemagt);
    caption(150, 60, QStringLiteral("Employers Firm Identification No"));
    field(210, 40, "LBSnommer", module.Tablemagt);
    top += 8;
    caption(0, 120, QStringLiteral("EMPLOYEE DETAILS"), &bold);
    top += 6;
    struct Line {
        const char *caption;
        const char *field;
    };
    const Line personal[] = {{"INCOME TAX REF.", "Belasting nr"},
                             {"SURNAME AND INITIALS", "Van & voorletters"},
                             {"INITIALS SPOUS", "Naasbestaande"},
                             {"IDENTITY NO", "ID nommer"}};
    for (const Line &line : personal) {
        caption(0, 60, QString::fromUtf8(line.caption));
        field(60, 80, line.field, module.Table12);
        top += 5;
    }
    const double addressTop = top;
    caption(0, 60, QStringLiteral("POSTAL ADDRESS"));
    for (const char *name : {"Posadreslyn1", "Posadreslyn2", "Posadreslyn3", "Posadreslyn4"}) {
        field(60, 80, name, module.Table12);
        top += 5;
    }
    top = addressTop;
    caption(150, 50, QStringLiteral("RESIDENTIAL ADDRESS"));
    for (const char *name : {"ResStreetnr", "ResStreet", "ResSuburb", "ResCity"}) {
        field(200, 77, name, module.Table12);
        top += 5;
    }
    caption(0, 60, QStringLiteral("DATE EMPLOYED FROM"));
    field(60, 30, "Datum indiens", module.Table12);
    caption(95, 10, QStringLiteral("TO"));
    field(105, 30, "Datum ontslag", module.Table12);
    top += 8;
    store::DataSet *amounts = module.TableNam;
    auto amount = [&](double left, const QString &name) {
        page.addField({left, top, 30, 5}, name, amounts)
            .setFormat(QStringLiteral("#0.00"))
            .setAlignment(report::HAlign::Right);
    };
    caption(0, 120, QStringLiteral("BENEFITS AND REMUNERATION"), &bold);
    caption(150, 60, QStringLiteral("DEDUCTION"), &bold);
    top += 6;
    const double incomeTop = top;
    const Line income[] = {{"Salary, wages", "C3601"},
                           {"Commision", "C3606"},
                           {"Tax value free Housing", "C3805"},
                           {"Tax value of housing allowance", "C3602"},
                           {"Mortage bond subsisies", "C3603"},
                           {"Entertainment Allowance", "C3604"},
                           {"Vehicle subsidies", "C3605"},
                           {"Tax value of company vehicles", "C3816"},
                           {"Travelling Allowance", "C3701"},
                           {"Other Allowance", "C3713"},
                           {"Other Income", nullptr},
                           {"Provident Fund Refund", "C3607"},
                           {"Medical Aid Contributions", "C3810"}};
    for (const Line &line : income) {
        if (!medicalAid && qstrcmp(line.field, "C3810") == 0)
            continue;
        caption(0, 60, indent + QString::fromUtf8(line.caption));
        if (line.field)
            amount(70, QString::fromLatin1(line.field));
        top += 5;
    }
    const double afterIncome = top;
    top = incomeTop;
    caption(190, 40, QStringLiteral("Registration No"), &bold);
    caption(240, 37, QStringLiteral("Annual Contribution"), &bold);
    top += 5;
    const char *const funds[][2] = {{"Pension Fund Name", "4472"},
                                    {"Provident Fund Name", "4473"},
                                    {"Retirement Fund Name", "4475"},
                                    {"Assurance Co Name", "4474"}};
    for (const auto &fund : funds) {
        const QString code = QString::fromLatin1(fund[1]);
        if (code == QLatin1String("4474")) {
            caption(190, 40, QStringLiteral("Study No"), &bold);
            caption(240, 37, QStringLiteral("Annual Premium"), &bold);
            top += 5;
        }
        caption(150, 40, QString::fromLatin1(fund[0]));
        top += 5;
        page.addField({150, top, 40, 5}, QStringLiteral("N") + code, amounts);
        page.addField({190, top, 40, 5}, QStringLiteral("R") + code, amounts);
        amount(245, QStringLiteral("D") + code);
        top += 6;
    }
    top = std::max(top, afterIncome) + 4;
    const Line totals[] = {{"GROSS REMUNERATION", "T3699"},
                           {"TOTAL DEDUCTIONS", "T4497"},
                           {"PAYE DEDUCTED", "D4101"},
                           {"Medical Aid Deductions", "D4005"}};
    for (const Line &line : totals) {
        const QString field = QString::fromLatin1(line.field);
        if (!medicalAid && field == QLatin1String("D4005"))
            continue;
        caption(0, 60, (field == QLatin1String("T3699") ? indent : QString()) + QString::fromUtf8(line.caption), &bold);
        amount(70, field);
        top += 5;
    }
    return layout;
}

}  // namespace

std::unique_ptr<report::Report> FR_NamIrp5(store::DataSet &paySheets)
{
    return namibianCertificate(paySheets, QStringLiteral("FR_NamIrp5"), false, QStringLiteral(" "));
}

std::unique_ptr<report::Report> FR_NamIrp5MA(store::DataSet &paySheets)
{
    return namibianCertificate(paySheets, QStringLiteral("FR_NamIrp5MA"), true, QString());
}

}  // namespace kv::returns
