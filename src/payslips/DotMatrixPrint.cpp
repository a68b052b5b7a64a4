// The dot-matrix commands of the pay-sheet form: the direct print of the
// text pay sheets to a printer port and the character-grid payslip in the
// preview. Both select the pay sheets through the print options and a
// filter on the pay-sheet table for the length of the command.

#include "payslips/DotMatrix.h"
#include "payslips/PayslipPrint.h"

#include "data/Globals.h"
#include "data/Unitdata.h"
#include "platform/os/RawPrinter.h"
#include "platform/report/Preview.h"
#include "platform/report/Report.h"
#include "platform/store/ClientDataSet.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Table.h"
#include "platform/ui/Dialogs.h"

namespace kv::payslips {
namespace {

bool confirmed(const QString &question)
{
    // Anything but Yes counts as declined.
    return ui::MessageDlg(question, ui::mtConfirmation, ui::mbYesNo) == ui::mrYes;
}

// "LPT1" or "LPT2" as the user chooses; "" when both are declined.
QString choosePort()
{
    // LPT2 is offered only after LPT1 is declined. Clearing first is what makes two refusals
    // return an empty string, which DotMatrixDirectPrint takes as the sign to stop.
    PrinterPort.clear();
    if (confirmed(QStringLiteral("Print to LPT1?")))
        PrinterPort = QStringLiteral("LPT1");
    else if (confirmed(QStringLiteral("Print to LPT2?")))
        PrinterPort = QStringLiteral("LPT2");
    return PrinterPort;
}

void showOptions(const DotMatrixCommand &command)
{
    // The callback may be left unset; calling an empty std::function would throw.
    if (command.showOptions)
        command.showOptions();
}

void printSheets(store::DataSet &paySheets, store::DataSet &options, const QString &port, bool withBalances,
                 const QString &settingsPath)
{
    // One printer object serves the whole run, so all the sheets go into the same job. It is
    // created before the loop, ahead of any sheet being read.
    os::RawPrinter TextSheetFile(port, settingsPath.isEmpty() ? data::programSettingsPath() : settingsPath);
    store::ControlsOff quiet(paySheets);
    // The write functions take no record but read Table16 of the data module themselves, so
    // paySheets has to be that table. Stepping it here is what makes each call print the next
    // employee.
    for (paySheets.First(); !paySheets.Eof(); paySheets.Next()) {
        const bool fier = dotMatrixHideLeave(options);
        withBalances ? WriteDotMatrixPaySheetBalances(TextSheetFile, fier) : WriteDotMatrixPaySheet(TextSheetFile, fier);
    }
    // A write that throws leaves the loop before this line, and the remaining sheets are not sent.
    TextSheetFile.Close();
}

}  // namespace

QString askStatementPort(bool english)
{
    PrinterPort.clear();
    if (confirmed(english ? QStringLiteral("Print to LPT1 ?") : QStringLiteral("Druk na LPT1 ?")))
        PrinterPort = QStringLiteral("LPT1");
    else if (confirmed(english ? QStringLiteral("Print to LPT2 ?") : QStringLiteral("Druk na LPT2 ?")))
        PrinterPort = QStringLiteral("LPT2");
    return PrinterPort;
}

QString dotMatrixSelectionFilter(store::DataSet &company, store::DataSet &options)
{
    return paySheetFilter(readPrintSelection(company, &options));
}

bool dotMatrixHideLeave(store::DataSet &options)
{
    return options.Active() && !options.IsEmpty() && options.FieldByName("Fier").AsBoolean();
}

void DotMatrixDirectPrint(const DotMatrixCommand &command)
{
    if (!confirmed(QStringLiteral("Print pay sheets?")))
        return;
    store::Table &paySheets = *data::Formdata->Table16;
    store::Table &company = *data::Formdata->Tablemagt;
    // The scope is set up before the options dialog opens, and select comes after it, because the
    // filter is built from the values the user has just entered. command.options is dereferenced
    // and must be set.
    SelectionScope selection(paySheets, command.options);
    showOptions(command);
    store::ClientDataSet &options = *command.options;
    selection.select(dotMatrixSelectionFilter(company, options));

    const QString port = choosePort();
    if (port.isEmpty()) {
        ui::MessageDlg(QStringLiteral("Printing is only allowed on LPT1 and LPT2"), ui::mtError, ui::mbOK);
        return;
    }
    const bool withBalances = confirmed(QStringLiteral("Print balance?"));
    printSheets(paySheets, options, port, withBalances, command.settingsPath);
}

void DotMatrixPayslip(const DotMatrixCommand &command)
{
    store::Table &paySheets = *data::Formdata->Table16;
    // Declared before the report and the preview, the scope is destroyed after them, so the
    // selection holds until the preview has been closed.
    SelectionScope selection(paySheets, command.options);
    showOptions(command);
    selection.select(dotMatrixSelectionFilter(*data::Formdata->Tablemagt, *command.options));

    report::Report payslip(QStringLiteral("FR_A5MatrixPayslip"));
    buildMatrixPayslip(payslip, *command.balances);
    report::TPreviewForm preview(report::Prepare(payslip));
    preview.ShowModal();
}

}  // namespace kv::payslips
