#pragma once
// Message dialogs, input boxes and file choosers. Every one goes through the
// installed DialogService: the program shows real Qt dialogs, tests install
// a ScriptedDialogs service that answers from a script and records what was
// shown.

#include "platform/ui/Forms.h"

#include <QFlags>
#include <QString>
#include <QStringList>

class QWidget;

namespace kv::ui {

enum DialogType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

enum MsgDlgBtn {
    mbYes = 0x0001,
    mbNo = 0x0002,
    mbOK = 0x0004,
    mbCancel = 0x0008,
    mbAbort = 0x0010,
    mbRetry = 0x0020,
    mbIgnore = 0x0040,
    mbAll = 0x0080,
    mbNoToAll = 0x0100,
    mbYesToAll = 0x0200,
    mbHelp = 0x0400,
    mbClose = 0x0800,
};
Q_DECLARE_FLAGS(MsgDlgButtons, MsgDlgBtn)
Q_DECLARE_OPERATORS_FOR_FLAGS(MsgDlgButtons)

inline constexpr MsgDlgButtons mbYesNo = MsgDlgButtons(mbYes | mbNo);
inline constexpr MsgDlgButtons mbYesNoCancel = MsgDlgButtons(mbYes | mbNo | mbCancel);
inline constexpr MsgDlgButtons mbOKCancel = MsgDlgButtons(mbOK | mbCancel);
inline constexpr MsgDlgButtons mbAbortRetryIgnore = MsgDlgButtons(mbAbort | mbRetry | mbIgnore);

// All buttons in the order they stand in a dialog.
inline constexpr MsgDlgBtn allMsgDlgButtons[] = {mbYes,   mbNo,  mbOK,      mbCancel,   mbAbort, mbRetry,
                                                 mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp,  mbClose};

int modalResultOf(MsgDlgBtn button);   // mbHelp: mrNone
QString buttonCaption(MsgDlgBtn button);  // "&Yes", "OK", "N&o to All", ...
QString dialogTypeCaption(DialogType type);  // "Warning", "Error", "Information", "Confirm"; custom: the title
// The button Enter presses: OK, else Yes, else Retry (when present), else the first.
MsgDlgBtn defaultButtonOf(MsgDlgButtons buttons);
// The button Escape presses: Cancel, else No, else OK.
MsgDlgBtn cancelButtonOf(MsgDlgButtons buttons);
// The application's title, the caption of plain message boxes and errors.
QString applicationTitle();
void setApplicationTitle(const QString &title);

struct MessageRequest {
    DialogType type = mtCustom;
    QString text;
    QString caption;
    MsgDlgButtons buttons = mbOK;
    MsgDlgBtn defaultButton = MsgDlgBtn(0);  // 0: the usual default
    int helpContext = 0;
    QWidget *parent = nullptr;
};

struct InputRequest {
    QString caption;
    QString prompt;
    QString value;  // the text the box starts with
    QWidget *parent = nullptr;
};

enum class FileDialogKind { Open, Save, Directory };

struct FileRequest {
    FileDialogKind kind = FileDialogKind::Open;
    QString title;
    QString filter;      // "Bitmaps (*.BMP)|*.BMP|All files (*.*)|*.*"
    int filterIndex = 1;  // 1-based, as the filter lists them
    QString initialDir;
    QString fileName;     // preset name
    QString defaultExt;   // without dot; added when a typed name has none
    bool overwritePrompt = false;  // save: ask before replacing a file
    QWidget *parent = nullptr;
};

class DialogService {
public:
    virtual ~DialogService() = default;
    // Returns the modal result of the button pressed.
    virtual int message(const MessageRequest &request) = 0;
    // Returns true when confirmed; `value` then holds the typed text.
    virtual bool input(const InputRequest &request, QString &value) = 0;
    // Returns the chosen path (a folder for Directory), empty when cancelled.
    virtual QString chooseFile(const FileRequest &request) = 0;
};

// The installed service (the real dialogs unless one was installed).
DialogService &dialogService();
// Installs a service (not owned); nullptr restores the real dialogs.
// Returns the previous one (nullptr when it was the real dialogs).
DialogService *setDialogService(DialogService *service);

// The real dialogs: QMessageBox, QInputDialog, QFileDialog.
class QtDialogService : public DialogService {
public:
    int message(const MessageRequest &request) override;
    bool input(const InputRequest &request, QString &value) override;
    QString chooseFile(const FileRequest &request) override;
};

// The filter text the forms give ("Desc (*.BMP)|*.BMP|All (*.*)|*.*") as Qt
// name filters ({"Desc (*.BMP)", "All (*.*)"}).
QStringList qtNameFilters(const QString &filter);

// ---- the calls the forms make

int MessageDlg(const QString &text, DialogType type, MsgDlgButtons buttons, int helpContext = 0);
int MessageDlg(const QString &text, DialogType type, MsgDlgButtons buttons, int helpContext,
               MsgDlgBtn defaultButton);
// A plain message box: the application's title, no icon, an OK button.
void ShowMessage(const QString &text);
// A message box with a caption of its own.
int MessageBox(const QString &text, const QString &caption, MsgDlgButtons buttons = mbOK,
               DialogType type = mtCustom);

// The typed text, or `defaultValue` when cancelled.
QString InputBox(const QString &caption, const QString &prompt, const QString &defaultValue);
// True when confirmed; `value` is the starting text and receives the typed one.
bool InputQuery(const QString &caption, const QString &prompt, QString &value);

// The chosen file, or an empty text when cancelled.
QString PromptForOpenFileName(const QString &title, const QString &filter, const QString &initialDir = QString(),
                              const QString &defaultExt = QString());
QString PromptForSaveFileName(const QString &title, const QString &filter, const QString &initialDir = QString(),
                              const QString &defaultExt = QString(), const QString &fileName = QString());
// True when a folder was chosen; `directory` is the starting folder and
// receives the chosen one.
bool SelectDirectory(const QString &caption, const QString &root, QString &directory);

// The file dialog components the forms hold (OpenDialog1, SaveDialog1):
// set the properties, Execute(), read FileName.
class FileDialog {
public:
    QString Title;
    QString Filter;
    int FilterIndex = 1;
    QString InitialDir;
    QString FileName;
    QString DefaultExt;
    bool OverwritePrompt = false;
    QWidget *Parent = nullptr;

    bool Execute();

protected:
    explicit FileDialog(FileDialogKind kind) : m_kind(kind) {}

private:
    FileDialogKind m_kind;
};

class OpenDialog : public FileDialog {
public:
    OpenDialog() : FileDialog(FileDialogKind::Open) {}
};

class SaveDialog : public FileDialog {
public:
    SaveDialog() : FileDialog(FileDialogKind::Save) {}
};

}  // namespace kv::ui
