#pragma once
// What the small chart-of-accounts forms share: walks over the chart (the
// data module's `Table1`), a form base that keeps the tables it opened open
// until it closes, the rows of check boxes kept in an ini file, and the
// button rows and modal showing of the forms.

#include "data/AccountSlots.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Field.h"
#include "platform/store/Table.h"
#include "platform/ui/Forms.h"

#include <functional>
#include <initializer_list>
#include <span>
#include <vector>

class QBoxLayout;
class QCheckBox;
class QGridLayout;
class QPushButton;

namespace kv::ini {
class IniFile;
}

namespace kv::setup {

store::Table &chartTable();
inline int accountNumber(store::Table &record) { return record.FieldByName(QStringLiteral("No")).AsInteger(); }
inline QString accountName(store::Table &record) { return record.FieldByName(QStringLiteral("Beskrywing")).AsString(); }

// Every chart record in number order: fn(record).
template <typename Fn>
void forEachChartRecord(Fn fn)
{
    store::Table &chart = chartTable();
    for (chart.First(); !chart.Eof(); chart.Next())
        fn(chart);
}

// The records numbered 1 to 20: fn(account number, record).
template <typename Fn>
void forEachChartAccount(Fn fn)
{
    forEachChartRecord([&](store::Table &record) {
        const int number = accountNumber(record);
        if (number >= 1 && number <= data::kAccountCount)
            fn(number, record);
    });
}

// The records numbered 1 to 10: fn(account number, record).
template <typename Fn>
void forEachEarningAccount(Fn fn)
{
    forEachChartRecord([&](store::Table &record) {
        const int number = accountNumber(record);
        if (data::isEarningAccount(number))
            fn(number, record);
    });
}

// The first twenty records whatever their numbers: fn(row 1 to 20, record).
template <typename Fn>
void forEachChartRow(Fn fn)
{
    store::Table &chart = chartTable();
    int row = 0;
    for (chart.First(); !chart.Eof() && row < data::kAccountCount; chart.Next())
        fn(++row, chart);
}

// Gives widget n - 1 the name of earning account n.
template <typename Widgets>
void showEarningAccountNames(const Widgets &widgets)
{
    forEachEarningAccount([&](int account, store::Table &record) { widgets[account - 1]->setText(accountName(record)); });
}

// Box i stands for key(i) of an ini section; a missing key reads as fallback(i).
void readChecks(const ini::IniFile &ini, const QString &section, std::span<QCheckBox *const> boxes,
                const std::function<QString(int)> &key, const std::function<bool(int)> &fallback);
void writeChecks(ini::IniFile &ini, const QString &section, std::span<QCheckBox *const> boxes,
                 const std::function<QString(int)> &key);

// Row 0 of a grid: one label a column.
void addHeadings(QGridLayout *grid, QWidget *parent, std::initializer_list<const char *> headings);
// The closing row under layout: the accepting and the cancelling button in
// the desktop's order (ui::ButtonRow).
void addOkCancelRow(QBoxLayout *layout, QPushButton *accept, QPushButton *cancel);

// A form that opens the tables it needs when they are closed and closes
// just those again, once: in FormClose, which done() and the destructor run.
class ChartForm : public kv::ui::Form {
    Q_OBJECT
public:
    ~ChartForm() override;

    void FormClose();
    void done(int result) override;

protected:
    using kv::ui::Form::Form;
    void keepOpen(store::Table &table);
    // The row "Cancel", "Save Changes", "Apply Changes to Payslips" (the
    // default) under layout. Save and apply run their handler and close with
    // mrOk; Cancel, which Escape presses, closes with mrCancel.
    void addSaveApplyButtons(QBoxLayout *layout, QWidget *parent, QPushButton *&cancel, QPushButton *&save,
                             QPushButton *&apply, const std::function<void()> &onSave,
                             const std::function<void()> &onApply);

private:
    store::OpenedTables m_tables;
};

// Shows a form modally over parent and frees it.
template <typename F>
void showModalForm(QWidget *parent)
{
    F form(parent);
    form.ShowModal();
}

}  // namespace kv::setup
