#pragma once
// The steps every bank and wallet file command of the transfers tab goes
// through: the question, the required boxes, the walk over the pay sheets,
// the checks of the file and then the write, each failure shown in one
// message with nothing written. The commands of BstateTransfers.cpp say
// only what differs.

#include "output/bank/BankFile.h"
#include "output/bank/PaySheets.h"
#include "platform/ui/Dialogs.h"

#include <QString>

#include <functional>

namespace kv::paysheet {

struct BankCommand {
    QString question;  // asked with Yes and No; No ends the command
    ui::DialogType questionType = ui::mtConfirmation;
    bool boxesFilled = true;
    QString emptyMessage;         // shown when a required box is empty
    bool emptyAsWarning = false;  // a warning with OK instead of a plain message box
    QString payMethod = bank::kBankTransfer;
    bank::Details details;
    std::function<bank::BankFile(const bank::PaySheetWalk &, bank::CommaRule)> build;
    // Called once the file is written, before the success message (the
    // count boxes of the page show the file's count and total).
    std::function<void(const bank::BankFile &)> written;
    QString success;  // shown in an information box with OK once the file is written
};

// Runs the command; true when the file was written, false when the clerk
// said No, a box was empty, the checks listed problems or the write failed.
bool runBankCommand(const BankCommand &command);

// Yes to the question.
bool confirmed(const QString &question, ui::DialogType type = ui::mtConfirmation);
// The required boxes are filled; otherwise the message is shown.
bool boxesFilled(bool filled, const QString &emptyMessage, bool asWarning = false);
// A file whose checks listed nothing. When only commas and line breaks in
// names and references were listed, the clerk may have them written as
// blanks (`rebuild` makes the file again so); anything else is shown, all
// of it in one message.
bool readyToWrite(bank::BankFile &file, const std::function<bank::BankFile(bank::CommaRule)> &rebuild);
// Writes the file; a failure is shown, naming the file, and the old file
// stays as it was.
bool written(const std::function<void()> &write);

// The message of the problems that keep a file from being written.
QString problemsMessage(const bank::Problems &problems, bool english);

// "Filename and/or bankstatement descriptions is not completed. Please
// complete" or its Afrikaans.
QString descriptionsMissing(bool english);

}  // namespace kv::paysheet
