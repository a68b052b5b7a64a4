// The weekly register's commands of the fast-entry form: resetting weeks
// and filling one day for every listed pay sheet, the week totals by the
// daily or the weekly overtime method or by the special calculation, the
// lunch deduction and the week-6 addition, and the posts of the week totals
// into the earning slots. Each command walks the pay sheets the filter
// leaves in one transaction, so a failure on the way leaves every pay sheet
// as it was; the day table is read once per command.

#include "fastentry/SpoedF.h"

#include "data/Unitdata.h"
#include "fastentry/WeekRegister.h"
#include "platform/rtl/NumberParse.h"
#include "platform/rtl/RtlErrors.h"
#include "platform/store/Table.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ProgressForm.h"

#include <QLineEdit>

#include <cmath>
#include <initializer_list>
#include <vector>

namespace kv::fastentry {

namespace {

using store::Field;
using store::Table;

using data::fd;

// Goes on unless the answer is No.
bool unlessNo(const QString &question, ui::DialogType type = ui::mtInformation)
{
    return ui::MessageDlg(question, type, ui::mbYesNo) != ui::mrNo;
}

const std::initializer_list<WeekPart> kTotalsFirst{WeekPart::Total, WeekPart::Normal, WeekPart::Overtime1,
                                                   WeekPart::Overtime2};

double part(const WeekSplit &split, WeekPart p)
{
    switch (p) {
    case WeekPart::Total: return split.total;
    case WeekPart::Normal: return split.normal;
    case WeekPart::Overtime1: return split.overtime1;
    case WeekPart::Overtime2: return split.overtime2;
    }
    return 0;
}

// The week fields of weeks 1 to splits.size(), part by part in `order`
// (all the weeks' totals, then all their normal hours, ...).
void writeSplits(const RegisterFields &fields, const std::vector<WeekSplit> &splits,
                 std::initializer_list<WeekPart> order)
{
    for (WeekPart p : order)
        for (size_t w = 0; w < splits.size(); ++w)
            fields.week(int(w) + 1, p).SetAsFloat(part(splits[w], p));
}

DayTable dayTable()
{
    return DayTable::read(*fd().TableBSUre);
}

std::vector<WeekDays> weekDays(const DayTable &table, int weeks, int (*keyWeek)(int))
{
    std::vector<WeekDays> out;
    for (int w = 1; w <= weeks; ++w)
        out.push_back(table.week(keyWeek ? keyWeek(w) : w));
    return out;
}

// The sum over weeks 1 to 6 of one week field.
long double splitWeeksSum(const RegisterFields &fields, WeekPart p, int weeks = kSplitWeeks)
{
    long double sum = 0;
    for (int w = 1; w <= weeks; ++w)
        sum += fields.value(w, p);
    return sum;
}

const char *const kDayNames[kWeekDays] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday",
                                          "Sunday"};

}  // namespace

// ---------------------------------------------------------------- the walk

void TSpoedForm::walkRegister(const std::function<void(Table &)> &change, bool keepBar)
{
    Table &sheets = *fd().Table16;
    sheets.CheckBrowseMode();
    ProgressBar2->SetMax(sheets.RecordCount());
    ProgressBar2->SetMin(0);
    ProgressBar2->SetPosition(0);
    ProgressBar2->SetStep(1);
    ProgressBar2->show();
    forFilteredSheets([&](Table &sheet) {
        ProgressBar2->StepIt();
        sheet.Edit();
        change(sheet);
        sheet.Post();
    });
    if (!keepBar)
        ProgressBar2->hide();
    sheets.First();
}

// ---------------------------------------------------------------- resets and fills

void TSpoedForm::resetWeeks(const QString &question, const QList<int> &weeks)
{
    if (!filterBarHolds())
        return;
    if (!unlessNo(question))
        return;
    Table &sheets = *fd().Table16;
    std::vector<Field *> fields;
    for (int week : weeks)
        for (const QString &name : weekRegisterFields(week))
            fields.push_back(&sheets.FieldByName(name));
    walkRegister([&](Table &) {
        for (Field *field : fields)
            field->Clear();
    });
}

