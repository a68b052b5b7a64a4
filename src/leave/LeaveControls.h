#pragma once
// The small pieces the leave forms are built from: data-aware boxes and
// lists on the data module's sources, buttons with a name, and the pay-sheet
// lists ("Nommer;Naam") of the employee ranges.

#include "platform/ui/DataControls.h"

#include <QString>

class QPushButton;
class QWidget;

namespace kv::leave {

ui::DBText *dataText(QWidget *parent, const QString &name, store::DataSource *source, const QString &field);
ui::DBEdit *dataEdit(QWidget *parent, const QString &name, store::DataSource *source, const QString &field);
// A list of the pay sheets, items "Nommer;Naam", that sets `field` of the
// company record to the chosen `Nommer`.
ui::DBLookupComboBox *employeeList(QWidget *parent, const QString &name, const QString &field);
QPushButton *namedButton(QWidget *parent, const QString &name, const QString &caption, bool bold = false);

// Posts a pending edit of the company record and makes it current.
void postCompany();
// Drops a pending edit of the company record.
void cancelCompany();

}  // namespace kv::leave
