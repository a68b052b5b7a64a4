#include "platform/ui/NotBuilt.h"

#include "platform/ui/Dialogs.h"

namespace kv::ui {

void notBuiltYet(const QString &command)
{
    MessageDlg(QStringLiteral("\"%1\" is not built yet in this version of Kovaldi.").arg(command), mtInformation,
               mbOK);
}

}  // namespace kv::ui
