/*
 * Writes the leave entered on the listed pay sheets into the leave table and then empties the
 * entries. postLeave checks the sick-leave link before it touches a table, then walks the sheets
 * twice inside one transaction: the first walk appends leave rows and moves sick days, the second
 * clears. The helpers act on the row the sheet table stands on and do not move it, which the walks
 * depend on.
 */
#include "fastentry/LeavePosting.h"

#include "data/Unitdata.h"
#include "platform/rtl/Errors.h"
#include "platform/rtl/NumberParse.h"
#include "platform/rtl/Rounding.h"
#include "platform/store/Database.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Table.h"

#include <array>
#include <utility>

namespace kv::fastentry {

namespace {

using store::Table;

// Serves both as the name of the field and as the value that field must hold for a sheet to be
// posted.
const QString kBetaal = QStringLiteral("Betaal");
const QString kOpeningBalance = QStringLiteral("Opening Balance");
// Pay-sheet field and leave-row field of each kind of leave.
const std::array<std::pair<const char *, const char *>, 5> kLeaveKinds{
    {{"BV", "BV"}, {"OV", "OV"}, {"SV", "SV"}, {"MV", "MV"}, {"Afwesig", "ASV"}}};
// Holds the reason and the opening balance besides the leave kinds, so either kind of posting
// empties the entries of both.
const std::array<const char *, 7> kCleared{"Afwesig", "BV", "OV", "SV", "MV", "Opmerking", "Verlofink"};

// The value comes back even when it is refused, so ok has to be looked at before the result is
// used. Each call overwrites ok, so two checks cannot share one test at the end.
double numberAbove0(const QString &text, bool &ok)
{
    double value = 0;
    ok = rtl::TryStrToFloat(text, value) && value > 0;
    return value;
}

double field(Table &t, const char *name)
{
    return t.FieldByName(QString::fromLatin1(name)).AsFloat();
}

void appendLeaveRow(Table &leave, Table &sheet, const LeavePosting &posting)
{
    leave.Append();
    leave.FieldByName(QStringLiteral("KlokNr")).SetValue(sheet.FieldByName(QStringLiteral("Nommer")).Value());
    leave.FieldByName(QStringLiteral("BDatum")).SetValue(posting.begin);
    leave.FieldByName(QStringLiteral("EDatum")).SetValue(posting.end);
    // An opening-balance row gets only the increment and the fixed reason; the leave kinds are not
    // written to it.
    if (posting.openingBalances) {
        leave.FieldByName(QStringLiteral("Inkrement")).SetAsFloat(field(sheet, "Verlofink"));
        leave.FieldByName(QStringLiteral("VerlofRede")).SetAsString(kOpeningBalance);
    } else {
        for (const auto &[paySheetField, leaveField] : kLeaveKinds)
            leave.FieldByName(QString::fromLatin1(leaveField)).SetAsFloat(field(sheet, paySheetField));
        leave.FieldByName(QStringLiteral("VerlofRede")).SetValue(sheet.FieldByName(QStringLiteral("Opmerking")).Value());
    }
    leave.Post();
}

bool hasLeave(Table &sheet)
{
    // The test is for not equal to 0, so a negative entry counts as leave too.
    for (const auto &kind : kLeaveKinds)
        if (field(sheet, kind.first) != 0)
            return true;
    return false;
}

void moveSickDays(Table &sheet, const SickLeaveLink &link)
{
    // ok is not tested here because postLeave has already refused a link whose factor or hours are
    // not above 0. That check also keeps the division by hoursPerDay away from zero.
    bool ok = false;
    const double factor = numberAbove0(link.factorText, ok);
    const double hoursPerDay = numberAbove0(link.hoursPerDayText, ok);
    const double sick = field(sheet, "SV");
    const double tariff1 = field(sheet, "Tarief1");
    const QString quantity = QStringLiteral("Hoev%1").arg(link.slot);
    // In days, 2 sick days at factor 1.5 and tariff 400 give quantity 2 at rate 600, and the basic
    // slot drops by 3. In hours, with 8 hours per day and factor text "1", they give quantity 16
    // at rate 50, and the basic slot drops by 2.
    const double moved = link.inDays ? sick : hoursPerDay * sick;
    const double rate = link.inDays ? factor * tariff1 : (link.factorText == QLatin1String("1") ? tariff1 / hoursPerDay : tariff1);
    sheet.Edit();
    store::Field &slotQuantity = sheet.FieldByName(quantity);
    // With 5 already in the slot and 2 moved, replacing gives 2 and adding gives 7. The rate below
    // is overwritten in both cases.
    slotQuantity.SetAsFloat(link.replace ? moved : slotQuantity.AsFloat() + moved);
    // A tariff of 100 over 7.5 hours is stored as 13.3333.
    sheet.FieldByName(QStringLiteral("Tarief%1").arg(link.slot)).SetAsCurrency(rtl::ToCurrency(rate).toDouble());
    store::Field &basic = sheet.FieldByName(QStringLiteral("Hoev1"));
    basic.SetAsFloat(basic.AsFloat() - factor * sick);
    sheet.Post();
}

void clearEntries(Table &sheet)
{
    sheet.Edit();
    for (const char *name : kCleared)
        sheet.FieldByName(QString::fromLatin1(name)).Clear();
    sheet.Post();
}

bool numbered(Table &sheet)
{
    // A sheet without an employee number is passed over by both walks, so it is neither posted nor
    // emptied.
    return !sheet.FieldByName(QStringLiteral("Nommer")).IsNull();
}

}  // namespace

QString sickLeaveLinkProblem(const SickLeaveLink &link)
{
    // With the adjustment off the two texts are not used, so they may hold anything.
    if (link.slot == 0)
        return QString();
    bool ok = false;
    numberAbove0(link.factorText, ok);
    if (!ok)
        return QStringLiteral("The factor \"%1\" is not a number above 0. Nothing was posted.").arg(link.factorText);
    numberAbove0(link.hoursPerDayText, ok);
    if (!ok)
        return QStringLiteral("The hours per day (VERWERK.INI [REGISTER] UREPERDAG) \"%1\" is not a number above 0. "
                              "Nothing was posted.")
            .arg(link.hoursPerDayText);
    return QString();
}

void postLeave(data::TFormdata &module, const LeavePosting &posting)
{
    // Opening balances never use the link, so a bad factor does not stop them. Throwing here comes
    // before the leave table is opened or a row is changed.
    const QString problem = posting.openingBalances ? QString() : sickLeaveLinkProblem(posting.sickLeave);
    if (!problem.isEmpty())
        throw KovaldiError(problem);
    Table &sheets = *module.Table16;
    Table &leave = *module.Table34;
    sheets.CheckBrowseMode();
    store::OpenFor leaveOpen(leave);
    {
        store::ControlsOff off(sheets);
        store::Transaction transaction(sheets.database());
        for (sheets.First(); !sheets.Eof(); sheets.Next()) {
            if (!numbered(sheets) || sheets.FieldByName(kBetaal).AsString() != kBetaal)
                continue;
            if (posting.openingBalances) {
                if (field(sheets, "Verlofink") != 0)
                    appendLeaveRow(leave, sheets, posting);
                // Skips the leave kinds and the sick-day move, which belong to the other kind of
                // posting.
                continue;
            }
            if (hasLeave(sheets))
                appendLeaveRow(leave, sheets, posting);
            if (posting.sickLeave.slot != 0 && field(sheets, "SV") != 0)
                moveSickDays(sheets, posting.sickLeave);
        }
        // Emptying waits until the posting walk is over, because it wipes the very fields that
        // walk reads. It does not look at Betaal, so sheets left unposted for that reason are
        // emptied too.
        for (sheets.First(); !sheets.Eof(); sheets.Next())
            if (numbered(sheets))
                clearEntries(sheets);
        transaction.commit();
    }
    // Comes after the inner block, when the transaction is committed and the guard that holds the
    // controls off has ended.
    sheets.First();
}

}  // namespace kv::fastentry
