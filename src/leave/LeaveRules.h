#pragma once
// What the leave file form does to the leave file and the pay sheets,
// without a dialog: the leave payout into an earning slot of the current
// pay sheets, the removal of leave rows, and putting the company's report
// dates back to the current period's. Each writes in one transaction.

#include "data/LeaveTotals.h"

#include <QList>
#include <QString>

namespace kv::data {
class TFormdata;
}

namespace kv::leave {

// The reason of the row a payout books.
inline const QString kPaidOutReason = QStringLiteral("Leave has been paid out");
// The description of the earning slot a payout fills.
inline const QString kPaidOutDescription = QStringLiteral("Verlof/Leave");

// Which pay sheets a payout pays: work groups compared as texts, pay groups
// and numbers as numbers, all bounds inclusive; only pay sheets marked
// "Betaal".
struct PayoutGroup {
    QString firstWorkGroup, lastWorkGroup;
    int firstPayGroup = -9999, lastPayGroup = 9999;
    int firstNumber = 0, lastNumber = 0;

    bool holds(const QString &workGroup, int payGroup, int number, const QString &pay) const;
};

// The group from the company record's `BWspan`..`EWspan`, `BKlok`..`EKlok`
// and, when [BETAALGROEP] GEBRUIK of `verwerkIni` is true, its `BEGIN` and
// `EIND`. Throws a conversion error naming the key that is no whole number.
PayoutGroup payoutGroup(data::TFormdata &module, const QString &verwerkIni);

// Earning slot 4 to 10, and the factor on `Tarief1`.
struct PayoutChoice {
    int slot = 0;
    double factor = 1;
};

struct PaidEmployee {
    int number = 0;
    QString name;
};

// The employees of the group with leave to pay out (`Verlofbal` above 0)
// who hold a payout row of the same dates already.
QList<PaidEmployee> paidOutAlready(data::TFormdata &module, const PayoutGroup &group, const data::LeaveRange &dates);

// Pays out: for each pay sheet of the group (`Table16`, first to last),
// `Verlofbal` above 0 goes into the slot's quantity, `Tarief1` times the
// factor into its tariff and "Verlof/Leave" into its description, and a
// leave row books the same days as paid leave over `dates`. Pay sheets of
// the numbers in `skip` are left alone. Returns the pay sheets paid out.
int payOutLeave(data::TFormdata &module, const PayoutGroup &group, const PayoutChoice &choice,
                const data::LeaveRange &dates, const QList<int> &skip);

// Deletes the leave rows of one employee, or of every employee.
void deleteLeaveRows(data::TFormdata &module, int employee);
void deleteAllLeaveRows(data::TFormdata &module);

// The company's `BPerDatum` and `EPerDatum` := the dates of the calendar row
// (`Table6`) of the company's current `Periode`; nothing when there is none.
void restorePeriodDates(data::TFormdata &module);

}  // namespace kv::leave
