#pragma once
// The form on screen while the upgrade pass brings payroll folders of one
// version tag up to date: the folder being upgraded and a bar over the
// tag's folders. Shown without modality by the main window's start checks;
// the user cannot close it.

#include "platform/ui/Forms.h"

class QLabel;

namespace kv::ui {
class ProgressBar;
}

namespace kv::shell {

class TFormUpgradeStatus : public ui::Form {
    Q_OBJECT
public:
    explicit TFormUpgradeStatus(QWidget *parent = nullptr);

    QLabel *Label1;  // the payroll folder being upgraded
    ui::ProgressBar *ProgressBar1;
    QLabel *Label3;

    // A tag with `folders` folders begins.
    void startTag(int folders);
    // The next folder begins.
    void showFolder(const QString &folder);
    void finishTag();

private:
    void repaintNow();
};

}  // namespace kv::shell
