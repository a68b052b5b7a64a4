#pragma once
// The commands of the employee form that read the whole employee file: the
// pay sheets for tax certificates of people who left during the tax year,
// the printed summaries (start and dismissal dates, personal profiles,
// tariffs, warnings) and the check for duplicate bank accounts (and the
// duplicate-ID check, which works the same way).
//
// Entry points and the employee-form commands that call them (each works on
// the data module's tables, `Table12` in its current order):
//   TFormIndiens::SpeedButton8Click ("Create Paysheets for IRP5 purposes")
//       createTaxCertificatePaySheets(*Formdata)
//   TFormIndiens::StartandDismisal1Click ("Reports" / "Start and Dismissal-Summary")
//       startAndDismissalSummaryCommand(*Formdata)
//   TFormIndiens::Profile1Click ("Reports" / "Profile")
//       profileReportCommand(*Formdata)
//   TFormIndiens::ariff1Click ("Reports" / "Tariff")
//       tariffReportCommand(*Formdata, false)
//   TFormIndiens::ariffsinactiveincluded1Click ("Reports" / "Tariffs inactive included")
//       tariffReportCommand(*Formdata, true)
//   TFormIndiens::SpeedButton11Click ("Uitdruk van huidige persoon", warnings page)
//       warningsReportCommand(*Formdata, false)
//   TFormIndiens::SpeedButton13Click ("Uitdruk van almal", warnings page)
//       warningsReportCommand(*Formdata, true)
//   TFormIndiens::SpeedButton14Click, SpeedButton15Click ("Druk Debiete", "Druk Krediete", notes page)
//       behaviourNotesCommand(*Formdata, false / true)
//   TFormIndiens::i4Click ("Druk bylae van huidige persoon", "Ander" page)
//       subjectReportCommand(*Formdata, false)
//   TFormIndiens::i3Click ("Druk bylae van almal", "Ander" page)
//       subjectReportCommand(*Formdata, true)
//   TFormIndiens::BitBtn12Click ("Find duplicate banking details", "Bank" page)
//       duplicateBankAccountsCommand(*Formdata)
//   TFormIndiens::Button2Click, TFormIndiens::BitBtn11Click ("Find duplicate IDno's")
//       duplicateIdNumbersCommand(*Formdata), when the form does not check itself
//   TFormIndiens::AvailableEmployeeNumbers1Click: TFormAvailableNumbers (UnitAvailableNumbers.h)
//
// Employee numbers typed into the prompts are read as whole numbers and
// compared as numbers; text that is not a whole number ends the command
// with the conversion error before anything is shown. A report covers the
// employees in the typed range in the table's current order, whatever the
// employee form's "active only" filter, which is left as it was.
//
// Each report is built as its texts (EmployeeReport) and handed to
// previewEmployeeReport, the one step that shows it.

#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

namespace kv::store {
class DataSet;
class Table;
}

namespace kv::data {
class TFormdata;
}

namespace kv::employees {

// ---- what a report shows -----------------------------------------------------

// One block of a report: its heading texts (an employee's number and name,
// say) and its lines, each line the texts of the report's columns.
struct ReportSection {
    QStringList heading;
    QList<QStringList> lines;
};

struct EmployeeReport {
    QString title;            // "Tariffs - Confidential"
    QStringList heading;      // the payroll's and the company's names, ...
    QStringList columns;      // the captions over the lines
    QList<ReportSection> sections;
    // Texts with the report engine's variables: "Page: [Page#]", "Printed: [Date], [Time]".
    QStringList pageFooter;
};

// Shows a report: through the report engine's layout of these reports and
// its preview (showEmployeeReport, EmployeeReportsLayout.h), or through the
// preview set in its place (tests read the report so); setting an empty one
// puts the report engine's back.
using EmployeeReportPreview = std::function<void(const EmployeeReport &report)>;
EmployeeReportPreview setEmployeeReportPreview(EmployeeReportPreview preview);
void previewEmployeeReport(const EmployeeReport &report);

// ---- the data behind the reports -------------------------------------------------

struct EmploymentPeriod {
    QDate start;
    QDate end;
    QString equityReason;
};

// Each employee's employment periods in the order they were entered.
QHash<int, QList<EmploymentPeriod>> employmentPeriods(data::TFormdata &module);

// The pay sheets for tax certificates: whether an employee without a pay
// sheet gets one, from the last employment period and the first day of the
// tax year. An open last period (or none) qualifies, as does one that ended
// after that day; one that ended on it does not.
bool qualifiesForTaxCertificatePaySheet(const QList<EmploymentPeriod> &periods, const QDate &taxYearStart);

EmployeeReport startAndDismissalSummary(data::TFormdata &module, int from, int to);
EmployeeReport profileReport(data::TFormdata &module, int first, int last);
// The tariff list of every record of `source` (the active-employee query or
// the employee table); a start date later than the dismissal date clears
// the dismissal date.
EmployeeReport tariffReport(data::TFormdata &module, store::DataSet &source);
// The current employee's warnings, or every employee's with its warnings.
EmployeeReport warningsReport(data::TFormdata &module, bool everyone);
// The behaviour notes (PERSOPM): the good ones (`Krediete`) or the
// unacceptable ones (`Debiete`) with their dates, of the current employee
// or of every employee; a note left empty is not printed.
EmployeeReport behaviourNotesReport(data::TFormdata &module, bool everyone, bool credits);
// The subjects of the "Ander" page (AANSTEL1 `Onderwerp` and
// `Besonderhede`) of the current employee, or of every employee, under the
// company's name (and the payroll's, for every employee).
EmployeeReport subjectReport(data::TFormdata &module, bool everyone);
// The first `count` numbers from 1 that no employee holds, as text.
QStringList freeEmployeeNumbers(const QSet<int> &taken, int count);
EmployeeReport availableNumbersReport(const QStringList &numbers);

// The duplicate checks: for each employee (current order) with a value, the
// first earlier line of the check file that matches gives a message (that
// line + " / " + value + "," + number); a value without a match adds the
// line value + "," + number. The bank check matches a line whose text
// before the first comma is the whole account number; the ID check one
// whose first 13 characters are the whole ID number.
struct DuplicateCheck {
    QStringList messages;
    QStringList fileLines;
};
DuplicateCheck checkDuplicateBankAccounts(store::Table &employees);
DuplicateCheck checkDuplicateIdNumbers(store::Table &employees);

// ---- the commands -------------------------------------------------------------------

// Asks first; returns the number of pay sheets made (0 after No).
int createTaxCertificatePaySheets(data::TFormdata &module);
void startAndDismissalSummaryCommand(data::TFormdata &module);
void profileReportCommand(data::TFormdata &module);
void tariffReportCommand(data::TFormdata &module, bool includeInactive);
void warningsReportCommand(data::TFormdata &module, bool everyone);
void subjectReportCommand(data::TFormdata &module, bool everyone);
// Asks "Druk almal uit ?": Yes prints every employee's notes, No the
// current employee's; a closed question prints nothing.
void behaviourNotesCommand(data::TFormdata &module, bool credits);
// Write "BankCheck.txt" / "IDCheck.txt" in the working folder and show one
// plain message per duplicate.
void duplicateBankAccountsCommand(data::TFormdata &module);
void duplicateIdNumbersCommand(data::TFormdata &module);

}  // namespace kv::employees
