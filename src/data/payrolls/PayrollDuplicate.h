#pragma once
// A copy of a payroll beside it for the tax-certificate reconciliation at
// the end of August or February ("<payroll>_IRP5AUG", "<payroll>_IRP5FEB"),
// made while the payroll stays open and in use: its database as a
// consistent snapshot (PayrollArchive.h), every other file and sub-folder as
// it stands. The copy is built in a hidden folder (".duplicate-*") beside
// the payroll and renamed into place only when it is complete; otherwise
// that folder is removed and no new payroll exists. The payroll's own folder
// is only read.
//
// The copy's database carries a mark (`ReturnCopy`: the copy's name, the
// payroll it was made of, the suffix and when), so that the commands meant
// for a copy only (the certificate run removes pay sheets without
// certificates) can tell a copy from the payroll the clerk works in.

#include "platform/rtl/Errors.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace kv::data {

inline const QString kAugustDuplicateSuffix = QStringLiteral("_IRP5AUG");
inline const QString kFebruaryDuplicateSuffix = QStringLiteral("_IRP5FEB");

inline const QString kDuplicateNameExists = QStringLiteral("The name of the new payroll already exists");

// The mark of a copy made by duplicatePayroll.
struct ReturnCopyMark {
    QString payroll;  // the copy's own name, as it was made
    QString source;   // the payroll it was made of
    QString suffix;   // kAugustDuplicateSuffix or kFebruaryDuplicateSuffix
    QDateTime made;
};

// The new payroll's name is taken: a file or folder of that name, letter
// case ignored, lies in the program folder. `existing` is its path; `mark`
// the mark of the copy made there for a return, none when what lies there
// is no such copy.
class DuplicateNameTaken : public KovaldiError {
public:
    explicit DuplicateNameTaken(const QString &existing);
    const QString &existing() const { return m_existing; }
    const std::optional<ReturnCopyMark> &mark() const { return m_mark; }

private:
    QString m_existing;
    std::optional<ReturnCopyMark> m_mark;
};

// Called before each thing is copied: "kovaldi.sqlite" for the database,
// then each file and folder by its path inside the payroll folder ("Verslae",
// "Verslae/lys.txt"), and "rename" before the copy is moved into place.
// `done` of `total` steps are behind it. The tests stop a copy half-way.
using DuplicateStep = std::function<void(const QString &item, int done, int total)>;

// Copies the payroll `payrollName` (a folder directly under `programFolder`)
// into the new payroll `payrollName + suffix` beside it and returns the new
// folder's path. Rollback journals and the in-use file of the connections
// are left out; symbolic links are copied as links. Throws
// DuplicateNameTaken, with nothing made, when the new name is taken before
// the copy or by the time it is moved into place; any other failure throws
// the error that stopped it, naming the file. The new folder then does not
// exist.
QString duplicatePayroll(const QString &programFolder, const QString &payrollName, const QString &suffix,
                         const DuplicateStep &step = {});

// The mark of the payroll in `payrollFolder`: none when it is no copy made
// for a return, and none when the folder's name is not the one the copy was
// made under (a copy restored or copied by hand as a payroll of its own).
std::optional<ReturnCopyMark> returnCopyMark(const QString &payrollFolder);

// Removes the hidden folders of copies under `programFolder` that were
// killed before their end (a running copy's folder stays). Returns a line
// for each folder that could not be removed.
QStringList removeLeftDuplicateFolders(const QString &programFolder);

}  // namespace kv::data
