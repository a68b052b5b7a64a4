#pragma once
// The tax-number and tax-certificate data files of the employee form's
// "Grou&p" menu: "TaxNumbers.csv" and "IRP5data.csv", written into the open
// payroll's folder and opened with the desktop's spreadsheet program, and
// the four imports (tax numbers from the tax authority's certificate file,
// tax numbers from a plain list, the tax-certificate particulars by
// employee number, or by number and name). The format of every file is
// described in ExchangeFiles.h; the exports walk the employee table (the
// data module's `Table12`) from first to last in its current order and
// filter; the imports find employees by number in the order SNumeries and
// leave the table in the order Numeries.
//
// "TaxNumbers.csv":
//   TAX NUMBERS EXPORTED FROM KOVALDI
//   Number,Name,ID number,Tax Number
//   one line per employee: Nommer, Van & voorletters, ID nommer, Belasting nr
// "IRP5data.csv":
//   IRP5 DATA
//   Number,Name,Surname,First Two Names,...,AccountRelation (irp5DataFields)
//   one line per employee, the 19 fields of irp5DataFields.
//
// The tax-certificate import asks first, takes its file from a file
// dialog opening in the payroll folder, checks every line (19 fields, an
// employee number, each value fit for its field) before it changes a
// record, and writes every record in one transaction. A number without an
// employee skips its line. The plain list is checked the same way first:
// each line an employee number and a tax number, no more fields.

#include <QString>
#include <QStringList>

class QMenu;
class QWidget;

namespace kv::store {
class Table;
}

namespace kv::data {
class TFormdata;
}

namespace kv::employees {

// The employee fields of "IRP5data.csv" in file order, the number first.
const QStringList &irp5DataFields();

// The files' lines as they are written.
QStringList taxNumberLines(store::Table &employees);
QStringList irp5DataLines(store::Table &employees);

// Writes the file into the payroll folder and opens it; returns its path.
QString exportTaxNumbers(data::TFormdata &module);
QString exportIrp5Data(data::TFormdata &module);

// The imports, each with its question and file dialog.
void importTaxNumbersFromSars(data::TFormdata &module);
void importTaxNumbersFromCsv(data::TFormdata &module);
// `matchName`: a line changes its employee only when its name equals the
// employee's exactly, and the ID, passport and tax numbers only fill
// empty ones.
void importIrp5Data(data::TFormdata &module, bool matchName);

// What the format box says, one line a line.
QStringList exchangeFormatText();

// The "Export" and "Import" submenus of the "Grou&p" menu.
void addTaxNumberCommands(QMenu *exportMenu, QMenu *importMenu, QWidget *owner);

}  // namespace kv::employees
