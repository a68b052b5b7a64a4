#pragma once
// The lists the pay-sheet form writes for the clerk to open in a
// spreadsheet program ("Lone.csv", "LoneETI.csv", "Evaluasie.csv") and the
// exchange files of the sibling piecework product ("Periods.hv2",
// "Workers.hv2", "Workgroups.hv2").
//
// The clerk's lists quote a field that holds a comma, a quote or a line
// break, with its quotes doubled, so that a name with a comma stays in its
// column. The exchange files are read by another program field by field and
// stay as they are: nothing is quoted, and a comma in a name or work group
// is listed before anything is written (exchangeProblems). Every file is
// written whole under a temporary name and then renamed over the old one
// (rtl::WriteTextFile): Windows-1252, CR LF.

#include <QString>
#include <QStringList>

namespace kv::data {
class TFormdata;
}
namespace kv::store {
class DataSet;
class Table;
}  // namespace kv::store

namespace kv::paysheet {

inline const QString kWageListFile = QStringLiteral("Lone.csv");
inline const QString kEtiListFile = QStringLiteral("LoneETI.csv");
inline const QString kEvaluationFile = QStringLiteral("Evaluasie.csv");
inline const QString kPeriodsFile = QStringLiteral("Periods.hv2");
inline const QString kWorkersFile = QStringLiteral("Workers.hv2");
inline const QString kWorkGroupsFile = QStringLiteral("Workgroups.hv2");

// The company record's work-group range (compared as texts, code by code)
// and employee-number range.
struct ExportRange {
    QString firstWorkGroup, lastWorkGroup;
    int firstNumber = 0, lastNumber = 0;

    bool holds(const QString &workGroup, int number) const;
};
ExportRange companyRange(store::DataSet &company);

// The lines of each list, read from the data module's tables: the pay
// sheets (`Table16`, walked in their order and left where they stood), the
// employee that each pay sheet's record follows (`Table12`) and the company
// record. The wage and ETI lists take the pay sheets of the range that are
// to be paid; the evaluation list every pay sheet of the range.
QStringList wageListLines(data::TFormdata &module);
QStringList etiListLines(data::TFormdata &module);
QStringList evaluationLines(data::TFormdata &module);

// The exchange files' lines, unquoted. With `blankCommas` a comma or line
// break in a name or work group is written as a blank.
QStringList periodLines(store::Table &calendar);
QStringList workerLines(store::Table &sheets, bool blankCommas);
QStringList workGroupLines(store::Table &groups, bool blankCommas);
// The names and work groups that hold a comma or a line break, one line a
// value ("Employee 12 (DU TOIT, J): name"), for the clerk to decide on.
QStringList exchangeProblems(store::Table &sheets, store::Table &groups);

// Writes the list into the payroll folder, then has the desktop open it;
// when no program opens it the clerk is told where the file is. Throws
// rtl::InOutError, naming the file, when it cannot be written (the old file
// then stays as it was).
void writeListAndOpen(const QString &fileName, const QStringList &lines);

}  // namespace kv::paysheet
