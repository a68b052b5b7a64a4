/*
 * Works out which pay sheets a leave payout covers, pays the leave out, deletes leave rows and
 * sets the company's report dates back. payoutGroup turns the company record and an ini file into
 * bounds; paidOutAlready and payOutLeave then both select sheets through walkGroup, so a check and
 * the payout after it use the same test. The caller hands the employees to pass over to
 * payOutLeave as `skip`. The payout and the deletions run inside inTransaction and refresh Table34
 * only after the commit.
 */
#include "leave/LeaveRules.h"

#include "data/Unitdata.h"
#include "platform/ini/IniFile.h"
#include "platform/rtl/NumberParse.h"
#include "platform/rtl/RtlErrors.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Database.h"
#include "platform/store/Table.h"

#include <QSet>

#include <stdexcept>

namespace kv::leave {

using store::Table;

namespace {

const QString kNommer = QStringLiteral("Nommer");
const QString kKlokNr = QStringLiteral("KlokNr");
const QString kPaid = QStringLiteral("Betaal");

bool editing(const Table &t)
{
    return t.State() == store::DataSetState::Edit || t.State() == store::DataSetState::Insert;
}

// Runs `work` in one transaction; edits an error left open are cancelled.
template <typename Work>
void inTransaction(Table &anyTable, std::initializer_list<Table *> written, Work work)
{
    // The commit is reached only when `work` returns; an exception skips it.
    store::Transaction transaction(anyTable.database());
    try {
        work();
        transaction.commit();
    } catch (...) {
        // An error between Edit or Append and Post leaves a table mid-edit, so each written table
        // is checked before the error goes on to the caller.
        for (Table *t : written)
            if (editing(*t))
                t->Cancel();
        throw;
    }
}

void refresh(Table *shown)
{
    if (shown && shown->Active())
        shown->Refresh();
}

int wholeNumber(const ini::IniFile &settings, const QString &key, const QString &defaultValue)
{
    const QString text = settings.ReadString(QStringLiteral("BETAALGROEP"), key, defaultValue);
    int value = 0;
    // Blanks around the number are accepted, so " 12 " reads as 12, while "12a" throws.
    if (!rtl::TryStrToInt(text.trimmed(), value))
        throw rtl::ConversionError(QStringLiteral("'%1' is not a valid integer value ([BETAALGROEP] %2 of %3)")
                                       .arg(text, key, settings.fileName()));
    return value;
}

// Walks the pay sheets of the group with the controls still; the cursor goes
// back where it stood.
template <typename Visit>
void walkGroup(Table &sheets, const PayoutGroup &group, Visit visit)
{
    if (sheets.IsEmpty())
        return;
    const store::Bookmark here = sheets.GetBookmark();
    sheets.DisableControls();
    // The destructor also runs when `visit` throws, so the controls are not left disabled. It
    // moves the cursor back before it enables them, and it swallows errors because an exception
    // leaving a destructor would end the program.
    struct Restore {
        Table &sheets;
        store::Bookmark here;
        ~Restore()
        {
            try {
                if (sheets.BookmarkValid(here))
                    sheets.GotoBookmark(here);
            } catch (...) {
            }
            sheets.EnableControls();
        }
    } restore{sheets, here};
    // `visit` may edit and post the current sheet but must leave the cursor on it, because Next
    // continues from there.
    for (sheets.First(); !sheets.Eof(); sheets.Next())
        if (group.holds(sheets.FieldByName(QStringLiteral("Werkspan")).AsString(),
                        sheets.FieldByName(QStringLiteral("BetaalGrp")).AsInteger(),
                        sheets.FieldByName(kNommer).AsInteger(),
                        sheets.FieldByName(QStringLiteral("Betaal")).AsString()))
            visit(sheets);
}

// The employees with a payout row over exactly these dates.
QSet<int> payoutRowsOver(data::TFormdata &module, const data::LeaveRange &dates)
{
    // Both dates must be equal: a payout row for 1 to 15 March does not count for a payout over 1
    // to 31 March. Several matching rows of one employee give one entry in the set.
    data::LeaveFile file(module);
    Table &leave = file.table();
    QSet<int> numbers;
    for (leave.First(); !leave.Eof(); leave.Next())
        if (leave.FieldByName(QStringLiteral("VerlofRede")).AsString() == kPaidOutReason
            && leave.FieldByName(QStringLiteral("BDatum")).AsDate() == dates.begin
            && leave.FieldByName(QStringLiteral("EDatum")).AsDate() == dates.end)
            numbers.insert(leave.FieldByName(kKlokNr).AsInteger());
    return numbers;
}

// slotField("Hoev", 4) gives "Hoev4".
QString slotField(const char *prefix, int slot)
{
    return QString::fromLatin1(prefix) + QString::number(slot);
}

}  // namespace

// Work groups compare character by character, so with the bounds "2" and "9" the group "10" is
// outside, because "1" sorts before "2". The pay mark must match exactly, including case.
bool PayoutGroup::holds(const QString &workGroup, int payGroup, int number, const QString &pay) const
{
    return firstWorkGroup <= workGroup && workGroup <= lastWorkGroup && firstPayGroup <= payGroup
           && payGroup <= lastPayGroup && firstNumber <= number && number <= lastNumber && pay == kPaid;
}

PayoutGroup payoutGroup(data::TFormdata &module, const QString &verwerkIni)
{
    Table &company = *module.Tablemagt;
    store::OpenFor open(company);
    // A pending edit is posted before the cursor moves, so the bounds below come from the stored
    // record.
    if (editing(company))
        company.Post();
    company.First();
    PayoutGroup group;
    group.firstWorkGroup = company.FieldByName(QStringLiteral("BWspan")).AsString();
    group.lastWorkGroup = company.FieldByName(QStringLiteral("EWspan")).AsString();
    group.firstNumber = company.FieldByName(QStringLiteral("BKlok")).AsInteger();
    group.lastNumber = company.FieldByName(QStringLiteral("EKlok")).AsInteger();
    const ini::IniFile settings(verwerkIni);
    // When GEBRUIK is off, the bounds stay at -9999 and 9999; a key missing from the section falls
    // back to the same number.
    if (settings.ReadBool(QStringLiteral("BETAALGROEP"), QStringLiteral("GEBRUIK"), false)) {
        group.firstPayGroup = wholeNumber(settings, QStringLiteral("BEGIN"), QStringLiteral("-9999"));
        group.lastPayGroup = wholeNumber(settings, QStringLiteral("EIND"), QStringLiteral("9999"));
    }
    return group;
}

QList<PaidEmployee> paidOutAlready(data::TFormdata &module, const PayoutGroup &group, const data::LeaveRange &dates)
{
    // The leave file is read first, so that without a matching payout row the pay sheets need not
    // be walked.
    const QSet<int> paid = payoutRowsOver(module, dates);
    QList<PaidEmployee> found;
    if (paid.isEmpty())
        return found;
    store::OpenFor open(*module.Table16);
    walkGroup(*module.Table16, group, [&](Table &sheet) {
        const int number = sheet.FieldByName(kNommer).AsInteger();
        // A sheet with no positive balance is not reported, since payOutLeave would pass over it
        // too.
        if (paid.contains(number) && sheet.FieldByName(QStringLiteral("Verlofbal")).AsFloat() > 0)
            found.push_back({number, sheet.FieldByName(QStringLiteral("Naam")).AsString()});
    });
    return found;
}

int payOutLeave(data::TFormdata &module, const PayoutGroup &group, const PayoutChoice &choice,
                const data::LeaveRange &dates, const QList<int> &skip)
{
    // The slot becomes part of the field names below, so it is checked before a table is opened or
    // written.
    if (choice.slot < 4 || choice.slot > 10)
        throw std::invalid_argument("the payout slot is one of 4 to 10");
    const QSet<int> skipped(skip.begin(), skip.end());
    Table &sheets = *module.Table16;
    store::OpenFor open(sheets);
    data::LeaveFile file(module);
    Table &leave = file.table();
    int paid = 0;
    // An error on one sheet skips the commit for the sheets handled before it as well.
    inTransaction(sheets, {&sheets, &leave}, [&] {
        walkGroup(sheets, group, [&](Table &sheet) {
            const int number = sheet.FieldByName(kNommer).AsInteger();
            const double days = sheet.FieldByName(QStringLiteral("Verlofbal")).AsFloat();
            if (skipped.contains(number) || days <= 0)
                return;
            sheet.Edit();
            // With a balance of 5, a Tarief1 of 50 and a factor of 9, the slot gets the quantity 5
            // and the tariff 450. What the slot held before is overwritten.
            sheet.FieldByName(slotField("Hoev", choice.slot)).SetAsFloat(days);
            sheet.FieldByName(slotField("Tarief", choice.slot))
                .SetAsFloat(sheet.FieldByName(QStringLiteral("Tarief1")).AsFloat() * choice.factor);
            sheet.FieldByName(slotField("Beskr", choice.slot)).SetAsString(kPaidOutDescription);
            sheet.Post();
            // This row carries the reason and the dates that payoutRowsOver looks for, which is
            // how a later payout over the same dates is noticed.
            leave.Append();
            leave.FieldByName(kKlokNr).SetAsInteger(number);
            leave.FieldByName(QStringLiteral("BDatum")).SetValue(dates.begin);
            leave.FieldByName(QStringLiteral("EDatum")).SetValue(dates.end);
            leave.FieldByName(QStringLiteral("BV")).SetAsFloat(days);
            leave.FieldByName(QStringLiteral("VerlofRede")).SetAsString(kPaidOutReason);
            leave.Post();
            ++paid;
        });
    });
    refresh(module.Table34);
    return paid;
}

void deleteLeaveRows(data::TFormdata &module, int employee)
{
    data::LeaveFile file(module);
    Table &leave = file.table();
    inTransaction(leave, {&leave}, [&] {
        // Delete brings the following row under the cursor, so Next is called only for rows that
        // stay. Moving on after a delete would skip the second of two adjacent rows of the
        // employee.
        for (leave.First(); !leave.Eof();) {
            if (leave.FieldByName(kKlokNr).AsInteger() == employee)
                leave.Delete();
            else
                leave.Next();
        }
    });
    refresh(module.Table34);
}

void deleteAllLeaveRows(data::TFormdata &module)
{
    data::LeaveFile file(module);
    Table &leave = file.table();
    inTransaction(leave, {&leave}, [&] { leave.EmptyTable(); });
    refresh(module.Table34);
}

void restorePeriodDates(data::TFormdata &module)
{
    Table &company = *module.Tablemagt;
    Table &periods = *module.Table6;
    store::OpenFor openCompany(company), openPeriods(periods);
    // A pending edit is dropped here, not posted as in payoutGroup, because the dates are about to
    // be replaced.
    if (editing(company))
        company.Cancel();
    company.First();
    // The lookup comes before Edit, so a missing calendar row leaves the company record untouched.
    if (!periods.Locate(QStringLiteral("Periodenr"), company.FieldByName(QStringLiteral("Periode")).Value()))
        return;
    company.Edit();
    company.FieldByName(QStringLiteral("BPerDatum"))
        .SetValue(periods.FieldByName(QStringLiteral("Begindatum")).Value());
    company.FieldByName(QStringLiteral("EPerDatum")).SetValue(periods.FieldByName(QStringLiteral("Einddatum")).Value());
    company.Post();
}

}  // namespace kv::leave
