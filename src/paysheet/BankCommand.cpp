#include "paysheet/BankCommand.h"

#include "data/Globals.h"
#include "data/Unitdata.h"
#include "platform/rtl/RtlErrors.h"

namespace kv::paysheet {

namespace {

// The problems shown in full; the rest are counted.
constexpr int kShownProblems = 30;

QString listed(const bank::Problems &problems, bool english)
{
    const QStringList lines = problems.lines();
    QString text = lines.mid(0, kShownProblems).join(QLatin1Char('\n'));
    if (lines.size() > kShownProblems)
        text += (english ? QStringLiteral("\n... and %1 more.") : QStringLiteral("\n... en nog %1."))
                    .arg(lines.size() - kShownProblems);
    return text;
}

bool english()
{
    return data::mainWindow().Eng();
}

}  // namespace

QString problemsMessage(const bank::Problems &problems, bool english)
{
    return (english ? QStringLiteral("The file was not written. Correct these first:\n\n")
                    : QStringLiteral("Die lêer is nie geskryf nie. Stel eers die volgende reg:\n\n")) +
           listed(problems, english);
}

QString descriptionsMissing(bool english)
{
    return english ? QStringLiteral("Filename and/or bankstatement descriptions is not completed. Please complete")
                   : QStringLiteral("Die lêernaam of bankstaat beskrywings is leeg. Stel eers reg.");
}

bool confirmed(const QString &question, ui::DialogType type)
{
    return question.isEmpty() || ui::MessageDlg(question, type, ui::mbYesNo) == ui::mrYes;
}

bool boxesFilled(bool filled, const QString &emptyMessage, bool asWarning)
{
    if (filled)
        return true;
    if (asWarning)
        ui::MessageDlg(emptyMessage, ui::mtWarning, ui::mbOK);
    else
        ui::ShowMessage(emptyMessage);
    return false;
}

bool readyToWrite(bank::BankFile &file, const std::function<bank::BankFile(bank::CommaRule)> &rebuild)
{
    if (file.writable())
        return true;
    if (file.problems.onlyBlankable()) {
        const QString question =
            english() ? QStringLiteral("These names and references hold commas or line breaks, which would split the "
                                       "lines of the file:\n\n%1\n\nWrite the file with blanks in their place?")
                      : QStringLiteral("Hierdie name en verwysings bevat kommas of reëlbreuke wat die lêer se reëls "
                                       "sou verdeel:\n\n%1\n\nSkryf die lêer met spasies in hul plek?");
        if (ui::MessageDlg(question.arg(listed(file.problems, english())), ui::mtConfirmation, ui::mbYesNo) !=
            ui::mrYes)
            return false;
        file = rebuild(bank::CommaRule::Blank);
        if (file.writable())
            return true;
    }
    ui::MessageDlg(problemsMessage(file.problems, english()), ui::mtWarning, ui::mbOK);
    return false;
}

bool written(const std::function<void()> &write)
{
    try {
        write();
        return true;
    } catch (const rtl::InOutError &e) {
        ui::MessageDlg(e.message() + (english() ? QStringLiteral("\n\nNothing was written; the old file is kept as it was.")
                                                : QStringLiteral("\n\nNiks is geskryf nie; die ou lêer bly soos dit was.")),
                       ui::mtError, ui::mbOK);
        return false;
    }
}

bool runBankCommand(const BankCommand &command)
{
    if (!confirmed(command.question, command.questionType) ||
        !boxesFilled(command.boxesFilled, command.emptyMessage, command.emptyAsWarning))
        return false;
    const bank::PaySheetWalk walk = bank::walkPaySheets(*data::Formdata, command.payMethod, command.details);
    const auto build = [&](bank::CommaRule rule) { return command.build(walk, rule); };
    bank::BankFile file = build(bank::CommaRule::List);
    if (!readyToWrite(file, build) || !written([&] { bank::writeBankFile(file); }))
        return false;
    if (command.written)
        command.written(file);
    ui::MessageDlg(command.success, ui::mtInformation, ui::mbOK);
    return true;
}

}  // namespace kv::paysheet
