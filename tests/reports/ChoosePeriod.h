#pragma once
// Choosing a pay period in a period list of the export forms, as the clerk
// picks it: the list shows each period's number first.

#include "platform/ui/DataControls.h"

#include <QCoreApplication>
#include <QString>

#include <gtest/gtest.h>

namespace kv::test {

inline void choosePeriod(ui::DBLookupComboBox *lookup, int period)
{
    QCoreApplication::processEvents();  // the list loads once the calendar is open
    const int index = lookup->findText(QString::number(period));
    ASSERT_GE(index, 0) << period;
    lookup->setCurrentIndex(index);
    emit lookup->activated(index);  // as the clerk's choice
}

}  // namespace kv::test
