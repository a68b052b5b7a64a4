/*
 * Shows the chart's account names and units in edit boxes and writes them back on request. The
 * boxes are the working copy between two walks over the chart: FormCreate fills them and
 * BitBtn1Click stores them, both pairing a record with its boxes by row. BitBtn3Click runs that
 * same save inside a transaction and then copies the names from the boxes into the pay sheets.
 * Typing alone therefore changes no table.
 */
#include "setup/UnitAccountName.h"

#include "data/AccountSlots.h"
#include "platform/store/Database.h"
#include "platform/store/Field.h"
#include "platform/store/Table.h"
#include "platform/ui/ErrorDisplay.h"
#include "setup/UnitPAYESetup.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv::setup {

using store::Table;
using namespace data;

namespace {

}  // namespace

// The order matters: FormCreate writes into boxes that buildControls creates, and their pointers
// are null until then.
TFormAccountName::TFormAccountName(QWidget *parent) : ChartForm(parent)
{
    setObjectName(QStringLiteral("FormAccountName"));
    SetCaption(QStringLiteral("Account Name"));
    buildControls();
    FormCreate();
}

void TFormAccountName::buildControls()
{
    auto *top = new QVBoxLayout(this);
    auto *panels = new QHBoxLayout;
    for (int block = 0; block < 2; ++block) {
        const bool earnings = block == 0;
        auto *panel = new QGroupBox(earnings ? QStringLiteral("Earning Accounts") : QStringLiteral("Deduction Accounts"),
                                    this);
        auto *grid = new QGridLayout(panel);
        if (earnings)
            addHeadings(grid, panel, {"Account Number", "Account Name", "Unit"});
        else
            addHeadings(grid, panel, {"Account Number", "Account Name"});
        for (int i = 0; i < 10; ++i) {
            // Rows count from 1 across both blocks while the arrays count from 0: the first line
            // of the deduction block (block 1, i 0) is row 11 and uses NameEdit[10].
            const int row = block * 10 + i + 1;
            NameEdit[row - 1] = new QLineEdit(panel);
            grid->addWidget(new QLabel(QString::number(row), panel), i + 1, 0);
            grid->addWidget(NameEdit[row - 1], i + 1, 1);
            if (earnings) {
                auto *unit = new QLineEdit(panel);
                // Read-only boxes still take part in the load and the save, so these units go back
                // to the chart with the text that was loaded.
                if (row <= 3) {
                    unit->setReadOnly(true);
                    unit->setStyleSheet(QStringLiteral("background-color: silver"));
                }
                UnitEdit[row - 1] = unit;
                grid->addWidget(unit, i + 1, 2);
            }
        }
        panels->addWidget(panel);
    }
    top->addLayout(panels);
    addSaveApplyButtons(top, this, BitBtn2, BitBtn1, BitBtn3, [this] { BitBtn1Click(); }, [this] { BitBtn3Click(); });
}

void TFormAccountName::FormCreate()
{
    keepOpen(chartTable());
    // The test on the row keeps the deduction rows away from UnitEdit, which has ten entries and
    // no boxes for them.
    forEachChartRow([this](int row, Table &record) {
        NameEdit[row - 1]->setText(accountName(record));
        if (row <= kEarningAccounts)
            UnitEdit[row - 1]->setText(record.FieldByName(QStringLiteral("Eenh")).AsString());
    });
}

// Starts no transaction of its own, so that BitBtn3Click can run it as the first half of a larger
// change. Each record is edited, filled and posted before the walk moves on.
void TFormAccountName::BitBtn1Click()
{
    forEachChartRow([this](int row, Table &record) {
        record.Edit();
        record.FieldByName(QStringLiteral("Beskrywing")).SetAsString(NameEdit[row - 1]->text());
        if (row <= kEarningAccounts)
            record.FieldByName(QStringLiteral("Eenh")).SetAsString(UnitEdit[row - 1]->text());
        record.Post();
    });
}

void TFormAccountName::BitBtn2Click() { SetModalResult(kv::ui::mrCancel); }

// Save and the pass into the pay sheets are one change of the payroll. The
// slot descriptions take the names as the chart stores them (cut to 20).
void TFormAccountName::BitBtn3Click()
{
    // An exception in the save or in the pass over the pay sheets leaves the method before
    // commit() is reached.
    store::Transaction transaction(chartTable().database());
    BitBtn1Click();
    applyToGeneralPaySheets([this](store::DataSet &sheet) {
        // The names come from the boxes, not from a second read of the chart; row 11 puts the text
        // of NameEdit[10] into the description field of slot 11.
        for (int row = 1; row <= kAccountCount; ++row)
            sheet.FieldByName(slotDescriptionField(row)).SetAsString(NameEdit[row - 1]->text());
    });
    transaction.commit();
}

void showAccountName(QWidget *parent) { showModalForm<TFormAccountName>(parent); }

}  // namespace kv::setup
