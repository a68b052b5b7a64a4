#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QHash>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>

namespace kv::ui {

// ---------------------------------------------------------------- buttons

int modalResultOf(MsgDlgBtn button)
{
    switch (button) {
    case mbYes: return mrYes;
    case mbNo: return mrNo;
    case mbOK: return mrOk;
    case mbCancel: return mrCancel;
    case mbAbort: return mrAbort;
    case mbRetry: return mrRetry;
    case mbIgnore: return mrIgnore;
    case mbAll: return mrAll;
    case mbNoToAll: return mrNoToAll;
    case mbYesToAll: return mrYesToAll;
    case mbClose: return mrClose;
    case mbHelp: break;
    }
    return mrNone;
}

QString buttonCaption(MsgDlgBtn button)
{
    switch (button) {
    case mbYes: return QStringLiteral("&Yes");
    case mbNo: return QStringLiteral("&No");
    case mbOK: return QStringLiteral("OK");
    case mbCancel: return QStringLiteral("Cancel");
    case mbAbort: return QStringLiteral("&Abort");
    case mbRetry: return QStringLiteral("&Retry");
    case mbIgnore: return QStringLiteral("&Ignore");
    case mbAll: return QStringLiteral("&All");
    case mbNoToAll: return QStringLiteral("N&o to All");
    case mbYesToAll: return QStringLiteral("Yes to &All");
    case mbHelp: return QStringLiteral("&Help");
    case mbClose: return QStringLiteral("&Close");
    }
    return QString();
}

namespace {

QString &titleStore()
{
    static QString title;
    return title;
}

}  // namespace

// Kept apart from Qt's application display name, which the window system
// would add to every form's caption.
QString applicationTitle()
{
    return titleStore().isEmpty() ? QCoreApplication::applicationName() : titleStore();
}

void setApplicationTitle(const QString &title)
{
    titleStore() = title;
}

QString dialogTypeCaption(DialogType type)
{
    switch (type) {
    case mtWarning: return QStringLiteral("Warning");
    case mtError: return QStringLiteral("Error");
    case mtInformation: return QStringLiteral("Information");
    case mtConfirmation: return QStringLiteral("Confirm");
    case mtCustom: break;
    }
    return applicationTitle();
}

MsgDlgBtn defaultButtonOf(MsgDlgButtons buttons)
{
    for (MsgDlgBtn b : {mbOK, mbYes, mbRetry}) {
        if (buttons.testFlag(b))
            return b;
    }
    for (MsgDlgBtn b : allMsgDlgButtons) {
        if (buttons.testFlag(b))
            return b;
    }
    return MsgDlgBtn(0);
}

MsgDlgBtn cancelButtonOf(MsgDlgButtons buttons)
{
    if (buttons.testFlag(mbCancel))
        return mbCancel;
    if (buttons.testFlag(mbNo))
        return mbNo;
    return mbOK;
}

// ---------------------------------------------------------------- service

namespace {

DialogService *&installedService()
{
    static DialogService *service = nullptr;
    return service;
}

QtDialogService &realDialogs()
{
    static QtDialogService service;
    return service;
}

QMessageBox::Icon iconOf(DialogType type)
{
    switch (type) {
    case mtWarning: return QMessageBox::Warning;
    case mtError: return QMessageBox::Critical;
    case mtInformation: return QMessageBox::Information;
    case mtConfirmation: return QMessageBox::Question;
    case mtCustom: break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::ButtonRole roleOf(MsgDlgBtn button)
{
    switch (button) {
    case mbYes:
    case mbYesToAll: return QMessageBox::YesRole;
    case mbNo:
    case mbNoToAll: return QMessageBox::NoRole;
    case mbOK:
    case mbAll: return QMessageBox::AcceptRole;
    case mbCancel:
    case mbAbort:
    case mbClose: return QMessageBox::RejectRole;
    default: return QMessageBox::ActionRole;
    }
}

QWidget *parentOr(QWidget *parent)
{
    return parent ? parent : QApplication::activeWindow();
}

}  // namespace

DialogService &dialogService()
{
    DialogService *service = installedService();
    return service ? *service : realDialogs();
}

DialogService *setDialogService(DialogService *service)
{
    DialogService *previous = installedService();
    installedService() = service;
    return previous;
}

int QtDialogService::message(const MessageRequest &request)
{
    QMessageBox box(iconOf(request.type), request.caption, request.text, QMessageBox::NoButton,
                    parentOr(request.parent));
    QHash<QAbstractButton *, int> results;
    const MsgDlgBtn defaultButton = request.defaultButton ? request.defaultButton : defaultButtonOf(request.buttons);
    const MsgDlgBtn escapeButton = cancelButtonOf(request.buttons);
    for (MsgDlgBtn b : allMsgDlgButtons) {
        // There is no help system: a Help button would do nothing.
        if (!request.buttons.testFlag(b) || b == mbHelp)
            continue;
        QPushButton *button = box.addButton(buttonCaption(b), roleOf(b));
        results.insert(button, modalResultOf(b));
        if (b == defaultButton)
            box.setDefaultButton(button);
        if (b == escapeButton)
            box.setEscapeButton(button);
    }
    if (results.isEmpty())
        results.insert(box.addButton(buttonCaption(mbOK), QMessageBox::AcceptRole), mrOk);
    box.exec();
    return results.value(box.clickedButton(), mrCancel);
}

bool QtDialogService::input(const InputRequest &request, QString &value)
{
    bool ok = false;
    const QString text = QInputDialog::getText(parentOr(request.parent), request.caption, request.prompt,
                                               QLineEdit::Normal, request.value, &ok);
    if (ok)
        value = text;
    return ok;
}

QStringList qtNameFilters(const QString &filter)
{
    static const QRegularExpression trailingPatterns(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    QStringList result;
    const QStringList parts = filter.split(QLatin1Char('|'));
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i];
        description.remove(trailingPatterns);
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString &p : patterns)
            p = p.trimmed();
        result << QStringLiteral("%1 (%2)").arg(description.trimmed(), patterns.join(QLatin1Char(' ')));
    }
    return result;
}

QString QtDialogService::chooseFile(const FileRequest &request)
{
    QFileDialog dialog(parentOr(request.parent), request.title, request.initialDir);
    // Qt's own dialog matches name filters without regard to case, as the
    // program's file names (*.BMP, *.TXT) expect.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (request.kind == FileDialogKind::Directory) {
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
    } else {
        const bool save = request.kind == FileDialogKind::Save;
        dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.overwritePrompt);
        const QStringList filters = qtNameFilters(request.filter);
        if (!filters.isEmpty()) {
            dialog.setNameFilters(filters);
            dialog.selectNameFilter(filters.value(request.filterIndex - 1, filters.first()));
        }
        dialog.setDefaultSuffix(request.defaultExt);
        if (!request.fileName.isEmpty())
            dialog.selectFile(request.fileName);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

// ---------------------------------------------------------------- calls

int MessageDlg(const QString &text, DialogType type, MsgDlgButtons buttons, int helpContext)
{
    return MessageDlg(text, type, buttons, helpContext, MsgDlgBtn(0));
}

int MessageDlg(const QString &text, DialogType type, MsgDlgButtons buttons, int helpContext, MsgDlgBtn defaultButton)
{
    MessageRequest request;
    request.type = type;
    request.text = text;
    request.caption = dialogTypeCaption(type);
    request.buttons = buttons;
    request.defaultButton = defaultButton;
    request.helpContext = helpContext;
    return dialogService().message(request);
}

void ShowMessage(const QString &text)
{
    MessageBox(text, applicationTitle(), mbOK, mtCustom);
}

int MessageBox(const QString &text, const QString &caption, MsgDlgButtons buttons, DialogType type)
{
    MessageRequest request;
    request.type = type;
    request.text = text;
    request.caption = caption;
    request.buttons = buttons;
    return dialogService().message(request);
}

QString InputBox(const QString &caption, const QString &prompt, const QString &defaultValue)
{
    QString value = defaultValue;
    InputQuery(caption, prompt, value);
    return value;
}

bool InputQuery(const QString &caption, const QString &prompt, QString &value)
{
    InputRequest request;
    request.caption = caption;
    request.prompt = prompt;
    request.value = value;
    return dialogService().input(request, value);
}

QString PromptForOpenFileName(const QString &title, const QString &filter, const QString &initialDir,
                              const QString &defaultExt)
{
    OpenDialog dialog;
    dialog.Title = title;
    dialog.Filter = filter;
    dialog.InitialDir = initialDir;
    dialog.DefaultExt = defaultExt;
    return dialog.Execute() ? dialog.FileName : QString();
}

QString PromptForSaveFileName(const QString &title, const QString &filter, const QString &initialDir,
                              const QString &defaultExt, const QString &fileName)
{
    SaveDialog dialog;
    dialog.Title = title;
    dialog.Filter = filter;
    dialog.InitialDir = initialDir;
    dialog.DefaultExt = defaultExt;
    dialog.FileName = fileName;
    return dialog.Execute() ? dialog.FileName : QString();
}

bool SelectDirectory(const QString &caption, const QString &root, QString &directory)
{
    FileRequest request;
    request.kind = FileDialogKind::Directory;
    request.title = caption;
    request.initialDir = directory.isEmpty() ? root : directory;
    const QString chosen = dialogService().chooseFile(request);
    if (chosen.isEmpty())
        return false;
    directory = chosen;
    return true;
}

bool FileDialog::Execute()
{
    FileRequest request;
    request.kind = m_kind;
    request.title = Title;
    request.filter = Filter;
    request.filterIndex = FilterIndex;
    request.initialDir = InitialDir;
    request.fileName = FileName;
    request.defaultExt = DefaultExt;
    request.overwritePrompt = OverwritePrompt;
    request.parent = Parent;
    const QString chosen = dialogService().chooseFile(request);
    if (chosen.isEmpty())
        return false;
    FileName = chosen;
    return true;
}

}  // namespace kv::ui
