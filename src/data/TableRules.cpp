#include "data/TableRules.h"

#include "data/Globals.h"
#include "data/PayRun.h"
#include "data/PaySheetCalc.h"
#include "data/Unitdata.h"
#include "platform/rtl/Errors.h"
#include "platform/rtl/DateText.h"
#include "platform/rtl/NumberText.h"
#include "platform/store/Table.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/StorageValues.h"

#include <array>
#include <chrono>

namespace kv::data {

using store::DataSet;
using store::DataSetState;

PieceworkFormState PieceworkForm;
std::function<void()> EmployeeFormUpdate;
std::function<void(const QString &message)> ShowRuleError;

namespace {

QDate g_fixedToday;

// The balances and deduction amounts of the pay sheet as it entered edit
// mode, by deduction slot.
struct PaySheetBeforeEdit {
    std::array<double, kEarningSlots> balances{};
    std::array<double, kEarningSlots> deductions{};
};
PaySheetBeforeEdit g_beforeEdit;

// Set while a pay sheet is deleted without the access-level guard.
bool g_deleteUnguarded = false;

// The pending insert or edit is cancelled and the operation ends silently.
[[noreturn]] void cancelSilently(DataSet &ds)
{
    ds.Cancel();
    Abort();
}

// An error message box, then the operation ends silently.
[[noreturn]] void refuse(const QString &message)
{
    if (!ShowRuleError)
        throw KovaldiError(message);
    ShowRuleError(message);
    Abort();
}

QString deductionField(int slot)
{
    return QStringLiteral("Bedrag%1").arg(slot);
}

bool sameInCents(double a, double b)
{
    if (a == b)
        return true;  // the same number shows the same cents (and costs no text)
    return rtl::FixedText(a, 2) == rtl::FixedText(b, 2);
}

using store::OpenFor;

// The pay sheet's clock-card number goes back to the employee record at
// the employee table's current position.
void returnClockCard(DataSet &paySheet)
{
    store::Table *employees = Formdata ? Formdata->Table12 : nullptr;
    if (!employees || !employees->Active() || employees->IsEmpty())
        return;
    employees->Edit();
    employees->FieldByName(QStringLiteral("Magneetnr")).SetAsString(paySheet[QStringLiteral("Magneetnr")].AsString());
    employees->Post();
}

void addContractLanguages(DataSet &languages)
{
    for (const char *language : {"Afrikaans", "Engels", "Tswana"}) {
        languages.Append();
        languages[QStringLiteral("Taal")].SetAsString(QString::fromLatin1(language));
        languages.Post();
    }
}

}  // namespace

// The rules ask for today's date on every record they calculate; the
// system's local date costs a look at the time-zone file each time, so it
// is asked again only once a second.
QDate rulesToday()
{
    if (g_fixedToday.isValid())
        return g_fixedToday;
    using Clock = std::chrono::steady_clock;
    thread_local QDate today;
    thread_local Clock::time_point askedAt;
    const Clock::time_point now = Clock::now();
    if (!today.isValid() || now - askedAt >= std::chrono::seconds(1)) {
        today = QDate::currentDate();
        askedAt = now;
    }
    return today;
}

void setRulesToday(const QDate &date)
{
    g_fixedToday = date;
}

// ---- pay sheets ------------------------------------------------------------

QString balanceOfDeductionSlot(int slot)
{
    return QStringLiteral("Bal%1").arg(slot <= 2 ? slot + 8 : slot - 2);
}

void Table16NewRecord(DataSet &ds)
{
    if (PaySheetOpen)
        cancelSilently(ds);
    ds[QStringLiteral("Opstelling")].SetAsBoolean(false);
    ds[QStringLiteral("Betaal")].SetAsString(QStringLiteral("Betaal"));
}

namespace {

// The pay sheet's number and each deduction slot's amount and balance,
// found once for each set of fields of the pay-sheet dataset: the rules run
// on every edit and post.
struct SlotFields {
    quint64 serial = 0;
    store::Field *number = nullptr;
    std::array<store::Field *, kEarningSlots> balances{};
    std::array<store::Field *, kEarningSlots> deductions{};
};

SlotFields &slotFields(DataSet &ds)
{
    static SlotFields fields;
    if (fields.serial != ds.fieldsSerial()) {
        fields.number = &ds[QStringLiteral("Nommer")];
        for (int slot = 1; slot <= kEarningSlots; ++slot) {
            fields.balances[slot - 1] = &ds[balanceOfDeductionSlot(slot)];
            fields.deductions[slot - 1] = &ds[deductionField(slot)];
        }
        fields.serial = ds.fieldsSerial();
    }
    return fields;
}

}  // namespace

void Table16BeforeEdit(DataSet &ds)
{
    const SlotFields &fields = slotFields(ds);
    for (int slot = 1; slot <= kEarningSlots; ++slot) {
        g_beforeEdit.balances[slot - 1] = fields.balances[slot - 1]->AsFloat();
        g_beforeEdit.deductions[slot - 1] = fields.deductions[slot - 1]->AsFloat();
    }
}

// A balance the user left as it was (to the cent) moves by the opposite of
// its deduction's change; a balance the user typed stays as typed.
void Table16BeforePost(DataSet &ds)
{
    const SlotFields &fields = slotFields(ds);
    if (fields.number->IsNull())
        cancelSilently(ds);
    if (ds.State() != DataSetState::Edit)
        return;
    for (int slot = 1; slot <= kEarningSlots; ++slot) {
        store::Field &balance = *fields.balances[slot - 1];
        const double remembered = g_beforeEdit.balances[slot - 1];
        if (!sameInCents(balance.AsFloat(), remembered))
            continue;
        const double followed = static_cast<double>(static_cast<long double>(remembered)
                                                    + g_beforeEdit.deductions[slot - 1]
                                                    - fields.deductions[slot - 1]->AsFloat());
        if (balance.AsFloat() != followed)
            balance.SetAsFloat(followed);
    }
}

void Table16BeforeDelete(DataSet &ds)
{
    if (g_deleteUnguarded)
        return;
    if (UserLevel == 1 || UserLevel == 2 || UserLevel == 4)
        throw KovaldiError(QStringLiteral("Ongemagtigde operasie - te lae wagwoord"));
    returnClockCard(ds);
}

bool removeEmptyFirstPaySheet(DataSet &paySheets)
{
    paySheets.First();
    if (paySheets.IsEmpty() || !paySheets[QStringLiteral("Nommer")].IsNull())
        return false;
    g_deleteUnguarded = true;
    try {
        paySheets.Delete();
    } catch (...) {
        g_deleteUnguarded = false;
        throw;
    }
    g_deleteUnguarded = false;
    return true;
}

// ---- employees -------------------------------------------------------------

void Table12NewRecord(DataSet &ds)
{
    const struct {
        const char *field;
        const char *value;
    } texts[] = {{"LBS", "Ongeregistreer"},         {"WVF", "Geregistreer"}, {"Vakbond", "Ongeregistreer"},
                 {"Betaalmetode", "Kontantuitbetaling"}, {"Aktief", "Aktief"},    {"Taalvoorkeur", "Afrikaans"}};
    for (const auto &t : texts)
        ds[QString::fromLatin1(t.field)].SetAsString(QString::fromLatin1(t.value));
    // Forty years of 365.25 days before today.
    ds[QStringLiteral("Geboortedatum")].SetValue(rulesToday().addDays(-14610));
    const struct {
        const char *field;
        bool value;
    } flags[] = {{"Terminated", false}, {"Promoted", false}, {"Recruited", true}, {"Equity", true},
                 {"Permanent", false},  {"Trained", false},  {"Disabled", false}};
    for (const auto &f : flags)
        ds[QString::fromLatin1(f.field)].SetAsBoolean(f.value);
}

namespace {

// The date employed as the employee record entered edit mode.
QVariant g_engagedBeforeEdit;

// The employee's last two service records (the employment periods of
// `Ontslag`, in the order entered). The last is the one the ETI date
// refresh takes the date employed from.
struct LastServiceRecords {
    store::Bookmark last = 0;  // 0 without records
    QDate lastStart, lastEnd, previousEnd;
};

LastServiceRecords lastServiceRecords(store::Table &periods, int employee)
{
    store::StatementLease st = periods.database().prepare(
        QStringLiteral("SELECT rowid, Indiensdatum, Ontslagdatum FROM %1 WHERE Nommer = ? ORDER BY rowid DESC LIMIT 2")
            .arg(periods.qualifiedName()));
    st.bind(1, employee);
    LastServiceRecords records;
    if (st.step()) {
        records.last = st.columnInt(0);
        records.lastStart = store::fromStorage(st, 1, store::FieldType::Date).toDate();
        records.lastEnd = store::fromStorage(st, 2, store::FieldType::Date).toDate();
    }
    if (st.step())
        records.previousEnd = store::fromStorage(st, 2, store::FieldType::Date).toDate();
    return records;
}

// A date employed that would leave the last service record ending before
// it starts, or starting before the record before it ended, is refused.
void checkServiceStart(const LastServiceRecords &records, const QDate &engaged, int employee)
{
    if (records.lastEnd.isValid() && engaged > records.lastEnd)
        refuse(QStringLiteral("Date employed %1 is after the dismissal date %2 of the last service record of "
                              "employee %3. Reappoint the employee to start a new period of service.")
                   .arg(rtl::DateToStr(engaged), rtl::DateToStr(records.lastEnd))
                   .arg(employee));
    if (records.previousEnd.isValid() && engaged < records.previousEnd)
        refuse(QStringLiteral("Date employed %1 is before the dismissal date %2 of the previous service record of "
                              "employee %3.")
                   .arg(rtl::DateToStr(engaged), rtl::DateToStr(records.previousEnd))
                   .arg(employee));
}

void writeServiceStart(store::Table &periods, store::Bookmark record, const QDate &engaged)
{
    // A change pending in the service-record grid is stored first.
    if (periods.Active())
        periods.CheckBrowseMode();
    store::Table own(QStringLiteral("ServiceStart"));
    own.SetDatabaseName(periods.DatabaseName());
    own.SetTableName(periods.TableName());
    OpenFor open(own);
    own.GotoBookmark(record);
    own.Edit();
    own[QStringLiteral("Indiensdatum")].SetValue(engaged);
    own.Post();
    if (periods.Active())
        periods.Refresh();
}

// A date employed typed on an employee reaches the employee's last service
// record, which the ETI date refresh would otherwise copy back over it. An
// emptied date, and an employee without service records, leave the records
// alone: the refresh then has nothing to copy over the employee's date.
void carryDateEmployed(DataSet &ds)
{
    store::Table *periods = Formdata ? Formdata->TableOntslag : nullptr;
    const store::Field &engagedField = ds[QStringLiteral("Datum indiens")];
    if (!periods || ds.State() != DataSetState::Edit || engagedField.IsNull()
        || engagedField.Value() == g_engagedBeforeEdit)
        return;
    const QDate engaged = engagedField.AsDate();
    const int employee = ds[QStringLiteral("Nommer")].AsInteger();
    const LastServiceRecords records = lastServiceRecords(*periods, employee);
    if (records.last == 0 || records.lastStart == engaged)
        return;
    checkServiceStart(records, engaged, employee);
    writeServiceStart(*periods, records.last, engaged);
}

}  // namespace

void Table12AfterEdit(DataSet &ds)
{
    g_engagedBeforeEdit = ds[QStringLiteral("Datum indiens")].Value();
}

void Table12BeforePost(DataSet &ds)
{
    if (ds[QStringLiteral("Nommer")].IsNull())
        cancelSilently(ds);
    carryDateEmployed(ds);
}

void Table12AfterPost(DataSet &)
{
    if (EmployeeFormUpdate)
        EmployeeFormUpdate();
}

// The employee's notes go first, the first row each time, until none is left.
void Table12BeforeDelete(DataSet &)
{
    store::Table *notes = Formdata ? Formdata->Table17 : nullptr;
    if (!notes)
        return;
    OpenFor open(*notes);
    while (!notes->IsEmpty()) {
        notes->First();
        notes->Delete();
    }
}

// ---- periods, company, day codes -----------------------------------------------

void Table6NewRecord(DataSet &ds)
{
    ds[QStringLiteral("Opdateer")].SetAsString(QStringLiteral("NEE"));
}

void Table6BeforePost(DataSet &ds)
{
    if (ds[QStringLiteral("Periodenr")].IsNull())
        cancelSilently(ds);
}

void TablemagtBeforePost(DataSet &ds)
{
    store::Field &tables = ds[QStringLiteral("BelastingTabelle")];
    if (tables.AsString().isEmpty())
        tables.SetAsString(QStringLiteral("R.S.A."));
}

void TableBSUreNewRecord(DataSet &ds)
{
    ds[QStringLiteral("Holiday")].SetAsBoolean(false);
}

// ---- employment contracts ------------------------------------------------------

// Every contract type without languages gets its three; the type posted
// stays current.
void Table30AfterPost(DataSet &ds)
{
    store::Table *languages = Formdata ? Formdata->Table54 : nullptr;
    if (!languages)
        return;
    OpenFor open(*languages);
    const store::Bookmark posted = ds.GetBookmark();
    for (ds.First(); !ds.Eof(); ds.Next())
        if (languages->IsEmpty())
            addContractLanguages(*languages);
    if (ds.BookmarkValid(posted))
        ds.GotoBookmark(posted);
}

void Table54BeforeEdit(DataSet &ds)
{
    const QString language = ds[QStringLiteral("Taal")].AsString();
    if (language == QLatin1String("Afrikaans"))
        refuse(QStringLiteral("Die Afrikaanse dienskontrak se taal kan nie verander word nie"));
    if (language == QLatin1String("Engels"))
        refuse(QStringLiteral("Die Engelse dienskontrak se taal kan nie verander word nie"));
}

// ---- history -----------------------------------------------------------------

void Table24FilterRecord(DataSet &ds, bool &accept, int first, int last)
{
    const int period = ds[QStringLiteral("Periode")].AsInteger();
    accept = period >= first && period <= last;
}

void setHistoryViewPeriods(TFormdata &module, int first, int last)
{
    module.Table24->SetOnFilterRecord(
        [first, last](DataSet &ds, bool &accept) { Table24FilterRecord(ds, accept, first, last); });
}

// ---- attaching ---------------------------------------------------------------

namespace {

void installPaySheetRules(TFormdata &m)
{
    store::Table &sheets = *m.Table16;
    sheets.OnCalcFields = Table16CalcFields;
    sheets.OnNewRecord = Table16NewRecord;
    sheets.BeforeEdit = Table16BeforeEdit;
    sheets.BeforePost = Table16BeforePost;
    sheets.BeforeDelete = Table16BeforeDelete;
    m.Table3->OnCalcFields = Table3CalcFields;
}

void installEmployeeRules(TFormdata &m)
{
    store::Table &employees = *m.Table12;
    employees.OnCalcFields = Table12CalcFields;
    employees.OnNewRecord = Table12NewRecord;
    employees.AfterEdit = Table12AfterEdit;
    employees.BeforePost = Table12BeforePost;
    employees.AfterPost = Table12AfterPost;
    employees.BeforeDelete = Table12BeforeDelete;
    m.Table35->OnCalcFields = Table35CalcFields;
}

// The pay sheet's coin rounding follows the company record.
void installCompanyRules(TFormdata &m)
{
    store::Table &company = *m.Tablemagt;
    company.BeforePost = TablemagtBeforePost;
    company.AfterOpen = fillCoinRounding;
    company.AfterScroll = fillCoinRounding;
    company.AfterPost = fillCoinRounding;
    m.Table6->OnNewRecord = Table6NewRecord;
    m.Table6->BeforePost = Table6BeforePost;
    m.Table6->OnCalcFields = Table6CalcFields;
    m.Table10->OnCalcFields = Table10CalcFields;
    m.Table11->OnCalcFields = Table11CalcFields;
    m.Table43->OnCalcFields = Table43CalcFields;
}

void installHistoryAndReturnRules(TFormdata &m)
{
    setHistoryViewPeriods(m, 0, 0);
    m.Table24->SetFiltered(true);
    m.EMP_Detail->OnCalcFields = EMP_DetailCalcFields;
    m.TableETI_pers->OnCalcFields = TableETI_persCalcFields;
    m.Table_ETIsummary->OnCalcFields = Table_ETIsummaryCalcFields;
}

void installAttendanceAndOtherRules(TFormdata &m)
{
    m.TableRegister->OnCalcFields = TableRegisterCalcFields;
    m.TableBSUre->OnNewRecord = TableBSUreNewRecord;
    m.TablePWDetail->OnCalcFields = TablePWDetailCalcFields;
    m.TablePWMain->OnCalcFields = TablePWMainCalcFields;
    m.Table30->AfterPost = Table30AfterPost;
    m.Table54->BeforeEdit = Table54BeforeEdit;
}

}  // namespace

void installTableRules(TFormdata &module)
{
    installPaySheetRules(module);
    installEmployeeRules(module);
    installCompanyRules(module);
    installHistoryAndReturnRules(module);
    installAttendanceAndOtherRules(module);
}

}  // namespace kv::data
