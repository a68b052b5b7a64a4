#pragma once
// The skills levy form "Vaardigheidsontwikkeling Heffing" / "Skills
// Development": the earning accounts that count for the skills levy and the
// form's own percentage, in the payroll's "skills.ini" ([REKENINGE] REK0 to
// REK9 for the first ten accounts numbered below 11, in account order;
// [ALGEMEEN] PERSENTASIE). It reads them with the pay run's defaults (every
// account counting, "1") and stores them only on "Gaan Voort" / "Accept";
// "Kanselleer" / "Cancel" and closing the window store nothing. [SkillSPer]
// PER and REK10 to REK19 are not touched. Follows the English flag.
//
// Caller (the pay-sheet form's "Vaardigheidsheffing", after its print
// dialog): showSkillsForm(this).

#include "platform/ui/Forms.h"

#include <memory>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace kv::ini {
class IniFile;
}

namespace kv::setup {

class TSkillsForm : public kv::ui::Form {
    Q_OBJECT
public:
    explicit TSkillsForm(QWidget *parent = nullptr);
    ~TSkillsForm() override;

    void FormCreate();
    void BitBtn1Click();  // "Gaan Voort" / "Accept": stores and closes
    void BitBtn2Click();  // "Kanselleer" / "Cancel"
    void LoadSettings();
    void SaveSettings();

    QLabel *Label1 = nullptr;  // "Persentasie:"
    QLabel *Label2 = nullptr;  // "Merk alle rekeninge wat van toepassing is:"
    QListWidget *CheckListBox1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;

private:
    void buildControls();
    void toEnglish();
    std::unique_ptr<ini::IniFile> fINI;
};

void showSkillsForm(QWidget *parent);

}  // namespace kv::setup
