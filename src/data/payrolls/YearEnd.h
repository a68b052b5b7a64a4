#pragma once
// The year end without a dialog: the new year's payroll folder made beside
// the open one from the list of what is carried over, then restarted at
// period 1. The year is built in a hidden folder (".yearend-*") beside the
// old one and renamed into place only when every step has succeeded;
// otherwise that folder is removed and no new payroll exists. The new folder
// has the permissions the payroll creation gives a payroll folder. The old
// payroll's folder is only read.
//
// Tables are copied with their structure and indexes from the old payroll's
// database or the program folder's template set (ATTACH and INSERT ...
// SELECT, all in one transaction); INI, marker and text files are copied as
// files. What the list requires and the source lacks becomes a line of the
// error list ("<folder>/<Table>.DB" for a table).

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

namespace kv::data {

// The checks of the new payroll's name before anything is asked or made:
// the message for an empty name (in the chosen language; both end in a
// blank), a name over 8 characters, or one holding . , blank / \ - " ; :
// "" when the name passes.
QString yearEndNameProblem(const QString &name, bool english);

// The message when the new name cannot become a folder: one of that name
// exists under the program folder (letter case ignored, as the original's
// file system did), or the name is no valid folder name.
inline const QString kYearEndNameInvalid = QStringLiteral("The name of the new company is invalid");

// Whether `name` cannot be made under `programFolder`: a file or folder of
// that name ignoring case, or a name that no folder can have.
bool yearEndNameTaken(const QString &programFolder, const QString &name);

struct YearEndRun {
    QString programFolder;
    QString oldName;
    QString newName;
    QDate firstBegin, firstEnd;  // period 1 of the new year
};

// Called with each table or file of the list before it is copied, and with
// "new year" before the restart; the tests stop a run half-way through it.
using YearEndStep = std::function<void(const QString &item)>;

// Makes the new year's payroll `programFolder/newName`. Returns nothing;
// `missing` receives, in the order tried, the path of each required table
// or file that its source lacks, also when the run fails later. Throws
// KovaldiError (kYearEndNameInvalid when the name is taken) or the error
// that stopped it; the new folder then does not exist.
void runYearEnd(const YearEndRun &run, QStringList &missing, const YearEndStep &step = {});

// Removes the hidden folders of year ends under `programFolder` that were
// killed before their end (a running year end's folder stays). Returns a
// line for each folder that could not be removed.
QStringList removeLeftYearEndFolders(const QString &programFolder);

}  // namespace kv::data
