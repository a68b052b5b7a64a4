// Moving between the employee form's data fields with the arrow keys and
// Enter, and paging through the employees with Page Up and Page Down.
//
// Each data field has a key-down handler that knows its neighbours; the
// handlers are one family that differs only in the targets, so the family
// is a table. A handler runs before the control sees the key and does not
// take the key from it. A target on another page brings its page to the
// front first; a target the form keeps out of sight is not moved to.

#include "employees/Indiens.h"

#include "data/Unitdata.h"
#include "platform/store/Table.h"
#include "platform/ui/DataLink.h"

#include <QStackedWidget>
#include <QTabWidget>

#include <vector>

namespace kv::employees {

namespace {

enum class Paging {
    None,      // Page Up and Page Down do nothing here
    Both,      // previous and next employee
    NextOnly,  // Page Down only
};

struct KeyMove {
    QString handler;
    QStringList controls;  // the controls the handler is attached to
    QString left, up, right, down, enter;  // empty: the key does nothing
    Paging paging;
};

enum VirtualKey { VkEnter = 13, VkPageUp = 33, VkPageDown = 34, VkLeft = 37, VkUp = 38, VkRight = 39, VkDown = 40 };

const std::vector<KeyMove> &keyMoves()
{
    using P = Paging;
    static const std::vector<KeyMove> moves = {
        // "Personal Info" and the header.
        {"a2KeyDown", {"a2"}, "a14", "a13", "a3", "a5", "a3", P::Both},
        {"a3KeyDown", {"a3"}, "a2", "a13", "a14", "a5", "a5", P::Both},
        {"a5KeyDown", {"a5"}, "a14", "a2", "a14", "a8", "a8", P::Both},
        {"a8KeyDown", {"a8"}, "a14", "a5", "a9", "a10", "a9", P::Both},
        {"a9KeyDown", {"a9"}, "a8", "", "a6", "", "", P::None},
        {"a6KeyDown", {"a6"}, "a9", "", "a14", "", "", P::None},
        // The ID number field acts on Page Down only.
        {"a10KeyDown", {"a10"}, "", "", "", "", "", P::NextOnly},
        {"a11KeyDown", {"DBEdit41", "DBEdit42", "a11"}, "DBEdit2", "a10", "DBEdit2", "a13", "DBEdit2", P::Both},
        {"DBEdit2KeyDown", {"DBEdit2"}, "a11", "", "a11", "a13", "a13", P::Both},
        {"a14KeyDown", {"a14"}, "a3", "a13", "a2", "a10", "a2", P::Both},
        {"a13KeyDown", {"a13"}, "", "a11", "a14", "a14", "a14", P::Both},
        {"a4KeyDown", {"a4"}, "", "", "", "", "", P::Both},
        {"a1KeyDown", {"a1"}, "", "", "", "", "", P::Both},
        // "Appointment".
        {"b1KeyDown", {"b1"}, "b13", "", "b2", "", "", P::None},
        {"b2KeyDown", {"b2"}, "b1", "", "b12", "", "", P::None},
        {"b12KeyDown", {"b12"}, "b2", "", "b13", "", "", P::None},
        {"b13KeyDown", {"b13"}, "b12", "", "b1", "", "", P::None},
        {"b6KeyDown", {"b6"}, "b9", "", "b7", "", "", P::None},
        {"b7KeyDown", {"b7"}, "b6", "", "b8", "", "", P::None},
        {"b8KeyDown", {"b8"}, "b7", "", "b9", "", "", P::None},
        {"b9KeyDown", {"b9"}, "b8", "", "b6", "", "", P::None},
        {"b11KeyDown", {"b11"}, "b9", "b6", "DBEdit6", "DBEdit6", "DBEdit6", P::Both},
        {"DBEdit6KeyDown", {"DBEdit6"}, "b11", "b11", "DBEdit1", "DBEdit1", "DBEdit1", P::Both},
        {"DBEdit1KeyDown", {"DBEdit1"}, "DBEdit6", "DBEdit6", "e1", "DBComboBox1", "DBComboBox1", P::Both},
        {"DBComboBox1KeyDown", {"DBComboBox1"}, "DBEdit1", "", "e2", "", "", P::None},
        {"b3KeyDown", {"b3"}, "DBComboBox1", "DBComboBox1", "e2", "b4", "b4", P::Both},
        {"b4KeyDown", {"b4"}, "b3", "b3", "b2", "e1", "e1", P::Both},
        {"e1KeyDown", {"e1"}, "DBEdit1", "", "e5", "", "", P::None},
        // "Bank".
        {"e5KeyDown", {"e5"}, "e1", "b9", "DBEdit1", "e3", "e2", P::Both},
        {"e2KeyDown", {"e2"}, "DBComboBox1", "", "e3", "", "", P::None},
        {"e3KeyDown", {"e3"}, "e2", "e5", "e4", "e4", "e4", P::Both},
        {"e4KeyDown", {"e4"}, "b4", "", "b4", "", "", P::None},
        // "IRP5".
        {"c1KeyDown", {"c1"}, "d5", "", "c2", "", "", P::None},
        {"c2KeyDown", {"c2"}, "c1", "", "c3", "", "", P::None},
        {"c3KeyDown", {"c3"}, "c2", "c2", "c4", "c6", "c4", P::Both},
        {"c4KeyDown", {"c4"}, "c3", "c2", "c5", "c6", "c6", P::Both},
        {"c5KeyDown", {"c5"}, "c4", "c2", "c6", "c6", "c6", P::Both},
        {"c6KeyDown", {"c6"}, "c7", "", "c7", "", "", P::None},
        {"c7KeyDown", {"c7"}, "c6", "", "c6", "", "", P::None},
        // "Address and Contact" and "Postal".
        {"d1KeyDown", {"DBEdit48", "d1"}, "c6", "c6", "d6", "d2", "d6", P::Both},
        {"d6KeyDown", {"d6"}, "d1", "c7", "DBEdit4", "d7", "DBEdit4", P::Both},
        {"DBEdit4KeyDown", {"DBEdit4"}, "d6", "c5", "d1", "DBEdit5", "d2", P::Both},
        {"DBEdit5KeyDown", {"DBEdit5"}, "d7", "DBEdit4", "d2", "d4", "d3", P::Both},
        {"d2KeyDown", {"DBEdit49", "d2"}, "DBEdit5", "d1", "d7", "d3", "d7", P::Both},
        {"d7KeyDown", {"d7"}, "d2", "d6", "DBEdit5", "d8", "DBEdit5", P::Both},
        {"d3KeyDown", {"DBEdit50", "DBEdit53", "d3"}, "d5", "d2", "d8", "c1", "d8", P::Both},
        {"d8KeyDown", {"d8"}, "d3", "d7", "d4", "c4", "d4", P::Both},
        {"d4KeyDown", {"DBEdit44", "d4"}, "d8", "DBEdit5", "d5", "c5", "d5", P::Both},
        {"d5KeyDown", {"DBEdit45", "DBEdit46", "DBEdit51", "DBEdit52", "d5"}, "d4", "DBEdit5", "d3", "c1", "c1",
         P::Both},
        // "Medical".
        {"f1KeyDown", {"f1"}, "f2", "f3", "f2", "f3", "f2", P::Both},
        {"f2KeyDown", {"f2"}, "f1", "f4", "f1", "f4", "f3", P::Both},
        {"f3KeyDown", {"f3"}, "f4", "f1", "f4", "f1", "f4", P::Both},
        {"f4KeyDown", {"f4"}, "f3", "f2", "f3", "f2", "f1", P::Both},
    };
    return moves;
}

const KeyMove *moveOf(const QString &controlName)
{
    for (const KeyMove &move : keyMoves()) {
        if (move.controls.contains(controlName))
            return &move;
    }
    return nullptr;
}

}  // namespace

QString TFormIndiens::keyHandlerOf(const QString &controlName)
{
    const KeyMove *move = moveOf(controlName);
    return move ? move->handler : QString();
}

void TFormIndiens::installKeyHandlers()
{
    for (const KeyMove &move : keyMoves()) {
        for (const QString &name : move.controls) {
            if (QWidget *control = findChild<QWidget *>(name))
                control->installEventFilter(this);
        }
    }
}

bool TFormIndiens::KeyDown(QWidget *control, int virtualKey)
{
    const KeyMove *move = control ? moveOf(control->objectName()) : nullptr;
    if (!move)
        return false;
    QString target;
    switch (virtualKey) {
    case VkLeft: target = move->left; break;
    case VkUp: target = move->up; break;
    case VkRight: target = move->right; break;
    case VkDown: target = move->down; break;
    case VkEnter: target = move->enter; break;
    case VkPageUp:
        if (move->paging != Paging::Both)
            return false;
        pageThroughEmployees(false);
        return true;
    case VkPageDown:
        if (move->paging == Paging::None)
            return false;
        pageThroughEmployees(true);
        return true;
    default: return false;
    }
    return !target.isEmpty() && focusControl(findChild<QWidget *>(target));
}

// The field's pending text is written first, as moving the table would.
void TFormIndiens::pageThroughEmployees(bool forward)
{
    store::Table &staff = employees();
    if (!staff.Active() || !ui::FieldDataLink::commitFocused(&staff))
        return;
    if (forward)
        staff.Next();
    else
        staff.Prior();
}

bool TFormIndiens::focusControl(QWidget *target)
{
    if (!target || target->isHidden())
        return false;
    for (QWidget *w = target; w && w != this; w = w->parentWidget()) {
        auto *stack = qobject_cast<QStackedWidget *>(w->parentWidget());
        auto *tabs = stack ? qobject_cast<QTabWidget *>(stack->parentWidget()) : nullptr;
        if (tabs)
            tabs->setCurrentWidget(w);
    }
    if (!target->isVisibleTo(this))
        return false;
    target->setFocus(Qt::OtherFocusReason);
    return true;
}

}  // namespace kv::employees
