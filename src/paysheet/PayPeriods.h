#pragma once
// The pay-period calendar actions of the pay sheet's setup page "Periodes":
// adding the next period, today as a period's start or end, the two date
// pickers, copying the current period's dates into the company record, and
// the update status of a period.
//
// Every action works on the calendar's current row (the row under the grid
// `DBGrid8`) and is given the two tables it writes: the calendar PERIODES
// (the data module's `Table6`) and the company record FIRMA (`Tablemagt`),
// both open. Messages follow the main window's English flag.
//
// A period's dates follow the company's pay frequency (`BetaalPeriode`) by
// the one rule of data/PeriodDates.h: a monthly period follows the calendar
// months, the others last their fixed number of days. A frequency outside
// the seven, or none, is refused with a message, so that no period is stored
// that ends before it starts.

#include <QDate>
#include <QString>
#include <QStringList>

namespace kv::store {
class DataSet;
}

namespace kv::paysheet {

// The frequencies in the order the pay-frequency box `DBComboBox11` lists
// them: "Jaarliks" first, "Daagliks" last.
const QStringList &payFrequencies();

// `TFormbstaat.Button2Click` ("Voeg volgende periode by"): asks first, then
// appends period n + 1 from the day after the last period's end, covering
// one period of the pay frequency, with update status "NEE". Refuses with a
// warning an empty calendar, an empty and an unknown pay frequency, and a
// last period without an end date. The
// company's current period is not changed. Returns whether it appended.
bool addNextPeriod(store::DataSet &calendar, store::DataSet &company);

// `TFormbstaat.Begindatumisvandag1Click` (called with today's date): the
// current period starts on `day` and ends as the period after one ending the
// day before would (data::periodStartingOn).
// `TFormbstaat.Einddatumisvandag1Click`: the period ends on `day` and starts
// the day after the end of the period one before (data::periodEndingOn). Both number a row without period number 1,
// set the update status to "NEE" and store the row; an empty calendar gets
// its first row. An empty or unknown pay frequency is refused with a warning
// and nothing changes. Return whether the row was stored.
bool periodStartsOn(store::DataSet &calendar, store::DataSet &company, const QDate &day);
bool periodEndsOn(store::DataSet &calendar, store::DataSet &company, const QDate &day);

// `TFormbstaat.DateTimePicker2CloseUp` / `DateTimePicker3CloseUp`: sets the
// current period's start (end) to the picker's date, leaving the other date,
// and, when the period is the company's current one, copies the date into
// the company's `BPerDatum` (`EPerDatum`).
void setPeriodStart(store::DataSet &calendar, store::DataSet &company, const QDate &date);
void setPeriodEnd(store::DataSet &calendar, store::DataSet &company, const QDate &date);

// `TFormbstaat.DBLookupComboBox2CloseUp`, also run when the grid `DBGrid8`
// is left: when the calendar's current row is the company's current period
// (`Periode`), copies its dates into `BPerDatum` and `EPerDatum`.
void copyCurrentPeriodDates(store::DataSet &calendar, store::DataSet &company);

// `TFormbstaat.Wysigopdateerstatus1Click`: at access level 5, "NEE" becomes
// "JA" and anything else "NEE"; below it a warning and no change.
void toggleUpdateStatus(store::DataSet &calendar);

}  // namespace kv::paysheet
