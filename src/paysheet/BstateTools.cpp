// The pay-sheet form's hours and tariff tools: their questions, the
// choices on the pages "Funksies" and "Tariewe", and the progress bars. The
// work itself is in HoursTools.cpp.

#include "paysheet/Bstate.h"
#include "paysheet/BstateControls.h"

#include "data/Globals.h"
#include "data/PayRun.h"
#include "data/Unitdata.h"
#include "employees/Increase.h"
#include "paysheet/HoursTools.h"
#include "payslips/Opsies.h"
#include "payslips/PayslipPrint.h"
#include "platform/ini/IniFile.h"
#include "platform/rtl/NumberParse.h"
#include "platform/store/ClientDataSet.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Table.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorDisplay.h"
#include "platform/ui/ProgressForm.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace kv::paysheet {

namespace {

using data::fd;

bool english()
{
    return data::mainWindow().Eng();
}

// A question of a tool that runs unless the answer is No.
bool unlessNo(const QString &question, ui::DialogType type)
{
    // Only an answer of mrNo stops the tool; whatever else the dialog returns counts as consent.
    // BitBtn13Click compares with mrYes instead and so needs an express Yes.
    return ui::MessageDlg(question, type, ui::mbYesNo) != ui::mrNo;
}

// The chosen account of a list of account numbers; 0 when none is chosen.
int chosenAccount(const QComboBox *box)
{
    // An index of -1 means that nothing is selected. toInt also gives 0 for text that is not a
    // whole number, so callers cannot tell the two cases apart.
    return box->currentIndex() < 0 ? 0 : box->currentText().toInt();
}

// The clock table of each week of "Klok ure".
store::Table *clockTable(int week)
{
    data::TFormdata &m = fd();
    // The order of the tables is the order of the weeks: week 1 gives Table27 and week 3 gives
    // Table39. The week must be 1 to 5, since it indexes the array directly.
    store::Table *tables[5] = {m.Table27, m.Table28, m.Table39, m.Table41, m.Table42};
    return tables[week - 1];
}

store::Table &company()
{
    store::Table &c = *fd().Tablemagt;
    // Moves the shared table to its first record, so the fields read through the returned
    // reference are that record's. Code that relies on another position in Tablemagt loses it by
    // calling this.
    c.First();
    return c;
}

}  // namespace

// The hours per day divide the quantities, the hours in tariff 1's unit the
// tariffs; a factor that is not above 0 is refused before anything changes.
bool TFormbstaat::hoursFactorUsable(double hours)
{
    // Written as "above 0", the test refuses zero, negative numbers and NaN alike. The message is
    // shown here, so a caller only has to return.
    if (hours > 0)
        return true;
    ui::MessageDlg(english() ? QStringLiteral("The hours per day (DEELTAL) must be above 0. Nothing was changed.")
                             : QStringLiteral("Die ure per dag (DEELTAL) moet groter as 0 wees. Niks is verander nie."),
                   ui::mtWarning, ui::mbOK);
    return false;
}

void TFormbstaat::BitBtn48Click()
{
    store::Table &c = company();
    // The hours for the periods BPeriode to EPeriode are gathered completely before Table16 is
    // handed over to receive them.
    const QHash<int, double> hours =
        postedHoursWorked(data::payrollFolder(), c.FieldByName(QStringLiteral("BPeriode")).AsInteger(),
                          c.FieldByName(QStringLiteral("EPeriode")).AsInteger());
    accumulateHoursWorked(*fd().Table16, hours);
}

void TFormbstaat::BitBtn49Click()
{
    if (!unlessNo(QStringLiteral("Dra die opgehoopte ure gewerk oor na die geselekteerde verdienste rekening se "
                                 "hoeveelheid kolom?"),
                  ui::mtInformation))
        return;
    // With nothing chosen in ComboBox2, the account passed on is 0.
    carryAccumulatedHours(*fd().Table16, chosenAccount(ComboBox2));
}

