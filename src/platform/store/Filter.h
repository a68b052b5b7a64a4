#pragma once
// Filter expressions such as (Werkspan = 'A') and (Nommer <= 24999), parsed
// into a predicate over a record. Values stay values: nothing of the text is
// ever handed to SQL.

#include "platform/store/Layout.h"

#include <QString>
#include <QVariant>
#include <QVector>

#include <memory>
#include <vector>

namespace kv::store {

class Predicate {
public:
    virtual ~Predicate() = default;
    virtual bool eval(const QVector<QVariant> &record) const = 0;
    // Adds the positions of the fields the expression reads.
    virtual void collectFields(std::vector<int> &fields) const = 0;
};

// Parses the expression against a layout: field names (plain or in [brackets]
// or "double quotes"), literals ('text' with '' for a quote, numbers),
// = <> < > <= >=, IS NULL / IS NOT NULL, and/or/not in any letter case, and
// parentheses. Throws DataSetError on a syntax error or an unknown field.
std::shared_ptr<Predicate> parseFilter(const QString &expression, const TableLayout &layout,
                                       bool caseInsensitive);

// Quotes user text for use inside a filter expression: 'O''Brien'.
QString QuotedFilterText(const QString &text);

}  // namespace kv::store
