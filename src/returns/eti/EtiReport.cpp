#include "returns/eti/EtiReport.h"

#include "data/TaxNumber.h"
#include "data/Unitdata.h"
#include "platform/excel/Style.h"
#include "platform/excel/Workbook.h"
#include "platform/excel/Cells.h"
#include "platform/report/Report.h"
#include "platform/rtl/DateText.h"
#include "platform/rtl/Errors.h"
#include "platform/rtl/NumberText.h"
#include "platform/rtl/Rounding.h"
#include "platform/rtl/TextFile.h"
#include "platform/store/Database.h"
#include "platform/store/Table.h"
#include "platform/store/TableWriter.h"
#include "returns/eti/EtiColumns.h"

#include <QDir>

namespace kv::returns::eti {

using store::Database;
using store::StatementLease;

namespace {

constexpr int kNameSize = 40;
constexpr double kFullTimeHours = 160;
constexpr double kLowGross = 2000;

struct ReportRow {
    int number = 0;
    QString name, idNumber, taxNumber;
    QDate startDate, birthDate;
    qint64 gross = 0, eti = 0;
    double hours = 0;
};

QList<ReportRow> monthRows(data::TFormdata &m, int month)
{
    QList<ReportRow> rows;
    StatementLease st = m.Table12->database().prepare(
        QStringLiteral("SELECT a.Nommer, a.\"Van & voorletters\", a.\"ID nommer\", a.\"Belasting nr\", "
                       "a.Geboortedatum, r.StartDate, r.Gross, r.ETI, r.Hrs FROM %1 a JOIN %2 r ON r.No = a.Nommer "
                       "WHERE r.Month = ? ORDER BY a.Nommer, r.Nr")
            .arg(m.Table12->qualifiedName(), m.Table_ETI->qualifiedName()));
    st.bind(1, month);
    while (st.step()) {
        const int number = int(st.columnInt(0));
        if (rows.isEmpty() || rows.back().number != number) {
            ReportRow r;
            r.number = number;
            r.name = st.columnText(1);
            r.idNumber = st.columnText(2);
            r.taxNumber = st.columnIsNull(3) ? QString() : data::taxNumberText(st.columnDouble(3));
            r.birthDate = dateAt(st, 4);
            rows.append(r);
        }
        ReportRow &r = rows.back();
        r.startDate = dateAt(st, 5);
        r.gross += unitsAt(st, 6);
        r.eti += unitsAt(st, 7);
        r.hours += st.columnDouble(8);
    }
    return rows;
}

QString plainNumber(double value)
{
    return rtl::FloatToStr(value);
}

}  // namespace

QString monthNameInCapitals(int month)
{
    static const char *names[] = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
                                  "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
    return month >= 1 && month <= 12 ? QString::fromLatin1(names[month - 1]) : QStringLiteral("not select");
}

QStringList buildMonthReport(data::TFormdata &m, int month)
{
    const QList<ReportRow> rows = monthRows(m, month);
    QStringList warnings;
    Database &db = m.Table_etirep1->database();
    {
        store::Transaction transaction(db, store::TransactionKind::Immediate);
        db.exec(QStringLiteral("DELETE FROM %1").arg(m.Table_etirep1->qualifiedName()));
        store::TableWriter writer(*m.Table_etirep1);
        auto set = [&](const char *field, const QVariant &value) {
            writer.set(writer.fieldIndex(QString::fromLatin1(field)), value);
        };
        for (const ReportRow &r : rows) {
            if (r.eti <= 0)
                continue;
            const double gross = money(r.gross);
            const double fullTime = r.hours != 0 ? gross / r.hours * kFullTimeHours : 0;
            if (fullTime < kLowGross)
                warnings << r.name + QStringLiteral(" gross is less than R2000");
            set("No", r.number);
            set("Name", r.name.left(kNameSize));
            set("IDNumber", r.idNumber);
            set("StartDate", r.startDate.isValid() ? QVariant(r.startDate) : QVariant());
            set("BirthDate", r.birthDate.isValid() ? QVariant(r.birthDate) : QVariant());
            set("Month", month);
            set("Gross", gross);
            set("ETI", money(r.eti));
            set("HrsWorked", r.hours);
            set("FullHours", 0.0);
            set("Taxnumber", r.taxNumber);
            writer.append();
        }
        transaction.commit();
    }
    m.refreshOpenTables();
    return warnings;
}

int yearOfMonth(data::TFormdata &m, int month)
{
    Database &db = m.Table6->database();
    const QVariant end = db.scalar(QStringLiteral("SELECT p.Einddatum FROM %1 s JOIN %2 p ON p.Periodenr = s.EPer "
                                                  "WHERE s.Nommer = ?")
                                       .arg(m.Table_ETIsummary->qualifiedName(), m.Table6->qualifiedName()),
                                   {month});
    QDate date = QDate::fromString(end.toString().left(10), Qt::ISODate);
    if (!date.isValid())
        date = QDate::fromString(db.scalar(QStringLiteral("SELECT Einddatum FROM %1 ORDER BY Periodenr DESC LIMIT 1")
                                               .arg(m.Table6->qualifiedName()))
                                     .toString()
                                     .left(10),
                                 Qt::ISODate);
    return date.isValid() ? date.year() : 0;
}

QString reportTitle(data::TFormdata &m, int month)
{
    const int year = yearOfMonth(m, month);
    return year > 0 ? monthNameInCapitals(month) + QLatin1Char(' ') + QString::number(year)
                    : monthNameInCapitals(month);
}

std::unique_ptr<report::Report> monthReportLayout(data::TFormdata &m, const QString &title)
{
    using report::HAlign;
    using report::RectMm;
    auto layout = std::make_unique<report::Report>(QStringLiteral("FR_ETIRep"));
    layout->page.orientation = report::Orientation::Landscape;
    const double width = layout->page.bandWidth();
    const report::Font bold{QStringLiteral("Arial"), 10, true};
    layout->addBand(report::BandKind::ReportTitle, 10)
        .addText({0, 2, width, 6}, QStringLiteral("ETI REPORT - BASED ON MONTHLY CACULATIONS   Period : ") + title)
        .setFont({QStringLiteral("Arial"), 12, true})
        .setAlignment(HAlign::Center);
    struct Column {
        const char *heading, *field;
        double left, width;
        HAlign align;
    };
    const Column columns[] = {{"Number", "No", 0, 16, HAlign::Left},
                              {"   Name", "Name", 17, 60, HAlign::Left},
                              {"ID Number", "IDNumber", 78, 30, HAlign::Center},
                              {"Date in Service", "StartDate", 109, 25, HAlign::Center},
                              {"DOB", "BirthDate", 135, 22, HAlign::Center},
                              {"Gross", "Gross", 158, 22, HAlign::Right},
                              {"ETI", "ETI", 181, 20, HAlign::Right},
                              {"HrsWorked", "HrsWorked", 202, 18, HAlign::Center},
                              {"Dismissed", "FullHours", 221, 16, HAlign::Center},
                              {"Tax Number", "Taxnumber", 238, 35, HAlign::Center}};
    report::Band &header = layout->addBand(report::BandKind::PageHeader, 7);
    report::Band &data = layout->addMasterData(*m.Table_etirep1, 5);
    for (const Column &c : columns) {
        const QString heading = QString::fromLatin1(c.heading);
        header.addText({c.left, 1, c.width, 5}, heading)
            .setFont(bold)
            .setAlignment(heading == QLatin1String("   Name") ? HAlign::Left : HAlign::Center);
        report::Item &field = data.addField({c.left, 0, c.width, 5}, QString::fromLatin1(c.field));
        field.setAlignment(c.align);
        if (c.align == HAlign::Right)
            field.setFormat(QStringLiteral("#,##0.00"));
    }
    report::Band &summary = layout->addBand(report::BandKind::Summary, 8);
    summary.addText({140, 2, 40, 5}, QStringLiteral("Total ETI :")).setFont(bold);
    summary
        .addExpression({181, 2, 20, 5},
                       [](report::Context &c) {
                           return QVariant(QStringLiteral("R")
                                           + rtl::FormatFloat(QStringLiteral("#,##0.00"),
                                                              c.sum(QStringLiteral("ETI"))));
                       })
        .setAlignment(HAlign::Right);
    layout->addBand(report::BandKind::PageFooter, 6)
        .addText({0, 1, width, 5}, QStringLiteral("Printed : [Date], [Time]"))
        .setAlignment(HAlign::Right);
    return layout;
}

QStringList reportCsvLines(data::TFormdata &m)
{
    QStringList lines{QStringLiteral("ETI CSV FILE"),
                      QStringLiteral("Number,Name,IDNumber,StartDate,BirthDate,Month,Gross,ETI,HrsWorked")};
    StatementLease st = m.Table_etirep1->database().prepare(
        QStringLiteral("SELECT No, Name, IDNumber, StartDate, BirthDate, Month, Gross, ETI, HrsWorked FROM %1 "
                       "ORDER BY No, rowid")
            .arg(m.Table_etirep1->qualifiedName()));
    while (st.step()) {
        QStringList fields;
        for (int i = 0; i < 9; ++i) {
            if (st.columnIsNull(i))
                fields << QString();
            else if (i == 3 || i == 4)
                fields << rtl::DateToStr(dateAt(st, i));
            else if (i == 1 || i == 2)
                fields << st.columnText(i);
            else
                fields << plainNumber(st.columnDouble(i));
        }
        lines << rtl::CsvLine(fields);
    }
    return lines;
}

QString writeReportCsv(data::TFormdata &m, const QString &payrollFolder)
{
    const QString path = QDir(payrollFolder).filePath(QStringLiteral("ETICSV.csv"));
    rtl::WriteTextFile(path, reportCsvLines(m));
    return path;
}

namespace {

const excel::Style kBorder = excel::Style().borders();
const excel::Style kGrey = excel::Style().fill(excel::RgbFromExcelColour(12632256));

void fixedCell(excel::Sheet &sheet, const QString &range, const QString &text, bool grey)
{
    const excel::CellRange r = excel::ParseRange(range);
    if (r.firstRow != r.lastRow || r.firstColumn != r.lastColumn)
        sheet.merge(r);
    sheet.setText(r.firstRow, r.firstColumn, text);
    sheet.format(r, kBorder);
    if (grey)
        sheet.format(r, kGrey);
}

QString monthDateText(const QDate &date)
{
    return rtl::DateToStr(date).left(10);
}

}  // namespace

std::unique_ptr<excel::Workbook> queryWorkbook(data::TFormdata &m)
{
    auto book = std::make_unique<excel::Workbook>();
    excel::Sheet &sheet = book->addSheet(QStringLiteral("ETI DATA QUERY SHEET"));
    Database &db = m.Tablemagt->database();
    StatementLease company =
        db.prepare(QStringLiteral("SELECT FirmaNaam, LBSnommer FROM %1 LIMIT 1").arg(m.Tablemagt->qualifiedName()));
    const bool hasCompany = company.step();
    fixedCell(sheet, QStringLiteral("A1:N1"), QStringLiteral("ETI DATA QUERY SHEET"), false);
    fixedCell(sheet, QStringLiteral("A2:B2"), QStringLiteral("Employer Name"), true);
    fixedCell(sheet, QStringLiteral("C2:N2"), hasCompany ? company.columnText(0) : QString(), false);
    fixedCell(sheet, QStringLiteral("A3:B3"), QStringLiteral("PAYE Reference No"), true);
    fixedCell(sheet, QStringLiteral("C3:N3"), rtl::FloatToStr(hasCompany ? company.columnDouble(1) : 0), false);
    fixedCell(sheet, QStringLiteral("A5:B5"), QStringLiteral("Private Sector Business"), true);
    fixedCell(sheet, QStringLiteral("C5"), QStringLiteral("Yes"), false);
    fixedCell(sheet, QStringLiteral("A6:B6"), QStringLiteral("Industry Excl. by Minister"), true);
    fixedCell(sheet, QStringLiteral("C6"), QStringLiteral("No"), false);
    fixedCell(sheet, QStringLiteral("A7:B7"), QStringLiteral("Special Economic Zone"), true);
    fixedCell(sheet, QStringLiteral("C7"), QStringLiteral("No"), false);

    const QStringList headers{"Employee Number",
                              "Employee Name",
                              "Month End",
                              "Employment Date",
                              "Termination Date",
                              "Payroll Start Date",
                              "Payroll End Date",
                              "Connected Person",
                              "ID Number",
                              "Birth Date",
                              "FullHours",
                              "Total Hours Worked",
                              "Gross",
                              "ETI"};
    for (int c = 0; c < headers.size(); ++c)
        sheet.setText(9, c + 1, headers[c]);
    sheet.format(excel::CellRange(9, 1, 9, 15), kBorder);
    sheet.format(excel::CellRange(9, 1, 9, 15), kGrey);
    const double widths[] = {17, 22, 11, 17, 16, 16, 15, 17, 12, 11, 15, 18, 11, 11};
    for (int c = 0; c < 14; ++c)
        sheet.setColumnWidth(c + 1, c + 1, widths[c]);

    StatementLease st = db.prepare(QStringLiteral("SELECT No, Name, IDNumber, StartDate, BirthDate, Month, "
                                                  "HrsWorked, Gross, ETI FROM %1 ORDER BY No, rowid")
                                       .arg(m.Table_etirep1->qualifiedName()));
    int row = 10;
    QString lastMonthEnd;
    qint64 total = 0;
    while (st.step()) {
        const int month = int(st.columnInt(5));
        const int year = month >= 1 && month <= 12 ? yearOfMonth(m, month) : 0;
        if (year == 0)
            throw KovaldiError(QStringLiteral("Row %1 of the ETI report (employee %2): month %3 has no pay period.")
                                   .arg(row - 9)
                                   .arg(st.columnInt(0))
                                   .arg(month));
        const QDate first(year, month, 1);
        const QDate last(year, month, first.daysInMonth());
        lastMonthEnd = monthDateText(last);
        sheet.setText(row, 1, QString::number(st.columnInt(0)));
        sheet.setText(row, 2, st.columnText(1));
        sheet.setText(row, 3, lastMonthEnd);
        sheet.setDate(row, 4, dateAt(st, 3));
        sheet.setText(row, 5, QString());
        sheet.setText(row, 6, monthDateText(first));
        sheet.setText(row, 7, lastMonthEnd);
        sheet.setText(row, 8, QStringLiteral("No"));
        sheet.setText(row, 9, st.columnText(2));
        sheet.setDate(row, 10, dateAt(st, 4));
        sheet.setText(row, 11, QStringLiteral("160"));
        sheet.setNumber(row, 12, st.columnDouble(6));
        sheet.setCurrency(row, 13, rtl::Currency::fromUnits(unitsAt(st, 7)));
        sheet.setCurrency(row, 14, rtl::Currency::fromUnits(unitsAt(st, 8)));
        total += unitsAt(st, 8);
        sheet.format(excel::CellRange(row, 1, row, 14), kBorder);
        ++row;
    }
    const int totals = row + 1;
    sheet.merge(excel::CellRange(totals, 1, totals, 13));
    sheet.setText(totals, 1, QStringLiteral("ETI for ") + lastMonthEnd.left(7));
    sheet.format(excel::CellRange(totals, 1, totals, 13), kBorder);
    sheet.setFormula(totals, 14, QStringLiteral("=Sum(N10:N%1)").arg(row), money(total));
    sheet.format(excel::CellRange::cell(totals, 14), kBorder);
    return book;
}

}  // namespace kv::returns::eti
