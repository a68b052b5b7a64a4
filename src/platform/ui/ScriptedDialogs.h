#pragma once
// A dialog service for tests: answers dialogs from a script, in order, and
// records every dialog shown. It installs itself when created and puts the
// previous service back when destroyed.
//
// Rules:
// - A message dialog with a single button (ShowMessage, error dialogs)
//   is answered with that button and takes nothing from the script.
// - Every other dialog takes the next scripted answer, which must be of its
//   kind (a message answer for a message dialog, an input for an input box,
//   a file for a file chooser) and, for messages, one of its buttons.
// - A dialog that finds no fitting answer is recorded as a failure and
//   throws ScriptedDialogs::Unexpected, which is not a std::exception, so
//   that no error handler of the program swallows it.

#include "platform/ui/Dialogs.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <vector>

namespace kv::ui {

enum class DialogKind { Message, Input, OpenFile, SaveFile, Directory };

struct ShownDialog {
    DialogKind kind = DialogKind::Message;
    DialogType type = mtCustom;  // messages
    QString caption;             // caption or title
    QString text;                // message text or input prompt
    MsgDlgButtons buttons;       // messages
    MsgDlgBtn defaultButton = MsgDlgBtn(0);
    QString value;               // input: the starting text; files: the preset name
    QString filter;              // files
    QString initialDir;          // files
    QString defaultExt;          // files
    int result = mrNone;         // messages: the modal result given
    QString answer;              // input and files: the text given ("" when cancelled)
};

class ScriptedDialogs : public DialogService {
public:
    struct Unexpected {
        QString message;
    };

    ScriptedDialogs();
    ~ScriptedDialogs() override;
    ScriptedDialogs(const ScriptedDialogs &) = delete;
    ScriptedDialogs &operator=(const ScriptedDialogs &) = delete;

    // ---- the script. `expectText`, when given, must occur in the dialog's
    // text (or prompt), else the dialog is a failure.
    ScriptedDialogs &answer(int modalResult, const QString &expectText = QString());
    // The window of the next message dialog is closed: mrCancel, whatever its buttons.
    ScriptedDialogs &closeWindow(const QString &expectText = QString());
    ScriptedDialogs &input(const QString &text, const QString &expectPrompt = QString());
    ScriptedDialogs &cancelInput(const QString &expectPrompt = QString());
    // An empty path cancels the chooser.
    ScriptedDialogs &openFile(const QString &path);
    ScriptedDialogs &saveFile(const QString &path);
    ScriptedDialogs &directory(const QString &path);

    // ---- the record
    const std::vector<ShownDialog> &shown() const { return m_shown; }
    QStringList texts() const;  // text of every dialog shown, in order
    const ShownDialog &last() const;  // throws std::logic_error when none was shown
    int pending() const { return int(m_script.size()); }
    const QStringList &failures() const { return m_failures; }
    // Failures and unused answers, one a line; empty when the script ran as planned.
    QString problems() const;
    void clear();

    // DialogService
    int message(const MessageRequest &request) override;
    bool input(const InputRequest &request, QString &value) override;
    QString chooseFile(const FileRequest &request) override;

private:
    struct Step {
        DialogKind kind;
        int result = mrNone;
        bool closeWindow = false;
        bool confirmed = true;
        QString text;
        QString expect;
    };

    Step take(DialogKind kind, const QString &shownText);
    [[noreturn]] void fail(const QString &message);
    static QString kindName(DialogKind kind);

    std::deque<Step> m_script;
    std::vector<ShownDialog> m_shown;
    QStringList m_failures;
    DialogService *m_previous = nullptr;
};

}  // namespace kv::ui
