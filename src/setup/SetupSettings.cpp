#include "setup/SetupSettings.h"

#include "data/Globals.h"
#include "platform/rtl/NumberParse.h"
#include "platform/ui/Dialogs.h"

#include <QDir>

#include <cmath>

namespace kv::setup {

QString payrollSettingsFile(const QString &fileName)
{
    return QDir(data::payrollFolder()).filePath(fileName);
}

bool isPositiveNumber(const QString &text, double *value)
{
    double number = 0;
    if (!rtl::TryStrToFloat(text, number) || !std::isfinite(number) || number <= 0)
        return false;
    if (value)
        *value = number;
    return true;
}

void refusePositiveNumber(const QString &what)
{
    ui::MessageDlg(QStringLiteral("The %1 must be a number greater than 0.").arg(what), ui::mtError, ui::mbOK);
}

}  // namespace kv::setup
