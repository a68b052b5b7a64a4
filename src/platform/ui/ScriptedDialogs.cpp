#include "platform/ui/ScriptedDialogs.h"

#include <QFileInfo>

#include <stdexcept>

namespace kv::ui {

namespace {

int buttonCount(MsgDlgButtons buttons)
{
    int count = 0;
    for (MsgDlgBtn b : allMsgDlgButtons)
        count += (b != mbHelp && buttons.testFlag(b)) ? 1 : 0;
    return count;
}

int onlyButtonResult(MsgDlgButtons buttons)
{
    for (MsgDlgBtn b : allMsgDlgButtons) {
        if (b != mbHelp && buttons.testFlag(b))
            return modalResultOf(b);
    }
    return mrOk;
}

bool hasButtonFor(MsgDlgButtons buttons, int result)
{
    for (MsgDlgBtn b : allMsgDlgButtons) {
        if (buttons.testFlag(b) && modalResultOf(b) == result)
            return true;
    }
    return false;
}

DialogKind kindOf(FileDialogKind kind)
{
    switch (kind) {
    case FileDialogKind::Open: return DialogKind::OpenFile;
    case FileDialogKind::Save: return DialogKind::SaveFile;
    case FileDialogKind::Directory: break;
    }
    return DialogKind::Directory;
}

}  // namespace

ScriptedDialogs::ScriptedDialogs() : m_previous(setDialogService(this)) {}

ScriptedDialogs::~ScriptedDialogs()
{
    setDialogService(m_previous);
}

ScriptedDialogs &ScriptedDialogs::answer(int modalResult, const QString &expectText)
{
    m_script.push_back({DialogKind::Message, modalResult, false, true, QString(), expectText});
    return *this;
}

ScriptedDialogs &ScriptedDialogs::closeWindow(const QString &expectText)
{
    m_script.push_back({DialogKind::Message, mrCancel, true, true, QString(), expectText});
    return *this;
}

ScriptedDialogs &ScriptedDialogs::input(const QString &text, const QString &expectPrompt)
{
    m_script.push_back({DialogKind::Input, mrOk, false, true, text, expectPrompt});
    return *this;
}

ScriptedDialogs &ScriptedDialogs::cancelInput(const QString &expectPrompt)
{
    m_script.push_back({DialogKind::Input, mrCancel, false, false, QString(), expectPrompt});
    return *this;
}

ScriptedDialogs &ScriptedDialogs::openFile(const QString &path)
{
    m_script.push_back({DialogKind::OpenFile, mrOk, false, !path.isEmpty(), path, QString()});
    return *this;
}

ScriptedDialogs &ScriptedDialogs::saveFile(const QString &path)
{
    m_script.push_back({DialogKind::SaveFile, mrOk, false, !path.isEmpty(), path, QString()});
    return *this;
}

ScriptedDialogs &ScriptedDialogs::directory(const QString &path)
{
    m_script.push_back({DialogKind::Directory, mrOk, false, !path.isEmpty(), path, QString()});
    return *this;
}

QStringList ScriptedDialogs::texts() const
{
    QStringList result;
    for (const ShownDialog &d : m_shown)
        result << d.text;
    return result;
}

const ShownDialog &ScriptedDialogs::last() const
{
    if (m_shown.empty())
        throw std::logic_error("no dialog was shown");
    return m_shown.back();
}

QString ScriptedDialogs::problems() const
{
    QStringList lines = m_failures;
    for (const Step &step : m_script)
        lines << QStringLiteral("unused answer for a %1 dialog").arg(kindName(step.kind));
    return lines.join(QLatin1Char('\n'));
}

void ScriptedDialogs::clear()
{
    m_script.clear();
    m_shown.clear();
    m_failures.clear();
}

QString ScriptedDialogs::kindName(DialogKind kind)
{
    switch (kind) {
    case DialogKind::Message: return QStringLiteral("message");
    case DialogKind::Input: return QStringLiteral("input");
    case DialogKind::OpenFile: return QStringLiteral("open-file");
    case DialogKind::SaveFile: return QStringLiteral("save-file");
    case DialogKind::Directory: return QStringLiteral("directory");
    }
    return QString();
}

void ScriptedDialogs::fail(const QString &message)
{
    m_failures << message;
    throw Unexpected{message};
}

ScriptedDialogs::Step ScriptedDialogs::take(DialogKind kind, const QString &shownText)
{
    if (m_script.empty())
        fail(QStringLiteral("unexpected %1 dialog: \"%2\"").arg(kindName(kind), shownText));
    Step step = m_script.front();
    if (step.kind != kind) {
        fail(QStringLiteral("a %1 dialog was shown where the script answers a %2 dialog: \"%3\"")
                 .arg(kindName(kind), kindName(step.kind), shownText));
    }
    m_script.pop_front();
    if (!step.expect.isEmpty() && !shownText.contains(step.expect))
        fail(QStringLiteral("dialog \"%1\" does not show \"%2\"").arg(shownText, step.expect));
    return step;
}

int ScriptedDialogs::message(const MessageRequest &request)
{
    ShownDialog shown;
    shown.kind = DialogKind::Message;
    shown.type = request.type;
    shown.caption = request.caption;
    shown.text = request.text;
    shown.buttons = request.buttons;
    shown.defaultButton = request.defaultButton;
    m_shown.push_back(shown);

    int result = mrNone;
    if (buttonCount(request.buttons) <= 1) {
        result = onlyButtonResult(request.buttons);
    } else {
        const Step step = take(DialogKind::Message, request.text);
        if (!step.closeWindow && !hasButtonFor(request.buttons, step.result)) {
            fail(QStringLiteral("answer %1 is not a button of dialog \"%2\"").arg(step.result).arg(request.text));
        }
        result = step.result;
    }
    m_shown.back().result = result;
    return result;
}

bool ScriptedDialogs::input(const InputRequest &request, QString &value)
{
    ShownDialog shown;
    shown.kind = DialogKind::Input;
    shown.caption = request.caption;
    shown.text = request.prompt;
    shown.value = request.value;
    m_shown.push_back(shown);

    const Step step = take(DialogKind::Input, request.prompt);
    if (!step.confirmed)
        return false;
    m_shown.back().answer = step.text;
    value = step.text;
    return true;
}

QString ScriptedDialogs::chooseFile(const FileRequest &request)
{
    ShownDialog shown;
    shown.kind = kindOf(request.kind);
    shown.caption = request.title;
    shown.text = request.title;
    shown.value = request.fileName;
    shown.filter = request.filter;
    shown.initialDir = request.initialDir;
    shown.defaultExt = request.defaultExt;
    m_shown.push_back(shown);

    const Step step = take(shown.kind, request.title);
    QString chosen = step.confirmed ? step.text : QString();
    // As the real chooser does, a name without extension gets the default one.
    if (!chosen.isEmpty() && request.kind != FileDialogKind::Directory && !request.defaultExt.isEmpty()
        && QFileInfo(chosen).suffix().isEmpty()) {
        chosen += QLatin1Char('.') + request.defaultExt;
    }
    m_shown.back().answer = chosen;
    return chosen;
}

}  // namespace kv::ui
