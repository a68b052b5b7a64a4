#pragma once
// The dialog that deletes a payroll folder of the program folder with all its
// tables and its PDF sub-folders, after the log-in of that payroll. The
// "OPG" folder holds sub-folders instead of tables: each is emptied and
// removed first, without a log-in.
//
// The main window closes the open payroll, then creates the dialog, shows it
// modally and frees it:
//   TUitwisDlg dlg(this);
//   dlg.ShowModal();

#include "platform/ui/Forms.h"

#include <QColor>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

namespace kv::shell {

class TUitwisDlg : public ui::Form {
    Q_OBJECT
public:
    explicit TUitwisDlg(QWidget *parent = nullptr);

    QListWidget *ListBox1;  // the entries of the program folder that can be chosen
    QListWidget *ListBox2;  // hidden: the sub-folders of the OPG folder
    QLabel *Label1;
    QWidget *Panel1;
    QLabel *Panel2;  // the blinking "WAARSKUWING"
    QPushButton *OKButton;
    QPushButton *CancelButton;
    QTimer *Timer1;

    void FormCreate();
    void ListBox1Click();
    void Timer1Timer();
    void OKButtonClick();
    void CancelButtonClick();
    void ToEng();

    // The folder of a listed name.
    static QString payrollFolderOf(const QString &name);

private:
    void setPanelColours(const QColor &background, const QColor &text);
    // Each step returns false when it stopped with a message.
    bool emptyContainer(const QString &folder);
    bool eraseEntries(const QString &folder, const QString &errorText);
    void removePdfFolders(const QString &folder);
    void releaseFolder(const QString &folder);
    void removeEmptiedFolder(const QString &folder);

    QColor m_panelColour;
};

}  // namespace kv::shell
