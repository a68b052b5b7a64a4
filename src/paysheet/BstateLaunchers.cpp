// The pay-sheet form's commands that open other forms, read import files,
// write lists and exchange files, show its own reports and run the short
// batch actions over the pay sheets.

#include "paysheet/Bstate.h"
#include "paysheet/BstateControls.h"

#include "data/Globals.h"
#include "data/Unitdata.h"
#include "employees/OpenEmployeeFile.h"
#include "employees/UnitOntslag.h"
#include "payrun/Lening.h"
#include "paysheet/BuiteBondelF.h"
#include "paysheet/HoursTools.h"
#include "paysheet/ImportFormatF.h"
#include "paysheet/PaySheetExports.h"
#include "paysheet/PaySheetImports.h"
#include "paysheet/PaySheetReports.h"
#include "paysheet/PaySheetStatistics.h"
#include "paysheet/PaySheetWalk.h"
#include "platform/ini/IniFile.h"
#include "platform/os/Os.h"
#include "platform/report/Preview.h"
#include "platform/report/Report.h"
#include "platform/rtl/RtlErrors.h"
#include "platform/rtl/TextFile.h"
#include "platform/store/ClientDataSet.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Table.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorDisplay.h"
#include "platform/ui/ProgressForm.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

namespace kv::paysheet {

namespace {

using data::fd;

bool english()
{
    return data::mainWindow().Eng();
}

// The file the clerk picks in the form's one file dialog; empty when none.
QString chosenImportFile()
{
    return ui::PromptForOpenFileName(QString(), QStringLiteral("All files (*.*)|*.*|Text and CSV (*.txt *.csv)|*.txt;*.csv"),
                                     data::payrollFolder());
}

void showReport(const ImportReport &report, const QString &done)
{
    ui::ShowMessage(importMessage(done, report));
}

// Writes one exchange file and says how it went; a failure (of the file or
// of a table read) is told and the next file is still written.
void exportExchangeFile(const QString &name, const std::function<QStringList()> &lines)
{
    try {
        rtl::WriteTextFile(QDir(data::payrollFolder()).filePath(name), lines());
    } catch (const KovaldiError &) {
        ui::ShowMessage(QStringLiteral("Error while exporting %1").arg(name));
        return;
    }
    ui::ShowMessage(QStringLiteral("Exported %1").arg(name));
}

}  // namespace

// ---------------------------------------------------------------- forms opened

void TFormbstaat::Buitekoeverttransaksies1Click()
{
    commitTypedValue();
    TBuiteBondelForm form(this);
    form.ShowModal();
}

void TFormbstaat::Ontslag1Click()
{
    commitTypedValue();
    employees::TFormOntslag form(this);
    form.ShowModal();
}

// The employee file on the pay sheet's employee; the pay sheet takes the
// job title and gender back from it.
void TFormbstaat::BesigtigPersoneeller1Click()
{
    if (!employees::employeeFileAllowed())
        return;
    data::TFormdata &m = fd();
    commitTypedValue();
    data::PaySheetOpen = true;
    store::OpenedTables lookups{m.Table9, m.Table10};
    employees::showEmployeeForm(this);
    followPaySheet();
    store::Table &sheets = *m.Table16;
    store::Table &staff = *m.Table12;
    if (sheets.IsEmpty() || staff.IsEmpty() || sheetNumber(sheets) == 0)
        return;
    sheets.Edit();
    sheets.FieldByName(QStringLiteral("Posnaam")).SetValue(staff.FieldByName(QStringLiteral("Posbenaming")).Value());
    sheets.FieldByName(QStringLiteral("Geslag")).SetValue(staff.FieldByName(QStringLiteral("Geslag")).Value());
    sheets.Post();
}

// "Konsolideer skuldrekeninge": the ledger that lives for the whole run,
// on no particular balance slot.
void TFormbstaat::konsolideer1Click()
{
    payrun::showLedgerForConsolidation();
}

// The maker's help index lies at the address of [Addresses] HelpIndex in
// the program's settings; without one nothing opens.
void TFormbstaat::Label63Click()
{
    const QString address = ini::IniFile(data::programSettingsPath())
                                .ReadString(QStringLiteral("Addresses"), QStringLiteral("HelpIndex"), QString());
    if (!address.isEmpty())
        os::OpenWithDesktop(address);
}

// ---------------------------------------------------------------- reports

void TFormbstaat::Werkloosheidversekering1Click()
{
    showAccount12Report(fd(), *CDS_StelselInfo, this);
}

void TFormbstaat::BitBtn4Click()
{
    store::OpenFor calendar(*fd().Table6);
    const std::unique_ptr<report::Report> reconciliation = reconciliationReport(fd());
    report::ShowPreview(*reconciliation, this);
}

// ---------------------------------------------------------------- batch actions

void TFormbstaat::SpeedButton37Click()
{
    const Headcount count = calculateStatistics(fd());
    Edit13->setText(QString::number(count.men));
    Edit14->setText(QString::number(count.women));
    Edit15->setText(QString::number(count.total()));
}

void TFormbstaat::BitBtn9Click()
{
    store::Table &messages = *fd().Table5;
    store::OpenFor open(messages);
    const QString message = messages.IsEmpty() ? QString() : messages.FieldByName(QStringLiteral("Boodskap")).AsString();
    store::Table &sheets = *fd().Table16;
    controls::BarShown bar(*ProgressBar1, sheets.RecordCount());
    if (ui::MessageDlg(QStringLiteral("Gee vir alle persone die huidige boodskap?"), ui::mtWarning, ui::mbYesNo) !=
        ui::mrYes)
        return;
    changeEveryPaySheet(
        sheets,
        [&](store::DataSet &sheet) {
            sheet.FieldByName(QStringLiteral("Koevert_boodskap")).SetAsString(message);
            return true;
        },
        bar.step());
}

// The pay sheets' first earning slot into the employees' tariff and hours.
void TFormbstaat::Posaangepastetariewenapersoneeler1Click()
{
    store::Table &sheets = *fd().Table16;
    // The bar stays on show, at 0.
    controls::BarShown bar(*ProgressBar1, sheets.RecordCount(), controls::BarShown::Stays);
    sheets.SetIndexName(QStringLiteral("Numeries"));
    copyTariffsToEmployees(sheets, *fd().Table12, bar.step());
    ProgressBar1->SetPosition(0);
}

// ---------------------------------------------------------------- imports

void TFormbstaat::ekslerFormat1Click()
{
    TFormImportFormat box(this);
    box.ShowModal();
}

void TFormbstaat::importSlotFile(int kind)
{
    if (ui::MessageDlg(QStringLiteral("Import clock data to Kovaldi - are you sure?"), ui::mtWarning, ui::mbYesNo) ==
        ui::mrNo)
        return;
    importChosenFile([kind](store::Table &sheets, const QStringList &lines) {
        return importSlotValues(sheets, lines, SlotValues(kind));
    }, QStringLiteral("Successfully transferred"));
}

void TFormbstaat::eksler1Click()
{
    importSlotFile(int(SlotValues::Earnings));
}

void TFormbstaat::ImportDeductions1Click()
{
    importSlotFile(int(SlotValues::Deductions));
}

void TFormbstaat::ImportdatafromPackingTracker1Click()
{
    const QString path = QDir(data::payrollFolder()).filePath(kPackingTrackerFile);
    if (!QFile::exists(path)) {
        ui::ShowMessage(QStringLiteral("No Data found"));
        return;
    }
    const QStringList lines = rtl::ReadTextFile(path);
    commitTypedValue();
    showReport(importPackingTracker(*fd().Table16, lines), QStringLiteral("Data imported successfully"));
}

void TFormbstaat::importChosenFile(const std::function<ImportReport(store::Table &, const QStringList &)> &import,
                                   const QString &done)
{
    const QString path = chosenImportFile();
    if (path.isEmpty())
        return;
    const QStringList lines = rtl::ReadTextFile(path);
    commitTypedValue();
    showReport(import(*fd().Table16, lines), done);
}

void TFormbstaat::ImportFromFile1Click()
{
    importChosenFile(importPiecework, QStringLiteral("Piecework imported"));
}

void TFormbstaat::SpecialImport1Click()
{
    importChosenFile(importSpecial, QStringLiteral("Special import done"));
}

// ---------------------------------------------------------------- exports

void TFormbstaat::VoerloneuitnaExcel1Click()
{
    commitTypedValue();
    writeListAndOpen(kWageListFile, wageListLines(fd()));
}

void TFormbstaat::VoerETIlysuitnaExcel1Click()
{
    commitTypedValue();
    writeListAndOpen(kEtiListFile, etiListLines(fd()));
}

// The exchange files stay as the sibling product reads them: a comma in a
// name or work group is shown first, and the clerk lets it become a blank or
// stops.
void TFormbstaat::Haskveld1Click()
{
    if (ui::MessageDlg(QStringLiteral("Are you sure you want to export files for Haskveld?"), ui::mtConfirmation,
                       ui::mbOKCancel) != ui::mrOk)
        return;
    commitTypedValue();
    data::TFormdata &m = fd();
    const QStringList problems = exchangeProblems(*m.Table16, *m.Table4);
    if (!problems.isEmpty()) {
        const QString question =
            (english() ? QStringLiteral("These names and work groups hold commas or line breaks, which would split "
                                        "the lines of the files:\n\n%1\n\nWrite the files with blanks in their place?")
                       : QStringLiteral("Hierdie name en werkspanne bevat kommas of reëlbreuke wat die lêers se "
                                        "reëls sou verdeel:\n\n%1\n\nSkryf die lêers met spasies in hul plek?"))
                .arg(problems.mid(0, 30).join(QLatin1Char('\n')));
        if (ui::MessageDlg(question, ui::mtConfirmation, ui::mbYesNo) != ui::mrYes)
            return;
    }
    const bool blanks = !problems.isEmpty();
    exportExchangeFile(kPeriodsFile, [&] { return periodLines(*m.Table6); });
    exportExchangeFile(kWorkersFile, [&] { return workerLines(*m.Table16, blanks); });
    exportExchangeFile(kWorkGroupsFile, [&] { return workGroupLines(*m.Table4, blanks); });
    ui::ShowMessage(QStringLiteral("Done"));
}

// ---------------------------------------------------------------- connections

void TFormbstaat::connectLauncherHandlers()
{
    using F = TFormbstaat;
    ui::connectGuarded(BitBtn9, &QPushButton::clicked, this, &F::BitBtn9Click);
    ui::connectGuarded(BitBtn4, &QPushButton::clicked, this, &F::BitBtn4Click);
    Label63->installEventFilter(this);
}

}  // namespace kv::paysheet
