#pragma once
// The steps both clock forms take the same way, so that each form's handler
// only names its own controls: the Yes question, the refusal without the
// current period, taking "Filter workgroup" and the punch filter off, the
// questions and the closing message of a run over the punches, the
// employee searches, a fingerprint log or backup taken with its backup copy,
// and the coin clock read through the clock reader of the program folder.

#include "attendance/ClockRegister.h"
#include "attendance/capture/ClockDriver.h"
#include "attendance/capture/PunchFiles.h"
#include "platform/ui/Dialogs.h"

#include <QString>

#include <functional>
#include <optional>

class QCheckBox;
class QDate;
class QLineEdit;

namespace kv::store {
class Database;
class Table;
}  // namespace kv::store

namespace kv::attendance {

// Whether the clerk answered Yes to `text` (Yes and No).
bool askYes(const QString &text, ui::DialogType type);

// Whether the current period is in the calendar; when it is not, says so.
bool periodKnown(const ClockPeriod &period);

// Unticks "Filter workgroup" and lifts the work-group filter of the pay sheets.
void untickWorkgroupFilter(QCheckBox *box, store::Table &sheets);

// ---- a run over the punches (Reset and Process, Process sel. Data)

// Whether the clerk goes on, told that the run files the punches afresh
// from `from`: it empties the register's IN and OUT times from that date,
// and hand corrections of them are lost.
bool askRefileFrom(const QDate &from);

// Runs `work` (the run and the resets it needs first) in one transaction
// and keeps it, unless it filed shifts too long for a day's work: then the
// work is taken back, the clerk is shown those shifts (employee, date,
// hours) and asked whether to go on, and Yes runs it again and keeps it. No
// question waits while the transaction holds the payroll. None when the
// clerk stopped: nothing of the work is left.
std::optional<FilingReport> fileShowingLongShifts(store::Database &db, const std::function<FilingReport()> &work);

// The closing message of a run: `done` and what it filed, or why it filed
// nothing.
QString filingSummary(const FilingReport &report, const QString &done);

// Puts `filter` on the punches; an empty filter takes it off.
void setPunchFilter(store::Table &punches, const QString &filter);
// Unticks the punch filter's box and takes the filter off an open table.
void untickPunchFilter(QCheckBox *box, store::Table &punches);

// "Search no :": the pay sheet of the number typed, in the table's index;
// a text that is no number, or a number no pay sheet has, changes nothing.
void locateSheet(store::Table &sheets, const QString &text);
// "Search Number": the same by employee number (index "Numeries").
void searchSheetNumber(store::Table &sheets, const QString &text);
// "Search Name": by employee number, the first pay sheet whose name holds
// the text in any letter case; when none does (or the text is empty), the
// first pay sheet.
void searchSheetName(store::Table &sheets, const QString &text);

// Appends the file's punches in one transaction with its backup copy,
// `backupName` in the program folder (no copy when it is empty): a copy that
// cannot be written takes the punches back.
void takePunchFile(ClockTables &t, const PunchFile &file, const QString &backupName = QString());

// The fingerprint log (or a backup) the clerk chooses in the file dialog
// `title`, read whole, its punches appended in one transaction with its
// backup copy: when the variant writes one, under the next number after
// `counter`'s into the program folder, and `counter` shows that number once
// the punches are in. Empty when the clerk cancelled. A bad line raises
// PunchFileError, and a backup that cannot be written the write error,
// with no punch taken and the counter as it was.
std::optional<PunchFile> takeClockLog(ClockTables &t, ClockLog variant, const QString &title, const QString &filter,
                                      QLineEdit *counter);

// The clock reader that PKLOK.INI of the program folder sets up.
ClockDriver installedClockDriver();

// The coin clock's punches, downloaded through the reader and appended in
// one transaction; the records file goes once they are in, so that they are
// taken once (the clerk is warned when it cannot be removed). Every failure
// of the reader or of a line raises before a punch is taken.
PunchFile takeCoinRecords(ClockTables &t);

// After "Read coin and replace coin number?" and its final warning, both
// answered Yes: the number of the coin at the reader into the current pay
// sheet's `field`. No number read raises, the pay sheet unchanged.
void readCoinInto(store::Table &sheets, const QString &field);

}  // namespace kv::attendance
