#pragma once
// Posting of the company's current period: the pay sheets' figures are written
// to the history records (Trsaksie, SKULD2, LEAVE, the employer amounts in the
// program folder), the period is closed in PERIODES, the company moves on to
// the next period and the balances are reduced by the period's deductions.

#include <QDate>
#include <QString>

#include <functional>

namespace kv::ui { class ProgressBar; class DBImage; }
class QLabel;

namespace kv::payrun {

// The row the monthly employer amounts dialog hands over (the pay-sheet form's CDS_EMP).
struct EmpAmounts { double uif = 0; double paye = 0; double sdl = 0; QString finYear; QString month; QDate date; };

// The pay-sheet form's progress display; any member may be null.
struct PostingDisplay { ui::ProgressBar *progress = nullptr; QLabel *status = nullptr; ui::DBImage *picture = nullptr; };

// Posts the company's current period. data::PostingSucceeded is set to 1 only after every write is committed.
// Refusals (access level, last warning answered No, negative net, repeated posting declined, current period missing
// from the calendar) show their message, set PostingSucceeded 0 and write nothing. Any error rolls every write back,
// leaves PostingSucceeded 0 and propagates to the caller's error display.
//
// `beforeCommit`, when given, runs inside the posting's transaction after
// every posting write (the period close resets the pay sheets there), so an
// error in it undoes the posting too.
void postPeriod(const EmpAmounts &emp, const PostingDisplay &display, const std::function<void()> &beforeCommit = {});

}
