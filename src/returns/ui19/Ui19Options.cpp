#include "returns/ui19/Ui19Options.h"

#include "platform/ini/IniFile.h"
#include "platform/rtl/NumberParse.h"
#include "platform/ui/Dialogs.h"
#include "returns/common/PayrollFiles.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>

namespace kv::returns {

namespace {

const QString kSection = QStringLiteral("ID");

std::optional<int> wholeNumber(const QString &text)
{
    int value = 0;
    if (text.trimmed().isEmpty() || !rtl::TryStrToInt(text, value))
        return std::nullopt;
    return value;
}

}  // namespace

EmployeeRange Ui19Options::range() const
{
    return {wholeNumber(fromEmployee).value_or(1), wholeNumber(toEmployee).value_or(9999)};
}

QString ui19OptionsProblem(bool withMonth, const QString &month, const QString &from, const QString &to)
{
    if (withMonth && !ui19MonthNames().contains(month))
        return QStringLiteral("Please select month first.");
    const std::optional<int> first = wholeNumber(from);
    const std::optional<int> last = wholeNumber(to);
    if (!first || !last)
        return QStringLiteral("Fill out the fields with valid numbers.");
    if (*last < *first)
        return QStringLiteral("The from employee number cannot be bigger than the to employee number.");
    return QString();
}

QString employerIdFile()
{
    return payrollFile(QStringLiteral("EmployerID.ini"));
}

Ui19OptionsForm::Ui19OptionsForm(bool withMonth, const QString &caption, QWidget *parent)
    : ui::Form(parent), m_withMonth(withMonth)
{
    SetCaption(caption);
    auto *layout = new QVBoxLayout(this);
    auto *fields = new QFormLayout;
    layout->addLayout(fields);
    if (withMonth) {
        ComboBox1 = new QComboBox(this);
        ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
        ComboBox1->addItems(ui19MonthNames());
        ComboBox1->setMaxVisibleItems(12);
        ComboBox1->setCurrentIndex(-1);
        fields->addRow(QStringLiteral("Desired Month :"), ComboBox1);
    }
    auto edit = [this, fields](const char *name, const char *label, const QString &text) {
        auto *box = new QLineEdit(text, this);
        box->setObjectName(QString::fromLatin1(name));
        fields->addRow(QString::fromLatin1(label), box);
        return box;
    };
    Edit1 = edit("Edit1", "From Employee :", QStringLiteral("1"));
    Edit2 = edit("Edit2", "To Employee :", QStringLiteral("9999"));
    Edit3 = edit("Edit3", "Employer ID Nr :", QString());
    Edit4 = edit("Edit4", "Employer Initials and Surname :", QString());
    auto *buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    SpeedButton1 = new QPushButton(QStringLiteral("Cancel"), this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton2 = new QPushButton(QStringLiteral("Print"), this);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    buttons->addWidget(SpeedButton1);
    buttons->addWidget(SpeedButton2);
    SetCancelButton(SpeedButton1);
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(SpeedButton2, &QPushButton::clicked, this, [this] { SpeedButton2Click(); });
    FormCreate();
}

void Ui19OptionsForm::FormCreate()
{
    ini::IniFile settings(employerIdFile());
    Edit3->setText(settings.ReadString(kSection, QStringLiteral("EMPLOYER"), QString()));
    Edit4->setText(settings.ReadString(kSection, QStringLiteral("EMPLOYERNAME"), QString()));
}

void Ui19OptionsForm::FormClose()
{
    ini::IniFile settings(employerIdFile());
    settings.WriteString(kSection, QStringLiteral("EMPLOYER"), Edit3->text());
    settings.WriteString(kSection, QStringLiteral("EMPLOYERNAME"), Edit4->text());
    m_saved = true;
}

void Ui19OptionsForm::SpeedButton1Click()
{
    m_chosen.reset();
    SetModalResult(ui::mrCancel);
}

void Ui19OptionsForm::SpeedButton2Click()
{
    const QString month = m_withMonth ? ComboBox1->currentText() : QString();
    const QString problem = ui19OptionsProblem(m_withMonth, month, Edit1->text(), Edit2->text());
    if (!problem.isEmpty()) {
        ui::MessageDlg(problem, ui::mtWarning, ui::mbOK);
        return;
    }
    m_chosen = Ui19Options{month, Edit1->text(), Edit2->text(), Edit3->text().left(20), Edit4->text().left(50)};
    SetModalResult(ui::mrOk);
}

void Ui19OptionsForm::closeEvent(QCloseEvent *event)
{
    if (!m_saved)
        FormClose();
    ui::Form::closeEvent(event);
}

void Ui19OptionsForm::done(int result)
{
    if (!m_saved)
        FormClose();
    ui::Form::done(result);
}

TFormUI19Options::TFormUI19Options(QWidget *parent) : Ui19OptionsForm(true, QStringLiteral("UI19 Options"), parent) {}

TFormWorkSched::TFormWorkSched(QWidget *parent) : Ui19OptionsForm(false, QStringLiteral("Options"), parent) {}

}  // namespace kv::returns
