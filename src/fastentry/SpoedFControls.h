#pragma once
// Small builders of the fast-entry form's controls and the colours of its
// grid columns, shared by the files that lay the form out.

#include "platform/ui/DataControls.h"

#include <QColor>
#include <QLabel>
#include <QList>
#include <QPushButton>
#include <QString>
#include <QStyledItemDelegate>

namespace kv::fastentry::controls {

// The colours of the grid columns by role; they carry no logic.
inline const QColor kShownOnly{0xC0, 0xC0, 0xC0};     // read-only and calculated
inline const QColor kEntry{0xCC, 0xFF, 0xFF};         // hours and quantities
inline const QColor kMoneyEntry{0xFF, 0xFF, 0x99};    // tariffs and amounts
inline const QColor kOtherEntry{0xFF, 0xFF, 0xE1};    // the other entries

template <typename W>
W *named(W *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}

inline QPushButton *button(const QString &name, const QString &text, const QString &hint = QString())
{
    auto *b = named(new QPushButton(text), name);
    if (!hint.isEmpty())
        b->setToolTip(hint);
    return b;
}

// A wrapping note.
inline QLabel *note(const QString &text)
{
    auto *l = new QLabel(text);
    l->setWordWrap(true);
    return l;
}

// A column that shows its field only, grey.
inline ui::GridColumn shownColumn(const QString &field, const QString &title = QString())
{
    ui::GridColumn c{field, title, true};
    c.colour = kShownOnly;
    return c;
}

inline ui::GridColumn entryColumn(const QString &field, const QColor &colour, const QString &title = QString())
{
    ui::GridColumn c{field, title};
    c.colour = colour;
    return c;
}

inline ui::DBGrid *grid(const QString &name, store::DataSource *source, const QList<ui::GridColumn> &columns,
                        const QString &hint = QStringLiteral("SEE RIGHT CLICK MENU"))
{
    auto *g = named(new ui::DBGrid, name);
    g->SetDataSource(source);
    g->SetColumns(columns);
    g->setToolTip(hint);
    g->setContextMenuPolicy(Qt::CustomContextMenu);
    return g;
}

// The setup-day grid's cells: the days inside the company's current pay
// period (PeriodStart to PeriodEnd, both included) stand out in bold.
class SetupDayDelegate : public QStyledItemDelegate {
public:
    SetupDayDelegate(ui::DataSetModel *model, QObject *parent);
    // Whether the row's date lies inside the period.
    bool inPeriod(int row) const;
    // The text the cell shows.
    QString shownText(const QModelIndex &index) const;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    ui::DataSetModel *m_model;
};

}  // namespace kv::fastentry::controls
