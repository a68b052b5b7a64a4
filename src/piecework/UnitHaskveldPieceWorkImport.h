#pragma once
// "Import" of the pay-sheet form's "Haskveld PieceWork Import" > "Import From
// Cloud": the sibling farm product leaves piecework files for each payroll
// and period in the company's exchange folder on the server, with a list of
// them, "<payroll>_<period>_HaskveldLogFile.txt" (a file's name before the
// first comma of each line). The company's folder there is the first line
// of "UploadFolder.txt" in the program folder.
//
// Showing the form downloads the list into the payroll folder and shows its
// lines; when the download fails it says so and shows the list of the last
// download, which a file replaces only once it has arrived whole. "Import"
// downloads the chosen file into the payroll folder and writes its lines
// into the pay sheets (employee, slot 1 to 10, description, quantity,
// tariff; numbers with "."), all in one transaction, through
// paysheet/PaySheetImports.h; lines it refuses are named in the closing
// message. A name from the list is used only when it is a bare file name; a
// choice that is refused or a download that fails stops the import with its
// message, the form staying open and no pay sheet changed, and an earlier
// copy of the file is never imported in its place.
//
// Caller (the pay-sheet form's opener):
//   TFormHaskveldPiecework form(parent);
//   form.ShowModal();

#include "platform/ui/Forms.h"

#include <QString>

class QListWidget;
class QPushButton;

namespace kv::piecework {

class TFormHaskveldPiecework : public ui::Form {
    Q_OBJECT
public:
    explicit TFormHaskveldPiecework(QWidget *parent = nullptr);

    void FormShow();
    void Button1Click();  // "Import"

    QListWidget *ListBox1 = nullptr;
    QPushButton *Button1 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void LoadHaskveldFileList();
    // The downloaded copy of the chosen file; empty after a message.
    QString DownloadHaskveldPieceworkFile();
    bool ImportHaskveldPieceworkFile(const QString &path);

    bool m_shown = false;
};

// The company's folder named by "UploadFolder.txt" of the program folder:
// its first line; throws KovaldiError when it is missing or not a bare name.
QString haskveldUploadFolder(const QString &programFolder);

// "<payroll>_<period>_HaskveldLogFile.txt".
QString haskveldFileListName(const QString &payroll, int period);

}  // namespace kv::piecework
