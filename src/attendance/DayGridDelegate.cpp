#include "attendance/DayGridDelegate.h"

#include "platform/rtl/DateText.h"
#include "platform/rtl/NumberParse.h"
#include "platform/ui/DataControls.h"

namespace kv::attendance {

DayGridDelegate::DayGridDelegate(ui::DBGrid *grid, const ClockPeriod &period)
    : QStyledItemDelegate(grid), m_grid(grid), m_period(period)
{
}

QStyleOptionViewItem DayGridDelegate::optionFor(const QModelIndex &index) const
{
    QStyleOptionViewItem option;
    initStyleOption(&option, index);
    return option;
}

bool DayGridDelegate::inPeriod(const QModelIndex &index) const
{
    const int dateColumn = m_grid->dataSetModel()->columnOf(QStringLiteral("Date"));
    if (dateColumn < 0 || !m_period.known())
        return false;
    QDate date;
    if (!rtl::TryStrToDate(index.sibling(index.row(), dateColumn).data(Qt::EditRole).toString(), date))
        return false;
    return date >= m_period.first && date <= m_period.last;
}

void DayGridDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (!inPeriod(index))
        return;
    option->font.setBold(true);
    if (index.column() == m_grid->dataSetModel()->columnOf(QStringLiteral("Nhrs"))) {
        double hours = 0;
        if (rtl::TryStrToFloat(index.data(Qt::EditRole).toString(), hours))
            option->text = QString::number(hours, 'f', 2).rightJustified(6);
    }
}

}  // namespace kv::attendance
