#pragma once
// "Import from Cloud": lists the hours workbooks that have arrived in the
// company's exchange folder (one per line of its "LogFile.txt"), fetches the
// chosen one into the program folder's download folder and imports its
// register hours into the listed pay sheets (fastentry/RegisterImport.h),
// then closes. The exchange folder is only read: nothing there is deleted,
// renamed or marked. A name from the log is used only when it is a bare
// file name of an .xlsx, .xls or .csv workbook (fastentry/Exchange.h).
//
// Caller: the fast-entry form:
//   TFormImport window(this);
//   window.ShowModal();

#include "platform/ui/Forms.h"

#include <QString>

class QListWidget;
class QPushButton;

namespace kv::fastentry {

class TFormImport : public ui::Form {
    Q_OBJECT
public:
    explicit TFormImport(QWidget *parent = nullptr);

    void FormShow();
    void Button1Click();  // "Import"

    QPushButton *Button1 = nullptr;
    QListWidget *ListBox1 = nullptr;

    // The name of the chosen upload and the company's folder on the server.
    QString FileName;
    QString UploadFolder;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void LoadUploadLog();
    bool DownloadSelectedUpload();
    void ImportRegisterWorkbook();
    bool connectionSetUp();

    QString m_downloaded;
    bool m_shown = false;
};

}  // namespace kv::fastentry