void TSpoedForm::Alleweke1Click()
{
    resetWeeks(QStringLiteral("Reset all weeks of register?"), {1, 2, 3, 4, 5, 6, 7, 8});
}

void TSpoedForm::ResetWeekClick(int week)
{
    resetWeeks(QStringLiteral("Reset week %1?").arg(week), {week});
}

// The typed hours go into the day as read, neither rounded nor bounded; the
// week's totals are emptied until they are calculated again.
void TSpoedForm::SpeedEntryClick(int week, int day)
{
    if (!filterBarHolds())
        return;
    if (!unlessNo(QStringLiteral("Fill %1 week%2?").arg(QLatin1String(kDayNames[day])).arg(week)))
        return;
    QString typed = QStringLiteral("0");
    if (!ui::InputQuery(QStringLiteral("Hours worked"), QStringLiteral("Number of hours worked ?"), typed))
        return;
    double hours = 0;
    if (!rtl::TryPointStrToFloat(typed, hours)) {
        ui::ShowMessage(QStringLiteral("Invalid number of hours!"));
        return;
    }
    const RegisterFields fields(*fd().Table16);
    walkRegister([&](Table &) {
        fields.day(week, day).SetAsFloat(hours);
        for (WeekPart p : kTotalsFirst)
            fields.week(week, p).Clear();
    });
}

// ---------------------------------------------------------------- week totals

void TSpoedForm::Overtimedaytotday1Click()
{
    if (!filterBarHolds())
        return;
    const std::vector<WeekDays> days = weekDays(dayTable(), kSplitWeeks, nullptr);
    const RegisterFields fields(*fd().Table16);
    std::vector<WeekSplit> splits(kSplitWeeks);
    walkRegister([&](Table &) {
        for (int w = 1; w <= kSplitWeeks; ++w)
            splits[size_t(w - 1)] = dailySplit(days[size_t(w - 1)], fields.hours(w));
        writeSplits(fields, splits, kTotalsFirst);
    });
}

void TSpoedForm::Overtimeafterfullhours1Click()
{
    if (!filterBarHolds())
        return;
    const DayTable table = dayTable();
    const std::vector<WeekDays> days = weekDays(table, kSplitWeeks, nullptr);
    const RegisterFields fields(*fd().Table16);
    std::vector<WeekSplit> splits(kSplitWeeks);
    walkRegister([&](Table &) {
        for (int w = 1; w <= kSplitWeeks; ++w)
            splits[size_t(w - 1)] =
                weeklySplit(days[size_t(w - 1)], table.normalHours(w), table.holidayHours(w), fields.hours(w));
        writeSplits(fields, splits, {WeekPart::Total, WeekPart::Overtime2, WeekPart::Normal, WeekPart::Overtime1});
    });
}

// Weeks 6 to 8 are split as the day table allows: week 6 by its own rows,
// weeks 7 and 8 by week 5's.
void TSpoedForm::Specialcalculation1Click()
{
    if (!filterBarHolds())
        return;
    const std::vector<WeekDays> days = weekDays(dayTable(), kRegisterWeeks, specialKeyWeek);
    const RegisterFields fields(*fd().Table16);
    std::vector<WeekSplit> splits(kRegisterWeeks);
    walkRegister([&](Table &) {
        for (int w = 1; w <= kRegisterWeeks; ++w)
            splits[size_t(w - 1)] = specialSplit(days[size_t(w - 1)], fields.hours(w));
        writeSplits(fields, splits, kTotalsFirst);
    });
}

