#include "setup/UnitPAYESetup.h"

#include "data/AccountSlots.h"
#include "data/Unitdata.h"
#include "platform/rtl/NumberParse.h"
#include "platform/rtl/NumberText.h"
#include "platform/store/Database.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Field.h"
#include "platform/store/Table.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/ErrorDisplay.h"
#include "setup/TaxCodeList.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace kv::setup {

using store::Table;
using namespace data;

namespace {

using data::fd;

}  // namespace

void applyToGeneralPaySheets(const std::function<void(store::DataSet &)> &write)
{
    Table &sheets = *fd().Table16;
    store::OpenFor open(sheets);
    store::ControlsOff quiet(sheets);
    for (sheets.First(); !sheets.Eof(); sheets.Next()) {
        if (!followsChart(sheets))
            continue;
        sheets.Edit();
        write(sheets);
        sheets.Post();
    }
}

TFormPAYESetup::TFormPAYESetup(QWidget *parent) : ChartForm(parent)
{
    setObjectName(QStringLiteral("FormPAYESetup"));
    SetCaption(QStringLiteral("PAYE Setup"));
    buildControls();
    FormCreate();
}

void TFormPAYESetup::buildControls()
{
    auto *top = new QVBoxLayout(this);
    Pages = new QStackedWidget(this);
    Pages->addWidget(buildMainPage());
    Pages->addWidget(buildCodePage());
    top->addWidget(Pages);

    using kv::ui::connectGuarded;
    for (int account = 1; account <= kAccountCount; ++account)
        connectGuarded(SpeedButton[account - 1], &QToolButton::clicked, this,
                       [this, account] { SpeedButtonClick(account); });
    connectGuarded(RadioButton1, &QRadioButton::clicked, this, &TFormPAYESetup::RadioButton1Click);
    connectGuarded(RadioButton2, &QRadioButton::clicked, this, &TFormPAYESetup::RadioButton2Click);
    connectGuarded(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { DBGrid1DblClick(); });
    connectGuarded(Button2, &QPushButton::clicked, this, &TFormPAYESetup::Button2Click);
    connectGuarded(Button1, &QPushButton::clicked, this, &TFormPAYESetup::Button1Click);
}

QWidget *TFormPAYESetup::buildMainPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(QStringLiteral("PAYE Accounts"), page));
    auto *blocks = new QHBoxLayout;
    for (int block = 0; block < 2; ++block) {
        auto *grid = new QGridLayout;
        addHeadings(grid, page, {"Acc Number", "Account", "Source Code", "", "%"});
        for (int i = 0; i < 10; ++i) {
            const int account = block * 10 + i + 1;
            auto *code = new QLineEdit(page);
            code->setReadOnly(true);
            code->setStyleSheet(QStringLiteral("background-color: silver"));
            auto *pick = new QToolButton(page);
            pick->setText(QStringLiteral("..."));
            auto *percent = new QLineEdit(page);
            if (account == 11 || account == 12) {
                percent->setReadOnly(true);
                percent->setStyleSheet(QStringLiteral("background-color: silver"));
            }
            AccountName[account - 1] = new QLabel(page);
            CodeEdit[account - 1] = code;
            SpeedButton[account - 1] = pick;
            PercentEdit[account - 1] = percent;
            grid->addWidget(new QLabel(QString::number(account), page), i + 1, 0);
            grid->addWidget(AccountName[account - 1], i + 1, 1);
            grid->addWidget(code, i + 1, 2);
            grid->addWidget(pick, i + 1, 3);
            grid->addWidget(percent, i + 1, 4);
        }
        blocks->addLayout(grid);
    }
    layout->addLayout(blocks);
    addSaveApplyButtons(layout, page, BitBtn2, BitBtn1, BitBtn3, [this] { BitBtn1Click(); }, [this] { BitBtn3Click(); });
    return page;
}

