#pragma once
// The service records (the employment periods of `Ontslag`, one a period in
// the order they were entered) as the employee form's service-record page
// and its "E&quity" menu work on them: the check of the service dates, the
// file "ServiceRecord.csv" written and read back, and the general equity
// list "General_equity.csv", which first brings each employee's start and
// dismissal dates up to date from the last service record. Both files lie
// in the open payroll's folder in the format of ExchangeFiles.h.
//
// Every command walks the employee table (the data module's `Table12`)
// from first to last in its current order and filter.
//
// "ServiceRecord.csv", no heading, one line a service record:
//   Nommer, Indiensdatum, Ontslagdatum, EquityReason, the first line of
//   RedeVirOntslag.
// "General_equity.csv":
//   GENERAL EQUITY
//   Number,Name,Surname,"IDNo",DOB,Job description,Date in Service,Dismissed,
//   Appointment,Sex,Race,Disability
//   one line an employee: Nommer, Volle voorname, Handelsnaam, ID nommer,
//   Geboortedatum, Posbenaming, Datum indiens (after the update), Datum
//   ontslag (as it was before), Permanent, Geslag, Designation, Disabled.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QMenu;
class QWidget;

namespace kv::data {
class TFormdata;
}

namespace kv::employees {

// What the check of the service dates finds, before anything changes.
struct ServiceDateCheck {
    struct Record {
        qint64 nr;
        int employee;
        QDate start, end;
    };
    // Records without either date, or that start before 1950: they go.
    QList<Record> removable;
    // The first fault that stops the check ("" when none) and its employee.
    QString fault;
    int faultEmployee = 0;
};
ServiceDateCheck checkServiceDates(data::TFormdata &module);

// The command: a fault is shown (the form goes to its employee) and nothing
// changes; otherwise the removable records are listed, and removed in one
// transaction when the clerk agrees. The form then stands on the first
// employee. Returns the number removed.
int validateServiceDates(data::TFormdata &module);

QStringList serviceRecordLines(data::TFormdata &module);
// Writes "ServiceRecord.csv"; returns its path.
QString exportServiceRecords(data::TFormdata &module);
// Reads "ServiceRecord.csv": every line is checked first (an employee
// number of the file, dates, field sizes) and a line the file cannot give
// stops the import, naming it; a record equal to one present (number,
// dates, equity reason and the first line of the reason) is skipped; the
// rest are added in one transaction. Returns the number added.
int importServiceRecords(data::TFormdata &module);

// Writes "General_equity.csv" (updating the employees' dates in one
// transaction with it) and opens it; returns its path.
QString generalEquityReport(data::TFormdata &module);

// The service-record grid's pop-up menu; `editTable` makes the grid editable.
void addServiceRecordCommands(QMenu *popup, QWidget *owner, std::function<void()> editTable);

}  // namespace kv::employees
