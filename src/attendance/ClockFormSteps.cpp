#include "attendance/ClockFormSteps.h"

#include "data/Globals.h"
#include "platform/os/Os.h"
#include "platform/rtl/NumberParse.h"
#include "platform/rtl/TextFile.h"
#include "platform/store/DataSetGuards.h"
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
