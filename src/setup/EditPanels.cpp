/*
 * Carries typed values from a panel's data controls into the table's record, then posts or cancels
 * it and shows or hides the panel to match. postEditPanel and storePending run commitTyped first,
 * and a refused value stops them before Post.
 */
#include "setup/EditPanels.h"

#include "platform/store/Table.h"
#include "platform/ui/DataControls.h"

#include <QFrame>

namespace kv::setup {

bool editing(const store::DataSet &ds)
{
    return ds.State() == store::DataSetState::Edit || ds.State() == store::DataSetState::Insert;
}

// Stops at the first control that refuses; values from controls before it have already been handed
// over.
bool commitTyped(QWidget *panel)
{
    for (ui::FieldDataLink *link : panel->findChildren<ui::FieldDataLink *>())
        if (link->modified())
            if (auto *control = dynamic_cast<ui::DataControl *>(link->parent()))
                if (!control->updateRecord())
                    return false;
    return true;
}

void showPanel(QWidget *form, QFrame *panel, QFrame *other, QWidget *focus)
{
    other->hide();
    panel->move((form->width() - panel->width()) / 2, (form->height() - panel->height()) / 2);
    panel->show();
    panel->raise();
    focus->setFocus();
}

void postNew(store::Table &table)
{
    try {
        table.Post();
    } catch (...) {
        // Without the cancel a failed post would leave the new record pending; the caller still
        // gets the exception.
        table.Cancel();
        throw;
    }
}

void postEditPanel(QFrame *panel, store::Table &table)
{
    if (!commitTyped(panel))
        return;
    if (editing(table))
        table.Post();
    // Hiding comes last, so a refused value or a throwing Post leaves the panel open for
    // correction.
    panel->hide();
}

void cancelEditPanel(QFrame *panel, store::Table &table)
{
    panel->hide();
    if (editing(table))
        table.Cancel();
}

void storePending(store::Table &table, QWidget *panel)
{
    if (editing(table) && commitTyped(panel))
        table.Post();
}

}  // namespace kv::setup
