#pragma once
// Reading and writing the ETI tables' values through SQL statements: dates
// stored as ISO text, currency as four-decimal floating values counted
// here in ten-thousandths, the ETI claimed in whole cents.

#include "data/Money.h"
#include "platform/rtl/Rounding.h"
#include "platform/store/Database.h"

#include <QDate>

namespace kv::returns::eti {

// The date of a column; invalid when it is empty.
inline QDate dateAt(const store::StatementLease &st, int column)
{
    return st.columnIsNull(column) ? QDate() : QDate::fromString(st.columnText(column).left(10), Qt::ISODate);
}

// The amount of a currency column in units; 0 when it is empty.
inline qint64 unitsAt(const store::StatementLease &st, int column)
{
    return st.columnIsNull(column) ? 0 : rtl::ToCurrency(st.columnDouble(column)).units();
}

// Units as the currency field stores them.
inline double money(qint64 units)
{
    return rtl::Currency::fromUnits(units).toDouble();
}

// An amount of ETI as it is claimed from the tax authority, in whole cents
// (RoundToCents): 421.875 is claimed as 421.88.
inline qint64 claimedUnits(qint64 units)
{
    return rtl::ToCurrency(data::RoundToCents(money(units))).units();
}

}  // namespace kv::returns::eti
