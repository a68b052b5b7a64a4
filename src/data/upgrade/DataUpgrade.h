#pragma once
// Bringing old payroll folders up to the current table layouts. Fifteen
// version tags run in a fixed order; a payroll folder that lacks a tag's
// marker file ("Ver2014.txt" ...) gets the tag's step, and the marker once
// the step's last write is committed. All folders go through one tag before
// any starts the next.
//
// A step changes a payroll's tables in place, one transaction per table:
// a table in an older layout gains the columns of the newer one (the
// transaction takes the write lock first and reads the table's columns
// under it, so a table already in the newer layout, or converted by
// another computer a moment before, is left as it is); a table the step
// brings in whole is copied from the template set of the current folder,
// which is only ever read. Text widths live in the layouts, not in the
// database, so a widened field needs no change to the stored rows.
//
// A table missing from a payroll (or from the template set) raises: the
// pass stops there and the folder gets no marker for that tag.

#include "platform/store/Layout.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace kv::data {

// What one tag does to a payroll folder.
struct UpgradeTag {
    QString tag;  // "2014", the key in [UPGRADE] of the current folder's "reset.ini"
    // Conversions in place: the data module's component of the newer
    // layout (none: the table's current layout, the template's structure),
    // and the payroll's table it applies to.
    QList<QPair<QString, QString>> conversions;
    QStringList replacedTables;  // copied from the template, whatever the payroll held
    QStringList addedTables;     // copied when missing, else kept with their rows and given missing columns
    QStringList markers;         // copied last
    // The conversion of the current folder's own company table, if the tag has one.
    QString ownCompanyConversion;
};

// The fifteen tags in the order the pass runs them.
const QList<UpgradeTag> &upgradeTags();

// "Ver<tag>.txt", the marker the pass tests.
QString upgradeMarker(const QString &tag);

// A direct sub-folder of the current folder whose name does not begin with
// ".", is none of the program's own folders (OPG, DATAFILES, DLL,
// COSTINGMODULE, KVONLINEREG, SENDMAIL, WEKEKLOK, HELPFILES, EXCELEXPORT, in
// any case) and whose database holds the company and employee-detail tables.
bool isUpgradablePayrollFolder(const QString &folder);

// The payroll folders of `currentFolder` (full paths, in name order) that
// lack the tag's marker.
QStringList foldersLackingMarker(const QString &currentFolder, const QString &tag);

// Adds to `table` of the folder's database the stored fields of `layout`
// that it lacks, in one transaction that holds the write lock from its
// start; returns the columns added. Raises when the table does not exist.
QStringList addMissingColumns(const QString &folder, const QString &table, const store::TableLayout &layout);

// Runs the step of `tag` on one payroll folder with the template set of
// `templateFolder`, then copies the markers.
void runUpgradeStep(const UpgradeTag &tag, const QString &templateFolder, const QString &payrollFolder);

struct UpgradeProgress {
    // A tag with folders to upgrade begins; `folders` lists them.
    std::function<void(const QString &tag, const QStringList &folders)> tagStarted;
    // The step of the tag begins on the folder (1-based index).
    std::function<void(const QString &folder, int index)> folderStarted;
    // The tag's last folder is done.
    std::function<void()> tagFinished;
};

// The whole pass over the payroll folders of `currentFolder`, with the two
// actions on the current folder's own company table decided by [UPGRADE]
// of its "reset.ini" (each run once, the key then written as 1; every
// other tag's key is written as 1 too). Returns the steps run as
// "<folder name> <tag>", in order.
QStringList runUpgradePass(const QString &currentFolder, const UpgradeProgress &progress = {});

// Keeps only the first row of the current folder's company table.
void keepFirstCompanyRow(const QString &currentFolder);

}  // namespace kv::data
