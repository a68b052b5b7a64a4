/*
 * Hands a saved workbook to the desktop, checking first that the file is there, so that a missing
 * file and a missing program raise different errors. The desktop and the error both get the
 * absolute path.
 */
#include "platform/excel/Desktop.h"

#include "platform/os/Os.h"
#include "platform/rtl/RtlErrors.h"

#include <QDir>
#include <QFileInfo>

namespace kv::excel {

NoWorkbookProgram::NoWorkbookProgram(const QString &path)
    : KovaldiError(QStringLiteral("The workbook has been saved as %1, but no program is set up to open it. "
                                  "Open the file with a spreadsheet program.")
                       .arg(QDir::toNativeSeparators(path))),
      m_path(path)
{
}

void ShowWorkbook(const QString &path)
{
    const QFileInfo file(path);
    if (!file.isFile())
        throw rtl::InOutError(QStringLiteral("The workbook %1 does not exist").arg(path), path);
    if (!os::OpenWithDesktop(file.absoluteFilePath()))
        throw NoWorkbookProgram(file.absoluteFilePath());
}

}  // namespace kv::excel
