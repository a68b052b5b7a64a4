#include "returns/common/PayrollFiles.h"

#include "data/Globals.h"

#include <QDir>

namespace kv::returns {

QString payrollFile(const QString &name)
{
    return QDir(data::payrollFolder()).filePath(name);
}

}  // namespace kv::returns