QWidget *TFormPAYESetup::buildCodePage()
{
    m_codeList = new TaxCodeList({.instruction = QStringLiteral("Select whether it is a domestic or foreign code "
                                                                "and then double-click on the corresponding record "
                                                                "in the table."),
                                  .domestic = QStringLiteral("Domestic code"),
                                  .foreign = QStringLiteral("Foreign code"),
                                  .clear = QStringLiteral("Clear Source Code"),
                                  .cancel = QStringLiteral("Cancel"),
                                  .columnTitles = {QStringLiteral("DCode"), QStringLiteral("FCode"),
                                                   QStringLiteral("Description"), QStringLiteral("Group"),
                                                   QStringLiteral("Group Description")},
                                  .chosenColumnColour = QColor(0xC0, 0xC0, 0xC0),  // silver
                                  .cancelBelowGrid = true},
                                 this);
    RadioButton1 = m_codeList->domesticChoice;
    RadioButton2 = m_codeList->foreignChoice;
    Button2 = m_codeList->clearButton;
    Button1 = m_codeList->cancelButton;
    DBGrid1 = m_codeList->grid;
    return m_codeList;
}

void TFormPAYESetup::FormCreate()
{
    m_chosen = 0;
    keepOpen(*fd().Table43);
    keepOpen(chartTable());
    RadioButton1->setChecked(true);
    m_codeList->setChosenColumn(0);
    forEachChartAccount([this](int account, Table &record) {
        AccountName[account - 1]->setText(accountName(record));
        CodeEdit[account - 1]->setText(record.FieldByName(QStringLiteral("Kode")).AsString());
        const store::Field &bel = record.FieldByName(QStringLiteral("Bel"));
        PercentEdit[account - 1]->setText(bel.IsNull() ? QString() : rtl::FloatToStr(bel.AsFloat()));
    });
}

bool TFormPAYESetup::codeListShown() const { return Pages->currentIndex() == 1; }

void TFormPAYESetup::SpeedButtonClick(int account)
{
    m_chosen = account;
    Pages->setCurrentIndex(1);
}

void TFormPAYESetup::RadioButton1Click() { m_codeList->setChosenColumn(0); }

void TFormPAYESetup::RadioButton2Click() { m_codeList->setChosenColumn(1); }

void TFormPAYESetup::hideCodeList() { Pages->setCurrentIndex(0); }

void TFormPAYESetup::DBGrid1DblClick()
{
    Table &codes = *fd().Table43;
    if (m_chosen < 1 || codes.IsEmpty())
        return;
    const QString column = RadioButton2->isChecked() ? QStringLiteral("BuiteKode") : QStringLiteral("Kode");
    CodeEdit[m_chosen - 1]->setText(codes.FieldByName(column).AsString());
    hideCodeList();
}

void TFormPAYESetup::Button2Click()
{
    if (m_chosen >= 1)
        CodeEdit[m_chosen - 1]->clear();
    hideCodeList();
}

void TFormPAYESetup::Button1Click() { hideCodeList(); }

std::array<double, 20> TFormPAYESetup::percentages() const
{
    std::array<double, 20> values{};
    forEachChartAccount([&](int account, Table &) { values[account - 1] = rtl::StrToFloat(PercentEdit[account - 1]->text()); });
    return values;
}

// Every percentage is converted before the first account is written, so a
// box that holds no number stores nothing at all and the form stays open.
void TFormPAYESetup::BitBtn1Click()
{
    const std::array<double, 20> values = percentages();
    forEachChartAccount([&](int account, Table &record) {
        record.Edit();
        record.FieldByName(QStringLiteral("Kode")).SetAsString(CodeEdit[account - 1]->text());
        record.FieldByName(QStringLiteral("Bel")).SetAsFloat(values[account - 1]);
        record.Post();
    });
}

// Save and the pass into the pay sheets are one change of the payroll.
void TFormPAYESetup::BitBtn3Click()
{
    store::Transaction transaction(fd().Table1->database());
    BitBtn1Click();
    applyToGeneralPaySheets([this](store::DataSet &sheet) {
        for (int account = 1; account <= kAccountCount; ++account)
            sheet.FieldByName(slotCodeField(account)).SetAsString(CodeEdit[account - 1]->text());
    });
    transaction.commit();
}

void showPAYESetup(QWidget *parent) { showModalForm<TFormPAYESetup>(parent); }

}  // namespace kv::setup
