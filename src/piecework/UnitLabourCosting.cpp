#include "piecework/UnitLabourCosting.h"

#include "piecework/HaskveldCosting.h"

#include "data/Globals.h"
#include "data/PayRun.h"
#include "data/Unitdata.h"
#include "platform/ini/IniFile.h"
#include "platform/store/Table.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorDisplay.h"

#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kv::piecework {

namespace {

store::Table &sheets()
{
    return *data::Formdata->Table16;
}

QString checkBoxKey(std::size_t slot)
{
    return QStringLiteral("CheckBox%1").arg(slot + 1);
}

}  // namespace

TFormLabourCosting::TFormLabourCosting(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("FormLabourCosting"));
    SetCaption(QStringLiteral("Labour Costing"));
    FormCreate();
}

TFormLabourCosting::~TFormLabourCosting()
{
    if (!m_closed)
        ui::guarded(this, [this] { FormClose(); });
}

QString TFormLabourCosting::settingsFile() const
{
    return QDir(sheets().DatabaseName()).filePath(QStringLiteral("LabourCosting.ini"));
}

void TFormLabourCosting::FormCreate()
{
    if (!sheets().Active()) {
        sheets().Open();
        m_sheetsOpened = true;
    }
    PageControl1 = new QTabWidget(this);
    auto *directory = new QWidget;
    Edit1 = new QLineEdit(directory);
    Button1 = new QPushButton(QStringLiteral("Select Dir"), directory);
    auto *row = new QHBoxLayout(directory);
    row->addWidget(new QLabel(QStringLiteral("Haskveld Data Directory :"), directory));
    row->addWidget(Edit1, 1);
    row->addWidget(Button1);
    auto *earnings = new QWidget;
    auto *group = new QGroupBox(QStringLiteral("Earning Accounts"), earnings);
    auto *boxes = new QGridLayout(group);
    for (std::size_t i = 0; i < CheckBoxes.size(); ++i) {
        CheckBoxes[i] = new QCheckBox(group);
        CheckBoxes[i]->setObjectName(checkBoxKey(i));
        boxes->addWidget(CheckBoxes[i], static_cast<int>(i % 5), static_cast<int>(i / 5));
    }
    SpeedButton1 = new QPushButton(QStringLiteral("Export"), earnings);
    SpeedButton1->setToolTip(QStringLiteral("Export To Haskveld"));
    DBNavigator1 = new ui::DBNavigator(earnings);
    DBNavigator1->SetDataSource(data::Formdata->DataSource16);
    DBNavigator1->SetVisibleButtons(ui::nbFirst | ui::nbPrior | ui::nbNext | ui::nbLast);
    DBGrid1 = new ui::DBGrid(earnings);
    DBGrid1->SetDataSource(data::Formdata->DataSource16);
    DBGrid1->SetColumns({{QStringLiteral("Nommer"), QString()},
                         {QStringLiteral("Naam"), QString()},
                         {QStringLiteral("CostingAmount"), QString()}});
    DBGrid1->SetReadOnly(true);
    auto *bar = new QHBoxLayout;
    bar->addWidget(SpeedButton1);
    bar->addWidget(DBNavigator1);
    bar->addStretch();
    auto *page = new QVBoxLayout(earnings);
    page->addWidget(group);
    page->addLayout(bar);
    page->addWidget(DBGrid1, 1);
    PageControl1->addTab(directory, QStringLiteral("Directory"));
    PageControl1->addTab(earnings, QStringLiteral("Earnings Setup"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);

    const ini::IniFile settings(settingsFile());
    Edit1->setText(settings.ReadString(QStringLiteral("Registration"), QStringLiteral("Farm"), QString()));
    for (std::size_t i = 0; i < CheckBoxes.size(); ++i)
        CheckBoxes[i]->setChecked(settings.ReadBool(QStringLiteral("Checked"), checkBoxKey(i), false));
    takeChoices();
    for (QCheckBox *box : CheckBoxes)
        ui::connectGuarded(box, &QCheckBox::clicked, this, &TFormLabourCosting::CheckBoxClick);
    ui::connectGuarded(Button1, &QPushButton::clicked, this, &TFormLabourCosting::Button1Click);
    ui::connectGuarded(SpeedButton1, &QPushButton::clicked, this, &TFormLabourCosting::SpeedButton1Click);
    PageControl1->setCurrentIndex(0);
}

void TFormLabourCosting::showEvent(QShowEvent *event)
{
    ui::Form::showEvent(event);
    ui::guarded(this, [this] { FormShow(); });
}

void TFormLabourCosting::FormShow()
{
    for (std::size_t i = 0; i < CheckBoxes.size(); ++i)
        CheckBoxes[i]->setText(sheets().FieldByName(QStringLiteral("Beskr%1").arg(i + 1)).AsString());
    data::mainWindow().SetLabourCosting(true);
    sheets().Refresh();
}

void TFormLabourCosting::takeChoices()
{
    for (std::size_t i = 0; i < CheckBoxes.size(); ++i)
        data::LabourCostingChoices[i] = CheckBoxes[i]->isChecked();
}

void TFormLabourCosting::CheckBoxClick()
{
    takeChoices();
    sheets().Refresh();
}

void TFormLabourCosting::Button1Click()
{
    QString folder = Edit1->text().isEmpty() ? QDir::currentPath() : Edit1->text();
    if (ui::SelectDirectory(QStringLiteral("Haskveld Data Directory"), QString(), folder))
        Edit1->setText(folder);
}

void TFormLabourCosting::SpeedButton1Click()
{
    if (ui::MessageDlg(QStringLiteral("Before you export make sure the workers are synchronized in Haskveld. "
                                      "Continue?"),
                       ui::mtWarning, ui::mbYesNo)
        != ui::mrYes)
        return;
    const ini::IniFile settings(settingsFile());
    const QString key = settings.ReadString(QStringLiteral("Registration"), QStringLiteral("PayrollFolder"),
                                            payrollKey(sheets().DatabaseName()));
    const FarmExport result = exportToFarm(Edit1->text(), key, readCostingAmounts(sheets()));
    ui::MessageDlg(result.message, result.message == QLatin1String("Done") ? ui::mtInformation : ui::mtWarning,
                   ui::mbOK);
}

void TFormLabourCosting::done(int result)
{
    if (!m_closed)
        FormClose();
    ui::Form::done(result);
}

void TFormLabourCosting::FormClose()
{
    m_closed = true;
    ini::IniFile settings(settingsFile());
    settings.WriteString(QStringLiteral("Registration"), QStringLiteral("Farm"), Edit1->text());
    for (std::size_t i = 0; i < CheckBoxes.size(); ++i)
        settings.WriteBool(QStringLiteral("Checked"), checkBoxKey(i), CheckBoxes[i]->isChecked());
    data::mainWindow().SetLabourCosting(false);
    if (m_sheetsOpened)
        sheets().Close();
    else
        sheets().Refresh();
}

}  // namespace kv::piecework