// Adds the day hours of the week-1 columns onto the week-1 totals as they
// stand, by the week-1 rows of the day table.
void TSpoedForm::Addweek61Click()
{
    if (!filterBarHolds())
        return;
    const WeekDays days = dayTable().week(1);
    const RegisterFields fields(*fd().Table16);
    walkRegister([&](Table &) {
        const WeekSplit before{fields.value(1, WeekPart::Total), fields.value(1, WeekPart::Normal),
                               fields.value(1, WeekPart::Overtime1), fields.value(1, WeekPart::Overtime2)};
        writeSplits(fields, {addSpecialWeek(days, before, fields.hours(1))}, kTotalsFirst);
    });
}

// Takes the lunch time of each day of 5 hours or more off the week's normal
// hours, weeks 1 to 5; a second run takes it off again.
void TSpoedForm::Deductlunchhours1Click()
{
    if (!filterBarHolds())
        return;
    if (!unlessNo(QStringLiteral("Bring into account - unpaid lunch hours ? "), ui::mtWarning))
        return;
    QString typed;
    if (!ui::InputQuery(QStringLiteral("Specify the lunch time in minutes per day"),
                        QStringLiteral("Lunch time in minutes per day"), typed))
        return;
    double minutes = 0;
    if (!rtl::TryStrToFloat(typed, minutes)) {
        ui::MessageDlg(QLatin1Char('"') + typed + QStringLiteral("\" is not a valid integer value"), ui::mtError,
                       ui::mbOK);
        return;
    }
    const RegisterFields fields(*fd().Table16);
    walkRegister([&](Table &) {
        for (int w = 1; w <= 5; ++w) {
            Field &normal = fields.week(w, WeekPart::Normal);
            normal.SetAsFloat(double(normal.AsFloat() - weekLunchHours(fields.hours(w), minutes)));
        }
    });
}

// ---------------------------------------------------------------- posts

bool TSpoedForm::hoursPerDay(double &factor)
{
    factor = rtl::StrToFloat(Edit2->text());
    if (!std::isfinite(factor))
        throw rtl::ConversionError(QStringLiteral("'%1' is not a valid floating point value").arg(Edit2->text()));
    if (factor < 0) {
        ui::MessageDlg(QStringLiteral("Hours per day is %1: a negative number of hours per day cannot turn hours "
                                      "into days. Set the hours per day under Setup, \"Overtime Calculation\", "
                                      "first. Nothing was posted.")
                           .arg(Edit2->text()),
                       ui::mtError, ui::mbOK);
        return false;
    }
    if (factor == 0) {
        ui::ShowMessage(QStringLiteral("Hours per day is invalid and now took as 9"));
        factor = 9;
    }
    return true;
}

// Weeks 1 to 6 into earning slots 1 to 3 and the hours worked; each field
// replaced, so a second post gives the same quantities.
void TSpoedForm::postWeekTotals(bool toDays)
{
    if (!filterBarHolds())
        return;
    if (!unlessNo(toDays ? QStringLiteral("Post totals to paysheet and convert hrs to days?")
                         : QStringLiteral("Post totals to paysheet and do not convert hrs to days?")))
        return;
    double factor = 1;
    if (toDays && !hoursPerDay(factor))
        return;
    Table &sheets = *fd().Table16;
    const RegisterFields fields(sheets);
    Field &normal = sheets.FieldByName(QStringLiteral("Hoev1"));
    Field &overtime = sheets.FieldByName(QStringLiteral("Hoev2"));
    Field &sundays = sheets.FieldByName(QStringLiteral("Hoev3"));
    Field &worked = sheets.FieldByName(QStringLiteral("UreGewerk"));
    walkRegister(
        [&](Table &) {
            const long double hours = splitWeeksSum(fields, WeekPart::Normal);
            normal.SetAsFloat(double(toDays ? hours / factor : hours));
            overtime.SetAsFloat(double(splitWeeksSum(fields, WeekPart::Overtime1)));
            sundays.SetAsFloat(double(splitWeeksSum(fields, WeekPart::Overtime2)));
            worked.SetAsFloat(double(splitWeeksSum(fields, WeekPart::Total)));
        },
        true);
}

