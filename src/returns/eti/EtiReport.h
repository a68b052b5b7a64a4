#pragma once
// The monthly ETI report of the ETI form: the report table ETIReport1 for
// one calendar month (one row per employee with ETI in it), its title, its
// CSV file "ETICSV.csv" and the "ETI DATA QUERY SHEET" workbook.

#include <QDate>
#include <QString>
#include <QStringList>

#include <memory>

namespace kv::data {
class TFormdata;
}

namespace kv::excel {
class Workbook;
}

namespace kv::report {
class Report;
}

namespace kv::returns::eti {

// Rebuilds ETIReport1 for `month` in one transaction; returns the warning
// lines of employees whose full-time gross is below R2 000.
QStringList buildMonthReport(data::TFormdata &module, int month);

// The print title: "MARCH 2025" (the year of the month's last pay
// period; the month name alone when the month has none).
QString reportTitle(data::TFormdata &module, int month);
QString monthNameInCapitals(int month);  // "not select" outside 1 to 12

// The printed report `FR_ETIRep` over ETIReport1 (open) with its title.
std::unique_ptr<report::Report> monthReportLayout(data::TFormdata &module, const QString &title);

// "ETICSV.csv": a field holding a comma, quote or line end is quoted.
QStringList reportCsvLines(data::TFormdata &module);
QString writeReportCsv(data::TFormdata &module, const QString &payrollFolder);

// The query sheet of the report table's rows; each row's dates are those
// of its month in the year of that month's last pay period.
std::unique_ptr<excel::Workbook> queryWorkbook(data::TFormdata &module);
// The year of the month's last pay period (the last period's year when
// the month has none).
int yearOfMonth(data::TFormdata &module, int month);

}  // namespace kv::returns::eti