// The options dialog chooses the group; closing it without "Accept" ends
// the tool with nothing changed.
void TFormbstaat::BitBtn50Click()
{
    if (!unlessNo(QStringLiteral("Tel die ure by die betaande ure van die geselekteerde reknr - is u seker?"),
                  ui::mtWarning))
        return;
    // The hours are read from the box before the options dialog opens, so they are settled by the
    // time the group is chosen.
    const double hours = rtl::StrToFloat(Edit44->text());
    int accepted = ui::mrCancel;
    {
        // The inner block destroys the dialog, which works on CDS_BSOpsies, before that data set
        // is closed below.
        payslips::TBSOpsies dialog(fd(), *CDS_BSOpsies, payslips::verwerkIniPath(), this);
        accepted = dialog.ShowModal();
    }
    // Closes the options data set on each way out from here: the cancelled dialog, an exception
    // while the settings are read, and the normal end.
    struct OptionsClosed {
        store::ClientDataSet &options;
        ~OptionsClosed() { options.Close(); }
    } closed{*CDS_BSOpsies};
    if (accepted != ui::mrOk)
        return;
    HoursGroup group;
    // Opened only after the dialog has closed, on the same path the dialog was given, so the
    // choices it saved there are the ones read.
    const ini::IniFile settings(payslips::verwerkIniPath());
    const QString section = QStringLiteral("BETAALGROEP");
    if (settings.ReadBool(section, QStringLiteral("GEBRUIK"), false)) {
        // A missing bound falls back to -9999 or 9999. When GEBRUIK is false, neither pay group
        // bound is set here and HoursGroup keeps its own initial values.
        group.firstPayGroup = rtl::StrToInt(settings.ReadString(section, QStringLiteral("BEGIN"), QStringLiteral("-9999")));
        group.lastPayGroup = rtl::StrToInt(settings.ReadString(section, QStringLiteral("EIND"), QStringLiteral("9999")));
    }
    store::Table &c = company();
    group.firstWorkGroup = c.FieldByName(QStringLiteral("BWspan")).AsString();
    group.lastWorkGroup = c.FieldByName(QStringLiteral("EWspan")).AsString();
    group.firstNumber = c.FieldByName(QStringLiteral("BKlok")).AsInteger();
    group.lastNumber = c.FieldByName(QStringLiteral("EKlok")).AsInteger();
    addHoursToGroup(*fd().Table16, chosenAccount(ComboBox3), hours, group);
    ui::ShowMessage(QStringLiteral("Done"));
}

void TFormbstaat::Hoursdotminutesconverttodecimalhoursforaccount11Click()
{
    if (!unlessNo(QStringLiteral("Convert hours and minutes to decimal hours for account1?"), ui::mtConfirmation))
        return;
    store::Table &sheets = *fd().Table16;
    // The bar is sized to the record count, and the conversion moves it through the callback from
    // step().
    controls::BarShown bar(*ProgressBar1, sheets.RecordCount());
    convertHoursMinutes(sheets, bar.step());
}

void TFormbstaat::BitBtn21Click()
{
    // The question comes first, so the warning about the factor appears only after the clerk has
    // agreed. With a factor of 9, a quantity of 45 hours becomes 5 days.
    if (!unlessNo(QStringLiteral("Omskakeling van ure na dae. Deel Basiese hoeveelheid deur deeltal?"),
                  ui::mtConfirmation)
        || !hoursFactorUsable(m_hoursPerDay))
        return;
    store::Table &sheets = *fd().Table16;
    controls::BarShown bar(*ProgressBar1, sheets.RecordCount());
    convertHoursToDays(sheets, m_hoursPerDay, bar.step());
}

void TFormbstaat::BitBtn13Click()
{
    store::Table &sheets = *fd().Table16;
    controls::BarShown bar(*ProgressBar2, sheets.RecordCount());
    // HoursFactor is a shared value that is tested here but is not an argument of the calculation,
    // which receives only the two overtime rates and the bar's step.
    if (ui::MessageDlg(QStringLiteral("Opdateer oortyd tariewe ?"), ui::mtWarning, ui::mbYesNo) != ui::mrYes
        || !hoursFactorUsable(data::HoursFactor))
        return;
    store::Table &c = company();
    calculateOvertimeTariffs(sheets, c.FieldByName(QStringLiteral("Oortydtarief1")).AsFloat(),
                             c.FieldByName(QStringLiteral("Oortydtarief2")).AsFloat(), bar.step());
}

void TFormbstaat::Button4Click()
{
    {
        // The block ends the dialog's life before the overtime question appears. The dialog's
        // result is not looked at: BitBtn13Click follows in either case and asks its own question,
        // where the clerk can still decline.
        employees::TVerhoging dialog(employees::LeadingTable::PaySheets, this);
        dialog.ShowModal();
    }
    BitBtn13Click();
}

void TFormbstaat::UrevanafWeekClick(int week)
{
    // The same week number picks the question, the clock table and the copy, so the three cannot
    // disagree.
    if (!unlessNo(clockWeekQuestion(week), ui::mtInformation))
        return;
    copyClockWeek(*fd().Table16, *clockTable(week), week);
}

void TFormbstaat::connectToolHandlers()
{
    using F = TFormbstaat;
    // Only the push buttons are connected here; UrevanafWeekClick and the hours and minutes
    // conversion are not among them.
    ui::connectGuarded(BitBtn48, &QPushButton::clicked, this, &F::BitBtn48Click);
    ui::connectGuarded(BitBtn49, &QPushButton::clicked, this, &F::BitBtn49Click);
    ui::connectGuarded(BitBtn50, &QPushButton::clicked, this, &F::BitBtn50Click);
    ui::connectGuarded(BitBtn21, &QPushButton::clicked, this, &F::BitBtn21Click);
    ui::connectGuarded(BitBtn13, &QPushButton::clicked, this, &F::BitBtn13Click);
    ui::connectGuarded(Button4, &QPushButton::clicked, this, &F::Button4Click);
}

}  // namespace kv::paysheet
