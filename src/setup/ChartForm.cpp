/*
 * Shared helpers for the small setup forms: rows of check boxes are loaded from and stored to an
 * ini section by position, and a form base looks after the tables it opened. Tables passed to
 * keepOpen gather in m_tables until FormClose releases them, from done or, failing that, from the
 * destructor.
 */
#include "setup/ChartForm.h"

#include "data/Unitdata.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/ButtonRow.h"
#include "platform/ui/ErrorDisplay.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace kv::setup {

// The data module must exist before the first call. Callers share one table and its cursor, so a
// walk started inside another leaves the outer one at the end.
store::Table &chartTable() { return *data::Formdata->Table1; }

void readChecks(const ini::IniFile &ini, const QString &section, std::span<QCheckBox *const> boxes,
                const std::function<QString(int)> &key, const std::function<bool(int)> &fallback)
{
    // Positions count from 0: three boxes ask for key(0), key(1) and key(2). fallback(i) is worked
    // out even when the key is stored.
    for (int i = 0; i < int(boxes.size()); ++i)
        boxes[i]->setChecked(ini.ReadBool(section, key(i), fallback(i)));
}

void writeChecks(ini::IniFile &ini, const QString &section, std::span<QCheckBox *const> boxes,
                 const std::function<QString(int)> &key)
{
    for (int i = 0; i < int(boxes.size()); ++i)
        ini.WriteBool(section, key(i), boxes[i]->isChecked());
}

void addHeadings(QGridLayout *grid, QWidget *parent, std::initializer_list<const char *> headings)
{
    int column = 0;
    for (const char *heading : headings)
        grid->addWidget(new QLabel(QString::fromUtf8(heading), parent), 0, column++);
}

void addOkCancelRow(QBoxLayout *layout, QPushButton *accept, QPushButton *cancel)
{
    layout->addWidget(kv::ui::okCancelRow(accept, cancel));
}

void ChartForm::addSaveApplyButtons(QBoxLayout *layout, QWidget *parent, QPushButton *&cancel, QPushButton *&save,
                                    QPushButton *&apply, const std::function<void()> &onSave,
                                    const std::function<void()> &onApply)
{
    cancel = new QPushButton(QStringLiteral("Cancel"), parent);
    save = new QPushButton(QStringLiteral("Save Changes"), parent);
    apply = new QPushButton(QStringLiteral("Apply Changes to Payslips"), parent);
    apply->setDefault(true);
    // Save and apply both store and close.
    using kv::ui::ButtonRow;
    layout->addWidget(new ButtonRow(
        {{cancel, ButtonRow::RejectRole}, {save, ButtonRow::AcceptRole}, {apply, ButtonRow::AcceptRole}}, parent));
    SetCancelButton(cancel);
    using kv::ui::connectGuarded;
    // onSave is captured by value because the reference parameter may no longer be valid when the
    // click comes. The modal result is set after the handler returns, so a handler that throws
    // never reaches mrOk.
    connectGuarded(save, &QPushButton::clicked, this, [this, onSave] {
        onSave();
        SetModalResult(kv::ui::mrOk);
    });
    connectGuarded(apply, &QPushButton::clicked, this, [this, onApply] {
        onApply();
        SetModalResult(kv::ui::mrOk);
    });
    connectGuarded(cancel, &QPushButton::clicked, this, [this] { SetModalResult(kv::ui::mrCancel); });
}

ChartForm::~ChartForm()
{
    // Covers a form destroyed without done having run; m_tables still exists while this body runs.
    kv::ui::guarded(this, [this] { FormClose(); });
}

void ChartForm::keepOpen(store::Table &table)
{
    m_tables.open(table);
}

// The last one opened is closed first; a second call finds nothing to close.
void ChartForm::FormClose()
{
    m_tables.closeAll();
}

void ChartForm::done(int result)
{
    kv::ui::guarded(this, [this] { FormClose(); });
    kv::ui::Form::done(result);
}

}  // namespace kv::setup
