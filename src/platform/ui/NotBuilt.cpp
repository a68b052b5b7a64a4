#include "paysheet/NotBuilt.h"

#include "platform/ui/Dialogs.h"

namespace kv::paysheet {

void notBuiltYet(const QString &command)
{
    ui::MessageDlg(QStringLiteral("\"%1\" is not built yet in this version of Kovaldi.").arg(command),
                   ui::mtInformation, ui::mbOK);
}

}  // namespace kv::paysheet
