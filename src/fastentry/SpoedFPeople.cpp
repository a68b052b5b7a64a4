// The fast-entry form's actions on people rather than amounts: the
// dismissal of the employees marked in the pay-group grid, and the employee
// name list, written for the desktop's program and sent to the company's
// exchange folder with its log.

#include "fastentry/SpoedF.h"

#include "data/ExchangeServer.h"
#include "data/Globals.h"
#include "data/Unitdata.h"
#include "employees/UnitOntslag.h"
#include "fastentry/Exchange.h"
#include "fastentry/NameList.h"
#include "platform/excel/Desktop.h"
#include "platform/net/Ftp.h"
#include "platform/rtl/TextFile.h"
#include "platform/store/Database.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Table.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Dialogs.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QItemSelectionModel>

#include <algorithm>
#include <vector>

namespace kv::fastentry {

namespace {

using store::Table;

using data::fd;

// Dismisses the employees marked in the pay-group grid, and exports and uploads the employee name
// list. A dismissal turns the marked grid rows into bookmarks, then walks them in one transaction,
// closing the employment period, setting the employee inactive and deleting the pay sheet. The
// name list takes two steps: Employeenamesandno1Click writes the file from the pay sheets, and
// Button2Click sends that same file, followed by its log. Both derive the path from the payroll
// folder and the payroll's name, so they must keep doing so alike.
const QString kNotAllowed = QStringLiteral("Ongemagtigde operasie - te lae wagwoord");
const QString kConnectionError = QStringLiteral("Error connecting to the server please try again.");

bool yes(const QString &question)
{
    return ui::MessageDlg(question, ui::mtWarning, ui::mbYesNo) != ui::mrNo;
}

// The pay sheets marked in the grid, as row ids in the grid's order.
std::vector<store::Bookmark> markedSheets(ui::DBGrid &grid, Table &sheets)
{
    // The row numbers are positions in the grid, so the grid must list the same records in the
    // same order as the table.
    QList<int> rows;
    if (QItemSelectionModel *selection = grid.selectionModel())
        for (const QModelIndex &index : selection->selectedRows())
            rows << index.row();
    // The selection model promises no order, and rows marked by Control-click can come in any
    // sequence.
    std::sort(rows.begin(), rows.end());
    std::vector<store::Bookmark> marked;
    for (int row : rows) {
        if (row >= sheets.RecordCount())
            continue;
        // Grid rows count from 0 and record numbers from 1, so grid row 0 is record 1. This moves
        // the table's cursor, and the last marked row stays current on return.
        sheets.SetRecNo(row + 1);
        // Bookmarks are kept because the caller deletes as it goes: once record 2 is gone, the old
        // record 3 has number 2, and stored numbers would hit the wrong sheet.
        marked.push_back(sheets.GetBookmark());
    }
    return marked;
}

QString withReason(const QString &message, const KovaldiError &error)
{
    return message + QStringLiteral("\n\n") + error.message();
}

}  // namespace

// ---------------------------------------------------------------- multi-dismissal

// The deleting access level is checked before anything is written, and the
// whole dismissal is one transaction: no employee is left half dismissed.
void TSpoedForm::BitBtn14Click()
{
    if (data::UserLevel == 1 || data::UserLevel == 2 || data::UserLevel == 4) {
        ui::MessageDlg(kNotAllowed, ui::mtError, ui::mbOK);
        return;
    }
    if (!yes(QString::fromUtf8("Gemerkte persone word ontslaan - is u seker? . Die persone se betaall\u00EAers word "
                               "verwyder en op onaktief gestel. Die ontslagdatum sal geag word as vandag se datum "
                               "maar kan geredigeer word.")))
        return;
    if (!yes(QStringLiteral("LAASTE WAARSKUWING : Gemerkte persone word ontslaan - is u seker? . ")))
        return;
    data::TFormdata &m = fd();
    Table &sheets = *m.Table16;
    Table &staff = *m.Table12;
    // Comes before markedSheets, which moves the cursor of the table that the grid may still be
    // editing.
    sheets.CheckBrowseMode();
    const std::vector<store::Bookmark> marked = markedSheets(*DBGrid1, sheets);
    if (marked.empty())
        return;
    // Read once before the loop, so everyone in this run gets the same date, status and reason.
    employees::DismissalChoice choice;
    choice.date = DateTimePicker1->date();
    choice.serviceStatus = ComboBox5->currentText();
    choice.equityReason = ComboBox6->currentText();
    // Declared before the transaction and so destroyed after it: the table stays open until the
    // transaction has ended, and for the refresh below.
    store::OpenedTables open{m.TableOntslag};
    store::Transaction transaction(sheets.database());
    for (store::Bookmark row : marked) {
        sheets.GotoBookmark(row);
        staff.FollowMaster();
        const QVariant number = sheets.FieldByName(QStringLiteral("Nommer")).Value();
        // The number is compared again after following the master, so an employee record that does
        // not belong to this sheet is not changed.
        const bool found = staff.Active() && !staff.IsEmpty() && staff.FieldByName(QStringLiteral("Nommer")).Value() == number;
        // Someone with two marked sheets is dismissed once: the first pass sets Onaktief, so the
        // second skips this block and just deletes the sheet.
        if (found && staff.FieldByName(QStringLiteral("Aktief")).AsString() == QLatin1String("Aktief")) {
            m.TableOntslag->FollowMaster();
            employees::closeLastEmploymentPeriod(*m.TableOntslag, choice);
            staff.Edit();
            staff.FieldByName(QStringLiteral("Diensstatus")).SetAsString(choice.serviceStatus);
            staff.FieldByName(QStringLiteral("Aktief")).SetAsString(QStringLiteral("Onaktief"));
            staff.Post();
        }
        // Outside the test above, so a marked sheet also goes when its employee is already
        // inactive or is not found.
        sheets.Delete();
    }
    transaction.commit();
    sheets.Refresh();
    m.TableOntslag->Refresh();
    staff.Refresh();
}

// ---------------------------------------------------------------- the name list

void TSpoedForm::Employeenamesandno1Click()
{
    Table &sheets = *fd().Table16;
    sheets.CheckBrowseMode();
    QList<NameListRow> rows;
    QStringList withoutNumber;
    {
        // The block limits how long the controls are off: they are back before the dialogs below
        // appear.
        store::ControlsOff off(sheets);
        // 0 stands for no position when there are no sheets, and the jump back at the end is then
        // skipped.
        const store::Bookmark here = sheets.IsEmpty() ? 0 : sheets.GetBookmark();
        // Fetched once before the loop; the references give the value of whichever row the cursor
        // is on.
        store::Field &number = sheets.FieldByName(QStringLiteral("Nommer"));
        store::Field &name = sheets.FieldByName(QStringLiteral("Naam"));
        for (sheets.First(); !sheets.Eof(); sheets.Next()) {
            // A sheet without a number is kept out of the list, and its name is collected for the
            // note shown after writing.
            if (number.IsNull())
                withoutNumber << name.AsString();
            else
                rows << NameListRow{number.AsInteger(), name.AsString(),
                                    sheets.FieldByName(QStringLiteral("Werkspan")).AsString()};
        }
        if (here && sheets.BookmarkValid(here))
            sheets.GotoBookmark(here);
    }
    // Checked before the file is touched, so Cancel leaves an earlier list as it was.
    const QStringList problems = rowsTheListCannotHold(rows);
    if (!problems.isEmpty()
        && ui::MessageDlg(QStringLiteral("These names or work groups hold a comma or a line break, which the name "
                                         "list cannot hold:\n\n%1\n\nOK writes the list with a blank in their "
                                         "place; Cancel writes nothing.")
                              .arg(problems.join(QLatin1Char('\n'))),
                          ui::mtWarning, ui::mbOKCancel)
               != ui::mrOk)
        return;
    const QString payroll = data::mainWindow().Stelsel();
    const QString path = QDir(data::payrollFolder()).filePath(nameListFileName(payroll));
    rtl::WriteTextFile(path, nameListLines(payroll, rows));
    if (const QString note = leftOutNote(withoutNumber); !note.isEmpty())
        ui::MessageDlg(note, ui::mtWarning, ui::mbOK);
    // The file is already written at this point, so a desktop without a fitting program costs the
    // user only the display, and the message says where the list is.
    try {
        excel::ShowWorkbook(path);
    } catch (const excel::NoWorkbookProgram &) {
        ui::ShowMessage(QStringLiteral("The name list was written to %1. No program of the desktop opens it; open "
                                       "it with a program of your choice.")
                            .arg(QDir::toNativeSeparators(path)));
    }
}

// "Uploaded" only once the list and its log have both been sent.
void TSpoedForm::Button2Click()
{
    const QString program = data::ProgramFolder;
    const QString companyFolder = data::uploadFolder(program);
    if (companyFolder.isEmpty()) {
        ui::ShowMessage(QStringLiteral("Please do the Upload Setup in Company information first."));
        return;
    }
    const data::ExchangeServer server = data::readExchangeServer(program);
    if (!server.isSetUp()) {
        ui::ShowMessage(data::exchangeNotSetUpMessage());
        return;
    }
    const QString payroll = data::mainWindow().Stelsel();
    const QString list = QDir(data::payrollFolder()).filePath(nameListFileName(payroll));
    // The exported file is sent as it stands and is not rebuilt, so changes to the sheets since
    // the last export are not in it.
    if (!QFile::exists(list)) {
        ui::ShowMessage(QStringLiteral("Right click on the table by week 1 and 2 and export the namelist first."));
        return;
    }
    const QStringList folder = data::exchangeFolder(server, companyFolder);
    try {
        net::FtpClient ftp(exchangeFtpSettings(server, program));
        ftp.upload(list, folder, nameListFileName(payroll));
    } catch (const KovaldiError &e) {
        ui::ShowMessage(withReason(kConnectionError, e));
        return;
    }
    const QString log = QDir(program).filePath(kNameListLog);
    // Added after the list has gone up, so a failed list upload leaves no line, and before the log
    // is sent, so the copy on the server includes it. If sending the log fails, the line stays in
    // the local file; clicking again sends the list once more and adds a second line.
    rtl::AppendTextLines(log, {nameListLogLine(payroll, QDateTime::currentDateTime())});
    try {
        net::FtpClient ftp(exchangeFtpSettings(server, program));
        ftp.upload(log, folder, kNameListLog);
    } catch (const KovaldiError &e) {
        ui::ShowMessage(withReason(kConnectionError, e));
        return;
    }
    ui::ShowMessage(QStringLiteral("Uploaded"));
}

}  // namespace kv::fastentry
