#pragma once
// The add and edit panels of the list forms of the setup (job titles,
// piecework): a panel of boxes over the form, one shown at a time, in the
// middle of the form; an edit panel's boxes are bound to the current record
// and hold their changes in its edit state until "Post", "Cancel" or the
// form's close.

#include "platform/store/DataSet.h"

class QFrame;
class QWidget;

namespace kv::store {
class Table;
}

namespace kv::setup {

bool editing(const store::DataSet &ds);

// Writes the text of each bound box of the panel that holds a change not yet
// written, as leaving the box would. False when one is refused.
bool commitTyped(QWidget *panel);

// Hides `other`, shows `panel` in the middle of `form` (the halves rounded
// toward zero) and puts the focus on `focus`.
void showPanel(QWidget *form, QFrame *panel, QFrame *other, QWidget *focus);

// Posts a new record; a refused one (a key that exists already) is cancelled,
// not left pending, and the error goes on.
void postNew(store::Table &table);

// An edit panel's "Post": writes the boxes, posts a pending edit and hides
// the panel. Its "Cancel": hides the panel and drops the record's changes.
void postEditPanel(QFrame *panel, store::Table &table);
void cancelEditPanel(QFrame *panel, store::Table &table);

// What closing the form does: stores what the edit panel holds and a
// pending edit or insert of the table.
void storePending(store::Table &table, QWidget *panel);

}  // namespace kv::setup
