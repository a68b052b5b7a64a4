#pragma once
// Corrections of posted periods, guarded by the access level and the
// installation's access code (7046 while none is stored):
// - rebuilding a posted period's payment history from its posted pay sheets
//   (`Bstaat1`): the rows posting wrote for accounts 1 to 22, appended;
// - posting the tax differences that the tax adjustment put into deduction
//   slot 1 as history rows and ledger lines of the company's current period,
//   which must be posted already;
// - the check in front of unlocking the period grid's posted figures.
// Each command writes all of its rows in one transaction.

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace kv::data {
class TFormdata;
}

namespace kv::payrun {

// The reference of rebuilt rows and of posted tax differences, as the
// 10-character reference fields keep them.
inline const QString kRebuiltReference = QStringLiteral("Generated from posted paysheets");
inline const QString kTaxDifferenceReference = QStringLiteral("BELASTING AANGEPAS");

// Level 3 or 5, and the code typed in the masked box titled `title`: the
// installation's access code, or 7046 while none is stored (a level-5 user
// sets one with "Access Code..." in the company setup, which then replaces
// 7046). Each refusal says why ("Invalid code!" for a wrong, empty or
// cancelled entry).
bool correctionCodeGiven(const QString &title, QWidget *owner = nullptr);

// ---- rebuilding history

// The payment-history rows the period holds.
int historyRowCount(data::TFormdata &module, int period);

// The posted pay sheets the period holds, paid or not: the steps of its rebuild.
int postedSheetCount(data::TFormdata &module, int period);

// Appends, in one transaction, the rows of accounts 1 to 22 that posting
// writes for each paid posted pay sheet of `period`, with the reference
// "Generated " (the first ten characters of kRebuiltReference), the date
// `end` and the user's name. Deletes nothing. Returns the rows written.
// `step`, when given, is called once after each posted pay sheet.
int rebuildPeriodHistory(data::TFormdata &module, int period, const QDate &end, const QString &user,
                         const std::function<void()> &step = {});

// The command: the code, then the question naming how many rows the period
// already holds, then the rebuild with the shared progress form stepped
// once a posted pay sheet, and "Update complete".
void rebuildHistoryCommand(int period, const QDate &end, QWidget *owner = nullptr);

// Which posted pay sheets (`Bstaat1`) the pay-sheet history shows: each
// condition that is given. filterText() is the filter of the data module's
// cursor, "(Periode = 7)AND(Nommer = 112)AND(Werkspan = 'Pakhuis')", the
// work group quoted by the engine's quoting; empty when none is given.
struct PostedSelection {
    std::optional<int> period;
    std::optional<int> employee;
    std::optional<QString> workGroup;

    bool any() const { return period || employee || workGroup; }
    QString filterText() const;
};

// The rows rebuildPeriodHistory writes, for every paid posted pay sheet the
// selection holds, period by period, each dated with the end of its period
// in the calendar (`PERIODES`; empty when the calendar lacks it). One
// transaction. Returns the rows written.
int rebuildPostedHistory(data::TFormdata &module, const PostedSelection &selection, const QString &user,
                         const std::function<void()> &step = {});

// The history rows the periods of the selection hold (all when it names
// none), and the posted pay sheets it holds.
int historyRowCount(data::TFormdata &module, const PostedSelection &selection);
int postedSheetCount(data::TFormdata &module, const PostedSelection &selection);

// The command of the pay-sheet history: the code, the question naming how
// many rows the selected periods hold already, the rebuild with the shared
// progress form, and "Update Complete.".
void rebuildPostedHistoryCommand(const PostedSelection &selection, QWidget *owner = nullptr);

// ---- posting tax differences

// Appends, in one transaction, a history row and a ledger line of account 11
// for each paid pay sheet whose `Bedrag1` is not 0, with the company's
// current period and its end date. Returns the pay sheets posted.
int writeTaxDifferences(data::TFormdata &module, const QString &user);

// The command: level 3 or 5, the current period posted, the two questions, a
// question when the period already holds rows of this reference, the rows
// and "Done!".
void postTaxDifferencesCommand();

}  // namespace kv::payrun
