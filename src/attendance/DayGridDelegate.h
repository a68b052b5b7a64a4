#pragma once
// The pay-period day grid's drawing (DBGrid5DrawColumnCell): the rows of
// the day table that lie inside the pay period, both ends included, are
// written in bold, their normal hours with two decimals right-aligned in six
// characters; rows outside keep the grid's own look. The drawing never writes.

#include "attendance/ClockRegister.h"

#include <QStyledItemDelegate>

namespace kv::ui {
class DBGrid;
}

namespace kv::attendance {

class DayGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    DayGridDelegate(ui::DBGrid *grid, const ClockPeriod &period);
    // The look of a cell as the grid draws it.
    QStyleOptionViewItem optionFor(const QModelIndex &index) const;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    bool inPeriod(const QModelIndex &index) const;

    ui::DBGrid *m_grid;
    ClockPeriod m_period;
};

}  // namespace kv::attendance
