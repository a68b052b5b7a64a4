#pragma once
// The options of a UI19 or work-schedule print: "UI19 Options" (the month
// and the employee range) and "Options" (the range only), both with the
// person who signs for the employer, kept per payroll in "EmployerID.ini"
// [ID] EMPLOYER and EMPLOYERNAME (read on opening, written on every close).

#include "platform/ui/Forms.h"
#include "returns/ui19/Ui19Rules.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <optional>

namespace kv::returns {

// The record a "Print" hands to the run (`CDS_UI19Options`): the texts as
// typed, the ID cut to 20 and the name to 50 characters.
struct Ui19Options {
    QString month;  // empty for a work schedule
    QString fromEmployee, toEmployee;
    QString employerId, employerName;
    EmployeeRange range() const;
};

// The checks of "Print", in order: an empty text when they pass, else the
// warning to show.
QString ui19OptionsProblem(bool withMonth, const QString &month, const QString &from, const QString &to);

QString employerIdFile();

class Ui19OptionsForm : public ui::Form {
    Q_OBJECT
public:
    void FormCreate();
    void FormClose();
    void SpeedButton1Click();  // "Cancel"
    void SpeedButton2Click();  // "Print"

    // Set by "Print" (`PrintUI19Report` with its record).
    const std::optional<Ui19Options> &chosen() const { return m_chosen; }

    QComboBox *ComboBox1 = nullptr;  // the month (UI19 Options only)
    QLineEdit *Edit1 = nullptr, *Edit2 = nullptr, *Edit3 = nullptr, *Edit4 = nullptr;
    QPushButton *SpeedButton1 = nullptr, *SpeedButton2 = nullptr;

protected:
    Ui19OptionsForm(bool withMonth, const QString &caption, QWidget *parent);
    void closeEvent(QCloseEvent *event) override;
    void done(int result) override;

private:
    bool m_withMonth;
    bool m_saved = false;
    std::optional<Ui19Options> m_chosen;
};

class TFormUI19Options : public Ui19OptionsForm {
    Q_OBJECT
public:
    explicit TFormUI19Options(QWidget *parent = nullptr);
};

class TFormWorkSched : public Ui19OptionsForm {
    Q_OBJECT
public:
    explicit TFormWorkSched(QWidget *parent = nullptr);
};

}  // namespace kv::returns
