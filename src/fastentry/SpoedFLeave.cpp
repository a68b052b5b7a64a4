// The fast-entry form's leave page: its option boxes, the posting of the
// leave entered (or the opening balances) into the leave file and the reset
// of the period's leave entries; and the ETI hours filled from the basic
// quantity on the quantities page.

#include "fastentry/SpoedF.h"

#include "data/Globals.h"
#include "data/PayRun.h"
#include "data/TimeWork.h"
#include "data/TableRules.h"
#include "data/Unitdata.h"
#include "fastentry/LeavePosting.h"
#include "platform/ini/IniFile.h"
#include "platform/store/Table.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace kv::fastentry {

namespace {

// Handles the leave page's options and the actions that write leave and hours. The option boxes
// show or hide columns and controls, while Button3Click gathers dates and an optional sick leave
// link into a LeavePosting for postLeave. The reset and the hours item change the filtered pay
// sheets directly. These three actions first call filterBarHolds and then ask for confirmation
// before writing. The OMSKAKEL choice passes through VERWERK.INI: CheckBox9Click writes it, and
// Button3Click reads it from there rather than from the box.
ini::IniFile verwerkIni()
{
    return ini::IniFile(QDir(data::payrollFolder()).filePath(QStringLiteral("VERWERK.INI")));
}

// The column is fetched as a copy, so it takes effect only through SetColumn. An empty title or a
// width of 0 leaves the present one alone.
void showColumn(ui::DBGrid *grid, const QString &field, bool visible, const QString &title = QString(),
                int width = 0)
{
    ui::GridColumn column = grid->Column(field);
    column.visible = visible;
    if (!title.isEmpty())
        column.title = title;
    if (width > 0)
        column.width = width;
    grid->SetColumn(column);
}

QString question(bool openingBalances, bool customDates)
{
    if (openingBalances)
        return customDates ? QStringLiteral("Post opening balances with coustom dates?")
                           : QStringLiteral("Post opening balances with Pay Period dates?");
    return customDates ? QStringLiteral("Post values to Leave File with coustom dates?")
                       : QStringLiteral("Post values to Leave File with Pay Period dates?");
}

}  // namespace

void TSpoedForm::CheckBox6Click()
{
    const bool opening = CheckBox6->isChecked();
    for (const char *field : {"Afwesig", "BV", "OV", "SV", "MV", "Opmerking", "Verlofbal"})
        showColumn(DBGrid2, QString::fromLatin1(field), !opening);
    // Title and width are given for both states, so clearing the box undoes "Opening Balance" and
    // 100.
    showColumn(DBGrid2, QStringLiteral("Verlofink"), opening,
               opening ? QStringLiteral("Opening Balance") : QStringLiteral("Inc"), opening ? 100 : 64);
}

void TSpoedForm::CheckBox7Click()
{
    const bool custom = CheckBox7->isChecked();
    // Each tick sets both dates to today again; custom dates entered earlier are not kept.
    if (custom) {
        DateTimePicker2->setDate(data::rulesToday());
        DateTimePicker3->setDate(data::rulesToday());
    }
    for (QWidget *w : std::initializer_list<QWidget *>{DateTimePicker2, DateTimePicker3, LabelBegin, LabelEnd})
        w->setVisible(custom);
}

void TSpoedForm::CheckBox8Click()
{
    for (QWidget *w : SickLeaveControls)
        w->setVisible(CheckBox8->isChecked());
}

void TSpoedForm::CheckBox9Click()
{
    // Setting the box from code fires toggled too; without this test, building the form could
    // write to the settings.
    if (!m_created)
        return;
    verwerkIni().WriteBool(QStringLiteral("REGISTER"), QStringLiteral("OMSKAKEL"), CheckBox9->isChecked());
}

void TSpoedForm::Button3Click()
{
    if (!filterBarHolds())
        return;
    data::TFormdata &m = *data::Formdata;
    const bool opening = CheckBox6->isChecked();
    const bool custom = CheckBox7->isChecked();
    LeavePosting posting;
    posting.openingBalances = opening;
    if (custom) {
        posting.begin = DateTimePicker2->date();
        posting.end = DateTimePicker3->date();
    } else {
        // The period dates come from the table's first record, whichever record was current.
        m.Tablemagt->First();
        posting.begin = m.Tablemagt->FieldByName(QStringLiteral("BPerDatum")).AsDate();
        posting.end = m.Tablemagt->FieldByName(QStringLiteral("EPerDatum")).AsDate();
    }
    // A ticked box with nothing chosen in the list (index -1) posts without a sick leave link, and
    // opening balances never carry one.
    if (!opening && CheckBox8->isChecked() && ComboBox7->currentIndex() >= 0) {
        const ini::IniFile settings = verwerkIni();
        SickLeaveLink &link = posting.sickLeave;
        // The first entry of the list stands for slot 4, so the third, index 2, gives slot 6.
        link.slot = 4 + ComboBox7->currentIndex();
        link.replace = ReplaceOld->isChecked();
        link.inDays = settings.ReadBool(QStringLiteral("REGISTER"), QStringLiteral("OMSKAKEL"), true);
        link.hoursPerDayText = settings.ReadString(QStringLiteral("REGISTER"), QStringLiteral("UREPERDAG"),
                                                   QStringLiteral("9"));
        link.factorText = Edit50->text();
        // The hours and the factor are still text here, so they are checked before the user is
        // asked and before anything is posted.
        const QString problem = sickLeaveLinkProblem(link);
        if (!problem.isEmpty()) {
            ui::MessageDlg(problem, ui::mtError, ui::mbOK);
            return;
        }
    }
    if (ui::MessageDlg(question(opening, custom), ui::mtConfirmation, ui::mbYesNo, 0, ui::mbYes) == ui::mrNo)
        return;
    postLeave(m, posting);
    if (opening)
        CheckBox5->setChecked(false);
    ui::ShowMessage(QStringLiteral("Done"));
}

// The leave balance stays; `ASV` is worked out from the others on every read.
void TSpoedForm::Resetpage1Click()
{
    if (!filterBarHolds())
        return;
    if (ui::MessageDlg(QStringLiteral("Reset leave ?"), ui::mtConfirmation, ui::mbYesNo) == ui::mrNo)
        return;
    forFilteredSheets([](store::Table &sheet) {
        sheet.Edit();
        // Clear leaves the fields empty rather than zero.
        for (const char *field : {"BV", "OV", "SV", "MV", "Afwesig", "Opmerking", "Verlofink"})
            sheet.FieldByName(QString::fromLatin1(field)).Clear();
        sheet.Post();
    });
    data::Formdata->Table16->First();
}

// The basic quantity in days turned into hours, not rounded.
void TSpoedForm::LeaveCalcClick()
{
    if (!filterBarHolds())
        return;
    if (ui::MessageDlg(QStringLiteral("Maak die \"Uregewerk\" kolom gelyk aan normale ure alleen ?"),
                       ui::mtConfirmation, ui::mbYesNo)
        == ui::mrNo)
        return;
    forFilteredSheets([](store::Table &sheet) {
        // The factor is looked up for each employee separately. With a factor of 9, a Hoev1 of 2.5
        // gives 22.5 hours.
        const double factor = data::unitHoursOfEmployee(data::fd(), sheet.FieldByName(QStringLiteral("Nommer")).Value());
        sheet.Edit();
        sheet.FieldByName(QStringLiteral("UreGewerk"))
            .SetAsFloat(sheet.FieldByName(QStringLiteral("Hoev1")).AsFloat() * factor);
        sheet.Post();
    });
    data::Formdata->Table16->First();
}

}  // namespace kv::fastentry
