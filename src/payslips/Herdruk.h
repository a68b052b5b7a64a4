#pragma once
// "Herdruk Betaalstate" (`THerdrukForm`): text pay sheets stored as ".bbs"
// files in the open payroll's folder, shown one at a time and printed again
// on the dot-matrix printer of LPT1 or LPT2, either the whole stored file as
// it stands or only the part highlighted in the viewer (with any edits made
// there), which is saved as "temp.bbs" first.
//
// Printing sends the bytes raw to the port's printer ([RawPrinters] of the
// program's settings file); a printer that cannot be reached is reported and
// nothing is sent. File names are only listed and opened by path; nothing
// is handed to a command interpreter. The form is bilingual: the English
// flag chooses its captions and questions when it is created.

#include "platform/ui/Forms.h"

#include <QString>
#include <QStringList>

#include <functional>

class QComboBox;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace kv::payslips {

// The bare names of the stored text pay sheets ("*.bbs" in any letter case)
// in `folder`, in the order the folder lists them.
QStringList storedTextSheets(const QString &folder);

class THerdrukForm : public kv::ui::Form {
    Q_OBJECT
public:
    // `settingsPath`: the settings file with [RawPrinters]; empty: the program's.
    explicit THerdrukForm(QWidget *parent = nullptr, const QString &settingsPath = QString());

    void FormCreate();
    void ToEng();
    // Shows the chosen stored file in the viewer.
    void BSListChange();
    // "Druk alle betaalstate": the stored file as it stands.
    void BitBtn1Click();
    // "Druk geselekteerde betaalstate": the highlighted text, through "temp.bbs".
    void BitBtn3Click();
    void BitBtn2Click();

    // The folder of the stored sheets (the open payroll's).
    QString folder() const { return m_folder; }

    QLabel *Label1 = nullptr;
    QComboBox *BSList = nullptr;
    QLabel *EmptyNote = nullptr;  // shown when the folder holds no stored sheet
    QPlainTextEdit *View = nullptr;
    QPushButton *BitBtn3 = nullptr;  // print selected
    QPushButton *BitBtn1 = nullptr;  // print all
    QFrame *Bevel1 = nullptr;
    QPushButton *BitBtn2 = nullptr;  // close

private:
    void createControls();
    QString choosePort(bool asError);
    void printFile(bool asError, const QString &path, const std::function<void()> &prepare = {});
    bool english() const { return m_english; }

    QString m_folder;
    QString m_settingsPath;
    bool m_english = false;
};

}  // namespace kv::payslips
