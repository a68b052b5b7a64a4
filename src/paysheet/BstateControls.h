#pragma once
// Small builders of the pay-sheet form's controls, shared by the files that
// lay the form out.

#include "data/Unitdata.h"
#include "platform/store/DataSource.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/ProgressForm.h"

#include <QDate>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>

namespace kv::paysheet::controls {

inline constexpr int kRowHeight = 22;
inline constexpr int kAmountWidth = 72;
inline constexpr int kDescriptionWidth = 150;
inline constexpr int kCodeWidth = 48;
inline constexpr int kSmallWidth = 34;

// The name of the n-th control of a column: the first carries no number.
inline QString numbered(const QString &base, int n)
{
    return n == 1 ? base : base + QString::number(n);
}

template <typename W>
W *named(W *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}

inline QLabel *label(const QString &name, const QString &text)
{
    return named(new QLabel(text), name);
}

// A plain label without a name of its own.
inline QLabel *caption(const QString &text)
{
    return new QLabel(text);
}

// A label of explanation: long text wraps instead of widening the form.
inline QLabel *note(QLabel *l)
{
    l->setWordWrap(true);
    return l;
}

inline store::DataSource *source(const char *name)
{
    return data::Formdata ? data::Formdata->dataSource(QString::fromLatin1(name)) : nullptr;
}

inline store::DataSource *paySheets()
{
    return data::Formdata ? data::Formdata->DataSource16 : nullptr;
}

inline store::DataSource *employees()
{
    return data::Formdata ? data::Formdata->DataSource12 : nullptr;
}

inline ui::DBEdit *dbEdit(const QString &name, store::DataSource *ds, const QString &field, int width = kAmountWidth)
{
    auto *edit = named(new ui::DBEdit, name);
    edit->SetDataSource(ds);
    edit->SetDataField(field);
    edit->setFixedHeight(kRowHeight);
    if (width > 0)
        edit->setFixedWidth(width);
    return edit;
}

// A control that shows a value only: read-only and no tab stop.
template <typename W>
W *shownOnly(W *widget)
{
    widget->setFocusPolicy(Qt::ClickFocus);
    if constexpr (requires { widget->SetReadOnly(true); })
        widget->SetReadOnly(true);
    else
        widget->setReadOnly(true);
    return widget;
}

inline QToolButton *toolButton(const QString &name, const QString &text, const QString &hint = QString())
{
    auto *button = named(new QToolButton, name);
    button->setText(text);
    if (!hint.isEmpty())
        button->setToolTip(hint);
    return button;
}

inline QPushButton *button(const QString &name, const QString &text)
{
    return named(new QPushButton(text), name);
}

inline ui::DBGrid *grid(const QString &name, store::DataSource *ds, const QList<ui::GridColumn> &columns)
{
    auto *g = named(new ui::DBGrid, name);
    g->SetDataSource(ds);
    g->SetColumns(columns);
    return g;
}

inline QWidget *page(const QString &name)
{
    return named(new QWidget, name);
}

inline QDateEdit *datePicker(const QString &name)
{
    auto *picker = named(new QDateEdit(QDate::currentDate()), name);
    picker->setCalendarPopup(true);
    return picker;
}

inline ui::DBComboBox *dbCombo(const QString &name, store::DataSource *ds, const QString &field,
                               const QStringList &items)
{
    auto *combo = named(new ui::DBComboBox, name);
    combo->addItems(items);
    combo->setFixedWidth(170);
    combo->SetDataSource(ds);
    combo->SetDataField(field);
    return combo;
}

inline QVBoxLayout *column(QWidget *parent)
{
    auto *layout = new QVBoxLayout(parent);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    return layout;
}

inline QGridLayout *rows(QWidget *parent)
{
    auto *layout = new QGridLayout(parent);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setHorizontalSpacing(3);
    layout->setVerticalSpacing(2);
    return layout;
}

inline QLabel *heading(QLabel *l)
{
    l->setFixedHeight(kRowHeight);
    QFont bold = l->font();
    bold.setBold(true);
    l->setFont(bold);
    return l;
}

// The colour behind a control's text: silver while it is locked.
inline void paintBase(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, colour);
    widget->setPalette(palette);
}

// A progress bar over the pay sheets, shown from 0 in steps of 1 for the
// scope and hidden again at its end (unless it stays on show).
class BarShown {
public:
    enum Ending { Hides, Stays };
    BarShown(ui::ProgressBar &bar, int count, Ending ending = Hides) : m_bar(bar), m_ending(ending)
    {
        m_bar.SetMin(0);
        m_bar.SetMax(count);
        m_bar.SetPosition(0);
        m_bar.SetStep(1);
        m_bar.show();
    }
    ~BarShown()
    {
        if (m_ending == Hides)
            m_bar.hide();
    }
    BarShown(const BarShown &) = delete;
    BarShown &operator=(const BarShown &) = delete;
    std::function<void()> step()
    {
        return [this] { m_bar.StepIt(); };
    }

private:
    ui::ProgressBar &m_bar;
    Ending m_ending;
};

inline const QStringList kRegistration{QStringLiteral("Geregistreer"), QStringLiteral("Ongeregistreer")};

}  // namespace kv::paysheet::controls
