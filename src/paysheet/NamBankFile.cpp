#include "paysheet/NamBankFile.h"

#include "data/Globals.h"
#include "data/TableRules.h"
#include "platform/ini/IniFile.h"

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QDir>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv::paysheet {

namespace {

const QString kEdit = QStringLiteral("Edit");
const QString kCombobox = QStringLiteral("Combobox");

// The text settings with their keys in section "Edit", in file order.
struct TextKey {
    const char *key;
    QString NamBankSettings::*value;
};

constexpr TextKey kTextKeys[] = {
    {"2", &NamBankSettings::fileName},
    {"3", &NamBankSettings::sourceRef},
    {"4", &NamBankSettings::bicCode},
    {"5", &NamBankSettings::employeeBankRef},
    {"7", &NamBankSettings::ownRef},
};

QLineEdit *addEdit(QFormLayout *form, const QString &label, const QString &name)
{
    auto *edit = new QLineEdit;
    edit->setMinimumWidth(240);
    edit->setObjectName(name);
    form->addRow(label, edit);
    return edit;
}

QDateEdit *addDate(QFormLayout *form, const QString &label)
{
    auto *date = new QDateEdit(data::rulesToday());
    date->setCalendarPopup(true);
    date->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    form->addRow(label, date);
    return date;
}

// The creation box holds the time of day the message carries: the moment
// the page is made, until the clerk changes it.
QDateTimeEdit *addDateTime(QFormLayout *form, const QString &label)
{
    auto *date = new QDateTimeEdit(QDateTime(data::rulesToday(), QTime::currentTime()));
    date->setCalendarPopup(true);
    date->setDisplayFormat(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    form->addRow(label, date);
    return date;
}

}  // namespace

QString namBankSettingsPath()
{
    return QDir(data::payrollFolder()).filePath(QStringLiteral("BankWindhoek.ini"));
}

NamBankSettings readNamBankSettings(const QString &path)
{
    const ini::IniFile file(path);
    NamBankSettings settings;
    for (const TextKey &k : kTextKeys)
        settings.*k.value = file.ReadString(kEdit, QString::fromLatin1(k.key), QString());
    settings.batchBooking = file.ReadInteger(kCombobox, QStringLiteral("1"), 0);
    return settings;
}

void writeNamBankSettings(const QString &path, const NamBankSettings &settings)
{
    ini::IniFile file(path);
    for (const TextKey &k : kTextKeys)
        file.WriteString(kEdit, QString::fromLatin1(k.key), settings.*k.value);
    file.WriteInteger(kCombobox, QStringLiteral("1"), settings.batchBooking);
}

NamBankSettingsPage::NamBankSettingsPage(QWidget *parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Bank Windhoek 2"));
    auto *form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    Edit99 = addEdit(form, QStringLiteral("Filename : eg SalaryAug2019"), QStringLiteral("Edit99"));
    Edit94 = addEdit(form, QStringLiteral("Source Ref (TxId):"), QStringLiteral("Edit94"));
    Edit101 = addEdit(form, QStringLiteral("BIC Code:"), QStringLiteral("Edit101"));
    Edit102 = addEdit(form, QStringLiteral("Employee Bank Ref:"), QStringLiteral("Edit102"));
    Edit103 = addEdit(form, QStringLiteral("Own Ref:"), QStringLiteral("Edit103"));
    ComboBox7 = new QComboBox;
    ComboBox7->setObjectName(QStringLiteral("ComboBox7"));
    ComboBox7->addItems({QStringLiteral("Single"), QStringLiteral("Consolidated")});
    form->addRow(QStringLiteral("Btchbookg:"), ComboBox7);
    CreationDate = addDateTime(form, QStringLiteral("Creation Date"));
    PaymentDate = addDate(form, QStringLiteral("Payment Date"));
    BitBtn37 = new QPushButton(QStringLiteral("Create EPAC import file"));
    BitBtn37->setObjectName(QStringLiteral("BitBtn37"));
    auto *page = new QVBoxLayout(this);
    page->addLayout(form);
    page->addWidget(BitBtn37, 0, Qt::AlignLeft);
    page->addStretch();
}

NamBankSettings NamBankSettingsPage::Settings() const
{
    return {Edit99->text(), Edit94->text(), Edit101->text(), Edit102->text(), Edit103->text(),
            ComboBox7->currentIndex()};
}

void NamBankSettingsPage::SetSettings(const NamBankSettings &settings)
{
    Edit99->setText(settings.fileName);
    Edit94->setText(settings.sourceRef);
    Edit101->setText(settings.bicCode);
    Edit102->setText(settings.employeeBankRef);
    Edit103->setText(settings.ownRef);
    ComboBox7->setCurrentIndex(settings.batchBooking);
}

void NamBankSettingsPage::LoadFrom(const QString &path)
{
    SetSettings(readNamBankSettings(path));
}

void NamBankSettingsPage::SaveTo(const QString &path) const
{
    writeNamBankSettings(path, Settings());
}

}  // namespace kv::paysheet
