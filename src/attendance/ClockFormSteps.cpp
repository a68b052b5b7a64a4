#include "attendance/ClockFormSteps.h"

#include "data/Globals.h"
#include "platform/os/Os.h"
#include "platform/rtl/DateText.h"
#include "platform/rtl/NumberParse.h"
#include "platform/rtl/NumberText.h"
#include "platform/rtl/TextFile.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Database.h"
#include "platform/store/Table.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>

namespace kv::attendance {

bool askYes(const QString &text, ui::DialogType type)
{
    return ui::MessageDlg(text, type, ui::mbYesNo) == ui::mrYes;
}

bool periodKnown(const ClockPeriod &period)
{
    if (period.known())
        return true;
    ui::MessageDlg(unknownPeriodMessage(), ui::mtWarning, ui::mbOK);
    return false;
}

void untickWorkgroupFilter(QCheckBox *box, store::Table &sheets)
{
    box->setChecked(false);
    setWorkgroupFilter(sheets, false, QString());
}

bool askRefileFrom(const QDate &from)
{
    return askYes(QStringLiteral("The punches are filed again from %1: the IN and OUT times of the attendance "
                                 "register from %1 on are emptied first, and hand corrections of them are lost. "
                                 "Go on?")
                      .arg(rtl::DateToStr(from)),
                  ui::mtWarning);
}

namespace {

// The long shifts listed in the question; the rest are counted.
constexpr size_t kListedShifts = 20;

QString longShiftsQuestion(const std::vector<EmployeeShift> &shifts)
{
    QStringList lines;
    for (size_t i = 0; i < shifts.size() && i < kListedShifts; ++i) {
        const EmployeeShift &s = shifts[i];
        lines << QStringLiteral("%1 %2, %3: %4 hours")
                     .arg(s.number)
                     .arg(s.name.trimmed(), rtl::DateToStr(s.shift.first), rtl::FixedText(s.shift.hours, 2));
    }
    if (shifts.size() > kListedShifts)
        lines << QStringLiteral("and %1 more").arg(shifts.size() - kListedShifts);
    return QStringLiteral("These shifts are longer than %1 hours, as a forgotten OUT followed by a forgotten IN "
                          "gives them (a shift without its OUT is carried past midnight into the next day):\n\n%2"
                          "\n\nWrite them into the register and the pay sheets as they are? No changes nothing.")
        .arg(rtl::FloatToStr(kLongestShiftHours), lines.join(QLatin1Char('\n')));
}

}  // namespace

std::optional<FilingReport> fileShowingLongShifts(store::Database &db, const std::function<FilingReport()> &work)
{
    std::vector<EmployeeShift> accepted;
    for (;;) {
        store::Transaction transaction(db);
        FilingReport report = work();
        if (report.longShifts.empty() || report.longShifts == accepted) {
            transaction.commit();
            return report;
        }
        transaction.rollback();
        if (!askYes(longShiftsQuestion(report.longShifts), ui::mtWarning))
            return std::nullopt;
        accepted = report.longShifts;
    }
}

namespace {

QString counted(int n, const char *one, const char *many)
{
    return QString::number(n) + QLatin1Char(' ') + QString::fromLatin1(n == 1 ? one : many);
}

}  // namespace

QString filingSummary(const FilingReport &report, const QString &done)
{
    if (report.filed > 0)
        return QStringLiteral("%1\n\n%2 filed on %3 of %4.")
            .arg(done, counted(report.filed, "IN/OUT punch", "IN/OUT punches"), counted(report.days, "day", "days"),
                 counted(report.employees, "employee", "employees"));
    QString why;
    if (report.inPeriod == 0)
        why = QStringLiteral("The clock data has no punch from %1 to %2.")
                  .arg(rtl::DateToStr(report.from), rtl::DateToStr(report.last));
    else if (report.matched == 0)
        why = QStringLiteral("No punch from %1 to %2 carries the clock number of a pay sheet: allocate the clock "
                             "numbers first.")
                  .arg(rtl::DateToStr(report.from), rtl::DateToStr(report.last));
    else if (report.inOrOut == 0)
        why = QStringLiteral("No punch has an IN/OUT status yet: set the statuses first.");
    else
        why = QStringLiteral("The attendance register has no day of the punches: reset the attendance register "
                             "first.");
    return QStringLiteral("Nothing was filed. ") + why;
}

void setPunchFilter(store::Table &punches, const QString &filter)
{
    if (filter.isEmpty()) {
        punches.SetFiltered(false);
        punches.SetFilter(QString());
        return;
    }
    punches.SetFilter(filter);
    punches.SetFiltered(true);
}

void untickPunchFilter(QCheckBox *box, store::Table &punches)
{
    box->setChecked(false);
    if (punches.Active())
        setPunchFilter(punches, QString());
}

void locateSheet(store::Table &sheets, const QString &text)
{
    int number = 0;
    if (rtl::TryStrToInt(text, number))
        sheets.Locate(QStringLiteral("Nommer"), number);
}

void searchSheetNumber(store::Table &sheets, const QString &text)
{
    sheets.SetIndexName(QStringLiteral("Numeries"));
    locateSheet(sheets, text);
}

void searchSheetName(store::Table &sheets, const QString &text)
{
    sheets.SetIndexName(QStringLiteral("Numeries"));
    const QString wanted = text.toUpper();
    store::ControlsOff quiet(sheets);
    for (sheets.First(); !wanted.isEmpty() && !sheets.Eof(); sheets.Next())
        if (sheets.FieldByName(QStringLiteral("Naam")).AsString().toUpper().contains(wanted))
            return;
    sheets.First();
}

void takePunchFile(ClockTables &t, const PunchFile &file, const QString &backupName)
{
    if (backupName.isEmpty()) {
        appendPunches(t, file.punches);
        return;
    }
    const QString backup = QDir(data::ProgramFolder).filePath(backupName);
    appendPunches(t, file.punches, [&] { rtl::WriteTextFile(backup, file.backupLines); });
}

std::optional<PunchFile> takeClockLog(ClockTables &t, ClockLog variant, const QString &title, const QString &filter,
                                      QLineEdit *counter)
{
    const QString path = ui::PromptForOpenFileName(title, filter, QString(), QStringLiteral("*.dat"));
    if (path.isEmpty())
        return std::nullopt;
    PunchFile file = readClockLog(path, variant);  // the whole file before one row
    if (!writesBackup(variant)) {
        takePunchFile(t, file);
        return file;
    }
    const int next = nextBackupCounter(counter->text().toInt());
    takePunchFile(t, file, backupFileName(QDate::currentDate(), next));
    counter->setText(QString::number(next));
    return file;
}

ClockDriver installedClockDriver()
{
    return ClockDriver(readClockDriverSettings(data::ProgramFolder), data::ProgramFolder, os::ExecutableFolder());
}

PunchFile takeCoinRecords(ClockTables &t)
{
    const QString records = installedClockDriver().downloadRecords();
    PunchFile file = readClockRecords(records);
    appendPunches(t, file.punches);
    if (!QFile::remove(records))
        ui::MessageDlg(QStringLiteral("The punches were imported, but the records file %1 could not be removed: "
                                      "remove it before the next download, or its punches are taken again.")
                           .arg(QDir::toNativeSeparators(records)),
                       ui::mtWarning, ui::mbOK);
    return file;
}

void readCoinInto(store::Table &sheets, const QString &field)
{
    if (!askYes(QStringLiteral("Read coin and replace coin number?"), ui::mtConfirmation)
        || !askYes(QStringLiteral("Final warning - Read coin and replace coin number?"), ui::mtWarning))
        return;
    // Read first: without a number the pay sheet is not touched.
    const QString number = installedClockDriver().readNumber();
    sheets.Edit();
    sheets.FieldByName(field).SetAsString(number);
    sheets.Post();
}

}  // namespace kv::attendance