void TSpoedForm::Converthrstodays1Click()
{
    postWeekTotals(true);
}

void TSpoedForm::Donotconverthrs1Click()
{
    postWeekTotals(false);
}

namespace {

const char *const kDailyRateSlots[10] = {"TOTAL DAILY RATE", "Basic Daily Rate", "Ration",           "Pack Rate",
                                          "Saturday",         "Normal Overtime",  "Special Overtime", "Leave / Sick Leave",
                                          "Piece Work",       "Attendance Bonus"};
constexpr double kBonusPerDay = 5.00;
// The Saturday days and the overtime tariffs count 9 hours a day, whatever
// the hours per day.
constexpr int kDailyRateHours = 9;

// The slots of the daily-rate layout on one pay sheet.
class DailyRateSheet {
public:
    explicit DailyRateSheet(Table &sheets) : m_sheets(sheets), m_register(sheets) {}

    void post(double factor)
    {
        for (int slot : {1, 2, 3, 4, 10, 6, 5, 7, 8, 9})
            slotField("Beskr", slot).SetAsString(QString::fromLatin1(kDailyRateSlots[slot - 1]));
        slotField("Hoev", 1).SetAsFloat(double(weeksSum(WeekPart::Normal) / factor));
        slotField("Hoev", 2).SetAsFloat(0);
        slotField("Hoev", 6).SetAsFloat(double(weeksSum(WeekPart::Overtime1)));
        slotField("Hoev", 7).SetAsFloat(double(weeksSum(WeekPart::Overtime2)));
        field("UreGewerk").SetAsFloat(double(weeksSum(WeekPart::Total)));
        slotField("Hoev", 5).SetAsFloat(double(saturdayHours() / kDailyRateHours));
        const DailyRateTariffs tariffs =
            dailyRateTariffs(slotField("Tarief", 1).AsCurrency(), slotField("Tarief", 3).AsCurrency());
        slotField("Tarief", 2).SetAsCurrency(tariffs.basic);
        slotField("Tarief", 6).SetAsCurrency(tariffs.normalOvertime);
        slotField("Tarief", 7).SetAsCurrency(tariffs.specialOvertime);
        slotField("Tarief", 5).SetAsCurrency(tariffs.saturday);
        int days = 0;
        for (int w = 1; w <= kRegisterWeeks; ++w)
            days += qualifyingDays(m_register.hours(w));
        slotField("Hoev", 10).SetAsFloat(days);
        slotField("Tarief", 10).SetAsCurrency(kBonusPerDay);
        field("Bedrag9").SetAsCurrency(kBonusPerDay * days);
    }

private:
    Field &field(const char *name) { return m_sheets.FieldByName(QString::fromLatin1(name)); }
    Field &slotField(const char *base, int slot) { return m_sheets.FieldByName(QString::fromLatin1(base) + QString::number(slot)); }

    long double weeksSum(WeekPart p) const { return splitWeeksSum(m_register, p, kRegisterWeeks); }
    long double saturdayHours() const
    {
        long double sum = 0;
        for (int w = 1; w <= kRegisterWeeks; ++w)
            sum += m_register.day(w, kSaturday).AsFloat();
        return sum;
    }

    Table &m_sheets;
    RegisterFields m_register;
};

}  // namespace

// Lays the ten earning slots out for a daily rate from the register of
// weeks 1 to 8, with an attendance bonus in deduction slot 9, whose balance
// follows the change.
void TSpoedForm::SpecialPost1Click()
{
    if (!filterBarHolds())
        return;
    if (!unlessNo(QStringLiteral("Post totals to paysheet and convert hrs to days?")))
        return;
    double factor = 9;
    if (!hoursPerDay(factor))
        return;
    DailyRateSheet layout(*fd().Table16);
    walkRegister([&](Table &) { layout.post(factor); }, true);
}

}  // namespace kv::fastentry
